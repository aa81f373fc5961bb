#pragma once

// The requisition authorisation window (":: Requisições Não Processadas ::"): the branch's
// requisitions at the chosen current situation above, those moved toward the chosen target
// below (each move written at once, from the expected status only), and Salvar confirming the
// whole lower list with the authoriser's password in one transaction. The rules are those of
// purchasing/autorizacao_requisicao.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_grid_to_grid.h"
#include "purchasing/aprovacao_pedido_compra.h"
#include "receipt/tdm_compras2.h"

class QComboBox;
class QLineEdit;

namespace tarvo::purchasing {

class TfrmAutorizaRequisicao : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmAutorizaRequisicao(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAutorizaRequisicao() override;

    db::Dataset &situacaoAtual() { return atual_; }
    db::Dataset &paraSituacao() { return para_; }
    db::Dataset &itens() { return dm_.adodtsReq_Item; }

    bool ValidaSituacoes();
    bool actLocalizarExecute() override;
    void AbreListas();
    void actSalvarExecute();

    QComboBox *dblckFilial = nullptr;
    QComboBox *cbbSituacaoAtual = nullptr;
    QComboBox *cbbParaSituacao = nullptr;
    QLineEdit *edtAutorizador = nullptr;
    QLineEdit *edtSenha = nullptr;
    QAction *actSalvar = nullptr;

protected:
    void MoveRegistros(Movimento movimento) override;

private:
    void abre(db::Dataset &lista, int status);
    void abreItens(db::Dataset &lista);
    int filial() const;
    static QList<int> requisicoes(db::Dataset &lista, bool todas);

    db::Database &db_;
    receipt::Tdm_compras2 dm_;
    db::Dataset filiais_;
    db::Dataset atual_;
    db::Dataset para_;
    AutorizadorUsuario aut_;
};

} // namespace tarvo::purchasing
