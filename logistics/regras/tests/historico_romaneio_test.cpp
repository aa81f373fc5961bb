// The load history: a load's figures (orders and invoices, cost, value, distance, time and
// occupation), the filters, the company-scoped cost right and the report's page dump.

#include "logistics/regras/historico_romaneio.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Company 1: itineraries 1 NORTE and 2 SUL, vehicles 7 (capacity 5000 kg) and 9 (none).
// Load 500 (01/03, NORTE, vehicle 7, situation 2) carries orders 10 and 11 and invoice 77
// of order 12; load 501 (02/03, SUL, vehicle 9, open) carries nothing; load 502 is dated
// 10/03. Company 2's load 900 is dated 01/03 too.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    // A reference into the database that `t` owns. `t` must stay declared above it, because
    // members are initialised in declaration order.
    db::Database &db = t.db();

    // Every date of the fixture falls in March 2025, the month that `historico()` searches from
    // the 1st to the 5th.
    static QDateTime em(int dia, int hora, int minuto = 0)
    {
        return QDateTime(QDate(2025, 3, dia), QTime(hora, minuto));
    }

    Fixture()
    {
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'NORTE'),"
                " (1, 2, 'SUL'), (2, 3, 'OUTRA')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, CAPAC_KG) VALUES"
                " (1, 7, 'VW 24.280', 5000), (1, 9, 'VAN', NULL), (2, 4, 'OUTRO', 100)"_s);
        // One statement with a placeholder for each column serves all four loads, so the values
        // below must keep the column order.
        const QString carga =
            u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, ITNCOD, COD_VEI, SITUACAO, PESBRU,"
            " KMINI, KMFIM, DATHORSAI, DATHORCHG, QTDENT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
        // An invalid QVariant is bound as SQL NULL. It stands for an arrival, a final odometer
        // reading or a departure that was not recorded.
        const QVariant nulo;
        // Closed trip with every figure present: odometer 1000 to 1180, out on 01/03 at 07:00,
        // back on 02/03 at 10:30, 1250.5 kg on a vehicle that takes 5000.
        db.exec(carga, {1, 500, em(1, 0), 1, 7, u"2"_s, 1250.5, 1000, 1180, em(1, 7), em(2, 10, 30), 3});
        // Left but did not return: no final odometer and no arrival. Its vehicle 9 has a NULL
        // capacity, so the 300 kg have nothing to be measured against.
        db.exec(carga, {1, 501, em(2, 0), 2, 9, u"0"_s, 300, 50, nulo, em(2, 8), nulo, 0});
        // The one load in situation 3, dated after the searched period. A search for situation 3
        // that ignored the dates would find it.
        db.exec(carga, {1, 502, em(10, 0), 1, 7, u"3"_s, 10, 1, 2, nulo, nulo, 1});
        db.exec(carga, {2, 900, em(1, 0), 3, 4, u"2"_s, 99, 1, 2, nulo, nulo, 1});
        // Order 10 exists in both companies. Joining the items to the orders without the company
        // would bring the 9999 of company 2 into load 500.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, VR_PEDIDO, VR_CUSTO) VALUES"
                " (1, 10, 1, 1000.10, 600.05), (1, 11, 1, 500, 300), (1, 12, 1, 250.25, 100),"
                " (2, 10, 1, 9999, 9999)"_s);
        // For an 'NF' item COD_PED holds the invoice number, 77, and not an order code. The orders
        // behind it have to be found through the invoice.
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL) VALUES (1, 500, 10, 'PD', '', 1), (1, 500, 11, 'PD', '', 1),"
                " (1, 500, 77, 'NF', '1', 1), (2, 900, 10, 'PD', '', 1)"_s);
        // Invoice 77 of series 1 is entry 40, and NF_PEDIDO ties entry 40 to order 12. That chain
        // is how the 250.25 of order 12 reaches the load.
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE) VALUES"
                " (1, 1, 40, 77, '1')"_s);
        db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 40, 12)"_s);
    }

    // The defaults filter nothing: 0 stands for all itineraries or vehicles and "T" for all
    // situations. Company 1 and the period of 1 to 5 March are fixed.
    db::RowSet historico(int itinerario = 0, const QString &situacao = u"T"_s, int veiculo = 0)
    {
        FiltroHistoricoRomaneio f;
        f.inicio = QDate(2025, 3, 1);
        f.fim = QDate(2025, 3, 5);
        f.itinerario = itinerario;
        f.situacao = situacao;
        f.veiculo = veiculo;
        return ConsultaHistoricoRomaneio(db, 1, f);
    }
};

