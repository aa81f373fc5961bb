/*
 * Releases an order whose movement type needs clearance before invoicing, once a justification is
 * given. The dialog's shell comes from a shared frame whose widgets it keeps as members, adding
 * the justification field between them. Confirming validates the text, then records the release
 * with the user, the machine's name and its network address; cancelling records nothing but drops
 * a flag in the order state.
 */
#include "sales/ui/frm_desbloq_ped_tp_movto.h"

#include "framework/core/environment.h"
#include "framework/core/messages.h"
#include "framework/ui/tarvo_application.h"
#include "sales/liberacao_tipo_movimento.h"
#include "sales/pedido_estado.h"
#include "sales/ui/moldura_liberacao.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvo::sales {

// Prefers IPv4: the loop returns at the first such address that is not loopback, and otherwise
// falls back to the first address of another kind. With loopback, IPv6 and IPv4 in that order, the
// IPv4 one is returned; with no usable address the result is empty.
QString EnderecoIPLocal()
{
    QString outro;
    for (const QHostAddress &endereco : QNetworkInterface::allAddresses()) {
        if (endereco.isLoopback() || endereco.isNull())
            continue;
        if (endereco.protocol() == QAbstractSocket::IPv4Protocol)
            return endereco.toString();
        if (outro.isEmpty())
            outro = endereco.toString();
    }
    return outro;
}

TfrmDesbloqPedTpMovto::TfrmDesbloqPedTpMovto(db::Database &db, EstadoPedido &estado,
                                             db::Dataset &pedido,
                                             const db::TRyApplicationContextUserData &usuario,
                                             QWidget *parent)
    : QDialog(parent), db_(db), estado_(estado), pedido_(pedido), usuario_(usuario)
{
    setObjectName(QStringLiteral("frmDesbloqPedTpMovto"));
    setWindowTitle(QStringLiteral(":: Desbloquear Tipo de Movimento ::"));
    setModal(true);

    const MolduraLiberacao moldura =
        CriaMolduraLiberacao(*this,
                             QStringLiteral("Desbloquear pedido com tipo de movimento que Exige\n"
                                            "liberação para Faturamento"),
                             QStringLiteral("UF_frmDesbloqPedTpMovto"));
    lblMotivo = moldura.lblMotivo;
    // The text carries its own line break, so the label must not add others.
    lblMotivo->setWordWrap(false);
    imgBloqueio = moldura.imgBloqueio;
    btnCancelar = moldura.btnCancelar;
    btnConfirmar = moldura.btnConfirmar;
    stbStatus = moldura.stbStatus;
    auto *lblJustif = new QLabel(QStringLiteral("Justificativa da liberação do pedido"), this);
    lblJustif->setObjectName(QStringLiteral("lblJustif"));
    edtJustif = new QLineEdit(this);
    edtJustif->setObjectName(QStringLiteral("edtJustif"));
    edtJustif->setMaxLength(100);
    lblJustif->setBuddy(edtJustif);

    auto *campos = new QGridLayout;
    campos->addWidget(lblMotivo, 0, 1);
    campos->addWidget(lblJustif, 1, 1);
    campos->addWidget(edtJustif, 2, 1);
    campos->setColumnStretch(1, 1);
    MontaDialogoLiberacao(*this, moldura, campos, 3, 560);

    connect(btnConfirmar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnConfirmarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmDesbloqPedTpMovto::btnCancelarClick);
}

void TfrmDesbloqPedTpMovto::btnConfirmarClick()
{
    // An empty result means the text is accepted; otherwise it is the refusal to show.
    const QString recusa = ValidaJustificativaLiberacao(edtJustif->text());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, QStringLiteral("I"));
        edtJustif->setFocus();
        return;
    }
    // Written before accept, so an exception here leaves the dialog open with the text still in
    // place.
    GravaLiberacaoTipoMovimento(db_, pedido_, usuario_, edtJustif->text(), EnderecoIPLocal(),
                                NomeComputador());
    accept();
}

void TfrmDesbloqPedTpMovto::btnCancelarClick()
{
    edtJustif->clear();
    estado_.DesbloqueioEstoque = false;
    reject();
}

void TfrmDesbloqPedTpMovto::keyPressEvent(QKeyEvent *event)
{
    // Enter from either part of the keyboard moves to the next field instead of reaching QDialog,
    // which would press the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvo::sales
