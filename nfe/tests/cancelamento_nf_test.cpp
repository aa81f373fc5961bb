// The database reversal of a cancelled or denied NF-e, after the fake authority's answer.

#include "nfe/cancelamento_nf.h"
#include "nfe/execucao_cancelamento_nfe.h"
#include "nfe/consultar_retorno.h"

#include "collection/cancela_boleto.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "nfe/tests/cancelamento_fixture.h"
#include "receivables/tdm_crp.h"
#include "sales/tdm_venda.h"
#include "stock/stock_routines.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

TEST(NFeEstorno, AnAcceptedCancellationUndoesStockOrdersReceivablesAndBooks)
{
    Estorno e;
    e.cancelaNaAutoridade();
    ASSERT_TRUE(e.validaFinanceiro());
    e.processa();

    // Two balances are compared. The complementary case further down stays at 7 because nothing
    // comes back, so the release took 3 and the reversal brings the default balance to 7 + 3 = 10.
    // The ESTOQUE balance is not touched by the reversal and stays at 7.
    EXPECT_DOUBLE_EQ(e.estoque(), 10);
    EXPECT_DOUBLE_EQ(e.estoque("ESTOQUE"), 7);
    EXPECT_EQ(e.conta(u"SELECT COUNT(*) FROM CR_TITULO WHERE TITULO = ?"_s), 0);
    // The instalments go with their title.
    EXPECT_EQ(e.conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = ?"_s), 0);
    // toInt() turns NULL into 0, so this passes for either value. The branch on the next line is
    // held to a real NULL.
    EXPECT_EQ(e.f.db().scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_PED = 50"_s).toInt(), 0);
    EXPECT_TRUE(e.f.db().scalar(u"SELECT COD_FIL_NF FROM PV_PEDIDO WHERE COD_PED = 50"_s).isNull());
    EXPECT_EQ(e.nfLanc("FLAG"), u"C"_s);
    EXPECT_EQ(e.nfLanc("USER_CANC"), u"ANA SOUZA"_s);
    // Fixes just the length, so any five-character value passes whatever it holds.
    EXPECT_EQ(e.nfLanc("HR_CANC").size(), 5);
    EXPECT_DOUBLE_EQ(e.nfLanc("VR_LV_CONTABIL").toDouble(), 0);
    EXPECT_DOUBLE_EQ(
        e.f.db()
            .scalar(u"SELECT VR_LV_ICMS FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s, {e.lanc})
            .toDouble(),
        0);
    EXPECT_TRUE(QFile::exists(e.arquivoEvento()));
    // Comparing the whole list also proves that no other box was shown during the run.
    EXPECT_EQ(e.textos(), QStringList{u"NF "_s + e.nota.nf + u" cancelada com sucesso!"_s});
}

// The fiscal stock gets back what the release took out of it, and nothing else: a complementary
// invoice took nothing.
TEST(NFeEstorno, OnlyWhatTheReleaseTookComesBack)
{
    struct Caso {
        const char *nome;
        // Runs on the fresh fixture before the authority answers, so a case can change the invoice
        // row that the reversal will read.
        std::function<void(db::Database &, int lanc)> prepara;
        double estoque;
        int entradas;
    };
    const std::vector<Caso> casos{
        {"the invoice's own items", [](db::Database &, int) {}, 10, 1},
        {"a complementary invoice",
         [](db::Database &d, int lanc) {
             // Filling this column is what makes the invoice complementary for the reversal. Its
             // items then produce no entry movement and the balance stays at 7.
             d.exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO_NFCOMP ="
                    " '35240512345678000195550010000000011000000019' WHERE COD_LANC = ?"_s,
                    {lanc});
         },
         7, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new fixture for each case keeps the movements of one case out of the count made in the
        // next.
        Estorno e;
        c.prepara(e.f.db(), e.lanc);
        e.cancelaNaAutoridade();
        ASSERT_TRUE(e.validaFinanceiro());
        e.processa();
        EXPECT_DOUBLE_EQ(e.estoque(), c.estoque);
        EXPECT_DOUBLE_EQ(e.estoque("ESTOQUE"), 7);
        // The count has no filter by invoice, so it relies on the fixture having no entry movement
        // of this type of its own.
        EXPECT_EQ(e.f.db()
                      .scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_BAIXA = '1'"
                              " AND TIPO_MOVTO = 'E'"_s)
                      .toInt(),
                  c.entradas);
        EXPECT_EQ(e.nfLanc("FLAG"), u"C"_s);
    }
}

TEST(NFeEstorno, AnswerCodesThatCountAsCancelled)
{
    // The padded " 573 " shows that surrounding blanks are ignored before the code is compared.
    for (const char *c : {"101", "135", "151", "155", "573", " 573 "})
        EXPECT_TRUE(RespostaCancelada(QLatin1String(c))) << c;
    // "573x" must fail, so the code has to match as a whole: neither a prefix match nor a lenient
    // number conversion would do.
    for (const char *c : {"", "0", "100", "128", "218", "573x"})
        EXPECT_FALSE(RespostaCancelada(QLatin1String(c))) << c;
}

TEST(NFeEstorno, AFailureInTheStockStepLeavesEverythingAndASecondRunReverses)
{
    Estorno e;
    e.cancelaNaAutoridade();
    // Taken after the authority has accepted, so the later comparison measures the reversal alone
    // and not the sending of the event.
    const QVariantList antes = e.retrato();
    {
        // The simulated write failure lives only in this block. It has to be gone before the
        // second run below, which writes the same stock table and must succeed.
        tarvo::testing::FalhaAoGravar falha(e.f.db(), u"CE_MOVIMENTO_ESTOQUE"_s, u"disco cheio"_s);
        // The reversal first shows its error box and then leaves by AbortError, so a caller sees
        // both the message and the exception.
        EXPECT_THROW(e.processa(), db::AbortError);
    }

    EXPECT_EQ(e.retrato(), antes);
    ASSERT_EQ(e.textos().size(), 1);
    // The box names the step that failed and then carries the original database text, which is why
    // the injected words are looked for separately.
    EXPECT_TRUE(e.textos().first().startsWith(
        u"Erro ao Realizar processos de Cancelamento. Tente novamente!\rOrigem do Erro: "
        "Controle de Estoque para cancelamento de NF\rMsg. Orig.: "_s))
        << e.textos().first().toStdString();
    EXPECT_TRUE(e.textos().first().contains(u"disco cheio"_s));
    // The recorded answer stays: the next run reverses without a new event.
    EXPECT_TRUE(RespostaCancelada(e.nfLanc("NFE_STATUS_RET_CANC")));
    // Counted before the second run so that the comparison shows whether that run sent anything
    // more to the authority.
    const int eventos = e.eventosEnviados();
    e.caixas.clear();
    // Emptied so that the log position read below counts from the start of the second run.
    e.log.linhas.clear();
    e.caixas.answerYes();
    e.executa(kJustificativa);
    EXPECT_EQ(e.eventosEnviados(), eventos);
    ASSERT_FALSE(e.log.linhas.isEmpty());
    EXPECT_TRUE(e.log.linhas.at(1).startsWith(u"Cancelamento da NFe executado com sucesso : "_s));
    EXPECT_EQ(e.nfLanc("FLAG"), u"C"_s);
    EXPECT_DOUBLE_EQ(e.estoque(), 10);
}

TEST(NFeEstorno, ADeniedNFeLosesItsOrderLinksAndIsMarkedReversedWithNoEventFile)
{
    Estorno e;
    e.f.db().exec(u"UPDATE NF_LANC SET NFE_STATUS = '2', DENEGADA_ESTORNO = 'N'"
                  " WHERE COD_LANC = ?"_s,
                  {e.lanc});
    // The SQL above changes the row but not the object already in memory, so the note handed to
    // the reversal gets the same two values here.
    e.nota.nfeStatus = u"2"_s;
    e.nota.denegadaEstorno = u"N"_s;
    e.processa();

    EXPECT_EQ(e.conta(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_LANC = ?"_s), 0);
    EXPECT_EQ(e.nfLanc("DENEGADA_ESTORNO"), u"S"_s);
    EXPECT_EQ(e.nfLanc("DENEGADA_USUARIO"), u"ANA SOUZA"_s);
    // A denied invoice is marked reversed through the DENEGADA_ columns. FLAG 'C' is kept for the
    // accepted cancellation, so code that looks for reversed invoices has to consider both marks.
    EXPECT_NE(e.nfLanc("FLAG"), u"C"_s);
    EXPECT_DOUBLE_EQ(e.estoque(), 10);
    EXPECT_FALSE(QFile::exists(e.arquivoEvento()));
    EXPECT_TRUE(e.autoridade.requisicoes().isEmpty());

    // A second run finds the denial reversed and changes nothing.
    const QVariantList depois = e.retrato();
    // Drops the first run's message, so the list compared at the end holds just the refusal of the
    // second run.
    e.caixas.clear();
    EXPECT_THROW(e.processa(), db::AbortError);
    EXPECT_EQ(e.retrato(), depois);
    EXPECT_EQ(e.textos(), QStringList{u"NFe "_s + e.nota.nf + u" denegada já foi estornada!"_s});
}

TEST(NFeEstorno, FinancialRefusalsComeBeforeAnythingIsSentAndChangeNothing)
{
    struct Caso {
        const char *nome;
        const char *pagoEm;     // instalment 1 paid
        const char *flagBoleto; // boleto on instalment 2 ("" none)
        // False for the paid instalment, because that refusal comes before the boleto question is
        // reached. True for the settled boleto, whose refusal comes after the user has agreed to
        // cancel.
        bool responde;          // the boleto question is asked and answered
        bool resposta;
        QString mensagem;
    };
    const QString recusa = u"NÃO É POSSÍVEL CANCELAR ESTA N.F. (PARCELA PAGA)"_s;
    const Caso casos[] = {
        {"paid instalment", "2024-05-20", "", false, false, recusa},
        {"boletos kept", "", "0", true, false, QString()},
        {"settled boleto", "", "1", true, true,
         u"Cancelamento não permitido! Boleto 77 Liquidado."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Estorno e;
        // Dereferencing tests the first character, so a case with an empty date leaves the
        // instalment unpaid.
        if (*c.pagoEm)
            e.f.db().exec(
                u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE PARCELA = 1"_s,
                {QDateTime(QDate::fromString(QLatin1String(c.pagoEm), Qt::ISODate), QTime(0, 0))});
        if (*c.flagBoleto)
            e.boleto(77, c.flagBoleto, "01", 2);
        // An answer is scripted just for the cases that expect the question. The list of boxes
        // compared below shows whether it was really asked.
        if (c.responde)
            c.resposta ? e.caixas.answerYes() : e.caixas.answerNo();
        // Taken after the case has changed its instalment or boleto, so what it compares is the
        // effect of the financial check.
        const QVariantList antes = e.retrato();
        EXPECT_FALSE(e.validaFinanceiro());
        EXPECT_EQ(e.retrato(), antes);
        if (*c.flagBoleto) {
            // The boleto must keep the FLAG it was inserted with, even in the settled case where
            // the user answered yes.
            EXPECT_EQ(e.f.db()
                          .scalar(u"SELECT FLAG FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 77"_s)
                          .toString(),
                      QLatin1String(c.flagBoleto));
        }
        // Built in the order the boxes appear, question first and refusal second. The paid case
        // expects one refusal, the kept boletos expect the question alone, and the settled boleto
        // expects both.
        QStringList esperado;
        if (c.responde)
            esperado << u"Nota fiscal possui boleto(s) emitido(s).\rDeseja cancelar o(s) "
                        "boleto(s) e continuar o processo?"_s;
        if (!c.mensagem.isEmpty())
            esperado << c.mensagem;
        EXPECT_EQ(e.textos(), esperado);
        EXPECT_TRUE(e.autoridade.requisicoes().isEmpty());
    }
}

TEST(NFeEstorno, AgreedBoletosAreCancelledOnlyInsideTheReversal)
{
    Estorno e;
    e.boleto(77, "0", "02", 1);
    // Boleto 78 starts with FLAG '2', the value 77 receives when it is cancelled. The messages at
    // the end accordingly speak of 77 alone.
    e.boleto(78, "2", "01", 2);
    e.caixas.answerYes();
    // The yes is given here, during the check, but it is acted on later inside the reversal.
    // Between the two the boletos remain as they were.
    ASSERT_TRUE(e.validaFinanceiro());
    // Still live after the check: nothing is cancelled before the authority answers.
    EXPECT_EQ(
        e.f.db().scalar(u"SELECT FLAG FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 77"_s).toString(),
        u"0"_s);

    e.cancelaNaAutoridade();
    e.processa();
    QSqlQuery q = e.f.db().exec(u"SELECT FLAG, MOTIVO_CANCEL, USUARIO_CANCEL FROM"
                                " CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 77"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"2"_s);
    // 40 characters of the trimmed justification.
    EXPECT_EQ(q.value(1).toString().trimmed(), u"CLIENTE DESISTIU DA COMPRA POR ATRASO NA"_s);
    EXPECT_EQ(q.value(2).toString().trimmed(), u"ANA"_s);
    // The notice about the bank comes before the success message, and the exact list fixes that
    // order.
    EXPECT_EQ(e.textos(),
              (QStringList{u"Providenciar cancelamento do Boleto 77 junto ao Banco: Cobrança "
                           "Registrada"_s,
                           u"NF "_s + e.nota.nf + u" cancelada com sucesso!"_s}));
}

TEST(NFeEstorno, DecliningTheTransferEntryReversalLeavesTheDatabaseUnchanged)
{
    Estorno e;
    e.cancelaNaAutoridade();
    // A pending entry whose COD_LANC_ORIG points at this invoice is what makes the reversal treat
    // it as a transfer and ask its extra question.
    e.f.db().exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, ESPECIE,"
                  " SERIE, COD_FIL_ORIG, COD_LANC_ORIG) VALUES (1, 900, 2, 1, ?, 'NFE', '1', 1,"
                  " ?)"_s,
                  {e.lanc, e.lanc});
    // The pending entry is already in place, so an unchanged snapshot means that declining leaves
    // the state from before the question.
    const QVariantList antes = e.retrato();
    e.caixas.answerNo();
    EXPECT_THROW(e.processa(), db::AbortError);
    EXPECT_EQ(e.retrato(), antes);
    // The question comes first and the notice of the abort second. The size is asserted before
    // first() and last() are used to tell them apart.
    ASSERT_EQ(e.textos().size(), 2);
    EXPECT_TRUE(e.textos().first().startsWith(u"Nota Fiscal de Transferência, o cancelamento"_s));
    EXPECT_EQ(e.textos().last(), u"Abortado processo de Cancelamento ao realizar estorno da "
                                 "transferência. Tente novamente!"_s);
}

// Records, for each box, whether a transaction was open while it was on the screen.
class BoxesObservadas : public MessagePresenter {
public:
    // Wraps the scripted presenter: each box is observed here and then answered by the script.
    // Both arguments are kept as references, so the database and the script must outlive this
    // object.
    BoxesObservadas(db::Database &db, MessagePresenter &roteiro) : db_(db), roteiro_(roteiro)
    {
        // From here on the installed presenter is this object, which makes the destructor's
        // restore necessary: without it, boxes would be sent to an object that no longer exists.
        installMessagePresenter(this);
    }
    // Puts back the presenter given to the constructor, so that one should be the presenter that
    // was installed before.
    ~BoxesObservadas() override { installMessagePresenter(&roteiro_); }
    MessageButton present(const MessageRequest &request) override
    {
        // Noted before the script answers, so the value belongs to the moment the box appears. The
        // list gets one entry per box, in the order shown.
        emTransacao << db_.inTransaction();
        return roteiro_.present(request);
    }
    QList<bool> emTransacao;

private:
    db::Database &db_;
    MessagePresenter &roteiro_;
};

TEST(NFeEstorno, TheTransferEntryQuestionComesBeforeTheTransactionAndTheEntryGoes)
{
    Estorno e;
    e.cancelaNaAutoridade();
    e.f.db().exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, ESPECIE,"
                  " SERIE, COD_FIL_ORIG, COD_LANC_ORIG) VALUES (1, 900, 2, 1, ?, 'NFE', '1', 1,"
                  " ?)"_s,
                  {e.lanc, e.lanc});
    e.caixas.answerYes();
    {
        // The block ends the observation as soon as the reversal is over, which hands the boxes
        // back to the fixture's script while the fixture is still alive.
        BoxesObservadas observadas(e.f.db(), e.caixas);
        e.processa();
        // Three boxes, none inside a transaction. A box waits for a person, and an open
        // transaction would keep its row locks for as long as that takes.
        EXPECT_EQ(observadas.emTransacao, (QList<bool>{false, false, false}));
    }
    // Checked first because the lines below index into the list.
    ASSERT_EQ(e.textos().size(), 3);
    EXPECT_TRUE(e.textos()[0].startsWith(u"Nota Fiscal de Transferência, o cancelamento"_s));
    EXPECT_EQ(e.textos()[1], u"Movimentação de Estorno Completa."_s);
    EXPECT_EQ(e.f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE LANC = 900"_s).toInt(),
              0);
}

TEST(NFeEstorno, TwoWorkstationsReversingOneNFeReverseItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Estorno e;
    e.cancelaNaAutoridade();
    // The second workstation needs a connection of its own: within one connection there would be
    // no other transaction to wait for, and a Qt database connection may be used only in the
    // thread that created it.
    const db::ConnectionSettings settings = e.f.testDatabase().settings();

    // Opened by the test so that the first reversal stays uncommitted, with its row locks held,
    // until the explicit commit below.
    db::Transaction tx(e.f.db());
    // Inside a transaction the reversal shows nothing: its messages come back.
    const EstornoNF primeira = EstornaNF(e.dm, *e.dmc, e.nota);
    EXPECT_FALSE(primeira.interrompido()) << primeira.parada.toStdString();
    EXPECT_EQ(primeira.sucesso, u"NF "_s + e.nota.nf + u" cancelada com sucesso!"_s);
    EXPECT_TRUE(e.textos().isEmpty());
    // The first workstation holds the invoice row; the second waits for it, then finds FLAG 'C'.
    bool recusou = false;
    // The timing is left open. If the thread reaches the invoice before the commit it waits on the
    // row lock, and if it arrives later it reads FLAG 'C' at once. Both ways end in the same
    // refusal.
    std::thread segunda([&] {
        auto db = db::Database::open(settings, u"segunda_estacao"_s);
        TdmNFe nfe2(*db);
        sales::Tdm_venda venda2(*db);
        receivables::Tdm_crp crp2(*db);
        crp2.DataModuleCreate();
        TUdm_CancelamentoNFe dm2(nfe2, venda2, crp2);
        // Caught inside the thread, because an exception that leaves a std::thread function ends
        // the whole program.
        try {
            ProcessaCancelamentoNF(nfe2, dm2, e.nota, {});
        } catch (const db::AbortError &) {
            recusou = true;
        }
    });
    // Must come before join(). The second thread may be waiting for a lock held by this
    // transaction, and joining first would leave each side waiting for the other.
    tx.commit();
    // After the join the thread has finished, so recusou and the list of boxes can be read without
    // a race.
    segunda.join();

    EXPECT_TRUE(recusou);
    // A second reversal would have returned the 3 units again and given 13.
    EXPECT_DOUBLE_EQ(e.estoque(), 10);
    EXPECT_EQ(e.textos().last(), u"NFe "_s + e.nota.nf + u" já cancelada anteriormente!"_s);
}

TEST(NFeEstorno, TheJustificationsLengthCountsItsBlanks)
{
    struct Caso {
        QString texto;
        bool aceita;
        QString mensagem;
    };
    const QString minimo = u"A justificativa deve ter no mínimo 15 caracteres!"_s;
    const QString maximo = u"A justificativa deve ter no máximo 255 caracteres !"_s;
    // The limits are 15 and 255, both included, counted with blanks. Two blanks and 12 letters
    // make 14 and are refused; a blank, 13 letters and a blank make 15 and are accepted, though
    // trimming would leave 13.
    const Caso casos[] = {
        {QString(14, u'J'), false, minimo}, {u"  "_s + QString(12, u'J'), false, minimo},
        {QString(15, u'J'), true, {}},      {u" "_s + QString(13, u'J') + u" "_s, true, {}},
        {QString(255, u'J'), true, {}},     {QString(256, u'J'), false, maximo},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.size());
        Estorno e;
        // An accepted one goes on to the confirmation; "No" ends the run there.
        if (c.aceita)
            e.caixas.answerNo();
        // The return value tells the window where to put the focus: on the justification when its
        // length is refused, nowhere when the user declines the confirmation.
        const FocoCancelamento foco = e.executa(c.texto);
        EXPECT_EQ(foco, c.aceita ? FocoCancelamento::Nenhum : FocoCancelamento::Justificativa);
        ASSERT_EQ(e.caixas.count(), 1);
        EXPECT_EQ(e.caixas.last().text,
                  c.aceita ? u"Deseja realmente cancelar a NFe "_s + e.nota.nf + u" ?"_s
                           : c.mensagem);
        EXPECT_TRUE(e.autoridade.requisicoes().isEmpty());
    }
}

TEST(NFeEstorno, Answer573CountsAsCancelledAndTheReversalRuns)
{
    Estorno e;
    // The authority already holds the cancellation; the answer here was lost.
    e.cancelaNaAutoridade();
    // Removes the recorded answer on this side alone. The fake authority still holds the
    // cancellation, so the two now disagree as they would after a lost reply.
    e.f.db().exec(u"UPDATE NF_LANC SET NFE_STATUS_RET_CANC = NULL, NFE_STATUS = '0'"
                  " WHERE COD_LANC = ?"_s,
                  {e.lanc});
    RespostaRoteirizada duplicado;
    duplicado.cStat = 573;
    e.autoridade.roteiro(QLatin1String(kRecepcaoEvento), duplicado);
    // The setup has already sent an event, so the check below counts from here and expects exactly
    // one more.
    const int eventos = e.eventosEnviados();
    e.caixas.answerYes();
    e.executa(kJustificativa);

    EXPECT_EQ(e.eventosEnviados(), eventos + 1);
    // The code is stored as it was received and not turned into an ordinary acceptance, so later
    // readers of this column have to count 573 as cancelled too.
    EXPECT_EQ(e.nfLanc("NFE_STATUS_RET_CANC"), u"573"_s);
    // NFE_STATUS keeps the '0' set above, so after this answer it is FLAG that shows the
    // cancellation.
    EXPECT_EQ(e.nfLanc("NFE_STATUS"), u"0"_s);
    EXPECT_EQ(e.nfLanc("FLAG"), u"C"_s);
    EXPECT_DOUBLE_EQ(e.estoque(), 10);
}

TEST(NFeEstorno, ADeniedNFeSendsNoEventAndGoesStraightToTheReversal)
{
    Estorno e;
    e.f.db().exec(u"UPDATE NF_LANC SET NFE_STATUS = '2' WHERE COD_LANC = ?"_s, {e.lanc});
    e.caixas.answerYes();
    // Uses the whole run and not just the reversal step, which shows that the run itself skips the
    // event for a denied invoice.
    e.executa(kJustificativa);
    EXPECT_TRUE(e.autoridade.requisicoes().isEmpty());
    EXPECT_EQ(e.nfLanc("DENEGADA_ESTORNO"), u"S"_s);
    EXPECT_EQ(e.conta(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_LANC = ?"_s), 0);
}

TEST(NFeEstorno, TheSearchRefusesWhatWasReversedAndSeesOnlyTheCurrentCompany)
{
    Estorno e;
    db::Database &d = e.f.db();
    // A lambda, so that the search runs again after each change to the row. The fourth argument
    // chooses between searching by number and series, as here, and by access key, as in the next
    // one.
    const auto busca = [&] { return PesquisaNFeCancelamento(d, 1, 1, false, e.nota.nf, u"1"_s); };
    const auto porChave = [&] {
        return PesquisaNFeCancelamento(d, 1, 1, true, e.janela.chaveAcesso, QString());
    };
    EXPECT_EQ(RecusaNFeEncontrada(busca()), QString());
    EXPECT_EQ(porChave().value(0, u"COD_LANC"_s).toInt(), e.lanc);
    EXPECT_EQ(busca().value(0, u"NFE_STATUS_RET_CANC"_s).toString(), u"0"_s);
    // The same number and series under company 2 finds no row, so the company is part of the
    // search itself and not a later refusal.
    EXPECT_EQ(PesquisaNFeCancelamento(d, 2, 1, false, e.nota.nf, u"1"_s).size(), 0);

    d.exec(u"UPDATE NF_LANC SET FLAG = 'C' WHERE COD_LANC = ?"_s, {e.lanc});
    EXPECT_EQ(RecusaNFeEncontrada(busca()),
              u"NFe "_s + e.nota.nf + u" já cancelada anteriormente!"_s);
    // FLAG leaves 'C' so that the earlier refusal no longer applies and the one for a reversed
    // denial can show.
    d.exec(u"UPDATE NF_LANC SET FLAG = 'I', NFE_STATUS = '2', DENEGADA_ESTORNO = 'S'"
           " WHERE COD_LANC = ?"_s,
           {e.lanc});
    EXPECT_EQ(RecusaNFeEncontrada(busca()),
              u"NFe "_s + e.nota.nf + u" denegada já foi estornada!"_s);
    // The denial columns keep their values, yet the answer becomes "not found": this situation
    // takes precedence over the refusal for a reversed denial.
    d.exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '4' WHERE COD_LANC = ?"_s, {e.lanc});
    EXPECT_EQ(RecusaNFeEncontrada(busca()), u"NFe não encontrada!"_s);
}

TEST(NFeEstorno, AShortDeadlineScopeBoundsTheServiceCalls)
{
    EXPECT_EQ(PrazoServicoNFeSegundos(30), 30);
    {
        const PrazoCurtoServicoNFe prazo(10);
        // The wait is the smaller of the requested time and the limit in force: 30 under a limit
        // of 10 gives 10, while 5 stays 5.
        EXPECT_EQ(PrazoServicoNFeSegundos(30), 10);
        EXPECT_EQ(PrazoServicoNFeSegundos(5), 5);
        {
            // A wider scope inside never lengthens the wait.
            const PrazoCurtoServicoNFe largo(20);
            EXPECT_EQ(PrazoServicoNFeSegundos(30), 10);
        }
        // Leaving the inner scope brings back the limit of 10, not the unlimited state, so nested
        // scopes have to end in reverse order of creation.
        EXPECT_EQ(PrazoServicoNFeSegundos(30), 10);
    }
    EXPECT_EQ(PrazoServicoNFeSegundos(30), 30);
}

TEST(NFeEstorno, AClosedMonthOrContingencyStopsTheRunWithoutReversing)
{
    {
        Estorno e;
        // The invoice was issued on 2024-05-02; May is closed for branch 1.
        e.f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, ANO, MES,"
                      " STATUS_FECHADO) VALUES (1, 1, 2024, 5, 'Fechado')"_s);
        // The closed month stops the run before the confirmation, so no answer is scripted, and
        // the focus returns to the search button.
        EXPECT_EQ(e.executa(kJustificativa), FocoCancelamento::BotaoPesquisa);
        ASSERT_EQ(e.caixas.count(), 1) << "no financial question, no confirmation";
        EXPECT_EQ(e.caixas.last().text,
                  u"ANA, período do lançamento com status FECHADO!\rCancelamento da NF : "_s +
                      e.nota.nf + u" não permitido."_s);
        EXPECT_TRUE(e.autoridade.requisicoes().isEmpty());
    }
    {
        Estorno e;
        // Without a WHERE this switches every row of NFE_STATUS to contingency, whichever one the
        // run reads.
        e.f.db().exec(u"UPDATE NFE_STATUS SET TIPO_OPERACAO = '2'"_s);
        const QVariantList antes = e.retrato();
        // The yes is scripted so that a declined confirmation cannot be what ends the run.
        e.caixas.answerYes();
        e.executa(kJustificativa);
        EXPECT_TRUE(e.autoridade.requisicoes().isEmpty());
        EXPECT_EQ(e.retrato(), antes);
        // Guards the read of the third line below. In contingency the reason is looked for in the
        // log, not in a box.
        ASSERT_GE(e.log.linhas.size(), 3);
        EXPECT_EQ(e.log.linhas.at(2), u"O sistema está em operação no modo de CONTINGÊNCIA. Não "
                                      "será possível realizar cancelamento!"_s);
    }
}

TEST(NFeEstorno, TheRecipientsHearOfTheCancellationOnlyAfterTheCommit)
{
    // Both start at the opposite of what is expected, so a callback that never runs cannot pass
    // the checks.
    bool chamada = false, emTransacao = true;
    QString flag;
    {
        Estorno e;
        e.cancelaNaAutoridade();
        ProcessaCancelamentoNF(e.dm, *e.dmc, e.nota, [&](TdmNFe &nfe, const NotaCancelamentoNF &) {
            chamada = true;
            // FLAG alone would not prove the commit, since a connection sees its own uncommitted
            // changes. That no transaction is open at this moment does.
            emTransacao = nfe.adoconn().inTransaction();
            flag = e.nfLanc("FLAG");
        });
        EXPECT_TRUE(chamada);
        EXPECT_FALSE(emTransacao);
        EXPECT_EQ(flag, u"C"_s);
    }

    // A stop before the commit tells nobody.
    Estorno outra;
    outra.cancelaNaAutoridade();
    // An invoice already marked 'C' makes the reversal abort, which gives a stop before the
    // commit.
    outra.f.db().exec(u"UPDATE NF_LANC SET FLAG = 'C' WHERE COD_LANC = ?"_s, {outra.lanc});
    chamada = false;
    EXPECT_THROW(
        ProcessaCancelamentoNF(outra.dm, *outra.dmc, outra.nota,
                               [&](TdmNFe &, const NotaCancelamentoNF &) { chamada = true; }),
        db::AbortError);
    EXPECT_FALSE(chamada);
}

namespace {

// Adds one error line to the query log. Just the batch number varies, because the tests that use
// it are about how batches are picked from the log.
void linhaLogRetorno(db::Dataset &log, int lote)
{
    log.Append();
    log.FieldByName(u"ChaveAcesso"_s).SetValue(u"3524"_s);
    log.FieldByName(u"NF"_s).SetValue(1);
    log.FieldByName(u"Lote"_s).SetValue(lote);
    log.FieldByName(u"Mensagem"_s).SetValue(u"Uso Denegado"_s);
    log.FieldByName(u"Tipo"_s).SetValue(u"E"_s);
    log.Post();
}

} // namespace

TEST(NFeEstornoDenegadas, TheLogGivesEachRunOfEqualBatchesOnce)
{
    Estorno e;
    db::Dataset &log = e.dm.cdsLogConsRetorno;
    if (!log.Active())
        log.Open();
    // Removes what the log already held, so the batches read below come from the four lines added
    // next.
    log.EmptyDataSet();
    for (int lote : {7, 7, 8, 7})
        linhaLogRetorno(log, lote);
    // A filter on the log (only errors, only validated) does not hide batches.
    log.SetFilter(u"TIPO = 'O'"_s);
    log.SetFiltered(true);
    // Only neighbours are merged: 7, 7, 8, 7 gives 7, 8, 7, with 7 appearing twice. Reversing a
    // batch a second time therefore has to do no harm.
    EXPECT_EQ(LotesDoLog(log), (QList<int>{7, 8, 7}));
    // The user's filter must still be on after the log has been read.
    EXPECT_TRUE(log.Filtered());
}

TEST(NFeEstornoDenegadas, DeniedNotesOfTheQueriedBatchesAreReversedOnce)
{
    const struct Caso {
        const char *nome;
        // Pasted into the SQL as it stands, so a text value carries its own quotes and NULL can be
        // given as a bare word.
        const char *denegadaEstorno; // SQL literal
        const char *flag;
        int lote;
        int estornadas;
        bool falha;
        const char *depois; // DENEGADA_ESTORNO afterwards
    } casos[] = {
        {"não estornada", "'N'", "NULL", 7, 1, false, "S"},
        {"nula conta como não estornada", "NULL", "NULL", 7, 1, false, "S"},
        {"já estornada", "'S'", "NULL", 7, 0, false, "S"},
        {"outro lote", "'N'", "NULL", 9, 0, false, "N"},
        {"estorno recusado", "'N'", "'C'", 7, 0, true, "N"},
    };
    for (const Caso &c : casos) {
        Estorno e;
        e.f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '8', NFE_STATUS = '2',"
                      " NFE_STATUS_RET = '301', NFE_MOTIVO_RET = 'Uso Denegado : Irregularidade"
                      " fiscal do emitente', NFE_ID_LOTE = 7, DENEGADA_ESTORNO = "_s +
                          QLatin1String(c.denegadaEstorno) + u", FLAG = "_s +
                          QLatin1String(c.flag) + u" WHERE COD_LANC = ?"_s,
                      {e.lanc});
        db::Dataset &log = e.dm.cdsLogConsRetorno;
        if (!log.Active())
            log.Open();
        log.EmptyDataSet();
        // The invoice is in batch 7 in each case. A log line for batch 9 therefore leaves it
        // alone, even though it is denied and not reversed.
        linhaLogRetorno(log, c.lote);
        e.caixas.clear();
        QStringList falhas;
        // The result counts the reversals that succeeded. A refused one does not throw: it is
        // reported through the callback and the count stays at 0.
        const int estornadas = EstornaNotasDenegadas(
            e.dm, *e.dmc, 1, [&falhas](const QString &texto) { falhas << texto; });
        EXPECT_EQ(estornadas, c.estornadas) << c.nome;
        // COALESCE reads a NULL as 'N', the same way the selection treats it.
        EXPECT_EQ(e.nfLanc("COALESCE(DENEGADA_ESTORNO, 'N')"), QLatin1String(c.depois)) << c.nome;
        EXPECT_EQ(falhas.size(), c.falha ? 1 : 0) << c.nome;
        if (c.falha) {
            const QString esperado =
                u"Erro ao executar estorno de NFe por denegação!Tente realizar o estorno através"
                " do processo de cancelar NFe,para NF: "_s +
                e.nota.nf + u" Série: 1 Filial: 1"_s;
            // The same text is shown in a box and handed to the callback, where more may follow
            // it; hence the exact match here and the prefix match below.
            EXPECT_TRUE(e.textos().contains(esperado)) << c.nome;
            EXPECT_TRUE(falhas.value(0).startsWith(esperado)) << c.nome;
        }
        // An invoice already reversed or from another batch is passed over silently.
        if (c.estornadas == 0 && !c.falha) {
            EXPECT_TRUE(e.textos().isEmpty()) << c.nome;
        }
        if (c.estornadas == 1) {
            EXPECT_EQ(e.conta(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_LANC = ?"_s), 0)
                << c.nome;
        }
    }
}

// On a database never analysed the reversal locks, zeroes and marks its invoice through the
// invoice's own index, not through one of the branch's (framework/testing/statement_plans.h):
// an accepted cancellation and a denied NF-e.
TEST(NFeEstorno, TheReversalReadsItsInvoiceByItsKeyNeverAnalysed)
{
    for (const bool denegada : {false, true}) {
        SCOPED_TRACE(denegada ? "denied" : "cancelled");
        Estorno e;
        if (denegada) {
            e.f.db().exec(u"UPDATE NF_LANC SET NFE_STATUS = '2', DENEGADA_ESTORNO = 'N'"
                          " WHERE COD_LANC = ?"_s,
                          {e.lanc});
            e.nota.nfeStatus = u"2"_s;
            e.nota.denegadaEstorno = u"N"_s;
        } else {
            e.cancelaNaAutoridade();
            ASSERT_TRUE(e.validaFinanceiro());
        }
        db::StatementRecorder gravador;
        // Set after the preparation, so that its statements are not judged along with those of the
        // reversal.
        e.f.db().setStatementRecorder(&gravador);
        e.processa();
        // Taken off before the check below runs its own query, and before the local recorder that
        // the connection points to is destroyed.
        e.f.db().setStatementRecorder(nullptr);
        EXPECT_EQ(e.nfLanc(denegada ? "DENEGADA_ESTORNO" : "FLAG"), denegada ? u"S"_s : u"C"_s);
        tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
            e.f.db(), gravador.statements(), {u"NF_LANC"_s}));
    }
}

// A company of 3,000 customers of twenty sellers never analysed: the reversal reads the order's
// customer again for its titles by the customer's whole key, in the first run's plan and the
// one the server reuses. Without statistics a customer's
// row is planned thousands of bytes wide, and the sellers' index (one entry a seller, shallower
// than the key's) was taken: all the company's customers read for the one.
TEST(NFeEstorno, TheOrdersCustomerIsReadByItsKeyAmongThousandsNeverAnalysed)
{
    Estorno e;
    db::Database &db = e.f.db();
    // Adds customers 2 to 3000, which with the existing customer 1 makes 3,000. X % 20 spreads
    // them over sellers 0 to 19, about 150 to each.
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 2 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
            " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    db.exec(u"UPDATE VD_TIPOMOVTO SET HAB_FINANCEIRO = 'S'"_s);
    e.cancelaNaAutoridade();
    ASSERT_TRUE(e.validaFinanceiro());
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    e.processa();
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(e.nfLanc("FLAG"), u"C"_s);
    std::vector<db::RecordedStatement> doCliente;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TCLIENTES"_s))
            doCliente.push_back(st);
    // With no statement collected, the plan check below would have nothing to examine and would
    // pass without proving anything.
    ASSERT_FALSE(doCliente.empty());
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
                                    db, doCliente, {u"TCLIENTES"_s},
                                    tarvo::testing::PlanRuns::AlsoGeneric),
                                "order's customer");
}

