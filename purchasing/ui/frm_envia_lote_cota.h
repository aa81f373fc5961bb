#pragma once

// The quotation request window (":: Solicitação de Cotação ::"): the buyer's batches of a
// branch awaiting quotation or quoted, the supplier the request goes to, and "Gerar" laying out
// the request (purchasing/solicitacao_cotacao_report.h) in the preview. It writes nothing.

#include "framework/db/dataset.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_new_form.h"
#include "receipt/tdm_compras2.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::purchasing {

class TfrmEnviaLoteCota : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmEnviaLoteCota(db::Database &db, QWidget *parent = nullptr);
    ~TfrmEnviaLoteCota() override;

    db::Dataset &lotes() { return lotes_; }

    bool ValidaFiltrosLote();
    void Localizar();
    void CarregaFornecedor();
    void btnPesquisaFornClick();
    // The request of the chosen batch to the loaded supplier; `preview` false only lays it out.
    report::Document btnGerarClick(bool preview = true);

    QComboBox *dblckFilial = nullptr;
    QLineEdit *edtDataInicial = nullptr;
    QLineEdit *edtDataFinal = nullptr;
    QComboBox *cbbPrioridade = nullptr;
    QPushButton *btnLocalizar = nullptr;
    QTableView *dbgLotes = nullptr;
    QTableView *dbgItens = nullptr;
    QGroupBox *grbFornecedor = nullptr;
    QLineEdit *edtCodForn = nullptr;
    QPushButton *btnPesquisaForn = nullptr;
    QLineEdit *edtRazaoSocial = nullptr;
    QLineEdit *edtFantasia = nullptr;
    QLineEdit *edtVendedor = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtUF = nullptr;
    QLineEdit *edtCNPJ = nullptr;
    QPushButton *btnGerar = nullptr;

private:
    void montaFornecedor(QWidget *pai);
    void mostraFornecedor();

    db::Database &db_;
    receipt::Tdm_compras2 dm_;
    db::Dataset filiais_;
    db::Dataset lotes_;
    db::Dataset fornecedor_;
    int comprador_ = 0;
};

} // namespace tarvo::purchasing
