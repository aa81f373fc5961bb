#include "stock/average_cost_closing.h"
#include "stock/movements_since_closing.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Company 1, branch 1: rice (product 1) enters 10 at 5,00 and leaves 4 in December 2023;
// in January 2024 it enters 4 at 7,50 and leaves 1 and 2; on 1 February it enters 5 at 9,00.
// Beans (product 2, shown as "F-2") enter 3 at 2,00 in January. Other branches and companies
// move too.
struct Closing {
    TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, inventory::registerInventorySchema}};
    int seq = 0;

    Closing()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_PROD_STRING) VALUES"
                " (1, 1, 'ARROZ TIPO 1', NULL), (1, 2, 'FEIJÃO CARIOCA', 'F-2'),"
                " (1, 3, 'SAL REFINADO', NULL), (2, 1, 'OUTRA EMPRESA', NULL)"_s);
        move(1, 1, 1, at(2023, 12, 10, 9), 10, 5.0);
        move(1, 1, 1, at(2023, 12, 20, 10), -4, 5.0);
        move(1, 1, 1, at(2024, 1, 5, 8), 4, 7.5);
        move(1, 1, 1, at(2024, 1, 5, 15, 30), -1, 6.0);
        move(1, 1, 1, at(2024, 1, 31, 23, 59), -2, 6.0);
        move(1, 1, 1, at(2024, 2, 1), 5, 9.0);
        move(1, 1, 2, at(2024, 1, 15), 3, 2.0);
        move(1, 2, 1, at(2024, 1, 10), 100, 1.0); // other branch
        move(2, 1, 1, at(2024, 1, 10), 100, 1.0); // other company
        db.setFixedClock(at(2024, 3, 10, 12));
    }

    void move(int company, int branch, int product, const QDateTime &when, double quantity,
              double cost, double fiscal = 0)
    {
        t.db().exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                    " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, UNID, QTD_MOVTO,"
                    " QTD_FISICO, QTD_FISCAL, CUSTO_PRODUTO, HISTORICO, USUARIO)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, '2', 'KG', ?, ?, ?, ?, ?, 'ANA')"_s,
                    {company, product, branch, ++seq, when, when, quantity < 0 ? u"S"_s : u"E"_s,
                     std::abs(quantity), quantity, fiscal == 0 ? quantity : fiscal, cost,
                     u"Movimento %1"_s.arg(seq)});
    }

    db::RowSet closed(const QString &month, int branch = 1)
    {
        return stock::ConsultaCustoMedioEstoque(t.db(), 1, branch, month);
    }

    int rowsOf(const QString &month)
    {
        return t.db()
            .scalar(u"SELECT COUNT(*) FROM CE_FECHTO_ESTOQUE WHERE MES_ANO = ?"_s, {month})
            .toInt();
    }

    using Routine = stock::SP_ERP_CONSMOVIM_ULTFECHTO_Result (*)(
        db::Database &, const stock::SP_ERP_CONSMOVIM_ULTFECHTO_Args &);
    db::RowSet movements(Routine routine, int kind, const QDate &first = QDate(2024, 3, 10),
                         const QDate &last = QDate(2024, 3, 10), int product = 1)
    {
        return routine(t.db(), {.PCOD_EMP = 1,
                                .PCOD_FIL = 1,
                                .PCOD_PROD = product,
                                .PTIPO = kind,
                                .PDT_INI = first,
                                .PDT_FIM = last})
            .rows;
    }
};

const auto kAnalitico = &stock::SP_ERP_CONSMOVIM_ESTQ_ANALIT_ULTFECHTO;
const auto kSintetico = &stock::SP_ERP_CONSMOVIM_ESTQ_SINT_ULTFECHTO;

double sum(const db::RowSet &rows)
{
    double total = 0;
    for (qsizetype r = 0; r < rows.size(); ++r)
        total += rows.value(r, u"QTD_MOVIM"_s).toDouble();
    return total;
}

} // namespace

