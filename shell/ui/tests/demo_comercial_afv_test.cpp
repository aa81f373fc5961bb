// The demo's sales-force commercial registers went through their rules: codes numbered from 1,
// texts upper-cased, the typed amounts read with their separators, the current company's rows.

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

// Fills a fresh database with the demo company, then reads the register tables back with plain SQL
// and compares whole rows as text. Nothing is inserted by the test itself, so each expected value
// comes from the demo fill. Fractional amounts are multiplied up and cast to integers inside the
// query, which keeps the comparison free of decimal formatting.
TEST(DemoCompanyComercialAfv, TheCommercialRegistersAreWhatTheRulesSave)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    // Has to exist before the fill, because the check after it reads the texts collected here.
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    shell::fillDemoDatabase(db, u"Senha de teste 1"_s);
    db::TRyApplicationContext::ResetForTesting();
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();

    // Turns each row into one string, its columns trimmed and joined with a bar, so padding never
    // matters and a NULL reads the same as an empty text.
    const auto linhas = [&db](const QString &sql) {
        QStringList out;
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i).toString().trimmed();
            out << l.join(u'|');
        }
        return out;
    };
    // A multiple of 6 gives 6000 and a bonus of 2 percent gives 200; the ordering fixes which row
    // comes first.
    EXPECT_EQ(linhas(u"SELECT COD_EMP, CAST(MULTIPLOS * 1000 AS INTEGER),"
                     " CAST(PERC_BONIFICACAO * 100 AS INTEGER) FROM PDAS_BONIFICACOES"
                     " ORDER BY MULTIPLOS"_s),
              (QStringList{u"1|6000|200"_s, u"1|12000|500"_s}));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PDAS_DESCONTOS WHERE COD_EMP = 1"_s).toInt(), 2);
    EXPECT_EQ(linhas(u"SELECT COD_CONFIG, COD_LSTPRC, REGRA_APLICACAO FROM"
                     " AFVC_CONFIG_VERBA_LISTA"_s),
              QStringList{u"1|A|1"_s});
    EXPECT_EQ(linhas(u"SELECT HAB_SUG_CLASSE_POR_PRODUTO FROM AFVC_CONFIG_FILIAL"_s),
              QStringList{u"S"_s});
    EXPECT_EQ(linhas(u"SELECT COD_STATUS, COD_EMP, COD_STATUS_INTEGRACAO, DESCRICAO_STATUS, ACAO"
                     " FROM TCLIENTES_STATUS"_s),
              QStringList{u"1|1|BLQ01|INADIMPLENTE|C"_s});
    // VALORFINAL is cast unscaled, so 5000 is the amount itself, while 200 stands for 2 percent.
    EXPECT_EQ(linhas(u"SELECT COD_INTERVALO, CAST(VALORFINAL AS INTEGER),"
                     " CAST(PERCDESCONTO * 100 AS INTEGER) FROM PDAS_PRAZOS"_s),
              QStringList{u"1|5000|200"_s});
}
