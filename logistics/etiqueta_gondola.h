#pragma once

// The data of the shelf labels, PRC_ERP_CONS_ETIQUETA_GONDOLA, read by the stock label window,
// the label layouts' preview and the pricing prints; and the parts of the price-change history
// its labels share with the history's report.
//
// PRC_ERP_CONS_ETIQUETA_GONDOLA: one row per product: COD_PROD, COD_PROD_EXIBE, DESC_PROD,
// ABREV_PROD, UNID, COD_BARRAS, COD_CLASSES, CLASSE_DESC, COD_MARCAS, MARCA_DESC, COD_FABRIC,
// FABRICANTE_DESC, COD_EMB, EMBALAGEM_DESC, VR_VENDA, DESC_LSTPRC, COD_LSTPRC,
// QTD_MIN_PROMO_QTD, QTD_MAX_PROMO_QTD, PERC_DESCONTO_PROMO_QTD, VLR_VENDA_PROMO_QTD,
// PERC_REAJUSTE_PROMO_QTD, PESO_LIQ. PTIPO 1: the products of the company's priced entry items
// (FLAG 'I') that print labels (active, class with IMP_ETIQ 'S'), in class and description
// order; PCOD_PROD above 0 narrows them to that product. With a list (PCOD_LSTPRC, trimmed),
// VR_VENDA is the product's price in it when above 0, else the product's own, and the promotion
// columns hold the list's lowest quantity range of the product. PTIPO 3: the same, with the
// similar products linked to those items (the price change III window). PTIPO 2: the products
// with a price change in the period PDT_INI .. PDT_FIM (and in the list, when given), narrowed
// by the integer lists PFABRIC, PCLASSE, PSET_ESTOQ and PSET_BLNC (pricing/hist_alt_prc.h).
// PTIPO 0 (the stock label window): the company's products that print labels, narrowed by a
// filter given as values: PFILTRO_POR chooses the column (0 product, 1 class, 2 location,
// 3 maker), PFILTRO_CODIGOS the codes ("(1,2)"; empty: every product), PFILTRO_ORDEM the order
// (0 code, 1 description, 2 class, 3 location, 4 maker), kept as asked. PFILTRO and PORDEM
// would carry SQL text and are refused unless empty.

#include "framework/db/list_parameter.h"
#include "framework/db/row_set.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <utility>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::logistics {

struct PRC_ERP_CONS_ETIQUETA_GONDOLA_Args {
    int PCOD_EMP = 0;
    int PCOD_PROD = 0;
    QString PCOD_LSTPRC;
    QString PFILTRO;
    QString PORDEM;
    int PTIPO = 0;
    // The label window's filter (PTIPO 0): kind, bound codes, order.
    int PFILTRO_POR = 0;
    QString PFILTRO_CODIGOS;
    int PFILTRO_ORDEM = 0;
    // The price-change history's labels (PTIPO 2): lists and period.
    QString PFABRIC;
    QString PCLASSE;
    QString PSET_ESTOQ;
    QString PSET_BLNC;
    QDateTime PDT_INI;
    QDateTime PDT_FIM;
};
db::RowSet PRC_ERP_CONS_ETIQUETA_GONDOLA(db::Database &db,
                                         const PRC_ERP_CONS_ETIQUETA_GONDOLA_Args &args);

// The products of the company's priced entry items (FLAG 'I'), one per item, in entry and item
// order; the items keep the code as text, read here by the product's key. With `similares`,
// then the similar products linked to those items (CE_MOVIM_ITEM_SIMILARIDADE), one per link.
QList<int> ProdutosItensPrecificados(db::Database &db, int empresa, bool similares = false);

// A list of the price-change history: empty when blank, "(0)" or "('')". Texts (price lists)
// of more than 10 characters are refused; every item is bound. Errors name the parameter `nome`
// ("PFABRIC") as "@PFABRIC".
db::ListParameter ListaHistoricoPrecos(const QString &nome, const QString &texto,
                                       db::ListKind kind);

// The period's two days whole: from the first day's start to the day after the last.
std::pair<QDateTime, QDateTime> PeriodoHistoricoPrecos(const QDateTime &inicio,
                                                       const QDateTime &fim);

// The product conditions the history and its labels share: " AND P.FABRICANTE IN (?…)" and the
// like for the maker, class, stock sector and scale sector lists, on the alias P of CE_PRODUTOS.
struct FiltroProdutosHistorico {
    QString PFABRIC;
    QString PCLASSE;
    QString PSET_ESTOQ;
    QString PSET_BLNC;
};
void FiltraProdutosHistorico(QString &sql, QVariantList &params,
                             const FiltroProdutosHistorico &filtro);

} // namespace tarvo::logistics
