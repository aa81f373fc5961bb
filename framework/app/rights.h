#pragma once

// Users' rights over the routines of the menu catalogue (TMENU), held as TUSUARIOS_MENU rows
// per company and user with the three record actions (INCLUIR, ALTERAR, EXCLUIR).
//
// Rights fail closed: a user without a row for a routine may do nothing in it, and only an
// explicit "S" grants an action. Every question is scoped to one company; company 0 matches
// none. Windows hide what the user may not do (framework/ui/rights_actions.h), and the write
// paths check again with exigeDireito, so a hidden action is never the only guard.

#include "framework/app/menu_catalogue.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::app {

enum class Direito { Incluir, Alterar, Excluir };

struct DireitosRotina {
    bool incluir = false;
    bool alterar = false;
    bool excluir = false;
    bool permite(Direito direito) const;
};

// The user's actions in the routine of that caption (TMENU.DESCRICAO) of the system; the first
// matching routine in menu order when the caption appears in several menus.
DireitosRotina DireitosPorRotina(db::Database &db, int user, int company, const QString &system,
                                 const QString &routine);

// The user's actions in the routine (system, menu, item).
DireitosRotina DireitosPorItemMenu(db::Database &db, int user, int company, const QString &system,
                                   int menu, int item);

// Whether the user holds the catalogue routine with that visibility ("S") and product.
bool UsuarioTemAcessoItemMenu(db::Database &db, int company, int user, int product, int menu,
                              int item, const QString &system, const QString &visible);

// Whether the user holds the administrator right (menu_catalogue.h) in the company.
bool UsuarioEhAdministrador(db::Database &db, int company, int user);
// Whether the user holds the catalogue routine in the company (a row of his, while the
// catalogue holds the routine).
bool UsuarioTemRotina(db::Database &db, int company, int user, const MenuRoutine &routine);

// Throw tarvo::Error with a message naming the action and routine when the user lacks it.
void exigeDireito(db::Database &db, int company, int user, const QString &system, int menu,
                  int item, Direito direito);
void exigeDireitoRotina(db::Database &db, int company, int user, const QString &system,
                        const QString &routine, Direito direito);
// Throws tarvo::Error "Esta operação é permitida somente ao administrador do sistema." when the
// user does not hold the administrator right in the company.
void exigeAdministrador(db::Database &db, int company, int user);

// The visible routines of this program (ROTINA_VISIVEL and USO_ERP "S") of one system that the
// user holds in the company, in system, menu and item order; item 0 rows are menu headers.
struct ItemMenuUsuario {
    int menu = 0;
    int item = 0;
    QString descricao;
};
QList<ItemMenuUsuario> ItensMenuUsuario(db::Database &db, int company, int user,
                                        const QString &system);

// Grants (PATRIBUI "S", with the three actions, each "S" or taken as "N") or takes away ("N") one
// catalogue routine of a user in a company. The acting user (PCOD_USER_ACAO, required) must hold
// the administrator right in that company. A granted row carries the catalogue
// row's product (PPRODUTO is not read). Taking away the company's last administrator right is
// refused.
// A window that hands out the rights of its own menu names its routine in PROTINA_ACAO: the
// acting user must then hold that routine in the company instead, and may only grant routines
// of that system and menu to users of that company.
struct PRC_ERP_ADMINISTRA_ACESSO_USUARIO_Args {
    int PCOD_EMPRESA = 0;
    int PCOD_USER = 0;
    QString PSISTEMA;
    int PMENU = 0;
    int PITEM = 0;
    QString PINCLUIR;
    QString PALTERAR;
    QString PEXCLUIR;
    int PPRODUTO = 0;
    QString PATRIBUI;
    std::optional<int> PCOD_USER_ACAO;
    std::optional<MenuRoutine> PROTINA_ACAO;
};
void PRC_ERP_ADMINISTRA_ACESSO_USUARIO(db::Database &db,
                                       const PRC_ERP_ADMINISTRA_ACESSO_USUARIO_Args &args);

// Nothing left to register; its calls go with the last registered routine.
inline void registerRightsRoutines() {}

// The destination user's rights in the company become the origin user's, except the rights
// granted only on their own (below): the destination keeps its own of those. The acting user
// (PCOD_USER_ACAO, required) must hold the administrator right in the company.
void SP_ERP_COPIAACESSOUSUARIO(db::Database &db, int PCOD_EMP, int PCOD_USER_DEST,
                               int PCOD_USER_ORIG, std::optional<int> PCOD_USER_ACAO);
// The user holds every routine of the catalogue in the company, with the three actions, except
// the rights granted only on their own. The acting user must hold the administrator right.
void SP_ERP_ACESSO_TOTAL_USUARIO(db::Database &db, int PCOD_EMP, int PCOD_USER,
                                 std::optional<int> PCOD_USER_ACAO);

// The rights an administrator grants one at a time and never through a group, a bulk grant, a
// copy or full access: the administrator right and the editing of help texts.
QList<MenuRoutine> direitosConcedidosSozinhos();
// "NOT (…)" leaving out those rights, over the SISTEMA, MENU and ITEM of a table alias, with
// the values it binds.
struct CondicaoSql {
    QString sql;
    QVariantList valores;
};
CondicaoSql foraDosDireitosSozinhos(const QString &alias);

// Runs a removal of rights inside the caller's transaction with the company's holders of the
// administrator right locked first, and refuses it (throwing, so the transaction rolls back)
// when it would leave the company without any: nobody could grant rights again. Two
// workstations each taking one of the last two administrators queue on the lock, and the
// second is refused.
void RemoveMantendoAdministrador(db::Database &db, int company,
                                 const std::function<void()> &remocao);
// "Não é permitido retirar o direito de administrador do último administrador da empresa."
QString mensagemUltimoAdministrador();

} // namespace tarvo::app
