#include "nfe/nfe_source_row.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QHash>

#include <array>

namespace tarvo::nfe {

namespace {

// Column positions of the last sets read, by the names the writers ask for: a source row has
// some two hundred columns and the writers read most of them for every item, so a search of the
// names each time costs more than the document. An entry holds a shared copy of its set's
// names: while it does, any change to the set's names detaches them, so the same data means the
// same names.
struct PosicoesColunas {
    QStringList colunas;
    QHash<QString, qsizetype> posicoes;
};

qsizetype posicaoColuna(const db::RowSet &rows, const QString &column)
{
    thread_local std::array<PosicoesColunas, 4> recentes;
    thread_local std::size_t proxima = 0;
    PosicoesColunas *p = nullptr;
    for (PosicoesColunas &r : recentes)
        if (r.colunas.constData() == rows.columns.constData() &&
            r.colunas.size() == rows.columns.size() && !r.colunas.isEmpty()) {
            p = &r;
            break;
        }
    if (!p) {
        p = &recentes[proxima];
        proxima = (proxima + 1) % recentes.size();
        p->colunas = rows.columns;
        p->posicoes.clear();
    }
    if (const auto it = p->posicoes.constFind(column); it != p->posicoes.constEnd())
        return *it;
    const qsizetype c = rows.columnIndex(column);
    if (c >= 0)
        p->posicoes.insert(column, c);
    return c;
}

} // namespace

QString NomeColunaNFe(const char *literal)
{
    thread_local QHash<const char *, QString> nomes;
    auto it = nomes.constFind(literal);
    if (it == nomes.constEnd())
        it = nomes.insert(literal, QString::fromLatin1(literal));
    return *it;
}

QVariant LinhaNFe::valor(const QString &column) const
{
    const qsizetype c = rows_ ? posicaoColuna(*rows_, column) : -1;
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
    // Whole numbers as the source gives them, without a text of their own.
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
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
