// The delivery occurrence reports: occurrences counted and valued per breakdown, by load date
// or arrival, the analytic rows for code lists bound as values, and the reports' pages.

#include "logistics/regras/ocorrencias_logisticas.h"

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

// Load 60 (02/03/2025, arrival 10/03, driver CARLOS, vehicle VW, itinerary CENTRO): order 10
// (seller 2 PEDRO, 100,00) with occurrence 1 AUSENTE, order 11 (seller 3 JOAO, 50,50) with 2
// RECUSADO, order 12 without occurrence. Company 2's load 90 has an occurrence too.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 3, 'CARLOS')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 7, 'VW')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'CENTRO')"_s);
        db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO) VALUES"
                " (1, 1, 'AUSENTE'), (1, 2, 'RECUSADO'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, DATHORCHG, COD_MOT, COD_VEI, ITNCOD)"
                " VALUES (1, 60, ?, ?, 3, 7, 1), (2, 90, ?, ?, 3, 7, 1)"_s,
                {QDateTime(QDate(2025, 3, 2), QTime(0, 0)), QDateTime(QDate(2025, 3, 10), QTime(18, 0)),
                 QDateTime(QDate(2025, 3, 2), QTime(0, 0)), QDateTime(QDate(2025, 3, 10), QTime(18, 0))});
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES (1, 2, 'PEDRO', 'S'),"
                " (1, 3, 'JOAO', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 8, 'MERCADO')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, VR_PEDIDO, NF)"
                " VALUES (1, 10, 1, 8, 2, 100, 801), (1, 11, 1, 8, 3, 50.5, NULL),"
                " (1, 12, 1, 8, 2, 999, NULL), (2, 10, 1, 8, 2, 5, NULL)"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_FIL, COD_ORM) VALUES (1, 60, 10, 'PD', '', 1, 1), (1, 60, 11, 'PD', '', 1, 2),"
                " (1, 60, 12, 'PD', '', 1, NULL), (2, 90, 10, 'PD', '', 1, 1)"_s);
    }
    FiltroOcorrenciasII filtro(const QString &ocorrencias, const QString &vendedores)
    {
        FiltroOcorrenciasII f;
        f.inicio = QDate(2025, 3, 2);
        f.fim = QDate(2025, 3, 2);
        f.ocorrencias = ocorrencias;
        f.vendedores = vendedores;
        f.habVisSup = u"N"_s;
        f.usuario = 5;
        return f;
    }
};

} // namespace

TEST(OcorrenciasLogisticas, CountedAndValuedPerBreakdownAndDateType)
{
    Fixture f;
    const QDate dia(2025, 3, 2);
    const db::RowSet total = ConsultaOcorrenciasTotal(f.db, 1, dia, dia, 0);
    ASSERT_EQ(total.size(), 2) << "the company's occurrences of the one-day period";
    EXPECT_EQ(total.value(0, u"DESCRICAO"_s).toString(), u"AUSENTE"_s);
    EXPECT_EQ(total.value(0, u"FREQ"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(total.value(1, u"SOMAPED"_s).toDouble(), 50.5);
    const db::RowSet vendedor =
        ConsultaOcorrenciasPorQuebra(f.db, 1, QuebraOcorrencia::Vendedor, dia, dia, 0);
    ASSERT_EQ(vendedor.size(), 2);
    EXPECT_EQ(vendedor.value(0, u"NOME"_s).toString(), u"JOAO"_s);
    const db::RowSet veiculo =
        ConsultaOcorrenciasPorQuebra(f.db, 1, QuebraOcorrencia::Veiculo, dia, dia, 0);
    EXPECT_EQ(veiculo.value(0, u"MODELO"_s).toString(), u"VW"_s);
    EXPECT_EQ(ConsultaOcorrenciasPorQuebra(f.db, 1, QuebraOcorrencia::Itinerario, dia, dia, 0)
                  .value(0, u"ITNDES"_s).toString(),
              u"CENTRO"_s);
    // By receipt date the loads fall on 10/03.
    EXPECT_TRUE(ConsultaOcorrenciasTotal(f.db, 1, dia, dia, 1).isEmpty());
    EXPECT_EQ(ConsultaOcorrenciasTotal(f.db, 1, QDate(2025, 3, 10), QDate(2025, 3, 10), 1).size(), 2);
}

TEST(OcorrenciasLogisticas, TheAnalyticRowsOfTheCodeLists)
{
    Fixture f;
    struct Caso {
        const char16_t *ocorrencias;
        const char16_t *vendedores;
        bool porMotorista;
        QStringList nomes;
    };
    const Caso casos[] = {
        {u"(000)", u"(000)", true, {u"CARLOS"_s, u"CARLOS"_s}},
        {u"(000)", u"(000)", false, {u"JOAO"_s, u"PEDRO"_s}},
        {u"(2)", u"(000)", false, {u"JOAO"_s}},
        {u"(1,2)", u"(2)", true, {u"CARLOS"_s}},
        {u"(1)", u"(3)", true, {}},
    };
    for (const Caso &c : casos) {
        const db::RowSet rows = ConsultaOcorrenciasAnalitico(
            f.db, 1, c.porMotorista,
            f.filtro(QString::fromUtf16(c.ocorrencias), QString::fromUtf16(c.vendedores)));
        QStringList nomes;
        for (qsizetype i = 0; i < rows.size(); ++i)
            nomes << rows.value(i, u"NOME"_s).toString();
        EXPECT_EQ(nomes, c.nomes) << QString::fromUtf16(c.ocorrencias).toStdString() << " "
                                  << QString::fromUtf16(c.vendedores).toStdString();
    }
    // A list is read into values, never spliced: anything but codes is refused.
    EXPECT_ANY_THROW(
        ConsultaOcorrenciasAnalitico(f.db, 1, true, f.filtro(u"(1) OR 1=1"_s, u"(000)"_s)));
}

TEST(OcorrenciasLogisticas, TheReportsPages)
{
    Fixture f;
    const QDate dia(2025, 3, 2);
    const QDateTime emissao(QDate(2025, 3, 11), QTime(8, 0));
    QString paginas = report::dumpPages(RelatorioOcorrenciasI(
        QuebraOcorrencia::Motorista,
        ConsultaOcorrenciasPorQuebra(f.db, 1, QuebraOcorrencia::Motorista, dia, dia, 0),
        ConsultaOcorrenciasTotal(f.db, 1, dia, dia, 0), emissao));
    CabecalhoOcorrenciasII c;
    c.analitico = true;
    c.periodo = u"02/03/2025 à 02/03/2025"_s;
    c.ocorrencias = u"000-TODOS"_s;
    c.vendedores = u"(000)"_s;
    c.emissao = emissao;
    paginas += report::dumpPages(RelatorioOcorrenciasII(
        ConsultaOcorrenciasAnalitico(f.db, 1, true, f.filtro(u"(000)"_s, u"(000)"_s)), c));
    tarvo::testing::expectMatchesGolden(
        paginas, QStringLiteral(TARVO_TEST_DATA "/ocorrencias_logisticas.txt"));
    // Without occurrences, Report I still closes with a zero "Total Geral:".
    const QString vazio = report::dumpPages(RelatorioOcorrenciasI(
        QuebraOcorrencia::Vendedor, db::RowSet(), db::RowSet(), emissao));
    EXPECT_TRUE(vazio.contains(u"text Total Geral:"_s));
    EXPECT_TRUE(vazio.contains(u"text 0,00"_s));
}
