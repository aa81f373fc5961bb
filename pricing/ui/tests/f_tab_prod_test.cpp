/*
 * Drives the product lookup window through its edit, check boxes, tabs and keys, and checks what
 * it leaves behind for its caller. The window and the tests share est.tbProd: a search fills it,
 * the panels follow its current row, Enter leaves it open for the caller and Esc closes it. Three
 * program-wide variables outlive a window, so Fixture resets them before a test begins. Rows and
 * parameters a window needs at opening go into the database before it is made, and the window must
 * be gone before est is released.
 */
#include "pricing/ui/f_tab_prod.h"

#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/server_clock.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/grid_layout_store.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/window_opener.h"
#include "pricing/tests/lookup_fixture.h"
#include "pricing/ui/tab_prod_paineis.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;

namespace {

// Inherits the lookup database and adds the data module the windows work on. The base is built
// first, so db is ready when est takes it, and it is torn down last.
struct Fixture : lookup_testing::LookupFixture {
    std::unique_ptr<stock::Tdm_est> est = std::make_unique<stock::Tdm_est>(db);
    // The lookup's program-wide state starts as at a program's start.
    Fixture()
    {
        // These variables live as long as the test program. Without the reset, a text searched in
        // one test would be repeated by an empty edit in the next.
        ProdutoEscolhidoTabProd = false;
        RotinaChamadoraTabProd.clear();
        UltimaPesquisaTabProd.clear();
    }
    ~Fixture()
    {
        // A window closed by Enter or Esc is only queued for deletion. The queue is emptied here,
        // while est still exists, because the windows were made with a pointer to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        est.reset();
    }
};

// Codes in the order the dataset gives them, so callers check sorting as well as content. It walks
// the window's own dataset and does not put the cursor back, so the current product may have
// changed afterwards.
QList<int> listed(stock::Tdm_est &est)
{
    QList<int> codes;
    // A closed dataset gives the same empty list as an open one without rows. Tests that must tell
    // the two apart look at Active() and IsEmpty() themselves.
    if (!est.tbProd.Active())
        return codes;
    for (est.tbProd.First(); !est.tbProd.Eof(); est.tbProd.Next())
        codes.append(est.tbProd.FieldByName(u"COD_PROD"_s).AsInteger());
    return codes;
}

// Writes one order of company 1 with a single item of product 10, always with movement type 1. The
// code ties the item to its order, so each call takes a fresh one: sellsRice uses 1 to 3, a later
// sale 9.
void sellOrder(db::Database &db, int code, int branch, const QDate &date, double qty)
{
    db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, SITUACAO, TIPO_MOVTO) "
            "VALUES (1, ?, ?, ?, 'F', 1)"_s,
            {code, branch, QDateTime(date, QTime(10, 0))});
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES "
            "(1, ?, 1, '10', ?)"_s,
            {code, qty});
}

// Builds the stored picture in memory. The buffer writes straight into the byte array, which is
// declared before it and so outlives it.
QByteArray jpegOf(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named, since a buffer has no file extension to take it from.
    picture.save(&buffer, "JPG");
    return jpeg;
}

// Headings in the model's column order, which stays the same when the user drags columns in the
// view.
QStringList titles(const QAbstractItemModel *model)
{
    QStringList list;
    for (int c = 0; c < model->columnCount(); ++c)
        list << model->headerData(c, Qt::Horizontal).toString();
    return list;
}

// Texts as the grid displays them, so quantities are compared in their formatted form: 5 is
// "5,000", with a decimal comma and three places. Only top-level rows are read.
QStringList columnTexts(const QAbstractItemModel *model, int column)
{
    QStringList list;
    for (int r = 0; r < model->rowCount(); ++r)
        list << model->index(r, column).data().toString();
    return list;
}

