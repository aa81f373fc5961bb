/*
 * Runs the sales allowance ledger (VD_VBEXTRATO) against a test database built for each test, from
 * posting an order's entries to closing a seller's period. Fixture seeds three events, the
 * parameters that point at them, one seller and one two-item order; the tests then post through it
 * and read back entries, balances or the refusal text. Balances tie the parts together: postings
 * move them, a closing carries one share forward, and a later posting makes an earlier search
 * stale. The remaining tests cover the registers, manual entries and their rights, the data module
 * and the move of old rows.
 */
#include "payables/verba_comercial.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "payables/despesa_pedido.h"
#include "payables/menu_verba_comercial.h"
#include "payables/payables_schema.h"
#include "payables/tdm_vb_comercial.h"
#include "payables/tests/verba_tabelas_teste.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace Qt::StringLiterals;
using payables::ParcelaFechamento;
using tarvo::testing::TestDatabase;

namespace {

// Events 1 credit, 2 debit, 3 closing; the order and its return post under 1/2, the
// deduction under 2/1.
struct Fixture {
    // Must stay declared before db: members are initialised in declaration order, and db is a
    // reference obtained from t.
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema},
                   QString::fromLatin1(kTabelasVizinhasVerba)};
    db::Database &db = t.db();

    Fixture()
    {
        db.setFixedClock(QDateTime(QDate(2026, 4, 2), QTime(15, 45)));
        // The codes come from the numbering, so the order of these three calls matters. The
        // parameters below and the tests' literal 1, 2 and 3 rely on it, and each code is checked
        // as it is given.
        EXPECT_EQ(evento(u"CREDITO"_s, u"E"_s), 1);
        EXPECT_EQ(evento(u"DEBITO"_s, u"S"_s), 2);
        EXPECT_EQ(evento(u"FECHAMENTO"_s, u"F"_s), 3);
        payables::ParametrosVerba p;
        p.COD_EVTO_COMP_PEDVDA = 1;
        p.COD_EVTO_EST_COMP_PEDVDA = 2;
        p.COD_EVTO_COMP_DEVOL_PEDVDA = 2;
        p.COD_EVTO_EST_COMP_DEVOL_PEDVDA = 1;
        p.COD_EVTO_COMP_DED_TP_MOVTO = 2;
        p.COD_EVTO_EST_DED_TP_MOVTO = 1;
        p.COD_FECHTO_VBCOMERCIAL = 3;
        payables::GravaParametrosVerba(db, 1, p);
        // Of a balance of 1000 these percentages give 400 to Empresa, 300 to Vendedor, 200 to
        // Verba and 100 to Inadimplencia. The last two stand here in the opposite order to the
        // closing's array, where Inadimplencia comes before Verba.
        db.exec(u"INSERT INTO VD_VENDEDOR VALUES (1, 7, 'ANA', 40, 30, 20, 10)"_s);
        // Branch 2, movement type 3 and seller 7 are what the deduction test's rule matches on,
        // and 200 is the amount its percentage is taken from.
        db.exec(u"INSERT INTO PV_PEDIDO VALUES (1, 50, 2, 7, 3, 'ANA', ?, 200, 0, 'F')"_s,
                {QDateTime(QDate(2026, 3, 1), QTime(10, 0))});
        // 3 × (11 − 10) above the list; 2 × (9,50 − 10) below it.
        db.exec(u"INSERT INTO PV_PED_ITEM VALUES (1, 50, 1, '101', 3, 11, 10, 'N'),"
                " (1, 50, 2, '102', 2, 9.5, 10, NULL)"_s);
    }

    int evento(const QString &nome, const QString &tipo, int company = 1)
    {
        // The name goes in lower case on purpose: the register test reads QUARTO back, which shows
        // that the save turns descriptions into upper case.
        return payables::GravaEventoVerba(
            db, company,
            {.descricao = nome.toLower(), .tipo = tipo, .historico = u"hist "_s + nome});
    }

    // Runs one posting routine for company 1, branch 2, order 50 in a transaction of its own. If
    // the routine throws, the commit is never reached, so a refused posting leaves no entry
    // behind.
    void posta(void (*routine)(db::Database &, int, int, int))
    {
        db::Transaction tx(db);
        routine(db, 1, 2, 50);
        tx.commit();
    }

    // A manual credit or debit of `valor` for the seller.
    void lanca(double valor, int seller = 7)
    {
        // The sign chooses the event and the amount goes in without it: lanca(-250) posts 250
        // under event 2, and the debit event makes it lower the balance. Zero would go under event
        // 1.
        payables::SP_ERP_VBFECHTO_FINALIZACAO(db, 1, valor >= 0 ? 1 : 2, seller,
                                              valor >= 0 ? valor : -valor);
    }

    // "EVENTO TIPO VALOR ITEM" of the order's entries, by SEQ.
    QStringList extrato()
    {
        // SEQ order makes the expected lists depend on posting order, so a reversal shows up after
        // the entries it takes back. A null ITEM is printed as a dash, which is how an entry for
        // the whole order, such as the deduction, is told from an item's.
        QSqlQuery q = db.exec(u"SELECT COD_EVTO, TIPO, VLR_MOVTO, ITEM FROM VD_VBEXTRATO"
                              " WHERE COD_PEDVDA = 50 ORDER BY SEQ"_s);
        QStringList out;
        while (q.next())
            out << u"%1 %2 %3 %4"_s.arg(q.value(0).toInt())
                       .arg(q.value(1).toString().trimmed())
                       .arg(ArredondaValor(q.value(2).toDouble(), 2), 0, 'f', 2)
                       .arg(q.value(3).isNull() ? u"-"_s : q.value(3).toString());
        return out;
    }

    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
};

