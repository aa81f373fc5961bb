#pragma once

// Fiscal texts (CE_FISCAL): the fiscal class that products and their fiscal lines name by
// COD_FISCAL, with its text and ICMS treatment. Codes run in one sequence across companies: a
// new text takes the table's largest code plus one, drawn from a counter inside the saving
// transaction so that two workstations never store one code twice.
//
// The register lists and edits the current company's texts only; a text still named by any
// product or fiscal line, of any company, cannot be deleted. Alterations and deletions are
// audited (GravaLogTabela) with the record's images; a new text writes no audit record.

#include <QList>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

// The routine in the rights catalogue: ("Estoques", 1, 14).
QString sistemaTextosFiscais();
inline constexpr int menuTextosFiscais = 1;
inline constexpr int itemTextosFiscais = 14;
// The window's unit name: the audit records' routine and the status bar's last panel.
QString rotinaTextosFiscais(); // "UF_frmTextosFiscais"
QString tabelaTextosFiscais(); // "CE_FISCAL"

// The user's messages.
QString msgTributacaoInvalida();       // "Tributação de ICMS inválida!"
QString msgTabelaTributacaoIcms();     // "Tabela Tributação pelo ICMS" and one line per code
QString msgTipoEscrituracaoInvalido(); // "Tipo de Escrituração inválido!"
QString msgAjudaTipoEscrituracao();    // "Regra de Lançamento" and its four lines
QString msgTextoFiscalVinculado();     // "Texto Fiscal está vinculado à um ou mais produtos. …"

// --- The list.

// Sets the dataset up over CE_FISCAL (update table, the list's titles, COD_EMP and
// TRIB_ICMS_ECF hidden) and opens it on the company's texts.
void abreTextosFiscais(db::Dataset &rows, int company);

enum class CampoPesquisa { Codigo, Descricao };
// Reopens the dataset on the company's texts whose code or text equals the typed text, or
// contains it with `semelhanca` (case and accents aside). A code search with anything but
// digits finds nothing.
void pesquisaTextosFiscais(db::Dataset &rows, int company, CampoPesquisa campo,
                           const QString &texto, bool semelhanca);

// The ICMS situation codes (CST of the regular regime, CSOSN of the Simples Nacional) with the
// texts of the situation table, in its order. Codes missing from CE_CST are added; rows already
// there are left as they are. Run after the schema is applied.
void seedSituacoesIcms(db::Database &db);

// --- Choices of the detail page.

struct Opcao {
    QString codigo; // what the column stores
    QString texto;  // what the list shows
};
// ICMS situations of CE_CST in SEQ order: the trimmed code, " - " and the description.
QList<Opcao> situacoesIcms(db::Database &db);
// The company's CFOPs (TCFO) by code: the code, " - " and the description, each code once.
QList<Opcao> cfopsAuxiliares(db::Database &db, int company);
// The fixed choices: totaliser (the empty item first), bookkeeping type, fiscal-printer code.
QList<Opcao> opcoesTotalizador();
QList<Opcao> opcoesEscrituracao();
QList<Opcao> opcoesTributacaoEcf();

// --- Checks and writes.

enum class Verificacao { Aceita, TributacaoInvalida, TipoEscrituracaoInvalido };
// The checks of a save, in their order: an ICMS situation is chosen, the bookkeeping type is
// '0', '1' or '2'.
Verificacao verificaTextoFiscal(const db::Dataset &rows);

// The next code: above every code of the table, whatever the company. Must run inside the
// transaction that stores it.
int proximoCodigoTextoFiscal(db::Database &db);

// Whether any product or fiscal line of any company names the code.
bool textoFiscalEmUso(db::Database &db, int codFiscal);

struct Operador {
    int company = 0;
    int user = 0;
    QString userName; // the user record's name, for the audit records
};

// Saves the dataset's row, being inserted or altered, in one transaction. Refused by a check:
// nothing is written and the row stays as it was. A new row gets the company and the next
// code; an altered one writes one audit record ("SALVAR") with the changed fields' old values
// and the whole record after. `post` writes the row (the window's save; by default the user's
// insert or alter right is checked and the row posted); when the row is still being edited
// afterwards nothing is audited and the transaction is undone. Database errors reach the
// caller with the row as it was.
Verificacao gravaTextoFiscal(db::Dataset &rows, const Operador &op,
                             const std::function<void()> &post = {});

enum class Exclusao { Excluido, EmUso, NaoExcluido };
// Deletes the dataset's current row unless a product or fiscal line names it. `remove` deletes
// it and says whether it did (the window asks first; by default the user's delete right is
// checked and the row deleted). A deleted row writes one audit record ("EXCLUIR") with its
// whole image and no previous image.
Exclusao excluiTextoFiscal(db::Dataset &rows, const Operador &op,
                           const std::function<bool()> &remove = {});

} // namespace tarvo::catalogue
