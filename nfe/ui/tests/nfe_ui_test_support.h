#pragma once

// What the NF-e step window tests share.

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"

#include <QTemporaryDir>

namespace tarvo::nfe::testing {

struct UsuarioLogado {
    explicit UsuarioLogado(db::Database &db)
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                               " VALUES (1, 7, 'ANA', 'ANA')"));
    }
    ~UsuarioLogado() { db::TRyApplicationContext::ResetForTesting(); }
    UsuarioLogado(const UsuarioLogado &) = delete;
    UsuarioLogado &operator=(const UsuarioLogado &) = delete;
};

// The program's NF-e module and status on the fiscal fixture (its folder a temporary one), the
// scripted component and message boxes, user 7 of company 1 logged in.
struct AmbienteNFeUi {
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    NFeUtilRoteirizado componente;
    tarvo::testing::ScriptedMessages caixas;
    TdmNFe dm{f.db()};
    StatusSefaz status{dm, nullptr};
    UsuarioLogado ana{f.db()};

    AmbienteNFeUi()
    {
        dm.DataModuleCreate();
        dm.PosicionaEmpresaUsuario(1, 7);
    }
    void exec(const char *sql, const QVariantList &params = {})
    {
        f.db().exec(QString::fromUtf8(sql), params);
    }
};

} // namespace tarvo::nfe::testing
