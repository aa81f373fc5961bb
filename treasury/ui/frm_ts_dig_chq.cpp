/*
 * Two modal forms take cheque data by hand: one the whole cheque, the other only its owner. They
 * share the helpers that build boxes, buttons and the status bar, recognise Enter and check the
 * document. Showing a dialog clears its result, and Confirmar checks the boxes, copies their
 * trimmed texts into the result and only then accepts, so the caller reads the result after the
 * dialog has closed. Leaving the CPF/CNPJ box queues the document check, which brings the focus
 * back when the document is wrong.
 */
#include "treasury/ui/frm_ts_dig_chq.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_temp_actions.h"
#include "treasury/cheques.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

QString ChequeDigitado::bancoTexto() const
{
    // Bank 7 gives "007". Zero or less gives an empty text rather than "000", so an unconfirmed
    // cheque has no bank.
    return banco > 0 ? QString::number(banco).rightJustified(3, u'0') : QString();
}

QString ChequeDigitado::chave() const
{
    // The order of the four parts is the key's order, and the bank goes in already padded, so 7
    // and "007" yield the same key.
    return ChaveDigitadaCheque({bancoTexto(), agencia, conta, numero});
}

QString RecusaDocumentoCheque(const QString &documento)
{
    // Trimmed before it is measured, so surrounding spaces do not turn a CPF of 11 characters into
    // a CNPJ.
    const QString d = documento.trimmed();
    if (d.isEmpty())
        return QString();
    // An Error thrown by a validator counts as a wrong document, with the message chosen by the
    // same length limit: 11 characters report a CPF, 12 report a CNPJ.
    try {
        if (d.size() > 11)
            return TF_controlbd::cgc(d) ? QString() : u"CNPJ inválido"_s;
        return TF_controlbd::cpf(d) ? QString() : u"CPF inválido"_s;
    } catch (const Error &) {
        return d.size() > 11 ? u"CNPJ inválido"_s : u"CPF inválido"_s;
    }
}

namespace {

// By default the box takes digits only; callers pass false for digitos where other characters are
// allowed.
QLineEdit *caixa(const QString &name, int tamanho, QWidget *parent, bool digitos = true,
                 bool maiusculas = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(tamanho);
    // The pattern also matches an empty text, so the box can be cleared. The validator belongs to
    // the box and goes with it.
    if (digitos)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    // textEdited is sent only for the user's typing, not for setText, so the call inside the
    // handler does not start it again.
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // setText moves the cursor to the end; putting it back lets the user go on typing in
            // the middle of a name.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    return e;
}

QPushButton *botao(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Keeps these buttons from becoming the dialog's automatic default, since Enter is used here
    // to move between boxes.
    b->setAutoDefault(false);
    return b;
}

QStatusBar *barra(QWidget *parent, const QString &painel)
{
    auto *s = new QStatusBar(parent);
    s->setSizeGripEnabled(false);
    criaPainelStatus(s, 160, painel);
    return s;
}

// Enter moves on as Tab does.
bool eEnter(QEvent *event)
{
    // The type is tested first because the cast below is valid only for key events.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent *>(event)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

// The check on leaving the document box, run after the focus moved so that the message box
// does not fight the focus change.
void verificaDocumento(QLineEdit *edt)
{
    const QString m = RecusaDocumentoCheque(edt->text());
    if (m.isEmpty())
        return;
    // The message comes first and the focus returns once it is closed, so the user lands on the
    // box to correct.
    MensagemSistema(m, u"E"_s);
    edt->setFocus();
}

} // namespace

TfrmTs_DigChq::TfrmTs_DigChq(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmTs_DigChq"_s);
    setWindowTitle(u":: Digitação do Cheque ::"_s);
    // The flags replace the dialog's default ones, so the close button has to be asked for
    // explicitly.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Digits only: a bank is stored as three digits.
    edtBanco = caixa(u"edtBanco"_s, 3, this);
    // Agency and account take any character, unlike bank and cheque number, which take digits
    // only.
    edtAgencia = caixa(u"edtAgencia"_s, 10, this, false);
    edtConta = caixa(u"edtContaCorrente"_s, 10, this, false);
    edtNumero = caixa(u"edtNumChq"_s, 10, this);
    edtNome = caixa(u"edtNome"_s, 50, this, false, true);
    edtCpfCnpj = caixa(u"edtCpfCnpj"_s, 14, this);
    btnConfirmar = botao(u"btnConf"_s, u"&Confirmar"_s, this);
    btnAjuda = botao(u"btnAjuda"_s, u"Ajuda"_s, this);
    btnCancelar = botao(u"btnFechar"_s, u"&Fechar"_s, this);

    auto *form = new QFormLayout;
    form->addRow(u"Banco"_s, edtBanco);
    form->addRow(u"Agência"_s, edtAgencia);
    form->addRow(u"Conta Corrente"_s, edtConta);
    form->addRow(u"Num.Cheque"_s, edtNumero);
    form->addRow(u"Nome"_s, edtNome);
    form->addRow(u"CPF/CNPJ"_s, edtCpfCnpj);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    layout->addWidget(barra(this, u"UF_frmTs_DigChq"_s));
    resize(420, 300);

    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmTs_DigChq::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAjuda, &QPushButton::clicked, this, [this] { AbreAjudaAntiga(this); });
    connect(edtCpfCnpj, &QLineEdit::editingFinished, this, [this] {
        // editingFinished is also sent for Enter while the box keeps the focus; the check is meant
        // only for leaving it.
        if (edtCpfCnpj->hasFocus())
            return;
        // A zero timer runs the check once the pending events of the focus change are done. With
        // the dialog as context, nothing runs if it is destroyed first.
        QTimer::singleShot(0, this, [this] { edtCpfCnpjExit(); });
    });
    // The filter sits on the boxes because they receive the keys first, before the dialog could
    // act on Enter.
    for (QLineEdit *e : {edtBanco, edtAgencia, edtConta, edtNumero, edtNome, edtCpfCnpj})
        e->installEventFilter(this);
}

