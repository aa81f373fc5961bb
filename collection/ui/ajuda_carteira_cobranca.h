#pragma once

// The help texts of the portfolio register's help buttons (shown as information boxes).

#include <QString>

namespace tarvo::collection {

enum class AjudaCarteira {
    TipoCarteira,
    CaracTitulo,
    Modalidade,
    Custo,
    OcorrenciaLiquidacao,
    ValidaDesconto,
    NovoModeloCaptura,
    OrgaoCredito,
    InstrucoesCaixa,
    OutrosDados2,
    OutrosDados3,
};

// The lines of the text joined by carriage returns; the capture-model text begins with the
// user's name.
QString TextoAjudaCarteira(AjudaCarteira ajuda, const QString &usuario);

} // namespace tarvo::collection
