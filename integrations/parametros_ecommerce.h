#pragma once

// The e-commerce parameters of a branch (TCONFIG_ECOMM, one row per company and branch): how
// the store is reached, its credentials and the defaults of the orders that come in from it.
// The three passwords are stored sealed by the installation's secret store (the outside
// integration service opens them through it) and are never read back into a window: an empty
// password while altering keeps the stored one.

#include "integrations/customer_groups.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

// The register's row of the main tree ("Principal", "Comércio Eletrônico"); menu 12 of the
// rights catalogue is "Recursos Humanos", whose rights must not open the store's credentials.
inline constexpr int kMenuEcommerce = 15;
inline constexpr int kItemParametrosEcommerce = 2;

// The columns the window edits, secrets included, by name.
const QStringList &ColunasParametrosEcommerce();
// SENHA_PROVEDOR, FTP_PASSWORD, API_CUSTOMER_SECRET; marked secret for the audit images.
const QStringList &SegredosParametrosEcommerce();

struct FalhaParametrosEcommerce {
    QString mensagem;
    char tipo = 'I';
    QString pagina; // "Provedor", "Dados", "FTP", "WebService", "API", "Padrao", "Parametros"
    QString campo;  // the column to focus
};

// The save checks in the window's order (the branch's second row, required fields, those of the
// integration type, widths); none: accepted. A secret left empty while altering counts as
// filled when one is stored.
std::optional<FalhaParametrosEcommerce>
ValidaParametrosEcommerce(db::Database &db, int empresa, const QVariantMap &valores,
                          bool inserindo);

// Rights ("Principal" 12/2, include or alter), checks, then the row written (secrets sealed;
// PRE_EXISTENTE only on insertion) with its audit record in one transaction. Throws
// tarvo::Error with the failed check's message.
void SalvaParametrosEcommerce(db::Database &db, int empresa, const Operador &op,
                              QVariantMap valores, bool inserindo);

// The e-commerce jobs (type 5) of the branch. Jobs carry no company: a job counts for the
// company when its branch code is one of the company's branches.
QList<int> JobsEcommerceDaFilial(db::Database &db, int empresa, int filial);

// Rights (exclude), the jobs check ("Não é possível excluir esta configuração, pois existem
// Jobs vinculadas a esta filial!"), then the row deleted with its audit record in one
// transaction. Throws tarvo::Error.
void ExcluiParametrosEcommerce(db::Database &db, int empresa, const Operador &op, int filial);

// The list of the company's rows: by branch ("Filial") or provider id, equal or containing the
// text, ordered by branch; secrets left out.
Consulta PesquisaParametrosEcommerce(int empresa, bool porProvedor, const QString &texto,
                                     bool semelhanca, bool todos);

// A stored secret in the clear, for the services that need it.
QString SegredoParametrosEcommerce(db::Database &db, int empresa, int filial,
                                   const QString &coluna);

} // namespace tarvo::integrations
