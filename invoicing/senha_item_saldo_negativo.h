#pragma once

// The supervisor's release for invoicing an item with negative or zero stock
// (NF_PARAMETROS.HABFATITESLDNEG, SENHA_FAT_ITE_SLD_NEG): the password is kept as an Argon2id
// hash and checked through the shared release check (framework/app/release_password_check.h):
// each refusal makes the company's next try wait longer, and every grant and refusal is written
// to the routine-usage log, never the password.
//
// The dialog that asks for the password is a replaceable prompt: the windows library installs
// the real dialog, tests install a scripted one.

#include "framework/app/release_password_check.h"

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// True when the company's invoice parameters ask for the password (HABFATITESLDNEG 'S').
bool FaturamentoItemSaldoNegativoExigeSenha(db::Database &db, int company);

// Stores a new hash of the password (administration); an empty or blank password clears it, so
// that nothing releases until one is set again. Creates the parameter row when the company has
// none. Joins the caller's transaction.
void DefineSenhaFatItemSaldoNegativo(db::Database &db, int company, const QString &novaSenha);

// Concedida, Recusada, or Aguardando while a refused try is still being waited out (nothing was
// checked nor logged).
using ResultadoSenhaNf = app::ResultadoLiberacao;

class SenhaFatItemSaldoNegativo {
public:
    // Milliseconds; tests drive their own (by default the server's clock).
    using Relogio = app::ReleasePasswordCheck::Clock;

    // The one the dialog uses.
    static SenhaFatItemSaldoNegativo &instancia();

    SenhaFatItemSaldoNegativo();

    // The typed text exactly as typed against the company's stored hash, unless a wait is on.
    ResultadoSenhaNf Verifica(db::Database &db, int company, const QString &digitada);
    bool Aguardando(db::Database &db, int company) const;
    int Recusas(db::Database &db, int company) const;

    // Tests only: another clock (none: the server's again), every count forgotten.
    void defineRelogio(Relogio relogio);
    void esqueceRecusas();

private:
    // Keyed by the company.
    app::ReleasePasswordCheck verificacao_;
};

// Asks the supervisor (modal) and returns whether the release was granted.
using PedidoLiberacaoItemNegativo = std::function<bool(db::Database &db, int company)>;
// Installs the prompt (none: no prompt, and every request is refused).
void DefinePedidoLiberacaoItemNegativo(PedidoLiberacaoItemNegativo pedido);
// Runs the installed prompt; false when none is installed.
bool PedeLiberacaoItemNegativo(db::Database &db, int company);

} // namespace tarvo::invoicing
