#pragma once

// Reopening approved purchase orders, TfrmReabrePedCompra: a buyer's approved orders of a
// period in the upper list, those moved below reopened at once under the authoriser's password
// and a written reason (purchasing/reabertura_pedido_compra.h). The chosen supplier is the
// window's own (code and trade name), so clearing it empties no list another window shows.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_grid_to_grid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo::purchasing {

class TfrmReabrePedCompra : public TfrmTempGridToGrid {
    Q_OBJECT
public:
    explicit TfrmReabrePedCompra(db::Database &db, QWidget *parent = nullptr);
    ~TfrmReabrePedCompra() override;

    static QString Caption(); // ":: Reabertura de Pedido de Compra ::"

    db::Dataset &aprovados() { return aprovados_; }
    db::Dataset &paraReabrir() { return reabrir_; }
    int fornecedor() const { return fornecedor_; }

    // The chosen supplier (0: any), as the supplier lookup leaves it.
    void escolheFornecedor(int codigo, const QString &fantasia);
    void btnPesqFornecClick();
    void btnCancelarClick(); // "Limpar Filtro"
    void btnPesquisarClick();
    void btnReabrirClick();

    QComboBox *cbbComprador = nullptr;
    QLineEdit *dbeNomeFantasia = nullptr;
    QPushButton *btnPesqFornec = nullptr;
    QPushButton *btnCancelar = nullptr;
    QLineEdit *dbedtAutorizador = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLineEdit *edtMotivo = nullptr;
    QPushButton *btnReabrir = nullptr;

protected:
    void MoveRegistros(Movimento movimento) override;

private:
    static void estrutura(db::Dataset &lista);
    static void copia(db::Dataset &de, db::Dataset &para);

    db::Database &db_;
    db::Dataset aprovados_;
    db::Dataset reabrir_;
    int fornecedor_ = 0;
};

} // namespace tarvo::purchasing
