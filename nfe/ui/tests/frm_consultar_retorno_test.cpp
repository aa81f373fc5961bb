/*
 * Exercises the window that queries the answers for sent batches, from opening to moving on to the
 * next step. The environment owns the data module, the shared status and the scripted messages;
 * the window reads and changes them, and the tests look there for results. A query that succeeds
 * leaves step "I" in the status, and "Avançar" closes the window only after such a query. Pending
 * batches come from files in the batch folder, while the log rows are appended by the tests
 * directly to the data module.
 */
#include "nfe/ui/frm_consultar_retorno.h"

#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/core/app_home.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/grid_exporter.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/status_sefaz.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "nfe/ui/frm_browser_xml.h"
#include "nfe/ui/nfe_windows.h"
#include "nfe/ui/tests/nfe_ui_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// For narrow literals with accents, which are UTF-8 and would be garbled by a Latin-1 conversion.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

using Ambiente = AmbienteNFeUi;

// Works on the environment it is given, so the Ambiente must be declared before it in each test
// and so be destroyed after it.
struct Janela {
    QPointer<TfrmConsultarRetorno> form;
    explicit Janela(Ambiente &a) : form(new TfrmConsultarRetorno(a.dm, a.status))
    {
        form->resize(1280, 720);
        form->show();
    }
    ~Janela() { delete form.data(); }
    TfrmConsultarRetorno *operator->() const { return form.data(); }
};

// Appends one answered note to the log, always for batch 7. Only the first character of tipo
// chooses the message: "E" gives the rejection, anything else the authorization, so tipo must not
// be null.
void linhaLog(db::Dataset &log, const char *chave, int nf, const char *tipo)
{
    log.Append();
    log.FieldByName(u"ChaveAcesso"_s).SetValue(QString::fromLatin1(chave));
    log.FieldByName(u"NF"_s).SetValue(nf);
    log.FieldByName(u"Lote"_s).SetValue(7);
    log.FieldByName(u"Mensagem"_s).SetValue(s(*tipo == 'E' ? "Rejeição" : "Autorizado"));
    log.FieldByName(u"Tipo"_s).SetValue(QString::fromLatin1(tipo));
    log.Post();
}

} // namespace

TEST(TfrmConsultarRetorno, OpensOnTheBranchTheLastStepLeft)
{
    Ambiente a;
    // The branch left by the last step has to exist to be selected. The other tests get by with
    // branch 1.
    a.f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 2, 'Sul')"_s);
    a.status.valores.FilialEtapaNFe = 2;
    a.status.valores.EtapaNFe = u"R"_s;
    // The factory keeps a reference to the local environment, so the window may be created by name
    // only while this test is running.
    registerNfeWindows([&a] { return AmbienteNFe{&a.dm, &a.status}; });
    QPointer<QWidget> w = CriaFormPorNome(u"TfrmConsultarRetorno"_s);
    auto *form = qobject_cast<TfrmConsultarRetorno *>(w.data());
    ASSERT_NE(form, nullptr);
    form->show();
    EXPECT_EQ(form->windowTitle(), s(":: Consultar Retorno ::"));
    EXPECT_EQ(form->filialSelecionada(), 2);
    // Opening consumes the step: the "R" put in the status above is gone, while the branch was
    // used for the selection.
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_EQ(form->rdgLogConsRetorno->title(), s("Resultado da Execução Atual"));
    QStringList opcoes;
    for (QAbstractButton *b : form->opcoesLog->buttons())
        opcoes << b->text();
    EXPECT_EQ(opcoes, (QStringList{s("Erros"), s("Validados"), s("Ambos")}));
    // Id 2 is the option that shows both kinds, as the counts in the next test confirm.
    EXPECT_EQ(form->opcoesLog->checkedId(), 2);
    EXPECT_EQ(form->actAvancar->toolTip(),
              s("Avança para o processo de impressão do DANFE das notas."));
    delete w.data();
}

TEST(TfrmConsultarRetorno, ConsultarSetsTheStepAndTheLogFilterShowsErrorsOrAll)
{
    Ambiente a;
    Janela w(a);
    w->actConsultar->trigger();
    EXPECT_TRUE(a.caixas.empty()) << a.caixas.texts().join(u'\n').toStdString();
    EXPECT_EQ(a.status.valores.EtapaNFe, s("I"));
    EXPECT_TRUE(w->actConsultar->isEnabled());

    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000011000000013", 1, "O");
    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000021000000028", 2, "E");
    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000031000000033", 3, "O");
    const struct {
        int opcao;
        int linhas;
    } casos[] = {{0, 1}, {1, 2}, {2, 3}};
    // Of the three rows one is an error and two are not, so errors alone give 1 row, validated
    // notes 2 and both 3.
    for (const auto &c : casos) {
        w->opcoesLog->button(c.opcao)->click();
        EXPECT_EQ(w->eedbgrdLogValidacao->model()->rowCount(), c.linhas) << c.opcao;
    }

    // Closing clears the "I" set by the query but leaves the branch in the status for the window
    // that opens next.
    w->actFechar->trigger();
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_EQ(a.status.valores.FilialEtapaNFe, 1);
}

