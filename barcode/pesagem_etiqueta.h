#pragma once

// A unit label's weighing: the one weight capture of the bar-code windows, the scale row's
// multiplier, and the net weight after the packaging tares.

#include "barcode/captura_peso.h"

#include <QString>

namespace tarvo::barcode {

// The routine the label window's scale is configured for (TBALANCAS_ROTINAS.ROTINA).
QString RotinaBalancaEtiqueta(); // "UF_frmCodeBarEtiqueta"

// The weight of one single-scale capture (its pause, route and messages) times the row's
// MULTIPLICADOR ("" none, "0,5" or "0.5"). 0 when the capture took none: it has said why. A
// multiplier that is not a number throws tarvo::Error with "Ocorreram erros na obtenção do peso
// balança. Msg Orig.: " and the reason.
double LePesoEtiqueta(const CapturaPeso &captura, const QString &multiplicador);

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
