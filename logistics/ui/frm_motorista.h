#pragma once

// ":: Motorista ::": the company's drivers, their licence and its validity, CPF and address;
// the CEP fills the address through the postal-code service.

#include "commercial/ui/frm_registro_comercial.h"

class QPushButton;

namespace tarvo::logistics {

class Tfrm_Motorista : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit Tfrm_Motorista(QWidget *parent = nullptr);
    Tfrm_Motorista(db::Database &db, QWidget *parent);

    void FormShow() override;
    void actSalvarExecute() override;
    void btnPesqCEPClick();
    // Leaving the CEP edit: a new driver looks the CEP up, an edited one only when it changed.
    void dbedtCEPExit();

    QPushButton *btnPesqCEP = nullptr;

protected:
    void novoRegistro() override;
    void antesDeGravar(bool inserindo) override;
    commercial::Recusa verificaExclusao() override;
    void aoExcluir() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cidadeEscolhida();
};

} // namespace tarvo::logistics
