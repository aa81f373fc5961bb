/*
 * Hands the system's printer queue names to the report code.
 */
#include "framework/report/ui/printer_queues.h"

#include <QPrinterInfo>

namespace tarvo::report {

QStringList FilasImpressao()
{
    return QPrinterInfo::availablePrinterNames();
}

} // namespace tarvo::report
