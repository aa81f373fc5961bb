/*
 * Exercises loading and saving the system parameters against a seeded test database. Each fixture
 * test loads a ParametrosSistema, changes it in memory, hands it to GravaParametrosSistema and
 * then looks at the columns, the refusal or the counters that result. A broken save rule arrives
 * as ParametrosRecusados with message, page and field key, while a missing right or a failed write
 * is caught as the general Error. The tests lean on the rows the fixture seeds, such as the
 * receivables lot counter at 40. The last test needs no database and covers the configuration file
 * of the P05 scale.
 */
#include "admin/admin_schema.h"
#include "admin/catalogo_parametros.h"
#include "admin/parametros_sistema.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "commercial/lotes_pedido.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/errors.h"
#include "framework/core/p05_scale.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/numeracao_pedido_venda.h"
#include "invoicing/senha_item_saldo_negativo.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/contadores_receber.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/senhas_liberacao.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// Company 1: ANA (7) holds "Param. Sistema" and the administrator right; BIA (8) only the
// routine. One parameter row of each table; one stock situation ticked.
struct SystemParameters : ::testing::Test {
    // The catalogue is checked table by table against the registered schemas, and the tests also
    // draw counters and set passwords through the sales, invoicing, receivables, commercial and
    // payables code, so all these schemas have to be registered together.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerAdminSchema,
         stock::registerStockSchema, sales::registerSalesSchema,
         invoicing::registerInvoicingSchema, receivables::registerReceivablesSchema,
         payables::registerPayablesSchema, purchasing::registerPurchasingSchema,
         collection::registerCollectionSchema, treasury::registerTreasurySchema,
         integrations::registerIntegrationsSchema, pricing::registerPricingSchema}};
    // Refers into t, so it must stay declared after it: members are initialised in declaration
    // order.
    db::Database &db = t.db();
    // Read while the members are initialised, which is before the constructor body lowers the
    // limits, so it holds the values the destructor has to put back.
    PasswordHashLimits limites = passwordHashLimits();

    SystemParameters()
    {
        // The limits are set through a free function and outlive the fixture. At the minimum, the
        // many passwords hashed below, one for each password parameter in each round of the first
        // test, cost as little as the limits allow.
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::seedMenuCatalogue(db);
        // The menu seeding may already have created this entry, so the row is added only when it
        // is absent; the rights below refer to menu 13, item 5 either way.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) SELECT 'Principal', 13, 5, 'Param. Sistema', 'S', 'S', 1 WHERE NOT"
                " EXISTS (SELECT 1 FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 13 AND"
                " ITEM = 5)"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 7, 'ANA', 'Ana', 'S'), (1, 8, 'BIA', 'Bia', 'S')"_s);
        // Company and system are fixed in the text; the placeholders are user, menu and item. Thus
        // {7, 13, 5} gives ANA the routine and {7, 99, 1} the administrator right. BIA gets only
        // the first kind, which lets the counter test tell the two rights apart.
        const QString direito = u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES"
                                " (1, ?, 'Principal', ?, ?, 'S', 'S', 'S')"_s;
        db.exec(direito, {7, 13, 5});
        db.exec(direito, {7, 99, 1});
        db.exec(direito, {8, 13, 5});
        // The counter test is built on this 40: typing 39 is refused, 40 changes nothing and 50 is
        // accepted.
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, LOTE_CR) VALUES (1, 40)"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (QTD_IMP) VALUES (1)"_s);
        // A save with no stock situation ticked is refused, so the other tests need this one; the
        // 226 case below switches it off to provoke that refusal.
        db.exec(u"INSERT INTO CE_PARAMETRO (EMPENHO_ABERTO) VALUES ('A')"_s);
        db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP) VALUES (1)"_s);
    }
    ~SystemParameters() override { setPasswordHashLimits(limites); }

    ParametrosSistema le() { return LeParametrosSistema(db, 1); }
    // The names are put into the statement text because a placeholder can bind values only. There
    // is no WHERE, so the answer is meaningful only while the table holds a single row.
    QVariant coluna(const QString &tabela, const QString &col)
    {
        return db.scalar(u"SELECT %1 FROM %2"_s.arg(col, tabela));
    }
    // Makes a real save: an empty result means the parameters are now stored, not merely that they
    // would be accepted. Just the rule refusals are turned into a value; any other exception
    // passes through and fails the calling test.
    std::optional<RecusaParametros> recusaDaGravacao(const ParametrosSistema &p, int usuario = 7)
    {
        try {
            GravaParametrosSistema(db, 1, usuario, p);
        } catch (const ParametrosRecusados &e) {
            return e.recusa;
        }
        return std::nullopt;
    }
};

