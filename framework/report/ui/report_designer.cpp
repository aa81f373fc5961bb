/*
 * Lets the user edit a report template in a dialog, working directly on its bands and items.
 * Choosing a band fills the item table, choosing an item fills the property editors, and an edit
 * there goes back to the item at once and is repeated in its table row. The indexes band_ and
 * item_ say what is being edited; band() and item() turn them into pointers, null when nothing is
 * chosen. While loading_ is set, values put into the widgets by code are not taken for edits.
 * Closing asks about changes once, in done().
 */
#include "framework/report/ui/report_designer.h"

#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/tarvo_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::report {

namespace {

// The kinds offered for an item, in the order of the type list.
enum Kind { KText, KField, KSum, KPage, KLine, KBox, KBarcode };

// The element's kind decides first; the source matters for text elements alone. Several stored
// kinds share one entry: a shade or an image counts as a box, an average or a count as a sum.
// applyProperties leaves their stored kind and source alone while the chosen type stays the same,
// so showing a shade as a box does not turn it into one.
Kind kindOf(const BandItem &item)
{
    switch (item.element.kind) {
    case ElementKind::Line:
        return KLine;
    case ElementKind::Box:
    case ElementKind::Shade:
    case ElementKind::Image:
        return KBox;
    case ElementKind::Barcode:
        return KBarcode;
    case ElementKind::Text:
        break;
    }
    switch (item.source) {
    case TextSource::Field:
        return KField;
    case TextSource::Sum:
    case TextSource::ReportSum:
    case TextSource::PageSum:
    case TextSource::Computed:
    case TextSource::Count:
    case TextSource::Average:
    case TextSource::Last:
        return KSum;
    case TextSource::PageNumber:
    case TextSource::PageCount:
        return KPage;
    case TextSource::Literal:
        break;
    }
    return KText;
}

QString kindCaption(Kind k)
{
    static const char *const captions[] = {"Texto", "Campo",           "Soma", "Página", "Linha",
                                           "Caixa", "Código de barras"};
    return QString::fromUtf8(captions[k]);
}

// What the text box edits: the pattern of texts and page numbers, else the field.
bool editsPattern(Kind k)
{
    return k == KText || k == KPage;
}

// A line or box has no text, and a barcode without a field shows its pattern. The || binds tighter
// than the ?:, so the whole condition picks between pattern and field.
QString shownText(const BandItem &item)
{
    const Kind k = kindOf(item);
    if (k == KLine || k == KBox)
        return QString();
    return editsPattern(k) || (k == KBarcode && item.field.isEmpty()) ? item.pattern : item.field;
}

QDoubleSpinBox *measure(QWidget *parent, const char *name, double min, double max)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// Millimetres of height for a font size in points: 10 gives 10 * 0.3528 * 1.25 = 4.41.
double textHeight(double pointSize)
{
    return pointSize * 0.3528 * 1.25;
}

} // namespace

