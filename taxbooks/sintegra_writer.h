#pragma once

// The SINTEGRA (Convênio ICMS 57/95, structure code "3") line writer: handed the fields of one
// record as texts, in layout order after the record type, it answers the finished 126-column
// line or a refusal ("-", four characters, then the message from the sixth on). Dates come as
// "dd/mm/yyyy", amounts and quantities with either decimal separator; codes of numeric fields
// may carry their punctuation (".", "-", "/"). Record 90 is worked out from the lines the
// writer accepted since inicia().

#include <QMap>
#include <QString>
#include <QStringList>

namespace tarvo::taxbooks {

class SintegraWriter {
public:
    // Starts a file: forgets the counts and the establishment of the last one.
    void inicia();

    // `tipo`: "10", "11", "50", "53", "54", "60M", "60A", "60D", "60I", "61", "61R", "70",
    // "74", "75" or "88EAN".
    QString registro(const QString &tipo, const QStringList &campos);
    // The closing lines (one per nine totals, CR LF between them).
    QString registro90();

    // A refusal's message, or an empty text when `resultado` is a finished line.
    static bool recusado(const QString &resultado) { return resultado.startsWith(QLatin1Char('-')); }
    static QString mensagemRecusa(const QString &resultado) { return resultado.mid(5); }

    // The record types the writer lays out, in file order.
    static QStringList tipos();

private:
    QMap<QString, int> porTipo_; // record 90's totals, by the two-digit type
    int linhas_ = 0;
    QString cnpj_;
    QString ie_;
};

} // namespace tarvo::taxbooks
