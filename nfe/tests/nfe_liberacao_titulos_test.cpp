/*
 * Runs GravaTitulosNF on one invoice and checks the receivable title and instalments it writes, or
 * the negative payable ones when the CFOP is a reversal. Fixture prepares the user, the clock, the
 * parameters, the customer and the in-memory invoice. A test then adjusts nota, adds orders or
 * replaces the instalments, and only after that calls grava(), since the step works on what is
 * there at that moment. The results are read back by the title's key. Two tests also record the
 * step's statements and check how the database would execute them on large tables.
 */
#include "nfe/liberacao_nf_titulos.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_comissao.h"
#include "nfe/nfe_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 2: invoice 500 of customer 5 (seller 7), released as number 123 of series
// "1" on 2026-05-04. Its date is 2026-05-01 and its exit date 2026-05-03. Receivables
// parameters: boleto message "Desconto de R$ #VALOR até #DATA". The user is "ANA".
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    receivables::registerReceivablesSchema, payables::registerPayablesSchema,
                    invoicing::registerInvoicingSchema, registerNfeSchema}};
    NotaEmLiberacao nota;
    // Serves as the database's fixed clock, so that DT_INC can be compared for equality.
    const QDateTime agora{QDate(2026, 5, 4), QTime(9, 30)};

    // dataTituloCr chooses the title's date: 0 takes the invoice date and 1 the exit date. With
    // segrega 'N' the commission comes from the orders, and with the other values used here from
    // NF_SEGREGACAO.
    explicit Fixture(int dataTituloCr = 1, const char *segrega = "N")
    {
        // The user context is reached through static calls and is shared between tests, so it is
        // reset before this test's user is set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::Database &db = t.db();
        db.setFixedClock(agora);
        db.exec(u"INSERT INTO CR_PARAMETROS (DATA_TITULO_CR, MSG_INST_CAIXA_DESC_TOTAL)"
                " VALUES (?, 'Desconto de R$ #VALOR até #DATA')"_s,
                {dataTituloCr});
        db.exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, SEGREGA_PED_FILIAL) VALUES (1, ?)"_s,
                {QString::fromLatin1(segrega)});
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, VENDEDOR)"
                " VALUES (1, 5, 'J', 7)"_s);

        nota.db = &db;
        nota.empresa = 1;
        nota.filial = 2;
        // Padded with spaces, while title() looks for SERIE = '1': the tests find the title only
        // if the step trims the series.
        nota.serie = u" 1 "_s;
        // The emission, invoice and exit dates are three different days, so the DATA of a title
        // shows which of them was used.
        nota.emissao = QDate(2026, 5, 4);
        nota.codLanc = 500;
        nota.numero = 123;
        nota.lancamento = {{u"COD_EMP"_s, 1},
                           {u"COD_DIV"_s, 2},
                           {u"COD_LANC"_s, 500},
                           {u"COD_CLI"_s, 5},
                           {u"CPG"_s, 10},
                           {u"VR_NF"_s, 300.0},
                           {u"DATA"_s, QDateTime(QDate(2026, 5, 1), QTime(14, 0))},
                           {u"DT_SAIDA"_s, QDateTime(QDate(2026, 5, 3), QTime(0, 0))},
                           {u"RECEBER"_s, u"S"_s}};
        // ESTORNO decides the side: 'N' leads to a receivable and 'S' to a payable.
        nota.cfop = {{u"ESTORNO"_s, u"N"_s}};
        // Three instalments of 100 add up to VR_NF, which is 300.
        instalments({100, 100, 100});
    }

    // NF_FATURA rows as the run reads them: instalment i due on day 10 of month 5 + i.
    void instalments(const QList<double> &values, const QList<QVariant> &discounts = {})
    {
        // Starts from an empty set, so a call from a test replaces the constructor's instalments
        // instead of adding to them.
        nota.parcelas = {};
        nota.parcelas.columns = {u"PARCELA"_s, u"VALOR"_s, u"DT_VENCTO"_s,
                                 u"VR_DESC_ORIG_PEDIDO"_s};
        // The month is 6 + i, so seven instalments are the limit for a valid date in 2026. An
        // index beyond the end of discounts gives a null value, which means no discount for that
        // instalment.
        for (qsizetype i = 0; i < values.size(); ++i)
            nota.parcelas.rows.append({int(i + 1), values.at(i),
                                       QDateTime(QDate(2026, 6 + int(i), 10), QTime(0, 0)),
                                       discounts.value(i)});
    }

    // An order of the invoice: its commission, value and seller.
    void order(int codPed, double commission, double value, QVariant seller,
               QVariant discountPercent = {})
    {
        // The percentage also sets TIPO_PERC_DESC_TOTAL: 1 when one is given, and 0 with a NULL
        // PERC_DESC_TOTAL when it is left out.
        t.db().exec(
            u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_COMISSAO,"
            " VR_PEDIDO, COD_VEND, TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL)"
            " VALUES (1, ?, 2, 5, ?, ?, ?, ?, ?)"_s,
            {codPed, commission, value, seller, discountPercent.isNull() ? 0 : 1, discountPercent});
        // This link ties the order to the invoice. Its key is company, branch and launch, and
        // launch numbers repeat between branches.
        t.db().exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED)"
                    " VALUES (1, 2, 500, ?)"_s,
                    {codPed});
    }

    // Everything the step reads must be in place before this call. It works once per fixture,
    // because a second run would meet the title already stored under the same key and fail.
    void grava()
    {
        db::Transaction tx(t.db());
        GravaTitulosNF(nota);
        tx.commit();
    }

    // Searches by the complete key of the expected title, so a title stored under another branch,
    // type or series is not found and the checks fail.
    QVariant title(const QString &column)
    {
        return t.db().scalar(u"SELECT %1 FROM CR_TITULO WHERE COD_EMP = 1 AND COD_DIV = 2 AND"
                             " TITULO = 123 AND TIPO = 'NF' AND SERIE = '1'"_s.arg(column));
    }
    // The two tables name their key columns differently, and a payable is identified by supplier
    // instead of branch and series, hence two statements. A table name other than CR_PARCELAS
    // reads CP_PARCELAS. Rows come in PARCELA order, so index 0 is instalment 1.
    QVariantList instalmentColumn(const QString &column, const QString &table = u"CR_PARCELAS"_s)
    {
        const QString sql = table == QLatin1String("CR_PARCELAS")
                                ? u"SELECT %1 FROM CR_PARCELAS WHERE COD_EMP = 1 AND COD_DIV = 2"
                                  " AND TITULO = 123 AND TIPO = 'NF' AND SERIE = '1'"
                                  " ORDER BY PARCELA"_s
                                : u"SELECT %1 FROM CP_PARCELAS WHERE COD_EMPR = 1 AND"
                                  " COD_FORN = 5 AND COD_TITULO = 123 AND TIPO = 'NF'"
                                  " ORDER BY PARCELA"_s;
        QSqlQuery q = t.db().exec(sql.arg(column));
        QVariantList out;
        while (q.next())
            out.append(q.value(0));
        return out;
    }
    // Counts the whole table whatever the key, so a zero shows that nothing was written under
    // another key either.
    int count(const QString &table)
    {
        return t.db().scalar(u"SELECT COUNT(*) FROM %1"_s.arg(table)).toInt();
    }
};

