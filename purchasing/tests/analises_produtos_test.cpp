#include "purchasing/analises_produtos.h"

#include "framework/testing/two_workstations.h"
#include "purchasing/tests/purchasing_fixture.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QSqlQuery>

#include <atomic>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Users 1 ANA (administrator of the analyses), 2 BRUNO and 3 CARLA (inactive) of company 1;
// user 9 of company 2.
struct AnalisesSalvasTest : ::testing::Test {
    tarvo::purchasing::testing::PurchasingFixture f;
    void SetUp() override
    {
        f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES "
                  "(1, 2, 'BRUNO', 'S'), (1, 3, 'CARLA', 'N'), (2, 9, 'OUTRA', 'S')"_s);
        f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, PRODUTO) VALUES "
                  "('Estoques', 12, 2, 'Administrador Análises', 1)"_s);
        f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) "
                  "VALUES (1, 1, 'Estoques', 12, 2), (2, 2, 'Estoques', 12, 2)"_s);
    }
    NovaAnaliseProdutos nova(const QString &descricao, QList<int> usuarios = {1})
    {
        NovaAnaliseProdutos n;
        n.dados.descricao = descricao;
        n.dados.situacao = 2;
        n.dados.dadosFilial = true;
        n.usuarioNome = u"ANA SOUZA"_s;
        n.itens = {{1, u"cxdbpvgrdFabricante"_s, 1, 0}, {4, u"cxdbpvgrdVrVenda"_s, 3, 0}};
        n.usuarios = std::move(usuarios);
        return n;
    }
    int count(const QString &sql) { return f.db.scalar(sql).toInt(); }
};

} // namespace

TEST_F(AnalisesSalvasTest, AdministratorRightOfTheCompanyAndUser)
{
    EXPECT_TRUE(VerificaAdministradorAnalises(f.db, 1, 1));
    EXPECT_FALSE(VerificaAdministradorAnalises(f.db, 1, 2));
    EXPECT_FALSE(VerificaAdministradorAnalises(f.db, 2, 1));
}

TEST_F(AnalisesSalvasTest, AddedAnalysisComesBackWithItsLayoutAndFilters)
{
    const ResultadoAnalise r = AdicionaAnalise(f.db, 1, nova(u" giro por fabricante "_s, {1, 2}));
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, u"Análise adicionada com sucesso!"_s);
    EXPECT_EQ(r.codigo, 1);

    const QList<AnaliseProdutos> salvas = AnalisesSalvas(f.db, 1, 2);
    ASSERT_EQ(salvas.size(), 1);
    EXPECT_EQ(salvas[0].descricao, u"GIRO POR FABRICANTE"_s);
    EXPECT_EQ(salvas[0].situacao, 2);
    EXPECT_EQ(SituacaoAnalise(salvas[0].situacao), u"T"_s);
    EXPECT_TRUE(salvas[0].dadosFilial);
    EXPECT_FALSE(salvas[0].tributacaoDetalhada);

    const QList<report::PivotLayoutRow> itens = ItensAnalise(f.db, 1, r.codigo);
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[1].id, u"cxdbpvgrdVrVenda"_s);
    EXPECT_EQ(itens[1].area, 3);
    // Shared analyses only, of the company.
    EXPECT_TRUE(AnalisesSalvas(f.db, 1, 3).isEmpty());
    EXPECT_TRUE(AnalisesSalvas(f.db, 2, 2).isEmpty());

    // Codes run over the whole table, whatever the company.
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES "
              "(2, 1, 'ANA', 'S')"_s);
    EXPECT_EQ(AdicionaAnalise(f.db, 2, nova(u"OUTRA"_s)).codigo, 2);
}

