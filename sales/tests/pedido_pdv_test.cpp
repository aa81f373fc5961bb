/*
 * Tests how a register's sale becomes an order in the database. A Venda holds the sale in memory:
 * its constructor fills header, items and taxes, and the test adds payments, coupon and NFC-e as
 * needed. InserePedidoVendaPDV then writes the sale and puts the new order number back in the
 * header, which the tests use to query rows, totals, stock and titles, or they check that a
 * failure left nothing behind. Register lookup and voided NFC-e numbers are tested on their own.
 * The default customer is a global, set and cleared by the fixture.
 */
#include "sales/pedido_pdv.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_rules.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QSqlQuery>

#include <atomic>
#include <functional>
#include <memory>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

// Registers 5 and 15 of company 1 (register 15 carries another printer, rounding and default
// customer), customers 7 (term 10) and 50 (register 5's default), products 10, 11 and 12 with 50
// in stock at branch 1.
void seed(db::Database &db)
{
    // The two registers differ in default customer, MODIMPECF and calculation form, so a lookup of
    // 5 that picked up 15 instead would show in each value read.
    db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, CLI_PDR, MODIMPECF, "
            "FORMA_DE_CALCULO) VALUES (1, 5, 'CAIXA 05', 50, '3', 1),"
            " (1, 15, 'CAIXA 15', 60, '0', 2)"_s);
    // The two flags come in three combinations: S/S for customer 7, N/S for 50 and N/N for 60. The
    // register lookup test expects a different marker for each.
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CPG, CLIGERCR, CLIGERVDA) "
            "VALUES (1, 7, 'MERCADO SOL', 10, 'S', 'S'), (1, 50, 'CONSUMIDOR', 10, 'N', 'S'),"
            " (1, 60, 'CONSUMIDOR LOJA 2', 10, 'N', 'N')"_s);
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO, TIPO_VENCIMENTO) "
            "VALUES (1, 10, '30 DIAS', 30, 0)"_s);
    // A single instalment of 100% after 30 days: a sale of 17/12/2026 falls due on 16/01/2027, as
    // the receivable test expects.
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) "
            "VALUES (1, 10, 1, 100, 30)"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, EST_FISCAL) "
            "VALUES (1, 10, 'ARROZ', 'UN', 50, 50), (1, 11, 'FEIJAO', 'UN', 50, 50),"
            " (1, 12, 'CAFE', 'UN', 50, 50)"_s);
    // The stock helper of the fixture reads these branch rows, not the ESTOQUE of CE_PRODUTOS, so
    // the expected balances all start from the 50 given here.
    db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL, "
            "QTD_EMPENHO) VALUES (1, 1, 10, 50, 50, 0), (1, 1, 11, 50, 50, 0),"
            " (1, 1, 12, 50, 50, 0)"_s);
}

// One line of a sale as a test spells it out. Product, quantity and unit price are given in that
// order; the remaining members have defaults, so a test names them only when they matter to it.
struct Item {
    const char *produto;
    double qtd;
    double unitario;
    // Taken off each unit, not off the line: 2 units at 10 with 0,5 off make 2 × 9,5 = 19.
    double desconto = 0;
    // "S" marks a cancelled line, which still counts in the order's totals but moves no stock.
    const char *cancelado = "N";
    // Cost of one unit: the 2 + 1 + 3 units of the first test give an order cost of 24.
    double custo = 4;
    // A percentage of the line's total, rounded line by line: 19, 7,25 and 15 at 2% give 0,38 +
    // 0,14 + 0,30 = 0,82.
    double comissao = 2;
};

// The record sets of one sale as the capture fills them, display columns included.
struct Venda {
    db::Dataset pedido;
    db::Dataset itens;
    db::Dataset impostos;
    db::Dataset formas;
    db::Dataset cupom;
    db::Dataset nfce;
    // Holds the addresses of the six sets above, so it is declared after them and a Venda must
    // stay where it was built: a copy of this member would still point at the first object's sets.
    VendaPDV sale{&pedido, &itens, &impostos, &formas, &cupom, &nfce, false};

