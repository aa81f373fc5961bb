#pragma once

// Products report II.
//
// SP_ERP_CONSPRODUTOS_II: one row per product of the company that passes the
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

struct SP_ERP_CONSPRODUTOS_II_Args {
    int PCOD_EMP = 0;
    int PCOD_DIV = 0;             // 0: all branches
    std::optional<int> PCOD_FORN; // none: no restriction
    std::optional<int> PFABRICANTE;
    std::optional<int> PCLASSE;
    std::optional<int> PMARCA;
    std::optional<QString> PEAN;
    int PTIPO = 0; // 0 by product, 1 by supplier, 2 by maker, 3 by class, 4 by brand
};
db::RowSet SP_ERP_CONSPRODUTOS_II(db::Database &db, const SP_ERP_CONSPRODUTOS_II_Args &args);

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

} // namespace tarvo::purchasing
