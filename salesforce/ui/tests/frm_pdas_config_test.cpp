// The handheld configuration window: no stored secret ever loaded, Alterar then Cancelar
// leaving every sealed value as it was, a refused check keeping the edit on its page, the
// contingency button only with its right, and the pages on a clerk's screen.

#include "salesforce/ui/frm_pdas_config.h"

#include "framework/db/ry_connection_config.h"
#include "framework/testing/layout_check.h"
#include "framework/db/dataset.h"
#include "salesforce/conexao_zavodivadaz.h"
#include "salesforce/pdas_config.h"
#include "salesforce_ui_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::SalesforceUiFixture;

namespace {

// Drives the handheld configuration window through its Execute and Click methods and compares the
// editors, the message boxes and the stored rows. Janela seeds company 1 with rights, branches,
// payment terms and, unless told otherwise, a configuration, so it has to exist before the window
// is built. Changes to rights, movement types or the settings file go between the two. An edit
// runs from AlterarExecute or NovoExecute to SalvarExecute or CancelarExecute, and a refused save
// shows as one message with editando still true.
struct Janela : SalesforceUiFixture {
    Janela(bool comConfiguracao = true)
    {
        concedeTudo();
        // The branch of company 2 is there to be left out: the branch combo must list two items,
        // not three.
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                  " (1, 2, 'FILIAL NORTE'), (2, 1, 'OUTRA EMPRESA')"_s);
        db().exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, 'A VISTA'),"
                  " (1, 30, '30 DIAS')"_s);
        // Without a configuration the rights, branches and payment terms are still in place, so
        // the window can open and offer Novo.
        if (!comConfiguracao)
            return;
        ConfiguracaoPdas c;
        c.valores = {{u"USUARIO"_s, u"ftpuser"_s},
                     {u"FTP_SINCRON"_s, u"ftp.exemplo.com.br"_s},
                     {u"ORIGEM_ARQUIVO"_s, u"pdas"_s},
                     {u"INTERVALMSG"_s, 60000},
                     {u"BD_DATASOURCE"_s, u"srv"_s},
                     {u"COD_ENTIDADE_PDR_CAPTURA"_s, 2}};
        // Filled by position, with the third and fourth left empty. The first test searches the
        // window for these same five literals, so a change here must be made there too.
        c.segredos = {u"ftp-s3nha"_s, u"sap-pw"_s, {}, {}, u"sa"_s, u"bd-s3nha"_s, u"WEB"_s};
        // Stored through the program's own routine instead of a plain INSERT, so seladas reads the
        // columns in the form that routine gives them.
        GravaConfiguracaoPdas(db(), 1, 7, c);
    }
    // Returns the raw column values as stored, six per row in the order of the SELECT: positions 2
    // to 4 are SENHA, SAP_PASSWORD and BD_STRINGCONEXAO. An extra row would add six more entries
    // and also break a comparison.
    QStringList seladas()
    {
        QSqlQuery q = db().exec(u"SELECT FTP_SINCRON, USUARIO, SENHA, SAP_PASSWORD,"
                                " BD_STRINGCONEXAO, BD_DATASOURCE FROM PDAS_CONFIG"_s);
        QStringList l;
        while (q.next())
            for (int i = 0; i < 6; ++i)
                l << q.value(i).toString();
        return l;
    }
};

QLineEdit *edit(TfrmPdasConfig &w, const QString &nome)
{
    // The cast gives null when the named editor is not a line edit. Callers dereference the result
    // at once, so pass only columns edited in a QLineEdit.
    return qobject_cast<QLineEdit *>(w.editor(nome));
}

} // namespace

