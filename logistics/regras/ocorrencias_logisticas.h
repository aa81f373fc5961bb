#pragma once

// The delivery occurrence reports. Every delivery of the company's loads whose document
// carries an occurrence (LG_ROMANEIO_ITENS.COD_ORM) counts once, dated by its load's
// composition date (TIPO_DATA 0, LG_ROMANEIO.DATA) or its arrival at the receipt (1,
// DATHORCHG), valued at its order's value (an order document) or its invoice's (an invoice
// document), with the seller of that order (an invoice's first order).
// - Report I: PRC_ERP_CONSOCORR_ENTREGA_TOTAL (per occurrence) and the four breakdowns by
//   seller, driver, vehicle and itinerary: DESCRICAO, FREQ (how many) and SOMAPED (value).
// - Report II: SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA / _PORVENDEDOR, one row per
//   delivery, for the occurrence and seller code lists ("(000)" all) and, for a user who sees
//   his supervisors' sellers only (HABVISSUPER 'S'), those sellers.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// Report I's routines, over the deliveries of company PCOD_EMP dated PDT_INI .. PDT_FIM by
// PTIPO_DATA: per occurrence, and per seller, driver (NOME), vehicle (MODELO) and itinerary
// (ITNDES) and occurrence.
db::RowSet PRC_ERP_CONSOCORR_ENTREGA_TOTAL(db::Database &db, int PCOD_EMP, const QDate &PDT_INI,
                                           const QDate &PDT_FIM, int PTIPO_DATA);
db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORVENDEDOR(db::Database &db, int PCOD_EMP,
                                                const QDate &PDT_INI, const QDate &PDT_FIM,
                                                int PTIPO_DATA);
db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORMOTORISTA(db::Database &db, int PCOD_EMP,
                                                 const QDate &PDT_INI, const QDate &PDT_FIM,
                                                 int PTIPO_DATA);
db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORVEICULO(db::Database &db, int PCOD_EMP,
                                               const QDate &PDT_INI, const QDate &PDT_FIM,
                                               int PTIPO_DATA);
db::RowSet SP_ERP_CONSOCORR_ENTREGA_PORITINERARIO(db::Database &db, int PCOD_EMP,
                                                  const QDate &PDT_INI, const QDate &PDT_FIM,
                                                  int PTIPO_DATA);

// Report II's filter: the deliveries dated (by composition) PDT_INI .. PDT_FIM, of the
// occurrences PCOD_ORM and sellers PCOD_VEND ("(1,2)", or "(000)" all), and with PHAB_VIS_SUP
// 'S' of the sellers user PCOD_USER sees only.
struct SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA_Args {
    int PCOD_EMP = 0;
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PCOD_ORM;
    QString PCOD_VEND;
    QString PHAB_VIS_SUP;
    int PCOD_USER = 0;
};
using SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORVENDEDOR_Args =
    SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA_Args;

// One row per delivery, by driver / by seller.
db::RowSet SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA(
    db::Database &db, const SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORMOTORISTA_Args &args);
db::RowSet SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORVENDEDOR(
    db::Database &db, const SP_ERP_CONSOCORR_ENTREGA_ANALITICO_PORVENDEDOR_Args &args);

// "000-TODOS", then the company's active occurrences as COD_ORM "-" DESCRICAO.
QStringList ItensOcorrenciasAtivas(db::Database &db, int company);

enum class QuebraOcorrencia { Vendedor, Motorista, Veiculo, Itinerario };

db::RowSet ConsultaOcorrenciasTotal(db::Database &db, int company, const QDate &inicio,
                                    const QDate &fim, int tipoData);
db::RowSet ConsultaOcorrenciasPorQuebra(db::Database &db, int company, QuebraOcorrencia quebra,
                                        const QDate &inicio, const QDate &fim, int tipoData);

struct FiltroOcorrenciasII {
    QDate inicio;
    QDate fim;
    QString ocorrencias; // "(1,2)" or "(000)"
    QString vendedores;  // likewise
    QString habVisSup;   // the user's HABVISSUPER
    int usuario = 0;
};
db::RowSet ConsultaOcorrenciasAnalitico(db::Database &db, int company, bool porMotorista,
                                        const FiltroOcorrenciasII &filtro);

report::Document RelatorioOcorrenciasI(QuebraOcorrencia quebra, const db::RowSet &linhas,
                                       const db::RowSet &totais, const QDateTime &emissao);

struct CabecalhoOcorrenciasII {
    bool porMotorista = true;
    bool analitico = false;
    QString periodo; // start "à" end as the pickers show them
    QString ocorrencias;
    QString vendedores;
    QDateTime emissao;
};
report::Document RelatorioOcorrenciasII(const db::RowSet &linhas, const CabecalhoOcorrenciasII &c);

} // namespace tarvo::logistics
