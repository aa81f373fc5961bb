#pragma once

// ":: Incentivo Fiscal por Produto ::": a product's fiscal incentive in a branch under a
// treatment (invoice menu row "Incentivo Fiscal por Produto"). Its checks and writes are
// invoicing/leis_fiscais_register.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::invoicing {

class TfrmIncentivoFiscal : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmIncentivoFiscal(db::Database &db, QWidget *parent = nullptr);
    ~TfrmIncentivoFiscal() override;
    static QString Caption(); // ":: Incentivo Fiscal por Produto ::"

    void FormShow() override;
    void PesquisaIncentivos(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // Leaving the product code: its description, or "Produto não cadastrado".
    void edtProdutoExit();
    // The branch's decrees; the tax group only while one is chosen.
    void dblckFilialClick();
    void dblckLeiFiscalClick();

    QComboBox *dblckFilial = nullptr;
    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtDescricaoProduto = nullptr;
    QComboBox *dblckTratFisc = nullptr;
    QComboBox *dblckAtivo = nullptr;
    QLineEdit *edtPercIncentBC = nullptr;
    QLineEdit *edtPercDespAcessor = nullptr;
    QComboBox *dblckLeiFiscal = nullptr;
    QGroupBox *grpTributacao = nullptr;
    QComboBox *dblckTextoFiscal = nullptr;

    db::Dataset adodtsIncentivoFiscal;

protected:
    void Pesquisar() override { PesquisaIncentivos(false); }

private:
    void montaDetalhe();
    QVariantMap linhaAtual() const;
    void voltaLista();

    ui::DatasetEditorBinder *binder_ = nullptr;
    QVariantMap antes_;
};

} // namespace tarvo::invoicing
