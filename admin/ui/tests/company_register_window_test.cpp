/*
 * Runs the company register window on a seeded scratch database and checks listing, search,
 * address lookup, deletion and the header logo. The fixture fills the application context, menu,
 * rights and rows before janela() opens the window. Tests then place the dataset on a row, trigger
 * the window's actions and read the result from its edits, its status text and the tables. A fake
 * CEP service, scripted message boxes and a recording main window service stand in for the outside
 * world.
 */
#include "admin/admin_schema.h"
#include "admin/ui/frm_empresas.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/tests/fake_cep_web_service.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/main_window_service.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// Administrator 7 "ANA" of company 1 (CEP lookup on), company 2 beside it.
struct CompaniesWindow {
    // Must stay ahead of db, which refers into it; members are built in this order and destroyed
    // in reverse.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, admin::registerAdminSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    CompaniesWindow()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        app::seedMenuCatalogue(db);
        // The insert is conditional because the catalogue seeded just above may already hold this
        // entry, and a second copy is not wanted.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) SELECT 'Principal', 13, 2, 'Empresa', 'S', 'S', 1 WHERE NOT EXISTS"
                " (SELECT 1 FROM TMENU WHERE SISTEMA = 'Principal' AND MENU = 13 AND ITEM = 2)"_s);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA, ENDERECO, NUMERO, CEP,"
                " BAIRRO, CIDADE, UF, TELEFONES) VALUES"
                " (1, 'DISTRIBUIDORA SUL LTDA', 'SUL', 'RUA A', '10', '13010000', 'CENTRO',"
                " 'CAMPINAS', 'SP', '1932320000'),"
                " (2, 'OUTRA LTDA', 'OUTRA', 'RUA B', '20', '01001000', 'SE', 'SAO PAULO',"
                " 'SP', '1130000000')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'ANA', 'Ana')"_s);
        const QString direito = u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA,"
                                " MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR) VALUES"
                                " (1, 7, 'Principal', ?, ?, 'S', 'S', 'S')"_s;
        // The same menu and item that the window reports from menu() and item(), so this is the
        // right it works under.
        db.exec(direito, {13, 2});
        db.exec(direito, {99, 1});
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('SP', 'SAO PAULO'),"
                " ('MG', 'MINAS GERAIS')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 30, 'CAMPINAS', 'SP')"_s);
        // The flag reads backwards: 0 leaves the CEP lookup on and 1 turns it off.
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, BUSCA_CEP) VALUES (1, 0)"_s);
    }
    ~CompaniesWindow() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmEmpresas> janela()
    {
        auto w = std::make_unique<TfrmEmpresas>(db);
        // Ownership stays with the unique_ptr; Qt must not delete the window when it closes.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

} // namespace

TEST(FrmEmpresas, ListsEveryCompanyAndFitsOnBothPages)
{
    CompaniesWindow f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Empresas ::"_s);
    EXPECT_EQ(w->menu(), 13);
    EXPECT_EQ(w->item(), 2);
    // Both companies are listed although the signed-in one is company 1; this register is not
    // limited to the current company.
    EXPECT_EQ(w->adodtsEmpresas.RecordCount(), 2);
    EXPECT_FALSE(w->btnPesquisaCEP->isHidden());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmEmpresas"_s);
    // Altering brings up the detail page, so the second layout check measures a different page
    // from the first.
    w->actAlterar->trigger();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmEmpresas-detalhe"_s);
    w->actCancelar->trigger();
}

