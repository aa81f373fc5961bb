/*
 * Finds one authorised invoice by number and series or by access key and hands it to
 * ExecutaCancelamentoNFe with a justification. encontrado_ holds the accepted search row,
 * preencheGrade draws the grid from it and the cancel action passes it on, so grid and action work
 * on the same data. The window does little judging itself: RecusaNFeEncontrada decides whether a
 * found row is accepted, and the run's returned focus decides whether the search is kept or
 * cleared. Lines written through AdicionaLinha build the log that can be saved or printed.
 */
#include "nfe/ui/frm_cancelamento_nfe.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/grid_defaults.h"
#include "nfe/execucao_cancelamento_nfe.h"
#include "nfe/log_cancelamento_relatorio.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/tdm_nfe.h"
#include "nfe/ui/nfe_step_widgets.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvo::nfe {

namespace {

// One grid column: campo is the column name looked up in the search row, titulo the heading shown.
struct ColunaGrade {
    const char *campo;
    const char *titulo;
};

// The order here is the order on screen, and the column count is taken from this table, so a new
// column needs only a new entry. The titles are UTF-8 bytes, which is why preencheGrade converts
// them with fromUtf8.
const ColunaGrade kColunas[] = {
    {"NFE_CHAVEACESSO", "Chave de Acesso"},
    {"NF", "NF"},
    {"SERIE", "Série"},
    {"DT_EMISSAO", "Emissão"},
    {"CFOP", "CFOP"},
    {"VR_NF", "Valor"},
    {"NFE_STATUS_RET", "Status Retorno"},
    {"NFE_MOTIVO_RET", "Motivo Retorno"},
    {"NFE_SITUACAO", "Situação NFe"},
    {"NFE_STATUS", "Status NFe"},
    {"NFE_PROTOCOLO_NFE", "Protocolo"},
    {"NFE_STATUS_RET_CANC", "Retorno Cancelamento"},
};

// Turns a database value into cell text, with special treatment for two columns. A date loses its
// time and reads like 05/03/2024; a value gets two decimals, so 80 shows two zeros after the
// separator; the rest is trimmed text.
QString textoCelula(const QString &campo, const QVariant &v)
{
    if (v.isNull())
        return QString();
    if (campo == QLatin1String("DT_EMISSAO"))
        return db::toDateTime(v).toString(QStringLiteral("dd/MM/yyyy"));
    if (campo == QLatin1String("VR_NF"))
        return formatFloat(QStringLiteral("#,##0.00"), v.toDouble());
    return v.toString().trimmed();
}

// Upper case as typed.
class JustificativaNFe : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Sends the base class a copy of the event with upper-case text, so the 255-character limit
    // and the selection still apply. Control shortcuts carry no printable text and pass unchanged.
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString t = event->text();
        if (!t.isEmpty() && t.at(0).isPrint() && t.toUpper() != t) {
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), t.toUpper());
            QLineEdit::keyPressEvent(&upper);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

QString TfrmCancelamentoNFe::Caption()
{
    return QStringLiteral(":: Cancelamento NFe ::");
}

QString TfrmCancelamentoNFe::Rotina()
{
    return QStringLiteral("Cancela NF");
}

