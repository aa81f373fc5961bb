// Seller productivity per hour, weekday and month: which orders count by channel, date kind,
// branch, movement type and period, how the units are labelled, and the printed averages.
#include "framework/report/page_dump.h"
#include "reports/seller_productivity.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace tarvo::reports::testing;
using namespace Qt::StringLiterals;

namespace {

// The tests start from nine orders. Those numbered 5 to 9 have values that double from 80 to 1280,
// so no two mixes of them add up alike and a wrong total tells which order slipped in.
struct Produtividade : ::testing::Test, VendasFixture {
    // Seller 5's March: desk orders keyed at 08:10, 08:50 and 14:05, a handheld order
    // registered on the handheld at 10:30 (sent at 16:00), and orders that never count.
    Produtividade()
    {
        digitado(1, dia(4), QTime(8, 10), 10);   // Monday
        digitado(2, dia(4), QTime(8, 50), 20.5); // Monday
        digitado(3, dia(6), QTime(14, 5), 30);   // Wednesday
        // Order 4 carries three different days: dated 6 March, registered on the handheld on 5
        // March and delivered on 1 April. The row it turns up in shows which date a query used.
        pedido({.codigo = 4, .data = dia(6), .valor = 40, .entrega = dia(1, 4)});
        db.exec(u"UPDATE PV_PEDIDO SET ID_PDA = '01', DATA_HORA_CADASTRO = ?,"
                " DT_CADASTRO_PDA = ? WHERE COD_PED = 4"_s,
                {dia(6, 3, QTime(16, 0)), dia(5, 3, QTime(10, 30))});
        pedido({.codigo = 5, .data = dia(4), .valor = 80, .situacao = u"C"_s});
        pedido({.codigo = 6, .data = dia(4), .valor = 160, .vendedor = 7});
        pedido({.codigo = 7, .data = dia(1, 4), .valor = 320});
        // Order 8 has the right seller, company and period, so it counts unless a branch or
        // movement type filter drops it. Tests that want just the first four orders set PCOD_DIV
        // to 1.
        pedido({.codigo = 8, .data = dia(4), .valor = 640, .tipoMovto = 2, .filial = 2});
        pedido({.codigo = 9, .data = dia(4), .valor = 1280, .empresa = 2});
    }
    // Inserts the order through pedido(), which writes no DATA_HORA_CADASTRO, then sets that
    // column to the order's own day at the given hour. The UPDATE goes by COD_PED alone, so the
    // code must not be repeated in another company here.
    void digitado(int codigo, const QDateTime &data, QTime hora, double valor)
    {
        pedido({.codigo = codigo, .data = data, .valor = valor, .entrega = dia(2, 4)});
        db.exec(u"UPDATE PV_PEDIDO SET DATA_HORA_CADASTRO = ? WHERE COD_PED = ?"_s,
                {QDateTime(data.date(), hora), codigo});
    }
    static ArgsProdutividade args()
    {
        return {.PCOD_EMP = 1, .PCOD_VEND = 5, .PDT_INI = QDate(2024, 3, 1),
                .PDT_FINAL = QDate(2024, 3, 31)};
    }
    // The label column is read by position because the hour, weekday and month queries share this
    // helper; the other three are read by name. Two orders worth 30.5 give "08:00 às 08:59 ANA 2
    // 30.5".
    static QStringList linhas(const db::RowSet &r)
    {
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << u"%1 %2 %3 %4"_s.arg(r.value(i, r.columns.at(0)).toString(),
                                        r.value(i, u"NOME"_s).toString(),
                                        r.value(i, u"QTD_PED"_s).toString(),
                                        r.value(i, u"TOTAL_PED"_s).toString());
        return out;
    }
};

} // namespace

TEST_F(Produtividade, OrdersPerHourByChannelBranchAndMovementType)
{
    // A zero in canal, filial or movto leaves that filter off.
    struct Caso {
        const char *nome;
        int canal;
        int filial;
        int movto;
        QStringList esperado;
    };
    // In the first case 08:00 holds orders 1, 2 and 8, 10 + 20.5 + 640 = 670.5, and branch 1
    // brings it down to 30.5. Order 4 falls under 10:00, the hour of its handheld registration,
    // not the 16:00 of its sending.
    const QList<Caso> casos = {
        {"todos", 0, 0, 0,
         {u"08:00 às 08:59 ANA 3 670.5"_s, u"10:00 às 10:59 ANA 1 40"_s,
          u"14:00 às 14:59 ANA 1 30"_s}},
        {"balcão", 1, 0, 0, {u"08:00 às 08:59 ANA 3 670.5"_s, u"14:00 às 14:59 ANA 1 30"_s}},
        {"palmtop", 2, 0, 0, {u"10:00 às 10:59 ANA 1 40"_s}},
        {"filial 1", 0, 1, 0,
         {u"08:00 às 08:59 ANA 2 30.5"_s, u"10:00 às 10:59 ANA 1 40"_s,
          u"14:00 às 14:59 ANA 1 30"_s}},
        {"bonificação", 0, 0, 2, {u"08:00 às 08:59 ANA 1 640"_s}},
    };
    // Order 8: another branch and movement type, keyed at 08:30.
    db.exec(u"UPDATE PV_PEDIDO SET DATA_HORA_CADASTRO = ? WHERE COD_PED = 8"_s,
            {dia(4, 3, QTime(8, 30))});
    for (const Caso &c : casos) {
        ArgsProdutividade a = args();
        a.PCANAL_VENDA = c.canal;
        a.PCOD_DIV = c.filial;
        a.PTIPO_MOVTO = c.movto;
        EXPECT_EQ(linhas(SP_ERP_CONS_PRODUTIVIDADE_POR_HORA(db, a)), c.esperado) << c.nome;
    }
}

