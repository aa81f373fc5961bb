#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/lista_pedidos.h"
#include "sales/pedido_entrada.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "sales/tests/lista_pedidos_falsa.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

using tarvo::sales::testing::FakeLista;

class PedidoEntradaTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir home;
    QString previousHome = homeFolder();

    PedidoEntradaTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        setHomeFolder(home.path());
        db::TRyApplicationContext::SetConnections(&db);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 10, 'LOJA DEZ'), (1, 100, 'DEPOSITO'), (2, 5, 'OUTRA EMPRESA')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
                " DEVOLUCAO) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'N'),"
                " (1, 3, 'TRANSFERENCIA', 'S', 'S', 'N', 'N'),"
                " (1, 5, 'BONIFICACAO', 'S', 'S', 'N', 'N'),"
                " (1, 6, 'VENDA ANTIGA', 'S', 'N', 'S', 'N'),"
                " (1, 7, 'DEVOLUCAO', 'S', 'S', 'N', 'S'),"
                " (1, 8, 'ENTRADA', 'E', 'S', 'N', 'N'),"
                " (2, 5, 'OUTRA', 'S', 'S', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA SOUZA', 'S'), (1, 2, 'SUPERVISOR', 'S')"_s);
    }
    ~PedidoEntradaTest() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
        setHomeFolder(previousHome);
    }

    void pedido(int company, int order, const QString &situation, int batch = 0, int customer = 7)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO, "
                "SITUACAO, STATUS_PED, COD_LOTE, TIPO_MOVTO, DT_ENTREGA) "
                "VALUES (?, ?, 1, ?, 3, 10, ?, 'D', ?, 1, ?)"_s,
                {company, order, customer, situation, batch ? QVariant(batch) : QVariant(),
                 QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
    }
    void item(int company, int order, int item, int product, double qtd)
    {
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, QTD_SOLIC, "
                "CANCELADO, CORTE, VR_UNIT, DESCONTO, VR_TOTAL) "
                "VALUES (?, ?, ?, ?, 'UN', ?, ?, 'N', 'N', 10, 0, ?)"_s,
                {company, order, item, QString::number(product), qtd, qtd, 10 * qtd});
    }

    QString status(int order)
    {
        return db
            .scalar(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                    {order})
            .toString()
            .trimmed();
    }
    void setStatus(int order, const QString &value, const QVariant &holder = {},
                   const QString &station = QString())
    {
        db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = ?, COD_USER_STATUS_PED = ?,"
                " ESTACAO_STATUS_PED = ? WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                {value, holder, station.isEmpty() ? QVariant() : QVariant(station), order});
    }
    void openHeader(Tdm_venda &dm, int order)
    {
        dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        dm.tbPedido.ParamByName(u"COD_PED"_s).SetValue(order);
        dm.tbPedido.Open();
        dm.tbPedido.Edit();
    }
    QStringList failureFiles() const
    {
        return QDir(QDir(home.path()).filePath(u"Logs_Vendas_PedidoVenda"_s))
            .entryList(QDir::Files);
    }
};

} // namespace

// One conditional update takes or releases the order; 'H' and 'C' are never touched and
// another workstation's lock is not released.
TEST_F(PedidoEntradaTest, TheLockTakesFreeOrdersAndReleasesOnlyItsOwn)
{
    const QString here = NomeComputador();
    struct Case {
        const char *name;
        const char *before;
        QVariant holder;
        QString station;
        const char *action;
        bool changed;
        const char *after;
    } cases[] = {
        {"free order taken", "D", {}, {}, "B", true, "B"},
        {"null status taken", "", {}, {}, "B", true, "B"},
        {"held elsewhere refused", "B", 2, u"CAIXA2"_s, "B", false, "B"},
        {"own lock not taken twice", "B", 1, here, "B", false, "B"},
        {"billing centre refused", "H", {}, {}, "B", false, "H"},
        {"confirmed order kept", "C", {}, {}, "B", false, "C"},
        {"own lock released", "B", 1, here, "D", true, "D"},
        {"other user's lock kept", "B", 2, here, "D", false, "B"},
        {"other station's lock kept", "B", 1, u"CAIXA2"_s, "D", false, "B"},
        {"confirmed order not released", "C", {}, {}, "D", false, "C"},
        {"billing centre not released", "H", {}, {}, "D", false, "H"},
    };
    int order = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pedido(1, ++order, u"A"_s);
        db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = ? WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                {*c.before ? QVariant(QString::fromLatin1(c.before)) : QVariant(), order});
        if (c.holder.isValid())
            setStatus(order, QString::fromLatin1(c.before), c.holder, c.station);
        EXPECT_EQ(AtualizaStatusPedidoBanco(db, 1, order, QString::fromLatin1(c.action)),
                  c.changed);
        EXPECT_EQ(status(order), QString::fromLatin1(c.after));
    }
}

