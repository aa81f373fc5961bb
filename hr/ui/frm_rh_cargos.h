#pragma once

// ":: Cargos ::" and ":: Setores :: ": the company's positions and sectors on the maintenance
// template. Saves and deletions go through the rules (checks, right checked again, the code
// reserved at the save, a row an employee uses kept).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::hr {

class TfrmRHCargos : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmRHCargos(QWidget *parent = nullptr);
    ~TfrmRHCargos() override;
    static QString Caption(); // ":: Cargos ::"

    void FormShow() override;
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaCargos(bool todos);

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeSalarioPiso = nullptr;
    QLineEdit *dbeHorasTrabalho = nullptr;
    QComboBox *dbcTipoHoras = nullptr;

protected:
    void Pesquisar() override { PesquisaCargos(ckbTodosRegistros->isChecked()); }

private:
    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

class TfrmRHSetores : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmRHSetores(QWidget *parent = nullptr);
    ~TfrmRHSetores() override;
    static QString Caption(); // ":: Setores :: "

    void FormShow() override;
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaSetores(bool todos);

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;

protected:
    void Pesquisar() override { PesquisaSetores(ckbTodosRegistros->isChecked()); }

private:
    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::hr
