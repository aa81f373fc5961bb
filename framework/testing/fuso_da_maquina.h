#pragma once

// The machine's zone for a scope: TZ set (and read again by the C library), then put back. A
// document or fiscal date taken from the machine's clock or zone shows as a different date
// under one of kFusosDaMaquina.

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace tarvo::testing {

class FusoDaMaquina {
public:
    explicit FusoDaMaquina(const char *tz)
        : tinha_(qEnvironmentVariableIsSet("TZ")), anterior_(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~FusoDaMaquina()
    {
        if (tinha_)
            qputenv("TZ", anterior_);
        else
            qunsetenv("TZ");
        tzset();
    }
    FusoDaMaquina(const FusoDaMaquina &) = delete;
    FusoDaMaquina &operator=(const FusoDaMaquina &) = delete;

private:
    bool tinha_;
    QByteArray anterior_;
};

// Zones far on either side of Brazil's: late evening in Brasília is already tomorrow in Tokyo
// and in UTC.
inline const char *const kFusosDaMaquina[] = {"UTC", "Asia/Tokyo", "America/Rio_Branco"};

// `passo` at each server clock of `relogios` under each of kFusosDaMaquina, traced by both.
template <typename Relogios, typename Passo>
void emCadaFusoERelogio(const Relogios &relogios, Passo passo)
{
    for (const char *tz : kFusosDaMaquina) {
        const FusoDaMaquina fuso(tz);
        for (const QDateTime &agora : relogios) {
            SCOPED_TRACE(std::string(tz) + " " + agora.toString(Qt::ISODate).toStdString());
            passo(agora);
        }
    }
}

} // namespace tarvo::testing
