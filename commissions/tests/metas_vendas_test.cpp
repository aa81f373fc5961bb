/*
 * Runs the sales goal registers against a test database: saving, refusing, sharing out, deleting,
 * listing and copying goals by maker, class, product and seller. The fixture lays down the
 * schemas, the menu rights and one product; the tests then save MetaVenda values through
 * GravaMetaVenda and check the returned GravacaoMeta or the stored rows. A broken business rule
 * comes back as a refusal with its message, while missing rights or a failing write throw. The
 * order of saves matters, because the first maker goal of a branch, seller and period becomes the
 * general one that later goals have to fit into.
 */
#include "commissions/metas_vendas.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// User 5 of company 1 holds every goal register's rights; user 6 none.
struct MetasVendas : ::testing::Test {
    // t stands before db because members are built in declaration order, and db refers to the
    // database that t owns.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerCommissionsSchema}};
    db::Database &db = t.db();
    // Company 1, user 5 and the user's name; the name is what a save stores in USUARIO_CAD.
    ContextoMeta ctx{1, 5, u"GERENTE"_s};

    MetasVendas()
    {
        // The save looks up the user's rights and throws without them, so both the menu item and
        // the user's row for it must exist before a test saves a goal.
        for (const int item : {4, 6, 9, 11}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL,"
                    " USO_ERP, PRODUTO) VALUES ('Vendas', 5, ?, 'Metas', 'S', 'S', 1)"_s,
                    {item});
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 5, ?, 'S', 'S', 'S')"_s,
                    {item});
        }
        // Product goals are checked against this table: 70 can be saved for company 1, while 71 is
        // refused later on.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 70, 'ARROZ 5KG')"_s);
    }

    // Builds a complete goal, so that a test changes just what it is about. Both values are set
    // even when they are 0, so a test that needs an empty value has to reset it. dimensao is the
    // maker, class or product, depending on the TipoMetaVenda the goal is saved under.
    static MetaVenda fabricante(double rs, double qtd, std::optional<int> merc = {},
                                int filial = 1, const QString &mes = u"03/2024"_s)
    {
        MetaVenda m;
        m.filial = filial;
        m.vendedor = 5;
        m.dimensao = 9;
        m.mercadoria = merc;
        m.mesAno = mes;
        m.metaRs = rs;
        m.metaQtd = qtd;
        m.diasUteis = 22;
        m.tiposMovimento = {1};
        return m;
    }

    // Saves as user 5. A goal without a code is inserted; one that carries a stored code changes
    // that row.
    GravacaoMeta grava(TipoMetaVenda tipo, const MetaVenda &m)
    {
        return GravaMetaVenda(db, ctx, tipo, m);
    }

    // Gives the refusal's text, or an empty string when the goal was accepted. An accepted goal
    // stays in the table and counts for the rest of the test.
    QString mensagem(TipoMetaVenda tipo, const MetaVenda &m)
    {
        const GravacaoMeta g = grava(tipo, m);
        return g.recusa ? g.recusa->mensagem : QString();
    }

    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
};

} // namespace