// Lists of doubles are compared exactly, so each value is first rounded to two decimals. A NULL
// becomes 0 here, which means that a test interested in NULL has to look at the raw values.
QList<double> valoresTitulosNF(const QVariantList &values)
{
    QList<double> out;
    for (const QVariant &v : values)
        out.append(ArredondaValor(v.toDouble(), 2)); // SQLite keeps binary values
    return out;
}

TEST(LiberacaoNFTitulos, ReceivableTitleAndInstalmentsOfTheInvoice)
{
    Fixture f;
    f.order(40, 10, 300, 8);
    f.grava();

    EXPECT_EQ(f.title(u"COD_CLI"_s).toInt(), 5);
    // DATA_TITULO_CR is 1 by default in the fixture, which selects the exit date.
    EXPECT_EQ(db::toDate(f.title(u"DATA"_s)), QDate(2026, 5, 3));
    EXPECT_DOUBLE_EQ(f.title(u"VALOR"_s).toDouble(), 300);
    EXPECT_EQ(f.title(u"SITUACAO"_s).toString().trimmed(), u"A"_s);
    EXPECT_EQ(f.title(u"OPERACAO"_s).toString().trimmed(), u"E"_s); // effective, remittable
    EXPECT_EQ(f.title(u"USUARIO_INC"_s).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(f.title(u"DT_INC"_s)), f.agora);
    EXPECT_EQ(f.title(u"COD_PAGTO"_s).toInt(), 10);
    // The order's seller 8 takes precedence over the customer's seller 7.
    EXPECT_EQ(f.title(u"COD_VEND"_s).toInt(), 8);
    EXPECT_DOUBLE_EQ(f.title(u"BC_COMISSAO"_s).toDouble(), 300);
    // The order has no discount percentage, and the title then holds NULL, not 0.
    EXPECT_TRUE(f.title(u"VR_DESC_ORIG_PEDIDO"_s).isNull());

    EXPECT_EQ(valoresTitulosNF(f.instalmentColumn(u"VR_PAR"_s)), (QList<double>{100, 100, 100}));
    // The due date is stored twice, as the current and as the original one, and both start out
    // equal.
    const QVariantList due = f.instalmentColumn(u"DT_VECTO"_s);
    const QVariantList dueOrig = f.instalmentColumn(u"DT_VECTO_ORIG"_s);
    ASSERT_EQ(due.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(db::toDate(due.at(i)), QDate(2026, 6 + i, 10));
        EXPECT_EQ(db::toDate(dueOrig.at(i)), QDate(2026, 6 + i, 10));
    }
    for (const QVariant &s : f.instalmentColumn(u"SITUACAO"_s))
        EXPECT_EQ(s.toString().trimmed(), u"A"_s);
    // The message template is set in the parameters, but it is used only for an instalment with a
    // discount.
    for (const QVariant &m : f.instalmentColumn(u"MSG_BOLETO"_s))
        EXPECT_TRUE(m.isNull());
    EXPECT_EQ(f.count(u"CP_TITULOS"_s), 0);
}

