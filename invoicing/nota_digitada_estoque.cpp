#include "invoicing/nota_digitada_estoque.h"

#include "framework/db/database.h"
#include "invoicing/nota_digitada_cupom.h"
#include "invoicing/nota_digitada_preenchimento.h"

#include <QSet>
#include <QSqlQuery>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

EstoqueLinhaNota LeEstoqueLinhaNota(db::Database &db, int empresa, int filial,
                                    const QString &produto)
{
    EstoqueLinhaNota e;
    e.exigeSaldo = db.scalar(u"SELECT INFFATSLDNEG FROM NF_PARAMETROS WHERE COD_EMP = ?"_s,
                             {empresa})
                       .toString()
                       .trimmed() == u"S"_s;
    e.estoqueFiscal = db.scalar(u"SELECT ESTOQUE_REAL FROM VW_ERP_ESTOQUE_EMPENHO_FISCAL"
                                " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"_s,
                                {empresa, filial, produto.trimmed().toInt()})
                          .toDouble();
    return e;
}

bool SaldoItemLiberado(const EstoqueLinhaNota &e, double quantidade)
{
    return !e.exigeSaldo || (e.estoqueFiscal - quantidade >= 0 && e.estoqueFiscal > 0);
}

bool LinhaSemSaldo(const EstoqueLinhaNota &e)
{
    return e.exigeSaldo && static_cast<long long>(e.estoqueFiscal) < 1;
}

bool PedidosComSaldoNegativo(db::Database &db, int empresa, int filial,
                             const QList<int> &pedidos, const QStringList &produtos)
{
    if (pedidos.isEmpty() || produtos.isEmpty())
        return false;
    // One placeholder per order: the text holds only "?" and commas.
    QStringList marcas;
    QVariantList params{filial, empresa};
    for (const int pedido : pedidos) {
        marcas << u"?"_s;
        params << pedido;
    }
    QSet<QString> daNota;
    for (const QString &p : produtos)
        daNota.insert(p.trimmed());
    QSqlQuery q = db.exec(
        u"SELECT I.COD_PROD, I.QTD, COALESCE(V.ESTOQUE_REAL, 0) FROM PV_PED_ITEM I"
        " LEFT JOIN VW_ERP_ESTOQUE_EMPENHO_FISCAL V ON V.COD_EMP = I.COD_EMP AND V.COD_FIL = ?"
        " AND V.COD_PROD = "_s +
            db.dialect().integerCode(u"I.COD_PROD"_s) +
            u" WHERE I.COD_EMP = ? AND I.COD_PED IN ("_s + marcas.join(u", "_s) +
            u") ORDER BY I.COD_PED, I.ITEM"_s,
        params);
    while (q.next()) {
        if (daNota.contains(q.value(0).toString().trimmed()) &&
            q.value(1).toDouble() > q.value(2).toDouble())
            return true;
    }
    return false;
}

bool PedidosVinculadosComSaldoNegativo(db::Database &db, NotaDigitada &nota, int filial,
                                       int nosArvore)
{
    const bool exigeSaldo =
        db.scalar(u"SELECT INFFATSLDNEG FROM NF_PARAMETROS WHERE COD_EMP = ?"_s, {nota.codEmp})
            .toString()
            .trimmed() == u"S"_s;
    if (!exigeSaldo)
        return false;
    const int vinculados =
        nota.TipoIntegracaoPedido == u"C"_s ? nota.QtdPedidosVinculados : nosArvore;
    if (vinculados <= 0)
        return false;
    if (nota.PedidosVinculados.isEmpty())
        nota.PedidosVinculados = PedidosVinculados(nota);
    // The lines hold bar codes; the orders' lines product codes.
    const QHash<QString, ProdutoLinhaNota> lidos = ProdutosLinhasNota(db, nota);
    QStringList produtos;
    for (const ItemRascunhoNf &i : nota.itens) {
        const QString codigo = i.campos.value(u"PRODUTO"_s).toString().trimmed();
        const auto p = lidos.constFind(codigo);
        produtos << (p != lidos.constEnd() ? QString::number(p->codProd) : codigo);
    }
    return PedidosComSaldoNegativo(db, nota.codEmp, filial, nota.PedidosVinculados, produtos);
}

} // namespace tarvo::invoicing
