/*
 * Opens the registered stock and catalogue windows one after another over a small seeded database
 * and collects, as lines of text, what looks wrong in their layout. The Catalogue fixture creates
 * the tables, fills them and points the process-wide application context at them, so it has to
 * exist before a window is created. For each window the test runs faultsOf on the opening view,
 * then turns the enabled tab pages and runs it again on the pages not yet seen. Faults gather in
 * one report that is asserted empty only at the end, so one run lists the problems of many
 * windows.
 */
#include "catalogue/catalogue_menu.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/tax_reference_tables.h"
#include "catalogue/ui/catalogue_windows.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_defaults.h"
#include "framework/ui/window_frame.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "stock/ui/stock_windows.h"
#include "treasury/treasury_schema.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The size each window is given before it is measured, and also the upper limit that faultsOf
// accepts.
const QSize kScreen(1280, 720);

// Qt's own parts of a compound widget (a spin box's line, a scroll area's viewport).
bool isQtPart(const QWidget *w)
{
    // Qt gives internal children names with this prefix, for example qt_scrollarea_viewport.
    if (w->objectName().startsWith(u"qt_"_s))
        return true;
    // The walk starts at the parent, so a grid is not skipped itself; only what lies beneath it
    // is.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p))
            return true; // a grid's own headers, corner button and cell editors
    }
    return false;
}

// Containers that place their children themselves, one over another or scrolled.
bool stacksItsChildren(const QWidget *w)
{
    // faultsOf asks this about a parent before it compares the children. A stacked widget, for
    // instance, gives its pages the same rectangle, which would otherwise be reported as one
    // control over another.
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QTabWidget *>(w) ||
           qobject_cast<const QStackedWidget *>(w) || qobject_cast<const QToolBar *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QSplitter *>(w);
}

// Falls back to the class name, so a fault on an unnamed widget can still be traced.
QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

bool insideScrolledContent(const QWidget *w, const QWidget *window)
{
    // Stops at the window, so a scroll area around the window itself would not excuse a control
    // that is cut off.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QScrollArea *>(p))
            return true;
    }
    return false;
}

// What a clerk would see as unfinished in the window as it opens.
QStringList faultsOf(QWidget *window)
{
    QStringList faults;
    // resize() does not go below a widget's minimum size, so a window that needs 1300 pixels of
    // width is still 1300 wide here and is reported.
    if (window->width() > kScreen.width() || window->height() > kScreen.height())
        faults << u"janela %1x%2 maior que a tela"_s.arg(window->width()).arg(window->height());
    const QRect bounds = window->rect();
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // isVisibleTo leaves out the pages of tabs not turned up, which is why the test calls this
        // function again after each turn. Child windows have a position of their own on the screen
        // and are not part of this layout.
        if (!w->isVisibleTo(window) || w->isWindow() || isQtPart(w))
            continue;
        // Content inside a scrolled area may lie outside the window: it scrolls into sight.
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!insideScrolledContent(w, window) && !bounds.contains(r))
            faults << u"%1 cortado fora da janela"_s.arg(nameOf(w));
        // Labels that wrap can use more lines, and picture labels have no text to cut, so only
        // single-line texts are measured.
        if (auto *label = qobject_cast<QLabel *>(w);
            label && !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull()) {
            // One pixel of tolerance: with a hint of 80, a width of 79 passes (80 < 80 is false)
            // and 78 is reported.
            if (label->width() + 1 < label->minimumSizeHint().width())
                faults << u"rótulo %1 (\"%2\") cortado"_s.arg(nameOf(w), label->text());
        }
        QWidget *parent = w->parentWidget();
        if (parent && !stacksItsChildren(parent) && !isQtPart(parent)) {
            for (QObject *o : parent->children()) {
                auto *sibling = qobject_cast<QWidget *>(o);
                // Comparing addresses takes each pair once and also rules out the widget itself;
                // without it, each overlap would appear twice with the names swapped.
                if (!sibling || sibling <= w || !sibling->isVisibleTo(window) ||
                    sibling->isWindow() || isQtPart(sibling))
                    continue;
                // Both rectangles are in the parent's coordinates. Neighbours that only touch do
                // not intersect.
                if (w->geometry().intersects(sibling->geometry()))
                    faults << u"%1 sobre %2"_s.arg(nameOf(w), nameOf(sibling));
            }
        }
    }
    // The status bar shows the user and the record, not the window's unit or class name.
    static const QRegularExpression internalName(u"^(U[FR]_\\w+|T(frm|F_|R_|rpt|qrp)\\w*)$"_s,
                                                 QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at both ends: a panel reading "TF_grupos" is reported, while a
    // sentence containing that name is not.
    for (QStatusBar *bar : window->findChildren<QStatusBar *>()) {
        for (QLabel *panel : bar->findChildren<QLabel *>()) {
            if (panel->isVisibleTo(window) && internalName.match(panel->text()).hasMatch())
                faults << u"barra de status mostra \"%1\""_s.arg(panel->text());
        }
    }
    static const QRegularExpression rawName(u"^[A-Z0-9_]+$"_s);
    // Accepts texts such as "2700", "-3" and "1.234,56". A date with slashes does not match, so it
    // makes its column a text column.
    static const QRegularExpression numberText(u"^-?[0-9.]*[0-9](,[0-9]+)?$"_s);
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        if (!grid->isVisibleTo(window) || !grid->model())
            continue;
        const QAbstractItemModel *model = grid->model();
        // Null for a grid over another kind of model; the title check is then skipped, but the
        // alignment check still runs.
        const auto *datasetModel = qobject_cast<const db::DatasetModel *>(model);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            // A title equal to its field name is a fault only if it looks like a raw column:
            // COD_PROD has an underscore and DESCRICAO is longer than four letters, while UNID
            // passes as a readable title.
            if (datasetModel && datasetModel->fieldAt(c) &&
                title == datasetModel->fieldAt(c)->FieldName() && rawName.match(title).hasMatch() &&
                (title.contains(u'_') || title.size() > 4))
                faults << u"grade %1 com o nome de coluna %2"_s.arg(nameOf(grid), title);
            bool numbers = false;
            bool right = true;
            // The first 20 rows are enough to judge a column and keep large grids quick.
            for (int r = 0; r < std::min(model->rowCount(), 20); ++r) {
                const QModelIndex i = model->index(r, c);
                const QString text = i.data().toString();
                if (text.isEmpty())
                    continue;
                // A single text that is no number settles the column as text, even after numeric
                // rows: "10", "20", "A3" ends with numbers false.
                if (!numberText.match(text).hasMatch()) {
                    numbers = false;
                    break;
                }
                numbers = true;
                // A model that gives no alignment yields 0 here, which counts as not
                // right-aligned.
                const auto align = Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt());
                right = right && (align & Qt::AlignRight);
            }
            // A column with no filled cell leaves numbers false and is not reported.
            if (numbers && !right)
                faults << u"grade %1: coluna de números \"%2\" à esquerda"_s.arg(nameOf(grid),
                                                                                 title);
        }
    }
    // Unnamed widgets share their class name, so different pairs can produce the same line.
    faults.removeDuplicates();
    return faults;
}