TEST_F(AnalisesSalvasTest, FailedUserInsertLeavesNoAnalysis)
{
    struct Case {
        QList<int> usuarios;
    } cases[] = {{{1, 3}}, {{1, 9}}, {{1, 1}}};
    for (const Case &c : cases) {
        const ResultadoAnalise r = AdicionaAnalise(f.db, 1, nova(u"FALHA"_s, c.usuarios));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.mensagem.startsWith(u"ERRO ao tentar gravar usuários da análise!\rMsg."
                                          "Original: "_s))
            << r.mensagem.toStdString();
        EXPECT_EQ(r.tipo, u"E"_s);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ANALISES_PRODUTOS"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ANALISES_PRODUTOS_ITENS"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ANALISES_PRODUTOS_USUARIOS"_s), 0);
    // The code given back is the next add's.
    EXPECT_EQ(AdicionaAnalise(f.db, 1, nova(u"BOA"_s)).codigo, 1);
}

TEST_F(AnalisesSalvasTest, UpdateReplacesTheLayoutAndInactivationHidesIt)
{
    const int codigo = AdicionaAnalise(f.db, 1, nova(u"A"_s)).codigo;
    AnaliseProdutos a = AnalisesSalvas(f.db, 1, 1).value(0);
    a.situacao = 1;
    a.tributacaoDetalhada = true;
    ResultadoAnalise r = AtualizaAnalise(f.db, 1, a, u"ANA SOUZA"_s,
                                         {{0, u"cxdbpvgrdCodProd"_s, 1, 0}});
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, u"Análise atualizada com sucesso!"_s);
    const QList<report::PivotLayoutRow> itens = ItensAnalise(f.db, 1, codigo);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].id, u"cxdbpvgrdCodProd"_s);
    EXPECT_EQ(AnalisesSalvas(f.db, 1, 1).value(0).situacao, 1);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALTERACAO FROM CE_ANALISES_PRODUTOS"_s).toString(),
              u"ANA SOUZA"_s);

    // An area outside 0..3 is refused and the former layout stays.
    r = AtualizaAnalise(f.db, 1, a, u"ANA SOUZA"_s, {{0, u"cxdbpvgrdCodProd"_s, 7, 0}});
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith(u"ERRO ao tentar gravar itens da análise!"_s));
    EXPECT_EQ(ItensAnalise(f.db, 1, codigo).size(), 1);

    r = InativaAnalise(f.db, 1, codigo, u"ANA SOUZA"_s);
    EXPECT_EQ(r.mensagem, u"Análise inativada com sucesso!"_s);
    EXPECT_TRUE(AnalisesSalvas(f.db, 1, 1).isEmpty());
}

TEST_F(AnalisesSalvasTest, TwoWorkstationsAddingAtOnceGetDistinctCodes)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    QMutex mutex;
    QList<int> codigos;
    tarvo::testing::onTwoWorkstations(f.t, u"analises"_s, [&](int n, db::Database &db) {
        const ResultadoAnalise r = AdicionaAnalise(db, 1, nova(u"ANALISE %1"_s.arg(n)));
        QMutexLocker lock(&mutex);
        codigos.append(r.ok ? r.codigo : -1);
    });
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (QList<int>{1, 2}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_ANALISES_PRODUTOS_USUARIOS"_s), 2);
}

