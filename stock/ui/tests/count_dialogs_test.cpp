/*
 * Drives the stock count dialogs, the goods-type check combo and the two-segment progress bar
 * through their real widgets. A modal dialog blocks its caller, so the tests queue the click with
 * whenModal first and open the dialog afterwards. The K280 cases share a fixture whose header row
 * is left in insert state, and they check both whether the window survives and what it wrote to
 * the row. The progress bar is checked as segments computed by Layout and as pixels drawn by
 * Paint.
 */
#include "stock/ui/count_dialogs.h"
#include "stock/ui/ry_custom_progress_bar.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/ry_check_combo.h"
#include "inventory/inventory_schema.h"
#include "inventory/ui/ry_custom_combo_tipo_mercadoria.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Runs `act` on the modal dialog once it is up.
void whenModal(std::function<void(QWidget &)> act)
{
    // The timer fires only when an event loop runs, which here is the dialog's own, so whenModal
    // has to be called before the dialog opens. `act` is captured by copy because whenModal has
    // already returned by then.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        act(*modal);
    });
}

TEST(CountDialogs, TheClosingQuestionGivesTheChoiceOrZeroWhenClosed)
{
    // Closing without a button must give 0, a value none of the three buttons returns.
    whenModal([](QWidget &dialog) { dialog.close(); });
    EXPECT_EQ(PerguntaAplicacaoFechamentoCustoMedio(), 0);

    const QList<QPair<QString, int>> buttons{
        {u"btnNaoAlterar"_s, 1}, {u"btnApenasItens"_s, 2}, {u"btnTodos"_s, 3}};
    for (const auto &[name, choice] : buttons) {
        // The init capture gives the lambda its own copy of the name; before C++20 a structured
        // binding could not be captured directly.
        whenModal([name = name](QWidget &dialog) {
            EXPECT_EQ(dialog.windowTitle(), u"Selecione Uma Opção"_s);
            dialog.findChild<QPushButton *>(name)->click();
        });
        EXPECT_EQ(PerguntaAplicacaoFechamentoCustoMedio(), choice) << name.toStdString();
    }
}

TEST(CountDialogs, TheBalanceQuestionStoresTheAnswer)
{
    // One form object is run twice, so the second run also proves that NAO overwrites the true
    // left by SIM.
    TfrmAlteraSaldoAtual form;
    EXPECT_FALSE(form.answer);
    EXPECT_EQ(form.windowTitle(), u":: Transação avulsa - Alteração em saldo atual ::"_s);
    whenModal([](QWidget &dialog) { dialog.findChild<QPushButton *>(u"cxbtnSIM"_s)->click(); });
    form.exec();
    EXPECT_TRUE(form.answer);
    whenModal([](QWidget &dialog) { dialog.findChild<QPushButton *>(u"cxbtnNAO"_s)->click(); });
    form.exec();
    EXPECT_FALSE(form.answer);
}

