#pragma once

// The ICMS-ST refund report: its filters and their checks, its two sources
// (SP_ERP_CONS_RICMS_SINTETICO, SP_ERP_CONS_RICMS_ANALITICO) and its two layouts, one total per
// product on A4 portrait or the rows of one product on A4 landscape.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

struct FiltroRelRicms {
    int empresa = 0;
    int filial = 0; // 0: none chosen
    QString uf;
    bool analitico = false;
    int codProd = 0; // the analytic report's product, 0 when none was typed
    QDate inicio, fim;
};

struct RecusaRelRicms {
    QString campo; // "Filial", "UF", "Periodo", "Produto"
    QString mensagem;
};
// The first filter in error with its message ("Filial deve ser informada!" …), or none.
std::optional<RecusaRelRicms> ValidaCamposRelRicms(const FiltroRelRicms &f);

// The rows of the chosen source. A failure throws Error with the report's message ("Erro ao
// gerar informações da movimentação de ressarcimento! Msg Org: " …).
db::RowSet ConsultaRelRicms(db::Database &db, const FiltroRelRicms &f);

struct CabecalhoRelRicms {
    QDateTime emissao;
    QString periodoIni, periodoFim; // as the pickers show them
    QString uf;
};

report::Document RelatorioRicmsSintetico(const db::RowSet &rows, const CabecalhoRelRicms &cab);
report::Document RelatorioRicmsAnalitico(const db::RowSet &rows, const CabecalhoRelRicms &cab);

} // namespace tarvo::taxbooks
