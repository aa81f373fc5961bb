#pragma once

// ":: Cadastro de Conta Corrente ::": the company's bank current accounts (TS_CONTACORRENTE),
// each of a branch, a bank, an agency and an account number.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::treasury {

class TfrmCadCC : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCadCC(QWidget *parent = nullptr);
    explicit TfrmCadCC(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCadCC() override;

    static QString Caption(); // ":: Cadastro de Conta Corrente ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaContas(bool todos);

    db::Dataset ADODataSet1;

    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckBanco = nullptr;
    QLineEdit *dbeAgencia = nullptr;
    QLineEdit *dbeContaCorrente = nullptr;

protected:
    void Pesquisar() override { PesquisaContas(ckbTodosRegistros->isChecked()); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void voltaLista(int codCc);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::treasury
