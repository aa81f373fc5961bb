#include "sales/ui/sales_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "sales/ui/f_cancela.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/frm_central_cliente.h"
#include "sales/ui/frm_cliente_cadastro.h"
#include "sales/ui/frm_imp_grafica_ped_venda.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"
#include "sales/ui/frm_pesq_itinerario.h"
#include "sales/ui/frm_pesq_lista_preco.h"
#include "sales/ui/frm_totais_pedido.h"
#include "sales/ui/janelas_presenca_pedidos.h"
#include "sales/ui/tf_orcamentos_vcusto.h"
#include "sales/ui/frm_evento_roma.h"
#include "sales/ui/frm_assistente_composicao_kit.h"
#include "sales/ui/frm_copia_ped.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/saida_relatorio_pedido.h"
#include "sales/ui/frm_envia_ped_venda.h"
#include "sales/ui/frm_desbloqueio.h"
#include "sales/ui/frm_data.h"
#include "sales/ui/frm_central_faturamento.h"
#include "sales/ui/frm_integracao_fv.h"
#include "sales/ui/frm_integracao_fv_edi.h"

namespace tarvo::sales {

void registerSalesWindows()
{
    // Modal: the opener runs it and reads the chosen customer.
    registerFormClass(QStringLiteral("TF_conCliente"),
                      []() -> QWidget * { return new TF_conCliente(); });
    registerFormClass(QStringLiteral("TF_cancela"), []() -> QWidget * {
        return new TF_cancela(db::TRyApplicationContext::ADOConnection());
    });
    // The order list opens the order entry window itself (TF_pedido works on the list's data
    // module and asks the list for its lock).
    registerFormClass(QStringLiteral("TF_orcamentos"),
                      []() -> QWidget * { return new TF_orcamentos(); });
    registerFormClass(QStringLiteral("TF_orcamentos_vcusto"),
                      []() -> QWidget * { return new TF_orcamentos_vcusto(); });
    registerFormClass<TfrmCentralCliente>(QStringLiteral("TfrmCentralCliente"));
    registerFormClass(QStringLiteral("TfrmImpGraficaPedVenda"),
                      []() -> QWidget * { return new TfrmImpGraficaPedVenda(); });
    registerFormClass(QStringLiteral("TfrmImpGraficaPedVenda2"),
                      []() -> QWidget * { return new TfrmImpGraficaPedVenda2(); });
    // The small searches and the order totals: their callers show them modally and read the
    // choice back.
    registerFormClass(QStringLiteral("TfrmPesqCadLotPed"), []() -> QWidget * {
        return new TfrmPesqCadLotPed(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmPesqItinerario"), []() -> QWidget * {
        return new TfrmPesqItinerario(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmPesqListaPreco"), []() -> QWidget * {
        return new TfrmPesqListaPreco(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmTotaisPedido"),
                      []() -> QWidget * { return new TfrmTotaisPedido(); });
    // The main menu's "Clientes": the full customer register.
    registerFormClass(QStringLiteral("TfrmCliente"), []() -> QWidget * {
        return new TfrmClienteCadastro(db::TRyApplicationContext::ADOConnection());
    });
    // The kit wizard and the order copy: their callers fill the hand-overs first; without an
    // order in the entry window (or one to copy) nothing opens.
    registerFormClass(QStringLiteral("TfrmAssistenteComposicaoKit"), []() -> QWidget * {
        const EntregaAssistenteKit &entrega = AssistenteKitEntregue();
        if (!entrega.pedido)
            return nullptr;
        return new TfrmAssistenteComposicaoKit(*entrega.pedido, entrega);
    });
    registerFormClass(QStringLiteral("TfrmCopiaPed"), []() -> QWidget * {
        if (!CopiaPedidoEntregue().principal.COD_PED || !ListaCopiaPedido())
            return nullptr;
        return new TfrmCopiaPed(*ListaCopiaPedido(), CopiaPedidoEntregue());
    });
    InstalaSaidaRelatorioPedido();
    registerFormClass(QStringLiteral("TfrmEnviaPedVenda"), []() -> QWidget * {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        return new TfrmEnviaPedVenda(db::TRyApplicationContext::ADOConnection(),
                                     db::currentCompany(), user.userCode);
    });
    // The release and date dialogs: their callers set the fields, show them modally and read
    // the result back.
    registerFormClass(QStringLiteral("TfrmDesbloqueio"), []() -> QWidget * {
        return new TfrmDesbloqueio(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmData"), []() -> QWidget * {
        return new TfrmData(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmCentralFaturamento"), []() -> QWidget * {
        return new TfrmCentralFaturamento(db::TRyApplicationContext::ADOConnection());
    });
    // The sales menu's "Força de Vendas": the sales-force order file import.
    registerFormClass(QStringLiteral("TfrmIntegracaoFV"), []() -> QWidget * {
        return new TfrmIntegracaoFV(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmIntegracaoFV_EDI"), []() -> QWidget * {
        return new TfrmIntegracaoFV_EDI(db::TRyApplicationContext::ADOConnection());
    });
}

} // namespace tarvo::sales
