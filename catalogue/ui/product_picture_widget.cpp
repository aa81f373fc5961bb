/*
 * Connects the general picture box to the product's picture dataset and fits the layout to whether
 * a picture is present. Loading a product or changing the picture leads to AjustaLayoutImagem,
 * which sets the height, redraws and announces the lookups' width.
 */
#include "catalogue/ui/product_picture_widget.h"

#include "framework/db/dataset_field.h"

#include <QLabel>

namespace tarvo::catalogue {

namespace {

// The box changes the picture only while the product is being inserted or altered.
ui::PictureBox::Fonte fonteProduto(db::Dataset &imagem)
{
    // The lambdas keep a reference to the dataset, so it must live as long as the box; a dataset
    // without content reads as an empty array.
    return {[&imagem] {
                return ImagemTemConteudo(imagem)
                           ? imagem.FieldByName(QStringLiteral("IMAGEM")).Value().toByteArray()
                           : QByteArray();
            },
            [&imagem](const QByteArray &conteudo) {
                return DefineImagemProduto(imagem, conteudo, true);
            },
            [](const QImage &i) { return ImagemParaGravacao(i); }};
}

} // namespace

ProductPictureWidget::ProductPictureWidget(db::Dataset &imagem, QWidget *parent)
    : ui::PictureBox(fonteProduto(imagem), parent), imagem_(imagem)
{
    cxdbimgProduto = quadro;
    cxdbimgProduto->setObjectName(QStringLiteral("cxdbimgProduto"));
    titulo = QStringLiteral("Imagem do produto");
    connect(this, &ui::PictureBox::imagemAlterada, this, &ProductPictureWidget::AjustaLayoutImagem);
    // Receivers can connect only after construction, so they learn the width from a later run.
    AjustaLayoutImagem();
}

void ProductPictureWidget::CarregaImagemProduto(int empresa, int produto)
{
    // The layout is left as it is when the load returns false.
    if (catalogue::CarregaImagemProduto(imagem_, empresa, produto))
        AjustaLayoutImagem();
}

void ProductPictureWidget::AjustaLayoutImagem()
{
    const LayoutImagemProduto layout = catalogue::AjustaLayoutImagem(ImagemTemConteudo(imagem_));
    cxdbimgProduto->setFixedHeight(layout.alturaImagem);
    mostra();
    Q_EMIT larguraLookupsAlterada(layout.larguraLookups);
}

} // namespace tarvo::catalogue
