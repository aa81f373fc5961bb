#pragma once

// The print preview of a laid-out report: a modal, maximised window with zoom, page moves,
// print and save as PDF.

#include "framework/report/page_model.h"

#include <QString>

#include <functional>

class QWidget;

namespace tarvo::report {

// Shows the document; returns when the user closes the preview.
void ShowPreview(const Document &document, const QString &title, QWidget *parent = nullptr);

// Tests and unattended runs take the document instead of the window. An empty hook restores
// the window.
using PreviewHook = std::function<void(const Document &document, const QString &title)>;
void setPreviewHook(PreviewHook hook);

} // namespace tarvo::report
