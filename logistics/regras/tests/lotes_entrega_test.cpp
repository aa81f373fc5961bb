// Delivery batches: which orders may be composed and what they weigh, and every move of an order
// into, out of, inside and between batches as one locked transaction with its audit.

#include "logistics/regras/lotes_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSet>

#include <mutex>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

const AutorMovimentoLote autor{u"COMPOSIÇÃO AUTOMÁTICA I"_s, u"ANA"_s};

// Company 1 with one customer (seller 3, city 10, itinerary 2) and its address 1, product 1 of
// 1,5 kg gross and 2 kg cubed per unit, and open batches 5 and 6.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        for (int emp : {1, 2}) {
            db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF)"
                    " VALUES (?, 10, 'CAMPINAS', 'SP')"_s,
                    {emp});
            db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (?, 3, 'RUI')"_s,
                    {emp});
            db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (?, 2, 'NORTE')"_s,
                    {emp});
            cliente(emp, 1);
            produto(emp, 1, 0, 2, 0, 0);
        }
        lote(5);
        lote(6);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    void cliente(int emp, int codCli)
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE,"
                " ITNCOD) VALUES (?, ?, 'MERCADO', 3, 10, 2)"_s,
                {emp, codCli});
        db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, CEP, BAIRRO)"
                " VALUES (?, ?, 1, '13000000', 'CENTRO')"_s,
                {emp, codCli});
    }
    void produto(int emp, int cod, const QVariant &tipo, double cubado, double fator, double peQtd)
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO, PESO_CUBADO,"
                " TIPO_UN_PCUBADO, FATOR, PE_QTD) VALUES (?, ?, 1.5, ?, ?, ?, ?)"_s,
                {emp, cod, cubado, tipo, fator, peQtd});
    }
    void lote(int cod, const QString &situacao = u"0"_s, int ultSeq = 0)
    {
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, SITUACAO, ULT_SEQ)"
                " VALUES (1, ?, ?, ?)"_s,
                {cod, situacao, ultSeq});
    }
    // An order of customer 1 with one live item of `qtd` units of `produto` (worth 10 each).
    void pedido(int cod, const QString &situacao = u"A"_s, int emp = 1, int produto = 1,
                double qtd = 10, const QVariant &lote = {}, const QVariant &seq = {})
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " SITUACAO, COD_ENDERECO, COD_LOTE, SEQ_ENTREGA, TIPO_MOVTO)"
                " VALUES (?, ?, 1, 1, 3, ?, ?, 1, ?, ?, 1)"_s,
                {emp, cod, QDateTime(QDate(2026, 12, 1), QTime(9, 0)), situacao, lote, seq});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CEP, BAIRRO, CIDADE)"
                " VALUES (?, ?, '13000000', 'CENTRO', 10)"_s,
                {emp, cod});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " CANCELADO) VALUES (?, ?, 1, ?, ?, ?, 'N')"_s,
                {emp, cod, QString::number(produto), qtd, qtd * 10});
    }
    QVariant seq(int codPed)
    {
        return db.scalar(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {codPed});
    }
    QVariant loteDo(int codPed)
    {
        return db.scalar(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {codPed});
    }
    int ultSeq(int codLote)
    {
        return db.scalar(u"SELECT ULT_SEQ FROM VD_LOTE_CADPED WHERE COD_LOTE = ?"_s, {codLote})
            .toInt();
    }
    QList<int> pedidosDoLote(int codLote)
    {
        const db::RowSet r = ConsultaPedidosDoLote(db, codLote);
        QList<int> l;
        for (qsizetype i = 0; i < r.size(); ++i)
            l << r.value(i, u"COD_PED"_s).toInt();
        return l;
    }
    int auditorias(const QString &acao)
    {
        return db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE ACAO = ?"_s, {acao})
            .toInt();
    }
};

QString mensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

// Makes the order audit fail while it lives: the database refuses its rows.
struct AuditoriaQueFalha {
    tarvo::testing::FalhaAoGravar falha;
    explicit AuditoriaQueFalha(db::Database &db)
        : falha(db, u"PV_PEDIDO_AUDITORIA"_s, u"falha forçada"_s)
    {
    }
};

} // namespace

