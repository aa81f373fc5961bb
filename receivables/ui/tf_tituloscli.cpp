/*
 * Shows a customer's titles with totals, credit limits, cheques and movements, and starts boleto,
 * order, invoice and cargo-list actions from the chosen row. A customer code goes through EcliExit
 * or straight to DBEdit1Enter, which sets codCli_ and fills the header, open titles and totals;
 * medtfExit lists titles over a checked period for the other modes. linhas_ holds the entries
 * behind DBGrid1 in the same order, so a grid row number indexes it directly. A reload replaces
 * linhas_ and ends the life of pointers got from LinhaAtual. The boleto actions are installed from
 * outside through static setters.
 */
#include "receivables/ui/tf_tituloscli.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "framework/app/usage_log.h"
#include "receivables/tdm_crp.h"
#include "receivables/ui/frm_bol_sel_cart.h"
#include "sales/ui/f_cancela.h"
#include "sales/ui/f_con_cliente.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QKeyEvent>
#include <QShortcut>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::receivables {

using namespace Qt::StringLiterals;

namespace {

// Auto-default is turned off so that, inside a dialog, Enter in a field cannot press one of these
// buttons.
QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto,
                   const QString &dica = {})
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setToolTip(dica);
    return b;
}

QLabel *rotulo(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    return l;
}

// An invalid date gives empty text, so a title without a payment date shows a blank cell.
QString dataTexto(const QDateTime &d)
{
    return d.isValid() ? d.date().toString(u"dd/MM/yyyy"_s) : QString();
}

// The local static is built on first use, so the function can be installed before a window exists.
// When set, it runs the bank and wallet dialog in place of exec() in btnBoletoClick.
std::function<void(TfrmBolSelCart &)> &execucaoBolSelCart()
{
    static std::function<void(TfrmBolSelCart &)> executa;
    return executa;
}

// One set of actions shared by the windows of this class. Each action may be empty, and calling an
// empty std::function throws, so the buttons pass it through temAcao first.
BoletoDoTitulo &boletoDoTitulo()
{
    static BoletoDoTitulo acoes;
    return acoes;
}

// Without the collection area's windows the boleto actions are not there to run.
bool temAcao(bool instalada)
{
    if (!instalada)
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
    return instalada;
}

// Keeps an exceeded limit from showing as a negative count: -2 reads "0" and 3 reads "3".
QString inteiroPositivo(int n)
{
    return n > 0 ? QString::number(n) : u"0"_s;
}

} // namespace

// Replaces the whole set at once. Windows already open see the change too, because the actions are
// looked up at each click.
void TF_tituloscli::DefineBoletoDoTitulo(BoletoDoTitulo acoes)
{
    boletoDoTitulo() = std::move(acoes);
}

void TF_tituloscli::DefineExecucaoBolSelCart(std::function<void(TfrmBolSelCart &)> executa)
{
    execucaoBolSelCart() = std::move(executa);
}

QString TF_tituloscli::Caption()
{
    return u":: Títulos por cliente ::"_s;
}

// cobranca_ stays null on this path and is handed on as null to the boleto actions.
TF_tituloscli::TF_tituloscli(QWidget *parent)
    : TF_tituloscli(db::TRyApplicationContext::ADOConnection(), nullptr, parent)
{
}

// Only the address of db is kept, so the connection must outlive the window.
TF_tituloscli::TF_tituloscli(db::Database &db, collection::TdmCobranca *cobranca, QWidget *parent)
    : QWidget(parent), db_(&db), cobranca_(cobranca)
{
    setObjectName(u"TF_tituloscli"_s);
    setWindowTitle(Caption());
    // The window frees itself when closed, so it must be created with new and no plain pointer to
    // it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Creates the widgets that the rest of the constructor uses, so it has to come before the
    // branch combo is filled and the mode is chosen.
    monta();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int empresa = db::currentCompany();
    // The customer-file button appears only when the user holds that menu entry in the current
    // company; the count is 0 otherwise and the button stays hidden.
    btnCadCli->setVisible(db.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ?"
                                    " AND COD_USER = ? AND SISTEMA = 'PRINCIPAL' AND MENU = 1"
                                    " AND ITEM = 6"_s,
                                    {empresa, user.userCode})
                              .toInt() > 0);
    PreencheComboFiliais(db, app::lookupScope(db, empresa, user.userCode), true, cbemp);
    cbemp->setCurrentIndex(0);
    RadioButton1->setChecked(true);
    ModoAlterado();
}

