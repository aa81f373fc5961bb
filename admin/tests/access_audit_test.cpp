/*
 * Checks the two audit reads, the usage search and the change-log query, against a test database
 * of their own. The usage rows are inserted by plain SQL before each test, while the change-log
 * rows come from the real writer, GravaLogTabela. That writer takes its company from the
 * application context, which is shared by the whole process, so a test sets the context before
 * each write and the fixture clears it afterwards. The last test checks how the reads run rather
 * than what they return: it records their statements and looks for whole-table scans in the query
 * plans.
 */
#include "admin/admin_schema.h"
#include "admin/auditoria_acesso.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

// Usage rows of companies 1 and 2 over two days; change-log rows written by the audit writer
// under each company.
struct Auditoria : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerAdminSchema}};
    // A reference into the test database declared above it. Members are constructed in declaration
    // order, so these two must not change places.
    db::Database &db = t.db();
    void SetUp() override
    {
        const QString uso = u"INSERT INTO TAUDITORIA_USUARIOS (COD_EMP, USUARIO, DATA, HORA, ROTINA,"
                            " ESTACAO) VALUES (?, ?, ?, ?, ?, 'PC1')"_s;
        db.exec(uso, {1, u"ANA"_s, QDateTime(QDate(2024, 3, 1), QTime(8, 0)), u"08:00:00"_s,
                      u"Principal > Clientes"_s});
        // This row does two jobs. The name begins with ANA, which tells an exact search from a
        // partial one, and 23:59 would fall outside a day that ended at its midnight start.
        db.exec(uso, {1, u"ANAMARIA"_s, QDateTime(QDate(2024, 3, 1), QTime(23, 59)), u"23:59:00"_s,
                      u"Principal > Backup"_s});
        db.exec(uso, {1, u"BRUNO"_s, QDateTime(QDate(2024, 3, 2), QTime(9, 0)), u"09:00:00"_s,
                      u"Principal > Clientes"_s});
        // Same user, day and routine as a row of company 1, so a search that lost its company
        // filter would return an extra ANA and fail.
        db.exec(uso, {2, u"ANA"_s, QDateTime(QDate(2024, 3, 1), QTime(10, 0)), u"10:00:00"_s,
                      u"Principal > Clientes"_s});
    }
    // Makes the given company the current one. The reset comes first, so nothing of the company
    // set before is carried over.
    void naEmpresa(int empresa)
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData e;
        e.companyCode = empresa;
        db::TRyApplicationContext::SetCompanyData(e);
    }
    // The context is static and outlives the fixture; without this reset the next test would start
    // in this test's company.
    void TearDown() override { db::TRyApplicationContext::ResetForTesting(); }
    // Keeps the order of the rows, so comparing the result with a list also checks the order in
    // which the search returns them.
    QStringList usuarios(const db::RowSet &r)
    {
        QStringList nomes;
        for (qsizetype i = 0; i < r.size(); ++i)
            nomes << r.value(i, u"USUARIO"_s).toString();
        return nomes;
    }
};

} // namespace

