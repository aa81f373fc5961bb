/*
 * Searches invoices for cargo insurance and writes the insurer's file from the rows found. The
 * base class owns the filter, grid, totals and search; each derived window supplies its query
 * through consulta and its output through btnGerarClick. The rows of the last search stay in
 * resultado_, and generation works from them without querying again, so a search has to come
 * first. limpa empties that set together with the grid and totals, and an empty set is what stops
 * generation.
 */
#include "logistics/ui/frm_averb_carga.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/averbacao_carga.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// Read from the application context at each call and not stored, so a window built with its own
// Database still takes company and user from the context.
int empresaAtual()
{
    db::TRyApplicationContextCompanyData company;
    db::TRyApplicationContext::GetCompanyData(company);
    return company.companyCode;
}

db::TRyApplicationContextUserData usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user;
}

// Makes a read-only total field; the search fills it and limpa clears it.
QLineEdit *total(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(140);
    return e;
}

QString escolheComDialogo(QWidget *parent, const QString &filtro)
{
    return filtro.isEmpty() ? QFileDialog::getSaveFileName(parent)
                            : QFileDialog::getSaveFileName(parent, QString(), QString(), filtro);
}

const QString kSemDados = u"Não existem dados para o período informado!"_s;
const QString kFinalizada = u"Finalizada geração para averbação de carga. Verifique arquivo no"
                            " diretório indicado: "_s;

} // namespace

// Hands out a reference to one function-local static, so assigning to it changes the file choice
// for both kinds of window, open ones included, until it is assigned again.
std::function<QString(QWidget *, const QString &)> &TfrmAverbacaoBase::escolheArquivo()
{
    static std::function<QString(QWidget *, const QString &)> escolhe = escolheComDialogo;
    return escolhe;
}

