#pragma once

// Products report II.
//
// SP_ERP_CONSPRODUTOS_II (@PCOD_EMP, @PCOD_DIV — 0 all branches —, @PCOD_FORN, @PFABRICANTE,
// @PCLASSE, @PMARCA, @PEAN — null: no restriction —, @PTIPO — 0 by product, 1 by supplier, 2
// by maker, 3 by class, 4 by brand): one row per product of the company that passes the
// filters, ESTOQUE the physical balance of the branch (CE_ESTOQUEFILIAL; summed over every
// branch for 0; 0 without a row), the supplier, class, maker and brand descriptions of the
// company, rows ordered by the grouping's description (none for 0) and then by description.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

inline constexpr const char *kConsProdutosII = "SP_ERP_CONSPRODUTOS_II";

struct FiltroProdutosII {
    int empresa = 0;
    int filial = 0;
    QVariant fornecedor, fabricante, classe, marca, ean; // null: no restriction
    int tipo = 0;
};
db::RowSet ConsultaProdutosII(db::Database &db, const FiltroProdutosII &filtro);

// The supplier of the current company with that code: its trade name, or nothing.
std::optional<QString> FantasiaFornecedor(db::Database &db, int empresa, int codigo);

// The company's makers, classes or brands (1, 2, 3) as code and description, by description.
QList<std::pair<int, QString>> ListaAgrupamentoProdutosII(db::Database &db, int empresa,
                                                          int qual);

// The layout of the grouping; "Filial:" shows `filial`.
report::Document ImprimeProdutosII(const db::RowSet &rows, int tipo, const QString &filial,
                                   const QDateTime &emissao);

void registerConsProdutosIIRoutine();

} // namespace tarvo::purchasing
