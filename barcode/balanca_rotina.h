#pragma once

// The scale register (TBALANCAS, TBALANCAS_ROTINAS): which counter scale a routine uses on a
// workstation, the serial driver configured from its row, and the state messages of a reading
// that gave no weight.

#include "framework/core/scale.h"
#include "framework/core/serial_scale_driver.h"

#include <QString>

#include <functional>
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

// How a model's scale is asked for its weight. Only the request and answer the serial driver
// speaks (ENQ, then STX, five digits, ETX) is known to this program.
enum class ProtocoloBalanca { EnqStxEtx };

// The protocol of the register's MODELO (the model's number: 1 Filizola, 2 Toledo, 16 generic);
// nothing for a model whose protocol this program does not speak.
std::optional<ProtocoloBalanca> ProtocoloDoModeloBalanca(const QString &MODELO);

// Makes the serial driver of a scale; tests pass one that gives a simulated scale.
using FabricaBalancaSerial = std::function<std::unique_ptr<ScaleDriver>(
    const QString &porta, const SerialScaleDriver::Line &linha, int timeoutMs)>;

// The time-out of a reading: TIME_OUT, or 2000 ms when it is 0 or less.
int TempoEsperaBalanca(const BalancaCadastrada &balanca);

// The driver of the row's model, configured and ready (its reading time-out from
// TempoEsperaBalanca). A model whose protocol is unknown: "Modelo de balança não suportado"
// (kind "E") and null, never a driver that weighs nothing. When the port does not open:
// "ERRO ao configurar balança … !" (kind "E") and null.
std::unique_ptr<ScaleDriver> ConfiguraBalanca(const BalancaCadastrada &balanca,
                                              const FabricaBalancaSerial &fabrica = {});

// The raw answer, each character followed by a blank (control characters, quotes, the grave
// accent and codes from 127 as "#" and their code), a line break and the state of the last
// reading: 0 "TimeOut!" …, -1 "Peso instável!" …, -2 "Peso negativo!", -10 "Sobrepeso!", else
// "Não foi possível obter o peso da balança!".
QString LePesoBalanca(int estado, const QByteArray &resposta);
QString LePesoBalanca(int estado, const QString &resposta);

} // namespace tarvo::barcode
