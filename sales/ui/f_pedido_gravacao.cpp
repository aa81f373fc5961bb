// The order window's Save and Finalise: the window reads its inputs into the checks' context,
// runs the chain of sales/verificacoes_pedido.h with the save of sales/gravacao_pedido.h, and
// shows what came of it. Also the movement-type release button.

#include "sales/ui/f_pedido.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/lotes_entrega.h"
#include "sales/gravacao_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/tdm_venda.h"
#include "sales/ui/desbloqueios_pedido.h"
#include "sales/ui/frm_ped_consignacao.h"
#include "sales/ui/impressao_apos_gravar.h"
#include "sales/ui/janelas_cliente_pedido.h"
#include "sales/verificacoes_pedido.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

template <typename Corpo> auto TF_pedido::comContextoVerificacao(Corpo corpo)
{
    db::Database &db = dm_.Connection();
    GanchosVerificacaoPedido g;
    g.cliente.DesbloqueiaCliente = [this](const QString &motivo) {
        ExibeDesbloqueioCliente(dm_.Connection(), estado_, motivo, this);
    };
    g.cliente.ExibeBloqueioVenda = [this](int customer, const QString &title,
                                          const QString &mensagem) {
        ExibeBloqueioVendaCliente(dm_.Connection(), db::currentCompany(), customer, title, mensagem,
                                  this);
    };
    g.DesbloqueiaDataEntrega = [this](const QString &motivo) {
        ExibeDesbloqueioDataEntrega(dm_.Connection(), estado_, motivo, this);
    };
    g.DesbloqueiaMargem = [this](const QString &motivo) {
        ExibeDesbloqueioMargem(dm_.Connection(), estado_, motivo, this);
    };
    g.DesbloqueiaValorMinimo = [this](const QString &motivo) {
        ExibeDesbloqueioValorMinimo(dm_.Connection(), estado_, motivo, this);
    };
    g.DesbloqueiaVerba = [this](const QString &motivo) {
        ExibeDesbloqueioVerba(dm_.Connection(), estado_, motivo, this);
    };
    g.ValidaEstoqueItem = [this] {
        abreEstoqueFilial(itemAtual().COD_PROD);
        return ValidaEstoqueItem(true);
    };
    g.ConfirmaConsignacao = [this]() -> std::optional<QDate> {
        Tfrm_Ped_Consignacao dialogo(dm_.Connection(), this);
        dialogo.exec();
        if (!dialogo.Confirmado())
            return std::nullopt;
        return dialogo.DataDevolucao();
    };
    g.Foco = [this](FocoPedido alvo) {
        switch (alvo) {
        case FocoPedido::Filial:
            dblcboxFil->setFocus();
            break;
        case FocoPedido::CodigoCliente:
            (dbcod_cli->isEnabled() ? dbcod_cli : DBEdit8)->setFocus();
            break;
        case FocoPedido::Observacao:
            DBEdit8->setFocus();
            break;
        case FocoPedido::CaixaPalete:
            dbeCXAPAL->setFocus();
            break;
        case FocoPedido::CodigoProduto:
            DBEdit3->setFocus();
            break;
        case FocoPedido::Desbloqueio:
            btnDesbloqPed->setFocus();
            break;
        }
    };
    g.HabilitaDesbloqueioTpMovto = [this] { btnDesbloqPed->setEnabled(true); };
    g.MostraTotal = [this](double total) { mostraTotalPedido(total); };
    g.PreparaProximoPedido = [this](bool aposSalvar) { preparaProximoPedido(aposSalvar); };
    ContextoVerificacaoPedido ctx{
        dm_,
        estado_,
        lista_,
        ParametrosVerificacaoPedido::le(db, db::currentCompany(), param_.COD_USER),
        std::move(g),
        dblcboxFil->currentIndex() < 0 ? QVariant() : dblcboxFil->currentData(),
        dbcod_cli->text().trimmed().toInt()};
    return corpo(ctx);
}

void TF_pedido::conectaGravacao()
{
    // A database failure in a check ends the handler with its message, never the program.
    connect(bbFinaliza, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bbFinalizaClick(); }); });
    connect(bbSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { bbSalvarClick(); }); });
    connect(actDesbloqPD, &QAction::triggered, this,
            [this] { ui::guarded([this] { actDesbloqPDExecute(); }); });
    // The item save removes the item it just saved when the allowance release is refused.
    verificaVerbaItem = [this] {
        return comContextoVerificacao([](ContextoVerificacaoPedido &ctx) {
            return VerificaSaldoVerba(ctx) ||
                   DesbloqueiaVerba(ctx, ExclusaoItemVerba::ExcluiItemAtual);
        });
    };
}

void TF_pedido::preparaGravacao(ContextoGravacaoPedido &) {}

void TF_pedido::bbFinalizaClick()
{
    fechaPedido(true);
}

void TF_pedido::bbSalvarClick()
{
    fechaPedido(false);
}

