#include "sales/composicao_kit_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "sales/kits_pedido.h"
#include "sales/tdm_venda.h"

namespace tarvo::sales {

namespace {

QString texto(const char *t)
{
    return QString::fromUtf8(t);
}

db::Field &campo(db::Dataset &d, const char *nome)
{
    return d.FieldByName(texto(nome));
}

double dinheiro(double v)
{
    return ArredondaValor(v, 4);
}

// Deletes every item row of the composition (the items follow the current composition).
void excluiItens(db::Dataset &itens, int numComp)
{
    itens.First();
    while (!itens.Eof()) {
        if (campo(itens, "NUM_COMP").AsInteger() == numComp)
            itens.Delete();
        else
            itens.Next();
    }
}

ItemComposicaoKit leItem(db::Dataset &itens)
{
    ItemComposicaoKit i;
    i.COD_PROD = campo(itens, "COD_PROD").AsString().trimmed().toInt();
    i.DESCRICAO = campo(itens, "DESCRICAO_PROD").AsString().trimmed();
    i.QTD = campo(itens, "QTD_PROD").AsFloat();
    i.UNID = campo(itens, "UNID").AsString().trimmed();
    i.VR_VENDA = campo(itens, "VR_VENDA_ORIG").AsFloat();
    i.VR_TOTAL = campo(itens, "VR_TOTAL_ORIG_COMP").AsFloat();
    i.VR_VENDA_ATUAL = campo(itens, "VR_VENDA").AsFloat();
    i.VR_TOTAL_ATUAL = campo(itens, "VR_TOTAL_COMP").AsFloat();
    i.PESO_BRUTO = campo(itens, "PESO_BRUTO").AsFloat();
    i.PESO_TOTAL = campo(itens, "PESO_TOTAL_COMP").AsFloat();
    i.FATOR = campo(itens, "FATOR").AsFloat();
    i.FATORUN = campo(itens, "FATORUN").AsString().trimmed();
    i.FAT_OBRGMULTUNDSAUX = campo(itens, "FAT_OBRGMULTUNDSAUX").AsString().trimmed();
    i.PERC_TOLERANCIA_FC = campo(itens, "PERC_TOLERANCIA_FC").AsFloat();
    i.PE_QTD = campo(itens, "PE_QTD").AsFloat();
    i.PE_UNID = campo(itens, "PE_UNID").AsString().trimmed();
    i.EMB = campo(itens, "EMB").AsString().trimmed();
    i.SALDO_ESTOQUE = campo(itens, "SALDO_ESTOQUE").AsFloat();
    return i;
}

} // namespace

void GravaComposicaoKitNoPedido(Tdm_venda &dm, const ComposicaoKit &c)
{
    CriaComposicoesKitPedido(dm);
    db::Dataset &kits = dm.cdsComposicoesPed;
    db::Dataset &itens = dm.cdsItensComposicoesPed;
    if (kits.Locate(texto("NUM_COMP"), c.NUM_COMP)) {
        excluiItens(itens, c.NUM_COMP);
        kits.Edit();
    } else {
        kits.Append();
    }
    campo(kits, "NUM_COMP").SetValue(c.NUM_COMP);
    campo(kits, "DESCRICAO_COMP").SetValue(c.DESCRICAO_COMP.left(30));
    campo(kits, "QTD_COMP").SetValue(c.QTD_COMP);
    campo(kits, "VR_COMP").SetValue(dinheiro(c.VR_COMP_INSERIDO));
    campo(kits, "VR_COMP_TOTAL").SetValue(dinheiro(c.VR_TOTAL));
    campo(kits, "VR_ORIG").SetValue(dinheiro(c.VR_COMP_ATUAL));
    campo(kits, "VR_ORIG_TOTAL").SetValue(dinheiro(c.QTD_COMP * c.VR_COMP_ATUAL));
    campo(kits, "PESO_COMP").SetValue(c.PESO_COMP);
    campo(kits, "PESO_TOTAL").SetValue(c.PESO_TOTAL);
    campo(kits, "QTD_ITENS").SetValue(c.QTD_ITENS);
    kits.Post();
    for (const ItemComposicaoKit &i : c.itens) {
        itens.Append();
        campo(itens, "NUM_COMP").SetValue(c.NUM_COMP);
        campo(itens, "COD_PROD").SetValue(QString::number(i.COD_PROD));
        campo(itens, "DESCRICAO_PROD").SetValue(i.DESCRICAO.left(60));
        campo(itens, "UNID").SetValue(i.UNID.left(5));
        campo(itens, "QTD_PROD").SetValue(i.QTD);
        campo(itens, "QTD_TOTAL").SetValue(c.QTD_COMP * i.QTD);
        campo(itens, "VR_VENDA").SetValue(dinheiro(i.VR_VENDA_ATUAL));
        campo(itens, "VR_TOTAL").SetValue(dinheiro(c.QTD_COMP * i.VR_TOTAL_ATUAL));
        campo(itens, "VR_TOTAL_COMP").SetValue(dinheiro(i.VR_TOTAL_ATUAL));
        campo(itens, "VR_VENDA_ORIG").SetValue(dinheiro(i.VR_VENDA));
        campo(itens, "VR_TOTAL_ORIG_COMP").SetValue(dinheiro(i.VR_TOTAL));
        campo(itens, "VR_TOTAL_ORIG").SetValue(dinheiro(c.QTD_COMP * i.VR_TOTAL));
        campo(itens, "PESO_BRUTO").SetValue(i.PESO_BRUTO);
        campo(itens, "PESO_TOTAL_COMP").SetValue(i.PESO_TOTAL);
        campo(itens, "PESO_TOTAL").SetValue(c.QTD_COMP * i.PESO_TOTAL);
        campo(itens, "SALDO_ESTOQUE").SetValue(i.SALDO_ESTOQUE);
        campo(itens, "FATOR").SetValue(i.FATOR);
        campo(itens, "FATORUN").SetValue(i.FATORUN);
        campo(itens, "FAT_OBRGMULTUNDSAUX").SetValue(i.FAT_OBRGMULTUNDSAUX);
        campo(itens, "PERC_TOLERANCIA_FC").SetValue(i.PERC_TOLERANCIA_FC);
        campo(itens, "PE_QTD").SetValue(i.PE_QTD);
        campo(itens, "PE_UNID").SetValue(i.PE_UNID);
        campo(itens, "EMB").SetValue(i.EMB);
        itens.Post();
    }
}

ComposicaoKit CarregaComposicaoKitDoPedido(Tdm_venda &dm, int numComp,
                                           const std::function<double(int product)> &estoque)
{
    ComposicaoKit c;
    c.NUM_COMP = numComp;
    db::Dataset &kits = dm.cdsComposicoesPed;
    db::Dataset &itens = dm.cdsItensComposicoesPed;
    if (!kits.Active() || !kits.Locate(texto("NUM_COMP"), numComp))
        return c;
    c.QTD_COMP = campo(kits, "QTD_COMP").AsInteger();
    c.DESCRICAO_COMP = campo(kits, "DESCRICAO_COMP").AsString().trimmed();
    double precoEmbalagem = 0;
    double pesoEmbalagem = 0;
    if (itens.Active())
        for (itens.First(); !itens.Eof(); itens.Next()) {
            if (campo(itens, "NUM_COMP").AsInteger() != numComp)
                continue;
            if (campo(itens, "EMB").AsString().trimmed() == QLatin1String("S")) {
                precoEmbalagem += campo(itens, "VR_VENDA_ORIG").AsFloat();
                pesoEmbalagem += campo(itens, "PESO_BRUTO").AsFloat();
                continue;
            }
            ItemComposicaoKit i = leItem(itens);
            i.SALDO_ESTOQUE =
                estoque ? estoque(i.COD_PROD) : campo(itens, "SALDO_ESTOQUE").AsFloat();
            i.CONS = i.SALDO_ESTOQUE < c.QTD_COMP * i.QTD ? 5 : -1;
            c.itens << i;
        }
    const double vrOrig = campo(kits, "VR_ORIG").AsFloat();
    const double vrComp = campo(kits, "VR_COMP").AsFloat();
    c.VR_COMP_ORIG = c.VR_COMP_ATUAL = dinheiro(vrOrig - precoEmbalagem);
    c.VR_COMP_INSERIDO = dinheiro(vrComp - precoEmbalagem);
    c.VR_TOTAL = dinheiro(campo(kits, "VR_COMP_TOTAL").AsFloat() - precoEmbalagem * c.QTD_COMP);
    c.DIF_VR_ORIG_ATUAL = 0;
    c.DIF_VR_ATUAL_INSERIDO = dinheiro(vrComp - vrOrig);
    c.PESO_COMP = campo(kits, "PESO_COMP").AsFloat() - pesoEmbalagem;
    c.PESO_TOTAL = campo(kits, "PESO_TOTAL").AsFloat() - pesoEmbalagem * c.QTD_COMP;
    c.QTD_ITENS = int(c.itens.size());
    return c;
}

int ProximaComposicaoKit(Tdm_venda &dm)
{
    int ultimo = 0;
    db::Dataset &kits = dm.cdsComposicoesPed;
    if (kits.Active())
        for (kits.First(); !kits.Eof(); kits.Next())
            ultimo = std::max(ultimo, campo(kits, "NUM_COMP").AsInteger());
    return ultimo + 1;
}

std::map<int, double> NecessidadeOutrasComposicoes(Tdm_venda &dm, int exceto)
{
    std::map<int, double> necessidade;
    db::Dataset &kits = dm.cdsComposicoesPed;
    db::Dataset &itens = dm.cdsItensComposicoesPed;
    if (!kits.Active() || !itens.Active())
        return necessidade;
    // The items follow the current composition.
    for (kits.First(); !kits.Eof(); kits.Next()) {
        if (campo(kits, "NUM_COMP").AsInteger() == exceto)
            continue;
        const double vezes = campo(kits, "QTD_COMP").AsFloat();
        for (itens.First(); !itens.Eof(); itens.Next())
            necessidade[campo(itens, "COD_PROD").AsString().trimmed().toInt()] +=
                campo(itens, "QTD_PROD").AsFloat() * vezes;
    }
    return necessidade;
}

QList<int> ItensKitDoPedido(Tdm_venda &dm)
{
    QList<int> itensKit;
    db::Dataset &kits = dm.cdsComposicoesPed;
    db::Dataset &itens = dm.cdsItensComposicoesPed;
    if (!kits.Active() || !itens.Active())
        return itensKit;
    for (kits.First(); !kits.Eof(); kits.Next())
        for (itens.First(); !itens.Eof(); itens.Next()) {
            const int item = campo(itens, "ITEM").AsInteger();
            if (item > 0 && !itensKit.contains(item))
                itensKit << item;
        }
    return itensKit;
}

void ExcluiComposicaoKitDoPedido(Tdm_venda &dm, int numComp)
{
    if (!dm.cdsComposicoesPed.Active() || !dm.cdsComposicoesPed.Locate(texto("NUM_COMP"), numComp))
        return;
    if (dm.cdsItensComposicoesPed.Active())
        excluiItens(dm.cdsItensComposicoesPed, numComp);
    dm.cdsComposicoesPed.Delete();
}

QList<ComposicaoKit> ComposicoesKitDoPedido(Tdm_venda &dm)
{
    QList<ComposicaoKit> composicoes;
    db::Dataset &kits = dm.cdsComposicoesPed;
    db::Dataset &itens = dm.cdsItensComposicoesPed;
    if (!kits.Active() || !itens.Active())
        return composicoes;
    for (kits.First(); !kits.Eof(); kits.Next()) {
        ComposicaoKit c;
        c.NUM_COMP = campo(kits, "NUM_COMP").AsInteger();
        c.DESCRICAO_COMP = campo(kits, "DESCRICAO_COMP").AsString().trimmed();
        c.QTD_COMP = campo(kits, "QTD_COMP").AsInteger();
        c.VR_COMP_INSERIDO = campo(kits, "VR_COMP").AsFloat();
        c.VR_TOTAL = campo(kits, "VR_COMP_TOTAL").AsFloat();
        c.VR_COMP_ORIG = c.VR_COMP_ATUAL = campo(kits, "VR_ORIG").AsFloat();
        c.PESO_COMP = campo(kits, "PESO_COMP").AsFloat();
        c.PESO_TOTAL = campo(kits, "PESO_TOTAL").AsFloat();
        // The items follow the current composition.
        for (itens.First(); !itens.Eof(); itens.Next())
            if (campo(itens, "NUM_COMP").AsInteger() == c.NUM_COMP)
                c.itens << leItem(itens);
        c.QTD_ITENS = int(c.itens.size());
        composicoes << c;
    }
    return composicoes;
}

void VinculaItemComposicaoKit(Tdm_venda &dm, int numComp, int posicao, int item)
{
    db::Dataset &kits = dm.cdsComposicoesPed;
    db::Dataset &itens = dm.cdsItensComposicoesPed;
    if (!kits.Active() || !itens.Active() || !kits.Locate(texto("NUM_COMP"), numComp))
        return;
    int p = 0;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        if (campo(itens, "NUM_COMP").AsInteger() != numComp)
            continue;
        if (p++ == posicao) {
            itens.Edit();
            campo(itens, "ITEM").SetValue(item);
            itens.Post();
            return;
        }
    }
}

} // namespace tarvo::sales
