/*
 * Connects the retail windows to the rest of the program: each form class is registered under its
 * name as text, and the parameters form receives two search hooks it could not supply itself. Each
 * hook opens a search dialog from another module, waits for it to close and returns a code as a
 * plain int. The supplier hook also needs a dataset, which it asks for through the function given
 * at registration.
 */
#include "retail/ui/retail_windows.h"

#include "framework/db/dataset.h"
#include "framework/ui/form_registry.h"
#include "retail/ui/frm_caixas.h"
#include "retail/ui/frm_cancel_ecf.h"
#include "retail/ui/frm_cap_mov_pdv.h"
#include "retail/ui/frm_mnu_varejo_pdv.h"
#include "retail/ui/frm_pe_carregamento.h"
#include "retail/ui/frm_pe_encerramento.h"
#include "retail/ui/frm_pe_parametros.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/ui/f_cons_forn.h"
#include "retail/ui/frm_arquivos_pdv.h"
#include "retail/ui/frm_cadastros_pdv.h"
#include "retail/ui/rpt_acompanhamento_caixas_pdv.h"
// Shelf labels, promotional kits and the scale register.
#include "retail/ui/frm_balancas.h"
#include "retail/ui/frm_impressao_etiquetas_gondola.h"
#include "retail/ui/frm_kits_promocionais.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarvo::retail {

namespace {

// The size is settled first, because the centre of the window's own rect is subtracted from that
// of the screen. On a free area of 1920 by 1040 a 400 by 300 window goes to (760, 370). Without a
// primary screen it is not moved.
void centraliza(QWidget &janela)
{
    janela.adjustSize();
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela.move(tela->availableGeometry().center() - janela.rect().center());
}

} // namespace

void registerRetailWindows(std::function<db::Dataset *()> fornecedores)
{
    registerFormClass<TfrmPEParametros>(QStringLiteral("TfrmPEParametros"));
    registerFormClass<TfrmPEEncerramento>(QStringLiteral("TfrmPEEncerramento"));
    // The dialog lives on the stack, so its code is read after exec() returns and before the
    // lambda ends.
    TfrmPEParametros::PesquisaCliente() = [](QWidget *parent) {
        sales::TF_conCliente pesquisa(parent);
        centraliza(pesquisa);
        pesquisa.exec();
        return pesquisa.CodCli();
    };
    // The function is captured by copy and called again at each search, so records opened after
    // registration are found. Whatever it refers to must live as long as the hook.
    TfrmPEParametros::PesquisaFornecedor() = [fornecedores](QWidget *parent) {
        db::Dataset *registros = fornecedores ? fornecedores() : nullptr;
        // Zero stands for no supplier: no function, no dataset, a closed one, or no records left
        // after the search.
        if (!registros || !registros->Active())
            return 0;
        // The dialog works on the program's own dataset, not on a copy; the code returned is that
        // of the record it is left standing on.
        stock::TF_consForn pesquisa(*registros, parent);
        centraliza(pesquisa);
        pesquisa.exec();
        return registros->RecordCount() > 0
                   ? registros->FieldByName(QStringLiteral("COD_FORN")).AsInteger()
                   : 0;
    };
    // The register capture and its cancellation.
    registerFormClass<TfrmCapMovPDV>(QStringLiteral("TfrmCapMovPDV"));
    registerFormClass<TfrmCancelECF>(QStringLiteral("TfrmCancelECF"));
    registerFormClass<TfrmMnuVarejoPDV>(QStringLiteral("TfrmMnuVarejoPDV"));
    // The van loading.
    registerFormClass<TfrmPECarregamento>(QStringLiteral("TfrmPECarregamento"));
    // The register maintenance.
    registerFormClass<Tfrm_Caixas>(QStringLiteral("Tfrm_Caixas"));
    // The registers the point-of-sale files carry and the windows that write the files.
    registerFormClass<TfrmCredenciadorasCartao>(QStringLiteral("TfrmCredenciadorasCartao"));
    registerFormClass<TfrmPDVUsuarios>(QStringLiteral("TfrmPDVUsuarios"));
    registerFormClass<TfrmPDVControleSangria>(QStringLiteral("TfrmPDVControleSangria"));
    registerFormClass<TfrmGerArqTxt>(QStringLiteral("TfrmGerArqTxt"));
    registerFormClass<TfrmGerArqPrecoPDV>(QStringLiteral("TfrmGerArqPrecoPDV"));
    registerFormClass<TfrmExportaPRVAvance>(QStringLiteral("TfrmExportaPRVAvance"));
    registerFormClass<TrptrelAcompanhamentoCaixasPDV>(
        QStringLiteral("TrptrelAcompanhamentoCaixasPDV"));
    // Shelf labels, promotional kits and the scale register.
    registerFormClass<TfrmImpressaoEtiquetasGondola>(QStringLiteral("TfrmImpressaoEtiquetasGondola"));
    registerFormClass<TfrmKitsPromocionais>(QStringLiteral("TfrmKitsPromocionais"));
    registerFormClass<TfrmBalancas>(QStringLiteral("TfrmBalancas"));
}

} // namespace tarvo::retail
