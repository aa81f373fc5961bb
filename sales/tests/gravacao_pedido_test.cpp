/*
 * Drives GravaPedido, the order save, against a seeded test database and checks what it leaves in
 * the tables, the window's records, the message boxes and the failure files. Balcao stands in for
 * the entry window: it fills the header and item datasets, then hands them to the save in a
 * ContextoGravacaoPedido, and the save reports back through EstadoPedido and its result value. The
 * fixture prepares user, fixed clock, home folder and seed before a test body runs. The concurrent
 * tests use plain TEST and repeat that setup themselves, since they give each workstation its own
 * connection. The user context and the home folder live outside any one test, so they are put back
 * at the end.
 */
#include "sales/gravacao_pedido.h"

#include "sales/auditoria_pedido_lote.h"
#include "sales/escritores_pedido.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/titulo_pedido.h"
#include "sales/pedido_entrada.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "sales/tests/lista_pedidos_falsa.h"
#include "stock/lot_routines.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <tuple>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::sales::testing::FakeLista;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Midnight of a day in 2026, in December unless a month is given: dia(18) is 18/12/2026, the same
// day as the fixed clock, and dia(1) is a past date seen from it.
QDateTime dia(int d, int m = 12)
{
    return QDateTime(QDate(2026, m, d), QTime(0, 0));
}

// Passed to TestDatabase as its schema callback. One save crosses many modules (order, stock,
// receivable, payable, tax rows), so a schema belongs here even when no test names its module.
void registraTudo()
{
    app::registerAppSchema();
    commercial::registerCommercialSchema();
    stock::registerStockSchema();
    sales::registerSalesSchema();
    pricing::registerPricingSchema();
    receivables::registerReceivablesSchema();
    payables::registerPayablesSchema();
    invoicing::registerInvoicingSchema();
    commissions::registerCommissionsSchema();
    logistics::registerLogisticsSchema();
    catalogue::registerCatalogueSchema();
}

// Company 1, branch 1, user ANA SOUZA ("ANA", code 1) at workstation this computer; customer 7
// (Campinas, delivery address 1) of seller 3; movement type 1 sells, moves stock and writes
// receivables, type 2 does none of it; condition 10 pays in one instalment after 28 days.
// Products 100 to 105 hold 50 units each in branch 1. Clock 18/12/2026 10:30.
void semeia(db::Database &db)
{
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
            " (1, 50, 'CAMPINAS', 'SP')"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, CNPJ, CIDADE,"
            " UF, DESCONTO, CLIGERVDA, CLIGERCR) VALUES (1, 7, 'F', 'MERCADO SJ', '', 50, 'SP',"
            " 0, 'S', 'S')"_s);
    // The comma inside the street is deliberate test data: the finalised-order test expects 'RUA
    // A, FUNDOS' to arrive whole in PV_PEDIDO_ENDERECO.
    db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO, NUMERO,"
            " BAIRRO, COD_CID, UF, CEP, TIPO, PADRAO, ATIVO) VALUES (1, 7, 1, 'RUA A, FUNDOS',"
            " '10', 'CENTRO', 50, 'SP', '13000000', 'E', 'S', 'S')"_s);
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
            " (1, 3, 'JOAO', 'S')"_s);
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO, HAB_VENDA,"
            " HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 1, 'VENDA', 'S', 'S', 'S', 'S', 'S'),"
            " (1, 2, 'REMESSA', 'S', 'S', 'N', 'N', 'N')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO)"
            " VALUES (1, 10, '28 DIAS', 1, 0)"_s);
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
            " VALUES (1, 10, 1, 100, 28)"_s);
    db.exec(u"INSERT INTO VD_PARAMETRO (IMPPEDVENFIN) VALUES ('S')"_s);
    db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
    db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
    // Code the discount payable depends on. Setting it to NULL makes a save with an order-level
    // discount fail, which AFailingDiscountPayableRollsTheOrderBack uses.
    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS) VALUES (1, 900)"_s);
    // The balance is stored twice, on the product and on its branch row. The tests read the branch
    // row through estoque(), so 50 is the starting figure in their stock arithmetic.
    for (int p = 100; p <= 105; ++p) {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL, VR_COMPRA, PERC_TOLERANCIA_FC) VALUES (1, ?, 'PRODUTO', 'UN', 50,"
                " 50, 4, 10)"_s,
                {p});
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 1, ?, 50, 50)"_s,
                {p});
    }
}

// Customer 7 is credit-controlled with a limit of 100,00.
void limiteDeCredito(db::Database &db)
{
    // The limit lets one order of 80,00 through but not two: 80 is within 100, while 80 already
    // open plus 80 more makes 160. The credit tests rest on these figures.
    db.exec(u"UPDATE TCLIENTES SET FLAG = 'S', CLIVLRLIMCRD = 100 WHERE COD_EMP = 1 AND"
            " COD_CLI = 7"_s);
}

// The customer's open receivable, in cents: what the credit rule adds the next order to.
qint64 emAberto(db::Database &db)
{
    // Rounds each instalment to whole cents before adding, so results compare exactly as integers:
    // one open order of 80,00 gives 8000. Paid instalments are left out by the DT_PAGTO test, and
    // COALESCE turns a customer without open instalments into 0 instead of null. The join needs
    // the whole five-column title key, or instalments of another type or series would be added in.
    return db
        .scalar(u"SELECT COALESCE(SUM(ROUND(P.VR_PAR * 100)), 0) FROM CR_PARCELAS P"
                " INNER JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV"
                " AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
                " WHERE T.COD_EMP = 1 AND T.COD_CLI = 7 AND P.DT_PAGTO IS NULL"_s)
        .toLongLong();
}

// Signs the test user on, clearing first whatever an earlier test left in the shared context. Both
// names matter to the asserts: the nickname 'ANA' ends up in PV_PEDIDO.USUARIO, the full name in
// USUARIO_ALTERACAO and in the batch audit columns. Workstation tests call it once, before their
// threads start.
void usuario()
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
}

// One order keyed in the entry window's records, saved as the window saves it.
struct Balcao {
    // Must stay the first member: dm, lista and enderecos are initialised from it, and members are
    // built in declaration order. It is a reference, so the database has to outlive the Balcao.
    db::Database &db;
    Tdm_venda dm{db};
    // Carries data both ways. A test sets ConfereCreditoNaGravacao before saving and afterwards
    // reads the generated order numbers or the reason for a credit refusal from it.
    EstadoPedido estado;
    FakeLista lista{db};
    db::Dataset enderecos{&db};
    // Order numbers handed to the default print callback, in the order they came, so a test can
    // check both that printing happened and in which sequence.
    QList<int> impressos;
    std::function<void(int)> imprime;
    // Turns on the medicine-batch entry, in which the save also handles the batches of cancelled
    // items.
    bool variante10 = false;
    // Optional callback that receives the order number. Left empty, as in most tests here, the
    // save gets an empty function.
    std::function<void(int)> auditoriaSeparacao;
    // Optional callback that places an order in a digitation batch and returns its delivery
    // sequence. It refuses by throwing, which fails the save.
    std::function<int(int pedido, int lote)> entraNoLote;

    explicit Balcao(db::Database &database) : db(database)
    {
        enderecos.setSql(u"SELECT * FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1 AND COD_CLI = 7"_s);
        enderecos.Open();
        // The lambda keeps a pointer to this object, so a Balcao must not be copied or moved: the
        // copy would go on recording prints into the original.
        imprime = [this](int pedido) { impressos << pedido; };
    }

    // A new order of customer 7 with `situacao` and movement type `tipo`.
    void novo(const char *situacao = "F", int tipo = 1)
    {
        lista.novo = true;
        dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        // Number 0 opens the header dataset without a stored order, as saved orders are numbered
        // from 1. The real number is given during the save and read back from estado.
        dm.tbPedido.ParamByName(u"COD_PED"_s).SetValue(0);
        dm.tbPedido.Open();
        // The header is left in insert state and not posted here, so tests can still change its
        // fields between novo() and grava().
        dm.tbPedido.Insert();
        const auto set = [&](const char *f, const QVariant &v) {
            dm.tbPedido.FieldByName(QString::fromLatin1(f)).SetValue(v);
        };
        set("COD_EMP", 1);
        set("COD_PED", 0);
        set("COD_DIV", 1);
        set("COD_CLI", 7);
        set("COD_VEND", 3);
        set("COD_PAGTO", 10);
        set("COD_FORMA", 0);
        set("COD_ENDERECO", 1);
        set("DATA", dia(18));
        set("DT_ENTREGA", dia(20));
        set("SITUACAO", QString::fromLatin1(situacao));
        set("STATUS_PED", u"D"_s);
        set("TIPO_MOVTO", tipo);
        dm.tbPed_item.Open();
    }

    // An existing order opened for change, held by this workstation.
    void existente(int numero)
    {
        lista.novo = false;
        // The hold must be taken before the header is opened, so that the record read already
        // shows the order as held. The save checks this hold again and refuses the order without
        // it. A failed ASSERT leaves this method only; the calling test continues with the
        // datasets unopened.
        ASSERT_TRUE(AtualizaStatusPedidoBanco(db, 1, numero, u"B"_s));
        dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        dm.tbPedido.ParamByName(u"COD_PED"_s).SetValue(numero);
        dm.tbPedido.Open();
        dm.tbPedido.Edit();
        dm.tbPed_item.Open();
    }

