#pragma once

// ":: Funcionários ZodeZev ::": the company's separation and receiving staff and their sign-in
// on the data collector. The password field is write-only: it is never shown, and left empty it
// keeps the stored one.

#include "commercial/ui/frm_registro_comercial.h"

class QLineEdit;

namespace tarvo::logistics {

class TfrmFuncSeparacao : public commercial::TfrmRegistroComercial {
    Q_OBJECT
public:
    explicit TfrmFuncSeparacao(QWidget *parent = nullptr);
    TfrmFuncSeparacao(db::Database &db, QWidget *parent);

    void actSalvarExecute() override;

    QLineEdit *edtSenhaCodebar = nullptr;

protected:
    void novoRegistro() override;
    void aoExcluir() override;
    void registroMudou() override;
};

} // namespace tarvo::logistics
