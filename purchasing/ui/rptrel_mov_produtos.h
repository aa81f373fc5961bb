#pragma once

// ":: Movimentação de Produtos ::", TrptrelMovProdutos: each product's movement of a branch and
// a period, by class, with the financial summary (purchasing/movimentacao_produtos.h and
// movimentacao_produtos_report.h); "Parâmetros" opens the branch's custom columns.

#include "framework/report/page_model.h"

#include <QWidget>

class QAction;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QPushButton;
class QStatusBar;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TrptrelMovProdutos : public QWidget {
    Q_OBJECT
public:
    explicit TrptrelMovProdutos(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Movimentação de Produtos ::"

    void FormShow();
    bool ValidaFiltros();
    void cxbtnParametrosClick();
    report::Document actImprimirExecute(bool preview = true);

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxClasse = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QButtonGroup *wwrdgTipoData = nullptr;
    QButtonGroup *wwrdgSituacao = nullptr;
    QComboBox *cbbOrdenacao = nullptr;
    QButtonGroup *wwrdgTipoOrdenacao = nullptr;
    QPushButton *cxbtnParametros = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actFechar = nullptr;
    QStatusBar *stbPrincipal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    bool shown_ = false;
};

} // namespace tarvo::purchasing
