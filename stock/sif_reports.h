#pragma once

// The inspection-service (SIF/SISP) control of entries and exits: seven routines that count
// the goods of each inspection category that entered or left the company, and the layouts
// their rows are printed in.
//
// Entries are the stock movements CE_MOVIM/CE_MOVIM_ITEM under an entry CFOP (first digit
// 1, 2 or 3), their partner a supplier (FLAG 'F') or a customer returning goods; exits are
// the invoices NF_LANC/NF_LANC_ITEM under an exit CFOP (5, 6 or 7) that were not cancelled,
// their partner the invoice's customer. Only products with an inspection category count. The
// state is the partner's, through its city.
//
// Parameters as the windows pass them (every routine takes PCOD_EMP first):
//   PCOD_DIV    the branch list "(1,2)"; a 0 in it (the "all" item) takes every branch
//   PDATA_INI, PDATA_FIM   "yyyy-mm-dd"; whole days, the final one included
//   PTIPO_DATA  0 the document's issue date, 1 its exit date
//   PUF         the state, "XX" (or blank) for every state
//   PCLASSE_SIF the category, 0 for every one
//   PCOD_FORN   (entries) the supplier, 0 for every partner
//   PTIPODEV, PTIPOTRANS   "S" counts returns and transfers, "N" leaves them out
//   PCALQTD     "0" net weight (quantity times the product's PESO_LIQ), "1" the quantity
//   PTIPO_ORDEM 1 item then state, 2 state then item
//   PTIPO_EXIB, PTIPO   the item: entries 0 supplier, 1 product, 2 merchandise (goods
//               group), 3 class; exits 0 product, 1 merchandise, 2 class
// A value that does not read as its parameter says is refused with tarvo::Error naming it.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// The routines: entries by supplier, by category within state, grouped by item and state, and
// synthetic; exits by category, grouped and synthetic.
struct PRC_ERP_CONTROLE_SIF_PRODUTO_ENTRADAS_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PDATA_INI;
    QString PDATA_FIM;
    int PCOD_FORN = 0;
    int PCLASSE_SIF = 0;
    QString PUF;
    int PTIPO_DATA = 0;
    QString PTIPODEV;
    QString PTIPOTRANS;
    QString PCALQTD;
};
db::RowSet
PRC_ERP_CONTROLE_SIF_PRODUTO_ENTRADAS(db::Database &db,
                                      const PRC_ERP_CONTROLE_SIF_PRODUTO_ENTRADAS_Args &args);

struct PRC_ERP_CONTROLE_SIF_ENTRADAS_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PDATA_INI;
    QString PDATA_FIM;
    int PCOD_FORN = 0;
    QString PUF;
    int PCLASSE_SIF = 0;
    int PTIPO_DATA = 0;
    QString PTIPODEV;
    QString PTIPOTRANS;
    QString PCALQTD;
};
db::RowSet PRC_ERP_CONTROLE_SIF_ENTRADAS(db::Database &db,
                                         const PRC_ERP_CONTROLE_SIF_ENTRADAS_Args &args);

struct PRC_ERP_CONTROLE_SIF_ENTRADAS_AGRUP_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PDATA_INI;
    QString PDATA_FIM;
    int PCOD_FORN = 0;
    int PCLASSE_SIF = 0;
    QString PUF;
    int PTIPO_ORDEM = 0;
    int PTIPO_EXIB = 0;
    int PTIPO_DATA = 0;
    QString PTIPODEV;
    QString PTIPOTRANS;
    QString PCALQTD;
};
db::RowSet
PRC_ERP_CONTROLE_SIF_ENTRADAS_AGRUP(db::Database &db,
                                    const PRC_ERP_CONTROLE_SIF_ENTRADAS_AGRUP_Args &args);

struct PRC_ERP_CONTROLE_SIF_ENTRADAS_SINTETICO_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PDATA_INI;
    QString PDATA_FIM;
    int PCOD_FORN = 0;
    QString PUF;
    int PCLASSE_SIF = 0;
    int PTIPO = 0;
    int PTIPO_DATA = 0;
    QString PTIPODEV;
    QString PTIPOTRANS;
    QString PCALQTD;
};
db::RowSet
PRC_ERP_CONTROLE_SIF_ENTRADAS_SINTETICO(db::Database &db,
                                        const PRC_ERP_CONTROLE_SIF_ENTRADAS_SINTETICO_Args &args);

struct PRC_ERP_CONTROLE_SIF_PRODUTO_SAIDAS_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PDATA_INI;
    QString PDATA_FIM;
    QString PUF;
    int PCLASSE_SIF = 0;
    int PTIPO_DATA = 0;
    QString PTIPODEV;
    QString PTIPOTRANS;
    QString PCALQTD;
};
db::RowSet
PRC_ERP_CONTROLE_SIF_PRODUTO_SAIDAS(db::Database &db,
                                    const PRC_ERP_CONTROLE_SIF_PRODUTO_SAIDAS_Args &args);

