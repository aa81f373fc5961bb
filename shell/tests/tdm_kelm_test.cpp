/*
 * Exercises the application's data module against a test database in three groups: opening,
 * write-back and dataset events. A test usually fills the tables with seed(), sets the current
 * company and user with login(), builds dm with open(), then acts through dm's datasets and checks
 * the stored rows by separate queries through db or count(). The application context, the
 * connection manager, the cached connection settings and the payment term hook outlive a single
 * call, so tests that change them put them back. Seeded codes repeat across companies 1 and 2, so
 * a filter that forgot the company would show up as a wrong count or name.
 */
#include "kelm_fixture.h"

#include "commercial/frm_cpg_rules.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/db_error.h"

#include "framework/db/schema.h"

#include "framework/db/transaction.h"

#include <QFile>
#include <QRegularExpression>

using namespace tarvo;
using namespace tarvo::shell;
using namespace Qt::StringLiterals;

namespace {

using Tdm_kelm_ = tarvo::shell::testing::KelmTest;

// The three fixtures add nothing to the shared one; they exist because TEST_F takes the suite name
// from the class, which lets each group be filtered and reported by itself.
class Tdm_kelmOpen : public Tdm_kelm_ {};
class Tdm_kelmWriteBack : public Tdm_kelm_ {};
class Tdm_kelmEvents : public Tdm_kelm_ {};

} // namespace

TEST_F(Tdm_kelmOpen, OpensOnAFreshDatabase)
{
    open();
    EXPECT_TRUE(dm->Connected());
    // Addresses are compared, not settings: the module, the application context and the connection
    // manager must hold the very same connection object, or work done through one would fall
    // outside the transactions of the others.
    EXPECT_EQ(&db::TRyApplicationContext::ADOConnection(), &dm->Connection());
    EXPECT_EQ(db::TRyConnectionManager::GetMainConnection(), &dm->Connection());
    for (db::Dataset *d :
         {&dm->tbEmpresa, &dm->tbUsuario, &dm->tb_divisao, &dm->adodtsLckCPG, &dm->adodtsLckFil,
          &dm->adodtsLckCfo, &dm->adodtsLckPdas_Pda, &dm->adodtsLckSetEst, &dm->tb_param,
          &dm->tb_VD_Param, &dm->tb_CE_Param, &dm->TBAtiv, &dm->cdsCarregaMenu,
          &dm->adodts_TipoDocto, &dm->adodtsNfParametros}) {
        EXPECT_TRUE(d->Active()) << d->name().toStdString();
        EXPECT_TRUE(d->IsEmpty()) << d->name().toStdString();
    }
    EXPECT_FALSE(dm->tb_cpg.Active()); // the windows open the other registers
}

