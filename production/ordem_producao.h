#pragma once

// Production orders: the products an order makes, the inputs each takes with the quantity the
// tree prescribes and the one used, and the labels the inputs were taken by. Saving, deleting
// and moving the inputs out of stock each run in one transaction with the order row locked.

#include "production/pcp_comum.h"
#include "production/pesquisas_pcp.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

QString RotinaOrdemProducao(); // "UF_frmPCPOrdemProducao"

struct ProdutoElaboradoOp {
    int produto = 0;
    double qtd = 0;
};

struct InsumoOp {
    int codElab = 0; // the product made that takes it
    int produto = 0;
    QString unid;
    double qtdPadrao = 0;
    double qtd = 0; // used
    int codForn = 0;
};

struct EtiquetaInsumoOp {
    int codElab = 0;
    int codItem = 0; // the input product
    QString codEtiqueta;
    int codForn = 0;
    double qtd = 0;
};

struct OrdemProducao {
    int codOp = 0; // 0: not saved yet
    int filial = 0;
    QString descricao;
    int codPlanoProd = 0;
    QString descPlanoProd;
    int opFim = 0;
    QList<ProdutoElaboradoOp> elaborados;
    QList<InsumoOp> insumos;
    QList<EtiquetaInsumoOp> etiquetas;
};

// What the tree prescribes for `qtdElab` of its product: qtdElab ÷ base × the input's quantity,
// a base of 0 counting as 1.
double QuantidadePadraoInsumo(double base, double qtdInsumo, double qtdElab);
// The inputs of the product's tree (one level) with their standard quantities for `qtd`,
// the used quantity equal to it.
QList<InsumoOp> InsumosDoElaborado(db::Database &db, int empresa, int produto, double qtd);

// The checks of a save or a movement; empty message when the order may be written.
RecusaPcp ConfereOrdemProducao(const OrdemProducao &op, bool insumosSemQuantidade);
// QTD_INSUMOS of the parameters behind the order's plan ('N' when none).
bool PermiteInsumosSemQuantidade(db::Database &db, int empresa, int codPlanoProd);
// HAB_CTRLSLD_ETIQ_CODEBAR_PCP / MOVEST_INSUMO_PCP of the branch (the company's first row when
// the branch has none; 'N' without any).
bool ControlaSaldoEtiquetaPcp(db::Database &db, int empresa, int filial);
bool MovimentaInsumosPcp(db::Database &db, int empresa, int filial);

// Saves header, products made, inputs and label rows with their audit rows; the labels read are
// marked 'T' (without balance control), and `finalizar` closes the order, moving the label
// balances under balance control. A finished order is refused.
RecusaPcp GravaOrdemProducao(db::Database &db, OrdemProducao &op, const UsuarioPcp &quem,
                             bool finalizar = false);
// Deletes the order with its products made, inputs and label rows; a finished one is refused.
// The labels it took stay 'T'.
RecusaPcp ExcluiOrdemProducao(db::Database &db, int codOp, const UsuarioPcp &quem);
std::optional<OrdemProducao> LeOrdemProducao(db::Database &db, int empresa, int codOp);

// "Movimenta Estoque ": the pending changes saved, the inputs above 0 moved out once, the label
// balances moved under balance control and the order finished, in one transaction. A closed
// average-cost month or a finished order refuses before any change. The success message by
// stock kind in `aviso`.
struct ResultadoMovimentoOp {
    RecusaPcp recusa;
    QString aviso;
};
ResultadoMovimentoOp MovimentaEstoqueOrdemProducao(db::Database &db, OrdemProducao &op,
                                                   const UsuarioPcp &quem);
QString HistoricoMovimentoOp(int codOp); // "Movimentação Ordem de Produção[Insumos]: " + number

// The order register's list: open orders of the company on showing; by number or description
// (equal, or containing with `semelhanca`), by creation or alteration day (both ends included),
// or by situation; `todos` lists every order by description. SITUACAO is "Aberta" or
// "Finalizada".
enum class BuscaOrdemProducao { Codigo, Descricao, Data, Situacao };
struct FiltroOrdensProducaoCadastro {
    int empresa = 0;
    BuscaOrdemProducao busca = BuscaOrdemProducao::Descricao;
    QString texto;
    bool semelhanca = true;
    bool todos = false;
    bool abertas = false;      // the list on showing
    bool porAlteracao = false; // "Data Alteraçao" rather than "Data Cadastro"
    QDate de;
    QDate ate;
    bool fechados = false; // "Fechados" rather than "Abertos"
};
ConsultaPcp ConsultaOrdensProducaoCadastro(const FiltroOrdensProducaoCadastro &f);

// CAR_ITENS_OP of the parameters behind the plan ('N' when none).
bool CarregaItensPlanoNaOp(db::Database &db, int empresa, int codPlanoProd);
// The plan's products that have a work post in the item's branch and may be made, one row a
// product and post with the summed production; a product is kept once, with its first post's
// sum, as adding it again would be refused as a repetition.
QList<ProdutoElaboradoOp> ProdutosDoPlanoParaOp(db::Database &db, int empresa, int codPlanoProd);
// The description of a product of the company that has a work post and may be made; empty
// when none.
QString DescricaoProdutoElaboravel(db::Database &db, int empresa, int produto);
// Adds the product made with its inputs exploded; the repetition's text when already listed.
RecusaPcp AdicionaElaboradoOp(db::Database &db, int empresa, OrdemProducao &op, int produto,
                              double qtd, const QString &descricao);
// Removes the product made with its inputs and label rows.
void RemoveElaboradoOp(OrdemProducao &op, int produto);
// The product made's quantity changed: the standard quantities follow, and the used ones too
// while `seguePadrao` (no label read in the window).
void MudaQuantidadeElaboradoOp(db::Database &db, int empresa, OrdemProducao &op, int produto,
                               double qtd, bool seguePadrao);

} // namespace tarvo::production
