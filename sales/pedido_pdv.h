#pragma once

// Sales captured from the retail shops' cash registers, written as sales orders without the
// entry window. The register capture reads each register file and, per sale, looks up the
// register (ConsultaDetalhesCaixaPDV, RetornaClientePadraoCaixa) and hands the sale to
// InserePedidoVendaPDV; the NFC-e numbers a register voided go through InsereInutilizacaoNFCe.
//
// Registers are found by their key COD_CAIXA (a code inside the description would let
// register 5 answer for register 15).
//
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {

// The default customer of the register last looked up by RetornaClientePadraoCaixa; 0 when
// none. The capture resets it before and after each capture.
extern int CodClientePadraoCaixa;

// Opens `query` on the company's register and reads its settings: write-off type "0" for
// printer model "0", "1" for "3", "2" for any other (or no register); rounding type
// FORMA_DE_CALCULO (0 when null or no register). False with "ERRO ao pesquisar detalhes do
// caixa <code>!…" in `falha` (kind "E", for the capture to tell), the write-off type empty and
// the rounding type unchanged; `falha` is empty otherwise.
bool ConsultaDetalhesCaixaPDV(int company, int registerCode, db::Dataset &query, QString &tipoBaixa,
                              int &tipoArredondamento, QString &falha);

// Sets CodClientePadraoCaixa to the register's CLI_PDR (0 when none) and, for a default
// customer, the marker: "SEMTITCR" when the customer generates no receivable, "SEMGERVDA" when
// it generates no sale (this one wins); neither flag keeps the marker as it came. Without a
// default customer the marker is cleared. Database errors reach the caller.
void RetornaClientePadraoCaixa(db::Database &db, int company, int registerCode, QString &marker);

// The record sets of one captured sale, as the capture fills them. Any but the header and the
// items may be null (not given). Display columns of the header and items are never written.
struct VendaPDV {
    // One record with the PV_PEDIDO columns; the receivable title of a finalised sale reads
    // COD_VEND, USUARIO, DT_ENTREGA, PERC_DESC_TOTAL and TIPO_PERC_DESC_TOTAL too.
    db::Dataset *pedido = nullptr;
    db::Dataset *itens = nullptr;    // PV_PED_ITEM columns, one record per item
    db::Dataset *impostos = nullptr; // PV_PED_ITEM_IMPOSTO columns, found by COD_EMP, COD_PED, ITEM
    db::Dataset *formas = nullptr;   // payments: COD_FORMA, SEQ, VALOR and the card columns
    db::Dataset *cupom = nullptr;    // one record: CF-e, consumer e-mail, operator
    db::Dataset *nfce = nullptr;     // one record: the NFC-e (layout 2)
    bool descontoTotal = false;      // VR_DESC is one discount for the whole coupon
    // Set when the header met the key of captured sales (company, day, NUMVENPDV): the sale
    // was written before, by another capture.
    bool duplicada = false;
};

// How the register's file is to be read.
struct CaixaPDV {
    QString tipoBaixa;          // from ConsultaDetalhesCaixaPDV
    int tipoArredondamento = 0; // from ConsultaDetalhesCaixaPDV
    QString versao;             // the register program's version; blank when the file has none
    QString cep;                // delivery postal code; blank for none
    int layout = 0;             // 0; 1 with item taxes; 2 with item taxes and NFC-e
};

// Writes the sale as one sales order in one transaction (a savepoint when the caller has one
// open): header, items (renumbered from 1), item taxes, customer's last prices, stock exits of a
// finalised sale, coupon, NFC-e, postal code, payments, totals, and for a finalised sale the
// receivable title and the discount expense. Sets in the header record the order number, payment
// condition and totals. Returns an empty text when written; otherwise nothing of the sale stays
// and the text of the failed step is returned (a stock failure's is the stock routine's own
// text), shown by nothing here: the capture tells or logs it with the transaction closed and
// can try the sale again.
QString InserePedidoVendaPDV(db::Database &db, VendaPDV &venda, const CaixaPDV &caixa);

// Writes the voided numbers (COD_EMP, COD_CAIXA, COD_DIV, NFCE, SERIE, JUSTIFICATIVA,
// NUMERO_PROTOCOLO, DT_HR_PROTOCOLO, COD_RETORNO, MOTIVO_RETORNO) in record order. False at the
// first failure with "ERRO ao inserir registro de inutilização de NFCe!…" in `error`; the
// records before it stay written. Shows nothing itself.
bool InsereInutilizacaoNFCe(db::Database &db, QString &error, db::Dataset &inutilizadas);

// The four insert routines of a sale: one row of their table, one field per column (P +
// column). The register's record values go in as the capture's record holds them (a number, a
// text or a date, null when the register gave none), so they are kept as variants and stored
// as they stand; a field left out is stored null.

// PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM: the sale's coupon data (PV_PEDIDO_AUX_CUPOM); PDATA_CFE as
// a date or its text day first or ISO (another text is refused).
struct PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_PED = 0;
    QVariant PNUM_CFE, PCNPJ_CPF, PCHV_CFE, PDATA_CFE, PHORA_CFE, PVERSAO_XML_CFE;
    QVariant PEMAIL_CONSUMIDOR, PCOD_USUARIO;
};
void PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM(db::Database &db,
                                        const PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM_Args &args);

