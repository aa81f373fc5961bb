/*
 * Runs the operations on a ready-delivery load against a test database, from opening and checking
 * through recharge and cancellation to the load made from what stays in the vehicle. Most tests
 * start from load 50 of company 1, which moves goods from branch 1 to branch 5, and Van and Lote
 * add the row readers, the shortcuts and a pre-sale batch. Tests put a load in the state they need
 * by writing its STATUS directly, call one operation, and then compare both its result and the
 * rows it left. Failure tests make a write to one table fail and expect nothing to have changed.
 * Race tests run the same operation over two connections and are skipped unless the database is
 * PostgreSQL.
 */
#include "retail/carregamento_operacoes.h"

#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "retail/conferencia_carregamento.h"
#include "retail/tests/van_fixture.h"
#include "sales/senhas_liberacao.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::retail::testing::VanFixture;
using tarvo::testing::TestDatabase;

namespace {

// The first of the two names is the one the cancellation stores in USUARIO_CANC and puts at the
// start of its failure message.
const UsuarioProntaEntrega kAna{u"ANA MARIA"_s, u"ANA"_s};

// Reads single values straight from the tables, so a test judges an operation by what it stored
// and not just by what it returned. The shortcuts act on load 50 as kAna.
struct Van : VanFixture {
    QString status(int carga = 50)
    {
        // Padding blanks are trimmed so that the status compares equal to a single letter.
        return valor(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s, {carga})
            .toString()
            .trimmed();
    }
    double estoque(int filial, int produto)
    {
        return valor(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = ? "
                     "AND COD_PROD = ?"_s,
                     {filial, produto})
            .toDouble();
    }
    double qtdE(int produto)
    {
        // The TIPO_ER filter matters because the same load and product can also have an 'R' row,
        // as in the test of the new load. A null value reads as 0, so tests that must tell a
        // removed row from an empty one count rows with conta as well.
        return valor(u"SELECT QTD FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = 50 AND "
                     "COD_PROD = ? AND TIPO_ER = 'E'"_s,
                     {produto})
            .toDouble();
    }
    // The load effectuated: documents made, status "T".
    void emTransito()
    {
        jobs::JobControl control;
        const ResultadoEfetivacao r =
            EfetivarCarregamento(db(), {.empresa = 1, .idCarregto = 50, .usuario = kAna}, control);
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void. A failure here is recorded and ends the helper, but the calling test goes on to
        // its next line.
        ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
        ASSERT_EQ(status(), u"T"_s);
    }
    // Takes the database as a parameter, unlike cancela, because the race test must run it on each
    // workstation's own connection.
    ResultadoEfetivacao recarga(db::Database &d)
    {
        jobs::JobControl control;
        return EfetivarRecarga(d, {.empresa = 1, .idCarregto = 50, .usuario = kAna}, control);
    }
    ResultadoEfetivacao cancela()
    {
        jobs::JobControl control;
        const ResultadoEfetivacao r = ExecutarCancelamento(
            db(), {.empresa = 1, .idCarregto = 50, .usuario = kAna, .motivo = {}}, control);
        // The job control dies with this call, so its progress lines are kept in log for the test
        // to search.
        log = control.logLines();
        return r;
    }
    // Holds the lines of the latest cancela call alone, since each call replaces them.
    QStringList log;
};

// Batch 70: order 901 (delivered second) needs 4 of product 100, order 902 (delivered first)
// needs 6; a cancelled order 903 of the batch and a cancelled item do not count.
struct Lote : Van {
    Lote()
    {
        db().exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, SITUACAO) VALUES "
                  "(1, 70, 8, 'A')"_s);
        // The cancelled order 903 has the lowest SEQ_ENTREGA, 0. If the filter on SITUACAO were
        // lost, it would come first in delivery order and take units before 902, so the tests
        // would notice.
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_LOTE, "
                  "SEQ_ENTREGA, SITUACAO) VALUES (1, 901, 1, 2, 70, 2, 'A'), (1, 902, 1, 2, 70, "
                  "1, 'A'), (1, 903, 1, 2, 70, 0, 'C')"_s);
        // Order 901 starts with a null QTDCONF_FAT and the others with 0, so the operations must
        // treat a null as nothing checked yet. Item 2 of order 902 is the cancelled one; counting
        // it would raise the batch's need from 10 to 19.
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, "
                  "QTDCONF_FAT, CANCELADO) VALUES (1, 901, 1, '100', 'UN', 4, NULL, 'N'), "
                  "(1, 902, 1, '100', 'UN', 6, 0, 'N'), (1, 902, 2, '100', 'UN', 9, 0, 'S'), "
                  "(1, 903, 1, '100', 'UN', 5, 0, 'N')"_s);
    }
    double conferido(int pedido, int item = 1)
    {
        // COALESCE makes an item never checked read as 0, the same as one that was cleared.
        return valor(u"SELECT COALESCE(QTDCONF_FAT, 0) FROM PV_PED_ITEM WHERE COD_PED = ? AND "
                     "ITEM = ?"_s,
                     {pedido, item})
            .toDouble();
    }
};

} // namespace

TEST(AberturaCarregamento, ANewLoadOnlyWhenTheBranchHasNoneUnderWay)
{
    struct Caso {
        const char *status;
        bool aceito;
    };
    // Only a cancelled (C) or finished (F) load frees the branch for another. The remaining six
    // statuses count as under way, including R and P, which the cancellation reports as a closing
    // already begun.
    const Caso casos[] = {{"A", false}, {"E", false}, {"N", false}, {"T", false},
                          {"R", false}, {"P", false}, {"C", true},  {"F", true}};
    Van v;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.status);
        // One fixture serves all the cases, so load 50 is moved from status to status instead of
        // being created again.
        v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = ? WHERE ID_CARREGTO = 50"_s,
                    {QString::fromLatin1(c.status)});
        const AberturaCarregamento r = ValidarAbertura(v.db(), 1, 5, u"ANA MARIA"_s);
        EXPECT_EQ(bool(r), c.aceito);
        EXPECT_EQ(r.mensagem, c.aceito ? QString()
                                       : u"Filial Pronta Entrega já possui um carregamento em "
                                         "andamento! Não é possível criar outro!"_s);
        // A refusal must leave load 50 alone in the table; an acceptance adds exactly one row.
        EXPECT_EQ(v.conta(u"PE_CARREGAMENTO"_s), c.aceito ? 2 : 1);
        if (r) {
            QSqlQuery q = v.db().exec(u"SELECT COD_EMP, COD_DIV_PE, STATUS, USUARIO_CAD, DATA "
                                      "FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s,
                                      {r.idCarregto});
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(1).toInt(), 5);
            EXPECT_EQ(q.value(2).toString(), u"A"_s);
            EXPECT_EQ(q.value(3).toString(), u"ANA MARIA"_s);
            // DATA holds the day with the time at midnight, not the moment of opening.
            EXPECT_EQ(q.value(4).toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
            // The query is ended before the DELETE on the same connection. The new load has to go
            // because its status A would make the next case find a load under way.
            q.finish();
            v.db().exec(u"DELETE FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s, {r.idCarregto});
        }
    }
}

