#pragma once

// Sales captured from the retail shops' cash registers, written as sales orders without the
// entry window. The register capture reads each register file and, per sale, looks up the
// register (ConsultaDetalhesCaixaPDV, RetornaClientePadraoCaixa) and hands the sale to
// InserePedidoVendaPDV; the NFC-e numbers a register voided go through InsereInutilizacaoNFCe.
//
// Registers are found by their key COD_CAIXA (a code inside the description would let
// register 5 answer for register 15).
//
// Server routines (registerPedidoPdvRoutines), one parameter per column, "@P" + column:
// - PRC_ERP_INSERE_PV_PEDIDO_AUX_CUPOM: the sale's coupon data (PV_PEDIDO_AUX_CUPOM).
// - PRC_ERP_INSERE_PV_PEDIDO_NFCE: the sale's NFC-e (PV_PEDIDO_NFCE).
// - PRC_ERP_INSERE_PV_PEDIDO_FORMA_PAGTO_PDV: one payment of the sale (PV_PEDIDO_FORMA_PAGTO_PDV);
//   @PCOD_FORMA_PAGTO is the payment form.
// - PRC_ERP_INSERE_NFCES_INUTILIZADAS: one voided NFC-e number (PV_NFCES_INUTILIZADAS).

#include <QString>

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

// Registers the four routines above (again: replaces them).
void registerPedidoPdvRoutines();

} // namespace tarvo::sales
