/*
 * Shows the current company's open movements in a grid and opens an entry window to key a new one
 * or alter an old one. The list reads through its own dataset, while the entry window works in
 * tbPedido and tbPed_item of the sales data module, so an alteration is first loaded there, put in
 * edit state and then handed to abreEntrada. The pressed state of tbnovo tells the entry window
 * whether it inserts or alters, and so is set before that window is built. While entrada_ is set,
 * the timed refresh and the closing of the list are held back. Finalising returns from the entry
 * window through a callback to finaliza.
 */
#include "sales/ui/tf_orcamentos_vcusto.h"

#include "framework/app/impressora_texto.h"
#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/ui/tarvo_application.h"
#include "sales/movimento_interno.h"
#include "sales/tdm_venda.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Open movements: not finalised nor cancelled, of pseudo-customers (no sale) of the company.
const char *const kSqlMovimentos =
    "SELECT P.COD_EMP, P.COD_PED, P.DATA, COALESCE(C.NOME_FANTASIA, C.RAZAO_SOCIAL) AS NOME_CLI,"
    " CASE P.SITUACAO WHEN 'A' THEN 'ABERTO' WHEN 'S' THEN 'P/SEPARAÇÃO' WHEN 'P' THEN"
    " 'EM PROCESSO' ELSE '' END AS DESC_SIT FROM PV_PEDIDO P JOIN TCLIENTES C ON"
    " C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = :COD_EMP AND"
    " COALESCE(P.SITUACAO, '') NOT IN ('F', 'C') AND COALESCE(C.CLIGERVDA, '') <> 'S'"
    " ORDER BY P.COD_EMP, P.COD_PED";

} // namespace

QString TF_orcamentos_vcusto::Caption()
{
    return u":: Manutenção de Movimentos ::"_s;
}