    // Leaves one posted header, one item record per line and one tax record per item, while
    // payments, coupon and NFC-e are defined but empty. An empty list of lines gives a sale
    // without items, which is a case of its own below.
    Venda(int cliente, const char *situacao, const QList<Item> &linhas, double descontoPedido = 0,
          const QString &campoExtra = QString())
    {
        using db::FieldType;
        // Goes in ahead of the regular columns and before CreateDataSet, which builds the set from
        // the definitions made so far.
        if (!campoExtra.isEmpty())
            pedido.addFieldDef(campoExtra, FieldType::String, 20);
        // The totals VR_PEDIDO, VR_CUSTO and VR_COMISSAO are defined but never filled here, so the
        // figures the tests find afterwards were worked out by the sale. RAZAO_SOCIAL, NOME_VEND
        // and SETOR are the display columns.
        for (const auto &[nome, tipo] :
             QList<std::pair<QString, FieldType>>{{u"COD_EMP"_s, FieldType::Integer},
                                                  {u"COD_PED"_s, FieldType::Integer},
                                                  {u"COD_DIV"_s, FieldType::Integer},
                                                  {u"COD_CLI"_s, FieldType::Integer},
                                                  {u"COD_PAGTO"_s, FieldType::Integer},
                                                  {u"SITUACAO"_s, FieldType::String},
                                                  {u"DATA"_s, FieldType::DateTime},
                                                  {u"VR_PEDIDO"_s, FieldType::Float},
                                                  {u"VR_CUSTO"_s, FieldType::Float},
                                                  {u"VR_COMISSAO"_s, FieldType::Float},
                                                  {u"VR_DESC"_s, FieldType::Float},
                                                  {u"AUTORIZACAO"_s, FieldType::String},
                                                  {u"NUMVENPDV"_s, FieldType::String},
                                                  {u"COD_VEND"_s, FieldType::Integer},
                                                  {u"USUARIO"_s, FieldType::String},
                                                  {u"DT_ENTREGA"_s, FieldType::DateTime},
                                                  {u"PERC_DESC_TOTAL"_s, FieldType::Float},
                                                  {u"TIPO_PERC_DESC_TOTAL"_s, FieldType::Integer},
                                                  {u"RAZAO_SOCIAL"_s, FieldType::String},
                                                  {u"NOME_VEND"_s, FieldType::String},
                                                  {u"SETOR"_s, FieldType::String}})
            pedido.addFieldDef(nome, tipo, tipo == FieldType::String ? 50 : 0);
        pedido.CreateDataSet();
        // Number 900 is only provisional: a written sale replaces it, and a sale that writes
        // nothing keeps it. The date is the day before the fixture's clock, so a test can tell the
        // register's time from the server's.
        pedido.Append();
        set(pedido, {{u"COD_EMP"_s, 1},
                     {u"COD_PED"_s, 900},
                     {u"COD_DIV"_s, 1},
                     {u"COD_CLI"_s, cliente},
                     {u"SITUACAO"_s, QString::fromLatin1(situacao)},
                     {u"DATA"_s, QDateTime(QDate(2026, 12, 17), QTime(15, 42, 10))},
                     {u"VR_DESC"_s, descontoPedido},
                     {u"NUMVENPDV"_s, u"123-5"_s},
                     {u"RAZAO_SOCIAL"_s, u"MERCADO SOL"_s},
                     {u"NOME_VEND"_s, u"BALCAO"_s},
                     {u"SETOR"_s, u"LOJA"_s}});
        pedido.Post();

        for (const auto &[nome, tipo] :
             QList<std::pair<QString, FieldType>>{{u"COD_EMP"_s, FieldType::Integer},
                                                  {u"COD_PED"_s, FieldType::Integer},
                                                  {u"ITEM"_s, FieldType::Integer},
                                                  {u"COD_PROD"_s, FieldType::String},
                                                  {u"UNID"_s, FieldType::String},
                                                  {u"QTD"_s, FieldType::Float},
                                                  {u"VR_UNIT"_s, FieldType::Float},
                                                  {u"DESCONTO"_s, FieldType::Float},
                                                  {u"VR_TOTAL"_s, FieldType::Float},
                                                  {u"VR_CUSTO"_s, FieldType::Float},
                                                  {u"COMISSAO"_s, FieldType::Float},
                                                  {u"CANCELADO"_s, FieldType::String},
                                                  {u"DESCRICAO"_s, FieldType::String},
                                                  {u"UNID2"_s, FieldType::String}})
            itens.addFieldDef(nome, tipo, tipo == FieldType::String ? 30 : 0);
        itens.CreateDataSet();
        int n = 11; // the register's own numbering, which the order does not keep
        // Each line is posted in the order given, which is the order the stored items are expected
        // to follow once renumbered from 1.
        for (const Item &i : linhas) {
            itens.Append();
            set(itens, {{u"COD_EMP"_s, 1},
                        {u"COD_PED"_s, 900},
                        {u"ITEM"_s, n++},
                        {u"COD_PROD"_s, QString::fromLatin1(i.produto)},
                        {u"UNID"_s, u"UN"_s},
                        {u"QTD"_s, i.qtd},
                        {u"VR_UNIT"_s, i.unitario},
                        {u"DESCONTO"_s, i.desconto},
                        {u"VR_TOTAL"_s, i.qtd * (i.unitario - i.desconto)},
                        {u"VR_CUSTO"_s, i.custo},
                        {u"COMISSAO"_s, i.comissao},
                        {u"CANCELADO"_s, QString::fromLatin1(i.cancelado)},
                        {u"DESCRICAO"_s, u"PRODUTO"_s},
                        {u"UNID2"_s, u"CX"_s}});
            itens.Post();
        }

        // COD_PROD is an integer in this set but text in the items, hence the conversion when the
        // records are filled.
        for (const char *nome : {"COD_EMP", "COD_PED", "ITEM", "COD_PROD"})
            impostos.addFieldDef(QString::fromLatin1(nome), FieldType::Integer);
        impostos.addFieldDef(u"CFOP"_s, FieldType::String, 5);
        impostos.addFieldDef(u"VR_ICMS"_s, FieldType::Float);
        impostos.CreateDataSet();
        // Tax records carry the same numbers as the items, 11 onwards, because that number pairs
        // them. The amounts 1,5, 2,5 and 3,5 differ by line, so a tax attached to the wrong item
        // after renumbering would be noticed.
        for (int i = 0; i < linhas.size(); ++i) {
            impostos.Append();
            set(impostos, {{u"COD_EMP"_s, 1},
                           {u"COD_PED"_s, 900},
                           {u"ITEM"_s, 11 + i},
                           {u"COD_PROD"_s, QString::fromLatin1(linhas[i].produto).toInt()},
                           {u"CFOP"_s, u"5102"_s},
                           {u"VR_ICMS"_s, 1.5 + i}});
            impostos.Post();
        }

        // Defined without records; pagamento() adds one per payment. A sale with no payments at
        // all is accepted too, as the last price test shows.
        for (const char *nome : {"COD_EMP", "COD_PED", "COD_FORMA", "SEQ", "PARCELAS",
                                 "FORMA_PAGTO", "TIPO_OPERACAO_CARTAO"})
            formas.addFieldDef(QString::fromLatin1(nome), FieldType::Integer);
        formas.addFieldDef(u"VALOR"_s, FieldType::Float);
        for (const char *nome : {"NSU_CARTAO", "BANDEIRA_TEF", "COD_CRED_TEF"})
            formas.addFieldDef(QString::fromLatin1(nome), FieldType::String, 30);
        formas.CreateDataSet();

        for (const char *nome : {"COD_EMP", "COD_DIV", "COD_PED", "COD_USUARIO"})
            cupom.addFieldDef(QString::fromLatin1(nome), FieldType::Integer);
        for (const char *nome : {"NUM_CFE", "CNPJ_CPF", "CHV_CFE", "EMAIL_CONSUMIDOR", "DATA_CFE",
                                 "HORA_CFE", "VERSAO_XML_CFE"})
            cupom.addFieldDef(QString::fromLatin1(nome), FieldType::String, 50);
        cupom.CreateDataSet();

        for (const char *nome : {"NFCE", "SERIE", "TIPO_AMBIENTE"})
            nfce.addFieldDef(QString::fromLatin1(nome), FieldType::Integer);
        // Forty-four characters is the length of an NFC-e access key, so the key used in comNfce()
        // just fits.
        for (const char *nome : {"CHAVE_ACESSO", "JUST_CONTINGENCIA", "USU_CANCELAMENTO"})
            nfce.addFieldDef(QString::fromLatin1(nome), FieldType::String, 44);
        nfce.addFieldDef(u"VR_TOT_NF"_s, FieldType::Float);
        nfce.addFieldDef(u"DT_HR_EMISSAO"_s, FieldType::DateTime);
        nfce.addFieldDef(u"DT_HR_CONTINGENCIA"_s, FieldType::DateTime);
        nfce.CreateDataSet();
    }

    // Only assigns values; the caller must have called Append or Edit first and must Post
    // afterwards. It is static so that a test can fill a set that belongs to no Venda, as the one
    // for voided numbers does.
    static void set(db::Dataset &ds, const QList<std::pair<QString, QVariant>> &values)
    {
        for (const auto &[name, value] : values)
            ds.FieldByName(name).SetValue(value);
    }

    // Company and order number are left unset, and the tests find the stored payments under the
    // new order number, so the sale supplies it. An empty NSU becomes null here; 0 instalments
    // goes in as 0 and is expected back as null.
    void pagamento(int seq, int forma, double valor, const QString &nsu = {}, int parcelas = 0)
    {
        formas.Append();
        set(formas, {{u"COD_FORMA"_s, forma},
                     {u"SEQ"_s, seq},
                     {u"VALOR"_s, valor},
                     {u"NSU_CARTAO"_s, nsu.isEmpty() ? QVariant() : QVariant(nsu)},
                     {u"PARCELAS"_s, parcelas}});
        formas.Post();
    }

    // Each sale of a register's day has its own identity (one order per company, day and
    // NUMVENPDV).
    void identidade(const QString &numVenPdv)
    {
        // Changes the single header record already posted. It has to run before the sale is
        // written, and each further sale in the same test database needs it, since the constructor
        // gives every Venda the same 123-5.
        pedido.Edit();
        pedido.FieldByName(u"NUMVENPDV"_s).SetValue(numVenPdv);
        pedido.Post();
    }

