#pragma once

// The allowance parameters ":: Parâmetros ::": the current company's one row, the events the
// automatic postings and the closing use, the original price the order entry takes and whether
// the allowance is one total or split into accounts.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tarvo::payables {

class TfrmVbParam : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmVbParam(db::Database &db, QWidget *parent = nullptr);
    ~TfrmVbParam() override;
    static QString Caption(); // ":: Parâmetros ::"

    void FormShow() override;
    void AbreParametros();
    // "Novo" only while the company has no row.
    void HabilitaNovoParametro();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();

    // Sale's composition and reversal, return's, closing, reopening, deduction's pair.
    std::array<QComboBox *, 8> cbbEventos{};
    QLineEdit *edtDtUltFechto = nullptr;
    QComboBox *cbbVlrVenda = nullptr;
    QComboBox *wwdbcbbCompTpVb = nullptr;
    QCheckBox *ckbVbNegContaVerba = nullptr;

    db::Dataset adodtsVbParam;

private:
    void montaDetalhe();
    void carregaDetalhe();
    void ajustaCheck(bool limpa);
    void voltaLista();
    bool editando() const;
};

} // namespace tarvo::payables
