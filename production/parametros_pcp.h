#pragma once

// Parameter sets of production planning (PCP_PARAM): a branch's planning period and the
// switches that plans, orders and records obey. Saved and deleted with their audit rows; the
// right is "PCP" menu 1, item 1 (shared with the production orders).

#include "production/pcp_comum.h"

#include "framework/db/row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tarvo::production {

QString RotinaParametrosPcp(); // "UF_frmPCPParam"

struct ParametroPcp {
    int empresa = 0;
    int filial = 0;
    int codParam = 0; // 0: a new set, coded at its save
    QString descricao;
    QDate dtPlanoIni;
    QDate dtPlanoFim;
    QString pedVdaNFat = QStringLiteral("S");
    QString pedCompNReceb = QStringLiteral("N");
    QString habMovEst = QStringLiteral("N");
    std::optional<int> movEstFiscFisic; // 0 physical, 1 fiscal, 2 both
    QString carItensOp = QStringLiteral("N");
    QString qtdInsumos = QStringLiteral("N");
    QString qtdInsumosIgualOp = QStringLiteral("N");
};

// A new set of the branch for today: its switches copied from the newest set of the company
// (of that branch when it has one), all 'N' when the company has none.
ParametroPcp NovoParametroPcp(db::Database &db, int empresa, int filial);

// Checks and saves the set with its audit row in one transaction; a new set takes its
// COD_PARAM. Refusals: "Informe a descrição!", "A data final do plano não pode ser menor que a
// data de hoje!", "Data inicial maior que data final.". With stock movement on and no kind
// chosen the set moves the physical stock (0). Throws tarvo::Error without the right.
RecusaPcp GravaParametroPcp(db::Database &db, ParametroPcp &parametro, const UsuarioPcp &quem);

// Deletes the set with its audit row.
void ExcluiParametroPcp(db::Database &db, int codParam, const UsuarioPcp &quem);

// The company's sets ordered by code; with a period, those whose final date lies in it.
db::RowSet PesquisaParametrosPcp(db::Database &db, int empresa,
                                 std::optional<std::pair<QDate, QDate>> periodo);

// The sets of the branch still current (final date today or later), by description: what a
// new sales plan may choose.
db::RowSet ParametrosPcpVigentes(db::Database &db, int empresa, int filial);

} // namespace tarvo::production
