#pragma once

// The sales menu's fixed table: each routine caption, matched exactly, with the window class
// it opens and the way of opening. The group a caption sits in plays no part.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

// Rows whose opening the menu itself arranges.
enum class EspecialVendas {
    Nenhuma,
    Pedidos,             // a fresh order list on its orders page
    AtendimentoCliente,  // the open order list (or a new one) on its customer-service page
    ImpGraficaPedido,    // the class follows the sales parameter QTDVIASIMPGRAFPED
    CancelamentoCaptura, // opened only when none is open; an open one is left alone
};

struct LinhaMenuVendas {
    QString caption;
    QString classe;
    bool unica = false; // the class's single instance instead of a new window
    bool modal = false;
    bool centralizada = false;
    int top = -1; // inside the main window; −1: the window's own position
    int left = -1;
    int largura = 0; // 0: the window's own size
    int altura = 0;
    EspecialVendas especial = EspecialVendas::Nenhuma;
};

// The 150 rows, in table order.
const QList<LinhaMenuVendas> &TabelaMenuVendas();

// The catalogue rows of the order list's own rights (its picking prints VI and VII, situation
// changes, lock release, GS1 labels): each opens the order list, where the right applies.
const QList<LinhaMenuVendas> &LinhasDireitosListaPedidos();

// The row (of either list above) whose caption equals this one exactly (letter case and accents count); nullptr when
// none does.
const LinhaMenuVendas *LinhaMenuVendasPorCaption(const QString &caption);

// The class "Imp. Gráfica Ped.Vendas" opens for the parameter read as text, with its place:
// "1" the first print window (0, 240), "2" the second (40, 20); any other value opens nothing
// (an empty class).
LinhaMenuVendas ImpGraficaPedidoPorParametro(const QString &qtdVias);

// QTDVIASIMPGRAFPED of the sales parameters (VD_PARAMETRO), as text; empty without a row.
QString QtdViasImpGraficaPedido(db::Database &db);

// Every class the table can open (both print windows included), without repeats.
QStringList ClassesMenuVendas();

} // namespace tarvo::commercial
