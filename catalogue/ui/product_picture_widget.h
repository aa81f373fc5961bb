#pragma once

// The product's picture on the "...Principal..." tab (cxdbimgProduto): shows picture 1 of the
// product and, while the product is being inserted or altered, takes a new one from a file or
// the clipboard, or cuts or clears it; the picture stays in its dataset until the product's save
// (GravaImagemProduto) or cancel. Browsing, the menu offers copy and save to a file only.

#include "catalogue/product_picture.h"
#include "framework/db/dataset.h"

#include <QWidget>

#include <functional>

class QAction;
class QLabel;

namespace tarvo::catalogue {

class ProductPictureWidget : public QWidget {
    Q_OBJECT
public:
    // `imagem` is the window's picture dataset (adodtsImagem, set up by preparaImagemProduto);
    // it must outlive the widget.
    explicit ProductPictureWidget(db::Dataset &imagem, QWidget *parent = nullptr);

    // The file to load the picture from: empty when the user gave up. The default asks with the
    // file dialog; tests replace it.
    std::function<QString()> escolheArquivo;
    // The file to save the picture to (PNG): empty when the user gave up. Same default.
    std::function<QString()> escolheArquivoGravacao;

    // New, Alter: the whole menu; Cancel, save: copy only.
    void setProdutoEditando(bool editando);

    // CarregaImagemProduto, then AjustaLayoutImagem.
    void CarregaImagemProduto(int empresa, int produto);
    // AjustaLayoutImagem: resizes the control and tells the window the lookups' width.
    void AjustaLayoutImagem();

    void actCarregarExecute();
    void actColarExecute();
    void actCopiarExecute();
    void actRecortarExecute();
    void actExcluirExecute();
    void actSalvarExecute();

    QLabel *cxdbimgProduto = nullptr;
    QAction *actCarregar = nullptr;
    QAction *actColar = nullptr;
    QAction *actCopiar = nullptr;
    QAction *actRecortar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actSalvar = nullptr;

Q_SIGNALS:
    // The register lookups of the main tab take this width (300 with a picture, 714 without).
    void larguraLookupsAlterada(int largura);

private:
    void define(const QImage &imagem);
    void mostra();

    db::Dataset &imagem_;
    bool editando_ = false;
};

} // namespace tarvo::catalogue
