/*
 * Sends paid instalments from a source branch's database to another branch's and checks both sides
 * after every run. A run starts from a list loaded from the source; its selected rows are checked
 * against the destination, written there, marked as transferred at the source and summed up in one
 * audit row. A row that fails a check gets its reasons in LOG and the run goes on, whereas a
 * database error or a missing right raises an Error and leaves nothing written. The tests
 * therefore compare the counts, the LOG texts and the rows of both databases.
 */
#include "payables/transferencia_filiais_cp.h"

#include "payables/tests/transferencia_filiais_fixture.h"

#include "framework/app/app_schema.h"
#include "framework/app/conexao_filial.h"
#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "treasury/treasury_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

using tarvo::payables::testing::Transferencia;

// Title 500 gives its two paid instalments and 600 its single one. The open third instalment of
// 500 is left out, and title 510 appears only when branch 3 is asked for, because its payment form
// points there.
TEST(TransferenciaFiliaisCP, ListsThePaidInstalmentsOfFormsMarkedForTheDestination)
{
    Transferencia f;
    const QList<ParcelaTransferir> l = f.lista();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].TITULO, 500);
    EXPECT_EQ(l[0].PARCELA, 1);
    EXPECT_EQ(l[1].PARCELA, 2);
    EXPECT_EQ(l[2].TITULO, 600);
    EXPECT_EQ(l[0].CNPJ, u"11222333000144"_s);
    // The description comes from a different table by kind of title: the supplier's trade name for
    // 500, the expense account's description for 600.
    EXPECT_EQ(l[0].DESCRICAO, u"ALFA"_s);
    EXPECT_EQ(l[2].DESCRICAO, u"ALUGUEL"_s);
    EXPECT_EQ(l[0].CONDICAO_PAGTO, u"A VISTA"_s);
    EXPECT_EQ(l[0].COD_INT_FILIAL_DESTINO, 7);
    EXPECT_TRUE(CarregaParcelasTransferir(f.origem, 1, 1, 3).size() == 1);
    EXPECT_EQ(TextoEnviadas(1), u"1 PARCELA ENVIADA COM SUCESSO!"_s);
    EXPECT_EQ(TextoEnviadas(2), u"2 PARCELAS ENVIADAS COM SUCESSO!"_s);
    EXPECT_EQ(TextoNaoEnviadas(1), u"1 PARCELA NÃO ENVIADA POR ERRO!"_s);
}

TEST(TransferenciaFiliaisCP, ValuesThatDoNotOpenTheDestinationEndTheRunWithNothingWritten)
{
    // Covers connection values that lead nowhere and values that are absent. Both must end in the
    // same message, before either database is written.
    for (const bool guardada : {true, false}) {
        Transferencia f;
        if (guardada)
            f.guardaConexao(true);
        else
            f.origem.exec(u"UPDATE TDIVISAO SET BD_DATASOURCE = NULL WHERE COD_DIV = 2"_s);
        QList<ParcelaTransferir> l = f.lista();
        try {
            TransfereParcelas(f.origem, f.t, l);
            ADD_FAILURE() << "sent";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), MensagemErroConexaoFilial());
        }
        EXPECT_EQ(f.transferidas(), 0);
        EXPECT_EQ(f.conta(f.origem, u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s), 0);
        EXPECT_EQ(f.conta(f.destino, u"SELECT COUNT(*) FROM CP_TITULOS"_s), 0);
    }
}

