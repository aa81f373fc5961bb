/*
 * Builds the dialog that completes a payable title and hands the clerk's input to the receipt
 * functions that write it. The grid, the edit panel and the close checks share pagar_.TB_PARCELAS
 * and its current row, so moving that dataset's cursor moves what the window acts on. A saved or
 * recalculated instalment is read back through reabreParcelas, while the title's own fields stay
 * in the widgets until validaFechamento calls gravaTitulo. Both ways of closing go through
 * validaFechamento, which stores the title before it checks anything. Keyboard work runs through
 * eventFilter, with edtTitulo as the resting place from which the grid is driven.
 */
#include "stock/ui/frm_movim_est_cp.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/server_clock.h"
#include "payables/tdm_pagar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

const QString I = QStringLiteral("I");

QLineEdit *campo(QWidget *pai, const char *nome, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMinimumWidth(largura);
    return e;
}

QComboBox *lista(QWidget *pai, const char *nome, int largura)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(largura);
    return c;
}

// Fills the box with the dataset's rows: `texto` shown, `codigo` as the data; a blank first.
void preenche(QComboBox *c, db::Dataset &ds, const char *texto, const char *codigo)
{
    // Clearing and filling change the current index. Without the blocker each box would run
    // sincroniza on its group while the other boxes are still empty or half filled.
    const QSignalBlocker b(c);
    c->clear();
    // The blank row carries an invalid QVariant, which escolhido reads as no choice. It also
    // shifts the dataset rows to index 1 onwards, which pesquisa counts on.
    c->addItem(QString(), QVariant());
    for (ds.First(); !ds.Eof(); ds.Next())
        c->addItem(ds.FieldByName(QString::fromLatin1(texto)).AsString().trimmed(),
                   ds.FieldByName(QString::fromLatin1(codigo)).AsInteger());
}

// Selects the row holding the code, or the blank row for an empty or unknown one: findData gives
// -1 for a code not in the list and qMax turns it into 0. Signals are blocked, so the caller must
// run sincroniza itself for a box that has siblings.
void escolhe(QComboBox *c, const std::optional<int> &codigo)
{
    const QSignalBlocker b(c);
    c->setCurrentIndex(codigo ? qMax(0, c->findData(*codigo)) : 0);
}

// The blank row, a box with no current row and codes of zero or less all come back as nullopt, so
// callers need a single test for "nothing chosen".
std::optional<int> escolhido(const QComboBox *c)
{
    const QVariant v = c->currentData();
    if (v.isNull() || v.toInt() <= 0)
        return std::nullopt;
    return v.toInt();
}

// The type is tested before the cast because the filter sees events of many classes, and only key
// events may be read as QKeyEvent.
bool tecla(QEvent *e, int k)
{
    return e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == k;
}

// Qt reports the main key as Key_Return and the keypad one as Key_Enter, so both are tested.
bool enter(QEvent *e)
{
    return tecla(e, Qt::Key_Return) || tecla(e, Qt::Key_Enter);
}

} // namespace

