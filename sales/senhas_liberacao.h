#pragma once

// The release passwords a supervisor types to lift a block (VD_PARAMETRO): kept as Argon2id
// hashes, set by the administration and checked here through the shared release check
// (framework/app/release_password_check.h). Each refused password makes the next try of the
// same password wait longer, whichever dialog asks; every grant and refusal is written to the
// routine-usage log with its reason and workstation, never the password.

#include "framework/app/release_password_check.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

struct EstadoPedido;

// One value per release password column of VD_PARAMETRO.
enum class SenhaLiberacao {
    ClienteInativo,       // SEN_DESB_CLI_INATIVO
    RegraCredito,         // SEN_DESB_PED_CRED
    ValorMinimo,          // SEN_DESB_PED_VLR_TOT
    SaldoVerba,           // SENHA_VDA_SLDVERBA
    DataEntrega,          // SEN_DESB_DT_ENTREGA
    MargemLucroMinima,    // SENHA_BLOQ_MARGEM_LUCRO_MIN_PED
    EstoqueZerado,        // SEN_DESB_PED_ESTQ_ZER
    LimparSeparacao,      // SENHA_BOTAO_LIMPAR_SEPAUT
    QtdConferidaSeparacao // SENHA_QTD_CONF_DIF_SOLIC_SEPAUT
};

// The column that keeps the password.
QString colunaSenhaLiberacao(SenhaLiberacao senha);

// The stored hash of the password, as stored (empty when none is set or the table has no row).
QString SenhaLiberacaoGuardada(db::Database &db, SenhaLiberacao senha);

// The typed text as it is hashed and checked: the allowance password is trimmed on both sides,
// the negative-stock password upper-cased, every other one is taken exactly as typed.
QString textoSenhaLiberacao(SenhaLiberacao senha, const QString &digitada);

// Stores a new hash of the password (for the administration area); an empty or blank password
// clears it, so that nothing releases until one is set again. Creates the parameter row when
// the table has none. Joins the caller's transaction.
void DefineSenhaLiberacao(db::Database &db, SenhaLiberacao senha, const QString &novaSenha);

// The customer release checks the inactivity password for an inactive customer at step 0 and
// the credit-rule password for a customer with the credit flag otherwise; none when neither.
std::optional<SenhaLiberacao> SenhaDesbloqueioCliente(const EstadoPedido &estado);

// Concedida, Recusada, or Aguardando while a refused try is still being waited out (nothing was
// checked nor logged).
using ResultadoLiberacao = app::ResultadoLiberacao;

// The check with its refusal counts and waits.
class SenhasLiberacao {
public:
    // Milliseconds; tests drive their own (by default the server's clock).
    using Relogio = app::ReleasePasswordCheck::Clock;

    // The one the dialogs use.
    static SenhasLiberacao &instancia();

    SenhasLiberacao();
    explicit SenhasLiberacao(Relogio relogio);

    // Checks the typed password against the stored hash (constant time), unless a wait is on.
    // A refusal counts and starts the wait of passwordFailureDelayMs; a grant clears the count.
    // Both are logged with the reason given; a failure to log reaches the caller, and then no
    // release is granted.
    ResultadoLiberacao Verifica(db::Database &db, SenhaLiberacao senha, const QString &digitada,
                                const QString &motivo);

    bool Aguardando(db::Database &db, SenhaLiberacao senha) const;
    int Recusas(db::Database &db, SenhaLiberacao senha) const;

    // Tests only: another clock (none: the server's again), every count forgotten.
    void defineRelogio(Relogio relogio);
    void esqueceRecusas();

private:
    // Keyed by the password's column.
    app::ReleasePasswordCheck verificacao_;
};

} // namespace tarvo::sales
