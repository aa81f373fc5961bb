#pragma once

// ":: Recebimento por Produto ::": branch, period, supplier and what to stand out (stock
// sector or commercial values), then the goods received per entry previewed
// (stock/receipt_by_product_report.h).
//
// The supplier lookup works on the main data module's supplier record when the shell hands it
// in; without one the window reads the company's suppliers itself.

#include "framework/ui/frm_temp_rel.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::payables {
class TF_consForn;
}

namespace tarvo::stock {

using payables::TF_consForn;

class TfrmRecebimentoPorProd : public TfrmTempRel {
    Q_OBJECT
public:
    TfrmRecebimentoPorProd(db::Database &db, db::Dataset *suppliers = nullptr,
                           QWidget *parent = nullptr);
    ~TfrmRecebimentoPorProd() override;

    static QString Caption(); // ":: Recebimento por Produto ::"
    // The open window (one at a time); nullptr when none is open.
    static TfrmRecebimentoPorProd *instance();

    // How the supplier lookup is shown (modal by default); tests replace it.
    using LookupRunner = std::function<void(TF_consForn &)>;
    static void setLookupRunner(LookupRunner runner);

    void FormShow();
    void btnPesqFornClick();
    void edtCodFornExit();
    bool actImprimirExecute() override;

    // The user's supplier name setting (TUSUARIOS.TIPO_EXIBICAO; 0 when unset).
    int tipoExibicao() const { return tipoExibicao_; }

    QComboBox *cbbFilial = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QLineEdit *edtCodForn = nullptr; // digits only
    QToolButton *btnPesqForn = nullptr;
    QLineEdit *edtNomeForn = nullptr;
    QButtonGroup *rdgDestacar = nullptr; // 0 "Setor de Estoque", 1 "Valores Comerciais"
    QRadioButton *rbSetor = nullptr;
    QRadioButton *rbValores = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    std::unique_ptr<db::Dataset> ownSuppliers_;
    db::Dataset *suppliers_ = nullptr;
    int tipoExibicao_ = 0;
};

} // namespace tarvo::stock
