#include "sales/composicao_kit.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "sales/liberacao_desconto_lista.h"

#include <cmath>
#include <numeric>

namespace tarvo::sales {

namespace {

QString texto(const char *t)
{
    return QString::fromUtf8(t);
}

// Residuals are sums of cents: six decimals keep binary noise out of the comparisons.
double limpa(double v)
{
    return ArredondaValor(v, 6);
}

bool inteiro(double v)
{
    return std::fabs(v - std::round(v)) < 1e-9;
}

} // namespace

void RecalculaComposicao(ComposicaoKit &c)
{
    double valor = 0;
    double peso = 0;
    for (ItemComposicaoKit &i : c.itens) {
        i.VR_VENDA_ATUAL = i.VR_VENDA;
        i.VR_TOTAL_ATUAL = i.VR_TOTAL;
        valor += i.VR_TOTAL;
        peso += i.PESO_TOTAL;
    }
    c.VR_COMP_ATUAL = limpa(valor);
    c.DIF_VR_ORIG_ATUAL = limpa(c.VR_COMP_ATUAL - c.VR_COMP_ORIG);
    c.VR_COMP_INSERIDO = c.VR_COMP_ATUAL;
    c.PESO_COMP = peso;
    c.VR_TOTAL = limpa(c.VR_COMP_ATUAL * c.QTD_COMP);
    c.PESO_TOTAL = c.PESO_COMP * c.QTD_COMP;
    c.DIF_VR_ATUAL_INSERIDO = 0;
    c.QTD_ITENS = int(c.itens.size());
}

void AtualizaTotaisComposicao(ComposicaoKit &c)
{
    c.VR_TOTAL = limpa(c.QTD_COMP * c.VR_COMP_INSERIDO);
    c.PESO_TOTAL = c.QTD_COMP * c.PESO_COMP;
    for (ItemComposicaoKit &i : c.itens)
        i.CONS = i.SALDO_ESTOQUE < c.QTD_COMP * i.QTD ? 5 : -1;
}

double ValorKitPorPercentual(const ComposicaoKit &c, double percentual, bool reduz)
{
    const double fator = reduz ? 1 - percentual / 100 : 1 + percentual / 100;
    return ArredondaValor(c.VR_COMP_ATUAL * fator, 4);
}

void DistribuiResiduoKit(ComposicaoKit &c, double residuo)
{
    if (c.itens.isEmpty())
        return;
    // The rows by spread price, highest first; the rows themselves keep their order.
    QList<int> ordem(c.itens.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        return c.itens[a].VR_VENDA_ATUAL > c.itens[b].VR_VENDA_ATUAL;
    });
    double r = limpa(residuo);
    for (int passo = 0; passo < 16; ++passo) {
        for (int index : ordem) {
            ItemComposicaoKit &i = c.itens[index];
            const double q = i.QTD;
            if (q == 0 || std::fabs(r / q) < 0.01)
                continue;
            if (r <= -0.01) {
                i.VR_VENDA_ATUAL = limpa(i.VR_VENDA_ATUAL - 0.01);
                r = limpa(r + q * 0.01);
            } else if (r >= 0.01) {
                i.VR_VENDA_ATUAL = limpa(i.VR_VENDA_ATUAL + 0.01);
                r = limpa(r - q * 0.01);
            } else {
                continue;
            }
            i.VR_TOTAL_ATUAL = limpa(q * i.VR_VENDA_ATUAL);
        }
    }
}

