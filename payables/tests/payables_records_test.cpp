/*
 * Exercises the payables routines that copy deleted titles and instalments, record cancelled
 * settlements, move a renamed date column and seed the parameters row. Each test builds its own
 * database with the app and payables schemas, inserts by SQL the few rows it needs, calls the
 * routines and reads the tables back, so no test depends on another's rows. Repeated calls matter
 * as much as first ones here: the migration and the seeding are run again on their own result, and
 * the deleted copies are written and then removed.
 */
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "payables/cancela_baixa_pagar.h"
#include "payables/payables_routines.h"
#include "payables/payables_schema.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// `db` refers into `t`, so `t` has to stay declared first: members are initialised in the order
// they are declared.
struct Registros {
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema}};
    db::Database &db = t.db();

    // `tabela` and `onde` are joined into the SQL as text, not bound, so they take only literals
    // written in the tests. Without `onde` the condition is 1 = 1 and the whole table is counted.
    int conta(const QString &tabela, const QString &onde = u"1 = 1"_s)
    {
        return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE "_s + onde).toInt();
    }
};

} // namespace

TEST(CopiasTitulosExcluidos, KeepEveryColumnOfTheTitleAndItsInstalmentsAndGoAgain)
{
    Registros r;
    // BETO is the title's own user, while ANA is passed below as the one who deletes it. With two
    // different names, a copy that put one over the other would be caught.
    r.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, VR_TOTAL,"
              " CENTRO_CUSTOS, FPG, SITUACAO, FLAG, USUARIO, OPERACAO) VALUES (1, 77, 500, 'NF', 2,"
              " 300, 4, 9, 'A', 'F', 'BETO', 'P')"_s);
    r.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA, VR_PARCELA,"
              " JUROS, DESCONTOS, BOLETO, DT_VENCTO_ORIG) VALUES (1, 77, 500, 'NF', 1, 300, 1.5,"
              " 0.5, 'S', '2026-12-01')"_s);
    payables::SP_ERP_INSERE_TITULO_EXC_CP(r.db, {.PCOD_EMP = 1,
                                                 .PCOD_DIV = 2,
                                                 .PTITULO = 500,
                                                 .PSEQ = 7,
                                                 .PTIPO = u"NF"_s,
                                                 .PUSUARIO = u"ANA"_s,
                                                 .PMOTIVO = u"LANÇADO EM DUPLICIDADE"_s});
    // The copied instalments carry the same sequence, 7, as the copied title, which is what ties
    // the two copies together.
    payables::SP_ERP_INSERE_PARCELA_EXC_CP(r.db, 1, 500, 7, u"NF"_s);
    EXPECT_EQ(r.conta(u"CP_TITULOS_EXC"_s, u"SEQ = 7 AND CENTRO_CUSTOS = 4 AND FPG = 9 AND"
                                           " SITUACAO = 'A' AND USUARIO = 'BETO' AND OPERACAO ="
                                           " 'P' AND DATA_EXC IS NOT NULL AND USUARIO_EXC ="
                                           " 'ANA'"_s),
              1);
    EXPECT_EQ(r.conta(u"CP_PARCELAS_EXC"_s, u"SEQ = 7 AND JUROS = 1.5 AND DESCONTOS = 0.5 AND"
                                            " BOLETO = 'S' AND DT_VENCTO_ORIG IS NOT NULL"_s),
              1);
    payables::SP_ERP_EXCLUI_PARCELA_EXC_CP(r.db, 1, 500, 7, u"NF"_s);
    payables::SP_ERP_EXCLUI_TITULO_EXC_CP(r.db, 1, 2, 500, 7, u"NF"_s);
    // Neither count can be negative, so a sum of 0 means both tables are empty.
    EXPECT_EQ(r.conta(u"CP_TITULOS_EXC"_s) + r.conta(u"CP_PARCELAS_EXC"_s), 0);
}

