#include "barcode/pesagem_etiqueta.h"

#include "barcode/balanca_rotina.h"
#include "framework/core/errors.h"

#include <cmath>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

QString RotinaBalancaEtiqueta()
{
    return u"UF_frmCodeBarEtiqueta"_s;
}

double LePesoEtiqueta(ScaleDriver &balanca, const QString &multiplicador,
                      const std::function<void(int ms)> &pausa)
{
    const auto falha = [](const QString &motivo) {
        return Error(u"Ocorreram erros na obtenção do peso balança. Msg Orig.: "_s + motivo);
    };
    if (pausa)
        pausa(1000);
    if (balanca.InicializaLeitura(0) != 1)
        throw falha(balanca.UltimoErro().isEmpty() ? LePesoBalanca(balanca.EstadoUltimaLeitura(), balanca.UltimaResposta())
                                                   : balanca.UltimoErro());
    const double bruto = balanca.ObtemInformacao(0, 0);
    balanca.FinalizaLeitura(0);
    if (!std::isfinite(bruto) || bruto <= 0)
        throw falha(LePesoBalanca(balanca.EstadoUltimaLeitura(), balanca.UltimoErro()));
    // The driver gives the digits with three implied decimals.
    double peso = bruto / 1000.0;
    const QString m = multiplicador.trimmed();
    if (!m.isEmpty()) {
        bool ok = false;
        const double fator = QString(m).replace(u',', u'.').toDouble(&ok);
        if (!ok)
            throw falha(u"Multiplicador da balança inválido: "_s + m);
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
    p.qtd = std::round((pesoLido - p.taraEmb - p.taraEmbInt) * 1000.0) / 1000.0;
    if (p.qtd <= 0)
        p.recusa = u"Peso Balança - Peso Tara menor que zero. Confira informações de tara e cadastro de"
                   " peso da embalagem."_s;
    return p;
}

} // namespace tarvo::barcode
