/*
 * Imports a stored sales order into an invoice draft held in memory and checks what the draft then
 * holds: header fields, lines, lots, link records and the order's discount, or the refusal that
 * stopped it. A test adjusts a few seeded rows, builds a draft with nota() and passes it to
 * vincula(), or calls one of the checks directly. The draft is changed in place, while the
 * returned result carries the refusal, whether the link was made and whether the panel closes.
 * Questions to the clerk are answered from caixas, so the answers are queued before the call that
 * asks. Two tests also record the SQL and examine how NF_LANC is read.
 */
#include "invoicing/nota_digitada_importacao.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"
#include "nfe/nfe_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::testing::ScriptedMessages;
using Modo = ModoIntegracaoPedido;

namespace {

constexpr int kPedido = 500;

// The fiscal fixture plus the installation's sales-force configuration (the copy factor's id).
// Order 500 of customer 2, seller 1, condition 30, finalised: product 100 three at 10.00 with a
// unit discount of 1.00, product 200 (by its bar code) two at 5.00, a cancelled line and a
// return line; it asks three volumes, 5.00 of expenses and 7.00 of freight.
struct Importacao : ::testing::Test {
    tarvo::testing::TestDatabase t{app::registerAppSchema,
                                   commercial::registerCommercialSchema,
                                   registerInvoicingSchema,
                                   receivables::registerReceivablesSchema,
                                   sales::registerSalesSchema,
                                   stock::registerStockSchema,
                                   catalogue::registerCatalogueSchema,
                                   inventory::registerInventorySchema,
                                   nfe::registerNfeSchema,
                                   commissions::registerCommissionsSchema,
                                   pricing::registerPricingSchema,
                                   purchasing::registerPurchasingSchema,
                                   salesforce::registerSalesforceSchema};
    // Holds the queued answers and the texts of the questions asked. A test that makes several
    // calls clears it in between, so that texts() speaks for the latest call alone.
    ScriptedMessages caixas;
    db::Database &db() { return t.db(); }

    void SetUp() override
    {
        // The seed has to run first: the UPDATEs below change rows that must already exist, and on
        // an empty table they would match nothing without raising an error.
        F::seed(db());
        // Lines in the order's own sequence unless a test says otherwise.
        db().exec(u"UPDATE NF_PARAMETROS SET TIPO_ORD_ITENS_NFE = 2"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET CODBARRAS = '7890000000200' WHERE COD_PROD = 200"_s);
        // A decoy: its bar code is the same text as the code of product 100, so a lookup that
        // tried bar codes first would put product 300 on the first line.
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CODBARRAS) VALUES"
                  " (1, 300, 'PRODUTO COM BARRAS 100', '100')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 30, '30 DIAS')"_s);
        // VOLUME is text padded with blanks on purpose: the invoice header is expected to receive
        // "3", without them.
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_DIV, COD_PED, COD_CLI, COD_VEND, COD_PAGTO,"
                  " SITUACAO, TIPO_MOVTO, VOLUME, DESP_ACESS, TIPO_CALC_FRETE, VLR_FRETE)"
                  " VALUES (1, 1, ?, ?, 1, 30, 'F', ?, ' 3 ', 5, 0, 7)"_s,
                  {kPedido, F::kClientePJ, F::kTipoBasico});
        // Arguments after the product are quantity, unit price, discount per unit, cancelled flag
        // and operation. The two lines that should arrive are worth 3 x 10.00 - 3 x 1.00 = 27.00
        // and 2 x 5.00 = 10.00.
        pedidoItem(kPedido, 1, u"100"_s, 3, 10, 1, u"N"_s, u"VDA"_s);
        pedidoItem(kPedido, 2, u"7890000000200"_s, 2, 5, 0, u"N"_s, u"VDA"_s);
        pedidoItem(kPedido, 3, u"200"_s, 9, 5, 0, u"S"_s, u"VDA"_s);
        pedidoItem(kPedido, 4, u"200"_s, 1, 5, 0, u"N"_s, u"DEV"_s);
    }

    // Writes one order line for company 1. The product is text because an order line may hold
    // either a product code or a bar code.
    void pedidoItem(int pedido, int item, const QString &produto, double qtd, double vrUnit,
                    double desconto, const QString &cancelado, const QString &oper)
    {
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                  " DESCONTO, CANCELADO, TIPO_OPER) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {pedido, item, produto, qtd, vrUnit, desconto, cancelado, oper});
    }

    // Builds a new draft that vincula() can accept as it stands: it is for the order's own
    // customer unless another is passed, and its ten free lines leave room for the order. Payment
    // condition 4 differs from the order's 30, which lets a test see whether the header was taken
    // from the order.
    NotaDigitada nota(int cliente = F::kClientePJ)
    {
        NotaDigitada n = NovaNotaDigitada(db(), F::kEmpresa, F::kFilialSP, QDate(2026, 12, 1));
        n.cabecalho.set(u"COD_TRAT_FISC"_s, F::kTratVendaEstado)
            .set(u"CFOP"_s, u"5102"_s)
            .set(u"COD_CLI"_s, cliente)
            .set(u"CPG"_s, 4);
        n.TipoParticipante = u"C"_s;
        n.LinhasLivres = 10;
        return n;
    }

    // Links order 500 to the draft, which is modified in place. The factor matters to copies: an
    // empty one is refused where the copy factor is configured, yet the other customer's copy
    // further down links without one, in a database that has no such configuration.
    ResultadoVinculoPedido vincula(NotaDigitada &n, Modo modo, const QString &fator = {})
    {
        return VinculaPedidoVenda(db(), n, kPedido, modo, fator);
    }
};

