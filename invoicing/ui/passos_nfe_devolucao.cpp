/*
 * Holds one program-wide pointer to the installed NF-e steps, nullptr until they are installed,
 * and never deletes the object.
 */
#include "invoicing/ui/passos_nfe_devolucao.h"

namespace tarvo::invoicing {

namespace {

PassosNFeDevolucao *&passosInstalados()
{
    static PassosNFeDevolucao *passos = nullptr;
    return passos;
}

} // namespace

void instalaPassosNFeDevolucao(PassosNFeDevolucao *passos)
{
    passosInstalados() = passos;
}

PassosNFeDevolucao *passosNFeDevolucao()
{
    return passosInstalados();
}

} // namespace tarvo::invoicing
