/*
 * Runs a form for registering, finding, changing and deleting cheques, plus a small dialog with
 * their issue data. The form works on an in-memory copy: AbreCheque() loads the cheque and its
 * links, the mostra methods put them on screen, and leTela() reads the editable part back just
 * before ValidaCheque() and GravaCheque(). Bank, agency, account and number have no fields on the
 * form; they reach the record from the typed-cheque dialog or a magnetic line. The estado methods
 * switch buttons and fields between browsing and editing, and estadoBrowse() must run after the
 * record is in place because it reads aberto_ and cheque_.
 */
#include "treasury/ui/frm_ts_manutencao_cheque.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/tdm_tesouraria.h"
#include "treasury/ui/cheques_ui.h"
#include "treasury/ui/frm_pesq_cheque.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Status codes in the order of the radio buttons built in montaCheque(): the position is the link
// between the two, so both must change together. The third button, "Devolvido", stands for "4" and
// the fourth, "Depositado", for "2"; the codes are not in numeric order.
const QStringList kStatusRadio{u"0"_s, u"1"_s, u"4"_s, u"2"_s};

QLineEdit *campo(QWidget *parent, const QString &name, bool leitura = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(leitura);
    return e;
}

// Two-digit year, for display: 5 March 2024 gives "05/03/24". An invalid date gives an empty text,
// which is how unset dates appear on the form.
QString dataTexto(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yy"_s) : QString();
}

// Works on textEdited, which Qt sends for the user's typing but not for setText(), so the rewrite
// inside the handler does not call it again. setText() moves the cursor to the end, hence the
// saved position: a "b" typed between "A" and "C" gives "ABC" with the cursor still at 2, after
// the "B".
void maiusculas(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

// Letters typed in the link grid come out upper case.
class DelegadoMaiusculas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the place of the default editor so that maiusculas() can be attached. The inherited
    // delegate code still moves the text in and out, since it goes through the editor's user
    // property, which for QLineEdit is the text.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        maiusculas(e);
        return e;
    }
};

} // namespace