    // Adds one posted line to the keyed order. The discount is stored as given but not taken off
    // VR_TOTAL, which is plain quantity times price: 10 at 2,50 gives 25,00. A cancelled line also
    // starts with its full total; it is the save that writes it as 0.
    void item(int produto, double qtd, double preco, const char *cancelado = "N",
              double desconto = 0)
    {
        db::Dataset &i = dm.tbPed_item;
        i.Append();
        // The record being appended is not counted until it is posted, so the first line becomes
        // ITEM 1 and the next ITEM 2. The order-splitting test relies on these numbers.
        i.FieldByName(u"ITEM"_s).SetValue(i.RecordCount() + 1);
        i.FieldByName(u"COD_PROD"_s).SetValue(QString::number(produto));
        i.FieldByName(u"UNID"_s).SetValue(u"UN"_s);
        i.FieldByName(u"QTD"_s).SetValue(qtd);
        i.FieldByName(u"QTD_SOLIC"_s).SetValue(qtd);
        i.FieldByName(u"VR_UNIT"_s).SetValue(preco);
        i.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(preco);
        i.FieldByName(u"DESCONTO"_s).SetValue(desconto);
        i.FieldByName(u"VR_TOTAL"_s).SetValue(qtd * preco);
        i.FieldByName(u"VR_CUSTO"_s).SetValue(4);
        i.FieldByName(u"CANCELADO"_s).SetValue(QString::fromLatin1(cancelado));
        i.FieldByName(u"COD_FIL_EST_FISICO"_s).SetValue(1);
        i.Post();
    }

    // A finalised order of one unit of product 100 at `valor`, the header's total as the window
    // keeps it, whose credit the chain approved.
    void aprovadoPeloCredito(double valor)
    {
        novo("F");
        item(100, 1, valor);
        dm.tbPedido.FieldByName(u"VR_PEDIDO"_s).SetValue(valor);
        // Asks the save to repeat the credit check. The save clears the flag, whether it accepts
        // or refuses, so a second grava() on the same Balcao is unchecked unless the flag is set
        // again.
        estado.ConfereCreditoNaGravacao = true;
    }

    // Builds a fresh context on each call, so callbacks and flags may be changed at any moment
    // before it. It can be called again on the same Balcao after a failure, because the keyed
    // records survive one; several tests correct the cause and then save the very same order.
    ResultadoGravacaoPedido grava(const QString &observacao = QString())
    {
        ContextoGravacaoPedido ctx{dm, estado, lista};
        ctx.enderecos = &enderecos;
        ctx.observacao = observacao;
        // Branch 1 and customer 7 have to agree with what novo() puts in the header and with the
        // seeded rows.
        ctx.filialJanela = 1;
        ctx.clienteDigitado = 7;
        ctx.imprimePedido = imprime;
        ctx.variante10 = variante10;
        ctx.gravaAuditoriaSeparacao = auditoriaSeparacao;
        ctx.entraNoLoteDigitacao = entraNoLote;
        return GravaPedido(ctx);
    }
};

// Gives each test its own database, message recorder and home folder, so order numbers start at 1
// and row counts can be asserted as absolute figures.
class GravacaoPedido : public ::testing::Test {
protected:
    TestDatabase t{registraTudo};
    // A reference into t, so t must be declared before it.
    db::Database &db = t.db();
    // Collects the message boxes that would otherwise be shown to the user. Tests that save twice
    // clear it in between, so that first() refers to the later attempt.
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir home;
    // Initialised before the constructor body runs, and so still reads the folder that was set
    // before this test replaced it.
    QString previousHome = homeFolder();

    // The clock is fixed at 18/12/2026 10:30 so that audit times, due dates and the validity of
    // negotiations are predictable. The temporary home folder receives the failure files, which
    // keeps them out of the real one and lets tests count them.
    GravacaoPedido()
    {
        setHomeFolder(home.path());
        usuario();
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        semeia(db);
    }
    // Runs before the members are destroyed, so the home folder already points elsewhere when
    // QTemporaryDir removes its directory.
    ~GravacaoPedido() override
    {
        db::TRyApplicationContext::ResetForTesting();
        setHomeFolder(previousHome);
    }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }
    // The condition is pasted as SQL text after WHERE, with no parameters, so it has to be written
    // as constants. An empty condition counts the whole table.
    int count(const QString &table, const QString &where = QString())
    {
        return value(u"SELECT COUNT(*) FROM "_s + table +
                     (where.isEmpty() ? QString() : u" WHERE "_s + where))
            .toInt();
    }
    // Physical stock on the row of branch 1, the one the save moves; the product's own total in
    // CE_PRODUTOS is not looked at.
    double estoque(int produto)
    {
        return value(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                     " AND COD_PROD = ?"_s,
                     {produto})
            .toDouble();
    }
    // Order 1, saved open: two of each product at 5,00.
    bool pedidoAberto(const QList<int> &produtos)
    {
        // Uses a Balcao of its own that is gone on return, so the caller starts from stored rows
        // alone. Returning a bool lets the caller stop with ASSERT_TRUE. The save also leaves one
        // audit row, which later counts in the calling tests include.
        Balcao nova(db);
        nova.novo("A");
        for (int p : produtos)
            nova.item(p, 2, 5);
        return nova.grava() == ResultadoGravacaoPedido::Gravado;
    }
    // Texts of the failure files written under the temporary home folder. A folder that was not
    // created lists as empty, so a test without failures gets an empty list and not an error.
    QStringList arquivosDeFalha()
    {
        QDir dir(home.path() + u"/Logs_Vendas_PedidoVenda"_s);
        QStringList texts;
        for (const QString &name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                texts << QString::fromUtf8(f.readAll());
        }
        return texts;
    }
};

TEST_F(GravacaoPedido, AFinalisedOrderIsWrittenWithEverythingItMoves)
{
    // Makes the save derive VOLUME from the CXAPAL text: '2/3' has two parts between slashes,
    // hence the expected volume of 2.
    db.exec(u"UPDATE VD_PARAMETRO SET CALCAUTVOLUME_CXAPALET = 'S'"_s);
    Balcao b(db);
    b.novo("F");
    b.dm.tbPedido.FieldByName(u"CXAPAL"_s).SetValue(u"2/3"_s);
    b.item(100, 10, 2.50);
    // The cancelled line would be worth 3 x 1,99 = 5,97. The order total of 25,00 asserted below
    // shows that it is left out.
    b.item(101, 3, 1.99, "S");
    // The note checks that angle brackets are dropped on the way in: 'a<b>c' is stored as 'abc'.
    ASSERT_EQ(b.grava(u"a<b>c"_s), ResultadoGravacaoPedido::Gravado)
        << boxes.texts().join(u"|"_s).toStdString();
    EXPECT_FALSE(db.inTransaction());

    QSqlQuery q = db.exec(u"SELECT COD_PED, STATUS_PED, VR_PEDIDO, OBS, VOLUME, USUARIO, SITUACAO"
                          " FROM PV_PEDIDO WHERE COD_EMP = 1"_s);
    ASSERT_TRUE(q.next());
    const int numero = q.value(0).toInt();
    EXPECT_EQ(numero, 1);
    EXPECT_EQ(q.value(1).toString().trimmed(), u"D"_s);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 25.00);
    EXPECT_EQ(q.value(3).toString(), u"abc"_s);
    EXPECT_EQ(q.value(4).toString(), u"2"_s);
    EXPECT_EQ(q.value(5).toString(), u"ANA"_s);
    // No second row: without an item limit the two lines stay in a single order.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(b.estado.PedidosGerados, u"1"_s);

    EXPECT_EQ(count(u"PV_PED_ITEM"_s, u"COD_PED = 1"_s), 2);
    EXPECT_DOUBLE_EQ(value(u"SELECT VR_TOTAL FROM PV_PED_ITEM WHERE ITEM = 2"_s).toDouble(), 0);
    // The cancelled item moves no stock, yet keeps the customer's last price.
    EXPECT_DOUBLE_EQ(estoque(100), 40);
    EXPECT_DOUBLE_EQ(estoque(101), 50);
    EXPECT_DOUBLE_EQ(
        value(u"SELECT VR_VENDA FROM PV_ULTPRECO WHERE COD_CLI = 7 AND COD_PROD = 101"_s)
            .toDouble(),
        1.99);
    EXPECT_EQ(count(u"CR_TITULO"_s, u"TITULO = 1 AND TIPO = 'PD'"_s), 1);
    EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s, u"COD_PED = 1 AND ACAO = 'FINALIZADO'"_s), 1);
    EXPECT_EQ(value(u"SELECT ENDERECO FROM PV_PEDIDO_ENDERECO WHERE COD_PED = 1"_s).toString(),
              u"RUA A, FUNDOS"_s);
    EXPECT_EQ(count(u"PV_PEDIDO_STATUS_PED"_s, u"COD_PED = 1"_s), 1);
    EXPECT_EQ(b.impressos, QList<int>{1});
    // The window's copies were discarded: the next order starts clean.
    EXPECT_EQ(b.dm.tbPedido.State(), db::DatasetState::Browse);
    EXPECT_TRUE(arquivosDeFalha().isEmpty());

    // A second sale of the product keeps the former price.
    Balcao segunda(db);
    segunda.novo("F");
    segunda.item(100, 1, 2.75);
    ASSERT_EQ(segunda.grava(), ResultadoGravacaoPedido::Gravado);
    // The save of the second order moves the 2,50 of the first into VR_ANTER before storing 2,75
    // as the current price.
    q = db.exec(u"SELECT VR_VENDA, VR_ANTER FROM PV_ULTPRECO WHERE COD_CLI = 7 AND"
                " COD_PROD = 100"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 2.75);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.50);
    EXPECT_EQ(segunda.estado.PedidosGerados, u"2"_s);
}

