#pragma once

// The text printers a workstation can send a raw print to, for the windows that let the user
// choose one (the invoice configuration's printer, the form prints): "LPT1" first, then the
// devices the settings name, then the print queues of the system (CUPS), each with the raw
// destination it stands for. The queue names are read by the windows' side
// (framework/report/ui/printer_queues.h), so this list stays free of the printing module.

#include "framework/report/raw_print.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo::report {

struct RawPrinterChoice {
    QString caption; // what the list shows and the configuration stores
    RawDestination destination;
};

// Without repeats, in that order; blank names are left out.
QList<RawPrinterChoice> ListaImpressorasTexto(const QStringList &devices,
                                              const QStringList &queues);

// The destination a stored caption stands for: a listed queue, else a path (forPath).
RawDestination DestinoImpressoraTexto(const QString &caption, const QStringList &queues);

} // namespace tarvo::report
