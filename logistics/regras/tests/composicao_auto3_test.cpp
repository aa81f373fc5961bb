// Composition III: which orders of a batch's itinerary it pulls in and at which places, how it
// reorders, takes out and adds orders, each action as one locked transaction with its audit.

#include "logistics/regras/composicao_auto3.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/lotes_entrega.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

const AutorMovimentoLote autor{u"COMPOSIÇÃO AUTOMÁTICA III"_s, u"ANA"_s};
const QDate dia(2026, 12, 10);

// Company 1: city 10, seller 3, itineraries 2 and 8, product 1 of 1,5 kg gross, open batches 5
// and 6 of itinerary 2 and batch 7 of itinerary 8.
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
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'CAMPINAS', 'SP'), (1, 11, 'SUMARE', 'SP')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'RUI')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 2, 'NORTE'),"
                " (1, 8, 'SUL')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO) VALUES (1, 1, 1.5)"_s);
        for (int l : {5, 6})
            lote(l, 2);
        lote(7, 8);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    void lote(int cod, int itn)
    {
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, SITUACAO, ULT_SEQ)"
                " VALUES (1, ?, ?, '0', 0)"_s,
                {cod, itn});
    }
    void cliente(int codCli, const QVariant &itn, const QVariant &seq,
                 const QVariant &itnSec = {}, const QVariant &seqSec = {})
    {
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, CIDADE,"
                " ITNCOD, SEQ_ENTREGA, ITNCOD_SEC, SEQ_ENTREGA_SEC, CEP, BAIRRO, NUMERO)"
                " VALUES (1, ?, 'MERCADO', 3, 10, ?, ?, ?, ?, '13000000', 'CENTRO', '10')"_s,
                {codCli, itn, seq, itnSec, seqSec});
    }
    // An order of `codCli` delivered on `entrega`, with one live item of 10 units of product 1.
    void pedido(int cod, int codCli, const QString &situacao = u"A"_s,
                const QDate &entrega = dia, const QVariant &lote = {}, const QVariant &seq = {})
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " DT_ENTREGA, SITUACAO, COD_LOTE, SEQ_ENTREGA, TIPO_MOVTO, VR_PEDIDO)"
                " VALUES (1, ?, 1, ?, 3, ?, ?, ?, ?, ?, 1, 100)"_s,
                {cod, codCli, QDateTime(dia.addDays(-3), QTime(9, 0)),
                 QDateTime(entrega, QTime(15, 30)), situacao, lote, seq});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, CEP, BAIRRO, CIDADE)"
                " VALUES (1, ?, '13000000', 'CENTRO', 10)"_s,
                {cod});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " CANCELADO) VALUES (1, ?, 1, '1', 10, 100, 'N')"_s,
                {cod});
    }
    QVariant coluna(int codPed, const QString &c)
    {
        return db.scalar(u"SELECT "_s + c + u" FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {codPed});
    }
    // The list as "order:place" in its order.
    QStringList lista(int codLote, const FiltroCompoIII &filtro = periodo())
    {
        const db::RowSet r = ConsultaPedidosCompoIII(db, codLote, filtro);
        QStringList l;
        for (qsizetype i = 0; i < r.size(); ++i) {
            const QVariant seq = r.value(i, u"SEQ_ENTREGA"_s);
            l << u"%1:%2"_s.arg(r.value(i, u"COD_PED"_s).toInt())
                     .arg(seq.isNull() ? QString() : seq.toString());
        }
        return l;
    }
    // Entries ('E') or exits ('S') audited for the order.
    int auditorias(int codPed, const QString &tipo)
    {
        return db
            .scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = ? AND ACAO = ?"_s,
                    {codPed, acao(tipo)})
            .toInt();
    }
    static QString acao(const QString &tipo)
    {
        return tipo == u"E"_s ? u"ENTRADA - LOTE"_s : u"SAÍDA - LOTE"_s;
    }
    static FiltroCompoIII periodo()
    {
        FiltroCompoIII f;
        f.de = dia;
        f.ate = dia;
        return f;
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

TEST(ComposicaoAutoIII, SituationTexts)
{
    const struct {
        const char *letra, *texto;
    } casos[] = {{"A", "ABERTO"},        {"C", "CANCELADO"},       {"F", "FINALIZADO"},
                 {"P", "EM PROCESSO"},   {"S", "EM SEPARAÇÃO"},    {"X", "INDEFINIDO"},
                 {"", "INDEFINIDO"}};
    for (const auto &c : casos)
        EXPECT_EQ(SituacaoPedidoCompoIII(QString::fromUtf8(c.letra)), QString::fromUtf8(c.texto))
            << c.letra;
}

// Which orders the composition pulls in, at which places, and that an order already in the batch
// stays whatever the filters.
TEST(ComposicaoAutoIII, ComposesTheItinerarysOrdersInTheCustomersOrder)
{
    Fixture f;
    f.cliente(1, 2, 2);
    f.cliente(2, 2, 1);
    f.cliente(3, 2, {}); // no place: 999, last
    f.cliente(4, 8, 4, 2, 6); // itinerary 2 only as secondary: not pulled in
    f.cliente(5, 8, 1);
    f.pedido(1, 1);
    f.pedido(2, 2);
    f.pedido(3, 3);
    f.pedido(4, 4);
    f.pedido(5, 1, u"A"_s, dia.addDays(1)); // outside the period
    f.pedido(6, 1, u"C"_s);                 // cancelled
    f.pedido(7, 1, u"F"_s);                 // finalised
    f.pedido(8, 1, u"S"_s);                 // in picking: comes in
    f.pedido(9, 1);                         // a retail sale
    f.db.exec(u"UPDATE PV_PEDIDO SET NUMVENPDV = '77' WHERE COD_PED = 9"_s);
    f.pedido(10, 1, u"A"_s, dia, 0);  // batch 0 is not pulled in
    f.pedido(11, 1, u"A"_s, dia, 6, 1); // another batch's
    f.pedido(12, 5, u"F"_s, dia.addDays(-30), 5, 4); // already in the batch, whatever it is
    f.pedido(13, 4, u"A"_s, dia.addDays(-30), 5);    // in the batch without a place: secondary
    f.pedido(14, 1);
    f.db.exec(u"UPDATE PV_PEDIDO SET COD_DIV = 2 WHERE COD_PED = 14"_s);

    FiltroCompoIII filial = Fixture::periodo();
    filial.codDiv = 2;
    EXPECT_EQ(f.lista(5, filial), (QStringList{u"12:4"_s, u"13:"_s, u"14:"_s}));

    const QList<int> entraram = ComposicaoAutomaticaIII(f.db, 5, Fixture::periodo(), autor);
    EXPECT_EQ(entraram, (QList<int>{1, 2, 3, 8, 14}));
    EXPECT_EQ(f.lista(5), (QStringList{u"2:1"_s, u"1:2"_s, u"8:2"_s, u"14:2"_s, u"12:4"_s,
                                       u"13:6"_s, u"3:999"_s}));
    for (int p : {1, 2, 3, 8, 14}) {
        EXPECT_EQ(f.coluna(p, u"COD_LOTE"_s).toInt(), 5) << p;
        EXPECT_EQ(f.auditorias(p, u"E"_s), 1) << p;
    }
    for (int p : {4, 5, 6, 7, 9, 10})
        EXPECT_NE(f.coluna(p, u"COD_LOTE"_s).toInt(), 5) << p;
    EXPECT_EQ(f.coluna(10, u"COD_LOTE"_s).toInt(), 0);
    EXPECT_EQ(f.coluna(11, u"COD_LOTE"_s).toInt(), 6);
    // Orders already in the batch get their place but no new entry.
    EXPECT_EQ(f.auditorias(13, u"E"_s), 0);
    // The batch row is only read.
    EXPECT_EQ(f.db.scalar(u"SELECT ULT_SEQ FROM VD_LOTE_CADPED WHERE COD_LOTE = 5"_s).toInt(), 0);
    // Composing again ("Atualizar") changes nothing.
    EXPECT_TRUE(ComposicaoAutomaticaIII(f.db, 5, Fixture::periodo(), autor).isEmpty());
}

TEST(ComposicaoAutoIII, FinalisedOrdersByTheParameter)
{
    Fixture f;
    f.cliente(1, 2, 1);
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, CONSIDERA_PED_FINALIZ_COMPOIII)"
              " VALUES (1, 'S')"_s);
    f.pedido(1, 1, u"F"_s); // finalised with value: in
    f.pedido(2, 1, u"F"_s); // finalised of value 0: out
    f.db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = 0 WHERE COD_PED = 2"_s);
    f.pedido(3, 1, u"A"_s); // open with value: in
    f.pedido(4, 1, u"A"_s); // open without a value: out
    f.db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = NULL WHERE COD_PED = 4"_s);
    f.pedido(5, 1, u"C"_s); // cancelled: out
    EXPECT_EQ(ComposicaoAutomaticaIII(f.db, 5, Fixture::periodo(), autor), (QList<int>{1, 3}));
}

