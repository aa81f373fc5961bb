#pragma once

// ":: Equipamentos para Exposição ::": how many of each display equipment a customer holds
// (VD_EQUIPEXPOSICAO_CLIENTE); the equipment catalogue is only read.

#include "commercial/ui/frm_registro_comercial.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tarvo::commercial {

class TfrmEquipExposicao : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmEquipExposicao(QWidget *parent = nullptr);
    TfrmEquipExposicao(db::Database &db, QWidget *parent);

    void FormShow() override;
    // Leaving the customer code (or its search button): a code is looked up among the
    // company's customers; none opens the customer search.
    void dbedtCodCliExit();

    QLineEdit *dbedtCodCli = nullptr;
    QToolButton *btnPesqCliente = nullptr;
    QLabel *lblNomeCliente = nullptr;
    QComboBox *dblckEquipamento = nullptr;

protected:
    void novoRegistro() override;
    Recusa verificaGravacao() override;
    void registroMudou() override;
};

} // namespace tarvo::commercial
