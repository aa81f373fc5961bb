// The windows of other areas the order list hands an order or a customer to, as fakes that
// record what they get: the broker wizard driving the entry window, the titles per customer
// and the order e-mail.

#include "framework/app/usage_log.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "framework/testing/layout_check.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/f_orcamentos_atendimento.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarvo;
using namespace tarvo::sales;
using namespace tarvo::sales::testing;
using namespace Qt::StringLiterals;

namespace {

struct Recebido {
    QStringList chamadas;      // the broker's calls, with the window's class
    bool escondidaAoPreencher = false;
    bool modalAoPreencher = true;
    int cliente = 0;           // the titles window's customer
    bool titulosModal = false;
    QString pedidoEmail;       // the e-mail window's order box
};
Recebido recebido;

// The broker wizard: fills the header total and leaves an item half keyed, as its item
// insertion ends on a new item.
class FakeBroker : public QWidget {
    Q_OBJECT
public:
    explicit FakeBroker(Tdm_venda &dm) : dm_(dm)
    {
        setObjectName(TF_orcamentos::ClasseBroker());
        ui::registraInstanciaUnica(objectName(), this);
    }
    ~FakeBroker() override { ui::retiraInstanciaUnica(objectName(), this); }
    Q_INVOKABLE void PreencheCabecalhoPedido(QWidget *form)
    {
        recebido.chamadas << u"cabecalho "_s + form->objectName();
        recebido.escondidaAoPreencher = !form->isVisible();
        recebido.modalAoPreencher = form->isModal();
        dm_.tbPedido.FieldByName(u"VR_PEDIDO"_s).SetValue(1234.5);
    }
    Q_INVOKABLE void InsereItensPedido(QWidget *form)
    {
        recebido.chamadas << u"itens "_s + form->objectName();
        static_cast<TF_pedido *>(form)->BitBtn1->setEnabled(true);
    }

private:
    Tdm_venda &dm_;
};

class FakeTitulosCli : public QWidget {
    Q_OBJECT
public:
    FakeTitulosCli()
    {
        setObjectName(u"TF_tituloscli"_s);
        setAttribute(Qt::WA_DeleteOnClose);
    }
    Q_INVOKABLE void CarregaCliente(int codigo)
    {
        recebido.cliente = codigo;
        recebido.titulosModal = windowModality() == Qt::ApplicationModal;
    }
};

class FakeEnviaPedVenda : public QWidget {
    Q_OBJECT
public:
    FakeEnviaPedVenda()
    {
        setObjectName(TF_orcamentos::ClasseEnvioEmail());
        setAttribute(Qt::WA_DeleteOnClose);
        auto *edtPed = new QLineEdit(this);
        edtPed->setObjectName(u"edtPed"_s);
        connect(edtPed, &QLineEdit::textChanged, this,
                [](const QString &t) { recebido.pedidoEmail = t; });
        ui::registraInstanciaUnica(objectName(), this);
    }
    ~FakeEnviaPedVenda() override { ui::retiraInstanciaUnica(objectName(), this); }
};

class JanelasExternasTest : public PedidoJanelaTest {
protected:
    JanelasExternasTest() { recebido = {}; }
    ~JanelasExternasTest() override { forgetFormClasses(); }
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void fecha(TF_orcamentos *list)
    {
        if (list->Pedido()) {
            EXPECT_TRUE(list->Pedido()->close());
            flush();
        }
        EXPECT_TRUE(list->close());
        flush();
    }
    void direitoSistema(const char *sistema, int menu, int item)
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES (?, ?, ?, 'Rotina', 'S', 'S', 1)"_s,
                {QString::fromLatin1(sistema), menu, item});
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, 1, ?, ?, ?)"_s,
                {QString::fromLatin1(sistema), menu, item});
    }
};

