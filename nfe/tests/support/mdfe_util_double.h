#pragma once

// A scripted MDF-e component for the tests: access keys by the national rule with numeric codes
// from a counter, and the answers the test scripts per operation (a queue of send and closing
// answers, taken in order; the last one repeats). Every call is recorded.

#include "nfe/mdfe_util.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvo::nfe::testing {

struct RespostaMDFe {
    int codigo = 0;
    QString motivo;
};

struct RoteiroMDFeUtil {
    // "ChaveAcesso(35|24|05|…|1)", "Envia(<key>)", "Encerramento(<key>|<date>|<cUF>|<cMun>|<dh>)",
    // "Cancelamento(<key>|<protocol>|<justification>|<dh>)", "ConsultaSituacao(<key>)",
    // "ConsultaStatusServico(RS|<uf>|<env>)", "QrCode(<key>)"
    QStringList chamadas;

    int resultadoChave = 5601;
    QString mensagemChave = QStringLiteral("Chave gerada");
    int proximoCMDF = 1;

    int certificadoCodigo = 6001;
    QString certificadoMensagem = QStringLiteral("Certificado válido");

    RespostaMDFe status{107, QStringLiteral("Serviço em Operação")};
    int statusTMed = 2;

    QList<RespostaMDFe> envios{{100, QStringLiteral("Autorizado o uso do MDF-e")}};
    // Called at each sending, before it answers (a test runs another workstation there).
    std::function<void()> aoEnviar;
    qint64 proximoProtocolo = 950260000000001;
    QString dataHoraProtocolo = QStringLiteral("2026-12-16T21:05:10-03:00");

    QList<RespostaMDFe> encerramentos{{135, QStringLiteral("Evento registrado e vinculado a MDF-e")}};
    RespostaMDFe cancelamento{135, QStringLiteral("Evento registrado e vinculado a MDF-e")};
    // The situation answer by key; a key not listed: 217 "MDF-e não consta na base de dados".
    QStringList chavesConhecidas;
};

// Installs a factory whose components share the returned script; uninstalls it when the
// returned guard goes.
class MDFeUtilRoteirizado {
public:
    MDFeUtilRoteirizado();
    ~MDFeUtilRoteirizado();
    RoteiroMDFeUtil &roteiro() { return *roteiro_; }

private:
    std::shared_ptr<RoteiroMDFeUtil> roteiro_;
};

} // namespace tarvo::nfe::testing
