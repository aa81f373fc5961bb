#pragma once

// ":: Peso por Caixa/Volume :: ": standard boxes for the current item of the weighed-box
// entry, a number of boxes of one weight in place of those weighed.

#include "framework/ui/frm_temp_new_form.h"

class QLineEdit;
class QPushButton;

namespace tarvo::sales {

class Tfrm_pedido9;

class TfrmPesoPorVolume : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmPesoPorVolume(Tfrm_pedido9 &pedido, QWidget *parent = nullptr);

    static QString Caption();

    // False after the refusal of the first field that does not pass.
    bool btnCaixaPadraoClick();

    QLineEdit *edtProduto = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtQtdCaixas = nullptr;     // "Qtd. Caixas"
    QLineEdit *cedtPesoPorCaixa = nullptr; // "Peso por Caixa"
    QPushButton *btnCaixaPadrao = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Tfrm_pedido9 &pedido_;
};

} // namespace tarvo::sales
