#pragma once

// Rules of the product register: the required-field chain, the composed description, product
// codes, and the save and delete of a product with its price-list items and fiscal rows.
//
// A product record is a map from CE_PRODUTOS column names (upper case) to values; a fiscal row
// is a map from CE_PRODUTOS_TRIB column names. The save and the delete each run in one
// transaction (joining the caller's when one is open): a failure leaves nothing written.

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

// The stock parameters the register reads (CE_PARAMETRO).
struct ParametrosCadastroProduto {
    bool digitaCodigo = false;     // HAB_DIG_COD_PROD 'S': the user types the code
    bool digitaDescricao = false;  // HAB_DIG_DESCR_PRODUTO 'S': the user types the description
    bool setorObrigatorio = false; // OBRIGATORIO_SETOR_ESTOQ 'S'
    bool empenho = false;          // HAB_EMPENHO 'S'
    int casasDecimais = 2;         // QTD_CASAS_DECIM_CUST_REPOS (2 when unset)
    int tipoCalculo = 0;           // TIPO_CALC_VR_VENDA
};
ParametrosCadastroProduto lerParametrosCadastroProduto(db::Database &db);

QString paginaDadosCadastrais(); // "Dados Cadastrais"
QString paginaComercial();       // "Comercial"
QString paginaFiscal();          // "Fiscal"

// What the required-field chain looks at besides the record: the texts the window's edits and
// combos show (a factor of 0 shows "0"; an empty edit is blank), and the fiscal grid.
struct DadosValidacao {
    QVariantMap produto;
    bool setorObrigatorio = false;
    QString textoFator;     // FATOR's edit
    QString textoUnidFator; // the conversion unit's combo
    QString textoPeQtd;     // PE_QTD's edit
    QString textoPeUnid;    // the packing unit's combo
    int linhasFiscaisGravadas = 0;
    QVariantMap linhaFiscalEmEdicao; // the row being typed; empty when none
};

// The edits' texts as they show the record's values (NULL blank, a number its digits).
DadosValidacao dadosValidacaoDoRegistro(const QVariantMap &produto, bool setorObrigatorio);

// The first failing check: its message, the page to show and the field (column) to focus;
// the field is empty when the focus does not move.
struct FalhaValidacao {
    QString mensagem;
    QString pagina;
    QString campo;
};
std::optional<FalhaValidacao> ValidarCamposObrigatorios(const DadosValidacao &dados);

// The composed description: group, type (left out when empty) and packaging joined by blanks,
// cut or padded with blanks to 37 characters, then the first 15 characters of the brand. Both
// product windows build it here.
inline constexpr int tamanhoParteEsquerdaDescricao = 37;
inline constexpr int tamanhoMarcaDescricao = 15;
QString ComporDescricao(const QString &grupo, const QString &tipo, const QString &embalagem,
                        const QString &marca);

// Whether any company has a product with this code.
bool ExisteCodigoProduto(db::Database &db, qint64 codigo);
// The next generated product code: table-wide, never below the highest code of any company
// plus one, from the one product-code counter (app::ProximoCodigo) every product window uses.
// Call inside the saving transaction, so a rolled-back save gives it back.
int ProximoCodigoProduto(db::Database &db);

struct GravacaoProduto {
    QVariantMap produto;
    bool novo = false;
    QString codigoDigitado;           // the code edit's text, used when codes are typed
    QVariantMap valoresCarregados;    // VR_COMPRA, VR_VENDA, LUCRO as the product was loaded
    QList<QVariantMap> linhasFiscais; // the product's fiscal rows after the save
};

struct ResultadoGravacao {
    bool gravado = false;
    QString mensagem; // a refusal (nothing written) and the field to focus
    QString campo;
    int codigo = 0;
    bool arvorePreservada = false; // the tree guard restored the three values
    QVariantMap produto;           // the record as written
};

// "Código do produto deve ser numérico !"
QString mensagemCodigoNaoNumerico();
// The tree guard's warning.
QString avisoArvoreProdutos();

// Inserts or updates the product, enters a new one in every price list of its company that
// takes new products, and replaces its fiscal rows. An update leaves the stock totals (ESTOQUE,
// EST_FISCAL) to the stock movements. Database errors are thrown (DbError) after
// everything is rolled back.
ResultadoGravacao GravarProduto(db::Database &db, const ParametrosCadastroProduto &parametros,
                                const GravacaoProduto &gravacao);

// "Este produto possui movimentações de estoque e não pode ser excluído."
QString mensagemProdutoComMovimentacao();
// Deletes the product with its fiscal rows, price-list items and branch rows; refuses (returns
// the message, nothing deleted) when it has stock movements. Empty: deleted.
QString ExcluirProduto(db::Database &db, int empresa, int produto);

} // namespace tarvo::stock
