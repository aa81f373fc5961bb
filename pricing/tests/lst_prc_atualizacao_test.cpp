#include "pricing/lst_prc_atualizacao.h"

#include "framework/db/dataset.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::db::Dataset;
using tarvo::db::FieldType;

namespace {

// A list row and a range row in memory, as the workbench datasets hold them.
struct Linha {
    Dataset d{nullptr, Dataset::Kind::Client};
    Linha()
    {
        d.addFieldDef(u"TIPO_ALTERACAO"_s, FieldType::Integer);
        for (const char *c :
             {"PERC_LUCRO", "VR_VENDA", "DESCONTO_MAXIMO", "VLR_MIN", "PER_COMISSAO",
              "COMISSAO_MIN", "COMISSAO_MAX", "PERC_REAJUSTE", "VLR_VENDA", "PERC_DESCONTO"})
            d.addFieldDef(QString::fromLatin1(c), FieldType::Float);
        d.addFieldDef(u"ATIVO"_s, FieldType::String, 1);
        d.addFieldDef(u"DESTAQUE"_s, FieldType::String, 1);
        d.CreateDataSet();
        d.Append();
        d.FieldByName(u"TIPO_ALTERACAO"_s).SetAsInteger(0);
    }
    void set(const char *campo, double v)
    {
        d.FieldByName(QString::fromLatin1(campo)).SetAsFloat(v);
    }
    double get(const char *campo) const
    {
        return d.FieldByName(QString::fromLatin1(campo)).AsFloat();
    }
};

const ProdutoAtualizacao kProduto{8.00, 10.00, 1.00};

} // namespace

TEST(LstPrcAtualizacao, PercentModeReadjustmentAndDiscount)
{
    Linha l;
    l.set("PERC_LUCRO", 12);
    CalcVrVenda(l.d, ModoLista::Percentual, kProduto);
    CalcVrMin(l.d, ModoLista::Percentual);
    EXPECT_DOUBLE_EQ(l.get("VR_VENDA"), 11.20);
    l.set("DESCONTO_MAXIMO", 5);
    CalcVrMin(l.d, ModoLista::Percentual);
    EXPECT_DOUBLE_EQ(l.get("VLR_MIN"), 10.64);
    // Back from a typed minimum and a typed price.
    l.set("VLR_MIN", 10.08);
    CalcDesc(l.d, ModoLista::Percentual);
    EXPECT_DOUBLE_EQ(l.get("DESCONTO_MAXIMO"), 10.0);
    l.set("VR_VENDA", 11.55);
    CalcReaj(l.d, ModoLista::Percentual, kProduto);
    EXPECT_DOUBLE_EQ(l.get("PERC_LUCRO"), 15.50);
}

TEST(LstPrcAtualizacao, AmountModeAddsAndSubtracts)
{
    Linha l;
    l.set("PERC_LUCRO", 1.50);
    CalcVrVenda(l.d, ModoLista::Valor, kProduto);
    EXPECT_DOUBLE_EQ(l.get("VR_VENDA"), 11.50);
    l.set("DESCONTO_MAXIMO", 0.50);
    CalcVrMin(l.d, ModoLista::Valor);
    EXPECT_DOUBLE_EQ(l.get("VLR_MIN"), 11.00);
    l.set("VLR_MIN", 10.75);
    CalcDesc(l.d, ModoLista::Valor);
    EXPECT_DOUBLE_EQ(l.get("DESCONTO_MAXIMO"), 0.75);
    l.set("VR_VENDA", 12);
    CalcReaj(l.d, ModoLista::Valor, kProduto);
    EXPECT_DOUBLE_EQ(l.get("PERC_LUCRO"), 2.0);
}

TEST(LstPrcAtualizacao, CostListsReadjustOverThePurchasePrice)
{
    Linha l;
    l.d.FieldByName(u"TIPO_ALTERACAO"_s).SetAsInteger(1);
    l.set("PERC_LUCRO", 25);
    CalcVrVenda(l.d, ModoLista::Percentual, kProduto);
    EXPECT_DOUBLE_EQ(l.get("VR_VENDA"), 10.0);
    // A typed margin is over the purchase price, whatever the list.
    Linha m;
    MargemDigitada(m.d, ModoLista::Percentual, kProduto, 50);
    EXPECT_DOUBLE_EQ(m.get("VR_VENDA"), 12.0);
    EXPECT_DOUBLE_EQ(m.get("PERC_LUCRO"), 20.0);
}

