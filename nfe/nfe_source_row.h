#pragma once

// The current row of an NF-e source result (one invoice item with its invoice's columns),
// read the way the document writers need it: texts trimmed, numbers as doubles, dates as
// date-times on both engines. A column the result does not have throws, naming it, so that a
// renamed column never writes an empty or zero value; a null one reads as empty or 0.

#include "framework/db/row_set.h"

#include <QDateTime>
#include <QString>

namespace tarvo::nfe {

// A column name given as a string literal, converted once per thread and then shared: the
// writers ask for some two hundred names for every item. `literal` must be a literal (it is
// remembered by its address).
QString NomeColunaNFe(const char *literal);

class LinhaNFe {
public:
    LinhaNFe() = default;
    LinhaNFe(const db::RowSet &rows, qsizetype row) : rows_(&rows), row_(row) {}

    const db::RowSet *rows() const { return rows_; }
    qsizetype row() const { return row_; }
    void setRow(qsizetype row) { row_ = row; }
    bool valida() const { return rows_ && row_ >= 0 && row_ < rows_->size(); }

    // Throws Error when the result has no such column (or there is no result at all).
    QVariant valor(const QString &column) const;
    bool nulo(const QString &column) const { return valor(column).isNull(); }
    // Trimmed text.
    QString texto(const QString &column) const;
    // As stored.
    QString textoBruto(const QString &column) const;
    qint64 inteiro(const QString &column) const;
    double numero(const QString &column) const;
    QDateTime dataHora(const QString &column) const;

private:
    const db::RowSet *rows_ = nullptr;
    qsizetype row_ = -1;
};

} // namespace tarvo::nfe
