#pragma once

// ":: Supervisor de Vendas ::": the sales supervisors with the settings used when their
// commission is paid (the receivable title deductions come from, the payable title that pays
// it). The customer and supplier are chosen through their lookups; only a confirmed choice is
// taken.

#include "commercial/ui/frm_registro_comercial.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tarvo::commercial {

class TfrmSupervisorVda : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmSupervisorVda(QWidget *parent = nullptr);
    TfrmSupervisorVda(db::Database &db, QWidget *parent);

    void FormShow() override;
    // The customer and supplier lookups (only while inserting or altering).
    void btnPesqClienteClick();
    void btnPesqFornecedorClick();

    QLineEdit *dbedtCliente = nullptr;
    QToolButton *btnPesqCliente = nullptr;
    QLabel *lblNomeCliente = nullptr;
    QLineEdit *dbedtFornecedor = nullptr;
    QToolButton *btnPesqFornecedor = nullptr;
    QLabel *lblNomeFornecedor = nullptr;
    QComboBox *dblckFpgBaixaCR = nullptr;
    QComboBox *dblckFilial = nullptr;
    QComboBox *dblckCondPagto = nullptr;
    QComboBox *dblckFpgBaixaCP = nullptr;

protected:
    void novoRegistro() override;
    Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    void registroMudou() override;

private:
    QLineEdit *addCodigoPesquisa(const char *name, const char *field, const QString &label,
                                 QToolButton *&button, QLabel *&nome);
    void abreListas();
};

} // namespace tarvo::commercial
