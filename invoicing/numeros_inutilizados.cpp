#include "invoicing/numeros_inutilizados.h"

#include "framework/db/database.h"
#include "framework/db/schema.h"

namespace tarvo::invoicing {

SP_ERP_PROXIMA_NF_FORA_INUTILIZACAO_Result
SP_ERP_PROXIMA_NF_FORA_INUTILIZACAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                    const QString &PSERIE, int PNF)
{
    int numero = PNF;
    const QString serie = PSERIE.trimmed();
    // Ranges may follow one another: step past each until a number is free.
    for (;;) {
        const QVariant fim = db.scalar(
            QStringLiteral("SELECT MAX(INUT_FIM) FROM NF_INUTILIZACAO_DADOS WHERE "
                           "INUT_COD_EMP = ? AND INUT_COD_DIV = ? AND INUT_SERIE = ? "
                           "AND INUT_INICIO <= ? AND INUT_FIM >= ?"),
            {PCOD_EMP, PCOD_DIV, serie, numero, numero});
        if (fim.isNull())
            break;
        numero = fim.toInt() + 1;
    }
    SP_ERP_PROXIMA_NF_FORA_INUTILIZACAO_Result result;
    result.PNF = numero;
    return result;
}

bool NumerosInutilizadosDisponiveis()
{
    return db::findTable(QStringLiteral("NF_INUTILIZACAO_DADOS")) != nullptr;
}

} // namespace tarvo::invoicing