// A catalogue typed in by hand has never been analysed: on PostgreSQL the save gathers its
// statistics before it begins, so its stock movements and product reads go by the key; SQLite
// plans by the key without them and is left as it is. The order's own tables are not touched.
TEST_F(GravacaoPedido, ASaveOverANeverAnalysedCatalogueGathersItsStatisticsFirst)
{
    // Tells whether the engine holds statistics for a table. PostgreSQL keeps reltuples below zero
    // until the first ANALYZE or VACUUM, and stores unquoted names in lower case. SQLite creates
    // sqlite_stat1 on the first ANALYZE, so its existence is tested first; the short-circuit
    // avoids querying a table that is not there.
    const auto analisada = [&](const QString &tabela) {
        if (db.engine() == db::Engine::Postgres)
            return db.scalar(u"SELECT reltuples >= 0 FROM pg_class WHERE relname = ?"_s,
                             {tabela.toLower()})
                .toBool();
        return db.scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"_s)
                       .toInt() > 0 &&
               db.scalar(u"SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = ?"_s, {tabela}).toInt() >
                   0;
    };
    // Guards the premise: if the seed had already been analysed, the checks after the save would
    // prove nothing.
    ASSERT_FALSE(analisada(u"CE_PRODUTOS"_s));
    Balcao b(db);
    b.novo("F");
    b.item(100, 10, 2.50);
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado) << boxes.texts().join(u"|"_s).toStdString();
    const bool postgres = db.engine() == db::Engine::Postgres;
    EXPECT_EQ(analisada(u"CE_PRODUTOS"_s), postgres);
    EXPECT_EQ(analisada(u"CE_ESTOQUEFILIAL"_s), postgres);
    EXPECT_FALSE(analisada(u"PV_PED_ITEM"_s));
}

// The other finalised orders here end with status 'D'. A header that reaches the save with 'C'
// must come out with 'C', not be reset to 'D'.
TEST_F(GravacaoPedido, ACollectorCheckedOrderKeepsItsStatus)
{
    Balcao b(db);
    b.novo("F");
    b.dm.tbPedido.FieldByName(u"STATUS_PED"_s).SetValue(u"C"_s);
    b.item(100, 1, 2);
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado);
    EXPECT_EQ(value(u"SELECT STATUS_PED FROM PV_PEDIDO WHERE COD_PED = 1"_s).toString().trimmed(),
              u"C"_s);
}

TEST_F(GravacaoPedido, ItemLimitSplitsTheOrderAndAFailureLeavesNoneOfThem)
{
    db.exec(u"UPDATE VD_PARAMETRO SET QTD_ITEM_PED = 2"_s);
    // Five items priced 10 to 14. With two items to an order they split into 10 + 11 = 21, 12 + 13
    // = 25 and 14 alone, the totals expected further down.
    const auto keyFive = [&](Balcao &b) {
        b.novo("F");
        for (int p = 100; p <= 104; ++p)
            b.item(p, 1, 10 + p - 100);
    };
    // The third order's title is taken already: its receivable forecast fails.
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE) VALUES"
            " (1, 1, 3, 'PD', '0')"_s);
    // The instalment is already paid, on 1/12. Since orders are numbered from 1 in a fresh
    // database, title 3 meets the third part of the split, after two parts have been written.
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_PAGTO)"
            " VALUES (1, 1, 3, 'PD', '0', 1, ?)"_s,
            {dia(1)});
    {
        Balcao b(db);
        keyFive(b);
        ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Falhou);
        EXPECT_FALSE(db.inTransaction());
        EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
        EXPECT_EQ(count(u"PV_PED_ITEM"_s), 0);
        EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s), 0);
        // The one title left is the row planted above; the forecasts of the first two orders were
        // rolled back with the third.
        EXPECT_EQ(count(u"CR_TITULO"_s), 1);
        EXPECT_DOUBLE_EQ(estoque(100), 50);
        EXPECT_TRUE(b.impressos.isEmpty());
        const QStringList files = arquivosDeFalha();
        ASSERT_EQ(files.size(), 1);
        EXPECT_TRUE(files.first().contains(u"(cod 016)"_s)) << files.first().toStdString();
        // The error code must reach both places, the first box and the failure file, so that what
        // the user saw can be matched to the file.
        ASSERT_GE(boxes.count(), 2);
        EXPECT_TRUE(boxes.texts().first().contains(u"(cod 016)"_s));
        // The user's keying stays for the next attempt.
        EXPECT_EQ(b.dm.tbPed_item.RecordCount(), 5);
        boxes.clear();
    }
    db.exec(u"DELETE FROM CR_PARCELAS"_s);
    db.exec(u"DELETE FROM CR_TITULO"_s);
    Balcao b(db);
    keyFive(b);
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado)
        << boxes.texts().join(u"|"_s).toStdString();
    // The numbers begin at 1 again, so the failed attempt used none up.
    EXPECT_EQ(b.estado.PedidosGerados, u"1, 2, 3"_s);
    struct Esperado {
        int pedido;
        QList<int> itens;
        double valor;
    };
    // Items keep the ITEM number they were keyed with when the order is split: the second order
    // holds items 3 and 4, not 1 and 2.
    for (const Esperado &e :
         {Esperado{1, {1, 2}, 21}, Esperado{2, {3, 4}, 25}, Esperado{3, {5}, 14}}) {
        SCOPED_TRACE(e.pedido);
        QList<int> itens;
        QSqlQuery q =
            db.exec(u"SELECT ITEM FROM PV_PED_ITEM WHERE COD_PED = ? ORDER BY ITEM"_s, {e.pedido});
        while (q.next())
            itens << q.value(0).toInt();
        EXPECT_EQ(itens, e.itens);
        EXPECT_DOUBLE_EQ(
            value(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = ?"_s, {e.pedido}).toDouble(),
            e.valor);
        EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s,
                        u"ACAO = 'FINALIZADO' AND COD_PED = "_s + QString::number(e.pedido)),
                  1);
        EXPECT_EQ(count(u"CR_TITULO"_s, u"TIPO = 'PD' AND TITULO = "_s + QString::number(e.pedido)),
                  1);
    }
    EXPECT_EQ(b.impressos, (QList<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(estoque(104), 49);
}

TEST_F(GravacaoPedido, ANewOrderWithoutItemsWritesNothing)
{
    Balcao b(db);
    b.novo("F");
    // Gravado does not prove that an order exists: a new order without items gives that result
    // with no row written and nothing printed.
    EXPECT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_TRUE(b.impressos.isEmpty());
}

TEST_F(GravacaoPedido, AFailingDiscountPayableRollsTheOrderBack)
{
    // Takes away the code the discount payable needs, so the failure comes from the payables part
    // of the save.
    db.exec(u"UPDATE TPARAMETROS SET DESPESAS_EXTRAS = NULL"_s);
    Balcao b(db);
    b.novo("F");
    // A tenth off the whole order: 0,30 a unit.
    b.dm.tbPedido.FieldByName(u"PERC_DESC_TOTAL"_s).SetValue(10);
    // With type 0 the 10 works as a percentage: 10 units at 3,00 make 30,00, and a tenth of that
    // is the 3,00 expected in the payable.
    b.dm.tbPedido.FieldByName(u"TIPO_PERC_DESC_TOTAL"_s).SetValue(0);
    b.item(100, 10, 3.00);
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Falhou);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_EQ(count(u"CR_TITULO"_s), 0);
    EXPECT_DOUBLE_EQ(estoque(100), 50);
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.texts().first().startsWith(u"Erro despesas : "_s));

    // With the supplier the discount is a payable born settled on the order date.
    db.exec(u"UPDATE TPARAMETROS SET DESPESAS_EXTRAS = 900"_s);
    boxes.clear();
    // Saves the same keyed order again without touching it. A discount left half applied by the
    // failed attempt would show up as a payable other than 3,00.
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado);
    // The two payables tables name the company and title columns differently, COD_EMP and TITULO
    // against COD_EMPR and COD_TITULO, so the join pairs them explicitly.
    QSqlQuery q = db.exec(u"SELECT T.VR_TOTAL, T.FLAG, P.PARCELA, P.DT_PAGTO, P.DT_VENCTO_ORIG"
                          " FROM CP_TITULOS T JOIN CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP AND"
                          " P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO AND"
                          " P.TIPO = T.TIPO_TITULO WHERE T.TITULO = 1 AND T.TIPO_TITULO = 'PV'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 3.00);
    EXPECT_EQ(q.value(1).toString().trimmed(), u"D"_s);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(db::toDate(q.value(3)), QDate(2026, 12, 18));
    EXPECT_EQ(db::toDate(q.value(4)), QDate(2026, 12, 18));
}

