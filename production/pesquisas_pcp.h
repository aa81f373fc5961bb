#pragma once

// The production searches: posts and machines, posts of a plan, production plans, products per
// post, products for a sales plan, sales plans and production orders. Each builds one statement
// of the current company with every typed value bound; "Por Semelhança" finds the text
// literally anywhere (a typed % or _ is a character, not a wildcard).

#include "framework/db/row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

struct ConsultaPcp {
    QString sql;
    QVariantList params;
};
db::RowSet ExecutaConsultaPcp(db::Database &db, const ConsultaPcp &consulta);

// What the search text is compared with, and how.
struct TextoPesquisa {
    QString texto;
    bool semelhanca = true;
    bool todos = false;
};

// ":: PCP - Pesquisa Posto / Máquina ::": the posts of the company and branch by code or name.
ConsultaPcp ConsultaPostosMaquina(int empresa, int filial, bool porCodigo, const TextoPesquisa &t);

// ":: PCP - Pesquisa Posto de Trabalho ::": the company's posts, each once; with a plan (not 0)
// only those that make a product of it.
ConsultaPcp ConsultaPostosTrabalhoPlano(int empresa, int codPlanoProd, bool porCodigo,
                                        const TextoPesquisa &t);

// ":: Pesquisar Plano de Produção ::": on showing (and by branch) the plans ending today or
// later; by period those lying in it.
ConsultaPcp ConsultaPlanosProducao(int empresa, const QDate &hoje, bool porPeriodo,
                                   const TextoPesquisa &t, const QDate &de, const QDate &ate);

// ":: PCP - Pesquisa Produto por Posto de Trabalho ::": one row a product and post.
enum class BuscaProdutoPosto { Codigo, Produto, Posto };
ConsultaPcp ConsultaProdutosPorPosto(int empresa, BuscaProdutoPosto busca, const TextoPesquisa &t,
                                     bool filtraPorPlano, int codPlanoProd);

// ":: PCP - Pesquisa Produto para Plano de Vendas ::": for the production records the products
// of the post and the plan; for the sales plan those with a tree. Empty group and class lists:
// "000-TODOS".
struct FiltroProdutoPlanoVendas {
    int empresa = 0;
    bool doApontamento = false; // opened by the production records
    int codPosto = 0;
    int codPlanoProd = 0;
    bool porCodigo = false;
    TextoPesquisa texto;
    QList<int> grupos;
    QList<int> classes;
};
ConsultaPcp ConsultaProdutosPlanoVendas(const FiltroProdutoPlanoVendas &f);

// ":: Pesquisa Plano de Vendas ::": always plans ending today or later; branch 0 is "000-TODAS".
enum class BuscaPlanoVendasPesq { Codigo, Descricao, Periodo };
ConsultaPcp ConsultaPlanosVendas(int empresa, const QDate &hoje, int filial,
                                 BuscaPlanoVendasPesq busca, const TextoPesquisa &t,
                                 const QDate &de, const QDate &ate);

// ":: PCP - Pesquisa por Ordem de Produção ::": one row an order, newest first. The creation
// dates are typed ("dd/mm/yy"); a text that is no date leaves that end open.
struct FiltroOrdemProducao {
    int empresa = 0;
    int codPosto = 0;
    QString movestQtdPcp;       // the branch's MOVEST_QTD_PCP, empty when not given
    QString qtdInsumosIgualOp;  // the parameter's QTD_INSUMOS_IGUAL_OP, empty when not given
    enum class Por { Codigo, Descricao, DataCadastro } por = Por::Descricao;
    TextoPesquisa texto;
    QString inicio;
    QString fim;
};
ConsultaPcp ConsultaOrdensProducao(const FiltroOrdemProducao &f);

// ":: PCP - Pesquisa por Apontamento de Produção ::": the company's production records with their
// plan's and post's descriptions, by record code (`por` 0), plan description (1) or post
// description (2).
ConsultaPcp ConsultaApontamentosPesquisa(int empresa, int por, const TextoPesquisa &t);

} // namespace tarvo::production