TEST(TransferenciaFiliaisCP, TwoInstalmentsMakeOneTitleAndARepeatIsRefused)
{
    Transferencia f;
    // Only the supplier's title is marked for the destination's checks to pass; the expense
    // title fails two checks.
    QList<ParcelaTransferir> l = f.lista();
    // Rows are refused one by one: expense title 600 stays behind because branch 2 has neither its
    // account nor its condition, while the two instalments of 500 go through.
    const ResultadoTransferencia r = TransfereParcelas(f.origem, f.t, l);
    EXPECT_EQ(r.enviadas, 2);
    EXPECT_EQ(r.naoEnviadas, 1);
    EXPECT_EQ(l[0].LOG, u"Integrado com sucesso!"_s);
    EXPECT_EQ(l[2].LOG,
              u"| Despesa não encontrada! | Condição de pagamento não encontrada! "_s);
    // The supplier is 901, the destination's own code for the same CNPJ, and the branch is 7, its
    // code there. The total is the source title's 300 although the two instalments sent add up to
    // 200, and DOC keeps the source number 500.
    QSqlQuery q = f.destino.exec(u"SELECT COD_FORN, VR_TOTAL, COD_DIV, SITUACAO, DOC, USUARIO_INC"
                                 " FROM CP_TITULOS"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 901);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 300);
    EXPECT_EQ(q.value(2).toInt(), 7);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"A"_s);
    EXPECT_EQ(q.value(4).toInt(), 500);
    EXPECT_EQ(q.value(5).toString(), u"CARLA"_s);
    EXPECT_FALSE(q.next());
    QSqlQuery p = f.destino.exec(u"SELECT PARCELA, DT_PAGTO, VR_PAGO, OBS FROM CP_PARCELAS ORDER"
                                 " BY PARCELA"_s);
    ASSERT_TRUE(p.next());
    // Payment date and amount stay empty: an instalment paid at the source arrives as an open one
    // at the destination.
    EXPECT_TRUE(p.value(1).isNull());
    EXPECT_TRUE(p.value(2).isNull());
    // The 29-character prefix and the observation, cut to the column's 40.
    EXPECT_EQ(p.value(3).toString(), u"Via transf. entre filiais. - PARCELA 1 D"_s);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 2);
    EXPECT_FALSE(p.next());
    EXPECT_EQ(f.transferidas(), 2);
    EXPECT_EQ(f.origem.scalar(u"SELECT ROTINA FROM TAUDITORIA_USUARIOS"_s).toString(),
              u"Transferência entre Filiais 2- Parcelas enviadas com sucesso 1- Parcela não"
              " enviada por erro"_s);

    // Listed again (unmarked by hand): already there, counted not sent, the source untouched.
    f.origem.exec(u"UPDATE CP_PARCELAS SET TRANSFERIDO = NULL WHERE PARCELA = 1"_s);
    // The list holds 500/1, unmarked just above, and 600/1, which was never sent; 500/2 is still
    // marked and stays out. Selecting just the first row keeps the expense title out of the
    // counts.
    QList<ParcelaTransferir> de_novo = f.lista(false);
    ASSERT_EQ(de_novo.size(), 2);
    de_novo[0].seleciona = true;
    const ResultadoTransferencia r2 = TransfereParcelas(f.origem, f.t, de_novo);
    EXPECT_EQ(r2.enviadas, 0);
    EXPECT_EQ(r2.naoEnviadas, 1);
    EXPECT_EQ(de_novo[0].LOG, u"Parcela já existente na base de destino!"_s);
    // Only instalment 2 is still marked. A row refused as already existing does not get its mark
    // back.
    EXPECT_EQ(f.transferidas(), 1);
    EXPECT_EQ(f.conta(f.destino, u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 2);
}

TEST(TransferenciaFiliaisCP, AFailureAtTheSourceUpdateLeavesBothDatabasesUnchanged)
{
    Transferencia f;
    // The failure is limited to updates of instalment 2, so it strikes after instalment 1 has been
    // handled. That makes the zero counts below proof of a rollback in both databases.
    tarvo::testing::FalhaAoGravar falha(f.origem, u"CP_PARCELAS"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Altera,
                                        u"NEW.PARCELA = 2"_s);
    QList<ParcelaTransferir> l = f.lista();
    try {
        TransfereParcelas(f.origem, f.t, l);
        ADD_FAILURE() << "sent";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Erro ao atualizar parcela nº2 do título de nº500 na"
                                           " base de origem! Msg.Original: "_s))
            << e.message().toStdString();
    }
    // The forced failure ends before the state is read, leaving the source to behave normally
    // again.
    falha.encerra();
    EXPECT_EQ(f.transferidas(), 0);
    EXPECT_EQ(f.conta(f.destino, u"SELECT COUNT(*) FROM CP_TITULOS"_s), 0);
    EXPECT_EQ(f.conta(f.destino, u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 0);
    EXPECT_EQ(f.conta(f.origem, u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s), 0);
}

TEST(TransferenciaFiliaisCP, ARowFailingSeveralChecksLogsEveryReasonAndAUserWithoutTheRightSendsNothing)
{
    Transferencia f;
    // None of these codes has a match at the destination, so the row collects several reasons in a
    // single pass instead of stopping at the first.
    f.origem.exec(u"UPDATE CP_TITULOS SET FPG = 0, COD_CUSTOS = 3, CONTA_RESULTADO_RED = 4,"
                  " COD_HIST_PADRAO = 5 WHERE TITULO = 500"_s);
    // Supplier 905 of company 2 remains with the same CNPJ, so a search that ignored the company
    // would still find one.
    f.destino.exec(u"DELETE FROM TFORNECEDOR WHERE COD_EMP = 1"_s);
    QList<ParcelaTransferir> l = f.lista();
    TransfereParcelas(f.origem, f.t, l);
    // FPG 0 skips the condition; the supplier of another company is not taken.
    EXPECT_EQ(l[0].LOG, u"| Fornecedor não encontrado! | Centro de Custo não encontrado! |"
                        " Conta de Resultado não encontrada! | Histórico Padrão não"
                        " encontrado! "_s);
    EXPECT_EQ(f.transferidas(), 0);

    // Without the menu right the list still loads, but the run itself raises an error instead of
    // writing a reason in LOG.
    f.origem.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    QList<ParcelaTransferir> l2 = f.lista();
    EXPECT_THROW(TransfereParcelas(f.origem, f.t, l2), Error);
}

