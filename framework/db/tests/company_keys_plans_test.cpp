#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// Two registers as wide as the program's: long texts most rows leave empty, which a database
// never analysed counts as full, so it takes the table for far fewer rows than it holds. Each
// has indexes led by the company beside its key.
const char *const schema = R"(
CREATE TABLE CADASTRO (
  COD_EMP INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  NOME VARCHAR(40),
  GRUPO INTEGER,
  OBS1 VARCHAR(4000),
  OBS2 VARCHAR(4000),
  OBS3 VARCHAR(4000),
  PRIMARY KEY (COD_EMP, CODIGO)
);
CREATE INDEX CADASTRO_GRUPO ON CADASTRO (COD_EMP, GRUPO);
CREATE INDEX CADASTRO_NOME ON CADASTRO (COD_EMP, NOME);
CREATE TABLE SALDOS (
  COD_EMP INTEGER NOT NULL,
  COD_FIL INTEGER NOT NULL,
  CHAVE VARCHAR(20) NOT NULL,
  SALDO NUMERIC(15,2),
  OBS1 VARCHAR(4000),
  OBS2 VARCHAR(4000),
  PRIMARY KEY (COD_EMP, COD_FIL, CHAVE)
);
CREATE INDEX SALDOS_VALOR ON SALDOS (COD_EMP, COD_FIL, SALDO);
)";

constexpr int kLinhas = 3000;

// A small company's registers, a few thousand rows each, and a few rows of another company.
struct Fixture {
    tarvo::testing::TestDatabase t{QString::fromUtf8(schema)};
    db::Database &db = t.db();

    Fixture()
    {
        db::Transaction tx(db);
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                          " WHERE X < ?) "_s;
        db.exec(n + u"INSERT INTO CADASTRO (COD_EMP, CODIGO, NOME, GRUPO) SELECT 1, X,"
                    " 'NOME ' || X, X % 20 FROM N"_s,
                {kLinhas});
        db.exec(n + u"INSERT INTO CADASTRO (COD_EMP, CODIGO, NOME, GRUPO) SELECT 2, X, 'OUTRA',"
                    " 1 FROM N"_s,
                {50});
        db.exec(n + u"INSERT INTO SALDOS (COD_EMP, COD_FIL, CHAVE, SALDO) SELECT 1, 1,"
                    " 'K' || X, X FROM N"_s,
                {kLinhas});
        db.exec(n + u"INSERT INTO SALDOS (COD_EMP, COD_FIL, CHAVE, SALDO) SELECT 1, 2,"
                    " 'K' || X, X FROM N"_s,
                {50});
        tx.commit();
    }
};

QVariantList codigos(int quantos, int passo)
{
    QVariantList v;
    for (int i = 0; i < quantos; ++i)
        v << 1 + i * passo;
    return v;
}

QVariantList chaves(int quantos, int passo)
{
    QVariantList v;
    for (int i = 0; i < quantos; ++i)
        v << u"K%1"_s.arg(1 + i * passo);
    return v;
}

struct Caso {
    const char *nome;
    QString inicio; // the statement up to its WHERE
    QStringList colunas;
    QVariantList valores;
    QString codigo;
    QVariantList codigos;
    QString prefixo;
};

// The register reads of the table below, a few keys and a whole slice of them.
std::vector<Caso> casos()
{
    const QString cadastro = u"SELECT CODIGO, NOME FROM CADASTRO WHERE "_s;
    const QString saldos = u"SELECT S.CHAVE, S.SALDO FROM SALDOS S WHERE "_s;
    return {
        {"a few codes", cadastro, {u"COD_EMP"_s}, {1}, u"CODIGO"_s, codigos(12, 230), {}},
        {"a slice of codes",
         cadastro,
         {u"COD_EMP"_s},
         {1},
         u"CODIGO"_s,
         codigos(int(db::kValuesPerStatement), 6),
         {}},
        {"a few keys under the branch",
         saldos,
         {u"COD_EMP"_s, u"COD_FIL"_s},
         {1, 1},
         u"CHAVE"_s,
         chaves(12, 230),
         u"S."_s},
        {"a slice of keys under the branch",
         saldos,
         {u"COD_EMP"_s, u"COD_FIL"_s},
         {1, 1},
         u"CHAVE"_s,
         chaves(int(db::kValuesPerStatement), 6),
         u"S."_s},
    };
}

std::vector<db::RecordedStatement> leituras(db::Database &db)
{
    std::vector<db::RecordedStatement> lidas;
    for (const Caso &c : casos()) {
        const db::CompanyKeys k =
            db::companyKeys(db, c.colunas, c.valores, c.codigo, c.codigos, c.prefixo);
        lidas.push_back({c.inicio + k.condition, k.values, 1});
    }
    return lidas;
}

void esperaPelaChave(db::Database &db, const char *estado)
{
    const QStringList grandes{u"CADASTRO"_s, u"SALDOS"_s};
    const std::vector<db::RecordedStatement> lidas = leituras(db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, lidas, grandes), estado);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFresh(db, lidas, grandes), estado);
    tarvo::testing::ReportScans(tarvo::testing::WholeReadsWhenFresh(db, lidas, grandes), estado);
}

} // namespace

// A new company's registers, never analysed: its rows named by their whole keys are looked up by
// the key, in the first run's plan and in the one kept for the later runs, rather than read whole
// for the few asked; and so once the statistics are gathered.
TEST(PlanosChavesDaEmpresa, ASmallCompanysRowsAreReadByTheirKeys)
{
    Fixture f;
    esperaPelaChave(f.db, "never analysed");
    db::updateStatistics(f.db);
    esperaPelaChave(f.db, "analysed");
}