TEST(LotesEntrega, CubedWeightPerUnitBoxOrPackage)
{
    const struct {
        QVariant tipo;
        double fator, peQtd, expected;
    } cases[] = {
        {0, 0, 0, 20}, {QVariant(), 0, 0, 20}, {1, 5, 0, 4},
        {2, 0, 10, 2}, {1, 0, 0, 0},           {3, 0, 0, 0},
    };
    Fixture f;
    int cod = 1;
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(PesoCubadoItem(10, 2, c.tipo, c.fator, c.peQtd), c.expected);
        f.produto(1, 100 + cod, c.tipo, 2, c.fator, c.peQtd);
        f.pedido(cod, u"A"_s, 1, 100 + cod);
        ++cod;
    }
    // A box of 0 units does not stop the search: every order is listed with its weight.
    const db::RowSet r = ConsultaPedidosParaLote(f.db, {});
    ASSERT_EQ(r.size(), std::size(cases));
    for (qsizetype i = 0; i < r.size(); ++i) {
        EXPECT_DOUBLE_EQ(r.value(i, u"PESO_CUBADO"_s).toDouble(), cases[i].expected) << i;
        EXPECT_DOUBLE_EQ(r.value(i, u"PESO_BRUTO"_s).toDouble(), 15) << i;
    }
}

TEST(LotesEntrega, WhichOrdersMayBeComposed)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, OCULTA_PED_BLOQ) VALUES (1, 'S')"_s);
    f.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, LIBERA_COMP_AUTO)"
              " VALUES (1, 1, 'VENDA', 'S'), (1, 2, 'TROCA', 'N')"_s);
    f.pedido(1); // offered
    f.pedido(2); // all items cancelled
    f.db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED = 2"_s);
    f.pedido(3); // blocked by its movement type
    f.db.exec(u"UPDATE PV_PEDIDO SET PED_BLOQUEADO_TPMOVTO = 'S' WHERE COD_PED = 3"_s);
    f.pedido(4); // a type closed to compositions
    f.db.exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 2 WHERE COD_PED = 4"_s);
    f.pedido(5); // a type without its row: offered
    f.db.exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 9 WHERE COD_PED = 5"_s);
    f.pedido(6, u"A"_s, 2);              // another company's
    f.pedido(7, u"A"_s, 1, 1, 10, 5, 1); // already in a batch
    f.pedido(8, u"F"_s);                 // finalised
    f.pedido(9, u"C"_s);                 // cancelled
    const auto pedidos = [&](const FiltroPedidosLote &filtro) {
        const db::RowSet r = ConsultaPedidosParaLote(f.db, filtro);
        QList<int> l;
        for (qsizetype i = 0; i < r.size(); ++i)
            l << r.value(i, u"COD_PED"_s).toInt();
        return l;
    };
    EXPECT_EQ(pedidos({}), (QList<int>{1, 5}));
    FiltroPedidosLote finalizados;
    finalizados.finalizados = true;
    EXPECT_EQ(pedidos(finalizados), (QList<int>{8}));
    f.db.exec(u"UPDATE TPARAMETROS SET OCULTA_PED_BLOQ = 'N'"_s);
    EXPECT_EQ(pedidos({}), (QList<int>{1, 3, 5}));

    const struct {
        const char *what;
        FiltroPedidosLote filtro;
        QList<int> expected;
    } filtros[] = {
        {"seller 3", {false, 3}, {1, 3, 5}},
        {"seller 4", {false, 4}, {}},
        {"itinerary 2", {false, {}, 2}, {1, 3, 5}},
        {"city 11", {false, {}, {}, 11}, {}},
        {"issued that day",
         {false, {}, {}, {}, DataFiltroLote::Emissao, QDate(2026, 12, 1), QDate(2026, 12, 1)},
         {1, 3, 5}},
        {"issued later",
         {false, {}, {}, {}, DataFiltroLote::Emissao, QDate(2026, 12, 2), QDate(2026, 12, 9)},
         {}},
        {"no delivery date",
         {false, {}, {}, {}, DataFiltroLote::Entrega, QDate(2026, 12, 1), QDate(2026, 12, 31)},
         {}},
    };
    for (const auto &c : filtros)
        EXPECT_EQ(pedidos(c.filtro), c.expected) << c.what;
    const db::RowSet r = ConsultaPedidosParaLote(f.db, {});
    EXPECT_EQ(r.value(0, u"NOME_VENDEDOR"_s).toString(), u"RUI"_s);
    EXPECT_EQ(r.value(0, u"CIDADE"_s).toString(), u"CAMPINAS"_s);
    EXPECT_EQ(r.value(0, u"ITNDES"_s).toString(), u"NORTE"_s);
    EXPECT_EQ(r.value(0, u"APELIDO"_s).toString(), u"VENDA"_s);
}

