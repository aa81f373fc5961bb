/*
 * Checks the rule sets that give a seller's commission by profit margin: a header with a period of
 * validity plus ranges of margin per customer classification. The first tests call the validators
 * on plain values, without a database. The others save, change, delete and search sets through the
 * fixture, then read the tables and the audit log to see what was written. Saving returns a
 * refusal, or nothing when the set was stored, and puts the new code into the rule it was given.
 */
#include "commissions/comissao_margem_lucro.h"
#include "commissions/tests/comissoes_fixture.h"

#include "framework/core/errors.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <atomic>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace tarvo::commissions::testing;
using namespace Qt::StringLiterals;

namespace {

// Turns percentages into the whole numbers that the rules compare: a margin of 50.0001 is 500001
// ten-thousandths, and a commission of 4 is 400 hundredths.
FaixaMargemLucro faixa(const QString &classe, double de, double ate, double comissao = 1)
{
    return {classe, emDecimosDeMilesimo(de), emDecimosDeMilesimo(ate), emCentesimos(comissao)};
}

// The clock set by ComissoesTest, 15 January 2027, decides which of these sets are in force today.
struct Fixture : ComissoesTest {
    // `codigo` is left unset, which makes the save an insertion; a test that changes a set fills
    // it in first.
    RegraMargemLucro regra(int vendedor = 1, QDate de = QDate(2027, 1, 1),
                           QDate ate = QDate(2027, 12, 31))
    {
        RegraMargemLucro r;
        r.vendedor = vendedor;
        r.inicio = de;
        r.fim = ate;
        return r;
    }
    // Takes the rule by value, so the code written by the save reaches the caller only as the
    // return value and the caller's rule stays reusable. It returns 0 when no code was given.
    // EXPECT is used because ASSERT cannot return from a function that yields an int.
    int salva(RegraMargemLucro r, const QList<FaixaMargemLucro> &f)
    {
        const auto recusa = SalvaComissaoMargemLucro(db, ctx, r, f);
        EXPECT_FALSE(recusa) << (recusa ? recusa->mensagem.toStdString() : std::string());
        return r.codigo.value_or(0);
    }
    // Counts audit rows by table and action over the whole log, so the expected numbers assume the
    // empty log each test starts with.
    int contaLog(const QString &tabela, const QString &acao)
    {
        return scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = ? AND ACAO = ?"_s,
                      {tabela, acao})
            .toInt();
    }
};

} // namespace

TEST(ComissaoMargemFaixas, CoverageIsCountedInWholeTenThousandths)
{
    const QString incompleto = u"não possui todos os intervalos possíveis."_s;
    const QString limites = u"não abrangem os limites 0(menor) e 100(maior)."_s;
    // 0-50 with 50.0001-100 is complete, since the next range starts one ten-thousandth after the
    // last ends. Starting at 50.01 leaves 50.0001 to 50.0099 uncovered. Ranges 0-60 and 40-100
    // reach both limits but overlap, and are refused with the same message as a gap.
    struct Caso {
        QList<FaixaMargemLucro> faixas;
        QString falta; // empty: accepted
    } casos[] = {
        {{faixa(u"TODAS"_s, 0, 50), faixa(u"TODAS"_s, 50.0001, 100)}, {}},
        {{faixa(u"TODAS"_s, 0, 50), faixa(u"TODAS"_s, 50.01, 100)}, incompleto},
        {{faixa(u"TODAS"_s, 0.5, 100)}, limites},
        // Binary fractions would add these to 100.00000000000001.
        {{faixa(u"A"_s, 0, 6.6173), faixa(u"A"_s, 6.6174, 80.0876), faixa(u"A"_s, 80.0877, 100)},
         {}},
        // Each classification on its own: "TODAS" complete, "B" sorting last with a gap.
        {{faixa(u"TODAS"_s, 0, 100), faixa(u"B"_s, 0, 99)}, limites},
        {{faixa(u"A"_s, 0, 60), faixa(u"A"_s, 40, 100)}, incompleto},
    };
    for (const Caso &c : casos) {
        const auto m = ValidaFaixasCompletas(c.faixas);
        // The streamed text is evaluated only when the check fails, so `m` is not dereferenced
        // when it is empty.
        if (c.falta.isEmpty())
            EXPECT_FALSE(m) << m->toStdString();
        else
            EXPECT_TRUE(m && m->contains(c.falta)) << (m ? m->toStdString() : "accepted");
    }
    // The loop looks for a fragment only; here the whole message is compared, with the
    // classification named in it and its \r line breaks.
    const auto m = ValidaFaixasCompletas({faixa(u"B"_s, 0, 99)});
    EXPECT_EQ(*m, u"Percentuais de margem de lucro, para a classificação de cliente\rB, não"
                  " abrangem os limites 0(menor) e 100(maior).\rOperação cancelada!"_s);
}

