// The order list's actions on orders, offscreen: the lock refusal and 'Desbloquear', F12 and
// the batch moves, the double click and 'Alterar' opening the variant's window, and the
// reopening refused by a paid instalment.

#include "framework/ui/form_registry.h"
#include "framework/testing/layout_check.h"
#include "sales/copia_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTreeView>
#include <QTableView>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::sales;
using namespace tarvo::sales::testing;
using namespace Qt::StringLiterals;

namespace {

class PedidosListaTest : public PedidoJanelaTest {
protected:
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString situacao(int number)
    {
        return db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = ?"_s, {number})
            .toString()
            .trimmed();
    }
    void fecha(TF_orcamentos *list)
    {
        if (list->Pedido()) {
            list->LimpaMarcaReabertura();
            EXPECT_TRUE(list->Pedido()->close());
            flush();
        }
        EXPECT_TRUE(list->close());
        flush();
    }
};

// An order held open elsewhere is refused by the double click until 'Desbloquear' releases it;
// the billing centre's hold stays.
TEST_F(PedidosListaTest, AHeldOrderOpensOnlyAfterDesbloquear)
{
    direito(14);
    order(71, "B", 20, 0);
    db.exec(u"UPDATE PV_PEDIDO SET COD_USER_STATUS_PED = 2, USUARIO_STATUS_PED = 'CARLOS',"
            " ESTACAO_STATUS_PED = 'CAIXA2' WHERE COD_PED = 71"_s);
    order(72, "H", 20, 0);
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 71));
    list->dbGridMainDblClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Pedido de Venda já está sendo utilizado por outro usuário."_s});
    EXPECT_EQ(list->Pedido(), nullptr);

    boxes.clear();
    boxes.type(u"71"_s);
    list->ToolButton3->click();
    EXPECT_EQ(boxes.asked().first().caption, u"Numero do pedido de venda"_s);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Pedido 71 desbloqueado. Estava aberto por CARLOS na estação CAIXA2."_s});
    EXPECT_EQ(status(71), u"D"_s);
    boxes.clear();
    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 71));
    list->dbGridMainDblClick();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(status(71), u"B"_s);
    fecha(list);

    list = new TF_orcamentos;
    list->show();
    boxes.clear();
    boxes.type(u"72"_s);
    list->ToolButton3Click();
    EXPECT_EQ(boxes.texts(), QStringList{u"Pedido de venda está bloqueado pela rotina Central de "
                                         "Faturamento. Não pode ser desbloqueado nesta tela."_s});
    EXPECT_EQ(status(72), u"H"_s);
    // A number of no order of the company does nothing and says nothing.
    boxes.clear();
    boxes.type(u"999"_s);
    list->ToolButton3Click();
    EXPECT_TRUE(boxes.texts().isEmpty());
    fecha(list);
}

// F12 three times: 'A' → 'S' → 'P' → 'A'; an order finalised elsewhere after the refresh is not
// moved. Without the situation right F12 does nothing.
TEST_F(PedidosListaTest, F12CyclesTheSituationAndLeavesAStaleRow)
{
    order(70, "D", 10, 0);
    auto *list = new TF_orcamentos;
    list->show();
    list->separaExecute();
    EXPECT_EQ(situacao(70), u"A"_s);
    fecha(list);

    direito(13);
    list = new TF_orcamentos;
    list->show();
    for (const QString &next : {u"S"_s, u"P"_s, u"A"_s}) {
        ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 70));
        list->separaExecute();
        EXPECT_EQ(situacao(70), next);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 70"_s);
    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 70));
    list->separaExecute();
    EXPECT_EQ(situacao(70), u"F"_s);
    EXPECT_EQ(boxes.texts(), QStringList{u"A situação do pedido 70 foi alterada em outra estação. "
                                         "Operação cancelada."_s});
    fecha(list);
}

