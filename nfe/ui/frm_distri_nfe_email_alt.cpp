#include "nfe/ui/frm_distri_nfe_email_alt.h"

#include "framework/core/messages.h"
#include "framework/core/validators.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::nfe {

using namespace Qt::StringLiterals;

TfrmDistriNFeEmailAlt::TfrmDistriNFeEmailAlt(QWidget *parent) : TfrmTempNewForm(parent)
{
    setObjectName(u"frmDistriNFeEmailAlt"_s);
    setWindowTitle(Caption());
    // The caller reads the answer after the prompt closes, then frees it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    for (QAction *a : {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisar,
                       actGrid, actLocalizar})
        a->setEnabled(false);

    auto *corpo = new QVBoxLayout(body());
    corpo->setContentsMargins(8, 6, 8, 6);
    auto *lblEmail = new QLabel(u"E-mail destinatário"_s, body());
    lblEmail->setObjectName(u"lblEmail"_s);
    corpo->addWidget(lblEmail);
    edtEmail = new QLineEdit(body());
    edtEmail->setObjectName(u"edtEmail"_s);
    edtEmail->setMinimumWidth(480);
    corpo->addWidget(edtEmail);
    auto *lblDicaEmail = new QLabel(
        u"Para enviar para mais de um e-mail simultaneamente, separe os mesmos por vírgula"_s,
        body());
    lblDicaEmail->setObjectName(u"lblDicaEmail"_s);
    corpo->addWidget(lblDicaEmail);
    auto *lblMsg = new QLabel(u"Mensagem adicional"_s, body());
    lblMsg->setObjectName(u"lblMsg"_s);
    corpo->addWidget(lblMsg);
    mmMsg = new QPlainTextEdit(body());
    mmMsg->setObjectName(u"mmMsg"_s);
    mmMsg->setMinimumHeight(90);
    corpo->addWidget(mmMsg, 1);
    auto *lblDicaMsg = new QLabel(u"Caso queira informar uma mensagem adicional no e-mail, "
                                  "informe acima.\nOs dados sobre a NFe distribuída serão "
                                  "mantidos."_s,
                                  body());
    lblDicaMsg->setObjectName(u"lblDicaMsg"_s);
    corpo->addWidget(lblDicaMsg);
    btnEnviar = new QPushButton(u"Enviar"_s, body());
    btnEnviar->setObjectName(u"btnEnviar"_s);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnEnviar);
    corpo->addLayout(botoes);
    connect(btnEnviar, &QPushButton::clicked, this, [this] { btnEnviarClick(); });
}

TfrmDistriNFeEmailAlt::~TfrmDistriNFeEmailAlt() = default;

QString TfrmDistriNFeEmailAlt::Caption()
{
    return u":: Distribuição NFe - E-mail Alternativo ::"_s;
}

QString TfrmDistriNFeEmailAlt::email() const
{
    return edtEmail->text().trimmed();
}

QString TfrmDistriNFeEmailAlt::mensagem() const
{
    return mmMsg->toPlainText().trimmed();
}

void TfrmDistriNFeEmailAlt::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    edtEmail->setFocus();
}

void TfrmDistriNFeEmailAlt::btnEnviarClick()
{
    const QString texto = email();
    if (texto.isEmpty()) {
        MensagemSistema(u"Informe um e-mail!"_s, u"I"_s);
        edtEmail->setFocus();
        return;
    }
    if (!ValidaEmail(texto)) {
        edtEmail->setFocus();
        return;
    }
    Confirmado = true;
    close();
}

} // namespace tarvo::nfe
