// Dataset: the records shown (order, filter), searches among them and their calculated fields
// (the rest is in dataset.cpp and dataset_editing.cpp).

#include "framework/db/dataset.h"

#include "framework/core/errors.h"

#include <QRegularExpression>

#include <algorithm>

namespace tarvo::db {

namespace {

// Restores the reading target and state after calculating or filtering one record.
class TargetScope {
public:
    using Ref = Dataset::RecordRef;
    // Both old values are copied in the initializer list, before the body overwrites them. Scopes
    // can therefore nest, and the destructor puts back what this one found even when an event
    // handler throws.
    TargetScope(Ref &target, DatasetState &state, Ref record, DatasetState during)
        : target_(target), state_(state), savedTarget_(target), savedState_(state)
    {
        target_ = record;
        state_ = during;
    }
    ~TargetScope()
    {
        target_ = savedTarget_;
        state_ = savedState_;
    }
    TargetScope(const TargetScope &) = delete;
    TargetScope &operator=(const TargetScope &) = delete;

private:
    Ref &target_;
    DatasetState &state_;
    Ref savedTarget_;
    DatasetState savedState_;
};

// Joins key values into one hash key. Each value is closed by 0x1e, so ("a", "bc") and ("ab", "c")
// give different texts, and a null is written as 0x01 to keep it apart from an empty string. The
// text is case-sensitive.
QString lookupKeyText(const QVariantList &values)
{
    QString key;
    for (const QVariant &v : values) {
        key += v.isNull() ? QStringLiteral("\x01") : v.toString();
        key += QChar(0x1e);
    }
    return key;
}

} // namespace

// Fills order_ with the row numbers to show, in storage order and then sorted. It leaves current_
// alone: that is a position in order_, so the caller has to place it again afterwards.
void Dataset::rebuildOrder()
{
    order_.clear();
    const qint64 rows = qint64(rowState_.size());
    order_.reserve(size_t(rows));
    const bool linked = master_ && link_ && !fromSql_;
    // With filtered_ set but neither a handler nor a condition, every row would pass, so the
    // per-row work is skipped.
    const bool filtering = filtered_ && (bool(OnFilterRecord) || !filterConditions_.isEmpty());
    for (qint64 row = 0; row < rows; ++row) {
        const RowState s = rowState_[size_t(row)];
        if (s == RowState::Deleted || s == RowState::Discarded)
            continue;
        if (linked && !passesMasterLink(row))
            continue;
        // Last of the tests because it is the dearest: it may calculate the row and call a
        // handler.
        if (filtering && !passesFilter(row))
            continue;
        order_.push_back(row);
    }
    if (!sortKeys_.empty())
        sortOrder();
    // Makes the calcStamp_ entries and the lookup cache stale. Coming last, it also outdates the
    // rows calculated while filtering and sorting above.
    ++dataGeneration_;
}

// All conditions must hold, and only then is OnFilterRecord asked. The row is calculated before
// the scope opens, so conditions and handler can use calculated fields, and the scope makes field
// reads go to this row instead of the current one.
bool Dataset::passesFilter(qint64 row)
{
    calculateRow(row);
    TargetScope scope(calcTarget_, state_, {nullptr, row}, DatasetState::FilterRecord);
    for (const auto &[name, expected] : std::as_const(filterConditions_)) {
        const Field &f = FieldByName(name);
        // A null field fails its condition, even one with an empty value such as NAME=.
        if (f.IsNull())
            return false;
        // Numbers are compared as numbers, so 7.0 or 007 matches a stored 7; a value that is no
        // number matches nothing.
        if (f.IsNumeric()) {
            bool ok = false;
            const double wanted = expected.toDouble(&ok);
            if (!ok || f.AsFloat() != wanted)
                return false;
        } else if (f.DataType() == FieldType::String ? f.Value().toString() != expected
                                                     : f.AsString() != expected) {
            return false;
        }
    }
    return !OnFilterRecord || OnFilterRecord(*this);
}

// Parses "code = 5 AND name='it''s'" into (CODE, 5) and (NAME, it's). The list is built aside, so
// an invalid part throws with the previous filter still in place. An empty text gives no
// conditions.
void Dataset::SetFilter(const QString &filter)
{
    QList<QPair<QString, QString>> conditions;
    static const QRegularExpression andSplit(QStringLiteral("\\s+AND\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (const QString &part : filter.split(andSplit, Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Refuses a part with no equals sign (-1) and one with no name before it (0).
        if (eq <= 0)
            throw Error(described(QStringLiteral("Filtro inválido: %1").arg(filter)));
        QString value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) &&
            value.endsWith(QLatin1Char('\'')))
            value =
                value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        conditions.append({part.left(eq).trimmed().toUpper(), value});
    }
    filterText_ = filter;
    filterConditions_ = conditions;
    if (Active() && filtered_)
        Refilter();
}

void Dataset::SetFiltered(bool filtered)
{
    if (filtered_ == filtered)
        return;
    filtered_ = filtered;
    if (Active())
        Refilter();
}