    // The date is passed as text in day/month/year form, which lets a test hand over a day that
    // does not exist, such as 31/02/2026.
    void comCupom(const QString &cfe, const QString &data)
    {
        // The spaces around the e-mail and the user code 0 are deliberate input: the stored row is
        // expected to have the address trimmed and the user null. COD_DIV is not set here, yet the
        // row is expected to carry the order's 1.
        cupom.Append();
        set(cupom, {{u"NUM_CFE"_s, cfe},
                    {u"CHV_CFE"_s, u"3526"_s},
                    {u"DATA_CFE"_s, data},
                    {u"HORA_CFE"_s, u"15:42:10"_s},
                    {u"EMAIL_CONSUMIDOR"_s, u"  ana@exemplo.com.br "_s},
                    {u"COD_USUARIO"_s, 0}});
        cupom.Post();
    }

    // The contingency date is filled in either way and only the justification depends on the
    // argument, so a test can check that a date without a justification is stored as null.
    void comNfce(bool contingencia)
    {
        nfce.Append();
        set(nfce, {{u"NFCE"_s, 321},
                   {u"SERIE"_s, 5},
                   {u"CHAVE_ACESSO"_s, u"35261200000000000000650050000003211000003210"_s},
                   {u"VR_TOT_NF"_s, 31.5},
                   {u"DT_HR_EMISSAO"_s, QDateTime(QDate(2026, 12, 17), QTime(15, 42, 10))},
                   {u"JUST_CONTINGENCIA"_s, contingencia ? u"SEM REDE"_s : QString()},
                   {u"DT_HR_CONTINGENCIA"_s, QDateTime(QDate(2026, 12, 17), QTime(15, 40))}});
        nfce.Post();
    }
};

// Each test gets its own database, already seeded, with the payables tables added because a sale's
// discount is booked there as an expense.
class PedidoPdvTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema}};
    db::Database &db = t.db();
    // Catches message boxes. The functions under test are expected to return their failure text
    // instead of showing it, so the tests check that this stays empty.
    tarvo::testing::ScriptedMessages boxes;

    PedidoPdvTest()
    {
        // The reset comes first so that no value from an earlier test survives next to those set
        // here. The clock is fixed before the test body runs, and last prices are stamped with it.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        seed(db);
        // Tells the sale that customer 50 is the register's default, for whom no receivable title
        // is made.
        CodClientePadraoCaixa = 50;
    }
    ~PedidoPdvTest() override
    {
        // A global outlives the fixture, so it is put back to 0 to keep one test's default
        // customer out of the next; the register test also changes it.
        CodClientePadraoCaixa = 0;
        db::TRyApplicationContext::ResetForTesting();
    }

    // The text is appended to the query as it stands, so callers can pass a table name followed by
    // a WHERE clause. Pass only fixed text written in the test.
    int count(const QString &table)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
    // The balance at branch 1 of company 1, 50 for each seeded product. A product with no row
    // there reads as 0.
    double stock(int product)
    {
        return db
            .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1 "
                    "AND COD_PROD = ?"_s,
                    {product})
            .toDouble();
    }
    // Every row a sale may leave behind.
    int saleRows()
    {
        // A sum is enough because the seed writes to none of these tables: 0 means all of them are
        // empty. Receivable and expense titles are not included and are counted separately.
        int rows = 0;
        for (const QString &table :
             {u"PV_PEDIDO"_s, u"PV_PED_ITEM"_s, u"PV_PED_ITEM_IMPOSTO"_s, u"PV_ULTPRECO"_s,
              u"PV_PEDIDO_AUX_CUPOM"_s, u"PV_PEDIDO_NFCE"_s, u"PV_PEDIDO_ENDERECO"_s,
              u"PV_PEDIDO_FORMA_PAGTO_PDV"_s, u"CE_MOVIMENTO_ESTOQUE"_s})
            rows += count(table);
        return rows;
    }
    // The column name becomes part of the query text because a column cannot be a bound parameter;
    // the order number is bound. It looks in company 1 only.
    QVariant order(const char *column, int number)
    {
        return db.scalar(u"SELECT %1 FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s.arg(
                             QString::fromLatin1(column)),
                         {number});
    }
};

// The register most tests sell at: rounding 0, which is the ABNT rule, and layout 2. The totals
// test builds its own registers to vary these.
const CaixaPDV layout2{u"2"_s, 0, QString(), u"01310100"_s, 2};

