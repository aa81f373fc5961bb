#include "barcode/barcode_schema.h"

#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

namespace tarvo::embedded {
const char *barcode_schema_sql();
}

namespace tarvo::barcode {

void registerBarcodeSchema()
{
    db::registerSchema(QStringLiteral("barcode"),
                       QString::fromUtf8(embedded::barcode_schema_sql()));
}

void PRC_ERP_CB_RELACAO_UA_UF(db::Database &db, int PCOD_EMP, const QString &PCOD_ETIQUETA_UA,
                              const QString &PCOD_ETIQUETA_UF)
{
    db::Transaction tx(db);
    const QVariantList key{PCOD_EMP, PCOD_ETIQUETA_UA, PCOD_ETIQUETA_UF};
    const QVariant existing =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM LG_CODEBAR_UA WHERE COD_EMP = ? AND"
                                 " COD_ETIQUETA_UA = ? AND COD_ETIQUETA_UF = ?"),
                  key);
    if (existing.toInt() > 0) {
        tx.commit();
        return;
    }
    db.exec(QStringLiteral("INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA,"
                           " COD_ETIQUETA_UF) VALUES (?, ?, ?)"),
            key);
    tx.commit();
}

} // namespace tarvo::barcode