void TF_tituloscli::monta()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(montaCabecalho());
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *tbsTitulos = new QWidget(pgcPrincipal);
    tbsTitulos->setObjectName(u"tbsTitulos"_s);
    auto *pagina = new QVBoxLayout(tbsTitulos);
    DBGrid1 = new QTableWidget(0, NumColunas, tbsTitulos);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    // The column order is shared by these headings, the textos list in mostraLinhas and the Col
    // constants. A new column has to change all of them along with NumColunas.
    DBGrid1->setHorizontalHeaderLabels({u"Filial"_s, u"Título"_s, u"Tipo"_s, u"Par."_s, u"Série"_s,
                                        u"Data"_s, u"Valor"_s, u"Dt.Vecto"_s, u"Valor Pago"_s,
                                        u"Dt.Pagto"_s, u"BO"_s, u"Boleto"_s, u"Dias em Atraso"_s,
                                        u"Rom.Carga"_s, u"Rom.Cob."_s, u"Dt.Vecto.Orig."_s,
                                        u"Tipo Liq."_s, u"Vlr.Saldo"_s, u"Parc.Transp"_s});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    pagina->addWidget(DBGrid1);
    pnlLegenda = new QFrame(tbsTitulos);
    pnlLegenda->setObjectName(u"pnlLegenda"_s);
    auto *legenda = new QHBoxLayout(pnlLegenda);
    // The legend repeats the black, navy and red that mostraLinhas gives the rows; a colour
    // changed in one place must be changed in the other.
    const struct {
        QString texto;
        QColor cor;
    } cores[] = {{u"Título em Aberto\n(Exceto com Dt. Emissão = Hoje)"_s, Qt::black},
                 {u"Título Vence Hoje"_s, QColor(0, 0, 128)},
                 {u"Título Vencido"_s, Qt::red}};
    for (const auto &c : cores) {
        auto *l = new QLabel(c.texto, pnlLegenda);
        l->setStyleSheet(u"color: %1"_s.arg(c.cor.name()));
        legenda->addWidget(l);
    }
    auto *fechaLegenda = botao(pnlLegenda, u"btnFechaLegenda"_s, u"X"_s);
    legenda->addWidget(fechaLegenda);
    pnlLegenda->hide();
    pagina->addWidget(pnlLegenda);
    auto *liq = new QHBoxLayout;
    lblTotRec = rotulo(tbsTitulos, u"lblTotRec"_s);
    lblMediaDiasAtrasoLiq = rotulo(tbsTitulos, u"lblMediaDiasAtrasoLiq"_s);
    liq->addWidget(lblTotRec);
    liq->addWidget(lblMediaDiasAtrasoLiq);
    pagina->addLayout(liq);
    pagina->addWidget(montaTotais());
    pgcPrincipal->addTab(tbsTitulos, u"&Títulos"_s);
    pgcPrincipal->addTab(montaCheques(), u"Che&ques"_s);
    pgcPrincipal->addTab(montaMovimentacao(), u"&Movimentação"_s);
    // Connected after the tabs are added, because adding the first tab changes the current index
    // and would call pgcPrincipalChange while the window is half built.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, &TF_tituloscli::pgcPrincipalChange);
    raiz->addWidget(pgcPrincipal, 1);
    raiz->addWidget(montaBotoes());
    auto *barra = new QStatusBar(this);
    barra->addPermanentWidget(new QLabel(u"UF_TitulosCli"_s, barra));
    raiz->addWidget(barra);
    resize(1000, 640);

    // Binds a button to a method of this class and runs it inside ui::guarded. The connections
    // stand at the end because they read button members that the monta methods assign, and a null
    // button could not be connected.
    const auto on = [this](QPushButton *b, void (TF_tituloscli::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    on(spbPesq, &TF_tituloscli::EcliExit);
    on(spbPesqLiq, &TF_tituloscli::medtfExit);
    on(btnAlteraBO, &TF_tituloscli::BitBtn1Click);
    on(btnBoleto, &TF_tituloscli::btnBoletoClick);
    on(btnImprimir, &TF_tituloscli::btnImpConsClick);
    on(btnCobEscritural, &TF_tituloscli::btnDetCobEscClick);
    on(btnLegenda, &TF_tituloscli::btnLegendaClick);
    connect(fechaLegenda, &QPushButton::clicked, this, [this] {
        pnlLegenda->hide();
        DBGrid1->setMinimumHeight(246);
    });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::guarded([this] { DBGrid1DblClick(); }); });
    // A click on a cargo or collection list number opens that list. The number is read back from
    // the cell text, so a blank cell gives 0 and the opening method returns without doing
    // anything.
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if ((coluna != ColRomCob && coluna != ColRomCarga) || !DBGrid1->item(linha, coluna))
            return;
        const int romId = DBGrid1->item(linha, coluna)->text().toInt();
        const bool carga = coluna == ColRomCarga;
        ui::guarded([this, romId, carga] {
            if (carga)
                AbreRomaneioCarga(romId);
            else
                AbreRomaneioCobranca(romId);
        });
    });
    // Gives eventFilter the keys before the field itself sees them; Enter, Escape and the refusal
    // of letters depend on this line.
    Ecli->installEventFilter(this);
    connect(btnCadCli, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCadCliClick(); }); });
    // With an input mask Qt emits returnPressed only when the required digits are in, so Enter on
    // a half-typed date does nothing. The search button has no such condition and lets medtfExit
    // report the wrong date.
    connect(medtf, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { medtfExit(); }); });
    for (QRadioButton *r : {RadioButton1, RadioButton2, rdgbtnAmbos})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // Changing the choice emits toggled twice, once for the button switched off and once
            // for the one switched on. Acting on the checked one alone runs ModoAlterado once.
            if (marcado)
                ui::guarded([this] { ModoAlterado(); });
        });
    // A new branch reloads what is on display: index 2 is the movements tab, and elsewhere the
    // open titles are read again. In the settled and both modes the list waits for the next period
    // search.
    connect(cbemp, &QComboBox::currentIndexChanged, this, [this] {
        if (codCli_ == 0)
            return;
        if (pgcPrincipal->currentIndex() == 2)
            ui::guarded([this] { btnPesqMovEnter(); });
        else if (modo() == ModoTitulosCliente::Aberto)
            ui::guarded([this] { DBEdit1Enter(); });
    });
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
}

