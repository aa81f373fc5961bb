/*
 * Writes register movement files byte by byte, captures them into a seeded database and checks the
 * orders, items, stock, payments and log that result. Line builders exist for three layouts: vda()
 * and mov() for the native one, ven() for Avance, criare02() and criare06() for Criare. Their
 * lines go through arquivo() to disk, parametros() names the file and captura() runs it. An order
 * is then found by NUMVENPDV, the sale number and register joined as "1-5". Later fixtures build
 * on this one: one cancels a captured day, another records the capture's statements and inspects
 * their query plans.
 */
#include "retail/captura_pdv.h"

#include "retail/cancela_captura.h"
#include "sales/cancela_captura_ecf.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "retail/retail_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// A line of fields at 1-based positions, blanks between them.
struct Linha {
    QByteArray bytes;
    // The record type fills the line from position 1, so later fields must start after it.
    explicit Linha(const char *tipo) : bytes(tipo) {}
    // Fields may be placed in any order, and one that overlaps another overwrites it. Latin-1
    // gives one byte for each character, which keeps positions and bytes the same even with
    // accents.
    Linha &at(int pos, const QString &valor)
    {
        const QByteArray v = valor.toLatin1();
        // Grows the line to the end of the new field before writing. For "VDA" and ten digits at
        // position 5, the line goes from 3 to 14 bytes and the digits replace bytes 5 to 14,
        // leaving a blank at 4. Without the padding the field would land too early.
        if (bytes.size() < pos - 1 + v.size())
            bytes.append(QByteArray(pos - 1 + v.size() - bytes.size(), ' '));
        bytes.replace(pos - 1, v.size(), v);
        return *this;
    }
};

// Unless a test says otherwise, a sale is made to customer 7 at register 5, with no amounts,
// serial or version.
struct Venda {
    int numero = 1;
    // '1' is a sale to capture and '2' a cancelled one. Item lines use other values: there '0' is
    // the cancelled one.
    char status = '1';
    QString dinheiro = u"0,00"_s;
    QString cartao = u"0,00"_s;
    int cliente = 7;
    int caixa = 5;
    // Left empty, the sale names its register by caixa; filled in, it also makes the file one of
    // flag 1 when there is no FIM line.
    QString serie;
    QString versao;
    QString desconto = u"0,00"_s;
};

// The sale is dated 17/12/2026, the day before the fixture's clock. The cancellation tests ask for
// that date, so changing it here means changing it there.
QByteArray vda(const Venda &v)
{
    Linha l("VDA");
    l.at(5, QString::number(v.numero).rightJustified(10, u'0'))
        .at(16, QString(QChar::fromLatin1(v.status)))
        .at(18, v.dinheiro)
        .at(52, v.cartao)
        .at(103, u"17/12/2026 15:42:10"_s)
        .at(125, QString::number(v.cliente))
        .at(136, u"0"_s)
        .at(147, v.desconto)
        .at(164, u"17/01/2027"_s)
        .at(237, u"MARIA"_s)
        .at(278, QString::number(v.caixa));
    // Serial and version are written only when given. Without them the line ends at the register
    // number, as in an old file.
    if (!v.serie.isEmpty())
        l.at(289, v.serie);
    if (!v.versao.isEmpty())
        l.at(377, v.versao);
    return l.bytes;
}

// The status is '1' for an item sold and '0' for a cancelled one. The sale number must be that of
// the VDA line the item follows.
QByteArray mov(int venda, int item, int produto, const QString &qtd, const QString &preco,
               char status = '1', const QString &baseIcms = QString(),
               const QString &situacao = u"00"_s, const QString &origem = u"0"_s)
{
    Linha l("MOV");
    l.at(5, QString::number(venda)).at(16, QString::number(item)).at(38, QString::number(produto))
        .at(49, qtd).at(66, preco).at(99, QString(QChar::fromLatin1(status))).at(101, u"1,00"_s)
        .at(152, u"UN"_s).at(156, u"18,00"_s);
    // The tax fields go in as a group when there is a base. Without one the line stops after the
    // rate, and the situation and origin arguments have no effect.
    if (!baseIcms.isEmpty())
        l.at(190, situacao).at(205, baseIcms).at(302, origem).at(304, u"5102"_s);
    return l.bytes;
}

