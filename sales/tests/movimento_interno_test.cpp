/*
 * Saves, reopens, checks and prints internal movements against a seeded database, then reads the
 * tables to see what was written. Digitacao fills the header and item buffers and hands them to
 * GravaMovimentoInterno with callbacks that stand in for the dialogs and record what was shown.
 * The fixture sets the user, the clock and the seed rows before each test. Reopening needs a
 * movement already finalised, so those tests save first, reopen by number and may then save again.
 * The print tests insert their movement directly. The tests on two workstations run on PostgreSQL
 * only.
 */
#include "sales/movimento_interno.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/report/text_print.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <atomic>
#include <functional>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Midnight of the given day, by default in December 2026, the month the fixture's clock is fixed
// in.
QDateTime dia(int d, int m = 12, int a = 2026)
{
    return QDateTime(QDate(a, m, d), QTime(0, 0));
}

// Company 1, branches 1 and 2; pseudo-customer 900 "USO E CONSUMO" (Campinas, visits on
// Mondays) on payment term 10 (one instalment after 28 days), receivables and sales flags "S";
// term 20 pays in three instalments of 33,33 %, 33,33 % and 33,34 % after 30, 60 and 90 days.
// Movement type 5. Products 101 to 107 (bar codes "101" to "107") hold 50 units in each branch.
// Discounts go to supplier 77. Four items per movement unless a test says otherwise; the
// print is offered. User ANA SOUZA ("ANA"), clock 18/12/2026 10:30.
void semeia(db::Database &db)
{
    db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, OBS) VALUES (1, 'DISTRIBUIDORA',"
            " 'OBRIGADO PELA PREFERENCIA')"_s);
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 2, 'FILIAL 2')"_s);
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
            " (1, 50, 'CAMPINAS ', 'SP')"_s);
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
            " ENDERECO, NUMERO, BAIRRO, TELEFONES, CIDADE, UF, CPG, CLIGERCR, CLIGERVDA,"
            " CLICTADESP, CLIHSTPDRDESP, VISITA, FLAG) VALUES (1, 900, 'J', 'USO E CONSUMO',"
            " 'USO E CONSUMO', 'RUA DAS FLORES ', '120', 'CENTRO', '1933334444', 50, 'SP', 10,"
            " 'S', 'S', 0, 'CONSUMO INTERNO', 'SEGUNDA', 'S')"_s);
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOAO')"_s);
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, HAB_VENDA,"
            " HAB_ESTOQUE, HAB_FINANCEIRO) VALUES (1, 5, 'MOV INTERNO', 'S', 'N', 'S', 'N')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO)"
            " VALUES (1, 10, '28 DIAS', 1, 0), (1, 20, '30/60/90', 3, 0)"_s);
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
            " VALUES (1, 10, 1, 100, 28), (1, 20, 1, 33.33, 30), (1, 20, 2, 33.33, 60),"
            " (1, 20, 3, 33.34, 90)"_s);
    // Tests change these one-row parameter tables with an UPDATE before saving. QTD_ITEM_PED
    // decides where a movement is split, and HAB_BXEST_FIL_POR_VDA at "S" goes with items that
    // leave from different branches.
    db.exec(u"INSERT INTO VD_PARAMETRO (QTD_ITEM_PED, HAB_BXEST_FIL_POR_VDA) VALUES (4, 'N')"_s);
    db.exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
    db.exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS, IMP_MOVTO_INTERNO) VALUES"
            " (1, 77, 'S')"_s);
    // The product's 100 units equal the 50 of each branch added up. Product code and bar code are
    // the same number here, so these products cannot show a mix-up of the two; product 301 in a
    // later test does that.
    for (int p = 101; p <= 107; ++p) {
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                " ESTOQUE, EST_FISCAL, PESO_BRUTO) VALUES (1, ?, ?, ?, 'UN', 100, 100, 1.5)"_s,
                {p, QString::number(p), u"PRODUTO %1"_s.arg(p)});
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                " VALUES (1, 1, ?, 50, 50), (1, 2, ?, 50, 50)"_s,
                {p, p});
    }
}

// The context is reached through static calls and outlives a test, so it is cleared before it is
// filled. Full name and nickname differ on purpose of the checks: the movement row stores "ANA"
// while the audit row stores "ANA SOUZA".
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

// The entry window's buffers for one movement, and what its dialogs were asked.
struct Digitacao {
    // Must stay declared before dm, which is built from it: members are initialised in the order
    // of their declaration.
    db::Database &db;
    Tdm_venda dm{db};
    // Set this before grava(): the receivables callback returns it as the user's answer, No unless
    // a test changes it. The counter beside it tells whether the question was asked at all, and
    // how often.
    bool respostaReceber = false;
    int perguntasReceber = 0;
    QList<int> impressos;
    QStringList mensagens;

    // Number 0 starts a new movement with a full header; another number loads that movement for
    // editing, and the customer argument is then ignored. Neither path posts the header, so the
    // save receives it still in insert or edit state. The due date of day 28 is the one a movement
    // on term code 0 puts on its receivable.
    Digitacao(db::Database &database, int numero = 0, int cliente = 900) : db(database)
    {
        dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        dm.tbPedido.ParamByName(u"COD_PED"_s).SetValue(numero);
        dm.tbPedido.Open();
        if (numero == 0) {
            dm.tbPedido.Insert();
            set("COD_EMP", 1);
            set("COD_PED", 0);
            set("COD_DIV", 1);
            set("COD_CLI", cliente);
            set("COD_VEND", 3);
            set("COD_FORMA", 0);
            set("DATA", dia(18));
            set("DT_ENTREGA", dia(18));
            set("DT_VECTO", dia(28));
            set("SITUACAO", u"A"_s);
            set("TIPO_MOVTO", 5);
            set("OBS", u"USO DA LOJA"_s);
        } else {
            dm.tbPedido.Edit();
        }
        // A loaded movement's old items are deleted from the buffer, because each test types its
        // new list from nothing. Without this the old items would be saved along with the new
        // ones.
        dm.tbPed_item.Open();
        if (numero != 0)
            while (!dm.tbPed_item.IsEmpty())
                dm.tbPed_item.Delete();
    }

