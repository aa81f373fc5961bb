#include "commercial/ui/commercial_windows.h"

#include "commercial/cadastro_clientes.h"
#include "commercial/dialogos_cliente.h"
#include "commercial/ficha_cadastral.h"
#include "commercial/ui/frm_abertura_lote_dig.h"
#include "commercial/ui/frm_acompanhamento_local_ped.h"
#include "commercial/ui/frm_aju_seq.h"
#include "commercial/ui/frm_b2b_ativ_logins.h"
#include "commercial/ui/frm_b2b_parametros.h"
#include "commercial/ui/frm_baixa_consignado.h"
#include "commercial/ui/frm_blq_vda_tit_vcd.h"
#include "commercial/ui/frm_class_cli.h"
#include "commercial/ui/frm_cli_manut_relacionamento.h"
#include "commercial/ui/frm_cliente_pdv.h"
#include "commercial/ui/frm_conf_ava_cli.h"
#include "commercial/ui/frm_contrato_comercial.h"
#include "commercial/ui/frm_corte.h"
#include "commercial/ui/frm_cpg.h"
#include "commercial/ui/frm_equip_exposicao.h"
#include "commercial/ui/frm_feriados.h"
#include "commercial/ui/frm_ficha_cadastral.h"
#include "commercial/ui/frm_historico_credito.h"
#include "commercial/ui/frm_inativ_cli.h"
#include "commercial/ui/frm_layout_pedido_venda.h"
#include "commercial/ui/frm_motivo_n_venda.h"
#include "commercial/ui/frm_oco_romaneio.h"
#include "commercial/ui/frm_param_unilever.h"
#include "commercial/ui/frm_precadastro_clientes.h"
#include "commercial/ui/frm_promotor_vendas.h"
#include "commercial/ui/frm_rot_vis_ajuste.h"
#include "commercial/ui/frm_sep_mercadorias.h"
#include "commercial/ui/frm_substitui_clientes.h"
#include "commercial/ui/frm_supervisor_vda.h"
#include "commercial/ui/frm_tipo_mov_venda.h"
#include "commercial/ui/frm_troca_vendedor.h"
#include "commercial/ui/rpt_imp_rot_visitas.h"
#include "commercial/ui/tf_cidades.h"
#include "commercial/ui/tf_clientes.h"
#include "commercial/ui/tf_fichacli.h"
#include "commercial/ui/tf_vendas.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/form_registry.h"
#include "sales/ui/janelas_cliente_pedido.h"

#include <QLabel>

