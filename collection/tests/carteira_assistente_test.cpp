/*
 * Exercises creating, saving, reading back, listing and guarding collection portfolios against a
 * database supplied by the fixture. The saving tests build a CarteiraEditada, pass it to
 * GravaCarteiraCobranca with the current company, the user and an optional original key, then
 * compare the returned result with the rows left in the tables. An empty original key means a new
 * portfolio, while a filled one names the row being edited. Tests that touch the database build
 * their own Fixture, so rows and rights set up in one do not reach another.
 */
#include "collection/carteira_assistente.h"

#include "collection/tests/carteira_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

using Fixture = tarvo::receivables::testing::CarteiraFixture;
constexpr int ana = Fixture::usuarioAna;

TEST(CarteiraAssistente, NewPortfolioGetsTheRegisterDefaults)
{
    const CarteiraEditada c = NovaCarteiraCobranca(3);
    const QList<std::pair<QString, QVariant>> casos{{u"COD_EMP"_s, 3},
                                                    {u"TIPO_IMPRESSAO"_s, u"ACBR"_s},
                                                    {u"LAYOUT_ARQ_REM"_s, u"CNAB400"_s},
                                                    {u"TIPO_COBRANCA"_s, u"I"_s},
                                                    {u"IMP_DESCR_CLI"_s, u"S"_s},
                                                    {u"NOVO_MODELO_CAP"_s, u"S"_s},
                                                    {u"TIPODOCCOB"_s, u"DM"_s},
                                                    {u"MARG_SUP_BOLETO"_s, 5},
                                                    {u"EXTREMESSA"_s, u".TXT"_s},
                                                    {u"EXTREMESSAPOSCAP"_s, u".OK"_s},
                                                    {u"SEQ_REMESSA"_s, 1},
                                                    {u"CARAC_TITULO"_s, u"tcSimples"_s},
                                                    {u"TIPO_CARTEIRA"_s, u"tctSimples"_s},
                                                    {u"FIDC"_s, u"N"_s},
                                                    {u"VR_RECEBIDO"_s, u"S"_s},
                                                    {u"VR_DESPESA_COBRANCA"_s, u"S"_s},
                                                    {u"VR_IOF"_s, u"N"_s},
                                                    {u"NOVA_GERACAO"_s, u"N"_s}};
    // Both sides are compared as text, so a number such as 5 matches whether the field holds 5 or
    // "5". A column missing from the map gives an empty string and fails here, since no expected
    // value is empty.
    for (const auto &[coluna, valor] : casos)
        EXPECT_EQ(c.campos.value(coluna).toString(), valor.toString()) << coluna.toStdString();
    EXPECT_TRUE(c.opcoes.isEmpty());
}

TEST(CarteiraAssistente, SavesTheRowAndItsOptionsAndReadsThemBack)
{
    Fixture f;
    // The options go in as B, then A, and are expected back as A, then B, so the check below also
    // pins the sorted order of reading.
    CarteiraEditada c = f.carteira(1, u"341"_s, u"1"_s, u"CARTEIRA X"_s, {u"B=1"_s, u"A=2"_s});
    const ResultadoGravacaoCarteira r = GravaCarteiraCobranca(f.db, 1, ana, c, std::nullopt);
    ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
    const std::optional<CarteiraEditada> lida = LeCarteiraCobranca(f.db, {1, u"341"_s, u"1"_s});
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->campos.value(u"DESCRICAO"_s).toString(), u"CARTEIRA X"_s);
    // The 2.5 is not set in this test; it comes with the portfolio that the fixture builds.
    EXPECT_DOUBLE_EQ(lida->campos.value(u"VLR_JUROS"_s).toDouble(), 2.5);
    EXPECT_EQ(lida->opcoes, (QStringList{u"A=2"_s, u"B=1"_s}));

    // A changed key takes the options along.
    CarteiraEditada editada = *lida;
    editada.campos.insert(u"COD_CAR"_s, u"2"_s);
    editada.opcoes = {u"C=3"_s};
    // The third key part changes from 1 to 2, so the old key must be passed separately for the
    // save to find the stored row.
    ASSERT_TRUE(
        GravaCarteiraCobranca(f.db, 1, ana, editada, ChaveCarteira{1, u"341"_s, u"1"_s}).ok);
    // One portfolio means the row was changed rather than added beside the old one. One option
    // means A=2 and B=1 went away with the edit and only C=3 remains.
    EXPECT_EQ(f.carteiras(), 1);
    EXPECT_EQ(LeOpcoesCarteira(f.db, {1, u"341"_s, u"2"_s}), QStringList{u"C=3"_s});
    EXPECT_EQ(f.opcoes(), 1);
}

