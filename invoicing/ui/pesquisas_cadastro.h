#pragma once

// The register lookups the invoice module's maintenance windows open: each shows its lookup
// modally and answers the chosen code, 0 when nothing was chosen.

class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

// The price-table product lookup (TF_tabProd) for `filial` (0: any); without the program's
// stock module, the stock module's product lookup.
int PesquisaProdutoCadastro(db::Database &db, int filial, QWidget *pai);

// The supplier lookup (TF_consForn) over the company's suppliers.
int PesquisaFornecedorCadastro(db::Database &db, int empresa, QWidget *pai);

// The customer lookup (TF_conCliente).
int PesquisaClienteCadastro(db::Database &db, QWidget *pai);

} // namespace tarvo::invoicing
