// The fiscal partners menu and the Mix Fiscal and Cuca Fresca windows, driven offscreen with the
// scripted message double over the real schema.

#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "taxbooks/fiscal_partners_menu.h"
#include "taxbooks/mix_fiscal_log.h"
#include "taxbooks/tests/mix_fiscal_fixture.h"
#include "taxbooks/ui/frm_cad_cuca_fresca.h"
#include "taxbooks/ui/frm_mnu_parceiros_fiscais.h"
#include "taxbooks/ui/frm_mxf_auditoria_importacoes.h"
#include "taxbooks/ui/frm_mxf_importacao_produtos.h"
#include "taxbooks/ui/frm_mxf_relacao_cfop.h"
#include "taxbooks/ui/frm_mxf_vinc_texto_fiscal.h"
#include "taxbooks/ui/taxbooks_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace tarvo::taxbooks::testing;

namespace {

struct MixFiscalWindows : MixFiscalFixture {
    tarvo::testing::ScriptedMessages boxes;
    ui::WindowOpener opener;
    QStringList previstos;

    MixFiscalWindows()
    {
        app::registerUsageLogRoutines();
        registerTaxbooksWindows();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"MARIA SILVA"_s;
        user.nickname = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
        seedParceirosFiscaisMenu(db);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                " FROM TMENU"_s);
        ui::installWindowOpener(&opener);
        report::setPreviewHook(
            [this](const report::Document &, const QString &titulo) { previstos << titulo; });
    }
    ~MixFiscalWindows() override
    {
        report::setPreviewHook({});
        TfrmMXFImportacaoProdutos::setDialogHook({});
        for (const QString &name : ClassesMenuParceirosFiscais())
            opener.closeAll(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::installWindowOpener(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    static void confereTela(QWidget *w)
    {
        for (const QString &falta : tarvo::testing::problemasNaTela(w, tarvo::testing::kTela1280))
            ADD_FAILURE() << falta.toStdString();
    }
};

bool escolhe(ui::ModuleMenuWindow &menu, const QString &caption)
{
    for (QTreeWidgetItemIterator it(menu.menu()); *it; ++it)
        if ((*it)->text(0) == caption) {
            menu.menu()->setCurrentItem(*it);
            menu.menuClick();
            return true;
        }
    return false;
}

TEST_F(MixFiscalWindows, TheMenuListsItsSixEntriesAndOpensTheBuiltWindows)
{
    auto menu = std::make_unique<TfrmMnuParceirosFiscais>();
    EXPECT_EQ(menu->windowTitle(), u":: Parceiros Fiscais ::"_s);
    for (const app::LinhaMenuModulo &row : TabelaMenuParceirosFiscais())
        EXPECT_EQ(menu->menu()->findItems(row.caption, Qt::MatchExactly | Qt::MatchRecursive).size(),
                  1)
            << row.caption.toStdString();
    boxes.clear();
    for (const auto &[caption, classe] :
         {std::pair{u"Relação Mix Fiscal x CFOP"_s, u"TfrmMXFRelacaoCFOP"_s},
          std::pair{u"Auditoria de Importações"_s, u"TfrmMXFAuditoriaImportacoes"_s},
          std::pair{u"Cadastro Cuca Fresca"_s, u"TfrmCadCucaFresca"_s}}) {
        ASSERT_TRUE(escolhe(*menu, caption));
        EXPECT_TRUE(opener.isOpen(classe)) << classe.toStdString();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    menu->show();
    confereTela(menu.get());
}

TEST_F(MixFiscalWindows, AUserWithoutEntriesGetsAnEmptyMenu)
{
    db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    auto menu = std::make_unique<TfrmMnuParceirosFiscais>();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há itens disponíveis para este menu e usuário!"_s});
    EXPECT_EQ(menu->menu()->topLevelItemCount(), 0);
}

TEST_F(MixFiscalWindows, TheRelationAsksForABranchAndSavesANewOneWithItsObjects)
{
    QPointer<TfrmMXFRelacaoCFOP> w = new TfrmMXFRelacaoCFOP;
    w->show();
    EXPECT_TRUE(w->actNovo->isVisible());
    w->actNovo->trigger();
    w->cbbCFOP[0]->setCurrentIndex(w->cbbCFOP[0]->findData(10));
    EXPECT_EQ(w->cbbDescricao[0]->currentText(), u"VENDA"_s);
    EXPECT_FALSE(w->actSalvarExecute());
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe a filial!"_s});
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_RELACAO_CFOP"_s), 0);
    boxes.clear();
    w->dblckFilial->setCurrentIndex(w->dblckFilial->findData(3));
    EXPECT_TRUE(w->actSalvarExecute());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w->lista().size(), 1);
    EXPECT_EQ(w->grdRelacao->item(0, 1)->text(), u"5102"_s);
    EXPECT_EQ(w->lista()[0].tmpPisCofins, u"MXF_TMP_PIS_COFINS_E1_F3"_s);
    confereTela(w);
    // No to the delete question keeps the row and its objects.
    boxes.answerNo();
    w->actExcluirExecute();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM MXF_RELACAO_CFOP"_s), 1);
    delete w.data();
}

TEST_F(MixFiscalWindows, CompanyWideTheRelationOffersOnlyAlterar)
{
    db.exec(u"UPDATE NF_PARAMETROS SET MXF_FILIAL = 'N'"_s);
    QPointer<TfrmMXFRelacaoCFOP> w = new TfrmMXFRelacaoCFOP;
    w->show();
    EXPECT_FALSE(w->actNovo->isVisible());
    EXPECT_FALSE(w->actExcluir->isVisible());
    EXPECT_TRUE(w->grdRelacao->isColumnHidden(0));
    EXPECT_FALSE(w->dblckFilial->isEnabled());
    // The first "Alterar" starts the company's row, which never calls for a branch.
    w->actAlterar->trigger();
    EXPECT_FALSE(w->dblckFilial->isEnabled());
    EXPECT_TRUE(w->actSalvarExecute());
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w->lista().size(), 1);
    EXPECT_EQ(w->lista()[0].filial, 0);
    delete w.data();
}

TEST_F(MixFiscalWindows, TheImportWindowWithoutARelationClosesBothLists)
{
    QPointer<TfrmMXFImportacaoProdutos> w = new TfrmMXFImportacaoProdutos;
    w->show();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há relação Mix Fiscal para a filial selecionada!"_s});
    EXPECT_FALSE(w->temRelacao());
    EXPECT_EQ(w->wwdbgdPISCOFINS->rowCount(), 0);
    EXPECT_EQ(w->wwdbgdICMS->rowCount(), 0);
    confereTela(w);
    delete w.data();
}

TEST_F(MixFiscalWindows, TheImportWindowAppliesTheMarkedPisCofinsAndPrintsThem)
{
    const RelacaoMXF r = relaciona(3);
    correcaoPisCofins(r, 1);
    correcaoPisCofins(r, 2);
    QPointer<TfrmMXFImportacaoProdutos> w = new TfrmMXFImportacaoProdutos;
    w->show();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w->wwdbgdPISCOFINS->rowCount(), 2);
    // The discard mark wins over an update mark clicked after it.
    w->wwdbgdPISCOFINS->item(1, 2)->setCheckState(Qt::Checked);
    w->wwdbgdPISCOFINS->item(1, 1)->setCheckState(Qt::Checked);
    EXPECT_EQ(w->wwdbgdPISCOFINS->item(1, 1)->checkState(), Qt::Unchecked);
    w->wwdbgdPISCOFINS->item(0, 1)->setCheckState(Qt::Checked);
    boxes.answerYes();
    w->btnAtualizarPISCOFINS->click();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"MARIA, deseja realmente fazer a atualização fiscal dos produtos marcados?"_s,
                           u"Processo de atualização de PIS/COFINS dos produtos concluído!"_s}));
    EXPECT_EQ(previstos, QStringList{u"Integração Mix Fiscal - PIS/COFINS"_s});
    EXPECT_EQ(w->wwdbgdPISCOFINS->rowCount(), 1);
    EXPECT_EQ(linha(1, "5102", "CST_PIS").toString().trimmed(), u"01"_s);
    confereTela(w);
    delete w.data();
}

