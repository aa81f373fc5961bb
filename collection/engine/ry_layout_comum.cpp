#include "collection/engine/ry_layout_comum.h"

namespace tarvo::collection::engine {

QString CodigoPessoa400(TRyPessoa pessoa)
{
    switch (pessoa) {
    case TRyPessoa::RypFisica: return QStringLiteral("01");
    case TRyPessoa::RypJuridica: return QStringLiteral("02");
    default: return QStringLiteral("99");
    }
}

Currency ValorRetorno(const records::RecordReader &r, std::string_view campo)
{
    return Currency{r.scaled(campo, 4)};
}

} // namespace tarvo::collection::engine
