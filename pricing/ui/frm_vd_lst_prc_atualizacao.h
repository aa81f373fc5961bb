#pragma once

// " :: Atualização ::" and " :: Atualização II ::": the buyer walks the company's products and,
// for each one, changes its master prices, its items in the price lists of one alteration type
// (0: on the standard sale price; 1: on the purchase cost, window II) and their quantity
// ranges. The grids show the workbench datasets of the sales data module, whose handlers check
// and write each row when it is posted; the windows search, run the row calculations
// (pricing/lst_prc_atualizacao.h) and set the module's hooks while they are open.

#include "framework/ui/frm_temp_new_form.h"
#include "pricing/lst_prc_atualizacao.h"

#include <QSet>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::sales {
class Tdm_venda;
}

namespace tarvo::pricing {

class ModeloAtualizacao;

class TfrmVDLstPrcAtualizacao : public TfrmTempNewForm {
    Q_OBJECT
public:
    // On the program's sales module; with none, a module of its own on the main connection.
    explicit TfrmVDLstPrcAtualizacao(sales::Tdm_venda *venda = nullptr, QWidget *parent = nullptr);
    ~TfrmVDLstPrcAtualizacao() override;

    sales::Tdm_venda &modulo() const { return *venda_; }
    bool segunda() const { return segunda_; }

    // Localizar: the products of the search fields (BuscaProduto), then their lists.
    void actLocalizarExecute();
    // The list items of the current product.
    void BuscaLista();
    // The expand button of the current list row: its quantity ranges.
    void AbreFaixas();
    // Leaving the product field: its description, or "Produto não encontrado!".
    void edtProdutoExit();
    void btnPesquisaProdutoClick();
    // Rows added and removed in the grids (Insert and Ctrl+Delete). A list row goes with its
    // ranges in one transaction.
    void InsereLista();
    void ExcluiLista();
    void InsereFaixa();
    void ExcluiFaixa();

    // A value typed in a cell of a grid and the rules of leaving it; false when refused.
    bool editaProduto(const QString &campo, const QVariant &valor);
    bool editaLista(const QString &campo, const QVariant &valor);
    bool editaFaixa(const QString &campo, const QVariant &valor);
    // Why a cell of the current list row cannot be typed in (empty: it can).
    QString recusaComissao(const QString &campo) const;

    // Prices per branch (HAB_CUSTOPORFILIAL "S"), the chosen branch (0: none), franchise mode.
    bool porFilial() const { return porFilial_; }
    int filial() const;
    bool franquia() const { return franquia_; }
    // The codes the "Lista" column offers.
    QStringList listasDisponiveis() const;
    // The products painted bold (window II): ranges of a cost list in force today.
    bool negrito(int produto) const { return negrito_.contains(produto); }

    // The product lookup; returns the chosen product (0: none). Default: TF_consProd.
    std::function<int()> pesquisaProduto;

    QComboBox *cbbLista = nullptr;
    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtDescProduto = nullptr;
    QPushButton *btnPesquisaProduto = nullptr;
    QComboBox *cbbClasse = nullptr;
    QComboBox *cbbMercadoria = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QLabel *lblFilial = nullptr;
    QComboBox *cbbFilial = nullptr;
    QCheckBox *ckbSomenteLista = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QCheckBox *ckbRecalcula = nullptr;
    QLabel *lblTipo = nullptr;
    QTableView *grdProdutos = nullptr;
    QTableView *grdListas = nullptr;
    QLabel *lblFaixas = nullptr;
    QTableView *grdFaixas = nullptr;

protected:
    TfrmVDLstPrcAtualizacao(sales::Tdm_venda *venda, bool segunda, QWidget *parent);
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Dataset &produtos() const;
    db::Dataset &listas() const;
    db::Dataset &faixas() const;
    void monta();
    void montaGrades();
    void rotulaProdutos();
    void rotulaListas();
    void rotulaFaixas();
    void dispoe(QTableView *grade);
    void FormCreate();
    void FormShow();
    void ligaGanchos(bool liga);
    void CarregaListasAtualizacao();
    void BuscaProduto();
    void leNegrito();
    void aplicaFranquia();
    void fechaDados();
    ProdutoAtualizacao produtoAtual() const;
    ModoLista modo() const;
    bool editando(const db::Dataset &d) const;
    void mostraErro(const std::exception &e);
    bool teclaGrade(QTableView *grade, int tecla, Qt::KeyboardModifiers mod);
    int empresa() const;

    std::unique_ptr<sales::Tdm_venda> proprio_;
    sales::Tdm_venda *venda_ = nullptr;
    db::Database &db_;
    bool segunda_ = false;
    bool porFilial_ = false;
    bool franquia_ = false;
    bool alfanumerico_ = true;
    bool mostrado_ = false;
    int tipoCalculo_ = 0;
    QString colunaProdutos_; // the product column being left
    QString unidade_;        // the current product's unit
    QSet<int> negrito_;
    ModeloAtualizacao *modeloProdutos_ = nullptr;
    ModeloAtualizacao *modeloListas_ = nullptr;
    ModeloAtualizacao *modeloFaixas_ = nullptr;
};

class TfrmVDLstPrcAtualizacaoII : public TfrmVDLstPrcAtualizacao {
    Q_OBJECT
public:
    explicit TfrmVDLstPrcAtualizacaoII(sales::Tdm_venda *venda = nullptr,
                                       QWidget *parent = nullptr);
    ~TfrmVDLstPrcAtualizacaoII() override;
};

} // namespace tarvo::pricing
