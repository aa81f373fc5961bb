/*
 * Lets the user describe a picking job by load number or by vehicle and dates, then turns it into
 * one or two text listings for a preview or a raw printer. Control runs from the print actions,
 * which set tela_, to imprime, which reads the fields through filtro, has them checked and calls
 * lista for each listing. lista queries the lines, formats them and hands them on. tela_ and
 * textoTela_ are the state those steps share: the first falls back to the printer after a print,
 * the second gathers the screen text of one print. Slots run inside ui::guarded.
 */
#include "logistics/ui/frm_separa_prod_roma.h"

#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/server_clock.h"
#include "framework/report/raw_print.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/ui/frm_pesq_viagem.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The key that ties this window to the search window's destination: the same text registers it,
// withdraws it and is compared in the destructor.
const QString modoChamada = u"SeparaMerca"_s;
// Position is meaning here: grupo numbers the buttons from 0, so these texts must stay in the
// order of kAnalitico, kSintetico and kAmbos.
const QStringList tiposImpressao{u"Analítico"_s, u"Sintético"_s, u"Ambos"_s};
// Positions must match the values of OrdemSeparacao, because filtro casts the checked button's id
// straight to that enum.
const QStringList ordenacoes{u"Setor de Estoque"_s, u"Caixa/Palete"_s, u"Alfabético"_s};
constexpr int kAnalitico = 0;
constexpr int kSintetico = 1;
constexpr int kAmbos = 2;

// The busy pointer while a listing is built, restored however it ends.
struct PonteiroOcupado {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; the destructor
    // gives it on a return or an exception too.
    PonteiroOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~PonteiroOcupado() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and pop one that another scope had set.
    PonteiroOcupado(const PonteiroOcupado &) = delete;
    PonteiroOcupado &operator=(const PonteiroOcupado &) = delete;
};

// Builds a box of radio buttons whose ids are their positions in opcoes, and returns the group
// while handing the box back through caixa. The box owns group and buttons, and it is the box that
// carries the object name. marcada must be a position in opcoes: button() gives null for an
// unknown id, and the result is used unchecked.
QButtonGroup *grupo(QWidget *dono, QGroupBox *&caixa, const QString &titulo,
                    const QStringList &opcoes, const QString &nome, int marcada)
{
    caixa = new QGroupBox(titulo, dono);
    caixa->setObjectName(nome);
    auto *h = new QHBoxLayout(caixa);
    auto *g = new QButtonGroup(caixa);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *b = new QRadioButton(opcoes[i], caixa);
        g->addButton(b, i);
        h->addWidget(b);
    }
    g->button(marcada)->setChecked(true);
    return g;
}

