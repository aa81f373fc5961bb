#include "receipt/entrada/recebimento_parcial.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "receipt/tests/recebimento_parcial_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::receipt;
using namespace Qt::StringLiterals;
using tarvo::receipt::testing::RecebimentoComPedidos;

namespace {

void grava(RecebimentoComPedidos &r, int lanc)
{
    db::Transaction tx(r.db());
    GravaRecebimentoParcial(r.db(), r.vinculo, r.itens, lanc);
    tx.commit();
}

struct LinhaLida {
    QString situacao, obs;
    QVariant novo, itemNovo;
};

LinhaLida linha(RecebimentoComPedidos &r, int pedido, int item)
{
    QSqlQuery q = r.db().exec(u"SELECT SITUACAO, OBS, COD_PED_CC_NOVO, IT_COD_PED_CC_NOVO FROM "
                              "CC_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = ? AND ITEM = ?"_s,
                              {pedido, item});
    EXPECT_TRUE(q.next()) << pedido << "/" << item;
    return {q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2), q.value(3)};
}

QList<int> novosPedidos(RecebimentoComPedidos &r, int origem)
{
    QList<int> n;
    QSqlQuery q = r.db().exec(u"SELECT COD_PED FROM CC_PEDIDO WHERE COD_EMP = 1 AND "
                              "COD_PED_ORIGEM = ? ORDER BY COD_PED"_s,
                              {origem});
    while (q.next())
        n << q.value(0).toInt();
    return n;
}

