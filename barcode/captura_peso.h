#pragma once

// Taking a weight for the bar-code windows (labels, unloading conference, weight conferences):
// from the routine's registered scale when one is configured, else through the P05 scale and
// its P05.INI. Every failure ends in its message and a weight of 0, which the windows take as
// no weight; nothing throws.

#include <QString>

#include <functional>

namespace tarvo {
class ScaleDriver;
}

namespace tarvo::barcode {

struct CapturaPeso {
    ScaleDriver *balanca = nullptr;     // the routine's configured scale; nullptr: the P05 route
    QString pastaP05;                   // the folder holding P05.INI (the home folder)
    std::function<void(int ms)> espera; // the one-second pause; tests pass one that returns
};

// The single-scale form: one second's pause, then the registered scale or the P05 route (a
// missing P05.INI stops after its message; CasasDecimais 0 reads as 2).
double CapturaPesoBalanca(const CapturaPeso &captura);

// The registered routine of a two-scale window's scale 1 or 2.
QString RotinaBalancaDupla(const QString &rotinaBase, int balanca);

// The two-scale form of the weight conference: scale 1 or 2, each with its own P05 driver and
// its P05.INI in "BALANCA01"/"BALANCA02" under `pastaP05`. The pause is on the P05 route only;
// CasasDecimais 0 is refused and a port that does not open is reported with its settings.
double CapturaPesoBalancaDupla(const CapturaPeso &captura, int balanca);

} // namespace tarvo::barcode