struct PRC_ERP_CONTROLE_SIF_SAIDAS_AGRUP_PROD_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PDATA_INI;
    QString PDATA_FIM;
    QString PUF;
    int PCLASSE_SIF = 0;
    int PTIPO_ORDEM = 0;
    int PTIPO_EXIB = 0;
    int PTIPO_DATA = 0;
    QString PTIPODEV;
    QString PTIPOTRANS;
    QString PCALQTD;
};
db::RowSet
PRC_ERP_CONTROLE_SIF_SAIDAS_AGRUP_PROD(db::Database &db,
                                       const PRC_ERP_CONTROLE_SIF_SAIDAS_AGRUP_PROD_Args &args);

struct PRC_ERP_CONTROLE_SIF_SAIDAS_SINTETICO_Args {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PDATA_INI;
    QString PDATA_FIM;
    QString PUF;
    int PCLASSE_SIF = 0;
    int PTIPO = 0;
    int PTIPO_DATA = 0;
    QString PTIPODEV;
    QString PTIPOTRANS;
    QString PCALQTD;
};
db::RowSet
PRC_ERP_CONTROLE_SIF_SAIDAS_SINTETICO(db::Database &db,
                                      const PRC_ERP_CONTROLE_SIF_SAIDAS_SINTETICO_Args &args);

// Which of the seven routines a layout runs.
enum class RotinaSIF {
    ProdutoEntradas,   // PRC_ERP_CONTROLE_SIF_PRODUTO_ENTRADAS
    Entradas,          // PRC_ERP_CONTROLE_SIF_ENTRADAS
    EntradasAgrup,     // PRC_ERP_CONTROLE_SIF_ENTRADAS_AGRUP
    EntradasSintetico, // PRC_ERP_CONTROLE_SIF_ENTRADAS_SINTETICO
    ProdutoSaidas,     // PRC_ERP_CONTROLE_SIF_PRODUTO_SAIDAS
    SaidasAgrupProd,   // PRC_ERP_CONTROLE_SIF_SAIDAS_AGRUP_PROD
    SaidasSintetico,   // PRC_ERP_CONTROLE_SIF_SAIDAS_SINTETICO
};

// Every parameter the window fills; each routine takes those it declares.
struct ParametrosControleSIF {
    int PCOD_EMP = 0;
    QString PCOD_DIV;
    QString PDATA_INI;
    QString PDATA_FIM;
    int PCOD_FORN = 0;
    int PCLASSE_SIF = 0;
    QString PUF;
    int PTIPO_ORDEM = 0;
    int PTIPO_EXIB = 0;
    int PTIPO = 0;
    int PTIPO_DATA = 0;
    QString PTIPODEV;
    QString PTIPOTRANS;
    QString PCALQTD;
};
db::RowSet ConsultaControleSIF(db::Database &db, RotinaSIF rotina, const ParametrosControleSIF &p);

// The branch codes of a list such as "(1,2)" or "(000)"; empty when it holds a 0 (every
// branch). Throws tarvo::Error when the text is not such a list.
QList<int> sifBranchList(const QString &text);

// --- The window's choice of layout and routine.

enum class SifLayout {
    PorFornecedor, // detail by supplier (entries)
    PorCategoria,  // by category within state
    ItemUF,        // item then state
    UFItem,        // state then item
    Sintetico,
};

struct SifChoice {
    SifLayout layout = SifLayout::PorCategoria;
    RotinaSIF rotina = RotinaSIF::Entradas;
    int tipoOrdem = 0; // PTIPO_ORDEM of the grouped routines
    int tipoExib = 0;  // PTIPO_EXIB of the grouped routines, PTIPO of the synthetic ones
};

// The layout and routine for an emission filter and a grouping (item indexes of the window's
// radios). Throws tarvo::Error for a pair the window does not offer.
SifChoice EscolheLayoutSIF(bool entradas, int filtroEmissao, int agrupamento);

// The grouping items for an emission filter.
QStringList AgrupamentosSIF(bool entradas, int filtroEmissao);
// The filter's word ("Fornecedor", "Produto", "Mercadoria", "Classe").
QString PalavraFiltroSIF(bool entradas, int filtroEmissao);

// --- Layouts.

struct SifReportLabels {
    QString titulo;    // "Controle SIF - Entradas" …
    QString filial;    // the branch combo's text
    QString categoria; // the category combo's text
    QString uf;        // the state combo's text
    QDate de, ate;
    bool comFornecedor = false; // entries: the supplier line
    QString fornecedor;         // "12 - NOME", "0 - TODOS" or "TODOS"
    QString categoriaCaption = QStringLiteral("Categoria SIF");
    QString palavra;           // the filter's word
    bool totalNoRodape = true; // synthetic: page-footer running sum (entries) or summary
    bool saidas = false;       // exits: "Categoria :" in the synthetic header
    QDateTime emissao;
};

report::Document ImprimeControleSIF(SifLayout layout, const db::RowSet &rows,
                                    const SifReportLabels &labels);

} // namespace tarvo::stock
