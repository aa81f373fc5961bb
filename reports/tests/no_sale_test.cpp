// The no-sale report: the company's visits of the period by seller, reason and branch, the
// handheld dates only for handheld records, the supervisor's sellers, and the printed groups.
#include "framework/report/page_dump.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "reports/no_sale.h"
#include "reports/tests/vendas_fixture.h"
#include "salesforce/salesforce_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// Five visits, of which the first three fall in March for company 1; their customers 10, 11 and 12
// differ, so a customer code is enough to tell which visit came back.
struct NaoVenda : ::testing::Test, reports::testing::VendasFixture {
    NaoVenda()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema,
                         salesforce::registerSalesforceSchema, reports::registerReportsSchema})
    {
        db.exec(u"INSERT INTO VD_MOTIVONVENDA (COD_EMP, COD_MOT, DESCRICAO) VALUES"
                " (1, 1, 'FECHADO'), (1, 2, 'SEM ESTOQUE')"_s);
        // 1 handheld (ANA, FECHADO), 2 desk (ANA, SEM ESTOQUE), 3 BRUNO branch 2,
        // 4 out of the period, 5 of company 2.
        visita(1, 1, 5, 1, 10, dia(10, 3, QTime(9, 0)), u"7"_s);
        // The id "0", not a null, is what marks a record keyed at the desk.
        visita(2, 1, 5, 2, 11, dia(12), u"0"_s);
        // Late on the last day of the period, so an end date taken as midnight would lose it.
        visita(3, 2, 7, 1, 12, dia(31, 3, QTime(23, 0)), u"7"_s);
        visita(4, 1, 5, 1, 10, dia(1, 4), u"7"_s);
        visita(5, 1, 5, 1, 10, dia(10), u"7"_s, 2);
    }
    // Synchronization is set one hour after the visit and capture two hours after, for desk
    // records too. The note is longer than its printed column on purpose of the cut checked below.
    void visita(int codigo, int filial, int vendedor, int motivo, int cliente,
                const QDateTime &data, const QString &pda, int empresa = 1)
    {
        db.exec(u"INSERT INTO PV_NAOVENDA (COD_EMP, COD_MOTNVENDA_INT, COD_DIV, COD_CLI, COD_VEND,"
                " COD_MOTIVO, DATA_NVENDA, S_DATA_NVENDA, DATA_SINC, DATA_CAPTURA, ID_PDA, OBS)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {empresa, codigo, filial, cliente, vendedor, motivo, data, data, data.addSecs(3600),
                 data.addSecs(7200), pda, u"LOJA FECHADA PARA BALANCO ANUAL DE ESTOQUE E INVENTARIO"_s});
    }
    // "(000)" in either list stands for all sellers or all reasons. The user matters as well,
    // since his rights can narrow the sellers.
    PRC_ERP_REL_NAO_VENDA_Args args() const
    {
        return {.PCOD_EMP = 1, .PCOD_VEND = u"(000)"_s, .PMOT_N_VENDA = u"(000)"_s,
                .PDT_INI = QDate(2024, 3, 1), .PDT_FINAL = QDate(2024, 3, 31), .PCOD_USER = 1};
    }
    // Returns the customers in row order, so the comparisons also check the sorting.
    QList<int> clientes(const PRC_ERP_REL_NAO_VENDA_Args &a)
    {
        const db::RowSet r = PRC_ERP_REL_NAO_VENDA(db, a);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_CLI"_s).toInt();
        return out;
    }
};

} // namespace

