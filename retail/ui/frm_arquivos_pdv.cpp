/*
 * Holds the windows that produce data for the tills: product files per till with the scheduled
 * price release and its log, the price-checker file, and the Avance pre-sale export. Each
 * constructor builds its widgets in code and connects the buttons to handlers through ui::guarded.
 * A handler gathers the inputs, calls a function that does the real work, and turns the result
 * into messages, usually a refusal, an error or a success in that order. In the product file
 * window the branch chosen fills caixas_, the grid mirrors that list row by row, and the
 * generation reads the ticks back from the grid.
 */
#include "retail/ui/frm_arquivos_pdv.h"

#include "framework/app/job_runner.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/frm_dir.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "retail/busca_preco_pdv.h"
#include "retail/liberacao_precos_pdv.h"
#include "retail/pre_venda_avance.h"
#include "sales/listas_vigentes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvo::retail {

using namespace Qt::StringLiterals;

namespace {

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// Starts without rows; the callers set the row count when they load data. Switching off the edit
// triggers blocks typing in cells but not check boxes, so the till grid can still be ticked.
QTableWidget *grade(QWidget *pai, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Limits lookups to what the current company and the logged-in user define, so the branch combos
// of the two windows that use it are filled by the same rule.
app::LookupScope escopo(db::Database &db)
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return app::lookupScope(db, db::currentCompany(), usuario.userCode);
}

int usuarioAtual()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    return usuario.userCode;
}

// The code before the first "-" of a combo item ("000-TODAS" is 0).
int codigoDoItem(const QComboBox *combo)
{
    // Text without a leading number, or an empty combo, also gives 0 and so reads like the item
    // for all; "012-LOJA-SUL" gives 12, since the cut is at the first hyphen.
    return combo->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// The callable is copied into the connection, so a temporary lambda may be passed; dono is the
// context object, and its destruction ends the connection before f could run on a dead window.
template <class F>
void liga(QPushButton *b, QObject *dono, F f)
{
    QObject::connect(b, &QPushButton::clicked, dono, [f] { ui::guarded(f); });
}

} // namespace

// Creates a folder field with its "..." button and adds both as one row to onde, which must be a
// form or a box layout, as another kind receives nothing. The form gets a label with the row, the
// box layout does not, so there the surrounding group has to name the field. The returned edit
// belongs to pai.
QLineEdit *campoPasta(QWidget *pai, const QString &nome, QLayout *onde)
{
    auto *linha = new QHBoxLayout;
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(nome);
    auto *escolhe = botao(pai, nome + u"Escolhe"_s, u"..."_s);
    escolhe->setToolTip(u"Escolha o diretório destino"_s);
    QObject::connect(escolhe, &QPushButton::clicked, pai, [pai, edit] {
        TfrmDir dialogo(pai);
        // The dialog starts at the folder already typed, if there is one; cancelling it leaves the
        // field unchanged.
        if (!edit->text().isEmpty())
            dialogo.selecionaPasta(edit->text());
        if (dialogo.exec() == QDialog::Accepted)
            edit->setText(dialogo.pastaSelecionada());
    });
    linha->addWidget(edit, 1);
    linha->addWidget(escolhe);
    if (auto *form = qobject_cast<QFormLayout *>(onde))
        form->addRow(u"Diretório para gravação"_s, linha);
    else if (auto *caixa = qobject_cast<QBoxLayout *>(onde))
        caixa->addLayout(linha);
    return edit;
}

// ---- data files ----

