#pragma once

// A unit label's weighing: one reading of the counter scale the label window uses, its
// multiplier, and the net weight after the packaging tares. Nothing here shows a message.

#include "framework/core/scale.h"

#include <QString>

#include <functional>

namespace tarvo::barcode {

// The routine the label window's scale is configured for (TBALANCAS_ROTINAS.ROTINA).
QString RotinaBalancaEtiqueta(); // "UF_frmCodeBarEtiqueta"

// The weight of one reading, after the scale's one-second settling pause (`pausa` takes the
// milliseconds; tests pass one that does not wait) and times the row's MULTIPLICADOR ("" none,
// "0,5" or "0.5"). A reading that gives no weight throws tarvo::Error with "Ocorreram erros na
// obtenção do peso balança. Msg Orig.: " and the scale's state message.
double LePesoEtiqueta(ScaleDriver &balanca, const QString &multiplicador,
                      const std::function<void(int ms)> &pausa);

struct PesagemEtiqueta {
    double qtd = 0;        // net weight
    double peso = 0;       // the weight read
    double taraEmb = 0;    // 0 when not positive
    double taraEmbInt = 0; // 0 when not positive
    QString recusa;        // kind "E"
};

// Net weight = weight − the positive tares; not positive is refused.
PesagemEtiqueta CalculaPesagemEtiqueta(double pesoLido, double taraEmb, double taraEmbInt);

} // namespace tarvo::barcode