// Company 1, branch 1 (SP), movement type 5, discount expenses to supplier 300; registers 5
// (physical stock, truncating, serial BE005) and 7 (fiscal stock, rounding half up, serial
// BE007, default customer 60); company 2 has register 9 of serial BE009. Customers 7 (term 10), 60, 999999; products 10, 11, 12 with 50 in stock.
class CapturaPdvTest : public ::testing::Test {
protected:
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    pricing::registerPricingSchema, receivables::registerReceivablesSchema,
                    payables::registerPayablesSchema, invoicing::registerInvoicingSchema,
                    registerRetailSchema}};
    // Refers to the database inside t, so t has to stay declared before it.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir pasta;

    CapturaPdvTest()
    {
        // The application context is shared by the whole process. It is cleared here and again in
        // the destructor, so that no test sees another's user.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // A fixed clock keeps the day of capture, 18/12/2026, apart from the day of the sales,
        // whenever the tests run.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES "
                "(1, 1, 'LOJA CENTRO', 'SP')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES "
                "(1, 5, 'VENDA LOJA', 'S', 'S')"_s);
        // FORMA_DE_CALCULO 2 truncates item totals and 1 rounds them. Register 5 has no default
        // customer, which lets a test tell the general consumer 999999 from register 7's customer
        // 60.
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, CLI_PDR, MODIMPECF, "
                "FORMA_DE_CALCULO, TIPO_MOVTO, NR_SERIE_EQP, COD_DIV, CFOP) VALUES "
                "(1, 5, 'CAIXA 05', NULL, '0', 2, 5, 'BE005', 1, '5102'),"
                " (1, 7, 'CAIXA 07', 60, '3', 1, 5, 'BE007', 1, '5102'),"
                " (2, 9, 'OUTRA EMPRESA', NULL, '3', 1, 5, 'BE009', 1, '5102')"_s);
        // CLIGERCR is 'S' for customer 7 alone, so sales to it create receivables and sales to the
        // two consumers do not.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CPG, CLIGERCR, CLIGERVDA) "
                "VALUES (1, 7, 'MERCADO SOL', 10, 'S', 'S'), (1, 60, 'CONSUMIDOR LOJA', 10, 'N',"
                " 'S'), (1, 999999, 'CONSUMIDOR', 10, 'N', 'S')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS) VALUES (1, 300)"_s);
        // A single instalment of 100% after 30 days, so a sale on this term yields one receivable.
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO, TIPO_VENCIMENTO) "
                "VALUES (1, 10, '30 DIAS', 30, 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO) "
                "VALUES (1, 10, 1, 100, 30)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, "
                "EST_FISCAL) VALUES (1, 10, 'ARROZ', 'UN', 50, 50), (1, 11, 'FEIJAO', 'UN', 50,"
                " 50), (1, 12, 'CAFE', 'UN', 50, 50)"_s);
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL, "
                "QTD_EMPENHO) VALUES (1, 1, 10, 50, 50, 0), (1, 1, 11, 50, 50, 0),"
                " (1, 1, 12, 50, 50, 0)"_s);
    }
    ~CapturaPdvTest() override { db::TRyApplicationContext::ResetForTesting(); }

    // Ends each line with CR LF and returns the path. The default name is reused, so a second call
    // in a test replaces the earlier file. The file is closed on return, before any capture opens
    // it.
    QString arquivo(const QList<QByteArray> &linhas, const QString &nome = u"movto.txt"_s)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QByteArray &l : linhas)
            f.write(l + "\r\n");
        return caminho;
    }
    // The five payment forms have different codes, so a test can tell which one the capture
    // picked.
    ParametrosCaptura parametros(const QString &caminho,
                                 LayoutCaptura layout = LayoutCaptura::Nativo)
    {
        ParametrosCaptura p;
        p.empresa = 1;
        p.filial = 1;
        p.layout = layout;
        p.arquivo = caminho;
        p.formaDinheiro = 1;
        p.formaCheque = 2;
        p.formaCartao = 3;
        p.formaTicket = 4;
        p.formaConvenio = 5;
        p.apelidoUsuario = u"ANA"_s;
        return p;
    }
    // Runs the capture and also checks that no message box was shown: the outcome has to come back
    // in the result.
    ResultadoCaptura captura(db::Database &banco, const ParametrosCaptura &p)
    {
        ResultadoCaptura r = CapturaMovimentoPDV(banco, p);
        EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
        return r;
    }
    int pedidos() { return db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO"_s).toInt(); }
    // The column name is spliced into the SQL because an identifier cannot be bound; the identity
    // is bound. A missing order gives a null value, which is how tests check through COD_PED that
    // a sale was not written.
    QVariant doPedido(const QString &identidade, const char *coluna)
    {
        return db.scalar(u"SELECT %1 FROM PV_PEDIDO WHERE COD_EMP = 1 AND NUMVENPDV = ?"_s.arg(
                             QString::fromLatin1(coluna)),
                         {identidade});
    }
    // Reads the physical stock of branch 1. Sales at register 7 move EST_FISCAL instead and do not
    // show here.
    double estoque(int produto)
    {
        return db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND "
                         "COD_FIL = 1 AND COD_PROD = ?"_s,
                         {produto})
            .toDouble();
    }
};

TEST_F(CapturaPdvTest, AFileCapturedTwiceWritesItsSalesOnce)
{
    // Three sales: the first has one good and one cancelled item, the second is cancelled as a
    // whole, the third is plain. Two orders must result.
    const QString caminho = arquivo({
        vda({.numero = 1, .dinheiro = u"20,00"_s}),
        mov(1, 1, 10, u"2,000"_s, u"5,00"_s),
        mov(1, 2, 11, u"1,000"_s, u"4,00"_s, '0'),
        vda({.numero = 2, .status = '2', .dinheiro = u"3,00"_s}),
        mov(2, 1, 12, u"1,000"_s, u"3,00"_s),
        vda({.numero = 3, .dinheiro = u"3,00"_s}),
        mov(3, 1, 12, u"1,000"_s, u"3,00"_s),
    });
    const ResultadoCaptura primeira = captura(db, parametros(caminho));
    EXPECT_EQ(primeira.mensagem, u"Captura efetuada com sucesso !"_s);
    EXPECT_EQ(primeira.gravadas, 2) << primeira.log.join(u'\n').toStdString();
    EXPECT_EQ(pedidos(), 2) << "the cancelled sale writes no order";
    // 50 in stock less the 2 sold. The cancelled item of product 11 is still written to the order,
    // marked 'S', but takes nothing.
    EXPECT_EQ(estoque(10), 48);
    EXPECT_EQ(estoque(11), 50) << "a cancelled item moves no stock";
    EXPECT_EQ(db.scalar(u"SELECT CANCELADO FROM PV_PED_ITEM WHERE COD_PROD = '11'"_s).toString(),
              u"S"_s);
    EXPECT_EQ(doPedido(u"1-5"_s, "COD_CAIXA").toInt(), 5);
    EXPECT_EQ(doPedido(u"1-5"_s, "COD_PAGTO").toInt(), 10) << "the customer's own term";

    const ResultadoCaptura segunda = captura(db, parametros(caminho));
    EXPECT_EQ(segunda.gravadas, 0);
    EXPECT_EQ(pedidos(), 2);
    // Sales 1 and 3 are reported as duplicates. The cancelled sale 2 left no order to collide with
    // and is not mentioned.
    EXPECT_EQ(segunda.log,
              QStringList({u"1-5: Existe na data venda com o mesmo num.controle. Captura desta "
                           "venda cancelada"_s,
                           u"3-5: Existe na data venda com o mesmo num.controle. Captura desta "
                           "venda cancelada"_s}));
}

