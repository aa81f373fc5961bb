/*
 * Runs a two-grid window where each move is written to the database at once and both lists are
 * then read back, so no pending state builds up here. A search fills filtro_ and disponiveis_ for
 * the upper grid, while choosing a destination bank and portfolio fills cobranca_ for the lower
 * one. The move buttons turn the grid's current row into an index into those lists, then reload
 * through recarrega. Field checks run as focus leaves the fields, by way of the event filter. Used
 * inside the wizard, the window must be told so before it is first shown, because FormShow then
 * leaves the search fields alone.
 */
#include "collection/ui/frm_comp_cobranca.h"

#include "collection/tipo_motor_boleto.h"
#include "collection/ui/janela_cobranca.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/screen_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/grades.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::collection {

using receivables::ParcelaComposicao;
using namespace Qt::StringLiterals;

namespace {

const QString kI = u"I"_s;
// Serves both as the visible entry and as the mark for "no single portfolio chosen", which
// handlers test by comparing the whole text. Where a code is needed, codigoCombo cuts it to "000",
// which becomes branch 0 after toInt.
const QString kTodas = u"000-TODAS"_s;

QPushButton *botao(QWidget *parent, const QString &name, const QString &text,
                   const QString &hint = QString())
{
    QPushButton *b = botaoJanela(parent, name, text);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// The limit is on length alone; whether the code exists is checked later by verificaBanco, when
// the field loses focus.
QLineEdit *editBanco(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(3);
    e->setFixedWidth(50);
    return e;
}

QComboBox *combo(QWidget *parent, const QString &name, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(width);
    return c;
}

QFrame *bevel(QWidget *parent, const QString &name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

// Built anew at each call, so a combo filled later follows the company and user current at that
// moment.
app::LookupScope escopo(db::Database &db)
{
    return app::lookupScope(db, db::currentCompany(), usuarioAtual());
}

} // namespace

QString TfrmCompCobranca::Caption()
{
    return u":: Composição Carteira Cobrança ::"_s;
}

TfrmCompCobranca::TfrmCompCobranca(QWidget *parent)
    : TfrmCompCobranca(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// Closing deletes the window, so a caller must not use its pointer after that.
TfrmCompCobranca::TfrmCompCobranca(db::Database &db, QWidget *parent) : QWidget(parent), db_(&db)
{
    setObjectName(u"frmCompCobranca"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
}

// The order matters: montaPesquisa and montaEnvio create widgets that the connections at the end
// use, so all the connecting is done once every part exists.
void TfrmCompCobranca::monta()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(montaPesquisa());
    bvlPesquisa = bevel(this, u"bvlPesquisa"_s);
    layout->addWidget(bvlPesquisa);
    // Both grids share these ten titles, and mostraLista fills the cells by column number 0 to 9.
    // Changing the order here means changing it there too.
    const QStringList titulos{u"Título"_s,   u"Tipo"_s,     u"Par."_s,   u"Vencto."_s,
                              u"Emissão"_s,  u"Valor"_s,    u"Ban.Cob."_s, u"Car.Cob."_s,
                              u"Boleto"_s,   u"Cliente"_s};
    auto *disp = new QLabel(u"Parcelas Disponíveis"_s, this);
    layout->addWidget(disp);
    dbgParDisp = receivables::gradeSomenteLeitura(this, u"dbgParDisp"_s, titulos);
    layout->addWidget(dbgParDisp, 1);

    auto *movimentos = new QHBoxLayout;
    btnSeqBaixo = botao(this, u"btnSeqBaixo"_s, u"↓"_s, u"Abaixo"_s);
    btnSeqCima = botao(this, u"btnSeqCima"_s, u"↑"_s, u"Acima"_s);
    btnTdsAbaixo = botao(this, u"btnTdsAbaixo"_s, u"⇊"_s, u"Todos Abaixo"_s);
    btnTdsAcima = botao(this, u"btnTdsAcima"_s, u"⇈"_s, u"Todos Acima"_s);
    for (QPushButton *b : {btnSeqBaixo, btnSeqCima, btnTdsAbaixo, btnTdsAcima})
        movimentos->addWidget(b);
    movimentos->addStretch(1);
    layout->addLayout(movimentos);
    layout->addWidget(montaEnvio());
    dbgParCob = receivables::gradeSomenteLeitura(this, u"dbgParCob"_s, titulos);
    layout->addWidget(dbgParCob, 1);
    bvlEnvio = bevel(this, u"bvlEnvio"_s);
    layout->addWidget(bvlEnvio);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(u"Qtd. Títulos"_s, this));
    sttQtdTit = new QLabel(u"0"_s, this);
    sttQtdTit->setObjectName(u"sttQtdTit"_s);
    sttQtdTit->setMinimumWidth(50);
    rodape->addWidget(sttQtdTit);
    rodape->addWidget(new QLabel(u"Vlr.Total Títulos"_s, this));
    sttVlrTotTit = new QLabel(u"0,00"_s, this);
    sttVlrTotTit->setObjectName(u"sttVlrTotTit"_s);
    sttVlrTotTit->setMinimumWidth(100);
    sttVlrTotTit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(sttVlrTotTit);
    rodape->addStretch(1);
    btnAjuda = botao(this, u"btnAjuda"_s, u"Ajuda"_s);
    bbSalvar = botao(this, u"bbSalvar"_s, u"&Salvar"_s);
    btnFechar = botao(this, u"btnFechar"_s, u"&Fechar"_s);
    for (QPushButton *b : {btnAjuda, bbSalvar, btnFechar})
        rodape->addWidget(b);
    layout->addLayout(rodape);
    stbCompCob = barraStatusJanela(this, u"stbCompCob"_s, u"UF_frmCompCob"_s);
    layout->addWidget(stbCompCob);

    // Routes a button to a method through ui::guarded. The method pointer is captured by value
    // because the click comes long after this helper has gone out of scope.
    const auto liga = [this](QPushButton *b, void (TfrmCompCobranca::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnCmpPesquisar, &TfrmCompCobranca::btnCmpPesquisarClick);
    liga(btnSeqBaixo, &TfrmCompCobranca::btnSeqBaixoClick);
    liga(btnSeqCima, &TfrmCompCobranca::btnSeqCimaClick);
    liga(btnTdsAbaixo, &TfrmCompCobranca::btnTdsAbaixoClick);
    liga(btnTdsAcima, &TfrmCompCobranca::btnTdsAcimaClick);
    liga(btnAjuda, &TfrmCompCobranca::btnAjudaClick);
    // Nothing is held back in the window: saving only closes it.
    connect(bbSalvar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // The clicked signal answers the user alone; ticking the box from code with setChecked does
    // not bring up the reminders.
    connect(chbBoletoEmitido, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chbBoletoEmitidoClick(); }); });
    // A change of order toggles two buttons, one off and one on. Reacting only to the one switched
    // on gives one new search instead of two. The default button was checked before this
    // connection, so it starts no search either.
    for (QRadioButton *r : {rdbVencimento, rdbTitulos, rdbBoletos})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ui::guarded([this] { wwrdgOrdenacaoChange(); });
        });
    // This signal also fires when code changes the index, which is why edtEnvBancoExit blocks it
    // while refilling the combo.
    connect(cbbEnvCarteira, &QComboBox::currentIndexChanged, this,
            [this] { ui::guarded([this] { cbbEnvCarteiraChange(); }); });
    for (QWidget *w : QList<QWidget *>{edtCmpBanco, cbbCmpCarteira, edtEnvBanco})
        w->installEventFilter(this);
    // A plain QWidget does not close on Escape as a QDialog does, so a window-wide shortcut
    // supplies it whichever child has the focus.
    auto *esc = new QAction(this);
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WindowShortcut);
    connect(esc, &QAction::triggered, this, &QWidget::close);
    addAction(esc);
    atalhoAjuda(this, [this] { btnAjudaClick(); });
}