QDateEdit *campoData(QWidget *dono, const QString &nome)
{
    auto *d = new QDateEdit(dono);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

TfrmSeparaProdRoma::TfrmSeparaProdRoma(QWidget *parent)
    : TfrmSeparaProdRoma(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The window keeps only a reference to db, so the connection must outlive it.
TfrmSeparaProdRoma::TfrmSeparaProdRoma(db::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(u"frmSeparaProdRoma"_s);
    setWindowTitle(u":: Separação de Mercadoria por Romaneio ::"_s);
    // Closing destroys the window, so it must be created with new and no pointer to it may be used
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // Must come before the three build steps: constructing the layout on this installs it, and
    // they fetch it back through layout(), two of them and the stretch below with a cast to
    // QVBoxLayout.
    new QVBoxLayout(this);
    montaPesquisa();
    montaOpcoes();
    montaBotoes();
    static_cast<QVBoxLayout *>(layout())->addStretch();
    // Needs the fields built above; with "Romaneio" checked it hides the vehicle and date fields
    // before the first show.
    TipoPesquisaClick();
}

TfrmSeparaProdRoma::~TfrmSeparaProdRoma()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The registered destination captures this window, so it is withdrawn before the window is
    // gone; when the search is in another caller's mode nothing is touched.
    if (receivables::TfrmPesqComposicao::ModoChamada() == modoChamada)
        receivables::TfrmPesqComposicao::DefineDestino(modoChamada, nullptr);
}

void TfrmSeparaProdRoma::montaPesquisa()
{
    auto *tipo = new QGroupBox(u"Tipo de Pesquisa"_s, this);
    tipo->setObjectName(u"rdgTipoPesquisa"_s);
    auto *h = new QHBoxLayout(tipo);
    rdbRomaneio = new QRadioButton(u"Romaneio"_s, tipo);
    rdbRomaneio->setObjectName(u"rdbRomaneio"_s);
    rdbRomaneio->setChecked(true);
    rdbVeiculo = new QRadioButton(u"Veículo"_s, tipo);
    rdbVeiculo->setObjectName(u"rdbVeiculo"_s);
    h->addWidget(rdbRomaneio);
    h->addWidget(rdbVeiculo);
    h->addStretch();
    layout()->addWidget(tipo);

    auto *g = new QGridLayout;
    lblNum = new QLabel(u"Romaneio de Carga"_s, this);
    lblNum->setObjectName(u"lblNum"_s);
    edtNum = new QLineEdit(this);
    edtNum->setObjectName(u"edtNum"_s);
    edtNum->setMaximumWidth(110);
    // The pattern admits digits only, and also the empty text. That matters because QLineEdit
    // emits editingFinished only for acceptable input.
    edtNum->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), edtNum));
    edtItinerario = new QLineEdit(this);
    edtItinerario->setObjectName(u"edtItinerario"_s);
    edtItinerario->setReadOnly(true);
    edtItinerario->setMinimumWidth(280);
    btnPesquisar = new QPushButton(u"&Pesquisar"_s, this);
    btnPesquisar->setObjectName(u"btnPesquisar"_s);
    btnPesquisar->setToolTip(u"Pesquisar Alt + P"_s);
    cbbVeiculo = new QComboBox(this);
    cbbVeiculo->setObjectName(u"cbbVeiculo"_s);
    cbbVeiculo->setMinimumWidth(280);
    lblDataIni = new QLabel(u"Data Inicial"_s, this);
    edtDataIni = campoData(this, u"edtDataIni"_s);
    lblDataFim = new QLabel(u"Data Final"_s, this);
    edtDataFim = campoData(this, u"edtDataFim"_s);
    // Both kinds of search share this row: TipoPesquisaClick shows either the number, itinerary
    // and button or the vehicle combo, and the visible ones take the width.
    auto *linha = new QHBoxLayout;
    linha->addWidget(edtNum);
    linha->addWidget(edtItinerario, 1);
    linha->addWidget(btnPesquisar);
    linha->addWidget(cbbVeiculo, 1);
    g->addWidget(lblNum, 0, 0);
    g->addLayout(linha, 0, 1, 1, 3);
    g->addWidget(lblDataIni, 1, 0);
    g->addWidget(edtDataIni, 1, 1);
    g->addWidget(lblDataFim, 1, 2);
    g->addWidget(edtDataFim, 1, 3);
    cbbSetor = new QComboBox(this);
    cbbSetor->setObjectName(u"cbbSetor"_s);
    g->addWidget(new QLabel(u"Setor de Estoque"_s, this), 2, 0);
    g->addWidget(cbbSetor, 2, 1, 1, 3);
    static_cast<QVBoxLayout *>(layout())->addLayout(g);
    // clicked fires for the user's clicks and not for setChecked, so code that switches the search
    // kind must call TipoPesquisaClick itself.
    connect(rdbRomaneio, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { TipoPesquisaClick(); }); });
    connect(rdbVeiculo, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { TipoPesquisaClick(); }); });
    // Emitted on Enter or when the focus leaves, but not on setText; whoever writes a number by
    // code has to call edtNumExit.
    connect(edtNum, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtNumExit(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisarClick(); }); });
}

