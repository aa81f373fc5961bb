#include "reports/order_items_read.h"

#include "framework/db/database.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Bound lists of at most this many values: within every engine's limit of parameters.
constexpr qsizetype kPorLeitura = 500;

QString marcas(qsizetype n)
{
    QString s = u"("_s;
    for (qsizetype i = 0; i < n; ++i)
        s += i == 0 ? u"?"_s : u",?"_s;
    return s + u")"_s;
}

} // namespace

ItensLidos LeItensDosPedidos(db::Database &db, int empresa, const QList<int> &pedidos,
                             bool comCancelados)
{
    ItensLidos lidos;
    const QString codigo = db.dialect().integerCode(u"COD_PROD"_s);
    for (qsizetype ini = 0; ini < pedidos.size(); ini += kPorLeitura) {
        const QList<int> parte = pedidos.mid(ini, kPorLeitura);
        QString sql = u"SELECT COD_PED, ITEM, COD_PROD, "_s + codigo +
                      u", QTD, FATOR_QTD, VR_UNIT, VR_TOTAL, VR_CUSTO FROM PV_PED_ITEM WHERE COD_EMP = ?"
                      " AND COD_PED IN "_s +
                      marcas(parte.size());
        if (!comCancelados)
            sql += u" AND COALESCE(CANCELADO, 'N') <> 'S'"_s;
        QVariantList values{empresa};
        for (int p : parte)
            values << p;
        QSqlQuery q = db.exec(sql, values);
        while (q.next())
            lidos.itens.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                                   q.value(3), q.value(4), q.value(5), q.value(6),
                                   q.value(7).toDouble(), q.value(8).toDouble()});
    }
    std::sort(lidos.itens.begin(), lidos.itens.end(), [](const ItemLido &a, const ItemLido &b) {
        return std::pair(a.pedido, a.item) < std::pair(b.pedido, b.item);
    });
    QSet<int> vistos;
    QList<int> codigos;
    for (const ItemLido &i : lidos.itens)
        if (!i.codigo.isNull() && !vistos.contains(i.codigo.toInt())) {
            vistos.insert(i.codigo.toInt());
            codigos << i.codigo.toInt();
        }
    for (qsizetype ini = 0; ini < codigos.size(); ini += kPorLeitura) {
        const QList<int> parte = codigos.mid(ini, kPorLeitura);
        QVariantList values{empresa};
        for (int c : parte)
            values << c;
        QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, PESO_LIQ, PESO_BRUTO, FABRICANTE,"
                              " CLASSE, UNID, FN_CODIGO_PRODUTO(COD_EMP, COD_PROD), COD_FORN FROM CE_PRODUTOS"
                              " WHERE COD_EMP = ? AND COD_PROD IN "_s +
                                  marcas(parte.size()),
                              values);
        while (q.next())
            lidos.produtos.insert(q.value(0).toInt(),
                                  {q.value(1).toString(), q.value(2).toDouble(),
                                   q.value(3).toDouble(), q.value(4).toInt(), q.value(5).toInt(),
                                   q.value(6).toString(), q.value(7).toString(),
                                   q.value(8).toInt()});
    }
    return lidos;
}

} // namespace tarvo::reports
