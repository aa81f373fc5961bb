#include "sales/ui/frm_ts_dig_chq.h"

#include "framework/core/messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QString ChequeDigitado::chave() const
{
    return QStringList{QString::number(banco), agencia.trimmed(), conta.trimmed(),
                       numero.trimmed()}
        .join(u'.');
}

namespace {

QLineEdit *caixa(const QString &name, int tamanho, QWidget *parent, bool digitos = true)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(tamanho);
    if (digitos)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), e));
    return e;
}

} // namespace

TfrmTs_DigChq::TfrmTs_DigChq(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmTs_DigChq"_s);
    setWindowTitle(u":: Digitação do Cheque ::"_s);
    edtBanco = caixa(u"edtBanco"_s, 3, this);
    edtAgencia = caixa(u"edtAgencia"_s, 6, this, false);
    edtConta = caixa(u"edtConta"_s, 15, this, false);
    edtNumero = caixa(u"edtNumero"_s, 10, this);
    edtNome = caixa(u"edtNome"_s, 60, this, false);
    edtCpfCnpj = caixa(u"edtCpfCnpj"_s, 14, this);
    btnConfirmar = new QPushButton(u"&Confirmar"_s, this);
    btnConfirmar->setObjectName(u"btnConfirmar"_s);
    btnCancelar = new QPushButton(u"&Cancelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnConfirmar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(u"Banco"_s, edtBanco);
    form->addRow(u"Agência"_s, edtAgencia);
    form->addRow(u"Conta Corrente"_s, edtConta);
    form->addRow(u"Nº do Cheque"_s, edtNumero);
    form->addRow(u"Nome do Proprietário"_s, edtNome);
    form->addRow(u"CPF/CNPJ"_s, edtCpfCnpj);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    resize(420, 260);

    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmTs_DigChq::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTs_DigChq::btnConfirmarClick()
{
    const auto vazio = [](QLineEdit *e) { return e->text().trimmed().isEmpty(); };
    const auto recusa = [](const QString &texto, QLineEdit *foco) {
        MensagemSistema(texto, u"I"_s);
        foco->setFocus();
    };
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
    cheque_.banco = edtBanco->text().trimmed().toInt();
    cheque_.agencia = edtAgencia->text().trimmed();
    cheque_.conta = edtConta->text().trimmed();
    cheque_.numero = edtNumero->text().trimmed();
    cheque_.nome = edtNome->text().trimmed();
    cheque_.cpfCnpj = edtCpfCnpj->text().trimmed();
    accept();
}

TfrmTs_DigChq2::TfrmTs_DigChq2(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"frmTs_DigChq2"_s);
    setWindowTitle(u":: Digitação do Cheque ::"_s);
    edtNome = caixa(u"edtNome"_s, 60, this, false);
    edtCpfCnpj = caixa(u"edtCpfCnpj"_s, 14, this);
    btnConfirmar = new QPushButton(u"&Confirmar"_s, this);
    btnConfirmar->setObjectName(u"btnConfirmar"_s);
    btnCancelar = new QPushButton(u"&Cancelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    btnConfirmar->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    auto *form = new QFormLayout;
    form->addRow(u"Nome do Proprietário"_s, edtNome);
    form->addRow(u"CPF/CNPJ"_s, edtCpfCnpj);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);
    resize(420, 140);
    connect(btnConfirmar, &QPushButton::clicked, this, &TfrmTs_DigChq2::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmTs_DigChq2::showEvent(QShowEvent *event)
{
    Nome.clear();
    CpfCnpj.clear();
    QDialog::showEvent(event);
}

void TfrmTs_DigChq2::done(int r)
{
    if (r != QDialog::Accepted) {
        Nome.clear();
        CpfCnpj.clear();
    }
    QDialog::done(r);
}

void TfrmTs_DigChq2::btnConfirmarClick()
{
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
    Nome = edtNome->text().trimmed();
    CpfCnpj = edtCpfCnpj->text().trimmed();
    accept();
}

} // namespace tarvo::sales