TfrmGerArqTxt::TfrmGerArqTxt(QWidget *parent)
    : TfrmGerArqTxt(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the product file window and loads the tills of the first branch item. Widgets come first
// and connections after them, so no handler can run while a widget it uses is still missing.
TfrmGerArqTxt::TfrmGerArqTxt(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmGerArqTxt"_s);
    setWindowTitle(Caption());
    // The release dialog is reached through this callable member, which btnAPIClick() calls with
    // the branch. Prepara() has to run before exec(), because it sets the branch that the dialog's
    // buttons work on.
    AbreLiberacao = [this](int filial) {
        TfrmValidoAPartirDe janela(db_, this);
        janela.Prepara(filial);
        janela.exec();
    };
    auto *layout = new QVBoxLayout(body());
    auto *topo = new QHBoxLayout;
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    // Filling the combo and choosing its first item happen before the change signal is connected,
    // as the handler needs the grid and the buttons created below. That is why the constructor
    // calls cbbFilialChange() itself at the end.
    PreencheComboFiliais(db_, escopo(db_), true, cbbFilial);
    cbbFilial->setCurrentIndex(0);
    chkSelecionarTodos = new QCheckBox(u"Selecionar todos"_s, body());
    chkSelecionarTodos->setObjectName(u"chkSelecionarTodos"_s);
    topo->addWidget(new QLabel(u"Filial:"_s, body()));
    topo->addWidget(cbbFilial, 1);
    topo->addWidget(chkSelecionarTodos);
    layout->addLayout(topo);
    grdCaixas = grade(body(), u"grdCaixas"_s,
                      {u"Caixa"_s, u"Diretório"_s, u"Nome do Arquivo"_s, u"Layout"_s,
                       u"Filial"_s});
    layout->addWidget(grdCaixas, 1);
    auto *botoes = new QHBoxLayout;
    btnGer = botao(body(), u"btnGer"_s, u"Exportar Arquivo"_s);
    btnAPI = botao(body(), u"btnAPI"_s, u"Exportação Online"_s);
    btnConsistenciaFiscal = botao(body(), u"btnConsistenciaFiscal"_s, u"Consistência Fiscal"_s);
    btnLayout = botao(body(), u"btnLayout"_s, u"Lay-Out"_s);
    botoes->addWidget(btnGer);
    botoes->addWidget(btnAPI);
    botoes->addWidget(btnConsistenciaFiscal);
    btnImprimir = botao(body(), u"btnImprimir"_s, u"Imprimir"_s);
    // Printing stays off until a generation leaves log lines to print.
    btnImprimir->setEnabled(false);
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnLayout);
    layout->addLayout(botoes);
    mmoLog = new QPlainTextEdit(body());
    mmoLog->setObjectName(u"mmoLog"_s);
    mmoLog->setReadOnly(true);
    layout->addWidget(mmoLog, 1);
    connect(cbbFilial, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { cbbFilialChange(); }); });
    connect(chkSelecionarTodos, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chkSelecionarTodosClick(); }); });
    liga(btnGer, this, [this] { btnGerClick(); });
    liga(btnAPI, this, [this] { btnAPIClick(); });
    liga(btnConsistenciaFiscal, this, [this] { btnConsistenciaFiscalClick(); });
    liga(btnLayout, this, [this] { MnuGerArqProClick(); });
    liga(btnImprimir, this, [this] { btnImprimirClick(); });
    cbbFilialChange();
}

// Turns the text of the log box into a printable document, one detail row per line. It reads the
// widget and not the last job's result, so it prints exactly what the operator sees.
report::Document TfrmGerArqTxt::RelatorioLog() const
{
    const report::PageSetup pagina =
        report::PageSetup::a4(report::Orientation::Landscape).margins(6.35, 6.35, 6.35, 6.35);
    report::BandReport r(pagina);
    const report::Font fonte = report::fixedFont(9, true);
    // Usable width is the page less its side margins: 297 mm of landscape A4 less twice 6.35
    // leaves 284.3, and the right-hand block, 60 mm wide, starts at 224.3.
    const double largura = pagina.widthMm - pagina.leftMm - pagina.rightMm;
    const double direita = largura - 60;
    r.pageHeader()
        .height(16)
        .text(0, 0, u":: ERP - Tarvo ::"_s, fonte)
        .text(0, 5, u"Log de Geração do Arquivo de Produtos PDV"_s, fonte)
        .text(direita, 0,
              u"Emissão : "_s +
                  db::DataHoraServidor(db_).toString(u"dd/MM/yyyy HH:mm:ss"_s),
              fonte)
        .pageNumber(direita, 5, 60, u"Página : %1"_s, report::Align::Left, fonte)
        .line(0, 12, largura, 12);
    // LINHA is the key under which the loop below passes each line; the two names must stay the
    // same.
    r.detail().height(4).memo(0, 0, largura, u"LINHA"_s, fonte);
    report::ReportRun run(r);
    // Empty parts are kept by split(), so blank log lines keep their place, and an empty log still
    // gives one blank row.
    for (const QString &linha : mmoLog->toPlainText().split(u'\n'))
        run.addRow({{u"LINHA"_s, linha}});
    return run.finish();
}

void TfrmGerArqTxt::btnImprimirClick()
{
    report::ShowPreview(RelatorioLog(), u"Log de Geração do Arquivo de Produtos PDV"_s, this);
}

// Shared by the window title and the title of the generation job, so both change together.
QString TfrmGerArqTxt::Caption()
{
    return u":: Geração de Arquivo de Dados para PDV ::"_s;
}

