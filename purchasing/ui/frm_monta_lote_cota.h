#pragma once

// The quotation batch window (":: Lote para Cotação ::"): the branch's pending lines of approved
// requisitions above, the lines of the batch being built below (each move written at once, from
// the expected state only), and Salvar creating the batch with the authoriser's password in one
// transaction. The rules are those of purchasing/lote_cotacao.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_grid_to_grid.h"
#include "purchasing/aprovacao_pedido_compra.h"
#include "purchasing/lote_cotacao.h"
#include "receipt/tdm_compras2.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tarvo::purchasing {

class TfrmMontaLoteCota : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmMontaLoteCota(db::Database &db, QWidget *parent = nullptr);
    ~TfrmMontaLoteCota() override;

    db::Dataset &pendentes() { return pendentes_; }
    db::Dataset &novoLote() { return novo_; }

    bool actLocalizarExecute() override;
    void AbreListasLote();
    void FilialExit();
    void actSalvarExecute();

    QComboBox *dblckFilial = nullptr;
    QComboBox *cbbPrioridadeFiltro = nullptr;
    QComboBox *cbbFinalidade = nullptr;
    QComboBox *dblckCodReduzido = nullptr;
    QComboBox *dblckCentroCusto = nullptr;
    QComboBox *dblckCodComprador = nullptr;
    QComboBox *dblckComprador = nullptr;
    QComboBox *cbbPrioridadeLote = nullptr;
    QLineEdit *edtAutorizador = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnSalvar = nullptr;
    QAction *actSalvar = nullptr;

protected:
    void MoveRegistros(Movimento movimento) override;

private:
    FiltroLote filtro() const;
    void AbreItensLote(db::Dataset &lista, int estado);
    static QList<ChaveItem> chaves(db::Dataset &lista, bool todas);
    static void ligaListas(QComboBox *a, QComboBox *b);

    db::Database &db_;
    receipt::Tdm_compras2 dm_;
    db::Dataset filiais_;
    db::Dataset pendentes_;
    db::Dataset novo_;
    AutorizadorUsuario aut_;
    int filialEntrada_ = -1;
};

} // namespace tarvo::purchasing
