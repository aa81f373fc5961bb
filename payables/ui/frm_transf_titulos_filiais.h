#pragma once

// ":: Transferência de Títulos/Parcelas entre Filiais ::": the source branch's paid payable
// instalments whose payment form carries them to the chosen branch's own database, and the
// send run (transferencia_filiais_cp.h) over the ticked ones, with each row's log.

#include "framework/ui/frm_temp_new_form.h"
#include "payables/transferencia_filiais_cp.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class TfrmTransfTitulosFiliais : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmTransfTitulosFiliais(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: Transferência de Títulos/Parcelas entre Filiais ::"

    void FormShow();
    void CarregaParcelas();
    void chkSelecionaTodosClick();
    void MarcaLinha(int linha, bool marcar);
    void btnEnviarDadosClick();
    const QList<ParcelaTransferir> &parcelas() const { return parcelas_; }

    QComboBox *cbbFilialOrigem = nullptr;
    QComboBox *dblckFilialDestino = nullptr;
    QCheckBox *chkSelecionaTodos = nullptr;
    QPushButton *btnEnviarDados = nullptr;
    QProgressBar *cxpgbEnviar = nullptr;
    QLabel *lblQtdTitulos = nullptr, *lblValorTotal = nullptr, *lblValorPago = nullptr,
           *lblOk = nullptr, *lblErro = nullptr;
    QTableWidget *wwdbgdParcelas = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void mostraLinhas();
    int codigoDoCombo(const QComboBox *combo) const;

    db::Database &db_;
    bool mostrada_ = false;
    QList<ParcelaTransferir> parcelas_;
};

} // namespace tarvo::payables
