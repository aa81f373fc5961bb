/*
 * Tests the seller register window from listing to saving, including the CEP search, the customer
 * and supplier lookups and the fields that depend on a tick box. A SellersWindow signs in an
 * administrator with the sellers' right and stores one seller in each of two companies; janela()
 * then opens a window on that data. Tests start an insert or an edit through the window's actions,
 * type into its fields and compare the widgets, the dataset and the tables.
 */
#include "admin/admin_schema.h"
#include "admin/cadastro_vendedores.h"
#include "admin/ui/frm_vendedores.h"
#include "commercial/commercial_schema.h"
#include "admin/ui/tests/administradora_teste.h"
#include "admin/ui/frm_pesq_cliente_fornecedor.h"
#include "framework/app/app_schema.h"
#include "framework/app/tests/fake_cep_web_service.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "salesforce/salesforce_schema.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::admin;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// Administrator 7 "ANA" of company 1 with the sellers' right; a seller of each company.
struct SellersWindow {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    registerAdminSchema, pricing::registerPricingSchema,
                                    salesforce::registerSalesforceSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    const AutorCadastro ana{7, u"ANA"_s};

    SellersWindow()
    {
        teste::EntraComoAdministradora(db, {DireitoCadastroVendedores()}, u"Vendedores"_s);
        // Two lists, so the test of the extra lists can pick 'B' by its code and recognise it in
        // the table.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES"
                " (1, 'A', 'LISTA A'), (1, 'B', 'LISTA B')"_s);
        // The same record is stored twice with another name; the number after it is the company.
        // The seller of company 2 is there to be left out of the listing.
        CadastroVendedor v;
        v.nome = u"CARLOS"_s;
        GravaVendedor(db, v, 1, ana, {});
        v.nome = u"OUTRA EMPRESA"_s;
        GravaVendedor(db, v, 2, ana, {});
    }
    // Clears the static context, so the next test does not start with this user signed in.
    ~SellersWindow() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmVendedores> janela()
    {
        auto w = std::make_unique<TfrmVendedores>(db);
        // The unique_ptr owns the window. If closing it also deleted it, the pointer would delete
        // it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

TEST(FrmVendedores, ListsTheCompanysSellersAndFitsOnEveryPage)
{
    SellersWindow f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Vendedores ::"_s);
    EXPECT_EQ(w->registros.RecordCount(), 1);
    // The box for all records does not lift the company filter: the count stays at 1 although two
    // sellers are stored.
    w->ckbTodosRegistros->click();
    EXPECT_EQ(w->registros.RecordCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmVendedores"_s);
    // The pages are measured with the record being altered. The index goes into the name, as in
    // "TfrmVendedores-0", to tell the checks apart.
    w->actAlterar->trigger();
    for (int i = 0; i < w->pgcVendedor->count(); ++i) {
        w->pgcVendedor->setCurrentIndex(i);
        tarvo::testing::expectFitsClerkScreens(w.get(),
                                               u"TfrmVendedores-"_s + QString::number(i));
    }
    w->actCancelar->trigger();
}

TEST(FrmVendedores, ANewSellersLimitIsStoredNegativeAndItsExtraListsWaitForTheSave)
{
    SellersWindow f;
    auto w = f.janela();
    w->actNovo->trigger();
    QTest::keyClicks(w->dbeNome, u"beatriz"_s);
    w->pgcVendedor->setCurrentWidget(w->tbsListas);
    ASSERT_GT(w->cbListaExtra->count(), -1);
    // Extra lists are stored under the seller's code, so a seller not yet saved is refused with a
    // message.
    w->actAddVendLstPrcExecute();
    EXPECT_EQ(f.caixas.last().text,
              u"Vínculo de Múltiplas Listas só é permitido para cadastro de vendedor já salvo!"_s);
    // The limit is typed as a positive 500 and must reach the table as -500.
    QTest::keyClicks(w->dbeLimVbNeg, u"500"_s);
    w->actSalvar->trigger();
    // On failure the messages shown so far are printed, joined by " | ", to tell why the save was
    // refused.
    EXPECT_EQ(w->statusText(), u"Gravado"_s) << f.caixas.texts().join(u" | "_s).toStdString();
    // Read after the save; the queries below use this code to find the new seller.
    const int cod = w->registros.FieldByName(u"COD_VEND"_s).AsInteger();
    EXPECT_DOUBLE_EQ(f.db.scalar(u"SELECT VLR_LIM_NEG_VB FROM VD_VENDEDOR WHERE COD_VEND = ?"_s,
                                 {cod})
                         .toDouble(),
                     -500.0);
    // Saved, it takes an extra list at once.
    w->actAlterar->trigger();
    ASSERT_GT(w->cbListaExtra->count(), 0);
    w->cbListaExtra->setCurrentIndex(w->cbListaExtra->findData(u"B"_s));
    // The row is found in the table before any further save, so cancelling the edit afterwards is
    // not what decides whether the list is stored.
    w->actAddVendLstPrcExecute();
    EXPECT_EQ(w->grdListas->rowCount(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_LSTPRC FROM VD_VENDEDOR_LSTPRC WHERE COD_VEND = ?"_s, {cod})
                  .toString(),
              u"B"_s);
    w->actCancelar->trigger();
}

TEST(FrmVendedores, TheAllowanceSplitRefusalShowsItsPage)
{
    SellersWindow f;
    auto w = f.janela();
    w->actAlterar->trigger();
    w->dbchkHabVerba->click();
    // The shares add up to 30 + 30 + 30 + 5 = 95, five short of the 100 the rule asks for.
    for (auto [e, t] : {std::pair{w->dbePercEmpresa, u"30"_s}, {w->dbePercVendedor, u"30"_s},
                        {w->dbePercVendas, u"30"_s}, {w->dbePercInadimpl, u"5"_s}})
        QTest::keyClicks(e, t);
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Soma dos Percentuais de Administração da Verba Comercial,"
                                    "\rdeve ser igual a 100!"_s);
    // The test never opens this page itself, so the refusal must have brought it up. The dataset
    // stays in edit, which lets the user correct the shares.
    EXPECT_EQ(w->pgcVendedor->currentWidget(), w->tbsVerba);
    EXPECT_EQ(w->registros.State(), db::DatasetState::Edit);
}

TEST(FrmVendedores, TheCepFillsThePersonalAddress)
{
    SellersWindow f;
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, BUSCA_CEP) VALUES (1, 0)"_s);
    // The service answers with the name "Campinas", but the record keeps the city's code, so the
    // CIDADE field is expected to become 5.
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
              " (1, 5, 'CAMPINAS', 'SP')"_s);
    tarvo::testing::FakeCepWebService cep;
    // The answer is form-encoded: "das+Flores" stands for "das Flores", and the street type is put
    // in front to give "Rua das Flores".
    cep.answer = "tipo_logradouro=Rua&logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP";
    auto w = f.janela();
    w->actNovo->trigger();
    w->pgcVendedor->setCurrentWidget(w->tbsPessoais);
    EXPECT_FALSE(w->bbtnPesquisarCEP->isHidden());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmVendedores-cep"_s);
    w->dbeCep->setText(u"13015100"_s);
    // setText does not move the focus, so the handler for leaving the field is called directly to
    // start the search.
    w->dbcepExit();
    ASSERT_EQ(cep.asked, QStringList{u"13015100"_s});
    EXPECT_EQ(w->dbeEndereco->text(), u"Rua das Flores"_s);
    EXPECT_EQ(w->dbeUf->text(), u"SP"_s);
    EXPECT_EQ(w->registros.FieldByName(u"CIDADE"_s).AsInteger(), 5);
    // The focus goes to the house number, which the answer does not contain.
    EXPECT_EQ(w->focusWidget(), w->dbeNumero);
    w->actCancelar->trigger();
}

