/*
 * Builds the automatic settlement window and routes its events. One tab page serves load trips and
 * the other collection trips, with a foldable cash and bank panel and a row of buttons below. The
 * constructor creates all widgets before liga connects them. From then on, entering a trip number
 * by hand starts the window over, and leaving a trip number or a date runs its exit handler.
 * Button clicks bound to methods of the class run inside ui::guarded. The work rows in rows_ use
 * the same database as the window and are closed with it.
 */
#include "receivables/ui/frm_baixa_auto.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/ui/grades.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Window heights with the cash and bank panel folded and unfolded. The difference of 113 is the
// room the panel gets, so a taller panel needs a larger second value.
constexpr int kAlturaRecolhida = 462;
constexpr int kAlturaExpandida = 575;

// Read-only unless told otherwise, since these fields mainly show data of the loaded trip. The
// trip numbers, the dates and the cancellation reason pass false.
QLineEdit *campo(QWidget *parent, const QString &name, int width, bool readOnly = true)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(width);
    return e;
}

// The pattern accepts an empty text and sets no limit on length, so whoever reads the number has
// to deal with both. The validator belongs to the field and goes with it.
QLineEdit *numeroViagem(QWidget *parent, const QString &name)
{
    QLineEdit *e = campo(parent, name, 90, false);
    // Digits only: the number of a load or a route.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    return e;
}

// With the mask in place an untouched entry is not an empty string: text() gives the separators,
// "//". Code that asks whether a date was typed has to allow for that. The entry starts disabled.
QLineEdit *campoData(QWidget *parent, const QString &name)
{
    QLineEdit *e = campo(parent, name, 80, false);
    e->setInputMask(u"99/99/99;_"_s);
    e->setEnabled(false);
    return e;
}

QPushButton *botao(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With autoDefault off, Enter on a focused button is no click. The key goes on to
    // keyPressEvent of the window, which moves the focus instead.
    b->setAutoDefault(false);
    return b;
}

// "Rótulo:" beside its field, in a grid row.
void rotulado(QGridLayout *grid, int row, int column, const QString &text, QWidget *field)
{
    // The label takes the field's parent, so the field must already have one. Its name swaps the
    // three-letter prefix: edtVeiculo gives lblVeiculo and mskDtMovtoCar gives lblDtMovtoCar,
    // which only works while field names keep a prefix of that length.
    auto *l = new QLabel(text, field->parentWidget());
    l->setObjectName(u"lbl"_s + field->objectName().mid(3));
    l->setBuddy(field);
    grid->addWidget(l, row, column);
    grid->addWidget(field, row, column + 1);
}

QLineEdit *campoRotulado(QWidget *page, QGridLayout *g, int row, int column, const QString &text,
                         const QString &name, int width)
{
    QLineEdit *e = campo(page, name, width);
    rotulado(g, row, column, text, e);
    return e;
}

// "Titulos para Baixa" and its grid, named by the page's suffix.
QTableWidget *gradeTitulos(QWidget *page, QVBoxLayout *v, const QString &sufixo)
{
    // One list for the grids of both pages: a column added, removed or moved here changes both,
    // and code that fills them by position has to follow.
    static const QStringList titulos{
        u"Titulo"_s,    u"Parcela"_s,    u"Tipo"_s,        u"Série"_s,      u"Data Vencto"_s,
        u"Juros"_s,     u"Desconto"_s,   u"Valor Docto"_s, u"Valor Pago"_s, u"Nome Fantasia"_s,
        u"Tipo Liq."_s, u"Vlr. Saldo"_s, u"Vecto Saldo"_s};
    auto *lbl = new QLabel(u"Titulos para Baixa"_s, page);
    lbl->setObjectName(u"lblTitBaixa"_s + sufixo);
    v->addWidget(lbl);
    QTableWidget *grid = gradeSomenteLeitura(page, u"dbgTitBaixa"_s + sufixo, titulos);
    v->addWidget(grid, 3);
    return grid;
}

