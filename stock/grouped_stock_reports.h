#pragma once

// The stock reports grouped by product class, stock sector or maker (valued stock, committed
// stock, validity follow-up): their server routines, the group selection the windows share,
// and the laid-out reports.
//
// Routines (every filter bound; group lists arrive as text "0" or "1, 2" and are read as
// integers, malformed text refused):
// - valued stock, company-wide (@PCOD_EMP, @PCOD_FIL, @PCLASSE | @PSETOR | @PFABRICANTE, @PSIT,
//   makers also @PCOMPRAS): SP_ERP_CONS_EST_VALORIZADO_POR_CLASSE, ..._POR_SETOR_FILIAIS,
//   ..._POR_FABRICANTE_FILIAIS. One row per product with a company stock other than zero:
//   COD_PROD, DESCRICAO, UNID, VR_COMPRA, ESTOQUE, VALOR_TOTAL, SITUACAO, PESO_LIQ, PESO_BRUTO,
//   the group name, DT_COMPRA.
// - valued stock, one branch (the same and @PCUSTO_FIL): ..._POR_CLASSE_FILIAIS, ..._POR_SETOR,
//   ..._POR_FABRICANTE. The branch's stock as ESTQ_FIL, FILIAL ("001-NAME"); with @PCUSTO_FIL
//   'S' the branch's own cost where it has one.
// - committed stock (@PCOD_EMP, @PCOD_DIV, group list, @PSIT, @PTIPO):
//   SP_ERP_CONS_EST_EMPENHO_POR_CLASSE | _SETOR | _FABRICANTE. One row per product: COD_PROD,
//   COD_PROD_EXIBE, DESCRICAO, UNID, ESTOQUE, QTD_EMPENHO, ESTOQUE_REAL, SITUACAO, the group
//   name; branch 0 sums every branch. @PTIPO '1' only committed, '2' committed with a negative
//   real stock, '3' committed with a positive one.
// - validity follow-up (@PCOD_EMP, @PCOD_FIL, group list, @PPROXXXXDIAS, @PPRODSIT,
//   @PPRODESTOQUE): SP_ERP_ACOMP_VAL_POR_CLASSE | _SETOR | _FABRICANTE. One row per batch whose
//   validity falls between the server's date and that many days later; @PPRODESTOQUE 1 keeps
//   the batches with a final balance above zero.
// Situation 'S' keeps the active products (INC_ICM 'S'), 'N' the inactive ones, 'A' both.
// Rows come ordered by group name and description.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "stock/routine_params.h"

#include <QDateTime>
#include <QList>
#include <QString>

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

// --- Running the routines as the windows do.

QString rotinaEstoqueValorizado(AgrupamentoEstoque ordem, bool umaFilial);
QString rotinaEstoqueEmpenhado(AgrupamentoEstoque ordem);
QString rotinaAcompanhamentoValidade(AgrupamentoEstoque ordem);

struct FiltroEstoqueValorizado {
    int empresa = 0;
    int filial = 0; // 0: every branch
    AgrupamentoEstoque ordem = AgrupamentoEstoque::Classe;
    QString grupos = QStringLiteral("0");
    QString sit = QStringLiteral("S");
    bool custoFilial = false; // HAB_CUSTOPORFILIAL 'S' (only with one branch)
    // The buyers' position: makers with @PCOMPRAS 'S' and @PCUSTO_FIL left unset.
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

// Registers the twelve routines (again: replaces them).
void registerGroupedStockReportRoutines();

} // namespace tarvo::stock