// An order taken out of a batch does not come back by itself, but by hand, which clears the mark;
// another batch of the itinerary may still take it.
TEST(ComposicaoAutoIII, AnOrderTakenOutComesBackOnlyByHand)
{
    Fixture f;
    f.cliente(1, 2, 3);
    f.pedido(1, 1);
    f.pedido(2, 1);
    ComposicaoAutomaticaIII(f.db, 5, Fixture::periodo(), autor);

    ExcluiPedidoCompoIII(f.db, 5, 1, autor);
    EXPECT_TRUE(f.coluna(1, u"COD_LOTE"_s).isNull());
    EXPECT_TRUE(f.coluna(1, u"SEQ_ENTREGA"_s).isNull());
    EXPECT_EQ(f.coluna(1, u"COD_LOTE_EXC"_s).toInt(), 5);
    EXPECT_EQ(f.auditorias(1, u"S"_s), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 1"
                          " AND ACAO = ?"_s,
                          {Fixture::acao(u"S"_s)})
                  .toInt(),
              3);
    EXPECT_EQ(f.coluna(2, u"SEQ_ENTREGA"_s).toInt(), 3); // the others keep their places
    EXPECT_EQ(mensagemDe([&] { ExcluiPedidoCompoIII(f.db, 5, 1, autor); }),
              u"O pedido 1 não está em nenhum lote."_s);

    // "Atualizar" does not pull it back.
    EXPECT_TRUE(ComposicaoAutomaticaIII(f.db, 5, Fixture::periodo(), autor).isEmpty());
    EXPECT_EQ(f.lista(5), (QStringList{u"2:3"_s}));
    // The add dialog offers it; adding clears the mark.
    FiltroAdicCompoIII filtro;
    filtro.de = dia;
    filtro.ate = dia;
    EXPECT_EQ(ConsultaPedidosAdicCompoIII(f.db, filtro).value(0, u"COD_PED"_s).toInt(), 1);
    AdicionaPedidoCompoIII(f.db, 5, 1, {JanelaCompoIIIAdicionadoMao(), u"ANA"_s});
    EXPECT_EQ(f.coluna(1, u"COD_LOTE"_s).toInt(), 5);
    EXPECT_EQ(f.coluna(1, u"SEQ_ENTREGA"_s).toInt(), SemSequenciaCompoIII);
    EXPECT_TRUE(f.coluna(1, u"COD_LOTE_EXC"_s).isNull());
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 1"
                          " AND ACAO = ? AND SEQ_ENTREGA = 999"_s,
                          {Fixture::acao(u"E"_s)})
                  .toInt(),
              1);
    EXPECT_EQ(f.lista(5), (QStringList{u"2:3"_s, u"1:999"_s}));
    EXPECT_EQ(mensagemDe([&] { AdicionaPedidoCompoIII(f.db, 6, 1, autor); }),
              u"O pedido 1 está no lote 5."_s);

    // Out of batch 5 again: batch 6 of the same itinerary still takes it.
    ExcluiPedidoCompoIII(f.db, 5, 1, autor);
    EXPECT_EQ(ComposicaoAutomaticaIII(f.db, 6, Fixture::periodo(), autor), (QList<int>{1}));
}

