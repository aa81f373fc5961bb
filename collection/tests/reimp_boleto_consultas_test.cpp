/*
 * Checks the searches that list boletos for reprinting, and the supervisor check used with
 * cancellation, against a small two-company database. The fixture repeats customer, title and load
 * codes in both companies, so a search that forgot the company would return boleto 102 as well.
 * The first two tests compare rows, order and column values. The last one adds thousands of
 * customers, records the statements the searches run and hands them to a plan check, so it guards
 * how the rows are read as well as which rows come back.
 */
#include "collection/cancela_boleto.h"

#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Company 1: customer 10 holds boletos 99 (open) and 100 (settled) of title 500, which load 7
// carries, and customer 11 the cancelled 101 of title 600, off the load. Company 2 has the same
// customer, title and load with its boleto 102: no search of company 1 may show it.
struct Fixture {
    // The database must stay declared before the reference below it, since members are initialised
    // in declaration order.
    tarvo::testing::TestDatabase t{{app::registerAppSchema,
                                    commercial::registerCommercialSchema,
                                    receivables::registerReceivablesSchema,
                                    logistics::registerLogisticsSchema,
                                    collection::registerCollectionSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES"
                " (1, 10, 'MERCADO BOM PRECO'), (1, 11, 'EMPORIO SAO JOSE'),"
                " (2, 10, 'OUTRA EMPRESA CLIENTE')"_s);
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, SEUNUMERO, FLAG,"
                " COD_FIL, COD_CLI, COD_BAN, COD_CAR, VLR_BOLETO) VALUES"
                " (1, 99, 1, '500/1', '0', 1, 10, '001', '17', 150.00),"
                " (1, 100, 2, '500/2', '1', 1, 10, '001', '17', 150.00),"
                " (1, 101, 3, '600/1', '2', 1, 11, '001', '17', 80.00),"
                " (2, 102, 4, '500/1', '0', 1, 10, '001', '17', 90.00)"_s);
        // An instalment's BOLID holds the boleto's NOSSONUMERO (99, 100), not the boleto's own
        // BOLID (1, 2). Instalment 3 has none and must add no row to any search.
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, BOLID)"
                " VALUES (1, 1, 500, 'PD', '1', 1, 99), (1, 1, 500, 'PD', '1', 2, 100),"
                " (1, 1, 500, 'PD', '1', 3, NULL), (1, 1, 600, 'PD', '1', 1, 101),"
                " (2, 1, 500, 'PD', '1', 1, 102)"_s);
        // The load names title 500 without an instalment, so load 7 reaches both of that title's
        // boletos, 99 and 100.
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 7, 500, 'PD', '1', 1), (2, 7, 500, 'PD', '1', 1)"_s);
    }
};

TEST(BoletosReimpressao, FindTheCompanysBoletosOfACustomerOrOfALoad)
{
    Fixture f;
    using Consulta = db::RowSet (*)(db::Database &, int, std::optional<int>);
    // Both searches share one signature, so a single table of cases can drive them.
    const Consulta porCliente = &receivables::SP_ERP_CONSBOLETOSREIMPRESSAOPORCODCLI;
    const Consulta porRomaneio = &receivables::SP_ERP_CONSBOLETOSREIMPRESSAOPORROMID;
    // The expected lists are in row order, greatest number first. FLAG '0' reads EM ABERTO, '1'
    // LIQUIDADO and '2' CANCELADO; customer 12 and load 8 do not exist and give no rows, not an
    // error.
    const struct {
        const char *rotina;
        Consulta consulta;
        int valor;
        QList<int> nossos;
        QStringList situacoes;
    } casos[] = {
        {"por cliente", porCliente, 10, {100, 99}, {u"LIQUIDADO"_s, u"EM ABERTO"_s}},
        {"por cliente", porCliente, 11, {101}, {u"CANCELADO"_s}},
        {"por cliente", porCliente, 12, {}, {}},
        {"por romaneio", porRomaneio, 7, {100, 99}, {u"LIQUIDADO"_s, u"EM ABERTO"_s}},
        {"por romaneio", porRomaneio, 8, {}, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.rotina) + " " + std::to_string(c.valor));
        const db::RowSet rows = c.consulta(f.db, c.valor, 1);
        QList<int> nossos;
        QStringList situacoes;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            nossos << rows.value(i, u"NOSSONUMERO"_s).toInt();
            situacoes << rows.value(i, u"SIT_FLAG"_s).toString();
        }
        EXPECT_EQ(nossos, c.nossos);
        EXPECT_EQ(situacoes, c.situacoes);
    }
}

TEST(BoletosReimpressao, RowsCarryTheColumnsTheGridShows)
{
    Fixture f;
    const db::RowSet rows = receivables::SP_ERP_CONSBOLETOSREIMPRESSAOPORCODCLI(f.db, 11, 1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"SEUNUMERO"_s).toString(), u"600/1"_s);
    // Trimming keeps blank padding of a fixed-width code from failing the comparison.
    EXPECT_EQ(rows.value(0, u"COD_BAN"_s).toString().trimmed(), u"001"_s);
    EXPECT_EQ(rows.value(0, u"COD_CAR"_s).toString().trimmed(), u"17"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VLR_BOLETO"_s).toDouble(), 80.00);
    EXPECT_EQ(rows.value(0, u"CLI_RAZAOSOCIAL"_s).toString(), u"EMPORIO SAO JOSE"_s);
}

// The cancellation's and the reprint's searches among the company's thousands of customers of
// twenty sellers, never analysed and analysed: each boleto's customer, and the customer whose
// seller the supervisor check follows, are read by the customer's whole key. Without
// statistics every index led by the company ties with the key and the sellers' one entry a
// seller is a level shallower: all the company's customers read for each boleto.
TEST(BoletosReimpressao, EachBoletosCustomerIsReadByItsKeyAmongThousands)
{
    Fixture f;
    // Adds customers 5001 to 8000, 3000 in all; X % 20 spreads them over sellers 0 to 19, 150
    // each.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    // Builds the chain the supervisor check follows: customer 10 has seller 3, seller 3 has
    // supervisor 4, and user 9 may see supervisor 4.
    f.db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 3 WHERE COD_CLI = 10"_s);
    f.db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, COD_SUP_VDA) VALUES (1, 3, 4)"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA)"
              " VALUES (1, 9, 4)"_s);
    receivables::BoletoCancelamento b;
    b.codCli = 10;
    db::StatementRecorder gravador;
    // Attached only now, so the inserts above are not recorded and only the searches' statements
    // are examined.
    f.db.setStatementRecorder(&gravador);
    EXPECT_EQ(receivables::SP_ERP_CONSBOLETOSREIMPRESSAOPORBOLID(f.db, u"99"_s, 1).size(), 1);
    EXPECT_EQ(receivables::SP_ERP_CONSBOLETOSREIMPRESSAOPORCODCLI(f.db, 10, 1).size(), 2);
    EXPECT_EQ(receivables::SP_ERP_CONSBOLETOSREIMPRESSAOPORROMID(f.db, 7, 1).size(), 2);
    EXPECT_TRUE(receivables::VisivelPorSupervisor(f.db, 1, 9, b));
    // User 8 has no row for supervisor 4, so the same customer is hidden from that user.
    EXPECT_FALSE(receivables::VisivelPorSupervisor(f.db, 1, 8, b));
    // The recorder is destroyed before the fixture, so the database must let go of it first.
    // Detaching here also keeps the plan check's own statements out of the list.
    f.db.setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "boletos' customers");
}

} // namespace