TEST(VerbaLancamentos, PostingAnOrderTwiceLeavesOneSetAndAClosedPeriodKeepsItsEntries)
{
    Fixture f;
    // Item 1 earns 3 × (11 − 10) = 3.00 as a credit and item 2 gives 2 × (9.50 − 10) = −1.00 as a
    // debit. The amounts are stored signed, so the balance is their plain sum, 2.00.
    const QStringList uma{u"1 E 3.00 1"_s, u"2 S -1.00 2"_s};
    f.posta(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
    f.posta(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
    EXPECT_EQ(f.extrato(), uma);
    EXPECT_DOUBLE_EQ(payables::SaldoVerbaVendedor(f.db, 1, 7), 2.00);

    // Closed, the entries stay; a reopening takes them back with entries of its own.
    payables::GravaFechamentoVerba(f.db, 1, 7, payables::UltimoLancamentoVerba(f.db, 1, 7),
                                   {{{}, {}, {}, {3, 2.00}}});
    // The closing carried 2.00 forward. The reversal posts −3.00 and +1.00 under the opposite
    // events of the pair, bringing the balance to 0.00 without touching the two closed entries.
    f.posta(&payables::SP_ERP_EXCVBEXTRATO_PEDVDA);
    EXPECT_EQ(f.extrato(), (uma + QStringList{u"2 S -3.00 1"_s, u"1 E 1.00 2"_s}));
    EXPECT_DOUBLE_EQ(payables::SaldoVerbaVendedor(f.db, 1, 7), 0.00);
    // Saved again, it earns what the closing had already carried over: nothing is doubled.
    f.posta(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
    f.posta(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
    // The two reversal entries are gone and the closed pair is left alone, so the balance is again
    // the 2.00 carried by the closing. Posting a second open pair would have made it 4.00.
    EXPECT_EQ(f.extrato(), uma);
    EXPECT_DOUBLE_EQ(payables::SaldoVerbaVendedor(f.db, 1, 7), 2.00);
}

TEST(VerbaLancamentos, TheDeductionPostsAndIsGivenBackUnderItsPair)
{
    Fixture f;
    payables::GravaDeducaoVerba(f.db, 1,
                                {.filial = 2, .tipoMovto = 3, .vendedor = 7, .percentual = 2.5});
    // For the deduction it is the EXC routine that posts and the INC routine that gives back, the
    // reverse of the order's own pair. Posted twice, 2.5% of 200 still leaves a single entry of
    // −5.00.
    f.posta(&payables::SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA);
    f.posta(&payables::SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA);
    EXPECT_EQ(f.extrato(), QStringList{u"2 S -5.00 -"_s});
    f.posta(&payables::SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA);
    // No closing has happened, so giving the deduction back removes the entry instead of adding an
    // opposite one.
    EXPECT_TRUE(f.extrato().isEmpty());
}

TEST(VerbaLancamentos, WithoutParametersNothingPostsAndAPairWithoutTheEventIsRefused)
{
    Fixture f;
    f.db.exec(u"DELETE FROM VD_VBPARAM"_s);
    f.posta(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
    EXPECT_TRUE(f.extrato().isEmpty());
    // Just the credit event is named. Item 1 could post its 3.00, but item 2's −1.00 has no debit
    // event to go under, so the whole order is refused.
    f.db.exec(u"INSERT INTO VD_VBPARAM (COD_EMP, COD_EVTO_COMP_PEDVDA, TIPO_COMP_VERBA)"
              " VALUES (1, 1, 0)"_s);
    try {
        f.posta(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
        FAIL() << "a debit without a debit event was posted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Nenhum evento de saída parametrizado para o pedido de venda na"
                               " verba comercial."_s);
    }
    // Item 1's valid credit must not survive the refusal either: an order posts with both its
    // items or not at all.
    EXPECT_TRUE(f.extrato().isEmpty());
}

TEST(VerbaLancamentos, SplitIntoAccountsTheSharesAddUpToTheAmount)
{
    Fixture f;
    f.db.exec(u"UPDATE VD_VBPARAM SET TIPO_COMP_VERBA = 1"_s);
    // A third each of 3.00 to the company, bad debts and seller; the allowance account takes
    // what the rounding leaves (the 0.01 of item 2).
    f.db.exec(u"UPDATE PV_PED_ITEM SET QTD = 1, VR_UNIT = 10.01 WHERE ITEM = 2"_s);
    // For item 1, 33.3333% of 3.00 rounds to 1.00 three times and nothing is left over. For item
    // 2, 33.3333% of 0.01 rounds to 0.00 three times, so the whole 0.01 is the remainder.
    f.db.exec(
        u"UPDATE VD_VENDEDOR SET PERC_RETORNO_EMPRESA = 33.3333, PERC_RETORNO_VENDEDOR = 33.3333,"
        " PERC_RETORNO_INADIMPL = 33.3333, PERC_RETORNO_VENDAS = 0"_s);
    f.posta(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
    QSqlQuery q = f.db.exec(u"SELECT ITEM, COD_CONTA, VLR_MOVTO FROM VD_VBEXTRATO"
                            " ORDER BY ITEM, SEQ"_s);
    QStringList linhas;
    while (q.next())
        linhas << u"%1 %2 %3"_s.arg(q.value(0).toInt())
                      .arg(q.value(1).toString())
                      .arg(ArredondaValor(q.value(2).toDouble(), 2), 0, 'f', 2);
    // Shares that round to zero get no row: item 1 has no V line and item 2 has nothing but its V
    // line. The four rows add up to 3.01, the exact total of both items.
    EXPECT_EQ(linhas, (QStringList{u"1 E 1.00"_s, u"1 I 1.00"_s, u"1 R 1.00"_s, u"2 V 0.01"_s}));
    EXPECT_DOUBLE_EQ(payables::SaldoVerbaVendedor(f.db, 1, 7), 3.01);
    // A negative amount goes whole to the allowance account when the parameters say so.
    f.db.exec(u"UPDATE VD_VBPARAM SET VB_NEG_CONTAB_CTA_VB = 'S'"_s);
    // These entries are still open, so taking the order back deletes them, whatever account they
    // were split into.
    f.posta(&payables::SP_ERP_EXCVBEXTRATO_PEDVDA);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO"_s), 0);
}

// ------------------------------------------------------------------ closing

struct FechamentoCase {
    // Balance the seller should have before the closing; its sign also decides how the test builds
    // it.
    double saldo;
    std::array<double, 4> valores; // Empresa, Vendedor, Inadimplencia, Verba
};

class Fechamento : public ::testing::TestWithParam<FechamentoCase> {};

TEST_P(Fechamento, SharesFollowTheSellersPercentagesAndTheVerbaShareStartsTheNextPeriod)
{
    const FechamentoCase c = GetParam();
    Fixture f;
    // The balance is reached with one credit and one debit rather than a single entry: 1250 − 250
    // = 1000, or 250 − 1250 = −1000. The search therefore has to sum entries of both signs.
    f.lanca(c.saldo > 0 ? c.saldo + 250 : 250);
    f.lanca(c.saldo > 0 ? -250 : c.saldo - 250);
    const payables::PesquisaFechamento p = payables::PesquisaFechamentoVerba(f.db, 1, 7);
    EXPECT_DOUBLE_EQ(p.saldoAtual, c.saldo);
    EXPECT_DOUBLE_EQ(p.saldoAnterior, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(p.valores[i], c.valores[i]) << i;

    // The first three shares go out under the debit event and the Verba share under the closing
    // event. The ultimoSeq from the search goes along, since the save refuses when the seller has
    // newer entries.
    payables::GravaFechamentoVerba(
        f.db, 1, 7, p.ultimoSeq,
        {{{2, p.valores[0]}, {2, p.valores[1]}, {2, p.valores[2]}, {3, p.valores[3]}}});
    const payables::PesquisaFechamento depois = payables::PesquisaFechamentoVerba(f.db, 1, 7);
    // After the closing, the carried share is both the previous and the current balance: 200 for
    // the case of 1000, −200 for −1000. Nothing of the closed period is counted again.
    EXPECT_DOUBLE_EQ(depois.saldoAnterior, c.valores[3]);
    EXPECT_DOUBLE_EQ(depois.saldoAtual, c.valores[3]);
}

// The negative case shows that a debt is shared by the same percentages as a credit, with the sign
// kept in each share.
INSTANTIATE_TEST_SUITE_P(Saldos, Fechamento,
                         ::testing::Values(FechamentoCase{1000, {400, 300, 100, 200}},
                                           FechamentoCase{-1000, {-400, -300, -100, -200}}));

TEST(VerbaFechamento, OnlyTheEmpresaShareAddsItsEntryWithoutClosing)
{
    Fixture f;
    f.lanca(1000);
    const payables::PesquisaFechamento p = payables::PesquisaFechamentoVerba(f.db, 1, 7);
    // An empty occurrence is skipped. With no Verba occurrence there is no F entry, the period
    // stays open, and the 400 simply lowers the balance from 1000 to 600.
    payables::GravaFechamentoVerba(f.db, 1, 7, p.ultimoSeq, {{{2, p.valores[0]}, {}, {}, {}}});
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO WHERE TIPO = 'F'"_s), 0);
    EXPECT_DOUBLE_EQ(payables::PesquisaFechamentoVerba(f.db, 1, 7).saldoAtual, 600);
}

TEST(VerbaFechamento, RefusalsOfTheSearchTheDialogAndTheSave)
{
    Fixture f;
    f.lanca(10);
    using payables::ValidaOcorrenciaFechamento;
    // The rule works both ways: the Verba field takes an event of type F and no other tried here,
    // while an F event is refused for Empresa. The dialog gets a message, or an empty string when
    // the event is accepted.
    EXPECT_EQ(ValidaOcorrenciaFechamento(ParcelaFechamento::Verba, u"E"_s),
              u"O tipo do extrato não pode ser diferente do Fechamento"_s);
    EXPECT_EQ(ValidaOcorrenciaFechamento(ParcelaFechamento::Empresa, u"F"_s),
              u"Evento permitido somente para o campo Verba"_s);
    EXPECT_TRUE(ValidaOcorrenciaFechamento(ParcelaFechamento::Verba, u"F"_s).isEmpty());
    EXPECT_TRUE(ValidaOcorrenciaFechamento(ParcelaFechamento::Inadimplencia, u"S"_s).isEmpty());

    const int seq = payables::UltimoLancamentoVerba(f.db, 1, 7);
    // Returns the message of the Error thrown, or an empty string when the call went through, so
    // an empty result means the operation was not refused.
    const auto refusal = [&](const std::function<void()> &run) {
        try {
            run();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    // With no occurrence filled in at all, it is the Verba one that is asked for, although a save
    // with the Empresa share alone is accepted.
    EXPECT_EQ(refusal([&] { payables::GravaFechamentoVerba(f.db, 1, 7, seq, {}); }),
              u"É obrigatório informar a ocorrência da Verba"_s);
    // A failing occurrence takes the others of the save with it.
    EXPECT_FALSE(refusal([&] {
                     // Event 99 does not exist, while the 5 under event 2 is valid by itself. The
                     // count below stays at 1, the opening credit of 10, so the valid part was not
                     // kept.
                     payables::GravaFechamentoVerba(f.db, 1, 7, seq, {{{2, 5}, {}, {}, {99, 5}}});
                 }).isEmpty());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO"_s), 1);
    // An entry posted after the search refuses the save.
    f.lanca(1);
    // seq was read when the 10 was the last entry. The extra 1 makes it stale, and closing with 10
    // would have left that 1 out of the carried balance.
    EXPECT_EQ(refusal([&] {
                  payables::GravaFechamentoVerba(f.db, 1, 7, seq, {{{}, {}, {}, {3, 10}}});
              }),
              u"O extrato do vendedor recebeu lançamentos depois da pesquisa. Pesquise novamente"
              " antes de salvar o fechamento."_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO WHERE TIPO = 'F'"_s), 0);

    // Split by account, the amounts were already shared out when posted, so the closing search is
    // refused before any save.
    f.db.exec(u"UPDATE VD_VBPARAM SET TIPO_COMP_VERBA = 1"_s);
    EXPECT_EQ(refusal([&] { payables::PesquisaFechamentoVerba(f.db, 1, 7); }),
              u"Fechamento não pode ser executado, quando a tipo\nde composição da verba for"
              " Percentual por Contas!\nOperação cancelada."_s);
}

TEST(VerbaFechamento, AnOrderPostedOnAnotherConnectionDuringTheSaveRefusesTheClosing)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    f.lanca(100);
    const payables::PesquisaFechamento p = payables::PesquisaFechamentoVerba(f.db, 1, 7);
    const db::ConnectionSettings settings = f.t.settings();

    // The order's posting holds the seller while the closing is saved elsewhere.
    db::Transaction tx(f.db);
    // Posted but not committed: the seller stays locked for the other connection, and the new
    // entries cannot be seen there yet.
    payables::SP_ERP_INCVBEXTRATO_PEDVDA(f.db, 1, 2, 50);
    QString recusa;
    std::thread segunda([&] {
        // The thread opens a connection of its own, because a Qt SQL connection may be used only
        // from the thread that created it, and because the lock has to be contested by a second
        // session.
        auto outra = db::Database::open(settings, u"segunda_estacao"_s);
        try {
            payables::GravaFechamentoVerba(*outra, 1, 7, p.ultimoSeq, {{{}, {}, {}, {3, 20}}});
        } catch (const Error &e) {
            recusa = e.message();
        }
    });
    // Commit has to come before join: the closing may be waiting for this transaction, and joining
    // first would leave each side waiting for the other. If the thread starts late and finds the
    // commit done, the last entry has still moved past ultimoSeq, so the refusal is the same.
    // recusa is read after the join alone.
    tx.commit();
    segunda.join();
    EXPECT_TRUE(recusa.startsWith(u"O extrato do vendedor recebeu lançamentos"_s))
        << recusa.toStdString();
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO WHERE TIPO = 'F'"_s), 0);
    // The 100 credited by hand plus the order's 3.00 − 1.00; the refused closing added nothing.
    EXPECT_DOUBLE_EQ(payables::SaldoVerbaVendedor(f.db, 1, 7), 102);
}

// ------------------------------------------------------------------ registers

TEST(VerbaCadastros, EventsAreNumberedPerCompanyAndANamedEventIsNotDeleted)
{
    Fixture f;
    // Company 2 starts again at 1 although company 1 already has three events, and the next event
    // of company 1 is still 4.
    EXPECT_EQ(f.evento(u"OUTRA EMPRESA"_s, u"E"_s, 2), 1);
    EXPECT_EQ(f.evento(u"QUARTO"_s, u"E"_s), 4);
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM VD_VBEVENTO WHERE COD_EMP = 1 AND"
                          " COD_EVTO = 4"_s)
                  .toString(),
              u"QUARTO"_s);
    payables::ExcluiEventoVerba(f.db, 1, 4);
    EXPECT_THROW(payables::ExcluiEventoVerba(f.db, 1, 3), Error); // the parameters name it
    f.lanca(5);
    // These three columns are the ones the fixture set to event 1. Once cleared, the entry just
    // posted is the sole thing left that names it, so the refusal can come from nothing else.
    f.db.exec(u"UPDATE VD_VBPARAM SET COD_EVTO_COMP_PEDVDA = NULL, COD_EVTO_EST_COMP_DEVOL_PEDVDA"
              " = NULL, COD_EVTO_EST_DED_TP_MOVTO = NULL"_s);
    EXPECT_THROW(payables::ExcluiEventoVerba(f.db, 1, 1), Error); // an entry names it
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEVENTO WHERE COD_EMP = 1"_s), 3);
}

TEST(VerbaCadastros, DeductionPercentagesAndTheDuplicateRefusedByTheKey)
{
    Fixture f;
    // The upper limit is included and the lower one is not: 100 passes, while 100.01 and 0 are
    // refused.
    EXPECT_TRUE(payables::ValidaPercentualDeducao(100).isEmpty());
    EXPECT_EQ(payables::ValidaPercentualDeducao(100.01),
              u"Percentual não pode ser maior que 100!"_s);
    EXPECT_EQ(payables::ValidaPercentualDeducao(0),
              u"Percentual não pode ser menor ou igual a 0!"_s);
    const payables::DeducaoVerba d{.filial = 2, .tipoMovto = 3, .vendedor = 7, .percentual = 100};
    const int codigo = payables::GravaDeducaoVerba(f.db, 1, d);
    EXPECT_EQ(codigo, 1);
    payables::DeducaoVerba mesma = d;
    // The code tells an update from an insert. With code 1 the same data is saved over its own
    // row; without a code it counts as a new deduction and collides with the existing one.
    mesma.codigo = codigo;
    EXPECT_EQ(payables::GravaDeducaoVerba(f.db, 1, mesma), 1); // unchanged, saved again
    try {
        payables::GravaDeducaoVerba(f.db, 1, d);
        FAIL() << "a duplicate deduction was saved";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Já existe uma dedução cadastrada com estas informações!\nCód."
                               " Dedução: 1. Operação cancelada!"_s);
    }
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_PARAM_VERBAXTPMOVTO"_s), 1);
}

TEST(VerbaCadastros, ParametersStayOnTheCurrentCompanyAndSplitAccountsStaySplit)
{
    Fixture f;
    payables::ParametrosVerba p = payables::LeParametrosVerba(f.db, 1);
    EXPECT_FALSE(payables::LeParametrosVerba(f.db, 2).existe);
    p.TIPO_COMP_VERBA = 0;
    p.VB_NEG_CONTAB_CTA_VB = u"S"_s;
    payables::GravaParametrosVerba(f.db, 1, p);
    // The flag is stored as N despite the S sent: with TIPO_COMP_VERBA at 0 there are no separate
    // accounts for it to act on.
    EXPECT_EQ(payables::LeParametrosVerba(f.db, 1).VB_NEG_CONTAB_CTA_VB, u"N"_s);
    p.TIPO_COMP_VERBA = 1;
    payables::GravaParametrosVerba(f.db, 1, p);
    p.TIPO_COMP_VERBA = 0;
    payables::GravaParametrosVerba(f.db, 1, p);
    const payables::ParametrosVerba lido = payables::LeParametrosVerba(f.db, 1);
    // The change from 0 to 1 goes one way: the later save with 0 is accepted, but the stored value
    // stays 1. Because it is still split, the flag S is kept as well.
    EXPECT_EQ(lido.TIPO_COMP_VERBA, 1);
    EXPECT_EQ(lido.VB_NEG_CONTAB_CTA_VB, u"S"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBPARAM"_s), 1);
}

TEST(VerbaManual, TheSaveChecksTheRightTheFieldsAndTheOrigin)
{
    Fixture f;
    const auto recusa = [&](const payables::LancamentoManualVerba &l) {
        try {
            // Saves as user 7, CARLA, whose code happens to equal the seller's. An empty result
            // means the entry was saved, so a call expected to succeed also writes a row.
            payables::GravaLancamentoManualVerba(f.db, 1, 7, u"CARLA"_s, l);
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    payables::LancamentoManualVerba l{
        .evento = 2, .vendedor = 7, .data = QDate(2026, 4, 1), .valor = 12.5};
    // Without the statement's right the save refuses, whatever the window showed.
    EXPECT_FALSE(recusa(l).isEmpty());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO"_s), 0);
    payables::seedMenuVerbaComercial(f.db);
    f.db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
    // Grants inclusion and deletion but not alteration, so that the alteration below can be
    // refused for its right before that right is given.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
              " ALTERAR, EXCLUIR) VALUES (1, 7, 'Verba Comercial', 2, 1, 'S', 'N', 'S')"_s);
    const struct {
        void (*muda)(payables::LancamentoManualVerba &);
        const char16_t *mensagem;
    } faltas[] = {
        {[](payables::LancamentoManualVerba &x) { x.evento = 0; },
         u"Evento deve ser preenchido(a) !"},
        {[](payables::LancamentoManualVerba &x) { x.vendedor = 0; },
         u"Vendedor deve ser preenchido(a) !"},
        {[](payables::LancamentoManualVerba &x) { x.data = {}; }, u"Data deve ser preenchido(a) !"},
        {[](payables::LancamentoManualVerba &x) { x.valor.reset(); },
         u"Valor do Movimento deve ser preenchido(a) !"}};
    for (const auto &c : faltas) {
        // Each case starts from a fresh copy of the valid entry, so exactly one field is missing
        // and its message cannot be hidden by another check.
        payables::LancamentoManualVerba x = l;
        c.muda(x);
        EXPECT_EQ(recusa(x), QString::fromUtf16(c.mensagem));
    }
    EXPECT_TRUE(recusa(l).isEmpty());
    // The joined columns read S from event 2's type, 1 for a manual origin, 0 for an open status,
    // then the user's name. The type comes from the event, as the entry itself does not carry one.
    EXPECT_EQ(f.db.scalar(u"SELECT TIPO || ORIGEM || STATUS || USUARIO_INC FROM VD_VBEXTRATO"_s)
                  .toString(),
              u"S10CARLA"_s);
    // A manual entry's amount counts as typed.
    EXPECT_DOUBLE_EQ(payables::SaldoVerbaVendedor(f.db, 1, 7), 12.5);
    // Altering needs its own right; an automatic entry is never altered nor deleted.
    l.seq = 1;
    // A filled seq turns the save into an alteration of that entry, which the inclusion right does
    // not cover.
    EXPECT_FALSE(recusa(l).isEmpty());
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'S'"_s);
    f.posta(&payables::SP_ERP_INCVBEXTRATO_PEDVDA);
    // With the alteration right now granted, an entry posted by the order is picked by its origin
    // 0, so the refusal that follows is due to the origin and not to the right.
    l.seq = f.db.scalar(u"SELECT MAX(SEQ) FROM VD_VBEXTRATO WHERE ORIGEM = '0'"_s).toInt();
    EXPECT_EQ(recusa(l), u"Alteração não permitida, gerado pelo processamento Automático"_s);
    EXPECT_THROW(payables::ExcluiLancamentoManualVerba(f.db, 1, 7, *l.seq), Error);
    payables::ExcluiLancamentoManualVerba(f.db, 1, 7, 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO WHERE ORIGEM = '1'"_s), 0);
}

TEST(TdmVBComercial, TheModuleHoldsTheCurrentCompanysEventsAndParameters)
{
    Fixture f;
    f.evento(u"OUTRA EMPRESA"_s, u"E"_s, 2);
    // The context is shared by the whole process, so it is reset before use and again at the end
    // to keep company 2 from reaching other tests.
    db::TRyApplicationContext::ResetForTesting();
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    // Constructing the module already opens both datasets for the company in the context, so the
    // company must be set first.
    payables::TdmVBComercial dm(f.db);
    EXPECT_EQ(dm.adodtsVbComercial.RecordCount(), 3);
    EXPECT_EQ(dm.adodtsVbParam.RecordCount(), 1);
    f.lanca(7);
    EXPECT_DOUBLE_EQ(dm.SaldoVerba(7), 7);
    empresa.companyCode = 2;
    db::TRyApplicationContext::SetCompanyData(empresa);
    // Changing the company does not refresh open datasets; events and parameters are each
    // reopened. Company 2 has one event and no parameters, so counts of 3 and 1 here would mean
    // stale data.
    dm.AbreEventos();
    dm.AbreParametros();
    EXPECT_EQ(dm.adodtsVbComercial.RecordCount(), 1);
    EXPECT_EQ(dm.adodtsVbParam.RecordCount(), 0);
    db::TRyApplicationContext::ResetForTesting();
}

TEST(VerbaCadastros, OldEntriesMoveOverToTypedSignedRows)
{
    Fixture f;
    // In the old form the amount has no sign and the type, C or D, carries the direction. Status
    // and origin are letters as well.
    f.db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
              " ORIGEM, VLR_MOVTO) VALUES (1, 1, 7, 1, 'C', ?, 'A', 'P', 10),"
              " (1, 2, 7, 2, 'D', ?, 'A', 'P', 4)"_s,
              {QDate(2026, 1, 1), QDate(2026, 1, 2)});
    payables::MigraExtratoVerba(f.db);
    // Run twice to show that rows already moved are left alone: the debit of 4 becomes −4 once,
    // giving 10 − 4 = 6. Flipping it again would give 14.
    payables::MigraExtratoVerba(f.db);
    EXPECT_DOUBLE_EQ(payables::SaldoVerbaVendedor(f.db, 1, 7), 6);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM VD_VBEXTRATO WHERE STATUS = '0' AND ORIGEM = '0'"
                      " AND TIPO IN ('E', 'S')"_s),
              2);
}

} // namespace
