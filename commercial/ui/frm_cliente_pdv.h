#pragma once

// ":: Cliente PDV ::": the customers registered at the retail point of sale, completed here and
// turned into customers of the register. The customer window opens on the customer generated
// through its own entry point: leaving it without saving removes that customer and never
// touches a pre-registration.

#include "commercial/ui/frm_registro_comercial.h"

#include <functional>

class QPushButton;

namespace tarvo::commercial {

class TfrmClientePDV : public TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmClientePDV(QWidget *parent = nullptr);
    TfrmClientePDV(db::Database &db, QWidget *parent);

    // How the customer window is shown (modally over the dimming backdrop by default); tests
    // drive it instead. Empty: the default.
    using Exibe = std::function<void(QWidget &window)>;
    static void setExibeModal(Exibe exibe);

    void FormShow() override;
    void actSalvarExecute() override;
    void actAdicionaClienteExecute();
    bool ValidaClientePDV();

    QPushButton *btnAdicionaCliente = nullptr;

protected:
    void Pesquisar() override;
    void registroMudou() override;

private:
    void GeraCliente();
    QString texto(const char *field) const;
};

} // namespace tarvo::commercial
