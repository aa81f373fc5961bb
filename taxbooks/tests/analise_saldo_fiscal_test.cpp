// The fiscal balance analysis: the routine's balances, value bases, filters and orders over the
// average-cost closing, and its print plain (alternating shade, "TOTAIS") and grouped by class.

#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "taxbooks/analise_saldo_fiscal.h"
#include "taxbooks/tests/efd_processing_fixture.h"

namespace tarvo::taxbooks {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// Branch 3, January 2024. Product 1 closed December and January, product 2 January only,
// product 3 December only; maker 5 makes 1 and 2, class 7 holds 1 and 3, product 3 is
// deactivated. Company 1's other branch and another company close the same products too.
struct AnaliseSaldoFiscal : testing::EfdFixture {
    AnaliseSaldoFiscal()
    {
        db.exec(s("INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                  " (1, 7, 'BEBIDAS'), (1, 8, 'LIMPEZA')"));
        db.exec(s("UPDATE CE_PRODUTOS SET FABRICANTE = 5, CLASSE = 7, PESO_BRUTO = 0.5"
                  " WHERE COD_PROD = 1"));
        db.exec(s("UPDATE CE_PRODUTOS SET DESCRICAO = 'Agua', FABRICANTE = 5, CLASSE = 8,"
                  " PESO_BRUTO = 2 WHERE COD_PROD = 2"));
        db.exec(s("UPDATE CE_PRODUTOS SET FABRICANTE = 6, CLASSE = 7,"
                  " DT_DESATIVACAO = '2023-06-01' WHERE COD_PROD = 3"));
        fechamento(1, 3, 1, "12/2023", 10, 2, 20, 0, 0, 0, 0);
        fechamento(1, 3, 1, "01/2024", 12, 2.5, 30, 6, 18, 4, 14);
        fechamento(1, 3, 2, "01/2024", 3, 4, 12, 3, 12, 0, 0);
        fechamento(1, 3, 3, "12/2023", 1, 8, 8, 0, 0, 0, 0);
        fechamento(1, 12, 1, "01/2024", 99, 1, 99, 0, 0, 0, 0);
        fechamento(2, 3, 1, "01/2024", 77, 1, 77, 0, 0, 0, 0);
    }

    void fechamento(int emp, int fil, int prod, const char *mes, double qtd, double custo,
                    double valor, double qtdEnt, double valorEnt, double qtdSai, double valorSai)
    {
        db.exec(
            s("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
              " CUSTO_MEDIO, SALDO_VALOR, TOTAL_ENTRADAS_QTD, TOTAL_ENTRADAS_VALOR,"
              " TOTAL_SAIDAS_QTD, TOTAL_SAIDAS_VALOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {emp, fil, prod, s(mes), qtd, custo, valor, qtdEnt, valorEnt, qtdSai, valorSai});
    }

    static ParametrosAnaliseSaldoFiscal janeiro()
    {
        ParametrosAnaliseSaldoFiscal p;
        p.empresa = 1;
        p.filial = 3;
        p.mes = QDate(2024, 1, 20);
        return p;
    }

    static QList<int> codigos(const db::RowSet &r)
    {
        QList<int> c;
        for (qsizetype i = 0; i < r.size(); ++i)
            c << r.value(i, s("CODIGO")).toInt();
        return c;
    }

    static CabecalhoAnaliseSaldoFiscal cabecalho()
    {
        CabecalhoAnaliseSaldoFiscal c;
        c.filial = s("3-Filial 3");
        c.usuario = s("Fiscal");
        c.mesAno = s("01/2024");
        c.mesAnoAnterior = MesAnoAnteriorAnalise(QDate(2024, 1, 1));
        c.fabricantes = s("000-TODOS");
        c.classes = s("000-TODOS");
        c.ordem = s("Descrição");
        c.tipoOrdem = s("Crescente");
        c.produto = s("000-TODOS");
        c.situacao = s("Todos");
        c.tipoValor = s("Média Valor Venda");
        c.emissao = QDateTime(QDate(2024, 2, 5), QTime(9, 15, 30));
        return c;
    }
};

TEST(AnaliseSaldoFiscalMes, JanuarysPreviousMonthIsDecemberOfTheYearBefore)
{
    EXPECT_EQ(MesAnoAnteriorAnalise(QDate(2024, 1, 31)), s("12/2023"));
    EXPECT_EQ(MesAnoAnteriorAnalise(QDate(2024, 3, 31)), s("02/2024"));
}

TEST_F(AnaliseSaldoFiscal, EachProductHasThePreviousClosingTheMonthsMovesAndItsClosing)
{
    ParametrosAnaliseSaldoFiscal p = janeiro();
    const db::RowSet venda = ConsultaAnaliseSaldoFiscal(db, p);
    // by description: "Agua", "Produto 1", "Produto 3"
    ASSERT_EQ(codigos(venda), (QList<int>{2, 1, 3}));
    const auto v = [&](const db::RowSet &r, int linha, const char *c) {
        return r.value(linha, s(c)).toDouble();
    };
    EXPECT_DOUBLE_EQ(v(venda, 1, "QTD_ANT"), 10);
    EXPECT_DOUBLE_EQ(v(venda, 1, "CUSTO_MEDIO_ANT"), 2);
    EXPECT_DOUBLE_EQ(v(venda, 1, "VR_ANT"), 20);
    EXPECT_DOUBLE_EQ(v(venda, 1, "VR_UNIT_ENTRADAS"), 3);
    EXPECT_DOUBLE_EQ(v(venda, 1, "VR_UNIT_SAIDAS"), 3.5);
    EXPECT_DOUBLE_EQ(v(venda, 1, "TOTAL_SAIDAS_VALOR"), 14);
    EXPECT_DOUBLE_EQ(v(venda, 1, "SALDO_VALOR"), 30);
    EXPECT_DOUBLE_EQ(v(venda, 1, "PESO_ANT"), 5);
    EXPECT_DOUBLE_EQ(v(venda, 1, "SALDO_PESO"), 6);
    EXPECT_EQ(venda.value(1, s("DESC_CLASSE")).toString(), s("BEBIDAS"));
    // a product closed in December only keeps its previous balance, nothing of the month
    EXPECT_DOUBLE_EQ(v(venda, 2, "QTD_ANT"), 1);
    EXPECT_DOUBLE_EQ(v(venda, 2, "SALDO_QTD"), 0);
    EXPECT_DOUBLE_EQ(v(venda, 0, "QTD_ANT"), 0);

    // at average cost the exits go at the month's cost
    p.tipoValor = 1;
    const db::RowSet custo = ConsultaAnaliseSaldoFiscal(db, p);
    EXPECT_DOUBLE_EQ(v(custo, 1, "VR_UNIT_SAIDAS"), 2.5);
    EXPECT_DOUBLE_EQ(v(custo, 1, "TOTAL_SAIDAS_VALOR"), 10);
    EXPECT_DOUBLE_EQ(v(custo, 1, "VR_UNIT_ENTRADAS"), 3);
}

TEST_F(AnaliseSaldoFiscal, FiltersAndOrdersChooseTheRows)
{
    const struct {
        const char *caso;
        const char *fabricantes, *classes;
        int produto, situacao, ordem, tipoOrdem;
        bool agrupa;
        QList<int> esperado;
    } casos[] = {
        {"all", "(000)", "(000)", 0, 0, 0, 0, false, {2, 1, 3}},
        {"maker 5", "(5)", "(000)", 0, 0, 0, 0, false, {2, 1}},
        {"makers 5 and 6, class 7", "(5,6)", "(7)", 0, 0, 0, 0, false, {1, 3}},
        {"one product", "(000)", "(000)", 2, 0, 0, 0, false, {2}},
        {"active", "(000)", "(000)", 0, 1, 0, 0, false, {2, 1}},
        {"inactive", "(000)", "(000)", 0, 2, 0, 0, false, {3}},
        {"code descending", "(000)", "(000)", 0, 0, 1, 1, false, {3, 2, 1}},
        {"entries descending", "(000)", "(000)", 0, 0, 2, 1, false, {1, 2, 3}},
        {"exits", "(000)", "(000)", 0, 0, 3, 0, false, {2, 3, 1}},
        {"balance", "(000)", "(000)", 0, 0, 4, 0, false, {3, 2, 1}},
        {"by class", "(000)", "(000)", 0, 0, 0, 0, true, {1, 3, 2}},
    };
    for (const auto &c : casos) {
        ParametrosAnaliseSaldoFiscal p = janeiro();
        p.fabricantes = s(c.fabricantes);
        p.classes = s(c.classes);
        p.produto = c.produto;
        p.situacao = c.situacao;
        p.ordem = c.ordem;
        p.tipoOrdem = c.tipoOrdem;
        p.agrupaClasse = c.agrupa;
        EXPECT_EQ(codigos(ConsultaAnaliseSaldoFiscal(db, p)), c.esperado) << c.caso;
    }
    ParametrosAnaliseSaldoFiscal vazio = janeiro();
    vazio.mes = QDate(2023, 6, 1);
    EXPECT_TRUE(ConsultaAnaliseSaldoFiscal(db, vazio).isEmpty());
}

TEST_F(AnaliseSaldoFiscal, ThePlainPrintAlternatesFromWhiteAndTheTotalsTakeTheNextShade)
{
    const db::RowSet linhas = ConsultaAnaliseSaldoFiscal(db, janeiro());
    const report::Document d = RelatorioAnaliseSaldoFiscal(linhas, cabecalho(), false);
    const QString dump = report::dumpPages(d);
    tarvo::testing::expectMatchesGolden(
        dump, QStringLiteral(TARVO_TEST_DATA "/analise_saldo_fiscal.txt"));
    const QStringList textos = tarvo::testing::dumpTexts(dump);
    EXPECT_TRUE(textos.contains(s("Saldo Anterior 12/2023")));
    EXPECT_TRUE(textos.contains(s("Saldo Atual 01/2024")));
    EXPECT_TRUE(textos.contains(s("Página            : 1/1")));
    EXPECT_TRUE(textos.contains(s("TOTAIS")));
    // the column band, the second line, and the box after the third (white) line
    int sombras = 0;
    for (const report::Element &e : d.pages.at(0).elements)
        sombras += e.kind == report::ElementKind::Shade;
    EXPECT_EQ(sombras, 3);
    // two lines: the box follows a grey one and stays white
    db::RowSet duas = linhas;
    duas.rows.removeLast();
    const report::Document dDuas = RelatorioAnaliseSaldoFiscal(duas, cabecalho(), false);
    int sombrasDuas = 0;
    for (const report::Element &e : dDuas.pages.at(0).elements)
        sombrasDuas += e.kind == report::ElementKind::Shade;
    EXPECT_EQ(sombrasDuas, 2);
}

TEST_F(AnaliseSaldoFiscal, GroupedByOneClassPrintsOneHeaderOneClassTotalAndTheGeneralTotal)
{
    ParametrosAnaliseSaldoFiscal p = janeiro();
    p.classes = s("(7)");
    p.agrupaClasse = true;
    const db::RowSet linhas = ConsultaAnaliseSaldoFiscal(db, p);
    ASSERT_EQ(linhas.size(), 2);
    const QStringList textos = tarvo::testing::dumpTexts(
        report::dumpPages(RelatorioAnaliseSaldoFiscal(linhas, cabecalho(), true)));
    EXPECT_EQ(textos.count(s("BEBIDAS")), 1);
    EXPECT_EQ(textos.count(s("TOTAIS DA CLASSE : ")), 1);
    EXPECT_EQ(textos.count(s("TOTAIS GERAIS : ")), 1);
    EXPECT_FALSE(textos.contains(s("TOTAIS")));
    // the class's and the general previous value: 20 + 8
    EXPECT_EQ(textos.count(s("28,00")), 2);
}

TEST_F(AnaliseSaldoFiscal, TheRoutineReadsNoClosingWholeNorPerProduct)
{
    constexpr int kProdutos = 12;
    for (int prod = 10; prod < 10 + kProdutos; ++prod) {
        db.exec(s("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, CLASSE) VALUES"
                  " (1, ?, ?, 7)"),
                {prod, s("Extra %1").arg(prod)});
        for (const char *mes : {"11/2023", "12/2023", "01/2024", "02/2024"})
            for (int fil : {3, 12})
                fechamento(1, fil, prod, mes, 1, 1, 1, 1, 1, 1, 1);
    }
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ParametrosAnaliseSaldoFiscal p = janeiro();
    p.fabricantes = s("(5,6)");
    EXPECT_EQ(ConsultaAnaliseSaldoFiscal(db, janeiro()).size(), 3 + kProdutos);
    ConsultaAnaliseSaldoFiscal(db, p);
    db.setStatementRecorder(nullptr);
    const auto &comandos = gravador.statements();
    for (const tarvo::testing::PlanScan &v : tarvo::testing::ScansOfBigTables(
             db, comandos, tarvo::testing::LargeTables() + QStringList{s("NF_FECHTO_ESTOQUE")}))
        ADD_FAILURE() << "reads " << v.table.toStdString() << " whole (" << v.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(v.sql).toStdString();
    EXPECT_TRUE(tarvo::testing::StatementsRunPerRow(comandos, kProdutos).empty());
}

} // namespace
} // namespace tarvo::taxbooks
