#pragma once

// The machine's zone for a scope: TZ set (and read again by the C library), then put back.

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace tarvo::nfe::testing {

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

// The zones every fiscal time is checked under.
inline const char *const kFusosDaMaquina[] = {"UTC", "America/Sao_Paulo", "Asia/Tokyo"};

} // namespace tarvo::nfe::testing
