#include "catalogue/branch_price_lists.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

namespace tarvo::catalogue {

void SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL(
    db::Database &db, const SP_ERP_ATUALIZACAO_AUT_PROD_LSTPRC_FILIAL_Args &args)
{
    const int company = args.PCOD_EMP;
    const int branch = args.PCOD_FIL;
    const int product = args.PCOD_PROD;
    const double purchase = args.PVR_COMPRA;
    const double sale = args.PVR_VENDA;
    db::Transaction tx(db);

    struct List {
        QString code;
        int base;
        double readjust;
    };
    QList<List> lists;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT COD_LSTPRC, TIPO_ALTERACAO, PERCREAJUSTEPADRAO"
                               " FROM VD_LISTAPRECO WHERE COD_EMP = ? AND COD_FIL_PDR = ?"),
                {company, branch});
    while (q.next())
        lists.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble()});

    for (const List &list : lists) {
        const double cost = list.base == 1 ? purchase : sale;
        const double price = ArredondaValor(cost * (1 + list.readjust / 100), 2);
        db.exec(QStringLiteral("UPDATE VD_LISTAPRECO_ITEM SET VR_CUSTO_ATUAL = ?, VR_VENDA = ?"
                               " WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ?"),
                {cost, price, company, list.code, product});
    }
    tx.commit();
}

} // namespace tarvo::catalogue