void TfrmSeparaProdRoma::montaOpcoes()
{
    auto *h = new QHBoxLayout;
    rdgTipoImpressao = grupo(this, grpTipoImpressao, u"Tipo de Impressão"_s, tiposImpressao,
                             u"rdgTipoImpressao"_s, kSintetico);
    // Only the type box is kept as a member, since OrdenadoPorClick disables it later; this one
    // needs no further access.
    QGroupBox *ordem = nullptr;
    rdgOrdenado = grupo(this, ordem, u"Ordenado por"_s, ordenacoes, u"rdgOrdenado"_s, 0);
    h->addWidget(grpTipoImpressao);
    h->addWidget(ordem);
    static_cast<QVBoxLayout *>(layout())->addLayout(h);
    connect(rdgOrdenado, &QButtonGroup::idClicked, this,
            [this] { ui::guarded([this] { OrdenadoPorClick(); }); });
}

void TfrmSeparaProdRoma::montaBotoes()
{
    auto *h = new QHBoxLayout;
    btnImprimir = new QPushButton(u"&Imprimir"_s, this);
    btnImprimir->setObjectName(u"btnImprimir"_s);
    btnImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    btnImprimir->setToolTip(u"Clique com o botão direito do mouse para mais opções de impressão"_s);
    // With this policy a right click lists the button's own actions, which is why both are added
    // to the button below.
    btnImprimir->setContextMenuPolicy(Qt::ActionsContextMenu);
    actTela = new QAction(u"&Tela"_s, btnImprimir);
    actTela->setObjectName(u"actTela"_s);
    actTela->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    // Ctrl+T works wherever the focus is in the window, although the action belongs to the button.
    actTela->setShortcutContext(Qt::WindowShortcut);
    actImpressora = new QAction(u"I&mpressora"_s, btnImprimir);
    actImpressora->setObjectName(u"actImpressora"_s);
    btnImprimir->addAction(actTela);
    btnImprimir->addAction(actImpressora);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    btnFechar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    h->addStretch();
    h->addWidget(btnImprimir);
    h->addWidget(btnAjuda);
    h->addWidget(btnFechar);
    static_cast<QVBoxLayout *>(layout())->addLayout(h);
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(actTela, &QAction::triggered, this,
            [this] { ui::guarded([this] { actTelaExecute(); }); });
    connect(actImpressora, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImpressoraExecute(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnAjuda, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { TfrmTemplateAjuda::ShowHelp(this); }); });
}

void TfrmSeparaProdRoma::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window system also sends show events, for instance when a minimised window is restored.
    // Skipping those keeps the dates, sector and vehicle the user had chosen; a show made by the
    // program resets them.
    if (event->spontaneous())
        return;
    tela_ = false;
    preencheSetores();
    TipoPesquisaClick();
    edtDataIni->setDate(QDate::currentDate());
    edtDataFim->setDate(QDate::currentDate());
}

void TfrmSeparaProdRoma::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        ui::guarded([this] { TfrmTemplateAjuda::ShowHelp(this); });
        return;
    }
    QWidget::keyPressEvent(event);
}

// Refills from the database, so any sector chosen before is lost and the first one is selected.
// With no sectors the combo has no selection and filtro passes an empty sector text.
void TfrmSeparaProdRoma::preencheSetores()
{
    cbbSetor->clear();
    for (const auto &[codigo, item] : SetoresSeparacao(db_, db::currentCompany()))
        cbbSetor->addItem(item, codigo);
    cbbSetor->setCurrentIndex(0);
}

void TfrmSeparaProdRoma::preencheVeiculos()
{
    cbbVeiculo->clear();
    for (const auto &[codigo, item] : VeiculosSeparacao(db_, db::currentCompany()))
        cbbVeiculo->addItem(item, codigo);
    // A combo selects its first item by itself when filled; undoing that makes the user choose a
    // vehicle, and filtro reports -1 until then.
    cbbVeiculo->setCurrentIndex(-1);
}

// Swaps the visible fields to suit the checked search kind. Switching to the vehicle reloads the
// list, so each call in that mode clears the vehicle chosen; hidden fields keep their contents.
void TfrmSeparaProdRoma::TipoPesquisaClick()
{
    const bool veiculo = rdbVeiculo->isChecked();
    lblNum->setText(veiculo ? u"Veículo"_s : u"Romaneio de Carga"_s);
    // The element type is spelled out because the widgets have different pointer types, from which
    // no list type could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{edtNum, edtItinerario, btnPesquisar})
        w->setVisible(!veiculo);
    for (QWidget *w : std::initializer_list<QWidget *>{cbbVeiculo, lblDataIni, edtDataIni,
                                                       lblDataFim, edtDataFim})
        w->setVisible(veiculo);
    if (veiculo)
        preencheVeiculos();
}

