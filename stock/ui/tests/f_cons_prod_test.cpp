/*
 * Drives the product search window with key and button events over a seeded test database.
 * Keystrokes in the search box fill the data module's cliConPro dataset, and the expectations read
 * that dataset, the grid models, the tables and the global variables that remember the last
 * search. A test first builds the Fixture, which seeds the tables and sets the process-wide
 * company, user and connection, and then creates the window on the fixture's data module, so the
 * window is destroyed before the module it uses.
 */
#include "stock/ui/f_cons_prod.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"
#include "stock/ui/frm_empenho.h"
#include "stock/ui/stock_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: rice (out of the price table), rice flour, whole rice, and sugar stocked in
// three branches; company 2 has a rice of its own. User 5 (MARIA) holds the product commands
// in company 1; user 6 does not.
void seed(db::Database &db)
{
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
            " (1, 2, 'NORTE'), (1, 3, 'SUL'), (2, 1, 'OUTRA')"_s);
    // Product 1's totals are the sums of its branch rows below: 1234.5 + 10 + 0 = 1244.5 in stock
    // and 6 + 3 + 0 = 9 fiscal. It alone has a COD_PROD_STRING, which the search lists as its
    // code; the other products are listed by number.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID,"
            " ESTOQUE, EST_FISCAL, INC_ICM, FATORUN, FATOR, OBS) VALUES"
            " (1, 1, 'AC-01', 'AÇÚCAR CRISTAL', 'KG', 1244.5, 9, 'S', 'FD', 10, 'DOCE'),"
            " (1, 2, NULL, 'ARROZ AGULHINHA', 'UN', 5, 5, 'N', 'CX', 12, 'TIPO 1'),"
            " (1, 12, NULL, 'FARINHA DE ARROZ', 'UN', 0, 0, 'S', NULL, NULL, NULL),"
            " (1, 20, NULL, 'ARROZ INTEGRAL', 'UN', 0, 0, 'S', NULL, NULL, NULL),"
            " (2, 2, NULL, 'ARROZ DA OUTRA', 'UN', 0, 0, 'S', NULL, NULL, NULL)"_s);
    db.exec(
        u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
        " QTD_EMPENHO) VALUES (1, 1, 1, 1234.5, 6, 2), (1, 2, 1, 10, 3, 0), (1, 3, 1, 0, 0, 0)"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, INATV_FIL) VALUES"
            " (1, 1, 1, 'S'), (1, 2, 1, 'N')"_s);
    // Reservations start switched off; the test that needs them sets 'S' before it creates its
    // window.
    db.exec(u"INSERT INTO CE_PARAMETRO (HAB_EMPENHO) VALUES ('N')"_s);
    db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, PESQ_TRES_DIGITOS, PRESERVA_ULT_PROD_CONSULTADO)"
            " VALUES (1, 'S', 'S')"_s);
    // Both users hold the same menu item, so a check that ignored the company would wrongly show
    // the commands to user 6.
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
            " (1, 5, 'ESTOQUES', 1, 17), (2, 6, 'ESTOQUES', 1, 17)"_s);
}

struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerStockSchema}};
    ScriptedMessages boxes;
    // Held by pointer so that it is built at the end of the constructor body, after the
    // connection, company and user are set; a plain member would be built before them.
    std::unique_ptr<Tdm_est> est;
    explicit Fixture(int user = 5)
    {
        seed(t.db());
        // The remembered text and kind are globals that outlast a test, so they are cleared here
        // and again in the destructor; otherwise one test's search would show up in the next.
        LimpaEstadoConsultaProduto();
        db::TRyApplicationContext::SetConnections(&t.db());
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = user;
        u.nickname = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(u);
        est = std::make_unique<Tdm_est>(t.db());
    }
    ~Fixture()
    {
        LimpaEstadoConsultaProduto();
        // Drops the provider a test may have installed, since it can hold a raw pointer to est,
        // which is destroyed as soon as this body ends.
        setProgramStockModule({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    db::Database &db() { return t.db(); }
};

// Walks the whole dataset and puts it back on the record it was on. A closed dataset gives an
// empty list, just as one without rows does.
QStringList codes(db::Dataset &d)
{
    QStringList values;
    if (!d.Active())
        return values;
    const int recNo = d.RecNo();
    for (d.First(); !d.Eof(); d.Next())
        values << d.FieldByName(u"CODBARRAS"_s).AsString();
    // Record numbers start at 1, so a value of 0 or less means there was no record to return to.
    // Without this step a later arrow key would start from the end of the list.
    if (recNo > 0)
        d.SetRecNo(recNo);
    return values;
}

} // namespace

TEST(FConsProd, ThreeCharactersThenArrowsAndEnterPickTheProduct)
{
    Fixture f;
    TF_consProd w(f.est.get());
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Consulta Produtos ::"_s);
    EXPECT_EQ(w.height(), TF_consProd::AlturaNormal);
    EXPECT_TRUE(w.cbseme->isChecked());
    EXPECT_TRUE(w.rdbDescricao->isChecked());

    QTest::keyClicks(w.Eprod, u"ar"_s);
    EXPECT_EQ(w.Eprod->text(), u"AR"_s);
    EXPECT_FALSE(f.est->cliConPro.Active()); // two characters wait
    QTest::keyClicks(w.Eprod, u"r"_s);
    // All three descriptions contain ARR, FARINHA DE ARROZ in the middle, and they come in
    // alphabetical order of description. Company 2's rice has the same code 2 but must not add a
    // row.
    EXPECT_EQ(codes(f.est->cliConPro), (QStringList{u"2"_s, u"20"_s, u"12"_s}));
    EXPECT_EQ(UltimoTextoConsultaProduto, u"ARR"_s);
    // The factor unit follows the current record: the first row is product 2, whose FATORUN is
    // 'CX'.
    EXPECT_EQ(w.edtFatorUn->text(), u"CX"_s);

    // The arrow goes to the search box, not the grid, and still moves the dataset from product 2
    // to product 20.
    QTest::keyClick(w.Eprod, Qt::Key_Down);
    EXPECT_EQ(f.est->cliConPro.FieldByName(u"CODBARRAS"_s).AsString(), u"20"_s);
    QTest::keyClick(w.Eprod, Qt::Key_Return);
    EXPECT_TRUE(w.ProdutoEscolhido());
    EXPECT_FALSE(w.isVisible());
    // Choosing closes the search and leaves the chosen product open in tbProd, which is where the
    // caller finds it.
    EXPECT_FALSE(f.est->cliConPro.Active());
    ASSERT_TRUE(f.est->tbProd.Active());
    EXPECT_EQ(f.est->tbProd.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
    EXPECT_EQ(f.est->tbProd.FieldByName(u"COD_PROD"_s).AsInteger(), 20);
}

TEST(FConsProd, ACodeSearchStartsAtOnceAndRemembersTheKind)
{
    Fixture f;
    TF_consProd w(f.est.get());
    w.show();
    w.rdbCodigo->click();
    EXPECT_EQ(UltimoTipoConsultaProduto, u"Código"_s);
    QTest::keyClicks(w.Eprod, u"c"_s);
    // One character is enough here, and it matches inside the code: the C is the second letter of
    // AC-01.
    EXPECT_EQ(codes(f.est->cliConPro), QStringList{u"AC-01"_s});
    w.reject();

    // The next opening checks the remembered kind.
    TF_consProd again(f.est.get());
    again.show();
    EXPECT_TRUE(again.rdbCodigo->isChecked());
}

TEST(FConsProd, ReopeningShowsTheLastSearchOnlyWhenTheParameterKeepsIt)
{
    Fixture f;
    {
        TF_consProd w(f.est.get());
        w.show();
        QTest::keyClicks(w.Eprod, u"arroz"_s);
        w.reject();
    }
    {
        TF_consProd w(f.est.get());
        w.show();
        // The box opens empty although the old rows are back: the search is repeated from the
        // remembered text without being shown.
        EXPECT_TRUE(w.Eprod->text().isEmpty());
        EXPECT_EQ(codes(f.est->cliConPro), (QStringList{u"2"_s, u"20"_s, u"12"_s}));
        w.reject();
    }
    f.db().exec(u"UPDATE TPARAMETROS SET PRESERVA_ULT_PROD_CONSULTADO = 'N'"_s);
    TF_consProd w(f.est.get());
    w.show();
    // With the parameter at 'N', opening the window also erases the remembered text, so turning it
    // on again would not revive the old search.
    EXPECT_TRUE(UltimoTextoConsultaProduto.isEmpty());
    EXPECT_FALSE(f.est->cliConPro.Active());
}

// The commands show when the user has the right and the opener does not hide them, so visible is
// true for one of the three cases below.
struct RightsCase {
    int user;
    bool hide;
    bool visible;
};

class FConsProdRights : public ::testing::TestWithParam<RightsCase> {};

TEST_P(FConsProdRights, CommandsFollowTheRightInTheCompanyAndTheOpenersChoice)
{
    const RightsCase c = GetParam();
    Fixture f(c.user);
    TF_consProd w(f.est.get());
    w.OcultaBotoesControle = c.hide;
    w.show();
    // isVisible() is also false for a child of a window that is not shown, so the check means
    // something only after show().
    EXPECT_EQ(w.BitBtn1->isVisible(), c.visible);
    EXPECT_EQ(w.BitBtn2->isVisible(), c.visible);
    EXPECT_FALSE(w.spbEstoq->isVisible()); // HAB_EMPENHO 'N'
}

INSTANTIATE_TEST_SUITE_P(Cases, FConsProdRights,
                         ::testing::Values(RightsCase{5, false, true}, RightsCase{5, true, false},
                                           // user 6 holds the right in company 2 only
                                           RightsCase{6, false, false}));

TEST(FConsProd, RowsOutOfThePriceTableAreRedAndTheSwitchKeepsThePosition)
{
    Fixture f;
    TF_consProd w(f.est.get());
    w.show();
    QTest::keyClicks(w.Eprod, u"arroz"_s);
    QAbstractItemModel *model = w.DBGrid1->model();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Product 20 has INC_ICM 'S', so the model returns no colour at all and the view keeps its
    // default.
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::ForegroundRole).isValid());

    QTest::keyClick(w.Eprod, Qt::Key_Down);
    w.BitBtn1->click(); // ARROZ INTEGRAL leaves the price table
    // RecNo counts from 1 and model rows from 0, so record 2 is row 1 below. The command changes
    // the product and must leave the cursor on it.
    EXPECT_EQ(f.est->cliConPro.RecNo(), 2);
    EXPECT_EQ(f.est->cliConPro.FieldByName(u"INC_ICM"_s).AsString(), u"N"_s);
    EXPECT_EQ(model->data(model->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(f.boxes.texts().isEmpty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(FConsProd, BranchPanelAndStockResetAfterTheQuestion)
{
    Fixture f;
    TF_consProd w(f.est.get());
    w.show();
    // Plain "acu" finds AÇÚCAR, so the search ignores the cedilla and the accent.
    QTest::keyClicks(w.Eprod, u"acu"_s);
    ASSERT_EQ(codes(f.est->cliConPro), QStringList{u"AC-01"_s});

    w.spbtExpandir->click();
    EXPECT_EQ(w.height(), TF_consProd::AlturaExpandida);
    EXPECT_EQ(w.spbtExpandir->text(), u"-"_s);
    EXPECT_TRUE(w.dbgEstoqFIl->isVisible());
    EXPECT_TRUE(w.lblEstoqueFiliais->isVisible());
    // Branch 3 counts too, though its stock is zero and it has no row in CE_PRODUTOS_FILIAL.
    EXPECT_EQ(f.est->adodtsConsEstoqFil.RecordCount(), 3);
    QAbstractItemModel *branches = w.dbgEstoqFIl->model();
    EXPECT_EQ(branches->data(branches->index(1, 0), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));

    // An answer has to be queued before the click that asks the question. After No, no movement
    // may be written.
    f.boxes.answerNo();
    w.BitBtn2->click();
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s).toInt(), 0);
    f.boxes.answerYes();
    w.BitBtn2->click();
    EXPECT_EQ(f.boxes.last().text,
              u"Deseja \"zerar\" o estoque deste produto em todas as filiais (Inventário) ?"_s);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'F'"_s)
                  .toInt(),
              3);
    // The open search shows the new total, down from 1244.5, without being typed again.
    EXPECT_DOUBLE_EQ(f.est->cliConPro.FieldByName(u"ESTOQUE"_s).AsFloat(), 0);
    EXPECT_EQ(f.est->adodtsConsEstoqFil.RecordCount(), 3);

    w.spbtExpandir->click();
    EXPECT_EQ(w.height(), TF_consProd::AlturaNormal);
    EXPECT_EQ(w.spbtExpandir->text(), u"+"_s);
    EXPECT_FALSE(w.dbgEstoqFIl->isVisible());
}

TEST(FConsProd, ReservationViewListsTheProductsBranches)
{
    Fixture f;
    f.db().exec(u"UPDATE CE_PARAMETRO SET HAB_EMPENHO = 'S'"_s);
    TF_consProd w(f.est.get());
    w.show();
    EXPECT_TRUE(w.spbEstoq->isVisible());
    QTest::keyClicks(w.Eprod, u"acu"_s);
    QString caption;
    // spbEstoqClick() blocks in the modal window, so the closing step is queued beforehand and
    // runs in that window's event loop. If another window is active the caption stays empty.
    QTimer::singleShot(0, [&caption] {
        if (auto *dialog = qobject_cast<TfrmEmpenho *>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            dialog->reject();
        }
    });
    w.spbEstoqClick();
    EXPECT_EQ(caption, u":: Empenho de Venda ::"_s);
    // Of the product's three branch rows only branch 1 has a quantity reserved, 2; the two with
    // zero are left out.
    ASSERT_EQ(f.est->adoqryEmpenhoVda.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(f.est->adoqryEmpenhoVda.FieldByName(u"QTD_EMPENHO"_s).AsFloat(), 2);
}

TEST(FConsProd, ReservationWindowWithoutACompanyListsNothing)
{
    Fixture f;
    TfrmEmpenho w(*f.est);
    w.CodProduto = 1;
    w.show();
    // Product 1 does have a reservation, so an empty list comes from the company not being given.
    // A closed query is accepted too, and && keeps RecordCount() from being called on it.
    EXPECT_FALSE(f.est->adoqryEmpenhoVda.Active() && f.est->adoqryEmpenhoVda.RecordCount() > 0);
}

TEST(FConsProd, RegisteredByClassNameOnTheProgramsModule)
{
    Fixture f;
    Tdm_est *module = f.est.get();
    // A window created by class name gets no constructor arguments, so the module must be provided
    // before CriaFormPorNome().
    setProgramStockModule([module] { return module; });
    registerStockWindows();
    QWidget *widget = CriaFormPorNome(u"TF_consProd"_s);
    auto *w = qobject_cast<TF_consProd *>(widget);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(&w->modulo(), module);
    // The caller owns the created window, and it must go before the fixture destroys the module.
    delete widget;
}