// Sales of product 10 in this month (types 1 and 2, branches 1 and 2) and the last one.
void sellsRice(db::Database &db)
{
    db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES "
            "(1, 1, 'VENDA', 'S', 'S'), (1, 2, 'BONIF', 'S', 'S')"_s);
    // The month comes from the database's clock, not the computer's, so a test that fixes the
    // clock must do so before calling this.
    const QDate today = db::DataServidor(db).date();
    // Orders are dated on the first of the month, which keeps a month's sales within one week. It
    // also makes addMonths(-1) exact: 1 January 2027 gives 1 December 2026.
    const QDate thisMonth(today.year(), today.month(), 1);
    struct Order {
        int code, branch;
        QDate date;
        double qty;
    };
    // This month adds up to 2 + 3 = 5 over two branches and last month to 4 in branch 1. The sales
    // volume test expects these totals.
    const Order orders[] = {
        {1, 1, thisMonth, 2}, {2, 2, thisMonth, 3}, {3, 1, thisMonth.addMonths(-1), 4}};
    for (const Order &o : orders)
        sellOrder(db, o.code, o.branch, o.date, o.qty);
}

} // namespace

TEST(TF_tabProd, SearchesAndHandsTheChosenOneOver)
{
    Fixture f;
    // Set to true on purpose, so that the check after show() proves the window cleared it and not
    // just that it started false.
    ProdutoEscolhidoTabProd = true;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    EXPECT_EQ(ui::instanciaUnica(u"TF_tabProd"_s), w.data());
    w->setProperty("Filial", 1);
    w->show();
    EXPECT_FALSE(ProdutoEscolhidoTabProd); // cleared when shown
    EXPECT_EQ(w->windowTitle(), u":: Consulta de Produtos ::"_s);

    // With likeness on, the lower-case text finds both rice products. The second search goes by
    // code with likeness off and finds exactly one.
    w->chkSemelhanca->setChecked(true);
    w->edtPesquisa->setText(u"arroz"_s);
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({10, 11}));
    w->rdbCodigo->setChecked(true);
    w->chkSemelhanca->setChecked(false);
    w->edtPesquisa->setText(u"11"_s);
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({11}));

    // The spy is attached before the key is sent, since Enter both emits the signal and closes the
    // window.
    QSignalSpy chosen(w.data(), &TF_tabProd::ProdutoSelecionado);
    QTest::keyClick(w->edtPesquisa, Qt::Key_Return);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 11);
    EXPECT_TRUE(ProdutoEscolhidoTabProd);
    // The result is still open on the chosen row after closing, so a caller can read other fields
    // than the code the signal carries.
    EXPECT_EQ(f.est->tbProd.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ INTEGRAL"_s);
    // The window stops being the single instance as soon as it closes, before the object itself is
    // deleted.
    EXPECT_EQ(ui::instanciaUnica(u"TF_tabProd"_s), nullptr);
    // No event loop runs in a test, so the queued deletion has to be delivered by hand before the
    // pointer can be seen to go null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// Enter on an empty result closes with the flag set and an open, empty result; no product is
// handed over.
TEST(TF_tabProd, EnterOnAnEmptyListChoosesNothing)
{
    // The flag alone does not mean a product was picked: here it ends true with no row behind it.
    // A caller tells the cases apart by the signal or by IsEmpty().
    Fixture f;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->edtPesquisa->setText(u"NADA"_s);
    w->Pesquisa();
    QSignalSpy chosen(w.data(), &TF_tabProd::ProdutoSelecionado);
    QTest::keyClick(w->edtPesquisa, Qt::Key_Return);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(ProdutoEscolhidoTabProd);
    EXPECT_TRUE(f.est->tbProd.Active());
    EXPECT_TRUE(f.est->tbProd.IsEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// Esc is the opposite of Enter: the result had rows, yet the flag stays false, no signal goes out
// and the dataset is closed. The key is sent to the grid, so leaving also works from there and not
// just from the edit.
TEST(TF_tabProd, EscLeavesNothingChosen)
{
    Fixture f;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->chkSemelhanca->setChecked(true);
    w->edtPesquisa->setText(u"ARROZ"_s);
    w->Pesquisa();
    ASSERT_FALSE(f.est->tbProd.IsEmpty());
    QSignalSpy chosen(w.data(), &TF_tabProd::ProdutoSelecionado);
    QTest::keyClick(w->grdProdutos, Qt::Key_Escape);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(ProdutoEscolhidoTabProd);
    EXPECT_FALSE(f.est->tbProd.Active());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST(TF_tabProd, ThreeDigitsWaitForTheThirdLetter)
{
    Fixture f;
    // The fixture may or may not already hold a parameter row for company 1. The update covers the
    // first case and the counted insert the second, so the setting is on either way before the
    // window is made.
    f.db.exec(u"UPDATE TPARAMETROS SET PESQ_TRES_DIGITOS = 'S' WHERE COD_EMP = 1"_s);
    if (f.db.scalar(u"SELECT COUNT(*) FROM TPARAMETROS WHERE COD_EMP = 1"_s).toInt() == 0)
        f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, PESQ_TRES_DIGITOS) VALUES (1, 'S')"_s);
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->chkSemelhanca->setChecked(true);
    w->show();
    ASSERT_TRUE(w->parametros().tresDigitos);
    // Shown with nothing typed yet: every product (likeness on an empty text), by description
    // with accents set aside ("AÇÚCAR" before "ARROZ").
    const QList<int> all{12, 10, 11, 13, 14};
    ASSERT_EQ(listed(*f.est), all);
    // Real key strokes are needed here, because the test is about what typing does by itself:
    // Pesquisa() is not called at all.
    QTest::keyClicks(w->edtPesquisa, u"AR"_s);
    EXPECT_EQ(listed(*f.est), all) << "two letters must not search";
    QTest::keyClicks(w->edtPesquisa, u"R"_s);
    EXPECT_EQ(listed(*f.est), QList<int>({10, 11}));
    // Backspace back to one letter searches again ("A": every product with an A).
    QTest::keyClick(w->edtPesquisa, Qt::Key_Backspace);
    // Only the state after both strokes is checked: "ARR" becomes "AR", then "A". Product 14 drops
    // out of the full list, while the other four stay in description order.
    QTest::keyClick(w->edtPesquisa, Qt::Key_Backspace);
    EXPECT_EQ(w->edtPesquisa->text(), u"A"_s);
    EXPECT_EQ(listed(*f.est), QList<int>({12, 10, 11, 13}));
    // No key closed this window, so nothing has queued its deletion. Deleting it here ends it
    // before the fixture releases est.
    delete w.data();
}

TEST(TF_tabProd, SimilarAndDirectMatchListedOnce)
{
    Fixture f;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    // With similarity ticked, 14 joins the direct match 10, and 10 must not appear twice. Product
    // 11, which the likeness search for the same word lists, is not expected here.
    w->chkSimilaridade->setChecked(true);
    w->edtPesquisa->setText(u"ARROZ"_s);
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({10, 14}));
    delete w.data();
}

// A caller replacing a product opens the lookup on products like the one it has.
TEST(TF_tabProd, OpensWithTheSimilarTextSearched)
{
    Fixture f;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    // Has to be set before show(): showing the window ticks the similarity box, copies the text to
    // the edit and runs the search, with no call to Pesquisa() from the test.
    w->TextoSimilaridade = u"ARROZ"_s;
    w->show();
    EXPECT_TRUE(w->chkSimilaridade->isChecked());
    EXPECT_EQ(w->edtPesquisa->text(), u"ARROZ"_s);
    EXPECT_EQ(listed(*f.est), QList<int>({10, 14}));
    delete w.data();
}

TEST(TF_tabProd, EmptyEditRepeatsTheLastSearch)
{
    Fixture f;
    // Stands for a search made in an earlier window. It is set after the fixture, whose
    // constructor clears it, and before the window is made.
    UltimaPesquisaTabProd = u"FEIJ"_s;
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->chkSemelhanca->setChecked(true);
    w->show();
    w->Pesquisa();
    EXPECT_EQ(listed(*f.est), QList<int>({13}));
    // Searching with an empty edit must leave the remembered text alone; overwriting it with the
    // empty text would make the next repeat list something else.
    EXPECT_EQ(UltimaPesquisaTabProd, u"FEIJ"_s);
    delete w.data();
}

TEST(TF_tabProd, PanelsFollowTheProduct)
{
    Fixture f;
    // Collects the message boxes, so their texts can be compared and no dialog waits for a user.
    tarvo::testing::ScriptedMessages boxes;
    // Both tests that open tab 2 insert this menu row for user 7 before making the window.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES "
              "(1, 7, 'ESTOQUES', 1, 15)"_s);
    // Three movement types exist, but the window is expected to start with only 1 and 2 ticked.
    f.db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES "
              "(1, 1, 'VENDA', 'S', 'S'), (1, 2, 'BONIF', 'S', 'S'), (1, 3, 'TROCA', 'S', 'S')"_s);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    f.db.exec(u"INSERT INTO CE_PRODUTOS_IMAGENS (COD_EMP, COD_PROD, COD_IMAGEM, IMAGEM) VALUES "
              "(1, 10, 1, ?)"_s,
              {jpeg});
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    EXPECT_FALSE(w->pgcPrincipal->isTabVisible(1)); // EXIBE_LSTPRECO_CONSPROD not "S"
    EXPECT_TRUE(w->pgcPrincipal->isTabVisible(2));
    EXPECT_EQ(w->paineis->cbxTipoMovto->checkedData(), QVariantList({1, 2}));
    EXPECT_FALSE(w->paineis->cbxMix->isVisible()); // no order open
    EXPECT_FALSE(w->paineis->grdEstoqueFiliais->isVisible());
    w->edtPesquisa->setText(u"ARROZ"_s);
    w->Pesquisa();
    // The search leaves the cursor on product 10, the one given a picture above, and the panel
    // loads it without further action.
    EXPECT_FALSE(w->paineis->imgProduto->pixmap().isNull());
    w->paineis->btnExpande->click();
    EXPECT_TRUE(w->paineis->grdEstoqueFiliais->isVisible());
    EXPECT_EQ(w->paineis->btnExpande->text(), u"-"_s);

    // With no type ticked, entering the sales tab asks for one and leaves the months empty instead
    // of querying. The exact match on the list also proves that nothing before this raised a
    // message.
    w->paineis->cbxTipoMovto->unselectAll();
    w->pgcPrincipal->setCurrentIndex(2);
    EXPECT_EQ(boxes.texts(), QStringList{u"Informar Tipo de Movimento."_s});
    EXPECT_EQ(w->paineis->grdMeses->model()->rowCount(), 0);

    w->pgcPrincipal->setCurrentIndex(4);
    EXPECT_EQ(w->paineis->trvMix->topLevelItemCount(), 0);
    delete w.data();
}

