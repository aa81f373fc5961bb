#pragma once

// The delivery-load history: SP_ERP_CONS_HISTORICO_ROM gives the company's loads dated in a
// period, optionally of one itinerary, situation and vehicle, one row each. Figures of a load:
// - VR_CUSTO and VR_TOTAL: the sums of VR_CUSTO and VR_PEDIDO of the orders it carries (an
//   order document, or the orders of an invoice document);
// - QTD_PED: its order and invoice documents; QTD_ENT: its deliveries (LG_ROMANEIO.QTDENT);
// - KMTOT: arrival odometer less departure odometer (0 while either is missing);
// - TOTDAT: departure to arrival as hours and minutes, "27:30" (empty while either is missing);
// - PERC_OCUP_FROTA: gross weight over the vehicle's capacity in kg, percent, two decimals
//   (0 for a vehicle without capacity).

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct SP_ERP_CONS_HISTORICO_ROM_Args {
    int PCOD_EMP = 0;
    int PITN = 0; // 0: all itineraries
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PSITUACAO; // its first letter: "T" all, or "0" to "3"
    int PVEICULO = 0;  // 0: all vehicles
};

// The rows described above.
db::RowSet SP_ERP_CONS_HISTORICO_ROM(db::Database &db, const SP_ERP_CONS_HISTORICO_ROM_Args &args);

struct FiltroHistoricoRomaneio {
    int itinerario = 0; // 0: all
    QDate inicio;
    QDate fim;
    QString situacao = QStringLiteral("T"); // "T" all, or "0" to "3"
    int veiculo = 0;                        // 0: all
};

// "000-TODOS", then the company's itineraries as code zero-filled to 3 digits, "-", ItnDes.
QStringList ItensItinerariosHistorico(db::Database &db, int company);
// "000-TODOS", then the company's vehicles as COD_VEI, "-", MODELO.
QStringList ItensVeiculosHistorico(db::Database &db, int company);
// The number before the item's "-" (0 for "000-TODOS"), and a situation item's first
// character ("T" for "TODOS").
int CodigoDoItemHistorico(const QString &item);
QString SituacaoDoItemHistorico(const QString &item);

// Whether the user sees cost and value: the stock item 1 / 11 in the company.
bool VeCustoHistoricoRomaneio(db::Database &db, int company, int user);

db::RowSet ConsultaHistoricoRomaneio(db::Database &db, int company,
                                     const FiltroHistoricoRomaneio &filtro);

struct CabecalhoHistorico {
    QDate inicio;
    QDate fim;
    QString empresa; // the company's trade name
    QDateTime emissao;
    bool comCusto = false; // cost and value columns and sums
};

// The landscape A4 report grouped by itinerary, vehicle and date.
report::Document RelatorioHistoricoRomaneio(const db::RowSet &linhas,
                                            const CabecalhoHistorico &cabecalho);

} // namespace tarvo::logistics