// A small catalogue: company 1 with branch 1, user 1 with every right, and products whose
// names start with accents.
struct Catalogue {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    catalogue::registerCatalogueSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, treasury::registerTreasurySchema,
                    purchasing::registerPurchasingSchema, pricing::registerPricingSchema,
                    payables::registerPayablesSchema, commercial::registerCommercialSchema,
                    inventory::registerInventorySchema}};
    // Bound to the database owned by t, so t must stay declared before it: members are initialised
    // in the order of declaration.
    db::Database &db = t.db();
    Catalogue()
    {
        catalogue::seedCatalogueMenu(db);
        catalogue::seedTabelasTributarias(db);
        db.exec(
            u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'DISTRIBUIDORA EXEMPLO')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, CRT, UF) VALUES (1, 1, 3, 'SP')"_s);
        db.exec(
            u"INSERT INTO CE_PARAMETRO (HAB_DIG_DESCR_PRODUTO, HAB_DIG_COD_PROD, HAB_EMPENHO,"
            " HAB_CUSTOPORFILIAL, EXIBE_COD_PROD_ALFANUMERICO) VALUES ('N', 'S', 'S', 'N', 'N')"_s);
        db.exec(u"INSERT INTO VD_PARAMETRO (TIPO_PESQ_PROD) VALUES (1)"_s);
        // The prices have one or two decimals and two names start with an accented capital, so
        // grids show mixed number lengths and non-ASCII text.
        const struct {
            int code;
            const char *description;
            double price;
        } products[] = {{10, "ÁGUA MINERAL SEM GÁS 500ML", 1.99},
                        {20, "ARROZ BRANCO TIPO 1 PACOTE 5KG", 27.5},
                        {30, "ÓLEO DE SOJA 900ML", 7.1}};
        for (const auto &p : products)
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_VENDA,"
                    " ESTOQUE) VALUES (1, ?, ?, 'UN', ?, 2700)"_s,
                    {p.code, QString::fromUtf8(p.description), p.price});
        // The context is static and keeps pointing at this database until the destructor clears
        // it. Company code 1 below matches the company of the rows inserted above.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"DISTRIBUIDORA EXEMPLO"_s;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ADMINISTRADOR"_s;
        user.active = true;
        db::TRyApplicationContext::SetUserData(user);
    }
    // The body runs before the members are destroyed, so the context lets go of the database while
    // it still exists.
    ~Catalogue() { db::TRyApplicationContext::SetConnections(nullptr); }
};

} // namespace

