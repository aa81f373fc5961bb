#include "logistics/geral_itinerario.h"

#include "framework/db/database.h"
#include "framework/db/like_pattern.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

db::RowSet ConsultaGeralItinerario(db::Database &db, int company, FiltroDescricaoItinerario filtro,
                                   const QString &texto)
{
    QString sql = u"SELECT ITNCOD, ITNDES FROM LG_ITINERARIO WHERE COD_EMP = ?"_s;
    QVariantList params{company};
    if (filtro != FiltroDescricaoItinerario::Todos) {
        sql += u" AND UPPER(ITNDES)"_s + db::likeOperator();
        const QString t = texto.toUpper();
        params << (filtro == FiltroDescricaoItinerario::Contem ? db::likeContains(t)
                                                                : u"%"_s + db::likeLiteral(t));
    }
    sql += u" ORDER BY ITNCOD"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace tarvo::logistics
