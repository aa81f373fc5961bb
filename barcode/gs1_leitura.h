#pragma once

// Reading the GS1-128 bar codes of suppliers' logistic labels: the scan is checked by the
// prefix the scanner puts in front of it, split into application identifiers and their values,
// and given as "cbGTIN;7891234567895|cbDT_VALIDADE;250630|cbLOTE_FORN;L123". The scan is outside
// input: the reading takes every field in one pass and always moves on, whatever it is given.

#include <QChar>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

// One field read: its name ("cbGTIN", "cbLOTE_FORN", …; empty when no identifier of the table
// starts the code), its value and the code after it.
struct CampoLidoGs1 {
    QString nome;
    QString valor;
    QString resto;
};

// Reads the field at the start of `codigo`. A field of variable length (10, 30, 37, 703n) ends
// at a group separator (GS, ASCII 29) or at `substituto` when one comes within its longest
// value, the separator being taken with it; without one it takes its longest value ("10", "30",
// "37") or runs up to the first "10" (703n).
CampoLidoGs1 LeCampoGS1_128(const QString &codigo, QChar substituto = QChar());

// Whether the code starts with an identifier a reading may begin with (00, 01, 11, 15).
bool AIInicialGS1_128(const QString &codigo);

struct LeituraGs1 {
    bool ok = false;
    QString resultado; // the fields' "name;value", joined by "|"
    QString recusa;    // the message of a refused code
};

// Reads every field of the code. A code whose first identifier may not begin a reading is
// refused with "AI Inicial Código Barras GS1 128 inválido! Operação Cancelada."; a field that
// cannot be read ends the reading after an empty pair (";").
LeituraGs1 LeCodigoGS1_128(const QString &codigo, QChar substituto = QChar());

// The same check as AIInicialGS1_128, showing the refusal (kind "I") when it fails.
bool ValidaAIInicialGS1_128(const QString &codigo);

// The columns of LG_PARAMS_LEITURA_GS1_128.
enum class ParametroLeituraGs1 {
    RecebPrefixo,    // RECEB_PREFIX_IDENTIF_GS1_128
    RecebSubstituto, // RECEB_SUBSTITUI_GSASCII29
    SaidaPrefixo,    // SAIDA_PREFIX_IDENTIF_GS1_128
    SaidaSubstituto, // SAIDA_SUBSTITUI_GSASCII29
};

// The company's value of the parameter, or `padrao` when it has no row or the value is null;
// empty when the reading fails.
QString LeParametroLeituraGS1_128(db::Database &db, int empresa, ParametroLeituraGs1 parametro,
                                  const QString &padrao = QString());

// Whether the scan starts with the company's receiving prefix (letter case aside). Shows, kind
// "I", "Parâmetro Prefixo Identificador GS1 128 não configurado!\nOperação cancelada." when the
// prefix is blank and "Leitura não está no padrão GS1 128! Operação cancelada." when it differs.
bool VerificaPrefixoGS1_128(db::Database &db, int empresa, const QString &leitura);

// The scan without as many first characters as the receiving prefix has.
QString RetiraPrefixoGS1_128(db::Database &db, int empresa, const QString &leitura);

// The company's receiving substitute of the group separator; a null QChar when none is set.
QChar SubstitutoGsRecebimento(db::Database &db, int empresa);

struct PRC_ERP_CONF_CODBARRAS_PRODUTO_Result {
    QString COD_BARRAS; // the bar code when it is one of the product's, "0" otherwise
};

// Whether the bar code is the product's: its PROCODBAR or one of its auxiliary codes
// (CE_PRODUTOS_COD_BARRAS), in the company.
PRC_ERP_CONF_CODBARRAS_PRODUTO_Result PRC_ERP_CONF_CODBARRAS_PRODUTO(db::Database &db,
                                                                     int PCOD_EMP, int PCOD_PROD,
                                                                     const QString &PCOD_BARRAS);

// The same as a yes or no that never throws: a failing read counts as "not the product's".
bool ConfereCodBarrasProduto(db::Database &db, int empresa, const QString &codBarras,
                             int codProd);

} // namespace tarvo::barcode
