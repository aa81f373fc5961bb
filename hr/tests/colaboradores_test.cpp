/*
 * Exercises the saving, loading and searching of employees against the fixture's test database.
 * Most tests start from one valid record, change what they need and compare the refusal, the
 * record in memory and the rows in the tables. They cover the field checks, uniqueness within a
 * company, codes that run over all companies, the undoing of a failed save and two connections
 * saving at once. The clerks ana and anaOutra save into companies 1 and 2.
 */
#include "hr/colaboradores.h"
#include "hr/tests/rh_fixture.h"

#include "framework/core/errors.h"
#include "framework/db/db_error.h"
#include "framework/db/database.h"

#include "framework/testing/two_workstations.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <mutex>

using namespace tarvo;
using namespace tarvo::hr;
using namespace tarvo::hr::testing;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : RhFixture, ::testing::Test {
    // A record that passes the save's checks. Tests that save more than one employee in a company
    // vary the number and the CPF, so that only the intended one of the two collides.
    static ColaboradorRH valido(int registro = 15, const QString &cpf = u"12345678901"_s)
    {
        ColaboradorRH c;
        c.campos = {{u"NUMERO_REGISTRO"_s, registro},
                    {u"NOME"_s, u"JOAO DA SILVA"_s},
                    {u"CPF"_s, cpf},
                    {u"RG"_s, u"123456"_s},
                    {u"CTPS_NUMERO"_s, u"998877"_s},
                    {u"CTPS_SERIE"_s, 12},
                    {u"CTPS_UF"_s, u"SP"_s},
                    {u"CARGO"_s, u"VENDEDOR"_s},
                    {u"SETOR"_s, u"VENDAS"_s},
                    {u"SALARIO"_s, 2000.0},
                    {u"ATIVO"_s, u"S"_s},
                    {u"DATA_ADMISSAO"_s, QDateTime(QDate(2025, 2, 1), QTime(0, 0))}};
        return c;
    }

    // Counts the rows of all companies. The table name is joined into the statement, so pass fixed
    // names only.
    int conta(const QString &tabela)
    {
        QSqlQuery q = db.exec(u"SELECT COUNT(*) FROM "_s + tabela);
        q.next();
        return q.value(0).toInt();
    }
};

} // namespace

TEST_F(Fixture, RequiredFieldsAndDatesGiveTheirMessages)
{
    struct Caso {
        QString coluna;
        QVariant valor;
        QString mensagem;
    };
    // One day before the admission date that valido() sets, the nearest date that must be refused
    // as a dismissal.
    const QDateTime antes(QDate(2025, 1, 31), QTime(0, 0));
    // Each row spoils a single column. The last CPF has ten digits, one short of the eleven in the
    // valid record.
    const Caso casos[] = {
        {u"NUMERO_REGISTRO"_s, QVariant(), u"ANA, informe o Número do Registro do Colaborador."_s},
        {u"NOME"_s, u" "_s, u"ANA, informe o nome do Colaborador."_s},
        {u"CPF"_s, u""_s, u"ANA, informe o CPF."_s},
        {u"RG"_s, QVariant(), u"ANA, informe o RG."_s},
        {u"CTPS_SERIE"_s, QVariant(), u"ANA, informe a série referente ao C.T.P.S preenchido."_s},
        {u"CTPS_UF"_s, u""_s, u"ANA informe o UF referente ao C.T.P.S preenchido."_s},
        {u"SALARIO"_s, QVariant(), u"ANA, informe o salário do Colaborador."_s},
        {u"DATA_DEMISSAO"_s, antes,
         u"Validar data. \rData de Demissão menor que a data de Admissão."_s},
        {u"CPF"_s, u"1234567890"_s, u"CPF inválido"_s},
    };
    for (const Caso &caso : casos) {
        // A fresh record for each case, so that an earlier fault cannot answer for a later one.
        ColaboradorRH c = valido();
        c.campos[caso.coluna] = caso.valor;
        EXPECT_EQ(GravaColaborador(db, c, ana).mensagem, caso.mensagem) << caso.coluna.toStdString();
    }
    // Not one of the refused saves may have left a row.
    EXPECT_EQ(conta(u"RH_COLABORADORES"_s), 0);
}

