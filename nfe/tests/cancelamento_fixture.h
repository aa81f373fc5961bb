#pragma once

// The cancellation of an authorised invoice on the real component against the fake authority:
// a fiscal world with payables and the receipt entries, the signed-in user 7 holding "Cancela NF",
// and the event and situation services of the three authorisers.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "integrations/integrations_schema.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/cancelamento_nf.h"
#include "nfe/execucao_cancelamento_nfe.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_cancellation.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/nfe_velnora.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/fake_authority.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "collection/cancela_boleto.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "treasury/treasury_schema.h"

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
                        receipt::registerReceiptSchema, inventory::registerInventorySchema,
                        // the tax files and books the cancellation must agree with
                        purchasing::registerPurchasingSchema, treasury::registerTreasurySchema,
                        taxbooks::registerTaxbooksSchema}};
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

// An authorised invoice of 3 units of product 1 (CFOP 5102 moving stock), its receivable title
// with two instalments, order 50 billed by it, and 7 units left in branch 1.
struct Estorno : Cancelamento {
    sales::Tdm_venda venda{f.db()};
    receivables::Tdm_crp crp{f.db()};
    std::unique_ptr<TUdm_CancelamentoNFe> dmc;
    JanelaCancelamentoNFe janela;
    NotaCancelamentoNF nota;
    int lanc = 0;

    Estorno()
    {
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA SOUZA"_s;
        usuario.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        db::Database &d = f.db();
        d.exec(u"UPDATE TCFO SET MOV_ESTOQUE = 'S' WHERE COD_FISCAL = '5102'"_s);
        d.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, HAB_FINANCEIRO)"
               " VALUES (1, 1, 'N')"_s);
        d.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
               " VALUES (1, 1, 1, 7, 7)"_s);

        FixtureInvoice inv;
        FixtureItem item;
        item.produto = u"1"_s;
        item.qtd = 3;
        inv.items << item;
        janela = autorizadaCom(inv);
        lanc = janela.nf;
        d.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI)"
               " VALUES (1, 1, ?, 'NF', '1', 1)"_s,
               {lanc});
        d.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA)"
               " VALUES (1, 1, ?, 'NF', '1', 1), (1, 1, ?, 'NF', '1', 2)"_s,
               {lanc, lanc});
        d.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, NF, SERIE,"
               " COD_FIL_NF, TIPO_MOVTO) VALUES (1, 50, 1, 1, ?, '1', 1, 1)"_s,
               {lanc});
        d.exec(u"INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED)"
               " VALUES (1, 1, ?, 50)"_s,
               {lanc});

        crp.DataModuleCreate();
        dmc = std::make_unique<TUdm_CancelamentoNFe>(dm, venda, crp);
        dmc->DataModuleCreate();

        nota.filial = u"1"_s;
        nota.nf = QString::number(lanc);
        nota.serie = u"1"_s;
        nota.cfop = u"5102"_s;
        nota.codCli = u"1"_s;
        nota.codLanc = QString::number(lanc);
        nota.nfeStatus = u"0"_s;
        nota.chave = janela.chaveAcesso;
        nota.justificativa = u"  CLIENTE DESISTIU DA COMPRA POR ATRASO NA ENTREGA DO PEDIDO"_s;
    }

    // The authorised invoice as the cancellation test builds it, with these items.
    JanelaCancelamentoNFe autorizadaCom(const FixtureInvoice &inv)
    {
        const JanelaCancelamentoNFe j = autorizada();
        // autorizada() adds its own one-item note: take its header, give it our items.
        f.db().exec(u"DELETE FROM NF_LANC_ITEM WHERE COD_LANC = ?"_s, {j.nf});
        f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                    " VR_UNIT, VR_TOTAL, VR_LV_CONTABIL, VR_LV_ICMS) VALUES (1, 1, ?, 1, ?, ?,"
                    " 10, 30, 30, 5.4)"_s,
                    {j.nf, inv.items.first().produto, inv.items.first().qtd});
        f.db().exec(u"UPDATE NF_LANC SET VR_LV_CONTABIL = 30, VR_LV_ICMS = 5.4,"
                    " ESPECIE_NF = 'NFE', COD_FIL_DEST = 2 WHERE COD_LANC = ?"_s,
                    {j.nf});
        return j;
    }

    void cancelaNaAutoridade()
    {
        QString status;
        cancela(janela, status);
        ASSERT_EQ(status, u"135"_s);
        caixas.clear();
    }

    void processa() { ProcessaCancelamentoNF(dm, *dmc, nota, {}); }

    // The fiscal balance: the reversal moves it back ("1"); the physical one stays at 7.
    double estoque(const char *coluna = "EST_FISCAL")
    {
        return f.db()
            .scalar(u"SELECT "_s + QLatin1String(coluna) +
                    u" FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND COD_FIL = 1"
                    " AND COD_PROD = 1"_s)
            .toDouble();
    }
    int conta(const QString &sql) { return f.db().scalar(sql, {lanc}).toInt(); }
    QString nfLanc(const char *coluna)
    {
        return f.db()
            .scalar(u"SELECT "_s + QLatin1String(coluna) + u" FROM NF_LANC WHERE COD_LANC = ?"_s,
                    {lanc})
            .toString()
            .trimmed();
    }
    // What the reversal changes, to compare before and after a stop.
    QVariantList retrato()
    {
        return {estoque(),
                conta(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = ?"_s),
                conta(u"SELECT COUNT(*) FROM CR_TITULO WHERE TITULO = ?"_s),
                conta(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE NF = ?"_s),
                conta(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_LANC = ?"_s),
                conta(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE COD_LANC_ORIG = ?"_s),
                nfLanc("FLAG"),
                nfLanc("VR_LV_CONTABIL"),
                nfLanc("DENEGADA_ESTORNO")};
    }
    QString arquivoEvento() const
    {
        return pastaCanc() + u"DISTRIB_PROCEVENTONFE/ProcEventoNFe_"_s + janela.chaveAcesso +
               u".xml"_s;
    }
    QStringList textos() const
    {
        QStringList out;
        for (const auto &m : caixas.shown())
            out << m.text;
        return out;
    }
    void boleto(int id, const char *flag, const char *ocoReg, int parcela)
    {
        f.db().exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, FLAG, OCO_REG, COD_FIL,"
                    " COD_CLI) VALUES (1, ?, ?, ?, 1, 1)"_s,
                    {id, QLatin1String(flag), QLatin1String(ocoReg)});
        f.db().exec(u"UPDATE CR_PARCELAS SET BOLID = ? WHERE TITULO = ? AND PARCELA = ?"_s,
                    {id, lanc, parcela});
    }
    // The window's run over the row its search finds.
    FocoCancelamento executa(const QString &justificativa)
    {
        EntradaCancelamentoNFe entrada;
        entrada.linha = PesquisaNFeCancelamento(f.db(), 1, 1, false, nota.nf, u"1"_s);
        entrada.filial = u"1"_s;
        entrada.nomeFilial = u"Distribuidora Teste Ltda"_s;
        entrada.textoPesquisa = nota.nf;
        entrada.justificativa = justificativa;
        return ExecutaCancelamentoNFe(dm, *dmc, log, entrada);
    }
    bool validaFinanceiro()
    {
        return ValidaCancelamentoFinanceiro(*dmc, nota.cfop, nota.filial, nota.serie,
                                            nota.justificativa, nota.nf, nota.codCli);
    }
};

} // namespace tarvo::nfe::testing
