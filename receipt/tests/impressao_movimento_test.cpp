// The movement printout's routine: one row per item with the header repeated, the partner
// named by the movement's FLAG, the CFOP with its description.

#include "receipt/entrada/impressao_movimento.h"
#include "receipt/entrada/nf_complementar.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;

namespace {

// Movement 40 returns goods of customer 8 under CFOP 1202; supplier 8 exists too under another
// name, so the FLAG decides who is named. Items 2 and 1 are stored out of order.
struct ImpressaoFixture {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema,
         purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
         catalogue::registerCatalogueSchema, sales::registerSalesSchema,
         inventory::registerInventorySchema, stock::registerStockSchema,
         receipt::registerReceiptSchema}};
    db::Database &db = t.db();

    ImpressaoFixture()
    {
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST) VALUES"
                " (1, 2, '1202', 'DEVOLUCAO DE VENDA', 'E'), (2, 2, '1202', 'ALHEIA', 'E')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES"
                " (1, 8, 'MERCADO BOA VISTA LTDA')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) VALUES"
                " (1, 8, 'CEREAIS DO SUL SA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 10, 'ARROZ TIPO 1'), (1, 20, 'FEIJAO CARIOCA')"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DOC, SERIE,"
                " DATA, DT_EMISSAO, DT_SAIDA, OBS, VR_PRODUTOS) VALUES"
                " (1, 40, 1, 8, 'C', '1202', 7788, '1', ?, ?, ?, 'DEVOLUCAO PARCIAL', -25.5)"_s,
                {QDateTime(QDate(2026, 3, 16), QTime(0, 0)),
                 QDateTime(QDate(2026, 3, 14), QTime(0, 0)),
                 QDateTime(QDate(2026, 3, 15), QTime(0, 0))});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
                " COD_FIL_EST_FISICO)"
                " VALUES (1, 40, 2, '20', -1.5, 7, -10.5, 1), (1, 40, 1, '10', 3, 5, 15, 1)"_s);
    }
};

} // namespace

TEST(ImpressaoMovimento, OneRowPerItemWithTheHeaderAndThePartnerOfTheFlag)
{
    ImpressaoFixture f;
    struct Caso {
        const char *flag;
        QString parceiro;
    };
    for (const Caso &c : {Caso{"C", u"8-MERCADO BOA VISTA LTDA"_s},
                          Caso{"F", u"8-CEREAIS DO SUL SA"_s}}) {
        SCOPED_TRACE(c.flag);
        const db::RowSet r = PRC_ERP_CONSLANC_ENTRADA(f.db, 1, 40, QString::fromLatin1(c.flag));
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r.value(0, u"ITEM"_s).toInt(), 1);
        EXPECT_EQ(r.value(1, u"ITEM"_s).toInt(), 2);
        EXPECT_EQ(r.value(0, u"PRODUTO"_s).toString(), u"10"_s);
        EXPECT_EQ(r.value(1, u"DESCRICAO"_s).toString(), u"FEIJAO CARIOCA"_s);
        EXPECT_DOUBLE_EQ(r.value(1, u"QTD"_s).toDouble(), -1.5);
        EXPECT_DOUBLE_EQ(r.value(1, u"VR_TOTAL"_s).toDouble(), -10.5);
        for (qsizetype row : {0, 1}) {
            EXPECT_EQ(r.value(row, u"FORNECEDOR"_s).toString(), c.parceiro);
            EXPECT_EQ(r.value(row, u"CFOP"_s).toString(), u"1202-DEVOLUCAO DE VENDA"_s);
            EXPECT_EQ(r.value(row, u"LANC"_s).toInt(), 40);
            EXPECT_EQ(r.value(row, u"DOC"_s).toInt(), 7788);
            EXPECT_EQ(r.value(row, u"OBS"_s).toString(), u"DEVOLUCAO PARCIAL"_s);
            EXPECT_EQ(r.value(row, u"DT_EMISSAO"_s).toDate(), QDate(2026, 3, 14));
            EXPECT_DOUBLE_EQ(r.value(row, u"VR_PRODUTOS"_s).toDouble(), -25.5);
        }
    }
}

TEST(ImpressaoMovimento, AnotherCompanysOrAMissingMovementHasNoRows)
{
    ImpressaoFixture f;
    EXPECT_TRUE(PRC_ERP_CONSLANC_ENTRADA(f.db, 2, 40, u"C"_s).isEmpty());
    const db::RowSet r = PRC_ERP_CONSLANC_ENTRADA(f.db, 1, 41, u"C"_s);
    EXPECT_TRUE(r.isEmpty());
    // Its columns are still the printout's.
    EXPECT_GE(r.columnIndex(u"VR_PRODUTOS"_s), 0);
}

TEST(ImpressaoMovimento, TheRoutineReadsTheMovementByItsKeys)
{
    ImpressaoFixture f;
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    PRC_ERP_CONSLANC_ENTRADA(f.db, 1, 40, u"C"_s);
    f.db.setStatementRecorder(nullptr);
    // Header, partner, items: three reads for any number of items.
    int leituras = 0;
    for (const db::RecordedStatement &s : gravador.statements())
        leituras += s.sql.startsWith(u"SELECT"_s) ? s.runs : 0;
    EXPECT_EQ(leituras, 3);
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(f.db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}

TEST(NFComplementar, TheComplementedMovementIsOfThePartnerAndNotLater)
{
    const QDate hoje(2026, 3, 16);
    const QString outroFornecedor =
        u"Lançamento deve ser do mesmo fornecedor da nota a ser complementada!"_s;
    const QString posterior = u"Data do lançamento a ser complementado deve ser menor que a do "
                              "lançamento atual!"_s;
    struct Caso {
        int codForn;
        QDate data;
        QString recusa;
    };
    for (const Caso &c : {Caso{5, hoje, QString()}, Caso{5, hoje.addDays(-30), QString()},
                          Caso{5, hoje.addDays(1), posterior},
                          Caso{6, hoje.addDays(-1), outroFornecedor}}) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(ValidaLancamentoComplementado({77, c.codForn, c.data}, 5, hoje), c.recusa);
    }
}
