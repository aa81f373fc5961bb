// The receiving window: its steps, a lot written from an order, its labels added by hand and
// from the scale and printed (the first print enters the stock), and the label layouts register.

#include "barcode/ui/frm_codebar_etiqueta.h"
#include "barcode/ui/grade_codebar.h"
#include "barcode/ui/frm_codebar_layout_etiquetas.h"
#include "barcode/ui/frm_codebar_lote.h"
#include "barcode/ui/frm_codebar_receb.h"

#include "barcode/barcode_schema.h"
#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/environment.h"
#include "framework/core/scale.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QCoreApplication>
#include <QDate>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// The registered scale, weighing what the test puts on it.
class BalancaDeTeste : public ScaleDriver {
public:
    // Points at a variable of the test and doesn't own it, so the test can change the weight
    // between captures while the window keeps the same driver. It must be set before the first
    // reading, which dereferences it unchecked.
    const double *digitos = nullptr;
    int ConfiguraBalanca(int, int) override { return 1; }
    int InicializaLeitura(int) override { return 1; }
    double ObtemInformacao(int, int) override { return *digitos; }
    int ExibeMsgErro(int) override { return 0; }
    int FinalizaLeitura(int) override { return 1; }
};

// Sets up what the receiving steps need before a lot exists: the branch and its label parameters,
// a user with rights, a supplier, a product and one purchase order. The windows find the user and
// company through the static context, so the fixture has to outlive them. Lots and counted items
// are not included; the tests create those through the window or add them themselves.
struct RecebJanelaFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                                    barcode::registerBarcodeSchema, stock::registerStockSchema,
                                    catalogue::registerCatalogueSchema, production::registerProductionSchema,
                                    logistics::registerLogisticsSchema}};
    tarvo::testing::ScriptedMessages caixas;
    // Depends on t being constructed first, so the order of these members matters.
    db::Database &db = t.db();

    RecebJanelaFixture()
    {
        // The day becomes part of the lot number: 11 June 2014 gives 140611, and the first lot of
        // that day is 140611001.
        db.setFixedClock(QDateTime(QDate(2014, 6, 11), QTime(9, 30)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.name = u"ANA RECEBEDORA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 1, 'MATRIZ', 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, CFG_PATHPRINTER_ETIQUETA)"
                " VALUES (1, 5, 'ANA RECEBEDORA', 'ANA', 'ZEBRA-UF')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR, ALTERAR,"
                " EXCLUIR) VALUES (1, 5, 'ZodeZev', 1, 3, 'S', 'S', 'S')"_s);
        // GERA_UA is left out and is therefore null, the state in which the label step opens the
        // unit labels. The steps test sets it to 'S' later.
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV, MODELO_ETIQUETA, CONSIDERA_EST,"
                " MOV_EST_FISCFISIC) VALUES (1, 1, '01', 'S', 0)"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 9, 'LATICINIOS SERRA LTDA', 'LATICINIOS SERRA')"_s);
        // PESO_EMBALAGEM 0.4 turns up as the tare in the labels window, and TMP_VIDA 30 is the
        // number of days between the default manufacture and expiry dates.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO, PESO_EMBALAGEM,"
                " TMP_VIDA) VALUES (1, 1306, 'QUEIJO MUSSARELA', 'KG', 1.5, 0.4, 30)"_s);
        // Order 501 of supplier 9 for branch 1 is the single row that the lot window's search must
        // list.
        db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, COD_FORN, COD_DIV, SITUACAO)"
                " VALUES (1, 501, '2014-06-10 00:00:00', 9, 1, 'P')"_s);
        db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES (1, 501, 1, '1306', 40)"_s);
    }
    // Runs before the members are destroyed, so the static context never keeps a pointer to a
    // database that is gone.
    ~RecebJanelaFixture() { db::TRyApplicationContext::ResetForTesting(); }

    // The unloading conference's work, which comes later: the lot's item counted and finished.
    void conferido(const QString &lote)
    {
        // Writes item 1 only, with situation 'F'. A test that needs a second item of the lot has
        // to insert it itself.
        db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID,"
                " QTD_ACUM, PESO_ACUM, SITUACAO, CANCELADO, PED_COMPRA, COD_FORN)"
                " VALUES (1, 1, ?, 1, 1306, 'KG', 40, 42, 'F', 'N', 501, 9)"_s,
                {lote});
    }
    // Reads the first value of the query as an integer, so it serves for a COUNT(*) as well as for
    // a single flag. A null value reads as 0.
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
};

} // namespace