ReportDesigner::ReportDesigner(ReportTemplate design, const QString &caption,
                               std::vector<Row> sampleRows, QWidget *parent)
    : QDialog(parent), design_(std::move(design)), rows_(std::move(sampleRows))
{
    setObjectName(QStringLiteral("frmReportDesigner"));
    setWindowTitle(caption);
    resize(1000, 620);
    auto *main = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Bandas"), this));
    lstBandas = new QListWidget(this);
    lstBandas->setObjectName(QStringLiteral("lstBandas"));
    lstBandas->setMaximumWidth(260);
    left->addWidget(lstBandas, 1);
    auto *alturaForm = new QFormLayout;
    edtAlturaBanda = measure(this, "edtAlturaBanda", 0.0, 300.0);
    alturaForm->addRow(QStringLiteral("Altura da banda"), edtAlturaBanda);
    left->addLayout(alturaForm);
    main->addLayout(left);

    auto *middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Itens da banda"), this));
    grdItens = new QTableWidget(0, 4, this);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->setHorizontalHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Texto/Campo"),
                                         QStringLiteral("X"), QStringLiteral("Y")});
    grdItens->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::SingleSelection);
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->verticalHeader()->hide();
    middle->addWidget(grdItens, 1);
    auto *buttons = new QHBoxLayout;
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar item"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnRemover = new QPushButton(QStringLiteral("Remover item"), this);
    btnRemover->setObjectName(QStringLiteral("btnRemover"));
    btnPreview = new QPushButton(QStringLiteral("Visualizar"), this);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    buttons->addWidget(btnAdicionar);
    buttons->addWidget(btnRemover);
    buttons->addStretch(1);
    buttons->addWidget(btnPreview);
    buttons->addWidget(btnFechar);
    middle->addLayout(buttons);
    main->addLayout(middle, 1);

    auto *props = new QGroupBox(QStringLiteral("Propriedades do item"), this);
    props->setObjectName(QStringLiteral("grbPropriedades"));
    props->setMinimumWidth(300);
    auto *form = new QFormLayout(props);
    cbxTipo = new QComboBox(props);
    cbxTipo->setObjectName(QStringLiteral("cbxTipo"));
    // The combo index equals the Kind value, and showItem and applyProperties rely on that, so the
    // entries must follow the enum order.
    for (int k = KText; k <= KBarcode; ++k)
        cbxTipo->addItem(kindCaption(Kind(k)));
    edtTexto = new QLineEdit(props);
    edtTexto->setObjectName(QStringLiteral("edtTexto"));
    edtX = measure(props, "edtX", -300.0, 300.0);
    edtY = measure(props, "edtY", -300.0, 300.0);
    edtLargura = measure(props, "edtLargura", -300.0, 300.0);
    edtAltura = measure(props, "edtAltura", -300.0, 300.0);
    edtFonte = new QDoubleSpinBox(props);
    edtFonte->setObjectName(QStringLiteral("edtFonte"));
    edtFonte->setRange(1.0, 200.0);
    edtFonte->setDecimals(1);
    ckbNegrito = new QCheckBox(QStringLiteral("Negrito"), props);
    ckbNegrito->setObjectName(QStringLiteral("ckbNegrito"));
    cbxAlinhamento = new QComboBox(props);
    cbxAlinhamento->setObjectName(QStringLiteral("cbxAlinhamento"));
    cbxAlinhamento->addItems(
        {QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")});
    edtMascara = new QLineEdit(props);
    edtMascara->setObjectName(QStringLiteral("edtMascara"));
    form->addRow(QStringLiteral("Tipo"), cbxTipo);
    form->addRow(QStringLiteral("Texto/Campo"), edtTexto);
    form->addRow(QStringLiteral("X"), edtX);
    form->addRow(QStringLiteral("Y"), edtY);
    form->addRow(QStringLiteral("Largura"), edtLargura);
    form->addRow(QStringLiteral("Altura"), edtAltura);
    form->addRow(QStringLiteral("Tamanho da fonte"), edtFonte);
    form->addRow(QString(), ckbNegrito);
    form->addRow(QStringLiteral("Alinhamento"), cbxAlinhamento);
    form->addRow(QStringLiteral("Máscara"), edtMascara);
    main->addWidget(props);

    connect(lstBandas, &QListWidget::currentRowChanged, this,
            [this](int row) { ui::guarded([this, row] { selectBand(row); }); });
    connect(grdItens, &QTableWidget::currentCellChanged, this,
            [this](int row) { ui::guarded([this, row] { selectItem(row); }); });
    connect(edtAlturaBanda, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (loading_ || !band())
            return;
        band()->heightMm = v;
        changed_ = true;
    });
    // Spin boxes, combos and the check box also signal when code sets them, which is why
    // applyProperties checks loading_; textEdited comes from the user's typing and not from
    // setText.
    const auto apply = [this] { ui::guarded([this] { applyProperties(); }); };
    connect(cbxTipo, &QComboBox::currentIndexChanged, this, apply);
    connect(edtTexto, &QLineEdit::textEdited, this, apply);
    connect(edtMascara, &QLineEdit::textEdited, this, apply);
    for (QDoubleSpinBox *box : {edtX, edtY, edtLargura, edtAltura, edtFonte})
        connect(box, &QDoubleSpinBox::valueChanged, this, apply);
    connect(ckbNegrito, &QCheckBox::toggled, this, apply);
    connect(cbxAlinhamento, &QComboBox::currentIndexChanged, this, apply);
    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { addItem(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { removeItem(); }); });
    connect(btnPreview, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { preview(); }); });
    // reject() ends in done(), so this button, like Esc, passes through the question about unsaved
    // changes.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    fillBands();
    selectBand(0);
}

// Null for an index out of range, as with an empty template or a list without a current row. Edits
// made through the pointer land in the template itself.
TemplateBand *ReportDesigner::band()
{
    return band_ >= 0 && band_ < int(bands_.size()) ? bands_[std::size_t(band_)].band : nullptr;
}

// Points into the band's item vector, so adding or removing an item makes it stale; fetch it again
// afterwards instead of keeping it.
BandItem *ReportDesigner::item()
{
    TemplateBand *b = band();
    return b && item_ >= 0 && item_ < int(b->items.size()) ? &b->items[std::size_t(item_)]
                                                           : nullptr;
}

