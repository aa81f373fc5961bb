#pragma once

// The machine's zone for a scope: TZ set (and read again by the C library), then put back. A
// document or fiscal date taken from the machine's clock or zone shows as a different date
// under one of kFusosDaMaquina.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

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

} // namespace tarvo::testing
