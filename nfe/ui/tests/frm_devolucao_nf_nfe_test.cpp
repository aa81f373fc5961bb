// The return wizard's effectuation page over the real NF-e step windows: the return invoice
// generated, sent to and answered by the fake authority, then the DANFE of the server's day.

#include "invoicing/ui/frm_devolucao_nf.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/testing/layout_check.h"
#include "integrations/integrations_schema.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "nfe/status_sefaz.h"
#include "nfe/tests/support/nfe_envio_fixture.h"
#include "nfe/ui/etapas_nfe_devolucao.h"
#include "nfe/ui/frm_consultar_retorno.h"
#include "nfe/ui/frm_enviar_lote.h"
#include "nfe/ui/frm_gerar_nfe.h"
#include "nfe/ui/frm_impressao_danfe.h"
#include "nfe/ui/nfe_windows.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

// The return invoice of branch 1 (CFOP 1202, purpose 4, referring to the sale's key) waits for
// its NF-e; the wizard that wrote it stands on its effectuation page, on the program's NF-e
// module and status. The invoice is of 2024, far from the server's day.
struct DevolucaoNaEstrada {
    // The fixture comes first among the members because the status and the logged-in user below
    // are built on its database, so it has to be constructed before them and destroyed after them.
    EnvioNFe e{{app::registerAppSchema, commercial::registerCommercialSchema,
                invoicing::registerInvoicingSchema, registerNfeSchema, stock::registerStockSchema,
                sales::registerSalesSchema, catalogue::registerCatalogueSchema,
                integrations::registerIntegrationsSchema, receivables::registerReceivablesSchema,
                pricing::registerPricingSchema, payables::registerPayablesSchema,
                inventory::registerInventorySchema, receipt::registerReceiptSchema,
                purchasing::registerPurchasingSchema}};
    // One status serves the whole wizard: the provider registered below hands out its address, so
    // the step that a window writes in EtapaNFe can be read here by the test.
    StatusSefaz status{e.g.dm, nullptr};
    UsuarioLogado ana{e.g.f.db()};
    int codLanc = 0;
    std::unique_ptr<invoicing::TfrmDevolucaoNF> w;

    DevolucaoNaEstrada()
    {
        // The user data is read, changed in one field and written back, so whatever else the
        // context already holds is kept. The name ANA turns up again in the wizard's closing text.
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        u.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(u);
        // The provider has to be in place before the wizard reaches its effectuation page, which
        // opens the NF-e windows from it. It captures this, so it must not outlive the struct.
        registerNfeWindows([this] { return AmbienteNFe{&e.g.dm, &status}; });
        e.g.exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, FORA_ESTADO,"
                 " HAB_IMPORTACAO, HAB_EXPORTACAO) VALUES"
                 " (1, 1202, '1202', 'DEVOLUCAO DE VENDA', 'E', 'N', 'N', 'N')");
        FixtureInvoice n = notaCom(1);
        n.cfop = u"1202"_s;
        n.finalidade = u"4"_s;
        n.chaveNFDevol = u"35240511222333000181550010000005011000005019"_s;
        // The entry number returned here is what coluna() later uses to read the invoice's NF-e
        // columns back.
        codLanc = e.g.f.addInvoice(n);
        w = std::make_unique<invoicing::TfrmDevolucaoNF>(e.g.f.db(), 1);
        // The unique_ptr owns the wizard. If closing also deleted it, the pointer would be left
        // dangling and the object freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->goTo(w->jvWizEfetivar, false);
        QCoreApplication::processEvents();
    }
    ~DevolucaoNaEstrada()
    {
        // The wizard goes first, while the module and status its steps work on still exist.
        // Replacing the provider with an empty one then drops the lambda that points into this
        // struct, so no later test can call it.
        w.reset();
        registerNfeWindows({});
    }
    // Gives the window docked for a step, or null both when that step has no window and when the
    // window is of another class. Events are run first, so a change of step queued by the last
    // click is already seen.
    template <class Janela> Janela *etapa(invoicing::PassoNFeDevolucao passo)
    {
        QCoreApplication::processEvents();
        return qobject_cast<Janela *>(invoicing::passosNFeDevolucao()->Janela(passo));
    }
    QString subtitulo() const { return w->stepSubtitle(w->jvWizEfetivar); }
    QString ditas() { return e.g.caixas.texts().join(u'|'); }
    // Trimmed so that blanks padding a column do not spoil a comparison such as the one with
    // "100".
    QString coluna(const char *nome) { return e.g.coluna(codLanc, nome).toString().trimmed(); }
};

