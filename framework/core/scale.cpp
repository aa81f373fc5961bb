/*
 * Holds the program's one scale driver and forwards the Balanca* calls to it. Each wrapper looks
 * the driver up anew, so a replacement takes effect with the next call, and without a driver the
 * wrappers return zero.
 */
#include "framework/core/scale.h"

#include "framework/core/messages.h"

namespace tarvo {

namespace {

std::unique_ptr<ScaleDriver> &installedDriver()
{
    // Created on first use and returned by reference, so installing and looking up share the same
    // pointer.
    static std::unique_ptr<ScaleDriver> driver;
    return driver;
}

} // namespace

void installScaleDriver(std::unique_ptr<ScaleDriver> driver)
{
    // The assignment destroys the previous driver, so a pointer obtained earlier from
    // scaleDriver() must not be used afterwards.
    installedDriver() = std::move(driver);
}

ScaleDriver *scaleDriver()
{
    return installedDriver().get();
}

int BalancaConfigura(int reserved, int windowHandle)
{
    ScaleDriver *driver = scaleDriver();
    return driver ? driver->ConfiguraBalanca(reserved, windowHandle) : 0;
}

int BalancaInicializaLeitura(int reserved)
{
    ScaleDriver *driver = scaleDriver();
    return driver ? driver->InicializaLeitura(reserved) : 0;
}

double BalancaObtemInformacao(int reserved, int weightType)
{
    ScaleDriver *driver = scaleDriver();
    return driver ? driver->ObtemInformacao(reserved, weightType) : 0.0;
}

int BalancaExibeMsgErro(int windowHandle)
{
    if (ScaleDriver *driver = scaleDriver())
        return driver->ExibeMsgErro(windowHandle);
    MensagemSistema(QStringLiteral("Nenhuma balança está configurada nesta estação."),
                    QStringLiteral("E"));
    return 0;
}

int BalancaFinalizaLeitura(int reserved)
{
    ScaleDriver *driver = scaleDriver();
    return driver ? driver->FinalizaLeitura(reserved) : 0;
}

void FormataPesoBalanca(const QString &digits, QString &weightText)
{
    // The length alone picks the padding: "12" gives "0,012", "123" gives "0,123" and "1234" gives
    // "1,234". The characters themselves are not checked.
    switch (digits.size()) {
    case 1:
        weightText = QStringLiteral("0,00") + digits;
        break;
    case 2:
        weightText = QStringLiteral("0,0") + digits;
        break;
    case 3:
        weightText = QStringLiteral("0,") + digits;
        break;
    case 4:
    case 5:
        weightText = digits.left(digits.size() - 3) + QLatin1Char(',') + digits.right(3);
        break;
    default:
        weightText.clear();
        break;
    }
}

} // namespace tarvo
