/*
 * Checks how a seller's sales of a month are measured against her goals, in the consultation, the
 * printed report and the processing that fills VD_META_PDA. The fixture stores one seller, her
 * goal and five orders, of which only two count; the expected figures follow from those two. The
 * processing tests go through the validation, a cancelled run and finally goals by maker and by
 * class, where the number of reads of the orders is checked as well as the sums.
 */
#include "commissions/metas_apuracao.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "commissions/relatorio_meta_mensal.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Seller 5 ANA of branch 1 with the goal of 03/2024 (R$ 120,00, 22 working days, movement
// type 1), and the same month's goal of company 2; her orders of March: 50,00 and 40,00 of
// type 1, 30,00 of type 2, 70,00 cancelled, and 1000,00 of April.
struct Apuracao : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    registerCommissionsSchema}};
    // Refers to the database owned by `t`, so it has to be declared after it.
    db::Database &db = t.db();

    Apuracao()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 5, 'ANA')"_s);
        db.exec(u"INSERT INTO VD_META_VENDEDOR (COD_EMP, COD_META, COD_DIV, COD_VEND, MES_ANO,"
                " META_RS, META_QTD, META_PEDIDOS, META_POSIT, DIAS_UTEIS) VALUES"
                " (1, 1, 1, 5, '03/2024', 120, 10, 4, 2, 22),"
                " (2, 2, 1, 5, '03/2024', 999, 0, 0, 0, 0)"_s);
        db.exec(u"INSERT INTO VD_META_VEND_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO) VALUES"
                " (1, 1, 1), (2, 2, 1)"_s);
        // Orders 1 and 2 count, though their situations differ ("F" and "A"). The other three each
        // fail one condition: the movement type, the cancelled situation "C", and the month.
        const struct {
            int pedido;
            const char *data;
            double valor;
            int tipo;
            const char *situacao;
            int cliente;
        } pedidos[] = {
            {1, "2024-03-04 10:00:00", 50, 1, "F", 11}, {2, "2024-03-20 10:00:00", 40, 1, "A", 12},
            {3, "2024-03-21 10:00:00", 30, 2, "F", 11}, {4, "2024-03-22 10:00:00", 70, 1, "C", 13},
            {5, "2024-04-01 10:00:00", 1000, 1, "F", 11},
        };
        for (const auto &p : pedidos) {
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_VEND, COD_CLI, DATA,"
                    " VR_PEDIDO, TIPO_MOVTO, SITUACAO) VALUES (1, ?, 1, 5, ?, ?, ?, ?, ?)"_s,
                    {p.pedido, p.cliente, QDateTime::fromString(QString::fromLatin1(p.data),
                                                                u"yyyy-MM-dd HH:mm:ss"_s),
                     p.valor, p.tipo, QString::fromLatin1(p.situacao)});
            // Each order gets 2.5 units of product 70, so the two that count add up to 5. No row
            // is made for this product in CE_PRODUTOS.
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                    " (1, ?, 1, '70', 2.5)"_s,
                    {p.pedido});
        }
    }

    // `meta` selects the measure: 0 value, 1 quantity, 2 number of orders, 3 number of customers.
    // The seller list holding just 0 asks for all sellers.
    db::RowSet consulta(int meta, int corridos = 10)
    {
        SP_ERP_CONS_META_VENDEDOR_Params p;
        p.PCOD_EMP = 1;
        p.PDT_INICIAL = QDate(2024, 3, 1);
        p.PDT_FINAL = QDate(2024, 3, 31);
        p.PCOD_VEND = {0};
        p.PMETA = meta;
        p.PDIAS_CORRIDOS = corridos;
        return SP_ERP_CONS_META_VENDEDOR(db, p);
    }
};

} // namespace