// A null field reads as 0 here, so an expected 0.00 does not tell an unset column from a stored
// zero.
double num(const ItemRascunhoNf &i, const char *coluna)
{
    return i.campos.value(QLatin1String(coluna)).toDouble();
}

TEST_F(Importacao, TotalBringsTheOrdersHeaderLinesAndLink)
{
    // Gives the treatment recognisable PIS and COFINS codes, so that the '07' found on the line
    // later can be traced to it.
    db().exec(u"UPDATE NF_TRAT_FISC SET TRIB_PIS_COFINS = 'N', CST_PIS = '07', CST_COFINS = '07'"
              " WHERE COD_TRAT_FISC = ?"_s,
              {F::kTratVendaEstado});
    NotaDigitada n = nota();
    caixas.answerYes(); // "Incluir itens ?"
    const ResultadoVinculoPedido r = vincula(n, Modo::Total);
    EXPECT_FALSE(r.recusa);
    EXPECT_TRUE(r.fechaPainel);
    EXPECT_TRUE(r.vinculado);
    EXPECT_EQ(caixas.texts(), QStringList{u"Incluir itens ?"_s});

    const RegistroNf &h = n.cabecalho;
    // The draft started with condition 4, so 30 shows that the order's condition replaced it.
    EXPECT_EQ(h.value(u"CPG"_s).toInt(), 30);
    EXPECT_EQ(h.value(u"QTD"_s).toString(), u"3"_s);
    EXPECT_DOUBLE_EQ(h.value(u"DESP_ACESSOR"_s).toDouble(), 5.00);
    EXPECT_DOUBLE_EQ(h.value(u"VR_FRETE"_s).toDouble(), 7.00);
    // Receivables are expected here because the order is billed in full to its own customer; a
    // copy, a total return and another customer's order all end with 'N'.
    EXPECT_EQ(h.value(u"RECEBER"_s).toString(), u"S"_s);
    EXPECT_EQ(n.TipoIntegracaoPedido, u"T"_s);

    // Cancelled and return lines stay behind; the bar code finds product 200, and code 100 is
    // product 100, not the product whose bar code reads "100".
    ASSERT_EQ(n.itens.size(), 2u);
    EXPECT_EQ(n.itens[0].item, 1);
    EXPECT_EQ(n.itens[0].campos.value(u"PRODUTO"_s).toString(), u"100"_s);
    EXPECT_DOUBLE_EQ(num(n.itens[0], "QTD"), 3);
    EXPECT_DOUBLE_EQ(num(n.itens[0], "VR_UNIT"), 10.00);
    // The order holds the discount per unit and the invoice line holds it for the whole quantity:
    // 3 x 1.00 = 3.00, which leaves 30.00 - 3.00 = 27.00.
    EXPECT_DOUBLE_EQ(num(n.itens[0], "VR_DESCONTO"), 3.00);
    EXPECT_DOUBLE_EQ(num(n.itens[0], "VR_TOTAL"), 27.00);
    EXPECT_EQ(n.itens[0].campos.value(u"PEDIDO"_s).toInt(), kPedido);
    // The keyed line's taxes: the treatment's PIS and COFINS, no IPI, the product's situation.
    EXPECT_EQ(n.itens[0].campos.value(u"CST_PIS"_s).toString(), u"07"_s);
    EXPECT_EQ(n.itens[0].campos.value(u"CST_IPI"_s).toString(), u"XX"_s);
    EXPECT_FALSE(n.itens[0].campos.value(u"SIT_TRIB"_s).toString().isEmpty());
    EXPECT_EQ(n.itens[1].campos.value(u"PRODUTO"_s).toString(), u"200"_s);
    EXPECT_DOUBLE_EQ(num(n.itens[1], "VR_TOTAL"), 10.00);

    // The draft tracks the link twice: pedidos holds the NF_PEDIDO record, while PedidosVinculados
    // and QtdPedidosVinculados hold the order's number and the count.
    ASSERT_EQ(n.pedidos.size(), 1u);
    EXPECT_EQ(n.pedidos[0].value(u"COD_PED"_s).toInt(), kPedido);
    EXPECT_EQ(n.PedidosVinculados, QList<int>{kPedido});
    EXPECT_EQ(n.QtdPedidosVinculados, 1);
    // Each imported line uses up one free line: 10 - 2 = 8.
    EXPECT_EQ(n.LinhasLivres, 8);

    // By stock sector and description the product without a sector comes first.
    db().exec(u"UPDATE NF_PARAMETROS SET TIPO_ORD_ITENS_NFE = 0"_s);
    // A fresh draft is needed, since n already carries the order and would be refused.
    NotaDigitada porSetor = nota();
    caixas.answerYes();
    ASSERT_TRUE(vincula(porSetor, Modo::Total).vinculado);
    EXPECT_EQ(porSetor.itens[0].campos.value(u"PRODUTO"_s).toString(), u"200"_s);

    // The same order again is refused and the panel closes.
    caixas.clear();
    // No answer is queued: the refusal comes before the question about the lines, and the draft
    // keeps the two lines it had.
    const ResultadoVinculoPedido outra = vincula(n, Modo::Total);
    ASSERT_TRUE(outra.recusa);
    EXPECT_EQ(outra.recusa->mensagem,
              u"Pedido de venda já vinculado a esta N.F. ! Vínculo não permitido !"_s);
    EXPECT_TRUE(outra.fechaPainel);
    EXPECT_EQ(n.itens.size(), 2u);
}