bool TF_pedido::fechaPedido(bool finalizar)
{
    ultimaGravacaoOk_ = false;
    ContextoGravacaoPedido gravacao{dm_, estado_, lista_};
    gravacao.enderecos = &adodtsEndClientes;
    gravacao.carregaEnderecos = [this] { return CarregaEnderecosCliente(); };
    gravacao.imprimePedido = [this](int pedido) { ImprimePedidoAposGravar(*this, pedido); };
    gravacao.imprimeEtiquetas = ImprimeEtiquetasAposGravar;
    if (ParametrosPedido::ligado(param_.HABLOTDIG))
        gravacao.entraNoLoteDigitacao = [this](int pedido, int lote) {
            db::TRyApplicationContextUserData usuario;
            db::TRyApplicationContext::GetUserData(usuario);
            return logistics::AdicionaPedidoLote(dm_.Connection(), lote, pedido,
                                                 {u"PEDIDO DE VENDA"_s, usuario.name});
        };
    preparaGravacao(gravacao);
    const bool novo = lista_.NovoPedido();
    const ResultadoFechamentoPedido r = comContextoVerificacao([&](ContextoVerificacaoPedido &ctx) {
        const auto grava = [&] {
            // The window's inputs as they stand once the checks have passed.
            gravacao.observacao = DBEdit8->text();
            gravacao.filialJanela = ctx.filialJanela.toInt();
            gravacao.clienteDigitado = ctx.clienteDigitado;
            return GravaPedido(gravacao);
        };
        return finalizar ? FinalizarPedido(ctx, grava) : SalvarPedido(ctx, grava);
    });
    binder_->load();
    mostraDataEntrega();
    if (r == ResultadoFechamentoPedido::Gravado) {
        btnDesbloqPed->setEnabled(false);
        ReiniciaBotaoDesbloqueio();
        lblMargemPedido->setText(u"0,00"_s);
        Epreco->clear();
        BitBtn1->setEnabled(false);
        btnDocumentoRelacional->setVisible(false);
        // The items are read again with the first one current: its stock, not the last typed.
        db::Dataset &itens = dm_.tbPed_item;
        abreEstoqueFilial(itens.Active() && !itens.IsEmpty() ? itemAtual().COD_PROD : 0);
    }
    const bool gravado = r == ResultadoFechamentoPedido::Gravado;
    ultimaGravacaoOk_ = gravado;
    // A changed order is done once saved; the broker wizard takes the window back either way.
    if ((gravado && !novo) || estado_.OperacaoBrokerAtiva)
        close();
    return gravado;
}

void TF_pedido::preparaProximoPedido(bool aposSalvar)
{
    // The clerk sees the order saved and its number; the next order is the list's "Novo".
    if (aposSalvar && !estado_.OperacaoBrokerAtiva && mantemPedidoGravado())
        return;
    dbcod_cli->setEnabled(true);
    const int filial = dblcboxFil->currentIndex() < 0 ? 0 : dblcboxFil->currentData().toInt();
    PreparaProximoPedido(dm_, estado_, param_, filial, aposSalvar);
    binder_->load();
    mostraDataEntrega();
    mostraTotalPedido(0);
    if (!aposSalvar || !estado_.OperacaoBrokerAtiva)
        dbcod_cli->setFocus();
    CarregaLoteDigitacao();
    binder_->load();
    CarregaLotesValidadeManuais();
}

bool TF_pedido::mantemPedidoGravado()
{
    const int numero = estado_.NumeroPedidoGravado;
    if (numero <= 0)
        return false;
    db::Dataset &pedido = dm_.tbPedido;
    if (editing())
        pedido.Cancel();
    pedido.Close();
    pedido.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    pedido.ParamByName(u"COD_PED"_s).SetValue(numero);
    pedido.Open();
    if (pedido.IsEmpty())
        return false;
    // Another workstation that took it at once keeps it (after the message): the window goes
    // on to the next new order.
    if (!AbrePedidoExistente(dm_, estado_, lista_))
        return false;
    if (dm_.tbPed_item.Active())
        dm_.tbPed_item.Close();
    dm_.tbPed_item.Open();
    listaJanela_->pedidoGravadoEmTela = true;
    novo_ = false;
    pedido.Edit();
    estado_.ModoAberturaPedido = u"2"_s;
    estado_.AtendInternoInicial = pedido.FieldByName(u"FLAG"_s).AsString();
    clienteFixado_ = true;
    dbcod_cli->setEnabled(false);
    bbI_prod->setVisible(true);
    inclusaoTag_ = 0;
    ListaVasilhames.CarregaVasilhamesPedido(ItensDoPedido(dm_.tbPed_item), dm_.Connection(),
                                            db::currentCompany());
    lbltotal->setText(RestauraTotalPedido(pedido));
    CarregaEnderecosCliente();
    binder_->load();
    mostraDataEntrega();
    CarregaLotesValidadeManuais();
    devolveRodape();
    bbFinaliza->setFocus();
    return true;
}

void TF_pedido::actDesbloqPDExecute()
{
    if (!editing())
        return;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // The button is enabled only for users with the right, but the action is reachable anyway.
    if (!UsuarioLiberaTipoMovimento(dm_.Connection(), db::currentCompany(), usuario.userCode)) {
        MensagemSistema(MensagemSemPermissaoTipoMovimento(), u"I"_s);
        return;
    }
    if (!PreparaDesbloqueioTipoMovimento(dm_.tbPedido))
        return;
    ExibeDesbloqueioTipoMovimento(dm_.Connection(), estado_, dm_.tbPedido, usuario, this);
    binder_->load();
}

} // namespace tarvo::sales
