#pragma once

// Counter scale access. Windows call the Balanca* wrappers; whichever driver the program
// installed does the work. With no driver installed nothing stops: the wrappers report
// failure and BalancaExibeMsgErro says that no scale is configured.
//
// Reading a weight: BalancaInicializaLeitura(0); when it returns 1,
// BalancaObtemInformacao(0, weight type), format the number, BalancaFinalizaLeitura(0);
// otherwise BalancaExibeMsgErro(window handle).

#include <QByteArray>
#include <QString>

#include <memory>

namespace tarvo {

class ScaleDriver {
public:
    virtual ~ScaleDriver() = default;

    // 1 when the scale is configured, 0 on failure.
    virtual int ConfiguraBalanca(int reserved, int windowHandle) = 0;
    // 1 when the scale is ready to be read.
    virtual int InicializaLeitura(int reserved) = 0;
    // The weight as a number whose digits carry three implied decimals (1234 = 1,234).
    virtual double ObtemInformacao(int reserved, int weightType) = 0;
    // Shows the driver's message about its last failure.
    virtual int ExibeMsgErro(int windowHandle) = 0;
    virtual int FinalizaLeitura(int reserved) = 0;
    // Why the last reading gave no weight: 0 no answer, -1 unstable, -2 negative, -10 over
    // capacity (the codes the picking station's state messages know).
    virtual int EstadoUltimaLeitura() const { return 0; }
    // The last failure in Portuguese; empty when there was none.
    virtual QString UltimoErro() const { return {}; }
    // The bytes the scale sent in answer to the last request, as received.
    virtual QByteArray UltimaResposta() const { return {}; }
};

// Replaces the installed driver; nullptr removes it.
void installScaleDriver(std::unique_ptr<ScaleDriver> driver);
// The installed driver, or nullptr.
ScaleDriver *scaleDriver();

int BalancaConfigura(int reserved, int windowHandle);
int BalancaInicializaLeitura(int reserved);
double BalancaObtemInformacao(int reserved, int weightType);
int BalancaExibeMsgErro(int windowHandle);
int BalancaFinalizaLeitura(int reserved);

// Puts the decimal comma before the last three digits: "7" → "0,007", "12345" → "12,345".
// Texts of more than five digits, or empty, give an empty weight.
void FormataPesoBalanca(const QString &digits, QString &weightText);

} // namespace tarvo