TEST(MigraDataExclusaoTitulos, AnOlderDatabaseKeepsItsDatesUnderTheNewName)
{
    Registros r;
    // The schema already has DATA_EXC, so adding DT_EXC gives a table with both columns, the old
    // one filled and the new one null. The migration has to cope with that mix.
    r.db.exec(u"ALTER TABLE CP_TITULOS_EXC ADD COLUMN DT_EXC TIMESTAMP"_s);
    r.db.exec(u"INSERT INTO CP_TITULOS_EXC (COD_EMP, SEQ, COD_FORN, TITULO, TIPO_TITULO, DT_EXC)"
              " VALUES (1, 1, 77, 500, 'NF', '2025-03-04 10:20:00')"_s);
    payables::MigraDataExclusaoTitulos(r.db);
    EXPECT_EQ(r.db.scalar(u"SELECT DATA_EXC FROM CP_TITULOS_EXC"_s).toDateTime(),
              QDateTime(QDate(2025, 3, 4), QTime(10, 20)));
    // The old column must be gone, not merely copied: naming it in a SELECT is then an error.
    EXPECT_THROW(r.db.exec(u"SELECT DT_EXC FROM CP_TITULOS_EXC"_s), std::exception);
    payables::MigraDataExclusaoTitulos(r.db); // a second run finds nothing to do
    EXPECT_EQ(r.conta(u"CP_TITULOS_EXC"_s, u"DATA_EXC IS NOT NULL"_s), 1);
}

TEST(SemeiaParametrosPagar, OneRowAndARowAlreadyThereIsKept)
{
    Registros r;
    payables::SemeiaParametrosPagar(r.db);
    payables::SemeiaParametrosPagar(r.db);
    // This counts only rows holding 'N', so a second row with another value would slip by; the
    // unfiltered count at the end closes that gap.
    EXPECT_EQ(r.conta(u"CP_PARAMETROS"_s, u"HAB_VALIDA_TOTAL_FINANCXNF = 'N'"_s), 1);
    r.db.exec(u"UPDATE CP_PARAMETROS SET OBG_CENTRO_CUSTO = 'S'"_s);
    // The third call meets a row changed by hand and must neither reset it to the defaults nor add
    // another beside it.
    payables::SemeiaParametrosPagar(r.db);
    EXPECT_EQ(r.conta(u"CP_PARAMETROS"_s, u"OBG_CENTRO_CUSTO = 'S'"_s), 1);
    EXPECT_EQ(r.conta(u"CP_PARAMETROS"_s), 1);
}

// A user's name of the users' table's 30 characters is stamped whole by each routine that
// records who did it.
TEST(CarimboUsuarioPagar, AThirtyCharacterNameIsKeptWhole)
{
    Registros r;
    const QString nome = u"MARIA APARECIDA DOS SANTOS LIM"_s;
    // Guards the test itself: a shorter name would pass even if a routine cut it.
    ASSERT_EQ(nome.size(), 30);
    r.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, VR_TOTAL,"
              " SITUACAO, FLAG) VALUES (1, 77, 500, 'NF', 2, 300, 'A', 'F')"_s);
    payables::SP_ERP_INSERE_TITULO_EXC_CP(r.db, {.PCOD_EMP = 1,
                                                 .PCOD_DIV = 2,
                                                 .PTITULO = 500,
                                                 .PSEQ = 7,
                                                 .PTIPO = u"NF"_s,
                                                 .PUSUARIO = nome,
                                                 .PMOTIVO = u"LANÇADO EM DUPLICIDADE"_s});
    payables::SP_ERP_INSERE_BAIXA_CP_CANC(r.db, {.PCOD_EMP = 1,
                                                 .PCOD_DIV = 2,
                                                 .PCOD_TITULO = 500,
                                                 .PTITULO_TIPO = u"NF"_s,
                                                 .PSEQ = 3,
                                                 .PUSUARIO = nome,
                                                 .PMOTIVO = u"BAIXA LANÇADA EM DUPLICIDADE"_s,
                                                 .PFLAG = u"F"_s,
                                                 .PCOD_FORN = 77});
    // The PSEQ of each call is the key read back here: 7 in SEQ and 3 in ID_CANC_BX. The query is
    // printed on failure to tell which routine changed the name.
    for (const char *carimbo : {"SELECT USUARIO_EXC FROM CP_TITULOS_EXC WHERE SEQ = 7",
                                "SELECT USUARIO FROM CP_TITULOS_CANC_BX WHERE ID_CANC_BX = 3"})
        EXPECT_EQ(r.db.scalar(QString::fromLatin1(carimbo)).toString(), nome) << carimbo;
}
