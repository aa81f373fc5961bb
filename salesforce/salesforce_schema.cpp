/*
 * Hands the embedded SQL of the sales force tables to the schema registry and fills in the two
 * reserved segments, TOTAL and PARC. The seeding reads and writes AFVC_SEGMENTOS, so the table
 * must exist before it runs.
 */
#include "salesforce/salesforce_schema.h"

#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

namespace tarvo::embedded {
const char *salesforce_schema_sql();
}

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

void registerSalesforceSchema()
{
    db::registerSchema(QStringLiteral("salesforce"),
                       QString::fromUtf8(embedded::salesforce_schema_sql()));
}

void SemeiaSegmentosReservados(db::Database &db)
{
    // One transaction covers both rows, so a failure on PARC leaves TOTAL unsaved too.
    db::Transaction tx(db);
    // On an empty table the engine assigns 1 and 2 itself: PostgreSQL's identity would not move
    // past keys given explicitly, and the first segment a user adds would collide with them.
    const bool vazia = db.scalar(u"SELECT COUNT(*) FROM AFVC_SEGMENTOS"_s).toInt() == 0;
    const QDateTime agora = db::DataHoraServidor(db);
    // vazia is read once, before the loop: after TOTAL goes in, a new count would give 1 and PARC
    // would take the path with an explicit key. The pairs must keep this order, since on an empty
    // table the key follows the insertion.
    for (const auto &[id, nome] : {std::pair{1, u"TOTAL"_s}, std::pair{2, u"PARC"_s}}) {
        if (!vazia &&
            db.scalar(u"SELECT COUNT(*) FROM AFVC_SEGMENTOS WHERE ID_SEGMENTO = ?"_s, {id})
                    .toInt() > 0)
            continue;
        const QVariantList valores{nome, u"XMLPACK"_s + nome + u".XML"_s, agora};
        if (vazia)
            db.exec(u"INSERT INTO AFVC_SEGMENTOS (NOME, NOME_ARQUIVO_XML, DT_CRIACAO, SITUACAO,"
                    " ADIC_HORARIO_NOME_ARQUIVO, HAB_ORBELO, HAB_SARVIK)"
                    " VALUES (?, ?, ?, '1', 'N', 'S', 'S')"_s,
                    valores);
        else
            db.exec(u"INSERT INTO AFVC_SEGMENTOS (ID_SEGMENTO, NOME, NOME_ARQUIVO_XML, DT_CRIACAO,"
                    " SITUACAO, ADIC_HORARIO_NOME_ARQUIVO, HAB_ORBELO, HAB_SARVIK)"
                    " VALUES (?, ?, ?, ?, '1', 'N', 'S', 'S')"_s,
                    QVariantList{id} + valores);
    }
    tx.commit();
}

} // namespace tarvo::salesforce
