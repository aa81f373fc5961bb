#pragma once

// Expected files beside the tests (page dumps, text prints, exports): the text a test makes is
// compared with its file byte for byte. After a reviewed change, TARVO_WRITE_DUMPS=1 rewrites
// the expected files with what the tests make, and the diff is reviewed.

#include <QString>

namespace tarvo::testing {

// Fails the test (and says where they first differ) when `actual` is not the file's text.
void expectMatchesGolden(const QString &actual, const QString &path);

} // namespace tarvo::testing
