/*
 * Lets the user build instalments directly in the data module's TB_PARCELAS, in one of three
 * modes. Checking a radio button runs escolheModo, which cancels a half-typed row and shows that
 * mode's fields; "Salvar" then dispatches on the checked mode. In the individual mode a row is
 * open for insertion while the user types, so mode changes and closing must both cancel it. The
 * two generating modes finish by closing the dialog, while the individual one stays open for the
 * next instalment.
 */
#include "payables/ui/frm_parcelas_cp.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "payables/tdm_pagar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Creates a line edit that accepts only text matching padrao, up to maximo characters. The edit
// owns its validator, so both are deleted together.
QLineEdit *campo(QWidget *pai, const char *nome, const QString &padrao, int maximo)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
    e->setMaxLength(maximo);
    return e;
}

// Cancels only when a row is being inserted or edited, so it can be called in whatever state the
// dataset is.
void cancelaEdicao(db::Dataset &d)
{
    if (d.State() == db::DatasetState::Edit || d.State() == db::DatasetState::Insert)
        d.Cancel();
}

} // namespace

// The title is copied, so later changes to the caller's object are not seen here. The data module
// is held by reference and must outlive the dialog.
TfrmParcelasCP::TfrmParcelasCP(Tdm_pagar &dm, const TituloEmEntrada &titulo, QWidget *parent)
    : QDialog(parent), dm_(dm), titulo_(titulo)
{
    setObjectName(u"frmParcelasCP"_s);
    setWindowTitle(u":: Parcelas ::"_s);
    setModal(true);
    auto *modo = new QGroupBox(u"Modo de Criação"_s, this);
    rbIndividual = new QRadioButton(u"Individual (c/ Obs)"_s, modo);
    rbIndividual->setObjectName(u"rbIndividual"_s);
    rbCondicao = new QRadioButton(u"Condição de Pagamento"_s, modo);
    rbCondicao->setObjectName(u"rbCondicao"_s);
    rbNumParcelas = new QRadioButton(u"Nº de Parcelas"_s, modo);
    rbNumParcelas->setObjectName(u"rbNumParcelas"_s);
    auto *modos = new QHBoxLayout(modo);
    for (QRadioButton *rb : {rbIndividual, rbCondicao, rbNumParcelas}) {
        modos->addWidget(rb);
        // toggled fires for the button being unchecked as well as for the one being checked.
        // Acting only on the checked one runs escolheModo once per change.
        connect(rb, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                escolheModo();
        });
    }

    grbIndividual = new QGroupBox(this);
    // Digits with an optional comma and up to two decimals: "1250,75" can be typed, "1.250,75"
    // cannot, as the pattern has no thousands separator.
    edtValor = campo(grbIndividual, "edtValor", u"[0-9]*(,[0-9]{0,2})?"_s, 15);
    edtVencimento = new QLineEdit(grbIndividual);
    edtVencimento->setObjectName(u"edtVencimento"_s);
    edtVencimento->setInputMask(u"99/99/9999;_"_s);
    edtObs = new QLineEdit(grbIndividual);
    edtObs->setObjectName(u"edtObs"_s);
    edtObs->setMaxLength(40); // OBS
    // textEdited fires for the user's typing and not for setText, so the upper-casing does not
    // call itself. setText moves the cursor to the end, hence the restored position, which allows
    // typing in the middle of the text.
    connect(edtObs, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int cursor = edtObs->cursorPosition();
        edtObs->setText(t.toUpper());
        edtObs->setCursorPosition(cursor);
    });
    auto *individual = new QGridLayout(grbIndividual);
    individual->addWidget(new QLabel(u"Valor"_s, grbIndividual), 0, 0);
    individual->addWidget(edtValor, 1, 0);
    individual->addWidget(new QLabel(u"Vencimento"_s, grbIndividual), 0, 1);
    individual->addWidget(edtVencimento, 1, 1);
    individual->addWidget(new QLabel(u"Obs "_s, grbIndividual), 0, 2);
    individual->addWidget(edtObs, 1, 2);
    individual->setColumnStretch(2, 1);

    grbNumParcelas = new QGroupBox(this);
    edtNumParc = campo(grbNumParcelas, "edtNumParc", u"[0-9]*"_s, 3);
    edtIntDias = campo(grbNumParcelas, "edtIntDias", u"[0-9]*"_s, 3);
    auto *iguais = new QHBoxLayout(grbNumParcelas);
    iguais->addWidget(new QLabel(u"Nº Parc."_s, grbNumParcelas));
    iguais->addWidget(edtNumParc);
    iguais->addWidget(new QLabel(u"Int. dias"_s, grbNumParcelas));
    iguais->addWidget(edtIntDias);
    iguais->addStretch();

    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnSalvar->setObjectName(u"btnSalvar"_s);
    btnFechar = new QPushButton(u"Fechar"_s, this);
    btnFechar->setObjectName(u"btnFechar"_s);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmParcelasCP::btnSalvarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves on in every field; on "Salvar" it saves.
    for (QLineEdit *e : {edtValor, edtVencimento, edtObs, edtNumParc, edtIntDias})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    btnSalvar->setAutoDefault(true);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(modo);
    layout->addWidget(grbIndividual);
    layout->addWidget(grbNumParcelas);
    layout->addStretch();
    layout->addLayout(botoes);
    grbIndividual->hide();
    grbNumParcelas->hide();
    resize(480, 216);
}

