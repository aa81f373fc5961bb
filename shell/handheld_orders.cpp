/*
 * Counts the handheld orders still to be captured, on a background thread that signals the main
 * window. The counter reaches the capture services through handheldCapture, which gives the
 * installed object or a default that forwards to the salesforce routines. Every wait goes through
 * pause, whose false result is how a stop request ends the thread.
 */
#include "shell/handheld_orders.h"

#include "framework/db/ry_application_context.h"
#include "salesforce/shared/rotinas_pda.h"

#include <algorithm>
#include <exception>

namespace tarvo::shell {

namespace {

constexpr int kDefaultInterval = 60000; // ms, until the handheld settings say otherwise

HandheldCapture *&installed()
{
    static HandheldCapture *capture = nullptr;
    return capture;
}

} // namespace

bool HandheldCapture::VerificaDireitoCapturaPda(db::Database &db, int company, int user)
{
    return salesforce::VerificaDireitoCapturaPda(db, company, user);
}

bool HandheldCapture::VerificaUsoCapturaPda(db::Database &db, bool probeWebService)
{
    return salesforce::VerificaUsoCapturaPda(db, probeWebService);
}

int HandheldCapture::ContaPedidosWebServicePda(db::Database &db)
{
    return salesforce::ContaPedidosWebServicePda(db, db::currentCompany());
}

int HandheldCapture::IntervaloContagem(db::Database &db)
{
    try {
        const int interval =
            db.scalar(QStringLiteral("SELECT INTERVALMSG FROM PDAS_CONFIG WHERE COD_EMP = ?"),
                      {db::currentCompany()})
                .toInt();
        // A missing row, NULL, zero or a negative value all end up at 60000 ms; 15000 is kept as
        // it is.
        return interval > 0 ? interval : kDefaultInterval;
    } catch (const std::exception &) {
        // A database without the handheld configuration counts every minute.
        return kDefaultInterval;
    }
}

void installHandheldCapture(HandheldCapture *capture)
{
    installed() = capture;
}

HandheldCapture &handheldCapture()
{
    static HandheldCapture standIn;
    // The fallback is the base class itself, so with nothing installed the calls reach the real
    // handheld routines.
    return installed() ? *installed() : standIn;
}

TThreadContaPD::TThreadContaPD(db::ConnectionSettings settings, int interval, QObject *parent,
                               Sleeper sleeper)
    : QThread(parent), settings_(std::move(settings)), interval_(std::max(interval, 10)),
      sleeper_(std::move(sleeper))
{
    start();
}

TThreadContaPD::~TThreadContaPD()
{
    // A QThread must not be destroyed while it runs. The request is seen at the next nap of pause,
    // but a count already under way is waited for.
    requestInterruption();
    wait();
}

QString TThreadContaPD::Hint(int count)
{
    if (count < 1)
        return QStringLiteral("Clique para abrir o Monitor de Captura AFV");
    return QStringLiteral("Existem %1 Pedidos não capturados. Clique para capturar").arg(count);
}

bool TThreadContaPD::pause(int milliseconds)
{
    if (sleeper_)
        return sleeper_(milliseconds) && !isInterruptionRequested();
    // Short naps, so that the end of the program never waits for a whole interval.
    for (int slept = 0; slept < milliseconds; slept += 10) {
        if (isInterruptionRequested() || db::TRyApplicationContext::IsTerminating())
            return false;
        // The last nap is cut to what remains: 25 ms is slept as 10, 10 and 5.
        msleep(static_cast<unsigned long>(std::min(10, milliseconds - slept)));
    }
    return !isInterruptionRequested() && !db::TRyApplicationContext::IsTerminating();
}

void TThreadContaPD::ContaPedidos(db::Database &db)
{
    HandheldCapture &capture = handheldCapture();
    // Without the right or an answering web service nothing is emitted, so the icon is left as it
    // was.
    if (!capture.VerificaUsoCapturaPda(db, true))
        return;
    const int count = capture.ContaPedidosWebServicePda(db);
    Q_EMIT Contagem(count, Hint(count));
}

void TThreadContaPD::run()
{
    try {
        if (!pause(kFirstWait))
            return;
        // The connection belongs to this thread: opened here, closed here.
        const std::unique_ptr<db::Database> db =
            db::Database::open(settings_, QStringLiteral("ContaPD"));
        // The first look with the icon enabled only clears this flag. At a 60000 ms interval the
        // looks come after about 180 and 240 seconds, and the second is the first to count. While
        // the icon is disabled the flag stays set.
        bool firstPass = true;
        for (;;) {
            if (IconEnabled && !firstPass)
                ContaPedidos(*db);
            if (IconEnabled)
                firstPass = false;
            if (!pause(interval_))
                return;
        }
    } catch (...) {
        // Counting errors end the counter; the icon keeps its last picture.
    }
}

} // namespace tarvo::shell
