#pragma once

// The search of the inventory count window: count transactions (CE_TRANSACAO_AVULSA with TIPO
// 'C') of the company, only in the branches the user sees when his branch visibility
// (TUSUARIOS.HABVISFIL 'S') is on, by number or branch, equal to the text or containing it.

#include <QString>

namespace tarvo::db {
class Dataset;
} // namespace tarvo::db

namespace tarvo::inventory {

struct CriterioContagem {
    bool porCodigo = true;   // false: by branch
    bool semelhanca = false; // true: the text anywhere in the number
    QString texto;
};

// Opens `header` on the counts found (every count of the company without a criterion), by
// number or branch.
void PesquisaContagens(db::Dataset &header, int company, int user,
                       const CriterioContagem *criterio);

// Opens `items` on the items of one count of the company, in item order.
void CarregaItensContagem(db::Dataset &items, int company, int codLanc);

} // namespace tarvo::inventory