TEST(TfrmCodeBarReceb, TheStepsFollowTheBranchsChoice)
{
    RecebJanelaFixture f;
    auto w = std::make_unique<TfrmCodeBarReceb>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Recebimento - ZodeZev ::"_s);
    // The window docks the lot step by itself when it opens; no button has been pressed yet.
    ASSERT_NE(w->janelaLote(), nullptr);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_receb_lote"_s);

    // GERA_UA null: the unit labels.
    w->btnEtiqueta->click();
    ASSERT_NE(w->janelaEtiqueta(), nullptr);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_receb_etiqueta"_s);
    // "Recebimento" while the labels are docked gives a fresh lot window.
    w->btnRecebimento->click();
    EXPECT_NE(w->janelaLote(), nullptr);
    EXPECT_EQ(w->janelaEtiqueta(), nullptr);

    // The parameter changes while the window is already open, and the next click must follow it,
    // so the choice of label step can't be fixed when the window is created.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET GERA_UA = 'S'"_s);
    w->btnEtiqueta->click();
    // The step for storage units is a different window from the one janelaEtiqueta returns, so it
    // is recognised by its object name.
    EXPECT_EQ(w->passoAtual()->objectName(), u"TfrmCodeBarEtiquetasPorUA"_s);
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmCodeBarReceb, ALotFromAnOrderItsLabelsAndTheirFirstPrint)
{
    RecebJanelaFixture f;
    auto w = std::make_unique<TfrmCodeBarReceb>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    // This pointer belongs to the docked step and is good only while that step stays. Advancing
    // replaces the step, and the test doesn't touch it after that.
    TfrmCodeBarLote *lote = w->janelaLote();
    // The branch is confirmed first, then the supplier, and only then are the orders searched.
    lote->btnConfirmaFilial->click();
    QTest::keyClicks(lote->edtFornecedor, u"9"_s);
    lote->btnConfirmaFornecedor->click();
    lote->btnPesquisar->click();
    ASSERT_EQ(lote->grdPedidos->rowCount(), 1);
    f.caixas.answerNo(); // "Deseja alterar o fornecedor ?": the order's row keeps supplier 9
    lote->btnAdiciona->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Deseja alterar o fornecedor ?"_s});
    f.caixas.clear();
    EXPECT_EQ(lote->grdPedidos->rowCount(), 0); // a composed order leaves the list
    ASSERT_EQ(lote->grdComposicao->rowCount(), 1);
    // Column 4 is stored as NF, which the query after btnAvancar looks for with the value 8812.
    lote->grdComposicao->item(0, 4)->setText(u"8812"_s);
    lote->grdComposicao->item(0, 5)->setText(u"1"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_lote_composto"_s);
    lote->btnAvancar->click();
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // The lot number was not typed anywhere: it is the fixed day, 140611, followed by the sequence
    // 001.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_RECEBIMENTO WHERE COD_LOTE = '140611001' AND NF = 8812"_s),
              1);
    // Writing the lot also marks the purchase order it was composed from.
    EXPECT_EQ(f.conta(u"SELECT FLAG_CODEBAR FROM CC_PEDIDO WHERE COD_PED = 501"_s), 1);
    EXPECT_EQ(w->passoAtual()->objectName(), u"TfrmCodeBarEquipeReceb"_s);

    // The counted item has to exist before the labels step opens, because its item grid is filled
    // from there. The conference itself is not played through the window in this test.
    f.conferido(u"140611001"_s);
    w->btnEtiqueta->click();
    TfrmCodeBarEtiqueta *etiquetas = w->janelaEtiqueta();
    ASSERT_NE(etiquetas, nullptr);
    // The labels step opens on the lot just written, although the test never tells it which one.
    EXPECT_EQ(etiquetas->edtLote->text(), u"140611001"_s);
    ASSERT_EQ(etiquetas->grdItens->rowCount(), 1);
    EXPECT_DOUBLE_EQ(etiquetas->edtTaraEmb->value(), 0.4);
    QList<report::Document> impressas;
    // Collects each printed document in place of a printer, so the size of the list tells how many
    // print runs took place. The printer argument is ignored.
    etiquetas->saida = [&](const report::Document &d, const QString &) { impressas << d; };
    etiquetas->dtpFabPadrao->setDate(QDate(2014, 6, 10));
    EXPECT_EQ(etiquetas->dtpValPadrao->date(), QDate(2014, 7, 10)); // TMP_VIDA 30
    // A new label is typed in its grid row; Enter saves it through the label rules.
    QTableWidget *grade = etiquetas->grdEtiquetas;
    etiquetas->btnNovaEtiq->click();
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->currentColumn(), 1); // the quantity
    etiquetas->btnNovaEtiq->click();       // one new row at a time
    ASSERT_EQ(grade->rowCount(), 1);
    // Enter on a row without a quantity is refused by the label rules, and the row has to survive
    // the refusal so that nothing typed is lost.
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe a quantidade!"_s});
    f.caixas.clear();
    ASSERT_EQ(grade->rowCount(), 1); // kept for typing on
    // Fills a row from column 1 on, since column 0 holds the code that the rules build. An invalid
    // QVariant or a shorter list leaves the other cells as they were, so {12.5} changes only the
    // quantity. Values go in through the grid's own setter, which keeps numbers and dates typed
    // rather than as text.
    const auto digita = [&](int r, const QList<QVariant> &valores) {
        for (int c = 0; c < valores.size(); ++c)
            if (valores[c].isValid())
                barcode::PoeValorGradeCodeBar(grade->item(r, c + 1), valores[c]);
    };
    // In column order: quantity, weight, manufacture, expiry and supplier lot. The blanks around
    // LF-9 are deliberate, as the stored value is expected without them.
    digita(0, {18.0, 18.4, QDate(2014, 6, 10), QDate(2014, 10, 30), u" LF-9 "_s});
    QTest::keyClick(grade, Qt::Key_Return);
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(grade->rowCount(), 1);
    // The code carries the lot 140611001, the product 1306, the quantity in thousandths (18 as
    // 18000) and, at the end, the expiry date 30 October 2014 as 141030.
    EXPECT_EQ(grade->item(0, 0)->text(), u"11140611001001000100013060018000141030"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE QTD = 18 AND PESO = 18.4"
                      " AND LOTE_FORN = 'LF-9'"_s),
              1);
    // The next new row starts on the newest label's dates; Esc drops it.
    etiquetas->AdicionaEtiqueta();
    ASSERT_EQ(grade->rowCount(), 2);
    // The cell is checked twice, as the date it holds and as the text it shows. The date comes
    // from the saved label; the default expiry would be 10 July.
    EXPECT_EQ(barcode::ValorGradeCodeBar(grade->item(1, 4)).toDate(), QDate(2014, 10, 30));
    EXPECT_EQ(grade->item(1, 4)->text(), u"30/10/2014"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_etiqueta_nova"_s);
    QTest::keyClick(grade, Qt::Key_Escape);
    EXPECT_EQ(grade->rowCount(), 1);
    // A saved label edited in its row: the code rebuilt with the same sequence.
    digita(0, {12.5});
    QTest::keyClick(grade, Qt::Key_Return);
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Only the quantity part differs from the earlier code: 18000 has become 12500. The label
    // keeps its sequence and date, so this was an update and not a second label.
    EXPECT_EQ(grade->item(0, 0)->text(), u"11140611001001000100013060012500141030"_s);
    // The quantity's editor keeps three decimals.
    grade->editItem(grade->item(0, 1));
    // Qt creates a cell's editor as a child of the viewport, so it can be found there. The null
    // check comes first because no editor exists if the cell refused to open.
    auto *editor = grade->viewport()->findChild<QDoubleSpinBox *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->decimals(), 3);
    EXPECT_DOUBLE_EQ(editor->value(), 12.5);
    // Escape goes to the editor here, not to the grid, and closes it without changing the cell
    // before the next row is added.
    QTest::keyClick(editor, Qt::Key_Escape);
    // Leaving a typed new row saves it; Remover takes it away again.
    etiquetas->AdicionaEtiqueta();
    // Only quantity and weight are typed; the dates stay as the new row brought them from the
    // newest label.
    digita(1, {0.5, 0.6});
    grade->setCurrentCell(0, 1);
    // Runs the pending events, so that any work the change of row has left queued is finished
    // before the checks.
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(grade->rowCount(), 2);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE QTD = 0.5 AND SEQ = 2"_s), 1);
    // The removal acts on the current row, so the second label is selected again before the button
    // is pressed.
    grade->setCurrentCell(1, 1);
    etiquetas->btnDelEtiq->click();
    ASSERT_EQ(grade->rowCount(), 1);
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_etiqueta_lote"_s);

    // From the workstation's registered scale: 20.5 kg less the 0.4 tare.
    f.db.exec(u"INSERT INTO TBALANCAS (COD_EMP, COD_BALANCA, DESCRICAO, MODELO, PORTA, ATIVO) VALUES"
              " (1, 1, 'DOCA', '2', '/dev/ttyUSB0', 'S')"_s);
    // The scale is found by routine and workstation, so the row is written with the name of the
    // machine running the test. A fixed name would match on one computer only.
    f.db.exec(u"INSERT INTO TBALANCAS_ROTINAS (COD_EMP, COD_BALANCA, ROTINA, ESTACAO) VALUES"
              " (1, 1, 'UF_frmCodeBarEtiqueta', ?)"_s,
              {NomeComputador()});
    // The raw reading is in thousandths of a kilogram: 20500 is 20.5 kg. Less the tare of 0.4 this
    // gives a label with QTD 20.1 and PESO 20.5.
    double pesoNaBalanca = 20500;
    int configuradas = 0;
    // Supplies the test scale instead of one on a serial line and counts how often a driver is
    // asked for. The driver only borrows the address of pesoNaBalanca, so that variable must live
    // as long as captures are made.
    etiquetas->fabricaBalanca = [&](const QString &, const SerialScaleDriver::Line &, int) {
        ++configuradas;
        auto b = std::make_unique<BalancaDeTeste>();
        b->digitos = &pesoNaBalanca;
        return b;
    };
    QList<int> esperas;
    // Records the wait that was asked for instead of sleeping. The first capture must ask for
    // exactly one pause of 1000 ms.
    etiquetas->pausa = [&](int ms) { esperas << ms; };
    etiquetas->btnCapPeso->click();
    EXPECT_EQ(esperas, QList<int>{1000});
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(impressas.size(), 1); // the weighed label prints at once, alone
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE QTD = 20.1 AND PESO = 20.5"
                      " AND IMPRESSA = 'S'"_s),
              1);
    // A reading equal to the tare makes no label.
    pesoNaBalanca = 400;
    // 400 is 0.4 kg, and less the 0.4 tare nothing is left. A net weight of zero is refused, not
    // only a negative one.
    etiquetas->btnCapPeso->click();
    EXPECT_EQ(configuradas, 1); // configured once, at the first capture
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Peso Balança - Peso Tara menor que zero. Confira informações de"
                                            " tara e cadastro de peso da embalagem."_s});
    f.caixas.clear();

    etiquetas->btnImpEtiq->click();
    // The second document holds the label typed by hand, the only one still unprinted; the weighed
    // one went out during its capture.
    EXPECT_EQ(impressas.size(), 2);
    EXPECT_EQ(etiquetas->grdEtiquetas->rowCount(), 0); // printed labels leave the print list
    // Each label enters the stock at its first print, whichever way it was printed: one movement
    // for the weighed label and one for the typed label.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'E'"_s), 2);
    etiquetas->rbReimpressao->setChecked(true);
    // In reprint mode the same grid lists the two labels already printed, and new ones can't be
    // added there.
    EXPECT_EQ(etiquetas->grdEtiquetas->rowCount(), 2);
    EXPECT_FALSE(etiquetas->btnNovaEtiq->isVisible());
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmCodeBarEtiqueta, ASavedOrRemovedLabelKeepsItsItemCurrent)
{
    RecebJanelaFixture f;
    // The lot row is written by hand, since no lot step runs in this test.
    f.db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO) VALUES"
              " (1, 1, '140611001', '2014-06-11', 1, 'A')"_s);
    f.conferido(u"140611001"_s);
    // Item 2 has the same product as item 1, so only the item number can show which one a label
    // was saved for.
    f.db.exec(u"INSERT INTO LG_CODEBAR_RECEB_ITEM (COD_EMP, COD_DIV, COD_LOTE, ITEM, COD_PROD, UNID, QTD_ACUM,"
              " PESO_ACUM, SITUACAO, CANCELADO, PED_COMPRA, COD_FORN)"
              " VALUES (1, 1, '140611001', 2, 1306, 'KG', 10, 10, 'F', 'N', 501, 9)"_s);
    // The labels window is built directly on the database, without the receiving window around it,
    // so the test has to load the lot itself.
    TfrmCodeBarEtiqueta etiquetas(f.db);
    etiquetas.CarregaLote(u"140611001"_s, 1);
    ASSERT_EQ(etiquetas.grdItens->rowCount(), 2);
    // A new label belongs to the item that is current, so the second row is selected before the
    // label is added.
    etiquetas.grdItens->setCurrentCell(1, 0);
    etiquetas.AdicionaEtiqueta();
    QTableWidget *grade = etiquetas.grdEtiquetas;
    // The values for columns 1 to 4; the loop runs over the columns, hence the c - 1.
    const QVariant digitado[] = {2.0, 2.1, QDate(2014, 6, 10), QDate(2014, 7, 10)};
    for (int c = 1; c <= 4; ++c)
        PoeValorGradeCodeBar(grade->item(0, c), digitado[c - 1]);
    QTest::keyClick(grade, Qt::Key_Return);
    ASSERT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
    // Saving must not send the selection back to the first row. If it did, the next label would
    // silently go to item 1.
    EXPECT_EQ(etiquetas.grdItens->currentRow(), 1);
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE ITEM = 2"_s), 1);
    etiquetas.RemoveEtiqueta();
    EXPECT_EQ(etiquetas.grdItens->currentRow(), 1);
    EXPECT_EQ(grade->rowCount(), 0);
    // Counted without a filter: the row is really gone from the table, not just marked or hidden
    // from the grid.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA"_s), 0);
}