TEST_F(PedidoEntradaTest, TheLockRecordsTheHolderAndTheReleaseClearsIt)
{
    pedido(1, 20, u"A"_s);
    ASSERT_TRUE(AtualizaStatusPedidoBanco(db, 1, 20, u"B"_s));
    const auto held = LeTravaPedido(db, 1, 20);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->usuario, u"ANA SOUZA"_s);
    EXPECT_EQ(held->estacao, NomeComputador());
    EXPECT_EQ(held->desde, u"18/12/2026 10:30"_s);
    EXPECT_EQ(MensagemPedidoTravado(*held, 20),
              u"O pedido 20 está aberto por ANA SOUZA na estação %1 desde 18/12/2026 10:30 e não "
              "pode ser alterado agora."_s.arg(NomeComputador()));

    ASSERT_TRUE(AtualizaStatusPedidoBanco(db, 1, 20, u"D"_s));
    const auto free = LeTravaPedido(db, 1, 20);
    EXPECT_EQ(free->status, u"D"_s);
    EXPECT_TRUE(free->usuario.isEmpty());
    EXPECT_TRUE(MensagemPedidoTravado(*free, 20).isEmpty());
    EXPECT_TRUE(db.scalar(u"SELECT DT_STATUS_PED FROM PV_PEDIDO WHERE COD_PED = 20"_s).isNull());

    setStatus(20, u"H"_s);
    EXPECT_EQ(MensagemPedidoTravado(*LeTravaPedido(db, 1, 20), 20),
              u"O pedido 20 está em uso pela central de faturamento e não pode ser alterado."_s);
    EXPECT_THROW(AtualizaStatusPedidoBanco(db, 1, 20, u"X"_s), Error);
}

// A lock left by a workstation or a billing centre that stopped is cleared only by an
// administrator.
TEST_F(PedidoEntradaTest, OnlyAnAdministratorClearsAStaleLock)
{
    app::seedMenuCatalogue(db);
    const app::MenuRoutine admin = app::administratorRight();
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 2, ?, ?, ?, 'S', 'S', 'S')"_s,
            {admin.system, admin.menu, admin.item});
    pedido(1, 30, u"A"_s);
    setStatus(30, u"B"_s, 7, u"CAIXA9"_s);

    try {
        LiberaTravaPedido(db, 1, 1, 30);
        ADD_FAILURE() << "a clerk cleared the lock";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Esta operação é permitida somente ao administrador do sistema."_s);
    }
    EXPECT_EQ(status(30), u"B"_s);
    EXPECT_TRUE(LiberaTravaPedido(db, 1, 2, 30));
    EXPECT_EQ(status(30), u"D"_s);
    // A billing centre's hold is cleared the same way, and only by an administrator.
    setStatus(30, u"H"_s, 7, u"CAIXA9"_s);
    EXPECT_THROW(LiberaTravaPedido(db, 1, 1, 30), Error);
    EXPECT_EQ(status(30), u"H"_s);
    EXPECT_TRUE(LiberaTravaPedido(db, 1, 2, 30));
    EXPECT_EQ(status(30), u"D"_s);
    EXPECT_TRUE(
        db.scalar(u"SELECT COD_USER_STATUS_PED FROM PV_PEDIDO WHERE COD_PED = 30"_s).isNull());
    // Nothing to clear: a free or confirmed order stays as it is.
    EXPECT_FALSE(LiberaTravaPedido(db, 1, 2, 30));
    setStatus(30, u"C"_s);
    EXPECT_FALSE(LiberaTravaPedido(db, 1, 2, 30));
    EXPECT_EQ(status(30), u"C"_s);
}

