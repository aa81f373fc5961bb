#pragma once

// What the posting of a ready-delivery ("pronta entrega") handheld's order writes beside the
// sales order: the invoice the handheld issued (header and items, with the handheld's own ICMS
// figures: no tax is worked out here), the receivable title with its instalment, and the stock
// exit of every item with the lots it takes from. Every routine joins the caller's transaction
// (the order part's), or runs in one of its own when none is open.
//
// The exit-book values of the invoice are invoicing::AtualizaLivroSaidaPorLanc's; the caller
// runs it once the items are written.

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The invoice header of a van order; the dates are written without their time. A text longer
// than its column is refused naming the column, before anything is written. The entry number
// comes from the one reserved counter of the invoice writer (invoicing::GravaRascunhoNf's), so
// two workstations never share one; the order is linked to the invoice (NF_PEDIDO) as the
// order's other invoices are.
struct SP_ERP_INC_NF_LANC_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QDate PDATA;
    int PNF = 0;
    int PCOD_CLI = 0;
    QDate PDT_EMISSAO;
    QDate PDT_SAIDA;
    QString PCFOP;
    int PCPG = 0;
    double PBASE_ICMS = 0;
    double PVR_ICMS = 0;
    double PVR_PRODUTOS = 0;
    double PVR_NF = 0;
    QString PRECEBER = QStringLiteral("S");
    QString PFLAG = QStringLiteral("I");
    QString PFRETE_CONTA = QStringLiteral("1");
    int PCOD_TRAT_FISC = 0;
    QString PSERIE;
    QString PESPECIE_NF = QStringLiteral("NF");
    int PCOD_PED = 0;
    double PBASE_ICMSST = 0;
    double PVR_ICMSST = 0;
};
struct SP_ERP_INC_NF_LANC_Result {
    int RETORNO_COD_LANC = 0;
};
SP_ERP_INC_NF_LANC_Result SP_ERP_INC_NF_LANC(db::Database &db, const SP_ERP_INC_NF_LANC_Args &args);

// One item of that invoice, as the handheld sent it (rate, base reduction and the
// substitution's margin and internal rate; no tax value is computed).
struct SP_ERP_INC_NF_LANC_ITEM_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    int PCOD_LANC = 0;
    int PITEM = 0;
    QString PPRODUTO;
    QString PSIT_TRIB;
    double PQTD = 0;
    double PVR_UNIT = 0;
    double PVR_TOTAL = 0;
    double PICMS = 0;
    int PPEDIDO = 0;
    double PRED_BASE_ICMS = 0;
    double PST_PERC_MVA = 0;
    double PST_ALIQ_ICMS_INTERNA = 0;
};
void SP_ERP_INC_NF_LANC_ITEM(db::Database &db, const SP_ERP_INC_NF_LANC_ITEM_Args &args);

// The receivable title alone ("NF" of the invoice or "PD" of the order), its instalments
// written by SP_ERP_INCCR_PARCELA. The value is rounded to cents; the commission base is the
// value.
struct SP_ERP_INCCR_TITULO_Args {
    int PCOD_EMP = 0;
    int PTITULO = 0;
    QString PTIPO;
    int PCOD_FIL = 0;
    int PCOD_CLI = 0;
    QDate PDATA;
    double PVALOR = 0;
    int PCOD_PAGTO = 0;
    QString PSITUACAO = QStringLiteral("A");
    QString PUSUARIO;
    QString PSERIE;
};
void SP_ERP_INCCR_TITULO(db::Database &db, const SP_ERP_INCCR_TITULO_Args &args);

// One instalment of that title (receivables::InsereParcelaReceber), both due dates as given.
struct SP_ERP_INCCR_PARCELA_Args {
    int PCODEMP = 0;
    int PTITULO = 0;
    QString PTIPO;
    int PPARCELA = 1;
    double PVRPAR = 0;
    QDate PDT_VECTO;
    QString PSITUCAO = QStringLiteral("A");
    QDate DT_VECTO_ORIG;
    QString PSERIE;
    int PCOD_DIV = 0;
};
void SP_ERP_INCCR_PARCELA(db::Database &db, const SP_ERP_INCCR_PARCELA_Args &args);

// The due date of a van order's one instalment (and of the order): the delivery date plus the
// INTERVALO of the payment term's first instalment (TCPG_ITENS), 0 days when it has none.
QDate VencimentoProntaEntrega(db::Database &db, int empresa, int condicao, const QDate &entrega);

// The van order's receivable: the title and one instalment of the whole value, due
// VencimentoProntaEntrega, whatever the term's instalments (as the van always wrote it).
struct TituloProntaEntrega {
    int empresa = 0;
    int filial = 0;
    int titulo = 0;    // the invoice number for an "NF" title, else the order number
    QString tipo;      // "NF" or "PD"
    QString serie;     // the branch's invoice series for "NF", else "0"
    int cliente = 0;
    QDate data;        // DATA_VENDA
    double valor = 0;  // VR_NF for "NF", else the order value
    int condicao = 0;
    QDate entrega;     // DATA_ENTREGA
    QString usuario;   // the user's short name (APELIDO)
};
void GravaTituloProntaEntrega(db::Database &db, const TituloProntaEntrega &t);

// The history of a van item's stock exit: "Faturamento pela NF <nf> filial <branch>" when the
// handheld invoiced the order (nf above 0), else "Faturamento pelo pedido de venda <order>
// filial <branch>"; and of its return at a re-send: "Estorno de produto pela NF …" or
// "Estorno de faturamento pelo pedido de venda …".
QString HistoricoSaidaProntaEntrega(int nf, int pedido, int filial);
QString HistoricoEstornoProntaEntrega(int nf, int pedido, int filial);

// One stock movement of the posting (stock::MovimentaEstoque): "S" for a van item's exit, "E"
// for an item coming back when a re-sent order replaces its earlier copy. The caller has locked
// the stock rows of every product of its document first, in code order
// (stock::lockStockRows), so that two workstations over the same products queue instead of
// deadlocking. An exit then takes the quantity from the lots (BaixaSaldoValidade) inside a
// savepoint: a failure there rolls back to it, the stock movement stands, and its message
// comes back in `falhaValidade` for the log (nothing is shown). A failure of the movement
// itself raises "Erro ao atualizar a quantidade em estoque do produto ! <product>\r
// Msg.Origianl : <the database's text>" and fails the caller's order part.
struct AtualizaEstoqueProdutoArgs {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PCOD_PROD = 0;
    QString PUNID;
    QString PTIPO_MOVTO;
    double PQTD_MOVTO = 0;
    QString PHISTORICO;
    QString PUSUARIO;
    QString PTIPO_BAIXA;
};
struct AtualizaEstoqueProdutoResult {
    QString falhaValidade; // "Erro ao Atualizar Validade do Produto ! Msg.Original : …]"
};
AtualizaEstoqueProdutoResult AtualizaEstoqueProduto(db::Database &db,
                                                    const AtualizaEstoqueProdutoArgs &args);

// Takes `quantidade` of the product from the balances (SALDO) of its stock-entry items
// (CE_MOVIM_ITEM) that have a validity date, the earliest date first (entry number breaking
// ties), carrying what a lot cannot give to the next until it is used up; what no lot holds is
// left. The rows are locked before they are read. Nothing for a quantity of 0 or less.
void BaixaSaldoValidade(db::Database &db, int empresa, int produto, double quantidade);

} // namespace tarvo::salesforce