// Keeps a reference to the caller's cheque, not a copy, so that record must outlive the dialog.
// The bank and write-off fields are filled once here and are read-only; the issue date is the one
// value that can travel back, in done().
TfrmConsultaDadosEmissao::TfrmConsultaDadosEmissao(ChequeRegistro &cheque, QWidget *parent)
    : QDialog(parent), cheque_(cheque)
{
    setObjectName(u"frmConsultaDadosEmissao"_s);
    setWindowTitle(u":: Dados Emissão ::"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Usuário Emissão"_s, campo(this, u"dbeUsuarioEmissao"_s, true));
    edtDataEmissao = criaEditData(this, u"dbeDataEmissao"_s);
    form->addRow(u"Data Emissão"_s, edtDataEmissao);
    auto *bancarios = new QGroupBox(u"Dados Bancários"_s, this);
    auto *fb = new QFormLayout(bancarios);
    const QList<std::pair<QString, QString>> dados{
        {u"Banco"_s, cheque.codBan},        {u"Agencia"_s, cheque.agencia},
        {u"Conta"_s, cheque.contaCorrente}, {u"Núm. Cheque"_s, cheque.numCheq},
        {u"Data Baixa"_s, dataTexto(cheque.dtBaixa.date())},
        {u"Usuário Baixa"_s, cheque.usuarioBaixa}};
    for (const auto &[rotulo, valor] : dados) {
        QLineEdit *e = campo(bancarios, QString(), true);
        e->setText(valor);
        fb->addRow(rotulo, e);
    }
    // The user field was added to the form without a variable, so it is found again by its object
    // name; renaming it in one place alone would make this a null pointer.
    findChild<QLineEdit *>(u"dbeUsuarioEmissao"_s)->setText(cheque.usuarioEmissao);
    edtDataEmissao->setText(dataTexto(cheque.dtEmissao.date()));
    // A cheque written off keeps its issue date.
    edtDataEmissao->setReadOnly(cheque.dtBaixa.isValid() || !cheque.usuarioBaixa.isEmpty());
    auto *fechar = new QPushButton(u"&Fechar"_s, this);
    fechar->setObjectName(u"btnFechar"_s);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    auto *barra = new QStatusBar(this);
    criaPainelStatus(barra, 160, u"UF_frmConsDadosEmi"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(bancarios);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    layout->addWidget(barra);
}

// Both accept() and reject() end in done(), so closing with the button, Esc or the window frame
// stores the date alike; there is no way to cancel the change. A text that DataDoEdit() cannot
// turn into a date leaves the cheque's issue date as it was. The stored value is the start of the
// day, without a time.
void TfrmConsultaDadosEmissao::done(int r)
{
    if (!edtDataEmissao->isReadOnly()) {
        if (const auto d = DataDoEdit(edtDataEmissao))
            cheque_.dtEmissao = d->startOfDay();
    }
    QDialog::done(r);
}

TfrmTs_Manutencao_Cheque::TfrmTs_Manutencao_Cheque(QWidget *parent)
    : TfrmTs_Manutencao_Cheque(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order matters: monta() creates the widgets that liga() connects and filters, and limpa()
// sets the empty record that estadoBrowse() reads.
TfrmTs_Manutencao_Cheque::TfrmTs_Manutencao_Cheque(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmTs_Manutencao_Cheque"_s);
    // Closing the window deletes the object, so it has to be created with new and not kept by a
    // pointer that is used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    monta();
    liga();
    // The dialogs are held in replaceable function members, so a caller can supply the answers
    // without opening a window. A cancelled dialog returns a default ChequeDigitado, and
    // btnCadChqClick() ignores a result whose bank is not positive.
    DigitaCheque = [this] {
        TfrmTs_DigChq d(this);
        if (d.exec() != QDialog::Accepted)
            return ChequeDigitado();
        return d.Cheque();
    };
    // The result of exec() is not looked at: whatever the dialog holds when it closes is returned,
    // and dbeCmc7Exit() skips the parts that are blank.
    DigitaProprietario = [this] {
        TfrmTs_DigChq2 d(this);
        d.exec();
        return std::pair{d.Nome, d.CpfCnpj};
    };
    PesquisaCheque = [this] {
        TfrmPesq_Cheque d(db_, this);
        d.exec();
        return d.ChequeIdSelecionado;
    };
    // The record is passed by reference, so a changed issue date lands directly in cheque_. It
    // stays in memory until SalvarExecute() writes the cheque, and reopening the cheque discards
    // it.
    MostraDadosEmissao = [this](ChequeRegistro &c) {
        TfrmConsultaDadosEmissao d(c, this);
        d.exec();
    };
    PreencheFiliaisCaixa(db_, cbbFilial);
    limpa();
    estadoBrowse();
}

TfrmTs_Manutencao_Cheque::~TfrmTs_Manutencao_Cheque()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QString TfrmTs_Manutencao_Cheque::Caption()
{
    return u":: Manutenção de Cheques ::"_s;
}

void TfrmTs_Manutencao_Cheque::monta()
{
    auto *barra = new QToolBar(this);
    barra->setObjectName(u"tlbButton"_s);
    // Creates the action and adds it to the toolbar in one step, so the order of the calls below
    // is the order of the buttons. An empty shortcut text, as for "Excluir", gives an action
    // without a key.
    const auto acao = [&](const QString &nome, const QString &texto, const QString &atalho) {
        QAction *a = criaAcaoTemplate(this, nome, texto, {}, QKeySequence(atalho));
        barra->addAction(a);
        return a;
    };
    tbnovo = acao(u"tbnovo"_s, u"Novo"_s, u"Ctrl+N"_s);
    tbAltera = acao(u"tbAltera"_s, u"Alterar"_s, u"Ctrl+A"_s);
    tbSalvar = acao(u"tbSalvar"_s, u"Salvar"_s, u"Ctrl+S"_s);
    tbCancelar = acao(u"tbCancelar"_s, u"Cancelar"_s, u"Ctrl+C"_s);
    tbExcluir = acao(u"tbExcluir"_s, u"Excluir"_s, QString());
    tbPesquisar = acao(u"tbPesquisar"_s, u"Pesquisar"_s, u"Ctrl+P"_s);
    btnAjuda = new QPushButton(u"Ajuda"_s, this);
    btnAjuda->setObjectName(u"btnAjuda"_s);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    stbPrincipal = new QStatusBar(this);
    stbPrincipal->setSizeGripEnabled(false);
    criaPainelStatus(stbPrincipal, 200, u"UF_frmTs_Manutencao_Cheque"_s);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnAjuda);
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(barra);
    layout->addWidget(montaCheque());
    layout->addWidget(montaTitulos(), 1);
    layout->addWidget(montaDepositoDevolucao());
    layout->addLayout(rodape);
    layout->addWidget(stbPrincipal);
    resize(900, 640);
}

// Builds the upper part, the cheque itself. Name and CPF/CNPJ are read-only because they come from
// the typed-cheque and owner dialogs and are written to cheque_ there, not collected by leTela().
QWidget *TfrmTs_Manutencao_Cheque::montaCheque()
{
    auto *painel = new QWidget(this);
    auto *g = new QGridLayout(painel);
    cbbFilial = new QComboBox(painel);
    cbbFilial->setObjectName(u"cbbFilial"_s);
    cbbFilial->setMinimumWidth(240);
    dbeCmc7 = campo(painel, u"dbeCmc7"_s);
    dbeCmc7->setMaxLength(45);
    dbeCmc7->setMinimumWidth(300);
    btnCadChq = new QPushButton(u"..."_s, painel);
    btnCadChq->setObjectName(u"btnCadChq"_s);
    btnCadChq->setToolTip(u"Digitar Cheque"_s);
    btnCadChq->setFixedWidth(40);
    dbeNome = campo(painel, u"dbeNome"_s, true);
    dbeCpfCnpj = campo(painel, u"dbeCpfCnpj"_s, true);
    dbeValor = campo(painel, u"dbeValor"_s);
    dbeDatPagto = criaEditData(painel, u"dbeDatPagto"_s);
    dbeDatMovto = criaEditData(painel, u"dbeDatMovto"_s);
    // The movement date is set from the server clock in NovoExecute() and only shown here;
    // leTela() does not read it back.
    dbeDatMovto->setEnabled(false);
    dbeObs = campo(painel, u"dbeObs"_s);
    dbeObs->setMaxLength(100);
    maiusculas(dbeObs);
    auto *status = new QGroupBox(u"Status"_s, painel);
    status->setObjectName(u"dbrdgStatus"_s);
    auto *sl = new QHBoxLayout(status);
    auto *grupoStatus = new QButtonGroup(this);
    // This order must match kStatusRadio, as mostraCheque() and leTela() translate between button
    // and code by position.
    for (const QString &t : {u"Disponível"_s, u"Utilizado"_s, u"Devolvido"_s, u"Depositado"_s}) {
        auto *r = new QRadioButton(t, status);
        grupoStatus->addButton(r);
        sl->addWidget(r);
        dbrdgStatus << r;
    }
    auto *emitido = new QGroupBox(u"Emitido"_s, painel);
    emitido->setObjectName(u"dberdgChqEmt"_s);
    auto *el = new QHBoxLayout(emitido);
    rdbEmitidoSim = new QRadioButton(u"Sim"_s, emitido);
    rdbEmitidoNao = new QRadioButton(u"Não"_s, emitido);
    el->addWidget(rdbEmitidoSim);
    el->addWidget(rdbEmitidoNao);
    btnDadosEmi = new QPushButton(u"Dados &Emissão"_s, painel);
    btnDadosEmi->setObjectName(u"btnDadosEmi"_s);
    // Puts a label in the given column and its field in the next one, over "vao" columns. The CMC7
    // field, at column 0 with a span of 2, thus covers columns 1 and 2, which is why btnCadChq
    // goes in column 3.
    const auto rotulo = [&](const QString &t, QWidget *w, int linha, int coluna, int vao = 1) {
        auto *l = new QLabel(t, painel);
        l->setBuddy(w);
        g->addWidget(l, linha, coluna);
        g->addWidget(w, linha, coluna + 1, 1, vao);
    };
    rotulo(u"Filial"_s, cbbFilial, 0, 0, 2);
    rotulo(u"CMC7"_s, dbeCmc7, 1, 0, 2);
    g->addWidget(btnCadChq, 1, 3);
    rotulo(u"Nome"_s, dbeNome, 2, 0, 2);
    rotulo(u"CPF/CNPJ"_s, dbeCpfCnpj, 2, 4);
    rotulo(u"Valor"_s, dbeValor, 3, 0);
    rotulo(u"Data Pagto"_s, dbeDatPagto, 3, 2);
    rotulo(u"Data Movto"_s, dbeDatMovto, 3, 4);
    rotulo(u"Observação"_s, dbeObs, 4, 0, 5);
    g->addWidget(status, 5, 0, 1, 4);
    g->addWidget(emitido, 5, 4);
    g->addWidget(btnDadosEmi, 5, 5);
    return painel;
}

// Receivable links on the left can be edited while the form is in an editing state; payable links
// on the right are display only. The column order of the left grid is relied on by
// mostraVinculos(), btnAdicinarClick() and leTela(), which address the cells by number.
QWidget *TfrmTs_Manutencao_Cheque::montaTitulos()
{
    auto *painel = new QWidget(this);
    auto *h = new QHBoxLayout(painel);
    auto *rec = new QGroupBox(u"Titulos Contas a Receber"_s, painel);
    auto *rl = new QVBoxLayout(rec);
    wwdbgrdTitRec = new QTableWidget(rec);
    wwdbgrdTitRec->setObjectName(u"wwdbgrdTitRec"_s);
    wwdbgrdTitRec->setColumnCount(6);
    wwdbgrdTitRec->setHorizontalHeaderLabels(
        {u"Filial"_s, u"Tipo"_s, u"Titulo"_s, u"Par."_s, u"Serie"_s, u"Cliente"_s});
    wwdbgrdTitRec->setItemDelegate(new DelegadoMaiusculas(wwdbgrdTitRec));
    btnAdicinar = new QPushButton(u"A&dicionar"_s, rec);
    btnAdicinar->setObjectName(u"btnAdicinar"_s);
    rl->addWidget(wwdbgrdTitRec);
    rl->addWidget(btnAdicinar, 0, Qt::AlignLeft);
    auto *pag = new QGroupBox(u"Titulos Contas a Pagar"_s, painel);
    auto *pl = new QVBoxLayout(pag);
    wwDBGrid1 = new QTableWidget(pag);
    wwDBGrid1->setObjectName(u"wwDBGrid1"_s);
    wwDBGrid1->setColumnCount(5);
    wwDBGrid1->setHorizontalHeaderLabels(
        {u"Filial"_s, u"Tipo"_s, u"Titulo"_s, u"Par."_s, u"Fornecedor"_s});
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pl->addWidget(wwDBGrid1);
    for (QTableWidget *t : {wwdbgrdTitRec, wwDBGrid1}) {
        t->verticalHeader()->hide();
        t->horizontalHeader()->setStretchLastSection(true);
        // Sets the narrow columns. In the receivable grid it stops before the customer, which
        // stretches; in the payable grid the fifth column is the last one, so the stretch
        // overrides its width.
        for (int c = 0; c < 5; ++c)
            t->setColumnWidth(c, 55);
    }
    h->addWidget(rec);
    h->addWidget(pag);
    return painel;
}

// Everything here is for display: the text fields are read-only and the check box is disabled.
// mostraCheque() fills them and leTela() takes nothing from them.
QWidget *TfrmTs_Manutencao_Cheque::montaDepositoDevolucao()
{
    auto *painel = new QWidget(this);
    auto *h = new QHBoxLayout(painel);
    auto *dep = new QGroupBox(u"Depósito"_s, painel);
    auto *dl = new QGridLayout(dep);
    edtDepData = campo(dep, u"edtDepData"_s, true);
    edtDepBanco = campo(dep, u"edtDepBanco"_s, true);
    edtDepAgencia = campo(dep, u"edtDepAgencia"_s, true);
    edtDepConta = campo(dep, u"edtDepConta"_s, true);
    ckbProgramado = new QCheckBox(u"Programado"_s, dep);
    ckbProgramado->setObjectName(u"ckbProgramado"_s);
    ckbProgramado->setEnabled(false);
    const QList<std::pair<QString, QLineEdit *>> d{{u"Data"_s, edtDepData},
                                                   {u"Banco"_s, edtDepBanco},
                                                   {u"Agência"_s, edtDepAgencia},
                                                   {u"Conta Corrente"_s, edtDepConta}};
    for (int i = 0; i < d.size(); ++i) {
        dl->addWidget(new QLabel(d[i].first, dep), 0, i);
        dl->addWidget(d[i].second, 1, i);
    }
    dl->addWidget(ckbProgramado, 1, 4);
    auto *dev = new QGroupBox(u"Devolução"_s, painel);
    auto *vl = new QGridLayout(dev);
    edtDevData = campo(dev, u"edtDevData"_s, true);
    edtDevAlinea = campo(dev, u"edtDevAlinea"_s, true);
    edtDevDescricao = campo(dev, u"edtDevDescricao"_s, true);
    vl->addWidget(new QLabel(u"Data"_s, dev), 0, 0);
    vl->addWidget(edtDevData, 1, 0);
    vl->addWidget(new QLabel(u"Alínea"_s, dev), 0, 1);
    vl->addWidget(edtDevAlinea, 1, 1);
    vl->addWidget(edtDevDescricao, 1, 2);
    h->addWidget(dep, 3);
    h->addWidget(dev, 2);
    return painel;
}

void TfrmTs_Manutencao_Cheque::liga()
{
    // Wires an action to a method of the form through ui::guarded(). The enabled state is tested
    // when the signal arrives, so a method does not run for an action that the current state has
    // switched off.
    const auto liga = [this](QAction *a, void (TfrmTs_Manutencao_Cheque::*f)()) {
        connect(a, &QAction::triggered, this, [this, a, f] {
            if (a->isEnabled())
                ui::guarded([this, f] { (this->*f)(); });
        });
    };
    liga(tbnovo, &TfrmTs_Manutencao_Cheque::NovoExecute);
    liga(tbAltera, &TfrmTs_Manutencao_Cheque::AlterarExecute);
    liga(tbSalvar, &TfrmTs_Manutencao_Cheque::SalvarExecute);
    liga(tbCancelar, &TfrmTs_Manutencao_Cheque::CancelarExecute);
    liga(tbExcluir, &TfrmTs_Manutencao_Cheque::actExcluirExecute);
    liga(tbPesquisar, &TfrmTs_Manutencao_Cheque::PesquisarExecute);
    connect(btnCadChq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCadChqClick(); }); });
    connect(btnAdicinar, &QPushButton::clicked, this, [this] { btnAdicinarClick(); });
    connect(btnDadosEmi, &QPushButton::clicked, this, [this] { btnDadosEmiClick(); });
    // clicked is used and not toggled: it comes from the user alone, so the setChecked() calls in
    // mostraCheque() and emiteChequeAlterado() do not start rdgChqEmtClick() again.
    connect(rdbEmitidoSim, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rdgChqEmtClick(); }); });
    connect(rdbEmitidoNao, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rdgChqEmtClick(); }); });
    // When the focus has gone to the close button, the line is not checked; otherwise a bad CMC7
    // would send the focus back to the field while the user is trying to leave.
    connect(dbeCmc7, &QLineEdit::editingFinished, this, [this] {
        if (!btnFechar->hasFocus())
            ui::guarded([this] { dbeCmc7Exit(); });
    });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Must come after monta(), since it reaches only the line edits that exist now. Editors that
    // the link grid opens later do not get the filter and keep their own handling of Enter.
    for (QWidget *w : findChildren<QLineEdit *>())
        w->installEventFilter(this);
}

