#pragma once

// ":: Veículos ::": the company's delivery vehicles, their capacities, default driver, the
// MDF-e road data, the outside owner and the toll-voucher parties.

#include "commercial/ui/frm_registro_comercial.h"

namespace tarvo::logistics {

class Tfrm_veiculo : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit Tfrm_veiculo(QWidget *parent = nullptr);
    Tfrm_veiculo(db::Database &db, QWidget *parent);

protected:
    void novoRegistro() override;
    commercial::Recusa verificaGravacao() override;
    void antesDeGravar(bool inserindo) override;
    commercial::Recusa verificaExclusao() override;
    void aoExcluir() override;
    void registroMudou() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Each time the window gets the focus its drivers list is read again.
    bool event(QEvent *event) override;

private:
    QList<QWidget *> digitos_;
};

} // namespace tarvo::logistics
