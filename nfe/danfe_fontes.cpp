#include "nfe/danfe_fontes.h"

#include "framework/db/database.h"

#include <QSqlQuery>
#include <QVariant>

namespace tarvo::nfe {

std::vector<DanfeLote> lotesItemDanfe(db::Database &db, int codEmp, int codLanc, int item)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT LOTE, DT_VALIDADE FROM NF_LANC_ITEM_LOTE_MED"
                                         " WHERE COD_EMP = ? AND COD_LANC = ? AND ITEM = ?"
                                         " ORDER BY SEQ"),
                          {codEmp, codLanc, item});
    std::vector<DanfeLote> lotes;
    while (q.next()) {
        const QVariant validade = q.value(1);
        QDate data = validade.toDate();
        if (!data.isValid())
            data = validade.toDateTime().date();
        lotes.push_back({q.value(0).toString().trimmed(), data});
    }
    return lotes;
}

DanfeFontes fontesDanfe(db::Database &db, int codEmp)
{
    DanfeFontes f;
    db::Database *base = &db;
    f.lotesDoItem = [base, codEmp](const report::Row &row) {
        return lotesItemDanfe(*base, codEmp, row.value(QStringLiteral("COD_LANC")).toInt(),
                              row.value(QStringLiteral("ITEM")).toInt());
    };
    return f;
}

} // namespace tarvo::nfe