TEST_F(Apuracao, TheSellersMonthAgainstHerGoalInEachMeasure)
{
    // 50 + 40 = 90 of 120 is 75 %; 2 x 2.5 = 5 units of 10 is 50 %; 2 orders of 4 is 50 %;
    // customers 11 and 12 meet the goal of 2.
    const struct {
        int meta;
        double faturado;
        double metaEsperada;
        double perc;
    } casos[] = {{0, 90, 120, 75}, {1, 5, 10, 50}, {2, 2, 4, 50}, {3, 2, 2, 100}};
    for (const auto &c : casos) {
        const db::RowSet r = consulta(c.meta);
        ASSERT_EQ(r.rows.size(), 1) << c.meta;
        EXPECT_DOUBLE_EQ(r.value(0, u"FATURADO"_s).toDouble(), c.faturado) << c.meta;
        EXPECT_DOUBLE_EQ(r.value(0, u"META"_s).toDouble(), c.metaEsperada) << c.meta;
        EXPECT_DOUBLE_EQ(r.value(0, u"PERC_FAT"_s).toDouble(), c.perc) << c.meta;
    }
    const db::RowSet r = consulta(0, 10);
    // 22 working days less the 10 elapsed.
    EXPECT_EQ(r.value(0, u"DIAS_RESTANTES"_s).toInt(), 12);
    EXPECT_DOUBLE_EQ(r.value(0, u"OBJ_DIARIO"_s).toDouble(), 2.5); // 30,00 over 12 days
    EXPECT_DOUBLE_EQ(r.value(0, u"TEND"_s).toDouble(), 198.0);     // 90,00 over 10 of 22 days
    EXPECT_EQ(r.value(0, u"MES"_s).toString(), u"03"_s);
    EXPECT_EQ(r.value(0, u"NOME"_s).toString(), u"ANA"_s);
    // 30 elapsed days exceed the 22 working days; the rest stops at 0 and does not go to -8.
    EXPECT_EQ(consulta(0, 30).value(0, u"DIAS_RESTANTES"_s).toInt(), 0);
    // A goal of zero gives 0 % instead of a division by zero.
    EXPECT_DOUBLE_EQ(PercentualFaturado(90, 0), 0.0);
}

TEST_F(Apuracao, TheSellerReportPrintsTheGroupsFaturadoShare)
{
    CabecalhoMetaMensal c;
    c.periodo = u"01/03/2024 à 31/03/2024"_s;
    c.meta = 0;
    // A fixed issue time, as the printed page is compared with a stored text and the current time
    // would differ on each run.
    c.emissao = QDateTime(QDate(2024, 4, 2), QTime(8, 0));
    const QString dump = report::dumpPages(RelatorioMetaMensalVendedor(consulta(0), c));
    // The macro and the literal join into one path, and the _L1 suffix applies to the whole of it.
    tarvo::testing::expectMatchesGolden(dump, TARVO_TEST_DATA "/rel_meta_mensal_vendedor.txt"_L1);
    EXPECT_GE(tarvo::testing::dumpTexts(dump).count(u"75,00"_s), 4); // the line and 3 footers
}

TEST_F(Apuracao, ProcessingChecksTheMonthsGoalsThenWritesTheHandheldFigures)
{
    // One request is changed step by step, so each refusal comes from the field just altered.
    ProcessamentoMetaPda p;
    p.mesAno = u"13/2024"_s;
    p.diasCorridos = 10;
    EXPECT_EQ(ValidaProcessamentoMetaPda(db, 1, p)->mensagem, u"Informação de Mês incorreta."_s);
    // A valid month, but the stored goals are all for March.
    p.mesAno = u"04/2024"_s;
    EXPECT_EQ(ValidaProcessamentoMetaPda(db, 1, p)->mensagem,
              u"Não há metas cadastradas com estes parâmetros!"_s);
    p.mesAno = u"03/2024"_s;
    // An empty value, which is refused, whereas a number of days is needed to work out the rest of
    // the month.
    p.diasCorridos.reset();
    EXPECT_EQ(ValidaProcessamentoMetaPda(db, 1, p)->mensagem, u"Informe os dias corridos."_s);
    p.diasCorridos = 10;
    // Company 2's goal of the month has no working days.
    EXPECT_EQ(ValidaProcessamentoMetaPda(db, 2, p)->mensagem,
              u"Informe a quantidade de dias úteis no cadastro das metas antes de processar!"_s);
    EXPECT_FALSE(ProcessaMetasPda(db, 1, p));
    EXPECT_FALSE(ProcessaMetasPda(db, 1, p)); // again: the month's rows replaced
    // The row must repeat what the consultation shows for the same month: 90,00 and 5 units sold,
    // 12 days left, and (120 - 90) / 12 = 2.5 a day.
    QSqlQuery q = db.exec(u"SELECT META_RS, ACUMVMES, ACUMQMES, DIAS_RESTANTES, OBJETIVOVDIARIO"
                          " FROM VD_META_PDA WHERE COD_EMP = 1 AND TIPO_META = 0"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 90.0);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 5.0);
    EXPECT_EQ(q.value(3).toInt(), 12);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 2.5);
    // A single row after two runs: the second replaced the first and did not add to it.
    EXPECT_FALSE(q.next());
}

