#pragma once

// The cash flow's analytic lists: one row per instalment, order or entry over the whole span of
// the company's periods of a kind, in date order, each day opened by "SALDO INICIAL DO DIA" and
// closed by "SALDO TOTAL DO DIA", with the running balance from the opening balance given.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct LinhaFluxoAnalitico {
    QDate vencimento;     // DT_VECTO (forecast) or DT_PAGTO (realised)
    QDate vencimentoOrig; // DT_VECTO_ORIG (forecast) or DT_VECTO (realised)
    QString documento;
    QString despFornRec; // the customer, supplier or expense account
    std::optional<int> titulo;
    QString descricao;
    std::optional<double> debito, credito;
    QString operacao; // "C" credit, "D" debit, empty on day rows
    std::optional<double> saldo; // on the day rows
    double tot = 0;              // the running balance after the row
};

// Forecast: the unpaid receivable instalments ("Título a Receber"), the unpaid payable ones
// ("Título a Pagar"), and with PCONS_PEDABE "S" the open sales orders ("Pedidos a Faturar"), by
// due date (an order's delivery date, else its date) over the company's forecast span.
struct PRC_ERP_CONS_FLXCX_PERIODO_DET_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PCONS_PEDABE = QStringLiteral("N");
    double PSLDINI = 0;
};
QList<LinhaFluxoAnalitico>
PRC_ERP_CONS_FLXCX_PERIODO_DET(db::Database &db, const PRC_ERP_CONS_FLXCX_PERIODO_DET_Args &a);

// Realised: the paid receivable instalments ("Títulos Recebidos"), the paid payable ones
// ("Títulos Pagos"), by payment date (PREGIME 0) or due date (1), and the keyed cash entries
// ("Lançamento Caixa e Bancos") by date, over the company's realised span.
struct PRC_ERP_CONS_FLXCX_PERIODO_DET_REAL_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PREGIME = 0;
    double PSLDINI = 0;
};
QList<LinhaFluxoAnalitico>
PRC_ERP_CONS_FLXCX_PERIODO_DET_REAL(db::Database &db,
                                    const PRC_ERP_CONS_FLXCX_PERIODO_DET_REAL_Args &a);

// Both lists as a run makes them, under the period rows' lock (TravaPeriodosFluxoCaixa): the
// opening balance of each is that of the holders given at the start of its first period, 0
// without holders.
struct OpcoesFluxoAnalitico {
    int codFil = 0;
    bool consideraSaldoDisponivel = true;
    bool consideraPedidosVenda = false;
    int regime = 0;
    QList<int> portadores;
};
struct ResultadoFluxoAnalitico {
    QList<LinhaFluxoAnalitico> previsto, realizado; // with the closing rows
};
ResultadoFluxoAnalitico ProcessaFluxoAnalitico(db::Database &db, int company, const QDate &hoje,
                                               const OpcoesFluxoAnalitico &opcoes);

// The list as the window shows it: the routine's rows, a separator and "SALDO ACUMULADO" with
// the last row's running balance (0 without rows) under the description.
QList<LinhaFluxoAnalitico> ListaFluxoAnalitico(const QList<LinhaFluxoAnalitico> &linhas);

} // namespace tarvo::treasury
