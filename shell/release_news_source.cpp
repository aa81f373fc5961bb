#include "shell/release_news_source.h"

#include "framework/core/errors.h"
#include "framework/db/like_pattern.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace tarvo::shell {

namespace {

// Redmine's numbers the news rely on.
constexpr int finishedStatus = 5;
constexpr int trackerEverybody = 2;
constexpr int trackerRequested = 3;
constexpr int fieldPath = 6;
constexpr int fieldModule = 7;
constexpr int fieldSubModule = 8;
constexpr int fieldDescription = 9;
constexpr int fieldRequesters = 10;
constexpr int fieldLink = 11;

QString customValue(const QString &alias, int field)
{
    return QStringLiteral(" %1.customized_type = 'Issue' AND %1.customized_id = i.id"
                          " AND %1.custom_field_id = %2")
        .arg(alias)
        .arg(field);
}

// The conditions shared by every query: finished tasks of the closed versions of the project,
// newer than the filter's day; for tracker 3, the requests of this installation.
QString taskConditions(const TrackerFilter &filter, int tracker, QVariantList &params)
{
    QString sql = QStringLiteral(" WHERE v.project_id = ? AND v.status = 'closed'"
                                 " AND i.status_id = %1 AND i.tracker_id = %2")
                      .arg(finishedStatus)
                      .arg(tracker);
    params << filter.project;
    if (filter.newerThan) {
        sql += QStringLiteral(" AND v.effective_date > ?");
        params << filter.newerThan->toString(Qt::ISODate);
    }
    if (tracker == trackerRequested && !filter.allInstallations) {
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM custom_values r WHERE") +
               customValue(QStringLiteral("r"), fieldRequesters) +
               QStringLiteral(" AND r.value") + db::likeOperator() + QStringLiteral(")");
        params << db::likeContains(filter.installationId);
    }
    return sql;
}

const QString issuesOfVersions =
    QStringLiteral(" FROM issues i INNER JOIN versions v ON v.id = i.fixed_version_id");

class SqlTrackerSource final : public ReleaseNewsSource {
public:
    explicit SqlTrackerSource(QString driver) : driver_(std::move(driver))
    {
        static QAtomicInt counter;
        name_ = QStringLiteral("tarvo-news-tracker-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
    }
    ~SqlTrackerSource() override { disconnect(); }

    void connect(const TrackerConnection &c) override
    {
        disconnect();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driver_, name_);
            added_ = true;
            if (!db.isValid())
                throw Error(QStringLiteral("Driver %1 não disponível.").arg(driver_));
            db.setHostName(c.host);
            db.setDatabaseName(c.database);
            db.setUserName(c.user);
            db.setPassword(c.password);
            if (!db.open())
                throw Error(db.lastError().text());
        }
    }

    void disconnect() override
    {
        if (!added_)
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
        added_ = false;
    }

    QList<TrackerVersion> versions(const TrackerFilter &filter) override
    {
        QVariantList params;
        const QString everybody = QStringLiteral("SELECT v.project_id, v.name, v.effective_date") +
                                  issuesOfVersions +
                                  taskConditions(filter, trackerEverybody, params);
        const QString requested = QStringLiteral("SELECT v.project_id, v.name, v.effective_date") +
                                  issuesOfVersions +
                                  taskConditions(filter, trackerRequested, params);
        QSqlQuery q = run(everybody + QStringLiteral(" UNION ") + requested +
                              QStringLiteral(" ORDER BY 3, 2"),
                          params);
        QList<TrackerVersion> out;
        while (q.next())
            out.append({q.value(0).toInt(), q.value(1).toString(), toDate(q.value(2))});
        return out;
    }

    QList<TrackerTask> tasks(const TrackerFilter &filter) override
    {
        QVariantList params;
        auto part = [&](int tracker, const char *requester) {
            return QStringLiteral("SELECT v.project_id, v.name, i.id, i.subject, d.value, p.value,"
                                  " l.value, '%1'")
                       .arg(QLatin1String(requester)) +
                   issuesOfVersions + QStringLiteral(" INNER JOIN custom_values d ON") +
                   customValue(QStringLiteral("d"), fieldDescription) +
                   QStringLiteral(" INNER JOIN custom_values p ON") +
                   customValue(QStringLiteral("p"), fieldPath) +
                   QStringLiteral(" LEFT JOIN custom_values l ON") +
                   customValue(QStringLiteral("l"), fieldLink) +
                   taskConditions(filter, tracker, params) +
                   QStringLiteral(" AND d.value <> '' AND p.value <> ''");
        };
        // Each part appends its values: built one after the other, in the text's order.
        const QString everybody = part(trackerEverybody, "N");
        const QString requested = part(trackerRequested, "S");
        const QString sql =
            everybody + QStringLiteral(" UNION ") + requested + QStringLiteral(" ORDER BY 3, 2");
        QSqlQuery q = run(sql, params);
        QList<TrackerTask> out;
        while (q.next()) {
            TrackerTask t;
            t.project = q.value(0).toInt();
            t.version = q.value(1).toString();
            t.id = q.value(2).toInt();
            t.subject = q.value(3).toString();
            t.description = q.value(4).toString();
            t.path = q.value(5).toString();
            t.link = q.value(6).toString();
            t.requester = q.value(7).toString();
            out.append(t);
        }
        return out;
    }

    QList<TrackerValue> modules(const TrackerFilter &filter) override
    {
        return values(filter, fieldModule);
    }
    QList<TrackerValue> subModules(const TrackerFilter &filter) override
    {
        return values(filter, fieldSubModule);
    }

private:
    static QDate toDate(const QVariant &value)
    {
        if (value.metaType().id() == QMetaType::QDate)
            return value.toDate();
        if (value.metaType().id() == QMetaType::QDateTime)
            return value.toDateTime().date();
        return QDate::fromString(value.toString().left(10), Qt::ISODate);
    }

    QList<TrackerValue> values(const TrackerFilter &filter, int field)
    {
        QVariantList params;
        auto part = [&](int tracker) {
            return QStringLiteral("SELECT v.project_id, v.name, i.id, m.value") + issuesOfVersions +
                   QStringLiteral(" INNER JOIN custom_values m ON") +
                   customValue(QStringLiteral("m"), field) +
                   taskConditions(filter, tracker, params) + QStringLiteral(" AND m.value <> ''");
        };
        const QString everybody = part(trackerEverybody);
        const QString requested = part(trackerRequested);
        QSqlQuery q = run(everybody + QStringLiteral(" UNION ") + requested +
                              QStringLiteral(" ORDER BY 3, 2, 4"),
                          params);
        QList<TrackerValue> out;
        while (q.next())
            out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                        q.value(3).toString()});
        return out;
    }

    QSqlQuery run(const QString &sql, const QVariantList &params)
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (!db.isOpen())
            throw Error(QStringLiteral("Sem conexão com o servidor de novidades."));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw Error(q.lastError().text());
        for (const QVariant &value : params)
            q.addBindValue(value);
        if (!q.exec())
            throw Error(q.lastError().text());
        return q;
    }

    QString driver_;
    QString name_;
    bool added_ = false;
};

} // namespace

std::unique_ptr<ReleaseNewsSource> makeTrackerSource(const QString &driver)
{
    return std::make_unique<SqlTrackerSource>(driver);
}

} // namespace tarvo::shell
