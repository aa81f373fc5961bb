/*
 * Shows a finished report page by page in a dialog, with paging, zoom, printing and saving as PDF.
 * ShowPreview prepares a copy of the document and hands it to the installed hook or, without one,
 * opens ReportPreview until the user closes it. Inside the dialog, page_ and zoom_ are the state:
 * navigation and zoom set one of them within its limits and call refresh(), which passes page and
 * scale to PreviewPage for painting. An Error from printing or saving appears as a message and
 * leaves the preview open.
 */
#include "framework/report/ui/report_preview.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/report/page_images.h"
#include "framework/report/page_painter.h"
#include "framework/report/pdf_output.h"
#include "framework/report/ui/chart_view.h"
#include "framework/report/ui/report_printer.h"
#include "framework/ui/file_picker.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::report {

namespace {

PreviewHook &hook()
{
    // One hook for the whole process, created on first use, so it can be set during static
    // initialization too.
    static PreviewHook current;
    return current;
}

// From 1.0, nine steps in give about 7.45 and the tenth is cut to 8.0. A step out from there gives
// 6.4, not 7.45.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
constexpr double kZoomStep = 1.25;
constexpr int kPageGap = 12; // grey border around the paper, in pixels

} // namespace

// One page drawn on white paper at the preview's zoom.
class PreviewPage : public QWidget {
public:
    explicit PreviewPage(QWidget *parent) : QWidget(parent) {}

    // Keeps the pointer, not the page, so the document must outlive its display and its page list
    // must not change meanwhile. The size includes the border on both sides: 210 mm at 96 dpi is
    // 794 pixels, plus 24 makes 818. update() is needed because another page at the same zoom
    // leaves the size unchanged.
    void setPage(const Page *page, const PageSetup &setup, double pixelsPerMm)
    {
        page_ = page;
        setup_ = setup;
        pixelsPerMm_ = pixelsPerMm;
        setFixedSize(paperSize() + QSize(2 * kPageGap, 2 * kPageGap));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const QRect paper(QPoint(kPageGap, kPageGap), paperSize());
        painter.fillRect(paper, Qt::white);
        if (!page_)
            return;
        // Page coordinates start at the paper's corner, and the clip, set after the shift, keeps
        // items that overrun the page off the border.
        painter.translate(paper.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), paper.size()));
        // Qt does not support exceptions leaving an event handler.
        try {
            paintPage(painter, *page_, pixelsPerMm_);
        } catch (const Error &) {
            // A bad barcode is reported when printing or saving; the preview shows the rest.
        }
    }

private:
    QSize paperSize() const
    {
        return QSize(qRound(setup_.widthMm * pixelsPerMm_), qRound(setup_.heightMm * pixelsPerMm_));
    }

    const Page *page_ = nullptr;
    PageSetup setup_;
    double pixelsPerMm_ = 1.0;
};

