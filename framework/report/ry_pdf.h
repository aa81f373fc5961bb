#pragma once

// Joins PDF files into one (qpdf, in this process), deletes the joined parts and opens the
// result with the desktop's PDF viewer.

#include <QString>
#include <QStringList>

#include <functional>

class QUrl;

namespace tarvo::report {

// What a finished merge left behind.
struct PdfMergeResult {
    QString path;        // the merged file
    bool opened = false; // whether a viewer took it
};

class TRyPDF {
public:
    using Opener = std::function<bool(const QUrl &)>;

    // Joins the parts, in list order, into outputFolder + outputName, deletes the parts and
    // opens the merged file. A file of that name from an earlier run is deleted first. Throws
    // tarvo::Error when a part cannot be read or the result cannot be written: then no merged
    // file is left and every part is kept.
    static PdfMergeResult JuntaPDF(const QString &outputName, const QStringList &parts,
                                   const QString &outputFolder);
    // Whether the merge is linked in (the callers ask before building the parts).
    static bool PDFtkInstalado();
    // Replaces the hand-off to the viewer (tests); an empty function restores
    // QDesktopServices.
    static void setOpener(Opener opener);
};

// The merge alone: the pages of every part, in list order, into outputPath, written whole or
// not at all. Nothing is deleted or opened. Throws tarvo::Error as JuntaPDF does.
void mergePdfFiles(const QStringList &parts, const QString &outputPath);

} // namespace tarvo::report
