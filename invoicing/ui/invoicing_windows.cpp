/*
 * Fills the form registry with factories keyed by window class name, and hands two modal dialogs
 * to other code as callbacks. The lambdas build nothing while registering: each one fetches the
 * shared connection, and the current company where the window takes it, at the moment it runs. A
 * window therefore gets the session as it stands when it is opened. Classes wrapped in
 * fabricaInstanciaUnica keep to one instance, while a plain lambda makes a new window on each
 * call.
 */
#include "invoicing/ui/invoicing_windows.h"

#include "framework/db/ry_application_context.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "invoicing/senha_item_saldo_negativo.h"
#include "invoicing/ui/frm_ajusta_fiscal_saidas.h"
#include "invoicing/ui/frm_aliq_por_estado.h"
#include "invoicing/ui/frm_cli_prod_uni_com.h"
#include "invoicing/ui/frm_devolucao_nf.h"
#include "invoicing/ui/frm_ecf_reducao_z.h"
#include "invoicing/ui/frm_fec_lot.h"
#include "invoicing/ui/frm_fechto_custo_medio.h"
#include "invoicing/ui/frm_fechto_estoq_fiscal.h"
#include "invoicing/ui/frm_ger_aut_nf.h"
#include "invoicing/ui/frm_gnre_st.h"
#include "invoicing/ui/frm_ibptax.h"
#include "invoicing/ui/frm_implante_lactos_fiscais.h"
#include "invoicing/ui/frm_incentivo_fiscal.h"
#include "invoicing/ui/frm_leis_fiscais.h"
#include "invoicing/ui/frm_nf_desbloq_item.h"
#include "invoicing/ui/frm_operacao_broker.h"
#include "invoicing/ui/frm_pesq_mov_entrada.h"
#include "invoicing/ui/frm_registro_exportacao.h"
#include "invoicing/ui/frm_transportadora.h"
#include "invoicing/ui/frm_trat_fiscal.h"
#include "invoicing/ui/relatorios_fiscais_janelas.h"
#include "invoicing/ui/rpt_rel_invent_nf.h"
#include "invoicing/ui/tf_cfg_nfp.h"
#include "invoicing/ui/tf_cfo.h"
#include "invoicing/ui/tf_digita_nf.h"

