#pragma once

// One weight reading of the automated picking station. The register's serial scale, when one
// is configured for the routine and workstation, takes precedence; otherwise
// TIPO_BALSEPARAUTOMT picks the installed counter-scale driver ('0') or the P05 driver with
// its P05.INI ('1'). No scale library is loaded at run time: the drivers are the ones the
// program installed from its settings (framework/core scale.h and p05_scale.h).

#include <QString>

#include <functional>

namespace tarvo {
class ScaleDriver;
}

namespace tarvo::sales {

// The unit name under which the picking station's scale is registered (TBALANCAS_ROTINAS).
QString RotinaBalancaSeparacao();

struct BalancaSeparacao {
    ScaleDriver *cadastrada = nullptr; // the register's scale, configured; nullptr: none
    QString TIPO_BALSEPARAUTOMT;
    int TIPO_PESO_SEPAUT = 0;
    QString arquivoP05;                 // P05.INI in the program's home folder
    QString pastaPrograma;              // DirPeso when the file has none
    std::function<void(int ms)> espera; // the reading's pauses; tests pass one that returns
};

// The weight text ("1.234,567"), or "0.000" when nothing was read; every failure is shown
// with its message and leaves "0.000".
QString LePesoBalancaSeparacao(const BalancaSeparacao &balanca);

// What goes into the quantity edit: with a MULTIPLICADOR, the weight times it ("#,##0.000");
// else the weight text itself.
QString QuantidadeDoPeso(const QString &peso, const QString &MULTIPLICADOR);

} // namespace tarvo::sales
