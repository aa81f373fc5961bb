/*
 * Checks what happens when an order receives its customer: copied defaults, release of blocked
 * customers, branch, delivery and due dates, and the credit rule. The order is one unposted record
 * of dm->tbPedido, which the sales functions write and campo reads back. Instead of dialogs, the
 * hooks and ScriptedMessages record what a user would have seen, while concede supplies the
 * answers. Where only the flow matters, a spy replaces dm->validacaoCredito; the tests of the rule
 * itself write customers, titles and instalments and compare the C++ entry points with each other
 * and with the SQL function.
 */
#include "sales/cliente_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/itinerario_cliente.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/lista_pedidos.h"
#include "sales/pedido_entrada.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "sales/validacao_credito.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;

// Stands in for the order list. NovoPedido and AlteraPedido are both derived from `novo`, so
// exactly one of them is true; the remaining answers are fixed and change no state.
class ListaFalsa : public ListaPedidos {
public:
    bool novo = true;
    bool NovoPedido() const override { return novo; }
    bool AlteraPedido() const override { return !novo; }
    QString MarcaReabertura() const override { return {}; }
    void LimpaMarcaReabertura() override {}
    std::optional<int> LoteDigitacaoAtual() const override { return {}; }
    void ConsultaLoteDigitacao() override {}
    bool AtualizaStatusPedido(int, const QString &) override { return true; }
    bool PedidoInfracommercePagtoAprovado(int, int) override { return false; }
    void PedidoFechado() override {}
};

// Midnight of the day. Comparing a stored field with this value also proves that the field carries
// no time of day.
QDateTime dia(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Company 1, user ANA (nickname "ANA"), server clock Friday 18/12/2026 10:30.
class ClientePedidoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, pricing::registerPricingSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema,
         treasury::registerTreasurySchema}};
    // Refers into t, which is therefore declared first; dm comes later and is destroyed before the
    // database it works on.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    std::unique_ptr<Tdm_venda> dm;
    EstadoPedido estado;
    ListaFalsa lista;
    QStringList dialogos;
    QList<int> etapas;
    // Queue of answers for the release dialog, used up from the front. An empty queue refuses.
    QList<bool> concede;
    QStringList bloqueios;
    GanchosClientePedido ganchos;

    ClientePedidoTest()
    {
        // The context is static and shared by the tests of the process, so it is emptied here and
        // again in the destructor.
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
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        // Starting point for the tests: the credit rules run in both opening modes ('1'), the
        // release dialog may be offered ('S') and the itinerary's branch is not used ('N').
        db.exec(u"INSERT INTO VD_PARAMETRO (HAB_REGRAS_PEDIDO, HAB_DESB_PED_CRED, "
                "FILIAL_ITINERARIO) VALUES ('1', 'S', 'N')"_s);
        db.exec(u"INSERT INTO CR_PARAMETROS (DT_LIQ_REGRA_CREDITO) VALUES (0)"_s);
        // Condition 30 has a single instalment after 30 days, so a delivery on 19/12/2026 falls
        // due on 18/01/2027.
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, TIPO_VENCIMENTO) "
                "VALUES (1, 30, '30 DIAS', 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, INTERVALO) "
                "VALUES (1, 30, 1, 30)"_s);
        cliente(7);
        dm = std::make_unique<Tdm_venda>(db);
        dm->tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        // No order has the number -1, so the dataset opens empty and Insert starts order 500. It
        // is not posted: the tests work on the record while it is being inserted.
        dm->tbPedido.ParamByName(u"COD_PED"_s).SetValue(-1);
        dm->tbPedido.Open();
        dm->tbPedido.Insert();
        dm->tbPedido.FieldByName(u"COD_EMP"_s).SetValue(1);
        dm->tbPedido.FieldByName(u"COD_PED"_s).SetValue(500);
        dm->tbPedido.FieldByName(u"DT_ENTREGA"_s).SetValue(dia(2026, 12, 19));
        // Plays the user at the release dialog. The answer goes back through
        // estado.DesbloqueioCliente and not as a return value. The stage is noted before
        // answering, and the isEmpty check keeps takeFirst from running on an empty list.
        ganchos.DesbloqueiaCliente = [this](const QString &motivo) {
            dialogos << motivo;
            etapas << estado.EtapaDesbloqueioCliente;
            estado.DesbloqueioCliente = !concede.isEmpty() && concede.takeFirst();
        };
        ganchos.ExibeBloqueioVenda = [this](int, const QString &, const QString &mensagem) {
            bloqueios << mensagem;
        };
    }
    ~ClientePedidoTest() override
    {
        db::TRyApplicationContext::ResetForTesting();
    }

    // The fixed values reappear in the order: seller 4 as COD_VEND, condition 30 as COD_PAGTO,
    // FILGERNF as COD_DIV, TIPO_VENDA as TIPO_MOVTO and the remark as OBS. Tests that need a
    // customer to be refused change a column afterwards.
    void cliente(int codigo, const char *ativo = "S", const char *flag = "N", int filgernf = 2)
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, CPG, ATIVO, "
                "FLAG, CLIGERVDA, CLIGERCR, FILGERNF, TIPO_VENDA, OBS_PED_VENDA) "
                "VALUES (1, ?, 'MERCADO BOM PRECO', 4, 30, ?, ?, 'S', 'S', ?, '1', "
                "'ENTREGAR PELA MANHA')"_s,
                {codigo, QString::fromLatin1(ativo), QString::fromLatin1(flag), filgernf});
    }
    void parametro(const QString &coluna, const QString &valor)
    {
        db.exec(u"UPDATE VD_PARAMETRO SET "_s + coluna + u" = ?"_s, {valor});
    }
    // The credit routine answers with `aprovado` and counts its calls.
    int *espiaCredito(bool aprovado)
    {
        // Static, so the returned pointer stays valid after the function ends and the lambda needs
        // no capture for it. Each new call sets the same counter back to 0, also for pointers
        // handed out earlier.
        static int chamadas;
        chamadas = 0;
        dm->validacaoCredito = [aprovado](db::Database &, int, int, double) {
            ++chamadas;
            return SP_ERP_VALIDARCREDITO_Result{.PAPROVADO = aprovado ? u"S"_s : u"N"_s,
                                                .PMOTIVO = u"Cliente com títulos vencidos"_s};
        };
        return &chamadas;
    }
    // Reads the record being inserted, so a value shows up here without a Post.
    QVariant campo(const char *nome)
    {
        return dm->tbPedido.FieldByName(QString::fromLatin1(nome)).Value();
    }
};

