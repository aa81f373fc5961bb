#pragma once

// The supplier EDI window: the file, the layout, the optional document type and CFOP that
// replace the file's, and "Processar", which imports the file (stock/edi_import.h) and shows
// the result in the memo. One window at a time; it frees itself when closed.

#include "framework/ui/frm_temp_new_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TfrmEDIFornec : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmEDIFornec(db::Database &db, QWidget *parent = nullptr);
    ~TfrmEDIFornec() override;

    // The open window, if any.
    static TfrmEDIFornec *instance();

    QLineEdit *edtPathArqInt = nullptr;
    QToolButton *btnPathArqInt = nullptr; // the folder button: the file dialog
    QGroupBox *rdbLayout = nullptr;
    QRadioButton *rdbLayout1 = nullptr;
    QRadioButton *rdbLayout2 = nullptr;
    QGroupBox *grbSobrescrever = nullptr;
    QCheckBox *ckbTipoLancto = nullptr;
    QComboBox *cbbTipoDocto = nullptr; // "PD", "NF"
    QCheckBox *ckbCFOP = nullptr;
    QComboBox *dblckCfop = nullptr; // the company's CFOP codes
    QLineEdit *dbedtCFOP = nullptr; // the chosen CFOP's description
    QPlainTextEdit *mmResultado = nullptr;
    QAction *actProcessar = nullptr;
    QToolButton *btnProcessar = nullptr;

    // The chosen layout: 0 "Layout 1", 1 "Layout 2".
    int LayoutIndex() const;

    void FormShow();
    void ckbTipoLanctoClick();
    void ckbCFOPClick();
    void btnProcessarClick();
    void EscolheArquivo();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CarregaCfops();
    void MostraDescricaoCfop();

    db::Database &db_;
    bool shown_ = false;
};

} // namespace tarvo::stock
