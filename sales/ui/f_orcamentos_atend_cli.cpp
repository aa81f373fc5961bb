// The order list's customer-service page: the customer code, the customer's relationship posts,
// and the customer-service order window it opens for new and existing orders.

#include "sales/ui/f_orcamentos.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "sales/atendimento_cliente_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/frm_pedido_atend_cli.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QWidget *TF_orcamentos::buildPaginas(QWidget *pedidos)
{
    pgcPedidos = new QTabWidget(this);
    pgcPedidos->setObjectName(u"pgcPedidos"_s);
    tbsPedido = new QWidget(pgcPedidos);
    tbsPedido->setObjectName(u"tbsPedido"_s);
    auto *grade = new QVBoxLayout(tbsPedido);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(pedidos);
    pgcPedidos->addTab(tbsPedido, u"Grade de Pedidos"_s);

    tbsAtendCli = new QWidget(pgcPedidos);
    tbsAtendCli->setObjectName(u"tbsAtendCli"_s);
    auto *pagina = new QVBoxLayout(tbsAtendCli);
    auto *cliente = new QGroupBox(u"Cliente"_s, tbsAtendCli);
    cliente->setObjectName(u"grbCliente"_s);
    auto *linha = new QHBoxLayout(cliente);
    Ecli = new QLineEdit(cliente);
    Ecli->setObjectName(u"Ecli"_s);
    Ecli->setMaximumWidth(110);
    Ecli->setAlignment(Qt::AlignRight);
    // Only digits: the code is a customer number.
    Ecli->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d{0,9}"_s), Ecli));
    auto *rotulo = new QLabel(u"Código"_s, cliente);
    rotulo->setBuddy(Ecli);
    linha->addWidget(rotulo);
    linha->addWidget(Ecli);
    linha->addStretch(1);
    pagina->addWidget(cliente);
    auto *relacionamento = new QGroupBox(u"Relacionamento"_s, tbsAtendCli);
    relacionamento->setObjectName(u"grbRelacionamento"_s);
    auto *posts = new QVBoxLayout(relacionamento);
    wwdbrchPosts = new QTextEdit(relacionamento);
    wwdbrchPosts->setObjectName(u"wwdbrchPosts"_s);
    wwdbrchPosts->setReadOnly(true);
    posts->addWidget(wwdbrchPosts);
    pagina->addWidget(relacionamento, 1);
    pgcPedidos->addTab(tbsAtendCli, u"Atendimento ao Cliente"_s);

    connect(Ecli, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { EcliExit(); }); });
    return pgcPedidos;
}

bool TF_orcamentos::AtendimentoCliente() const
{
    return pgcPedidos && pgcPedidos->currentWidget() == tbsAtendCli;
}

void TF_orcamentos::EcliExit()
{
    wwdbrchPosts->clear();
    const QString codigo = Ecli->text().trimmed();
    if (codigo.isEmpty())
        return;
    const QString texto =
        TextoRelacionamentoCliente(dm_->Connection(), db::currentCompany(), codigo.toInt());
    if (!texto.isEmpty())
        wwdbrchPosts->setPlainText(texto);
}

bool TF_orcamentos::recusaAtendimentoSemCliente()
{
    if (!AtendimentoCliente() || !Ecli->text().trimmed().isEmpty())
        return false;
    tbnovo->setChecked(false);
    MensagemSistema(u"Informe o cliente."_s, u"I"_s);
    Ecli->setFocus();
    return true;
}

bool TF_orcamentos::abreAtendimentoCliente()
{
    if (!AtendimentoCliente())
        return false;
    const bool novo = NovoPedido();
    if (!novo) {
        const QString situacao = dm_->tbPedido.FieldByName(u"SITUACAO"_s).AsString().trimmed();
        if (situacao != u"A"_s && situacao != u"S"_s && situacao != u"P"_s)
            return false;
    }
    auto janela = std::make_unique<TfrmPedidoAtendCli>(*dm_, *this);
    if (!janela->Criado()) {
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        raiseButtons();
        RadioButton2Click();
        return true;
    }
    janela->setWindowTitle(novo ? u"Pedido de Venda - incluindo"_s
                                : u"Pedido de Venda - alterando"_s);
    // The divergence reason and the cancelled mark are for changes of a stored order.
    janela->DBEdit14->setEnabled(!novo);
    janela->DBRadioGroup1->setEnabled(!novo);
    if (novo)
        janela->FCodClienteAtendimento = Ecli->text().trimmed();
    janela->RelacionamentoLista = wwdbrchPosts->toPlainText();
    TfrmPedidoAtendCli *form = janela.release();
    pedido_ = form;
    PausaAtualizacao(form);
    form->resize(1280, 720);
    // Centred over the list's screen.
    if (const QScreen *tela = screen())
        form->move(tela->availableGeometry().center() - form->rect().center());
    form->show();
    return true;
}

} // namespace tarvo::sales