TEST_F(Fixture, WorkCardRuleAcceptsTheRuralCardAlone)
{
    ColaboradorRH c = valido();
    // The series and UF of the ordinary card stay filled; without its number the card still counts
    // as not given.
    c.campos.remove(u"CTPS_NUMERO"_s);
    EXPECT_EQ(GravaColaborador(db, c, ana).mensagem,
              u"ANA, informe o C.T.P.S ou C.T.P.S (Rural)."_s);
    // Once the rural number is present the rule asks for the rest of that card. The series is
    // given too, so the missing UF is what gets reported.
    c.campos[u"CTPS_RURAL_NUMERO"_s] = u"5544"_s;
    c.campos[u"CTPS_RURAL_SERIE"_s] = 3;
    EXPECT_EQ(GravaColaborador(db, c, ana).mensagem,
              u"ANA informe o UF referente ao C.T.P.S (Rural) preenchido."_s);
    c.campos[u"CTPS_RURAL_UF"_s] = u"MG"_s;
    // Accepted although the ordinary card's number is still missing.
    EXPECT_TRUE(GravaColaborador(db, c, ana).aceita());
}

TEST_F(Fixture, PunctuatedCpfIsRefusedWithItsDigitsLeft)
{
    // Without its points this CPF has nine digits, so it is refused for its length, not for its
    // punctuation.
    ColaboradorRH c = valido(15, u"123.456.789"_s);
    const RecusaRH r = GravaColaborador(db, c, ana);
    EXPECT_EQ(r.mensagem, u"CPF inválido"_s);
    EXPECT_EQ(r.campo, u"CPF"_s);
    // The save changes the caller's record even when it refuses it: the points are already gone.
    EXPECT_EQ(c.campos.value(u"CPF"_s).toString(), u"123456789"_s);
}

TEST_F(Fixture, RegistrationNumberIsUniqueWithinTheCompany)
{
    ColaboradorRH primeiro = valido(15, u"11111111111"_s);
    ASSERT_TRUE(GravaColaborador(db, primeiro, ana).aceita());
    EXPECT_EQ(primeiro.codigo, 1);
    // The CPF differs, so only the registration number can be the cause of the refusal.
    ColaboradorRH outro = valido(15, u"22222222222"_s);
    const RecusaRH r = GravaColaborador(db, outro, ana);
    EXPECT_EQ(r.mensagem, u"Número de Registro já cadastrado para outro Colaborador.\rInsira um"
                          " novo Número de Registro."_s);
    // A refused record keeps code 0 and so remains a new one for the next attempt.
    EXPECT_EQ(outro.codigo, 0);
    // The reverse case: number 16 is free and only the CPF collides.
    ColaboradorRH mesmoCpf = valido(16, u"11111111111"_s);
    EXPECT_EQ(GravaColaborador(db, mesmoCpf, ana).mensagem,
              u"Encontrado outro Colaborador com o mesmo CPF. \rPor gentileza, valide o CPF"
              " inserido. "_s);
    // Another company may use both; the code runs over every company.
    ColaboradorRH outraEmpresa = valido(15, u"11111111111"_s);
    ASSERT_TRUE(GravaColaborador(db, outraEmpresa, anaOutra).aceita());
    EXPECT_EQ(outraEmpresa.codigo, 2);
    // Altering keeps its own number.
    primeiro.campos[u"NOME"_s] = u"JOAO SOUZA"_s;
    // The record now has code 1, so this is an alteration, and its own number and CPF must not
    // count as another employee's.
    EXPECT_TRUE(GravaColaborador(db, primeiro, ana).aceita());
}