TEST(LotesEntrega, AnOrderEntersAtTheBatchsHighestPositionPlusOne)
{
    Fixture f;
    f.pedido(1);
    EXPECT_EQ(AdicionaPedidoLote(f.db, 5, 1, autor), 1);
    EXPECT_EQ(f.seq(1).toInt(), 1);
    EXPECT_EQ(f.ultSeq(5), 1);
    EXPECT_EQ(f.auditorias(u"ENTRADA - LOTE"_s), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT JANELA_ENTRADA FROM PV_PEDIDO_AUDITORIA"_s).toString(),
              autor.janela);

    // Batch 6's highest position is 7 while its ULT_SEQ says 3.
    f.db.exec(u"UPDATE VD_LOTE_CADPED SET ULT_SEQ = 3 WHERE COD_LOTE = 6"_s);
    f.pedido(2, u"A"_s, 1, 1, 10, 6, 7);
    f.pedido(3);
    EXPECT_EQ(AdicionaPedidoLote(f.db, 6, 3, autor), 8);
    EXPECT_EQ(f.ultSeq(6), 8);
    EXPECT_EQ(
        f.db.scalar(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 3"_s).toInt(), 8);
}

TEST(LotesEntrega, AnOrderThatCannotEnterIsNamed)
{
    Fixture f;
    f.pedido(1, u"A"_s, 1, 1, 10, 6, 1);
    f.pedido(2);
    f.pedido(3, u"A"_s, 2); // company 2's order 3
    f.lote(7, u"1"_s);
    const struct {
        int lote, pedido;
        QString expected;
    } cases[] = {
        {5, 1, u"O pedido 1 está no lote 6."_s},
        {5, 3, u"Pedido 3 não encontrado."_s},
        {9, 2, u"Lote 9 não encontrado."_s},
        {7, 2, u"O lote 7 não está aberto."_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mensagemDe([&] { AdicionaPedidoLote(f.db, c.lote, c.pedido, autor); }),
                  c.expected);
    EXPECT_EQ(f.loteDo(1).toInt(), 6);
    EXPECT_TRUE(f.loteDo(2).isNull());
    EXPECT_EQ(f.ultSeq(5), 0);
    EXPECT_EQ(f.auditorias(u"ENTRADA - LOTE"_s), 0);
}

TEST(LotesEntrega, RemovingClosesUpThePositionsAndACancelledOrderStays)
{
    Fixture f;
    for (int p = 1; p <= 5; ++p)
        f.pedido(p, p == 4 ? u"C"_s : u"A"_s, 1, 1, 10, 5, p);
    EXPECT_TRUE(RemovePedidoLote(f.db, 5, 2, autor));
    EXPECT_EQ(f.pedidosDoLote(5), (QList<int>{1, 3, 4, 5}));
    for (int p : {1, 3, 4, 5})
        EXPECT_EQ(f.seq(p).toInt(), p == 1 ? 1 : p - 1) << p;
    EXPECT_TRUE(f.seq(2).isNull());
    EXPECT_TRUE(f.loteDo(2).isNull());
    EXPECT_EQ(f.ultSeq(5), 4);
    EXPECT_EQ(f.db.scalar(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO_AUDITORIA"
                          " WHERE ACAO = 'SAÍDA - LOTE'"_s)
                  .toInt(),
              4);

    EXPECT_FALSE(RemovePedidoLote(f.db, 5, 4, autor)) << "a cancelled order is never removed";
    EXPECT_EQ(f.loteDo(4).toInt(), 5);
    EXPECT_EQ(f.auditorias(u"SAÍDA - LOTE"_s), 1);
    EXPECT_EQ(mensagemDe([&] { RemovePedidoLote(f.db, 5, 2, autor); }),
              u"O pedido 2 não está em nenhum lote."_s);
}

TEST(LotesEntrega, AFailedAuditLeavesTheBatchAsItWas)
{
    Fixture f;
    f.pedido(1, u"A"_s, 1, 1, 10, 5, 1);
    f.pedido(2, u"A"_s, 1, 1, 10, 5, 2);
    f.pedido(3);
    f.db.exec(u"UPDATE VD_LOTE_CADPED SET ULT_SEQ = 2 WHERE COD_LOTE = 5"_s);
    {
        AuditoriaQueFalha falha(f.db);
        EXPECT_FALSE(mensagemDe([&] { AdicionaPedidoLote(f.db, 5, 3, autor); }).isEmpty());
        EXPECT_FALSE(mensagemDe([&] { RemovePedidoLote(f.db, 5, 1, autor); }).isEmpty());
        EXPECT_FALSE(mensagemDe([&] {
                         MovePedidosEntreLotes(f.db, 5, 6, {1, 2}, autor);
                     }).isEmpty());
    }
    EXPECT_TRUE(f.loteDo(3).isNull());
    EXPECT_EQ(f.pedidosDoLote(5), (QList<int>{1, 2}));
    EXPECT_EQ(f.seq(1).toInt(), 1);
    EXPECT_EQ(f.seq(2).toInt(), 2);
    EXPECT_EQ(f.ultSeq(5), 2);
    EXPECT_EQ(f.ultSeq(6), 0);
}

TEST(LotesEntrega, MovingUpAndDownExchangesWithTheNeighbour)
{
    Fixture f;
    for (int p = 1; p <= 3; ++p)
        f.pedido(p, u"A"_s, 1, 1, 10, 5, p);
    EXPECT_FALSE(MovePedidoNoLote(f.db, 5, 1, -1));
    EXPECT_FALSE(MovePedidoNoLote(f.db, 5, 3, +1));
    EXPECT_TRUE(MovePedidoNoLote(f.db, 5, 3, -1));
    EXPECT_EQ(f.pedidosDoLote(5), (QList<int>{1, 3, 2}));
    EXPECT_TRUE(MovePedidoNoLote(f.db, 5, 1, +1));
    EXPECT_EQ(f.pedidosDoLote(5), (QList<int>{3, 1, 2}));
    EXPECT_EQ(f.ultSeq(5), 0) << "ULT_SEQ untouched";
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA"_s).toInt(), 0);
}

TEST(LotesEntrega, MovingBetweenBatchesRenumbersBoth)
{
    Fixture f;
    for (int p = 1; p <= 3; ++p)
        f.pedido(p, u"A"_s, 1, 1, 10, 5, p);
    f.pedido(4, u"A"_s, 1, 1, 10, 6, 1);
    f.pedido(5, u"A"_s, 1, 1, 10, 6, 2);
    EXPECT_EQ(RecusaLoteRepetido(5, 5), u"Não é possível selecionar o lote 5 novamente!"_s);
    EXPECT_TRUE(RecusaLoteRepetido(5, 6).isEmpty());
    EXPECT_EQ(mensagemDe([&] { MovePedidosEntreLotes(f.db, 5, 5, {1}, autor); }),
              u"Não é possível selecionar o lote 5 novamente!"_s);
    MovePedidosEntreLotes(f.db, 5, 6, {1, 3}, autor);
    EXPECT_EQ(f.pedidosDoLote(5), (QList<int>{2}));
    EXPECT_EQ(f.seq(2).toInt(), 1);
    EXPECT_EQ(f.ultSeq(5), 1);
    EXPECT_EQ(f.pedidosDoLote(6), (QList<int>{4, 5, 1, 3}));
    EXPECT_EQ(f.seq(3).toInt(), 4);
    EXPECT_EQ(f.ultSeq(6), 4);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE COD_LOTE_ATUAL = 6"
                          " AND ACAO = 'ENTRADA - LOTE'"_s)
                  .toInt(),
              2);
    // An order moved away meanwhile stops the whole move.
    EXPECT_EQ(mensagemDe([&] {
                  MovePedidosEntreLotes(f.db, 5, 6, {2, 4}, autor);
              }),
              u"O pedido 4 está no lote 6."_s);
    EXPECT_EQ(f.loteDo(2).toInt(), 5);
}

TEST(LotesEntrega, TheVehicleGoesOnTheCurrentCompanysBatchOnly)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, SITUACAO, COD_VEI)"
              " VALUES (2, 9, '0', 1)"_s);
    const auto veiculo = [&f](int lote) {
        return f.db.scalar(u"SELECT COD_VEI FROM VD_LOTE_CADPED WHERE COD_LOTE = ?"_s, {lote})
            .toInt();
    };
    AlteraVeiculoLote(f.db, 5, 7);
    AlteraVeiculoLote(f.db, 9, 7); // another company's batch
    EXPECT_EQ(veiculo(5), 7);
    EXPECT_EQ(veiculo(6), 0);
    EXPECT_EQ(veiculo(9), 1);
}

