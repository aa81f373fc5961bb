#pragma once

// ":: Preço Diferenciado por Cliente ::": a customer's own fixed price of a product
// (VD_CLIENTEPRECO rows without a network), and the readjustment of all own prices of a
// product by a percentage. The rules are in pricing/preco_diferenciado.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::pricing {

class TfrmPrecoDifCliente : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPrecoDifCliente(QWidget *parent = nullptr);
    TfrmPrecoDifCliente(db::Database &db, QWidget *parent);
    ~TfrmPrecoDifCliente() override;

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void ckbTodosRegistrosClick();
    void dbeCodCliExit();
    void dbeCodProdExit();
    void dbeValorExit();
    void actReajustarExecute();
    void actFecharReajusteExecute();
    void edtPercReajusteExit();
    void tlbReajustaClick();

    void PesquisaPrecosDiferenciados(bool filtrado);
    void BuscaClientePrecoDif(const QString &codigo);
    void BuscaProdutoPrecoDif(const QString &codigo, bool painel);

    // The lookups; unset: TF_conCliente and TF_tabProd shown modally. 0: nothing chosen.
    std::function<int()> pesquisaCliente;
    std::function<int()> pesquisaProduto;

    db::Dataset precos;
    QAction *actReajustar = nullptr;
    QLineEdit *dbeCodCli = nullptr;
    QLineEdit *edtRazaoSocial = nullptr;
    QLineEdit *edtNomeFantasia = nullptr;
    QLineEdit *dbeCodProd = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *dbeValor = nullptr;
    QLineEdit *dbeLucro = nullptr;
    QWidget *pnlReajuste = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *edtPercReajuste = nullptr;

protected:
    void Pesquisar() override;

private:
    void buildDetail();
    void rotulaLista();
    bool editando() const;
    void limpaCliente();
    void limpaProduto();

    db::Database &db_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    bool editandoMarca_ = false;
    bool painel_ = false;
    bool fechandoPainel_ = false;
    double vrCompra_ = 0;
    int produtoPainel_ = 0;
};

} // namespace tarvo::pricing
