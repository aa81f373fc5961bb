#pragma once

// The adjustment of one received item (TfrmNFeItensEntrada's work without its widgets): the
// opening checks, the linked product's quantity and prices, the tax edits with their exits,
// the CST checks and translations, the Simples Nacional credit (C197) and the write-back into
// the receipt's item. The texts are the edits' as the clerk sees them (decimal comma); the
// window binds its controls to them and calls the exits.

#include "receipt/entrada/nfe_entrada.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace tarvo::receipt {

// The fixed lists of the window's pickers.
const QStringList &ListaCSTPisCofins();   // 34 entries, "00-Não definido" first
const QStringList &ListaCSTIPI();         // 15 entries, "XX-Não Definido" first
const QStringList &ListaCSTIPIDeclarante(); // its first 8
const QStringList &ListaOrigemMercadoria(); // codes 0 to 8
// A picker entry's code: its text before the first "-".
QString CodigoDaEntrada(const QString &entrada);
// A value edit left: every "." a ",", the value in "0.00"; empty is "0,00".
QString NormalizaValor(const QString &texto);

// An ICMS situation of the CE_CST list: its key and what the picker lists ("COD-DESCRICAO").
struct CSTIcmsEntrada {
    QString COD_CST, DESC1;
};
// Every CE_CST row by SEQ.
QList<CSTIcmsEntrada> ListaCSTIcms(db::Database &db);
// The company's units (CE_UNIDADES, COD_UNID order).
QStringList ListaUnidades(db::Database &db, int empresa);

// LocalizaProdutoItem's search of the current company's product for a received item, by
// TIPO_VINC_PROD_EDI (0 every method in turn, 1 the supplier relation, 2 the bar code, 3 the
// auxiliary code, 4 the description without double quotes); 0 when none.
int LocalizaProdutoRecebido(db::Database &db, int empresa, int tipoVinculo, int filial,
                            const QString &codigoEmitente, const QString &barras,
                            const QString &parceiro, const QString &descricao);

class AjusteItemEntrada {
public:
    // actAjustaItemExecute's checks for item `indice`: the header check, the item CFOP's TCFO
    // row ("CFOP do item não possui cadastro!" + line break + "Necessário cadastro antes de
    // realizar a integração."), the product's tax rules when still pending, import mode off
    // and the recalculation marks cleared. False: no window.
    static bool PodeAjustar(NFeEntrada &recebimento, int indice);

    // Fills the edits from item `indice`.
    AjusteItemEntrada(NFeEntrada &recebimento, int indice);

    // ---- Linked product ----
    QString edtCodProd, edtDescricao, dblckUnd;
    QString edtQtdProdCad, edtVlrProdCad, edtVlrTotalProdCad, edtVlrDescCad;
    // ---- The document's values (read-only) ----
    QString edtVrFrete, edtVrSeguro, edtVrOutrasDesp, edtVrDesconto, edtVlrTotal;
    QString cfopItem; // dblckCFOCodFiscalItens
    QString dblckUndOrig;
    bool undOrigVisivel = false; // HAB_CAMPOS_ORIG_NF "S"
    // Set once the window shows: the product loads and tax reloads that follow are the clerk's.
    bool JanelaPronta = false;

    // ---- Taxes ----
    QString edtAliqICMS, edtRedBCICMS, edtVrBCIcms, edtVrIcms;
    QString edtVrIcmsOriginal, edtBaseIcmsOriginal;
    QString edtAliqInt, edtIVA, edtRedBCST, edtBCIcmsST, edtVrIcmsST;
    bool camposSTEditaveis = false; // HabilitaCamposST
    QString edtVlrBCFCPST, edtPercFCPST, edtVlrFCPST, edtVlrBCFCP, edtPercFCP, edtVlrFCP;
    QString edtCodEnqIPI;
    QString edtAliqIPI, edtBCIPI, edtVlrIPI;
    bool ipiPorUnidade = false; // "Pauta IPI" / "Qtd.Trib.IPI" instead of "Aliq. IPI" / "BC IPI"
    QString edtAliqPIS, edtBCPIS, edtVlrPIS, edtAliqCOFINS, edtBCCOFINS, edtVlrCOFINS;
    QString dblckCST, dblckCSTEnfDecla;
    QString cbbCSTIPI, cbbCSTIPIEnfDecla, cbbCSTPIS, cbbCSTCOFINS, cbbOrigMerc; // entry texts
    // ---- Simples Nacional credit (C197) ----
    QString edtVL_BC_ICMS, edtALIQ_ICMS, edtVL_ICMS;
    bool ajusteFiscalVisivel = false;
    QString tituloAjusteFiscal = QStringLiteral("Ajustes Fiscais (C197)");
    // ---- Fiscal observations (C195), shown only ----
    QString edtVL_ST, edtBC_ST, edtVL_IPI;
    bool obsFiscaisVisivel = false;