TEST(CarteiraAssistente, FailureInTheOptionRowsLeavesNoPortfolio)
{
    Fixture f;
    // The same option twice breaks the options' key after the row went in.
    CarteiraEditada c = f.carteira(1, u"341"_s, u"1"_s, u"CARTEIRA X"_s, {u"A=1"_s, u"A=1"_s});
    const ResultadoGravacaoCarteira r = GravaCarteiraCobranca(f.db, 1, ana, c, std::nullopt);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith(u"Erro ao gravar Configurações Adicionais da Carteira de "
                                      "Cobrança no banco de dados! Msg.Original: "_s))
        << r.mensagem.toStdString();
    // The portfolio row had already been inserted when the second A=1 failed, so a count of zero
    // shows that the rollback covers both tables.
    EXPECT_EQ(f.carteiras(), 0);
    EXPECT_EQ(f.opcoes(), 0);
    // A transaction left open here would swallow later work on the same connection.
    EXPECT_FALSE(f.db.inTransaction());
}

TEST(CarteiraAssistente, FailureInTheRowNamesThePortfolio)
{
    Fixture f;
    // This row occupies the key 1/341/1, so the save below fails on the portfolio itself. The
    // different message prefix tells this failure apart from one in the options.
    f.insere(f.carteira(1, u"341"_s, u"1"_s, u"JA EXISTE"_s));
    CarteiraEditada c = f.carteira(1, u"341"_s, u"1"_s, u"NOVA"_s, {u"A=1"_s});
    const ResultadoGravacaoCarteira r = GravaCarteiraCobranca(f.db, 1, ana, c, std::nullopt);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensagem.startsWith(
        u"Erro ao gravar Carteira de Cobrança no banco de dados! Msg.Original: "_s));
    EXPECT_EQ(f.opcoes(), 0);
}

TEST(CarteiraAssistente, RightsAndCompanyAreCheckedBeforeAnythingIsWritten)
{
    struct Caso {
        const char *nome;
        bool incluir, alterar, edicao;
        // Company of the row stored beforehand and, for edits, of the original key. The save
        // always runs as company 1, so a 2 makes the edit cross companies.
        int empresaOriginal;
        bool ok;
    };
    const Caso casos[] = {
        {"new without Incluir", false, true, false, 1, false},
        {"new with Incluir", true, false, false, 1, true},
        {"edit without Alterar", true, false, true, 1, false},
        {"edit with Alterar", false, true, true, 1, true},
        {"edit of another company", true, true, true, 2, false},
    };
    for (const Caso &k : casos) {
        Fixture f;
        // The stored row has code 9 and the saved one code 1, so a new portfolio cannot fail
        // because of a duplicate key.
        f.insere(f.carteira(k.empresaOriginal, u"341"_s, u"9"_s, u"ANTIGA"_s));
        f.direitos(k.incluir, k.alterar);
        CarteiraEditada c = f.carteira(1, u"341"_s, u"1"_s, u"NOVA"_s);
        std::optional<ChaveCarteira> original;
        if (k.edicao)
            original = ChaveCarteira{k.empresaOriginal, u"341"_s, u"9"_s};
        const ResultadoGravacaoCarteira r = GravaCarteiraCobranca(f.db, 1, ana, c, original);
        EXPECT_EQ(r.ok, k.ok) << k.nome << ": " << r.mensagem.toStdString();
        // An accepted new portfolio joins the stored one, giving 2. An accepted edit replaces it
        // and a refusal writes nothing, so both leave 1.
        const int esperadas = k.ok && !k.edicao ? 2 : 1;
        EXPECT_EQ(f.carteiras(), esperadas) << k.nome;
        // The old description disappears only when an edit is accepted. This catches a refused
        // save that altered the row without changing the count.
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CB_CARCOB WHERE DESCRICAO = 'ANTIGA'"_s),
                  k.ok && k.edicao ? 0 : 1)
            << k.nome;
    }
}

