#include "invoicing/inventario_fiscal.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "invoicing/tdm_nf.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::invoicing;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;

namespace {

// Products 300 (class 1) and 301 (class 2) under ST in SP, 302 without ST, each moved in the SP
// branch; 300 has a closing in January 2024.
class InventarioFiscalTest : public ::testing::Test {
protected:
    InventarioFiscalTest()
    {
        db::Database &db = f.db();
        for (int p : {300, 301, 302})
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE,"
                    " VR_COMPRA, TIPO_MERC_ST) VALUES (1, ?, ?, 'UN', ?, ?, 'A')"_s,
                    {p, u"PRODUTO %1"_s.arg(p), p == 301 ? 2 : 1, 10.0 + (p - 300)});
        for (int p : {300, 301})
            db.exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                    " ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA, IVA_ST) VALUES (1, ?, '5405', 'SP', 18,"
                    " 40, 18, 50)"_s,
                    {p});
        move(300, 1, QDateTime(QDate(2024, 1, 10), QTime(9, 0)), 5);
        move(300, 2, QDateTime(QDate(2024, 1, 31), QTime(23, 0)), 2);
        move(300, 3, QDateTime(QDate(2024, 2, 1), QTime(0, 0)), 100); // after the position
        move(301, 1, QDateTime(QDate(2024, 1, 5), QTime(8, 0)), 3);
        move(302, 1, QDateTime(QDate(2024, 1, 5), QTime(8, 0)), 4);
        db.exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, CUSTO_MEDIO)"
                " VALUES (1, 1, 300, '01/2024', 7.5), (1, 1, 300, '12/2023', 6)"_s);
    }

    void move(int produto, int seq, const QDateTime &when, double qtd)
    {
        f.db().exec(u"INSERT INTO CE_MOVIMENTO_ESTOQUE (COD_EMP, COD_PROD, COD_FIL, SEQ_MOVIMENTO,"
                    " DT_MOVIMENTO, DT_LANCAMENTO, TIPO_MOVTO, TIPO_BAIXA, QTD_MOVTO, QTD_FISICO,"
                    " QTD_FISCAL) VALUES (1, ?, 1, ?, ?, ?, 'E', 'N', ?, ?, ?)"_s,
                    {produto, seq, when, when, qtd, qtd, qtd});
    }

    static inline const QDate kPosicao{2024, 1, 31};

    db::RowSet levantamento(const QString &classes)
    {
        return SP_ERP_CONSINVENT_FISCAL_ST_SP(f.db(), 1, 1, kPosicao, classes);
    }

    FiscalDatabase f;
};

