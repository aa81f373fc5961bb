#pragma once

// Price-change history: which sale prices changed in a period, printed as a report in one of
// six groupings or as shelf labels of the changed products.
//
// PRC_ERP_CONS_HISTALTPRC: one row per recorded change of a list price
// (VD_LISTAPRECO_ITEM_HIST_ALTPRC) of the company whose date lies in the period, both days
// whole. The four product lists are integer lists "(1,2)" on the maker, class, stock sector and
// scale sector (CE_PRODUTOS.LOCALIZA); PLSTPRC a quoted list "('L1','L2')" of price lists; a
// null or blank list, "(0)" or "('')" restricts nothing. Every item is read by
// db::parseListParameter and bound. PORDEM '1'..'6' chooses the grouping value (COD_GRUPO,
// GRUPO): product, price list, maker, class, stock sector, scale sector. With PETIQ 'S' only
// the latest change of each product and list is kept. Columns: COD_EMP, COD_PROD,
// COD_PROD_EXIBE, COD_LSTPRC, IT_VR_VENDA (the price now in force: the current value once the
// prices are in place, else the applied one), ITH_VR_VENDA (before; null for a product new in
// the list), CLASSE, PROD_DESC, FABRICANTE, SET_ESTOQ, SET_BALANCA, LST_DESC, FLAG_MSG
// ("NOVO", "AUMENTO", "REDUÇÃO" or "MANTIDO"), QTD_SEQ, QTDH_SEQ, QTD_MIN, QTDH_MIN, QTD_MAX,
// QTDH_MAX, QTD_VLRVENDA, QTDH_VLRVENDA, COD_GRUPO, GRUPO, TIPO. The history records list
// prices only, so TIPO is 0 and the quantity-band columns are null. Ordered by grouping value,
// product description, list and date of the change.
//
// Shelf labels read PRC_ERP_CONS_ETIQUETA_GONDOLA with PTIPO 2 (logistics/etiqueta_gondola.h):
// the products with a change in the period, narrowed by the same structured lists and dates
// (PFABRIC, PCLASSE, PSET_ESTOQ, PSET_BLNC, PDT_INI, PDT_FIM) in place of condition texts.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::pricing {

struct PRC_ERP_CONS_HISTALTPRC_Args {
    int PCOD_EMP = 0;
    QDateTime PDT_INI;
    QDateTime PDT_FIM;
    QString PFABRIC; // null: every maker, as the three below
    QString PCLASSE;
    QString PSET_ESTOQ;
    QString PSET_BLNC;
    QString PLSTPRC;
    QString PORDEM;
    QString PETIQ;
};
db::RowSet PRC_ERP_CONS_HISTALTPRC(db::Database &db, const PRC_ERP_CONS_HISTALTPRC_Args &args);

enum class ComboHistAltPrc { Fabricante, Classe, SetorEstoque, SetorBalanca, ListaPrecos };

// What the window's filters hold: the check combos' texts (items joined by ","), the period,
// the grouping (0 "Produto" .. 5 "Setor Balança") and the kind of print.
struct FiltrosHistAltPrc {
    QString fabricantes = QStringLiteral("000-TODOS");
    QString classes = QStringLiteral("000-TODOS");
    QString setoresEstoque = QStringLiteral("000-TODOS");
    QString setoresBalanca = QStringLiteral("000-TODOS");
    QString listas = QStringLiteral("TODAS");
    QDateTime inicio;
    QDateTime fim;
    int agrupamento = 0;
    bool etiquetas = false;
    int filial = 0;
    // The header's texts of the filters and of the period, as the window shows them.
    QString periodoTexto;
};

// The IN list of a check combo's text: of each ","-separated item the part before its first
// "-". Numbers: "(1,2)", the all item alone "(0)"; texts: "('L1','L2')", "TODAS" "('')".
QString MontaListaFiltro(const QString &texto, bool textos);
// The ","-separated items of a combo's text.
int ContaSelecionados(const QString &texto);

struct ChecagemHistAltPrc {
    QString mensagem; // empty: the filters pass
    ComboHistAltPrc combo = ComboHistAltPrc::Fabricante;
};
// One item at most per combo for labels; list texts of 200 characters at most for the report.
ChecagemHistAltPrc ValidaFiltros(const FiltrosHistAltPrc &filtros);
// Labels of the "TODAS" lists print the products' standard price: the window confirms first.
bool PedeConfirmacaoTodasListas(const FiltrosHistAltPrc &filtros);
QString PerguntaTodasListas();

// The history routine's parameters: null lists where the all item alone is checked.
PRC_ERP_CONS_HISTALTPRC_Args ParametrosHistAltPrc(int empresa, const FiltrosHistAltPrc &filtros);
db::RowSet ConsultaHistAltPrc(db::Database &db, int empresa, const FiltrosHistAltPrc &filtros);

struct CabecalhoHistAltPrc {
    QDateTime emissao;
    FiltrosHistAltPrc filtros;
};
// The report of the grouping chosen, A4, lines shaded alternately.
report::Document MontaRelatorioHistAltPrc(const db::RowSet &linhas,
                                          const CabecalhoHistAltPrc &cabecalho);

// The built-in shelf label, one landscape page per product of PRC_ERP_CONS_ETIQUETA_GONDOLA.
report::Document MontaEtiquetasGondola(const db::RowSet &linhas);
// "Na compra de 3,00 unidades, pague R$9,90 cada!" when the minimum is above 0, else empty.
QString LinhaPromocaoEtiqueta(const QVariant &qtdMinima, const QVariant &valorPromocao);

struct ImpressaoHistAltPrc {
    QList<report::Document> documentos; // to preview, in order
    QString mensagem;                   // a failure or an answer to show; empty when none
    QString tipo;                       // "E" for an error, "I" for information
    bool focoDataInicial = false;       // the message is about the period
};
// The whole print after the checks (and the confirmation) passed: the history query, then the
// report or the labels of the branch (its own layout of type 3 when it has one).
ImpressaoHistAltPrc ImprimeHistAltPrc(db::Database &db, int empresa,
                                      const CabecalhoHistAltPrc &cabecalho);

} // namespace tarvo::pricing