// Follows one sale through every table it touches: header and totals, items with taxes, stock and
// its history, last prices, coupon, NFC-e, payments and address. The cancelled third line shows
// where such an item still counts and where it does not.
TEST_F(PedidoPdvTest, FinalisedSaleWritesEveryRowAndMovesStock)
{
    // Customer 50 is the register's default: no receivable title; "SEMGERVDA": no expense.
    Venda v(50, "F", {{"10", 2, 10.0, 0.5}, {"11", 1, 7.25}, {"12", 3, 5.0, 0, "S"}});
    // The constructor has already posted the header, so changing it takes an Edit and a Post
    // around the assignment.
    v.pedido.Edit();
    v.pedido.FieldByName(u"AUTORIZACAO"_s).SetValue(u"SEMGERVDA"_s);
    v.pedido.Post();
    // The payments add up to 26,25, the total of the two lines that were not cancelled: 19 + 7,25.
    v.pagamento(1, 1, 20.0);
    v.pagamento(2, 3, 6.25, u" 000123 "_s, 2);
    v.comCupom(u"000321"_s, u"17/12/2026"_s);
    v.comNfce(false);

    // An empty text means success. ASSERT stops the test here on failure, since the later queries
    // depend on the order number.
    ASSERT_EQ(InserePedidoVendaPDV(db, v.sale, layout2), QString());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();

    // The sale writes the number it was given back into the capture's header, replacing the
    // provisional 900.
    const int number = v.pedido.FieldByName(u"COD_PED"_s).AsInteger();
    ASSERT_GT(number, 0);
    EXPECT_NE(number, 900);
    // The register's date and time are kept; the display columns are never written.
    EXPECT_EQ(db::toDateTime(order("DATA", number)),
              QDateTime(QDate(2026, 12, 17), QTime(15, 42, 10)));
    EXPECT_EQ(order("NUMVENPDV", number).toString(), u"123-5"_s);
    // Every item counts, the cancelled one too: 19 + 7,25 + 15.
    EXPECT_DOUBLE_EQ(order("VR_PEDIDO", number).toDouble(), 41.25);
    // Six units at a cost of 4, the three cancelled ones included.
    EXPECT_DOUBLE_EQ(order("VR_CUSTO", number).toDouble(), 24);
    EXPECT_DOUBLE_EQ(order("VR_COMISSAO", number).toDouble(), 0.82); // 0,145 to 0,14 (ABNT)
    // Two units with 0,5 off each; the other lines have no discount.
    EXPECT_DOUBLE_EQ(order("VR_DESC", number).toDouble(), 1);
    EXPECT_DOUBLE_EQ(v.pedido.FieldByName(u"VR_PEDIDO"_s).AsFloat(), 41.25);

    // Items renumbered from 1 in record order, each with its own taxes.
    QSqlQuery items =
        db.exec(u"SELECT I.ITEM, I.COD_PROD, I.CANCELADO, T.VR_ICMS FROM PV_PED_ITEM I "
                "JOIN PV_PED_ITEM_IMPOSTO T ON T.COD_EMP = I.COD_EMP AND T.COD_PED = I.COD_PED "
                "AND T.ITEM = I.ITEM WHERE I.COD_PED = ? ORDER BY I.ITEM"_s,
                {number});
    const struct {
        int item;
        const char *product;
        const char *cancelled;
        double icms;
    } expectedItems[] = {{1, "10", "N", 1.5}, {2, "11", "N", 2.5}, {3, "12", "S", 3.5}};
    // The join on the item number proves that the taxes were renumbered with their items: a tax
    // still numbered 11 would find no partner and its row would be absent.
    for (const auto &e : expectedItems) {
        ASSERT_TRUE(items.next());
        EXPECT_EQ(items.value(0).toInt(), e.item);
        EXPECT_EQ(items.value(1).toString(), QString::fromLatin1(e.product));
        EXPECT_EQ(items.value(2).toString(), QString::fromLatin1(e.cancelled));
        EXPECT_DOUBLE_EQ(items.value(3).toDouble(), e.icms);
    }
    // No fourth row: nothing was written twice.
    EXPECT_FALSE(items.next());

    // Stock leaves for the items that were not cancelled.
    EXPECT_DOUBLE_EQ(stock(10), 48);
    EXPECT_DOUBLE_EQ(stock(11), 49);
    // The cancelled 3 units stay in stock.
    EXPECT_DOUBLE_EQ(stock(12), 50);
    EXPECT_EQ(
        db.scalar(u"SELECT HISTORICO FROM CE_MOVIMENTO_ESTOQUE WHERE COD_PROD = 10"_s).toString(),
        u"Faturamento pelo PDV pedido de venda %1 filial 1"_s.arg(number));

    // Three, so the cancelled product leaves a last price as well, although its stock did not
    // move.
    EXPECT_EQ(count(u"PV_ULTPRECO WHERE COD_CLI = 50"_s), 3);
    QSqlQuery cupom = db.exec(u"SELECT NUM_CFE, DATA_CFE, EMAIL_CONSUMIDOR, COD_USUARIO, COD_DIV "
                              "FROM PV_PEDIDO_AUX_CUPOM WHERE COD_PED = ?"_s,
                              {number});
    // Reading a value needs a current row, so the test stops here if the coupon was not stored.
    ASSERT_TRUE(cupom.next());
    EXPECT_EQ(cupom.value(0).toString(), u"000321"_s);
    // The text 17/12/2026 must have been read as day, month and year and stored as a date.
    EXPECT_EQ(db::toDate(cupom.value(1)), QDate(2026, 12, 17));
    EXPECT_EQ(cupom.value(2).toString(), u"ana@exemplo.com.br"_s);
    EXPECT_TRUE(cupom.value(3).isNull());
    EXPECT_EQ(cupom.value(4).toInt(), 1);

    QSqlQuery nfce = db.exec(
        u"SELECT NFCE, SERIE, VR_TOT_NF, DT_HR_CONTINGENCIA FROM PV_PEDIDO_NFCE WHERE COD_PED = ?"_s,
        {number});
    ASSERT_TRUE(nfce.next());
    EXPECT_EQ(nfce.value(0).toInt(), 321);
    EXPECT_DOUBLE_EQ(nfce.value(2).toDouble(), 31.5);
    EXPECT_TRUE(nfce.value(3).isNull()) << "no justification, no contingency date";

    QSqlQuery pay = db.exec(u"SELECT SEQ, COD_FORMA_PAGTO, VALOR, NSU_CARTAO, PARCELAS "
                            "FROM PV_PEDIDO_FORMA_PAGTO_PDV WHERE COD_PED = ? ORDER BY SEQ"_s,
                            {number});
    // First payment: no NSU and 0 instalments, both stored as null.
    ASSERT_TRUE(pay.next());
    EXPECT_EQ(pay.value(1).toInt(), 1);
    EXPECT_TRUE(pay.value(3).isNull());
    EXPECT_TRUE(pay.value(4).isNull());
    // Second payment: the NSU given with spaces around it is stored trimmed with its leading zeros
    // kept, so it is treated as text and not as a number.
    ASSERT_TRUE(pay.next());
    EXPECT_DOUBLE_EQ(pay.value(2).toDouble(), 6.25);
    EXPECT_EQ(pay.value(3).toString(), u"000123"_s);
    EXPECT_EQ(pay.value(4).toInt(), 2);

    EXPECT_EQ(db.scalar(u"SELECT ENDERECO FROM PV_PEDIDO_ENDERECO WHERE COD_PED = ?"_s, {number})
                  .toString(),
              u"PEDIDO GERADO VIA ZORBEL"_s);
    // Customer 50 is the default one, so nobody is left owing this sale.
    EXPECT_EQ(count(u"CR_TITULO"_s), 0);
}

// A capture field that is not a column of the order table never reaches the statement.
TEST_F(PedidoPdvTest, FieldsThatAreNotColumnsAreLeftOut)
{
    // A field name that would end the column list early if it were copied into the INSERT. The
    // sale has to succeed with the field ignored, and the item table must still be there to be
    // counted.
    const QString campo = u"OBS) VALUES (1); DROP TABLE PV_PED_ITEM; --"_s;
    Venda v(50, "F", {{"10", 1, 10.0}}, 0, campo);
    v.pedido.Edit();
    v.pedido.FieldByName(campo).SetValue(u"X"_s);
    v.pedido.FieldByName(u"AUTORIZACAO"_s).SetValue(u"SEMGERVDA"_s);
    v.pedido.Post();
    v.pagamento(1, 1, 10.0);
    v.comCupom(u"000321"_s, u"17/12/2026"_s);

    ASSERT_EQ(InserePedidoVendaPDV(db, v.sale, layout2), QString());
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 1);
    EXPECT_EQ(count(u"PV_PED_ITEM"_s), 1);
}

// The result is the same empty text as for a written sale, so only the unchanged number 900 tells
// the caller that no order was made. Coupon and payment are supplied to show that they are not
// stored on their own.
TEST_F(PedidoPdvTest, SaleWithoutItemsWritesNothing)
{
    Venda v(7, "F", {});
    v.comCupom(u"000321"_s, u"17/12/2026"_s);
    v.pagamento(1, 1, 20.0);
    EXPECT_EQ(InserePedidoVendaPDV(db, v.sale, layout2), QString());
    EXPECT_EQ(saleRows(), 0);
    EXPECT_EQ(v.pedido.FieldByName(u"COD_PED"_s).AsInteger(), 900);
}

