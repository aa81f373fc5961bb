#include "admin/admin_schema.h"
#include "admin/ui/frm_apoio_browser.h"
#include "admin/ui/frm_auditoria.h"
#include "admin/ui/frm_backup.h"
#include "admin/ui/frm_fr_atualizacao.h"
#include "admin/ui/frm_mnu_morvic_rel.h"
#include "admin/ui/frm_ry_query.h"
#include "admin/ui/modelo_linhas.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/app_home.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/pivot_grid.h"
#include "framework/testing/fake_ftp_server.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_exporter.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sodium.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// Shared by the tests that expect the refusal, so the query and backup windows are held to the
// very same wording.
const QString apenasAdministrador =
    u"Esta operação é permitida somente ao administrador do sistema."_s;

// Company 1: ANA (1) holds the administrator right, BRUNO (2) does not; two stored commands.
struct Ferramentas {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, admin::registerAdminSchema}};
    // A reference into `t`, which has to be declared first so that it exists when this is bound.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    ui::ScriptedFilePicker arquivos;
    QTemporaryDir casa;
    // Collects the paths handed to the file opener, so a test can check what would have been
    // opened without starting a program.
    QStringList abertos;

    Ferramentas()
    {
        // Points the home folder at the temporary directory, so files such as Result.slk are
        // written there and vanish with the fixture.
        setHomeFolder(casa.path());
        ui::setExportedFileOpener([this](const QString &p) { abertos << p; });
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        // The update test depends on this trade name: it is the key looked for in the server's
        // versao.ini.
        empresa.tradeName = u"DISTRIBUIDORA SUL"_s;
        db::TRyApplicationContext::SetCompanyData(empresa);
        entra(1, u"ANA"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA', 'S'), (1, 2, 'BRUNO', 'S')"_s);
        // The administrator right is an ordinary menu grant, item 99/1 of 'Principal'. Only user 1
        // receives it below, which is all that separates ANA from BRUNO in these tests.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                " ('Principal', 99, 1, 'Administrador do sistema')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, 1, 'Principal', 99, 1)"_s);
        // The second command is a write, stored so that a test can show it is refused. The window
        // lists the commands by name, so 'Apagar usuários' comes first there although it is
        // inserted last.
        db.exec(u"INSERT INTO AP_INSSQL (NOME_AMIG, INS_SQL) VALUES ('Usuários',"
                " 'SELECT COD_USER, NOME FROM TUSUARIOS ORDER BY COD_USER'),"
                " ('Apagar usuários', 'DELETE FROM TUSUARIOS')"_s);
    }
    ~Ferramentas()
    {
        // The opener captures `this`, and the context holds a pointer to `db`. Both are dropped
        // here, in the destructor body, while the members still exist.
        ui::setExportedFileOpener({});
        db::TRyApplicationContext::ResetForTesting();
    }
    // Replaces the current user without touching the company, so a test can change user in the
    // middle, even with a window already open.
    void entra(int usuario, const QString &nome)
    {
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = usuario;
        u.name = nome;
        db::TRyApplicationContext::SetUserData(u);
    }
    template <typename W> std::unique_ptr<W> janela()
    {
        auto w = std::make_unique<W>(db, nullptr);
        // The unique_ptr owns the window. With delete-on-close left on, closing it would free it a
        // first time and the pointer a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Counts the users of all companies. It stays at the two seeded rows as long as no DELETE got
    // through.
    int usuarios() { return db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS"_s).toInt(); }
};

} // namespace

// Follows one window through a successful query, a refused write, a server error, the object list
// and an export. The order matters, as the log count further down covers the commands run before
// it.
TEST(TfrmRyQuery, RunsOneSelectReadOnlyAndShowsTheServersRefusal)
{
    Ferramentas f;
    auto w = f.janela<TfrmRyQuery>();
    EXPECT_EQ(w->windowTitle(), u":: Tarvo - Query ::"_s);
    EXPECT_TRUE(f.caixas.empty());
    w->mmQuery->setPlainText(u"SELECT COD_USER, NOME FROM TUSUARIOS ORDER BY COD_USER"_s);
    w->actExecutar->trigger();
    EXPECT_EQ(w->resultado().rowCount(), 2);
    EXPECT_EQ(w->lblRows->text(), u"2 rows"_s);
    EXPECT_EQ(w->stbPainel0->text(), u"Comando executado com sucesso."_s);
    EXPECT_FALSE(w->resultado().flags(w->resultado().index(0, 0)) & Qt::ItemIsEditable);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRyQuery"_s);

    // Only the selected line runs; a write is refused and nothing changes.
    w->mmQuery->setPlainText(u"DELETE FROM TUSUARIOS\nSELECT 1"_s);
    // Selects from the start of the text to the end of the first line, so the DELETE is what runs.
    // Had the whole text or the second line been taken, the refusal expected below would not be
    // about this line alone.
    QTextCursor c = w->mmQuery->textCursor();
    c.setPosition(0);
    c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    w->mmQuery->setTextCursor(c);
    w->actExecutar->trigger();
    EXPECT_TRUE(f.caixas.last().text.startsWith(u"ANA, não é possível executar"_s));
    // The refusal also clears the success text left in the status panel by the first query.
    EXPECT_EQ(w->stbPainel0->text(), QString());
    EXPECT_EQ(f.usuarios(), 2);

    w->mmQuery->setPlainText(u"SELECT X FROM NAO_EXISTE"_s);
    w->actExecutar->trigger();
    // A server error switches to the messages page, where the text is only required not to be
    // empty because its wording depends on the database.
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsMessages);
    EXPECT_FALSE(w->mmResults->toPlainText().isEmpty());
    EXPECT_EQ(w->stbPainel0->text(), u"Erro na execução."_s);
    // Three commands have been triggered by now and two rows are logged, so one of the three
    // leaves no trace in the log.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TLOG_RYQUERY"_s).toInt(), 2);

    // F1: the object list; "Exportar Excel" writes Result.slk in the home folder and opens it.
    w->actAjuda->trigger();
    // More than three rows proves that the result was replaced, since the last successful query
    // gave two.
    EXPECT_GT(w->resultado().rowCount(), 3);
    f.caixas.answerYes();
    w->actExport->trigger();
    // An ASSERT, because a missing or different path makes the check of the file pointless.
    ASSERT_EQ(f.abertos, QStringList{homePath(u"Result.slk"_s)});
    EXPECT_TRUE(QFile::exists(homePath(u"Result.slk"_s)));
}