// Every stock and catalogue window, opened at 1280×720 as the program opens it: nothing cut
// off or drawn over another control, grids titled and numbers to the right, and each page fits
// a clerk's screens. With TARVO_PICTURES set, the pictures go there for a person to look at.
TEST(WindowPictures, StockAndCatalogueWindowsFitTheScreen)
{
    // Declared first and so destroyed last, after the message script and whatever else the test
    // holds.
    Catalogue c;
    ScriptedMessages boxes;
    ui::installGridDefaults(*qApp);
    ui::installFormLook(*qApp);
    // Only these areas' windows, whatever other tests of this program registered before.
    forgetFormClasses();
    stock::registerStockWindows();
    catalogue::registerCatalogueWindows();
    QStringList classes = registeredFormClasses();
    // Sorted so that the report keeps one order, whatever the order of registration.
    classes.sort();
    QStringList report;
    int opened = 0;
    for (const QString &name : classes) {
        // A window may delete itself while it is shown or its events run; the pointer then turns
        // null instead of dangling, and the check after the try block skips it.
        QPointer<QWidget> window;
        try {
            window = CriaFormPorNome(name);
            if (!window)
                continue;
            window->resize(kScreen);
            window->show();
            // Show and layout events must have run before positions and sizes mean anything.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        } catch (const std::exception &e) {
            // A window that throws becomes a line in the report and the loop goes on. If the
            // creation itself threw, the pointer is null and the delete does nothing.
            report << u"%1: não abriu (%2)"_s.arg(name, QString::fromUtf8(e.what()));
            delete window.data();
            continue;
        }
        if (!window)
            continue;
        ++opened;
        tarvo::testing::expectFitsClerkScreens(window, name);
        for (const QString &fault : faultsOf(window))
            report << name + u": "_s + fault;
        // Every page of the window's tabs as well (tabs inside a page too), turned without
        // running the window's page rules (they would ask about the record).
        int picture = 0;
        // A std::function rather than auto, because the lambda calls itself by name for the tabs
        // inside a page.
        std::function<void(QWidget *)> visit = [&](QWidget *scope) {
            for (QTabWidget *tabs : scope->findChildren<QTabWidget *>()) {
                if (!tabs->isVisibleTo(window))
                    continue;
                // Tabs inside another tab widget of this scope are that one's business.
                bool nested = false;
                // findChildren returns tab widgets at any depth. One with another tab widget
                // between it and the scope is left for the recursive call, where its page is the
                // scope.
                for (QWidget *p = tabs->parentWidget(); p && p != scope; p = p->parentWidget())
                    nested = nested || qobject_cast<QTabWidget *>(p);
                if (nested)
                    continue;
                // Silences only the tab widget's own signals. Its inner tab bar still tells it to
                // change, so the page really turns.
                const QSignalBlocker quiet(tabs);
                const int shown = tabs->currentIndex();
                for (int page = 0; page < tabs->count(); ++page) {
                    if (!tabs->isTabEnabled(page))
                        continue;
                    tabs->setCurrentIndex(page);
                    QCoreApplication::processEvents();
                    // The page that was already showing has been checked with the view that led
                    // here; only its inner tabs remain to be visited.
                    if (page != shown) {
                        const QString where =
                            u"%1 [%2]"_s.arg(name, tabs->tabText(page).remove(u'&').remove(u'.'));
                        // The counter runs through the whole window, so two pages with the same
                        // caption still get different names, such as "TF_x-1-Dados" and
                        // "TF_x-2-Dados".
                        const QString pageName =
                            u"%1-%2-%3"_s.arg(name)
                                .arg(++picture)
                                .arg(tabs->tabText(page).remove(u'&').remove(u'.').simplified());
                        tarvo::testing::expectFitsClerkScreens(window, pageName);
                        for (const QString &fault : faultsOf(window))
                            report << where + u": "_s + fault;
                    }
                    // Visited while this page is the current one, since tabs on a hidden page
                    // would fail the visibility test above.
                    visit(tabs->widget(page));
                }
                // Put back with the signals still blocked, so that later pages of an outer tab are
                // measured with the inner tabs as they opened.
                tabs->setCurrentIndex(shown);
            }
        };
        visit(window);
        window->close();
        delete window.data();
        // Emptied after each opened window, so that nothing left in it carries over to the next.
        boxes.clear();
    }
    // Without this floor, a run that created no windows would have an empty report and pass.
    EXPECT_GT(opened, 30);
    EXPECT_TRUE(report.isEmpty()) << report.join(u'\n').toStdString();
}
