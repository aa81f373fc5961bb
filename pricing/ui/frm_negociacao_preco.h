#pragma once

// ":: Negociação de Preços ::": the register of prices negotiated with a customer for a
// product (VD_NEGOCPRECO) over the sales module's negotiation dataset. A new negotiation draws
// its code, shown until it is saved; the code is then kept only as a hash. "Aglutinar Senhas"
// opens TfrmNegocPrecoAglutina. The rules are in pricing/negociacao_precos.h.

#include "framework/ui/frm_temp_manut.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::sales {
class Tdm_venda;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::pricing {

class TfrmNegociacaoPreco : public ui::TfrmTempManut {
    Q_OBJECT
public:
    // On the program's sales module; with none, a module of its own on the main connection.
    explicit TfrmNegociacaoPreco(sales::Tdm_venda *venda = nullptr, QWidget *parent = nullptr);
    ~TfrmNegociacaoPreco() override;

    sales::Tdm_venda &modulo() const { return *venda_; }

    void FormShow() override;
    void FormActivate();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void ActAglutinarExecute();
    void ckbTodosRegistrosClick();
    void dbeCodCliExit();
    void dbeCodProdExit();
    void btnPesqClienteClick();
    void btnPesqProdutoClick();

    // The filtered search (the search text, by customer or product) or all the company's.
    void PesquisaNegociacoes(bool filtrado);
    bool BuscaCliente(int codigo);
    bool BuscaProduto(int codigo);
    void CarregaClienteProduto();
    bool ValidaNegociacao();

    // The lookups; unset: TF_conCliente and TF_tabProd shown modally. 0: nothing chosen.
    std::function<int()> pesquisaCliente;
    std::function<int()> pesquisaProduto;
    // The merge dialog; unset: TfrmNegocPrecoAglutina shown modally and centred.
    std::function<void()> abreAglutina;

    QAction *ActAglutinar = nullptr;
    QLineEdit *dbeCodCli = nullptr;
    QToolButton *btnPesqCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QLineEdit *dbeCodProd = nullptr;
    QToolButton *btnPesqProduto = nullptr;
    QLineEdit *edtDescProduto = nullptr;
    QLineEdit *edtVrVenda = nullptr;
    QLineEdit *edtVrCompra = nullptr;
    QLineEdit *edtComissao = nullptr;
    QLineEdit *edtEstoque = nullptr;
    QLineEdit *dbeVlrNegoc = nullptr;
    QLineEdit *dbePercComissaoNegoc = nullptr;
    QRadioButton *rdbProxPedido = nullptr;
    QRadioButton *rdbPeriodo = nullptr;
    QLineEdit *edtDtValIni = nullptr;
    QLineEdit *edtDtValFim = nullptr;
    QRadioButton *rdbCadastrado = nullptr;
    QRadioButton *rdbUtilizado = nullptr;
    QLineEdit *dbeUsuario = nullptr;
    QLineEdit *dbeDtAltera = nullptr;
    QLabel *lblSenha = nullptr;

    // The code drawn for the negotiation being inserted (0: none).
    int senhaSorteada() const { return senha_; }

protected:
    void Pesquisar() override;
    QWidget *controlForField(const QString &fieldName) const override;
    bool event(QEvent *event) override;

private:
    void buildDetail();
    void rotulaLista();
    void mostraProduto();
    void mostraDatas();
    void gravaDatas();
    bool editando() const;
    bool inserindo() const;
    int empresa() const;

    std::unique_ptr<sales::Tdm_venda> proprio_;
    sales::Tdm_venda *venda_;
    db::Database &db_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    QString sqlBase_;
    QString statusAlterar_; // the status found at "Alterar"; empty while inserting
    int senha_ = 0;
    int cliente_ = 0;
    int produto_ = 0;
    double vrVenda_ = 0;
    double vrCompra_ = 0;
    double comissao_ = 0;
};

} // namespace tarvo::pricing
