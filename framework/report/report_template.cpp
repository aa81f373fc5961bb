/*
 * Converts a report template between three shapes: its own structure, the JSON text it is saved
 * as, and the BandReport that lays out rows. Writing leaves out many values equal to a default and
 * reading puts the same defaults back, so the constants and name tables at the top serve both
 * directions and must stay in step. Reading is strict: an unknown key, a wrong type or a property
 * that does not suit its item throws an Error naming the place. Running a template goes through
 * the BandReport and then, if asked, repeats each laid page down a sheet.
 */
#include "framework/report/report_template.h"

#include "framework/core/errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <utility>

namespace tarvo::report {

namespace {

// Stored under "formato" and compared exactly on reading, so changing it makes the texts already
// saved unreadable.
const QString kFormat = QStringLiteral("tarvo-modelo-relatorio");
// Only this version is read; raising it refuses the texts saved before unless templateFromText
// learns to accept them too.
constexpr int kVersion = 1;
// The writer omits a family or colour equal to this font's and the reader fills it in from here,
// so a change to Font's defaults changes how saved templates look. The same holds for the shade
// colour below.
const Font kDefaultFont;
const QColor kDefaultFill(230, 230, 230);

[[noreturn]] void fail(const QString &where, const QString &what)
{
    // An empty place gives just the message, as in "Modelo de relatório inválido: o texto está
    // vazio"; otherwise the place comes before it, as in "banda detalhe, item 2: ...".
    throw Error(QStringLiteral("Modelo de relatório inválido: ") +
                (where.isEmpty() ? what : where + QStringLiteral(": ") + what));
}

// --- Names in the text.

struct SourceName {
    TextSource source;
    const char *name;
};
// These names are the "tipo" of text items in saved templates, looked up by source when writing
// and by name when reading. A new source needs an entry here, or itemKind finds no name and the
// item cannot be saved.
constexpr SourceName kSources[] = {
    {TextSource::Literal, "texto"},     {TextSource::Field, "campo"},
    {TextSource::Sum, "soma"},          {TextSource::ReportSum, "somaRelatorio"},
    {TextSource::PageNumber, "pagina"}, {TextSource::PageCount, "paginas"},
};

struct BarcodeName {
    BarcodeType type;
    const char *name;
};
// A type without an entry would be written with no "simbologia" and read back as code128, so a new
// barcode type must be added here as well.
constexpr BarcodeName kBarcodes[] = {
    {BarcodeType::Code128, "code128"}, {BarcodeType::Ean13, "ean13"},
    {BarcodeType::Gs1_128, "gs1-128"}, {BarcodeType::Interleaved2of5, "i2de5"},
    {BarcodeType::Qr, "qr"},
};

// itemFromJson compares against these same words, so a change here has to be made there too.
QString alignName(Align a)
{
    switch (a) {
    case Align::Left:
        return QStringLiteral("esquerda");
    case Align::Center:
        return QStringLiteral("centro");
    case Align::Right:
        return QStringLiteral("direita");
    }
    return QString();
}

QString itemKind(const BandItem &item)
{
    // A text element is named by where its value comes from, not by its kind, so the single "tipo"
    // key carries both. An empty result means the item has no saved form, as with images, and
    // itemToJson turns it into an error.
    switch (item.element.kind) {
    case ElementKind::Text:
        for (const SourceName &s : kSources)
            if (s.source == item.source)
                return QString::fromLatin1(s.name);
        break;
    case ElementKind::Line:
        return QStringLiteral("linha");
    case ElementKind::Box:
        return QStringLiteral("caixa");
    case ElementKind::Shade:
        return QStringLiteral("sombra");
    case ElementKind::Barcode:
        return QStringLiteral("codigoBarras");
    case ElementKind::Image:
        break;
    }
    return QString();
}

QString colourName(const QColor &c)
{
    // An opaque colour is written as "#rrggbb", so the default fill of 230, 230, 230 would be
    // "#e6e6e6"; any transparency adds the alpha in front, "#aarrggbb". Reader::colour accepts
    // both forms.
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// --- Writing.

QJsonObject itemToJson(const BandItem &item, const QString &where)
{
    const Element &e = item.element;
    const QString kind = itemKind(item);
    if (kind.isEmpty())
        fail(where, QStringLiteral("imagens não podem ser gravadas em modelos"));
    QJsonObject o;
    o.insert(QStringLiteral("tipo"), kind);
    o.insert(QStringLiteral("x"), e.xMm);
    o.insert(QStringLiteral("y"), e.yMm);
    o.insert(QStringLiteral("largura"), e.widthMm);
    o.insert(QStringLiteral("altura"), e.heightMm);
    const bool text = e.kind == ElementKind::Text;
    if (text || e.kind == ElementKind::Barcode) {
        // "%1" is what the reader assumes when "texto" is missing, so it is left out, except for
        // literal items, whose text is their whole content and is written even when it happens to
        // be "%1".
        if ((text && item.source == TextSource::Literal) || item.pattern != QLatin1String("%1"))
            o.insert(QStringLiteral("texto"), item.pattern);
        if (!item.field.isEmpty())
            o.insert(QStringLiteral("campo"), item.field);
        if (!item.mask.isEmpty())
            o.insert(QStringLiteral("mascara"), item.mask);
    }
    if (text) {
        QJsonObject f;
        // The size is written even when it is the default, so the "fonte" object is never empty
        // and a later change of the default size leaves saved items alone.
        f.insert(QStringLiteral("tamanho"), e.font.pointSize);
        if (e.font.bold)
            f.insert(QStringLiteral("negrito"), true);
        if (e.font.family != kDefaultFont.family)
            f.insert(QStringLiteral("familia"), e.font.family);
        if (e.font.colour != kDefaultFont.colour)
            f.insert(QStringLiteral("cor"), colourName(e.font.colour));
        o.insert(QStringLiteral("fonte"), f);
        if (e.align != Align::Left)
            o.insert(QStringLiteral("alinhamento"), alignName(e.align));
        if (item.wrap)
            o.insert(QStringLiteral("quebraLinhas"), true);
    }
    // Written for each line and box, so the reader's fallback thickness matters only for texts
    // that leave it out.
    if (e.kind == ElementKind::Line || e.kind == ElementKind::Box)
        o.insert(QStringLiteral("espessura"), e.penMm);
    if (e.kind == ElementKind::Shade && e.fill != kDefaultFill)
        o.insert(QStringLiteral("preenchimento"), colourName(e.fill));
    if (e.kind == ElementKind::Barcode) {
        for (const BarcodeName &b : kBarcodes)
            if (b.type == e.barcode)
                o.insert(QStringLiteral("simbologia"), QString::fromLatin1(b.name));
    }
    if (item.alternateRows)
        o.insert(QStringLiteral("linhasAlternadas"), true);
    // Stored the other way round, as "oculto", so that the usual visible item needs no key;
    // itemFromJson negates it back.
    if (!item.visible)
        o.insert(QStringLiteral("oculto"), true);
    return o;
}

QJsonObject bandToJson(const TemplateBand &band, const QString &where)
{
    QJsonObject o;
    o.insert(QStringLiteral("altura"), band.heightMm);
    QJsonArray items;
    int n = 0;
    // Items are numbered from 1 in error messages, the same way bandFromJson counts them.
    for (const BandItem &item : band.items)
        items.append(itemToJson(item, where + QStringLiteral(", item %1").arg(++n)));
    o.insert(QStringLiteral("itens"), items);
    return o;
}

// --- Reading.

class Reader {
public:
    Reader(const QJsonObject &o, QString where) : o_(o), where_(std::move(where)) {}

    // Every key must be one the object may have.
    void only(std::initializer_list<const char *> keys) const
    {
        // Without this a misspelt key would be ignored and its property would quietly take the
        // default; here the load stops and names the key.
        for (auto it = o_.begin(); it != o_.end(); ++it) {
            bool known = false;
            for (const char *k : keys)
                known = known || it.key() == QLatin1String(k);
            if (!known)
                fail(where_, QStringLiteral("propriedade desconhecida \"%1\"").arg(it.key()));
        }
    }
    bool has(const char *key) const { return o_.contains(QLatin1String(key)); }
    double number(const char *key, double fallback, bool required = false) const
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        // Only an absent key takes the fallback. An explicit null is not undefined, so it goes on
        // to the type check and fails there; the other getters treat it the same way.
        if (v.isUndefined()) {
            if (required)
                fail(where_, QStringLiteral("falta a propriedade \"%1\"").arg(QLatin1String(key)));
            return fallback;
        }
        // Values that are not finite stop here because a NaN would pass a later test such as v <
        // 0.0.
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            fail(where_, QStringLiteral("\"%1\" deve ser um número").arg(QLatin1String(key)));
        return v.toDouble();
    }
    double measure(const char *key, double fallback, bool required = false) const
    {
        const double v = number(key, fallback, required);
        // Zero is accepted, so callers that need a real extent must check for it themselves, as
        // the margin test in templateFromText does for the page.
        if (v < 0.0)
            fail(where_, QStringLiteral("\"%1\" não pode ser negativo").arg(QLatin1String(key)));
        return v;
    }
    QString text(const char *key, const QString &fallback = QString(), bool required = false) const
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required)
                fail(where_, QStringLiteral("falta a propriedade \"%1\"").arg(QLatin1String(key)));
            return fallback;
        }
        if (!v.isString())
            fail(where_, QStringLiteral("\"%1\" deve ser um texto").arg(QLatin1String(key)));
        return v.toString();
    }
    bool flag(const char *key) const
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return false;
        if (!v.isBool())
            fail(where_, QStringLiteral("\"%1\" deve ser true ou false").arg(QLatin1String(key)));
        return v.toBool();
    }
    QJsonObject object(const char *key, bool required = false) const
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        // A required object that is missing falls through to the type check below, so it is
        // reported as not being an object.
        if (v.isUndefined() && !required)
            return {};
        if (!v.isObject())
            fail(where_, QStringLiteral("\"%1\" deve ser um objeto").arg(QLatin1String(key)));
        return v.toObject();
    }
    QJsonArray array(const char *key) const
    {
        const QJsonValue v = o_.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail(where_, QStringLiteral("\"%1\" deve ser uma lista").arg(QLatin1String(key)));
        return v.toArray();
    }
    QColor colour(const char *key, const QColor &fallback) const
    {
        // An empty string counts the same as a missing key and gives the fallback.
        const QString name = text(key);
        if (name.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(name);
        // QColor::fromString also understands colour names, so "red" would be valid; the leading
        // '#' is demanded to keep to the forms colourName writes.
        if (!c.isValid() || !name.startsWith(u'#'))
            fail(where_, QStringLiteral("cor inválida \"%1\"").arg(name));
        return c;
    }
    const QString &where() const { return where_; }

private:
    // Held by value, so a reader can be built from a temporary such as value.toObject().
    QJsonObject o_;
    QString where_;
};

