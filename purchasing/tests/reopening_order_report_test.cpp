/*
 * Exercises two purchase-order features against a test database: reopening approved orders and
 * printing the order report. Each test builds its own fixture, whose constructor seeds the rows,
 * then calls the purchasing functions on the fixture's connection and checks either the returned
 * values or the rows read back. Reopening is covered in its working sequence of search, validation
 * and write, with the write also tried under a database failure and a competing connection. The
 * report tests reuse the reopening fixture through inheritance, so their orders rest on the same
 * buyers, and they follow the data from filter texts through the query to the printed page.
 */
#include "purchasing/credencial_senha.h"
#include "purchasing/reabertura_pedido_compra.h"
#include "purchasing/relatorio_pedido_compra.h"
#include "purchasing/tests/purchasing_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Approved and other orders of buyer 1, the user's authoriser row (password "CHAVE") and a
// second buyer.
struct Reopening : tarvo::purchasing::testing::PurchasingFixture {
    Reopening()
    {
        // The password goes in as the output of GeraCredencialSenha, because ValidaReabertura is
        // given the plain text and has to match it against this stored form.
        db.exec(u"INSERT INTO CC_AUTORIZADOR (COD_EMP, COD_AUTORIZ, NOME, COD_USER, "
                "ALCADA_APROV_PED, SENHA, ATIVO) VALUES (1, 1, 'ANA SOUZA', 1, 99999, ?, 'S')"_s,
                {GeraCredencialSenha(u"CHAVE"_s)});
        db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME, ATIVO) "
                "VALUES (1, 2, 'BRUNO LIMA', 'S')"_s);
    }

    // Supplier 10, the value 150.5 and a delivery date ten days after the order date are fixed
    // here, and later expectations rely on all three. A test that needs another supplier has to
    // update the row afterwards.
    void pedido(int numero, const QDateTime &data, const QString &situacao, int comprador = 1,
                int empresa = 1)
    {
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, PREV_ENTREGA, VALOR, COD_FORN, "
                "COD_COMPRADOR, COD_CPG, SITUACAO, OBS) VALUES (?, ?, ?, ?, 150.5, 10, ?, 3, ?, "
                "'URGENTE')"_s,
                {empresa, numero, data, data.addDays(10), comprador, situacao});
    }

    // Reads company 1 only, so an order inserted for another company under the same number cannot
    // answer for it.
    QString situacao(int numero)
    {
        return db
            .scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s, {numero})
            .toString();
    }
};

// With the ten days added by pedido, an order of this day is due on 20 December 2026, which the
// delivery-date tests count on.
const QDate kDia(2026, 12, 10);

// Keeps the order of the search result, so comparing with a list such as {1, 2, 3} checks the
// sorting as well as the selection.
QList<int> numeros(const QList<PedidoParaReabertura> &pedidos)
{
    QList<int> out;
    for (const PedidoParaReabertura &p : pedidos)
        out << p.pedido;
    return out;
}

TEST(PurchaseOrderReopening, ThePeriodEndsAtTheLastDaysEnd)
{
    Reopening f;
    f.pedido(1, QDateTime(kDia, QTime(0, 0)), u"P"_s);
    f.pedido(2, QDateTime(kDia, QTime(23, 59, 0)), u"P"_s);
    // Thirty seconds into the last minute: a period end taken as 23:59:00 would lose this order.
    f.pedido(3, QDateTime(kDia, QTime(23, 59, 30)), u"P"_s);
    // Orders 4 to 8 each break one condition: situation A, buyer 2, company 2, one second before
    // the period, and the first instant after it. If one of them turns up in the result, its
    // number tells which filter failed.
    f.pedido(4, QDateTime(kDia, QTime(12, 0)), u"A"_s);
    f.pedido(5, QDateTime(kDia, QTime(12, 0)), u"P"_s, 2);
    f.pedido(6, QDateTime(kDia, QTime(12, 0)), u"P"_s, 1, 2);
    f.pedido(7, QDateTime(kDia.addDays(-1), QTime(23, 59, 59)), u"P"_s);
    f.pedido(8, QDateTime(kDia.addDays(1), QTime(0, 0)), u"P"_s);
    // The 0 stands for any supplier. The calls further down pass 99, which finds nothing, and 10,
    // which finds the same three orders.
    const QList<PedidoParaReabertura> achados =
        PedidosAprovadosParaReabertura(f.db, 1, 1, 0, kDia, kDia);
    // The last minute of the day is in the period; the next day's start is not.
    EXPECT_EQ(numeros(achados), (QList<int>{1, 2, 3}));
    // Stops the test here on an empty result, since at(0) on an empty list is out of range.
    ASSERT_FALSE(achados.isEmpty());
    EXPECT_EQ(achados.at(0).fornecedor, u"FORNECEDOR"_s);
    EXPECT_DOUBLE_EQ(achados.at(0).total, 150.5);
    EXPECT_EQ(achados.at(0).prevEntrega.date(), kDia.addDays(10));
    // One supplier only.
    EXPECT_TRUE(PedidosAprovadosParaReabertura(f.db, 1, 1, 99, kDia, kDia).isEmpty());
    EXPECT_EQ(numeros(PedidosAprovadosParaReabertura(f.db, 1, 1, 10, kDia, kDia)),
              (QList<int>{1, 2, 3}));
}