TEST_F(Tdm_kelmOpen, BeforeLoginTheCompanyListSitsOnItsFirstRowAndCompanyRowsAreHidden)
{
    seed();
    open();
    EXPECT_EQ(dm->tbEmpresa.RecordCount(), 2);
    EXPECT_EQ(dm->tbEmpresa.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
    EXPECT_TRUE(dm->tbUsuario.IsEmpty());
    EXPECT_TRUE(dm->tb_divisao.IsEmpty());
    // Unlike users and branches, this dataset already shows a row before login: that of company 1,
    // the company on which the list stands.
    EXPECT_EQ(dm->adodtsNfParametros.RecordCount(), 1);
    EXPECT_EQ(dm->adodtsNfParametros.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
}

TEST_F(Tdm_kelmOpen, AbreTabelasPositionsCompanyAndUserOfTheContext)
{
    seed();
    open();
    struct Case {
        int company;
        int user;
        const char16_t *userName;
        int branches;
    };
    // User 1 exists in both companies: the company decides which one.
    const Case cases[] = {{2, 1, u"CARLOS", 1}, {1, 2, u"BRUNO", 2}, {1, 1, u"ANA", 2}};
    // The order matters: the first step to the second changes both company and user, the second to
    // the third changes the user alone, so each pass has to move away from the position left by
    // the one before.
    for (const Case &c : cases) {
        // The trace packs both numbers into one, so 21 means company 2, user 1, and 12 means
        // company 1, user 2.
        SCOPED_TRACE(c.company * 10 + c.user);
        login(c.company, c.user);
        // The module is already open here, so the new context reaches the datasets through this
        // call; true asks it to locate the company and the user.
        dm->AbreTabelas(true);
        EXPECT_EQ(dm->tbEmpresa.FieldByName(u"COD_EMP"_s).AsInteger(), c.company);
        EXPECT_EQ(dm->tbUsuario.FieldByName(u"NOME"_s).AsString(), QString::fromUtf16(c.userName));
        EXPECT_EQ(dm->tbUsuario.FieldByName(u"COD_EMPRESA"_s).AsInteger(), c.company);
        EXPECT_EQ(dm->tb_divisao.RecordCount(), c.branches);
        EXPECT_EQ(dm->adodtsNfParametros.FieldByName(u"COD_EMP"_s).AsInteger(), c.company);
    }
    // Without locating, the positions stay where they are.
    dm->tbEmpresa.First();
    dm->AbreTabelas(false);
    EXPECT_EQ(dm->tbEmpresa.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
}

TEST_F(Tdm_kelmOpen, NoDatasetSelectsThePasswordOrTheMailPassword)
{
    seed();
    login(1, 1);
    open();
    // An underscore counts as a word character, so \bSENHA\b does not match inside EMAIL_SENHA;
    // that is why each longer name is listed as its own alternative. A qualified name such as
    // U.SENHA is still caught, because the dot is a word boundary.
    static const QRegularExpression secret(u"\\b(SENHA|EMAIL_SENHA|SENHA_CONTROLE_RY)\\b"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    // A star would fetch the password columns without naming them, which the first pattern cannot
    // see.
    static const QRegularExpression allOfUsers(u"SELECT\\s+\\*\\s+FROM\\s+TUSUARIOS\\b"_s,
                                               QRegularExpression::CaseInsensitiveOption);
    for (db::Dataset *d : dm->Datasets()) {
        SCOPED_TRACE(d->name().toStdString());
        EXPECT_FALSE(secret.match(d->sql()).hasMatch());
        EXPECT_FALSE(allOfUsers.match(d->sql()).hasMatch());
        // Every dataset opens on this engine, with its own parameters set.
        for (const QString &p : d->paramNames()) {
            // Only null parameters are filled, so values the module has set for the current
            // context are kept.
            if (d->ParamByName(p).IsNull())
                d->ParamByName(p).SetValue(1);
        }
        d->Open();
        EXPECT_TRUE(d->Active());
        // The names of the fields actually returned are checked as well, since a star written in
        // another form, such as U.*, would pass both patterns on the SQL text.
        for (const QString &field : d->fieldNames())
            EXPECT_FALSE(secret.match(field).hasMatch()) << field.toStdString();
    }
    EXPECT_EQ(dm->tbUsuario.FieldByName(u"NOME"_s).AsString(), u"ANA"_s);
}

TEST_F(Tdm_kelmOpen, ReabreTabelasIsTheReconnectionHandler)
{
    seed();
    login(1, 1);
    open();
    EXPECT_EQ(dm->tbEmpresa.FieldByName(u"COD_EMP"_s).AsInteger(), 1);

    // The company changes, then the connection is lost; the reconnection reopens the datasets
    // for the context as it stands.
    login(2, 1);
    // The answer has to be set before the error is handled, because HandleException asks its
    // question during the call.
    boxes.answerYes();
    const QString driver = u"server closed the connection unexpectedly"_s;
    db::TRyConnectionManager::HandleException(
        db::DbError(u"ERRO ao executar comando no banco de dados!\nMsg.Original: "_s + driver,
                    QSqlError(driver, QString(), QSqlError::ConnectionError), true));
    EXPECT_EQ(boxes.count(), 1); // the reconnection question, nothing else
    // The test makes no call to AbreTabelas after the second login, so company 2 and CARLOS can
    // only come from the reopening that the reconnection sets off.
    EXPECT_EQ(dm->tbEmpresa.FieldByName(u"COD_EMP"_s).AsInteger(), 2);
    EXPECT_EQ(dm->tbUsuario.FieldByName(u"NOME"_s).AsString(), u"CARLOS"_s);
    // A query through the module's connection shows that it is usable again, not merely that the
    // datasets hold rows.
    EXPECT_EQ(dm->Connection().scalar(u"SELECT COUNT(*) FROM TEMPRESA"_s).toInt(), 2);
}

TEST_F(Tdm_kelmOpen, RecarregaTabelasHandsFailuresToTheConnectionManager)
{
    seed();
    login(1, 1);
    open();
    // The table is dropped behind the module's back, after a successful open, so that the next
    // reading of the company's rows fails.
    db.exec(u"DROP TABLE TCFO"_s);
    login(2, 1); // the company's rows are read again
    // The failure must end in a message and not in an exception: anything thrown out of this call
    // would fail the test before the box is checked.
    dm->RecarregaTabelas();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Erro durante a execução:"_s))
        << boxes.last().text.toStdString();
}

TEST_F(Tdm_kelmOpen, CreateConnectsFromTheSettingsFileAndPreparesTheDatabase)
{
    if (tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "the settings file names a database, not a test schema";
    db::TRyIniParameters settings;
    settings.Driver = db::Engine::Sqlite;
    settings.Path = u"kelm_create_test.db"_s;
    settings.PrinterPath = u"LPT2.txt"_s;
    db::TRyConnectionConfig::WriteIniFile(settings);
    // The settings may be cached from an earlier test; without the reset, Create could connect
    // with those and not with the file just written.
    db::TRyConnectionConfig::ResetCache();
    dm = Tdm_kelm::Create();
    // File and cache are cleared before the first assertion, because a failing ASSERT leaves the
    // test at once and later tests would otherwise find these settings.
    QFile::remove(db::TRyConnectionConfig::IniFilePath());
    db::TRyConnectionConfig::ResetCache();
    ASSERT_TRUE(dm->Connected());
    EXPECT_EQ(dm->PrinterPath(), u"LPT2.txt"_s);
    EXPECT_TRUE(dm->tbEmpresa.Active());
    // Create does more than connect: the administrator right must be in the menu catalogue exactly
    // once, and the column checked below must exist.
    const app::MenuRoutine admin = app::administratorRight();
    EXPECT_EQ(dm->Connection()
                  .scalar(u"SELECT COUNT(*) FROM TMENU WHERE MENU = ? AND ITEM = ?"_s,
                          {admin.menu, admin.item})
                  .toInt(),
              1);
    EXPECT_TRUE(db::hasColumn(u"PDAS_PDA"_s, u"ID_PDA"_s));
}

// A plain start only reads: another workstation's open write transaction does not hold it up.
TEST_F(Tdm_kelmOpen, APlainStartDoesNotWaitOnAnotherWorkstationsTransaction)
{
    if (tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "the settings file names a database, not a test schema";
    db::TRyIniParameters settings;
    settings.Driver = db::Engine::Sqlite;
    settings.Path = u"kelm_plain_start_test.db"_s;
    db::TRyConnectionConfig::WriteIniFile(settings);
    db::TRyConnectionConfig::ResetCache();
    // This first start prepares the new database file, so that the second one, which is the one
    // under test, finds nothing left to write.
    dm = Tdm_kelm::Create();
    ASSERT_TRUE(dm->Connected());
    // The settings are copied into a local value because the connection they come from goes away
    // with dm on the next line, while the path is still needed for the other connection and for
    // the final removal.
    const db::ConnectionSettings file = dm->Connection().settings();
    dm.reset();

    std::unique_ptr<db::Database> other = db::Database::open(file, u"outra_estacao"_s);
    db::Transaction busy(*other);
    // The insert makes sure the other connection really holds SQLite's write lock, since a plain
    // BEGIN takes no lock until the first write.
    other->exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (9, 'OUTRA')"_s);
    // A start that wrote would wait on the other's lock until its busy time ran out and then
    // fail with the lock's error, thrown or said in a message; never judged by a clock.
    const qsizetype shown = boxes.count();
    // Create must read the settings file again, as a newly started workstation would.
    db::TRyConnectionConfig::ResetCache();
    ASSERT_NO_THROW(dm = Tdm_kelm::Create());
    EXPECT_TRUE(dm->Connected());
    EXPECT_EQ(boxes.count(), shown) << boxes.texts().join(u" | "_s).toStdString();
    // The transaction ends while its connection still exists, then both connections are closed
    // before the files are removed; some systems refuse to delete a file that is still open.
    busy.rollback();
    dm.reset();
    other.reset();
    QFile::remove(db::TRyConnectionConfig::IniFilePath());
    QFile::remove(file.sqliteFile);
    db::TRyConnectionConfig::ResetCache();
}

TEST_F(Tdm_kelmOpen, CreateWithoutSettingsStaysUnconnectedWhenTheUserGivesUp)
{
    // With neither file nor cached settings, Create has nothing to connect with and must ask the
    // user, whose refusal is set up below.
    QFile::remove(db::TRyConnectionConfig::IniFilePath());
    db::TRyConnectionConfig::ResetCache();
    boxes.answerNo();
    dm = Tdm_kelm::Create();
    // Create still returns a module when the user gives up, so callers have to look at Connected()
    // and not for a null pointer.
    EXPECT_FALSE(dm->Connected());
    EXPECT_TRUE(db::TRyApplicationContext::IsTerminating());
    EXPECT_EQ(db::TRyConnectionManager::GetMainConnection(), nullptr);
}

TEST_F(Tdm_kelmOpen, AModuleWithoutConnectionOpensNothing)
{
    Tdm_kelm unconnected(nullptr);
    EXPECT_FALSE(unconnected.Connected());
    // Even without locating anything, AbreTabelas throws when there is no connection; it does not
    // quietly leave the datasets closed.
    EXPECT_THROW(unconnected.AbreTabelas(false), Error);
    EXPECT_THROW(db::TRyApplicationContext::ADOConnection(), Error);
    EXPECT_EQ(db::TRyConnectionManager::GetMainConnection(), nullptr);
}

TEST_F(Tdm_kelmOpen, TheModuleLeavesTheContextAsItFoundIt)
{
    open();
    dm.reset();
    // Destroying the module must also withdraw its connection from the context and the manager, or
    // both would keep a pointer to a destroyed object.
    EXPECT_THROW(db::TRyApplicationContext::ADOConnection(), Error);
    EXPECT_EQ(db::TRyConnectionManager::GetMainConnection(), nullptr);
}

TEST_F(Tdm_kelmOpen, FormatoCustoReposicaoFollowsTheStockParameter)
{
    open();
    EXPECT_EQ(dm->FormatoCustoReposicao(), u"#,#0.0"_s); // no parameter row yet
    db.exec(u"INSERT INTO CE_PARAMETRO (QTD_CASAS_DECIM_CUST_REPOS) VALUES (NULL)"_s);
    // Only 2, 3 and 4 have a format of their own; null, 0, 1, negative numbers and anything above
    // 4 tried here fall back to one decimal. So 3 gives #,###0.000, while 5 gives #,#0.0 again.
    const std::pair<QVariant, const char16_t *> cases[] = {
        {QVariant(), u"#,#0.0"}, {0, u"#,#0.0"},     {1, u"#,#0.0"},
        {2, u"#,##0.00"},        {3, u"#,###0.000"}, {4, u"#,####0.0000"},
        {5, u"#,#0.0"},          {7, u"#,#0.0"},     {-1, u"#,#0.0"},
    };
    for (const auto &[decimals, format] : cases) {
        // The value changes directly in the table and the module is not reopened, so the method
        // has to look at the stored value on each call. The update needs no WHERE because the
        // table holds a single row.
        db.exec(u"UPDATE CE_PARAMETRO SET QTD_CASAS_DECIM_CUST_REPOS = ?"_s, {decimals});
        // A null prints as 0 in the failure text, the same as the case after it.
        EXPECT_EQ(dm->FormatoCustoReposicao(), QString::fromUtf16(format)) << decimals.toInt();
    }
}

// ---------------------------------------------------------------- write-back

// The scales are the current company's, each with its own routine rows; another company
// logging in reads its own.
TEST_F(Tdm_kelmOpen, TheScalesAreTheCurrentCompanysWithTheRoutinesOfTheCurrentScale)
{
    seed();
    // Scale code 1 exists in both companies, with a routine of the same name, so selecting by
    // scale code alone would return two routine rows where one is expected.
    db.exec(u"INSERT INTO TBALANCAS (COD_EMP, COD_BALANCA, DESCRICAO, MODELO, ATIVO) VALUES "
            "(1, 1, 'CAIXA', '2', 'S'), (1, 2, 'DEPOSITO', '2', 'S'), (2, 1, 'OUTRA', '2', 'S')"_s);
    db.exec(u"INSERT INTO TBALANCAS_ROTINAS (COD_EMP, COD_BALANCA, ROTINA, ESTACAO) VALUES "
            "(1, 1, 'UF_frmSepPedAut', 'CAIXA-01'), (1, 2, 'UF_frmSepPedAut', 'DEP-01'), "
            "(1, 2, 'UF_frmCodeBarEtiqueta', 'DEP-01'), (2, 1, 'UF_frmSepPedAut', 'CAIXA-01')"_s);
    login(1, 1);
    open();
    dm->adodtsBalanca.Open();
    dm->adodtsRotinasBalanca.Open();
    ASSERT_EQ(dm->adodtsBalanca.RecordCount(), 2);
    EXPECT_EQ(dm->adodtsBalanca.FieldByName(u"DESCRICAO"_s).AsString(), u"CAIXA"_s);
    EXPECT_EQ(dm->adodtsRotinasBalanca.RecordCount(), 1);
    // Moving the scale list is enough: the routines follow its current row without being reopened.
    dm->adodtsBalanca.Next();
    ASSERT_EQ(dm->adodtsRotinasBalanca.RecordCount(), 2);
    // This routine was inserted after UF_frmSepPedAut yet comes first, so the rows are sorted and
    // do not follow insertion order.
    EXPECT_EQ(dm->adodtsRotinasBalanca.FieldByName(u"ROTINA"_s).AsString(),
              u"UF_frmCodeBarEtiqueta"_s);
    login(2, 1);
    dm->AbreTabelas(true);
    dm->adodtsBalanca.Open();
    dm->adodtsRotinasBalanca.Open();
    ASSERT_EQ(dm->adodtsBalanca.RecordCount(), 1);
    EXPECT_EQ(dm->adodtsBalanca.FieldByName(u"DESCRICAO"_s).AsString(), u"OUTRA"_s);
    EXPECT_EQ(dm->adodtsRotinasBalanca.RecordCount(), 1);
}

TEST_F(Tdm_kelmOpen, StatesAndCountriesAreSharedTheOtherRegistersAreTheCurrentCompanys)
{
    seed();
    // SP goes in before MG, so finding MG on the first row below proves the sorting.
    db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('SP', 'SAO PAULO'),"
            " ('MG', 'MINAS GERAIS')"_s);
    // Branch 1 has two registrations in company 1 and one in company 2. The list must show 2 for
    // it, not 3, and a single one for branch 7.
    db.exec(u"INSERT INTO TDIVISAO_FISCAL (COD_EMP, COD_DIV, UF, IE_ST) VALUES"
            " (1, 1, 'MG', '0623079040081'), (1, 1, 'RJ', '77452443'), (1, 7, 'PR', '1234'),"
            " (2, 1, 'SP', '110042490114')"_s);
    db.exec(u"INSERT INTO VD_CANALDISTRIB (COD_EMP, COD_CANAL, DESCRICAO) VALUES"
            " (1, 'V', 'VAREJO'), (2, 'A', 'ATACADO')"_s);
    db.exec(u"INSERT INTO TFORMAPAGTO (COD_EMP, COD_FORMA_PAGTO, DESCRICAO) VALUES"
            " (1, 1, 'BOLETO'), (2, 2, 'DINHEIRO')"_s);
    // The country table may already hold rows, so each country is inserted only when absent, and
    // the count below is compared with the table and not with a fixed number.
    for (const auto &[codigo, nome] : {std::pair{1490, u"CANADA"_s}, std::pair{1058, u"BRASIL"_s}})
        if (count(u"SELECT COUNT(*) FROM TPAISES WHERE COD_PAIS = ?"_s, {codigo}) == 0)
            db.exec(u"INSERT INTO TPAISES (COD_PAIS, NOME) VALUES (?, ?)"_s, {codigo, nome});
    login(1, 1);
    open();
    dm->adodtsEstados.Open();
    ASSERT_EQ(dm->adodtsEstados.RecordCount(), 2);
    EXPECT_EQ(dm->adodtsEstados.FieldByName(u"SIGLA"_s).AsString(), u"MG"_s);
    dm->adodtslckPaises.Open();
    EXPECT_EQ(dm->adodtslckPaises.RecordCount(),
              count(u"SELECT COUNT(*) FROM TPAISES"_s));
    EXPECT_EQ(dm->adodtslckPaises.FieldByName(u"NOME"_s).AsString(), u"BRASIL"_s);
    dm->adodtslckCanalDistribuicao.Open();
    ASSERT_EQ(dm->adodtslckCanalDistribuicao.RecordCount(), 1);
    EXPECT_EQ(dm->adodtslckCanalDistribuicao.FieldByName(u"DESCRICAO"_s).AsString(),
              u"VAREJO"_s);
    dm->adodtslckFormaPagtoIntegracao.Open();
    ASSERT_EQ(dm->adodtslckFormaPagtoIntegracao.RecordCount(), 1);
    EXPECT_EQ(dm->adodtslckFormaPagtoIntegracao.FieldByName(u"DESCRICAO"_s).AsString(),
              u"BOLETO"_s);
    // The per-state registrations follow the branch of the branches list.
    dm->adodtsFiliais.Open();
    // Opened after the branches, whose current row decides which registrations it shows; each
    // Locate below changes its content.
    dm->adodtsFilialFiscal.Open();
    ASSERT_TRUE(dm->adodtsFiliais.Locate(u"COD_DIV"_s, 1));
    ASSERT_EQ(dm->adodtsFilialFiscal.RecordCount(), 2);
    EXPECT_EQ(dm->adodtsFilialFiscal.FieldByName(u"UF"_s).AsString(), u"MG"_s);
    ASSERT_TRUE(dm->adodtsFiliais.Locate(u"COD_DIV"_s, 7));
    ASSERT_EQ(dm->adodtsFilialFiscal.RecordCount(), 1);
    EXPECT_EQ(dm->adodtsFilialFiscal.FieldByName(u"UF"_s).AsString(), u"PR"_s);
}

TEST_F(Tdm_kelmWriteBack, AnInstalmentPostedAndDeletedWritesAndDeletesExactlyOneRow)
{
    seed();
    login(1, 1);
    open();
    // Company and term are parameters because term 10 exists in both companies: the same query
    // counts the rows that should change and those that should not.
    const QString instalments =
        u"SELECT COUNT(*) FROM TCPG_ITENS WHERE COD_EMP = ? AND COD_PAGTO = ?"_s;
    dm->tb_cpg.Open();
    ASSERT_TRUE(dm->tb_cpg.Locate(u"COD_PAGTO"_s, 10));
    dm->tb_cpg_it.Open();
    EXPECT_EQ(dm->tb_cpg_it.RecordCount(), 2);

    // A new instalment takes the term's company and code from its master.
    dm->tb_cpg_it.Append();
    // Only the number and the percentage are given; the count for company 1, term 10 proves that
    // the other key fields were filled in.
    dm->tb_cpg_it.FieldByName(u"PARCELA"_s).SetValue(3);
    dm->tb_cpg_it.FieldByName(u"PERC_PARCELA"_s).SetValue(33.336);
    dm->tb_cpg_it.Post();
    EXPECT_EQ(count(instalments, {1, 10}), 3);
    EXPECT_EQ(count(instalments, {2, 10}), 1);
    // The percentage is rounded to two decimals on its way to the table: 33.336 is stored as
    // 33.34.
    EXPECT_DOUBLE_EQ(db.scalar(u"SELECT PERC_PARCELA FROM TCPG_ITENS WHERE COD_EMP = 1 AND "
                               "COD_PAGTO = 10 AND PARCELA = 3"_s)
                         .toDouble(),
                     33.34);

    // An edit changes that instalment only.
    dm->tb_cpg_it.Edit();
    // The dataset still stands on the instalment just posted, number 3, so no Locate is needed
    // before the edit.
    dm->tb_cpg_it.FieldByName(u"INTERVALO"_s).SetValue(90);
    dm->tb_cpg_it.Post();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCPG_ITENS WHERE INTERVALO = 90"_s), 1);
    // Here count() simply reads one integer: the interval of the other company's first instalment,
    // still the seeded 30.
    EXPECT_EQ(count(u"SELECT INTERVALO FROM TCPG_ITENS WHERE COD_EMP = 2 AND PARCELA = 1"_s), 30);

    // Deleting the first instalment deletes that row alone.
    dm->tb_cpg_it.First();
    // Of instalments 1, 2 and 3 the first goes, leaving two in company 1 and the one of company 2
    // untouched.
    dm->tb_cpg_it.Delete();
    EXPECT_EQ(count(instalments, {1, 10}), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCPG_ITENS WHERE COD_EMP = 1 AND PARCELA = 1"_s), 0);
    EXPECT_EQ(count(instalments, {2, 10}), 1);
    EXPECT_EQ(dm->tb_cpg_it.RecordCount(), 2);
}

TEST_F(Tdm_kelmWriteBack, APaymentTermReopensOnOneTermOfTheCompany)
{
    seed();
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 11, 'A VISTA')"_s);
    db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA) VALUES "
            "(1, 11, 1, 100)"_s);
    login(1, 1);
    open();
    // The company now has terms 10 and 11, yet the list must hold one row: the call narrows both
    // datasets to the term asked for and opens them.
    app::AbreCondicaoPagamento(1, 11, dm->tb_cpg, dm->tb_cpg_it);
    ASSERT_EQ(dm->tb_cpg.RecordCount(), 1);
    EXPECT_EQ(dm->tb_cpg.FieldByName(u"DESCRICAO"_s).AsString(), u"A VISTA"_s);
    EXPECT_EQ(dm->tb_cpg_it.RecordCount(), 1);
    // The second call runs with both datasets already open and must replace term 11 and its one
    // instalment by term 10 and its two.
    app::AbreCondicaoPagamento(1, 10, dm->tb_cpg, dm->tb_cpg_it);
    EXPECT_EQ(dm->tb_cpg.FieldByName(u"DESCRICAO"_s).AsString(), u"30/60"_s);
    EXPECT_EQ(dm->tb_cpg_it.RecordCount(), 2);
}

TEST_F(Tdm_kelmWriteBack, ARefusedStatementLeavesTheRecordBeingEdited)
{
    seed();
    login(1, 1);
    open();
    dm->tb_cpg.Open();
    dm->tb_cpg_it.Open();
    dm->tb_cpg_it.Append();
    // Term 10 of company 1 already has instalments 1 and 2, so the database refuses a second
    // number 2.
    dm->tb_cpg_it.FieldByName(u"PARCELA"_s).SetValue(2); // already exists
    dm->tb_cpg_it.FieldByName(u"PERC_PARCELA"_s).SetValue(10);
    EXPECT_THROW(dm->tb_cpg_it.Post(), db::DbError);
    // The dataset stays in insert state with the typed values, so the user can correct the number
    // and post again; only Cancel gives the new row up.
    EXPECT_EQ(dm->tb_cpg_it.State(), db::DatasetState::Insert);
    EXPECT_DOUBLE_EQ(dm->tb_cpg_it.FieldByName(u"PERC_PARCELA"_s).AsFloat(), 10);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCPG_ITENS WHERE COD_EMP = 1"_s), 2);
    dm->tb_cpg_it.Cancel();
    EXPECT_EQ(dm->tb_cpg_it.RecordCount(), 2);
}

TEST_F(Tdm_kelmWriteBack, PostingTheParametersChangesOnlyThatCompanysRow)
{
    seed();
    // The row has to exist before open(), because the stock parameters are opened together with
    // the module and are edited below without being reopened.
    db.exec(u"INSERT INTO CE_PARAMETRO (QTD_CASAS_DECIM_CUST_REPOS) VALUES (2)"_s);
    login(2, 1);
    open();
    ASSERT_EQ(dm->tb_param.RecordCount(), 1);
    EXPECT_EQ(dm->tb_param.FieldByName(u"COD_EMP"_s).AsInteger(), 2);
    // Posting without changing a field must be harmless too: there is still one parameter row for
    // each of the two companies.
    dm->tb_param.Edit();
    dm->tb_param.Post();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TPARAMETROS"_s), 2);

    // The single stock parameter row is updated where it stands.
    dm->tb_CE_Param.Edit();
    dm->tb_CE_Param.FieldByName(u"QTD_CASAS_DECIM_CUST_REPOS"_s).SetValue(4);
    dm->tb_CE_Param.Post();
    // The post must update the row and not add another one; the format below then follows the new
    // value, 4 decimals.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CE_PARAMETRO"_s), 1);
    EXPECT_EQ(dm->FormatoCustoReposicao(), u"#,####0.0000"_s);
}

TEST_F(Tdm_kelmWriteBack, UsersAreWrittenWithoutTouchingTheirPasswords)
{
    seed();
    login(1, 1);
    open();
    ASSERT_TRUE(dm->tbUsuario.Locate(u"COD_USER"_s, 2));
    dm->tbUsuario.Edit();
    dm->tbUsuario.FieldByName(u"APELIDO"_s).SetValue(u"BRU"_s);
    dm->tbUsuario.Post();
    EXPECT_EQ(db.scalar(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND COD_USER = 2"_s)
                  .toString(),
              u"BRU"_s);
    // The users dataset does not select the password column, so a post has no value for it and the
    // seeded hash must survive.
    EXPECT_EQ(db.scalar(u"SELECT SENHA FROM TUSUARIOS WHERE COD_EMPRESA = 1 AND COD_USER = 2"_s)
                  .toString(),
              u"$argon2id$v=19$hash2"_s);
    // User 1 of company 2 was never edited, so the nickname there must still be null.
    EXPECT_TRUE(db.scalar(u"SELECT APELIDO FROM TUSUARIOS WHERE COD_EMPRESA = 2 AND COD_USER = 1"_s)
                    .isNull());
}

TEST_F(Tdm_kelmWriteBack, OnlyTheAdministratorWritesRights)
{
    seed();
    login(1, 2); // not an administrator
    open();
    dm->tbumenu.Open();
    dm->tbumenu.Append();
    dm->tbumenu.FieldByName(u"COD_EMPRESA"_s).SetValue(1);
    dm->tbumenu.FieldByName(u"COD_USER"_s).SetValue(2);
    dm->tbumenu.FieldByName(u"SISTEMA"_s).SetValue(u"Principal"_s);
    dm->tbumenu.FieldByName(u"MENU"_s).SetValue(1);
    dm->tbumenu.FieldByName(u"ITEM"_s).SetValue(5);
    dm->tbumenu.FieldByName(u"INCLUIR"_s).SetValue(u"S"_s);
    // The refusal must come before anything is written, which the count on the next line confirms.
    EXPECT_THROW(dm->tbumenu.Post(), Error);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 2"_s), 0);
    // The refused record is discarded before the next attempt, which starts again with a new one.
    dm->tbumenu.Cancel();

    login(1, 1);
    // The dataset was opened under user 2 and is not reopened, so the right to write is judged by
    // the context at the time of posting.
    dm->tbumenu.Append();
    dm->tbumenu.FieldByName(u"COD_EMPRESA"_s).SetValue(1);
    dm->tbumenu.FieldByName(u"COD_USER"_s).SetValue(2);
    dm->tbumenu.FieldByName(u"SISTEMA"_s).SetValue(u"Principal"_s);
    dm->tbumenu.FieldByName(u"MENU"_s).SetValue(1);
    dm->tbumenu.FieldByName(u"ITEM"_s).SetValue(5);
    dm->tbumenu.FieldByName(u"INCLUIR"_s).SetValue(u"S"_s);
    dm->tbumenu.Post();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 2"_s), 1);
    // The calculated description comes from the catalogue.
    EXPECT_EQ(dm->tbumenu.FieldByName(u"DESCRICAO"_s).AsString(), u"Atividades"_s);

    // The rights list deletes the rights row alone, for the administrator only.
    dm->adodtsRotinasPermitidas.ParamByName(u"PCOD_EMP"_s).SetValue(1);
    // Both parameters are set before Open, as they select whose rights are listed.
    dm->adodtsRotinasPermitidas.ParamByName(u"PCOD_USER"_s).SetValue(2);
    dm->adodtsRotinasPermitidas.Open();
    ASSERT_EQ(dm->adodtsRotinasPermitidas.RecordCount(), 1);
    EXPECT_EQ(dm->adodtsRotinasPermitidas.FieldByName(u"DESCRICAO_ROTINA"_s).AsString(),
              u"Atividades"_s);
    login(1, 2);
    // A refused delete leaves the row in place and current, so the administrator's Delete below
    // acts on the same record without a new Locate.
    EXPECT_THROW(dm->adodtsRotinasPermitidas.Delete(), Error);
    login(1, 1);
    dm->adodtsRotinasPermitidas.Delete();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TUSUARIOS_MENU WHERE COD_USER = 2"_s), 0);
    // The list shows the catalogue's description next to the right, but the catalogue entry itself
    // must outlive the delete, since other users' rights refer to it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TMENU WHERE MENU = 1 AND ITEM = 5"_s), 1);
}

// ---------------------------------------------------------------- events

TEST_F(Tdm_kelmEvents, SupplierDocumentsGetTheCpfOrTheCnpjMask)
{
    seed();
    // The mask depends on the document's length: the first supplier has 11 digits, a CPF, the
    // second has 14, a CNPJ.
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ) VALUES "
            "(1, 1, '12345678909'), (1, 2, '11222333000181')"_s);
    login(1, 1);
    open();
    dm->tbForn.Open();
    // The field is fetched once and kept by reference; its mask changes as the dataset moves, and
    // moving back must restore the first one.
    db::Field &document = dm->tbForn.FieldByName(u"CNPJ"_s);
    EXPECT_EQ(document.EditMask(), u"000.000.000-00;0;_"_s);
    dm->tbForn.Next();
    EXPECT_EQ(document.EditMask(), u"00.000.000/0000-00;0;_"_s);
    dm->tbForn.Prior();
    EXPECT_EQ(document.EditMask(), u"000.000.000-00;0;_"_s);
}

TEST_F(Tdm_kelmEvents, FiscalOperationsShowTheirDirection)
{
    seed();
    // Operation 1 is outgoing and 2 incoming, but the list is expected in the order 1102, 5102,
    // 5949, so incoming comes first. A null direction gives an empty text.
    db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, EST) VALUES "
            "(1, 1, '5102', 'S'), (1, 2, '1102', 'E'), (1, 3, '5949', NULL)"_s);
    login(1, 1);
    open();
    dm->adodtsCFO.Open();
    QStringList directions;
    for (dm->adodtsCFO.First(); !dm->adodtsCFO.Eof(); dm->adodtsCFO.Next())
        directions << dm->adodtsCFO.FieldByName(u"Desc_Est"_s).AsString();
    EXPECT_EQ(directions, (QStringList{u"Entradas"_s, u"Saídas"_s, QString()}));
}