// Covers both barriers: the action is disabled on opening, and the handler itself refuses when it
// is called.
TEST(TfrmRyQuery, AUserWithoutTheAdministratorRightRunsNothing)
{
    Ferramentas f;
    f.entra(2, u"BRUNO"_s);
    auto w = f.janela<TfrmRyQuery>();
    EXPECT_EQ(f.caixas.texts(), QStringList{apenasAdministrador});
    EXPECT_FALSE(w->actExecutar->isEnabled());
    w->mmQuery->setPlainText(u"SELECT 1"_s);
    // Calls the handler directly, because trigger() on a disabled action does nothing and would
    // leave the handler's own check untested.
    w->actExecutarExecute();
    EXPECT_EQ(f.caixas.last().text, apenasAdministrador);
    EXPECT_EQ(w->resultado().rowCount(), 0);
}

// Goes through the states of an export in order: nothing searched yet, a refused command, a
// cancelled dialog and a finished file. Each step relies on the window state left by the one
// before.
TEST(TfrmApoioBrowser, RunsAStoredCommandExportsItAndOffersTheMail)
{
    Ferramentas f;
    auto w = f.janela<TfrmApoioBrowser>();
    EXPECT_EQ(w->windowTitle(), u":: Apoio Browser ::"_s);
    ASSERT_EQ(w->cbbComandoSQL->count(), 2);
    EXPECT_EQ(w->cbbComandoSQL->currentText(), u"Apagar usuários"_s);
    w->ExportTxt1->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Nenhuma pesquisa executada!"_s);
    // the stored write is refused
    w->btnPesqComClick();
    EXPECT_EQ(f.caixas.last().text,
              u"O texto SQL configurado deve ser uma única consulta SELECT."_s);
    EXPECT_EQ(f.usuarios(), 2);
    w->cbbComandoSQL->setCurrentIndex(1);
    w->btnPesqComClick();
    ASSERT_EQ(w->resultado().rowCount(), 2);
    EXPECT_EQ(w->dbgResultPesq->editTriggers(), QAbstractItemView::NoEditTriggers);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmApoioBrowser"_s);

    // A cancelled dialog writes nothing; an export then asks about the mail.
    const qsizetype antes = f.caixas.count();
    // No file name was queued, so the picker acts as cancelled. The unchanged message count shows
    // that neither a success text nor the mail question follows.
    w->ExportTxt1->trigger();
    EXPECT_EQ(f.caixas.count(), antes);
    const QString arquivo = f.casa.filePath(u"usuarios.txt"_s);
    f.arquivos.choose(arquivo);
    f.caixas.answerYes();
    w->ExportTxt1->trigger();
    // Looks at the last two messages only, since earlier steps have already left theirs in the
    // list.
    EXPECT_EQ(f.caixas.texts().mid(f.caixas.count() - 2),
              (QStringList{u"Exportação Concluída."_s,
                           u"Deseja realizar o envio do arquivo por email ?"_s}));
    QFile texto(arquivo);
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    // Each value is followed by a semicolon, the last one included, and lines are separated by
    // CRLF with none after the final row. The file is opened without text mode, so the line ends
    // are compared as written.
    EXPECT_EQ(texto.readAll(), QByteArray("COD_USER;NOME;\r\n1;ANA;\r\n2;BRUNO;"));
    ASSERT_TRUE(w->email);
    EXPECT_EQ(w->email->windowTitle(), u":: Apoio Browser - Envio por Email ::"_s);
    EXPECT_EQ(w->email->edtAssuntoEmail->text(), u"Envio de Tabela"_s);
    tarvo::testing::expectFitsClerkScreens(w->email.data(), u"TfrmApoioBrowserEmail"_s);
    // No recipient was typed, so the click must end in a message and not in a sending.
    w->email->tlbEnviarClick();
    EXPECT_EQ(f.caixas.last().text, u"Informe o email do destinatário."_s);
    w->email->close();
}