// The order of the body matters: widgets and model come first, then the connections and filters
// that need them, then the lists, then the title's stored choices, which are looked up in those
// lists, and last the instalments. The references db and pagar are kept, so both objects must
// outlive the window.
TfrmMovimEstCP::TfrmMovimEstCP(db::Database &db, payables::Tdm_pagar &pagar,
                               const receipt::ChaveTituloPagar &titulo,
                               const MovimentoJanelaTitulo &movimento, QWidget *parent)
    : QDialog(parent), db_(db), pagar_(pagar), titulo_(titulo), mov_(movimento)
{
    setObjectName(QStringLiteral("TfrmMovimEstCP"));
    setWindowTitle(QStringLiteral(":: Contas a Pagar ::"));
    // Read once, so a window left open past midnight goes on checking against the day it was
    // opened.
    hoje = db::DataServidor(db_).date();
    auto *raiz = new QVBoxLayout(this);
    auto *cabecalho = new QLabel(QStringLiteral(":: Geração do Contas a Pagar ::"), this);
    cabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    cabecalho->setAlignment(Qt::AlignCenter);
    QFont f = cabecalho->font();
    f.setBold(true);
    cabecalho->setFont(f);
    raiz->addWidget(cabecalho);

    auto *linha = new QHBoxLayout;
    lblLancamento = new QLabel(QStringLiteral("Lançamento : %1").arg(mov_.lanc), this);
    lblLancamento->setObjectName(QStringLiteral("lblLancamento"));
    edtTitulo = campo(this, "edtTitulo", 90);
    edtData = campo(this, "edtData", 90);
    edtTitulo->setMaximumWidth(120);
    edtData->setMaximumWidth(120);
    // A read-only line edit still takes focus and key presses. edtTitulo depends on that, as
    // eventFilter turns its Enter, Escape and arrows into commands.
    for (QLineEdit *e : {edtTitulo, edtData}) {
        e->setReadOnly(true);
        e->setStyleSheet(QStringLiteral("color: red"));
    }
    edtTitulo->setText(QString::number(titulo_.titulo));
    edtData->setText(mov_.emissao.toString(QStringLiteral("dd/MM/yyyy")));
    linha->addWidget(lblLancamento);
    linha->addSpacing(16);
    linha->addWidget(new QLabel(QStringLiteral("Titulo"), this));
    linha->addWidget(edtTitulo);
    linha->addWidget(new QLabel(QStringLiteral("Data"), this));
    linha->addWidget(edtData);
    linha->addStretch();
    raiz->addLayout(linha);

    auto *meio = new QHBoxLayout;
    grdParcelas = new QTableView(this);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcelas->verticalHeader()->hide();
    grdParcelas->setMinimumWidth(330);
    // The model works directly on the dataset inside pagar_, so its current row and the dataset's
    // cursor are used as one position throughout this class.
    modelo_ = new db::DatasetModel(&pagar_.TB_PARCELAS, this);
    modelo_->setReadOnly(true);
    modelo_->setColumns({{QStringLiteral("PARCELA"), QStringLiteral("Parc.")},
                         {QStringLiteral("VR_PARCELA"), QStringLiteral("Vr.Parcela")},
                         {QStringLiteral("DT_VENCTO"), QStringLiteral("Dt.Vencto.")}});
    grdParcelas->setModel(modelo_);
    // The grid's row is the current instalment.
    connect(grdParcelas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // The current index can become invalid, and its row would then be -1; the dataset
                // keeps its place in that case.
                if (atual.isValid())
                    modelo_->setCurrentRow(atual.row());
            });
    meio->addWidget(grdParcelas, 1);

    auto *direita = new QVBoxLayout;
    btnRecalcular = new QPushButton(QStringLiteral("&Recalcular"), this);
    btnRecalcular->setObjectName(QStringLiteral("btnRecalcular"));
    direita->addWidget(btnRecalcular);
    pnlRecalcular = new QWidget(this);
    pnlRecalcular->setObjectName(QStringLiteral("pnlRecalcular"));
    auto *gr = new QGridLayout(pnlRecalcular);
    edtNumParc = campo(pnlRecalcular, "edtNumParc", 60);
    edtIntDias = campo(pnlRecalcular, "edtIntDias", 60);
    btnOk = new QPushButton(QStringLiteral("&Ok"), pnlRecalcular);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setToolTip(QStringLiteral("Clique para criar a quantidade de parcelas desejada"));
    gr->addWidget(new QLabel(QStringLiteral("Nº Parc."), pnlRecalcular), 0, 0);
    gr->addWidget(new QLabel(QStringLiteral("Int. dias"), pnlRecalcular), 0, 1);
    gr->addWidget(edtNumParc, 1, 0);
    gr->addWidget(edtIntDias, 1, 1);
    gr->addWidget(btnOk, 1, 2);
    pnlRecalcular->hide();
    direita->addWidget(pnlRecalcular);

    pnlEdicao =
        new QGroupBox(QStringLiteral("Edite e salve as informações da parcela abaixo"), this);
    pnlEdicao->setObjectName(QStringLiteral("pnlEdicao"));
    auto *ge = new QGridLayout(pnlEdicao);
    edtVlr = campo(pnlEdicao, "edtVlr", 100);
    edtVencto = new QDateEdit(pnlEdicao);
    edtVencto->setObjectName(QStringLiteral("edtVencto"));
    edtVencto->setCalendarPopup(true);
    edtVencto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtObs = campo(pnlEdicao, "edtObs", 200);
    edtObs->setMaxLength(40);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), pnlEdicao);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setToolTip(QStringLiteral("Salvar as informações da parcela"));
    ge->addWidget(new QLabel(QStringLiteral("Vlr."), pnlEdicao), 0, 0);
    ge->addWidget(edtVlr, 0, 1);
    ge->addWidget(new QLabel(QStringLiteral("Vencto."), pnlEdicao), 0, 2);
    ge->addWidget(edtVencto, 0, 3);
    ge->addWidget(new QLabel(QStringLiteral("Obs"), pnlEdicao), 1, 0);
    ge->addWidget(edtObs, 1, 1, 1, 3);
    ge->addWidget(btnSalvar, 2, 3);
    // Stays disabled until EditaParcela loads an instalment, so values can't be typed with no row
    // behind them.
    pnlEdicao->setEnabled(false);
    direita->addWidget(pnlEdicao);
    direita->addStretch();
    meio->addLayout(direita);
    raiz->addLayout(meio);

    auto *caixaTitulo = new QWidget(this);
    montaTitulo(caixaTitulo);
    raiz->addWidget(caixaTitulo);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // Push buttons in a QDialog are auto-default, and Enter in another field can press such a
    // button. Turning this off keeps a stray Enter from closing the window that way.
    btnFechar->setAutoDefault(false);
    rodape->addWidget(btnFechar);
    raiz->addLayout(rodape);

    connect(btnRecalcular, &QPushButton::clicked, this, &TfrmMovimEstCP::Recalcular);
    connect(btnOk, &QPushButton::clicked, this, [this] { ConfirmaRecalculo(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { SalvaParcela(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { Fechar(); });
    // Installed after montaTitulo, because the look-up boxes and DBMemo1 don't exist before it.
    // The description boxes are left out: the code search works on the code boxes.
    for (QObject *o :
         std::initializer_list<QObject *>{edtTitulo, edtNumParc, edtVlr, edtObs, dblckContaRed,
                                          dblckCentroCusto, dblckHistPadrao, DBMemo1})
        o->installEventFilter(this);

    preencheListas();
    pagar_.AbreTitulo(titulo_.empresa, titulo_.fornecedor, titulo_.titulo, titulo_.tipo);
    const receipt::ComplementoTituloPagar c = receipt::LeComplementoTituloPagar(db_, titulo_);
    // escolhe sends no signal, so each group's other boxes are brought into line by an explicit
    // sincroniza.
    escolhe(dblckContaRed, c.contaResultado);
    sincroniza(dblckContaRed);
    escolhe(dblckCentroCusto, c.centroCusto);
    sincroniza(dblckCentroCusto);
    escolhe(dblckHistPadrao, c.historico);
    // The textChanged handler runs here too, so a stored text with lower case or line breaks is
    // shown in its normalised form, and gravaTitulo later writes that form back.
    DBMemo1->setPlainText(c.obs);
    reabreParcelas();
    // With the total check on, "Fechar" is the only way out.
    validaTotal_ =
        pagar_.Parametro(QStringLiteral("HAB_VALIDA_TOTAL_FINANCXNF")) == QLatin1String("S");
    // Done before the window is shown, since setWindowFlags hides a visible widget. reject() has
    // to refuse under the same flag, because Escape works without a close box.
    if (validaTotal_)
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowSystemMenuHint);
    resize(760, 560);
}

TfrmMovimEstCP::~TfrmMovimEstCP() = default;

void TfrmMovimEstCP::montaTitulo(QWidget *caixa)
{
    auto *g = new QGridLayout(caixa);
    g->setContentsMargins(0, 0, 0, 0);
    auto *conta = new QGroupBox(QStringLiteral("Conta de Resultado"), caixa);
    auto *gc = new QHBoxLayout(conta);
    dblckContaRed = lista(conta, "dblckContaRed", 90);
    dblckConta = lista(conta, "dblckConta", 140);
    dblckContaDescricao = lista(conta, "dblckContaDescricao", 260);
    gc->addWidget(dblckContaRed);
    gc->addWidget(dblckConta);
    gc->addWidget(dblckContaDescricao, 1);
    auto *custo = new QGroupBox(QStringLiteral("Centro de Custo"), caixa);
    auto *gcc = new QHBoxLayout(custo);
    dblckCentroCusto = lista(custo, "dblckCentroCusto", 90);
    dblckCentroCustoDescricao = lista(custo, "dblckCentroCustoDescricao", 260);
    gcc->addWidget(dblckCentroCusto);
    gcc->addWidget(dblckCentroCustoDescricao, 1);
    auto *hist = new QGroupBox(QStringLiteral("Hist. Padrão"), caixa);
    auto *gh = new QHBoxLayout(hist);
    dblckHistPadrao = lista(hist, "dblckHistPadrao", 90);
    gh->addWidget(dblckHistPadrao);
    gh->addStretch();
    auto *obs = new QGroupBox(QStringLiteral("Observação"), caixa);
    auto *go = new QHBoxLayout(obs);
    DBMemo1 = new QPlainTextEdit(obs);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setMaximumHeight(56);
    go->addWidget(DBMemo1);
    g->addWidget(conta, 0, 0, 1, 2);
    g->addWidget(custo, 1, 0);
    g->addWidget(hist, 1, 1);
    g->addWidget(obs, 2, 0, 1, 2);
    // This signal fires for the clerk's choice and for setCurrentIndex alike, so a row found by
    // pesquisa reaches the sibling boxes without further calls.
    for (QComboBox *c : {dblckContaRed, dblckConta, dblckContaDescricao, dblckCentroCusto,
                         dblckCentroCustoDescricao})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { sincroniza(c); });
    // activated comes from the user's own choice and not from setCurrentIndex, which is why
    // pesquisa calls historicoTalvezMudou by itself.
    connect(dblckHistPadrao, &QComboBox::activated, this, [this] { historicoTalvezMudou(); });
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        // Typed in upper case, on one line, within the title's 80 characters.
        const QString t = DBMemo1->toPlainText();
        // Line breaks go before the cut, so they don't use up any of the 80 characters. They leave
        // no space behind: "pago", a break and "em maio" become "PAGOEM MAIO".
        const QString u = t.toUpper().remove(QLatin1Char('\n')).left(80);
        // setPlainText loses the cursor position, so the text is rewritten only when it differs.
        // Typing capitals in the middle of a short text therefore leaves the cursor where it was.
        if (u != t) {
            // Without the blocker, writing the text would call this handler again from inside
            // itself.
            const QSignalBlocker b(DBMemo1);
            DBMemo1->setPlainText(u);
            DBMemo1->moveCursor(QTextCursor::End);
        }
    });
}

