#include "purchasing/ui/painel_autorizacao_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

PainelAutorizacaoPedido::PainelAutorizacaoPedido(db::Database &db, db::Dataset &pedidos,
                                                 QTableView *grade, std::function<void()> recarrega)
    : QFrame(grade->parentWidget()), db_(db), pedidos_(pedidos), recarrega_(std::move(recarrega))
{
    setObjectName(u"pnlAutorizacao"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Autorizador:"_s, this), 0, 0);
    lblNomeAutorizador = new QLabel(this);
    lblNomeAutorizador->setObjectName(u"lblNomeAutorizador"_s);
    layout->addWidget(lblNomeAutorizador, 0, 1);
    layout->addWidget(new QLabel(u"Senha:"_s, this), 1, 0);
    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);
    layout->addWidget(edtSenha, 1, 1);
    lblMotivo_ = new QLabel(u"Motivo da reabertura:"_s, this);
    layout->addWidget(lblMotivo_, 2, 0);
    edtMotivo = new QLineEdit(this);
    edtMotivo->setObjectName(u"edtMotivo"_s);
    layout->addWidget(edtMotivo, 2, 1);
    auto *botoes = new QHBoxLayout;
    btnConfirmar = new QPushButton(u"Confirmar"_s, this);
    btnConfirmar->setObjectName(u"btnConfirmar"_s);
    btnCancelar = new QPushButton(u"Cancelar"_s, this);
    btnCancelar->setObjectName(u"btnCancelar"_s);
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes, 3, 0, 1, 2);
    connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    hide();

    popupAutorizaPedido = new QMenu(grade);
    popupAutorizaPedido->setObjectName(u"popupAutorizaPedido"_s);
    AutorizarPedido = popupAutorizaPedido->addAction(u"Autorizar pedido de compra"_s);
    AutorizarPedido->setObjectName(u"AutorizarPedido"_s);
    ReabrirPedido = popupAutorizaPedido->addAction(u"Reabrir pedido de compra"_s);
    ReabrirPedido->setObjectName(u"ReabrirPedido"_s);
    connect(AutorizarPedido, &QAction::triggered, this, [this] { AutorizarPedidoClick(); });
    connect(ReabrirPedido, &QAction::triggered, this, [this] { ReabrirPedidoClick(); });
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade, &QWidget::customContextMenuRequested, this, [this, grade](const QPoint &pos) {
        popupAutorizaPedidoPopup();
        popupAutorizaPedido->popup(grade->viewport()->mapToGlobal(pos));
    });
}

bool PainelAutorizacaoPedido::temDireito(int item) const
{
    return db_.scalar(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_EMPRESA = ? AND "
                      "COD_USER = ? AND SISTEMA = 'Compras' AND MENU = 4 AND ITEM = ?"_s,
                      {db::currentCompany(), usuarioAtual(), item})
               .toInt() > 0;
}

void PainelAutorizacaoPedido::popupAutorizaPedidoPopup()
{
    AutorizarPedido->setEnabled(false);
    ReabrirPedido->setEnabled(false);
    if (!pedidos_.Active() || pedidos_.IsEmpty())
        return;
    const QString situacao = pedidos_.FieldByName(u"SITUACAO"_s).AsString().trimmed();
    if (situacao == u"A"_s)
        AutorizarPedido->setEnabled(temDireito(3));
    else if (situacao == u"P"_s)
        ReabrirPedido->setEnabled(temDireito(5));
}

void PainelAutorizacaoPedido::AutorizarPedidoClick()
{
    const QString numero = pedidos_.FieldByName(u"COD_PED"_s).AsString();
    if (ConfirmacaoSistema(u"Deseja autorizar o pedido de venda número "_s + numero + u"?"_s,
                           u"N"_s))
        IniciaAutorizacao();
}

void PainelAutorizacaoPedido::ReabrirPedidoClick()
{
    const QString numero = pedidos_.FieldByName(u"COD_PED"_s).AsString();
    if (ConfirmacaoSistema(u"Deseja reabrir o pedido de venda número "_s + numero + u"?"_s, u"N"_s))
        IniciaAutorizacao();
}