    void set(const char *f, const QVariant &v)
    {
        dm.tbPedido.FieldByName(QString::fromLatin1(f)).SetValue(v);
    }

    // Shortcut for the seeded products, whose bar code is their code written as text; product 301
    // needs the overload below.
    void item(int produto, double qtd, double preco, double custo, double desconto = 0,
              int filial = 1)
    {
        item(QString::number(produto), qtd, preco, custo, desconto, filial);
    }

    // The item as the entry window keeps it: the product's bar code in COD_PROD.
    void item(const QString &codigo, double qtd, double preco, double custo, double desconto = 0,
              int filial = 1)
    {
        db::Dataset &i = dm.tbPed_item;
        i.Append();
        i.FieldByName(u"ITEM"_s).SetValue(i.RecordCount() + 1);
        i.FieldByName(u"COD_PROD"_s).SetValue(codigo);
        i.FieldByName(u"UNID"_s).SetValue(u"UN"_s);
        i.FieldByName(u"QTD"_s).SetValue(qtd);
        i.FieldByName(u"VR_UNIT"_s).SetValue(preco);
        i.FieldByName(u"DESCONTO"_s).SetValue(desconto);
        // The discount is per unit and the total is net: one unit at 112,50 less 12,50 gives
        // 100,00, and four at 10,00 less 1,00 give 36,00.
        i.FieldByName(u"VR_TOTAL"_s).SetValue(qtd * (preco - desconto));
        i.FieldByName(u"VR_CUSTO"_s).SetValue(custo);
        i.FieldByName(u"CANCELADO"_s).SetValue(u"N"_s);
        i.FieldByName(u"COD_FIL_EST_FISICO"_s).SetValue(filial);
        i.Post();
    }

    // Every dialog is answered by a callback, so the save runs without a window. Printing is
    // always accepted, and the print callback only notes the number, which lets a test compare the
    // movements printed with those saved. The callbacks hold this object, and they are used only
    // while the call lasts.
    ResultadoMovimentoInterno grava()
    {
        DialogosMovimentoInterno d;
        d.incluiContasReceber = [this] {
            ++perguntasReceber;
            return respostaReceber;
        };
        d.desejaImprimir = [] { return true; };
        d.imprime = [this](int n) { impressos << n; };
        d.informa = [this](const QString &t) { mensagens << t; };
        return GravaMovimentoInterno(db, dm.tbPedido, dm.tbPed_item, d);
    }
};

class MovimentoInterno : public ::testing::Test {
protected:
    // Lists the schemas of all the areas a save writes to, from stock to payables. Must stay
    // declared before db, which refers to the database that t owns.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, invoicing::registerInvoicingSchema,
                    commissions::registerCommissionsSchema}};
    db::Database &db = t.db();

    // The clock is fixed because the tests expect exact dates: the last price and the expense
    // payable carry 18/12/2026. A movement's own dates come from Digitacao instead, which uses the
    // same day.
    MovimentoInterno()
    {
        usuario();
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        semeia(db);
    }
    ~MovimentoInterno() override { db::TRyApplicationContext::ResetForTesting(); }

    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params);
    }
    // The text goes straight after FROM, so callers pass a table name with an optional WHERE
    // clause.
    int count(const QString &sql, const QVariantList &params = {})
    {
        return value(u"SELECT COUNT(*) FROM "_s + sql, params).toInt();
    }
    double estoque(int produto, int filial = 1)
    {
        return value(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = ?"
                     " AND COD_PROD = ?"_s,
                     {filial, produto})
            .toDouble();
    }
    // Takes the assignments of an UPDATE as SQL text and applies them to customer 900. Fields left
    // out keep their seeded values, so a test that sets only CPG still has a customer with both
    // flags at "S".
    void cliente(const QString &sets)
    {
        db.exec(u"UPDATE TCLIENTES SET "_s + sets + u" WHERE COD_EMP = 1 AND COD_CLI = 900"_s);
    }
};

