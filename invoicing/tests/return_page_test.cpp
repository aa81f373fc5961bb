#include "invoicing/return_page.h"

#include "framework/db/database.h"
#include "invoicing/tests/support/return_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::ReturnDatabase;

namespace {

// An issued invoice's item as the loader gives it: 10 units at 2,50 with a discount of 1,00,
// PIS 1,65 % and IPI 3,33.
ItemDevolucao itemDezUnidades()
{
    ItemDevolucao it;
    const QVariantMap v{{u"COD_PROD"_s, 100},
                        {u"QTD_ORG"_s, 10.0},
                        {u"QTD"_s, 10.0},
                        {u"VR_UNIT"_s, 2.5},
                        {u"VR_DESCONTO"_s, 1.0},
                        {u"VR_TOTAL"_s, 24.0},
                        {u"ALIQ_PIS"_s, 1.65},
                        {u"VR_PIS"_s, 0.41},
                        {u"VR_IPI"_s, 3.33},
                        {u"ICMS"_s, 18.0},
                        {u"VR_LV_BASE_CALC_ICMS"_s, 24.0},
                        {u"VR_LV_ICMS"_s, 4.32},
                        {u"BC_ICMS_ST"_s, 0.0},
                        {u"VR_ICMS_ST"_s, 0.0},
                        {u"VR_DESPACESS"_s, 0.0},
                        {u"IPI_DEVOL"_s, 3.33}};
    for (auto i = v.cbegin(); i != v.cend(); ++i)
        it.define(i.key(), i.value());
    it.parcial = true;
    return it;
}

TEST(ReturnPageTest, QuantityRescalesFromTheLoadedValuesAndRefusesOutOfRange)
{
    ReturnDatabase f;
    DevolucaoRascunho d;
    d.parcial = true;
    d.itens << itemDezUnidades();
    struct Caso {
        double qtd;
        const char *aviso;
        double desconto, total, pis, ipi;
    };
    const Caso casos[] = {
        {4, nullptr, 0.40, 9.60, 0.17, 1.33},
        {10, nullptr, 1.00, 24.00, 0.41, 3.33}, // back from 4: the loaded values again
        {11, "Não é possível devolver uma quantidade maior que a original!", 1.00, 24.00, 0.41,
         3.33},
        {0, "Informe uma quantidade maior que zero para devolver!", 1.00, 24.00, 0.41, 3.33},
        {-1, "Informe uma quantidade maior que zero para devolver!", 1.00, 24.00, 0.41, 3.33},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.qtd);
        const std::optional<AvisoDevolucao> a = AlteraQuantidadeDevolucao(f.db(), 1, d, 0, c.qtd);
        EXPECT_EQ(a ? a->mensagem : QString(), c.aviso ? QString::fromUtf8(c.aviso) : QString());
        const ItemDevolucao &it = d.itens[0];
        EXPECT_DOUBLE_EQ(it.numero(u"VR_DESCONTO"_s), c.desconto);
        EXPECT_DOUBLE_EQ(it.numero(u"VR_TOTAL"_s), c.total);
        EXPECT_DOUBLE_EQ(it.numero(u"VR_PIS"_s), c.pis);
        EXPECT_DOUBLE_EQ(it.numero(u"VR_IPI"_s), c.ipi);
    }
    EXPECT_DOUBLE_EQ(d.itens[0].numero(u"QTD"_s), 10.0) << "a refused quantity is not kept";
}

TEST(ReturnPageTest, TotalsCountOnlyTheChosenItems)
{
    ReturnDatabase f;
    DevolucaoRascunho d;
    d.parcial = true;
    d.itens << itemDezUnidades() << itemDezUnidades();
    d.itens[1].parcial = false;
    ASSERT_FALSE(AlteraQuantidadeDevolucao(f.db(), 1, d, 0, 4));
    ASSERT_FALSE(AlteraQuantidadeDevolucao(f.db(), 1, d, 1, 2));
    EXPECT_DOUBLE_EQ(d.itens[1].numero(u"VR_TOTAL"_s), 24.0)
        << "an item not ticked keeps its values";
    const TotaisDevolucao &t = d.totais;
    EXPECT_DOUBLE_EQ(t.produtos, 10.0);
    EXPECT_DOUBLE_EQ(t.desconto, 0.40);
    EXPECT_DOUBLE_EQ(t.ipi, 1.33);
    EXPECT_DOUBLE_EQ(t.vrNf, 10.0 + 1.33 - 0.40);
    EXPECT_DOUBLE_EQ(t.pesoBruto, 6.0);
    EXPECT_DOUBLE_EQ(t.baseIcms, 9.6);
    EXPECT_DOUBLE_EQ(t.vrIcms, 1.73);
}

