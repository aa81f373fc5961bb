#pragma once

// ":: Giro de Estoque ::", TrptrelGiroEstoque: turnover per product of a branch and a period
// (purchasing/giro_estoque.h), plain or grouped, previewed on screen.

#include "framework/report/page_model.h"

#include <QWidget>

class QAction;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QStatusBar;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TrptrelGiroEstoque : public QWidget {
    Q_OBJECT
public:
    explicit TrptrelGiroEstoque(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Giro de Estoque ::"

    void FormShow();
    void cbbFilialChange();
    void cbbDepartamentoChange();
    void cbbSecaoChange();
    void cbbCategoriaLocalChange();
    // Empty when a check or the query stopped it; `preview` false only lays it out.
    report::Document actImprimirExecute(bool preview = true);

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbDepartamento = nullptr;
    QComboBox *cbbSecao = nullptr;
    QComboBox *cbbCategoriaLocal = nullptr;
    QComboBox *cbbSubCategoria = nullptr;
    TRyCheckCombo *cxckhbxFabricante = nullptr;
    TRyCheckCombo *cxckhbxClasse = nullptr;
    TRyCheckCombo *cxckhbxSetorEstoque = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QButtonGroup *wwrdgSituacaoProd = nullptr;
    QButtonGroup *wwrdgAgrupamento = nullptr;
    QButtonGroup *wwrdgTipoOrdem = nullptr;
    QButtonGroup *wwrdgOrdem = nullptr;
    QButtonGroup *wwrdgTipoPesquisaData = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actFechar = nullptr;
    QStatusBar *stbPrincipal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int filial() const;
    void recarrega(QComboBox *combo, int nivel);
    db::Database &db_;
    bool shown_ = false;
};

} // namespace tarvo::purchasing