// Values that the save checks would refuse together are set to a compatible pair.
void compatibiliza(ParametrosSistema &p)
{
    // Direct indication at lot closing is accepted only with the CFOP origin by movement type,
    // 'M'. When a round picks 'S' here and another origin there, the switch goes back to 'N' and
    // the origin keeps the option under test.
    if (p.texto(u"NF_PARAMETROS"_s, u"IND_DIRETA_NF_FECLOTE"_s) == u"S"_s &&
        p.texto(u"NF_PARAMETROS"_s, u"ORIGEM_CFOP_NF"_s) != u"M"_s)
        p.define(u"NF_PARAMETROS"_s, u"IND_DIRETA_NF_FECLOTE"_s, u"N"_s);
    // Kit products cannot be combined with discount option '1', which dilutes the discount in the
    // unit price, so the kit switch gives way.
    if (p.texto(u"NF_PARAMETROS"_s, u"HAB_PRODUTO_KIT"_s) == u"S"_s &&
        p.texto(u"NF_PARAMETROS"_s, u"APLI_DESC_NF"_s) == u"1"_s)
        p.define(u"NF_PARAMETROS"_s, u"HAB_PRODUTO_KIT"_s, u"N"_s);
    // Cycling through the options could leave every stock situation at 'N', which the save
    // refuses; this one therefore stays ticked in every round.
    p.define(u"CE_PARAMETRO"_s, u"EMPENHO_ABERTO"_s, u"A"_s);
    // A round that switches on the minimum order value block needs a minimum amount, so one is
    // always present.
    p.define(u"VD_PARAMETRO"_s, u"VLR_MIN_FAT_PED"_s, u"10"_s);
}

// Compares as text first and as whole numbers second, because a column may give back a number
// where the option is a text. "01" and "1" match, both being 1. An empty value against "0" does
// not: its conversion also gives 0 but leaves its flag false. The flags are tested after the
// comparison, once both conversions have set them.
bool mesmo(const QVariant &lido, const QString &esperado)
{
    const QString l = lido.toString().trimmed();
    bool a = false, b = false;
    return l == esperado || (l.toLongLong(&a) == esperado.toLongLong(&b) && a && b);
}

} // namespace

// Works in two passes: the catalogue is first held against the schemas, tables and pages it names,
// then every option is saved and read back in rounds.
TEST_F(SystemParameters, EveryCataloguedColumnExistsAndEveryListValueRoundTrips)
{
    const QList<ParametroSistema> &catalogo = CatalogoParametros();
    // Stops the test when the catalogue is short, since the loops below would pass over an empty
    // list without checking anything.
    ASSERT_GE(catalogo.size(), 250);
    QSet<QString> numerados;
    for (const ParametroSistema &p : catalogo) {
        // The lookup gives a pointer that the column check below dereferences, hence an ASSERT and
        // not an EXPECT after it.
        const db::TableDef *tabela = db::findTable(p.tabela);
        ASSERT_TRUE(tabela) << p.tabela.toStdString();
        EXPECT_TRUE(tabela->column(p.coluna)) << p.chave().toStdString();
        EXPECT_TRUE(TabelasParametros().contains(p.tabela)) << p.chave().toStdString();
        // A page may carry a tab after a bar: "Vendas|Bloqueios" is looked up as "Vendas", while
        // "Gerais" has no bar and is looked up whole.
        EXPECT_TRUE(PaginasParametros().contains(p.pagina.section(u'|', 0, 0)))
            << p.pagina.toStdString();
        // The round trip below skips parameters without options, so a choice or tick with an empty
        // list would go untested if it were not caught here.
        if (p.tipo == TipoParametro::Escolha || p.tipo == TipoParametro::Marca) {
            EXPECT_FALSE(p.opcoes.isEmpty()) << p.chave().toStdString();
        }
        numerados.insert(p.numero);
    }
    // The numbers are labels: 71, 132, 211 … repeat, and every one is kept.
    EXPECT_EQ(std::count_if(catalogo.begin(), catalogo.end(),
                            [](const ParametroSistema &p) { return p.numero == u"132"_s; }),
              2);
    // The longest option list sets the number of rounds, so that its last option also gets its
    // turn.
    int maisOpcoes = 0;
    for (const ParametroSistema &p : catalogo)
        maisOpcoes = std::max<int>(maisOpcoes, int(p.opcoes.size()));
    // Shorter lists wrap around. With four rounds, a two-option parameter takes options 0, 1, 0, 1
    // and a three-option one 0, 1, 2, 0, so each option is set at least once before compatibiliza
    // adjusts the few that clash.
    for (int k = 0; k < maisOpcoes; ++k) {
        ParametrosSistema p = le();
        for (const ParametroSistema &par : catalogo)
            if (!par.opcoes.isEmpty())
                p.define(par.tabela, par.coluna, par.opcoes.value(k % par.opcoes.size()).valor);
        // The rounds switch on blocks that are refused without a password, so each password
        // parameter gets a new one. The key is table and column joined by a dot, as in
        // VD_PARAMETRO.SEN_DESB_PED_CRED.
        for (const ParametroSistema &par : catalogo)
            if (par.tipo == TipoParametro::Senha)
                p.senhasNovas.insert(par.chave(), u"SENHA %1"_s.arg(k));
        compatibiliza(p);
        // This line is the save itself. The message on the right is evaluated only when the check
        // fails, and it then tries the save a second time to fetch the text.
        ASSERT_FALSE(recusaDaGravacao(p)) << recusaDaGravacao(p)->mensagem.toStdString();
        // Loaded again from the database, so the comparison is with what was stored and not with
        // the object just changed.
        const ParametrosSistema lido = le();
        for (const ParametroSistema &par : catalogo)
            if (!par.opcoes.isEmpty()) {
                // The expected text comes from p after compatibiliza has run, so an option it
                // replaced is compared with the replacement.
                EXPECT_TRUE(mesmo(lido.valor(par.tabela, par.coluna),
                                  p.texto(par.tabela, par.coluna)))
                    << par.chave().toStdString() << " option " << k << ": "
                    << lido.valor(par.tabela, par.coluna).toString().toStdString();
            }
    }
}

