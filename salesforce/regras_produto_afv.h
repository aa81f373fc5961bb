#pragma once

// The handhelds' per-product rules of the current company: the bonus rules
// (PDAS_BONIFICACOES: a quantity multiple and the bonus percentage granted on it) and the
// fixed discounts a seller may choose (PDAS_DESCONTOS). A row that repeats another is refused
// by the table's key and reported as "Já existe esse registro inserido no banco."; any other
// failure keeps its own text.

#include "framework/db/dataset.h"
#include "salesforce/cadastro_comercial.h"

#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

enum class TipoRegraProduto { Bonificacao, Desconto };

struct RegraProduto {
    int COD_PROD = 0;                 // 0: no product chosen
    std::optional<double> MULTIPLOS;  // bonus rules only
    std::optional<double> PERCENTUAL; // PERC_BONIFICACAO or PERC_DESCONTO
    bool operator==(const RegraProduto &) const = default;
};

// The table, the percentage's column and the right's item of each kind.
QString TabelaRegraProduto(TipoRegraProduto tipo);
QString ColunaPercentualRegraProduto(TipoRegraProduto tipo);

// The checks of a save, in the window's order.
std::optional<RecusaComercial> ValidaRegraProduto(TipoRegraProduto tipo, const RegraProduto &r);

// Saves the rule for the current company: a new one when `original` is empty, else the row
// `original` names takes the new values. Checks the right first; a product that is not the
// company's is refused (Error). A repeated row comes back as the refusal of kind "E".
std::optional<RecusaComercial> GravaRegraProduto(db::Database &db, TipoRegraProduto tipo,
                                                 const RegraProduto &regra,
                                                 const std::optional<RegraProduto> &original);
void ExcluiRegraProduto(db::Database &db, TipoRegraProduto tipo, const RegraProduto &regra);

// The list's searches: option 1 product code, 2 description, 3 class (its code in `texto`).
void PesquisaRegrasProduto(db::Dataset &regras, TipoRegraProduto tipo,
                           const PesquisaComercial &p);

// The detail page's product list: the current company's products, all of them (todos or
// while a rule is inserted with nothing typed), or by code, description or class as above.
void PesquisaProdutosRegra(db::Dataset &produtos, const PesquisaComercial &p);

// The list's dataset, the product panel's and the company's classes.
class DadosRegrasProduto {
public:
    DadosRegrasProduto(db::Database &db, TipoRegraProduto tipo);
    db::Database &db() const { return *db_; }
    TipoRegraProduto tipo() const { return tipo_; }
    void ReabreClasses();

    db::Dataset adodtsRegras;
    db::Dataset adodtsProdutos;
    db::Dataset adodtsClasses;

private:
    db::Database *db_;
    TipoRegraProduto tipo_;
};

} // namespace tarvo::salesforce