TEST(TfrmCodeBarLayoutEtiquetas, ANewLayoutNeedsItsDesign)
{
    RecebJanelaFixture f;
    auto w = std::make_unique<TfrmCodeBarLayoutEtiquetas>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: ZodeZev - Personalização de Etiquetas ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_layout_etiquetas"_s);
    // With both name and design missing, the name is asked for first. The second message appears
    // only once the name is typed.
    w->btnSalvar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o nome do layout!"_s});
    f.caixas.clear();
    QTest::keyClicks(w->edtDescricao, u"queijos"_s);
    w->btnSalvar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Necessário criar um layout antes de salvar o registro!"_s});
    f.caixas.clear();
    // The preview checks for a design by itself and has its own wording, even though the name is
    // already filled in.
    w->btnPreview->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Necessário criar um layout antes de realizar o preview!"_s});
}

TEST(TfrmConsLoteValidLanc, ALotOfTheItemsProductGivesItsDatesToTheNewLabel)
{
    RecebJanelaFixture f;
    TfrmCodeBarEtiqueta etiquetas(f.db);
    f.db.exec(u"INSERT INTO LG_CODEBAR_LOTE (COD_EMP, COD_DIV, COD_LOTE, DATA, SEQ, SITUACAO) VALUES"
              " (1, 1, '140611001', '2014-06-11', 1, 'A')"_s);
    f.conferido(u"140611001"_s);
    // Loads the lot with its single item, product 1306, against which the lots applied below are
    // compared.
    etiquetas.CarregaLote(u"140611001"_s, 1);
    // Another product's lot is not taken.
    etiquetas.AplicaLoteValidade({1400, QDate(2014, 1, 1), QDate(2014, 2, 1), u"X"_s});
    // The date is still the default, the fixed day 11 June, so nothing was taken from the lot of
    // product 1400.
    EXPECT_EQ(etiquetas.dtpFabPadrao->date(), QDate(2014, 6, 11));
    etiquetas.AplicaLoteValidade({1306, QDate(2014, 6, 1), QDate(2014, 10, 30), u"  LS-31  "_s});
    EXPECT_EQ(etiquetas.dtpFabPadrao->date(), QDate(2014, 6, 1));
    // The lot's own expiry wins over the shelf life: 1 June plus 30 days would have been 1 July.
    EXPECT_EQ(etiquetas.dtpValPadrao->date(), QDate(2014, 10, 30));
    EXPECT_EQ(etiquetas.edtLoteFornecedor->text(), u"LS-31"_s);
    // A supplier lot longer than 20 characters stays out.
    etiquetas.AplicaLoteValidade({1306, {}, {}, u"LOTE-DE-VINTE-E-UM-21"_s});
    // The text has 21 characters, one too many, so the earlier LS-31 stays. It is neither cut to
    // fit nor cleared.
    EXPECT_EQ(etiquetas.edtLoteFornecedor->text(), u"LS-31"_s);
    // The null dates passed with that lot also leave the defaults as they were.
    EXPECT_EQ(etiquetas.dtpValPadrao->date(), QDate(2014, 10, 30));
    // A label row being typed takes them instead of the defaults.
    etiquetas.AdicionaEtiqueta();
    ASSERT_EQ(etiquetas.grdEtiquetas->rowCount(), 1);
    // With a new row open, the values go into its cells 3, 4 and 5. The default fields above the
    // grid keep 30 October, as the last check of this part shows.
    etiquetas.AplicaLoteValidade({1306, QDate(2014, 5, 2), QDate(2014, 9, 1), u"LS-40"_s});
    EXPECT_EQ(ValorGradeCodeBar(etiquetas.grdEtiquetas->item(0, 3)).toDate(), QDate(2014, 5, 2));
    EXPECT_EQ(etiquetas.grdEtiquetas->item(0, 4)->text(), u"01/09/2014"_s);
    EXPECT_EQ(etiquetas.grdEtiquetas->item(0, 5)->text(), u"LS-40"_s);
    EXPECT_EQ(etiquetas.dtpValPadrao->date(), QDate(2014, 10, 30));

    TfrmConsLoteValidLanc consulta(f.db, 1306);
    consulta.show();
    EXPECT_EQ(consulta.windowTitle(), u":: Consulta Lote de Validade ::"_s);
    consulta.chkCadastro->setChecked(true);
    consulta.dtCadIni->setDate(QDate(2014, 6, 10));
    // The end is set one day before the start, which the search must refuse with a message.
    consulta.dtCadFim->setDate(QDate(2014, 6, 9));
    consulta.btnPesquisar->click();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Data Cadastro Inicial Maior que Final!"_s});
    tarvo::testing::expectFitsClerkScreens(&consulta, u"frm_cons_lote_valid_lanc"_s);
}
