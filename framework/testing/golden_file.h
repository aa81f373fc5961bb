#pragma once

// Expected files beside the tests (page dumps, text prints, exports): the text a test makes is
// compared with its file byte for byte. After a reviewed change, TARVO_WRITE_DUMPS=1 rewrites
// the expected files with what the tests make, and the diff is reviewed.

#include <QString>
#include <QStringList>

namespace tarvo::testing {

// Fails the test (and says where they first differ) when `actual` is not the file's text.
void expectMatchesGolden(const QString &actual, const QString &path);

// The texts of a page dump (framework/report/page_dump.h), in order; with `x`, only the
// texts that start at that x ("12.0").
QStringList dumpTexts(const QString &dump, const QString &x = QString());

// The same for a byte stream (printer files with control codes, Windows-1252): compared byte
// for byte; a failure names the first offset that differs.
void expectBytesMatchGolden(const QByteArray &actual, const QString &path);

// Names the pictures of printed pages (TARVO_PAGE_IMAGES, framework/report/page_images.h) after
// the running test: "Suite.Test". The test mains call it.
void namePageImagesAfterTests();

} // namespace tarvo::testing
