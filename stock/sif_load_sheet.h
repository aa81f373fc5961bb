#pragma once

// The inspection control sheet by delivery load: PRC_ERP_CONTROLE_SIF_ROMANEIO lists the
// documents each load (LG_ROMANEIO with LG_ROMANEIO_ITENS) carries, and the sheet prints them
// per load followed by the blank checklist the loading staff fill in by hand.
//
// Parameters: PCOD_EMP; PDATA_INI and PDATA_FIM ("yyyy-mm-dd", whole days) read with PTIPO 0;
// PROM_INI and PROM_FIM (load numbers, both included) read with PTIPO 1; PMOTORISTA the
// driver, 0 for every driver. A value out of its range is refused naming it. Rows ordered by
// load, then document:
// ROMID, DOC, TIPO_DOCTO, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, DATA, COD_MOT, NOME, PLACA.
// An invoice's customer comes from the invoice (NF_LANC); an order document carries none.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

struct PRC_ERP_CONTROLE_SIF_ROMANEIO_Args {
    int PCOD_EMP = 0;
    QString PDATA_INI;
    QString PDATA_FIM;
    int PROM_INI = 0;
    int PROM_FIM = 0;
    int PMOTORISTA = 0;
    int PTIPO = 0;
};
db::RowSet PRC_ERP_CONTROLE_SIF_ROMANEIO(db::Database &db,
                                         const PRC_ERP_CONTROLE_SIF_ROMANEIO_Args &args);

struct SifLoadSheetLabels {
    QString motorista; // the driver combo's text
    bool porRomaneio = false;
    QDate de, ate;
    QString romaneioIni, romaneioFim;
    QDateTime emissao;
};

report::Document ImprimeControleSIFRomaneio(const db::RowSet &rows,
                                            const SifLoadSheetLabels &labels);

} // namespace tarvo::stock
