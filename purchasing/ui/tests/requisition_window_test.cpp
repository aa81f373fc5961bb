/*
 * Drives the purchase requisition window through its buttons, combos and edits, then compares the
 * message boxes, dataset states and database rows with the expected ones. The fixture seeds a menu
 * right and a branch, and each test opens its window through it. Small helpers imitate a clerk's
 * input and are chained to enter a whole item line. Lines gather in the window's item dataset and
 * reach the tables when the requisition is saved, so the tests look at the dataset before that
 * step and at the tables after it.
 */
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "purchasing/tests/requisition_fixture.h"
#include "purchasing/ui/frm_requisicao_compra.h"
#include "purchasing/ui/purchasing_windows.h"
#include "stock/product_helpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The requisition rights granted to user 1 and branch 2 of company 1.
struct RequisitionWindow : tarvo::purchasing::testing::RequisitionFixture {
    ScriptedMessages boxes;
    // Turns null if the window is destroyed elsewhere, so the delete in the destructor is harmless
    // then, and also when no window was opened.
    QPointer<TfrmRequisicaoCompra> form;

    RequisitionWindow()
    {
        stock::registerProductFunctions();
        // This row describes the routine and the next one gives user 1 its insert, alter and
        // delete flags. They meet on SISTEMA, MENU and ITEM, so those three values must stay equal
        // in both.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, "
                "PRODUTO) VALUES ('Compras', 2, 1, 'Cadastro de Requisição', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                "INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Compras', 2, 1, 'S', 'S', 'S')"_s);
        // The branch combo shows this row as 002-LOJA, the code padded to three digits and then
        // the name, and the tests pick it by that text.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'LOJA')"_s);
        db::TRyApplicationContext::SetConnections(&db);
    }
    ~RequisitionWindow()
    {
        // The window goes first, while the connection is still published and db, which it was
        // built on, is still alive.
        delete form.data();
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    TfrmRequisicaoCompra &abre()
    {
        // Meant for one call per test: form keeps the latest window, and that is the one the
        // destructor deletes.
        form = new TfrmRequisicaoCompra(db);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        return *form;
    }
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand to let the window's handlers run. A missing text fails the assertion and leaves this
    // helper, but the calling test goes on.
    static void escolhe(QComboBox *lista, const QString &texto)
    {
        const int i = lista->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        lista->setCurrentIndex(i);
        Q_EMIT lista->activated(i);
    }
    // Real key events pass through the edit's validator and input mask, which setText would
    // bypass. No focus change or Enter takes place, so editingFinished is emitted by hand.
    static void digita(QLineEdit *edit, const QString &texto)
    {
        edit->clear();
        QTest::keyClicks(edit, texto);
        Q_EMIT edit->editingFinished();
    }
    // A line of product 100 in `unidade`, charged to cost centre 1.
    void linha(TfrmRequisicaoCompra &w, const QString &unidade, const QString &qtd)
    {
        w.btnIncluirItem->click();
        digita(w.edtCodProd, u"100"_s);
        escolhe(w.dblckUnid, unidade);
        digita(w.edtQtde, qtd);
        escolhe(w.dblckCodReduzido, u"1"_s);
        digita(w.edtDias, u"5"_s);
        w.btnGravaItem->click();
    }
};

TEST(RequisitionWindowTest, RegisteredAndFits)
{
    RequisitionWindow f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> registrada(CriaFormPorNome(u"TfrmRequisicaoCompra"_s));
    ASSERT_NE(registrada, nullptr);
    EXPECT_EQ(registrada->windowTitle(), u":: Requisição de Compras ::"_s);
    // Destroyed before the next instance opens, so the layout checks below concern a single
    // window.
    registrada.reset();
    TfrmRequisicaoCompra &w = f.abre();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmRequisicaoCompra"_s);
    // The layout is measured a second time with a new requisition open, since the controls on view
    // can differ from those shown while browsing.
    w.actNovo->trigger();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmRequisicaoCompra"_s);
}

TEST(RequisitionWindowTest, BranchRequiredOnLeavingAndTheInformationShownWhileBrowsing)
{
    RequisitionWindow f;
    TfrmRequisicaoCompra &w = f.abre();
    EXPECT_TRUE(w.btnInformacoes->isEnabled());
    w.btnInformacoes->click();
    ASSERT_EQ(f.boxes.texts().size(), 1);
    EXPECT_TRUE(f.boxes.texts().at(0).startsWith(
        u" Informações sobre o formulário de Requisição de Compras "_s));
    w.actNovo->trigger();
    EXPECT_FALSE(w.btnInformacoes->isEnabled());
    // Calls the exit handler directly with no branch chosen, so the test need not simulate a focus
    // change.
    w.FilialExit();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe a filial da requisição!"_s);
    // Enter in the product code starts a line, Escape drops it.
    QTest::keyClick(w.edtCodProd, Qt::Key_Return);
    EXPECT_EQ(w.itens().State(), db::DatasetState::Insert);
    QTest::keyClick(w.edtCodProd, Qt::Key_Escape);
    EXPECT_EQ(w.itens().State(), db::DatasetState::Browse);
    EXPECT_EQ(w.itens().RecordCount(), 0);
}

TEST(RequisitionWindowTest, LinesInOtherUnitsSavedInTheBaseUnit)
{
    RequisitionWindow f;
    TfrmRequisicaoCompra &w = f.abre();
    w.actNovo->trigger();
    ASSERT_EQ(w.requisicoes().State(), db::DatasetState::Insert);
    RequisitionWindow::escolhe(w.dblckFilial, u"002-LOJA"_s);
    f.linha(w, u"CX"_s, u"2"_s);
    f.linha(w, u"FD"_s, u"3"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{});
    EXPECT_EQ(w.itens().RecordCount(), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQ_ITEM"_s), 0);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{});
    QSqlQuery q = f.db.exec(u"SELECT ITEM, UNID, QTD FROM CC_REQ_ITEM WHERE COD_REQ = 1 "
                            "ORDER BY ITEM"_s);
    QStringList linhas;
    while (q.next())
        linhas << u"%1 %2 %3"_s.arg(q.value(0).toInt())
                      .arg(q.value(1).toString())
                      .arg(q.value(2).toDouble());
    // The saved quantities are in UN: 2 CX became 24, so a CX holds 12, and 3 FD became 18, so an
    // FD holds 6. The double 24.0 is formatted as plain 24.
    EXPECT_EQ(linhas, (QStringList{u"1 UN 24"_s, u"2 UN 18"_s}));
    EXPECT_EQ(w.requisicoes().FieldByName(u"STATUS_DESC"_s).AsString(), u"AGUARDANDO APROVAÇÃO"_s);
    EXPECT_EQ(w.requisicoes().FieldByName(u"TIPO_REQ"_s).AsString(), u"MANUAL"_s);
}

TEST(RequisitionWindowTest, WithoutLinesRefusedAndANewLineStarted)
{
    RequisitionWindow f;
    TfrmRequisicaoCompra &w = f.abre();
    w.actNovo->trigger();
    RequisitionWindow::escolhe(w.dblckFilial, u"002-LOJA"_s);
    f.linha(w, u"UN"_s, u"1"_s);
    // The list is filled and emptied again, so the refusal is checked on a requisition that did
    // have a line.
    w.btnExcluirItem->click();
    EXPECT_EQ(w.itens().RecordCount(), 0);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não é possível salvar requisição sem itens!"_s});
    EXPECT_EQ(w.itens().State(), db::DatasetState::Insert);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQUISICAO"_s), 0);
}

TEST(RequisitionWindowTest, RefusedRequisitionCannotBeAlteredAndCancelledLineIsStamped)
{
    RequisitionWindow f;
    TfrmRequisicaoCompra &w = f.abre();
    w.actNovo->trigger();
    RequisitionWindow::escolhe(w.dblckFilial, u"002-LOJA"_s);
    f.linha(w, u"UN"_s, u"1"_s);
    w.actSalvar->trigger();
    ASSERT_EQ(f.count(u"SELECT COUNT(*) FROM CC_REQUISICAO"_s), 1);

    w.actAlterar->trigger();
    ASSERT_EQ(w.requisicoes().State(), db::DatasetState::Edit);
    // A line of a saved requisition is not deleted but cancelled with a reason, so the delete
    // button is hidden here.
    EXPECT_FALSE(w.btnExcluirItem->isVisible());
    w.dbgItens->selectRow(0);
    w.EditaItemAtual();
    RequisitionWindow::escolhe(w.cbbCancelaItem, u"Sim"_s);
    w.btnGravaItem->click();
    // The refusal leaves the line open with Sim still chosen, so typing the reason and clicking
    // again is enough.
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o motivo do cancelamento!"_s});
    QTest::keyClicks(w.edtMotivo, u"pedido em duplicidade"_s);
    w.btnGravaItem->click();
    w.actSalvar->trigger();
    // Joins three columns into one text: the S flag, the user's name and user code 1. A NULL in
    // one of them makes the whole result NULL, so the comparison also proves that all three were
    // filled.
    EXPECT_EQ(f.db.scalar(u"SELECT CANCELADO || USUARIO_CANCELAMENTO || COD_USER_CANC FROM "
                          "CC_REQ_ITEM"_s)
                  .toString(),
              u"SANA SOUZA1"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT DATA_CANCELAMENTO FROM CC_REQ_ITEM"_s).toDateTime(),
              QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    EXPECT_EQ(w.dbgItens->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));

    // Changes the status behind the window's back, so the refusal below shows that actAlterar does
    // not rely on the value it loaded earlier.
    f.db.exec(u"UPDATE CC_REQUISICAO SET STATUS = 3"_s);
    f.boxes.clear();
    w.actAlterar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Requisição possui status que não permite "
                                           "alteração!\nStatus Atual: Não Aprovada"_s});
    EXPECT_EQ(w.requisicoes().State(), db::DatasetState::Browse);
}

} // namespace