// Keeps the order of the rows, so a comparison with a list checks the sorting of the query as well
// as its content.
QList<int> cargas(const db::RowSet &rows)
{
    QList<int> out;
    for (qsizetype i = 0; i < rows.size(); ++i)
        out << rows.value(i, u"ROMID"_s).toInt();
    return out;
}

} // namespace

TEST(HistoricoRomaneio, ALoadsFiguresFromItsOrdersAndTrip)
{
    Fixture f;
    const db::RowSet rows = f.historico();
    // Stops the test on a mismatch, since the checks below read rows 0 and 1 by position.
    ASSERT_EQ(cargas(rows), (QList<int>{500, 501})) << "the company's loads of the period";
    EXPECT_EQ(rows.value(0, u"ITNDES"_s).toString(), u"NORTE"_s);
    // The load stores the digit 2; the query returns its description.
    EXPECT_EQ(rows.value(0, u"SITUACAO"_s).toString(), u"FECHADO E CONFERIDO"_s);
    EXPECT_EQ(rows.value(0, u"QTD_PED"_s).toInt(), 3) << "two orders and one invoice";
    EXPECT_EQ(rows.value(0, u"QTD_ENT"_s).toInt(), 3);
    // Costs of orders 10, 11 and 12: 600.05 + 300 + 100 = 1000.05. Order 12 counts although only
    // its invoice is on the load.
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_CUSTO"_s).toDouble(), 1000.05);
    // Values of the same three orders: 1000.10 + 500 + 250.25 = 1750.35.
    EXPECT_DOUBLE_EQ(rows.value(0, u"VR_TOTAL"_s).toDouble(), 1750.35);
    EXPECT_EQ(rows.value(0, u"KMTOT"_s).toInt(), 180);
    // From 07:00 to 10:30 of the next day is 27 and a half hours. The hours run on past 24 instead
    // of turning into a day.
    EXPECT_EQ(rows.value(0, u"TOTDAT"_s).toString(), u"27:30"_s);
    // 1250.5 / 5000 * 100 = 25.01 per cent of the vehicle's capacity.
    EXPECT_DOUBLE_EQ(rows.value(0, u"PERC_OCUP_FROTA"_s).toDouble(), 25.01);
    EXPECT_EQ(rows.value(0, u"VEICULO"_s).toString(), u"VW 24.280"_s);
    // Without arrival, or a vehicle without capacity: no distance, time or occupation.
    EXPECT_EQ(rows.value(1, u"KMTOT"_s).toInt(), 0);
    // In Qt a null string equals an empty one, so this accepts either a NULL column or an empty
    // text.
    EXPECT_EQ(rows.value(1, u"TOTDAT"_s).toString(), QString());
    EXPECT_DOUBLE_EQ(rows.value(1, u"PERC_OCUP_FROTA"_s).toDouble(), 0.0);
    EXPECT_EQ(rows.value(1, u"QTD_PED"_s).toInt(), 0);
}

TEST(HistoricoRomaneio, TheFiltersOfItineraryVehicleAndSituation)
{
    Fixture f;
    struct Caso {
        int itinerario;
        const char16_t *situacao;
        int veiculo;
        QList<int> esperadas;
    };
    // The filters combine: itinerary 2 with situation 2 finds nothing, because the only load of
    // SUL in the period is open. Situation 3 finds nothing because load 502 lies outside the
    // period.
    const Caso casos[] = {
        {0, u"T", 0, {500, 501}}, {1, u"T", 0, {500}},  {0, u"0", 0, {501}},
        {0, u"T", 9, {501}},      {2, u"2", 0, {}},     {0, u"3", 0, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(cargas(f.historico(c.itinerario, QString::fromUtf16(c.situacao), c.veiculo)),
                  c.esperadas)
            << c.itinerario << " " << QString::fromUtf16(c.situacao).toStdString() << " "
            << c.veiculo;
}

TEST(HistoricoRomaneio, TheItemsOfferedAndTheCodesTheySend)
{
    Fixture f;
    // Itinerary codes are padded to three digits while vehicle codes are shown as they are. The
    // itinerary and the vehicle of company 2 must not be offered.
    EXPECT_EQ(ItensItinerariosHistorico(f.db, 1),
              (QStringList{u"000-TODOS"_s, u"001-NORTE"_s, u"002-SUL"_s}));
    EXPECT_EQ(ItensVeiculosHistorico(f.db, 1),
              (QStringList{u"000-TODOS"_s, u"7-VW 24.280"_s, u"9-VAN"_s}));
    EXPECT_EQ(CodigoDoItemHistorico(u"000-TODOS"_s), 0);
    EXPECT_EQ(CodigoDoItemHistorico(u"002-SUL"_s), 2);
    EXPECT_EQ(SituacaoDoItemHistorico(u"TODOS"_s), u"T"_s);
    EXPECT_EQ(SituacaoDoItemHistorico(u"3-BAIXADO EM LOTE"_s), u"3"_s);
}

// The cost right counts in the company that holds it only.
TEST(HistoricoRomaneio, TheCostRightIsTheCompanys)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
              " PRODUTO) VALUES ('ESTOQUES', 1, 11, 'Custo', 'S', 'S', 1)"_s);
    // User 5 receives the menu item in company 2 alone, so the same user must be refused in
    // company 1.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
              " (2, 5, 'ESTOQUES', 1, 11)"_s);
    EXPECT_FALSE(VeCustoHistoricoRomaneio(f.db, 1, 5));
    EXPECT_TRUE(VeCustoHistoricoRomaneio(f.db, 2, 5));
}