// Shows the records again under the current filter and goes to the first one. BeforeScroll fires
// while the old order still stands, and setCurrent has to follow rebuildOrder because its position
// refers to the new order_.
void Dataset::Refilter()
{
    requireActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    rebuildOrder();
    setCurrent(order_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = order_.empty();
    notify(DatasetNotice::Reset);
    fire(AfterScroll);
}

// Sorts again while staying on the same record. The row number is kept because positions change:
// row 7 may go from position 0 to 3. If the row is no longer shown, the first one becomes current,
// or -1 when there is none.
void Dataset::SetIndexFieldNames(const QString &names)
{
    indexFieldNames_ = names;
    if (!Active()) {
        sortKeys_.clear();
        return;
    }
    CheckBrowseMode();
    const qint64 row = currentRow();
    resolveSortKeys();
    rebuildOrder();
    const auto it = std::find(order_.begin(), order_.end(), row);
    setCurrent(it == order_.end() ? (order_.empty() ? -1 : 0) : int(it - order_.begin()));
    notify(DatasetNotice::Reset);
}

// Turns "CODE DESC" into the index of CODE, descending; a bare "CODE" ascends. The direction needs
// a space before it, so a name like X_DESC stays whole.
void Dataset::resolveSortKeys()
{
    std::vector<SortKey> keys;
    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString &part : splitFieldNames(indexFieldNames_)) {
        const auto m = direction.match(part);
        const QString name = m.hasMatch() ? part.left(m.capturedStart()).trimmed() : part;
        const bool descending =
            m.hasMatch() && m.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        keys.push_back({FieldByName(name).index_, descending});
    }
    sortKeys_ = keys;
}

int Dataset::compareRows(qint64 a, qint64 b) const
{
    for (const SortKey &k : sortKeys_) {
        const int c = store_.compare(a, b, k.field);
        if (c != 0)
            return k.descending ? -c : c;
    }
    return 0;
}

void Dataset::sortOrder()
{
    const bool calculatedKey =
        std::any_of(sortKeys_.begin(), sortKeys_.end(),
                    [&](const SortKey &k) { return fields_[size_t(k.field)]->Calculated(); });
    // compareRows reads the store directly and calculates nothing, so calculated keys must be
    // filled in before the sort starts.
    if (calculatedKey) {
        for (qint64 row : order_)
            calculateRow(row);
    }
    // Stable, so rows with equal keys keep their storage order.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](qint64 a, qint64 b) { return compareRows(a, b) < 0; });
}

// Fills the calculated and lookup fields of one record. All are cleared first, so that a value the
// handler doesn't set this time is null and not left from before. Lookups come before
// OnCalcFields, which can then use their results.
void Dataset::calculate(RecordRef record)
{
    if (!hasCalcFields())
        return;
    TargetScope scope(calcTarget_, state_, record, DatasetState::CalcFields);
    for (const auto &f : fields_) {
        if (f->Kind() == FieldKind::Calculated || f->Kind() == FieldKind::Lookup)
            putValue(record, f->index_, QVariant());
    }
    for (const auto &f : fields_) {
        // A lookup without an open source stays null from the clearing above.
        if (f->Kind() != FieldKind::Lookup || !f->lookupDataSet_ || !f->lookupDataSet_->Active())
            continue;
        QVariantList keys;
        for (const QString &k : splitFieldNames(f->keyFields_))
            keys << readValue(FieldByName(k).index_);
        putValue(
            record, f->index_,
            f->coerce(f->lookupDataSet_->Lookup(f->lookupKeyFields_, keys, f->lookupResultField_)));
    }
    fire(OnCalcFields);
}

// Calculates a row at most once per dataGeneration_. The stamp is written after the calculation,
// so a handler that throws leaves the row due again.
void Dataset::calculateRow(qint64 row)
{
    if (!hasCalcFields() || calcStamp_[size_t(row)] == dataGeneration_)
        return;
    calculate({nullptr, row});
    calcStamp_[size_t(row)] = dataGeneration_;
}

// Takes a position in order_, or -1 for no record, and recalculates the row even if its stamp is
// fresh. Notices and scroll events are left to the callers.
void Dataset::setCurrent(int position)
{
    current_ = position;
    if (position >= 0 && hasCalcFields()) {
        const qint64 row = order_[size_t(position)];
        calculate({nullptr, row});
        calcStamp_[size_t(row)] = dataGeneration_;
    }
}

QList<int> Dataset::fieldIndexes(const QString &names) const
{
    QList<int> indexes;
    for (const QString &n : splitFieldNames(names))
        indexes << FieldByName(n).index_;
    return indexes;
}

