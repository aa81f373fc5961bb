// The sales return order written when a customer's return is processed: the order, its "DEV"
// items with cost and commission, the receivable, the allowance given back and the note on the
// posted movement, all in the entry's transaction; a failing step leaves the entry unprocessed.

#include "receipt/entrada/pedido_devolucao_venda.h"
#include "receipt/entrada/processamento_nproc.h"
#include "receipt/tests/processamento_nproc_fixture.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/testing/failing_table.h"
#include "payables/despesa_pedido.h"
#include "payables/verba_comercial.h"

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace tarvo::receipt::testing;
using namespace Qt::StringLiterals;

namespace {

// Entry 345 of customer 20 under the return CFOP 1202 (ESTORNO "S"): 10 of product 100 at 9.00
// (90.00) and 4 of product 200 at 2.50 (10.00), both returning order 500 of seller 3. The order
// costs product 100 at 3.00 and sold it 1.00 above its list price; the seller earns 0.50 a
// unit of product 200 by negotiation and nothing on product 100.
struct MundoDevolucao : MundoProcessamento {
    // The constructor saves this entry and lancamento() builds its row from it, so the stored
    // entry and the processed row share one number.
    EntradaNProc entrada;

    MundoDevolucao()
    {
        // Set before grava, so that the entry is saved with customer 20 as its party.
        entrada.party = 20;
        grava(entrada);
        exec("UPDATE CE_MOVIM_NPROC SET CFOP = '1202', FINANCEIRO_CR = 'S' WHERE LANC = 345");
        // Only item 1 is repriced: its 90.00 and the 10.00 of item 2 make the 100.00 that the
        // return order and the title must show.
        exec("UPDATE CE_MOVIM_ITEM_NPROC SET VRUNIT = 9, VR_TOTAL = 90 WHERE LANC = 345 AND"
             " ITEM = 1");
        // Each returned item points to the line of order 500 with its own number, so item 1 finds
        // the cost of 3 and the list price of 9, and item 2 the cost of 0.4.
        exec("UPDATE CE_MOVIM_ITEM_NPROC SET COD_PEDVDA = '500', COD_FIL_PEDVDA = 1, ITEM_PEDVDA"
             " = ITEM WHERE LANC = 345");
        // A customer's return carries no title of its own.
        exec("DELETE FROM NF_TITULOS_NPROC");
        exec("DELETE FROM NF_PARCELAS_NPROC");
        // The 5 in COM1 must not show up in the results: 5% of 100.00 would be 5.00, while the
        // tests expect a commission of 2.00 from the negotiated amount alone.
        exec("INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO, COM1) VALUES"
             " (1, 3, 'VENDEDOR TRES', 'S', 5)");
        payables::CadastraVerbaBasica(db(), 1);
        // This is an ordinary sale, TIPO_MOVTO 1; the tests find the return by TIPO_MOVTO 2. Its
        // number, 500, is what makes 501 the number expected for the return.
        exec("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
             " SITUACAO, TIPO_MOVTO) VALUES (1, 500, 1, 20, 3, ?, 'F', 1)",
             {QDateTime(QDate(2026, 12, 1), QTime(0, 0))});
        // Item 1 was sold at 10 against an original 9, so its allowance is 1.00 × 10 = 10.00. Item
        // 2 has no original price and adds no allowance.
        exec("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL,"
             " VR_CUSTO, COMISSAO, VR_VENDA_ORIG, CANCELADO) VALUES"
             " (1, 500, 1, '100', 10, 10, 100, 3, 0, 9, 'N'),"
             " (1, 500, 2, '200', 4, 2.5, 10, 0.4, 0, NULL, 'N')");
        // The negotiated commission needs both the parameter at "S" and an active row for the
        // seller and product. Product 200 gets 4 × 0.50 = 2.00; product 100 has no row and so
        // earns nothing.
        exec("INSERT INTO VD_PARAMETRO (HAB_NEGOCCMS_VDRPRO) VALUES ('S')");
        exec("INSERT INTO VD_NEGOCCMS_VDRPRO (COD_EMP, COD_VEND, COD_PROD, VR_CMSPORUND, ATIVO)"
             " VALUES (1, 3, 200, 0.50, 'S')");
    }

    // The row comes from entrada, which the constructor's UPDATE of CE_MOVIM_NPROC does not touch,
    // so the request for a receivable has to be repeated on it here.
    LancamentoNaoProcessado lancamento() const
    {
        LancamentoNaoProcessado l = linha(entrada);
        l.FINANCEIRO_CR = u"S"_s;
        return l;
    }