// The limit is inclusive: yesterday is refused and today accepted. Today is passed in as an
// argument, so the rule is tested without a database or a clock, and an empty text means the date
// is good.
TEST(AberturaCarregamento, TheNewLoadsDateIsTodayOrLater)
{
    const QDate hoje(2026, 3, 2);
    EXPECT_EQ(ValidaDataNovoCarregamento(hoje.addDays(-1), hoje),
              u"Data escolhida deve ser maior ou igual a data de hoje!"_s);
    EXPECT_EQ(ValidaDataNovoCarregamento(hoje, hoje), QString());
    EXPECT_EQ(ValidaDataNovoCarregamento(hoje.addDays(3), hoje), QString());
}

TEST(LiberacaoEstoqueNegativo, AsksThePasswordOnlyWhileOrdersWithoutStockAreBlocked)
{
    Van v;
    // The clock always gives the same instant, so the wait that follows a refusal cannot run out
    // during the test.
    sales::SenhasLiberacao senhas([] { return qint64(1'000'000); });
    sales::DefineSenhaLiberacao(v.db(), sales::SenhaLiberacao::EstoqueZerado, u"SEGREDO"_s);
    v.db().exec(u"UPDATE VD_PARAMETRO SET BLOQ_PED_ESTQ_ZER = 'N'"_s);
    // While the parameter is 'N' no password is asked for, and even an empty one releases.
    EXPECT_TRUE(DesbloqueiaEstoqueNegativo(v.db(), senhas, QString()).liberado);
    v.db().exec(u"UPDATE VD_PARAMETRO SET BLOQ_PED_ESTQ_ZER = 'S'"_s);
    // Two blanks count as no password at all, which gets a request to type one instead of the
    // message for a wrong one.
    const LiberacaoEstoqueNegativo vazia = DesbloqueiaEstoqueNegativo(v.db(), senhas, u"  "_s);
    EXPECT_FALSE(vazia.liberado);
    EXPECT_EQ(vazia.mensagem, u"Informe a senha"_s);
    // The field turns what is typed to capitals.
    EXPECT_TRUE(DesbloqueiaEstoqueNegativo(v.db(), senhas, u"segredo"_s).liberado);
    const LiberacaoEstoqueNegativo errada = DesbloqueiaEstoqueNegativo(v.db(), senhas, u"X"_s);
    EXPECT_FALSE(errada.liberado);
    EXPECT_EQ(errada.mensagem, u"Senha inválida"_s);
    // One refusal is on record after a blank entry, a right one and a wrong one.
    EXPECT_EQ(senhas.Recusas(v.db(), sales::SenhaLiberacao::EstoqueZerado), 1);
    // While the refusal's wait is on, not even the right password releases.
    EXPECT_FALSE(DesbloqueiaEstoqueNegativo(v.db(), senhas, u"SEGREDO"_s).liberado);
}

// Items fill in delivery order (SEQ_ENTREGA, then order, then item); what the batch does not need
// goes to the vehicle.
TEST(ConferenciaLote, AReadFillsTheBatchInDeliveryOrderAndTheRestGoesOnTheVehicle)
{
    Lote v;
    // Order 902 comes first with SEQ_ENTREGA 1 and needs 6, so it takes all 5 units and nothing is
    // left for 901. One unit of 902 and four of 901 are still open, hence completo is false.
    ResultadoConferencia r = ConferirProdutoLote(v.db(), 1, 50, 70, 100, u"UN"_s, 5);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(v.conferido(902), 5);
    EXPECT_EQ(v.conferido(901), 0);
    EXPECT_FALSE(r.completo);
    // Afresh: 12 read where the batch needs 10.
    v.db().exec(u"UPDATE PV_PED_ITEM SET QTDCONF_FAT = 0 WHERE COD_PED IN (901, 902)"_s);
    // Of the 12 units, 902 takes 6 and 901 takes 4, and the 2 left over come back in restante.
    r = ConferirProdutoLote(v.db(), 1, 50, 70, 100, u"UN"_s, 12);
    ASSERT_TRUE(r);
    EXPECT_EQ(v.conferido(902), 6);
    EXPECT_EQ(v.conferido(901), 4);
    EXPECT_EQ(v.conferido(902, 2), 0); // cancelled item
    EXPECT_EQ(v.conferido(903), 0);    // cancelled order
    EXPECT_TRUE(r.completo);
    EXPECT_EQ(r.restante, 2);
    // The vehicle row held 10 and gains only the 2 left over. The earlier read of 5 added nothing
    // to it, because the batch absorbed that read completely.
    EXPECT_EQ(v.qtdE(100), 12);
    const db::RowSet lote = PRC_ERP_CONS_PRE_VENDA_LOTE(v.db(), 1, 70);
    ASSERT_EQ(lote.size(), 1);
    // The batch is summed by product: 6 of order 902 and 4 of 901 make one row of 10. The 9 of the
    // cancelled item and the 5 of the cancelled order are left out.
    EXPECT_EQ(lote.value(0, u"QTD"_s).toDouble(), 10);
    EXPECT_EQ(lote.value(0, u"QTDCONF_FAT"_s).toDouble(), 10);
    EXPECT_EQ(lote.value(0, u"OK"_s).toString(), u"S"_s);
    EXPECT_EQ(PRC_ERP_CONS_PRE_VENDA_ITENS(v.db(), 1, 70).size(), 2);

    // A product the batch does not have is refused; it is not treated as surplus for the vehicle.
    // The quantity of product 200 therefore stays at 6.
    const ResultadoConferencia fora = ConferirProdutoLote(v.db(), 1, 50, 70, 200, u"UN"_s, 1);
    EXPECT_FALSE(fora);
    EXPECT_EQ(fora.mensagem, u"Produto não relacionado ao lote 70"_s);
    EXPECT_EQ(v.qtdE(200), 6);
}

