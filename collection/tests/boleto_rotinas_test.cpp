/*
 * Runs the boleto routines that write a TradeMaster status and that look up a customer's
 * contractual discount, against rows seeded in a BoletoFixture. Results are read back by plain SQL
 * or from output variables filled beforehand with marker values. The last test also records the
 * statements the discount lookup runs and hands them to the plan checks, so a change to that SQL
 * can fail here even when the discount stays right.
 */
#include "collection/boleto_rotinas.h"

#include "receivables/tests/boleto_fixture.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using boleto_fixture::BoletoFixture;

// The three rows share the title 1520-3 and differ by company or by bank and wallet, so an update
// that drops one of those conditions moves a second row and shows in the list.
TEST(AtualizaStatusTradeMaster, ChangesOnlyTheCompanysBoletosOfThatWallet)
{
    BoletoFixture f;
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, COD_BAN, COD_CAR,"
              " STATUS_TRADEMASTER) VALUES (1, 1, '1520-3', '001', '17', 0),"
              " (2, 1, '1520-3', '001', '17', 0), (1, 2, '1520-3', '237', '09', 0)"_s);
    // The blanks around the title and the number are deliberate: the row is found and the number
    // stored without them. Status 'E' is written as 1.
    AtualizaStatusTradeMaster(f.db, 1, u"001"_s, u"17"_s, u" 1520-3 "_s, u"E"_s, u" 123456789015 "_s);
    // Reads the table afresh on each call as company/number:status:DV, sorted so that the lists
    // compare in a fixed order. A null DV prints as nothing, as in 1/2:0:.
    const auto estado = [&f] {
        QStringList out;
        QSqlQuery q = f.db.exec(u"SELECT COD_EMP, NOSSONUMERO, STATUS_TRADEMASTER, NOSSONUMERO_DV"
                                " FROM CB_BOLETOCOBRANCA ORDER BY COD_EMP, NOSSONUMERO"_s);
        while (q.next())
            out << u"%1/%2:%3:%4"_s.arg(q.value(0).toString(), q.value(1).toString(),
                                       q.value(2).toString(), q.value(3).toString());
        return out;
    };
    EXPECT_EQ(estado(), (QStringList{u"1/1:1:123456789015"_s, u"1/2:0:"_s, u"2/1:0:"_s}));
    // 'C' takes the status back to 0, and an empty number keeps the one already stored.
    AtualizaStatusTradeMaster(f.db, 1, u"001"_s, u"17"_s, u"1520-3"_s, u"C"_s, QString());
    EXPECT_EQ(estado(), (QStringList{u"1/1:0:123456789015"_s, u"1/2:0:"_s, u"2/1:0:"_s}));
}

TEST(ObtemDescontoContratualCliente, TheContractInForceOfTheCompany)
{
    BoletoFixture f;
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ) VALUES (1, 10, '11444777000161'),"
              " (2, 10, '99888777000100')"_s);
    // Company 2's customer 10 has another CNPJ; an expired contract and an order-only one do
    // not count; the full-CNPJ contract of company 1 does.
    f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ, CNPJ_BASE,"
              " CNPJ_COMPLETO, PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA,"
              " TIPO_INSTRUCAO_DESCONTO, CASAS_DECIMAIS) VALUES"
              " (1, 1, 'B', '11444777', NULL, 9, '2000-01-01', '2001-12-31', '0', 2),"
              " (1, 2, 'B', '11444777', NULL, 8, '2000-01-01', '2999-12-31', '2', 2),"
              " (1, 3, 'C', NULL, '11444777000161', 1.5, '2000-01-01', '2999-12-31', '0', 1)"_s);
    // Markers that no lookup here would give, to tell an output left alone from one that was
    // cleared.
    double valor = -1;
    double perc = -1;
    QString tipo = u"x"_s;
    QString texto = u"x"_s;
    // Without a contract the value keeps its marker while both texts are emptied, so a caller must
    // go by the returned bool and not by the value.
    EXPECT_FALSE(ObtemDescontoContratualCliente(f.db, 2, 10, valor, perc, 100, tipo, texto));
    EXPECT_EQ(valor, -1); // untouched
    EXPECT_TRUE(tipo.isEmpty());
    EXPECT_TRUE(texto.isEmpty());
    // The percentage shows which contract was taken: the expired one would give 9 and the
    // order-only one 8. 1.5% of 100.005 is 1.500075, rounded to cents as 1.50.
    EXPECT_TRUE(ObtemDescontoContratualCliente(f.db, 1, 10, valor, perc, 100.005, tipo, texto));
    EXPECT_DOUBLE_EQ(valor, 1.50);
    EXPECT_DOUBLE_EQ(perc, 1.5);
    EXPECT_EQ(tipo, u"0"_s);
    EXPECT_EQ(texto, u"Desconto contratual de 1,5% (R$ 1,50) para pagamento até o vencimento"_s);
}

// Among a company's 3,000 customers of twenty sellers, never analysed: the customer whose
// contract the boleto's discount looks for is read by the customer's whole key, in the first
// run's plan and the one the server reuses, not through the sellers' index (one entry a
// seller, shallower than the key's) with all the company's customers read for the one.
TEST(ObtemDescontoContratualCliente, TheCustomerIsReadByItsKeyAmongThousandsNeverAnalysed)
{
    BoletoFixture f;
    // X % 20 spreads the customers evenly, 150 to a seller, and all of them belong to company 1,
    // so the company alone narrows nothing.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ, VENDEDOR)"
              " SELECT 1, X, '11444777000161', X % 20 FROM N"_s);
    f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ, CNPJ_BASE,"
              " CNPJ_COMPLETO, PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA,"
              " TIPO_INSTRUCAO_DESCONTO, CASAS_DECIMAIS) VALUES"
              " (1, 1, 'C', NULL, '11444777000161', 2, '2000-01-01', '2999-12-31', '0', 2)"_s);
    // Attached only around the call, so that the inserts above are not among the statements
    // checked. It is detached before the checks run because it is a local that is destroyed before
    // f, and the database would be left pointing at it.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const auto r = SP_ERP_GETDESCONTOCONTRATUAL_CLIENTE(f.db, 1, 1500, 100);
    f.db.setStatementRecorder(nullptr);
    // The contract is tied to the customer only by CNPJ, so finding the 2% shows that the
    // customer's row was really read.
    EXPECT_DOUBLE_EQ(r.PPERC_DESCONTO, 2);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "contract's customer");
}
