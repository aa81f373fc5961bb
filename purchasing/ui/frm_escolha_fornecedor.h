#pragma once

// The supplier choice (":: Escolha do Fornecedor ::"): the valid quotations of a quoted batch
// above, the one in choice below; the move buttons write FLAG at once, and Salvar, behind the
// buyer's or authoriser's password, confirms the choice and creates the purchase order in one
// transaction through purchasing/cotacao.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_grid_to_grid.h"
#include "receipt/tdm_compras2.h"

#include <QDate>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tarvo::purchasing {

class TfrmEscolhaFornecedor : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmEscolhaFornecedor(db::Database &db, QWidget *parent = nullptr);
    ~TfrmEscolhaFornecedor() override;

    db::Dataset &disponiveis() { return disponiveis_; }
    db::Dataset &escolhida() { return escolhida_; }
    db::Dataset &itens() { return itens_; }
    bool autorizador() const { return autorizador_; }

    // Leaving the batch edit.
    void CarregaLoteEscolha();
    void CarregaCotacoesLote();
    void actSalvarExecute();

    QGroupBox *grbLote = nullptr;
    QLineEdit *edtLote = nullptr;
    QPushButton *btnPesquisaLote = nullptr;
    QLineEdit *edtFilial = nullptr;
    QGroupBox *grbMotivo = nullptr;
    QLineEdit *edtMotivo = nullptr;
    QGroupBox *grbSenha = nullptr; // "Comprador" or "Autorizador"
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnSalvar = nullptr;
    QTableView *dbgItens = nullptr;
    QAction *actSalvar = nullptr;

protected:
    void MoveRegistros(Movimento movimento) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preparaListas();
    void fechaGrades();
    void abreItens();

    db::Database &db_;
    receipt::Tdm_compras2 dm_;
    db::Dataset disponiveis_;
    db::Dataset escolhida_;
    db::Dataset itens_;
    QDate hoje_;
    int comprador_ = 0;
    int lote_ = 0;
    int filial_ = 0;
    bool autorizador_ = false;
};

} // namespace tarvo::purchasing