TfrmCancelamentoNFe::TfrmCancelamentoNFe(TdmNFe &dm, StatusSefaz &status,
                                         TUdm_CancelamentoNFe &cancelamento, QWidget *parent)
    : TfrmEtapaNFe(dm, status, parent), cancelamento_(cancelamento)
{
    setObjectName(QStringLiteral("TfrmCancelamentoNFe"));
    setWindowTitle(Caption());
    // The search, cancel and save actions come from the base class and are enabled and wired here;
    // only actImprimir is created by this window.
    actPesquisar->setEnabled(true);
    connect(actPesquisar, &QAction::triggered, this, [this] { actPesquisarExecute(); });
    actCancelar->setEnabled(true);
    actCancelar->setText(QStringLiteral("&Cancelar"));
    connect(actCancelar, &QAction::triggered, this, [this] { actCancelarExecute(); });
    actSalvar->setEnabled(true);
    actSalvar->setText(QStringLiteral("&Salvar"));
    connect(actSalvar, &QAction::triggered, this, [this] { actSalvarExecute(); });
    actImprimir = new QAction(QStringLiteral("Imprimir"), this);
    actImprimir->setObjectName(QStringLiteral("actImprimir"));
    connect(actImprimir, &QAction::triggered, this, [this] { actImprimirExecute(); });

    auto *layout = new QVBoxLayout(body());
    QGridLayout *filtro = criaListasEmpresaFilial();
    // Display only: the search uses db::currentCompany(), whatever this list shows.
    dblckEmpresa->setEnabled(false);
    layout->addLayout(filtro);
    // activated is sent for a user's choice, not when code fills the list or sets its index, so
    // FormShow loads the first branch's parameters itself.
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { CarregaParametrosNFe(dm_, filialSelecionada()); });

    auto *gbFiltros = new QGroupBox(QStringLiteral("Filtros"), body());
    gbFiltros->setObjectName(QStringLiteral("gbFiltros"));
    auto *lf = new QHBoxLayout(gbFiltros);
    rdgTipoPesq = new QButtonGroup(this);
    rdgTipoPesq->setObjectName(QStringLiteral("rdgTipoPesq"));
    auto *porNumero = new QRadioButton(QStringLiteral("Num.NF"), gbFiltros);
    auto *porChave = new QRadioButton(QStringLiteral("Chave de Acesso"), gbFiltros);
    // rdgTipoPesqClick and actPesquisarExecute rely on these ids: 1 means access key, 0 means
    // number.
    rdgTipoPesq->addButton(porNumero, 0);
    rdgTipoPesq->addButton(porChave, 1);
    porNumero->setChecked(true);
    lf->addWidget(porNumero);
    lf->addWidget(porChave);
    lblPesquisa = new QLabel(QStringLiteral("Nº da NFe"), gbFiltros);
    edtPesquisa = new QLineEdit(gbFiltros);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    // Only digits pass, under both filters.
    edtPesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,44}")), this));
    edtSerie = new QLineEdit(gbFiltros);
    edtSerie->setObjectName(QStringLiteral("edtSerie"));
    edtSerie->setMaxLength(3);
    lf->addWidget(lblPesquisa);
    lf->addWidget(edtPesquisa, 1);
    lf->addWidget(new QLabel(QStringLiteral("Série"), gbFiltros));
    lf->addWidget(edtSerie);
    btnPesquisar = BotaoDaAcao(actPesquisar, gbFiltros, "btnPesquisar");
    lf->addWidget(btnPesquisar);
    layout->addWidget(gbFiltros);
    connect(rdgTipoPesq, &QButtonGroup::idClicked, this, [this] { rdgTipoPesqClick(); });
    // Enter in the box searches just like the button. The validator also accepts an empty box, so
    // Enter then reaches the search and brings up its request for a number or key.
    connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] { actPesquisarExecute(); });

    auto *gbNotas = new QGroupBox(QStringLiteral("Notas Aprovadas/DANFE Impresso"), body());
    auto *lg = new QVBoxLayout(gbNotas);
    grdNotas = new QTableWidget(gbNotas);
    grdNotas->setObjectName(QStringLiteral("grdNotas"));
    // The invoices' many columns scroll: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(grdNotas);
    grdNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdNotas->verticalHeader()->hide();
    grdNotas->setMinimumHeight(60);
    grdNotas->setMaximumHeight(90);
    lg->addWidget(grdNotas);
    layout->addWidget(gbNotas);
    // With no search made yet, this draws the titles over an empty grid.
    preencheGrade();

    auto *gbJust = new QGroupBox(QStringLiteral("Justificativa"), body());
    auto *lj = new QVBoxLayout(gbJust);
    edtJustific = new JustificativaNFe(gbJust);
    edtJustific->setObjectName(QStringLiteral("edtJustific"));
    edtJustific->setMaxLength(255);
    lj->addWidget(edtJustific);
    mmRecomendacoes = new QPlainTextEdit(gbJust);
    mmRecomendacoes->setObjectName(QStringLiteral("mmRecomendacoes"));
    mmRecomendacoes->setReadOnly(true);
    mmRecomendacoes->setMaximumHeight(80);
    mmRecomendacoes->setPlainText(QStringLiteral(
        "Recomendações:\n"
        "* O Cancelamento poderá ser homologado fora do prazo legal (1 dia), porém é possível "
        "que sua SEFAZ certificadora lhe aplique uma multa.\n"
        "* NFE's autorizadas nos últimos 5 minutos podem não estar disponíveis para "
        "cancelamento, aguarde este período e tente novamente. \n"
        " O erro será:  579 - A data do evento não pode ser menor que a data de autorização "
        "para NF-e não emitida em contingência."));
    lj->addWidget(mmRecomendacoes);
    layout->addWidget(gbJust);

    auto *gbLog = new QGroupBox(QStringLiteral("Resultado da Execução Atual"), body());
    auto *ll = new QVBoxLayout(gbLog);
    rchResultadoExecAtual = CriaLogEtapa(gbLog, QStringLiteral("rchResultadoExecAtual"), actSalvar);
    ll->addWidget(rchResultadoExecAtual);
    layout->addWidget(gbLog, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BotaoDaAcao(actImprimir, body(), "btnImprimir"));
    botoes->addWidget(BotaoDaAcao(actCancelar, body(), "btnCancelar"));
    layout->addLayout(botoes);
}

