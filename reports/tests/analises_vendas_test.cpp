// Saved sales analyses: the management right checked by every write, the analyses a user is
// granted, a layout with a filter-area field coming back there, a failing grant leaving
// nothing, updates replacing the fields, two workstations adding at once, and the register's
// user lists, checks and rewritten grants.
#include "reports/analises_vendas.h"

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/report/pivot_model.h"
#include "framework/testing/failing_table.h"
#include "reports/detalhes_analises_vendas.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// User 1 GERENTE holds the management right; 2 VENDEDOR does not.
struct AnalisesVendas : ::testing::Test, reports::testing::VendasFixture {
    // Company 1 gets a second user without the right, and company 2 gets a user with the same code
    // as the manager, so the tests can tell a check by company and user from one by user code
    // alone.
    AnalisesVendas()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES"
                " (1, 2, 'VENDEDOR'), (2, 1, 'OUTRA EMPRESA')"_s);
        // The menu entry is deleted first so that the insert cannot clash with a row already
        // registered under system 'Vendas', menu 18, item 2.
        db.exec(u"DELETE FROM TMENU WHERE SISTEMA = 'Vendas' AND MENU = 18 AND ITEM = 2"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
                " VALUES ('Vendas', 18, 2, 'Gerenciar Análises', 'S', 1)"_s);
        // The right is this row: it repeats the menu entry's system, menu, item and product for
        // user 1 of company 1. Without it every add made as user 1 would be refused.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " PRODUTO) VALUES (1, 1, 'Vendas', 18, 2, 1)"_s);
    }
    // A valid analysis with three fields, granted to the users given. The blanks around the
    // description are deliberate: the tests expect it stored as "VENDAS POR MARCA".
    NovaAnaliseVendas nova(const QList<int> &usuarios) const
    {
        return {.descricao = u" VENDAS POR MARCA "_s,
                .filtros = {.filial = 2, .itens = 2, .tipoData = 1, .finalizado = true,
                            .aberto = true},
                .itens = {{0, u"dbpvtCodCli"_s, 1, 0}, {4, u"dbpvtMarca"_s, 2, 0},
                          {9, u"dbpvtVrTotal"_s, 3, 0}},
                .usuarios = usuarios};
    }
    // Meant for SELECT COUNT, which returns a row even over an empty table, so 0 here means that
    // no row matched.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

// Keeps the order of the list, so comparing the codes also checks the sorting.
QList<int> codigos(const QList<AnaliseVendas> &as)
{
    QList<int> out;
    for (const AnaliseVendas &a : as)
        out << a.codigo;
    return out;
}

} // namespace

TEST_F(AnalisesVendas, EachWriteChecksTheManagementRightAgain)
{
    ASSERT_TRUE(AdicionaAnaliseVendas(db, 1, 1, nova({1, 2})).ok);
    EXPECT_TRUE(VerificaPermissaoAnalises(db, 1, 1));
    EXPECT_FALSE(VerificaPermissaoAnalises(db, 1, 2));
    EXPECT_FALSE(VerificaPermissaoAnalises(db, 2, 1)) << "the right is the company's";
    // Each write would leave a trace that the checks after the loop look for: the add a second
    // header, the update no fields in place of three (its list is empty), the inactivation an
    // ATIVO other than 'S'.
    const QList<std::function<ResultadoAnaliseVendas()>> escritas{
        [&] { return AdicionaAnaliseVendas(db, 1, 2, nova({2})); },
        [&] { return AtualizaAnaliseVendas(db, 1, 2, 1, {}, {}); },
        [&] { return InativaAnaliseVendas(db, 1, 2, 1); },
    };
    for (const auto &escreve : escritas) {
        const ResultadoAnaliseVendas r = escreve();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, u"Você não possui permissão para gerenciar as análises de vendas!"_s);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES_ITENS"_s), 3) << "the fields stay";
    EXPECT_EQ(db.scalar(u"SELECT ATIVO FROM VD_ANALISES"_s).toString(), u"S"_s);
}

