/*
 * Builds the choices and resolves a stored caption back by trying the queues before falling to a
 * path, both on trimmed names.
 */
#include "framework/report/raw_printer_list.h"

namespace tarvo::report {

QList<RawPrinterChoice> ListaImpressorasTexto(const QStringList &devices,
                                              const QStringList &queues)
{
    QList<RawPrinterChoice> list;
    QStringList seen;
    const auto add = [&](const QString &name, const RawDestination &destination) {
        const QString n = name.trimmed();
        // The first entry of a name wins, and the comparison is case-sensitive: a device "lpt1" is
        // listed beside "LPT1", while a second "LPT1" is dropped.
        if (n.isEmpty() || seen.contains(n))
            return;
        seen << n;
        list.append({n, destination});
    };
    add(QStringLiteral("LPT1"), RawDestination::device(QStringLiteral("LPT1")));
    for (const QString &d : devices)
        add(d, RawDestination::forPath(d.trimmed()));
    for (const QString &q : queues)
        add(q, RawDestination::queue(q.trimmed()));
    return list;
}

RawDestination DestinoImpressoraTexto(const QString &caption, const QStringList &queues)
{
    const QString c = caption.trimmed();
    for (const QString &q : queues)
        if (q.trimmed() == c)
            return RawDestination::queue(c);
    return RawDestination::forPath(c);
}

} // namespace tarvo::report