// Runs no query: consulta is pure virtual and cannot be reached while the base is being built, so
// loading waits for the first show. The Database is kept by reference and must outlive the window.
TfrmAverbacaoBase::TfrmAverbacaoBase(db::Database &db, QWidget *parent, const QString &nome,
                                     const QString &titulo, bool comQtdRomaneios)
    : QWidget(parent), db_(db)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setAttribute(Qt::WA_DeleteOnClose);
    corpo_ = new QVBoxLayout(this);
    auto *topo = new QGridLayout;
    cbxFilial = new QComboBox(this);
    cbxFilial->setObjectName(u"cbxFilial"_s);
    cbxFilial->setMinimumWidth(240);
    topo->addWidget(new QLabel(u"Filial"_s, this), 0, 0);
    topo->addWidget(cbxFilial, 1, 0);
    rdbPeriodo = new QRadioButton(u"Período"_s, this);
    rdbPeriodo->setObjectName(u"rdbPeriodo"_s);
    rdbPeriodo->setChecked(true);
    rdbRomaneio = new QRadioButton(u"Romaneio"_s, this);
    rdbRomaneio->setObjectName(u"rdbRomaneio"_s);
    auto *geracao = new QHBoxLayout;
    geracao->addWidget(new QLabel(u"Geração"_s, this));
    geracao->addWidget(rdbPeriodo);
    geracao->addWidget(rdbRomaneio);
    topo->addLayout(geracao, 0, 1);
    auto *faixa = new QHBoxLayout;
    dtpInicio = new QDateEdit(this);
    dtpInicio->setObjectName(u"dtpInicio"_s);
    dtpFim = new QDateEdit(this);
    dtpFim->setObjectName(u"dtpFim"_s);
    for (QDateEdit *d : {dtpInicio, dtpFim}) {
        d->setDisplayFormat(u"dd/MM/yyyy"_s);
        d->setCalendarPopup(true);
    }
    edtRomIni = new QLineEdit(this);
    edtRomIni->setObjectName(u"edtRomIni"_s);
    edtRomFim = new QLineEdit(this);
    edtRomFim->setObjectName(u"edtRomFim"_s);
    for (QLineEdit *e : {edtRomIni, edtRomFim}) {
        // The pattern also accepts an empty text, which is why filtroValido tests for it. The
        // validator limits typing only; setText from code is not checked.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
        e->setMaximumWidth(110);
        // The number fields share the row with the dates, and trocaGeracao shows one pair and
        // hides the other.
        e->hide();
    }
    lblAte = new QLabel(u"à"_s, this);
    lblAte->setObjectName(u"lblAte"_s);
    faixa->addWidget(dtpInicio);
    faixa->addWidget(edtRomIni);
    faixa->addWidget(lblAte);
    faixa->addWidget(dtpFim);
    faixa->addWidget(edtRomFim);
    topo->addLayout(faixa, 1, 1);
    rdbAAverbar = new QRadioButton(u"À Averbar"_s, this);
    rdbAAverbar->setObjectName(u"rdbAAverbar"_s);
    rdbAAverbar->setChecked(true);
    rdbAverbados = new QRadioButton(u"Averbados"_s, this);
    rdbAverbados->setObjectName(u"rdbAverbados"_s);
    auto *situacao = new QHBoxLayout;
    situacao->addWidget(rdbAAverbar);
    situacao->addWidget(rdbAverbados);
    topo->addLayout(situacao, 1, 2);
    btnPesquisar = new QPushButton(u"Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    topo->addWidget(btnPesquisar, 1, 3);
    topo->setColumnStretch(4, 1);
    corpo_->addLayout(topo);

    auto *totais = new QHBoxLayout;
    edtQtdRomaneios = total(this, u"edtQtdRomaneios"_s);
    edtQtdNotas = total(this, u"edtQtdNotas"_s);
    edtVlrTotal = total(this, u"edtVlrTotal"_s);
    // The field is created in both cases, because limpa clears it without asking whether it is
    // displayed; without the count it has no label and stays hidden.
    if (comQtdRomaneios) {
        totais->addWidget(new QLabel(u"Qtd.Romaneios"_s, this));
        totais->addWidget(edtQtdRomaneios);
    } else {
        edtQtdRomaneios->hide();
    }
    totais->addWidget(new QLabel(u"Qtd.Notas"_s, this));
    totais->addWidget(edtQtdNotas);
    totais->addWidget(new QLabel(u"Vlr.Total"_s, this));
    totais->addWidget(edtVlrTotal);
    totais->addStretch();
    corpo_->addLayout(totais);

    grdNotas = new QTableWidget(this);
    grdNotas->setObjectName(u"grdNotas"_s);
    grdNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Titled, and empty, before the first search.
    grdNotas->setColumnCount(7);
    // The order must match colunas in btnPesquisarClick, which fills the cells by position.
    grdNotas->setHorizontalHeaderLabels({u"Romaneio"_s, u"Data"_s, u"Nota"_s, u"Valor"_s,
                                         u"Série"_s, u"Usuário Averb."_s, u"Data e Hora Averb."_s});
    corpo_->addWidget(grdNotas, 1);

    auto *rodape = new QHBoxLayout;
    btnGerar = new QPushButton(u"Gerar Arquivo"_s, this);
    btnGerar->setObjectName(u"btnGerar"_s);
    pgbGeracao = new QProgressBar(this);
    pgbGeracao->setObjectName(u"pgbGeracao"_s);
    pgbGeracao->setValue(0);
    rodape->addWidget(btnGerar);
    rodape->addWidget(pgbGeracao, 1);
    corpo_->addLayout(rodape);
    stbStatus = new QStatusBar(this);
    stbStatus->setObjectName(u"stbStatus"_s);
    stbStatus->setSizeGripEnabled(false);
    corpo_->addWidget(stbStatus);

    // The connections come last because the handlers touch widgets from all over the window, and
    // setChecked above would already emit toggled.
    connect(rdbPeriodo, &QRadioButton::toggled, this, [this] { trocaGeracao(); });
    // toggled is emitted when the button is checked and also when it is unchecked, so a change in
    // either direction repeats the search.
    connect(rdbAverbados, &QRadioButton::toggled, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
    connect(btnGerar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarClick(); }); });
}

