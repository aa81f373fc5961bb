// The demo's commercial settings for the handhelds went through their rules, and the handheld
// data sets and the order capture read them: the customer's and the month's mixes, the colour
// ranges, the service with its product, the price list's index and the branch's suspension.

#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "salesforce/capture/rotinas_captura.h"
#include "salesforce/distribution/pacote_xml_fontes.h"
#include "salesforce/distribution/pacote_xml_fontes_parcial.h"
#include "shell/first_start.h"
#include "shell/shell_schemas.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Each row becomes one string, its fields trimmed and joined with a bar, so a row holding 1 and 7
// reads "1|7". No rows give an empty list, so comparing with an expected list checks the number
// and order of the rows as well as their values. A null field turns into empty text and can't be
// told from an empty one.
QStringList linhas(const db::RowSet &r)
{
    QStringList out;
    for (const QVariantList &l : r.rows) {
        QStringList campos;
        for (const QVariant &v : l)
            campos << v.toString().trimmed();
        out << campos.join(u'|');
    }
    return out;
}

} // namespace

TEST(DemoCompanyConfiguracoesAfv, TheHandheldsReceiveWhatTheRegistersSaved)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    app::registerAuditRoutines();
    shell::fillDemoDatabase(db, u"Senha de teste 1"_s);
    db::TRyApplicationContext::ResetForTesting();
    // A message box raised while the demo was being filled ends up here, and its text is printed
    // with the failure.
    EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();

    // The codes are looked up instead of written as numbers, so the expectations follow whatever
    // codes the demo was given. The lowest code of company 1 must stay the one that the service,
    // the price index and the customer's mix refer to.
    const int produto =
        db.scalar(u"SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = 1"_s).toInt();
    const int cliente =
        db.scalar(u"SELECT MIN(COD_CLI) FROM TCLIENTES WHERE COD_EMP = 1"_s).toInt();
    EXPECT_EQ(linhas(salesforce::PRC_VD_MIXIDEAL_CLIENTE(db, 1)),
              QStringList{u"1|"_s + QString::number(cliente)});
    EXPECT_EQ(salesforce::PRC_VD_MIXIDEAL_CLIENTE_ITENS(db, 1).size(), 2);
    // The month's mix is asked for on the database server's date, not on the date of the machine
    // that runs the test.
    const QDate hoje = db.serverDateTime().date();
    EXPECT_EQ(salesforce::PRC_VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS(db, 1, hoje).size(), 1);
    // The ranges join without a gap or an overlap: 30 is followed by 31 and 60 by 61. Their order
    // is checked too.
    EXPECT_EQ(linhas(salesforce::PRC_AFVC_CONFIG_HISTVENDA_ITENS(db, 1)),
              (QStringList{u"1|0|30|#81C784"_s, u"2|31|60|#FFD600"_s, u"3|61|90|#F44336"_s}));
    const QStringList servicos = linhas(salesforce::PRC_TSERVICO(db, 1));
    // This must stop the test, because first() needs a list that isn't empty. Only the start of
    // the row is compared below, which leaves its later columns free.
    ASSERT_EQ(servicos.size(), 1);
    EXPECT_TRUE(servicos.first().startsWith(u"1|MONTAGEM NO CLIENTE|0|15"_s))
        << servicos.first().toStdString();
    EXPECT_EQ(linhas(salesforce::PRC_TSERVICO_PRODUTOS(db, 1)),
              QStringList{u"1|"_s + QString::number(produto)});
    // The result may hold no value, so it is asserted before it is dereferenced.
    const auto indice = salesforce::FN_ERP_INDICE_REAJ_AFV(db, 1, u"A"_s, produto);
    ASSERT_TRUE(indice);
    EXPECT_DOUBLE_EQ(*indice, 1.025);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PDA_SUSP_INTEGRA_SAP WHERE COD_EMP = 1 AND"
                        " COD_STATUS = '0'"_s)
                  .toInt(),
              1);
    // With no company in the condition, this counts the whole audit table: the one suspension must
    // have left exactly one row.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PDA_SUSP_INTEGRA_SAP_AUDITORIA"_s).toInt(), 1);
    // A null user also reads as empty text, so the check fails both for a missing name and for a
    // blank one.
    EXPECT_EQ(db.scalar(u"SELECT USUARIO_CRIACAO FROM VD_MIXIDEAL_LIVREPROMOCIONAL"_s)
                  .toString()
                  .isEmpty(),
              false);
}
