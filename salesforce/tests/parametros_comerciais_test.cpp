// Blocking parameters, order profiles and payment terms: the checks in the windows' order, a
// code or a profile never repeated within a company, the stamps of each save, the typed
// amounts, and a payment term repeating any other row refused.

#include "salesforce/parametros_comerciais.h"

#include "cadastros_comerciais_fixture.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/testing/two_workstations.h"

#include <atomic>

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using testing::CadastrosComerciaisDb;

// A BloqueioCliente is given here as id, code, description and action. Id 0 inserts a row; another
// id edits the row that has it.
TEST(ParametrosComerciais, ABlockCodeOncePerCompanyUpperCasedAndStamped)
{
    CadastrosComerciaisDb f;
    // One value is missing per case. The blank in the first shows that a code is trimmed before it
    // is checked.
    const struct {
        const char *caso;
        BloqueioCliente b;
        const char *mensagem;
    } casos[] = {
        {"no code", {0, u" "_s, u"x"_s, u"A"_s}, "Informe o código de bloqueio!"},
        {"no description", {0, u"B1"_s, {}, u"A"_s}, "Informe a descrição!"},
        {"no action", {0, u"B1"_s, u"x"_s, {}}, "Informe a ação!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const ResultadoComercial r = GravaBloqueioCliente(f.db(), c.b);
        ASSERT_TRUE(r.recusa);
        EXPECT_EQ(r.recusa->mensagem, QString::fromUtf8(c.mensagem));
    }
    // A new block starts with action "A", so the "no action" case above has to clear it
    // explicitly.
    EXPECT_EQ(BloqueioCliente{}.ACAO, u"A"_s);
    // Typed in lower case, the code and the description are stored as B1 and CRÉDITO VENCIDO. The
    // refused saves above used up no id, so this row gets 1.
    const ResultadoComercial primeiro =
        GravaBloqueioCliente(f.db(), {0, u"b1"_s, u"crédito vencido"_s, u"C"_s});
    ASSERT_FALSE(primeiro.recusa);
    EXPECT_EQ(primeiro.id, 1);
    QSqlQuery q = f.db().exec(u"SELECT COD_EMP, COD_STATUS_INTEGRACAO, DESCRICAO_STATUS, ACAO,"
                              " CADASTRO_DATA, CADASTRO_COD_USER, CADASTRO_NOME_USER,"
                              " ALTERACAO_DATA FROM TCLIENTES_STATUS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), u"B1"_s);
    EXPECT_EQ(q.value(2).toString(), u"CRÉDITO VENCIDO"_s);
    EXPECT_EQ(q.value(3).toString(), u"C"_s);
    // The date, user 5 and MARIA are not among the values passed in; the save adds them. An insert
    // fills the CADASTRO columns and leaves ALTERACAO_DATA null.
    EXPECT_EQ(q.value(4).toDateTime(), QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    EXPECT_EQ(q.value(5).toInt(), 5);
    EXPECT_EQ(q.value(6).toString(), u"MARIA"_s);
    EXPECT_TRUE(q.value(7).isNull());
    // Ends the SELECT before the next saves on the same connection; a query left open can hold a
    // lock in SQLite.
    q.finish();

    // The trailing blank is dropped before the lookup, so "B1 " meets the B1 saved above.
    EXPECT_EQ(GravaBloqueioCliente(f.db(), {0, u"B1 "_s, u"outro"_s, u"A"_s}).recusa->mensagem,
              u"Código de Bloqueio já utilizado!"_s);
    // Another company may use the same code.
    f.db().exec(u"INSERT INTO TCLIENTES_STATUS (COD_STATUS, COD_EMP, COD_STATUS_INTEGRACAO,"
                " DESCRICAO_STATUS, ACAO) VALUES (7, 2, 'B2', 'DA OUTRA', 'A')"_s);
    EXPECT_FALSE(GravaBloqueioCliente(f.db(), {0, u"B2"_s, u"nosso"_s, u"B"_s}).recusa);
    // An edit keeps its own code, whatever it is sent, and stamps the change.
    EXPECT_FALSE(GravaBloqueioCliente(f.db(), {1, u"B2"_s, u"vencido"_s, u"A"_s}).recusa);
    // B2 already belongs to another row of this company, yet the edit of row 1 passed: the code
    // sent with an edit is neither checked nor stored. The row still reads B1 while its action
    // went from C to A.
    q = f.db().exec(u"SELECT COD_STATUS_INTEGRACAO, ACAO, ALTERACAO_COD_USER FROM"
                    " TCLIENTES_STATUS WHERE COD_STATUS = 1"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"B1"_s);
    EXPECT_EQ(q.value(1).toString(), u"A"_s);
    EXPECT_EQ(q.value(2).toInt(), 5);
    // The table holds three rows by now: B1 and B2 of company 1, and B2 of company 2.
    db::Dataset lista(f.db());
    PesquisaBloqueiosCliente(lista, {.todos = true});
    EXPECT_EQ(lista.RecordCount(), 2); // company 2's row is not listed
}

TEST(ParametrosComerciais, TwoProfilesOfACompanyNeverShareTheirFourValues)
{
    CadastrosComerciaisDb f;
    // The blank in "10 " is not stored, so the later save with "10" finds the same four values and
    // is refused.
    const PerfilPedido perfil{0, 1, u"10 "_s, 1, 1};
    const ResultadoComercial primeiro = GravaPerfilPedido(f.db(), perfil);
    ASSERT_FALSE(primeiro.recusa);
    EXPECT_EQ(primeiro.id, 1);
    const ResultadoComercial repetido = GravaPerfilPedido(f.db(), {0, 1, u"10"_s, 1, 1});
    ASSERT_TRUE(repetido.recusa);
    EXPECT_EQ(repetido.recusa->mensagem,
              u"Já existe um perfil de pedido com estas especificações.\nOperação cancelada!"_s);
    // Saving it unchanged passes; empty values match empty ones.
    EXPECT_FALSE(GravaPerfilPedido(f.db(), {1, 1, u"10"_s, 1, 1}).recusa);
    // Two absent values count as equal here, unlike NULL = NULL in SQL. The first save of this set
    // passes and the same set on the next line is refused; a lookup with a plain = would let both
    // in.
    EXPECT_FALSE(GravaPerfilPedido(f.db(), {0, std::nullopt, {}, 2, std::nullopt}).recusa);
    EXPECT_TRUE(GravaPerfilPedido(f.db(), {0, std::nullopt, {}, 2, std::nullopt}).recusa);
    // The first profile and the one with empty values. The two refused saves and the unchanged
    // edit added no row.
    EXPECT_EQ(f.contagem(u"PDA_PERFIL_PEDIDO"_s), 2);
    EXPECT_EQ(
        f.db().scalar(u"SELECT COD_CANAL FROM PDA_PERFIL_PEDIDO WHERE COD_PERFIL = 1"_s).toString(),
        u"10"_s);
    db::Dataset lista(f.db());
    PesquisaPerfisPedido(lista, {.opcao = 1, .texto = {}});
    // With "Por Semelhança" the empty text lists the profiles whose branch has a code only.
    EXPECT_EQ(lista.RecordCount(), 1);
    PesquisaPerfisPedido(lista, {.todos = true});
    EXPECT_EQ(lista.RecordCount(), 2);
    // The second member of a pair is the label, a letter and a name joined, with A before B.
    const auto formas = FormasPagtoPerfil(f.db());
    ASSERT_EQ(formas.size(), 2);
    EXPECT_EQ(formas.at(0).second, u"A - BOLETO"_s);
    EXPECT_EQ(formas.at(1).second, u"B - DEPOSITO"_s);
}

// Builds a term whose amounts are still text, because reading them is part of the save.
// COD_INTERVALO keeps its default, so the term is saved as a new row unless a test sets the id.
// BOLETO gets the document code " 1 " and other types get "2"; the blanks there and in " 30 DIAS "
// let a test see that the save trims them.
PrazoPagamento prazo(const char *inicial, const char *final_, const char *desconto = "",
                     const char *docto = "BOLETO")
{
    PrazoPagamento p;
    p.TIPODOCTO = QString::fromLatin1(docto);
    p.COD_TIPODOCTO_INTEGRACAO = p.TIPODOCTO == u"BOLETO"_s ? u" 1 "_s : u"2"_s;
    p.PRAZOPAGAMENTO = u" 30 DIAS "_s;
    p.COD_PRAZOPAGAMENTO_INTEGRACAO = u"2"_s;
    p.VALORINICIAL = QString::fromLatin1(inicial);
    p.VALORFINAL = QString::fromLatin1(final_);
    p.PERCDESCONTO = QString::fromLatin1(desconto);
    return p;
}

// A bad term fails in two ways: a missing value comes back in recusa, while text that is not a
// number, such as "1.5a", throws Error. Callers have to handle both.
TEST(ParametrosComerciais, APaymentTermIsReadAsTypedAndANonPositiveDiscountIsZero)
{
    CadastrosComerciaisDb f;
    const struct {
        const char *caso;
        PrazoPagamento p;
        const char *mensagem;
    } recusas[] = {
        {"no initial value", prazo("", "10"), "Selecione o valor inicial"},
        {"no final value", prazo("1", " "), "Selecione o valor final"},
        {"no term",
         [] {
             // prazo() fills in the term, so this case has to clear it afterwards.
             auto p = prazo("1", "2");
             p.PRAZOPAGAMENTO.clear();
             return p;
         }(),
         "Selecione o prazo de pagamento."},
    };
    for (const auto &c : recusas) {
        SCOPED_TRACE(c.caso);
        const ResultadoComercial r = GravaPrazoPagamento(f.db(), c.p);
        ASSERT_TRUE(r.recusa);
        EXPECT_EQ(r.recusa->mensagem, QString::fromUtf8(c.mensagem));
    }
    EXPECT_THROW(GravaPrazoPagamento(f.db(), prazo("1.5a", "2")), Error);
    // The dot groups thousands and the comma marks decimals: "1.500,00" is 1500 and "2.000,5" is
    // 2000.5. An empty discount and -3 are both stored as 0, and "2,5" as 2.5. The initial values
    // differ, so no case is refused as a repeat of an earlier one.
    const struct {
        const char *inicial;
        const char *desconto;
        double valor;
        double gravado;
    } casos[] = {
        {"1.500,00", "", 1500.00, 0}, {"2.000,5", "-3", 2000.50, 0}, {"10", "2,5", 10, 2.5}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.inicial);
        const ResultadoComercial r =
            GravaPrazoPagamento(f.db(), prazo(c.inicial, "9.999,99", c.desconto));
        ASSERT_FALSE(r.recusa);
        // Reads the row back by the id the save returned, so rows of the earlier cases do not
        // interfere.
        QSqlQuery q = f.db().exec(u"SELECT VALORINICIAL, VALORFINAL, PERCDESCONTO, TIPODOCTO,"
                                  " PRAZOPAGAMENTO, COD_TIPODOCTO_INTEGRACAO,"
                                  " CODIGOINTEGRACAORY FROM PDAS_PRAZOS WHERE COD_INTERVALO = ?"_s,
                                  {r.id});
        ASSERT_TRUE(q.next());
        EXPECT_DOUBLE_EQ(q.value(0).toDouble(), c.valor);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 9999.99);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.gravado);
        EXPECT_EQ(q.value(3).toString(), u"BOLETO"_s);
        EXPECT_EQ(q.value(4).toString(), u"30 DIAS"_s);
        EXPECT_EQ(q.value(5).toString(), u"1"_s);
        // The trimmed document code and the term code are joined with a bar: " 1 " and "2" give
        // "1|2".
        EXPECT_EQ(q.value(6).toString(), u"1|2"_s);
    }
}