// The receivable is written with its freight or not at all: a failing freight step rolls the
// whole save back, naming the step.
TEST_F(GravacaoPedido, AFailingFreightStepRollsTheOrderBack)
{
    Balcao b(db);
    b.novo("F");
    b.dm.tbPedido.FieldByName(u"VLR_FRETE"_s).SetValue(5);
    b.item(100, 10, 2.50);
    // Declared outside the block because the injected failure lasts as long as falha lives. Result
    // and tables are checked once it is gone, and the second save runs without it.
    ResultadoGravacaoPedido failed;
    {
        // The freight step is the only update of the receivable title.
        tarvo::testing::FalhaAoGravar falha(db, u"CR_TITULO"_s, u"frete indisponível"_s,
                                            tarvo::testing::FalhaAoGravar::Altera);
        failed = b.grava();
    }
    ASSERT_EQ(failed, ResultadoGravacaoPedido::Falhou);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_EQ(count(u"CR_TITULO"_s), 0);
    EXPECT_EQ(count(u"CR_PARCELAS"_s), 0);
    EXPECT_DOUBLE_EQ(estoque(100), 50);
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.texts().first().contains(u"frete fixo"_s))
        << boxes.texts().first().toStdString();

    // Saved again with the freight step back: the receivable carries the freight.
    boxes.clear();
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado)
        << boxes.texts().join(u"|"_s).toStdString();
    // 10 units at 2,50 plus 5,00 of freight make 30,00. The title and the sum of its instalments
    // must both show it, so freight added to one and not the other is caught.
    EXPECT_DOUBLE_EQ(value(u"SELECT VALOR FROM CR_TITULO WHERE TIPO = 'PD'"_s).toDouble(), 30.00);
    EXPECT_DOUBLE_EQ(value(u"SELECT SUM(VR_PAR) FROM CR_PARCELAS WHERE TIPO = 'PD'"_s).toDouble(),
                     30.00);
}

// The taxes of each item are written inside the save: an item whose taxes cannot be worked out
// leaves no order at all.
TEST_F(GravacaoPedido, TheItemsTaxesAreWrittenInsideTheSave)
{
    // These settings switch the item tax calculation on and point both fiscal treatments, in-state
    // and out-of-state, at treatment 5. Its row is missing at first, which is what makes the first
    // save fail.
    db.exec(u"UPDATE VD_PARAMETRO SET EXIBE_TRIBUTOS_IMP_PED_VDA = 'S'"_s);
    db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, ORIGEM_CFOP_NF) VALUES (1, 'M')"_s);
    db.exec(u"UPDATE TDIVISAO SET UF = 'SP'"_s);
    db.exec(u"UPDATE VD_TIPOMOVTO SET TIPO_FISC = 0, COD_TRAT_FISC_EST = 5,"
            " COD_TRAT_FISC_FORA = 5"_s);
    Balcao b(db);
    b.novo("F");
    b.item(100, 10, 3.00);
    // Treatment 5 has no row yet.
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Falhou);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_EQ(count(u"PV_PED_ITEM"_s), 0);
    EXPECT_EQ(count(u"PV_PED_ITEM_IMPOSTO"_s), 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(
        boxes.texts().join(u"|"_s).contains(u"Configuração do Tratamento Fiscal Incorreta"_s))
        << boxes.texts().join(u"|"_s).toStdString();

    // Creates operation 5102 and the treatment that refers to it, after which the unchanged order
    // can be saved and its tax row carries that CFOP.
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
            " (1, 1, '5102', 'VENDA')"_s);
    db.exec(u"INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
            " TRIB_IPI) VALUES (1, 5, '5102', 'VENDA NO ESTADO', 'S', 'N')"_s);
    boxes.clear();
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado)
        << boxes.texts().join(u"|"_s).toStdString();
    EXPECT_EQ(count(u"PV_PED_ITEM_IMPOSTO"_s, u"CFOP = '5102' AND CST_IPI = 'XX'"_s), 1);
}

TEST_F(GravacaoPedido, AnExistingOrderIsRewrittenInPlace)
{
    Balcao nova(db);
    nova.novo("A", 2);
    nova.item(100, 2, 5);
    nova.item(101, 1, 7);
    ASSERT_EQ(nova.grava(), ResultadoGravacaoPedido::Gravado);
    // Movement type 2 does not count as a sale, and its orders are stored with this authorisation
    // mark. The loop clears the mark in the record to check that a rewrite puts it back.
    ASSERT_EQ(value(u"SELECT AUTORIZACAO FROM PV_PEDIDO WHERE COD_PED = 1"_s).toString(),
              u"SEMGERVDA"_s);

    // Two rounds, because a rewrite that left old rows behind or failed to release the order might
    // show only on the next one. Each round takes the hold afresh, since the previous save gave it
    // up.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        Balcao b(db);
        b.existente(1);
        b.dm.tbPedido.FieldByName(u"AUTORIZACAO"_s).Clear();
        ASSERT_EQ(b.dm.tbPed_item.RecordCount(), 2);
        ASSERT_EQ(b.grava(u"obs "_s + QString::number(vez)), ResultadoGravacaoPedido::Gravado)
            << boxes.texts().join(u"|"_s).toStdString();
        EXPECT_EQ(count(u"PV_PEDIDO"_s), 1);
        EXPECT_EQ(count(u"PV_PED_ITEM"_s), 2);
        EXPECT_EQ(count(u"PV_PEDIDO_ENDERECO"_s), 1);
        QSqlQuery q = db.exec(u"SELECT AUTORIZACAO, OBS, STATUS_PED, VR_PEDIDO,"
                              " USUARIO_ALTERACAO, COD_USER_STATUS_PED FROM PV_PEDIDO"_s);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), u"SEMGERVDA"_s);
        EXPECT_EQ(q.value(1).toString(), u"obs "_s + QString::number(vez));
        // Saved, the order is released.
        EXPECT_EQ(q.value(2).toString().trimmed(), u"D"_s);
        // 2 x 5 + 1 x 7 = 17. The total must come out the same after each rewrite, not be added to
        // the previous one.
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 17);
        EXPECT_EQ(q.value(4).toString(), u"ANA SOUZA"_s);
        EXPECT_TRUE(q.value(5).isNull());
        // The first save left one row and each rewrite adds one: 2 after the first round, 3 after
        // the second.
        EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s, u"ACAO = 'SALVO'"_s), vez + 1);
    }
    EXPECT_TRUE(arquivosDeFalha().isEmpty());
}

// In the medicine-batch entry a cancelled item's batches leave with the save that cancels it.
TEST_F(GravacaoPedido, ACancelledItemsMedicineBatchesGoWithTheSave)
{
    ASSERT_TRUE(pedidoAberto({100, 101}));
    // The batch rows are inserted directly, one for each item, so the test can tell removal of the
    // cancelled item's batch from removal of the whole order's batches.
    db.exec(u"INSERT INTO PV_PED_ITEM_LOTE_MED (COD_EMP, COD_PED, ITEM, SEQ, COD_PROD, LOTE, QTD)"
            " VALUES (1, 1, 1, 1, 100, 'L1', 2), (1, 1, 2, 1, 101, 'L2', 1)"_s);

    Balcao b(db);
    b.variante10 = true;
    b.existente(1);
    b.dm.tbLoteMed.Open();
    ASSERT_TRUE(b.dm.tbPed_item.Locate(u"ITEM"_s, 2));
    b.dm.tbPed_item.Edit();
    b.dm.tbPed_item.FieldByName(u"CANCELADO"_s).SetValue(u"S"_s);
    b.dm.tbPed_item.Post();
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado)
        << boxes.texts().join(u"|"_s).toStdString();
    QSqlQuery q = db.exec(u"SELECT ITEM, LOTE FROM PV_PED_ITEM_LOTE_MED ORDER BY ITEM"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), u"L1"_s);
    EXPECT_FALSE(q.next());
}

// The picking station's audit rows are written inside the order's transaction.
TEST_F(GravacaoPedido, PickingAuditRowsAreWrittenInsideTheSave)
{
    ASSERT_TRUE(pedidoAberto({100}));
    Balcao b(db);
    b.existente(1);
    // Holds one entry per call, so comparing with a list of a single true checks two things at
    // once: the callback ran once, and it ran with the transaction open.
    QList<bool> chamadas;
    b.auditoriaSeparacao = [&](int pedido) {
        EXPECT_EQ(pedido, 1);
        chamadas << db.inTransaction();
    };
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado);
    EXPECT_EQ(chamadas, QList<bool>{true});
}

TEST_F(GravacaoPedido, AnOrderNoLongerHeldByThisWorkstationIsNotRewritten)
{
    ASSERT_TRUE(pedidoAberto({100}));

    Balcao b(db);
    b.existente(1);
    // An administrator released the lock meanwhile and another desk took the order.
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'B', COD_USER_STATUS_PED = 9,"
            " ESTACAO_STATUS_PED = 'OUTRA'"_s);
    EXPECT_EQ(b.grava(), ResultadoGravacaoPedido::Falhou);
    // The one audit row belongs to pedidoAberto(); the refused save must not add its own.
    EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s), 1);
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.texts().first().contains(u"(cod 1)"_s))
        << boxes.texts().first().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(u"não está mais reservado"_s));
}

