#pragma once

// The commission reports III (on settlement: the orders whose receivables were paid in the
// period, PV_PEDIDO.DT_PG) and IV (on invoicing: one seller's orders by order or delivery
// date), and the settlement of what they list (PV_PEDIDO.DT_BX).
//
// Commission lines of an order come from its items that are not cancelled: an item with a
// differentiated commission (COMISSAODIFVDRPRD, a value per unit) gives QTD × that value in
// COMISSAO_DIFERENCIADA, base and percentage left empty; any other item gives its VR_TOTAL as
// base at its COMISSAO percentage, the line's commission being base × percentage / 100 rounded
// to cents. The summary layout (PTIPO_EMI 1) sums the items of one order per percentage (and
// the differentiated ones in one line); the detailed one (2) keeps one line per item. Every
// line carries the order's VR_PEDIDO and VR_COMISSAO (the net commission order entry stored).
// Cancelled orders (SITUACAO 'C') are left out. Dates are bound as dates, both ends included.

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

struct SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: every branch
    QDate PDT_INI, PDT_FIM;
    int PCOD_VEND = 0;    // 0: every seller
    int PTIPO_CONS = 1;   // 1 open (DT_BX empty), 2 settled
    int PORDENACAO = 1;   // 1 order date, 2 payment date, 3 delivery date
    int PTIPO_EMI = 1;    // 1 summary by percentage, 2 detailed by product
    int PTIPO_DOCTO = 0;  // 0 all, 1 invoiced (NF > 0), 2 without invoice
    int PSUPERVISOR = 0;  // 0: every supervisor; else the sellers with that COD_SUP_VDA
};

// SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO: the orders of PCOD_EMP with DT_PG in the period and the
// filters above, one row per commission line, ordered by seller, the chosen date, order and
// line. Besides the lines' columns each row carries the seller (COD_VEND, VENDEDOR "code -
// name", NOME_VEND), the supervisor (COD_SUP_VDA, PERC_COM_SUP of SUPERVISOR_VENDAS), the
// seller's totals over the listed orders (COUNT_PED, VR_TOT_PED of VR_PEDIDO, VR_TOT_COM_LIQ of
// VR_COMISSAO, each order once) with VALOR_EXTENSO, the last in words (ValorPorExtenso), and the
// order's DESCONTO_FINANCEIRO: the DESCONTO (null as 0) of its receivable instalments, those of
// its invoice (TITULO NF, TIPO "NF", its SERIE, COD_DIV = COD_FIL_NF) when invoiced, else its
// own (TITULO COD_PED, TIPO "PD", SERIE "0", its COD_DIV).
db::RowSet SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db::Database &db,
                                               const SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args &a);

struct SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO_Args {
    int PCOD_EMP = 0;
    int PTIPO_DATA = 1; // 1 order date (DATA), 2 delivery date (DT_ENTREGA)
    QDate PDT_INI, PDT_FIM;
    int PCOD_VEND = 0;
    int PTIPO_CONS = 1; // 1 open, 2 settled
};

// SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO: the seller's orders of PCOD_EMP whose chosen date lies
// in the period, one row per item line (as the detailed layout), ordered by the date and order.
db::RowSet SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO(
    db::Database &db, const SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO_Args &a);

// The invoicing consultation over every seller (vendedor 0) and a branch list (none: every
// branch; empty: no branch; holding 0: every branch), as the summaries per seller read it.
struct ConsultaFaturamento {
    int company = 0;
    int tipoData = 1;
    QDate inicio, fim;
    int vendedor = 0;
    int tipoCons = 1;
    std::optional<QList<int>> filiais;
    bool detalhado = true;
};
db::RowSet ConsultaComissaoFaturamento(db::Database &db, const ConsultaFaturamento &c);

// SP_ERP_ALTCOMISSAOVENDAS_LIQUIDACAO and SP_ERP_ALTCOMISSAOVENDAS_FATURAMENTO: inside the
// caller's transaction, lock the listed orders of PCOD_EMP that are still open (DT_BX empty)
// and set their DT_BX to the server's date; the orders settled, in order. An order settled
// meanwhile elsewhere is left as it is and not returned; an order that was not listed is never
// touched, whatever the filters would select now.
QList<int> SP_ERP_ALTCOMISSAOVENDAS_LIQUIDACAO(db::Database &db, int PCOD_EMP,
                                               const QList<int> &PCOD_PEDS);
QList<int> SP_ERP_ALTCOMISSAOVENDAS_FATURAMENTO(db::Database &db, int PCOD_EMP,
                                                const QList<int> &PCOD_PEDS);

// The supervisor's commission percentage (SUPERVISOR_VENDAS.PERC_COM of the company; null as 0).
double PercentualSupervisor(db::Database &db, int company, int supervisor);

// The orders a consultation listed (COD_PED of its rows, each once, in order).
QList<int> PedidosListados(const db::RowSet &rows);

enum class RelatorioComissao { III, IV };
// The settlement: one transaction (retried on a lost race) over the routine of the report;
// the orders it settled.
QList<int> QuitaComissoesListadas(db::Database &db, int company, RelatorioComissao relatorio,
                                  const QList<int> &pedidos);

// TotalizaComissaoIII and IV: the summary of a consultation's rows, each order counted once.
struct TotaisComissao {
    int pedidos = 0;              // "Qtd.Registros" / "Total de Registros :"
    double bruto = 0;             // VR_PEDIDO per order
    double liquido = 0;           // VR_PEDIDO − DESCONTO_FINANCEIRO per order (III)
    double comissaoLiquida = 0;   // VR_COMISSAO per order (III)
    double comissaoBruta = 0;     // VLR_COMISSAO_ITEM over every row
    double comissaoTotal = 0;     // VLR_COMISSAO_ITEM + COMISSAO_DIFERENCIADA over every row (IV)
};
TotaisComissao TotalizaComissao(const db::RowSet &rows);

} // namespace tarvo::commissions
