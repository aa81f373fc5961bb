#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/grid_layout_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QPixmap>
#include <QIcon>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// A product list: a short code, a long description, a unit and a price.
struct ProductGrid {
    db::Dataset d{nullptr, db::Dataset::Kind::Client};
    db::DatasetModel model{nullptr};
    QTableView grid;
    ProductGrid()
    {
        d.addFieldDef(u"COD_PROD"_s, db::FieldType::Integer);
        d.addFieldDef(u"DESCRICAO"_s, db::FieldType::String, 60);
        d.addFieldDef(u"UNID"_s, db::FieldType::String, 3);
        d.addFieldDef(u"VR_VENDA"_s, db::FieldType::Numeric, 15, false, 2);
        d.CreateDataSet();
        const struct {
            int code;
            const char *description;
            double price;
        } rows[] = {{10, "BISCOITO RECHEADO CHOCOLATE MEIO AMARGO PACOTE 200G", 3.99},
                    {20, "ARROZ", 27.5}};
        for (const auto &r : rows) {
            d.Append();
            d.FieldByName(u"COD_PROD"_s).SetValue(r.code);
            d.FieldByName(u"DESCRICAO"_s).SetValue(QString::fromUtf8(r.description));
            d.FieldByName(u"UNID"_s).SetValue(u"UN"_s);
            d.FieldByName(u"VR_VENDA"_s).SetValue(r.price);
            d.Post();
        }
        d.FieldByName(u"COD_PROD"_s).SetDisplayLabel(u"Código"_s);
        d.FieldByName(u"DESCRICAO"_s).SetDisplayLabel(u"Descrição"_s);
        d.FieldByName(u"UNID"_s).SetDisplayLabel(u"Unid"_s);
        d.FieldByName(u"VR_VENDA"_s).SetDisplayLabel(u"Vlr. Venda"_s);
        model.setDataset(&d);
        grid.setModel(&model);
        grid.resize(900, 300);
    }
    int width(int column) const { return grid.horizontalHeader()->sectionSize(column); }
    int fullWidth() const
    {
        int sum = 0;
        for (int c = 0; c < model.columnCount(); ++c)
            sum += width(c);
        return sum;
    }
};

} // namespace

TEST(GridDefaults, ColumnsFitTheirTextsAndTheDescriptionTakesTheRest)
{
    ProductGrid g;
    ui::applyGridDefaults(&g.grid);
    g.grid.show();
    QCoreApplication::processEvents();

    EXPECT_FALSE(g.grid.wordWrap());
    EXPECT_EQ(g.grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_LT(g.grid.verticalHeader()->sectionSize(0), 2 * g.grid.fontMetrics().height());
    const QFontMetrics fm = g.grid.fontMetrics();
    // The description whole, the short columns no wider than their title or text needs.
    EXPECT_GE(g.width(1),
              fm.horizontalAdvance(u"BISCOITO RECHEADO CHOCOLATE MEIO AMARGO PACOTE 200G"_s));
    for (int c : {0, 2, 3})
        EXPECT_LT(g.width(c), 120) << c;
    EXPECT_EQ(g.fullWidth(), g.grid.viewport()->width());

    // Wider window, wider description; the others stay; narrower again, narrower again.
    const int code = g.width(0);
    const int description = g.width(1);
    g.grid.resize(1200, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.width(0), code);
    EXPECT_EQ(g.fullWidth(), g.grid.viewport()->width());
    g.grid.resize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.width(1), description);
}

TEST(GridDefaults, TheUsersSavedWidthsAreKept)
{
    ProductGrid saved;
    ui::applyGridDefaults(&saved.grid);
    saved.grid.horizontalHeader()->resizeSection(0, 222);
    GravaLayoutGrade(&saved.grid, u"GridDefaultsTest"_s);

    ProductGrid g;
    ui::applyGridDefaults(&g.grid);
    ASSERT_TRUE(CarregaLayoutGrade(&g.grid, u"GridDefaultsTest"_s));
    g.grid.show();
    g.d.Close();
    g.d.CreateDataSet(); // the rows reloaded: the user's widths go back on, nothing is fitted
    QCoreApplication::processEvents();
    EXPECT_EQ(g.width(0), 222);
    EXPECT_EQ(g.width(2), saved.width(2));
}

