#pragma once

// ":: Etiquetas por Peso ::": the user keys a product and a list of weights, each with a number
// of labels, and every label goes straight to the chosen printer (stock/weight_labels.h).

#include "framework/db/dataset.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"
#include "stock/weight_labels.h"

#include <QList>

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;

namespace tarvo::db {
class Database;
class DatasetModel;
} // namespace tarvo::db

namespace tarvo::stock {

class TrptrelEtiquetasPeso : public TfrmTempNewForm {
    Q_OBJECT
public:
    // `tbProd`: the stock module's product record the product lookup leaves its choice in
    // (may be null: then no choice is copied).
    explicit TrptrelEtiquetasPeso(db::Database &db, db::Dataset *tbProd = nullptr,
                                  QWidget *parent = nullptr);
    ~TrptrelEtiquetasPeso() override;

    static QString Caption(); // ":: Etiquetas por Peso ::"
    // The open window (one at a time); nullptr when none is open.
    static TrptrelEtiquetasPeso *instance();

    // How one label is printed: the document to the printer, in copies, with no dialog.
    // Tests replace it; the default prints through the report layer.
    using LabelPrinter =
        std::function<void(const report::Document &, const QString &printer, int copies)>;
    static void setLabelPrinter(LabelPrinter printer);
    // The printer names offered (default: the workstation's printers, QPrinterInfo).
    using PrinterNames = std::function<QStringList()>;
    static void setPrinterNames(PrinterNames names);

    // Opens the product lookup non-modally; unset: the lookup registered as "TF_tabProd",
    // whose choice (signal ProdutoSelecionado) sets the chosen flag.
    std::function<void()> abrePesquisaProduto;
    // The lookup's "chosen" flag, read (and cleared) when the window becomes active.
    bool produtoEscolhido = false;

    void FormShow();
    void edtCodProdExit();
    void actPesquisarExecute();
    void FormActivate();
    void ActImprimirExecute();

public Q_SLOTS:
    // The lookup confirmed a product: tbProd stands on it.
    void produtoEscolhidoNaPesquisa(int codProd);

public:
    // The weight list as keyed.
    QList<PesoEtiqueta> pesos();

    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtProd = nullptr;
    QToolButton *btnPesquisar = nullptr;
    QComboBox *cbbNomeImpressora = nullptr;
    QTableView *wwdbgrdValoresEtiquetas = nullptr;
    QAction *ActImprimir = nullptr;

    // Peso (kg, float) and QtdEtiqueta (integer).
    db::Dataset cdsdtsEtiquetasPeso{nullptr, db::Dataset::Kind::Client};

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    db::Database &db_;
    db::Dataset *tbProd_;
    db::DatasetModel *model_ = nullptr;
};

} // namespace tarvo::stock