namespace tarvo::commercial {

void registerCommercialWindows()
{
    registerFormClass<TfrmCPG>(QStringLiteral("TfrmCPG"));
    registerFormClass<TfrmCorte>(QStringLiteral("TfrmCorte"));
    registerFormClass<TfrmFeriados>(QStringLiteral("TfrmFeriados"));
    registerFormClass<TfrmContratoComercial>(QStringLiteral("TfrmContratoComercial"));
    registerFormClass<TfrmSupervisorVda>(QStringLiteral("TfrmSupervisorVda"));
    registerFormClass<TfrmPromotorVendas>(QStringLiteral("TfrmPromotorVendas"));
    registerFormClass<TfrmClassCli>(QStringLiteral("TfrmClassCli"));
    registerFormClass<TfrmMotivoNVenda>(QStringLiteral("TfrmMotivoNVenda"));
    registerFormClass<TfrmEquipExposicao>(QStringLiteral("TfrmEquipExposicao"));
    registerFormClass<TfrmLayoutPedidoVenda>(QStringLiteral("TfrmLayoutPedidoVenda"));
    // A new window at every opening.
    registerFormClass(QStringLiteral("TfrmTipoMovVenda"), []() -> QWidget * {
        return new TfrmTipoMovVenda(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass<TF_vendas>(QStringLiteral("TF_vendas"));
    registerFormClass<TF_cidades>(QStringLiteral("TF_cidades"));
    registerFormClass<TfrmInativCli>(QStringLiteral("TfrmInativCli"));
    registerFormClass<TfrmTrocaVendedor>(QStringLiteral("TfrmTrocaVendedor"));
    registerFormClass<TfrmSubstituiClientes>(QStringLiteral("TfrmSubstituiClientes"));
    registerFormClass<TfrmPreCadastroClientes>(QStringLiteral("TfrmPreCadastroClientes"));
    registerFormClass<TfrmClientePDV>(QStringLiteral("TfrmClientePDV"));
    registerFormClass<TF_fichacli>(QStringLiteral("TF_fichacli"));
    registerFormClass<TF_Clientes>(QStringLiteral("TF_Clientes"));
    registerFormClass<TfrmFichaCadastral>(QStringLiteral("TfrmFichaCadastral"));
    registerFormClass<TfrmRotVisAjuste>(QStringLiteral("TfrmRotVisAjuste"));
    registerFormClass<TrptImpRotVisitas>(QStringLiteral("TrptImpRotVisitas"));
    registerFormClass<TfrmAberturaLoteDig>(QStringLiteral("TfrmAberturaLoteDig"));
    registerFormClass<TfrmAjuSeq>(QStringLiteral("TfrmAjuSeq"));
    registerFormClass<TfrmSepMercadorias>(QStringLiteral("TfrmSepMercadorias"));
    registerFormClass<TfrmBaixaConsignado>(QStringLiteral("TfrmBaixaConsignado"));
    registerFormClass<TfrmAcompanhamentoLocalPed>(QStringLiteral("TfrmAcompanhamentoLocalPed"));
    registerFormClass<Tfrm_OcoRomaneio>(QStringLiteral("Tfrm_OcoRomaneio"));
    // The main menu's "DoD2O - Parâmetros".
    registerFormClass<TfrmB2BParametros>(QStringLiteral("TfrmB2BParametros"));
    // The main menu's "Unilever - Parâmetros".
    registerFormClass<TfrmParamUnilever>(QStringLiteral("TfrmParamUnilever"));
    // The main menu's "DoD2O - Ativação Logins".
    registerFormClass<TfrmB2BAtivLogins>(QStringLiteral("TfrmB2BAtivLogins"));

    // The order entry's customer windows.
    sales::JanelasClientePedido janelas;
    janelas.BloqueioVenda = [](db::Dataset &vencidos, db::Dataset &abertos, const QString &caption,
                               const QString &mensagem, const QString &qtdVencidos,
                               const QString &qtdAbertos, QWidget *parent) {
        TfrmBlqVdaTitVcd w(vencidos, abertos, parent);
        if (!caption.isEmpty())
            w.setWindowTitle(caption);
        w.lblMensagem->setText(mensagem);
        w.lblQtdTitVcd->setText(qtdVencidos);
        w.lblQtdTitAbe->setText(qtdAbertos);
        w.exec();
    };
    janelas.HistoricoCredito = [](db::Database &db, int customer, QWidget *parent) {
        TfrmHistoricoCredito w(db, customer, parent);
        w.exec();
    };
    janelas.FichaCadastral = [](db::Database &db, int company, int customer, QWidget *parent) {
        const auto dados = DadosFichaCadastralCliente(db, company, customer);
        if (!dados) {
            MensagemSistema(QStringLiteral("Código de cliente não encontrado!"),
                            QStringLiteral("I"));
            return;
        }
        report::ShowPreview(MontaFichaCadastral(*dados, false), QStringLiteral("Ficha Cadastral"),
                            parent);
    };
    janelas.ManutencaoRelacionamento = [](db::Database &db, int company,
                                          QList<sales::PostCliente> &posts, QWidget *parent) {
        // The window works on a pending batch: the register's posts are put in one, and what
        // is left after the window is the register's list again.
        db::Dataset rel(db);
        PreparaRelacionamentoClientes(rel);
        rel.ParamByName(QStringLiteral("COD_EMP")).SetValue(company);
        rel.ParamByName(QStringLiteral("COD_CLI")).SetValue(-1);
        rel.Open();
        for (int i = 0; i < posts.size(); ++i) {
            const sales::PostCliente &p = posts.at(i);
            rel.Append();
            for (const auto &[campo, valor] :
                 {std::pair{"COD_EMP", QVariant(company)}, std::pair{"COD_CLI", QVariant(-1)},
                  std::pair{"COD_MSG", QVariant(i + 1)}, std::pair{"USUARIO", QVariant(p.usuario)},
                  std::pair{"DATAHORA", QVariant(p.dataHora)},
                  std::pair{"MSG", QVariant(p.mensagem)}, std::pair{"SISTEMA", p.sistema},
                  std::pair{"NOME_USUARIO", QVariant(p.nomeUsuario)}})
                rel.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
            rel.Post();
        }
        if (!TfrmCliManutRelacionamento::Executa(db, rel, parent))
            return false;
        QList<sales::PostCliente> restantes;
        for (rel.First(); !rel.Eof(); rel.Next())
            restantes << sales::PostCliente{
                rel.FieldByName(QStringLiteral("USUARIO")).AsInteger(),
                db::toDateTime(rel.FieldByName(QStringLiteral("DATAHORA")).Value()),
                rel.FieldByName(QStringLiteral("MSG")).AsString(),
                rel.FieldByName(QStringLiteral("SISTEMA")).Value(),
                rel.FieldByName(QStringLiteral("NOME_USUARIO")).AsString()};
        rel.CancelUpdates();
        posts = restantes;
        return true;
    };
    janelas.ConfiguracaoAvancada = [](db::Database &db, int company, db::Dataset &cliente,
                                      QWidget *parent) {
        // The payables' expense accounts of the company, by description.
        db::Dataset contas(db);
        contas.setSql(QStringLiteral("SELECT COD_CONTA, DESCRICAO FROM CP_CONTASDESP WHERE"
                                     " COD_EMP = ? ORDER BY DESCRICAO") +
                      db::textCollationClause(db.engine()));
        contas.setParams({company});
        contas.Open();
        TfrmConfAvaCli w(cliente, contas, parent);
        w.exec();
    };
    sales::InstalaJanelasClientePedido(std::move(janelas));
}

} // namespace tarvo::commercial
