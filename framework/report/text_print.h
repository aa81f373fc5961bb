#pragma once

// The fixed-width text channel for dot-matrix printers: pages of lines written as
// Windows-1252 with CR LF, printer control codes where the report puts them, and a form
// feed after each page.

#include <QByteArray>
#include <QString>

#include <vector>

namespace tarvo::report {

// ESC/P codes the text prints use.
namespace escp {
inline const QByteArray reset = QByteArray("\x1b\x40", 2);
inline const QByteArray condensedOn = QByteArray("\x0f", 1);
inline const QByteArray condensedOff = QByteArray("\x12", 1);
// Double width for the rest of the line.
inline const QByteArray expandedOn = QByteArray("\x0e", 1);
inline const QByteArray pitch10cpi = QByteArray("\x1b\x50", 2);
inline const QByteArray pitch12cpi = QByteArray("\x1b\x4d", 2);
inline const QByteArray lineSpacingSixth = QByteArray("\x1b\x32", 2);
inline const QByteArray lineSpacingEighth = QByteArray("\x1b\x30", 2);
inline const QByteArray boldOn = QByteArray("\x1b\x45", 2);
inline const QByteArray boldOff = QByteArray("\x1b\x46", 2);
inline const QByteArray doubleStrikeOn = QByteArray("\x1b\x47", 2);
inline const QByteArray doubleStrikeOff = QByteArray("\x1b\x48", 2);
inline const QByteArray formFeed = QByteArray("\x0c", 1);
inline const QByteArray carriageReturn = QByteArray("\r", 1);
inline const QByteArray lineEnd = QByteArray("\r\n", 2);
} // namespace escp

class TextPrint {
public:
    // Codes sent once before the first page (e.g. reset, condensed on) and after the last.
    void setPrologue(const QByteArray &codes) { prologue_ = codes; }
    void setEpilogue(const QByteArray &codes) { epilogue_ = codes; }
    // Form feed after each page (on by default); off for continuous paper cut by hand.
    void setFormFeed(bool on) { formFeed_ = on; }

    // Raw control codes placed before the next line's text.
    void code(const QByteArray &codes) { pendingCodes_ += codes; }
    void line(const QString &text = QString());
    void newPage();
    int pageCount() const { return static_cast<int>(pages_.size()); }

    QByteArray bytes() const;
    // Written under a temporary name and renamed when complete; throws tarvo::Error.
    void saveTo(const QString &path) const;

private:
    std::vector<std::vector<QByteArray>> pages_;
    QByteArray pendingCodes_;
    QByteArray prologue_;
    QByteArray epilogue_;
    bool formFeed_ = true;
};

} // namespace tarvo::report
