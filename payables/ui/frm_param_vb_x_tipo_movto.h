#pragma once

// The deductions by movement type ":: Cadastro Dedução Verba x Tipo de Movimento ::": per
// branch, outgoing movement type and salesperson, the percentage its orders deduct from the
// allowance, whether active, and the handhelds' price list.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvo::payables {

class TfrmParamVbXTipoMovto : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmParamVbXTipoMovto(db::Database &db, QWidget *parent = nullptr);
    ~TfrmParamVbXTipoMovto() override;
    static QString Caption(); // ":: Cadastro Dedução Verba x Tipo de Movimento ::"

    void FormShow() override;
    void AbreDeducoes();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    QLineEdit *edtCodigo = nullptr;
    QRadioButton *rdbAtivoSim = nullptr;
    QRadioButton *rdbAtivoNao = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbTipoMovto = nullptr;
    QComboBox *cbbVendedor = nullptr;
    QLineEdit *edtPercentual = nullptr;
    QComboBox *cbbListaPreco = nullptr;

    db::Dataset adodtsDeducoes;

protected:
    void Pesquisar() override { AbreDeducoes(); }

private:
    void montaDetalhe();
    void carregaListas();
    void carregaDetalhe();
    void voltaLista(int codigo);
    bool editando() const;
    bool novo_ = false;
};

} // namespace tarvo::payables