TEST(TfrmPdasConfig, NeverLoadsAStoredSecretAndFitsAClerksScreen)
{
    Janela j;
    TfrmPdasConfig w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Config. PDAS ::"_s);
    EXPECT_EQ(edit(w, u"USUARIO"_s)->text(), u"ftpuser"_s);
    // The user name is loaded into its edit, unlike the passwords, but shown masked.
    EXPECT_EQ(edit(w, u"USUARIO"_s)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(qobject_cast<QComboBox *>(w.editor(u"COD_ENTIDADE_PDR_CAPTURA"_s))->currentText(),
              u"2-FILIAL NORTE"_s);
    // The current company's branches only.
    EXPECT_EQ(qobject_cast<QComboBox *>(w.editor(u"COD_ENTIDADE_PDR_CAPTURA"_s))->count(), 2);
    for (int pagina = 0; pagina < w.pgsConfPDA->count(); ++pagina) {
        w.pgsConfPDA->setCurrentIndex(pagina);
        tarvo::testing::expectFitsClerkScreens(&w, u"frm_pdas_config_%1"_s.arg(pagina));
    }
    w.AlterarExecute();
    ASSERT_TRUE(w.editando());
    for (int aba = 0; aba < w.pgcIntegracoes->count(); ++aba) {
        w.pgsConfPDA->setCurrentIndex(2);
        w.pgcIntegracoes->setCurrentIndex(aba);
        tarvo::testing::expectFitsClerkScreens(&w, u"frm_pdas_config_integracoes_%1"_s.arg(aba));
    }
    // The search is recursive, so it also covers edits on pages not shown and those inside other
    // widgets. It runs during an edit, when the fields are open for typing.
    for (QLineEdit *e : w.findChildren<QLineEdit *>())
        for (const QString &segredo : {u"ftp-s3nha"_s, u"sap-pw"_s, u"bd-s3nha"_s, u"sa"_s, u"WEB"_s})
            EXPECT_NE(e->text(), segredo) << e->objectName().toStdString();
    EXPECT_TRUE(w.edtSenha->isVisible() || w.pgsConfPDA->currentIndex() != 0);
    EXPECT_EQ(w.edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w.edtSenha->text().isEmpty());
    // A stored connection string shows as a fixed mask, while the password edit stays empty.
    EXPECT_EQ(w.edtStringConexao->text(), u"********"_s);
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmPdasConfig, AlterarThenCancelarLeavesEverySealedValueUnchanged)
{
    Janela j;
    // Taken before the window is built, so the comparison covers opening it as well as editing and
    // cancelling.
    const QStringList antes = j.seladas();
    TfrmPdasConfig w;
    w.show();
    w.AlterarExecute();
    // One secret, one connection field and one plain field are changed, so Cancelar has to drop
    // every kind of edit.
    w.edtSenha->setText(u"outra"_s);
    w.edtUsuarioBD->setText(u"root"_s);
    edit(w, u"USUARIO"_s)->setText(u"mudou"_s);
    w.CancelarExecute();
    EXPECT_FALSE(w.editando());
    EXPECT_EQ(j.seladas(), antes);
    EXPECT_EQ(edit(w, u"USUARIO"_s)->text(), u"ftpuser"_s);
    EXPECT_TRUE(w.edtSenha->text().isEmpty());
    // A save with the secret edits left empty keeps them too.
    w.AlterarExecute();
    w.SalvarExecute();
    EXPECT_FALSE(w.editando());
    // mid(2, 3) picks SENHA, SAP_PASSWORD and BD_STRINGCONEXAO from the six values. An empty
    // secret edit means "keep what is stored", not "store an empty secret".
    EXPECT_EQ(j.seladas().mid(2, 3), antes.mid(2, 3));
}

TEST(TfrmPdasConfig, ARefusedCheckKeepsTheEditOnItsPage)
{
    Janela j;
    TfrmPdasConfig w;
    w.show();
    w.AlterarExecute();
    w.pgsConfPDA->setCurrentIndex(3);
    // One below the minimum. The 60000 typed later is accepted, so the two saves test both sides
    // of the limit.
    edit(w, u"INTERVALMSG"_s)->setText(u"59999"_s);
    w.SalvarExecute();
    EXPECT_TRUE(w.editando());
    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"Intervalo deve ter pelo menos 60000, equivalente à 1 minuto."_s});
    EXPECT_EQ(j.caixas.last().icon, MessageIcon::Information);
    EXPECT_EQ(w.pgsConfPDA->currentWidget()->objectName(), u"tbsConexao"_s);
    // The refused value stays in its edit for the user to correct.
    EXPECT_EQ(edit(w, u"INTERVALMSG"_s)->text(), u"59999"_s);
    // Messages pile up, so the list is cleared for the next check to see only those of the
    // following save.
    j.caixas.clear();
    edit(w, u"INTERVALMSG"_s)->setText(u"60000"_s);
    // One character short of the required eight. The single message that follows also shows that
    // the interval now passes.
    edit(w, u"ID_AUTENTICACAO_CLI"_s)->setText(u"1234567"_s);
    w.SalvarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"ID de Autenticação deve ter 8 caracteres."_s});
    j.caixas.clear();
    edit(w, u"ID_AUTENTICACAO_CLI"_s)->setText(u"12345678"_s);
    w.SalvarExecute();
    EXPECT_FALSE(w.editando());
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(j.db().scalar(u"SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG"_s).toString(),
              u"12345678"_s);
}

