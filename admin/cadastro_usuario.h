#pragma once

// The user register: a user of the current company with the options other areas read, the
// branches and sales supervisors the user may see, the outgoing mail account and the
// conference app's access, saved and deleted whole, in one transaction with its audit row.

#include "admin/acesso_app_conferencia.h"
#include "framework/app/menu_catalogue.h"
#include "framework/core/ry_email.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

// One 'S'/'N' option column of TUSUARIOS, its caption, the page that shows it and the value a
// new user gets (empty: none set).
struct OpcaoUsuario {
    QString coluna;
    QString rotulo;
    QString pagina;
    QString padrao;
};
const QList<OpcaoUsuario> &OpcoesUsuario();

// The colour lists of the menu's top bar: display text and stored text.
struct CorMenu {
    QString nome;
    QString valor;
};
const QList<CorMenu> &CoresBarraSuperior();
const QList<CorMenu> &CoresFonteBarraSuperior();

struct CadastroUsuario {
    int codEmpresa = 0;
    std::optional<int> codUser; // empty: a new user, numbered at the save
    QString nome;
    QString apelido;
    QString ativo = QStringLiteral("S");
    QHash<QString, QString> opcoes; // column of OpcoesUsuario → "S"/"N"
    QVariant descForaListaPercentMax;
    QVariant tipoMovtoPadrao;
    QVariant codVend;
    int tipoExibicao = 0;
    int tipoMenu = 0;
    QVariant estiloMenu;
    QString corBarraSuperior = QStringLiteral("$0095BD72");
    QString corFonteBarraSuperior = QStringLiteral("clWhite");
    QString emailHost;
    QString emailEndereco;
    QVariant emailPorta;
    QString emailCriptografia = QStringLiteral("SSL");
    QString emailSenhaDigitada; // empty: the stored mail password stays
    // "Perfil Desenvolvedor": the report generator opens its designer for this user.
    QString habAdminMorvicrel = QStringLiteral("N");
    QList<int> filiais;         // COD_DIV of the company's branches the user may see
    QList<int> supervisores;    // COD_SUP_VDA of the company's supervisors
    // A new user's first login password and its confirmation; never stored in the clear. Empty:
    // no password (the register's window then opens the password window for the new user).
    QString senhaInicial;
    QString confirmacaoSenha;
    AcessoAppConferencia app;
};

// The register's right: the main tree's "Usuários" row, the key its window and rules check.
app::MenuRoutine DireitoCadastroUsuarios();

// Who saves or deletes: the signed-in user's code (for the rights) and name (for the audit).
struct AutorCadastro {
    int codUser = 0;
    QString nome;
};

// A new user of the company with the options' new values.
CadastroUsuario NovoCadastroUsuario(int empresa);
// The stored user (no password of any kind); nullopt when the company has no such user.
std::optional<CadastroUsuario> LeCadastroUsuario(db::Database &db, int empresa, int usuario);

// The first refusal the record alone shows, or empty: the name and nickname, a new user's
// password, the columns' widths, the kit-discount percentage, the visibility lists, the
// conference app's panel.
QString RecusaCadastroUsuario(const CadastroUsuario &usuario);

// Saves the user, its visibility links, its mail password (sealed) and its conference app
// access in one transaction; an altered user also gets its audit row there. Needs the users
// routine's right; a first password needs the administrator right. Refuses a name another user
// of any company holds with "Já existe um usuário cadastrado com o mesmo nome !". Returns the
// user's code. Throws tarvo::Error with the refusal.
int GravaUsuario(db::Database &db, const CadastroUsuario &usuario, const AutorCadastro &autor);

// Deletes the user with its rights, visibility links, report grants and app access in the
// company, with its audit row, in one transaction. Needs the users routine's delete right.
void ExcluiUsuario(db::Database &db, int empresa, int usuario, const AutorCadastro &autor);

// The lists of the visibility page: the company's branches by name and its sales supervisors
// by name, each as code and name.
struct ItemVisibilidade {
    int codigo = 0;
    QString nome;
};
QList<ItemVisibilidade> FiliaisDaEmpresa(db::Database &db, int empresa);
QList<ItemVisibilidade> SupervisoresDaEmpresa(db::Database &db, int empresa);
QList<int> FiliaisDoUsuario(db::Database &db, int empresa, int usuario);
QList<int> SupervisoresDoUsuario(db::Database &db, int empresa, int usuario);
// Whether a seller of the company belongs to the supervisor.
bool SupervisorTemVendedores(db::Database &db, int empresa, int supervisor);
// The company's supervisors that have sellers, by name.
QList<int> SupervisoresComVendedores(db::Database &db, int empresa);

QString MensagemSupervisorSemVendedores();

// "Atribuir Config. NFe": host, port and security of the NF-e mail settings of the default
// NF-e branch (NFE_STATUS.COD_DIV_PADRAO); nullopt when there are none.
struct ConfigEmailNfe {
    QString host;
    QVariant porta;
    QString criptografia;
};
std::optional<ConfigEmailNfe> ConfigEmailNfePadrao(db::Database &db);

// The maker's web address for mail signatures (KELM.INI [EMAIL] ENDERECO_WEB); empty when not
// set.
QString enderecoWebFabricante();

// "Testar E-mail": the host, address and password typed (an empty password: the stored one of
// the user) must be given, in that order; then one test message goes to the address through
// the user's mail sender. Empty when it went; otherwise the refusal or "Falha no teste de
// e-mail!" with the sender's error on the next line. The maker's web address of the message's
// last line is [EMAIL] ENDERECO_WEB of KELM.INI.
struct TesteEmailUsuario {
    QString host, endereco, senhaDigitada, criptografia;
    int porta = 0;
    QString remetente; // the company's razao_social
};
QString TestaEmailUsuario(db::Database &db, int empresa, std::optional<int> usuario,
                          const TesteEmailUsuario &teste,
                          const EmailOptions &options = EmailOptions());

} // namespace tarvo::admin
