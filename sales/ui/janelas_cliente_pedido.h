#pragma once

// The customer windows the order entry opens that live in the commercial area (which builds
// on this one): the sale-block window over the customer's titles and the credit-bureau query
// history. The commercial area installs them when it registers its windows.

#include <QString>

class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {

// ":: Bloqueio da Venda ::" (or the caption given) with the customer's overdue and open
// titles and its two blocking counts.
void ExibeBloqueioVendaCliente(db::Database &db, int company, int customer,
                               const QString &caption, const QString &mensagem,
                               QWidget *parent);
// The credit-bureau query history of the customer, modal.
void ExibeHistoricoConsultasCredito(db::Database &db, int company, int customer,
                                    QWidget *parent);

} // namespace tarvo::sales
