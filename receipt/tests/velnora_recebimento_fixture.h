#pragma once

// A company whose branch 1 posts to the Velnora portal (the loopback fake by default), a
// received document as the bytes of its file, and a scripted portal client for the tests that
// need to hold a posting.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_velnora.h"
#include "nfe/tests/support/fake_portal_velnora.h"

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace tarvo::receipt::testing {

inline const QString kCredencialVelnora = QStringLiteral("SEGR3D07");
inline const QString kChaveVelnora = QStringLiteral("35261212345678000195550010000043211000043210");

// A received NF-e inside its nfeProc, as the supplier's file holds it.
inline QByteArray documentoVelnora(const QString &chave = kChaveVelnora)
{
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                "<NFe><infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><serie>1</serie><nNF>4321</nNF>"
                "<dhSaiEnt>2026-12-01T10:00:00-03:00</dhSaiEnt></ide>"
                "<emit><CNPJ>12345678000195</CNPJ><xNome>Açúcar D'Ouro Alimentos Ltda</xNome>"
                "<enderEmit><UF>SP</UF></enderEmit></emit>"
                "<dest><CNPJ>11222333000181</CNPJ><xNome>Distribuidora D'Ávila</xNome>"
                "<enderDest><UF>MG</UF></enderDest></dest>"
                "<total><ICMSTot><vBC>100.00</vBC><vICMS>18.00</vICMS><vBCST>0.00</vBCST>"
                "<vST>0.00</vST><vProd>100.00</vProd><vFrete>5.50</vFrete><vSeg>0.00</vSeg>"
                "<vDesc>1.25</vDesc><vII>0.00</vII><vIPI>10.00</vIPI><vPIS>1.65</vPIS>"
                "<vCOFINS>7.60</vCOFINS><vOutro>0.00</vOutro><vNF>114.25</vNF></ICMSTot></total>"
                "</infNFe></NFe><protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe>"
                "<nProt>135260000000001</nProt><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                "</infProt></protNFe></nfeProc>\n")
                .arg(chave))
        .toUtf8();
}

// A portal client that answers from a script, optionally after a pause, and counts its calls.
struct PortalRoteirizado {
    std::atomic<int> chamadas{0};
    QString resposta = QStringLiteral("Sucesso!");
    int pausaMs = 0;
    std::function<void()> durante; // runs inside each call, before it answers
};

class ClientePortalRoteirizado : public nfe::ClienteVelnora {
public:
    explicit ClientePortalRoteirizado(PortalRoteirizado &p) : p_(p) {}
    QString InserirDocumento(const nfe::DocumentoVelnora &) override
    {
        ++p_.chamadas;
        if (p_.durante)
            p_.durante();
        if (p_.pausaMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(p_.pausaMs));
        return p_.resposta;
    }

private:
    PortalRoteirizado &p_;
};

struct MundoVelnora {
    QTemporaryDir home;
    QString homeAnterior = homeFolder();
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, nfe::registerNfeSchema}};
    tarvo::testing::ScriptedMessages caixas;
    nfe::testing::FakePortalVelnora portal;

    MundoVelnora()
    {
        setHomeFolder(home.path());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = QStringLiteral("ANA D'PAULA");
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db().exec(QStringLiteral("INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, VELNORA_ATIVA, "
                                 "URL_WSVELNORA, ID_AUTENTICACAO_CLI) VALUES (1, 'S', ?, ?), "
                                 "(2, 'N', ?, ?)"),
                  {portal.url(), kCredencialVelnora, portal.url(), kCredencialVelnora});
    }
    ~MundoVelnora()
    {
        nfe::instalaClienteVelnora({});
        db::TRyApplicationContext::ResetForTesting();
        setHomeFolder(homeAnterior);
    }

    db::Database &db() { return t.db(); }

    // Uses the scripted client instead of the loopback portal.
    void roteiriza(PortalRoteirizado &p)
    {
        nfe::instalaClienteVelnora([&p] { return std::make_unique<ClientePortalRoteirizado>(p); });
    }
};

} // namespace tarvo::receipt::testing