// Each refused case has one bad input and acceptable values for the rest, so the message can be
// traced to that input. No order is inserted in this test, yet the last case passes with order 1:
// validation does not depend on the order being there, and its situation is dealt with when
// writing.
TEST(PurchaseOrderReopening, ChecksInOrderBeforeAnyWrite)
{
    Reopening f;
    const QString vinte = u"  MOTIVO DE VINTE CHAR  "_s; // 20 after trimming
    // Untrimmed this text has 21 characters and would pass a minimum of 20, so its refusal shows
    // that the length is counted after trimming.
    const QString dezenove = u" MOTIVO COM DEZENOVE "_s; // 19 after trimming
    // Guards the two literals: if someone edits them, the test stops here and does not go on to
    // check the wrong boundary.
    ASSERT_EQ(vinte.trimmed().size(), 20);
    ASSERT_EQ(dezenove.trimmed().size(), 19);
    struct Caso {
        QList<int> pedidos;
        QString motivo, senha, mensagem;
        CampoReabertura campo;
    };
    // The last row also shows that blanks around the password are ignored, while a password of
    // blanks alone counts as not given.
    const Caso casos[] = {
        {{}, vinte, u"CHAVE"_s, u"Não há pedidos a serem reabertos!"_s, CampoReabertura::Pesquisar},
        {{1}, u"   "_s, u"CHAVE"_s, u"Informe o motivo da reabertura!"_s, CampoReabertura::Motivo},
        {{1},
         dezenove,
         u"CHAVE"_s,
         u"Motivo da reabertura deve conter no mínimo 20 caracteres!"_s,
         CampoReabertura::Motivo},
        {{1}, vinte, u"  "_s, u"Informe a senha!"_s, CampoReabertura::Senha},
        {{1}, vinte, u"ERRADA"_s, u"Senha incorreta!"_s, CampoReabertura::Senha},
        {{1}, vinte, u" CHAVE "_s, QString(), CampoReabertura::Nenhum},
    };
    for (const Caso &c : casos) {
        // The result carries the message and the field it concerns; an accepted request has an
        // empty message and CampoReabertura::Nenhum.
        const RecusaReabertura r = ValidaReabertura(f.db, 1, 1, c.pedidos, c.motivo, c.senha);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.motivo.toStdString();
        EXPECT_EQ(r.campo, c.campo) << c.mensagem.toStdString();
    }
    // A user without an authoriser row never passes.
    EXPECT_EQ(ValidaReabertura(f.db, 1, 2, {1}, vinte, u"CHAVE"_s).mensagem, u"Senha incorreta!"_s);
}

TEST(PurchaseOrderReopening, OneTransactionReportsTheOrdersNoLongerApproved)
{
    Reopening f;
    f.pedido(1, QDateTime(kDia, QTime(9, 0)), u"P"_s);
    f.pedido(2, QDateTime(kDia, QTime(9, 0)), u"P"_s);
    f.pedido(3, QDateTime(kDia, QTime(9, 0)), u"P"_s);
    // Cancelled elsewhere after the search.
    f.db.exec(u"UPDATE CC_PEDIDO SET SITUACAO = 'C' WHERE COD_PED = 2"_s);
    const QString motivo = u"  FORNECEDOR MUDOU O PRECO COMBINADO  "_s;
    // Order 1 chosen twice (listed again by a second search) is written once.
    const QList<int> recusados = ReabrePedidosAprovados(f.db, 1, 1, {1, 2, 3, 1}, motivo);
    // Only order 2 comes back. Were the repeated 1 processed again, it would by then be at A and
    // be reported as refused too.
    EXPECT_EQ(recusados, QList<int>{2});
    EXPECT_EQ(f.situacao(1), u"A"_s);
    EXPECT_EQ(f.situacao(2), u"C"_s);
    EXPECT_EQ(f.situacao(3), u"A"_s);
    // Order 3 comes after the refused one, so its full stamp shows that a refusal neither stops
    // the loop nor undoes the others.
    QSqlQuery q = f.db.exec(u"SELECT MOTIVO_REABERTURA, USUARIO_REABERTURA, DATAHORA_REABERTURA "
                            "FROM CC_PEDIDO WHERE COD_PED = 3"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), motivo.trimmed());
    EXPECT_EQ(q.value(1).toString(), u"ANA SOUZA"_s);
    // The test passes no time to the call; the expected moment is the fixed one that the fixture's
    // database works with.
    EXPECT_EQ(db::toDateTime(q.value(2)), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    EXPECT_TRUE(MsgPedidosNaoReabertos(recusados).endsWith(u": 2."_s));
}

