#include "logistics/entrega_sindicato.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Load 12 of company 1 with two orders; the company's message for the union layout.
TEST(RelatorioEntregaSindicato, TitleRowsAndTotalMatchTheirPageDump)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    const char *const rows[] = {
        "INSERT INTO TPARAMETROS (COD_EMP, TIPO_IMP_ROM, MSG_SIND) VALUES (1, '8',"
        " 'CONFIRA A CARGA ANTES DE SAIR')",
        "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
        " (1, 7, 'MERCADO BOM LTDA', 'BOM')",
        "INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 2, '28 DIAS')",
        "INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'CARLOS')",
        "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
        " VR_PEDIDO, SERIE) VALUES (1, 50, 1, 7, 5, 2, 150.5, '0'), (1, 51, 1, 7, 5, 2, 1000, '0')",
        "INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'NORTE')",
        "INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 2, 'JOSE')",
        "INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES (1, 1, 'BAU', 'ABC1D23')",
        "INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE, COD_FIL, TIPO,"
        " SEQ) VALUES (1, 12, 50, 'PD', '0', 1, '0', 1), (1, 12, 51, 'PD', '0', 1, '0', 2)",
    };
    for (const char *sql : rows)
        db.exec(QString::fromUtf8(sql));
    db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_VEI, COD_MOT, ITNCOD, AJUDANTE,"
            " DATHORSAI, PESLIQ, PESBRU, QTDENT, SITUACAO) VALUES (1, 12, ?, 1, 2, 3, 'PEDRO', ?,"
            " 812.5, 840.25, 1, '1')"_s,
            {QDateTime(QDate(2026, 3, 4), QTime()), QDateTime(QDate(2026, 3, 4), QTime(7, 30))});
    const report::Document d =
        RelatorioEntregaSindicato(db, 1, 12, QDateTime(QDate(2026, 3, 4), QTime(8, 0)));
    tarvo::testing::expectMatchesGolden(report::dumpPages(d),
                                        TARVO_TEST_DATA "/romaneio_layout8.dump"_L1);
}

} // namespace
