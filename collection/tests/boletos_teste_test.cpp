/*
 * Exercises the issue of test boletos against a test database. Rows are added from a request,
 * given values and issued by GeraBoletos, and the outcome is read back from the object's own list,
 * the captured message boxes and the title, instalment and boleto tables. The fixture seeds the
 * wallet, the customer and the payment conditions, so expected figures follow from the seeds:
 * three boletos from counter 101 leave it at 104. A run that fails must put back rows, tables and
 * counter alike. Concurrent workstations are played by threads with connections of their own, on
 * PostgreSQL only.
 */
#include "collection/boletos_teste.h"

#include "collection/cobranca_rotinas.h"
#include "collection/boleto_numeros.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "receivables/tests/boxes_na_transacao.h"
#include "collection/tests/emissao_fixture.h"

#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using boxes_na_transacao::BoxesNaTransacao;
using emissao_fixture::EmissaoFixture;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Wallet 17 of bank 001 (own engine, nosso número 101) with condition 7 "A VISTA 30" linked
// for the test titles of branch 1; customer 10 sold by seller 4.
struct BoletosTesteFixture : EmissaoFixture {
    // The flag goes straight to the base fixture. False is passed by the test of engines that are
    // not installed and by the case whose value has to be refused by the real engine.
    explicit BoletosTesteFixture(bool gravadores = true) : EmissaoFixture(gravadores)
    {
        db.exec(u"UPDATE CB_CARCOB SET NOSSONUMERO = 101 WHERE COD_CAR = '17'"_s);
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 4 WHERE COD_CLI = 10"_s);
        // Condition 8 is the counterexample: it is linked to the same wallet and branch as 7
        // below, so GERA_BOLETO 'N' is what has to keep it out of CondicoesBoletoTeste.
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, GERA_BOLETO, TIPO_VENCIMENTO)"
                " VALUES (1, 7, 'A VISTA 30', 'S', 0), (1, 8, 'SEM BOLETO', 'N', 0)"_s);
        // One instalment at 30 days, which is why the rows' due date is expected to be the
        // server's date plus 30.
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
                " (1, 7, 1, 30)"_s);
        db.exec(u"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR,"
                " VLR_MIN_EMI) VALUES (1, 7, 1, 'BT', '001', '17', 0),"
                " (1, 8, 1, 'BT', '001', '17', 0)"_s);
    }
    // A new object starts with an empty list but works on the fixture's database, so titles issued
    // through an earlier object remain while its rows do not. The user name ANA comes back in the
    // titles' USUARIO_INC and in the question asked by Remove.
    BoletosTeste teste()
    {
        return BoletosTeste(dm, crp, filiais, {1, u"001"_s, u"17"_s}, u"ANA"_s);
    }
    // A request that passes the page checks; tests spoil one field of it at a time. The quantity
    // matters to Adiciona, whereas a run goes by the rows in the list: several tests pass the
    // default of 3 to GeraBoletos with two rows and get two boletos.
    PedidoBoletosTeste pedido(int quantidade = 3)
    {
        PedidoBoletosTeste p;
        p.cliente = 10;
        p.nomeCliente = u"BOM PRECO"_s;
        p.filial = 1;
        p.condicao = 7;
        p.quantidade = quantidade;
        p.pasta = pasta.path();
        return p;
    }
    // The rows added and given values 10,00, 11,00...
    void comValores(BoletosTeste &b, int quantidade)
    {
        // A failed ASSERT returns from this helper alone, not from the test that called it.
        ASSERT_EQ(b.Adiciona(pedido(quantidade)), CampoBoletosTeste::Nenhum);
        // Rows that already have a value keep it, so a second call leaves issued rows alone. The
        // index runs over the whole list: with two rows in place, the next two get 12,00 and
        // 13,00.
        for (qsizetype i = 0; i < b.Linhas().size(); ++i)
            if (b.Linhas()[i].VALOR == 0)
                b.Linhas()[i].VALOR = 10 + double(i);
    }
    int contagem(const QString &sql) { return db.scalar(sql).toInt(); }
    int titulosBT() { return contagem(u"SELECT COUNT(*) FROM CR_TITULO WHERE TIPO = 'BT'"_s); }
};

} // namespace