// Three items per movement and seven items: three movements of 3, 3 and 1 items, each closed
// with its number shown and its print offered, and one audit row, for the last.
TEST_F(MovimentoInterno, ItemsBeyondTheLimitStartAnotherMovementWithItsOwnNumber)
{
    db.exec(u"UPDATE VD_PARAMETRO SET QTD_ITEM_PED = 3"_s);
    Digitacao m(db);
    for (int p = 101; p <= 107; ++p)
        m.item(p, 2, 10, 6);
    const ResultadoMovimentoInterno r = m.grava();
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();

    EXPECT_EQ(r.numeros, (QList<int>{1, 2, 3}));
    EXPECT_EQ(m.impressos, (QList<int>{1, 2, 3}));
    EXPECT_EQ(m.mensagens,
              (QStringList{u"Número do Movimento -> 1"_s, u"Número do Movimento -> 2"_s,
                           u"Número do Movimento -> 3"_s}));
    const QList<int> itens{3, 3, 1};
    // Each item is worth 2 × 10 = 20 and costs 2 × 6 = 12, so the movements come to 60, 60 and 20
    // at costs of 36, 36 and 12. The highest item number equals the item count, which shows the
    // numbering starting again in each movement: the seventh item typed is item 1 of movement 3.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(count(u"PV_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = ?"_s, {n}), itens[n - 1]);
        EXPECT_EQ(value(u"SELECT MAX(ITEM) FROM PV_PED_ITEM WHERE COD_PED = ?"_s, {n}).toInt(),
                  itens[n - 1]);
        QSqlQuery q = db.exec(u"SELECT SITUACAO, VR_PEDIDO, VR_CUSTO, USUARIO FROM PV_PEDIDO "
                              "WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                              {n});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), u"F"_s);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 20.0 * itens[n - 1]);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 12.0 * itens[n - 1]);
        EXPECT_EQ(q.value(3).toString(), u"ANA"_s);
        EXPECT_EQ(count(u"CR_TITULO WHERE COD_EMP = 1 AND TITULO = ? AND TIPO = 'PD'"_s, {n}), 1);
    }
    EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s), 1);
    EXPECT_EQ(value(u"SELECT COD_PED FROM PV_PEDIDO_AUDITORIA"_s).toInt(), 3);
    // The count covers the whole save, all seven items typed, although the row bears the number of
    // a movement that holds only one.
    EXPECT_EQ(value(u"SELECT QTD_ITENS FROM PV_PEDIDO_AUDITORIA"_s).toInt(), 7);
    EXPECT_EQ(value(u"SELECT ACAO FROM PV_PEDIDO_AUDITORIA"_s).toString(), u"FINALIZADO"_s);
    EXPECT_EQ(value(u"SELECT USUARIO FROM PV_PEDIDO_AUDITORIA"_s).toString(), u"ANA SOUZA"_s);
    for (int p = 101; p <= 107; ++p)
        EXPECT_DOUBLE_EQ(estoque(p), 48) << p;
    EXPECT_EQ(count(u"PV_ULTPRECO WHERE COD_CLI = 900"_s), 7);
    EXPECT_EQ(count(u"CE_MOVIMENTO_ESTOQUE WHERE HISTORICO = 'Faturamento pelo movimento "
                    "interno 3 filial 1'"_s),
              1);
}

// The last price of the customer and product keeps the one before it, dated by the server.
TEST_F(MovimentoInterno, TheLastPriceKeepsThePreviousOne)
{
    // The second save updates the row of the first instead of adding one: the price of 12,345 is
    // kept as 12,35, the earlier 10,00 moves to VR_ANTER, and the final next() finds no second
    // row. Each pass is a new movement for the same customer and product.
    for (const double preco : {10.0, 12.345}) {
        Digitacao m(db);
        m.item(101, 3, preco, 6);
        ASSERT_TRUE(m.grava().ok());
    }
    QSqlQuery q = db.exec(u"SELECT VR_VENDA, VR_ANTER, QTD, DATA FROM PV_ULTPRECO WHERE "
                          "COD_CLI = 900 AND COD_PROD = 101"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 12.35);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 3.0);
    EXPECT_EQ(db::toDate(q.value(3)), QDate(2026, 12, 18));
    EXPECT_FALSE(q.next());
}

// A pseudo-customer that is neither a receivable nor a sale, with an expense account: no
// receivable, and the cost as an expense payable born paid, the movement number in DOC.
TEST_F(MovimentoInterno, AnExpenseCustomerGetsAPaidExpensePayableOfTheCost)
{
    cliente(u"CLIGERCR = 'N', CLIGERVDA = 'N', CLICTADESP = 55"_s);
    // Two payables are there beforehand: the "DP" title 40 sets the next expense number to 41,
    // while the higher "PV" title 90 must not push it to 91.
    db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG) VALUES"
            " (1, 12, 40, 'DP', 'D'), (1, 77, 90, 'PV', 'D')"_s);
    Digitacao m(db);
    m.item(101, 2, 10, 6.5);
    m.item(102, 1, 30, 7);
    const ResultadoMovimentoInterno r = m.grava();
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    ASSERT_EQ(r.numeros, QList<int>{1});

    EXPECT_EQ(count(u"CR_TITULO"_s), 0);
    QSqlQuery q =
        db.exec(u"SELECT TITULO, VR_TOTAL, SITUACAO, DOC, OBS, DT_EMISSAO FROM "
                "CP_TITULOS WHERE COD_EMP = 1 AND COD_FORN = 55 AND TIPO_TITULO = 'DP'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 41); // after the greatest expense title, the discounts aside
    // The cost, 2 × 6,50 + 7,00 = 20,00. The sale value would be 2 × 10 + 30 = 50,00, so the two
    // cannot be confused.
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 20.0);
    EXPECT_EQ(q.value(2).toString(), u"F"_s);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toString(), u"CONSUMO INTERNO"_s);
    EXPECT_EQ(db::toDate(q.value(5)), QDate(2026, 12, 18));
    // The instalment table names its key COD_EMPR, COD_TITULO and TIPO where the title table has
    // COD_EMP, TITULO and TIPO_TITULO. The payment date, equal to the movement's day, is what
    // makes the payable paid.
    QSqlQuery p = db.exec(u"SELECT PARCELA, VR_PARCELA, DT_PAGTO FROM CP_PARCELAS WHERE "
                          "COD_EMPR = 1 AND COD_FORN = 55 AND COD_TITULO = 41 AND TIPO = 'DP'"_s);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(p.value(1).toDouble(), 20.0);
    EXPECT_EQ(db::toDate(p.value(2)), QDate(2026, 12, 18));
    EXPECT_FALSE(p.next());
}

