/*
 * Gives a label its SSCC and keeps it in LG_CODEBAR_ETIQUETA_GS1_128: the stored code is looked up
 * first, and only when there is none is a new one made, inserted and read back.
 */
#include "barcode/sscc_etiqueta.h"

#include "barcode/gs1.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <optional>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

QString SsccVinculado(db::Database &db, int empresa, const QString &etiqueta)
{
    return db
        .scalar(u"SELECT SSCC FROM LG_CODEBAR_ETIQUETA_GS1_128 WHERE COD_EMP = ?"
                " AND COD_ETIQUETA_CODEBAR = ?"_s,
                {empresa, etiqueta})
        .toString()
        .trimmed();
}

QString VinculaSscc(db::Database &db, int empresa, const QString &etiqueta, const QString &sscc)
{
    db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA_GS1_128 (COD_EMP, COD_ETIQUETA_CODEBAR, SSCC)"
            " VALUES (?, ?, ?) ON CONFLICT (COD_EMP, COD_ETIQUETA_CODEBAR) DO NOTHING"_s,
            {empresa, etiqueta, sscc});
    // Read back instead of returning `sscc`: when the label already had a row the insert did
    // nothing, and the code to print is the one in that row.
    return SsccVinculado(db, empresa, etiqueta);
}

QString SsccDaEtiqueta(db::Database &db, int empresa, int produto, const QString &etiqueta)
{
    const QString existente = SsccVinculado(db, empresa, etiqueta);
    if (!existente.isEmpty())
        return existente;
    db::Transaction tx(db);
    std::optional<db::Savepoint> sp;
    if (!tx.ownsTransaction())
        sp.emplace(db);
    const QString sscc =
        VinculaSscc(db, empresa, etiqueta, PRC_ERP_MONTA_CODIGO_SSCC(db, empresa, produto).PSSCC.trimmed());
    if (sp)
        sp->release();
    tx.commit();
    return sscc;
}

} // namespace tarvo::barcode
