/*
 * Checks a table of fields once, at construction, and turns it into a gapless list in record
 * order, a name index and a ready blank record. The constructor sorts the fields, walks them with
 * the next free position, adds fillers where gaps are allowed, and then builds the blank record
 * through fitToField(). Afterwards the layout offers only const access, so builders can share it.
 */
#include "framework/records/record_layout.h"

#include "framework/core/errors.h"

#include <algorithm>

namespace tarvo::records {

namespace {

QString fieldLabel(const FieldSpec &f)
{
    const QString name = f.name.empty() ? QStringLiteral("(fixo)")
                                        : QString::fromLatin1(f.name.data(), qsizetype(f.name.size()));
    return QStringLiteral("%1 (posições %2–%3)").arg(name).arg(f.start).arg(f.end());
}

} // namespace

QByteArray fitToField(const FieldSpec &field, QByteArray bytes)
{
    const qsizetype width = field.length;
    // A longer value keeps its first bytes, even in a right-aligned field.
    if (bytes.size() >= width) {
        bytes.truncate(width);
        return bytes;
    }
    const QByteArray pad(width - bytes.size(), field.fill);
    return field.rightAligned ? pad + bytes : bytes + pad;
}

RecordLayout::RecordLayout(QString name, int length, std::vector<FieldSpec> fields,
                           Coverage coverage, bool upperCase)
    : name_(std::move(name)), length_(length), upperCase_(upperCase)
{
    // Sorting lets one pass find both overlaps and gaps, and the caller may list the fields in any
    // order.
    std::stable_sort(fields.begin(), fields.end(),
                     [](const FieldSpec &a, const FieldSpec &b) { return a.start < b.start; });
    // The first position not yet covered: after a field at 1 with length 2 it is 3, so a field at
    // 5 leaves the gap 3–4.
    int next = 1;
    for (const FieldSpec &f : fields) {
        if (f.length <= 0 || f.start < 1)
            throw Error(QStringLiteral("Layout %1: o campo %2 tem tamanho ou posição inválida.")
                            .arg(name_, fieldLabel(f)));
        // Overlaps are refused under either coverage.
        if (f.start < next)
            throw Error(QStringLiteral("Layout %1: o campo %2 sobrepõe o campo anterior.")
                            .arg(name_, fieldLabel(f)));
        if (f.start > next && coverage == Coverage::Exact)
            throw Error(QStringLiteral("Layout %1: as posições %2–%3 não têm campo.")
                            .arg(name_).arg(next).arg(f.start - 1));
        if (f.end() > length_)
            throw Error(QStringLiteral("Layout %1: o campo %2 passa do tamanho do registro (%3).")
                            .arg(name_, fieldLabel(f)).arg(length_));
        if (f.start > next)
            fields_.push_back(blanks(next, f.start - next));
        // The index is taken before the push, so it is the slot the field is about to fill, with
        // fillers counted. Unnamed fields stay out and may repeat.
        if (!f.name.empty() && !index_.emplace(f.name, int(fields_.size())).second)
            throw Error(QStringLiteral("Layout %1: o campo %2 aparece duas vezes.")
                            .arg(name_, fieldLabel(f)));
        fields_.push_back(f);
        next = f.end() + 1;
    }
    if (next <= length_) {
        if (coverage == Coverage::Exact)
            throw Error(QStringLiteral("Layout %1: as posições %2–%3 não têm campo.")
                            .arg(name_).arg(next).arg(length_));
        fields_.push_back(blanks(next, length_ - next + 1));
    }
    // index_ was filled while fields_ grew: the views point at the callers' literals, not at
    // the vector, so they stay valid.
    blank_.reserve(length_);
    // The fields now cover the record without gaps, so the joined pieces are exactly length_
    // bytes. A field without a constant contributes only its fill, and constants are not
    // upper-cased.
    for (const FieldSpec &f : fields_)
        blank_ += fitToField(f, QByteArray(f.constant.data(), qsizetype(f.constant.size())));
}

int RecordLayout::indexOf(std::string_view field) const
{
    const auto it = index_.find(field);
    if (it == index_.end())
        throw Error(QStringLiteral("Layout %1: não há o campo %2.")
                        .arg(name_, QString::fromLatin1(field.data(), qsizetype(field.size()))));
    return it->second;
}

} // namespace tarvo::records
