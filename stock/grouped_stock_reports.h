#pragma once

// The stock reports grouped by product class, stock sector or maker (valued stock, committed
// stock, validity follow-up): their server routines, the group selection the windows share,
// and the laid-out reports.
//
// Routines (every filter bound; group lists arrive as text "0" or "1, 2" and are read as
// integers, malformed text refused naming what is wrong):
// - valued stock, company-wide: SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE, ..._POR_SETOR_FILIAIS,
//   ..._POR_FABRICANTE_FILIAIS (the names as the database has them: the _FILIAIS suffix is
//   swapped for the class). One row per product with a company stock other than zero:
//   COD_PROD, DESCRICAO, UNID, VR_COMPRA, ESTOQUE, VALOR_TOTAL, SITUACAO, PESO_LIQ, PESO_BRUTO,
//   the group name, DT_COMPRA. Makers take PCOMPRAS too ('S': only makers for purchases).
// - valued stock, one branch (PCOD_FIL, and PCUSTO_FIL): ..._POR_CLASSE_FILIAIS, ..._POR_SETOR,
//   ..._POR_FABRICANTE. The branch's stock as ESTQ_FIL, FILIAL ("001-NAME"); with PCUSTO_FIL
//   'S' the branch's own cost where it has one, none given the company cost.
// - committed stock: SP_ERP_CONS_EST_EMPENHO_POR_CLASSE | _SETOR | _FABRICANTE. One row per
//   product: COD_PROD, COD_PROD_EXIBE, DESCRICAO, UNID, ESTOQUE, QTD_EMPENHO, ESTOQUE_REAL,
//   SITUACAO, the group name; branch 0 sums every branch. PTIPO '1' only committed, '2'
//   committed with a negative real stock, '3' committed with a positive one.
// - validity follow-up: SP_ERP_ACOMP_VAL_POR_CLASSE | _SETOR | _FABRICANTE. One row per batch
//   whose validity falls between the server's date and PPROXXXXDIAS days later; PPRODSIT 1
//   keeps the active products, PPRODESTOQUE 1 the batches with a final balance above zero.
// Situation PSIT 'S' keeps the active products (INC_ICM 'S'), 'N' the inactive ones, 'A' both.
// Rows come ordered by group name and description.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "stock/routine_params.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

enum class AgrupamentoEstoque { Classe = 0, Setor = 1, Fabricante = 2 };

// "Classe", "Setor", "Fabricante".
QString textoAgrupamento(AgrupamentoEstoque ordem);

struct ItemSelecao {
    int codigo = 0;
    QString descricao;
};
// The company's classes, stock sectors or makers, by description; with somenteCompras only the
// makers enabled for purchases.
QList<ItemSelecao> ItensSelecaoGrupo(db::Database &db, int company, AgrupamentoEstoque ordem,
                                     bool somenteCompras = false);

// The menu's condition for the committed stock report: false after "O parâmetro Habilita
// Empenho de Pedidos não está habilitado".
bool VerificaEmpenhoPedidosHabilitado(db::Database &db);
// CE_EMPENHO has a row for the company and branch; a failed query shows its message and counts
// as false.
bool ExisteEmpenhoPorFilial(db::Database &db, int company, int branch);

// --- The routines.

db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE(db::Database &db, int PCOD_EMP, int PCOD_FIL,
                                                 const QString &PCLASSE, const QString &PSIT);
struct SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE_FILIAIS_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PCLASSE;
    QString PSIT;
    std::optional<QString> PCUSTO_FIL;
};
db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE_FILIAIS(
    db::Database &db, const SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE_FILIAIS_Args &args);

db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_SETOR_FILIAIS(db::Database &db, int PCOD_EMP,
                                                        int PCOD_FIL, const QString &PSETOR,
                                                        const QString &PSIT);
struct SP_ERP_CONS_EST_VALORIZADO_POR_SETOR_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PSETOR;
    QString PSIT;
    std::optional<QString> PCUSTO_FIL;
};
db::RowSet
SP_ERP_CONS_EST_VALORIZADO_POR_SETOR(db::Database &db,
                                     const SP_ERP_CONS_EST_VALORIZADO_POR_SETOR_Args &args);

struct SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PFABRICANTE;
    QString PSIT;
    QString PCOMPRAS;
};
db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS(
    db::Database &db, const SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_FILIAIS_Args &args);
struct SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PFABRICANTE;
    QString PSIT;
    std::optional<QString> PCUSTO_FIL;
    QString PCOMPRAS;
};
db::RowSet SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE(
    db::Database &db, const SP_ERP_CONS_EST_VALORIZADO_POR_FABRICANTE_Args &args);

struct SP_ERP_CONS_EST_EMPENHO_POR_CLASSE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PCLASSE;
    QString PSIT;
    QString PTIPO;
};
db::RowSet SP_ERP_CONS_EST_EMPENHO_POR_CLASSE(db::Database &db,
                                              const SP_ERP_CONS_EST_EMPENHO_POR_CLASSE_Args &args);
