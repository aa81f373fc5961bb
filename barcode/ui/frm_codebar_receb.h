#pragma once

// ":: Recebimento - ZodeZev ::": the frame the receiving runs in. Its main panel holds one step
// at a time (lot, receiving team, unloading conference, labels); the side panel's "Recebimento"
// (Ctrl+R) starts a fresh lot and "Etiqueta" (Ctrl+E) the labels of the branch's kind.

#include <QWidget>

class QPushButton;
class QShortcut;
class QVBoxLayout;

namespace tarvo::db {
class Database;
}

namespace tarvo::barcode {

class TfrmCodeBarConfDesc;
class TfrmCodeBarEquipeReceb;
class TfrmCodeBarEtiqueta;
class TfrmCodeBarEtiquetasPorUA;
class TfrmCodeBarLote;

class TfrmCodeBarReceb : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCodeBarReceb(QWidget *parent = nullptr);
    static QString Caption(); // ":: Recebimento - ZodeZev ::"

    void actRecebExecute();
    void actEtiquetaExecute();

    // The step docked now.
    QWidget *passoAtual() const { return passo_; }
    TfrmCodeBarLote *janelaLote() const;
    TfrmCodeBarEtiqueta *janelaEtiqueta() const;
    TfrmCodeBarEtiquetasPorUA *janelaEtiquetasPorUA() const;
    TfrmCodeBarEquipeReceb *janelaEquipe() const;
    TfrmCodeBarConfDesc *janelaConferencia() const;

    QPushButton *btnRecebimento = nullptr;
    QPushButton *btnEtiqueta = nullptr;

private:
    void encaixa(QWidget *passo);
    void loteAvancou(const QString &lote, int filial);
    void abreConferencia(const QString &lote, int filial);
    void abreEtiquetas(const QString &lote, int filial, bool daConferencia, int item);

    db::Database &db_;
    QWidget *painel_ = nullptr;
    QVBoxLayout *painelLayout_ = nullptr;
    QWidget *passo_ = nullptr;
    QShortcut *atalhoEtiqueta_ = nullptr;
    QString lote_;
    int filial_ = 0;
};

} // namespace tarvo::barcode
