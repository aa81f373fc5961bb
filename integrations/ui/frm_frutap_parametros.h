#pragma once

// "Integração Frutap - Parâmetros": the current company's Frutap rows, one per branch, on the
// maintenance template. The save checks are the rules' (integrations/exportacao_frutap.h).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace tarvo {
class TRyCheckCombo;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::integrations {

class TfrmFrutapParametros : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmFrutapParametros(QWidget *parent = nullptr);
    ~TfrmFrutapParametros() override;

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();

    QComboBox *cbbFilial = nullptr;
    QLineEdit *dbeCodCliente = nullptr;
    QLineEdit *dbeCnpj = nullptr;
    QLineEdit *dbeCaminho = nullptr;
    QToolButton *btnPath = nullptr;
    TRyCheckCombo *cbxTipos = nullptr;
    QLineEdit *dbeDias = nullptr;

protected:
    void Pesquisar() override {}

private:
    void marcaTipos();
    void atualizaEdicao();

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    std::optional<int> filialOriginal_;
};

} // namespace tarvo::integrations
