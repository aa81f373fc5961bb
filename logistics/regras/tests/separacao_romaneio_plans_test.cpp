// The separation listings under the statement-plan guard: a company of many loads, orders and
// customers, each listing read by load and by vehicle before and after statistics are gathered;
// the load documents count as big tables too, since years of loads pile up there.

#include "logistics/regras/separacao_romaneio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Keep this a multiple of five: there are 3000 / 5 = 600 loads, and order 3000 goes to load 1 +
// 2999 / 5 = 600. With 3001 orders the last one would go to load 601, which is not inserted.
constexpr int kPedidos = 3000;

struct PlanosSeparacao : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    purchasing::registerPurchasingSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosSeparacao()
    {
        // Yields 1 up to the first bound value, so the row count comes first in the parameter list
        // and the statement's own values follow it, as the date does for the orders.
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 1, 'SECOS'), (1, 2, 'FRIOS')"_s);
        // Even product codes fall in sector 1 and odd ones in sector 2, which decides what the
        // sector condition in consulta() leaves.
        db.exec(n + u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_SET, FATOR,"
                    " PE_QTD) SELECT 1, I, 'PRODUTO', 1 + I % 2, 6, 2 FROM N"_s,
                {500});
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) SELECT 1, I,"
                    " 'CLIENTE' FROM N"_s,
                {300});
        // One load in ten to vehicle 1; a day's deliveries are some forty orders.
        db.exec(n + u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, ITNCOD, COD_VEI) SELECT 1, I, 1,"
                    " 1 + I % 10 FROM N"_s,
                {kPedidos / 5});
        db.exec(n + u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, DT_ENTREGA)"
                    " SELECT 1, I, 1 + I % 300, 'F', ? FROM N"_s,
                {kPedidos, QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
        // Order 249 falls on 10 January (249 % 60 = 9) and order 250 on the 11th. Both are on load
        // 50, which goes to vehicle 1, so the two-day range in consulta() finds rows.
        for (int dia = 0; dia < 60; ++dia)
            db.exec(u"UPDATE PV_PEDIDO SET DT_ENTREGA = ? WHERE COD_EMP = 1 AND COD_PED % 60 = ?"_s,
                    {QDateTime(QDate(2026, 1, 1).addDays(dia), QTime(0, 0)), dia});
        // Load 5 holds orders 21 to 25, hence products 22 to 26; the condition on SECOS keeps 22,
        // 24 and 26 of them.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, CANCELADO)"
                " SELECT COD_EMP, COD_PED, 1, CAST(1 + COD_PED % 500 AS VARCHAR(25)), 12, 'N'"
                " FROM PV_PEDIDO"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, SEQ) SELECT COD_EMP, 1 + (COD_PED - 1) / 5, COD_PED, 'PD', '', 1, 1"
                " FROM PV_PEDIDO"_s);
    }

    // The listings must return rows, so that the recorded plans belong to queries that find
    // something. EXPECT is used because ASSERT needs a void function, and because the recorder
    // still has to be detached after a failure.
    std::vector<db::RecordedStatement> consulta()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        FiltroSeparacao porCarga;
        porCarga.romaneio = u"5"_s;
        porCarga.setorItem = u"001-SECOS"_s;
        FiltroSeparacao porVeiculo;
        porVeiculo.busca = BuscaSeparacao::Veiculo;
        porVeiculo.veiculo = 1;
        porVeiculo.inicio = QDate(2026, 1, 10);
        porVeiculo.fim = QDate(2026, 1, 11);
        for (ListagemSeparacao l : {ListagemSeparacao::Pedidos, ListagemSeparacao::Produtos,
                                    ListagemSeparacao::CaixaPalete})
            EXPECT_FALSE(ConsultaSeparacao(db, 1, l, porCarga).isEmpty());
        for (ListagemSeparacao l : {ListagemSeparacao::Pedidos, ListagemSeparacao::Produtos})
            EXPECT_FALSE(ConsultaSeparacao(db, 1, l, porVeiculo).isEmpty());
        // The recorder is a local of this method, so the database must let go of it before the
        // return destroys it.
        db.setStatementRecorder(nullptr);
        return gravador.statements();
    }

    void semVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        // Three listings by load and two by vehicle, one statement each. With another count ASSERT
        // leaves this helper before the plans are examined, but the calling test goes on.
        ASSERT_EQ(comandos.size(), 5u);
        QStringList grandes = tarvo::testing::LargeTables();
        grandes << u"LG_ROMANEIO"_s << u"LG_ROMANEIO_ITENS"_s;
        tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, comandos, grandes));
    }
};

} // namespace

TEST_F(PlanosSeparacao, EveryListingReadsItsLoadOrItsDaysByKeyWithAndWithoutStatistics)
{
    // The run without statistics has to come first, since nothing here takes them away again.
    semVarredura(consulta());
    db::updateStatistics(db);
    semVarredura(consulta());
}
