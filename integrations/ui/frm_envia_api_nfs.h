#pragma once

// ":: Integração Ecommerce ::": the invoices of the e-commerce partner's orders, chosen and sent
// to the partner through the relay (integrations/envio_nfs_api.h) as one cancellable job. A
// sent invoice is shown green, one the partner refused red.

#include "framework/ui/frm_temp_new_form.h"
#include "integrations/envio_nfs_api.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

class TfrmEnviaAPINFs : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmEnviaAPINFs(db::Database &db, QWidget *parent = nullptr);

    void actPesquisarExecute();
    // The customer lookup; its chosen customer fills the "Cliente" edits.
    void actPesquisarCliExecute();
    void actEnviarExecute();
    void ckbMarcarTodasClick();
    void btnAutorizacaoClick();
    // The relay the sending posts to (tests give a fake's address through the settings).
    void setRelay(std::unique_ptr<RelayEcommerce> relay) { relay_ = std::move(relay); }

    QComboBox *cbxFilial = nullptr;
    QLineEdit *edtDataInicial = nullptr;
    QLineEdit *edtDataFinal = nullptr;
    QLineEdit *edtPedidoDe = nullptr;
    QLineEdit *edtPedidoAte = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtNomeCliente = nullptr;
    QPushButton *btnPesquisarCli = nullptr;
    QButtonGroup *rdgFiltro = nullptr;
    QTableWidget *wwDBGrid1 = nullptr;
    QCheckBox *ckbMarcarTodas = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnEnviar = nullptr;
    QPushButton *btnAutorizacao = nullptr;
    QLabel *lblProgresso = nullptr;

private:
    void mostraLinha(int linha);
    void pintaLinha(int linha);
    void leCliente();

    db::Database &db_;
    std::unique_ptr<RelayEcommerce> relay_;
    db::RowSet notas_;
    QList<int> estados_; // TRANSMITE_PED per row, as the sending changes it
};

} // namespace tarvo::integrations