TEST_F(AnalisesVendas, AUserSeesOnlyTheActiveAnalysesGrantedToHimInHisCompany)
{
    const int daEquipe = AdicionaAnaliseVendas(db, 1, 1, nova({1, 2})).codigo;
    // Added second but first by description ("A MARGEM" before "VENDAS POR MARCA"), so the
    // expected order cannot come from the order of insertion.
    NovaAnaliseVendas doGerente = nova({1});
    doGerente.descricao = u"A MARGEM"_s;
    const int soGerente = AdicionaAnaliseVendas(db, 1, 1, doGerente).codigo;
    const int inativa = AdicionaAnaliseVendas(db, 1, 1, nova({1, 2})).codigo;
    ASSERT_TRUE(InativaAnaliseVendas(db, 1, 1, inativa).ok);
    // Written by SQL because user 1 has no management right in company 2 and the add would be
    // refused. The grant names user code 2, which also exists in company 1: a list filtered by
    // user alone would show analysis 99 to VENDEDOR.
    db.exec(u"INSERT INTO VD_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) VALUES"
            " (2, 99, 'OUTRA', 'S')"_s);
    db.exec(u"INSERT INTO VD_ANALISES_USUARIOS (COD_EMP, COD_ANALISE, COD_USER) VALUES"
            " (2, 99, 2)"_s);

    EXPECT_EQ(codigos(CarregaAnalisesSalvas(db, 1, 2)), QList<int>{daEquipe});
    EXPECT_EQ(codigos(CarregaAnalisesSalvas(db, 1, 1)), (QList<int>{soGerente, daEquipe}))
        << "by description";
    EXPECT_TRUE(CarregaAnalisesSalvas(db, 1, 3).isEmpty());
    // The inactivation receives the user's code, 1, and stores the user's name.
    EXPECT_EQ(db.scalar(u"SELECT USUARIO_INATIVACAO FROM VD_ANALISES WHERE COD_ANALISE = ?"_s,
                        {inativa})
                  .toString(),
              u"GERENTE"_s);
}

TEST_F(AnalisesVendas, AFilterAreaFieldIsStoredWithAreaTwoAndComesBackThere)
{
    using report::PivotArea;
    // Builds a fresh model on each call. The second one starts with no layout, so whatever it
    // shows after applyLayout came from the stored rows and not from the first model.
    const auto campos = [] {
        return report::PivotModel({{.id = u"dbpvtCodCli"_s, .column = u"COD_CLI"_s},
                                   {.id = u"dbpvtMarca"_s, .column = u"MARCA"_s},
                                   {.id = u"dbpvtCidade"_s, .column = u"CIDADE"_s},
                                   {.id = u"dbpvtVrTotal"_s, .column = u"VR_TOTAL"_s}});
    };
    report::PivotModel tela = campos();
    tela.place(u"dbpvtCodCli"_s, PivotArea::Row, 0);
    tela.place(u"dbpvtMarca"_s, PivotArea::Filter, 0);
    tela.place(u"dbpvtVrTotal"_s, PivotArea::Data, 0);
    // Granted to user 2 alone: the analysis is loaded back as that user, and the unfiltered query
    // on the grants below has a single row to read.
    NovaAnaliseVendas a = nova({2});
    a.itens = tela.layoutRows();
    const ResultadoAnaliseVendas r = AdicionaAnaliseVendas(db, 1, 1, a);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, u"Análise adicionada com sucesso!"_s);

    EXPECT_EQ(db.scalar(u"SELECT AREA FROM VD_ANALISES_ITENS WHERE CAMPO = 'dbpvtMarca'"_s).toInt(),
              2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES_ITENS WHERE CAMPO = 'dbpvtCidade'"_s), 0)
        << "a hidden field has no row";
    report::PivotModel outra = campos();
    outra.applyLayout(ItensAnaliseVendas(db, 1, r.codigo));
    const report::PivotField *marca = outra.field(u"dbpvtMarca"_s);
    EXPECT_TRUE(marca->visible);
    EXPECT_EQ(marca->area, PivotArea::Filter);
    EXPECT_FALSE(outra.field(u"dbpvtCidade"_s)->visible);

    // value(0) gives a default analysis when the list is empty, so a missing grant fails the
    // comparisons below instead of reading past the end.
    const AnaliseVendas salva = CarregaAnalisesSalvas(db, 1, 2).value(0);
    EXPECT_EQ(salva.descricao, u"VENDAS POR MARCA"_s);
    EXPECT_EQ(salva.filtros, a.filtros) << "the filters, never the period";
    // Each grant row carries its own copy of the description, trimmed like the header's.
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO_ANALISE FROM VD_ANALISES_USUARIOS"_s).toString(),
              u"VENDAS POR MARCA"_s);
}