// Order 1 can be updated and order 2 cannot, so the failure strikes when one write has already
// been made. Both must be back at P afterwards, which holds only if the two share one transaction.
TEST(PurchaseOrderReopening, AFailureReopensNone)
{
    Reopening f;
    f.pedido(1, QDateTime(kDia, QTime(9, 0)), u"P"_s);
    f.pedido(2, QDateTime(kDia, QTime(9, 0)), u"P"_s);
    // Both variants refuse just the change of order 2 to A. The CHECK can be added because the
    // existing row 2 is still at P; SQLite cannot add such a constraint to an existing table,
    // hence the trigger.
    if (tarvo::testing::TestDatabase::onPostgres())
        f.db.exec(u"ALTER TABLE CC_PEDIDO ADD CONSTRAINT CC_PEDIDO_SEM_2 "
                  "CHECK (COD_PED <> 2 OR SITUACAO <> 'A')"_s);
    else
        f.db.exec(u"CREATE TRIGGER CC_PEDIDO_SEM_2 BEFORE UPDATE ON CC_PEDIDO "
                  "WHEN NEW.COD_PED = 2 AND NEW.SITUACAO = 'A' "
                  "BEGIN SELECT RAISE(ABORT, 'recusado'); END"_s);
    try {
        ReabrePedidosAprovados(f.db, 1, 1, {1, 2}, u"FORNECEDOR MUDOU O PRECO"_s);
        ADD_FAILURE() << "the reopening should fail";
    } catch (const Error &e) {
        // Only the start is compared, because the text after it comes from the database and
        // differs between the two systems.
        EXPECT_TRUE(e.message().startsWith(u"Erro ao reabrir pedido de número 2. Msg.Original: "_s))
            << e.message().toStdString();
    }
    EXPECT_EQ(f.situacao(1), u"P"_s);
    EXPECT_EQ(f.situacao(2), u"P"_s);
}

TEST(PurchaseOrderReopening, TwoWorkstationsWriteAnOrderOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Reopening f;
    f.pedido(1, QDateTime(kDia, QTime(9, 0)), u"P"_s);
    const db::ConnectionSettings settings = f.t.settings();
    // Atomic because one thread sets it while the other polls it. The two plain variables below
    // are read only after join(), which orders those reads after the thread's writes.
    std::atomic<bool> comecou{false};
    QList<int> recusadosOutra;
    QString falha;
    // This workstation reopens the order and holds its transaction open; the other one, asked
    // meanwhile, waits for it and then finds the order no longer approved.
    db::Transaction tx(f.db);
    // Runs inside the transaction opened above, so the lock on the order's row lasts until
    // tx.commit() and not just until this call returns.
    EXPECT_TRUE(ReabrePedidosAprovados(f.db, 1, 1, {1}, u"PRIMEIRA ESTACAO REABRIU"_s).isEmpty());
    // The thread opens its own connection, since a Qt SQL connection may be used only by the
    // thread that created it. Exceptions are turned into text because one leaving the thread
    // function would end the whole program.
    std::thread outra([&] {
        try {
            auto db = db::Database::open(settings, u"segunda estacao"_s);
            comecou = true;
            recusadosOutra = ReabrePedidosAprovados(*db, 1, 1, {1}, u"SEGUNDA ESTACAO REABRIU"_s);
        } catch (const std::exception &e) {
            falha = errorMessage(e);
        }
    });
    while (!comecou)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Gives the second connection time to reach the locked row. If it is slower than that, the
    // result is the same: it then reads the committed situation A and refuses the order.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tx.commit();
    outra.join();
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_EQ(recusadosOutra, QList<int>{1});
    EXPECT_EQ(
        f.db.scalar(u"SELECT MOTIVO_REABERTURA FROM CC_PEDIDO WHERE COD_PED = 1"_s).toString(),
        u"PRIMEIRA ESTACAO REABRIU"_s);
}

// --- The purchase-order report.