TEST_F(Tdm_kelmEvents, APostedInstalmentReturnsTheOpenTermWindowToBrowsing)
{
    seed();
    login(1, 1);
    open();
    QList<commercial::InstalmentControls> applied;
    // The callback stands in for an open window and records what it is told; it refers to the
    // local list, so it must not stay registered once the test has ended.
    commercial::setOpenPaymentTermWindow(
        [&](const commercial::InstalmentControls &c) { applied << c; });
    dm->adodtsCPG.Open();
    dm->adodtsCPG_Itens.Open();
    ASSERT_EQ(dm->adodtsCPG_Itens.RecordCount(), 2);
    dm->adodtsCPG_Itens.Edit();
    dm->adodtsCPG_Itens.FieldByName(u"INTERVALO"_s).SetValue(45);
    dm->adodtsCPG_Itens.Post();
    // Cleared before the assertions on the result, so that a failure there cannot leave a callback
    // pointing to a list that is gone.
    commercial::setOpenPaymentTermWindow({});
    // One post must notify the window exactly once.
    ASSERT_EQ(applied.size(), 1);
    EXPECT_TRUE(applied[0].alterEnabled);
    EXPECT_TRUE(applied[0].gridReadOnly);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCPG_ITENS WHERE INTERVALO = 45"_s), 1);
}