TEST(ComissaoMargemFaixas, ARowIsCheckedFieldByFieldAgainstTheRangesOfItsClass)
{
    // The two classifications have different ranges, so a row of one can be tried over values
    // taken only in the other: "A" 20-30 is accepted although "TODAS" already has 20-30.
    const QList<FaixaMargemLucro> existentes{faixa(u"A"_s, 0, 10), faixa(u"TODAS"_s, 20, 30)};
    struct Caso {
        // Both ends of a range belong to it. "A" starting at 10 collides with 0-10, and "TODAS"
        // ending at 20 collides with 20-30. A range may be a single point, as 0-0 is accepted, but
        // it may not start at 100.
        FaixaMargemLucro f;
        QString mensagem; // empty: accepted
    } casos[] = {
        {faixa(u"TODAS"_s, 0, 0), {}},
        {faixa(u"A"_s, 20, 30), {}},
        {faixa(u"A"_s, -1, 5),
         u"Valor de % Margem Lucro Inicial não pode ser menor que 0(zero)!\rOperação cancelada."_s},
        {faixa(u"A"_s, 50, 101),
         u"Valor de % Margem Lucro Final não pode ser maior que 100(cem)!\rOperação cancelada."_s},
        {faixa(u"A"_s, 100, 100),
         u"Valor Inicial não pode ser igual ou maior que 100(cem)!\rOperação cancelada."_s},
        {faixa(u"A"_s, 60, 50),
         u"Valor Inicial não pode ser maior que o final!\rOperacação cancelada."_s},
        {faixa(u" "_s, 60, 70), u"Informe a classificação do cliente!\rOperacação cancelada."_s},
        {faixa(u"A"_s, 10, 15), u"Valor informado para % Margem Lucro Inicial, já previsto!\r"
                                "Revisar valores ou cancelar operação."_s},
        {faixa(u"A"_s, 5.5, 15), u"Valor informado para % Margem Lucro Inicial, já previsto!\r"
                                 "Revisar valores ou cancelar operação."_s},
        {faixa(u"TODAS"_s, 15, 20), u"Valor informado para % Margem Lucro Final, já previsto!\r"
                                    "Revisar valores ou cancelar operação."_s},
        // Enclosing an existing range passes here; the coverage check catches it at save.
        {faixa(u"TODAS"_s, 15, 35), {}},
    };
    for (const Caso &c : casos) {
        const auto m = ValidaValorFaixa(c.f, existentes);
        // An accepted row gives no message, which value_or turns into the empty string of the
        // table, so one comparison serves both outcomes.
        EXPECT_EQ(m.value_or(QString()), c.mensagem);
    }
}

TEST_F(Fixture, HeaderChecksComeInOrderAndAnEndBeforeTodayIsRefused)
{
    // Passed in as an argument, so ValidaVigencia is tested against this date whatever the clock
    // says.
    const QDate hoje(2027, 1, 15);
    // Seller 0 counts as not informed.
    RegraMargemLucro r = regra(0);
    EXPECT_EQ(ValidaVigencia(r, hoje)->mensagem, u"Informe o vendedor!"_s);
    // A default QDate is invalid and stands for an empty field.
    r = regra(1, QDate(), QDate(2027, 2, 1));
    EXPECT_EQ(ValidaVigencia(r, hoje)->mensagem, u"Informe a Data de Vigência Inicial!"_s);
    r = regra(1, QDate(2027, 2, 1), QDate(2027, 1, 31));
    EXPECT_EQ(ValidaVigencia(r, hoje)->mensagem, u"Data Vigência Final maior que a Inicial!"_s);
    // The end is one day before `hoje`. The set is inactive and is refused all the same, so
    // switching a set off does not get an expired period through.
    r = regra(1, QDate(2027, 1, 1), QDate(2027, 1, 14));
    r.ativo = false;
    EXPECT_EQ(ValidaVigencia(r, hoje)->mensagem, u"Data Vigência Final está vencida!"_s);
    // Equal dates are valid, but PerguntaVigenciaIgual reports that the user has to be asked about
    // them.
    r = regra(1, QDate(2027, 1, 20), QDate(2027, 1, 20));
    EXPECT_FALSE(ValidaVigencia(r, hoje));
    EXPECT_TRUE(PerguntaVigenciaIgual(r));
}