TEST_F(SystemParameters, EachSaveCheckNamesItsPageAndField)
{
    // This portfolio numbers its titles by boleto and matters only to the 266 case, the one that
    // switches on HAB_AGRUPAMENTO_BOL_ROMCARGA.
    db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, NUM_TIT_BOLETO) VALUES"
            " (1, 1, 1, 'S')"_s);
    const QString vd = u"VD_PARAMETRO"_s, nf = u"NF_PARAMETROS"_s;
    // Each case breaks one rule on freshly loaded parameters and lists the exact message, the page
    // to open and the key of the field to go to. The label only identifies the case in a failure
    // report.
    const struct {
        const char *caso;
        std::function<void(ParametrosSistema &)> muda;
        QString mensagem;
        QString pagina;
        QString chave;
    } casos[] = {
        {"118 without password", [&](auto &p) { p.define(vd, u"BLOQ_PED_ESTQ_ZER"_s, u"S"_s); },
         u"Informe a Senha para desbloquear o produto quando for negativo ou zerado"_s,
         u"Vendas|Bloqueios"_s, u"VD_PARAMETRO.SEN_DESB_PED_ESTQ_ZER"_s},
        {"123 without 124",
         [&](auto &p) {
             p.define(vd, u"BLOQ_PED_VLR_MIN"_s, u"S"_s);
             // The password is supplied so that the missing minimum amount is what remains to be
             // refused.
             p.senhasNovas.insert(u"VD_PARAMETRO.SEN_DESB_PED_VLR_TOT"_s, u"X"_s);
         },
         u"Informe o Valor mínimo do faturamento"_s, u"Vendas|Bloqueios"_s,
         u"VD_PARAMETRO.VLR_MIN_FAT_PED"_s},
        {"248 without password", [&](auto &p) { p.define(nf, u"HABFATITESLDNEG"_s, u"S"_s); },
         u"Informe a senha para desbloquear o faturamento do item quando saldo for negativo ou"
         " zerado"_s,
         u"Fiscal|Parte 1"_s, u"NF_PARAMETROS.SENHA_FAT_ITE_SLD_NEG"_s},
        {"258 without 251 by movement type",
         [&](auto &p) {
             p.define(nf, u"IND_DIRETA_NF_FECLOTE"_s, u"S"_s);
             // 'C' is an origin other than 'M'. The refusal leads to this field, not to the switch
             // that was turned on, because this is where the user has to choose.
             p.define(nf, u"ORIGEM_CFOP_NF"_s, u"C"_s);
         },
         u"Para habilitação do Parâmetros 258 - Fiscal, é obrigatório estar indicado como CFOP"
         " da Geração Automática por Tipo de Movimento."_s,
         u"Fiscal|Parte 1"_s, u"NF_PARAMETROS.ORIGEM_CFOP_NF"_s},
        {"226 none ticked",
         [&](auto &p) { p.define(u"CE_PARAMETRO"_s, u"EMPENHO_ABERTO"_s, u"N"_s); },
         u"É necessário escolher pelo menos uma situação para empenho de estoque!"_s,
         u"Estoque|Parte 1"_s, u"CE_PARAMETRO.EMPENHO_EMPROCESSO"_s},
        {"an ICMS row at 0 beside a valid one",
         [&](auto &p) { p.partilha = {{u"2024"_s, 40.0}, {u"2025"_s, 0.0}}; },
         u"Percentual de partilha de ICMS deve ser maior que zero!"_s, u"Tributos"_s,
         u"TRIBUTOS"_s},
        {"266 with a portfolio numbering by boleto",
         [&](auto &p) { p.define(u"CR_PARAMETROS"_s, u"HAB_AGRUPAMENTO_BOL_ROMCARGA"_s, u"S"_s); },
         u"ATENÇÃO! Não é possível utilizar o parâmetro 266 como \"Sim\", pois há uma ou mais"
         " carteiras de cobrança com o parâmetro \"Número do título igual ao número do boleto\""
         " habilitado.\nPara mais informações, contate o suporte técnico."_s,
         u"Logística|Gerais"_s, u"CR_PARAMETROS.HAB_AGRUPAMENTO_BOL_ROMCARGA"_s},
        {"252 with 266 diluting",
         [&](auto &p) {
             p.define(nf, u"HAB_PRODUTO_KIT"_s, u"S"_s);
             // Option '1' is the diluting one. The refusal again names the field to change, the
             // discount option, and not the kit switch.
             p.define(nf, u"APLI_DESC_NF"_s, u"1"_s);
         },
         u"ATENÇÃO! Não é possível utilizar o parâmetro 252.Produto Kit na Geração Automática de"
         " NF como \"Sim\" junto com o parâmetro 266. Aplica desconto quando Geração Automática"
         " e Digitação de NF como \"Dilui Vlr. Unit.\".\nQuando parâmetro 252 = \"Sim\","
         " obrigatório parâmetro 266 = \"Destaca no campo desconto\".\nPara mais informações,"
         " contate o suporte técnico."_s,
         u"Fiscal|Parte 1"_s, u"NF_PARAMETROS.APLI_DESC_NF"_s},
        {"a text longer than its column",
         [&](auto &p) { p.define(u"TPARAMETROS"_s, u"NOMEFANTASIA"_s, QString(61, u'X')); },
         u"Parâmetro \"1. Nome Fantasia\": o texto passa de 60 caracteres."_s, u"Gerais"_s,
         u"TPARAMETROS.NOMEFANTASIA"_s},
    };
    const QVariant antes = coluna(u"VD_PARAMETRO"_s, u"BLOQ_PED_ESTQ_ZER"_s);
    for (const auto &c : casos) {
        // Loaded anew for each case, so the change made by one does not carry over into the next
        // and every refusal has a single cause.
        ParametrosSistema p = le();
        c.muda(p);
        const std::optional<RecusaParametros> r = recusaDaGravacao(p);
        // Stops here when the save was accepted, because the lines below dereference the refusal.
        ASSERT_TRUE(r) << c.caso;
        EXPECT_EQ(r->mensagem, c.mensagem) << c.caso;
        EXPECT_EQ(r->pagina, c.pagina) << c.caso;
        EXPECT_EQ(r->chave, c.chave) << c.caso;
    }
    // Nothing was stored by any refused save.
    EXPECT_EQ(coluna(u"VD_PARAMETRO"_s, u"BLOQ_PED_ESTQ_ZER"_s), antes);
    // The ICMS case had a valid row beside the bad one; a count of 0 shows that the valid row was
    // not stored by itself.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM NF_PERC_PARTILHA_ICMS"_s).toInt(), 0);
}