// 'Todos Em Processo' checks the situation right in the action and moves the open orders only.
TEST_F(PedidosListaTest, TheBatchMoveChecksItsRight)
{
    order(70, "D", 10, 0);
    order(71, "D", 10, 0);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'S' WHERE COD_PED = 71"_s);
    auto *list = new TF_orcamentos;
    list->show();
    list->btnTodosEmProcessoClick();
    EXPECT_EQ(situacao(70), u"A"_s);
    fecha(list);

    direito(13);
    list = new TF_orcamentos;
    list->show();
    boxes.answerYes();
    list->btnTodosEmProcessoClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Tem certeza que deseja colocar todos os pedidos para a "
                                         "situação Em Processo?"_s});
    EXPECT_EQ(situacao(70), u"P"_s);
    EXPECT_EQ(situacao(71), u"S"_s);
    fecha(list);
}

// TIPOFORMPED "5": a new order keys in Tfrm_pedido2 with empty brackets, an existing one opens
// in Tfrm_pedido5; 'Alterar' takes the number from its input box.
TEST_F(PedidosListaTest, VariantFiveOpensByClassName)
{
    db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '5'"_s);
    order(70, "D", 10, 0);
    auto *list = new TF_orcamentos;
    list->show();
    list->tbnovoClick();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(list->Pedido()->objectName(), u"Tfrm_pedido2"_s);
    EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido de Venda - incluindo ()"_s);
    EXPECT_TRUE(list->Pedido()->close());
    flush();

    ASSERT_TRUE(list->adodtsPedidos.Locate(u"COD_PED"_s, 70));
    list->dbGridMainDblClick();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(list->Pedido()->objectName(), u"Tfrm_pedido5"_s);
    EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido de Venda - alterando (70)"_s);
    EXPECT_TRUE(list->Pedido()->close());
    flush();

    boxes.clear();
    boxes.type(u"70"_s);
    list->alterar->trigger();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(list->Pedido()->objectName(), u"Tfrm_pedido5"_s);
    EXPECT_EQ(status(70), u"B"_s);
    fecha(list);

    // A number that is no order of the company.
    list = new TF_orcamentos;
    list->show();
    boxes.clear();
    boxes.type(u"404"_s);
    list->alterarExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Pedido de Venda não encontrado"_s});
    fecha(list);
}

// Reopening a finalised order by number: a paid instalment refuses it and deletes nothing; an
// unpaid forecast is undone and the order opens again, reopened.
TEST_F(PedidosListaTest, ReopeningByNumber)
{
    order(80, "D", 10, 0);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 80"_s);
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI) "
            "VALUES (1, 1, 80, 'PD', '1', 7)"_s);
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_PAGTO)"
            " VALUES (1, 1, 80, 'PD', '1', 1, ?)"_s,
            {QDateTime(QDate(2026, 12, 17), QTime(0, 0))});
    auto *list = new TF_orcamentos;
    list->show();
    boxes.type(u"80"_s);
    boxes.answerYes();
    list->alterarExecute();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"Pedido de Venda finalizado. Reabre ?"_s,
                           u"Título liquidado ou boleto relacionado. Alteração não permitida !"_s}));
    EXPECT_EQ(list->Pedido(), nullptr);
    EXPECT_EQ(situacao(80), u"F"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 1);

    db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = NULL"_s);
    boxes.clear();
    boxes.type(u"80"_s);
    boxes.answerYes();
    list->alterarExecute();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(situacao(80), u"A"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS"_s).toInt(), 0);
    EXPECT_EQ(list->MarcaReabertura(), u"S"_s);
    EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido Venda - Alterando (80)"_s);
    fecha(list);
}

} // namespace