// Takes the backup twice with the right user's file choice and then changes user with the window
// still open, which shows that the right is tested when the action runs and not just on opening.
TEST(TfrmBackup, ACancelledDialogStartsNothingAndACopyIsReported)
{
    Ferramentas f;
    auto w = f.janela<TfrmBackup>();
    EXPECT_EQ(w->windowTitle(), u":: Backup do Sistema ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmBackup"_s);
    w->actBackup->trigger();
    // A cancelled dialog is silent: no message and no progress animation left showing.
    EXPECT_TRUE(f.caixas.empty());
    EXPECT_FALSE(w->aniProgresso->isVisible());
    const QString arquivo = f.casa.filePath(u"sistema.bkp"_s);
    f.arquivos.choose(arquivo);
    w->actBackup->trigger();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Backup do sistema concluído com êxito!"_s});
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_FALSE(w->aniProgresso->isVisible());
    // without the right: refused, nothing written
    f.entra(2, u"BRUNO"_s);
    // The earlier copy has to go first, otherwise its presence would look like a backup made
    // without the right.
    QFile::remove(arquivo);
    f.arquivos.choose(arquivo);
    w->actBackup->trigger();
    EXPECT_EQ(f.caixas.last().text, apenasAdministrador);
    EXPECT_FALSE(QFile::exists(arquivo));
}

