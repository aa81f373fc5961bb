#pragma once

// Three registers the handhelds' data reads: what the sales force does with a customer
// carrying a blocking code of the integrated system (TCLIENTES_STATUS), the order profiles
// (PDA_PERFIL_PEDIDO) and the payment terms offered by document type and order value
// (PDAS_PRAZOS, shared by every company). Blocking codes and profiles are the current
// company's rows.
//
// A save checks the user's right first, then checks and writes in one transaction; a refusal
// comes back with the column to focus, to be shown after the transaction.

#include "framework/db/dataset.h"
#include "salesforce/cadastro_comercial.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct ResultadoComercial {
    std::optional<RecusaComercial> recusa;
    int id = 0; // the saved row's key
};

// ---- Customer blocking parameters

struct BloqueioCliente {
    int COD_STATUS = 0; // 0: a new row, numbered the table's largest plus one
    QString COD_STATUS_INTEGRACAO; // kept as inserted
    QString DESCRICAO_STATUS;
    QString ACAO = QStringLiteral("A"); // A inactive, B not sent, C sent without sales
};

// "A - Tratar cliente como Inativo", "B - …", "C - …".
QStringList AcoesBloqueio();
// Upper-cases code and description; the code must not be another row's of the company. Stamps
// the insert or the change with the server's time and the current user.
ResultadoComercial GravaBloqueioCliente(db::Database &db, const BloqueioCliente &b);
void ExcluiBloqueioCliente(db::Database &db, int codStatus);
// Options 1 code, 2 description, 3 action; ordered by the code.
void PesquisaBloqueiosCliente(db::Dataset &lista, const PesquisaComercial &p);

// ---- Order profiles

struct PerfilPedido {
    int COD_PERFIL = 0; // 0: a new profile, numbered the table's largest plus one
    std::optional<int> COD_DIV;
    QString COD_CANAL;
    std::optional<int> COD_TIPOMOVTO;
    std::optional<int> COD_FORMA_PAGTO;
};

// Refused when another profile of the company has the same branch, channel, movement type
// and payment form (an empty one matching an empty one).
ResultadoComercial GravaPerfilPedido(db::Database &db, const PerfilPedido &p);
void ExcluiPerfilPedido(db::Database &db, int codPerfil);
// Options 1 branch's integration code, 2 channel, 3 movement type's nickname, 4 payment form's
// integration code; ordered by the branch.
void PesquisaPerfisPedido(db::Dataset &lista, const PesquisaComercial &p);
// The payment forms a profile may name: the company's with integration code A, B, E, F or G.
QList<QPair<int, QString>> FormasPagtoPerfil(db::Database &db);

// ---- Payment terms and characteristics

struct PrazoPagamento {
    int COD_INTERVALO = 0; // 0: a new row
    // The document type (PV_FPG) and the payment term (TCPG) chosen: codes and descriptions.
    QString COD_TIPODOCTO_INTEGRACAO;
    QString TIPODOCTO;
    QString COD_PRAZOPAGAMENTO_INTEGRACAO;
    QString PRAZOPAGAMENTO;
    // As typed: "." groups thousands, "," is the decimal separator.
    QString VALORINICIAL;
    QString VALORFINAL;
    QString PERCDESCONTO;
};

// A typed amount: "1.500,00" is 1500.00; nullopt when blank. Throws Error naming the column
// for a text that is no number.
std::optional<double> ValorDigitadoPrazo(const QString &texto, const char *coluna);
// A row repeating another's term and value range (and, with dual integration "S", its
// document type and discount) is refused: on insert any such row, on edit any other.
ResultadoComercial GravaPrazoPagamento(db::Database &db, const PrazoPagamento &p);
void ExcluiPrazoPagamento(db::Database &db, int codIntervalo);
// Options 1 document type, 2 term, 3 initial value, 4 final value, each with its order.
void PesquisaPrazosPagamento(db::Dataset &lista, const PesquisaComercial &p);

} // namespace tarvo::salesforce