void ReportDesigner::fillBands()
{
    bands_ = design_.bands();
    // Clearing and filling can move the list's current row, which would call selectBand on a
    // half-filled list.
    lstBandas->blockSignals(true);
    lstBandas->clear();
    for (const ReportTemplate::BandRef &ref : bands_) {
        const QString field =
            ref.level >= 0 ? design_.groups[std::size_t(ref.level)].grouping.keyField : QString();
        lstBandas->addItem(bandCaption(ref.kind, field));
    }
    lstBandas->blockSignals(false);
}

// Called from code, setCurrentRow signals back into this method; the nested call finds the row
// already current and goes no deeper. The first item is chosen next, or -1 when the band is empty
// or missing, which disables the editors.
void ReportDesigner::selectBand(int index)
{
    band_ = index;
    loading_ = true;
    lstBandas->setCurrentRow(index);
    edtAlturaBanda->setValue(band() ? band()->heightMm : 0.0);
    edtAlturaBanda->setEnabled(band() != nullptr);
    loading_ = false;
    fillItems();
    selectItem(band() && !band()->items.empty() ? 0 : -1);
}

// Borrows item_ as the row counter, because refreshItemRow writes the row item_ names. That leaves
// item_ on the last row, so a caller must follow with selectItem to set the real choice. loading_
// keeps row signals from reaching showItem during the rebuild.
void ReportDesigner::fillItems()
{
    loading_ = true;
    grdItens->setRowCount(0);
    if (TemplateBand *b = band()) {
        grdItens->setRowCount(int(b->items.size()));
        for (std::size_t i = 0; i < b->items.size(); ++i) {
            item_ = int(i);
            refreshItemRow();
        }
    }
    loading_ = false;
}

void ReportDesigner::refreshItemRow()
{
    const BandItem *it = item();
    if (!it)
        return;
    const auto cell = [this](int column, const QString &text) {
        auto *c = new QTableWidgetItem(text);
        if (column >= 2)
            c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdItens->setItem(item_, column, c);
    };
    cell(0, kindCaption(kindOf(*it)));
    cell(1, shownText(*it));
    cell(2, formatFloat(QStringLiteral("0.00"), it->element.xMm));
    cell(3, formatFloat(QStringLiteral("0.00"), it->element.yMm));
}

void ReportDesigner::selectItem(int index)
{
    // setCurrentCell below signals back here, and loading_ makes that nested call return at once.
    // It also drops selections made by a table rebuild.
    if (loading_)
        return;
    item_ = index;
    loading_ = true;
    grdItens->setCurrentCell(index, 0);
    loading_ = false;
    showItem();
}

void ReportDesigner::showItem()
{
    // Without loading_, the first setter to signal would run applyProperties while the other
    // editors still hold the previous item's values, and write those into this item.
    loading_ = true;
    const BandItem *it = item();
    const QList<QWidget *> editors = {cbxTipo,   edtTexto, edtX,       edtY,           edtLargura,
                                      edtAltura, edtFonte, ckbNegrito, cbxAlinhamento, edtMascara};
    for (QWidget *w : editors)
        w->setEnabled(it != nullptr);
    btnRemover->setEnabled(it != nullptr);
    if (it) {
        const Kind k = kindOf(*it);
        const bool text = it->element.kind == ElementKind::Text;
        cbxTipo->setCurrentIndex(k);
        edtTexto->setText(shownText(*it));
        edtTexto->setEnabled(k != KLine && k != KBox);
        edtX->setValue(it->element.xMm);
        edtY->setValue(it->element.yMm);
        edtLargura->setValue(it->element.widthMm);
        edtAltura->setValue(it->element.heightMm);
        edtFonte->setValue(it->element.font.pointSize);
        ckbNegrito->setChecked(it->element.font.bold);
        cbxAlinhamento->setCurrentIndex(int(it->element.align));
        edtMascara->setText(it->mask);
        edtFonte->setEnabled(text);
        ckbNegrito->setEnabled(text);
        cbxAlinhamento->setEnabled(text);
        edtMascara->setEnabled(k == KField || k == KSum);
    } else {
        edtTexto->clear();
        edtMascara->clear();
    }
    loading_ = false;
}

