#pragma once

// The allowance statement report's data: the analytic statements (whole, by customer, product
// or class), every seller's balance, the previous balance of the analytic statement and the
// customer search. Accounts and dates narrow the rows only when the company splits the
// allowance into accounts; a null account or "T" takes every account.

#include "framework/db/database.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tarvo::payables {

// The account code the report sends: the first letter of "TODAS", "V - VERBA"…; null for "".
QVariant CodigoContaVerba(const QString &textoConta);

// The rows run from the seller's last closing (his first entry when he has none, the entry
// itself excluded when dates are given, as its amount opens the previous balance).
struct SP_ERP_VBREL_ANALIT_ULTFECHTO_Args {
    int PCOD_EMP = 0;
    int PCOD_VEND = 0;
    QVariant PCOD_CONTA; // null or "T": every account
    std::optional<QDate> PDT_INICIAL;
    std::optional<QDate> PDT_FINAL;
};
// DATA, TIPO_NAME, STATUS_NAME, ORIGEM_NAME, VLR_MOVTO, NUM_DOC, COD_FIL_VDA, COD_PEDVDA,
// COD_FIL_MOVTO, COD_MOV, ITEM, COD_PROD, DESCRICAO, DESC_EVENT, NOME_FANTASIA, by SEQ.
db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO(db::Database &db,
                                         const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a);
// The same narrowed to one customer of the orders (no NOME_FANTASIA), one product or one
// product class (neither DESC_EVENT nor NOME_FANTASIA).
db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLI(db::Database &db,
                                                 const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a,
                                                 int PCOD_CLI);
db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_PROD(db::Database &db,
                                                  const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a,
                                                  int PCOD_PROD);
db::RowSet SP_ERP_VBREL_ANALIT_ULTFECHTO_POR_CLASSE(db::Database &db,
                                                    const SP_ERP_VBREL_ANALIT_ULTFECHTO_Args &a,
                                                    int PCOD_CLASSE);

// One row per active seller of the company: COD_VEND, NOME, DT_ULT_FECHTO, SALDO_ULT_FECHTO,
// SALDO_ATUAL (the closing plus the entries since, of the account and period when given).
db::RowSet PRC_AFVC_CONS_VBCOMERCIAL_SINT_II(db::Database &db, int PCOD_EMP,
                                             const QVariant &PCOD_CONTA,
                                             std::optional<QDate> PDT_INICIAL,
                                             std::optional<QDate> PDT_FINAL);

// "Saldo Anterior:" of the analytic statement. Without accounts: the last closing's amount.
// With them: the reference entry's amount (last closing, else first entry) when of the account,
// plus the account's later entries dated before the initial date.
double SaldoAnteriorAnaliticoVerba(db::Database &db, int company, int seller, bool porConta,
                                   const QVariant &conta, const QDate &inicio);

// The customer search: the distinct customers of the orders the seller's entries name from his
// last closing on (every seller's when 0), by code or by a part of the trade name.
db::RowSet PesquisaClientesExtratoVerba(db::Database &db, int company, int seller,
                                        std::optional<int> codigo, const QString &nome);
// Its statement, for the search window's query.
QPair<QString, QVariantList> ComandoPesquisaClientesExtratoVerba(int company, int seller,
                                                                std::optional<int> codigo,
                                                                const QString &nome);

// What the "Sintético" and "Analítico" statements print: the title lines, the lines with their
// running balance (amounts as "#,##0.00") and "Saldo Atual:", the last running balance.
struct FiltroRelatorioVerba {
    int vendedor = 0; // 0: every seller, "Vendedor: TODOS"
    QString nomeVendedor;
    bool porConta = false; // the company splits the allowance into accounts
    QString textoConta;    // "TODAS", "V - VERBA"…
    QDate inicio, fim;
};
struct ExtratoVerbaImpresso {
    QString titulo;
    QString vendedor;
    QString saldoAnterior; // "Saldo Anterior:" of the statement
    QStringList colunas;
    QList<QStringList> linhas;
    QString saldoAtual;
    int colunaSaldo = -1; // where "Saldo Atual:" prints its amount; -1: it does not print
    // The variants below: the chosen customer, product or class line, the summary lines in
    // place of "Saldo Atual:", the page across and the columns' relative widths.
    QString escolhido;
    QStringList resumo;
    bool paisagem = false;
    QList<double> larguras;
};
// By day from the last closing: the first line's balance opens with the closing's amount.
ExtratoVerbaImpresso MontaExtratoSinteticoVerba(db::Database &db, int company,
                                                const FiltroRelatorioVerba &f);
// Entry by entry: with accounts the balance is seeded once with the previous balance, else it is
// the lines' running sum (the closing being the first line).
ExtratoVerbaImpresso MontaExtratoAnaliticoVerba(db::Database &db, int company,
                                                const FiltroRelatorioVerba &f);

// The day statement of the report: company, seller (0: every seller, each from his own last
// closing), account code (null or "T": every account) and period. Without account, period and
// with a seller it is the balance query's form. With a period VLR_SALDO of the first row is the
// balance before it (SaldoAnteriorAnaliticoVerba, summed over the sellers); the days are the
// entries' of the account and period. A statement with nothing but that balance has one row.
struct SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO_Args {
    int PCOD_EMP = 0;
    int PCOD_VEND = 0;
    QVariant PCOD_CONTA;
    std::optional<QDate> PDT_INICIAL;
    std::optional<QDate> PDT_FINAL;
};
db::RowSet SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db::Database &db,
                                                 const SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO_Args &a);

// The products search of the report: the company's products by code or by a part of the
// description (COD_PROD, DESCRICAO, by description).
db::RowSet PesquisaProdutosExtratoVerba(db::Database &db, int company, std::optional<int> codigo,
                                        const QString &descricao);
QPair<QString, QVariantList> ComandoPesquisaProdutosExtratoVerba(int company,
                                                                std::optional<int> codigo,
                                                                const QString &descricao);

// The code of a chosen text "code-name": the number before the first "-".
std::optional<int> CodigoResultadoPesquisaVerba(const QString &escolhido);

// "Sintético II": every seller's balance, only the listed sellers when `somente` is given (a
// restricted user's list). "Total Vendedores:" and "Saldo Atual Total:" close it.
ExtratoVerbaImpresso MontaExtratoSinteticoIIVerba(db::Database &db, int company,
                                                  const FiltroRelatorioVerba &f,
                                                  const std::optional<QList<int>> &somente);

// The analytic statement narrowed to the chosen customer, product or class (`escolhido` is the
// search's "code-name"); no running balance.
enum class RecorteExtratoVerba { Cliente, Produto, Classe };
ExtratoVerbaImpresso MontaExtratoAnaliticoRecorteVerba(db::Database &db, int company,
                                                       const FiltroRelatorioVerba &f,
                                                       RecorteExtratoVerba recorte,
                                                       const QString &escolhido);

} // namespace tarvo::payables