TEST_F(MixFiscalWindows, TheIcmsPageDrawsOtherModalitiesRedAndLinksByGroup)
{
    const RelacaoMXF r = relaciona(3);
    correcaoIcms(r, 1, "5");
    correcaoIcms(r, 2);
    QPointer<TfrmMXFImportacaoProdutos> w = new TfrmMXFImportacaoProdutos;
    w->show();
    w->pgcPrincipal->setCurrentIndex(1);
    ASSERT_EQ(w->wwdbgdICMS->rowCount(), 2);
    EXPECT_EQ(w->wwdbgdICMS->item(0, 3)->foreground().color(), QColor(Qt::red));
    EXPECT_NE(w->wwdbgdICMS->item(1, 3)->foreground().color(), QColor(Qt::red));
    // A group linked to a text of another CST keeps the dialog open; nothing changes.
    TfrmMXFImportacaoProdutos::setDialogHook([](TfrmMXFVincTextoFiscal &d) {
        d.show();
        confereTela(&d);
        for (int i = 0; i < d.grdGrupos->rowCount(); ++i) {
            auto *c = static_cast<QComboBox *>(d.grdGrupos->cellWidget(i, 3));
            const QString cst = d.grdGrupos->item(i, 0)->text();
            if (!cst.isEmpty())
                c->setCurrentIndex(c->findData(cst == u"102"_s ? 101 : 100));
        }
        d.btnConfirmaClick();
        EXPECT_FALSE(d.Confirmado);
        for (int i = 0; i < d.grdGrupos->rowCount(); ++i)
            if (d.grdGrupos->item(i, 0)->text() == u"60"_s)
                static_cast<QComboBox *>(d.grdGrupos->cellWidget(i, 3))
                    ->setCurrentIndex(static_cast<QComboBox *>(d.grdGrupos->cellWidget(i, 3))
                                          ->findData(160));
        d.btnConfirmaClick();
    });
    w->btnVincTextoFiscal->click();
    EXPECT_EQ(boxes.texts(),
              (QStringList{u"CST vinculada ao texto fiscal não condiz com CST do agrupamento com"
                           " alíquota e redução de base de cálculo de ICMS!"_s,
                           u"Textos fiscais vinculados com sucesso!"_s}));
    EXPECT_EQ(w->listaICMS()[1].regular[3].codTexto, 160);
    boxes.clear();
    w->wwdbgdICMS->item(0, 0)->setCheckState(Qt::Checked);
    w->wwdbgdICMS->item(1, 0)->setCheckState(Qt::Checked);
    boxes.answerYes().answerYes();
    w->btnAtualizarICMS->click();
    EXPECT_EQ(boxes.texts().value(2), u"Processo de atualização de ICMS dos produtos concluído!"_s);
    EXPECT_DOUBLE_EQ(linha(1, "5405", "ST_PERC_MVA").toDouble(), 10);
    EXPECT_DOUBLE_EQ(linha(2, "5405", "ST_PERC_MVA").toDouble(), 35.5);
    confereTela(w);
    delete w.data();
}