// Two workstations: the second connection cannot take an order the first holds, and of two
// racing for the same free orders exactly one gets each.
TEST_F(PedidoEntradaTest, TwoConnectionsNeverHoldTheSameOrder)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int orders = 40;
    for (int i = 1; i <= orders; ++i)
        pedido(1, i, u"A"_s);
    ASSERT_TRUE(AtualizaStatusPedidoBanco(db, 1, 1, u"B"_s));

    const auto take = [](db::Database &c, int order, int user, const QString &station) {
        return SP_ERP_ATUALIZA_STATUS_PED(c, {.PCOD_EMP = 1,
                                              .PCOD_PED = order,
                                              .PSTATUS = u"B"_s,
                                              .PCOD_USER = user,
                                              .PUSUARIO = u"USUARIO %1"_s.arg(user),
                                              .PESTACAO = station})
                   .returnValue == 1;
    };
    auto second = t.openAnother(u"segunda estação"_s);
    EXPECT_FALSE(take(*second, 1, 2, u"CAIXA2"_s));
    EXPECT_EQ(LeTravaPedido(db, 1, 1)->usuario, u"ANA SOUZA"_s);

    std::atomic<int> taken{0};
    onTwoWorkstations(t, u"concorrente"_s, [&](int index, db::Database &c) {
        const int user = 3 + index;
        for (int order = 2; order <= orders; ++order)
            if (take(c, order, user, u"CAIXA%1"_s.arg(user)))
                ++taken;
    });
    EXPECT_EQ(taken.load(), orders - 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE STATUS_PED = 'B'"
                        " AND COD_USER_STATUS_PED IN (3, 4)"_s)
                  .toInt(),
              orders - 1);
}