QWidget *TF_tituloscli::montaCabecalho()
{
    auto *painel = new QWidget(this);
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    Ecli = new QLineEdit(painel);
    Ecli->setObjectName(u"Ecli"_s);
    // Nine digits at most keep a typed code within an int, as 999999999 is below 2147483647. Empty
    // text is accepted as well, since a blank code opens the customer search.
    Ecli->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), Ecli));
    Ecli->setMaximumWidth(90);
    spbPesq = botao(painel, u"spbPesq"_s, u"..."_s, u"Pesquisar cliente"_s);
    btnCadCli =
        botao(painel, u"btnCadCli"_s, u"Cliente"_s, u"Consulta ao formulário de Clientes"_s);
    // Stays hidden until the constructor has looked up the user's menu rights.
    btnCadCli->hide();
    DBEdit1 = new QLineEdit(painel);
    DBEdit1->setObjectName(u"DBEdit1"_s);
    DBEdit1->setReadOnly(true);
    DBEdit3 = new QLineEdit(painel);
    DBEdit3->setObjectName(u"DBEdit3"_s);
    DBEdit3->setReadOnly(true);
    DBEdit3->setMaximumWidth(60);
    DBEdit2 = new QLineEdit(painel);
    DBEdit2->setObjectName(u"DBEdit2"_s);
    DBEdit2->setReadOnly(true);
    cbemp = new QComboBox(painel);
    cbemp->setObjectName(u"cbemp"_s);
    // Room for the branch code and name, not the code alone.
    cbemp->setMinimumWidth(200);
    g->addWidget(new QLabel(u"Cliente"_s, painel), 0, 0);
    g->addWidget(Ecli, 0, 1);
    g->addWidget(spbPesq, 0, 2);
    g->addWidget(DBEdit1, 0, 3);
    g->addWidget(btnCadCli, 0, 4);
    g->addWidget(new QLabel(u"Filial"_s, painel), 0, 5);
    g->addWidget(cbemp, 0, 6);
    g->addWidget(new QLabel(u"Vendedor"_s, painel), 1, 0);
    g->addWidget(DBEdit3, 1, 1);
    g->addWidget(DBEdit2, 1, 3);
    lblTel = rotulo(painel, u"lblTel"_s);
    lblContato = rotulo(painel, u"lblContato"_s);
    lblCondPagto = rotulo(painel, u"lblCondPagto"_s);
    auto *dados = new QHBoxLayout;
    for (const auto &[texto, l] :
         {std::pair{u"Telefone:"_s, lblTel}, std::pair{u"Contato:"_s, lblContato},
          std::pair{u"Cond.Pagto.:"_s, lblCondPagto}}) {
        dados->addWidget(new QLabel(texto, painel));
        dados->addWidget(l, 1);
    }
    g->addLayout(dados, 2, 0, 1, 7);
    auto *modos = new QHBoxLayout;
    RadioButton1 = new QRadioButton(u"Em aberto"_s, painel);
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2 = new QRadioButton(u"Liquidado"_s, painel);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    rdgbtnAmbos = new QRadioButton(u"Ambos"_s, painel);
    rdgbtnAmbos->setObjectName(u"rdgbtnAmbos"_s);
    for (QRadioButton *r : {RadioButton1, RadioButton2, rdgbtnAmbos})
        modos->addWidget(r);
    grpPeriodo = new QGroupBox(u"Período"_s, painel);
    auto *p = new QHBoxLayout(grpPeriodo);
    medti = new QLineEdit(grpPeriodo);
    medti->setObjectName(u"medti"_s);
    medtf = new QLineEdit(grpPeriodo);
    medtf->setObjectName(u"medtf"_s);
    for (QLineEdit *e : {medti, medtf}) {
        // The mask keeps its slashes even when nothing is typed, so text() of an untouched field
        // is "//" and not an empty string. A test for emptiness would not catch a missing date
        // here.
        e->setInputMask(u"99/99/99;_"_s);
        e->setMaximumWidth(80);
    }
    spbPesqLiq = botao(grpPeriodo, u"spbPesqLiq"_s, u"..."_s);
    p->addWidget(medti);
    p->addWidget(new QLabel(u"à"_s, grpPeriodo));
    p->addWidget(medtf);
    p->addWidget(spbPesqLiq);
    modos->addWidget(grpPeriodo);
    modos->addStretch();
    g->addLayout(modos, 3, 0, 1, 7);
    return painel;
}

QWidget *TF_tituloscli::montaTotais()
{
    auto *pntotal = new QWidget(this);
    pntotal->setObjectName(u"pntotal"_s);
    auto *h = new QHBoxLayout(pntotal);
    h->setContentsMargins(0, 0, 0, 0);
    grpTotais = new QGroupBox(u"Totais (R$)"_s, pntotal);
    auto *t = new QGridLayout(grpTotais);
    lblTotVenc = rotulo(grpTotais, u"lblTotVenc"_s);
    lblTotNVenc = rotulo(grpTotais, u"lblTotNVenc"_s);
    lblTotTotalAberto = rotulo(grpTotais, u"lblTotTotalAberto"_s);
    lblMediaDiasAtraso = rotulo(grpTotais, u"lblMediaDiasAtraso"_s);
    // Places four captions in two rows, each pair of columns holding a caption and its value. For
    // r = 3 the row is 3 % 2 = 1 and the caption column is (3 / 2) * 2 = 2, with the value in
    // column 3.
    int r = 0;
    for (const auto &[texto, l] :
         {std::pair{u"Vencidos"_s, lblTotVenc}, std::pair{u"Não Vencidos"_s, lblTotNVenc},
          std::pair{u"Total Aberto"_s, lblTotTotalAberto},
          std::pair{u"Média Dias Atraso"_s, lblMediaDiasAtraso}}) {
        t->addWidget(new QLabel(texto, grpTotais), r % 2, (r / 2) * 2);
        l->setAlignment(Qt::AlignRight);
        t->addWidget(l, r % 2, (r / 2) * 2 + 1);
        ++r;
    }
    grpLimite = new QGroupBox(u"Limite de Crédito"_s, pntotal);
    auto *lim = new QGridLayout(grpLimite);
    const QStringList colunas{u"Permitido"_s, u"Utilizado"_s, u"Disponível"_s};
    const QStringList linhas{u"Qtd.Tít.Vencidos"_s, u"Qtd.Tít.Abertos"_s, u"Vlr.Limite Crédito"_s};
    for (int c = 0; c < 3; ++c)
        lim->addWidget(new QLabel(colunas[c], grpLimite), 0, c + 1);
    // lblLimite is indexed by row and then column: overdue count, open count and credit amount
    // against allowed, used and available. mostraTotais fills it by the same indices. The headings
    // shift the layout by one, so lblLimite[2][1], the credit in use, sits at row 3, column 2.
    for (int l = 0; l < 3; ++l) {
        lim->addWidget(new QLabel(linhas[l], grpLimite), l + 1, 0);
        for (int c = 0; c < 3; ++c) {
            lblLimite[l][c] = rotulo(grpLimite, u"lblLimite%1%2"_s.arg(l).arg(c));
            lblLimite[l][c]->setAlignment(Qt::AlignRight);
            lim->addWidget(lblLimite[l][c], l + 1, c + 1);
        }
    }
    h->addWidget(grpTotais);
    h->addWidget(grpLimite);
    return pntotal;
}