// Applies the rights of the current user in the current company each time the window is shown. The
// constructor has already run estadoBrowse() by then, so the rights come after the first button
// state.
void TfrmTs_Manutencao_Cheque::showEvent(QShowEvent *event)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    ui::AplicaPermissoesPorRotina(db_, user.userCode, db::currentCompany(), u"Tesouraria"_s,
                                  u"Manutenção de Cheques"_s, tbnovo, tbAltera, tbExcluir);
    QWidget::showEvent(event);
}

// Enter moves to the next field like Tab, and F1 opens the help. Returning true consumes the key,
// so the line edit does not see it; editingFinished then comes from the loss of focus, which is
// what leads to dbeCmc7Exit().
bool TfrmTs_Manutencao_Cheque::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (k == Qt::Key_F1) {
            AbreAjudaAntiga(this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int TfrmTs_Manutencao_Cheque::filialEscolhida() const
{
    return cbbFilial->currentData().toInt();
}

bool TfrmTs_Manutencao_Cheque::permiteAlterarStatus() const
{
    return TdmTesouraria(db_).PermiteAlterarStatusCheque(db::currentCompany());
}

// Drops the record and its links and redraws. It does not touch estado_ or the buttons, so a
// caller follows it with estadoBrowse() or estadoEdicao().
void TfrmTs_Manutencao_Cheque::limpa()
{
    aberto_ = false;
    cheque_ = ChequeRegistro();
    vinculos_.clear();
    pagar_.clear();
    mostraCheque();
    mostraVinculos();
}

// Sets the form for browsing. Call it once aberto_ and cheque_ hold their final values: "Alterar"
// depends on an open cheque, and the issue data button on one marked as issued.
void TfrmTs_Manutencao_Cheque::estadoBrowse()
{
    estado_ = Estado::Browse;
    // Actions reported as withdrawn stay off, so that a change of state does not bring back a
    // button that has been taken away.
    const bool r = ui::acaoRetirada(tbnovo), a = ui::acaoRetirada(tbAltera);
    tbnovo->setEnabled(!r);
    tbAltera->setEnabled(!a && aberto_);
    // "Excluir" stays on with no cheque open; actExcluirExecute() answers that case with a
    // message.
    tbExcluir->setEnabled(!ui::acaoRetirada(tbExcluir));
    tbPesquisar->setEnabled(true);
    for (QAction *x : {tbSalvar, tbCancelar})
        x->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(btnAdicinar), static_cast<QWidget *>(btnCadChq),
                       static_cast<QWidget *>(rdbEmitidoSim),
                       static_cast<QWidget *>(rdbEmitidoNao),
                       static_cast<QWidget *>(btnDadosEmi)})
        w->setEnabled(false);
    for (QRadioButton *s : dbrdgStatus)
        s->setEnabled(false);
    for (QLineEdit *e : {dbeCmc7, dbeValor, dbeDatPagto, dbeObs})
        e->setReadOnly(true);
    wwdbgrdTitRec->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cbbFilial->setEnabled(true);
    btnDadosEmi->setEnabled(aberto_ && cheque_.emitido == u"S"_s);
}

