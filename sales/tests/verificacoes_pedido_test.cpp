/*
 * Runs the checks an order passes before it is saved or finalised, first one by one and then
 * through the two chains SalvarPedido and FinalizarPedido. The fixture fills an in-progress order
 * in the data module, and contexto() bundles it with the state, the parameters and recording
 * hooks. A check reads these, may show a box or open a release dialog, and reports its verdict;
 * the chains call the save callback after their checks have passed. Parameters are read when the
 * context is built, so a test sets them first or reads them again into the context.
 */
#include "sales/verificacoes_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/acesso_modulo_pda.h"
#include "sales/item_pedido.h"
#include "sales/pedido_estado.h"
#include "sales/saldo_verba_vendedor.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "sales/tests/lista_pedidos_falsa.h"
#include "sales/validacao_credito.h"
#include "salesforce/salesforce_schema.h"
#include "stock/product_helpers.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;
using tarvo::sales::testing::FakeLista;

// The hour matters where a stored date carries a time and must still count as that day.
QDateTime dia(const QDate &d, int hora = 0)
{
    return QDateTime(d, QTime(hora, 0));
}

// Company 1, branch 1, user ANA (nickname "ANA"), seller 3, movement type 1 "VENDA", payment
// condition 10 (30 days), customer 7; the server clock at Friday 18/12/2026 10:30. The order is
// held in the sales data module as the window holds it: a new header being inserted, or an
// existing one in edit. Each release hook records its opening and grants what `concede` says.
class VerificacoesPedidoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, pricing::registerPricingSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
         payables::registerPayablesSchema, salesforce::registerSalesforceSchema}};
    // lista and dm are built from this reference, so t has to come before them in the class.
    db::Database &db = t.db();
    // Replies are queued before the check that asks for them runs; the boxes shown are inspected
    // afterwards.
    tarvo::testing::ScriptedMessages boxes;
    const QDate hoje{2026, 12, 18};
    std::unique_ptr<Tdm_venda> dm;
    EstadoPedido estado;
    FakeLista lista{db};
    QStringList aberturas; // the release dialogs opened, in order
    // Read when a release hook runs, not when the context is built, so a test may change it
    // between two calls on the same context.
    bool concede = false;
    QList<FocoPedido> focos;
    int gravacoes = 0;

    // The application context is static and outlives a test, so it is reset here and again in the
    // destructor. Otherwise one test's company and user would reach the next.
    VerificacoesPedidoTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The expected dates are written out or counted from hoje, so the clock must not follow
        // the day of the run.
        db.setFixedClock(QDateTime(hoje, QTime(10, 30)));
        // A single row with its other columns left at their defaults; parametro() updates it and
        // does not insert.
        db.exec(u"INSERT INTO VD_PARAMETRO (BLOQ_DT_ENTREGA) VALUES ('N')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO) VALUES"
                " (1, 1, 'ANA SOUZA', 'ANA', 'S')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLA', 'S')"_s);
        // The two types differ in EXIGE_LIB_FAT: type 1 goes through without a release, type 2
        // needs one.
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
                " EXIGE_LIB_FAT, CONSIGNACAO) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'N', 'N'),"
                " (1, 2, 'VENDA LIBERADA', 'S', 'S', 'S', 'S', 'N')"_s);
        // One instalment at 30 days, which gives the due dates expected further down: 18/12/2026
        // leads to 17/01/2027.
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) VALUES"
                " (1, 10, '30 DIAS', 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) VALUES"
                " (1, 10, 1, 30)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, ATIVO, CLIGERVDA,"
                " CLIGERCR) VALUES (1, 7, 'MERCADO SETE', 'S', 'S', 'S')"_s);
        // Bought at 8 and mostly sold at 10, which puts the margin exactly at 20 % of the sale.
        produto(1, "ARROZ 5KG", 8);
        dm = std::make_unique<Tdm_venda>(db);
    }
    ~VerificacoesPedidoTest() override
    {
        db::TRyApplicationContext::ResetForTesting();
    }

    // The column name is joined into the statement because a name cannot be bound; the value is
    // bound. A context built earlier keeps the old parameters until its param is read again.
    void parametro(const char *coluna, const QVariant &valor)
    {
        db.exec(u"UPDATE VD_PARAMETRO SET "_s + QString::fromLatin1(coluna) + u" = ?"_s, {valor});
    }
    // Updates the whole table, which is enough because the fixture has one user.
    void direitoUsuario(const char *coluna, const char *valor)
    {
        db.exec(u"UPDATE TUSUARIOS SET "_s + QString::fromLatin1(coluna) + u" = ?"_s,
                {QString::fromLatin1(valor)});
    }
    void produto(int codigo, const char *descricao, double compra)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA)"
                " VALUES (1, ?, ?, 'UN', ?)"_s,
                {codigo, QString::fromUtf8(descricao), compra});
    }
    // A new order, as the window inserts it.
    void novo()
    {
        lista.novo = true;
        estado.ModoAberturaPedido = u"0"_s;
        dm->tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        // No stored order has number -1, so the dataset opens empty and the header comes from the
        // insert alone.
        dm->tbPedido.ParamByName(u"COD_PED"_s).SetValue(-1);
        dm->tbPedido.Open();
        dm->tbPedido.Insert();
        cabecalho(0);
        dm->tbPed_item.Open();
    }
    // Order `numero` stored open and shown in edit, as the list hands it over.
    void existente(int numero)
    {
        lista.novo = false;
        estado.ModoAberturaPedido = u"2"_s;
        // The row must be stored before the dataset opens, since Edit needs a record to work on.
        // The header values that follow go into the edit buffer and are not posted here, so the
        // table and the dataset can differ.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, STATUS_PED)"
                " VALUES (1, ?, 1, 'A', 'B')"_s,
                {numero});
        dm->tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        dm->tbPedido.ParamByName(u"COD_PED"_s).SetValue(numero);
        dm->tbPedido.Open();
        dm->tbPedido.Edit();
        cabecalho(numero);
        dm->tbPed_item.Open();
    }
    // Needs the header in insert or edit state. A new order gets number 0 because it has none yet,
    // and the total starts at 0 for item() to build up.
    void cabecalho(int numero)
    {
        for (const auto &[nome, valor] :
             std::initializer_list<std::pair<const char *, QVariant>>{{"COD_EMP", 1},
                                                                      {"COD_DIV", 1},
                                                                      {"COD_PED", numero},
                                                                      {"COD_CLI", 7},
                                                                      {"COD_VEND", 3},
                                                                      {"COD_PAGTO", 10},
                                                                      {"TIPO_MOVTO", 1},
                                                                      {"SITUACAO", u"A"_s},
                                                                      {"STATUS_PED", u"D"_s},
                                                                      {"DATA", dia(hoje)},
                                                                      {"DT_ENTREGA", dia(hoje)},
                                                                      {"VR_PEDIDO", 0}})
            poe(nome, valor);
    }
    // Writes to the open header without posting. A check that reads the dataset sees the value; a
    // statement on PV_PEDIDO does not.
    void poe(const char *campo, const QVariant &valor)
    {
        dm->tbPedido.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
    }
    QVariant valor(const char *campo)
    {
        return dm->tbPedido.FieldByName(QString::fromLatin1(campo)).Value();
    }
    // An item keyed into the order, the header total following it.
    void item(int numero, int produto, double qtd, double unit, double lista = 0,
              const QString &listaPreco = QString())
    {
        db::Dataset &itens = dm->tbPed_item;
        itens.Append();
        itens.FieldByName(u"COD_EMP"_s).SetValue(1);
        itens.FieldByName(u"COD_PED"_s).SetValue(valor("COD_PED"));
        itens.FieldByName(u"ITEM"_s).SetValue(numero);
        // Order items hold the product code as text, so 1 is written as "1", as in the item rows
        // inserted by statement.
        itens.FieldByName(u"COD_PROD"_s).SetValue(QString::number(produto));
        itens.FieldByName(u"QTD"_s).SetValue(qtd);
        itens.FieldByName(u"VR_UNIT"_s).SetValue(unit);
        itens.FieldByName(u"VR_TOTAL"_s).SetValue(qtd * unit);
        // A list price of 0 is stored as null, so an item keyed without one carries no reference
        // price.
        itens.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(lista > 0 ? QVariant(lista) : QVariant());
        itens.FieldByName(u"COD_LSTPRC"_s)
            .SetValue(listaPreco.isEmpty() ? QVariant() : QVariant(listaPreco));
        itens.FieldByName(u"CANCELADO"_s).SetValue(u"N"_s);
        itens.Post();
        // The total follows the items by addition: 10 at 9 and then 1 at 10 leave the header at
        // 100.
        poe("VR_PEDIDO", valor("VR_PEDIDO").toDouble() + qtd * unit);
    }
    int quantidadeItens() { return dm->tbPed_item.RecordCount(); }

    ContextoVerificacaoPedido contexto()
    {
        GanchosVerificacaoPedido g;
        // Takes a pointer to a member of the state so that one builder serves the five releases.
        // The hook writes concede in both cases, so a refused opening also sets the flag to false.
        const auto abre = [this](const char *nome, bool EstadoPedido::*flag) {
            return [this, nome, flag](const QString &) {
                aberturas << QString::fromLatin1(nome);
                estado.*flag = concede;
            };
        };
        g.DesbloqueiaDataEntrega = abre("DATA DE ENTREGA", &EstadoPedido::DesbloqueioDataEntrega);
        g.DesbloqueiaMargem = abre("MARGEM", &EstadoPedido::DesbloqueioMargem);
        g.DesbloqueiaValorMinimo = abre("VALOR MINIMO", &EstadoPedido::DesbloqueioValorMinimo);
        g.DesbloqueiaVerba = abre("VERBA", &EstadoPedido::DesbloqueioVerba);
        g.cliente.DesbloqueiaCliente = abre("CLIENTE", &EstadoPedido::DesbloqueioCliente);
        // This window informs and grants nothing, so the hook records its opening and leaves the
        // flags as they are.
        g.cliente.ExibeBloqueioVenda = [this](int, const QString &, const QString &) {
            aberturas << u"BLOQUEIO VENDA"_s;
        };
        g.Foco = [this](FocoPedido f) { focos << f; };
        g.HabilitaDesbloqueioTpMovto = [this] { aberturas << u"BOTAO DESBLOQUEIO"_s; };
        // The parameters are read from the database at this point. A test that changes one later
        // has to refresh ctx.param or build a new context.
        return ContextoVerificacaoPedido{
            *dm,          estado,      lista, ParametrosVerificacaoPedido::le(db, 1, 1),
            std::move(g), QVariant(1), 7};
    }
    GravacaoPedido grava()
    {
        // Counts its calls, so a test can tell a chain that stopped at a check from one that got
        // as far as saving.
        return [this] {
            ++gravacoes;
            return ResultadoGravacaoPedido::Gravado;
        };
    }
    // The seller works with the allowance; its statement holds `saldo`.
    void verba(double saldo, double limite = 0)
    {
        // The limit is a floor for the balance and is given as a negative number; -20 lets the
        // seller go down to -20.
        db.exec(u"UPDATE VD_VENDEDOR SET HAB_VERBACOMERCIAL = 'S', VLR_LIM_NEG_VB = ?"_s, {limite});
        // A zero balance means no entry at all. The entry has a fixed SEQ, so a second call with a
        // balance needs the statement emptied first. The sign picks the type, and a debit is
        // stored negative.
        if (saldo != 0)
            db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA,"
                    " STATUS, ORIGEM, VLR_MOVTO) VALUES (1, 1, 3, 1, ?, ?, '0', '1', ?)"_s,
                    {saldo > 0 ? u"E"_s : u"S"_s, hoje, saldo});
    }
};

