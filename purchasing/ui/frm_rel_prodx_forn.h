#pragma once

// The product x supplier query TfrmRelProdxForn, within one branch: the suppliers of one
// product ("..Produto..") or the products of one supplier ("..Fornecedor.."), each printable.
// It only reads.

#include "framework/db/dataset.h"
#include "framework/report/band_report.h"
#include "framework/ui/frm_temp_new_form.h"

#include <QMap>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QTableView;
class QToolButton;

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::purchasing {

class TfrmRelProdxForn : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmRelProdxForn(db::Database &db, QWidget *parent = nullptr);
    ~TfrmRelProdxForn() override;

    static QString Caption(); // ":: Relação Produto x Fornecedor - Consulta ::"

    void FormShow();
    void pgcConsultaChange();
    bool CarregaProduto();
    bool CarregaFornecedor();
    void LimpaProduto();
    void LimpaFornecedor();
    void btnPesquisaProdClick();
    void btnPesquisaFornClick();
    // Load the page's list when its code is present.
    void dbeProdDescEnter();
    void dbeFornRazaoEnter();
    // The print of the page shown; an empty document when there is nothing to print.
    report::Document actImprimirExecute(bool preview = true);

    db::Dataset &fornecedores() { return fornecedores_; }
    db::Dataset &produtos() { return produtos_; }

    QComboBox *cbbFilial = nullptr;
    QTabWidget *pgcConsulta = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QToolButton *btnPesquisaProd = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QToolButton *btnPesquisaForn = nullptr;
    QMap<QString, QLineEdit *> prod; // the product displays by caption
    QMap<QString, QLineEdit *> forn; // the supplier displays by caption
    QTableView *dbgFornecedores = nullptr;
    QTableView *dbgProdutos = nullptr;
    QAction *actImprimir = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int filial() const;
    void abreLista(db::Dataset &lista, const QString &sql, const QVariant &codigo);
    db::Database &db_;
    db::Dataset fornecedores_;
    db::Dataset produtos_;
    int produto_ = 0;
    std::unique_ptr<stock::Tdm_est> estoque_;
};

} // namespace tarvo::purchasing