TEST(LotesEntrega, TotalsDeliveriesAndCapacity)
{
    Fixture f;
    f.cliente(1, 2);
    f.pedido(1, u"A"_s, 1, 1, 10, 5, 1);
    f.pedido(2, u"C"_s, 1, 1, 4, 5, 2);
    f.pedido(3, u"A"_s, 1, 1, 1, 5, 3);
    f.db.exec(u"UPDATE PV_PEDIDO SET COD_CLI = 2 WHERE COD_PED = 3"_s);
    f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
              " CANCELADO) VALUES (1, 1, 2, '1', 100, 1000, 'S')"_s);
    const TotaisLote t = ConsultaTotaisLote(f.db, 5);
    EXPECT_DOUBLE_EQ(t.pesoBruto, 22.5);
    EXPECT_DOUBLE_EQ(t.pesoCubado, 30);
    EXPECT_DOUBLE_EQ(t.valor, 150);
    EXPECT_EQ(QuantidadeEntregasLote(f.db, 5), 2);
    EXPECT_EQ(QuantidadeEntregasLote(f.db, 6), 0);
    const db::RowSet lista = ConsultaPedidosDoLote(f.db, 5);
    ASSERT_EQ(lista.size(), 3);
    EXPECT_EQ(lista.value(1, u"SIT_ATUAL"_s).toString(), u"CANCELADO"_s);
    EXPECT_DOUBLE_EQ(lista.value(0, u"PESO_CUBADO"_s).toDouble(), 20);

    const struct {
        const char *what;
        QVariant capacKg, capacCubado, bruto, cubado;
        double total;
        const char *texto;
        int maximo, posicao;
        bool excedida;
    } cases[] = {
        {"gross, no cubed capacity", 1000, 0, 1200.5, 900, 1200.5, "1.200,500", 1000, 1200, true},
        {"cubed capacity", 1000, 800.9, 1200.5, 700.25, 700.25, "700,250", 800, 700, false},
        {"cubed total 0 shows gross", 1000, 800, 500, 0, 500, "500,000", 800, 0, false},
        {"nothing", 1000, 0, QVariant(), QVariant(), 0, "0,000", 1000, 0, false},
    };
    for (const auto &c : cases) {
        const MedidaCapacidadeLote m =
            MedeCapacidadeLote(c.capacKg, c.capacCubado, c.bruto, c.cubado);
        EXPECT_DOUBLE_EQ(m.total, c.total) << c.what;
        EXPECT_EQ(m.texto, QString::fromUtf8(c.texto)) << c.what;
        EXPECT_EQ(m.maximo, c.maximo) << c.what;
        EXPECT_EQ(m.posicao, c.posicao) << c.what;
        EXPECT_EQ(m.excedida, c.excedida) << c.what;
    }
}