TEST_F(NaoVenda, TheVisitsOfThePeriodBySellerReasonAndBranch)
{
    struct Caso {
        const char *nome;
        PRC_ERP_REL_NAO_VENDA_Args args;
        QList<int> esperados;
    };
    auto a = args();
    // Applies one change to fresh arguments, so no case inherits the filter of another.
    const auto com = [&](auto muda) {
        PRC_ERP_REL_NAO_VENDA_Args c = args();
        muda(c);
        return c;
    };
    // ANA comes before BRUNO, and within ANA FECHADO (10) before SEM ESTOQUE (11). Inverted dates
    // give an empty list; they are not swapped back.
    const QList<Caso> casos{
        {"all, by seller name and reason", a, {10, 11, 12}},
        {"one seller", com([](auto &c) { c.PCOD_VEND = u"(7)"_s; }), {12}},
        {"one reason", com([](auto &c) { c.PMOT_N_VENDA = u"(2)"_s; }), {11}},
        {"branch 2", com([](auto &c) { c.PCOD_DIV = 2; }), {12}},
        {"inverted dates", com([](auto &c) { std::swap(c.PDT_INI, c.PDT_FINAL); }), {}}};
    for (const Caso &c : casos)
        EXPECT_EQ(clientes(c.args), c.esperados) << c.nome;

    // Read before the user's rights are narrowed below, so these rows still hold all three visits
    // when they are printed.
    const db::RowSet r = PRC_ERP_REL_NAO_VENDA(db, a);
    EXPECT_EQ(r.value(0, u"VENDEDOR"_s).toString(), u"ANA"_s);
    EXPECT_EQ(r.value(0, u"MOT_NAO_VENDA"_s).toString(), u"FECHADO"_s);
    EXPECT_EQ(r.value(0, u"RAZAO_SOCIAL"_s).toString(), u"ALFA LTDA"_s);
    // The visit was at 09:00 and synchronized 3600 seconds later; 11:00 would be the capture time.
    EXPECT_EQ(r.value(0, u"DT_SINCRONIZACAO_AFV"_s).toDateTime(), dia(10, 3, QTime(10, 0)));
    // The fixture did store both dates for this record, so the nulls come from the query's own
    // rule and not from missing data.
    EXPECT_TRUE(r.value(1, u"DT_CAD_AFV"_s).isNull()) << "a desk record has no handheld dates";
    EXPECT_TRUE(r.value(1, u"DT_CAPTURA_AFV"_s).isNull());

    // A user who sees by supervisor: only the sellers of supervisor 3 (BRUNO).
    db.exec(u"UPDATE TUSUARIOS SET HABVISSUPER = 'S'"_s);
    // Supervisor 3 gets BRUNO alone, and the next insert ties user 1 to that supervisor.
    db.exec(u"UPDATE VD_VENDEDOR SET COD_SUP_VDA = 3 WHERE COD_VEND = 7"_s);
    db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (1, 1, 3)"_s);
    // The arguments are those already used above: only the stored rights changed, and this call
    // has to notice it.
    EXPECT_EQ(clientes(a), QList<int>{12});

    const CabecalhoNaoVenda cab{u"000-TODAS"_s, u"000-TODOS"_s, u"001-FECHADO,002-SEM ESTOQUE"_s,
                                u"01/03/2024 à 31/03/2024"_s, u"GERENTE"_s};
    const QString dump = report::dumpPages(DesenhaNaoVenda(r, cab));
    EXPECT_TRUE(dump.contains(u"text Motivos Não Venda : 001-FECHADO,002-SEM ESTOQUE\n"_s))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text Vendedor ANA\n"_s));
    EXPECT_TRUE(dump.contains(u"text 10/03/2024 10:00\n"_s));
    // The note is cut at 38 characters; the line end in the match proves that nothing follows.
    EXPECT_TRUE(dump.contains(u"text LOJA FECHADA PARA BALANCO ANUAL DE EST\n"_s));
    EXPECT_TRUE(dump.contains(u"text Qtd Ocorrências....: 3\n"_s));
}

TEST_F(NaoVenda, ReadsThePeriodThroughAnIndex)
{
    // Forty more visits over the year, numbered from 10 to keep clear of the fixture's five; visit
    // 10 falls on 11 November.
    for (int i = 10; i < 50; ++i)
        visita(i, 1, 5, 1, 10, dia(1 + i % 28, 1 + i % 12), u"7"_s);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    // Run once with the open filters and once with branch, sellers and reason filled in, because
    // the two produce different statements.
    auto a = args();
    PRC_ERP_REL_NAO_VENDA(db, a);
    a.PCOD_DIV = 1;
    a.PCOD_VEND = u"(5,7)"_s;
    a.PMOT_N_VENDA = u"(1)"_s;
    PRC_ERP_REL_NAO_VENDA(db, a);
    db.setStatementRecorder(nullptr);
    // The two reads and the user's visibility (recorded once).
    EXPECT_EQ(gravador.statements().size(), 3u);
    // PV_NAOVENDA is added to the usual large tables so that a whole read of it is reported too.
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             db, gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"PV_NAOVENDA"_s}))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")";
}