// Boxes of one group are filled from the same dataset with the same code column as data. Index n
// therefore means the same row in each of them, which lets sincroniza copy a plain index. A filter
// or sort on one box alone would break that.
void TfrmMovimEstCP::preencheListas()
{
    pagar_.AbreListas();
    preenche(dblckContaRed, pagar_.adodtsPlanoContasAnalit, "COD_REDUZIDO", "COD_REDUZIDO");
    preenche(dblckConta, pagar_.adodtsPlanoContasAnalit, "COD_CONTA", "COD_REDUZIDO");
    preenche(dblckContaDescricao, pagar_.adodtsPlanoContasAnalit, "DESCRICAO", "COD_REDUZIDO");
    preenche(dblckCentroCusto, pagar_.adodtsCentroCusto, "COD_CUSTOS", "COD_CUSTOS");
    preenche(dblckCentroCustoDescricao, pagar_.adodtsCentroCusto, "DESCRICAO", "COD_CUSTOS");
    preenche(dblckHistPadrao, pagar_.adodtsHistPadrao, "COD_HIST", "COD_HIST");
}

// The boxes of one group show the same row.
void TfrmMovimEstCP::sincroniza(QComboBox *origem)
{
    // A box outside the account group is taken as a cost centre box, so dblckHistPadrao must not
    // be passed here.
    const QList<QComboBox *> contas{dblckContaRed, dblckConta, dblckContaDescricao};
    const QList<QComboBox *> custos{dblckCentroCusto, dblckCentroCustoDescricao};
    for (QComboBox *c : contas.contains(origem) ? contas : custos) {
        if (c == origem)
            continue;
        // Stops the sibling from answering with its own sincroniza call.
        const QSignalBlocker b(c);
        c->setCurrentIndex(origem->currentIndex());
    }
}

