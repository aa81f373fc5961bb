#pragma once

// ":: GNRE ST ::": the invoices of a branch, destination state and exit day that carry ICMS
// withheld by tax substitution, and their GNREs as the portal's XML lots or, offline, the text
// record handed to the GNRE program.

#include "framework/ui/frm_temp_new_form.h"
#include "invoicing/gnre_st.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TfrmGNRE_ST : public TfrmTempNewForm {
    Q_OBJECT
public:
    TfrmGNRE_ST(db::Database &db, int company, QWidget *parent = nullptr);

    void btnPesquisarClick();
    void btnGerarClick();
    void actFuncionalidadeExecute();

    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckUF = nullptr;
    QDateEdit *mskEmissao = nullptr;
    QCheckBox *chkSConv = nullptr;
    QRadioButton *rdbXml = nullptr;
    QRadioButton *rdbTexto = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnGerar = nullptr;
    QTableWidget *dbgrdGnre = nullptr;
    QLineEdit *edtTotal = nullptr;
    QAction *actFuncionalidade = nullptr;

private:
    bool pesquisa();
    void mostraLista();
    void geraXml();
    void geraTexto();

    db::Database &db_;
    int company_;
    QList<GuiaGnre> guias_;
    bool semConvenioPesquisado_ = false;
};

} // namespace tarvo::invoicing