// A medicine distributor's invoice line brings the order line's lots with it.
TEST_F(Importacao, AMedicineDistributorsLineBringsTheOrderLinesLots)
{
    db().exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED) VALUES ('8')"_s);
    db().exec(u"UPDATE PV_PED_ITEM SET PERC_PMC = 10 WHERE COD_PED = ? AND ITEM = 1"_s, {kPedido});
    // The lot with SEQ 2 is inserted before the one with SEQ 1, so finding L1 first below shows
    // that lots come in SEQ order and not in insertion order. Their quantities, 2 and 1, add up to
    // the line's 3.
    db().exec(u"INSERT INTO PV_PED_ITEM_LOTE_MED (COD_EMP, COD_PED, ITEM, SEQ, COD_PROD, LOTE,"
              " QTD, DT_FABRIC, DT_VALIDADE, VR_PMC) VALUES (1, ?, 1, 2, 100, 'L2', 1, ?, ?, 11),"
              " (1, ?, 1, 1, 100, 'L1', 2, ?, ?, 11)"_s,
              {kPedido, QDateTime(QDate(2026, 1, 1), QTime()),
               QDateTime(QDate(2027, 1, 1), QTime()), kPedido,
               QDateTime(QDate(2026, 2, 1), QTime()), QDateTime(QDate(2027, 2, 1), QTime())});
    NotaDigitada n = nota();
    caixas.answerYes(); // "Incluir itens ?"
    ASSERT_TRUE(vincula(n, Modo::Total).vinculado);
    ASSERT_EQ(n.itens.size(), 2u);
    ASSERT_EQ(n.itens[0].lotes.size(), 2u);
    EXPECT_EQ(n.itens[0].lotes[0].value(u"LOTE"_s).toString(), u"L1"_s);
    EXPECT_EQ(n.itens[0].lotes[1].value(u"SEQ"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(n.itens[0].lotes[0].value(u"QTD"_s).toDouble(), 2);
    // The second order line has no lots of its own and must not inherit those of the first.
    EXPECT_TRUE(n.itens[1].lotes.empty());
}

// With APLI_DESC_NF at 0 the price stays 10.00 and the line shows 3 x 1.00 = 3.00 of discount; at
// 1 the price becomes 10.00 - 1.00 = 9.00 and no discount is shown. The line total is 27.00 either
// way.
TEST_F(Importacao, TheUnitDiscountIsDilutedOrShownByTheParameter)
{
    struct Caso {
        int apliDesc;
        double vrUnit, vrDesconto;
    };
    for (const Caso &c : {Caso{0, 10.00, 3.00}, Caso{1, 9.00, 0.00}}) {
        SCOPED_TRACE(c.apliDesc);
        db().exec(u"UPDATE NF_PARAMETROS SET APLI_DESC_NF = ?"_s, {c.apliDesc});
        // Built anew on each pass, because a draft that already holds the order refuses it.
        NotaDigitada n = nota();
        caixas.answerYes();
        ASSERT_TRUE(vincula(n, Modo::Total).vinculado);
        EXPECT_DOUBLE_EQ(num(n.itens[0], "VR_UNIT"), c.vrUnit);
        EXPECT_DOUBLE_EQ(num(n.itens[0], "VR_DESCONTO"), c.vrDesconto);
        EXPECT_DOUBLE_EQ(num(n.itens[0], "VR_TOTAL"), 27.00);
    }
}

TEST_F(Importacao, TheCopyFactorScalesQuantitiesWithinZeroAndOne)
{
    // The configured factor is found in two steps: the company's ID_AUTENTICACAO_CLI names the
    // NF_FP row, whose VR is a percentage, so 50 comes back as 0.5.
    db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, '58136429')"_s);
    db().exec(u"INSERT INTO NF_FP (ID, TIPO, VR) VALUES ('58136429', 'Q', 50)"_s);
    const std::optional<FatorCopiaPedido> fator = RetornaFatorCopiaPedido(db(), F::kEmpresa);
    ASSERT_TRUE(fator);
    EXPECT_EQ(fator->tipo, u"Q"_s);
    EXPECT_DOUBLE_EQ(fator->fator, 0.5);

    struct Caso {
        const char *texto;
        double qtd; // of the first line; < 0 refused
    };
    // The factor is typed with a decimal comma. "0,5" gives 3 x 0.5 = 1.5, and "0" is accepted but
    // leaves the quantity at 3 instead of clearing it. Anything above one, or an empty text, is
    // refused.
    for (const Caso &c : {Caso{"0,5", 1.5}, Caso{"0", 3}, Caso{"1,5", -1}, Caso{"", -1}}) {
        SCOPED_TRACE(c.texto);
        caixas.clear();
        NotaDigitada n = nota();
        // Only accepted factors reach the question about the lines, so a refused case queues no
        // answer.
        if (c.qtd > 0)
            caixas.answerYes();
        const ResultadoVinculoPedido r = vincula(n, Modo::Copia, QString::fromLatin1(c.texto));
        if (c.qtd < 0) {
            ASSERT_TRUE(r.recusa);
            EXPECT_EQ(r.recusa->mensagem, u"Percentual fora do aceito."_s);
            // A bad factor keeps the panel open and sends the focus back to its field, so the
            // clerk can type another.
            EXPECT_TRUE(r.focoFator);
            EXPECT_FALSE(r.fechaPainel);
            EXPECT_TRUE(n.itens.empty());
            continue;
        }
        ASSERT_TRUE(r.vinculado);
        EXPECT_DOUBLE_EQ(num(n.itens[0], "QTD"), c.qtd);
        // A copy neither bills the order nor gets receivables.
        EXPECT_TRUE(n.pedidos.empty());
        EXPECT_TRUE(n.itens[0].campos.value(u"PEDIDO"_s).isNull());
        EXPECT_EQ(n.cabecalho.value(u"RECEBER"_s).toString(), u"N"_s);
        EXPECT_EQ(n.TipoIntegracaoPedido, u"C"_s);
    }
}

