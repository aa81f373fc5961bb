#pragma once

// ":: Pedido de Compras ::", TrptrelPedidoCompras: purchase orders with their items by period,
// date kind, supplier, situations and buyers (purchasing/relatorio_pedido_compra.h), previewed
// on screen. The chosen supplier is the window's own (code and names), so "Limpar Filtro"
// empties no list another window shows.

#include "framework/report/page_model.h"

#include <QWidget>

class QAction;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TrptrelPedidoCompras : public QWidget {
    Q_OBJECT
public:
    explicit TrptrelPedidoCompras(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Pedido de Compras ::"

    void FormShow();
    int fornecedor() const { return fornecedor_; }
    void escolheFornecedor(int codigo, const QString &razaoSocial, const QString &fantasia);
    void btnPesqCliClick();
    void btnLimpaFornClick(); // "Limpar Filtro"
    // The print; `preview` false only lays it out. Empty when a check or the query stopped it.
    report::Document actImprimirExecute(bool preview = true);

    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QRadioButton *rdbDataPedido = nullptr;
    QRadioButton *rdbPrevEntrega = nullptr;
    QLineEdit *dbeForn = nullptr;
    QPushButton *btnPesqCli = nullptr;
    QPushButton *btnLimpaForn = nullptr;
    TRyCheckCombo *cxckhbxSituacoes = nullptr;
    TRyCheckCombo *cxckhbxCompradores = nullptr;
    QToolBar *tlbPrincipal = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actFechar = nullptr;
    QAction *actAjuda = nullptr;
    QStatusBar *stbPrincipal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    int fornecedor_ = 0;
    QString razaoSocial_;
    bool shown_ = false;
};

} // namespace tarvo::purchasing