// Adiciona leaves VALOR at 0, so running at once has to be refused before anything is written,
// with the focus sent to the grid where the values are typed.
TEST(BoletosTeste, QuantityThreeAddsRowsDueFromTheConditionAndZeroValuesAreRefused)
{
    BoletosTesteFixture f;
    ScriptedMessages boxes;
    BoletosTeste b = f.teste();
    ASSERT_EQ(b.Adiciona(f.pedido(3)), CampoBoletosTeste::Nenhum);
    ASSERT_EQ(b.Linhas().size(), 3);
    // The rows are dated by the database server's clock, so the expectation is taken from there
    // and not from the local date.
    const QDate hoje = db::DataServidor(f.db).date();
    for (const LinhaBoletoTeste &l : b.Linhas()) {
        EXPECT_EQ(l.DATA, hoje);
        EXPECT_EQ(l.DATA_VENCIMENTO, hoje.addDays(30));
        EXPECT_EQ(l.DATA_VENCIMENTO_ORIGINAL, hoje.addDays(30));
        EXPECT_EQ(l.VALOR, 0);
        EXPECT_EQ(l.COD_VEND, 4);
        EXPECT_EQ(l.COD_PAGTO, 7);
    }
    // IDs count from 1 while the list counts from 0. This is the number the user sees in the
    // question of Remove, "nº 2" for index 1.
    EXPECT_EQ(b.Linhas()[2].ID, 3);
    // Starts as Nenhum, so that Grade can only have been put there by the refused run.
    CampoBoletosTeste foco = CampoBoletosTeste::Nenhum;
    EXPECT_FALSE(b.GeraBoletos(f.pedido(), &foco));
    EXPECT_EQ(foco, CampoBoletosTeste::Grade);
    EXPECT_EQ(boxes.texts(), QStringList{u"Valor do boleto deve ser maior que zero!"_s});
    EXPECT_EQ(f.titulosBT(), 0);
    EXPECT_EQ(f.boletos(), 0);
}