TEST_F(GravacaoPedido, APrintFailureLeavesTheOrderSaved)
{
    Balcao b(db);
    // Printing comes after the order is stored, so a throw here cannot undo it. The result stays
    // Gravado and the user gets a single box with the order number and the printer's reason.
    b.imprime = [](int) { throw tarvo::Error(u"Impressora desligada."_s); };
    b.novo("F");
    b.item(100, 1, 2);
    ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.texts().first(),
              u"O pedido 1 foi gravado, mas não foi possível imprimi-lo.\rImpressora desligada."_s);
}

TEST_F(GravacaoPedido, AuditRowsFollowTheOrdersBatch)
{
    // The audit writer is called directly, without any order 50 in PV_PEDIDO. It works out the
    // batch columns from the order's previous audit row, so the three calls below depend on their
    // sequence.
    EntradaAuditoriaPedido e;
    e.COD_EMP = 1;
    e.COD_PED = 50;
    e.TIPO_MOVTO = 1;
    const auto grava = [&](int lote, int seq) {
        GravaAuditoriaGravacaoPedido(db, e, 1, u"SALVO"_s, lote, seq);
    };
    // Latest audit row, by descending ID_ALT. EXPECT is used because a lambda that returns a value
    // cannot contain a fatal ASSERT.
    const auto ultima = [&] {
        QSqlQuery q = db.exec(u"SELECT COD_LOTE_ATUAL, COD_LOTE_ANT, DT_ENT_LOTE, DT_SAIDA_LOTE,"
                              " JANELA_ENTRADA, JANELA_SAIDA, SEQ_ENTREGA, USUARIO_ENT_LOTE FROM"
                              " PV_PEDIDO_AUDITORIA ORDER BY ID_ALT DESC"_s);
        EXPECT_TRUE(q.next());
        return q.record();
    };
    const QDateTime dez = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    grava(7, 3);
    QSqlRecord r = ultima();
    EXPECT_EQ(r.value(0).toInt(), 7);
    EXPECT_TRUE(r.value(1).isNull());
    EXPECT_EQ(db::toDateTime(r.value(2)), dez);
    EXPECT_TRUE(r.value(3).isNull());
    EXPECT_EQ(r.value(4).toString(), u"PEDIDO DE VENDA"_s);
    EXPECT_EQ(r.value(6).toInt(), 3);
    EXPECT_EQ(r.value(7).toString(), u"ANA SOUZA"_s);

    // Saved again in the same batch: the batch columns are carried over.
    db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(11, 0)));
    // Sequence 8 is passed but not kept: while the batch stays 7, the entry time of 10:30 and
    // sequence 3 of the first row are repeated.
    grava(7, 8);
    r = ultima();
    EXPECT_EQ(r.value(0).toInt(), 7);
    EXPECT_EQ(db::toDateTime(r.value(2)), dez);
    EXPECT_EQ(r.value(6).toInt(), 3);

    // Moved to batch 9: the exit from 7 and the entry into 9 at the same moment.
    db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(12, 0)));
    // A change of batch takes the new sequence 4, keeps 7 as the former batch and stamps entry and
    // exit with the 12:00 clock.
    grava(9, 4);
    r = ultima();
    const QDateTime meioDia(QDate(2026, 12, 18), QTime(12, 0));
    EXPECT_EQ(r.value(0).toInt(), 9);
    EXPECT_EQ(r.value(1).toInt(), 7);
    EXPECT_EQ(db::toDateTime(r.value(2)), meioDia);
    EXPECT_EQ(db::toDateTime(r.value(3)), meioDia);
    EXPECT_EQ(r.value(5).toString(), u"PEDIDO DE VENDA"_s);
    EXPECT_EQ(r.value(6).toInt(), 4);
}

TEST_F(GravacaoPedido, UsedNegotiationsAreClosedByTheServerDay)
{
    struct Caso {
        const char *tipo;
        QDate fim;
        const char *status;
    };
    // With the clock on 18/12 at 10:30, type P without an end date closes on use. Type D ending on
    // 18/12 stays open although that date's midnight has passed, since days are compared and not
    // times; one ending on 17/12 is closed.
    for (const Caso &c : {Caso{"P", QDate(), "F"}, Caso{"D", QDate(2026, 12, 18), "A"},
                          Caso{"D", QDate(2026, 12, 17), "F"}}) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.fim.toString().toStdString());
        // The cases insert the same key, so the row of the previous case has to go first.
        db.exec(u"DELETE FROM VD_NEGOCPRECO"_s);
        db.exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD, TIPO_VALIDADE,"
                " DT_VAL_INI, DT_VAL_FIM, STATUS) VALUES (1, 7, 1, 100, ?, ?, ?, 'A')"_s,
                {QString::fromLatin1(c.tipo), QDate(2026, 12, 1),
                 c.fim.isValid() ? QVariant(c.fim) : QVariant()});
        EncerraNegociacaoPreco(db, 1, 7, 100);
        EXPECT_EQ(value(u"SELECT STATUS FROM VD_NEGOCPRECO"_s).toString().trimmed(),
                  QString::fromLatin1(c.status));
    }
}

// The order's items close their negotiations as one call per item would, from one read: the
// product met twice closes its first purchase negotiation, then its second.
TEST_F(GravacaoPedido, AnOrdersNegotiationsAreReadOnceAndClosedAsPerItem)
{
    // Puts back the same five open negotiations before each way of closing them, so that the two
    // results can be compared line by line.
    const auto negociacoes = [&] {
        db.exec(u"DELETE FROM VD_NEGOCPRECO"_s);
        const QVariant semFim;
        for (const auto &[seq, prod, tipo, fim] :
             {std::tuple{1, 100, "P", semFim}, std::tuple{2, 100, "P", semFim},
              std::tuple{3, 101, "D", QVariant(QDate(2026, 12, 18))},
              std::tuple{4, 102, "D", QVariant(QDate(2026, 12, 17))},
              std::tuple{5, 100, "D", QVariant(QDate(2026, 12, 30))}})
            db.exec(u"INSERT INTO VD_NEGOCPRECO (COD_EMP, COD_CLI, SEQUENCIA, COD_PROD,"
                    " TIPO_VALIDADE, DT_VAL_INI, DT_VAL_FIM, STATUS)"
                    " VALUES (1, 7, ?, ?, ?, ?, ?, 'A')"_s,
                    {seq, prod, QString::fromLatin1(tipo), QDate(2026, 12, 1), fim});
    };
    const auto situacao = [&] {
        QStringList out;
        QSqlQuery q = db.exec(u"SELECT SEQUENCIA, STATUS FROM VD_NEGOCPRECO ORDER BY SEQUENCIA"_s);
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString().trimmed();
        return out;
    };
    // Product 100 comes three times and 103 has no negotiation. The first two calls for 100 close
    // 1 and 2; the third finds only number 5, valid until 30/12, and leaves it open. 101 is valid
    // through today and stays open, 102 expired yesterday and closes, and 103 changes nothing.
    const QList<int> itens{100, 101, 102, 100, 100, 103};
    negociacoes();
    for (int produto : itens)
        EncerraNegociacaoPreco(db, 1, 7, produto);
    const QStringList porItem = situacao();
    EXPECT_EQ(porItem, (QStringList{u"1:F"_s, u"2:F"_s, u"3:A"_s, u"4:F"_s, u"5:A"_s}));

    negociacoes();
    db::StatementRecorder gravador;
    // Attached before the NegociacoesPrecoPedido is built, so that a read made by its constructor
    // is counted too.
    db.setStatementRecorder(&gravador);
    NegociacoesPrecoPedido pedido(db, 1, 7, itens);
    for (int produto : itens)
        pedido.Encerra(produto);
    // Detached before situacao() runs, as that helper selects from the same table and would add to
    // the count.
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(situacao(), porItem);
    int leituras = 0;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM VD_NEGOCPRECO"_s) && st.sql.startsWith(u"SELECT"_s))
            leituras += st.runs;
    EXPECT_EQ(leituras, 1);
}

