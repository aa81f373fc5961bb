#pragma once

// A counter scale on the test's desk: answers the weight it is given (three implied decimals),
// or fails to open, or weighs nothing with the given state and error text.

#include "framework/core/messages.h"
#include "framework/core/scale.h"

namespace tarvo::testing {

class SimulatedScale final : public ScaleDriver {
public:
    double peso = 0;
    bool abre = true;
    int estado = 0;
    QString erro;
    QByteArray resposta;

    int ConfiguraBalanca(int, int) override { return abre ? 1 : 0; }
    int InicializaLeitura(int) override { return abre ? 1 : 0; }
    double ObtemInformacao(int, int) override { return peso; }
    int ExibeMsgErro(int) override
    {
        MensagemSistema(erro, QStringLiteral("E"));
        return 1;
    }
    int FinalizaLeitura(int) override { return 1; }
    int EstadoUltimaLeitura() const override { return estado; }
    QString UltimoErro() const override { return erro; }
    QByteArray UltimaResposta() const override { return resposta; }
};

} // namespace tarvo::testing
