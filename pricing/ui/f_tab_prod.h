#pragma once

// ":: Consulta de Produtos ::": the product lookup other windows open to pick a product, and
// the main window's F10 consultation. It searches the company's products by description, code
// or bar code, by likeness or exact match, optionally widened to similar products, over the
// stock module's tbProd (pricing/product_lookup_query.h builds the statement). Enter confirms:
// the chosen flag is set, ProdutoSelecionado is emitted for a product and the window closes,
// leaving tbProd on the chosen product; Esc closes with tbProd closed. Its panels (price lists,
// analyses, image, stock per branch, ideal mix) are TabProdPaineis.
//
// The opener may set the branch (Filial), the typed option set (Opcoes) and the calling
// routine (RotinaChamadora) before showing it.

#include "pricing/product_lookup_query.h"

#include <QByteArray>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace tarvo {
class TRyGridTitleOrderController;
}

namespace tarvo::db {
class Dataset;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::pricing {

class TF_tabProd;
class TabProdPaineis;

// Whether the last lookup closed on Enter (cleared each time one is
// shown). The calling routine's marker ("PCP" narrows the item types) and the last search
// text of the run outlive the window.
extern bool ProdutoEscolhidoTabProd;
extern QString RotinaChamadoraTabProd;
extern QString UltimaPesquisaTabProd;

// The sales module's order header (Tdm_venda.tbPedido), asked for when the lookup shows: its
// customer picks the ideal mix. Unset or null: no order.
void setOrderHeaderSource(std::function<db::Dataset *()> source);

class TF_tabProd : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Filial MEMBER Filial)
    Q_PROPERTY(int CodFilial MEMBER Filial)
public:
    // On the program's stock module; with none, a module of its own on the main connection.
    explicit TF_tabProd(stock::Tdm_est *est = nullptr, QWidget *parent = nullptr);
    ~TF_tabProd() override;

    // The branch of the caller's document; 0: none.
    int Filial = 0;
    // Opened with this text searched "Por similaridade" (empty: an empty search).
    QString TextoSimilaridade;
    OpcoesPesquisa Opcoes;

    stock::Tdm_est &modulo() const { return *est_; }
    const ParametrosPesquisa &parametros() const { return params_; }
    void FormShow();
    // Builds the statement from the inputs and the open windows and opens tbProd.
    void PesquisaProdutos();
    void Pesquisa() { PesquisaProdutos(); }
    // Enter: the flag is set, the current product (if any) handed over and the window closed.
    void Escolhe();
    // The search with the ideal mix chosen (nullopt: none).
    void AplicaMix(const std::optional<QList<int>> &codes);

    ModoPesquisa modo() const;
    // The products grid's layout in the workstation's store: loaded at the first showing,
    // kept across searches, saved on close.
    QString nomeLayout() const;

    QRadioButton *rdbDescricao = nullptr;
    QRadioButton *rdbCodigo = nullptr;
    QRadioButton *rdbCodigoBarras = nullptr;
    QCheckBox *chkSemelhanca = nullptr;
    QCheckBox *chkSimilaridade = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QTableView *grdProdutos = nullptr;
    TabProdPaineis *paineis = nullptr;

Q_SIGNALS:
    void ProdutoSelecionado(int codProd);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EntradaPesquisa entrada() const;
    void arrumaColunas();
    void teclaSolta(int key);

    std::unique_ptr<stock::Tdm_est> proprio_;
    stock::Tdm_est *est_ = nullptr;
    db::DatasetModel *model_ = nullptr;
    TRyGridTitleOrderController *ordem_ = nullptr;
    ParametrosPesquisa params_;
    std::optional<QList<int>> mix_;
    bool fechando_ = false;
    bool layoutCarregado_ = false;
};

} // namespace tarvo::pricing
