#pragma once

// The documents of van sales: the sales order of the branch that gives the goods (with its
// stock exit and, when its movement type bills, its receivable forecast), the stock entry of
// the branch that receives them, the invoice of an order of the van flow linked to its load,
// and the return order of a closing. The loading and recharge effectuations and the closing call
// them inside their own transaction.
//
// Every routine joins the caller's open transaction and never ends it (called alone, it runs in
// one of its own): on a refusal or a failed step it returns false with the step's text (a
// database failure followed by "\rMsg.Original: " and the database's own words) and leaves the
// rollback to the caller. A lost race with another workstation is not a failed step: it goes up
// to the caller's db::runWithRetries.
//
// Quantities are written at the columns' three decimals, as the stock moves them; amounts at
// two, each item's total rounded by ArredondaValor and a header's total the sum of its rounded
// items, so an order, its entry, its invoice and the stock they moved agree.

#include <QDate>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {
struct PedidoVendaNF;
}

namespace tarvo::retail {

// The kind of movement a routine serves: "E" the loading, "R" the closing, any other the
// recharge ("RE").
inline constexpr const char *kTipoCarregamento = "E";
inline constexpr const char *kTipoEncerramento = "R";
inline constexpr const char *kTipoRecarga = "RE";

// The observation of the order and of the entry of a movement kind.
QString ObservacaoProntaEntrega(const QString &tipo);

// A checked product of the load ('E' row of PE_CARREGTO_CONF_PRODUTOS) with the prices of its
// product register. Its position in the list is its item number.
struct ProdutoCarregamento {
    int COD_PROD = 0;
    QString UNID;
    double QTD = 0;
    double QTD_CARREG_ANT = 0; // null read as 0
    double VR_VENDA = 0;
    double VR_COMPRA = 0;
    QString ORIG_MERC;
    // The quantity a new document covers: QTD less what earlier documents of the load covered.
    double quantidadeCoberta() const;
};

// A product of a closing's return order (PRC_ERP_PE_CONS_PRODUTOS_NFE_RETORNO's row).
struct ProdutoRetorno {
    int COD_PROD = 0;
    QString UNID;
    double QTD_CONF = 0;
    double VR_VENDA = 0;
    double VR_COMPRA = 0;
};

// The load's documents row (PE_CARREGTO_DOCTOS or PE_CARREGTO_RECARGA_DOCTOS) as the routines
// fill it; the caller writes it.
struct DocumentosCarregamento {
    int COD_DIV_PED = 0;
    int COD_PED = 0;
    int COD_DIV_LANC_MOVIM = 0;
    int COD_LANC_MOVIM = 0;
    int COD_PED_NF = 0;
};

// Who writes the documents: NOME (the rows' users) and APELIDO (the stock movements').
struct UsuarioProntaEntrega {
    QString nome;
    QString apelido;
};

struct PedidoProntaEntrega {
    int empresa = 0;
    int filial = 0;  // the branch that gives the goods
    int cliente = 0; // the embarkation or return customer
    int tipoMovto = 0;
    QDate data; // the server's date
    QString tipo = QString::fromLatin1(kTipoCarregamento);
    UsuarioProntaEntrega usuario;
};

// GeraPedidoVendaProntaEntrega: the finalised order ('SEMGERVDA', no automatic invoice) of the
// covered quantities, the stock taken out of the branch (its products locked first, in code
// order) and, with the movement type's HAB_FINANCEIRO "S", the receivable forecast. Sets
// COD_DIV_PED and COD_PED. Rows whose covered quantity is not above zero are left out, the
// others keep their position as item number.
bool GeraPedidoVendaProntaEntrega(db::Database &db, const PedidoProntaEntrega &pedido,
                                  const QList<ProdutoCarregamento> &produtos,
                                  DocumentosCarregamento &documentos, QString &mensagem);

struct FinanceiroProntaEntrega {
    int empresa = 0;
    int pedido = 0;
    int filial = 0;
    int cliente = 0;
    int condicao = 0;
    int vendedor = 0;
    QDate data;
    double total = 0;
    QString usuario; // NOME
};

// GeraFinanceiroPedidoProntaEntrega: the order's 'PD' title and one instalment per row of the
// term's plan, due by RetornaVencimento from the date, the total split by
// RateiaPorPercentuais (the last instalment takes the remainder). A term without plan rows
// fails the order.
bool GeraFinanceiroPedidoProntaEntrega(db::Database &db, const FinanceiroProntaEntrega &titulo,
                                       QString &mensagem);

struct EntradaProntaEntrega {
    int empresa = 0;
    int filial = 0; // the branch that receives the goods
    int fornecedor = 0;
    int documento = 0; // the load number
    QDate data;
    QString cfop;
    QString tipo = QString::fromLatin1(kTipoCarregamento);
    UsuarioProntaEntrega usuario;
};

// GeraLancamentoEntradaProntaEntrega: the stock entry (MODELO 'PE', numbered by
// stock::ProximoLancamentoEntrada) of the covered quantities at the sale price, the stock put
// into the branch. Sets COD_DIV_LANC_MOVIM and COD_LANC_MOVIM.
bool GeraLancamentoEntradaProntaEntrega(db::Database &db, const EntradaProntaEntrega &entrada,
                                        const QList<ProdutoCarregamento> &produtos,
                                        DocumentosCarregamento &documentos, QString &mensagem);

struct NFeProntaEntrega {
    int empresa = 0;
    int filialNF = 0;     // the invoicing branch
    int filialPedido = 0; // the order's branch
    int pedido = 0;
    int cliente = 0;
    int transportadora = 0;
    int idCarregto = 0;
    int tratamentoFiscal = 0;
    QDate data;
    QString tipo = QString::fromLatin1(kTipoCarregamento);
    QString usuario; // NOME
};

// GeraNFeProntaEntrega: the invoice of the order through invoicing::GeraNFPedidoVenda (taxes
// by the tax engine), joined to the caller's transaction under its savepoint, and its
// PE_CARREGTO_NFE link. For a closing ("R") the invoice's observation lists the authorised
// invoices that travelled on the load's delivery loads. `codLanc` gets the new invoice.
bool GeraNFeProntaEntrega(db::Database &db, const NFeProntaEntrega &nota, int &codLanc,
                          QString &mensagem);

// CarregaPedidoGeracaoNF: the order's row of the invoicing list (customer, date, value,
// branch, term, movement type, discount, seller, internal attendance), filled into `nf` with the
// treatment given.
bool CarregaPedidoGeracaoNF(db::Database &db, int empresa, int pedido, int tratamentoFiscal,
                            invoicing::PedidoVendaNF &nf, QString &mensagem);

// GeraPedidoNFeRetornoProntaEntrega: the return order of a closing, every row an item of its
// counted quantity, no stock moved and no receivable. Sets COD_PED_NF.
bool GeraPedidoNFeRetornoProntaEntrega(db::Database &db, const PedidoProntaEntrega &pedido,
                                       const QList<ProdutoRetorno> &produtos,
                                       DocumentosCarregamento &documentos, QString &mensagem);

} // namespace tarvo::retail