// Takes a valid request, spoils one thing per case and expects one message and the matching focus.
// The folder rule has two sides: an empty folder is refused, but the same empty folder passes once
// preview is on.
TEST(BoletosTeste, ThePageChecksComeInOrderWithTheirFocus)
{
    BoletosTesteFixture f;
    struct Caso {
        std::function<void(PedidoBoletosTeste &)> muda;
        // Second argument of ValidaDadosBoletosTeste, true in the two cases about the folder.
        bool pasta;
        // Null means that the case has to pass without a message.
        const char16_t *mensagem;
        CampoBoletosTeste foco;
    };
    const Caso casos[] = {
        {[](PedidoBoletosTeste &p) { p.nomeCliente.clear(); }, false, u"Informe o cliente!",
         CampoBoletosTeste::Cliente},
        {[](PedidoBoletosTeste &p) { p.condicao = 0; }, false, u"Informe a condição de pagamento!",
         CampoBoletosTeste::Condicao},
        {[](PedidoBoletosTeste &p) { p.quantidade = 0; }, false,
         u"Informe a quantidade de boletos!", CampoBoletosTeste::Quantidade},
        {[](PedidoBoletosTeste &p) { p.pasta.clear(); }, true,
         u"Informe o diretório para gravação dos boletos ou selecione a exibição de preview!",
         CampoBoletosTeste::Pasta},
        {[](PedidoBoletosTeste &p) {
             p.pasta.clear();
             p.preview = true;
         },
         true, nullptr, CampoBoletosTeste::Nenhum},
    };
    for (const Caso &c : casos) {
        // Boxes and object are made anew for each case, so the texts compared are those of this
        // case alone.
        ScriptedMessages boxes;
        BoletosTeste b = f.teste();
        PedidoBoletosTeste p = f.pedido();
        c.muda(p);
        EXPECT_EQ(b.ValidaDadosBoletosTeste(p, c.pasta), c.foco);
        if (c.mensagem) {
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    // no rows: nothing to issue, and Next wants the boletos first
    ScriptedMessages boxes;
    BoletosTeste b = f.teste();
    EXPECT_FALSE(b.GeraBoletos(f.pedido()));
    EXPECT_EQ(b.PodeAvancar(), CampoBoletosTeste::Quantidade);
    // Texts pile up in the order of the calls: the first comes from GeraBoletos, the second from
    // PodeAvancar.
    EXPECT_EQ(boxes.texts(), (QStringList{u"Não há boletos para geração!"_s,
                                          u"Necessário gerar os boletos antes de prosseguir!"_s}));
}

// The minimum is the number of different digits wanted: 1 to 9 for the general digit makes nine
// boletos, 0 to 9 for the free field makes ten, and both together need the larger, ten. Each case
// sits one row below its limit, 8 against 9 or 9 against 10, so a limit that is off by one shows
// up here.
TEST(BoletosTeste, TheDigitOptionsAskForEnoughBoletos)
{
    BoletosTesteFixture f;
    struct Caso {
        bool geral, livre;
        int linhas;
        const char16_t *mensagem;
    };
    const Caso casos[] = {
        {true, true, 9,
         u"Necessário gerar no mínimo 10 boletos para não repetir os dígitos verificadores!"},
        {true, false, 8,
         u"Necessário gerar no mínimo 9 boletos para não repetir o dígito verificador geral do "
         u"código de barras!"},
        {false, true, 9,
         u"Necessário gerar no mínimo 10 boletos para não repetir o dígito verificador do campo "
         u"livre!"},
    };
    for (const Caso &c : casos) {
        ScriptedMessages boxes;
        BoletosTeste b = f.teste();
        f.comValores(b, c.linhas);
        // The quantity follows the rows, so the digit options are the only thing that can cause
        // the refusal.
        PedidoBoletosTeste p = f.pedido(c.linhas);
        p.digitoGeral = c.geral;
        p.digitoCampoLivre = c.livre;
        EXPECT_FALSE(b.GeraBoletos(p));
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
    }
    // One count after the loop is enough, because the cases share the fixture and none of them may
    // leave a title.
    EXPECT_EQ(f.titulosBT(), 0);
}

// The complete good path: values 10,00, 11,00 and 12,00 become three titles with one instalment
// and one boleto each, numbered 101 to 103, one print of three boletos and one PDF named after
// those numbers.
TEST(BoletosTeste, ARunIssuesEveryRowInOneTransactionAndWritesThePdfOfItsNumbers)
{
    BoletosTesteFixture f;
    ScriptedMessages boxes;
    BoletosTeste b = f.teste();
    f.comValores(b, 3);
    QList<std::pair<int, int>> progresso;
    ASSERT_TRUE(b.GeraBoletos(f.pedido(), nullptr, [&](int pos, int max) {
        progresso.append({pos, max});
    }));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Boleto(s) gerado(s) com sucesso no diretório informado!"_s});
    EXPECT_EQ(NomeArquivoBoletos(b.Linhas()), u"Boletos_101_102_103"_s);
    EXPECT_EQ(b.ArquivoGerado(), f.pasta.filePath(u"Boletos_101_102_103.pdf"_s));
    // The progress maximum is one more than the number of boletos: three rows end at 4 of 4.
    EXPECT_EQ(progresso.last(), std::make_pair(4, 4));
    ASSERT_EQ(f.ry->impressos.size(), 1u);
    EXPECT_EQ(f.ry->impressos[0].ListadeBoletos.size(), 3u);
    // The current batch has to be empty again after a run. Boletos left in it would be printed
    // once more by the next run, which is expected to hold its own rows only.
    EXPECT_TRUE(f.ry->Lote().ListadeBoletos.empty());
    // The counter holds the next free number, not the last one used: 101 + 3 = 104.
    EXPECT_EQ(f.nossoNumero(), 104);
    EXPECT_EQ(b.PodeAvancar(), CampoBoletosTeste::Nenhum);
    // the titles, instalments and boletos are real rows
    QSqlQuery q = f.db.exec(
        u"SELECT TIT.TITULO, TIT.SERIE, TIT.SITUACAO, TIT.OPERACAO, TIT.COD_VEND, TIT.USUARIO_INC,"
        " PAR.VR_PAR, PAR.BOLID, BOL.VR_ORIG_BOL FROM CR_TITULO TIT JOIN CR_PARCELAS PAR ON"
        " (PAR.COD_EMP = TIT.COD_EMP AND PAR.TITULO = TIT.TITULO AND PAR.TIPO = TIT.TIPO)"
        " JOIN CB_BOLETOCOBRANCA BOL ON (BOL.NOSSONUMERO = PAR.BOLID)"
        " WHERE TIT.TIPO = 'BT' ORDER BY TIT.TITULO"_s);
    // The query is ordered by title and titles are handed out in list order, so record i belongs
    // to row i. The inner joins also check the links: a title whose instalment has no boleto would
    // drop out and make next() fail.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), b.Linhas()[i].TITULO);
        EXPECT_EQ(q.value(1).toString().trimmed(), u"0"_s);
        EXPECT_EQ(q.value(2).toString(), u"A"_s);
        EXPECT_EQ(q.value(3).toString(), u"E"_s);
        EXPECT_EQ(q.value(4).toInt(), 4);
        EXPECT_EQ(q.value(5).toString(), u"ANA"_s);
        EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 10 + i);
        // The instalment is tied to its boleto by the nosso número, kept in BOLID.
        EXPECT_EQ(q.value(7).toInt(), 101 + i);
        EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 10 + i);
    }
    // A fourth record would mean a title too many or a title with more than one instalment.
    EXPECT_FALSE(q.next());
}

