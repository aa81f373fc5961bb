/*
 * Runs the lookup queries for posts, plans, products, orders and sales plans on a small set of
 * rows and compares the codes they return. Builder functions turn the filters into a
 * `ConsultaPcp`, which holds the SQL, and the fixture executes it and reads one column. The cases
 * sit in tables of query, column and expected codes, and a mismatch prints the SQL. Since the
 * expected lists are compared in sequence, they fix the sort order and the repeats as well as the
 * rows found.
 */
#include "production/pesquisas_pcp.h"

#include "producao_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// Plan 8 makes 10 and 20 in branch 1; both are made at the oven (1), 20 also at the mixer (2);
// 30 is made at the mixer outside the plan.
struct PesquisasFixture : ProducaoFixture {
    PesquisasFixture()
    {
        // Product 20 gets two links on purpose: it appears twice in a search by product and post,
        // while post 1, reached through both 10 and 20, must still appear once among the posts of
        // plan 8.
        vinculo(1, 10, 1);
        vinculo(1, 20, 1);
        vinculo(1, 20, 2);
        vinculo(1, 30, 2);
        // The end of plan 9 is counted back from `kHoje`, so it is over by one day whatever that
        // date is. Plan 8 has fixed dates, and the cases that expect it as current need `kHoje` to
        // stay within them.
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " DESC_PLANO_PROD, DATA_INI, DATA_FIM) VALUES (1, 1, 8, 'MARCO', ?, ?), (1, 1,"
                " 9, 'FEVEREIRO', ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime()),
                 QDateTime(QDate(2026, 2, 1), QTime()), QDateTime(kHoje.addDays(-1), QTime())});
        db.exec(u"INSERT INTO PCP_PLANO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_PLANO_PROD,"
                " COD_PROD, INTERMEDIARIO) VALUES (1, 1, 8, 10, 'N'), (1, 1, 8, 20, 'N')"_s);
        // Sales plan 1 ends on `kHoje` itself and is still expected, so the last day counts as
        // valid; plan 2 ended the day before. The percent sign in the first description is there
        // for the search by "100%".
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO, COD_PARAM,"
                " DT_INI, DT_FIM) VALUES (1, 1, 1, 'META 100%', 1, ?, ?), (1, 1, 2, 'META"
                " ANTIGA', 1, ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(kHoje, QTime()),
                 QDateTime(QDate(2026, 2, 1), QTime()), QDateTime(kHoje.addDays(-1), QTime())});
        // Three states of an order: 1 is open, 2 is finished, and 3 is finished and used by the
        // record inserted below. Order 1 is registered at 23:59 so that a period ending on 2 March
        // finds it only if the whole last day is included.
        db.exec(u"INSERT INTO PCP_OP (COD_EMP, COD_DIV, COD_OP, DESC_OP, COD_PLANO_PROD, OP_FIM,"
                " DT_HR_CAD) VALUES (1, 1, 1, 'ABERTA', 8, 0, ?), (1, 1, 2, 'FECHADA', 8, 1, ?),"
                " (1, 1, 3, 'APONTADA', 8, 1, ?)"_s,
                {QDateTime(QDate(2026, 3, 2), QTime(23, 59)), QDateTime(QDate(2026, 3, 10), QTime(8, 0)),
                 QDateTime(QDate(2026, 3, 12), QTime(8, 0))});
        db.exec(u"INSERT INTO PCP_OP_ELAB (COD_EMP, COD_DIV, COD_OP, COD_PROD, QTD) VALUES"
                " (1, 1, 1, 10, 5), (1, 1, 2, 20, 5), (1, 1, 3, 20, 5)"_s);
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, COD_OP)"
                " VALUES (1, 1, 1, 3)"_s);
    }
    // Executes the query and returns one column as integers, in the order of the rows and without
    // removing repeats. A value that is null or not a number would come out as 0.
    QList<int> codigos(const ConsultaPcp &c, const QString &coluna)
    {
        const db::RowSet r = ExecutaConsultaPcp(db, c);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, coluna).toInt();
        return out;
    }
};

