/*
 * Checks the audit page of TfrmGerCobEscr, which lists the remittance and return files kept in the
 * database and downloads them again. The fixture stores one file of each kind through
 * GravaAuditoriaRemRet, enters the company and replaces the static file opener with one that only
 * records names. The tests then search with different filters, follow the caption of the shared
 * actGerar action as the selection changes, and compare the downloaded bytes with the stored ones.
 * Both static hooks and the login are undone when the fixture ends.
 */
#include "collection/ui/frm_ger_cob_escr.h"

#include "collection/auditoria_rem_ret.h"
#include "collection/collection_schema.h"
#include "collection/ui/tests/contexto_janela.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "receivables/receivables_schema.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branches 1 and 2, users 1 "Ana Souza" and 2 "Bruno"; on 01/12/2026 (the server's
// day) Ana remitted a file of branch 1 and Bruno captured a return of branch 2 with its report.
struct AuditoriaJanelaFixture {
    // Declared before db, because members are initialised in declaration order and the reference
    // is taken from this object.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    collection::registerCollectionSchema,
                                    receivables::registerReceivablesSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    // A QPointer becomes null if the window is deleted elsewhere, so the destructor does not pass
    // on a dangling pointer.
    QPointer<QWidget> janela;
    QStringList abertos;
    // The length is given explicitly: 13 bytes, including one outside ASCII and a line break, so
    // any text conversion on the way would show up.
    const QByteArray remessa = QByteArray("01REMESSA\xC7\r\n9", 13);
    // Contains a zero byte at position 10 of 11; without the explicit length the array would stop
    // after 9 bytes.
    const QByteArray pdf = QByteArray("%PDF-1.4\n\x00\x01", 11);

    AuditoriaJanelaFixture()
    {
        // Sets the day the page proposes as its default period; both records below fall on it, at
        // 09:00 and 11:00.
        db.setFixedClock(QDateTime(QDate(2026, 12, 1), QTime(16, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL) VALUES"
                " (1, 1, 'Ana Souza', 'N'),"
                " (1, 2, 'Bruno', 'N')"_s);
        AuditoriaRemRet r;
        r.codEmp = 1;
        r.codDiv = 1;
        r.codUsr = 1;
        r.dtHr = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
        r.dir = u"C:\\REM\\REMESSA.TXT"_s;
        r.qtdBol = 2;
        r.tipo = u"REM"_s;
        r.arquivo = remessa;
        GravaAuditoriaRemRet(db, r);
        // The same record is reused, so fields not set again keep their values. The return
        // therefore holds the same file bytes as the remittance, and only this second record has a
        // report.
        r.codDiv = 2;
        r.codUsr = 2;
        r.dtHr = QDateTime(QDate(2026, 12, 1), QTime(11, 0));
        r.dir = u"C:\\RET\\CB0112.RET"_s;
        r.tipo = u"RET"_s;
        r.dirPdf = u"C:\\Tarvo\\Log_Cap_Bol\\033_101_CB0112_01_12_26_11_00_00.PDF"_s;
        r.arquivoPdf = pdf;
        GravaAuditoriaRemRet(db, r);
        collection::testing::EntraNaEmpresa(db);
        // The opener is static and captures this fixture, so the destructor has to replace it.
        // Only the file name is kept, as the folder differs on each run.
        TfrmGerCobEscr::setAbridorArquivo([this](const QString &c) {
            abertos << QFileInfo(c).fileName();
            return true;
        });
    }
    ~AuditoriaJanelaFixture()
    {
        TfrmGerCobEscr::setAbridorArquivo({});
        collection::testing::SaiDaEmpresa(janela);
    }
    TfrmGerCobEscr *abreNaAuditoria()
    {
        // The window is not held by a unique_ptr here; janela tracks it and SaiDaEmpresa receives
        // it at the end.
        auto *w = collection::testing::Mostra(new TfrmGerCobEscr(db, nullptr), janela);
        w->pgcPrincipal->setCurrentWidget(w->tbsAuditoria);
        return w;
    }
    static int linhas(TfrmGerCobEscr *w) { return w->dbgAuditoria->model()->rowCount(); }
};

} // namespace