TEST(RecebimentoParcial, UnbroughtLinesOfAPartialOrderMoveIntoANewOrderWithItsInstalments)
{
    RecebimentoComPedidos r;
    r.pedidoTresLinhasUmaRecebida();
    r.lancamento(41, {300});
    r.db().setFixedClock(QDateTime(QDate(2026, 12, 10), QTime(14, 30)));
    grava(r, 41);

    const QList<int> novos = novosPedidos(r, 500);
    ASSERT_EQ(novos.size(), 1);
    const int novo = novos.first();
    EXPECT_GT(novo, 500);

    QSqlQuery h = r.db().exec(
        u"SELECT SITUACAO, VALOR, COD_FORN, COD_CPG, OBS, TIPO_GER_PD, FLAG, VENDEDOR, "
        "RECEBTO_PARCIAL, USUARIO_CRIACAO_PARCIAL, COD_DIV FROM CC_PEDIDO WHERE COD_EMP = 1 AND "
        "COD_PED = ?"_s,
        {novo});
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(h.value(1).toDouble(), 68.33); // 33.33 + 35.00, to the cent
    EXPECT_EQ(h.value(2).toInt(), 10);
    EXPECT_EQ(h.value(3).toInt(), 30);
    EXPECT_EQ(h.value(4).toString(), u"COMPRA DE DEZEMBRO | Pedido original: 500"_s);
    EXPECT_EQ(h.value(5).toInt(), 2);
    EXPECT_EQ(h.value(6).toString().trimmed(), u"1"_s);
    EXPECT_EQ(h.value(7).toString(), u"JOSE"_s);
    EXPECT_EQ(h.value(8).toString(), u"S"_s);
    EXPECT_EQ(h.value(9).toString(), u"ANA PAULA"_s);
    EXPECT_EQ(h.value(10).toInt(), 1);

    QSqlQuery it = r.db().exec(u"SELECT ITEM, COD_PROD, DESCRICAO, QTD, VR_TOTAL, SITUACAO FROM "
                               "CC_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY ITEM"_s,
                               {novo});
    const struct {
        int item;
        const char *prod, *descricao;
        double qtd, total;
    } esperados[] = {{1, "100", "ARROZ TIPO 1 5KG", 10, 33.33},
                     {2, "200", "FEIJAO CARIOCA 1KG", 5, 35}};
    for (const auto &e : esperados) {
        ASSERT_TRUE(it.next());
        EXPECT_EQ(it.value(0).toInt(), e.item);
        EXPECT_EQ(it.value(1).toString(), QString::fromLatin1(e.prod));
        EXPECT_EQ(it.value(2).toString(), QString::fromLatin1(e.descricao));
        EXPECT_DOUBLE_EQ(it.value(3).toDouble(), e.qtd);
        EXPECT_DOUBLE_EQ(it.value(4).toDouble(), e.total);
        EXPECT_EQ(it.value(5).toString().trimmed(), u"ABE"_s);
    }
    EXPECT_FALSE(it.next());

    // The term's own instalments, in order; the last takes what the others left.
    QSqlQuery p = r.db().exec(u"SELECT PARCELA, VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG, COD_FORN "
                              "FROM CC_PARCELAS WHERE COD_EMP = 1 AND COD_TITULO = ? ORDER BY "
                              "PARCELA"_s,
                              {novo});
    const struct {
        int parcela;
        double valor;
        QDate vencto;
    } parcelas[] = {{1, 22.77, QDate(2027, 1, 9)},
                    {2, 22.77, QDate(2027, 2, 8)},
                    {3, 22.79, QDate(2027, 3, 10)}};
    for (const auto &e : parcelas) {
        ASSERT_TRUE(p.next());
        EXPECT_EQ(p.value(0).toInt(), e.parcela);
        EXPECT_DOUBLE_EQ(p.value(1).toDouble(), e.valor);
        EXPECT_EQ(db::toDate(p.value(2)), e.vencto);
        EXPECT_EQ(db::toDate(p.value(3)), e.vencto);
        EXPECT_EQ(p.value(4).toInt(), 10);
    }
    EXPECT_FALSE(p.next());

    const QString marcador = u"Gerado novo pedido de compra: %1"_s.arg(novo);
    for (int item : {1, 2}) {
        const LinhaLida l = linha(r, 500, item);
        EXPECT_EQ(l.situacao, u"INE"_s);
        EXPECT_EQ(l.obs, marcador);
        EXPECT_EQ(l.novo.toInt(), novo);
        EXPECT_EQ(l.itemNovo.toInt(), item);
    }
    const LinhaLida recebida = linha(r, 500, 3);
    EXPECT_EQ(recebida.situacao, u"FIN"_s);
    EXPECT_TRUE(recebida.novo.isNull());
    EXPECT_EQ(r.db().scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 500"_s).toString(),
              u"N"_s);

    QSqlQuery v = r.db().exec(
        u"SELECT COD_PED_CC, IT_COD_PED_CC, COD_LANC_CE, IT_COD_LANC_CE, QTD_REC, FLAG, "
        "COD_PED_CC_NOVO, QTD_IT_COD_PED_CC_NOVO, SITUACAO, OBS, USUARIO, UNID, COD_PROD, "
        "VR_UNIT FROM CC_PEDCOMP_RECEBTO_NPROC"_s);
    ASSERT_TRUE(v.next());
    EXPECT_EQ(v.value(0).toInt(), 500);
    EXPECT_EQ(v.value(1).toInt(), 3);
    EXPECT_EQ(v.value(2).toInt(), 41);
    EXPECT_EQ(v.value(3).toInt(), 1);
    EXPECT_DOUBLE_EQ(v.value(4).toDouble(), 12); // no balance: the ordered quantity
    EXPECT_EQ(v.value(5).toInt(), 0);
    EXPECT_TRUE(v.value(6).isNull());
    EXPECT_TRUE(v.value(7).isNull());
    EXPECT_EQ(v.value(8).toString(), u"FIN"_s);
    EXPECT_EQ(v.value(9).toString(), u"Vinculado OK"_s);
    EXPECT_EQ(v.value(10).toString(), u"ANA PAULA"_s);
    EXPECT_EQ(v.value(11).toString(), u"UN"_s);
    EXPECT_EQ(v.value(12).toInt(), 300);
    EXPECT_DOUBLE_EQ(v.value(13).toDouble(), 2.5);
    EXPECT_FALSE(v.next());
}

