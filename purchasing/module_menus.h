#pragma once

// The purchasing menu (":: Compras ::", system "Compras") and the stock menu (":: Estoques ::",
// system "Estoques"): their catalogue rows (groups and routines) and their fixed dispatch
// tables, each routine caption matched exactly to the window class it opens and the way of
// opening it. The group a caption sits in plays no part in the dispatch.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

// Rows whose opening the menu itself arranges.
enum class EspecialMenu {
    Nenhuma,
    EmpenhoEstoque, // refused with an information message when HAB_EMPENHO is 'N'
    EmpenhoFilial,  // the same, with the branch commitment's message
    OrigemMenu,     // FlagOrigemMenu set before the usage log
};

struct LinhaMenuModulo {
    QString caption;
    QString classe;
    enum class Instancia { Nova, Unica, UnicaSeFechada };
    Instancia instancia = Instancia::Unica;
    bool modal = false;
    bool centralizada = false;
    int top = 0; // inside the main window; −1 with a centred or modal window
    int left = 240;
    bool gravaUso = true;
    QString moduloOrigem; // written to ModuloAtual before the window is created
    EspecialMenu especial = EspecialMenu::Nenhuma;
};

QString SistemaCompras();  // "Compras"
QString SistemaEstoques(); // "Estoques"

// The 37 rows of the purchasing menu and the 72 of the stock menu, in table order.
const QList<LinhaMenuModulo> &TabelaMenuCompras();
const QList<LinhaMenuModulo> &TabelaMenuEstoques();

// The row of the table whose caption equals this one exactly (case and accents count).
const LinhaMenuModulo *LinhaPorCaption(const QList<LinhaMenuModulo> &tabela,
                                       const QString &caption);

// Every class the two tables open, without repeats.
QStringList ClassesMenusModulos();

// The information message of a commitment row when the stock parameter HAB_EMPENHO is 'N';
// empty when the row may open.
QString RecusaEmpenho(db::Database &db, EspecialMenu especial);

// A catalogue row of either menu.
struct LinhaCatalogoModulo {
    QString sistema;
    int menu = 0;
    int item = 0; // 0: the group's header
    QString descricao;
};

// The groups and routines of both menus, in system, menu and item order. The keys that the
// routine windows read their rights from are kept where those windows look for them.
const QList<LinhaCatalogoModulo> &LinhasCatalogoModulos();

// Inserts the rows above or brings their captions back (one upsert per row, in one
// transaction); rows already there keep their other columns.
void seedModuleMenus(db::Database &db);

} // namespace tarvo::purchasing