// Four supplier titles in one run. Branch 2 already holds title 50 for document 521, which
// takes 521's instalment; the next supplier number is 1001 (company 2 holds 1000) and 1002 is
// held by an expense title under the same code and type, so 520 gets 1003 and 522 1004.
struct VariosTitulos : Transferencia {
    // The base constructor has already filled both databases. Lot 10 was paid with form 5, which
    // points to branch 2, so the three new titles join the list.
    VariosTitulos()
    {
        for (const int numero : {520, 521, 522})
            titulo(77, numero, u"F"_s, 1, 80, {80}, 1, 10);
        // The three rows cover the cases in turn: a higher number in another company, a key held
        // by a title of the other FLAG, and a document already present. They have no instalments,
        // so the CP_PARCELAS counts start from zero.
        for (const char *sql :
             {"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, VR_TOTAL,"
              " FLAG, DOC, ESPECIE, SERIE, SITUACAO) VALUES (2, 905, 1000, 'NF', 7, 10, 'F', 1,"
              " 'DUP', '1', 'A'), (1, 901, 1002, 'NF', 7, 10, 'D', 2, 'DUP', '1', 'A'),"
              " (1, 901, 50, 'NF', 7, 80, 'F', 521, 'DUP', '1', 'A')"})
            destino.exec(QString::fromUtf8(sql));
    }
    // Looks a title up by the source number kept in DOC, since the number at the destination is a
    // new one. The FLAG filter keeps expense title 1002 out.
    int tituloDoDocumento(int doc)
    {
        return conta(destino, u"SELECT TITULO FROM CP_TITULOS WHERE COD_EMP = 1 AND"
                              " COD_FORN = 901 AND FLAG = 'F' AND DOC = %1"_s.arg(doc));
    }
};

TEST(TransferenciaFiliaisCP, SeveralTitlesAreNumberedPastHeldKeysAndFindTheirDestinationTitle)
{
    VariosTitulos f;
    QList<ParcelaTransferir> l = f.lista();
    const ResultadoTransferencia r = TransfereParcelas(f.origem, f.t, l);
    // Two instalments of title 500 and one each of 520, 521 and 522.
    EXPECT_EQ(r.enviadas, 5);
    EXPECT_EQ(r.naoEnviadas, 1); // the expense title, as before
    for (const ParcelaTransferir &p : l)
        if (p.FLAG == u"F"_s) {
            EXPECT_EQ(p.LOG, u"Integrado com sucesso!"_s) << p.TITULO;
        }
    EXPECT_EQ(f.tituloDoDocumento(500), 1001);
    EXPECT_EQ(f.tituloDoDocumento(520), 1003);
    EXPECT_EQ(f.tituloDoDocumento(521), 50);
    EXPECT_EQ(f.tituloDoDocumento(522), 1004);
    // Title 50 came without instalments, so this one is 521's, attached to the existing title
    // instead of a new one.
    EXPECT_EQ(f.conta(f.destino, u"SELECT COUNT(*) FROM CP_PARCELAS WHERE COD_FORN = 901 AND"
                                 " COD_TITULO = 50"_s),
              1);
    EXPECT_EQ(f.conta(f.destino, u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 5);
    EXPECT_EQ(f.transferidas(), 5);
}

// An instalment another workstation sent between the listing and the run: the run stops at it,
// with its message, and neither database keeps anything.
TEST(TransferenciaFiliaisCP, AnInstalmentSentMeanwhileStopsTheRunAtItWithNothingWritten)
{
    // One case stops at the second instalment of a title whose first is already handled, the other
    // at the last supplier title, after several titles have been numbered and written.
    const struct {
        int titulo;
        int parcela;
    } casos[] = {{500, 2}, {522, 1}};
    for (const auto &c : casos) {
        VariosTitulos f;
        QList<ParcelaTransferir> l = f.lista();
        // Marked after the list was loaded, so the rows in l still look unsent. Only the update at
        // the source can notice the change.
        f.origem.exec(u"UPDATE CP_PARCELAS SET TRANSFERIDO = 'S' WHERE COD_TITULO = ? AND"
                      " PARCELA = ?"_s,
                      {c.titulo, c.parcela});
        try {
            TransfereParcelas(f.origem, f.t, l);
            ADD_FAILURE() << "sent";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"Erro ao atualizar parcela nº%1 do título de nº%2 na base de"
                                   " origem! Msg.Original: parcela já transferida."_s
                                       .arg(c.parcela)
                                       .arg(c.titulo));
        }
        // The one mark is the one set by hand above; those made by the run before it stopped are
        // gone.
        EXPECT_EQ(f.transferidas(), 1) << c.titulo;
        // The three titles are the ones VariosTitulos put there, so none created by the run
        // survived.
        EXPECT_EQ(f.conta(f.destino, u"SELECT COUNT(*) FROM CP_TITULOS"_s), 3);
        EXPECT_EQ(f.conta(f.destino, u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 0);
        EXPECT_EQ(f.conta(f.origem, u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s), 0);
    }
}
