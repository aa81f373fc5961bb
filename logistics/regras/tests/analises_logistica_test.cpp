// Saved logistics analyses: a new analysis with its fields and grants in one transaction, a
// failing grant leaving nothing, the details' refusals and (in)activation stamps, the user
// lists and two workstations saving at once.

#include "logistics/regras/analises_logistica.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1's active users 5 ANA and 6 BETO and inactive 7 CAIO; company 2's user 5.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO, SENHA) VALUES"
                " (1, 5, 'ANA', 'S', 'x'), (1, 6, 'BETO', 'S', 'x'), (1, 7, 'CAIO', 'N', 'x'),"
                " (2, 5, 'ANA OUTRA', 'S', 'x')"_s);
    }
    NovaAnalise nova(const QList<int> &usuarios) const
    {
        NovaAnalise a;
        a.descricao = u" ENTREGAS DO MES "_s;
        a.filtroFilial = 1;
        a.filtros = FiltrosSituacao::dos(true, false, false, false, false);
        a.itens = {{0, u"ROM_ROMID"_s, 1, 0}, {5, u"ENTREGA_VALOR"_s, 3, 0}};
        a.usuarios = usuarios;
        return a;
    }
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

QList<int> codigos(const QList<UsuarioAnalise> &us)
{
    QList<int> out;
    for (const UsuarioAnalise &u : us)
        out << u.codUser;
    return out;
}

} // namespace

TEST(AnalisesLogistica, ANewAnalysisWithItsFieldsAndGrants)
{
    Fixture f;
    const int codigo = GravaNovaAnalise(f.db, 1, u"ANA"_s, f.nova({5, 6}));
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM LG_ANALISES"_s).toString(), u"ENTREGAS DO MES"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT FILTRO_ABERTO || FILTRO_ANDAMENTO || FILTRO_FECHADO ||"
                          " FILTRO_BXLOTE FROM LG_ANALISES"_s)
                  .toString(),
              u"SSSS"_s)
        << "Todos alone keeps the four situations";
    EXPECT_EQ(FiltrosSituacao::dos(true, false, false, false, false).situacoes(),
              (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(FiltrosSituacao::dos(false, false, true, false, true).situacoes(),
              (QStringList{u"1"_s, u"3"_s}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ANALISES_ITENS WHERE COD_ANALISE = 1"_s), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT AREA FROM LG_ANALISES_ITENS WHERE CAMPO = 'ENTREGA_VALOR'"_s)
                  .toInt(),
              3);
    EXPECT_EQ(AnalisesDoUsuario(f.db, 1, 6).size(), 1);
    EXPECT_TRUE(AnalisesDoUsuario(f.db, 2, 5).isEmpty()) << "another company's user";
    EXPECT_EQ(GravaNovaAnalise(f.db, 1, u"ANA"_s, f.nova({5})), 2);
}

TEST(AnalisesLogistica, AFailingGrantLeavesNeitherAnalysisNorItems)
{
    Fixture f;
    try {
        GravaNovaAnalise(f.db, 1, u"ANA"_s, f.nova({5, 5}));
        FAIL() << "a repeated grant must fail";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"Erro ao tentar gravar usuários da análise! Msg.Original: "_s));
    }
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ANALISES"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ANALISES_ITENS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ANALISES_USUARIOS"_s), 0);
}