// While the wizard is open a new order of any variant keys in a hidden, centred window without
// border icons that the wizard fills first; it then shows modally with the order's total, and
// the Esc on the product code leaves no item half keyed. A stored order, or a new one without
// the wizard, opens as usual.
TEST_F(JanelasExternasTest, TheBrokerWizardFillsAModalWindowWithoutBorderIcons)
{
    struct Caso {
        const char *tipo;
        const char *classe;
    } casos[] = {{"1", "TF_pedido"}, {"3", "Tfrm_pedido3"}, {"8", "Tfrm_pedido10"}};
    auto *list = new TF_orcamentos;
    list->show();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        recebido = {};
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = ?"_s, {QString::fromLatin1(c.tipo)});
        auto *broker = new FakeBroker(list->Venda());
        list->tbnovoClick();
        TF_pedido *form = list->Pedido();
        ASSERT_NE(form, nullptr) << boxes.texts().join(u" | "_s).toStdString();
        const QString classe = QString::fromLatin1(c.classe);
        EXPECT_EQ(form->objectName(), classe);
        EXPECT_EQ(recebido.chamadas, (QStringList{u"cabecalho "_s + classe, u"itens "_s + classe}));
        EXPECT_TRUE(recebido.escondidaAoPreencher);
        EXPECT_FALSE(recebido.modalAoPreencher);
        EXPECT_TRUE(form->isWindow());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->isModal());
        const Qt::WindowFlags flags = form->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinMaxButtonsHint));
        EXPECT_EQ(form->windowTitle(), u"Pedido de Venda - incluindo"_s);
        EXPECT_EQ(form->lbltotal->text(), u"1.234,50"_s);
        EXPECT_FALSE(form->BitBtn1->isEnabled());
        EXPECT_TRUE(form->bbSalvar->isEnabled());
        EXPECT_TRUE(form->close());
        flush();
        delete broker;
    }

    // A stored order is not the wizard's; with the wizard gone a new one is the clerk's too.
    recebido = {};
    db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '1'"_s);
    order(70, "D", 10, 0);
    list->RadioButton2Click();
    {
        FakeBroker broker(list->Venda());
        ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 70));
        list->dbGridMainDblClick();
        ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_FALSE(list->Pedido()->isModal());
        EXPECT_TRUE(list->Pedido()->close());
        flush();
    }
    list->tbnovoClick();
    ASSERT_NE(list->Pedido(), nullptr);
    EXPECT_FALSE(list->Pedido()->isModal());
    EXPECT_TRUE(recebido.chamadas.isEmpty());
    fecha(list);
}

// "Títulos do Cliente" hands the titles window the served customer, modal; the e-mail window
// gets the listed order in its order box. Each is refused while one is already open.
TEST_F(JanelasExternasTest, TheTitlesAndEMailWindowsGetTheCustomerAndTheOrder)
{
    app::registerUsageLogRoutines();
    registerFormClass(u"TF_tituloscli"_s, [] { return new FakeTitulosCli; });
    registerFormClass(TF_orcamentos::ClasseEnvioEmail(), [] { return new FakeEnviaPedVenda; });
    direitoSistema("Contas a Receber", 2, 1);
    direito(15);
    order(70, "D", 10, 0);
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 70));
    list->Enviarpedidodevendaporemail1Click();
    EXPECT_EQ(recebido.pedidoEmail, u"70"_s);
    QWidget *email = ui::instanciaUnica(TF_orcamentos::ClasseEnvioEmail());
    ASSERT_NE(email, nullptr);
    EXPECT_TRUE(email->isModal());
    EXPECT_FALSE(list->Timer1->isActive());
    EXPECT_TRUE(email->close());
    flush();
    EXPECT_TRUE(list->Timer1->isActive());

    ASSERT_TRUE(list->MudaPagina(1));
    list->Ecli->setText(u"7"_s);
    list->EcliExit();
    list->pagAtendimento->tbTitulosCliClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(recebido.cliente, 7);
    EXPECT_TRUE(recebido.titulosModal);
    // Closed, the modal titles window blocks no later test's keys.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == u"TF_tituloscli"_s)
            top->close();
    fecha(list);
}

