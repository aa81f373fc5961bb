/*
 * Lets the user pick a sales-force text file and a branch, then hands both to
 * CapturaArquivoForcaVendas and shows the lines it returns. The two toolbar actions carry the
 * flow: the first writes the chosen path into a read-only field, the second checks path and
 * branch, asks for confirmation and runs the import. The window parses nothing itself; the widgets
 * hold its whole state between the steps.
 */
#include "sales/ui/frm_integracao_fv.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "sales/importacao_forca_vendas.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

// The action is added to the window as well as created under it, so that its shortcut works there
// even apart from the toolbar. `nome` and `atalho` are read as Latin-1, so plain ASCII is
// expected.
QAction *acao(QWidget *janela, const QString &texto, const char *nome, const char *atalho)
{
    auto *a = new QAction(texto, janela);
    a->setObjectName(QLatin1String(nome));
    a->setShortcut(QKeySequence(QLatin1String(atalho)));
    janela->addAction(a);
    return a;
}

} // namespace

QString TfrmIntegracaoFV::Caption()
{
    return QStringLiteral(":: Integração FV ::");
}

// The database is kept by reference and must outlive the window.
TfrmIntegracaoFV::TfrmIntegracaoFV(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmIntegracaoFV"));
    setWindowTitle(Caption());
    actAbrirArquivo = acao(this, QStringLiteral("Abrir Arquivo"), "actAbrirArquivo", "Ctrl+R");
    actCapturaArquivo =
        acao(this, QStringLiteral("Captura Arquivo"), "actCapturaArquivo", "Ctrl+Q");
    tlbButton->addAction(actAbrirArquivo);
    tlbButton->addAction(actCapturaArquivo);
    connect(actAbrirArquivo, &QAction::triggered, this, [this] { actAbrirArquivoExecute(); });
    connect(actCapturaArquivo, &QAction::triggered, this, [this] { actCapturaArquivoExecute(); });

    auto *layout = new QVBoxLayout(body());
    auto *dados = new QGroupBox(body());
    auto *g = new QGridLayout(dados);
    edtArquivo = new QLineEdit(dados);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setReadOnly(true);
    edtArquivo->setMinimumWidth(420);
    cbbFilial = new QComboBox(dados);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    cbbFilial->setMinimumContentsLength(30);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The branches offered depend on the current company and the logged-in user, through the
    // lookup scope.
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), user.userCode), false,
                         cbbFilial);
    // No branch is preselected, so the user has to choose one on purpose; actCapturaArquivoExecute
    // refuses index -1.
    cbbFilial->setCurrentIndex(-1);
    auto *limpa = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Del")), cbbFilial);
    // Limits Ctrl+Del to the moments when the combo has the focus, so the keys keep their usual
    // meaning in other widgets.
    limpa->setContext(Qt::WidgetShortcut);
    connect(limpa, &QShortcut::activated, this, [this] { cbbFilial->setCurrentIndex(-1); });
    g->addWidget(new QLabel(QStringLiteral("Arquivo"), dados), 0, 0);
    g->addWidget(edtArquivo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Filial"), dados), 1, 0);
    g->addWidget(cbbFilial, 1, 1, Qt::AlignLeft);
    layout->addWidget(dados);
    auto *log = new QGroupBox(QStringLiteral("Log de Execução"), body());
    auto *l = new QVBoxLayout(log);
    mmoLog = new QPlainTextEdit(log);
    mmoLog->setObjectName(QStringLiteral("mmoLog"));
    mmoLog->setReadOnly(true);
    l->addWidget(mmoLog);
    layout->addWidget(log, 1);
    resize(640, 420);
}

void TfrmIntegracaoFV::actAbrirArquivoExecute()
{
    const QString escolhido = ui::EscolheArquivo(
        {.tipo = ui::PedidoArquivo::Tipo::Abrir,
         .titulo = QStringLiteral("Abrir Arquivo"),
         .inicio = QStringLiteral("*.txt"),
         .filtro = QStringLiteral("Arquivos texto (*.txt);;Todos os arquivos (*)"),
         .sufixoPadrao = QString()});
    // The dialog starts with the pattern "*.txt" as its name; getting that back unchanged means no
    // file was picked. The result replaces the field in any case, so an empty one also clears an
    // earlier choice.
    edtArquivo->setText(escolhido == u"*.txt" ? QString() : escolhido);
}

void TfrmIntegracaoFV::actCapturaArquivoExecute()
{
    // The checks run in the order of the fields, and each failure puts the focus on the field to
    // fill in.
    if (edtArquivo->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe o arquivo a ser capturado"), QStringLiteral("I"));
        edtArquivo->setFocus();
        return;
    }
    // An entry without a code is refused like no choice at all, since toInt would turn it into
    // branch 0.
    if (cbbFilial->currentIndex() < 0 || cbbFilial->currentData().isNull()) {
        MensagemSistema(QStringLiteral("Informe a Filial"), QStringLiteral("I"));
        cbbFilial->setFocus();
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Confirma a captura do arquivo selecionado ?"),
                            QStringLiteral("N")))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    stbPainel0->setText(QStringLiteral("Aguarde ..."));
    // Qt stacks override cursors, so this one is matched by the restore after the capture.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs synchronously: the log lines arrive together when the capture returns, not while it
    // works.
    const CapturaForcaVendas captura =
        CapturaArquivoForcaVendas(db_, edtArquivo->text().trimmed(), db::currentCompany(),
                                  cbbFilial->currentData().toInt(), user.name);
    QApplication::restoreOverrideCursor();
    stbPainel0->clear();
    // Lines are appended, so the log of earlier runs in this window stays above.
    for (const QString &linha : captura.log)
        mmoLog->appendPlainText(linha);
}

} // namespace tarvo::sales
