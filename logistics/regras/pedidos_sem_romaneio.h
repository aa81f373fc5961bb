#pragma once

// Orders without a delivery load: SP_ERP_CONS_PDNVINC_ROMANEIO_CARGA gives the company's
// invoiced orders (situation 'F') of a branch (0: all) dated in a period, of one billing user
// or of all ("TODOS"), that no load carries: neither the order itself (an order document of
// LG_ROMANEIO_ITENS) nor an invoice of it (an invoice document). One row per order, by user
// and order number.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct SP_ERP_CONS_PDNVINC_ROMANEIO_CARGA_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: all
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PUSUARIO; // "TODOS": all
};

// The rows described above.
db::RowSet SP_ERP_CONS_PDNVINC_ROMANEIO_CARGA(db::Database &db,
                                             const SP_ERP_CONS_PDNVINC_ROMANEIO_CARGA_Args &args);

db::RowSet ConsultaPedidosSemRomaneio(db::Database &db, int company, int branch,
                                      const QDate &inicio, const QDate &fim,
                                      const QString &usuario);

struct CabecalhoPedidosSemRomaneio {
    QString filial;  // the branch entry as the combo shows it
    QString usuario; // "TODOS" or the user chosen
    QDate inicio;
    QDate fim;
    QDateTime emissao;
};

// The all-users layout (grouped by user) with "TODOS", else the one-user layout.
report::Document RelatorioPedidosSemRomaneio(const db::RowSet &linhas,
                                             const CabecalhoPedidosSemRomaneio &cabecalho);

} // namespace tarvo::logistics