// Checking by order is stricter than checking by batch: there is no surplus to pass on, so a read
// either fits the item or changes nothing.
TEST(ConferenciaLote, APerOrderReadThatWouldOverfillTheItemIsRefusedWhole)
{
    Lote v;
    ASSERT_TRUE(ConferirProdutoPedido(v.db(), 1, 50, 901, 100, 3));
    // With 3 of 4 already checked, a read of 2 would make 5. It is not cut down to the 1 that
    // would fit, and the checked quantity stays at 3.
    const ResultadoConferencia demais = ConferirProdutoPedido(v.db(), 1, 50, 901, 100, 2);
    EXPECT_FALSE(demais);
    EXPECT_EQ(demais.mensagem,
              u"Quantidade lida ultrapassa a quantidade solicitada no pedido 901."_s);
    EXPECT_EQ(v.conferido(901), 3);
    const ResultadoConferencia ultimo = ConferirProdutoPedido(v.db(), 1, 50, 901, 100, 1);
    // Here completo speaks of what was read in order 901, not of the batch, as order 902 has not
    // been checked at all.
    EXPECT_TRUE(ultimo.completo);
    EXPECT_EQ(ConferirProdutoPedido(v.db(), 1, 50, 901, 200, 1).mensagem,
              u"Produto não relacionado ao pedido 901."_s);
    // A load already effectuated takes no more reads.
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'N'"_s);
    EXPECT_FALSE(ConferirProdutoPedido(v.db(), 1, 50, 902, 100, 1));
    EXPECT_EQ(v.conferido(902), 0);
}

TEST(ConferenciaLote, ABatchOfAnOpenLoadIsRefusedAndOfACancelledOneAccepted)
{
    Lote v;
    // The second load is inserted directly because ValidarAbertura refuses another load for a
    // branch that already has one open.
    v.db().exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, STATUS) VALUES "
                "(51, 1, 5, 'A')"_s);
    ASSERT_TRUE(VincularLoteCarregamento(v.db(), 1, 50, 70));
    const QList<PedidoPreVenda> pedidos = PedidosPreVendaCarregamento(v.db(), 1, 50);
    ASSERT_EQ(pedidos.size(), 2); // the cancelled order 903 is not delivered
    // Delivery order and not order number decides: 902 has sequence 1 and 901 sequence 2.
    EXPECT_EQ(pedidos[0].COD_PED, 902);
    EXPECT_EQ(pedidos[1].COD_PED, 901);
    const ResultadoConferencia outro = VincularLoteCarregamento(v.db(), 1, 51, 70);
    EXPECT_FALSE(outro);
    EXPECT_EQ(outro.mensagem, u"Lote já relacionado no carregamento 50, escolha outro lote!"_s);
    // A load closed still holds its batch.
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'F' WHERE ID_CARREGTO = 50"_s);
    EXPECT_FALSE(VincularLoteCarregamento(v.db(), 1, 51, 70));
    // The status goes back to A because a finished load cannot be cancelled.
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'A' WHERE ID_CARREGTO = 50"_s);
    ASSERT_TRUE(v.cancela().concluido);
    EXPECT_TRUE(VincularLoteCarregamento(v.db(), 1, 51, 70));
    // The cancelled load's link row remains next to the new one. Whether a batch is taken
    // therefore depends on the status of the load that holds it, not on whether a link row exists.
    EXPECT_EQ(v.conta(u"PE_CARREGTO_LOTE_PRE_VENDA"_s), 2);
}

// After the effectuation there is one order and one stock movement. Each recharge adds its own
// pair and one row in PE_CARREGTO_RECARGA_DOCTOS, which gives 3, 3 and 2 after two recharges.
TEST(RecargaCarregamento, EachRechargeTransfersOnlyWhatWasAddedAndKeepsItsDocuments)
{
    Van v;
    v.emTransito();
    ASSERT_TRUE(IncluirProdutoProntaEntrega(v.db(), 1, 50, 100, u"UN"_s, 5, true));
    ResultadoEfetivacao r = v.recarga(v.db());
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
    // The order of the first recharge carries the 5 units just added, not the 15 the row now
    // totals with the 10 loaded before.
    EXPECT_EQ(
        v.valor(u"SELECT SUM(QTD) FROM PV_PED_ITEM WHERE COD_PED = ?"_s, {r.codPed}).toDouble(), 5);
    ASSERT_TRUE(IncluirProdutoProntaEntrega(v.db(), 1, 50, 200, u"UN"_s, 3, true));
    r = v.recarga(v.db());
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
    EXPECT_EQ(v.conta(u"PE_CARREGTO_RECARGA_DOCTOS"_s), 2);
    EXPECT_EQ(v.conta(u"PV_PEDIDO"_s), 3);
    EXPECT_EQ(v.conta(u"CE_MOVIM"_s), 3);
    // Product 100 stands at 110 once the load is in transit, and the first recharge makes it 115.
    // The second recharge is for product 200 alone and must not move those 5 again.
    EXPECT_EQ(v.estoque(5, 100), 115);
    EXPECT_EQ(v.estoque(5, 200), 103);
    EXPECT_EQ(v.status(), u"T"_s);
    // A product loaded before keeps its original quantity.
    EXPECT_EQ(v.valor(u"SELECT QTD_CARREG_ORIG FROM PE_CARREGTO_CONF_PRODUTOS WHERE "
                      "COD_PROD = 100"_s)
                  .toDouble(),
              0);
    // With nothing added since the last recharge, a third run is refused and leaves no empty
    // documents behind.
    const ResultadoEfetivacao nada = v.recarga(v.db());
    EXPECT_FALSE(nada.concluido);
    EXPECT_EQ(nada.erro, u"Não existem produtos com quantidade de recarga para efetivação!"_s);
    EXPECT_EQ(v.conta(u"PE_CARREGTO_RECARGA_DOCTOS"_s), 2);
}

