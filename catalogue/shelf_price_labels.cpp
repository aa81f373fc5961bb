/*
 * Lays out price labels as a paged A4 document, two labels to a row and ten rows to a page. Each
 * dataset row becomes three texts through MontaEtiquetaPreco; the first label of a pair waits in a
 * local variable until the second arrives, then printRow draws both. Texts too wide for their
 * place are shrunk and then cut by fitted. The row count and the vertical position move together,
 * and both restart with each new page.
 */
#include "catalogue/shelf_price_labels.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/report/canvas.h"
#include "framework/report/text_metrics.h"

#include <algorithm>

namespace tarvo::catalogue {

namespace {

// All measures are in millimetres. Ten rows of 25 starting at 10 end at 260, inside the 297 of an
// A4 page, so changing the height or the count means redoing this sum.
constexpr double kRowHeight = 25.0;
constexpr int kRowsPerPage = 10;
constexpr double kFirstRowY = 10.0;
// Width of the box a price is right-aligned in, ending at its x.
constexpr double kPriceBox = 40.0;
// The line between the two labels of a row, the row's right edge, and the gap texts keep
// from them.
constexpr double kDividerMm = 98.0;
constexpr double kRightEdgeMm = 200.0;
constexpr double kInnerMarginMm = 1.5;

report::Font font(double points, const QColor &colour)
{
    report::Font f;
    f.family = QStringLiteral("Arial Black");
    f.pointSize = points;
    f.colour = colour;
    return f;
}

// A label's text in a box that ends at the label's edge: the font shrinks (to no less than
// `smallestPoints`) until the text fits, and what still does not fit is cut.
report::Element &fitted(report::Canvas &c, double xMm, double baselineMm, double widthMm,
                        QString text, report::Font f, report::Align align, double smallestPoints)
{
    // Goes down in half points; the max stops it exactly on the floor. A 12 point description with
    // a floor of 7 takes at most ten steps.
    while (f.pointSize > smallestPoints && report::textWidthMm(text, f) > widthMm)
        f.pointSize = std::max(smallestPoints, f.pointSize - 0.5);
    // Cutting starts only at the smallest font and leaves at least one character, so a very narrow
    // box cannot empty the text.
    while (text.size() > 1 && report::textWidthMm(text, f) > widthMm)
        text.chop(1);
    report::Element &e = c.textOnBaseline(xMm, baselineMm, text, f);
    e.widthMm = widthMm;
    e.align = align;
    return e;
}

// Prints one row with base y and returns the next row's base.
double printRow(report::Canvas &c, double y, const EtiquetaPreco &left, const EtiquetaPreco &right)
{
    using report::Align;
    const report::Font green = font(12, QColor(0, 128, 0));
    const report::Font brand = font(9, QColor(0, 128, 0));
    const report::Font red = font(24, QColor(Qt::red));
    // Holds references to the two labels, so it must not outlive this call. The left description
    // gets 98 - 1.5 - 10 = 86.5 mm and the right one 200 - 1.5 - 100 = 98.5 mm.
    const struct {
        const EtiquetaPreco &label;
        double leftMm;
        double brandMm;
        double priceRightMm;
        double rightMm;
    } labels[] = {{left, 10, 30, 50, kDividerMm}, {right, 100, 130, 140, kRightEdgeMm}};
    for (const auto &l : labels) {
        const double room = l.rightMm - kInnerMarginMm;
        fitted(c, l.leftMm, y + 7, room - l.leftMm, l.label.descricao, green, Align::Left, 7);
        fitted(c, l.brandMm, y + 12, room - l.brandMm, l.label.marca, brand, Align::Left, 6);
        // The box starts 40 mm before the price's right edge: 10 to 50 on the left label, 100 to
        // 140 on the right one.
        fitted(c, l.priceRightMm - kPriceBox, y + 21, kPriceBox, l.label.preco, red, Align::Right,
               12);
    }
    c.line(kDividerMm, y, kDividerMm, y + kRowHeight);
    c.line(kRightEdgeMm, y, kRightEdgeMm, y + kRowHeight);

    y += kRowHeight;
    c.line(10, y, kRightEdgeMm, y);
    return y;
}

} // namespace

EtiquetaPreco MontaEtiquetaPreco(db::Dataset &produtos, bool imprimeMarca)
{
    EtiquetaPreco e;
    // Trimmed before the cut, so leading blanks do not use up the 37 characters.
    e.descricao = produtos.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().left(37);
    if (imprimeMarca)
        e.marca = produtos.FieldByName(QStringLiteral("DESC_MC")).AsString().trimmed();
    double price = produtos.FieldByName(QStringLiteral("VR_VENDA")).AsFloat();
    // The list price is optional: FindField allows for a missing column, and a zero or negative
    // value keeps VR_VENDA. With VR_VENDA 10 and a list price of 9.5 the label shows 9.5; with 0
    // it shows 10.
    if (const db::Field *list = produtos.FindField(QStringLiteral("VR_VENDA_LSTPRC"))) {
        if (list->AsFloat() > 0)
            price = list->AsFloat();
    }
    e.preco = formatFloat(QStringLiteral("###,##0.00"), price);
    return e;
}

report::Document ImprimeEtiquetasPreco(db::Dataset &produtos, const QString &habDigDescrProduto)
{
    const bool imprimeMarca = habDigDescrProduto.trimmed() == QLatin1String("S");
    report::Canvas c(report::PageSetup::a4());
    double y = kFirstRowY;
    int rowsOnPage = 0;
    bool pending = false;
    EtiquetaPreco left;
    auto print = [&](const EtiquetaPreco &right) {
        // The page breaks just before the eleventh row, not after the tenth, so exactly twenty
        // products leave no blank page behind.
        if (rowsOnPage == kRowsPerPage) {
            c.newPage();
            y = kFirstRowY;
            rowsOnPage = 0;
        } else if (c.pageNumber() == 0) {
            // The first page is opened by the first row, so an empty dataset never asks for one.
            c.newPage();
        }
        y = printRow(c, y, left, right);
        ++rowsOnPage;
        // Cleared so that the next product starts a new pair on the left.
        left = EtiquetaPreco();
        pending = false;
    };
    for (produtos.First(); !produtos.Eof(); produtos.Next()) {
        const EtiquetaPreco label = MontaEtiquetaPreco(produtos, imprimeMarca);
        if (!pending) {
            left = label;
            pending = true;
        } else {
            print(label);
        }
    }
    // An odd number of products leaves one label waiting; it is printed beside an empty one, with
    // the row's lines still drawn in full.
    if (pending)
        print(EtiquetaPreco());
    return c.takeDocument();
}

report::Document ImprimeEtiquetasPreco(db::Database &db, db::Dataset &produtos)
{
    const QVariant flag =
        db.scalar(QStringLiteral("SELECT HAB_DIG_DESCR_PRODUTO FROM CE_PARAMETRO"));
    // A null parameter becomes an empty text, which is not "S", so the brand is left out.
    return ImprimeEtiquetasPreco(produtos, flag.isNull() ? QString() : flag.toString());
}

QString ImpressoraEtiquetasUsuario(db::Database &db, int empresa, int usuario)
{
    return db
        .scalar(QStringLiteral("SELECT CFG_PATHPRINTER_ETIQUETA FROM TUSUARIOS WHERE"
                               " COD_EMPRESA = ? AND COD_USER = ?"),
                {empresa, usuario})
        .toString()
        .trimmed();
}

} // namespace tarvo::catalogue