TEST_F(PedidoPdvTest, LastPriceMovesTheSalePriceToThePreviousOne)
{
    // An earlier sale at 9,5 with 9 before it. After the new sale at 10 the row must read 10 and
    // 9,5; the 9 is dropped, as only one former price is kept.
    db.exec(u"INSERT INTO PV_ULTPRECO (COD_CLI, COD_PROD, VR_VENDA, VR_ANTER, QTD) "
            "VALUES (50, 10, 9.5, 9, 1)"_s);
    // Situation "A" is a sale not finalised: last prices are written all the same, while stock is
    // left alone.
    Venda v(50, "A", {{"10", 4, 10.0}, {"11", 1, 7.25}});
    ASSERT_EQ(InserePedidoVendaPDV(db, v.sale, layout2), QString());
    QSqlQuery q = db.exec(u"SELECT COD_PROD, VR_VENDA, VR_ANTER, QTD, DATA FROM PV_ULTPRECO "
                          "ORDER BY COD_PROD"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 10);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 4);
    // The stamp is the server's clock, 18/12 at 10:30, not the sale's own date of 17/12.
    EXPECT_EQ(db::toDateTime(q.value(4)), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 7.25);
    // Product 11 had no last price before, so its former price is 0 and not null.
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);
    // A sale that is not finalised moves no stock.
    EXPECT_DOUBLE_EQ(stock(10), 50);
    EXPECT_EQ(count(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
}

// A sale's items and last prices are written a statement for many rows: each item keeps its
// own number and values, a product sold twice in one sale keeps the later price with the
// earlier one as the former, and items that fill different columns are written all the same.
TEST_F(PedidoPdvTest, EachItemAndLastPriceIsWrittenAsTheItemsComeInTheSale)
{
    // The last price row expected for one product after the sale; the lists below are in product
    // order to match the query.
    struct Preco {
        int produto;
        double venda;
        double anterior;
        double qtd;
    };
    const struct {
        const char *nome;
        QList<Item> itens;
        int semComissao; // index of an item whose commission is null; -1 for none
        QList<Preco> precos;
    } casos[] = {
        {"products sold once", {{"10", 2, 10.0}, {"11", 1, 7.25}}, -1,
         {{10, 10.0, 9.5, 2}, {11, 7.25, 0, 1}}},
        {"a product sold twice", {{"10", 1, 10.0}, {"11", 1, 7.25}, {"10", 3, 8.0}}, -1,
         {{10, 8.0, 10.0, 3}, {11, 7.25, 0, 1}}},
        {"an item without commission", {{"11", 1, 7.25}, {"10", 2, 10.0}, {"12", 1, 5.0}}, 1,
         {{10, 10.0, 9.5, 2}, {11, 7.25, 0, 1}, {12, 5.0, 0, 1}}},
    };
    // Numbers the sales 1-5, 2-5 and 3-5, because the three cases share one database and a sale's
    // identity may not repeat within a day.
    int venda = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the table back to a single row for product 10 at 9,5, so each case starts from the
        // same prices. When product 10 is then sold at 10 and again at 8, the row must end as 8
        // with 10 before it and the later line's quantity of 3, not the sum of 4.
        db.exec(u"DELETE FROM PV_ULTPRECO"_s);
        db.exec(u"INSERT INTO PV_ULTPRECO (COD_CLI, COD_PROD, VR_VENDA, VR_ANTER, QTD) "
                "VALUES (50, 10, 9.5, 9, 1)"_s);
        Venda v(50, "F", c.itens);
        v.identidade(u"%1-5"_s.arg(++venda));
        // MoveBy counts from the first record, so First has to come before it. Index 1 in the
        // third case is product 10, which puts the item without commission between two that have
        // one.
        if (c.semComissao >= 0) {
            v.itens.First();
            v.itens.MoveBy(c.semComissao);
            v.itens.Edit();
            v.itens.FieldByName(u"COMISSAO"_s).SetValue(QVariant());
            v.itens.Post();
        }
        // Orders and stock movements are not reset between cases, so the balance is taken before
        // each sale and compared by difference instead of against 50.
        QMap<int, double> antes;
        for (int p : {10, 11, 12})
            antes[p] = stock(p);
        ASSERT_EQ(InserePedidoVendaPDV(db, v.sale, layout2), QString());
        const int numero = v.pedido.FieldByName(u"COD_PED"_s).AsInteger();

        QSqlQuery q = db.exec(u"SELECT ITEM, COD_PROD, QTD, VR_UNIT, COMISSAO FROM PV_PED_ITEM "
                              "WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY ITEM"_s,
                              {numero});
        // Adds up per product, since a product may appear on two lines: product 10 in the second
        // case leaves stock 1 + 3 = 4 lower.
        QMap<int, double> vendido;
        for (int i = 0; i < c.itens.size(); ++i) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toInt(), i + 1);
            EXPECT_EQ(q.value(1).toString().trimmed(), QString::fromLatin1(c.itens[i].produto));
            EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.itens[i].qtd);
            EXPECT_DOUBLE_EQ(q.value(3).toDouble(), c.itens[i].unitario);
            // Null for the chosen item only; with -1 no index matches, so every commission must be
            // present.
            EXPECT_EQ(q.value(4).isNull(), i == c.semComissao);
            vendido[QString::fromLatin1(c.itens[i].produto).toInt()] += c.itens[i].qtd;
        }
        EXPECT_FALSE(q.next());
        for (int p : {10, 11, 12})
            EXPECT_DOUBLE_EQ(stock(p), antes[p] - vendido.value(p)) << p;

        QSqlQuery u = db.exec(u"SELECT COD_PROD, VR_VENDA, VR_ANTER, QTD FROM PV_ULTPRECO "
                              "WHERE COD_CLI = 50 ORDER BY COD_PROD"_s);
        for (const Preco &p : c.precos) {
            ASSERT_TRUE(u.next());
            EXPECT_EQ(u.value(0).toInt(), p.produto);
            EXPECT_DOUBLE_EQ(u.value(1).toDouble(), p.venda) << p.produto;
            EXPECT_DOUBLE_EQ(u.value(2).toDouble(), p.anterior) << p.produto;
            EXPECT_DOUBLE_EQ(u.value(3).toDouble(), p.qtd) << p.produto;
        }
        // No row beyond those listed: a product sold twice still has a single last price.
        EXPECT_FALSE(u.next());
    }
}

// One way of making a sale fail, by changing a single value of an otherwise valid sale, and the
// text expected back.
struct FailureCase {
    const char *name;
    // True runs the sale inside a transaction the caller has already opened and goes on using
    // afterwards.
    bool callerTransaction;
    int company;         // header company; 0 fails the order number
    const char *product; // second item's product; "99" does not exist
    // The first payment is number 1, so 1 here repeats it and 2 does not.
    int secondPaymentSeq;
    const char *cfeDate;
    const char *expected; // the returned text starts with it
};

class PedidoPdvFailure : public PedidoPdvTest, public ::testing::WithParamInterface<FailureCase> {};