// Works on the caller's data module when one is given, which must then outlive this window;
// otherwise it creates one that own_ keeps alive. own_ has to stay declared before dm_ in the
// class, because dm_ is initialised from own_.get().
TF_orcamentos_vcusto::TF_orcamentos_vcusto(Tdm_venda *venda, QWidget *parent)
    : QWidget(parent), adodtsMovimentos(db::TRyApplicationContext::ADOConnection()),
      own_(venda ? nullptr
                 : std::make_unique<Tdm_venda>(db::TRyApplicationContext::ADOConnection())),
      dm_(venda ? venda : own_.get())
{
    setObjectName(u"TF_orcamentos_vcusto"_s);
    setWindowTitle(Caption());
    // An accepted close destroys the window, so a plain pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    adodtsMovimentos.setName(u"adodtsMovimentos"_s);
    adodtsMovimentos.setDatabase(&dm_->Connection());
    adodtsMovimentos.setSql(QString::fromUtf8(kSqlMovimentos));
    // Runs after each Open: all fields are hidden first, then the four of the table are shown with
    // their titles. COD_EMP is thus fetched but left out of the grid, and a field the query lacks
    // is passed over because FindField is tested.
    adodtsMovimentos.AfterOpen = [](db::Dataset &d) {
        struct Coluna {
            const char *campo, *titulo, *formato;
        };
        static const Coluna colunas[] = {{"COD_PED", "Número", nullptr},
                                         {"DATA", "Data", "dd/MM/yyyy"},
                                         {"NOME_CLI", "Cliente", nullptr},
                                         {"DESC_SIT", "Situação", nullptr}};
        for (int i = 0; i < d.FieldCount(); ++i)
            d.Fields(i).SetVisible(false);
        for (const Coluna &c : colunas)
            if (db::Field *f = d.FindField(QString::fromLatin1(c.campo))) {
                f->SetVisible(true);
                f->SetDisplayLabel(QString::fromUtf8(c.titulo));
                if (c.formato)
                    f->SetDisplayFormat(QString::fromLatin1(c.formato));
            }
    };

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto tool = [bar](const char *nome, const QString &texto, const QString &atalho) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolTip(atalho);
        b->setShortcut(QKeySequence(atalho));
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    tbnovo = tool("tbnovo", u"Novo"_s, u"Ctrl+N"_s);
    // Checkable because the pressed state carries meaning: NovoMovimento returns that of tbnovo.
    // Qt toggles a checkable button before it emits clicked, so the click handlers set both
    // buttons themselves; a second click on a pressed "Novo" would otherwise release it.
    tbnovo->setCheckable(true);
    tbaltera = tool("tbaltera", u"Alterar"_s, u"Ctrl+A"_s);
    tbaltera->setCheckable(true);
    tbimprime = tool("tbimprime", u"Imprimir"_s, u"Ctrl+I"_s);
    mnuImprime = new QMenu(this);
    QAction *pedido = mnuImprime->addAction(u"Pedido"_s);
    pedido->setObjectName(u"mnuPedido"_s);
    tbimprime->setMenu(mnuImprime);
    tbimprime->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(bar);

    auto *situacao = new QGroupBox(u"Situação"_s, this);
    auto *opcoes = new QHBoxLayout(situacao);
    auto *aberto = new QRadioButton(u"Aberto"_s, situacao);
    aberto->setObjectName(u"RadioButton2"_s);
    aberto->setChecked(true);
    opcoes->addWidget(aberto);
    opcoes->addStretch(1);
    layout->addWidget(situacao);

    grdMovimentos = new QTableView(this);
    grdMovimentos->setObjectName(u"grdMovimentos"_s);
    grdMovimentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMovimentos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMovimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMovimentos->verticalHeader()->setVisible(false);
    model_ = new db::DatasetModel(&adodtsMovimentos, this);
    model_->setReadOnly(true);
    grdMovimentos->setModel(model_);
    grdMovimentos->installEventFilter(this);
    // Opened wide enough for its title and a movement's date and customer, in the MDI area
    // as on its own.
    grdMovimentos->setMinimumSize(520, 240);
    layout->addWidget(grdMovimentos, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setObjectName(u"btnFechar"_s);
    rodape->addWidget(fechar);
    layout->addLayout(rodape);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    // In milliseconds: the list is read again every 10 seconds while no entry window is open.
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, [this] { ui::guarded([this] { Timer1Timer(); }); });
    connect(tbnovo, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { tbnovoClick(); }); });
    connect(tbaltera, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { tbalteraClick(); }); });
    connect(pedido, &QAction::triggered, this,
            [this] { ui::guarded([this] { mnuPedidoClick(); }); });
    connect(grdMovimentos, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { grdMovimentosDblClick(); }); });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    // The three actions set from here on are public std::function members, so a caller can replace
    // them after construction. This one shows the reason for a refusal itself and returns false,
    // which lets tbalteraClick stop without a second message.
    reabreMovimento = [this](int numero) {
        QString mensagem;
        if (ReabreMovimentoInterno(dm_->Connection(), db::currentCompany(), numero, mensagem))
            return true;
        MensagemSistema(mensagem, u"I"_s);
        return false;
    };
    imprimeMovimento = [this](int numero) {
        sales::Impr_pedido(dm_->Connection(), db::currentCompany(), numero, caminhoImpressora());
    };
    // Captures the entry window by reference; the lambda is stored in that same window, so the
    // reference does not outlast it.
    preparaEntrada = [this](TF_pedido_vcusto &janela) {
        janela.finalizaMovimento = [this, &janela] { finaliza(janela); };
    };
    ui::guarded([this] { RadioButton2Click(); });
    Timer1->start();
}

// Looked up at each print for the current company and user, and not kept in a member.
QString TF_orcamentos_vcusto::caminhoImpressora() const
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return app::CaminhoImpressoraTexto(dm_->Connection(), db::currentCompany(), u.userCode);
}