TEST_F(CapturaPdvTest, ItemTotalsFollowTheFlagAndTheRegistersRounding)
{
    // 3 x 1,115 is 3,345, which register 5 truncates to 3,34 and register 7 rounds to 3,35. In the
    // third case the serial brings flag 1, so the total is the base of 12,34 read from the line
    // and is not worked out.
    const struct {
        const char *nome;
        QList<QByteArray> linhas;
        QString identidade;
        double total;
    } casos[] = {
        {"truncating register",
         {vda({.numero = 11, .caixa = 5}), mov(11, 1, 10, u"3,000"_s, u"1,115"_s)}, u"11-5"_s,
         3.34},
        {"rounding register",
         {vda({.numero = 12, .caixa = 7}), mov(12, 1, 10, u"3,000"_s, u"1,115"_s)}, u"12-7"_s,
         3.35},
        {"flag 1 takes the ICMS base",
         {vda({.numero = 13, .serie = u"BE005"_s}),
          mov(13, 1, 10, u"3,000"_s, u"1,115"_s, '1', u"12,34"_s)},
         u"13-5"_s, 12.34},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case overwrites the same file. The sale numbers differ, so no case is refused as a
        // duplicate of an earlier one.
        const ResultadoCaptura r = captura(db, parametros(arquivo(c.linhas)));
        EXPECT_EQ(r.gravadas, 1) << r.log.join(u'\n').toStdString();
        EXPECT_DOUBLE_EQ(db.scalar(u"SELECT I.VR_TOTAL FROM PV_PED_ITEM I INNER JOIN PV_PEDIDO P "
                                   "ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED WHERE "
                                   "P.NUMVENPDV = ?"_s,
                                   {c.identidade})
                             .toDouble(),
                         c.total);
    }
    // The flag-1 sale's register was found by serial within the company, and its tax row kept.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_IMPOSTO"_s).toInt(), 1);
}

TEST_F(CapturaPdvTest, OldFilesPayByTheirAmountsAndVersionDecidesTheSpreadDiscount)
{
    // Sale 21 splits its payment between cash and card. Sales 22 and 23 have the same items and
    // discount and differ in the version field alone.
    const QString caminho = arquivo({
        vda({.numero = 21, .dinheiro = u"10,00"_s, .cartao = u"5,00"_s}),
        mov(21, 1, 10, u"3,000"_s, u"5,00"_s),
        vda({.numero = 22, .cliente = 999999, .desconto = u"5,00"_s}),
        mov(22, 1, 10, u"2,000"_s, u"10,00"_s),
        vda({.numero = 23, .cliente = 999999, .versao = u"25.11.19.2"_s, .desconto = u"5,00"_s}),
        mov(23, 1, 10, u"2,000"_s, u"10,00"_s),
    });
    const ResultadoCaptura r = captura(db, parametros(caminho));
    EXPECT_EQ(r.gravadas, 3) << r.log.join(u'\n').toStdString();
    const int pedido = doPedido(u"21-5"_s, "COD_PED").toInt();
    QSqlQuery q = db.exec(u"SELECT COD_FORMA_PAGTO, SEQ, VALOR FROM PV_PEDIDO_FORMA_PAGTO_PDV "
                          "WHERE COD_EMP = 1 AND COD_PED = ? ORDER BY SEQ"_s,
                          {pedido});
    QList<QVariantList> formas;
    while (q.next())
        formas << QVariantList{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()};
    // The amounts become rows in sequence, and payments of 0,00 leave none. The card row carries
    // code 5 here, whereas the order's COD_FORMA takes formaCartao, which is 3: the two columns
    // must not be compared with each other.
    EXPECT_EQ(formas, (QList<QVariantList>{{1, 1, 10.0}, {5, 2, 5.0}}));
    EXPECT_EQ(doPedido(u"21-5"_s, "COD_FORMA").toInt(), 3) << "the form chosen for card";
    EXPECT_DOUBLE_EQ(doPedido(u"22-5"_s, "VR_DESC").toDouble(), 5);
    // Two units at 10,00 make 20,00, and the 5,00 discount brings the order to 15,00. Sale 23
    // names a version and so keeps a discount of 0.
    EXPECT_DOUBLE_EQ(doPedido(u"22-5"_s, "VR_PEDIDO").toDouble(), 15) << "spread over the items";
    EXPECT_DOUBLE_EQ(doPedido(u"23-5"_s, "VR_DESC").toDouble(), 0) << "not marked to spread";
}

TEST_F(CapturaPdvTest, ALineThatDoesNotConvertDropsItsWholeSale)
{
    // The "x" in the second item's quantity spoils sale 31, including its good first item. Sale 32
    // comes after it and must still be written.
    const QString caminho = arquivo({
        vda({.numero = 31}),
        mov(31, 1, 10, u"1,000"_s, u"5,00"_s),
        mov(31, 2, 11, u"1,0x0"_s, u"4,00"_s),
        vda({.numero = 32}),
        mov(32, 1, 12, u"1,000"_s, u"3,00"_s),
    });
    const ResultadoCaptura r = captura(db, parametros(caminho));
    EXPECT_EQ(r.gravadas, 1);
    EXPECT_TRUE(doPedido(u"31-5"_s, "COD_PED").isNull());
    EXPECT_FALSE(doPedido(u"32-5"_s, "COD_PED").isNull());
    ASSERT_EQ(r.log.size(), 1);
    EXPECT_EQ(r.log[0], u"Erro na conversão dos dados do item do pedido Linha 3, campo "
                        "quantidade: valor inválido \"1,0x0\"."_s);
    // The good item of the dropped sale must not have moved any stock.
    EXPECT_EQ(estoque(10), 50);
}

