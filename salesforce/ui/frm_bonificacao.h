#pragma once

// ":: Regras de Bonificação ::" and ":: Descontos Fixos ::", the twin registers of the
// handhelds' per-product rules of the current company. The list opens empty; the rule's
// product is the one selected in the detail page's product grid, which Novo leaves empty
// until a product is searched.

#include "salesforce/regras_produto_afv.h"
#include "salesforce/ui/frm_cadastro_comercial.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::salesforce {

class TfrmRegraProdutoAfv : public TfrmCadastroComercial {
    Q_OBJECT
public:
    TfrmRegraProdutoAfv(TipoRegraProduto tipo, DadosRegrasProduto *dados, QWidget *parent);
    ~TfrmRegraProdutoAfv() override;

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    DadosRegrasProduto &dados() const { return *dados_; }

    QComboBox *lckClasse = nullptr; // the list's class, in place of the search edit
    QLineEdit *dbeMultiplos = nullptr;
    QLineEdit *dbePercentual = nullptr;
    QGroupBox *grbProduto = nullptr;
    QRadioButton *rdbProdCodigo = nullptr;
    QRadioButton *rdbProdDescricao = nullptr;
    QRadioButton *rdbProdClasse = nullptr;
    QLineEdit *edtProduto = nullptr;
    QComboBox *lckClasseProduto = nullptr;
    QCheckBox *ckbProdSemelhanca = nullptr;
    QCheckBox *ckbProdTodos = nullptr;
    QTableView *dbgProdutos = nullptr;

protected:
    void pesquisaCom(const PesquisaComercial &p) override;
    void todosRegistrosMudou() override;
    void opcaoMudou() override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    QWidget *montaPainelProduto();
    void preencheClasses(QComboBox *combo);
    void ajustaPainel();
    PesquisaComercial pesquisaProduto() const;
    void pesquisaProdutos();
    void mostraProdutoDaRegra();
    std::optional<RegraProduto> regraAtual() const;

    TipoRegraProduto tipo_;
    std::unique_ptr<DadosRegrasProduto> proprios_;
    DadosRegrasProduto *dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    std::optional<RegraProduto> original_;
    bool listaVazia_ = true;
};

class TfrmBonificacao : public TfrmRegraProdutoAfv {
    Q_OBJECT
public:
    explicit TfrmBonificacao(DadosRegrasProduto *dados = nullptr, QWidget *parent = nullptr);
    static QString Caption(); // ":: Regras de Bonificação ::"
};

class TfrmDescontosFixos : public TfrmRegraProdutoAfv {
    Q_OBJECT
public:
    explicit TfrmDescontosFixos(DadosRegrasProduto *dados = nullptr, QWidget *parent = nullptr);
    static QString Caption(); // ":: Descontos Fixos ::"
};

} // namespace tarvo::salesforce
