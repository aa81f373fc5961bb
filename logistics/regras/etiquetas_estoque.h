#pragma once

// The stock label window's rules: the products it prints (the current company's active
// products of the classes that print labels, narrowed by the clerk's choice) with their sale
// price, the window's choice lists, and the four built-in label layouts. Custom and shelf labels
// print through the label layout service (impressao_etiquetas.h). The choice travels as a
// filter of codes, never as SQL text.

#include "framework/report/page_model.h"
#include "logistics/impressao_etiquetas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// "Filtros": what "Seleciona Item" picks among.
enum class FiltroEtiquetas { Classe, Produto, Setor, Fabricante };

// The filter the window's choice gives: "Geral" (`selecionaItem` false) every product, by code;
// otherwise the checked codes of the kind, ordered by class, description, location or maker.
// Only active products of the classes that print labels.
FiltroEtiquetaProduto FiltroSelecaoEtiquetas(bool selecionaItem, FiltroEtiquetas filtro,
                                             const QList<int> &codigos);

struct ItemSelecaoEtiqueta {
    int codigo = 0;
    QString descricao;
};

// The check list of a kind: the descriptions containing `pesquisa` (bound, any case), ordered
// by description. Classes and products only of classes that print labels; locations and makers
// all of the company's.
QList<ItemSelecaoEtiqueta> ItensSelecaoEtiquetas(db::Database &db, FiltroEtiquetas filtro,
                                                 const QString &pesquisa);

// "Lista Preço": blank, then the codes of the company's lists in force today.
QStringList ListasPrecoEtiquetas(db::Database &db);

// The stock parameter HAB_DIG_DESCR_PRODUTO, trimmed ("" when not set).
QString HabDigDescrProdutoEtiquetas(db::Database &db);

// The printed bar code: the stored one when it has 8, 12, 13 or 14 characters, otherwise the
// trimmed value left-padded with zeros to 12.
QString ProCodBarEtiqueta(const QString &procodbar);
// What an EAN-13 symbol encodes: the first 12 digits (zeros on the left when shorter; an
// EAN-8 as its 13-digit number); the encoder adds the check digit, so a stored wrong one
// prints right. A longer code loses only leading zeros; one that still has more than 13 digits
// is refused, naming it.
QString DadosEan13Etiqueta(const QString &proCodBar);

struct ProdutoEtiqueta {
    int codProd = 0;
    QString descricao; // trimmed
    QString unid;
    QString marca; // DESC_MC, trimmed
    QString proCodBar;
    double vrVenda = 0; // the list's price when above 0, else the product's
};

// The products of the filter, with the price of `listaPreco` (blank: the product's own); one
// without a brand, group or maker prints too. Throws Error on a query failure.
QList<ProdutoEtiqueta> ProdutosEtiquetas(db::Database &db, const FiltroEtiquetaProduto &filtro,
                                         const QString &listaPreco);

// The "8cm x 3cm" label's price: the unit, " - " and the price with 2 decimals and a comma.
QString PrecoTextoArgox(const ProdutoEtiqueta &produto);
// The 4-column label's two description lines: characters 1 to 16 and 17 to 32.
QStringList LinhasDescricaoQuatroColunas(const QString &descricao);
// "VAL" and the month/year ("VAL05/2025") when checked, else empty.
QString ValidadeEtiqueta(bool marcada, const QDate &mesAno);
// "Quantidade de etiquetas:": blank or 0 is 1.
int QuantidadeEtiquetas(const QString &texto);

// "Descrição": price labels, two a row, ten rows an A4 page, each product once. The brand line
// only when `imprimeMarca`.
report::Document EtiquetasDescricao(const QList<ProdutoEtiqueta> &produtos, bool imprimeMarca);
// "Cód. Barras": a sheet of two labels across, an EAN-13 over the description, each product
// `quantidade` times.
report::Document EtiquetasCodigoBarras(const QList<ProdutoEtiqueta> &produtos, int quantidade);
// "8cm x 3cm": one label a product on its own page; the brand shows when `mostraMarca`.
report::Document EtiquetasArgoxOitoPorTres(const QList<ProdutoEtiqueta> &produtos,
                                           bool mostraMarca);
// "3cm x 2,6cm (4 colunas)": four labels across, each turned to read from the bottom up, each
// product `quantidade` times.
report::Document EtiquetasArgoxQuatroColunas(const QList<ProdutoEtiqueta> &produtos,
                                             int quantidade, const QString &validade);

// "Gôndola (personalizada)": the shelf labels of the filter with the branch's type-3 layout,
// `copias` per product, on the user's label printer. Shows the failures' messages itself.
// Returns whether the labels were handed to the printer.
bool ImprimeEtiquetasGondola(db::Database &db, const FiltroEtiquetaProduto &filtro, int filial,
                             const QString &listaPreco, int copias,
                             const DestinosEtiqueta &destinos);

} // namespace tarvo::logistics