TEST_F(MetasVendas, FirstMakerGoalIsGeneralWhateverItsMerchandiseAndLaterOnesPerMerchandise)
{
    // Merchandise 4 is given, yet with no earlier goal for this key the save makes it general: the
    // type is G and COD_MERC is stored as null.
    const GravacaoMeta geral = grava(TipoMetaVenda::Fabricante, fabricante(1000, 0, 4));
    ASSERT_FALSE(geral.recusa);
    EXPECT_EQ(geral.tipoMeta, u"G"_s);
    QSqlQuery q = db.exec(u"SELECT TIPO_META, COD_MERC, META_QTD, PERIODICIDADE, USUARIO_CAD"
                          " FROM VD_META_VENDFABRIC WHERE COD_META = ?"_s,
                          {geral.codigo});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"G"_s);
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(q.value(2).toDouble(), 0.0); // only "Meta R$" given
    EXPECT_EQ(q.value(3).toString(), u"M"_s);
    EXPECT_EQ(q.value(4).toString(), u"GERENTE"_s);
    // Ends the select before the next saves, so that no open read is left on the connection while
    // they write.
    q.finish();

    // With the general goal in place a merchandise becomes mandatory, so the same kind of goal
    // that could open the series is now refused.
    EXPECT_EQ(mensagem(TipoMetaVenda::Fabricante, fabricante(100, 0)), u"Informe a Mercadoria!"_s);
    const GravacaoMeta porMerc = grava(TipoMetaVenda::Fabricante, fabricante(100, 0, 4));
    ASSERT_FALSE(porMerc.recusa);
    EXPECT_EQ(porMerc.tipoMeta, u"M"_s);
    // 100 + 50 would still fit into the general 1000, so this refusal comes from the repeated key
    // and not from the balance.
    EXPECT_EQ(mensagem(TipoMetaVenda::Fabricante, fabricante(50, 0, 4)),
              u"Já existe Meta cadastrada para mesma Filial/Vendedor/Fabricante/Mercadoria/Mês e"
              " Ano."_s);
    // Another branch or period starts a general goal of its own.
    EXPECT_EQ(grava(TipoMetaVenda::Fabricante, fabricante(10, 0, {}, 2)).tipoMeta, u"G"_s);
    EXPECT_EQ(grava(TipoMetaVenda::Fabricante, fabricante(10, 0, {}, 1, u"04/2024"_s)).tipoMeta,
              u"G"_s);
}

TEST_F(MetasVendas, RefusesEachMissingFieldInTheRegistersOrder)
{
    // Starts from a complete goal and lets the case spoil it, so the message can be traced to that
    // change alone.
    const auto com = [](auto muda) {
        MetaVenda m = fabricante(10, 1);
        muda(m);
        return m;
    };
    // The two period cases differ in kind: "3/2024" fails on its form, whereas "13/2024" has the
    // right form and fails on the month. In the values case a 0 counts as not given, just like the
    // empty quantity.
    const struct {
        const char *nome;
        MetaVenda meta;
        QString mensagem;
    } casos[] = {
        {"branch", com([](MetaVenda &m) { m.filial = 0; }), u"Informe a Filial!"_s},
        {"maker", com([](MetaVenda &m) { m.dimensao = 0; }), u"Informe o Fabricante!"_s},
        {"period", com([](MetaVenda &m) { m.mesAno = u"3/2024"_s; }), u"Informe o Mês e Ano."_s},
        {"month 13", com([](MetaVenda &m) { m.mesAno = u"13/2024"_s; }),
         u"Informação de Mês incorreta."_s},
        {"seller", com([](MetaVenda &m) { m.vendedor = 0; }), u"Informe o Vendedor."_s},
        {"values", com([](MetaVenda &m) { m.metaRs = 0, m.metaQtd.reset(); }),
         u"Informe pelo menos um valor para meta em Qtd ou R$."_s},
        {"too large", com([](MetaVenda &m) { m.metaRs = 1e11; }),
         u"O valor de \"Meta R$\" não cabe no campo (até 9.999.999.999,99)."_s},
        {"working days", com([](MetaVenda &m) { m.diasUteis = 0; }),
         u"Informe a quantidade de dias úteis!"_s},
        {"movement types", com([](MetaVenda &m) { m.tiposMovimento.clear(); }),
         u"Selecione ao menos um Tipo de Movimento."_s},
    };
    // The case name is added to the failure text, since the loop's line number is the same for all
    // the cases.
    for (const auto &c : casos)
        EXPECT_EQ(mensagem(TipoMetaVenda::Fabricante, c.meta), c.mensagem) << c.nome;
    // A refusal must leave no row behind. This also means that each case above ran against an
    // empty table, where no merchandise is asked for.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM VD_META_VENDFABRIC"_s), 0);
    // User 6 has no row in TUSUARIOS_MENU. Missing rights raise an Error instead of filling
    // recusa, so callers have to handle both.
    EXPECT_THROW(GravaMetaVenda(db, ContextoMeta{1, 6, u"X"_s}, TipoMetaVenda::Fabricante,
                                fabricante(10, 1)),
                 Error);
}

