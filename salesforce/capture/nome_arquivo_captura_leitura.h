#pragma once

// The reading shared by the handheld's cash, no-sale and pre-registration documents: the file
// read within its size cap, the bytes decoded (declared encoding, else UTF-8, else
// Windows-1252) and parsed, and each record's elements read by name, every failure naming the
// element.

#include "framework/xml/xml_document.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>

namespace tarvo::salesforce {

// `pasta` joined directly with `arquivo` (the folder ends with its separator), at most
// `maxBytes`; throws tarvo::Error naming the file.
QByteArray LeArquivoCaptura(const QString &pasta, const QString &arquivo, qint64 maxBytes);

// Parses the bytes, refusing more than `maxBytes` and a root other than `raiz`.
xml::XmlDocument CarregaDocumentoCaptura(const QByteArray &bytes, const QString &raiz,
                                         qint64 maxBytes);

// The text of the first child of each name of one record.
class RegistroCaptura {
public:
    explicit RegistroCaptura(const xml::Node &registro);

    // Absent reads as empty; longer than `maxChars` (when given) is refused.
    QString texto(const char *elemento, int maxChars = -1) const;
    // Absent, empty or not a number is refused.
    int inteiro(const char *elemento) const;
    // "." (or ",") before the decimals; absent or empty reads as 0 only when `opcional`.
    double decimal(const char *elemento, bool opcional = false) const;
    // yyyy-mm-dd by character positions (year 1-4, month 6-7, day 9-10), or dd/mm/yyyy when
    // `ddmmaaaa`; what follows the tenth character is ignored.
    QDate data(const char *elemento, bool ddmmaaaa = false) const;

private:
    QHash<QString, QString> textos_;
};

[[noreturn]] void FalhaElementoCaptura(const char *elemento, const QString &valor);

} // namespace tarvo::salesforce