// PesquisaContaResultado, PesquisaCentroCusto, PesquisaHistoricoPadrao: the first row whose
// code begins with the search text (with none typed, the list's first row); nothing matching
// empties the text.
void TfrmMovimEstCP::pesquisa(QComboBox *codigo)
{
    int achou = -1;
    // Starts after the blank row. Since every text begins with an empty one, an empty search stops
    // at index 1. With codes 10, 12 and 25, typing "1" selects 10 and "12" selects 12; a further
    // "5" matches nothing, so the search restarts while 12 stays selected.
    for (int i = 1; i < codigo->count() && achou < 0; ++i)
        if (codigo->itemText(i).startsWith(busca_))
            achou = i;
    if (achou < 0) {
        busca_.clear();
        return;
    }
    codigo->setCurrentIndex(achou);
    if (codigo == dblckHistPadrao)
        historicoTalvezMudou();
}

// The history's description goes to the observation when another history is chosen; no
// history empties it.
void TfrmMovimEstCP::historicoTalvezMudou()
{
    const std::optional<int> h = escolhido(dblckHistPadrao);
    // Compared with the code held when the box got the focus. Choosing history 5 again over 5
    // keeps an observation the clerk has edited; going from 5 to 7 replaces it.
    if (h == historicoAoEntrar_)
        return;
    historicoAoEntrar_ = h;
    DBMemo1->setPlainText(h ? receipt::DescricaoHistoricoPadrao(db_, titulo_.empresa, *h)
                            : QString());
}

