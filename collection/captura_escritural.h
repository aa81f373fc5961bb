#pragma once

// The return capture of the escritural collection centre, for "Ry" portfolios (the program's own
// engine reads the file) and "ACBR" ones (the pack's reader behind MotorBoleto). The reader
// takes the whole file before anything is posted; then each title is matched to its boleto and
// settled, registered or recorded under a savepoint of its own, so that a run stopped halfway
// keeps what it settled and a second capture of the file finds those boletos paid. The
// conference report's PDF, the 'RET' audit row with the file's and the PDF's bytes and the
// file's new name come last, together.

#include "collection/motor_boleto.h"
#include "collection/captura_retorno.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
}
namespace tarvo::app {
class ReleasePasswordCheck;
}

namespace tarvo::collection {
class MotorRyBoleto;
}

namespace tarvo::receivables {

using collection::MotorBoleto;
using collection::TituloRetornoMotor;

struct PedidoCapturaEscritural {
    UsuarioBaixa usuario; // company, APELIDO, NOME
    int codUsuario = 0;
    QString banco;      // bank combo item ("033 - SANTANDER")
    QString carteira;   // portfolio combo item ("101-SIMPLES")
    int filial = 0;     // the page's branch
    QString caminho;    // the return file
    QString formaPagto; // payment form item ("001-BOLETO")
    // Cash and banks: no holder, no booking.
    QString portador, conta, contrapartida, historico;
    QString senha; // the holder's password as typed
    OrdemConferencia ordem = OrdemConferencia::Captura;
    // Called before the booking into cash and banks (a long step).
    std::function<void()> aoIntegrarCaixa;
    // Asked when the file's bytes were captured before; capture again only on true.
    std::function<bool()> confirmaRecaptura;
};

struct ResultadoCapturaEscritural {
    ResultadoCaptura captura;  // memo lines, totals, settled titles, report memos
    QStringList errosGravacao; // registrations the database refused, one box each
    QString pdf;               // the conference report written for the audit
    qint64 codAudit = 0;       // the 'RET' row, 0 when none was written
    int filialCaptura = 0;     // the first instalment's branch, 1 when none
    bool cancelada = false;    // the user declined to capture the file again
};

// The pack's liquidation kinds: ordinals 51 to 57 of its occurrence types.
bool OcorrenciaLiquidacaoACBr(int tipo);
// The engine's liquidation kinds: ordinals 154 to 160.
bool OcorrenciaLiquidacaoRy(int tipo);

// "Ry": the engine is configured afresh for the portfolio and reads the file.
ResultadoCapturaEscritural ProcessarRetornoRy(db::Database &db, collection::MotorRyBoleto &motor,
                                              const PedidoCapturaEscritural &pedido);
// "ACBR": the pack's reader reads it; a CB_CONFIG_ADIC "CapturaCNPJExistente" entry first checks
// the file's company document against the current company's branches.
ResultadoCapturaEscritural ProcessarRetornoACBr(db::Database &db, MotorBoleto &motor,
                                                const PedidoCapturaEscritural &pedido);
// The capture of the centre through the engine the portfolio names: an "ACBR" one through
// `acbr` (the ACBr road), any other through `ry` (the "Ry" road; the program's own engine is
// configured for the portfolio first). Throws msgMotorNaoInstalado when that engine is not here.
ResultadoCapturaEscritural CapturaRetornoEscritural(db::Database &db, collection::MotorRyBoleto &ry,
                                                    MotorBoleto &acbr,
                                                    const PedidoCapturaEscritural &pedido);

// The conference report of a capture of the centre: with the collection expense, the seller's
// groups in the capture's order.
report::Document ImprimeConferenciaEscritural(const ResultadoCaptura &r, const QString &carteira,
                                              OrdemConferencia ordem, const QDateTime &emissao);

// The cash-and-banks checks before a capture: those of the receivables capture, and a holder
// of another branch than the page's is refused.
ResultadoValidacao ValidaIntegracaoCaixa(db::Database &db, const PedidoCapturaEscritural &pedido,
                                         app::ReleasePasswordCheck &senhas);

// The captured file's new name in its folder: its extension changed to `extensao`; a name in
// use gets "_2", "_3"... before the extension, so no file is ever replaced.
QString NomeLivreAposCaptura(const QString &caminho, const QString &extensao);

} // namespace tarvo::receivables