// Box/pallet order has a single listing, so the print type is forced to "Sintético" and locked, as
// is the sector. Leaving that order unlocks both, but the type stays on "Sintético" and the sector
// on the first item, whatever they were before.
void TfrmSeparaProdRoma::OrdenadoPorClick()
{
    preencheSetores();
    const bool caixaPalete = rdgOrdenado->checkedId() == int(OrdemSeparacao::CaixaPalete);
    if (caixaPalete)
        rdgTipoImpressao->button(kSintetico)->setChecked(true);
    grpTipoImpressao->setEnabled(!caixaPalete);
    cbbSetor->setEnabled(!caixaPalete);
}

void TfrmSeparaProdRoma::edtNumExit()
{
    const QString numero = edtNum->text().trimmed();
    // An empty number is not looked up, so the user can pass through the field without a message.
    if (numero.isEmpty())
        return;
    const std::optional<QString> itinerario =
        ItinerarioRomaneioSeparacao(db_, db::currentCompany(), numero);
    // A missing value means the load was not found; a load whose itinerary is merely blank is
    // accepted.
    if (!itinerario) {
        MensagemSistema(u"Número de Romaneio inválido"_s, u"I"_s);
        edtNum->clear();
        edtItinerario->clear();
        edtNum->setFocus();
        return;
    }
    edtItinerario->setText(*itinerario);
}

// Runs the search window with this window registered as the receiver of the chosen load. The
// destination has to be set before the search runs and is withdrawn after it, so later searches do
// not write here.
void TfrmSeparaProdRoma::btnPesquisarClick()
{
    receivables::TfrmPesqComposicao::ModoChamada() = modoChamada;
    receivables::TfrmPesqComposicao::DefineDestino(modoChamada, [this](int romId) {
        // setText emits no editingFinished, so the lookup that fills the itinerary is called by
        // hand.
        edtNum->setText(QString::number(romId));
        edtNumExit();
    });
    receivables::TfrmPesqComposicao busca(db_, this);
    receivables::TfrmPesqViagem::executa(busca);
    receivables::TfrmPesqComposicao::DefineDestino(modoChamada, nullptr);
}

// Takes a snapshot of the fields, hidden ones included; busca tells which of them count. The
// sector goes by its displayed text, while the vehicle goes by both code and text.
FiltroSeparacao TfrmSeparaProdRoma::filtro() const
{
    FiltroSeparacao f;
    f.busca = rdbVeiculo->isChecked() ? BuscaSeparacao::Veiculo : BuscaSeparacao::Romaneio;
    f.romaneio = edtNum->text().trimmed();
    f.itinerario = edtItinerario->text();
    f.veiculo = cbbVeiculo->currentIndex() < 0 ? -1 : cbbVeiculo->currentData().toInt();
    f.veiculoItem = cbbVeiculo->currentText();
    f.inicio = edtDataIni->date();
    f.fim = edtDataFim->date();
    f.setorItem = cbbSetor->currentText();
    // The group is exclusive and starts with a button checked, so checkedId is not -1 here.
    f.ordem = static_cast<OrdemSeparacao>(rdgOrdenado->checkedId());
    return f;
}

void TfrmSeparaProdRoma::actImprimirExecute()
{
    imprime();
}

void TfrmSeparaProdRoma::actTelaExecute()
{
    tela_ = true;
    imprime();
}

void TfrmSeparaProdRoma::actImpressoraExecute()
{
    tela_ = false;
    imprime();
}

