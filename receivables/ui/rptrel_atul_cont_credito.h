#pragma once

// ":: Atualização - Limite de Crédito :: ": a new credit-limit validity date and/or value for
// every customer of the filters, after a preview and a confirmation.

#include "framework/ui/frm_temp_rel.h"
#include "receivables/limite_credito.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
struct RowSet;
}

namespace tarvo::receivables {

class TfrmrptrelAtulContCredito : public TfrmTempRel {
    Q_OBJECT
public:
    explicit TfrmrptrelAtulContCredito(QWidget *parent = nullptr);
    explicit TfrmrptrelAtulContCredito(db::Database &db, QWidget *parent = nullptr);
    ~TfrmrptrelAtulContCredito() override;
    static QString Caption(); // ":: Atualização - Limite de Crédito :: "

    void FormShow();
    bool ValidaFiltros();
    bool actImprimirExecute() override;
    void wwrdgDataClick();
    void wwrdgAtualizarClick();

    TRyCheckCombo *cxckhbxVendedor = nullptr;
    TRyCheckCombo *cxckhbxCondPagto = nullptr;
    TRyCheckCombo *cxckhbxCidade = nullptr;
    TRyCheckCombo *cxckhbxItinerario = nullptr;
    TRyCheckCombo *cxckhbxClassifcacao = nullptr;
    QComboBox *cbbUF = nullptr;
    QComboBox *cbbRede = nullptr;
    QComboBox *cbbAtividade = nullptr;
    QGroupBox *wwrdgTipoPessoa = nullptr;
    QGroupBox *wwrdgAtivoInativo = nullptr;
    QGroupBox *wwrdgData = nullptr;
    QGroupBox *wwrdgValor = nullptr;
    QLineEdit *dbedtDataValidadeIni = nullptr;
    QLineEdit *dbedtDataValidadeFim = nullptr;
    QGroupBox *wwrdgAtualizar = nullptr;
    QLineEdit *dbedtDataValidadeAtul = nullptr;
    QLineEdit *edtValorLimite = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    SP_ERP_PESQCLI_CONTROLECREDITO_Args parametrosPesquisa() const;
    db::Database &db_;
    QLabel *lblValor_ = nullptr;
    QLabel *lblData_ = nullptr;
};

} // namespace tarvo::receivables
