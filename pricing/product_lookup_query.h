#pragma once

// The rules behind the product lookup TF_tabProd: the statement of its search (one to five
// selections of CE_PRODUTOS joined by UNION, each built from fixed fragments; the typed text,
// the company, the branch, the customer and every code reach it as bound values), the
// parameters and rights that shape it, and the keys that start a search.
//
// Callers narrow the search with a typed option set instead of SQL text: named joins (the
// customer x product link, the product tree) and the customer whose linked products are
// listed. Every selection is scoped to the company.

#include "stock/product_query.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace tarvo::db {
class Database;
class Dialect;
} // namespace tarvo::db

namespace tarvo::pricing {

using stock::ComandoSql;

enum class ModoPesquisa { Descricao, Codigo, CodigoBarras };

// Which window the search serves: the order-entry window is open, else the price-list window,
// else any other.
enum class ContextoPesquisa { Pedido, ListaPreco, Outro };

// The stock shown as ESTOQUE, in this order: the invoice-entry window open (the fiscal stock
// net of reservations, over the user's visible branches or every branch); the product's own
// balance; the sum over the user's visible branches.
enum class EstoqueExibido { FiscalFiliaisVisiveis, FiscalTodas, Produto, FiliaisVisiveis };

// What callers may add to every selection.
struct OpcoesPesquisa {
    // Only products linked to this customer (VD_CLIENTEXPRODUTO); 0: no customer filter.
    int clienteVinculado = 0;
    // Only products that head a product tree (CE_ARVOREPRODUTOS).
    bool somenteComArvore = false;
    bool operator==(const OpcoesPesquisa &) const = default;
};

struct EntradaPesquisa {
    int company = 0;
    int user = 0;
    QString texto;
    ModoPesquisa modo = ModoPesquisa::Descricao;
    bool semelhanca = false;
    bool similaridade = false;
    ContextoPesquisa contexto = ContextoPesquisa::Outro;
    bool pedidoCompraAberto = false; // purchase-order window open: the purchasing rule
    bool pcp = false;                // production callers: item types 00-06 and 10 only
    int codFilial = 0;               // branch of the document; 0: none
    // PROD_ATI_INA_PED_VEN "N": active products only.
    bool somenteAtivos = false;
    // SIT_IT_PED_COMPRA: "A", "I" or anything else (all).
    QString situacaoCompra;
    EstoqueExibido estoque = EstoqueExibido::Produto;
    // The price-list window's filters; nullopt: that lookup shows nothing.
    std::optional<int> classe, grupo, fabricante;
    OpcoesPesquisa opcoes;
    // The ideal mix chosen in the lookup: only these products (an empty list: none).
    std::optional<QList<int>> mix;
};

// The display code of the product row under `alias`, written inline with the definition the
// server function FN_CODIGO_PRODUTO uses: the function runs a query of its own for every row,
// which a statement over many products cannot afford.
inline QString codigoExibicao(const QString &alias)
{
    return QStringLiteral("COALESCE(NULLIF(TRIM(%1.COD_PROD_STRING), ''), CAST(%1.COD_PROD AS "
                          "TEXT))")
        .arg(alias);
}

// The product statement: the result columns of the lookup (COD_EMP, COD_PROD, the display
// code as CODBARRAS, ..., ESTOQUE, ...) in every selection, ordered by description or, in the
// code mode, by the display code.
ComandoSql MontaPesquisaProdutos(const db::Dialect &dialect, const EntradaPesquisa &entrada);

// The parameters, rights and user setting the lookup reads when it shows.
struct ParametrosPesquisa {
    bool tresDigitos = false;       // PESQ_TRES_DIGITOS of TPARAMETROS
    bool somenteAtivos = false;     // PROD_ATI_INA_PED_VEN of VD_PARAMETRO is "N"
    QString situacaoCompra;         // SIT_IT_PED_COMPRA of CC_PARAMETROS
    bool empenho = false;           // HAB_EMPENHO of CE_PARAMETRO
    bool custoPorFilial = false;    // HAB_CUSTOPORFILIAL of CE_PARAMETRO is "S"
    bool codigoAlfanumerico = true; // EXIBE_COD_PROD_ALFANUMERICO is not "N"
    bool listasPreco = false;       // EXIBE_LSTPRECO_CONSPROD of VD_PARAMETRO
    bool filiaisVisiveis = false;   // HABVISFIL of the user
    bool semelhancaPadrao = false;  // right VENDAS / 1 / 7
    bool veCusto = false;           // right ESTOQUES / 1 / 15
};
ParametrosPesquisa LeParametrosPesquisa(db::Database &db, int company, int user);

// Whether the user holds the right row (system matched in any case and accents).
bool TemDireitoItem(db::Database &db, int company, int user, const QString &system, int menu,
                    int item);

// The stock column's rule for the windows open and the user's setting.
EstoqueExibido estoqueExibido(bool digitaNfAberto, bool filiaisVisiveis);

// Whether a key released in the edit starts a search (stock::DisparaPesquisaProduto's rule:
// arrows and an empty edit never do; with three digits on, a description search waits for
// three characters unless the key was Backspace).
bool DisparaPesquisa(int key, const QString &texto, ModoPesquisa modo, bool tresDigitos);

} // namespace tarvo::pricing