// Each instalment first gets its rounded share, and what is missing from the commission goes to
// instalment 1. For 10 over three instalments of 100 the shares are 3.33 each, 9.99 together, so
// the first becomes 3.34. For 100 they add up to 99.99 and the first becomes 33.34.
TEST(LiberacaoNFTitulos, CommissionSharesAddUpToTheTitleOnInstalmentOne)
{
    const struct {
        double commission;
        QList<double> instalments;
        QList<double> shares;
    } cases[] = {
        {10, {100, 100, 100}, {3.34, 3.33, 3.33}},
        {100, {100, 100, 100}, {33.34, 33.33, 33.33}},
        {0, {100, 100, 100}, {0, 0, 0}},
        // A negative commission is shared as 0 and goes whole to instalment 1.
        {-6, {100, 100, 100}, {-6, 0, 0}},
        {10, {150, 150}, {5, 5}},
        {10, {}, {}},
    };
    for (const auto &c : cases) {
        Fixture f;
        f.order(40, c.commission, 300, 8);
        f.instalments(c.instalments);
        f.grava();
        // The title keeps the whole commission even when there is no instalment to share it among.
        EXPECT_DOUBLE_EQ(f.title(u"VR_COMISSAO"_s).toDouble(), c.commission) << c.commission;
        EXPECT_EQ(valoresTitulosNF(f.instalmentColumn(u"VR_COMISSAO"_s)), c.shares) << c.commission;
    }
}