namespace {

// An instalment list: a number, a due date, an amount and a flag; no description.
struct InstalmentGrid {
    db::Dataset d{nullptr, db::Dataset::Kind::Client};
    db::DatasetModel model{nullptr};
    QTableView grid;
    explicit InstalmentGrid(bool withDescription)
    {
        d.addFieldDef(u"NUM_PARC"_s, db::FieldType::Integer);
        if (withDescription)
            d.addFieldDef(u"HISTORICO"_s, db::FieldType::String, 60);
        d.addFieldDef(u"DT_VENCTO"_s, db::FieldType::Date);
        d.addFieldDef(u"VR_PARC"_s, db::FieldType::Numeric, 15, false, 2);
        d.addFieldDef(u"ATIVO"_s, db::FieldType::String, 1);
        d.CreateDataSet();
        for (int n = 1; n <= 3; ++n) {
            d.Append();
            d.FieldByName(u"NUM_PARC"_s).SetValue(n);
            if (withDescription)
                d.FieldByName(u"HISTORICO"_s).SetValue(u"Parcela do pedido 1234"_s);
            d.FieldByName(u"DT_VENCTO"_s).SetValue(QDate(2027, 1, 28).addMonths(n));
            d.FieldByName(u"VR_PARC"_s).SetValue(148.65);
            d.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
            d.Post();
        }
        d.FieldByName(u"NUM_PARC"_s).SetDisplayLabel(u"Parcela"_s);
        if (withDescription)
            d.FieldByName(u"HISTORICO"_s).SetDisplayLabel(u"Histórico"_s);
        d.FieldByName(u"DT_VENCTO"_s).SetDisplayLabel(u"Data Vencto"_s);
        d.FieldByName(u"VR_PARC"_s).SetDisplayLabel(u"Valor"_s);
        d.FieldByName(u"ATIVO"_s).SetDisplayLabel(u"Ativo"_s);
        model.setDataset(&d);
        grid.setModel(&model);
        // What many windows ask for; the defaults decide instead.
        grid.horizontalHeader()->setStretchLastSection(true);
        grid.resize(1000, 300);
    }
    int width(int column) const { return grid.horizontalHeader()->sectionSize(column); }
    int fullWidth() const
    {
        int sum = 0;
        for (int c = 0; c < model.columnCount(); ++c)
            sum += width(c);
        return sum;
    }
};

} // namespace

// Dates, amounts and flags keep their own width: with no description the rest of the grid
// stays empty instead of the last column taking it.
TEST(GridDefaults, AGridWithoutADescriptionDoesNotStretchItsLastColumn)
{
    InstalmentGrid g(false);
    ui::applyGridDefaults(&g.grid);
    g.grid.show();
    QCoreApplication::processEvents();

    EXPECT_FALSE(g.grid.horizontalHeader()->stretchLastSection());
    const int last = g.model.columnCount() - 1;
    EXPECT_EQ(g.model.data(g.model.index(0, last)).toString(), u"Sim"_s);
    EXPECT_LT(g.width(last), 120);
    EXPECT_LT(g.fullWidth(), g.grid.viewport()->width() / 2);
    g.grid.resize(1300, 300);
    QCoreApplication::processEvents();
    EXPECT_LT(g.width(last), 120);
}

// With a description in the middle, it takes the rest; the last column stays narrow.
TEST(GridDefaults, OnlyTheDescriptionTakesTheWidthLeft)
{
    InstalmentGrid g(true);
    ui::applyGridDefaults(&g.grid);
    g.grid.show();
    QCoreApplication::processEvents();

    EXPECT_FALSE(g.grid.horizontalHeader()->stretchLastSection());
    EXPECT_EQ(g.fullWidth(), g.grid.viewport()->width());
    EXPECT_GT(g.width(1), g.grid.viewport()->width() / 2);
    for (int c : {0, 2, 3, 4})
        EXPECT_LT(g.width(c), 120) << c;
}

