#include "receivables/relatorios_comum.h"

#include "framework/db/database.h"
#include "framework/db/statistics.h"

namespace tarvo::receivables {

QDate DataParametro(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate();
    return QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

CondicaoSql CondicaoVisibilidadeSupervisor(const QString &sellerColumn, int company, int user,
                                           const QString &habVisSuper)
{
    if (habVisSuper.trimmed() != QLatin1String("S"))
        return {};
    return {QStringLiteral(" AND ") + sellerColumn +
                QStringLiteral(" IN (SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? AND"
                               " COD_SUP_VDA IN (SELECT COD_SUPVDA FROM TUSUARIOS_VISSUPER"
                               " WHERE COD_EMP = ? AND COD_USER = ?))"),
            {company, company, user}};
}

void EstatisticasDosClientes(db::Database &db)
{
    if (!db.inTransaction())
        db::gatherMissingStatistics(db, {QStringLiteral("TCLIENTES")});
}

report::Document RodaRelatorio(const report::BandReport &report, const db::RowSet &rows,
                               const std::function<void(report::Row &)> &extra)
{
    report::ReportRun run(report);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns.at(c), rows.rows.at(i).value(c));
        if (extra)
            extra(row);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::receivables