TEST(AverageCostClosing, PeriodKeysOfTheChosenMonth)
{
    struct Case {
        QDate picked;
        QString previous;
        QDate first, last;
        QString current;
    } cases[] = {
        {QDate(2024, 1, 20), u"12/2023"_s, QDate(2024, 1, 1), QDate(2024, 1, 31), u"01/2024"_s},
        {QDate(2024, 10, 1), u"09/2024"_s, QDate(2024, 10, 1), QDate(2024, 10, 31), u"10/2024"_s},
        {QDate(2024, 11, 30), u"10/2024"_s, QDate(2024, 11, 1), QDate(2024, 11, 30), u"11/2024"_s},
        {QDate(2024, 2, 10), u"01/2024"_s, QDate(2024, 2, 1), QDate(2024, 2, 29), u"02/2024"_s},
        {QDate(2023, 2, 10), u"01/2023"_s, QDate(2023, 2, 1), QDate(2023, 2, 28), u"02/2023"_s},
    };
    for (const Case &c : cases) {
        const stock::PeriodoFechamentoCustoMedio p = stock::periodoFechamentoCustoMedio(c.picked);
        EXPECT_EQ(p.mesAnoUltFechto, c.previous) << c.picked.toString().toStdString();
        EXPECT_EQ(p.inicial, c.first);
        EXPECT_EQ(p.final_, c.last);
        EXPECT_EQ(p.mesAnoAtual, c.current);
    }
}