// HAB_REGRAS_PEDIDO decides in which opening mode the routine runs: '2' only in mode "2", '0' only
// in mode "0", '1' in both. A skipped check counts as passed, so the result is true in every row
// and the call count tells them apart.
TEST_F(ClientePedidoTest, CreditRulesRunAsHabRegrasPedidoAndTheOpeningModeSay)
{
    struct Caso {
        const char *hab;
        const char *modo;
        int chamadas;
    };
    for (const Caso c : {Caso{"2", "0", 0}, Caso{"2", "2", 1}, Caso{"0", "0", 1}, Caso{"0", "2", 0},
                         Caso{"1", "0", 1}, Caso{"1", "2", 1}}) {
        SCOPED_TRACE(std::string(c.hab) + "/" + c.modo);
        parametro(u"HAB_REGRAS_PEDIDO"_s, QString::fromLatin1(c.hab));
        int *chamadas = espiaCredito(true);
        estado.ModoAberturaPedido = QString::fromLatin1(c.modo);
        dm->tbPedido.FieldByName(u"COD_CLI"_s).SetValue(7);
        EXPECT_TRUE(RegrasCreditoPedido(*dm, estado, ganchos));
        EXPECT_EQ(*chamadas, c.chamadas);
    }
}

// The spy would refuse, so a call made by mistake for the new order would show up both in the
// counter and as creditoRecusado.
TEST_F(ClientePedidoTest, NewOrderWithRulesForExistingOrdersNeverCallsTheCreditRoutine)
{
    parametro(u"HAB_REGRAS_PEDIDO"_s, u"2"_s);
    int *chamadas = espiaCredito(false);
    const auto r = PreparaClientePedido(*dm, estado, lista, u"7"_s, ganchos);
    EXPECT_FALSE(r.creditoRecusado);
    EXPECT_EQ(*chamadas, 0);
    EXPECT_EQ(campo("COD_CLI").toInt(), 7);
    EXPECT_EQ(campo("COD_VEND").toInt(), 4);
    EXPECT_EQ(campo("COD_PAGTO").toInt(), 30);
    EXPECT_EQ(campo("COD_DIV").toInt(), 2);
    EXPECT_EQ(campo("FLAG").toString(), u"N"_s);
    EXPECT_EQ(campo("TIPO_MOVTO").toInt(), 1);
    EXPECT_EQ(campo("OBS").toString(), u"ENTREGAR PELA MANHA"_s);
    // No itinerary: the day after the server date; due 30 days after it.
    EXPECT_EQ(campo("DT_ENTREGA").toDateTime().date(), QDate(2026, 12, 19));
    EXPECT_EQ(campo("DT_VECTO").toDateTime().date(), QDate(2027, 1, 18));

    // With 'S' an active, unflagged customer passes in spite of a refusal, as the next test's
    // table shows. 'N' makes the refusal final, so creditoRecusado can be seen.
    parametro(u"HAB_DESB_PED_CRED"_s, u"N"_s);
    ListaFalsa alterar;
    alterar.novo = false;
    estado.ModoAberturaPedido = u"2"_s;
    const auto r2 = PreparaClientePedido(*dm, estado, alterar, u"7"_s, ganchos);
    // The counter was still 0 after the first set-up, so 1 means that exactly one call came from
    // the changed order.
    EXPECT_EQ(*chamadas, 1);
    EXPECT_TRUE(r2.creditoRecusado);
    EXPECT_EQ(bloqueios, QStringList{u"Cliente com títulos vencidos"_s});
}

