#pragma once

// The MDF-e services of the fake tax authority (paths "/RS/MDFeStatusServico",
// "/RS/MDFeRecepcaoSinc", "/RS/MDFeRecepcaoEvento", "/RS/MDFeConsulta"): each request's
// mdfeDadosMsg is read, its signatures checked, a manifest validated against the MDF-e schema
// set, and the answer written as the authoriser writes it. Authorised keys are kept, so that a
// repeated sending answers 204 and events and situation queries know the manifest.

#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/fake_authority_services.h"

#include <QHash>

namespace tarvo::nfe::testing {

inline constexpr const char *kMDFeStatusServico = "MDFeStatusServico";
inline constexpr const char *kMDFeRecepcaoSinc = "MDFeRecepcaoSinc";
inline constexpr const char *kMDFeRecepcaoEvento = "MDFeRecepcaoEvento";
inline constexpr const char *kMDFeConsulta = "MDFeConsulta";

bool isMdfeService(const QString &service);

class MdfeAuthorityServices {
public:
    // `mensagem` and `assinaturaValida` report what came; `detail` why a request was refused.
    HttpAnswer answer(const QString &service, const QByteArray &body,
                      const RespostaRoteirizada &script, const QDateTime &now, QString &detail,
                      QByteArray &mensagem, bool &assinaturaValida);

private:
    QHash<QString, QString> authorised_; // key → protocol
    qint64 nextProtocol_ = 943260000000001;
};

} // namespace tarvo::nfe::testing