QWidget *TF_tituloscli::montaBotoes()
{
    auto *painel = new QWidget(this);
    auto *h = new QHBoxLayout(painel);
    h->setContentsMargins(0, 0, 0, 0);
    btnImprimir =
        botao(painel, u"btnImprimir"_s, u"Imprimir"_s, u"Imprime informações da pesquisa"_s);
    btnBoleto = botao(painel, u"btnBoleto"_s, u"Boleto"_s, u"Gerar boleto"_s);
    btnCobEscritural = botao(painel, u"btnCobEscritural"_s, u"Cob.Escritural"_s,
                             u"Demonstrativo da Escrituração de Cobrança"_s);
    btnAlteraBO = botao(painel, u"btnAlteraBO"_s, u"&Altera BO"_s);
    btnLegenda = botao(painel, u"btnLegenda"_s, u"Legenda"_s,
                       u"Exibe legenda para cores da listagem de Títulos"_s);
    btnAjuda = botao(painel, u"btnAjuda"_s, u"Ajuda"_s);
    btnFechar = botao(painel, u"btnFechar"_s, u"&Fechar"_s);
    for (QPushButton *b :
         {btnImprimir, btnBoleto, btnCobEscritural, btnAlteraBO, btnLegenda, btnAjuda, btnFechar})
        h->addWidget(b);
    // The stretch goes in front of the sixth button, which pushes Ajuda and Fechar to the right
    // edge. A button added earlier in the list moves this position.
    h->insertStretch(5);
    return painel;
}

// Takes the number in front of the first hyphen of the combo text, so "12-Centro" gives 12. Text
// that does not start with a number gives 0, and that 0 goes to the queries as the branch.
int TF_tituloscli::filial() const
{
    return cbemp->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// The radio buttons themselves hold the mode, with no separate field to keep in step. Aberto is
// the answer when neither of the other two is checked.
ModoTitulosCliente TF_tituloscli::modo() const
{
    if (RadioButton2->isChecked())
        return ModoTitulosCliente::Liquidado;
    return rdgbtnAmbos->isChecked() ? ModoTitulosCliente::Ambos : ModoTitulosCliente::Aberto;
}

// Brings the window back to having no customer. Each list is emptied before its grid is redrawn,
// so no row is left on screen without an entry behind it.
void TF_tituloscli::limpa()
{
    for (QLineEdit *e : {Ecli, DBEdit1, DBEdit2, DBEdit3})
        e->clear();
    for (QLabel *l : {lblTel, lblContato, lblCondPagto, lblTotVenc, lblTotNVenc, lblTotTotalAberto,
                      lblMediaDiasAtraso, lblTotRec, lblMediaDiasAtrasoLiq})
        l->clear();
    for (auto &linha : lblLimite)
        for (QLabel *l : linha)
            l->clear();
    // Zero is the mark for no customer: the period search, the branch change and the BO change all
    // stop when they find it.
    codCli_ = 0;
    linhas_.clear();
    mostraLinhas();
    mostraCheques({});
    movimentos_.clear();
    mostraMovimentos();
}

void TF_tituloscli::EcliEnter()
{
    // Without the blocker, checking the button would run ModoAlterado, which reads the old
    // customer's titles again just before limpa throws them away.
    const QSignalBlocker bloqueio(RadioButton1);
    RadioButton1->setChecked(true);
    limpa();
}

// Loads a customer on behalf of other code. A code of zero or less leaves the field blank, and
// EcliExit then opens the customer search instead.
void TF_tituloscli::CarregaCliente(int codCli)
{
    Ecli->setText(codCli > 0 ? QString::number(codCli) : QString());
    EcliExit();
}

// Returning true swallows the key and returning false lets the field handle it. Events of other
// objects, and events that are not key presses, go to the base class.
bool TF_tituloscli::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Ecli || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *tecla = static_cast<QKeyEvent *>(event);
    switch (tecla->key()) {
    case Qt::Key_Backspace:
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a blank field opens the customer search through EcliExit; with a code present
        // the customer is loaded directly.
        if (Ecli->text().trimmed().isEmpty()) {
            ui::guarded([this] { EcliExit(); });
        } else {
            DBEdit1->setFocus();
            ui::guarded([this] { DBEdit1Enter(); });
        }
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        break;
    }
    // Arrows and Delete carry no printable text and still reach the field, while a letter or a
    // hyphen stops here.
    const QString texto = tecla->text();
    // every other key that types something other than a digit is dropped
    return !texto.isEmpty() && !texto.at(0).isDigit() && texto.at(0).isPrint();
}