TEST_F(Importacao, OrderChecksRefuseBeforeAnythingChanges)
{
    db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_DIV, COD_PED, COD_CLI, SITUACAO) VALUES"
              " (2, 1, 501, 2, 'F'), (1, 1, 502, 2, 'A')"_s);
    // Invoice 321 with FLAG 'I', tied to order 500 by the NF_PEDIDO row below, is what makes the
    // order count as already billed.
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG) VALUES"
              " (1, 1, 40, 321, 'I')"_s);
    db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 40, ?)"_s,
              {kPedido});
    const QString naoEncontrado = u"Pedido de venda não encontrado, não faturado ou cancelado"_s;
    struct Caso {
        int pedido;
        Modo modo;
        QString mensagem; // empty: accepted
    };
    // The same billed order gives three outcomes: billing it again is refused, while copying it or
    // returning it in full is allowed.
    const Caso casos[] = {
        {501, Modo::Total, naoEncontrado}, // another company's order
        {502, Modo::Total, naoEncontrado}, // not finalised
        {kPedido, Modo::Total, u"Pedido de Venda já vinculado a uma NF emitida!"_s},
        {kPedido, Modo::Copia, {}},
        {kPedido, Modo::DevolucaoTotal, {}},
    };
    NotaDigitada n = nota();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pedido);
        const std::optional<RecusaNf> r = ValidaPedidoVendaVinculo(db(), n, c.pedido, c.modo);
        // Qt compares a null and an empty QString as equal, so an accepted case matches its empty
        // message.
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem);
    }
    // 5102 is the draft's own CFOP, so switching the flag off there blocks the total return that
    // was accepted a moment ago.
    db().exec(u"UPDATE TCFO SET HAB_DEV_TOTAL_NF = 'N' WHERE COD_FISCAL = '5102'"_s);
    std::optional<RecusaNf> r = ValidaPedidoVendaVinculo(db(), n, kPedido, Modo::DevolucaoTotal);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Parametrização de CFO não indica processo integrado para Devolução"
                           " Total de pedido!"_s);
    // The flag is switched back on so that the next refusal can only come from the return already
    // noted in the draft.
    db().exec(u"UPDATE TCFO SET HAB_DEV_TOTAL_NF = 'S'"_s);
    n.devolucoesTotais.push_back(RegistroNf(u"NF_DEV_TOTAL_PEDNF"_s).set(u"COD_PED"_s, kPedido));
    r = ValidaPedidoVendaVinculo(db(), n, kPedido, Modo::DevolucaoTotal);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, u"Pedido de devolução já vinculado ao lançamento!"_s);

    // An invoice being altered runs the checks and links nothing.
    NotaDigitada alterada = nota();
    alterada.EmInclusao = false;
    alterada.EmAlteracao = true;
    // Calls the function directly with no answer queued: when altering, the link ends without a
    // refusal or a question, and the panel still closes.
    const ResultadoVinculoPedido v = VinculaPedidoVenda(db(), alterada, kPedido, Modo::Copia, {});
    EXPECT_FALSE(v.recusa);
    EXPECT_TRUE(v.fechaPainel);
    EXPECT_TRUE(alterada.itens.empty());
    EXPECT_TRUE(caixas.empty());
}

