#include "nfe/nfe_source_row.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

namespace tarvo::nfe {

QVariant LinhaNFe::valor(const QString &column) const
{
    const qsizetype c = rows_ ? rows_->columnIndex(column) : -1;
    if (c < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado.").arg(column));
    return valida() ? rows_->rows[row_].value(c) : QVariant();
}

QString LinhaNFe::texto(const QString &column) const
{
    return textoBruto(column).trimmed();
}

QString LinhaNFe::textoBruto(const QString &column) const
{
    const QVariant v = valor(column);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        // Whole numbers stored in floating columns read as "12", not "12.0".
        const double d = v.toDouble();
        if (d == double(qint64(d)))
            return QString::number(qint64(d));
    }
    return v.toString();
}

qint64 LinhaNFe::inteiro(const QString &column) const
{
    const QVariant v = valor(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 i = v.toString().trimmed().toLongLong(&ok);
    return ok ? i : qint64(v.toDouble());
}

double LinhaNFe::numero(const QString &column) const
{
    const QVariant v = valor(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

QDateTime LinhaNFe::dataHora(const QString &column) const
{
    return db::toDateTime(valor(column));
}

} // namespace tarvo::nfe
