#pragma once

// The invoice of one finalised sales order, built without windows on an invoice draft and
// written whole or not at all: GeraNFPedidoVenda checks the customer, the treatment and the
// order's receivable, fills the header and the items, has the taxes computed and calls
// GravaLancamentoNF, which writes every row and makes the instalments. The invoice gets fiscal
// number 0; numbering is the NF-e export's or the transfer's step, and the goods leave the fiscal
// stock with that number, at the release, so a draft moves no stock.
//
// Both run in one transaction per invoice. When the caller already holds one on the connection
// they join it under a savepoint: a refused or failed invoice leaves none of its rows and the
// caller's own work (and, on PostgreSQL, its transaction) usable.

#include "invoicing/invoice_draft.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

struct ParametrosNotaFiscal;

// A row of the list of orders to invoice, as the automatic emission fills it. The discount
// orders of the customer are looked up in it (by branch of the order, customer and order) for
// their list value and the branch that invoices them.
struct PedidoListaNF {
    int filialPedido = 0; // FilialPedido
    int codCli = 0;       // Cod_Cli
    int codPed = 0;       // Cod_Ped
    int filial = 0;       // Filial: the invoicing branch
    double vlrPedido = 0; // Vlr_Pedido
};

// The call's arguments, in the order the automatic emission passes them, then the departure
// and the list-row figures that used to be library state.
struct PedidoVendaNF {
    int codPed = 0;
    int codEmp = 0;
    int codCli = 0;
    QDate dataPedido;        // the commission lookup's date and the contract's date
    QString modalidadeFrete; // FRETE_CONTA when there is a carrier
    int codTransp = 0;       // below 1: no carrier
    int filialNF = 0;        // issuing branch
    int codPagto = 0;        // payment term
    QString codTratFisc;     // fiscal treatment
    int tipoInt = 0;         // 0: the order's invoice; other: no order link, no receivable
    int filialPedido = 0;    // branch of the order
    QString especieVolumes;  // empty: the order's ESPECIE
    double qtdVolumes = 0;   // 0: the order's VOLUME, or computed
    int codVend = 0;
    QString atendInterno = QStringLiteral("N");
    QString obs;               // appended to the additional information
    bool altVolumeQtd = false; // the user sets the volumes although they are computed

    QDate dataSaida;            // DT_SAIDA and the instalments' base; null: the server's date
    QString horaSaida;          // NFE_HR_SAIDA ("HH:mm"); empty: none
    bool transferencia = false; // a branch-transfer invoice: FLAG "I" (else "A")
    QString usuario;            // USER_CAD and the segregation's USUARIO; empty: the user's NOME

    // Figures of the order's row in the list; unset ones are the order's own columns
    // (TIPO_MOVTO, VR_PEDIDO, PERC_DESC_TOTAL, TIPO_PERC_DESC_TOTAL).
    std::optional<int> tipoMovto;
    std::optional<double> vlrPedido;
    std::optional<double> percDescTotal;
    std::optional<int> tipoPercDescTotal;
    // The other rows of the list. A discount order absent from it is not absorbed.
    std::vector<PedidoListaNF> lista;
};

// Why GeraNFPedidoVenda made no invoice.
enum class RecusaNFPedido {
    Nenhuma,
    SemItens, // none of the order's items is for the issuing branch: it waits for another
    Outra,    // any other refusal or failure (its text in msgErro)
};

// Makes and writes the invoice of the order. Returns the new COD_LANC with `msgErro` empty; on
// a refusal or a failed write returns 0 with the refusal (or the failing step's message) in
// `msgErro`, and nothing of the invoice is written. An invoice with no item is never written.
// `recusa`, when given, tells why no invoice was made.
int GeraNFPedidoVenda(db::Database &db, const PedidoVendaNF &pedido, QString &msgErro,
                      RecusaNFPedido *recusa = nullptr);

// What GravaLancamentoNF reads besides the draft: the receivable switch and payment term, and
// the list row's figures of the order.
class TipoMovimentoDaNota;

// The TCFO row of an operation as a caller read it: its code as stored, its flags trimmed.
struct OperacaoDaNota {
    QString codFiscal;
    QString est, contas;
};

// The receivables settings an invoice's write reads (CR_PARAMETROS): GERAR_TITULO_NF and
// HAB_DEF_VENC_PED, trimmed.
struct ParametrosReceberNF {
    int gerarTituloNf = 0;
    QString habDefVencPed;
};

struct GravacaoNF {
    bool geraReceber = false;
    int codPagto = 0;
    int tipoMovto = 0;    // HAB_FINANCEIRO when GERAR_TITULO_NF is not 1
    int codCli = 0;       // the contract discount of each instalment
    double vlrPedido = 0; // the total discount's base
    double percDescTotal = 0;
    int tipoPercDescTotal = 0;
    QDate dataSaida; // base of the due dates; null: the server's date
    // The invoice settings and VD_PARAMETRO.TIPOFORMPED when the caller has just read them;
    // null: read here.
    const ParametrosNotaFiscal *parametrosNF = nullptr;
    const QString *tipoFormPed = nullptr;
    // The operation row the caller read; used when its code is the invoice's CFOP.
    const OperacaoDaNota *operacao = nullptr;
    // The receivables settings when the caller has just read them; null: read here.
    const ParametrosReceberNF *parametrosReceber = nullptr;
    // The movement type the caller reads once (its HAB_FINANCEIRO); null: read here.
    TipoMovimentoDaNota *tipoMovimento = nullptr;
};

// Writes the draft: header, items with batches, law and destination-share rows, order links,
// segregation, delivery address and instalments (`nf.parcelas` is replaced by
// the instalments written). Sets RECEBER in the header when `geraReceber`. Returns the new
// COD_LANC (also left in `nf.codLanc`). Throws tarvo::Error with the failing step's message
// (also for a draft without items); then nothing of the invoice stays written.
int GravaLancamentoNF(db::Database &db, RascunhoNf &nf, const GravacaoNF &dados);

} // namespace tarvo::invoicing