// A count header being edited; the server's clock in 2026.
struct K280Fixture {
    TestDatabase t{
        {app::registerAppSchema, inventory::registerInventorySchema, stock::registerStockSchema}};
    // Declared after the database it points to, so it is destroyed before it.
    db::Dataset header{&t.db(), db::Dataset::Kind::Client};
    ScriptedMessages boxes;
    K280Fixture()
    {
        // The year limits in the cases depend on this date: 2027, one year ahead, is accepted and
        // 2028 is not. A fixed clock keeps them valid whenever the tests run.
        t.db().setFixedClock(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        header.addFieldDef(u"K280"_s, db::FieldType::String, 1);
        header.addFieldDef(u"MES_K280"_s, db::FieldType::Integer);
        header.addFieldDef(u"ANO_K280"_s, db::FieldType::Integer);
        header.CreateDataSet();
        header.Append();
    }
};

TEST(CountDialogs, K280PeriodIsCheckedBeforeClosing)
{
    struct Case {
        QString month;
        QString year;
        QString message; // empty: closes
        QString focus;
        QString k280;
    };
    // The accepted years run from 2011 to 2027, with 2010 and 2028 just outside. Filling only one
    // of the two fields asks for the other, while leaving both blank or both zero closes the
    // window and stores N.
    const QList<Case> cases{
        {u"3"_s, u""_s, u"Informe o ano para escrituração do registro!"_s, u"dbedtAno"_s, {}},
        {u""_s, u"2026"_s, u"Informe o mês para escrituração do registro!"_s, u"dbedtMes"_s, {}},
        {u"13"_s, u"2026"_s, u"Informe um MÊS válido!"_s, u"dbedtMes"_s, {}},
        {u"5"_s, u"2010"_s, u"Informe um ANO válido!"_s, u"dbedtAno"_s, {}},
        {u"5"_s, u"2028"_s, u"Informe um ANO válido!"_s, u"dbedtAno"_s, {}},
        {u"5"_s, u"2027"_s, {}, {}, u"S"_s},
        {u"12"_s, u"2011"_s, {}, {}, u"S"_s},
        {u""_s, u""_s, {}, {}, u"N"_s},
        {u"0"_s, u"0"_s, {}, {}, u"N"_s},
    };
    K280Fixture f;
    for (const Case &c : cases) {
        SCOPED_TRACE((c.month + u"/"_s + c.year).toStdString());
        // Cancel drops the row of the previous case and Append starts one with K280 null;
        // otherwise an S or N from an earlier case would still be there when a refusal is checked.
        f.header.Cancel();
        f.header.Append();
        f.boxes.clear();
        QPointer<TfrmTransacaoAvulsaContagemK280> form =
            new TfrmTransacaoAvulsaContagemK280(f.t.db(), f.header);
        EXPECT_EQ(TfrmTransacaoAvulsaContagemK280::instance(), form.data());
        form->show();
        form->dbedtMes->setText(c.month);
        form->dbedtAno->setText(c.year);
        form->btnFechar->click();
        // The closed window is deleted through a posted event and no event loop runs here, so the
        // deletion is delivered by hand before the QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(f.boxes.empty());
            EXPECT_TRUE(form.isNull());
            EXPECT_EQ(TfrmTransacaoAvulsaContagemK280::instance(), nullptr);
            EXPECT_EQ(f.header.FieldByName(u"K280"_s).AsString(), c.k280);
            // Compared as text: a blank month reads back as empty and "0" as "0", although both
            // give N.
            EXPECT_EQ(f.header.FieldByName(u"MES_K280"_s).AsString(), c.month);
        } else {
            ASSERT_FALSE(form.isNull());
            EXPECT_EQ(f.boxes.texts(), QStringList{c.message});
            EXPECT_EQ(form->focusWidget()->objectName(), c.focus);
            EXPECT_TRUE(f.header.FieldByName(u"K280"_s).IsNull());
            // A refused window is still alive, so it is deleted here before the next case creates
            // its own.
            delete form.data();
        }
    }
}

TEST(CountDialogs, K280ClosesWithoutChecksWhenTheCountIsNotEdited)
{
    K280Fixture f;
    // Post ends the insert state. The month 13, refused in the test above, must now neither raise
    // a message nor stop the closing.
    f.header.Post();
    QPointer<TfrmTransacaoAvulsaContagemK280> form =
        new TfrmTransacaoAvulsaContagemK280(f.t.db(), f.header);
    form->show();
    EXPECT_TRUE(form->dbedtMes->isReadOnly());
    // Read-only blocks typing but not setText, so an invalid month can still be put in.
    form->dbedtMes->setText(u"13"_s);
    form->btnFechar->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_TRUE(f.header.FieldByName(u"K280"_s).IsNull());
}

TEST(CountDialogs, GoodsTypesAreStoredAsTheirPositions)
{
    db::Dataset header{nullptr, db::Dataset::Kind::Client};
    header.addFieldDef(u"FILTRO_TIPO_MERCADORIA"_s, db::FieldType::String, 111);
    header.CreateDataSet();
    header.Append();

    TRyCheckCombo combo;
    TRyDBComboTipoMercadoria::Prepare(combo);
    ASSERT_EQ(combo.itemCount(), 13);
    EXPECT_EQ(TRyDBComboTipoMercadoria::GetSelectedCodes(combo), QStringList{u"00"_s});
    combo.unselectAll();
    EXPECT_TRUE(TRyDBComboTipoMercadoria::GetSelectedCodes(combo).isEmpty());
    // Checked in reverse, 8 before 1, to show that the codes come back in list order.
    combo.setChecked(8, true);
    combo.setChecked(1, true);
    EXPECT_EQ(TRyDBComboTipoMercadoria::GetSelectedCodes(combo), (QStringList{u"00"_s, u"07"_s}));

    const TRyDBComboTipoMercadoria::Combo bound{combo, header};
    // The stored text is a semicolon followed by the positions joined with commas. TT is position
    // 0, 00 is 1 and 07 is 8; an unknown code such as XX becomes -1, and no codes leave the
    // semicolon alone.
    const QList<QPair<QStringList, QString>> cases{
        {{u"00"_s, u"07"_s}, u";1,8"_s},
        {{u"TT"_s}, u";0"_s},
        {{u"99"_s, u"XX"_s}, u";12,-1"_s},
        {{}, u";"_s},
    };
    for (const auto &[codes, stored] : cases) {
        TRyDBComboTipoMercadoria::StoreCodes(bound, codes);
        EXPECT_EQ(header.FieldByName(u"FILTRO_TIPO_MERCADORIA"_s).AsString(), stored);
    }
    TRyDBComboTipoMercadoria::StoreDefault(bound);
    EXPECT_EQ(header.FieldByName(u"FILTRO_TIPO_MERCADORIA"_s).AsString(), u";1"_s);
    // The order asked for is kept: 10 gives 11 and 01 gives 2, not sorted.
    EXPECT_EQ(inventory::TRyCustomComboTipoMercadoria::RetornaIndices({u"10"_s, u"01"_s}),
              (QList<int>{11, 2}));
}