// A total return goes into devolucoesTotais instead of pedidos, gets no receivables and adds the
// billing invoice's number to the remarks.
TEST_F(Importacao, ATotalReturnIsNotedAndLinkedForTheSave)
{
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG) VALUES"
              " (1, 1, 40, 321, 'I')"_s);
    db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 40, ?)"_s,
              {kPedido});
    NotaDigitada n = nota();
    // A remark that is already there must survive: the note is added after it, separated by a
    // blank.
    n.cabecalho.set(u"OBS"_s, u"OBS"_s);
    caixas.answerYes();
    ASSERT_TRUE(vincula(n, Modo::DevolucaoTotal).vinculado);
    EXPECT_EQ(n.cabecalho.value(u"OBS"_s).toString(), u"OBS Devolução referente a NF: 321"_s);
    ASSERT_EQ(n.devolucoesTotais.size(), 1u);
    EXPECT_EQ(n.devolucoesTotais[0].value(u"COD_PED"_s).toInt(), kPedido);
    EXPECT_TRUE(n.pedidos.empty());
    EXPECT_EQ(n.cabecalho.value(u"RECEBER"_s).toString(), u"N"_s);
    // The billing invoice is freed by the save, not here.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_PEDIDO"_s).toInt(), 1);
}

// A total return notes the number of the invoice that billed the order, read through the
// order's links by each link's key: never the company's invoices in their order, on either
// engine, never analysed (framework/testing/statement_plans.h).
TEST_F(Importacao, ATotalReturnReadsTheBillingInvoiceByItsKeyNeverAnalysed)
{
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG) VALUES"
              " (1, 1, 40, 321, 'I'), (1, 1, 41, 322, 'I')"_s);
    // The links are inserted in descending COD_LANC, and 39 has no invoice. Taken by key, 39 is
    // skipped, 40 gives NF 321 and 41 is not needed; insertion order would have given 322.
    db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
              " (1, 1, 41, ?), (1, 1, 40, ?), (1, 1, 39, ?)"_s,
              {kPedido, kPedido, kPedido});
    NotaDigitada n = nota();
    caixas.answerYes();
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    // The result is kept and asserted only after the recorder is detached. A failing ASSERT leaves
    // the function at once, and the database would be left pointing at a recorder that no longer
    // exists.
    const bool vinculado = vincula(n, Modo::DevolucaoTotal).vinculado;
    db().setStatementRecorder(nullptr);
    ASSERT_TRUE(vinculado) << caixas.texts().join(u'|').toStdString();
    // The link without an invoice is passed over; the first invoice in the links' order is noted.
    EXPECT_EQ(n.cabecalho.value(u"OBS"_s).toString().trimmed(),
              u"Devolução referente a NF: 321"_s);
    std::vector<db::RecordedStatement> vinculos;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(u"NF_PEDIDO P"_s))
            vinculos.push_back(s);
    // Guards the filter above: if no statement matched the alias, the scan check would have
    // nothing to examine and would pass without proving anything.
    ASSERT_FALSE(vinculos.empty());
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db(), vinculos, {u"NF_LANC"_s}));
}

