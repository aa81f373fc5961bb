#pragma once

// ":: Controle SIF/SISP - Saldo ::", TrptrelControleSaldoSIF: the SIF/SISP balance at a base
// date for the checked branches (purchasing/controle_saldo_sif.h), previewed on screen.

#include "framework/report/page_model.h"

#include <QWidget>

class QAction;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QStatusBar;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TrptrelControleSaldoSIF : public QWidget {
    Q_OBJECT
public:
    explicit TrptrelControleSaldoSIF(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Controle SIF/SISP - Saldo ::"

    void FormShow();
    void wwrdgTipoExibicaoChange();
    report::Document actImprimirExecute(bool preview = true);

    TRyCheckCombo *cxckhbxFilial = nullptr;
    QComboBox *cmbSIF = nullptr;
    QDateEdit *wwdtpData = nullptr;
    QButtonGroup *wwrdgTipoExibicao = nullptr;
    QButtonGroup *wwrdgAgrup = nullptr;
    QGroupBox *grbAgrup = nullptr;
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
