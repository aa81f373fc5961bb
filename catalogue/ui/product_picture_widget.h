#pragma once

// The product's picture on the "...Principal..." tab (cxdbimgProduto): the program's picture box
// over picture 1 of the product (its dataset, adodtsImagem), kept as the product's PNG until the
// product's save (GravaImagemProduto) or cancel.

#include "catalogue/product_picture.h"
#include "framework/db/dataset.h"
#include "framework/ui/picture_box.h"

namespace tarvo::catalogue {

class ProductPictureWidget : public ui::PictureBox {
    Q_OBJECT
public:
    // `imagem` is the window's picture dataset (adodtsImagem, set up by preparaImagemProduto);
    // it must outlive the widget.
    explicit ProductPictureWidget(db::Dataset &imagem, QWidget *parent = nullptr);

    // New, Alter: the whole menu; Cancel, save: copy only.
    void setProdutoEditando(bool editando) { setEditando(editando); }

    // CarregaImagemProduto, then AjustaLayoutImagem.
    void CarregaImagemProduto(int empresa, int produto);
    // AjustaLayoutImagem: resizes the control and tells the window the lookups' width.
    void AjustaLayoutImagem();

    QLabel *cxdbimgProduto = nullptr;

Q_SIGNALS:
    // The register lookups of the main tab take this width (300 with a picture, 714 without).
    void larguraLookupsAlterada(int largura);

private:
    db::Dataset &imagem_;
};

} // namespace tarvo::catalogue
