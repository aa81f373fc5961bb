#pragma once

// The log file of one automatic cut of a captured item, in the capture's log folder
// (<ORIGEM_ARQUIVO>/LogsCaptura/LogsCorte).

#include "salesforce/capture/itens_pedido_captura.h"

#include <QDateTime>
#include <QString>

namespace tarvo::salesforce {

struct LogCorte {
    QString origemArquivo; // PDAS_CONFIG.ORIGEM_ARQUIVO as stored
    QString pda;           // the window's handheld box
    QString tipoCaptura;   // the window's kind box
    QString usuario;       // the user's name
    CorteCaptura corte;
    QDateTime quando; // invalid: now
};

// Writes "Log_Corte_Item_<item>_dd_mm_yy_hh_mm_ss.txt" (overwritten when it exists), creating
// LogsCorte when missing (LogsCaptura must exist). Returns its path. A folder that cannot be
// made throws "Erro ao criar diretório de LOG para Corte Automático, LOG não será criado.
// Msg Orig.: …" and no file is written.
QString GravaLogCorte(const LogCorte &log);

} // namespace tarvo::salesforce
