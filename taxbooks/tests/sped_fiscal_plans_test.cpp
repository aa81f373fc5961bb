// The statement-plan guard over a SPED Fiscal month's blocks D, E and K: their searches over the
// processed work tables and the stock closing read no table whole, on SQLite's plan and on
// PostgreSQL's over a database without statistics, and none runs once per document.

#include "framework/db/statement_recorder.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"
#include "taxbooks/tests/sped_recording_destination.h"

namespace tarvo::taxbooks::efd {
namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

TEST_F(SpedFiscalFixture, AMonthsBlocksDEAndKReadNoWorkTableWholeNorPerDocument)
{
    constexpr int kDocumentos = 12;
    db.exec(s("UPDATE NF_PARAM_EFDPISCOFINS SET IND_TIPO_ATIV = '0'"));
    qint64 id = 1;
    // other months and branches fill the tables around the generated month
    for (int mes : {2, 3, 4, 5})
        for (int n = 0; n < kDocumentos; ++n, ++id) {
            documento(id, QDate(2016, mes, 1 + n), n % 2 ? "1" : "0");
            db.exec(s("UPDATE NF_C170 SET VL_ICMS = 1, VL_ICMS_ST = ?, VL_IPI = 1, CST_IPI = '50'"
                      " WHERE ID_C100 = ?"),
                    {n % 3 ? 0.0 : 2.0, id});
            db.exec(s("UPDATE NF_C100 SET UF = ?, VL_ICMS_UF_DEST = ? WHERE ID_C100 = ?"),
                    {n % 4 ? s("MG") : s("SP"), n % 4 ? 0.0 : 3.0, id});
            db.exec(s("INSERT INTO NF_D100 (COD_EMP, COD_DIV, ID_D100, IND_OPER, IND_EMIT,"
                      " COD_PART, COD_MOD, COD_SIT, NUM_DOC, DT_DOC, DT_A_P, VL_DOC, VL_SERV,"
                      " IND_FRT, CFOP, VL_BC_ICMS, VL_ICMS, COD_MUN_ORIG, COD_MUN_DEST)"
                      " VALUES (1, 3, ?, 0, 1, 'CLI50', '57', '00', ?, ?, ?, 10, 10, '0', '1353',"
                      " 10, 1, '3106200', '3106200')"),
                    {id, int(id), QDate(2016, mes, 1 + n), QDate(2016, mes, 1 + n)});
            db.exec(s("INSERT INTO NF_C500 (COD_EMP, COD_DIV, ID_C500, COD_PART, COD_MOD, COD_SIT,"
                      " NUM_DOC, DT_DOC, DT_ENT, VL_DOC, VL_ICMS) VALUES (1, 3, ?, 'CLI50', '06',"
                      " '00', ?, ?, ?, 10, 1)"),
                    {id, int(id), QDate(2016, mes, 1 + n), QDate(2016, mes, 1 + n)});
            for (int fil : {3, 12})
                db.exec(s("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO,"
                          " SALDO_QTD) VALUES (1, ?, ?, ?, 2)"),
                        {fil, int(id), QStringLiteral("%1/2016").arg(mes, 2, 10, QChar(u'0'))});
        }
    db.exec(s("UPDATE NF_C100 SET COD_DIV = 12 WHERE ID_C100 > 40"));
    TParamGeracao p = param(QDate(2016, 3, 1), QDate(2016, 3, 31));
    for (const char *k : {"K100", "K220", "K230", "K250", "K270", "K280"})
        p.registros[s(k)] = true;
    // The point-of-sale families have their own guard in block C's tests.
    p.registros[s("C400")] = false;
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    testing::GravadorSped g(14);
    jobs::JobControl ctl;
    GeraSpedFiscal(db, p, ctl, 14, g);
    db.setStatementRecorder(nullptr);
    EXPECT_FALSE(p.ErroGeracao);
    EXPECT_EQ(g.registros().count(s("D100")), kDocumentos);
    EXPECT_EQ(g.registros().count(s("K200")), kDocumentos);
    EXPECT_TRUE(g.registros().contains(s("E520")));

    const auto &comandos = gravador.statements();
    const QStringList tabelas =
        tarvo::testing::LargeTables() +
        QStringList{s("NF_C100"), s("NF_C170"), s("NF_C500"), s("NF_D100"), s("NF_FECHTO_ESTOQUE")};
    for (const auto &lista : {tarvo::testing::ScansOfBigTables(db, comandos, tabelas),
                              tarvo::testing::ScansOfBigTables(db, comandos)})
        for (const tarvo::testing::PlanScan &v : lista)
            ADD_FAILURE() << "reads " << v.table.toStdString() << " whole ("
                          << v.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(v.sql).toStdString();
    for (const db::RecordedStatement &c :
         tarvo::testing::StatementsRunPerRow(comandos, kDocumentos))
        ADD_FAILURE() << "runs " << c.runs << " times for " << kDocumentos << " documents\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
}

} // namespace
} // namespace tarvo::taxbooks::efd
