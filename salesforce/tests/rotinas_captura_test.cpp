/*
 * Runs the capture routines against a test database and checks what they answer, return through
 * reference arguments or write. The fixture only registers the table schemas, so each test inserts
 * the rows its lookups need and asserts the missing-row answers beside the found ones. The
 * readjustment test also passes two in-memory LinhaCaptura rows, item and order header, and reads
 * them back after the call. The order counter runs inside a transaction that is rolled back, so
 * its cases start from the same data.
 */
#include "salesforce/capture/rotinas_captura.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/numeracao_pedido_venda.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

struct Rotinas : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema, registerSalesforceSchema}};
    db::Database &db() { return t.db(); }
};

TEST_F(Rotinas, CustomerBranchAndSeriesLookUpsOfMissingRows)
{
    db().exec(
        u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, DESCONTO, FILGERNF) VALUES (1, 7, 10, 3)"_s);
    // A stored branch of -1 must come back as 0, the same answer as for a customer without a row.
    db().exec(
        u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, DESCONTO, FILGERNF) VALUES (1, 8, 0, -1)"_s);
    EXPECT_DOUBLE_EQ(DescontoCliente(db(), 1, 7), 10.0);
    EXPECT_DOUBLE_EQ(DescontoCliente(db(), 1, 99), 0.0);
    EXPECT_EQ(FilialFaturamentoCliente(db(), 1, 7), 3);
    EXPECT_EQ(FilialFaturamentoCliente(db(), 1, 8), 0);
    EXPECT_EQ(FilialFaturamentoCliente(db(), 1, 99), 0);
    // Customer 7 exists in company 1 alone, so this fails if the lookup forgets the company.
    EXPECT_EQ(FilialFaturamentoCliente(db(), 2, 7), 0);
    // Asked before the row exists, to pin the fallback series "0"; the same call after the insert
    // must give the stored "2".
    EXPECT_EQ(SerieNFFilial(db(), 1, 5), u"0"_s);
    db().exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, SERIE) VALUES (1, 5, '2')"_s);
    EXPECT_EQ(SerieNFFilial(db(), 1, 5), u"2"_s);
    // Starts with a value the routine does not produce here, so the "N" for operation type 0
    // proves that the argument was written.
    QString flag = u"X"_s;
    ExigeLiberacaoFaturamento(db(), 1, 0, flag);
    EXPECT_EQ(flag, u"N"_s);
    db().exec(
        u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, EXIGE_LIB_FAT) VALUES (1, 4, 'S')"_s);
    ExigeLiberacaoFaturamento(db(), 1, 4, flag);
    EXPECT_EQ(flag, u"S"_s);
    // The flag still holds "S" from the call before. Type 5 has no row, and the routine must empty
    // the flag instead of leaving the old answer in it.
    ExigeLiberacaoFaturamento(db(), 1, 5, flag);
    EXPECT_EQ(flag, QString());
}

TEST_F(Rotinas, ReadjustmentIndexOfTheItemAndTheHeader)
{
    db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, IPI) VALUES (1, 77, 10)"_s);
    struct Caso {
        const char *nome;
        int tipo;
        double livre;
        double qtd;
        double total, unitario, bruto;
    };
    // With INDICE_LIVRE 5 and type 1 the index is 1.05: 200 becomes 210, the unit price 210 / 3 =
    // 70, and the header grows by the same 10. With type 0 the product's 10% IPI comes off the
    // index, 1.155 - 0.10 = 1.055, giving 211, 70.33 and a header of 1011.
    const Caso casos[] = {
        {"1.05 without IPI", 1, 5, 3, 210.00, 70.00, 1010.00},
        {"1.155 with IPI 10%: factor 1.055", 0, 15.5, 3, 211.00, 70.33, 1011.00},
        {"index 1 leaves it", 1, 0, 3, 200.00, 66.67, 1000.00},
        {"quantity 0 leaves it", 1, 5, 0, 200.00, 66.67, 1000.00},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one database, so the previous case's index must go before the next one
        // is inserted under the same key.
        db().exec(u"DELETE FROM PDA_INDICE_REAJ_AFV"_s);
        db().exec(u"INSERT INTO PDA_INDICE_REAJ_AFV (COD_EMP, ID_INDICE, COD_LSTPRC, COD_TIPO,"
                  " INDICE_LIVRE) VALUES (1, 1, 'L1', ?, ?)"_s,
                  {c.tipo, c.livre});
        // Another company's index of the same list never applies.
        db().exec(u"INSERT INTO PDA_INDICE_REAJ_AFV (COD_EMP, ID_INDICE, COD_LSTPRC, COD_TIPO,"
                  " INDICE_LIVRE) VALUES (2, 2, 'L1', 1, 50)"_s);
        LinhaCaptura item(tabelaItensPedidoCaptura());
        item.define(u"COD_PROD"_s, 77);
        item.define(u"COD_LSTPRC"_s, u"L1"_s);
        item.define(u"QTD"_s, c.qtd);
        item.define(u"VLR_TOTAL"_s, 200.00);
        item.define(u"VLR_UNID"_s, 66.67);
        LinhaCaptura pedido(tabelaPedidosCaptura());
        pedido.define(u"VLR_TOTBRUTO"_s, 1000.00);
        AplicaIndiceReajuste(db(), 1, item, pedido);
        EXPECT_DOUBLE_EQ(item.valor(u"VLR_TOTAL"_s).toDouble(), c.total);
        EXPECT_DOUBLE_EQ(item.valor(u"VLR_UNID"_s).toDouble(), c.unitario);
        EXPECT_NEAR(pedido.valor(u"VLR_TOTBRUTO"_s).toDouble(), c.bruto, 1e-9);
    }
    // The last case leaves index rows for companies 1 and 2, so company 3 is the one that must
    // answer false.
    EXPECT_TRUE(ExisteIndiceReajuste(db(), 1));
    EXPECT_FALSE(ExisteIndiceReajuste(db(), 3));
}

