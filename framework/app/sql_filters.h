#pragma once

// Filter lists for IN conditions, built from the text of a check combo (the checked items
// joined by ","; items are a code, a hyphen and a description, as the lookup lists make them).
// Each code becomes a bound value: the SQL text holds only "?" marks, so nothing typed or
// stored in a combo item reaches the statement. A code that should be a number and does not
// read as one is refused with a ConversionError.
//
//     const InListFilter sellers = MontaFiltroVendedores(cbxVendedores->text());
//     if (!sellers.isEmpty())
//         query.where(u"COD_VEND IN "_s + sellers.sql, sellers.values);
//
// With nothing checked the list is "()" with no values, which callers test before adding the
// condition.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvo::app {

struct InListFilter {
    QString sql;         // "(?,?,?)", or "()" when nothing is selected
    QVariantList values; // one per "?", in order
    bool isEmpty() const { return values.isEmpty(); }
};

// The items of a combo text, split as the string-list extraction of the old platform did:
// leading blanks and line breaks skipped, empty items skipped, a carriage return or line feed
// also ends an item, and a part between apostrophes or double quotes (kept in the item) is
// not split.
QStringList splitComboText(const QString &text, QChar separator = QLatin1Char(','));

// The code before the first "-" of each item, as an integer.
InListFilter MontaFiltroVendedores(const QString &text);
InListFilter MontaFiltroFiliais(const QString &text);
InListFilter MontaFiltroTiposMovimento(const QString &text); // also the load occurrences
InListFilter MontaFiltroFabricantes(const QString &text);
InListFilter MontaFiltroClasses(const QString &text);
InListFilter MontaFiltroMercadorias(const QString &text); // goods types or cities
InListFilter MontaFiltroSetoresEstoque(const QString &text);
InListFilter MontaFiltroCompradores(const QString &text);
InListFilter MontaFiltroMotivosNaoVenda(const QString &text);
InListFilter MontaFiltroItinerarios(const QString &text);
InListFilter MontaFiltroFornecedores(const QString &text);
InListFilter MontaFiltroDespesas(const QString &text);
InListFilter MontaFiltroCondicoesPagamento(const QString &text);
InListFilter MontaFiltroTiposMercadoria(const QString &text);
// Cities, cost centres or sales supervisors; items separated by ";".
InListFilter MontaFiltroCidades(const QString &text);

// The code before the first "-" of each item, as text (price-list codes are text).
InListFilter MontaFiltroListasPreco(const QString &text);
InListFilter MontaFiltroClassificacoes(const QString &text);
InListFilter MontaFiltroTiposDocumento(const QString &text);
// The whole item ("000-TODAS" gives "000").
InListFilter MontaFiltroSeries(const QString &text);
// The one letter after the first "-" ("ABERTOS-A" gives "A").
InListFilter MontaFiltroSituacoes(const QString &text);
// The whole item (a plain list of letters such as A,P,C).
InListFilter MontaFiltroSituacoesCompra(const QString &text);
// The first letter; an item beginning with "T" (all) adds "T" and ends the list.
InListFilter MontaFiltroStatus(const QString &text);
// The first two characters, as an integer ("11-SEM FUNDOS" gives 11).
InListFilter MontaFiltroAlineas(const QString &text);

} // namespace tarvo::app