// With "S" a different document type or a different discount is enough to make a second term of
// the same range acceptable. With "N" it is a repeat even when both differ.
TEST(ParametrosComerciais, AnotherPaymentTermWithTheSameRangeIsRefusedUnlessDualTellsThemApart)
{
    const struct {
        const char *dual;
        bool outroDocto;
        bool outroDesconto;
    } aceitos[] = {{"S", true, false}, {"S", false, true}};
    for (const auto &c : aceitos) {
        SCOPED_TRACE(c.outroDocto ? "document type" : "discount");
        // A new database per case, since the rows for 100 to 200 saved by the first case would
        // make the second one fail.
        CadastrosComerciaisDb f;
        f.integracaoDual(c.dual);
        ASSERT_FALSE(GravaPrazoPagamento(f.db(), prazo("100", "200", "1")).recusa);
        EXPECT_FALSE(GravaPrazoPagamento(f.db(), prazo("100", "200", c.outroDesconto ? "2" : "1",
                                                       c.outroDocto ? "DINHEIRO" : "BOLETO"))
                         .recusa);
    }
    CadastrosComerciaisDb f;
    f.integracaoDual("N");
    ASSERT_FALSE(GravaPrazoPagamento(f.db(), prazo("100", "200", "1")).recusa);
    // "100,00" equals "100" once read as a number, and under "N" the other discount and document
    // type do not tell the two rows apart.
    const ResultadoComercial repetido =
        GravaPrazoPagamento(f.db(), prazo("100,00", "200", "5", "DINHEIRO"));
    ASSERT_TRUE(repetido.recusa);
    EXPECT_EQ(repetido.recusa->mensagem, u"Já existe esse registro inserido no banco."_s);
    EXPECT_EQ(repetido.recusa->tipo, u"E"_s);
    // An edit matching two other rows is refused like one matching one.
    f.integracaoDual("S");
    // Under "S" the discount 2 sets this row apart from the first, so two rows now cover 100 to
    // 200. Back under "N", the edit of the 300 to 400 row matches both at once, which a check for
    // exactly one match would let through.
    ASSERT_FALSE(GravaPrazoPagamento(f.db(), prazo("100", "200", "2")).recusa);
    const ResultadoComercial terceiro = GravaPrazoPagamento(f.db(), prazo("300", "400", "1"));
    ASSERT_FALSE(terceiro.recusa);
    f.integracaoDual("N");
    PrazoPagamento editado = prazo("100", "200", "9");
    editado.COD_INTERVALO = terceiro.id;
    EXPECT_TRUE(GravaPrazoPagamento(f.db(), editado).recusa);
    // Saved unchanged it passes: its own row is left out.
    PrazoPagamento mesmo = prazo("300", "400", "1");
    mesmo.COD_INTERVALO = terceiro.id;
    EXPECT_FALSE(GravaPrazoPagamento(f.db(), mesmo).recusa);
    // Two rows for 100 to 200 and one for 300 to 400: the refused insert and the refused edit left
    // nothing behind.
    EXPECT_EQ(f.contagem(u"PDAS_PRAZOS"_s), 3);
}

