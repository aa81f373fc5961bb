#include "pricing/listas_cidade.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <latch>
#include <thread>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: cities 1 MACEIO/AL and 2 RECIFE/PE, lists "A" (ATACADO) and "V.1" (VAREJO);
// MACEIO already offers "A". Company 2 links its own city 1 to "A".
struct CidadesDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema, pricing::registerPricingSchema}};
    db::Dataset links{t.db()};

    CidadesDb()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 1, 'MACEIO', 'AL'), (1, 2, 'RECIFE', 'PE'), (2, 1, 'NATAL', 'RN')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES"
                " (1, 'A', 'ATACADO'), (1, 'V.1', 'VAREJO'), (2, 'A', 'OUTRA')"_s);
        db.exec(u"INSERT INTO VD_MULTIPLAS_LISTASCIDADE (COD_EMP, COD_LSTPRC, COD_CID) VALUES"
                " (1, 'A', 1), (2, 'A', 1)"_s);
    }
    // The rows the list shows: "city/UF/code/list".
    QStringList mostra()
    {
        QStringList out;
        for (links.First(); !links.Eof(); links.Next())
            out << u"%1/%2/%3/%4"_s.arg(links.FieldByName(u"CIDADE"_s).AsString(),
                                        links.FieldByName(u"UF"_s).AsString(),
                                        links.FieldByName(u"COD_LSTPRC"_s).AsString(),
                                        links.FieldByName(u"LISTA"_s).AsString());
        return out;
    }
    int contagem()
    {
        return t.db().scalar(u"SELECT COUNT(*) FROM VD_MULTIPLAS_LISTASCIDADE"_s).toInt();
    }
};

} // namespace

// One company, list and city is linked once; another list for the same city is welcome.
TEST(ListasCidade, DuplicateLinkIsRefused)
{
    CidadesDb f;
    EXPECT_EQ(GravaListaCidade(f.t.db(), 1, {1, u"A"_s, u"MACEIO"_s, u"ATACADO"_s}),
              u"A lista ATACADO já está vinculada a cidade MACEIO!"_s);
    EXPECT_EQ(f.contagem(), 2);

    EXPECT_EQ(GravaListaCidade(f.t.db(), 1, {1, u"V,1"_s, u"MACEIO"_s, u"VAREJO"_s}), QString());
    EXPECT_EQ(GravaListaCidade(f.t.db(), 1, {2, u"A"_s, u"RECIFE"_s, u"ATACADO"_s}), QString());
    EXPECT_EQ(f.contagem(), 4);
    // The "," was written as "."; the same link typed either way is the same link.
    EXPECT_EQ(GravaListaCidade(f.t.db(), 1, {1, u"V.1"_s, u"MACEIO"_s, u"VAREJO"_s}),
              u"A lista VAREJO já está vinculada a cidade MACEIO!"_s);
    EXPECT_EQ(f.contagem(), 4);
}

TEST(ListasCidade, SearchByCityOrListWithinTheCompany)
{
    CidadesDb f;
    ASSERT_EQ(GravaListaCidade(f.t.db(), 1, {2, u"V.1"_s, u"RECIFE"_s, u"VAREJO"_s}), QString());
    ASSERT_EQ(GravaListaCidade(f.t.db(), 1, {1, u"V.1"_s, u"MACEIO"_s, u"VAREJO"_s}), QString());
    using C = CampoListasCidade;
    const struct {
        C campo;
        const char *texto;
        bool semelhanca, todos;
        QStringList esperado;
    } casos[] = {
        {C::Cidade,
         "",
         false,
         true,
         {u"MACEIO/AL/A/ATACADO"_s, u"MACEIO/AL/V.1/VAREJO"_s, u"RECIFE/PE/V.1/VAREJO"_s}},
        {C::Cidade, " ACEI ", true, false, {u"MACEIO/AL/A/ATACADO"_s, u"MACEIO/AL/V.1/VAREJO"_s}},
        {C::Cidade, "ACEI", false, false, {}},
        {C::Cidade, "RECIFE", false, false, {u"RECIFE/PE/V.1/VAREJO"_s}},
        {C::Lista, "V.1", false, false, {u"MACEIO/AL/V.1/VAREJO"_s, u"RECIFE/PE/V.1/VAREJO"_s}},
        {C::Lista,
         "",
         false,
         true,
         {u"MACEIO/AL/A/ATACADO"_s, u"MACEIO/AL/V.1/VAREJO"_s, u"RECIFE/PE/V.1/VAREJO"_s}},
        {C::Cidade, "NATAL", true, false, {}},
    };
    for (const auto &c : casos) {
        PesquisaListasCidade(f.links, 1, c.campo, QString::fromLatin1(c.texto), c.semelhanca,
                             c.todos);
        EXPECT_EQ(f.mostra(), c.esperado) << c.texto;
    }
    // The grid shows the titles, never the column names.
    EXPECT_EQ(f.links.FieldByName(u"CIDADE"_s).DisplayLabel(), u"Cidade"_s);
    EXPECT_EQ(f.links.FieldByName(u"LISTA"_s).DisplayLabel(), u"Lista de Preço"_s);
    EXPECT_EQ(f.links.FieldByName(u"COD_LSTPRC"_s).DisplayLabel(), u"Código"_s);
    EXPECT_FALSE(f.links.FieldByName(u"COD_CID"_s).Visible());
}

// Two workstations adding the same link at once: the one that comes second is told the link
// exists (whichever way the two meet), and the link is written once.
TEST(ListasCidade, TwoConnectionsAddingTheSameLinkWriteItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "row locks between connections: PostgreSQL";
    CidadesDb f;
    QString resposta;
    std::exception_ptr failure;
    db::Transaction outra(f.t.db());
    f.t.db().exec(u"INSERT INTO VD_MULTIPLAS_LISTASCIDADE (COD_EMP, COD_LSTPRC, COD_CID) VALUES"
                  " (1, 'V.1', 2)"_s);
    std::latch comecou(1);
    std::thread segunda([&] {
        try {
            auto db = f.t.openAnother(u"segunda"_s);
            comecou.count_down();
            resposta = GravaListaCidade(*db, 1, {2, u"V.1"_s, u"RECIFE"_s, u"VAREJO"_s});
        } catch (...) {
            failure = std::current_exception();
        }
    });
    comecou.wait();
    // Whether the second save is already waiting on the key or not, the outcome is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    outra.commit();
    segunda.join();
    if (failure)
        std::rethrow_exception(failure);
    EXPECT_EQ(resposta, u"A lista VAREJO já está vinculada a cidade RECIFE!"_s);
    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT COUNT(*) FROM VD_MULTIPLAS_LISTASCIDADE WHERE COD_LSTPRC ="
                          " 'V.1'"_s)
                  .toInt(),
              1);
}
