#pragma once

// A field of a Dataset: one column of its records with the properties the windows and rules
// use (label, visibility, width, display format, required, read-only) and typed access to the
// value of the dataset's active record.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {

class Dataset;

enum class FieldType { String, Integer, LargeInt, Float, Numeric, Date, DateTime, Boolean, Blob };

// Data: a column of the records. Calculated and Lookup: recomputed whenever a record is read.
// InternalCalc: set by OnCalcFields (or while editing) and kept with the record.
enum class FieldKind { Data, Calculated, InternalCalc, Lookup };

// A column of a dataset's structure (FieldDefs).
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;   // characters of a String
    int scale = -1; // decimals of a Numeric (-1: not rounded)
    bool required = false;
    FieldKind kind = FieldKind::Data;
};

class Field {
public:
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Dataset &DataSet() const { return *dataset_; }
    const QString &FieldName() const { return def_.name; }
    FieldType DataType() const { return def_.type; }
    FieldKind Kind() const { return def_.kind; }
    bool Calculated() const { return def_.kind != FieldKind::Data; }
    int Size() const { return def_.size; }
    int Scale() const { return def_.scale; }
    bool IsNumeric() const;
    // Position among the dataset's fields.
    int Index() const { return index_; }

    // Value of the active record (a null QVariant for SQL NULL).
    QVariant Value() const;
    void SetValue(const QVariant &value);
    QVariant OldValue() const;
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    // Texts as the program shows them: "12,5", "31/12/2024".
    QString AsString() const;
    void SetAsString(const QString &text);
    int AsInteger() const;
    void SetAsInteger(int value) { SetValue(value); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value) { SetValue(value); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(value); }
    QDate AsDate() const;
    void SetAsDate(const QDate &value) { SetValue(value); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value) { SetValue(value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(value); }

    // The value formatted for a grid: DisplayFormat for numbers (formatFloat masks) and dates.
    QString DisplayText() const;
    QString DisplayTextOf(const QVariant &value) const;
    // The value as a grid shows it: DisplayFormat when set; otherwise decimals at the
    // column's declared scale with thousands grouped ("2.700,00"), so a column reads alike
    // from row to row; a boolean as "Sim" or "Não".
    QString GridTextOf(const QVariant &value) const;

    const QString &DisplayLabel() const { return displayLabel_; }
    void SetDisplayLabel(const QString &label);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int width);
    const QString &DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString &format);
    const QString &EditMask() const { return editMask_; }
    void SetEditMask(const QString &mask) { editMask_ = mask; }
    bool Required() const { return def_.required; }
    void SetRequired(bool required) { def_.required = required; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // Whether Post writes this field to the update table (when the table has the column).
    bool InUpdate() const { return inUpdate_; }
    void SetInUpdate(bool inUpdate) { inUpdate_ = inUpdate; }

    // Lookup: KeyFields of this dataset matched with LookupKeyFields of LookupDataSet give
    // LookupResultField.
    Dataset *LookupDataSet() const { return lookupDataSet_; }
    const QString &KeyFields() const { return keyFields_; }
    const QString &LookupKeyFields() const { return lookupKeyFields_; }
    const QString &LookupResultField() const { return lookupResultField_; }

    // The value converted to this field's type (what SetValue stores); throws ConversionError.
    QVariant coerce(const QVariant &value) const;

private:
    friend class Dataset;
    Field(Dataset &dataset, FieldDef def, bool persistent);
    // True when the value is read straight from the stored row, typed (its value is not null,
    // or there is no record: row -1); false for the record being edited or a null value.
    bool storedValue(qint64 &row) const;

    Dataset *dataset_;
    FieldDef def_;
    bool persistent_;
    bool trimmed_ = false; // CHAR(n) column: trailing blanks dropped when read
    int index_ = -1;
    QString displayLabel_;
    QString displayFormat_;
    QString editMask_;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    bool inUpdate_ = true;
    Dataset *lookupDataSet_ = nullptr;
    QString keyFields_;
    QString lookupKeyFields_;
    QString lookupResultField_;
};

// The formatFloat mask of a grid's number column of `scale` decimals: "#,##0.00" for 2,
// "#,##0" for 0. A negative scale (not declared) keeps two to four decimals.
QString gridNumberMask(int scale);

// Splits "COD_EMP;COD_PED" into names (blanks trimmed, empty parts dropped).
QStringList splitFieldNames(const QString &names);

// A NUMERIC value rounded half away from zero to `scale` decimals, as ArredondaValor does
// (values already at that scale, the common case, take a short path).
double roundToScale(double value, int scale);

// Date texts read back from SQLite ("2024-02-29", "2024-02-29 13:45:00.000"); invalid when the
// text is not one.
QDate parseIsoDate(const QString &text);
QDateTime parseIsoDateTime(const QString &text);

} // namespace tarvo::db