void PainelAutorizacaoPedido::IniciaAutorizacao()
{
    aut_ = AutorizadorDoUsuario(db_, db::currentCompany(), usuarioAtual());
    if (!aut_.encontrado) {
        MensagemSistema(u"Não foi encontrado nenhum autorizador para este usuário."_s, u"I"_s);
        return;
    }
    if (!DentroDaAlcada(pedidos_.FieldByName(u"VALOR"_s).AsFloat(), aut_.alcada)) {
        MensagemSistema(MsgExcedeAlcada(), u"I"_s);
        return;
    }
    pedido_ = pedidos_.FieldByName(u"COD_PED"_s).AsInteger();
    situacao_ = pedidos_.FieldByName(u"SITUACAO"_s).AsString().trimmed();
    lblNomeAutorizador->setText(aut_.nome);
    const bool reabrindo = situacao_ != u"A"_s;
    lblMotivo_->setVisible(reabrindo);
    edtMotivo->setVisible(reabrindo);
    setGeometry(20, 20, 420, reabrindo ? 137 : 90);
    show();
    raise();
    edtSenha->setFocus();
}

bool PainelAutorizacaoPedido::ValidaDadosAutorizacao()
{
    if (edtSenha->text().trimmed().isEmpty()) {
        MensagemSistema(u"Por favor, informe a senha do autorizador."_s, u"I"_s);
        return false;
    }
    if (situacao_ == u"P"_s) {
        const QString erro = ValidaMotivoReabertura(edtMotivo->text());
        if (!erro.isEmpty()) {
            MensagemSistema(erro, u"I"_s);
            return false;
        }
    }
    return true;
}

void PainelAutorizacaoPedido::btnConfirmarClick()
{
    if (!ValidaDadosAutorizacao())
        return;
    try {
        if (!ConfereSenhaAutorizador(db_, db::currentCompany(), usuarioAtual(), edtSenha->text())) {
            MensagemSistema(u"Senha incorreta!"_s, u"I"_s);
            edtSenha->clear();
            edtSenha->setFocus();
            return;
        }
    } catch (const std::exception &e) {
        MensagemSistema(u"Não foi possível informar a senha do autorizador. Msg.Original: "_s +
                            errorMessage(e),
                        u"I"_s);
        edtSenha->clear();
        return;
    }
    const QString numero = QString::number(pedido_);
    const QDateTime agora = db_.serverDateTime();
    if (situacao_ == u"A"_s) {
        try {
            if (AutorizaPedido(db_, db::currentCompany(), pedido_, aut_, agora))
                MensagemSistema(
                    u"Pedido de compra número "_s + numero + u" autorizado com sucesso."_s, u"I"_s);
            else
                MensagemSistema(u"Não foi possível autorizar o pedido de venda "_s + numero,
                                u"E"_s);
        } catch (const std::exception &e) {
            MensagemSistema(u"Ocorreu um erro ao autorizar o pedido "_s + numero +
                                u"\nMsg.Original: "_s + errorMessage(e),
                            u"E"_s);
        }
    } else {
        try {
            if (ReabrePedido(db_, db::currentCompany(), pedido_, aut_, edtMotivo->text(), agora))
                MensagemSistema(
                    u"Pedido de compra número "_s + numero + u" reaberto com sucesso."_s, u"I"_s);
            else
                MensagemSistema(u"Não foi possível reabrir o pedido de venda "_s + numero, u"E"_s);
        } catch (const std::exception &e) {
            MensagemSistema(u"Erro ao reabrir pedido de número "_s + numero +
                                u". Msg.Original: "_s + errorMessage(e),
                            u"E"_s);
        }
    }
    limpa();
    const int registro = pedidos_.RecNo();
    pedidos_.DisableControls();
    recarrega_();
    if (!pedidos_.IsEmpty() && registro > 0)
        pedidos_.SetRecNo(qMin(registro, pedidos_.RecordCount()));
    pedidos_.EnableControls();
}

void PainelAutorizacaoPedido::btnCancelarClick()
{
    limpa();
}

void PainelAutorizacaoPedido::limpa()
{
    lblNomeAutorizador->clear();
    edtSenha->clear();
    edtMotivo->clear();
    hide();
}

} // namespace tarvo::purchasing