TEST(TfrmConsultarRetorno, AFailingRunIsShownAndTheStepDoesNotFollow)
{
    Ambiente a;
    Janela w(a);
    // A second connection plays another station and takes the step lock before the query starts.
    // The connection and the lock object both live until the test ends, so the query meets the
    // lock.
    auto outra = a.f.testDatabase().openAnother(u"estacao2"_s);
    const auto trava = TravaEtapaNFe(*outra, 1, 1);
    w->actConsultar->trigger();
    ASSERT_EQ(a.caixas.count(), 1);
    EXPECT_EQ(a.caixas.last().icon, MessageIcon::Error);
    // A failed query must not count as done, or "Avançar" would let the user through. The action
    // is enabled again for another try.
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_TRUE(w->actConsultar->isEnabled());
}

TEST(TfrmConsultarRetorno, PendingBatchesAreTheSentFilesAndTheQueryRunsWithoutAny)
{
    Ambiente a;
    const QString lotes = a.pasta.path() + u"/lotes/"_s;
    ASSERT_TRUE(QDir().mkpath(lotes));
    // The files stay empty, since the list needs only their names and times. The third name does
    // not start with LOTENV and must not be listed.
    for (const char *nome : {"LOTENV0007.xml", "LOTENV0008.xml", "NFEL0007_3524.xml"}) {
        QFile f(lotes + QLatin1String(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        Janela w(a);
        QStringList nomes;
        db::Dataset &pend = a.dm.cdsTempLotePend;
        // This walk moves the dataset's own cursor to the end, which is why First() is called
        // again before the date is read.
        for (pend.First(); !pend.Eof(); pend.Next())
            nomes << pend.FieldByName(u"NOME"_s).AsString();
        // Sorted so that the comparison does not depend on the order in which the folder was read.
        nomes.sort();
        EXPECT_EQ(nomes, (QStringList{u"LOTENV0007.xml"_s, u"LOTENV0008.xml"_s}));
        pend.First();
        // The sending time shown is the file's last modification, cut to the minute.
        EXPECT_EQ(pend.FieldByName(u"DATA_HORA"_s).AsString(),
                  QFileInfo(lotes + u"LOTENV0007.xml"_s).lastModified().toString(u"dd/MM/yy hh:mm"));
        EXPECT_EQ(w->dbgrdLotePend->model()->headerData(1, Qt::Horizontal).toString(),
                  s("Data/Hora Envio"));
        // Asked relative to the form, so the answer tells whether the bar itself was hidden,
        // whatever the state of the window. With automatic sending switched on, the next test
        // expects it to show.
        EXPECT_FALSE(w->cxpgbEnviaXML->isVisibleTo(w.form));
    }

    for (const char *nome : {"LOTENV0007.xml", "LOTENV0008.xml"})
        QFile::remove(lotes + QLatin1String(nome));
    // A new window after the files are gone: the data module is the same, so the list must be
    // emptied and not keep the two batches found before.
    Janela w(a);
    EXPECT_TRUE(a.dm.cdsTempLotePend.IsEmpty());
    w->actConsultar->trigger();
    EXPECT_TRUE(a.caixas.empty()) << a.caixas.texts().join(u'\n').toStdString();
    EXPECT_EQ(a.status.valores.EtapaNFe, s("I"));
    EXPECT_TRUE(a.dm.cdsTempLotePend.IsEmpty());
}

TEST(TfrmConsultarRetorno, AFailedAutomaticSendingIsWrittenToTheResultAndTheStepWaits)
{
    Ambiente a;
    // Set before the window is created, which must already show the progress bar when it opens.
    a.exec("UPDATE NFE_PARAMETROS SET ENVIA_XML_AUTOMATICO = 'S' WHERE NFE_COD_DIV = 1");
    // The notes' recipients cannot be read: the search of the day's notes fails.
    a.exec("DROP TABLE IF EXISTS TFORNECEDOR");
    Janela w(a);
    EXPECT_TRUE(w->cxpgbEnviaXML->isVisibleTo(w.form));
    w->actConsultar->trigger();
    // This failure goes to the result text and not to a message box, unlike the lock failure
    // above. The text has to name the table that could not be read.
    EXPECT_TRUE(a.caixas.empty()) << a.caixas.texts().join(u'\n').toStdString();
    EXPECT_TRUE(w->rchResultadoExecAtual->toPlainText().contains(u"TFORNECEDOR"_s, Qt::CaseInsensitive))
        << w->rchResultadoExecAtual->toPlainText().toStdString();
    EXPECT_EQ(a.status.valores.EtapaNFe, QString());
    EXPECT_TRUE(w->actAvancar->isEnabled());
    // The action stays enabled but answers with a message, because the failed sending left the
    // step empty.
    w->actAvancar->trigger();
    EXPECT_EQ(a.caixas.count(), 1);
}

TEST(TfrmConsultarRetorno, AvancarNeedsAQueryFirst)
{
    Ambiente a;
    Janela w(a);
    w->actAvancar->trigger();
    ASSERT_EQ(a.caixas.count(), 1);
    EXPECT_EQ(a.caixas.texts().constFirst(),
              s("É necessário consultar o retorno dos lotes para avançar para o próximo passo!"));
    EXPECT_TRUE(w->isVisible());

    w->actConsultar->trigger();
    // Empties the refusal of the first attempt, so that the check after the second one is about
    // that attempt alone.
    a.caixas.clear();
    w->actAvancar->trigger();
    EXPECT_TRUE(a.caixas.empty());
    // The window is closed but not deleted, so it can still be asked here.
    EXPECT_FALSE(w->isVisible());
}

TEST(TfrmConsultarRetorno, TheLogExportsAsSylkAndOpens)
{
    Ambiente a;
    Janela w(a);
    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000011000000013", 1, "O");
    QStringList abertos;
    // Replaces the opening of the exported file, so no outside program starts. The hook writes to
    // a local list and is therefore cleared right after the export.
    ui::setExportedFileOpener([&abertos](const QString &path) { abertos << path; });
    w->actExportar->trigger();
    ui::setExportedFileOpener({});
    EXPECT_EQ(abertos, QStringList{homePath(u"LogValidacao.slk"_s)});
    QFile f(homePath(u"LogValidacao.slk"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray sylk = f.readAll();
    // A SYLK file begins with an ID record.
    EXPECT_TRUE(sylk.startsWith("ID;")) << sylk.left(40).toStdString();
    // All 44 digits must arrive as they are; a key treated as a number would lose its last digits.
    EXPECT_TRUE(sylk.contains("35240512345678000195550010000000011000000013"));
    EXPECT_EQ(w->actExportar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

TEST(TfrmConsultarRetorno, ADoubleClickOnAnAnsweredBatchShowsItsFile)
{
    Ambiente a;
    const QString lotes = a.pasta.path() + u"/lotes/"_s;
    ASSERT_TRUE(QDir().mkpath(lotes));
    {
        // The file is closed at the end of this block, so its content is on disk before the window
        // reads it.
        QFile f(lotes + u"LOTCONS0007.xml"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<retConsReciNFe><cStat>104</cStat></retConsReciNFe>");
    }
    Janela w(a);
    db::Dataset &cons = a.dm.cdsTempLoteCons;
    // The appended row is the current one after Post, and the double click takes the file name
    // from it.
    cons.Append();
    cons.FieldByName(u"NOME"_s).SetValue(u"LOTCONS0007.xml"_s);
    cons.FieldByName(u"MOTIVO"_s).SetValue(u"Lote processado"_s);
    cons.Post();
    QString mostrado;
    // The double click returns only after the viewer is closed, so the visit is scheduled
    // beforehand and runs inside the viewer's event loop. It copies the text and closes the
    // viewer, which lets the call below return. If no viewer is found, the string stays empty and
    // the comparison fails.
    QTimer::singleShot(0, [&mostrado] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *viewer = qobject_cast<TfrmBrowser *>(top); viewer && viewer->isVisible()) {
                mostrado = viewer->texto->toPlainText();
                viewer->close();
            }
    });
    w->dbgrdPesqSEFAZDblClick();
    EXPECT_EQ(mostrado, u"<retConsReciNFe><cStat>104</cStat></retConsReciNFe>"_s);
}

TEST(TfrmConsultarRetorno, Picture)
{
    Ambiente a;
    Janela w(a);
    // One coloured line and one holding a carriage return, plus a log row of each kind, so that
    // the picture shows the window filled.
    w->AdicionaLinhaResultado(s("Conectando no SEFAZ/SP .... "), Qt::darkGreen);
    w->AdicionaLinhaResultado(s("Lote Processado : 0007\rMotivo : Lote processado"));
    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000011000000013", 1, "O");
    linhaLog(a.dm.cdsLogConsRetorno, "35240512345678000195550010000000021000000028", 2, "E");
    // Lets the pending layout and painting run before the window is measured.
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(w.form, u"frm_consultar_retorno"_s);
}
