#include "framework/db/database.h"
#include "framework/testing/two_workstations.h"
#include "receivables/baixa_receber.h"
#include "settlement_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::receivables::testing::SettlementFixture;
using tarvo::testing::TestDatabase;

namespace {

// Order 500 was invoiced as NF 10 of branch 1, series "1", whose title has a second instalment;
// order 12 has its forecast ("PD" title 12, series "1").
struct PedidoFixture : SettlementFixture {
    PedidoFixture()
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_FIL_NF, NF, SERIE) VALUES"
                " (1, 500, 1, 10, '1'), (1, 12, NULL, 0, '1')"_s);
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR)"
                " VALUES (1, 1, 10, 'NF', '1', 2, 100)"_s);
        db.exec(u"DELETE FROM CR_TITULO WHERE TITULO = 12"_s);
        db.exec(u"DELETE FROM CR_PARCELAS WHERE TITULO = 12"_s);
        db.exec(u"DELETE FROM TCLIENTES WHERE COD_CLI = 12"_s);
        titulo(12, u"PD"_s);
    }

    ParcelaBaixa parcelaDe(int titulo, int parcela, const QDate &dia,
                           const QString &tipo = u"NF"_s) const
    {
        ParcelaBaixa p = SettlementFixture::parcela(titulo);
        p.tipo = tipo;
        p.parcela = parcela;
        p.dataPagto = dia;
        return p;
    }
    void baixa(const ParcelaBaixa &p)
    {
        GravaBaixaReceber(db, usuario, {p}, {pagamento(1, p.valorPago, p.dataPagto)}, {});
    }
    QDate pago(int pedido)
    {
        return db::toDate(scalar(u"SELECT DT_PG FROM PV_PEDIDO WHERE COD_PED = ?"_s, {pedido}));
    }
};

} // namespace

// The order is paid on the day its title's last open instalment is settled; a partial
// settlement leaves a balance open; a title no order was invoiced as pays none.
TEST(PedidoPagoNaBaixa, TheOrderIsPaidWhenItsTitleHasNoOpenInstalment)
{
    const QDate d1(2026, 12, 1), d2(2026, 12, 15);
    PedidoFixture f;
    f.baixa(f.parcelaDe(10, 1, d1));
    EXPECT_FALSE(f.pago(500).isValid()) << "instalment 2 is still open";
    ParcelaBaixa parcial = f.parcelaDe(10, 2, d2);
    parcial.valorPago = 60;
    parcial.tipoLiq = u"LIQ.PAR-"_s;
    parcial.vrSaldo = 40;
    parcial.parcTransp = 3;
    parcial.dtVenctoTransp = QDate(2027, 1, 15);
    f.baixa(parcial);
    EXPECT_FALSE(f.pago(500).isValid()) << "the balance instalment 3 is open";
    f.baixa(f.parcelaDe(10, 3, d2.addDays(3)));
    EXPECT_EQ(f.pago(500), d2.addDays(3));

    f.baixa(f.parcelaDe(12, 1, d1, u"PD"_s));
    EXPECT_EQ(f.pago(12), d1) << "the forecast's order, by its number";
    // No order was invoiced as NF 11.
    f.baixa(f.parcelaDe(11, 1, d1));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE DT_PG IS NOT NULL"_s), 2);
}

// Two desks settle the title's two open instalments at once (as the collection captures do, one
// instalment at a time): the one that locks the title second sees the other's settlement and
// marks the order paid.
TEST(PedidoPagoNaBaixa, TwoWorkstationsSettlingTheLastInstalmentsMarkTheOrderPaid)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    for (int vez = 0; vez < 5; ++vez) {
        PedidoFixture f;
        const QList<ParcelaBaixa> parcelas{f.parcelaDe(10, 1, QDate(2026, 12, 1)),
                                           f.parcelaDe(10, 2, QDate(2026, 12, 2))};
        tarvo::testing::onTwoWorkstations(f.t, u"baixa"_s, [&](int i, db::Database &db) {
            BaixaTituloReceber(db, 1, parcelas[i], QVariant(), u"ANA"_s);
        });
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 10 AND"
                          " DT_PAGTO IS NULL"_s),
                  0);
        EXPECT_TRUE(f.pago(500).isValid()) << "run " << vez;
    }
}
