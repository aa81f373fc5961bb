// The stock control register, model 3: its month, the opening and closing balances from the
// average-cost closing, the month's documents with the running average cost on both bases, the
// failed searches and the print.

#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "taxbooks/reg_controle_estoque_mod3.h"
#include "taxbooks/tests/efd_processing_fixture.h"

namespace tarvo::taxbooks {
namespace {

// Builds a product's monthly stock register from a small seeded database and checks its period,
// running costs, balances, error text, printed pages and query plans. The fixture's constructor
// stores closings and documents, MontaRegistroMod3 turns them into a register, and
// RelatorioRegContEstMod3 lays that register out as a report whose texts are dumped and compared.
// The expected costs follow from the constructor's figures, so changing one of those moves the
// asserted values and the golden file with it.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Product 1 in branch 3, February 2024: 10 in stock at 2,00 from January; an entry of 10 for
// 36,00 with IPI 2, ST 4, ICMS 3, PIS 0,5 and COFINS 2,5 (cost 36), an exit of 5 for 40,00,
// and a cancelled exit that moves nothing. February's closing keeps 15 at 2,80.
struct RegistroMod3Test : testing::EfdFixture {
    // Used as both ID_C100 and ID_C170, so each document has exactly one item. It grows by one per
    // call of documento.
    qint64 id = 1;

    RegistroMod3Test()
    {
        fechamento(1, "01/2024", 10, 2, 20);
        fechamento(1, "02/2024", 15, 2.8, 42);
        documento(QDate(2024, 2, 5), "0", "00", 501, 10, 36, 2, 4, 3, 0.5, 2.5);
        documento(QDate(2024, 2, 8), "1", "00", 901, 5, 40, 0, 0, 4.8, 0.66, 3.04);
        documento(QDate(2024, 2, 9), "1", "02", 902, 7, 70, 0, 0, 0, 0, 0);
        // another branch's and another month's documents of the product
        documento(QDate(2024, 3, 1), "1", "00", 903, 1, 10, 0, 0, 0, 0, 0);
        // documento writes branch 3, so header and item are moved to branch 12 afterwards. The
        // item is found by the id of the fourth call; a document inserted before it would shift
        // that id.
        db.exec(s("UPDATE NF_C100 SET COD_DIV = 12 WHERE NUM_DOC = 903"));
        db.exec(s("UPDATE NF_C170 SET COD_DIV = 12 WHERE ID_C100 = 4"));
    }

    // The value is stored as given, not computed, so callers keep the three figures consistent, as
    // in 15 × 2,8 = 42.
    void fechamento(int prod, const char *mes, double qtd, double custo, double valor)
    {
        db.exec(s("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
                  " CUSTO_MEDIO, SALDO_VALOR) VALUES (1, 3, ?, ?, ?, ?, ?)"),
                {prod, s(mes), qtd, custo, valor});
    }