TEST(AnalisesLogistica, DetailsRefusalsStampsAndUserLists)
{
    Fixture f;
    const int codigo = GravaNovaAnalise(f.db, 1, u"ANA"_s, f.nova({5}));
    EXPECT_EQ(codigos(UsuariosSelecionadosAnalise(f.db, 1, codigo)), QList<int>{5});
    EXPECT_EQ(codigos(UsuariosDisponiveisAnalise(f.db, 1, codigo)), QList<int>{6})
        << "neither the granted nor the inactive user";
    DetalhesAnalise d{codigo, u"entregas"_s, true, {}};
    EXPECT_EQ(RecusaDetalhesAnalise(d), std::optional<QString>(u"Atribua acesso a pelo menos um usuário!"_s));
    EXPECT_THROW(GravaDetalhesAnalise(f.db, 1, u"BETO"_s, d), Error);
    EXPECT_EQ(RecusaDetalhesAnalise({codigo, u" "_s, false, {}}),
              std::optional<QString>(u"Informe uma descrição para a análise!"_s));
    d.ativo = false;
    GravaDetalhesAnalise(f.db, 1, u"BETO"_s, d);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_INATIVACAO FROM LG_ANALISES"_s).toString(), u"BETO"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ANALISES_USUARIOS"_s), 0);
    EXPECT_TRUE(AnalisesDoUsuario(f.db, 1, 5).isEmpty()) << "inactive analyses are not offered";
    d.ativo = true;
    d.usuarios = {6};
    GravaDetalhesAnalise(f.db, 1, u"BETO"_s, d);
    EXPECT_TRUE(f.db.scalar(u"SELECT USUARIO_INATIVACAO FROM LG_ANALISES"_s).isNull());
    EXPECT_TRUE(f.db.scalar(u"SELECT DATA_INATIVACAO FROM LG_ANALISES"_s).isNull());
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM LG_ANALISES"_s).toString(), u"ENTREGAS"_s);
    EXPECT_EQ(AnalisesDoUsuario(f.db, 1, 6).size(), 1);
    // Another company's analysis is not this company's to change.
    EXPECT_THROW(GravaDetalhesAnalise(f.db, 2, u"X"_s, {codigo, u"X"_s, false, {}}), Error);
}

TEST(AnalisesLogistica, TwoWorkstationsSavingAtOnceGetDistinctCodes)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> falhas{0};
    const NovaAnalise analise = f.nova({5});
    const auto grava = [&] {
        try {
            auto db = db::Database::open(settings, u"analises"_s);
            for (int i = 0; i < 10; ++i)
                GravaNovaAnalise(*db, 1, u"ANA"_s, analise);
        } catch (...) {
            ++falhas;
        }
    };
    std::thread a(grava);
    std::thread b(grava);
    a.join();
    b.join();
    ASSERT_EQ(falhas.load(), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(DISTINCT COD_ANALISE) FROM LG_ANALISES"_s), 20);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ANALISES_USUARIOS"_s), 20);
}

// A search by similarity takes the typed text as data: LIKE's own characters match only
// themselves, and quotes, ";" and "--" neither break the statement nor widen the search.
TEST(AnalisesLogistica, TheSearchTakesTypedTextLiterally)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) VALUES"
              " (1, 81, 'GIRO 50% A', 'S'), (1, 82, 'GIRO 50X A', 'S'), (1, 83, 'CURVA_A', 'S'),"
              " (1, 84, 'CURVAXA', 'S'), (1, 85, 'D''ARC; -- FIM', 'S')"_s);
    const struct {
        QString texto;
        bool semelhanca;
        QList<int> codigos;
    } casos[] = {
        {u"50%"_s, true, {81}},         {u"curva_"_s, true, {83}},
        {u"_"_s, true, {83}},           {u"d'arc"_s, true, {85}},
        {u"; --"_s, true, {85}},        {u"' OR '1' = '1"_s, true, {}},
        {u"giro"_s, true, {81, 82}},    {u"d'arc; -- fim"_s, false, {85}},
        {u"' OR '1' = '1"_s, false, {}},
    };
    for (const auto &c : casos) {
        db::Dataset lista(f.db);
        PesquisaAnalisesLogistica(lista, 1, c.texto, c.semelhanca, false);
        QList<int> achadas;
        for (lista.First(); !lista.Eof(); lista.Next())
            achadas << lista.FieldByName(u"COD_ANALISE"_s).AsInteger();
        std::sort(achadas.begin(), achadas.end());
        EXPECT_EQ(achadas, c.codigos) << c.texto.toStdString();
    }
}
