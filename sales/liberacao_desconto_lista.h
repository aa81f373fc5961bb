#pragma once

// Off-list discount releases: a supervisor allows a customer, for one price list and until an
// expiry date, an extra discount beyond the list's maximum. A customer has at most one pending
// release (not used, not expired). The seller receives a random single-use token; only its
// Argon2id hash is stored with the release, so a token cannot be derived from the release nor
// decoded back into it. The kit wizard reserves the pending release while a kit price depends
// on it and marks it used when the kit items enter the order, or cancels the reservation.
//
// Everything here joins the caller's transaction; reservations and uses are conditional
// updates, so two workstations never hold or use the same release.

#include "framework/app/release_password_check.h"
#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// A release as the windows and the kit wizard pass it around.
struct obj_Liberac {
    int COD_CLI = 0;
    QString COD_LISTA;
    // Expiry date of the release.
    QDate data;
    bool pendente = false;
    double percentual = 0;
};

// The user may grant releases (TUSUARIOS.DESC_FORA_LISTA 'S').
bool UsuarioConcedeLiberacao(db::Database &db, int company, int user);
// The user's DESC_FORA_LISTA_PERCENT_MAX (0 when none).
double PercentualMaximoLiberacao(db::Database &db, int company, int user);

// Mode 0: opens cds (on its own database) on the customer's releases, newest first, with
// VALIDO 'S' on the pending one.
void AbreLiberacoesCliente(db::Dataset &cds, int company, int customer);

// Mode 1: records a release and returns its token (shown once, to the granting user). Refuses
// with the window's texts: "Cliente não informado!", "Lista não informada!", "Percentual de
// desconto deve ser maior que 0", "Já existe uma liberação pendente", a user who may not
// grant releases, and a percentage above the user's own maximum.
QString IncluiLiberacao(db::Database &db, int company, int customer, const QString &priceList,
                        int user, const QDate &expiry, double percent);

// Mode 2: removes the customer's pending release. Only a user who may grant releases or the
// user who released it; false when there is none.
bool RemoveLiberacaoPendente(db::Database &db, int company, int customer, int user);

// 'C': a new token for the customer's pending release (the earlier one stops working), for a
// user who may grant releases.
QString NovaSenhaLiberacao(db::Database &db, int company, int customer, int user);

// Mode 3: the customer's pending release (pendente false when there is none). A release
// reserved under another number is not pending for this caller.
obj_Liberac LiberacaoPendente(db::Database &db, int company, int customer, int reservation);

// Mode 4: reserves the customer's pending release of that price list; returns the reservation
// number (the caller's own number is kept when it holds it already). Throws when there is no
// such release or another reservation holds it.
int ReservaLiberacao(db::Database &db, int company, int customer, int reservation,
                     const QString &priceList);

// Mode 5: gives the reservation back (nothing when it is not held).
void CancelaReservaLiberacao(db::Database &db, int company, int customer, int reservation);

// Mode 6: marks the reserved release used; throws when the reservation no longer holds it.
void UtilizaLiberacao(db::Database &db, int company, int customer, int user,
                      const QString &priceList, int reservation);

// The below-list check: the customer's pending release (not expired) of the wizard's price
// list whose token is the typed text. Refused tries of a customer wait as the release
// passwords do; every try is logged without the token.
app::ResultadoLiberacao VerificaSenhaLiberacao(db::Database &db, int company, int customer,
                                               const QString &priceList, const QString &typed);

// Tests only: the refusal counts of the token check.
app::ReleasePasswordCheck &VerificacaoSenhasLiberacaoDesconto();

// PRC_ERP_DESCONTO_FORA_LISTA: the release of the customer PCOD_CLI of company PCOD_EMP by
// TTIPOEXEC: 0 its releases in rows; 1 records one (list PCOD_LISTA, granting user
// PCOD_USER_LIBE, expiry PDATA_EXPIRACAO, percentage PPERC_DESCONTO) and gives its token in
// PSENHA; 2 removes the pending one of PCOD_USER_LIBE; 3 the pending release PRESERVASENHA, 4 a
// new reservation of the list's release (both one row COD_CLI, COD_LISTA, DATA_EXPIRACAO,
// PERC_DESC_FORA_LISTA, RESERVA, none when nothing is pending); 5 cancels the reservation; 6
// marks it used by PCOD_USER_USO. Any other mode is refused.
struct PRC_ERP_DESCONTO_FORA_LISTA_Args {
    int TTIPOEXEC = 0;
    int PCOD_EMP = 0;
    int PCOD_CLI = 0;
    QString PCOD_LISTA;
    int PCOD_USER_LIBE = 0;
    QDate PDATA_EXPIRACAO;
    double PPERC_DESCONTO = 0;
    int PRESERVASENHA = 0;
    int PCOD_USER_USO = 0;
};
struct PRC_ERP_DESCONTO_FORA_LISTA_Result {
    QString PSENHA;
    db::RowSet rows;
};
PRC_ERP_DESCONTO_FORA_LISTA_Result
PRC_ERP_DESCONTO_FORA_LISTA(db::Database &db, const PRC_ERP_DESCONTO_FORA_LISTA_Args &args);

// PRC_ERP_DESCONTO_FORA_LISTA_SENHA: PCRIPT_DESCRIPT 'C': a new token (PSENHA) of the pending
// release of customer PCOD_CLI for the granting user PCOD_USER; 'V': the typed token PSENHA
// checked against the customer's pending release of list PCOD_LISTA, PVALIDA "S" or "N". Any
// other mode is refused.
struct PRC_ERP_DESCONTO_FORA_LISTA_SENHA_Args {
    int PCOD_EMP = 0;
    QString PCRIPT_DESCRIPT;
    int PCOD_CLI = 0;
    QString PCOD_LISTA;
    int PCOD_USER = 0;
    QString PSENHA;
};
struct PRC_ERP_DESCONTO_FORA_LISTA_SENHA_Result {
    QString PSENHA;
    QString PVALIDA;
};
PRC_ERP_DESCONTO_FORA_LISTA_SENHA_Result
PRC_ERP_DESCONTO_FORA_LISTA_SENHA(db::Database &db,
                                  const PRC_ERP_DESCONTO_FORA_LISTA_SENHA_Args &args);

} // namespace tarvo::sales