// ---------------------------------------------------------------- box and conversion multiples

TEST_F(VerificacoesPedidoTest, QuantitiesMustBeWholeBoxesOrConversionUnits)
{
    // Product 20 has a box of 12 and no factor, product 21 a factor of 6 and no box, and product
    // 22 has both but is not held to multiples.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PE_UNID, PE_QTD,"
            " FATORUN, FATOR, FAT_OBRGMULTUNDSAUX) VALUES"
            " (1, 20, 'CAIXA DE 12', 'UN', 'CX', 12, 'FD', 0, 'S'),"
            " (1, 21, 'FARDO DE 6', 'UN', 'CX', 0, 'FD', 6, 'S'),"
            " (1, 22, 'SOLTO', 'UN', 'CX', 12, 'FD', 6, 'N')"_s);
    // 24 is two boxes of 12 and passes, 18 is one and a half and does not. For product 21, 18 is
    // three times 6 while 20 is no multiple. The 7 of product 22 passes because its flag is N.
    const struct {
        int produto;
        double qtd;
        bool recusa;
    } casos[] = {{20, 24, false}, {20, 18, true}, {21, 18, false},
                 {21, 20, true},  {22, 7, false}, {20, 12, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.produto) + " x " + std::to_string(c.qtd));
        // The order of the previous pass has to be closed before novo() opens the header again for
        // a new one.
        dm->tbPedido.Close();
        novo();
        item(1, c.produto, c.qtd, 10);
        focos.clear();
        boxes.clear();
        auto ctx = contexto();
        // True means refused here, the opposite of the checks that answer true when the order may
        // go on.
        EXPECT_EQ(VerificaEncaixotamento(ctx), c.recusa);
        EXPECT_EQ(boxes.count(), c.recusa ? 1 : 0);
        EXPECT_EQ(focos.contains(FocoPedido::CodigoProduto), c.recusa);
    }
    dm->tbPedido.Close();
    novo();
    item(1, 20, 18, 10);
    boxes.clear();
    auto ctx = contexto();
    ASSERT_TRUE(VerificaEncaixotamento(ctx));
    // Quantities are shown with three decimals and a decimal comma, and the unused factor is still
    // listed, as 0,000.
    EXPECT_EQ(boxes.last().text,
              u"Não é permitido o faturamento desta quantidade para este produto.\r"
              "Padrão de Encaixotamento: CX 12,000 UN\rFator de Conversão: FD 0,000 UN"_s);
    // Users allowed to sell outside the multiples, and companies without the check, pass.
    direitoUsuario("HAB_FAT_FORAMULTIPLOS_FATOR_PE", "S");
    // Without this the context would keep the user right it read when it was built.
    ctx.param = ParametrosVerificacaoPedido::le(db, 1, 1);
    EXPECT_FALSE(VerificaEncaixotamento(ctx));
    // The right is taken back first, so the pass below can come from the company parameter alone.
    direitoUsuario("HAB_FAT_FORAMULTIPLOS_FATOR_PE", "N");
    parametro("HAB_CONF_FAT_UNID_MULT", u"N"_s);
    ctx.param = ParametrosVerificacaoPedido::le(db, 1, 1);
    EXPECT_FALSE(VerificaEncaixotamento(ctx));
}