// The first row of a page: the trip's number, its search, the movement date and the settled
// titles' button, named by the page's suffixes ("Rom"/"Car"/"" or "Cob"/"Cob"/"Cob").
struct LinhaViagem {
    // Carries the four widgets back to the page builder, which stores them in the window's
    // members. The page owns them, so the struct can be dropped.
    QLineEdit *numero, *data;
    QPushButton *pesquisa, *exibir;
};

LinhaViagem linhaViagem(QWidget *page, QGridLayout *g, const QString &rotulo, const QString &numero,
                        const QString &data, const QString &exibir)
{
    // Fills row 0 of the grid from column 0 to 7: number in 0 and 1, search in 2, date in 3 and 4,
    // and the last button across 5 to 7. The page's own fields therefore start at row 1. On the
    // load page the names come out as edtRom, btnPesqRom, mskDtMovtoCar and btnExibirTitBxRoma.
    LinhaViagem l{};
    l.numero = numeroViagem(page, u"edt"_s + numero);
    rotulado(g, 0, 0, rotulo, l.numero);
    l.pesquisa = botao(page, u"btnPesq"_s + numero, u"Pesquisar"_s);
    g->addWidget(l.pesquisa, 0, 2);
    l.data = campoData(page, u"mskDtMovto"_s + data);
    rotulado(g, 0, 3, u"Dt. Movimento:"_s, l.data);
    l.exibir =
        botao(page, u"btnExibirTitBxRoma"_s + exibir, u"Exibir Títulos Baixados do Romaneio"_s);
    g->addWidget(l.exibir, 0, 5, 1, 3);
    return l;
}

// The clerk entering a number entry (by mouse, Tab or shortcut) starts the window over; the
// window getting the focus back does not.
bool entradaDoUsuario(Qt::FocusReason reason)
{
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
           reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

const QStringList &titulosFicha()
{
    static const QStringList t{u"FPG"_s, u"Descrição"_s, u"Data Pagto"_s, u"Total"_s, u"Qtd"_s};
    return t;
}

} // namespace