// On a database never analysed linking an order in "Total" counts its live invoices reading
// each link's invoice by its key through the invoice's own index, not through one of the
// branch's (framework/testing/statement_plans.h).
TEST_F(Importacao, TheOrdersLiveInvoicesAreReadByTheirKeysNeverAnalysed)
{
    // Cancelled: the order may be linked again.
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG) VALUES"
              " (1, 1, 40, 321, 'C')"_s);
    db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 40, ?)"_s,
              {kPedido});
    NotaDigitada n = nota();
    caixas.answerYes(); // "Incluir itens ?"
    db::StatementRecorder gravador;
    db().setStatementRecorder(&gravador);
    const bool vinculado = vincula(n, Modo::Total).vinculado;
    db().setStatementRecorder(nullptr);
    ASSERT_TRUE(vinculado) << caixas.texts().join(u'|').toStdString();
    // Here all the recorded statements are examined, without a filter by alias, and NF_LANC is the
    // table watched for scans.
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db(), gravador.statements(), {u"NF_LANC"_s}));
}

TEST_F(Importacao, RefusalsThatKeepOrCloseThePanel)
{
    // Another seller's second order stays out, with the panel open.
    db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_DIV, COD_PED, COD_CLI, COD_VEND, SITUACAO)"
              " VALUES (1, 1, 600, ?, 2, 'F')"_s,
              {F::kClientePJ});
    NotaDigitada n = nota();
    // Order 600 belongs to seller 2 and is placed in the draft by hand as if linked earlier; order
    // 500 belongs to seller 1, hence the refusal.
    n.pedidos.push_back(RegistroNf(u"NF_PEDIDO"_s).set(u"COD_PED"_s, 600));
    ResultadoVinculoPedido r = vincula(n, Modo::Total);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->mensagem, u"Permitido vincular apenas pedidos de um mesmo vendedor!"_s);
    EXPECT_FALSE(r.fechaPainel);

    // More sale lines (the cancelled one counts) than the form's room: refused, still counted.
    n = nota();
    // Items 1, 2 and 3 are sale lines, the third being cancelled, and the return line is left out:
    // 3 against 2 free lines is one too many.
    n.LinhasLivres = 2;
    r = vincula(n, Modo::Total);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->mensagem, u"NF não suporta este pedido de venda, quantidade de itens"
                                  " superior ao parâmento permitido !"_s);
    EXPECT_TRUE(n.itens.empty());
    EXPECT_EQ(n.PedidosVinculados, QList<int>{kPedido});
    // With several forms allowed, the same two free lines no longer stop the order. The number
    // recorded by the refused attempt is cleared before trying again.
    n.ImpVariosFormularios = u"S"_s;
    n.PedidosVinculados.clear();
    // Answering no leaves out only the lines: the link record is still created.
    caixas.answerNo(); // linked without its lines
    r = vincula(n, Modo::Total);
    EXPECT_TRUE(r.vinculado);
    EXPECT_TRUE(n.itens.empty());
    EXPECT_EQ(n.pedidos.size(), 1u);

    // A settled instalment of the order's forecast.
    db().exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE) VALUES"
              " (1, 1, ?, 'PD', '1')"_s,
              {kPedido});
    // The forecast is tied to the order by its TITULO, which holds the order's number, under TIPO
    // 'PD'. Apart from the identifying columns only BOLID is filled, and that is enough to refuse
    // the order.
    db().exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, BOLID)"
              " VALUES (1, 1, ?, 'PD', '1', 1, 77)"_s,
              {kPedido});
    // A new draft drops the earlier link, which would otherwise be refused first as a repeat.
    // Unlike the seller and room refusals, this one is expected to close the panel.
    n = nota();
    r = vincula(n, Modo::Total);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->mensagem, u"Pedido de Venda com parcela liquidada ou boleto emitido !\n"
                                  "Impossível vincular pedido de venda !"_s);
    EXPECT_TRUE(r.fechaPainel);
}

