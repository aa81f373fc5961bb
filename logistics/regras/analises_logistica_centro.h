#pragma once

// What the logistics analysis centre reads and writes of a saved analysis beyond its creation
// (analises_logistica.h): the management right, an analysis's filters and grid layout, the
// update of that layout and the inactivation.

#include "framework/report/pivot_model.h"
#include "logistics/regras/analises_logistica.h"

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The right to add, update and inactivate analyses: Logística, product 1, menu 10, item 2, in
// the company.
bool GerenciaAnalisesLogisticas(db::Database &db, int company, int user);

struct AnaliseLogistica {
    int codigo = 0;
    QString descricao;
    int filtroFilial = 0; // the branch list's position, kept as stored
    FiltrosSituacao filtros;
    QList<report::PivotLayoutRow> itens;
};

// The company's analysis with its items; none when the company has no such analysis.
std::optional<AnaliseLogistica> LeAnaliseLogistica(db::Database &db, int company, int codigo);

// The grid's visible fields as analysis items.
QList<ItemAnalise> ItensDoLayout(const report::PivotModel &model);

// Stamps the update, keeps the filters and replaces every item, in one transaction; the grants
// stay as they are.
void AtualizaAnaliseLogistica(db::Database &db, int company, const QString &usuario,
                              const AnaliseLogistica &analise);

// Makes the company's analysis inactive, stamping who and when.
void InativaAnaliseLogistica(db::Database &db, int company, const QString &usuario, int codigo);

} // namespace tarvo::logistics