// Renumbering follows the list as shown; resetting follows the register; without a place, 999.
TEST(ComposicaoAutoIII, SequencingAndResettingFromTheRegister)
{
    Fixture f;
    f.cliente(1, 2, 2);
    f.cliente(2, 2, {});
    f.cliente(3, 8, 1, 2, 1);
    f.pedido(1, 1, u"A"_s, dia, 5, 7);
    f.pedido(2, 2, u"A"_s, dia, 5, 999);
    f.pedido(3, 3, u"A"_s, dia, 5, 999);
    f.pedido(4, 1, u"A"_s, dia, 6, 1); // another batch's, passed by mistake
    EXPECT_EQ(f.lista(5), (QStringList{u"1:7"_s, u"2:999"_s, u"3:999"_s}));

    SequenciaCompoIII(f.db, 5, {1, 2, 4, 3});
    EXPECT_EQ(f.lista(5), (QStringList{u"1:1"_s, u"2:2"_s, u"3:4"_s}));
    EXPECT_EQ(f.coluna(4, u"SEQ_ENTREGA"_s).toInt(), 1);

    OrdenaLoteCadastroCompoIII(f.db, 5);
    EXPECT_EQ(f.lista(5), (QStringList{u"3:1"_s, u"1:2"_s, u"2:999"_s}));
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA"_s).toInt(), 0);
}

