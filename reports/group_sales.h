#pragma once

// Sales and margin of the finalised orders of a period grouped by product class, customer
// city or product manufacturer, per group (synthetic) or per product of each group (analytic).
//
// Rules, shared by the class query and the four city and manufacturer routines:
// - Counted: the company's orders with SITUACAO 'F' and AUTORIZACAO (empty when null) not
//   'SEMGERVDA', of the period on the order date (PTIPO_DATA 0) or delivery date (1), of the
//   branch unless it is 0/null, of the movement type unless 0, of the listed sellers ("(000)":
//   all); items not cancelled (CANCELADO 'N' or null) unless VD_PARAMETRO.TIPOFORMPED is "6".
// - Items by PBONIFICACAO/PDEVOLUCAO: neither QTD > 0 and VR_TOTAL > 0; bonuses QTD >= 0 and
//   VR_TOTAL >= 0; returns QTD <> 0 and VR_TOTAL <> 0; both every item.
// - With PHAB_VIS_SUP "S" only the sellers of the user's supervisors count.
// - Per group: PESO Σ QTD; VENDASBRU Σ VR_UNIT × QTD; VENDASLIQ VENDASBRU − Σ DESCONTO × QTD;
//   UNITMEDVDA VENDASBRU ÷ PESO; C, the unit cost of the cost mode (PTIPO_CUSTO 0 the item's
//   VR_CUSTO, 1 FN_ERP_CUSTOMEDIOPROD over the period's months, 2 the CUSTO_MEDIO of the
//   branch's closing of the initial month): CUSTO Σ C × QTD, or Σ VR_COMPRA × QTD when Σ C is
//   not above 0; UNITMEDCUS CUSTO ÷ PESO; LIQBRUTO VENDASBRU − CUSTO; PERC (VENDASLIQ − CUSTO)
//   ÷ CUSTO × 100. Per product the same, except that in mode 0 CUSTO has no purchase-price
//   fallback and PERC is (VENDASBRU − CUSTO) ÷ CUSTO × 100. A ratio over 0 is 0.
// - Groups ordered by description then key; products by description then code.
// Lists are read by db::parseListParameter: a malformed one is refused, never spliced.

#include "framework/app/sql_filters.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::reports {

enum class GrupoVendas { Classe, Cidade, Fabricante };

// The cost mode: the item's cost, the average-cost function over several months, or the
// closing of the one month the period lies in.
enum class ModoCusto { Cadastro = 0, Funcao = 1, Fechamento = 2 };
ModoCusto ModoCustoVendas(bool custoMedio, const QDate &ini, const QDate &fim);

struct FN_ERP_CUSTOMEDIOPROD_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0; // 0: the closings of every branch
    int PCOD_PROD = 0;
    QDate PDT_INI; // first day of the initial month
    QDate PDT_FIM; // first day of the final month
};
// The average of the product's monthly closing costs (CUSTO_MEDIO of CE_FECHTO_ESTOQUE) from
// the initial month to the final one, both included; 0 without closings.
double FN_ERP_CUSTOMEDIOPROD(db::Database &db, const FN_ERP_CUSTOMEDIOPROD_Args &a);

struct VendasGrupo_Args {
    int PCOD_EMP = 0;
    std::optional<int> PCOD_FIL; // null: every branch
    QString PCOD_CID = QStringLiteral("(000)"); // city routines
    std::optional<int> PCOD_FAB;                // manufacturer routines; null: all
    QString PCOD_VEND = QStringLiteral("(000)");
    QDate PDT_INI;
    QDate PDT_FIM;
    QString PBONIFICACAO = QStringLiteral("N");
    QString PDEVOLUCAO = QStringLiteral("N");
    int PTIPO_MOVTO = 0;
    int PTIPO_CUSTO = 0;
    int PTIPO_DATA = 0;
    QString PHAB_VIS_SUP = QStringLiteral("N");
    int PCOD_USER = 0;
};
using SP_ERP_CONSVDACIDADE_Args = VendasGrupo_Args;
using SP_ERP_CONSVDACIDADE_DET_Args = VendasGrupo_Args;
using SP_ERP_CONSVDAFABRICANTE_Args = VendasGrupo_Args;
using SP_ERP_CONSVDAFABRICANTE_DET_Args = VendasGrupo_Args;

// DESCRICAO, PESO, VENDASLIQ, VENDASBRU, UNITMEDVDA, CUSTO, UNITMEDCUS, LIQBRUTO, PERC,
// COD_CID.
db::RowSet SP_ERP_CONSVDACIDADE(db::Database &db, const SP_ERP_CONSVDACIDADE_Args &a);
// The products of each city: the same, with CID_DESC.
db::RowSet SP_ERP_CONSVDACIDADE_DET(db::Database &db, const SP_ERP_CONSVDACIDADE_DET_Args &a);
// … COD_FABRIC.
db::RowSet SP_ERP_CONSVDAFABRICANTE(db::Database &db, const SP_ERP_CONSVDAFABRICANTE_Args &a);
// … COD_FABRIC, DESC_FABRIC.
db::RowSet SP_ERP_CONSVDAFABRICANTE_DET(db::Database &db,
                                        const SP_ERP_CONSVDAFABRICANTE_DET_Args &a);

// The class report's query: its filters as the window holds them.
struct ParametrosVendasClasse {
    int COD_EMP = 0;
    int COD_DIV = 0;                 // 0: every branch
    app::InListFilter vendedores;    // code 0 alone: every seller
    int TIPO_MOVTO = 0;              // 0: every type
    std::optional<int> COD_CLASSE;   // the class lookup; empty: every class
    bool bonificacao = false;
    bool devolucao = false;
    ModoCusto custo = ModoCusto::Cadastro;
    bool porEntrega = false;
    QDate dtIni;
    QDate dtFim;
    QString HABVISSUPER;
    int COD_USER = 0;
};
// One row per class: DESCRICAO, the figures, COD_CLASSES.
db::RowSet ConsultaVendasClasse(db::Database &db, const ParametrosVendasClasse &p);
// The products of one class, or of every class in the classes' order: DESCRICAO (the
// product's), the figures, COD_CLASSES.
db::RowSet ConsultaVendasClasseProdutos(db::Database &db, const ParametrosVendasClasse &p,
                                        std::optional<int> codClasse = std::nullopt);

// The checks of each window before any query; empty when they pass.
enum class CampoVendasGrupo { Nenhum, DataInicial, Vendedor, Cidade };
struct RecusaVendasGrupo {
    QString mensagem;
    CampoVendasGrupo campo = CampoVendasGrupo::Nenhum;
};
RecusaVendasGrupo ConfereVendasGrupo(GrupoVendas grupo, const QDate &ini, const QDate &fim,
                                     bool vendedorMarcado, bool cidadeMarcada);

struct CabecalhoVendasGrupo {
    QString filial, vendedores, tipoMovimento;
    QDate dtIni;
    QDate dtFim;
    QDateTime emissao;
};
// The report of a grouping: `grupos` the group set, `produtos` the product set of the analytic
// report (empty for the synthetic one; for classes, the products of every class in class
// order).
report::Document DesenhaVendasGrupo(GrupoVendas grupo, bool analitico, const db::RowSet &grupos,
                                    const db::RowSet &produtos,
                                    const CabecalhoVendasGrupo &cab);

} // namespace tarvo::reports