// Adding rows and a run among the company's thousands of customers of twenty sellers, never
// analysed and analysed: the customer's seller and each row's payer are read by the customer's
// whole key. Without statistics every index led by the company ties with the key and the
// sellers' one entry a seller is a level shallower: all the customers read per boleto.
TEST(BoletosTeste, TheCustomerIsReadByItsKeyAmongThousands)
{
    BoletosTesteFixture f;
    // Adds 3000 customers, codes 5001 to 8000, spread over sellers 0 to 19 by X % 20. Each seller
    // gets 150 of them, 5004 for example going to seller 4, who is also the seller of customer 10.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    ScriptedMessages boxes;
    BoletosTeste b = f.teste();
    db::StatementRecorder gravador;
    // Attached after the seeding and taken off before the checks, so the statements judged are
    // those of Adiciona and GeraBoletos. The recorder is a local object that the database holds by
    // pointer, so it has to be detached before it goes out of scope.
    f.db.setStatementRecorder(&gravador);
    f.comValores(b, 2);
    EXPECT_TRUE(b.GeraBoletos(f.pedido()));
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(b.Linhas()[0].COD_VEND, 4);
    ASSERT_EQ(f.ry->impressos.size(), 1u);
    EXPECT_EQ(f.ry->impressos[0].ListadeBoletos.size(), 2u);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "test boletos' customer");
}

// A second run on the same object fails at the instalment. Its own rows, titles and numbers must
// go back, while the two boletos of the first run, already committed, stay in the list and in the
// tables.
TEST(BoletosTeste, AFailedSecondRunLeavesTheFirstRunsBoletosIssued)
{
    BoletosTesteFixture f;
    ScriptedMessages boxes;
    BoletosTeste b = f.teste();
    f.comValores(b, 2);
    ASSERT_TRUE(b.GeraBoletos(f.pedido()));
    const int primeiro = b.Linhas()[0].TITULO;
    f.comValores(b, 2);
    ASSERT_EQ(b.Linhas().size(), 4);
    // Drops the first run's success message; the refusal is expected as the first text below.
    boxes.clear();
    // The instalment link is refused.
    tarvo::testing::FalhaAoGravar falha(f.db, u"CR_PARCELAS"_s, u"parcela bloqueada"_s,
                                        tarvo::testing::FalhaAoGravar::Altera);
    // The result is kept in a variable so that the forced failure can be lifted before the checks,
    // of which an ASSERT could leave the test early.
    const bool ok = b.GeraBoletos(f.pedido());
    falha.encerra();
    EXPECT_FALSE(ok);
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.texts().first().contains(u"parcela bloqueada"_s));
    // the first run stays issued, in the list and in the database
    EXPECT_EQ(b.Linhas()[0].TITULO, primeiro);
    EXPECT_EQ(b.Linhas()[0].BOLETO, u"101"_s);
    EXPECT_EQ(b.Linhas()[1].BOLETO, u"102"_s);
    // The rows in memory go back together with the transaction. A row that kept its number would
    // count as issued, and the later run would pass over it.
    for (int i : {2, 3}) {
        EXPECT_EQ(b.Linhas()[i].TITULO, 0);
        EXPECT_TRUE(b.Linhas()[i].BOLETO.isEmpty());
    }
    EXPECT_EQ(f.titulosBT(), 2);
    EXPECT_EQ(f.boletos(), 2);
    // The numbers taken by the failed run are free again: the counter is back at 103, and the
    // later run gives 103 and 104 to the same two rows.
    EXPECT_EQ(f.nossoNumero(), 103);
    EXPECT_TRUE(f.ry->Lote().ListadeBoletos.empty());
    // The focus is the grid because rows exist but some lack a boleto; with an empty list
    // PodeAvancar answers Quantidade.
    EXPECT_EQ(b.PodeAvancar(), CampoBoletosTeste::Grade);
    // a later run issues only the rows still without boleto
    boxes.clear();
    ASSERT_TRUE(b.GeraBoletos(f.pedido()));
    EXPECT_EQ(b.Linhas()[2].BOLETO, u"103"_s);
    EXPECT_EQ(b.Linhas()[3].BOLETO, u"104"_s);
    EXPECT_EQ(f.titulosBT(), 4);
    EXPECT_EQ(f.ry->impressos.back().ListadeBoletos.size(), 2u);
}