// This load was never effectuated, so there is nothing to reverse. The missing entry and order are
// reported as log lines and not as errors, and the cancellation still completes.
TEST(CancelamentoCarregamento, ALoadWithoutDocumentsIsCancelledWithTheirAbsenceLogged)
{
    Van v;
    const ResultadoEfetivacao r = v.cancela();
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
    EXPECT_EQ(v.status(), u"C"_s);
    EXPECT_TRUE(v.log.contains(u"Não há lançamento de entrada vinculado a este carregamento!"_s));
    EXPECT_TRUE(v.log.contains(u"Não há pedido de venda vinculado a este carregamento"_s));
    EXPECT_EQ(v.valor(u"SELECT USUARIO_CANC FROM PE_CARREGAMENTO"_s).toString(), u"ANA MARIA"_s);
}

// Covers a load with all its traces at once: a linked batch, the effectuation's documents and
// those of a recharge.
TEST(CancelamentoCarregamento, EveryDocumentOfTheLoadAndItsRechargesIsReversed)
{
    Lote v;
    ASSERT_TRUE(VincularLoteCarregamento(v.db(), 1, 50, 70));
    ASSERT_TRUE(ConferirProdutoPedido(v.db(), 1, 50, 901, 100, 4));
    ASSERT_TRUE(ConferirProdutoPedido(v.db(), 1, 50, 902, 100, 6));
    // Setting order 902 to 'F' before the cancellation is what separates it from 901, which stays
    // open. The two must be treated differently at the end.
    v.db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 902"_s);
    v.emTransito();
    ASSERT_TRUE(IncluirProdutoProntaEntrega(v.db(), 1, 50, 100, u"UN"_s, 5, true));
    ASSERT_TRUE(v.recarga(v.db()).concluido);
    // Makes sure there are receivables to reverse; without any, the zero counts further down would
    // prove nothing.
    ASSERT_GT(v.conta(u"CR_PARCELAS"_s), 0);
    const ResultadoEfetivacao r = v.cancela();
    ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
    EXPECT_EQ(v.status(), u"C"_s);
    EXPECT_EQ(v.conta(u"CE_MOVIM"_s), 0);
    EXPECT_EQ(v.conta(u"CE_MOVIM_ITEM"_s), 0);
    EXPECT_EQ(v.conta(u"CR_TITULO"_s), 0);
    EXPECT_EQ(v.conta(u"CR_PARCELAS"_s), 0);
    // COD_LOTE IS NULL picks the orders made by the effectuation and the recharge. Those of the
    // pre-sale batch carry lot 70 and are not cancelled with the load.
    EXPECT_EQ(v.conta(u"PV_PEDIDO"_s, u"COD_LOTE IS NULL AND SITUACAO <> 'C'"_s), 0);
    for (int produto : {100, 200}) {
        // For product 100 both transfers have to be undone: 10 from the effectuation and 5 from
        // the recharge, which bring branch 5 from 115 back to 100.
        EXPECT_EQ(v.estoque(1, produto), 100);
        EXPECT_EQ(v.estoque(5, produto), 100);
    }
    // The invoiced pre-sale order keeps its checking; the open one is cleared.
    EXPECT_EQ(v.conferido(902), 6);
    EXPECT_EQ(v.conferido(901), 0);
}

TEST(CancelamentoCarregamento, AnAuthorisedBoardingInvoiceOrAClosingBegunStopsItBeforeAnyChange)
{
    Van v;
    v.emTransito();
    // An invoice with this flag and a protocol number blocks the cancellation, and the message
    // names the invoice number so the user knows which one to deal with first.
    v.db().exec(
        u"UPDATE NF_LANC SET FLAG = 'I', NFE_PROTOCOLO_NFE = '135260000000001', NF = 777"_s);
    // Taken before the first attempt so that each refusal can be shown to have removed no movement
    // item.
    const int movimentos = v.conta(u"CE_MOVIM_ITEM"_s);
    ResultadoEfetivacao r = v.cancela();
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(r.erro, u"Carregamento está vinculado a NF 777 que deve ser cancelada  no SEFAZ "
                      "para que o cancelamento do carregamento possa ser realizado!"_s);
    EXPECT_EQ(v.status(), u"T"_s);
    EXPECT_EQ(v.conta(u"CE_MOVIM_ITEM"_s), movimentos);
    EXPECT_EQ(v.conta(u"PV_PEDIDO"_s, u"SITUACAO = 'C'"_s), 0);

    struct Caso {
        const char *status;
        const char *erro;
    };
    const Caso casos[] = {
        {"R", "Carregamento nº 50 já está em encerramento! Impossível cancelar!"},
        {"P", "Carregamento nº 50 já está em encerramento! Impossível cancelar!"},
        {"C", "Carregamento nº 50 já está cancelado! Impossível continuar!"},
        {"F", "Carregamento nº 50 está finalizado! Impossível continuar!"},
    };
    // The flag is changed so that the attempts below are about the load's status and no longer
    // about the invoice.
    v.db().exec(u"UPDATE NF_LANC SET FLAG = 'A'"_s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.status);
        v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = ?"_s, {QString::fromLatin1(c.status)});
        r = v.cancela();
        EXPECT_FALSE(r.concluido);
        // The expected texts hold accented letters and º, so they are read as UTF-8. The status
        // letters are plain ASCII, for which Latin-1 is enough.
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro));
        EXPECT_EQ(v.status(), QString::fromLatin1(c.status));
        EXPECT_EQ(v.conta(u"CE_MOVIM_ITEM"_s), movimentos);
    }
}