TEST(CarteiraAssistente, OnlyTheCurrentCompanysPortfoliosAreListed)
{
    Fixture f;
    f.insere(f.carteira(1, u"341"_s, u"2"_s, u"B CARTEIRA"_s));
    // If company 2 leaked into the list, its description would show up as an extra entry and break
    // the exact comparison.
    f.insere(f.carteira(2, u"237"_s, u"3"_s, u"A OUTRA EMPRESA"_s));
    f.insere(f.carteira(1, u"001"_s, u"1"_s, u"A CARTEIRA"_s));
    QStringList descricoes;
    for (const CarteiraListada &l : CarteirasDaEmpresa(f.db, 1))
        descricoes << l.descricao;
    EXPECT_EQ(descricoes, (QStringList{u"A CARTEIRA"_s, u"B CARTEIRA"_s}));
    // The code stays unique across companies.
    EXPECT_TRUE(CodigoCarteiraExiste(f.db, u" 3 "_s));
    EXPECT_FALSE(CodigoCarteiraExiste(f.db, u"4"_s));
}

TEST(CarteiraAssistente, TheDynamicTextNeedsTheAdministratorAndOneSelect)
{
    Fixture f;
    CarteiraEditada c = f.carteira(1, u"341"_s, u"1"_s, u"NOVA"_s);
    c.campos.insert(u"TEXTO_LIVRE_SQL"_s, u"SELECT TITULO FROM CR_TITULO"_s);
    // This user can save new portfolios in the tests above, so the refusal comes from the free
    // text alone, as the message confirms.
    ResultadoGravacaoCarteira r = GravaCarteiraCobranca(f.db, 1, ana, c, std::nullopt);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, SemDireitoTextoLivre());
    EXPECT_EQ(f.carteiras(), 0);

    // The administrator may.
    const app::MenuRoutine adm = app::administratorRight();
    // The administrator right is granted to user 8 in company 1, the same pair that the following
    // saves pass.
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES (?, ?, ?, 'ADM')"_s,
              {adm.system, adm.menu, adm.item});
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
              " VALUES (1, 8, ?, ?, ?)"_s,
              {adm.system, adm.menu, adm.item});
    // User 8 also gets the ordinary rights, so the next refusal can be put down to the DELETE
    // statement and not to a missing permission.
    f.direitos(true, true, 8);
    c.campos.insert(u"TEXTO_LIVRE_SQL"_s, u"DELETE FROM CR_TITULO"_s);
    r = GravaCarteiraCobranca(f.db, 1, 8, c, std::nullopt);
    EXPECT_FALSE(r.ok) << "only a SELECT is kept";
    c.campos.insert(u"TEXTO_LIVRE_SQL"_s, u"SELECT TITULO FROM CR_TITULO"_s);
    ASSERT_TRUE(GravaCarteiraCobranca(f.db, 1, 8, c, std::nullopt).ok);
    // The next save reuses the key 1/341/1 as a new portfolio and would collide with the row just
    // stored.
    f.db.exec(u"DELETE FROM CB_CARCOB"_s);

    // Saving again without touching an existing text needs no more than Alterar.
    c.campos.remove(u"TEXTO_LIVRE_SQL"_s);
    ASSERT_TRUE(GravaCarteiraCobranca(f.db, 1, ana, c, std::nullopt).ok);
    // Writing the text directly to the table bypasses the check on saving, so a user without the
    // administrator right meets a portfolio that already has one. The edit then carries the same
    // text back unchanged and must be accepted.
    f.db.exec(u"UPDATE CB_CARCOB SET TEXTO_LIVRE_SQL = 'SELECT 1'"_s);
    CarteiraEditada lida = *LeCarteiraCobranca(f.db, {1, u"341"_s, u"1"_s});
    EXPECT_TRUE(GravaCarteiraCobranca(f.db, 1, ana, lida, c.chave()).ok);
}

} // namespace
