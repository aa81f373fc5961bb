#pragma once

// The receivable overdue and by-issue title prints: their selections (fixed statements, every
// value bound, the current company's rows only) and their fixed-pitch pages, drawn at
// millimetre positions in Liberation Mono 9 pt with a line count per page.
//
// Both read instalments with their title (CR_TITULO), customer (TCLIENTES) and payment
// condition (TCPG): a title without a customer or a condition is not listed. Each row has
// COD_DIV, TITULO, TIPO, SERIE, PARCELA, OPERACAO, DATA, DT_VECTO, DT_PAGTO (dates without their
// time), VR_PAR, VR_PAGO, BOLETO, SITUACAO, VALOR, COD_CLI, COD_VEND, COD_PAGTO, NOME_FANTASIA,
// ATIVO, FLAG, CLIQTDTITVCDBLQ, CLIQTDTITABEBLQ, CLIDATVLDLIMCRD, CLIVLRLIMCRD, VENDEDOR, CIDADE,
// COD_SETOR, COND_PAGTO (the condition's description), PARCELAS, SEUNUMERO ("0" without a
// boleto) and NOME (the title's seller; the issue selection only lists titles with one).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct FiltroTitulosAtraso {
    int empresa = 0;
    int filial = 0; // 0 every branch
    std::optional<int> vendedor;
    std::optional<int> cliente;
    QString setor; // the customer's COD_SETOR; blank: any; not a number: none
    QString tipo;  // empty or zeros: every type
    QDate base;
};

// Open titles' unpaid instalments due on or before the base date; by customer trade name (and
// code), then due date.
db::RowSet SelecionaTitulosAtraso(db::Database &db, const FiltroTitulosAtraso &f);

struct FiltroTitulosEmissao {
    int empresa = 0;
    QDate de;
    QDate ate;
    int filial = 0;
    int vendedor = 0; // the customer's VENDEDOR; 0 any
    int situacao = 0; // 0 open (at the end of `posicao` when given), 1 paid, 2 both
    std::optional<QDate> posicao;
    int cidade = 0;
    QString tipo;
};

// Instalments of the titles issued in the period; by issue date, title and due date.
db::RowSet SelecionaTitulosEmissao(db::Database &db, const FiltroTitulosEmissao &f);

// The average term of the by-issue rows: each title (a run of rows of one TITULO) sums the days
// from issue to due date of its rows, halved when it has two or more (31/61/91 days after issue
// give 90); the mean over the titles, 0 without rows.
double PrazoMedioVencimento(const db::RowSet &linhas);

// The page's font: Liberation Mono, metric-compatible with Courier New.
report::Font FonteTitulosReceber(bool negrito = false);

struct CabecalhoTitulosAtraso {
    QString empresa;  // the parameters' trade name
    QString vendedor; // the seller combo's text; empty when none was chosen
    QString setor;
    QDate hoje;
};

// The overdue print: a block per customer with his credit data, the subtotal per customer, the
// number of instalments and their sum; a new page when the line count reaches 60 before an
// instalment. Days overdue count from `hoje`.
report::Document ImprimeTitulosAtraso(const db::RowSet &linhas, const CabecalhoTitulosAtraso &c);

struct CabecalhoTitulosEmissao {
    QString filial; // the branch's name, "Consolidado" for all
    QDate de;
    QDate ate;
    int situacao = 0;
    QString vendedor; // empty: none chosen
    bool representante = true;
};

// The by-issue print, landscape with the representative and condition columns, portrait
// without: daily subtotals, totals and the average term; a new page at a line count of 43
// (landscape) or 60 before a row.
report::Document ImprimeTitulosEmissao(const db::RowSet &linhas, const CabecalhoTitulosEmissao &c);

} // namespace tarvo::receivables
