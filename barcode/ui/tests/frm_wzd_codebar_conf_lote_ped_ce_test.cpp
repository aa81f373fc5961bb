// The order-by-order conference wizard: a batch, an order held while its items are open and
// released on leaving, a label read as a box, a GS1-128 part read twice refused, an unmatched
// GS1 reading recorded as nothing, and a held order not entered with Next.

#include "barcode/ui/frm_wzd_codebar_conf_lote_ped_ce.h"

#include "barcode/expedicao/tests/expedicao_fixture.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::kEtiqueta1306;

namespace {

struct WzdFixture : tarvo::testing::ExpedicaoFixture {
    tarvo::testing::ScriptedMessages mensagens;
    WzdFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO LG_PARAMS_LEITURA_GS1_128 (COD_EMP, RECEB_PREFIX_IDENTIF_GS1_128) VALUES (1, '#')"_s);
    }
    ~WzdFixture() { db::TRyApplicationContext::ResetForTesting(); }
    QString status() { return valor(u"SELECT STATUS_CONF_CODEBAR FROM PV_PEDIDO WHERE COD_PED = 9001"_s).toString(); }
};

void le(TfrmWzdCodeBarConfLotePedCE &w, const QString &leitura)
{
    w.edtLeitura->setText(leitura);
    QTest::keyClick(w.edtLeitura, Qt::Key_Return);
}

} // namespace

TEST(TfrmWzdCodeBarConfLotePedCE, AnOrderHeldItsBoxesReadAndReleased)
{
    WzdFixture f;
    auto w = std::make_unique<TfrmWzdCodeBarConfLotePedCE>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->start();
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Conferência ZodeZev - Lote x Pedidos ::"_s);
    ASSERT_EQ(w->grdLotes->rowCount(), 1); // the open batch 77 only
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_wzd_codebar_conf_lote_ped_ce_lotes"_s);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->grdPedidos->rowCount(), 1);
    w->EntraPedido();
    EXPECT_EQ(w->currentId(), int(TfrmWzdCodeBarConfLotePedCE::Itens));
    EXPECT_EQ(f.status(), u"B"_s);

    le(*w, kEtiqueta1306);
    EXPECT_EQ(w->lblStatus->text(), QString());
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 5);
    // Three GS1 parts, one read twice: refused and kept; the third matches no label.
    le(*w, u"#10L123"_s);
    le(*w, u"#10L123"_s);
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"Código de Barras GS1 128 repetido, repita o processo!"_s});
    le(*w, u"#0178912345678950"_s);
    EXPECT_EQ(w->edtGs1[1]->text(), u"0178912345678950"_s);
    le(*w, u"#00078912340000000099"_s);
    EXPECT_EQ(w->lblStatus->text(), u"Etiqueta ZodeZev não encontrada!"_s);
    EXPECT_EQ(f.caixas(9001), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_wzd_codebar_conf_lote_ped_ce_itens"_s);

    // Leaving the items releases the order.
    ASSERT_TRUE(w->goBack());
    EXPECT_EQ(f.status(), u"D"_s);
    // Held by another desk: Next goes back to the batches.
    f.db.exec(u"UPDATE PV_PEDIDO SET STATUS_CONF_CODEBAR = 'B' WHERE COD_PED = 9001"_s);
    ASSERT_TRUE(w->goBack());
    ASSERT_TRUE(w->goNext());
    f.mensagens.clear();
    w->goNext();
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"Pedido Bloqueado para edição!"_s});
    EXPECT_EQ(w->currentId(), int(TfrmWzdCodeBarConfLotePedCE::Lotes));
}
