#include "purchasing/centro_custo_compras.h"
#include "purchasing/tests/requisition_fixture.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using Fixture = tarvo::purchasing::testing::RequisitionFixture;

namespace {

TEST(CostCentreCode, GroupsPaddedCutOrZero)
{
    struct Caso {
        int filial;
        QString depto, secao, local, esperado;
    };
    const Caso casos[] = {
        {2, u"5"_s, u"12"_s, QString(), u"001.002.005.012.000"_s},
        {0, u"5"_s, u"12"_s, u"3"_s, u"001.000.000.000.000"_s},
        {2, QString(), QString(), QString(), u"001.002.000.000.000"_s},
        {2, u"12345"_s, u"7"_s, u"8"_s, u"001.002.123.007.008"_s},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ComporCodigoCentroCusto(1, c.filial, c.depto, c.secao, c.local), c.esperado)
            << c.esperado.toStdString();
}

struct Centros : Fixture {
    CentroCusto centro(int id, int depto = 0, int secao = 0, int local = 0, bool ativo = true)
    {
        CentroCusto c;
        c.empresa = 1;
        c.id = id;
        c.idInformado = true;
        c.filial = 2;
        c.depto = depto;
        c.secao = secao;
        c.local = local;
        c.ativo = ativo;
        c.abrev = u"cc %1"_s.arg(id);
        return c;
    }
    RecusaCentroCusto grava(CentroCusto c, bool inserindo = true)
    {
        return GravaCentroCusto(db, c, inserindo);
    }
};

TEST(CostCentreRegister, ComposedCodeStoredFromTheLevelsCodes)
{
    Centros f;
    ASSERT_FALSE(f.grava(f.centro(10, 50, 120)));
    ASSERT_FALSE(f.grava(f.centro(11, 50, 130, 703)));
    EXPECT_EQ(f.db.scalar(u"SELECT CENTRO_CUSTO || '/' || ABREV FROM CC_CENTRO_CUSTO WHERE "
                          "ID_CENTRO_CUSTO = 10"_s)
                  .toString(),
              u"001.002.005.012.000/CC 10"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT CENTRO_CUSTO FROM CC_CENTRO_CUSTO WHERE ID_CENTRO_CUSTO = 11"_s)
                  .toString(),
              u"001.002.005.013.009"_s);
}

TEST(CostCentreRegister, RequiredFieldsAndReducedCode)
{
    Centros f;
    CentroCusto semCodigo = f.centro(0);
    semCodigo.idInformado = false;
    CentroCusto semFilial = f.centro(5);
    semFilial.filial = 0;
    const QList<QPair<CentroCusto, QString>> casos = {
        {semCodigo, u"Informe o Código Reduzido!"_s},
        {f.centro(0), u"Código Reduzido deve ser diferente de 0!"_s},
        {semFilial, u"Informe a filial!"_s},
        {f.centro(1, 50), u"Código reduzido já está em uso!"_s},
    };
    for (const auto &[c, mensagem] : casos)
        EXPECT_EQ(f.grava(c).mensagem, mensagem);
    // Another company's reduced code is free here.
    CentroCusto outra = f.centro(1, 50);
    outra.empresa = 2;
    EXPECT_FALSE(f.grava(outra));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_CENTRO_CUSTO"_s), 2);
}

TEST(CostCentreRegister, ChainMustFollowDepartmentAndSection)
{
    Centros f;
    const QList<QPair<CentroCusto, QString>> casos = {
        {f.centro(20, 50, 120, 703), u"Informe um local da seção:\nSECAO 12"_s},
        {f.centro(21, 50, 0, 701), u"Para vincular um local, informe a seção!"_s},
        {f.centro(22, 0, 120), u"Informe uma seção do departamento:\n"_s},
    };
    for (const auto &[c, mensagem] : casos)
        EXPECT_EQ(f.grava(c).mensagem, mensagem);
    EXPECT_EQ(f.grava(f.centro(20, 50, 120, 703)).campo, CampoCentroCusto::Local);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_CENTRO_CUSTO"_s), 1);
}

TEST(CostCentreRegister, ExactDuplicateBlockedActiveOrNot)
{
    Centros f;
    ASSERT_FALSE(f.grava(f.centro(30, 50, 120, 701, false)));
    EXPECT_EQ(f.grava(f.centro(31, 50, 120, 701, false)).mensagem,
              u"Cadastro bloqueado! Já existe o centro de custo:\nCód. Reduzido  : 30\n"
              "Centro de Custo: 001.002.005.012.007"_s);
    // The branch-only centre 1 of the fixture is a duplicate of another branch-only one.
    EXPECT_TRUE(f.grava(f.centro(32)).mensagem.contains(u"Cód. Reduzido  : 1\n"_s));
}

TEST(CostCentreRegister, ActiveCentresNeverOverlapAlongTheChain)
{
    Centros f;
    ASSERT_FALSE(f.grava(f.centro(40, 50)));
    const QString bloqueio = u"Cadastro bloqueado! Já existe o centro de custo:\n"
                             "Cód. Reduzido  : 40\nCentro de Custo: 001.002.005.000.000"_s;
    EXPECT_EQ(f.grava(f.centro(41, 50, 120)).mensagem, bloqueio);
    EXPECT_EQ(f.grava(f.centro(42, 50, 120, 701)).mensagem, bloqueio);
    // Saved inactive it passes, and an inactive one blocks nobody.
    ASSERT_FALSE(f.grava(f.centro(41, 50, 120, 0, false)));
    ASSERT_FALSE(f.grava(f.centro(40, 50, 0, 0, false), false));
    ASSERT_FALSE(f.grava(f.centro(43, 50, 120, 701)));
    ASSERT_FALSE(f.grava(f.centro(44, 50, 120, 702)));
    // An active section centre below blocks the department-only one, and the section-only one.
    EXPECT_TRUE(f.grava(f.centro(40, 50), false).mensagem.contains(u": 43\n"_s));
    EXPECT_TRUE(f.grava(f.centro(41, 50, 120), false).mensagem.contains(u": 43\n"_s));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_CENTRO_CUSTO WHERE ATIVO = 'S'"_s), 3);
}

TEST(CostCentreRegister, CentreInUseIsNotDeleted)
{
    Centros f;
    ASSERT_FALSE(f.grava(f.centro(50, 50)));
    f.db.exec(u"INSERT INTO CC_REQ_ITEM (COD_EMP, COD_REQ, ITEM, ID_CENTRO_CUSTO) "
              "VALUES (1, 1, 1, 50)"_s);
    EXPECT_EQ(ExcluiCentroCusto(f.db, 1, 50),
              u"Centro de custo utilizado em requisições de compra!\nExclusão não permitida!"_s);
    EXPECT_EQ(ExcluiCentroCusto(f.db, 1, 1), QString());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_CENTRO_CUSTO"_s), 1);
}

TEST(CostCentreRegister, TwoWorkstationsOverlappingCentresKeepOne)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Centros f;
    std::atomic<int> recusas = 0;
    tarvo::testing::onTwoWorkstations(f.t, u"centro de custo"_s, [&](int n, db::Database &db) {
        CentroCusto c = f.centro(60 + n, 50, n == 0 ? 0 : 120);
        if (GravaCentroCusto(db, c, true))
            ++recusas;
    });
    EXPECT_EQ(recusas, 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_CENTRO_CUSTO WHERE ID_CENTRO_CUSTO >= 60"_s), 1);
}

} // namespace
