/*
 * Shows a job's progress as a list of marked steps, a status line and a log, and prints that log
 * as a report. definePassos() sets the lines and clears the previous run; executa() then runs the
 * job with a control that reports back through jobChanged(). Position, outcome and failed lines
 * are kept in the page, and marca() derives every icon from them, so a change of state is followed
 * by pinta(). The last run's database also stays with the page, for the pauses and for the
 * report's clock.
 */
#include "retail/ui/pagina_passos.h"

#include "framework/db/database.h"
#include "framework/db/server_clock.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/rich_text_log.h"
#include "framework/ui/timed_step.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::retail {

namespace {

// The mark of a line: a grey ring waiting, an amber dot running, green done, red failed.
QIcon icone(MarcaPasso marca)
{
    // A new pixmap has undefined content, so it is made transparent before drawing. The switch has
    // no default: a mark added to MarcaPasso without a case here would give a blank icon.
    QPixmap imagem(16, 16);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    switch (marca) {
    case MarcaPasso::Aguardando:
        p.setPen(QPen(QColor(150, 150, 150), 2));
        p.drawEllipse(3, 3, 10, 10);
        break;
    case MarcaPasso::Executando:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 160, 0));
        p.drawEllipse(2, 2, 12, 12);
        break;
    case MarcaPasso::Concluido:
        p.setPen(QPen(QColor(0, 140, 60), 3));
        p.drawLine(3, 8, 7, 12);
        p.drawLine(7, 12, 13, 4);
        break;
    case MarcaPasso::Falhou:
        p.setPen(QPen(QColor(200, 0, 0), 3));
        p.drawLine(4, 4, 12, 12);
        p.drawLine(12, 4, 4, 12);
        break;
    }
    return QIcon(imagem);
}

} // namespace

TPaginaPassos::TPaginaPassos(const QString &tituloLog, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TPaginaPassos"));
    lblCarregamento = new QLabel(this);
    lblCarregamento->setObjectName(QStringLiteral("lblCarregamento"));
    lblCarregamento->hide();
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont negrito = lblStatus->font();
    negrito.setBold(true);
    lblStatus->setFont(negrito);
    lstPassos = new QListWidget(this);
    // The object name differs from the member's, so a search by object name has to use this one.
    lstPassos->setObjectName(QStringLiteral("jvlblStatus"));
    lstPassos->setSelectionMode(QAbstractItemView::NoSelection);
    lstPassos->setFocusPolicy(Qt::NoFocus);
    // Room for about six text lines plus 16 pixels: with a font height of 15 the limit is 106
    // pixels. Longer lists scroll, and the log takes the remaining space.
    lstPassos->setMaximumHeight(6 * lstPassos->fontMetrics().height() + 16);

    auto *caixa = new QGroupBox(tituloLog, this);
    caixa->setObjectName(QStringLiteral("grpLog"));
    auto *salvar = new QAction(QStringLiteral("Salvar log como..."), this);
    wwrchLog = ui::CriaLogEtapa(caixa, QStringLiteral("wwrchLog"), salvar);
    connect(salvar, &QAction::triggered, this, [this] { ui::SalvaLogComo(this, wwrchLog); });
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), caixa);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnImprimir->setEnabled(false);
    connect(btnImprimir, &QPushButton::clicked, this, &TPaginaPassos::imprime);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), caixa);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setEnabled(false);
    // Cancelling is only a request to the control; the page goes back to idle when executa() gets
    // the job's outcome. The button is disabled at once so the request is made a single time, and
    // the null check covers a click with no run in progress.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        if (controle_)
            controle_->requestCancel();
        btnCancelar->setEnabled(false);
    });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnImprimir);
    auto *logLayout = new QVBoxLayout(caixa);
    logLayout->addWidget(wwrchLog);
    logLayout->addLayout(botoes);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblCarregamento);
    layout->addWidget(lblStatus);
    layout->addWidget(lstPassos);
    layout->addWidget(caixa, 1);
}

