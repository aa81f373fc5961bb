#include "taxbooks/efd_routine_support.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"

#include <QSet>

#include <algorithm>

namespace tarvo::taxbooks {

namespace {

QDate leData(const QVariant &value, const char *nome)
{
    QDate data = value.typeId() == QMetaType::QString
                     ? QDate::fromString(value.toString().left(10), Qt::ISODate)
                     : db::toDate(value);
    if (!data.isValid())
        throw Error(QStringLiteral("Data inválida no parâmetro @%1.").arg(QLatin1String(nome)));
    return data;
}

} // namespace

QString PeriodoRotinaEFD::condicao(const QString &prefixo, const QString &colunaData) const
{
    return QStringLiteral("%1COD_EMP = ? AND %1COD_DIV IN %2 AND %3 >= ? AND %3 < ?")
        .arg(prefixo, filiais.sql, colunaData);
}

QVariantList PeriodoRotinaEFD::valores() const
{
    QVariantList v{empresa};
    v += filiais.values;
    v << inicio << fim.addDays(1);
    return v;
}

PeriodoRotinaEFD lePeriodoRotina(int PCOD_EMP, const QString &PCOD_DIV, const QDate &PDT_INI,
                                 const QDate &PDT_FIM)
{
    PeriodoRotinaEFD p;
    p.empresa = PCOD_EMP;
    p.filiais = db::parseListParameter(PCOD_DIV, db::ListKind::Integers);
    if (p.filiais.isEmpty())
        throw Error(QStringLiteral("Filial não selecionada!"));
    p.inicio = leData(PDT_INI, "PDT_INI");
    p.fim = leData(PDT_FIM, "PDT_FIM");
    return p;
}

QVariantList faixaDasChaves(const QList<qint64> &chaves)
{
    if (chaves.isEmpty())
        return {};
    const auto [menor, maior] = std::minmax_element(chaves.begin(), chaves.end());
    return {*menor, *maior};
}

void somenteDasChaves(db::RowSet &linhas, const QString &coluna, const QList<qint64> &chaves)
{
    const QSet<qint64> pagina(chaves.begin(), chaves.end());
    const qsizetype c = linhas.requireColumn(coluna);
    linhas.rows.removeIf(
        [&](const QVariantList &linha) { return !pagina.contains(linha.value(c).toLongLong()); });
}

} // namespace tarvo::taxbooks
