#pragma once

// The P05 counter scale: its settings file P05.INI (section "CFG", key names as the scale's
// own tools write them, "Diponibilizacao" spelled so) and its three calls AbrePorta, PegaPeso
// and FechaPorta. No library is loaded at run time: the program installs a P05Driver (the
// serial one below, or a simulated one in tests); with none installed the P05 scale is absent.

#include "framework/core/scale.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvo {

struct ConfiguracaoP05 {
    int Serial = 0; // the port number is Serial + 1
    int BaudRate = 0;
    int Paridade = 2;
    int DataBits = 0;
    int Diponibilizacao = 0; // passed through to PegaPeso
    QString DirPeso;
    int CasasDecimais = 3; // 0 in the file is taken as `casasQuandoZero`
};

// Reads the file; absent keys keep their defaults, an absent DirPeso is `pastaPadrao`, and a
// CasasDecimais of 0 becomes `casasQuandoZero` (the picking station reads 3, the bar-code
// captures 2; 0 keeps it for a caller that refuses it). Throws Error when the file is missing
// or unreadable.
ConfiguracaoP05 LeConfiguracaoP05(const QString &arquivoIni, const QString &pastaPadrao,
                                  int casasQuandoZero = 3);

// The lines of a new settings file, in the order the scale's tools write them, with the
// defaults and the weight folder given.
QStringList LinhasConfiguracaoP05Padrao(const QString &dirPeso);
// Writes those lines (CR LF) to `arquivoIni` unless it exists: an existing file is never
// rewritten. False when it existed; throws Error when it cannot be written.
bool CriaConfiguracaoP05Padrao(const QString &arquivoIni, const QString &dirPeso);

// The buffer digits with ',' before the last `casasDecimais` digits (0 counts as 3):
// "12345" with 0 → "12,345", with 2 → "123,45"; "5" with 3 → "0,005".
QString SeparaCasasDecimaisP05(const QString &digitos, int casasDecimais);

class P05Driver {
public:
    virtual ~P05Driver() = default;
    // 1 when the port is open.
    virtual int AbrePorta(int porta, int baudRate, int dataBits, int paridade) = 0;
    // 1 when a weight was written into `buffer` (at most 6 bytes) as digits.
    virtual int PegaPeso(int disponibilizacao, QByteArray &buffer, const QString &dirPeso) = 0;
    virtual void FechaPorta() = 0;
};

// Replaces the installed driver; nullptr removes it.
void installP05Driver(std::unique_ptr<P05Driver> driver);
// The installed driver, or nullptr (then the P05 scale is not available).
P05Driver *p05Driver();

// The drivers of a two-scale station, each with its own settings folder: scale 1 or 2.
void installP05Driver(int balanca, std::unique_ptr<P05Driver> driver);
P05Driver *p05Driver(int balanca);

// P05 calls over a counter scale driver (the serial one, for the ENQ/STX protocol the P05
// scales speak): the port number N is the device `dispositivoDaPorta(N)`, by default
// /dev/ttyS<N-1> as COM1 is ttyS0. The weight comes back as the driver's five digits.
class P05SobreBalanca final : public P05Driver {
public:
    using FabricaBalanca =
        std::function<std::unique_ptr<ScaleDriver>(const QString &dispositivo, int baudRate)>;
    explicit P05SobreBalanca(FabricaBalanca fabrica = {});
    int AbrePorta(int porta, int baudRate, int dataBits, int paridade) override;
    int PegaPeso(int disponibilizacao, QByteArray &buffer, const QString &dirPeso) override;
    void FechaPorta() override;

    static QString dispositivoDaPorta(int porta);

private:
    FabricaBalanca fabrica_;
    std::unique_ptr<ScaleDriver> balanca_;
};

} // namespace tarvo