// ---------------------------------------------------------------- header

TEST_F(VerificacoesPedidoTest, HeaderRefusesTheFirstMissingValue)
{
    // These two parameters switch on the CXAPAL and zero-total refusals, which the last two cases
    // need.
    parametro("OBRIG_DIG_CXA_PAL", u"S"_s);
    parametro("TOT_PED_ZERO", u"N"_s);
    const struct {
        const char *campo;
        QVariant valor;
        const char *mensagem;
    } casos[] = {{"COD_PAGTO", QVariant(), "Informe a Condição de Pagamento"},
                 {"COD_VEND", 0, "Informe o Vendedor!"},
                 {"CXAPAL", QVariant(), "Informe o CXA/PAL"},
                 {"VR_PEDIDO", 0, "Valor Total do Pedido não pode ser igual a 0,00"}};
    novo();
    item(1, 1, 1, 10);
    poe("CXAPAL", u"1/2"_s);
    auto ctx = contexto();
    // The complete header must pass first; otherwise a refusal in the loop could come from
    // something other than the field being emptied.
    EXPECT_TRUE(VerificaCabecalhoPedido(ctx));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        // Kept and put back at the end of the pass, so that one field is wrong at a time.
        const QVariant antes = valor(c.campo);
        poe(c.campo, c.valor);
        boxes.clear();
        ctx.param = ParametrosVerificacaoPedido::le(db, 1, 1);
        EXPECT_FALSE(VerificaCabecalhoPedido(ctx));
        // Comparing the whole list of texts also proves that the check stops at the first refusal
        // and shows a single box.
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        poe(c.campo, antes);
    }
}

// One year ahead of the server's day asks; one day less does not.
TEST_F(VerificacoesPedidoTest, DeliveryAYearAheadAsksAndYesterdayOffersToday)
{
    novo();
    item(1, 1, 1, 10);
    // No has two meanings. For a date a year ahead it stops the order; for a past date it keeps
    // that date and lets the order through, while Yes moves delivery to today. 365 days after
    // 18/12/2026 is 18/12/2027, the first day that asks.
    const struct {
        int dias;
        bool pergunta;
        MessageButton resposta;
        bool passa;
        QDate entregaDepois;
    } casos[] = {{364, false, MessageButton::No, true, hoje.addDays(364)},
                 {365, true, MessageButton::No, false, hoje.addDays(365)},
                 {365, true, MessageButton::Yes, true, hoje.addDays(365)},
                 {-1, true, MessageButton::No, true, hoje.addDays(-1)},
                 {-1, true, MessageButton::Yes, true, hoje}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dias);
        poe("DT_ENTREGA", dia(hoje.addDays(c.dias)));
        // Moves the issue date back along with a past delivery, so delivery never falls before
        // issue and the question about the past date stands by itself. For later deliveries the
        // minimum is 0 and issue stays today.
        poe("DATA", dia(hoje.addDays(std::min(c.dias, 0))));
        boxes.clear();
        // A reply is queued just for the cases that expect a box, which keeps the queue in step
        // with the questions.
        if (c.pergunta)
            boxes.answer(c.resposta);
        auto ctx = contexto();
        EXPECT_EQ(VerificaCabecalhoPedido(ctx), c.passa);
        EXPECT_EQ(boxes.count(), c.pergunta ? 1 : 0);
        EXPECT_EQ(valor("DT_ENTREGA").toDate(), c.entregaDepois);
    }
}

TEST_F(VerificacoesPedidoTest, DeliveryBeforeIssueNeedsTheDeliveryRelease)
{
    // With this parameter on, the release dialog decides instead of a question.
    parametro("BLOQ_DT_ENTREGA", u"S"_s);
    novo();
    item(1, 1, 1, 10);
    poe("DT_ENTREGA", dia(hoje.addDays(-2)));
    // An earlier reason, there to show that this release replaces it.
    poe("MOT_BLOQ", u"OUTRO"_s);
    // The refused pass comes first; the record checked after the loop is the one written by the
    // granted pass.
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        concede = granted;
        aberturas.clear();
        auto ctx = contexto();
        EXPECT_EQ(VerificaCabecalhoPedido(ctx), granted);
        EXPECT_EQ(aberturas, QStringList{u"DATA DE ENTREGA"_s});
    }
    EXPECT_EQ(valor("MOT_BLOQ").toString(), u"DATA DE ENTREGA"_s);
    EXPECT_EQ(valor("USU_DESBLOQ").toString(), u"ANA"_s);
    EXPECT_EQ(valor("DAT_DESBLOQ").toDate(), hoje);
    // Neither outcome shows a box of its own; the dialog is the whole conversation.
    EXPECT_TRUE(boxes.empty());
}

// ---------------------------------------------------------------- itinerary

TEST_F(VerificacoesPedidoTest, DeliveryWeekdayFollowsTheCustomersItinerary)
{
    // Ties the customer to itinerary 4, the row each case writes again below.
    db.exec(u"UPDATE TCLIENTES SET ITNCOD = 4"_s);
    novo();
    // 18/12/2026 is a Friday.
    const struct {
        const char *dias; // SEGUNDA .. DOMINGO
        bool pergunta;
    } casos[] = {{"NNNNNNN", false}, {"NNNNSNN", false}, {"SNNNNNN", true}};
    // The flags run from Monday to Sunday. With no day marked there is nothing to hold the order
    // to, a mark in the fifth place is Friday and passes, and Monday alone does not match and
    // asks.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dias);
        db.exec(u"DELETE FROM LG_ITINERARIO"_s);
        // Company and itinerary come first, then the seven day flags, to fill the nine
        // placeholders in column order.
        QVariantList flags{1, 4};
        for (int i = 0; i < 7; ++i)
            flags << QString(QChar::fromLatin1(c.dias[i]));
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, SEGUNDA, TERCA, QUARTA, QUINTA,"
                " SEXTA, SABADO, DOMINGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                flags);
        boxes.clear();
        // Answering No stops the order, so the result below is the reverse of whether the question
        // was asked.
        if (c.pergunta)
            boxes.answerNo();
        auto ctx = contexto();
        EXPECT_EQ(VerificaDiaItinerario(ctx), !c.pergunta);
        EXPECT_EQ(boxes.count(), c.pergunta ? 1 : 0);
    }
    // A customer without itinerary passes.
    db.exec(u"UPDATE TCLIENTES SET ITNCOD = 99"_s);
    // Itinerary 99 has no row, so a code that leads nowhere counts the same as having no
    // itinerary.
    auto ctx = contexto();
    EXPECT_TRUE(VerificaDiaItinerario(ctx));
}

// ---------------------------------------------------------------- margin

TEST_F(VerificacoesPedidoTest, MarginEqualToTheMinimumPassesBelowItNeedsTheRelease)
{
    parametro("PERC_LUCRO_MIN_PED", 20);
    // One unit sells at 10. A cost of 8 leaves 2, or 20 % of the sale, equal to the minimum; 8.01
    // leaves 19.9 %. The base is the sale value: measured on cost the same figures would be 25 %
    // and about 24.8 %, and both would pass.
    const struct {
        double compra;
        bool concedida;
        bool abre;
        bool passa;
    } casos[] = {{8, false, false, true}, {8.01, false, true, false}, {8.01, true, true, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.compra);
        db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = ? WHERE COD_PROD = 1"_s, {c.compra});
        dm->tbPedido.Close();
        novo();
        item(1, 1, 1, 10);
        concede = c.concedida;
        aberturas.clear();
        auto ctx = contexto();
        // The verdict follows the grant, while the opening follows the margin, so the two are
        // checked separately.
        EXPECT_EQ(VerificaMargemLucroMinima(ctx), c.passa);
        EXPECT_EQ(aberturas.contains(u"MARGEM"_s), c.abre);
    }
}

