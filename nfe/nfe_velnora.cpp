#include "nfe/nfe_velnora.h"

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "nfe/tdm_nfe.h"

namespace tarvo::nfe {

namespace {

FabricaClienteVelnora &fabrica()
{
    static FabricaClienteVelnora f;
    return f;
}

} // namespace

void instalaClienteVelnora(FabricaClienteVelnora f)
{
    fabrica() = std::move(f);
}

std::unique_ptr<ClienteVelnora> CriaClienteVelnora()
{
    if (!fabrica())
        throw Error(QStringLiteral("O cliente do portal Velnora não está disponível."));
    return fabrica()();
}

QString IntegraVelnora(TdmNFe &dm, bool naoGrava, const DocumentoVelnora &documento)
{
    (void)naoGrava;
    const db::Dataset &param = dm.adodts_NFEParametros;
    if (param.IsEmpty() ||
        param.FieldByName(QStringLiteral("VELNORA_ATIVA")).AsString().trimmed() !=
            QLatin1String("S"))
        return QString();
    std::unique_ptr<ClienteVelnora> cliente = CriaClienteVelnora();
    try {
        return cliente->InserirDocumento(documento);
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace tarvo::nfe
