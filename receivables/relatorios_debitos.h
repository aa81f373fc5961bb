#pragma once

// Three of the receivables debt reports: the debtors' ABC curve, the open loads and routes,
// and the titles by payment (analytic and synthetic), with their routines.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct CabecalhoCurvaABC {
    QString empresa;
    QString filial;
    QString vendedor;
    QString dataBase;
    QDateTime emissao;
};
report::Document ImprimeCurvaABCDevedores(const db::RowSet &rows, const CabecalhoCurvaABC &cab);

// Kind of load of the open-loads report: @PTIPO.
enum class TipoRomaneio { Ambos = 0, Carga = 1, Cobranca = 2 };
struct CabecalhoRomEmAberto {
    QString empresa;
    QString periodoIni;
    QString periodoFim;
    TipoRomaneio tipo = TipoRomaneio::Ambos;
    QDateTime emissao;
};
report::Document ImprimeRomEmAberto(const db::RowSet &rows, const CabecalhoRomEmAberto &cab);

struct CabecalhoTitPorPagto {
    QString empresa;
    QString filial;
    QString vendedor;
    QString tipoDocto;
    QString periodoIni;
    QString periodoFim;
    bool sintetico = false;
    QDateTime emissao;
};
report::Document ImprimeTitPorPagto(const db::RowSet &rows, const CabecalhoTitPorPagto &cab);

// The largest debtors at the base date PDT_BASE (branch PCOD_FIL and seller PCOD_VEND unless 0).
db::RowSet SP_ERP_CONS_CURVAABCMAIORESDEVEDORES(db::Database &db, int PCOD_EMP,
                                                const QDate &PDT_BASE, int PCOD_VEND,
                                                int PCOD_FIL);
// The loads and routes of PDT_INI..PDT_FIM not yet settled: PTIPO 1 loads, 2 routes, 0 both.
db::RowSet SP_ERP_CONS_ROM_EM_ABERTO(db::Database &db, int PCOD_EMP, const QDate &PDT_INI,
                                     const QDate &PDT_FIM, int PTIPO);

// The instalments paid in PDATA_INI..PDATA_FIM: branch PCOD_DIV (0 all), sellers PVENDEDOR (a code
// list, "(0)" all), document type PTIPODOCTO (zeros all), PBOL 1 with a boleto, 2 without, 0
// both, and the supervisor's view for the user PCOD_USER when PHAB_VIS_SUP is "S".
struct PRC_ERP_CONSTITPAGTO_ANALITICO_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PVENDEDOR;
    QDate PDATA_INI;
    QDate PDATA_FIM;
    QString PTIPODOCTO;
    int PBOL = 0;
    QString PHAB_VIS_SUP;
    int PCOD_USER = 0;
};
using PRC_ERP_CONSTITPAGTO_SINTETICO_Args = PRC_ERP_CONSTITPAGTO_ANALITICO_Args;
db::RowSet PRC_ERP_CONSTITPAGTO_ANALITICO(db::Database &db,
                                          const PRC_ERP_CONSTITPAGTO_ANALITICO_Args &args);
// The same instalments, summed per payment date.
db::RowSet PRC_ERP_CONSTITPAGTO_SINTETICO(db::Database &db,
                                          const PRC_ERP_CONSTITPAGTO_SINTETICO_Args &args);

} // namespace tarvo::receivables
