#pragma once

// Draws the user's menu (shell/menu_dispatch.h) as the tree, the navigation bar (one page per
// menu) and the quick search's completion list. Every routine entry carries its catalogue key,
// so that choosing it dispatches by row, never by caption.

#include "shell/menu_dispatch.h"

#include <optional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo::shell {

// Item data roles: the catalogue key and the navigation bar's image index.
inline constexpr int PapelSistema = 0x0100 + 1;
inline constexpr int PapelMenu = 0x0100 + 2;
inline constexpr int PapelItem = 0x0100 + 3;
inline constexpr int PapelImagem = 0x0100 + 4;

// Clears the tree and fills it: one root node per menu with its routines under it.
void PreencheArvoreMenu(QTreeWidget *tree, const QList<NoMenu> &menu);

// Clears the bar and fills it: one page (a list of links) per menu; routines outside any menu
// have no page. Each page's list is named "dxMenuAprimoradoGrupo<n>".
void PreencheBarraMenu(QToolBox *bar, const QList<NoMenu> &menu);

// Installs on the line edit a completer over the routines' captions (menu headers included).
void PreenchePesquisaRapida(QLineEdit *edit, const QList<NoMenu> &menu);

// The key an entry carries; nullopt for entries without one.
std::optional<ChaveRotina> ChaveDoItem(const QTreeWidgetItem *item);
std::optional<ChaveRotina> ChaveDoItem(const QListWidgetItem *item);

// The first entry of the menu with exactly that caption (headers and routines, in menu order).
std::optional<ChaveRotina> ChavePorDescricao(const QList<NoMenu> &menu, const QString &caption);

// Reads the user's menu and fills the three: the tree, the bar and the quick search (any may be
// null). Returns the menu drawn.
QList<NoMenu> CarregaMenuUsuario(db::Database &db, int company, int user, QTreeWidget *tree,
                                 QToolBox *bar, QLineEdit *search);

} // namespace tarvo::shell
