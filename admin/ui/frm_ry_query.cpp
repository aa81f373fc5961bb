/*
 * Runs a typed query for an administrator and shows its rows, or the error text, on two pages
 * under the editor. The right is read once in the constructor and decides whether Executar is
 * enabled. A run clears the model, passes the command and its origin to ExecutaConsultaGerencial
 * and then follows the state that comes back. The help action fills the same model with the list
 * of database objects, so the row count and the export work on whatever was loaded last. Scripts
 * are opened and saved as UTF-8 text.
 */
#include "admin/ui/frm_ry_query.h"

#include "admin/consulta_gerencial.h"
#include "admin/ui/modelo_linhas.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/records/delimited_record.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/grid_exporter.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

namespace {

// A script is a text someone typed: more than this is not one.
constexpr qint64 kMaiorScript = 4 * 1024 * 1024;

// Opening and saving share the filter and default suffix built here; just the kind of request
// differs.
tarvo::ui::PedidoArquivo pedidoScript(tarvo::ui::PedidoArquivo::Tipo tipo)
{
    tarvo::ui::PedidoArquivo p;
    p.tipo = tipo;
    p.filtro = QStringLiteral("Arquivo Texto (*.txt)");
    p.sufixoPadrao = QStringLiteral("TXT");
    return p;
}

} // namespace

TfrmRyQuery::TfrmRyQuery(QWidget *parent)
    : TfrmRyQuery(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmRyQuery::TfrmRyQuery(db::Database &db, QWidget *parent) : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmRyQuery"));
    setWindowTitle(Caption());
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // Read once for the life of the window: a right granted or removed while it is open counts at
    // the next opening.
    administrador_ = app::UsuarioTemRotina(db_, db::currentCompany(), usuario.userCode,
                                           app::administratorRight());
    estacao_ = NomeComputador();
    usuarioSistema_ = UsuarioWindows();

    actAbrir = criaAcaoTemplate(this, QStringLiteral("actAbrir"), QStringLiteral("Abrir Script"),
                                QStringLiteral("Abrir Script"), QKeySequence(Qt::CTRL | Qt::Key_A));
    actExecutar = criaAcaoTemplate(this, QStringLiteral("actExecutar"),
                                   QStringLiteral("Executar"), QStringLiteral("Executar"),
                                   QKeySequence(Qt::Key_F5));
    actExport = criaAcaoTemplate(this, QStringLiteral("actExport"),
                                 QStringLiteral("Exportar Excel"),
                                 QStringLiteral("Exportar Results"),
                                 QKeySequence(Qt::CTRL | Qt::Key_E));
    actSalvar->setText(QStringLiteral("Salvar Script"));
    actAjuda->setToolTip(QStringLiteral("Help Objetos"));
    // Each action goes in just before actAjuda, so the order of this list is the order on the bar,
    // with help after them.
    for (QAction *a : {actAbrir, actSalvar, actExecutar, actExport})
        tlbButton->insertAction(actAjuda, a);
    connect(actAbrir, &QAction::triggered, this, [this] { actAbrirExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    connect(actExecutar, &QAction::triggered, this, [this] { actExecutarExecute(); });
    connect(actExport, &QAction::triggered, this, [this] { actExportExecute(); });
    // A disabled QAction ignores its shortcut too, so F5 does nothing without the right. Opening,
    // saving and the object list stay available.
    actExecutar->setEnabled(administrador_);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    auto *divisor = new QSplitter(Qt::Vertical, body());
    mmQuery = new QPlainTextEdit(divisor);
    mmQuery->setObjectName(QStringLiteral("mmQuery"));
    mmQuery->setFont(QFont(QStringLiteral("Monospace")));
    mmQuery->installEventFilter(this);
    pgcPrincipal = new QTabWidget(divisor);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    tbsResults = new QWidget;
    tbsResults->setObjectName(QStringLiteral("tbsResults"));
    auto *resultados = new QVBoxLayout(tbsResults);
    resultados->setContentsMargins(0, 0, 0, 0);
    wwdbgrdResults = new QTableView(tbsResults);
    wwdbgrdResults->setObjectName(QStringLiteral("wwdbgrdResults"));
    modelo_ = new ModeloLinhas(this);
    wwdbgrdResults->setModel(modelo_);
    wwdbgrdResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgrdResults->setSortingEnabled(true);
    // This must follow setSortingEnabled(true), which turns the sort indicator on by itself.
    wwdbgrdResults->horizontalHeader()->setSortIndicatorShown(false);
    resultados->addWidget(wwdbgrdResults);
    lblRows = new QLabel(tbsResults);
    lblRows->setObjectName(QStringLiteral("lblRows"));
    resultados->addWidget(lblRows);
    tbsMessages = new QWidget;
    tbsMessages->setObjectName(QStringLiteral("tbsMessages"));
    auto *mensagens = new QVBoxLayout(tbsMessages);
    mensagens->setContentsMargins(0, 0, 0, 0);
    mmResults = new QPlainTextEdit(tbsMessages);
    mmResults->setObjectName(QStringLiteral("mmResults"));
    mmResults->setReadOnly(true);
    mensagens->addWidget(mmResults);
    pgcPrincipal->addTab(tbsResults, QStringLiteral("Results"));
    pgcPrincipal->addTab(tbsMessages, QStringLiteral("Messages"));
    // Both widgets are already children of the splitter. Adding them again fixes their order, text
    // first and pages second, which the stretch factors below rely on: index 0 gets 1 part and
    // index 1 gets 2.
    divisor->addWidget(mmQuery);
    divisor->addWidget(pgcPrincipal);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 2);
    layout->addWidget(divisor);
    AtualizaContagem();
    resize(900, 560);
}

QString TfrmRyQuery::Caption()
{
    return QStringLiteral(":: Tarvo - Query ::");
}

void TfrmRyQuery::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!administrador_ && !avisado_) {
        // Set before the message opens, so another show event, even one that arrives while the
        // message is up, does not repeat the warning.
        avisado_ = true;
        MensagemSistema(QStringLiteral("Esta operação é permitida somente ao administrador do"
                                       " sistema."),
                        QStringLiteral("I"));
    }
}