BandItem itemFromJson(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        fail(where, QStringLiteral("cada item deve ser um objeto"));
    const Reader r(value.toObject(), where);
    // This first pass lets through the keys of all item kinds together; the refuse calls further
    // down then narrow them to the kind at hand, which is known only after "tipo" is read.
    r.only({"tipo", "x", "y", "largura", "altura", "texto", "campo", "mascara", "fonte",
            "alinhamento", "quebraLinhas", "espessura", "preenchimento", "simbologia",
            "linhasAlternadas", "oculto"});
    const QString kind = r.text("tipo", QString(), true);
    BandItem item;
    item.visible = !r.flag("oculto");
    Element &e = item.element;
    bool text = false;
    // A "tipo" found in the table settles both the kind and the source; one not found must be
    // among the shapes or the barcode below.
    for (const SourceName &s : kSources) {
        if (kind == QLatin1String(s.name)) {
            text = true;
            e.kind = ElementKind::Text;
            item.source = s.source;
        }
    }
    if (!text) {
        if (kind == QLatin1String("linha"))
            e.kind = ElementKind::Line;
        else if (kind == QLatin1String("caixa"))
            e.kind = ElementKind::Box;
        else if (kind == QLatin1String("sombra"))
            e.kind = ElementKind::Shade;
        else if (kind == QLatin1String("codigoBarras"))
            e.kind = ElementKind::Barcode;
        else
            fail(where, QStringLiteral("tipo de item desconhecido \"%1\"").arg(kind));
    }
    // The position is required but may be negative, unlike the size of anything other than a line.
    e.xMm = r.number("x", 0.0, true);
    e.yMm = r.number("y", 0.0, true);
    // Lines keep their direction in the signed width and height.
    const bool line = e.kind == ElementKind::Line;
    e.widthMm = line ? r.number("largura", 0.0) : r.measure("largura", 0.0);
    e.heightMm = line ? r.number("altura", 0.0) : r.measure("altura", 0.0);

    const bool barcode = e.kind == ElementKind::Barcode;
    // Reports a key that is valid in some item but has no meaning in this one: "fonte" in a
    // "caixa" fails with "\"fonte\" não se aplica a caixa" instead of being dropped at the next
    // save.
    const auto refuse = [&r](std::initializer_list<const char *> keys, const QString &what) {
        for (const char *k : keys)
            if (r.has(k))
                fail(r.where(),
                     QStringLiteral("\"%1\" não se aplica a %2").arg(QLatin1String(k), what));
    };
    // Barcodes share text, field and mask with text items because their content is built from the
    // same three, but they take none of the font or alignment keys refused next.
    if (!text && !barcode)
        refuse({"texto", "campo", "mascara"}, kind);
    if (!text)
        refuse({"fonte", "alinhamento", "quebraLinhas"}, kind);
    if (!line && e.kind != ElementKind::Box)
        refuse({"espessura"}, kind);
    if (e.kind != ElementKind::Shade)
        refuse({"preenchimento"}, kind);
    if (!barcode)
        refuse({"simbologia"}, kind);

    // Read for shapes too: their keys were refused above, so they simply get "%1" and empty
    // strings.
    item.pattern = r.text("texto", QStringLiteral("%1"));
    item.field = r.text("campo");
    item.mask = r.text("mascara");
    const bool needsField =
        text && (item.source == TextSource::Field || item.source == TextSource::Sum ||
                 item.source == TextSource::ReportSum);
    // A field or sum item without a field could never show a value. Literal and page number items
    // may leave it out, and so may a barcode, which then falls back to its own text.
    if (needsField && item.field.trimmed().isEmpty())
        fail(where, QStringLiteral("o item \"%1\" precisa de um campo").arg(kind));
    if (barcode) {
        // A barcode's "tipo" says nothing about its source, so the source is derived: with a field
        // it is Field, without one Literal. The writer does not store it, which means any other
        // source on a barcode comes back as one of these two.
        item.source = item.field.isEmpty() ? TextSource::Literal : TextSource::Field;
        const QString symbology = r.text("simbologia", QStringLiteral("code128"));
        bool found = false;
        for (const BarcodeName &b : kBarcodes) {
            if (symbology == QLatin1String(b.name)) {
                e.barcode = b.type;
                found = true;
            }
        }
        if (!found)
            fail(where, QStringLiteral("simbologia desconhecida \"%1\"").arg(symbology));
    }
    if (text) {
        // A missing "fonte" gives an empty object, and each property then takes its default, so a
        // text item may leave the whole font out.
        const Reader f(r.object("fonte"), where + QStringLiteral(", fonte"));
        f.only({"tamanho", "negrito", "familia", "cor"});
        e.font.pointSize = f.number("tamanho", kDefaultFont.pointSize);
        // Both ends are allowed: 1 and 200 pass, 0.5 and 201 fail.
        if (e.font.pointSize < 1.0 || e.font.pointSize > 200.0)
            fail(f.where(), QStringLiteral("tamanho da fonte fora de 1 a 200"));
        e.font.bold = f.flag("negrito");
        e.font.family = f.text("familia", kDefaultFont.family);
        e.font.colour = f.colour("cor", kDefaultFont.colour);
        const QString align = r.text("alinhamento", QStringLiteral("esquerda"));
        if (align == QLatin1String("esquerda"))
            e.align = Align::Left;
        else if (align == QLatin1String("centro"))
            e.align = Align::Center;
        else if (align == QLatin1String("direita"))
            e.align = Align::Right;
        else
            fail(where, QStringLiteral("alinhamento desconhecido \"%1\"").arg(align));
        item.wrap = r.flag("quebraLinhas");
    }
    // The fallback is in millimetres, like the other measures, and zero passes.
    if (line || e.kind == ElementKind::Box)
        e.penMm = r.measure("espessura", 0.2);
    if (e.kind == ElementKind::Shade)
        e.fill = r.colour("preenchimento", kDefaultFill);
    item.alternateRows = r.flag("linhasAlternadas");
    return item;
}