ReportPreview::ReportPreview(const Document &document, const QString &title, QWidget *parent)
    : QDialog(parent), document_(document), title_(title)
{
    setObjectName(QStringLiteral("frmVisualizaRelatorio"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Visualização do relatório") : title);
    setModal(true);

    auto action = [this](const char *name, const QString &text, const QKeySequence &key,
                         std::function<void()> slot) {
        auto *a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, std::move(slot));
        // Added to the dialog as well as the toolbar, so the shortcut belongs to the window
        // itself.
        addAction(a);
        return a;
    };
    actImprimir = action("actImprimir", QStringLiteral("Imprimir"),
                         QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(); });
    actSalvarPdf = action("actSalvarPdf", QStringLiteral("Salvar como PDF"),
                          QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveAsPdf(); });
    actAumentarZoom = action("actAumentarZoom", QStringLiteral("Aumentar zoom"),
                             QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { zoomIn(); });
    actDiminuirZoom = action("actDiminuirZoom", QStringLiteral("Diminuir zoom"),
                             QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoomOut(); });
    actLarguraPagina = action("actLarguraPagina", QStringLiteral("Largura da página"),
                              QKeySequence(), [this] { fitWidth(); });
    actPaginaInteira = action("actPaginaInteira", QStringLiteral("Página inteira"), QKeySequence(),
                              [this] { fitPage(); });
    actPrimeira = action("actPrimeira", QStringLiteral("Primeira página"),
                         QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    actAnterior = action("actAnterior", QStringLiteral("Página anterior"),
                         QKeySequence(Qt::Key_PageUp), [this] { showPage(page_ - 1); });
    actProxima = action("actProxima", QStringLiteral("Próxima página"),
                        QKeySequence(Qt::Key_PageDown), [this] { showPage(page_ + 1); });
    actUltima = action("actUltima", QStringLiteral("Última página"),
                       QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(pageCount() - 1); });
    // Esc closes too, as in every dialog.
    actFechar = action("actFechar", QStringLiteral("Fechar"), QKeySequence(), [this] { reject(); });

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("tblPrincipal"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->addAction(actImprimir);
    toolbar->addAction(actSalvarPdf);
    toolbar->addSeparator();
    toolbar->addAction(actPrimeira);
    toolbar->addAction(actAnterior);
    lblPagina = new QLabel(toolbar);
    lblPagina->setObjectName(QStringLiteral("lblPagina"));
    lblPagina->setContentsMargins(8, 0, 8, 0);
    toolbar->addWidget(lblPagina);
    toolbar->addAction(actProxima);
    toolbar->addAction(actUltima);
    toolbar->addSeparator();
    toolbar->addAction(actDiminuirZoom);
    toolbar->addAction(actAumentarZoom);
    toolbar->addAction(actLarguraPagina);
    toolbar->addAction(actPaginaInteira);
    toolbar->addSeparator();
    toolbar->addAction(actFechar);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("scrPagina"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PreviewPage(scroll_);
    view_->setObjectName(QStringLiteral("pnlPagina"));
    scroll_->setWidget(view_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(scroll_, 1);
    resize(1000, 700);
    refresh();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showPage(int index)
{
    // With no pages the upper limit would be -1, below the lower one, which std::clamp does not
    // allow.
    if (pageCount() == 0)
        return;
    page_ = std::clamp(index, 0, pageCount() - 1);
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    refresh();
}

void ReportPreview::zoomIn()
{
    setZoom(zoom_ * kZoomStep);
}

void ReportPreview::zoomOut()
{
    setZoom(zoom_ / kZoomStep);
}

// Zoom 1.0 is the paper's real size at the screen's logical dpi. With 1000 pixels of room and
// paper 210 mm wide at 96 dpi (793.7 pixels), the zoom becomes 1.26.
void ReportPreview::fitWidth()
{
    const double screenPerMm = logicalDpiX() / 25.4;
    const int room = scroll_->viewport()->width() - 2 * kPageGap;
    setZoom(room / (document_.setup.widthMm * screenPerMm));
}

void ReportPreview::fitPage()
{
    const double screenPerMm = logicalDpiX() / 25.4;
    const QSize room = scroll_->viewport()->size() - QSize(2 * kPageGap, 2 * kPageGap);
    // The tighter side wins: for 210 x 297 mm at 96 dpi and room of 1000 x 600 pixels, min(1.26,
    // 0.53) gives 0.53.
    setZoom(std::min(room.width() / (document_.setup.widthMm * screenPerMm),
                     room.height() / (document_.setup.heightMm * screenPerMm)));
}

// Brings page, label and buttons in line with page_ and zoom_, so whatever changes either must
// call it. An empty document passes a null page and reads "Página 0 de 0". The zoom comparisons
// can be exact because setZoom clamps to the very same constants.
void ReportPreview::refresh()
{
    const int count = pageCount();
    view_->setPage(count ? &document_.pages[static_cast<std::size_t>(page_)] : nullptr,
                   document_.setup, zoom_ * logicalDpiX() / 25.4);
    lblPagina->setText(QStringLiteral("Página %1 de %2").arg(count ? page_ + 1 : 0).arg(count));
    actPrimeira->setEnabled(page_ > 0);
    actAnterior->setEnabled(page_ > 0);
    actProxima->setEnabled(page_ + 1 < count);
    actUltima->setEnabled(page_ + 1 < count);
    actAumentarZoom->setEnabled(zoom_ < kMaxZoom);
    actDiminuirZoom->setEnabled(zoom_ > kMinZoom);
}

void ReportPreview::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title_);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    // An empty document still gets the valid range 1 to 1.
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        printDocument(document_, printer);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void ReportPreview::saveAsPdf()
{
    QString file = chooseFile_
                       ? chooseFile_()
                       : ui::EscolheArquivo(
                             {ui::PedidoArquivo::Tipo::Salvar, QStringLiteral("Salvar como PDF"),
                              (title_.isEmpty() ? QStringLiteral("relatorio") : title_) +
                                  QStringLiteral(".pdf"),
                              QStringLiteral("Arquivos PDF (*.pdf)")});
    // An empty name means nothing was chosen, so nothing is written.
    if (file.isEmpty())
        return;
    // The check ignores case: "conta.PDF" stays as it is, "conta" becomes "conta.pdf".
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    try {
        writePdf(document_, file, title_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void setPreviewHook(PreviewHook h)
{
    hook() = std::move(h);
}

void ShowPreview(const Document &pages, const QString &title, QWidget *parent)
{
    // The charts are drawn into this copy, leaving the caller's document as it was. They come
    // before the page images and the hook, so both get the document with its charts.
    Document document = pages;
    drawCharts(document);
    writePageImagesWhenAsked(document);
    if (hook()) {
        hook()(document, title);
        return;
    }
    ReportPreview preview(document, title, parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    // exec() returns when the dialog closes, so the local document lives as long as the preview
    // shows it.
    preview.exec();
}

} // namespace tarvo::report
