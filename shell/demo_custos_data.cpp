#include "shell/demo_custos_data.h"

#include "shell/demo_data.h"

#include "reports/formacao_custo.h"

namespace tarvo::shell {

void PreencheCustosDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    reports::SemeiaApropriacoesCusto(db, who.company);
    reports::FormacaoCusto f;
    f.empresa = who.company;
    f.codApropCusto = 4; // administrative expenses
    f.contas = {{31111, 0}, {31112, 5}};
    reports::GravaFormacaoCusto(db, f, who.name);
}

} // namespace tarvo::shell
