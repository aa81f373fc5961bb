/*
 * Checks discount and commission functions by seeding rows through plain SQL, calling the function
 * and comparing its result with a figure worked out by hand. DescontosNF holds the database that
 * the seeding and the calls share, and ComissaoNF adds the commission settings and one prepared
 * item, which its tests change between calls. Many seeded rows are decoys from another company,
 * branch, flag or date, there so that a lost filter changes the result. Order matters inside a
 * test, since later expectations build on rows already inserted or updated. The kit discount test
 * at the end is pure arithmetic and needs no database.
 */
#include "invoicing/invoice_discounts.h"

#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// googletest builds a new fixture object for every test, so f is constructed again each time and a
// test must insert whatever rows it needs beyond those FiscalDatabase brings.
class DescontosNF : public ::testing::Test {
protected:
    db::Database &db() { return f.db(); }
    FiscalDatabase f;
};

// A contract on the CNPJ base (2.5 %, 1 Jan to 1 Mar) and one on a whole CNPJ (4 %).
TEST_F(DescontosNF, ContractsMatchTheirCnpjWhileInForce)
{
    // Contract 3 is in force and matches its base, but its TIPO_INSTRUCAO_DESCONTO is '0' where
    // the others have '2'. Its 9 % appears nowhere else, so a result of 0.09 would point straight
    // at that filter.
    db().exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ, CNPJ_BASE,"
              " CNPJ_COMPLETO, PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA,"
              " TIPO_INSTRUCAO_DESCONTO, CASAS_DECIMAIS) VALUES"
              " (1, 1, 'B', '12345678', NULL, 2.5, '2026-01-01', '2026-03-01', '2', 3),"
              " (1, 2, 'C', NULL, '99887766000155', 4, '2026-01-01', '2026-12-31', '2', 2),"
              " (1, 3, 'B', '55555555', NULL, 9, '2026-01-01', '2026-12-31', '0', 2)"_s);
    struct Caso {
        const char *cnpj;
        QDate dia;
        // A fraction, not a percentage: PERC_DESCONTO 2.5 is expected as 0.025. Where no contract
        // applies, both the rate and the decimal places are 0.
        double taxa;
        int casas;
    };
    // The base is the first eight digits of the CNPJ. 12345679 differs from the contract's base in
    // the last of them, so a shorter prefix match would fail here.
    const std::vector<Caso> casos{
        {"12345678000190", {2026, 2, 1}, 0.025, 3}, // the base: 2.5 % stays 0.025
        {"12345678000270", {2026, 2, 1}, 0.025, 3}, // another branch of the same base
        {"12345678000190", {2026, 3, 1}, 0.025, 3}, // its last day
        {"12345678000190", {2026, 3, 2}, 0, 0},     // ended the day before
        {"12345679000190", {2026, 2, 1}, 0, 0},
        {"99887766000155", {2026, 2, 1}, 0.04, 2}, // a whole CNPJ
        {"99887766000236", {2026, 2, 1}, 0, 0},    // … and no other of its base
        {"55555555000100", {2026, 2, 1}, 0, 0},    // not an order and invoice contract
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.cnpj) + " " + c.dia.toString(Qt::ISODate).toStdString());
        const DescontoContrato d =
            RetornaDescontoContratoPedidoNF(db(), F::kEmpresa, QLatin1String(c.cnpj), c.dia);
        EXPECT_DOUBLE_EQ(d.taxa, c.taxa);
        EXPECT_EQ(d.casasDecimais, c.casas);
    }
}