// Both workstations find the same 5 units waiting to be transferred. Unless one waits for the
// other, they would go across twice and branch 5 would end at 120 instead of 115.
TEST(RecargaCarregamento, TwoWorkstationsRechargingOneLoadTransferItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "the race needs two PostgreSQL connections";
    Van v;
    v.emTransito();
    ASSERT_TRUE(IncluirProdutoProntaEntrega(v.db(), 1, 50, 100, u"UN"_s, 5, true));
    // Atomic because the two callbacks run at the same time and either may add to it.
    std::atomic<int> concluidas{0};
    QString recusa;
    tarvo::testing::onTwoWorkstations(v.t, u"recarga"_s, [&](int, db::Database &db) {
        // Each workstation brings its own connection, so the fixed time has to be set on each of
        // them.
        db.setFixedClock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        const ResultadoEfetivacao r = v.recarga(db);
        if (r.concluido)
            ++concluidas;
        else
            recusa = r.erro;
    });
    EXPECT_EQ(concluidas.load(), 1);
    // The loser gets the ordinary refusal for an empty recharge, not a database error. It must
    // therefore look at the quantities after the winner's work has been stored.
    EXPECT_EQ(recusa, u"Não existem produtos com quantidade de recarga para efetivação!"_s);
    EXPECT_EQ(v.conta(u"PE_CARREGTO_RECARGA_DOCTOS"_s), 1);
    EXPECT_EQ(v.estoque(5, 100), 115);
}

TEST(ConferenciaLote, TwoWorkstationsCheckingOneBatchNeverGoBeyondTheOrders)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "the race needs two PostgreSQL connections";
    Lote v;
    // Each workstation writes only the element with its own index, so these counters need no
    // atomics.
    int aceitas[2] = {0, 0};
    double restos[2] = {0, 0};
    tarvo::testing::onTwoWorkstations(v.t, u"conferencia"_s, [&](int mesa, db::Database &db) {
        // Order 902 needs 6: twelve reads of 1 at once, six of them accepted.
        for (int i = 0; i < 6; ++i)
            if (ConferirProdutoPedido(db, 1, 50, 902, 100, 1))
                ++aceitas[mesa];
        // The batch still needs 4 (order 901): twelve units read, 8 go to the vehicle.
        for (int i = 0; i < 3; ++i) {
            const ResultadoConferencia r = ConferirProdutoLote(db, 1, 50, 70, 100, u"UN"_s, 2);
            ASSERT_TRUE(r) << r.mensagem.toStdString();
            restos[mesa] += r.restante;
        }
    });
    EXPECT_EQ(aceitas[0] + aceitas[1], 6);
    EXPECT_EQ(v.conferido(902), 6);
    EXPECT_EQ(v.conferido(901), 4);
    EXPECT_EQ(restos[0] + restos[1], 8);
    // The vehicle row starts at 10 and gains the 8 units the batch had no room for. A lost update
    // between the two connections would show here as a smaller number.
    EXPECT_EQ(v.qtdE(100), 18);
}

// What stays in the van becomes the next load, once per closed load.
TEST(NovoCarregamento, TheVehiclesRestBecomesOneNewLoadOpenedByTheClosing)
{
    Van v;
    // Product 100 returns 7 units, 4 to stock and 3 that stay in the vehicle. Product 200 returns
    // 2, all to stock, so the vehicle keeps none of it.
    v.db().exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, UNID, "
                "QTD, QTD_ESTOQUE, QTD_VEICULO) VALUES (50, 100, 'R', 'UN', 7, 4, 3), (50, 200, "
                "'R', 'UN', 2, 2, 0)"_s);
    // Load 51 does not exist, and a result below 1 is how the call reports that no load was made.
    EXPECT_LT(PRC_ERP_PE_GERA_NOVO_CARREGAMENTO(v.db(), 51, QDate(2026, 3, 3), u"ANA"_s)
                  .PID_CARREGTO_NOVO,
              1);
    const int novo = PRC_ERP_PE_GERA_NOVO_CARREGAMENTO(v.db(), 50, QDate(2026, 3, 3), u"ANA"_s)
                         .PID_CARREGTO_NOVO;
    ASSERT_GT(novo, 50);
    QSqlQuery c = v.db().exec(u"SELECT STATUS, ID_CARREGTO_ORIGINAL, COD_DIV_PE, DATA FROM "
                              "PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s,
                              {novo});
    ASSERT_TRUE(c.next());
    // The new load starts in status E, unlike one opened by ValidarAbertura, which starts in A.
    // ID_CARREGTO_ORIGINAL ties it to the load it came from.
    EXPECT_EQ(c.value(0).toString(), u"E"_s);
    EXPECT_EQ(c.value(1).toInt(), 50);
    EXPECT_EQ(c.value(2).toInt(), 5);
    EXPECT_EQ(c.value(3).toDateTime().date(), QDate(2026, 3, 3));
    c.finish();
    QSqlQuery p = v.db().exec(u"SELECT COD_PROD, QTD, QTD_ORIGEM, QTD_CARREG_ANT FROM "
                              "PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = ?"_s,
                              {novo});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 100);
    // Only the 3 units left in the vehicle are carried over, not the 7 returned. They are stored
    // in all three quantities, and QTD_ORIGEM is the value F4 later goes back to.
    EXPECT_EQ(p.value(1).toDouble(), 3);
    EXPECT_EQ(p.value(2).toDouble(), 3);
    EXPECT_EQ(p.value(3).toDouble(), 3);
    // Product 200 has nothing in the vehicle and so gets no row at all.
    EXPECT_FALSE(p.next());
    p.finish();
    // A rerun (the closing's last step failed after it) gets the same load back.
    EXPECT_EQ(PRC_ERP_PE_GERA_NOVO_CARREGAMENTO(v.db(), 50, QDate(2026, 3, 3), u"ANA"_s)
                  .PID_CARREGTO_NOVO,
              novo);
    // The rerun must find the load made before; otherwise the same goods would be in two loads.
    EXPECT_EQ(v.conta(u"PE_CARREGAMENTO"_s), 2);
}

