#pragma once

// The contents of the product window's "...Comercial..." tab (purchase value, margin,
// commission and sale value with their recalculation, the situation with who and when made it
// inactive, the default supplier and the returnable container product) and the average cost
// per branch of the "...Contábil..." tab (ProductAverageCostPanel). The window embeds them over
// its product dataset; the rules are catalogue/product_prices.h and catalogue/product_picture.h.

#include "catalogue/product_prices.h"
#include "framework/db/dataset.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::payables {
class TF_consForn;
}
namespace tarvo::stock {
using payables::TF_consForn;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::catalogue {

class ProductCommercialTab : public QWidget {
    Q_OBJECT
public:
    // `produto` is the window's product dataset (Tdm_est.adodtsProdutos); it must outlive the
    // widget.
    ProductCommercialTab(db::Database &db, db::Dataset &produto, QWidget *parent = nullptr);
    ~ProductCommercialTab() override;

    // The current company and the user's nickname (APELIDO).
    int empresa = 0;
    QString apelido;
    // The workstation's date the inactivation is stamped with.
    std::function<QDate()> hoje = [] { return QDate::currentDate(); };
    // The shared supplier dataset the lookup moves on (Tdm_kelm.tbForn); unset: no lookup.
    db::Dataset *fornecedores = nullptr;
    // Shows the supplier lookup modally; tests replace it.
    std::function<void(stock::TF_consForn &)> executaConsultaFornecedor;
    // The product lookup of the container (TF_tabProd, modal, centred): the chosen product
    // code, 0 when none. Unset: "Rotina ainda não disponível".
    std::function<int()> consultaProdutoVasilhame;

    // The remembered price texts (Part of the window's state: cleared on New, save and Cancel).
    TextosPrecoLembrados textosPreco;
    // The situation-changed mark, read by the save; cleared by New, Alter, save and Cancel.
    bool situacaoAlterada = false;

    // AjustaCamposPrecoPorFilial: with prices per branch the three price edits and their
    // captions are hidden and the commission moves to the left; otherwise the margin takes the
    // caption of the price formula.
    void AjustaCamposPrecoPorFilial(bool custoPorFilial, int tipoCalculo);
    // Items 17/20 (VerificaPermissoesProduto): without item 20 the situation is read-only.
    void aplicaPermissoes(const PermissoesProduto &permissoes);
    // Alter: remembers the three price texts as shown.
    void iniciaAlteracao();
    // New, save and Cancel: forgets them and the situation mark, empties the supplier name.
    void limpaEstado();

    void dbeVrCompraExit();
    void dbePercLucroExit();
    void dbeVrVendaExit();
    void wwrdgSituacaoChange(const QString &situacao);
    // Leaving the supplier code; false when the supplier is not registered (focus returns).
    bool dbeCodFornExit();
    void actPesquisaFornExecute();
    // The container rule (AtualizaVasilhame) on the code in its edit.
    void AtualizaVasilhame();
    void dbeCodVasilhameExit();
    void actPesqProdVasilhameExecute();

    QLabel *lblVrCompra = nullptr;
    QLineEdit *dbeVrCompra = nullptr;
    QLabel *lblPercLucro = nullptr;
    QLineEdit *dbePercLucro = nullptr;
    QLabel *lblComissao = nullptr;
    QLineEdit *dbeComissao = nullptr;
    QLabel *lblVrVenda = nullptr;
    QLineEdit *dbeVrVenda = nullptr;
    QGroupBox *wwrdgSituacao = nullptr;
    QRadioButton *rbAtivo = nullptr;
    QRadioButton *rbInativo = nullptr;
    QLineEdit *dbeDtDesativacao = nullptr;
    QLineEdit *dbeUsuarioInativacao = nullptr;
    QLineEdit *dbeCodForn = nullptr;
    QLineEdit *edtFantasiaForn = nullptr;
    QAction *actPesquisaForn = nullptr;
    QPushButton *btnPesquisaForn = nullptr;
    QGroupBox *gbVasilhame = nullptr;
    QLineEdit *dbeCodVasilhame = nullptr;
    QLineEdit *edtDescVasilhame = nullptr;
    QAction *actPesqProdVasilhame = nullptr;
    QPushButton *btnPesqProdVasilhame = nullptr;

private:
    bool editando() const;
    void saidaPreco(CampoPreco campo, QLineEdit *edit);
    void lembraTextos();

    db::Database &db_;
    db::Dataset &produto_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    int tipoCalculo_ = 0;
};

// "...Contábil...": the average cost of the product's last twelve closed months per branch,
// for information only (read-only grids).
class ProductAverageCostPanel : public QWidget {
    Q_OBJECT
public:
    explicit ProductAverageCostPanel(db::Database &db, QWidget *parent = nullptr);

    // CarregaCustoMedioFiliais for the product; the group's caption tells the outcome.
    void CarregaCustoMedioFiliais(int empresa, int produto);
    // wwexpCustoMedioBeforeExpand: the summary's current branch in the detail grid.
    void wwexpCustoMedioBeforeExpand();

    db::Dataset cdsCustoMedio;
    db::Dataset adodtsCustoMedioDetalhe;
    QGroupBox *gbCustoMedio = nullptr;
    QTableView *wwdbgCustoMedio = nullptr;
    QTableView *wwdbgCustoMedioDetalhe = nullptr;

private:
    db::Database &db_;
    db::DatasetModel *resumoModel_ = nullptr;
    db::DatasetModel *detalheModel_ = nullptr;
};

} // namespace tarvo::catalogue