// The customer-service page's double click says it is opening the order while it does, and
// the panel is clear again once the order window is open.
TEST_F(JanelasExternasTest, ThePageDoubleClickShowsItsWaitText)
{
    order(70, "D", 10, 0);
    direito(15);
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_TRUE(list->MudaPagina(1));
    list->Ecli->setText(u"7"_s);
    list->EcliExit();
    ASSERT_EQ(list->pagAtendimento->PedidoAtual(), 70);
    QStringList textos;
    QObject::connect(list->StatusBar1, &QStatusBar::messageChanged,
                     [&textos](const QString &t) { textos << t; });
    list->pagAtendimento->wwDBGrid1DblClick();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido de Venda - alterando"_s);
    EXPECT_EQ(textos, (QStringList{u"Aguarde abertura do pedido de venda..."_s, QString()}));
    fecha(list);
}

// 'Alterar' hands the entry window an order whose containers it already keeps, before the
// clerk edits anything.
TEST_F(JanelasExternasTest, AlterarOpensTheWindowWithTheOrdersContainers)
{
    order(70, "D", 10, 0);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
            " COD_LSTPRC, COD_PROD_VASILHAME) VALUES (1, 70, 1, '100', 'UN', 3, 2, 'L1', 900),"
            " (1, 70, 2, '200', 'UN', 1, 9, 'L1', NULL)"_s);
    auto *list = new TF_orcamentos;
    list->show();
    boxes.type(u"70"_s);
    list->alterarExecute();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    const QList<VasilhameVinculado> &entradas = list->Pedido()->ListaVasilhames.Entradas();
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_EQ(entradas[0].vasilhame, 900);
    EXPECT_EQ(entradas[0].produto, 100);
    EXPECT_DOUBLE_EQ(entradas[0].quantidade, 3);
    EXPECT_EQ(entradas[0].lista, u"L1"_s);
    fecha(list);
}

// Variant 2 shows the stock branch only where stock is lowered at the sale's branch, and the
// divergence reason takes the width left; a new order on variant 5 keeps it hidden.
TEST_F(JanelasExternasTest, TheStockBranchOfVariantsTwoAndFive)
{
    struct Caso {
        const char *tipo;
        const char *porFilial;
        bool mostra;
        int largura;
        int descricao;
    } casos[] = {{"2", "S", true, 171, 0}, {"2", "N", false, 225, 0}, {"5", "S", false, 171, 212}};
    auto *list = new TF_orcamentos;
    list->resize(1280, 720);
    list->show();
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + c.porFilial);
        db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = ?, HAB_BXEST_FIL_POR_VDA = ?"_s,
                {QString::fromLatin1(c.tipo), QString::fromLatin1(c.porFilial)});
        list->tbnovoClick();
        TF_pedido *form = list->Pedido();
        ASSERT_NE(form, nullptr) << boxes.texts().join(u" | "_s).toStdString();
        ASSERT_EQ(form->objectName(), u"Tfrm_pedido2"_s);
        QCoreApplication::processEvents();
        EXPECT_EQ(form->dblckFilEst->isVisibleTo(form), c.mostra);
        auto *rotulo = form->findChild<QLabel *>(u"lblSetorEstoque"_s);
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->isVisibleTo(form), c.mostra);
        EXPECT_EQ(form->DBEdit14->minimumWidth(), c.largura);
        if (c.descricao) {
            EXPECT_EQ(form->DBEdit4->minimumWidth(), c.descricao);
        }
        if (c.mostra) {
            tarvo::testing::expectFitsClerkScreens(form, u"tfrm_pedido2_filial"_s);
            tarvo::testing::salvaFoto(form->window()->grab().toImage(), u"tfrm_pedido2_filial"_s);
        }
        EXPECT_TRUE(form->close());
        flush();
    }
    fecha(list);
}

} // namespace

#include "f_orcamentos_janelas_externas_test.moc"
