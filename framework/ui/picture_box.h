#pragma once

// A picture box: shows the picture a record holds and, while the record is being inserted or
// altered, takes a new one from a file or the clipboard, or cuts or clears it; browsing, its
// menu offers copy and save to a file only. Where the picture is kept and how it is encoded
// (the product's PNG, the personnel pages' JPEG) are the owner's: the box reads and writes it
// through the three hooks of its source.

#include <QByteArray>
#include <QWidget>

#include <functional>

class QAction;
class QImage;
class QLabel;

namespace tarvo::ui {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    struct Fonte {
        std::function<QByteArray()> le;                   // the picture now held (empty: none)
        std::function<bool(const QByteArray &)> define;   // keeps it; false when nothing changed
        std::function<QByteArray(const QImage &)> prepara; // how a picture is kept
    };
    PictureBox(Fonte fonte, QWidget *parent = nullptr);

    // The file to load the picture from and the one to save it to: empty when the user gave
    // up. The defaults ask with the file dialog; tests replace them.
    std::function<QString()> escolheArquivo;
    std::function<QString()> escolheArquivoGravacao;
    // The filters of those dialogs and the format the picture is saved in.
    QString filtroCarga = QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp *.gif)");
    QString filtroGravacao = QStringLiteral("Imagem PNG (*.png)");
    QByteArray formatoGravacao = "PNG";
    // A format files must be in to be loaded ("JPEG"); empty: any picture.
    QByteArray formatoCarga;
    QString titulo = QStringLiteral("Imagem");

    void setEditando(bool editando);
    bool editando() const { return editando_; }
    // Shows the source's picture again, scaled into the box.
    void mostra();

    void actCarregarExecute();
    void actColarExecute();
    void actCopiarExecute();
    void actRecortarExecute();
    void actExcluirExecute();
    void actSalvarExecute();

    QLabel *quadro = nullptr;
    QAction *actCarregar = nullptr;
    QAction *actColar = nullptr;
    QAction *actCopiar = nullptr;
    QAction *actRecortar = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actSalvar = nullptr;

Q_SIGNALS:
    // The picture changed (loaded, pasted, cut or cleared).
    void imagemAlterada();

private:
    void aplica(const QByteArray &conteudo);
    QImage atual() const;

    Fonte fonte_;
    bool editando_ = false;
};

} // namespace tarvo::ui
