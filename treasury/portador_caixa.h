#pragma once

// The holders register: a cash box or bank account with its settings, its password and the
// users allowed to use it, saved and deleted whole.

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::app {
class ReleasePasswordCheck;
enum class ResultadoLiberacao;
} // namespace tarvo::app

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// One holder as the register edits it. The user links are kept here until the save, so a
// cancelled insert or edit leaves none behind.
struct CadastroPortadorCaixa {
    int codEmp = 0;
    int codFil = 1;
    std::optional<int> codPort; // empty: a new holder, numbered at the save
    QString descricao;
    QVariant codBan;
    QString agencia;
    QString cc;
    QString telefone;
    QString contato;
    QVariant floatDias;
    QString concPort = QStringLiteral("N");
    QString pathOfx;
    QString validaOfx = QStringLiteral("N");
    QString campoIdOfx = QStringLiteral("FITID");
    QString integraCr = QStringLiteral("S");
    QString integraCp = QStringLiteral("S");
    QVariant fpgPad;
    QString titSerie;
    QString titEspecie;
    QString senhaDigitada; // empty: the stored password stays
    QList<int> usuarios;   // COD_USER of the company's users linked to the holder
};

// The holder's bank as stored: blank is none (null), digits get their leading zeros ("1" gives
// "001"); longer than the column's three characters is refused with the field named.
QVariant BancoDoPortador(const QVariant &codBan);

// Databases of earlier versions keep CX_PORTADOR.COD_BAN as an integer (1 for "001"): the
// column becomes the three-character text the schema declares, each code with its leading
// zeros (a table rebuild on SQLite, whose integer column would turn "001" back into 1). A code
// that does not fit three digits stops it with the holder and field named, nothing changed.
// Inside the upgrade's transaction; nothing to do on a database already up to date.
void MigraBancoPortadorTexto(db::Database &db);

// The first refusal of the save, in the register's order, or empty: the password's length, then
// the reconciliation settings a bank reconciled by statement files needs.
QString RecusaCadastroPortador(const CadastroPortadorCaixa &portador);

// Saves the holder, its password (as a salted hash) and its user links in one transaction and
// returns its code. An edit is written to the audit trail by `usuario` (no password in it).
// Throws tarvo::Error with the refusal, or when a linked user is not of the company.
int GravaPortadorCaixa(db::Database &db, const CadastroPortadorCaixa &portador,
                       const QString &usuario);

// The company's users not linked to the holder code and not in `selecionados`, by name.
struct UsuarioPortador {
    int codUser = 0;
    QString nome;
};
QList<UsuarioPortador> UsuariosDisponiveisPortador(db::Database &db, int company,
                                                   const QList<int> &selecionados);
// The company's users linked to the holder code, by name.
QList<int> UsuariosDoPortador(db::Database &db, int company, int codPort);

bool PortadorTemMovimento(db::Database &db, int company, int codPort);
bool PortadorInicializado(db::Database &db, int company, int codPort);

// Deletes the holder with its closings and user links in one transaction, under the holder's
// lock, and writes the audit trail. A holder with entries is refused with the user's nickname
// followed by ", o portador possui movimentação no Caixa e Bancos. Impossível Excluir!".
void ExcluiPortadorCaixa(db::Database &db, int company, int codFil, int codPort,
                         const QString &usuario, const QString &apelido);

// The holder password rule: a holder whose SENHA is null or blank has none; otherwise the typed
// text is checked against the stored hash, refusals counted (and waited out) per holder and the
// try logged with `onde`. Windows remember the holder verified, never the text.
bool PortadorTemSenha(db::Database &db, int company, int codFil, int codPort);
app::ResultadoLiberacao VerificaSenhaPortador(db::Database &db, int company, int codFil,
                                              int codPort, const QString &digitada,
                                              const QString &onde);
// The one check every holder password goes through (the settlements' too).
app::ReleasePasswordCheck &VerificacaoSenhasPortadorCaixa();

} // namespace tarvo::treasury
