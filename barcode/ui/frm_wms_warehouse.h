#pragma once

// ":: WMS - Endereços ::": the current company's warehouse addresses on the maintenance
// template. The save goes through the address rules (blank and duplicate refused, right checked
// again), so the window and every other writer keep one rule.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::barcode {

class TfrmWmsWarehouse : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmWmsWarehouse(QWidget *parent = nullptr);
    ~TfrmWmsWarehouse() override;

    static QString Caption(); // ":: WMS - Endereços ::"

    void FormShow() override;
    void actNovoExecute();
    void actSalvarExecute();
    void actExcluirExecute();

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeEndereco = nullptr;
    QLineEdit *dbeObs = nullptr;
    QComboBox *dbcOcupado = nullptr;
    QLineEdit *dbeUsuarioCad = nullptr;
    QLineEdit *dbeDataCad = nullptr;
    QLineEdit *dbeUsuarioAlt = nullptr;
    QLineEdit *dbeDataAlt = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    // Opens the company's addresses, filtered by the search line unless `todos`.
    void abreLista(bool todos);

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::barcode
