#include "nfe/consultar_retorno.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "nfe/nfe_batch_result.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_session.h"

namespace tarvo::nfe {

bool ConsultaRetornoNFe(TdmNFe &dm, ValoresNFe &valores, ResultadoLoteNFe &resultado, int empresa,
                        int filial)
{
    try {
        CarregaParametrosNFe(dm, filial);
        resultado.ConsultaProcessamentoLoteNFe(empresa, filial);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return false;
    }
    valores.EtapaNFe = QStringLiteral("I");
    return true;
}

} // namespace tarvo::nfe