// Covers both pages of the window, first the accesses with their detail and date search, then the
// change log with its export.
TEST(TfrmAuditoria, SearchesTheCompanysUsageAndPivotsItsChangeLog)
{
    Ferramentas f;
    const QString uso = u"INSERT INTO TAUDITORIA_USUARIOS (COD_EMP, USUARIO, DATA, HORA, ROTINA,"
                        " ESTACAO) VALUES (?, ?, ?, ?, 'Principal > Backup', 'PC1')"_s;
    const QDateTime dia(QDate(2024, 3, 1), QTime(8, 15));
    // The two usage rows differ only in the company, so the single row expected later proves the
    // filter by company 1.
    f.db.exec(uso, {1, u"ANA"_s, dia, u"08:15:00"_s});
    f.db.exec(uso, {2, u"ANA"_s, dia, u"08:15:00"_s});
    app::GravaLogTabela(f.db, u"Clientes"_s, u"TCLIENTES"_s, u"ANA"_s, u"SALVAR"_s, dia,
                        u"NOME: A|"_s, u"NOME: B|"_s);
    auto w = f.janela<TfrmAuditoria>();
    EXPECT_EQ(w->windowTitle(), u":: Auditoria de Acesso ::"_s);
    w->TodosRegistros();
    ASSERT_EQ(w->acessos().rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmAuditoria"_s);
    // Opens the detail of the first listed row. The text shows the station as the place of access
    // and the date without its time, with the hour taken from its own column.
    w->AbreRotina(0);
    ASSERT_TRUE(w->rotina);
    EXPECT_EQ(w->rotina->mmRotina->toPlainText(),
              u"Usuario: ANA\nLocal de acesso: PC1\nData: 2024-03-01\nHora: 08:15:00\nRotina:"
              " Principal > Backup"_s);
    w->rotina->close();

    w->rbData->setChecked(true);
    w->btnPesquisaData->click();
    EXPECT_EQ(f.caixas.last().text, u"Informe a data inicial"_s);
    // 31 February fits the dd/mm/yy pattern but is no calendar date, so this reaches the date
    // check and not just a check of the format.
    w->edtDataIni->setText(u"31/02/24"_s);
    w->btnPesquisaData->click();
    EXPECT_EQ(f.caixas.last().text, u"A data 31/02/24 é inválida."_s);
    // The same day at both ends still finds the row whose date was stored with the time 08:15, so
    // the end day counts beyond its midnight.
    w->edtDataIni->setText(u"01/03/24"_s);
    w->edtDataFim->setText(u"01/03/24"_s);
    w->btnPesquisaData->click();
    EXPECT_EQ(w->acessos().rowCount(), 1);

    // The change log: nothing to export before a search, and no dialog asked.
    w->pgcAuditoria->setCurrentIndex(1);
    w->btnExportar->click();
    EXPECT_EQ(f.caixas.last().text, u"Não há dados a serem exportados!"_s);
    // An empty request list shows that the refusal comes before the file dialog, not after the
    // user has picked a name.
    EXPECT_TRUE(f.arquivos.pedidos().isEmpty());
    w->dtpIni->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // The log is filtered by date and time, so the end is set to 23:59 to take in the entry
    // stamped 08:15.
    w->dtpFim->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(23, 59)));
    w->btnPesquisarLog->click();
    ASSERT_EQ(w->pvgLog->rows().size(), 1);
    // Only the first six headings are fixed here; what follows them is not compared.
    EXPECT_EQ(w->pvgLog->table().headers.mid(0, 6),
              (QStringList{u"Data"_s, u"Rotina"_s, u"Ação"_s, u"Data/Hora"_s,
                           u"Registro Anterior"_s, u"Registro Atual"_s}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmAuditoria_log"_s);
    const QString planilha = f.casa.filePath(u"log.xlsx"_s);
    f.caixas.answerYes();
    f.arquivos.choose(planilha);
    w->btnExportar->click();
    EXPECT_TRUE(QFile::exists(planilha));
}

// Runs an update from a local FTP server twice, once with a package whose signature does not
// verify and once with a wrong password. In both cases the program must go on running and the
// action must be usable again.
TEST(TfrmFRAtualizacao, NeverHandsOffAPackageWhoseSignatureFailsAndAlwaysEnablesTheButton)
{
    Ferramentas f;
    tarvo::testing::FakeFtpServer ftp{u"atualiza"_s, u"s3nha"_s};
    QByteArray publica(crypto_sign_PUBLICKEYBYTES, 0), secreta(crypto_sign_SECRETKEYBYTES, 0);
    // sodium_init gives 0 on first use, 1 when already initialised and -1 on failure, so anything
    // from zero up is accepted.
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publica.data()),
                        reinterpret_cast<unsigned char *>(secreta.data()));
    ftp.putFile(u"PAC/versao.ini"_s, "[EMPRESA]\nDISTRIBUIDORA SUL=ERPV11_18_16_1\n");
    ftp.putFile(u"PAC/ERPV11_18_16_1/ERPV11_18_16_1.rys"_s, QByteArray(500, 'p'));
    // Has the exact length of a signature but was not made with the key, so the refusal comes from
    // the verification and not from a wrong size.
    ftp.putFile(u"PAC/ERPV11_18_16_1/ERPV11_18_16_1.rys.sig"_s, QByteArray(crypto_sign_BYTES, 's'));
    admin::ConfigAtualizacao config;
    config.ftp = FtpConfig::fromAddress(ftp.address(), u"atualiza"_s, u"s3nha"_s);
    config.pasta = u"PAC"_s;
    config.chavePublica = publica;
    config.comando = u"/bin/true"_s;
    config.pastaLocal = f.casa.filePath(u"Atualizacoes"_s);

    auto w = f.janela<TfrmFRAtualizacao>();
    int encerrado = 0;
    // Takes the place of ending the program, so a handoff shows up as a count and the test process
    // survives.
    w->encerraPrograma = [&] { ++encerrado; };
    w->setConfiguracao(config);
    w->setVersaoAtual(u"11.18.16.0"_s);
    EXPECT_EQ(w->windowTitle(), u" :: Atualizações Automáticas ::"_s);
    EXPECT_EQ(w->lblVerAtual->text(), u"Versão Atual: 11.18.16.0"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFRAtualizacao"_s);
    // "No" starts nothing
    f.caixas.answerNo();
    w->actVerificarAtualizacoes->trigger();
    // No command reached the server, so the question comes before the connection.
    EXPECT_TRUE(ftp.commands().isEmpty());
    f.caixas.answerYes();
    w->actVerificarAtualizacoes->trigger();
    EXPECT_TRUE(f.caixas.last().text.startsWith(u"A assinatura do pacote de atualizações"_s));
    EXPECT_EQ(encerrado, 0);
    EXPECT_TRUE(w->actVerificarAtualizacoes->isEnabled());
    // The rejected package must not stay in the local folder either.
    EXPECT_FALSE(QFile::exists(f.casa.filePath(u"Atualizacoes/ERPV11_18_16_1.rys"_s)));

    // A server error is shown and the button comes back.
    config.ftp.password = u"errada"_s;
    w->setConfiguracao(config);
    f.caixas.answerYes();
    w->actVerificarAtualizacoes->trigger();
    EXPECT_TRUE(f.caixas.last().text.startsWith(u"Erro na atualização"_s));
    EXPECT_TRUE(w->actVerificarAtualizacoes->isEnabled());
}

