#include "framework/app/sql_filters.h"

#include "framework/core/errors.h"

namespace tarvo::app {

namespace {

enum class Piece {
    CodeNumber,        // before the first "-", an integer
    CodeText,          // before the first "-"
    WholeItem,         // the item itself (text)
    LetterAfterHyphen, // the character after the first "-"
    StatusLetter,      // the first character; "T" ends the list
    FirstTwoNumber,    // the first two characters, an integer
};

QString beforeHyphen(const QString &item)
{
    const qsizetype hyphen = item.indexOf(QLatin1Char('-'));
    return hyphen < 0 ? item : item.left(hyphen);
}

QVariant integerCode(const QString &piece, const QString &item)
{
    bool ok = false;
    const qlonglong code = piece.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(
            QStringLiteral("Item inválido na seleção: \"%1\". O código deve ser um número.")
                .arg(item));
    return code;
}

InListFilter build(const QString &text, QChar separator, Piece piece)
{
    InListFilter filter;
    for (const QString &item : splitComboText(text, separator)) {
        switch (piece) {
        case Piece::CodeNumber:
            filter.values << integerCode(beforeHyphen(item), item);
            break;
        case Piece::CodeText:
            filter.values << beforeHyphen(item);
            break;
        case Piece::WholeItem:
            filter.values << item;
            break;
        case Piece::LetterAfterHyphen:
            filter.values << item.mid(item.indexOf(QLatin1Char('-')) + 1, 1);
            break;
        case Piece::StatusLetter:
            filter.values << item.left(1);
            break;
        case Piece::FirstTwoNumber:
            filter.values << integerCode(item.left(2), item);
            break;
        }
        if (piece == Piece::StatusLetter && item.startsWith(QLatin1Char('T')))
            break;
    }
    QStringList marks;
    for (qsizetype i = 0; i < filter.values.size(); ++i)
        marks << QStringLiteral("?");
    filter.sql = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    return filter;
}

} // namespace

QStringList splitComboText(const QString &text, QChar separator)
{
    const auto isSeparator = [separator](QChar c) {
        return c == separator || c == u'\r' || c == u'\n' || c == u'\'' || c == u'"';
    };
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; };

    QStringList items;
    const qsizetype size = text.size();
    qsizetype tail = 0;
    QChar quote;
    bool inQuote = false;
    bool endOfText = size == 0;
    while (!endOfText) {
        while (tail < size && isBlank(text.at(tail)))
            ++tail;
        const qsizetype head = tail;
        for (;;) {
            while (tail < size &&
                   ((inQuote && text.at(tail) != quote) || !isSeparator(text.at(tail))))
                ++tail;
            if (tail < size && (text.at(tail) == u'\'' || text.at(tail) == u'"')) {
                if (inQuote && text.at(tail) == quote)
                    inQuote = false;
                else if (!inQuote) {
                    quote = text.at(tail);
                    inQuote = true;
                }
                ++tail;
            } else {
                break;
            }
        }
        endOfText = tail >= size;
        if (tail > head)
            items << text.mid(head, tail - head);
        ++tail;
    }
    return items;
}

InListFilter MontaFiltroVendedores(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroFiliais(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroTiposMovimento(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroFabricantes(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroClasses(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroMercadorias(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroSetoresEstoque(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroCompradores(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroMotivosNaoVenda(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroItinerarios(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroFornecedores(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroDespesas(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroCondicoesPagamento(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroTiposMercadoria(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeNumber);
}
InListFilter MontaFiltroCidades(const QString &text)
{
    return build(text, QLatin1Char(';'), Piece::CodeNumber);
}
InListFilter MontaFiltroListasPreco(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeText);
}
InListFilter MontaFiltroClassificacoes(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeText);
}
InListFilter MontaFiltroTiposDocumento(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::CodeText);
}
InListFilter MontaFiltroSeries(const QString &text)
{
    // The "all" item of the series list counts as the series "000".
    InListFilter filter = build(text, QLatin1Char(','), Piece::WholeItem);
    for (QVariant &value : filter.values)
        if (value.toString() == QLatin1String("000-TODAS"))
            value = QStringLiteral("000");
    return filter;
}
InListFilter MontaFiltroSituacoes(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::LetterAfterHyphen);
}
InListFilter MontaFiltroSituacoesCompra(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::WholeItem);
}
InListFilter MontaFiltroStatus(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::StatusLetter);
}
InListFilter MontaFiltroAlineas(const QString &text)
{
    return build(text, QLatin1Char(','), Piece::FirstTwoNumber);
}

} // namespace tarvo::app