TEST(FrmGerCobEscrAuditoria, ListsTheKeptFilesWithThePagesCaptionsAndFits)
{
    AuditoriaJanelaFixture f;
    TfrmGerCobEscr *w = f.abreNaAuditoria();
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmGerCobEscr.tbsAuditoria"_s);
    EXPECT_EQ(w->actGerar->text(), u"Visualizar"_s);
    EXPECT_FALSE(w->actImprimir->isVisible());
    // Both dates come from the fixed clock of 1 December 2026, not from the machine running the
    // test.
    EXPECT_EQ(w->dtpDataIniAuditoria->date(), QDate(2026, 12, 1));
    EXPECT_EQ(w->dtpDataFimAuditoria->date(), QDate(2026, 12, 1));
    EXPECT_TRUE(w->rdbAudAmbos->isChecked());
    EXPECT_TRUE(w->cbbFilialAuditoria->currentText().startsWith(u"000"_s));

    w->btnConsultarAuditoria->click();
    ASSERT_EQ(AuditoriaJanelaFixture::linhas(w), 2);
    QStringList titulos;
    for (int c = 0; c < w->dbgAuditoria->model()->columnCount(); ++c)
        titulos << w->dbgAuditoria->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Data"_s, u"Usuário ERP"_s, u"Filial"_s, u"Qtd.Bol"_s,
                                    u"Tipo"_s, u"EstaçãoTrabalho"_s, u"UsuárioWindows"_s}));
    EXPECT_EQ(w->actGerar->text(), u"Dados da Remessa"_s); // the first row is the remittance
    // Row 1 is Bruno's return, so the same action now offers the liquidation report.
    w->dbgAuditoria->selectRow(1);
    EXPECT_EQ(w->actGerar->text(), u"Relatório de liquidação"_s);

    w->rdbAudRetorno->setChecked(true);
    // "bru" finds "Bruno": part of the name is enough and case does not matter.
    w->edtUsuarioAuditoria->setText(u"bru"_s);
    w->btnConsultarAuditoria->click();
    EXPECT_EQ(AuditoriaJanelaFixture::linhas(w), 1);
    // The filter still asks for returns, and Ana only sent a remittance, so the filters combine to
    // no rows.
    w->edtUsuarioAuditoria->setText(u"ana"_s);
    w->btnConsultarAuditoria->click();
    EXPECT_EQ(AuditoriaJanelaFixture::linhas(w), 0);
    w->rdbAudAmbos->setChecked(true);
    // The user filter is still "ana"; with both kinds allowed and branch 001 chosen, her
    // remittance is the one row left.
    w->cbbFilialAuditoria->setCurrentIndex(w->cbbFilialAuditoria->findText(u"001"_s, Qt::MatchStartsWith));
    w->btnConsultarAuditoria->click();
    EXPECT_EQ(AuditoriaJanelaFixture::linhas(w), 1);

    // Leaving the page gives the page's own caption back.
    w->pgcPrincipal->setCurrentWidget(w->tbsRemessa);
    EXPECT_EQ(w->actGerar->text(), u"Gerar"_s);
}

TEST(FrmGerCobEscrAuditoria, DownloadsTheChosenRowsFilesAndOpensThem)
{
    AuditoriaJanelaFixture f;
    TfrmGerCobEscr *w = f.abreNaAuditoria();
    w->btnConsultarAuditoria->click();
    w->dbgAuditoria->selectRow(1);
    QTemporaryDir pasta;
    ui::ScriptedFilePicker picker;
    // The answer is set before the action runs, because the folder is asked for while trigger() is
    // executing.
    picker.choose(pasta.path());
    w->actGerar->trigger();
    ASSERT_EQ(picker.pedidos().size(), 1);
    EXPECT_EQ(picker.pedidos()[0].titulo,
              u"Selecione uma pasta para download dos arquivos de Remessa/Retorno."_s);
    // The download keeps only the last part of the stored Windows path: "C:\RET\CB0112.RET"
    // becomes "CB0112.RET" in the chosen folder.
    QFile ret(QDir(pasta.path()).filePath(u"CB0112.RET"_s));
    QFile relatorio(QDir(pasta.path()).filePath(u"033_101_CB0112_01_12_26_11_00_00.PDF"_s));
    ASSERT_TRUE(ret.open(QIODevice::ReadOnly));
    ASSERT_TRUE(relatorio.open(QIODevice::ReadOnly));
    // Compared with remessa because both records were stored with the same file content.
    EXPECT_EQ(ret.readAll(), f.remessa);
    EXPECT_EQ(relatorio.readAll(), f.pdf);
    EXPECT_EQ(f.abertos, (QStringList{u"CB0112.RET"_s, u"033_101_CB0112_01_12_26_11_00_00.PDF"_s}));

    // The folder is remembered; a cancelled choice writes and opens nothing.
    f.abertos.clear();
    w->dbgAuditoria->selectRow(0);
    // An empty path is how the picker reports a cancelled choice.
    picker.choose(QString());
    w->actGerar->trigger();
    ASSERT_EQ(picker.pedidos().size(), 2);
    // The second request starts in the folder used before, with a trailing slash added.
    EXPECT_EQ(picker.pedidos()[1].inicio, pasta.path() + u"/"_s);
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath(u"REMESSA.TXT"_s)));
    EXPECT_TRUE(f.abertos.isEmpty());

    // A double click downloads too; a remittance has no report.
    picker.choose(pasta.path());
    // Emits the view's signal directly, which tests the connection without simulating mouse
    // positions.
    w->dbgAuditoria->doubleClicked(w->dbgAuditoria->model()->index(0, 0));
    EXPECT_TRUE(QFile::exists(QDir(pasta.path()).filePath(u"REMESSA.TXT"_s)));
    EXPECT_EQ(f.abertos, QStringList{u"REMESSA.TXT"_s});
}
