#pragma once

// A product's auxiliary codes (CE_PRODUTOS_COD_BARRAS) and its alphanumeric code.
//
// The codes are edited in a cached dataset of the product window and written by the product
// save. Every row posted goes through the checks of CodigosBarrasProduto: no second row with
// the same code, factor and unit, the required values, and no code that another product
// already uses as its main, boxing or auxiliary code (how strictly depends on the sales
// search mode TIPO_PESQ_PROD and on CE_PARAMETRO.HAB_CAD_DUP_EAN). A row that repeats the
// product's own internal code is always accepted: the classification of goods relies on it.
//
// A row still being typed when the save starts is posted with those checks; when they refuse
// it the save stops, so that what the user typed is never dropped silently.

#include <QString>

#include <functional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

QString tabelaCodigosBarras(); // "CE_PRODUTOS_COD_BARRAS"

// The user's messages.
QString msgCodigoFatorUnidadeDuplicados(); // "Código de barras, fator e unidade já cadastrados!"
QString msgInformeCodigoBarras();          // "Informe o Código de Barras."
QString msgInformeFator();                 // "Informe o Fator."
QString msgInformeUnidade();               // "Informe a Unidade."
// "Código de Barras já cadastrado no produto: " code "-" description "."
QString msgCodigoBarrasEmOutroProduto(int product, const QString &description);
QString msgMaisDeUmNeogrid();
QString msgInformeCodigoAlfanumerico();
// "Código do produto alfanumérico já informado no cadastro de produto:" and the product.
QString msgCodigoAlfanumericoEmUso(int product);
QString msgErroPesquisaCodigosBarras(const QString &original);
QString msgAjudaGS1(); // the text of the help button beside "Licença GS1"

class CodigosBarrasProduto {
public:
    // Sets `rows` up over CE_PRODUTOS_COD_BARRAS with cached updates, the grid's titles and the
    // post checks. Both must outlive this object.
    CodigosBarrasProduto(db::Database &db, db::Dataset &rows);
    ~CodigosBarrasProduto();
    CodigosBarrasProduto(const CodigosBarrasProduto &) = delete;
    CodigosBarrasProduto &operator=(const CodigosBarrasProduto &) = delete;

    // The product being edited; 0 while a new product has no code yet.
    int empresa = 0;
    int produto = 0;

    // Called after a refusal's message, so the window can show the "Armazenamento" tab and
    // focus the grid. The refused row stays in insert or edit.
    std::function<void()> aoRecusar;

    // CarregaCodigosBarras: nothing to do when the list already holds the current product's
    // rows; otherwise reopens it on the company's and product's rows. A failure is shown
    // ("Erro ao pesquisar Códigos de Barras Auxiliares. …") and false returned.
    bool CarregaCodigosBarras(int company, int product);

    // ValidaUnidadesNeogrid: at most one row marked for NeoGrid.
    bool ValidaUnidadesNeogrid();

    // Posts the row still in insert or edit, with its checks. False when they refused it (the
    // message was shown and the row stays as typed): the save must stop.
    bool PostaPendente();

    // GravaCodigosBarras, inside the save's transaction: posts the pending row (throws
    // db::AbortError when it is refused), stamps the company and the final product code on
    // every row and applies the cached changes in one batch.
    void GravaCodigosBarras(int company, int product);

    // Cancel of the product: the cached changes are discarded.
    void Descarta();

private:
    void antesDeGravar(db::Dataset &rows);
    [[noreturn]] void recusa(const QString &message);

    db::Database &db_;
    db::Dataset &rows_;
    bool carimbando_ = false;
};

// ValidaCodigoAlfanumerico. `digitado` is the text of the code's edit, `codBarras` the
// product's CODBARRAS; `produtoAlterado` the code of the product being altered (0 when it is
// new). On success `codigo` receives the value for COD_PROD_STRING. With
// NF_PARAMETROS.CONSIDERA_CODPROD_ALFANUMERICO 'S' the code is required and unique within the
// company; otherwise an empty code or "0" becomes CODBARRAS. A refusal gives false with its
// message (kind "I") in `recusa`, shown by nothing here: the save tells it once its
// transaction has rolled back. `recusa` is empty otherwise.
bool ValidaCodigoAlfanumerico(db::Database &db, int company, int produtoAlterado,
                              const QString &digitado, const QString &codBarras, QString &codigo,
                              QString &recusa);

// AjustaColunaCodigo: true when the product list shows COD_PROD_STRING in place of COD_PROD
// (CE_PARAMETRO.EXIBE_COD_PROD_ALFANUMERICO other than 'N').
bool ExibeCodigoAlfanumerico(db::Database &db);

} // namespace tarvo::catalogue