TfrmCancelamentoNFe::~TfrmCancelamentoNFe() = default;

void TfrmCancelamentoNFe::FormShow()
{
    // Filling the lists comes first, since the branch whose parameters are loaded next is read
    // from them.
    preencheListas(AbreStatusEFiliais(dm_));
    CarregaParametrosNFe(dm_, filialSelecionada());
    rdgTipoPesqClick();
}

void TfrmCancelamentoNFe::rdgTipoPesqClick()
{
    const bool chave = rdgTipoPesq->checkedId() == 1;
    lblPesquisa->setText(chave ? QStringLiteral("Chave de Acesso") : QStringLiteral("Nº da NFe"));
    // The series is only used together with the number. The field is disabled rather than cleared,
    // so its text returns with the number filter.
    edtSerie->setEnabled(!chave);
    edtPesquisa->setFocus();
}

void TfrmCancelamentoNFe::AdicionaLinha(const QString &texto, Qt::GlobalColor cor)
{
    AdicionaLinhaLog(rchResultadoExecAtual, texto, cor);
}

// Rebuilds the whole grid from encontrado_, and must be called after each change to it. An empty
// result leaves just the titles.
void TfrmCancelamentoNFe::preencheGrade()
{
    // clear() removes the headings along with the cells, which is why they are set again at the
    // end. It keeps the old dimensions, so the row and column counts are set explicitly.
    grdNotas->clear();
    grdNotas->setColumnCount(int(std::size(kColunas)));
    grdNotas->setRowCount(int(encontrado_.size()));
    QStringList titulos;
    int c = 0;
    for (const ColunaGrade &col : kColunas) {
        titulos << QString::fromUtf8(col.titulo);
        // The titles are collected in the same pass as the cells, which keeps heading and column
        // at the same index. The grid takes ownership of the items.
        for (qsizetype r = 0; r < encontrado_.size(); ++r)
            grdNotas->setItem(
                int(r), c,
                new QTableWidgetItem(textoCelula(QLatin1String(col.campo),
                                                 encontrado_.value(r, QLatin1String(col.campo)))));
        ++c;
    }
    grdNotas->setHorizontalHeaderLabels(titulos);
}

// Drops the data and redraws at once, so the grid does not go on showing an invoice that the
// cancel action no longer has.
void TfrmCancelamentoNFe::fechaPesquisa()
{
    encontrado_ = {};
    preencheGrade();
}

