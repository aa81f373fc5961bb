#pragma once

// TfrmVelnoraInt ":: Velnora ::": asks whether to post to the Velnora portal, either the document
// just saved (mode 2, "Envio Individual") or the company's pending documents (mode 1). "Sim"
// posts, "Não" keeps the document as pending (mode 2 only); either way the status bar shows
// "Finalizando..." and the window closes about two seconds later.

#include <QByteArray>
#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

class NFeEntrada;

class TfrmVelnoraInt : public QDialog {
    Q_OBJECT

public:
    enum Modo { Pendentes = 1, Individual = 2 };

    TfrmVelnoraInt(db::Database &db, int modo, QWidget *parent = nullptr);

    // The document of mode 2: its branch and the bytes of the received file.
    void setDocumento(int codDiv, const QByteArray &xml);
    int Tag() const { return modo_; }

    QLabel *lblTitulo = nullptr;
    QLabel *lblMensQtd = nullptr;
    QGroupBox *grpConfirma = nullptr;
    QPushButton *btnSim = nullptr;
    QPushButton *btnNao = nullptr;
    QProgressBar *pgrVelnora = nullptr;
    QStatusBar *stbVelnora = nullptr;

    // How long "Finalizando..." stays before the window closes (tests shorten it).
    static void setEsperaFechamento(int ms);

private:
    void btnSimClick();
    void btnNaoClick();
    void finaliza();

    db::Database &db_;
    int modo_;
    int codDiv_ = 0;
    QByteArray xml_;
};

// After a receipt is saved: when the receipt's branch posts to Velnora, offers to post its
// document (mode 2). The entry number is the saved one; nothing here changes it.
void PostaVelnoraRecebimento(QWidget *parent, const NFeEntrada &nfe, int lanc);

// When the incoming window opens: when the company has pending documents, offers to post them
// (mode 1) with "Existe(m) N NFe(s) para envio.".
void OfereceVelnoraPendentes(QWidget *parent, db::Database &db);

} // namespace tarvo::receipt
