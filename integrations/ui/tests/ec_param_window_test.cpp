/*
 * Checks the e-commerce parameter register: required fields, the password sealed on saving and
 * left out of the edit on altering, one row per branch, and no deletion while the branch has store
 * jobs. JanelaEC seeds one choice for each default and sets the application context, and
 * abrePelaLinha opens the window through its menu row. The free functions escolhe, digita and
 * preenche fill controls found by object name and emit the signals of a user's action, which
 * setting a value from code does not do. The stored password is compared through
 * SegredoParametrosEcommerce, because the column holds it sealed.
 */
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "integrations/parametros_ecommerce.h"
#include "integrations/ui/frm_ec_param.h"
#include "integrations/ui/integrations_windows.h"
#include "pricing/pricing_schema.h"
#include "sales/sales_schema.h"
#include "shell/menu_dispatch.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// User 7 (CARLA) of company 1 holds the register; branches 1 and 2, one price list, payment
// term, payment form, movement type and seller; a store job of branch 2.
struct JanelaEC {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    pricing::registerPricingSchema, sales::registerSalesSchema}};
    // Refers into t, so it has to follow t in the declaration order.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;

    JanelaEC()
    {
        // Done before any password is saved; an empty result means that it succeeded.
        EXPECT_TRUE(db::prepareInstallationSecrets(db).isEmpty());
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 15, 2, 'ZoR2E - Parâmetros', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 15, 2, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME) VALUES (1, 7, 'CARLA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL DOIS')"_s);
        // The price list code is text while the other defaults have numeric codes, so preenche
        // selects it with a string and the others with integers.
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES (1, '1',"
                " 'VAREJO')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 1, 'A VISTA')"_s);
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES (1, 1,"
                " 'VENDA')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 9, 'CIDADE')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 1, 'LOJA')"_s);
        // The salesforce schema is not registered in this fixture, so the job table is created by
        // hand with three columns.
        db.exec(u"CREATE TABLE AFVC_JOB (ID_JOB INTEGER PRIMARY KEY, TIPO_JOB CHAR(1),"
                " COD_DIV_INTEG INTEGER)"_s);
        // Ties branch 2 to a job. Branch 1, used by the saving test, has none.
        db.exec(u"INSERT INTO AFVC_JOB (ID_JOB, TIPO_JOB, COD_DIV_INTEG) VALUES (1, '5', 2)"_s);
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"CARLA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    // Runs before the members go, so the context lets go of the database while it still exists.
    ~JanelaEC() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmECParam> abrePelaLinha()
    {
        QString classe;
        for (const shell::RotinaFixa &r : shell::TabelaRotinasFixas())
            if (r.descricao == u"ZoR2E - Parâmetros")
                classe = r.alvo;
        // Emptied before and after, so the name resolves only through this module's registration
        // and the next test starts without it.
        forgetFormClasses();
        registerIntegrationsWindows();
        std::unique_ptr<TfrmECParam> w(qobject_cast<TfrmECParam *>(CriaFormPorNome(classe)));
        forgetFormClasses();
        EXPECT_NE(w, nullptr);
        if (w) {
            // The returned unique_ptr deletes the window, so closing must not.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->show();
            w->FormShow();
        }
        return w;
    }
    // First value of the first row, or an invalid QVariant when there is no row.
    QVariant valor(const QString &sql)
    {
        QSqlQuery q = db.exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }
};

// Selects the entry by its data, not by its text or position. An ASSERT that fails here leaves
// only this function: the calling test goes on with the combo unchanged, and the message gives its
// name.
void escolhe(QWidget *janela, const QString &nome, const QVariant &dado)
{
    auto *c = janela->findChild<QComboBox *>(nome);
    ASSERT_NE(c, nullptr) << nome.toStdString();
    const int i = c->findData(dado);
    ASSERT_GE(i, 0) << nome.toStdString();
    c->setCurrentIndex(i);
    // Qt emits activated only for a choice made by the user, so it is sent by hand for slots that
    // listen to it.
    Q_EMIT c->activated(i);
}

void digita(QWidget *janela, const QString &nome, const QString &texto)
{
    auto *e = janela->findChild<QLineEdit *>(nome);
    ASSERT_NE(e, nullptr) << nome.toStdString();
    e->setText(texto);
    // setText does not emit textEdited; without this the window would not see the text as typed.
    Q_EMIT e->textEdited(texto);
}

// Fills a web-service configuration except for the default city. A test can then see the refusal
// for the city, or choose it to get past the required fields.
void preenche(TfrmECParam *w, int filial)
{
    escolhe(w, u"cbxFilial"_s, filial);
    digita(w, u"edtID_PROVEDOR"_s, u"LOJA1"_s);
    digita(w, u"edtLOGIN_PROVEDOR"_s, u"loja"_s);
    w->edtSenhaProvedor->setText(u"pr0v-secreta"_s);
    digita(w, u"edtWS_HOST"_s, u"ws.loja.test"_s);
    escolhe(w, u"cbxCOD_LSTPRC_PDR"_s, u"1"_s);
    escolhe(w, u"cbxCOD_CPG_PDR"_s, 1);
    escolhe(w, u"cbxCOD_FPG_PDR"_s, 1);
    escolhe(w, u"cbxCOD_TPMOVTO_PDR"_s, 1);
    escolhe(w, u"cbxCOD_VEND_PDR"_s, 1);
    digita(w, u"edtStatusFinalizaPd"_s, u"pago"_s);
}

} // namespace

