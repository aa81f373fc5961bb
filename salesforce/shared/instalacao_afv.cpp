#include "salesforce/shared/instalacao_afv.h"

#include "framework/db/ry_application_context.h"
#include "salesforce/shared/rotinas_pda.h"

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

bool VerificaInstalacaoAfv(db::Database &db, int &codigo, QString &mensagem)
{
    mensagem.clear();
    // The library files and their versions of the database are gone with the library itself:
    // the client is compiled in, so only the service's answer is left to check.
    const QString resposta = ConsultaStatusWebServicePda(db, db::currentCompany());
    if (resposta != u"NOTOK"_s && resposta != u"OK"_s && !resposta.isEmpty()) {
        codigo = AfvFalhaWebService;
        mensagem = resposta;
        return false;
    }
    codigo = AfvLiberada;
    mensagem = u"Utilização AFV liberada"_s;
    return true;
}

} // namespace tarvo::salesforce