// Reloads the tills for the chosen branch and rebuilds the grid from them. Grid row r has to stay
// caixas_[r], because btnGerClick() copies the ticks back by position; sorting or removing rows in
// the grid alone would mark the wrong tills. Ticks from the previous branch are lost, since every
// new row starts checked.
void TfrmGerArqTxt::cbbFilialChange()
{
    caixas_ = CaixasGeracaoPdv(db_, db::currentCompany(), codigoDoItem(cbbFilial));
    grdCaixas->setRowCount(int(caixas_.size()));
    for (int r = 0; r < int(caixas_.size()); ++r) {
        const CaixaGeracaoPdv &c = caixas_[r];
        const QStringList valores{c.descricao, c.pasta, c.nomeArquivo, c.tipoLayout,
                                  QString::number(c.filial)};
        // The table takes ownership of each item and deletes the one it replaces, so repeated
        // branch changes do not pile up items.
        for (int k = 0; k < int(valores.size()); ++k)
            grdCaixas->setItem(r, k, new QTableWidgetItem(valores[k]));
        // Only the first column carries the check box, and its flags leave out selection, so a
        // click there toggles the till without selecting that cell.
        grdCaixas->item(r, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        grdCaixas->item(r, 0)->setCheckState(Qt::Checked);
    }
    grdCaixas->resizeColumnsToContents();
    // With no tills the box is left unticked. setChecked() does not emit clicked, so this does not
    // run chkSelecionarTodosClick().
    chkSelecionarTodos->setChecked(!caixas_.isEmpty());
    // One till with tipoEmissao 2 is enough to show the button; with an empty list any_of is false
    // and it is hidden.
    btnConsistenciaFiscal->setVisible(std::any_of(
        caixas_.cbegin(), caixas_.cend(), [](const CaixaGeracaoPdv &c) { return c.tipoEmissao == 2; }));
}

// The report window is opened by its registered name, as a single, modal and centred instance, so
// this code needs no knowledge of its class.
void TfrmGerArqTxt::btnConsistenciaFiscalClick()
{
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.modal = true;
    modo.centralizada = true;
    ui::windowOpener().open(u"TrptrelConsistenciaFiscal"_s, modo);
}

void TfrmGerArqTxt::MnuGerArqProClick()
{
    TfrmLayOutGerArqTxt layout(this);
    layout.exec();
}

// Shows the record layout as a fixed reference table. The rows are text written here, not read
// from the generator, so a change to the file format has to be repeated in them.
TfrmLayOutGerArqTxt::TfrmLayOutGerArqTxt(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmLayOutGerArqTxt"_s);
    setWindowTitle(u"Lay-Out Gerar Arquivo"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Lay-out para Gerar Arquivo"_s, this));
    layout->addWidget(new QLabel(u"Detalhes do Lay-Out"_s, this));
    // Each row is start, size, field and description. One column separates neighbouring fields:
    // the start plus the size plus one gives the next start, as in 5 + 25 + 1 = 31 and 31 + 60 + 1
    // = 92.
    static const char *const linhas[][4] = {
        {"1", "3", "ID", "Ident.Registro = \"PRO\""},
        {"5", "25", "ProCodBar", "Cód. Barras"},
        {"31", "60", "Descricao", "Descrição do Prod."},
        {"92", "13", "Icms", "Icms"},
        {"106", "13", "Vr_Venda", "Valor de Venda"},
        {"120", "5", "Unid", "Unidade"},
        {"126", "13", "BaseIcms", "Base Icms"},
        {"140", "13", "Vr_Compra", "Valor Compra"},
        {"154", "13", "Desc1Av", "Desconta a vista"},
        {"168", "7", "Comissao", "Comissão"},
        {"176", "10", "Cod_Prod", "Código Interno"},
        {"187", "1", "APL_TXT_FIS_TODOS_CLI", "Texto Fiscal Aplicável a Todos os Clientes"},
    };
    grdLayout = grade(this, u"grdLayout"_s,
                      {u"P.Inicial"_s, u"Tamanho"_s, u"Cpo.Atualiz."_s, u"Descrição"_s});
    grdLayout->setRowCount(int(std::size(linhas)));
    // The descriptions have accents in plain char literals, hence the explicit conversion from
    // UTF-8.
    for (int r = 0; r < int(std::size(linhas)); ++r)
        for (int c = 0; c < 4; ++c)
            grdLayout->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(linhas[r][c])));
    grdLayout->resizeColumnsToContents();
    layout->addWidget(grdLayout, 1);
}

// Copies the state of the box to every till. The link goes one way: unticking a single till
// afterwards does not change the box.
void TfrmGerArqTxt::chkSelecionarTodosClick()
{
    for (int r = 0; r < grdCaixas->rowCount(); ++r)
        grdCaixas->item(r, 0)->setCheckState(chkSelecionarTodos->isChecked() ? Qt::Checked
                                                                             : Qt::Unchecked);
}