// Used for both a new cheque and a change. It does not set btnDadosEmi, whose state depends on the
// issued radio, so NovoExecute() and AlterarExecute() do that themselves afterwards.
void TfrmTs_Manutencao_Cheque::estadoEdicao(bool novo)
{
    estado_ = novo ? Estado::Insert : Estado::Edit;
    const bool hab = permiteAlterarStatus();
    for (QAction *x : {tbnovo, tbAltera, tbExcluir, tbPesquisar})
        x->setEnabled(false);
    for (QAction *x : {tbSalvar, tbCancelar})
        x->setEnabled(true);
    btnCadChq->setEnabled(true);
    rdbEmitidoSim->setEnabled(true);
    rdbEmitidoNao->setEnabled(true);
    // With the status open to changes, links are not added.
    btnAdicinar->setEnabled(novo || !hab);
    for (QRadioButton *s : dbrdgStatus)
        s->setEnabled(hab);
    for (QLineEdit *e : {dbeCmc7, dbeValor, dbeDatPagto, dbeObs})
        e->setReadOnly(false);
    wwdbgrdTitRec->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The branch is fixed while editing: NovoExecute() has already copied it to the record, and
    // emiteChequeAlterado() looks up the account with the branch still selected here.
    cbbFilial->setEnabled(false);
}

