/*
 * Declares a maintenance form built on the template, whose search, detail controls and actions all
 * work on one dataset owned by the form and joined to the controls by a binder.
 */
#pragma once

// ":: Centro de Custo ::": the company's cost centres (CP_CUSTOS) with a typed code, type,
// short name and description.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::treasury {

class TfrmCentroCusto : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCentroCusto(QWidget *parent = nullptr);
    explicit TfrmCentroCusto(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCentroCusto() override;

    static QString Caption(); // ":: Centro de Custo ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaCentros();

    // Held by value, so it dies before the template base; the destructor detaches it for that
    // reason.
    db::Dataset adodtsCentroCusto;

    QRadioButton *rdbOpc4 = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QComboBox *wwcbbSintAnalit = nullptr;
    QLineEdit *dbeApelido = nullptr;
    QLineEdit *dbeDesc = nullptr;

protected:
    // The template's search goes to the same method that the option buttons use, which reads the
    // all-records box itself.
    void Pesquisar() override { PesquisaCentros(); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void voltaLista(int codigo);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::treasury