// Runs the generation as a job and reports how it ended. The ticks are copied from the grid into
// caixas_, the parameters are read, the job works on its own copies, and then the log is shown
// before any message, so a failed or cancelled run can be examined too.
void TfrmGerArqTxt::btnGerClick()
{
    if (caixas_.isEmpty()) {
        mmoLog->clear();
        MensagemSistema(u"Não há caixas para geração do arquivo de produtos!"_s, u"I"_s);
        return;
    }
    btnImprimir->setEnabled(false);
    // This is the one place where the ticks reach the list; until here caixas_ holds what the last
    // branch load returned.
    for (int r = 0; r < int(caixas_.size()); ++r)
        caixas_[r].selecionado = grdCaixas->item(r, 0)->checkState() == Qt::Checked;
    // Company, nickname and settings are collected before the job starts, so the work receives
    // them as values and does not have to ask the window's session for them.
    const ParametrosGeracaoPdv parametros{db::currentCompany(), db::currentNickname(),
                                          LeiTransparenciaPdv(db_), ConsultasClientePdv(db_)};
    ResultadoGeracaoPdv resultado;
    QStringList log;
    jobs::Job job;
    job.titulo = Caption();
    job.banco = &db_;
    const QList<CaixaGeracaoPdv> caixas = caixas_;
    // The lambda writes to locals of this method by reference, which holds only because runJob()
    // gives back the outcome after the work is over. Database access inside goes through the
    // connection the job passes in, not through db_.
    job.trabalho = [&](db::Database &db, jobs::JobControl &controle) {
        resultado = GeraArquivosPdv(db, parametros, caixas, controle);
        // The lines are taken after the generation returns; if it leaves by an exception, log
        // stays empty and so does the box.
        log = controle.logLines();
    };
    const jobs::JobOutcome fim = jobs::runJob(job);
    mmoLog->setPlainText(log.join(u'\n'));
    btnImprimir->setEnabled(!log.isEmpty());
    if (btnImprimir->isEnabled())
        btnImprimir->setFocus();
    // The order of the checks matters: resultado is filled by the work itself, so after a failure
    // or a cancel it may still hold default values and must not be reported as an ending.
    if (fim.falhou()) {
        MensagemSistema(fim.mensagem, u"E"_s);
        return;
    }
    if (fim.cancelado())
        return;
    // No till was ticked. The generator reports this itself, so it is known only after the job has
    // run.
    if (resultado.semSelecao) {
        mmoLog->clear();
        MensagemSistema(u"Selecione ao menos um caixa para gerar o arquivo de produtos!"_s, u"I"_s);
        return;
    }
    MensagemSistema(resultado.mensagemFinal, resultado.erro ? u"E"_s : u"I"_s);
    // Each warning gets its own message after the final one; as_const keeps the loop from
    // detaching the shared list.
    for (const QString &aviso : std::as_const(resultado.avisos))
        MensagemSistema(aviso, u"I"_s);
}

// The release is made for one branch, so the item for all, whose code is 0, is refused first. A
// branch without tills is refused too, as it has nothing to receive the prices.
void TfrmGerArqTxt::btnAPIClick()
{
    const int filial = codigoDoItem(cbbFilial);
    if (filial == 0) {
        MensagemSistema(u"Selecione a filial de exportação"_s, u"I"_s);
        return;
    }
    if (caixas_.isEmpty()) {
        MensagemSistema(u"Filial não possuí caixas cadastrados"_s, u"I"_s);
        return;
    }
    AbreLiberacao(filial);
}

// ---- release ----

TfrmValidoAPartirDe::TfrmValidoAPartirDe(db::Database &db, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(u"frmValidoAPartirDe"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Liberação de preço"_s, this));
    lblFilial = new QLabel(this);
    lblFilial->setObjectName(u"lblFilial"_s);
    layout->addWidget(lblFilial);
    auto *form = new QFormLayout;
    dtpValido = new QDateTimeEdit(this);
    dtpValido->setObjectName(u"dtpValido"_s);
    dtpValido->setDisplayFormat(u"dd/MM/yyyy hh:mm"_s);
    form->addRow(u"Válido a partir de:"_s, dtpValido);
    chkImediato = new QCheckBox(u"Válido Instantaneamente"_s, this);
    chkImediato->setObjectName(u"chkImediato"_s);
    form->addRow(QString(), chkImediato);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    btnGravar = botao(this, u"btnGravar"_s, u"Gravar"_s);
    btnLogs = botao(this, u"btnLogs"_s, u"Logs de Agendamentos"_s);
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnLogs);
    layout->addLayout(botoes);
    // clicked reacts to the user alone, so setting the box from code would not adjust the date
    // field.
    connect(chkImediato, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chkImediatoClick(); }); });
    liga(btnGravar, this, [this] { actAgendarExecute(); });
    liga(btnLogs, this, [this] { actLogsExecute(); });
}

// Call this before showing the dialog: filial_ goes into the release that is saved and is the
// branch preselected in the log window. The name is read only for the label.
void TfrmValidoAPartirDe::Prepara(int filial)
{
    filial_ = filial;
    const QString nome = db_.scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND "
                                    "COD_DIV = ?"_s,
                                    {db::currentCompany(), filial})
                             .toString();
    lblFilial->setText(u"Filial: "_s + QString::number(filial) + u" - "_s + nome);
}

