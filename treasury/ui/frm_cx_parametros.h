#pragma once

// " :: Parâmetros ::": the cash book's parameters of each branch of the company (CX_PARAMETROS):
// the events of receivable and payable settlements, double entry and the integration date.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "treasury/registros_caixa.h"

class QComboBox;
class QRadioButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::treasury {

class TfrmCXParametros : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCXParametros(QWidget *parent = nullptr);
    explicit TfrmCXParametros(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCXParametros() override;

    static QString Caption(); // " :: Parâmetros ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaParametros(bool todos);
    // The events of the company and of the row's branch.
    void dblFilialExit();
    // The double-entry selector shows the row's flag.
    void mostraPartidaDobrada();

    db::Dataset adodtsCXParametros;

    QComboBox *dblFilial = nullptr;
    QComboBox *dblContaRec = nullptr;
    QComboBox *dblContaPag = nullptr;
    QRadioButton *rdbPartidaSim = nullptr;
    QRadioButton *rdbPartidaNao = nullptr;
    QComboBox *dbcDtIntegracao = nullptr;

protected:
    void Pesquisar() override { PesquisaParametros(false); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    ParametrosFilialCaixa parametros() const;
    void voltaLista(int codFil);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::treasury
