#pragma once

// ":: Entradas X Produtos sem Movto ::": branch, maker, class, sector, product, period and the
// highest share of the entered quantity sold, then the products that entered and sold at most
// that share previewed (SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO, stock/entry_reports.h).

#include "framework/ui/frm_temp_rel.h"
#include "stock/entry_reports.h"

#include <QVariant>

#include <functional>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

class TrptrelEntProdSMovto : public TfrmTempRel {
    Q_OBJECT
public:
    // `tbProd`: the stock module's product record the product lookup leaves its choice in
    // (may be null: then no choice is copied).
    explicit TrptrelEntProdSMovto(db::Database &db, db::Dataset *tbProd = nullptr,
                                  QWidget *parent = nullptr);
    ~TrptrelEntProdSMovto() override;

    static QString Caption(); // ":: Entradas X Produtos sem Movto ::"
    // The open window (one at a time); nullptr when none is open.
    static TrptrelEntProdSMovto *instance();

    // Opens the product lookup non-modally; unset: the lookup registered as "TF_tabProd",
    // whose choice (signal ProdutoSelecionado) sets the chosen flag.
    std::function<void()> abrePesquisaProduto;
    // The lookup's "chosen" flag, read (and cleared) when the window becomes active.
    bool produtoEscolhido = false;
    // The report's query; a test watches what the window asks through it.
    std::function<SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Result(
        db::Database &, const SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO_Args &)>
        consulta = &SP_ERP_CONSENTRADAS_PROD_SEM_MOVTO;

    void FormShow();
    void FormActivate();
    void edtCodProdExit();
    void actPesquisarExecute();
    void bttFuncClick();
    bool actImprimirExecute() override;

public Q_SLOTS:
    void produtoEscolhidoNaPesquisa(int codProd);

public:
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbFabricante = nullptr;
    QComboBox *cbbClasses = nullptr;
    QComboBox *cbbSetEst = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtProd = nullptr;
    QToolButton *btnPesqProd = nullptr;
    QLineEdit *edtPercVenda = nullptr; // digits and comma only
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QButtonGroup *wwrdgOrdem =
        nullptr; // "% Venda", "Quantidade Entrada", "Quantidade Saída", "Alfabética"
    QPushButton *bttFunc = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The company product's description by its display code; null when there is none.
    QVariant descricaoProduto(const QString &code);
    db::Database &db_;
    db::Dataset *tbProd_;
};

} // namespace tarvo::stock