TEST(HistoricoRomaneio, TheReportsPagesWithAndWithoutCost)
{
    Fixture f;
    CabecalhoHistorico c;
    c.inicio = QDate(2025, 3, 1);
    c.fim = QDate(2025, 3, 5);
    c.empresa = u"DISTRIBUIDORA MODELO"_s;
    // A fixed time of issue keeps the dump the same on every run, as the golden comparison needs.
    c.emissao = QDateTime(QDate(2025, 3, 6), QTime(9, 30));
    c.comCusto = true;
    const db::RowSet rows = f.historico();
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(RelatorioHistoricoRomaneio(rows, c)),
        QStringLiteral(TARVO_TEST_DATA "/historico_romaneio.txt"));
    // The same rows are laid out again with only the flag changed, so leaving the money out is the
    // work of the report and not of the query.
    c.comCusto = false;
    const QString semCusto = report::dumpPages(RelatorioHistoricoRomaneio(rows, c));
    EXPECT_FALSE(semCusto.contains(u"Custo Total"_s));
    EXPECT_FALSE(semCusto.contains(u"Valor Total"_s));
    // The total value of load 500 as printed. The value column goes away together with the cost
    // column.
    EXPECT_FALSE(semCusto.contains(u"1.750,35"_s));
    EXPECT_TRUE(semCusto.contains(u"Qtd.Ped"_s));
    EXPECT_TRUE(semCusto.contains(u"Total Geral........:"_s));
}

// The column titles and each load's figures stand in boxes of their own: none runs into the
// box of the column beside it (the load number into its situation, the kilometres into the
// trip's hours).
TEST(HistoricoRomaneio, NoColumnsBoxRunsIntoItsNeighbours)
{
    Fixture f;
    CabecalhoHistorico c;
    c.inicio = QDate(2025, 3, 1);
    c.fim = QDate(2025, 3, 5);
    c.emissao = QDateTime(QDate(2025, 3, 6), QTime(9, 30));
    const db::RowSet rows = f.historico();
    // Both layouts are checked, since the columns present differ between them.
    for (const bool custo : {true, false}) {
        SCOPED_TRACE(custo);
        c.comCusto = custo;
        const report::Document d = RelatorioHistoricoRomaneio(rows, c);
        // The first page is read by index below.
        ASSERT_FALSE(d.pages.empty());
        // The boxes of the texts at or below the column titles, by their line.
        const tarvo::testing::PaintedTextOptions colunas{
            .extent = tarvo::testing::TextExtent::Box,
            .fromYMm = 35,
            .only = [](const report::Element &e) { return e.widthMm > 0; }};
        const std::vector<tarvo::testing::PaintedText> caixas =
            tarvo::testing::paintedTexts(d.pages[0], colunas);
        EXPECT_TRUE(tarvo::testing::textsStandClear(caixas, colunas));
        // Groups the boxes by their top edge in tenths of a millimetre, so that tiny differences
        // between floating-point positions do not split a line.
        std::map<long, int> porLinha;
        for (const tarvo::testing::PaintedText &c : caixas)
            ++porLinha[std::lround(c.topMm * 10)];
        // Lines with eight boxes or more count as column lines. Without this count the overlap
        // check would also pass on a page that printed no columns.
        int comColunas = 0;
        for (const auto &[y, quantos] : porLinha)
            comColunas += quantos >= 8 ? 1 : 0;
        // The titles and the two loads at least.
        EXPECT_GE(comColunas, 3);
    }
}
