#pragma once

// Prices agreed with a retail network (TREDES): a header per company and network, its products
// with the negotiated sale value and its customers. Every save writes one price per customer and
// product into VD_CLIENTEPRECO, marked with the network, so that order entry finds it.
//
// Save and delete are each one transaction: header, products, customers, their audit records
// and the customers' network prices (the prices of pairs no longer in the negotiation are
// removed, the others written) succeed or fail together.

#include "framework/db/row_set.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::pricing {

// The routine's place in the rights catalogue.
inline constexpr int kMenuNegociacaoRede = 7;
inline constexpr int kItemNegociacaoRede = 3;
QString sistemaNegociacaoRede();

// The margin of the negotiated value over the purchase value, in percent to the cent; absent
// when the sale value is not above 0 or the purchase value is 0.
std::optional<double> CalculaLucroRede(double vrCompra, double vrVenda);

// --- Datasets. The header joined with TREDES (DESCRICAO), written to VD_NEGOCPRECO_REDE alone;
// the products and customers with their shown columns, kept as cached updates until the save.
void PreparaCabecalhoRede(db::Dataset &cabecalho);
// filtro: 0 all the company's negotiations, 1 by code, 2 by description; semelhanca: contains.
void PesquisaNegociacoesRede(db::Dataset &cabecalho, int empresa, int filtro = 0,
                             const QString &texto = QString(), bool semelhanca = false);
void PreparaProdutosRede(db::Dataset &produtos);
void PreparaClientesRede(db::Dataset &clientes);
// Opens both with the rows of the company and network (empty when the network is 0).
void CarregaItensRede(db::Dataset &produtos, db::Dataset &clientes, int empresa, int rede);

// --- Entry areas.
struct ProdutoRede {
    int codigo = 0;
    QString descricao;
    QString unid;
    double vrCompra = 0;
    double vrVenda = 0;
    std::optional<double> lucro;
};
// The product of the company with its own sale value and margin; absent when there is none.
std::optional<ProdutoRede> BuscaProdutoRede(db::Database &db, int empresa, int produto);
struct ClienteRede {
    int codigo = 0;
    QString razaoSocial;
    QString nomeFantasia;
    QString cnpj;
};
std::optional<ClienteRede> BuscaClienteRede(db::Database &db, int empresa, int cliente);
// Appends the product (with its factor, packing and maker) or the customer (with its city and
// seller) to the cache.
void AdicionaProdutoRede(db::Database &db, db::Dataset &produtos, int empresa,
                         const ProdutoRede &produto);
void AdicionaClienteRede(db::Database &db, db::Dataset &clientes, int empresa, int cliente);

// The network the customer's own record points to, when it is another than `rede`: the text
// "<code> - <description>"; empty when it has none or this one.
QString OutraRedeDoCliente(db::Database &db, int empresa, int cliente, int rede);
// The customers of the company whose own network is `rede`: code and "<code> - <fantasy name>".
struct ClienteDaRede {
    int codigo = 0;
    QString texto;
};
QList<ClienteDaRede> ClientesDaRede(db::Database &db, int empresa, int rede);

// --- Save checks, in the window's order. Each refusal has its message (kind "I") and the
// control to focus.
enum class CampoRede { Nenhum, Rede, Produto, Cliente };
struct RecusaRede {
    QString mensagem;
    CampoRede campo = CampoRede::Nenhum;
    bool recusado() const { return !mensagem.isEmpty(); }
};
RecusaRede ValidaNegociacaoRede(db::Database &db, int empresa, int rede, bool inserindo,
                                db::Dataset &produtos, db::Dataset &clientes);
// A customer of the grid with a price of its own (not a network's) for a product of the grid
// blocks the save; acao is "inserir" or "editar".
RecusaRede VerificaPrecoClienteAvulso(db::Database &db, int empresa, db::Dataset &produtos,
                                      db::Dataset &clientes, const QString &acao);

// --- Save: header (user and server time of creation or change), customers, products, their
// audit records, and the network prices: removed for every (customer, product) pair that was
// stored and is no longer in the negotiation, written for every pair of the grids. One
// transaction (joining an open one); rights checked again. On failure everything is rolled
// back, the datasets get their pending changes back and tarvo::Error carries the step's message.
struct NegociacaoEmGravacao {
    db::Dataset &cabecalho;
    db::Dataset &produtos;
    db::Dataset &clientes;
    int empresa = 0;
    int usuario = 0;
    QString nomeUsuario;
};
void GravaNegociacaoRede(db::Database &db, const NegociacaoEmGravacao &negociacao);

// --- Delete: the network prices of every pair, the products and customers and the header, each
// with its audit record, in one transaction (joining an open one); rights checked again.
void ExcluiNegociacaoRede(db::Database &db, int empresa, int usuario, const QString &nomeUsuario,
                          int rede);

// --- Server routines.

struct SP_ERP_NEGOCPRECO_REDE_Args {
    int PCOD_EMP = 0;
    int PCOD_REDE = 0;
    int PCOD_CLI = 0;
    int PCOD_PROD = 0;
    std::optional<double> PVR_VENDA; // none: written as null
    std::optional<double> PLUCRO;
    std::optional<double> PCOMISSAO;
    int PTIPO_EXEC = 0;
};

// PTIPO_EXEC 0 writes the customer's price of the product (VALOR_VENDA, LUCRO, COMISSAO to the
// cent) marked with the network, replacing a price another network made; a price of the
// customer's own (COD_REDE empty or 0) is never replaced (the call fails). 1 removes the price
// that this network made for the customer and product, if any.
void SP_ERP_NEGOCPRECO_REDE(db::Database &db, const SP_ERP_NEGOCPRECO_REDE_Args &args);

// The product's sales of the last 30 days (server date, today included) in orders that are not
// cancelled: MEDIA_QTD_PED (quantity per order), VR_VENDA (total sold), VR_CUSTO (total cost),
// RENT (VR_VENDA over VR_CUSTO − 1, in percent; 0 without cost).
db::RowSet SP_ERP_INFOPROD_NEGOCREDE(db::Database &db, int PCOD_EMP, int PCOD_PROD);

// The customer's orders of the last 30 days that are not cancelled: TOT_FATURADO (their total),
// TICKET_MEDIO (total per order), MARGEM_LUCRO (total over their cost − 1, in percent; 0 without
// cost); and its open instalments (receivables not paid): VR_VENC (due before today), VR_ABER
// (the others).
db::RowSet SP_ERP_INFOCLI_NEGOCREDE(db::Database &db, int PCOD_EMP, int PCOD_CLI);

} // namespace tarvo::pricing
