// The ideal mixes: the save's checks in each kind's order, one mix per activity or customer
// (also against a second workstation), header and products together or not at all, the audit
// of an alteration and of a deletion, and the historical suggestion of products sold.

#include "salesforce/consulta_pedidos_sap.h"
#include "salesforce/mix_ideal.h"
#include "salesforce/susp_integra_sap.h"

#include "configuracoes_afv_fixture.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/two_workstations.h"

#include <gtest/gtest.h>

namespace tarvo::salesforce {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;
using testing::ConfiguracoesAfvDb;

// The first argument becomes the mix's key, so the same helper serves customers: with
// TipoMixIdeal::Cliente, 100 is a customer. The situation starts at 0, which TextoSituacaoMix
// shows as "Ativo".
MixIdeal mixAtividade(int atividade, QList<int> produtos)
{
    MixIdeal m;
    m.chave = atividade;
    m.MIX_ATIVO = 0;
    m.produtos = std::move(produtos);
    return m;
}

TEST(MixIdeal, ASaveIsRefusedInEachKindsOrder)
{
    ConfiguracoesAfvDb f;
    // Activity 1 and customer 100 get a mix first, so that the duplicate cases below have
    // something to collide with.
    ASSERT_FALSE(GravaMixIdeal(f.db(), TipoMixIdeal::Atividade, mixAtividade(1, {10})).recusa);
    MixIdeal cliente = mixAtividade(100, {10});
    ASSERT_FALSE(GravaMixIdeal(f.db(), TipoMixIdeal::Cliente, cliente).recusa);
    MixIdeal livre;
    livre.DESCRICAO_MIX_LIVRE = u"VERAO"_s;
    // The order shows in the cases that break two rules at once. Activity 1 with no products must
    // report the existing mix, while customer 100 with no products must report the missing
    // products. Swapping the two checks in either kind changes the message. The free kind answers
    // with type "E" and the "ERRO!" prefix, the other two with "I".
    const struct {
        const char *caso;
        TipoMixIdeal tipo;
        MixIdeal mix;
        const char *mensagem;
        const char *tipoMensagem;
    } casos[] = {
        {"no activity", TipoMixIdeal::Atividade, mixAtividade(0, {}), "Informe a atividade.", "I"},
        {"activity with a mix, before the products", TipoMixIdeal::Atividade, mixAtividade(1, {}),
         "A atividade já possui um mix criado.", "I"},
        {"no products", TipoMixIdeal::Atividade, mixAtividade(2, {}),
         "O mix ideal deve ter ao menos um produto.", "I"},
        {"no situation", TipoMixIdeal::Atividade,
         [] {
             MixIdeal m = mixAtividade(2, {10});
             // An unset situation is not the same as 0, which is a valid one, so the save has to
             // test for presence and not for a zero value.
             m.MIX_ATIVO.reset();
             return m;
         }(),
         "Informe a situação do mix.", "I"},
        {"no customer", TipoMixIdeal::Cliente, mixAtividade(0, {10}), "Informe o cliente.", "I"},
        {"customer: the products before the duplicate", TipoMixIdeal::Cliente,
         mixAtividade(100, {}), "O mix ideal deve ter ao menos um produto.", "I"},
        {"customer with a mix", TipoMixIdeal::Cliente, mixAtividade(100, {11}),
         "O cliente já possui um mix criado.", "I"},
        {"free without a name", TipoMixIdeal::Livre, MixIdeal{},
         "ERRO! Descrição deve ser informada!", "E"},
        {"free without products", TipoMixIdeal::Livre, livre,
         "ERRO! O mix ideal deve ter ao menos um produto.", "E"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const auto r = GravaMixIdeal(f.db(), c.tipo, c.mix);
        // Stops the test here because the next lines dereference the refusal.
        ASSERT_TRUE(r.recusa);
        EXPECT_EQ(r.recusa->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.recusa->tipo, QString::fromLatin1(c.tipoMensagem));
    }
    // Still only the activity mix saved at the start, and no free mix: a refused save writes no
    // header.
    EXPECT_EQ(f.contagem(u"VD_MIXIDEAL_ATIVIDADE"_s), 1);
    EXPECT_EQ(f.contagem(u"VD_MIXIDEAL_LIVREPROMOCIONAL"_s), 0);
}

TEST(MixIdeal, EditingTheActivitysOwnMixIsAcceptedAndAuditedNotANewOne)
{
    ConfiguracoesAfvDb f;
    const auto novo = GravaMixIdeal(f.db(), TipoMixIdeal::Atividade, mixAtividade(1, {10, 11}));
    ASSERT_FALSE(novo.recusa);
    EXPECT_EQ(novo.codigo, 1);
    // Creating a mix leaves no audit record; the count becomes 1 only after the edit below.
    EXPECT_EQ(f.auditorias(u"VD_MIXIDEAL_ATIVIDADE"_s, u"SALVAR"_s), 0);
    // Editing starts from the mix as read back. A fresh mixAtividade(1, ...) would count as a new
    // mix for activity 1 and be refused as a duplicate, as in the test above.
    MixIdeal alterado = LeMixIdeal(f.db(), TipoMixIdeal::Atividade, novo.codigo);
    EXPECT_EQ(alterado.produtos, (QList<int>{10, 11}));
    alterado.produtos = {12};
    alterado.MIX_ATIVO = 1;
    ASSERT_FALSE(GravaMixIdeal(f.db(), TipoMixIdeal::Atividade, alterado).recusa);
    const MixIdeal lido = LeMixIdeal(f.db(), TipoMixIdeal::Atividade, novo.codigo);
    // The saved products replace the old list instead of joining it: {10, 11} becomes {12}.
    EXPECT_EQ(lido.produtos, QList<int>{12});
    EXPECT_EQ(TextoSituacaoMix(*lido.MIX_ATIVO), u"Inativo"_s);
    EXPECT_EQ(TextoSituacaoMix(0), u"Ativo"_s);
    EXPECT_EQ(f.auditorias(u"VD_MIXIDEAL_ATIVIDADE"_s, u"SALVAR"_s), 1);
    // No filter by table is needed, since this database has seen a single edit.
    const QString anterior =
        f.db()
            .scalar(u"SELECT FLASH_ANTERIOR FROM TLOG_CADASTRO WHERE ACAO = 'SALVAR'"_s)
            .toString();
    // The record keeps the value from before the edit, 0 and not the new 1, and leaves out the
    // activity code, which did not change.
    EXPECT_TRUE(anterior.startsWith(u"MIX_ATIVO: 0|"_s)) << anterior.toStdString();
    EXPECT_FALSE(anterior.contains(u"COD_ATIV"_s)) << anterior.toStdString();
    EXPECT_EQ(f.db().scalar(u"SELECT USUARIO_MANIPULACAO FROM VD_MIXIDEAL_ATIVIDADE"_s).toString(),
              u"MARIA"_s);
}

TEST(MixIdeal, AProductTwiceIsRefusedAndTheListKeepsOne)
{
    QList<int> produtos{10};
    // The answer is the message to show, or nothing when the product was added. The repeated 10 is
    // refused and leaves the list alone; 11 goes to the end.
    EXPECT_EQ(AdicionaProdutoMix(produtos, 10), std::optional(u"Produto já adicionado ao mix!"_s));
    EXPECT_FALSE(AdicionaProdutoMix(produtos, 11));
    EXPECT_EQ(produtos, (QList<int>{10, 11}));
}

TEST(MixIdeal, AFailureAtTheItemsLeavesNeitherHeaderNorItems)
{
    ConfiguracoesAfvDb f;
    // One database serves the three kinds in turn, so the counts look at each kind's own header
    // and item tables, taken from its variant.
    for (const TipoMixIdeal tipo :
         {TipoMixIdeal::Atividade, TipoMixIdeal::Cliente, TipoMixIdeal::Livre}) {
        const VarianteMixIdeal &v = VarianteMix(tipo);
        SCOPED_TRACE(v.cabecalho.toStdString());
        MixIdeal mix = mixAtividade(tipo == TipoMixIdeal::Cliente ? 100 : 1, {10, 11});
        mix.DESCRICAO_MIX_LIVRE = u"natal"_s;
        // Fails only on product 11, the second of the two, so the header and product 10 may
        // already be written when the error comes. A failure on the first item would not test as
        // much.
        tarvo::testing::FalhaAoGravar falha(f.db(), v.itens, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere,
                                            u"NEW.COD_PROD = 11"_s);
        // A database failure comes out as an exception, unlike a broken rule, which is returned in
        // `recusa`.
        EXPECT_ANY_THROW(GravaMixIdeal(f.db(), tipo, mix));
        EXPECT_EQ(f.contagem(v.cabecalho), 0);
        EXPECT_EQ(f.contagem(v.itens), 0);
        // The same mix is saved again once the failure is lifted. A header left by the first
        // attempt would make the activity and customer saves be refused as duplicates.
        falha.encerra();
        const auto r = GravaMixIdeal(f.db(), tipo, mix);
        ASSERT_FALSE(r.recusa);
        EXPECT_EQ(f.contagem(v.itens), 2);
    }
    // The name went in as "natal": the save stores it in upper case.
    EXPECT_EQ(f.db().scalar(u"SELECT DESCRICAO_MIX_LIVRE FROM VD_MIXIDEAL_LIVREPROMOCIONAL"_s),
              u"NATAL"_s);
}

TEST(MixIdeal, DeletingAMixTakesItsItemsWithOneRecordEachAndOneForTheMix)
{
    ConfiguracoesAfvDb f;
    const int codigo =
        GravaMixIdeal(f.db(), TipoMixIdeal::Cliente, mixAtividade(100, {10, 11, 12})).codigo;
    // A code that does not exist returns false and must leave no audit record behind.
    EXPECT_FALSE(ExcluiMixIdeal(f.db(), TipoMixIdeal::Cliente, codigo + 1));
    EXPECT_EQ(f.contagem(u"TLOG_CADASTRO"_s), 0);
    EXPECT_TRUE(ExcluiMixIdeal(f.db(), TipoMixIdeal::Cliente, codigo));
    // Three products give three item records plus one for the mix, four in all, and both tables
    // end up empty.
    EXPECT_EQ(f.auditorias(u"VD_MIXIDEAL_CLIENTE_ITENS"_s, u"EXCLUIR"_s), 3);
    EXPECT_EQ(f.auditorias(u"VD_MIXIDEAL_CLIENTE"_s, u"EXCLUIR"_s), 1);
    EXPECT_EQ(f.contagem(u"VD_MIXIDEAL_CLIENTE"_s), 0);
    EXPECT_EQ(f.contagem(u"VD_MIXIDEAL_CLIENTE_ITENS"_s), 0);
}

TEST(MixIdeal, TheListShowsTheCurrentCompanysMixesOnly)
{
    ConfiguracoesAfvDb f;
    GravaMixIdeal(f.db(), TipoMixIdeal::Atividade, mixAtividade(1, {10}));
    GravaMixIdeal(f.db(), TipoMixIdeal::Atividade, mixAtividade(2, {11}));
    // Written straight to the table because the saves above go to the current company. It repeats
    // code 1 and activity 1 under company 2, so the table holds three mixes and a list without the
    // company filter would show 3 instead of 2.
    f.db().exec(u"INSERT INTO VD_MIXIDEAL_ATIVIDADE (COD_EMP, COD_MIX_ATIVIDADE, COD_ATIV,"
                " MIX_ATIVO) VALUES (2, 1, 1, 0)"_s);
    db::Dataset lista(f.db());
    // The fields are declared once and the same dataset is searched three times, each search
    // replacing the rows of the one before.
    DeclaraListaMixIdeal(lista, TipoMixIdeal::Atividade);
    PesquisaMixIdeal(lista, TipoMixIdeal::Atividade, {.todos = true});
    EXPECT_EQ(lista.RecordCount(), 2);
    // Option 2 looks in the description, and a lower-case fragment is enough: "merc" finds
    // MERCADOS.
    PesquisaMixIdeal(lista, TipoMixIdeal::Atividade, {.opcao = 2, .texto = u"merc"_s});
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName(u"DESCRICAO"_s).AsString(), u"MERCADOS"_s);
    // Option 1 takes a code, still passed as text.
    PesquisaMixIdeal(lista, TipoMixIdeal::Atividade, {.opcao = 1, .texto = u"1"_s});
    EXPECT_EQ(lista.FieldByName(u"COD_ATIV"_s).AsInteger(), 1);
    EXPECT_EQ(lista.RecordCount(), 1);
}

TEST(MixIdeal, TheSuggestionAppendsEveryDistinctProductSoldInThePeriodOnce)
{
    ConfiguracoesAfvDb f;
    const QDateTime marco(QDate(2026, 3, 5), QTime(10, 0));
    f.pedido(1, 100, marco, {11, 10, 11});
    f.pedido(2, 100, marco.addDays(5), {12});
    f.pedido(3, 101, marco, {20});
    // Falls in the period like order 1 and differs from it in product, in code and in the last two
    // arguments; its product 13 must not be suggested.
    f.pedido(4, 100, marco, {13}, 1, "C");
    // Lands on 5 April, after the period's end, so product 14 stays out.
    f.pedido(5, 100, marco.addMonths(1), {14});
    const db::RowSet vendas =
        PRC_ERP_MIX_SUGHIST_ATIV(f.db(), 1, 1, u"2026-03-01"_s, u"2026-03-10"_s);
    // Product 12 is already in the list and was also sold in order 2. It keeps its place and is
    // not repeated, and order 1's 11, 10, 11 adds 10 and 11 once each, giving {12, 10, 11}.
    QList<int> produtos{12};
    EXPECT_FALSE(AplicaSugestaoHistorica(produtos, vendas));
    EXPECT_EQ(produtos, (QList<int>{12, 10, 11}));
    QList<int> cliente;
    // The period starts and ends on 5 March and the order is from 10:00 that day, so the end date
    // has to count as a whole day and not as its midnight.
    AplicaSugestaoHistorica(
        cliente, PRC_ERP_MIX_SUGHIST_CLI(f.db(), 1, 101, u"2026-03-05"_s, u"2026-03-05"_s));
    EXPECT_EQ(cliente, QList<int>{20});
    QList<int> vazio;
    // With no sales the answer is a message for the user and the list stays as it was.
    EXPECT_EQ(AplicaSugestaoHistorica(
                  vazio, PRC_ERP_MIX_SUGHIST_ATIV(f.db(), 1, 2, u"2026-01-01"_s, u"2026-01-31"_s)),
              std::optional(u"Não há movimentação no período."_s));
    EXPECT_TRUE(vazio.isEmpty());
}

TEST(MixIdeal, TheSuggestionAndTheSuspensionsOrderControlReadNoLargeTableWhole)
{
    ConfiguracoesAfvDb f;
    // Gives the tables rows that belong to another company, so the plans are judged on more than
    // the single order added next.
    tarvo::testing::FillAnotherCompany(f.db());
    f.pedido(1, 100, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), {10});
    db::StatementRecorder gravador;
    // Declared after the fixture, so it is destroyed before the database. It has to be detached
    // below, or the database would keep a pointer to a recorder that no longer exists.
    f.db().setStatementRecorder(&gravador);
    PRC_ERP_MIX_SUGHIST_ATIV(f.db(), 1, 1, u"2026-03-01"_s, u"2026-03-31"_s);
    PRC_ERP_MIX_SUGHIST_CLI(f.db(), 1, 100, u"2026-03-01"_s, u"2026-03-31"_s);
    // The answer is the number of orders put under control: the one from 5 March.
    EXPECT_EQ(PRC_AFVC_CONTROLE_PEDSUSP_SAP(
                  f.db(), {.PCOD_EMP = 1,
                           .PCOD_DIV = 1,
                           .PTIPO_CONTROLE = 1,
                           .PDT_INI_RECEB_PD = QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                           .PDT_FIM_RECEB_PD = QDateTime(QDate(2026, 3, 31), QTime(0, 0))}),
              1);
    f.db().setStatementRecorder(nullptr);
    // Reports every offending statement instead of stopping at the first, so one run shows the
    // whole list.
    for (const auto &s : tarvo::testing::ScansOfBigTables(f.db(), gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString()
                      << " whole: " << s.planLine.toStdString();
    for (const auto &s : tarvo::testing::ScansWhenFresh(f.db(), gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole when fresh";
}

// Most orders are keyed at the office and never captured from a handheld: the capture moment's
// index holds the captured ones alone, and the two roads that ask a range of it (the
// suspension's order control, the SAP order search) still read through it, on a database never
// analysed and with its statistics.
TEST(MixIdeal, TheCaptureMomentsReadersGoThroughTheIndexOfTheCapturedOrders)
{
    ConfiguracoesAfvDb f;
    db::Database &db = f.db();
    const QDateTime dia(QDate(2026, 3, 5), QTime(0, 0));
    // Orders 10001 to 11900, inserted without a capture moment. Their codes stay clear of the
    // captured ones, which start at 20000.
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1900)"
            " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO)"
            " SELECT 1, 10000 + I, 1, 100, ?, 'F' FROM N"_s,
            {dia});
    // A hundred captured over ten days, ten of them on the day asked.
    for (int p = 0; p < 100; ++p)
        f.pedido(20000 + p, 100, dia.addDays(p % 10 - 5).addSecs(60 * p), {});
    // The pass without statistics has to come first, because the second one updates them on this
    // same database. The orders the first pass controlled also stay controlled.
    for (const bool analisado : {false, true}) {
        SCOPED_TRACE(analisado ? "analysed" : "never analysed");
        if (analisado)
            db::updateStatistics(db, {u"PV_PEDIDO"_s});
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const db::RowSet achados = PRC_AFVC_CONSULTA_PEDIDOS_SAP(
            db, {.PCOD_EMP = 1, .PDT_INI = dia.date(), .PDT_FIM = dia.date(), .PTIPO_DATA = 0});
        // The end is one second before the next midnight, 23:59:59 of the day. The search above
        // takes bare dates for the same day.
        const int controlados =
            PRC_AFVC_CONTROLE_PEDSUSP_SAP(db, {.PCOD_EMP = 1,
                                               .PCOD_DIV = 1,
                                               .PDT_INI_RECEB_PD = dia,
                                               .PDT_FIM_RECEB_PD = dia.addDays(1).addSecs(-1)});
        // Detached before the plans are asked for, otherwise the EXPLAIN statements would join the
        // list being examined.
        db.setStatementRecorder(nullptr);
        // The offset p % 10 - 5 is 0 for p = 5, 15, ..., 95, ten orders placed from 00:05 to 01:35
        // of the day asked.
        EXPECT_EQ(achados.size(), 10);
        EXPECT_EQ(controlados, analisado ? 0 : 10); // the second pass finds them controlled
        int leituras = 0;
        for (const db::RecordedStatement &st : gravador.statements()) {
            // Picks the statements by a piece of their text. If the SQL were reworded none would
            // match and no plan would be checked, which the count after the loop catches.
            if (!st.sql.contains(u"DT_CAPTURA_PDA >="_s))
                continue;
            ++leituras;
            QStringList plano;
            if (TestDatabase::onPostgres()) {
                plano = tarvo::testing::PostgresPlan(db, st);
            } else {
                // Asks for the plan with the values the statement really ran with. In SQLite's
                // EXPLAIN QUERY PLAN the fourth column, index 3, is the readable step.
                QSqlQuery q = db.exec(u"EXPLAIN QUERY PLAN "_s + st.sql, st.firstValues);
                while (q.next())
                    plano << q.value(3).toString();
            }
            EXPECT_TRUE(
                plano.join(u'\n').contains(u"pv_pedido_emp_capturado_pda"_s, Qt::CaseInsensitive))
                << plano.join(u"\n  "_s).toStdString() << "\n  "
                << tarvo::testing::OneLine(st.sql).toStdString();
        }
        // One range read from each of the two procedures. Without this count, a loop that skipped
        // everything would pass.
        EXPECT_EQ(leituras, 2);
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
                                        db, gravador.statements(), tarvo::testing::LargeTables()),
                                    analisado ? "analysed" : "never analysed");
    }
}

