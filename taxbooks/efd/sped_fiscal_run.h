#pragma once

// What the SPED Fiscal window does without widgets: its register list and the rules that check
// and uncheck its items, the checks before a run, the period's emptiness and the run itself as
// a job, with the outcome the window reports.

#include "taxbooks/efd/sped_fiscal_generator.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks::efd {

// The 64 items of the register list, in screen order, as shown.
const QStringList &itensRegistrosSped();
// "K010" for "K010: Informação…", "0000" for "0000-Identificação".
QString codigoDoItemSped(const QString &item);

// What the branch and company parameters say about the list's defaults and rules.
struct ParametrosListaSped {
    bool envia0210 = false;    // ENVIA_REGISTRO_0210 = "S"
    bool envC197Rj = false;    // ENV_C197_RJ = "S"
    bool industrial = false;   // IND_TIPO_ATIV read as an integer is 0
    bool blocoKPadrao = false; // trimmed BLOCO_K_PADRAO = "S"
    int leiauteK010 = 0;
    bool registro1601 = false;

    // The company's NF_PARAM_EFDPISCOFINS row and the branch's NF_PARAM_SPED_FILIAL row.
    static ParametrosListaSped le(db::Database &db, int empresa, int filial);
};

// The states when the window is shown.
QMap<QString, bool> marcacaoInicialSped(const ParametrosListaSped &p);
// The rules run after a change of `clicado` (a record code) or of the branch (empty). Returns
// true when the C170 notice is to be shown.
bool aplicaRegrasMarcacaoSped(QMap<QString, bool> &estado, const QString &clicado,
                              const ParametrosListaSped &p);
QString avisoItensSaidaC170();

// The inventory month check when H005 is checked: empty text when valid, else the message.
QString validaMesAnoInventario(const QString &mesAno);

// Whether the company has its NF_PARAM_EFDPISCOFINS row.
bool existeParametrizacaoSped(db::Database &db, int empresa);
QString mensagemSemParametrizacao();
// The average-cost closing of the inventory month for the company's branch: empty when it is
// closed, else the message to show (kind "E"). An inventory text not 7 long gives "-" (refused
// without a message).
QString VerificaFechamentoCustoMedio(db::Database &db, int empresa, int filial,
                                     const QString &mesAno);
// Whether the stock closing of the start's month exists for the company's branch.
bool ExisteFechamentoEstoque(db::Database &db, int empresa, int filial, const QDate &inicio);
// The question asked when block K has no stock closing behind it.
QString perguntaBlocoKSemFechamento(const QString &usuario);

// NF_PARAM_EFDPISCOFINS.TMP_TIME_OUT of the company; 90 when not above 0.
int ObtemTempoLimite(db::Database &db, int empresa);
// The version of the company's SPED Fiscal layout (0 when not set).
int versaoLeiauteSpedFiscal(db::Database &db, int empresa);
// The folder of the accountant's SPED Fiscal files.
QString pastaSpedFiscalDoContabilista(db::Database &db, int empresa, const QString &crc);

// Whether the period has none of the documents a file is made of (complete runs search the
// invoices, and for kinds 0 and 2 the bills and transport documents).
bool periodoSemLancamentosSped(db::Database &db, const TParamGeracao &param);
QString mensagemPeriodoSemLancamentos();

struct DesfechoSped {
    enum class Estado { Gerado, ComErros, Falhou, Cancelado };
    Estado estado = Estado::Gerado;
    QString mensagem;        // a failure's message
    bool informacao = false; // the message's kind: "I" rather than "E"
    QStringList erros;       // the lines of "ERRO.txt"
    int linhas = 0;          // lines the writer made
};

// Runs the generator of the layout as a job. An unknown layout, a failed search or any
// exception fails the run with a message; nothing is left under "SPED.TXT" but a complete file
// (an older one stays as it was).
DesfechoSped GeraArquivoSped(db::Database &db, TParamGeracao &param, int versao);

} // namespace tarvo::taxbooks::efd
