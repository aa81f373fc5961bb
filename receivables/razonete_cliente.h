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

void registerRazoneteRoutines();

} // namespace tarvo::receivables
