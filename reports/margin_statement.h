#pragma once

// Margin statement: per product the quantity, weight, sales, cost, gross profit and margin of
// a period's sales, and the expenses apportioned to the same filters, for the net figures.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// Counted items: the live items (CANCELADO not 'S') of the company's orders not cancelled
// (SITUACAO 'C') of the branch, seller, customer and the customer's network (REDE) (0: every
// one) and of the listed movement types ("(000)" every one), of a product of the listed
// classes ("(000)" every one), whose order date (PTIPO_DATA 0), delivery date (1) or invoice
// generation time (2, DT_HR_GERACAONF) falls in the period (both days whole). Lists are bound.
struct PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PTIPO_DATA = 0;
    int PTIPO_CALC = 0; // 0 margin over the revenue, 1 over the cost
    QString PTIPO_MOVTO = QStringLiteral("(000)");
    int PCOD_CLI = 0;
    int PCOD_REDE = 0;
    int PCOD_VEND = 0;
    int PORDEM = 0;      // 0 sales, 1 quantity, 2 cost, 3 profit, 4 margin
    int PTIPO_ORDEM = 1; // 0 ascending, 1 descending
    QString PCLASSE = QStringLiteral("(000)");
    int PTIPO_VALOR = 0; // 0 the sale value; 1 with taxes, not available yet (refused)
};
// A row per product: COD_PROD, COD_PROD_EXIBE, PRODUTO, UNID, QTD, PESO_LIQ (QTD times the
// product's), VR_TOTAL, VR_CUSTO (QTD times the item's VR_CUSTO), VR_LUCRO (VR_TOTAL − VR_CUSTO)
// and MARGEM, an integer: VR_LUCRO over VR_TOTAL (PTIPO_CALC 0) or VR_CUSTO (1) in percent,
// rounded, 0 over nothing. In the order asked, ties by description.
db::RowSet PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS(db::Database &db,
                                               const PRC_ERP_DEMONSTRATIVO_MARGEM_VENDAS_Args &a);

struct PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_CLI = 0;
    int PCOD_REDE = 0;
    int PCOD_VEND = 0;
    QVariant PCOD_CUSTO; // null: every cost centre
};
// One row, VR_TOTAL_DESPESA: the VR_TOTAL of the company's payable titles with an
// apportionment (TIPO_RATEIO 1 customer, 2 network, 3 seller) issued in the period, of the
// branch and cost centre (COD_CUSTOS, else CENTRO_CUSTOS) when given; with a customer, network
// or seller given, only the titles apportioned to one of them.
db::RowSet PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS(
    db::Database &db, const PRC_ERP_DEMONSTRATIVO_MARGEM_DESPESAS_Args &a);

// The statement's closing figures from the totals. Over the cost the net margin follows the
// formula the window shows: (sales − cost − expenses) ÷ cost. A margin over nothing is 0.
struct MargensDemonstrativo {
    double venda = 0, custo = 0, despesas = 0, lucroBruto = 0, lucroLiquido = 0;
    double margemBruta = 0, margemLiquida = 0; // in percent, rounded to 2 places
};
MargensDemonstrativo CalculaMargens(const db::RowSet &vendas, double despesas, int tipoCalc);

// The company's cost centres (CP_CUSTOS of COD_EMPR), by description: code and description.
QList<std::pair<int, QString>> CentrosCustoEmpresa(db::Database &db, int empresa);

struct CabecalhoMargem {
    QString filial, centroCusto, tiposMovto, vendedor, cliente, rede, ordenacao, classes,
        tipoValor, usuario;
    QDate ini, fim;
    QDateTime emissao;
};

report::Document DesenhaDemonstrativoMargem(const db::RowSet &rows, const MargensDemonstrativo &m,
                                            const CabecalhoMargem &cab);

} // namespace tarvo::reports
