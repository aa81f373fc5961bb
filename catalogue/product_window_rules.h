#pragma once

// The rules of the product window that need no widgets: the list search, the values a new or
// altered product starts with, the description built from the group, type, packaging and brand
// texts, and the fiscal auto-fill from the product's goods group. The window calls them with
// its datasets; the tests drive them directly.

#include <QDateTime>
#include <QString>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

// --- Parameters the window reads (CE_PARAMETRO, NF_PARAMETROS).

struct ParametrosJanelaProdutos {
    QString habDigDescrProduto;       // HAB_DIG_DESCR_PRODUTO: 'S' typed, 'N' built
    bool digitaCodigo = false;        // HAB_DIG_COD_PROD = 'S'
    bool empenho = false;             // HAB_EMPENHO = 'S'
    bool custoPorFilial = false;      // HAB_CUSTOPORFILIAL not 'N'
    bool exibeCodigoAlfa = false;     // EXIBE_COD_PROD_ALFANUMERICO not 'N'
    bool consideraCodigoAlfa = false; // NF_PARAMETROS.CONSIDERA_CODPROD_ALFANUMERICO = 'S'
    int casasCusto = 0;               // QTD_CASAS_DECIM_CUST_REPOS
    int tipoCalculo = 0;              // TIPO_CALC_VR_VENDA
};
ParametrosJanelaProdutos lerParametrosJanelaProdutos(db::Database &db);

// CodigoProdutoExiste: a product with this code exists in any company (codes are unique in the
// whole table). A text that is not a number never matches.
bool CodigoProdutoExiste(db::Database &db, const QString &codigo);

// The franchise lock: some branch is both head office and franchise (TDIVISAO MATRIZ and
// FRANQUIA 'S'); products may then only be viewed.
bool BloqueioFranquia(db::Database &db);

// --- List search (ExecutaPesquisa).

enum class OpcaoPesquisaProduto { Codigo, Descricao, CodigoBarras };

struct PesquisaProduto {
    bool todos = false; // "Todos os registros": every product of the current company
    OpcaoPesquisaProduto opcao = OpcaoPesquisaProduto::Descricao;
    bool semelhanca = false; // "Por Semelhança": contains the text, else equals it
    QString texto;
    int empresa = 0;
};

// Reopens `produtos` over CE_PRODUTOS with the search. The code is compared as the display
// code (FN_CODIGO_PRODUTO); a bar-code search also finds a product by any of its auxiliary codes
// (CE_PRODUTOS_COD_BARRAS), each product once. Case and accents never matter; the text is
// always a bound value. Ordered by code or description; a bar-code search has no order.
void ExecutaPesquisaProdutos(db::Dataset &produtos, const PesquisaProduto &pesquisa);

// --- New and Alter.

// The values of a new record (the dataset in insert): INTEGRADO_ECOMM 'N' always; unless the
// record is a copy, the company and the starting values of a product; with cost and price per
// branch (`custoPorFilial`: HAB_CUSTOPORFILIAL not 'N') the purchase value, margin and sale
// value 0.
void AplicaPadroesNovoProduto(db::Dataset &produto, int empresa, bool copia, bool custoPorFilial);

// What Alter writes on the record (the dataset in edit): the alteration date and user, and the
// tax situation code back to '00'.
void AplicaPadroesAlteracaoProduto(db::Dataset &produto, const QDateTime &agora,
                                   const QString &apelido);

// --- Built description.

// The description both product windows build (stock::ComporDescricao): group, a blank, the type
// and a blank when there is one, the packaging: trimmed, then cut or padded with blanks to 37
// characters, followed by the brand's first 15 characters.
QString MontaDescricaoProduto(const QString &grupo, const QString &tipo, const QString &embalagem,
                              const QString &marca);

// Writes the built description into DESCRICAO when the description is not typed
// (`habDigDescrProduto` = 'N') and the record is being inserted or edited; true when written.
bool AtualizaDescricaoMontada(db::Dataset &produto, const QString &habDigDescrProduto,
                              const QString &grupo, const QString &tipo, const QString &embalagem,
                              const QString &marca);

// --- Fiscal auto-fill (btnAutPreClick).

enum class ResultadoPreenchimento { Preenchido, NaoConfirmado, SemMercadoria, ForaDeEdicao };

// With the product in insert or edit and the question answered Yes, copies the tax data of the
// product's goods group (CE_GRUPOS of the company, code GRUPO): in the summary model ('0' or
// empty TIPO_INF_FISC) into the product's own columns, in the detailed model ('1') into the
// current fiscal line of `linhasFiscais`, put into editing when it is not. Without a goods group
// the user is told and nothing changes.
ResultadoPreenchimento PreenchimentoAutomaticoFiscal(db::Database &db, db::Dataset &produto,
                                                     db::Dataset &linhasFiscais, int empresa);

} // namespace tarvo::catalogue
