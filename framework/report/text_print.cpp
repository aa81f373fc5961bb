#include "framework/report/text_print.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"

#include <QSaveFile>

namespace tarvo::report {

void TextPrint::line(const QString &text)
{
    if (pages_.empty())
        newPage();
    pages_.back().push_back(pendingCodes_ + toCp1252(text));
    pendingCodes_.clear();
}

void TextPrint::newPage()
{
    pages_.emplace_back();
}

QByteArray TextPrint::bytes() const
{
    QByteArray out = prologue_;
    for (const auto &page : pages_) {
        for (const QByteArray &l : page)
            out += l + escp::lineEnd;
        if (formFeed_)
            out += escp::formFeed;
    }
    // Codes given after the last line still reach the printer.
    out += pendingCodes_;
    out += epilogue_;
    return out;
}

void TextPrint::saveTo(const QString &path) const
{
    QSaveFile file(path);
    const QByteArray data = bytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar a impressão em \"%1\": %2")
                        .arg(path, file.errorString()));
}

} // namespace tarvo::report