// The typed text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search.
TEST(FrmEmpresas, TheSearchTakesTheTypedTextLiterally)
{
    CompaniesWindow f;
    // 41 and 42 differ only where one has an underscore, so an underscore taken as a wildcard
    // would find both. The doubled quote in 43 is SQL escaping; the stored name is D'ARC; -- 5%.
    f.db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA) VALUES"
              " (41, 'NORTE_B', 'N1'), (42, 'NORTEXB', 'N2'), (43, 'D''ARC; -- 5%', 'N3')"_s);
    auto w = f.janela();
    // The searched texts are in RAZAO_SOCIAL, and this option selects that column.
    w->rdbOpc2->setChecked(true);
    // Each case gives the text, whether the search is by similarity, and the rows expected. With
    // similarity, "norte_" must find only 41, and a lone "%" only 43 instead of the five companies
    // present. Without it the whole name has to match.
    const struct {
        QString texto;
        bool semelhanca;
        int achadas;
    } casos[] = {
        {u"norte_"_s, true, 1},         {u"_"_s, true, 1},
        {u"5%"_s, true, 1},             {u"%"_s, true, 1},
        {u"d'arc"_s, true, 1},          {u"; --"_s, true, 1},
        {u"' OR '1' = '1"_s, true, 0},  {u"D'ARC; -- 5%"_s, false, 1},
        {u"' OR '1' = '1"_s, false, 0},
    };
    for (const auto &k : casos) {
        w->ckbPorSemelhanca->setChecked(k.semelhanca);
        w->edtTxtPesquisa->setText(k.texto);
        w->PesquisaEmpresas(false);
        // The text is added to the failure output, since the cases share this one check.
        EXPECT_EQ(w->adodtsEmpresas.RecordCount(), k.achadas) << k.texto.toStdString();
    }
}