struct OrderReport : Reopening {
    // Order 1 is the only one with two items, order 2 differs in buyer and supplier, and order 3
    // in day and situation, so each filter can single out a different set. Product 8 gets no
    // product row on purpose, for the columns that depend on one.
    OrderReport()
    {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_PROD_STRING, "
                "PESO_LIQ, PESO_BRUTO) VALUES (1, 7, 'ARROZ 5KG', 'ARZ-7', 5, 5.2)"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) "
                "VALUES (1, 11, 'OUTRO FORNECEDOR SA', 'OUTRO')"_s);
        pedido(1, QDateTime(kDia, QTime(9, 0)), u"P"_s);
        pedido(2, QDateTime(kDia, QTime(9, 0)), u"A"_s, 2);
        pedido(3, QDateTime(kDia.addDays(1), QTime(9, 0)), u"C"_s);
        db.exec(u"UPDATE CC_PEDIDO SET COD_FORN = 11 WHERE COD_PED = 2"_s);
        item(1, 1, u"7"_s, u"ARROZ 5KG"_s, 10, 12.5);
        item(1, 2, u"8"_s, u"FEIJAO 1KG"_s, 3, 7.3333333333);
        item(2, 1, u"7"_s, u"ARROZ 5KG"_s, 1, 12.5);
        item(3, 1, u"7"_s, u"ARROZ 5KG"_s, 1, 12.5);
    }

    // Stores the total unrounded: 3 × 7.3333333333 goes in as about 21.9999999999, which leaves
    // the rounding to the report.
    void item(int pedido, int item, const QString &prod, const QString &desc, double qtd,
              double unit)
    {
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, "
                "QTD, VR_UNIT, VR_TOTAL) VALUES (1, ?, ?, ?, ?, 'UN', ?, ?, ?)"_s,
                {pedido, item, prod, desc, qtd, unit, qtd * unit});
    }

    // The defaults leave buyer and supplier open and cover two days by order date, which takes in
    // all three orders. A test then names only the filter it is about.
    db::RowSet consulta(const QString &situacoes, const QString &compradores = u"(000)"_s,
                        int fornecedor = 0, int tipo = 0, const QDate &fim = kDia.addDays(1))
    {
        FiltroPedidoCompras filtro;
        filtro.empresa = 1;
        filtro.inicio = kDia;
        filtro.fim = fim;
        filtro.fornecedor = fornecedor;
        filtro.tipoData = tipo;
        filtro.compradores = compradores;
        filtro.situacoes = situacoes;
        return ConsultaPedidoCompras(db, filtro);
    }

    // Drops a number only when it repeats the previous row's, so the rows 1, 1, 2, 3 give {1, 2,
    // 3}. If the query scattered an order's items, its number would appear twice and the
    // comparison would fail.
    static QList<int> pedidos(const db::RowSet &rows)
    {
        QList<int> out;
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (out.isEmpty() || out.last() != rows.value(i, u"COD_PED"_s).toInt())
                out << rows.value(i, u"COD_PED"_s).toInt();
        return out;
    }
};

TEST(PurchaseOrderReport, SituationLettersOfTheCheckedItems)
{
    // The numbers are positions in the list of situations: 0 yields the marker for all, and the
    // others yield their letter. Nothing checked gives "()", which is distinct from that marker.
    EXPECT_EQ(ListaSituacoesPedidoCompra({0}), u"('TOD')"_s);
    EXPECT_EQ(ListaSituacoesPedidoCompra({2}), u"('P')"_s);
    EXPECT_EQ(ListaSituacoesPedidoCompra({1, 5, 6}), u"('A','D','N')"_s);
    EXPECT_EQ(ListaSituacoesPedidoCompra({}), u"()"_s);
    EXPECT_EQ(ListaCompradoresPedidoCompra({u"000-TODOS"_s}), u"(000)"_s);
    // The code is the part before the hyphen and keeps its leading zeros.
    EXPECT_EQ(ListaCompradoresPedidoCompra({u"001-ANA"_s, u"002-BRUNO"_s}), u"(001,002)"_s);
    EXPECT_EQ(ListaCompradoresPedidoCompra({}), u"()"_s);
}