// The routine refuses in every row, and what follows depends on the customer. Inactivity is asked
// about first and the credit flag second; the first refusal ends the sequence. When nothing is
// left to ask, the order passes with HAB_DESB_PED_CRED 'S' and fails with 'N'.
TEST_F(ClientePedidoTest, CustomerReleasesFollowInactivityAndCreditFlag)
{
    struct Caso {
        const char *ativo;
        const char *flag;
        const char *habDesb;
        QList<bool> respostas;
        bool passa;
        QStringList dialogos;
        QList<int> etapas;
        const char *motivo; // nullptr: nothing written
    };
    const QString inat = u"Cliente Bloqueado por Inatividade"_s;
    const QString cred = u"Cliente Bloqueado por regra de Crédito"_s;
    // In the first row both releases are granted at stages 0 and 1, and one combined reason is
    // written. In the second the credit release is denied, so nothing is written although
    // inactivity had been released. A customer with just one cause is asked at stage 0.
    const QList<Caso> casos{
        {"N", "S", "S", {true, true}, true, {inat, cred}, {0, 1}, "REGRA DE CREDITO E INATIVIDADE"},
        {"N", "S", "S", {true, false}, false, {inat, cred}, {0, 1}, nullptr},
        {"N", "S", "S", {false}, false, {inat}, {0}, nullptr},
        {"N", "N", "S", {true}, true, {inat}, {0}, "INATIVIDADE"},
        {"S", "S", "S", {true}, true, {cred}, {0}, "REGRA DE CREDITO"},
        {"S", "S", "S", {false}, false, {cred}, {0}, nullptr},
        {"S", "N", "S", {}, true, {}, {}, nullptr},
        {"S", "N", "N", {}, false, {}, {}, nullptr},
        {"N", "S", "N", {}, false, {}, {}, nullptr},
    };
    int codigo = 100;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.ativo) + c.flag + c.habDesb +
                     std::to_string(c.respostas.size()));
        // A fresh customer per row, 101 to 109, because the flags are set at insertion.
        cliente(++codigo, c.ativo, c.flag);
        parametro(u"HAB_DESB_PED_CRED"_s, QString::fromLatin1(c.habDesb));
        espiaCredito(false);
        dialogos.clear();
        etapas.clear();
        bloqueios.clear();
        concede = c.respostas;
        // The routine moves the stage on while it asks, so each row has to start from 0 again.
        estado.EtapaDesbloqueioCliente = 0;
        // The rows share one order record. Without clearing it, a reason written by an earlier row
        // would fail the isNull checks of a later one.
        for (const char *f : {"MOT_BLOQ", "USU_DESBLOQ", "DAT_DESBLOQ"})
            dm->tbPedido.FieldByName(QString::fromLatin1(f)).Clear();
        dm->tbPedido.FieldByName(u"COD_CLI"_s).SetValue(codigo);
        EXPECT_EQ(RegrasCreditoPedido(*dm, estado, ganchos), c.passa);
        // The refusal is shown once in each row, also where the customer is released afterwards.
        EXPECT_EQ(bloqueios.size(), 1);
        EXPECT_EQ(dialogos, c.dialogos);
        EXPECT_EQ(etapas, c.etapas);
        if (c.motivo) {
            EXPECT_EQ(campo("MOT_BLOQ").toString(), QString::fromLatin1(c.motivo));
            EXPECT_EQ(campo("USU_DESBLOQ").toString(), u"ANA"_s);
            // The clock stands at 10:30, but the release is stored with the date alone.
            EXPECT_EQ(campo("DAT_DESBLOQ").toDateTime(), dia(2026, 12, 18));
        } else {
            EXPECT_TRUE(campo("MOT_BLOQ").isNull());
            EXPECT_TRUE(campo("USU_DESBLOQ").isNull());
        }
    }
}

// Code 0 is accepted without a customer record: no message appears and the focus is not sent back.
TEST_F(ClientePedidoTest, CustomerZeroGivesAnOrderWithoutCustomerAndSellerOne)
{
    espiaCredito(true);
    const auto r = PreparaClientePedido(*dm, estado, lista, u"0"_s, ganchos);
    EXPECT_EQ(r.foco, FocoCliente::Nenhum);
    EXPECT_EQ(campo("COD_CLI").toInt(), 0);
    // toInt also gives 0 for a null field, so this check is what separates a stored 0 from an
    // empty one.
    EXPECT_FALSE(campo("COD_CLI").isNull());
    EXPECT_EQ(campo("COD_VEND").toInt(), 1);
    EXPECT_EQ(boxes.texts(), QStringList());
}

// The default is used only if the loaded list contains it. Otherwise the order gets type 1, which
// is also the TIPO_VENDA that cliente stores.
TEST_F(ClientePedidoTest, TheUsersDefaultMovementTypeMustBeInTheSalesList)
{
    espiaCredito(true);
    // The fixture sets ANA in the context but adds no row to TUSUARIOS; the UPDATE in the loop
    // needs one.
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 1, 'ANA')"_s);
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, DEVOLUCAO) "
            "VALUES (1, 5, 'VENDA PRAZO', 'S', 'S', 'N'), (1, 6, 'ENTRADA', 'E', 'S', 'N')"_s);
    // The filter keeps type 5 and drops type 6, whose TIPO is 'E'. The list must be loaded before
    // the set-up runs, because that is where the default is looked up.
    FiltrosTipoMovimento vendas;
    vendas.TIPO = u"S"_s;
    vendas.ATIVO = u"S"_s;
    vendas.DEVOLUCAO = u"N"_s;
    CarregaTiposMovimento(dm->adodtslckTipoMovVda, 1, vendas);
    // An entry type is not a sales type even when the user has it as default.
    for (const auto &[padrao, esperado] : {std::pair{5, 5}, std::pair{6, 1}, std::pair{0, 1}}) {
        db.exec(u"UPDATE TUSUARIOS SET TIPO_MOVTO_PADRAO = ?"_s, {padrao});
        PreparaClientePedido(*dm, estado, lista, u"7"_s, ganchos);
        EXPECT_EQ(campo("TIPO_MOVTO").toInt(), esperado) << padrao;
    }
}

// Three reasons to stop, each with its own message and all with the focus back on the customer
// code. The box list is cleared between them so that each comparison sees one step alone.
TEST_F(ClientePedidoTest, UnknownOrUnusableCustomerSendsTheFocusBack)
{
    espiaCredito(true);
    auto r = PreparaClientePedido(*dm, estado, lista, u"999"_s, ganchos);
    EXPECT_EQ(r.foco, FocoCliente::CodigoCliente);
    EXPECT_EQ(boxes.texts(), QStringList{u"Cliente não cadastrado"_s});

    boxes.clear();
    db.exec(u"UPDATE TCLIENTES SET CLIGERCR = 'N' WHERE COD_CLI = 7"_s);
    r = PreparaClientePedido(*dm, estado, lista, u"7"_s, ganchos);
    EXPECT_EQ(r.foco, FocoCliente::CodigoCliente);
    EXPECT_EQ(
        boxes.texts(),
        QStringList{
            u"Cliente não pode ser utilizado nesta rotina, utilize janela de movimentação"_s});

    boxes.clear();
    // CLIGERCR goes back to 'S' so that the set-up gets past the previous check and reaches
    // condition 99, which has no row in TCPG.
    db.exec(u"UPDATE TCLIENTES SET CLIGERCR = 'S', CPG = 99 WHERE COD_CLI = 7"_s);
    r = PreparaClientePedido(*dm, estado, lista, u"7"_s, ganchos);
    EXPECT_EQ(r.foco, FocoCliente::CodigoCliente);
    EXPECT_EQ(boxes.texts(), QStringList{u"Condição de pagamento para o cliente não definida !"_s});
    // A customer without a usable payment condition does not stay in the order.
    EXPECT_TRUE(campo("COD_CLI").isNull());
}

