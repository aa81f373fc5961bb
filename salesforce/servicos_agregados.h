#pragma once

// The services sold with products (a fixed amount or a percentage added to the sale) and the
// products each may be added to. A service and its products are saved together in one
// transaction, its code the company's next one taken at the save; a service an order item of
// the company refers to is not deleted, and one that is takes its products with it. A failed
// audit record is reported and the save goes on.

#include "framework/db/dataset.h"
#include "salesforce/cadastro_comercial.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct ProdutoServico {
    int COD_PROD = 0;
    QString DESCRICAO;     // shown only
    QDateTime DATA_INSERT; // invalid: not stored yet
    QString USUARIO_INSERT;
};

struct ServicoAgregado {
    int COD_SERV = 0; // 0: a new service
    QString DESCRICAO;
    std::optional<double> VLR_COBRANCA;
    std::optional<int> TIPO_COBRANCA; // 0 "Valor R$", 1 "Percentual %"
    QList<ProdutoServico> produtos;
};

// The checks of a save, in the window's order.
std::optional<RecusaComercial> ValidaServicoAgregado(const ServicoAgregado &s);
// "Informe o produto!" without code or description, "Produto já existe no serviço atual!" for
// a product listed already; else the product appended (stamped at the save).
std::optional<QString> AdicionaProdutoServico(QList<ProdutoServico> &produtos, int codigo,
                                              const QString &descricao);

struct ResultadoGravaServico {
    std::optional<RecusaComercial> recusa;
    int COD_SERV = 0;
};
// The right of "Serviços Agregados" is checked first. Writes the service's "SALVAR" record and
// one for each product added.
ResultadoGravaServico GravaServicoAgregado(db::Database &db, const ServicoAgregado &s);
// "Este serviço já foi vinculado a uma venda" when an order item of the company carries it;
// else deletes the service and its products.
std::optional<RecusaComercial> ExcluiServicoAgregado(db::Database &db, int codServ);
ServicoAgregado LeServicoAgregado(db::Database &db, int codServ);

// The current company's services: option 1 "Código", 2 "Descrição"; `todos` every one by
// description.
void DeclaraListaServicosAgregados(db::Dataset &lista);
void PesquisaServicosAgregados(db::Dataset &lista, const PesquisaComercial &p);

} // namespace tarvo::salesforce