// A change in one editor writes the whole set back, which works because showItem has filled the
// others from the same item.
void ReportDesigner::applyProperties()
{
    BandItem *it = item();
    if (loading_ || !it)
        return;
    Element &e = it->element;
    const Kind before = kindOf(*it);
    const Kind k = Kind(cbxTipo->currentIndex());
    const QString text = edtTexto->text();
    if (k != before) {
        // A new kind starts from the text typed so far.
        const double fontHeight = textHeight(e.font.pointSize);
        switch (k) {
        case KText:
        case KField:
        case KSum:
        case KPage:
            if (e.kind != ElementKind::Text)
                e.heightMm = fontHeight;
            e.kind = ElementKind::Text;
            // A newly chosen sum starts as plain Sum. Other sources shown under that type, such as
            // Average or Count, survive as long as the type is not changed.
            it->source = k == KText    ? TextSource::Literal
                         : k == KField ? TextSource::Field
                         : k == KSum   ? TextSource::Sum
                                       : TextSource::PageNumber;
            break;
        case KLine:
            e.kind = ElementKind::Line;
            it->source = TextSource::Literal;
            break;
        case KBox:
            e.kind = ElementKind::Box;
            it->source = TextSource::Literal;
            break;
        case KBarcode:
            e.kind = ElementKind::Barcode;
            it->source = TextSource::Field;
            break;
        }
        // The text "Valor " turned into a field gives field "Valor" and pattern "%1". Turned into
        // a line it loses its text, so turning that line back into a text gives "%1".
        it->pattern =
            editsPattern(k) ? (text.isEmpty() ? QStringLiteral("%1") : text) : QStringLiteral("%1");
        it->field = editsPattern(k) || k == KLine || k == KBox ? QString() : text.trimmed();
    } else if (editsPattern(k)) {
        it->pattern = text;
        // A "%2" selects the page count: "Página %1 de %2" becomes PageCount, and "Página %1" goes
        // back to PageNumber.
        if (k == KPage)
            it->source =
                text.contains(QLatin1String("%2")) ? TextSource::PageCount : TextSource::PageNumber;
    } else if (k != KLine && k != KBox) {
        it->field = text.trimmed();
    }
    e.xMm = edtX->value();
    e.yMm = edtY->value();
    e.widthMm = edtLargura->value();
    // When the box's value changes, setValue signals into applyProperties again before this call
    // goes on. The nested call finds the box no longer equal to the stored height, skips this step
    // and stores the new height and font size; the outer call then stores the same values. For 12
    // points the height is 5.292, which the box holds as 5.29.
    if (e.kind == ElementKind::Text && edtFonte->value() != e.font.pointSize &&
        edtAltura->value() == e.heightMm)
        edtAltura->setValue(textHeight(edtFonte->value())); // the text's height follows its font
    e.heightMm = edtAltura->value();
    e.font.pointSize = edtFonte->value();
    e.font.bold = ckbNegrito->isChecked();
    e.align = Align(cbxAlinhamento->currentIndex());
    it->mask = k == KField || k == KSum ? edtMascara->text() : QString();
    changed_ = true;
    refreshItemRow();
    // A new type enables other editors and may change the text shown. Plain edits skip this, since
    // setText would move the cursor to the end while the user types.
    if (k != before)
        showItem();
}

void ReportDesigner::addItem()
{
    TemplateBand *b = band();
    if (!b)
        return;
    BandItem it;
    it.element.kind = ElementKind::Text;
    it.element.widthMm = 40.0;
    it.element.heightMm = textHeight(it.element.font.pointSize);
    it.pattern = QStringLiteral("Novo texto");
    b->items.push_back(it);
    changed_ = true;
    fillItems();
    selectItem(int(b->items.size()) - 1);
    edtTexto->setFocus();
    edtTexto->selectAll();
}

void ReportDesigner::removeItem()
{
    TemplateBand *b = band();
    if (!b || !item())
        return;
    // Copied because fillItems moves item_.
    const int index = item_;
    b->items.erase(b->items.begin() + index);
    changed_ = true;
    fillItems();
    // Keeps the index, now on the item that followed, or steps back when the last one went: of
    // three items, removing index 2 gives min(2, 1) = 1.
    selectItem(b->items.empty() ? -1 : std::min(index, int(b->items.size()) - 1));
}

void ReportDesigner::preview()
{
    ShowPreview(runTemplate(design_, rows_), windowTitle(), this);
}

void ReportDesigner::done(int result)
{
    // asked_ is set before the question appears, so closing again does not repeat it. A yes makes
    // the result Accepted even after reject(); a no passes the result through. design() holds the
    // edits either way, so a caller needs saveRequested() to know whether to keep them.
    if (changed_ && !asked_) {
        asked_ = true;
        save_ =
            ConfirmacaoSistema(QStringLiteral("Deseja salvar as alterações?"), QStringLiteral("S"));
    }
    QDialog::done(save_ ? QDialog::Accepted : result);
}

} // namespace tarvo::report
