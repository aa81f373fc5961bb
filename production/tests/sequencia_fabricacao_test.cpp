// Fabrication sequences: lines edited in memory (SEQ after the highest, moves by exchange), one
// sequence per company, branch and product under a key, posts of the branch only, the audit
// rows in the save's and the delete's transaction.

#include "production/sequencia_fabricacao.h"

#include "producao_fixture.h"

#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Gives user 5 the rights to include, change and delete on the menu item, adds post 4 to branch 1,
// and links product 10 to one post in each branch. Posts 2 and 4 have no link to product 10, yet
// sequences using them are saved. Product 20 gets no link here, which serves the refusal tested
// below.
struct Fixture : ProducaoFixture {
    Fixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'PCP', 1, 6, 'S', 'S', 'S')"_s);
        posto(4, 1, u"EMBALADORA"_s);
        vinculo(1, 10, 1);
        vinculo(2, 10, 3);
    }
    // Returns an unsaved sequence (code 0) of product 10, its lines added through the real
    // function so that SEQ is assigned as in use. EXPECT is needed because GoogleTest's ASSERT
    // can't be used in a function that returns a value.
    SequenciaFabricacao sequencia(int filial, const QList<int> &postos)
    {
        SequenciaFabricacao s{0, filial, 10, {}};
        for (int p : postos)
            EXPECT_TRUE(AdicionaPostoSequencia(s, p, u"POSTO %1"_s.arg(p)).aceita());
        return s;
    }
};

// Keeps the order of the lines in memory, so a comparison checks the position of each post as well
// as its SEQ.
QList<std::pair<int, int>> postosESeq(const SequenciaFabricacao &s)
{
    QList<std::pair<int, int>> l;
    for (const LinhaSequencia &x : s.linhas)
        l << std::pair(x.codPosto, x.seq);
    return l;
}

TEST(SequenciaFabricacao, LinesFollowTheHighestSeqAndMoveByExchange)
{
    SequenciaFabricacao s{0, 1, 10, {}};
    EXPECT_EQ(AdicionaPostoSequencia(s, 0, QString()).mensagem, u"Informe o posto!"_s);
    for (int p : {1, 2, 4})
        ASSERT_TRUE(AdicionaPostoSequencia(s, p, u"P"_s).aceita());
    EXPECT_EQ(AdicionaPostoSequencia(s, 2, u"P"_s).mensagem,
              u"Posto/Máquina já existente no Sequenciamento de Fabricação do Produto!"_s);
    // Removing post 2 leaves SEQ 1 and 3. The next post must take 4, the highest plus one;
    // counting the lines would give 3 again and two posts with the same SEQ.
    RemovePostoSequencia(s, 2);
    ASSERT_TRUE(AdicionaPostoSequencia(s, 7, u"P"_s).aceita());
    EXPECT_EQ(postosESeq(s), (QList<std::pair<int, int>>{{1, 1}, {4, 3}, {7, 4}}));
    const struct {
        int posto;
        bool cima, move;
        QList<std::pair<int, int>> depois;
    } casos[] = {
        {1, true, false, {{1, 1}, {4, 3}, {7, 4}}},  // the first up
        {7, false, false, {{1, 1}, {4, 3}, {7, 4}}}, // the last down
        {4, true, true, {{4, 1}, {1, 3}, {7, 4}}},
        {4, false, true, {{1, 1}, {4, 3}, {7, 4}}},
    };
    // The cases run on the same sequence, one after the other, so their order matters. The third
    // exchanges posts 1 and 4, which trade places while SEQ 1 and 3 stay in position, and the
    // fourth puts them back.
    for (const auto &c : casos) {
        EXPECT_EQ(MovePostoSequencia(s, c.posto, c.cima), c.move) << c.posto;
        EXPECT_EQ(postosESeq(s), c.depois) << c.posto;
    }
}