TfrmTs_DigChq::~TfrmTs_DigChq()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmTs_DigChq::Predefine(const ChequePredefinido &c)
{
    const QList<std::pair<QLineEdit *, QString>> caixas{
        {edtBanco, c.banco}, {edtAgencia, c.agencia}, {edtConta, c.conta}, {edtNumero, c.numero}};
    // Read-only rather than disabled, so the texts can still be selected and pass through the same
    // checks on Confirmar. Nothing here makes the boxes editable again.
    for (const auto &[e, texto] : caixas) {
        e->setText(texto.trimmed());
        e->setReadOnly(true);
    }
}

void TfrmTs_DigChq::showEvent(QShowEvent *event)
{
    // Closing without Confirmar hands back no cheque.
    cheque_ = ChequeDigitado();
    QDialog::showEvent(event);
}

bool TfrmTs_DigChq::eventFilter(QObject *watched, QEvent *event)
{
    // F1 is consumed here, so the box never sees it.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        return true;
    }
    // The answer of focusNextChild is the filter's answer: when the focus moved the key is
    // swallowed, otherwise it goes on to the box.
    if (eEnter(event))
        return focusNextChild();
    return QDialog::eventFilter(watched, event);
}

void TfrmTs_DigChq::edtCpfCnpjExit()
{
    verificaDocumento(edtCpfCnpj);
}

