#include "sales/caixas_peso_pedido.h"

#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/ry_application_context.h"
#include "sales/item_pedido.h"
#include "sales/regras_pedido.h"

#include <cmath>

namespace tarvo::sales {

double QtdCaixasItem(const QList<CaixaItemPedido> &caixas)
{
    double total = 0;
    for (const CaixaItemPedido &c : caixas)
        total = ArredondaValor(total + c.PESO_CX, 3);
    return total;
}

void AdicionaCaixaPesada(QList<CaixaItemPedido> &caixas, double peso)
{
    caixas << CaixaItemPedido{int(caixas.size()) + 1, ArredondaValor(peso, 3)};
}

void ExcluiCaixaAtual(QList<CaixaItemPedido> &caixas, qsizetype indice)
{
    if (indice < 0 || indice >= caixas.size())
        return;
    caixas.removeAt(indice);
    for (qsizetype i = 0; i < caixas.size(); ++i)
        caixas[i].NUM_CAIXA = int(i) + 1;
}

QList<CaixaItemPedido> CaixasPadrao(int quantidade, double peso, int primeira)
{
    QList<CaixaItemPedido> caixas;
    for (int i = 0; i < quantidade; ++i)
        caixas << CaixaItemPedido{primeira + i, ArredondaValor(peso, 3)};
    return caixas;
}

QString ValidaCaixaPadrao(const QString &qtdCaixas, const QString &pesoPorCaixa, bool &campoPeso)
{
    campoPeso = false;
    if (qtdCaixas.trimmed().isEmpty())
        return QStringLiteral("Informe um valor para quantidade de caixas!");
    // The field takes digits only.
    if (qtdCaixas.trimmed().toInt() <= 0)
        return QStringLiteral("Quantidade de caixas deve ser maior que 0!");
    campoPeso = true;
    if (pesoPorCaixa.trimmed().isEmpty())
        return QStringLiteral("Informe um valor para peso por caixa!");
    double peso = 0;
    try {
        peso = TextoParaValor(pesoPorCaixa.trimmed());
    } catch (const std::exception &) {
        peso = 0; // a currency edit holds no other text; unreadable counts as not above 0
    }
    if (peso <= 0)
        return QStringLiteral("Peso das caixas dever ser maior que 0!");
    return {};
}

ValidacaoCaixasPedido
ValidaCaixasPedido(const QList<ItemCaixasPedido> &itens, const QString &parametro,
                   const std::function<ProdutoCaixasPedido(int produto)> &produto)
{
    ValidacaoCaixasPedido r;
    const bool exige = parametro == QLatin1String("S");
    const bool gera = parametro == QLatin1String("N");
    if (!exige && !gera)
        return r;
    for (const ItemCaixasPedido &item : itens) {
        if (item.cancelado)
            continue;
        const ProdutoCaixasPedido p = produto(item.COD_PROD);
        if (exige || !p.multiplos) {
            if (item.caixas > 0)
                continue;
            r.ok = false;
            r.mensagem = QStringLiteral("Existe um ou mais itens do pedido sem apontamento de "
                                        "caixas!\nOperação Cancelada!");
            return r;
        }
        if (p.PE_QTD > 0)
            r.geradas << CaixasGeradasItem{item.ITEM,
                                           CaixasPadrao(int(std::trunc(item.PE_QTD)), p.PE_QTD)};
    }
    return r;
}

ProdutoCaixasPedido LeProdutoCaixasPedido(db::Database &db, int produto)
{
    ProdutoCaixasPedido p;
    p.multiplos = ProdutoFaturaMultiploUnidAux(db, produto);
    if (const auto lido = LeProdutoItemPedido(db, db::currentCompany(), produto))
        p.PE_QTD = lido->PE_QTD;
    return p;
}

} // namespace tarvo::sales
