#pragma once

// The e-commerce settings of a product per branch, on the same cached rows as the branch data
// (catalogue/product_branches.h): the B2C flag HAB_ECOMM, the shop name DESCRICAO_ECOMM, the
// shop unit UNID_ECOMM and the B2B stores of the branch where the product is enabled.
//
// Both store columns hold a plain comma list of store ids ("1,11,21"): the check list keeps its
// choice in B2B_LOJAS_HABILITADAS_COMBO and a post normalises it into B2B_LOJAS_HABILITADAS.
// (An older reading split the stored value at "1:", which broke ids such as 11 or 21.)
//
// The stores (B2B_PRESTASHOP_PARAMETROS) and the integration records
// (B2B_PRESTASHOP_INTEGRACAO_PRODUTOS) belong to the web-shop integration and are only read.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

class FiliaisProduto;

// --- The store list.

// The ids of a comma list, as integers above 0 in their order, each once; a part that is not a
// number counts as 0 and is dropped.
QList<int> lojasDaLista(const QString &lista);
// The ids joined by ",".
QString listaDeLojas(const QList<int> &ids);

// Before a branch row is posted, with the row and the product being inserted or altered:
// B2B_LOJAS_HABILITADAS := the ids of B2B_LOJAS_HABILITADAS_COMBO (empty when none).
void MontaLojasB2BHabilitadas(db::Dataset &filiais, bool produtoEditando);

// The current row's UNID_ECOMM 0 and both store columns empty.
void LimpaDadosECommerceFilial(db::Dataset &filiais);

// Units of UNID_ECOMM, in the list's order.
QStringList unidadesECommerce(); // "Unidade de Venda Padrão", "Fator de Conversão", …

// --- What the tab reads once when the window is shown.

struct LojaB2B {
    int empresa = 0;
    int filial = 0;
    int id = 0;
    QString nome;
};

struct ItemHierarquia {
    QString descricao;
};

class ECommerceProduto {
public:
    // cdsLojasB2B: the company's B2B stores.
    void CarregaLojasB2B(db::Database &db, int empresa);
    // cdsDepartamentos … cdsSubCategorias: the company's hierarchy descriptions.
    void CarregaClassificacaoMercadologica(db::Database &db, int empresa);

    // The stores of a branch (PreencheLojasB2BFilial's items), by store id.
    QList<LojaB2B> lojasDaFilial(int empresa, int filial) const;

    // The current row's classification from the root: the department's description, then the
    // section's, the location's and the sub-category's while each is set. Empty without a
    // department.
    QStringList arvoreClassificacao(const db::Dataset &filiais) const;
    // The warning "Produto sem Classificação Mercadológica.": rows exist and the current one
    // has no department.
    static bool semClassificacao(const db::Dataset &filiais);
    static QString textoAvisoClassificacao();

    QList<LojaB2B> cdsLojasB2B;

private:
    QHash<int, QString> departamentos_;
    QHash<QPair<int, int>, QString> secoes_;
    QHash<QList<int>, QString> locais_;
    QHash<QList<int>, QString> subCategorias_;
};

// --- Deleting a branch row ("Remover registro de filial", and "Remover" of the stock tab).

QString
msgIntegradoB2B(); // "Existe(m) dado(s) integrado(s) desta Filial/Loja e Produto com o B2B!…"
QString perguntaExclusaoFilial(bool avisaAbaEstoque);

// ExcluiFilial: true, doing nothing, unless the product is being edited and the rows are
// browsed and not empty. A row whose branch and product are integrated with a B2B store (a
// store product id) is refused with msgIntegradoB2B; otherwise the row is deleted from the
// cache after Yes (No by default). True when deleted or when there was nothing to do.
bool ExcluiFilial(FiliaisProduto &filiais, bool avisaAbaEstoque);

// --- Checks of the product save.

// ValidaDadosECommerce: every row with B2C on or B2B stores needs a department ("Informar
// Departamento para E-Commerce !") and a unit ("Informar Unid. Venda E-Commerce !"), told with
// kind "I". The window then shows the stock tab, focuses the branch grid, reddens the labels.
bool ValidaDadosECommerce(db::Dataset &filiais);

enum class UnidadeECommerceFaltando { Nenhuma, FatorConversao, PadraoEncaixotamento };
// ValidaUnidadeECommerce: a row with B2B stores selling by the conversion factor (1) needs the
// product's FATOR above 0, by the boxing pattern (2) its PE_QTD above 0; the first row lacking
// one is told (kind "I") and named in the result, which the window uses to show the storage
// tab and focus that edit.
UnidadeECommerceFaltando ValidaUnidadeECommerce(db::Dataset &filiais, double fator,
                                                double quantidadeEncaixotamento);

} // namespace tarvo::catalogue
