/*
 * Shows and edits a picture that it does not store itself: each operation reads the bytes from the
 * source's hooks or hands new ones to them. Load, paste, cut and clear all end in aplica, which
 * redraws and emits the signal only if the source reports a change. Copy and save work on the
 * decoded picture and need no editing mode.
 */
#include "framework/ui/picture_box.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/ui/file_picker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace tarvo::ui {

PictureBox::PictureBox(Fonte fonte, QWidget *parent) : QWidget(parent), fonte_(std::move(fonte))
{
    quadro = new QLabel(this);
    quadro->setObjectName(QStringLiteral("quadro"));
    quadro->setAlignment(Qt::AlignCenter);
    quadro->setFrameShape(QFrame::StyledPanel);
    quadro->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto acao = [this](const char *nome, const QString &texto) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    actCarregar = acao("actCarregar", QStringLiteral("Carregar..."));
    actColar = acao("actColar", QStringLiteral("Colar"));
    actCopiar = acao("actCopiar", QStringLiteral("Copiar"));
    actRecortar = acao("actRecortar", QStringLiteral("Recortar"));
    actExcluir = acao("actExcluir", QStringLiteral("Excluir"));
    actSalvar = acao("actSalvar", QStringLiteral("Salvar como..."));
    quadro->addActions({actRecortar, actCopiar, actColar, actExcluir, actCarregar, actSalvar});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(quadro);
    // The title and filter are read when the dialog opens, so an owner may change them after
    // construction.
    escolheArquivo = [this] {
        return EscolheArquivo({PedidoArquivo::Tipo::Abrir, titulo, QString(), filtroCarga});
    };
    escolheArquivoGravacao = [this] {
        return EscolheArquivo({PedidoArquivo::Tipo::Salvar, titulo, QString(), filtroGravacao});
    };
    connect(actCarregar, &QAction::triggered, this, &PictureBox::actCarregarExecute);
    connect(actRecortar, &QAction::triggered, this, &PictureBox::actRecortarExecute);
    connect(actSalvar, &QAction::triggered, this, &PictureBox::actSalvarExecute);
    connect(actColar, &QAction::triggered, this, &PictureBox::actColarExecute);
    connect(actCopiar, &QAction::triggered, this, &PictureBox::actCopiarExecute);
    connect(actExcluir, &QAction::triggered, this, &PictureBox::actExcluirExecute);
    // Starts in browsing mode; the owner must switch editing on.
    setEditando(false);
}

void PictureBox::setEditando(bool editando)
{
    editando_ = editando;
    // Copy and save are left out of this list, so they stay enabled while browsing.
    for (QAction *a : {actCarregar, actColar, actRecortar, actExcluir})
        a->setEnabled(editando);
}

// Decodes afresh from the source on each call. No hook, no bytes or bytes that cannot be decoded
// all give a null image, which the callers treat as no picture.
QImage PictureBox::atual() const
{
    QImage imagem;
    const QByteArray bytes = fonte_.le ? fonte_.le() : QByteArray();
    if (!bytes.isEmpty())
        imagem.loadFromData(bytes);
    return imagem;
}

// Scales to the label's size at this moment, so after a resize the picture keeps its old size
// until this runs again. The owner also calls it when the record changes, as nothing here watches
// the source.
void PictureBox::mostra()
{
    const QImage imagem = atual();
    if (imagem.isNull())
        quadro->clear();
    else
        quadro->setPixmap(QPixmap::fromImage(imagem).scaled(
            quadro->width(), quadro->height(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The single way to write to the source; empty bytes mean no picture. When define returns false,
// neither the box nor the signal's listeners hear of it. An Error from the hooks becomes a message
// and the old picture stays on screen.
void PictureBox::aplica(const QByteArray &conteudo)
{
    try {
        if (fonte_.define && fonte_.define(conteudo)) {
            mostra();
            Q_EMIT imagemAlterada();
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

void PictureBox::actCarregarExecute()
{
    // The method is public and can be called without the action, so the disabled menu entry is not
    // enough of a guard.
    if (!editando_ || !escolheArquivo)
        return;
    const QString arquivo = escolheArquivo();
    if (arquivo.isEmpty())
        return;
    QImageReader leitor(arquivo);
    // The format is told by the file's contents, before reading moves past them.
    const QByteArray formato = leitor.format().toUpper();
    const QImage imagem = leitor.read();
    // The format name was put in capitals to match formatoCarga: with "JPEG" set, a PNG file reads
    // as "PNG" and is refused with the same message as an unreadable file.
    if (imagem.isNull() || (!formatoCarga.isEmpty() && formato != formatoCarga)) {
        MensagemSistema(QStringLiteral("Não foi possível abrir a imagem \"%1\".").arg(arquivo),
                        QStringLiteral("E"));
        return;
    }
    aplica(fonte_.prepara ? fonte_.prepara(imagem) : QByteArray());
}

void PictureBox::actColarExecute()
{
    if (!editando_)
        return;
    const QImage imagem = QApplication::clipboard()->image();
    // A clipboard without a picture is ignored, with no message.
    if (!imagem.isNull() && fonte_.prepara)
        aplica(fonte_.prepara(imagem));
}

void PictureBox::actCopiarExecute()
{
    const QImage imagem = atual();
    if (!imagem.isNull())
        QApplication::clipboard()->setImage(imagem);
}

void PictureBox::actRecortarExecute()
{
    if (!editando_)
        return;
    // The copy must come first, because deleting empties the source that the copy reads.
    actCopiarExecute();
    actExcluirExecute();
}

void PictureBox::actSalvarExecute()
{
    const QImage imagem = atual();
    if (imagem.isNull() || !escolheArquivoGravacao)
        return;
    const QString arquivo = escolheArquivoGravacao();
    if (arquivo.isEmpty())
        return;
    // The format comes from formatoGravacao and not from the file's extension, so an owner
    // changing one should keep filtroGravacao in line. The picture is encoded again, not written
    // as the source's bytes.
    if (!imagem.save(arquivo, formatoGravacao.constData()))
        MensagemSistema(QStringLiteral("Não foi possível gravar a imagem em \"%1\".").arg(arquivo),
                        QStringLiteral("E"));
}

void PictureBox::actExcluirExecute()
{
    if (editando_)
        aplica(QByteArray());
}

} // namespace tarvo::ui