namespace {

// With chkAgrupamento checked the orders show under one branch per value of the clicked column;
// unchecked, the plain grid again.
TEST_F(PedidosListaTest, GroupingByTheClickedColumn)
{
    order(70, "D", 10, 0);
    order(71, "D", 20, 0, 12);
    order(72, "D", 30, 0);
    auto *list = new TF_orcamentos;
    list->resize(1280, 720);
    list->show();
    const int cliente = list->grdPedidos->model()->headerData(3, Qt::Horizontal).toString() ==
                                u"Cliente"_s
                            ? 3
                            : -1;
    ASSERT_EQ(cliente, 3);
    Q_EMIT list->grdPedidos->horizontalHeader()->sectionClicked(cliente);
    EXPECT_EQ(list->ColunaAgrupamento(), u"NOME_CLI"_s);
    EXPECT_FALSE(list->grdAgrupada->isVisible());

    list->chkAgrupamento->click();
    ASSERT_TRUE(list->grdAgrupada->isVisible());
    EXPECT_FALSE(list->grdPedidos->isVisible());
    const QAbstractItemModel *m = list->grdAgrupada->model();
    ASSERT_EQ(m->rowCount(), 2);
    QStringList ramos;
    for (int r = 0; r < m->rowCount(); ++r)
        ramos << m->index(r, 0).data().toString() + u"="_s +
                     QString::number(m->rowCount(m->index(r, 0)));
    ramos.sort();
    EXPECT_EQ(ramos, (QStringList{u"Cliente: BAR DOZE (1)=1"_s, u"Cliente: MERCADO SETE (2)=2"_s}));
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Número"_s);
    tarvo::testing::expectFitsClerkScreens(list, u"tf_orcamentos_agrupado"_s);
    tarvo::testing::salvaFoto(list->grab().toImage(), u"tf_orcamentos_agrupado"_s);

    // A refresh keeps the grouping; unchecking goes back to the grid.
    order(73, "D", 40, 0, 12);
    list->RadioButton2Click();
    EXPECT_EQ(m->rowCount(), 2);
    list->chkAgrupamento->click();
    EXPECT_FALSE(list->grdAgrupada->isVisible());
    EXPECT_TRUE(list->grdPedidos->isVisible());
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 4);
    fecha(list);
}

// Activation refreshes the order page, not the customer-service page; the main data module's
// cities and terms open with the list and close with it only when it opened them.
TEST_F(PedidosListaTest, ActivationRefreshAndTheSharedDatasets)
{
    db::Dataset cidades(&db), termos(&db), parcelas(&db);
    cidades.setSql(u"SELECT * FROM TCIDADES"_s);
    termos.setSql(u"SELECT * FROM TCPG"_s);
    parcelas.setSql(u"SELECT * FROM TCPG_ITENS"_s);
    parcelas.Open();
    setProgramOrderListDatasets([&] { return DadosKelmListaPedidos{&cidades, &termos, &parcelas}; });
    const auto limpa = qScopeGuard([] { setProgramOrderListDatasets({}); });

    order(70, "D", 10, 0);
    auto *list = new TF_orcamentos;
    list->show();
    EXPECT_TRUE(cidades.Active());
    EXPECT_TRUE(termos.Active());
    ASSERT_EQ(list->adodtsPedidos.RecordCount(), 1);
    order(71, "D", 10, 0);
    list->FormActivate();
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 2);
    fecha(list);
    EXPECT_FALSE(cidades.Active());
    EXPECT_FALSE(termos.Active());
    EXPECT_TRUE(parcelas.Active());
}

} // namespace

