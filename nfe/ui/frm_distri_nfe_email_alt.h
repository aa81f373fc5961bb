#pragma once

// ":: Distribuição NFe - E-mail Alternativo ::": the free addresses and the additional message
// of a distribution, asked in one modal showing. `Confirmado` is true only when the user sent a
// valid address list; closing the prompt otherwise leaves it false. The caller frees it.

#include "framework/ui/frm_temp_new_form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo::nfe {

class TfrmDistriNFeEmailAlt : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmDistriNFeEmailAlt(QWidget *parent = nullptr);
    ~TfrmDistriNFeEmailAlt() override;

    static QString Caption();

    // "Enviar": an empty address is refused, a list ValidaEmail refuses keeps the prompt open.
    void btnEnviarClick();

    // The trimmed texts.
    QString email() const;
    QString mensagem() const;

    bool Confirmado = false;
    QLineEdit *edtEmail = nullptr;
    QPlainTextEdit *mmMsg = nullptr;
    QPushButton *btnEnviar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace tarvo::nfe