// Hands over to the other constructor with the application's own connection, so both ways of
// opening the window share one set-up.
TfrmBaixaAuto::TfrmBaixaAuto(QWidget *parent)
    : TfrmBaixaAuto(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The window keeps only a pointer to the database, which has to outlive it, while it owns the work
// rows.
TfrmBaixaAuto::TfrmBaixaAuto(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(&db), rows_(std::make_unique<SettlementWorkRows>(db, false))
{
    setObjectName(u"frmBaixaAuto"_s);
    setWindowTitle(Caption());
    // Closing the window also destroys it, so a pointer to it kept elsewhere is no longer valid
    // after close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The destructor withdraws this entry under the same name, so the two texts have to stay
    // equal.
    ui::registraInstanciaUnica(u"TfrmBaixaAuto"_s, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 2);
    pgcBaixa = new QTabWidget(this);
    pgcBaixa->setObjectName(u"pgcBaixa"_s);
    auto *carga = new QWidget(pgcBaixa);
    carga->setObjectName(u"tsCarga"_s);
    auto *cobranca = new QWidget(pgcBaixa);
    cobranca->setObjectName(u"tsCobranca"_s);
    montaPaginaCarga(carga);
    montaPaginaCobranca(cobranca);
    pgcBaixa->addTab(carga, u"Romaneio de Car&gas"_s);
    pgcBaixa->addTab(cobranca, u"Romaneio de C&obranças"_s);
    layout->addWidget(pgcBaixa, 1);

    auto *recebido = new QHBoxLayout;
    auto *lblRec = new QLabel(u"Vlr.Total Recebido (R$)"_s, this);
    lblRec->setObjectName(u"lblVlrTotRec"_s);
    edtVlrTotRec = campo(this, u"edtVlrTotRec"_s, 110);
    edtVlrTotRec->setAlignment(Qt::AlignRight);
    lblRec->setBuddy(edtVlrTotRec);
    btnIntegracaoCX = botao(this, u"btnIntegracaoCX"_s, u"+"_s);
    btnIntegracaoCX->setFixedWidth(28);
    auto *lblIntegracao = new QLabel(u"Lançamento Caixa e Bancos"_s, this);
    lblIntegracao->setObjectName(u"lblIntegracaoCX"_s);
    recebido->addWidget(btnIntegracaoCX);
    recebido->addWidget(lblIntegracao);
    recebido->addStretch(1);
    recebido->addWidget(lblRec);
    recebido->addWidget(edtVlrTotRec);
    layout->addLayout(recebido);

    pnlIntegracao = new QWidget(this);
    pnlIntegracao->setObjectName(u"pnlIntegracao"_s);
    montaIntegracao(pnlIntegracao);
    // Hidden panel, "+" on the button and the lower height given at the end together make up the
    // folded state that btnIntegracaoCXClick later switches.
    pnlIntegracao->setVisible(false);
    layout->addWidget(pnlIntegracao);

    // The order matters: liga connects buttons that montaBotoes creates. With the connections
    // last, the currentChanged that the tab widget sends on getting its first page does not yet
    // reach pgcBaixaChange.
    montaBotoes();
    liga();
    resize(980, kAlturaRecolhida);
}

TfrmBaixaAuto::~TfrmBaixaAuto()
{
    ui::retiraInstanciaUnica(u"TfrmBaixaAuto"_s, this);
}

QString TfrmBaixaAuto::Caption()
{
    return u":: Baixa Automática ::"_s;
}

void TfrmBaixaAuto::montaPaginaCarga(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    auto *g = new QGridLayout;
    const LinhaViagem l = linhaViagem(page, g, u"Romaneio:"_s, u"Rom"_s, u"Car"_s, u""_s);
    edtRom = l.numero;
    btnPesqRom = l.pesquisa;
    mskDtMovtoCar = l.data;
    btnExibirTitBxRoma = l.exibir;
    // Each call takes two grid columns, the label's and the field's, which is why the column
    // numbers go up in twos.
    edtVeiculo = campoRotulado(page, g, 1, 0, u"Veículo"_s, u"edtVeiculo"_s, 110);
    edtMotorista = campoRotulado(page, g, 1, 2, u"Motorista"_s, u"edtMotorista"_s, 130);
    edtItinerario = campoRotulado(page, g, 1, 4, u"Itinerário"_s, u"edtItinerario"_s, 130);
    edtDataCar = campoRotulado(page, g, 1, 6, u"Data"_s, u"edtDataCar"_s, 80);
    edtQtdTitCar = campoRotulado(page, g, 2, 0, u"Qtd. Títulos"_s, u"edtQtdTitCar"_s, 50);
    edtVlrTotalCar = campoRotulado(page, g, 2, 2, u"Valor Total"_s, u"edtVlrTotalCar"_s, 100);
    edtVlrTotalCar->setAlignment(Qt::AlignRight);
    v->addLayout(g);
    dbgTitBaixa = gradeTitulos(page, v, QString());
    auto *lblFicha = new QLabel(u"Ficha Financeira"_s, page);
    lblFicha->setObjectName(u"lblFichaFinanc"_s);
    v->addWidget(lblFicha);
    dbgFichaFinanc = gradeSomenteLeitura(page, u"dbgFichaFinanc"_s, titulosFicha());
    v->addWidget(dbgFichaFinanc, 2);
}

// Mirrors the load page with the suffix "Cob" and adds the cancelling of boletos: a button beside
// the financial summary and a panel below it, both hidden at first.
void TfrmBaixaAuto::montaPaginaCobranca(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    auto *g = new QGridLayout;
    const LinhaViagem l = linhaViagem(page, g, u"Cobrança:"_s, u"Cob"_s, u"Cob"_s, u"Cob"_s);
    edtCob = l.numero;
    btnPesqCob = l.pesquisa;
    mskDtMovtoCob = l.data;
    btnExibirTitBxRomaCob = l.exibir;
    edtVendedor = campoRotulado(page, g, 1, 0, u"Vendedor"_s, u"edtVendedor"_s, 160);
    edtDataCob = campoRotulado(page, g, 1, 2, u"Data"_s, u"edtDataCob"_s, 80);
    edtQtdTitCob = campoRotulado(page, g, 1, 4, u"Qtd. Títulos"_s, u"edtQtdTitCob"_s, 50);
    edtVlrTotalCob = campoRotulado(page, g, 1, 6, u"Valor Total"_s, u"edtVlrTotalCob"_s, 100);
    edtVlrTotalCob->setAlignment(Qt::AlignRight);
    v->addLayout(g);
    dbgTitBaixaCob = gradeTitulos(page, v, u"Cob"_s);
    auto *h = new QHBoxLayout;
    auto *lblFicha = new QLabel(u"Ficha Financeira"_s, page);
    lblFicha->setObjectName(u"lblFichaFinancCob"_s);
    h->addWidget(lblFicha);
    h->addStretch(1);
    btnCancelarBoletos =
        botao(page, u"btnCancelarBoletos"_s, u"Cancelar boletos recebidos em espécie"_s);
    btnCancelarBoletos->setVisible(false);
    h->addWidget(btnCancelarBoletos);
    v->addLayout(h);
    dbgFichaFinancCob = gradeSomenteLeitura(page, u"dbgFichaFinancCob"_s, titulosFicha());
    v->addWidget(dbgFichaFinancCob, 2);

    // The panel sits in the page's layout from the start. While hidden it takes no room there, and
    // once shown it shares the height with the two grids in the proportion 3 to 2 to 2.
    pnlBoletos = new QGroupBox(u"Boletos a serem cancelados"_s, page);
    pnlBoletos->setObjectName(u"pnlBoletos"_s);
    auto *b = new QGridLayout(pnlBoletos);
    dbgBoletos =
        gradeSomenteLeitura(pnlBoletos, u"dbgBoletos"_s, {u"Boleto"_s, u"Cliente"_s, u"Valor"_s});
    dbgBoletos->setColumnWidth(0, 70);
    dbgBoletos->setColumnWidth(1, 250);
    b->addWidget(dbgBoletos, 0, 0, 1, 4);
    edtMotivo = campo(pnlBoletos, u"edtMotivo"_s, 300, false);
    edtMotivo->setMaxLength(40);
    rotulado(b, 1, 0, u"Motivo do cancelamento"_s, edtMotivo);
    btnConfirmar = botao(pnlBoletos, u"btnConfirmar"_s, u"Confirmar"_s);
    btnSair = botao(pnlBoletos, u"btnSair"_s, u"Sair"_s);
    b->addWidget(btnConfirmar, 1, 2);
    b->addWidget(btnSair, 1, 3);
    pnlBoletos->setVisible(false);
    v->addWidget(pnlBoletos, 2);
}

void TfrmBaixaAuto::montaIntegracao(QWidget *panel)
{
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(0, 0, 0, 0);
    rdgTipointCX = new QGroupBox(u"Integração Caixa e Bancos"_s, panel);
    rdgTipointCX->setObjectName(u"rdgTipointCX"_s);
    auto *r = new QVBoxLayout(rdgTipointCX);
    grpTipointCX = new QButtonGroup(rdgTipointCX);
    const QStringList itens{u"Tipo Docto"_s, u"Forma Pagamento"_s, u"Tipo + FPG + Data"_s};
    // Each button's id is its position in `itens`, so the order of these texts fixes the ids 0 to
    // 2. A new choice in the middle would renumber those after it.
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens[i], rdgTipointCX);
        b->setObjectName(u"rdgTipointCX%1"_s.arg(i));
        grpTipointCX->addButton(b, i);
        r->addWidget(b);
    }
    // setChecked does not send idClicked, so picking the first choice here does not count as a
    // click by the clerk.
    grpTipointCX->button(0)->setChecked(true);
    h->addWidget(rdgTipointCX);
    dbgIntegracaoCX =
        gradeSomenteLeitura(panel, u"dbgIntegracaoCX"_s,
                            {u"Tipo"_s, u"Valor R$"_s, u"Qtd."_s, u"Portador"_s, u"Conta"_s});
    h->addWidget(dbgIntegracaoCX, 1);
}