TEST_F(Rotinas, OrderCounterUnderDualIntegrationNeverWritesTheParameters)
{
    db().exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
    db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED) VALUES (1, 500)"_s);
    // Company 2's higher number must not leak in: the next number for company 1 is 500 + 1 = 501,
    // not 901.
    db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED) VALUES (2, 900)"_s);
    ConfiguracaoCaptura config;
    config.empresa = 1;
    for (bool dual : {false, true}) {
        config.integracaoDual = dual;
        // Rolled back at the end of each turn, so the run with dual integration starts from the
        // same last order, 500, as the run without it.
        db::Transaction tx(db());
        AtualizaUltimoPedido(db(), config);
        EXPECT_EQ(invoicing::ProximoNumeroPedidoVenda(db(), 1), 501) << dual;
        tx.rollback();
    }
    EXPECT_EQ(SP_PDA_CONS_MAXPEDIDO_INTEGRACAODUAL(db(), 1).COD_PED, 500);
}

TEST_F(Rotinas, InterruptionSettingOfTheCompany)
{
    // Interrupting is the default: a missing row and a row that leaves the column unset both
    // answer true, and 'N' turns it off.
    EXPECT_TRUE(InterrompeCapturaComErro(db(), 1));
    db().exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
    EXPECT_TRUE(InterrompeCapturaComErro(db(), 1));
    db().exec(
        u"INSERT INTO TPARAMETROS (COD_EMP, HAB_INTERRUP_CAP_ARQPD_AFVTARVO) VALUES (2, 'S')"_s);
    db().exec(u"UPDATE TPARAMETROS SET HAB_INTERRUP_CAP_ARQPD_AFVTARVO = 'N' WHERE COD_EMP = 1"_s);
    EXPECT_FALSE(InterrompeCapturaComErro(db(), 1));
    EXPECT_TRUE(InterrompeCapturaComErro(db(), 2));
}

TEST_F(Rotinas, TheDefaultDeliveryAddressIsWritten)
{
    // Address 1 is active but not the default, and 3 is a default but inactive; 2 is the one that
    // is both, so it must be chosen.
    db().exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO, UF,"
              " COD_CID, TIPO, PADRAO, ATIVO) VALUES"
              " (1, 7, 1, 'RUA A', 'SP', 10, 'E', 'N', 'S'),"
              " (1, 7, 2, 'RUA B', 'MG', 20, 'E', 'S', 'S'),"
              " (1, 7, 3, 'RUA C', 'RJ', 30, 'E', 'S', 'N')"_s);
    // The coordinates are judged separately: a latitude of "0.0" is stored as null while the
    // longitude beside it is kept.
    const EnderecoEntrega e =
        GravaEnderecoEntrega(db(), 1, 7, 40, u"0.0"_s, u"-46.6"_s, u"Praça da Sé"_s);
    EXPECT_EQ(e.uf, u"MG"_s);
    EXPECT_EQ(e.codEndereco, 2);
    QSqlQuery q = db().exec(u"SELECT ENDERECO, CIDADE, LATITUDE, LONGITUDE, ENDERECO_GPS"
                            " FROM PV_PEDIDO_ENDERECO WHERE COD_EMP = 1 AND COD_PED = 40"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"RUA B"_s);
    EXPECT_EQ(q.value(1).toInt(), 20);
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toString(), u"-46.6"_s);
    EXPECT_EQ(q.value(4).toString(), u"Praça da Sé"_s);
    // Customer 8 has no address at all; the call must still return, with an empty state.
    EXPECT_EQ(GravaEnderecoEntrega(db(), 1, 8, 41, u"0.0"_s, u"0.0"_s, QString()).uf, QString());
}

} // namespace
} // namespace tarvo::salesforce::testing