TEST(MixIdeal, TwoWorkstationsSavingAMixForOneActivityLeaveOne)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself";
    ConfiguracoesAfvDb f;
    // Each workstation writes only its own slot, so the two runs never touch the same result.
    std::optional<RecusaComercial> recusas[2];
    tarvo::testing::onTwoWorkstations(f.t, u"mix"_s, [&](int estacao, db::Database &db) {
        // The products differ, 10 for one station and 11 for the other, but the activity is the
        // same. Only the winner's single item may remain.
        recusas[estacao] =
            GravaMixIdeal(db, TipoMixIdeal::Atividade, mixAtividade(1, {10 + estacao})).recusa;
    });
    EXPECT_EQ(f.contagem(u"VD_MIXIDEAL_ATIVIDADE"_s), 1);
    EXPECT_EQ(f.contagem(u"VD_MIXIDEAL_ATIVIDADE_ITENS"_s), 1);
    // Exactly one of the two is refused. Which one depends on timing, so the test takes whichever
    // it was, and the loser must get the ordinary duplicate message and not a database error.
    EXPECT_NE(recusas[0].has_value(), recusas[1].has_value());
    const auto &recusa = recusas[0] ? recusas[0] : recusas[1];
    EXPECT_EQ(recusa->mensagem, u"A atividade já possui um mix criado."_s);
}

} // namespace
} // namespace tarvo::salesforce
