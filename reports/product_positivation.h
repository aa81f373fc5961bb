#pragma once

// Product positivation: for the products of chosen manufacturers, the quantity and value the
// chosen sellers sold in a period, and how many distinct customers bought each product, its
// type, its merchandise group and its manufacturer.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

// What both routines read. Counted items: the live items (CANCELADO not 'S') of the company's
// orders not cancelled (SITUACAO 'C') of the listed branches and sellers ("(000)" every one;
// with PHAB_VIS_SUP "S" only the sellers of the user's supervisors) whose order date
// (PTIPO_DATA 0) or delivery date (1) falls in the period (both days whole), of the listed
// manufacturers' products. Lists are bound, never spliced.
struct PRC_ERP_POSITIVACAOPRODUTO_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV = QStringLiteral("(000)");
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCOD_FABRIC = QStringLiteral("(000)");
    QString PCOD_VEND = QStringLiteral("(000)");
    int PTIPO_DATA = 0;
    int PTODOS = 0; // 0: also the listed manufacturers' products without a counted item
    QString PHAB_VIS_SUP = QStringLiteral("N");
    int PCOD_USER = 0;
};
// A row per seller and product of the counted items: VEND (the seller's name), CODP,
// COD_PROD_EXIBE, PROD, CODF, FAB, CODM, MERC (the product's group), CODT, TIP (its type), AUX,
// QTD and VR (sums of QTD and VR_TOTAL); CP, CT, CM, CF are the distinct customers of the
// counted items of the product, of its type, of its group and of its manufacturer over the
// whole result, so a level's count is its own, never a sum. With PTODOS 0 the products without
// a counted item follow with VEND empty and zeros. By manufacturer, group and type name, then
// product description and seller name.
db::RowSet PRC_ERP_POSITIVACAOPRODUTO(db::Database &db, const PRC_ERP_POSITIVACAOPRODUTO_Args &a);

// One row, TOT_CLIENTES: the distinct customers of the counted items.
db::RowSet PRC_ERP_POSITIVACAOPRODTOTAL(db::Database &db,
                                        const PRC_ERP_POSITIVACAOPRODUTO_Args &a);

struct CabecalhoPositivacaoProduto {
    QString vendedores; // the seller list as sent
    QString filiais;    // the branch combo's text
    QDate ini, fim;
    QDateTime emissao;
};

report::Document DesenhaPositivacaoProduto(const db::RowSet &rows, int totalClientes,
                                           const CabecalhoPositivacaoProduto &cab);

} // namespace tarvo::reports
