#pragma once

// The on-screen preview of a text print: the buffer a text layout collects for the screen
// (each line after a CR, a form feed as a page break, Windows-1252) laid out on A4 pages in a
// monospace font, without word wrap, under a small header with the page number.

#include "framework/report/page_model.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tarvo::report {

struct TextPreviewHeader {
    QString system; // e.g. ":: ERP - Tarvo ::"
    QString title;
    QDateTime issued; // "Emissão :"
    QStringList details; // further lines under the title, one each ("Ordenação : …")
};

// The buffer's pages: split at each form feed and at each CR; the empty text before a
// buffer's first CR is no line.
std::vector<QStringList> textPreviewPages(const QByteArray &buffer);

// The preview document: A4 portrait, margins 6.35 mm, 9 pt bold monospace; a page of the
// buffer longer than the sheet continues on the next one.
Document TextPreviewDocument(const QByteArray &buffer, const TextPreviewHeader &header);

} // namespace tarvo::report