TEST(FrmVendedores, TheCommissionsCustomerAndSupplierAreChosenFromTheirLookups)
{
    SellersWindow f;
    // Both customers match "mercado", but 41 belongs to company 2, so the search has to come back
    // with 40.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 40,"
              " 'MERCADO NORTE'), (2, 41, 'MERCADO DE OUTRA')"_s);
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 50, 'CARLOS"
              " REPRESENTACOES')"_s);
    auto w = f.janela();
    QStringList titulos;
    // Must be called before the click that opens the lookup. The dialog is modal and click() does
    // not return until it closes, so the queued timer runs inside the dialog's own event loop. The
    // text is captured by value because the timer fires after this lambda has returned.
    const auto escolhe = [&titulos](const QString &texto) {
        QTimer::singleShot(0, [&titulos, texto] {
            auto *d =
                qobject_cast<TfrmPesqClienteOuFornecedor *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            titulos << d->windowTitle();
            QTest::keyClicks(d->edtPesq, texto);
            QTest::keyClick(d->grdPesq, Qt::Key_Return);
        });
    };
    // Browsing, the buttons open nothing.
    w->btnPesquisarCliClick();
    w->actAlterar->trigger();
    w->pgcVendedor->setCurrentWidget(w->tbsComissoes);
    escolhe(u"mercado"_s);
    w->btnPesquisarCli->click();
    escolhe(u"carlos"_s);
    w->btnPesquisarForn->click();
    EXPECT_EQ(titulos,
              (QStringList{u":: Pesquisar Cliente ::"_s, u":: Pesquisar Fornecedor ::"_s}));
    EXPECT_EQ(w->dbeCliPgto->text(), u"40"_s);
    EXPECT_EQ(w->dbeFornPgto->text(), u"50"_s);
    EXPECT_EQ(w->registros.FieldByName(u"COD_CLI_PGTO_COM"_s).AsInteger(), 40);
    EXPECT_EQ(w->registros.FieldByName(u"COD_FORN_PGTO_COM"_s).AsInteger(), 50);
    w->actCancelar->trigger();
}

