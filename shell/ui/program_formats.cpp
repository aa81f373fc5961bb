#include "shell/ui/program_formats.h"

#include "framework/core/locale_brasil.h"
#include "shell/ui/tf_kelm.h"

#include <QLocale>

namespace tarvo::shell {

bool useBrazilianFormats()
{
    QLocale::setDefault(localeBrasil());
    return TF_kelm::DateFormatGate(localeBrasil());
}

} // namespace tarvo::shell
