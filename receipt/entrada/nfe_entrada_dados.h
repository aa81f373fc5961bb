#pragma once

// The records of an incoming NF-e as the receipt holds them in memory: the header and the items
// of the supplier's document (the datasets cdsdtsXMLEntrada and cdsdtsXMLEntradaItens), the
// candidate party (adodtsFornCli), the CFOP list (adodtsLckCFOPCodFiscal) and the branch list.
// Field names are the datasets'; a value the document leaves empty is an empty optional.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::receipt {

using Valor = std::optional<double>;

// cdsdtsXMLEntrada: one record; the totals are the document's, never sums of the items.
struct CabecalhoXMLEntrada {
    int NF = 0;
    QString Serie;
    QDate DtEmissao;
    QDate DtSaida;
    QDate Data; // entry date
    int CodForn = 0;
    QString ChaveAcesso;
    QString RefNFe;
    QString OBS;
    Valor VrProdutos, VrBCICMS, VrICMS, BCICMSST, VrICMSST, VrIPI, vPIS, vCOFINS, vFrete,
        vSeguro, vDesconto, vDespesas, VrNF, Vlr_FCP_ST, Vlr_FCP;
    int CRT = 0;
    QString FLAG_CLI_FORN; // "F" supplier, "C" customer, blank none
    int CPG = 0;
    QString FINANCEIRO_CR = QStringLiteral("N");
    // A keyed stock movement (TF_movim_est): the document's model and the issuer's CNPJ or CPF
    // as the header holds them, which its access key must carry.
    QString MODELO;
    QString CNPJ_FORN;
};

// cdsdtsXMLEntradaItens: one record per det, in document order.
struct ItemXMLEntrada {
    int ITEM = 0;
    QString Expand;
    QString CFOP;               // "CFOP(NFe)"
    QString CFOP_ContraPartida; // "CFOP(Contra Partida)"
    QString PESQ_CFOP_ContraPartida;
    QString CodProd; // "Cód.Prod(Nfe)"
    QString Produto;
    QString EAN;
    QString sNCM;
    QString Qtd; // the document's quantity as text, 4 decimals, decimal comma
    QString UnidNFe;
    QString VrUnit; // the document's unit price as text, decimal comma
    Valor VlrTotalNFe;
    Valor VrlTotalProdCad;
    int ProdutoVinc = 0;
    QString DESC_PROD_VINC;
    Valor QtdVinc; // "Qtd Entrada"
    QString UnidProdCad;
    Valor VrUnitVinc; // "Vr. Unit. Entrada"
    std::optional<int> TIPO_INF_FISCAL;
    QString PESQ_TRIB;
    QString OrigMerc;
    QString CST;
    QString CST_ICMS_ENFDECLARANTE;
    Valor pICMS, vBCICMS, RedBCICMS, vICMS;
    Valor VrICMSOriginal, VrBaseICMSOriginal;
    Valor AliqInt, pIVA, RedBCST, BCICMSST, VrICMSST;
    Valor VL_BC_ICMS_SN, ALIQ_ICMS_SN, VL_ICMS_SN;
    Valor Vlr_BC_FCP, Perc_FCP, Vlr_FCP, Vlr_BC_FCP_ST, Perc_FCP_ST, Vlr_FCP_ST;
    QString CST_IPI;
    QString CST_IPI_ENFDECLARANTE;
    QString COD_ENQ_IPI;
    Valor pIPI, BC_IPI, vIPI, qUnid, vUnid;
    QString uTrib;
    Valor vUnTrib;
    QString CST_PIS;
    Valor pPIS, BC_PIS, vPIS;
    QString CST_COFINS;
    Valor pCOFINS, BC_COFINS, vCOFINS;
    Valor vFrete, vSeguro, vDesc, vOutras;
    QString xPed;            // "Nº Ped. Compra": only a positive integer
    std::optional<int> nItemPed; // "Item Ped. Compra": only when positive
    QString Cod_PedVda;
    std::optional<int> Item_PedVda, Cod_Fil_PedVda;
    // A keyed stock movement (TF_movim_est): the taxable units per unit of the item's quantity,
    // by which a per-unit IPI is charged.
    Valor FATOR_QTD_TRIB;
};

// cdsLoteValidade: a batch of a received item, a detail by COD_PROD and ITEM.
struct LoteValidadeEntrada {
    int COD_EMP = 0;
    int COD_FIL = 0;
    int COD_PROD = 0;
    int ITEM = 0;
    Valor SLD_INICIAL;
    double SAIDAS = 0;
    QDate DT_FABRICACAO;
    QDate DT_VALIDADE;
    QString LOTE_FORNECEDOR;
};

// adodtsFornCli: a supplier ("F") or customer ("C") row found for the issuer.
struct FornCliXML {
    int CODIGO = 0;
    QString NOME_FANTASIA;
    QString RAZAO_SOCIAL;
    QString ATIVO;
    QString UF;
    QString CNPJ;
    QString FLAG;
    QString CPG; // the party's payment term as stored (a supplier's number, a customer's text)
};

// adodtsLckCFOPCodFiscal: a TCFO row of the company.
struct CFOPEntrada {
    int COD_CFO = 0;
    QString DESCRICAO;
    QString COD_FISCAL;
    QString EST;
    QString CONTAS;
    QString ESTORNO;
    QString FORA_ESTADO;
    QString DEVOLUCAO_PEDVDA;
    QString TRANSFERENCIA;
    QString COD_FISCAL_CP_TRANSF;
    QString HAB_PRECIFICACAO;
    QString HAB_COMPRAS;
    QString LANCAMENTO_FISCAL;
    QString MOV_ESTOQUE;
};

// A branch of the company's list: "Filial" is "00" + COD_DIV + "-" + RAZAO_SOCIAL.
struct FilialEntrada {
    int COD_DIV = 0;
    QString Filial;
    QString UF;
    int COD_CFO = 0;
    QString HABREG53SINTEGRA;
};

// The stock parameters the receipt reads (CE_PARAMETRO).
struct ParametrosEntrada {
    QString PATH_XML_ENTRADA;
    int TIPO_VINC_PROD_EDI = 0;
    int ORIGEM_TRIB_EDI = 0;
    QString HAB_CAMPOS_ORIG_NF;
    // NF_PARAMETROS of the company.
    QString HAB_DIG_ICMS_ST_ENTRADA;
    QString CSTS_SIMPLES_NAC;
};

} // namespace tarvo::receipt