TEST(LstPrcAtualizacao, NewRowTakesTheStandardPriceAndTheSmallestDiscount)
{
    Linha l;
    NovaLinhaLista(l.d, ModoLista::Percentual, kProduto);
    EXPECT_DOUBLE_EQ(l.get("VR_VENDA"), 10.0);
    EXPECT_DOUBLE_EQ(l.get("PERC_LUCRO"), 0.0);
    EXPECT_DOUBLE_EQ(l.get("DESCONTO_MAXIMO"), 0.01);
    EXPECT_DOUBLE_EQ(l.get("VLR_MIN"), 10.0);
    EXPECT_EQ(l.d.FieldByName(u"ATIVO"_s).AsString(), u"S"_s);
    EXPECT_EQ(l.d.FieldByName(u"DESTAQUE"_s).AsString(), u"N"_s);
    EXPECT_DOUBLE_EQ(l.get("COMISSAO_MAX"), 0.0);
}

TEST(LstPrcAtualizacao, RangesReadjustToTheCent)
{
    Linha f;
    f.set("VLR_VENDA", 11.55);
    FaixaVendaDigitada(f.d, ModoLista::Percentual, 10.00);
    EXPECT_DOUBLE_EQ(f.get("PERC_REAJUSTE"), 15.50);
    FaixaReajusteDigitado(f.d, ModoLista::Percentual, 10.00);
    EXPECT_DOUBLE_EQ(f.get("VLR_VENDA"), 11.55);
    f.set("PERC_REAJUSTE", 0.75);
    FaixaReajusteDigitado(f.d, ModoLista::Valor, 10.00);
    EXPECT_DOUBLE_EQ(f.get("VLR_VENDA"), 10.75);
    FaixaMinimoDigitado(f.d, 9.675);
    EXPECT_DOUBLE_EQ(f.get("PERC_DESCONTO"), 10.0);
    f.set("PERC_DESCONTO", 0);
    FaixaDescontoMinimo(f.d);
    EXPECT_DOUBLE_EQ(f.get("PERC_DESCONTO"), 0.01);
}

// A zero price, cost or sale value leaves the derived field as it was.
struct DivisorZero {
    const char *nome;
    std::function<void(Linha &)> prepara;
    std::function<void(Linha &)> calcula;
    const char *campo;
};

TEST(LstPrcAtualizacao, ZeroDivisorsLeaveTheDerivedFieldUnchanged)
{
    const ProdutoAtualizacao semPreco{0, 0, 0};
    const QList<DivisorZero> casos{
        {"CalcReaj", [](Linha &l) { l.set("VR_VENDA", 11); },
         [&](Linha &l) { CalcReaj(l.d, ModoLista::Percentual, semPreco); }, "PERC_LUCRO"},
        {"CalcDesc", [](Linha &l) { l.set("VLR_MIN", 5); },
         [](Linha &l) { CalcDesc(l.d, ModoLista::Percentual); }, "DESCONTO_MAXIMO"},
        {"FaixaVendaDigitada", [](Linha &l) { l.set("VLR_VENDA", 11); },
         [](Linha &l) { FaixaVendaDigitada(l.d, ModoLista::Percentual, 0); }, "PERC_REAJUSTE"},
        {"FaixaMinimoDigitado", [](Linha &) {}, [](Linha &l) { FaixaMinimoDigitado(l.d, 5); },
         "PERC_DESCONTO"},
    };
    for (const DivisorZero &c : casos) {
        SCOPED_TRACE(c.nome);
        Linha l;
        l.set(c.campo, 7.77);
        c.prepara(l);
        c.calcula(l);
        EXPECT_DOUBLE_EQ(l.get(c.campo), 7.77);
    }
}