TEST_F(SystemParameters, EmptyMarginAndPageCountAreStoredAsZeroAndDoNotBlock)
{
    ParametrosSistema p = le();
    // An empty text stands for a field the user cleared; for these two numeric columns it has to
    // end up as 0, not as a refusal.
    p.define(u"VD_PARAMETRO"_s, u"PERC_LUCRO_MIN_PED"_s, QString());
    p.define(u"VD_PARAMETRO"_s, u"QTD_ITEM_NPAGINA"_s, QString());
    p.partilha = {{u"2024"_s, 40.0}};
    ASSERT_FALSE(recusaDaGravacao(p));
    EXPECT_EQ(coluna(u"VD_PARAMETRO"_s, u"PERC_LUCRO_MIN_PED"_s).toDouble(), 0.0);
    EXPECT_EQ(coluna(u"VD_PARAMETRO"_s, u"QTD_ITEM_NPAGINA"_s).toInt(), 0);
    // The list was accepted with its single row, so the unfiltered read returns the 40 given for
    // 2024.
    EXPECT_EQ(coluna(u"NF_PERC_PARTILHA_ICMS"_s, u"PERCENTUAL"_s).toDouble(), 40.0);
    // A margin above 0 needs its password.
    p.define(u"VD_PARAMETRO"_s, u"PERC_LUCRO_MIN_PED"_s, u"5,5"_s);
    // The margin is typed with a decimal comma, so getting a refusal also depends on "5,5" being
    // read as more than 0. No margin password has been given or stored.
    ASSERT_TRUE(recusaDaGravacao(p));
    // Saving again to read the key is possible because a refused save leaves the database as it
    // was.
    EXPECT_EQ(recusaDaGravacao(p)->chave, u"VD_PARAMETRO.PERC_LUCRO_MIN_PED"_s);
}

