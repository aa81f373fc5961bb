#include "purchasing/stock_report_params.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"

#include <QSqlQuery>
#include <QStringList>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

QDate DataParametroRelatorio(const QString &name, const QDate &value)
{
    if (!value.isValid())
        throw Error(u"Data inválida em @%1: \"%2\"."_s.arg(name, value.toString().left(20)));
    return value;
}

int OpcaoParametroRelatorio(const QString &name, int value, int low, int high)
{
    if (value < low || value > high)
        throw Error(u"Valor inválido em @%1: \"%2\"."_s.arg(name).arg(value));
    return value;
}

bool FlagParametroRelatorio(const QString &name, const QString &value)
{
    const QString v = value.trimmed().toUpper();
    if (v != u"S"_s && v != u"N"_s)
        throw Error(u"Valor inválido em @%1: \"%2\"."_s.arg(name, v));
    return v == u"S"_s;
}

QString FiltroListaCodigos(const QString &codigos, const QString &column, QVariantList &params)
{
    const db::ListParameter list = db::parseListParameter(codigos, db::ListKind::Integers);
    if (list.holdsAll())
        return {};
    // An empty list selects nothing, as an empty IN would.
    if (list.isEmpty())
        return u" AND 1 = 0"_s;
    params += list.values;
    return u" AND "_s + column + u" IN "_s + list.sql;
}

QHash<int, SaldoRelatorio> SaldosAteData(db::Database &db, int empresa, int filial,
                                         const QList<int> &produtos, const QDateTime &limite)
{
    constexpr qsizetype kPorComando = 500;
    QHash<int, SaldoRelatorio> out;
    for (qsizetype inicio = 0; inicio < produtos.size(); inicio += kPorComando) {
        const QList<int> lote = produtos.mid(inicio, kPorComando);
        QVariantList params{empresa, filial, limite};
        QStringList marcas;
        for (int p : lote) {
            marcas << u"?"_s;
            params << p;
        }
        QSqlQuery q = db.exec(u"SELECT COD_PROD, SUM(QTD_FISICO), SUM(QTD_FISCAL) FROM "
                              "CE_MOVIMENTO_ESTOQUE WHERE COD_EMP = ? AND COD_FIL = ? AND "
                              "DT_MOVIMENTO < ? AND COD_PROD IN ("_s +
                                  marcas.join(u","_s) + u") GROUP BY COD_PROD"_s,
                              params);
        while (q.next())
            out.insert(q.value(0).toInt(), {q.value(1).toDouble(), q.value(2).toDouble()});
    }
    return out;
}

QString CodigoExibicao(const QVariant &textCode, const QVariant &code)
{
    const QString text = textCode.toString().trimmed();
    return text.isEmpty() ? code.toString() : text;
}

} // namespace tarvo::purchasing
