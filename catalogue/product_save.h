#pragma once

// The product save: the checks of the record being inserted or altered, then the product row and
// everything that hangs on it (situation, fiscal lines, rows per branch with their e-commerce
// settings, auxiliary bar codes, picture, nutrition table, the automatic price-list items and
// the initial stock of a new product, the price-list update per branch of an altered one) in one
// transaction on the shared connection. The first failure rolls everything back.
//
// After a failure inside the transaction every dataset the save was given is put back as it was
// when the transaction began: the product in insert or edit with the user's values, each cached
// dataset with all its pending rows. Nothing typed is lost and "Salvar" acts again.

#include "catalogue/product_tax_validation.h"

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

class CodigosBarrasProduto;

// The datasets of the product window the save writes. Only `produto` (over CE_PRODUTOS, writing
// through by key) and `linhasFiscais` are required; an absent or closed side dataset is skipped.
struct DadosProduto {
    db::Dataset &produto;
    db::Dataset &linhasFiscais;     // cached (preparaLinhasFiscais)
    db::Dataset *filiais = nullptr; // cached over CE_PRODUTOS_FILIAL
    // The auxiliary bar codes and the dataset they were set up on.
    CodigosBarrasProduto *codigosBarras = nullptr;
    db::Dataset *linhasCodigosBarras = nullptr;
    db::Dataset *imagem = nullptr;   // over CE_PRODUTOS_IMAGENS (column IMAGEM), cached or not
    db::Dataset *nutricao = nullptr; // cached (preparaTabelaNutricional)
};

// Where the window takes the user after a refusal.
enum class CampoProduto {
    Nenhum,
    Descricao,
    Unidade,
    Grupo,
    Fabricante,
    Classe,
    Marca,
    GradeFiliais,
    ValorCompra,
    Lucro,
    ValorVenda,
    Comissao,
    SetorEstoque,
    PesoLiquido,
    PesoBruto,
    FatorConversao,
    UnidadeConversao,
    QuantidadeEncaixotamento,
    UnidadeEncaixotamento,
    ClassificacaoMercadologica,
    CodigoBarras,
    CodigoBarrasPE,
    FilialProdutoMestre,
    FCI,
    Vasilhame,
    CodigoProduto,
    Fiscal, // see RecusaProduto::fiscal
};

// Tabs of the registration page.
inline constexpr int abaPrincipal = 0;
inline constexpr int abaComercial = 1;
inline constexpr int abaEstoque = 2;
inline constexpr int abaArmazenamento = 3;
inline constexpr int abaTributacao = 5;

struct RecusaProduto {
    CampoProduto campo = CampoProduto::Nenhum;
    int aba = abaPrincipal;
    bool destacaObrigatorios = false; // the labels of required fields turn red
    FalhaFiscal fiscal;               // campo Fiscal: what the tax checks found
};

// What the save reads from the window and the session.
struct ContextoGravacaoProduto {
    int empresa = 0;
    QString apelido;        // the user's nickname
    QString codigoDigitado; // text of the code edit; empty or "0": a new code is taken
    // The "Situação" radio (bound to INC_ICM) was changed since New or Alter.
    bool situacaoAlterada = false;
    // Rules of the other tabs; unset ones pass.
    std::function<bool()> classificacaoMercadologicaCompleta; // the branch rows' hierarchy
    std::function<bool()> validaDadosECommerce;               // shows its own messages
    std::function<bool()> validaUnidadeECommerce;             // shows its own messages
    // Called after a refusal's message, so the window shows the tab and focuses the editor.
    std::function<void(const RecusaProduto &)> aoRecusar;
};

// Messages.
QString msgCodigoBarrasSomenteNumeros(); // "O código de barras deve conter somente números!"
QString msgCodigoBarrasInvalido();       // "Código de barras inválido!"
QString msgCodigoProdutoNumerico();      // "Código do produto deve ser numérico !"
QString historicoInicioEstoque();        // "Produto cadastrado - Início de estoque."

// The situation of the branch rows follows the product's INC_ICM (the radio): 'S' makes every
// row active with no inactivation stamps, 'N' inactive with the server's date and time and the
// nickname. Rows stay cached.
void AplicaSituacaoFiliais(db::Database &db, db::Dataset &filiais, const QString &situacao,
                           const QString &apelido);

// ValidaProduto: the record's checks in order; false after showing the first failure's message
// (kind "I"; a failed duplicate search "E") and calling aoRecusar.
bool ValidaProduto(db::Database &db, DadosProduto &dados, const ContextoGravacaoProduto &ctx);

enum class ResultadoGravacao {
    NadaAFazer, // the product was not being inserted or altered
    Recusado,   // a check refused it; the record is untouched
    Falhou,     // the transaction was rolled back; the datasets are as before the save
    Gravado,
};

// actSalvarExecute without the widgets: preparation and checks, then the transaction. On
// Gravado `codigo` (when given) receives the product's code and the product dataset browses
// the written row; the window then reopens its list (the situation is written apart from the
// dataset's row).
ResultadoGravacao GravaProduto(db::Database &db, DadosProduto &dados,
                               const ContextoGravacaoProduto &ctx, int *codigo = nullptr);

// The automatic price-list items of a new product, inside the save's transaction: with cost and
// price per branch (HAB_CUSTOPORFILIAL not 'N') the lists whose default branch is one of the
// product's branch rows, with that row's values; otherwise every list of the company, with the
// product's values. Only lists with HAB_INC_AUTPROD 'S'. Throws with the step's message.
void IncluiProdutoListasPreco(db::Database &db, DadosProduto &dados, int empresa, int produto);

} // namespace tarvo::catalogue
