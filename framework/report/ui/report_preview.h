#pragma once

// The print preview of a laid-out report: a modal, maximised window with zoom, page moves,
// print and save as PDF.

#include "framework/report/page_model.h"

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QScrollArea;
class QWidget;

namespace tarvo::report {

// Shows the document; returns when the user closes the preview.
void ShowPreview(const Document &document, const QString &title, QWidget *parent = nullptr);

// Tests and unattended runs take the document instead of the window. An empty hook restores
// the window.
using PreviewHook = std::function<void(const Document &document, const QString &title)>;
void setPreviewHook(PreviewHook hook);

class PreviewPage;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const Document &document, const QString &title, QWidget *parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const { return static_cast<int>(document_.pages.size()); }
    int pageIndex() const { return page_; } // 0-based
    double zoom() const { return zoom_; }   // 1.0 = actual size

    void showPage(int index);
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();
    void print();
    void saveAsPdf();

    // Where "Salvar como PDF" writes: the file dialog unless a chooser is given (an empty name
    // cancels).
    void setSaveFileChooser(std::function<QString()> chooser) { chooseFile_ = std::move(chooser); }

    QAction *actPrimeira = nullptr;
    QAction *actAnterior = nullptr;
    QAction *actProxima = nullptr;
    QAction *actUltima = nullptr;
    QAction *actAumentarZoom = nullptr;
    QAction *actDiminuirZoom = nullptr;
    QAction *actLarguraPagina = nullptr;
    QAction *actPaginaInteira = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actSalvarPdf = nullptr;
    QAction *actFechar = nullptr;
    QLabel *lblPagina = nullptr;

private:
    void refresh();

    Document document_;
    QString title_;
    int page_ = 0;
    double zoom_ = 1.0;
    QScrollArea *scroll_ = nullptr;
    PreviewPage *view_ = nullptr;
    std::function<QString()> chooseFile_;
};

} // namespace tarvo::report
