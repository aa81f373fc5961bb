/*
 * Tests the copy of sales goals from one month into a later one, on a database built from the
 * schemas. A source goal is saved through GravaMetaVenda, CopiaMetas runs with a parameter set,
 * and the outcome is checked by its counters and by reading the goal tables back. The fixture's
 * helpers serve the product cases, while the maker case fills its structs by hand. Saving has to
 * come first, since a copy that finds no stored goal reports semCandidatos.
 */
#include "commissions/metas_copia.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;
using P = tarvo::commissions::ParametrosCopiaMetas;

namespace {

// Registers product 70 and gives user 5 of company 1 rights on two menu items; ctx names the same
// company and user, so the two must change together. t is declared before db because members
// initialise in order and db refers into it.
struct CopiaMetasTeste : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerCommissionsSchema}};
    db::Database &db = t.db();
    ContextoMeta ctx{1, 5, u"GERENTE"_s};

    CopiaMetasTeste()
    {
        for (const int item : {4, 9}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                    " USO_ERP, PRODUTO) VALUES ('Vendas', 5, ?, 'Metas', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 5, ?, 'S', 'S', 'S')"_s,
                    {item});
        }
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 70, 'A')"_s);
    }

    // Saves a goal for seller 5 and product 70 with two movement types, the count that ends each
    // line of metas(). A refusal is a non-fatal failure, as a function returning int can't use
    // ASSERT, so a code is returned even then.
    int metaProduto(const QString &mes, double rs = 1000, double qtd = 50)
    {
        MetaVenda m;
        m.filial = 1;
        m.vendedor = 5;
        m.dimensao = 70;
        m.mesAno = mes;
        m.metaRs = rs;
        m.metaQtd = qtd;
        m.tiposMovimento = {1, 2};
        const GravacaoMeta g = GravaMetaVenda(db, ctx, TipoMetaVenda::Produto, m);
        EXPECT_FALSE(g.recusa) << g.recusa->mensagem.toStdString();
        return g.codigo;
    }

    static P produto(const QString &mes, P::Tipo tipo, P::Calculo calculo, double valor)
    {
        P p;
        p.mesAno = mes;
        p.tipoValor = tipo;
        p.calculo = calculo;
        p.valor = valor;
        p.reajustar = P::Reajustar::Todos;
        return p;
    }

    // "MES_ANO RS QTD types" of the product goals, by period text.
    QStringList metas()
    {
        // MES_ANO sorts as text, month first, so this is date order within one year only: 12/2023
        // would come after 03/2024.
        QStringList l;
        QSqlQuery q = db.exec(u"SELECT COD_META, MES_ANO, META_RS, META_QTD FROM VD_META_VENDPROD"
                              " ORDER BY MES_ANO"_s);
        while (q.next()) {
            const db::RowSet links =
                PRC_ERP_CONS_META_VENDPROD_TIPO_MOVTO(db, 1, q.value(0).toInt());
            l << u"%1 %2 %3 %4"_s.arg(q.value(1).toString())
                     .arg(q.value(2).toDouble())
                     .arg(q.value(3).toDouble())
                     .arg(links.rows.size());
        }
        return l;
    }
};

} // namespace

TEST_F(CopiaMetasTeste, PercentageRaiseCopiesOnceWithTheMovementTypes)
{
    metaProduto(u"02/2024"_s);
    const P p = produto(u"03/2024"_s, P::Tipo::Percentual, P::Calculo::Acrescimo, 10);
    ResultadoCopiaMetas r = CopiaMetas(db, ctx, p);
    EXPECT_FALSE(r.semCandidatos);
    EXPECT_EQ(r.copiadas, 1);
    EXPECT_EQ(metas(), (QStringList{u"02/2024 1000 50 2"_s, u"03/2024 1100 55 2"_s}));
    r = CopiaMetas(db, ctx, p);
    // The goal of 03/2024 now exists, so nothing is copied, yet 02/2024 still counts as a
    // candidate: zero copies and semCandidatos are different outcomes.
    EXPECT_EQ(r.copiadas, 0);
    EXPECT_FALSE(r.semCandidatos);
    EXPECT_EQ(metas().size(), 2);
}

TEST_F(CopiaMetasTeste, AdjustmentsByValueAndPercentage)
{
    // A decrease larger than the figure leaves it as it was: 1500 off 1000 gives 1000, not -500.
    // Results are rounded to decimais places, so 12.345% on 100 makes 112.345 and then 112.35.
    const struct {
        P::Tipo tipo;
        P::Calculo calculo;
        double valor;
        double antes;
        int decimais;
        double depois;
    } casos[] = {
        {P::Tipo::Valor, P::Calculo::Decrescimo, 1500, 1000, 2, 1000},
        {P::Tipo::Valor, P::Calculo::Decrescimo, 1500, 50, 3, 50},
        {P::Tipo::Valor, P::Calculo::Decrescimo, 100, 1000, 2, 900},
        {P::Tipo::Valor, P::Calculo::Acrescimo, 0.5, 1000, 2, 1000.5},
        {P::Tipo::Percentual, P::Calculo::Decrescimo, 10, 50, 3, 45},
        {P::Tipo::Percentual, P::Calculo::Acrescimo, 12.345, 100, 2, 112.35},
        {P::Tipo::Percentual, P::Calculo::Acrescimo, 0, 100, 2, 100},
    };
    for (const auto &c : casos) {
        const P p = produto(u"03/2024"_s, c.tipo, c.calculo, c.valor);
        EXPECT_DOUBLE_EQ(ReajustaValorMeta(c.antes, p, c.decimais), c.depois)
            << c.valor << " " << c.antes;
    }
}