QWidget *TfrmCompCobranca::montaPesquisa()
{
    auto *box = new QGroupBox(u"Pesquisa"_s, this);
    auto *g = new QGridLayout(box);
    cbbCmpFilial = combo(box, u"cbbCmpFilial"_s, 180);
    edtCmpBanco = editBanco(box, u"edtCmpBanco"_s);
    cbbCmpCarteira = combo(box, u"cbbCmpCarteira"_s, 180);
    g->addWidget(new QLabel(u"Filial"_s, box), 0, 0);
    g->addWidget(cbbCmpFilial, 1, 0);
    g->addWidget(new QLabel(u"Banco"_s, box), 0, 1);
    g->addWidget(edtCmpBanco, 1, 1);
    g->addWidget(new QLabel(u"Carteira"_s, box), 0, 2);
    g->addWidget(cbbCmpCarteira, 1, 2);
    g->addWidget(new QLabel(u"Período de Emissão"_s, box), 0, 3, 1, 2);
    mskCmpDatIni = criaEditData(box, u"mskCmpDatIni"_s);
    mskCmpDatFnl = criaEditData(box, u"mskCmpDatFnl"_s);
    g->addWidget(mskCmpDatIni, 1, 3);
    g->addWidget(mskCmpDatFnl, 1, 4);
    chbBoletoEmitido = new QCheckBox(u"Emissão Interna"_s, box);
    chbBoletoEmitido->setObjectName(u"chbBoletoEmitido"_s);
    g->addWidget(chbBoletoEmitido, 1, 5);
    auto *ordem = new QGroupBox(u"Ordenação"_s, box);
    ordem->setObjectName(u"wwrdgOrdenacao"_s);
    auto *o = new QHBoxLayout(ordem);
    rdbVencimento = new QRadioButton(u"Data de Vencimento"_s, ordem);
    rdbTitulos = new QRadioButton(u"Títulos"_s, ordem);
    rdbBoletos = new QRadioButton(u"Boletos"_s, ordem);
    rdbVencimento->setChecked(true);
    for (QRadioButton *r : {rdbVencimento, rdbTitulos, rdbBoletos})
        o->addWidget(r);
    g->addWidget(ordem, 2, 0, 1, 5);
    btnCmpPesquisar = botao(box, u"btnCmpPesquisar"_s, u"Pesquisar"_s);
    g->addWidget(btnCmpPesquisar, 2, 5);
    g->setColumnStretch(6, 1);
    return box;
}