TEST(BoletosTeste, EnginesNotInstalledAreRefusedBeforeAnyTitle)
{
    // With false, a wallet that asks for either engine has to be stopped in GeraBoletos. Adding
    // rows and setting values still works, since the engine matters only when boletos are issued.
    BoletosTesteFixture f(false);
    for (const char *tipo : {"ACBR", "COBREBEM"}) {
        SCOPED_TRACE(tipo);
        ScriptedMessages boxes;
        // The wallet is changed before a new object is built, so each pass works with the engine
        // type under test.
        f.db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = ? WHERE COD_CAR = '17'"_s,
                  {QString::fromLatin1(tipo)});
        BoletosTeste b = f.teste();
        f.comValores(b, 1);
        EXPECT_FALSE(b.GeraBoletos(f.pedido()));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.texts().first().contains(u"não está instalado nesta estação"_s));
        EXPECT_EQ(f.titulosBT(), 0);
    }
}

TEST(BoletosTeste, TheTestTitleNumberComesFromTheCounterAboveExistingTitles)
{
    BoletosTesteFixture f;
    // Three titles that show what the counter looks at: 41 is the highest 'BT' of company 1, 900
    // is of another type and must not count, and 70 belongs to company 2, which is numbered apart.
    // Hence 42 and 71.
    f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE) VALUES"
              " (1, 1, 41, 'BT', '0'), (1, 1, 900, 'NF', '1'), (2, 1, 70, 'BT', '0')"_s);
    db::Transaction tx(f.db);
    EXPECT_EQ(ObtemProximoTituloBoletoTeste(f.db, 1), 42);
    // No title 42 was inserted in between, so 43 proves that the counter itself moved and that the
    // number is not just the highest title plus one.
    EXPECT_EQ(ObtemProximoTituloBoletoTeste(f.db, 1), 43);
    EXPECT_EQ(ObtemProximoTituloBoletoTeste(f.db, 2), 71);
}

TEST(BoletosTeste, RemovingAsksFirstAndKeepsRowsWithABoleto)
{
    BoletosTesteFixture f;
    ScriptedMessages boxes;
    BoletosTeste b = f.teste();
    ASSERT_EQ(b.Adiciona(f.pedido(2)), CampoBoletosTeste::Nenhum);
    // Stands in for a run: a row with a BOLETO counts as issued, and Remove refuses it without
    // asking.
    b.Linhas()[0].BOLETO = u"101"_s;
    EXPECT_FALSE(b.Remove(0));
    // The answer is set before the call that opens the box. "No" leaves the row in place, so the
    // same index can be tried again with "yes".
    boxes.answerNo();
    EXPECT_FALSE(b.Remove(1));
    boxes.answerYes();
    EXPECT_TRUE(b.Remove(1));
    EXPECT_EQ(b.Linhas().size(), 1);
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Boleto já gerado para este título, não é possível remover!"_s,
                           u"ANA, deseja realmente excluir o boleto nº 2 ?"_s,
                           u"ANA, deseja realmente excluir o boleto nº 2 ?"_s}));
}

TEST(BoletosTeste, TheConditionsAreTheWalletsBoletoConditionsOfTheBranch)
{
    BoletosTesteFixture f;
    const auto c = CondicoesBoletoTeste(f.db, {1, u"001"_s, u"17"_s}, 1);
    // One condition and not two: condition 8 is linked to this wallet as well but does not
    // generate boletos.
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c.first().first, 7);
    EXPECT_EQ(c.first().second, u"A VISTA 30"_s);
    // The link holds for one wallet and one branch, so changing either leaves the list empty.
    EXPECT_TRUE(CondicoesBoletoTeste(f.db, {1, u"001"_s, u"18"_s}, 1).isEmpty());
    EXPECT_TRUE(CondicoesBoletoTeste(f.db, {1, u"001"_s, u"17"_s}, 2).isEmpty());
    // value_or turns a missing customer into a failed comparison instead of reading an empty
    // optional.
    EXPECT_EQ(NomeClienteBoletoTeste(f.db, 1, 10).value_or(QString()), u"BOM PRECO"_s);
    EXPECT_FALSE(NomeClienteBoletoTeste(f.db, 1, 11).has_value());
}