TEST_F(CapturaPdvTest, AnIcmsSituationTooLongForTheTaxBooksDropsItsSale)
{
    // The stored value is the origin followed by the trimmed situation, with room for 3
    // characters. " 40" with origin 2 gives "240" and fits; "000" with origin 0 gives "0000" and
    // is refused.
    const struct {
        const char *nome;
        QString origem;
        QString situacao;
        QString sitTrib; // empty: refused
    } casos[] = {
        {"origin and two-digit CST", u"0"_s, u"00"_s, u"000"_s},
        {"imported, substitution", u"1"_s, u"60"_s, u"160"_s},
        {"blanks around the CST", u"2"_s, u" 40"_s, u"240"_s},
        {"no origin", u""_s, u"41"_s, u"41"_s},
        {"three-digit situation", u"0"_s, u"000"_s, QString()},
        {"simples code", u"0"_s, u"102"_s, QString()},
    };
    int venda = 50;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new number for each case, since a repeated one would be refused as a duplicate before
        // proving anything about the tax fields.
        ++venda;
        const QString identidade = u"%1-5"_s.arg(venda);
        const ResultadoCaptura r = captura(
            db, parametros(arquivo({vda({.numero = venda, .serie = u"BE005"_s}),
                                    mov(venda, 1, 10, u"1,000"_s, u"5,00"_s, '1', u"5,00"_s,
                                        c.situacao, c.origem)})));
        if (c.sitTrib.isEmpty()) {
            EXPECT_EQ(r.gravadas, 0);
            EXPECT_TRUE(doPedido(identidade, "COD_PED").isNull());
            ASSERT_EQ(r.log.size(), 1);
            EXPECT_EQ(r.log[0], u"Erro na conversão dos dados do item do pedido Linha 2, campo "
                                "situação tributária ICMS: \"%1\" (origem + situação) passa de "
                                "3 caracteres."_s.arg(c.origem + c.situacao.trimmed()));
            continue;
        }
        EXPECT_EQ(r.gravadas, 1) << r.log.join(u'\n').toStdString();
        EXPECT_EQ(db.scalar(u"SELECT T.SIT_TRIB FROM PV_PED_ITEM_IMPOSTO T INNER JOIN PV_PEDIDO P "
                            "ON P.COD_EMP = T.COD_EMP AND P.COD_PED = T.COD_PED WHERE "
                            "P.NUMVENPDV = ?"_s,
                            {identidade})
                      .toString(),
                  c.sitTrib);
    }
    // Four sales of one unit each: 50 - 4 = 46.
    EXPECT_EQ(estoque(10), 46) << "only the four accepted sales moved stock";
}