// Any failure rolls the whole cancellation back: the load, its stock, entries, orders and
// receivables stay as they were, and the failed progress line is named.
TEST(CancelamentoCarregamento, AFailureAtAnyStepLeavesTheLoadAsItWas)
{
    // Names the table whose writes fail, the kind of write, and the number of the progress step
    // that must be reported as failed.
    struct Caso {
        const char *tabela;
        int operacoes;
        int passo;
    };
    // The failures fall early, midway and late: deleting the movement items, deleting the
    // receivables, and last the update of the load itself, by which time the earlier steps have
    // already done their work.
    const Caso casos[] = {
        {"CE_MOVIM_ITEM", tarvo::testing::FalhaAoGravar::Exclui, 1},
        {"CR_PARCELAS", tarvo::testing::FalhaAoGravar::Exclui, 2},
        {"PE_CARREGAMENTO", tarvo::testing::FalhaAoGravar::Altera, 4},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela);
        // Each case gets a fresh load, so nothing left by one failure can influence the next.
        Van v;
        v.emTransito();
        const QList<int> antes{v.conta(u"CE_MOVIM_ITEM"_s), v.conta(u"CR_PARCELAS"_s),
                               v.conta(u"PV_PEDIDO"_s, u"SITUACAO = 'C'"_s)};
        ResultadoEfetivacao r;
        {
            // The forced failure is limited to this block, so it is lifted again before the
            // results are read.
            tarvo::testing::FalhaAoGravar falha(v.db(), QString::fromLatin1(c.tabela),
                                                u"falha forçada"_s, c.operacoes);
            r = v.cancela();
        }
        EXPECT_FALSE(r.concluido);
        // Only the step that failed is listed, without the ones before or after it.
        EXPECT_EQ(r.passosFalhos, QList<int>{c.passo});
        EXPECT_TRUE(r.mensagem.startsWith(u"ANA MARIA, ATENÇÃO! Ocorreram erros durante o "
                                          "cancelamento do carregamento."_s));
        EXPECT_EQ(v.status(), u"T"_s);
        // The extra parentheses keep the commas in the braces from being taken as separators
        // between the macro's arguments.
        EXPECT_EQ((QList<int>{v.conta(u"CE_MOVIM_ITEM"_s), v.conta(u"CR_PARCELAS"_s),
                              v.conta(u"PV_PEDIDO"_s, u"SITUACAO = 'C'"_s)}),
                  antes);
        // The 10 units of product 100 are still where the effectuation put them: 90 at branch 1
        // and 110 at branch 5.
        EXPECT_EQ(v.estoque(1, 100), 90);
        EXPECT_EQ(v.estoque(5, 100), 110);
    }
}

TEST(CancelamentoCarregamento, AnOrderCancelledElsewhereAbortsIt)
{
    Van v;
    v.emTransito();
    // The order is cancelled behind the load's back. The cancellation then no longer finds a valid
    // order to reverse and stops, rather than undoing the stock alone.
    v.db().exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'C'"_s);
    const ResultadoEfetivacao r = v.cancela();
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(r.erro, u"Cancelamento abortado! Não foi possível encontrar informações sobre o "
                      "pedido de venda vinculado ao carregamento!"_s);
    EXPECT_EQ(v.status(), u"T"_s);
    EXPECT_EQ(v.estoque(5, 100), 110);
}

// The failure comes when the recharge is being recorded. The order and the stock movement made for
// it must vanish too, or the next run would transfer the 5 units a second time.
TEST(RecargaCarregamento, AFailedRechargeLeavesNoDocumentAndTheQuantityToRecharge)
{
    Van v;
    v.emTransito();
    ASSERT_TRUE(IncluirProdutoProntaEntrega(v.db(), 1, 50, 100, u"UN"_s, 5, true));
    ResultadoEfetivacao r;
    {
        tarvo::testing::FalhaAoGravar falha(v.db(), u"PE_CARREGTO_RECARGA_DOCTOS"_s,
                                            u"falha forçada"_s);
        r = v.recarga(v.db());
    }
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(r.passosFalhos, QList<int>{2});
    // The one order and one movement that remain are those of the effectuation.
    EXPECT_EQ(v.conta(u"PV_PEDIDO"_s), 1);
    EXPECT_EQ(v.conta(u"CE_MOVIM"_s), 1);
    EXPECT_EQ(v.estoque(5, 100), 110);
    // Nothing was lost: the next run transfers the 5.
    ASSERT_TRUE(v.recarga(v.db()).concluido);
    EXPECT_EQ(v.estoque(5, 100), 115);
}

TEST(ConferenciaLote, AReadBeyondTheDistributionCentresStockNeedsTheRelease)
{
    Van v;
    v.db().exec(u"UPDATE CE_PRODUTOS SET DESCRICAO = 'ARROZ 5KG' WHERE COD_PROD = 100"_s);
    // Not blocked: anything goes.
    EXPECT_TRUE(ValidarQtdProdZerNeg(v.db(), 1, 100, 500).passa);
    v.db().exec(u"UPDATE VD_PARAMETRO SET BLOQ_PED_ESTQ_ZER = 'S'"_s);
    // The limit is inclusive: asking for exactly the 100 in stock passes, and half a unit more
    // does not.
    EXPECT_TRUE(ValidarQtdProdZerNeg(v.db(), 1, 100, 100).passa);
    const EstoqueConferencia falta = ValidarQtdProdZerNeg(v.db(), 1, 100, 100.5);
    EXPECT_FALSE(falta.passa);
    // Quantities are shown with a decimal comma and three places, so 100.5 appears as 100,500. The
    // lines are separated by \r alone.
    EXPECT_EQ(falta.mensagem, u"Produto: 100-ARROZ 5KG.\rQuantidade no estoque insuficiente.\r"
                              "Qtd Solic.: 100,500\rQtd Estoq.: 100,000"_s);
    // No stock row at the distribution centre counts as none.
    v.db().exec(u"DELETE FROM CE_ESTOQUEFILIAL WHERE COD_FIL = 1 AND COD_PROD = 100"_s);
    EXPECT_FALSE(ValidarQtdProdZerNeg(v.db(), 1, 100, 1).passa);
}

TEST(AberturaCarregamento, TwoWorkstationsOpeningOneBranchGetOneLoad)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "the race needs two PostgreSQL connections";
    Van v;
    // Load 50 is finished first, otherwise both workstations would be refused and there would be
    // no race.
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'F'"_s);
    std::atomic<int> abertas{0};
    QString recusa;
    tarvo::testing::onTwoWorkstations(v.t, u"abertura"_s, [&](int, db::Database &db) {
        const AberturaCarregamento r = ValidarAbertura(db, 1, 5, u"ANA MARIA"_s);
        if (r)
            ++abertas;
        else
            recusa = r.mensagem;
    });
    EXPECT_EQ(abertas.load(), 1);
    EXPECT_EQ(recusa, u"Filial Pronta Entrega já possui um carregamento em andamento! Não é "
                      "possível criar outro!"_s);
    // Load 50 still exists with status F, so the count is limited to open loads.
    EXPECT_EQ(v.conta(u"PE_CARREGAMENTO"_s, u"STATUS = 'A'"_s), 1);
}