bool TfrmRyQuery::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mmQuery && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4) {
        // The test asks for the tabs' own visibility, so F4 alternates between the editor alone
        // and the editor with its pages. The key is consumed and does not reach the text.
        pgcPrincipal->setVisible(!pgcPrincipal->isVisible());
        return true;
    }
    return TfrmTempNewForm::eventFilter(watched, event);
}

void TfrmRyQuery::AtualizaContagem()
{
    lblRows->setText(QString::number(modelo_->rowCount()) + QStringLiteral(" rows"));
}

// Runs the command and shows its outcome. Blank text returns at once and leaves the earlier rows
// and status as they were.
void TfrmRyQuery::actExecutarExecute()
{
    if (mmQuery->toPlainText().trimmed().isEmpty())
        return;
    pgcPrincipal->setCurrentWidget(tbsResults);
    // Qt gives a selection that spans lines with U+2029 between them instead of a newline. Turning
    // it back to '\n' hands over the same line breaks as the full text has; both texts go on and
    // ComandoDaExecucao picks the command.
    const QString comando =
        ComandoDaExecucao(mmQuery->toPlainText(), mmQuery->textCursor().selectedText().replace(
                                                      QChar::ParagraphSeparator, u'\n'));
    stbPainel0->setText(QStringLiteral("Executando..."));
    // The old rows go before the run, so a refused or failed command leaves "0 rows" and not the
    // result of the previous one.
    modelo_->limpa();
    AtualizaContagem();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // The application user is read again at each run, while the station and system user are those
    // found when the window was built.
    const OrigemConsulta origem{db::currentCompany(), usuario.userCode, usuario.name, estacao_,
                                usuarioSistema_};
    ExecucaoConsulta r;
    // Two kinds of failure are kept apart: a thrown Error ends here in a message box, while a
    // command that ran and failed comes back as Estado::Erro and is shown on the messages page.
    try {
        r = ExecutaConsultaGerencial(db_, origem, comando);
    } catch (const Error &e) {
        stbPainel0->clear();
        MensagemSistema(e.message(), QStringLiteral("E"));
        return;
    }
    switch (r.estado) {
    case ExecucaoConsulta::Estado::Recusada:
        // A refusal ends the run here: the status is cleared and the results page stays in front,
        // empty.
        stbPainel0->clear();
        MensagemSistema(r.mensagem, QStringLiteral("I"));
        return;
    case ExecucaoConsulta::Estado::Executada:
        modelo_->setLinhas(std::move(r.linhas));
        wwdbgrdResults->resizeColumnsToContents();
        AtualizaContagem();
        // AtualizaContagem writes the whole label, so the note on the row limit has to be added
        // after it.
        if (r.limiteAtingido)
            lblRows->setText(lblRows->text() +
                             QStringLiteral(" (limite de %1 linhas)").arg(kLimiteLinhasConsulta));
        stbPainel0->setText(QStringLiteral("Comando executado com sucesso."));
        break;
    case ExecucaoConsulta::Estado::Erro:
        pgcPrincipal->setCurrentWidget(tbsMessages);
        mmResults->setPlainText(r.mensagem);
        stbPainel0->setText(QStringLiteral("Erro na execução."));
        break;
    }
    // Reached after both success and a query error. A problem with the log is told separately and
    // takes nothing away from the rows or the error text already shown.
    if (!r.erroLog.isEmpty())
        MensagemSistema(r.erroLog, QStringLiteral("E"));
}