TEST(SequenciaFabricacao, OnePerBranchAndProductOfTheBranchsPostsWithItsAudit)
{
    Fixture f;
    SequenciaFabricacao s = f.sequencia(1, {1, 2, 4});
    // The save writes the new code into s, and the steps below need it to change and read the same
    // sequence.
    ASSERT_TRUE(GravaSequenciaFabricacao(f.db, s, f.ana).aceita());
    EXPECT_GT(s.codSeq, 0);
    EXPECT_EQ(f.auditorias(u"PCP_SEQ_FABRIC_PROD"_s, u"SALVAR"_s), 1);
    EXPECT_EQ(f.auditorias(u"PCP_SEQ_FABRIC_PROD_POSTO"_s, u"SALVAR"_s), 3);
    // The branch changed with the old branch's posts.
    SequenciaFabricacao mudada{s.codSeq, 2, 10, {{1, u"P"_s, 1}}};
    // Post 1 belongs to branch 1, so moving the sequence to branch 2 with it is refused.
    EXPECT_EQ(GravaSequenciaFabricacao(f.db, mudada, f.ana).mensagem,
              u"Postos/Maquinas anteriormente cadastrados não existe para a filial atualmente"
              " desejada. Operação Cancelada."_s);
    // The same product may have a sequence in another branch. This one is also used below to try a
    // move into branch 1.
    SequenciaFabricacao outraFilial = f.sequencia(2, {3});
    EXPECT_TRUE(GravaSequenciaFabricacao(f.db, outraFilial, f.ana).aceita());

    const struct {
        SequenciaFabricacao s;
        const char16_t *mensagem;
    } casos[] = {
        {SequenciaFabricacao{0, 1, 0, {{1, u"P"_s, 1}}}, u"Por favor, selecione um produto."},
        {SequenciaFabricacao{0, 1, 10, {}}, u"Por favor, selecione ao menos um Posto/Máquina."},
        {f.sequencia(1, {1}), u"Produto duplicado. Operação Cancelada."},
        // Moved into a branch where the product has its sequence.
        {SequenciaFabricacao{outraFilial.codSeq, 1, 10, {{1, u"P"_s, 1}}},
         u"Produto duplicado. Operação Cancelada."},
        {SequenciaFabricacao{0, 1, 20, {{1, u"P"_s, 1}}},
         u"Por favor, realize o cadastro das informações em Produto/Material por Posto de"
         " Trabalho antes de sequência-lás."},
    };
    // Each case is copied because the save takes a sequence it can write to, and the table is
    // const.
    for (auto c : casos) {
        const int antes = c.s.codSeq;
        EXPECT_EQ(GravaSequenciaFabricacao(f.db, c.s, f.ana).mensagem,
                  QString::fromUtf16(c.mensagem));
        // A refused save must leave the code as it was: 0 stays 0, so the sequence still counts as
        // new.
        EXPECT_EQ(c.s.codSeq, antes);
    }
    // Just the sequences of branches 1 and 2 are there; none of the refused saves left a row.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_SEQ_FABRIC_PROD"_s), 2);
    // The key stands behind the read.
    EXPECT_ANY_THROW(f.db.exec(u"INSERT INTO PCP_SEQ_FABRIC_PROD (COD_EMP, COD_DIV, COD_SEQ,"
                               " COD_PROD) VALUES (1, 1, 99, 10)"_s));

    // Changed: a removed line goes, the others keep their SEQ.
    RemovePostoSequencia(s, 2);
    // Product 10 already has a sequence in branch 1, but it is this very one, so saving it again
    // isn't a duplicate.
    ASSERT_TRUE(GravaSequenciaFabricacao(f.db, s, f.ana).aceita());
    const SequenciaFabricacao lida = LeSequenciaFabricacao(f.db, 1, s.codSeq).value();
    EXPECT_EQ(postosESeq(lida), (QList<std::pair<int, int>>{{1, 1}, {4, 3}}));
    // The lines were added with the text "POSTO 4"; the name read back is the post's own.
    EXPECT_EQ(lida.linhas[1].descricao, u"EMBALADORA"_s);
    EXPECT_FALSE(LeSequenciaFabricacao(f.db, 2, s.codSeq).has_value());
    // The same product and branch fit under another company, and the searches of company 1 below
    // still find 2.
    f.db.exec(u"INSERT INTO PCP_SEQ_FABRIC_PROD (COD_EMP, COD_DIV, COD_SEQ, COD_PROD) VALUES (2, 1,"
              " 1, 10)"_s);
    EXPECT_EQ(ExecutaConsultaPcp(f.db, ConsultaSequencias(1, QString(), false, true, true)).size(),
              2);
    EXPECT_EQ(ExecutaConsultaPcp(f.db, ConsultaSequencias(1, u"pao"_s, false, true, false)).size(),
              2);
    // Product 10 starts with 1, but this search wants the whole code and finds nothing.
    EXPECT_EQ(ExecutaConsultaPcp(f.db, ConsultaSequencias(1, u"1"_s, true, false, false)).size(), 0);
}