    // Writes a header and its single item of product 1, without discount. The same day goes into
    // all three date columns, so these tests do not tell which of them selects the month.
    void documento(const QDate &dia, const char *oper, const char *sit, int numero, double qtd,
                   double valor, double ipi, double st, double icms, double pis, double cofins)
    {
        db.exec(s("INSERT INTO NF_C100 (COD_EMP, COD_DIV, ID_C100, IND_OPER, COD_SIT, NUM_DOC,"
                  " DT_DOC, DT_E_S, DT_TRIB) VALUES (1, 3, ?, ?, ?, ?, ?, ?, ?)"),
                {id, s(oper), s(sit), numero, dia, dia, dia});
        db.exec(s("INSERT INTO NF_C170 (COD_EMP, COD_DIV, ID_C170, ID_C100, NUM_ITEM, COD_ITEM,"
                  " QTD, VL_ITEM, VL_DESC, VL_IPI, VL_ICMS_ST, VL_ICMS, VL_PIS, VL_COFINS)"
                  " VALUES (1, 3, ?, ?, 1, '1', ?, ?, 0, ?, ?, ?, ?, ?)"),
                {id, id, qtd, valor, ipi, st, icms, pis, cofins});
        ++id;
    }
};

TEST(RegistroMod3Periodo, MonthsPreviousMonthAndLeapFebruary)
{
    // January has to step back into the year before, 01/2024 giving 12/2023, and February ends on
    // the 29th in 2024 but on the 28th in 2023.
    const struct {
        int mes, ano;
        QDate ini, fim;
        const char *anterior, *mesAno;
    } casos[] = {{2, 2024, QDate(2024, 2, 1), QDate(2024, 2, 29), "01/2024", "02/2024"},
                 {2, 2023, QDate(2023, 2, 1), QDate(2023, 2, 28), "01/2023", "02/2023"},
                 {1, 2024, QDate(2024, 1, 1), QDate(2024, 1, 31), "12/2023", "01/2024"},
                 {12, 2024, QDate(2024, 12, 1), QDate(2024, 12, 31), "11/2024", "12/2024"}};
    for (const auto &c : casos) {
        const PeriodoMod3 p = CalculaPeriodo(c.mes, c.ano);
        EXPECT_EQ(p.DataInicial, c.ini);
        EXPECT_EQ(p.DataFinal, c.fim);
        EXPECT_EQ(p.MesAnoAnterior, s(c.anterior));
        EXPECT_EQ(p.MesAno, s(c.mesAno));
    }
}

TEST_F(RegistroMod3Test, TheMonthsDocumentsCarryTheRunningAverageCostOnBothBases)
{
    // The last argument picks the cost of the exits: 0 takes the running average, 1 the month's
    // closing cost.
    const RegistroMod3 variavel = MontaRegistroMod3(db, 1, 3, 1, 2, 2024, 0);
    EXPECT_EQ(variavel.abertura.mesAno, s("01/2024"));
    EXPECT_DOUBLE_EQ(variavel.abertura.saldoQtd, 10);
    EXPECT_EQ(variavel.abertura.descricao, s("Produto 1"));
    EXPECT_DOUBLE_EQ(variavel.fechamento.custoMedio, 2.8);
    const db::RowSet &m = variavel.movimentos;
    ASSERT_EQ(m.size(), 2); // the cancelled exit and the other branch's document move nothing
    const auto v = [&](int linha, const char *c) { return m.value(linha, s(c)).toDouble(); };
    EXPECT_EQ(m.value(0, s("TIPO_OPER")).toString(), s("E"));
    EXPECT_EQ(m.value(0, s("NF_ENT")).toInt(), 501);
    EXPECT_DOUBLE_EQ(v(0, "TOT_UNIT_ENT"), 36);
    EXPECT_DOUBLE_EQ(v(0, "VR_CUSTO_ENT"), 3.6);       // (36 + 2 + 4 - 3 - 0,5 - 2,5) / 10
    EXPECT_DOUBLE_EQ(v(0, "VR_CUSTO_MEDIO_ENT"), 2.8); // (10 × 2 + 36) / 20
    EXPECT_EQ(m.value(1, s("NF_SAIDA")).toInt(), 901);
    // Entries and exits keep their document numbers in separate columns, and the one that does not
    // apply is null.
    EXPECT_TRUE(m.value(1, s("NF_ENT")).isNull());
    // 40 of value over 5 units.
    EXPECT_DOUBLE_EQ(v(1, "VR_UNIT_SAIDA"), 8);
    EXPECT_DOUBLE_EQ(v(1, "VR_CUSTO"), 14); // 5 at the running 2,80

    // at the month's closing cost
    db.exec(s("UPDATE NF_FECHTO_ESTOQUE SET CUSTO_MEDIO = 3 WHERE MES_ANO = '02/2024'"));
    // The stored closing cost was 2,80, equal to the running average, so both bases would have
    // given 14. Raised to 3, it makes the exit of 5 cost 15 only when the closing row is the
    // source.
    const RegistroMod3 fixo = MontaRegistroMod3(db, 1, 3, 1, 2, 2024, 1);
    EXPECT_DOUBLE_EQ(fixo.movimentos.value(1, s("VR_CUSTO")).toDouble(), 15);
}

TEST_F(RegistroMod3Test, AMissingOrNegativeOpeningGoesAsZeroAndIsPrintedAsStored)
{
    // product 2 has no closing of January nor of February
    const RegistroMod3 semFechamento = MontaRegistroMod3(db, 1, 3, 2, 2, 2024, 0);
    // The description does not depend on a closing row being there, and neither does the month
    // checked below.
    EXPECT_EQ(semFechamento.abertura.descricao, s("Produto 2"));
    EXPECT_DOUBLE_EQ(semFechamento.abertura.saldoQtd, 0);
    EXPECT_DOUBLE_EQ(semFechamento.fechamento.saldoValor, 0);
    EXPECT_EQ(semFechamento.fechamento.mesAno, s("02/2024"));

    db.exec(s("UPDATE NF_FECHTO_ESTOQUE SET SALDO_QTD = -4, CUSTO_MEDIO = -1"
              " WHERE MES_ANO = '01/2024'"));
    // Were the stored -4 at -1 used in the average, the entry would come to (4 + 36) / 6, about
    // 6,67.
    const RegistroMod3 negativo = MontaRegistroMod3(db, 1, 3, 1, 2, 2024, 0);
    // The entry of 10 costing 36 starts from nothing: its average is its own unit cost, and the
    // exit of 5 leaves at it.
    ASSERT_EQ(negativo.movimentos.size(), 2);
    EXPECT_DOUBLE_EQ(negativo.movimentos.value(0, s("VR_CUSTO_MEDIO_ENT")).toDouble(), 3.6);
    EXPECT_DOUBLE_EQ(negativo.movimentos.value(1, s("VR_CUSTO")).toDouble(), 18);
    // Zero replaces the negative balance only in the cost calculation; the register keeps the
    // stored figure for the print.
    EXPECT_DOUBLE_EQ(negativo.abertura.saldoQtd, -4);
    const QStringList textos = tarvo::testing::dumpTexts(report::dumpPages(
        RelatorioRegContEstMod3(negativo, {s("3-Filial 3"), s("Fiscal"), QDateTime()})));
    EXPECT_TRUE(textos.contains(s("-4,000")));
}

TEST_F(RegistroMod3Test, AFailedSearchNamesItsMonth)
{
    // The documents' items cannot be read.
    db.exec(s("DROP TABLE NF_C170"));
    try {
        MontaRegistroMod3(db, 1, 3, 1, 1, 2024, 0);
        ADD_FAILURE() << "no failure";
    } catch (const FalhaRegistroMod3 &e) {
        // January is the month asked for, so the text must name it and not 12/2023, the month of
        // the opening balance.
        const QString prefixo = s("Erro ao pesquisar lançamentos de Fechamento ref. ao mês e ano "
                                  "01/2024. Msg Orig.:");
        EXPECT_TRUE(e.message().startsWith(prefixo)) << e.message().toStdString();
        // The original error text has to follow the prefix.
        EXPECT_GT(e.message().size(), prefixo.size());
    }
}

TEST_F(RegistroMod3Test, ThePrintShowsThePeriodTheBalancesAndTheTotals)
{
    const RegistroMod3 r = MontaRegistroMod3(db, 1, 3, 1, 2, 2024, 0);
    // A fixed issue time keeps the dump identical from run to run, as the golden comparison needs.
    const report::Document d = RelatorioRegContEstMod3(
        r, {s("3-Filial 3"), s("Fiscal"), QDateTime(QDate(2024, 3, 2), QTime(8, 0))});
    const QString dump = report::dumpPages(d);
    tarvo::testing::expectMatchesGolden(dump,
                                        QStringLiteral(TARVO_TEST_DATA "/reg_cont_est_mod3.txt"));
    const QStringList textos = tarvo::testing::dumpTexts(dump);
    EXPECT_TRUE(textos.contains(s("Movimentação no Período: 01/02/2024 à 29/02/2024")));
    EXPECT_TRUE(textos.contains(s("1 - Produto 1")));
    EXPECT_TRUE(textos.contains(s("Totais.:")));
    EXPECT_TRUE(textos.contains(s("01/2024")));
    EXPECT_TRUE(textos.contains(s("02/2024")));
}

TEST_F(RegistroMod3Test, TheRoutineReadsNoDocumentTableWhole)
{
    // Sixty documents in January, March and April and none in February, so a search by month has
    // rows to skip. Odd n are entries, even n exits.
    for (int n = 0; n < 20; ++n)
        for (int mes : {1, 3, 4})
            documento(QDate(2024, mes, 1 + n), n % 2 ? "0" : "1", "00", 1000 + n, 1, 1, 0, 0, 0, 0,
                      0);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    MontaRegistroMod3(db, 1, 3, 1, 2, 2024, 1);
    // The recorder is a local held by pointer, and the plan checks run on this same database, so
    // it is detached first.
    db.setStatementRecorder(nullptr);
    // Each whole read found is a failure of its own; an empty list passes.
    for (const tarvo::testing::PlanScan &v : tarvo::testing::ScansOfBigTables(
             db, gravador.statements(),
             tarvo::testing::LargeTables() +
                 QStringList{s("NF_C100"), s("NF_C170"), s("NF_FECHTO_ESTOQUE")}))
        ADD_FAILURE() << "reads " << v.table.toStdString() << " whole (" << v.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(v.sql).toStdString();
}

} // namespace
} // namespace tarvo::taxbooks