// The share is the commission in the proportion of the instalment to the invoice: 200 of 300 with
// a commission of 10 is 6.666..., rounded to 6.67. A zero or negative commission gives 0, and so
// does an invoice of 0, which could not be divided by.
TEST(LiberacaoNFTitulos, ShareIsTheRoundedPercentageOfTheInvoice)
{
    const struct {
        double value, commission, invoice, share;
    } cases[] = {
        {100, 10, 300, 3.33}, {100, 100, 300, 33.33}, {100, 0, 300, 0},
        {100, -5, 300, 0},    {100, 10, 0, 0},        {200, 10, 300, 6.67},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(CalculaComissaoParcela(c.value, c.commission, c.invoice), c.share)
            << c.value << " " << c.commission << " " << c.invoice;
}

TEST(LiberacaoNFTitulos, CommissionAndSellerFromOrdersOrSegregation)
{
    // Says which rows exist before the step runs. The two kinds with orders insert the same
    // amounts and differ in which order has the seller.
    enum class Fonte { Nada, Pedidos, PedidosPrimeiroSemVendedor, Segregacao };
    const struct {
        const char *segrega;
        Fonte fonte;
        int customerSeller; // 0: the customer has none
        double commission, base;
        QVariant seller;
    } cases[] = {
        {"N", Fonte::Pedidos, 7, 12.5, 500, 8},    // sums of both orders, the first's seller
        // the first order (by its code) has no seller: the customer's, not the second order's
        {"N", Fonte::PedidosPrimeiroSemVendedor, 7, 12.5, 500, 7},
        {"N", Fonte::Nada, 7, 0, 0, 7},            // no order: the customer's seller
        {"N", Fonte::Nada, 0, 0, 0, QVariant()},   // nobody: NULL
        {"S", Fonte::Segregacao, 7, 4.25, 170, 9}, // the segregation row
        {"S", Fonte::Pedidos, 7, 0, 0, 7},         // orders are not read when segregating
        {"", Fonte::Segregacao, 7, 4.25, 170, 9},  // anything but 'N' segregates
    };
    for (const auto &c : cases) {
        Fixture f(1, c.segrega);
        db::Database &db = f.t.db();
        // A customerSeller of 0 is stored as NULL, the state in which the title ends up without a
        // seller.
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = ?"_s,
                {c.customerSeller ? QVariant(c.customerSeller) : QVariant()});
        // Both orders count: the commission is 10 + 2.5 = 12.5 and the base 300 + 200 = 500.
        if (c.fonte == Fonte::Pedidos) {
            f.order(40, 10, 300, 8);
            f.order(41, 2.5, 200, QVariant());
        }
        // Order 41 is inserted before order 40, so taking the first row inserted would give seller
        // 8. By code, order 40 comes first, and as it has no seller the customer's seller 7 is
        // used.
        if (c.fonte == Fonte::PedidosPrimeiroSemVendedor) {
            f.order(41, 2.5, 200, 8);
            f.order(40, 10, 300, QVariant());
        }
        // The second row belongs to branch 4, under the same launch number 500. If the branch were
        // ignored, the commission would be 5.25 and the base 171.
        if (c.fonte == Fonte::Segregacao)
            db.exec(u"INSERT INTO NF_SEGREGACAO (COD_EMP, COD_DIV_NF, COD_LANC, COD_DIV_PED,"
                    " COD_PED, VR_COMISSAO, BC_COMISSAO, COD_VEND)"
                    " VALUES (1, 2, 500, 3, 40, 4.25, 170, 9), (1, 4, 500, 3, 41, 1, 1, 1)"_s);
        f.grava();
        const QString what = QString::fromLatin1(c.segrega) + QString::number(int(c.fonte));
        EXPECT_DOUBLE_EQ(f.title(u"VR_COMISSAO"_s).toDouble(), c.commission) << qPrintable(what);
        EXPECT_DOUBLE_EQ(f.title(u"BC_COMISSAO"_s).toDouble(), c.base) << qPrintable(what);
        EXPECT_EQ(f.title(u"COD_VEND"_s).toInt(), c.seller.toInt()) << qPrintable(what);
        // toInt() gives 0 for NULL, so the missing seller needs its own check.
        EXPECT_EQ(f.title(u"COD_VEND"_s).isNull(), c.seller.isNull()) << qPrintable(what);
    }
}

TEST(LiberacaoNFTitulos, TitleDateFollowsTheReceivablesParameter)
{
    const struct {
        int dataTituloCr;
        QVariant exit;
        QDate date;
    } cases[] = {
        {0, QDateTime(QDate(2026, 5, 3), QTime(0, 0)), QDate(2026, 5, 1)}, // the invoice date
        {1, QDateTime(QDate(2026, 5, 3), QTime(0, 0)), QDate(2026, 5, 3)}, // the exit date
        {1, QVariant(), QDate(2026, 5, 4)}, // no exit date: the typed emission date
    };
    for (const auto &c : cases) {
        Fixture f(c.dataTituloCr);
        f.nota.lancamento[u"DT_SAIDA"_s] = c.exit;
        f.grava();
        // Compares the time as well. The invoice's DATA carries 14:00, so the first case passes
        // only if the title is stored at midnight.
        EXPECT_EQ(f.title(u"DATA"_s).toDateTime(), QDateTime(c.date, QTime(0, 0)))
            << c.dataTituloCr;
    }
}