// Copies cheque_ to the widgets. The result also depends on aberto_ and estado_, so both must be
// set before the call, as AbreCheque() and NovoExecute() do.
void TfrmTs_Manutencao_Cheque::mostraCheque()
{
    const ChequeRegistro &c = cheque_;
    dbeCmc7->setText(c.cmc7);
    dbeNome->setText(c.nomeCheque);
    dbeCpfCnpj->setText(c.cpfCheque);
    // An empty form shows a blank value instead of a zero. An open cheque worth 0 does show its
    // zero, while a new one starts blank, so ValidaCheque() can tell that no value was typed.
    dbeValor->setText(aberto_ || estado_ != Estado::Browse ? ValorCheque(c.valorCheq) : QString());
    if (estado_ == Estado::Insert && c.valorCheq == 0)
        dbeValor->clear();
    dbeDatPagto->setText(dataTexto(c.dataPagto));
    dbeDatMovto->setText(dataTexto(c.dataMovto));
    dbeObs->setText(c.obs);
    // Turns the code into a button position: "4" gives 2, "Devolvido", and "2" gives 3,
    // "Depositado". A code outside the list gives -1, which matches no button.
    const int i = int(kStatusRadio.indexOf(c.status));
    for (int s = 0; s < dbrdgStatus.size(); ++s) {
        dbrdgStatus[s]->setAutoExclusive(false);
        dbrdgStatus[s]->setChecked(aberto_ && s == i);
        dbrdgStatus[s]->setAutoExclusive(true);
    }
    (c.emitido == u"S"_s ? rdbEmitidoSim : rdbEmitidoNao)->setChecked(true);
    // The deposit: a scheduled one shows its scheduled date.
    const std::optional<ContaCorrente> cc =
        c.depCodCc.isNull() ? std::nullopt
                            : TdmTesouraria(db_).ContaCorrentePorCodigo(c.codEmp,
                                                                        c.depCodCc.toInt());
    ckbProgramado->setChecked(c.dprData.isValid());
    // The scheduled date has priority over the deposit date whenever it is valid, and the check
    // box above says which of the two is being shown.
    edtDepData->setText(dataTexto(c.dprData.isValid() ? c.dprData : c.depData));
    edtDepBanco->setText(cc ? cc->codBan : QString());
    edtDepAgencia->setText(cc ? cc->agencia : QString());
    edtDepConta->setText(cc ? cc->contaCorrente : QString());
    edtDevData->setText(dataTexto(c.devData));
    edtDevAlinea->setText(c.devAlinea.isNull() ? QString() : c.devAlinea.toString());
    // The description is read from the table only when the cheque carries an alínea code; without
    // one no query is made and the field is blank.
    edtDevDescricao->setText(
        c.devAlinea.isNull()
            ? QString()
            : db_.scalar(u"SELECT DESCRICAO FROM TS_ALINEAS WHERE COD_ALINEA = ?"_s,
                         {c.devAlinea})
                  .toString()
                  .trimmed());
}

