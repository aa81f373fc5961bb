#include "stock/ui/stock_windows.h"

#include "barcode/barcode_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "stock/average_cost_closing.h"
#include "stock/branch_transfer_entry.h"
#include "stock/classification.h"
#include "stock/entry_reports.h"
#include "stock/grouped_stock_reports.h"
#include "stock/movements_since_closing.h"
#include "stock/receipt_by_product_report.h"
#include "stock/receipts_report.h"
#include "stock/sale_kits.h"
#include "stock/sif_load_sheet.h"
#include "stock/sif_reports.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/f_gera_filizola.h"
#include "stock/ui/f_produtos.h"
#include "stock/ui/f_side_register.h"
#include "stock/ui/frm_acompanhamento_validade.h"
#include "stock/ui/frm_ajuste_manual_validade.h"
#include "stock/ui/frm_arvore_produtos.h"
#include "stock/ui/frm_atualiza_fiscal.h"
#include "stock/ui/frm_classif_manip_prod.h"
#include "stock/ui/frm_cons_movimentacao.h"
#include "stock/ui/frm_nf_conhecimento_transp.h"
#include "stock/ui/frm_edi_fornec.h"
#include "stock/ui/frm_fechto_est_custo_medio.h"
#include "stock/ui/frm_deptos.h"
#include "stock/ui/frm_local.h"
#include "stock/ui/frm_processamentos.h"
#include "stock/ui/frm_recebimento_por_prod.h"
#include "stock/ui/frm_rel_recbto_fornec.h"
#include "stock/ui/frm_secao.h"
#include "stock/ui/frm_sub_categoria.h"
#include "stock/ui/frm_transacao_avulsa.h"
#include "stock/ui/frmrpt_rel_est_valor_data.h"
#include "stock/ui/frmrpt_rel_est_valorizado.h"
#include "stock/ui/frmrptrel_prod_set_est.h"
#include "stock/ui/frmrptrel_recebimentos.h"
#include "stock/ui/rpt_rel_estoq_empenho.h"
#include "stock/ui/rptrel_controle_sif_entradas.h"
#include "stock/ui/rptrel_controle_sif_romaneio.h"
#include "stock/ui/rptrel_controle_sif_saidas.h"
#include "stock/ui/rptrel_ent_prod_s_movto.h"
#include "stock/ui/rptrel_est_custo_medio.h"
#include "stock/ui/rptrel_etiquetas_peso.h"
#include "stock/ui/rptrel_movto_estoq_fis_ult_fechto.h"
#include "stock/valued_stock_at_date.h"

