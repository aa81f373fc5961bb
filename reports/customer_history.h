#pragma once

// A customer's orders in a period, with monthly subtotals.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

struct SP_ERP_HISTORICO_CLIENTE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0; // 0: every branch
    int PCOD_CLI = 0;
    QString PTIPO_MOVTO; // "(1,2)"; "(000)" every type
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCANCELADOS = QStringLiteral("N"); // "S": cancelled orders (SITUACAO 'C') too
    int PTIPO_DATA = 0;                        // 0 the order date, 1 the delivery date
};
// The company's customer's orders whose chosen date falls in the period (both days whole), by
// that date and code. MES is the month of that date; PESO_LIQ and PESO_BRUTO sum the live
// items' quantities times the products' weights. SITUACAO reads "ABERTO", "FINALIZADO",
// "CANCELADO" or the letter. Columns COD_PED, NF, DATA, DT_ENTREGA, VR_PEDIDO, NUMVENPDV, OBS,
// NOME_FANTASIA, MES, TIPO_MOVTO (the type's description), SITUACAO, PESO_LIQ, PESO_BRUTO.
db::RowSet SP_ERP_HISTORICO_CLIENTE(db::Database &db, const SP_ERP_HISTORICO_CLIENTE_Args &a);

struct CabecalhoHistorico {
    QString filial;
    QString tiposMovimento;
    QString periodo; // "01/03/2024 à 25/03/2024"
    QDateTime emissao;
};

// Portrait: a group per month with its totals, the second line only for an observation, the
// general totals at the end.
report::Document DesenhaHistoricoCliente(const db::RowSet &rows, const CabecalhoHistorico &cab);

} // namespace tarvo::reports
