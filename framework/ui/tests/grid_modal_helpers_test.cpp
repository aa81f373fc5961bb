/*
 * Drives the grid and modal form helpers against a small in-memory dataset and real Qt widgets.
 * Grid fills three records and binds dataset, model and view, so a helper called on the view can
 * be checked through the dataset's order, the header's colours or painted pixels. The modal test
 * instead queues a zero timer that inspects and closes the form from inside the blocking call. The
 * widgets need a running QApplication.
 */
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/grid_modal_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// An in-memory grid with the columns SEQ_ENTREGA, NOME and CIDADE.
struct Grid {
    // Members are destroyed in reverse order, so the view goes before the model and the model
    // before the dataset it points to.
    db::Dataset data{nullptr, db::Dataset::Kind::Client};
    db::DatasetModel model;
    QTableView view;

    Grid()
    {
        data.addFieldDef(s("SEQ_ENTREGA"), db::FieldType::Integer);
        data.addFieldDef(s("NOME"), db::FieldType::String, 20);
        data.addFieldDef(s("CIDADE"), db::FieldType::String, 20);
        data.CreateDataSet();
        // No column is already in ascending order, so a sort is visible: by CIDADE the last row
        // appended, ARARAS, must come first.
        const QList<QVariantList> rows = {{3, s("CARLA"), s("BAURU")},
                                          {1, s("ANA"), s("CAMPINAS")},
                                          {2, s("BRUNO"), s("ARARAS")}};
        for (const QVariantList &row : rows) {
            data.Append();
            for (int i = 0; i < row.size(); ++i)
                data.Fields(i).SetValue(row.at(i));
            data.Post();
        }
        model.setDataset(&data);
        view.setHorizontalHeader(new ui::ColouredTitleHeader(&view));
        view.setModel(&model);
    }
};

} // namespace

TEST(GridModalHelpers, OrdersByClickedColumnAndPaintsItsTitleRed)
{
    Grid g;
    // The columns reordered on screen: the click still names the clicked (logical) column.
    QHeaderView *header = g.view.horizontalHeader();
    // Moves CIDADE from visual position 2 to 0 while its logical index stays 2, so a helper that
    // mixed up the two would order by another column.
    header->moveSection(2, 0);
    const int cidade = g.model.columnOf(s("CIDADE"));
    ui::OrdenaGridPelaColuna(g.data, &g.view, cidade);
    EXPECT_EQ(g.data.IndexFieldNames(), s("CIDADE"));
    g.data.First();
    EXPECT_EQ(g.data.FieldByName(s("CIDADE")).AsString(), s("ARARAS"));
    // Titles that do not carry the order must have the header's normal text colour, so the
    // expected value comes from its palette.
    const QColor windowText = header->palette().color(QPalette::WindowText);
    EXPECT_EQ(ui::titleColour(&g.view, cidade), QColor(Qt::red));
    EXPECT_EQ(ui::titleColour(&g.view, g.model.columnOf(s("NOME"))), windowText);
    EXPECT_EQ(ui::titleColour(&g.view, g.model.columnOf(s("SEQ_ENTREGA"))), windowText);

    // The header paints with those colours without complaint.
    g.view.resize(400, 200);
    // grab() renders the widget at once, header included, without the view being shown.
    const QImage shot = g.view.grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST(GridModalHelpers, KeysReachOnlyTheGuardedColumn)
{
    Grid g;
    struct Case {
        const char *selected;
        const char *guarded;
        bool passes;
    };
    const Case cases[] = {
        {"SEQ_ENTREGA", "SEQ_ENTREGA", true},
        {"NOME", "SEQ_ENTREGA", false},
        {"SEQ_ENTREGA", "seq_entrega", false}, // case counts
        {nullptr, "SEQ_ENTREGA", false},       // no cell selected
    };
    for (const Case &c : cases) {
        // An invalid index clears the current cell, which also removes the selection left by the
        // previous case.
        g.view.setCurrentIndex(c.selected ? g.model.index(0, g.model.columnOf(s(c.selected)))
                                          : QModelIndex());
        // The key is passed by reference: a blocked key comes back as QChar(0), an allowed one
        // unchanged. It is set again for each case because the helper may have cleared it.
        QChar key = u'7';
        ui::BloqueiaTeclaForaDoCampo(&g.view, s(c.guarded), key);
        EXPECT_EQ(key, c.passes ? QChar(u'7') : QChar(0)) << (c.selected ? c.selected : "none");
    }
}

TEST(GridModalHelpers, PaintsOnlyTheNamedColumn)
{
    Grid g;
    QImage image(60, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(&g.view);
    option.rect = QRect(0, 0, 60, 20);
    const QModelIndex name = g.model.index(0, g.model.columnOf(s("NOME")));
    const QModelIndex city = g.model.index(0, g.model.columnOf(s("CIDADE")));

    // For another column the helper returns false and leaves the white pixels alone. Pixel (58, 2)
    // is near the top right corner of the 60 by 20 cell, so it samples the background and not the
    // short text.
    EXPECT_FALSE(ui::PintaColunaGrid(&g.view, s("NOME"), &painter, option, city, Qt::yellow));
    EXPECT_EQ(image.pixelColor(58, 2), QColor(Qt::white));
    EXPECT_TRUE(ui::PintaColunaGrid(&g.view, s("NOME"), &painter, option, name, Qt::yellow));
    EXPECT_EQ(image.pixelColor(58, 2), QColor(Qt::yellow));
    // This variant takes no colour and fills with cyan, replacing the yellow of the previous call.
    EXPECT_TRUE(ui::PintaCampoWwDBGrid(&g.view, s("NOME"), &painter, option, name));
    EXPECT_EQ(image.pixelColor(58, 2), QColor(Qt::cyan));
}

TEST(GridModalHelpers, ShowsFormModallyOverTheBackdrop)
{
    QDialog form;
    form.resize(200, 100);
    bool modal = false;
    bool backdrop = false;
    // Must be queued before the form is shown, since the call below blocks until the form closes.
    // The timer fires inside the modal loop, and accept() is what lets the call return.
    QTimer::singleShot(0, &form, [&] {
        modal = form.isVisible() && form.isModal();
        backdrop = ui::defaultBackdropVisible();
        form.accept();
    });
    // The flag is accepted with blanks around it, and the backdrop stays up after the form has
    // closed.
    ui::ExibeFormModalComDestaque(&form, s(" S "));
    EXPECT_TRUE(modal);
    EXPECT_TRUE(backdrop);
    EXPECT_TRUE(ui::defaultBackdropVisible());
    // No timer is queued here because a flag other than S opens no form; the call just takes the
    // backdrop down.
    ui::ExibeFormModalComDestaque(&form, s("N"));
    EXPECT_FALSE(ui::defaultBackdropVisible());

    // An installed backdrop takes the place of the default one.
    QStringList calls;
    ui::setBackdrop([&](bool show) { calls << (show ? s("mostra") : s("fecha")); });
    QTimer::singleShot(0, &form, [&] { form.reject(); });
    ui::ExibeFormModalComDestaque(&form, s("S"));
    ui::ExibeFormModalComDestaque(&form, s("x"));
    // The installed function captures the local calls by reference, so it is removed before the
    // test ends.
    ui::setBackdrop({});
    EXPECT_EQ(calls, (QStringList{s("mostra"), s("fecha")}));
}
