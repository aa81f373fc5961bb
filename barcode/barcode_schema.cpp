#include "barcode/barcode_schema.h"

#include "barcode/gs1.h"

#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/schema.h"

namespace tarvo::embedded {
const char *barcode_schema_sql();
}

namespace tarvo::barcode {

void registerBarcodeSchema()
{
    db::registerSchema(QStringLiteral("barcode"),
                       QString::fromUtf8(embedded::barcode_schema_sql()));
}

namespace {

// Relates a unit label to its grouping label; a relation already there is left as it is, so a
// repeated call does not fail on the key.
void relacaoUaUf(db::RoutineContext &ctx)
{
    const QVariant empresa = ctx.param(QStringLiteral("@PCOD_EMP"));
    const QVariant ua = ctx.param(QStringLiteral("@PCOD_ETIQUETA_UA"));
    const QVariant uf = ctx.param(QStringLiteral("@PCOD_ETIQUETA_UF"));
    const QVariantList key{empresa.toInt(), ua.toString(), uf.toString()};
    const QVariant existing =
        ctx.db().scalar(QStringLiteral("SELECT COUNT(*) FROM LG_CODEBAR_UA WHERE COD_EMP = ? AND"
                                       " COD_ETIQUETA_UA = ? AND COD_ETIQUETA_UF = ?"),
                        key);
    if (existing.toInt() > 0)
        return;
    ctx.db().exec(QStringLiteral("INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA,"
                                 " COD_ETIQUETA_UF) VALUES (?, ?, ?)"),
                  key);
}

} // namespace

void registerBarcodeRoutines()
{
    db::Routine r;
    r.name = QStringLiteral("PRC_ERP_CB_RELACAO_UA_UF");
    r.parameters = {{QStringLiteral("@PCOD_EMP"), QMetaType::Int, false},
                    {QStringLiteral("@PCOD_ETIQUETA_UA"), QMetaType::QString, false},
                    {QStringLiteral("@PCOD_ETIQUETA_UF"), QMetaType::QString, false}};
    r.body = relacaoUaUf;
    db::registerRoutine(std::move(r));
    registerGs1Routines();
}

} // namespace tarvo::barcode