// The bar painted into an image of the paint box's size.
struct Bar {
    QWidget box;
    TRyCustomProgressBar bar{&box};
    explicit Bar(int width) { box.resize(width, 20); }
    QImage paint()
    {
        QImage image(box.size(), QImage::Format_RGB32);
        // Magenta is not a colour of the bar, so a pixel left unpainted fails the colour checks.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        bar.Paint(painter, box.width(), box.height());
        return image;
    }
    int labelWidth(const QString &label) const
    {
        // Measured with the box's font, which the bar has made bold; the 6 is added to the text's
        // advance.
        return QFontMetrics(box.font()).horizontalAdvance(label) + 6;
    }
};

TEST(CountDialogs, ProgressBarPaintsTwoSegmentsWithTheirPercentages)
{
    Bar b(200);
    EXPECT_TRUE(b.box.font().bold());

    // Empty: one label "0%", as wide as the label.
    QList<TRyCustomProgressBar::Segment> s = b.bar.Layout(200);
    EXPECT_EQ(s[0].label, u"0%"_s);
    EXPECT_EQ(s[0].width, b.labelWidth(u"0%"_s));
    EXPECT_TRUE(s[1].label.isEmpty());
    EXPECT_EQ(s[1].width, 0);

    b.bar.SetValues(30, 0);
    s = b.bar.Layout(200);
    EXPECT_EQ(s[0].label, u"30%"_s);
    // 30% of 200 pixels.
    EXPECT_EQ(s[0].width, 60);
    EXPECT_TRUE(s[1].label.isEmpty());
    QImage image = b.paint();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));    // frame
    EXPECT_EQ(image.pixelColor(199, 19), QColor(Qt::black)); // frame
    // Row 18 is the last one inside the frame, and x = 59 is the last pixel of the 60-pixel
    // segment.
    EXPECT_EQ(image.pixelColor(2, 18), QColor(0x9B, 0xFF, 0x9B));
    EXPECT_EQ(image.pixelColor(59, 18), QColor(0x9B, 0xFF, 0x9B));
    EXPECT_EQ(image.pixelColor(61, 18), QColor(Qt::white)); // background
    EXPECT_EQ(image.pixelColor(198, 10), QColor(Qt::white));

    b.bar.SetValues(30, 12.5);
    s = b.bar.Layout(200);
    EXPECT_EQ(s[1].left, 60);
    // 12.5% of 200 is 25 pixels, but the label may need more, and then the label's width wins.
    EXPECT_EQ(s[1].width, std::max(25, b.labelWidth(u"12,5%"_s)));
    EXPECT_EQ(s[1].label, u"12,5%"_s);
    image = b.paint();
    EXPECT_EQ(image.pixelColor(61, 18), QColor(0xFF, 0xFF, 0xA4));
    EXPECT_EQ(image.pixelColor(60 + s[1].width + 1, 18), QColor(Qt::white));

    // Only the second: the first segment is empty and carries no label.
    b.bar.SetValues(0, 40);
    s = b.bar.Layout(200);
    EXPECT_EQ(s[0].width, 0);
    EXPECT_TRUE(s[0].label.isEmpty());
    EXPECT_EQ(s[1].left, 0);
    EXPECT_EQ(s[1].width, 80);

    b.bar.Reset();
    EXPECT_EQ(b.bar.firstValue(), 0);
    EXPECT_EQ(b.bar.Layout(200)[0].label, u"0%"_s);
}

TEST(CountDialogs, ProgressBarSegmentIsAtLeastAsWideAsItsLabel)
{
    Bar b(40);
    // 1% of 40 is less than half a pixel, so the width can only come from the label.
    b.bar.SetValues(1, 0);
    const QList<TRyCustomProgressBar::Segment> s = b.bar.Layout(40);
    EXPECT_EQ(s[0].label, u"1%"_s);
    EXPECT_EQ(s[0].width, b.labelWidth(u"1%"_s));
    EXPECT_GT(s[0].width, 0);
    const QImage image = b.paint();
    EXPECT_EQ(image.pixelColor(s[0].width - 1, 18), QColor(0x9B, 0xFF, 0x9B));
}

} // namespace