TEST(TfrmDevolucaoNFEstrada, TheReturnIsAuthorisedThroughTheDockedStepsAndReachesTheDANFE)
{
    using invoicing::PassoNFeDevolucao;
    DevolucaoNaEstrada d;
    // Each step is driven by its own buttons. After an advance the next step must have a window
    // and the former one none, so a step pointer is not used again once its window has advanced.
    auto *gerar = d.etapa<TfrmGerarNFe>(PassoNFeDevolucao::Gerar);
    ASSERT_NE(gerar, nullptr) << d.ditas().toStdString();
    // Docking makes the wizard's panel the parent and hides the window's own toolbar and status
    // bar. isHidden() tells the widget's own state, whereas isVisible() would also depend on its
    // parents.
    EXPECT_EQ(gerar->parentWidget(), d.w->pnlNFe);
    EXPECT_TRUE(gerar->tlbButton->isHidden());
    EXPECT_TRUE(gerar->stbPrincipal->isHidden());
    EXPECT_EQ(d.subtitulo(), u"Gerando a Nota Fiscal..."_s);
    // While the invoice is being processed the wizard's own buttons are off and the step's
    // btnAvancar is the way forward. Next comes back at the DANFE step.
    EXPECT_FALSE(d.w->nextButton()->isEnabled());
    EXPECT_FALSE(d.w->backButton()->isEnabled());
    tarvo::testing::expectFitsClerkScreens(d.w.get(), u"frm_devolucao_nf_gerar_nfe"_s);

    // Nothing generated yet: the step stays.
    d.e.g.caixas.clear();
    gerar->btnAvancar->click();
    EXPECT_EQ(d.ditas(), u"É necessário gerar os arquivos para avançar para o próximo passo !"_s);
    EXPECT_EQ(d.etapa<TfrmGerarNFe>(PassoNFeDevolucao::Gerar), gerar);
    EXPECT_EQ(d.etapa<TfrmEnviarLote>(PassoNFeDevolucao::EnviarLote), nullptr);

    gerar->btnGerar->click();
    // Generation leaves E in the status. Without it the advance below would be refused, so the
    // test stops here and prints the boxes shown so far.
    ASSERT_EQ(d.status.valores.EtapaNFe, u"E"_s) << d.ditas().toStdString();
    d.e.instalaComponente();
    gerar->btnAvancar->click();
    auto *enviar = d.etapa<TfrmEnviarLote>(PassoNFeDevolucao::EnviarLote);
    ASSERT_NE(enviar, nullptr) << d.ditas().toStdString();
    EXPECT_EQ(d.etapa<TfrmGerarNFe>(PassoNFeDevolucao::Gerar), nullptr) << "the generation closed";
    EXPECT_EQ(d.subtitulo(), u"Enviando lote de Notas Fiscais para o SEFAZ..."_s);
    EXPECT_TRUE(enviar->dblckEmpresa->isEnabled());
    EXPECT_TRUE(enviar->dblckFilial->isEnabled());
    // A failed sending needs no check of its own here: the advance would then not open the query
    // step, and the assertion on it prints the messages.
    enviar->btnEnviar->click();
    enviar->btnAvancar->click();

    auto *retorno = d.etapa<TfrmConsultarRetorno>(PassoNFeDevolucao::ConsultarRetorno);
    ASSERT_NE(retorno, nullptr) << d.ditas().toStdString();
    EXPECT_EQ(d.etapa<TfrmEnviarLote>(PassoNFeDevolucao::EnviarLote), nullptr) << "sending closed";
    EXPECT_EQ(d.subtitulo(), u"Retorno de status da Nota Fiscal gerada."_s);
    EXPECT_FALSE(d.w->nextButton()->isEnabled());
    retorno->btnConsultar->click();
    tarvo::testing::expectFitsClerkScreens(d.w.get(), u"frm_devolucao_nf_consultar_retorno"_s);
    // 100 is the authority's code for an authorised NF-e, and the protocol must have been stored
    // on the same invoice.
    EXPECT_EQ(d.coluna("NFE_STATUS_RET"), u"100"_s) << d.ditas().toStdString();
    EXPECT_FALSE(d.coluna("NFE_PROTOCOLO_NFE").isEmpty());
    retorno->btnAvancar->click();

    auto *danfe = d.etapa<TfrmImpressaoDANFE>(PassoNFeDevolucao::ImprimirDANFE);
    ASSERT_NE(danfe, nullptr) << d.ditas().toStdString();
    EXPECT_EQ(d.subtitulo(), u"Impressão do DANFE"_s);
    // The server's day in both limits, as the fields take it (two-digit year).
    const QString hoje = d.e.g.f.db().serverDateTime().date().toString(u"dd/MM/yy"_s);
    // The invoice's own 2024 date could not pass here, so both limits must have been filled from
    // the database server's clock.
    EXPECT_EQ(danfe->mskDtInicial->text(), hoje);
    EXPECT_EQ(danfe->mskDtFinal->text(), hoje);
    EXPECT_TRUE(d.w->nextButton()->isEnabled());
    tarvo::testing::expectFitsClerkScreens(d.w.get(), u"frm_devolucao_nf_danfe"_s);

    // From the DANFE step the wizard's Next works again. Leaving the page also closes the docked
    // DANFE window, which is why its slot is null afterwards.
    ASSERT_TRUE(d.w->goNext());
    EXPECT_EQ(d.w->currentId(), d.w->jvWizFim);
    EXPECT_EQ(d.etapa<TfrmImpressaoDANFE>(PassoNFeDevolucao::ImprimirDANFE), nullptr);
    EXPECT_EQ(d.w->lblFinal->text(),
              u"ANA, obrigado por utilizar o Assistente de Notas Fiscais de Devolução - Tarvo!"_s);
}

} // namespace