TEST(RecebimentoParcial, BalancesAndShortLinesByTheirCheck)
{
    RecebimentoComPedidos r;
    // Order 600 refuses partial receipt: its unlinked line 4 stays. Lines 1 and 2 leave
    // balances (one new order, items after its highest), line 3 finished short.
    r.pedido(600, "N");
    r.linhaPedido(600, 1, 100, 10, 2);
    r.linhaPedido(600, 2, 200, 8, 1.25);
    r.linhaPedido(600, 3, 300, 6, 3);
    r.linhaPedido(600, 4, 300, 1, 3);
    r.recebe(600, 1, 100, 10, 7, 2, "P");
    r.recebe(600, 2, 200, 8, 5, 1.25, "P");
    r.recebe(600, 3, 300, 6, 4, 3, "D");
    r.lancamento(42, {100, 200, 300});
    grava(r, 42);

    const QList<int> novos = novosPedidos(r, 600);
    ASSERT_EQ(novos.size(), 1);
    const int novo = novos.first();
    EXPECT_DOUBLE_EQ(
        r.db().scalar(u"SELECT VALOR FROM CC_PEDIDO WHERE COD_PED = ?"_s, {novo}).toDouble(),
        9.75); // 3 × 2 + 3 × 1.25
    EXPECT_EQ(
        r.db().scalar(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = ?"_s, {novo}).toInt(),
        3);

    const struct {
        int item;
        const char *situacao;
        QString obs;
        int itemNovo; // 0: none
    } casos[] = {{1, "DIP", MarcadorNovoPedido(novo), 1},
                 {2, "DIP", MarcadorNovoPedido(novo), 2},
                 {3, "FIN", u"Finalizado com divergência fora da % de aceite"_s, 0},
                 {4, "ABE", QString(), 0}};
    for (const auto &c : casos) {
        const LinhaLida l = linha(r, 600, c.item);
        EXPECT_EQ(l.situacao, QString::fromLatin1(c.situacao)) << c.item;
        EXPECT_EQ(l.obs, c.obs) << c.item;
        EXPECT_EQ(l.novo.isNull() ? 0 : l.novo.toInt(), c.itemNovo ? novo : 0) << c.item;
        EXPECT_EQ(l.itemNovo.isNull() ? 0 : l.itemNovo.toInt(), c.itemNovo) << c.item;
    }

    QSqlQuery v = r.db().exec(u"SELECT IT_COD_PED_CC, QTD_REC, FLAG, COD_PED_CC_NOVO, "
                              "IT_COD_PED_CC_NOVO, QTD_IT_COD_PED_CC_NOVO, SITUACAO FROM "
                              "CC_PEDCOMP_RECEBTO_NPROC WHERE COD_LANC_CE = 42 ORDER BY "
                              "IT_COD_PED_CC"_s);
    const struct {
        int item;
        double recebido;
        int flag, itemNovo;
        double saldo;
        const char *situacao;
    } recebtos[] = {{1, 7, 1, 1, 3, "DIP"}, {2, 5, 1, 2, 3, "DIP"}, {3, 4, 0, 0, 2, "FIN"}};
    for (const auto &e : recebtos) {
        ASSERT_TRUE(v.next());
        EXPECT_EQ(v.value(0).toInt(), e.item);
        EXPECT_DOUBLE_EQ(v.value(1).toDouble(), e.recebido);
        EXPECT_EQ(v.value(2).toInt(), e.flag);
        EXPECT_EQ(v.value(3).isNull() ? 0 : v.value(3).toInt(), e.itemNovo ? novo : 0);
        EXPECT_EQ(v.value(4).isNull() ? 0 : v.value(4).toInt(), e.itemNovo);
        EXPECT_DOUBLE_EQ(v.value(5).toDouble(), e.saldo);
        EXPECT_EQ(v.value(6).toString(), QString::fromLatin1(e.situacao));
    }
    EXPECT_FALSE(v.next());
    EXPECT_EQ(r.db().scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 600"_s).toString(),
              u"N"_s);
}

TEST(RecebimentoParcial, LongTextsAreCutToTheirColumns)
{
    RecebimentoComPedidos r;
    const QString longa(195, u'x');
    r.pedido(500, "S", QString(200, u'o'));
    r.linhaPedido(500, 1, 100, 10, 3.333, longa);
    r.linhaPedido(500, 2, 300, 12, 2.5);
    r.recebe(500, 2, 300, 12, 12, 2.5, "F");
    r.lancamento(43, {300});
    grava(r, 43);

    const int novo = novosPedidos(r, 500).value(0);
    ASSERT_GT(novo, 0);
    const LinhaLida l = linha(r, 500, 1);
    EXPECT_EQ(l.obs, (longa + u" "_s + MarcadorNovoPedido(novo)).left(200));
    EXPECT_EQ(l.novo.toInt(), novo); // the link is kept whole in its column
    EXPECT_EQ(r.db().scalar(u"SELECT OBS FROM CC_PEDIDO WHERE COD_PED = ?"_s, {novo}).toString(),
              QString(200, u'o'));
}

TEST(RecebimentoParcial, SavedAgainUndoesOnlyTheOrdersItsEarlierSaveMade)
{
    RecebimentoComPedidos r;
    r.exec("UPDATE CC_PARAMETROS SET CONSIDERA_PED_EMPROCESSO = 'S'");
    r.pedidoTresLinhasUmaRecebida();
    // An order of another receipt in process, with a value its lines do not add up to.
    r.pedido(900, "S");
    r.exec("UPDATE CC_PEDIDO SET SITUACAO = 'N', VALOR = 123.45 WHERE COD_PED = 900");
    r.lancamento(44, {300});
    grava(r, 44);
    const int primeiro = novosPedidos(r, 500).value(0);
    ASSERT_GT(primeiro, 0);

    r.lancamento(45, {300});
    grava(r, 45);
    // The earlier new order is gone (a number may come back): one order with the two lines
    // and the term's three instalments, not twice as many.
    const QList<int> novos = novosPedidos(r, 500);
    ASSERT_EQ(novos.size(), 1);
    EXPECT_EQ(r.db()
                  .scalar(u"SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_PED = ?"_s, {novos.first()})
                  .toInt(),
              2);
    EXPECT_EQ(
        r.db()
            .scalar(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = ?"_s, {novos.first()})
            .toInt(),
        3);
    for (int item : {1, 2}) {
        const LinhaLida l = linha(r, 500, item);
        EXPECT_EQ(l.situacao, u"INE"_s);
        EXPECT_EQ(l.obs, MarcadorNovoPedido(novos.first())); // the old marker is gone
        EXPECT_EQ(l.novo.toInt(), novos.first());
    }
    EXPECT_DOUBLE_EQ(r.db().scalar(u"SELECT VALOR FROM CC_PEDIDO WHERE COD_PED = 900"_s).toDouble(),
                     123.45);
}

TEST(RecebimentoParcial, RefusedOutsideATransactionAndLeavesNothingOnFailure)
{
    RecebimentoComPedidos r;
    r.pedidoTresLinhasUmaRecebida();
    r.lancamento(46, {300});
    EXPECT_THROW(GravaRecebimentoParcial(r.db(), r.vinculo, r.itens, 46), Error);

    // A term whose shares exceed 100 % fails the new order's instalments.
    r.exec("UPDATE TCPG_ITENS SET PERC_PARCELA = 50 WHERE COD_EMP = 1");
    try {
        grava(r, 46);
        FAIL() << "a failure was expected";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"Erro ao inserir produtos de pedidos com recebimento parcial! Msg.Original: "_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(r.db().scalar(u"SELECT COUNT(*) FROM CC_PEDIDO"_s).toInt(), 1);
    EXPECT_EQ(linha(r, 500, 1).situacao, u"ABE"_s);
    EXPECT_EQ(r.db().scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_PED = 500"_s).toString(),
              u"P"_s);
    EXPECT_EQ(r.db().scalar(u"SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO_NPROC"_s).toInt(), 0);
}

TEST(RecebimentoParcial, TwoDesksSavingAgainstOneOrderGetDistinctNewOrders)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    RecebimentoComPedidos r;
    r.pedidoTresLinhasUmaRecebida();
    r.lancamento(51, {300});
    r.lancamento(52, {300});
    const db::ConnectionSettings settings = r.t.settings();
    std::atomic<int> falhas{0};
    const auto mesa = [&](int lanc) {
        try {
            auto db = db::Database::open(settings, u"mesa%1"_s.arg(lanc));
            db::Transaction tx(*db);
            GravaRecebimentoParcial(*db, r.vinculo, r.itens, lanc);
            tx.commit();
        } catch (...) {
            ++falhas;
        }
    };
    std::thread primeira(mesa, 51), segunda(mesa, 52);
    primeira.join();
    segunda.join();
    ASSERT_EQ(falhas.load(), 0);
    const QList<int> novos = novosPedidos(r, 500);
    ASSERT_EQ(novos.size(), 2);
    EXPECT_NE(novos[0], novos[1]);
    EXPECT_EQ(r.db().scalar(u"SELECT COUNT(*) FROM CC_PEDCOMP_RECEBTO_NPROC"_s).toInt(), 2);
    // Each new order has its own two lines and instalments.
    for (int novo : novos) {
        EXPECT_EQ(
            r.db().scalar(u"SELECT COUNT(*) FROM CC_PED_ITEM WHERE COD_PED = ?"_s, {novo}).toInt(),
            2);
        EXPECT_EQ(r.db()
                      .scalar(u"SELECT COUNT(*) FROM CC_PARCELAS WHERE COD_TITULO = ?"_s, {novo})
                      .toInt(),
                  3);
    }
}

} // namespace

namespace {

TEST(RecebimentoCompras, BothReceiptRoutinesWriteTheSameRowToTheirTable)
{
    RecebimentoComPedidos r;
    const PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_Args p{.PCOD_EMP = 1,
                                                   .PCOD_PED_CC = 500,
                                                   .PIT_COD_PED_CC = 2,
                                                   .PUNID = u" UNIDADE "_s,
                                                   .PCOD_PROD = 200,
                                                   .PCOD_LANC_CE = 41,
                                                   .PIT_COD_LANC_CE = 1,
                                                   .PQTD_REC = 3.33349,
                                                   .PVR_UNIT = 7.005,
                                                   .POBS = u"Vinculado OK"_s,
                                                   .PCOD_PED_CC_NOVO = 501,
                                                   .PIT_COD_PED_CC_NOVO = 1,
                                                   .PFLAG = 1,
                                                   .PQTD_IT_COD_PED_CC_NOVO = 1.6665,
                                                   .PSITUACAO = u"DIP"_s,
                                                   .PUSUARIO = u"ANA PAULA"_s,
                                                   .PDATAHORA =
                                                       QDateTime(QDate(2026, 12, 10), QTime(8, 0))};
    const struct {
        QString tabela;
        void (*rotina)(db::Database &, const PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_Args &);
    } casos[] = {{u"CC_PEDCOMP_RECEBTO_NPROC"_s, &PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO_NPROC},
                 {u"CC_PEDCOMP_RECEBTO"_s, &PRC_ERP_INSERE_CC_PEDCOMP_RECEBTO}};
    for (const auto &[tabela, rotina] : casos) {
        db::Transaction tx(r.db());
        rotina(r.db(), p);
        tx.commit();
        QSqlQuery q = r.db().exec(u"SELECT UNID, QTD_REC, VR_UNIT, QTD_IT_COD_PED_CC_NOVO, "
                                  "COD_PED_CC_NOVO, SITUACAO, DATAHORA FROM "_s +
                                  tabela);
        ASSERT_TRUE(q.next()) << tabela.toStdString();
        EXPECT_EQ(q.value(0).toString(), u"UNIDA"_s);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 3.333);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 7.01);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1.667);
        EXPECT_EQ(q.value(4).toInt(), 501);
        EXPECT_EQ(q.value(5).toString(), u"DIP"_s);
        EXPECT_EQ(db::toDateTime(q.value(6)), QDateTime(QDate(2026, 12, 10), QTime(8, 0)));
    }
}

} // namespace
