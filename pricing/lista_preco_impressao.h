#pragma once

// The price lists I (product prices) and II (one price list beside the product prices):
// their rows, their text prints for dot-matrix printers and their page reports.
//
// Text prints: 79-column lines in Windows-1252 ending in CR LF. A page opens when more than
// 62 lines were counted on the current one (the count starts above that, so the first row
// opens page 1); from page 2 on the page starts with a line holding only a form feed. The
// header counts as 7 lines (8 with a period or validity line). A group line is written
// before the first row of each group, never repeated on a new page. The print ends with the
// item total and a line holding only a form feed. Fields are cut to their width, but a
// product code or a price wider than its field is written whole, the description giving up
// the columns it takes.
//
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/report/text_print.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

// "Alfabetica", "Classes", "St.Balança", "St.Estoque", "Fabricante" of list I.
enum OrdemListaPrecoI { LstAlfabetica = 1, LstClasses, LstStBalanca, LstStEstoque, LstFabricante };

// The pages of list I.
enum PaginaListaPrecoI { PaginaTodos = 0, PaginaAlterados, PaginaInativos };

// The kinds of group a list can be restricted to.
enum class GrupoProduto { Nenhum, Classe, Local, Setor, Fabricante };

// The group kind of an ordering of list I, and of an @TIPO of list II.
GrupoProduto GrupoDaOrdemI(int ordem);
GrupoProduto GrupoDaOrdemII(int tipo);

// The company's groups of that kind as (code, description), by description; none for Nenhum.
QList<QPair<int, QString>> GruposListaPreco(db::Database &db, int empresa, GrupoProduto grupo);

// --- List I rows: product columns, COD_PROD_EXIBE, DESC_MC (brand), DESC_CLASSE (the
// group's description, empty for "Alfabetica") and PE.

struct FiltroListaPrecoI {
    int empresa = 0;
    int ordem = LstAlfabetica;
    int filial = 0; // 0: every branch
    bool saldoPositivo = false;
    QList<int> grupos; // the checked groups of the ordering; empty: all
};

db::RowSet LinhasListaPrecoI(db::Database &db, const FiltroListaPrecoI &filtro);
// Products whose price changed within the days, with HAPDAT the latest change among them.
db::RowSet LinhasAlterados(db::Database &db, int empresa, const QDate &inicio, const QDate &fim);
// Products deactivated within the days; IMP_LISTA is their class's (for the grid).
db::RowSet LinhasInativos(db::Database &db, int empresa, const QDate &inicio, const QDate &fim);

// What the list I prints show besides the rows.
struct CabecalhoListaPrecoI {
    int ordem = LstAlfabetica;
    int pagina = PaginaTodos;
    QDate hoje;
    QString inicio, fim; // the period pages' dates as the pickers show them
    QString filial;      // the branch combo's text
    QString fantasia;    // the company's trade name
};

report::TextPrint TextoListaPrecoI(const db::RowSet &linhas, const CabecalhoListaPrecoI &cab);
report::Document RelatorioListaPrecoI(const db::RowSet &linhas, const CabecalhoListaPrecoI &cab);

// --- List II.

struct CabecalhoListaPrecoII {
    int tipo = 1; // @TIPO
    QDate hoje;
    QString filial;     // the branch combo's text
    QString fantasia;   // the company's trade name
    QString lista;      // the list combo's text
    QString abreviacao; // the list's ABREVIACAO
    QDate inicio, fim;  // the list's validity
};

// Validity and abbreviation of the company's active list `lista`; the rest of `cab` untouched.
void LeVigenciaListaPreco(db::Database &db, int empresa, const QString &lista,
                          CabecalhoListaPrecoII &cab);

report::TextPrint TextoListaPrecoII(const db::RowSet &linhas, const CabecalhoListaPrecoII &cab);
report::Document RelatorioListaPrecoII(const db::RowSet &linhas, const CabecalhoListaPrecoII &cab);

// The text print repeated once per copy, as one job.
QByteArray Copias(const report::TextPrint &texto, int copias);

struct SP_ERP_LISTAPRECO2_Args {
    int EMPRESA = 0;
    int TIPO = 0; // 1 alphabetical, 2 class, 3 scale sector (CE_LOCAL), 4 maker
    QString LISTAPRECO;
    QString SALDOPOSITIVO; // 'S' or 'N'
    QList<int> ITENS;      // the chosen classes, sectors or makers; empty: all
    QString PTODOS_PROD;   // 'S' or 'N'
    int PCOD_DIV = 0;      // 0: all branches
};

// The rows of price list II: the company's active products (INC_ICM 'S') with an active item
// (ATIVO other than 'N') in the list, VR_LISTAPRECO the item's price and VR_NORMAL the product's
// VR_VENDA, both to the cent; with PTODOS_PROD 'S' also the company's other active products,
// VR_LISTAPRECO null. ITENS is ignored for order 1. A list code not of the company gives no list
// rows. SALDOPOSITIVO 'S' keeps products with a balance above 0 (the branch's in
// CE_ESTOQUEFILIAL with a branch, else ESTOQUE). Columns: CODIGO, COD_PROD_EXIBE, PRODUTO,
// UNIDADE, PE ("CX 12"), VR_LISTAPRECO, VR_NORMAL, GRUPO (the class, sector or maker
// description; empty for order 1), DESTAQUE (the item's, 'N' without one); ordered by GRUPO,
// PRODUTO, CODIGO. Products without the order's group are left out for orders 2 to 4.
db::RowSet SP_ERP_LISTAPRECO2(db::Database &db, const SP_ERP_LISTAPRECO2_Args &args);

} // namespace tarvo::pricing
