#pragma once

// The customer ledger: its two routines (the movements of the period, the opening balance of
// one customer), the running balance built from them and its report.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct FiltroRazonete {
    int empresa = 0;
    int filial = 0;   // 0: every branch
    int vendedor = 0; // 0: every seller
    int cliente = 0;  // 0: every customer
    QDate inicio;
    QDate fim;
    QDate dataBase;   // "Posição em"
    bool usaDataBase = false;
    int tipoExibicao = 0; // the user's TIPO_EXIBICAO: not 0 prints the corporate name
};

// cdsRazoneteCliente: the movements in order with SALDO (the balance after each row) and, on
// each customer's first row, SALDO_INI (its balance before the period).
db::RowSet MontaRazoneteCliente(db::Database &db, const FiltroRazonete &filtro);

struct CabecalhoRazonete {
    QString empresa;
    QString periodoIni;
    QString periodoFim;
    QString cliente;  // "Todos" without one
    QString vendedor; // "Todos" for the all-item
    QString filial;   // "Todos" for the all-item
    bool razaoSocial = false;
    QDateTime emissao;
};

// One group per customer with its opening balance; the page footer's "TOTAL :" sums the
// closing balances of the customers whose group ends on that page.
report::Document ImprimeRazoneteCliente(const db::RowSet &razonete,
                                        const CabecalhoRazonete &cabecalho);

// PRC_ERP_RAZONETE_CLIENTE: the company PCOD_EMP, the period PDT_INI..PDT_FIM, the "Posição em"
// date PDT_BASE when PCHK_DT_BASE is "S", the branch PCOD_DIV, seller PCOD_VEND and customer
// PCOD_CLI (0 all), PTIPO_EXIBICAO 0 trade name, else legal name.
struct PRC_ERP_RAZONETE_CLIENTE_Args {
    int PCOD_EMP = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QDate PDT_BASE;
    int PCOD_DIV = 0;
    int PCOD_VEND = 0;
    int PTIPO_EXIBICAO = 0;
    QString PCHK_DT_BASE;
    int PCOD_CLI = 0;
};
// The movement rows, as the selection rule in the source describes them.
db::RowSet PRC_ERP_RAZONETE_CLIENTE(db::Database &db, const PRC_ERP_RAZONETE_CLIENTE_Args &args);
// One row VR_TOT: what customer PCOD_CLI owed before PDT_INI (branch PCOD_DIV unless 0).
db::RowSet PRC_ERP_RAZONETE_SALDO_INICIAL_CLIENTE(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                  int PCOD_CLI, const QDate &PDT_INI);

} // namespace tarvo::receivables