TemplateBand bandFromJson(const Reader &parent, const char *key, const QString &where)
{
    TemplateBand band;
    // An absent band is a default TemplateBand, not an error, which matches templateToText leaving
    // out bands with no height and no items.
    if (!parent.has(key))
        return band;
    const Reader r(parent.object(key), where);
    r.only({"altura", "itens"});
    // Both keys are optional: a missing height reads as zero and a missing list as no items.
    band.heightMm = r.measure("altura", 0.0);
    const QJsonArray items = r.array("itens");
    for (qsizetype i = 0; i < items.size(); ++i)
        band.items.push_back(
            itemFromJson(items.at(i), where + QStringLiteral(", item %1").arg(i + 1)));
    return band;
}

void copyBand(const Band &from, TemplateBand &to)
{
    to.heightMm = from.heightMm();
    to.items = from.elements();
}

void fillBand(const TemplateBand &from, Band &to)
{
    // Items are added to whatever the target holds, so it must be a band that is still empty, as
    // those of the new report in toReport are.
    to.height(from.heightMm);
    for (const BandItem &item : from.items)
        to.add(item);
}

} // namespace

QString bandCaption(BandKind kind, const QString &groupField)
{
    switch (kind) {
    case BandKind::Title:
        return QStringLiteral("Título");
    case BandKind::PageHeader:
        return QStringLiteral("Cabeçalho da página");
    case BandKind::GroupHeader:
        return QStringLiteral("Cabeçalho do grupo ") + groupField;
    case BandKind::Detail:
        return QStringLiteral("Detalhe");
    case BandKind::GroupFooter:
        return QStringLiteral("Rodapé do grupo ") + groupField;
    case BandKind::Summary:
        return QStringLiteral("Resumo");
    case BandKind::PageFooter:
        return QStringLiteral("Rodapé da página");
    }
    return QString();
}

