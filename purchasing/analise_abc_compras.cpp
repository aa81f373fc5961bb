#include "purchasing/analise_abc_compras.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "purchasing/stock_report_params.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace tarvo::purchasing {

using namespace Qt::StringLiterals;

namespace {

using T = QMetaType::Type;

struct Produto {
    int codigo = 0;
    double media = 0;
};

// Sales value of the period by product (the order items keep the product as text).
QHash<int, double> vendasDoPeriodo(db::Database &db, int empresa, int filial, const QDate &inicio,
                                   const QDate &fim)
{
    QSqlQuery q = db.exec(
        u"SELECT I.COD_PROD, SUM(COALESCE(I.VR_TOTAL, 0)) FROM PV_PEDIDO PED "
        "CROSS JOIN PV_PED_ITEM I WHERE I.COD_EMP = PED.COD_EMP AND "
        "I.COD_PED = PED.COD_PED AND PED.COD_EMP = ? AND PED.COD_DIV = ? AND "
        "PED.SITUACAO = 'F' AND PED.DATA >= ? AND PED.DATA < ? AND "
        "COALESCE(I.CANCELADO, 'N') <> 'S' GROUP BY I.COD_PROD"_s,
        {empresa, filial, QDateTime(inicio, QTime(0, 0)), QDateTime(fim.addDays(1), QTime(0, 0))});
    QHash<int, double> out;
    while (q.next()) {
        bool ok = false;
        const int prod = q.value(0).toString().trimmed().toInt(&ok);
        if (ok)
            out[prod] += q.value(1).toDouble();
    }
    return out;
}

} // namespace

void PRC_ERP_PROCESSA_GRUPO_ABC(db::Database &db, int PCOD_EMP, int PCOD_DIV, const QDate &PDT_INI,
                                const QDate &PDT_FIM)
{
    const int empresa = PCOD_EMP;
    const int filial = PCOD_DIV;
    const QDate inicio = DataParametroRelatorio(u"PDT_INI"_s, PDT_INI);
    const QDate fim = DataParametroRelatorio(u"PDT_FIM"_s, PDT_FIM);
    if (!inicio.isValid() || !fim.isValid() || fim < inicio)
        throw Error(u"A data inicial é maior que a data final!"_s);
    const double dias = double(inicio.daysTo(fim) + 1);
    db::Transaction tx(db);
    const QHash<int, double> vendas = vendasDoPeriodo(db, empresa, filial, inicio, fim);
    std::vector<Produto> produtos;
    QSqlQuery q = db.exec(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ?"_s, {empresa});
    while (q.next()) {
        const int codigo = q.value(0).toInt();
        produtos.push_back({codigo, ArredondaValor(vendas.value(codigo) / dias, 2)});
    }
    QSet<int> comLinhaFilial;
    QSqlQuery f = db.exec(u"SELECT COD_PROD FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND "
                          "COD_FIL = ?"_s,
                          {empresa, filial});
    while (f.next())
        comLinhaFilial.insert(f.value(0).toInt());

    std::sort(produtos.begin(), produtos.end(), [](const Produto &a, const Produto &b) {
        return a.media != b.media ? a.media > b.media : a.codigo < b.codigo;
    });
    double total = 0;
    for (const Produto &p : produtos)
        total += p.media;
    double antes = 0;
    for (const Produto &p : produtos) {
        QString grupo = u"C"_s;
        if (p.media > 0 && total > 0) {
            const double parte = antes / total;
            grupo = parte < 0.80 ? u"A"_s : parte < 0.95 ? u"B"_s : u"C"_s;
        }
        antes += p.media;
        if (comLinhaFilial.contains(p.codigo))
            db.exec(u"UPDATE CE_PRODUTOS_FILIAL SET GRUPO_ABC = ?, FATURAMENTO_MEDIO = ? "
                    "WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"_s,
                    {grupo, p.media, empresa, filial, p.codigo});
        else
            db.exec(u"UPDATE CE_PRODUTOS SET GRUPO_ABC = ?, FATURAMENTO_MEDIO = ? "
                    "WHERE COD_EMP = ? AND COD_PROD = ?"_s,
                    {grupo, p.media, empresa, p.codigo});
    }
    tx.commit();
}

db::RowSet ProdutosGrupoABC(db::Database &db, int empresa, int filial, const QString &letra)
{
    const QString codigo =
        u"COALESCE(NULLIF(TRIM(P.COD_PROD_STRING), ''), CAST(P.COD_PROD AS VARCHAR(30)))"_s;
    QSqlQuery q = db.exec(
        u"SELECT * FROM (SELECT "_s + codigo +
            u" AS COD_PROD, P.DESCRICAO, P.FATURAMENTO_MEDIO, P.GRUPO_ABC "
            "FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND P.GRUPO_ABC = ? AND NOT EXISTS ("
            "SELECT 1 FROM CE_PRODUTOS_FILIAL X WHERE X.COD_EMP = P.COD_EMP AND X.COD_FIL = ? "
            "AND X.COD_PROD = P.COD_PROD) "
            "UNION ALL SELECT "_s +
            codigo +
            u" AS COD_PROD, P.DESCRICAO, PF.FATURAMENTO_MEDIO, PF.GRUPO_ABC "
            "FROM CE_PRODUTOS_FILIAL PF JOIN CE_PRODUTOS P ON P.COD_EMP = PF.COD_EMP AND "
            "P.COD_PROD = PF.COD_PROD WHERE PF.COD_EMP = ? AND PF.COD_FIL = ? AND "
            "PF.GRUPO_ABC = ?) U ORDER BY U.FATURAMENTO_MEDIO DESC, U.COD_PROD"_s,
        {empresa, letra, filial, empresa, filial, letra});
    db::RowSet rows = db::RowSet::fromQuery(q);
    return rows;
}

} // namespace tarvo::purchasing