// Two desks filling one batch at once get distinct positions; one order added by both to two
// batches ends in one of them and the other desk is told.
TEST(LotesEntrega, TwoWorkstationsFillingBatchesAtOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; row locks decide on PostgreSQL";
    Fixture f;
    for (int p = 1; p <= 12; ++p)
        f.pedido(p);
    tarvo::testing::onTwoWorkstations(f.t, u"lotes"_s, [&](int ws, db::Database &db) {
        for (int i = 0; i < 6; ++i)
            AdicionaPedidoLote(db, 5, 1 + ws + 2 * i, autor);
    });
    QSet<int> posicoes;
    for (int p = 1; p <= 12; ++p)
        posicoes.insert(f.seq(p).toInt());
    EXPECT_EQ(posicoes.size(), 12);
    EXPECT_EQ(*std::max_element(posicoes.begin(), posicoes.end()), 12);
    EXPECT_EQ(f.ultSeq(5), 12);

    for (int rodada = 0; rodada < 4; ++rodada) {
        const int codPed = 20 + rodada;
        f.pedido(codPed);
        std::mutex m;
        QStringList recusas;
        tarvo::testing::onTwoWorkstations(f.t, u"lotes"_s, [&](int ws, db::Database &db) {
            try {
                AdicionaPedidoLote(db, ws == 0 ? 5 : 6, codPed, autor);
            } catch (const Error &e) {
                const std::lock_guard<std::mutex> lock(m);
                recusas << e.message();
            }
        });
        ASSERT_EQ(recusas.size(), 1);
        const int onde = f.loteDo(codPed).toInt();
        EXPECT_EQ(recusas.first(), u"O pedido %1 está no lote %2."_s.arg(codPed).arg(onde));
        EXPECT_EQ(
            f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = ?"_s, {codPed})
                .toInt(),
            1);
    }
}