TEST(ParametrosComerciais, PaymentTermsAreSearchedInEachOptionsOrder)
{
    CadastrosComerciaisDb f;
    // Saved in reverse, the higher range with DINHEIRO first, so a list in insertion order would
    // fail the first two cases.
    ASSERT_FALSE(GravaPrazoPagamento(f.db(), prazo("500", "900", "", "DINHEIRO")).recusa);
    ASSERT_FALSE(GravaPrazoPagamento(f.db(), prazo("100", "200")).recusa);
    db::Dataset lista(f.db());
    // opcao picks the column: 1 document type, 2 term, 3 initial value, 4 final value. Text is
    // found anywhere and in either case: "nhe" finds DINHEIRO, and "90" finds 900 but not 200.
    // With semelhanca off the whole value has to match, though "30 dias" still equals "30 DIAS".
    const struct {
        const char *caso;
        PesquisaComercial p;
        QStringList tipos;
    } casos[] = {
        {"every row by document type", {.opcao = 1, .todos = true}, {u"BOLETO"_s, u"DINHEIRO"_s}},
        {"by initial value", {.opcao = 3, .todos = true}, {u"BOLETO"_s, u"DINHEIRO"_s}},
        {"document type anywhere", {.opcao = 1, .texto = u"nhe"_s}, {u"DINHEIRO"_s}},
        {"final value anywhere", {.opcao = 4, .texto = u"90"_s}, {u"DINHEIRO"_s}},
        {"term equal",
         {.opcao = 2, .texto = u"30 dias"_s, .semelhanca = false},
         {u"BOLETO"_s, u"DINHEIRO"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        PesquisaPrazosPagamento(lista, c.p);
        QStringList tipos;
        for (lista.First(); !lista.Eof(); lista.Next())
            tipos << lista.FieldByName(u"TIPODOCTO"_s).AsString();
        EXPECT_EQ(tipos, c.tipos);
    }
}

// Two desks typing the same payment term at once: one saves it, the other is told it exists.
TEST(ParametrosComerciais, TwoDesksSavingTheSamePaymentTermKeepOneRow)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    CadastrosComerciaisDb f;
    f.integracaoDual("N");
    constexpr int vezes = 8;
    // Both stations add to this count, hence the atomic.
    std::atomic<int> recusas = 0;
    tarvo::testing::onTwoWorkstations(f.t, u"prazos"_s, [&](int, db::Database &db) {
        for (int i = 0; i < vezes; ++i) {
            // Both stations type the same initial values, 100 to 800. Each value is saved by one
            // and refused to the other, which gives 8 rows and 8 refusals.
            const auto faixa = QByteArray::number(100 * (i + 1));
            if (GravaPrazoPagamento(db, prazo(faixa.constData(), "99.999,00")).recusa)
                ++recusas;
        }
    });
    EXPECT_EQ(f.contagem(u"PDAS_PRAZOS"_s), vezes);
    EXPECT_EQ(recusas.load(), vezes);
}

// One desk adds a term while another edits an older row into the same term: one of them wins.
TEST(ParametrosComerciais, AnEditRacingAnInsertOfTheSameTermKeepsOneRow)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    CadastrosComerciaisDb f;
    f.integracaoDual("N");
    constexpr int vezes = 30;
    QList<int> antigos;
    // The older rows start at 5000 to 5029, clear of the 100 to 3000 used in the race, so they can
    // match a raced term only after an edit has moved them.
    for (int i = 0; i < vezes; ++i) {
        const auto faixa = QByteArray::number(5000 + i);
        antigos << GravaPrazoPagamento(f.db(), prazo(faixa.constData(), "99.999,00")).id;
    }
    tarvo::testing::onTwoWorkstations(f.t, u"prazos"_s, [&](int estacao, db::Database &db) {
        for (int i = 0; i < vezes; ++i) {
            const auto faixa = QByteArray::number(100 * (i + 1));
            PrazoPagamento p = prazo(faixa.constData(), "99.999,00");
            // Station 1 edits its older row into the range, while the other one inserts a new row
            // for it.
            if (estacao == 1)
                p.COD_INTERVALO = antigos.at(i);
            // The result is not looked at, because either station may be the one refused. If the
            // insert wins, the older row keeps its value from 5000 up; if the edit wins, no new
            // row appears. Both ways leave one row with this initial value.
            GravaPrazoPagamento(db, p);
        }
    });
    for (int i = 0; i < vezes; ++i)
        EXPECT_EQ(f.db()
                      .scalar(u"SELECT COUNT(*) FROM PDAS_PRAZOS WHERE VALORINICIAL = ?"_s,
                              {100.0 * (i + 1)})
                      .toInt(),
                  1)
            << i;
}

} // namespace
} // namespace tarvo::salesforce