// The itinerary's branch counts only with FILIAL_ITINERARIO 'S' and a COD_DIV other than 0:
// itinerary 1 gives 5. Itinerary 2 (branch 0), no itinerary, and the parameter at 'N' lead to the
// customer's FILGERNF, 2.
TEST_F(ClientePedidoTest, ItineraryBranchOrTheCustomersInvoicingBranch)
{
    struct Caso {
        const char *filialItinerario;
        QVariant itinerario; // null: the customer has none
        int esperada;
    };
    // Keeps the credit routine out of these new orders, as no spy is installed here.
    parametro(u"HAB_REGRAS_PEDIDO"_s, u"2"_s);
    db.exec(
        u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES, COD_DIV) VALUES (1, 1, 'NORTE', 5),"
        " (1, 2, 'SUL', 0)"_s);
    int codigo = 200;
    for (const Caso &c :
         {Caso{"S", 1, 5}, Caso{"S", 2, 2}, Caso{"S", QVariant(), 2}, Caso{"N", 1, 2}}) {
        SCOPED_TRACE(std::string(c.filialItinerario) + c.itinerario.toString().toStdString());
        cliente(++codigo);
        db.exec(u"UPDATE TCLIENTES SET ITNCOD = ? WHERE COD_CLI = ?"_s, {c.itinerario, codigo});
        parametro(u"FILIAL_ITINERARIO"_s, QString::fromLatin1(c.filialItinerario));
        // Branch 1 is not an expected result in the table, so a value left from the previous row
        // cannot pass for a new one.
        dm->tbPedido.FieldByName(u"COD_DIV"_s).SetValue(1);
        PreparaClientePedido(*dm, estado, lista, QString::number(codigo), ganchos);
        EXPECT_EQ(campo("COD_DIV").toInt(), c.esperada);
    }
}

// An error while the branch is looked up ends the set-up before the credit step, which the call
// count of 0 shows.
TEST_F(ClientePedidoTest, ItineraryBranchErrorStopsTheSetUp)
{
    parametro(u"FILIAL_ITINERARIO"_s, u"S"_s);
    // Dropping the table is a simple way to make the query fail. FILIAL_ITINERARIO has to be 'S'
    // first, or the branch would not be looked up there.
    db.exec(u"DROP TABLE LG_ITINERARIO"_s);
    int *chamadas = espiaCredito(true);
    PreparaClientePedido(*dm, estado, lista, u"7"_s, ganchos);
    ASSERT_EQ(boxes.texts().size(), 1);
    // Compares just the beginning, so the check does not depend on the wording of whatever follows
    // it.
    EXPECT_TRUE(boxes.texts().first().startsWith(
        u"ERRO ao pesquisar filial atribuída ao itinerário do cliente!"_s));
    EXPECT_EQ(*chamadas, 0);
}

// The search starts on the day after the server date and wraps around the week. From Friday 18/12,
// Tuesday and Friday give Tuesday the 22nd, Saturday gives the 19th, and Friday alone gives the
// 25th, not the same day. With no day served the result is the next day.
TEST_F(ClientePedidoTest, DeliveryDateIsTheItinerarysNextServedDay)
{
    struct Caso {
        QStringList dias; // SEGUNDA … DOMINGO
        QDate esperada;
    };
    // Server date: Friday 18/12/2026.
    const QStringList n(7, u"N"_s);
    // Builds a week from positions 0 (SEGUNDA) to 6 (DOMINGO), the order of the columns in the
    // INSERT below; com({1, 4}) serves TERCA and SEXTA.
    auto com = [&n](std::initializer_list<int> servidos) {
        QStringList d = n;
        for (int i : servidos)
            d[i] = u"S"_s;
        return d;
    };
    int itn = 0;
    for (const Caso &c :
         {Caso{com({1, 4}), QDate(2026, 12, 22)}, Caso{com({5}), QDate(2026, 12, 19)},
          Caso{com({4}), QDate(2026, 12, 25)}, Caso{n, QDate(2026, 12, 19)}}) {
        ++itn;
        QVariantList v{itn};
        for (const QString &s : c.dias)
            v << s;
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, SEGUNDA, TERCA, QUARTA, QUINTA, "
                "SEXTA, SABADO, DOMINGO) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                v);
        db.exec(u"UPDATE TCLIENTES SET ITNCOD = ? WHERE COD_CLI = 7"_s, {itn});
        EXPECT_EQ(RetornaDataEntregaItinerario(db, 1, 7), c.esperada) << itn;
    }
    db.exec(u"DROP TABLE LG_ITINERARIO"_s);
    // A failed query gives no date at all, unlike an itinerary without served days, which still
    // gives the next day. The single box also shows that the cases above raised no message.
    EXPECT_FALSE(RetornaDataEntregaItinerario(db, 1, 7).has_value());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(
        u"Erro ao consultar data de entrega do cliente! Msg. Original: "_s));
}