TEST(LotesEntrega, TheBatchSearchListsBatchesWithTheirItineraryAndVehicle)
{
    Fixture f;
    const QDate hoje = f.db.serverDateTime().date();
    f.db.exec(u"DELETE FROM VD_LOTE_CADPED"_s);
    f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'SUL')"_s);
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, CAPAC_KG) VALUES"
              " (1, 1, 'TRUCK', 5000), (2, 2, 'VAN', 900)"_s);
    const struct {
        int emp, lote, itn, vei;
        const char *situacao;
        QDate data;
    } lotes[] = {
        {1, 1, 2, 1, "0", hoje}, {1, 2, 3, 1, "0", hoje.addDays(-1)},
        {1, 3, 2, 1, "1", hoje}, {1, 4, 2, 2, "0", hoje}, // company 1 has no vehicle 2
        {1, 5, 9, 1, "0", hoje}, {2, 6, 2, 2, "0", hoje},
    };
    for (const auto &l : lotes)
        f.db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO,"
                  " DATA) VALUES (?, ?, ?, ?, ?, ?)"_s,
                  {l.emp, l.lote, l.itn, l.vei, QString::fromLatin1(l.situacao), l.data});
    const struct {
        const char *what;
        int itinerario;
        bool fechados;
        QDate dia;
        QList<int> expected;
    } cases[] = {
        {"every itinerary, open", 0, false, {}, {1, 2}},
        {"itinerary 3", 3, false, {}, {2}},
        {"closed", 0, true, {}, {3}},
        {"today", 0, false, hoje, {1}},
        {"no batch that day", 0, false, hoje.addDays(5), {}},
    };
    for (const auto &c : cases) {
        const db::RowSet r = PesquisaLotesEntrega(f.db, c.itinerario, c.fechados, c.dia);
        QList<int> l;
        for (qsizetype i = 0; i < r.size(); ++i)
            l << r.value(i, u"COD_LOTE"_s).toInt();
        EXPECT_EQ(l, c.expected) << c.what;
    }
    const db::RowSet r = PesquisaLotesEntrega(f.db, 0, true, {});
    EXPECT_EQ(r.value(0, u"SIT"_s).toString(), u"FECHADO"_s);
    EXPECT_EQ(r.value(0, u"MODELO"_s).toString(), u"TRUCK"_s);
    EXPECT_EQ(r.value(0, u"ITNDES"_s).toString(), u"NORTE"_s);
}

