#pragma once

// ":: Pronta Entrega - Pesquisar Carregamento ::": the modal load search of the loading window.
// "Pesquisa por" "Código", "Filial", "Data" or "Situação", each with its own input in one place;
// "Localizar" lists the company's loads; a double click or Enter in the grid closes the dialog
// with its current row chosen. The caller then reads IdCarregto() (0: nothing chosen).

#include "framework/ui/frm_temp_pesq.h"
#include "retail/pesquisa_carregamento.h"

class QComboBox;
class QDateEdit;
class QLabel;

namespace tarvo::db {
class Database;
}

namespace tarvo::retail {

class TfrmPesqCarregtoProntaEntrega : public TfrmTempPesq {
    Q_OBJECT
public:
    explicit TfrmPesqCarregtoProntaEntrega(db::Database &db, QWidget *parent = nullptr);
    ~TfrmPesqCarregtoProntaEntrega() override;

    static QString Caption(); // ":: Pronta Entrega - Pesquisar Carregamento ::"

    QComboBox *cbxFilial = nullptr;   // the van branches, "00" + code + "-" + name
    QDateEdit *dtpDe = nullptr;       // the period, "à" between the two dates
    QDateEdit *dtpAte = nullptr;
    QComboBox *cbxSituacao = nullptr; // the eight status texts, each with its letter

    // The van branches (the first chosen), both dates today, the grid emptied, the search-by
    // choice applied and the focus on its input.
    void FormShow();
    // Shows only the input of the chosen kind.
    void rgPesqClick();
    void escolhePesquisa(PesquisaPor por);
    // The load of the grid's current row; 0 when there is none.
    int IdCarregto() const;
    // The grid's double click and Enter: the current row chosen, the dialog closed.
    void dbgPesqDblClick();

protected:
    void actLocalizarExecute() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preencheResultado(const db::RowSet &rs);

    db::Database &db_;
    int empresa_ = 0;
    QWidget *pnlPeriodo_ = nullptr;
};

} // namespace tarvo::retail