// The credit the chain approved is checked again inside the save: an order the customer's open
// receivable no longer leaves room for is refused with the rule's reason and writes nothing.
TEST_F(GravacaoPedido, TheCreditIsCheckedAgainInsideTheSave)
{
    limiteDeCredito(db);
    {
        // With nothing open yet, 80 is within the limit of 100. The block ends this Balcao before
        // the second desk starts, leaving its stored title as the 80,00 the next check meets.
        Balcao primeiro(db);
        primeiro.aprovadoPeloCredito(80);
        ASSERT_EQ(primeiro.grava(), ResultadoGravacaoPedido::Gravado)
            << boxes.texts().join(u"|"_s).toStdString();
        EXPECT_FALSE(primeiro.estado.ConfereCreditoNaGravacao);
        EXPECT_TRUE(primeiro.estado.MotivoCreditoRecusado.isEmpty());
    }
    ASSERT_EQ(emAberto(db), 8000);
    Balcao segundo(db);
    segundo.aprovadoPeloCredito(80);
    ASSERT_EQ(segundo.grava(), ResultadoGravacaoPedido::CreditoRecusado);
    EXPECT_EQ(segundo.estado.MotivoCreditoRecusado,
              u"Limite de crédito excedido: títulos em aberto R$ 80,00 mais o pedido R$ 80,00 "
              "ultrapassam o limite de R$ 100,00."_s);
    EXPECT_FALSE(segundo.estado.ConfereCreditoNaGravacao);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 1);
    EXPECT_EQ(count(u"CR_TITULO"_s), 1);
    // 49 and not 48: the refused order took no stock.
    EXPECT_DOUBLE_EQ(estoque(100), 49);
    // A refusal is the caller's to show: no error box, no failure file.
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(u"|"_s).toStdString();
    EXPECT_TRUE(arquivosDeFalha().isEmpty());
    // An order the chain did not approve by the rule (a supervisor released the customer) is
    // not checked again.
    segundo.estado.ConfereCreditoNaGravacao = false;
    EXPECT_EQ(segundo.grava(), ResultadoGravacaoPedido::Gravado);
    // 80 + 80 = 160,00 open, above the limit, which shows that the flag alone decides whether the
    // save applies the credit rule.
    EXPECT_EQ(emAberto(db), 16000);
}

// The result is the number of parts separated by slashes, not a sum of them: '2/3' has two, '1/
// 2/3' has three whatever the space, and a text without a slash counts as one.
TEST(ContaVolumesCaixaPalete, PartsOfTheText)
{
    EXPECT_EQ(ContaVolumesCaixaPalete(u"2/3"_s), u"2"_s);
    EXPECT_EQ(ContaVolumesCaixaPalete(u"1/ 2/3"_s), u"3"_s);
    EXPECT_EQ(ContaVolumesCaixaPalete(u"5"_s), u"1"_s);
}

TEST(GravacaoPedidoConcorrente, TwoWorkstationsSavingAtOnceGetTheirOwnNumbers)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the counter's row lock is PostgreSQL's";
    TestDatabase t{registraTudo};
    usuario();
    t.db().setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    semeia(t.db());
    // The lambda runs on both workstations at once, so what they count has to be atomic. The
    // asserts wait until onTwoWorkstations has returned.
    std::atomic<int> falhas{0};
    constexpr int porEstacao = 5;
    onTwoWorkstations(t, u"estacao"_s, [&](int indice, db::Database &db) {
        // A product for each station keeps the stock rows apart, so that what the two saves
        // compete for is the order number.
        const int produto = 100 + indice;
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        for (int i = 0; i < porEstacao; ++i) {
            Balcao b(db);
            b.novo("F");
            b.item(produto, 1, 3);
            b.item(produto, 2, 3);
            if (b.grava() != ResultadoGravacaoPedido::Gravado)
                ++falhas;
        }
    });
    ASSERT_EQ(falhas.load(), 0);
    EXPECT_EQ(t.db().scalar(u"SELECT COUNT(DISTINCT COD_PED) FROM PV_PEDIDO"_s).toInt(),
              2 * porEstacao);
    // Ten distinct numbers with 10 as the highest mean neither duplicates nor gaps.
    EXPECT_EQ(t.db().scalar(u"SELECT MAX(COD_PED) FROM PV_PEDIDO"_s).toInt(), 2 * porEstacao);
    // Each order of a station sells 1 + 2 = 3 units of its product, so five orders bring product
    // 100 from 50 down to 35.
    EXPECT_DOUBLE_EQ(
        t.db().scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = 100"_s).toDouble(),
        50 - 3 * porEstacao);
    db::TRyApplicationContext::ResetForTesting();
}

// Another document moving the products in code order, as every document does: it locks them
// first and is never run again, so a deadlock with it fails the test.
void outroDocumento(db::Database &db, const QList<int> &produtos)
{
    db::Transaction tx(db);
    // Locks the rows of all the products before moving any of them. Moving without this would take
    // the locks one at a time in the middle of the work.
    stock::lockStockRows(db, 1, produtos);
    for (const int produto : produtos)
        stock::MovimentaEstoque(db, 1, 1, produto, u"UN"_s, u"E"_s, 1,
                                u"Entrada de produto pelo lançamento 7 filial 1"_s, u"ANA"_s,
                                u"0"_s);
    tx.commit();
}

// A desk finalising orders whose items are in the opposite of their code order, new or open
// ones, while another document moves the same products: the save takes its stock rows in code
// order before any moves, so the two queue instead of deadlocking.
TEST(GravacaoPedidoConcorrente, AnOrderAndAnotherDocumentOverTheSameProductsNeverDeadlock)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int vezes = 8;
    // Descending codes, the reverse of the other document's 100, 101, 102. Locking in item order
    // would have each side waiting for a row the other holds.
    const QList<int> itens{102, 101, 100};
    for (const bool existente : {false, true}) {
        SCOPED_TRACE(existente ? "open orders finalised" : "new orders");
        TestDatabase t{registraTudo};
        usuario();
        t.db().setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        semeia(t.db());
        QList<int> abertos;
        // The condition includes existente, so the loop prepares nothing for the new-order case.
        // The list is complete before the threads start and is just read by them.
        for (int i = 0; existente && i < vezes; ++i) {
            Balcao b(t.db());
            b.novo("A");
            for (const int produto : itens)
                b.item(produto, 1, 3);
            ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado);
            abertos << b.estado.NumeroPedidoGravado;
        }
        std::atomic<int> falhas{0};
        std::atomic<bool> salvos{false};
        std::atomic<int> documentos{0};
        onTwoWorkstations(t, u"estacao"_s, [&](int estacao, db::Database &db) {
            db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
            // The other document runs for as long as the orders are being saved.
            while (estacao == 1 && !salvos) {
                outroDocumento(db, {100, 101, 102});
                ++documentos;
            }
            if (estacao == 1)
                return;
            // Sets the flag on any way out, an exception included. Without it a failing save would
            // leave the other station looping and the test would not end.
            const auto fim = qScopeGuard([&] { salvos = true; });
            for (int i = 0; i < vezes; ++i) {
                Balcao b(db);
                if (existente) {
                    b.existente(abertos[i]);
                    // Turns the open order into a finalised one, so that this save moves stock and
                    // meets the other document's locks.
                    b.dm.tbPedido.FieldByName(u"SITUACAO"_s).SetValue(u"F"_s);
                } else {
                    b.novo("F");
                    for (const int produto : itens)
                        b.item(produto, 1, 3);
                }
                if (b.grava() != ResultadoGravacaoPedido::Gravado)
                    ++falhas;
            }
        });
        ASSERT_EQ(falhas.load(), 0);
        // Each of the 8 orders takes one unit and each run of the other document adds one: with 20
        // runs, 50 - 8 + 20 = 62. The same formula holds for orders first saved open, so their
        // stock must be taken once, not again on finalising.
        for (const int produto : itens)
            EXPECT_DOUBLE_EQ(
                t.db()
                    .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_PROD = ?"_s, {produto})
                    .toDouble(),
                50 - vezes + documentos)
                << produto;
        db::TRyApplicationContext::ResetForTesting();
    }
}

// Eight desks finalise an order of 80,00 each for the same customer, limit 100,00, at the same
// moment: the checks and the saves are one decision per desk, so exactly one gets through.
TEST(GravacaoPedidoConcorrente, EightDesksNeverApproveMoreThanTheCreditLimit)
{
    TestDatabase t{registraTudo};
    QTemporaryDir home;
    const QString previousHome = homeFolder();
    setHomeFolder(home.path());
    usuario();
    const QDateTime agora(QDate(2026, 12, 18), QTime(10, 30));
    t.db().setFixedClock(agora);
    semeia(t.db());
    limiteDeCredito(t.db());
    std::atomic<int> gravados{0};
    std::atomic<int> recusados{0};
    // EXPECT_NO_THROW rather than a fatal check, so that the context and the home folder are put
    // back below even when a desk throws.
    EXPECT_NO_THROW(tarvo::testing::onWorkstations(t, u"balcao"_s, 8, [&](int, db::Database &db) {
        db.setFixedClock(agora);
        Balcao b(db);
        b.aprovadoPeloCredito(80);
        const ResultadoGravacaoPedido r = b.grava();
        if (r == ResultadoGravacaoPedido::Gravado)
            ++gravados;
        else if (r == ResultadoGravacaoPedido::CreditoRecusado)
            ++recusados;
    }));
    EXPECT_EQ(gravados.load(), 1);
    // 1 saved and 7 refused account for all eight desks, so none ended in Falhou, as a lock error
    // would make it.
    EXPECT_EQ(recusados.load(), 7);
    EXPECT_EQ(emAberto(t.db()), 8000);
    EXPECT_EQ(t.db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(), 1);
    db::TRyApplicationContext::ResetForTesting();
    setHomeFolder(previousHome);
}

