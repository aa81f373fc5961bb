#pragma once

// A user's access to the stock-conference app (TUSUARIOS_SIS_WEB, system 1): whether the user
// uses the app, the app's password and five profiles.
//
// The app is an outside program that compares the password as an unsalted MD5 of its
// Windows-1252 bytes in upper-case hexadecimal; that form is kept for it. The digest never
// leaves this unit: the loaded access only tells whether one is stored, and no message, image
// or dataset holds it.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::admin {

struct PerfisAppConferencia {
    bool recebimentoConferente = false;
    bool recebimentoSupervisor = false;
    bool inventarioConferente = false;
    bool inventarioSupervisor = false;
    bool etiquetasConferente = false;
    bool algum() const;
    bool operator==(const PerfisAppConferencia &) const = default;
};

// NIVEL_ACESSO: the five flags as a five-digit string of "1" and "0" (label-printing checker,
// inventory supervisor, inventory checker, receiving supervisor, receiving checker, from the
// left) read as a decimal integer.
int CodificaNivelAcesso(const PerfisAppConferencia &perfis);
PerfisAppConferencia DecodificaNivelAcesso(int nivel);

// The app's digest of a typed password.
QString DigestSenhaAppConferencia(const QString &senha);

// Shown in both password edits while a digest is stored and nothing was typed; it means the
// stored password stays and is never hashed.
QString MarcadorSenhaGuardada();

struct AcessoAppConferencia {
    bool existe = false;   // a row of system 1 was loaded
    bool temSenha = false; // that row holds a digest
    bool ativo = false;
    PerfisAppConferencia perfis;
    QString senha1, senha2; // as typed; empty or the marker: unchanged
};

// The access of the company's user; an empty one (existe false) when there is no row.
AcessoAppConferencia CarregaAcessoAppConferencia(db::Database &db, int empresa, int usuario);

// Empty when the access may be saved; otherwise "Há erros na parametrização do Aplicativo de
// Conferência:" followed by its lines. An inactive user needs neither password nor profiles.
QString ValidaAcessoAppConferencia(const AcessoAppConferencia &acesso);

// Writes the access inside the caller's transaction: an update of a loaded row (the password
// only when a new one was typed), an insert for an active user without a row, nothing for an
// inactive user without one. Throws tarvo::Error with the refusal or the database's error.
void GravaAcessoAppConferencia(db::Database &db, int empresa, int usuario,
                               const AcessoAppConferencia &acesso);

} // namespace tarvo::admin