// Moving swaps with the neighbour of the list; the first up and the last down change nothing.
TEST(ComposicaoAutoIII, MovingUpAndDown)
{
    Fixture f;
    f.cliente(1, 2, 1);
    for (int p = 1; p <= 3; ++p)
        f.pedido(p, 1, u"A"_s, dia, 5, p);
    EXPECT_FALSE(MovePedidoNoLote(f.db, 5, 1, -1));
    EXPECT_FALSE(MovePedidoNoLote(f.db, 5, 3, +1));
    EXPECT_EQ(f.lista(5), (QStringList{u"1:1"_s, u"2:2"_s, u"3:3"_s}));
    EXPECT_TRUE(MovePedidoNoLote(f.db, 5, 3, -1));
    EXPECT_EQ(f.lista(5), (QStringList{u"1:1"_s, u"3:2"_s, u"2:3"_s}));
}

// A typed row writes only its place and delivery date, and only while the order is in the batch.
TEST(ComposicaoAutoIII, SavingATypedRow)
{
    Fixture f;
    f.cliente(1, 2, 1);
    f.pedido(1, 1, u"A"_s, dia, 5, 1);
    const QVariant antes = f.coluna(1, u"DATA"_s);
    const QDateTime nova(dia.addDays(2), QTime(0, 0));
    GravaLinhaCompoIII(f.db, 5, 1, 4, nova);
    EXPECT_EQ(f.coluna(1, u"SEQ_ENTREGA"_s).toInt(), 4);
    EXPECT_EQ(db::toDate(f.coluna(1, u"DT_ENTREGA"_s)), nova.date());
    EXPECT_EQ(f.coluna(1, u"DATA"_s), antes);
    EXPECT_EQ(f.coluna(1, u"SITUACAO"_s).toString(), u"A"_s);
    EXPECT_EQ(mensagemDe([&] { GravaLinhaCompoIII(f.db, 6, 1, 2, nova); }),
              u"O pedido 1 está no lote 5."_s);
    EXPECT_EQ(f.coluna(1, u"SEQ_ENTREGA"_s).toInt(), 4);
    f.db.exec(u"UPDATE VD_LOTE_CADPED SET SITUACAO = '1' WHERE COD_LOTE = 5"_s);
    EXPECT_EQ(mensagemDe([&] { GravaLinhaCompoIII(f.db, 5, 1, 2, nova); }),
              u"O lote 5 não está aberto."_s);
}

// A failed audit rolls back the whole action: the composition, the removal, the addition.
TEST(ComposicaoAutoIII, AFailedAuditLeavesEverythingAsItWas)
{
    Fixture f;
    f.cliente(1, 2, 1);
    f.pedido(1, 1);
    f.pedido(2, 1);
    f.pedido(3, 1, u"A"_s, dia, 5, 1);
    f.pedido(4, 1, u"A"_s, dia, 5);
    {
        AuditoriaQueFalha falha(f.db);
        EXPECT_THROW(ComposicaoAutomaticaIII(f.db, 5, Fixture::periodo(), autor), Error);
        EXPECT_THROW(ExcluiPedidoCompoIII(f.db, 5, 3, autor), Error);
        EXPECT_THROW(AdicionaPedidoCompoIII(f.db, 5, 2, autor), Error);
    }
    for (int p : {1, 2})
        EXPECT_TRUE(f.coluna(p, u"COD_LOTE"_s).isNull()) << p;
    EXPECT_TRUE(f.coluna(4, u"SEQ_ENTREGA"_s).isNull());
    EXPECT_EQ(f.coluna(3, u"COD_LOTE"_s).toInt(), 5);
    EXPECT_TRUE(f.coluna(3, u"COD_LOTE_EXC"_s).isNull());
}