// The picture's menu copies it to the clipboard and saves the stored JPEG as it is; a product
// without a picture has nothing to copy or save.
TEST(TF_tabProd, PictureCopiedAndSaved)
{
    Fixture f;
    tarvo::testing::ScriptedMessages boxes;
    const QByteArray jpeg = jpegOf(QSize(40, 30));
    f.db.exec(u"INSERT INTO CE_PRODUTOS_IMAGENS (COD_EMP, COD_PROD, COD_IMAGEM, IMAGEM) VALUES "
              "(1, 10, 1, ?)"_s,
              {jpeg});
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->edtPesquisa->setText(u"ARROZ"_s);
    w->Pesquisa();
    // The rest depends on the cursor being on the product that owns the picture, so the test stops
    // here if it is not.
    ASSERT_EQ(f.est->tbProd.FieldByName(u"COD_PROD"_s).AsInteger(), 10);
    TabProdPaineis &p = *w->paineis;
    EXPECT_TRUE(p.imgProduto->actions().contains(p.actCopiarImagem));
    EXPECT_TRUE(p.imgGrande->actions().contains(p.actSalvarImagem));

    // Emptied first, so the size read afterwards can only come from the action.
    QApplication::clipboard()->clear();
    p.actCopiarImagem->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(40, 30));

    QTemporaryDir dir;
    struct Case {
        QString file;
        bool written;
        QStringList messages;
    };
    const QString good = dir.filePath(u"arroz.jpg"_s);
    // The folder "falta" is never created, so the file cannot be opened for writing and the error
    // message must name this path.
    const QString bad = dir.filePath(u"falta/arroz.jpg"_s);
    const Case cases[] = {
        {QString(), false, {}}, // the user gave up
        {good, true, {}},
        {bad, false, {u"Não foi possível gravar a imagem em \"%1\"."_s.arg(bad)}}};
    for (const Case &c : cases) {
        boxes.clear();
        // Replaces the file dialog with a fixed answer; an empty name means it was cancelled. The
        // lambda refers to the current case, so it is valid only within this turn of the loop and
        // is replaced again below.
        p.escolheArquivoImagem = [&c] { return c.file; };
        p.actSalvarImagem->trigger();
        EXPECT_EQ(boxes.texts(), c.messages) << c.file.toStdString();
        if (c.written) {
            QFile saved(c.file);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            // Compared byte by byte with what went into the database: encoding the displayed
            // picture again would not be guaranteed to give the same bytes.
            EXPECT_EQ(saved.readAll(), jpeg);
        }
    }

    // MILHO has no picture.
    f.est->tbProd.Close();
    w->edtPesquisa->setText(u"MILHO"_s);
    w->Pesquisa();
    EXPECT_FALSE(p.actCopiarImagem->isEnabled());
    EXPECT_FALSE(p.actSalvarImagem->isEnabled());
    QApplication::clipboard()->clear();
    bool asked = false;
    p.escolheArquivoImagem = [&asked] {
        asked = true;
        return QString();
    };
    // Called directly, because triggering a disabled action does nothing and would prove only the
    // disabling. The methods must refuse by themselves, and saving must do so before asking for a
    // file name.
    p.CopiaImagem();
    p.SalvaImagem();
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    EXPECT_FALSE(asked);
    delete w.data();
}