TEST_F(MetasVendas, PerMerchandiseGoalsShareOutTheGeneralOne)
{
    // The general goal is 1000, and 600 + 400 uses up all of it.
    ASSERT_FALSE(grava(TipoMetaVenda::Fabricante, fabricante(1000, 0)).recusa);
    const GravacaoMeta seiscentos = grava(TipoMetaVenda::Fabricante, fabricante(600, 0, 1));
    ASSERT_FALSE(seiscentos.recusa);
    const GravacaoMeta quatrocentos = grava(TipoMetaVenda::Fabricante, fabricante(400, 0, 2));
    ASSERT_FALSE(quatrocentos.recusa);
    // A third one finds nothing left.
    MetaVenda terceira = fabricante(0, 0, 3);
    // The helper would leave zeros here; the balance is asked for a goal with neither value filled
    // in yet.
    terceira.metaRs.reset();
    terceira.metaQtd.reset();
    EXPECT_TRUE(CalculaSaldoMeta(db, 1, TipoMetaVenda::Fabricante, terceira).semSaldo());
    EXPECT_EQ(MensagemSemSaldoMeta(),
              u"Não há saldo de meta disponível para cadastro com estes parâmetros!"_s);
    // 1000 - 600 - 400 leaves 0, so even R$ 1,00 is too much.
    EXPECT_EQ(mensagem(TipoMetaVenda::Fabricante, fabricante(1, 0, 3)),
              u"Meta a ser cadastrada não pode ser maior que a disponível!"_s);

    // 600,00 beside 300,00: R$ 100,00 free; raised to 800,00 it no longer fits.
    db.exec(u"UPDATE VD_META_VENDFABRIC SET META_RS = 300 WHERE COD_META = ?"_s,
            {quatrocentos.codigo});
    // The code marks this as a change to the stored 600 goal, so it is not taken for a duplicate
    // of itself.
    MetaVenda edita = fabricante(600, 0, 1);
    edita.codigo = seiscentos.codigo;
    // 1000 - 600 - 300 = 100 is what the goal may still grow by, beyond the 600 it already has.
    EXPECT_DOUBLE_EQ(CalculaSaldoMeta(db, 1, TipoMetaVenda::Fabricante, edita).rs, 100.0);
    edita.metaRs = 800;
    EXPECT_EQ(mensagem(TipoMetaVenda::Fabricante, edita),
              u"Meta a ser cadastrada não pode ser maior que a disponível!"_s);
    // 700 + 300 is exactly 1000: reaching the general goal is allowed, and only passing it is
    // refused.
    edita.metaRs = 700;
    EXPECT_FALSE(grava(TipoMetaVenda::Fabricante, edita).recusa);
}

TEST_F(MetasVendas, LinksAreReplacedWithTheGoalAndAFailingLinkLeavesNoGoal)
{
    MetaVenda m = fabricante(10, 1);
    // Two links are stored first, then the same goal is saved with one other type. A single row
    // with type 3 at the end shows that a save removes the old links instead of adding to them.
    m.tiposMovimento = {1, 2};
    const GravacaoMeta g = grava(TipoMetaVenda::Fabricante, m);
    ASSERT_FALSE(g.recusa);
    m.codigo = g.codigo;
    m.tiposMovimento = {3};
    ASSERT_FALSE(grava(TipoMetaVenda::Fabricante, m).recusa);
    const db::RowSet links = PRC_ERP_CONS_META_VENDFABRIC_TIPO_MOVTO(db, 1, g.codigo);
    ASSERT_EQ(links.rows.size(), 1);
    EXPECT_EQ(links.value(0, u"TIPO_MOVTO"_s).toInt(), 3);

    {
        // The failure is set on the link table and not on the goal's own table, and the braces end
        // it before the count is made.
        tarvo::testing::FalhaAoGravar falha(db, u"VD_META_VENDCLASSE_TIPO_MOVTO"_s,
                                            u"disco cheio"_s);
        EXPECT_THROW(grava(TipoMetaVenda::Classe, fabricante(10, 1)), Error);
    }
    // The failed link must take the goal with it, which holds only if both are written in one
    // transaction. Otherwise a goal without movement types would be left behind.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM VD_META_VENDCLASSE"_s), 0);
}