TEST_F(DescontosNF, InvoiceDiscountContractOfTheCustomer)
{
    // This lookup takes a customer code instead of a CNPJ, so the number has to be on the
    // customer's row. It is another branch of the base 12345678, which a type 'B' contract covers.
    db().exec(u"UPDATE TCLIENTES SET CNPJ = '12345678000270' WHERE COD_CLI = 2"_s);
    // Expired in 2020 and with instruction '0', this row would be refused by the order and invoice
    // lookup. Here DESCONTO_FATURA 'S' is what marks it.
    db().exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ, CNPJ_BASE,"
              " PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA, TIPO_INSTRUCAO_DESCONTO,"
              " CASAS_DECIMAIS, DESCONTO_FATURA) VALUES"
              " (1, 1, 'B', '12345678', 3, '2020-01-01', '2020-02-01', '0', 2, 'S')"_s);
    const std::optional<DescontoContrato> d =
        RetornaDescontoContratoComercial(db(), F::kEmpresa, F::kClientePJ);
    ASSERT_TRUE(d); // its dates play no part
    // percDesconto stays in percent, 3 for 3 %, unlike taxa, which is a fraction. Mixing the two
    // is an error by a factor of 100.
    EXPECT_DOUBLE_EQ(d->percDesconto, 3);
    // No contract gives an empty optional, where the order and invoice lookup returns a rate of 0.
    EXPECT_FALSE(RetornaDescontoContratoComercial(db(), F::kEmpresa, F::kClientePF));
}

TEST_F(DescontosNF, MovementTypeDiscountOnlyWithoutADiscountMovementOfItsOwn)
{
    // Types 41 and 42 carry rates of 7 and 9 that must not come back: 41 names a discount movement
    // (10) and 42 has DESCONTO 'N'. Type 40 passes both conditions and yields its 5.
    db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, DESCONTO, PERC_DESC,"
              " COD_TIPO_OP_DESC) VALUES (1, 40, 'PROMOCAO', 'S', 5, NULL),"
              " (1, 41, 'DESCONTO DA VENDA', 'S', 7, 10), (1, 42, 'SEM DESCONTO', 'N', 9, NULL)"_s);
    EXPECT_DOUBLE_EQ(RetornaPercDescontoTipoMovimento(db(), F::kEmpresa, 40), 5);
    EXPECT_DOUBLE_EQ(RetornaPercDescontoTipoMovimento(db(), F::kEmpresa, 41), 0);
    EXPECT_DOUBLE_EQ(RetornaPercDescontoTipoMovimento(db(), F::kEmpresa, 42), 0);
}

// The invoice reads its movement type once for the items' discount and the instalments' flag:
// the same rate as the discount's own read, and HAB_FINANCEIRO only where the type exists.
TEST_F(DescontosNF, TheInvoicesMovementTypeIsReadOnceForBothUses)
{
    db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, DESCONTO, PERC_DESC,"
              " COD_TIPO_OP_DESC, HAB_FINANCEIRO) VALUES (1, 40, 'PROMOCAO', 'S', 5, NULL, 'N'),"
              " (1, 41, 'DESCONTO DA VENDA', 'S', 7, 10, 'S'),"
              " (1, 42, 'SEM DESCONTO', 'N', 9, NULL, NULL)"_s);
    const struct {
        int tipo;
        // nullopt means the type has no row, as with 99. An empty string means the row exists but
        // HAB_FINANCEIRO is NULL, as with 42; QString compares null and empty as equal, so either
        // form passes.
        std::optional<QString> financeiro;
    } casos[] = {{40, u"N"_s}, {41, u"S"_s}, {42, u""_s}, {99, std::nullopt}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        // A new object for each case, because it keeps what it read: the rate and the flag must
        // both come from one statement.
        TipoMovimentoDaNota tipo(F::kEmpresa, c.tipo);
        db::StatementRecorder gravador;
        db().setStatementRecorder(&gravador);
        const double taxa = tipo.percDesconto(db());
        const std::optional<QString> financeiro = tipo.habFinanceiro(db());
        // Detach before the comparison below, whose own query would otherwise be counted. The
        // recorder is also local to the loop body, so the database must not keep its address past
        // this iteration.
        db().setStatementRecorder(nullptr);
        EXPECT_DOUBLE_EQ(taxa, RetornaPercDescontoTipoMovimento(db(), F::kEmpresa, c.tipo));
        EXPECT_EQ(financeiro, c.financeiro);
        EXPECT_EQ(gravador.statements().size(), 1u);
    }
}