// Whatever step fails, the outcome must be the same: the text comes back, no row of the sale
// remains and stock is as before.
TEST_P(PedidoPdvFailure, StopsAtTheFailingStepAndLeavesNothingOfTheSale)
{
    const FailureCase c = GetParam();
    // The product that varies sits between two good ones, so the stock checks on 10 and 12 cover
    // an item on each side of the failing one.
    Venda v(7, "F", {{"10", 2, 10.0}, {c.product, 1, 7.25}, {"12", 1, 5.0}});
    v.pedido.Edit();
    v.pedido.FieldByName(u"COD_EMP"_s).SetValue(c.company);
    v.pedido.Post();
    v.pagamento(1, 1, 20.0);
    v.pagamento(c.secondPaymentSeq, 1, 12.25);
    v.comCupom(u"000321"_s, QString::fromLatin1(c.cfeDate));
    v.comNfce(true);

    std::unique_ptr<db::Transaction> outer;
    if (c.callerTransaction) {
        outer = std::make_unique<db::Transaction>(db);
        // Work of the caller done before the sale; it must still be there after the sale has
        // failed and the caller commits.
        db.exec(u"UPDATE PV_CAIXAS SET DESCRICAO = 'ANTES DA VENDA' WHERE COD_CAIXA = 5"_s);
    }
    const QString text = InserePedidoVendaPDV(db, v.sale, layout2);
    // Compares only the beginning, as some of these texts go on with the database's own message,
    // which differs between SQLite and PostgreSQL.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.expected))) << text.toStdString();
    // In PostgreSQL a failed statement blocks its transaction until a rollback, at least to a
    // savepoint. The commit can therefore keep the caller's change only if the sale has undone its
    // own part and no more.
    if (c.callerTransaction) {
        // The caller's own work survives and its transaction is still usable.
        outer->commit();
        EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM PV_CAIXAS WHERE COD_CAIXA = 5"_s).toString(),
                  u"ANTES DA VENDA"_s);
    }
    // Checked after the caller's commit, so rows of the failed sale that were still pending in
    // that transaction would be seen here.
    EXPECT_EQ(saleRows(), 0);
    EXPECT_DOUBLE_EQ(stock(10), 50);
    EXPECT_DOUBLE_EQ(stock(12), 50);
    // The text is handed back for the capture to tell; nothing is shown from inside the sale.
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
}

// The cases fail at the order number, at a stock exit, at the coupon and at the payments, so more
// or less of the sale has to be undone. The lambda turns the name into part of the test's name,
// which GoogleTest allows only letters, digits and underscores and wants unique.
INSTANTIATE_TEST_SUITE_P(
    Steps, PedidoPdvFailure,
    ::testing::Values(
        FailureCase{"SecondStockExit", false, 1, "99", 2, "17/12/2026",
                    "Produto 99 não encontrado na empresa 1."},
        FailureCase{"SecondStockExitInCallersTransaction", true, 1, "99", 2, "17/12/2026",
                    "Produto 99 não encontrado na empresa 1."},
        FailureCase{"OrderNumber", false, 0, "11", 2, "17/12/2026",
                    "Erro ao Gerar Número do Pedido de Venda"},
        FailureCase{"CouponDate", false, 1, "11", 2, "31/02/2026",
                    "Erro ao inserir informações auxiliares do cupom! (CFe, dados do consumidor, "
                    "dados adicionais da venda)\nMsg.Original: Data do CF-e inválida"},
        FailureCase{"RepeatedPayment", true, 1, "11", 1, "17/12/2026",
                    "Erro ao inserir as formas de pagamento do pedido! Msg.Original: "}),
    [](const auto &info) { return std::string(info.param.name); });

// A register's settings and the discount given in the header, followed by the three figures they
// must produce.
struct TotalsCase {
    const char *name;
    // 0 is ABNT rounding, 1 half away from zero and 2 truncation.
    int rounding;
    // True when the header's discount is a single one for the whole coupon.
    bool totalDiscount;
    const char *version;
    int layout;
    double headerDiscount;
    double orderValue;
    double orderDiscount;
    // Per unit, as stored on the item: 0 unless the coupon's discount was spread over the lines.
    double secondItemDiscount;
};

class PedidoPdvTotals : public PedidoPdvTest, public ::testing::WithParamInterface<TotalsCase> {};

// Sells the same three lines at differently configured registers, so each difference in the totals
// comes from the settings. Customer 0 stands for no customer.
TEST_P(PedidoPdvTotals, TotalsFollowTheRegistersRoundingAndDiscount)
{
    const TotalsCase c = GetParam();
    // 0,5 × 2,25 = 1,125 and 2 × 10 = 20; the cancelled 1 × 3 counts but is not rechecked.
    Venda v(0, "A", {{"10", 0.5, 2.25}, {"11", 2, 10.0}, {"12", 1, 3.0, 0, "S"}}, c.headerDiscount);
    v.sale.descontoTotal = c.totalDiscount;
    const CaixaPDV caixa{u"2"_s, c.rounding, QString::fromLatin1(c.version), QString(), c.layout};
    ASSERT_EQ(InserePedidoVendaPDV(db, v.sale, caixa), QString());
    const int number = v.pedido.FieldByName(u"COD_PED"_s).AsInteger();
    EXPECT_DOUBLE_EQ(order("VR_PEDIDO", number).toDouble(), c.orderValue);
    EXPECT_DOUBLE_EQ(order("VR_DESC", number).toDouble(), c.orderDiscount);
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT DESCONTO FROM PV_PED_ITEM WHERE COD_PED = ? AND ITEM = 2"_s, {number})
            .toDouble(),
        c.secondItemDiscount);
    EXPECT_EQ(count(u"PV_ULTPRECO"_s), 0) << "no customer, no last price";
}