namespace {

// Wallet 17 moved to a layout of the own engine (Daycoval, bank 707, by default), with a
// wallet and an account that fit the layout's fields.
void daycoval(BoletosTesteFixture &f, const char *tipo)
{
    f.db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
              " DIG_BANCO) VALUES (1, 1, '001', ?, 2)"_s,
              {QString::fromLatin1(tipo)});
    // qstrcmp gives 0 for equal texts. The two flags pick the field widths: cobFidcBradesco takes
    // the two-digit wallet 10 where the others take 109, and cobDaycovalItau takes a five-digit
    // account where the others take seven digits.
    const bool fidc = qstrcmp(tipo, "cobFidcBradesco") == 0;
    const bool daycovalItau = qstrcmp(tipo, "cobDaycovalItau") == 0;
    f.db.exec(u"UPDATE CB_CARCOB SET CARTEIRA = ?, COD_TIPO_COBRANCA = 1, AGENCIA = '0001',"
              " CONTACORRENTE = ?, DIGITO_CONTA = '8', MODALIDADE = '101'"
              " WHERE COD_CAR = '17'"_s,
              {fidc ? u"10"_s : u"109"_s, daycovalItau ? u"12345"_s : u"1234567"_s});
}

} // namespace

// Nine rows with the general digit asked for must end with nine different digits, 1 to 9, on each
// layout. A number whose digit is already taken is passed over and the next one is tried.
TEST(BoletosTesteDigitos, TheGeneralDigitSearchCoversOneToNineOnTheEnginesLayouts)
{
    for (const char *tipo : {"cobDaycovalItau", "RycobSantander", "cobFidcBradesco"}) {
        SCOPED_TRACE(tipo);
        BoletosTesteFixture f;
        daycoval(f, tipo);
        ScriptedMessages boxes;
        BoletosTeste b = f.teste();
        EXPECT_TRUE(b.ValidaFuncaoDigitos());
        f.comValores(b, 9);
        PedidoBoletosTeste p = f.pedido(9);
        p.digitoGeral = true;
        // The box texts are added to the failure output, since they carry the reason of a refused
        // run.
        ASSERT_TRUE(b.GeraBoletos(p)) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(b.DigitosGerais(), (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // Numbers passed over leave no boleto behind: nine rows, nine boletos.
        EXPECT_EQ(f.boletos(), 9);
        // refused candidates stay consumed: the counter is past every issued number
        EXPECT_GE(f.nossoNumero(), 110);
    }
}

// The engine's layouts end the free field with fixed digits (it has a check digit of its own
// only at banks such as Caixa), and its plain layout composes no barcode at all.
TEST(BoletosTesteDigitos, ADigitThatDoesNotVaryStopsAfterAHundredAttemptsLeavingNothing)
{
    // Which of the two texts appears tells which digit the search gave up on. Without a layout and
    // with both asked for, it is the general digit; with cobDaycovalItau the general digit can be
    // varied, so the free field is what ends the run.
    const QString geral = u"Funcionalidade de gerar dígito verificador geral do código de barras"
                          " de 1 a 9 não suportada para este banco/carteira!"_s;
    const QString livre = u"Funcionalidade de gerar dígito verificador do campo livre de 0 a 9"
                          " não suportada para este banco/carteira!"_s;
    struct Caso {
        const char *tipo;
        // True adds the general digit; the free field's digit is asked for in all cases.
        bool ambos;
        QString mensagem;
    };
    const Caso casos[] = {{"SEM_LAYOUT", false, livre},
                          {"SEM_LAYOUT", true, geral},
                          {"cobDaycovalItau", true, livre},
                          {"RycobSantander", false, livre}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        SCOPED_TRACE(c.ambos);
        BoletosTesteFixture f;
        daycoval(f, c.tipo);
        ScriptedMessages boxes;
        BoletosTeste b = f.teste();
        // Ten rows are the minimum for the free field's digit, so the run gets past the count
        // check and into the search.
        f.comValores(b, 10);
        PedidoBoletosTeste p = f.pedido(10);
        p.digitoCampoLivre = true;
        p.digitoGeral = c.ambos;
        EXPECT_FALSE(b.GeraBoletos(p));
        EXPECT_EQ(boxes.texts(),
                  QStringList{c.mensagem + u"\rProcesso de emissão de boletos será encerrado."_s});
        EXPECT_EQ(f.titulosBT(), 0);
        EXPECT_EQ(f.boletos(), 0);
        // The numbers tried during the search are given back, because the whole run is undone.
        // After a successful search they stay consumed.
        EXPECT_EQ(f.nossoNumero(), 101);
        for (const LinhaBoletoTeste &l : b.Linhas())
            EXPECT_EQ(l.TITULO, 0);
    }
}

// The three conditions are checked in a fixed order, and each change to the database removes one
// obstacle and lets the next one speak: the bank's type, the wallet's code, the wallet's type. The
// same object is used throughout, so the tables must be read again at each call.
TEST(BoletosTesteDigitos, TheFunctionNeedsTheBanksTypeAndTheWalletsCodes)
{
    BoletosTesteFixture f;
    ScriptedMessages boxes;
    BoletosTeste b = f.teste();
    EXPECT_FALSE(b.ValidaFuncaoDigitos());
    f.db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA)"
              " VALUES (1, 1, '001', 'cobDaycovalItau')"_s);
    EXPECT_FALSE(b.ValidaFuncaoDigitos());
    f.db.exec(u"UPDATE CB_CARCOB SET CARTEIRA = '109' WHERE COD_CAR = '17'"_s);
    EXPECT_FALSE(b.ValidaFuncaoDigitos());
    f.db.exec(u"UPDATE CB_CARCOB SET COD_TIPO_COBRANCA = 1 WHERE COD_CAR = '17'"_s);
    EXPECT_TRUE(b.ValidaFuncaoDigitos());
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Função não suportada para este banco!"_s,
                           u"Necessário informar a carteira em \"Dados Bancários\" para utilizar"
                           " esta função!"_s,
                           u"Necessário informar o tipo de cobrança em \"Dados Bancários\" para"
                           " utilizar esta função!"_s}));
}

