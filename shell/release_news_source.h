#pragma once

// The maker's issue tracker as the release-news import reads it: the finished tasks of the
// released versions of one project, with their menu path, description, link, modules and
// sub-modules. The tracker is a Redmine database; the SQL source reads it through a Qt SQL
// driver (QMYSQL in production).

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tarvo::shell {

struct TrackerConnection {
    QString host;
    QString database;
    QString user;
    QString password;
};

// What one product's queries ask for.
struct TrackerFilter {
    int project = 0;
    std::optional<QDate> newerThan; // versions released after this day only
    QString installationId;         // the tracker-3 tasks requested by this installation
    bool allInstallations = false;  // the maker's own installation sees every request
};

struct TrackerVersion {
    int project = 0;
    QString version;
    QDate date;
};

struct TrackerTask {
    int project = 0;
    QString version;
    int id = 0;
    QString subject;
    QString description;
    QString path;
    QString link;
    QString requester; // "S": requested by this installation; "N": for everybody
};

struct TrackerValue {
    int project = 0;
    QString version;
    int task = 0;
    QString value;
};

class ReleaseNewsSource {
public:
    virtual ~ReleaseNewsSource() = default;
    // Throws Error with the driver's text when it cannot connect.
    virtual void connect(const TrackerConnection &connection) = 0;
    virtual void disconnect() = 0;
    // Each throws Error when the query fails (or the source is not connected).
    virtual QList<TrackerVersion> versions(const TrackerFilter &filter) = 0;
    virtual QList<TrackerTask> tasks(const TrackerFilter &filter) = 0;
    virtual QList<TrackerValue> modules(const TrackerFilter &filter) = 0;
    virtual QList<TrackerValue> subModules(const TrackerFilter &filter) = 0;
};

// The Redmine tables read through a Qt SQL driver. "QMYSQL" is loaded at run time; a missing
// driver fails at connect. Tests use "QSQLITE" with the database as a file name.
std::unique_ptr<ReleaseNewsSource>
makeTrackerSource(const QString &driver = QStringLiteral("QMYSQL"));

} // namespace tarvo::shell