TEST_F(AnalisesSalvasTest, RegisterSavesActiveFlagAndAccessTogether)
{
    const int codigo = AdicionaAnalise(f.db, 1, nova(u"GIRO"_s, {1, 2})).codigo;
    AdicionaAnalise(f.db, 1, nova(u"MARGEM"_s));
    f.db.exec(u"INSERT INTO CE_ANALISES_PRODUTOS (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) "
              "VALUES (2, 50, 'DA OUTRA', 'S')"_s);
    EXPECT_EQ(PesquisaAnalises(f.db, 1, QString(), true).size(), 2);
    ASSERT_EQ(PesquisaAnalises(f.db, 1, u"gir"_s, false).size(), 1);

    AcessoAnalise acesso = CarregaUsuariosAcesso(f.db, 1, codigo);
    EXPECT_EQ(acesso.selecionados.size(), 2);
    EXPECT_TRUE(acesso.disponiveis.isEmpty());
    // The current user is available like any other when he has no access.
    EXPECT_EQ(CarregaUsuariosAcesso(f.db, 1, 0).disponiveis.size(), 2);

    RegistroAnalise r = PesquisaAnalises(f.db, 1, u"GIRO"_s, false).value(0);
    ResultadoAnalise s = SalvaDetalhesAnalise(f.db, 1, r, {}, u"ANA SOUZA"_s);
    EXPECT_EQ(s.mensagem, u"Atribua acesso a pelo menos um usuário!"_s);
    r.descricao = u"  "_s;
    EXPECT_EQ(SalvaDetalhesAnalise(f.db, 1, r, {1}, u"ANA"_s).mensagem,
              u"Informe uma descrição para a análise!"_s);

    // Inactive: saved without users, stamped; the centre shows it to nobody.
    r.descricao = u"giro antigo"_s;
    r.ativo = false;
    ASSERT_TRUE(SalvaDetalhesAnalise(f.db, 1, r, {}, u"ANA SOUZA"_s).ok);
    r = PesquisaAnalises(f.db, 1, u"GIRO"_s, false).value(0);
    EXPECT_EQ(r.descricao, u"GIRO ANTIGO"_s);
    EXPECT_EQ(r.usuarioInativacao, u"ANA SOUZA"_s);
    EXPECT_TRUE(AnalisesSalvas(f.db, 1, 2).isEmpty());

    // Active again: the stamp is cleared and a failed access row leaves the analysis as it was.
    r.ativo = true;
    s = SalvaDetalhesAnalise(f.db, 1, r, {2, 3}, u"ANA SOUZA"_s);
    EXPECT_TRUE(s.mensagem.startsWith(u"ERRO ao gravar acesso de usuários!"_s));
    EXPECT_FALSE(PesquisaAnalises(f.db, 1, u"GIRO"_s, false).value(0).ativo);
    ASSERT_TRUE(SalvaDetalhesAnalise(f.db, 1, r, {2}, u"ANA SOUZA"_s).ok);
    r = PesquisaAnalises(f.db, 1, u"GIRO"_s, false).value(0);
    EXPECT_TRUE(r.ativo);
    EXPECT_TRUE(r.usuarioInativacao.isEmpty());
    EXPECT_EQ(AnalisesSalvas(f.db, 1, 2).size(), 1);

    // Another company's analysis is not written from this one.
    RegistroAnalise outra{50, u"X"_s, true};
    EXPECT_FALSE(SalvaDetalhesAnalise(f.db, 1, outra, {1}, u"ANA"_s).ok);
}

// The typed text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search.
TEST_F(AnalisesSalvasTest, SearchTakesTypedTextLiterally)
{
    f.db.exec(u"INSERT INTO CE_ANALISES_PRODUTOS (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) VALUES "
              "(1, 1, 'GIRO 50% A', 'S'), (1, 2, 'GIRO 50X A', 'S'), (1, 3, 'CURVA_A', 'S'),"
              " (1, 4, 'CURVAXA', 'S'), (1, 5, 'D''ARC; -- FIM', 'S'), (1, 6, 'BARRA\\X', 'S')"_s);
    const struct {
        QString texto;
        QList<int> codigos;
    } casos[] = {
        {u"50%"_s, {1}},
        {u"curva_"_s, {3}},
        {u"%"_s, {1}},
        {u"_"_s, {3}},
        {u"d'arc"_s, {5}},
        {u"; --"_s, {5}},
        {u"' OR '1' = '1"_s, {}},
        {u"\\"_s, {6}},
        {u"giro"_s, {1, 2}},
    };
    for (const auto &c : casos) {
        QList<int> codigos;
        for (const RegistroAnalise &r : PesquisaAnalises(f.db, 1, c.texto, false))
            codigos << r.codigo;
        std::sort(codigos.begin(), codigos.end());
        EXPECT_EQ(codigos, c.codigos) << c.texto.toStdString();
    }
}