void TfrmBaixaAuto::montaBotoes()
{
    auto *h = new QHBoxLayout;
    stbPainel0 = new QLabel(this);
    stbPainel0->setObjectName(u"stbPainel0"_s);
    stbPainel0->setMinimumWidth(260);
    h->addWidget(stbPainel0);
    h->addStretch(1);
    btnAjuda = botao(this, u"btnAjuda"_s, u"Ajuda"_s);
    btnBaixar = botao(this, u"btnBaixar"_s, u"&Baixar"_s);
    btnCancelar = botao(this, u"btnCancelar"_s, u"&Cancelar"_s);
    btnFechar = botao(this, u"btnFechar"_s, u"&Fechar"_s);
    for (QPushButton *b : {btnAjuda, btnBaixar, btnCancelar, btnFechar})
        h->addWidget(b);
    // The cast relies on the constructor having set a QVBoxLayout on the window before this method
    // is called.
    static_cast<QVBoxLayout *>(layout())->addLayout(h);
}

void TfrmBaixaAuto::liga()
{
    // Binds a click to a method of the class. The method pointer is copied into the lambda,
    // because `on` and its arguments are gone when the click comes, and `this` as context ends the
    // connection with the window.
    const auto on = [this](QPushButton *b, void (TfrmBaixaAuto::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { ui::guarded([&] { (this->*f)(); }); });
    };
    on(btnPesqRom, &TfrmBaixaAuto::btnPesqRomClick);
    on(btnPesqCob, &TfrmBaixaAuto::btnPesqCobClick);
    on(btnBaixar, &TfrmBaixaAuto::btnBaixarClick);
    on(btnCancelar, &TfrmBaixaAuto::btnCancelarClick);
    on(btnIntegracaoCX, &TfrmBaixaAuto::btnIntegracaoCXClick);
    on(btnExibirTitBxRoma, &TfrmBaixaAuto::btnExibirTitBxRomaClick);
    on(btnExibirTitBxRomaCob, &TfrmBaixaAuto::btnExibirTitBxRomaCobClick);
    on(btnCancelarBoletos, &TfrmBaixaAuto::btnCancelarBoletosClick);
    on(btnConfirmar, &TfrmBaixaAuto::btnConfirmarClick);
    on(btnSair, &TfrmBaixaAuto::btnSairClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(pgcBaixa, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { pgcBaixaChange(); }); });
    connect(grpTipointCX, &QButtonGroup::idClicked, this,
            [this] { ui::guarded([this] { rdgTipointCXClick(); }); });
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    // Escape and btnFechar both go through close, so closeEvent does its clearing whichever is
    // used.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // eventFilter compares against these same four entries: an entry left out here would get
    // neither its exit handler nor the Delete key's special treatment.
    for (QLineEdit *e : {edtRom, edtCob, mskDtMovtoCar, mskDtMovtoCob})
        e->installEventFilter(this);
}

