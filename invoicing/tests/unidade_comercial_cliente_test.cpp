/*
 * Exercises the commercial units kept per customer, from a product added to the in-memory record,
 * through check, save, reload and delete, to the converted copy of an invoice item. Records start
 * from cliente(), get their products from AdicionaProdutoUniCom and are stored by
 * GravaClienteUniCom; later steps of a test rely on rows its earlier steps wrote. The fixture
 * builds a FiscalDatabase for each test, so tests share no records through it.
 */
#include "invoicing/unidade_comercial_cliente.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

// A fixed moment, so that results do not depend on the clock of the machine.
const QDateTime kAgora(QDate(2026, 12, 1), QTime(9, 0));

// ID 0 marks a header not yet stored: saving it creates one, while a loaded record carries its own
// ID and is altered in place.
ClienteUnidadeComercial cliente(int codCli)
{
    ClienteUnidadeComercial c;
    c.cabecalho = {{u"ID"_s, 0}, {u"COD_CLI"_s, codCli}};
    return c;
}

struct UnidadeComercialCliente : ::testing::Test {
    FiscalDatabase f;
    db::Database &db() { return f.db(); }
};

// The functions under test return an optional message, and no value means accepted.
// value_or(QString()) turns an unexpected acceptance into an empty text, which fails the
// comparison instead of reading an empty optional.
TEST_F(UnidadeComercialCliente, ProductsAreAddedOnceWithTheirOwnUnit)
{
    ClienteUnidadeComercial c = cliente(F::kClientePJ);
    EXPECT_EQ(AdicionaProdutoUniCom(db(), 1, c, 999, 7, kAgora).value_or(QString()),
              u"Produto não cadastrado"_s);
    ASSERT_FALSE(AdicionaProdutoUniCom(db(), 1, c, F::kProduto, 7, kAgora));
    EXPECT_EQ(AdicionaProdutoUniCom(db(), 1, c, F::kProduto, 7, kAgora).value_or(QString()),
              u"Produto já cadastrado!"_s);
    ASSERT_EQ(c.produtos.size(), 1u);
    const QVariantMap &p = c.produtos.front();
    // A new product starts neutral: factor 1 leaves the quantity as it is whether it multiplies or
    // divides.
    EXPECT_DOUBLE_EQ(p.value(u"FATOR"_s).toDouble(), 1);
    EXPECT_EQ(p.value(u"TIPO_CALC"_s).toString(), u"D"_s);
    // The query spells out product 100, so this literal and F::kProduto have to stay the same
    // product.
    EXPECT_EQ(
        p.value(u"UNID"_s).toString(),
        db().scalar(u"SELECT UNID FROM CE_PRODUTOS WHERE COD_PROD = 100"_s).toString().trimmed());
    EXPECT_EQ(ValidaProdutoUniCom({{u"FATOR"_s, 0.0}, {u"UNID"_s, u"CX"_s}}).value_or(QString()),
              u"Informe o Fator."_s);
    // A unit of one blank counts as missing, not just an empty one.
    EXPECT_EQ(ValidaProdutoUniCom({{u"FATOR"_s, 2.0}, {u"UNID"_s, u" "_s}}).value_or(QString()),
              u"Informe a Unidade."_s);
}