TEST(ReturnPageTest, SubstitutionMovesIntoExpensesOnceHoweverManyPasses)
{
    ReturnDatabase f;
    DevolucaoRascunho d;
    d.parcial = true;
    const double bases[] = {100, 60, 40}, valores[] = {15, 9, 6};
    for (int i = 0; i < 3; ++i) {
        ItemDevolucao it = itemDezUnidades();
        it.define(u"BC_ICMS_ST"_s, bases[i]);
        it.define(u"VR_ICMS_ST"_s, valores[i]);
        it.define(u"ST_ALIQ_ICMS_INTERNA"_s, 18.0);
        d.itens << it;
    }
    d.obs = u" Devolução referente a(s) NF(s): 501"_s;
    TratamentoDevolucao t;
    t.destacaStInfCpl = true;
    ValidaTratFiscal(f.db(), 1, d, t);
    ValidaTratFiscal(f.db(), 1, d, t); // the clerk said No and pressed Next again
    EXPECT_EQ(d.obsFiscal, u"  Artigo 34 e 35 da parte I do anexo XV do RICMS/2002 "
                           " Base de cálculo do ICMS substituição: R$200,00"
                           " Valor do ICMS substituição: R$30,00"_s);
    for (const ItemDevolucao &it : d.itens) {
        EXPECT_DOUBLE_EQ(it.numero(u"VR_DESPACESS"_s), 10.0);
        EXPECT_DOUBLE_EQ(it.numero(u"VR_ICMS_ST"_s), 0.0);
        EXPECT_DOUBLE_EQ(it.numero(u"BC_ICMS_ST"_s), 0.0);
        EXPECT_DOUBLE_EQ(it.numero(u"ST_ALIQ_ICMS_INTERNA"_s), 0.0);
    }
    EXPECT_DOUBLE_EQ(d.totais.baseSt, 0.0);
    EXPECT_DOUBLE_EQ(d.totais.vrSt, 0.0);
    EXPECT_DOUBLE_EQ(d.totais.despAcess, 30.0);
}

TEST(ReturnPageTest, SharesOfSubstitutionAndIpiAddUpToTheCent)
{
    ReturnDatabase f;
    DevolucaoRascunho d;
    d.parcial = true;
    for (int i = 0; i < 3; ++i) {
        ItemDevolucao it = itemDezUnidades();
        it.define(u"VR_ICMS_ST"_s, 10.0);
        it.define(u"VR_IPI"_s, 5.0);
        d.itens << it;
    }
    d.itens[0].define(u"VR_ICMS_ST"_s, 10.01);
    TratamentoDevolucao t;
    t.destacaStInfCpl = t.destacaIpiInfCpl = true;
    ValidaTratFiscal(f.db(), 1, d, t);
    EXPECT_DOUBLE_EQ(d.itens[0].numero(u"VR_DESPACESS"_s), 15.0);
    EXPECT_DOUBLE_EQ(d.itens[1].numero(u"VR_DESPACESS"_s), 15.0);
    EXPECT_DOUBLE_EQ(d.itens[2].numero(u"VR_DESPACESS"_s), 15.01) << "the remainder goes last";
    EXPECT_DOUBLE_EQ(d.itens[0].numero(u"VR_IPI"_s), 0.0);
    EXPECT_DOUBLE_EQ(d.itens[0].numero(u"IPI_DEVOL"_s), 0.0);
    EXPECT_DOUBLE_EQ(d.totais.ipi, 0.0);
    EXPECT_DOUBLE_EQ(d.totais.despAcess, 45.01);
}

TEST(ReturnPageTest, SimplifiedRegimeCredit)
{
    const struct {
        const char *cst;
        double credito;
    } casos[] = {{"0101", 2.75}, {"000", 2.75}, {"0201", 2.75},
                 {"041", 0},     {"0900", 0},   {"1000", 2.75}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cst);
        EXPECT_DOUBLE_EQ(CalculaVrICMSSimples(2.5, QString::fromLatin1(c.cst), 100, 10, 0, 0),
                         c.credito);
        EXPECT_DOUBLE_EQ(CalculaVrICMSSimples(2.5, QString::fromLatin1(c.cst), 0, 0, 10, 100),
                         c.credito)
            << "the order of the amounts does not matter";
    }
    ReturnDatabase f;
    f.exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, ALIQ_ICMS_ME) VALUES (1, 1, 0, 2.5)"_s);
    EXPECT_DOUBLE_EQ(CalculaVrICMSSimples(f.db(), 1, 1, u"0101"_s, 100, 10, 0, 0), 2.75);
    EXPECT_DOUBLE_EQ(CalculaVrICMSSimples(f.db(), 1, 2, u"0101"_s, 100, 10, 0, 0), 0.0);
}

TEST(ReturnPageTest, RecipientState)
{
    ReturnDatabase f;
    f.exec(u"UPDATE TCLIENTES SET UF = 'MG' WHERE COD_CLI = 10"_s);
    f.exec(u"UPDATE TFORNECEDOR SET UF = 'PR' WHERE COD_FORN = 30"_s);
    EXPECT_EQ(RetornaUFDestinatario(f.db(), 1, 10, 0), u"MG"_s);
    EXPECT_EQ(RetornaUFDestinatario(f.db(), 1, 30, 1), u"PR"_s);
    EXPECT_EQ(RetornaUFDestinatario(f.db(), 1, 77, 0), QString());
}

} // namespace