// Runs at each showing of the window, not just the first, so it returns to the titles tab and
// takes up the customer of an open orders or billing window again.
void TF_tituloscli::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    pgcPrincipal->setCurrentIndex(0);
    Ecli->setFocus();
    int cliente = 0;
    // The orders window is found by its name and its field by the object name "Ecli". If either is
    // renamed there, cliente simply stays 0 and nothing is loaded.
    if (QWidget *pedidos = ui::windowOpener().instance(u"TF_orcamentos"_s))
        if (auto *e = pedidos->findChild<QLineEdit *>(u"Ecli"_s); e && !e->text().trimmed().isEmpty())
            cliente = e->text().trimmed().toInt();
    // the billing centre wins when both are open
    if (QWidget *central = ui::windowOpener().instance(u"TfrmCentralFaturamento"_s)) {
        // Reading a Qt property avoids depending on that window's class. A property that does not
        // exist gives an invalid value, and the customer found in the orders window is kept.
        const QVariant v = central->property("ClientePedidoAtual");
        if (v.isValid() && v.toInt() > 0)
            cliente = v.toInt();
    }
    if (cliente > 0)
        ui::guarded([this, cliente] { CarregaCliente(cliente); });
}

void TF_tituloscli::btnCadCliClick()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::GravaAuditoriaRotina(*db_, user.name, u"Clientes"_s);
    // With no customer loaded, or no names found for the code, razao is empty and the customer
    // file is searched with empty text.
    const QString razao =
        codCli_ == 0 ? QString()
                     : app::NomesCliente(*db_, db::currentCompany(), codCli_)
                           .value_or(app::NomesCadastro())
                           .razaoSocial.trimmed();
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.top = 0;
    modo.left = 0;
    QWidget *cadastro = ui::windowOpener().open(u"TfrmCliente"_s, modo);
    // The method is called by name, so its exact signature is looked up first; a window that lacks
    // it just stays open without a search.
    if (cadastro && cadastro->metaObject()->indexOfMethod("PesquisaRazaoSocial(QString)") >= 0)
        QMetaObject::invokeMethod(cadastro, "PesquisaRazaoSocial", Q_ARG(QString, razao));
}

// A code loads that customer; a blank one asks the customer search.
void TF_tituloscli::EcliExit()
{
    if (Ecli->text().trimmed().isEmpty()) {
        sales::TF_conCliente consulta(*db_, this);
        consulta.exec();
        // A code of 0 from the search loads nothing and leaves the window as it was.
        if (consulta.CodCli() == 0)
            return;
        Ecli->setText(QString::number(consulta.CodCli()));
    }
    DBEdit1Enter();
}