// ---------------------------------------------------------------- manual batches

TEST_F(VerificacoesPedidoTest, ManualBatchesMustAddUpToTheItemQuantity)
{
    // The parameter and the product's own flag are both set for this check.
    parametro("VALIDA_LOTE_VALIDADE_MANUAL", u"S"_s);
    db.exec(u"UPDATE CE_PRODUTOS SET OBG_LOTE_VALIDADE_MANUAL = 'S' WHERE COD_PROD = 1"_s);
    // Batch 70 has plenty and batch 71 just 4, so 71 is the one that can run short.
    db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
            " SLD_FINAL, LOTE_FORNECEDOR) VALUES (70, 1, 1, 1, 100, 'L70'), (71, 1, 1, 1, 4,"
            " 'L71')"_s);
    const QString produto =
        u"Produto: "_s + stock::RetornaCodigoProdutoExibicao(db, 1, 1) + u" - ARROZ 5KG\r"_s;
    // The item asks for 10. Links of 6 and 4 match, 7 and 4 make 11, and 5 and 4 make 9. Links of
    // 5 and 5 add up but take more from batch 71 than the 4 it holds, so a right sum is not
    // enough.
    const struct {
        const char *caso;
        QList<std::pair<int, double>> vinculos;
        const char *mensagem; // nullptr: passes
    } casos[] = {
        {"exact", {{70, 6}, {71, 4}}, nullptr},
        {"one more",
         {{70, 7}, {71, 4}},
         "Quantidade informada no(s) lote(s) ultrapassa a "
         "quantidade do pedido!\r"},
        {"one less",
         {{70, 5}, {71, 4}},
         "Quantidade informada no(s) lote(s) é menor que a "
         "quantidade do pedido!\r"},
        {"none", {}, nullptr},
        {"batch used up",
         {{70, 5}, {71, 5}},
         "Quantidade vinculada do lote validade ao produto "
         "não está mais disponível!\r"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        dm->tbPedido.Close();
        novo();
        item(1, 1, 10, 10);
        db::Dataset &links = dm->tbItemLoteValidade;
        // The structure is created once and emptied on later passes; links left over from the
        // previous case would spoil the sum.
        if (!links.Active())
            links.CreateDataSet();
        links.EmptyDataSet();
        for (const auto &[lote, qtd] : c.vinculos) {
            links.Append();
            links.FieldByName(u"COD_EMP"_s).SetValue(1);
            links.FieldByName(u"COD_PROD"_s).SetValue(1);
            links.FieldByName(u"ITEM"_s).SetValue(1);
            links.FieldByName(u"NUM_LOTE"_s).SetValue(lote);
            links.FieldByName(u"QTD_UTILIZ_LOTE"_s).SetValue(qtd);
            links.FieldByName(u"TIPO_INCLUSAO"_s).SetValue(u"M"_s);
            links.Post();
        }
        boxes.clear();
        auto ctx = contexto();
        const bool passa = VerificaLotesValidadeManuais(ctx);
        // The case without links also has a null mensagem, so it must be tested before the branch
        // that reads null as a pass.
        if (c.vinculos.isEmpty()) {
            EXPECT_FALSE(passa);
            EXPECT_EQ(boxes.texts(), QStringList{produto + u"não possui lote validade vinculado!\r"
                                                           "Impossível continuar!"_s});
        } else if (!c.mensagem) {
            EXPECT_TRUE(passa);
            EXPECT_TRUE(boxes.empty());
        } else {
            EXPECT_FALSE(passa);
            ASSERT_EQ(boxes.count(), 1);
            // Compares the beginning, the reason followed by the product label; what comes after
            // it in the box is left open.
            EXPECT_TRUE(boxes.last().text.startsWith(QString::fromUtf8(c.mensagem) + produto))
                << boxes.last().text.toStdString();
        }
    }
}

// ---------------------------------------------------------------- minimum value

// The customer's orders of the server's day count with this one; yesterday's and other
// customers' do not.
TEST_F(VerificacoesPedidoTest, MinimumValueCountsTheCustomersOrdersOfTheServersDay)
{
    parametro("BLOQ_PED_VLR_MIN", u"S"_s);
    parametro("VLR_MIN_FAT_PED", 100);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 8, 'OUTRO')"_s);
    // Order 90 is from today at 09:00, order 91 from yesterday, and order 92 belongs to another
    // customer. The time on order 90 must not keep it out of the day.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, VR_PEDIDO)"
            " VALUES (1, 90, 1, 7, ?, 50), (1, 91, 1, 7, ?, 500), (1, 92, 1, 8, ?, 500)"_s,
            {dia(hoje, 9), dia(hoje.addDays(-1)), dia(hoje)});
    // This order is worth 6 × 10 = 60. With the day's orders added, 60 + 50 = 110 reaches the
    // minimum of 100; alone it falls short and the release opens.
    const struct {
        const char *somaDia;
        bool abre;
    } casos[] = {{"S", false}, {"N", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.somaDia);
        parametro("VLT_TOT_PED_CLI_DIA", QString::fromLatin1(c.somaDia));
        dm->tbPedido.Close();
        novo();
        item(1, 1, 6, 10);
        // A release granted earlier would let the order through without opening the dialog, so the
        // flag starts cleared.
        estado.DesbloqueioValorMinimo = false;
        aberturas.clear();
        concede = false;
        auto ctx = contexto();
        EXPECT_EQ(VerificaValorMinimo(ctx), !c.abre);
        EXPECT_EQ(aberturas.contains(u"VALOR MINIMO"_s), c.abre);
    }
    // Granted: the release is recorded over the previous reason.
    poe("MOT_BLOQ", u"INATIVIDADE"_s);
    // The order of the last pass is still open and the day's sum is still off, so 60 is below 100
    // again and the release is needed.
    concede = true;
    auto ctx = contexto();
    EXPECT_TRUE(VerificaValorMinimo(ctx));
    // The new reason goes in front of the earlier one and keeps it, unlike the delivery release,
    // which replaces it.
    EXPECT_EQ(valor("MOT_BLOQ").toString(), u"VALOR MINIMO INATIVIDADE"_s);
    EXPECT_EQ(valor("USU_DESBLOQ").toString(), u"ANA"_s);
}

// ---------------------------------------------------------------- allowance