TEST(GravacaoPedidoConcorrente, TwoWindowsSavingOneOrderAtOnceWriteItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the order row's lock is PostgreSQL's";
    TestDatabase t{registraTudo};
    QTemporaryDir home;
    const QString previousHome = homeFolder();
    setHomeFolder(home.path());
    usuario();
    const QDateTime agora(QDate(2026, 12, 18), QTime(10, 30));
    t.db().setFixedClock(agora);
    semeia(t.db());
    {
        Balcao nova(t.db());
        nova.novo("A");
        nova.item(100, 2, 5);
        ASSERT_EQ(nova.grava(), ResultadoGravacaoPedido::Gravado);
    }
    // This workstation holds the order; two of its windows save it at the same moment.
    ASSERT_TRUE(AtualizaStatusPedidoBanco(t.db(), 1, 1, u"B"_s));
    std::atomic<int> gravados{0};
    std::atomic<int> recusados{0};
    // Not fatal: the test's own clean-up below still runs.
    EXPECT_NO_THROW(onTwoWorkstations(t, u"janela"_s, [&](int, db::Database &db) {
        db.setFixedClock(agora);
        Balcao b(db);
        b.lista.novo = false;
        b.dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        b.dm.tbPedido.ParamByName(u"COD_PED"_s).SetValue(1);
        b.dm.tbPedido.Open();
        b.dm.tbPedido.Edit();
        b.dm.tbPed_item.Open();
        // Both windows start from an order held by this station. The save that gets through
        // releases it, so the one that waited for the row finds the hold gone and is refused.
        const ResultadoGravacaoPedido r = b.grava(u"concorrente"_s);
        (r == ResultadoGravacaoPedido::Gravado ? gravados : recusados)++;
    }));
    EXPECT_EQ(gravados.load(), 1);
    EXPECT_EQ(recusados.load(), 1);
    // One rewrite: one more audit row, one set of items.
    EXPECT_EQ(t.db().scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA"_s).toInt(), 2);
    EXPECT_EQ(t.db().scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM"_s).toInt(), 1);
    EXPECT_EQ(t.db().scalar(u"SELECT STATUS_PED FROM PV_PEDIDO"_s).toString().trimmed(), u"D"_s);
    db::TRyApplicationContext::ResetForTesting();
    setHomeFolder(previousHome);
}

} // namespace

// A new order of the digitation batch is written without it and placed by the batch rules in
// the save's transaction; their refusal undoes the whole save and the clerk's order keeps its
// batch.
TEST_F(GravacaoPedido, ANewOrderEntersItsDigitationBatchThroughTheBatchRules)
{
    // The accepted order goes first, so that after the refusal exactly one stored order must
    // remain.
    for (const bool recusa : {false, true}) {
        Balcao b(db);
        b.novo("A");
        b.dm.tbPedido.FieldByName(u"COD_LOTE"_s).SetValue(33);
        // The keyed sequence 7 must give way to the one the batch callback assigns; the stored
        // '33/4' shows that the 4 wins.
        b.dm.tbPedido.FieldByName(u"SEQ_ENTREGA"_s).SetValue(7);
        b.item(100, 1, 5);
        QList<QVariantList> chamadas;
        b.entraNoLote = [&](int pedido, int lote) {
            // The header is in, still outside any batch, inside the save's transaction.
            chamadas << QVariantList{pedido, lote, db.inTransaction(),
                                     value(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_EMP = 1"
                                           " AND COD_PED = ?"_s,
                                           {pedido})
                                         .isNull()};
            if (recusa)
                throw Error(u"O pedido %1 já está em um lote."_s.arg(pedido));
            db.exec(u"UPDATE PV_PEDIDO SET COD_LOTE = ?, SEQ_ENTREGA = 4 WHERE COD_EMP = 1"
                    " AND COD_PED = ?"_s,
                    {lote, pedido});
            return 4;
        };
        const ResultadoGravacaoPedido r = b.grava();
        ASSERT_EQ(chamadas.size(), 1) << recusa;
        // Skips the first entry, the order number, and checks the rest: batch 33 was passed, the
        // transaction was open and the stored header had no batch yet.
        EXPECT_EQ(chamadas.first().mid(1), (QVariantList{33, true, true})) << recusa;
        if (recusa) {
            EXPECT_EQ(r, ResultadoGravacaoPedido::Falhou);
            EXPECT_EQ(count(u"PV_PEDIDO"_s), 1) << "only the first run's order";
            EXPECT_EQ(b.dm.tbPedido.FieldByName(u"COD_LOTE"_s).AsInteger(), 33);
            EXPECT_TRUE(boxes.texts().join(u"|"_s).contains(u"já está em um lote"_s))
                << boxes.texts().join(u"|"_s).toStdString();
        } else {
            ASSERT_EQ(r, ResultadoGravacaoPedido::Gravado)
                << boxes.texts().join(u"|"_s).toStdString();
            const int pedido = chamadas.first().first().toInt();
            EXPECT_EQ(value(u"SELECT COD_LOTE || '/' || SEQ_ENTREGA FROM PV_PEDIDO"
                            " WHERE COD_PED = ?"_s,
                            {pedido})
                          .toString(),
                      u"33/4"_s);
        }
    }
}

// Items without chosen lots are spread over their products' lots once an order's items are
// written, with the takes, link numbers and negative lots one call per item gives: the earlier
// validity first, each link its order's next number, what no lot covers on the product's
// negative lot ("N"). Split by the item limit, each order numbers its own links.
TEST_F(GravacaoPedido, ItemsWithoutChosenLotsTakeTheirLotsInTheItemsOrder)
{
    struct Caso {
        int limite;
        QStringList vinculos; // order of the save:link:product:lot:quantity
    };
    // Product 100 has 30 units in lot 1 and 20 in lot 2. The first item takes 25 from lot 1. Item
    // 3 needs 15: the last 5 of lot 1 and 10 of lot 2. Item 4 needs 20: the remaining 10 of lot 2,
    // then 10 from the negative lot. Product 101 has no lot, so its 4 go negative at once. With
    // two items to an order the takes are the same, but the links of the second order start again
    // at 1.
    for (const Caso &c : {Caso{0,
                               {u"1:1:100:1:25"_s, u"1:2:101:N:-4"_s, u"1:3:100:1:5"_s,
                                u"1:4:100:2:10"_s, u"1:5:100:2:10"_s, u"1:6:100:N:-10"_s}},
                          Caso{2,
                               {u"1:1:100:1:25"_s, u"1:2:101:N:-4"_s, u"2:1:100:1:5"_s,
                                u"2:2:100:2:10"_s, u"2:3:100:2:10"_s, u"2:4:100:N:-10"_s}}}) {
        SCOPED_TRACE(c.limite);
        // Links, lots and stock go back to their starting state for each case; the orders stay,
        // which is why numbers are read relative to primeiro.
        for (const char *tabela : {"PV_PED_ITEM_LOTVAL", "CE_LOTEVALIDADE"})
            db.exec(u"DELETE FROM "_s + QString::fromLatin1(tabela));
        db.exec(u"UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = 50"_s);
        db.exec(u"UPDATE VD_PARAMETRO SET QTD_ITEM_PED = ?"_s, {c.limite});
        db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                " NUM_LOTE, DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (1, 1, 1, 100, 77,"
                " ?, 30, 0, 30), (2, 1, 1, 100, 78, ?, 20, 0, 20)"_s,
                {QDate(2027, 6, 1), QDate(2027, 9, 1)});
        // Highest number used by the earlier case. Taking it off makes the orders of this save
        // read as 1 and 2 in the expected strings.
        const int primeiro = value(u"SELECT COALESCE(MAX(COD_PED), 0) FROM PV_PEDIDO"_s).toInt();
        Balcao b(db);
        b.novo("F");
        b.item(100, 25, 2);
        b.item(101, 4, 2);
        b.item(100, 15, 2);
        b.item(100, 20, 2);
        ASSERT_EQ(b.grava(), ResultadoGravacaoPedido::Gravado)
            << boxes.texts().join(u"|"_s).toStdString();
        // A negative lot is recognised by an initial balance of zero or less. Its id is generated
        // by the save, so it is shown as 'N' instead.
        const auto lote = [](const QSqlQuery &q, int id, int inicial) {
            return q.value(inicial).toDouble() <= 0 ? u"N"_s : q.value(id).toString();
        };
        QStringList vinculos;
        QSqlQuery q = db.exec(u"SELECT V.COD_PED, V.ITEM, V.COD_PROD, V.NUM_LOTE,"
                              " V.QTD_UTILIZ_LOTE, L.SLD_INICIAL FROM PV_PED_ITEM_LOTVAL V"
                              " INNER JOIN CE_LOTEVALIDADE L ON L.ID_LOTEVALIDADE = V.NUM_LOTE"
                              " ORDER BY V.COD_PED, V.ITEM"_s);
        while (q.next())
            vinculos << u"%1:%2:%3:%4:%5"_s.arg(q.value(0).toInt() - primeiro)
                            .arg(q.value(1).toInt())
                            .arg(q.value(2).toInt())
                            .arg(lote(q, 3, 5))
                            .arg(q.value(4).toDouble());
        EXPECT_EQ(vinculos, c.vinculos);
        QStringList saldos;
        q = db.exec(u"SELECT COD_PROD, ID_LOTEVALIDADE, SLD_FINAL, SLD_INICIAL FROM"
                    " CE_LOTEVALIDADE ORDER BY COD_PROD, SLD_INICIAL DESC, ID_LOTEVALIDADE"_s);
        while (q.next())
            saldos << u"%1:%2:%3"_s.arg(q.value(0).toInt())
                          .arg(lote(q, 1, 3))
                          .arg(q.value(2).toDouble());
        EXPECT_EQ(saldos, (QStringList{u"100:1:0"_s, u"100:2:0"_s, u"100:N:-10"_s, u"101:N:-4"_s}));
        // 50 - 25 - 15 - 20 = -10. The shortfall is the same 10 units that product 100's negative
        // lot shows.
        EXPECT_DOUBLE_EQ(estoque(100), -10);
    }
}

