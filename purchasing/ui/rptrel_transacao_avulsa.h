/*
 * Declares a window whose widgets are public, so code outside can set the filters and call
 * actImprimirExecute directly; the first show loads the lists.
 */
#pragma once

// ":: Transações Estoque - Consultas ::", TrptrelTransacaoAvulsa: the quantities and weights of
// the manual stock transactions of a branch and a period in four layouts
// (purchasing/transacao_avulsa_report.h), previewed on screen.

#include "framework/report/page_model.h"

#include <QWidget>

#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}
namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::purchasing {

class TrptrelTransacaoAvulsa : public QWidget {
    Q_OBJECT
public:
    explicit TrptrelTransacaoAvulsa(db::Database &db, QWidget *parent = nullptr);
    // Declared here and defined in the .cpp, because Tdm_est is only forward declared and
    // unique_ptr cannot delete an incomplete type.
    ~TrptrelTransacaoAvulsa() override;
    static QString Caption(); // ":: Transações Estoque - Consultas ::"

    void FormShow();
    void actLocalizarExecute();
    void actLimparExecute();
    void wwrdgTipoExibChange();
    void wwrdgTipoMovChange();
    // Returns the document even when `preview` is false, in which case no window opens; it is
    // empty when a check or the query stopped the print.
    report::Document actImprimirExecute(bool preview = true);

    QComboBox *cbbFilial = nullptr;
    TRyCheckCombo *cxckhbxClasse = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QPushButton *btnLimpar = nullptr;
    QButtonGroup *wwrdgTipoExib = nullptr;
    QButtonGroup *wwrdgTipoEst = nullptr;
    QButtonGroup *wwrdgTipoMov = nullptr;
    QCheckBox *ckbAgrupar = nullptr;
    QCheckBox *ckbOcultar = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actFechar = nullptr;
    QStatusBar *stbPrincipal = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Shared by both radio handlers, since the available options depend on display and movement
    // together.
    void aplicaOpcoes();
    db::Database &db_;
    // Owned by the window and handed to EscolheProduto for the product search.
    std::unique_ptr<stock::Tdm_est> tdmEst_;
    // Set at the first show event so that FormShow is not run again by later ones.
    bool shown_ = false;
};

} // namespace tarvo::purchasing
