#pragma once

// " :: Fechamento do Exercício ::": closes a holder's next month (CX_FECHAMENTO) after showing its
// days and entries since the last closing; the proposed date and balance may be changed before
// the save.

#include "framework/ui/frm_temp_new_form.h"
#include "treasury/livro_caixa.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmCXFechamento : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCXFechamento(QWidget *parent = nullptr);
    explicit TfrmCXFechamento(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCXFechamento() override;

    static QString Caption(); // " :: Fechamento do Exercício ::"

    void dblckFilialChange();
    void dblckPortadorChange();
    // The day's entries under the day grid.
    void wwdbgrdSldDiaExpand(int row);
    void sbtOkClick();
    void actSalvarExecute();
    bool preparado() const { return proposta_.has_value(); }

    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckPortador = nullptr;
    QLineEdit *edtDtUltFechto = nullptr;
    QLineEdit *edtVrSldUltFechto = nullptr;
    QTableWidget *wwdbgrdSldDia = nullptr;
    QTableWidget *wwdbgrdSldLanc = nullptr;
    QLineEdit *edtDtFechto = nullptr;
    QLineEdit *edtSldFechto = nullptr;
    QPushButton *btnSalvar = nullptr;
    PainelSenhaCaixa senha;

private:
    void montaTela();
    // Gives up the prepared row and empties both grids.
    void fecha();
    int filial() const;
    int portador() const;

    db::Database &db_;
    std::optional<PropostaFechamento> proposta_;
    int filialPreparada_ = 0;
    int portadorVerificado_ = 0;
};

} // namespace tarvo::treasury