// Customers 1, 2, 3 of itinerary 2 with delivery sequences 3, none and 1; customer 4 has
// itinerary 2 only as secondary, with primary sequence 2.
TEST(LotesEntrega, CompositionTwoFollowsTheCustomersDeliveryOrder)
{
    Fixture f;
    f.db.exec(u"UPDATE VD_LOTE_CADPED SET ITN_COD = 2, ULT_SEQ = 9 WHERE COD_LOTE = 5"_s);
    f.db.exec(u"UPDATE TCLIENTES SET SEQ_ENTREGA = 3 WHERE COD_CLI = 1"_s);
    for (int c : {2, 3, 4, 5})
        f.cliente(1, c);
    f.db.exec(u"UPDATE TCLIENTES SET SEQ_ENTREGA = 1 WHERE COD_CLI = 3"_s);
    f.db.exec(u"UPDATE TCLIENTES SET ITNCOD = 8, ITNCOD_SEC = 2, SEQ_ENTREGA = 2,"
              " SEQ_ENTREGA_SEC = 1 WHERE COD_CLI = 4"_s);
    f.db.exec(u"UPDATE TCLIENTES SET ITNCOD = 8 WHERE COD_CLI = 5"_s);
    const struct {
        int pedido, cliente;
        const char *situacao, *autorizacao;
    } pedidos[] = {
        {11, 1, "A", ""},          {12, 2, "A", ""}, {13, 3, "A", ""}, {14, 4, "A", ""},
        {15, 1, "A", "SEMGERVDA"}, {16, 1, "P", ""}, {17, 5, "A", ""},
    };
    for (const auto &p : pedidos) {
        f.pedido(p.pedido, QString::fromLatin1(p.situacao));
        f.db.exec(u"UPDATE PV_PEDIDO SET COD_CLI = ?, AUTORIZACAO = ? WHERE COD_PED = ?"_s,
                  {p.cliente, QString::fromLatin1(p.autorizacao), p.pedido});
    }
    f.pedido(18, u"A"_s, 2); // another company's order of the same itinerary
    const AutorMovimentoLote autorII{u"COMPOSIÇÃO AUTOMÁTICA II"_s, u"ANA"_s};
    const QList<int> colocados = ComposicaoAutomaticaII(f.db, 5, autorII);
    EXPECT_EQ(colocados, (QList<int>{13, 14, 11, 12}));
    for (int i = 0; i < colocados.size(); ++i)
        EXPECT_EQ(f.seq(colocados[i]).toInt(), i + 1) << colocados[i];
    for (int p : {15, 16, 17})
        EXPECT_TRUE(f.loteDo(p).isNull()) << p;
    EXPECT_EQ(f.ultSeq(5), 9) << "ULT_SEQ unchanged";
    EXPECT_EQ(f.auditorias(u"ENTRADA - LOTE"_s), 4);
    EXPECT_TRUE(ComposicaoAutomaticaII(f.db, 6, autorII).isEmpty()) << "batch 6 has no itinerary";

    // Removing position 2 of 4: positions 1..3, one exit and three entry audits.
    OpcoesMovimentoLote opcoes;
    opcoes.gravaUltimaPosicao = false;
    opcoes.reauditaRenumerados = true;
    ASSERT_TRUE(RemovePedidoLote(f.db, 5, 14, autorII, opcoes));
    EXPECT_EQ(f.pedidosDoLote(5), (QList<int>{13, 11, 12}));
    EXPECT_EQ(f.seq(12).toInt(), 3);
    EXPECT_EQ(f.auditorias(u"SAÍDA - LOTE"_s), 1);
    EXPECT_EQ(f.auditorias(u"ENTRADA - LOTE"_s), 7);
    EXPECT_EQ(f.db.scalar(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 14"
                          " AND ACAO = 'SAÍDA - LOTE'"_s)
                  .toInt(),
              2);
    EXPECT_EQ(f.ultSeq(5), 9);
}