TEST_F(VerificacoesPedidoTest, SellerBalanceIsCreditsLessDebitsOfEntriesNotCancelled)
{
    // The debit is stored negative, so the balance is a plain sum: 100.25 - 30.10 = 70.15. The
    // cancelled 999, the entry of seller 4 and the entry of company 2 must stay out.
    db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
            " ORIGEM, VLR_MOVTO) VALUES (1, 1, 3, 1, 'E', ?, '0', '0', 100.25),"
            " (1, 2, 3, 1, 'S', ?, '0', '0', -30.10), (1, 3, 3, 1, 'E', ?, 'C', '0', 999),"
            " (1, 4, 4, 1, 'E', ?, '0', '0', 50), (2, 5, 3, 1, 'E', ?, '0', '0', 50)"_s,
            {hoje, hoje, hoje, hoje, hoje});
    VerbaComercialVendedor verba;
    verba.ConsultaSaldoVerbaVendedor(db, 1, 3);
    // The expected value is made from text because a double cannot hold 70.15 exactly.
    EXPECT_EQ(verba.SaldoVerba(), ValorVerba::deTexto(u"70.15"_s));
    // The same object is asked about a seller with no entries, so the earlier 70.15 has to give
    // way to zero.
    verba.ConsultaSaldoVerbaVendedor(db, 1, 5);
    EXPECT_EQ(verba.SaldoVerba(), ValorVerba());
    const db::RowSet r = SP_ERP_CONSVBCOMERCIAL_SINT_ULTFECHTO(db, 1, 3);
    // The order of the columns is part of what is checked, not just their names.
    EXPECT_EQ(r.columns,
              (QStringList{u"VLR_SALDO"_s, u"VLR_ENTRADA"_s, u"VLR_SAIDA"_s, u"DATA"_s}));
    ASSERT_EQ(r.size(), 1); // one day
    // The debit total keeps its negative sign, so a reader adds it to the credits and does not
    // subtract it.
    EXPECT_DOUBLE_EQ(r.value(0, u"VLR_SAIDA"_s).toDouble(), -30.10);
    EXPECT_EQ(r.value(0, u"DATA"_s).toDateTime().date(), hoje);
}

TEST_F(VerificacoesPedidoTest, AllowanceBalanceCoversWhatTheOrderUses)
{
    db.exec(u"INSERT INTO AFVC_CONFIG_VERBA_LISTA (COD_EMP, COD_CONFIG, COD_LSTPRC,"
            " REGRA_APLICACAO) VALUES (1, 1, 'L1', 1), (1, 2, 'L2', 2)"_s);
    // The order sells 10 units at 9 against a list price of 10: it uses 10 of the allowance.
    const struct {
        // Each order uses 10. A balance of 15 or of exactly 10 covers it, and 5 does not. With a
        // limit of -20, 5 falls to -5 and passes, while -15 falls to -25 and is refused. In the
        // last case 11 would cover this order, but the open one takes another 5 × 2 = 10.
        const char *caso;
        double saldo, limite;
        const char *bloqueia;
        QString lista;
        const char *abertos;
        bool passa;
    } casos[] = {
        {"no limit, not blocked", 0, 0, "N", {}, "N", true},
        {"balance covers", 15, 0, "S", {}, "N", true},
        {"balance short", 5, 0, "S", {}, "N", false},
        {"exact balance", 10, 0, "S", {}, "N", true},
        {"rule-1 list uses nothing", 5, 0, "S", u"L1"_s, "N", true},
        {"rule-2 list counts", 5, 0, "S", u"L2"_s, "N", false},
        {"within the negative limit", 5, -20, "N", {}, "N", true},
        {"past the negative limit", -15, -20, "N", {}, "N", false},
        {"open orders count", 11, 0, "S", {}, "S", false},
    };
    // An open order of the same seller and branch, 2 below its list per unit.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, SITUACAO) VALUES"
            " (1, 80, 1, 3, 'A')"_s);
    // A list price of 10 and a sale at 8 over 5 units use 10 of the allowance; this counts when
    // PED_ABERTO_VB_COMERCIAL is S.
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
            " VR_VENDA_ORIG, CANCELADO) VALUES (1, 80, 1, '1', 5, 8, 10, 'N')"_s);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // verba() inserts under a fixed SEQ and inserts nothing for a zero balance, so the
        // previous case's entry has to go either way.
        db.exec(u"DELETE FROM VD_VBEXTRATO"_s);
        verba(c.saldo, c.limite);
        parametro("BLOQ_VDA_SLDVERBA", QString::fromLatin1(c.bloqueia));
        parametro("PED_ABERTO_VB_COMERCIAL", QString::fromLatin1(c.abertos));
        dm->tbPedido.Close();
        novo();
        item(1, 1, 10, 9, 10, c.lista);
        auto ctx = contexto();
        EXPECT_EQ(VerificaSaldoVerba(ctx), c.passa);
    }
}

// Save and Finalise refuse without touching the items; only the item save removes its item.
TEST_F(VerificacoesPedidoTest, RefusedAllowanceReleaseDeletesNothingInTheChains)
{
    // The first item below uses 10 × (10 - 9) = 10 against this balance of 1. The second sells at
    // its list price and uses nothing.
    verba(1);
    parametro("BLOQ_VDA_SLDVERBA", u"S"_s);
    for (const bool finaliza : {false, true}) {
        SCOPED_TRACE(finaliza);
        dm->tbPedido.Close();
        novo();
        item(1, 1, 10, 9, 10);
        item(2, 1, 1, 10, 10);
        aberturas.clear();
        boxes.clear();
        auto ctx = contexto();
        const auto r = finaliza ? FinalizarPedido(ctx, grava()) : SalvarPedido(ctx, grava());
        EXPECT_EQ(r, ResultadoFechamentoPedido::Recusado);
        // One opening in the whole chain: a refusal ends it and the dialog is not offered a second
        // time.
        EXPECT_EQ(aberturas, QStringList{u"VERBA"_s});
        EXPECT_EQ(quantidadeItens(), 2);
        // Still 90 + 10, so the refusal has left the total alone as well as the items.
        EXPECT_DOUBLE_EQ(valor("VR_PEDIDO").toDouble(), 100);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(u"Nenhum item foi excluído"_s));
        EXPECT_EQ(dm->tbPed_item.Tag(), 15);
    }
    EXPECT_EQ(gravacoes, 0);

    // The item save's form: the current item goes, with the total.
    double total = -1;
    auto ctx = contexto();
    ctx.ganchos.MostraTotal = [&total](double v) { total = v; };
    // item() writes to the dataset and does not maintain this counter, so it is set by hand to
    // match the two items.
    estado.QtdItensPedido = 2;
    // The release removes the current item, so the cursor must stand on item 2 for the total to go
    // from 100 to 90.
    dm->tbPed_item.Last();
    EXPECT_FALSE(DesbloqueiaVerba(ctx, ExclusaoItemVerba::ExcluiItemAtual));
    EXPECT_EQ(quantidadeItens(), 1);
    // The new total is handed to the window through the hook, which is where this value comes
    // from.
    EXPECT_DOUBLE_EQ(total, 90);
    EXPECT_EQ(estado.QtdItensPedido, 1);
    EXPECT_EQ(estado.InclusaoItem, 1);
    EXPECT_EQ(boxes.last().text,
              u"Será excluído o último item.\rSe estiver Finalizando ou Salvando o pedido será "
              "necessário\rexecutar a operação Finalizar ou Salvar novamente."_s);

    // Granted, the release is recorded with the item's reason.
    dm->tbPed_item.Edit();
    // Item 1 is the one left. Its own reason is filled so that the release has something to join
    // to its text.
    dm->tbPed_item.FieldByName(u"MOT_BLOQ"_s).SetValue(u"ESTOQUE NEGATIVO"_s);
    dm->tbPed_item.Post();
    // The context was built while concede was false, yet this takes effect because the hook reads
    // the member when it is called.
    concede = true;
    EXPECT_TRUE(DesbloqueiaVerba(ctx, ExclusaoItemVerba::MantemItens));
    EXPECT_EQ(valor("MOT_BLOQ").toString(), u"SALDO VERBA COMERCIAL ESTOQUE NEGATIVO"_s);
}