// Proposes the next midnight each time the dialog is shown: with the server at 15:30 today the
// field shows tomorrow 00:00. The server's date is used, so a workstation with a wrong clock does
// not shift the proposal.
void TfrmValidoAPartirDe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    dtpValido->setDateTime(QDateTime(db_.serverDateTime().date().addDays(1), QTime(0, 0)));
}

// Ticking locks the field and puts the current server time in it; unticking unlocks it and leaves
// that time there to be edited.
void TfrmValidoAPartirDe::chkImediatoClick()
{
    dtpValido->setEnabled(!chkImediato->isChecked());
    if (chkImediato->isChecked())
        dtpValido->setDateTime(db_.serverDateTime());
}

// Saves in up to two steps. The first call does not allow a replacement and may come back asking
// about an existing schedule; only after the operator agrees is the same release sent again with
// the replacement allowed. Declining ends here without a further call.
void TfrmValidoAPartirDe::actAgendarExecute()
{
    // Built once and kept constant, so the second call sends the same moment and options that the
    // question was about.
    const LiberacaoPrecosPdv liberacao{db::currentCompany(), filial_, usuarioAtual(),
                                       dtpValido->dateTime(), chkImediato->isChecked()};
    ResultadoLiberacaoPdv r = GravaLiberacaoPrecosPdv(db_, liberacao, false);
    if (r.perguntaSubstituir) {
        if (!ConfirmacaoSistema(u"Já existe um agendamento, deseja cancelar e fazer um novo?"_s,
                                u"S"_s))
            return;
        r = GravaLiberacaoPrecosPdv(db_, liberacao, true);
    }
    // This reads the result of the last call made, so after a replacement the first answer is no
    // longer considered.
    if (!r.recusa.isEmpty())
        MensagemSistema(r.recusa, u"I"_s);
    else if (!r.erro.isEmpty())
        MensagemSistema(r.erro, u"E"_s);
    else
        MensagemSistema(r.sucesso, u"I"_s);
}

void TfrmValidoAPartirDe::actLogsExecute()
{
    TfrmLogEnvio logs(db_, filial_, this);
    logs.exec();
}

