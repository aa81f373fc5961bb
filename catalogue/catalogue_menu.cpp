/*
 * Builds the fixed list of menu catalogue rows and hands it to the framework's seeding routine.
 * The list is plain read-only data: seedCatalogueMenu copies each row into the framework's own row
 * type and passes the whole batch on in one call. A routine's numbers, caption, window class or
 * visibility are therefore changed in the list, not in the seeding code.
 */
#include "catalogue/catalogue_menu.h"

#include "framework/app/menu_catalogue.h"

namespace tarvo::catalogue {

namespace {

// The literals are UTF-8, so they go through fromUtf8 to keep accents such as those of "Seção".
// The braces fill LinhaCatalogo by position, so the order here must follow its fields.
LinhaCatalogo linha(const char *sistema, int menu, int item, const char *descricao,
                    const char *formul, bool visivel = true)
{
    return {QString::fromUtf8(sistema), menu,   item, QString::fromUtf8(descricao),
            QString::fromUtf8(formul),  visivel};
}

} // namespace

// The static list is built on the first call and the same object is returned afterwards, so the
// reference stays valid. Menu 1, item 5 stands under both systems with one window class but two
// captions, "Seção - Compras" and "Seção", because rights are looked up by caption.
const QList<LinhaCatalogo> &linhasCatalogoEstoque()
{
    // Item 9 is also the SIF/SISP classification's right and item 12 the stock sectors'; item 3
    // is also named by the product processing window.
    static const QList<LinhaCatalogo> linhas{
        linha("Compras", 1, 5, "Seção - Compras", "TfrmSecao"),
        linha("Compras", 1, 6, "Categoria/Local - Compras", "TfrmLocal"),
        linha("Compras", 1, 7, "Sub-Categoria", "TfrmSubCategoria"),
        linha("Estoques", 1, 1, "Mercadoria", "TfrmMercadoria"),
        linha("Estoques", 1, 2, "Marcas", "TfrmMarcas"),
        linha("Estoques", 1, 3, "Classes", "TfrmClasses"),
        linha("Estoques", 1, 5, "Seção", "TfrmSecao"),
        linha("Estoques", 1, 6, "Categoria/Local", "TfrmLocal"),
        linha("Estoques", 1, 7, "Sub-Categoria - Estoques", "TfrmSubCategoria"),
        linha("Estoques", 1, 8, "Unidades", "TfrmUnidades"),
        linha("Estoques", 1, 9, "Fabricantes", "TfrmFabricantes"),
        linha("Estoques", 1, 10, "Tipos", "TfrmTipos"),
        linha("Estoques", 1, 11, "Embalagem", "TfrmEmbalagem"),
        linha("Estoques", 1, 12, "Setor Balança", "TfrmSetorBalanca"),
        linha("Estoques", 1, 14, "Textos fiscais", "TfrmTextosFiscais"),
        linha("Estoques", 1, 15, "Produto", "TfrmProdutos"),
        linha("Estoques", 1, 16, "Kits para venda", "TfrmArvoreProdutos"),
        linha("Estoques", 1, 17, "Reiniciar Estoque / Situação", "", false),
        linha("Estoques", 1, 20, "Alterar Situação do Produto", "", false),
        linha("Estoques", 2, 6, "Classificação/Manipulação", "TfrmClassifManipProd"),
        linha("Estoques", 2, 7, "Alteração de preços", "TF_alterapreco"),
        linha("Estoques", 8, 1, "Ajuste Manual", "TfrmAjusteManualValidade"),
    };
    return linhas;
}

void seedCatalogueMenu(db::Database &db)
{
    QList<app::LinhaCatalogoMenu> linhas;
    // The empty braces fill the field between the window class and the visibility flag with its
    // empty value.
    for (const LinhaCatalogo &row : linhasCatalogoEstoque())
        linhas.append({row.sistema, row.menu, row.item, row.descricao, row.formul, {}, row.visivel});
    app::gravaLinhasCatalogo(db, linhas, app::ColunasClasse::Grava);
}

} // namespace tarvo::catalogue