TEST_F(Fixture, TheDatabaseRefusesADuplicateTheCheckDidNotSee)
{
    ColaboradorRH a = valido(15, u"11111111111"_s);
    ASSERT_TRUE(GravaColaborador(db, a, ana).aceita());
    // Plain inserts go round the rule's own check, leaving the table's constraints to refuse. This
    // one repeats number 15 with an unused CPF.
    EXPECT_THROW(db.exec(u"INSERT INTO RH_COLABORADORES (COD_EMP, COD_COLABORADOR,"
                         " NUMERO_REGISTRO, CPF) VALUES (1, 50, 15, '99999999999')"_s),
                 std::exception);
    try {
        // Now the number 99 is free and the CPF repeats. The try block is needed to inspect the
        // exception itself.
        db.exec(u"INSERT INTO RH_COLABORADORES (COD_EMP, COD_COLABORADOR, NUMERO_REGISTRO, CPF)"
                " VALUES (1, 51, 99, '11111111111')"_s);
        FAIL();
    } catch (const std::exception &e) {
        // The error must be recognised as a uniqueness violation, not merely as some failure.
        EXPECT_TRUE(db::isUniqueViolation(e));
    }
}

TEST_F(Fixture, EmployeeHistoriesNotesAndPhotoAreSavedUnderTheNewCode)
{
    // An employee coded 7 in company 2 makes 8 the next code, even for company 1.
    db.exec(u"INSERT INTO RH_COLABORADORES (COD_EMP, COD_COLABORADOR, NOME) VALUES (2, 7, 'X')"_s);
    ColaboradorRH c = valido();
    // The row carries no employee code; the save has to supply the new one, or the load further
    // down would not find it.
    c.historico(Historico::Ferias) << LinhaRH{{u"REGISTRO"_s, 1},
                                              {u"COD_EMP"_s, 1},
                                              {u"USU_CRIACAO"_s, u"ANA"_s}};
    c.historico(Historico::Documentos) << LinhaRH{{u"REGISTRO"_s, 1}, {u"TIPO_DOC"_s, 2},
                                                  {u"IMAGEM"_s, QByteArray("jpeg")}};
    // Both notes start with number 0, which marks them as not stored yet; the save numbers them 1
    // and 2 in list order.
    c.experiencias << NotaExperiencia{0, QDateTime(kHojeRH, QTime(9, 0)), u"BOM"_s, u"ANA MARIA"_s}
                   << NotaExperiencia{0, QDateTime(kHojeRH, QTime(9, 5)), u"OTIMO"_s,
                                      u"ANA MARIA"_s};
    // The length is given because the data is bytes, not text: two bytes above the ASCII range and
    // five letters make 7.
    c.foto = QByteArray("\xff\xd8photo", 7);
    ASSERT_TRUE(GravaColaborador(db, c, ana).aceita());
    EXPECT_EQ(c.codigo, 8);
    QSqlQuery q = db.exec(u"SELECT COD_MSG, MSG FROM RH_EXPERIENCIAS WHERE COD_COLABORADOR = 8"
                          " ORDER BY COD_MSG"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), u"OTIMO"_s);
    q.finish();
    EXPECT_EQ(CarregaImagemColaborador(db, 1, 8), QByteArray("\xff\xd8photo", 7));

    // Reading the record back shows that the histories and notes are tied to code 8, not just
    // present in their tables.
    std::optional<ColaboradorRH> lido = CarregaColaborador(db, 1, 8);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->historico(Historico::Ferias).size(), 1);
    EXPECT_EQ(lido->historico(Historico::Documentos).first().value(u"TIPO_DOC"_s).toInt(), 2);
    ASSERT_EQ(lido->experiencias.size(), 2);
    EXPECT_EQ(lido->experiencias.last().codMsg, 2);
    // A later save with no new note sends none; a removed history row goes.
    lido->historico(Historico::Ferias).clear();
    // The loaded notes already have their numbers, so saving again must keep two rows instead of
    // adding two more. The emptied leave list must remove its stored row, while the untouched
    // document stays.
    ASSERT_TRUE(GravaColaborador(db, *lido, ana).aceita());
    EXPECT_EQ(conta(u"RH_EXPERIENCIAS"_s), 2);
    EXPECT_EQ(conta(u"RH_FERIAS"_s), 0);
    EXPECT_EQ(conta(u"RH_DOCUMENTOS"_s), 1);
    // The code alone is not enough: the same 8 asked for under company 2 finds nothing.
    EXPECT_FALSE(CarregaColaborador(db, 2, 8));
}