// Finalises the movement in the buffers when the entry window asks for it: checks it, marks it
// "F", saves it and tells the window through MovimentoGravado. A refused check returns before
// SITUACAO is touched, so the clerk can correct the movement and try again.
void TF_orcamentos_vcusto::finaliza(TF_pedido_vcusto &janela)
{
    Tdm_venda &dm = *dm_;
    db::Dataset &itens = dm.tbPed_item;
    // An item still being keyed is dropped, so the save below works on posted items alone.
    if (itens.State() == db::DatasetState::Edit || itens.State() == db::DatasetState::Insert)
        itens.Cancel();
    // No branch chosen gives index -1, which is passed to the check as branch 0.
    const int filial =
        janela.dblckFilial->currentIndex() < 0 ? 0 : janela.dblckFilial->currentData().toInt();
    const QString recusa =
        VerificaFinalizacaoMovimentoInterno(dm.Connection(), dm.tbPedido, filial);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        // The refusal is plain text with no field attached, so its opening words decide where the
        // focus goes. Rewording that message in VerificaFinalizacaoMovimentoInterno means changing
        // this test too.
        if (recusa.startsWith(u"Tipo de Movimento"_s))
            janela.dblckTipoMovto->setFocus();
        return;
    }
    const bool novo = NovoMovimento();
    dm.tbPedido.FieldByName(u"SITUACAO"_s).SetValue(u"F"_s);
    // The save asks its questions through these callbacks, so the message boxes stay in the user
    // interface and GravaMovimentoInterno needs no window.
    DialogosMovimentoInterno dialogos;
    dialogos.incluiContasReceber = [] {
        return ConfirmacaoSistema(u"Inclui contas a receber?"_s, u"N"_s);
    };
    dialogos.desejaImprimir = [] {
        return ConfirmacaoSistema(u"Deseja Imprimir movimento interno?"_s, u"S"_s);
    };
    // Goes through the member Impr_pedido and not the function of that name, so the list is also
    // read again after printing.
    dialogos.imprime = [this](int numero) { Impr_pedido(numero); };
    dialogos.informa = [](const QString &texto) { MensagemSistema(texto, u"I"_s); };
    const ResultadoMovimentoInterno r =
        GravaMovimentoInterno(dm.Connection(), dm.tbPedido, dm.tbPed_item, dialogos);
    janela.edtNumLanc->clear();
    if (!r.ok()) {
        MensagemSistema(r.erro, u"E"_s);
        // What was committed before the failure stays; the buffers keep the movement as keyed.
        if (r.numeros.isEmpty()) {
            // No number saved means nothing was finalised: the status goes back from "F" to "A"
            // and the window stays open on the same buffers. With at least one number in the
            // result, the flow goes on to MovimentoGravado even after the error message.
            dm.tbPedido.FieldByName(u"SITUACAO"_s).SetValue(u"A"_s);
            return;
        }
    }
    janela.MovimentoGravado(novo);
}

TF_orcamentos_vcusto::~TF_orcamentos_vcusto()
{
    // The entry window holds references to this list and to the data module, so it has to go
    // first. Clearing the attribute leaves this delete as the only one.
    if (entrada_) {
        entrada_->setAttribute(Qt::WA_DeleteOnClose, false);
        delete entrada_.data();
    }
    // The model is a child object, destroyed by the QWidget base after the member adodtsMovimentos
    // is already gone. Detaching it here keeps it from touching a dead dataset.
    model_->setDataset(nullptr);
}

void TF_orcamentos_vcusto::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Applied on each show and not once in the constructor, so a window shown again follows the
    // rights as they are then.
    ui::guarded([this] { aplicaDireitos(); });
}

void TF_orcamentos_vcusto::aplicaDireitos()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::DireitosRotina d = app::DireitosPorRotina(
        dm_->Connection(), u.userCode, db::currentCompany(), u"Vendas"_s, u"Movimento Interno"_s);
    tbnovo->setVisible(d.incluir);
    tbaltera->setVisible(d.alterar);
}

