#pragma once

// The two customer dashboards of the order list's customer-service page, as figures for native
// charts: the credit dashboard (titles and limit under the credit rule, open receivables, days
// late) and the sales dashboard (top five products of the last 365 days, average purchase and
// total invoiced). Nothing is written to disk and nothing runs in a browser.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// A row of a chart table: the label, then the values in column order.
struct LinhaGrafico {
    QString TIPO;
    QList<double> valores;
    bool operator==(const LinhaGrafico &) const = default;
};

// SP_ERP_CONS_CR_CLIENTE's row (amounts in reais, 2 decimals).
struct CreditoCliente {
    double TOTAL_ABERTO = 0, TOTAL_VENCIDOS = 0, TOTAL_NVENCIDOS = 0;
    double VLR_LIM_CRED_PERM = 0, VLR_LIM_CRED_DISP = 0;
    int QTD_TIT_ABER_PERM = 0, QTD_TIT_VENC_PERM = 0;
    int QTD_TIT_ABER_UTIL = 0, QTD_TIT_VENC_UTIL = 0;
    int QTD_TIT_ABER_DISP = 0, QTD_TIT_VENC_DISP = 0;
    QString CPG_DESC;
};

struct DashboardCredito {
    // Column titles of each table after TIPO, as the charts name their series.
    QList<LinhaGrafico> cdsQtdTitLimCred; // TIPO, QTD_TIT_UTIL, QTD_TIT_PERM
    QList<LinhaGrafico> cdsVlrLimCred;    // TIPO, VLR_LIM_CRED_UTIL, VLR_LIM_CRED_PERM
    QList<LinhaGrafico> cdsFinancAberto;  // TIPO, VALOR
    QList<LinhaGrafico> cdsDiasAtraso;    // TIPO, VALOR
    // Legends: "Disponível vencido: ", "Disponível aberto: ", "Disponível valor limite R$ ".
    QString legendaVencido;
    QString legendaAberto;
    QString legendaValor;
};

// The four tables and the legends from the procedures' figures.
DashboardCredito MontaDashboardCredito(const CreditoCliente &credito, int totAtrasoLiq);
// Reads both credit procedures for the customer at the server's time and builds the dashboard.
DashboardCredito CarregaFinanceiroCliente(db::Database &db, int company, int customer);

struct DashboardVendas {
    QList<LinhaGrafico> produtos; // DESCRICAO, VALOR
    QString media;                // @PMEDIA as plain text; empty when the procedure gave none
    QString totalFaturado;        // @PTOT_FAT likewise
};
// PRC_ERP_TOP_PROD_CLI with 365 days and the top 5.
DashboardVendas CarregaVendasCliente(db::Database &db, int company, int user, int customer);

// SP_ERP_CONS_CR_CLIENTE: one row of customer PCOD_CLI's credit standing at PDT_INI
// ("yyyy-mm-dd", the server's date when not a date), over the credit rule's own lists:
// TOTAL_VENCIDOS and TOTAL_NVENCIDOS the overdue and not yet due lists, TOTAL_ABERTO their sum;
// VLR_LIM_CRED_PERM the limit CLIVLRLIMCRD and VLR_LIM_CRED_DISP the limit less TOTAL_ABERTO;
// QTD_TIT_ABER_PERM / QTD_TIT_VENC_PERM the rule's thresholds CLIQTDTITABEBLQ /
// CLIQTDTITVCDBLQ, the _UTIL counts the lists' sizes and the _DISP counts threshold less size;
// CPG_DESC the customer's payment term. No row for an unknown customer. PCOD_DIV is not read.
db::RowSet SP_ERP_CONS_CR_CLIENTE(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                  const QString &PDT_INI, int PCOD_CLI);

// PRC_ERP_TIT_TOT_ABERTO_LIQ: one row, TOT_ATRASO_ABERTO the average days the customer's unpaid
// instalments due before PDT_FIM are late at PDT_FIM, TOT_ATRASO_LIQ the average days late of
// the instalments paid between PDT_INI and PDT_FIM (paid on time counts 0); whole days, rounded;
// 0 without instalments. PCOD_DIV 0 takes every branch; PSITUACAO is not read.
struct PRC_ERP_TIT_TOT_ABERTO_LIQ_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_CLI = 0;
    QDateTime PDT_INI;
    QDateTime PDT_FIM;
    QString PSITUACAO;
};
db::RowSet PRC_ERP_TIT_TOT_ABERTO_LIQ(db::Database &db, const PRC_ERP_TIT_TOT_ABERTO_LIQ_Args &args);

} // namespace tarvo::sales
