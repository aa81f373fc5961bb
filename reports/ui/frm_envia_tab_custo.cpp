/*
 * Mails the cost table of an open TfrmGeraTabCustos as a workbook. actEnviarExecute runs in a
 * fixed order: it checks the form, has the table window export the file, adds the sender and calls
 * EnviaTabelaCustos, with lblStatus_ following the progress. Nothing is exported until the checks
 * have passed.
 */
#include "reports/ui/frm_envia_tab_custo.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "reports/tabela_custos.h"
#include "reports/ui/frm_gera_tab_custos.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

TfrmEnviaTabCusto::TfrmEnviaTabCusto(db::Database &db, TfrmGeraTabCustos *tabela, QWidget *parent)
    : QWidget(parent), db_(db), tabela_(tabela)
{
    setObjectName(u"frmEnviaTabCusto"_s);
    setWindowTitle(u":: Envia Tabela de Custos ::"_s);
    setMinimumWidth(560);
    // Closing deletes the window, so it must be created with new, and a caller that keeps a
    // pointer must expect it to die.
    setAttribute(Qt::WA_DeleteOnClose);
    // A default-constructed envio supplies the initial subject and message, so those texts are
    // changed in the struct and not here.
    const EnvioTabelaCustos padrao;
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edtDestinatario = new QLineEdit(this);
    edtDestinatario->setObjectName(u"edtDestinatario"_s);
    edtAssunto = new QLineEdit(padrao.assunto, this);
    edtAssunto->setObjectName(u"edtAssunto"_s);
    mmMensagem = new QPlainTextEdit(padrao.mensagem, this);
    mmMensagem->setObjectName(u"mmMensagem"_s);
    form->addRow(u"E-mail do destinatário"_s, edtDestinatario);
    form->addRow(u"Assunto"_s, edtAssunto);
    form->addRow(u"Mensagem"_s, mmMensagem);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    btnEnviar = new QPushButton(u"Enviar"_s, this);
    btnEnviar->setObjectName(u"btnEnviar"_s);
    btnEnviar->setToolTip(u"Enviar E-mail (Ctrl+E)"_s);
    btnEnviar->setShortcut(QKeySequence(u"Ctrl+E"_s));
    auto *fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setObjectName(u"btnFechar"_s);
    fechar->setShortcut(QKeySequence(u"Ctrl+F"_s));
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(u"lblStatus"_s);
    botoes->addWidget(btnEnviar);
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    layout->addWidget(lblStatus_);
    connect(btnEnviar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actEnviarExecute(); }); });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    if (tabela_)
        edtDestinatario->setFocus();
}

QString TfrmEnviaTabCusto::status() const
{
    return lblStatus_->text();
}

// Without a table window there is nothing to export, so that is refused before the fields are
// looked at.
void TfrmEnviaTabCusto::actEnviarExecute()
{
    if (!tabela_) {
        MensagemSistema(u"Não há tabela de custos aberta para enviar por e-mail!"_s, u"I"_s);
        return;
    }
    EnvioTabelaCustos envio;
    envio.destinatarios = edtDestinatario->text().trimmed();
    envio.assunto = edtAssunto->text();
    // Longer messages are cut without notice: of 620 characters the first 500 are sent.
    envio.mensagem = mmMensagem->toPlainText().left(500);
    // An empty answer means accepted. On a refusal the focus goes to the recipient if it is blank,
    // otherwise to the subject.
    if (const QString r = RecusaEnvioTabela(envio); !r.isEmpty()) {
        MensagemSistema(r, u"I"_s);
        (envio.destinatarios.isEmpty() ? edtDestinatario : edtAssunto)->setFocus();
        return;
    }
    if (!ValidaEmail(envio.destinatarios))
        return;
    lblStatus_->setText(u"Aguarde, enviando e-mail..."_s);
    // Paints at once, since the export and the send below keep the event loop from doing it.
    repaint();
    // Only Error is handled here, with its own message and status; other exceptions from the
    // export go on to the ui::guarded call around the button's click.
    try {
        envio.arquivo = tabela_->ExportaPlanilha();
    } catch (const Error &e) {
        MensagemSistema(u"Não foi possível criar o arquivo com a tabela de custos!\nMsg Orig:"_s +
                            e.message() + u"\nEntre em contato com o suporte técnico!"_s,
                        u"E"_s);
        lblStatus_->setText(u"E-mail não enviado!"_s);
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::TRyApplicationContextCompanyData empresa;
    db::TRyApplicationContext::GetCompanyData(empresa);
    // The sender's name is the company's trade name, while the user's code is passed separately to
    // the send.
    envio.remetente = empresa.tradeName;
    const QString erro = EnviaTabelaCustos(db_, tabela_->empresa(), user.userCode, envio);
    if (erro.isEmpty()) {
        lblStatus_->setText(u"E-mail enviado com sucesso!"_s);
        return;
    }
    // The kind of failure is told by the text: one starting with "Verifique" is shown as
    // information, others as an error, and the status differs only by a second exclamation mark.
    // Rewording those messages where they are produced changes the choice made here.
    const bool conta = erro.startsWith(u"Verifique"_s);
    MensagemSistema(erro, conta ? u"I"_s : u"E"_s);
    lblStatus_->setText(conta ? u"E-mail não enviado!"_s : u"E-mail não enviado!!"_s);
}

} // namespace tarvo::reports
