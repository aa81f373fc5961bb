/*
 * Configures the shared plan window for sales plans, giving its base the texts, the table and
 * columns, and the search and print functions. The base decides when each function runs, and a
 * number assigned to CodPlanoVendas lands directly in the base's caller plan.
 */
#include "production/ui/rpt_rel_pcp_plano_vendas.h"

#include "production/relatorio_plano_vendas.h"
#include "production/ui/frm_pesquisas_pcp.h"
#include "production/ui/pcp_janela.h"

namespace tarvo::production {

using namespace Qt::StringLiterals;

// COD_PLANO serves twice: as the column in the queries and as the key read from the row the search
// returns, so the dialog's row must carry that same name. The lambdas capture nothing and so do
// not depend on this object, which is not yet built when they are created.
TrptrelPCPPlanoVendas::TrptrelPCPPlanoVendas(QWidget *parent)
    : TrptrelPCPPlano(
          {.objeto = u"TrptrelPCPPlanoVendas"_s,
           .titulo = Caption(),
           .nome = u"Plano de Vendas"_s,
           .tabela = u"PCP_PLANO_VENDAS"_s,
           .colunaCodigo = u"COD_PLANO"_s,
           .colunaDescricao = u"DESCRICAO"_s,
           .pesquisa =
               [](db::Database &db, QWidget *pai) {
                   TfrmPCPPesqPlanoVendas busca(db, pai);
                   busca.exec();
                   return busca.Escolhido();
               },
           .imprime =
               [](db::Database &db, int empresa, int plano, bool analitico) {
                   return ImprimePlanoVendas(PRC_ERP_PCP_CONS_PLANO_VENDAS(db, empresa, plano),
                                             analitico, EmissaoAtualPcp(db));
               }},
          parent)
{
}

QString TrptrelPCPPlanoVendas::Caption()
{
    return u":: PCP - Plano de Vendas ::"_s;
}

} // namespace tarvo::production