// The first call fills an empty DT_VECTO from the delivery date: 19/12/2026 plus 30 days is
// 18/01/2027.
TEST_F(ClientePedidoTest, ActivationKeepsTheDueDateOfANewOrderOnly)
{
    // Customer 7 pays in 30 days; delivery on 19/12/2026.
    dm->tbPedido.FieldByName(u"COD_CLI"_s).SetValue(7);
    AtualizaVencimentoAtivacao(*dm, lista);
    EXPECT_EQ(campo("DT_VECTO").toDateTime().date(), QDate(2027, 1, 18));

    // A change of an existing order, or an order with its own instalments, keeps its date.
    dm->tbPedido.FieldByName(u"DT_VECTO"_s).SetValue(dia(2027, 2, 1));
    lista.novo = false;
    AtualizaVencimentoAtivacao(*dm, lista);
    lista.novo = true;
    // The order counts as new again here, so what separates this call from the first is the opened
    // tbpedido_parc and the date already present. The test writes no instalment row for order 500.
    dm->tbpedido_parc.ParamByName(u"COD_EMP"_s).SetValue(1);
    dm->tbpedido_parc.ParamByName(u"COD_PED"_s).SetValue(500);
    dm->tbpedido_parc.Open();
    AtualizaVencimentoAtivacao(*dm, lista);
    EXPECT_EQ(campo("DT_VECTO").toDateTime().date(), QDate(2027, 2, 1));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// The steps build on each other: the loop ends with customer 7 in the order, and the date,
// commission and document checks after it rely on that.
TEST_F(ClientePedidoTest, HeaderHandlersAskForCustomerAndDeliveryDate)
{
    const QString informe = u"Informe o Código do Cliente"_s;
    const QString naoUtilizavel =
        u"Cliente não pode ser utilizado nesta rotina, utilize janela de movimentação"_s;
    cliente(8);
    db.exec(u"UPDATE TCLIENTES SET CLIGERVDA = 'N' WHERE COD_CLI = 8"_s);
    struct Caso {
        QVariant codigo;
        FocoCliente observacao;
        bool vendedor;
        QStringList mensagens;
    };
    // The two handlers differ in what they accept. No customer fails both, 0 is enough for the
    // remark but not for the seller, and customer 8, barred by CLIGERVDA 'N', stops the remark but
    // not the seller. The messages are listed in the order of the two calls.
    for (const Caso &c :
         {Caso{QVariant(), FocoCliente::CodigoCliente, false, {informe, u"Informe o cliente!"_s}},
          Caso{0, FocoCliente::Nenhum, false, {u"Informe o cliente!"_s}},
          Caso{8, FocoCliente::CodigoCliente, true, {naoUtilizavel}},
          Caso{7, FocoCliente::Nenhum, true, {}}}) {
        SCOPED_TRACE(c.codigo.toString().toStdString());
        boxes.clear();
        dm->tbPedido.FieldByName(u"COD_CLI"_s).SetValue(c.codigo);
        EXPECT_EQ(ObservacaoEntrada(*dm), c.observacao);
        EXPECT_EQ(VendedorClique(*dm), c.vendedor);
        EXPECT_EQ(boxes.texts(), c.mensagens);
    }

    boxes.clear();
    dm->tbPedido.FieldByName(u"DT_ENTREGA"_s).Clear();
    EXPECT_FALSE(DataEntregaSaida(*dm));
    EXPECT_EQ(boxes.texts(), QStringList{u"Data da entrega do pedido deve ser definida"_s});
    dm->tbPedido.FieldByName(u"DT_ENTREGA"_s).SetValue(dia(2026, 12, 21));
    EXPECT_TRUE(DataEntregaSaida(*dm));
    // The test does not write COD_PAGTO itself, so 30 comes from customer 7 through the handlers.
    // The due date follows the new delivery date: 21/12/2026 plus 30 days is 20/01/2027.
    EXPECT_EQ(campo("COD_PAGTO").toInt(), 30);
    EXPECT_EQ(campo("DT_VECTO").toDateTime().date(), QDate(2027, 1, 20));

    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESC_COMISSAO) VALUES (1, 2.5)"_s);
    // Switching it on copies the company's DESC_COMISSAO of 2.5 into the order, and switching it
    // off sets 0 again.
    AtendimentoInternoClique(*dm, true);
    EXPECT_DOUBLE_EQ(campo("DESC_COMISSAO").toDouble(), 2.5);
    AtendimentoInternoClique(*dm, false);
    EXPECT_DOUBLE_EQ(campo("DESC_COMISSAO").toDouble(), 0);

    // Either cause is enough for the button: a document in the order or INF_DOC_RELACIONAL 'S' at
    // the customer. Each is tried alone, and with both the document and the customer gone the
    // button is hidden again.
    EXPECT_FALSE(ExibeBotaoDocumentoRelacional(*dm));
    dm->tbPedido.FieldByName(u"DOC_RELACIONADO"_s).SetValue(u"NF 123"_s);
    EXPECT_TRUE(ExibeBotaoDocumentoRelacional(*dm));
    dm->tbPedido.FieldByName(u"DOC_RELACIONADO"_s).Clear();
    db.exec(u"UPDATE TCLIENTES SET INF_DOC_RELACIONAL = 'S' WHERE COD_CLI = 7"_s);
    EXPECT_TRUE(ExibeBotaoDocumentoRelacional(*dm));
    dm->tbPedido.FieldByName(u"COD_CLI"_s).Clear();
    EXPECT_FALSE(ExibeBotaoDocumentoRelacional(*dm));
}

// --- The credit rule.