void TfrmTs_DigChq::btnConfirmarClick()
{
    const auto vazio = [](QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    // Returns nothing, so each check below can refuse and leave in a single return statement.
    const auto recusa = [](const QString &texto, QLineEdit *foco) {
        MensagemSistema(texto, u"I"_s);
        foco->setFocus();
    };
    // "000" is refused like an empty box. This keeps 0 free to mean that nothing was confirmed.
    if (vazio(edtBanco) || edtBanco->text().trimmed().toInt() < 1)
        return recusa(u"Informe o Banco"_s, edtBanco);
    if (vazio(edtAgencia))
        return recusa(u"Informe a Agência"_s, edtAgencia);
    if (vazio(edtConta))
        return recusa(u"Informe a Conta Corrente"_s, edtConta);
    if (vazio(edtNumero))
        return recusa(u"Informe o número do Cheque"_s, edtNumero);
    // The owner goes with both name and document, or with neither.
    if (!vazio(edtNome) && vazio(edtCpfCnpj))
        return recusa(u"Informe o CPF/CNPJ"_s, edtCpfCnpj);
    if (vazio(edtNome) && !vazio(edtCpfCnpj))
        return recusa(u"Informe o Nome do proprietário do cheque."_s, edtNome);
    // Written only after every check has passed, so a refusal leaves the cheque cleared by
    // showEvent.
    cheque_.banco = edtBanco->text().trimmed().toInt();
    cheque_.agencia = edtAgencia->text().trimmed();
    cheque_.conta = edtConta->text().trimmed();
    cheque_.numero = edtNumero->text().trimmed();
    // Raised to capitals again because the box does so only while the user types, not for a name
    // set from code.
    cheque_.nome = edtNome->text().trimmed().toUpper();
    cheque_.cpfCnpj = edtCpfCnpj->text().trimmed();
    accept();
}

// Built like the full dialog but without a help button; F1 still opens the help through the event
// filter.
TfrmTs_DigChq2::TfrmTs_DigChq2(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmTs_DigChq2"_s);
    setWindowTitle(u":: Digitação do Cheque ::"_s);
    edtNome = caixa(u"edtNome"_s, 50, this, false, true);
    edtCpfCnpj = caixa(u"edtCpfCnpj"_s, 14, this);
    btnConfirmar = botao(u"btnConf"_s, u"&Confirmar"_s, this);
    btnCancelar = botao(u"actFechar"_s, u"&Fechar"_s, this);
    auto *form = new QFormLayout;
    form->addRow(u"Nome"_s, edtNome);
    form->addRow(u"CPF/CNPJ"_s, edtCpfCnpj);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    layout->addWidget(barra(this, u"UF_frmTs_DigChq2"_s));
    resize(420, 160);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmTs_DigChq2::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtCpfCnpj, &QLineEdit::editingFinished, this, [this] {
        if (edtCpfCnpj->hasFocus())
            return;
        QTimer::singleShot(0, this, [this] { edtCpfCnpjExit(); });
    });
    for (QLineEdit *e : {edtNome, edtCpfCnpj})
        e->installEventFilter(this);
}

TfrmTs_DigChq2::~TfrmTs_DigChq2()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmTs_DigChq2::showEvent(QShowEvent *event)
{
    // A dialog shown a second time must not hand back the previous owner.
    Nome.clear();
    CpfCnpj.clear();
    QDialog::showEvent(event);
}

void TfrmTs_DigChq2::done(int r)
{
    // Both accept and reject end here, and so does closing the window, which QDialog treats as a
    // reject. One test therefore covers each way out without confirming.
    if (r != QDialog::Accepted) {
        Nome.clear();
        CpfCnpj.clear();
    }
    QDialog::done(r);
}

bool TfrmTs_DigChq2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        AbreAjudaAntiga(this);
        return true;
    }
    if (eEnter(event))
        return focusNextChild();
    return QDialog::eventFilter(watched, event);
}

void TfrmTs_DigChq2::edtCpfCnpjExit()
{
    verificaDocumento(edtCpfCnpj);
}

void TfrmTs_DigChq2::btnConfirmarClick()
{
    // Unlike in the full dialog, where the owner may be left out, both boxes are required; the
    // name is asked for first.
    if (edtNome->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Nome do proprietário"_s, u"I"_s);
        edtNome->setFocus();
        return;
    }
    if (edtCpfCnpj->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o CPF/CNPJ do proprietário"_s, u"I"_s);
        edtCpfCnpj->setFocus();
        return;
    }
    // Set before accept, because done keeps the two texts only for an accepted result.
    Nome = edtNome->text().trimmed();
    CpfCnpj = edtCpfCnpj->text().trimmed();
    accept();
}

} // namespace tarvo::treasury