// Loads the code in Ecli and refreshes the header, open titles, totals and cheques. Mode changes,
// branch changes and boleto issue call it as their reload. codCli_ is set only after the customer
// is found, and before ConsultaTitulosAbertos, which reads codCli_ and not the field.
void TF_tituloscli::DBEdit1Enter()
{
    const int empresa = db::currentCompany();
    const int cod = Ecli->text().trimmed().toInt();
    QSqlQuery q = db_->exec(u"SELECT NOME_FANTASIA, RAZAO_SOCIAL, VENDEDOR, TELEFONES, SITE"
                            " FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                            {empresa, cod});
    // A customer with a blank NOME_FANTASIA is treated as not found too. limpa also clears the
    // typed code, so the user starts again from an empty field.
    if (!q.next() || q.value(0).toString().trimmed().isEmpty()) {
        MensagemSistema(u"Cliente não encontrado!"_s, u"I"_s);
        limpa();
        Ecli->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The user's own setting picks the name on display: 1 shows RAZAO_SOCIAL, column 1 of the
    // query, and other values show NOME_FANTASIA, column 0.
    const bool razao = db_->scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                   " AND COD_USER = ?"_s,
                                   {empresa, user.userCode})
                           .toInt() == 1;
    codCli_ = cod;
    DBEdit1->setText(q.value(razao ? 1 : 0).toString().trimmed());
    lblTel->setText(q.value(3).toString().trimmed());
    lblContato->setText(q.value(4).toString().trimmed());
    const QVariant vendedor = q.value(2);
    DBEdit3->setText(vendedor.isNull() ? QString() : vendedor.toString());
    DBEdit2->setText(vendedor.isNull() ? QString()
                                       : app::NomeVendedor(*db_, empresa, vendedor.toInt())
                                             .value_or(QString())
                                             .trimmed());
    // Writes the code back in plain form, so a typed "00123" becomes "123".
    Ecli->setText(QString::number(cod));
    ConsultaTitulosAbertos();
    // The server's date serves as today, so a wrong clock on the workstation does not change which
    // titles count as late.
    const QDate hoje = db_->serverDateTime().date();
    lblMediaDiasAtraso->setText(QString::number(
        PRC_ERP_TIT_TOT_ABERTO_LIQ(*db_, empresa, filial(), cod, {}, {}, u'A', hoje).aberto));
    mostraTotais(SP_ERP_CONS_CR_CLIENTE(*db_, empresa, filial(), hoje, cod));
    ConsultaChequesCliente();
    if (pgcPrincipal->currentIndex() == 2)
        pgcPrincipal->setCurrentIndex(0);
    DBGrid1->setFocus();
    // The period starts again for each load, from 30 days back up to today: on 31 March it runs
    // from 1 March to 31 March.
    wwdtpIni->setDate(hoje.addDays(-30));
    wwdtpFim->setDate(hoje);
}

void TF_tituloscli::mostraTotais(const ConsCRCliente &cr)
{
    const auto dinheiro = [](double v) { return formatFloat(u"###,##0.00"_s, v); };
    lblTotVenc->setText(dinheiro(cr.totalVencidos));
    lblTotNVenc->setText(dinheiro(cr.totalNVencidos));
    lblTotTotalAberto->setText(dinheiro(cr.totalAberto));
    lblLimite[0][0]->setText(QString::number(cr.qtdTitVencPerm));
    lblLimite[1][0]->setText(QString::number(cr.qtdTitAberPerm));
    lblLimite[2][0]->setText(dinheiro(cr.vlrLimCredPerm));
    lblLimite[0][1]->setText(QString::number(cr.qtdTitVencUtil));
    lblLimite[1][1]->setText(QString::number(cr.qtdTitAberUtil));
    // The credit in use is the whole open total, the same figure as in lblTotTotalAberto.
    lblLimite[2][1]->setText(dinheiro(cr.totalAberto));
    lblLimite[0][2]->setText(inteiroPositivo(cr.qtdTitVencDisp));
    lblLimite[1][2]->setText(inteiroPositivo(cr.qtdTitAberDisp));
    // An available credit of zero or less shows as 0,00, in line with what inteiroPositivo does
    // for the two counts above.
    lblLimite[2][2]->setText(cr.vlrLimCredDisp > 0 ? dinheiro(cr.vlrLimCredDisp) : u"0,00"_s);
    lblCondPagto->setText(cr.cpgDesc);
}

// Asks for the open titles whichever radio button is checked, and gives no period. The query
// returns the new linhas_, and the grid has to be redrawn right after it.
void TF_tituloscli::ConsultaTitulosAbertos()
{
    FiltroTitulosCliente f{db::currentCompany(),       codCli_, filial(),
                           ModoTitulosCliente::Aberto, {},      {}};
    linhas_ = ConsultaTitulosCliente(*db_, f, db_->serverDateTime().date());
    mostraLinhas();
}

// Rebuilds the grid from linhas_, one row for each entry in the same order. Sorting or removing
// rows in the grid alone would make LinhaAtual return the wrong title.
void TF_tituloscli::mostraLinhas()
{
    DBGrid1->setRowCount(0);
    // Read once before the loop, so the rows are coloured against the same moment and the server
    // is not asked again for each row.
    const QDateTime agora = db_->serverDateTime();
    const auto valor = [](double v) { return formatFloat(v, 2, false).rightJustified(12); };
    for (const LinhaTituloCliente &l : linhas_) {
        const int r = DBGrid1->rowCount();
        DBGrid1->insertRow(r);
        // One text for each column, in heading order; the loop below reads NumColunas of them, so
        // a missing entry would run past the end. Delays and list numbers of zero are left blank.
        // The paid value needs a valid payment date, so an unpaid title shows an empty cell
        // instead of zero.
        const QStringList textos{QString::number(l.codDiv),
                                 QString::number(l.titulo),
                                 l.tipo,
                                 QString::number(l.parcela),
                                 l.serie,
                                 dataTexto(l.data),
                                 valor(l.vrPar),
                                 dataTexto(l.dtVecto),
                                 l.dtPagto.isValid() ? valor(l.vrPago) : QString(),
                                 dataTexto(l.dtPagto),
                                 l.boleto,
                                 l.numBolGrid,
                                 l.atraso > 0 ? QString::number(l.atraso) : QString(),
                                 l.romId > 0 ? QString::number(l.romId) : QString(),
                                 l.romIdCr > 0 ? QString::number(l.romIdCr) : QString(),
                                 dataTexto(l.dtVectoOrig),
                                 l.tipoLiq,
                                 formatFloat(u"#,0.000;-#,0.000"_s, l.vrSaldo),
                                 l.parcTransp.isNull() ? QString() : l.parcTransp.toString()};
        // CorLinhaTitulo makes the choice from the title and the server time; results other than
        // Azul and Vermelho are drawn black.
        const CorTitulo cor = CorLinhaTitulo(l, agora);
        const QColor fonte = cor == CorTitulo::Azul       ? QColor(0, 0, 128)
                             : cor == CorTitulo::Vermelho ? QColor(Qt::red)
                                                          : QColor(Qt::black);
        for (int c = 0; c < NumColunas; ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            item->setForeground(fonte);
            if (c == ColValor || c == ColValorPago || c == ColSaldo)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == ColBO)
                item->setTextAlignment(Qt::AlignCenter);
            DBGrid1->setItem(r, c, item);
        }
    }
    // Selecting the first row gives the buttons a current title as soon as the list is loaded.
    if (!linhas_.isEmpty())
        DBGrid1->setCurrentCell(0, 0);
}

// The pointer goes into linhas_ and is good only until the list is cleared or read again; copy the
// entry if it is needed after a reload. It is null when the grid has no current row.
const LinhaTituloCliente *TF_tituloscli::LinhaAtual() const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && r < linhas_.size() ? &linhas_[r] : nullptr;
}

// Fits the window to the chosen mode. Open titles need no period and are read at once when there
// is a customer. The other two modes clear the list and wait in the first date until medtfExit
// runs.
void TF_tituloscli::ModoAlterado()
{
    const ModoTitulosCliente m = modo();
    // Ambos is neither of the two modes tested here, so it shows the period, the open totals and
    // the settled totals together.
    grpPeriodo->setVisible(m != ModoTitulosCliente::Aberto);
    grpTotais->setVisible(m != ModoTitulosCliente::Liquidado);
    grpLimite->setVisible(m != ModoTitulosCliente::Liquidado);
    lblTotRec->setVisible(m != ModoTitulosCliente::Aberto);
    lblMediaDiasAtrasoLiq->setVisible(m != ModoTitulosCliente::Aberto);
    alturaGrade();
    if (m == ModoTitulosCliente::Aberto) {
        if (codCli_ > 0)
            DBEdit1Enter();
        return;
    }
    linhas_.clear();
    mostraLinhas();
    medti->setFocus();
}