TEST_F(AnalisesVendas, AFailingGrantLeavesNeitherHeaderNorFields)
{
    tarvo::testing::FalhaAoGravar falha(db, u"VD_ANALISES_USUARIOS"_s, u"acesso recusado"_s);
    const ResultadoAnaliseVendas r = AdicionaAnaliseVendas(db, 1, 1, nova({1, 2}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.tipo, u"E"_s);
    EXPECT_TRUE(r.mensagem.startsWith(u"ERRO ao tentar gravar usuários da análise!"_s))
        << r.mensagem.toStdString();
    falha.encerra();
    // The add is all or nothing: the header and its three fields must not outlive the refused
    // grants, or an analysis that no user can see would remain.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES"_s), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES_ITENS"_s), 0);
}

TEST_F(AnalisesVendas, AnUpdateReplacesTheFieldsAndFiltersAndKeepsTheGrants)
{
    const int codigo = AdicionaAnaliseVendas(db, 1, 1, nova({1, 2})).codigo;
    // The branch, items, date type and finalised values all differ from those of nova() (2, 2, 1
    // and true there), so a filter the update failed to store would show in the comparison.
    const FiltrosAnaliseVendas filtros{.filial = 0, .itens = 1, .tipoData = 0,
                                       .finalizado = false, .cancelado = true};
    const ResultadoAnaliseVendas r =
        AtualizaAnaliseVendas(db, 1, 1, codigo, filtros, {{3, u"dbpvtCidade"_s, 0, 0}});
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    EXPECT_EQ(r.mensagem, u"Análise atualizada com sucesso!"_s);
    const QList<report::PivotLayoutRow> itens = ItensAnaliseVendas(db, 1, codigo);
    // One row, not four: the three old fields are removed before or as the new one is stored. The
    // update takes no user list, which is why both grants must still be there.
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens[0].id, u"dbpvtCidade"_s);
    EXPECT_EQ(CarregaAnalisesSalvas(db, 1, 2).value(0).filtros, filtros);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES_USUARIOS"_s), 2);
    EXPECT_EQ(db.scalar(u"SELECT USUARIO_ALTERACAO FROM VD_ANALISES"_s).toString(),
              u"GERENTE"_s);
}

TEST_F(AnalisesVendas, AValueNotFittingItsColumnIsRefusedWithTheFieldNamed)
{
    NovaAnaliseVendas a = nova({1});
    // The rest of the analysis is valid, so the 61 letters are the one reason for the refusal, and
    // the message has to name the column.
    a.descricao = QString(61, u'X');
    const ResultadoAnaliseVendas r = AdicionaAnaliseVendas(db, 1, 1, a);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.contains(u"DESCRICAO"_s)) << r.mensagem.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES"_s), 0);
}

TEST_F(AnalisesVendas, TheInitialDateGoesBackThreeYearsAtMost)
{
    // Three years back from 25/03/2024 is 25/03/2021, and the day after it is the first allowed.
    // With both ends counted, the period is exactly three years.
    EXPECT_EQ(PrimeiraDataAnalise(QDate(2024, 3, 25)), QDate(2021, 3, 26));
}