    // A failure comes back in the result and not as an exception, so a caller checks processado
    // before it uses lancEstoque.
    ResultadoProcessamento processa()
    {
        return ProcessaLancamentoNProc(db(), lancamento(), {}, OrigemProcessamento::NFeEntrada);
    }
};

} // namespace

// Follows one return through all it writes: the order's header and items, the title and its
// instalment, the note on the stock movement and the allowance. With ESTORNO "S" the quantities
// and totals turn negative while amounts per unit stay positive.
TEST(PedidoDevolucaoVenda, AReturnUnderAReversingCfopWritesTheOrderAndReceivableNegative)
{
    MundoDevolucao m;
    const ResultadoProcessamento r = m.processa();
    ASSERT_TRUE(r.processado) << r.erro.toStdString();

    QSqlQuery p = m.db().exec(u"SELECT COD_PED, VR_PEDIDO, VR_CUSTO, VR_COMISSAO, COD_VEND,"
                              " SITUACAO, TIPO_MOVTO, OBS, COD_CLI, USUARIO FROM PV_PEDIDO WHERE"
                              " COD_EMP = 1 AND TIPO_MOVTO = 2"_s);
    ASSERT_TRUE(p.next());
    const int numero = p.value(0).toInt();
    // Order 500 is the highest number in the company, so the return draws the next one; the title
    // below is looked up by the same number.
    EXPECT_EQ(numero, 501);
    // −(90.00 + 10.00), from the entry's values: product 100 comes back at 9.00 although order 500
    // sold it at 10.
    EXPECT_DOUBLE_EQ(p.value(1).toDouble(), -100.00);
    // −10 × 3.00; product 200's cost of 0.40 rounds below one unit and counts as none.
    EXPECT_DOUBLE_EQ(p.value(2).toDouble(), -30.00);
    EXPECT_DOUBLE_EQ(p.value(3).toDouble(), -2.00); // −4 × 0.50; product 100 earns nothing
    EXPECT_EQ(p.value(4).toInt(), 3);
    EXPECT_EQ(p.value(5).toString(), u"F"_s);
    // Compared untrimmed: the order's note begins with a blank, and the title's note further down
    // does not.
    EXPECT_EQ(p.value(7).toString(), u" MOVIM ENTRADA LANC %1"_s.arg(r.lancEstoque));
    EXPECT_EQ(p.value(8).toInt(), 20);
    EXPECT_EQ(p.value(9).toString(), u"ANA"_s);
    // A single return order covers both items, since they return the same sales order.
    EXPECT_FALSE(p.next());

    QSqlQuery i = m.db().exec(u"SELECT ITEM, COD_PROD, QTD, VR_UNIT, VR_TOTAL, TIPO_OPER,"
                              " COMISSAODIFVDRPRD, UNID FROM PV_PED_ITEM WHERE COD_PED = ?"
                              " ORDER BY ITEM"_s,
                              {numero});
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 1);
    EXPECT_EQ(i.value(1).toString().trimmed(), u"100"_s);
    EXPECT_DOUBLE_EQ(i.value(2).toDouble(), -10);
    EXPECT_DOUBLE_EQ(i.value(4).toDouble(), -90.00);
    EXPECT_EQ(i.value(5).toString().trimmed(), u"DEV"_s);
    EXPECT_EQ(i.value(7).toString().trimmed(), u"UN"_s);
    ASSERT_TRUE(i.next());
    EXPECT_EQ(i.value(0).toInt(), 2);
    EXPECT_DOUBLE_EQ(i.value(2).toDouble(), -4);
    // The commission per unit keeps its positive sign; the quantity carries the reversal, and −4 ×
    // 0.50 gives the header's −2.00.
    EXPECT_DOUBLE_EQ(i.value(6).toDouble(), 0.50);
    EXPECT_FALSE(i.next());

    QSqlQuery t = m.db().exec(u"SELECT VALOR, TIPO, SERIE, VR_COMISSAO, BC_COMISSAO, OBS FROM"
                              " CR_TITULO WHERE COD_EMP = 1 AND TITULO = ?"_s,
                              {numero});
    ASSERT_TRUE(t.next());
    EXPECT_DOUBLE_EQ(t.value(0).toDouble(), -100.00);
    EXPECT_EQ(t.value(1).toString().trimmed(), u"PD"_s);
    // Qt treats a null and an empty QString as equal, so this holds whether the series is stored
    // as null or as empty text.
    EXPECT_EQ(t.value(2).toString(), QString());
    EXPECT_DOUBLE_EQ(t.value(3).toDouble(), -2.00);
    // The commission's base is the whole title, although only product 200 earns any commission.
    EXPECT_DOUBLE_EQ(t.value(4).toDouble(), -100.00);
    EXPECT_EQ(t.value(5).toString(), u"MOVIM ENTRADA LANC %1"_s.arg(r.lancEstoque));
    QSqlQuery pa = m.db().exec(u"SELECT PARCELA, VR_PAR, DT_VECTO, VR_COMISSAO FROM CR_PARCELAS"
                               " WHERE COD_EMP = 1 AND TITULO = ?"_s,
                               {numero});
    ASSERT_TRUE(pa.next());
    EXPECT_EQ(pa.value(0).toInt(), 1);
    // The title has one instalment, which therefore carries its whole value with the same negative
    // sign.
    EXPECT_DOUBLE_EQ(pa.value(1).toDouble(), -100.00);
    EXPECT_EQ(pa.value(2).toDate(), QDate(2026, 12, 9));
    EXPECT_FALSE(pa.next());

    EXPECT_EQ(
        m.valor("SELECT OBS FROM CE_MOVIM WHERE LANC = ?", {r.lancEstoque}).toString().trimmed(),
        u"GERADO ESTORNO DE VENDA N.º %1"_s.arg(numero));
    // The order's allowance is given back once for its two items: 1.00 above list × 10.
    QSqlQuery v = m.db().exec(u"SELECT TIPO, VLR_MOVTO, COD_MOV, COD_FIL_MOVTO, COD_PEDVDA FROM"
                              " VD_VBEXTRATO"_s);
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toString(), u"S"_s);
    EXPECT_DOUBLE_EQ(v.value(1).toDouble(), -10.00);
    // The allowance is tied to the posted stock movement and, below, to the original sale 500, not
    // to entry 345 or return order 501.
    EXPECT_EQ(v.value(2).toInt(), r.lancEstoque);
    EXPECT_EQ(v.value(4).toInt(), 500);
    EXPECT_FALSE(v.next());
}

