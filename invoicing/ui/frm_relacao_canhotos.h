#pragma once

// ":: Relação de Canhotos ::": the delivery-receipt stubs of a period's invoices, by branch,
// city, number range and a free list of numbers, printed to the preview
// (invoicing/relatorios_fiscais.h, invoicing/canhotos_layout.h).

#include "framework/ui/frm_temp_rel.h"
#include "invoicing/relatorios_fiscais.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmRelacaoCanhotos : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmRelacaoCanhotos(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRelacaoCanhotos() override;

    void FormShow();
    // The series of the chosen branch, shown only for one branch.
    void cbbFilialChange();
    bool actImprimirExecute() override;
    FiltroCanhotos filtro() const;

    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbCidade = nullptr;
    QLineEdit *edtIntervalo1 = nullptr;
    QLineEdit *edtIntervalo2 = nullptr;
    QLabel *lblSerie = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtIntLivNF = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QButtonGroup *wwrgOrdenacao = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
};

} // namespace tarvo::invoicing