TEST_F(AnalisesVendas, TwoWorkstationsAddingAtOnceGetDistinctCodes)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    const db::ConnectionSettings settings = t.settings();
    std::atomic<int> falhas{0};
    const NovaAnaliseVendas analise = nova({2});
    // Runs in both threads. Each opens its own connection, since a Qt SQL connection may be used
    // only in the thread that created it. Exceptions are counted as failures here because one
    // leaving a std::thread's function ends the whole program.
    const auto grava = [&] {
        try {
            auto outra = db::Database::open(settings, u"analises"_s);
            for (int i = 0; i < 10; ++i)
                if (!AdicionaAnaliseVendas(*outra, 1, 1, analise).ok)
                    ++falhas;
        } catch (...) {
            ++falhas;
        }
    };
    std::thread a(grava);
    std::thread b(grava);
    // Both threads must end before the counter is read and before the locals they hold by
    // reference go away.
    a.join();
    b.join();
    ASSERT_EQ(falhas.load(), 0);
    // Two threads of ten adds with one grant each give 20 codes and 20 grants. Two adds taking the
    // same code would lower the distinct count.
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT COD_ANALISE) FROM VD_ANALISES"_s), 20);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES_USUARIOS"_s), 20);
}

namespace {

QStringList nomes(const QList<UsuarioAnaliseVendas> &us)
{
    QStringList out;
    for (const UsuarioAnaliseVendas &u : us)
        out << u.nome;
    return out;
}

} // namespace

TEST_F(AnalisesVendas, TheRegistersUserListsSplitTheCompanysActiveUsers)
{
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
            " (1, 3, 'ANA', 'S'), (1, 4, 'INATIVO', 'N')"_s);
    // The update names no company, so user 1 of company 2 becomes active too and must still stay
    // out of company 1's lists.
    db.exec(u"UPDATE TUSUARIOS SET ATIVO = 'S' WHERE COD_USER IN (1, 2)"_s);
    // User 4 is inactive yet granted: he is listed among the selected, where his access can be
    // seen, but is not offered among the available.
    const int codigo = AdicionaAnaliseVendas(db, 1, 1, nova({1, 4})).codigo;
    const UsuariosAnaliseVendas u = CarregaUsuariosAnalise(db, 1, codigo);
    // ANA has code 3 and VENDEDOR code 2, so this order is by name and not by code.
    EXPECT_EQ(nomes(u.disponiveis), (QStringList{u"ANA"_s, u"VENDEDOR"_s}));
    EXPECT_EQ(nomes(u.selecionados), (QStringList{u"GERENTE"_s, u"INATIVO"_s}));
    // Code 0 has no grants, so nobody is selected.
    EXPECT_TRUE(CarregaUsuariosAnalise(db, 1, 0).selecionados.isEmpty());
    // Every active user already granted: nobody is left to give access to.
    db.exec(u"INSERT INTO VD_ANALISES_USUARIOS (COD_EMP, COD_ANALISE, COD_USER) VALUES"
            " (1, ?, 2), (1, ?, 3)"_s,
            {codigo, codigo});
    EXPECT_TRUE(CarregaUsuariosAnalise(db, 1, codigo).disponiveis.isEmpty());
}