// A lot that cannot be linked, found once the items are written, still rolls the whole save
// back under the lot step's message, its routine's reason kept.
TEST_F(GravacaoPedido, ALotThatCannotBeLinkedRollsTheOrderBack)
{
    db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE,"
            " DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (1, 1, 1, 101, 77, ?, 30, 0,"
            " 30)"_s,
            {QDate(2027, 6, 1)});
    // Held by pointer so the failure can be lifted with reset() right after the save, before the
    // checks, and is still lifted if the test leaves early.
    auto falha = std::make_unique<tarvo::testing::FalhaAoGravar>(
        db, u"PV_PED_ITEM_LOTVAL"_s, u"lote bloqueado"_s, tarvo::testing::FalhaAoGravar::Insere);
    Balcao b(db);
    b.novo("F");
    b.item(100, 10, 2.50);
    b.item(101, 3, 2.50);
    const ResultadoGravacaoPedido r = b.grava();
    falha.reset();
    ASSERT_EQ(r, ResultadoGravacaoPedido::Falhou);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 0);
    EXPECT_EQ(count(u"PV_PED_ITEM_LOTVAL"_s), 0);
    EXPECT_DOUBLE_EQ(estoque(100), 50);
    // Back at 30: any take from the lot was undone together with the order.
    EXPECT_DOUBLE_EQ(
        value(u"SELECT SLD_FINAL FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = 1"_s).toDouble(), 30);
    ASSERT_FALSE(boxes.empty());
    const QString texto = boxes.texts().first();
    EXPECT_TRUE(texto.contains(
        u"Erro na atualização do lote validade do pedido de venda (cod 07) Msg.Original: "_s))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"lote bloqueado"_s)) << texto.toStdString();
}

// The statement-plan guard of the order save: a finalised order of 50 items over a catalogue
// of 2,000 products and an earlier order, every statement recorded. Per item only the item's
// own rows, its last price, its stock movement and its lot takes may run; the products' lots
// and the order's link number are read once for the order, and the stock branch of the
// window is written to the item just written, not to all the order's items again.
TEST_F(GravacaoPedido, FiftyItemsReadNoBigTableWholeAndLittlePerItem)
{
    constexpr int kItens = 50;
    // Generates products 1000 to 2999. The table needs this size for a whole read to be worth
    // reporting; the seeded six products would not show one.
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1000 UNION ALL SELECT X + 1 FROM N WHERE X < 2999)"
            " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL,"
            " VR_COMPRA) SELECT 1, X, 'PRODUTO', 'UN', 50, 50, 4 FROM N"_s);
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1000 UNION ALL SELECT X + 1 FROM N WHERE X < 2999)"
            " INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
            " SELECT 1, 1, X, 50, 50 FROM N"_s);
    // Two of the products have a lot each; the others go to their negative lots.
    db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD, NUM_LOTE,"
            " DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL) VALUES (1, 1, 1, 1007, 77, ?, 30, 0,"
            " 30), (2, 1, 1, 1014, 78, ?, 1, 0, 1)"_s,
            {QDate(2027, 6, 1), QDate(2027, 6, 1)});
    ASSERT_TRUE(pedidoAberto({100, 101}));

    struct Caso {
        const char *nome;
        const char *filialMestre;
        QStringList porItem; // statements that may run once per item
        int vinculos;        // lot links: the second order finds the small lot emptied
    };
    // Fragments looked for anywhere in a statement's text. The blank after PV_PED_ITEM matters:
    // without it, inserts into PV_PED_ITEM_LOTVAL would be allowed once per item as well.
    const QStringList sempre{
        // The item's own insert, its last price, its stock movement and its lot takes.
        u"INSERT INTO PV_PED_ITEM "_s,
        u"UPDATE PV_ULTPRECO SET"_s,
        u"SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE"_s,
        u"UPDATE CE_PRODUTOS SET"_s,
        u"CE_ESTOQUEFILIAL"_s,
        u"CE_MOVIMENTO_ESTOQUE"_s,
        u"UPDATE CE_LOTEVALIDADE SET"_s,
    };
    // Items are two units each. Product 1014's lot holds 1, so its item needs a second link on the
    // negative lot: 50 + 1 = 51. That lot is empty for the second order, which therefore has 50.
    // Product 1007's lot of 30 covers both orders.
    for (const Caso &c :
         {Caso{"branch of each item", "N", sempre, kItens + 1},
          Caso{"branch of the window", "S",
               sempre + QStringList{u"UPDATE PV_PED_ITEM SET COD_FIL_EST_FISICO = ? WHERE"
                                    " COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s},
               kItens}}) {
        SCOPED_TRACE(c.nome);
        db.exec(u"UPDATE VD_PARAMETRO SET FIL_MESTRE_BX_ITENSPED = ?"_s,
                {QString::fromLatin1(c.filialMestre)});
        Balcao b(db);
        b.novo("F");
        for (int i = 1; i <= kItens; ++i)
            b.item(1000 + i * 7, 2, 3.5);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const ResultadoGravacaoPedido r = b.grava();
        // Detached at once, so that the counting queries of the test are not judged as part of the
        // save.
        db.setStatementRecorder(nullptr);
        ASSERT_EQ(r, ResultadoGravacaoPedido::Gravado) << boxes.texts().join(u"|"_s).toStdString();
        const int numero = b.estado.NumeroPedidoGravado;
        EXPECT_EQ(count(u"PV_PED_ITEM"_s, u"COD_EMP = 1 AND COD_PED = %1 AND"
                                          " COD_FIL_EST_FISICO = 1"_s.arg(numero)),
                  kItens);
        EXPECT_EQ(count(u"PV_PED_ITEM_LOTVAL"_s, u"COD_PED = %1"_s.arg(numero)), c.vinculos);
        // ADD_FAILURE goes on after reporting, so one run names every offending statement instead
        // of the first.
        for (const tarvo::testing::PlanScan &s :
             tarvo::testing::ScansOfBigTables(db, gravador.statements())) {
            ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql).toStdString();
        }
        for (const db::RecordedStatement &st :
             tarvo::testing::StatementsRunPerRow(gravador.statements(), kItens)) {
            bool ok = false;
            for (const QString &e : c.porItem)
                ok = ok || st.sql.contains(e);
            if (!ok)
                ADD_FAILURE() << "runs " << st.runs << " times for " << kItens << " items\n  "
                              << tarvo::testing::OneLine(st.sql).toStdString();
        }
    }
}

// An existing order of a company of thousands of orders never analysed, rewritten: its hold
// checked under the row lock and its header rewritten by its key, in the first run's plan and in
// the one PostgreSQL reuses after the fifth. Every index led by the company prices like the key
// there, and a shallow one (the empty invoice times) walks all the company's orders.
TEST_F(GravacaoPedido, AnExistingOrderOfACompanyWithThousandsIsRewrittenByItsKey)
{
    Balcao nova(db);
    nova.novo("A", 2);
    nova.item(100, 2, 5);
    ASSERT_EQ(nova.grava(), ResultadoGravacaoPedido::Gravado);
    // Adds orders 1001 to 3000 to the same company, after order 1 has been saved with its natural
    // number. The company column alone now selects 2001 rows, so a plan that relies on it is
    // clearly worse than the key.
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 2000)"
            " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
            " TIPO_MOVTO, SITUACAO, STATUS_PED) SELECT 1, 1000 + X, 1, 7, 3, 10, 1, 'F', 'D'"
            " FROM N"_s);
    Balcao b(db);
    // Takes the hold before recording begins, so that its statements do not mix with those of the
    // save.
    b.existente(1);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_EQ(b.grava(u"reescrito"_s), ResultadoGravacaoPedido::Gravado)
        << boxes.texts().join(u"|"_s).toStdString();
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(value(u"SELECT OBS FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 1"_s).toString(),
              u"reescrito"_s);
    // Exactly one header carries the new note, so the rewrite did not spill over to the company's
    // other orders.
    EXPECT_EQ(count(u"PV_PEDIDO"_s, u"OBS = 'reescrito'"_s), 1);
    std::vector<db::RecordedStatement> regrava;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"SITUACAO FROM PV_PEDIDO"_s) ||
            st.sql.startsWith(u"UPDATE PV_PEDIDO SET COD_DIV = ?"_s))
            regrava.push_back(st);
    // Picks the hold check and the header rewrite by their text. Should either be reworded in the
    // save, this count fails instead of letting the plan check pass over an empty list.
    ASSERT_EQ(regrava.size(), 2u);
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, regrava, tarvo::testing::LargeTables(),
                                                         "existing order by its key");
}