// Rebuilds both grids from the lists, so rows added on screen but not yet read by leTela() are
// lost. A receivable title number of 0 is shown blank, and leTela() turns the blank back into 0.
void TfrmTs_Manutencao_Cheque::mostraVinculos()
{
    wwdbgrdTitRec->setRowCount(int(vinculos_.size()));
    for (int r = 0; r < vinculos_.size(); ++r) {
        const VinculoChequeReceber &v = vinculos_[r];
        const QStringList t{QString::number(v.codFil), v.tipo,
                            v.tituloCr ? QString::number(v.tituloCr) : QString(),
                            QString::number(v.parcela), v.serie, v.nomeFantasia};
        for (int c = 0; c < t.size(); ++c) {
            auto *item = new QTableWidgetItem(t[c]);
            // The customer comes from the title.
            if (c == 5)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            wwdbgrdTitRec->setItem(r, c, item);
        }
    }
    wwDBGrid1->setRowCount(int(pagar_.size()));
    for (int r = 0; r < pagar_.size(); ++r) {
        const VinculoChequePagar &v = pagar_[r];
        const QStringList t{QString::number(v.codFil), v.tipo, QString::number(v.tituloCp),
                            QString::number(v.parcela), v.fornecedor};
        for (int c = 0; c < t.size(); ++c)
            wwDBGrid1->setItem(r, c, new QTableWidgetItem(t[c]));
    }
}

// Moves the screen into cheque_ and vinculos_, overwriting them even if the validation that
// follows refuses the save. The bank fields, the owner, the branch and the movement date are not
// touched, since other methods maintain them.
void TfrmTs_Manutencao_Cheque::leTela()
{
    ChequeRegistro &c = cheque_;
    c.cmc7 = dbeCmc7->text().trimmed();
    c.obs = dbeObs->text().trimmed().toUpper();
    c.valorCheq = ValorDigitado(dbeValor->text()).value_or(0);
    c.dataPagto = DataDoEdit(dbeDatPagto).value_or(QDate());
    // Position of the checked status button, or -1 when none is checked; in that case the record
    // keeps the status it already has.
    const int i = [this] {
        for (int s = 0; s < dbrdgStatus.size(); ++s)
            if (dbrdgStatus[s]->isChecked())
                return s;
        return -1;
    }();
    // The permission is asked again here, so without it the loaded status, or the "0" of a new
    // cheque, is saved whatever the buttons show.
    if (i >= 0 && permiteAlterarStatus())
        c.status = kStatusRadio[i];
    c.emitido = rdbEmitidoSim->isChecked() ? u"S"_s : u"N"_s;
    // The list is rebuilt from the grid, which makes the grid the source of the links to save. A
    // cell without an item counts as empty text, and text that is not a number becomes 0.
    vinculos_.clear();
    for (int r = 0; r < wwdbgrdTitRec->rowCount(); ++r) {
        const auto texto = [&](int col) {
            QTableWidgetItem *it = wwdbgrdTitRec->item(r, col);
            return it ? it->text().trimmed().toUpper() : QString();
        };
        // The values do not follow the column order: the title (column 2) comes before the type
        // (column 1), and the series (column 4) before the instalment (column 3). A row "1, DP,
        // 4500, 2, A" is passed as 1, 4500, "DP", "A", 2.
        vinculos_ << VinculoChequeReceber{texto(0).toInt(), texto(2).toInt(), texto(1), texto(4),
                                          texto(3).toInt(), texto(5)};
    }
}

// Prepares a cheque in memory; nothing is written until SalvarExecute(). Company, branch, movement
// date and issue user are stamped now, from the session and the server clock, and not from the
// workstation's date.
void TfrmTs_Manutencao_Cheque::NovoExecute()
{
    limpa();
    const QDateTime agora = db::DataHoraServidor(db_);
    ChequeRegistro &c = cheque_;
    c.codEmp = db::currentCompany();
    c.codFil = filialEscolhida();
    c.dataMovto = agora.date();
    c.status = u"0"_s;
    c.emitido = u"N"_s;
    c.dtEmissao = agora;
    c.usuarioEmissao = db::currentNickname();
    // Comes before mostraCheque(), which needs the insert state to leave the zero value blank.
    // aberto_ stays false for a new cheque until it has been saved and reopened.
    estadoEdicao(true);
    mostraCheque();
    for (QRadioButton *s : dbrdgStatus)
        s->setChecked(false);
    btnDadosEmi->setEnabled(false);
    dbeCmc7->setFocus();
}

void TfrmTs_Manutencao_Cheque::AlterarExecute()
{
    if (!aberto_) {
        MensagemSistema(u"Não existe nenhum cheque disponível para alteração neste momento!"_s,
                        u"I"_s);
        return;
    }
    const bool hab = permiteAlterarStatus();
    // A cheque with receivable links can be altered only where the company allows status changes.
    // In that case estadoEdicao() keeps "Adicionar" off, so the links cannot be extended from
    // there.
    if (!hab && !vinculos_.isEmpty()) {
        MensagemSistema(u"Cheque possui título do contas a receber vinculado. Alteração não"
                        " permitida!"_s,
                        u"E"_s);
        return;
    }
    estadoEdicao(false);
    btnDadosEmi->setEnabled(rdbEmitidoSim->isChecked());
    dbeValor->setFocus();
}