// A package chosen by hand is handed off only when its manifest is signed for its name and it
// is not older than the running version; a refusal says why and starts nothing.
TEST(TfrmFRAtualizacao, AHandChosenPackageIsHandedOffOnlyAsSignedAndNeverOlder)
{
    Ferramentas f;
    QByteArray publica(crypto_sign_PUBLICKEYBYTES, 0), secreta(crypto_sign_SECRETKEYBYTES, 0);
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(reinterpret_cast<unsigned char *>(publica.data()),
                        reinterpret_cast<unsigned char *>(secreta.data()));
    admin::ConfigAtualizacao config;
    config.chavePublica = publica;
    config.comando = u"/bin/true"_s;
    config.pastaLocal = f.casa.filePath(u"Atualizacoes"_s);
    ASSERT_TRUE(QDir().mkpath(config.pastaLocal));
    // Writes a package and its signature file, and lets the signed name differ from the file name.
    // With ("ERPV11_18_17_0", "ERPV11_18_15_0") the bytes are properly signed, but for another
    // package. Both files are closed when the lambda returns, so the window reads them complete.
    const auto grava = [&](const QString &nome, const QString &assinadoComo) {
        const QString arquivo = QDir(config.pastaLocal).filePath(nome + u".rys"_s);
        const QByteArray bytes(700, 'p');
        QFile pacote(arquivo), sig(arquivo + u".sig"_s);
        // An EXPECT, because ASSERT returns without a value and cannot be used in a lambda that
        // returns a string.
        EXPECT_TRUE(pacote.open(QIODevice::WriteOnly) && sig.open(QIODevice::WriteOnly));
        pacote.write(bytes);
        sig.write(AssinaPacote(assinadoComo, bytes, secreta));
        return arquivo;
    };
    auto w = f.janela<TfrmFRAtualizacao>();
    int encerrado = 0;
    w->encerraPrograma = [&] { ++encerrado; };
    w->setConfiguracao(config);
    w->setVersaoAtual(u"11.18.16.0"_s);

    f.arquivos.choose(grava(u"ERPV11_18_15_0"_s, u"ERPV11_18_15_0"_s));
    f.caixas.answerYes();
    w->imgPacote->click();
    EXPECT_EQ(f.caixas.last().text,
              u"O pacote de atualizações ERPV11_18_15_0 é da versão 11_18_15_0, anterior à versão"
              " instalada 11.18.16.0. O pacote não será usado."_s);
    // The file name promises 11_18_17_0, which would pass the version check, while the signature
    // belongs to 11_18_15_0. Renaming an old package is therefore not enough to get it accepted.
    f.arquivos.choose(grava(u"ERPV11_18_17_0"_s, u"ERPV11_18_15_0"_s));
    f.caixas.answerYes();
    w->imgPacote->click();
    EXPECT_EQ(f.caixas.last().text,
              u"O pacote de atualizações ERPV11_18_17_0 foi assinado com o nome ERPV11_18_15_0. O"
              " pacote não será usado."_s);
    // Checked after both refusals, so the 1 expected at the end can only come from the last
    // package.
    EXPECT_EQ(encerrado, 0);
    EXPECT_TRUE(w->actVerificarAtualizacoes->isEnabled());

    // Name, signature and version all agree here, so this one is handed over and the program is
    // told to end exactly once.
    f.arquivos.choose(grava(u"ERPV11_18_17_0"_s, u"ERPV11_18_17_0"_s));
    f.caixas.answerYes();
    w->imgPacote->click();
    EXPECT_EQ(encerrado, 1);
}