TEST_F(DescontosNF, DiscountOrdersLeaveOutThoseOnAGeneratedOrReleasedInvoice)
{
    // COD_TIPO_OP_DESC 10 makes type 30 the discount movement of type 10, the type passed to the
    // query below.
    db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, APELIDO, DESCONTO,"
              " PERC_DESC, COD_TIPO_OP_DESC) VALUES (1, 30, 'DESCONTO', 'BONUS', 'S', 10, 10)"_s);
    // Values fall as the numbers rise: 601 is worth 399 and 604 is worth 396. The expected 604
    // before 603 therefore proves sorting by value, as sorting by number would reverse them.
    for (int ped : {601, 602, 603, 604})
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO,"
                  " VR_PEDIDO, TIPO_MOVTO) VALUES (1, ?, 1, 2, 'F', ?, 30)"_s,
                  {ped, 1000 - ped});
    // Flags 'I' and 'A' keep orders 601 and 602 out, while 'C' leaves 603 available. Order 604
    // gets no NF_PEDIDO row and so covers the case without an invoice.
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, FLAG) VALUES (1, 1, 1, 'I'),"
              " (1, 1, 2, 'A'), (1, 1, 3, 'C')"_s);
    db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
              " (1, 1, 1, 601), (1, 1, 2, 602), (1, 1, 3, 603)"_s);
    std::vector<int> pedidos;
    for (const PedidoMovimentoDesconto &d :
         ConsultaPedidosMovimentoDesconto(db(), F::kEmpresa, F::kClientePJ, F::kFilialSP, 10))
        pedidos.push_back(d.codPed);
    EXPECT_EQ(pedidos, (std::vector<int>{604, 603})); // ascending by value
}

TEST_F(DescontosNF, TotalDiscountOfTheInvoicesOrderInMoneyOnlyOfItsBranch)
{
    // TIPO_PERC_DESC_TOTAL decides whether the percentage counts. Order 611 has 0 there and must
    // give 0, although 5 % of 200 would be 10.00.
    db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO,"
              " PERC_DESC_TOTAL, TIPO_PERC_DESC_TOTAL) VALUES (1, 610, 1, 2, 333.33, 3, 1),"
              " (1, 611, 1, 2, 200, 5, 0)"_s);
    // Order 610 is linked twice, to launch 10 of branch 1 and launch 12 of branch 2, so the same
    // discount must be found through either pair but not through branch 1 with launch 12.
    db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES"
              " (1, 1, 10, 610), (1, 1, 11, 611), (1, 2, 12, 610)"_s);
    // 3 % of 333.33 is 9.9999, rounded to cents.
    EXPECT_DOUBLE_EQ(RetornaDescontoTotalPedidoNF(db(), F::kEmpresa, 1, 10), 10.00); // 9.9999
    EXPECT_DOUBLE_EQ(RetornaDescontoTotalPedidoNF(db(), F::kEmpresa, 1, 11), 0);
    // The launch number is the branch's own: another branch's invoice 12 is not this one's.
    EXPECT_DOUBLE_EQ(RetornaDescontoTotalPedidoNF(db(), F::kEmpresa, 1, 12), 0);
    EXPECT_DOUBLE_EQ(RetornaDescontoTotalPedidoNF(db(), F::kEmpresa, 2, 12), 10.00);
}

