// The order list's reprint of an order: "Pedido de Venda" of the print menu and Alt+I on the
// grid, both through the order print service.

#include "sales/ui/f_orcamentos.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "sales/impressao_grafica_pedido.h"
#include "sales/impressao_pedido.h"
#include "sales/tdm_venda.h"
#include "sales/ui/impressao_grafica_pedido_print.h"

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

bool recusaReimpressao(db::Database &db, int usuario)
{
    if (PodeReimprimirPedido(db, db::currentCompany(), usuario))
        return false;
    MensagemSistema(u"Usuário não tem permissão para reimprimir Pedido de Venda."_s, u"I"_s);
    return true;
}

} // namespace

void TF_orcamentos::Pedido1Click()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    if (recusaReimpressao(dm_->Connection(), user.userCode))
        return;
    // The range and load dialog comes with the picking and label prints.
    rotinaIndisponivel();
}

void TF_orcamentos::ImprimePedidoAtual()
{
    if (!adodtsPedidos.Active() || adodtsPedidos.IsEmpty()) {
        MensagemSistema(u"Posicione um pedido para impressão!"_s, u"I"_s);
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    db::Database &db = dm_->Connection();
    if (recusaReimpressao(db, user.userCode))
        return;
    const int company = db::currentCompany();
    const int pedido = adodtsPedidos.FieldByName(u"COD_PED"_s).AsInteger();
    const std::optional<ContextoImpressaoPedido> contexto =
        ContextoImpressaoDoPedido(db, company, pedido, user.userCode);
    if (!contexto)
        return;
    ImprimePedidoVenda(*contexto, [&](const QString &) {
        const QString modelo = ModeloImpressaoAposGravar(LeParametrosImpressaoGrafica(db));
        if (!modelo.isEmpty())
            EmitePedidoGrafico(db, company, pedido, modelo,
                               ModeloImprimeUsuario(modelo) ? user.name : QString());
    });
}

} // namespace tarvo::sales