// The cancelled invoice had been sent to its customer, one of the company's 3,000 of twenty
// sellers, never analysed: the distribution finds the invoice with its customer and the
// customer's addresses by the customer's whole key, in the first run's plans and the reused
// ones, fresh and once analysed; never through the sellers' index with all the company's
// customers read for the one.
TEST(NFeEstorno, TheCancellationsDistributionReadsItsCustomerByItsKeyAmongThousands)
{
    Estorno e;
    db::Database &db = e.f.db();
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 2 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
            " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    // Customer 1 is the invoice's own and gets the address that the distribution must find among
    // the thousands.
    db.exec(u"UPDATE TCLIENTES SET EMAIL = 'compras@cliente.com.br' WHERE COD_CLI = 1"_s);
    e.cancelaNaAutoridade();
    ASSERT_TRUE(e.validaFinanceiro());
    e.processa();
    // Marks the invoice as already sent to its customer, the condition this test wants for the
    // distribution. It is set after the reversal and before recording starts.
    db.exec(u"UPDATE NF_LANC SET NFE_FLAG_DISTRIB = 'S' WHERE COD_LANC = ?"_s, {e.lanc});
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    DistribuiCancelamento(e.dm, e.nota);
    db.setStatementRecorder(nullptr);
    // The dataset must hold a row first; otherwise the plans recorded could belong to a
    // distribution that found nobody.
    ASSERT_FALSE(e.dm.adodtsDistribuicaoNfe.IsEmpty());
    EXPECT_EQ(e.dm.adodtsDistribuicaoNfe.FieldByName(u"EMAIL"_s).AsString().trimmed(),
              u"compras@cliente.com.br"_s);
    std::vector<db::RecordedStatement> doCliente;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TCLIENTES"_s))
            doCliente.push_back(st);
    // At least two statements have to read the customers: the one that finds the invoice with its
    // customer and the one for the addresses.
    ASSERT_GE(doCliente.size(), 2u);
    // The fresh plans have to be examined first, because once the tables are analysed the state
    // without statistics is gone.
    tarvo::testing::ReportScansFreshThenAnalysed(db, doCliente, {u"TCLIENTES"_s},
                                                 "distribution's customer");
}