QWidget *TfrmCompCobranca::montaEnvio()
{
    auto *box = new QGroupBox(u"Parcelas p/ Cobrança"_s, this);
    auto *h = new QHBoxLayout(box);
    h->addWidget(new QLabel(u"Banco"_s, box));
    edtEnvBanco = editBanco(box, u"edtEnvBanco"_s);
    h->addWidget(edtEnvBanco);
    h->addWidget(new QLabel(u"Carteira"_s, box));
    cbbEnvCarteira = combo(box, u"cbbEnvCarteira"_s, 220);
    h->addWidget(cbbEnvCarteira);
    h->addStretch(1);
    return box;
}

// Call this before the first show: FormShow reads assistente_ to decide whether to fill the search
// combos, and Qt hides a visible widget when its window flags change.
void TfrmCompCobranca::UsaNoAssistente()
{
    assistente_ = true;
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    for (QWidget *w : QList<QWidget *>{stbCompCob, btnFechar, bvlPesquisa, bvlEnvio})
        w->hide();
}

// Qt sends a show event each time the window is shown again, so the flag keeps FormShow to the
// first one and preserves the user's choices. Despite its name, pesquisado_ records that first
// show and not a search. It is set before the call, so a failure in FormShow does not cause a
// second attempt.
void TfrmCompCobranca::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!pesquisado_) {
        pesquisado_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

// Handlers run before the widget deals with its own focus event. Passing the event on to the base
// class keeps normal focus behaviour, such as the cursor, working.
bool TfrmCompCobranca::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == edtCmpBanco)
            ui::guarded([this] { edtCmpBancoExit(); });
        else if (watched == cbbCmpCarteira)
            ui::guarded([this] { cbbCmpCarteiraExit(); });
        else if (watched == edtEnvBanco)
            ui::guarded([this] { edtEnvBancoExit(); });
    } else if (event->type() == QEvent::FocusIn && watched == edtEnvBanco) {
        ui::guarded([this] { edtEnvBancoEnter(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCompCobranca::FormShow()
{
    // The wizard supplies its own search values, and filling the combos here would overwrite them.
    // The parameters below are read in both modes because both list queries need them.
    if (!assistente_) {
        PreencheComboFiliais(*db_, escopo(*db_), true, cbbCmpFilial);
        // Adds the entry only if the filler did not, then selects it by text, so neither a
        // duplicate nor a fixed position is relied on.
        if (cbbCmpFilial->findText(kTodas) < 0)
            cbbCmpFilial->insertItem(0, kTodas);
        cbbCmpFilial->setCurrentIndex(cbbCmpFilial->findText(kTodas));
        cbbCmpCarteira->clear();
        cbbCmpCarteira->addItem(kTodas);
        cbbCmpFilial->setFocus();
    }
    parametros_ = receivables::LeParametrosComposicao(*db_);
    sttQtdTit->setText(u"0"_s);
    sttVlrTotTit->setText(formatFloat(0.0, 2, false));
}

// Takes the code in front of the first hyphen: "000-TODAS" gives "000". A text without a hyphen
// comes back whole, and a combo with no selection gives an empty string, which destinoPronto
// treats as no destination.
QString TfrmCompCobranca::codigoCombo(const QComboBox *c) const
{
    return c->currentText().section(u'-', 0, 0).trimmed();
}

// Qt has already recorded the new focus widget when it delivers the focus-out event, so this tells
// an exit handler that the user is heading for the close button. Without it, leaving a half-filled
// field to close the window would raise a message first.
bool TfrmCompCobranca::fechandoComFoco() const
{
    return btnFechar->hasFocus();
}

// On an unknown code it warns and puts the cursor back in the given field. Callers stop on false,
// before they fill a portfolio combo for a bank that is not registered.
bool TfrmCompCobranca::verificaBanco(QLineEdit *banco)
{
    if (receivables::BancoCobrancaCadastrado(*db_, db::currentCompany(), banco->text()))
        return true;
    MensagemSistema(u"Código Bancário não cadastrado"_s, kI);
    banco->setFocus();
    return false;
}

void TfrmCompCobranca::edtCmpBancoExit()
{
    if (fechandoComFoco())
        return;
    // Cleared before the bank is checked, so a portfolio of the previous bank cannot stay on show
    // beside a new code.
    cbbCmpCarteira->clear();
    if (edtCmpBanco->text().trimmed().isEmpty()) {
        cbbCmpCarteira->addItem(kTodas);
        return;
    }
    if (!verificaBanco(edtCmpBanco))
        return;
    PreencheComboCarteiras(*db_, escopo(*db_), edtCmpBanco->text().trimmed(), true, cbbCmpCarteira,
                           TipoImpressaoDoMotor(TipoMotorBoleto::CobreBem));
    cbbCmpCarteira->setCurrentIndex(0);
    // An internally issued boleto belongs to a particular portfolio, so the user is taken straight
    // to that choice.
    if (chbBoletoEmitido->isChecked())
        cbbCmpCarteira->setFocus();
}

// This is a reminder only: the focus goes where the user sent it and no value is changed.
void TfrmCompCobranca::cbbCmpCarteiraExit()
{
    if (!chbBoletoEmitido->isChecked() || fechandoComFoco())
        return;
    if (cbbCmpCarteira->currentText() == kTodas)
        MensagemSistema(u"Selecione a Carteira de Cobrança para qual o Boleto foi gerado."_s, kI);
}

// Checks at the moment the box is ticked. The bank comes first because the portfolio list depends
// on it, and only one message is shown at a time. The box stays ticked in either case.
void TfrmCompCobranca::chbBoletoEmitidoClick()
{
    if (!chbBoletoEmitido->isChecked() || fechandoComFoco())
        return;
    if (edtCmpBanco->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Banco para qual o Boleto foi gerado."_s, kI);
        edtCmpBanco->setFocus();
    } else if (cbbCmpCarteira->currentText() == kTodas) {
        MensagemSistema(u"Selecione a Carteira de Cobrança para qual o Boleto foi gerado."_s, kI);
    }
}

// The checks come before the first write to filtro_, so a rejected search leaves the previous
// filter whole for the reloads that follow a move.
void TfrmCompCobranca::btnCmpPesquisarClick()
{
    if (!ValidaPeriodo(mskCmpDatIni, mskCmpDatFnl, u"S"_s))
        return;
    if (chbBoletoEmitido->isChecked() && edtCmpBanco->text().trimmed().isEmpty()) {
        MensagemSistema(
            u"Selecione o Banco e a Carteira de Cobrança para qual o Boleto foi gerado."_s, kI);
        edtCmpBanco->setFocus();
        return;
    }
    // A company other than zero also tells recarrega that a search has been made.
    filtro_.empresa = db::currentCompany();
    // The entry for all branches turns into "000" and then 0; a text that is not a number also
    // gives 0.
    filtro_.filial = codigoCombo(cbbCmpFilial).toInt();
    filtro_.banco = edtCmpBanco->text().trimmed();
    filtro_.carteira = codigoCombo(cbbCmpCarteira);
    // A date that cannot be read becomes an invalid QDate rather than an error.
    filtro_.inicio = lerDataBR(mskCmpDatIni->text()).value_or(QDate());
    filtro_.fim = lerDataBR(mskCmpDatFnl->text()).value_or(QDate());
    filtro_.emissaoInterna = chbBoletoEmitido->isChecked();
    pesquisa();
}

// Repeats the saved search, reading only the sort order from the screen. Fields edited since the
// last click on Pesquisar therefore have no effect when the order changes or a move reloads the
// list.
void TfrmCompCobranca::pesquisa()
{
    filtro_.ordem = rdbVencimento->isChecked() ? receivables::OrdemComposicao::Vencimento
                    : rdbTitulos->isChecked()  ? receivables::OrdemComposicao::Titulos
                                               : receivables::OrdemComposicao::Boletos;
    const Aguarde aguarde(stbCompCob);
    disponiveis_ = receivables::ParcelasDisponiveis(*db_, filtro_, parametros_);
    mostraLista(dbgParDisp, disponiveis_);
}

// With no rows on show there is nothing to sort, and before the first search filtro_ has not been
// filled.
void TfrmCompCobranca::wwrdgOrdenacaoChange()
{
    if (!disponiveis_.isEmpty())
        pesquisa();
}

void TfrmCompCobranca::edtEnvBancoEnter()
{
    if (chbBoletoEmitido->isChecked())
        edtEnvBanco->setText(edtCmpBanco->text());
}

// Settles the destination bank, refills its portfolios and loads the lower list. For internally
// issued boletos the search bank is copied in again here, after edtEnvBancoEnter, so a different
// code typed in between is replaced.
void TfrmCompCobranca::edtEnvBancoExit()
{
    if (fechandoComFoco())
        return;
    if (chbBoletoEmitido->isChecked())
        edtEnvBanco->setText(edtCmpBanco->text());
    if (edtEnvBanco->text().trimmed().isEmpty()) {
        cbbEnvCarteira->clear();
        return;
    }
    if (!verificaBanco(edtEnvBanco))
        return;
    {
        // Clearing, filling and selecting would each fire the change handler and query the
        // instalments. The block ends with this scope, and the explicit call after it loads the
        // list once with the final selection.
        const QSignalBlocker quieto(cbbEnvCarteira);
        PreencheComboCarteiras(*db_, escopo(*db_), edtEnvBanco->text().trimmed(), false,
                               cbbEnvCarteira, TipoImpressaoDoMotor(TipoMotorBoleto::CobreBem));
        // An empty combo gets -1, on which cbbEnvCarteiraChange returns without a query.
        cbbEnvCarteira->setCurrentIndex(cbbEnvCarteira->count() > 0 ? 0 : -1);
        // The portfolio the boletos were issued for becomes the proposed destination; the entry
        // for all portfolios is skipped because it names no single one.
        if (chbBoletoEmitido->isChecked() && cbbCmpCarteira->currentText() != kTodas)
            SelecionaItemCombo(cbbEnvCarteira, cbbCmpCarteira->currentText());
    }
    cbbEnvCarteiraChange();
}

// The index becomes -1 whenever the combo is cleared, and there is then no portfolio to query.
void TfrmCompCobranca::cbbEnvCarteiraChange()
{
    if (cbbEnvCarteira->currentIndex() < 0)
        return;
    CarregaParcelasCobranca();
}

// Replaces cobranca_, its grid and the totals together, so the three agree. Code that changes the
// destination or moves instalments should come through here.
void TfrmCompCobranca::CarregaParcelasCobranca()
{
    cobranca_ = receivables::ParcelasCobranca(*db_, db::currentCompany(), edtEnvBanco->text(),
                                              codigoCombo(cbbEnvCarteira), parametros_,
                                              assistente_);
    mostraLista(dbgParCob, cobranca_);
    atualizaTotais();
}

// Writes element i of the list to row i, and the move buttons depend on that match. Sorting the
// grid without its list would make them move a different instalment from the one highlighted.
void TfrmCompCobranca::mostraLista(QTableWidget *grade, const QList<ParcelaComposicao> &linhas)
{
    receivables::iniciaGrade(grade, int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const ParcelaComposicao &p = linhas.at(i);
        receivables::celulaTexto(grade, i, 0, p.titulo);
        receivables::celulaTexto(grade, i, 1, p.tipo);
        receivables::celulaInteiro(grade, i, 2, p.parcela);
        receivables::celulaData(grade, i, 3, p.dtVecto);
        receivables::celulaData(grade, i, 4, p.dtEmissao);
        receivables::celulaValor(grade, i, 5, p.vrPar);
        receivables::celulaTexto(grade, i, 6, p.codBan);
        receivables::celulaTexto(grade, i, 7, p.codCar);
        receivables::celulaTexto(grade, i, 8, p.bolId.isNull() ? QString() : p.bolId.toString());
        receivables::celulaTexto(grade, i, 9, p.nomeFantasia);
    }
    // Selecting the first row lets the single-move buttons work at once, since they ignore a
    // current row of -1.
    if (!linhas.isEmpty())
        grade->setCurrentCell(0, 0);
}

// Sums the lower list only. Two instalments of 100.50 and 49.50 give a count of 2 and a total of
// 150 with two decimals.
void TfrmCompCobranca::atualizaTotais()
{
    double soma = 0;
    for (const ParcelaComposicao &p : cobranca_)
        soma += p.vrPar;
    sttQtdTit->setText(QString::number(cobranca_.size()));
    sttVlrTotTit->setText(formatFloat(soma, 2, false));
}

// Tells whether a move downwards has a bank and a portfolio to go to. The avisa flag governs the
// message for an empty bank; a missing portfolio just returns false.
bool TfrmCompCobranca::destinoPronto(bool avisa)
{
    if (edtEnvBanco->text().trimmed().isEmpty()) {
        if (avisa) {
            MensagemSistema(u"Preencha o Código Bancário das Parcelas para Cobrança"_s, kI);
            edtEnvBanco->setFocus();
        }
        return false;
    }
    // Without a destination portfolio nothing can be moved.
    return cbbEnvCarteira->currentIndex() >= 0 && !codigoCombo(cbbEnvCarteira).isEmpty();
}

// Reads both lists again, since a move takes a row from one and may add it to the other, then
// restores the position by number. With five rows, moving row 1 leaves four and selects the new
// row 1, which was the next instalment. Moving row 4 fails the range test, so the row 0 chosen by
// mostraLista stays.
void TfrmCompCobranca::recarrega(QTableWidget *grade, int linha)
{
    if (filtro_.empresa != 0) // the available list was opened by a search
        pesquisa();
    CarregaParcelasCobranca();
    if (linha >= 0 && linha < grade->rowCount())
        grade->setCurrentCell(linha, 0);
}

void TfrmCompCobranca::btnSeqBaixoClick()
{
    const int linha = dbgParDisp->currentRow();
    // The destination is tested last because that test may show a message, which makes sense only
    // when a row is selected.
    if (disponiveis_.isEmpty() || linha < 0 || !destinoPronto(true))
        return;
    // Copied by value because recarrega replaces disponiveis_, and the instalment is still needed
    // for the refusal message.
    const ParcelaComposicao p = disponiveis_.at(linha);
    const bool movida =
        receivables::ComporParcela(*db_, p, edtEnvBanco->text(), codigoCombo(cbbEnvCarteira));
    recarrega(dbgParDisp, linha);
    if (!movida)
        MensagemSistema(receivables::MensagemParcelasRecusadas({p}), kI);
}

// The reverse of btnSeqBaixoClick. It needs no destination check, as the bank and portfolio to
// leave come from the instalment itself and not from the fields above the grid.
void TfrmCompCobranca::btnSeqCimaClick()
{
    const int linha = dbgParCob->currentRow();
    if (cobranca_.isEmpty() || linha < 0)
        return;
    const ParcelaComposicao p = cobranca_.at(linha);
    const bool movida = receivables::RetirarParcela(*db_, p, p.codBan, p.codCar);
    // The lists are reloaded even after a refusal, so the message appears over what the database
    // now holds.
    recarrega(dbgParCob, linha);
    if (!movida)
        MensagemSistema(receivables::MensagemParcelasRecusadas({p}), kI);
}

void TfrmCompCobranca::moveTodas(bool abaixo)
{
    // A copy, because the member list is replaced by the reload. The empty test that follows also
    // makes origem.first() valid further down.
    const QList<ParcelaComposicao> origem = abaixo ? disponiveis_ : cobranca_;
    if (origem.isEmpty())
        return;
    if (abaixo && !destinoPronto(true))
        return;
    // Declared outside the block so the result outlives the wait indicator, which ends before any
    // message is shown.
    receivables::ResultadoComposicao r;
    {
        const Aguarde aguarde(stbCompCob);
        // Going up, the first row speaks for all of them, since the lower list was loaded for one
        // bank and one portfolio.
        const QString banco = abaixo ? edtEnvBanco->text() : origem.first().codBan;
        const QString carteira = abaixo ? codigoCombo(cbbEnvCarteira) : origem.first().codCar;
        r = receivables::MoverTodas(*db_, origem, banco, carteira, abaixo);
        recarrega(abaixo ? dbgParDisp : dbgParCob, 0);
    }
    // A refusal need not concern the whole list: the message names just the instalments that were
    // turned down.
    if (!r.recusadas.isEmpty())
        MensagemSistema(receivables::MensagemParcelasRecusadas(r.recusadas), kI);
}

void TfrmCompCobranca::btnTdsAbaixoClick()
{
    moveTodas(true);
}

void TfrmCompCobranca::btnTdsAcimaClick()
{
    moveTodas(false);
}

void TfrmCompCobranca::btnAjudaClick()
{
    TfrmTemplateAjuda::ShowHelp(this);
}

} // namespace tarvo::collection
