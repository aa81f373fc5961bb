#pragma once

// Posting of NF-e outcomes (authorised documents, cancellations, number voidings) to the Velnora
// portal, for the branches where VELNORA_ATIVA is 'S'. The portal is reached through a client
// (ClienteVelnora); its one operation takes the document's fields in the order of
// DocumentoVelnora and answers "Sucesso!" when the portal took it.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvo::nfe {

class TdmNFe;

// One posting. Texts as the callers have them; dates "yyyy-mm-dd" (with " hh:mm:ss" where there
// is a time); amounts as text, "," or "." for the decimals, empty for 0.
struct DocumentoVelnora {
    int inutilizacaoInicio = 0; // first voided number (0 when not a voiding)
    int inutilizacaoFinal = 0;
    QString url;       // URL_WSVELNORA
    QString idCliente; // ID_AUTENTICACAO_CLI: never logged or shown
    QString codDiv;
    QString cnpjEmit;
    QString nf;
    QString chave;
    QString serie;
    QString status; // "0" authorised, "1" cancelled, "2" denied, "4" voided
    QString dtEmissao;
    QString dtSaida;
    QString tipoOper; // '1' outgoing
    QString protocolo;
    QString justificativa;
    QString razaoEmit;
    QString ufEmit;
    QString cnpjDest;
    QString razaoDest;
    QString ufDest;
    // VBC, VICMS, VBCST, VST, VPROD, VFRETE, VSEG, VDESC, VII, VIPI, VPIS, VCOFINS, VOUTRO, VNF.
    QStringList totais;
    QString xml;     // the document's XML text
    QString arquivo; // its file
};

// The portal client. A failed call throws; any answer but "Sucesso!" is a refusal.
class ClienteVelnora {
public:
    virtual ~ClienteVelnora() = default;
    virtual QString InserirDocumento(const DocumentoVelnora &documento) = 0;
};

using FabricaClienteVelnora = std::function<std::unique_ptr<ClienteVelnora>()>;
// Replaces the program's client (tests install a fake); empty puts the program's back.
void instalaClienteVelnora(FabricaClienteVelnora fabrica);
// A new client; throws Error when none can be made.
std::unique_ptr<ClienteVelnora> CriaClienteVelnora();

// Posts the document when the loaded branch parameters have VELNORA_ATIVA 'S' and gives the
// portal's answer (empty when posting is off or the call failed). Unless naoGrava, the posting
// is recorded in NF_VELNORA. A failing client creation reaches the caller.
QString IntegraVelnora(TdmNFe &dm, bool naoGrava, const DocumentoVelnora &documento);

} // namespace tarvo::nfe