void TfrmParcelasCP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can receive several show events. Only the first picks the initial mode, so a later
    // one leaves the user's choice and typed row alone.
    if (ativado_)
        return;
    ativado_ = true;
    // The term's way only for a title that has a term.
    const bool temCondicao = titulo_.condicao > 0;
    // With condicao 0 the term button is disabled and the individual mode starts. Checking the
    // button below fires toggled, so escolheModo runs and, in the individual case, opens the first
    // row.
    rbCondicao->setEnabled(temCondicao);
    (temCondicao ? rbCondicao : rbIndividual)->setChecked(true);
}

void TfrmParcelasCP::escolheModo()
{
    // The pending row must go before the mode changes, or a half-typed instalment would stay open
    // in TB_PARCELAS. In the term mode both field groups end up hidden, as it needs no input.
    cancelaEdicao(dm_.TB_PARCELAS);
    grbIndividual->setVisible(rbIndividual->isChecked());
    grbNumParcelas->setVisible(rbNumParcelas->isChecked());
    if (rbIndividual->isChecked()) {
        NovaParcelaIndividual(dm_, titulo_);
        edtValor->setFocus();
    } else if (rbNumParcelas->isChecked()) {
        edtNumParc->setFocus();
    }
}

// Returns true without asking when there is nothing to replace; otherwise the user's answer
// decides.
bool TfrmParcelasCP::confirmaSubstituicao(const QString &pergunta)
{
    if (dm_.TB_PARCELAS.IsEmpty())
        return true;
    return ConfirmacaoSistema(u"Todas as parcelas já criadas serão excluídas!\n"_s + pergunta,
                              u"N"_s);
}

void TfrmParcelasCP::btnSalvarClick()
{
    // The try also covers the helpers called inside it, so an Error raised while generating equal
    // instalments is shown here and the dialog stays open, because accept is not reached.
    try {
        if (rbIndividual->isChecked())
            return salvaIndividual();
        if (rbNumParcelas->isChecked())
            return salvaNumParcelas();
        if (rbCondicao->isChecked() &&
            confirmaSubstituicao(u"Confirma criação por Cond. de Pagamento?"_s))
            GeraParcelasCondicao(dm_, titulo_);
        accept();
    } catch (const db::AbortError &) {
        // A paid instalment stopped it; the module said why.
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
    }
}

void TfrmParcelasCP::salvaIndividual()
{
    db::Dataset &d = dm_.TB_PARCELAS;
    // Field values can only be set on a row being inserted or edited, so a new one is started if
    // none is open.
    if (d.State() != db::DatasetState::Insert && d.State() != db::DatasetState::Edit)
        NovaParcelaIndividual(dm_, titulo_);
    const QString valor = edtValor->text().trimmed();
    bool ok = false;
    const double numero = QString(valor).replace(u',', u'.').toDouble(&ok);
    d.FieldByName(u"VR_PARCELA"_s).SetValue(ok ? QVariant(numero) : QVariant());
    // The mask fixes only the digit positions. "31/02/2025" fits it but is no date, so the due
    // date becomes null, as it does when the field is left blank.
    const QDate vencto = QDate::fromString(edtVencimento->text(), u"dd/MM/yyyy"_s);
    d.FieldByName(u"DT_VENCTO"_s).SetValue(vencto.isValid() ? QVariant(vencto) : QVariant());
    d.FieldByName(u"OBS"_s).SetValue(edtObs->text().trimmed());
    try {
        GravaParcelaIndividual(dm_);
    } catch (const Error &e) {
        // The typed text is kept. Focus goes to the value if it could not be read as a number,
        // otherwise to the due date.
        MensagemSistema(e.message(), u"I"_s);
        (ok ? edtVencimento : edtValor)->setFocus();
        return;
    }
    for (QLineEdit *e : {edtValor, edtVencimento, edtObs})
        e->clear();
    NovaParcelaIndividual(dm_, titulo_);
    edtValor->setFocus();
}

void TfrmParcelasCP::salvaNumParcelas()
{
    if (edtNumParc->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Nº de parcelas!"_s, u"I"_s);
        return edtNumParc->setFocus();
    }
    if (edtIntDias->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o Intervalo de dias"_s, u"I"_s);
        return edtIntDias->setFocus();
    }
    const int parcelas = edtNumParc->text().toInt();
    // "0" passes both the validator and the blank test above, so the count needs its own check. An
    // interval of 0 days is accepted.
    if (parcelas < 1) {
        MensagemSistema(u"Informe o Nº de parcelas!"_s, u"I"_s);
        return edtNumParc->setFocus();
    }
    if (confirmaSubstituicao(u"Confirma criação por Nº de parcelas?"_s))
        GeraParcelasIguais(dm_, titulo_, parcelas, edtIntDias->text().toInt());
    accept();
}

// accept and reject, and so also Esc and the window's close button, end in done, which makes this
// the one place to cancel an open row. Instalments already posted stay in TB_PARCELAS.
void TfrmParcelasCP::done(int result)
{
    cancelaEdicao(dm_.TB_PARCELAS);
    QDialog::done(result);
}

} // namespace tarvo::payables