TEST_F(PedidoEntradaTest, ANewOrderStartsOpenUnlockedAtTheServerDate)
{
    Tdm_venda dm(db);
    EstadoPedido estado;
    ParametrosPedido param;
    CarregaTiposMovimento(dm.adodtslckTipoMovVda, 1, {u"S"_s, u"S"_s, {}, {}, {}, u"N"_s, {}, {}});
    PreparaNovoPedido(dm, estado, param, 10);
    db::Dataset &h = dm.tbPedido;
    EXPECT_EQ(h.State(), db::DatasetState::Insert);
    EXPECT_EQ(h.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
    EXPECT_EQ(h.FieldByName(u"COD_DIV"_s).AsInteger(), 10);
    EXPECT_EQ(h.FieldByName(u"COD_PED"_s).AsInteger(), 0);
    EXPECT_EQ(h.FieldByName(u"COD_FORMA"_s).AsInteger(), 0);
    EXPECT_EQ(h.FieldByName(u"SITUACAO"_s).AsString(), u"A"_s);
    EXPECT_EQ(h.FieldByName(u"STATUS_PED"_s).AsString(), u"D"_s);
    EXPECT_EQ(h.FieldByName(u"DATA"_s).AsDateTime(), QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    EXPECT_EQ(h.FieldByName(u"DT_ENTREGA"_s).AsDateTime(),
              QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    EXPECT_EQ(h.FieldByName(u"TIPO_MOVTO"_s).AsInteger(), 1);
    EXPECT_EQ(estado.InclusaoItem, 1);
    EXPECT_EQ(RestauraTotalPedido(h), u"0,00"_s);
}

// The user's default movement type counts only when the sales list holds it.
TEST_F(PedidoEntradaTest, TheDefaultMovementTypeMustBeInTheSalesList)
{
    Tdm_venda dm(db);
    FiltrosTipoMovimento vendas;
    vendas.TIPO = u"S"_s;
    vendas.ATIVO = u"S"_s;
    vendas.DEVOLUCAO = u"N"_s;
    CarregaTiposMovimento(dm.adodtslckTipoMovVda, 1, vendas);
    const struct {
        int padrao;
        int expected;
    } cases[] = {{5, 5},
                 {0, 1},
                 {-2, 1},
                 {3, 1} /* the list leaves type 3 out */,
                 {6, 1} /* inactive */,
                 {7, 1} /* a return */,
                 {8, 1} /* an entry */,
                 {42, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(TipoMovimentoPadrao(dm.adodtslckTipoMovVda, c.padrao), c.expected) << c.padrao;
}

TEST_F(PedidoEntradaTest, MovementTypeFiltersAreBoundAndOptional)
{
    db::Dataset tipos(db);
    const auto codes = [&] {
        QList<int> out;
        for (tipos.First(); !tipos.Eof(); tipos.Next())
            out << tipos.FieldByName(u"COD_TIPO_OP"_s).AsInteger();
        std::sort(out.begin(), out.end());
        return out;
    };
    FiltrosTipoMovimento f;
    CarregaTiposMovimento(tipos, 1, f);
    EXPECT_EQ(codes(), (QList<int>{1, 5, 6, 7, 8}));
    f.TIPO = u"S"_s;
    f.ATIVO = u"S"_s;
    f.DEVOLUCAO = u"N"_s;
    CarregaTiposMovimento(tipos, 1, f);
    EXPECT_EQ(codes(), (QList<int>{1, 5}));
    f.HAB_VENDA = u"S"_s;
    CarregaTiposMovimento(tipos, 1, f);
    EXPECT_EQ(codes(), (QList<int>{1}));
    // A typed filter is a value, never SQL.
    f.HAB_VENDA = u"S' OR 'X' = 'X"_s;
    CarregaTiposMovimento(tipos, 1, f);
    EXPECT_TRUE(codes().isEmpty());
}

TEST_F(PedidoEntradaTest, BranchesArePaddedAndFollowTheUsersVisibility)
{
    db::Dataset filiais(db);
    const auto names = [&] {
        QStringList out;
        for (filiais.First(); !filiais.Eof(); filiais.Next())
            out << filiais.FieldByName(u"Filial"_s).AsString();
        return out;
    };
    CarregaFiliaisUsuario(filiais, 1, 1, u"N"_s);
    EXPECT_EQ(names(), (QStringList{u"001-MATRIZ"_s, u"010-LOJA DEZ"_s, u"100-DEPOSITO"_s}));
    CarregaFiliaisUsuario(filiais, 1, 1, u"S"_s);
    EXPECT_TRUE(names().isEmpty());
    db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 1, 10),"
            " (1, 2, 100), (2, 1, 1)"_s);
    CarregaFiliaisUsuario(filiais, 1, 1, u"S"_s);
    EXPECT_EQ(names(), QStringList{u"010-LOJA DEZ"_s});
}

TEST_F(PedidoEntradaTest, SellersAreOrderedByAFixedColumnOnly)
{
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
            " (1, 3, 'CARLA', 'S'), (1, 1, 'BRUNO', 'N'), (1, 2, 'ALICE', 'S'),"
            " (2, 4, 'OUTRA EMPRESA', 'S')"_s);
    db::Dataset vendedores(db);
    const auto codes = [&] {
        QList<int> out;
        for (vendedores.First(); !vendedores.Eof(); vendedores.Next())
            out << vendedores.FieldByName(u"COD_VEND"_s).AsInteger();
        return out;
    };
    CarregaVendedores(vendedores, 1, u"NOME"_s, true);
    EXPECT_EQ(codes(), (QList<int>{2, 3}));
    CarregaVendedores(vendedores, 1, u"NOME"_s, false);
    EXPECT_EQ(codes(), (QList<int>{2, 1, 3}));
    CarregaVendedores(vendedores, 1, u"cod_vend"_s, true);
    EXPECT_EQ(codes(), (QList<int>{2, 3}));
    CarregaVendedores(vendedores, 1, u"COD_VEND"_s, false);
    EXPECT_EQ(codes(), (QList<int>{1, 2, 3}));
    EXPECT_THROW(CarregaVendedores(vendedores, 1, u"NOME; DELETE FROM VD_VENDEDOR"_s, true), Error);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_VENDEDOR"_s).toInt(), 4);
}

TEST_F(PedidoEntradaTest, TheTotalShowsTheGrossValue)
{
    pedido(1, 40, u"A"_s);
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 90, VR_DESC = 10 WHERE COD_PED = 40"_s);
    Tdm_venda dm(db);
    openHeader(dm, 40);
    EXPECT_EQ(RestauraTotalPedido(dm.tbPedido), u"100,00"_s);
    EXPECT_DOUBLE_EQ(dm.tbPedido.FieldByName(u"VR_PEDIDO"_s).AsFloat(), 100);
    db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 1234.5, VR_DESC = NULL WHERE COD_PED = 40"_s);
    dm.tbPedido.Cancel();
    dm.tbPedido.Refresh();
    dm.tbPedido.Edit();
    EXPECT_EQ(RestauraTotalPedido(dm.tbPedido), u"1.234,50"_s);
}

// An existing order is locked at open and released at close, unless the collector confirmed
// it ('C'); a reopened order cannot be closed.
TEST_F(PedidoEntradaTest, OpeningAndClosingAnExistingOrder)
{
    struct Case {
        const char *status;
        const char *whileOpen;
        const char *afterClose;
        QStringList calls;
    } cases[] = {
        {"D", "B", "D", {u"50:B"_s, u"50:D"_s}},
        {"C", "C", "C", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        db.exec(u"DELETE FROM PV_PED_ITEM"_s);
        pedido(1, 50, u"A"_s);
        item(1, 50, 1, 10, 2);
        item(1, 50, 2, 11, 1);
        setStatus(50, QString::fromLatin1(c.status));
        Tdm_venda dm(db);
        FakeLista lista(db);
        EstadoPedido estado;
        openHeader(dm, 50);
        ASSERT_TRUE(AbrePedidoExistente(dm, estado, lista));
        EXPECT_EQ(estado.QtdItensPedido, 2);
        EXPECT_EQ(status(50), QString::fromLatin1(c.whileOpen));
        EXPECT_TRUE(FechaPedido(dm, lista));
        EXPECT_EQ(status(50), QString::fromLatin1(c.afterClose));
        EXPECT_EQ(lista.statusCalls, c.calls);
        EXPECT_EQ(lista.fechamentos, 1);
        EXPECT_EQ(dm.tbPedido.State(), db::DatasetState::Browse);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PedidoEntradaTest, AReopenedOrderIsNotReleasedOnClose)
{
    pedido(1, 60, u"F"_s);
    Tdm_venda dm(db);
    FakeLista lista(db);
    EstadoPedido estado;
    openHeader(dm, 60);
    ASSERT_TRUE(AbrePedidoExistente(dm, estado, lista));
    lista.reabertura = u"S"_s;
    EXPECT_FALSE(FechaPedido(dm, lista));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Pedido foi reaberto, necessário SALVAR ou FINALIZAR."_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    EXPECT_EQ(status(60), u"B"_s);
    EXPECT_EQ(dm.tbPedido.State(), db::DatasetState::Edit);
    EXPECT_EQ(lista.fechamentos, 0);
    // After the save clears the mark the window closes normally.
    lista.LimpaMarcaReabertura();
    EXPECT_TRUE(FechaPedido(dm, lista));
    EXPECT_EQ(status(60), u"D"_s);
}

TEST_F(PedidoEntradaTest, AnOrderTakenMeanwhileByAnotherStationIsNotOpened)
{
    pedido(1, 70, u"A"_s);
    Tdm_venda dm(db);
    openHeader(dm, 70);
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'B', COD_USER_STATUS_PED = 2,"
            " USUARIO_STATUS_PED = 'SUPERVISOR', ESTACAO_STATUS_PED = 'CAIXA2'"
            " WHERE COD_PED = 70"_s);
    FakeLista lista(db);
    EstadoPedido estado;
    EXPECT_FALSE(AbrePedidoExistente(dm, estado, lista));
    EXPECT_EQ(boxes.texts(), QStringList{u"O pedido 70 está aberto por SUPERVISOR na estação "
                                         "CAIXA2 e não pode ser alterado agora."_s});
    EXPECT_EQ(status(70), u"B"_s);
}

class EnderecosTest : public PedidoEntradaTest {
protected:
    Tdm_venda dm{db};
    db::Dataset enderecos{db};

    EnderecosTest()
    {
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 1, 'CAMPINAS', 'SP'), (1, 2, 'CURITIBA', 'PR')"_s);
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO, VR_FRETE) VALUES ('SP', 'SÃO PAULO',"
                " NULL), ('PR', 'PARANÁ', 15.5)"_s);
        // Customer 7: a billing address, an inactive delivery one and two active ones, the
        // second the default. Customer 12: no active delivery address.
        db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO,"
                " COD_CID, UF, TIPO, PADRAO, ATIVO) VALUES"
                " (1, 7, 1, 'RUA COBRANCA', 1, 'SP', 'C', 'S', 'S'),"
                " (1, 7, 2, 'RUA VELHA', 1, 'SP', 'E', 'N', 'N'),"
                " (1, 7, 3, 'RUA SP', 1, 'SP', 'E', 'N', 'S'),"
                " (1, 7, 4, 'RUA PR', 2, 'PR', 'E', 'S', 'S'),"
                " (1, 12, 1, 'RUA INATIVA', 1, 'SP', 'E', 'S', 'N'),"
                " (1, 12, 2, 'RUA COBRANCA', 1, 'SP', 'C', 'N', 'S')"_s);
    }
};

