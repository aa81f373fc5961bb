#pragma once

// The customer file: every item of a customer's orders that are not cancelled in a period, by
// order date or delivery date and optionally of one movement type, with its net total, the
// grand total (the server routine SP_ERP_CONSFICHACLI_TOTAL) and the print.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct FiltroFichaCliente {
    int cliente = 0;
    QDate de;
    QDate ate;
    int tipoConsulta = 1;  // 1 order date (DATA), 2 delivery date (DT_ENTREGA)
    int tipoMovimento = 0; // COD_TIPO_OP of the orders; 0 for all
};

// The trade name of the company's customer; nothing when the code is not a customer of it.
std::optional<QString> NomeClienteFicha(db::Database &db, int company, int customer);

// The items, ordered by COD_PED: COD_PED, DATA, APELIDO, DT_ENTREGA, COD_PROD, DESCRICAO, QTD,
// VR_UNIT, VR_VENDA_ORIG (nulls as 0) and VR_UNIT_TOTAL = (VR_UNIT − DESCONTO) × QTD rounded to
// 2 decimals.
db::RowSet ItensFichaCliente(db::Database &db, int company, const FiltroFichaCliente &filtro);

// The grand total, through SP_ERP_CONSFICHACLI_TOTAL.
double TotalFichaCliente(db::Database &db, int company, const FiltroFichaCliente &filtro);

// SP_ERP_CONSFICHACLI_TOTAL: the period PDT_INI..PDT_FIM, the customer PCOD_CLI, PTIPO_CONS (1
// order date, 2 delivery date), PTIPO_MOVTO (0 all) and the company PCOD_EMP (the current company
// when not given).
struct SP_ERP_CONSFICHACLI_TOTAL_Args {
    QDate PDT_INI;
    QDate PDT_FIM;
    int PCOD_CLI = 0;
    int PTIPO_CONS = 0;
    int PTIPO_MOVTO = 0;
    std::optional<int> PCOD_EMP;
};
// One row and one column VR: the sum of VR_UNIT_TOTAL of the items ItensFichaCliente lists for
// the same criteria (0 when there is none).
db::RowSet SP_ERP_CONSFICHACLI_TOTAL(db::Database &db, const SP_ERP_CONSFICHACLI_TOTAL_Args &args);

// What the print's header shows.
struct CabecalhoFichaCliente {
    QDate de;
    QDate ate;
    int tipoConsulta = 1;
    QString tipoMovimento; // the chosen list item, "000-TODOS" for all
    int cliente = 0;
    QString nomeCliente;
    QDateTime emissao;
};

// "Ficha de Clientes" on A4.
report::Document MontaFichaCliente(const db::RowSet &itens, const CabecalhoFichaCliente &cab,
                                   double total);

} // namespace tarvo::commercial
