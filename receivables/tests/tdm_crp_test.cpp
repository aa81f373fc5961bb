#include "receivables/tdm_crp.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

const char kTables[] = R"(
CREATE TABLE TCLIENTES (
  COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL, NOME_FANTASIA VARCHAR(50),
  RAZAO_SOCIAL VARCHAR(100), PRIMARY KEY (COD_EMP, COD_CLI)
);
)";

// Customer 5 exists in companies 1 and 2 under other names; customer 6 only in company 2.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema},
                   QString::fromLatin1(kTables)};
    receivables::Tdm_crp crp{t.db()};

    Fixture()
    {
        db::Database &db = t.db();
        db.exec(
            u"INSERT INTO TCLIENTES VALUES (1, 5, 'LOJA UM', 'UM'), (2, 5, 'LOJA DOIS', 'DOIS'),"
            " (2, 6, 'SO DOIS', 'SO')"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, SITUACAO)"
                " VALUES (1, 1, 10, 'NF', '1', 5, 'A'), (1, 1, 11, 'NF', '1', 6, 'F'),"
                " (1, 1, 12, 'NF', '1', 5, 'X'), (2, 1, 10, 'NF', '1', 5, 'A')"_s);
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, VR_PAR,"
                " DT_PAGTO, BOLID) VALUES (1, 1, 10, 'NF', '1', 1, 50, NULL, 77),"
                " (1, 1, 10, 'NF', '1', 2, 50, ?, 78), (1, 1, 10, 'NF', '1', 3, 50, NULL, 0)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO) VALUES"
                " (1, 77, 'S77'), (2, 78, 'OUTRA')"_s);
    }

    static QStringList column(db::Dataset &d, const QString &field)
    {
        QStringList out;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(field).AsString();
        return out;
    }
};

// The customer's name is that of the title's own company, all read in one statement however
// many titles there are.
TEST(TdmCrp, CustomerNamesOfTheTitlesCompanyReadOncePerOpening)
{
    Fixture f;
    db::Dataset &d = f.crp.tb_titulo;
    d.setSql(u"select * from CR_TITULO WHERE COD_EMP = ? ORDER BY COD_EMP, TITULO"_s);
    d.setParams({1});
    db::StatementRecorder recorder;
    f.t.db().setStatementRecorder(&recorder);
    d.Open();
    const QStringList names = Fixture::column(d, u"NOME_CLI"_s);
    f.t.db().setStatementRecorder(nullptr);
    EXPECT_EQ(names, (QStringList{u"LOJA UM"_s, QString(), u"LOJA UM"_s}));
    // The titles and their customers: each once, however many titles.
    ASSERT_EQ(recorder.statements().size(), 2u);
    for (const db::RecordedStatement &s : recorder.statements())
        EXPECT_EQ(s.runs, 1) << s.sql.toStdString();

    d.Close();
    d.setSql(u"select * from CR_TITULO WHERE COD_EMP = :EMP"_s);
    d.ParamByName(u"EMP"_s).SetValue(2);
    d.Open();
    EXPECT_EQ(Fixture::column(d, u"NOME_CLI"_s), QStringList{u"LOJA DOIS"_s});
}

TEST(TdmCrp, BoletoNumberOfTheInstalmentsCompany)
{
    Fixture f;
    db::Dataset &d = f.crp.adodtsParcelas;
    d.setSql(u"SELECT * FROM CR_PARCELAS WHERE COD_EMP = ? ORDER BY PARCELA"_s);
    d.setParams({1});
    d.Open();
    // Boleto 78 belongs to company 2; instalment 3 has none.
    EXPECT_EQ(Fixture::column(d, u"SEUNUMERO"_s), (QStringList{u"S77"_s, QString(), QString()}));
}

TEST(TdmCrp, SituationText)
{
    Fixture f;
    db::Dataset &d = f.crp.adodtsTitulos;
    d.setSql(u"SELECT * FROM CR_TITULO WHERE COD_EMP = 1 ORDER BY TITULO"_s);
    d.Open();
    EXPECT_EQ(Fixture::column(d, u"DESCR_SITUACAO"_s),
              (QStringList{u"ABERTO"_s, u"LIQUIDADO"_s, u"INDEFINIDO"_s}));
}

TEST(TdmCrp, APaidInstalmentIsNotDeleted)
{
    Fixture f;
    db::Dataset &d = f.crp.tb_parcelas;
    d.setSql(u"select * from CR_parcelas WHERE COD_EMP = 1 ORDER BY PARCELA"_s);
    d.Open();
    ScriptedMessages boxes;
    db::Transaction tx(f.t.db());
    ASSERT_TRUE(d.Locate(u"PARCELA"_s, 2));
    // Refused with its text for the caller to show once its transaction ends; no box meanwhile.
    try {
        d.Delete();
        ADD_FAILURE() << "the paid instalment was deleted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Título já liquidado, exclusão não permitida !"_s);
    }
    EXPECT_EQ(boxes.count(), 0);
    ASSERT_TRUE(d.Locate(u"PARCELA"_s, 1));
    d.Delete();
    tx.commit();
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1"_s).toInt(), 2);
    EXPECT_EQ(f.t.db()
                  .scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE COD_EMP = 1 AND PARCELA = 2"_s)
                  .toInt(),
              1);
    EXPECT_EQ(d.RecordCount(), 2);
}

TEST(TdmCrp, Parameters)
{
    Fixture f;
    EXPECT_TRUE(f.crp.Parametro("HAB_DEF_VENC_PED").isNull()); // no row yet
    f.t.db().exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED, CONTA_RESULTADO_JUROS_COB_TIPO)"
                  " VALUES ('S', 'JC')"_s);
    f.crp.DataModuleCreate();
    EXPECT_EQ(f.crp.Parametro("HAB_DEF_VENC_PED").toString(), u"S"_s);
    EXPECT_EQ(f.crp.Parametro("CONTA_RESULTADO_JUROS_COB_TIPO").toString().trimmed(), u"JC"_s);
}

} // namespace
