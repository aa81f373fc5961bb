#pragma once

// Customers x product trees (VD_CLIENTEXPRODUTO): which kits (products with rows in
// CE_ARVOREPRODUTOS) a customer may buy. The sales data module holds the three datasets
// (adodtsVincCliProd, adodtsVincCliProdItens, adodtsVincCliProdDetalhes); these functions
// open them for the window and hold the rules of a link.

#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::pricing {

// The register's place in the rights catalogue: Estoques / 1 / 12.
QString sistemaVincCliProd();
inline constexpr int kMenuVincCliProd = 1;
inline constexpr int kItemVincCliProd = 12;

enum class CampoVincCliProd { Codigo, Nome };

// Reopens the customers with links of the company: all with `todos`, else those whose code
// (or trade name) contains the trimmed text (`semelhanca`) or equals it. Titles set for the
// grid.
void PesquisaClientesVinculados(db::Dataset &clientes, int empresa, CampoVincCliProd campo,
                                const QString &texto, bool semelhanca, bool todos);
// Reopens the links of one customer (titles set); the components of one product.
void AbreVinculosCliente(db::Dataset &vinculos, int empresa, int cliente);
void AbreComponentesProduto(db::Dataset &componentes, int empresa, int produto);

// Whether the product has a tree (rows in CE_ARVOREPRODUTOS) in the company.
bool ProdutoTemArvore(db::Database &db, int empresa, int produto);
bool ProdutoVinculado(db::Database &db, int empresa, int cliente, int produto);

// The link being keyed is written, or the current one deleted, with what the links' dataset
// events write alongside, in one transaction.
void GravaVinculoProduto(db::Dataset &itens);
void ExcluiVinculoProduto(db::Dataset &itens);
// Deletes every link of the customer in one transaction; returns how many.
int ExcluiVinculosCliente(db::Database &db, int empresa, int cliente);

} // namespace tarvo::pricing