// A cell with a check box or an icon beside its text is shown whole: the column takes the
// room they need too, as much as the item's own size asks for.
TEST(GridDefaults, ACheckBoxOrAnIconBesideTheTextFitsInItsColumn)
{
    QTableWidget grid(2, 3);
    grid.setHorizontalHeaderLabels({u"Caixa"_s, u"Ícone"_s, u"Filial"_s});
    QPixmap icone(16, 16);
    icone.fill(Qt::red);
    for (int r = 0; r < 2; ++r) {
        auto *caixa = new QTableWidgetItem(r == 0 ? u"CAIXA 01"_s : u"CAIXA 02"_s);
        caixa->setCheckState(Qt::Checked);
        grid.setItem(r, 0, caixa);
        grid.setItem(r, 1, new QTableWidgetItem(QIcon(icone), u"CAIXA 03"_s));
        grid.setItem(r, 2, new QTableWidgetItem(u"1"_s));
    }
    grid.resize(600, 200);
    ui::applyGridDefaults(&grid);
    grid.show();
    QCoreApplication::processEvents();
    QStyleOptionViewItem opcao;
    opcao.initFrom(grid.viewport());
    opcao.font = grid.font();
    opcao.fontMetrics = grid.fontMetrics();
    opcao.widget = &grid;
    for (int c : {0, 1}) {
        const QModelIndex celula = grid.model()->index(0, c);
        EXPECT_GE(grid.columnWidth(c),
                  grid.itemDelegateForIndex(celula)->sizeHint(opcao, celula).width())
            << c;
    }
    // A plain text column is fitted as before: not widened by room it does not use.
    EXPECT_LT(grid.columnWidth(2), grid.columnWidth(0));
}

// Every title reads whole: one set after the grid got its defaults (a grid built, then
// titled), and one longer than the widest column a long text may have.
TEST(GridDefaults, EveryTitleFitsItsColumn)
{
    const QString longo = u"% Desconto Boleto Fabricante Exclusivo (Instrução ao Caixa)"_s;
    QTableWidget grid(1, 3);
    grid.resize(900, 300);
    ui::applyGridDefaults(&grid);
    grid.setHorizontalHeaderLabels({u"NF"_s, u"Cliente/Fornecedor"_s, longo});
    grid.setItem(0, 2, new QTableWidgetItem(QString(200, u'X')));
    grid.show();
    QCoreApplication::processEvents();
    const QFontMetrics fm = grid.horizontalHeader()->fontMetrics();
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QString title = grid.horizontalHeaderItem(c)->text();
        EXPECT_GE(grid.horizontalHeader()->sectionSize(c), fm.horizontalAdvance(title))
            << title.toStdString();
    }
    // The long cell is still cut at the widest column, only its title decides beyond it.
    EXPECT_LT(grid.horizontalHeader()->sectionSize(2),
              grid.fontMetrics().horizontalAdvance(QString(200, u'X')));
}

// A window that shows its unit or form name in a status panel shows it no more; the text stays
// for support, and real status texts stay visible, whenever they are set.
TEST(GridDefaults, StatusBarsShowNoUnitOrFormNames)
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    ui::installGridDefaults(*application);

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new QStatusBar(&window);
    layout->addWidget(bar);
    auto *status = new QLabel(u"Aguarde, gerando as notas..."_s, &window);
    auto *unit = new QLabel(u"UR_Nfe"_s, &window);
    auto *later = new QLabel(&window);
    bar->addWidget(status, 1);
    bar->addPermanentWidget(unit);
    bar->addPermanentWidget(later);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(unit->isVisible());
    EXPECT_EQ(unit->text(), u"UR_Nfe"_s);

    later->setText(u"UF_ConsCliente"_s);
    status->setText(u"3 notas geradas"_s);
    QCoreApplication::processEvents();
    EXPECT_FALSE(later->isVisible());
    EXPECT_TRUE(status->isVisible());

    struct Case {
        const char *text;
        bool unitName;
    };
    const Case cases[] = {
        {"UF_frmPesquisaPedido", true},
        {"UR_rptrelConsistenciaFiscal", true},
        {"TfrmClientes", true},
        {"TF_kelm", true},
        {"Usuário: ADMIN", false},
        {"Total", false},
        {"UF", false},
        {"Registro 1 de 12", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::namesAUnit(QString::fromUtf8(c.text)), c.unitName) << c.text;
}