// Expects leTela() to have run, as it mixes fields on screen with bank data in cheque_. It stops
// at the first problem, tells the user and returns false.
bool TfrmTs_Manutencao_Cheque::ValidaCheque()
{
    const auto recusa = [](const QString &m, QWidget *foco) {
        MensagemSistema(m, u"I"_s);
        if (foco)
            foco->setFocus();
        return false;
    };
    if (dbeValor->text().trimmed().isEmpty())
        return recusa(u"Valor do cheque deve ser informado."_s, dbeValor);
    // Blank and malformed dates are tested apart to give different messages; leTela() has already
    // reduced both to an invalid date in the record, so the field itself is examined.
    if (DataEmBranco(dbeDatPagto))
        return recusa(u"Data de pagamento do cheque deve ser informada."_s, dbeDatPagto);
    if (!DataDoEdit(dbeDatPagto))
        return recusa(u"Data de pagamento inválida!"_s, dbeDatPagto);
    const ChequeRegistro &c = cheque_;
    const QList<std::pair<QString, QString>> banco{
        {c.codBan, u"Código do banco deve ser informado."_s},
        {c.agencia, u"Agência do banco deve ser informada."_s},
        {c.contaCorrente, u"Conta corrente do banco deve ser informada."_s},
        {c.numCheq, u"Número do cheque deve ser informada."_s}};
    // The first missing bank item opens the typed-cheque dialog after the message. The save is
    // still refused even if the dialog fills everything in, so the user has to save again.
    for (const auto &[valor, mensagem] : banco)
        if (valor.trimmed().isEmpty()) {
            recusa(mensagem, nullptr);
            btnCadChqClick();
            return false;
        }
    // A received cheque is asked about at every save.
    if (!ExisteContaCorrente(db_, c.codEmp, c.codBan, c.agencia, c.contaCorrente) &&
        !ConfirmacaoSistema(u"CMC7 não encontrado! Deseja continuar?"_s, u"N"_s)) {
        // Reached when the account is not registered for the company and the user chose not to go
        // on. A registered account is accepted without the question.
        btnDadosEmi->setEnabled(false);
        return false;
    }
    btnDadosEmi->setEnabled(true);
    return true;
}

