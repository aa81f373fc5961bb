#include "shell/demo_custos_data.h"

#include "shell/demo_data.h"

#include "reports/formacao_custo.h"
#include "taxbooks/efd_contribuicoes/conta_inventario.h"

namespace tarvo::shell {

void PreencheCustosDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    reports::SemeiaApropriacoesCusto(db, who.company);
    reports::FormacaoCusto f;
    f.empresa = who.company;
    f.codApropCusto = 4; // administrative expenses
    f.contas = {{31111, 0}, {31112, 5}};
    reports::GravaFormacaoCusto(db, f, who.name);
    // The products on the inventory ledger account, as every product of an installation is:
    // the average-cost closing and the tax files read it.
    taxbooks::efd_contribuicoes::CopiaContaInventario(db, who.company,
                                                      QStringLiteral("1.1.04.001"));
}

} // namespace tarvo::shell
