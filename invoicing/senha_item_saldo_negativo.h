#pragma once

// The supervisor's release for invoicing an item with negative or zero stock
// (NF_PARAMETROS.HABFATITESLDNEG, SENHA_FAT_ITE_SLD_NEG): the password is kept as an Argon2id
// hash, checked in constant time, and each refusal makes the next try wait longer, as at the
// login; the count lives in the process, so reopening the dialog does not skip the wait. Every
// grant and refusal is written to the routine-usage log, never the password.
//
// The dialog that asks for the password is a replaceable prompt: the windows library installs
// the real dialog, tests install a scripted one.

#include <QString>

#include <functional>
#include <map>
#include <mutex>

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

enum class ResultadoSenhaNf {
    Concedida,
    Recusada,
    // A refused try is still being waited out: nothing was checked nor logged.
    Aguardando
};

class SenhaFatItemSaldoNegativo {
public:
    // Milliseconds of a steady clock; tests drive their own.
    using Relogio = std::function<qint64()>;

    // The one the dialog uses.
    static SenhaFatItemSaldoNegativo &instancia();

    SenhaFatItemSaldoNegativo();

    // The typed text exactly as typed against the company's stored hash, unless a wait is on.
    ResultadoSenhaNf Verifica(db::Database &db, int company, const QString &digitada);
    bool Aguardando(int company) const;
    int Recusas(int company) const;

    // Tests only: another clock (none: the steady clock again), every count forgotten.
    void defineRelogio(Relogio relogio);
    void esqueceRecusas();

private:
    struct Tentativas {
        int recusas = 0;
        qint64 liberaEm = 0;
    };
    mutable std::mutex mutex_;
    Relogio relogio_;
    std::map<int, Tentativas> tentativas_;
};

// Asks the supervisor (modal) and returns whether the release was granted.
using PedidoLiberacaoItemNegativo = std::function<bool(db::Database &db, int company)>;
// Installs the prompt (none: no prompt, and every request is refused).
void DefinePedidoLiberacaoItemNegativo(PedidoLiberacaoItemNegativo pedido);
// Runs the installed prompt; false when none is installed.
bool PedeLiberacaoItemNegativo(db::Database &db, int company);

} // namespace tarvo::invoicing