// Checks the filter, then chooses the listings: box/pallet order has its own, otherwise the print
// type decides between orders, products or both.
void TfrmSeparaProdRoma::imprime()
{
    // The output choice lasts one print, whatever ends it.
    struct VoltaImpressora {
        // A reference, so the destructor resets the member itself. If "Tela" is chosen and the
        // filter is refused, the next "Imprimir" still goes to the printer.
        bool &tela;
        ~VoltaImpressora() { tela = false; }
    } volta{tela_};
    // Drops the previous print's text; otherwise lista would append to it and the preview would
    // show both prints.
    textoTela_.clear();
    const FiltroSeparacao f = filtro();
    const RecusaSeparacao recusa = VerificaFiltroSeparacao(f);
    // An empty message is the sign that the filter was accepted.
    if (!recusa.mensagem.isEmpty()) {
        MensagemSistema(recusa.mensagem, u"I"_s);
        using Campo = RecusaSeparacao::Campo;
        // The casts give the branches the common type QWidget*. A refusal that names none of the
        // three fields tested puts the focus on the load number.
        QWidget *campo = recusa.campo == Campo::Veiculo       ? static_cast<QWidget *>(cbbVeiculo)
                         : recusa.campo == Campo::DataInicial ? edtDataIni
                         : recusa.campo == Campo::Ordem
                             ? static_cast<QWidget *>(rdgOrdenado->checkedButton())
                             : edtNum;
        campo->setFocus();
        return;
    }
    if (f.ordem == OrdemSeparacao::CaixaPalete) {
        lista(ListagemSeparacao::CaixaPalete, f);
        return;
    }
    switch (rdgTipoImpressao->checkedId()) {
    case kAnalitico:
        lista(ListagemSeparacao::Pedidos, f);
        break;
    case kSintetico:
        lista(ListagemSeparacao::Produtos, f);
        break;
    // Reached for "Ambos". The result of lista is ignored, so an empty orders listing shows its
    // message and the products listing still runs. On the screen the text builds up: if the orders
    // give A and the products B, the first preview holds A and the second A followed by B.
    default: {
        // Each listing shows its own type while it runs.
        struct VoltaAmbos {
            QButtonGroup *g;
            // Puts "Ambos" back even if a listing throws, so the user's choice survives the print.
            ~VoltaAmbos() { g->button(kAmbos)->setChecked(true); }
        } ambos{rdgTipoImpressao};
        // lista takes the preview's print type from the checked button, so the button has to
        // change before each call.
        rdgTipoImpressao->button(kAnalitico)->setChecked(true);
        lista(ListagemSeparacao::Pedidos, f);
        rdgTipoImpressao->button(kSintetico)->setChecked(true);
        lista(ListagemSeparacao::Produtos, f);
        break;
    }
    }
}

// Queries, formats and delivers one listing. The printer branch returns early, so textoTela_ grows
// only for the screen.
bool TfrmSeparaProdRoma::lista(ListagemSeparacao listagem, const FiltroSeparacao &f)
{
    QList<LinhaSeparacao> linhas;
    {
        // The inner block ends the busy pointer before the message below can wait for the user;
        // the second block does the same for the preview.
        PonteiroOcupado ocupado;
        linhas = ConsultaSeparacao(db_, db::currentCompany(), listagem, f);
    }
    if (linhas.isEmpty()) {
        MensagemSistema(MensagemSemProdutosSeparacao(listagem, f.busca), u"I"_s);
        return false;
    }
    QByteArray texto;
    {
        PonteiroOcupado ocupado;
        const SaidaSeparacao saida = tela_ ? SaidaSeparacao::Tela : SaidaSeparacao::Impressora;
        // The output is passed to the formatter too, so the text is made for its destination and
        // must not be reused for the other.
        texto = TextoSeparacao(linhas, listagem, f, FormatoSeparacao::le(db_), saida);
        if (!tela_) {
            // Each listing is one print job.
            report::sendRaw(
                texto, report::RawDestination::forPath(db::TRyConnectionConfig::GetPrinterPath()));
            return true;
        }
    }
    textoTela_ += texto;
    CabecalhoPreviaSeparacao c;
    // The issue time comes from the database server and not from the workstation's clock.
    c.emissao = db::DataHoraServidor(db_);
    c.ordenacao = rdgOrdenado->checkedButton()->text();
    c.tipoImpressao = rdgTipoImpressao->checkedButton()->text();
    c.setor = cbbSetor->currentText();
    report::ShowPreview(PreviaSeparacao(textoTela_, c), windowTitle(), this);
    return true;
}

} // namespace tarvo::logistics