// Two discounts from different sources are involved: the title's is the order's percentage of its
// value, 10 % of 300 = 30, while each instalment's is the amount in its own row of nota.parcelas.
TEST(LiberacaoNFTitulos, OrderDiscountWritesTheBoletoMessage)
{
    Fixture f;
    f.order(40, 0, 300, 8, 10); // 10 % of 300
    // Instalment 2 has no discount and instalment 3 has 0. Both must leave the discount and the
    // message NULL, so a zero is treated as no discount.
    f.instalments({100, 100, 100}, {10.0, QVariant(), 0.0});
    f.grava();

    EXPECT_DOUBLE_EQ(f.title(u"VR_DESC_ORIG_PEDIDO"_s).toDouble(), 30);
    const QVariantList discount = f.instalmentColumn(u"VR_DESC_ORIG_PEDIDO"_s);
    const QVariantList message = f.instalmentColumn(u"MSG_BOLETO"_s);
    ASSERT_EQ(discount.size(), 3);
    EXPECT_DOUBLE_EQ(discount.at(0).toDouble(), 10);
    // #VALOR becomes the instalment's discount with two decimals and a comma, and #DATA its due
    // date as day/month/year.
    EXPECT_EQ(message.at(0).toString(), u"Desconto de R$ 10,00 até 10/06/2026"_s);
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(discount.at(i).isNull()) << i;
        EXPECT_TRUE(message.at(i).isNull()) << i;
    }
}

// PostgreSQL's plans, on a database without statistics, of the recorded statements that read
// NF_PEDIDO: the lines that read it whole or other than by an invoice's key (company, branch,
// launch).
QStringList leiturasNfPedidoSemChave(db::Database &db, const db::StatementRecorder &gravador)
{
    QStringList falhas;
    for (const db::RecordedStatement &st : gravador.statements()) {
        // Inserts are left out, as only statements that read the table are of interest.
        if (!st.sql.contains(u"NF_PEDIDO"_s) || st.sql.startsWith(u"INSERT"_s))
            continue;
        const QStringList linhas = tarvo::testing::PostgresPlan(db, st);
        const auto falha = [&] {
            falhas << tarvo::testing::OneLine(st.sql) + u"\n  "_s + linhas.join(u"\n  "_s);
        };
        // A PostgreSQL plan shows cost= on its first line. Without it there is no plan to judge,
        // and the statement is reported so that it does not pass unchecked.
        if (linhas.isEmpty() || !linhas.first().contains(u"cost="_s))
            falha();
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            if (!linhas.at(i).contains(u" on nf_pedido"_s))
                continue;
            // PostgreSQL prints the condition of a scan on the line below it, so that line is
            // examined. It has to be an Index Cond with branch and launch: a Filter is applied
            // only after the rows have been read. A scan on the last line has no condition and is
            // reported.
            const QString cond = i + 1 < linhas.size() ? linhas.at(i + 1) : QString();
            if (!cond.contains(u"Index Cond"_s) || !cond.contains(u"cod_div ="_s) ||
                !cond.contains(u"cod_lanc ="_s))
                falha();
        }
    }
    return falhas;
}