TEST(BoletosTeste, TwoWorkstationsRunningTestBoletosNeverShareATitleOrANossoNumero)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    BoletosTesteFixture f;
    ScriptedMessages boxes;
    constexpr int porEstacao = 4;
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> emitidas{0};
    // Everything a workstation uses is built inside the thread on its own connection. Sharing the
    // fixture's connection would put both runs in one session, and no row lock would ever stand
    // between them.
    const auto estacao = [&] {
        auto db = db::Database::open(settings, u"estacao"_s);
        collection::TdmCobranca dm(*db);
        dm.InstalaMotores(nullptr, nullptr,
                          std::make_unique<collection::MotorBoletoGravador>(
                              tarvo::collection::TipoMotorBoleto::Ry));
        Tdm_crp crp(*db);
        db::Dataset filiais(*db);
        filiais.setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = 1"_s);
        filiais.Open();
        BoletosTeste b(dm, crp, filiais, {1, u"001"_s, u"17"_s}, u"ANA"_s);
        PedidoBoletosTeste p = f.pedido(porEstacao);
        p.preview = true;
        // No assertion in the thread: giving up here leaves emitidas below 2, which the main
        // thread reports.
        if (b.Adiciona(p) != CampoBoletosTeste::Nenhum)
            return;
        for (LinhaBoletoTeste &l : b.Linhas())
            l.VALOR = 25;
        if (b.GeraBoletos(p))
            ++emitidas;
    };
    std::thread a(estacao);
    std::thread b(estacao);
    a.join();
    b.join();
    // Both runs must succeed, so the one that meets a lock has to wait and not fail.
    EXPECT_EQ(emitidas.load(), 2);
    // A title used twice would be counted once and give fewer than 8.
    EXPECT_EQ(f.contagem(u"SELECT COUNT(DISTINCT TITULO) FROM CR_TITULO WHERE TIPO = 'BT'"_s),
              2 * porEstacao);
    EXPECT_EQ(f.contagem(u"SELECT COUNT(DISTINCT NOSSONUMERO) FROM CB_BOLETOCOBRANCA"_s),
              2 * porEstacao);
    // 101 + 8 = 109, so the two runs together also left no gap.
    EXPECT_EQ(f.nossoNumero(), 101 + 2 * porEstacao);
}