// Commission of one item of 10 × 10.00 with 1.00 of unit discount: net value 90.00.
class ComissaoNF : public DescontosNF {
protected:
    void SetUp() override
    {
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO)"
                  " VALUES (1, 700, 1, 2, 'F')"_s);
        db().exec(u"INSERT INTO VD_PARAMETRO (HAB_NEGOCCMS_VDRDESC, HAB_TIPO_BONIFICACAO)"
                  " VALUES ('S', 1)"_s);
        // A decoy: the default rate of another company. Taking it would turn the bonus item's 2.70
        // into 6.30.
        db().exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, PERC_COMISSAO_PADRAO) VALUES (2, 7)"_s);
        db().exec(u"UPDATE NF_PARAMETROS SET PERC_COMISSAO_PADRAO = 3 WHERE COD_EMP = 1"_s);
        // The seller's band of 5 % to 15 % of discount pays 4 %.
        db().exec(u"INSERT INTO VD_COMISSAO_VENDDESC (COD_EMP, COD_COM, COD_VEND, DT_VIG_INI,"
                  " DT_VIG_FIM) VALUES (1, 1, 1, '2026-01-01 00:00:00', '2026-12-31 00:00:00')"_s);
        // VR_INI and VR_FIM are percentages of discount, not money. The item's 1.00 off 10.00 is
        // 10 %, inside the band.
        db().exec(u"INSERT INTO VD_COMISSAO_VENDDESC_ITEM (COD_EMP, COD_COM, COD_VEND, COD_COM_IT,"
                  " VR_INI, VR_FIM, PERC_COM) VALUES (1, 1, 1, 1, 5, 15, 4)"_s);
        item.company = F::kEmpresa;
        item.order = 700;
        item.branch = F::kFilialSP;
        item.seller = 1;
        item.product = F::kProduto;
        item.customer = F::kClientePJ;
        item.atendInterno = u"N"_s;
        // Money per unit, so the net value is (10.00 - 1.00) × 10 = 90.00.
        item.unitDiscount = 1.0;
        item.unitPrice = 10.0;
        item.quantity = 10;
        // Must lie within the validity of the seller's commission table above, or the band would
        // not be the one tested.
        item.date = QDate(2026, 3, 2);
    }
    // Called by the test that needs a price list; the others leave item.priceList unset so that
    // the seller's band or the default rate decides. The list price equals the item's unit price
    // of 10.
    void listaPorFaixa()
    {
        db().exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, TIPO_COMISSAO, COMISSAO_MIN,"
                  " COMISSAO_MAX) VALUES (1, 'L1', 1, 2, 6)"_s);
        db().exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA)"
                  " VALUES (1, 'L1', 100, 10)"_s);
        item.priceList = u"L1"_s;
    }
    ItemComissaoNF item;
};

TEST_F(ComissaoNF, TheSellersDiscountBand)
{
    EXPECT_DOUBLE_EQ(CalculaComissaoItemNF(db(), item), 3.60); // 4 % of 90.00
    // The default applies to the new net value: (10.00 - 2.00) × 10 = 80.00, and 3 % of it is
    // 2.40.
    item.unitDiscount = 2.0;                                   // 20 %: no band, the default 3 %
    EXPECT_DOUBLE_EQ(CalculaComissaoItemNF(db(), item), 2.40);
    // With the parameter off the result is 0: the default rate does not step in either.
    db().exec(u"UPDATE VD_PARAMETRO SET HAB_NEGOCCMS_VDRDESC = 'N'"_s);
    EXPECT_DOUBLE_EQ(CalculaComissaoItemNF(db(), item), 0);
}

TEST_F(ComissaoNF, ABonusItemTakesTheDefaultRateAndNoPriceBand)
{
    listaPorFaixa();
    // 6 equals COMISSAO_MAX taken on the gross 10 × 10.00; on the net 90.00 it would be 5.40.
    EXPECT_DOUBLE_EQ(CalculaComissaoItemNF(db(), item), 6); // the list's band replaces it
    // Two rows make the item a bonus: this one ties bonus order 701 to the item's order 700, and
    // the next lists product 100 in 701. The price list stays set, so 2.70 shows that the bonus
    // comes before it.
    db().exec(u"INSERT INTO PV_PEDIDO_BONIF (COD_EMP, COD_PED_BON, COD_PED_ORIG) VALUES"
              " (1, 701, 700)"_s);
    db().exec(u"INSERT INTO PV_PED_ITEM_BONIF (COD_EMP, COD_PED, COD_PROD) VALUES (1, 701, 100)"_s);
    EXPECT_DOUBLE_EQ(CalculaComissaoItemNF(db(), item), 2.70); // 3 % of 90.00
}

