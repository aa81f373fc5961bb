#pragma once

// What the purchasing query windows share: the product lookup on the program's stock module
// (or on one of the window's own) and the purchase order window opened on one order.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;
class QWidget;

namespace tarvo::db {
class Database;
class Dataset;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::purchasing {

struct ProdutoEscolhido {
    int codigo = 0;
    QString descricao;
};

// The product lookup, modal; nothing when no product was chosen. `proprio` keeps the module
// made when the program has none.
std::optional<ProdutoEscolhido>
EscolheProduto(db::Database &db, std::unique_ptr<stock::Tdm_est> &proprio, QWidget *parent);

struct FornecedorEscolhido {
    int codigo = 0;
    QString razaoSocial;
    QString fantasia;
};

// The supplier lookup of the current company (only its active suppliers with `soAtivos`), by
// trade name, modal; nothing when none was chosen.
std::optional<FornecedorEscolhido> EscolheFornecedor(db::Database &db, QWidget *parent,
                                                     bool soAtivos = false);

// The internal code of the company's product that shows this display code; 0 when none does.
int ProdutoPorCodigoExibicao(db::Database &db, int empresa, const QString &codigo);

// The displays of a company's supplier: RAZAO_SOCIAL, FANTASIA, CNPJ, VENDEDOR, EMAIL, its
// city's name and UF, trimmed; nothing when there is no such supplier.
std::optional<QStringList> LeFornecedor(db::Database &db, int empresa, int fornecedor);

// The supplier's name and contact as stored: RAZAO_SOCIAL, VENDEDOR, EMAIL, TELEFONES; nothing
// when there is no such supplier.
std::optional<QStringList> LeContatoFornecedor(db::Database &db, int empresa, int fornecedor);

// The displays of a company's product by internal code: DESCRICAO, PROCODBAR, UNID, FATOR,
// FATORUN, PE_QTD, PE_UNID, PROCODBARPE, trimmed; nothing when there is no such product.
std::optional<QStringList> LeProduto(db::Database &db, int empresa, int produto);

// Every row of a dataset with its field names upper-cased, for a print; back on the first row.
db::RowSet LinhasDoDataset(db::Dataset &d);

// A report's run: the wait cursor while it lasts; then the cursor back to normal and the
// status panel cleared, whether the report printed, was refused or failed.
class EsperaRelatorio {
public:
    explicit EsperaRelatorio(QLabel *painel);
    ~EsperaRelatorio();
    EsperaRelatorio(const EsperaRelatorio &) = delete;
    EsperaRelatorio &operator=(const EsperaRelatorio &) = delete;

private:
    QLabel *painel_;
};

// A new purchase order window at (20, 10), its list on the company's order; the window.
QWidget *AbrePedidoCompra(db::Database &db, int empresa, int pedido);

} // namespace tarvo::purchasing