// Reads the screen, validates, writes and reopens the cheque, so what is shown afterwards comes
// from the database, not from the typed text. An Error from the write is shown and the form stays
// in editing with the data intact.
void TfrmTs_Manutencao_Cheque::SalvarExecute()
{
    leTela();
    if (!ValidaCheque())
        return;
    int id = 0;
    try {
        id = GravaCheque(db_, cheque_, vinculos_);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    AbreCheque(id);
    estadoBrowse();
    // Must follow estadoBrowse(), which would enable it again. After a save "Alterar" is off, and
    // opening a cheque through AbreCheque() decides it anew.
    tbAltera->setEnabled(false);
}

// Undoes by reading the stored cheque again, which also drops changes already copied to cheque_
// and the link list. An id of 0 means a cheque that was never saved, so the form is simply
// emptied.
void TfrmTs_Manutencao_Cheque::CancelarExecute()
{
    if (cheque_.chequeId != 0)
        AbreCheque(cheque_.chequeId);
    else
        limpa();
    estadoBrowse();
}

// Refuses in order: no open cheque, receivable links, a status other than "0"; only then is the
// user asked. If ExcluiCheque() raises an Error the cheque stays on screen.
void TfrmTs_Manutencao_Cheque::actExcluirExecute()
{
    if (!aberto_) {
        MensagemSistema(u"Não existe nenhum cheque disponível para exclusão neste momento!"_s,
                        u"I"_s);
        return;
    }
    if (!vinculos_.isEmpty()) {
        MensagemSistema(u"Cheque possui título do contas a receber vinculado. Exclusão não"
                        " permitida!"_s,
                        u"E"_s);
        return;
    }
    if (cheque_.status != u"0"_s) {
        MensagemSistema(u"Cheque não disponível, exclusão não permitida"_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este Cheque?"_s, u"S"_s))
        return;
    try {
        ExcluiCheque(db_, cheque_.codEmp, cheque_.chequeId);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    limpa();
    estadoBrowse();
}

// An id of 0 or less means nothing was chosen, and the cheque on screen is kept.
void TfrmTs_Manutencao_Cheque::PesquisarExecute()
{
    const int id = PesquisaCheque ? PesquisaCheque() : 0;
    if (id > 0)
        AbreCheque(id);
}

// Loads a cheque of the current company with its links and leaves the form browsing. An id that is
// not found empties the form, so no data of the previous cheque remains.
void TfrmTs_Manutencao_Cheque::AbreCheque(int chequeId, bool consulta)
{
    const int company = db::currentCompany();
    const std::optional<ChequeRegistro> c = LeCheque(db_, company, chequeId);
    if (!c) {
        limpa();
        estadoBrowse();
        return;
    }
    cheque_ = *c;
    aberto_ = true;
    vinculos_ = VinculosReceberCheque(db_, company, chequeId);
    pagar_ = VinculosPagarCheque(db_, company, chequeId);
    // Set before mostraCheque(): coming from a new cheque that was just saved, the insert state
    // would still blank a value of 0.
    estado_ = Estado::Browse;
    mostraCheque();
    mostraVinculos();
    estadoBrowse();
    // An issued cheque already written off is not altered.
    tbAltera->setEnabled(tbAltera->isEnabled() && !c->dtBaixa.isValid() &&
                         c->usuarioBaixa.isEmpty());
    // Has to be last, because estadoBrowse() turns the branch box, "Novo" and "Pesquisar" back on.
    if (consulta) {
        cbbFilial->setEnabled(false);
        for (QAction *a : {tbSalvar, tbCancelar, tbAltera, tbnovo, tbPesquisar})
            a->setEnabled(false);
        btnAdicinar->setEnabled(false);
        btnCadChq->setEnabled(false);
    }
}

// Fills the bank data, key and owner from the typed cheque. A bank that is not positive leaves the
// record untouched, and a blank name or document keeps the one already there.
void TfrmTs_Manutencao_Cheque::btnCadChqClick()
{
    const ChequeDigitado d = DigitaCheque ? DigitaCheque() : ChequeDigitado();
    if (d.banco <= 0)
        return;
    ChequeRegistro &c = cheque_;
    c.codBan = d.bancoTexto();
    c.agencia = d.agencia.trimmed();
    c.contaCorrente = d.conta.trimmed();
    c.numCheq = d.numero.trimmed();
    // Storing the key in the record as well as in the field makes dbeCmc7Exit() see no difference,
    // so it does not treat the same cheque as newly read.
    c.cmc7 = d.chave();
    dbeCmc7->setText(c.cmc7);
    if (!d.nome.trimmed().isEmpty())
        c.nomeCheque = d.nome.trimmed();
    if (!d.cpfCnpj.trimmed().isEmpty())
        c.cpfCheque = d.cpfCnpj.trimmed();
    dbeNome->setText(c.nomeCheque);
    dbeCpfCnpj->setText(c.cpfCheque);
    // The account is searched without naming a branch, while emiteChequeAlterado() then asks for
    // the selected branch. When found, that method acts only during an alteration; for a new
    // cheque it returns at once.
    if (ExisteContaCorrente(db_, c.codEmp, c.codBan, c.agencia, c.contaCorrente)) {
        emiteChequeAlterado();
    } else {
        MensagemSistema(u"CMC7 não encontrado!"_s, u"I"_s);
        btnDadosEmi->setEnabled(false);
    }
}

// Handles a CMC7 typed or read into the field. It does nothing when browsing, or when the text is
// blank or already the record's key; a line refused by ValidaCMC7() gets the focus back and
// changes nothing in the record.
void TfrmTs_Manutencao_Cheque::dbeCmc7Exit()
{
    const QString linha = dbeCmc7->text().trimmed();
    if (estado_ == Estado::Browse || linha.isEmpty() || linha == cheque_.cmc7)
        return;
    if (!ValidaCMC7(linha)) {
        dbeCmc7->setFocus();
        return;
    }
    // Stored before the owner dialog opens, so a further editingFinished with the same text stops
    // at the first test. Only a magnetic line goes on to supply the bank data.
    cheque_.cmc7 = linha;
    if (FormaDoCMC7(linha) != FormaCMC7::LinhaMagnetica)
        return;
    // Bank in three digits, agency and account as read, the same as a typed cheque.
    const DadosBancariosCheque d = DadosDaLinhaMagnetica(linha);
    const auto [nome, documento] =
        DigitaProprietario ? DigitaProprietario() : std::pair<QString, QString>{};
    cheque_.codBan = d.banco;
    cheque_.agencia = d.agencia;
    cheque_.contaCorrente = d.conta;
    cheque_.numCheq = d.numero;
    if (!nome.trimmed().isEmpty())
        cheque_.nomeCheque = nome.trimmed();
    if (!documento.trimmed().isEmpty())
        cheque_.cpfCheque = documento.trimmed();
    dbeNome->setText(cheque_.nomeCheque);
    dbeCpfCnpj->setText(cheque_.cpfCheque);
}

// Adds a row to the grid only; vinculos_ learns of it when leTela() runs. The old row count is the
// index of the new row, so with 2 rows the items go into row 2. The branch is filled in from the
// cheque and the cursor starts at the type.
void TfrmTs_Manutencao_Cheque::btnAdicinarClick()
{
    const int r = wwdbgrdTitRec->rowCount();
    wwdbgrdTitRec->setRowCount(r + 1);
    const QStringList t{QString::number(cheque_.codFil), {}, {}, {}, {}, {}};
    for (int c = 0; c < t.size(); ++c) {
        auto *item = new QTableWidgetItem(t[c]);
        if (c == 5)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        wwdbgrdTitRec->setItem(r, c, item);
    }
    wwdbgrdTitRec->setFocus();
    wwdbgrdTitRec->setCurrentCell(r, 1);
}

// For a new cheque only the button follows the choice, and the issue user and time stay as
// NovoExecute() stamped them. During an alteration emiteChequeAlterado() also changes them.
void TfrmTs_Manutencao_Cheque::rdgChqEmtClick()
{
    btnDadosEmi->setEnabled(rdbEmitidoSim->isChecked());
    if (estado_ == Estado::Edit)
        emiteChequeAlterado();
}

// Keeps the issue user and time in step with the issued choice during an alteration. "Sim" with an
// account registered in the selected branch stamps the current user and server time; "Não", or an
// account that is not found, clears both.
void TfrmTs_Manutencao_Cheque::emiteChequeAlterado()
{
    if (estado_ != Estado::Edit)
        return;
    ChequeRegistro &c = cheque_;
    if (rdbEmitidoSim->isChecked()) {
        btnDadosEmi->setEnabled(true);
        if (!ExisteContaCorrente(db_, db::currentCompany(), c.codBan, c.agencia,
                                 c.contaCorrente, filialEscolhida())) {
            MensagemSistema(u"Conta Corrente não cadastrada para Cheque Emitido"_s, u"I"_s);
            dbeCmc7->setFocus();
            // The refused "Sim" is turned into "Não" and the code runs on to the clearing below,
            // so the record does not keep an issuer for a cheque marked as not issued.
            rdbEmitidoNao->setChecked(true);
        } else {
            c.usuarioEmissao = db::currentNickname();
            c.dtEmissao = db::DataHoraServidor(db_);
            return;
        }
    }
    btnDadosEmi->setEnabled(false);
    c.usuarioEmissao.clear();
    c.dtEmissao = QDateTime();
}

void TfrmTs_Manutencao_Cheque::btnDadosEmiClick()
{
    if (MostraDadosEmissao)
        MostraDadosEmissao(cheque_);
}

} // namespace tarvo::treasury