TEST_F(Apuracao, ACancelledProcessingWritesNothing)
{
    jobs::JobControl controle;
    // Requested before the start, so the run meets the cancellation at its first check.
    controle.requestCancel();
    EXPECT_THROW(SP_PDA_PROCESSA_META_VENDEDOR(db, 1, 0, u"03/2024"_s, 0, 10, QDate(2024, 3, 1),
                                               QDate(2024, 3, 31), &controle),
                 jobs::JobCancelled);
    // Whatever point the run had reached, no row may remain.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_META_PDA"_s).toInt(), 0);
}

// Makers 10 and 11 and class 3 sell in ANA's March: product 80 (maker 10, class 3, group 4)
// 1,5 for 15,25 in order 1; product 81 (maker 11, group 4) 2 for 20,00 in order 2 and 7 for
// 70,00 in order 3 (type 2); product 82 (maker 11, group 6) 3,125 for 33,33 in order 2; the
// cancelled order and April's sell 100 more of each. Her goals: makers 10, 12 and 14 of type
// 1, maker 11 of types 1 and 2, maker 11's group 4 of type 1, maker 13 with no type, class 3;
// and seller 6's goal for maker 10, who sold nothing. The goals of one seller and set of
// types share one read of her month's orders, each taking its own maker's or class's sums.
TEST_F(Apuracao, TheHandheldGoalsOfOneSellersMonthShareOneReadOfTheOrders)
{
    // Has a goal but no orders, to show that a seller without sales still gets her row.
    db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 6, 'BIA')"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, FABRICANTE, CLASSE, GRUPO)"
            " VALUES (1, 80, 'A', 10, 3, 4), (1, 81, 'B', 11, 5, 4), (1, 82, 'C', 11, 5, 6)"_s);
    // Item numbers start at 2, because the fixture has already given each order an item 1.
    const struct {
        int pedido, item;
        const char *produto;
        double qtd, valor;
    } itens[] = {{1, 2, "80", 1.5, 15.25}, {2, 2, "81", 2, 20},      {2, 3, "82", 3.125, 33.33},
                 {3, 2, "81", 7, 70},      {4, 2, "80", 100, 1000}, {5, 2, "81", 100, 1000}};
    for (const auto &i : itens)
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL)"
                " VALUES (1, ?, ?, ?, ?, ?)"_s,
                {i.pedido, i.item, QString::fromLatin1(i.produto), i.qtd, i.valor});
    // An empty `mercadoria` is bound as NULL, which makes the goal cover all groups of the maker.
    // An empty `tipos` writes no movement types for goal 16.
    const struct {
        int meta, vendedor, fabricante;
        QVariant mercadoria;
        QList<int> tipos;
    } metas[] = {{11, 5, 10, {}, {1}},      {12, 5, 12, {}, {1}}, {13, 5, 14, {}, {1}},
                 {14, 5, 11, {}, {1, 2}},   {15, 5, 11, 4, {1}},  {16, 5, 13, {}, {}},
                 {17, 6, 10, {}, {1}}};
    for (const auto &m : metas) {
        db.exec(u"INSERT INTO VD_META_VENDFABRIC (COD_EMP, COD_META, COD_DIV, COD_VEND,"
                " COD_FABRIC, COD_MERC, TIPO_META, MES_ANO, META_RS, META_QTD, DIAS_UTEIS)"
                " VALUES (1, ?, 1, ?, ?, ?, 'G', '03/2024', 100, 10, 22)"_s,
                {m.meta, m.vendedor, m.fabricante, m.mercadoria});
        for (const int tipo : m.tipos)
            db.exec(u"INSERT INTO VD_META_VENDFABRIC_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO)"
                    " VALUES (1, ?, ?)"_s,
                    {m.meta, tipo});
    }
    // Class 3 contains only product 80, so this goal must reach the same sums as the one for maker
    // 10.
    db.exec(u"INSERT INTO VD_META_VENDCLASSE (COD_EMP, COD_META, COD_DIV, COD_VEND, COD_CLASSE,"
            " TIPO_META, MES_ANO, META_RS, META_QTD, DIAS_UTEIS) VALUES"
            " (1, 21, 1, 5, 3, 'G', '03/2024', 100, 10, 22)"_s);
    db.exec(u"INSERT INTO VD_META_VENDCLASSE_TIPO_MOVTO (COD_EMP, COD_META, TIPO_MOVTO) VALUES"
            " (1, 21, 1)"_s);

    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Returns the number of goals processed, including those without any sale.
    EXPECT_EQ(PRC_PDA_PROCESSA_META_VENDEDOR_FABRIC(db, 1, 0, u"03/2024"_s, 0, 0, QString(), 10,
                                                    QDate(2024, 3, 1), QDate(2024, 3, 31)),
              7);
    // Stops here so that the reads made for the class goals are not counted below.
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(PRC_PDA_PROCESSA_META_VENDEDOR_CLASSE(db, 1, 0, u"03/2024"_s, 0, 0, QString(), 10,
                                                    QDate(2024, 3, 1), QDate(2024, 3, 31)),
              1);

    // With 12 days left of a goal of 100, the daily objective is rounded to cents: (100 - 15.25) /
    // 12 = 7.06, (100 - 20) / 12 = 6.67, and 100 / 12 = 8.33 where nothing was sold. Maker 11 over
    // both types reaches 20 + 33.33 + 70 = 123.33, which is past the goal, so its objective is 0
    // and not negative.
    const struct {
        int tipoMeta, vendedor, dimensao, mercadoria;
        double valor, qtd, objetivoValor;
    } esperados[] = {{1, 5, 3, 0, 15.25, 1.5, 7.06},   {2, 5, 10, 0, 15.25, 1.5, 7.06},
                     {2, 5, 11, 0, 123.33, 12.125, 0}, {2, 5, 11, 4, 20, 2, 6.67},
                     {2, 5, 12, 0, 0, 0, 8.33},        {2, 5, 13, 0, 0, 0, 8.33},
                     {2, 5, 14, 0, 0, 0, 8.33},        {2, 6, 10, 0, 0, 0, 8.33}};
    // The order matches the table above: the class row, type 1, comes first although it was
    // written last.
    QSqlQuery q = db.exec(u"SELECT TIPO_META, COD_VEND, COD_DIMENSAO, COD_MERC, ACUMVMES,"
                          " ACUMQMES, OBJETIVOVDIARIO FROM VD_META_PDA WHERE COD_EMP = 1 ORDER BY"
                          " TIPO_META, COD_VEND, COD_DIMENSAO, COD_MERC"_s);
    for (const auto &e : esperados) {
        // Names the row in each failure, as the checks are the same for all of them.
        SCOPED_TRACE(::testing::Message() << e.tipoMeta << '/' << e.vendedor << '/' << e.dimensao
                                        << '/' << e.mercadoria);
        // ASSERT, so that no values are read when a row is missing.
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), e.tipoMeta);
        EXPECT_EQ(q.value(1).toInt(), e.vendedor);
        EXPECT_EQ(q.value(2).toInt(), e.dimensao);
        EXPECT_EQ(q.value(3).toInt(), e.mercadoria);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), e.valor);
        EXPECT_DOUBLE_EQ(q.value(5).toDouble(), e.qtd);
        EXPECT_DOUBLE_EQ(q.value(6).toDouble(), e.objetivoValor);
    }
    // Any row beyond the eight expected would be a goal written twice or one that does not exist.
    EXPECT_FALSE(q.next());
    // One read of the types, and the orders once per seller, set of types and group or none.
    int leiturasDePedidos = 0;
    // `runs` is added instead of counting statements, so a query repeated with other values counts
    // every time.
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM PV_PEDIDO"_s))
            leiturasDePedidos += st.runs;
    // Goals 11, 12 and 13 share one read; 14 has another set of types, 15 a group and 17 another
    // seller, which makes four. Goal 16, with no type, leaves no further read.
    EXPECT_EQ(leiturasDePedidos, 4);
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(gravador.statements(), 3).empty());
}
