// The vehicle follow-up: the routine's rows (the vehicle's loads and events of the period, in
// time order, of the company only), the vehicles offered and the report's page dump.

#include "logistics/regras/acompanhamento_veiculo.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Vehicle 7 of company 1 with two loads (01/03 and 05/03) and one event (03/03), a load of
// 10/03 outside the period, and company 2's vehicle 7 with a load of its own.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    static QDateTime em(int dia, int hora)
    {
        return QDateTime(QDate(2025, 3, dia), QTime(hora, 0));
    }

    Fixture()
    {
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA) VALUES"
                " (1, 7, 'VW 24.280', 'ABC1D23'), (1, 12, 'VAN', 'XYZ9K87'),"
                " (2, 7, 'OUTRA', 'OUT0A00')"_s);
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 1, 'CARLOS'),"
                " (1, 2, 'PAULO')"_s);
        db.exec(u"INSERT INTO LG_EVENTO_VEICULO (COD_EMP, COD_EVTO, COD_FIL, DESCRICAO) VALUES"
                " (1, 1, 1, 'ABASTECIMENTO')"_s);
        const char *carga = "INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, COD_VEI, COD_MOT, DATA,"
                            " KMINI, KMFIM, DATHORSAI, DATHORCHG, PESBRU)"
                            " VALUES (?, ?, 7, 1, ?, ?, ?, ?, ?, ?)";
        db.exec(QString::fromLatin1(carga),
                {1, 501, em(5, 0), 1200, 1350, em(5, 7), em(5, 18), 3210.5});
        db.exec(QString::fromLatin1(carga),
                {1, 500, em(1, 0), 1000, 1100, em(1, 7), em(1, 17), 1500});
        db.exec(QString::fromLatin1(carga),
                {1, 502, em(10, 0), 1400, 1500, em(10, 7), em(10, 17), 100});
        db.exec(QString::fromLatin1(carga), {2, 900, em(2, 0), 1, 2, em(2, 7), em(2, 8), 1});
        db.exec(u"INSERT INTO LG_LANC_EVENTO_VEICULO (COD_EMP, COD_LANC, COD_FIL, COD_VEI,"
                " COD_MOT, COD_EVTO, DATAHORA, KM, VALOR, OBS, USUARIO, DATAHORA_ULT_ALT)"
                " VALUES (1, 1, 1, 7, 2, 1, ?, 1150, 450.9, 'POSTO CENTRO', 'ANA', ?)"_s,
                {em(3, 9), em(3, 9)});
    }
};

} // namespace

TEST(AcompanhamentoVeiculo, TheVehiclesLoadsAndEventsOfThePeriodInTimeOrder)
{
    Fixture f;
    const db::RowSet rows =
        ConsultaAcompanhamentoVeiculo(f.db, 1, 7, QDate(2025, 3, 1), QDate(2025, 3, 5));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.value(0, u"ROMID"_s).toInt(), 500);
    EXPECT_EQ(rows.value(0, u"MOTORISTA"_s).toString(), u"CARLOS"_s);
    EXPECT_EQ(rows.value(0, u"OBSERVACAO"_s).toString(), u"Peso Bruto: 1.500,00"_s);
    EXPECT_TRUE(rows.value(1, u"ROMID"_s).isNull());
    EXPECT_EQ(rows.value(1, u"EVENTO"_s).toString(), u"ABASTECIMENTO"_s);
    EXPECT_EQ(rows.value(1, u"KMINI"_s).toInt(), 1150);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VALOR"_s).toDouble(), 450.9);
    EXPECT_EQ(rows.value(1, u"MOTORISTA"_s).toString(), u"PAULO"_s);
    EXPECT_EQ(rows.value(2, u"ROMID"_s).toInt(), 501);
    EXPECT_TRUE(
        ConsultaAcompanhamentoVeiculo(f.db, 1, 12, QDate(2025, 3, 1), QDate(2025, 3, 31)).isEmpty());
    // One day: both dates the same.
    EXPECT_EQ(ConsultaAcompanhamentoVeiculo(f.db, 1, 7, QDate(2025, 3, 10), QDate(2025, 3, 10))
                  .size(),
              1);
}

TEST(AcompanhamentoVeiculo, VehiclesAreOfferedByZeroFilledCode)
{
    Fixture f;
    EXPECT_EQ(ItensVeiculosAcompanhamento(f.db, 1),
              (QStringList{u"007-VW 24.280-ABC1D23"_s, u"012-VAN-XYZ9K87"_s}));
    EXPECT_EQ(CodigoVeiculoDoItem(u"007-VW 24.280-ABC1D23"_s), 7);
}

TEST(AcompanhamentoVeiculo, TheReportsPages)
{
    Fixture f;
    const db::RowSet rows =
        ConsultaAcompanhamentoVeiculo(f.db, 1, 7, QDate(2025, 3, 1), QDate(2025, 3, 5));
    const report::Document doc = RelatorioAcompanhamentoVeiculo(
        rows, u"007-VW 24.280-ABC1D23"_s, QDate(2025, 3, 1), QDate(2025, 3, 5),
        QDateTime(QDate(2025, 3, 6), QTime(9, 30)));
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(doc), QStringLiteral(TARVO_TEST_DATA "/acompanhamento_veiculo.txt"));
}
