/*
 * Formats database values as the texts the handhelds read and builds XML from them in a byte
 * buffer. TextoCampoBanco gives a value its general form, and FormataValorCampo adds the defaults,
 * cuts and separators of a field's kind on top of it. EscritorXmlTexto then appends tags and
 * escaped values in the order it is called, and tomaTexto hands the buffer over and leaves the
 * writer empty.
 */
#include "salesforce/distribution/escritor_xml_texto.h"

#include "framework/core/dates.h"
#include "framework/core/decimal_text.h"
#include "framework/core/number_text.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// SQLite hands date and timestamp columns back as their ISO text; PostgreSQL as dates.
std::optional<QDateTime> momentoIso(const QString &texto)
{
    // Time and seconds are optional and fractions of a second are dropped: 2024-03-05 10:30 reads
    // as 10:30:00. A text with blanks around it does not match.
    static const QRegularExpression iso(
        u"^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?$"_s);
    const QRegularExpressionMatch m = iso.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate data(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Groups that took no part in the match are empty and convert to 0, so a date alone becomes
    // midnight.
    const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!data.isValid() || !hora.isValid())
        return std::nullopt;
    return QDateTime(data, hora);
}

std::optional<QDateTime> momentoDe(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return QDateTime(valor.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return valor.toDateTime();
    case QMetaType::QString:
        // A text in ISO form is taken as a moment whatever its column, so "2024-03-05" leaves
        // TextoCampoBanco as "05/03/2024".
        return momentoIso(valor.toString());
    default:
        return std::nullopt;
    }
}

QString textoMomento(const QDateTime &momento)
{
    if (momento.time() == QTime(0, 0))
        return momento.date().toString(u"dd/MM/yyyy"_s);
    return momento.toString(u"dd/MM/yyyy HH:mm:ss"_s);
}

QString semBrancosAoFim(QString texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1).isSpace())
        --fim;
    texto.truncate(fim);
    return texto;
}

QString comPadrao(const QString &texto, const QString &padrao)
{
    return texto.isEmpty() ? padrao : texto;
}

// Kind D: the column's date as yyyy-mm-dd.
QString textoData(const QVariant &valor)
{
    if (valor.isNull())
        return u"1999-01-01"_s;
    if (const std::optional<QDateTime> momento = momentoDe(valor))
        return momento->date().toString(u"yyyy-MM-dd"_s);
    const QString texto = TextoCampoBanco(valor).trimmed();
    if (texto.isEmpty())
        return u"1999-01-01"_s;
    // A text that is no date is written empty: a headless writer shows no message.
    const std::optional<QDate> data = lerDataBR(texto);
    return data ? data->toString(u"yyyy-MM-dd"_s) : QString();
}

} // namespace

QString escapaTextoXml(QStringView texto)
{
    QString saida;
    saida.reserve(texto.size());
    // One pass over the characters keeps the ampersand of an escape just written from being
    // escaped again.
    for (const QChar c : texto) {
        if (c == u'&')
            saida += u"&amp;"_s;
        else if (c == u'<')
            saida += u"&lt;"_s;
        else if (c == u'>')
            saida += u"&gt;"_s;
        else
            saida += c;
    }
    return saida;
}

QString TextoCampoBanco(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    // Moments are tried first, because those that arrive as ISO text would otherwise pass through
    // the switch unchanged.
    if (const std::optional<QDateTime> momento = momentoDe(valor))
        return textoMomento(*momento);
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return shortestDecimalText(valor.toDouble()).replace(u'.', u',');
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(valor.toLongLong());
    default:
        return valor.toString();
    }
}

QString FormataValorCampo(const QVariant &valor, QStringView tipo)
{
    const QStringView kind = tipo.trimmed();
    // Kind D leaves before the general text is made, since it needs year-month-day and
    // TextoCampoBanco writes the day first.
    if (kind == u"D")
        return textoData(valor);
    const QString texto = TextoCampoBanco(valor).trimmed();
    if (kind == u"S" || kind == u"T")
        return texto;
    if (kind == u"I")
        return comPadrao(texto, u"0"_s);
    // Undoes the decimal comma TextoCampoBanco writes: the number 12.5 becomes "12,5" and then
    // "12.5".
    if (kind == u"P")
        return comPadrao(VirgulaParaPonto(texto).trimmed(), u"0"_s);
    // The cut can fall just after a blank inside the text, hence the second trimming: when the
    // 60th character is a blank, at most 59 remain.
    if (kind == u"S60")
        return semBrancosAoFim(texto.left(60));
    if (kind == u"S250")
        return semBrancosAoFim(texto.left(250));
    if (kind == u"S25")
        return semBrancosAoFim(texto.left(25));
    return {};
}

void EscritorXmlTexto::declaracao() { texto_.append(kDeclaracaoXmlPda); }

void EscritorXmlTexto::abre(QStringView elemento)
{
    texto_.append('<').append(elemento.toUtf8()).append('>');
}

void EscritorXmlTexto::fecha(QStringView elemento)
{
    texto_.append("</").append(elemento.toUtf8()).append('>');
}

// Only the value is escaped. The element name goes out as given, and abre and fecha keep no record
// of open elements, so callers must pair them themselves.
void EscritorXmlTexto::elemento(QStringView elemento, QStringView valor)
{
    abre(elemento);
    texto_.append(escapaTextoXml(valor).toUtf8());
    fecha(elemento);
}

} // namespace tarvo::salesforce
