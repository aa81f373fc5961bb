// Requested against invoiced: per month (one group per year, months of different years apart)
// and per product in the order asked, in value or net weight, with cancelled items counted as
// requested or left out.
#include "framework/report/page_dump.h"
#include "reports/requested_fulfilled.h"
#include "reports/tests/vendas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Sets requested quantities against invoiced ones, summed per month or per product, and follows
// the figures into the chart points and the two printed layouts. The constructor writes orders
// through linha, which stores requested and delivered quantities separately so that the two can
// differ. The tests start from args, whose defaults mean monthly rows in net weight without
// cancelled items, and change single fields to reach the other modes. Expected figures can be
// worked out from the prices and weights given in the constructor.
struct SolicitadoAtendido : ::testing::Test, reports::testing::VendasFixture {
    SolicitadoAtendido()
    {
        produto(1, u"AGUA"_s, 1);
        produto(2, u"ARROZ"_s, 1);
        // Runs after the products exist, since an UPDATE touches just the rows already there.
        // Weights of 0.5 and 2 differ from the prices of 3 and 20, so weight and value cannot be
        // mistaken for each other.
        db.exec(u"UPDATE CE_PRODUTOS SET PESO_LIQ = CASE COD_PROD WHEN 1 THEN 0.5 ELSE 2 END,"
                " UNID = 'UN'"_s);
        // March 2023, invoiced: AGUA asked 10, 8 delivered at 3.00.
        linha(1, QDateTime(QDate(2023, 3, 5), QTime(10, 0)), u"F"_s, 1, 10, 8, 3);
        // March 2024, invoiced: ARROZ asked 4, 4 delivered at 20.00; a cancelled AGUA item of 2.
        linha(2, dia(7), u"F"_s, 2, 4, 4, 20);
        // Reuses order 2, so that order holds one live item and one cancelled item.
        linha(2, dia(7), u"F"_s, 1, 2, 2, 3, true);
        // March 2024, still open: ARROZ asked 1.
        linha(3, dia(9), u"A"_s, 2, 1, 1, 20);
        // Cancelled and 'SEMGERVDA' orders are left out.
        linha(4, dia(9), u"C"_s, 2, 50, 50, 20);
        linha(5, dia(9), u"F"_s, 2, 50, 50, 20);
        db.exec(u"UPDATE PV_PEDIDO SET AUTORIZACAO = 'SEMGERVDA' WHERE COD_PED = 5"_s);
    }
    // Runs on across orders without being reset, so an item number is never used twice. The
    // initialiser takes effect before the constructor body, although it is written below it.
    int itens = 0;
    void linha(int ped, const QDateTime &data, const QString &sit, int prod, double solic,
               double qtd, double unit, bool cancelado = false)
    {
        // The order row is inserted on the first call for its number; later calls add an item, and
        // their date and situation are ignored.
        if (db.exec(u"SELECT 1 FROM PV_PEDIDO WHERE COD_PED = ?"_s, {ped}).next() == false)
            pedido({.codigo = ped, .data = data, .situacao = sit, .itens = 0});
        item(ped, ++itens, prod, qtd, qtd * unit);
        // Finds the item by the number just given to it, so it must follow the insert.
        db.exec(u"UPDATE PV_PED_ITEM SET QTD_SOLIC = ?, VR_UNIT = ?, CANCELADO = ?"
                " WHERE COD_PED = ? AND ITEM = ?"_s,
                {solic, unit, cancelado ? u"S"_s : u"N"_s, ped, itens});
    }
    SP_ERP_CONS_SOLIC_ATEND_Args args() const
    {
        return {.PCOD_EMP = 1, .PVENDEDOR = u"(000)"_s, .PDT_INI = QDate(2023, 3, 1),
                .PDT_FIM = QDate(2024, 3, 31)};
    }
};

} // namespace

