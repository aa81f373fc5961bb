#pragma once

// Basket analysis: for a basket of one manufacturer's products, the twelve monthly figures of
// a year, the year's total and each figure's share, optionally per branch and per seller.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// Counted items: the live items (CANCELADO not 'S') of the company's orders not cancelled
// (SITUACAO 'C') of the branch (0: every one), the listed sellers ("(000)": every one; with
// PHAB_VIS_SUP "S" only the sellers of the user's supervisors) and the listed movement types
// (read whole, whatever their length), whose order date (PTIPO_DATA 0) or delivery date (1)
// falls in the period, of a product of the manufacturer. Every list is bound.
struct PRC_ERP_ANALISECESTAITENS_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCOD_VEND = QStringLiteral("(000)");
    QString PTIPO_MOVTO;
    int PFABRICANTE = 0;
    QString PPRODUTOS = QStringLiteral("(000)"); // internal codes; 000 every product
    int PTIPO_DATA = 0;
    QString PQUEBRA_FILIAL = QStringLiteral("N");
    QString PQUEBRA_VENDEDOR = QStringLiteral("N");
    QString PHAB_VIS_SUP = QStringLiteral("N");
    int PCOD_USER = 0;
};
// Per branch (PQUEBRA_FILIAL "S"; else COD_DIV 0) and seller (PQUEBRA_VENDEDOR "S"; else
// COD_VEND 0), two lines per basket product with counted items (DESCRICAO "display code -
// description"): TITULO "Valor" (ORDEM 1, ORDEM2 1) with VR_TOTAL per month, and "Quantidade"
// (ORDEM 2, ORDEM2 2) with QTD; each month's share is the figure over the same figure of all
// the manufacturer's products in the month and scope, the total's over the year's. With
// PQUEBRA_FILIAL "S" each branch begins with its own line (DESCRICAO "COD_DIV - FILIAL",
// TITULO "Total Fabricante", ORDEM 0, ORDEM2 1): its value of the manufacturer's products,
// its shares over every branch's. A share over nothing is 0. Columns ORDEM, ORDEM2, COD_DIV,
// FILIAL, COD_VEND, VENDEDOR, DESCRICAO, TITULO, VR_M1…VR_M12, PERC_M1…PERC_M12, TOTAL,
// PERC_TOTAL; by branch, seller name, the branch's line first, then description and ORDEM.
db::RowSet PRC_ERP_ANALISECESTAITENS(db::Database &db, const PRC_ERP_ANALISECESTAITENS_Args &a);

struct CabecalhoCestaItens {
    QString empresa; // the company's name
    QString filial, vendedores, tiposMovto;
    int ano = 0;
    QDateTime emissao;
    bool quebraFilial = false, quebraVendedor = false;
    bool semCentavos = false; // "Valores em Reais sem centavos"
};

report::Document DesenhaAnaliseCestaItens(const db::RowSet &rows, const CabecalhoCestaItens &cab);

} // namespace tarvo::reports
