#pragma once

// The quotation batch picker (":: Consulta Lote de Cotação ::"): the current buyer's batches
// by number, period, branch or priority, closing on Enter with the chosen batch as the current
// row of the module's adodtsConsLoteCota (empty: no choice). Its tag is the caller's mode: 1
// lists quoted batches only, anything else batches awaiting quotation or quoted. Opened by the
// quotation windows, not by a menu row.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_new_form.h"
#include "purchasing/lote_cotacao.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace tarvo::db {
class Database;
}
namespace tarvo::receipt {
class Tdm_compras2;
}

namespace tarvo::purchasing {

class TfrmConsLoteCota : public TfrmTempNewForm {
    Q_OBJECT
public:
    // Works on `modulo`'s batch list (not owned), which keeps the choice after the window goes.
    TfrmConsLoteCota(db::Database &db, receipt::Tdm_compras2 &modulo, QWidget *parent = nullptr);
    ~TfrmConsLoteCota() override;

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    // Shows the window application-modal and returns when it closes.
    void ShowModal();

    void MostraFiltroLote(int opcao); // 1 to 4
    bool ValidaFiltroLote();
    void Pesquisa();

    QRadioButton *rdbNumero = nullptr;
    QRadioButton *rdbPeriodo = nullptr;
    QRadioButton *rdbFilial = nullptr;
    QRadioButton *rdbPrioridade = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QLineEdit *edtDataInicial = nullptr;
    QLineEdit *edtDataFinal = nullptr;
    QComboBox *cbbFilial = nullptr;
    QComboBox *cbbPrioridade = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QTableView *dbgLotes = nullptr;
    QTableView *dbgItens = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int opcao() const;

    db::Database &db_;
    receipt::Tdm_compras2 &dm_;
    db::Dataset filiais_;
    int tag_ = 0;
};

} // namespace tarvo::purchasing
