#pragma once

// What a pricing finalisation prints: shelf labels of the priced products and the report of
// the price changes. Both run inside the finalisation's open transaction, after the new prices
// are in place and while the priced entry items are still flagged 'I'; they read through a
// savepoint, so a failed statement leaves the caller's transaction usable, never commit what
// they did not begin and never throw: a failure comes back as the message to show.
//
// The shelf labels read PRC_ERP_CONS_ETIQUETA_GONDOLA (logistics/etiqueta_gondola.h).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "logistics/etiqueta_gondola.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::pricing {

struct EscolhasImpressaoPrecificacao {
    QString lista;         // "Lista Preço": list code, empty = the product's standard price
    int filial = 0;        // "Filial": the branch whose custom label layout is looked for
    int formatacao = 0;    // "Formatação": 0 "Argox" (default), 1 "Padrão"
    int tipoImpressao = 0; // "Tipo Impressão": 0 "Resumido" (default), 1 "Completo"
    // The price change III window: the similar products priced with the items get labels too
    // (the stored layouts read @PTIPO 3).
    bool similares = false;
};

struct ImpressaoPrecificacao {
    QList<report::Document> documentos; // to preview, in order (none: nothing to print)
    QString mensagem;                   // a failure's text, empty when none
    QString tipo;                       // kind of the message: "E", or empty for a plain box
};

ImpressaoPrecificacao EtiquetasPrecificacao(db::Database &db, int empresa,
                                            const EscolhasImpressaoPrecificacao &escolhas);
ImpressaoPrecificacao
RelatorioAlteracoesPrecificacao(db::Database &db, int empresa,
                                const EscolhasImpressaoPrecificacao &escolhas);

// One shelf label: a priced entry item whose product prints labels.
struct LinhaEtiquetaPrecificacao {
    int codProd = 0;
    QString descricao;
    QString descMc; // brand
    double qtd = 0; // QTD and ATUAL: the product's stock
    double vrVenda = 0;
    QDate dtCompra;
    QString descCl; // class
    QString descG;  // group
    // With a list: the product's price in it (0 when it has none); without: VR_VENDA.
    double vrVendaLstPrc = 0;
    QString unid;
    QString procodbar;
};

// The company's priced items (FLAG 'I') whose product is active and whose class prints labels,
// one per item (and, with `similares`, one per similar product linked to an item), ordered by
// class description, then product description.
QList<LinhaEtiquetaPrecificacao> LinhasEtiquetasPrecificacao(db::Database &db, int empresa,
                                                             const QString &lista,
                                                             bool similares = false);

// The "Argox" label without a custom layout: one 104.9 x 29.97 mm page per label.
report::Document MontaEtiquetaArgox(const QList<LinhaEtiquetaPrecificacao> &linhas,
                                    bool imprimeMarca);
// The label's price text: "UNID - 12,34", the list price when above 0, else VR_VENDA.
QString PrecoEtiquetaArgox(const LinhaEtiquetaPrecificacao &linha);
// The bar code printed on the label: PROCODBAR when 8, 12, 13 or 14 long, else empty.
QString CodigoBarrasEtiquetaArgox(const QString &procodbar);

// The change report over the rows of SP_ERP_CONS_VD_LISTAPRECO_ALTERACAOPRECOSII.
report::Document MontaRelatorioAlteracoesPrecos(const db::RowSet &linhas, bool completo,
                                                const QString &legendaMargem,
                                                const QDateTime &emissao);
// "Lucro %", "MarkUp" or "Vr Fixo R$" by TIPO_CALC_VR_VENDA.
QString LegendaMargemRelatorio(int tipoCalcVrVenda);

// The products of the company's priced entry items; they live with the shelf labels' data.
using logistics::ProdutosItensPrecificados;

// The price changes of the company PCOD_EMP's priced entry items (FLAG 'I') as they stand now, one
// row per product, list item and quantity range (list and range columns null where there are none):
// COD_PROD, UNID, DESC_PROD, VR_COMPRA, VDA_PADRAO, LUCRO_PROD, COD_CLASSES, DESC_CL,
// CODLSTPRC_LISTA_ITEM, CODPROD_LISTA_ITEM, VDA_LISTA_ITEM, LUCRO_LISTA_ITEM, DESC_LISTA_ITEM,
// COM_LISTA_ITEM, VLRMIN_LISTA_ITEM, CODLSTPRC_LISTA_QTD, CODPROD_LISTA_QTD, QTD_MIN, QTD_MAX,
// DESC_LISTA_QTD, VDA_LISTA_QTD, LUCRO_LISTA_QTD, VR_CMV, VR_ST, PROD_MESTRE. VR_CMV and VR_ST are
// the newest priced item's unit cost of goods and unit book cost, as text 12 wide with "." and two
// decimals; PROD_MESTRE is the product's number of children (0: not a master). With costs per
// branch (HAB_CUSTOPORFILIAL 'S') VR_COMPRA, VDA_PADRAO and LUCRO_PROD come from the product's
// row of that item's branch (CE_PRODUTOS_FILIAL) when there is one. Ordered by
// class description, product description, list code and minimum quantity.
db::RowSet SP_ERP_CONS_VD_LISTAPRECO_ALTERACAOPRECOSII(db::Database &db, int PCOD_EMP);

} // namespace tarvo::pricing