std::vector<ReportTemplate::BandRef> ReportTemplate::bands()
{
    // The pointers lead into this template, so edits through them change it directly. Those of the
    // groups stop being valid once groups are added or removed; the list must then be asked for
    // again. The index is -1 for a band that belongs to no group.
    std::vector<BandRef> out{{BandKind::Title, -1, &title},
                             {BandKind::PageHeader, -1, &pageHeader}};
    for (std::size_t i = 0; i < groups.size(); ++i)
        out.push_back({BandKind::GroupHeader, int(i), &groups[i].header});
    out.push_back({BandKind::Detail, -1, &detail});
    // Footers close from the innermost group outwards: with two groups the order is header 0,
    // header 1, detail, footer 1, footer 0. The test comes before the decrement, so the unsigned
    // index never wraps and an empty list runs no turn.
    for (std::size_t i = groups.size(); i-- > 0;)
        out.push_back({BandKind::GroupFooter, int(i), &groups[i].footer});
    out.push_back({BandKind::Summary, -1, &summary});
    out.push_back({BandKind::PageFooter, -1, &pageFooter});
    return out;
}

BandReport ReportTemplate::toReport() const
{
    PageSetup setup = page;
    // The report is laid out on one copy's share of the sheet: 297 mm with two copies gives pages
    // of 148.5 mm, each keeping the full margins. The max keeps a count of zero or less from
    // dividing wrongly.
    setup.heightMm = page.heightMm / std::max(1, copiesPerSheet);
    BandReport report(setup);
    fillBand(title, report.title());
    fillBand(pageHeader, report.pageHeader());
    fillBand(detail, report.detail());
    fillBand(summary, report.summary());
    fillBand(pageFooter, report.pageFooter());
    for (const TemplateGroup &g : groups) {
        GroupLevel &level = report.addGroup(g.grouping.keyField);
        // Copies the whole grouping, since addGroup was given only the key field and the
        // keep-together and new-page choices have to come along.
        level.grouping = g.grouping;
        fillBand(g.header, level.header);
        fillBand(g.footer, level.footer);
    }
    return report;
}