// A show event also arrives when a minimised window is restored; mostrada_ keeps that from
// resetting the branch and dates the user has set.
void TfrmAverbacaoBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mostrada_)
        return;
    // Set before the call, so a FormShow that fails is not run again at the next show.
    mostrada_ = true;
    ui::guarded([this] { FormShow(); });
}

void TfrmAverbacaoBase::FormShow()
{
    cbxFilial->clear();
    const app::LookupScope escopo = app::lookupScope(db_, empresaAtual(), usuarioAtual().userCode);
    for (const app::LookupItem &item : app::ComboFiliais(db_, escopo, true))
        cbxFilial->addItem(item.text, item.code);
    // With no branches the index is -1 and the text is empty, which filtroValido turns into branch
    // 0.
    cbxFilial->setCurrentIndex(cbxFilial->count() > 0 ? 0 : -1);
    // Today's date is asked through the database connection and not taken from the local clock,
    // and both ends of the period start on it.
    const QDate hoje = db::DataServidor(db_).date();
    dtpInicio->setDate(hoje);
    dtpFim->setDate(hoje);
}

void TfrmAverbacaoBase::trocaGeracao()
{
    const bool periodo = rdbPeriodo->isChecked();
    dtpInicio->setVisible(periodo);
    dtpFim->setVisible(periodo);
    edtRomIni->setVisible(!periodo);
    edtRomFim->setVisible(!periodo);
    lblAte->setText(periodo ? u"à"_s : u"ao"_s);
    (periodo ? static_cast<QWidget *>(dtpInicio) : edtRomIni)->setFocus();
    // The rows on screen were found with the other criterion, so they are dropped and a new search
    // is needed before generating.
    limpa();
}

// Rows, grid and totals go together, so the screen cannot show invoices that generation would no
// longer find. The column titles stay.
void TfrmAverbacaoBase::limpa()
{
    resultado_ = {};
    grdNotas->setRowCount(0);
    for (QLineEdit *e : {edtQtdRomaneios, edtQtdNotas, edtVlrTotal})
        e->clear();
}

// Fills f from the screen and returns false, after a message, when a load number is missing. f may
// then be partly filled and should not be used.
bool TfrmAverbacaoBase::filtroValido(FiltroAverbacao &f)
{
    // The branch number is the part of the displayed text before the first hyphen: "12 - Centro"
    // gives 12. Text with no number there gives 0.
    f.filial = cbxFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
    f.porRomaneio = rdbRomaneio->isChecked();
    f.averbados = rdbAverbados->isChecked();
    f.inicio = dtpInicio->date();
    f.fim = dtpFim->date();
    if (f.porRomaneio) {
        if (edtRomIni->text().trimmed().isEmpty()) {
            MensagemSistema(u"Informe Romaneio Inicial!"_s, u"I"_s);
            return false;
        }
        if (edtRomFim->text().trimmed().isEmpty()) {
            MensagemSistema(u"Informe Romaneio Final!"_s, u"I"_s);
            return false;
        }
        // Set only when searching by load; otherwise both keep the values that FiltroAverbacao
        // gives them.
        f.romaneioInicial = edtRomIni->text().toInt();
        f.romaneioFinal = edtRomFim->text().toInt();
    }
    return true;
}

