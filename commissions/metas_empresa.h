#pragma once

// The older company goals (VD_METAEMPRESA) of the current company: the month's goal in R$, its
// share per period and the average invoicing of the months analysed, saved through one rule
// with the right of the routine "Metas da Empresa".

#include "commissions/metas_vendas.h"

namespace tarvo::commissions {

// SP_ERP_VDCONSFATURAMENTOS: the company's invoicing of the three months before PMES/PANO,
// one row per month that has concluded orders (SITUACAO 'F', by order date): MES, ANO,
// TOT_PEDIDO, TOT_CUSTO, TOT_COMISSAO (sums of VR_PEDIDO, VR_CUSTO, VR_COMISSAO), oldest first.
db::RowSet SP_ERP_VDCONSFATURAMENTOS(db::Database &db, int PCOD_EMP, int PANO, int PMES);

// The average of TOT_PEDIDO over the rows, rounded to the cent; 0 without rows.
double FaturamentoMedio(const db::RowSet &faturamentos);

// META / NUM_PERIODO rounded to the cent, or the refusal of the periods box: "Número de
// períodos deve ser informado !" (empty, and 0, which has no share), then "Meta Mensal (R$)
// deve ser informada !".
struct MetaPeriodo {
    std::optional<RecusaMeta> recusa;
    double valor = 0;
};
MetaPeriodo CalculaMetaPeriodo(const std::optional<double> &meta,
                               const std::optional<int> &periodos);

struct MetaEmpresa {
    int mes = 0;
    int ano = 0;
    std::optional<double> percCresc;
    std::optional<double> meta;
    std::optional<int> numPeriodo;
    double fatMedio = 0;
};

// Writes the goal of the month (a new one, or the change of `anterior`'s month). The goal per
// period is worked out here. Throws tarvo::Error without the routine's right.
std::optional<RecusaMeta> GravaMetaEmpresa(db::Database &db, const ContextoMeta &ctx,
                                           const MetaEmpresa &meta,
                                           const std::optional<std::pair<int, int>> &anterior);
void ExcluiMetaEmpresa(db::Database &db, const ContextoMeta &ctx, int mes, int ano);

} // namespace tarvo::commissions
