#pragma once

// The logistics partner parameters of a branch (LG_PARCEIROS_PARAM): how the Store WMS knows
// the branch, the running numbers of its files, the last grouping code of inbound documents,
// the local folders and the FTP server. One row per company and branch. The FTP password is
// kept sealed by the installation's secret store; only the FTP client opens it.

#include "commercial/registros_comerciais.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The rights key of the register: system "Logística", menu 8, item 10.
inline constexpr int kMenuParceirosLog = 8;
inline constexpr int kItemParceirosLog = 10;

struct ParametrosParceiroLog {
    int codInt = 0;
    int codEmp = 0;
    int codDiv = 0;
    QString codDivStore;
    qint64 contIntPrd = 1;
    qint64 contIntPs = 1;
    qint64 contIntPe = 1;
    int codAgrupadorEnt = 0;
    int integracaoVia = 0; // 0 local folders, 1 FTP
    QString dirEnvio;
    QString dirConf;
    QString ftpEndereco;
    QString ftpUsuario;
    QString ftpSenhaSelada; // as stored; empty: none
    QString ftpEnvio;
    QString ftpConf;
    bool viaFtp() const { return integracaoVia == 1; }
};

// The first row of the company and branch; nullopt when there is none.
std::optional<ParametrosParceiroLog> LeParametrosParceiro(db::Database &db, int company,
                                                          int branch);

// What the register's window edits. An empty password keeps the stored one.
struct EdicaoParceiroLog {
    int codInt = 0; // 0: a new row
    int codEmp = 0;
    int codDiv = 0;
    QString codDivStore;
    int integracaoVia = 0;
    QString dirEnvio;
    QString dirConf;
    QString ftpEndereco;
    QString ftpUsuario;
    QString senhaDigitada;
    QString ftpEnvio;
    QString ftpConf;
};

// The register's checks in their order; the refusal names the field whose control takes the
// focus. `temSenhaGravada`: the row already holds a password, so an empty one is kept.
commercial::Recusa ValidaCamposParceiroLog(const EdicaoParceiroLog &e, bool temSenhaGravada);

// Checks and writes the row in one transaction: a new row gets the next COD_INT, counters at
// 1, grouping code 0 and the creation stamp; a changed one the change stamp. A typed password
// is sealed; an empty one keeps the stored one. A second row of a branch is refused. Sets
// `e.codInt`. A failing statement throws.
commercial::Recusa GravaParametrosParceiroLog(db::Database &db, EdicaoParceiroLog &e);

// The FTP password in the clear, for the FTP client only.
QString SenhaFtpParceiro(db::Database &db, const ParametrosParceiroLog &p);

} // namespace tarvo::logistics
