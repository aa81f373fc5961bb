#pragma once

// The chosen-quotation lookup (":: Consulta de Cotações ::"): quotations at FLAG 3 of the
// processing window's branch and supplier and of the user as buyer, by number or period,
// closing on Enter with the chosen one as the current row of the caller's list (empty: none).
// Opened only from the processing window's approved-quotations page.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_new_form.h"
#include "purchasing/cotacao.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tarvo::purchasing {

class TfrmConsCotacao : public TfrmTempNewForm {
    Q_OBJECT
public:
    // Searches into `lista` (not owned) with the branch, supplier and buyer of `filtro`.
    TfrmConsCotacao(db::Dataset &lista, const FiltroCotacoesEscolhidas &filtro,
                    QWidget *parent = nullptr);
    ~TfrmConsCotacao() override;

    // Shows the window application-modal and returns when it closes.
    void ShowModal();
    void MostraFiltro(bool periodo);
    void actPesquisarExecute();

    QRadioButton *rdbCodigo = nullptr;
    QRadioButton *rdbPeriodo = nullptr;
    QRadioButton *rdbFilial = nullptr;
    QRadioButton *rdbPrioridade = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbPrioridade = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QLabel *lblDtIni = nullptr;
    QLabel *lblDtFim = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableView *dbgCotacoes = nullptr;
    QTableView *dbgItens = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Dataset &lista_;
    db::Dataset itens_;
    FiltroCotacoesEscolhidas filtro_;
};

} // namespace tarvo::purchasing