TEST_F(SolicitadoAtendido, PerMonthOneRowPerYearAndMonthInWeightOrValue)
{
    db::RowSet r = SP_ERP_CONS_SOLIC_ATEND(db, args());
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, u"MES"_s).toString(), u"Março"_s);
    EXPECT_EQ(r.value(0, u"ANO"_s).toInt(), 2023);
    EXPECT_EQ(r.value(1, u"ANO"_s).toInt(), 2024);
    // In 2023, AGUA asked 10 × 0.5 = 5 and delivered 8 × 0.5 = 4, which leaves a difference of 1.
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD_SOLIC"_s).toDouble(), 5) << "10 × 0.5 kg";
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD_FAT"_s).toDouble(), 4);
    EXPECT_DOUBLE_EQ(r.value(0, u"DIF_QTD"_s).toDouble(), 1);
    EXPECT_DOUBLE_EQ(r.value(1, u"QTD_SOLIC"_s).toDouble(), 10) << "(4 + 1) × 2 kg";
    EXPECT_DOUBLE_EQ(r.value(1, u"QTD_FAT"_s).toDouble(), 8) << "the open order not invoiced";
    // A monthly row adds up several products, so it carries no product code.
    EXPECT_TRUE(r.value(1, u"COD_PROD"_s).isNull());

    // PANALISE 0 switches from weight to value, and PCANCELADO 0 counts cancelled items as
    // requested.
    auto a = args();
    a.PANALISE = 0;
    a.PCANCELADO = 0;
    r = SP_ERP_CONS_SOLIC_ATEND(db, a);
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD_SOLIC"_s).toDouble(), 30);
    // ARROZ asked 4 × 20 + 1 × 20 = 100, and the cancelled AGUA adds 2 × 3 = 6.
    EXPECT_DOUBLE_EQ(r.value(1, u"QTD_SOLIC"_s).toDouble(), 106) << "the cancelled item asked 6";
    EXPECT_DOUBLE_EQ(r.value(1, u"QTD_FAT"_s).toDouble(), 80) << "and delivered nothing";
    EXPECT_DOUBLE_EQ(r.value(1, u"DIF_QTD"_s).toDouble(), 26);

    // The two months of March stay separate points with equal labels. Their differences are 30 -
    // 24 = 6 and 106 - 80 = 26.
    const PontosSolicitadoAtendido p = PontosGraficoSolicAtend(r);
    EXPECT_EQ(p.rotulos, (QStringList{u"Março"_s, u"Março"_s}));
    EXPECT_EQ(p.diferenca, (QList<double>{6, 26}));

    CabecalhoSolicAtend cab;
    cab.tipo = u"Sintético"_s;
    cab.analise = u"Peso Líq."_s;
    // Queried again with the default arguments, so the figures are weights: the differences 1 and
    // 2 add up to 3,000.
    const QString dump = report::dumpPages(
        DesenhaSolicAtendSintetico(SP_ERP_CONS_SOLIC_ATEND(db, args()), cab, {}));
    EXPECT_EQ(dump.count(u"text Ano: "_s), 2) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Qtd. Solicitada\n"_s));
    EXPECT_TRUE(dump.contains(u"text Qtd. Faturada\n"_s));
    EXPECT_TRUE(dump.contains(u"text 5,000\n"_s));
    EXPECT_TRUE(dump.contains(u"text 3,000\n"_s)) << "the difference's total";
}

TEST_F(SolicitadoAtendido, PerProductInTheOrderAsked)
{
    struct Caso {
        int ordem, direcao;
        QList<int> produtos;
    };
    // ARROZ exceeds AGUA in code, in name and in value (requested 100 against 30, invoiced 80
    // against 24). Direction 0 therefore gives 2, 1 and direction 1 gives 1, 2 under each ordering
    // tried.
    const QList<Caso> casos{{0, 0, {2, 1}}, {0, 1, {1, 2}}, {1, 0, {2, 1}},
                            {3, 1, {1, 2}}, {4, 1, {1, 2}}, {4, 0, {2, 1}}};
    for (const Caso &c : casos) {
        auto a = args();
        a.PTIPO = 0;
        a.PANALISE = 0;
        a.PORDEM = c.ordem;
        a.PTIPO_ORDEM = c.direcao;
        const db::RowSet r = SP_ERP_CONS_SOLIC_ATEND(db, a);
        QList<int> produtos;
        for (qsizetype i = 0; i < r.size(); ++i)
            produtos << r.value(i, u"COD_PROD"_s).toInt();
        EXPECT_EQ(produtos, c.produtos) << c.ordem << " " << c.direcao;
    }
    auto a = args();
    a.PTIPO = 0;
    a.PPRODUTO = 1;
    const db::RowSet r = SP_ERP_CONS_SOLIC_ATEND(db, a);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"COD_PROD_EXIBE"_s).toString(), u"1"_s);
    EXPECT_EQ(r.value(0, u"UNID"_s).toString(), u"UN"_s);
    // The product row spans the whole period, so it has no month.
    EXPECT_TRUE(r.value(0, u"MES"_s).isNull());

    CabecalhoSolicAtend cab;
    cab.tipo = u"Analítico"_s;
    cab.ordenacao = u"Cód.Prod - Decrescente"_s;
    const QString dump = report::dumpPages(DesenhaSolicAtendAnalitico(r, cab));
    EXPECT_TRUE(dump.contains(u"text Qtd Solicitada\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Ordenação : Cód.Prod - Decrescente\n"_s));
    // The same rows are drawn again: emValor changes the titles and the decimals, not the figures.
    // The requested 5 of AGUA, a weight here, is now printed as 5,00.
    cab.emValor = true;
    const QString valor = report::dumpPages(DesenhaSolicAtendAnalitico(r, cab));
    EXPECT_TRUE(valor.contains(u"text R$ Solicitado\n"_s));
    EXPECT_TRUE(valor.contains(u"text 5,00\n"_s));
}
