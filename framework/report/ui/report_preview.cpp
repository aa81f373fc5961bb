#include "framework/report/ui/report_preview.h"

#include <QDialog>

namespace tarvo::report {

namespace {
PreviewHook &hook()
{
    static PreviewHook current;
    return current;
}
} // namespace

void setPreviewHook(PreviewHook h) { hook() = std::move(h); }

void ShowPreview(const Document &document, const QString &title, QWidget *parent)
{
    if (hook()) {
        hook()(document, title);
        return;
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.exec();
}

} // namespace tarvo::report