// Over 20,000 invoiced orders of two branches that share launch numbers, the titles of an
// invoice read its own order links by its key and take its own order's discount, not that of
// another branch's invoice of the same launch.
TEST(LiberacaoNFTitulos, TheTitlesReadTheInvoicesOwnOrderLinksByItsKey)
{
    Fixture f;
    db::Database &db = f.t.db();
    f.order(40, 0, 300, 8, 10); // 10 % of 300
    // Order 39 belongs to branch 1's invoice of launch 500. If the branch were ignored, its
    // commission of 77 would reach the title, and having a lower code than 40 it would also come
    // first, with a discount of 50 % of 1000 = 500.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO, VR_COMISSAO,"
            " TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL) VALUES (1, 39, 1, 5, 1000, 77, 1, 50)"_s);
    db.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) VALUES (1, 1, 500, 39)"_s);
    // X % 2 alternates between branches 1 and 2, and X / 2 is an integer division that gives
    // launches 1000 to 11000. Nearly every launch thus exists in both branches, and none of them
    // is 500.
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 20000)"
            " INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED)"
            " SELECT 1, 1 + X % 2, 1000 + X / 2, 100000 + X FROM N"_s);
    // Copies only the generated links, whose orders are 100001 to 120000, so that PV_PEDIDO is
    // large too. Orders 39 and 40 already exist and stay out.
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, VR_PEDIDO,"
            " TIPO_PERC_DESC_TOTAL, PERC_DESC_TOTAL) SELECT COD_EMP, COD_PED, COD_DIV, 5, 100,"
            " 1, 5 FROM NF_PEDIDO WHERE COD_PED > 100000"_s);
    db::StatementRecorder gravador;
    // Recording starts after the bulk inserts, so that only the statements of the step are
    // examined.
    db.setStatementRecorder(&gravador);
    f.grava();
    // Detached before the checks, whose own reads would otherwise be recorded as well. The
    // recorder is also destroyed before the database, which must not keep a pointer to it.
    db.setStatementRecorder(nullptr);

    // 10 % of 300 from order 40, the only order linked to this branch's launch 500.
    EXPECT_DOUBLE_EQ(f.title(u"VR_DESC_ORIG_PEDIDO"_s).toDouble(), 30);
    EXPECT_DOUBLE_EQ(f.title(u"VR_COMISSAO"_s).toDouble(), 0);
    const QStringList grandes{u"NF_PEDIDO"_s, u"PV_PEDIDO"_s, u"CR_TITULO"_s, u"CR_PARCELAS"_s};
    // This check reads the wording of PostgreSQL plans, so it runs only there. The search for
    // scans of big tables below runs on either database.
    if (TestDatabase::onPostgres())
        for (const QString &falha : leiturasNfPedidoSemChave(db, gravador))
            ADD_FAILURE() << falha.toStdString();
    for (const auto &scan : tarvo::testing::ScansOfBigTables(db, gravador.statements(), grandes))
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.sql.toStdString() << "\n  "
                      << scan.planLine.toStdString();
}

// An invoice of no order among a company's 3,000 customers of twenty sellers, never analysed:
// its title takes the customer's seller by the customer's whole key, in the first run's plan
// and the one the server reuses, not through the sellers' index (one entry a seller, shallower
// than the key's) with all the company's customers read for the one.
TEST(LiberacaoNFTitulos, TheCustomersSellerIsReadByItsKeyAmongThousandsNeverAnalysed)
{
    Fixture f;
    db::Database &db = f.t.db();
    // Starts at 6 because the fixture already has customer 5. X % 20 gives each seller about 150
    // customers, so the sellers' index finds many rows for one seller.
    db.exec(u"WITH RECURSIVE N (X) AS (SELECT 6 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
            " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, VENDEDOR)"
            " SELECT 1, X, 'J', X % 20 FROM N"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // No order was added, so the step has to take the seller from the customer, which is the read
    // being examined.
    f.grava();
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(f.title(u"COD_VEND"_s).toInt(), 7);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(), {u"TCLIENTES"_s},
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "customer's seller");
}

// A reversal CFOP of an invoice addressed to the supplier (CPG 99): the supplier's payable.
TEST(LiberacaoNFTitulos, ReversalCfopGivesANegativePayable)
{
    Fixture f;
    f.order(40, 10, 300, 8);
    // ESTORNO alone switches to payables: the test of failing inserts sets nothing else and still
    // reaches CP_TITULOS. The two settings below complete the case of an invoice addressed to a
    // supplier.
    f.nota.cfop[u"ESTORNO"_s] = u"S"_s;
    f.nota.lancamento[u"CPG"_s] = 99;
    f.nota.fornecedor = true;
    f.grava();

    // The invoice's COD_CLI 5 becomes COD_FORN. The branch is not part of this search and is
    // checked as an ordinary value.
    QSqlQuery q = f.t.db().exec(u"SELECT COD_DIV, DT_EMISSAO, VR_TOTAL, SITUACAO, FLAG,"
                                " USUARIO_INC, DT_INC FROM CP_TITULOS WHERE COD_EMP = 1 AND"
                                " COD_FORN = 5 AND TITULO = 123 AND TIPO_TITULO = 'NF'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(db::toDate(q.value(1)), QDate(2026, 5, 3));
    // The sign is reversed on the title and on each instalment, so -300 still equals the sum of
    // three times -100.
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), -300);
    EXPECT_EQ(q.value(3).toString().trimmed(), u"A"_s);
    EXPECT_EQ(q.value(4).toString().trimmed(), u"F"_s);
    EXPECT_EQ(q.value(5).toString(), u"ANA"_s);
    EXPECT_EQ(db::toDateTime(q.value(6)), f.agora);
    EXPECT_EQ(valoresTitulosNF(f.instalmentColumn(u"VR_PARCELA"_s, u"CP_PARCELAS"_s)),
              (QList<double>{-100, -100, -100}));
    // Index 2 is the third instalment, due in month 6 + 2 = 8.
    EXPECT_EQ(db::toDate(f.instalmentColumn(u"DT_VENCTO_ORIG"_s, u"CP_PARCELAS"_s).value(2)),
              QDate(2026, 8, 10));
    // A reversal writes only to the payables tables, so the receivables stay empty.
    EXPECT_EQ(f.count(u"CR_TITULO"_s), 0);
    EXPECT_EQ(f.count(u"CR_PARCELAS"_s), 0);
}