TEST_F(Fixture, AnActiveSetMayNotStartInsideAnotherInForceToday)
{
    const QList<FaixaMargemLucro> todas{faixa(u"TODAS"_s, 0, 100, 2)};
    // In force on 15 January, so it is compared with the sets saved after it.
    salva(regra(1, QDate(2027, 1, 1), QDate(2027, 6, 30)), todas);
    // Starts on 1 March, inside January to June, and runs past its end; the start alone is enough
    // for the refusal.
    RegraMargemLucro dentro = regra(1, QDate(2027, 3, 1), QDate(2027, 12, 31));
    const auto recusa = SalvaComissaoMargemLucro(db, ctx, dentro, todas);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->campo, u"ATIVO"_s);
    EXPECT_TRUE(recusa->mensagem.startsWith(u"Não é permitido duas configurações"_s));
    // A refused save leaves the code unset, so the same rule can be corrected and saved again as a
    // new one.
    EXPECT_FALSE(dentro.codigo);
    // The same dates pass once the set is inactive, since only active sets exclude one another.
    dentro.ativo = false;
    EXPECT_GT(salva(dentro, todas), 0);
    // A set that starts tomorrow is not in force today: a set inside it is not compared.
    salva(regra(2, QDate(2027, 1, 16), QDate(2027, 6, 30)), todas);
    EXPECT_GT(salva(regra(2, QDate(2027, 2, 1), QDate(2027, 3, 31)), todas), 0);
}

TEST_F(Fixture, SaveWritesRangesWithTheSetAndAChangeWritesBothAuditRows)
{
    int codigo = salva(regra(), {faixa(u"TODAS"_s, 0, 50, 1), faixa(u"TODAS"_s, 50.0001, 100, 3),
                                 faixa(u"A"_s, 0, 100, 5)});
    EXPECT_EQ(CarregaFaixas(db, 1, codigo).size(), 3);
    // A first save leaves no "SALVAR" row in the log; only the later change does.
    EXPECT_EQ(contaLog(u"VD_COMISSAO_MARGEMLUCRO"_s, u"SALVAR"_s), 0);
    RegraMargemLucro r = regra();
    // With a code the save becomes a change of the existing set.
    r.codigo = codigo;
    r.vendedor = 2; // the seller of a set never changes
    salva(r, {faixa(u"TODAS"_s, 0, 100, 4)});
    EXPECT_EQ(scalar(u"SELECT COD_VEND FROM VD_COMISSAO_MARGEMLUCRO WHERE CODIGO = ?"_s, {codigo})
                  .toInt(),
              1);
    const QList<FaixaMargemLucro> lidas = CarregaFaixas(db, 1, codigo);
    // The new list replaces the old one: the three earlier ranges, "A" included, are gone.
    ASSERT_EQ(lidas.size(), 1);
    EXPECT_EQ(lidas[0].comissao, 400);
    EXPECT_EQ(contaLog(u"VD_COMISSAO_MARGEMLUCRO"_s, u"SALVAR"_s), 1);
    // One row for the ranges as a whole, although three were replaced.
    EXPECT_EQ(contaLog(u"VD_COMISSAO_MARGEMLUCRO_FAIXAS"_s, u"SALVAR"_s), 1);
    // No WHERE is needed, as this test has only one set.
    EXPECT_EQ(scalar(u"SELECT ALT_NOME_USUARIO FROM VD_COMISSAO_MARGEMLUCRO"_s).toString(),
              ctx.nome);
}

TEST_F(Fixture, AFailureWritingTheRangesLeavesNoRuleSet)
{
    // Makes writes to the ranges table fail, so the save breaks off with the set only partly
    // stored.
    tarvo::testing::FalhaAoGravar falha(db, u"VD_COMISSAO_MARGEMLUCRO_FAIXAS"_s, u"disco cheio"_s);
    RegraMargemLucro r = regra();
    EXPECT_THROW(SalvaComissaoMargemLucro(db, ctx, r, {faixa(u"TODAS"_s, 0, 100)}), Error);
    // Ended before the count, so the check runs on a database that behaves normally again.
    falha.encerra();
    // The header must not outlast the failure, or a set without ranges would remain.
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM VD_COMISSAO_MARGEMLUCRO"_s).toInt(), 0);
}