class RegraCreditoTest : public ClientePedidoTest {
protected:
    // Number of the last title written. It starts at 0 for each test, so titles are numbered 1, 2,
    // 3 in the order of the calls, which the cheque test uses directly.
    int titulo = 0;
    // One open title of the customer with instalments of 100,00 due on the given days.
    void parcelas(int customer, const QList<QDate> &vencimentos, bool pagas = false)
    {
        // An empty day list still writes the title, just without instalments. Paid instalments all
        // get 01/12/2026 as payment date.
        ++titulo;
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA, "
                "SITUACAO) VALUES (1, 1, ?, 'DUP', '1', ?, ?, 'A')"_s,
                {titulo, customer, dia(2026, 11, 1)});
        int p = 0;
        for (const QDate &d : vencimentos)
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, "
                    "DT_VECTO, VR_PAR, DT_PAGTO) VALUES (1, 1, ?, 'DUP', '1', ?, ?, 100, ?)"_s,
                    {titulo, ++p, QDateTime(d, QTime(0, 0)),
                     pagas ? QVariant(dia(2026, 12, 1)) : QVariant()});
    }
    // Overdue and open instalments near the customer's that are not its open ones: a paid one,
    // one of a cancelled title, one of another company's title of the same customer code, and
    // one of another division's title of the same number that is another customer's.
    void alheias(int customer)
    {
        // One day before and one after the server date of 18/12/2026, so a row wrongly taken in
        // would raise the overdue count, the open count and the open amount.
        const QDate antes(2026, 12, 10);
        const QDate depois(2027, 1, 10);
        parcelas(customer, {antes, depois}, true);
        parcelas(customer, {antes, depois});
        // Works on the title just written by parcelas, so it has to run before `titulo` is raised
        // again.
        db.exec(u"UPDATE CR_TITULO SET SITUACAO = 'C' WHERE COD_EMP = 1 AND TITULO = ?"_s,
                {titulo});
        // The next titles share one number on purpose. For customer 301 they belong to 301 in
        // company 2, to 1301 in division 2, and to 301 in division 1. A join that left out company
        // or division would hand the foreign instalments to customer 301.
        ++titulo;
        for (const auto &[empresa, divisao, cliente] :
             {std::tuple{2, 1, customer}, std::tuple{1, 2, customer + 1000}}) {
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, "
                    "DATA, SITUACAO) VALUES (?, ?, ?, 'DUP', '1', ?, ?, 'A')"_s,
                    {empresa, divisao, titulo, cliente, dia(2026, 11, 1)});
            int p = 0;
            for (const QDate &d : {antes, depois})
                db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, "
                        "PARCELA, DT_VECTO, VR_PAR) VALUES (?, ?, ?, 'DUP', '1', ?, ?, 100)"_s,
                        {empresa, divisao, titulo, ++p, QDateTime(d, QTime(0, 0))});
        }
        // The customer's own title in division 1 under that number, without instalments.
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA, "
                "SITUACAO) VALUES (1, 1, ?, 'DUP', '1', ?, ?, 'A')"_s,
                {titulo, customer, dia(2026, 11, 1)});
    }
};

// Each case gets its own customer together with the foreign rows of alheias, so the expected
// counts and sums also prove that those rows are ignored.
TEST_F(RegraCreditoTest, RefusesAtTheBlockingCountsOrOverTheValidLimit)
{
    struct Caso {
        const char *nome;
        const char *flag;
        int blqVencidos;
        int blqAbertos;
        double limite;
        QVariant validade;
        int vencidos;
        int abertos;
        double pedido;
        const char *motivo; // nullptr: approved
    };
    const QDate antes(2026, 12, 10);
    const QDate depois(2027, 1, 10);
    // The first row sits just inside each bound. One overdue and two open instalments are counted
    // separately, against 2 and 3, and 300.00 plus 700.00 only equals the limit of 1,000.00. One
    // cent more is refused. A limit valid until 18/12 still applies on that day; one that ended on
    // 17/12 does not.
    const QList<Caso> casos{
        {"below every limit", "S", 2, 3, 1000, QVariant(), 1, 2, 700, nullptr},
        {"overdue count reached", "S", 2, 3, 0, QVariant(), 2, 0, 0,
         "Cliente possui 2 título(s) vencido(s); a venda é bloqueada a partir de 2."},
        {"open count reached", "S", 0, 3, 0, QVariant(), 0, 3, 0,
         "Cliente possui 3 título(s) em aberto; a venda é bloqueada a partir de 3."},
        {"limit exceeded by a cent", "S", 0, 0, 1000, QDate(2026, 12, 18), 1, 2, 700.01,
         "Limite de crédito excedido: títulos em aberto R$ 300,00 mais o pedido R$ 700,01 "
         "ultrapassam o limite de R$ 1.000,00."},
        {"expired limit", "S", 0, 0, 1000, QDate(2026, 12, 17), 1, 2, 5000, nullptr},
        {"zero counts and limit check nothing", "S", 0, 0, 0, QVariant(), 9, 9, 5000, nullptr},
        {"not credit-controlled", "N", 1, 1, 10, QVariant(), 4, 4, 5000, nullptr},
    };
    int codigo = 300;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++codigo;
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, FLAG, CLIQTDTITVCDBLQ, CLIQTDTITABEBLQ, "
                "CLIVLRLIMCRD, CLIDATVLDLIMCRD) VALUES (1, ?, ?, ?, ?, ?, ?)"_s,
                {codigo, QString::fromLatin1(c.flag), c.blqVencidos, c.blqAbertos, c.limite,
                 c.validade});
        QList<QDate> datas;
        // One day per instalment from 10/12, so up to eight dates lie before the server day. The
        // row with nine has no blocking count or limit, so the exact split does not matter there.
        for (int i = 0; i < c.vencidos; ++i)
            datas << antes.addDays(i);
        for (int i = 0; i < c.abertos; ++i)
            datas << depois.addDays(i);
        parcelas(codigo, datas);
        alheias(codigo);
        const ResultadoCredito r = ExecutaValidacaoCredito(db, 1, codigo, c.pedido);
        EXPECT_EQ(r.aprovado, c.motivo == nullptr);
        // The texts contain accents and are stored as UTF-8, so fromLatin1 would garble them. An
        // approval must come with an empty reason.
        EXPECT_EQ(r.motivo, c.motivo ? QString::fromUtf8(c.motivo) : QString());
        // The save's check under the customer's lock is the same rule.
        db::Transaction tx(db);
        const ResultadoCredito naGravacao = ValidaCreditoNaTransacao(db, 1, codigo, c.pedido);
        EXPECT_EQ(naGravacao.aprovado, r.aprovado);
        EXPECT_EQ(naGravacao.motivo, r.motivo);
    }
    // Outside a transaction the lock would protect nothing.
    EXPECT_THROW(ValidaCreditoNaTransacao(db, 1, codigo, 10), tarvo::Error);
}