TEST_F(SystemParameters, AFailureOnTheFourthTableLeavesEveryTableAsItWas)
{
    // One change goes to each of four tables, together with an ICMS row and a password, so that
    // anything written before the failure and not undone shows up in one of the checks.
    ParametrosSistema p = le();
    p.define(u"TPARAMETROS"_s, u"NOMEFANTASIA"_s, u"NOVO NOME"_s);
    p.define(u"VD_PARAMETRO"_s, u"TIPOFORMPED"_s, u"3"_s);
    p.define(u"CE_PARAMETRO"_s, u"HAB_EMPENHO"_s, u"S"_s);
    p.define(u"CR_PARAMETROS"_s, u"DATA_TITULO_CR"_s, u"1"_s);
    p.partilha = {{u"2024"_s, 40.0}};
    p.senhasNovas.insert(u"VD_PARAMETRO.SEN_DESB_PED_CRED"_s, u"NOVA"_s);
    {
        // Makes writes to CR_PARAMETROS fail while the object lives. The inner block ends it,
        // which is why the later save of the same parameters goes through.
        tarvo::testing::FalhaAoGravar falha(db, u"CR_PARAMETROS"_s, u"falha forçada"_s);
        EXPECT_THROW(GravaParametrosSistema(db, 1, 7, p), Error);
    }
    // The seeded rows never gave these columns a value, so null means that the new one was rolled
    // back.
    EXPECT_TRUE(coluna(u"TPARAMETROS"_s, u"NOMEFANTASIA"_s).isNull());
    EXPECT_TRUE(coluna(u"VD_PARAMETRO"_s, u"TIPOFORMPED"_s).isNull());
    EXPECT_TRUE(coluna(u"CE_PARAMETRO"_s, u"HAB_EMPENHO"_s).isNull());
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM NF_PERC_PARTILHA_ICMS"_s).toInt(), 0);
    // The password takes part in the same all-or-nothing save: an empty result shows that no hash
    // was left behind.
    EXPECT_TRUE(sales::SenhaLiberacaoGuardada(db, sales::SenhaLiberacao::RegraCredito).isEmpty());
    // Without the failure the same save stores them all.
    GravaParametrosSistema(db, 1, 7, p);
    EXPECT_EQ(coluna(u"TPARAMETROS"_s, u"NOMEFANTASIA"_s).toString(), u"NOVO NOME"_s);
    EXPECT_EQ(coluna(u"CR_PARAMETROS"_s, u"DATA_TITULO_CR"_s).toInt(), 1);
}