// Chooses the minimum height in pixels by what shares the page with the grid: 315 when the totals
// are hidden, 246 for open titles and 230 when both kinds of total show. A visible legend lowers
// it to 180 for Ambos and 208 for the other modes.
void TF_tituloscli::alturaGrade()
{
    const ModoTitulosCliente m = modo();
    int altura = m == ModoTitulosCliente::Liquidado ? 315
                 : m == ModoTitulosCliente::Ambos   ? 230
                                                    : 246;
    if (pnlLegenda->isVisible())
        altura = m == ModoTitulosCliente::Ambos ? 180 : 208;
    DBGrid1->setMinimumHeight(altura);
}

// Both dates are checked before anything is read: a blank or wrong one is refused alike.
void TF_tituloscli::medtfExit()
{
    if (codCli_ == 0)
        return;
    QDate inicio, fim;
    try {
        inicio = LeDataPeriodo(medti->text());
        fim = LeDataPeriodo(medtf->text());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        // The focus goes to the first date whichever of the two was refused.
        medti->setFocus();
        return;
    }
    setEnabled(false);
    // Enables the window again on every way out, including an exception from one of the queries;
    // without it a failed read would leave the window locked.
    const auto reabilita = qScopeGuard([this] { setEnabled(true); });
    const int empresa = db::currentCompany();
    const QDate hoje = db_->serverDateTime().date();
    // Takes the customer, branch, mode and period once, so the settled total, the list and the
    // averages below are worked out for the same selection.
    FiltroTitulosCliente f{empresa, codCli_, filial(), modo(), inicio, fim};
    mediaAmbos_ = 0;
    lblTotRec->setText(u"Total Liquidado R$ : "_s +
                       formatFloat(u"###,##0.00"_s, TotalLiquidadoCliente(*db_, f)));
    linhas_ = ConsultaTitulosCliente(*db_, f, hoje);
    mostraLinhas();
    int media = 0;
    if (f.modo == ModoTitulosCliente::Ambos) {
        mostraTotais(SP_ERP_CONS_CR_CLIENTE(*db_, empresa, f.codDiv, hoje, codCli_));
        // The average is taken from the rows themselves, so linhas_ must already hold the new
        // list. mediaAmbos_ was set to 0 above and keeps a value only in this mode.
        media = mediaAmbos_ = MediaDiasAtraso(linhas_);
    } else {
        // The same routine that DBEdit1Enter calls for open titles, here with 'L', the period and
        // the settled average taken from its result.
        media =
            PRC_ERP_TIT_TOT_ABERTO_LIQ(*db_, empresa, f.codDiv, codCli_, inicio, fim, u'L', hoje)
                .liquidado;
    }
    lblMediaDiasAtrasoLiq->setText(u"Média Dias Atraso : "_s + QString::number(media));
    lblMediaDiasAtraso->setText(QString::number(media));
    DBGrid1->setFocus();
}

void TF_tituloscli::BitBtn1Click()
{
    if (codCli_ == 0) {
        MensagemSistema(u"Consulta de Títulos deve ser efetuada !"_s, u"I"_s);
        return;
    }
    const LinhaTituloCliente *linha = LinhaAtual();
    if (!linha)
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // An empty result ends the action here, without a reload.
    if (AlteraBoletoTitulo(*db_, db::currentCompany(), user.userCode, user.name, *linha).isEmpty())
        return;
    // Kept because the reload selects the first row again, and linha points into the old list by
    // then. The same position is restored if the new list still reaches it, which can be a
    // different title when the rows have moved.
    const int r = DBGrid1->currentRow();
    // ConsultaTitulosAbertos reads only the list again, leaving the totals as they are; the other
    // modes go through medtfExit so that the period still applies.
    if (modo() == ModoTitulosCliente::Aberto)
        ConsultaTitulosAbertos();
    else
        medtfExit();
    if (r < DBGrid1->rowCount())
        DBGrid1->setCurrentCell(r, 0);
}

// A boleto already issued gives its second copy; otherwise, confirmed, the current instalment
// is issued (the bank and wallet asked unless DEF_BAN_CAR_BOLETOS is 'N') and the list reloads.
void TF_tituloscli::btnBoletoClick()
{
    const LinhaTituloCliente *atual = LinhaAtual();
    if (!atual) {
        MensagemSistema(u"Consulta de Títulos deve ser efetuada !"_s, u"I"_s);
        return;
    }
    // The payment date is tested before the boleto flag, so a settled instalment is refused even
    // when its boleto was issued.
    if (atual->dtPagto.isValid()) {
        MensagemSistema(u"Parcela liquidada ! Impossível emitir boleto 2a.via !"_s, u"I"_s);
        return;
    }
    if (atual->boleto.trimmed() == u"S"_s) {
        // The question comes before the check for the action, so the notice of a missing routine
        // appears only after a yes.
        if (ConfirmacaoSistema(u"Confirma emissão 2a. Via do boleto "_s + atual->numBolGrid +
                                   u" ?"_s,
                               u"S"_s) &&
            temAcao(bool(boletoDoTitulo().segundaVia)))
            boletoDoTitulo().segundaVia(*db_, cobranca_, atual->bolid, atual->codDiv, codCli_,
                                        DBEdit1->text().trimmed(), this);
        return;
    }
    if (!ConfirmacaoSistema(u"Confirma a emissão do boleto para este título ?"_s, u"N"_s))
        return;
    if (!temAcao(bool(boletoDoTitulo().emite)))
        return;
    const int empresa = db::currentCompany();
    // A copy, because DBEdit1Enter replaces linhas_ and atual would then point to an entry that is
    // gone. The dialog's callback can use the copy again after such a reload.
    const LinhaTituloCliente linha = *atual;
    if (Tdm_crp(*db_).Parametro("DEF_BAN_CAR_BOLETOS").toString().trimmed() == u"N"_s) {
        // Nothing was asked in this case, so bank and wallet both go as "0".
        boletoDoTitulo().emite(*db_, cobranca_, empresa, linha, u"0"_s, u"0"_s);
        DBEdit1Enter();
        return;
    }
    TfrmBolSelCart dialogo(*db_, empresa, this);
    // The callback captures local variables by reference. That holds because the dialog is local
    // too and is run before this method returns; an installed function that runs it must not keep
    // it for later.
    dialogo.DefineAoGerar([&](const BancoCarteiraEscolhidos &escolha) {
        boletoDoTitulo().emite(*db_, cobranca_, empresa, linha, escolha.banco, escolha.carteira);
        DBEdit1Enter();
    });
    if (execucaoBolSelCart())
        execucaoBolSelCart()(dialogo);
    else
        dialogo.exec();
}

