/*
 * Runs stored commands chosen by name, shows the result in a grid, exports it to a text file or a
 * spreadsheet, and can then open a small window for mailing a file. FormShow fills the command
 * list, btnPesqComClick loads the rows into modelo_ and sets executado_, and both exports refuse
 * to start until that flag is set. A finished export of either kind goes through
 * depoisDaExportacao, which offers the e-mail window. Listing and running commands depend on
 * administrador_, worked out once in the constructor.
 */
#include "admin/ui/frm_apoio_browser.h"

#include "admin/apoio_browser.h"
#include "admin/tdm_apoio.h"
#include "admin/ui/modelo_linhas.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/grid_exporter.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::admin::ui {

namespace {

QString apenasAdministrador()
{
    return QStringLiteral("Esta operação é permitida somente ao administrador do sistema.");
}

} // namespace

// db is kept as a reference for the sending and must outlive the dialog. Subject and message start
// with default texts that the user can change.
TfrmApoioBrowserEmail::TfrmApoioBrowserEmail(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmApoioBrowserEmail"));
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("tlbEmail"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tlbEnviar = barra->addAction(QStringLiteral("Enviar Email"));
    tlbEnviar->setObjectName(QStringLiteral("tlbEnviar"));
    actFechar = barra->addAction(QStringLiteral("Fechar"));
    actFechar->setObjectName(QStringLiteral("actFechar"));
    actFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(tlbEnviar, &QAction::triggered, this, [this] { tlbEnviarClick(); });
    connect(actFechar, &QAction::triggered, this, &QDialog::close);
    layout->addWidget(barra);
    auto *form = new QFormLayout;
    edtEmailDest = new QLineEdit(this);
    edtEmailDest->setObjectName(QStringLiteral("edtEmailDest"));
    edtAssuntoEmail = new QLineEdit(QStringLiteral("Envio de Tabela"), this);
    edtAssuntoEmail->setObjectName(QStringLiteral("edtAssuntoEmail"));
    mmMensagem = new QPlainTextEdit(this);
    mmMensagem->setObjectName(QStringLiteral("mmMensagem"));
    mmMensagem->setPlainText(QStringLiteral("Segue em anexo Tabela Exportada em arquivo.\nObrigado."));
    edtAnexo = new QLineEdit(this);
    edtAnexo->setObjectName(QStringLiteral("edtAnexo"));
    // The path can't be typed; it comes from the file picker in sbtAbrirDialogoClick.
    edtAnexo->setReadOnly(true);
    sbtAbrirDialogo = new QToolButton(this);
    sbtAbrirDialogo->setObjectName(QStringLiteral("sbtAbrirDialogo"));
    sbtAbrirDialogo->setText(QStringLiteral("..."));
    connect(sbtAbrirDialogo, &QToolButton::clicked, this, [this] { sbtAbrirDialogoClick(); });
    auto *anexo = new QHBoxLayout;
    anexo->addWidget(edtAnexo);
    anexo->addWidget(sbtAbrirDialogo);
    form->addRow(QStringLiteral("E-Mail destinatário"), edtEmailDest);
    form->addRow(QStringLiteral("Assunto"), edtAssuntoEmail);
    form->addRow(QStringLiteral("Mensagem"), mmMensagem);
    form->addRow(QStringLiteral("Anexo"), anexo);
    layout->addLayout(form);
    stbEmail = new QStatusBar(this);
    stbEmail->setObjectName(QStringLiteral("stbEmail"));
    layout->addWidget(stbEmail);
    resize(560, 360);
}

QString TfrmApoioBrowserEmail::Caption()
{
    return QStringLiteral(":: Apoio Browser - Envio por Email ::");
}

void TfrmApoioBrowserEmail::sbtAbrirDialogoClick()
{
    tarvo::ui::PedidoArquivo pedido;
    pedido.sufixoPadrao = QStringLiteral("txt");
    const QString arquivo = tarvo::ui::EscolheArquivo(pedido);
    // An empty answer means the picker was cancelled, and the attachment chosen earlier is kept.
    if (!arquivo.isEmpty())
        edtAnexo->setText(arquivo);
}

// Collects the fields and the identity of the user and company, then reports what EnviaEmailApoio
// returns. The fields aren't checked here, and the dialog stays open afterwards, so the user can
// correct something and send again.
void TfrmApoioBrowserEmail::tlbEnviarClick()
{
    stbEmail->showMessage(QStringLiteral("Aguarde... Enviando e-mail"));
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    EmailApoio email;
    email.destinatario = edtEmailDest->text();
    email.assunto = edtAssuntoEmail->text();
    // Line breaks are handed over as carriage returns: "a\nb" becomes "a\rb".
    email.mensagem = mmMensagem->toPlainText().replace(u'\n', u'\r');
    email.anexo = edtAnexo->text();
    // The sender is the current company's trade name, not the user's name.
    email.remetente = empresa.tradeName;
    // The result carries the message text, the kind of message box and the closing text for the
    // status bar, which replaces the waiting text set above.
    const EnvioApoio envio =
        EnviaEmailApoio(db_, db::currentCompany(), usuario.userCode, email, opcoes_);
    MensagemSistema(envio.mensagem, envio.tipo);
    stbEmail->showMessage(envio.status);
}

TfrmApoioBrowser::TfrmApoioBrowser(QWidget *parent)
    : TfrmApoioBrowser(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Defined here, where Tdm_apoio is a complete type, as the unique_ptr in proprio_ needs that to
// delete it.
TfrmApoioBrowser::~TfrmApoioBrowser() = default;

TfrmApoioBrowser::TfrmApoioBrowser(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(QStringLiteral("TfrmApoioBrowser"));
    setWindowTitle(Caption());
    // The shared data module is used only when it exists and works on this window's connection;
    // otherwise commands would run on another database. In the other case the window creates its
    // own, owned by proprio_. apoio_ merely points at whichever was taken, so it is never null
    // after this block and must not be deleted.
    apoio_ = DmApoio();
    if (!apoio_ || &apoio_->Connection() != &db_) {
        proprio_ = std::make_unique<Tdm_apoio>(db_);
        apoio_ = proprio_.get();
    }
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // Checked once for the signed-in user in the current company, so a right granted later takes
    // effect only in a newly opened window.
    administrador_ = app::UsuarioTemRotina(db_, db::currentCompany(), usuario.userCode,
                                           app::administratorRight());

    auto *layout = new QVBoxLayout(body());
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Comando"), body()));
    cbbComandoSQL = new QComboBox(body());
    cbbComandoSQL->setObjectName(QStringLiteral("cbbComandoSQL"));
    cbbComandoSQL->setMinimumContentsLength(40);
    topo->addWidget(cbbComandoSQL, 1);
    btnPesqCom = new QPushButton(QStringLiteral("Pesquisar"), body());
    btnPesqCom->setObjectName(QStringLiteral("btnPesqCom"));
    btnPesqCom->setEnabled(administrador_);
    connect(btnPesqCom, &QPushButton::clicked, this, [this] { btnPesqComClick(); });
    topo->addWidget(btnPesqCom);
    spbExportar = new QToolButton(body());
    spbExportar->setObjectName(QStringLiteral("spbExportar"));
    spbExportar->setText(QStringLiteral("Exportar Dados"));
    spbExportar->setPopupMode(QToolButton::InstantPopup);
    ppmGrid = new QMenu(spbExportar);
    ppmGrid->setObjectName(QStringLiteral("ppmGrid"));
    QMenu *exportar = ppmGrid->addMenu(QStringLiteral("Exportar"));
    ExportTxt1 = exportar->addAction(QStringLiteral("Arquivo Texto"));
    ExportTxt1->setObjectName(QStringLiteral("ExportTxt1"));
    MicrosoftExcel1 = exportar->addAction(QStringLiteral("Microsoft Excel"));
    MicrosoftExcel1->setObjectName(QStringLiteral("MicrosoftExcel1"));
    connect(ExportTxt1, &QAction::triggered, this, [this] { ExportTxt1Click(); });
    connect(MicrosoftExcel1, &QAction::triggered, this, [this] { MicrosoftExcel1Click(); });
    spbExportar->setMenu(ppmGrid);
    topo->addWidget(spbExportar);
    layout->addLayout(topo);
    dbgResultPesq = new QTableView(body());
    dbgResultPesq->setObjectName(QStringLiteral("dbgResultPesq"));
    modelo_ = new ModeloLinhas(this);
    dbgResultPesq->setModel(modelo_);
    dbgResultPesq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResultPesq->setSortingEnabled(true);
    // Must follow setSortingEnabled(true), which switches the indicator on. Clicking a header
    // still sorts; only the arrow is hidden.
    dbgResultPesq->horizontalHeader()->setSortIndicatorShown(false);
    layout->addWidget(dbgResultPesq, 1);
    resize(900, 560);
}

QString TfrmApoioBrowser::Caption()
{
    return QStringLiteral(":: Apoio Browser ::");
}

// FormShow runs on the first show only, so hiding and showing the window again keeps the chosen
// command and its result.
void TfrmApoioBrowser::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (mostrado_)
        return;
    // Set before the call, so that another show event arriving while FormShow is still running
    // doesn't start it a second time.
    mostrado_ = true;
    FormShow();
}

void TfrmApoioBrowser::FormShow()
{
    // Without the right the window stays open, but with an empty command list and a disabled
    // search button.
    if (!administrador_) {
        MensagemSistema(apenasAdministrador(), QStringLiteral("I"));
        return;
    }
    cbbComandoSQL->clear();
    cbbComandoSQL->addItems(apoio_->NomesComandos());
    if (cbbComandoSQL->count() > 0)
        cbbComandoSQL->setCurrentIndex(0);
}

void TfrmApoioBrowser::btnPesqComClick()
{
    // Checked here as well as on the button, for calls that don't come from a click.
    if (!administrador_) {
        MensagemSistema(apenasAdministrador(), QStringLiteral("I"));
        return;
    }
    // The old result is dropped before the new command runs. If that one fails, the grid stays
    // empty and the exports are refused, instead of offering the rows of an earlier command.
    modelo_->limpa();
    executado_ = false;
    try {
        modelo_->setLinhas(apoio_->CarregaComando(cbbComandoSQL->currentText()));
        // Reached only when loading raised no error. A command that finds no rows counts as
        // executed too, and its result can be exported.
        executado_ = true;
        dbgResultPesq->resizeColumnsToContents();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

// Common end of both exports, called only after the file was written. The path isn't passed on, so
// the user picks the attachment in the e-mail window.
void TfrmApoioBrowser::depoisDaExportacao()
{
    MensagemSistema(QStringLiteral("Exportação Concluída."), QStringLiteral("I"));
    if (!ConfirmacaoSistema(QStringLiteral("Deseja realizar o envio do arquivo por email ?")))
        return;
    // Created without a parent, so it is a window of its own that blocks the rest of the
    // application while open. show() returns at once and the dialog deletes itself on closing;
    // email must not be used after that.
    email = new TfrmApoioBrowserEmail(db_, nullptr);
    email->setAttribute(Qt::WA_DeleteOnClose);
    email->setWindowModality(Qt::ApplicationModal);
    email->show();
}

void TfrmApoioBrowser::ExportTxt1Click()
{
    if (!executado_) {
        MensagemSistema(QStringLiteral("Nenhuma pesquisa executada!"), QStringLiteral("E"));
        return;
    }
    // Shown before the file picker opens, so the cancelled, failed and finished paths below each
    // have to clear it.
    stbPainel0->setText(QStringLiteral("Exportando tabela...."));
    tarvo::ui::PedidoArquivo pedido;
    pedido.tipo = tarvo::ui::PedidoArquivo::Tipo::Salvar;
    pedido.filtro = QStringLiteral("Text File (*.txt)");
    pedido.sufixoPadrao = QStringLiteral("txt");
    const QString arquivo = tarvo::ui::EscolheArquivo(pedido);
    if (arquivo.isEmpty()) {
        stbPainel0->clear();
        return;
    }
    try {
        // Writes the titles and rows held by modelo_; the command isn't run again.
        ExportaTextoApoio(arquivo, modelo_->titulos(), modelo_->linhas());
    } catch (const Error &e) {
        stbPainel0->clear();
        MensagemSistema(QStringLiteral("Não foi possível salvar o arquivo.") + e.message(),
                        QStringLiteral("I"));
        return;
    }
    stbPainel0->clear();
    depoisDaExportacao();
}

void TfrmApoioBrowser::MicrosoftExcel1Click()
{
    if (!executado_) {
        MensagemSistema(QStringLiteral("Nenhuma pesquisa executada!"), QStringLiteral("E"));
        return;
    }
    tarvo::ui::PedidoArquivo pedido;
    pedido.tipo = tarvo::ui::PedidoArquivo::Tipo::Salvar;
    pedido.filtro = QStringLiteral("Excel (*.xlsx)");
    pedido.sufixoPadrao = QStringLiteral("xlsx");
    const QString arquivo = tarvo::ui::EscolheArquivo(pedido);
    if (arquivo.isEmpty())
        return;
    // Set after the picker here, so a cancelled choice has no status text to clear.
    stbPainel0->setText(QStringLiteral("Exportando Tabela....."));
    try {
        ExportaPlanilhaApoio(arquivo, modelo_->titulos(), modelo_->linhas());
        // Inside the try block on purpose of order: an Error raised while opening the file is
        // reported like a failed export, and the e-mail offer is then skipped.
        tarvo::ui::openExportedFile(arquivo);
    } catch (const Error &e) {
        stbPainel0->clear();
        MensagemSistema(QStringLiteral("Não foi possível exportar dados para excel.") +
                            e.message(),
                        QStringLiteral("I"));
        return;
    }
    stbPainel0->clear();
    depoisDaExportacao();
}

} // namespace tarvo::admin::ui
