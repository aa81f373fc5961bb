// Deliveries per driver: the documents of the driver's loads of the period (orders and
// invoices, with their customers, values, occurrences and trip) and the report's page dump.

#include "logistics/regras/entregas_motorista.h"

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

// Driver 3 (CARLOS) drove load 60 on 02/03/2025 with order 10 and invoice 500/1 (of order 11)
// and load 61 on 20/03; driver 4 drove load 62. Company 2 has its own driver 3 and load 90.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    static QDateTime dia(int d, int h = 0) { return QDateTime(QDate(2025, 3, d), QTime(h, 0)); }

    Fixture()
    {
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 3, 'CARLOS'),"
                " (1, 4, 'ANDRE'), (2, 3, 'OUTRO')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'CENTRO')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES"
                " (1, 7, 'VW', 'ABC1D23')"_s);
        db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO) VALUES"
                " (1, 2, 'CLIENTE AUSENTE')"_s);
        const QString carga =
            u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_MOT, ITNCOD, COD_VEI, SITUACAO,"
            " AJUDANTE, CONFERENTE, KMINI, KMFIM, DATHORSAI, DATHORCHG, PESLIQ, PESBRU)"
            " VALUES (?, ?, ?, ?, 1, 7, '2', 'JOSE', 'MARIA', 100, 180, ?, ?, 900, 950.5)"_s;
        db.exec(carga, {1, 60, dia(2), 3, dia(2, 7), dia(2, 16)});
        db.exec(carga, {1, 61, dia(20), 3, dia(20, 7), dia(20, 16)});
        db.exec(carga, {1, 62, dia(2), 4, dia(2, 7), dia(2, 16)});
        db.exec(carga, {2, 90, dia(2), 3, dia(2, 7), dia(2, 16)});
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 9, 'CAMPINAS')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE)"
                " VALUES (1, 8, 'MERCADO CENTRAL LTDA', 'MERCADO CENTRAL', 9),"
                " (1, 9, 'PADARIA SOL LTDA', 'PADARIA SOL', 9)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES (1, 1, 'VENDA')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 2, 'PEDRO')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, TIPO_MOVTO,"
                " SITUACAO, VR_PEDIDO, DT_ENTREGA) VALUES (1, 10, 1, 8, 2, 1, 'F', 1500.75, ?),"
                " (1, 11, 1, 9, 2, 1, 'F', 300, ?)"_s,
                {dia(2), dia(3)});
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, VR_NF)"
                " VALUES (1, 1, 70, 500, '1', 9, 320.4)"_s);
        db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 70, 11)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, TIPO, COD_ORM) VALUES (1, 60, 10, 'PD', '', 1, '0', NULL),"
                " (1, 60, 500, 'NF', '1', 1, '2', 2), (1, 61, 10, 'PD', '', 1, '0', NULL),"
                " (1, 62, 11, 'PD', '', 1, '0', NULL), (2, 90, 10, 'PD', '', 1, '0', NULL)"_s);
    }
};

} // namespace

TEST(EntregasMotorista, TheDocumentsOfTheDriversLoadsOfThePeriod)
{
    Fixture f;
    const db::RowSet rows =
        ConsultaEntregasPorMotorista(f.db, 1, 3, QDate(2025, 3, 1), QDate(2025, 3, 5));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"COD_PED"_s).toInt(), 10);
    EXPECT_EQ(rows.value(0, u"TIPO_DOCTO"_s).toString(), u"PD"_s);
    EXPECT_EQ(rows.value(0, u"NOME_FANTASIA"_s).toString(), u"MERCADO CENTRAL"_s);
    EXPECT_EQ(rows.value(0, u"CIDADE"_s).toString(), u"CAMPINAS"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_PAR"_s).toDouble(), 1500.75);
    EXPECT_EQ(rows.value(0, u"VENDEDOR"_s).toString(), u"PEDRO"_s);
    EXPECT_EQ(rows.value(0, u"APELIDO"_s).toString(), u"VENDA"_s);
    EXPECT_EQ(rows.value(0, u"MOTORISTA"_s).toString(), u"CARLOS"_s);
    EXPECT_EQ(rows.value(1, u"COD_PED"_s).toInt(), 500);
    EXPECT_EQ(rows.value(1, u"PEDIDO"_s).toInt(), 11) << "the invoice's order";
    EXPECT_DOUBLE_EQ(rows.value(1, u"VR_PAR"_s).toDouble(), 320.4);
    EXPECT_EQ(rows.value(1, u"OCORRENCIA"_s).toString(), u"CLIENTE AUSENTE"_s);
    EXPECT_EQ(rows.value(1, u"DT_ENTREGA"_s).toDateTime().date(), QDate(2025, 3, 3));
    EXPECT_EQ(rows.value(1, u"PLACA"_s).toString(), u"ABC1D23"_s);
    // One day: both dates the same; a driver without loads gives nothing.
    EXPECT_EQ(ConsultaEntregasPorMotorista(f.db, 1, 3, QDate(2025, 3, 20), QDate(2025, 3, 20))
                  .size(),
              1);
    EXPECT_TRUE(
        ConsultaEntregasPorMotorista(f.db, 1, 5, QDate(2025, 3, 1), QDate(2025, 3, 31)).isEmpty());
    const QList<MotoristaEntregas> motoristas = MotoristasEntregas(f.db, 1);
    ASSERT_EQ(motoristas.size(), 2) << "the company's drivers";
    EXPECT_EQ(motoristas.first().nome, u"ANDRE"_s);
}

TEST(EntregasMotorista, TheReportsPages)
{
    Fixture f;
    const db::RowSet rows =
        ConsultaEntregasPorMotorista(f.db, 1, 3, QDate(2025, 3, 1), QDate(2025, 3, 31));
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(RelatorioEntregasPorMotorista(rows, u"CARLOS"_s, QDate(2025, 3, 1),
                                                        QDate(2025, 3, 31),
                                                        QDateTime(QDate(2025, 4, 1), QTime(8, 0)))),
        QStringLiteral(TARVO_TEST_DATA "/entregas_motorista.txt"));
}