// Half away from zero takes 1,125 to 1,13, and with 20 and 3 that makes 24,13. ABNT goes to the
// even digit, 1,12, as truncation does, which makes 24,12. Layout 0 drops the cancelled 3: 1,13 +
// 20 = 21,13. The coupon discount gives 24,13 - 2,41 = 21,72, and the second item's share is 2,41
// × 20 / 24,13 = 1,9975, or 0,9988 for each of its 2 units.
INSTANTIATE_TEST_SUITE_P(
    Registers, PedidoPdvTotals,
    ::testing::Values(
        // ABNT, half away from zero and truncation on 1,125 (+ 20 + 3).
        TotalsCase{"Abnt", 0, false, "", 1, 0, 24.12, 0, 0},
        TotalsCase{"HalfAwayFromZero", 1, false, "", 1, 0, 24.13, 0, 0},
        TotalsCase{"Truncation", 2, false, "", 1, 0, 24.12, 0, 0},
        // Layout 0 rechecks against the items that were not cancelled.
        TotalsCase{"RecheckLeavesCancelledOut", 1, false, "", 0, 0, 21.13, 0, 0},
        // One discount for the coupon, spread when the register gives no version: the second
        // item's share of 2,41 is 20 / 24,13, over 2 units.
        TotalsCase{"CouponDiscountSpread", 1, true, "", 1, 2.41, 21.72, 2.41, 0.9988},
        TotalsCase{"CouponDiscountKeptWithVersion", 1, true, "3.10", 1, 2.41, 21.72, 2.41, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A kind of customer and the number of receivable titles and expenses that a finalised sale to
// them must leave.
struct ReceivableCase {
    const char *name;
    int customer;
    int expenseSupplier; // DESPESAS_EXTRAS; 0 fails the discount expense
    int titles;
    int expenses;
    const char *failure; // empty when the sale is written
};

class PedidoPdvReceivable : public PedidoPdvTest,
                            public ::testing::WithParamInterface<ReceivableCase> {};

// The lines come to 19 + 7,25 = 26,25, which is what the customer owes, and the discount of 2 ×
// 0,5 = 1 is booked as an expense. Unlike the first test, AUTORIZACAO is left unset, so nothing
// holds the expense back.
TEST_P(PedidoPdvReceivable, FinalisedSaleOwesItsTitleAndBooksItsDiscount)
{
    const ReceivableCase c = GetParam();
    // Must be in place before the sale, which reads the supplier for the discount expense from it;
    // 0 makes that step fail.
    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS) VALUES (1, ?)"_s,
            {c.expenseSupplier});
    Venda v(c.customer, "F", {{"10", 2, 10.0, 0.5}, {"11", 1, 7.25}});
    const QString text = InserePedidoVendaPDV(db, v.sale, layout2);
    if (*c.failure)
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.failure))) << text.toStdString();
    else
        EXPECT_EQ(text, QString());
    const int number = v.pedido.FieldByName(u"COD_PED"_s).AsInteger();
    // In the failing case both counts are 0 although the title comes before the expense, so the
    // title has to be undone with the rest.
    EXPECT_EQ(count(u"CR_TITULO"_s), c.titles);
    EXPECT_EQ(count(u"CP_TITULOS"_s), c.expenses);
    if (*c.failure) {
        EXPECT_EQ(saleRows(), 0);
        EXPECT_DOUBLE_EQ(stock(10), 50);
        return;
    }
    // The title carries the order's number, which is how it is found here. The term is the
    // customer's 10, taken from the customer's record because the header gives no COD_PAGTO.
    if (c.titles) {
        QSqlQuery title = db.exec(u"SELECT T.VALOR, T.COD_PAGTO, P.VR_PAR, P.DT_VECTO FROM "
                                  "CR_TITULO T JOIN CR_PARCELAS P ON P.COD_EMP = T.COD_EMP AND "
                                  "P.TITULO = T.TITULO AND P.TIPO = T.TIPO WHERE T.TITULO = ?"_s,
                                  {number});
        ASSERT_TRUE(title.next());
        EXPECT_DOUBLE_EQ(title.value(0).toDouble(), 26.25);
        EXPECT_EQ(title.value(1).toInt(), 10) << "the customer's term";
        EXPECT_DOUBLE_EQ(title.value(2).toDouble(), 26.25);
        // Thirty days from the sale's date of 17/12; counting from the server's 18/12 would give
        // 17/01.
        EXPECT_EQ(db::toDate(title.value(3)), QDate(2027, 1, 16));
        // One instalment only, since the term has a single one of 100%.
        EXPECT_FALSE(title.next());
    }
    // Checked for customers without a title too: the discount is an expense whoever buys.
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_TOTAL FROM CP_TITULOS WHERE TITULO = ?"_s, {number}).toDouble(), 1);
}

// Only customer 7 gets a title. The default customer 50, the code 999999 and code 0 get none, and
// the last two have no row in the customer table.
INSTANTIATE_TEST_SUITE_P(
    Customers, PedidoPdvReceivable,
    ::testing::Values(ReceivableCase{"CustomerWithTerm", 7, 900, 1, 1, ""},
                      ReceivableCase{"RegistersDefaultCustomer", 50, 900, 0, 1, ""},
                      ReceivableCase{"Consumer999999", 999999, 900, 0, 1, ""},
                      ReceivableCase{"NoCustomer", 0, 900, 0, 1, ""},
                      ReceivableCase{
                          "ExpenseFailsAfterTheTitle", 7, 0, 0, 0,
                          "Erro ao Gerar Conta de Despesa para Desconto [MsgOriginal : "}),
    [](const auto &info) { return std::string(info.param.name); });

// What a lookup by company and register code must give back, for codes that exist and codes that
// do not.
struct RegisterCase {
    int code;
    bool found;
    const char *writeOff;
    int rounding;
    int defaultCustomer;
    const char *marker; // the marker came in as "ENTRADA"
};

// An unknown register is not an error: the lookup returns true with an empty result and falls back
// to write-off "2", rounding 0, default customer 0 and an empty marker.
TEST_F(PedidoPdvTest, RegisterIsFoundByItsCodeOnly)
{
    // Register 8 has neither MODIMPECF nor calculation form, which shows that nulls give the same
    // "2" and 0 as an unknown register. Register 9 belongs to company 2 and must not be found from
    // company 1.
    db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, CLI_PDR, MODIMPECF, "
            "FORMA_DE_CALCULO) VALUES (1, 8, 'CAIXA 8', 7, NULL, NULL), (2, 9, 'OUTRA', 7, '0', "
            "1)"_s);
    const RegisterCase cases[] = {
        {5, true, "1", 1, 50, "SEMTITCR"},   // never register 15
        {15, true, "0", 2, 60, "SEMGERVDA"}, // both flags 'N'
        {8, true, "2", 0, 7, "ENTRADA"},     // neither flag keeps the marker
        {1, false, "2", 0, 0, ""},           // "1" is inside "CAIXA 15", yet no register
        {9, false, "2", 0, 0, ""},           // another company's
    };
    for (const RegisterCase &c : cases) {
        SCOPED_TRACE(c.code);
        // The outputs start with values that no case expects, so one the lookup failed to set
        // would show up as a mismatch.
        db::Dataset query(&db);
        QString writeOff = u"X"_s;
        int rounding = 9;
        QString failure = u"X"_s;
        ASSERT_TRUE(ConsultaDetalhesCaixaPDV(1, c.code, query, writeOff, rounding, failure));
        EXPECT_EQ(failure, QString());
        EXPECT_EQ(query.RecordCount(), c.found ? 1 : 0);
        EXPECT_EQ(writeOff, QString::fromLatin1(c.writeOff));
        EXPECT_EQ(rounding, c.rounding);

        QString marker = u"ENTRADA"_s;
        // Set to -1 for the same reason: both a found default customer and the 0 of an unknown
        // register have to be written over it.
        CodClientePadraoCaixa = -1;
        RetornaClientePadraoCaixa(db, 1, c.code, marker);
        EXPECT_EQ(CodClientePadraoCaixa, c.defaultCustomer);
        EXPECT_EQ(marker, QString::fromLatin1(c.marker));
    }
    EXPECT_TRUE(boxes.empty());
}

// Dropping the table forces a real database error. The write-off comes back empty, the rounding
// keeps the caller's 7, and the text is returned for the caller to show.
TEST_F(PedidoPdvTest, FailedRegisterLookupIsToldAndLeavesTheRoundingAlone)
{
    db.exec(u"DROP TABLE PV_CAIXAS"_s);
    db::Dataset query(&db);
    QString writeOff = u"X"_s;
    int rounding = 7;
    QString failure;
    EXPECT_FALSE(ConsultaDetalhesCaixaPDV(1, 5, query, writeOff, rounding, failure));
    EXPECT_EQ(writeOff, QString());
    EXPECT_EQ(rounding, 7);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(failure.startsWith(u"ERRO ao pesquisar detalhes do caixa 5!\nMsg.Original: "_s))
        << failure.toStdString();
}