TEST_F(VerificacoesPedidoTest, MovementTypeDeductionIsChargedToTheAllowance)
{
    const QList<ItemPedido> itens = [] {
        ItemPedido a;
        a.QTD = 3;
        a.VR_VENDA_ORIG = 10;
        ItemPedido b;
        b.QTD = 5;
        b.VR_VENDA_ORIG = 0; // off-list items deduct nothing
        ItemPedido c;
        c.QTD = 1;
        c.VR_VENDA_ORIG = 3.33;
        return QList<ItemPedido>{a, b, c};
    }();
    // The sum is 3 × 10 + 0 + 3.33 = 33.33, and 10 % of it is 3.333, rounded to cents. The result
    // is negative because it is a charge on the allowance.
    EXPECT_DOUBLE_EQ(CalculaDeducaoVerba(itens, 10), -3.33);
    EXPECT_DOUBLE_EQ(CalculaDeducaoVerba(itens, 0), 0);

    // The rule for type 2 is inactive, so its 7 % must read as 0 below.
    db.exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_EMP, COD_VERBAXTPMOVTO, COD_DIV,"
            " COD_TIPO_OP, COD_VEND, PERC_DEDUCAO, ATIVO) VALUES (1, 1, 1, 1, 3, 5, 'S'),"
            " (1, 2, 1, 2, 3, 7, 'N')"_s);
    EXPECT_DOUBLE_EQ(RetornaPercDeducaoVerba(db, 1, 1, 3, 1), 5);
    EXPECT_DOUBLE_EQ(RetornaPercDeducaoVerba(db, 1, 1, 3, 2), 0);

    // 5 % of 10 × 20 = 10 of deduction against a balance of 4: the release decides.
    verba(4);
    parametro("BLOQ_VDA_SLDVERBA", u"S"_s);
    novo();
    // Sold at the list price, so the price difference uses nothing and the deduction alone exceeds
    // the balance.
    item(1, 1, 20, 10, 10);
    for (const bool granted : {false, true}) {
        concede = granted;
        aberturas.clear();
        auto ctx = contexto();
        EXPECT_EQ(VerificaDeducaoVerbaTpMovto(ctx), granted);
        EXPECT_EQ(aberturas, QStringList{u"VERBA"_s});
    }
    // The refused pass did not remove the item; this check leaves the order's items in place.
    EXPECT_EQ(quantidadeItens(), 1);
}

// ---------------------------------------------------------------- movement-type release

TEST_F(VerificacoesPedidoTest, MovementTypeRequiringReleaseBlocksUntilReleased)
{
    // The check refuses with either value. The user's right decides just whether a release is
    // marked as pending and the button offered.
    for (const char *direito : {"N", "S"}) {
        SCOPED_TRACE(direito);
        direitoUsuario("HAB_LIB_FAT_TP_MOVTO", direito);
        dm->tbPedido.Close();
        novo();
        poe("TIPO_MOVTO", 2);
        // Cleared on each pass, so that a true value can come from this pass alone.
        estado.DesbloqueioTpMovtoPendente = false;
        aberturas.clear();
        boxes.clear();
        auto ctx = contexto();
        EXPECT_FALSE(VerificaDesbloqueioTpMovto(ctx));
        EXPECT_EQ(valor("PED_BLOQUEADO_TPMOVTO").toString(), u"S"_s);
        EXPECT_EQ(boxes.texts(), QStringList{u"Necessário desbloquear o pedido, pelo tipo\rde "
                                             "movimento utilizado. Operação cancelada!"_s});
        const bool pode = QByteArray(direito) == "S";
        EXPECT_EQ(estado.DesbloqueioTpMovtoPendente, pode);
        EXPECT_EQ(aberturas.contains(u"BOTAO DESBLOQUEIO"_s), pode);
    }
    // The release dialog writes 'N'.
    poe("PED_BLOQUEADO_TPMOVTO", u"N"_s);
    // The order still has type 2; the N written above is enough to let it through, so the check
    // respects a release already given.
    auto ctx = contexto();
    EXPECT_TRUE(VerificaDesbloqueioTpMovto(ctx));
    // A type without the requirement starts released.
    dm->tbPedido.Close();
    novo();
    ctx.param = ParametrosVerificacaoPedido::le(db, 1, 1);
    EXPECT_TRUE(VerificaDesbloqueioTpMovto(ctx));
    // novo() leaves this field unset. After the check it reads N, so later readers find a definite
    // value.
    EXPECT_EQ(valor("PED_BLOQUEADO_TPMOVTO").toString(), u"N"_s);

    // The right is still S from the last pass of the loop.
    EXPECT_TRUE(UsuarioLiberaTipoMovimento(db, 1, 1));
    direitoUsuario("HAB_LIB_FAT_TP_MOVTO", "N");
    EXPECT_FALSE(UsuarioLiberaTipoMovimento(db, 1, 1));
    // User 2 has no row, and an unknown user gets no right.
    EXPECT_FALSE(UsuarioLiberaTipoMovimento(db, 1, 2));
}

TEST_F(VerificacoesPedidoTest, PreparingTheReleaseClearsTheRecordOrKeepsAGivenOne)
{
    novo();
    // Still blocked means there is no earlier release to lose, so nothing is asked.
    poe("PED_BLOQUEADO_TPMOVTO", u"S"_s);
    EXPECT_TRUE(PreparaDesbloqueioTipoMovimento(dm->tbPedido));
    EXPECT_TRUE(boxes.empty());

    poe("PED_BLOQUEADO_TPMOVTO", u"N"_s);
    poe("JUSTIF_DESBLOQ_TPMOVTO", u"Liberado pelo gerente"_s);
    poe("COD_USER_DESBLOQ_TPMOVTO", 4);
    // No must leave the earlier release as it was and stop the preparation.
    boxes.answerNo();
    EXPECT_FALSE(PreparaDesbloqueioTipoMovimento(dm->tbPedido));
    EXPECT_EQ(valor("JUSTIF_DESBLOQ_TPMOVTO").toString(), u"Liberado pelo gerente"_s);
    boxes.answerYes();
    EXPECT_TRUE(PreparaDesbloqueioTipoMovimento(dm->tbPedido));
    EXPECT_TRUE(valor("JUSTIF_DESBLOQ_TPMOVTO").isNull());
    EXPECT_TRUE(valor("COD_USER_DESBLOQ_TPMOVTO").isNull());
    // Yes also puts the order back to blocked. Clearing the record and keeping N would leave it
    // released with no one named.
    EXPECT_EQ(valor("PED_BLOQUEADO_TPMOVTO").toString(), u"S"_s);
    EXPECT_EQ(boxes.captions().size(), 2);
}

// ---------------------------------------------------------------- predicted number