TEST(PesquisasPcp, PostsAndPlans)
{
    PesquisasFixture f;
    // A search by code with "x" has to give an empty list, not a failed conversion, and "%" finds
    // nothing because it is taken as a plain character. Plan 0 means no restriction by plan, which
    // brings in post 3 as well. In the period up to 14 March plan 9 is found but plan 8, which
    // runs to the 31st, is not.
    const struct {
        ConsultaPcp consulta;
        const char *coluna;
        QList<int> esperados;
    } casos[] = {
        {ConsultaPostosMaquina(1, 1, false, {u"forno"_s}), "COD_POSTO", {1}},
        {ConsultaPostosMaquina(1, 2, false, {u"forno"_s}), "COD_POSTO", {3}},
        {ConsultaPostosMaquina(1, 1, true, {u"2"_s}), "COD_POSTO", {2}},
        {ConsultaPostosMaquina(1, 1, true, {u"x"_s}), "COD_POSTO", {}},
        {ConsultaPostosMaquina(1, 1, false, {u"%"_s}), "COD_POSTO", {}},
        {ConsultaPostosMaquina(1, 1, false, {u"forno"_s, false}), "COD_POSTO", {1}},
        // Each post of the plan once.
        {ConsultaPostosTrabalhoPlano(1, 8, false, {u""_s, true, true}), "COD_POSTO", {1, 2}},
        {ConsultaPostosTrabalhoPlano(1, 0, false, {u""_s, true, true}), "COD_POSTO", {1, 3, 2}},
        {ConsultaPostosTrabalhoPlano(1, 8, false, {u"MIST"_s}), "COD_POSTO", {2}},
        {ConsultaPlanosProducao(1, kHoje, false, {}, {}, {}), "COD_PLANO_PROD", {8}},
        {ConsultaPlanosProducao(1, kHoje, true, {}, QDate(2026, 2, 1), QDate(2026, 3, 14)),
         "COD_PLANO_PROD", {9}},
        {ConsultaPlanosProducao(1, kHoje, false, {u""_s, true, true}, {}, {}), "COD_PLANO_PROD",
         {8, 9}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(f.codigos(c.consulta, QString::fromLatin1(c.coluna)), c.esperados)
            << c.consulta.sql.toStdString();
}

TEST(PesquisasPcp, ProductsOrdersAndSalesPlans)
{
    PesquisasFixture f;
    // Product 20 is the one product given a tree here, and it is the one product that both sales
    // plan searches below expect.
    f.db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, QTD)"
              " VALUES (1, 1, 1, 20, 1)"_s);
    using B = BuscaProdutoPosto;
    using Por = FiltroOrdemProducao::Por;
    // Builds an order filter for company 1. `igual` picks the state: "N" gives open orders, "S"
    // finished ones without a record, and an empty text does not filter by state, as the date
    // cases show by finding orders 2 and 3 together. The dates are passed as typed text, day first
    // with a two-digit year.
    const auto op = [](Por por, QString texto, QString de, QString ate, QString igual = u"N"_s) {
        FiltroOrdemProducao o;
        o.empresa = 1;
        o.movestQtdPcp = u"N"_s;
        o.qtdInsumosIgualOp = igual;
        o.por = por;
        o.texto.texto = std::move(texto);
        o.inicio = std::move(de);
        o.fim = std::move(ate);
        return o;
    };
    FiltroProdutoPlanoVendas vendas;
    vendas.empresa = 1;
    vendas.texto.todos = true;
    FiltroProdutoPlanoVendas apontamento = vendas;
    apontamento.doApontamento = true;
    apontamento.codPosto = 2;
    apontamento.codPlanoProd = 8;
    // Restricting to plan 8 drops product 30 but keeps both rows of 20. The period of 2 March
    // alone finds order 1, and the one starting on 3 March leaves it out. A lone "_" must find no
    // order: as a wildcard it would match all three descriptions.
    const struct {
        ConsultaPcp consulta;
        const char *coluna;
        QList<int> esperados;
    } casos[] = {
        // A product once per post; restricted to the plan, not those outside it.
        {ConsultaProdutosPorPosto(1, B::Produto, {u""_s, true, true}, false, 0), "COD_PROD",
         {20, 20, 10, 30}},
        {ConsultaProdutosPorPosto(1, B::Produto, {u""_s, true, true}, true, 8), "COD_PROD",
         {20, 20, 10}},
        {ConsultaProdutosPorPosto(1, B::Posto, {u"mistura"_s}, false, 0), "COD_PROD", {20, 30}},
        {ConsultaProdutosPlanoVendas(vendas), "COD_PROD", {20}},
        {ConsultaProdutosPlanoVendas(apontamento), "COD_PROD", {20}},
        // Open orders only; finished ones no record uses; a typed period of whole days.
        {ConsultaOrdensProducao(op(Por::Descricao, u""_s, {}, {})), "COD_OP", {1}},
        {ConsultaOrdensProducao(op(Por::Descricao, u""_s, {}, {}, u"S"_s)), "COD_OP", {2}},
        {ConsultaOrdensProducao(op(Por::DataCadastro, {}, u"02/03/26"_s, u"02/03/26"_s, u""_s)),
         "COD_OP", {1}},
        {ConsultaOrdensProducao(op(Por::DataCadastro, {}, u"03/03/26"_s, u"31/03/26"_s, u""_s)),
         "COD_OP", {3, 2}},
        {ConsultaOrdensProducao(op(Por::Descricao, u"_"_s, {}, {}, u""_s)), "COD_OP", {}},
        // A plan that ended yesterday is never offered; "%" is a character of the text.
        {ConsultaPlanosVendas(1, kHoje, 0, BuscaPlanoVendasPesq::Descricao, {u""_s, true, true},
                              {}, {}),
         "COD_PLANO", {1}},
        {ConsultaPlanosVendas(1, kHoje, 0, BuscaPlanoVendasPesq::Descricao, {u"100%"_s}, {}, {}),
         "COD_PLANO", {1}},
        {ConsultaPlanosVendas(1, kHoje, 0, BuscaPlanoVendasPesq::Descricao, {u"META%ANTIGA"_s}, {},
                              {}),
         "COD_PLANO", {}},
        {ConsultaPlanosVendas(1, kHoje, 2, BuscaPlanoVendasPesq::Codigo, {u"1"_s}, {}, {}),
         "COD_PLANO", {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(f.codigos(c.consulta, QString::fromLatin1(c.coluna)), c.esperados)
            << c.consulta.sql.toStdString();
}

} // namespace
