#pragma once

// ":: Impressão DAMDFe ::": the current company's authorised manifests of a branch waiting for
// their first print (or already printed), printed to the printer or previewed on the screen.

#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

class TfrmImpressaoDAMDFe : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmImpressaoDAMDFe(QWidget *parent = nullptr);
    TfrmImpressaoDAMDFe(db::Database &db, QWidget *parent);

    // Where a printed DAMDFE goes: with `dialogo` through the print dialog (one portrait
    // manifest), else straight to the default printer. False when the clerk cancelled the
    // dialog; throws Error when printing failed. Tests replace it.
    using Impressora = std::function<bool(const report::Document &damdfe, bool dialogo)>;
    static Impressora &impressora();

    void FormShow();
    void btnPesquisarClick();
    void btnLimparClick();
    void actImprimirExecute();
    void actTelaExecute();
    int filialEscolhida() const;

    QComboBox *cbxEmpresa = nullptr;
    QComboBox *cbxFilial = nullptr;
    QRadioButton *rbImpressao = nullptr;
    QRadioButton *rbReimpressao = nullptr;
    QCheckBox *chkImpressaoIndividual = nullptr;
    QLineEdit *mskDataInicial = nullptr;
    QLineEdit *mskDataFinal = nullptr;
    QLineEdit *edtNumeroInicial = nullptr;
    QLineEdit *edtNumeroFinal = nullptr;
    QLineEdit *edtSerie = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnLimpar = nullptr;
    QAction *actImprimir = nullptr;
    QAction *actTela = nullptr;
    QLineEdit *edtTotal = nullptr;
    QTableView *dbgMDFes = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void carregaParametros();
    // False when the run must stop (the failure already shown).
    bool imprimeLinha(int linha, bool tela, bool individual);
    // Writes the printed mark; false (the failure shown) when it could not.
    bool marcaImpresso(int numero, const QString &serie, int romid);

    db::Database &db_;
    db::RowSet lista_;
    QStandardItemModel *modelo_ = nullptr;
    int tipoImpressao_ = 0;
    QString logotipo_;
    bool mostrada_ = false;
};

} // namespace tarvo::logistics