bool TfrmBaixaAuto::integracaoExpandida() const
{
    // Asks whether the panel would be seen if the window were shown. Plain isVisible would answer
    // false while the window itself is hidden, even with the panel unfolded.
    return pnlIntegracao->isVisibleTo(this);
}

void TfrmBaixaAuto::btnIntegracaoCXClick()
{
    // Read before the panel changes, since the panel's own visibility is the only record of the
    // state. Caption, height and panel then follow from this one value, and the width stays as the
    // clerk left it.
    const bool expandir = !integracaoExpandida();
    pnlIntegracao->setVisible(expandir);
    btnIntegracaoCX->setText(expandir ? u"-"_s : u"+"_s);
    resize(width(), expandir ? kAlturaExpandida : kAlturaRecolhida);
}

void TfrmBaixaAuto::rdgTipointCXClick()
{
    // Column shares, read in units of 1/78 of the grid's width: with a viewport of 780 the first
    // share of `largo`, 15, gives 150. The second set gives the first column more than twice that
    // share, 32, and takes it from the last three.
    static const int largo[] = {15, 14, 8, 20, 21};
    static const int estreito[] = {32, 14, 5, 15, 15};
    const int *w = modo() == ModoIntegracao::TipoFpgData ? estreito : largo;
    // The floor of 400 keeps the columns usable when the grid is narrow: a viewport of 100 is
    // counted as 400, so a share of 15 still gives 76.
    const int total = std::max(dbgIntegracaoCX->viewport()->width(), 400);
    for (int c = 0; c < 5; ++c)
        dbgIntegracaoCX->setColumnWidth(c, total * w[c] / 78);
    // The lines are those of the mode in force when the trip is loaded: entered again.
    limpa();
}