TEST_F(EnderecosTest, ACustomerWithoutAnActiveDeliveryAddressIsRefusedAndLogged)
{
    pedido(1, 80, u"A"_s, 0, 12);
    openHeader(dm, 80);
    const ResultadoEnderecos r = CarregaEnderecosCliente(dm.tbPedido, enderecos);
    EXPECT_FALSE(r.ok);
    const QString message =
        u"ATENÇÃO! Não foi possível localizar os endereços do cliente (código do cliente: 12)!"_s;
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.texts().first(), message);
    EXPECT_EQ(boxes.shown().first().icon, MessageIcon::Error);
    EXPECT_EQ(boxes.texts().last(), u"Sua ação não foi executada. Tente novamente ... !\n"
                                    "O pedido não foi salvo ou finalizado !\n"
                                    "Um arquivo com a mensagem foi salvo no disco !"_s);
    const QStringList files = failureFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(u"Log_80_"_s)) << files.first().toStdString();
    QFile file(QDir(home.path()).filePath(u"Logs_Vendas_PedidoVenda/"_s + files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(content.contains(u"*** USUARIO  : ANA SOUZA"_s));
    EXPECT_TRUE(content.contains(u"*** PEDIDO   : 80"_s));
    EXPECT_TRUE(content.contains(u"*** MENSAGEM : "_s + message));
}

TEST_F(EnderecosTest, TheDefaultDeliveryAddressComesFirstAndFillsTheHeader)
{
    pedido(1, 81, u"A"_s, 0, 7);
    openHeader(dm, 81);
    ASSERT_TRUE(CarregaEnderecosCliente(dm.tbPedido, enderecos).ok);
    QList<int> codes;
    for (enderecos.First(); !enderecos.Eof(); enderecos.Next())
        codes << enderecos.FieldByName(u"COD_ENDERECO"_s).AsInteger();
    EXPECT_EQ(codes, (QList<int>{4, 3}));
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_ENDERECO"_s).AsInteger(), 4);
    EXPECT_EQ(enderecos.FieldByName(u"CIDADE"_s).AsString(), u"CAMPINAS"_s);
    // A chosen address is kept.
    dm.tbPedido.FieldByName(u"COD_ENDERECO"_s).SetValue(3);
    ASSERT_TRUE(CarregaEnderecosCliente(dm.tbPedido, enderecos).ok);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_ENDERECO"_s).AsInteger(), 3);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(failureFiles().isEmpty());
}

TEST_F(EnderecosTest, NoCustomerOrAnECommerceOrderNeedsNoAddress)
{
    pedido(1, 82, u"A"_s, 0, 12);
    openHeader(dm, 82);
    dm.tbPedido.FieldByName(u"FLAG_EC"_s).SetValue(u"S"_s);
    ResultadoEnderecos r = CarregaEnderecosCliente(dm.tbPedido, enderecos);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.comboHabilitado);
    dm.tbPedido.FieldByName(u"FLAG_EC"_s).Clear();
    dm.tbPedido.FieldByName(u"COD_CLI"_s).SetValue(0);
    r = CarregaEnderecosCliente(dm.tbPedido, enderecos);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.comboHabilitado);
    EXPECT_TRUE(boxes.empty());
}

