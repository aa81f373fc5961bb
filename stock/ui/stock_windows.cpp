#include "stock/ui/stock_windows.h"

#include "barcode/barcode_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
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
#include "stock/ui/frm_edi_fornec.h"
#include "stock/ui/frm_fechto_est_custo_medio.h"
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
    registerReceiptsReportRoutine();
    // The grouped stock reports and the valued stock at a date: one window of each at a time.
    // The stock menu opens the committed stock report only when VerificaEmpenhoPedidosHabilitado
    // allows it.
    registerGroupedStockReportRoutines();
    registerValuedStockAtDateRoutine();
    registerFormClass(QStringLiteral("TfrmrptRelEstValorizado"), []() -> QWidget * {
        if (TfrmrptRelEstValorizado *open = TfrmrptRelEstValorizado::instance())
            return open;
        return new TfrmrptRelEstValorizado(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TrptRelEstoqEmpenho"), []() -> QWidget * {
        if (TrptRelEstoqEmpenho *open = TrptRelEstoqEmpenho::instance())
            return open;
        return new TrptRelEstoqEmpenho(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmAcompanhamentoValidade"), []() -> QWidget * {
        if (TfrmAcompanhamentoValidade *open = TfrmAcompanhamentoValidade::instance())
            return open;
        return new TfrmAcompanhamentoValidade(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmrptrelEstValorData"), []() -> QWidget * {
        if (TfrmrptrelEstValorData *open = TfrmrptrelEstValorData::instance())
            return open;
        return new TfrmrptrelEstValorData(db::TRyApplicationContext::ADOConnection());
    });
    registerBranchTransferRoutines();
    registerAverageCostClosingRoutines();
    registerMovementsSinceClosingRoutines();
    // The stock average-cost closing: a new window each time; its report and the movements
    // since the last closing: one at a time.
    registerFormClass(QStringLiteral("TfrmFechtoEstCustoMedio"), []() -> QWidget * {
        auto *window = new TfrmFechtoEstCustoMedio(db::TRyApplicationContext::ADOConnection());
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    registerFormClass(QStringLiteral("TrptrelEstCustoMedio"), []() -> QWidget * {
        if (TrptrelEstCustoMedio *open = TrptrelEstCustoMedio::instance())
            return open;
        return new TrptrelEstCustoMedio(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmMovtoEstoqFisUltFechto"), []() -> QWidget * {
        if (TfrmMovtoEstoqFisUltFechto *open = TfrmMovtoEstoqFisUltFechto::instance())
            return open;
        return new TfrmMovtoEstoqFisUltFechto(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmAtualizaFiscal"), []() -> QWidget * {
        return new TfrmAtualizaFiscal(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmRelRecbtoFornec"), [suppliers]() -> QWidget * {
        return new TfrmRelRecbtoFornec(db::TRyApplicationContext::ADOConnection(),
                                       suppliers ? suppliers() : nullptr);
    });
    // On the program's stock module's product record (setProgramStockModule).
    registerFormClass(QStringLiteral("TF_consMovim"), []() -> QWidget * {
        return new TF_consMovim(db::TRyApplicationContext::ADOConnection(), nullptr);
    });
    registerFormClass(QStringLiteral("TF_gera_filizola"), []() -> QWidget * {
        return new TF_gera_filizola(db::TRyApplicationContext::ADOConnection());
    });
    // On the program's stock module when one was given (setProgramStockModule).
    registerFormClass(QStringLiteral("TF_consProd"), []() -> QWidget * {
        auto *window = new TF_consProd(nullptr);
        window->setAttribute(Qt::WA_DeleteOnClose);
        return window;
    });
    registerSideRegisterWindows();
    // Processing and manual validity adjustment: one instance each, shown again when open.
    registerFormClass(QStringLiteral("TfrmProcessamentos"), []() -> QWidget * {
        return frmProcessamentos
                   ? frmProcessamentos
                   : new TfrmProcessamentos(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmAjusteManualValidade"), []() -> QWidget * {
        return frmAjusteManualValidade
                   ? frmAjusteManualValidade
                   : new TfrmAjusteManualValidade(db::TRyApplicationContext::ADOConnection());
    });
    registerManualEntryExitWindows();
    // One kit window at a time, on the program's stock module when one was given.
    registerSaleKitRoutines();
    // The print of a classification control.
    registerClassificationRoutines();
    // The label relation routine of the classification's label exchange.
    barcode::registerBarcodeRoutines();
    // Classification and manipulation: one instance, shown again when open.
    registerFormClass(QStringLiteral("TfrmClassifManipProd"), []() -> QWidget * {
        return frmClassifManipProd
                   ? frmClassifManipProd
                   : new TfrmClassifManipProd(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmArvoreProdutos"), []() -> QWidget * {
        return frmArvoreProdutos ? frmArvoreProdutos : new TfrmArvoreProdutos(programStockModule());
    });
    // The merchandise hierarchy registers: one instance each, shown again when open.
    registerFormClass(QStringLiteral("TfrmSecao"), []() -> QWidget * {
        return frmSecao ? frmSecao : new TfrmSecao(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmLocal"), []() -> QWidget * {
        return frmLocal ? frmLocal : new TfrmLocal(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmSubCategoria"), []() -> QWidget * {
        return frmSubCategoria ? frmSubCategoria
                               : new TfrmSubCategoria(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TF_Produtos"), []() -> QWidget * {
        return new TF_Produtos(db::TRyApplicationContext::ADOConnection());
    });
    // One EDI window at a time: the open one is shown again.
    registerFormClass(QStringLiteral("TfrmEDIFornec"), []() -> QWidget * {
        if (TfrmEDIFornec *open = TfrmEDIFornec::instance())
            return open;
        return new TfrmEDIFornec(db::TRyApplicationContext::ADOConnection());
    });
    // One at a time; the product lookup's choice comes from the program's stock module.
    registerFormClass(QStringLiteral("TrptrelEtiquetasPeso"), []() -> QWidget * {
        if (TrptrelEtiquetasPeso *open = TrptrelEtiquetasPeso::instance())
            return open;
        Tdm_est *est = programStockModule();
        return new TrptrelEtiquetasPeso(db::TRyApplicationContext::ADOConnection(),
                                        est ? &est->tbProd : nullptr);
    });
    // The sector, receipts, slow-selling and receipt-by-product reports: one at a time each.
    registerEntryReportRoutines();
    registerReceiptByProductRoutine();
    registerFormClass(QStringLiteral("TfrmrptrelProdSetEst"), []() -> QWidget * {
        if (TfrmrptrelProdSetEst *open = TfrmrptrelProdSetEst::instance())
            return open;
        return new TfrmrptrelProdSetEst(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TfrmrptrelRecebimentos"), []() -> QWidget * {
        if (TfrmrptrelRecebimentos *open = TfrmrptrelRecebimentos::instance())
            return open;
        return new TfrmrptrelRecebimentos(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TrptrelEntProdSMovto"), []() -> QWidget * {
        if (TrptrelEntProdSMovto *open = TrptrelEntProdSMovto::instance())
            return open;
        Tdm_est *est = programStockModule();
        return new TrptrelEntProdSMovto(db::TRyApplicationContext::ADOConnection(),
                                        est ? &est->tbProd : nullptr);
    });
    registerFormClass(QStringLiteral("TfrmRecebimentoPorProd"), [suppliers]() -> QWidget * {
        if (TfrmRecebimentoPorProd *open = TfrmRecebimentoPorProd::instance())
            return open;
        return new TfrmRecebimentoPorProd(db::TRyApplicationContext::ADOConnection(),
                                          suppliers ? suppliers() : nullptr);
    });
    // The inspection-service controls of entries, exits and delivery loads: one at a time each.
    registerSifReportRoutines();
    registerSifLoadSheetRoutine();
    registerFormClass(QStringLiteral("TrptrelControleSIFEntradas"), []() -> QWidget * {
        if (TrptrelControleSIFEntradas *open = TrptrelControleSIFEntradas::instance())
            return open;
        return new TrptrelControleSIFEntradas(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TrptrelControleSIFSaidas"), []() -> QWidget * {
        if (TrptrelControleSIFSaidas *open = TrptrelControleSIFSaidas::instance())
            return open;
        return new TrptrelControleSIFSaidas(db::TRyApplicationContext::ADOConnection());
    });
    registerFormClass(QStringLiteral("TrptrelControleSIFRomaneio"), []() -> QWidget * {
        if (TrptrelControleSIFRomaneio *open = TrptrelControleSIFRomaneio::instance())
            return open;
        return new TrptrelControleSIFRomaneio(db::TRyApplicationContext::ADOConnection());
    });
}

} // namespace tarvo::stock
