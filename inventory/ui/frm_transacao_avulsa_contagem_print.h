#pragma once

// The print of a counting transaction: its header and one block per item, A4.

#include "framework/report/page_model.h"
#include "stock/counting_transaction.h"

#include <QDateTime>
#include <QString>

namespace tarvo::inventory {

struct RotulosImpressaoContagem {
    QString filial;      // the branch list's text
    QString tipoEstoque; // the combos' display texts
    QString status;
    QDateTime emissao;
};

report::Document ImprimeTransacaoContagem(const stock::TRyTransacaoContagem &contagem,
                                          const RotulosImpressaoContagem &rotulos);

} // namespace tarvo::inventory
