#include "invoicing/sale_fiscal_treatment.h"

#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::testing::ScriptedMessages;

namespace {

struct Escolha {
    const char *name;
    int movementType;
    int customer;
    const char *uf;
    int expected;
};

class TratamentoFiscalVenda : public ::testing::TestWithParam<Escolha> {};

TEST_P(TratamentoFiscalVenda, ChosenByStateAndCustomerKind)
{
    const Escolha &c = GetParam();
    FiscalDatabase f;
    ScriptedMessages boxes;
    EXPECT_EQ(invoicing::RetornaTratamentoFiscalVenda(f.db(), F::kEmpresa, c.customer, F::kFilialSP,
                                                      c.movementType, QString::fromLatin1(c.uf)),
              c.expected)
        << c.name;
    EXPECT_TRUE(boxes.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TratamentoFiscalVenda,
    ::testing::Values(
        Escolha{"basic, in the state", F::kTipoBasico, F::kClientePJ, "SP", F::kTratVendaEstado},
        Escolha{"basic, outside", F::kTipoBasico, F::kClientePJ, "MG", F::kTratVendaFora},
        Escolha{"basic, sp against SP is outside", F::kTipoBasico, F::kClientePJ, "sp",
                F::kTratVendaFora},
        Escolha{"person in the state", F::kTipoAvancado, F::kClientePF, "SP", 11},
        Escolha{"company in the state", F::kTipoAvancado, F::kClientePJ, "SP", 12},
        // Rule 3 does not look at IE: an exempt small company is SNEPP.
        Escolha{"ISENTO small company, MEI N, in the state", F::kTipoAvancado, F::kClienteEppIsento,
                "SP", 13},
        Escolha{"ISENTO not small, in the state", F::kTipoAvancado, F::kClienteIsento, "SP", 15},
        Escolha{"MEI in the state", F::kTipoAvancado, F::kClienteMei, "SP", 14},
        Escolha{"MEI outside is SNEPP", F::kTipoAvancado, F::kClienteMei, "MG", 23},
        Escolha{"person outside", F::kTipoAvancado, F::kClientePF, "MG", 21},
        Escolha{"company, sp against SP is outside", F::kTipoAvancado, F::kClientePJ, "sp", 22},
        Escolha{"ISENTO outside", F::kTipoAvancado, F::kClienteIsento, "RJ", 24}));

struct Recusa {
    const char *name;
    int branch;
    int movementType;
    int customer;
    const char *uf;
    const char *message;
    MessageIcon icon;
};

class TratamentoFiscalRecusado : public ::testing::TestWithParam<Recusa> {};

TEST_P(TratamentoFiscalRecusado, GivesZeroAfterItsMessage)
{
    const Recusa &c = GetParam();
    FiscalDatabase f;
    ScriptedMessages boxes;
    EXPECT_EQ(invoicing::RetornaTratamentoFiscalVenda(f.db(), F::kEmpresa, c.customer, c.branch,
                                                      c.movementType, QString::fromLatin1(c.uf)),
              0)
        << c.name;
    ASSERT_EQ(boxes.count(), 1) << c.name;
    EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.message)) << c.name;
    EXPECT_EQ(boxes.last().icon, c.icon) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TratamentoFiscalRecusado,
    ::testing::Values(
        Recusa{"branch without TDIVISAO", F::kFilialSemCadastro, F::kTipoAvancado, F::kClientePJ,
               "SP", "Não foi possível encontrar a UF da filial selecionada", MessageIcon::Error},
        // The MG branch has no VD_TIPOMOVTOXNF row: the column the customer would take speaks.
        Recusa{"advanced without the branch's row", F::kFilialMG, F::kTipoAvancado,
               F::kClienteEppMG, "MG",
               "Tratamento fiscal para venda no estado - EPP-ME/Simples Nacional, não selecionado "
               "para o tipo de movimento da venda.",
               MessageIcon::Information},
        Recusa{"advanced without the branch's row, outside", F::kFilialMG, F::kTipoAvancado,
               F::kClientePF, "SP",
               "Tratamento fiscal para venda fora do estado - Pessoa Física, não selecionado "
               "para o tipo de movimento da venda.",
               MessageIcon::Information},
        Recusa{"basic without the out-of-state treatment", F::kFilialSP, F::kTipoSemFora,
               F::kClientePJ, "MG",
               "Tratamento fiscal para venda fora do estado não selecionado para o tipo de "
               "movimento da venda: VENDA LOCAL",
               MessageIcon::Information},
        Recusa{"no movement type reads as basic without treatments", F::kFilialSP, 99,
               F::kClientePJ, "SP",
               "Tratamento fiscal para venda no estado não selecionado para o tipo de movimento "
               "da venda: ",
               MessageIcon::Information}));

TEST(TratamentoFiscalVenda, AnEmptyColumnOfTheBranchRowIsRefusedByItsMessage)
{
    FiscalDatabase f;
    f.db().exec(u"UPDATE VD_TIPOMOVTOXNF SET COD_TRAT_EST_MEI = NULL"_s);
    ScriptedMessages boxes;
    EXPECT_EQ(invoicing::RetornaTratamentoFiscalVenda(f.db(), F::kEmpresa, F::kClienteMei,
                                                      F::kFilialSP, F::kTipoAvancado, u"SP"_s),
              0);
    EXPECT_EQ(boxes.texts(), QStringList{u"Tratamento fiscal para venda no estado - Clientes MEI, "
                                         "não selecionado para o tipo de movimento da venda."_s});
}

TEST(TratamentoFiscalVenda, CallersThatGatherRefusalsGetTheTextAndNoBox)
{
    FiscalDatabase f;
    ScriptedMessages boxes;
    QString mensagem = u"anterior"_s;
    EXPECT_EQ(invoicing::RetornaTratamentoFiscalVenda(f.db(), F::kEmpresa, F::kClientePJ,
                                                      F::kFilialSemCadastro, F::kTipoBasico,
                                                      u"SP"_s, mensagem),
              0);
    EXPECT_EQ(mensagem, u"Não foi possível encontrar a UF da filial selecionada"_s);
    EXPECT_EQ(invoicing::RetornaTratamentoFiscalVenda(f.db(), F::kEmpresa, F::kClientePJ,
                                                      F::kFilialSP, F::kTipoBasico, u"SP"_s,
                                                      mensagem),
              F::kTratVendaEstado);
    EXPECT_TRUE(mensagem.isEmpty());
    EXPECT_TRUE(boxes.empty());
}

} // namespace
