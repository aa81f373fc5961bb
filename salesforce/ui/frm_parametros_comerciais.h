#pragma once

// ":: Parametrização Bloqueio de Clientes ::", ":: Perfil Pedido ::" and ":: Prazos e
// Características ::": what the sales force does with a customer's blocking code, the order
// profiles and the payment terms by document type and order value.

#include "framework/db/dataset.h"
#include "salesforce/parametros_comerciais.h"
#include "salesforce/ui/frm_cadastro_comercial.h"

class QComboBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::salesforce {

class TfrmParamBloqClientes : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmParamBloqClientes(QWidget *parent = nullptr);
    ~TfrmParamBloqClientes() override;
    static QString Caption(); // ":: Parametrização Bloqueio de Clientes ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    db::Dataset &lista() { return lista_; }

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *cbbAcao = nullptr;
    QLineEdit *dbeCadastroData = nullptr;
    QLineEdit *dbeCadastroUsuario = nullptr;
    QLineEdit *dbeCadastroNome = nullptr;
    QLineEdit *dbeAlteracaoData = nullptr;
    QLineEdit *dbeAlteracaoUsuario = nullptr;
    QLineEdit *dbeAlteracaoNome = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();

    db::Dataset lista_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

class TfrmPerfilPedido : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmPerfilPedido(QWidget *parent = nullptr);
    ~TfrmPerfilPedido() override;
    static QString Caption(); // ":: Perfil Pedido ::"

    void FormShow() override;
    void actSalvarExecute();
    void actExcluirExecute();
    db::Dataset &lista() { return lista_; }

    QComboBox *lckFilial = nullptr;
    QComboBox *lckFormaPagto = nullptr;
    QComboBox *lckCanal = nullptr;
    QComboBox *lckTipoMovto = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void abreLookups();

    db::Dataset lista_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

class TfrmPrazos : public TfrmCadastroComercial {
    Q_OBJECT
public:
    explicit TfrmPrazos(QWidget *parent = nullptr);
    ~TfrmPrazos() override;
    static QString Caption(); // ":: Prazos e Características ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    db::Dataset &lista() { return lista_; }

    QComboBox *lckTipoDocto = nullptr;
    QComboBox *lckPrazo = nullptr;
    QLineEdit *edtValorInicial = nullptr;
    QLineEdit *edtValorFinal = nullptr;
    QLineEdit *edtPercDesconto = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    void opcaoMudou() override;
    void todosRegistrosMudou() override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void mostraAtual();
    void habilita(bool edicao);

    db::Dataset lista_;
};

} // namespace tarvo::salesforce