// Returning true swallows the key, so the widget and the dialog never see it. Escape needs this
// most: left alone it would travel up to QDialog and end in reject().
bool TfrmMovimEstCP::eventFilter(QObject *objeto, QEvent *e)
{
    auto *combo = qobject_cast<QComboBox *>(objeto);
    if (combo &&
        (combo == dblckContaRed || combo == dblckCentroCusto || combo == dblckHistPadrao)) {
        if (e->type() == QEvent::FocusIn) {
            // The search text is shared by the three code boxes. Digits typed in one would
            // otherwise run on into the next.
            busca_.clear();
            if (combo == dblckHistPadrao)
                historicoAoEntrar_ = escolhido(dblckHistPadrao);
        } else if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            const QString t = k->text();
            // Digits are consumed here so that the combo box's own keyboard search doesn't move
            // the choice as well.
            if (t.size() == 1 && t.at(0).isDigit()) {
                busca_ += t;
                pesquisa(combo);
                return true;
            }
            if (k->key() == Qt::Key_Backspace) {
                // Shortens the search and looks again, so "12" goes back to the first code
                // beginning with "1". Chopping an empty text is harmless and selects the first
                // real row.
                busca_.chop(1);
                pesquisa(combo);
                return true;
            }
        } else if (e->type() == QEvent::KeyRelease && combo == dblckHistPadrao) {
            // Catches a choice moved by keys the box handles itself. If the code is still the
            // same, the call returns at once.
            historicoTalvezMudou();
        } else if (e->type() == QEvent::FocusOut && combo == dblckHistPadrao &&
                   !escolhido(dblckHistPadrao)) {
            // Leaving the box without a history empties the observation, including one typed
            // earlier, so a free text has to be entered after this box.
            DBMemo1->clear();
        }
        return false;
    }
    if (objeto == edtTitulo) {
        if (enter(e)) {
            EditaParcela();
            return true;
        }
        if (tecla(e, Qt::Key_Escape)) {
            // Goes through Fechar and not reject(), so Escape here runs the total check when it is
            // switched on and can close the window even then.
            Fechar();
            return true;
        }
        if (tecla(e, Qt::Key_Down) || tecla(e, Qt::Key_Up)) {
            const int linha = modelo_->currentRow() + (tecla(e, Qt::Key_Down) ? 1 : -1);
            // Up on row 0 gives -1 and Down on the last row gives rowCount; both are ignored but
            // still swallowed. selectRow moves the dataset too, through the connection made in the
            // constructor.
            if (linha >= 0 && linha < modelo_->rowCount())
                grdParcelas->selectRow(linha);
            return true;
        }
    } else if (objeto == edtNumParc) {
        if (e->type() == QEvent::FocusIn) {
            // Runs at each entry into the field, so a count typed earlier goes back to the
            // defaults when the clerk returns to it.
            edtNumParc->setText(QStringLiteral("1"));
            edtIntDias->setText(QStringLiteral("30"));
        } else if (tecla(e, Qt::Key_Escape)) {
            pnlRecalcular->hide();
            return true;
        }
    } else if (objeto == edtVlr || objeto == edtObs) {
        if (tecla(e, Qt::Key_Escape)) {
            CancelaEdicao();
            return true;
        }
    } else if (objeto == DBMemo1) {
        if (e->type() == QEvent::FocusIn) {
            QTextCursor c = DBMemo1->textCursor();
            // Puts the cursor after the text and not after its padding: "ABC" followed by spaces
            // gives position 3.
            c.setPosition(int(DBMemo1->toPlainText().trimmed().size()));
            DBMemo1->setTextCursor(c);
        } else if (enter(e)) {
            // Keeps the observation on one line while typing; pasted breaks are taken out by the
            // textChanged handler.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}

// Ends on the first row whatever was current before. A caller that wants another row must find it
// again afterwards, as SalvaParcela does.
void TfrmMovimEstCP::reabreParcelas()
{
    pagar_.AbreParcelas(titulo_.empresa, titulo_.fornecedor, titulo_.titulo, titulo_.tipo);
    pagar_.TB_PARCELAS.FieldByName(QStringLiteral("VR_PARCELA"))
        .SetDisplayFormat(QStringLiteral("#,##0.00"));
    if (modelo_->rowCount() > 0)
        grdParcelas->selectRow(0);
}

// Gives the instalment's number, not its row, from the dataset's cursor. 0 stands for no
// instalment.
int TfrmMovimEstCP::parcelaAtual() const
{
    db::Dataset &p = pagar_.TB_PARCELAS;
    if (!p.Active() || p.IsEmpty())
        return 0;
    return p.FieldByName(QStringLiteral("PARCELA")).AsInteger();
}

void TfrmMovimEstCP::Recalcular()
{
    // Shown before the focus is asked for, since a hidden widget can't take it at that moment.
    pnlRecalcular->show();
    edtNumParc->setFocus();
    // The count field is entered at once: its defaults.
    edtNumParc->setText(QStringLiteral("1"));
    // Written here as well as in eventFilter, because no FocusIn arrives when the field already
    // has the focus.
    edtIntDias->setText(QStringLiteral("30"));
}

// Returns false without a message, leaving the panel open, if either text isn't a whole number or
// the count is below 1. With "3" and "30" it passes n = 3 and d = 30. The interval has no lower
// limit here.
bool TfrmMovimEstCP::ConfirmaRecalculo()
{
    bool okN = false, okD = false;
    const int n = edtNumParc->text().trimmed().toInt(&okN);
    const int d = edtIntDias->text().trimmed().toInt(&okD);
    if (!okN || !okD || n < 1)
        return false;
    bool feito = false;
    try {
        feito = receipt::RecalculaParcelasPagar(db_, titulo_, n, d);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), I);
    }
    // Runs after a failure too, so the grid shows what is stored and not what was asked for.
    reabreParcelas();
    pnlRecalcular->hide();
    edtTitulo->setFocus();
    return feito;
}