bool TfrmBaixaAuto::eventFilter(QObject *watched, QEvent *event)
{
    // Checked first, so a trip number entered by mouse, Tab or shortcut resets the window before
    // anything is typed.
    if (event->type() == QEvent::FocusIn && (watched == edtRom || watched == edtCob) &&
        entradaDoUsuario(static_cast<QFocusEvent *>(event)->reason())) {
        ui::guarded([this] { btnCancelarClick(); });
    } else if (event->type() == QEvent::FocusOut) {
        QWidget *para = QApplication::focusWidget();
        // Going to Cancel or Close skips the exit handlers. Otherwise a date that is refused would
        // pull the focus back and keep the clerk from leaving. With no focused widget in the
        // application `para` is null, and the handlers do run.
        const bool saindo = para == btnCancelar || para == btnFechar;
        if (watched == edtRom && !saindo)
            ui::guarded([this] { edtRomExit(); });
        else if (watched == edtCob && !saindo)
            ui::guarded([this] { edtCobExit(); });
        else if (watched == mskDtMovtoCar && !saindo && !mskDtMovtoCarExit())
            mskDtMovtoCar->setFocus();
        else if (watched == mskDtMovtoCob && !saindo && !mskDtMovtoCobExit())
            mskDtMovtoCob->setFocus();
    } else if (event->type() == QEvent::KeyPress &&
               (watched == mskDtMovtoCar || watched == mskDtMovtoCob) &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Delete empties the whole date and not a single digit. Returning true keeps the entry
        // from handling the key a second time.
        static_cast<QLineEdit *>(watched)->clear();
        return true;
    }
    // Focus events get here too after their handler ran, so the entry still does its own focus
    // work.
    return QWidget::eventFilter(watched, event);
}

void TfrmBaixaAuto::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on as Tab does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The focus moves with the Tab reason, so reaching a trip number by Enter also counts for
        // entradaDoUsuario and starts the window over.
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmBaixaAuto::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window is shown again, but FormShow is meant for the
    // first. The flag is set before the call, so a show event arriving during FormShow does not
    // start it again.
    if (!shown_) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TfrmBaixaAuto::closeEvent(QCloseEvent *event)
{
    // The window is cleared while the work rows are still open, then they are closed, and the base
    // class gets the event last. Once the close is accepted the window is destroyed, so nothing
    // may rely on it afterwards.
    ui::guarded([this] { limpa(); });
    rows_->Fecha();
    QWidget::closeEvent(event);
}

} // namespace tarvo::receivables
