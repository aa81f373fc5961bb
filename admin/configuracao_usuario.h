#pragma once

// A user's sign-in password and personal configuration (printers, menu type and style, header
// colours) in TUSUARIOS, as the user's configuration window changes them.
//
// A user changes their own password by giving the current one; setting a password without it,
// or another user's, needs the administrator right. The password is kept in the one form the
// login checks (app::HashSenhaUsuario).

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

struct AlteracaoSenha {
    int empresa = 0;
    int usuarioAcao = 0; // the signed-in user
    int usuario = 0;     // whose password
    bool pedeSenhaAtual = true;
    QString senhaAtual;
    QString novaSenha;
    QString confirmacao;
};

enum class CampoSenha { Atual, Nova, Confirmacao };

struct RecusaSenha {
    QString mensagem;
    CampoSenha campo = CampoSenha::Nova;
};

// Checks the three fields in the window's order and stores the new password's hash; the refusal
// names the field to focus. Throws tarvo::Error when the administrator right is needed and
// missing, or the user does not exist.
std::optional<RecusaSenha> AlteraSenhaUsuario(db::Database &db, const AlteracaoSenha &a);

struct ConfiguracaoUsuario {
    QString impressoraPedido;    // CFG_PATHPRINTER_PEDIDO
    QString impressoraNf;        // CFG_PATHPRINTER_NF
    QString impressoraEtiqueta;  // CFG_PATHPRINTER_ETIQUETA
    QString impressoraCodebarUa; // PATHPRINTER_ETIQ_CODEBAR_UA
    QString impressoraBoleto;    // CFG_PATHPRINTER_BOLETO
    int tipoMenu = 0;            // 0 "Clássico", 1 "Aprimorado"
    int estiloMenu = 0;          // TESTILO_MENU.COD_ESTILO; 0: none
    QString corBarraSuperior;
    QString corFonteBarraSuperior;
};

ConfiguracaoUsuario LeConfiguracaoUsuario(db::Database &db, int empresa, int usuario);

// The style whose change asks for a restart of the program.
constexpr int estiloMenuReinicio = 15;

// Stores the configuration. The user's own, or another's with the administrator right; the
// boleto printer changes only with the administrator right. A text longer than its column is
// refused naming the field. True when the style moved to or away from estiloMenuReinicio.
bool GravaConfiguracaoUsuario(db::Database &db, int empresa, int usuarioAcao, int usuario,
                              const ConfiguracaoUsuario &c);

// The restart notice of a style change: NOME + ", por favor feche o sistema e abra novamente
// para atualização do estilo do menu."
QString avisoReinicioEstilo(const QString &nome);

// The header colour lists of the user's configuration: the text shown and the text stored.
struct CorCabecalho {
    QString texto;
    QString valor;
};
const QList<CorCabecalho> &coresBarraSuperior();
const QList<CorCabecalho> &coresFonteBarraSuperior();

// Seeds the menu styles (TESTILO_MENU) at every start.
void SemeiaEstilosMenu(db::Database &db);

} // namespace tarvo::admin
