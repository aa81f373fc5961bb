#pragma once

// The scale register (TBALANCAS, TBALANCAS_ROTINAS): which counter scale a routine uses on a
// workstation, the serial driver configured from its row, and the state messages of a reading
// that gave no weight.

#include "framework/core/scale.h"

#include <QString>

#include <memory>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

struct BalancaCadastrada {
    int COD_BALANCA = 0;
    QString DESCRICAO;
    QString MODELO;
    QString PORTA;
    int BAUD_RATE = 0;
    int DATA_BITS = 0;
    QString PARIDADE;
    int STOP_BITS = 0;
    QString HANDSHAKE;
    int TIME_OUT = 0;      // milliseconds; 0: the reading's own default
    QString MULTIPLICADOR; // empty: none
};

// The active scale (ATIVO 'S') configured for the company's routine on the workstation; nothing
// when none. A failing read shows "ERRO ao realizar pesquisa de configuração de balanças para a
// rotina … e estação … !" (kind "E") and gives nothing.
std::optional<BalancaCadastrada>
PesquisaBalancaRotina(db::Database &db, int empresa, const QString &rotina, const QString &estacao);

// The serial driver of the row, configured and ready (its reading time-out TIME_OUT, 2000 ms
// when 0). When the port does not open: "ERRO ao configurar balança … !" (kind "E") and null.
std::unique_ptr<ScaleDriver> ConfiguraBalanca(const BalancaCadastrada &balanca);

// The answer, a line break and the state of the last reading: 0 "TimeOut!" …, -1 "Peso
// instável!" …, -2 "Peso negativo!", -10 "Sobrepeso!", else "Não foi possível obter o peso da
// balança!".
QString LePesoBalanca(int estado, const QString &resposta);

} // namespace tarvo::barcode
