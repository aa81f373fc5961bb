#pragma once

// The cancellation of an authorised invoice on the real component against the fake authority:
// a fiscal world with payables and the receipt entries, the signed-in user 7 holding "Cancela NF",
// and the event and situation services of the three authorisers.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_cancellation.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/nfe_velnora.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/nfe_schema.h"
#include "nfe/tests/support/fake_authority.h"
#include "integrations/integrations_schema.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace tarvo::nfe::testing {

using namespace Qt::StringLiterals;

inline const QString kProtocolo = u"135240000000001"_s;
inline const QString kJustificativa = u"CLIENTE DESISTIU DA COMPRA"_s;

struct LogGravadoCancelamento final : LogCancelamentoNFe {
    QStringList linhas;
    void AdicionaLinha(const QString &texto, Qt::GlobalColor) override { linhas << texto; }
};

struct ClienteVelnoraGravado final : ClienteVelnora {
    std::shared_ptr<QList<DocumentoVelnora>> postagens;
    QString InserirDocumento(const DocumentoVelnora &documento) override
    {
        postagens->append(documento);
        return u"Sucesso!"_s;
    }
};

struct Cancelamento {
    QTemporaryDir pasta;
    // The reversal also reads the supplier payables and the branch entries.
    NfeFiscalFixture f{pasta.path(),
                       {app::registerAppSchema, commercial::registerCommercialSchema,
                        invoicing::registerInvoicingSchema, registerNfeSchema,
                        stock::registerStockSchema, sales::registerSalesSchema,
                        catalogue::registerCatalogueSchema,
                        integrations::registerIntegrationsSchema,
                        receivables::registerReceivablesSchema, payables::registerPayablesSchema,
                        receipt::registerReceiptSchema, inventory::registerInventorySchema}};
    FakeAuthority autoridade;
    tarvo::testing::ScriptedMessages caixas;
    TdmNFe dm{f.db()};
    LogGravadoCancelamento log;
    std::shared_ptr<QList<DocumentoVelnora>> postagens =
        std::make_shared<QList<DocumentoVelnora>>();

    Cancelamento()
    {
        f.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?"_s,
                    {autoridade.certificadoCliente()});
        f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Nota Fiscal', 1, 4, 'Cancela NF', 'S', 'S', 1)"_s);
        concedeDireito(u"S"_s);
        db::TRyApplicationContext::SetConnections(&f.db());
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        db::TRyApplicationContext::SetUserData(usuario);

        ConfiguracaoNFeUtil c;
        for (const char *autorizador : {"SP", "SVC-AN", "SVC-RS"})
            for (const char *servico : {kRecepcaoEvento, kConsultaProtocolo})
                c.enderecos.insert(
                    QLatin1String(autorizador) + u".1."_s + QLatin1String(servico),
                    autoridade.url(QLatin1String(autorizador), QLatin1String(servico)));
        c.caAutorizadores = autoridade.caPem();
        c.pastaEsquemas = PastaEsquemasPadrao();
        c.timeoutSegundos = 30;
        const QString senha = autoridade.senhaCliente();
        c.senhaCertificado = [senha](const QString &) { return senha; };
        instalaFabricaNFeUtil([c] { return std::make_unique<NFe_Util_2G>(c); });
        auto lista = postagens;
        instalaClienteVelnora([lista] {
            auto cliente = std::make_unique<ClienteVelnoraGravado>();
            cliente->postagens = lista;
            return cliente;
        });
        CarregaParametrosNFe(dm, 1);
    }
    ~Cancelamento()
    {
        instalaFabricaNFeUtil({});
        instalaClienteVelnora({});
        db::TRyApplicationContext::ResetForTesting();
    }

    void concedeDireito(const QString &excluir)
    {
        f.db().exec(u"DELETE FROM TUSUARIOS_MENU"_s);
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 4, 'N', 'N', ?)"_s,
                    {excluir});
    }
    void parametro(const char *sql, const QVariantList &valores = {})
    {
        f.db().exec(QString::fromUtf8(sql), valores);
        CarregaParametrosNFe(dm, 1);
    }

    // An authorised invoice (situation '5') with its key and protocol, as the window's row.
    JanelaCancelamentoNFe autorizada(const QString &tipoEmissao = u"1"_s)
    {
        const int lanc = f.addInvoice(notaCom(1));
        const QString nf = u"%1"_s.arg(lanc, 9, 10, QLatin1Char('0'));
        const QString chave = MontaChaveAcessoNFe(u"35"_s, u"24"_s, u"05"_s, u"12345678000195"_s,
                                                  u"55"_s, u"001"_s, nf, tipoEmissao, u"87654321"_s)
                                  .chave;
        f.db().exec(
            u"UPDATE NF_LANC SET NFE_CHAVEACESSO = ?, NFE_PROTOCOLO_NFE = ?,"
            " NFE_SITUACAO = '5', NFE_STATUS = '0', NFE_TIPOEMISSAO = ? WHERE COD_LANC = ?"_s,
            {chave, kProtocolo, tipoEmissao, lanc});
        JanelaCancelamentoNFe j;
        j.nf = lanc;
        j.serie = u"1"_s;
        j.chaveAcesso = chave;
        j.dtEmissao = QDateTime(QDate(2024, 5, 2), QTime(0, 0));
        j.dtSaida = QDateTime(QDate(2024, 5, 3), QTime(10, 30));
        j.tipoEmissao = tipoEmissao;
        j.codFilial = u"1"_s;
        j.nomeFilial = u"Distribuidora Teste Ltda"_s;
        j.justificativa = kJustificativa;
        return j;
    }

    ResultadoCancelamentoNFe cancela(const JanelaCancelamentoNFe &j, QString &status)
    {
        return CancelaNFe(dm, j, log, u"1"_s, j.chaveAcesso, kProtocolo, kJustificativa, status);
    }

    QVariant coluna(const QString &chave, const char *column)
    {
        return f.db().scalar(u"SELECT "_s + QLatin1String(column) +
                                 u" FROM NF_LANC WHERE NFE_CHAVEACESSO = ?"_s,
                             {chave});
    }
    QString texto(const QString &chave, const char *column)
    {
        return coluna(chave, column).toString().trimmed();
    }
    QString pastaCanc() const { return pasta.path() + u"/cancelamento/"_s; }
    static QByteArray bytes(const QString &caminho)
    {
        QFile file(caminho);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int eventosEnviados() const
    {
        int n = 0;
        for (const RequisicaoAutoridade &r : autoridade.requisicoes())
            n += r.servico == QLatin1String(kRecepcaoEvento);
        return n;
    }
};

} // namespace tarvo::nfe::testing
