#pragma once

// ":: Processamento - Pedido de Suprimento ::": the products the destination branch's invoices
// sold in a period, with the invoices behind each, turned into one supply order of the origin
// branch (sales/pedido_suprimento_consorcio.h). After a run the clerk who may invoice is asked
// whether to open the automatic invoice emission, which then searches at once.

#include "framework/ui/frm_temp_new_form.h"
#include "sales/pedido_suprimento_consorcio.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

class TfrmConsEmpPedSup : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmConsEmpPedSup(db::Database &db, QWidget *parent = nullptr);

    void actPesquisarExecute();
    void btnProcessarPedidoClick();
    // The invoices behind the product row (the row's expansion).
    void mostraLancamentos(int linha);

    const QList<sales::ItemSuprimento> &itens() const { return itens_; }
    int FilialOrigem = 0; // the last search's branches
    int FilialDestino = 0;

    QComboBox *cbbFilialOrigem = nullptr;
    QComboBox *cbbFilialDest = nullptr;
    QDateEdit *wwdtpIni = nullptr;
    QDateEdit *wwdtpFim = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnProcessarPedido = nullptr;
    QTableWidget *wwgrdItensProcesso = nullptr;
    QTableWidget *wwdbgrdLanc = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    sales::FiltroSuprimento filtro() const;
    void mostraItens();
    void ofereceFaturamento();

    db::Database &db_;
    QList<sales::ItemSuprimento> itens_;
    bool mostrada_ = false;
};

} // namespace tarvo::purchasing