TEST(AberturaCarregamento, ABranchWithoutAVehicleGetsNoLoad)
{
    Van v;
    // Frees the branch first, so that the missing vehicle is what gets reported and not the load
    // already under way.
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'F'"_s);
    v.db().exec(u"UPDATE PE_VEICULOS_EMBARQUE SET COD_VEI = NULL"_s);
    const AberturaCarregamento r = ValidarAbertura(v.db(), 1, 5, u"ANA MARIA"_s);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.mensagem, u"Filial da Pronta Entrega sem veículo de embarque vinculado!"_s);
    EXPECT_FALSE(ValidarAbertura(v.db(), 1, 13, u"ANA MARIA"_s));
    // The one row is load 50; neither refusal left a load behind.
    EXPECT_EQ(v.conta(u"PE_CARREGAMENTO"_s), 1);
}

// A conference entry finds its product by the box bar code, the unit bar code or the code, and
// proposes a box, the unit's factor (1 without one) or 1.
TEST(LocalizarProduto, EachKindOfEntryFindsItsProductAndProposesItsQuantity)
{
    Van v;
    v.db().exec(u"UPDATE CE_PRODUTOS SET PROCODBARPE = '17890000000100', PROCODBAR = "
                "'7890000000100', FATOR = 6, PE_QTD = 12 WHERE COD_EMP = 1 AND COD_PROD = 100"_s);
    // Product 200 has no box bar code and a factor of 0. Its PE_QTD of 24 would show up as a wrong
    // proposal if the box quantity were used for another kind of entry.
    v.db().exec(u"UPDATE CE_PRODUTOS SET PROCODBARPE = NULL, PROCODBAR = '7890000000200', "
                "FATOR = 0, PE_QTD = 24 WHERE COD_EMP = 1 AND COD_PROD = 200"_s);
    struct Caso {
        QString texto;
        BuscaProduto por;
        int produto; // 0: not found
        double proposta;
    };
    // A box code proposes PE_QTD, 12, and a unit code the factor, 6. Product 200's factor of 0
    // falls back to 1, and an entry by code proposes 1. A unit code looked up as a box code is not
    // found: the kind asked for is the only one tried. Letters and an empty text are simply not
    // found either.
    const Caso casos[] = {
        {u"17890000000100"_s, BuscaProduto::CodBarrasPE, 100, 12},
        {u"7890000000100"_s, BuscaProduto::CodBarras, 100, 6},
        {u"7890000000200"_s, BuscaProduto::CodBarras, 200, 1},
        {u"200"_s, BuscaProduto::Codigo, 200, 1},
        {u"7890000000100"_s, BuscaProduto::CodBarrasPE, 0, 0},
        {u"999"_s, BuscaProduto::Codigo, 0, 0},
        {u"abc"_s, BuscaProduto::Codigo, 0, 0},
        {u""_s, BuscaProduto::CodBarras, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const auto p = LocalizarProduto(v.db(), 1, c.texto, c.por);
        // Checked with ASSERT because the lines below dereference the result.
        ASSERT_EQ(p.has_value(), c.produto > 0);
        if (!p)
            continue;
        EXPECT_EQ(p->COD_PROD, c.produto);
        EXPECT_EQ(p->quantidadeProposta(), c.proposta);
        EXPECT_FALSE(p->DESCRICAO.isEmpty());
    }
    // A read bar code: the box's first, then the unit's; another company's is not found.
    const auto caixa = LocalizarProdutoCodBarras(v.db(), 1, u"17890000000100"_s);
    ASSERT_TRUE(caixa);
    // The result says which kind of bar code matched, which the caller did not have to state here.
    EXPECT_EQ(caixa->por, BuscaProduto::CodBarrasPE);
    EXPECT_EQ(caixa->PROCODBAR, u"7890000000100"_s);
    EXPECT_EQ(caixa->PE_QTD, 12);
    const auto unidade = LocalizarProdutoCodBarras(v.db(), 1, u"7890000000200"_s);
    ASSERT_TRUE(unidade);
    EXPECT_EQ(unidade->por, BuscaProduto::CodBarras);
    EXPECT_FALSE(LocalizarProdutoCodBarras(v.db(), 2, u"7890000000200"_s));
}

// The per-order lists: the batch's orders not cancelled in delivery order, complete when every
// item not cancelled is checked, and an order's items with their checking.
TEST(ConferenciaLote, TheOrderListShowsEachOrdersCheckingInDeliveryOrder)
{
    Lote v;
    v.db().exec(u"UPDATE TCLIENTES SET NOME_FANTASIA = 'MERCADO BOM' WHERE COD_CLI = 2"_s);
    // Checks only order 902, and completely, so that the list shows one finished order and one
    // untouched.
    ASSERT_TRUE(ConferirProdutoPedido(v.db(), 1, 50, 902, 100, 6));
    const db::RowSet pedidos = PedidosPreVendaLote(v.db(), 1, 70);
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos.value(0, u"COD_PED"_s).toInt(), 902);
    EXPECT_EQ(pedidos.value(0, u"OK"_s).toString(), u"S"_s); // the cancelled item is left out
    EXPECT_EQ(pedidos.value(0, u"CLIENTE"_s).toString(), u"2 - MERCADO BOM"_s);
    EXPECT_EQ(pedidos.value(1, u"COD_PED"_s).toInt(), 901);
    // Order 901 still has a null checked quantity and must be listed as not complete.
    EXPECT_EQ(pedidos.value(1, u"OK"_s).toString(), u"N"_s);
    const db::RowSet itens = ItensPedidoPreVenda(v.db(), 1, 902);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(itens.value(0, u"QTDCONF_FAT"_s).toDouble(), 6);
    EXPECT_EQ(itens.value(0, u"OK"_s).toString(), u"S"_s);
}

