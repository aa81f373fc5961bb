// The order list's picking list and lot prints from the print menu: the choice dialog,
// the preview, and which orders move into processing.

#include "sales/ui/f_orcamentos.h"
#include "sales/ui/frm_imprime_pedidos.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/report/ui/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::sales;
using namespace tarvo::sales::testing;
using namespace Qt::StringLiterals;

namespace {

class RomaneiosListaTest : public PedidoJanelaTest {
protected:
    QStringList previas;

    RomaneiosListaTest()
    {
        report::setPreviewHook(
            [this](const report::Document &, const QString &titulo) { previas << titulo; });
        for (int n : {70, 71, 72})
            order(n, "D", 10, 0, 7);
        for (int n : {73, 74})
            order(n, "D", 10, 0, 12);
        db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'S'"_s);
    }
    ~RomaneiosListaTest() override { report::setPreviewHook({}); }

    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString situacoes()
    {
        QString s;
        QSqlQuery q = db.exec(u"SELECT SITUACAO FROM PV_PEDIDO ORDER BY COD_PED"_s);
        while (q.next())
            s += q.value(0).toString();
        return s;
    }
    // The next choice dialog is answered (or closed unanswered) as soon as it shows.
    static void responde(const std::function<void(TfrmTipoImpPedSep1 &)> &escolha)
    {
        QTimer::singleShot(0, [escolha] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<TfrmTipoImpPedSep1 *>(w); d && d->isVisible()) {
                    escolha(*d);
                    return;
                }
        });
    }
};

} // namespace

TEST_F(RomaneiosListaTest, ThePickingListMovesTheThreeOrdersItPrinted)
{
    auto *list = new TF_orcamentos;
    list->show();
    list->edtCodCli->setText(u"7"_s);
    list->ConsultaPedidos();

    // Cancelled: nothing printed, nothing moved.
    responde([](TfrmTipoImpPedSep1 &d) { d.close(); });
    list->romaneios[0]->trigger();
    flush();
    EXPECT_TRUE(previas.isEmpty());
    EXPECT_EQ(situacoes(), u"SSSSS"_s);

    // A list in process prints none of these and moves nothing.
    responde([](TfrmTipoImpPedSep1 &d) {
        d.rbEmProcesso->setChecked(true);
        d.actImprimirExecute();
    });
    list->romaneios[0]->trigger();
    flush();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não existem pedidos Em Processo para impressão"_s});
    EXPECT_EQ(situacoes(), u"SSSSS"_s);
    boxes.clear();

    responde([](TfrmTipoImpPedSep1 &d) {
        d.rbSeparacao->setChecked(true);
        d.rbAmbos->setChecked(true);
        d.actImprimirExecute();
    });
    list->romaneios[0]->trigger();
    flush();
    EXPECT_EQ(previas, (QStringList{u"Pedidos Para Separação"_s, u"Produtos Para Separação"_s}));
    EXPECT_EQ(situacoes(), u"PPPSS"_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(list->Timer1->isActive());
    EXPECT_TRUE(list->close());
    flush();
}

TEST_F(RomaneiosListaTest, TheLotPrintMovesWhatItPrintedAndAReprintNothing)
{
    auto *list = new TF_orcamentos;
    list->show();
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'P' WHERE COD_PED = 70"_s);
    // "Sim": a reprint of the order in process; the others stay for picking.
    boxes.answerYes();
    list->romaneios[1]->trigger();
    EXPECT_EQ(boxes.last().caption, u"ATENÇÃO"_s);
    EXPECT_EQ(previas, QStringList{u"Romaneio de Separação"_s});
    EXPECT_EQ(situacoes(), u"PSSSS"_s);

    boxes.clear();
    boxes.answerNo();
    list->romaneios[2]->trigger(); // III
    EXPECT_EQ(boxes.texts(), QStringList{u"Deseja reimpressão ?"_s});
    EXPECT_EQ(situacoes(), u"PPPPP"_s);
    EXPECT_TRUE(list->close());
    flush();
}

// List VI asks first and prints the listed orders for picking on its small sheet.
TEST_F(RomaneiosListaTest, ThePickingSheetPrintsTheListedOrdersForPicking)
{
    auto *list = new TF_orcamentos;
    list->show();
    list->edtCodCli->setText(u"12"_s);
    list->ConsultaPedidos();
    boxes.answerYes();
    list->romaneios[5]->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Deseja imprimir os pedidos P/ Separação?"_s});
    EXPECT_EQ(previas, QStringList{u"FICHA DE SEPARAÇÃO"_s});
    EXPECT_EQ(situacoes(), u"SSSPP"_s);
    EXPECT_TRUE(list->close());
    flush();
}