// Returns true only when rows were found and displayed. An incomplete filter returns before limpa,
// so the earlier result stays on screen.
bool TfrmAverbacaoBase::btnPesquisarClick()
{
    FiltroAverbacao f;
    if (!filtroValido(f))
        return false;
    // Must come before consulta, because the Porto Seguro version fills edtQtdRomaneios during the
    // query and a later limpa would erase it. It also means that a failed or empty search leaves
    // no old rows behind.
    limpa();
    try {
        resultado_ = consulta(f);
    } catch (const Error &e) {
        MensagemSistema(u"Erro na pesquisa de Romaneio para Averbação. Msg Org: "_s + e.message(),
                        u"E"_s);
        return false;
    }
    if (resultado_.isEmpty()) {
        MensagemSistema(kSemDados, u"I"_s);
        return false;
    }
    // One field per grid column, in the order of the titles set in the constructor.
    const QStringList colunas{u"ROMID"_s,          u"DATA"_s,  u"COD_PED"_s,
                              u"VR_NF"_s,          u"SERIE"_s, u"USUARIO_AVERBACAO"_s,
                              u"DT_HR_AVERBACAO"_s};
    grdNotas->setRowCount(int(resultado_.size()));
    double soma = 0;
    for (qsizetype i = 0; i < resultado_.size(); ++i) {
        // Adds the raw values and not the formatted texts, so the rounding of the display does not
        // enter the total.
        soma += resultado_.value(i, u"VR_NF"_s).toDouble();
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant v = resultado_.value(i, colunas[c]);
            QString texto = v.toString();
            // Dates and values get their own formats, other fields appear as they come, and a null
            // registration time gives a blank cell.
            if (colunas[c] == u"DATA"_s)
                texto = db::toDateTime(v).date().toString(u"dd/MM/yyyy"_s);
            else if (colunas[c] == u"DT_HR_AVERBACAO"_s)
                texto =
                    v.isNull() ? QString() : db::toDateTime(v).toString(u"dd/MM/yyyy hh:mm:ss"_s);
            else if (colunas[c] == u"VR_NF"_s)
                texto = formatFloat(u"#,##0.00"_s, v.toDouble());
            auto *item = new QTableWidgetItem(texto);
            if (colunas[c] == u"VR_NF"_s)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdNotas->setItem(int(i), c, item);
        }
    }
    grdNotas->resizeColumnsToContents();
    // Counts the rows of the result, one for each line in the grid.
    edtQtdNotas->setText(QString::number(resultado_.size()));
    edtVlrTotal->setText(formatFloat(u"#,##0.00"_s, soma));
    return true;
}

// --- Porto Seguro.

TfrmAverbCarga::TfrmAverbCarga(QWidget *parent)
    : TfrmAverbCarga(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmAverbCarga::TfrmAverbCarga(db::Database &db, QWidget *parent)
    : TfrmAverbacaoBase(db, parent, u"frmAverbCarga"_s, u":: Averbação de Carga ::"_s, true)
{
    auto *linha = new QHBoxLayout;
    edtDiretorio = new QLineEdit(this);
    edtDiretorio->setObjectName(u"edtDiretorio"_s);
    edtDiretorio->setReadOnly(true);
    btnAbrir = new QPushButton(u"Abrir (CRTL+A)"_s, this);
    btnAbrir->setObjectName(u"btnAbrir"_s);
    linha->addWidget(new QLabel(u"Diretório de Gravação"_s, this));
    linha->addWidget(edtDiretorio, 1);
    linha->addWidget(btnAbrir);
    // The base layout holds five items: filter, totals, grid, button row and status bar. count() -
    // 2 is therefore 3, which puts this line between the grid and the button row; adding items at
    // the bottom of the base moves it.
    corpo()->insertLayout(corpo()->count() - 2, linha);
    auto *atalho = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), this);
    connect(atalho, &QShortcut::activated, this, [this] { btnAbrirClick(); });
    connect(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
}

// The number of loads comes from a second query, made only when there are rows.
db::RowSet TfrmAverbCarga::consulta(const FiltroAverbacao &filtro)
{
    db::RowSet rows = ConsultaAverbacao(db_, empresaAtual(), filtro);
    if (!rows.isEmpty()) {
        try {
            edtQtdRomaneios->setText(
                QString::number(QuantidadeRomaneiosAverbacao(db_, empresaAtual(), filtro)));
        } catch (const Error &e) {
            // Caught here so that a failed count does not reach the catch in btnPesquisarClick,
            // which would discard the rows already found. The count then shows 0 and the search
            // goes on.
            MensagemSistema(u"Erro na pesquisa de Quantidade de Romaneios para Averbação. Msg"
                            " Org: "_s +
                                e.message(),
                            u"E"_s);
            edtQtdRomaneios->setText(u"0"_s);
        }
    }
    return rows;
}

