#pragma once

// Factories and helpers every part of the program uses to reach the database without placing
// components on a form. Objects returned belong to the caller.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace tarvo::db {

class Database;
class Dataset;

struct TRyDbToolsFromToField {
    QString sourceField;
    QString destinationField;
};
using TRyDbToolsFromToFieldList = QList<TRyDbToolsFromToField>;

// The eighteen Before/After handlers of a dataset, saved while records are copied.
struct TRyDbToolsDatasetEvents {
    using Handler = std::function<void(Dataset &)>;
    Handler BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert,
        BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete,
        AfterDelete, BeforeRefresh, AfterRefresh, BeforeScroll, AfterScroll;
};

class TRyDbTools {
public:
    TRyDbTools() = delete;

    // A new query dataset on the connection (not open).
    static std::unique_ptr<Dataset> NewQuery(Database &db);
    // A new connection configured from the settings file and opened (runs the configuration
    // check with its questions first).
    static std::unique_ptr<Database> NewConnection();

    static QDateTime GetServerDateTime(Database &db);
    static QDateTime GetServerDate(Database &db);

    // One plus the largest value of `column` among the rows matching every condition (1 for
    // none). Table and column names must be declared in the schema; values are bound. The
    // numbering of that column stays locked until the caller's transaction ends (lockCounter), so
    // two workstations never get the same value; outside a transaction it throws tarvo::Error.
    static int GetNextValue(Database &db, const QString &table, const QStringList &conditionFields,
                            const QVariantList &conditionValues, const QString &column);
    static int GetNextValueNoCondition(Database &db, const QString &table, const QString &column);

    static void ClearDatasetStructure(Dataset &dataset);
    static bool CopyDatasetStructure(const Dataset &source, Dataset &destination, bool create);
    static void AddFromToField(TRyDbToolsFromToFieldList &list, const QString &sourceField,
                               const QString &destinationField);
    static bool CopyDatasetRecords(Dataset &source, Dataset &destination,
                                   bool disableDestinationControls, bool disableSourceControls,
                                   bool emptyDestinationFirst);
    static bool CopyDatasetRecordsMapped(Dataset &source, Dataset &destination,
                                         bool disableDestinationControls,
                                         bool disableSourceControls, bool emptyDestinationFirst,
                                         const TRyDbToolsFromToFieldList &pairs);
    // In-memory copies of structure and records; nullptr on any error.
    static std::unique_ptr<Dataset> CloneToADODataSet(Dataset &source, bool disableSourceControls);
    static std::unique_ptr<Dataset> CloneToClientDataSet(Dataset &source,
                                                         bool disableSourceControls);
    static void SuspendDatasetEvents(Dataset &dataset, TRyDbToolsDatasetEvents &saved);
    static void RestoreDatasetEvents(Dataset &dataset, const TRyDbToolsDatasetEvents &saved);
};

} // namespace tarvo::db