// A month row: moving to it or double-clicking it reruns its weeks; expanding it opens the
// month per branch under it, and a week row the week per branch. On New Year's Day the first
// week is the last of the year before.
class SalesVolumeRows : public ::testing::TestWithParam<QDateTime> {};

// The first date is an ordinary day in mid-year. On the second, this month is January 2027 and
// last month December 2026, so both the month step and the week number cross the year.
INSTANTIATE_TEST_SUITE_P(TF_tabProd, SalesVolumeRows,
                         ::testing::Values(QDateTime(QDate(2026, 6, 17), QTime(10, 0)),
                                           QDateTime(QDate(2027, 1, 1), QTime(10, 0))));

TEST_P(SalesVolumeRows, RerunAndExpand)
{
    Fixture f;
    // Fixed before sellsRice, which dates its orders by this clock; done later, the orders would
    // belong to other months than the ones under test.
    f.db.setFixedClock(GetParam());
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES "
              "(1, 7, 'ESTOQUES', 1, 15)"_s);
    sellsRice(f.db);
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->resize(1280, 720);
    w->edtPesquisa->setText(u"ARROZ"_s);
    w->Pesquisa();
    w->pgcPrincipal->setCurrentIndex(2);
    TabProdPaineis &p = *w->paineis;
    QTreeView *months = p.grdMeses;
    QTreeView *weeks = p.grdSemanas;
    EXPECT_EQ(titles(months->model()),
              QStringList({u" "_s, u"Ano"_s, u"Mês"_s, u"Qtd"_s, u"Peso"_s}));
    EXPECT_EQ(titles(weeks->model()), QStringList({u" "_s, u"Semana"_s, u"Qtd"_s, u"Peso"_s}));
    // Newest month first: row 0 is this month, row 1 the last one. The weeks beside it belong to
    // the current row, hence 2 + 3 = 5.
    ASSERT_EQ(months->model()->rowCount(), 2);
    EXPECT_EQ(columnTexts(weeks->model(), 2), QStringList({u"5,000"_s}));

    months->setCurrentIndex(months->model()->index(1, 1));
    EXPECT_EQ(columnTexts(weeks->model(), 2), QStringList({u"4,000"_s}));

    // A new sale shows on double-clicking the month again.
    const QDate today = db::DataServidor(f.db).date();
    // Added behind the window's back. Last month goes from 4 to 4 + 6 = 10, which the weeks show
    // only once they are queried again.
    sellOrder(f.db, 9, 1, QDate(today.year(), today.month(), 1).addMonths(-1), 6);
    // Lets the pending layout finish, so that visualRect gives the place where the cell really is.
    QCoreApplication::processEvents();
    const QRect cell = months->visualRect(months->model()->index(1, 2));
    QSignalSpy clicked(months, &QTreeView::doubleClicked);
    // The plain click comes first, as with a real mouse, so the cell is already pressed when the
    // double-click arrives. The spy's count of one shows that the gesture reached the view.
    QTest::mouseClick(months->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(months->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(columnTexts(weeks->model(), 2), QStringList({u"10,000"_s}));
    // Double-clicking is reserved for the rerun and must not also expand the row, as a tree view
    // does by default.
    EXPECT_FALSE(months->isExpanded(months->model()->index(1, 0)));

    // Going back to row 0 also refills the weeks with this month's, which the expansion of week
    // row 0 further down relies on.
    months->setCurrentIndex(months->model()->index(0, 1));
    // The grid under a row does not exist until the row is expanded, so null is the right answer
    // here.
    EXPECT_EQ(TabProdPaineis::detalhe(months, 0), nullptr);
    months->expand(months->model()->index(0, 0));
    QTableView *branches = TabProdPaineis::detalhe(months, 0);
    ASSERT_NE(branches, nullptr);
    EXPECT_EQ(titles(branches->model()), QStringList({u"Filial"_s, u"Qtd"_s, u"Peso"_s}));
    EXPECT_EQ(columnTexts(branches->model(), 0), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(columnTexts(branches->model(), 1), QStringList({u"2,000"_s, u"3,000"_s}));

    weeks->expand(weeks->model()->index(0, 0));
    QTableView *weekBranches = TabProdPaineis::detalhe(weeks, 0);
    ASSERT_NE(weekBranches, nullptr);
    EXPECT_EQ(titles(weekBranches->model()), QStringList({u"Filial"_s, u"Qtd"_s, u"Peso"_s}));
    // The same split as under the month, since both of this month's orders fall on the same day
    // and so in the same week.
    EXPECT_EQ(columnTexts(weekBranches->model(), 1), QStringList({u"2,000"_s, u"3,000"_s}));
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w, u"f_tab_prod_analises"_s);
    delete w.data();
}

// A price-list row opens its quantity ranges under it.
TEST(TF_tabProd, PriceListRowsOpenTheirRanges)
{
    Fixture f;
    // Cleared first so that exactly one parameter row remains. Its 'S' brings up the price-list
    // tab, which stays hidden in the panels test.
    f.db.exec(u"DELETE FROM VD_PARAMETRO"_s);
    f.db.exec(u"INSERT INTO VD_PARAMETRO (EXIBE_LSTPRECO_CONSPROD) VALUES ('S')"_s);
    // Midnight of the server's day, from which each list runs five days back and five forward, so
    // that today lies well inside its validity.
    const QDateTime start(db::DataServidor(f.db).date(), QTime(0, 0));
    for (const QString &list : {u"ATACADO"_s, u"VAREJO"_s}) {
        f.db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, ABREVIACAO, ATIVO, "
                  "DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES (1, ?, 'ABV', 'S', ?, ?)"_s,
                  {list, start.addDays(-5), start.addDays(5)});
        f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, "
                  "ATIVO) VALUES (1, ?, 10, 9.9, 'S')"_s,
                  {list});
    }
    // Only VAREJO gets ranges. ATACADO has none, which gives the expansion an empty case to
    // handle.
    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN, "
              "QTD_MAX, VLR_VENDA) VALUES (1, 1, 'VAREJO', 10, 10, 99, 8.5), "
              "(2, 1, 'VAREJO', 10, 100, 999, 8)"_s);
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->edtPesquisa->setText(u"ARROZ"_s);
    w->Pesquisa();
    w->pgcPrincipal->setCurrentIndex(1);
    QTreeView *lists = w->paineis->grdListas;
    EXPECT_EQ(titles(lists->model()),
              QStringList({u" "_s, u"Cód. Lista"_s, u"Desc. Lista"_s, u"Vlr.Venda"_s, u"Ativo"_s,
                           u"Descto. Máx."_s, u"Vlr. Min."_s}));
    ASSERT_EQ(columnTexts(lists->model(), 1), QStringList({u"ATACADO"_s, u"VAREJO"_s}));
    struct Case {
        int row;
        QStringList minimums;
    };
    // Row 0 is ATACADO: its grid must exist with its headings but hold no rows. Row 1 shows the
    // minimums 10 and 100, written with three decimals.
    const Case cases[] = {{0, {}}, {1, {u"10,000"_s, u"100,000"_s}}};
    for (const Case &c : cases) {
        lists->expand(lists->model()->index(c.row, 0));
        QTableView *ranges = TabProdPaineis::detalhe(lists, c.row);
        ASSERT_NE(ranges, nullptr);
        EXPECT_EQ(titles(ranges->model()),
                  QStringList({u"Qtd. Min."_s, u"Unid. Min."_s, u"Qtd. Max."_s, u"Unid. Max."_s,
                               u"Perc. Descto."_s, u"Vlr. Venda"_s}));
        EXPECT_EQ(columnTexts(ranges->model(), 0), c.minimums);
    }
    // Collapsing and expanding again keeps the grid read once.
    QTableView *first = TabProdPaineis::detalhe(lists, 1);
    lists->collapse(lists->model()->index(1, 0));
    lists->expand(lists->model()->index(1, 0));
    // The same pointer, not merely equal contents: the grid is kept when the row collapses instead
    // of being built anew.
    EXPECT_EQ(TabProdPaineis::detalhe(lists, 1), first);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w, u"f_tab_prod_listas"_s);
    delete w.data();
}