TEST(AverageCostClosing, JanuaryStartsFromDecembersClosingAndStoresWhatTheReportShows)
{
    Closing f;
    stock::ProcessaCustoMedioEstoque(f.t.db(), 1, 1, QDate(2023, 12, 15));
    // December: 10 in at 5,00, 4 out.
    db::RowSet dec = f.closed(u"12/2023"_s);
    ASSERT_EQ(dec.size(), 1);
    EXPECT_DOUBLE_EQ(dec.value(0, u"SALDO_QTD"_s).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(dec.value(0, u"SALDO_VALOR"_s).toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(dec.value(0, u"CUSTO_MEDIO"_s).toDouble(), 5.0);
    // December's closing is what January starts from: make it differ from the history.
    f.t.db().exec(u"UPDATE CE_FECHTO_ESTOQUE SET SALDO_VALOR = 36 WHERE MES_ANO = '12/2023'"_s);

    stock::ProcessaCustoMedioEstoque(f.t.db(), 1, 1, QDate(2024, 1, 20));
    const db::RowSet jan = f.closed(u"01/2024"_s);
    EXPECT_EQ(jan.columns, (QStringList{u"COD_PROD_EXIBE"_s, u"DESCRICAO"_s, u"SALDO_QTD"_s,
                                        u"SALDO_VALOR"_s, u"CUSTO_MEDIO"_s}));
    ASSERT_EQ(jan.size(), 2);
    // Rice: (36,00 + 4 × 7,50) / (6 + 4) = 6,60; 3 out of 10 (the last minute of the 31st
    // counts, 1 February does not).
    EXPECT_EQ(jan.value(0, u"COD_PROD_EXIBE"_s).toString(), u"1"_s);
    EXPECT_EQ(jan.value(0, u"DESCRICAO"_s).toString(), u"ARROZ TIPO 1"_s);
    EXPECT_DOUBLE_EQ(jan.value(0, u"SALDO_QTD"_s).toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(jan.value(0, u"CUSTO_MEDIO"_s).toDouble(), 6.6);
    EXPECT_DOUBLE_EQ(jan.value(0, u"SALDO_VALOR"_s).toDouble(), 46.2);
    // Beans: first moved in January.
    EXPECT_EQ(jan.value(1, u"COD_PROD_EXIBE"_s).toString(), u"F-2"_s);
    EXPECT_EQ(jan.value(1, u"DESCRICAO"_s).toString(), u"FEIJÃO CARIOCA"_s);
    EXPECT_DOUBLE_EQ(jan.value(1, u"SALDO_QTD"_s).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(jan.value(1, u"SALDO_VALOR"_s).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(jan.value(1, u"CUSTO_MEDIO"_s).toDouble(), 2.0);

    // The month's totals are kept too, and other branches have nothing.
    const QVariant exits = f.t.db().scalar(u"SELECT TOTAL_SAIDAS_QTD FROM CE_FECHTO_ESTOQUE"
                                           " WHERE COD_PROD = 1 AND MES_ANO = '01/2024'"_s);
    EXPECT_DOUBLE_EQ(exits.toDouble(), 3.0);
    EXPECT_TRUE(f.closed(u"01/2024"_s, 2).isEmpty());
}

TEST(AverageCostClosing, WithoutThePreviousClosingTheMonthOpensWithTheBalanceAtTheLastCost)
{
    Closing f;
    stock::ProcessaCustoMedioEstoque(f.t.db(), 1, 1, QDate(2024, 1, 1));
    const db::RowSet jan = f.closed(u"01/2024"_s);
    ASSERT_EQ(jan.size(), 2);
    // 6 before January at 5,00: (30,00 + 30,00) / 10 = 6,00.
    EXPECT_DOUBLE_EQ(jan.value(0, u"CUSTO_MEDIO"_s).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(jan.value(0, u"SALDO_QTD"_s).toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(jan.value(0, u"SALDO_VALOR"_s).toDouble(), 42.0);
}

TEST(AverageCostClosing, ClosingAMonthAgainReplacesItsRows)
{
    Closing f;
    stock::ProcessaCustoMedioEstoque(f.t.db(), 1, 1, QDate(2024, 1, 1));
    EXPECT_EQ(f.rowsOf(u"01/2024"_s), 2);
    f.move(1, 1, 1, at(2024, 1, 20), -7, 6.0);
    stock::ProcessaCustoMedioEstoque(f.t.db(), 1, 1, QDate(2024, 1, 31));
    EXPECT_EQ(f.rowsOf(u"01/2024"_s), 2);
    const db::RowSet jan = f.closed(u"01/2024"_s);
    EXPECT_DOUBLE_EQ(jan.value(0, u"SALDO_QTD"_s).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(jan.value(0, u"SALDO_VALOR"_s).toDouble(), 0.0);
}

TEST(AverageCostClosing, AMalformedMonthIsRefused)
{
    Closing f;
    EXPECT_THROW(stock::SP_ERP_PERCORREPROD_CUSTOMEDIOEST(
                     f.t.db(), {.PCOD_EMP = 1,
                                .PCOD_FIL = 1,
                                .PMESANOULTFECHTO = u"12/2023"_s,
                                .PDT_INICIAL = QDate(2024, 1, 31),
                                .PDT_FINAL = QDate(2024, 1, 1),
                                .PMESANOFECHTOATUAL = u"01/2024"_s}),
                 std::exception);
    EXPECT_EQ(f.rowsOf(u"01/2024"_s), 0);
}

TEST(MovementsSinceClosing, CurrentBalanceStartsFromTheLastClosingBeforeThisMonth)
{
    Closing f;
    // Without any closing: every movement, summing to the physical balance (12).
    db::RowSet all = f.movements(kAnalitico, 0);
    EXPECT_EQ(all.size(), 6);
    EXPECT_DOUBLE_EQ(sum(all), 12.0);

    stock::ProcessaCustoMedioEstoque(f.t.db(), 1, 1, QDate(2023, 12, 1));
    stock::ProcessaCustoMedioEstoque(f.t.db(), 1, 1, QDate(2024, 1, 1));
    // A closing of the current month is not a last closing.
    stock::ProcessaCustoMedioEstoque(f.t.db(), 1, 1, QDate(2024, 3, 1));
    EXPECT_EQ(stock::UltimoFechamentoEstoque(f.t.db(), 1, 1, 1, QDate(2024, 3, 10)),
              std::optional<QString>(u"01/2024"_s));
    EXPECT_EQ(stock::UltimoFechamentoEstoque(f.t.db(), 1, 1, 1, QDate(2023, 12, 31)), std::nullopt);

    const db::RowSet rows = f.movements(kAnalitico, 0);
    EXPECT_EQ(rows.columns,
              (QStringList{u"COD_EMP"_s, u"COD_FIL"_s, u"COD_PROD"_s, u"SEQ"_s, u"UNID"_s,
                           u"DATA"_s, u"HORA"_s, u"VLR_MOVIM"_s, u"QTD_MOVIM"_s, u"TIPO_MOVTO"_s,
                           u"HISTORICO"_s, u"USUARIO"_s}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.value(0, u"DATA"_s).toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(rows.value(0, u"HISTORICO"_s).toString(), u"Saldo do fechamento 01/2024"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"QTD_MOVIM"_s).toDouble(), 7.0);
    EXPECT_EQ(rows.value(1, u"DATA"_s).toDate(), QDate(2024, 2, 1));
    EXPECT_EQ(rows.value(1, u"HORA"_s).toString(), u"00:00"_s);
    EXPECT_EQ(rows.value(1, u"TIPO_MOVTO"_s).toString(), u"E"_s);
    EXPECT_DOUBLE_EQ(rows.value(1, u"VLR_MOVIM"_s).toDouble(), 45.0);
    EXPECT_EQ(rows.value(1, u"USUARIO"_s).toString(), u"ANA"_s);
    EXPECT_DOUBLE_EQ(sum(rows), 12.0);

    // The synthetic view gives the same balance.
    EXPECT_DOUBLE_EQ(sum(f.movements(kSintetico, 0)), 12.0);
}

TEST(MovementsSinceClosing, PeriodViewListsTheWholeDaysWithExitsNegative)
{
    Closing f;
    const db::RowSet rows = f.movements(kAnalitico, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.value(0, u"HORA"_s).toString(), u"08:00"_s);
    EXPECT_EQ(rows.value(1, u"TIPO_MOVTO"_s).toString(), u"S"_s);
    EXPECT_DOUBLE_EQ(rows.value(1, u"QTD_MOVIM"_s).toDouble(), -1.0);
    EXPECT_EQ(rows.value(2, u"HORA"_s).toString(), u"23:59"_s);
    EXPECT_EQ(rows.value(2, u"HISTORICO"_s).toString(), u"Movimento 5"_s);

    // Equal dates: that day only.
    const db::RowSet day = f.movements(kAnalitico, 1, QDate(2024, 1, 31), QDate(2024, 1, 31));
    ASSERT_EQ(day.size(), 1);
    EXPECT_DOUBLE_EQ(day.value(0, u"QTD_MOVIM"_s).toDouble(), -2.0);

    // Synthetic: per day and direction, entries first.
    const db::RowSet sint = f.movements(kSintetico, 1, QDate(2024, 1, 1), QDate(2024, 1, 31));
    EXPECT_EQ(sint.columns, (QStringList{u"DATA"_s, u"TIPO_MOVTO"_s, u"QTD_MOVIM"_s}));
    ASSERT_EQ(sint.size(), 3);
    EXPECT_EQ(sint.value(0, u"DATA"_s).toDate(), QDate(2024, 1, 5));
    EXPECT_EQ(sint.value(0, u"TIPO_MOVTO"_s).toString(), u"E"_s);
    EXPECT_DOUBLE_EQ(sint.value(0, u"QTD_MOVIM"_s).toDouble(), 4.0);
    EXPECT_EQ(sint.value(1, u"TIPO_MOVTO"_s).toString(), u"S"_s);
    EXPECT_DOUBLE_EQ(sint.value(1, u"QTD_MOVIM"_s).toDouble(), -1.0);
    EXPECT_EQ(sint.value(2, u"DATA"_s).toDate(), QDate(2024, 1, 31));
}

TEST(MovementsSinceClosing, FiscalOnlyMovementsAndOtherProductsAreLeftOut)
{
    Closing f;
    f.move(1, 1, 3, at(2024, 1, 10), 0, 1.0, 5); // fiscal only
    EXPECT_TRUE(f.movements(kAnalitico, 0, QDate(2024, 1, 1), QDate(2024, 1, 31), 3).isEmpty());
    EXPECT_TRUE(f.movements(kSintetico, 1, QDate(2024, 1, 1), QDate(2024, 1, 31), 3).isEmpty());
}