TEST_F(UnidadeComercialCliente, OneHeaderPerCustomerAndCompanyWithItsProducts)
{
    ClienteUnidadeComercial semProdutos = cliente(F::kClientePJ);
    EXPECT_EQ(ValidaClienteUniCom(db(), 1, semProdutos).value_or(QString()),
              u"Necessário informar produtos."_s);
    // This record lacks both customer and products; the message shows that the customer is checked
    // first.
    EXPECT_EQ(ValidaClienteUniCom(db(), 1, cliente(0)).value_or(QString()),
              u"Necessário informar o cliente."_s);
    // The save refuses an incomplete record by itself, even when the caller skipped the check.
    EXPECT_THROW(GravaClienteUniCom(db(), 1, semProdutos, 7), Error);

    ClienteUnidadeComercial c = cliente(F::kClientePJ);
    ASSERT_FALSE(AdicionaProdutoUniCom(db(), 1, c, F::kProduto, 7, kAgora));
    const int id = GravaClienteUniCom(db(), 1, c, 7);
    ASSERT_GT(id, 0);
    ClienteUnidadeComercial segundo = cliente(F::kClientePJ);
    // The product is accepted again because this is another record; the duplicate refusal looks at
    // the products of the record passed in. The customer's existing header is only reported by the
    // check below.
    ASSERT_FALSE(AdicionaProdutoUniCom(db(), 1, segundo, F::kProduto, 7, kAgora));
    EXPECT_EQ(ValidaClienteUniCom(db(), 1, segundo).value_or(QString()),
              u"Já existe cadastro para o cliente."_s);
    // The same customer code in another company is its own header.
    db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
              " (2, 100, 'ARROZ', 'UN')"_s);
    ClienteUnidadeComercial outraEmpresa = cliente(F::kClientePJ);
    ASSERT_FALSE(AdicionaProdutoUniCom(db(), 2, outraEmpresa, 100, 7, kAgora));
    // Being greater than id also shows that the numbering does not start again for company 2.
    EXPECT_GT(GravaClienteUniCom(db(), 2, outraEmpresa, 7), id);

    // The alteration keeps its header; deleting the header leaves the products, which come
    // back with a new header of that customer.
    std::optional<ClienteUnidadeComercial> lido = CarregaClienteUniCom(db(), 1, id);
    ASSERT_TRUE(lido);
    lido->produtos.front()[u"FATOR"_s] = 12.0;
    lido->produtos.front()[u"UNID"_s] = u"CX"_s;
    // Saved by user 8 instead of 7, so the next check can tell the user of the alteration from the
    // user of the creation.
    EXPECT_EQ(GravaClienteUniCom(db(), 1, *lido, 8), id);
    EXPECT_EQ(CarregaClienteUniCom(db(), 1, id)->cabecalho.value(u"USUARIO_ALT"_s).toInt(), 8);
    ExcluiClienteUniCom(db(), 1, id);
    EXPECT_FALSE(CarregaClienteUniCom(db(), 1, id));
    const std::vector<QVariantMap> ficaram = CarregaProdutosCliente(db(), 1, F::kClientePJ);
    ASSERT_EQ(ficaram.size(), 1u);
    // 12 is the altered factor, not the initial 1, so the surviving row is the one last saved.
    EXPECT_DOUBLE_EQ(ficaram.front().value(u"FATOR"_s).toDouble(), 12);
}

// Factor 0.5 multiplying: an invoice line of 24 units states 12 at twice the unit value.
TEST_F(UnidadeComercialCliente, AMultiplyingFactorOfAHalfHalvesTheCommercialQuantity)
{
    ClienteUnidadeComercial c = cliente(F::kClientePJ);
    ASSERT_FALSE(AdicionaProdutoUniCom(db(), 1, c, F::kProduto, 7, kAgora));
    c.produtos.front()[u"FATOR"_s] = 0.5;
    c.produtos.front()[u"TIPO_CALC"_s] = u"M"_s;
    c.produtos.front()[u"UNID"_s] = u"PC"_s;
    GravaClienteUniCom(db(), 1, c, 7);
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, COD_CLI) VALUES (1, 1, 41, ?)"_s,
              {F::kClientePJ});
    db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD, VR_UNIT)"
              " VALUES (1, 1, 41, 1, '100', 24, 1.5)"_s);
    db::Dataset header(db()), item(db());
    header.setSql(u"SELECT * FROM NF_LANC WHERE COD_LANC = 41"_s);
    header.Open();
    item.setSql(u"SELECT * FROM NF_LANC_ITEM WHERE COD_LANC = 41"_s);
    item.Open();
    // Both datasets are already open on their single row, which is where the header and item
    // values come from.
    GravaUnidadeComercialItemNF(db(), header, item, 41);
    QSqlQuery q = db().exec(u"SELECT UNID, QTD, VR_UNIT FROM NF_LANC_ITEM_INF_COM"
                            " WHERE COD_LANC = 41"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), u"PC"_s);
    // 24 x 0.5 = 12 units and 1.5 / 0.5 = 3 each, so the line total stays 36 on both sides.
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 3);
}

} // namespace