// Checks how flat grant rows become a tree, then how a click behaves on a folder, on the expanding
// click and on a report.
TEST(TfrmMnuMorvicRel, ListsTheUsersGrantedFoldersAndReportsOfTheCompany)
{
    Ferramentas f;
    const QString concede = u"INSERT INTO TMORVICREL_USUARIOS (COD_EMP, COD_USER, ITEM_ID, FOLDER_ID,"
                            " ITEM_NAME) VALUES (?, ?, ?, ?, ?)"_s;
    // A row with item 0 describes the folder itself, with "-->" before its name; rows with another
    // item are reports in the folder given by FOLDER_ID.
    f.db.exec(concede, {1, 1, 0, 1, u"-->Vendas"_s});
    f.db.exec(concede, {1, 1, 11, 1, u"Vendas por Vendedor"_s});
    f.db.exec(concede, {1, 1, 12, 1, u"Curva ABC"_s});
    // Folder 0 has no folder row, so this report is placed at the top level beside the folders.
    f.db.exec(concede, {1, 1, 30, 0, u"Avulso"_s});
    // This row belongs to another company and the next to another user. With either let through,
    // the top level would hold more than two entries.
    f.db.exec(concede, {2, 1, 0, 2, u"-->Outra Empresa"_s});
    f.db.exec(concede, {1, 2, 0, 3, u"-->De Outro Usuário"_s});
    TfrmMnuMorvicRel w(f.db, nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Gerador de Relatórios ::"_s);
    QTreeWidget *arvore = w.menu();
    ASSERT_EQ(arvore->topLevelItemCount(), 2);
    // Entries are in name order: "Avulso" precedes "Vendas", and inside the folder "Curva ABC"
    // precedes the report inserted before it.
    EXPECT_EQ(arvore->topLevelItem(0)->text(0), u"Avulso"_s);
    QTreeWidgetItem *vendas = arvore->topLevelItem(1);
    EXPECT_EQ(vendas->text(0), u"Vendas"_s);
    ASSERT_EQ(vendas->childCount(), 2);
    EXPECT_EQ(vendas->child(0)->text(0), u"Curva ABC"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmMnuMorvicRel"_s);
    // A folder opens nothing; the click that expands it is swallowed; a report then says the
    // explorer is missing.
    arvore->setCurrentItem(vendas);
    w.menuClick();
    EXPECT_TRUE(f.caixas.empty());
    // Expanding arms the window to ignore one click. That is why the first menuClick on the report
    // below is silent and the second one gives the message.
    vendas->setExpanded(true);
    arvore->setCurrentItem(vendas->child(1));
    w.menuClick();
    EXPECT_TRUE(f.caixas.empty());
    w.menuClick();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Erro: O explorador de relatórios não está disponível."_s});
}