// Copies the current row into the edit fields and leaves the dataset untouched; the values reach
// the database only through SalvaParcela. Without an instalment nothing happens.
void TfrmMovimEstCP::EditaParcela()
{
    db::Dataset &p = pagar_.TB_PARCELAS;
    if (!p.Active() || p.IsEmpty())
        return;
    editando_ = true;
    edtVlr->setText(formatFloat(p.FieldByName(QStringLiteral("VR_PARCELA")).AsFloat(), 2));
    edtVencto->setDate(p.FieldByName(QStringLiteral("DT_VENCTO")).AsDateTime().date());
    edtObs->setText(p.FieldByName(QStringLiteral("OBS")).AsString().trimmed());
    // Enabled before setFocus, as a disabled widget refuses the focus.
    pnlEdicao->setEnabled(true);
    edtVlr->setFocus();
}

// Serves both as the cancel and as the last step of a successful save. The date is left in its box
// because EditaParcela overwrites it on the next edit.
void TfrmMovimEstCP::CancelaEdicao()
{
    editando_ = false;
    edtVlr->clear();
    edtObs->clear();
    pnlEdicao->setEnabled(false);
    edtTitulo->setFocus();
}

bool TfrmMovimEstCP::SalvaParcela()
{
    // The button is disabled outside an edit, but the method is public and can be called directly.
    if (!editando_)
        return false;
    double valor = 0;
    try {
        valor = TextoParaValor(edtVlr->text());
    } catch (const std::exception &) {
        MensagemSistema(QStringLiteral("Informe um valor válido para a parcela."), I);
        edtVlr->setFocus();
        return false;
    }
    // Read before reabreParcelas, which jumps to the first row. After saving instalment 3, the
    // number lets Locate return to it and the grid select that row.
    const int parcela = parcelaAtual();
    try {
        receipt::SalvaParcelaPagar(db_, titulo_, parcela, valor, edtVencto->date(),
                                   edtObs->text().trimmed());
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), I);
        // The edit stays open with the typed values, so the clerk can correct them and save again.
        return false;
    }
    CancelaEdicao();
    reabreParcelas();
    pagar_.TB_PARCELAS.Locate(QStringLiteral("PARCELA"), parcela);
    grdParcelas->selectRow(modelo_->currentRow());
    return true;
}