TEST_F(Tdm_kelmEvents, ACustomersOverdueAndOpenInstalments)
{
    seed();
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 5, 'CLIENTE'), "
            "(2, 5, 'OUTRO')"_s);
    const QString title = u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, "
                          "DATA, SITUACAO) VALUES (?, 1, ?, 'DP', '1', 5, ?, ?)"_s;
    // Three titles for customer code 5: number 100 is open, 200 is settled, and 300 belongs to
    // company 2, where the same code is another customer.
    const QDateTime issued(QDate(2024, 1, 10), QTime(9, 0));
    db.exec(title, {1, 100, issued, u"A"_s});
    db.exec(title, {1, 200, issued, u"F"_s}); // settled title
    db.exec(title, {2, 300, issued, u"A"_s}); // another company's
    const QString instalment =
        u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, "
        "PARCELA, DT_VECTO, VR_PAR, DT_PAGTO) VALUES (?, 1, ?, 'DP', '1', ?, ?, ?, ?)"_s;
    // All due dates are counted from this moment, 1 March 2024. For title 100, instalment 1 fell
    // due on 20 February, instalment 2 on 25 February but was paid the day before, and instalment
    // 3 is due on 21 March.
    const QDateTime now(QDate(2024, 3, 1), QTime(12, 0));
    db.exec(instalment, {1, 100, 1, now.addDays(-10), 10.0, QVariant()});
    db.exec(instalment, {1, 100, 2, now.addDays(-5), 20.0, now.addDays(-6)}); // paid
    db.exec(instalment, {1, 100, 3, now.addDays(20), 30.0, QVariant()});
    db.exec(instalment, {1, 200, 1, now.addDays(-10), 40.0, QVariant()});
    db.exec(instalment, {2, 300, 1, now.addDays(-10), 50.0, QVariant()});
    login(1, 1);
    open();
    // The clock is fixed before the datasets open, as they compare due dates with the current
    // time; by the real date instalment 3 would count as overdue as well.
    dm->Connection().setFixedClock(now);
    for (db::Dataset *d : {&dm->tb_TitVcd, &dm->tb_TitAbe}) {
        // Only the customer is set here; the company comes from the login, which keeps the 50.00
        // of company 2 out.
        d->ParamByName(u"pCliCod"_s).SetValue(5);
        d->Open();
    }
    // Each amount is used once, so it identifies its row. Overdue keeps just 10.00: 20.00 is paid,
    // 40.00 belongs to a settled title and 30.00 is not yet due, which puts it alone in the other
    // list.
    ASSERT_EQ(dm->tb_TitVcd.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(dm->tb_TitVcd.FieldByName(u"VR_PAR"_s).AsFloat(), 10.0);
    ASSERT_EQ(dm->tb_TitAbe.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(dm->tb_TitAbe.FieldByName(u"VR_PAR"_s).AsFloat(), 30.0);
    EXPECT_EQ(dm->tb_TitAbe.FieldByName(u"TITULO"_s).AsInteger(), 100);
    // The issue date is stored on the title and not on the instalment, so this also checks that
    // the two are joined correctly.
    EXPECT_EQ(dm->tb_TitAbe.FieldByName(u"DATA"_s).AsDateTime(), issued);
}