// Tests the reader alone on bytes in memory, with no database. A FIM line decides the flag;
// without one, a serial means 1 and no serial means 0.
TEST(LeMovimentoNativo, TheLastFimLineOrTheFirstSerialGivesTheFlag)
{
    const QByteArray venda = vda({.numero = 61, .serie = u"BE005"_s});
    // Under flag 1 this item's situation would be refused, as "0102" has 4 characters. The empty
    // log expected in the FIM 3 case therefore shows that the field was not read.
    const QByteArray item = mov(61, 1, 10, u"1,000"_s, u"5,00"_s, '1', u"5,00"_s, u"102"_s);
    const struct {
        const char *nome;
        QList<QByteArray> linhas;
        int flag;
        bool impostos; // the item keeps the register's tax figures
    } casos[] = {
        {"serial and no FIM", {venda, mov(61, 1, 10, u"1,000"_s, u"5,00"_s, '1', u"5,00"_s)}, 1,
         true},
        {"FIM 3: no item taxes, the situation unread", {venda, item, "FIM 3"}, 3, false},
        {"FIM 0", {vda({.numero = 61}), "FIM 0"}, 0, false},
        {"no serial and no FIM", {vda({.numero = 61})}, 0, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray bytes;
        for (const QByteArray &l : c.linhas)
            bytes += l + "\r\n";
        const MovimentoCapturado m = LeMovimentoNativo(bytes);
        EXPECT_EQ(m.flag, c.flag);
        ASSERT_EQ(m.vendas.size(), 1);
        EXPECT_TRUE(m.log.isEmpty()) << m.log.join(u'\n').toStdString();
        // The cases made of a VDA line alone have no item whose taxes could be checked.
        if (m.vendas[0].itens.isEmpty())
            continue;
        EXPECT_EQ(!m.vendas[0].itens[0].impostos.isEmpty(), c.impostos);
    }
}

TEST_F(CapturaPdvTest, RegisterNotFoundByItsSerialStopsAFlagOneFile)
{
    // BE009 belongs to another company's register.
    const QString caminho = arquivo({
        vda({.numero = 41, .serie = u"BE005"_s}), mov(41, 1, 10, u"1,000"_s, u"5,00"_s, '1', u"5,00"_s),
        vda({.numero = 42, .serie = u"BE009"_s}), mov(42, 1, 10, u"1,000"_s, u"5,00"_s, '1', u"5,00"_s),
    });
    // Sale 41 is complete before the unknown serial is met, so its order stays while the rest of
    // the file is abandoned. The Avance layout behaves differently: there an unknown serial skips
    // just its coupon.
    const ResultadoCaptura r = captura(db, parametros(caminho));
    EXPECT_TRUE(r.interrompida);
    EXPECT_EQ(r.mensagem, u"Caixa não encontrado! Processo de captura interrompido!"_s);
    EXPECT_EQ(pedidos(), 1) << "orders written before the stop stay";
}

// One line is one item, and lines with the same serial and coupon make one order. Status '0' is a
// sold item, '1' a cancelled item and '2' a cancelled coupon.
QByteArray ven(const QString &serie, int cupom, int produto, const QString &qtd,
               const QString &preco, char status, int vendedor = 0, const QString &aliquota =
               u"1800"_s)
{
    Linha l("VEN");
    // The serial is padded to 25 characters and fills positions 10 to 34, right up to the coupon
    // at 35. Numbers have no decimal sign: quantity 000001000 is 1,000 and price 00000000500 is
    // 5,00. The date is written as day, month and two-digit year.
    l.at(10, serie.leftJustified(25)).at(35, QString::number(cupom).rightJustified(6, u'0'))
        .at(47, u"171226"_s).at(53, u"154210"_s)
        .at(59, QString::number(produto).rightJustified(8, u'0')).at(121, qtd).at(130, preco)
        .at(141, u"0000000"_s).at(148, aliquota).at(166, u"00000000100"_s)
        .at(177, QString(QChar::fromLatin1(status)))
        .at(178, QString::number(vendedor).rightJustified(4, u'0')).at(192, u"0000000"_s);
    return l.bytes;
}

TEST_F(CapturaPdvTest, AvanceCouponsBecomeOrdersOfTheirOwnRegister)
{
    // Coupon 100 has three items with the middle one cancelled, and coupon 101 is cancelled on
    // another register. Coupon 102 names an unknown serial and coupon 103 an unregistered tax
    // code, so two orders are left.
    const QString caminho = arquivo({
        ven(u"BE005"_s, 100, 10, u"000001000"_s, u"00000000500"_s, '0', 15),
        ven(u"BE005"_s, 100, 11, u"000002000"_s, u"00000000400"_s, '1'),
        ven(u"BE005"_s, 100, 12, u"000001000"_s, u"00000000300"_s, '0'),
        ven(u"BE007"_s, 101, 10, u"000001000"_s, u"00000000500"_s, '2'),
        ven(u"ZZ999"_s, 102, 10, u"000001000"_s, u"00000000500"_s, '0'),
        ven(u"BE005"_s, 103, 10, u"000001000"_s, u"00000000500"_s, '0', 0, u"9999"_s),
    });
    const ResultadoCaptura r = captura(db, parametros(caminho, LayoutCaptura::Avance));
    EXPECT_EQ(r.gravadas, 2) << r.log.join(u'\n').toStdString();
    QSqlQuery q = db.exec(u"SELECT I.ITEM, I.CANCELADO, I.VR_TOTAL FROM PV_PED_ITEM I INNER JOIN "
                          "PV_PEDIDO P ON P.COD_EMP = I.COD_EMP AND P.COD_PED = I.COD_PED "
                          "WHERE P.NUMVENPDV = '100-5' ORDER BY I.ITEM"_s);
    QList<QVariantList> itens;
    while (q.next())
        itens << QVariantList{q.value(0).toInt(), q.value(1).toString(), q.value(2).toDouble()};
    // The cancelled item keeps its place as number 2, with a total of 0, so the third line stays
    // item 3.
    EXPECT_EQ(itens, (QList<QVariantList>{{1, u"N"_s, 5.0}, {2, u"S"_s, 0.0}, {3, u"N"_s, 3.0}}));
    EXPECT_EQ(doPedido(u"100-5"_s, "SITUACAO").toString(), u"F"_s);
    EXPECT_EQ(doPedido(u"100-5"_s, "COD_VEND").toInt(), 15);
    // Register 5 has no default customer, so the coupon goes to the general consumer.
    EXPECT_EQ(doPedido(u"100-5"_s, "COD_CLI").toInt(), 999999);
    // A cancelled coupon is written as an order with situation 'C', whereas a cancelled sale in
    // the native layout writes none.
    EXPECT_EQ(doPedido(u"101-7"_s, "SITUACAO").toString(), u"C"_s);
    EXPECT_EQ(doPedido(u"101-7"_s, "COD_CLI").toInt(), 60) << "its own register's customer";
    EXPECT_EQ(r.log,
              QStringList({u"Erro na conversão dos dados do item do pedido Linha 6, campo "
                           "aliquota: código \"9999\" não cadastrado."_s,
                           u"Caixa não encontrado para o número de série ZZ999: cupom 102 não "
                           "capturado."_s}));

    const ResultadoCaptura segunda = captura(db, parametros(caminho, LayoutCaptura::Avance));
    // The cancelled coupon counts as a duplicate too, as its order was written the first time.
    EXPECT_EQ(segunda.duplicadas, 2);
    EXPECT_EQ(segunda.gravadas, 0);
}

// An item line; the sale stays open until its 06 line. Quantity has three implied decimals, price
// and discount two, so 0000003000 at 0000000500 is 3 units at 5,00.
QByteArray criare02(int venda, int produto, const QString &qtd, const QString &preco,
                    const QString &desconto, char cancelado = ' ')
{
    Linha l("02");
    l.at(3, QString::number(venda).rightJustified(6, u'0'))
        .at(22, QString::number(produto).rightJustified(6, u'0')).at(102, u"UN"_s).at(104, qtd)
        .at(114, preco).at(134, desconto).at(154, u"000001"_s).at(161, u"50"_s)
        .at(167, u"17122026"_s).at(175, u"03"_s).at(189, QString(QChar::fromLatin1(cancelado)));
    return l.bytes;
}

// Closes the sale whose 02 lines came before it. 'C' cancels that sale and a blank lets it
// through.
QByteArray criare06(char situacao)
{
    return Linha("06").at(57, QString(QChar::fromLatin1(situacao))).bytes;
}

TEST_F(CapturaPdvTest, CriareFilesNameTheirRegisterByTheirExtension)
{
    // The extension is the register number; one that is not a number gives 0. The file name passed
    // to arquivo() below therefore matters: it is what sends the sales to register 7.
    EXPECT_EQ(CaixaArquivoCriare(u"/pdv/VENDAS.7"_s), 7);
    EXPECT_EQ(CaixaArquivoCriare(u"/pdv/VENDAS.TXT"_s), 0);
    // The "0100" line is of neither type used here and has to be passed over without breaking sale
    // 501, which is still open around it.
    const QString caminho = arquivo({
        criare02(501, 10, u"0000003000"_s, u"0000000500"_s, u"0000000100"_s),
        "0100 ignorada",
        criare06(' '),
        criare02(502, 11, u"0000001000"_s, u"0000000400"_s, u"0000000000"_s),
        criare06('C'),
    }, u"VENDAS.7"_s);
    const ResultadoCaptura r = captura(db, parametros(caminho, LayoutCaptura::Criare));
    EXPECT_EQ(r.gravadas, 1) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(doPedido(u"501-7"_s, "COD_CAIXA").toInt(), 7);
    // The order is signed with the layout's name and not with the user given in the parameters.
    EXPECT_EQ(doPedido(u"501-7"_s, "USUARIO").toString(), u"CRIARE"_s);
    // The line's discount of 1,00 is stored per unit: over 3 units that is 0,33.
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT DESCONTO FROM PV_PED_ITEM WHERE COD_PROD = '10'"_s)
                         .toDouble(),
                     0.33);
    EXPECT_TRUE(doPedido(u"502-7"_s, "COD_PED").isNull()) << "cancelled at its 06 line";
}