void TfrmCancelamentoNFe::actPesquisarExecute()
{
    const bool chave = rdgTipoPesq->checkedId() == 1;
    // Happens before the inputs are checked: a search that is refused or fails leaves no earlier
    // invoice behind to be cancelled by mistake.
    fechaPesquisa();
    if (filialSelecionada() == 0) {
        MensagemSistema(QStringLiteral("Filial deve ser selecionada!"), QStringLiteral("I"));
        dblckFilial->setFocus();
        return;
    }
    if (edtPesquisa->text().trimmed().isEmpty()) {
        MensagemSistema(chave ? QStringLiteral("Informe a chave de acesso!")
                              : QStringLiteral("Informe o Nº da NFe!"),
                        QStringLiteral("I"));
        edtPesquisa->setFocus();
        return;
    }
    if (!chave && edtSerie->text().trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Informe a série da NFe!"), QStringLiteral("I"));
        edtSerie->setFocus();
        return;
    }
    // The log is emptied only once the inputs are complete. A search stopped by a missing field
    // keeps the last log available for saving and printing.
    rchResultadoExecAtual->clear();
    // The result stays in a local until it is accepted. A refused row never reaches encontrado_,
    // so it is neither shown nor passed to the cancellation.
    db::RowSet linha;
    try {
        linha = PesquisaNFeCancelamento(dm_.adoconn(), db::currentCompany(), filialSelecionada(),
                                        chave, edtPesquisa->text(), edtSerie->text());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
        return;
    }
    // An empty text means the row is accepted; otherwise it is the reason shown to the user.
    const QString recusa = RecusaNFeEncontrada(linha);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("E"));
        edtPesquisa->setFocus();
        return;
    }
    encontrado_ = linha;
    preencheGrade();
    // The justification is the next thing to fill in after a successful search.
    edtJustific->setFocus();
}

void TfrmCancelamentoNFe::actCancelarExecute()
{
    // The right is checked again here: the menu's check is not the only guard.
    try {
        // exigeDireitoRotina reports a missing right by throwing, so reaching the line after this
        // block means the user may cancel. The right is looked up for the current company and the
        // logged-in user.
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        app::exigeDireitoRotina(dm_.adoconn(), db::currentCompany(), usuario.userCode,
                                QStringLiteral("Nota Fiscal"), Rotina(), app::Direito::Excluir);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("I"));
        return;
    }
    // Gathers what the run needs from the window. Nothing is checked here: without a search, linha
    // goes in empty, and the justification goes in as typed.
    EntradaCancelamentoNFe entrada;
    entrada.linha = encontrado_;
    entrada.filial = QString::number(filialSelecionada());
    entrada.nomeFilial = dblckFilial->currentText();
    entrada.textoPesquisa = edtPesquisa->text();
    entrada.justificativa = edtJustific->text();
    // This starting value also covers the exceptions below: after an abort or an error no focus
    // was returned, so the switch takes the Pesquisa path and clears the search.
    FocoCancelamento foco = FocoCancelamento::Pesquisa;
    try {
        // The window passes itself to the run along with the input. The value returned tells only
        // where to continue, not whether the invoice was cancelled.
        foco = ExecutaCancelamentoNFe(dm_, cancelamento_, *this, entrada);
    } catch (const db::AbortError &) {
        // The reversal has shown why it stopped.
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    // The first three cases return with the found invoice still loaded, so the user can correct
    // the justification and cancel again without another search. Only Pesquisa goes on to the
    // clearing below.
    switch (foco) {
    case FocoCancelamento::Justificativa:
        edtJustific->setFocus();
        return;
    case FocoCancelamento::BotaoPesquisa:
        btnPesquisar->setFocus();
        return;
    case FocoCancelamento::Nenhum:
        return;
    case FocoCancelamento::Pesquisa:
        break;
    }
    // Clears the invoice but not the log, which stays readable and can still be saved or printed
    // until the next search.
    fechaPesquisa();
    edtPesquisa->setFocus();
}

void TfrmCancelamentoNFe::actSalvarExecute()
{
    SalvaLogComo(this, rchResultadoExecAtual);
}

void TfrmCancelamentoNFe::actImprimirExecute()
{
    const QString texto = rchResultadoExecAtual->toPlainText();
    // A log holding only blanks or line breaks counts as empty, so no blank report is opened.
    if (texto.trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("Sem registro de Cancelamento para impressão"),
                        QStringLiteral("I"));
        return;
    }
    // The report takes the log as a list of lines: three lines in the box become three entries.
    // Its time is the database server's, not this computer's.
    report::ShowPreview(
        RelatorioLogCancelamento(texto.split(QLatin1Char('\n')), dm_.adoconn().serverDateTime()),
        QStringLiteral("Cancelamento de NF-e"), this);
}

} // namespace tarvo::nfe