TEST_F(Fixture, AFailureStoringThePhotoLeavesNoEmployeeAndNoHistoryRow)
{
    // The photo's table gone: its insert fails after the row and the histories were written.
    db.exec(u"DROP TABLE RH_COLABORADORES_IMAGENS"_s);
    ColaboradorRH c = valido();
    c.historico(Historico::Ferias) << LinhaRH{{u"REGISTRO"_s, 1}};
    c.historico(Historico::AltCargoSetor)
        << LinhaRH{{u"REGISTRO"_s, 1}, {u"ALT_CARGO"_s, u"VENDEDOR"_s}, {u"ALT_SETOR"_s, u"VENDAS"_s}};
    c.experiencias << NotaExperiencia{0, QDateTime(kHojeRH, QTime(9, 0)), u"BOM"_s, u"ANA"_s};
    c.foto = QByteArray("jpeg");
    // A try block instead of EXPECT_THROW, because the start of the message is checked too.
    try {
        GravaColaborador(db, c, ana);
        FAIL() << "the save went through";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(u"Erro ao salvar imagem do Colaborardo! Msg.Original: "_s))
            << e.message().toStdString();
    }
    // The record in memory must be put back as well. With a code left in it, a second attempt
    // would be taken for an alteration of an employee that does not exist.
    EXPECT_EQ(c.codigo, 0);
    EXPECT_EQ(c.experiencias.first().codMsg, 0);
    // The employee, both histories and the note were part of the same save, so all four tables
    // must be empty again.
    for (const QString &t : {u"RH_COLABORADORES"_s, u"RH_FERIAS"_s, u"RH_ALT_CARGO_SETOR"_s,
                             u"RH_EXPERIENCIAS"_s})
        EXPECT_EQ(conta(t), 0) << t.toStdString();
}

TEST_F(Fixture, AnotherCompanysEmployeeIsNeitherListedNorAltered)
{
    ColaboradorRH c = valido();
    // The save gives the record a code in company 2, so the last call below is an alteration
    // attempted from company 1.
    ASSERT_TRUE(GravaColaborador(db, c, anaOutra).aceita());
    EXPECT_EQ(PesquisaColaboradores(db, 1, u"NOME"_s, {}, false, true).size(), 0);
    EXPECT_EQ(PesquisaColaboradores(db, 2, u"NOME"_s, u"JOAO"_s, true, false).size(), 1);
    // This throws instead of returning a refusal, unlike the field checks.
    EXPECT_THROW(GravaColaborador(db, c, ana), Error);
}

TEST_F(Fixture, TwoWorkstationsSavingTheSameRegistrationNumberKeepOneAndReferTheOther)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections at once need the shared server";
    std::mutex m;
    QStringList recusas;
    QList<int> codigos;
    // The two CPFs differ, so the shared number 15 is the only thing that can collide.
    tarvo::testing::onTwoWorkstations(t, u"colaborador"_s, [&](int i, db::Database &conexao) {
        ColaboradorRH c = valido(15, i == 0 ? u"11111111111"_s : u"22222222222"_s);
        const RecusaRH r = GravaColaborador(conexao, c, ana);
        // Both threads add to the same two lists. The lock is taken only after the save, so the
        // saves themselves can still overlap.
        std::lock_guard lock(m);
        if (r.aceita())
            codigos << c.codigo;
        else
            recusas << r.mensagem;
    });
    // Which workstation wins is not fixed, so the test asks only for one code and one refusal.
    EXPECT_EQ(codigos.size(), 1);
    // The loser must get the ordinary message, even if its own check ran before the other row was
    // visible; a database error must not reach the clerk.
    EXPECT_EQ(recusas, QStringList{u"Número de Registro já cadastrado para outro Colaborador.\r"
                                   "Insira um novo Número de Registro."_s});
    EXPECT_EQ(conta(u"RH_COLABORADORES"_s), 1);
}
