#pragma once

// A postal-code service for tests of the registers that look addresses up. While alive it is
// the installed service; it answers every CEP with `answer`, or fails with `failure` when that
// is set, and keeps the CEPs it was asked:
//
//     tarvo::testing::FakeCepWebService cep;
//     cep.answer = "tipo_logradouro=Rua&logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP";
//     app::BuscaEnderecoPorCEP(db, 1, u"13010000"_s, street, district, state, city);
//
// Header only, so that the tests of any area can use it.

#include "framework/app/cep_web_service.h"
#include "framework/core/errors.h"

#include <QStringList>

namespace tarvo::testing {

class FakeCepWebService final : public app::CepWebService {
public:
    FakeCepWebService() : previous_(app::installCepWebService(this)) {}
    ~FakeCepWebService() override { app::installCepWebService(previous_); }
    FakeCepWebService(const FakeCepWebService &) = delete;
    FakeCepWebService &operator=(const FakeCepWebService &) = delete;

    QByteArray answer;
    QString failure;
    QStringList asked;

    QByteArray lookup(const QString &cep) override
    {
        asked << cep;
        if (!failure.isEmpty())
            throw Error(failure);
        return answer;
    }

private:
    app::CepWebService *previous_;
};

} // namespace tarvo::testing