TEST_F(VerificacoesPedidoTest, ANewOrderIsCheckedUnderTheNumberItShouldTake)
{
    // The highest stored number is 41, so a new order is checked as 42 although its header still
    // holds 0. Order 41 being finalised must not count against it.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) VALUES"
            " (1, 41, 1, 'F')"_s);
    novo();
    auto ctx = contexto();
    EXPECT_FALSE(VerificaTituloPDExistente(ctx));
    EXPECT_FALSE(VerificaPedidoFinalizado(ctx));
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE) VALUES"
            " (1, 1, 42, 'PD', '0')"_s);
    // True reports an obstacle here, as in VerificaPedidoFinalizado below; these two do not answer
    // whether the order may go on.
    EXPECT_TRUE(VerificaTituloPDExistente(ctx));
    EXPECT_EQ(boxes.last().text,
              u"Não foi possível finalizar o pedido de venda. Já existe um titulo com o número "
              "42 do tipo PD e série 0. Favor verificar o módulo Financeiro antes de tentar "
              "novamente!"_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);

    // An existing order is checked under its own number, in the window's branch.
    dm->tbPedido.Close();
    // Reopened so that a positive answer below cannot come from order 41.
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'A' WHERE COD_PED = 41"_s);
    existente(43);
    // Changed in the table after the order was opened. The dataset still says A, so the check has
    // to read the stored row to notice.
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 43"_s);
    boxes.clear();
    ctx.param = ParametrosVerificacaoPedido::le(db, 1, 1);
    EXPECT_TRUE(VerificaPedidoFinalizado(ctx));
    EXPECT_EQ(boxes.texts(), QStringList{u"Pedido já finalizado, por favor verifique!"_s});
    // Order 43 is stored under branch 1, so from branch 2 it is not found and nothing is reported.
    ctx.filialJanela = 2;
    EXPECT_FALSE(VerificaPedidoFinalizado(ctx));
}

// ---------------------------------------------------------------- the chains

TEST_F(VerificacoesPedidoTest, CreditRulesAndMinimumValueFollowHabRegrasPedido)
{
    // With this value a new order skips the credit rules and the minimum value, while an existing
    // one goes through both.
    parametro("HAB_REGRAS_PEDIDO", u"2"_s);
    parametro("BLOQ_PED_VLR_MIN", u"S"_s);
    parametro("VLR_MIN_FAT_PED", 1000);
    int chamadas = 0;
    // The stub approves each time it is asked, so the refusal of the existing order must come from
    // its 100 being below the minimum of 1000.
    dm->validacaoCredito = [&chamadas](db::Database &, int, int, double) {
        ++chamadas;
        return SP_ERP_VALIDARCREDITO_Result{.PAPROVADO = u"S"_s, .PMOTIVO = QString()};
    };
    const struct {
        bool novo;
        int chamadas;
        ResultadoFechamentoPedido resultado;
    } casos[] = {{true, 0, ResultadoFechamentoPedido::Gravado},
                 {false, 1, ResultadoFechamentoPedido::Recusado}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.novo);
        dm->tbPedido.Close();
        c.novo ? novo() : existente(60);
        item(1, 1, 1, 100);
        chamadas = 0;
        gravacoes = 0;
        aberturas.clear();
        auto ctx = contexto();
        EXPECT_EQ(SalvarPedido(ctx, grava()), c.resultado);
        EXPECT_EQ(chamadas, c.chamadas);
        EXPECT_EQ(aberturas.contains(u"VALOR MINIMO"_s), !c.novo);
        EXPECT_EQ(gravacoes, c.novo ? 1 : 0);
    }
}

// The chain's credit check asks the save to check again under the customer's lock only when the
// rule approved (never for a supervisor's release or a broker order), and a refusal by the save
// ends the chain with the sale-block window, as the chain's own refusal does.
TEST_F(VerificacoesPedidoTest, TheSaveChecksAgainTheCreditTheRuleApproved)
{
    parametro("HAB_REGRAS_PEDIDO", u"1"_s);
    parametro("HAB_DESB_PED_CRED", u"S"_s);
    db.exec(u"UPDATE TCLIENTES SET FLAG = 'S' WHERE COD_CLI = 7"_s);
    // The stub holds this by reference, so each case can change the verdict without replacing the
    // function.
    bool aprova = true;
    dm->validacaoCredito = [&aprova](db::Database &, int, int, double) {
        return SP_ERP_VALIDARCREDITO_Result{.PAPROVADO = aprova ? u"S"_s : u"N"_s,
                                            .PMOTIVO = QString()};
    };
    const QString motivo = u"Limite de crédito excedido: títulos em aberto R$ 80,00 mais o "
                           "pedido R$ 80,00 ultrapassam o limite de R$ 100,00."_s;
    struct Caso {
        const char *nome;
        bool aprova;
        bool broker;
        ResultadoGravacaoPedido gravacao;
        bool conferePedido; // what the save was asked
        ResultadoFechamentoPedido resultado;
        QStringList aberturas;
    };
    using G = ResultadoGravacaoPedido;
    using F = ResultadoFechamentoPedido;
    // In the supervisor case the rule refuses, the block window opens and the customer release is
    // granted, so the save is not asked to repeat a check that would refuse again. A broker order
    // is saved without that request too.
    const Caso casos[] = {
        {"approved and saved", true, false, G::Gravado, true, F::Gravado, {}},
        {"approved, refused by the save",
         true,
         false,
         G::CreditoRecusado,
         true,
         F::Recusado,
         {u"BLOQUEIO VENDA "_s + motivo}},
        {"released by a supervisor",
         false,
         false,
         G::Gravado,
         false,
         F::Gravado,
         {u"BLOQUEIO VENDA"_s, u"CLIENTE"_s}},
        {"broker order", true, true, G::Gravado, false, F::Gravado, {}},
    };
    for (const Caso &c : casos) {
        for (const bool finaliza : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (finaliza ? " (finalise)" : " (save)"));
            dm->tbPedido.Close();
            novo();
            item(1, 1, 1, 80);
            aprova = c.aprova;
            // Granted throughout; the dialog opens just where the rule refuses, so the other cases
            // are not affected.
            concede = true;
            estado.DesbloqueioCliente = false;
            estado.OperacaoBrokerAtiva = c.broker;
            aberturas.clear();
            focos.clear();
            // Empty until the save runs, which keeps a chain that never reached it apart from one
            // that passed false.
            std::optional<bool> pedido;
            auto ctx = contexto();
            // Replaces the fixture's hook to record the text as well. Trimming leaves the bare
            // name when the text is empty, as when the rule gives no reason.
            ctx.ganchos.cliente.ExibeBloqueioVenda = [this](int cliente, const QString &,
                                                            const QString &texto) {
                EXPECT_EQ(cliente, 7);
                aberturas << (u"BLOQUEIO VENDA "_s + texto).trimmed();
            };
            const GravacaoPedido grava = [&] {
                // Read inside the callback because the chain has to set the flag before it calls
                // the save.
                pedido = estado.ConfereCreditoNaGravacao;
                // The save passes its refusal on through the state, and the chain must show this
                // same text in the block window.
                if (c.gravacao == G::CreditoRecusado)
                    estado.MotivoCreditoRecusado = motivo;
                return c.gravacao;
            };
            EXPECT_EQ(finaliza ? FinalizarPedido(ctx, grava) : SalvarPedido(ctx, grava),
                      c.resultado);
            ASSERT_TRUE(pedido.has_value());
            EXPECT_EQ(*pedido, c.conferePedido);
            EXPECT_EQ(aberturas, c.aberturas);
            // When the save refuses the credit, focus goes to the customer code; a release by the
            // supervisor leaves it where it was.
            EXPECT_EQ(focos.contains(FocoPedido::CodigoCliente), c.gravacao == G::CreditoRecusado);
        }
    }
    estado.OperacaoBrokerAtiva = false;
}

