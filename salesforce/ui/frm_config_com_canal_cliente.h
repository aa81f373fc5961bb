#pragma once

// ":: Configuração Comercial de Canais ::" (what goes together for a distribution channel,
// shared by every company) and ":: Configuração Comercial de Clientes ::" (the payment
// conditions a customer or a centre's product may take within a validity). Both open with an
// empty list.

#include "framework/db/dataset.h"
#include "salesforce/config_comercial.h"
#include "salesforce/ui/frm_cadastro_comercial.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::salesforce {

class TfrmConfigComCanal : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmConfigComCanal(QWidget *parent = nullptr);
    ~TfrmConfigComCanal() override;
    static QString Caption(); // ":: Configuração Comercial de Canais ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    db::Dataset &lista() { return lista_; }

    QComboBox *lckCanal = nullptr;
    QComboBox *lckFormaPagto = nullptr;
    QComboBox *cbbTipoFrete = nullptr;
    QComboBox *lckTipoMovto = nullptr;
    QComboBox *cbbTipoVend = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    ConfigCanal registroAtual() const;

    db::Dataset lista_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    std::optional<ConfigCanal> original_;
};

class TfrmConfigComCliente : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmConfigComCliente(QWidget *parent = nullptr);
    ~TfrmConfigComCliente() override;
    static QString Caption(); // ":: Configuração Comercial de Clientes ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // The link type chosen while inserting: the other kind's groups emptied and disabled.
    void MudaVinculo(int tipo);
    db::Dataset &lista() { return lista_; }

    QRadioButton *rdbCliente = nullptr;
    QRadioButton *rdbCentroProduto = nullptr;
    QGroupBox *grbCliente = nullptr;
    QGroupBox *grbCentro = nullptr;
    QGroupBox *grbProduto = nullptr;
    QGroupBox *grbCondicao = nullptr;
    QComboBox *lckCliente = nullptr;
    QComboBox *lckCentro = nullptr;
    QComboBox *lckProduto = nullptr;
    QComboBox *lckCondicao = nullptr;
    QDateEdit *dtpValidadeIni = nullptr;
    QDateEdit *dtpValidadeFim = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void abreLookups();
    void mostra(const ConfigCliente &c);
    ConfigCliente registroAtual() const;
    ConfigCliente daTela() const;
    void habilita(bool inclusao, bool edicao);

    db::Dataset lista_;
};

} // namespace tarvo::salesforce