TEST_F(MetasVendas, AGeneralGoalWithPerMerchandiseGoalsCannotBeDeleted)
{
    const int geral = grava(TipoMetaVenda::Classe, fabricante(1000, 0)).codigo;
    const int merc = grava(TipoMetaVenda::Classe, fabricante(100, 0, 4)).codigo;
    // A positive code shows that the second goal was really stored; without it the refusal
    // expected next would have nothing to rest on.
    ASSERT_GT(merc, 0);
    // A true result is a refusal. The goal per merchandise has to go first, and after that the
    // general one can be deleted.
    EXPECT_TRUE(ExcluiMetaVenda(db, ctx, TipoMetaVenda::Classe, geral));
    EXPECT_FALSE(ExcluiMetaVenda(db, ctx, TipoMetaVenda::Classe, merc));
    EXPECT_FALSE(ExcluiMetaVenda(db, ctx, TipoMetaVenda::Classe, geral));
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM VD_META_VENDCLASSE"_s), 0);
    // Deleting a goal also has to delete its movement type links, or they would be left pointing
    // at a code that is gone.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM VD_META_VENDCLASSE_TIPO_MOVTO"_s), 0);
}

TEST_F(MetasVendas, CodesFollowTheTablesHighestAndListsSortByThePeriodsText)
{
    // Code 41 belongs to company 2, yet company 1 gets 42 next: the numbering looks at the highest
    // code in the whole table, not at the company's own.
    db.exec(u"INSERT INTO VD_META_VENDPROD (COD_EMP, COD_META, COD_DIV, COD_VEND, COD_PROD,"
            " MES_ANO) VALUES (2, 41, 1, 5, 70, '01/2024')"_s);
    MetaVenda m = fabricante(10, 1);
    m.dimensao = 70;
    m.mesAno = u"01/2024"_s;
    EXPECT_EQ(grava(TipoMetaVenda::Produto, m).codigo, 42);
    m.mesAno = u"12/2023"_s;
    EXPECT_EQ(grava(TipoMetaVenda::Produto, m).codigo, 43);
    // m still has no code, so saving it again is a second insert with the same key and not a
    // change to goal 43.
    EXPECT_EQ(mensagem(TipoMetaVenda::Produto, m),
              u"Já existe Meta cadastrada para mesma Filial/Vendedor/Produto/Mes e Ano."_s);
    m.dimensao = 71;
    EXPECT_EQ(mensagem(TipoMetaVenda::Produto, m), u"Produto não cadastrado"_s);

    // The list comes back as SQL with its parameters, to be run by the caller. The row of company
    // 2 must not show up, so two lines are expected out of three stored.
    const ConsultaMetas lista = ListaMetasVenda(TipoMetaVenda::Produto, 1);
    QSqlQuery q = db.exec(lista.sql, lista.params);
    QStringList periodos;
    while (q.next())
        periodos << q.value(u"MES_ANO"_s).toString() + u" "_s + q.value(u"PRODUTO"_s).toString();
    EXPECT_EQ(periodos, (QStringList{u"12/2023 ARROZ 5KG"_s, u"01/2024 ARROZ 5KG"_s}));
}

