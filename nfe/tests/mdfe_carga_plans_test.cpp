// A load's manifest under the statement-plan guard: its totals and its documents read the load's
// invoices from the load, never the company's invoices first, over many invoices of the company.

#include "nfe/mdfe_encerramento.h"
#include "nfe/mdfe_routines.h"
#include "nfe/tests/mdfe_fixture.h"

#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

struct CargaComMuitasNotas : MdfeFixture {
    int carga = 0;
    CargaComMuitasNotas()
    {
        carga = addCarga(15, {100, 200});
        // Invoices of the branch on no load, numbered above the fixture's.
        db().exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
                  " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, VR_NF)"
                  " SELECT 1, 1, 100000 + I, 100000 + I, '1', 10 FROM N"_s);
    }
    void semVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_FALSE(comandos.empty());
        tarvo::testing::ReportScans(
            tarvo::testing::ScansOfBigTables(db(), comandos, {u"NF_LANC"_s}));
    }
};

} // namespace

TEST(MdfeCargaPlanos, TheLoadsTotalsAndDocumentsAreReadFromTheLoad)
{
    CargaComMuitasNotas x;
    db::StatementRecorder gravador;
    x.db().setStatementRecorder(&gravador);
    const TotaisCargaMDFe totais = TotaisDaCargaMDFe(x.db(), 1, x.carga);
    const db::RowSet docs = PRC_NFE_CONS_DOCS_MDFE(x.db(), 1, 1, 15, x.carga);
    x.db().setStatementRecorder(nullptr);
    EXPECT_EQ(totais.qtdNFe, 2);
    EXPECT_DOUBLE_EQ(totais.valor, 300.0);
    EXPECT_EQ(docs.size(), 2);
    x.semVarredura(gravador.statements());
}

// The roads that name a manifest by its number (its states, the vehicle's owner, closing it) read
// its loads through the manifests' numbers, never analysed, over 2,000 manifests of the branch:
// PostgreSQL priced the company's load indexes alike for the one manifest and read every load of
// the company through the shallowest.
TEST(MdfeCargaPlanos, AManifestsLoadsAreReadByItsNumber)
{
    MdfeFixture x;
    x.addCarga(15, {100, 200});
    x.db().exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
                " INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, MDFE_NUM, MDFE_SERIE, MDFE_DIV,"
                " MDFE_SITUACAO) SELECT 1, 1000 + I, ?, 1000 + I, '1', 1, 6 FROM N"_s,
                {QDateTime(QDate(2024, 5, 2), QTime(8, 0))});
    db::StatementRecorder gravador;
    x.db().setStatementRecorder(&gravador);
    const db::RowSet fim = PRC_NFE_CONS_UF_FIM(x.db(), 1, 1, 15);
    PRC_NFE_CONS_UF_PERCURSO(x.db(), {.PCOD_EMP = 1, .PCOD_DIV = 1, .PMDFE_NUM = 15});
    PRC_NFE_CONS_PROPRIETARIO_VEICULO(x.db(), 1, 1, 15);
    const int movidos = MudaSituacaoEncerramentoMDFe(x.db(), {{1, 1, 1500, u"1"_s}}, 7);
    x.db().setStatementRecorder(nullptr);
    ASSERT_EQ(fim.size(), 1);
    EXPECT_EQ(fim.rows.first().first().toString(), u"SP"_s);
    EXPECT_EQ(movidos, 1);
    EXPECT_EQ(x.db().scalar(u"SELECT MDFE_SITUACAO FROM LG_ROMANEIO WHERE ROMID = 1500"_s).toInt(),
              7);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFresh(x.db(), gravador.statements(), {u"LG_ROMANEIO"_s}));
}

// The load's documents among the company's thousands of customers of twenty sellers, never
// analysed and analysed: each invoice's customer, whose city the document is unloaded in, is
// read by the customer's whole key, not through an index led by the company that ties with it.
TEST(MdfeCargaPlanos, EachDocumentsCustomerIsReadByItsKeyAmongThousands)
{
    MdfeFixture x;
    const int carga = x.addCarga(15, {100, 200});
    x.db().exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N"
                " WHERE X < 8000)"
                " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR)"
                " SELECT 1, X, 'CLIENTE ' || X, X % 20 FROM N"_s);
    db::StatementRecorder gravador;
    x.db().setStatementRecorder(&gravador);
    EXPECT_EQ(TotaisDaCargaMDFe(x.db(), 1, carga).qtdNFe, 2);
    EXPECT_EQ(PRC_NFE_CONS_DOCS_MDFE(x.db(), 1, 1, 15, carga).size(), 2);
    EXPECT_EQ(PRC_NFE_CONS_UF_FIM(x.db(), 1, 1, 15).size(), 1);
    x.db().setStatementRecorder(nullptr);
    tarvo::testing::ReportScansFreshThenAnalysed(x.db(), gravador.statements(), {u"TCLIENTES"_s},
                                                 "documents' customers");
}

// A load carrying a sale to customer 1 (São Paulo) and then a purchase returned to supplier 1
// (payment term 99, whose code COD_CLI holds) in Rio de Janeiro: each document is unloaded in its
// own addressee's city, and the manifest ends in the supplier's state.
TEST(MdfeCarga, AReturnToASupplierIsUnloadedInTheSuppliersCity)
{
    MdfeFixture x;
    const int carga = x.addCarga(15, {100, 50});
    x.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, PESSOA, RAZAO_SOCIAL, UF, CIDADE,"
                " ATIVO) VALUES (1, 1, 'J', 'FABRICA RIO LTDA', 'RJ', 2, 'S')"_s);
    const int devolucao =
        x.db()
            .scalar(u"SELECT MAX(L.COD_LANC) FROM NF_LANC L WHERE L.COD_EMP = 1 AND L.COD_CLI = 1"_s)
            .toInt();
    x.db().exec(u"UPDATE NF_LANC SET CPG = 99 WHERE COD_LANC = ?"_s, {devolucao});
    const db::RowSet docs = PRC_NFE_CONS_DOCS_MDFE(x.db(), 1, 1, 15, carga);
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs.value(0, u"COD_MUN_DESCARGA"_s).toInt(), 3304557);
    EXPECT_EQ(docs.value(0, u"MUN_DESCARGA"_s).toString(), u"RIO DE JANEIRO"_s);
    EXPECT_EQ(docs.value(1, u"COD_MUN_DESCARGA"_s).toInt(), 3550308);
    const db::RowSet fim = PRC_NFE_CONS_UF_FIM(x.db(), 1, 1, 15);
    ASSERT_EQ(fim.size(), 1);
    EXPECT_EQ(fim.rows.first().first().toString(), u"RJ"_s);
}
