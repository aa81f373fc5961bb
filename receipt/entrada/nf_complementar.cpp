/*
 * Checks whether an earlier movement may be complemented, supplier first and then date, and names
 * the header columns to zero.
 */
#include "receipt/entrada/nf_complementar.h"

namespace tarvo::receipt {

QString ValidaLancamentoComplementado(const LancamentoComplementado &escolhido, int codForn,
                                      const QDate &data)
{
    if (escolhido.codForn != codForn)
        return QStringLiteral("Lançamento deve ser do mesmo fornecedor da nota a ser "
                              "complementada!");
    // Equal dates pass, and a missing date on either side skips the check: 10 May against 10 May
    // is accepted, 11 May against 10 May is refused.
    if (escolhido.data.isValid() && data.isValid() && escolhido.data > data)
        return QStringLiteral("Data do lançamento a ser complementado deve ser menor que a do "
                              "lançamento atual!");
    return {};
}

QStringList TotaisZeradosComplementar()
{
    return {QStringLiteral("VLR_TOT_PRODUTOS"), QStringLiteral("VR_PRODUTOS"),
            QStringLiteral("BC_ICMS"),          QStringLiteral("VR_ICMS"),
            QStringLiteral("VLR_TOT_IPI"),      QStringLiteral("VR_DESCONTO"),
            QStringLiteral("ST_BASE_ICMS"),     QStringLiteral("ST_VR_ICMS")};
}

} // namespace tarvo::receipt