TEST_F(MetasVendas, SellerGoalsKeepOneWorkingDaysFigurePerSellerAndMonth)
{
    MetaVenda m;
    m.filial = 1;
    m.vendedor = 7;
    m.mesAno = u"03/2024"_s;
    // One of the four values is enough for a seller's goal; the other three then read as 0.
    m.metaPedidos = 10;
    m.diasUteis = 22;
    m.tiposMovimento = {1};
    ASSERT_FALSE(grava(TipoMetaVenda::Vendedor, m).recusa);
    QSqlQuery q = db.exec(u"SELECT META_RS, META_QTD, META_POSIT, META_PEDIDOS FROM"
                          " VD_META_VENDEDOR"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(u"%1 %2 %3 %4"_s.arg(q.value(0).toDouble())
                  .arg(q.value(1).toDouble())
                  .arg(q.value(2).toInt())
                  .arg(q.value(3).toInt()),
              u"0 0 0 10"_s);
    q.finish();

    EXPECT_EQ(mensagem(TipoMetaVenda::Vendedor, m),
              u"Já existe Meta cadastrada para mesma Filial/Vendedor/Mes e Ano."_s);
    // Branch 1 already holds 22 working days for this seller and month, so 21 in branch 2 is
    // refused and the message ends with the figure to use.
    m.filial = 2;
    m.diasUteis = 21;
    EXPECT_TRUE(mensagem(TipoMetaVenda::Vendedor, m).endsWith(u"outra filial: 22"_s));
    m.diasUteis = 22;
    EXPECT_FALSE(grava(TipoMetaVenda::Vendedor, m).recusa);

    // Seller 8 has no goal yet, so there is no other branch to agree with and the empty field
    // itself is what gets refused.
    MetaVenda outro = m;
    outro.vendedor = 8;
    outro.diasUteis.reset();
    EXPECT_EQ(mensagem(TipoMetaVenda::Vendedor, outro), u"Informe os dias Úteis."_s);
    outro.diasUteis = 0; // accepted here, refused by the handheld processing
    EXPECT_FALSE(grava(TipoMetaVenda::Vendedor, outro).recusa);
    // diasUteis is still 0, the same as in the goal just stored for branch 2, so the missing
    // values are the reason for this refusal.
    outro.metaPedidos.reset();
    outro.codigo = 0;
    outro.filial = 3;
    EXPECT_EQ(mensagem(TipoMetaVenda::Vendedor, outro),
              u"Informe pelo menos um valor para meta em Qtd, R$, Clientes Positivados ou"
              " Quantidade de Pedidos."_s);
}

TEST_F(MetasVendas, TheCopyInsertCarriesTheBaseGoalsMovementTypes)
{
    MetaVenda m = fabricante(10, 1);
    m.tiposMovimento = {2, 5};
    const int base = grava(TipoMetaVenda::Fabricante, m).codigo;
    SP_ERP_INSERT_METAVENDPROD_Params p;
    // The caller picks the new code, 99, and PCOD_META_BASE names the goal whose links are copied.
    // The values are the base ones raised by 10 %: 10 becomes 11 and 1 becomes 1.1.
    p.PCOD_EMP = 1;
    p.PCOD_DIV = 1;
    p.PCOD_META = 99;
    p.PCOD_VEND = 5;
    p.PCOD_PROD = 9;
    p.PMETA_RS = 11;
    p.PMETA_QTD = 1.1;
    p.PMES_ANO = u"04/2024"_s;
    p.PUSUARIO_CAD = u"GERENTE"_s;
    p.PTIPO_META = 1;
    p.PDIAS_UTEIS = 22;
    p.PTIPO_META_GM = u"G"_s;
    p.PCOD_META_BASE = base;
    SP_ERP_INSERT_METAVENDPROD(db, p);
    const db::RowSet links = PRC_ERP_CONS_META_VENDFABRIC_TIPO_MOVTO(db, 1, 99);
    // No movement types are passed in, so the two found here, the second being 5, can only have
    // come from the base goal.
    ASSERT_EQ(links.rows.size(), 2);
    EXPECT_EQ(links.value(1, u"TIPO_MOVTO"_s).toInt(), 5);
    EXPECT_EQ(db.scalar(u"SELECT TIPO_META FROM VD_META_VENDFABRIC WHERE COD_META = 99"_s),
              QVariant(u"G"_s));
}

TEST_F(MetasVendas, TwoWorkstationsCannotTogetherExceedTheGeneralGoal)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int chaves = 15;
    // Each maker gets its own general goal of 1000, which gives the two workstations 15 separate
    // chances to collide.
    for (int fabric = 1; fabric <= chaves; ++fabric) {
        MetaVenda geral = fabricante(1000, 0);
        geral.dimensao = fabric;
        ASSERT_FALSE(grava(TipoMetaVenda::Fabricante, geral).recusa);
    }
    // Both workstations count into this one variable, so it has to be atomic.
    std::atomic<int> recusadas{0};
    tarvo::testing::onTwoWorkstations(t, u"metas"_s, [&](int mesa, db::Database &outro) {
        for (int fabric = 1; fabric <= chaves; ++fabric) {
            // The merchandise differs per workstation, so neither goal is a duplicate of the
            // other. Each 600 fits alone, but 1200 passes 1000, so the balance has to refuse one
            // of the two.
            MetaVenda m = fabricante(600, 0, mesa + 1);
            m.dimensao = fabric;
            if (GravaMetaVenda(outro, ctx, TipoMetaVenda::Fabricante, m).recusa)
                ++recusadas;
        }
    });
    // Exactly one refusal per maker is expected. Fewer would mean that both workstations read the
    // balance before either had written its goal.
    EXPECT_EQ(recusadas.load(), chaves);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM VD_META_VENDFABRIC WHERE TIPO_META = 'M'"_s), chaves);
}

