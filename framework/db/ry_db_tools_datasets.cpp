// The TRyDbTools operations that make, copy and clone datasets.

#include "framework/db/dataset.h"
#include "framework/db/ry_db_tools.h"

#include <utility>

namespace tarvo::db {

namespace {

// Disables a dataset's controls for a scope unless asked not to or already disabled.
class ControlsScope {
public:
    ControlsScope(Dataset &dataset, bool disable)
        : dataset_(dataset), active_(disable && !dataset.ControlsDisabled())
    {
        if (active_)
            dataset_.DisableControls();
    }
    ~ControlsScope()
    {
        if (active_)
            dataset_.EnableControls();
    }
    ControlsScope(const ControlsScope &) = delete;
    ControlsScope &operator=(const ControlsScope &) = delete;

private:
    Dataset &dataset_;
    bool active_;
};

class SuspendedEvents {
public:
    explicit SuspendedEvents(Dataset &dataset) : dataset_(dataset)
    {
        TRyDbTools::SuspendDatasetEvents(dataset_, saved_);
    }
    ~SuspendedEvents() { TRyDbTools::RestoreDatasetEvents(dataset_, saved_); }
    SuspendedEvents(const SuspendedEvents &) = delete;
    SuspendedEvents &operator=(const SuspendedEvents &) = delete;

private:
    Dataset &dataset_;
    TRyDbToolsDatasetEvents saved_;
};

// Puts the source back on the record it was on, whatever happens while copying.
class PositionScope {
public:
    explicit PositionScope(Dataset &dataset) : dataset_(dataset), mark_(dataset.GetBookmark()) {}
    ~PositionScope()
    {
        try {
            if (dataset_.BookmarkValid(mark_))
                dataset_.GotoBookmark(mark_);
        } catch (const std::exception &) {
            // a copy answers false on failure and shows nothing
        }
    }
    PositionScope(const PositionScope &) = delete;
    PositionScope &operator=(const PositionScope &) = delete;

private:
    Dataset &dataset_;
    Bookmark mark_;
};

bool isFloat(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Numeric;
}

} // namespace

std::unique_ptr<Dataset> TRyDbTools::NewQuery(Database &db)
{
    return std::make_unique<Dataset>(&db, Dataset::Kind::Query);
}

void TRyDbTools::ClearDatasetStructure(Dataset &dataset)
{
    if (dataset.Active())
        dataset.Close();
    dataset.clearFieldDefs();
    dataset.clearFields();
}

bool TRyDbTools::CopyDatasetStructure(const Dataset &source, Dataset &destination, bool create)
{
    try {
        ClearDatasetStructure(destination);
        for (int i = 0; i < source.FieldCount(); ++i) {
            const Field &f = source.Fields(i);
            destination.addFieldDef(f.FieldName(), f.DataType(), f.Size(), false,
                                    isFloat(f.DataType()) ? f.Scale() : -1);
        }
        if (create && destination.kind() == Dataset::Kind::Client) {
            destination.CreateDataSet();
            for (int i = 0; i < source.FieldCount(); ++i) {
                const Field &from = source.Fields(i);
                Field &to = destination.FieldByName(from.FieldName());
                to.SetDisplayLabel(from.DisplayLabel());
                to.SetVisible(from.Visible());
                to.SetDisplayWidth(from.DisplayWidth());
                if (isFloat(to.DataType()))
                    to.SetDisplayFormat(QStringLiteral("0.00##"));
            }
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TRyDbTools::AddFromToField(TRyDbToolsFromToFieldList &list, const QString &sourceField,
                                const QString &destinationField)
{
    list.append({sourceField, destinationField});
}

bool TRyDbTools::CopyDatasetRecords(Dataset &source, Dataset &destination,
                                    bool disableDestinationControls, bool disableSourceControls,
                                    bool emptyDestinationFirst)
{
    TRyDbToolsFromToFieldList pairs;
    for (int i = 0; i < source.FieldCount(); ++i)
        AddFromToField(pairs, source.Fields(i).FieldName(), source.Fields(i).FieldName());
    return CopyDatasetRecordsMapped(source, destination, disableDestinationControls,
                                    disableSourceControls, emptyDestinationFirst, pairs);
}

bool TRyDbTools::CopyDatasetRecordsMapped(Dataset &source, Dataset &destination,
                                          bool disableDestinationControls,
                                          bool disableSourceControls, bool emptyDestinationFirst,
                                          const TRyDbToolsFromToFieldList &pairs)
{
    try {
        SuspendedEvents suspended(source);
        QList<QPair<Field *, Field *>> kept;
        for (const TRyDbToolsFromToField &p : pairs) {
            Field *from = source.FindField(p.sourceField);
            Field *to = destination.FindField(p.destinationField);
            if (from && to)
                kept.append(qMakePair(from, to));
        }
        if (kept.isEmpty())
            return false;
        ControlsScope destinationControls(destination, disableDestinationControls);
        if (emptyDestinationFirst) {
            while (!destination.IsEmpty())
                destination.Delete();
        }
        PositionScope position(source);
        ControlsScope sourceControls(source, disableSourceControls);
        for (source.First(); !source.Eof(); source.Next()) {
            destination.Append();
            for (const auto &[from, to] : std::as_const(kept))
                to->SetValue(from->Value());
            destination.Post();
        }
        destination.First();
        return true;
    } catch (const std::exception &) {
        // The records copied so far stay; a record left half copied does not.
        try {
            destination.Cancel();
        } catch (const std::exception &) {
        }
        return false;
    }
}

std::unique_ptr<Dataset> TRyDbTools::CloneToADODataSet(Dataset &source, bool disableSourceControls)
{
    auto clone = std::make_unique<Dataset>(nullptr, Dataset::Kind::Query);
    // The structure copy creates client datasets only; this one is created afterwards, so it
    // keeps default labels, widths and formats.
    if (!CopyDatasetStructure(source, *clone, true))
        return nullptr;
    try {
        clone->CreateDataSet();
    } catch (const std::exception &) {
        return nullptr;
    }
    if (!CopyDatasetRecords(source, *clone, false, disableSourceControls, true))
        return nullptr;
    return clone;
}

std::unique_ptr<Dataset> TRyDbTools::CloneToClientDataSet(Dataset &source,
                                                          bool disableSourceControls)
{
    auto clone = std::make_unique<Dataset>(nullptr, Dataset::Kind::Client);
    if (!CopyDatasetStructure(source, *clone, true))
        return nullptr;
    if (!CopyDatasetRecords(source, *clone, false, disableSourceControls, true))
        return nullptr;
    return clone;
}

void TRyDbTools::SuspendDatasetEvents(Dataset &dataset, TRyDbToolsDatasetEvents &saved)
{
    saved = TRyDbToolsDatasetEvents{
        std::exchange(dataset.BeforeOpen, nullptr),    std::exchange(dataset.AfterOpen, nullptr),
        std::exchange(dataset.BeforeClose, nullptr),   std::exchange(dataset.AfterClose, nullptr),
        std::exchange(dataset.BeforeInsert, nullptr),  std::exchange(dataset.AfterInsert, nullptr),
        std::exchange(dataset.BeforeEdit, nullptr),    std::exchange(dataset.AfterEdit, nullptr),
        std::exchange(dataset.BeforePost, nullptr),    std::exchange(dataset.AfterPost, nullptr),
        std::exchange(dataset.BeforeCancel, nullptr),  std::exchange(dataset.AfterCancel, nullptr),
        std::exchange(dataset.BeforeDelete, nullptr),  std::exchange(dataset.AfterDelete, nullptr),
        std::exchange(dataset.BeforeRefresh, nullptr), std::exchange(dataset.AfterRefresh, nullptr),
        std::exchange(dataset.BeforeScroll, nullptr),  std::exchange(dataset.AfterScroll, nullptr),
    };
}

void TRyDbTools::RestoreDatasetEvents(Dataset &dataset, const TRyDbToolsDatasetEvents &saved)
{
    dataset.BeforeOpen = saved.BeforeOpen;
    dataset.AfterOpen = saved.AfterOpen;
    dataset.BeforeClose = saved.BeforeClose;
    dataset.AfterClose = saved.AfterClose;
    dataset.BeforeInsert = saved.BeforeInsert;
    dataset.AfterInsert = saved.AfterInsert;
    dataset.BeforeEdit = saved.BeforeEdit;
    dataset.AfterEdit = saved.AfterEdit;
    dataset.BeforePost = saved.BeforePost;
    dataset.AfterPost = saved.AfterPost;
    dataset.BeforeCancel = saved.BeforeCancel;
    dataset.AfterCancel = saved.AfterCancel;
    dataset.BeforeDelete = saved.BeforeDelete;
    dataset.AfterDelete = saved.AfterDelete;
    dataset.BeforeRefresh = saved.BeforeRefresh;
    dataset.AfterRefresh = saved.AfterRefresh;
    dataset.BeforeScroll = saved.BeforeScroll;
    dataset.AfterScroll = saved.AfterScroll;
}

} // namespace tarvo::db
