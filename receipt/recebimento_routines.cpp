#include "receipt/recebimento_routines.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/transaction.h"

#include <QStringList>
#include <QVariantList>

namespace tarvo::receipt {

void PRC_ERP_EXEC_RELAC_PRODXFORN(db::Database &db, const PRC_ERP_EXEC_RELAC_PRODXFORN_Args &args)
{
    static const QStringList chaves{QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV"),
                                    QStringLiteral("COD_PROD"), QStringLiteral("COD_FORN")};
    static const QStringList colunas{QStringLiteral("COD_EMP"),       QStringLiteral("COD_DIV"),
                                     QStringLiteral("COD_PROD"),      QStringLiteral("COD_FORN"),
                                     QStringLiteral("COD_PROD_FORN"), QStringLiteral("UNID_FORN"),
                                     QStringLiteral("UNID_PROD")};
    db::Transaction tx(db);
    const QVariantList valores{args.PCOD_EMP,       args.PCOD_DIV,   args.PCOD_PROD, args.PCOD_FORN,
                               args.PCOD_PROD_FORN, args.PUNID_FORN, args.PUNID_PROD};
    db.exec(db.dialect().upsertSql(QStringLiteral("CC_REL_PROD_FORN"), chaves, colunas), valores);
    tx.commit();
}

} // namespace tarvo::receipt
