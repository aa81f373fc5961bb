/*
 * Reads the two audit logs for one company and validates the typed start date of a search. The
 * usage search grows its SQL and its value list together, one condition at a time, so that the
 * positional placeholders match. Both reads turn the date column back into a QDateTime after the
 * query, so callers can treat it as a date whichever database answered.
 */
#include "admin/auditoria_acesso.h"

#include "framework/core/dates.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"

namespace tarvo::admin {

db::RowSet PesquisaAuditoriaUsuarios(db::Database &db, int empresa, const FiltroAuditoria &filtro)
{
    QString sql = QStringLiteral("SELECT USUARIO, DATA, HORA, ROTINA, ESTACAO FROM"
                                 " TAUDITORIA_USUARIOS WHERE COD_EMP = ?");
    QVariantList valores{empresa};
    // Adds the condition and its bound value in one step, which keeps the two in the same order.
    // The column name goes into the SQL text itself, so it must stay a literal from the switch
    // below; the user's text is only ever bound.
    const auto porTexto = [&](const QString &coluna) {
        if (filtro.semelhanca) {
            sql += QStringLiteral(" AND ") + coluna + db::likeOperator();
            valores << db::likeContains(filtro.texto);
        } else {
            sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?");
            valores << filtro.texto;
        }
    };
    switch (filtro.modo) {
    case BuscaAuditoria::Todos:
        break;
    case BuscaAuditoria::Usuario:
        porTexto(QStringLiteral("USUARIO"));
        break;
    case BuscaAuditoria::Rotina:
        porTexto(QStringLiteral("ROTINA"));
        break;
    case BuscaAuditoria::Data:
        // the whole of both days
        sql += QStringLiteral(" AND DATA >= ? AND DATA < ?");
        // The upper bound is midnight after the last day, compared with "<". A search from 01/03
        // to 03/03 asks for DATA before 04/03 00:00, so a row of 03/03 at 23:59:59 is still found.
        valores << QDateTime(filtro.inicio, QTime(0, 0)) << QDateTime(filtro.fim.addDays(1), QTime(0, 0));
        break;
    }
    sql += QStringLiteral(" ORDER BY DATA, HORA");
    QSqlQuery q = db.exec(sql, valores);
    db::RowSet r = db::RowSet::fromQuery(q);
    for (QVariantList &l : r.rows)
        l[1] = l[1].toDateTime(); // SQLite hands its text back
    return r;
}

QString RecusaDataInicialAuditoria(const QString &digitada)
{
    QString semMascara = digitada;
    // An untouched mask holds only slashes and spaces, so it gets the request for a date, not the
    // message about an invalid one.
    semMascara.remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    if (semMascara.isEmpty())
        return QStringLiteral("Informe a data inicial");
    if (!lerDataBR(digitada.trimmed()))
        return QStringLiteral("A data ") + digitada + QStringLiteral(" é inválida.");
    return {};
}

db::RowSet PRC_ERP_CONS_LOG(db::Database &db, const ConsLogArgs &args)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ROTINA, TABELA, USUARIO, DATA_HORA, ACAO,"
                                         " FLASH_ANTERIOR, FLASH_ATUAL, ESTACAO FROM TLOG_CADASTRO"
                                         " WHERE COD_EMP = ? AND DATA_HORA >= ? AND DATA_HORA <= ?"
                                         " ORDER BY DATA_HORA"),
                          {args.PCOD_EMP, args.PDT_INI, args.PDT_FIM});
    db::RowSet lidas = db::RowSet::fromQuery(q, 1);
    db::RowSet r;
    // The names are set by hand because DATA is not selected: it is derived from DATA_HORA and put
    // in at index 4. ACAO therefore moves from 4 to 5, and this list must keep the order of the
    // row built in the loop.
    r.columns = {QStringLiteral("ROTINA"),      QStringLiteral("TABELA"),
                 QStringLiteral("USUARIO"),     QStringLiteral("DATA_HORA"),
                 QStringLiteral("DATA"),        QStringLiteral("ACAO"),
                 QStringLiteral("FLASH_ANTERIOR"), QStringLiteral("FLASH_ATUAL"),
                 QStringLiteral("ESTACAO")};
    r.rows.reserve(lidas.rows.size());
    for (QVariantList &l : lidas.rows) {
        const QDateTime quando = l[3].toDateTime(); // SQLite hands its text back
        r.rows << QVariantList{l[0], l[1], l[2], quando, quando.date(), l[4], l[5], l[6], l[7]};
    }
    return r;
}

} // namespace tarvo::admin
