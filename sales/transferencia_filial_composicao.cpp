#include "sales/transferencia_filial_composicao.h"

#include "framework/db/database.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::sales {

namespace {

QList<FilialTransferencia> filiais(QSqlQuery q)
{
    QList<FilialTransferencia> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return lista;
}

ProdutoTransferencia produto(const QSqlQuery &q, int primeira)
{
    const auto texto = [&q, primeira](int i) { return q.value(primeira + i).toString().trimmed(); };
    const auto valor = [&q, primeira](int i) { return q.value(primeira + i).toDouble(); };
    return {q.value(primeira).toInt(), texto(1), texto(2), texto(3), texto(4), texto(5),
            valor(6),                  valor(7), valor(8), valor(9)};
}

const QString kColunasProduto = u"P.COD_PROD, P.DESCRICAO, P.UNID, P.FATORUN, P.PE_UNID,"
                                " P.ORIG_MERC, P.VR_COMPRA, P.VR_VENDA, P.FATOR, P.PE_QTD"_s;

} // namespace

QString FilialTransferencia::texto() const
{
    return QString::number(codDiv).rightJustified(3, u'0') + u"-"_s + razaoSocial;
}

QList<FilialTransferencia> OrigensTransferencia(db::Database &db, int empresa)
{
    return filiais(db.exec(u"SELECT DISTINCT P.COD_DIV, D.RAZAO_SOCIAL FROM CE_PARAM_TRANSF_FILIAL P"
                           " JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"
                           " WHERE P.COD_EMP = ? ORDER BY P.COD_DIV"_s,
                           {empresa}));
}

QList<FilialTransferencia> DestinosTransferencia(db::Database &db, int empresa, int origem)
{
    return filiais(db.exec(u"SELECT P.COD_DIV_DEST, D.RAZAO_SOCIAL FROM CE_PARAM_TRANSF_FILIAL P"
                           " JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV_DEST"
                           " WHERE P.COD_EMP = ? AND P.COD_DIV = ? ORDER BY P.COD_DIV_DEST"_s,
                           {empresa, origem}));
}

int CodigoFilialTexto(const QString &texto)
{
    const qsizetype traco = texto.indexOf(u'-');
    return traco <= 0 ? 0 : texto.left(traco).trimmed().toInt();
}

std::optional<ProdutoTransferencia> LeProdutoTransferencia(db::Database &db, int empresa,
                                                           int codProd)
{
    QSqlQuery q = db.exec(u"SELECT "_s + kColunasProduto +
                              u" FROM CE_PRODUTOS P WHERE P.COD_EMP = ? AND P.COD_PROD = ?"_s,
                          {empresa, codProd});
    if (!q.next())
        return std::nullopt;
    return produto(q, 0);
}

bool ProdutoNaoInserido(const QList<ItemComposicaoTransferencia> &itens, int codProd)
{
    for (const ItemComposicaoTransferencia &i : itens)
        if (i.produto.codProd == codProd)
            return false;
    return true;
}

void AlteraQuantidadeItem(ItemComposicaoTransferencia &item, double qtd)
{
    item.qtd = qtd;
    if (!item.produto.fatorUn.isEmpty() && item.produto.fator != 0)
        item.fator = qtd / item.produto.fator;
    if (!item.produto.peUnid.isEmpty() && item.produto.peQtd != 0)
        item.peQtd = qtd / item.produto.peQtd;
}

QList<ItemComposicaoTransferencia> ItensTransferenciaPendente(db::Database &db, int empresa,
                                                              int codTrans)
{
    QSqlQuery q = db.exec(u"SELECT C.QTD, "_s + kColunasProduto +
                              u" FROM CE_COMPO_TRANSFERENCIA_FILIAL C"
                              " JOIN CE_TRANSFERENCIA_FILIAL T ON T.COD_EMP = C.COD_EMP AND"
                              " T.COD_TRANS = C.COD_TRANS"
                              " JOIN CE_PRODUTOS P ON P.COD_EMP = C.COD_EMP AND"
                              " P.COD_PROD = C.COD_PROD"
                              " WHERE C.COD_EMP = ? AND C.COD_TRANS = ? AND"
                              " (T.STATUS IS NULL OR TRIM(T.STATUS) IN ('', 'A'))"
                              " ORDER BY C.COD_PROD"_s,
                          {empresa, codTrans});
    QList<ItemComposicaoTransferencia> itens;
    while (q.next()) {
        ItemComposicaoTransferencia i;
        i.produto = produto(q, 1);
        i.qtd = q.value(0).toDouble();
        // Continued with today's purchase price and the product's own factors.
        i.vrUnit = i.produto.vrCompra;
        i.fator = i.produto.fator;
        i.peQtd = i.produto.peQtd;
        itens.append(i);
    }
    return itens;
}

void PreparaExecucaoTransferencia(ExecucaoTransferencia &e,
                                  const QList<ItemComposicaoTransferencia> &itens)
{
    e.registro.itens.clear();
    e.itens.clear();
    for (const ItemComposicaoTransferencia &i : itens) {
        // The wizard never fills the weights.
        e.registro.itens.append({i.produto.codProd, i.qtd, i.vrUnit, QVariant(), QVariant()});
        e.itens.append({i.produto.codProd, i.produto.unid, i.qtd, i.vrUnit, i.peQtd,
                        i.produto.peUnid, i.fator, i.produto.fatorUn});
    }
}

} // namespace tarvo::sales
