#pragma once

// ":: Conferência - Produto X Lote ::": the goods of an open order batch conferred product by
// product, by bar code, package or bar-code label, continuously (each reading recorded at once)
// or by hand (one unit read, the count typed); a product with no reading released by password.

#include "framework/db/row_set.h"

#include <QDialog>

#include <memory>

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::app {
class ReleasePasswordCheck;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class GuardaLeitorCodigoBarras;
}

namespace tarvo::barcode {

class TfrmCodeBarConfPesoProdLote : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCodeBarConfPesoProdLote(QWidget *parent = nullptr);
    ~TfrmCodeBarConfPesoProdLote() override;
    static QString Caption(); // ":: Conferência - Produto X Lote ::"

    void PesquisaLote();
    // Enter or Tab in the reading box.
    void Le();
    // Leaving "Quantidade" in manual mode: the count times the unit quantity.
    void GravaManual();
    void LimpaItem();   // F12
    void LiberaItem();  // F11: the password panel
    void Aplicar();     // the panel's "Aplicar"
    void CancelaSenha(); // the panel's "Cancelar"
    void ModoManual(bool manual); // F6 / F5

    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesqLote = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtVeiculo = nullptr;
    QTableWidget *grdProdutos = nullptr;
    QLineEdit *edtLeitura = nullptr;
    QDoubleSpinBox *edtQuantidade = nullptr;
    QDoubleSpinBox *edtQtdUnit = nullptr;
    QLabel *lblQtdUnit = nullptr;
    QLabel *lblUltimoProduto = nullptr;
    QLineEdit *edtUltimoCodigo = nullptr;
    QDoubleSpinBox *edtUltimaQtd = nullptr;
    QRadioButton *rbContinua = nullptr;
    QRadioButton *rbManual = nullptr;
    QLabel *lblSoLeitor = nullptr;
    QGroupBox *pnlSenha = nullptr;
    QLabel *lblSenhaProduto = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnAplicar = nullptr;
    QPushButton *btnCancelarSenha = nullptr;

    ui::GuardaLeitorCodigoBarras *guardaLeitor() const { return guarda_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void carrega();
    int linhaDoCodigo(const QString &codigo, bool pacote) const;
    void mostraUltima(const QString &texto, const QString &codigo, double qtd, bool erro);
    void grava(int linha, double quantidade, const QString &codigo, bool pacote);
    QString campo(int linha, const QString &nome) const;
    void habilita(bool sim);

    db::Database &db_;
    int lote_ = 0;
    db::RowSet itens_;
    QString ultimoCodigo_;
    int linhaManual_ = -1;
    std::unique_ptr<app::ReleasePasswordCheck> guardaSenha_;
    ui::GuardaLeitorCodigoBarras *guarda_ = nullptr;
    QList<QWidget *> grupos_;
    int colunaOrdem_ = -1; // the title clicked last, sorting the list
    bool descendente_ = false;
};

} // namespace tarvo::barcode