TPaginaPassos::~TPaginaPassos() = default;

void TPaginaPassos::definePassos(const QStringList &linhas)
{
    // Starts from a clean page: without resetting position, outcome and failures, the new lines
    // would take marks from the previous run. The header set by defineCabecalho() is kept.
    lstPassos->clear();
    for (const QString &linha : linhas)
        lstPassos->addItem(linha);
    posicao_ = 0;
    fim_.reset();
    falhas_.clear();
    wwrchLog->clear();
    lblStatus->clear();
    btnImprimir->setEnabled(false);
    pinta();
}

QStringList TPaginaPassos::passos() const
{
    QStringList linhas;
    for (int i = 0; i < lstPassos->count(); ++i)
        linhas << lstPassos->item(i)->text();
    return linhas;
}

jobs::JobOutcome TPaginaPassos::executa(const jobs::Job &job, int pausaInicial)
{
    // controle_ is non-null exactly while a run is in progress, so a second call made during it,
    // for instance from an event handled in a pause, is refused without disturbing the first.
    if (controle_)
        return {jobs::JobOutcome::Estado::Falhou, QStringLiteral("Uma execução já está em andamento.")};
    jobs::JobControl controle(this);
    // One unit of progress per line of the list, so definePassos() has to come before this call.
    controle.setMaximum(lstPassos->count());
    controle_ = &controle;
    // Each run has a new control with its own log, so reading restarts at its first line. The log
    // box is not cleared here: running again without definePassos() appends to the text already
    // shown.
    logLido_ = 0;
    banco_ = job.banco;
    posicao_ = 0;
    fim_.reset();
    falhas_.clear();
    btnImprimir->setEnabled(false);
    btnCancelar->setEnabled(job.cancelavel);
    // Painted after controle_ is set and before the pause, so the first line already shows as
    // running while the page waits. banco_ must also be set by now, since pausa() consults it.
    pinta();
    pausa(pausaInicial);
    jobs::JobOutcome fim = jobs::runJobHere(job, controle);
    // The control dies here: its last figures stay with the page.
    posicao_ = controle.position();
    // The control is a local object, so the pointer is cleared before it goes out of scope. This
    // also ends the running mark and lets executa() be called again.
    controle_ = nullptr;
    fim_ = fim;
    btnCancelar->setEnabled(false);
    btnImprimir->setEnabled(true);
    // Only a cancellation replaces the status text; after success or failure the last text
    // reported by the job remains.
    if (fim.cancelado())
        lblStatus->setText(QStringLiteral("Cancelado pelo usuário."));
    pinta();
    return fim;
}

void TPaginaPassos::jobChanged(jobs::JobControl &control)
{
    posicao_ = control.position();
    lblStatus->setText(control.status());
    // The engines log through the control: show the lines added since the last change.
    const QStringList linhas = control.logLines();
    for (; logLido_ < linhas.size(); ++logLido_)
        registra(linhas[logLido_]);
    pinta();
    // Setting a text or an icon only schedules a paint for the event loop, which may not run until
    // the job's next pause. repaint() draws immediately, so the progress is visible during long
    // steps.
    lblStatus->repaint();
    lstPassos->repaint();
}

void TPaginaPassos::registra(const QString &texto, const QString &tipo)
{
    ui::AdicionaLinhaLog(wwrchLog, texto, tipo);
}

void TPaginaPassos::pausa(int milissegundos)
{
    // No waiting inside an open transaction, which would keep its locks held just for the display.
    // Without a database the pause always happens.
    if (banco_ && banco_->inTransaction())
        return;
    ui::AguardaPasso(milissegundos);
}

void TPaginaPassos::marcaFalha(int linha)
{
    // Marks a line as failed even if the job goes on. The mark lasts until the next definePassos()
    // or executa(), and marking the same line twice changes nothing.
    falhas_.insert(linha);
    pinta();
    lstPassos->repaint();
}

