// A clerk's day on the demo company, by the screens alone (clerk_day_fixture.h): the morning's
// order authorised as an NF-e, then its boleto issued and printed, the remittance written and
// its return captured, a purchase order saved and approved and a purchase suggestion that
// suggests.

#include "clerk_day_fixture.h"

#include "purchasing/ui/frm_aut_ped_compra.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/frm_sug_nec_compra.h"
#include "purchasing/ui/sugestao_compras_model.h"
#include "purchasing/ui/tf_compras.h"
#include "shell/demo_purchasing_data.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::shell::testing {
namespace {

class ClerkDayTest : public ClerkDayFixture {
protected:
    // The routine windows closed and the main window the active one again, as after a modal
    // dialog the clerk closed.
    void fechaJanelas()
    {
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.clear();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // A header of the main tree that opens its area's menu window, clicked.
    void cabecalhoPrincipal(const QString &area)
    {
        QTreeWidget *tree = window->menuTree();
        QTreeWidgetItem *header = linha(tree, area);
        ASSERT_NE(header, nullptr) << area.toStdString();
        clica(tree, header);
    }
    // A field clicked, its text typed over and left with Tab.
    static void digita(QLineEdit *edit, const QString &texto)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), edit) << edit->objectName().toStdString();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, texto);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // The button of the window's toolbars that carries the action, clicked.
    static void aciona(QWidget *janela, QAction *acao)
    {
        for (QToolBar *barra : janela->findChildren<QToolBar *>())
            if (QWidget *botao = barra->widgetForAction(acao); botao && botao->isVisible()) {
                ASSERT_TRUE(botao->isEnabled()) << acao->objectName().toStdString();
                QTest::mouseClick(botao, Qt::LeftButton);
                return;
            }
        for (QToolButton *botao : janela->findChildren<QToolButton *>())
            if (botao->defaultAction() == acao && botao->isVisible()) {
                QTest::mouseClick(botao, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button for " << acao->objectName().toStdString();
    }

    // "Compras" → "Emissão do Pedido": a purchase order of one product from the first supplier,
    // by the buyer the demo made of the administrator; its number.
    void emitePedidoCompra(int &pedido)
    {
        fechaJanelas();
        cabecalhoPrincipal(u"Compras"_s);
        auto *menu = aberta<purchasing::Tf_compras>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        linhaModulo(menu->menu(), u"Emissão do Pedido"_s);
        auto *form = aberta<purchasing::TfrmPed_Compra>();
        ASSERT_NE(form, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(form, u"pedido_compra"_s);
        aciona(form, form->actNovo);
        db::Dataset &h = form->modulo().adodtsPed_Compra;
        ASSERT_EQ(h.State(), db::DatasetState::Insert) << said().toStdString();
        EXPECT_EQ(h.FieldByName(u"COD_COMPRADOR"_s).AsInteger(), 1);
        digita(form->dbeCodForn, u"1"_s);
        EXPECT_EQ(form->edtFantasia->text(), u"ALIMENTOS HORIZONTE"_s) << said().toStdString();
        QTest::mouseClick(form->dbePrevEntrega, Qt::LeftButton);
        QTest::keyClick(form->dbePrevEntrega, Qt::Key_Home);
        QTest::keyClicks(form->dbePrevEntrega, u"05012027"_s);
        EXPECT_EQ(form->dbePrevEntrega->text(), u"05/01/2027"_s);
        // Twenty bags of sugar at the product's purchase price.
        QTest::mouseClick(form->btnNovo_Item, Qt::LeftButton);
        digita(form->edtCodProd, u"3"_s);
        digita(form->dbeQtd, u"20"_s);
        EXPECT_EQ(form->dbeVlr_Unit->text(), u"7,1000"_s) << said().toStdString();
        QTest::mouseClick(form->btnSalvar_Item, Qt::LeftButton);
        ASSERT_EQ(form->modulo().adodtsPed_Compra_Item.RecordCount(), 1) << said().toStdString();
        aciona(form, form->actSalvar);
        pedido = db().scalar(u"SELECT MAX(COD_PED) FROM CC_PEDIDO WHERE COD_EMP = 1"_s).toInt();
        EXPECT_EQ(boxes.texts(), QStringList{u"Pedido %1 gerado com sucesso!"_s.arg(pedido)});
        EXPECT_EQ(db().scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                              {pedido})
                      .toString()
                      .trimmed(),
                  u"A"_s);
        EXPECT_DOUBLE_EQ(db().scalar(u"SELECT VALOR FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                                     {pedido})
                             .toDouble(),
                         142.0);
    }

    // "Compras" → "Autorização": the buyer's open order moved to the approval list and approved
    // with the authoriser's password, the administrator's own.
    void autorizaPedidoCompra(int pedido)
    {
        fechaJanelas();
        cabecalhoPrincipal(u"Compras"_s);
        auto *menu = aberta<purchasing::Tf_compras>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        linhaModulo(menu->menu(), u"Autorização"_s);
        auto *form = aberta<purchasing::TfrmAutPed_Compra>();
        ASSERT_NE(form, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(form, u"autorizacao_pedido_compra"_s);
        EXPECT_EQ(form->lblAutorizador->text(), u"ADMINISTRADOR"_s);
        form->cbbComprador->setCurrentIndex(form->cbbComprador->findText(u"1-ADMINISTRADOR"_s));
        ASSERT_GE(form->cbbComprador->currentIndex(), 0);
        QTest::mouseClick(form->spbPesquisar, Qt::LeftButton);
        ASSERT_EQ(form->disponiveis().RecordCount(), 1) << said().toStdString();
        QTest::mouseClick(form->spbBaixo, Qt::LeftButton);
        ASSERT_EQ(form->paraAprovacao().RecordCount(), 1) << said().toStdString();
        QTest::mouseClick(form->edtSenha, Qt::LeftButton);
        QTest::keyClicks(form->edtSenha, password());
        aciona(form, form->actAprovar);
        EXPECT_EQ(boxes.texts(), QStringList{u"Pedido(s) de compras autorizado com sucesso!"_s});
        EXPECT_EQ(db().scalar(u"SELECT SITUACAO FROM CC_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                              {pedido})
                      .toString()
                      .trimmed(),
                  u"P"_s);
    }

    // "Compras" → "Sugestão/Nec. de Compras": the products below their minimum are suggested.
    void sugereCompras()
    {
        fechaJanelas();
        cabecalhoPrincipal(u"Compras"_s);
        auto *menu = aberta<purchasing::Tf_compras>();
        ASSERT_NE(menu, nullptr) << said().toStdString();
        linhaModulo(menu->menu(), u"Sugestão/Nec. de Compras"_s);
        auto *form = aberta<purchasing::TfrmSugNecCompra>();
        ASSERT_NE(form, nullptr) << said().toStdString();
        tarvo::testing::expectFitsClerkScreens(form, u"sugestao_compras"_s);
        QTest::mouseClick(form->btnPesquisar, Qt::LeftButton);
        ASSERT_GT(form->model().rowCount(), 0) << said().toStdString();
        // "Estoque Mínimo - Real": what each product lacks to its minimum.
        form->cbbSugQtd->setCurrentIndex(4);
        QTest::mouseClick(form->btnAplicarSugestoes, Qt::LeftButton);
        QList<int> sugeridos;
        for (int i = 0; i < form->model().rowCount(); ++i)
            if (form->model().linha(i).qtdCompra > 0)
                sugeridos << form->model().linha(i).codProd;
        std::sort(sugeridos.begin(), sugeridos.end());
        QList<int> abaixo;
        QSqlQuery q = db().exec(u"SELECT P.COD_PROD FROM CE_PRODUTOS P JOIN CE_ESTOQUEFILIAL E"
                                " ON E.COD_EMP = P.COD_EMP AND E.COD_PROD = P.COD_PROD"
                                " WHERE P.COD_EMP = 1 AND E.COD_FIL = 1 AND E.ESTOQUE < P.EST_MIN"
                                " ORDER BY P.COD_PROD"_s);
        while (q.next())
            abaixo << q.value(0).toInt();
        EXPECT_GE(abaixo.size(), 2);
        EXPECT_EQ(sugeridos, abaixo) << said().toStdString();
    }
};

// The program's windows, registered over the doubles of this executable's other tests, stay
// registered; so the day runs as a program of its own.
TEST(ClerkDay, RunsAsAProgramOfItsOwn)
{
    if (qEnvironmentVariableIsSet(kMarca))
        return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kMarca), u"1"_s);
    QProcess filho;
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=ClerkDayTest.AnOrderKeyedInTheMorningIsAnAuthorisedNfeByNoon"_s});
    ASSERT_TRUE(filho.waitForFinished(300000));
    const QString saida = QString::fromUtf8(filho.readAll());
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(u"[  PASSED  ] 1 test"_s)) << saida.toStdString();
}

TEST_F(ClerkDayTest, AnOrderKeyedInTheMorningIsAnAuthorisedNfeByNoon)
{
    ASSERT_TRUE(window->FormShow()) << said().toStdString();
    ASSERT_EQ(db().engine(), tarvo::testing::TestDatabase::engine());
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    int numero = 0;
    digitaESalvaPedido(numero);
    if (HasFatalFailure())
        return;
    finalizaPedido(numero);
    if (HasFatalFailure())
        return;
    int lanc = 0;
    geraNota(numero, lanc);
    if (HasFatalFailure())
        return;
    int nf = 0;
    liberaNota(lanc, nf);
    if (HasFatalFailure())
        return;
    imprimePedido(numero);
    if (HasFatalFailure())
        return;
    confereEstoqueEReceber(lanc, nf);
    if (HasFatalFailure())
        return;
    int pedidoCompra = 0;
    emitePedidoCompra(pedidoCompra);
    if (HasFatalFailure())
        return;
    autorizaPedidoCompra(pedidoCompra);
    if (HasFatalFailure())
        return;
    sugereCompras();
}

} // namespace
} // namespace tarvo::shell::testing