// A message box waits for the user, and one opened inside the transaction would keep the wallet's
// row locked for other workstations meanwhile. Three ways to fail, a database step, a digit search
// and the engine, must therefore roll back first and speak afterwards.
TEST(BoletosTeste, ARunsRefusalsAreShownOnceItsTransactionHasEnded)
{
    struct Caso {
        const char *nome;
        bool gravadores;
        // Runs after two rows with values exist and may change the fixture, the rows or the
        // request.
        std::function<void(BoletosTesteFixture &, BoletosTeste &, PedidoBoletosTeste &)> prepara;
        QString recusa;
        bool falhaNaParcela = false;
    };
    const std::vector<Caso> casos{
        // the instalment link refused
        {"a step that fails", true,
         [](BoletosTesteFixture &, BoletosTeste &, PedidoBoletosTeste &) {}, u"parcela bloqueada"_s,
         true},
        {"a digit search that gives up", true,
         [](BoletosTesteFixture &f, BoletosTeste &b, PedidoBoletosTeste &p) {
             daycoval(f, "SEM_LAYOUT");
             // Eight more rows on top of the two already there make the ten that the free field's
             // digit needs.
             f.comValores(b, 8);
             p.digitoCampoLivre = true;
         },
         u"Funcionalidade de gerar dígito verificador do campo livre"_s},
        {"a value the engine cannot encode", false,
         [](BoletosTesteFixture &, BoletosTeste &b, PedidoBoletosTeste &) {
             // 100.000.000,00 is eleven digits in cents, one more than the barcode's value field
             // of ten can hold.
             b.Linhas()[0].VALOR = 100000000;
         },
         u"Valor do boleto não cabe no código de barras"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        BoletosTesteFixture f(c.gravadores);
        BoxesNaTransacao boxes(f.db);
        BoletosTeste b = f.teste();
        f.comValores(b, 2);
        PedidoBoletosTeste p = f.pedido(b.Linhas().size());
        c.prepara(f, b, p);
        // Optional, so that the failure is armed in one case only and can be lifted at a chosen
        // point, before the tables are read.
        std::optional<tarvo::testing::FalhaAoGravar> falha;
        if (c.falhaNaParcela)
            falha.emplace(f.db, u"CR_PARCELAS"_s, u"parcela bloqueada"_s,
                          tarvo::testing::FalhaAoGravar::Altera);
        const bool ok = b.GeraBoletos(p);
        falha.reset();
        EXPECT_FALSE(ok);
        ASSERT_FALSE(boxes.vistos.isEmpty());
        EXPECT_TRUE(boxes.textos().join(u'|').contains(c.recusa))
            << boxes.textos().join(u'|').toStdString();
        // No box at all may have been shown while a transaction was open on the fixture's
        // connection.
        EXPECT_FALSE(boxes.algumaNaTransacao());
        EXPECT_EQ(f.titulosBT(), 0);
        EXPECT_EQ(f.boletos(), 0);
        EXPECT_EQ(f.nossoNumero(), 101);
    }
}

// First checks that two calls in one transaction give different numbers, then that another
// connection cannot take a number while this one is uncommitted.
TEST(BoletosTeste, PassingTheNossoNumeroOverTakesItUnderTheWalletsLock)
{
    BoletosTesteFixture f;
    BoletosTeste b = f.teste();
    {
        // The inner scope ends this transaction before the next one is opened on the same
        // connection.
        db::Transaction tx(f.db);
        EXPECT_EQ(b.AvancaNossoNumero(), 101);
        EXPECT_EQ(b.AvancaNossoNumero(), 102);
        tx.commit();
    }
    EXPECT_EQ(f.nossoNumero(), 103);
    if (!TestDatabase::onPostgres())
        return; // the second workstation's wait is PostgreSQL's row lock
    // Atomic because it is read while the thread is running; outro can be a plain integer, as it
    // is read after join.
    std::atomic<bool> tomado{false};
    qint64 outro = 0;
    db::Transaction tx(f.db);
    const qint64 meu = b.AvancaNossoNumero();
    std::thread estacao([&] {
        auto db = db::Database::open(f.t.settings(), u"estacao"_s);
        collection::TdmCobranca dm(*db);
        Tdm_crp crp(*db);
        db::Dataset filiais(*db);
        BoletosTeste segunda(dm, crp, filiais, {1, u"001"_s, u"17"_s}, u"BIA"_s);
        db::Transaction t2(*db);
        outro = segunda.AvancaNossoNumero();
        tomado = true;
        t2.commit();
    });
    // Gives the second workstation time to reach the locked wallet row. If the wait were missing,
    // it would have taken its number by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(tomado.load()); // it waits for this workstation's commit
    // The commit has to come before the join: the thread waits for this lock, and the other order
    // would leave both waiting for good.
    tx.commit();
    estacao.join();
    EXPECT_EQ(meu, 103);
    // The waiting call must read the counter as committed, 104. A value read before the wait would
    // give 103 a second time.
    EXPECT_EQ(outro, 104);
    EXPECT_EQ(f.nossoNumero(), 105);
}
