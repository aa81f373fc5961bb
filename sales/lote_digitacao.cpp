#include "sales/lote_digitacao.h"

#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"

namespace tarvo::sales {

std::optional<LoteDigitacao> LocalizaLoteAberto(db::Database &db, int codLote, bool qualquerCodigo)
{
    QString sql = QStringLiteral(
        "SELECT L.COD_EMP, L.COD_LOTE, I.ITNCOD, I.ITNDES, V.COD_VEI, V.MODELO, L.DATA, L.ULT_SEQ,"
        " L.SITUACAO FROM VD_LOTE_CADPED L"
        " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
        " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
        " WHERE L.COD_EMP = ? AND L.SITUACAO = '0'");
    QVariantList params{db::currentCompany()};
    if (!qualquerCodigo) {
        sql += QStringLiteral(" AND L.COD_LOTE = ?");
        params << codLote;
    }
    sql += QStringLiteral(" ORDER BY L.COD_LOTE");
    QSqlQuery q = db.exec(sql, params);
    const db::RowSet rows = db::RowSet::fromQuery(q);
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.rows.first();
    LoteDigitacao l;
    l.COD_EMP = r.value(0).toInt();
    l.COD_LOTE = r.value(1).toInt();
    l.ITNCOD = r.value(2).toInt();
    l.ITNDES = r.value(3).toString();
    l.COD_VEI = r.value(4).toInt();
    l.MODELO = r.value(5).toString();
    l.DATA = r.value(6).toDate();
    l.ULT_SEQ = r.value(7).toInt();
    l.SITUACAO = r.value(8).toString();
    return l;
}

} // namespace tarvo::sales