TEST_F(Importacao, AnotherCustomersOrderNeedsItsCouponOrTheClerksWord)
{
    db().exec(u"INSERT INTO NF_CFOP (CFOP, TIPO, VALIDA_CFOP) VALUES ('5102', '1', 'S')"_s);
    // Gives the invoice's customer the same document as the coupon inserted next; that match is
    // what lets an order of customer 2 be billed to someone else.
    db().exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000181' WHERE COD_CLI = ?"_s,
              {F::kClienteIsento});
    db().exec(u"INSERT INTO PV_PEDIDO_AUX_CUPOM (COD_EMP, COD_PED, CNPJ_CPF, CHV_CFE) VALUES"
              " (1, ?, '11222333000181', NULL)"_s,
              {kPedido});
    // Billing: the coupon's document is the party's, so no question; nothing of the header.
    NotaDigitada n = nota(F::kClienteIsento);
    caixas.answerYes();
    ResultadoVinculoPedido r = vincula(n, Modo::Total);
    EXPECT_TRUE(r.vinculado);
    EXPECT_EQ(n.cabecalho.value(u"CPG"_s).toInt(), 4);
    EXPECT_TRUE(n.cabecalho.value(u"QTD"_s).isNull());
    EXPECT_DOUBLE_EQ(n.cabecalho.value(u"DESP_ACESSOR"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(n.cabecalho.value(u"VR_FRETE"_s).toDouble(), 0);
    EXPECT_EQ(n.cabecalho.value(u"RECEBER"_s).toString(), u"N"_s);

    // The coupon now names a third document, so the order no longer fits this customer. Billing
    // refuses outright and asks nothing, which is why no answer is queued.
    db().exec(u"UPDATE PV_PEDIDO_AUX_CUPOM SET CNPJ_CPF = '99888777000166'"_s);
    n = nota(F::kClienteIsento);
    r = vincula(n, Modo::Total);
    ASSERT_TRUE(r.recusa);
    EXPECT_EQ(r.recusa->mensagem, u"Pedido de venda inválido para este cliente"_s);
    EXPECT_TRUE(r.fechaPainel);
    // CNPJ_CPF still holds the other document, but digits 7 to 20 of the key read 11222333000181,
    // the one given to this customer above. With the key filled in, the check accepts the order.
    db().exec(u"UPDATE PV_PEDIDO_AUX_CUPOM SET CHV_CFE = '35261211222333000181590000000000011'"_s);
    EXPECT_TRUE(ValidaCupomFiscalPedido(db(), n, kPedido));

    // A copy asks the clerk instead.
    caixas.clear();
    // Two answers are needed, in this order: the first accepts the other customer's order, the
    // second brings in its lines.
    caixas.answerYes().answerYes();
    n = nota(F::kClientePF);
    EXPECT_TRUE(vincula(n, Modo::Copia).vinculado);
    EXPECT_EQ(caixas.texts().first(), u"Pedido de venda não é válido para este cliente. Deseja"
                                      " realmente efetuar o vínculo do pedido de venda?"_s);
}

TEST_F(Importacao, TheOrdersTotalDiscountFollowsTheLinesThatCameWithIt)
{
    // The percentage applies to each line's total after its unit discount, so the first line
    // contributes 10 % of 27.00, not of 30.00.
    db().exec(u"UPDATE PV_PEDIDO SET TIPO_PERC_DESC_TOTAL = 1, PERC_DESC_TOTAL = 10"_s);
    NotaDigitada n = nota();
    caixas.answerYes();
    ASSERT_TRUE(vincula(n, Modo::Total).vinculado);
    // The discount is kept per invoice line, keyed by the line's number, with one entry for each
    // of the two imported lines.
    EXPECT_EQ(n.DescontosPedido.size(), 2u);
    // 10 % of 27.00 and of 10.00.
    EXPECT_NEAR(DescontoPedidoNota(n), 3.70, 1e-9);
    ASSERT_TRUE(ExcluiLinhaNota(n, 1));
    EXPECT_NEAR(DescontoPedidoNota(n), 1.00, 1e-9);
    EXPECT_EQ(n.DescontosPedido.count(1), 0u);
}

} // namespace
