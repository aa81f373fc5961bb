#include "pricing/lst_prc_atualizacao.h"

#include "framework/db/dataset.h"
#include "framework/db/transaction.h"

namespace tarvo::pricing {

namespace {

db::Field &campo(const db::Dataset &d, const char *nome)
{
    return d.FieldByName(QString::fromLatin1(nome));
}

double valor(const db::Dataset &d, const char *nome)
{
    return campo(d, nome).AsFloat();
}

void define(db::Dataset &d, const char *nome, double v)
{
    campo(d, nome).SetAsFloat(v);
}

} // namespace

double BaseReajuste(const db::Dataset &linha, const ProdutoAtualizacao &p)
{
    const db::Field *tipo = linha.FindField(QStringLiteral("TIPO_ALTERACAO"));
    return tipo && !tipo->IsNull() && tipo->AsInteger() == 1 ? p.vrCompra : p.vrVenda;
}

void CalcVrVenda(db::Dataset &linha, ModoLista modo, const ProdutoAtualizacao &p)
{
    const double reajuste = valor(linha, "PERC_LUCRO");
    if (modo == ModoLista::Valor)
        define(linha, "VR_VENDA", vendaLista(modo, p.vrVenda, reajuste, true));
    else
        define(linha, "VR_VENDA", vendaLista(modo, BaseReajuste(linha, p), reajuste, true));
}

void CalcReaj(db::Dataset &linha, ModoLista modo, const ProdutoAtualizacao &p)
{
    const double base = modo == ModoLista::Valor ? p.vrVenda : BaseReajuste(linha, p);
    if (const auto r = reajustePorPreco(modo, valor(linha, "VR_VENDA"), base))
        define(linha, "PERC_LUCRO", *r);
}

void CalcVrMin(db::Dataset &linha, ModoLista modo)
{
    define(linha, "VLR_MIN",
           valorMinimo(modo, valor(linha, "VR_VENDA"), valor(linha, "DESCONTO_MAXIMO")));
}

void CalcDesc(db::Dataset &linha, ModoLista modo)
{
    const double venda = valor(linha, "VR_VENDA");
    const double minimo = valor(linha, "VLR_MIN");
    if (modo == ModoLista::Valor) {
        define(linha, "DESCONTO_MAXIMO", ArredondaValor(venda - minimo, 2));
        return;
    }
    if (const auto d = descontoPorMinimo(venda, minimo))
        define(linha, "DESCONTO_MAXIMO", *d);
}

void MargemDigitada(db::Dataset &linha, ModoLista modo, const ProdutoAtualizacao &p, double margem)
{
    define(linha, "VR_VENDA", vendaLista(ModoLista::Percentual, p.vrCompra, margem, true));
    CalcReaj(linha, modo, p);
    CalcVrMin(linha, modo);
}

void NovaLinhaLista(db::Dataset &linha, ModoLista modo, const ProdutoAtualizacao &p)
{
    define(linha, "VR_VENDA", p.vrVenda);
    CalcReaj(linha, modo, p);
    define(linha, "DESCONTO_MAXIMO", 0.01);
    CalcVrMin(linha, modo);
    for (const char *c : {"PER_COMISSAO", "COMISSAO_MIN", "COMISSAO_MAX"})
        define(linha, c, 0);
    campo(linha, "ATIVO").SetValue(QStringLiteral("S"));
    campo(linha, "DESTAQUE").SetValue(QStringLiteral("N"));
}

void FaixaReajusteDigitado(db::Dataset &faixa, ModoLista modo, double base)
{
    const double reajuste = valor(faixa, "PERC_REAJUSTE");
    define(faixa, "VLR_VENDA",
           modo == ModoLista::Valor ? ArredondaValor(base + reajuste, 2)
                                    : vendaFaixa(base, reajuste));
}

void FaixaVendaDigitada(db::Dataset &faixa, ModoLista modo, double base)
{
    const double venda = valor(faixa, "VLR_VENDA");
    if (modo == ModoLista::Valor) {
        define(faixa, "PERC_REAJUSTE", ArredondaValor(venda - base, 2));
        return;
    }
    if (const auto r = reajusteFaixa(venda, base))
        define(faixa, "PERC_REAJUSTE", *r);
}

void FaixaMinimoDigitado(db::Dataset &faixa, double minimo)
{
    if (minimo == 0)
        return;
    if (const auto d = descontoPorMinimo(valor(faixa, "VLR_VENDA"), minimo))
        define(faixa, "PERC_DESCONTO", *d);
}

void FaixaDescontoMinimo(db::Dataset &faixa)
{
    if (valor(faixa, "VLR_VENDA") != 0 && valor(faixa, "PERC_DESCONTO") == 0)
        define(faixa, "PERC_DESCONTO", 0.01);
}

void ExcluiItemLista(db::Dataset &lista)
{
    db::Transaction tx(*lista.database());
    lista.Delete();
    tx.commit();
}

} // namespace tarvo::pricing
