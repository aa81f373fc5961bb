#pragma once

// ":: Configuração Comercial de Filiais" (the branches that suggest payment terms by product
// class) and ":: Configuração Verba Comercial x Lista de Preços ::" (which price deviations of
// each price list move the seller's allowance), both over the current company's rows.

#include "framework/db/dataset.h"
#include "salesforce/config_comercial.h"
#include "salesforce/ui/frm_cadastro_comercial.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::salesforce {

class TfrmConfigComFilial : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmConfigComFilial(QWidget *parent = nullptr);
    ~TfrmConfigComFilial() override;
    static QString Caption(); // ":: Configuração Comercial de Filiais"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    db::Dataset &lista() { return lista_; }

    QGroupBox *grbFilial = nullptr;
    QComboBox *lckFilial = nullptr;
    QCheckBox *ckbSugestaoClasse = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();

    db::Dataset lista_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

class TfrmConfigVerbaLista : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmConfigVerbaLista(QWidget *parent = nullptr);
    ~TfrmConfigVerbaLista() override;
    static QString Caption(); // ":: Configuração Verba Comercial x Lista de Preços ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    db::Dataset &lista() { return lista_; }

    QComboBox *lckListaPreco = nullptr;
    QComboBox *cbbRegra = nullptr;
    QLineEdit *dbeId = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    void todosRegistrosMudou() override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    // The price lists the lookup offers now (browsing, or inserting and editing).
    void reconstroiListas();

    db::Dataset lista_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::salesforce