// Reads one code box per group, which is enough because sincroniza keeps the siblings on the same
// row. Blank boxes are handed over as nullopt. The title is opened again so that pagar_ holds what
// was just written.
bool TfrmMovimEstCP::gravaTitulo()
{
    receipt::ComplementoTituloPagar c;
    c.contaResultado = escolhido(dblckContaRed);
    c.centroCusto = escolhido(dblckCentroCusto);
    c.historico = escolhido(dblckHistPadrao);
    c.obs = DBMemo1->toPlainText().trimmed();
    try {
        receipt::GravaComplementoTituloPagar(db_, titulo_, c);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), I);
        return false;
    }
    pagar_.AbreTitulo(titulo_.empresa, titulo_.fornecedor, titulo_.titulo, titulo_.tipo);
    return true;
}

// The close checks; `total` runs ValidaTotalParcelas too.
bool TfrmMovimEstCP::validaFechamento(bool total)
{
    // An edit still open is dropped, not saved: only "Salvar" stores an instalment.
    if (editando_)
        CancelaEdicao();
    // Stored ahead of the checks, so a refused close still leaves the title's fields written. A
    // failed write ends the close here.
    if (!gravaTitulo())
        return false;
    db::Dataset &p = pagar_.TB_PARCELAS;
    QList<QDate> vencimentos;
    double soma = 0;
    // The loop leaves the dataset at its end, so the row is remembered and put back; otherwise the
    // next Enter on the title would start from the wrong place. A negative row means there is
    // nothing to restore.
    const int linha = modelo_->currentRow();
    for (p.First(); !p.Eof(); p.Next()) {
        soma += p.FieldByName(QStringLiteral("VR_PARCELA")).AsFloat();
        vencimentos << p.FieldByName(QStringLiteral("DT_VENCTO")).AsDateTime().date();
    }
    if (linha >= 0)
        modelo_->setCurrentRow(linha);
    if (total)
        if (const std::optional<QString> m = receipt::ValidaTotalParcelasMovimento(
                soma, mov_.vrProdutos, mov_.est, mov_.estorno)) {
            MensagemSistema(*m, I);
            return false;
        }
    // Each requirement applies only while its parameter is "S". The checks stop at the first
    // failure, so the clerk sees one message at a time with the focus on the box concerned.
    if (pagar_.Parametro(QStringLiteral("OBG_CENTRO_CUSTO")) == QLatin1String("S") &&
        !escolhido(dblckCentroCusto)) {
        MensagemSistema(QStringLiteral("Informe o Centro de Custo!"), I);
        dblckCentroCusto->setFocus();
        return false;
    }
    if (pagar_.Parametro(QStringLiteral("OBRIGA_CONTA_RESULTADO")) == QLatin1String("S") &&
        !escolhido(dblckContaRed)) {
        MensagemSistema(QStringLiteral("Informe a Conta de Resultado!"), I);
        dblckContaRed->setFocus();
        return false;
    }
    // The dates were collected in dataset order, so the index found is also the grid row: a hit on
    // the third date gives 2 and selects the third line.
    if (const std::optional<int> i = receipt::PrimeiroVencimentoAnterior(vencimentos, hoje)) {
        MensagemSistema(receipt::msgVencimentoAnteriorMovimento(), I);
        grdParcelas->setFocus();
        grdParcelas->selectRow(*i);
        return false;
    }
    return true;
}

// The only path that ends in accept(). False means a check or the write refused and the window is
// still open.
bool TfrmMovimEstCP::Fechar()
{
    if (!validaFechamento(validaTotal_))
        return false;
    QDialog::accept();
    return true;
}

// QDialog sends both Escape and the close box here.
void TfrmMovimEstCP::reject()
{
    // Without a close box only "Fechar" leaves; the close box skips the total check.
    if (validaTotal_)
        return;
    // The title is stored on this path as well, so a Rejected result doesn't mean that nothing was
    // changed.
    if (validaFechamento(false))
        QDialog::reject();
}

} // namespace tarvo::stock
