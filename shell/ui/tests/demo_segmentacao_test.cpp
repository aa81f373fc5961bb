// The demo's sales-force segmentation and alert rules went through their rules: the reserved
// segments keep keys 1 and 2, file names derived, levels numbered from 1, rules from 1 without
// accents in the palette's colours.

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

TEST(DemoCompanySegmentation, SegmentsStructuresAndAlertRulesAreWhatTheRulesSave)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    shell::fillDemoDatabase(db, u"Senha de teste 1"_s);
    // The context is process-wide, so it is cleared before the local database goes out of scope.
    db::TRyApplicationContext::ResetForTesting();
    // A message box during the fill would mean that a rule objected to the demo's own data.
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();

    // Turns each row into one string, its columns trimmed and joined with a bar. A null or empty
    // column leaves an empty part, as the second operator does in "1|<=||Preco por quilo muito
    // baixo".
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
    // The whole list is compared, so an extra segment fails as well as a wrong one. The file name
    // follows from the segment's: DIARIO gives XMLPACKDIARIO.XML.
    EXPECT_EQ(linhas(u"SELECT ID_SEGMENTO, NOME, NOME_ARQUIVO_XML, HAB_ORBELO, HAB_SARVIK"
                     " FROM AFVC_SEGMENTOS ORDER BY ID_SEGMENTO"_s),
              (QStringList{u"1|TOTAL|XMLPACKTOTAL.XML|S|S"_s, u"2|PARC|XMLPACKPARC.XML|S|S"_s,
                           u"3|DIARIO|XMLPACKDIARIO.XML|S|N"_s,
                           u"4|SUPERVISAO|XMLPACKSUPERVISAO.XML|N|S"_s}));
    EXPECT_EQ(linhas(u"SELECT ID_ESTRUTURA, NOME, SEQ FROM AFVC_ESTRUTURA_EMPRESA"
                     " ORDER BY ID_ESTRUTURA"_s),
              (QStringList{u"1|SUPERVISOR|1"_s, u"2|VENDEDOR|2"_s}));
    // The inner join turns the stored colour into its palette name. A rule whose colour is not in
    // the palette would drop out and leave fewer than three lines.
    EXPECT_EQ(linhas(u"SELECT R.REGRA, R.OPERADOR_1, R.OPERADOR_2, R.MENSAGEM, P.DESCRICAO"
                     " FROM AFVC_REGRAS_VLR_KG R JOIN AFVC_PALETA_CORES P"
                     " ON P.HEXADECIMAL = R.COR ORDER BY R.REGRA"_s),
              (QStringList{u"1|<=||Preco por quilo muito baixo|Vermelho Escuro"_s,
                           u"2|>|<|Preco por quilo abaixo da meta|Amarelo Escuro"_s,
                           u"3|>=||Preco por quilo acima da meta|Verde Escuro"_s}));
}