TEST(TfrmECParam, OpensFromItsRowSavesSealedAndNeverShowsAStoredPassword)
{
    JanelaEC j;
    auto w = j.abrePelaLinha();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Parâmetros E-Commerce ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmECParam"_s);

    w->actNovoExecute();
    // A new record starts as a web-service integration.
    EXPECT_EQ(w->cbxTipoIntegracao->currentData().toString(), u"2"_s);
    EXPECT_TRUE(w->cbxFilial->isEnabled());
    preenche(w.get(), 1);
    // A city is still missing: the default page comes to front.
    w->actSalvarExecute();
    ASSERT_EQ(j.caixas.texts(), QStringList{u"Informe a Cidade Padrão!"_s});
    // The page that holds the refused field is brought to the front.
    EXPECT_EQ(w->pgcProvedor->currentIndex(), 1);
    j.caixas.clear();
    escolhe(w.get(), u"cbxCOD_CID_PDR"_s, 9);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmECParam-detalhe"_s);
    // "1 - FTP" shows the FTP page in place of the web-service one.
    escolhe(w.get(), u"cbxTipoIntegracao"_s, u"1"_s);
    // The refusal had left the second page in front, so the provider page is selected again before
    // its connection tabs are checked.
    w->pgcProvedor->setCurrentIndex(0);
    EXPECT_EQ(w->pgcConexao->tabText(w->pgcConexao->currentIndex()), u"..FTP.."_s);
    // Tab 2 is the web-service page and tab 1 the FTP page; the integration type decides which of
    // them is visible.
    EXPECT_FALSE(w->pgcConexao->isTabVisible(2));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmECParam-ftp"_s);
    escolhe(w.get(), u"cbxTipoIntegracao"_s, u"2"_s);
    EXPECT_FALSE(w->pgcConexao->isTabVisible(1));
    // Queued before the save, which asks for confirmation when the record is not marked as
    // pre-existing.
    j.caixas.answerYes();
    w->actSalvarExecute();
    ASSERT_EQ(j.caixas.count(), 1) << j.caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(j.caixas.texts().front().contains(u"não é Pré-Existente?"_s));
    // The column must hold the sealed form, and opening it for company 1, branch 1 and this field
    // must give back what was typed.
    const QString selada = j.valor(u"SELECT SENHA_PROVEDOR FROM TCONFIG_ECOMM"_s).toString();
    EXPECT_TRUE(SecretStore::isSealed(selada));
    EXPECT_EQ(SegredoParametrosEcommerce(j.db, 1, 1, u"SENHA_PROVEDOR"_s), u"pr0v-secreta"_s);
    EXPECT_TRUE(w->browseMode());

    // Altering: the password edit is empty and the branch fixed; saving keeps the password.
    w->actAlterarExecute();
    EXPECT_TRUE(w->edtSenhaProvedor->text().isEmpty());
    EXPECT_FALSE(w->cbxFilial->isEnabled());
    EXPECT_FALSE(w->cbxPreExistente->isEnabled());
    j.caixas.clear();
    // An empty password edit means "unchanged", so saving must not overwrite the stored one. No
    // question is asked this time either.
    w->actSalvarExecute();
    EXPECT_TRUE(j.caixas.texts().isEmpty()) << j.caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(SegredoParametrosEcommerce(j.db, 1, 1, u"SENHA_PROVEDOR"_s), u"pr0v-secreta"_s);

    // A second row for the branch is refused.
    w->actNovoExecute();
    preenche(w.get(), 1);
    // With the city chosen the required fields are complete, so the save gets as far as the check
    // for an existing row.
    escolhe(w.get(), u"cbxCOD_CID_PDR"_s, 9);
    j.caixas.clear();
    w->actSalvarExecute();
    // The refusal is the only box, so it comes before any confirmation question.
    EXPECT_EQ(j.caixas.texts(),
              QStringList{
                  u"Já existe uma configuração para a filial informada. Operação cancelada!"_s});
    w->actCancelarExecute();
}

TEST(TfrmECParam, DeleteRefusedWhileTheBranchHasStoreJobs)
{
    JanelaEC j;
    // Written through the save function and not through the window, as only the deletion is under
    // test. Branch 2 is the one with a store job.
    QVariantMap v = {{u"COD_DIV"_s, 2},          {u"ATIVO"_s, u"S"_s},
                     {u"TIPO_INTEGRACAO"_s, u"2"_s}, {u"ID_PROVEDOR"_s, u"L"_s},
                     {u"LOGIN_PROVEDOR"_s, u"l"_s}, {u"SENHA_PROVEDOR"_s, u"s"_s},
                     {u"WS_HOST"_s, u"h"_s},        {u"COD_LSTPRC_PDR"_s, u"1"_s},
                     {u"COD_TPMOVTO_PDR"_s, 1},     {u"COD_VEND_PDR"_s, 1},
                     {u"COD_CID_PDR"_s, 1},         {u"COD_CPG_PDR"_s, 1},
                     {u"COD_FPG_PDR"_s, 1},         {u"STATUS_FINALIZA_PD"_s, u"P"_s}};
    SalvaParametrosEcommerce(j.db, 1, {7, u"CARLA"_s}, v, true);
    auto w = j.abrePelaLinha();
    ASSERT_NE(w, nullptr);
    w->Pesquisa(true);
    // The deletion works on the current row, so an empty list would prove nothing.
    ASSERT_FALSE(w->adodtsCadastro.IsEmpty());
    // Any confirmation is answered with Yes, so what keeps the row is the check for jobs and not
    // the user's answer.
    j.caixas.answerYes();
    w->actExcluirExecute();
    // Searches all the texts, because a question may have been shown as well.
    EXPECT_TRUE(j.caixas.texts().contains(
        u"Não é possível excluir esta configuração, pois existem Jobs vinculadas a esta filial!"_s));
    EXPECT_EQ(j.valor(u"SELECT COUNT(*) FROM TCONFIG_ECOMM"_s).toInt(), 1);
}
