/*
 * Exercises the rules applied to an internal movement while it is typed, before it is saved. The
 * database tests cover which customers the routine takes, the due date, and the product with its
 * cost; the plain tests cover unit conversion, the discount per unit, the running totals and the
 * order of the item checks. Each test calls one rule directly with its own rows or values, so none
 * depends on another. A missing result comes back as an empty optional, not as zero or an empty
 * text.
 */
#include "sales/movimento_interno_entrada.h"

#include "sales/tests/pedido_fixture.h"

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class MovimentoInternoEntrada : public tarvo::sales::testing::PedidoTest {};

ProdutoMovimento produtoDesconto(const char *descontar, double desc1, double desc2)
{
    // VR_VENDA of 20,00 makes 5 % come to 1,00. DESCONTARAP stays "N" while the AV fields vary,
    // which lets one product tell the cash rule from the term rule.
    ProdutoMovimento p;
    p.VR_VENDA = 20.00;
    p.DESCONTARAV = QString::fromLatin1(descontar);
    p.DESC1AV = desc1;
    p.DESC2AV = desc2;
    p.DESCONTARAP = u"N"_s;
    return p;
}

} // namespace

// Only a customer that generates both a sale and a receivable is sent to the order windows.
TEST_F(MovimentoInternoEntrada, TheRoutineTakesCustomersThatGenerateNoSaleOrNoReceivable)
{
    // Customer 53 exists only in company 2, so the lookup under company 1 finds no row and accepts
    // it, just as it accepts the unknown 999.
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CLIGERVDA, CLIGERCR) VALUES"
            " (1, 50, 'USO PROPRIO', 'N', 'N'), (1, 51, 'BRINDES', 'S', 'N'),"
            " (1, 52, 'MERCADO', 'S', 'S'), (2, 53, 'OUTRA EMPRESA', 'S', 'S')"_s);
    const struct {
        int customer;
        bool aceito;
    } casos[] = {{50, true}, {51, true}, {52, false}, {53, true}, {999, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.customer);
        EXPECT_EQ(ValidarTipoCliente(db, 1, c.customer), c.aceito);
    }
    // With the first flag "N" the second picks the code: "S" gives SEMTITCR and "N" gives
    // SEMGERVDA. Two "S" flags need no authorisation.
    EXPECT_EQ(AutorizacaoMovimento(u"N"_s, u"S"_s), std::optional<QString>(u"SEMTITCR"_s));
    EXPECT_EQ(AutorizacaoMovimento(u"N"_s, u"N"_s), std::optional<QString>(u"SEMGERVDA"_s));
    EXPECT_EQ(AutorizacaoMovimento(u"S"_s, u"S"_s), std::nullopt);
}

TEST_F(MovimentoInternoEntrada, TheDueDateFollowsTheFirstInstalmentOfTheTerm)
{
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
            " (1, 30, '28/56', 0)"_s);
    // Instalment 2 goes in before instalment 1, so taking whichever row comes first could give 56
    // days instead of 28.
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
            " (1, 30, 2, 56), (1, 30, 1, 28)"_s);
    const QDate data(2026, 12, 18);
    EXPECT_EQ(VencimentoMovimento(db, 1, 30, data), data.addDays(28));
    // Term 30 belongs to company 1 only and term 0 has no row; both give no date instead of the
    // movement's own.
    EXPECT_EQ(VencimentoMovimento(db, 2, 30, data), std::nullopt);
    EXPECT_EQ(VencimentoMovimento(db, 1, 0, data), std::nullopt);
}

// The product by its code within the company, active where the parameter asks; its cost by
// branch unless the stock parameter says "N".
TEST_F(MovimentoInternoEntrada, TheProductAndItsCost)
{
    // Both companies use bar code 789, so only the company filter separates product 10 from
    // product 11.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, VR_COMPRA,"
            " INC_ICM) VALUES (1, 10, '789', 'CAFE', 'UN', 7.5, 'N'), (2, 11, '789', 'OUTRO',"
            " 'UN', 1, 'S')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_COMPRA) VALUES"
            " (1, 1, 10, 6.25)"_s);
    const auto p = ProcuraProdutoMovimento(db, 1, u"789"_s, u"S"_s);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->COD_PROD, 10);
    EXPECT_FALSE(ProcuraProdutoMovimento(db, 1, u"789"_s, u"N"_s)); // inactive
    EXPECT_FALSE(ProcuraProdutoMovimento(db, 1, u"790"_s, u"S"_s));
    EXPECT_DOUBLE_EQ(CustoItemMovimento(db, 1, 1, *p, u"S"_s), 6.25);
    // Branch 2 has no cost row for the product, and the result is 0, not the product's own 7,5.
    // That figure is used only with the parameter at "N".
    EXPECT_DOUBLE_EQ(CustoItemMovimento(db, 1, 2, *p, u"S"_s), 0.0);
    EXPECT_DOUBLE_EQ(CustoItemMovimento(db, 1, 1, *p, u"N"_s), 7.5);
}

