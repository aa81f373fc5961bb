#pragma once

// ":: Controle por Romaneio ::": the inspection control sheet of each delivery load of a
// period or a range of load numbers (stock/sif_load_sheet.h), printed to the preview.

#include "framework/ui/frm_temp_rel.h"
#include "stock/sif_load_sheet.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TrptrelControleSIFRomaneio : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TrptrelControleSIFRomaneio(db::Database &db, QWidget *parent = nullptr);
    ~TrptrelControleSIFRomaneio() override;

    static QString Caption(); // ":: Controle por Romaneio ::"
    static TrptrelControleSIFRomaneio *instance();

    void FormShow();
    void wwrdgFiltroChange();
    // False when a filter check refused. A failure of the routine reaches the application's
    // error display.
    bool actImprimirExecute() override;

    QComboBox *cmbMotorista = nullptr;
    QGroupBox *wwrdgFiltro = nullptr;
    QRadioButton *rdbPeriodo = nullptr;
    QRadioButton *rdbRomaneio = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QLineEdit *cxEdtRomIni = nullptr;
    QLineEdit *cxEdtRomFim = nullptr;
    QLabel *lblA = nullptr;

    // The sheet's query; a test watches what the window asks through it.
    std::function<db::RowSet(db::Database &, const PRC_ERP_CONTROLE_SIF_ROMANEIO_Args &)> consulta =
        &PRC_ERP_CONTROLE_SIF_ROMANEIO;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void imprime();

    db::Database &db_;
};

} // namespace tarvo::stock