TEST_F(SystemParameters, UntouchedPasswordsKeepTheirHashesAndTypedOnesReplaceThem)
{
    using sales::SenhaLiberacao;
    sales::DefineSenhaLiberacao(db, SenhaLiberacao::EstoqueZerado, u"VELHA"_s);
    sales::DefineSenhaLiberacao(db, SenhaLiberacao::RegraCredito, u"Credito 1"_s);
    invoicing::DefineSenhaFatItemSaldoNegativo(db, 1, u"Nota 1"_s);
    // Kept as text so that the later check can show the very same hash is still there; verifying
    // the password alone would also succeed with a hash made again.
    const QString hashEstoque = sales::SenhaLiberacaoGuardada(db, SenhaLiberacao::EstoqueZerado);
    ParametrosSistema p = le();
    // A loaded set tells which passwords exist by listing their keys here.
    EXPECT_TRUE(p.senhasGuardadas.contains(u"VD_PARAMETRO.SEN_DESB_PED_ESTQ_ZER"_s));
    EXPECT_TRUE(p.senhasGuardadas.contains(u"NF_PARAMETROS.SENHA_FAT_ITE_SLD_NEG"_s));
    // A stored hash counts as present for the blocks.
    p.define(u"VD_PARAMETRO"_s, u"BLOQ_PED_ESTQ_ZER"_s, u"S"_s);
    p.define(u"NF_PARAMETROS"_s, u"HABFATITESLDNEG"_s, u"S"_s);
    GravaParametrosSistema(db, 1, 7, p);
    EXPECT_EQ(sales::SenhaLiberacaoGuardada(db, SenhaLiberacao::EstoqueZerado), hashEstoque);
    // The password goes through textoSenhaLiberacao before it is verified, so it is compared in
    // the form used for this kind of release password.
    EXPECT_TRUE(verifyPassword(
        sales::SenhaLiberacaoGuardada(db, SenhaLiberacao::EstoqueZerado),
        sales::textoSenhaLiberacao(SenhaLiberacao::EstoqueZerado, u"VELHA"_s)));
    // A typed one replaces; "Remover senha" takes one away.
    p = le();
    p.senhasNovas.insert(u"VD_PARAMETRO.SEN_DESB_PED_CRED"_s, u"Credito 2"_s);
    p.senhasRemovidas.insert(u"NF_PARAMETROS.SENHA_FAT_ITE_SLD_NEG"_s);
    // The block has to go off together with its password: with 'S' and no password left the save
    // would be refused.
    p.define(u"NF_PARAMETROS"_s, u"HABFATITESLDNEG"_s, u"N"_s);
    GravaParametrosSistema(db, 1, 7, p);
    const QString credito = sales::SenhaLiberacaoGuardada(db, SenhaLiberacao::RegraCredito);
    EXPECT_TRUE(verifyPassword(credito, u"Credito 2"_s));
    // The old password must stop working, which a check of the new one alone would not show.
    EXPECT_FALSE(verifyPassword(credito, u"Credito 1"_s));
    EXPECT_TRUE(coluna(u"NF_PARAMETROS"_s, u"SENHA_FAT_ITE_SLD_NEG"_s).toString().isEmpty());
    // No column holds a password as typed.
    for (const QString &c : {u"SEN_DESB_PED_ESTQ_ZER"_s, u"SEN_DESB_PED_CRED"_s})
        EXPECT_FALSE(coluna(u"VD_PARAMETRO"_s, c).toString().contains(u"Credito"_s));
}

TEST_F(SystemParameters, CountersMoveOnlyUpAndOnlyForTheAdministrator)
{
    ParametrosSistema p = le();
    using C = ContadorSistema;
    EXPECT_EQ(p.contadores.value(C::LoteContasReceber), 40);
    // Blank and the same value change nothing.
    p.contadoresDigitados = {{C::LoteContasReceber, u"40"_s}, {C::PedidoVenda, u""_s}};
    // BIA has no administrator right, yet this save passes: 40 is the current value and the blank
    // field asks for nothing, so no counter changes.
    GravaParametrosSistema(db, 1, 8, p);
    EXPECT_EQ(coluna(u"TPARAMETROS"_s, u"LOTE_CR"_s).toInt(), 40);
    // The blank entry must not even create a row for the order counter.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TARVO_CONTADORES WHERE NOME ="
                        " 'SP_ERP_GETPROXNUMPEDVENDA'"_s)
                  .toInt(),
              0);
    // Only the administrator changes one.
    p.contadoresDigitados = {{C::LoteContasReceber, u"50"_s}};
    // Written as a try block because the text matters here: BIA does hold the routine, so the
    // refusal must be the one about the administrator.
    try {
        GravaParametrosSistema(db, 1, 8, p);
        ADD_FAILURE() << "a user without the administrator right changed a counter";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Esta operação é permitida somente ao administrador do sistema."_s);
    }
    EXPECT_EQ(coluna(u"TPARAMETROS"_s, u"LOTE_CR"_s).toInt(), 40);
    // Below the current value: refused naming the counter.
    p.contadoresDigitados = {{C::LoteContasReceber, u"39"_s}};
    // 39 is one below the stored 40. The save is made as ANA, the default user, so the refusal
    // comes from the value and not from the right.
    const std::optional<RecusaParametros> r = recusaDaGravacao(p);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem,
              u"O contador \"7. Núm.Lote Recebimento - CR\" não pode ficar abaixo do valor atual"
              " (40)."_s);
    // Above: every counter starts its next draw there.
    p.contadoresDigitados = {{C::LoteContasReceber, u"50"_s},
                             {C::PedidoVenda, u"1000"_s},
                             {C::LoteCadastroPedido, u"70"_s}};
    GravaParametrosSistema(db, 1, 7, p);
    // The numbers are drawn in a transaction, and committing it makes the draws last, so the read
    // at the end of the test sees them.
    db::Transaction tx(db);
    // A counter holds the last number used: set to 50 it hands out 51, set to 1000 it hands out
    // 1001, and set to 70 it hands out 71.
    EXPECT_EQ(receivables::ProximoContadorReceber(db, 1, receivables::ContadorReceber::LoteCr), 51);
    EXPECT_EQ(invoicing::ProximoNumeroPedidoVenda(db, 1), 1001);
    EXPECT_EQ(commercial::ProximoCodigoLote(db), 71);
    tx.commit();
    // After one draw the counter reads 1001, the number just handed out and not the next one.
    EXPECT_EQ(le().contadores.value(C::PedidoVenda), 1001);
}