// Three instalments of 33,33 % on 100,00: the last takes the remainder. The discount of
// 12,50 becomes a "PV" payable with one instalment, paid on the movement date.
TEST_F(MovimentoInterno, InstalmentsAddUpToTheMovementAndTheDiscountIsAPaidPayable)
{
    cliente(u"CPG = 20"_s);
    Digitacao m(db);
    m.item(101, 1, 112.50, 60, 12.50);
    const ResultadoMovimentoInterno r = m.grava();
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();

    EXPECT_DOUBLE_EQ(value(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = 1"_s).toDouble(),
                     100.0);
    EXPECT_DOUBLE_EQ(value(u"SELECT VR_DESC FROM PV_PEDIDO WHERE COD_PED = 1"_s).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(value(u"SELECT VALOR FROM CR_TITULO WHERE TITULO = 1"_s).toDouble(), 100.0);
    QSqlQuery q = db.exec(u"SELECT PARCELA, VR_PAR, DT_VECTO FROM CR_PARCELAS WHERE TITULO = 1 "
                          "AND TIPO = 'PD' ORDER BY PARCELA"_s);
    // Each interval counts from the movement date, 18/12, and not from the previous instalment: 30
    // days give 17/01, 60 give 16/02 and 90 give 18/03. The values add up to 33,33 + 33,33 + 33,34
    // = 100,00, the net value after the discount.
    const QList<std::tuple<int, double, QDate>> esperadas{{1, 33.33, QDate(2027, 1, 17)},
                                                          {2, 33.33, QDate(2027, 2, 16)},
                                                          {3, 33.34, QDate(2027, 3, 18)}};
    for (const auto &[parcela, valor, vencimento] : esperadas) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), parcela);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), valor);
        EXPECT_EQ(db::toDate(q.value(2)), vencimento);
    }
    EXPECT_FALSE(q.next());

    QSqlQuery pv = db.exec(u"SELECT T.VR_TOTAL, T.SITUACAO, P.PARCELA, P.VR_PARCELA, P.DT_PAGTO "
                           "FROM CP_TITULOS T JOIN CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP AND "
                           "P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO AND P.TIPO = "
                           "T.TIPO_TITULO WHERE T.COD_FORN = 77 AND T.TITULO = 1 AND "
                           "T.TIPO_TITULO = 'PV'"_s);
    ASSERT_TRUE(pv.next());
    EXPECT_DOUBLE_EQ(pv.value(0).toDouble(), 12.5);
    EXPECT_EQ(pv.value(1).toString(), u"F"_s);
    // The discount payable's single instalment is number 0, whereas the expense payable's is
    // number 1. Code that looks up either one must keep them apart.
    EXPECT_EQ(pv.value(2).toInt(), 0);
    EXPECT_DOUBLE_EQ(pv.value(3).toDouble(), 12.5);
    EXPECT_EQ(db::toDate(pv.value(4)), QDate(2026, 12, 18));
    EXPECT_FALSE(pv.next());
}

// A customer on term code 0 is asked whether the movement goes to receivables: Yes writes one
// instalment 0 of the whole value due on the movement's due date, No writes nothing. With
// no discount there is no discount payable.
TEST_F(MovimentoInterno, TermCodeZeroAsksWhetherTheReceivableIsWritten)
{
    // With CLIGERCR at "N" the receivable of the Yes pass can be put down to the answer and not to
    // the customer's flag.
    cliente(u"CPG = 0, CLIGERCR = 'N'"_s);
    for (const bool sim : {true, false}) {
        SCOPED_TRACE(sim);
        // Both passes share one database, so the receivable of the Yes pass has to go before the
        // No pass counts zero. Instalments are deleted before their titles.
        db.exec(u"DELETE FROM CR_PARCELAS"_s);
        db.exec(u"DELETE FROM CR_TITULO"_s);
        Digitacao m(db);
        m.respostaReceber = sim;
        m.item(101, 1, 40, 30);
        const ResultadoMovimentoInterno r = m.grava();
        ASSERT_TRUE(r.ok()) << r.erro.toStdString();
        EXPECT_EQ(m.perguntasReceber, 1);
        EXPECT_EQ(count(u"CR_TITULO"_s), sim ? 1 : 0);
        QSqlQuery q = db.exec(u"SELECT PARCELA, VR_PAR, DT_VECTO FROM CR_PARCELAS"_s);
        ASSERT_EQ(q.next(), sim);
        if (sim) {
            EXPECT_EQ(q.value(0).toInt(), 0);
            EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 40.0);
            EXPECT_EQ(db::toDate(q.value(2)), QDate(2026, 12, 28));
        }
        EXPECT_EQ(count(u"CP_TITULOS"_s), 0);
    }
}

// A failure at an item's stock exit rolls its movement back whole and stops the save; the
// movements committed before it stay.
TEST_F(MovimentoInterno, AFailedStockExitLeavesItsMovementUnwrittenAndStops)
{
    db.exec(u"UPDATE VD_PARAMETRO SET QTD_ITEM_PED = 3"_s);

    struct Caso {
        int itens;
        int falhaEm;
        QList<int> gravados;
    };
    // In the first case the third item fails, and the two before it must not remain either. In the
    // second, items 104 to 106 form the second movement and 105 fails: movement 1 stays with its
    // three items, the rest is not tried. That movement still gets number 1, because the first
    // case left nothing behind.
    for (const Caso &caso : {Caso{3, 103, {}}, Caso{7, 105, {1}}}) {
        SCOPED_TRACE(caso.falhaEm);
        // Lives for one pass only. The second case needs product 103 to go through, so the failure
        // set on it must be gone by then.
        const tarvo::testing::FalhaAoGravar falha(
            db, u"CE_MOVIMENTO_ESTOQUE"_s, u"Estoque indisponível para o produto."_s,
            tarvo::testing::FalhaAoGravar::Insere, u"NEW.COD_PROD = %1"_s.arg(caso.falhaEm));
        Digitacao m(db);
        for (int p = 101; p < 101 + caso.itens; ++p)
            m.item(p, 1, 10, 5);
        const ResultadoMovimentoInterno r = m.grava();
        EXPECT_TRUE(r.erro.contains(u"Estoque indisponível para o produto."_s))
            << r.erro.toStdString();
        EXPECT_EQ(r.numeros, caso.gravados);
        EXPECT_EQ(count(u"PV_PEDIDO"_s), int(caso.gravados.size()));
        EXPECT_EQ(count(u"PV_PED_ITEM"_s), 3 * int(caso.gravados.size()));
        EXPECT_EQ(count(u"CR_TITULO"_s), int(caso.gravados.size()));
        // Even with movement 1 committed there is no audit row: it belongs to the end of a
        // complete save, which a failure never reaches.
        EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s), 0);
        // A unit is missing only for products 101 to 103 in the second case, those of the
        // committed movement; all others must be back at, or still at, 50.
        for (int p = 101; p <= 107; ++p)
            EXPECT_DOUBLE_EQ(estoque(p), caso.gravados.isEmpty() || p > 103 ? 50 : 49) << p;
        // An open transaction here would swallow the next pass and hide whether its rollback
        // worked.
        EXPECT_FALSE(db.inTransaction());
    }
}

