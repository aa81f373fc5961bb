#pragma once

// ":: Produtos X Cliente por Romaneio ::": for one load and one product, the customers that
// receive the product on the load, previewed as a landscape Letter report.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmRelProXCliPorRom : public QWidget {
    Q_OBJECT
public:
    explicit TfrmRelProXCliPorRom(QWidget *parent = nullptr);
    TfrmRelProXCliPorRom(db::Database &db, QWidget *parent);
    ~TfrmRelProXCliPorRom() override;

    // The load number's exit: the company's load, or "Número de Romaneio inválido".
    Q_INVOKABLE void edtNumExit();
    // The product code's exit; false when the product is not the company's.
    bool edtCodProdExit();
    void btnPesqRomClick();
    void btnPesqProdClick();
    void btnImprimirClick();

    QLineEdit *edtNum = nullptr;
    QLineEdit *edtItinerario = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QPushButton *btnPesqRom = nullptr;
    QPushButton *btnPesqProd = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // After the product lookup: the product it chose, when it chose one.
    void tomaProdutoEscolhido();

    db::Database &db_;
    bool aguardaProduto_ = false;
};

} // namespace tarvo::logistics