TEST_F(MixFiscalWindows, TheAuditShowsATypeZeroHeadersItemsOnThePisCofinsPageOnly)
{
    GravaLogMestre(db, 1, 3, 1, u"MARIA SILVA"_s, TipoLogMXF::AtualizacaoPisCofins);
    GravaLogItem(db, 1, 1, TipoLogMXF::AtualizacaoPisCofins, 1, u"PRODUTO 1"_s,
                 {{u"NCM"_s, u"22021000"_s}});
    QPointer<TfrmMXFAuditoriaImportacoes> w = new TfrmMXFAuditoriaImportacoes;
    w->show();
    ASSERT_EQ(w->dbGridMain->rowCount(), 1);
    EXPECT_EQ(w->dbGridMain->item(0, 4)->text(), u"ATUALIZAÇÃO PIS/COFINS"_s);
    EXPECT_EQ(w->grdItensPISCOFINS->rowCount(), 1);
    EXPECT_EQ(w->grdItensPISCOFINS->item(0, 1)->text(), u"PRODUTO 1"_s);
    EXPECT_EQ(w->grdItensICMS->rowCount(), 0);
    // With "Filial" chosen, letters are not taken.
    w->rdbOpc5->click();
    w->edtTxtPesquisa->insert(u"a"_s);
    EXPECT_EQ(w->edtTxtPesquisa->text(), QString());
    confereTela(w);
    delete w.data();
}

TEST_F(MixFiscalWindows, CucaFrescaRefusesASecondRowOfTheBranch)
{
    QPointer<TfrmCadCucaFresca> w = new TfrmCadCucaFresca;
    w->show();
    for (int vez = 0; vez < 2; ++vez) {
        w->actNovoExecute();
        w->dblckFilial->setCurrentIndex(w->dblckFilial->findData(3));
        w->dbedtCodPagto->setText(u"12"_s);
        w->dbedtCodReceb->setText(u"34"_s);
        EXPECT_EQ(w->actSalvarExecute(), vez == 0);
    }
    EXPECT_EQ(boxes.texts(), QStringList{u"Cadastro já criado para esta filial!"_s});
    w->actCancelarExecute();
    EXPECT_EQ(w->linhas(), 1);
    confereTela(w);
    delete w.data();
}

} // namespace
