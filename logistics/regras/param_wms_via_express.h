#pragma once

// The WMS Via Express parameters of a branch (LG_PARAM_WMS_VIA_EXPRESS) and the partner's
// database they reach: a second, named PostgreSQL connection opened field by field (host, user,
// password, database), never the program's own. The password is kept sealed by the
// installation's secret store and opened only to connect.

#include "commercial/registros_comerciais.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// What a parameter row must hold before it is saved or its connection tried. `senha` is the
// password as typed; `senhaGuardada` tells that a sealed one is kept already (a blank field
// then keeps it).
struct ParametrosWMSViaExpress {
    QVariant codDiv;
    bool pedidoAberto = true;
    bool pedidoSeparacao = true;
    bool pedidoEmProcesso = true;
    QString host, usuario, senha, banco;
    bool senhaGuardada = false;
};

// The first check that fails, naming the field to focus ("COD_DIV", "PEDIDO_ABERTO",
// "WMS_VIA_EXP_HOST_BD", …); accepted when none does.
commercial::Recusa VerificaParametrosWMSViaExpress(const ParametrosWMSViaExpress &p);

struct DadosConexaoWMSViaExpress {
    QString host; // "servidor" or "servidor:porta"
    QString usuario, senha, banco;
};

// The branch's connection (current company) with its password opened. Without a row, or with a
// blank value, the message to show (kind "I") comes back in `recusa`.
struct LeituraConexaoWMS {
    std::optional<DadosConexaoWMSViaExpress> conexao;
    QString recusa;
};
LeituraConexaoWMS LeConexaoWMSViaExpress(db::Database &db, int codDiv);
LeituraConexaoWMS LeConexaoWMSViaExpress(db::Database &db, int empresa, int codDiv);

// Opens the partner's database (values trimmed, set one by one). Throws Error with the driver's
// message when it cannot.
std::unique_ptr<db::Database> ConectaWMSViaExpress(const DadosConexaoWMSViaExpress &conexao);

// "Validar": opens and closes the connection. The message to show and its kind ("I" success,
// "E" failure).
std::pair<QString, QString> TestaConexaoWMSViaExpress(const DadosConexaoWMSViaExpress &conexao);

// Writes the password as typed, sealed by the installation's secret store, on the company's
// branch row; a blank one keeps the stored password.
void GravaSenhaWMSViaExpress(db::Database &db, int empresa, int codDiv, const QString &senha);

// The stored password of the branch opened (empty when none).
QString SenhaGuardadaWMSViaExpress(db::Database &db, int codDiv);
QString SenhaGuardadaWMSViaExpress(db::Database &db, int empresa, int codDiv);

} // namespace tarvo::logistics
