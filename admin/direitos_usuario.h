#pragma once

// The administrator's grants of a user's rights in the current company: the routines of a
// product's module (TMENU over TUSUARIOS_MENU) and the report generator's folders and reports
// (TMORVICREL_*), as the rights page of the user register lists and changes them.
//
// Every change is one transaction that first asks the acting user for the administrator right.
// Groups, "all routines", copies and full access never grant the rights an administrator gives
// one at a time (app::direitosConcedidosSozinhos), and no removal takes away the company's last
// administrator right.

#include "framework/app/rights.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// The module of the report generator's grants in the module list.
QString moduloGeradorRelatorios();

// Whose rights, by whom, and which product and module the page shows.
struct AcessoUsuario {
    int empresa = 0;     // the current company
    int usuarioAcao = 0; // the signed-in user who grants
    int usuario = 0;     // the user whose rights change
    int produto = 0;     // TSISTEMAS.COD_SISTEMA
    QString modulo;      // TMENU.SISTEMA, or moduloGeradorRelatorios()
};

struct ProdutoAcesso {
    int codigo = 0;
    QString descricao;
};
// The company's products by description.
QList<ProdutoAcesso> ProdutosAcesso(db::Database &db, int empresa);
// The product's modules (distinct TMENU.SISTEMA), the report generator last.
QStringList ModulosProduto(db::Database &db, int produto);

// One row of either list of a menu module.
struct RotinaAcesso {
    int menu = 0;
    int item = 0; // 0: the group's header
    QString descricao;
    app::DireitosRotina direitos; // the granted row's actions
    // "-->" + the caption for a header, the caption for a routine.
    QString textoExibido() const;
};
// The catalogue rows of the product's module the user does not hold (headers always listed).
QList<RotinaAcesso> RotinasDisponiveis(db::Database &db, const AcessoUsuario &a);
// The user's rows of the module that the product's catalogue holds.
QList<RotinaAcesso> RotinasSelecionadas(db::Database &db, const AcessoUsuario &a);

// Grants a routine with its group's header when missing, or a header with every visible
// routine of its group when the user holds none of it; 'S' for the three actions.
void IncluiRotina(db::Database &db, const AcessoUsuario &a, int menu, int item);
// Grants every catalogue row of the module the user does not hold.
void IncluiTodasRotinas(db::Database &db, const AcessoUsuario &a);
// Takes away the routine, or the whole group when it is a header.
void RemoveRotina(db::Database &db, const AcessoUsuario &a, int menu, int item);
// Takes away every row of the module.
void RemoveTodasRotinas(db::Database &db, const AcessoUsuario &a);
// Stores the three actions of a granted row.
void GravaAcoesRotina(db::Database &db, const AcessoUsuario &a, int menu, int item,
                      const app::DireitosRotina &direitos);

// One row of the report generator's lists: a folder (itemId 0) or a report.
struct RelatorioAcesso {
    int itemId = 0;
    int folderId = 0;
    QString nome; // "-->" + the folder's name for a folder
};
QList<RelatorioAcesso> RelatoriosDisponiveis(db::Database &db, const AcessoUsuario &a);
QList<RelatorioAcesso> RelatoriosConcedidos(db::Database &db, const AcessoUsuario &a);
// Grants a report, with its folder's row first when missing; a folder alone grants nothing.
void IncluiRelatorio(db::Database &db, const AcessoUsuario &a, int itemId);
void IncluiTodosRelatorios(db::Database &db, const AcessoUsuario &a);
// Takes away the report matching id, folder and name; folders go only with "all".
void RemoveRelatorio(db::Database &db, const AcessoUsuario &a, const RelatorioAcesso &r);
void RemoveTodosRelatorios(db::Database &db, const AcessoUsuario &a);

// Whether the signed-in user sees full access: only the administrator right of the current
// company can grant it (this catalogue's ("Principal", 5, 7) is another routine).
bool UsuarioLiberaAcessoTotal(db::Database &db, int empresa, int usuarioAcao);

// The catalogue rows of rights that no menu shows: the sales order's cancellation
// ("Vendas", 2, 10) and the access audit ("Auditoria do Sistema", 6, 4). Seeded at every start.
void SemeiaDireitosAdministracao(db::Database &db);
// Rights granted without their product (before TUSUARIOS_MENU kept it, or by a writer that
// does not give it) take their catalogue row's. Run at every start, after the grants.
void CompletaProdutoDireitos(db::Database &db);

} // namespace tarvo::admin
