#pragma once

// The printed sales price lists III to VI: the rows come from one server routine per list, the
// windows print them as a page report and, for III and IV, as text for a dot-matrix printer.
//
// Server routines (listas_impressas_routines.cpp), common rules. The products are the company
// EMPRESA's active ones (INC_ICM 'S') with an active item (ATIVO other than 'N') in at least one
// chosen list. TIPO is the order: 1 alphabetical, 2 by
// class (CE_CLASSES of CLASSE), 3 by scale sector (CE_LOCAL of LOCALIZA), 4 by maker
// (CE_FABRICANTE of FABRICANTE); the group column holds that description (empty for 1) and the
// rows are ordered by group, then description, then product code. ITENS is the code list of
// the chosen classes, sectors or makers ("1, 2"); "9999999999", "0" or an empty text mean all;
// it is ignored for order 1; a text that is not a list of whole numbers is refused.
// SALDOPOSITIVO 'S' keeps only products with a balance above 0: the branch's balance
// (CE_ESTOQUEFILIAL) when PCOD_DIV is above 0, else the product's total (ESTOQUE). The same
// balance gives ESTOQUE_PE, divided by the packing quantity (PE_QTD) when that is above 0.
// COD_PROD_EXIBE is COD_PROD_STRING, or the code when empty; PE is the packing unit and
// quantity ("CX 12"); OBS and DESTAQUE come from the item of the first chosen list that has
// the product; the validity dates are those of the first chosen list. Prices are the items'
// VR_VENDA to the cent, null where a list does not have the product. A list code not of the
// company selects nothing.
//
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::pricing {

// "Ordem": the order codes sent as TIPO.
enum OrdemListaPreco { OrdemAlfabetica = 1, OrdemClasses, OrdemSetores, OrdemFabricantes };

// "Destaca" of list IV.
enum DestaqueListaPreco { DestacaOfertas = 0, DestacaProduto, DestacaColunas };

// The text "9999999999" (all), "0" or empty: no codes; else the codes of "1, 2". Throws Error
// for anything that is not a list of whole numbers.
QList<int> LeItensListaPreco(const QString &itens);

// A number right-aligned in a text field of `largura` with `mascara` ("#,##0.00"); never cut:
// without the thousands separator when only that fits, else the field filled with "*". Null
// gives blanks.
QString CampoNumero(const QVariant &valor, int largura,
                    const QString &mascara = QStringLiteral("#,##0.00"));

// What the prints show besides the rows.
struct CabecalhoListaPreco {
    int ordem = OrdemAlfabetica;
    QDate hoje;              // the server's date
    QString fantasia;        // the company's trade name
    QString telefones;       // its phones
    QString lista;           // III and V: the text of the chosen list
    QString filial;          // the text of the branch combo
    QStringList abreviacoes; // IV and VI: the checked lists' abbreviations, in order
    bool imprimePE = false;  // IV "Imp. PE"
    bool ofertas = false;    // IV "Imp. Ofertas"
    int destaque = DestacaOfertas;
};

// The text prints: Windows-1252 lines ending in CR LF, 55 rows a page after its header.
QByteArray TextoListaPrecoIII(const db::RowSet &linhas, const CabecalhoListaPreco &cab);
QByteArray TextoListaPrecoIV(const db::RowSet &linhas, const CabecalhoListaPreco &cab);

// The page reports (A4 portrait).
report::Document RelatorioListaPrecoIII(const db::RowSet &linhas, const CabecalhoListaPreco &cab);
report::Document RelatorioListaPrecoIV(const db::RowSet &linhas, const CabecalhoListaPreco &cab);
report::Document RelatorioListaPrecoV(const db::RowSet &linhas, const CabecalhoListaPreco &cab);
report::Document RelatorioListaPrecoVI(const db::RowSet &linhas, const CabecalhoListaPreco &cab,
                                       const QString &ordenacao);

// The descriptions of the company's classes, scale sectors or makers, by description; none for
// the alphabetical order.
QStringList ItensOrdemListaPreco(db::Database &db, int empresa, int ordem);
// The codes of those descriptions, joined with ", "; "9999999999" when none.
QString CodigosItensOrdemListaPreco(db::Database &db, int empresa, int ordem,
                                    const QStringList &descricoes);

struct SP_ERP_LISTAPRECO3_Args {
    int EMPRESA = 0;
    int TIPO = 0; // OrdemListaPreco
    QString LISTAPRECO;
    QString SALDOPOSITIVO; // 'S' or 'N'
    QString ITENS;
    int PCOD_DIV = 0;
};

// One row per product of the list: CODIGO, COD_PROD_EXIBE, PRODUTO, UNIDADE, PE, VR_LISTAPRECO,
// OBS, GRUPO, DESTAQUE, DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL.
db::RowSet SP_ERP_LISTAPRECO3(db::Database &db, const SP_ERP_LISTAPRECO3_Args &args);

struct SP_ERP_LISTAPRECO4_Args {
    int EMPRESA = 0;
    int TIPO = 0;
    QString LISTAPRECO1;
    QString LISTAPRECO2;
    QString LISTAPRECO3;
    QString LISTAPRECO4;
    QString SALDOPOSITIVO;
    QString PIMP_COLUNA; // 'S' or 'N'
    QString ITENS;
    int PCOD_DIV = 0;
};

// Per product one row with PC_PRODUTO null, then, with PIMP_COLUNA 'N', one row per quantity
// range (QTD_MIN above 0) of the first list in QTD_MIN order, PC_PRODUTO set and COD_LSTPRC /
// NOME_LISTA naming that list. PC_VLR_VENDA is the range's price and PC_VR_VENDA_MIN that price
// less the item's maximum discount (DESCONTO_MAXIMO), to the cent. With PIMP_COLUNA 'S' (offers
// in columns) there are no range rows: VR_LISTAPRECO2..4 hold the first list's first three range
// prices instead. Columns as the print reads them: CODIGO, COD_PROD_EXIBE, PRODUTO, UNIDADE,
// ESTOQUE_PE, GRUPO_QUEBRA, PE, COD_LSTPRC, NOME_LISTA, VR_LISTAPRECO1..4, OBS, DESTAQUE,
// DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL, PC_PRODUTO, PC_QTD_MIN, PC_QTD_MAX, PC_VLR_VENDA,
// PC_VR_VENDA_MIN.
db::RowSet SP_ERP_LISTAPRECO4(db::Database &db, const SP_ERP_LISTAPRECO4_Args &args);

using SP_ERP_LISTAPRECO5_Args = SP_ERP_LISTAPRECO3_Args;

// Per product of the list one row with PC_PRODUTO null when it has no quantity range, else one
// row per range (QTD_MIN above 0), as in 4. Columns: those of 3, VR_LISTAPRECO_MIN (the item's
// VLR_MIN), PC_PRODUTO, PC_QTD_MIN, PC_QTD_MAX, PC_VLR_VENDA, PC_VR_VENDA_MIN.
db::RowSet SP_ERP_LISTAPRECO5(db::Database &db, const SP_ERP_LISTAPRECO5_Args &args);

struct SP_ERP_LISTAPRECO6_Args {
    int EMPRESA = 0;
    int TIPO = 0;
    QString LISTAPRECO1;
    QString LISTAPRECO2;
    QString LISTAPRECO3;
    QString LISTAPRECO4;
    QString SALDOPOSITIVO;
    QString IMPFABRICANTE; // 'S' or 'N'
    QString ITENS;
    int PCOD_DIV = 0;
};

// One row per product: CODIGO, COD_PROD_EXIBE, PRODUTO, UNIDADE, OBS_PROD (the product's OBS;
// with IMPFABRICANTE 'S' led by the maker's description), GRUPO, PE, COD_LSTPRC, NOME_LISTA (the
// first list), VR_LISTAPRECO1..4, OBS, DESTAQUE, the validity dates, PC_PRODUTO (set when any
// chosen list has a range of the product) and PC_VLR_VENDA_PCQ_1..4: the price of the lowest
// range (QTD_MIN above 0) of the n-th list.
db::RowSet SP_ERP_LISTAPRECO6(db::Database &db, const SP_ERP_LISTAPRECO6_Args &args);

} // namespace tarvo::pricing