void TF_tituloscli::btnDetCobEscClick()
{
    const LinhaTituloCliente *linha = LinhaAtual();
    if (!linha) {
        MensagemSistema(u"Consulta de Títulos deve ser efetuada !"_s, u"I"_s);
        return;
    }
    // A bolid of 0 marks an instalment without a boleto, so there are no collection details to
    // show.
    if (linha->bolid == 0) {
        MensagemSistema(u"Boleto não emitido para a parcela selecionada !\r"
                        "Utilize imprimir boleto se desejar !"_s,
                        u"I"_s);
        return;
    }
    if (!temAcao(bool(boletoDoTitulo().detalhes)))
        return;
    QWidget *detalhes = boletoDoTitulo().detalhes(*db_, cobranca_, *linha, codCli_,
                                                  DBEdit1->text().trimmed(), this);
    // Without this flag a child widget would be drawn inside its parent. It is set before show()
    // because changing the flags hides a widget.
    detalhes->setWindowFlag(Qt::Window);
    detalhes->show();
}

// Orders open in their consult; the invoice keying window is not part of this program yet.
void TF_tituloscli::DBGrid1DblClick()
{
    // The title's type picks the window: "PD" opens the order and "NF" the invoice. Other types,
    // or no current row, do nothing.
    const LinhaTituloCliente *linha = LinhaAtual();
    if (linha && linha->tipo == u"PD"_s)
        AbrePedido(linha->titulo);
    else if (linha && linha->tipo == u"NF"_s)
        AbreNotaFiscal(*linha);
}

// The invoice window in view mode, at the top left; the invoicing area registers it.
void TF_tituloscli::AbreNotaFiscal(const LinhaTituloCliente &linha)
{
    ui::ModoAbertura modo;
    modo.top = 0;
    modo.left = 0;
    QWidget *nota = ui::windowOpener().open(u"TF_digita_nf"_s, modo);
    // The invoice window is known only by its name, so the method is looked up before the call.
    // The signature here and the three arguments below must agree in type and order: branch,
    // number and series.
    if (!nota || nota->metaObject()->indexOfMethod("visualizaNota(int,int,QString)") < 0)
        return;
    QMetaObject::invokeMethod(nota, "visualizaNota", Q_ARG(int, linha.codDiv),
                              Q_ARG(int, linha.titulo), Q_ARG(QString, linha.serie));
}

void TF_tituloscli::AbreRomaneioCarga(int romId)
{
    // Covers the blank cell, whose text converts to 0.
    if (romId <= 0)
        return;
    std::unique_ptr<QWidget> janela(CriaFormPorNome(u"TfrmRecRomaneio"_s));
    if (!janela)
        return;
    // The unique_ptr owns the window, so closing must not delete it as well; with the attribute
    // left on it would be freed twice.
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    // Called before the window is displayed, so it opens with the list already chosen. The method
    // is found by name and has to accept one int.
    QMetaObject::invokeMethod(janela.get(), "MostraRomaneio", Q_ARG(int, romId));
    ui::ExibeFormModal(janela.get());
}

void TF_tituloscli::AbreRomaneioCobranca(int romId)
{
    if (romId <= 0)
        return;
    // Follows the same steps as AbreRomaneioCarga with another form, and the same ownership: the
    // pointer frees the window when the method ends.
    std::unique_ptr<QWidget> janela(CriaFormPorNome(u"TfrmRomaCobRec"_s));
    if (!janela)
        return;
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    QMetaObject::invokeMethod(janela.get(), "MostraRomaneio", Q_ARG(int, romId));
    ui::ExibeFormModal(janela.get());
}

void TF_tituloscli::AbrePedido(int pedido)
{
    ui::ModoAbertura modo;
    modo.top = 10;
    modo.left = 10;
    // The cast gives null both when no window was opened and when the window is of another class,
    // so the one test below covers both.
    auto *consulta =
        qobject_cast<sales::TF_cancela *>(ui::windowOpener().open(u"TF_cancela"_s, modo));
    if (!consulta)
        return;
    consulta->bbE_prod->hide();
    // Locks the order number against typing; setText still works on a read-only field.
    consulta->Eped->setReadOnly(true);
    consulta->Eped->setText(QString::number(pedido));
    // Called by hand because setting the text from code does not count as leaving the field, and
    // the order would not be loaded.
    consulta->EpedExit();
}

void TF_tituloscli::btnLegendaClick()
{
    pnlLegenda->setVisible(!pnlLegenda->isVisible());
    // Has to follow the toggle, since the height depends on whether the legend is visible.
    alturaGrade();
}

} // namespace tarvo::receivables
