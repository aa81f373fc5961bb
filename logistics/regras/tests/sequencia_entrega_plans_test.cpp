// The delivery order of one itinerary under the statement-plan guard: with a company of many
// customers over many itineraries, listing, adding, moving, swapping and numbering read the
// itinerary's customers by key, before and after the database's statistics are gathered.

#include "logistics/regras/sequencia_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

constexpr int kClientes = 3000;
constexpr int kItinerarios = 100;

// 3,000 customers spread over 100 itineraries, primary and secondary, and one city.
class PlanosSequenciaEntrega : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    PlanosSequenciaEntrega()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        const QString n =
            u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "_s;
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'CAMPINAS')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'RUI')"_s);
        db.exec(n + u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES)"
                    " SELECT 1, I, 'ITINERARIO' FROM N"_s,
                {kItinerarios});
        db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE,"
                    " ITNCOD, SEQ_ENTREGA, ITNCOD_SEC, SEQ_ENTREGA_SEC, ATIVO)"
                    " SELECT 1, I, 'CLIENTE', 3, 10, 1 + I % ?, I, 1 + (I + 1) % ?, I, 'S'"
                    " FROM N"_s,
                {kClientes, kItinerarios, kItinerarios});
    }
    ~PlanosSequenciaEntrega() override { db::TRyApplicationContext::ResetForTesting(); }

    std::vector<db::RecordedStatement> trabalho()
    {
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        ParametrosAjuSeqItn p;
        p.codEmp = 1;
        p.itnCod = 2;
        const db::RowSet lista = ConsultaAjuSeqItn(db, p);
        const db::RowSet secundaria = ConsultaClientesItinerarioSecundario(db, 2);
        MarcaClientesSemSequencia(db, 2, ItinerarioCliente::Primario);
        QList<int> codigos;
        for (qsizetype i = 0; i < lista.rows.size(); ++i)
            codigos << lista.value(i, u"COD_CLI"_s).toInt();
        TrocaSequenciaClientes(db, 2, codigos[0], codigos[1], ItinerarioCliente::Primario);
        SequenciaClientes(db, 2, codigos, ItinerarioCliente::Primario);
        MoveClienteItinerario(db, codigos[0], 2, 3, ItinerarioCliente::Primario);
        AdicionaClienteItinerario(db, 2, codigos[0], ItinerarioCliente::Primario, false);
        db.setStatementRecorder(nullptr);
        EXPECT_EQ(lista.size(), kClientes / kItinerarios);
        EXPECT_EQ(secundaria.size(), kClientes / kItinerarios);
        return gravador.statements();
    }

    void esperaSemVarredura(const std::vector<db::RecordedStatement> &comandos)
    {
        ASSERT_GE(comandos.size(), 6u);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansOfBigTables(db, comandos, {u"TCLIENTES"_s}));
    }
};

} // namespace

TEST_F(PlanosSequenciaEntrega, AnItinerarysOrderReadsItsCustomersByKey)
{
    esperaSemVarredura(trabalho());
    db::updateStatistics(db);
    esperaSemVarredura(trabalho());
}

// The same work on a company never analysed, in the first run's plan and the reused one: each
// customer read, locked or numbered by its code goes by the code's index. By the company alone
// the sellers' and itineraries' indexes (one entry a seller or itinerary, shallower than the
// key's) tie with the key, and one of them would walk the company's customers for each one
// numbered.
TEST_F(PlanosSequenciaEntrega, EachCustomerIsTakenByItsCodeNeverAnalysed)
{
    db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 1 + COD_CLI % 31 WHERE COD_EMP = 1"_s);
    std::vector<db::RecordedStatement> porCodigo;
    for (const db::RecordedStatement &st : trabalho())
        if (st.sql.contains(u"COD_CLI = ?"_s))
            porCodigo.push_back(st);
    ASSERT_GE(porCodigo.size(), 3u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, porCodigo, {u"TCLIENTES"_s}),
        "never analysed");
}