// The add dialog: orders in no batch (0 counts as none) with a live item, by the filters, with
// the customer's delivery address when it has its own, and the order's gross weight.
TEST(ComposicaoAutoIII, OrdersOfferedToAddByHand)
{
    Fixture f;
    f.cliente(1, 2, 1);
    f.cliente(2, 8, 1);
    f.db.exec(u"UPDATE TCLIENTES SET CEP_E = '13100000', NUMERO_E = '99', BAIRRO_E = 'VILA',"
              " CIDADE_E = 11 WHERE COD_CLI = 2"_s);
    f.pedido(1, 1);
    f.pedido(2, 2, u"A"_s, dia, 0);
    f.pedido(3, 1, u"A"_s, dia, 6, 1); // in a batch
    f.pedido(4, 1, u"F"_s);
    f.pedido(5, 1); // every item cancelled
    f.db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_PED = 5"_s);
    f.pedido(6, 1, u"A"_s, dia.addDays(1));
    const auto pedidos = [&](const FiltroAdicCompoIII &filtro) {
        const db::RowSet r = ConsultaPedidosAdicCompoIII(f.db, filtro);
        QList<int> l;
        for (qsizetype i = 0; i < r.size(); ++i)
            l << r.value(i, u"COD_PED"_s).toInt();
        return l;
    };
    FiltroAdicCompoIII filtro;
    filtro.de = dia;
    filtro.ate = dia;
    EXPECT_EQ(pedidos(filtro), (QList<int>{1, 2}));
    const db::RowSet r = ConsultaPedidosAdicCompoIII(f.db, filtro);
    EXPECT_EQ(r.value(0, u"CIDADE"_s).toString(), u"CAMPINAS"_s);
    EXPECT_EQ(r.value(1, u"CIDADE"_s).toString(), u"SUMARE"_s);
    EXPECT_EQ(r.value(1, u"CEP"_s).toString(), u"13100000"_s);
    EXPECT_EQ(r.value(1, u"BAIRRO"_s).toString(), u"VILA"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_BRUTO"_s).toDouble(), 15);
    EXPECT_EQ(r.value(0, u"ITNDES"_s).toString(), u"NORTE"_s);

    FiltroAdicCompoIII itn = filtro;
    itn.itnCod = 8;
    EXPECT_EQ(pedidos(itn), (QList<int>{2}));
    FiltroAdicCompoIII cidade = filtro;
    cidade.cidade = 10;
    EXPECT_EQ(pedidos(cidade), (QList<int>{1, 2}));
    FiltroAdicCompoIII fin = filtro;
    fin.finalizados = true;
    EXPECT_EQ(pedidos(fin), (QList<int>{4}));
    FiltroAdicCompoIII emissao = filtro;
    emissao.porEntrega = false;
    emissao.de = emissao.ate = dia.addDays(-3);
    EXPECT_EQ(pedidos(emissao), (QList<int>{1, 2, 6}));
    FiltroAdicCompoIII vend = filtro;
    vend.codVend = 4;
    EXPECT_TRUE(pedidos(vend).isEmpty());
}

// Two desks putting one order into two batches at once, one by composition I and one by
// composition III: the order ends in one batch with one entry.
TEST(ComposicaoAutoIII, TwoWorkstationsComposingOneOrderAtOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; row locks decide on PostgreSQL";
    Fixture f;
    f.cliente(1, 2, 1);
    for (int rodada = 0; rodada < 6; ++rodada) {
        const int codPed = 20 + rodada;
        f.pedido(codPed, 1);
        std::mutex m;
        QStringList recusas;
        QList<int> pelaIII;
        tarvo::testing::onTwoWorkstations(f.t, u"compo3"_s, [&](int ws, db::Database &db) {
            try {
                if (ws == 0) {
                    AdicionaPedidoLote(db, 6, codPed, {u"COMPOSIÇÃO AUTOMÁTICA I"_s, u"RUI"_s});
                } else {
                    const QList<int> l =
                        ComposicaoAutomaticaIII(db, 5, Fixture::periodo(), autor);
                    const std::lock_guard<std::mutex> lock(m);
                    pelaIII = l;
                }
            } catch (const Error &e) {
                const std::lock_guard<std::mutex> lock(m);
                recusas << e.message();
            }
        });
        const int onde = f.coluna(codPed, u"COD_LOTE"_s).toInt();
        ASSERT_TRUE(onde == 5 || onde == 6) << onde;
        if (onde == 5) {
            EXPECT_EQ(pelaIII, QList<int>{codPed});
            EXPECT_EQ(recusas, QStringList{u"O pedido %1 está no lote 5."_s.arg(codPed)});
        } else {
            EXPECT_TRUE(pelaIII.isEmpty());
            EXPECT_TRUE(recusas.isEmpty());
        }
        EXPECT_EQ(f.auditorias(codPed, u"E"_s), 1);
    }
}