// Save of a new order never runs the movement-type check; Save of an existing one and
// Finalise do.
TEST_F(VerificacoesPedidoTest, SaveOfANewOrderSkipsTheMovementTypeRelease)
{
    const struct {
        bool novo, finaliza;
        ResultadoFechamentoPedido resultado;
    } casos[] = {{true, false, ResultadoFechamentoPedido::Gravado},
                 {false, false, ResultadoFechamentoPedido::Recusado},
                 {true, true, ResultadoFechamentoPedido::Recusado}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::to_string(c.novo) + "/" + std::to_string(c.finaliza));
        dm->tbPedido.Close();
        // Clears the stored orders, so each case starts from the same empty table.
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        c.novo ? novo() : existente(61);
        // Type 2 requires a release, and no case grants one, so the check refuses wherever it
        // runs.
        poe("TIPO_MOVTO", 2);
        item(1, 1, 1, 100);
        gravacoes = 0;
        boxes.clear();
        auto ctx = contexto();
        EXPECT_EQ(c.finaliza ? FinalizarPedido(ctx, grava()) : SalvarPedido(ctx, grava()),
                  c.resultado);
        EXPECT_EQ(boxes.empty(), c.resultado == ResultadoFechamentoPedido::Gravado);
        EXPECT_EQ(gravacoes, c.resultado == ResultadoFechamentoPedido::Gravado ? 1 : 0);
    }
}

TEST_F(VerificacoesPedidoTest, FinaliseMarksTheOrderAndPreparesTheNextOne)
{
    parametro("HAB_DATA_FATURAMENTO", u"S"_s);
    parametro("EXIBE_MSG_NUMPED_FINAL", u"S"_s);
    novo();
    item(1, 1, 2, 50);
    // An older issue date, which finalising moves to the server's day.
    poe("DATA", dia(hoje.addDays(-3)));
    poe("DT_ENTREGA", dia(hoje.addDays(2)));
    QStringList passos;
    auto ctx = contexto();
    ctx.ganchos.PreparaProximoPedido = [&](bool aposSalvar) {
        passos << (aposSalvar ? u"proximo apos salvar"_s : u"proximo apos finalizar"_s);
    };
    estado.DesbloqueioVerba = true;
    const auto r = FinalizarPedido(ctx, [&] {
        // Notes the header as the save sees it, which proves that the status and the dates are set
        // before the save. The due date counts from delivery: 20/12/2026 plus 30 days is
        // 19/01/2027.
        passos << u"grava "_s + valor("SITUACAO").toString() + u" "_s +
                      valor("DATA").toDate().toString(Qt::ISODate) + u" "_s +
                      valor("DT_VECTO").toDate().toString(Qt::ISODate);
        // The save fills in the generated numbers, so the box that shows them can come only after
        // it.
        estado.PedidosGerados = u"42"_s;
        return ResultadoGravacaoPedido::Gravado;
    });
    EXPECT_EQ(r, ResultadoFechamentoPedido::Gravado);
    EXPECT_EQ(passos,
              (QStringList{u"grava F 2026-12-18 2027-01-19"_s, u"proximo apos finalizar"_s}));
    EXPECT_EQ(boxes.texts(), QStringList{u"Pedido(s) gerado(s) : 42"_s});
    // A release belongs to one order; left standing, it would let the next one through unasked.
    EXPECT_FALSE(estado.DesbloqueioVerba);

    // A failed save leaves the order as the chain marked it and prepares nothing.
    dm->tbPedido.Close();
    novo();
    item(1, 1, 2, 50);
    passos.clear();
    ctx.param = ParametrosVerificacaoPedido::le(db, 1, 1);
    ctx.ganchos.PreparaProximoPedido = [&](bool) { passos << u"proximo"_s; };
    // A failed save gives NaoGravado, not Recusado: the checks had passed and the write itself did
    // not succeed.
    EXPECT_EQ(FinalizarPedido(ctx, [] { return ResultadoGravacaoPedido::Falhou; }),
              ResultadoFechamentoPedido::NaoGravado);
    EXPECT_TRUE(passos.isEmpty());
}

TEST_F(VerificacoesPedidoTest, AnEmptyBranchStopsBothChainsFirst)
{
    novo();
    for (const bool finaliza : {false, true}) {
        boxes.clear();
        focos.clear();
        auto ctx = contexto();
        // Empties the window's branch while the header keeps branch 1, so the chains must look at
        // the window's value.
        ctx.filialJanela = QVariant();
        EXPECT_EQ(finaliza ? FinalizarPedido(ctx, grava()) : SalvarPedido(ctx, grava()),
                  ResultadoFechamentoPedido::Recusado);
        EXPECT_EQ(boxes.texts(), QStringList{u"Necessário selecionar uma filial."_s});
        // Exactly one focus and one box, so no later check had its turn.
        EXPECT_EQ(focos, QList<FocoPedido>{FocoPedido::Filial});
    }
    EXPECT_EQ(gravacoes, 0);
}

TEST_F(VerificacoesPedidoTest, BillingDateIsTheServersDayUnlessFinalisedBefore)
{
    // With N, an order that was finalised before keeps its issue date; the audit row below is what
    // marks it so.
    parametro("ALTERA_DATA_FATURAMENTO", u"N"_s);
    existente(70);
    poe("DATA", dia(hoje.addDays(-5)));
    poe("DT_ENTREGA", dia(hoje));
    db.exec(u"INSERT INTO PV_PEDIDO_AUDITORIA (COD_EMP, ID_ALT, COD_PED, ACAO) VALUES"
            " (1, 1, 70, 'FINALIZADO')"_s);
    auto ctx = contexto();
    AtualizaDataFaturamento(ctx);
    EXPECT_EQ(valor("DATA").toDate(), hoje.addDays(-5));
    parametro("ALTERA_DATA_FATURAMENTO", u"S"_s);
    ctx.param = ParametrosVerificacaoPedido::le(db, 1, 1);
    AtualizaDataFaturamento(ctx);
    EXPECT_EQ(valor("DATA").toDate(), hoje);
    // Delivery is today, so the single 30-day instalment falls due on 17/01/2027.
    EXPECT_EQ(valor("DT_VECTO").toDate(), hoje.addDays(30));
}

TEST_F(VerificacoesPedidoTest, HandheldAccessAnswersTheModuleOff)
{
    const SP_ERP_VALIDAPERMISSAOACESSOMODPDA_Result r = SP_ERP_VALIDAPERMISSAOACESSOMODPDA(db, 1, 3);
    EXPECT_EQ(r.PHAB_MOD_PDA, u"N"_s);
    EXPECT_EQ(r.PHAB_VEND_PDA, u"N"_s);
    // No handheld is reported as an empty optional, so callers have to test it before reading it.
    EXPECT_FALSE(r.PVEND_ID_PDA.has_value());
    // A module that is off is not an error for the permission check; it returns quietly.
    EXPECT_NO_THROW(ValidaPermissaoAcessoModPda(db, 1, 3));
    // The hand-off checks its keys and writes nothing without the module.
    EXPECT_NO_THROW(SP_ERP_INCPDA_CLIENTE(db, {.PCOD_EMP = 1, .PCOD_CLI = 55}));
    // The customer code is missing and that still raises the error with the module off, so the
    // keys are tested before the module.
    EXPECT_THROW(SP_ERP_INCPDA_CLIENTE(db, {.PCOD_EMP = 1}), Error);
}

} // namespace
} // namespace tarvo::sales
