#pragma once

#include <QString>

#include <exception>

namespace tarvo {

// Failure carrying the text the user is shown. Rules throw it; the window or routine that
// owns the operation catches it and reports it through the message service.
class Error : public std::exception {
public:
    explicit Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The text a failure shows the user: an Error's own message, else the exception's text.
inline QString errorMessage(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

// A text that does not read as the number, date or code it should be.
class ConversionError : public Error {
public:
    using Error::Error;
};

} // namespace tarvo
