#include "nfe/mdfe_encerramento.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "logistics/carga_por_mdfe.h"

namespace tarvo::nfe {

int MudaSituacaoEncerramentoMDFe(db::Database &db, const QList<ManifestoDaCarga> &manifestos,
                                 int situacao)
{
    QString origem;
    if (situacao == 7)
        origem = QStringLiteral("MDFE_SITUACAO IN (6, 9)");
    else if (situacao == 6)
        origem = QStringLiteral("MDFE_SITUACAO = 7");
    else
        throw Error(QStringLiteral("Situação de MDF-e inválida para o encerramento: %1")
                        .arg(situacao));
    const QString sql = QStringLiteral("UPDATE LG_ROMANEIO SET MDFE_SITUACAO = ? WHERE ") +
                        logistics::CondicaoCargaPorMDFe() +
                        QStringLiteral(" AND MDFE_SERIE = ? AND ") + origem;
    int movidos = 0;
    db::Transaction tx(db);
    for (const ManifestoDaCarga &m : manifestos)
        movidos += db.write(sql, {situacao, m.empresa, m.filial, m.numero, m.serie}) > 0 ? 1 : 0;
    tx.commit();
    return movidos;
}

} // namespace tarvo::nfe