// The sign follows the CFOP's ESTORNO and the receivable follows the row's request; here both are
// switched off and the order is still written.
TEST(PedidoDevolucaoVenda, WithoutReversalTheValuesStayPositiveAndNoTitleWhenNotAsked)
{
    MundoDevolucao m;
    m.exec("UPDATE TCFO SET ESTORNO = 'N' WHERE COD_FISCAL = '1202'");
    LancamentoNaoProcessado l = m.lancamento();
    l.FINANCEIRO_CR = u"N"_s;
    // Called directly because processa() builds a row of its own, which would ask for the
    // receivable again.
    const ResultadoProcessamento r =
        ProcessaLancamentoNProc(m.db(), l, {}, OrigemProcessamento::NFeEntrada);
    ASSERT_TRUE(r.processado) << r.erro.toStdString();
    EXPECT_DOUBLE_EQ(m.valor("SELECT VR_PEDIDO FROM PV_PEDIDO WHERE TIPO_MOVTO = 2").toDouble(),
                     100.00);
    EXPECT_EQ(m.conta("CR_TITULO"), 0);
}

// The items keep their branch and line references; clearing the order's code alone is enough for
// the entry to be processed as stock without a return order.
TEST(PedidoDevolucaoVenda, ItemsWithoutAnOrderWriteNoReturnOrder)
{
    MundoDevolucao m;
    m.exec("UPDATE CE_MOVIM_ITEM_NPROC SET COD_PEDVDA = NULL");
    const ResultadoProcessamento r = m.processa();
    ASSERT_TRUE(r.processado) << r.erro.toStdString();
    EXPECT_EQ(m.valor("SELECT COUNT(*) FROM PV_PEDIDO WHERE TIPO_MOVTO = 2").toInt(), 0);
}