// Replaces the rows of the last query in the shared grid, so an export made after this writes the
// object list.
void TfrmRyQuery::actAjudaExecute()
{
    pgcPrincipal->setCurrentWidget(tbsResults);
    modelo_->setLinhas(ObjetosDoBanco());
    wwdbgrdResults->resizeColumnsToContents();
    AtualizaContagem();
}

void TfrmRyQuery::actAbrirExecute()
{
    const QString arquivo = tarvo::ui::EscolheArquivo(pedidoScript(tarvo::ui::PedidoArquivo::Tipo::Abrir));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    // The size is checked before reading. With a limit of 4 * 1024 * 1024, a file of 4,194,304
    // bytes is accepted and one byte more gets the same message as a file that cannot be opened.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaiorScript) {
        MensagemSistema(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(arquivo),
                        QStringLiteral("E"));
        return;
    }
    mmQuery->clear();
    mmQuery->setPlainText(QString::fromUtf8(f.read(kMaiorScript)));
}

void TfrmRyQuery::actSalvarExecute()
{
    // Blank text is not saved and no file is asked for. Otherwise the whole text is written, even
    // when only part of it is selected.
    if (mmQuery->toPlainText().trimmed().isEmpty())
        return;
    const QString arquivo = tarvo::ui::EscolheArquivo(pedidoScript(tarvo::ui::PedidoArquivo::Tipo::Salvar));
    if (arquivo.isEmpty())
        return;
    try {
        records::gravaArquivoCompleto(arquivo, mmQuery->toPlainText().toUtf8());
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void TfrmRyQuery::actExportExecute()
{
    // With no rows the test stops before the question, so nothing is asked. Each export uses the
    // same Result.slk path under homePath.
    if (modelo_->rowCount() == 0 ||
        !ConfirmacaoSistema(QStringLiteral("Deseja exportar o Result para Excel?")))
        return;
    const QString arquivo = homePath(QStringLiteral("Result.slk"));
    try {
        tarvo::ui::exportGrid(*wwdbgrdResults, tarvo::ui::GridExportType::Sylk, arquivo);
        tarvo::ui::openExportedFile(arquivo);
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao exportar Result para Excel! - Msg. Org: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
}

} // namespace tarvo::admin::ui