TEST_F(InventarioFiscalTest, TotalInventoryCountsTheWholeLastDayAtTheMonthsClosingCost)
{
    const db::RowSet rows = SP_ERP_CONSINVENT_FISCAL(f.db(), 1, 1, kPosicao);
    ASSERT_EQ(rows.size(), 3);
    // 300: 5 + 2 up to 23:00 of the 31st, closing of January; 301 and 302: no closing, VR_COMPRA.
    EXPECT_EQ(rows.value(0, u"COD_PROD"_s).toInt(), 300);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_QTD"_s).toDouble(), 7);
    EXPECT_DOUBLE_EQ(rows.value(0, u"CUSTO_MEDIO"_s).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(rows.value(0, u"SALDO_VALOR"_s).toDouble(), 52.5);
    EXPECT_DOUBLE_EQ(rows.value(1, u"CUSTO_MEDIO"_s).toDouble(), 11);
    EXPECT_EQ(rows.value(2, u"DESCRICAO"_s).toString(), u"PRODUTO 302"_s);

    const db::RowSet st = SP_ERP_CONSINVENT_FISCAL_ST(f.db(), 1, 1, kPosicao);
    ASSERT_EQ(st.size(), 2);
    EXPECT_DOUBLE_EQ(st.value(0, u"ST_MVA"_s).toDouble(), 40);
    EXPECT_DOUBLE_EQ(st.value(0, u"SALDO_QTD"_s).toDouble(), 7);
}

// Balances of fractional quantities: one that comes back to zero is no stock on either engine,
// and a thousandth left is.
TEST_F(InventarioFiscalTest, ABalanceBackToZeroByFractionsIsNotListed)
{
    move(301, 2, QDateTime(QDate(2024, 1, 20), QTime(9, 0)), -2.9);
    move(301, 3, QDateTime(QDate(2024, 1, 21), QTime(9, 0)), -0.1);
    move(302, 2, QDateTime(QDate(2024, 1, 20), QTime(9, 0)), -3.999);
    const auto produtos = [](const db::RowSet &rows) {
        QList<int> out;
        for (qsizetype i = 0; i < rows.size(); ++i)
            out << rows.value(i, u"COD_PROD"_s).toInt();
        return out;
    };
    const db::RowSet total = SP_ERP_CONSINVENT_FISCAL(f.db(), 1, 1, kPosicao);
    EXPECT_EQ(produtos(total), (QList<int>{300, 302}));
    EXPECT_DOUBLE_EQ(total.value(1, u"SALDO_QTD"_s).toDouble(), 0.001);
    EXPECT_EQ(produtos(SP_ERP_CONSINVENT_FISCAL_ST(f.db(), 1, 1, kPosicao)), QList<int>{300});
    EXPECT_EQ(produtos(levantamento(QString())), QList<int>{300});

    // A thousandth short is still a balance, on the negative side too.
    move(301, 4, QDateTime(QDate(2024, 1, 22), QTime(9, 0)), -0.001);
    EXPECT_EQ(produtos(SP_ERP_CONSINVENT_FISCAL(f.db(), 1, 1, kPosicao)),
              (QList<int>{300, 301, 302}));
    EXPECT_EQ(produtos(levantamento(QString())), QList<int>{300});
}

TEST_F(InventarioFiscalTest, SurveyListFiltersByBoundClassCodes)
{
    struct Case {
        QString classes;
        QList<int> produtos;
    };
    const Case cases[] = {{QString(), {300, 301}},
                          {u"1"_s, {300}},
                          {u"1, 2"_s, {300, 301}},
                          {u"2"_s, {301}},
                          {u"9"_s, {}}};
    for (const Case &c : cases) {
        const db::RowSet rows = levantamento(c.classes);
        QList<int> got;
        for (qsizetype i = 0; i < rows.size(); ++i)
            got << rows.value(i, u"COD_PROD"_s).toInt();
        EXPECT_EQ(got, c.produtos) << c.classes.toStdString();
    }
    // 7 × 10 = 70; 70 × 18 % = 12.6 plus 12.6 × 50 % = 18.9
    const db::RowSet rows = levantamento(u"1"_s);
    EXPECT_DOUBLE_EQ(rows.value(0, u"VALOR_TOTAL"_s).toDouble(), 70);
    EXPECT_NEAR(rows.value(0, u"VLR_IMP_DEV"_s).toDouble(), 18.9, 1e-9);

    for (const QString &bad : {u"1,,2"_s, u"1; DROP TABLE CE_PRODUTOS"_s})
        EXPECT_THROW(levantamento(bad), Error) << bad.toStdString();
}

TEST(InventarioST, CorrectedRowsKeepWhatTheirZeroFieldsCannotRecompute)
{
    struct Case {
        const char *label;
        LinhaInventarioST in;
        double total;
        double devido;
    };
    const Case cases[] = {
        {"both recomputed", {1, 2, 5, 0, 18, 50, 0, {}, {}, {}}, 10, 2.7},
        {"no last purchase keeps the total", {1, 2, 0, 40, 18, 0, 0, {}, {}, {}}, 40, 7.2},
        {"no total keeps the tax owed", {1, 0, 0, 0, 18, 50, 3.33, {}, {}, {}}, 0, 3.33},
    };
    for (const Case &c : cases) {
        LinhaInventarioST l = c.in;
        RecalculaLinhaInventarioST(l);
        EXPECT_NEAR(l.valorTotal, c.total, 1e-9) << c.label;
        EXPECT_NEAR(l.vlrImpDev, c.devido, 1e-9) << c.label;
    }
}

TEST(InventarioST, CalcularSubtractsTheCreditAndRefusesANonNumber)
{
    QList<LinhaInventarioST> linhas(2);
    linhas[0].vlrImpDev = 100.25;
    linhas[1].vlrImpDev = 50;
    const IcmsEstoqueST semCredito = CalculaIcmsEstoqueST(linhas, u"  "_s);
    EXPECT_DOUBLE_EQ(semCredito.totalDevido, 150.25);
    EXPECT_DOUBLE_EQ(semCredito.aRecolher, 150.25);
    EXPECT_DOUBLE_EQ(CalculaIcmsEstoqueST(linhas, u"1.000,25"_s).aRecolher, 150.25 - 1000.25);
    EXPECT_DOUBLE_EQ(CalculaIcmsEstoqueST(linhas, u"0,25"_s).aRecolher, 150);
    try {
        CalculaIcmsEstoqueST(linhas, u"12a"_s);
        FAIL() << "a non-number was taken";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Sdo.Credor Aproveitado inválido: \"12a\" não é um número."_s);
    }
}

TEST(InventarioST, SurveyFileHasNPlusTwoLinesAfterTheMark)
{
    LevantamentoEstoqueST c;
    c.cnpj = u"12345678000195"_s;
    c.ie = u"110.042.490.114"_s;
    c.razaoSocial = u"Distribuidora Demonstração Ltda"_s;
    c.finalidade = u"1"_s;
    c.dataLevantamento = QDate(2024, 2, 1);
    c.saldoCredor = u"0,00"_s;
    c.totalDevido = u"1.234,57"_s;
    c.aRecolher = u"1.234,57"_s;
    c.numParcelas = u"3"_s;
    for (int n : {0, 1, 3}) {
        QList<LinhaInventarioST> linhas;
        for (int i = 0; i < n; ++i)
            linhas.append({300 + i, 1234.5, 1.5, 1851.75, 18, 50, 499.9725, u"A"_s,
                           u"Açúcar"_s, u"UN"_s});
        const QByteArray bytes = ArquivoLevantamentoEstoqueST(c, linhas);
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "1|")) << n;
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s);
        ASSERT_EQ(lines.size(), n + 3) << n; // the last CR LF leaves an empty tail
        EXPECT_TRUE(lines.last().isEmpty());
        EXPECT_EQ(lines[0], u"1|12345678000195|110042490114|Distribuidora Demonstração Ltda|1|"_s +
                                QString::number(n) + u"|01/02/2024"_s);
        if (n > 0) {
            EXPECT_EQ(lines[1], u"2|300|1.234,500|1,50|1.851,75|18,00|50,00|0,00|499,97|A|Açúcar|UN"_s);
        }
        EXPECT_EQ(lines[n + 1], u"3|0,00|1.234,57|1.234,57|3"_s);
    }
}

} // namespace