// The UF freight switches on for a new customer or address, keeps the stored choice for an
// unchanged one and switches off where the state has none.
TEST_F(EnderecosTest, TheStateFreightFollowsTheDeliveryAddress)
{
    EXPECT_DOUBLE_EQ(RetornaFreteUF(db, u"pr"_s), 15.5);
    EXPECT_DOUBLE_EQ(RetornaFreteUF(db, u"SP"_s), 0);
    EXPECT_DOUBLE_EQ(RetornaFreteUF(db, u"XX"_s), 0);

    struct Case {
        const char *name;
        int storedCustomer;
        QVariant storedAddress;
        int storedKind;
        int newAddress; // 0: unchanged
        const char *bloq;
        double valor;
        bool visivel;
        bool habilitado;
        int kind;
    } cases[] = {
        {"new address in PR", 7, 3, 0, 4, "N", 15.5, true, true, 1},
        {"unchanged PR address keeps the choice", 7, 4, 0, 0, "N", 15.5, true, true, 0},
        {"address in SP has no freight", 7, 4, 1, 3, "N", 0, false, true, 0},
        {"blocked for the user", 7, 3, 0, 4, "S", 15.5, true, false, 1},
        {"new customer", 12, {}, 0, 4, "", 15.5, true, true, 1},
    };
    int order = 90;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pedido(1, ++order, u"A"_s, 0, c.storedCustomer);
        db.exec(u"UPDATE PV_PEDIDO SET COD_ENDERECO = ?, TIPO_CALC_FRETE = ? WHERE COD_PED = ?"_s,
                {c.storedAddress, c.storedKind, order});
        Tdm_venda module(db);
        openHeader(module, order);
        db::Field &customer = module.tbPedido.FieldByName(u"COD_CLI"_s);
        customer.SetValue(7);
        ASSERT_TRUE(CarregaEnderecosCliente(module.tbPedido, enderecos).ok);
        if (c.newAddress)
            module.tbPedido.FieldByName(u"COD_ENDERECO"_s).SetValue(c.newAddress);
        const FreteUF f =
            AtualizaFreteUF(db, module.tbPedido, enderecos, QString::fromLatin1(c.bloq));
        EXPECT_DOUBLE_EQ(f.valor, c.valor);
        EXPECT_EQ(f.visivel, c.visivel);
        EXPECT_EQ(f.habilitado, c.habilitado);
        EXPECT_EQ(module.tbPedido.FieldByName(u"TIPO_CALC_FRETE"_s).AsInteger(), c.kind);
    }
}

TEST_F(PedidoEntradaTest, TheDigitationBatchOfTheListGoesToANewOrder)
{
    db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 4, 'ROTA NORTE')"_s);
    db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 2, 'VW 8.160')"_s);
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, ULT_SEQ)"
            " VALUES (1, 33, 4, 2, 6)"_s);
    Tdm_venda dm(db);
    EstadoPedido estado;
    PreparaNovoPedido(dm, estado, ParametrosPedido{}, 1);
    FakeLista lista(db);
    EXPECT_FALSE(CarregaLoteDigitacao(db, dm.tbPedido, lista));
    lista.lote = 33;
    const auto lote = CarregaLoteDigitacao(db, dm.tbPedido, lista);
    ASSERT_TRUE(lote);
    EXPECT_EQ(lote->caption(), u"Lote Digitação - Nº 33"_s);
    EXPECT_EQ(lote->ITNDES, u"ROTA NORTE"_s);
    EXPECT_EQ(lote->MODELO, u"VW 8.160"_s);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"COD_LOTE"_s).AsInteger(), 33);
    EXPECT_EQ(dm.tbPedido.FieldByName(u"SEQ_ENTREGA"_s).AsInteger(), 7);
    EXPECT_EQ(lista.consultasLote, 1);
}
