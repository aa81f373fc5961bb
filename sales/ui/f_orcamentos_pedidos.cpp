// The order list's actions on one order or on the listed ones: the situation moves (F12 and the
// two batch buttons), the release of a stale lock, the double click, 'Alterar' by number and
// the reopening of a finalised order. The rules are in sales/trava_pedido.h,
// sales/situacao_pedido.h, sales/estorno_pedido.h and sales/abertura_pedido.h.

#include "sales/ui/f_orcamentos.h"

#include "framework/app/rights.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"
#include "sales/abertura_pedido.h"
#include "sales/cliente_pedido.h"
#include "sales/estorno_pedido.h"
#include "sales/kits_pedido.h"
#include "sales/parametros_venda.h"
#include "sales/situacao_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/trava_pedido.h"
#include "sales/ui/f_orcamentos_atendimento.h"
#include "sales/ui/f_pedido.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

QString campo(db::Dataset &d, const char16_t *nome)
{
    const db::Field *f = d.FindField(QString::fromUtf16(nome));
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

DireitosPedidoUsuario TF_orcamentos::direitosUsuario() const
{
    return DireitosPedidoUsuario::le(dm_->Connection(), db::currentCompany(), usuarioAtual());
}

bool TF_orcamentos::AbrePedido(int company, int order)
{
    return sales::AbrePedido(*dm_, company, order, usuario_.vendedor);
}

bool TF_orcamentos::BloqueiaConcorrenciaDePedido(int order)
{
    return sales::BloqueiaConcorrenciaDePedido(dm_->Connection(), db::currentCompany(), order);
}

bool TF_orcamentos::VerificaPermissaoAlteracao()
{
    return sales::VerificaPermissaoAlteracao(direitosUsuario());
}

bool TF_orcamentos::VerificaUsuarioEmProcesso(int order)
{
    if (sales::VerificaUsuarioEmProcesso(dm_->Connection(), db::currentCompany(), order,
                                         direitosUsuario()))
        return true;
    RadioButton2Click();
    return false;
}

bool TF_orcamentos::VerificaNotaFiscalPedido(int company, int order)
{
    // The early refusal; the reopening asks again inside its own transaction.
    const std::optional<int> lanc = LancamentoFiscalPedido(dm_->Connection(), company, order);
    if (!lanc)
        return true;
    MensagemSistema(MensagemPedidoComLancamentoFiscal(*lanc), u"I"_s);
    return false;
}

bool TF_orcamentos::podeMoverSituacoes()
{
    // The batch buttons check the right themselves, not only by being visible.
    if (!VerificaAcessoRotina(dm_->Connection(), db::currentCompany(), usuarioAtual(),
                              u"Vendas"_s, 1, 2, ItemDireitoLista::Situacoes))
        return false;
    if (direitosUsuario().HAB_ALT_SIT_PEDIDO == u"N"_s) {
        MensagemSistema(u"Usuário não possui permissão para alterar situação do Pedido. "
                        "\rOperação cancelada!"_s,
                        u"I"_s);
        return false;
    }
    return true;
}

void TF_orcamentos::separaExecute()
{
    if (!podeAlterarSituacao_ || !adodtsPedidos.Active() || adodtsPedidos.IsEmpty())
        return;
    const int company = db::currentCompany();
    const int order = adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
    if (campo(adodtsPedidos, u"APELIDO_TIPO_MOVTO") == u"PED RASCUNHO AFV"_s) {
        MensagemSistema(u"Pedido Rascunho AFV não pode ser separado!\rOperação cancelada."_s,
                        u"I"_s);
        return;
    }
    if (campo(adodtsPedidos, u"PED_BLOQUEADO_TPMOVTO") == u"S"_s) {
        MensagemSistema(u"Pedido está bloqueado pelo tipo de movimento informado.\rRealize o "
                        "desbloqueio para alterar a situação do pedido"_s,
                        u"I"_s);
        return;
    }
    const DireitosPedidoUsuario direitos = direitosUsuario();
    if (direitos.HAB_ALT_SIT_PEDIDO == u"N"_s) {
        MensagemSistema(u"Usuário não possui permissão para alterar situação do Pedido. "
                        "\rOperação cancelada!"_s,
                        u"I"_s);
        return;
    }
    if (direitos.BLOQ_ALT_EMPROCESSO != u"N"_s && !VerificaUsuarioEmProcesso(order))
        return;
    // The move is conditional on the situation the list shows and on a free lock.
    const QString shown = campo(adodtsPedidos, u"SITUACAO");
    const QString next = ProximaSituacaoSeparacao(shown);
    if (!next.isEmpty()) {
        MudancaSituacao m;
        m.company = company;
        m.order = order;
        m.de = shown;
        m.para = next;
        const RetornoSituacao r = AlteraSituacaoPedido(dm_->Connection(), m);
        if (r.resultado == ResultadoSituacao::FalhaStatus) {
            MensagemSistema(PrefixoFalhaStatusPedido() + r.erro, u"E"_s);
        } else if (r.resultado == ResultadoSituacao::NaoAlterada) {
            const auto trava = LeTravaPedido(dm_->Connection(), company, order);
            const QString held = trava ? MensagemPedidoTravado(*trava, order) : QString();
            MensagemSistema(held.isEmpty()
                                ? u"A situação do pedido %1 foi alterada em outra estação. "
                                  "Operação cancelada."_s.arg(order)
                                : held,
                            u"I"_s);
        }
    }
    RadioButton2Click();
}

void TF_orcamentos::moveTodos(const QString &para, const QString &pergunta,
                              const QString &prefixoFalha)
{
    if (!podeMoverSituacoes())
        return;
    if (!ConfirmacaoSistema(pergunta, u"S"_s))
        return;
    QList<LinhaSituacao> linhas;
    const int atual = adodtsPedidos.Active() ? adodtsPedidos.RecNo() : 0;
    if (adodtsPedidos.Active())
        for (adodtsPedidos.First(); !adodtsPedidos.Eof(); adodtsPedidos.Next())
            linhas.append({adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger(),
                           campo(adodtsPedidos, u"SITUACAO"),
                           campo(adodtsPedidos, u"PED_BLOQUEADO_TPMOVTO"),
                           campo(adodtsPedidos, u"APELIDO_TIPO_MOVTO")});
    const std::optional<int> lote = LoteDigitacaoAtualLista();
    MoveTodosPedidos(dm_->Connection(), db::currentCompany(), linhas, para, lote, prefixoFalha);
    RadioButton2Click();
    if (atual > 0 && adodtsPedidos.Active() && atual <= adodtsPedidos.RecordCount())
        adodtsPedidos.SetRecNo(atual);
}

void TF_orcamentos::ToolButton2Click()
{
    moveTodos(u"S"_s, u"Tem certeza que deseja colocar todos os pedidos em separação?"_s,
              PrefixoFalhaStatusPedido());
}

void TF_orcamentos::btnTodosEmProcessoClick()
{
    moveTodos(u"P"_s,
              u"Tem certeza que deseja colocar todos os pedidos para a situação Em Processo?"_s,
              u"Não foi possível atualizar o retorno do pedido.  Mensagem Original : "_s);
}

void TF_orcamentos::ToolButton3Click()
{
    if (!VerificaAcessoRotina(dm_->Connection(), db::currentCompany(), usuarioAtual(),
                              u"Vendas"_s, 1, 2, ItemDireitoLista::Desbloquear))
        return;
    const std::optional<int> numero =
        PerguntaInteiro(u"Numero do pedido de venda"_s, u"Pesquisa"_s, 0);
    if (!numero || *numero <= 0)
        return;
    const int company = db::currentCompany();
    if (!AbrePedido(company, *numero))
        return;
    if (campo(dm_->tbPedido, u"STATUS_PED") == u"H"_s) {
        MensagemSistema(u"Pedido de venda está bloqueado pela rotina Central de Faturamento. "
                        "Não pode ser desbloqueado nesta tela."_s,
                        u"I"_s);
        return;
    }
    const auto antes = DesbloqueiaPedido(dm_->Connection(), company, usuarioAtual(), *numero);
    // The clerk sees whose lock was released.
    if (antes && antes->status == u"B"_s && !antes->usuario.isEmpty()) {
        QString dono = antes->usuario;
        if (!antes->estacao.isEmpty())
            dono += u" na estação "_s + antes->estacao;
        if (!antes->desde.isEmpty())
            dono += u" desde "_s + antes->desde;
        MensagemSistema(u"Pedido %1 desbloqueado. Estava aberto por %2."_s.arg(*numero).arg(dono),
                        u"I"_s);
    }
    RadioButton2Click();
}

bool TF_orcamentos::clienteUsavel()
{
    if (VerificaClienteGeraVendaCR(dm_->Connection(),
                                   dm_->tbPedido.FieldByName(u"COD_CLI"_s).AsInteger(),
                                   db::currentCompany()))
        return true;
    MensagemSistema(u"Cliente não pode ser utilizado nesta rotina, utilize janela de movimentação"_s,
                    u"E"_s);
    return false;
}

bool TF_orcamentos::recusaBloqueioOuSeparacao(const DireitosPedidoUsuario &direitos)
{
    db::Dataset &pedido = dm_->tbPedido;
    if (campo(pedido, u"PED_BLOQUEADO_TPMOVTO") == u"S"_s &&
        direitos.HAB_LIB_FAT_TP_MOVTO == u"N"_s) {
        MensagemSistema(u"Pedido de venda está bloqueado, e seu usuário não possui acesso\rao "
                        "desbloqueio por tipo de movimento. Alteração cancelada!"_s,
                        u"I"_s);
        return true;
    }
    const QString situacao = campo(pedido, u"SITUACAO");
    if ((situacao == u"S"_s || situacao == u"P"_s) && direitos.HAB_ALT_PED_SEP_PRO == u"N"_s) {
        MensagemSistema(u"Usuário não possui permissão para alterar Pedido em Separação/Processo. "
                        "\rAlteração cancelada!"_s,
                        u"I"_s);
        return true;
    }
    return false;
}

bool TF_orcamentos::abreSeparacaoSeEmProcesso(int order)
{
    if (ParametrosVenda::le(dm_->Connection()).HAB_SEPARAUTOMAT != u"S"_s ||
        campo(dm_->tbPedido, u"SITUACAO") != u"P"_s || !HabSepAutomatizada())
        return false;
    // The picking window works on the list's row of the order.
    if (!adodtsPedidos.Active() || !adodtsPedidos.Locate(u"COD_PED"_s, order))
        return false;
    AbreSeparacaoAutomatizada();
    return true;
}

void TF_orcamentos::dbGridMainDblClick()
{
    if (pedido_) {
        pedido_->activateWindow();
        return;
    }
    if (!adodtsPedidos.Active() || adodtsPedidos.IsEmpty())
        return;
    const int company = db::currentCompany();
    const int order = adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
    if (!AbrePedido(company, order))
        return;
    const DireitosPedidoUsuario direitos = direitosUsuario();
    if (!sales::VerificaPermissaoAlteracao(direitos))
        return;
    if (BloqueiaConcorrenciaDePedido(order)) {
        RadioButton2Click();
        return;
    }
    if (!CarregaComposicoesKitPedido(*dm_, order,
                                     dm_->tbPedido.FieldByName(u"COD_DIV"_s).AsInteger()))
        return;
    if (recusaBloqueioOuSeparacao(direitos)) {
        RadioButton2Click();
        return;
    }
    if (!VerificaUsuarioEmProcesso(order))
        return;
    StatusBar1->showMessage(u"Aguarde abertura do pedido de venda..."_s);
    const auto limpa = qScopeGuard([this] { StatusBar1->clearMessage(); });
    if (!clienteUsavel()) {
        RadioButton2Click();
        return;
    }
    if (abreSeparacaoSeEmProcesso(order))
        return;
    abertura_ = AberturaPedido::DuploClique;
    tbalteraClick();
}

void TF_orcamentos::alterarExecute()
{
    if (pedido_) {
        tbaltera->setChecked(false);
        pedido_->activateWindow();
        return;
    }
    tbaltera->setChecked(false);
    const DireitosPedidoUsuario direitos = direitosUsuario();
    if (!sales::VerificaPermissaoAlteracao(direitos))
        return;
    tbCapturaAFV->setEnabled(false);
    const auto reativa = qScopeGuard([this] { tbCapturaAFV->setEnabled(true); });
    std::optional<int> numero;
    {
        // No refresh under the input box; the entry window pauses it again once open.
        QObject pergunta;
        PausaAtualizacao(&pergunta);
        // Digits only: the number is parsed before anything is read.
        numero = PerguntaInteiro(u"Numero do pedido de venda"_s, u"Pesquisa"_s, 0);
    }
    if (!numero || *numero <= 0)
        return;
    const int company = db::currentCompany();
    const int order = *numero;
    const bool encontrado = AbrePedido(company, order);
    if (encontrado && !CarregaComposicoesKitPedido(
                          *dm_, order, dm_->tbPedido.FieldByName(u"COD_DIV"_s).AsInteger()))
        return;
    if (!encontrado) {
        MensagemSistema(u"Pedido de Venda não encontrado"_s, u"E"_s);
        return;
    }
    db::Dataset &pedido = dm_->tbPedido;
    const QString situacao = campo(pedido, u"SITUACAO");
    const auto recusa = [this](const QString &texto, const QString &tipo) {
        MensagemSistema(texto, tipo);
        RadioButton2Click();
    };
    if (situacao == u"F"_s && campo(pedido, u"APELIDO_TIPO_MOVTO") == u"PED RASCUNHO AFV"_s)
        return recusa(u"Pedido Rascunho AFV finalizado, não é permitida reabertura!"_s, u"I"_s);
    if (situacao == u"F"_s && direitos.HAB_REABERTURA_PED == u"N"_s)
        return recusa(u"Usuário não possui privilégio para efetuar reabertura no pedido de venda "
                      "finalizado!"_s,
                      u"I"_s);
    if (BloqueiaConcorrenciaDePedido(order)) {
        RadioButton2Click();
        return;
    }
    if (!clienteUsavel()) {
        RadioButton2Click();
        return;
    }
    if (!AtendimentoCliente()) {
        if (situacao == u"C"_s)
            return recusa(u"Pedido cancelado, alteração não permitida"_s, u"I"_s);
        if (pedido.FieldByName(u"NF"_s).AsInteger() > 0)
            return recusa(u"Pedido gerou NF, alteração não permitida"_s, u"I"_s);
    }
    if (!campo(pedido, u"NUMVENPDV").isEmpty())
        return recusa(u"Origem do Pedido de Venda (PDV) não permite manutenção por esta janela"_s,
                      u"I"_s);
    if (recusaBloqueioOuSeparacao(direitos)) {
        RadioButton2Click();
        return;
    }
    if (!VerificaNotaFiscalPedido(company, order) || !VerificaUsuarioEmProcesso(order))
        return;
    LimpaMarcaReabertura();

    if (AtendimentoCliente() && (situacao == u"F"_s || situacao == u"C"_s)) {
        pagAtendimento->AbreGestaoPedido(order);
        return;
    }
    if (situacao != u"F"_s) {
        if (!AtendimentoCliente() && abreSeparacaoSeEmProcesso(order))
            return;
        abertura_ = AberturaPedido::Alterar;
        tbaltera->setChecked(true);
        pedido.Edit();
        openEntry();
        return;
    }
    reabrePedido(order);
}

void TF_orcamentos::reabrePedido(int order)
{
    if (!ConfirmacaoSistema(u"Pedido de Venda finalizado. Reabre ?"_s, u"S"_s)) {
        RadioButton2Click();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int company = db::currentCompany();
    const RetornoReabertura r =
        ReabrePedidoFinalizado(dm_->Connection(), company, order, user.nickname,
                               DonoTrava::atual());
    if (!r.recusa.isEmpty())
        MensagemSistema(r.recusa, r.tipoRecusa);
    if (r.resultado == ResultadoReabertura::Reaberto && !r.falhaStatus.isEmpty())
        MensagemSistema(PrefixoFalhaStatusPedido() + r.falhaStatus, u"E"_s);
    if (r.resultado != ResultadoReabertura::Reaberto) {
        if (r.resultado == ResultadoReabertura::NaoFinalizado)
            MensagemSistema(u"Pedido de Venda não encontrado"_s, u"E"_s);
        RadioButton2Click();
        return;
    }
    MarcaPedidoReaberto();
    AbrePedido(company, order);
    abertura_ = AberturaPedido::Reabertura;
    tbaltera->setChecked(true);
    dm_->tbPedido.Edit();
    openEntry();
}

} // namespace tarvo::sales
