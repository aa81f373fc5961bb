#pragma once

// " :: Parametrização de Lançamentos ::": which holder the cash entry of a settlement goes to,
// by branch, document type and payment form (CX_PARAMLANCTO).

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "treasury/registros_caixa.h"

class QComboBox;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::treasury {

class TfrmCXParamLancamento : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCXParamLancamento(QWidget *parent = nullptr);
    explicit TfrmCXParamLancamento(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCXParamLancamento() override;

    static QString Caption(); // " :: Parametrização de Lançamentos ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaParametros(bool todos);
    // The holders of the company and of the row's branch.
    void dblFilialExit();

    db::Dataset adodtsCXParamLancamento;

    QComboBox *dblTipoDocto = nullptr;
    QComboBox *dblFilial = nullptr;
    QComboBox *dblFormaPgto = nullptr;
    QComboBox *dblPortador = nullptr;

protected:
    void Pesquisar() override { PesquisaParametros(false); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    ParametroLancamentoCaixa parametro() const;
    void voltaLista(const QVariant &codParam);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::treasury
