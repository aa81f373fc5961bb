#include "retail/consulta_produtos_pdv.h"

#include "framework/db/database.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

CriterioProdutosPdv CriterioProdutosPdvDoCaixa(db::Database &db, int empresa, int caixa)
{
    CriterioProdutosPdv c;
    c.empresa = empresa;
    QSqlQuery q = db.exec(u"SELECT COD_DIV, COD_LSTPRC, PROD_LST_PRC FROM PV_CAIXAS WHERE "
                          "COD_EMP = ? AND COD_CAIXA = ?"_s,
                          {empresa, caixa});
    if (q.next()) {
        c.filial = q.value(0).toInt();
        c.listaPreco = q.value(1).toString().trimmed();
        c.somenteDaLista = q.value(2).toString().trimmed() != u"N"_s;
    }
    c.precoPorFilial =
        db.scalar(u"SELECT HAB_CUSTOPORFILIAL FROM CE_PARAMETRO"_s).toString().trimmed() ==
        u"S"_s;
    return c;
}

ConsultaPdv MontaConsultaProdutosPdv(const CriterioProdutosPdv &c)
{
    // The product's own columns; the list, branch and stock values are read apart, each once
    // by its key range, and put in by product code: a join to them leaves the plan of a fresh
    // database free to read them again for each product.
    return {u"SELECT P.COD_PROD AS PROCODINT, "
            "COALESCE(NULLIF(TRIM(P.PROCODBAR), ''), CAST(P.COD_PROD AS VARCHAR(25))) AS PROCOD, "
            "P.DESCRICAO AS PRODES, P.UNID AS PROUND, COALESCE(P.ICMS, 0) AS PROALI, "
            "COALESCE(P.VR_VENDA, 0) AS PROVEN, COALESCE(P.VR_COMPRA, 0) AS PROVRCUSTO, "
            "COALESCE(NULLIF(TRIM(P.ABREV), ''), P.DESCRICAO) AS DESCR_IMP, P.CLASSFISCAL AS "
            "PRONCM, COALESCE(P.ORIG_MERC, '0') AS PROORIGEM_MERC, 0 AS ESTOQUE FROM "
            "CE_PRODUTOS P WHERE P.COD_EMP = ? AND P.INC_ICM = 'S' ORDER BY P.COD_PROD"_s,
            {c.empresa}};
}

namespace {

// Values by product code from one statement of (COD_PROD, value...) rows.
QHash<int, QVariantList> porProduto(db::Database &db, const QString &sql,
                                    const QVariantList &parametros)
{
    QHash<int, QVariantList> valores;
    QSqlQuery q = db.exec(sql, parametros);
    const int n = q.record().count();
    while (q.next()) {
        QVariantList v;
        for (int i = 1; i < n; ++i)
            v << q.value(i);
        valores.insert(q.value(0).toInt(), v);
    }
    return valores;
}

} // namespace

db::DeclaredRowSet ConsultaProdutosPdv(db::Database &db, int empresa, int caixa)
{
    const CriterioProdutosPdv c = CriterioProdutosPdvDoCaixa(db, empresa, caixa);
    const ConsultaPdv consulta = MontaConsultaProdutosPdv(c);
    QSqlQuery q = db.exec(consulta.sql, consulta.parametros);
    using namespace db;
    DeclaredRowSet pro = DeclaredRowSet::fromQuery(
        q, {integerColumn("PROCODINT"), varText("PROCOD", 25), varText("PRODES", 60),
            varText("PROUND", 5), decimalColumn("PROALI", 12, 2), decimalColumn("PROVEN", 15, 4),
            decimalColumn("PROVRCUSTO", 9, 4), varText("DESCR_IMP", 60), varText("PRONCM", 15),
            fixedText("PROORIGEM_MERC", 1), decimalColumn("ESTOQUE", 15, 3)});
    const bool lista = !c.listaPreco.isEmpty();
    const QHash<int, QVariantList> itens =
        lista ? porProduto(db,
                           u"SELECT COD_PROD, VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? "
                           "AND COD_LSTPRC = ? AND ATIVO = 'S'"_s,
                           {empresa, c.listaPreco})
              : QHash<int, QVariantList>();
    const QHash<int, QVariantList> filial =
        c.precoPorFilial ? porProduto(db,
                                      u"SELECT COD_PROD, VR_VENDA, VR_COMPRA FROM "
                                      "CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND COD_FIL = ?"_s,
                                      {empresa, c.filial})
                         : QHash<int, QVariantList>();
    const QHash<int, QVariantList> estoque = porProduto(
        db, u"SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND COD_FIL = ?"_s,
        {empresa, c.filial});
    const int cProven = pro.columns.indexOf(u"PROVEN"_s);
    const int cCusto = pro.columns.indexOf(u"PROVRCUSTO"_s);
    const int cEstoque = pro.columns.indexOf(u"ESTOQUE"_s);
    QList<QVariantList> linhas;
    linhas.reserve(pro.rows.size());
    for (QVariantList &linha : pro.rows) {
        const int codigo = linha[0].toInt();
        const auto item = itens.constFind(codigo);
        if (lista && c.somenteDaLista && item == itens.cend())
            continue;
        const auto daFilial = filial.constFind(codigo);
        if (c.precoPorFilial) {
            if (daFilial == filial.cend())
                continue;
            linha[cProven] = daFilial->value(0).isNull() ? QVariant(0) : daFilial->value(0);
            linha[cCusto] = daFilial->value(1).isNull() ? QVariant(0) : daFilial->value(1);
        }
        if (item != itens.cend() && !item->value(0).isNull())
            linha[cProven] = item->value(0);
        const auto e = estoque.constFind(codigo);
        if (e != estoque.cend() && !e->value(0).isNull() && e->value(0).toDouble() > 0)
            linha[cEstoque] = e->value(0);
        linhas.append(std::move(linha));
    }
    pro.rows = std::move(linhas);
    return pro;
}

} // namespace tarvo::retail