// The list's FN_VALIDACREDITO answers inside SQL what the procedure answers, case by case.
TEST_F(RegraCreditoTest, TheServerFunctionAgreesWithTheProcedure)
{
    struct Caso {
        const char *flag;
        int blqVencidos;
        int blqAbertos;
        double limite;
        QVariant validade;
        int vencidos;
        int abertos;
        double pedido;
    };
    const QDate antes(2026, 12, 10);
    const QDate depois(2027, 1, 10);
    // Customers 401 to 410 in this order. 402 reaches the overdue count, 403 the open count and
    // 404 exceeds the limit by a cent. In the last two rows a single foreign instalment would tip
    // the result: a count of 1 is enough for 409, and 410 is already at its limit of 100.
    const QList<Caso> casos{
        {"S", 2, 3, 1000, QVariant(), 1, 2, 700},
        {"S", 2, 3, 0, QVariant(), 2, 0, 0},
        {"S", 0, 3, 0, QVariant(), 0, 3, 0},
        {"S", 0, 0, 1000, QDate(2026, 12, 18), 1, 2, 700.01},
        {"S", 0, 0, 1000, QDate(2026, 12, 18), 1, 2, 700},
        {"S", 0, 0, 1000, QDate(2026, 12, 17), 1, 2, 5000},
        {"S", 0, 0, 0, QVariant(), 9, 9, 5000},
        {"N", 1, 1, 10, QVariant(), 4, 4, 5000},
        // Approved only while none of the instalments that are not its open ones counts.
        {"S", 1, 1, 0, QVariant(), 0, 0, 0},
        {"S", 0, 0, 100, QVariant(), 0, 0, 100},
    };
    // Read once and passed to both sides, so that they judge due dates and validity at the same
    // moment.
    const QDateTime agora = db::DataServidor(db);
    int codigo = 400;
    int recusados = 0;
    for (const Caso &c : casos) {
        ++codigo;
        SCOPED_TRACE(codigo);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, FLAG, CLIQTDTITVCDBLQ, CLIQTDTITABEBLQ, "
                "CLIVLRLIMCRD, CLIDATVLDLIMCRD) VALUES (1, ?, ?, ?, ?, ?, ?)"_s,
                {codigo, QString::fromLatin1(c.flag), c.blqVencidos, c.blqAbertos, c.limite,
                 c.validade});
        QList<QDate> datas;
        for (int i = 0; i < c.vencidos; ++i)
            datas << antes.addDays(i);
        for (int i = 0; i < c.abertos; ++i)
            datas << depois.addDays(i);
        parcelas(codigo, datas);
        alheias(codigo);
        const bool aprovado = ValidaCredito(db, 1, codigo, c.pedido, agora).aprovado;
        recusados += aprovado ? 0 : 1;
        // The function answers whether the customer is blocked, so its 'N' corresponds to
        // `aprovado` and its 'S' to a refusal.
        EXPECT_EQ(db.scalar(u"SELECT FN_VALIDACREDITO(1, ?, ?, ?)"_s, {codigo, c.pedido, agora})
                      .toString(),
                  aprovado ? u"N"_s : u"S"_s);
    }
    // Guards the comparison itself: two sides that approved everything would agree as well. The
    // three are 402, 403 and 404.
    EXPECT_EQ(recusados, 3);
    // Another company's customer of the same code is not this one.
    EXPECT_EQ(db.scalar(u"SELECT FN_VALIDACREDITO(2, 402, 0, ?)"_s, {agora}).toString(), u"N"_s);
    // A payment written between two statements is seen by the next one.
    db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE COD_EMP = 1 AND TITULO IN"
            " (SELECT TITULO FROM CR_TITULO WHERE COD_CLI = 402)"_s,
            {dia(2026, 12, 18)});
    EXPECT_TRUE(ValidaCredito(db, 1, 402, 0, agora).aprovado);
    EXPECT_EQ(db.scalar(u"SELECT FN_VALIDACREDITO(1, 402, 0, ?)"_s, {agora}).toString(), u"N"_s);
}

// With a blocking count of 1 a single overdue instalment is enough. The one due on 18/12, the
// server date, does not count; the one due on 17/12 does.
TEST_F(RegraCreditoTest, InstalmentDueTodayIsOpenNotOverdue)
{
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, FLAG, CLIQTDTITVCDBLQ) "
            "VALUES (1, 50, 'S', 1)"_s);
    parcelas(50, {QDate(2026, 12, 18)});
    EXPECT_TRUE(ValidaCredito(db, 1, 50, 10).aprovado);
    parcelas(50, {QDate(2026, 12, 17)});
    EXPECT_FALSE(ValidaCredito(db, 1, 50, 10).aprovado);
}