TEST_F(Produtividade, WeekdaysAndMonthsOfTheChosenDate)
{
    ArgsProdutividade a = args();
    a.PCOD_DIV = 1;
    EXPECT_EQ(linhas(SP_ERP_CONS_PRODUTIVIDADE_POR_DIA(db, a)),
              (QStringList{u"Segunda ANA 2 30.5"_s, u"Quarta ANA 2 70"_s}));
    // By delivery date: the desk orders deliver on 2 April, the handheld order on 1 April.
    a.PTIPO_DT = 1;
    // Start and end are the same day. Orders 1 to 3 deliver at midnight on 2 April, the first
    // moment past the period, so an upper bound that included that midnight would bring them in.
    a.PDT_INI = QDate(2024, 4, 1);
    a.PDT_FINAL = QDate(2024, 4, 1);
    EXPECT_EQ(linhas(SP_ERP_CONS_PRODUTIVIDADE_POR_MES(db, a)), QStringList{u"Abril ANA 1 40"_s})
        << "the end day is whole, the day after is out";
    // By the handheld's registration date: desk orders have none.
    a.PTIPO_DT = 2;
    a.PDT_INI = QDate(2024, 3, 5);
    a.PDT_FINAL = QDate(2024, 3, 5);
    EXPECT_EQ(linhas(SP_ERP_CONS_PRODUTIVIDADE_POR_DIA(db, a)), QStringList{u"Terça ANA 1 40"_s});
    // Order 4 would match here by its order date, 6 March; by its handheld date it falls one day
    // before the period.
    a.PDT_INI = QDate(2024, 3, 6);
    a.PDT_FINAL = QDate(2024, 3, 31);
    EXPECT_TRUE(SP_ERP_CONS_PRODUTIVIDADE_POR_DIA(db, a).isEmpty());
}

// The text printed right after `rotulo` on the page.
QString depoisDe(const QString &dump, const QString &rotulo)
{
    // Relies on the dump giving one line per text, with a label directly before its value. The
    // loop stops one line early so that the next index exists, and the first match wins.
    const QStringList linhas = dump.split(u'\n');
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i)
        if (linhas[i].endsWith(u"text "_s + rotulo))
            return linhas[i + 1].section(u" text "_s, 1);
    return u"(sem "_s + rotulo + u")"_s;
}

TEST_F(Produtividade, ThePrintedAverageIsTheMeanOfTheOrderCounts)
{
    ArgsProdutividade a = args();
    a.PCOD_DIV = 1;
    const db::RowSet rows = SP_ERP_CONS_PRODUTIVIDADE_POR_HORA(db, a); // 2, 1 and 1 orders
    const CabecalhoProdutividade cab{QDate(2024, 3, 1), QDate(2024, 3, 31), u"000-TODOS"_s};
    const QString dump = report::dumpPages(DesenhaProdutividade(TipoProdutividade::Hora, rows, cab));
    EXPECT_TRUE(dump.contains(u"text Produtividade dos Vendedores\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Vendedor : ANA\n"_s));
    EXPECT_TRUE(dump.contains(u"text Tipo de Movimento: 000-TODOS\n"_s));
    EXPECT_TRUE(dump.contains(u"text Período  : 01/03/2024 à 31/03/2024\n"_s));
    EXPECT_EQ(depoisDe(dump, u"Qtd. Total:"_s), u"4"_s);
    EXPECT_EQ(depoisDe(dump, u"Valor Total:"_s), u"100,50"_s);
    // 4 / 3 is 1.33 and prints as 1. The divisor is the number of rows, so hours without orders do
    // not lower the mean.
    EXPECT_EQ(depoisDe(dump, u"Média de Pedidos por Hora:"_s), u"1"_s) << "4 orders over 3 hours";

    // Rows made by hand bring in a thousands separator, a negative value and an exact half: 1234.5
    // - 4 = 1230.5, and 5 orders over 2 days give 2.5.
    db::RowSet dias;
    dias.columns = {u"DIA_SEM"_s, u"NOME"_s, u"QTD_PED"_s, u"TOTAL_PED"_s};
    dias.rows = {{u"Segunda"_s, u"ANA"_s, 3, 1234.5}, {u"Terça"_s, u"ANA"_s, 2, -4.0}};
    const QString porDia =
        report::dumpPages(DesenhaProdutividade(TipoProdutividade::Dia, dias, cab));
    EXPECT_TRUE(porDia.contains(u"text Produtividade do Vendedor\n"_s));
    EXPECT_TRUE(porDia.contains(u"text 1.234,50\n"_s));
    EXPECT_TRUE(porDia.contains(u"text -4,00\n"_s));
    EXPECT_EQ(depoisDe(porDia, u"Valor Total:"_s), u"1.230,50"_s);
    EXPECT_EQ(depoisDe(porDia, u"Média de Pedidos por Dia :"_s), u"3"_s) << "2,5 rounds up";
}
