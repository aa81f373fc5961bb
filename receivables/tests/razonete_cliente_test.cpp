#include "framework/db/row_set.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "receivables/razonete_cliente.h"
#include "receivables/tests/relatorios_receber_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

struct RazoneteCliente : ::testing::Test, receivables::testing::ReportsFixture {
    FiltroRazonete filtro(const QDate &ini, const QDate &fim)
    {
        FiltroRazonete f;
        f.empresa = 1;
        f.inicio = ini;
        f.fim = fim;
        f.dataBase = fim;
        return f;
    }
};

} // namespace

// Titles 100 and 102 of customer 10 and 101 of customer 11 were all issued on 01/11; 102 was
// paid on 03/12.
TEST_F(RazoneteCliente, EachCustomerStartsFromItsOwnOpeningBalance)
{
    // Customer 11 owes 40,00 from an October title: its ledger starts there.
    parcela(1, 90, 11, 1, 40.00, QDate(2026, 10, 20));
    db.exec(u"UPDATE CR_TITULO SET DATA = ? WHERE COD_EMP = 1 AND TITULO = 90"_s,
            {QDateTime(QDate(2026, 10, 5), QTime())});
    const db::RowSet r = MontaRazoneteCliente(db, filtro(QDate(2026, 11, 1), QDate(2026, 12, 31)));
    struct Line {
        int cliente;
        QString titulo;
        double valor;
        double saldo;
        QVariant saldoIni;
    };
    const QList<Line> expected = {
        {10, u"100-NF"_s, 150.00, 150.00, 0.0},
        {10, u"100-NF"_s, 150.00, 300.00, {}},
        {10, u"102-NF"_s, 99.00, 399.00, {}},
        {10, u"102-NF"_s, -99.00, 300.00, {}},
        {11, u"101-NF"_s, 80.50, 120.50, 40.0},
    };
    ASSERT_EQ(r.size(), expected.size());
    for (qsizetype i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.value(i, u"COD_CLI"_s).toInt(), expected[i].cliente);
        EXPECT_EQ(r.value(i, u"TITULO"_s).toString(), expected[i].titulo);
        EXPECT_DOUBLE_EQ(r.value(i, u"VR_PAR"_s).toDouble(), expected[i].valor);
        EXPECT_DOUBLE_EQ(r.value(i, u"SALDO"_s).toDouble(), expected[i].saldo);
        EXPECT_EQ(r.value(i, u"SALDO_INI"_s).isNull(), expected[i].saldoIni.isNull());
        if (!expected[i].saldoIni.isNull()) {
            EXPECT_DOUBLE_EQ(r.value(i, u"SALDO_INI"_s).toDouble(),
                             expected[i].saldoIni.toDouble());
        }
    }
    EXPECT_EQ(r.value(3, u"PARCELA"_s).toString(), u"1 Pagto"_s);
}

TEST_F(RazoneteCliente, FiltersAndThePositionDate)
{
    FiltroRazonete f = filtro(QDate(2026, 11, 1), QDate(2026, 12, 31));
    f.cliente = 11;
    EXPECT_EQ(MontaRazoneteCliente(db, f).size(), 1);
    f.cliente = 0;
    // The position on 02/12 leaves out the payment of 03/12.
    f.usaDataBase = true;
    f.dataBase = QDate(2026, 12, 2);
    EXPECT_EQ(MontaRazoneteCliente(db, f).size(), 4);
    // No movement in the period: no row at all.
    EXPECT_TRUE(MontaRazoneteCliente(db, filtro(QDate(2025, 1, 1), QDate(2025, 1, 31))).isEmpty());
    // Company 2 sees its own title only.
    f = filtro(QDate(2026, 11, 1), QDate(2026, 12, 31));
    f.empresa = 2;
    const db::RowSet outra = MontaRazoneteCliente(db, f);
    ASSERT_EQ(outra.size(), 1);
    EXPECT_EQ(outra.value(0, u"NOME_CLI"_s).toString(), u"OUTRA"_s);
    EXPECT_DOUBLE_EQ(outra.value(0, u"SALDO"_s).toDouble(), 999.00);
}

// The movement's dates and due dates print as the page's "dd/MM/yy" on both engines (the
// union behind the ledger hands SQLite's back as text).
TEST_F(RazoneteCliente, ThePrintedLedgerShowsItsDatesAsDayMonthYear)
{
    const db::RowSet r = MontaRazoneteCliente(db, filtro(QDate(2026, 11, 1), QDate(2026, 12, 31)));
    CabecalhoRazonete cab;
    cab.empresa = u"EMPRESA DEMO"_s;
    cab.emissao = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    const QString dump = report::dumpPages(ImprimeRazoneteCliente(r, cab));
    struct Column {
        double xMm;
        QStringList texts;
    };
    // Customer 10: both instalments of 100, then 102 issued and paid on 03/12; customer 11.
    const Column columns[] = {
        {110.0, {u"Data"_s, u"01/11/26"_s, u"01/11/26"_s, u"01/11/26"_s, u"03/12/26"_s,
                 u"01/11/26"_s}},
        {132.0, {u"Vencimento"_s, u"01/12/26"_s, u"01/01/27"_s, u"02/12/26"_s, u"02/12/26"_s,
                 u"05/12/26"_s}},
    };
    for (const Column &c : columns) {
        SCOPED_TRACE(c.xMm);
        EXPECT_EQ(tarvo::testing::dumpTexts(dump, QString::number(c.xMm, 'f', 1)), c.texts)
            << dump.toStdString();
    }
}
