#include "shell/alert_thread.h"

#include "framework/core/errors.h"
#include "framework/db/ry_application_context.h"
#include "salesforce/alertas.h"

#include <algorithm>
#include <exception>
#include <memory>

namespace tarvo::shell {

TThreadAlerta::TThreadAlerta(db::ConnectionSettings settings, int codUsuario, QObject *parent,
                             Sleeper sleeper)
    : QThread(parent), settings_(std::move(settings)), usuario_(codUsuario),
      sleeper_(std::move(sleeper))
{
    start();
}

TThreadAlerta::~TThreadAlerta()
{
    requestInterruption();
    wait();
}

int TThreadAlerta::ContaAlertasNaoLidos(const db::ConnectionSettings &settings, int codUsuario)
{
    const std::unique_ptr<db::Database> db =
        db::Database::open(settings, QStringLiteral("ContaAlertas"));
    return salesforce::ContaAlertasNaoLidos(*db, codUsuario);
}

QString TThreadAlerta::MensagemErroContagem(const QString &erro)
{
    return QStringLiteral("Ocorreu um problema ao contar os alertas. Msg Orig.: ") + erro;
}

bool TThreadAlerta::pause(int milliseconds)
{
    if (sleeper_)
        return sleeper_(milliseconds) && !isInterruptionRequested();
    // Short naps, so that the end of the program never waits for a whole interval.
    for (int slept = 0; slept < milliseconds; slept += 10) {
        if (isInterruptionRequested() || db::TRyApplicationContext::IsTerminating())
            return false;
        msleep(static_cast<unsigned long>(std::min(10, milliseconds - slept)));
    }
    return !isInterruptionRequested() && !db::TRyApplicationContext::IsTerminating();
}

void TThreadAlerta::run()
{
    if (!pause(kFirstWait))
        return;
    bool primeira = true;
    while (AvisoAtivo) {
        int count = 0;
        try {
            count = ContaAlertasNaoLidos(settings_, usuario_);
        } catch (const Error &e) {
            Q_EMIT ErroContagem(MensagemErroContagem(e.message()));
        } catch (const std::exception &e) {
            Q_EMIT ErroContagem(MensagemErroContagem(QString::fromUtf8(e.what())));
        }
        Q_EMIT Contagem(count, salesforce::HintAvisoAlertas(count), !primeira);
        primeira = false;
        if (!pause(kInterval))
            return;
    }
}

} // namespace tarvo::shell
