#include "shell/demo_ordem_producao_data.h"

#include "shell/demo_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "production/etiquetas_op.h"
#include "production/ordem_producao.h"
#include "production/plano_producao.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

void exige(const production::RecusaPcp &r)
{
    if (!r.aceita())
        throw Error(r.mensagem);
}

} // namespace

void PreencheOrdemProducaoDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    const production::UsuarioPcp quem{who.company, who.user, who.name};
    const int planoVendas = db.scalar(u"SELECT MIN(COD_PLANO) FROM PCP_PLANO_VENDAS WHERE COD_EMP"
                                      " = ?"_s,
                                      {who.company})
                                .toInt();
    if (planoVendas == 0)
        throw Error(u"Plano de vendas de demonstração ausente."_s);

    // As the plan window builds it from the chosen sales plan and saves it.
    production::PlanoProducao plano;
    if (const std::optional<QString> recusa =
            production::MontaPlanoProducao(db, who.company, planoVendas, plano))
        throw Error(*recusa);
    exige(production::GravaPlanoProducao(db, plano, quem));

    // As the order window takes the plan's products and posts each input's hand row.
    production::OrdemProducao op;
    op.filial = plano.filial;
    op.codPlanoProd = plano.codPlanoProd;
    op.descPlanoProd = plano.descricao;
    op.descricao = QString::fromUtf16(DemoOrdemProducao);
    for (const production::ProdutoElaboradoOp &p :
         production::ProdutosDoPlanoParaOp(db, who.company, plano.codPlanoProd)) {
        if (!(p.qtd > 0))
            continue; // covered by stock: the clerk removes it, as it cannot be saved at 0
        const QString descricao =
            production::DescricaoProdutoElaboravel(db, who.company, p.produto);
        exige(production::AdicionaElaboradoOp(db, who.company, op, p.produto, p.qtd, descricao));
    }
    if (op.elaborados.isEmpty())
        throw Error(u"O plano de produção de demonstração não tem produto a elaborar."_s);
    QList<int> insumos;
    for (const production::InsumoOp &i : std::as_const(op.insumos))
        insumos << i.produto;
    const QHash<int, production::CodigosInsumo> codigos =
        production::CodigosDosInsumos(db, who.company, insumos);
    for (qsizetype k = 0; k < op.insumos.size(); ++k)
        production::LinhaManualInsumo(op, k, codigos.value(op.insumos.at(k).produto).procodbar);
    exige(production::GravaOrdemProducao(db, op, quem));
}

} // namespace tarvo::shell