TEST(LiberacaoNFTitulos, NothingWhenTheInvoiceIsNotReceivable)
{
    Fixture f;
    // The instalments and the value of 300 stay in place, so RECEBER is the only thing that keeps
    // the titles from being written.
    f.nota.lancamento[u"RECEBER"_s] = u"N"_s;
    f.grava();
    // Counts cannot be negative, so a sum of 0 means that each table is empty.
    EXPECT_EQ(f.count(u"CR_TITULO"_s) + f.count(u"CR_PARCELAS"_s) + f.count(u"CP_TITULOS"_s), 0);
}

// A failed insert stops the step with its own text; the run's rollback leaves none of the
// invoice's rows.
TEST(LiberacaoNFTitulos, FailingInsertThrowsItsTextAndLeavesNothing)
{
    const struct {
        bool reversal;
        // The row makes the step's own insert fail on a duplicate key at a chosen point. When it
        // is an instalment, the title and the earlier instalments have already been inserted in
        // the transaction, and these have to disappear again.
        const char *existing; // a row already there under the invoice's key
        const char *text;
    } cases[] = {
        {false,
         "INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE) VALUES (1, 2, 123, 'NF',"
         " '1')",
         "Erro incluir titulo cr : "},
        {false,
         "INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA) VALUES (1, 2,"
         " 123, 'NF', '1', 2)",
         "Erro incluir parcela 2 cr : "},
        {true,
         "INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO) VALUES (1, 5, 123,"
         " 'NF')",
         "Erro incluir titulo cp : "},
        {true,
         "INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA) VALUES (1, 5,"
         " 123, 'NF', 3)",
         "Erro incluir parcela 3 cp : "},
    };
    for (const auto &c : cases) {
        Fixture f;
        db::Database &db = f.t.db();
        // Executed before the transaction opens, so the rollback does not remove it.
        db.exec(QString::fromLatin1(c.existing));
        f.order(40, 10, 300, 8);
        if (c.reversal)
            f.nota.cfop[u"ESTORNO"_s] = u"S"_s;
        // Taken after the existing row was added, so it includes that row and the final count must
        // come back to the same number.
        const int before = f.count(u"CR_TITULO"_s) + f.count(u"CR_PARCELAS"_s) +
                           f.count(u"CP_TITULOS"_s) + f.count(u"CP_PARCELAS"_s);
        try {
            // Declared inside the try block, so the transaction has ended by the time the handler
            // runs and the rows are counted again.
            db::Transaction tx(db);
            GravaTitulosNF(f.nota);
            tx.commit();
            ADD_FAILURE() << c.text;
        } catch (const FalhaLiberacaoNF &e) {
            // texto() has to match exactly, including the instalment number and the space at the
            // end. mensagem() only has to be non-empty, and classe() shows that the cause was a
            // database error.
            EXPECT_EQ(e.texto(), QString::fromLatin1(c.text));
            EXPECT_FALSE(e.mensagem().isEmpty()) << c.text;
            EXPECT_EQ(e.classe(), u"DbError"_s) << c.text;
        }
        EXPECT_EQ(f.count(u"CR_TITULO"_s) + f.count(u"CR_PARCELAS"_s) + f.count(u"CP_TITULOS"_s) +
                      f.count(u"CP_PARCELAS"_s),
                  before)
            << c.text;
    }
}

} // namespace
