#include "framework/core/locale_brasil.h"

namespace tarvo {

const QLocale &localeBrasil()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

} // namespace tarvo