ReportTemplate ReportTemplate::fromReport(const BandReport &report)
{
    ReportTemplate t;
    // The page is taken as the report has it, and the copies per sheet and the data source stay at
    // their defaults. A report made by toReport for two copies on 297 mm therefore comes back with
    // a 148.5 mm page, not as the template it came from.
    t.page = report.setup();
    copyBand(report.title(), t.title);
    copyBand(report.pageHeader(), t.pageHeader);
    copyBand(report.detail(), t.detail);
    copyBand(report.summary(), t.summary);
    copyBand(report.pageFooter(), t.pageFooter);
    for (int level = 0; level < report.groupLevels(); ++level) {
        const GroupLevel &g = report.group(level);
        TemplateGroup group;
        group.grouping = g.grouping;
        copyBand(g.header, group.header);
        copyBand(g.footer, group.footer);
        t.groups.push_back(std::move(group));
    }
    return t;
}

QString templateToText(const ReportTemplate &t)
{
    QJsonObject root;
    root.insert(QStringLiteral("formato"), kFormat);
    root.insert(QStringLiteral("versao"), kVersion);
    QJsonObject page;
    page.insert(QStringLiteral("largura"), t.page.widthMm);
    page.insert(QStringLiteral("altura"), t.page.heightMm);
    page.insert(QStringLiteral("esquerda"), t.page.leftMm);
    page.insert(QStringLiteral("topo"), t.page.topMm);
    page.insert(QStringLiteral("direita"), t.page.rightMm);
    page.insert(QStringLiteral("base"), t.page.bottomMm);
    if (t.copiesPerSheet != 1)
        page.insert(QStringLiteral("copiasPorFolha"), t.copiesPerSheet);
    root.insert(QStringLiteral("pagina"), page);
    if (!t.dataSource.isEmpty())
        root.insert(QStringLiteral("fonteDados"), t.dataSource);
    // Skips a band only when it has neither height nor items; one with height alone is blank space
    // on the paper and must be kept. The key doubles as the place named in errors.
    const auto band = [&root](const char *key, const TemplateBand &b) {
        if (b.heightMm > 0.0 || !b.items.empty())
            root.insert(QLatin1String(key),
                        bandToJson(b, QStringLiteral("banda ") + QLatin1String(key)));
    };
    band("titulo", t.title);
    band("cabecalhoPagina", t.pageHeader);
    band("detalhe", t.detail);
    band("resumo", t.summary);
    band("rodapePagina", t.pageFooter);
    if (!t.groups.empty()) {
        QJsonArray groups;
        int n = 0;
        for (const TemplateGroup &g : t.groups) {
            const QString where = QStringLiteral("grupo %1").arg(++n);
            QJsonObject o;
            o.insert(QStringLiteral("campo"), g.grouping.keyField);
            if (g.grouping.keepTogether)
                o.insert(QStringLiteral("manterJunto"), true);
            if (g.grouping.newPagePerGroup)
                o.insert(QStringLiteral("novaPagina"), true);
            // Unlike the page's bands, both bands of a group are written even when they are empty.
            o.insert(QStringLiteral("cabecalho"),
                     bandToJson(g.header, where + QStringLiteral(", cabeçalho")));
            o.insert(QStringLiteral("rodape"),
                     bandToJson(g.footer, where + QStringLiteral(", rodapé")));
            groups.append(o);
        }
        root.insert(QStringLiteral("grupos"), groups);
    }
    // QJsonObject keeps its keys sorted, so the order of the inserts above does not show in the
    // text.
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

ReportTemplate templateFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        fail(QString(), QStringLiteral("o texto está vazio"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // The position counts bytes of the UTF-8 form, so each accented letter before the error moves
    // it one further than a count of characters would.
    if (error.error != QJsonParseError::NoError)
        fail(QString(), QStringLiteral("texto mal formado na posição %1 (%2)")
                            .arg(error.offset)
                            .arg(error.errorString()));
    if (!doc.isObject())
        fail(QString(), QStringLiteral("o texto não descreve um modelo"));
    const Reader root(doc.object(), QString());
    // Checked before the list of allowed keys, so that some unrelated JSON object is told it is
    // not a template instead of being faulted for its first unknown property.
    if (root.text("formato") != kFormat)
        fail(QString(), QStringLiteral("o texto não é um modelo de relatório deste sistema"));
    root.only({"formato", "versao", "pagina", "titulo", "cabecalhoPagina", "detalhe", "resumo",
               "rodapePagina", "grupos", "fonteDados"});
    const double version = root.number("versao", 0.0, true);
    if (version != kVersion)
        fail(QString(), QStringLiteral("versão %1 não suportada").arg(version));

    ReportTemplate t;
    t.dataSource = root.text("fonteDados").trimmed();
    const Reader page(root.object("pagina", true), QStringLiteral("página"));
    page.only({"largura", "altura", "esquerda", "topo", "direita", "base", "copiasPorFolha"});
    t.page.widthMm = page.measure("largura", 0.0, true);
    t.page.heightMm = page.measure("altura", 0.0, true);
    t.page.leftMm = page.measure("esquerda", 0.0);
    t.page.topMm = page.measure("topo", 0.0);
    t.page.rightMm = page.measure("direita", 0.0);
    t.page.bottomMm = page.measure("base", 0.0);
    const double copies = page.number("copiasPorFolha", 1.0);
    // Tested while still a double, so 2.5 is refused instead of being cut to 2, and the conversion
    // below is exact.
    if (copies != std::floor(copies) || copies < 1.0 || copies > 10.0)
        fail(page.where(), QStringLiteral("\"copiasPorFolha\" deve ser um inteiro de 1 a 10"));
    t.copiesPerSheet = int(copies);
    // The height is judged per copy: 297 mm with three copies leaves 99 mm each, so margins of 50
    // and 49 mm are refused. The >= also catches a width or height of zero, which measure() lets
    // pass.
    if (t.page.leftMm + t.page.rightMm >= t.page.widthMm ||
        t.page.topMm + t.page.bottomMm >= t.page.heightMm / t.copiesPerSheet)
        fail(page.where(), QStringLiteral("as margens não deixam área para imprimir"));

    t.title = bandFromJson(root, "titulo", QStringLiteral("banda titulo"));
    t.pageHeader = bandFromJson(root, "cabecalhoPagina", QStringLiteral("banda cabecalhoPagina"));
    t.detail = bandFromJson(root, "detalhe", QStringLiteral("banda detalhe"));
    t.summary = bandFromJson(root, "resumo", QStringLiteral("banda resumo"));
    t.pageFooter = bandFromJson(root, "rodapePagina", QStringLiteral("banda rodapePagina"));
    // The order of the list is the nesting, outermost group first, and toReport adds the levels in
    // that same order.
    const QJsonArray groups = root.array("grupos");
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString where = QStringLiteral("grupo %1").arg(i + 1);
        if (!groups.at(i).isObject())
            fail(where, QStringLiteral("cada grupo deve ser um objeto"));
        const Reader g(groups.at(i).toObject(), where);
        g.only({"campo", "manterJunto", "novaPagina", "cabecalho", "rodape"});
        TemplateGroup group;
        // A missing key fails inside text(); one that is present but blank gets past it and is
        // caught by the test that follows the trim.
        group.grouping.keyField = g.text("campo", QString(), true).trimmed();
        if (group.grouping.keyField.isEmpty())
            fail(where, QStringLiteral("falta o campo do grupo"));
        group.grouping.keepTogether = g.flag("manterJunto");
        group.grouping.newPagePerGroup = g.flag("novaPagina");
        group.header = bandFromJson(g, "cabecalho", where + QStringLiteral(", cabeçalho"));
        group.footer = bandFromJson(g, "rodape", where + QStringLiteral(", rodapé"));
        t.groups.push_back(std::move(group));
    }
    return t;
}

Document runTemplate(const ReportTemplate &t, const std::vector<Row> &rows)
{
    const BandReport report = t.toReport();
    ReportRun run(report);
    for (const Row &row : rows)
        run.addRow(row);
    Document laid = run.finish();
    // With one copy the laid pages already have the full sheet's height and need no further work.
    if (t.copiesPerSheet <= 1)
        return laid;
    // Each laid page goes on its own sheet, repeated down it.
    Document sheets;
    // The sheets take the template's full page, because the setup of the laid document has the
    // height of a single copy.
    sheets.setup = t.page;
    // For two copies on 297 mm the step is 148.5 mm, so an element at 10 mm is placed at 10 and
    // again at 158.5 mm.
    const double step = t.page.heightMm / t.copiesPerSheet;
    for (const Page &page : laid.pages) {
        Page sheet;
        for (int copy = 0; copy < t.copiesPerSheet; ++copy) {
            // Taken by value: each copy shifts its own element, and the laid page stays unshifted
            // for the next turn.
            for (Element e : page.elements) {
                e.yMm += copy * step;
                sheet.elements.push_back(std::move(e));
            }
        }
        sheets.pages.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace tarvo::report