// Two workstations capturing one file: the table's key keeps each sale once.
TEST_F(CapturaPdvTest, TwoWorkstationsCapturingOneFileWriteEachSaleOnce)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections at once need PostgreSQL";
    QList<QByteArray> linhas;
    for (int n = 1; n <= 6; ++n) {
        linhas << vda({.numero = 60 + n, .dinheiro = u"5,00"_s});
        // The product cycles through 11, 12 and 10, so both workstations write to the same three
        // stock rows as well as to the same sales.
        linhas << mov(60 + n, 1, 10 + n % 3, u"1,000"_s, u"5,00"_s);
    }
    const QString caminho = arquivo(linhas);
    ResultadoCaptura r[2];
    tarvo::testing::onTwoWorkstations(t, u"captura"_s, [&](int w, db::Database &banco) {
        // Each workstation has its own connection and fills its own place in r, so the results
        // need no lock.
        r[w] = CapturaMovimentoPDV(banco, parametros(caminho));
    });
    EXPECT_EQ(pedidos(), 6);
    // Which workstation gets a given sale is a matter of timing, so the sums are checked: 6
    // written and 6 found as duplicates.
    EXPECT_EQ(r[0].gravadas + r[1].gravadas, 6);
    EXPECT_EQ(r[0].duplicadas + r[1].duplicadas, 6);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT NUMVENPDV) FROM PV_PEDIDO"_s).toInt(), 6);
    // 150 in stock over the three products less 6 units. A sale counted twice would take the sum
    // below 144.
    EXPECT_EQ(estoque(10) + estoque(11) + estoque(12), 144);
}

// A captured day: register 5 sells to customer 7 (a receivable) and to the consumer; register
// 7 sells to customer 7 too.
class CancelamentoCapturaTest : public CapturaPdvTest {
protected:
    // Has to run before cancela(), which otherwise has nothing to undo. A failed ASSERT leaves
    // only this helper, before the path is kept, and the calling test goes on.
    void capturaDia()
    {
        const QString caminho = arquivo({
            vda({.numero = 71, .dinheiro = u"10,00"_s}),
            mov(71, 1, 10, u"2,000"_s, u"5,00"_s),
            mov(71, 2, 11, u"1,000"_s, u"4,00"_s, '0'),
            vda({.numero = 72, .dinheiro = u"3,00"_s, .cliente = 999999}),
            mov(72, 1, 12, u"1,000"_s, u"3,00"_s),
            vda({.numero = 73, .dinheiro = u"3,00"_s, .caixa = 7}),
            mov(73, 1, 12, u"1,000"_s, u"3,00"_s),
        });
        ASSERT_EQ(captura(db, parametros(caminho)).gravadas, 3);
        caminho_ = caminho;
    }
    // Cancels by the date of the sales, 17/12/2026, and not by the day they were captured.
    sales::SP_ERP_CancelaCapturaECF_Result cancela(int caixa = 5)
    {
        return sales::SP_ERP_CancelaCapturaECF(db, {.PCOD_EMP = 1,
                                                    .PDT_MOVTO = QDate(2026, 12, 17),
                                                    .PCAIXA = caixa,
                                                    .PUSUARIO = u"ANA"_s,
                                                    .PTIPO_BAIXA = u"0"_s});
    }
    // The table name goes into the SQL as text, so pass fixed names only.
    int linhas(const QString &tabela)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela).toInt();
    }
    QString caminho_;
};

TEST_F(CancelamentoCapturaTest, TheRegistersDayGoesWithItsStockAndReceivablesAndCanBeCapturedAgain)
{
    capturaDia();
    // Sales 71 and 73 are to customer 7; sale 72 is to the consumer and creates no receivable.
    ASSERT_EQ(linhas(u"CR_TITULO"_s), 2);
    ASSERT_EQ(estoque(10), 48);
    const sales::SP_ERP_CancelaCapturaECF_Result r = cancela();
    EXPECT_EQ(r.recusa, QString());
    EXPECT_EQ(r.pedidos, 2);
    EXPECT_EQ(pedidos(), 1) << "register 7's sale stays";
    EXPECT_FALSE(doPedido(u"73-7"_s, "COD_PED").isNull());
    EXPECT_EQ(estoque(10), 50);
    EXPECT_EQ(estoque(11), 50) << "the cancelled item had taken nothing";
    // Register 5's unit of product 12 has come back. Register 7 sold one as well but took it from
    // the fiscal stock, which is why that column is read next and stands at 49.
    EXPECT_EQ(estoque(12), 50);
    EXPECT_EQ(db.scalar(u"SELECT EST_FISCAL FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND "
                        "COD_FIL = 1 AND COD_PROD = 12"_s)
                  .toDouble(),
              49)
        << "register 7 (fiscal stock) keeps its exit";
    // What is left belongs to sale 73: one receivable, one item and one payment row. Leftovers of
    // the cancelled orders would raise these counts.
    EXPECT_EQ(linhas(u"CR_TITULO"_s), 1);
    EXPECT_EQ(linhas(u"PV_PED_ITEM"_s), 1);
    EXPECT_EQ(linhas(u"PV_PEDIDO_FORMA_PAGTO_PDV"_s), 1);

    // Capturing the same file again restores sales 71 and 72, while 73 is still there and counts
    // as the duplicate.
    const ResultadoCaptura outra = captura(db, parametros(caminho_));
    EXPECT_EQ(outra.gravadas, 2);
    EXPECT_EQ(outra.duplicadas, 1);
}