struct SP_ERP_CONS_EST_EMPENHO_POR_SETOR_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PSETOR;
    QString PSIT;
    QString PTIPO;
};
db::RowSet SP_ERP_CONS_EST_EMPENHO_POR_SETOR(db::Database &db,
                                             const SP_ERP_CONS_EST_EMPENHO_POR_SETOR_Args &args);
struct SP_ERP_CONS_EST_EMPENHO_POR_FABRICANTE_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;
    QString PFABRICANTE;
    QString PSIT;
    QString PTIPO;
};
db::RowSet
SP_ERP_CONS_EST_EMPENHO_POR_FABRICANTE(db::Database &db,
                                       const SP_ERP_CONS_EST_EMPENHO_POR_FABRICANTE_Args &args);

struct SP_ERP_ACOMP_VAL_POR_CLASSE_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PCLASSE;
    int PPROXXXXDIAS = 0;
    int PPRODSIT = 0;
    int PPRODESTOQUE = 0;
};
db::RowSet SP_ERP_ACOMP_VAL_POR_CLASSE(db::Database &db,
                                       const SP_ERP_ACOMP_VAL_POR_CLASSE_Args &args);
struct SP_ERP_ACOMP_VAL_POR_SETOR_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PSETOR;
    int PPROXXXXDIAS = 0;
    int PPRODSIT = 0;
    int PPRODESTOQUE = 0;
};
db::RowSet SP_ERP_ACOMP_VAL_POR_SETOR(db::Database &db,
                                      const SP_ERP_ACOMP_VAL_POR_SETOR_Args &args);
struct SP_ERP_ACOMP_VAL_POR_FABRICANTE_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    QString PFABRICANTE;
    int PPROXXXXDIAS = 0;
    int PPRODSIT = 0;
    int PPRODESTOQUE = 0;
};
db::RowSet SP_ERP_ACOMP_VAL_POR_FABRICANTE(db::Database &db,
                                           const SP_ERP_ACOMP_VAL_POR_FABRICANTE_Args &args);

// --- Running the routines as the windows do: the filter picks the grouping's routine (and,
// for the valued stock, the company-wide or the one-branch one).

struct FiltroEstoqueValorizado {
    int empresa = 0;
    int filial = 0; // 0: every branch
    AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe;
    QString grupos = QStringLiteral("0");
    QString sit = QStringLiteral("S");
    bool custoFilial = false; // HAB_CUSTOPORFILIAL 'S' (only with one branch)
    // The buyers' position: makers with PCOMPRAS 'S' and PCUSTO_FIL left unset.
    bool paraCompras = false;
};
db::RowSet ConsultaEstoqueValorizado(db::Database &db, const FiltroEstoqueValorizado &filtro);

struct FiltroEstoqueEmpenhado {
    int empresa = 0;
    int filial = 0;
    AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe;
    QString grupos = QStringLiteral("0");
    QString sit = QStringLiteral("S");
    QString tipo = QStringLiteral("0");
};
db::RowSet ConsultaEstoqueEmpenhado(db::Database &db, const FiltroEstoqueEmpenhado &filtro);

struct FiltroAcompanhamentoValidade {
    int empresa = 0;
    int filial = 0;
    AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe;
    QString grupos = QStringLiteral("0");
    int dias = 0;
    int prodSit = 0;     // 1: only active products
    int prodEstoque = 0; // 1: only batches with stock
};
db::RowSet ConsultaAcompanhamentoValidade(db::Database &db,
                                          const FiltroAcompanhamentoValidade &filtro);

// --- The laid-out reports.

struct CabecalhoEstoqueValorizado {
    AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe;
    bool umaFilial = false; // the branch column comes from the rows' FILIAL
    QString situacao;       // "Ativos", "Inativos", "Ambos"
    bool pesoBruto = false; // "Peso Bruto" in place of "Peso Liq"
    QString formatoCusto = QStringLiteral("#,##0.00");
    QDateTime emissao;
};
report::Document ImprimeEstoqueValorizado(const db::RowSet &rows,
                                          const CabecalhoEstoqueValorizado &cabecalho);

struct CabecalhoEstoqueEmpenhado {
    AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe;
    QString filial; // the branch list's text
    QString situacao;
    QString tipo; // "Todos os Produtos", ...
    QDateTime emissao;
};
report::Document ImprimeEstoqueEmpenhado(const db::RowSet &rows,
                                         const CabecalhoEstoqueEmpenhado &cabecalho);

struct CabecalhoAcompanhamentoValidade {
    AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe;
    QString filial;
    int dias = 0;
    QString situacao; // "Todos" or "Apenas Ativos"
    QString estoque;  // "Todos" or "Apenas Com Estoque"
    bool mostraFilial = true;
    QDateTime emissao;
};
report::Document ImprimeAcompanhamentoValidade(const db::RowSet &rows,
                                               const CabecalhoAcompanhamentoValidade &cabecalho);

} // namespace tarvo::stock