// A company without a configuration starts one with Novo; one with it never gets a second.
TEST(TfrmPdasConfig, NovoOnlyWithoutARowAndTheNewRowCutsItemsWithoutStock)
{
    // Rights and branches are seeded but no configuration row, the only state here in which Novo
    // is enabled before anything is deleted.
    Janela j(false);
    TfrmPdasConfig w;
    w.show();
    EXPECT_TRUE(w.Novo->isEnabled());
    EXPECT_FALSE(w.Alterar->isEnabled());
    w.NovoExecute();
    ASSERT_TRUE(w.editando());
    edit(w, u"USUARIO"_s)->setText(u"u"_s);
    edit(w, u"FTP_SINCRON"_s)->setText(u"ftp"_s);
    edit(w, u"ORIGEM_ARQUIVO"_s)->setText(u"pdas"_s);
    // The save goes through with just these four fields filled in.
    w.edtSenha->setText(u"s"_s);
    w.SalvarExecute();
    EXPECT_FALSE(w.editando()) << j.caixas.texts().join(u" | "_s).toStdString();
    // The test sets no editor for this column, so the expected 0 comes from the new row itself.
    EXPECT_EQ(j.db().scalar(u"SELECT OPCAO_CORTE_AUTOMATICO FROM PDAS_CONFIG WHERE COD_EMP = 1"_s)
                  .toInt(),
              0);
    // With a row stored the two actions swap: Novo is disabled and Alterar enabled.
    EXPECT_FALSE(w.Novo->isEnabled());
    EXPECT_TRUE(w.Alterar->isEnabled());
}

TEST(TfrmPdasConfig, TheContingencyButtonOnlyWithItsRight)
{
    {
        // The inner braces end this window and its fixture before the second pair is built, so two
        // fixtures never live at once.
        Janela j;
        TfrmPdasConfig w;
        w.show();
        ASSERT_TRUE(w.BitBtn1->isVisible());
        w.BitBtn1Click();
        // The codes take the current date as input, so the expected text is computed here and not
        // written as a literal.
        EXPECT_EQ(j.caixas.texts(),
                  QStringList{TextoContingencia(CodigosContingenciaPda(j.db(), QDate::currentDate()))});
    }
    Janela j;
    // Removed before the window is built, so the window never sees the right.
    j.db().exec(u"DELETE FROM TUSUARIOS_MENU WHERE MENU = 1 AND ITEM = 5"_s);
    TfrmPdasConfig w;
    w.show();
    EXPECT_FALSE(w.BitBtn1->isVisible());
    // Calling the handler directly gets past the hidden button, so the handler must check the
    // right itself.
    w.BitBtn1Click();
    EXPECT_TRUE(j.caixas.empty());
}

// The allowed movement types: typed only while the configuration is edited, a type the company
// already allows refused at the row's Salvar, and written with the configuration (or dropped by
// its Cancelar).
TEST(TfrmPdasConfig, MovementTypesAreWrittenWithTheConfiguration)
{
    Janela j;
    // Two active types give the combo its indexes 0 and 1. Index 1 is type 6, the code read back
    // at the end of the test.
    j.db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, ATIVO)"
                " VALUES (1, 5, 'VENDA', 'VENDA', 'S'), (1, 6, 'BONIF', 'BONIFICACAO', 'S')"_s);
    TfrmPdasConfig w;
    w.show();
    w.pgsConfPDA->setCurrentIndex(1);
    EXPECT_FALSE(w.spbNovo->isEnabled());
    // The handler is called although its button is disabled, and must leave the dataset in Browse.
    w.spbNovoClick();
    EXPECT_EQ(w.tiposPermitidos().State(), db::DatasetState::Browse);

    // Adds one row in full, from spbNovo to spbSalvar. It needs a configuration edit in progress,
    // because spbNovoClick does nothing while browsing.
    const auto adiciona = [&w](int indice) {
        w.spbNovoClick();
        w.cbbTipoPermitido->setCurrentIndex(indice);
        w.edtVlrMinPedido->setText(u"150,00"_s);
        w.spbSalvarClick();
    };
    w.AlterarExecute();
    adiciona(0);
    EXPECT_TRUE(j.caixas.empty()) << j.caixas.texts().join(u" | "_s).toStdString();
    adiciona(0);
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Tipo de movimento já selecionado!"_s});
    EXPECT_EQ(j.caixas.last().icon, MessageIcon::Error);
    // Drops only the refused row. The configuration edit goes on, with the first row still
    // pending.
    w.spbCancelClick();
    j.caixas.clear();
    const auto linhas = [&j] {
        return j.db().scalar(u"SELECT COUNT(*) FROM PDA_CONFIGTIPOES WHERE COD_EMP = 1"_s).toInt();
    };
    EXPECT_EQ(linhas(), 0); // pending until the configuration's save
    // Cancelling the configuration must also discard the row that its own spbSalvar had accepted,
    // so both the table and the dataset end up empty.
    w.CancelarExecute();
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(w.tiposPermitidos().RecordCount(), 0);

    w.AlterarExecute();
    adiciona(1);
    w.SalvarExecute();
    EXPECT_FALSE(w.editando()) << j.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(linhas(), 1);
    EXPECT_EQ(j.db().scalar(u"SELECT COD_TIPOES_PERMITIDO FROM PDA_CONFIGTIPOES"_s).toInt(), 6);
    w.pgsConfPDA->setCurrentIndex(1);
    EXPECT_EQ(w.tiposPermitidos().RecordCount(), 1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_pdas_config_tipos"_s);
}