TEST(MovimentoInternoUnidade, QuantitiesGoToTheBaseUnit)
{
    // Two CX at 12 make 24 and three FD at 6 make 18; the base unit UN passes unchanged. The
    // function rewrites both unit and quantity in place.
    ProdutoMovimento p;
    p.UNID = u"UN"_s;
    p.FATORUN = u"CX"_s;
    p.FATOR = 12;
    p.PE_UNID = u"FD"_s;
    p.PE_QTD = 6;
    const struct {
        const char *unid;
        double qtd;
        double base;
    } casos[] = {{"CX", 2, 24}, {"FD", 3, 18}, {"UN", 5, 5}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.unid);
        QString unid = QString::fromLatin1(c.unid);
        double qtd = c.qtd;
        ConverteUnidadeBaseMovimento(unid, qtd, p);
        EXPECT_EQ(unid, u"UN"_s);
        EXPECT_DOUBLE_EQ(qtd, c.base);
    }
}

// A pseudo-customer's 5 % on a cash movement: the percentage of VR_VENDA, unless the product
// discounts by its own bands.
TEST(MovimentoInternoDesconto, ThePercentageOrTheProductsDiscountPerUnit)
{
    // With bands on, 5 % keeps its 1,00 when DESC1AV is 10 but gives the 0,75 of DESC2AV when it
    // is 4. Product code "0" takes the percentage of the last argument: 5 % of 8,00 is 0,40.
    const struct {
        double percentual;
        const char *descontar;
        double desc1, desc2;
        const char *codProd;
        std::optional<double> desconto;
    } casos[] = {
        {5, "N", 0, 0, "789", 1.00},    {5, "S", 10, 0.75, "789", 1.00},
        {5, "S", 4, 0.75, "789", 0.75}, {0.5, "S", 10, 0.75, "789", 0.75},
        {5, "N", 0, 0, "0", 0.40},      {0, "N", 0, 0, "789", std::nullopt},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.percentual) + c.descontar + c.codProd);
        EXPECT_EQ(DescontoItemMovimento(c.percentual, 50, false,
                                        produtoDesconto(c.descontar, c.desc1, c.desc2),
                                        QString::fromLatin1(c.codProd), 8.00),
                  c.desconto);
    }
    // A zero second argument cancels the discount even though the percentage is 5.
    EXPECT_EQ(DescontoItemMovimento(5, 0, false, produtoDesconto("N", 0, 0), u"789"_s, 8),
              std::nullopt);
    // On term the AP fields count: here they do not discount by band.
    EXPECT_EQ(DescontoItemMovimento(5, 50, true, produtoDesconto("S", 4, 0.75), u"789"_s, 8),
              std::optional<double>(1.00));
}

// Changing an item takes its old share off and adds the new one: the totals stay the sums.
TEST(MovimentoInternoTotais, ChangingAnItemKeepsTheSums)
{
    TotaisMovimento t;
    // Each share is rounded to cents before it is added: 3 × 0,333 becomes 1,00 and 3 × 5,125
    // becomes 15,38, which with 8,20 makes 23,58.
    const TotaisMovimento::Item a{3, 22.50, 0.333, 5.125};
    const TotaisMovimento::Item b{2, 10.00, 0, 4.10};
    t.adiciona(a);
    t.adiciona(b);
    EXPECT_DOUBLE_EQ(t.VR_PEDIDO, 31.50);
    EXPECT_DOUBLE_EQ(t.VR_DESC, 1.00);
    EXPECT_DOUBLE_EQ(t.VR_CUSTO, 23.58);
    EXPECT_DOUBLE_EQ(t.bruto(), 32.50);
    t.retira(b);
    t.adiciona({4, 20.00, 0, 4.10});
    EXPECT_DOUBLE_EQ(t.VR_PEDIDO, 41.50);
    EXPECT_DOUBLE_EQ(t.VR_CUSTO, 31.78);
}

TEST(MovimentoInternoItem, TheConfirmsChecksInTheirOrder)
{
    // Rows fail on their first unmet check while later fields are still empty, so the message
    // proves the order. A hidden branch field skips the branch check.
    const struct {
        const char *codProd;
        bool filialVisivel;
        int filial;
        const char *unid;
        double qtd;
        const char *mensagem;
    } casos[] = {
        {"", true, 0, "", 0, "Informe o código do Produto"},
        {"789", true, 0, "", 0, "Informe a filial que irá baixar o estoque"},
        {"789", false, 0, "", 0, "Informe a unidade do Produto"},
        {"789", false, 0, "UN", 0, "Informe a quantidade do Produto"},
        {"789", true, 1, "UN", 2, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        EXPECT_EQ(ValidaItemMovimento(QString::fromLatin1(c.codProd), c.filialVisivel, c.filial,
                                      QString::fromLatin1(c.unid), c.qtd)
                      .mensagem,
                  QString::fromUtf8(c.mensagem));
    }
}