// Undoing releases only the orders the composition placed.
TEST(LotesEntrega, UndoingACompositionReleasesOnlyTheOrdersItPlaced)
{
    Fixture f;
    f.db.exec(u"UPDATE VD_LOTE_CADPED SET ITN_COD = 2 WHERE COD_LOTE = 5"_s);
    f.pedido(1, u"A"_s, 1, 1, 10, 5, 1); // in the batch before
    f.pedido(2);
    f.pedido(3);
    const AutorMovimentoLote autorII{u"COMPOSIÇÃO AUTOMÁTICA II"_s, u"ANA"_s};
    const QList<int> colocados = ComposicaoAutomaticaII(f.db, 5, autorII);
    EXPECT_EQ(colocados, (QList<int>{2, 3}));
    EXPECT_EQ(f.seq(2).toInt(), 2);
    DesfazComposicao(f.db, 5, colocados, autorII);
    EXPECT_EQ(f.pedidosDoLote(5), (QList<int>{1}));
    EXPECT_TRUE(f.loteDo(2).isNull());
    EXPECT_TRUE(f.seq(3).isNull());
    EXPECT_EQ(f.auditorias(u"SAÍDA - LOTE"_s), 2);
}

// Composition II's hand-added orders: open ones in no batch of the current company, entering
// after the batch's last position without touching ULT_SEQ.
TEST(LotesEntrega, OpenOrdersAddedByHandToCompositionTwo)
{
    Fixture f;
    for (int p = 1; p <= 12; ++p)
        f.pedido(p, u"A"_s, 1, 1, 10, 5, p);
    f.pedido(20);
    f.pedido(21);
    f.db.exec(u"UPDATE PV_PEDIDO SET COD_VEND = 4 WHERE COD_PED = 21"_s); // not the customer's
    f.pedido(22, u"P"_s);
    f.pedido(23, u"A"_s, 2);
    f.db.exec(u"UPDATE PV_PEDIDO SET DATA = ? WHERE COD_PED = 20"_s,
              {QDateTime(QDate(2026, 12, 2), QTime(17, 30))});
    const auto pedidos = [&](const QDate &data, const QVariant &vend) {
        const db::RowSet r = ConsultaPedidosAbertosSemLote(f.db, data, vend);
        QList<int> l;
        for (qsizetype i = 0; i < r.size(); ++i)
            l << r.value(i, u"COD_PED"_s).toInt();
        return l;
    };
    EXPECT_EQ(pedidos({}, {}), QList<int>{20});
    EXPECT_EQ(pedidos(QDate(2026, 12, 2), 3), QList<int>{20});
    EXPECT_EQ(pedidos(QDate(2026, 12, 1), {}), QList<int>{});
    EXPECT_EQ(pedidos({}, 4), QList<int>{});
    const db::RowSet r = ConsultaPedidosAbertosSemLote(f.db, {}, {});
    EXPECT_EQ(r.value(0, u"VENDEDOR"_s).toString(), u"RUI"_s);
    EXPECT_EQ(r.value(0, u"CIDADE"_s).toString(), u"CAMPINAS"_s);

    OpcoesMovimentoLote opcoes;
    opcoes.gravaUltimaPosicao = false;
    const AutorMovimentoLote manual{u"COMPOSIÇÃO AUTOMÁTICA II - ADICIONADO MANUALMENTE"_s,
                                    u"ANA"_s};
    EXPECT_EQ(AdicionaPedidoLote(f.db, 5, 20, manual, opcoes), 13);
    EXPECT_EQ(f.ultSeq(5), 0);
    EXPECT_TRUE(pedidos({}, {}).isEmpty());
    EXPECT_EQ(f.pedidosDoLote(5).last(), 20);
    EXPECT_EQ(f.db.scalar(u"SELECT JANELA_ENTRADA FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 20"_s)
                  .toString(),
              manual.janela)
        << "the audit keeps the whole window name";
}