// F4 on the pre-sale: an order's checking (or one product's) is cleared only for an order of
// the load's own batch and only while the load is open; the whole batch's clearing unlinks it.
TEST(ConferenciaLote, ClearingTheCheckingTouchesOnlyTheLoadsBatchWhileItIsOpen)
{
    Lote v;
    // The link is what makes the batch the load's own; the clearing goes by it.
    ASSERT_TRUE(VincularLoteCarregamento(v.db(), 1, 50, 70));
    // Exactly the 10 units needed: 6 go to order 902 and 4 to order 901.
    ASSERT_TRUE(ConferirProdutoLote(v.db(), 1, 50, 70, 100, u"UN"_s, 10));
    v.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_LOTE, "
                "SITUACAO) VALUES (1, 950, 1, 2, 71, 'A')"_s);
    v.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, "
                "QTDCONF_FAT, CANCELADO) VALUES (1, 950, 1, '100', 'UN', 3, 3, 'N')"_s);
    // Clearing an order outside the load's batch, or a product the order does not have, returns
    // success and changes nothing. Refusals are kept for a load that is no longer open.
    ASSERT_TRUE(LimparConferenciaPedido(v.db(), 1, 50, 950));
    EXPECT_EQ(v.conferido(950), 3); // another batch's order is not the load's to clear
    ASSERT_TRUE(LimparConferenciaPedido(v.db(), 1, 50, 901, 200));
    EXPECT_EQ(v.conferido(901), 4); // not that product
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'N' WHERE ID_CARREGTO = 50"_s);
    EXPECT_FALSE(LimparConferenciaPedido(v.db(), 1, 50, 901));
    EXPECT_FALSE(LimparConferenciaLoteCarregamento(v.db(), 1, 50));
    EXPECT_EQ(v.conferido(901), 4);
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'A' WHERE ID_CARREGTO = 50"_s);
    // Naming the product limits the clearing to that product in that order, so order 902 keeps its
    // 6.
    ASSERT_TRUE(LimparConferenciaPedido(v.db(), 1, 50, 901, 100));
    EXPECT_EQ(v.conferido(901), 0);
    EXPECT_EQ(v.conferido(902), 6);
    ASSERT_TRUE(LimparConferenciaLoteCarregamento(v.db(), 1, 50));
    EXPECT_EQ(v.conferido(902), 0);
    // Clearing the batch removes both links, the one to the batch and those to its orders.
    EXPECT_EQ(v.conta(u"PE_CARREGTO_LOTE_PRE_VENDA"_s, u"ID_CARREGTO = 50"_s), 0);
    EXPECT_EQ(v.conta(u"PE_CARREGTO_PEDIDOS_PRE_VENDA"_s, u"ID_CARREGTO = 50"_s), 0);
}

// F4 on a ready-delivery row: a product carried over from a closing goes back to what was
// carried and any other goes; in a recharge a product loaded before goes back to what was
// effected, refused when nothing was recharged, and a product new in it goes.
TEST(ConferenciaLote, F4OnAReadyDeliveryRowRestoresOrRemovesIt)
{
    struct Caso {
        bool recarga;
        // These go into QTD, QTD_ORIGEM and QTD_CARREG_ANT of the row for product 100.
        double qtd, origem, anterior;
        LimpezaProntaEntrega acao;
        double depois; // the row's QTD afterwards, -1 when it is gone
        const char16_t *recusa;
    };
    // Outside a recharge QTD_ORIGEM decides: 10 with 4 carried over goes back to 4, and with none
    // the row is removed. In a recharge QTD_CARREG_ANT decides: 12 goes back to the 10 already
    // effected, 10 of 10 means nothing was added and is refused, and 5 with nothing loaded before
    // is removed.
    const Caso casos[] = {
        {false, 10, 4, 0, LimpezaProntaEntrega::Restaura, 4, nullptr},
        {false, 10, 0, 0, LimpezaProntaEntrega::Remove, -1, nullptr},
        {true, 12, 0, 10, LimpezaProntaEntrega::Restaura, 10, nullptr},
        {true, 10, 0, 10, LimpezaProntaEntrega::SemRecarga, 10,
         u"Produto não sofreu nenhuma recarga, impossível realizar a limpeza!"},
        {true, 5, 0, 0, LimpezaProntaEntrega::Remove, -1, nullptr},
    };
    for (const Caso &c : casos) {
        // Gives each case its own number in a failure report, for instance 1040 for the first and
        // 1210 for the third.
        SCOPED_TRACE(c.qtd * 100 + c.origem * 10 + c.anterior);
        Van v;
        // The status has to fit the mode: a recharge belongs to a load in transit, T, and the
        // ordinary clearing to an open one, A.
        v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = ? WHERE ID_CARREGTO = 50"_s,
                    {c.recarga ? u"T"_s : u"A"_s});
        v.db().exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD = ?, QTD_ORIGEM = ?, "
                    "QTD_CARREG_ANT = ? WHERE ID_CARREGTO = 50 AND COD_PROD = 100"_s,
                    {c.qtd, c.origem, c.anterior});
        // The plan is asked for before the clearing, while the row is still as the case set it up.
        const auto plano = PlanoLimparProdutoProntaEntrega(v.db(), 50, 100, c.recarga);
        ASSERT_TRUE(plano);
        EXPECT_EQ(plano->acao, c.acao);
        const ResultadoConferencia r = LimparProdutoProntaEntrega(v.db(), 1, 50, 100, c.recarga);
        EXPECT_EQ(r.mensagem, c.recusa ? QString::fromUtf16(c.recusa) : QString());
        // Counts the row itself, since a removed row and one with quantity 0 would both read as 0
        // through qtdE.
        EXPECT_EQ(v.conta(u"PE_CARREGTO_CONF_PRODUTOS"_s,
                          u"ID_CARREGTO = 50 AND COD_PROD = 100 AND TIPO_ER = 'E'"_s),
                  c.depois < 0 ? 0 : 1);
        if (c.depois >= 0) {
            EXPECT_EQ(v.qtdE(100), c.depois);
        }
        // The other product of the load must not be touched.
        EXPECT_EQ(v.qtdE(200), 6);
    }
    // Not while the load is effected.
    Van v;
    v.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'N' WHERE ID_CARREGTO = 50"_s);
    // Status N refuses the clearing, and the row keeps its 10 units.
    EXPECT_FALSE(LimparProdutoProntaEntrega(v.db(), 1, 50, 100, false));
    EXPECT_EQ(v.qtdE(100), 10);
}
