#pragma once

// The adjustment of one received item (TfrmNFeItensEntrada's work without its widgets): the
// opening checks, the linked product's quantity and prices, the tax edits with their exits,
// the CST checks and translations, the Simples Nacional credit (C197) and the write-back into
// the receipt's item. The texts are the edits' as the clerk sees them (decimal comma); the
// window binds its controls to them and calls the exits.

#include "receipt/entrada/nfe_entrada.h"

#include <QString>
#include <QStringList>

namespace tarvo::receipt {

// The fixed lists of the window's pickers.
const QStringList &ListaCSTPisCofins();   // 34 entries, "00-Não definido" first
const QStringList &ListaCSTIPI();         // 15 entries, "XX-Não Definido" first
const QStringList &ListaCSTIPIDeclarante(); // its first 8
const QStringList &ListaOrigemMercadoria(); // codes 0 to 8
// A picker entry's code: its text before the first "-".
QString CodigoDaEntrada(const QString &entrada);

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

    // ---- Taxes ----
    QString edtAliqICMS, edtRedBCICMS, edtVrBCIcms, edtVrIcms;
    QString edtAliqIPI, edtBCIPI, edtVlrIPI;
    bool ipiPorUnidade = false; // "Pauta IPI" / "Qtd.Trib.IPI" instead of "Aliq. IPI" / "BC IPI"
    QString edtAliqPIS, edtBCPIS, edtVlrPIS, edtAliqCOFINS, edtBCCOFINS, edtVlrCOFINS;
    QString dblckCST, dblckCSTEnfDecla;
    QString cbbCSTIPI, cbbCSTIPIEnfDecla, cbbCSTPIS, cbbCSTCOFINS, cbbOrigMerc; // entry texts
    // ---- Simples Nacional credit (C197) ----
    QString edtVL_BC_ICMS, edtALIQ_ICMS, edtVL_ICMS;
    bool ajusteFiscalVisivel = false;

    // ---- Exits ----
    // CarregaProdutoItem: the current company's product of that code into the edits (the
    // product changed: PESQ_TRIB "N"; the item takes its fiscal type when it has none), the
    // total recomputed. False (told "Produto não cadastrado!") when there is none.
    bool CarregaProdutoItem(const QString &codigo);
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
    void calculaIPI();
    void recarregaTributos();
    bool falha(const QString &texto, const char *controle);

    NFeEntrada &recebimento_;
    int indice_;
    // The credit "Carrega" remembered for this item.
    QString creditoSNBase_, creditoSNAliquota_, creditoSNValor_;
    QString habCreditoIcmsSN_, ufFilial_;
};

} // namespace tarvo::receipt
