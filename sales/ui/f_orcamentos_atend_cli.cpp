// The order list's customer-service page (its own widget) in the page control, and the
// customer-service order window the page opens for new and existing orders.

#include "sales/ui/f_orcamentos.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/atendimento_cliente_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_orcamentos_atendimento.h"
#include "sales/ui/frm_pedido_atend_cli.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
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
    // The page change narrows the window to 860 pixels: the order page scrolls sideways then.
    auto *rolagem = new QScrollArea(tbsPedido);
    rolagem->setObjectName(u"scbPedido"_s);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setWidget(pedidos);
    rolagem->setMinimumHeight(pedidos->minimumSizeHint().height());
    grade->addWidget(rolagem);
    // Opened without a size, the window shows the whole order page and its tool bar.
    int largura = pedidos->minimumSizeHint().width() + 12;
    if (const auto *barra = findChild<QToolBar *>(u"ToolBar1"_s))
        largura = std::max(largura, barra->sizeHint().width() + 12);
    resize(largura, pedidos->minimumSizeHint().height() + 120);
    pgcPedidos->addTab(tbsPedido, u"Grade de Pedidos"_s);

    pagAtendimento = new PaginaAtendimentoCliente(*this, pgcPedidos);
    tbsAtendCli = pagAtendimento;
    Ecli = pagAtendimento->Ecli;
    wwdbrchPosts = pagAtendimento->wwdbrchPosts;
    pgcPedidos->addTab(tbsAtendCli, u"Atendimento ao Cliente"_s);
    // The footer's "Títulos do Cliente" belongs to this page.
    disconnect(tbTitulosCli, nullptr, this, nullptr);
    connect(tbTitulosCli, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { pagAtendimento->tbTitulosCliClick(); }); });
    ligaServicosExternos();
    return pgcPedidos;
}

bool TF_orcamentos::AtendimentoCliente() const
{
    return pgcPedidos && pgcPedidos->currentWidget() == tbsAtendCli;
}

std::optional<int> TF_orcamentos::PedidoEscolhido() const
{
    if (AtendimentoCliente())
        return pagAtendimento->PedidoAtual();
    if (!adodtsPedidos.Active() || adodtsPedidos.IsEmpty())
        return std::nullopt;
    return adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
}

void TF_orcamentos::AjustaLarguraPagina(int index)
{
    const int largura = index == 1 ? 1067 : 860;
    QWidget *janela = this;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            janela = sub;
            break;
        }
    // Never wider than the MDI area it is shown in.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(janela); sub && sub->mdiArea()) {
        const QRect sala = sub->mdiArea()->viewport()->rect();
        janela->resize(std::min(largura, sala.width()), janela->height());
        ui::fitsTheArea(sub, sala);
        return;
    }
    janela->resize(largura, janela->height());
}

void TF_orcamentos::EcliExit()
{
    pagAtendimento->EcliExit();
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
    abreJanelaAtendimento(novo, Ecli->text().trimmed());
    return true;
}

void TF_orcamentos::abreJanelaAtendimento(bool novo, const QString &cliente)
{
    auto janela = std::make_unique<TfrmPedidoAtendCli>(*dm_, *this);
    if (!janela->Criado()) {
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        raiseButtons();
        RadioButton2Click();
        return;
    }
    janela->setWindowTitle(novo ? u"Pedido de Venda - incluindo"_s
                                : u"Pedido de Venda - alterando"_s);
    // The divergence reason and the cancelled mark are for changes of a stored order.
    janela->DBEdit14->setEnabled(!novo);
    janela->DBRadioGroup1->setEnabled(!novo);
    if (novo)
        janela->FCodClienteAtendimento = cliente;
    janela->RelacionamentoLista = wwdbrchPosts->toPlainText();
    TfrmPedidoAtendCli *form = janela.release();
    pedido_ = form;
    PausaAtualizacao(form);
    // Centred over the list's screen, fitted to it as the window opener fits any window.
    if (const QScreen *tela = screen())
        form->move(tela->availableGeometry().center() - form->rect().center());
    form->show();
    ui::showsItsControls(form);
}

} // namespace tarvo::sales
