#pragma once

// Needs of a production plan: one header per plan, the inputs its products take exploded
// through their trees and netted once per input against the plan branch's stock, and the lists
// the needs window and the needs report read.

#include "production/pcp_comum.h"

#include "framework/db/row_set.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}
namespace tarvo::jobs {
class JobControl;
}

namespace tarvo::production {

struct ArvorePlano;

QString RotinaNecessidades(); // "UF_frmPCPNecessidades"
QString MensagemNecessidadeExistente(); // "Plano de produção já cadastrado para geração …"

// A plan's needs header; `codNeces` 0 while not stored.
struct CabecalhoNecessidade {
    int codNeces = 0;
    int filial = 0;
    int codParam = 0;
    int codPlanoVendas = 0;
    int codPlanoProd = 0;
    QString descPlanoProd;
    QDate dataIni, dataFim;
};

// The stored header of the company's plan, else a new one copied from the plan; nothing when
// the plan is not the company's.
std::optional<CabecalhoNecessidade> AbreNecessidadeDoPlano(db::Database &db, int empresa,
                                                           int codPlano);
// Stores a new header with its audit row in one transaction; a second header for the plan is
// refused by its key with MensagemNecessidadeExistente().
RecusaPcp GravaNecessidade(db::Database &db, CabecalhoNecessidade &c, const UsuarioPcp &quem);

// One product to produce of a plan with the quantity it is made in.
struct ProdutoNecessidade {
    int produto = 0;
    double qtd = 0;
};
// One stored need: the input a product to produce takes.
struct LinhaNecessidade {
    int produto = 0;
    int insumo = 0;
    QString unid;
    double qtd = 0;
};
struct ResultadoNecessidades {
    QList<LinhaNecessidade> linhas; // by product, then input
    QList<int> ciclo;               // a formula leading back to itself: nothing generated
    int perdaTotal = 0;             // an input lost at 100 % or more: nothing generated
};
// The raw inputs (products without a tree) each product takes: quantity ÷ the tree's base ×
// the input's quantity, grossed up by the input's loss, rounded to 3 places. Inputs with a
// tree are the plan's semi-finished products and are produced, not needed.
ResultadoNecessidades CalculaNecessidades(const QList<ProdutoNecessidade> &produtos,
                                          const QHash<int, ArvorePlano> &arvores);

// What is still needed of an input: needed less a positive available, never below 0.
double NecessidadeLiquida(double necessaria, double disponivel);

// Replaces the plan's needs rows by one generation in one transaction: the plan's products to
// produce (finished and semi-finished above 0) exploded through their trees, each input with
// its branch stock. Throws with the products of a circular formula or a total loss named.
// Called with no transaction open, it first gathers the statistics the plan's rows and the
// trees lack.
void PRC_ERP_PCP_GERAR_NECESSIDADES(db::Database &db, int PCOD_EMP, int PCOD_NECES,
                                    int PCOD_PLANO_PROD, jobs::JobControl *controle = nullptr);
// The same as a job with its progress and cancel: the message of a failure
// ("Erro ao Gerar Necessidades! Msg.Original: …"), nothing when done or cancelled.
std::optional<QString> GeraNecessidades(db::Database &db, int empresa, int codNeces,
                                        int codPlanoProd);

// The company's products' descriptions and units, read by slices of codes (a join from the
// plan's rows walked the company's products on a database never analysed).
struct ProdutoDescrito {
    QString descricao, unid;
};
QHash<int, ProdutoDescrito> DescreveProdutosPcp(db::Database &db, int empresa,
                                                const QList<int> &produtos);

// The window's three lists.
struct ItemAProduzir {
    int produto = 0;
    QString descricao, unid;
    double qtdProducao = 0; // finished plus the same product's semi-finished quantity
};
struct SemiAcabado {
    int produto = 0;
    QString descricao, unid;
    double qtd = 0;           // QTD_PLANO_VENDAS
    double estoque = 0;       // branch stock, 0 when none or negative
    double qtdNecessaria = 0; // QTD_PRODUCAO
};
struct InsumoNecessario {
    int produto = 0;
    QString descricao, unid;
    double qtdNec = 0;
    double qtdDisp = 0; // 0 when not positive
    double qtd = 0;     // NecessidadeLiquida
};
// By description.
QList<ItemAProduzir> ItensAProduzir(db::Database &db, int empresa, int codPlano);
QList<SemiAcabado> SemiAcabadosDoPlano(db::Database &db, int empresa, int codPlano);
QList<InsumoNecessario> InsumosDoPlano(db::Database &db, int empresa, int codPlano);

// The needs report's rows: PTIPO 0 the inputs of the whole plan summed, 1 per product to
// produce (COD_PROD_REF…). Columns COD_PLANO_PROD, DESC_PLANO_PROD, PLANO_PRODUCAO, COD_DIV,
// FILIAL, DATA_INI, DATA_FIM, COD_PROD_REF, PRODUTO_REF, UNID_REF, QTD_PRODUCAO, COD_PROD_NEC,
// PRODUTO_NEC, UNID_NEC, QTD_PROD_NEC, QTD_PROD_NEC_DISP, QTD. Only the company's plan.
db::RowSet PRC_ERP_PCP_CONS_NECESSIDADES(db::Database &db, int PCOD_EMP, int PCOD_PLANO,
                                         int PTIPO);

} // namespace tarvo::production
