#pragma once

// What customers requested in their orders against what was invoiced, in value or in net
// weight, per month or per product.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct SP_ERP_CONS_SOLIC_ATEND_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;          // 0: every branch
    QString PVENDEDOR;         // "(5,12)"; "(000)" every seller
    int PFABRICANTE = 0;       // 0: every manufacturer
    int PTIPO_MOVTO = 0;       // 0: every movement type
    int PPRODUTO = 0;          // internal code, 0: every product
    int PTIPO = 1;             // 0 per product, 1 per month
    int PANALISE = 1;          // 0 value, 1 net weight
    int PDATA = 1;             // 0 delivery date, 1 order date
    int PCANCELADO = 1;        // 0 cancelled items count as requested, 1 they are left out
    int PORDEM = 0;            // per product: 0 code, 1 invoiced, 2 requested, 3 name, 4 difference
    int PTIPO_ORDEM = 0;       // 0 descending, 1 ascending
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PHAB_VIS_SUP;      // "S": only the sellers of the user's supervisors
    int PCOD_USER = 0;
};
// The company's orders of the period (both days whole) not cancelled nor 'SEMGERVDA'. Requested
// is the item's QTD_SOLIC (its QTD when not given); invoiced its QTD when the order is
// invoiced ('F'), else 0; a cancelled item, when counted, is requested and not invoiced. In
// value each times the item's unit price, in weight times the product's PESO_LIQ.
// DIF_QTD = requested − invoiced, six decimals. Per month: one row per year and month by date
// (MES the month's name, product columns empty). Per product: one row per product in the order
// asked (ties by code), MES and ANO empty. Columns COD_PROD, COD_PROD_EXIBE, DESCRICAO, UNID,
// MES, ANO, QTD_SOLIC, QTD_FAT, DIF_QTD.
db::RowSet SP_ERP_CONS_SOLIC_ATEND(db::Database &db, const SP_ERP_CONS_SOLIC_ATEND_Args &a);

// The charts' points, one per row in row order: label MES and the three values.
struct PontosSolicitadoAtendido {
    QStringList rotulos;
    QList<double> solicitado, faturado, diferenca;
};
PontosSolicitadoAtendido PontosGraficoSolicAtend(const db::RowSet &rows);

struct CabecalhoSolicAtend {
    QString filial;
    QString vendedores;
    QString fabricante;
    QString tipoMovto;
    QString tipo;       // "Analítico" / "Sintético"
    QString rotuloData; // "Entrega :" / "Pedido :"
    QString intervalo;  // "dd/mm/yyyy à dd/mm/yyyy"
    QString analise;    // "R$" / "Peso Líq."
    QString ordenacao;  // per product: the order's text + " - " + direction
    QString produto;    // per month: code "-" description, empty when no product
    bool emValor = false;
};

// Per product ("Analítico"): a line per product and the totals.
report::Document DesenhaSolicAtendAnalitico(const db::RowSet &rows, const CabecalhoSolicAtend &cab);
// Per month ("Sintético"): a group per year, the totals, then the charts given (images drawn
// by the window) under them.
report::Document DesenhaSolicAtendSintetico(const db::RowSet &rows, const CabecalhoSolicAtend &cab,
                                            const QList<QImage> &graficos);

} // namespace tarvo::reports