bool AplicaValorKit(ComposicaoKit &c, const ConfereDescontoKit &confere)
{
    // A kit without list value has nothing to scale: its price stays the list value.
    if (c.VR_COMP_ATUAL == 0)
        c.VR_COMP_INSERIDO = 0;
    double fator = c.VR_COMP_ATUAL != 0 ? c.VR_COMP_INSERIDO / c.VR_COMP_ATUAL : 1;
    bool aceito = true;
    if (fator < 1 && confere && !confere(fator)) {
        c.VR_COMP_INSERIDO = c.VR_COMP_ATUAL;
        fator = 1;
        aceito = false;
    }
    double soma = 0;
    for (ItemComposicaoKit &i : c.itens) {
        i.VR_VENDA_ATUAL = ArredondaValor(i.VR_VENDA * fator, 2);
        i.VR_TOTAL_ATUAL = limpa(i.QTD * i.VR_VENDA_ATUAL);
        soma += i.VR_TOTAL_ATUAL;
    }
    soma = limpa(soma);
    if (limpa(c.VR_COMP_INSERIDO) != soma)
        DistribuiResiduoKit(c, c.VR_COMP_INSERIDO - soma);
    double preco = 0;
    for (const ItemComposicaoKit &i : c.itens)
        preco += i.VR_TOTAL_ATUAL;
    preco = limpa(preco);
    c.VR_COMP_INSERIDO = preco;
    c.VR_TOTAL = limpa(preco * c.QTD_COMP);
    c.DIF_VR_ATUAL_INSERIDO = limpa(preco - c.VR_COMP_ATUAL);
    return aceito;
}

bool MultiploEmbalagemValido(const ItemComposicaoKit &item, bool vendeForaMultiplos)
{
    if (item.FAT_OBRGMULTUNDSAUX.trimmed().toUpper() != QLatin1String("S") || vendeForaMultiplos)
        return true;
    if (item.FATOR != 0)
        return inteiro(item.QTD / item.FATOR);
    if (item.PE_QTD != 0)
        return inteiro(item.QTD / item.PE_QTD);
    return true;
}

QList<int> ConfereEstoqueKits(ComposicaoKit &c, const std::map<int, double> &outrasComposicoes,
                              const std::function<double(int product)> &estoque)
{
    std::map<int, double> necessidade = outrasComposicoes;
    for (const ItemComposicaoKit &i : c.itens)
        necessidade[i.COD_PROD] += c.QTD_COMP * i.QTD;
    QList<int> faltam;
    for (const auto &[produto, qtd] : necessidade)
        if (estoque(produto) < qtd)
            faltam << produto;
    for (ItemComposicaoKit &i : c.itens)
        if (faltam.contains(i.COD_PROD))
            i.CONS = 5;
    return faltam;
}

bool ConfereDescontoKitLista(db::Database &db, ConferenciaDescontoKit &cf, double fator)
{
    const obj_Liberac liberacao = LiberacaoPendente(db, cf.company, cf.customer, cf.reservation);
    const double desconto = (1 - fator) * 100;
    double maximo = 0;
    try {
        maximo = db.scalar(QStringLiteral("SELECT PERCDESCONTOMAXIMO FROM VD_LISTAPRECO WHERE"
                                          " COD_EMP = ? AND COD_LSTPRC = ?"),
                           {cf.company, cf.priceList.trimmed()})
                     .toDouble();
    } catch (const std::exception &e) {
        MensagemSistema(texto("ERRO ao pesquisar Produto!\rMsg.Original: ") + errorMessage(e),
                        texto("E"));
        return false;
    }
    if (maximo >= ArredondaValor(desconto, 2))
        return true;
    if (!liberacao.pendente || !cf.permiteDescForaLista) {
        MensagemSistema(texto("Valor da composição inserido supera o limite de desconto "
                              "permitido na lista de preço! Impossível continuar!"),
                        texto("I"));
        return false;
    }
    const auto recusa = [&] {
        CancelaReservaLiberacao(db, cf.company, cf.customer, cf.reservation);
        cf.descontoListaLiberado = false;
        return false;
    };
    if (!cf.confirma(texto("Valor da composição inserido supera o limite de desconto permitido "
                           "na lista de preço! Inserir a senha?")))
        return recusa();
    if (!cf.pedeSenha(liberacao.COD_LISTA))
        return recusa();
    if (maximo + liberacao.percentual < ArredondaValor(desconto, 2)) {
        MensagemSistema(texto("Desconto aplicado superou o desconto permitido pela senha!"),
                        texto("I"));
        cf.descontoListaLiberado = false;
        return false;
    }
    try {
        cf.reservation =
            ReservaLiberacao(db, cf.company, cf.customer, cf.reservation, cf.priceList);
    } catch (const std::exception &e) {
        // Without the reservation the price does not stand.
        MensagemSistema(errorMessage(e), texto("I"));
        cf.descontoListaLiberado = false;
        return false;
    }
    cf.descontoListaLiberado = true;
    return true;
}

} // namespace tarvo::sales