// A refusal on a page of its own shows that page first: the SAP Business One group asks for
// its instance when only the licence server is typed.
TEST(TfrmPdasConfig, TheSapB1CheckShowsItsPageAndTab)
{
    Janela j;
    TfrmPdasConfig w;
    w.show();
    w.AlterarExecute();
    edit(w, u"LICENSESERVER_SAPB1"_s)->setText(u"lic:30000"_s);
    w.SalvarExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Informe o Nome da Instância SQLServer SAP B1!"_s});
    // The refusal has to switch two levels, the outer page and the tab inside it, or the user
    // would not see the field to fill.
    EXPECT_EQ(w.pgsConfPDA->currentWidget()->objectName(), u"tbsIntegracoes"_s);
    EXPECT_EQ(w.pgcIntegracoes->currentWidget()->objectName(), u"tbsSAPB1"_s);
    EXPECT_TRUE(w.editando());
}

// "Validar" tests the typed connection: a server that does not answer is the error message,
// and a workstation without the ODBC driver says the test is not available here.
TEST(TfrmPdasConfig, ValidarTestsTheTypedConnection)
{
    Janela j;
    TfrmPdasConfig w;
    w.show();
    w.actValidarBDExecute(); // browsing: nothing
    EXPECT_TRUE(j.caixas.empty());
    w.AlterarExecute();
    // The local machine on a port where no database server is expected, so the connection fails
    // without needing another host.
    edit(w, u"BD_DATASOURCE"_s)->setText(u"127.0.0.1,1"_s);
    w.edtUsuarioBD->setText(u"sa"_s);
    w.edtSenhaBD->setText(u"pw"_s);
    w.edtBancoBD->setText(u"WEB"_s);
    w.actValidarBDExecute();
    ASSERT_EQ(j.caixas.count(), 1);
    if (TesteConexaoDisponivel()) {
        EXPECT_EQ(j.caixas.last().text, u"Erro ao conectar com banco de dados!"_s);
        EXPECT_EQ(j.caixas.last().icon, MessageIcon::Error);
    } else {
        EXPECT_EQ(j.caixas.last().text, u"Validação de conexão indisponível nesta plataforma."_s);
    }
}

// The SAP commission group shows only for the client identifier the installation names in
// its settings file.
TEST(TfrmPdasConfig, TheSapCommissionGroupOnlyForTheConfiguredClient)
{
    Janela j;
    {
        // The inner scope destroys the QSettings object, which writes the file, before the window
        // is built and can read it.
        QSettings ini(db::TRyConnectionConfig::IniFilePath(), QSettings::IniFormat);
        ini.setValue(u"AFV/IdClienteComissaoSAP"_s, u"87654321"_s);
    }
    TfrmPdasConfig w;
    w.show();
    // The identifier that does not match comes first, so the second round shows the group
    // appearing when the text changes.
    for (const auto &[id, mostra] : {std::pair{u"12345678"_s, false}, std::pair{u"87654321"_s, true}}) {
        w.pgsConfPDA->setCurrentIndex(0);
        // No edit is started or saved, so the group must follow the text in the editor and not the
        // stored row.
        edit(w, u"ID_AUTENTICACAO_CLI"_s)->setText(id);
        // isVisible is true only when the parents are shown too. On another page the group would
        // read as hidden for both identifiers.
        w.pgsConfPDA->setCurrentIndex(4);
        EXPECT_EQ(w.grpIntegracaoSAP->isVisible(), mostra) << id.toStdString();
    }
}

// Excluir asks first (Yes the default); No keeps the row, Yes deletes it and leaves Novo.
TEST(TfrmPdasConfig, ExcluirAsksAndDeletesTheCompanysRow)
{
    Janela j;
    TfrmPdasConfig w;
    w.show();
    // Queries the table on each call, so the same lambda serves before and after the deletion.
    const auto linhas = [&j] {
        return j.db().scalar(u"SELECT COUNT(*) FROM PDAS_CONFIG WHERE COD_EMP = 1"_s).toInt();
    };
    // The answer is set beforehand because the question is asked inside ExcluirExecute.
    j.caixas.answerNo();
    w.ExcluirExecute();
    EXPECT_EQ(j.caixas.texts(), QStringList{u"Deseja realmente excluir este Registro?"_s});
    EXPECT_EQ(linhas(), 1);
    j.caixas.clear();
    j.caixas.answerYes();
    w.ExcluirExecute();
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(w.Novo->isEnabled());
    EXPECT_FALSE(w.Excluir->isEnabled());
}