TEST_F(AnalisesVendas, TheRegistersSaveChecksAndRewritesTheGrantsAsAWhole)
{
    const int codigo = AdicionaAnaliseVendas(db, 1, 1, nova({1, 2})).codigo;
    struct Caso {
        QString descricao;
        bool ativo;
        QList<int> usuarios;
        // No value means that the analysis is accepted.
        std::optional<QString> recusa;
    };
    // A blank description is refused even when inactive. Missing users are refused for an active
    // analysis and accepted for an inactive one, as the second and third cases differ in that
    // alone.
    const Caso casos[] = {
        {u"  "_s, false, {1}, u"Informe uma descrição para a análise!"_s},
        {u"VENDAS"_s, true, {}, u"Atribua acesso a pelo menos um usuário!"_s},
        {u"VENDAS"_s, false, {}, std::nullopt},
        {u"VENDAS"_s, true, {2}, std::nullopt},
    };
    for (const Caso &c : casos)
        EXPECT_TRUE(ValidaAnalise(c.descricao, c.ativo, c.usuarios) == c.recusa)
            << c.descricao.toStdString();
    // This write reports a missing right by throwing, unlike the add, which returns a result with
    // ok false. The count after it shows both grants untouched.
    EXPECT_THROW(GravaUsuariosAnalise(db, 1, 2, codigo, u"VENDAS"_s, {2}), Error)
        << "a user without the right";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES_USUARIOS"_s), 2);
    GravaUsuariosAnalise(db, 1, 1, codigo, u" VENDAS DE UMA DESCRICAO BEM MAIS LONGA "_s, {2});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VD_ANALISES_USUARIOS"_s), 1);
    // The grant's copy is trimmed and then cut to 30 characters, where the header's too long
    // description is refused. Had the leading blank been counted, the text would end in "BEM M".
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO_ANALISE FROM VD_ANALISES_USUARIOS WHERE COD_USER = 2"_s)
                  .toString(),
              u"VENDAS DE UMA DESCRICAO BEM MA"_s);
    EXPECT_EQ(codigos(CarregaAnalisesSalvas(db, 1, 1)), QList<int>{})
        << "the manager's grant was withdrawn";
    db::Dataset lista(db);
    db.exec(u"INSERT INTO VD_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) VALUES"
            " (2, 90, 'VENDAS POR MARCA', 'S')"_s);
    // Typed in lower case, the text still finds "VENDAS POR MARCA". The header keeps that
    // description: the save above changed the one in the grants.
    PesquisaAnalises(lista, 1, u"marca"_s, true, false);
    EXPECT_EQ(lista.RecordCount(), 1) << "the current company's only";
}

// A search by similarity takes the typed text as data: LIKE's own characters match only
// themselves, and quotes, ";" and "--" neither break the statement nor widen the search.
TEST_F(AnalisesVendas, TheSearchTakesTypedTextLiterally)
{
    // The descriptions come in pairs that differ where a wildcard would match: "50%" taken as a
    // pattern would also find 82, and "curva_" would also find 84.
    db.exec(u"INSERT INTO VD_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) VALUES"
            " (1, 81, 'GIRO 50% A', 'S'), (1, 82, 'GIRO 50X A', 'S'), (1, 83, 'CURVA_A', 'S'),"
            " (1, 84, 'CURVAXA', 'S'), (1, 85, 'D''ARC; -- FIM', 'S')"_s);
    // A lone "_" read as a wildcard would match all five rows, and here it finds just 83. With
    // semelhanca false the whole description has to match, still ignoring case.
    const struct {
        QString texto;
        bool semelhanca;
        QList<int> codigos;
    } casos[] = {
        {u"50%"_s, true, {81}},         {u"curva_"_s, true, {83}},
        {u"_"_s, true, {83}},           {u"d'arc"_s, true, {85}},
        {u"; --"_s, true, {85}},        {u"' OR '1' = '1"_s, true, {}},
        {u"giro"_s, true, {81, 82}},    {u"d'arc; -- fim"_s, false, {85}},
        {u"' OR '1' = '1"_s, false, {}},
    };
    for (const auto &c : casos) {
        db::Dataset lista(db);
        PesquisaAnalises(lista, 1, c.texto, c.semelhanca, false);
        QList<int> achadas;
        for (lista.First(); !lista.Eof(); lista.Next())
            achadas << lista.FieldByName(u"COD_ANALISE"_s).AsInteger();
        // Sorted because the cases list their codes in ascending order and the order of the search
        // is not what is tested here.
        std::sort(achadas.begin(), achadas.end());
        EXPECT_EQ(achadas, c.codigos) << c.texto.toStdString();
    }
}
