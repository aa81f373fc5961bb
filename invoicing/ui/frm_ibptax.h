#pragma once

// ":: IBPTAX ::": the IBPT tax-burden table of the states the company's branches are in
// (invoice menu row "IBPTAX"). Its search and checks are invoicing/ibptax_register.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::invoicing {

class TfrmIBPTAX : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmIBPTAX(db::Database &db, QWidget *parent = nullptr);
    ~TfrmIBPTAX() override;
    static QString Caption(); // ":: IBPTAX ::"

    void FormShow() override;
    void PesquisaIBPTAX(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    // The validity dates stay read-only on the rows the update loaded.
    void AjustaEdicaoIBPTAX();

    QRadioButton *rdbUF = nullptr;
    QComboBox *dblckUF = nullptr;
    QLineEdit *edtNCM = nullptr;
    QLineEdit *edtEX = nullptr;
    QLineEdit *edtTabela = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtVersao = nullptr;
    QLineEdit *edtAliqEstadual = nullptr;
    QLineEdit *edtAliqMunicipal = nullptr;
    QLineEdit *edtAliqNac = nullptr;
    QLineEdit *edtAliqImp = nullptr;
    QLineEdit *edtDataInicial = nullptr;
    QLineEdit *edtDataFinal = nullptr;

    db::Dataset adodtsIBPTAX;

protected:
    void Pesquisar() override { PesquisaIBPTAX(false); }

private:
    void montaDetalhe();
    void mostraDatas();
    void voltaLista();

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::invoicing
