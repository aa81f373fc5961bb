/*
 * Holds the one pointer to the installed wizard host and hands out an inert default host while it
 * is null.
 */
#include "nfe/ui/nfe_wizard_host.h"

namespace tarvo::nfe {

namespace {

AssistentesNFe *&instalado()
{
    static AssistentesNFe *host = nullptr;
    return host;
}

} // namespace

AssistentesNFe &assistentesNFe()
{
    static AssistentesNFe nenhum;
    return instalado() ? *instalado() : nenhum;
}

void instalaAssistentesNFe(AssistentesNFe *host)
{
    instalado() = host;
}

} // namespace tarvo::nfe