TEST(FrmEmpresas, AChangedCepFillsTheAddressAndClearsTheNumberAndTheSaveIsAudited)
{
    CompaniesWindow f;
    tarvo::testing::FakeCepWebService cep;
    // The reply is form-encoded, so "das+Flores" is "das Flores"; joined to the street type it
    // gives "Rua das Flores".
    cep.answer = "tipo_logradouro=Rua&logradouro=das+Flores&bairro=Centro&cidade=Campinas&uf=SP";
    auto w = f.janela();
    w->actAlterar->trigger();
    // Leaving the field with the CEP unchanged must not ask the service, or the house number would
    // be lost just by tabbing through.
    w->dbeCEPExit();
    EXPECT_TRUE(cep.asked.isEmpty());
    EXPECT_EQ(w->dbeNumero->text(), u"10"_s);
    w->dbeCEP->setText(u"13015-100"_s);
    w->dbeCEPExit();
    EXPECT_EQ(w->adodtsEmpresas.FieldByName(u"ENDERECO"_s).AsString(), u"Rua das Flores"_s);
    // The old number 10 belonged to the previous street, so it is emptied and has to be typed
    // again.
    EXPECT_TRUE(w->dbeNumero->text().isEmpty());
    QTest::keyClicks(w->dbeNumero, u"200"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT NUMERO FROM TEMPRESA WHERE COD_EMP = 1"_s).toString(), u"200"_s);
    // The hyphen is for typing only; 13015-100 is stored as its eight digits.
    EXPECT_EQ(f.db.scalar(u"SELECT CEP FROM TEMPRESA WHERE COD_EMP = 1"_s).toString(),
              u"13015100"_s);
    EXPECT_EQ(
        f.db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'TEMPRESA'"_s).toInt(), 1);
}

TEST(FrmEmpresas, WithoutTheLookupSettingNoCepIsAsked)
{
    CompaniesWindow f;
    // Changed before the window is opened, so that the window starts with the lookup off and its
    // button hidden.
    f.db.exec(u"UPDATE TPARAMETROS SET BUSCA_CEP = 1 WHERE COD_EMP = 1"_s);
    tarvo::testing::FakeCepWebService cep;
    auto w = f.janela();
    EXPECT_TRUE(w->btnPesquisaCEP->isHidden());
    w->actAlterar->trigger();
    w->dbeCEP->setText(u"13015-100"_s);
    w->dbeCEPExit();
    EXPECT_TRUE(cep.asked.isEmpty());
    // With no lookup the address is not replaced, so the number stays even though the CEP was
    // changed.
    EXPECT_EQ(w->dbeNumero->text(), u"10"_s);
    w->actCancelar->trigger();
}

TEST(FrmEmpresas, DeletingAskesFirstAndACompanyWithUsersStays)
{
    CompaniesWindow f;
    auto w = f.janela();
    // Deletion acts on the dataset's current row, so each attempt first moves to the company it is
    // meant for.
    w->adodtsEmpresas.Locate(u"COD_EMP"_s, 2);
    f.caixas.answerNo();
    w->actExcluir->trigger();
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TEMPRESA"_s).toInt(), 2);
    // Company 1 has the user ANA in TUSUARIOS, so a Yes is not enough to delete it.
    w->adodtsEmpresas.Locate(u"COD_EMP"_s, 1);
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(f.caixas.shown().last().text,
              u"A empresa possui usuários cadastrados. Exclusão não permitida!"_s);
    w->adodtsEmpresas.Locate(u"COD_EMP"_s, 2);
    f.caixas.answerYes();
    w->actExcluir->trigger();
    EXPECT_EQ(w->statusText(), u"Excluido"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TEMPRESA"_s).toInt(), 1);
    // Three attempts but one log row: the declined and the refused deletion leave no trace in the
    // log.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"_s).toInt(),
              1);
}

namespace {

// The header logo requests the window makes.
struct LogoRecorder final : tarvo::ui::MainWindowService {
    QStringList logos;
    // The interface requires these overrides; colours and menu style play no part here, so they do
    // nothing.
    void aplicaCoresCabecalho(const QString &, const QString &) override {}
    void aplicaLogo(const QString &caminho) override { logos << caminho; }
    void aplicaEstiloMenu(int) override {}
    // Registers itself for its own lifetime and clears the service on destruction, so no pointer
    // to a dead recorder stays behind.
    LogoRecorder() { tarvo::ui::installMainWindowService(this); }
    ~LogoRecorder() override { tarvo::ui::installMainWindowService(nullptr); }
};

} // namespace

TEST(FrmEmpresas, UploadSaveAndCancelRefreshTheHeaderLogoOfTheCurrentCompanyOnly)
{
    CompaniesWindow f;
    // Declared before the window, hence destroyed after it, so the service is still installed
    // while the window goes away.
    LogoRecorder cabecalho;
    QTemporaryDir pasta;
    // Only the path matters; the test writes no file there.
    const QString logo = pasta.filePath(u"logo.png"_s);
    auto w = f.janela();
    QString escolhido = logo;
    // Takes the place of the file dialog. The capture is by reference, so assigning escolhido
    // later changes the next choice, and an empty string acts as a cancelled dialog.
    w->escolheArquivoLogo = [&] { return escolhido; };
    // Upload only while editing.
    w->btnUploadClick();
    EXPECT_TRUE(cabecalho.logos.isEmpty());
    w->adodtsEmpresas.Locate(u"COD_EMP"_s, 1);
    w->actAlterar->trigger();
    w->btnUploadClick();
    EXPECT_EQ(w->dbeLogo->text(), logo);
    // The header changes at upload, before anything is saved, which is why Cancelar has to send
    // the stored path again.
    EXPECT_EQ(cabecalho.logos, QStringList{logo});
    // Cancelled dialog: nothing changes.
    escolhido.clear();
    w->btnUploadClick();
    EXPECT_EQ(cabecalho.logos.size(), 1);
    // Cancelar shows the stored (empty) path again: the header hides its logo.
    w->actCancelar->trigger();
    EXPECT_EQ(cabecalho.logos, (QStringList{logo, QString()}));
    escolhido = logo;
    w->actAlterar->trigger();
    w->btnUploadClick();
    w->actSalvar->trigger();
    ASSERT_EQ(w->statusText(), u"Gravado"_s);
    // Four requests in order: first upload, cancel with the empty path, second upload, and the
    // save.
    EXPECT_EQ(cabecalho.logos, (QStringList{logo, QString(), logo, logo}));
    // Another company's logo never reaches the signed-in company's header.
    cabecalho.logos.clear();
    w->adodtsEmpresas.Locate(u"COD_EMP"_s, 2);
    w->actAlterar->trigger();
    w->btnUploadClick();
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_TRUE(cabecalho.logos.isEmpty());
}