// Builds the log window with its filters set to the given branch, all users, all actions and the
// last week, and runs the first search at once.
TfrmLogEnvio::TfrmLogEnvio(db::Database &db, int filial, QWidget *parent)
    : QDialog(parent), db_(db)
{
    setObjectName(u"frmLogEnvio"_s);
    setWindowTitle(u":: Logs Envio PDV ::"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Logs de envios de cargas para os PDVs"_s, this));
    auto *filtros = new QHBoxLayout;
    cbFilial = new QComboBox(this);
    cbFilial->setObjectName(u"cbFilial"_s);
    PreencheComboFiliais(db_, escopo(db_), true, cbFilial);
    // Codes are compared as numbers, so "005-NORTE" matches branch 5 in spite of the zeros.
    // Without a match the combo keeps the item it had.
    for (int i = 0; i < cbFilial->count(); ++i)
        if (cbFilial->itemText(i).section(u'-', 0, 0).toInt() == filial)
            cbFilial->setCurrentIndex(i);
    cbUsuario = new QComboBox(this);
    cbUsuario->setObjectName(u"cbUsuario"_s);
    cbUsuario->addItem(u"000-TODOS"_s);
    QSqlQuery usuarios = db_.exec(u"SELECT COD_USER, APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = ? "
                                  "ORDER BY COD_USER"_s,
                                  {db::currentCompany()});
    while (usuarios.next())
        cbUsuario->addItem(usuarios.value(0).toString().rightJustified(3, u'0') + u"-"_s +
                           usuarios.value(1).toString());
    cbAcao = new QComboBox(this);
    cbAcao->setObjectName(u"cbAcao"_s);
    // The order of these items is the order of the acoes array in actPesquisarExecute(); a new
    // action has to be added at the same place in both.
    cbAcao->addItems({u"TODAS"_s, u"INCLUSÃO"_s, u"CANCELAMENTO"_s});
    // Both ends are included in the search, so seven days back covers eight calendar days.
    const QDate hoje = db_.serverDateTime().date();
    dtDe = new QDateEdit(hoje.addDays(-7), this);
    dtDe->setObjectName(u"dtDe"_s);
    dtDe->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtAte = new QDateEdit(hoje, this);
    dtAte->setObjectName(u"dtAte"_s);
    dtAte->setDisplayFormat(u"dd/MM/yyyy"_s);
    btnPesquisar = botao(this, u"btnPesquisar"_s, u"Pesquisar"_s);
    filtros->addWidget(new QLabel(u"Filial:"_s, this));
    filtros->addWidget(cbFilial, 1);
    filtros->addWidget(new QLabel(u"Usuário:"_s, this));
    filtros->addWidget(cbUsuario, 1);
    filtros->addWidget(new QLabel(u"Ação:"_s, this));
    filtros->addWidget(cbAcao);
    filtros->addWidget(new QLabel(u"De:"_s, this));
    filtros->addWidget(dtDe);
    filtros->addWidget(new QLabel(u"Até:"_s, this));
    filtros->addWidget(dtAte);
    filtros->addWidget(btnPesquisar);
    layout->addLayout(filtros);
    grdLogs = grade(this, u"grdLogs"_s,
                    {u"ID"_s, u"Usuário"_s, u"Ação"_s, u"Data"_s, u"Válido a partir de"_s,
                     u"Status"_s});
    layout->addWidget(grdLogs, 1);
    btnCancelar = botao(this, u"btnCancelar"_s, u"Cancelar Integração"_s);
    layout->addWidget(btnCancelar, 0, Qt::AlignLeft);
    liga(btnPesquisar, this, [this] { actPesquisarExecute(); });
    liga(btnCancelar, this, [this] { actCancelarExecute(); });
    // The first search reads all the filters and fills the grid, so it has to stay after their
    // creation.
    actPesquisarExecute();
}

// Queries the log with the current filters and rewrites the whole grid. Columns are filled by
// position, and actCancelarExecute() reads the id from column 0 and the status from column 5, so a
// reordering must be carried over there and to the headings.
void TfrmLogEnvio::actPesquisarExecute()
{
    static const QString acoes[] = {QString(), u"I"_s, u"C"_s};
    // The dates are widened to whole days, from 00:00:00 of the first to 23:59:59 of the last, so
    // entries made during the final day are found.
    const db::RowSet logs = PRC_INTEGRACAO_PDV_LOGS(
        db_, {.PCOD_EMP = db::currentCompany(),
              .PCOD_DIV = codigoDoItem(cbFilial),
              .PCOD_USER = codigoDoItem(cbUsuario),
              .PDATADE = QDateTime(dtDe->date(), QTime(0, 0)),
              .PDATAATE = QDateTime(dtAte->date(), QTime(23, 59, 59)),
              .PACAO = acoes[std::max(0, cbAcao->currentIndex())]});
    grdLogs->setRowCount(int(logs.size()));
    for (int r = 0; r < int(logs.size()); ++r) {
        const QStringList valores{
            logs.value(r, u"COD_INTEGRACAO"_s).toString(), logs.value(r, u"APELIDO"_s).toString(),
            logs.value(r, u"ACAO"_s).toString(),
            logs.value(r, u"DATA"_s).toDateTime().toString(u"dd/MM/yyyy"_s),
            logs.value(r, u"DT_VALIDOAPARTIRDE"_s).toDateTime().toString(u"dd/MM/yyyy hh:mm"_s),
            logs.value(r, u"STATUS"_s).toString()};
        for (int c = 0; c < 6; ++c)
            grdLogs->setItem(r, c, new QTableWidgetItem(valores[c]));
    }
}

// Cancels the integration of the current row after a confirmation. The first status check uses the
// text in the grid, which is as old as the last search; the cancel call can still refuse, and that
// refusal is shown.
void TfrmLogEnvio::actCancelarExecute()
{
    const int linha = grdLogs->currentRow();
    // No current row, as in an empty grid, gives -1; the item lookups below would then return
    // null.
    if (linha < 0)
        return;
    const int id = grdLogs->item(linha, 0)->text().toInt();
    if (grdLogs->item(linha, 5)->text() == u"CANCELADO"_s) {
        MensagemSistema(u"A integração já está cancelada"_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realizar o cancelamento da integração "_s +
                                QString::number(id) + u" ?"_s,
                            u"S"_s))
        return;
    const ResultadoCancelamentoPdv r =
        CancelaLiberacaoPrecosPdv(db_, db::currentCompany(), id, usuarioAtual());
    if (!r.recusa.isEmpty())
        MensagemSistema(r.recusa, u"I"_s);
    else if (!r.erro.isEmpty())
        MensagemSistema(r.erro, u"E"_s);
    else {
        // Only a successful cancel repeats the search, so that the row shows its new status under
        // the filters in force.
        MensagemSistema(r.sucesso, u"I"_s);
        actPesquisarExecute();
    }
}

// ---- price checkers ----

TfrmGerArqPrecoPDV::TfrmGerArqPrecoPDV(QWidget *parent)
    : TfrmGerArqPrecoPDV(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the price-checker window: a price list, a model, a file name and a target folder, with a
// status line under the button.
TfrmGerArqPrecoPDV::TfrmGerArqPrecoPDV(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmGerArqPrecoPDV"_s);
    setWindowTitle(u":: Geração Arquivo Busca Preço PDV ::"_s);
    auto *form = new QFormLayout(body());
    cbbLstPreco = new QComboBox(body());
    cbbLstPreco->setObjectName(u"cbbLstPreco"_s);
    db::Dataset listas(&db_);
    sales::CarregaListasPrecoVigentes(listas);
    // Items read as code, hyphen and description. brnExecutarClick() takes the code back from the
    // text before the first hyphen, so a list code must not contain one.
    for (listas.First(); !listas.Eof(); listas.Next())
        cbbLstPreco->addItem(listas.FieldByName(u"COD_LSTPRC"_s).AsString().trimmed() + u"- "_s +
                             listas.FieldByName(u"DESCRICAO"_s).AsString().trimmed());
    form->addRow(u"Lista de Preço"_s, cbbLstPreco);
    rdgModeloArq = new QComboBox(body());
    rdgModeloArq->setObjectName(u"rdgModeloArq"_s);
    rdgModeloArq->addItem(u"GERTEC"_s);
    form->addRow(u"Modelo"_s, rdgModeloArq);
    edtPathArq = new QLineEdit(u"PRICETAB.txt"_s, body());
    edtPathArq->setObjectName(u"edtPathArq"_s);
    // The limit also applies to text set from code, so a longer name written back after the
    // generation would be cut to 30 characters.
    edtPathArq->setMaxLength(30);
    form->addRow(u"Nome do Arquivo"_s, edtPathArq);
    edtDiretorio = campoPasta(body(), u"edtDiretorio"_s, form);
    brnExecutar = botao(body(), u"brnExecutar"_s, u"Gerar Arquivo"_s);
    form->addRow(QString(), brnExecutar);
    lblStatus = new QLabel(body());
    lblStatus->setObjectName(u"lblStatus"_s);
    form->addRow(lblStatus);
    liga(brnExecutar, this, [this] { brnExecutarClick(); });
}

// Generates the file and reports the result. The list code is kept as text, without conversion to
// a number, so leading zeros survive.
void TfrmGerArqPrecoPDV::brnExecutarClick()
{
    const QString lista = cbbLstPreco->currentText().section(u'-', 0, 0).trimmed();
    lblStatus->setText(u"Gerando arquivo. Por favor aguarde!"_s);
    const ResultadoBuscaPreco r = GeraArquivoBuscaPreco(db_, db::currentCompany(), lista,
                                                        edtDiretorio->text(), edtPathArq->text());
    // A refusal clears the status line and leaves the file name as typed.
    if (!r.recusa.isEmpty()) {
        lblStatus->clear();
        MensagemSistema(r.recusa, u"I"_s);
        return;
    }
    // The name is written back as the generator returned it, before the error check, so the field
    // shows the name that was really used in either case.
    edtPathArq->setText(r.nomeArquivo);
    if (!r.erro.isEmpty()) {
        MensagemSistema(r.erro, u"E"_s);
        return;
    }
    MensagemSistema(r.sucesso, u"I"_s);
    lblStatus->setText(u"Geração Concluída."_s);
}

// ---- Avance pre-sale ----

TfrmExportaPRVAvance::TfrmExportaPRVAvance(QWidget *parent)
    : TfrmExportaPRVAvance(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Builds the pre-sale export window. The order range filter starts switched on and the period
// filter off, with both dates on the server's current day.
TfrmExportaPRVAvance::TfrmExportaPRVAvance(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmExportaPRVAvance"_s);
    setWindowTitle(u":: Exporta Pré Venda Avance ::"_s);
    auto *layout = new QVBoxLayout(body());
    auto *intervalo = new QGroupBox(u"Intervalo de Pedidos"_s, body());
    auto *li = new QHBoxLayout(intervalo);
    edtCodPedIni = new QSpinBox(intervalo);
    edtCodPedIni->setObjectName(u"edtCodPedIni"_s);
    edtCodPedIni->setRange(0, 999999999);
    edtCodPedFim = new QSpinBox(intervalo);
    edtCodPedFim->setObjectName(u"edtCodPedFim"_s);
    edtCodPedFim->setRange(0, 999999999);
    chkIntervalo = new QCheckBox(u"Ativa filtro por Intervalo de Pedidos"_s, intervalo);
    chkIntervalo->setObjectName(u"chkIntervalo"_s);
    chkIntervalo->setChecked(true);
    li->addWidget(new QLabel(u"De"_s, intervalo));
    li->addWidget(edtCodPedIni);
    li->addWidget(new QLabel(u"Até"_s, intervalo));
    li->addWidget(edtCodPedFim);
    li->addWidget(chkIntervalo);
    li->addStretch();
    layout->addWidget(intervalo);
    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *lp = new QHBoxLayout(periodo);
    const QDate hoje = db_.serverDateTime().date();
    dtInicial = new QDateEdit(hoje, periodo);
    dtInicial->setObjectName(u"dtInicial"_s);
    dtInicial->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtFinal = new QDateEdit(hoje, periodo);
    dtFinal->setObjectName(u"dtFinal"_s);
    dtFinal->setDisplayFormat(u"dd/MM/yyyy"_s);
    chkPeriodo = new QCheckBox(u"Ativa filtro por Período"_s, periodo);
    chkPeriodo->setObjectName(u"chkPeriodo"_s);
    lp->addWidget(new QLabel(u"Data Inicial"_s, periodo));
    lp->addWidget(dtInicial);
    lp->addWidget(new QLabel(u"Data Final"_s, periodo));
    lp->addWidget(dtFinal);
    lp->addWidget(chkPeriodo);
    lp->addStretch();
    layout->addWidget(periodo);
    auto *pasta = new QGroupBox(u"Diretório de Gravação"_s, body());
    auto *lpasta = new QVBoxLayout(pasta);
    // The box layout adds no label of its own; the title of the group box names the field.
    edtDirArq = campoPasta(pasta, u"edtDirArq"_s, lpasta);
    layout->addWidget(pasta);
    auto *adicionais = new QGroupBox(u"Informações adicionais"_s, body());
    auto *la = new QVBoxLayout(adicionais);
    chkMensagem = new QCheckBox(u"Informa 030- Mensagem ao Operador "_s, adicionais);
    chkMensagem->setObjectName(u"chkMensagem"_s);
    chkMensagem->setChecked(true);
    chkVendedor = new QCheckBox(u"Informa 227- Id do Vendedor (Código de Cadastro)"_s, adicionais);
    chkVendedor->setObjectName(u"chkVendedor"_s);
    la->addWidget(chkMensagem);
    la->addWidget(chkVendedor);
    layout->addWidget(adicionais);
    btnGerar = botao(body(), u"btnGerar"_s, u"Gerar"_s);
    btnGerar->setToolTip(u"Processar geração dos arquivos"_s);
    layout->addWidget(btnGerar, 0, Qt::AlignLeft);
    layout->addWidget(new QLabel(u"Relatório de criação do(s) arquivo(s)"_s, body()));
    mmoLog = new QTextEdit(body());
    mmoLog->setObjectName(u"mmoLog"_s);
    mmoLog->setReadOnly(true);
    layout->addWidget(mmoLog, 1);
    // A change of the first order is copied to the last one, which makes a single order quick to
    // enter. For a range, type the start first: 120 sets both fields to 120, then the end can be
    // raised to 130. Changing the start again overwrites the end.
    connect(edtCodPedIni, &QSpinBox::valueChanged, this,
            [this](int v) { edtCodPedFim->setValue(v); });
    liga(btnGerar, this, [this] { actProcessarExecute(); });
}

// Collects the filter, has it validated, asks for confirmation, exports and prints the coloured
// log. Validation comes before the question, so the operator is not asked to confirm something
// that would be refused.
void TfrmExportaPRVAvance::actProcessarExecute()
{
    FiltroPreVendaAvance f;
    f.porIntervalo = chkIntervalo->isChecked();
    f.pedidoInicial = edtCodPedIni->value();
    f.pedidoFinal = edtCodPedFim->value();
    f.porPeriodo = chkPeriodo->isChecked();
    f.dataInicial = dtInicial->date();
    f.dataFinal = dtFinal->date();
    f.pasta = edtDirArq->text();
    f.mensagemOperador = chkMensagem->isChecked();
    f.idVendedor = chkVendedor->isChecked();
    const QString recusa = ValidaPreVendaAvance(f);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Confirma geração de arquivo(s) para pré venda PDV Avance?"_s, u"N"_s))
        return;
    // Cleared only once the export is certain to start, so a refusal or a declined confirmation
    // leaves the previous log readable.
    mmoLog->clear();
    const ResultadoPreVendaAvance r = ExportaPreVendaAvance(db_, db::currentCompany(), f);
    for (const LinhaLogPreVenda &l : r.log) {
        // Blue and red are mapped by name; any other colour value is written in black.
        const QColor cor = l.cor == LinhaLogPreVenda::Cor::Azul       ? QColor(Qt::blue)
                           : l.cor == LinhaLogPreVenda::Cor::Vermelho ? QColor(Qt::red)
                                                                      : QColor(Qt::black);
        // append() uses the text colour in force, so it is set before each line; otherwise a red
        // line would colour the ones after it.
        mmoLog->setTextColor(cor);
        mmoLog->append(l.texto);
    }
    // The error comes after the log is filled, so the lines written up to the failure are already
    // visible behind the message.
    if (!r.erro.isEmpty())
        MensagemSistema(r.erro, u"E"_s);
}

} // namespace tarvo::retail