// Catches Enter in the grid before the view sees it. The key is consumed even when the user may
// not alter, so the view does not act on it by itself.
bool TF_orcamentos_vcusto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdMovimentos && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is "Alterar", under the same right.
            if (tbaltera->isVisible())
                ui::guarded([this] { tbalteraClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Refuses to close while a movement is open, since accepting would destroy the list and data
// module references that the entry window works with.
void TF_orcamentos_vcusto::closeEvent(QCloseEvent *event)
{
    if (entrada_) {
        MensagemSistema(u"Feche a janela do movimento antes de fechar a lista."_s, u"I"_s);
        event->ignore();
        return;
    }
    event->accept();
}

// Serves as the general reread of the list: the constructor, the timer, printing and the end of an
// entry all come here. The dataset is closed first so that Open runs the query again with the
// company current at that moment. The customer column is found by field name, not by position, and
// takes the spare width.
void TF_orcamentos_vcusto::RadioButton2Click()
{
    adodtsMovimentos.Close();
    adodtsMovimentos.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    adodtsMovimentos.Open();
    const int nome = model_->columnOf(u"NOME_CLI"_s);
    for (int c = 0; c < model_->columnCount(); ++c)
        grdMovimentos->horizontalHeader()->setSectionResizeMode(
            c, c == nome ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

// abreEntrada stops the timer as well; the test also covers a direct call, as the method is
// public.
void TF_orcamentos_vcusto::Timer1Timer()
{
    // Never while a movement is being keyed.
    if (entrada_)
        return;
    RadioButton2Click();
}

bool TF_orcamentos_vcusto::NovoMovimento() const
{
    return tbnovo->isChecked();
}

// Called from the entry window's closeEvent, when entrada_ is still set. The list is therefore
// read directly: Timer1Timer would return without doing anything.
void TF_orcamentos_vcusto::MovimentoFechado()
{
    tbnovo->setChecked(false);
    tbaltera->setChecked(false);
    Timer1->start();
    ui::guarded([this] { RadioButton2Click(); });
}

// Expects tbnovo and tbaltera already set and, for an alteration, the order loaded and in edit
// state, because the constructor of the entry window reads both.
void TF_orcamentos_vcusto::abreEntrada(const QString &caption)
{
    Timer1->stop();
    auto *janela = new TF_pedido_vcusto(*dm_, *this);
    janela->setWindowTitle(caption);
    // Has to come before the window is shown: it connects the finalisation, without which
    // "Finaliza" answers only with a message.
    if (preparaEntrada)
        preparaEntrada(*janela);
    // A QPointer, which turns null by itself when the window is destroyed; no code here has to
    // reset it.
    entrada_ = janela;
    QMdiSubWindow *sub = nullptr;
    // Climbs the parents to learn whether the list sits in an MDI area. If so, the entry window
    // opens in the same area; if not, it has no parent and opens as a window of its own.
    for (QWidget *w = parentWidget(); w && !sub; w = w->parentWidget())
        sub = qobject_cast<QMdiSubWindow *>(w);
    if (sub && sub->mdiArea()) {
        QMdiSubWindow *filho = sub->mdiArea()->addSubWindow(janela);
        filho->setAttribute(Qt::WA_DeleteOnClose);
        filho->resize(1000, 600);
        filho->move(0, 10);
        filho->show();
    } else {
        janela->resize(1000, 600);
        janela->show();
    }
}

void TF_orcamentos_vcusto::tbnovoClick()
{
    if (entrada_) {
        tbnovo->setChecked(true);
        entrada_->activateWindow();
        return;
    }
    tbnovo->setChecked(true);
    tbaltera->setChecked(false);
    // Both buffers are closed because novoMovimento opens only inactive datasets. Left open, they
    // would still hold the rows of the movement altered before.
    if (dm_->tbPedido.Active())
        dm_->tbPedido.Close();
    if (dm_->tbPed_item.Active())
        dm_->tbPed_item.Close();
    abreEntrada(u"Movimento - incluindo"_s);
}

// Loads a movement and its items into the data module's buffers. When the number is not a movement
// of this company it returns false with both buffers closed. The order is opened before its items,
// the same sequence as in novoMovimento.
bool TF_orcamentos_vcusto::carregaMovimento(int numero)
{
    db::Dataset &pedido = dm_->tbPedido;
    pedido.Close();
    dm_->tbPed_item.Close();
    // A movement is a pseudo-customer's: no sale, or no receivable.
    const bool existe =
        dm_->Connection()
            .exec(u"SELECT 1 FROM PV_PEDIDO P JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND"
                  " C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? AND P.COD_PED = ? AND"
                  " (COALESCE(C.CLIGERVDA, '') <> 'S' OR COALESCE(C.CLIGERCR, '') <> 'S')"_s,
                  {db::currentCompany(), numero})
            .next();
    if (!existe)
        return false;
    pedido.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    pedido.ParamByName(u"COD_PED"_s).SetValue(numero);
    pedido.Open();
    dm_->tbPed_item.Open();
    return !pedido.IsEmpty();
}

void TF_orcamentos_vcusto::tbalteraClick()
{
    if (entrada_) {
        tbaltera->setChecked(true);
        entrada_->activateWindow();
        return;
    }
    // The click has already pressed the button; it is released until a movement is really opened,
    // so every early return leaves it up.
    tbaltera->setChecked(false);
    const std::optional<int> numero = PerguntaInteiro(u"Pesquisa"_s, u"Número do Movimento"_s, 0);
    if (!numero)
        return;
    if (!carregaMovimento(*numero)) {
        MensagemSistema(u"Movimento não encontrado"_s, u"I"_s);
        return;
    }
    db::Dataset &pedido = dm_->tbPedido;
    const QString situacao = pedido.FieldByName(u"SITUACAO"_s).AsString().trimmed();
    if (situacao == u"C"_s) {
        MensagemSistema(u"Movimento Cancelado ou inexistente"_s, u"I"_s);
        RadioButton2Click();
        return;
    }
    if (situacao == u"F"_s) {
        if (!ConfirmacaoSistema(u"Movimento finalizado. Reabre ?"_s))
            return;
        if (!reabreMovimento || !reabreMovimento(*numero)) {
            RadioButton2Click();
            return;
        }
        // The buffers were filled before the reopening and still hold the finalised status, so
        // they are read again before Edit.
        carregaMovimento(*numero);
    }
    tbnovo->setChecked(false);
    tbaltera->setChecked(true);
    // Edit comes before the window is built, because its handlers act on the order only in edit or
    // insert state.
    pedido.Edit();
    abreEntrada(u"Movimento - alterando (%1)"_s.arg(*numero));
}

// Takes just the number from the list's row and loads the movement into the data module; the
// list's own dataset is never edited. A movement that can no longer be loaded ends the action
// without a message.
void TF_orcamentos_vcusto::grdMovimentosDblClick()
{
    if (entrada_ || !tbaltera->isVisible() || !adodtsMovimentos.Active() ||
        adodtsMovimentos.IsEmpty())
        return;
    const int numero = adodtsMovimentos.FieldByName(u"COD_PED"_s).AsInteger();
    if (!carregaMovimento(numero))
        return;
    tbnovo->setChecked(false);
    tbaltera->setChecked(true);
    dm_->tbPedido.Edit();
    abreEntrada(u"Orçamento - alterando (%1)"_s.arg(numero));
}

void TF_orcamentos_vcusto::mnuPedidoClick()
{
    const std::optional<int> numero = PerguntaInteiro(u"Pesquisa"_s, u"Numero do orçamento"_s, 0);
    if (numero)
        Impr_pedido(*numero);
}

// Common path of the print menu and of the finalisation. The list is read again after printing.
void TF_orcamentos_vcusto::Impr_pedido(int numero)
{
    if (!imprimeMovimento) {
        MensagemSistema(u"Rotina ainda não disponível"_s, u"I"_s);
        return;
    }
    imprimeMovimento(numero);
    RadioButton2Click();
}

} // namespace tarvo::sales
