#pragma once

// ":: ECF/Redução Z ::": the reduction Z of a branch's cash register and day keyed by hand,
// checked (invoicing/reducao_z.h) and kept in NF_TOTECF.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::invoicing {

class TfrmEcfReducaoZ : public ui::TfrmTempManut {
    Q_OBJECT
public:
    TfrmEcfReducaoZ(db::Database &db, int company, QWidget *parent = nullptr);
    ~TfrmEcfReducaoZ() override;

    void FormShow() override;
    void PesquisaReducoes();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void dbeDataExit();

    QComboBox *dblckCaixaPesq = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckCaixa = nullptr;
    QDateEdit *dbeData = nullptr;

    db::Dataset adodtsNf_TotEcf;

protected:
    void Pesquisar() override { PesquisaReducoes(); }

private:
    void montaPesquisa();
    void montaDetalhe();
    void carregaCaixas(QComboBox *combo, int filial, bool comEcf);
    QVariantMap linhaAtual() const;
    void voltaLista();

    int company_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QVariantMap chaveOriginal_;
};

} // namespace tarvo::invoicing
