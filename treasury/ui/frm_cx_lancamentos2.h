#pragma once

// " :: Lançamentos Rápidos I :: ": one holder's entries in a grid with their running balance,
// new ones keyed in the grid's last row and keyed ones changed in place. Entries written by a
// settlement ("A") are never editable.

#include "framework/ui/frm_temp_new_form.h"
#include "treasury/lancamento_rapido.h"
#include "treasury/ui/registros_caixa_ui.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

class TfrmCXLancamentos2 : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmCXLancamentos2(QWidget *parent = nullptr);
    explicit TfrmCXLancamentos2(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCXLancamentos2() override;

    static QString Caption(); // " :: Lançamentos Rápidos I :: "

    void dblckFilialExit();
    void actPesquisarExecute();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void sbtOkClick();
    // The account chosen in the row being keyed: its direction and standard history.
    void dbcbbContaExit();
    bool editando() const { return editando_.has_value(); }
    QString status() const;
    // The grid button's menu: the saved column layout and the four exports (0 SYLK, 1 HTML,
    // 2 tab text, 3 CSV), none while a row is in edit.
    void SalvarLayoutPersonalizado1Click();
    void exportaGrid(int kind);
    static QString nomeLayoutGrade(); // "frmCXLancamentos2.wwdbgrdPrincipal"

    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckPortador = nullptr;
    QPushButton *cxButton1 = nullptr;
    PainelSenhaCaixa senha;
    QGroupBox *dxDockPanel4 = nullptr;
    QTableWidget *wwdbgrdPrincipal = nullptr;
    QMenu *ppmGrid = nullptr;
    // The editors of the row being keyed or changed (null otherwise).
    QLineEdit *edtData = nullptr;
    QComboBox *dbcbbConta = nullptr;
    QLineEdit *edtHistorico = nullptr;
    QLineEdit *edtValor = nullptr;

private:
    void montaTela();
    void montaMenuGrade();
    bool senhaConfere();
    void carrega();
    void editaLinha(int row, const LinhaLancamentoRapido &l);
    void encerraEdicao();
    int filial() const;
    int portador() const;

    db::Database &db_;
    LancamentosRapidos lista_;
    bool carregado_ = false;
    // The row in edit: empty SEQ for a new one.
    std::optional<std::optional<int>> editando_;
    int portadorVerificado_ = 0;
};

} // namespace tarvo::treasury