TEST_F(PedidoPdvTest, VoidedNumbersStopAtTheFirstFailure)
{
    // Number 40 is already voided, so inserting it again further down is the failure the test
    // needs.
    db.exec(u"INSERT INTO PV_NFCES_INUTILIZADAS (COD_EMP, COD_CAIXA, NFCE, SERIE) "
            "VALUES (1, 5, 40, 5)"_s);
    db::Dataset rows;
    for (const char *name : {"COD_EMP", "COD_CAIXA", "COD_DIV", "NFCE", "SERIE", "COD_RETORNO"})
        rows.addFieldDef(QString::fromLatin1(name), db::FieldType::Integer);
    for (const char *name : {"JUSTIFICATIVA", "NUMERO_PROTOCOLO", "MOTIVO_RETORNO"})
        rows.addFieldDef(QString::fromLatin1(name), db::FieldType::String, 60);
    rows.addFieldDef(u"DT_HR_PROTOCOLO"_s, db::FieldType::DateTime);
    rows.CreateDataSet();
    // Adds one voided number; everything but the number is the same, so the number alone decides
    // whether a record is accepted.
    const auto add = [&](int number) {
        rows.Append();
        Venda::set(rows, {{u"COD_EMP"_s, 1},
                          {u"COD_CAIXA"_s, 5},
                          {u"COD_DIV"_s, 1},
                          {u"NFCE"_s, number},
                          {u"SERIE"_s, 5},
                          {u"JUSTIFICATIVA"_s, u"FALHA NA IMPRESSORA DO CAIXA"_s},
                          {u"NUMERO_PROTOCOLO"_s, u"135260000000001"_s},
                          {u"DT_HR_PROTOCOLO"_s, QDateTime(QDate(2026, 12, 17), QTime(9, 5))},
                          {u"COD_RETORNO"_s, 102},
                          {u"MOTIVO_RETORNO"_s, u"Inutilização de número homologado"_s}});
        rows.Post();
    };
    add(41);
    add(42);
    // Starts with an old text to check that a successful call clears it.
    QString error = u"anterior"_s;
    ASSERT_TRUE(InsereInutilizacaoNFCe(db, error, rows));
    EXPECT_EQ(error, QString());
    // The stored time is the protocol's own, 17/12 at 09:05, not the server's clock.
    EXPECT_EQ(db::toDateTime(db.scalar(
                  u"SELECT DT_HR_PROTOCOLO FROM PV_NFCES_INUTILIZADAS WHERE NFCE = 42"_s)),
              QDateTime(QDate(2026, 12, 17), QTime(9, 5)));

    // Removes the records but keeps the field definitions, so the same set can be filled again.
    rows.EmptyDataSet();
    add(40); // already there
    add(43);
    EXPECT_FALSE(InsereInutilizacaoNFCe(db, error, rows));
    EXPECT_TRUE(
        error.startsWith(u"ERRO ao inserir registro de inutilização de NFCe!\n Msg.Original: "_s))
        << error.toStdString();
    // Number 43 is valid but comes after the failing 40, so it is never written.
    EXPECT_EQ(count(u"PV_NFCES_INUTILIZADAS WHERE NFCE = 43"_s), 0);
    EXPECT_TRUE(boxes.empty());
}

// Two registers write 15 sales each at the same time, all over the same two products and the same
// customer, so they compete for the order number, the stock rows and the last price rows.
TEST_F(PedidoPdvTest, TwoRegistersWritingAtOnceGetTheirOwnOrdersAndTheExactStock)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int perThread = 15;
    // Atomic because both workstations add to it at once; the result is checked after both have
    // finished.
    std::atomic<int> failures{0};
    onTwoWorkstations(t, u"caixa"_s, [&](int desk, db::Database &other) {
        for (int i = 0; i < perThread; ++i) {
            Venda v(50, "F", {{"10", 1, 10.0}, {"11", 1, 7.25}});
            // Workstation number followed by two digits: 100-5 to 114-5 for one and 200-5 to 214-5
            // for the other, so no identity repeats.
            v.identidade(u"%1%2-5"_s.arg(desk + 1).arg(i, 2, 10, QChar(u'0')));
            if (!InserePedidoVendaPDV(other, v.sale, layout2).isEmpty())
                ++failures;
        }
    });
    ASSERT_EQ(failures.load(), 0);
    EXPECT_EQ(count(u"PV_PEDIDO"_s), 2 * perThread);
    // Counts the numbers found on the items: two sales sharing a number would give fewer than 30.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT COD_PED) FROM PV_PED_ITEM"_s).toInt(),
              2 * perThread);
    // Thirty units gone leave 20; had one sale overwritten the other's balance, more would remain.
    EXPECT_DOUBLE_EQ(stock(10), 50 - 2 * perThread);
    EXPECT_DOUBLE_EQ(stock(11), 50 - 2 * perThread);
    // The last sale's quantity replaces the former one and is not added to it, so 30 sales still
    // leave 1.
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT QTD FROM PV_ULTPRECO WHERE COD_CLI = 50 AND "
                               "COD_PROD = 10"_s)
                         .toDouble(),
                     1);
}

// A register selling products in the opposite of their code order while another document
// moves the same products: the sale takes its stock rows in code order before any moves, as
// every document does, so the two queue instead of deadlocking.
TEST_F(PedidoPdvTest, ASaleAndAnotherDocumentOverTheSameProductsNeverDeadlock)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    constexpr int sales = 12;
    std::atomic<int> failures{0};
    // Tells the other workstation that the sales are over; it keeps moving stock until then.
    std::atomic<bool> sold{false};
    std::atomic<int> documents{0};
    onTwoWorkstations(t, u"caixa"_s, [&](int desk, db::Database &other) {
        // The other document runs for as long as the sales go on, never run again: a deadlock
        // with it fails the test.
        while (desk == 1 && !sold) {
            // Locks the three rows in code order before moving any of them, then adds one unit to
            // each and commits, so each pass raises the three balances by 1.
            db::Transaction tx(other);
            stock::lockStockRows(other, 1, {10, 11, 12});
            for (const int product : {10, 11, 12})
                stock::MovimentaEstoque(other, 1, 1, product, u"UN"_s, u"E"_s, 1,
                                        u"Entrada de produto pelo lançamento 7 filial 1"_s,
                                        u"ANA"_s, u"0"_s);
            tx.commit();
            ++documents;
        }
        if (desk == 1)
            return;
        // Runs on leaving the scope however that happens, so the other workstation stops even if a
        // sale throws; otherwise its loop would never end.
        const auto done = qScopeGuard([&] { sold = true; });
        for (int i = 0; i < sales; ++i) {
            // The lines run 12, 11, 10, against the order in which the other document locks.
            // Taking locks line by line would let each side hold a row the other waits for.
            Venda v(50, "F", {{"12", 1, 3.0}, {"11", 1, 7.25}, {"10", 1, 10.0}});
            v.identidade(u"%1-5"_s.arg(500 + i));
            if (!InserePedidoVendaPDV(other, v.sale, layout2).isEmpty())
                ++failures;
        }
    });
    ASSERT_EQ(failures.load(), 0);
    // Twelve sales take 12 units and each committed document adds one. The number of documents
    // depends on timing, so it is counted: with 20 of them the balance is 50 - 12 + 20 = 58.
    for (const int product : {10, 11, 12})
        EXPECT_DOUBLE_EQ(stock(product), 50 - sales + documents) << product;
    EXPECT_EQ(count(u"PV_PEDIDO"_s), sales);
}

} // namespace