TEST_F(SystemParameters, WithoutTheAlterRightNothingIsStored)
{
    // BIA keeps the row for the routine and loses only the right to alter, so it is that flag the
    // save must respect.
    db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N' WHERE COD_USER = 8"_s);
    ParametrosSistema p = le();
    p.define(u"TPARAMETROS"_s, u"NOMEFANTASIA"_s, u"NOVO"_s);
    EXPECT_THROW(GravaParametrosSistema(db, 1, 8, p), Error);
    EXPECT_TRUE(coluna(u"TPARAMETROS"_s, u"NOMEFANTASIA"_s).isNull());
}

// One workstation draws order numbers while the other sets the counter: no number twice, and
// every number drawn after the setting is above it.
TEST_F(SystemParameters, SettingTheOrderCounterWhileOrdersAreNumberedNeverRepeatsANumber)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections at once need PostgreSQL";
    std::mutex guarda;
    QList<int> numeros;
    tarvo::testing::onTwoWorkstations(t, u"contador pedido"_s, [&](int w, db::Database &d) {
        if (w == 0) {
            for (int i = 0; i < 20; ++i) {
                // Each number is drawn in its own short transaction, which lets the other
                // workstation set the counter between two draws.
                db::Transaction tx(d);
                const int n = invoicing::ProximoNumeroPedidoVenda(d, 1);
                tx.commit();
                const std::lock_guard lock(guarda);
                numeros << n;
            }
            return;
        }
        // The second workstation does its work on its own connection d; going through the
        // fixture's db would not test two connections.
        ParametrosSistema p = LeParametrosSistema(d, 1);
        p.contadoresDigitados = {{ContadorSistema::PedidoVenda, u"5000"_s}};
        GravaParametrosSistema(d, 1, 7, p);
    });
    // A set drops repeats, so equal sizes mean that no number came twice.
    QSet<int> unicos(numeros.begin(), numeros.end());
    EXPECT_EQ(unicos.size(), numeros.size());
    // Once a number above the setting was drawn, none after it falls back below.
    for (int i = 1; i < numeros.size(); ++i)
        if (numeros[i - 1] > 5000) {
            // Only workstation 0 draws, so the list is in draw order. A run such as 3, 5001, 5002
            // passes, and 5001 followed by 4 fails.
            EXPECT_GT(numeros[i], 5000);
        }
    // Exactly 5000 is possible when the setting came after the last draw; otherwise the draws have
    // moved the counter further.
    EXPECT_GE(invoicing::NumeroPedidoVendaAtual(db, 1), 5000);
}

