#include "catalogue/ui/product_picture_widget.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/ui/file_picker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace tarvo::catalogue {

ProductPictureWidget::ProductPictureWidget(db::Dataset &imagem, QWidget *parent)
    : QWidget(parent), imagem_(imagem)
{
    cxdbimgProduto = new QLabel(this);
    cxdbimgProduto->setObjectName(QStringLiteral("cxdbimgProduto"));
    cxdbimgProduto->setAlignment(Qt::AlignCenter);
    cxdbimgProduto->setFrameShape(QFrame::StyledPanel);
    cxdbimgProduto->setContextMenuPolicy(Qt::ActionsContextMenu);

    actCarregar = new QAction(QStringLiteral("Carregar..."), this);
    actCarregar->setObjectName(QStringLiteral("actCarregar"));
    actColar = new QAction(QStringLiteral("Colar"), this);
    actColar->setObjectName(QStringLiteral("actColar"));
    actCopiar = new QAction(QStringLiteral("Copiar"), this);
    actCopiar->setObjectName(QStringLiteral("actCopiar"));
    actRecortar = new QAction(QStringLiteral("Recortar"), this);
    actRecortar->setObjectName(QStringLiteral("actRecortar"));
    actExcluir = new QAction(QStringLiteral("Excluir"), this);
    actExcluir->setObjectName(QStringLiteral("actExcluir"));
    actSalvar = new QAction(QStringLiteral("Salvar como..."), this);
    actSalvar->setObjectName(QStringLiteral("actSalvar"));
    cxdbimgProduto->addActions(
        {actRecortar, actCopiar, actColar, actExcluir, actCarregar, actSalvar});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxdbimgProduto);

    escolheArquivo = [] {
        return ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Abrir,
                                   QStringLiteral("Imagem do produto"), QString(),
                                   QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)")});
    };
    escolheArquivoGravacao = [] {
        return ui::EscolheArquivo({ui::PedidoArquivo::Tipo::Salvar,
                                   QStringLiteral("Imagem do produto"), QString(),
                                   QStringLiteral("Imagem PNG (*.png)")});
    };
    connect(actCarregar, &QAction::triggered, this, &ProductPictureWidget::actCarregarExecute);
    connect(actRecortar, &QAction::triggered, this, &ProductPictureWidget::actRecortarExecute);
    connect(actSalvar, &QAction::triggered, this, &ProductPictureWidget::actSalvarExecute);
    connect(actColar, &QAction::triggered, this, &ProductPictureWidget::actColarExecute);
    connect(actCopiar, &QAction::triggered, this, &ProductPictureWidget::actCopiarExecute);
    connect(actExcluir, &QAction::triggered, this, &ProductPictureWidget::actExcluirExecute);
    setProdutoEditando(false);
    AjustaLayoutImagem();
}

void ProductPictureWidget::setProdutoEditando(bool editando)
{
    editando_ = editando;
    for (QAction *a : {actCarregar, actColar, actRecortar, actExcluir})
        a->setEnabled(editando);
}

void ProductPictureWidget::CarregaImagemProduto(int empresa, int produto)
{
    if (catalogue::CarregaImagemProduto(imagem_, empresa, produto))
        AjustaLayoutImagem();
}

void ProductPictureWidget::mostra()
{
    QPixmap pixmap;
    if (ImagemTemConteudo(imagem_))
        pixmap.loadFromData(imagem_.FieldByName(QStringLiteral("IMAGEM")).Value().toByteArray());
    if (pixmap.isNull())
        cxdbimgProduto->clear();
    else
        cxdbimgProduto->setPixmap(pixmap.scaled(cxdbimgProduto->width(),
                                                catalogue::AjustaLayoutImagem(true).alturaImagem,
                                                Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ProductPictureWidget::AjustaLayoutImagem()
{
    const LayoutImagemProduto layout = catalogue::AjustaLayoutImagem(ImagemTemConteudo(imagem_));
    cxdbimgProduto->setFixedHeight(layout.alturaImagem);
    mostra();
    Q_EMIT larguraLookupsAlterada(layout.larguraLookups);
}

void ProductPictureWidget::define(const QImage &imagem)
{
    try {
        if (DefineImagemProduto(imagem_, ImagemParaGravacao(imagem), editando_))
            AjustaLayoutImagem();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void ProductPictureWidget::actCarregarExecute()
{
    if (!editando_ || !escolheArquivo)
        return;
    const QString arquivo = escolheArquivo();
    if (arquivo.isEmpty())
        return;
    const QImage imagem(arquivo);
    if (imagem.isNull()) {
        MensagemSistema(QStringLiteral("Não foi possível abrir a imagem \"%1\".").arg(arquivo),
                        QStringLiteral("E"));
        return;
    }
    define(imagem);
}

void ProductPictureWidget::actColarExecute()
{
    if (!editando_)
        return;
    const QImage imagem = QApplication::clipboard()->image();
    if (!imagem.isNull())
        define(imagem);
}

void ProductPictureWidget::actCopiarExecute()
{
    if (!ImagemTemConteudo(imagem_))
        return;
    QImage imagem;
    imagem.loadFromData(imagem_.FieldByName(QStringLiteral("IMAGEM")).Value().toByteArray());
    if (!imagem.isNull())
        QApplication::clipboard()->setImage(imagem);
}

void ProductPictureWidget::actRecortarExecute()
{
    if (!editando_)
        return;
    actCopiarExecute();
    actExcluirExecute();
}

void ProductPictureWidget::actSalvarExecute()
{
    if (!ImagemTemConteudo(imagem_) || !escolheArquivoGravacao)
        return;
    const QString arquivo = escolheArquivoGravacao();
    if (arquivo.isEmpty())
        return;
    QImage imagem;
    imagem.loadFromData(imagem_.FieldByName(QStringLiteral("IMAGEM")).Value().toByteArray());
    if (imagem.isNull() || !imagem.save(arquivo, "PNG"))
        MensagemSistema(QStringLiteral("Não foi possível gravar a imagem em \"%1\".").arg(arquivo),
                        QStringLiteral("E"));
}

void ProductPictureWidget::actExcluirExecute()
{
    if (!editando_)
        return;
    try {
        if (DefineImagemProduto(imagem_, QByteArray(), true))
            AjustaLayoutImagem();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

} // namespace tarvo::catalogue