TEST_F(Fixture, DeletingASetDeletesItsRangesWithBothAuditRows)
{
    const int codigo = salva(regra(), {faixa(u"TODAS"_s, 0, 100)});
    // A set of another seller, to show that the deletion goes by code and leaves its range alone.
    const int outro = salva(regra(2), {faixa(u"TODAS"_s, 0, 100)});
    ExcluiComissaoMargemLucro(db, ctx, codigo);
    EXPECT_TRUE(CarregaFaixas(db, 1, codigo).isEmpty());
    EXPECT_EQ(CarregaFaixas(db, 1, outro).size(), 1);
    EXPECT_EQ(contaLog(u"VD_COMISSAO_MARGEMLUCRO"_s, u"EXCLUIR"_s), 1);
    EXPECT_EQ(contaLog(u"VD_COMISSAO_MARGEMLUCRO_FAIXAS"_s, u"EXCLUIR"_s), 1);
}

TEST_F(Fixture, SearchBindsTheTextAndStaysInTheCompany)
{
    salva(regra(1), {faixa(u"TODAS"_s, 0, 100)});
    salva(regra(2), {faixa(u"TODAS"_s, 0, 100)});
    // Written directly, because `ctx` belongs to company 1. Its seller code 1 also exists there,
    // so a search that ignored the company would find one set too many.
    exec(u"INSERT INTO VD_COMISSAO_MARGEMLUCRO (COD_EMP, CODIGO, COD_VEND, ATIVO) VALUES"
         " (2, 99, 1, 'S')"_s);
    FiltroComissaoMargem f;
    EXPECT_EQ(PesquisaComissaoMargem(db, 1, f).size(), 2);
    f.opcao = PesquisaMargem::NomeVendedor;
    f.semelhanca = true;
    f.texto = u"100%"_s; // the percent sign is matched as typed
    const db::RowSet achados = PesquisaComissaoMargem(db, 1, f);
    ASSERT_EQ(achados.size(), 1);
    EXPECT_EQ(achados.value(0, u"NOME_VDR"_s).toString(), u"BRUNO 100%"_s);
    // Bound as a value, this is just a name that nobody has. Put into the SQL text, the OR would
    // be true for every row.
    f.texto = u"' OR '1'='1"_s;
    EXPECT_EQ(PesquisaComissaoMargem(db, 1, f).size(), 0);
    // An exact search by code: seller 1 of company 1 is found, and set 99 of company 2 is not.
    f.opcao = PesquisaMargem::CodigoVendedor;
    f.semelhanca = false;
    f.texto = u"1"_s;
    EXPECT_EQ(PesquisaComissaoMargem(db, 1, f).size(), 1);
    // "TODAS" is put ahead of the classes read from the table, which holds only A and B.
    EXPECT_EQ(CarregaClassificacoes(db, 1), (QStringList{u"TODAS"_s, u"A"_s, u"B"_s}));
}

// Two workstations saving concurrent active sets of one seller at once: one is saved.
TEST_F(Fixture, TwoWorkstationsSavingConcurrentSetsOfOneSellerSaveOne)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "row locks need PostgreSQL";
    // Atomic because both stations may count a refusal at the same moment.
    std::atomic<int> recusadas{0};
    tarvo::testing::onTwoWorkstations(t, u"comissao margem"_s, [&](int, db::Database &conn) {
        // Each station works on its own connection, so the date is fixed there too; both then
        // judge the period against 15 January 2027.
        conn.setFixedClock(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
        // One rule per station, since the save writes the code into it.
        RegraMargemLucro r = regra();
        if (SalvaComissaoMargemLucro(conn, ctx, r, {faixa(u"TODAS"_s, 0, 100)}))
            ++recusadas;
    });
    // Exactly one refusal: none would mean that both sets were stored, two that the stations
    // blocked each other out.
    EXPECT_EQ(recusadas.load(), 1);
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM VD_COMISSAO_MARGEMLUCRO"_s).toInt(), 1);
}
