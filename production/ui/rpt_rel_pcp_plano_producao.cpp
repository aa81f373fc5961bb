/*
 * Configures the shared plan window for production plans by handing its base the captions, the
 * table and column names, and two functions that search and print. It adds no control flow of its
 * own: the base calls the functions when it needs them, and CodPlanoRelatorio is another name for
 * the base's caller plan.
 */
#include "production/ui/rpt_rel_pcp_plano_producao.h"

#include "production/relatorio_plano_producao.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

namespace tarvo::production {

using namespace Qt::StringLiterals;

// The designated initializers must follow the order in which RelatorioPlanoPcp declares its
// fields. Caption can be called here, before the base exists, because it is static.
TrptrelPCPPlanoProducao::TrptrelPCPPlanoProducao(QWidget *parent)
    : TrptrelPCPPlano(
          {.objeto = u"TrptrelPCPPlanoProducao"_s,
           .titulo = Caption(),
           .nome = u"Plano de Produção"_s,
           .tabela = u"PCP_PLANO_PRODUCAO"_s,
           .colunaCodigo = u"COD_PLANO_PROD"_s,
           .colunaDescricao = u"DESC_PLANO_PROD"_s,
           .pesquisa =
               [](db::Database &db, QWidget *pai) {
                   TfrmPCPPesqPlanoProd busca(db, pai);
                   busca.exec();
                   return busca.Escolhido();
               },
           .imprime =
               [](db::Database &db, int empresa, int plano, bool analitico) {
                   return ImprimePlanoProducao(PRC_ERP_PCP_CONS_PLANO_PRODUCAO(db, empresa, plano),
                                               analitico, EmissaoAtualPcp(db));
               }},
          parent)
{
}

QString TrptrelPCPPlanoProducao::Caption()
{
    return u":: PCP - Plano de Produção ::"_s;
}

} // namespace tarvo::production
