#pragma once

// The user's menu (tree and navigation bar) read from the catalogue and the user's rights, and
// the decision of what a chosen routine opens. No widgets here: shell/ui draws the menu and
// opens the windows.
//
// A routine is always chosen by its catalogue row (system, menu, item), never by its caption:
// two rows may share a caption, and a caption typed or clicked must not open a routine the
// user does not hold. The user's right is checked again when opening, since the menu may be
// older than the rights.

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

// The key of a catalogue row.
struct ChaveRotina {
    QString sistema;
    int menu = 0;
    int item = 0;
    bool operator==(const ChaveRotina &) const = default;
};

// One row of the user's menu: the right joined with its catalogue row.
struct LinhaMenu {
    ChaveRotina chave;
    QString descricao; // trimmed
    QString classe;    // TMENU.FORMUL
    bool temBpl = false;
    QString web;
    QString usoWeb;
};

// The visible routines of this program ("Principal", product 1) that the user holds in the
// company, in system, menu and item order; item 0 rows are menu headers.
QList<LinhaMenu> ConsultaMenuUsuario(db::Database &db, int company, int user);

// The navigation bar's image index of a menu's item (item 0: the menu itself); 0 when not
// listed or out of the 26 × 26 table, −1 for "no image of its own".
int ImagemMenu(int menu, int item);

// A node of the menu: a menu header with its routines, or a routine.
struct NoMenu {
    LinhaMenu linha;
    int imagem = 0; // the image actually used (defaults applied)
    QList<NoMenu> filhos;
};

// The menu built from the user's rows: one root node per menu header; menu 6 has no node of its
// own, its routines join the menu before it. Routines before any header stay at the root.
QList<NoMenu> MontaMenuUsuario(const QList<LinhaMenu> &linhas);

// The fixed table of routines opened by caption once their catalogue row was chosen.
enum class TipoRotinaFixa {
    Unica,     // S: one window, reused while open
    Modal,     // M: one modal window, reused while open
    ModalNova, // F: a new modal window each time, freed afterwards
    Painel,    // D: a dashboard on the main window
    Acao,      // A: one of the main window's actions
    Endereco,  // U: an address opened in the browser
};

struct RotinaFixa {
    QString descricao;
    TipoRotinaFixa tipo;
    QString alvo; // form class, action name or address key
    bool gravaUso = false;
    QString unidade; // dashboards: the name shown in the status bar
};

const QList<RotinaFixa> &TabelaRotinasFixas();

// Address keys of kind U rows: the settings and company parameters they come from.
inline constexpr const char16_t *EnderecoBaseConhecimento = u"BASE_CONHECIMENTO";
inline constexpr const char16_t *EnderecoConciliacaoCartoes = u"URL_CONC_CART";
inline constexpr const char16_t *EnderecoAppConferencia = u"URL_APP_CONF";
inline constexpr const char16_t *EnderecoAppSupervisor = u"APP_SUPERVISOR";
inline constexpr const char16_t *EnderecoAppCatalogo = u"APP_CATALOGO";

// What opening a routine does, step by step.
struct PassoAbertura {
    enum class Tipo { Portal, Classe, Fixa };
    Tipo tipo = Tipo::Classe;
    QString classe;  // Classe: the catalogue row's form class
    RotinaFixa fixa; // Fixa: the table's row
};

struct PlanoAbertura {
    LinhaMenu linha;
    bool encontrada = false; // the catalogue row exists and is visible to this program
    bool permitida = false;  // the user holds it in the company
    QList<PassoAbertura> passos;
};

struct ContextoAbertura {
    int company = 0;
    int user = 0;
    QString nomeUsuario;    // TUSUARIOS.NOME, for the usage log
    QString enderecoPortal; // the web portal's address; empty: no portal
};

// Reads the catalogue row of the key, checks the user's right and lists what opening it does:
// the web portal (published routine and a portal address), else the registered class (BPL
// set), then every fixed-table row of the row's caption.
PlanoAbertura PlanejaAbertura(db::Database &db, const ContextoAbertura &ctx,
                              const ChaveRotina &chave);

// "Usuário sem acesso à rotina <descrição>." shown when the user lacks the routine.
QString MensagemSemAcesso(const QString &descricao);

// Writes the usage-log row when the step asks for one (fixed-table rows marked so).
void GravaUsoRotina(db::Database &db, const ContextoAbertura &ctx, const PassoAbertura &passo);

// The address of a kind U row: a company parameter (URL_CONC_CART, URL_APP_CONF of the user's
// company's TPARAMETROS row, when the column exists) or a setting ("Enderecos/<key>" of the
// ini store); the conference app falls back to its setting when the company has none.
QString EnderecoRotina(db::Database &db, int company, const QString &chave);

// Only http and https addresses with a host may be handed to the browser.
bool EnderecoPermitido(const QUrl &url);

} // namespace tarvo::shell
