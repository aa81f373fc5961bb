/*
 * Reads a label's weight from one scale capture, applying an optional multiplier, and separately
 * takes the packaging tares off a weight to get the net quantity. Both results are rounded to 3
 * decimals.
 */
#include "barcode/pesagem_etiqueta.h"

#include "framework/core/errors.h"

#include <cmath>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

QString RotinaBalancaEtiqueta()
{
    return u"UF_frmCodeBarEtiqueta"_s;
}

double LePesoEtiqueta(const CapturaPeso &captura, const QString &multiplicador)
{
    double peso = CapturaPesoBalanca(captura);
    if (!std::isfinite(peso) || peso <= 0)
        return 0;
    const QString m = multiplicador.trimmed();
    if (!m.isEmpty()) {
        bool ok = false;
        const double fator = QString(m).replace(u',', u'.').toDouble(&ok);
        if (!ok)
            throw Error(u"Ocorreram erros na obtenção do peso balança. Msg Orig.: "
                        "Multiplicador da balança inválido: "_s +
                        m);
        peso *= fator;
    }
    return std::round(peso * 1000.0) / 1000.0;
}

PesagemEtiqueta CalculaPesagemEtiqueta(double pesoLido, double taraEmb, double taraEmbInt)
{
    PesagemEtiqueta p;
    p.peso = pesoLido;
    p.taraEmb = taraEmb > 0 ? taraEmb : 0;
    p.taraEmbInt = taraEmbInt > 0 ? taraEmbInt : 0;
    // The rounding comes before the test, so a net of 0.0004 becomes 0 and is refused. A weight of
    // 10.5 with tares 0.3 and -1 gives 10.2, the negative tare counting as 0.
    p.qtd = std::round((pesoLido - p.taraEmb - p.taraEmbInt) * 1000.0) / 1000.0;
    if (p.qtd <= 0)
        p.recusa = u"Peso Balança - Peso Tara menor que zero. Confira informações de tara e cadastro de"
                   " peso da embalagem."_s;
    return p;
}

} // namespace tarvo::barcode