MarcaPasso TPaginaPassos::marca(int linha) const
{
    const int ultima = lstPassos->count() - 1;
    if (falhas_.contains(linha))
        return MarcaPasso::Falhou;
    if (fim_ && !fim_->concluido() && linha == std::min(posicao_, ultima))
        return MarcaPasso::Falhou;
    if (linha < posicao_)
        return MarcaPasso::Concluido;
    // The current line counts as running only while a control exists; before and after a run it is
    // shown as waiting.
    if (linha == posicao_ && controle_)
        return MarcaPasso::Executando;
    return MarcaPasso::Aguardando;
}

void TPaginaPassos::pinta()
{
    for (int i = 0; i < lstPassos->count(); ++i)
        lstPassos->item(i)->setIcon(icone(marca(i)));
}

void TPaginaPassos::defineCabecalho(const CabecalhoLogPassos &cabecalho)
{
    // Kept for the report as well, which prints the title, user and summary that the label leaves
    // out.
    cabecalho_ = cabecalho;
    lblCarregamento->setText(
        QStringLiteral("Código: %1     Data: %2     Filial: %3")
            .arg(cabecalho.codigo)
            .arg(cabecalho.data.toString(QStringLiteral("dd/MM/yyyy")), cabecalho.filial));
    // A code of zero or less means there is no load to identify, and the label stays hidden.
    lblCarregamento->setVisible(cabecalho.codigo > 0);
}

QString TPaginaPassos::textoLog() const
{
    return wwrchLog->toPlainText();
}

report::Document TPaginaPassos::relatorio() const
{
    report::PageSetup pagina = report::PageSetup::a4();
    report::BandReport r(pagina);
    const report::Font fonte = report::fixedFont(9);
    const report::Font titulo = report::fixedFont(11, true);
    const double largura = pagina.widthMm - pagina.leftMm - pagina.rightMm;
    // The issue time comes from the server of the last job's database, so that database must still
    // exist when printing. Before any run, or for a job without one, the local clock is used.
    const QDateTime emissao =
        banco_ ? db::DataHoraServidor(*banco_) : QDateTime::currentDateTime();
    // The right-hand column is 75 mm wide and ends at the right margin. Its labels are padded with
    // spaces, which line up the colons because the font has a fixed width.
    const double direita = largura - 75;
    r.pageHeader()
        .height(32)
        .text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), titulo)
        .text(0, 6, cabecalho_.titulo, titulo)
        .pageNumber(direita, 0, 75, QStringLiteral("Página            : %1"),
                    report::Align::Left, fonte)
        .text(direita, 5,
              QStringLiteral("Data/Hora Emissão : ") +
                  emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
              fonte)
        .text(direita, 10, QStringLiteral("Usuário Emissão   : ") + cabecalho_.usuario, fonte)
        .text(direita, 15,
              QStringLiteral("Código            : ") + QString::number(cabecalho_.codigo), fonte)
        .text(0, 15, QStringLiteral("Filial : ") + cabecalho_.filial, fonte)
        .text(0, 20,
              QStringLiteral("Data   : ") + cabecalho_.data.toString(QStringLiteral("dd/MM/yyyy")),
              fonte)
        .line(0, 27, largura, 27);
    r.detail().height(4).memo(0, 0, largura, QStringLiteral("LINHA"), fonte);
    report::ReportRun run(r);
    QStringList linhas;
    // The summary goes before the log, separated by a blank line. Each line of text becomes one
    // detail row; an empty log still yields one blank row, since splitting an empty string returns
    // one empty item.
    if (!cabecalho_.resumo.isEmpty())
        linhas << cabecalho_.resumo.split(u'\n') << QString();
    linhas << textoLog().split(u'\n');
    for (const QString &linha : linhas)
        run.addRow({{QStringLiteral("LINHA"), linha}});
    return run.finish();
}

void TPaginaPassos::imprime()
{
    // The report is built again on each click, so it carries the log text and the issue time of
    // that moment.
    report::ShowPreview(relatorio(), cabecalho_.titulo, this);
}

} // namespace tarvo::retail