TEST(SequenciaFabricacao, ADeleteTakesTheLinesWithTheirAuditOrNothing)
{
    Fixture f;
    SequenciaFabricacao s = f.sequencia(1, {1, 2});
    ASSERT_TRUE(GravaSequenciaFabricacao(f.db, s, f.ana).aceita());
    {
        // Makes the delete of the sequence itself fail. The braces matter: the failure must end
        // with this block so that the same delete can succeed afterwards.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PCP_SEQ_FABRIC_PROD"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Exclui);
        EXPECT_ANY_THROW(ExcluiSequenciaFabricacao(f.db, s.codSeq, f.ana));
    }
    // Both lines are still there and no delete was audited, so the failed attempt was undone as a
    // whole.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_SEQ_FABRIC_PROD_POSTO"_s), 2);
    EXPECT_EQ(f.auditorias(u"PCP_SEQ_FABRIC_PROD_POSTO"_s, u"EXCLUIR"_s), 0);
    ExcluiSequenciaFabricacao(f.db, s.codSeq, f.ana);
    EXPECT_EQ(f.conta(u"SELECT (SELECT COUNT(*) FROM PCP_SEQ_FABRIC_PROD) + (SELECT COUNT(*) FROM"
                      " PCP_SEQ_FABRIC_PROD_POSTO)"_s),
              0);
    EXPECT_EQ(f.auditorias(u"PCP_SEQ_FABRIC_PROD_POSTO"_s, u"EXCLUIR"_s), 2);
    EXPECT_EQ(f.auditorias(u"PCP_SEQ_FABRIC_PROD"_s, u"EXCLUIR"_s), 1);
}

TEST(SequenciaFabricacao, ThePrintCountsProductsNotLines)
{
    Fixture f;
    SequenciaFabricacao s = f.sequencia(1, {1, 2, 4});
    ASSERT_TRUE(GravaSequenciaFabricacao(f.db, s, f.ana).aceita());
    SequenciaFabricacao outra = f.sequencia(2, {3});
    ASSERT_TRUE(GravaSequenciaFabricacao(f.db, outra, f.ana).aceita());
    const db::RowSet linhas =
        ExecutaConsultaPcp(f.db, ConsultaImpressaoSequencias(1, QString(), false, true, true));
    // Three posts in branch 1 and one in branch 2 give four lines, against the 2 expected in the
    // count.
    ASSERT_EQ(linhas.size(), 4);
    const report::Document d = ImprimeSequenciasFabricacao(linhas, {QDateTime(kHoje, QTime()), u"ANA"_s});
    QStringList textos;
    for (const report::Element &e : d.pages.front().elements)
        if (e.kind == report::ElementKind::Text)
            textos << e.text;
    // The texts are kept in the order of the page's elements, and the count is expected right
    // after its label.
    const qsizetype total = textos.indexOf(u"Total de Registros :"_s);
    // Without this check a missing label, -1, would make the next line compare the page's first
    // text.
    ASSERT_GE(total, 0);
    EXPECT_EQ(textos.value(total + 1), u"2"_s);
    EXPECT_TRUE(textos.contains(u"4 - EMBALADORA"_s));
}

TEST(SequenciaFabricacao, TwoDesksSequencingOneProductInOneBranchOneWins)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the key race is PostgreSQL's";
    Fixture f;
    // Each workstation writes to its own place, so the two never share a message.
    QString mensagens[2];
    tarvo::testing::onTwoWorkstations(f.t, u"sequencia"_s, [&](int estacao, db::Database &db) {
        // The desks choose posts 1 and 2, both of branch 1, so each save would be accepted alone
        // and one fails just because of the other.
        SequenciaFabricacao s{0, 1, 10, {{1 + estacao, u"P"_s, 1}}};
        mensagens[estacao] = GravaSequenciaFabricacao(db, s, f.ana).mensagem;
    });
    // An empty message means the save was accepted, and exactly one must be. The other desk gets a
    // message, not an exception.
    EXPECT_EQ(int(mensagens[0].isEmpty()) + int(mensagens[1].isEmpty()), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM PCP_SEQ_FABRIC_PROD"_s), 1);
}

} // namespace