TEST_F(Auditoria, TheUsageSearchesReadTheCurrentCompanysRowsOnly)
{
    // The third filter field chooses a partial match: ANA finds one user with false and two with
    // true. The search for AN% finds nobody, which shows that the percent sign is matched as a
    // plain character and not as a wildcard.
    const struct {
        FiltroAuditoria filtro;
        QStringList esperados;
    } casos[] = {
        {{BuscaAuditoria::Todos}, {u"ANA"_s, u"ANAMARIA"_s, u"BRUNO"_s}},
        {{BuscaAuditoria::Usuario, u"ANA"_s, false}, {u"ANA"_s}},
        {{BuscaAuditoria::Usuario, u"ANA"_s, true}, {u"ANA"_s, u"ANAMARIA"_s}},
        {{BuscaAuditoria::Usuario, u"AN%"_s, true}, {}},
        {{BuscaAuditoria::Rotina, u"Backup"_s, true}, {u"ANAMARIA"_s}},
        // one day is the whole day
        {{BuscaAuditoria::Data, {}, false, QDate(2024, 3, 1), QDate(2024, 3, 1)},
         {u"ANA"_s, u"ANAMARIA"_s}},
        {{BuscaAuditoria::Data, {}, false, QDate(2024, 3, 2), QDate(2024, 3, 9)}, {u"BRUNO"_s}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(usuarios(PesquisaAuditoriaUsuarios(db, 1, c.filtro)), c.esperados)
            << c.filtro.texto.toStdString();
    // A date mask with nothing typed in it counts as missing, while 31/02/24 is complete but not a
    // day of the calendar. 2024 is a leap year, so 29/02/24 passes, and the empty string means no
    // refusal.
    EXPECT_EQ(RecusaDataInicialAuditoria(u"  /  /  "_s), u"Informe a data inicial"_s);
    EXPECT_EQ(RecusaDataInicialAuditoria(u"31/02/24"_s), u"A data 31/02/24 é inválida."_s);
    EXPECT_EQ(RecusaDataInicialAuditoria(u"29/02/24"_s), QString());
}

TEST_F(Auditoria, TheChangeLogKeepsItsCompanyAndIsReadByPeriod)
{
    tarvo::testing::ScriptedMessages caixas;
    const QDateTime manha(QDate(2024, 3, 1), QTime(8, 30));
    // GravaLogTabela has no company argument: the row goes to the company of the context, so the
    // context must be set before each write.
    naEmpresa(1);
    app::GravaLogTabela(db, u"Clientes"_s, u"TCLIENTES"_s, u"ANA"_s, u"SALVAR"_s, manha,
                        u"NOME: A|"_s, u"NOME: B|"_s);
    naEmpresa(2);
    app::GravaLogTabela(db, u"Clientes"_s, u"TCLIENTES"_s, u"ANA"_s, u"EXCLUIR"_s, manha,
                        u"NOME: C|"_s, QString());
    EXPECT_TRUE(caixas.empty());
    // The period ends at 08:30, the very minute of the row, so the end is inclusive. The EXCLUIR
    // row of company 2 has the same time and must stay out.
    const db::RowSet r =
        PRC_ERP_CONS_LOG(db, {1, QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                              QDateTime(QDate(2024, 3, 1), QTime(8, 30))});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, u"ACAO"_s).toString(), u"SALVAR"_s);
    EXPECT_EQ(r.value(0, u"DATA"_s).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(r.value(0, u"FLASH_ATUAL"_s).toString(), u"NOME: B|"_s);
    EXPECT_EQ(r.value(0, u"TABELA"_s).toString(), u"TCLIENTES"_s);
    EXPECT_TRUE(PRC_ERP_CONS_LOG(db, {1, QDateTime(QDate(2024, 3, 2), QTime(0, 0)),
                                      QDateTime(QDate(2024, 3, 3), QTime(0, 0))})
                    .isEmpty());
}

TEST_F(Auditoria, BothReadsUseTheCompanyAndPeriodIndexes)
{
    // The recursive query counts from 1 to 20000 and 1 + I % 2 alternates the companies, giving
    // 10000 rows to each. They all carry one date in 2023, outside the periods searched below.
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 20000)"
            " INSERT INTO TLOG_CADASTRO (COD_EMP, ROTINA, TABELA, USUARIO, DATA_HORA, ACAO)"
            " SELECT 1 + I % 2, 'R', 'T', 'U', ?, 'SALVAR' FROM N"_s,
            {QDateTime(QDate(2023, 1, 1), QTime(0, 0))});
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 20000)"
            " INSERT INTO TAUDITORIA_USUARIOS (COD_EMP, USUARIO, DATA, HORA, ROTINA)"
            " SELECT 1 + I % 2, 'U', ?, '00:00:00', 'R' FROM N"_s,
            {QDateTime(QDate(2023, 1, 1), QTime(0, 0))});
    // Attached after the bulk inserts, so that it holds the statements of the two reads and not
    // the inserts.
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    PRC_ERP_CONS_LOG(db, {1, QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                          QDateTime(QDate(2024, 3, 1), QTime(23, 59))});
    PesquisaAuditoriaUsuarios(db, 1, {BuscaAuditoria::Data, {}, false, QDate(2024, 3, 1),
                                      QDate(2024, 3, 1)});
    // Detached before the plans are examined, and because the database outlives this local
    // recorder and must not keep a pointer to it.
    db.setStatementRecorder(nullptr);
    // The two audit tables are added to the shared list of large tables for this check.
    // ADD_FAILURE does not stop the loop, so one run reports each scan with its table, plan line
    // and SQL.
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             db, gravador.statements(),
             tarvo::testing::LargeTables() +
                 QStringList{u"TLOG_CADASTRO"_s, u"TAUDITORIA_USUARIOS"_s}))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}
