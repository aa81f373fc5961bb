#pragma once

// The order search for management: SP_ERP_CONS_PEDIDOS_GESTAO and the customer and product
// look-ups of its search window.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace tarvo::db {
class Database;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::sales {

// SP_ERP_CONS_PEDIDOS_GESTAO: the orders of company PCOD_EMP with COD_DIV, COD_PED, COD_CLI,
// NOME_FANTASIA, RAZAO_SOCIAL, DATA and DT_ENTREGA, newest first. An empty customer, no product,
// an empty date and seller 0 are filters not given. A product keeps the orders that have an item
// of it; the date pairs ("yyyy-MM-dd") bound the issue or the delivery date, days included.
struct SP_ERP_CONS_PEDIDOS_GESTAO_Args {
    int PCOD_EMP = 0;
    QString PCOD_CLI;
    std::optional<int> PCOD_PROD;
    QString PDT_EMI_INI;
    QString PDT_EMI_FIM;
    QString PDT_ENT_INI;
    QString PDT_ENT_FIM;
    int PCOD_VEND = 0;
};
db::RowSet SP_ERP_CONS_PEDIDOS_GESTAO(db::Database &db, const SP_ERP_CONS_PEDIDOS_GESTAO_Args &args);

struct FiltroPedidosGestao {
    QString codCli;        // empty: any
    QVariant codProd;      // internal code, or null
    bool porEmissao = true; // false: by delivery date
    QDate inicio;
    QDate fim;
    int codVend = 0;       // the user's salesperson code; 0: every salesperson
};
db::RowSet ConsultaPedidosGestao(db::Database &db, int company, const FiltroPedidosGestao &f);

struct ClienteEncontrado {
    int codCli = 0;
    QString nomeFantasia;
    QString razaoSocial;
};
// The first customer of the company with that code, or whose names contain the given parts;
// a salesperson sees only customers with an order of his.
std::optional<ClienteEncontrado> BuscaCliente(db::Database &db, int company, int codVend,
                                              const QString &codigo, const QString &fantasia,
                                              const QString &razao);

struct ProdutoEncontrado {
    QString codExibe;
    QString descricao;
};
std::optional<ProdutoEncontrado> BuscaProduto(db::Database &db, int company,
                                              const QString &codigo, const QString &descricao);

} // namespace tarvo::sales