namespace {

// TIPOFORMPED "4" with HAB_PESO_POR_VOLUME "S": Ctrl+N keys in the weighed-box window with
// ModoNovoPedido "N", Ctrl+G in Tfrm_pedido4 with "G"; the mode is emptied on close.
TEST_F(PedidosListaTest, TheVolumePairOpensItsWindows)
{
    db.exec(u"UPDATE VD_PARAMETRO SET TIPOFORMPED = '4', HAB_PESO_POR_VOLUME = 'S'"_s);
    auto *list = new TF_orcamentos;
    list->show();
    struct Case {
        QAction *action;
        const char *key;
        const char *mode;
        const char *form;
    } cases[] = {
        {list->act_novo_c_volume, "Ctrl+N", "N", "Tfrm_pedido9"},
        {list->act_novo_s_volume, "Ctrl+G", "G", "Tfrm_pedido4"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(c.action->shortcut(), QKeySequence(QString::fromLatin1(c.key)));
        c.action->trigger();
        ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(list->Pedido()->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido de Venda - incluindo"_s);
        EXPECT_EQ(list->ModoNovoPedido, QString::fromLatin1(c.mode));
        EXPECT_TRUE(list->Pedido()->close());
        flush();
        EXPECT_TRUE(list->ModoNovoPedido.isEmpty());
    }
    fecha(list);
}

} // namespace

namespace {

// The copy window and the kit assistant as tests see them: each records what it was handed.
struct Registro {
    int aberturas = 0;
    DadosCopiaPedido copia;
    int clienteDoPedido = 0;
};
Registro registro;

class FakeCopiaPed : public QDialog {
public:
    FakeCopiaPed()
    {
        ++registro.aberturas;
        registro.copia = CopiaPedidoEntregue();
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

class FakeAssistenteKit : public QDialog {
public:
    explicit FakeAssistenteKit(Tdm_venda *dm)
    {
        ++registro.aberturas;
        registro.clienteDoPedido = dm->tbPedido.FieldByName(u"COD_CLI"_s).AsInteger();
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// "Cópia Pedido" hands the copy window the order's main data and one record per item; "Compor
// Kit" opens a new order for the served customer and the assistant over it.
TEST_F(PedidosListaTest, CopyAndKitHandTheirWindowsTheOrder)
{
    registro = {};
    order(70, "D", 10, 0);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
            " COD_LSTPRC) VALUES (1, 70, 1, '100', 'UN', 2.5, 3.12, 'L1'),"
            " (1, 70, 2, '200', 'UN', 1, 9, 'L2')"_s);
    registerFormClass(u"TfrmCopiaPed"_s, [] { return new FakeCopiaPed; });
    auto *list = new TF_orcamentos;
    registerFormClass(u"TfrmAssistenteComposicaoKit"_s,
                      [list] { return new FakeAssistenteKit(&list->Venda()); });
    const auto esquece = qScopeGuard([] { forgetFormClasses(); });
    list->show();
    list->actCopiarPedExecute(70);
    ASSERT_EQ(registro.aberturas, 1) << boxes.texts().join(u" | "_s).toStdString();
    const TDadosPrincipaisPed &p = registro.copia.principal;
    EXPECT_EQ(p.COD_PED, 70);
    EXPECT_EQ(p.COD_CLI, 7);
    EXPECT_EQ(p.COD_VEND, 3);
    EXPECT_EQ(p.COD_ENDERECO, 1);
    EXPECT_EQ(p.TIPO_MOVTO, 1);
    ASSERT_EQ(registro.copia.itens.size(), 2);
    EXPECT_EQ(registro.copia.itens[0].COD_PROD, 100);
    EXPECT_DOUBLE_EQ(registro.copia.itens[0].QTD, 2.5);
    EXPECT_DOUBLE_EQ(registro.copia.itens[0].VR_UNIT, 3.12);
    EXPECT_EQ(registro.copia.itens[1].COD_LSTPRC, u"L2"_s);

    direito(15);
    ASSERT_TRUE(list->MudaPagina(1));
    list->Ecli->clear();
    boxes.clear();
    list->actComporKitExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o cliente."_s});
    EXPECT_EQ(registro.aberturas, 1);
    list->Ecli->setText(u"7"_s);
    boxes.clear();
    list->actComporKitExecute();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(registro.aberturas, 2) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(registro.clienteDoPedido, 7);
    EXPECT_TRUE(list->Venda().cdsComposicoesPed.Active());
    fecha(list);
}

} // namespace
