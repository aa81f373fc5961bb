#include "shell/ui/program_formats.h"

#include "shell/ui/tf_kelm.h"

#include <QLocale>

namespace tarvo::shell {

bool useBrazilianFormats()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return TF_kelm::DateFormatGate(QLocale());
}

} // namespace tarvo::shell