TEST(PedidoDevolucaoVenda, AFailingTitleLeavesNoReturnOrderAndTheEntryUnprocessed)
{
    MundoDevolucao m;
    // The title number the return would take is already used.
    m.exec("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, VALOR) VALUES"
           " (1, 1, 501, 'PD', '', 1)");
    // A second, sound entry placed after the failing one, to show whether the run goes on past an
    // error.
    EntradaNProc depois;
    depois.lanc = 346;
    depois.doc = 9002;
    m.grava(depois);
    // The order of the list matters: were entry 346 first, it would be handled before the failure
    // and prove nothing about the stop.
    QList<LancamentoNaoProcessado> lista{m.lancamento(), MundoProcessamento::linha(depois)};
    // Drops earlier boxes, so that the count below covers this run only.
    m.caixas.clear();
    EXPECT_EQ(ProcessaNaoProcessadas(m.db(), lista, {}), FimProcessamento::Interrompido);
    ASSERT_EQ(m.caixas.texts().size(), 1);
    // Only the beginning is compared, because the database's own error text follows it.
    EXPECT_TRUE(m.caixas.texts()[0].startsWith(
        u"Erro ao inserir título no contas a receber cod(42) Msg.Original: "_s));
    // The return order comes before its title, so finding none shows that the failed title took
    // the order back with it, along with the stock movement and the allowance.
    EXPECT_EQ(m.valor("SELECT COUNT(*) FROM PV_PEDIDO WHERE TIPO_MOVTO = 2").toInt(), 0);
    EXPECT_EQ(m.conta("CE_MOVIM"), 0);
    EXPECT_EQ(m.conta("VD_VBEXTRATO"), 0);
    // The run stopped: the next entry was not processed either.
    EXPECT_EQ(m.valor("SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE FLAG = '0'").toInt(), 2);
}

TEST(PedidoDevolucaoVenda, AnOrderNumberThatCannotBeDrawnStopsTheReturn)
{
    MundoDevolucao m;
    // Both inserting and updating are refused, so the draw fails whether or not the counter
    // already has a row. The condition limits this to the sales order counter and leaves other
    // counters working.
    tarvo::testing::FalhaAoGravar falha(m.db(), u"TARVO_CONTADORES"_s, u"contador indisponível"_s,
                                        tarvo::testing::FalhaAoGravar::Insere |
                                            tarvo::testing::FalhaAoGravar::Altera,
                                        u"NEW.NOME = 'SP_ERP_GETPROXNUMPEDVENDA'"_s);
    // The counter's failure box shows once the entry's transaction has ended.
    struct Observadas : MessagePresenter {
        db::Database &db;
        MessagePresenter &roteiro;
        // Holds one element per box shown, so comparing the list checks both how many boxes
        // appeared and when.
        QList<bool> emTransacao;
        Observadas(db::Database &d, MessagePresenter &r) : db(d), roteiro(r)
        {
            installMessagePresenter(this);
        }
        // Hands the messages back to the scripted presenter. This object is declared after the
        // fixture and so is destroyed before it, while that presenter still exists.
        ~Observadas() override { installMessagePresenter(&roteiro); }
        MessageButton present(const MessageRequest &request) override
        {
            // Noted before the box is passed on, so it is the transaction's state at the moment
            // the box appears.
            emTransacao << db.inTransaction();
            return roteiro.present(request);
        }
    } observadas(m.db(), m.caixas);
    const ResultadoProcessamento r = m.processa();
    // Exactly one box, shown with no transaction open.
    EXPECT_EQ(observadas.emTransacao, QList<bool>{false});
    falha.encerra();
    EXPECT_FALSE(r.processado);
    EXPECT_TRUE(r.encerraExecucao);
    EXPECT_TRUE(r.erro.startsWith(u"Erro ao inserir pedido de venda cod(38)"_s));
    // A failed draw must not pass for a number and leave an order numbered 0.
    EXPECT_EQ(m.valor("SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_PED = 0").toInt(), 0);
    EXPECT_EQ(m.valor("SELECT FLAG FROM CE_MOVIM_NPROC WHERE LANC = 345").toString(), u"0"_s);
}

// Processing posts the allowance once and the direct call posts it again for the same movement and
// order. One row of −10.00 must remain, neither two rows nor −20.00.
TEST(PedidoDevolucaoVenda, PostingAMovementsAllowanceAgainReplacesTheEarlierPosting)
{
    MundoDevolucao m;
    const ResultadoProcessamento r = m.processa();
    ASSERT_TRUE(r.processado) << r.erro.toStdString();
    payables::SP_ERP_INCVBEXTRATO_MOVIM(m.db(), {.PCOD_EMP = 1,
                                                 .PCOD_FIL = 1,
                                                 .PCOD_PED = 500,
                                                 .PLANC = r.lancEstoque,
                                                 .PCOD_FILMOVTO = 1});
    EXPECT_EQ(m.conta("VD_VBEXTRATO"), 1);
    EXPECT_DOUBLE_EQ(m.valor("SELECT VLR_MOVTO FROM VD_VBEXTRATO").toDouble(), -10.00);
}