TEST(FrmVendedores, TheHandheldAndTheIntegrationCodeFollowTheirBoxesAndTheRecordOpensOnItsFirstPage)
{
    SellersWindow f;
    f.db.exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO) VALUES (1, 'P1', 'COLETOR 1')"_s);
    auto w = f.janela();
    // Leaves the inner tabs on the lists page, then moves away from the detail page and back.
    // Returning must show the basic page, not the one last used.
    w->pgcVendedor->setCurrentWidget(w->tbsListas);
    w->pgcPrincipal->setCurrentIndex(0);
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    EXPECT_EQ(w->pgcVendedor->currentWidget(), w->tbsBasicas);
    w->actNovo->trigger();
    EXPECT_FALSE(w->dblkPda->isEnabled());
    EXPECT_TRUE(w->dbeCodIntegracao->isReadOnly());
    w->dbchkHabPda->click();
    ASSERT_TRUE(w->dblkPda->isEnabled());
    w->dblkPda->setCurrentIndex(w->dblkPda->findText(u"COLETOR 1"_s));
    // Setting the index alone does not emit activated, so it is emitted by hand. The field
    // receives the code 'P1', not the model name on screen.
    Q_EMIT w->dblkPda->activated(w->dblkPda->currentIndex());
    EXPECT_EQ(w->registros.FieldByName(u"ID_PDA"_s).AsString(), u"P1"_s);
    // Unticking the box does more than disable the combo: the handheld already chosen is cleared
    // to null.
    w->dbchkHabPda->click();
    EXPECT_TRUE(w->registros.FieldByName(u"ID_PDA"_s).IsNull());
    EXPECT_FALSE(w->dblkPda->isEnabled());
    // Ticking this box opens the integration code for typing and moves the focus there; unticking
    // it makes the field read-only again.
    w->chkBalcao->click();
    EXPECT_FALSE(w->dbeCodIntegracao->isReadOnly());
    EXPECT_EQ(w->focusWidget(), w->dbeCodIntegracao);
    w->chkBalcao->click();
    EXPECT_TRUE(w->dbeCodIntegracao->isReadOnly());
    w->actCancelar->trigger();
}
