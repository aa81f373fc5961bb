#include "catalogue/shelf_price_labels.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/report/canvas.h"

namespace tarvo::catalogue {

namespace {

constexpr double kRowHeight = 25.0;
constexpr int kRowsPerPage = 10;
constexpr double kFirstRowY = 10.0;
// Width of the box a price is right-aligned in, ending at its x.
constexpr double kPriceBox = 40.0;

report::Font font(double points, const QColor &colour)
{
    report::Font f;
    f.family = QStringLiteral("Arial Black");
    f.pointSize = points;
    f.colour = colour;
    return f;
}

void rightAligned(report::Canvas &c, double rightMm, double baselineMm, const QString &text,
                  const report::Font &f)
{
    report::Element &e = c.textOnBaseline(rightMm - kPriceBox, baselineMm, text, f);
    e.widthMm = kPriceBox;
    e.align = report::Align::Right;
}

// Prints one row with base y and returns the next row's base.
double printRow(report::Canvas &c, double y, const EtiquetaPreco &left, const EtiquetaPreco &right)
{
    const report::Font green = font(12, QColor(0, 128, 0));
    c.textOnBaseline(10, y + 7, left.descricao, green);
    c.textOnBaseline(98, y + 7, QStringLiteral("|"), green);
    c.textOnBaseline(100, y + 7, right.descricao, green);
    c.textOnBaseline(199, y + 7, QStringLiteral("|"), green);

    c.textOnBaseline(30, y + 11, left.marca, green);
    c.textOnBaseline(98, y + 11, QStringLiteral("|"), green);
    c.textOnBaseline(130, y + 11, right.marca, green);
    c.textOnBaseline(199, y + 11, QStringLiteral("|"), green);

    const report::Font red = font(24, QColor(Qt::red));
    rightAligned(c, 50, y + 21, left.preco, red);
    c.textOnBaseline(97, y + 21, QStringLiteral("|"), red);
    rightAligned(c, 140, y + 21, right.preco, red);
    c.textOnBaseline(199, y + 21, QStringLiteral("|"), font(10, QColor(Qt::red)));

    y += kRowHeight;
    c.line(10, y, 200, y);
    return y;
}

} // namespace

EtiquetaPreco MontaEtiquetaPreco(db::Dataset &produtos, bool imprimeMarca)
{
    EtiquetaPreco e;
    e.descricao = produtos.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().left(37);
    if (imprimeMarca)
        e.marca = produtos.FieldByName(QStringLiteral("DESC_MC")).AsString().trimmed();
    double price = produtos.FieldByName(QStringLiteral("VR_VENDA")).AsFloat();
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
        if (rowsOnPage == kRowsPerPage) {
            c.newPage();
            y = kFirstRowY;
            rowsOnPage = 0;
        } else if (c.pageNumber() == 0) {
            c.newPage();
        }
        y = printRow(c, y, left, right);
        ++rowsOnPage;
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
    if (pending)
        print(EtiquetaPreco());
    return c.takeDocument();
}

report::Document ImprimeEtiquetasPreco(db::Database &db, db::Dataset &produtos)
{
    const QVariant flag =
        db.scalar(QStringLiteral("SELECT HAB_DIG_DESCR_PRODUTO FROM CE_PARAMETRO"));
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
