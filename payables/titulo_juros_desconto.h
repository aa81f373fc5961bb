#pragma once

// The payable that books the interest and the discount of a settlement (GeraTituloJurosDesconto):
// a new, already settled expense title (FLAG 'D', SITUACAO 'F') of the extra-expenses account
// (TPARAMETROS DESPESAS_EXTRAS), with one instalment paid on the settlement date, that names its
// source title in DOC, ESPECIE and SERIE. The kinds:
//
//   "JC" interest charged on a receivable   "DC" discount granted on a receivable
//   "JP" interest paid on a payable         "DO" discount obtained on a payable
//
// Both routines join the caller's transaction (a settlement is one transaction) and raise their
// failures to it; they begin and commit one of their own only when none is open.

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

struct TituloJurosDesconto {
    int company = 0;
    int branch = 0;
    int fornecedor = 0;    // DESPESAS_EXTRAS: the expense account
    int titulo = 0;        // the source title's number (DOC)
    bool negativo = false; // the amount is booked negative (income: "JC", "DO")
    double valor = 0;
    QDate data;
    QString natureza;  // the kind: "JC", "DC", "JP" or "DO"
    QString tipo;      // the kind's title type parameter: TIPO_TITULO of the generated title
    QString serie;     // the source's; empty for payables
    QString tipoDocto; // the source title's type (ESPECIE)
    int contaResultado = 0;
    QString usuario; // the user's NOME
};

// The remark of the kind, cut to 80 characters: "REF. A JUROS COBRADOS AO TIT.: " + number +
// "-SÉRIE: " + series + "-TIPO: " + source type ("JC"; "DC" likewise), and without the series
// part for "JP" and "DO". Throws tarvo::Error for an unknown kind.
QString ObservacaoJurosDesconto(const TituloJurosDesconto &t);

// The number the next generated title takes: the expense titles' (FLAG 'D') number of
// ProximoNumeroTituloPagar, skipping one that the account and type hold as a supplier title.
// Throws tarvo::Error outside a transaction.
int ProximoTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t);

// Books the new title and its instalment; returns the title's number. The amount is the value,
// negated when `negativo`, to the cent. Raises "Erro na gravação do título. Msg Orig.: " or
// "Erro na gravação da parcela. Msg Orig.: " followed by the database's message.
int GeraTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t);

// Removes, through PRC_ERP_DELETE_TIT_DESC_JUROS, the title (and its instalment) that
// GeraTituloJurosDesconto booked for the same company, branch, account, source number, series,
// source type and title type. Uses also valor and negativo: when several match (two instalments
// of one receivable each settled with interest) only one goes, the last numbered of the same
// amount, so cancelling one settlement leaves the other's. Returns false when none matched.
bool EstornaTituloJurosDesconto(db::Database &db, const TituloJurosDesconto &t);

struct PRC_ERP_DELETE_TIT_DESC_JUROS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PDESP = 0;   // the expense account
    int PTITULO = 0; // the source title's number (DOC)
    QString PSERIE;
    QString PTIPO_ORIG; // the source title's type (ESPECIE)
    QString PTIPO;      // TIPO_TITULO of the generated title
    double PVALOR = 0;  // the amount booked, sign included
};

struct PRC_ERP_DELETE_TIT_DESC_JUROS_Result {
    int PEXCLUIDOS = 0; // titles deleted: 0 or 1
};

// Deletes the last numbered generated title (FLAG 'D') of that source, kind and amount (a
// cent apart counts) with its instalments.
PRC_ERP_DELETE_TIT_DESC_JUROS_Result
PRC_ERP_DELETE_TIT_DESC_JUROS(db::Database &db, const PRC_ERP_DELETE_TIT_DESC_JUROS_Args &args);

} // namespace tarvo::payables
