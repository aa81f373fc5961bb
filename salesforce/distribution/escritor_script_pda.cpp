/*
 * Turns typed values into SQL literals and wraps finished statements into the XML document for a
 * handheld. Callers make each value a literal first, with literalConfig for configuration rows or
 * the identifier and text variants for catalogue rows, then join them with insertScript and pass
 * the list to DocumentoScriptsPda. The number and date readers return nothing for a value they
 * cannot read, and the literal functions turn that into an ErroLiteralScript that names the
 * column.
 */
#include "salesforce/distribution/escritor_script_pda.h"

#include "framework/core/dates.h"
#include "framework/core/decimal_text.h"
#include "salesforce/distribution/escritor_xml_texto.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

ErroLiteralScript erro(QStringView coluna, const QString &valor, const QString &oQue)
{
    return ErroLiteralScript(
        u"Campo %1: o valor \"%2\" não é %3."_s.arg(coluna.toString(), valor, oQue));
}

bool ehNumerico(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number read from a text column: digits with one optional point or comma, nothing else.
std::optional<QString> numeroDeTexto(const QString &texto)
{
    // At most one separator and no exponent may appear: "12,5" becomes 12.5 and "-3" stays, while
    // "1.234,5", "+5" and "1e3" are refused.
    static const QRegularExpression numero(u"^-?\\d+(?:[.,]\\d+)?$"_s);
    if (!numero.match(texto).hasMatch())
        return std::nullopt;
    QString t = texto;
    t.replace(u',', u'.');
    double v = 0;
    if (!parseDecimal(t, v))
        return std::nullopt;
    return shortestDecimalText(v);
}

// The number's text, or nothing when the value is not a number.
std::optional<QString> textoNumero(const QVariant &valor)
{
    if (ehNumerico(valor)) {
        if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float) {
            const double d = valor.toDouble();
            // Infinity and NaN have no plain SQL number literal, so they count as no number.
            if (!std::isfinite(d))
                return std::nullopt;
            return shortestDecimalText(d);
        }
        return valor.toString();
    }
    if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray)
        return numeroDeTexto(valor.toString().trimmed());
    return std::nullopt;
}

// A text in year-month-day form is settled here: 2024-03-05T10:00 gives 5 March, and 2024-02-30
// gives nothing without being tried by lerDataBR. Texts in another form go to lerDataBR.
std::optional<QDate> dataDe(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QDate)
        return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().date();
    const QString texto = valor.toString().trimmed();
    static const QRegularExpression iso(u"^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T].*)?$"_s);
    if (const QRegularExpressionMatch m = iso.match(texto); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    return lerDataBR(texto);
}

QString textoDe(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

} // namespace

QString literalTexto(const QString &texto)
{
    QString t = texto;
    t.replace(u'\'', u"''"_s);
    return u'\'' + t + u'\'';
}

QString literalConfig(const QVariant &valor, TipoLiteral tipo, QStringView coluna)
{
    switch (tipo) {
    case TipoLiteral::Texto:
        return literalTexto(textoDe(valor));
    case TipoLiteral::TextoMaiusculo:
        return literalTexto(textoDe(valor).toUpper());
    case TipoLiteral::TextoOuZero: {
        const QString t = textoDe(valor);
        return literalTexto(t.isEmpty() ? u"0"_s : t);
    }
    case TipoLiteral::Numero: {
        // Tested first, since an empty text is no number and would otherwise throw.
        if (textoDe(valor).isEmpty())
            return u"0"_s;
        if (const std::optional<QString> n = textoNumero(valor))
            return *n;
        throw erro(coluna, textoDe(valor), u"um número"_s);
    }
    case TipoLiteral::Data: {
        if (textoDe(valor).isEmpty())
            return literalTexto(u"1999-01-01"_s);
        if (const std::optional<QDate> d = dataDe(valor))
            return literalTexto(d->toString(u"yyyy-MM-dd"_s));
        throw erro(coluna, textoDe(valor), u"uma data"_s);
    }
    }
    // Each kind returns or throws above, so this is reached only by a value outside the
    // enumeration.
    return literalTexto(QString());
}

QString literalIdentificador(const QVariant &valor, QStringView coluna)
{
    // Only a null becomes NULL: an empty text throws here, whereas TipoLiteral::Numero writes it
    // as 0.
    if (valor.isNull())
        return u"NULL"_s;
    if (const std::optional<QString> n = textoNumero(valor))
        return *n;
    throw erro(coluna, textoDe(valor), u"um número"_s);
}

QString literalTextoCatalogo(const QVariant &valor)
{
    // Unlike TipoLiteral::Texto, the blanks around the text are kept.
    return literalTexto(valor.isNull() ? QString() : valor.toString());
}

QString insertScript(QStringView tabela, const QStringList &colunas, const QStringList &valores)
{
    // The three texts go in through one arg call, which fills the places in a single pass; chained
    // calls could replace a marker such as %3 inside a text already inserted.
    return u"INSERT INTO %1(%2)VALUES(%3)"_s.arg(tabela.toString(), colunas.join(u", "_s),
                                                 valores.join(u", "_s));
}

QString indiceScript(QStringView indice, QStringView tabela, QStringView coluna)
{
    return u"CREATE INDEX [%1] ON [%2] ([%3])"_s.arg(indice.toString(), tabela.toString(),
                                                     coluna.toString());
}

QByteArray DocumentoScriptsPda(const QList<ScriptPda> &scripts)
{
    EscritorXmlTexto e;
    e.declaracao();
    e.abre(u"scripts");
    for (const ScriptPda &s : scripts) {
        e.abre(u"script");
        e.elemento(u"name", s.nome);
        e.elemento(u"version", u"1.0.0.0");
        // A statement may hold < or & within its quoted texts; elemento escapes them, so they
        // cannot break the tags around the statement.
        e.elemento(u"value", s.valor);
        e.fecha(u"script");
    }
    e.fecha(u"scripts");
    return e.tomaTexto();
}

} // namespace tarvo::salesforce