namespace tarvo::invoicing {

// None of the lambdas below captures anything, so they can be kept for the whole run without
// holding a dangling reference. Keep it that way when adding a window: a connection or company
// captured here would be frozen at registration time.
void registerInvoicingWindows()
{
    // Some windows are registered through functions of their own, like this one, so their class
    // names do not appear as strings in this function.
    registerRelatoriosFiscaisWindows();
    // The broker wizard replaces the sales area's stand-in of the same class.
    registerOperacaoBrokerWindow();
    // The manual invoice window: one instance.
    registerFormClass(QStringLiteral("TF_digita_nf"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TF_digita_nf"), []() -> QWidget * {
                          // The user is read inside the factory, not before it, so the code passed
                          // on belongs to whoever is logged in when the window is built.
                          db::TRyApplicationContextUserData user;
                          db::TRyApplicationContext::GetUserData(user);
                          return new TF_digita_nf(db::TRyApplicationContext::ADOConnection(),
                                                  db::currentCompany(), user.userCode);
                      }));
    // Registered without the single-instance wrapper, so each call makes another dialog. The same
    // class is also run directly by the release callback below, which needs to read the answer
    // back from it.
    registerFormClass(QStringLiteral("TfrmNF_DesbloqItem"), [] {
        return new TfrmNF_DesbloqItem(db::TRyApplicationContext::ADOConnection(),
                                      db::currentCompany());
    });
    // The result of exec() is not tested, so the caller learns of a search closed without a choice
    // only from the value returned.
    DefinePesquisaMovEntrada([](QWidget *parent, bool documentosTransporte) {
        TfrmPesqMovEntrada pesquisa(db::TRyApplicationContext::ADOConnection(),
                                    db::currentCompany(), documentosTransporte, parent);
        pesquisa.exec();
        // With no return type written, the lambda returns by value, so the choice is copied out
        // before the dialog on the stack is destroyed. Returning a reference here would leave the
        // caller pointing into a dead dialog.
        return pesquisa.escolhido();
    });
    // Works on the connection and company the caller passes, not on those of the application
    // context, so the release is asked on the same connection the caller is using.
    DefinePedidoLiberacaoItemNegativo([](db::Database &db, int company) {
        // No parent is at hand here, but exec() still makes the dialog application-modal, so the
        // calling code waits for the answer.
        TfrmNF_DesbloqItem dialog(db, company);
        dialog.exec();
        // Liberado() alone carries the answer, however the dialog was closed, and it has to be
        // read before the dialog leaves scope.
        return dialog.Liberado();
    });
    // The batch closing replaces the sales area's stand-in of the same class.
    registerFormClass(QStringLiteral("TfrmGerAutNF"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmGerAutNF"), []() -> QWidget * {
                          return new TfrmGerAutNF(db::TRyApplicationContext::ADOConnection(),
                                                  db::currentCompany());
                      }));
    registerFormClass(QStringLiteral("TfrmFecLot"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmFecLot"), []() -> QWidget * {
                          return new TfrmFecLot(db::TRyApplicationContext::ADOConnection(),
                                                db::currentCompany());
                      }));
    // A plain factory that returns an unparented window by raw pointer: nothing in this function
    // keeps or deletes it.
    registerFormClass(QStringLiteral("TfrmFechtoEstoqFiscal"), [] {
        return new TfrmFechtoEstoqFiscal(db::TRyApplicationContext::ADOConnection(),
                                         db::currentCompany());
    });
    // The CFO register: one instance.
    registerFormClass(QStringLiteral("TF_cfo"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TF_cfo"), []() -> QWidget * {
                          // Only the connection is passed: unlike the windows above, this one is
                          // not given the current company.
                          return new TF_cfo(db::TRyApplicationContext::ADOConnection());
                      }));
    registerFormClass(QStringLiteral("TfrmTransportadora"), [] {
        return new TfrmTransportadora(db::TRyApplicationContext::ADOConnection());
    });
    // The class name is written twice, once as the registry key and once for the wrapper. When an
    // entry is copied, both strings and the class after "new" have to change together, because the
    // compiler cannot check the strings against the class.
    registerFormClass(QStringLiteral("TfrmTratFiscal"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmTratFiscal"), []() -> QWidget * {
                          return new TfrmTratFiscal(db::TRyApplicationContext::ADOConnection());
                      }));
    registerFormClass(QStringLiteral("TfrmImplanteLactosFiscais"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmImplanteLactosFiscais"),
                                                []() -> QWidget * {
                                                    // The company is handed over once, when the instance
                                                    // is built. Bringing up the instance already open
                                                    // does not run this line again, so a later change of
                                                    // company is not passed to it from here.
                                                    return new TfrmImplanteLactosFiscais(
                                                        db::TRyApplicationContext::ADOConnection(),
                                                        db::currentCompany());
                                                }));
    // This entry and the next five, down to TfrmIncentivoFiscal, follow one pattern: a single
    // instance that is given the connection and no company.
    registerFormClass(
        QStringLiteral("TfrmAliqPorEstado"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmAliqPorEstado"), []() -> QWidget * {
            return new TfrmAliqPorEstado(db::TRyApplicationContext::ADOConnection());
        }));
    registerFormClass(
        QStringLiteral("TfrmRegistroExportacao"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmRegistroExportacao"), []() -> QWidget * {
            return new TfrmRegistroExportacao(db::TRyApplicationContext::ADOConnection());
        }));
    registerFormClass(
        QStringLiteral("TfrmCliProdUniCom"),
        ui::fabricaInstanciaUnica(QStringLiteral("TfrmCliProdUniCom"), []() -> QWidget * {
            return new TfrmCliProdUniCom(db::TRyApplicationContext::ADOConnection());
        }));
    registerFormClass(QStringLiteral("TfrmLeisFiscais"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmLeisFiscais"),
                                                []() -> QWidget * {
                                                    return new TfrmLeisFiscais(
                                                        db::TRyApplicationContext::ADOConnection());
                                                }));
    registerFormClass(QStringLiteral("TfrmIBPTAX"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmIBPTAX"), []() -> QWidget * {
                          return new TfrmIBPTAX(db::TRyApplicationContext::ADOConnection());
                      }));
    registerFormClass(QStringLiteral("TfrmIncentivoFiscal"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmIncentivoFiscal"),
                                                []() -> QWidget * {
                                                    return new TfrmIncentivoFiscal(
                                                        db::TRyApplicationContext::ADOConnection());
                                                }));
    // Back to a plain factory, now with the company as well: two requests give two windows, each
    // with the company current at its own creation.
    registerFormClass(QStringLiteral("TF_cfg_nfp"), [] {
        return new TF_cfg_nfp(db::TRyApplicationContext::ADOConnection(), db::currentCompany());
    });
    registerFormClass(QStringLiteral("TfrmAjustaFiscalSaidas"), [] {
        return new TfrmAjustaFiscalSaidas(db::TRyApplicationContext::ADOConnection(),
                                          db::currentCompany());
    });
    // The return wizard, opened by the stock and invoice menus' "Devolução".
    registerDevolucaoNFWindow();
    registerFormClass(QStringLiteral("TfrmGNRE_ST"), [] {
        return new TfrmGNRE_ST(db::TRyApplicationContext::ADOConnection(), db::currentCompany());
    });
    // Single instance and company together, so the company it receives is the one current when the
    // instance was created.
    registerFormClass(QStringLiteral("TfrmEcfReducaoZ"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmEcfReducaoZ"), []() -> QWidget * {
                          return new TfrmEcfReducaoZ(db::TRyApplicationContext::ADOConnection(),
                                                     db::currentCompany());
                      }));
    registerFormClass(QStringLiteral("TfrmRptRelInventNF"),
                      ui::fabricaInstanciaUnica(QStringLiteral("TfrmRptRelInventNF"),
                                                []() -> QWidget * {
                                                    return new TfrmRptRelInventNF(
                                                        db::TRyApplicationContext::ADOConnection(),
                                                        db::currentCompany());
                                                }));
    // Like TfrmFechtoEstoqFiscal, the other "Fechto" window, this one is not held to one instance.
    registerFormClass(QStringLiteral("TfrmFechtoCustoMedio"), [] {
        return new TfrmFechtoCustoMedio(db::TRyApplicationContext::ADOConnection(),
                                        db::currentCompany());
    });
}

} // namespace tarvo::invoicing