// Scans the shown records in order and sets found to a position in order_, not a row number; found
// is untouched when nothing matches.
bool Dataset::findRow(const QList<int> &fields, const QVariantList &values, LocateOptions options,
                      qint64 &found)
{
    if (fields.size() != values.size())
        throw Error(described(QStringLiteral("Número de valores diferente do número de campos.")));
    QVariantList wanted;
    bool calculated = false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const Field &f = *fields_[size_t(fields[i])];
        // Converted once to the field's type, so that the comparison below is between like values.
        wanted << f.coerce(values[i]);
        calculated = calculated || f.Calculated();
    }
    const Qt::CaseSensitivity cs =
        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t pos = 0; pos < order_.size(); ++pos) {
        const qint64 row = order_[pos];
        if (calculated)
            calculateRow(row);
        bool match = true;
        for (qsizetype i = 0; i < fields.size() && match; ++i) {
            const QVariant have = store_.value(row, fields[i]);
            const QVariant &want = wanted[i];
            // Null matches only null. partialKey affects String fields alone: "AB" then finds
            // "ABC".
            if (want.isNull() || have.isNull()) {
                match = want.isNull() && have.isNull();
            } else if (fields_[size_t(fields[i])]->DataType() == FieldType::String) {
                const QString h = have.toString();
                const QString w = want.toString();
                match = options.partialKey ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                match = have == want;
            }
        }
        if (match) {
            found = qint64(pos);
            return true;
        }
    }
    return false;
}

// The search comes before any event, so a failed one leaves the current record as it was.
bool Dataset::Locate(const QString &keyFields, const QVariantList &values, LocateOptions options)
{
    requireActive();
    CheckBrowseMode();
    qint64 found = -1;
    if (!findRow(fieldIndexes(keyFields), values, options, found))
        return false;
    checkDetailsCanFollow();
    fire(BeforeScroll);
    setCurrent(int(found));
    bof_ = eof_ = false;
    notify(DatasetNotice::CurrentChanged);
    fire(AfterScroll);
    return true;
}

// Reads a field of the first shown record with these keys, without moving the current record. Null
// means a closed dataset, no match or a null result.
QVariant Dataset::Lookup(const QString &keyFields, const QVariantList &values,
                         const QString &resultField)
{
    if (!Active())
        return QVariant();
    const QList<int> keys = fieldIndexes(keyFields);
    const Field &result = FieldByName(resultField);
    if (keys.size() != values.size())
        throw Error(described(QStringLiteral("Número de valores diferente do número de campos.")));
    // A lookup source is read once per change into a hash of its keys, so that a lookup
    // field costs one hash probe per row shown.
    if (lookupCacheKeys_ != keyFields || lookupCacheGeneration_ != dataGeneration_) {
        lookupCache_.clear();
        // Calculating only when a calculated field takes part keeps a dataset that looks up
        // in itself (a code's parent code) from recursing.
        bool calculated = result.Calculated();
        for (int i : keys)
            calculated = calculated || fields_[size_t(i)]->Calculated();
        for (qint64 row : order_) {
            if (calculated)
                calculateRow(row);
            QVariantList k;
            for (int i : keys)
                k << store_.value(row, i);
            const QString text = lookupKeyText(k);
            // With duplicate keys the first row in the shown order wins.
            if (!lookupCache_.contains(text))
                lookupCache_.insert(text, row);
        }
        lookupCacheKeys_ = keyFields;
        lookupCacheGeneration_ = dataGeneration_;
    }
    // Coerced so that the text "7" gives the same key text as a stored integer 7.
    QVariantList wanted;
    for (qsizetype i = 0; i < keys.size(); ++i)
        wanted << fields_[size_t(keys[i])]->coerce(values[i]);
    const auto it = lookupCache_.constFind(lookupKeyText(wanted));
    return it == lookupCache_.constEnd() ? QVariant() : store_.value(*it, result.index_);
}

// Holds a row number, so it outlasts a new sort or filter, which change only dataGeneration_. A
// record being inserted gets -1, which BookmarkValid refuses.
Bookmark Dataset::GetBookmark() const
{
    return Bookmark{state_ == DatasetState::Insert ? -1 : currentRow(), generation_};
}

bool Dataset::BookmarkValid(const Bookmark &bookmark) const
{
    return Active() && bookmark.generation == generation_ && bookmark.row >= 0 &&
           std::find(order_.begin(), order_.end(), bookmark.row) != order_.end();
}

// A bookmark of another generation_ counts as not found, since its row number may now mean another
// record. A hidden row is refused too, before any event fires.
void Dataset::GotoBookmark(const Bookmark &bookmark)
{
    requireActive();
    CheckBrowseMode();
    const auto it = bookmark.generation == generation_
                        ? std::find(order_.begin(), order_.end(), bookmark.row)
                        : order_.end();
    if (it == order_.end())
        throw Error(described(QStringLiteral("Registro não encontrado.")));
    checkDetailsCanFollow();
    fire(BeforeScroll);
    setCurrent(int(it - order_.begin()));
    bof_ = eof_ = false;
    notify(DatasetNotice::CurrentChanged);
    fire(AfterScroll);
}

} // namespace tarvo::db