// A database made before the goal registers holds the sellers' goals keyed by company, seller
// and period, with no code or branch: bringing it up to date keeps its rows and takes new goals.
TEST(MetasVendasAntigas, AnOlderSellerGoalsTableIsBroughtUpToDate)
{
    // Only the application tables are registered here, so the old form of the sellers' table is in
    // place before the commissions schema is applied.
    TestDatabase t{{app::registerAppSchema},
                   u"CREATE TABLE VD_META_VENDEDOR (COD_EMP INTEGER NOT NULL, COD_VEND INTEGER"
                   " NOT NULL, MES_ANO VARCHAR(7) NOT NULL, META_RS NUMERIC(15,2), META_QTD"
                   " NUMERIC(15,3), PRIMARY KEY (COD_EMP, COD_VEND, MES_ANO))"_s};
    db::Database &db = t.db();
    db.exec(u"INSERT INTO VD_META_VENDEDOR (COD_EMP, COD_VEND, MES_ANO, META_RS, META_QTD)"
            " VALUES (1, 3, '03/2024', 10000, 500)"_s);
    // The registered schemas are emptied and filled again with the full set, because applySchema
    // has to see the goal registers in order to bring the old table up to date.
    db::clearSchemas();
    app::registerAppSchema();
    commercial::registerCommercialSchema();
    stock::registerStockSchema();
    registerCommissionsSchema();
    ASSERT_NO_THROW(db::applySchema(db));
    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, PRODUTO)"
            " VALUES ('Vendas', 5, 6, 'Meta por Vendedor', 'S', 'S', 1)"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 5, 6, 'S', 'S', 'S')"_s);
    MetaVenda m;
    m.filial = 1;
    m.vendedor = 3;
    m.mesAno = u"04/2024"_s;
    m.metaRs = 100;
    m.diasUteis = 20;
    m.tiposMovimento = {1};
    const GravacaoMeta g = GravaMetaVenda(db, ContextoMeta{1, 5, u"GERENTE"_s},
                                          TipoMetaVenda::Vendedor, m);
    EXPECT_FALSE(g.recusa);
    // The kept row brings no code that counts, so the numbering starts at 1.
    EXPECT_EQ(g.codigo, 1);
    // One row kept from the old table plus the new goal.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_META_VENDEDOR"_s).toInt(), 2);
}