// The products grid keeps the user's widths and order across searches and for the next
// lookup, through the workstation's store.
TEST(TF_tabProd, GridLayoutKeptForTheNextLookup)
{
    Fixture f;
    // Gives the logical column of a field, looked up by name so that the test does not depend on
    // where the user has dragged it.
    const auto section = [](TF_tabProd &w, const char *field) {
        return qobject_cast<db::DatasetModel *>(w.grdProdutos->model())
            ->columnOf(QLatin1String(field));
    };
    {
        QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
        w->show();
        QHeaderView *h = w->grdProdutos->horizontalHeader();
        h->resizeSection(section(*w, "DESCRICAO"), 211);
        // moveSection works with positions on screen, not logical columns, hence the conversion
        // through visualIndex.
        h->moveSection(h->visualIndex(section(*w, "ESTOQUE")), 1);
        w->chkSemelhanca->setChecked(true);
        w->edtPesquisa->setText(u"ARROZ"_s);
        w->Pesquisa();
        // Header and columns are looked up again after the search, so the check does not lean on
        // anything fetched before it.
        h = w->grdProdutos->horizontalHeader();
        EXPECT_EQ(h->sectionSize(section(*w, "DESCRICAO")), 211);
        EXPECT_EQ(h->visualIndex(section(*w, "ESTOQUE")), 1);
        // Leaves as a user would. The window must be entirely gone before the store is read and a
        // second one is made.
        QTest::keyClick(w->edtPesquisa, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(w.isNull());
    }
    ASSERT_TRUE(registryRead(chaveLayoutGrades(), u"F_tabProd.grdProdutos"_s));
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    QHeaderView *h = w->grdProdutos->horizontalHeader();
    // The new window has only been shown, with no resizing or moving, so the width and position
    // can come only from the store.
    EXPECT_EQ(h->sectionSize(section(*w, "DESCRICAO")), 211);
    EXPECT_EQ(h->visualIndex(section(*w, "ESTOQUE")), 1);
    delete w.data();
}

TEST(TF_tabProd, Picture)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES "
              "(1, 7, 'VENDAS', 1, 7), (1, 7, 'ESTOQUES', 1, 15)"_s);
    // Fills prices, packing and notes for company 1's products, so the layout check sees fields
    // with text in them instead of blanks.
    f.db.exec(u"UPDATE CE_PRODUTOS SET VR_COMPRA = 3.2, VR_VENDA = 4.99, OBS = 'Pacote 5 kg', "
              "FATORUN = 'FD', FATOR = 6, PE_UNID = 'CX', PE_QTD = 12 WHERE COD_EMP = 1"_s);
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
              " (1, 2, 'FILIAL NORTE')"_s);
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, QTD_EMPENHO)"
              " VALUES (1, 1, 10, 120, 5), (1, 2, 10, 30, 0)"_s);
    f.db.exec(u"INSERT INTO CE_EMPENHO (COD_EMP, COD_DIV) VALUES (1, 1)"_s);
    QPointer<TF_tabProd> w = new TF_tabProd(f.est.get());
    w->show();
    w->resize(1280, 720);
    w->edtPesquisa->setText(u"A"_s);
    w->Pesquisa();
    w->paineis->btnExpande->click();
    // Sized again because opening the branch grid may have changed the window's size.
    w->resize(1280, 720);
    // The stock per branch was inserted for product 10 alone, so the cursor is put there to have
    // the branch grid filled.
    f.est->tbProd.Locate(u"COD_PROD"_s, 10);
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w, u"f_tab_prod"_s);
    delete w.data();
}