// Reopening gives each item back to the branch it left, removes the receivable, the discount
// and the expense payables, and opens the movement; saving it again keeps its number.
TEST_F(MovimentoInterno, ReopeningReturnsTheStockToItsBranchesAndRemovesTheTitles)
{
    db.exec(u"UPDATE VD_PARAMETRO SET HAB_BXEST_FIL_POR_VDA = 'S'"_s);
    // CLIGERCR stays at "S", so this customer gets a receivable as well as the expense payable,
    // and the reopening has titles of both kinds to remove.
    cliente(u"CLIGERVDA = 'N', CLICTADESP = 55"_s);
    {
        Digitacao m(db);
        m.item(101, 4, 10, 6, 1, 1);
        m.item(102, 3, 10, 6, 0, 2);
        ASSERT_TRUE(m.grava().ok());
    }
    ASSERT_DOUBLE_EQ(estoque(101, 1), 46);
    ASSERT_DOUBLE_EQ(estoque(102, 2), 47);
    // One payable is the discount, 4 × 1,00 = 4,00, and the other the expense. Their presence is
    // asserted so that the zero counts after reopening mean a removal.
    ASSERT_EQ(count(u"CP_TITULOS"_s), 2);

    QString mensagem;
    ASSERT_TRUE(ReabreMovimentoInterno(db, 1, 1, mensagem)) << mensagem.toStdString();
    EXPECT_DOUBLE_EQ(estoque(101, 1), 50);
    EXPECT_DOUBLE_EQ(estoque(102, 2), 50);
    // Product 102 left from branch 2, so branch 1 must not have gained the 3 units: it would show
    // 53 if the return went by the movement's branch.
    EXPECT_DOUBLE_EQ(estoque(102, 1), 50);
    EXPECT_EQ(value(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 1"_s).toString(), u"A"_s);
    for (const char *tabela : {"CR_TITULO", "CR_PARCELAS", "CP_TITULOS", "CP_PARCELAS"})
        EXPECT_EQ(count(QString::fromLatin1(tabela)), 0) << tabela;
    // One row for each item, and both name filial 1, the movement's own branch, although product
    // 102 went back to branch 2.
    EXPECT_EQ(count(u"CE_MOVIMENTO_ESTOQUE WHERE HISTORICO = 'Estorno de faturamento pelo "
                    "movimento interno 1 filial 1'"_s),
              2);
    // A second reopening of the same movement moves nothing.
    EXPECT_FALSE(ReabreMovimentoInterno(db, 1, 1, mensagem));
    EXPECT_DOUBLE_EQ(estoque(101, 1), 50);

    // The reopened movement takes an entirely new item list: 1 × 10 + 2 × 10 = 30,00. Products 101
    // and 102 are no longer in it, so only 103 and 104 leave stock this time.
    Digitacao alterado(db, 1);
    alterado.item(103, 1, 10, 6);
    alterado.item(104, 2, 10, 6);
    const ResultadoMovimentoInterno r = alterado.grava();
    ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    EXPECT_EQ(r.numeros, QList<int>{1});
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 1);
    EXPECT_EQ(value(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 1"_s).toString(), u"F"_s);
    EXPECT_EQ(value(u"SELECT MAX(ITEM) FROM PV_PED_ITEM WHERE COD_PED = 1"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(value(u"SELECT VR_PEDIDO FROM PV_PEDIDO WHERE COD_PED = 1"_s).toDouble(),
                     30.0);
    // The discount of the first save is not recomputed by an alteration.
    EXPECT_DOUBLE_EQ(value(u"SELECT VR_DESC FROM PV_PEDIDO WHERE COD_PED = 1"_s).toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(estoque(103, 1), 49);
    EXPECT_DOUBLE_EQ(estoque(101, 1), 50);
    // One row for each of the two saves; the reopening adds none here.
    EXPECT_EQ(count(u"PV_PEDIDO_AUDITORIA"_s), 2);
}

// Two windows hold the same reopened movement: the first save finalises it, the second finds
// it finalised and writes nothing, so its stock leaves once.
TEST_F(MovimentoInterno, AMovementFinalisedMeanwhileIsNotFinalisedAgain)
{
    cliente(u"CLIGERCR = 'N', CLIGERVDA = 'N', CLICTADESP = 55"_s);
    {
        Digitacao m(db);
        m.item(101, 4, 10, 6);
        ASSERT_TRUE(m.grava().ok());
    }
    QString mensagem;
    ASSERT_TRUE(ReabreMovimentoInterno(db, 1, 1, mensagem)) << mensagem.toStdString();
    ASSERT_DOUBLE_EQ(estoque(101), 50);
    // Both windows load the movement while it is open, so the second still holds "A" in its buffer
    // when the first save has already finalised it. The refusal therefore has to rest on the state
    // stored in the database at the moment of saving. Were the buffer believed, product 102 would
    // drop to 45 and the item list would be replaced.
    Digitacao primeira(db, 1);
    Digitacao segunda(db, 1);
    primeira.item(101, 2, 10, 6);
    segunda.item(102, 5, 10, 6);
    ASSERT_TRUE(primeira.grava().ok());
    const ResultadoMovimentoInterno r = segunda.grava();
    EXPECT_EQ(r.erro, u"Pedido já finalizado, por favor verifique!"_s);
    EXPECT_DOUBLE_EQ(estoque(101), 48);
    EXPECT_DOUBLE_EQ(estoque(102), 50);
    EXPECT_EQ(value(u"SELECT COD_PROD FROM PV_PED_ITEM WHERE COD_PED = 1"_s).toString().trimmed(),
              u"101"_s);
}

// The same on two workstations at once, movement after movement: each reopened movement is
// finalised by one of them only.
TEST_F(MovimentoInterno, TwoWorkstationsSavingOneReopenedMovementFinaliseItOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    cliente(u"CLIGERCR = 'N', CLIGERVDA = 'N', CLICTADESP = 55"_s);
    constexpr int kMovimentos = 6;
    // Prepares movements 1 to 6, each saved and reopened, so the stock is back at 50 before the
    // race starts. The numbers follow from an empty movement table, which is why i + 1 can be
    // used.
    for (int i = 0; i < kMovimentos; ++i) {
        Digitacao m(db);
        m.item(101, 1, 10, 6);
        ASSERT_TRUE(m.grava().ok());
        QString mensagem;
        ASSERT_TRUE(ReabreMovimentoInterno(db, 1, i + 1, mensagem)) << mensagem.toStdString();
    }
    ASSERT_DOUBLE_EQ(estoque(101), 50);
    // One counter for each workstation, so neither writes to the other's. Both try all six
    // movements; every loser must get the finalised message, and the wins of the two together must
    // be exactly six, leaving 50 − 6 = 44 units.
    int gravados[2] = {0, 0};
    onTwoWorkstations(t, u"estação"_s, [&](int estacao, db::Database &on) {
        for (int numero = 1; numero <= kMovimentos; ++numero) {
            Digitacao m(on, numero);
            m.item(101, 1, 10, 6);
            const ResultadoMovimentoInterno r = m.grava();
            if (r.ok())
                ++gravados[estacao];
            else
                EXPECT_EQ(r.erro, u"Pedido já finalizado, por favor verifique!"_s);
        }
    });
    EXPECT_EQ(gravados[0] + gravados[1], kMovimentos);
    EXPECT_DOUBLE_EQ(estoque(101), 50 - kMovimentos);
}

// A product whose bar code is not its code: the item keeps the bar code, the stock and the
// last price move by the product's own code, and the reopening gives it back there.
TEST_F(MovimentoInterno, AProductWhoseBarCodeDiffersFromItsCodeMovesItsOwnStock)
{
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID, ESTOQUE,"
            " EST_FISCAL) VALUES (1, 301, '7891000100103', 'AGUA MINERAL 500ML', 'UN', 20, 20)"_s);
    // Stock exists under code 301 in branch 1 only. Five units out leave 15, and reopening has to
    // find the same row again from the bar code stored in the item to reach 20.
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
            " VALUES (1, 1, 301, 20, 20)"_s);
    {
        Digitacao m(db);
        m.item(u"7891000100103"_s, 5, 2.5, 1.2);
        const ResultadoMovimentoInterno r = m.grava();
        ASSERT_TRUE(r.ok()) << r.erro.toStdString();
    }
    EXPECT_DOUBLE_EQ(estoque(301), 15);
    EXPECT_EQ(value(u"SELECT COD_PROD FROM PV_PED_ITEM WHERE COD_PED = 1"_s).toString().trimmed(),
              u"7891000100103"_s);
    EXPECT_DOUBLE_EQ(
        value(u"SELECT VR_VENDA FROM PV_ULTPRECO WHERE COD_CLI = 900 AND COD_PROD = 301"_s)
            .toDouble(),
        2.5);

    QString mensagem;
    ASSERT_TRUE(ReabreMovimentoInterno(db, 1, 1, mensagem)) << mensagem.toStdString();
    EXPECT_DOUBLE_EQ(estoque(301), 20);
}

// A receivable with a paid instalment blocks the reopening before anything changes: the movement
// stays finalised, its title remains and the 4 units stay out, leaving 46. The caller learns the
// reason from the message argument.
TEST_F(MovimentoInterno, AMovementWithAPaidInstalmentIsNotReopened)
{
    {
        Digitacao m(db);
        m.item(101, 4, 10, 6);
        ASSERT_TRUE(m.grava().ok());
    }
    db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE TITULO = 1"_s, {dia(19)});
    QString mensagem;
    EXPECT_FALSE(ReabreMovimentoInterno(db, 1, 1, mensagem));
    EXPECT_EQ(mensagem, u"Titulo ja teve baixa não poder ser modificado"_s);
    EXPECT_EQ(value(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 1"_s).toString(), u"F"_s);
    EXPECT_EQ(count(u"CR_TITULO"_s), 1);
    EXPECT_DOUBLE_EQ(estoque(101), 46);
}

TEST_F(MovimentoInterno, TheChecksBeforeTheSaveRefuseWhatCannotBeFinalised)
{
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO) VALUES (1, 8, 1, 'F')"_s);
    EXPECT_TRUE(MovimentoJaFinalizado(db, 1, 1, 8));
    // Movement 8 belongs to branch 1. Asking for the same number under branch 2 finds nothing
    // finalised, so the branch is part of the key.
    EXPECT_FALSE(MovimentoJaFinalizado(db, 1, 2, 8));
    struct Caso {
        int numero;
        int tipo;
        QString rotulo;
        QString mensagem;
    };
    // Each refused case breaks one rule only, so its message identifies the check: the draft
    // label, the finalised movement 8, and type 0. The last case keeps the valid label and type
    // with a new number, and its empty text means the save may go on.
    const QList<Caso> casos{
        {0, 5, u"PED RASCUNHO AFV"_s, u"Não é permitido finalizar um Pedido Rascunho AFV!"_s},
        {8, 5, u"MOV INTERNO"_s, u"Pedido já finalizado, por favor verifique!"_s},
        {0, 0, u"MOV INTERNO"_s, u"Tipo de Movimento não cadastrado para Movimento Interno."_s},
        {0, 5, u"MOV INTERNO"_s, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // The header is built field by field instead of being read from the table, so the type
        // label can be set freely. These four fields are all the check is given; a check that
        // reads another one needs it added here.
        db::Dataset pedido(&db, db::Dataset::Kind::Client);
        pedido.addField(u"COD_EMP"_s, db::FieldType::Integer);
        pedido.addField(u"COD_PED"_s, db::FieldType::Integer);
        pedido.addField(u"TIPO_MOVTO"_s, db::FieldType::Integer);
        pedido.addField(u"APELIDO_TIPO_MOVTO"_s, db::FieldType::String, db::FieldKind::Data, 30);
        pedido.CreateDataSet();
        pedido.Append();
        pedido.FieldByName(u"COD_EMP"_s).SetValue(1);
        pedido.FieldByName(u"COD_PED"_s).SetValue(c.numero);
        pedido.FieldByName(u"TIPO_MOVTO"_s).SetValue(c.tipo);
        pedido.FieldByName(u"APELIDO_TIPO_MOVTO"_s).SetValue(c.rotulo);
        pedido.Post();
        EXPECT_EQ(VerificaFinalizacaoMovimentoInterno(db, pedido, 1), c.mensagem);
    }
}

class ImpressaoMovimentoInterno : public MovimentoInterno {
protected:
    // Movement 12: three items of 100,00 in all at a cost of 80,00.
    void movimento(double desconto = 0)
    {
        // Inserted directly, without the save, so no stock, titles or last prices are touched and
        // a change in saving does not disturb the print tests.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
                " SITUACAO, DATA, DT_VECTO, OBS) VALUES (1, 12, 1, 900, 3, 10, 'F', ?, ?,"
                " 'USO DA LOJA')"_s,
                {dia(18), dia(28)});
        // VR_TOTAL is stored gross here, quantity times unit price, with the discount left in its
        // own column. Digitacao stores it net, so the two kinds of rows are not interchangeable.
        const auto item = [&](int n, int produto, double qtd, double unit, double custo,
                              double desc, const char *cancelado = "N") {
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                    " VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO) VALUES (1, 12, ?, ?, 'UN',"
                    " ?, ?, ?, ?, ?, ?)"_s,
                    {n, QString::number(produto), qtd, unit, desc, qtd * unit, custo,
                     QString::fromLatin1(cancelado)});
        };
        // The valid items add up to 2 × 25 + 30 + 20 = 100,00, at a cost of 2 × 20 + 24 + 16 =
        // 80,00.
        item(1, 101, 2, 25, 20, desconto);
        item(2, 102, 1, 30, 24, 0);
        item(3, 103, 1, 20, 16, 0);
        // A cancelled item of 9 × 99 = 891,00, large enough to upset the totals visibly if the
        // print counted it.
        item(4, 104, 9, 99, 99, 0, "S");
    }

    // The print ends its lines with CR LF and the split is at LF only, so every complete line
    // keeps its CR. That is why an empty line compares equal to "\r" and not to an empty array.
    static QList<QByteArray> linhas(const report::TextPrint &p) { return p.bytes().split('\n'); }

    // Reads a reference file from the test data folder. It is opened without the text flag, so CR
    // LF pairs arrive unchanged and the comparison is byte for byte. EXPECT is used because ASSERT
    // cannot return from a function that gives back a value; a missing file yields empty bytes and
    // fails the comparison too.
    static QByteArray esperado(const char *arquivo)
    {
        QFile f(QStringLiteral(TARVO_TEST_DATA "/") + QString::fromLatin1(arquivo));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo;
        return f.readAll();
    }
};

TEST_F(ImpressaoMovimentoInterno, TheTextPrintMatchesItsReferenceFile)
{
    movimento();
    const report::TextPrint p = MontaImpressaoMovimentoInterno(db, 1, 12);
    EXPECT_EQ(p.bytes(), esperado("movimento_interno_3_itens.txt"));

    const QList<QByteArray> l = linhas(p);
    // The items start after the heading rule; twelve empty lines fill the item area to 15.
    const qsizetype primeiro = l.indexOf(QByteArray(79, '-') + '\r', 6) + 1;
    // indexOf gives −1 when no rule is found, which the + 1 turns into 0. This stops the test
    // before that 0 is taken for a real first item line.
    ASSERT_GT(primeiro, 0);
    EXPECT_TRUE(l[primeiro].startsWith(" 1  101 PRODUTO 101"));
    for (qsizetype i = primeiro + 3; i < primeiro + 15; ++i)
        EXPECT_EQ(l[i], "\r") << i;
    EXPECT_EQ(l[primeiro + 15], QByteArray(79, '-') + '\r');
    // The middle figure is the gain over cost: (100,00 − 80,00) / 80,00 = 25,00 %.
    EXPECT_TRUE(p.bytes().contains("  (99  25,00 99)\r\n"));
    EXPECT_TRUE(p.bytes().endsWith("\f\r\n"));
}

// A discount prints its line and the net value; a customer flagged "N" gets no collection
// texts, the visit day stays.
TEST_F(ImpressaoMovimentoInterno, TheDiscountAndTheCollectionTextsFollowTheMovement)
{
    movimento(2.5);
    cliente(u"FLAG = 'N'"_s);
    const QByteArray b = MontaImpressaoMovimentoInterno(db, 1, 12).bytes();
    // The discount is printed in two layouts, 56 + 8 + 3 and 54 + 8 + 5 characters before the
    // value, so both place it from column 67 on. The amount is 2 units × 2,50 = 5,00, which leaves
    // a net value of 95,00.
    const QByteArray desconto1 =
        QByteArray(56, ' ') + "Desconto" + QByteArray(3, ' ') + "        5,00\r\n";
    const QByteArray desconto2 =
        QByteArray(54, ' ') + "Desconto" + QByteArray(5, ' ') + "        5,00\r\n";
    EXPECT_TRUE(b.contains(desconto1));
    EXPECT_TRUE(b.contains(desconto2));
    EXPECT_EQ(b.count(QByteArray(54, ' ') + "Valor liquido       95,00\r\n"), 2);
    EXPECT_TRUE(b.contains("--------------------------   \r\n"));
    // The gain follows the net value: (95,00 − 80,00) / 80,00 = 18,75 %, down from the 25,00 % of
    // the print without a discount.
    EXPECT_TRUE(b.contains("SEGUNDA  (99  18,75 99)"));
    EXPECT_FALSE(b.contains("28 DIAS"));
}

TEST_F(ImpressaoMovimentoInterno, ThePrintGoesToThePrinterPath)
{
    movimento();
    // A folder of its own: another run on this machine prints at the same moment.
    const QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"tarvo_movimento_interno.prn"_s);
    // The path is passed in place of a printer, and the file must hold exactly the bytes that the
    // print builder returns.
    Impr_pedido(db, 1, 12, arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), MontaImpressaoMovimentoInterno(db, 1, 12).bytes());
    f.close();
    // A path that cannot be opened raises an Error, so the caller is told that nothing was
    // printed.
    EXPECT_THROW(Impr_pedido(db, 1, 12, u"/nao/existe/impressora.prn"_s), Error);
}

// Two workstations saving expense movements at once never number two payables alike.
// Two desks over the same products, their items in opposite order, by each road that moves
// stock: new movements, their reopening and their saving again. The stock rows are taken in
// code order before any moves, so no road deadlocks and the stock ends exact.
TEST_F(MovimentoInterno, EveryRoadOverTheSameProductsInOppositeOrderNeverDeadlocks)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    cliente(u"CLIGERCR = 'N', CLIGERVDA = 'N', CLICTADESP = 55"_s);
    constexpr int porEstacao = 6;
    const QList<int> itens[] = {{101, 102, 103}, {103, 102, 101}};
    // Filled by the first road and read by the other two, so the roads must run in the order they
    // are listed. Each workstation reopens and saves only its own movements; what they share is
    // the stock of the three products.
    QList<int> numeros[2];
    // A failed save is turned into an exception, which ends the road and reaches ASSERT_NO_THROW.
    // If the result were merely returned, a deadlock reported as a save error would show up only
    // as a wrong stock figure.
    const auto digita = [&](Digitacao &m, int estacao) {
        for (const int produto : itens[estacao])
            m.item(produto, 1, 10, 4);
        const ResultadoMovimentoInterno r = m.grava();
        if (!r.ok())
            throw Error(r.erro);
        return r.numeros;
    };
    // Twelve movements take one unit of each product: 50 − 2 × 6 = 38 after the new movements, 50
    // again after the reopening and 38 after saving once more.
    const struct {
        const char *caminho;
        std::function<void(int estacao, db::Database &on)> faz;
        double estoqueDepois;
    } caminhos[] = {
        {"new movements",
         [&](int estacao, db::Database &on) {
             for (int i = 0; i < porEstacao; ++i) {
                 Digitacao m(on);
                 numeros[estacao] << digita(m, estacao);
             }
         },
         50 - 2 * porEstacao},
        {"reopening",
         [&](int estacao, db::Database &on) {
             for (const int numero : numeros[estacao]) {
                 QString mensagem;
                 if (!ReabreMovimentoInterno(on, 1, numero, mensagem))
                     throw Error(mensagem);
             }
         },
         50},
        {"saving again",
         [&](int estacao, db::Database &on) {
             for (const int numero : numeros[estacao]) {
                 Digitacao m(on, numero);
                 digita(m, estacao);
             }
         },
         50 - 2 * porEstacao},
    };
    for (const auto &c : caminhos) {
        SCOPED_TRACE(c.caminho);
        ASSERT_NO_THROW(onTwoWorkstations(t, u"estação"_s, c.faz));
        for (const int produto : {101, 102, 103})
            EXPECT_DOUBLE_EQ(estoque(produto), c.estoqueDepois) << produto;
    }
    EXPECT_EQ(numeros[0].size() + numeros[1].size(), 2 * porEstacao);
}

// Thirty expense movements are saved by two connections at once. Each needs the next "DP" number,
// taken from the greatest one present, so two saves reading the same maximum would produce the
// same title. Thirty rows with thirty different numbers show that they do not.
TEST_F(MovimentoInterno, TwoConnectionsNeverShareAnExpensePayableNumber)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    cliente(u"CLIGERCR = 'N', CLIGERVDA = 'N', CLICTADESP = 55"_s);
    constexpr int porEstacao = 15;
    // Atomic because both workstations may add to it at the same moment.
    std::atomic<int> falhas{0};
    onTwoWorkstations(t, u"estação"_s, [&](int, db::Database &on) {
        for (int i = 0; i < porEstacao; ++i) {
            Digitacao m(on);
            m.item(101, 1, 10, 4);
            if (!m.grava().ok())
                ++falhas;
        }
    });
    // Comes first because a failed save would lower the counts below and look like a numbering
    // fault.
    ASSERT_EQ(falhas.load(), 0);
    EXPECT_EQ(count(u"CP_TITULOS WHERE TIPO_TITULO = 'DP'"_s), 2 * porEstacao);
    EXPECT_EQ(
        value(u"SELECT COUNT(DISTINCT TITULO) FROM CP_TITULOS WHERE TIPO_TITULO = 'DP'"_s).toInt(),
        2 * porEstacao);
    // DOC holds the movement number, so thirty different values show that the movements were
    // numbered apart as well.
    EXPECT_EQ(
        value(u"SELECT COUNT(DISTINCT DOC) FROM CP_TITULOS WHERE TIPO_TITULO = 'DP'"_s).toInt(),
        2 * porEstacao);
}

} // namespace
