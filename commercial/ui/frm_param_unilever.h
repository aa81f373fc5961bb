#pragma once

// ":: Parâmetros Unilever ::": the company's parameters of the Unilever web shop run by
// Infracommerce. One row per company, only changed here (the first save creates it). The two
// passwords are write-only: never shown, and left empty they keep the stored ones. Payment
// types added since "Alterar" are written with the save and dropped by "Cancelar".

#include "commercial/ui/frm_registro_comercial.h"
#include "integrations/parametros_unilever.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::commercial {

class TfrmParamUnilever : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmParamUnilever(QWidget *parent = nullptr);
    TfrmParamUnilever(db::Database &db, QWidget *parent);

    void actNovoExecute() override;
    void actAlterarExecute() override;
    void actSalvarExecute() override;
    void actCancelarExecute() override;
    void MontaTipoPagamento();

    QLineEdit *edtSenhaApi = nullptr;
    QLineEdit *edtSenhaWs = nullptr;
    QPushButton *btnMostraSenhaApi = nullptr;
    QPushButton *btnMostraSenhaWs = nullptr;
    QComboBox *dblkpOcorrencia = nullptr;
    QWidget *tbsPricePolicy = nullptr;
    QTableWidget *grdTiposPagamento = nullptr;
    QComboBox *dblkpCondicao = nullptr;
    QPushButton *btnIncluirCondicao = nullptr;

protected:
    void registroMudou() override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaPricePolicy();
    void mostraTipos();
    QList<integrations::TipoPagtoUnilever> novosTipos_;
};

} // namespace tarvo::commercial
