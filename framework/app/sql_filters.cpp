#include "framework/app/sql_filters.h"

#include "framework/core/errors.h"

namespace tarvo::app {

namespace {

enum class Fragment {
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

QVariant integerCode(const QString &fragment, const QString &item)
{
    bool ok = false;
    const qlonglong code = fragment.trimmed().toLongLong(&ok);
    if (!ok)
        throw ConversionError(
            QStringLiteral("Item inválido na seleção: \"%1\". O código deve ser um número.")
                .arg(item));
    return code;
}

InListFilter build(const QString &text, QChar separator, Fragment fragment)
{
    InListFilter filter;
    for (const QString &item : splitComboText(text, separator)) {
        switch (fragment) {
        case Fragment::CodeNumber:
            filter.values << integerCode(beforeHyphen(item), item);
            break;
        case Fragment::CodeText:
            filter.values << beforeHyphen(item);
            break;
        case Fragment::WholeItem:
            filter.values << item;
            break;
        case Fragment::LetterAfterHyphen:
            filter.values << item.mid(item.indexOf(QLatin1Char('-')) + 1, 1);
            break;
        case Fragment::StatusLetter:
            filter.values << item.left(1);
            break;
        case Fragment::FirstTwoNumber:
            filter.values << integerCode(item.left(2), item);
            break;
        }
        if (fragment == Fragment::StatusLetter && item.startsWith(QLatin1Char('T')))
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
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroFiliais(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroTiposMovimento(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroFabricantes(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroClasses(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroMercadorias(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroSetoresEstoque(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroCompradores(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroMotivosNaoVenda(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroItinerarios(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroFornecedores(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroDespesas(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroCondicoesPagamento(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroTiposMercadoria(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeNumber);
}
InListFilter MontaFiltroCidades(const QString &text)
{
    return build(text, QLatin1Char(';'), Fragment::CodeNumber);
}
InListFilter MontaFiltroListasPreco(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeText);
}
InListFilter MontaFiltroClassificacoes(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeText);
}
InListFilter MontaFiltroTiposDocumento(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::CodeText);
}
InListFilter MontaFiltroSeries(const QString &text)
{
    // The "all" item of the series list counts as the series "000".
    InListFilter filter = build(text, QLatin1Char(','), Fragment::WholeItem);
    for (QVariant &value : filter.values)
        if (value.toString() == QLatin1String("000-TODAS"))
            value = QStringLiteral("000");
    return filter;
}
InListFilter MontaFiltroSituacoes(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::LetterAfterHyphen);
}
InListFilter MontaFiltroSituacoesCompra(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::WholeItem);
}
InListFilter MontaFiltroStatus(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::StatusLetter);
}
InListFilter MontaFiltroAlineas(const QString &text)
{
    return build(text, QLatin1Char(','), Fragment::FirstTwoNumber);
}

} // namespace tarvo::app