TEST_F(CancelamentoCapturaTest, AnInvoicedOrderRefusesTheWholeCancellation)
{
    capturaDia();
    const int faturado = doPedido(u"72-5"_s, "COD_PED").toInt();
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, FLAG) VALUES (1, 1, 900, 'N')"_s);
    // Ties fiscal entry 900 to the order of sale 72 and to no other.
    db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 900, ?)"_s,
            {faturado});
    const sales::SP_ERP_CancelaCapturaECF_Result r = cancela();
    EXPECT_EQ(r.recusa, u"Cancelamento da captura não permitido! Pedido gerou o lançamento fiscal "
                        "de nº 900. Alteração não permitida. (pedido %1)"_s.arg(faturado));
    // Sale 71 could have been cancelled on its own, yet nothing may change: orders, stock and
    // receivables keep their figures from the capture.
    EXPECT_EQ(pedidos(), 3);
    EXPECT_EQ(estoque(10), 48);
    EXPECT_EQ(linhas(u"CR_TITULO"_s), 2);
}

TEST_F(CancelamentoCapturaTest, TheWindowChecksDateRegisterAndClosedMonthInThatOrder)
{
    // December 2026 is closed for branch 3 alone, while the registers belong to branch 1. The same
    // date thus passes or fails with the branch of the register chosen.
    db.exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO) "
            "VALUES (1, 3, 12, 2026, 'Fechado')"_s);
    const QList<CaixaCancelamento> caixas = CaixasCancelamento(db, 1);
    // The list holds registers 5 and 7; register 9 is of company 2.
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[0].codigo, 5);
    // Moves a copy of register 5 to branch 3 in memory; the stored register is not touched.
    CaixaCancelamento outraFilial = caixas[0];
    outraFilial.filial = 3;
    // The first case lacks both date and register, and the date's message must win. Its text is
    // the bare mask of an unfilled date field. An empty mensagem means the cancellation may go
    // ahead.
    const struct {
        const char *nome;
        QString data;
        std::optional<CaixaCancelamento> caixa;
        QString mensagem;
    } casos[] = {
        {"empty date before the register", u"  /  /    "_s, std::nullopt,
         u"Favor preencher a Data do Movimento"_s},
        {"no register", u"17/12/2026"_s, std::nullopt, u"Informe o caixa"_s},
        {"closed at the register's branch", u"17/12/2026"_s, outraFilial,
         u"ANA, período da captura com status FECHADO!\rCancelamento não permitido."_s},
        {"open month", u"17/12/2026"_s, caixas[0], QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QDate dia;
        const auto r = VerificaCancelamentoCaptura(db, 1, c.data, c.caixa, u"ANA"_s, dia);
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem);
    }
    EXPECT_EQ(sales::ClasseImpressaoCaixa(u"3"_s), u"1"_s);
    EXPECT_EQ(sales::ClasseImpressaoCaixa(u"4"_s), u"2"_s);
}

} // namespace

namespace {

// A day of 1,000 sales of 5 items over a catalogue of 20,000 products: the capture reaches every
// row by its key, never reading a big table whole, whatever the planner knows of the tables.
TEST_F(CapturaPdvTest, ADayOfAThousandSalesReadsNoBigTableWhole)
{
    constexpr int kProdutos = 20000;
    constexpr int kVendas = 1000;
    {
        // One transaction for the whole catalogue, as a commit for each of the 40,000 inserts
        // would be slow. Numbers start at 100 to stay clear of products 10 to 12.
        db::Transaction tx(db);
        for (int p = 100; p < 100 + kProdutos; ++p) {
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE, "
                    "EST_FISCAL) VALUES (1, ?, 'PRODUTO', 'UN', 100, 100)"_s,
                    {p});
            db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, "
                    "EST_FISCAL, QTD_EMPENHO) VALUES (1, 1, ?, 100, 100, 0)"_s,
                    {p});
        }
        // A tax line each, with no accounting account of its own.
        db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS)"
                " SELECT COD_EMP, COD_PROD, '5102', 'SP', 18 FROM CE_PRODUTOS WHERE COD_EMP = 1"_s);
        tx.commit();
    }
    QList<QByteArray> linhas;
    for (int v = 1; v <= kVendas; ++v) {
        linhas << vda({.numero = v, .dinheiro = u"25,00"_s, .cliente = 999999});
        // Spreads the items over the catalogue: sale 1 takes product 4138 first and 142 fifth,
        // after the remainder wraps. The five products of a sale always differ, as steps of 4001
        // do not meet again within five.
        for (int i = 1; i <= 5; ++i)
            linhas << mov(v, i, 100 + (v * 37 + i * 4001) % kProdutos, u"1,000"_s, u"5,00"_s);
    }
    const QString caminho = arquivo(linhas);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const ResultadoCaptura r = captura(db, parametros(caminho));
    // Detached before the checks, so that their own queries are not recorded and the database
    // keeps no pointer to a recorder that goes out of scope.
    db.setStatementRecorder(nullptr);
    // If the capture failed early, the statements would be too few for the plan check to mean
    // anything.
    ASSERT_EQ(r.gravadas, kVendas) << r.log.value(0).toStdString();
    const QStringList grandes = tarvo::testing::LargeTables();
    for (const tarvo::testing::PlanScan &v :
         tarvo::testing::ScansOfBigTables(db, gravador.statements(), grandes))
        ADD_FAILURE() << "reads " << v.table.toStdString() << " whole ("
                      << v.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(v.sql).toStdString();
}


