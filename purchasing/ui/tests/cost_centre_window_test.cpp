/*
 * Drives the cost centre window as a clerk would, through its actions, combos and edits on a
 * seeded database, and checks the window, the messages and the stored rows. Each test builds its
 * own fixture, which writes the menu, rights and branch rows before publishing the connection and
 * creating the form, so the form finds them from its construction on. Messages go to a scripted
 * recorder, so refusals are checked by their text. The second and third tests begin with an insert
 * opened by actNovo.
 */
#include "framework/report/page_dump.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/form_registry.h"
#include "purchasing/tests/requisition_fixture.h"
#include "purchasing/ui/frm_centro_custo_compras.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The cost centre rights granted to user 1, branches 1 and 2, and a centre of company 2.
struct CostCentreWindow : tarvo::purchasing::testing::RequisitionFixture {
    ScriptedMessages boxes;
    QPointer<TfrmCentroCustoCompras> form;

    CostCentreWindow()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, "
                "PRODUTO) VALUES ('Compras', 1, 3, 'Centro de Custo', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, "
                "INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Compras', 1, 3, 'S', 'S', 'S')"_s);
        for (int filial : {1, 2})
            db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, ?, ?)"_s,
                    {filial, u"FILIAL %1"_s.arg(filial)});
        db.exec(u"INSERT INTO CC_CENTRO_CUSTO (COD_EMP, ID_CENTRO_CUSTO, CENTRO_CUSTO, ATIVO, "
                "COD_DIV) VALUES (2, 9, '002.001.000.000.000', 'S', 1)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        form = new TfrmCentroCustoCompras(db);
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
    }
    // The form is deleted while the connection is still published, and db outlives both steps
    // because a derived destructor's body runs before its base is destroyed. Through the QPointer,
    // the delete does nothing if the form is already gone.
    ~CostCentreWindow()
    {
        delete form.data();
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is emitted
    // by hand to run the handlers tied to it. A missing text leaves this helper through the
    // ASSERT, yet the calling test goes on.
    static void escolhe(QComboBox *lista, const QString &texto)
    {
        const int i = lista->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        lista->setCurrentIndex(i);
        Q_EMIT lista->activated(i);
    }
};

TEST(CostCentreWindowTest, RegisteredFitsAndListsTheCompanysCentresOnly)
{
    CostCentreWindow f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> registrada(CriaFormPorNome(u"TfrmCentroCustoCompras"_s));
    ASSERT_NE(registrada, nullptr);
    EXPECT_EQ(registrada->windowTitle(), u":: Centro de Custo ::"_s);
    registrada.reset();
    tarvo::testing::expectFitsClerkScreens(f.form, u"TfrmCentroCustoCompras"_s);
    db::Dataset &c = f.form->centros();
    ASSERT_TRUE(c.Active());
    // Centre 9 of company 2 is in the same table, so a count of 1 proves the company filter.
    EXPECT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.FieldByName(u"ID_CENTRO_CUSTO"_s).AsInteger(), 1);
    EXPECT_EQ(c.FieldByName(u"CENTRO_CUSTO"_s).DisplayLabel(), u"Centro de Custo"_s);
    EXPECT_FALSE(c.FieldByName(u"ID_DEPTO"_s).Visible());
}

TEST(CostCentreWindowTest, NewCentreCascadesTheLevelsAndStoresTheComposedCode)
{
    CostCentreWindow f;
    TfrmCentroCustoCompras &w = *f.form;
    w.actNovo->trigger();
    ASSERT_EQ(w.centros().State(), db::DatasetState::Insert);
    EXPECT_EQ(w.dblckDepto[0]->count(), 0);
    // The letter is dropped while typing, so "2a5" leaves 25, the key the stored row is looked up
    // by below.
    QTest::keyClicks(w.edtCodReduzido, u"2a5"_s);
    EXPECT_EQ(w.edtCodReduzido->text(), u"25"_s);
    CostCentreWindow::escolhe(w.dblckFilial, u"002-FILIAL 2"_s);
    // Each choice fills its own group of the code: branch 2 gives 002, department 5 gives 005, and
    // later section 12 gives 012. Levels not chosen yet stay 000. Choosing by name also moves the
    // code combo at index 2, and the reverse holds for the section.
    CostCentreWindow::escolhe(w.dblckDepto[0], u"ALIMENTOS"_s);
    EXPECT_EQ(w.dblckDepto[2]->currentText(), u"5"_s);
    EXPECT_EQ(w.edtCentroCusto->text(), u"001.002.005.000.000"_s);
    CostCentreWindow::escolhe(w.dblckSecao[2], u"12"_s);
    EXPECT_EQ(w.dblckSecao[0]->currentText(), u"SECAO 12"_s);
    EXPECT_EQ(w.dblckLocal[0]->count(), 2);
    EXPECT_EQ(w.edtCentroCusto->text(), u"001.002.005.012.000"_s);
    QTest::keyClicks(w.edtAbrev, u"mercearia"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{});
    EXPECT_EQ(w.centros().State(), db::DatasetState::Browse);
    EXPECT_EQ(f.db.scalar(u"SELECT CENTRO_CUSTO || ' ' || ABREV || ' ' || ATIVO FROM "
                          "CC_CENTRO_CUSTO WHERE COD_EMP = 1 AND ID_CENTRO_CUSTO = 25"_s)
                  .toString(),
              u"001.002.005.012.000 MERCEARIA S"_s);
    EXPECT_EQ(w.centros().FieldByName(u"ID_CENTRO_CUSTO"_s).AsInteger(), 25);
    EXPECT_EQ(w.centros().FieldByName(u"SECAO_ABREV"_s).AsString(), u"SEC"_s);

    // The print lists the centres under their heads.
    const QString impresso = report::dumpPages(w.actImprimirExecute(false));
    for (const QString &texto : {u":: Centro de Custo ::"_s, u"Cód. Reduzido"_s, u"Departamento"_s,
                                 u"001.002.005.012.000"_s, u"ALIM"_s})
        EXPECT_TRUE(impresso.contains(texto)) << texto.toStdString();
}

TEST(CostCentreWindowTest, RefusalsShownAndTheUsedCentreKept)
{
    CostCentreWindow f;
    TfrmCentroCustoCompras &w = *f.form;
    w.actNovo->trigger();
    QTest::keyClicks(w.edtCodReduzido, u"1"_s);
    // Typed keys neither press Enter nor move the focus, so leaving the field is signalled by hand
    // to run the duplicate check.
    Q_EMIT w.edtCodReduzido->editingFinished();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Código reduzido já está em uso!"_s});
    w.edtCodReduzido->clear();
    QTest::keyClicks(w.edtCodReduzido, u"0"_s);
    w.actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts().last(), u"Código Reduzido deve ser diferente de 0!"_s);
    w.actCancelar->trigger();

    f.db.exec(u"INSERT INTO CC_REQ_ITEM (COD_EMP, COD_REQ, ITEM, ID_CENTRO_CUSTO) "
              "VALUES (1, 1, 1, 1)"_s);
    // The yes is scripted before the deletion, so what keeps centre 1 is the requisition item
    // using it, not a declined question.
    f.boxes.answerYes();
    w.actExcluir->trigger();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Centro de custo utilizado em requisições de compra!\nExclusão não permitida!"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CC_CENTRO_CUSTO WHERE COD_EMP = 1"_s), 1);
}

} // namespace