// The payables parameters are one row for the database, read whatever the company: a save from
// another company changes that row, also where an older save had left that company a row of
// its own, and the payables apply what the window shows.
TEST_F(SystemParameters, ThePayablesParametersSavedFromAnyCompanyAreTheOnesThePayablesApply)
{
    // Users and rights are kept per company, so ANA needs a user row and the routine in company 2
    // as well. No counter is typed there, so the administrator right is not needed.
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
            " (2, 7, 'ANA', 'Ana', 'S')"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (2, 7, 'Principal', 13, 5, 'S', 'S', 'S')"_s);
    db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP) VALUES (2)"_s);
    payables::SemeiaParametrosPagar(db);
    db::TRyApplicationContextCompanyData anterior, empresa;
    // The company context is static and not part of the fixture, so it is saved here and put back
    // at the end for the tests that follow.
    db::TRyApplicationContext::GetCompanyData(anterior);
    empresa.companyCode = 2;
    db::TRyApplicationContext::SetCompanyData(empresa);
    // The order counts: the row added for company 2 stays in the table, so the round with a single
    // row has to come first.
    for (const bool linhaAntiga : {false, true}) {
        SCOPED_TRACE(linhaAntiga ? "with a row left for company 2" : "with the one row");
        // Undoes the 'S' stored by the previous round; without this the second round would start
        // with the value it is meant to store.
        db.exec(u"UPDATE CP_PARAMETROS SET OBG_CENTRO_CUSTO = 'N'"_s);
        if (linhaAntiga)
            db.exec(u"INSERT INTO CP_PARAMETROS (COD_EMP, OBG_CENTRO_CUSTO) VALUES (2, 'N')"_s);
        ParametrosSistema p = LeParametrosSistema(db, 2);
        EXPECT_EQ(p.texto(u"CP_PARAMETROS"_s, u"OBG_CENTRO_CUSTO"_s), u"N"_s);
        EXPECT_EQ(p.texto(u"CP_PARAMETROS"_s, u"HAB_VALIDA_TOTAL_FINANCXNF"_s), u"N"_s);
        p.define(u"CP_PARAMETROS"_s, u"OBG_CENTRO_CUSTO"_s, u"S"_s);
        GravaParametrosSistema(db, 2, 7, p);
        // The save must change rows and not add any: there is 1 in the first round and 2 in the
        // second, the same as before it.
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CP_PARAMETROS"_s).toInt(), linhaAntiga ? 2 : 1);
        // When two rows exist both must carry the new value, so that it does not matter which one
        // is read.
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CP_PARAMETROS WHERE OBG_CENTRO_CUSTO = 'S'"_s)
                      .toInt(),
                  linhaAntiga ? 2 : 1);
        payables::Tdm_pagar pagar(db);
        EXPECT_EQ(pagar.Parametro(u"OBG_CENTRO_CUSTO"_s), u"S"_s);
        // Company 1 reads the value that was saved from company 2.
        EXPECT_EQ(LeParametrosSistema(db, 1).texto(u"CP_PARAMETROS"_s, u"OBG_CENTRO_CUSTO"_s),
                  u"S"_s);
    }
    db::TRyApplicationContext::SetCompanyData(anterior);
}

TEST(P05Configuration, TheDefaultFileHasItsTwelveLinesAndAnExistingOneIsNeverRewritten)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"P05.INI"_s);
    ASSERT_TRUE(CriaConfiguracaoP05Padrao(arquivo, u"/dados/peso"_s));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is compared, CRLF line ends and key spelling included: the section line and
    // eleven keys make the twelve lines. Latin-1 turns each byte into one character, so nothing is
    // altered before the comparison.
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              u"[CFG]\r\nSerial=0\r\nBaudRate=2\r\nParidade=0\r\nDataBits=1\r\n"
              "Diponibilizacao=0\r\nMinimizado=0\r\nContinuo=0\r\nDirPeso=/dados/peso\r\n"
              "TempoLeitura=100\r\nTipoLeitura=0\r\nUmStop=1\r\n"_s);
    f.close();
    // The reader takes it.
    EXPECT_EQ(LeConfiguracaoP05(arquivo, u"/outra"_s).BaudRate, 2);
    // The second argument is a different folder on purpose: getting /dados/peso shows that the
    // value came from the file.
    EXPECT_EQ(LeConfiguracaoP05(arquivo, u"/outra"_s).DirPeso, u"/dados/peso"_s);
    // Opening for writing empties the file, so it now holds just the section and one key.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[CFG]\r\nSerial=3\r\n");
    f.close();
    // False means that nothing was created because the file exists. Serial still reads 3
    // afterwards; a rewritten file would give 0.
    EXPECT_FALSE(CriaConfiguracaoP05Padrao(arquivo, u"/dados/peso"_s));
    EXPECT_EQ(LeConfiguracaoP05(arquivo, u"/outra"_s).Serial, 3);
}