TEST_F(CopiaMetasTeste, OnlyIntoALaterMonthAndFromTheLatestEarlierOne)
{
    metaProduto(u"02/2024"_s, 200);
    const P sem = produto(u"01/2024"_s, P::Tipo::Valor, P::Calculo::Acrescimo, 0);
    EXPECT_EQ(CopiaMetas(db, ctx, sem).copiadas, 0);
    P mesmo = sem;
    mesmo.mesAno = u"02/2024"_s;
    EXPECT_EQ(CopiaMetas(db, ctx, mesmo).copiadas, 0);

    // Adds an older goal and one after the target, so 03/2024 must take 200 from 02/2024, not 120
    // from 12/2023 or 500 from 05/2024.
    metaProduto(u"12/2023"_s, 120);
    metaProduto(u"05/2024"_s, 500);
    P marco = sem;
    marco.mesAno = u"03/2024"_s;
    EXPECT_EQ(CopiaMetas(db, ctx, marco).copiadas, 1);
    EXPECT_EQ(db.scalar(u"SELECT META_RS FROM VD_META_VENDPROD WHERE MES_ANO = '03/2024'"_s)
                  .toDouble(),
              200.0);
    P janeiro = sem; // 12/2023 is of an earlier year
    janeiro.vendedor = 5;
    // With 12/2023 alone left, the copy into 01/2024 works only if the year is compared before the
    // month: as text, "12/2023" sorts after "01/2024".
    db.exec(u"DELETE FROM VD_META_VENDPROD WHERE MES_ANO IN ('02/2024', '03/2024', '05/2024')"_s);
    EXPECT_EQ(CopiaMetas(db, ctx, janeiro).copiadas, 1);
}

TEST_F(CopiaMetasTeste, RefusalsAndNoCandidates)
{
    // One parameter set is corrected step by step, so each check meets a single bad field. A month
    // of 13 and a month without its leading zero get different messages.
    P p = produto(u"13/2024"_s, P::Tipo::Valor, P::Calculo::Acrescimo, 0);
    EXPECT_EQ(ValidaCopiaMetas(db, 1, p)->mensagem, u"Informação de Mês incorreta."_s);
    p.mesAno = u"3/2024"_s;
    EXPECT_EQ(ValidaCopiaMetas(db, 1, p)->mensagem,
              u"Informe o Mês e Ano para o processamento da cópia de metas."_s);
    p.mesAno = u"03/2024"_s;
    p.produto = 71;
    EXPECT_EQ(ValidaCopiaMetas(db, 1, p)->mensagem, u"Produto não cadastrado"_s);
    p.produto = 70;
    EXPECT_FALSE(ValidaCopiaMetas(db, 1, p));
    EXPECT_TRUE(CopiaMetas(db, ctx, p).semCandidatos);
}

TEST_F(CopiaMetasTeste, AMakerCopyWithAMerchandiseCopiesOnlyThatGroupsGoals)
{
    MetaVenda m;
    m.filial = 1;
    m.vendedor = 5;
    m.dimensao = 9;
    m.mesAno = u"02/2024"_s;
    m.metaRs = 1000;
    m.diasUteis = 20;
    m.tiposMovimento = {3};
    ASSERT_FALSE(GravaMetaVenda(db, ctx, TipoMetaVenda::Fabricante, m).recusa);
    // Reusing m with a merchandise adds a second goal for the same maker, seller and month beside
    // the general one.
    m.mercadoria = 4;
    m.metaRs = 300;
    ASSERT_FALSE(GravaMetaVenda(db, ctx, TipoMetaVenda::Fabricante, m).recusa);
    P p;
    p.tipo = TipoMetaVenda::Fabricante;
    p.mesAno = u"03/2024"_s;
    p.mercadoria = 4;
    EXPECT_EQ(CopiaMetas(db, ctx, p).copiadas, 1);
    QSqlQuery q = db.exec(u"SELECT TIPO_META, COD_MERC, DIAS_UTEIS FROM VD_META_VENDFABRIC"
                          " WHERE MES_ANO = '03/2024'"_s);
    ASSERT_TRUE(q.next());
    // M marks a goal by merchandise, 4 is the merchandise and 20 the working days carried over
    // from the source.
    EXPECT_EQ(q.value(0).toString() + q.value(1).toString() + q.value(2).toString(),
              u"M420"_s);
    q.finish();
    p.mercadoria = 0;
    EXPECT_EQ(CopiaMetas(db, ctx, p).copiadas, 1); // the general goal; the group's is present
}

TEST_F(CopiaMetasTeste, ACancelledCopyStopsBeforeTheNextGoal)
{
    metaProduto(u"02/2024"_s);
    jobs::JobControl controle;
    // Requested before the call, so the outcome doesn't depend on timing; the one goal left is the
    // source.
    controle.requestCancel();
    const P p = produto(u"03/2024"_s, P::Tipo::Valor, P::Calculo::Acrescimo, 0);
    EXPECT_THROW(ExecutaCopiaMetas(db, ctx, p, controle), jobs::JobCancelled);
    EXPECT_EQ(metas().size(), 1);
}
