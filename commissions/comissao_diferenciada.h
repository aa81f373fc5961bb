#pragma once

// The differentiated commission of a seller: a value per unit sold on one product
// (VD_NEGOCCMS_VDRPRO, TfrmComDifVendProd) or a percentage on the products of one class
// (VD_NEGOCCMS_VDRCLAS, TfrmComDifVendClass), at most one row per company, seller and product or
// class (the tables' keys). Order entry and the sales returns read the product values.

#include "commissions/contexto_comissao.h"
#include "framework/db/row_set.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commissions {

struct SP_ERP_CONSNEGOCCMS_VDRPRO_Result {
    double PVR_CMSPROUND = 0;
};

// The active row's value per unit sold of the company's seller on the product; 0 without one.
SP_ERP_CONSNEGOCCMS_VDRPRO_Result SP_ERP_CONSNEGOCCMS_VDRPRO(db::Database &db, int PCOD_EMP,
                                                             int PCOD_VEND, int PCOD_PROD);

// The same for many products of one seller in one statement (per 100 products): the value of
// each product that has an active row; a product without one has no entry (its value is 0).
QHash<int, double> SP_ERP_CONSNEGOCCMS_VDRPRO(db::Database &db, int PCOD_EMP, int PCOD_VEND,
                                             const QList<int> &PCOD_PRODS);

enum class ComissaoDiferenciadaPor { Produto, Classe };

// One row of either register. `chaveAntes` is the (seller, product or class) the row had when
// its alteration began; none for a new row.
struct ComissaoDiferenciada {
    ComissaoDiferenciadaPor por = ComissaoDiferenciadaPor::Produto;
    std::optional<std::pair<int, int>> chaveAntes;
    std::optional<int> vendedor;
    std::optional<int> item;      // COD_PROD or COD_CLASSE
    std::optional<double> valor;  // VR_CMSPORUND or PERC_CMS
    std::optional<bool> ativo;    // the class window's "Sim"/"Não" list may be left unchosen
};

// The save: the required fields in the window's order, the duplicate check (on insert and on
// edit: the table's key refuses a second row either way), then the row with the current company.
std::optional<RecusaComissao> SalvaComissaoDiferenciada(db::Database &db,
                                                        const ContextoComissao &ctx,
                                                        const ComissaoDiferenciada &row);

void ExcluiComissaoDiferenciada(db::Database &db, const ContextoComissao &ctx,
                                ComissaoDiferenciadaPor por, int vendedor, int item);

// The product of the current company by its code, for the code field: its DESCRICAO, or none
// when there is no such product ("Produto não cadastrado !").
std::optional<QString> DescricaoProdutoComissao(db::Database &db, int company, int produto);

// The company's product classes (COD_CLASSES, DESCRICAO), by description, for the class list.
QList<std::pair<int, QString>> ClassesProdutoComissao(db::Database &db, int company);

enum class PesquisaComDif { Todos, Vendedor, Item };
// The register's list of the current company with the seller's NOME and the product's or
// class's DESCRICAO, filtered by seller name or item description (equal, or contained).
db::RowSet PesquisaComissaoDiferenciada(db::Database &db, int company, ComissaoDiferenciadaPor por,
                                        PesquisaComDif opcao, const QString &texto,
                                        bool semelhanca);

} // namespace tarvo::commissions