// PRC_ERP_INSERE_PV_PEDIDO_NFCE: the sale's NFC-e (PV_PEDIDO_NFCE).
struct PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    QVariant PNFCE, PSERIE, PCHAVE_ACESSO, PVR_TOT_PRODUTOS, PVR_TOT_DESCONTO, PVR_TOT_NF;
    QVariant PVR_ICMS, PBC_ICMS, PVR_PIS, PBC_PIS, PVR_COFINS, PBC_COFINS, PVR_TOT_LEI_TRANSP;
    QVariant PQRCODE, PCNF, PTIPO_AMBIENTE, PTIPO_EMISSAO, PDT_HR_EMISSAO, PDT_HR_PROTOCOLO;
    QVariant PNUMERO_PROTOCOLO, PCOD_RETORNO, PMOTIVO_RETORNO, PDT_HR_CONTINGENCIA;
    QVariant PJUST_CONTINGENCIA, PUSU_CANCELAMENTO, PNUM_PROTOCOLO_CANC, PDT_HR_PROTOCOLO_CANC;
    QVariant PJUST_CANC, PCOD_RETORNO_CANC, PMOTIVO_RETORNO_CANC;
};
void PRC_ERP_INSERE_PV_PEDIDO_NFCE(db::Database &db, const PRC_ERP_INSERE_PV_PEDIDO_NFCE_Args &args);

// PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV: one payment of the sale (PV_PEDIDO_FORMA_PAGTO_PDV);
// PCOD_FORMA_PAGTO is the payment form.
struct PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args {
    int PCOD_EMP = 0;
    int PCOD_PED = 0;
    QVariant PSEQ, PCOD_FORMA_PAGTO, PVALOR, PCOD_CRED_TEF, PFORMA_PAGTO, PFORMA_PAGTO_POS;
    QVariant PTIPO_OPERACAO_CARTAO, PCOD_AUTORIZACAO_CARTAO, PNSU_CARTAO, PPARCELAS;
    QVariant PBANDEIRA_TEF, PCOD_BANDEIRA_CARTAO_NFCE, PREDE_ADQ;
};
void PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV(
    db::Database &db, const PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV_Args &args);

// PRC_ERP_INSERE_NFCES_INUTILIZADAS: one voided NFC-e number (PV_NFCES_INUTILIZADAS).
struct PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args {
    QVariant PCOD_EMP, PCOD_CAIXA, PCOD_DIV, PNFCE, PSERIE, PJUSTIFICATIVA, PNUMERO_PROTOCOLO;
    QVariant PDT_HR_PROTOCOLO, PCOD_RETORNO, PMOTIVO_RETORNO;
};
void PRC_ERP_INSERE_NFCES_INUTILIZADAS(db::Database &db,
                                       const PRC_ERP_INSERE_NFCES_INUTILIZADAS_Args &args);

} // namespace tarvo::sales
