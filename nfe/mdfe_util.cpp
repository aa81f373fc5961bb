/*
 * Holds one process-wide factory for the MDF-e component and makes a new component from it on each
 * call to CoMDFeUtil.
 */
#include "nfe/mdfe_util.h"

#include "framework/core/errors.h"

namespace tarvo::nfe {

namespace {

FabricaMDFeUtil &fabricaInstalada()
{
    static FabricaMDFeUtil fabrica;
    return fabrica;
}

} // namespace

void instalaFabricaMDFeUtil(FabricaMDFeUtil fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}

bool MDFeUtilInstalado()
{
    return bool(fabricaInstalada());
}

std::unique_ptr<MDFe_Util_Interface> CoMDFeUtil()
{
    std::unique_ptr<MDFe_Util_Interface> util;
    if (fabricaInstalada())
        util = fabricaInstalada()();
    // Covers both an empty factory slot and a factory that returned null.
    if (!util)
        throw Error(QStringLiteral("O componente de serviços do MDF-e não está instalado."));
    return util;
}

} // namespace tarvo::nfe