namespace tarvo::stock {

namespace {

std::function<Tdm_est *()> &programStockModuleSource()
{
    static std::function<Tdm_est *()> source;
    return source;
}

// A new window each time, on the program's connection.
template <typename Form> void registerOnConnection(const QString &className)
{
    registerFormClass(className, []() -> QWidget * {
        return new Form(db::TRyApplicationContext::ADOConnection());
    });
}

// A window that keeps one instance, on the program's connection: the open one is shown again.
template <typename Form> void registerSingle(const QString &className)
{
    registerFormClass(className, ui::fabricaInstanciaUnica(className, []() -> QWidget * {
                          return new Form(db::TRyApplicationContext::ADOConnection());
                      }));
}

} // namespace

void setProgramStockModule(std::function<Tdm_est *()> source)
{
    programStockModuleSource() = std::move(source);
}

Tdm_est *programStockModule()
{
    return programStockModuleSource() ? programStockModuleSource()() : nullptr;
}

void registerStockWindows(SupplierRecordSource suppliers)
{
    // The grouped stock reports and the valued stock at a date: one window of each at a time.
    // The stock menu opens the committed stock report only when VerificaEmpenhoPedidosHabilitado
    // allows it.
    registerSingle<TfrmrptRelEstValorizado>(QStringLiteral("TfrmrptRelEstValorizado"));
    registerSingle<TrptRelEstoqEmpenho>(QStringLiteral("TrptRelEstoqEmpenho"));
    registerSingle<TfrmAcompanhamentoValidade>(QStringLiteral("TfrmAcompanhamentoValidade"));
    registerSingle<TfrmNFConhecimentoTransp>(QStringLiteral("TfrmNFConhecimentoTransp"));
    registerSingle<TfrmrptrelEstValorData>(QStringLiteral("TfrmrptrelEstValorData"));
    // The stock average-cost closing: a new window each time; its report and the movements
    // since the last closing: one at a time.
    registerFormClass(QStringLiteral("TfrmFechtoEstCustoMedio"), []() -> QWidget * {
        auto *window = new TfrmFechtoEstCustoMedio(db::TRyApplicationContext::ADOConnection());
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    registerSingle<TrptrelEstCustoMedio>(QStringLiteral("TrptrelEstCustoMedio"));
    registerSingle<TfrmMovtoEstoqFisUltFechto>(QStringLiteral("TfrmMovtoEstoqFisUltFechto"));
    registerOnConnection<TfrmAtualizaFiscal>(QStringLiteral("TfrmAtualizaFiscal"));
    registerFormClass(QStringLiteral("TfrmRelRecbtoFornec"), [suppliers]() -> QWidget * {
        return new TfrmRelRecbtoFornec(db::TRyApplicationContext::ADOConnection(),
                                       suppliers ? suppliers() : nullptr);
    });
    // On the program's stock module's product record (setProgramStockModule).
    registerFormClass(QStringLiteral("TF_consMovim"), []() -> QWidget * {
        return new TF_consMovim(db::TRyApplicationContext::ADOConnection(), nullptr);
    });
    registerOnConnection<TF_gera_filizola>(QStringLiteral("TF_gera_filizola"));
    // On the program's stock module when one was given (setProgramStockModule).
    registerFormClass(QStringLiteral("TF_consProd"), []() -> QWidget * {
        auto *window = new TF_consProd(nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    registerSideRegisterWindows();
    // Processing and manual validity adjustment: one instance each, shown again when open.
    registerSingle<TfrmProcessamentos>(QStringLiteral("TfrmProcessamentos"));
    registerSingle<TfrmAjusteManualValidade>(QStringLiteral("TfrmAjusteManualValidade"));
    registerManualEntryExitWindows();
    // Classification and manipulation: one instance, shown again when open.
    registerSingle<TfrmClassifManipProd>(QStringLiteral("TfrmClassifManipProd"));
    // One kit window at a time, on the program's stock module when one was given.
    registerFormClass(
        QStringLiteral("TfrmArvoreProdutos"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmArvoreProdutos"), []() -> QWidget * {
            return new TfrmArvoreProdutos(programStockModule());
        }));
    // The merchandise hierarchy registers: one instance each, shown again when open.
    registerSingle<TfrmDeptos>(QStringLiteral("TfrmDeptos"));
    registerSingle<TfrmSecao>(QStringLiteral("TfrmSecao"));
    registerSingle<TfrmLocal>(QStringLiteral("TfrmLocal"));
    registerSingle<TfrmSubCategoria>(QStringLiteral("TfrmSubCategoria"));
    registerOnConnection<TF_Produtos>(QStringLiteral("TF_Produtos"));
    // One EDI window at a time: the open one is shown again.
    registerSingle<TfrmEDIFornec>(QStringLiteral("TfrmEDIFornec"));
    // One at a time; the product lookup's choice comes from the program's stock module.
    registerFormClass(
        QStringLiteral("TrptrelEtiquetasPeso"),
        ui::fabricaInstanciaUnica(QStringLiteral("TrptrelEtiquetasPeso"), []() -> QWidget * {
            Tdm_est *est = programStockModule();
            return new TrptrelEtiquetasPeso(db::TRyApplicationContext::ADOConnection(),
                                            est ? &est->tbProd : nullptr);
        }));
    // The sector, receipts, slow-selling and receipt-by-product reports: one at a time each.
    registerSingle<TfrmrptrelProdSetEst>(QStringLiteral("TfrmrptrelProdSetEst"));
    registerSingle<TfrmrptrelRecebimentos>(QStringLiteral("TfrmrptrelRecebimentos"));
    registerFormClass(
        QStringLiteral("TrptrelEntProdSMovto"),
        ui::fabricaInstanciaUnica(QStringLiteral("TrptrelEntProdSMovto"), []() -> QWidget * {
            Tdm_est *est = programStockModule();
            return new TrptrelEntProdSMovto(db::TRyApplicationContext::ADOConnection(),
                                            est ? &est->tbProd : nullptr);
        }));
    registerFormClass(QStringLiteral("TfrmRecebimentoPorProd"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmRecebimentoPorProd"),
                                                [suppliers]() -> QWidget * {
                                                    return new TfrmRecebimentoPorProd(
                                                        db::TRyApplicationContext::ADOConnection(),
                                                        suppliers ? suppliers() : nullptr);
                                                }));
    // The inspection-service controls of entries, exits and delivery loads: one at a time each.
    registerSingle<TrptrelControleSIFEntradas>(QStringLiteral("TrptrelControleSIFEntradas"));
    registerSingle<TrptrelControleSIFSaidas>(QStringLiteral("TrptrelControleSIFSaidas"));
    registerSingle<TrptrelControleSIFRomaneio>(QStringLiteral("TrptrelControleSIFRomaneio"));
}

} // namespace tarvo::stock