// The duplicate check of each captured sale finds it by its number: by the day alone it read
// every order of the day for each sale, and a busy day's file took the square of its sales.
TEST_F(CapturaPdvTest, TheDuplicateCheckReadsTheSaleByItsNumberNotTheDaysOrders)
{
    const QDate dia(2026, 12, 18);
    {
        db::Transaction tx(db);
        // All on one day, but only every fourth order carries a number, its own p. So 1000 exists
        // and 1001 does not, and a search by the day alone would go through all 2,000.
        for (int p = 1; p <= 2000; ++p)
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, DATA,"
                    " NUMVENPDV) VALUES (1, ?, 1, 1, 'F', ?, ?)"_s,
                    {10000 + p, QDateTime(dia, QTime(8, 0)),
                     p % 4 == 0 ? QVariant(QString::number(p)) : QVariant()});
        tx.commit();
    }
    // Without the planner's statistics, then with them.
    for (const bool analisado : {false, true}) {
        if (analisado)
            db::updateStatistics(db, {u"PV_PEDIDO"_s});
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        EXPECT_TRUE(VerificarVendaDuplicada(db, 1, u"1000"_s, dia, 1).startsWith(u"Existe"_s));
        // Stops after the first call, so exactly one statement is recorded; the two calls below
        // are outside it.
        db.setStatementRecorder(nullptr);
        EXPECT_TRUE(VerificarVendaDuplicada(db, 1, u"1001"_s, dia, 1).isEmpty());
        // The same number on the following day is not a duplicate.
        EXPECT_TRUE(VerificarVendaDuplicada(db, 1, u"1000"_s, dia.addDays(1), 1).isEmpty());
        if (TestDatabase::onPostgres())
            continue; // a table this small is read whole there; the guard above plans it at size
        ASSERT_EQ(gravador.statements().size(), 1u);
        const db::RecordedStatement &st = gravador.statements().front();
        QSqlQuery q = db.exec(u"EXPLAIN QUERY PLAN "_s + st.sql, st.firstValues);
        QString plano;
        // Column 3 of SQLite's EXPLAIN QUERY PLAN holds the readable step. "NUMVENPDV=?" appears
        // in it when the number itself drives the index search.
        while (q.next())
            plano += q.value(3).toString() + u'\n';
        EXPECT_TRUE(plano.contains(u"NUMVENPDV=?"_s)) << analisado << ": " << plano.toStdString();
    }
}

// A capture into orders the planner knows nothing of (a new company's first day, or orders
// written and never analysed): PostgreSQL planned such a table as a few rows and found each
// sale's order by its number through an index of the company and a column every order leaves
// empty, reading all the company's orders for each sale. The capture gathers the statistics of
// its tables once they hold rows, and every read of an order by its number goes by the key.
class CapturaPdvPlanosTest : public CapturaPdvTest {
protected:
    static constexpr int kVendas = 450;

    // Captures kVendas sales on top of the given number of older orders, then checks the plan of
    // each recorded statement that reaches an order by its number.
    void capturaComPedidosAnteriores(int anteriores)
    {
        // The 450 sales take 150 units of each product, more than the 50 the base fixture gives.
        db.exec(u"UPDATE CE_ESTOQUEFILIAL SET ESTOQUE = 1000, EST_FISCAL = 1000"_s);
        // Skipped for 0, because the recursive query always yields its first row and would insert
        // one order. The older orders are numbered from 500001 and carry no sale number, so they
        // cannot count as duplicates.
        if (anteriores > 0)
            db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?)"
                    " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, DATA)"
                    " SELECT 1, 500000 + I, 1, 7, 'F', '2026-12-10 00:00:00' FROM N"_s,
                    {anteriores});
        QList<QByteArray> linhas;
        for (int v = 1; v <= kVendas; ++v) {
            linhas << vda({.numero = v, .dinheiro = u"5,00"_s, .cliente = 999999});
            linhas << mov(v, 1, 10 + v % 3, u"1,000"_s, u"5,00"_s);
        }
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const ResultadoCaptura r = captura(db, parametros(arquivo(linhas)));
        // Detached first, so that the EXPLAIN queries below do not join the list being walked.
        db.setStatementRecorder(nullptr);
        ASSERT_EQ(r.gravadas, kVendas) << r.log.value(0).toStdString();
        int lidas = 0;
        // Keeps the reads by company and order number and the updates of PV_PEDIDO. Other
        // statements are passed over.
        for (const db::RecordedStatement &st : gravador.statements()) {
            if (!st.sql.contains(u"PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s) &&
                !st.sql.contains(u"PV_PEDIDO SET"_s))
                continue;
            // One recorded statement stands for all its runs, so the runs are added up and not the
            // entries.
            lidas += st.runs;
            QStringList plano;
            if (TestDatabase::onPostgres()) {
                plano = tarvo::testing::PostgresPlan(db, st);
            } else {
                QSqlQuery q = db.exec(u"EXPLAIN QUERY PLAN "_s + st.sql, st.firstValues);
                while (q.next())
                    plano << q.value(3).toString();
            }
            // The plan is judged by its text. Two of the accepted forms are PostgreSQL's, the key
            // or the order number's index, and the third is SQLite's.
            const QString texto = plano.join(u"\n  "_s);
            // By the whole key, or by the order number alone (its index holds one row for each
            // company that used the number) with the company checked on those few.
            EXPECT_TRUE(texto.contains(u"pv_pedido_pkey"_s) ||
                        (texto.contains(u"Index Scan using pv_pedido_ped on pv_pedido "_s) &&
                         texto.contains(u"Index Cond: (cod_ped = "_s)) ||
                        texto.contains(u"COD_EMP=? AND COD_PED=?"_s))
                << texto.toStdString() << "\n  " << tarvo::testing::OneLine(st.sql).toStdString();
        }
        // Every sale reads its order back by its number at least once.
        EXPECT_GE(lidas, kVendas);
    }
};

TEST_F(CapturaPdvPlanosTest, OrdersFilledFromEmptyByTheCaptureAreReadByTheKey)
{
    // The orders table is empty when the capture starts, so all the rows it later reads are its
    // own.
    capturaComPedidosAnteriores(0);
}

TEST_F(CapturaPdvPlanosTest, OrdersNeverAnalysedAreReadByTheKey)
{
    // The 2,000 older orders are inserted without a call to gather statistics, so the planner's
    // knowledge at the start does not include them.
    capturaComPedidosAnteriores(2000);
}

// One order there first: analysed over it as the capture starts, and again once the capture has
// filled pages past it.
TEST_F(CapturaPdvPlanosTest, OrdersAnalysedOverTheirFirstRowAreReadByTheKeyOnceFilled)
{
    capturaComPedidosAnteriores(1);
}

} // namespace
