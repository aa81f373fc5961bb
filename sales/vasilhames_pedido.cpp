#include "sales/vasilhames_pedido.h"

#include "framework/db/database.h"

#include <cmath>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

const ItemPedido *itemDoProduto(const QList<ItemPedido> &itens, int produto)
{
    for (const ItemPedido &item : itens)
        if (item.COD_PROD == produto)
            return &item;
    return nullptr;
}

double inteiro(double quantidade)
{
    return std::trunc(quantidade);
}

} // namespace

int RetornaProdutoVasilhame(db::Database &db, int company, int product)
{
    // The register is read within the company: another company's product of the same code
    // names another container.
    const QVariant v = db.scalar(
        u"SELECT COD_PROD_VASILHAME FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"_s,
        {company, product});
    return v.isNull() ? 0 : v.toInt();
}

void ListaVasilhames::CarregaVasilhamesPedido(const QList<ItemPedido> &itens, db::Database &, int)
{
    entradas_.clear();
    for (const ItemPedido &item : itens)
        if (item.COD_PROD_VASILHAME > 0)
            entradas_.append(
                {item.COD_PROD_VASILHAME, item.COD_PROD, inteiro(item.QTD), item.COD_LSTPRC});
}

// Mode "R": the entry follows its product item (gone: 0) and the container item loses the
// difference.
void ListaVasilhames::reduz(int vasilhame, qsizetype indice, const QString &lista,
                            const QList<ItemPedido> &itens, QList<PassoVasilhame> &passos)
{
    const double antigo = entradas_.at(indice).quantidade;
    double novo = 0;
    if (const ItemPedido *item = itemDoProduto(itens, entradas_.at(indice).produto)) {
        novo = inteiro(item->QTD);
        entradas_[indice] = {vasilhame, item->COD_PROD, item->QTD, lista};
    }
    passos.append({PassoVasilhame::Tipo::AlteraQuantidade, vasilhame, 0, -(antigo - novo), {}});
}

// Mode "A": the entry takes the saved item's quantity and the container item gains the
// difference.
void ListaVasilhames::aumenta(int vasilhame, qsizetype indice, const QString &lista,
                              const ItemPedido &salvo, QList<PassoVasilhame> &passos)
{
    const double antigo = entradas_.at(indice).quantidade;
    const double novo = inteiro(salvo.QTD);
    entradas_[indice] = {vasilhame, salvo.COD_PROD, salvo.QTD, lista};
    passos.append({PassoVasilhame::Tipo::AlteraQuantidade, vasilhame, 0, novo - antigo, {}});
}

QList<PassoVasilhame> ListaVasilhames::AtualizaVasilhameItem(
    db::Database &db, int company, const QList<ItemPedido> &itens, const ItemPedido &salvo,
    const QString &lista, const std::function<bool(const QString &)> &pergunta)
{
    QList<PassoVasilhame> passos;
    const int produto = salvo.COD_PROD;
    int vasilhame = RetornaProdutoVasilhame(db, company, produto);

    if (salvo.COD_PROD_VASILHAME > 0 && salvo.COD_PROD_VASILHAME != vasilhame) {
        const QString texto = u"Identificamos que o produto vasilhame está divergente entre o "
                              "informado no pedido e o cadastro do produto.\nDeseja alterar o "
                              "vasilhame no pedido de venda?"_s;
        if (pergunta && pergunta(texto)) {
            for (qsizetype i = 0; i < entradas_.size();) {
                if (entradas_.at(i).produto != produto) {
                    ++i;
                    continue;
                }
                passos.append({PassoVasilhame::Tipo::AlteraVinculo, vasilhame, produto, 0, {}});
                const VasilhameVinculado entrada = entradas_.at(i);
                if (salvo.QTD >= entrada.quantidade) {
                    passos.append({PassoVasilhame::Tipo::ExcluiItem, entrada.vasilhame, 0, 0, {}});
                    entradas_.removeAt(i);
                } else {
                    reduz(entrada.vasilhame, i, salvo.COD_LSTPRC, itens, passos);
                    ++i;
                }
            }
        } else {
            // The item keeps the container it was keyed with, and so does the count.
            vasilhame = salvo.COD_PROD_VASILHAME;
        }
    }
    if (vasilhame <= 0)
        return passos;

    bool vasilhameListado = false, produtoListado = false;
    for (const VasilhameVinculado &e : std::as_const(entradas_)) {
        vasilhameListado = vasilhameListado || e.vasilhame == vasilhame;
        produtoListado = produtoListado || e.produto == produto;
    }

    if (vasilhameListado && produtoListado) {
        for (qsizetype i = 0; i < entradas_.size(); ++i) {
            if (entradas_.at(i).produto != produto)
                continue;
            if (salvo.QTD < entradas_.at(i).quantidade)
                reduz(vasilhame, i, lista, itens, passos);
            else if (salvo.QTD > entradas_.at(i).quantidade)
                aumenta(vasilhame, i, lista, salvo, passos);
        }
    } else if (vasilhameListado) {
        entradas_.append({vasilhame, produto, salvo.QTD, lista});
        passos.append({PassoVasilhame::Tipo::AlteraQuantidade, vasilhame, 0, salvo.QTD, {}});
    } else {
        entradas_.append({vasilhame, produto, salvo.QTD, lista});
        passos.append({PassoVasilhame::Tipo::IncluiItem, vasilhame, 0, salvo.QTD, lista});
    }
    return passos;
}

QList<PassoVasilhame> ListaVasilhames::AtualizaVasilhamesExclusao(const QList<ItemPedido> &itens,
                                                                  int produto)
{
    QList<PassoVasilhame> passos;
    for (qsizetype i = 0; i < entradas_.size();) {
        const VasilhameVinculado entrada = entradas_.at(i);
        if (entrada.produto != produto) {
            ++i;
            continue;
        }
        if (const ItemPedido *recipiente = itemDoProduto(itens, entrada.vasilhame)) {
            if (recipiente->QTD <= entrada.quantidade)
                passos.append({PassoVasilhame::Tipo::ExcluiItem, entrada.vasilhame, 0, 0, {}});
            else
                reduz(entrada.vasilhame, i, entrada.lista, itens, passos);
        }
        entradas_.removeAt(i);
    }
    return passos;
}

} // namespace tarvo::sales