TEST(PurchaseOrderReport, FiltersOfTheRoutine)
{
    OrderReport f;
    struct Caso {
        QString situacoes, compradores;
        int fornecedor, tipo;
        QList<int> pedidos;
    };
    const Caso casos[] = {
        {u"('TOD')"_s, u"(000)"_s, 0, 0, {1, 2, 3}},
        {u"('P')"_s, u"(000)"_s, 0, 0, {1}},
        {u"('A','C')"_s, u"(000)"_s, 0, 0, {2, 3}},
        {u"('TOD')"_s, u"(002)"_s, 0, 0, {2}},
        {u"('TOD')"_s, u"(001,002)"_s, 11, 0, {2}},
        // Delivery dates fall ten days later.
        {u"('TOD')"_s, u"(000)"_s, 0, 1, {}},
        // An item that tries to break out of its quotes is a letter like any other.
        {u"('P'' OR ''1''=''1')"_s, u"(000)"_s, 0, 0, {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(
            OrderReport::pedidos(f.consulta(c.situacoes, c.compradores, c.fornecedor, c.tipo)),
            c.pedidos)
            << c.situacoes.toStdString() << " " << c.compradores.toStdString();
    // Equal dates; the delivery date of the period.
    EXPECT_EQ(OrderReport::pedidos(f.consulta(u"('TOD')"_s, u"(000)"_s, 0, 0, kDia)),
              (QList<int>{1, 2}));
    // Orders 1 and 2 are due on 20 December and order 3 a day later, so a one-day delivery period
    // must leave out order 3.
    FiltroPedidoCompras entrega;
    entrega.empresa = 1;
    entrega.inicio = entrega.fim = kDia.addDays(10);
    entrega.tipoData = 1;
    entrega.compradores = u"(000)"_s;
    entrega.situacoes = u"('TOD')"_s;
    EXPECT_EQ(OrderReport::pedidos(ConsultaPedidoCompras(f.db, entrega)), (QList<int>{1, 2}));
}

TEST(PurchaseOrderReport, ColumnsOfAnOrderItem)
{
    OrderReport f;
    const db::RowSet rows = f.consulta(u"('P')"_s);
    ASSERT_EQ(rows.size(), 2);
    // The product's text code ARZ-7 takes the place of the item's 7. Item 2 refers to a product
    // without a row, so it must still be listed, with the code stored in the item.
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toString(), u"ARZ-7"_s);
    EXPECT_EQ(rows.value(1, u"COD_PROD"_s).toString(), u"8"_s);
    EXPECT_EQ(rows.value(0, u"NOME_FORN"_s).toString(), u"FORNECEDOR LTDA"_s);
    EXPECT_EQ(rows.value(0, u"COMPRADOR"_s).toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(rows.value(0, u"CPG"_s).toString(), u"COND 3"_s);
    EXPECT_EQ(rows.value(0, u"SITUACAO"_s).toString(), u"APROVADO"_s);
    // Quantity times the product's gross weight: 10 × 5.2 = 52. Without a product row the weight
    // is 0.
    EXPECT_DOUBLE_EQ(rows.value(0, u"PESO_BRUTO"_s).toDouble(), 52);
    EXPECT_DOUBLE_EQ(rows.value(1, u"PESO_BRUTO"_s).toDouble(), 0);
    // The value stored in the order, not the sum of its items, which would be about 147.
    EXPECT_DOUBLE_EQ(rows.value(0, u"VALOR"_s).toDouble(), 150.5);
}

TEST(PurchaseOrderReport, PageOfOneOrderWithTwoItems)
{
    OrderReport f;
    CabecalhoPedidoCompras c;
    c.inicio = kDia;
    c.fim = kDia.addDays(1);
    c.tipoData = u"Data do Pedido"_s;
    c.situacoes = u"APROVADO"_s;
    c.compradores = u"TODOS"_s;
    // With this false the page must carry no "Situação :" label, as checked below.
    c.todasSituacoes = false;
    // A fixed issue time keeps the page equal to the golden file on every run.
    c.emissao = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    const report::Document doc = ImprimePedidoCompras(f.consulta(u"('P')"_s), c);
    const QString dump = report::dumpPages(doc);
    tarvo::testing::expectMatchesGolden(dump, TARVO_TEST_DATA "/pedido_compras_relatorio.txt"_L1);
    const QStringList textos = tarvo::testing::dumpTexts(dump);
    EXPECT_TRUE(textos.contains(u"Fornecedor : TODOS"_s));
    EXPECT_TRUE(textos.contains(u"Comprador :"_s));
    EXPECT_FALSE(textos.contains(u"Situação :"_s));
    EXPECT_TRUE(textos.contains(u"150,50"_s));
    // 3 × 7,3333333333: the unit price keeps its ten places, the item's value is in cents.
    EXPECT_TRUE(textos.contains(u"7,3333333333"_s));
    EXPECT_TRUE(textos.contains(u"22,00"_s));
    EXPECT_TRUE(textos.contains(u"125,00"_s));
    EXPECT_FALSE(textos.contains(u"21,9999999999"_s));
}

} // namespace