TEST_F(ComissaoNF, ANegotiatedPriceAloneGivesNoCommission)
{
    // The seller's band and the default rate are still in place and would pay 3.60, so the 0 comes
    // from the negotiated price.
    db().exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD, VLR_NEGOC,"
              " STATUS) VALUES (1, 2, 1, 100, 9.5, 'A')"_s);
    EXPECT_DOUBLE_EQ(CalculaComissaoItemNF(db(), item), 0);
}

TEST_F(DescontosNF, KitsOfTheCompanyAndTheirListValue)
{
    // Three kits: 900 is priced, 901 has a component without a sale price, and 902 belongs to
    // company 2.
    db().exec(u"INSERT INTO CE_ARVOREPRODUTOS (COD_EMP, COD_PROD, COD_COMPONENTE, QTD_COMPONENTE,"
              " VR_VENDA) VALUES (1, 900, 100, 2, 10.25), (1, 900, 200, 1, 4.5),"
              " (1, 901, 100, 1, NULL), (2, 902, 100, 1, 3)"_s);
    db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
              " (1, 800, 1, '900', 3), (1, 800, 2, '901', 1)"_s);
    EXPECT_TRUE(ProdutoPossuiComposicao(db(), F::kEmpresa, 900));
    // A kit of another company is a plain product here.
    EXPECT_FALSE(ProdutoPossuiComposicao(db(), F::kEmpresa, 902));
    // The items' kits at once: the same answer for each product, repeats read once.
    EXPECT_EQ(ProdutosComComposicao(db(), F::kEmpresa, {100, 900, 902, 901, 900}),
              (QSet<int>{900, 901}));
    EXPECT_TRUE(ProdutosComComposicao(db(), F::kEmpresa, {}).isEmpty());
    // The components are worth 2 × 10.25 + 1 × 4.50 = 25.00, multiplied by the 3 kits on order
    // 800.
    EXPECT_DOUBLE_EQ(RetornaValorVendaKit(db(), F::kEmpresa, 800, 900), 25.00 * 3);
    EXPECT_DOUBLE_EQ(RetornaValorVendaKit(db(), F::kEmpresa, 800, 901), 0); // no sale price
}

TEST(DescontoComponenteKit, SpreadsTheKitTotalOverItsComponents)
{
    struct Caso {
        double vrUnit, qtd, totalKit, valorKit, desconto;
    };
    // A component's share is its list value over valorKit, applied to totalKit. For 3.33 × 3 =
    // 9.99 of 10.00 that is 8.991, rounded to 8.99; a third of it rounds to a unit of 3.00, and
    // 9.99 - 9.00 leaves 0.99. Without the rounded unit the discount would be 1.00. The last row
    // has a valorKit of 0, which must give 0 instead of a division by zero.
    const std::vector<Caso> casos{
        {10.00, 2, 20.00, 25.00, 4.00}, // 80 % of 20.00
        {5.00, 1, 20.00, 25.00, 1.00},  {9.00, 1, 27.00, 27.00, 0.00},
        {3.33, 3, 9.00, 10.00, 0.99}, // 99.9 % of 9.00 is 8.99, unit 3.00
        {1.00, 1, 5.00, 0, 0},        // a kit without value spreads nothing
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.vrUnit);
        EXPECT_DOUBLE_EQ(CalculaDescontoComponenteKit(c.vrUnit, c.qtd, c.totalKit, c.valorKit),
                         c.desconto);
    }
}

} // namespace