TEST_F(RegraCreditoTest, ChequesJoinTheListsOnlyUnderTheParameter)
{
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, FLAG) VALUES (1, 60, 'S'), (1, 61, 'S')"_s);
    // The order of these calls fixes the title numbers used by the cheques: 1 is the paid title of
    // customer 60, 2 the one still open, and 3 belongs to customer 61.
    parcelas(60, {QDate(2026, 12, 1), QDate(2026, 12, 2), QDate(2026, 12, 3)}, true);
    parcelas(60, {QDate(2026, 12, 5)});
    parcelas(61, {QDate(2026, 12, 1)}, true);
    // Cheques 1 returned, 2 deposited, 3 in custody, 4 cleared; 5 returned but another customer's.
    struct Cheque {
        int id;
        const char *numero;
        const char *status;
        int titulo;
        int parcela;
    };
    for (const Cheque &c :
         {Cheque{1, "5101", "4", 1, 1}, Cheque{2, "5102", "0", 1, 2}, Cheque{3, "5103", "3", 1, 3},
          Cheque{4, "5104", "1", 1, 3}, Cheque{5, "5105", "4", 3, 1}}) {
        // Every cheque is dated between 11/12 and 15/12, before the server date. The expected
        // lists therefore show that the status, not the date, decides whether a cheque is overdue
        // or open.
        db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, STATUS, NUM_CHEQ, VALOR_CHEQ, "
                "DATA_PAGTO, DATA_MOVTO) VALUES (?, 1, ?, ?, 250, ?, ?)"_s,
                {c.id, QString::fromLatin1(c.status), QString::fromLatin1(c.numero),
                 dia(2026, 12, 10 + c.id), dia(2026, 12, 1)});
        db.exec(u"INSERT INTO TS_CHEQUE_TITULO_CR (CHEQUE_ID, COD_EMP, COD_FIL, TITULO_CR, TIPO, "
                "SERIE, PARCELA) VALUES (?, 1, 1, ?, 'DUP', '1', ?)"_s,
                {c.id, c.titulo, c.parcela});
    }
    // Opens new datasets at each call, so a changed parameter takes effect. The result has two
    // strings, overdue first and open second, each made of number/type pairs; trimmed removes any
    // padding of the columns.
    const auto listas = [this] {
        db::Dataset vcd(db);
        db::Dataset abe(db);
        AbreTitulosCliente(vcd, abe, 1, 60);
        QStringList r;
        for (db::Dataset *d : {&vcd, &abe}) {
            QStringList l;
            for (d->First(); !d->Eof(); d->Next())
                l << d->FieldByName(u"TITULO"_s).AsString().trimmed() + u'/' +
                         d->FieldByName(u"TIPO"_s).AsString().trimmed();
            r << l.join(u',');
        }
        return r;
    };
    // Title 1 is paid and its cheques are ignored while the parameter is 0, which leaves the
    // unpaid instalment of title 2 as the single entry.
    EXPECT_EQ(listas(), (QStringList{u"2/DUP"_s, QString()}));
    db.exec(u"UPDATE CR_PARAMETROS SET DT_LIQ_REGRA_CREDITO = 1"_s);
    // The returned cheque 5101 joins the overdue list, 5102 and 5103 the open one. 5104 is cleared
    // and 5105 pays a title of customer 61, so neither appears.
    EXPECT_EQ(listas(), (QStringList{u"2/DUP,5101/CHEQUE"_s, u"5102/CHEQUE,5103/CHEQUE"_s}));
    // One instalment plus one returned cheque make 2, which reaches a blocking count of 2 but not
    // the 3 set further down.
    db.exec(u"UPDATE TCLIENTES SET CLIQTDTITVCDBLQ = 2 WHERE COD_CLI = 60"_s);
    EXPECT_FALSE(ValidaCredito(db, 1, 60, 0).aprovado);
    // The list's server function counts the cheques the same way.
    EXPECT_EQ(db.scalar(u"SELECT FN_VALIDACREDITO(1, 60, 0, ?)"_s, {db::DataServidor(db)})
                  .toString(),
              u"S"_s);
    db.exec(u"UPDATE TCLIENTES SET CLIQTDTITVCDBLQ = 3 WHERE COD_CLI = 60"_s);
    EXPECT_TRUE(ValidaCredito(db, 1, 60, 0).aprovado);
    EXPECT_EQ(db.scalar(u"SELECT FN_VALIDACREDITO(1, 60, 0, ?)"_s, {db::DataServidor(db)})
                  .toString(),
              u"N"_s);
}

// A refusal calls the blocking hook, whereas an error shows a message box. Both return false, so
// the order stops either way.
TEST_F(RegraCreditoTest, DatabaseErrorIsAnErrorNotARefusal)
{
    // Customer 7 is created with FLAG 'N', for which the rule approves without counting. 'S' makes
    // it depend on the instalments, whose table is dropped below.
    db.exec(u"UPDATE TCLIENTES SET FLAG = 'S' WHERE COD_CLI = 7"_s);
    // The load view reads the instalments; PostgreSQL drops no table a view depends on.
    db.exec(u"DROP VIEW IF EXISTS vw_erp_Romaneio"_s);
    db.exec(u"DROP TABLE CR_PARCELAS"_s);
    EXPECT_ANY_THROW(ExecutaValidacaoCredito(db, 1, 7, 10));
    dm->tbPedido.FieldByName(u"COD_CLI"_s).SetValue(7);
    // No spy is installed, so the routine dm was created with meets the missing table.
    // ValidaCreditoCliente turns the failure into false and a message, while
    // ExecutaValidacaoCredito above lets the exception through.
    EXPECT_FALSE(ValidaCreditoCliente(*dm, estado, ganchos));
    EXPECT_TRUE(bloqueios.isEmpty());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(
        u"Erro ao validar o crédito do cliente! Msg. Original: "_s));
}

// The spy refuses, so a true result can come only from skipping the routine. Turning the flag off
// with the same customer and spy brings the refusal back.
TEST_F(RegraCreditoTest, BrokerOperationPassesWithoutTheRoutine)
{
    int *chamadas = espiaCredito(false);
    estado.OperacaoBrokerAtiva = true;
    dm->tbPedido.FieldByName(u"COD_CLI"_s).SetValue(7);
    EXPECT_TRUE(ValidaCreditoCliente(*dm, estado, ganchos));
    EXPECT_EQ(*chamadas, 0);
    estado.OperacaoBrokerAtiva = false;
    EXPECT_FALSE(ValidaCreditoCliente(*dm, estado, ganchos));
    // The counter was 0 after the broker call, so this one call belongs to the second run.
    EXPECT_EQ(*chamadas, 1);
}

} // namespace
} // namespace tarvo::sales