    // The product search windows (TF_tabProd when BUSCA_PRODUTO is "C", else TF_consProd):
    // the code chosen, 0 for none. The window installs it; unset, nothing is chosen.
    std::function<int(bool tabelaPrecos)> pesquisaProduto;

    // ---- Exits ----
    // CarregaProdutoItem: the current company's product of that code into the edits (the
    // product changed: PESQ_TRIB "N"; the item takes its fiscal type when it has none), the
    // total recomputed. False (told "Produto não cadastrado!") when there is none.
    // An empty code or "0" opens the product search instead.
    bool CarregaProdutoItem(const QString &codigo);
    // The product of the received item by the company's search methods; with `carrega`, loaded
    // through CarregaProdutoItem. Nothing found: the counterpart CFOP and the tax controls.
    int LocalizaProdutoItem(bool carrega, int filial, const QString &codigoEmitente,
                            const QString &barras, const QString &parceiro,
                            const QString &descricao);
    // The counterpart entry CFOP of the document's CFOP, while neither the item's counterpart
    // nor its tax rules were settled; else the incoming window's entry CFOP.
    void AplicaCFOPContraPartida(const QString &cfopDocumento);
    // After the clerk changed the product: the ICMS rate and reduction cleared, the ST edits,
    // the counterpart CFOP and the CST from the item.
    void CarregaDadosFiscaisItem();
    // sbtPesqForn: the product search, then the tax rules as leaving edtCodProd applies them.
    void PesquisaProduto();
    // The ST edits editable only under HAB_DIG_ICMS_ST_ENTRADA "S".
    void HabilitaCamposST();
    // Leaving edtCodProd: the product loaded and, for a pending fiscal type 1 product under
    // ORIGEM_TRIB_EDI 1, its tax rules applied and the tax edits reloaded.
    void SaiCodProd();
    void SaiQtdProdCad();
    void SaiVlrProdCad();
    void SaiVlrTotalProdCad();
    void SaiAliqICMS();
    void SaiAliqIPI();
    void SaiBCIPI();
    void SaiAliqPIS();
    void SaiAliqCOFINS();
    void SaiBCPIS();
    void SaiBCCOFINS();
    void SaiVrBCIcms();
    // dblckCST: the declarant's CST follows, then the Simples Nacional check.
    void SaiCST();
    // dblckCSTEnfDecla: the ST observation (AtualizaObsFiscaisST).
    void SaiCSTEnfDecla();
    // cbbCSTIPIEnfDecla: the IPI CST must be valid; then the IPI observation.
    bool SaiCSTIPIEnfDecla();
    // Show: the group shows; hide: only once its three edits are empty.
    void ExibeObsFiscais(bool exibe);
    // The supplier's Simples Nacional credit stated in the document, as an E111 adjustment.
    void ExibeAjusteE111();

    // ---- Checks ----
    // Each shows its message (kind "I") and leaves the control in `focoSugerido`.
    bool ValidaCSTIPI();
    bool ValidaCSTPIS();
    bool ValidaCSTCOFINS();
    bool ValidaCSTsItem();
    bool ValidaCamposItem();

    // "Carrega" or "Edita": the credit remembered is this item's, from its own "Carrega".
    void AjustaCreditoSimplesNacional(const QString &modo);

    // actSalvar: the checks, then the write-back (PESQ_CFOP_ContraPartida "S"). False: refused.
    bool Salva();

    QString focoSugerido;
    ItemXMLEntrada &item() { return recebimento_.cdsdtsXMLEntradaItens[indice_]; }

private:
    void saiAliquotaPisCofins(QString &aliq, QString &base, QString &valor, bool pis);
    void saiBasePisCofins(const QString &aliq, QString &base, QString &valor, bool pis);
    void mostraProduto(int codigo, const QString &descricao, const QString &unidade,
                       const QVariant &tipoFiscal);
    void aplicaTributacaoDoProduto(int produto);
    void confereCreditoSimples();
    void preencheTributos();
    void preencheIpiPisCofins();
    void preencheFCP();
    void calculaIPI();
    void recarregaTributos();
    bool falha(const QString &texto, const char *controle);

    NFeEntrada &recebimento_;
    int indice_;
    // The credit "Carrega" remembered for this item.
    QString creditoSNBase_, creditoSNAliquota_, creditoSNValor_;
    QString habCreditoIcmsSN_, ufFilial_, habDigIcmsStEntrada_, buscaProduto_;
    QString unidadeCarregada_; // the unit of the product this window last loaded
};

} // namespace tarvo::receipt