// Only records the path; the file is written by btnGerarClick. Cancelling keeps the path chosen
// before.
void TfrmAverbCarga::btnAbrirClick()
{
    QString nome = escolheArquivo()(this, u"Arquivo Texto (*.txt)"_s);
    if (nome.isEmpty())
        return;
    // "carga" becomes "carga.TXT", while "carga.txt" stays as it is.
    if (!nome.contains(u'.'))
        nome += u".TXT"_s;
    edtDiretorio->setText(nome);
}

void TfrmAverbCarga::btnGerarClick()
{
    const QString caminho = edtDiretorio->text().trimmed();
    if (caminho.isEmpty()) {
        MensagemSistema(u"Informe diretório para gravação do arquivo!"_s, u"I"_s);
        return;
    }
    // f serves only to have the fields checked; the file is made from resultado_.
    FiltroAverbacao f;
    if (!filtroValido(f))
        return;
    if (resultado_.isEmpty()) {
        MensagemSistema(kSemDados, u"I"_s);
        return;
    }
    stbStatus->showMessage(u"Gerando arquivo de averbação..."_s);
    pgbGeracao->setMaximum(int(resultado_.size()));
    try {
        // The whole content is built in memory before the call that writes and marks, so an error
        // while building it leaves both the disk and the loads untouched.
        const QByteArray bytes = ArquivoAverbacaoPortoSeguro(NotasAverbacao(resultado_));
        GravaArquivoEMarca(db_, empresaAtual(), caminho, bytes, RomaneiosDaConsulta(resultado_),
                           usuarioAtual().name);
    } catch (const Error &e) {
        // resultado_ is kept on failure, so the user can generate again without a new search.
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    // The bar goes from its old value to full in one step, since the maximum was set to the row
    // count and there is no progress per row.
    pgbGeracao->setValue(pgbGeracao->maximum());
    MensagemSistema(kFinalizada + caminho, u"I"_s);
    // A list of invoices still to register is out of date once their loads are marked, and
    // clearing it stops a second run on the same rows. Otherwise the list stays.
    if (rdbAAverbar->isChecked())
        limpa();
    stbStatus->clearMessage();
}

// --- Oriente.

TfrmAverbCargaOriente::TfrmAverbCargaOriente(QWidget *parent)
    : TfrmAverbCargaOriente(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Passes false because this consulta does not fill the number of loads. There is no path field
// either: the file is asked for during generation.
TfrmAverbCargaOriente::TfrmAverbCargaOriente(db::Database &db, QWidget *parent)
    : TfrmAverbacaoBase(db, parent, u"frmAverbCargaOriente"_s,
                        u":: Averbação de Carga Oriente ::"_s, false)
{
}

db::RowSet TfrmAverbCargaOriente::consulta(const FiltroAverbacao &filtro)
{
    return ConsultaAverbacaoOriente(db_, empresaAtual(), filtro);
}

void TfrmAverbCargaOriente::btnGerarClick()
{
    FiltroAverbacao f;
    if (!filtroValido(f))
        return;
    if (resultado_.isEmpty()) {
        MensagemSistema(kSemDados, u"I"_s);
        return;
    }
    stbStatus->showMessage(u"Gerando arquivo de averbação Oriente..."_s);
    // A copy is needed because limpa may empty resultado_ below, while the list of loads to mark
    // is still taken from these rows after the dialog.
    const db::RowSet rows = resultado_;
    const XlsxWriter planilha = PlanilhaAverbacaoOriente(rows);
    if (rdbAAverbar->isChecked())
        limpa();
    const QString nome = escolheArquivo()(this, QString());
    // An empty name means the dialog was cancelled, and then nothing is written and no load is
    // marked.
    if (!nome.isEmpty()) {
        try {
            GravaPlanilhaEMarca(db_, empresaAtual(), planilha, nome, RomaneiosDaConsulta(rows),
                                usuarioAtual().name);
        } catch (const Error &e) {
            // The error ends the run here, before the closing message that names the file.
            MensagemSistema(e.message(), u"E"_s);
            stbStatus->clearMessage();
            return;
        }
    }
    stbStatus->clearMessage();
    MensagemSistema(kFinalizada + nome, u"I"_s);
}

} // namespace tarvo::logistics
