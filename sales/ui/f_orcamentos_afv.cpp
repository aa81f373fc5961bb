// The order list's services that reach outside it: the handheld capture monitor and the order
// e-mail window.

#include "sales/ui/f_orcamentos.h"
#include "sales/ui/f_orcamentos_atendimento.h"

#include "framework/core/messages.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/atendimento_cliente_lista.h"

#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

// An empty hook counts as a refusal: CapturaAFVExecute then returns without opening the monitor.
std::function<bool()> TF_orcamentos::VerificaHabilitacaoAfv;

void TF_orcamentos::ligaServicosExternos()
{
    // Whatever linked this button to the window before is cut first, so a click runs just the
    // handler connected below. tbEnvPDEmail gets the same treatment.
    disconnect(tbCapturaAFV, nullptr, this, nullptr);
    connect(tbCapturaAFV, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { CapturaAFVExecute(); }); });
    tbCapturaAFV->setToolTip(u"abre o Monitor de Captura AFV"_s);
    disconnect(tbEnvPDEmail, nullptr, this, nullptr);
    connect(tbEnvPDEmail, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { EnvPDEmailExecute(); }); });
    tbEnvPDEmail->setToolTip(u"Enviar pedido de venda por e-mail"_s);
    // The main grid's context menu.
    grdPedidos->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenuGrade = new QMenu(grdPedidos);
    PopupMenuGrade->setObjectName(u"PopupMenuGrade"_s);
    QAction *email = PopupMenuGrade->addAction(u"Enviar pedido de venda por e-mail"_s);
    email->setObjectName(u"Enviarpedidodevendaporemail1"_s);
    connect(email, &QAction::triggered, this,
            [this] { ui::guarded([this] { Enviarpedidodevendaporemail1Click(); }); });
    connect(grdPedidos, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A scroll area's view reports the position in viewport coordinates, so the viewport maps
        // it; mapping from the grid itself would shift the menu by the header's height.
        PopupMenuGrade->popup(grdPedidos->viewport()->mapToGlobal(pos));
    });
}

void TF_orcamentos::CapturaAFVExecute()
{
    // The check shows its own enabling wizard when the library is not ready.
    if (!VerificaHabilitacaoAfv || !VerificaHabilitacaoAfv())
        return;
    ui::ModoAbertura modo;
    modo.modal = true;
    modo.centralizada = true;
    QWidget *monitor = ui::windowOpener().open(u"TfrmMonitorCaptura"_s, modo);
    // With no window there is no destroyed signal to wait for, so the refresh is made at once.
    if (!monitor) {
        RadioButton2Click();
        return;
    }
    // However it ends, the list is refreshed once it has gone.
    connect(monitor, &QObject::destroyed, this, [this] { ui::guarded([this] { RadioButton2Click(); }); });
}

void TF_orcamentos::EnvPDEmailExecute()
{
    // Asked before an order is read: a non-null answer ends the action and leaves the number in
    // that window alone.
    if (ui::instanciaUnica(ClasseEnvioEmail()))
        return;
    // Both stay empty when the page in front has no current order. The window then still opens,
    // without a number.
    std::optional<int> pedido;
    QString tipo;
    if (AtendimentoCliente()) {
        pedido = pagAtendimento->PedidoAtual();
        if (pedido)
            tipo = pagAtendimento->adodtsPedidosCli.FieldByName(u"APELIDO_TIPO_MOVTO"_s).AsString();
    } else if (adodtsPedidos.Active() && !adodtsPedidos.IsEmpty()) {
        pedido = adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
        tipo = adodtsPedidos.FieldByName(u"APELIDO_TIPO_MOVTO"_s).AsString();
    }
    if (tipo.trimmed() == ApelidoRascunhoAfv()) {
        MensagemSistema(u"Não é possível enviar um Pedido Rascunho AFV por e-mail! Operação "
                        "cancelada."_s,
                        u"I"_s);
        return;
    }
    abreEnvioEmail(pedido);
}

// The menu hangs on the main grid, so the order comes from adodtsPedidos and the page in front is
// not asked.
void TF_orcamentos::Enviarpedidodevendaporemail1Click()
{
    if (ui::instanciaUnica(ClasseEnvioEmail()))
        return;
    std::optional<int> pedido;
    if (adodtsPedidos.Active() && !adodtsPedidos.IsEmpty())
        pedido = adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
    abreEnvioEmail(pedido);
}

// Shared end of both e-mail actions. The order number goes to the window twice: as text in its
// edtPed field, if it has one, and as the PedidoEnvio property. Without an order the field is left
// as it was and the property gets an invalid QVariant, so a reader can tell "no order" from a
// number.
void TF_orcamentos::abreEnvioEmail(std::optional<int> pedido)
{
    ui::ModoAbertura modo;
    modo.instancia = ui::ModoAbertura::Instancia::Unica;
    modo.modal = true;
    modo.centralizada = true;
    QWidget *janela = ui::windowOpener().open(ClasseEnvioEmail(), modo);
    if (!janela)
        return;
    // The refresh waits while the window is open and starts again when it closes.
    PausaAtualizacao(janela);
    if (auto *edtPed = janela->findChild<QLineEdit *>(u"edtPed"_s); edtPed && pedido)
        edtPed->setText(QString::number(*pedido));
    janela->setProperty("PedidoEnvio", pedido ? QVariant(*pedido) : QVariant());
}

} // namespace tarvo::sales
