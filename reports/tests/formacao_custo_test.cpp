// Cost appropriations and formations: the system's five kept as they are, a user code from 6,
// an appropriation in use kept, an account linked to one formation only, rows without an
// account dropped, and a failing audit record rolling the whole save back.
#include "reports/formacao_custo.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "treasury/treasury_schema.h"

#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// The t member is declared before db because db is a reference taken from it. Members are built in
// declaration order, so the reverse order would read t before it exists.
struct FormacaoCustoTest : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, treasury::registerTreasurySchema,
                                    payables::registerPayablesSchema}};
    db::Database &db = t.db();

    // Companies 1 and 2 are both seeded, which lets the tests tell a rule kept per company from
    // one that spans the whole table.
    FormacaoCustoTest()
    {
        SemeiaApropriacoesCusto(db, 1);
        SemeiaApropriacoesCusto(db, 2);
        SemeiaApropriacoesCusto(db, 1); // seeding twice adds nothing
    }
    // A null or non-numeric result also becomes 0 here, so the helper suits COUNT queries, which
    // return a number even when no row matches.
    int conta(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
    // Runs the call and returns the text of the Error it throws, or an empty string when it
    // finishes. Exceptions of other types are not caught and fail the test.
    QString erro(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
    // Builds a formation in memory without saving it. codCusto keeps its default, which makes a
    // save a new formation, and an account of 0 stands for a row whose account was cleared.
    FormacaoCusto formacao(int aprop, QList<int> contas, int empresa = 1)
    {
        FormacaoCusto f;
        f.empresa = empresa;
        f.codApropCusto = aprop;
        for (int c : contas)
            f.contas << ContaFormacaoCusto{c, 2.5};
        return f;
    }
};

TEST_F(FormacaoCustoTest, TheSystemsAppropriationsStayAndUserCodesStartAtSix)
{
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CT_APROPRIACAO_CUSTO WHERE COD_EMP = 1"_s), 5);
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM CT_APROPRIACAO_CUSTO WHERE COD_EMP = 2 AND"
                        " COD_APROP_CUSTO = 5"_s)
                  .toString(),
              u"DESPESAS COMERCIAIS"_s);
    // Code 5 is the last of the system's codes, the edge of the protected range. The save refuses
    // by throwing, while RecusaExclusaoApropriacao returns its refusal as text.
    EXPECT_EQ(erro([&] { GravaApropriacaoCusto(db, {1, 5, u"OUTRA"_s}, u"ANA"_s); }),
              u"Apropriação de Custo padrão do sistema, impossível alterá-la."_s);
    EXPECT_EQ(RecusaExclusaoApropriacao(db, 1, 5),
              u"Apropriação de Custo padrão do sistema, impossível exclui-lá."_s);
    // A code of nullopt asks for the next free one. Numbering runs per company, so company 2 also
    // receives 6 after company 1 has taken it.
    const int seis = GravaApropriacaoCusto(db, {1, std::nullopt, u"FRETES"_s}, u"ANA"_s);
    EXPECT_EQ(seis, 6);
    EXPECT_EQ(GravaApropriacaoCusto(db, {2, std::nullopt, u"FRETES"_s}, u"ANA"_s), 6);
    // One record for each of the two inserts that succeeded: neither the seeding nor the refused
    // change of code 5 is logged.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'CT_APROPRIACAO_CUSTO'"_s),
              2);
    // In use by a formation of the company: kept; another company's use does not count.
    GravaFormacaoCusto(db, formacao(6, {31111}, 2), u"ANA"_s);
    // An empty answer means deletion is allowed, but nothing is deleted by asking, so
    // appropriation 6 is still there to be linked next.
    EXPECT_EQ(RecusaExclusaoApropriacao(db, 1, 6), QString());
    GravaFormacaoCusto(db, formacao(6, {31112}), u"ANA"_s);
    EXPECT_EQ(erro([&] { ExcluiApropriacaoCusto(db, 1, 6); }),
              u"Apropriação de custo está vinculada à um ou mais formações de custo. Exclusão "
              "não permitida!"_s);
    // 26 characters is one more than the limit.
    EXPECT_EQ(erro([&] { GravaApropriacaoCusto(db, {1, std::nullopt, QString(26, u'X')}, u"A"_s); }),
              u"Descrição: no máximo 25 caracteres."_s);
}

TEST_F(FormacaoCustoTest, AnAccountBelongsToOneFormationOfTheCompany)
{
    const int custo = GravaFormacaoCusto(db, formacao(3, {31111, 0, 31112}), u"ANA"_s);
    // The row whose account was cleared is gone; the next is still linked and logged.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CT_CUSTO_CONTARESULTADO WHERE COD_CUSTO = ?"_s, {custo}),
              2);
    // The log gets one record per account row kept, so the dropped row leaves no trace there
    // either.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA ="
                    " 'CT_CUSTO_CONTARESULTADO'"_s),
              2);
    // Account 31113 is free and 31111 is taken, so the conflict sits at index 1.
    // VerificaContaFormacao looks at the one row it is given, ValidaFormacaoCusto walks the
    // formation and reports that index in linha, and the save throws the same text.
    FormacaoCusto outra = formacao(4, {31113, 31111});
    EXPECT_EQ(VerificaContaFormacao(db, outra, 1).mensagem,
              u"Conta de resultado já vinculada a uma formação de custo."_s);
    EXPECT_EQ(ValidaFormacaoCusto(db, outra).linha, 1);
    EXPECT_EQ(erro([&] { GravaFormacaoCusto(db, outra, u"ANA"_s); }),
              u"Conta de resultado já vinculada a uma formação de custo."_s);
    // Row 2 now repeats row 0 of the same formation, which has a message of its own, apart from
    // the one for an account held by another formation.
    outra.contas << ContaFormacaoCusto{31113, 0};
    EXPECT_EQ(VerificaContaFormacao(db, outra, 2).mensagem, u"Conta de resultado já cadastrada!"_s);
    // The row check refuses an account of 0, although the save above accepted such a row and
    // dropped it.
    outra.contas[2].conta = 0;
    EXPECT_EQ(VerificaContaFormacao(db, outra, 2).mensagem, u"Informe uma conta de resultado."_s);
    // Appropriation 3 already has its formation in company 1, and this is reported even when no
    // accounts are given. Appropriation 0 below counts as none chosen.
    EXPECT_EQ(ValidaFormacaoCusto(db, formacao(3, {})).mensagem,
              u"Apropriação de custo já cadastrada."_s);
    EXPECT_EQ(ValidaFormacaoCusto(db, formacao(0, {})).mensagem,
              u"Informe uma apropriação de custo"_s);
    // The formation's own accounts pass when it is edited.
    FormacaoCusto mesma = formacao(3, {31112});
    // The code marks this as an edit of the saved formation. Without it, appropriation 3 and
    // account 31112 would both be refused as already taken.
    mesma.codCusto = custo;
    EXPECT_TRUE(ValidaFormacaoCusto(db, mesma).vazia());
    // An edit replaces the linked accounts: 31111 and 31112 were stored, and only 31112 remains.
    GravaFormacaoCusto(db, mesma, u"BIA"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CT_CUSTO_CONTARESULTADO WHERE COD_CUSTO = ?"_s, {custo}),
              1);
    EXPECT_EQ(RecusaExclusaoFormacao(), u"Não é possível excluir uma formação de custo."_s);
}

TEST_F(FormacaoCustoTest, AFailingAuditRecordRollsTheSaveBack)
{
    // The failure stays in force while this object lives, so it meets both saves below.
    tarvo::testing::FalhaAoGravar falha(db, u"TLOG_CADASTRO"_s, u"disco cheio"_s);
    const QString e = erro([&] { GravaFormacaoCusto(db, formacao(2, {31111}), u"ANA"_s); });
    EXPECT_TRUE(e.startsWith(u"Erro ao salvar log de alterações! Msg.Original: "_s)) << e.toStdString();
    // The header and its account rows must both be gone, which requires the log to be written in
    // the same transaction as they are.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CT_CUSTO"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CT_CUSTO_CONTARESULTADO"_s), 0);
    EXPECT_FALSE(erro([&] { GravaApropriacaoCusto(db, {1, std::nullopt, u"X"_s}, u"ANA"_s); })
                     .isEmpty());
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CT_APROPRIACAO_CUSTO WHERE COD_EMP = 1"_s), 5);
}

// Two workstations linking the same account to two formations at once: the second waits for
// the first and is then refused.
TEST_F(FormacaoCustoTest, TwoConnectionsLinkingOneAccountLinkItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row lock is PostgreSQL's";
    // The second thread opens its own connection to the same database from these settings, since a
    // Qt SQL connection belongs to the thread that created it.
    const db::ConnectionSettings settings = t.settings();
    std::atomic<bool> comecou{false};
    // A plain string is enough because the second thread writes it and this one reads it only
    // after the join.
    QString segunda;
    std::thread outra;
    {
        // The outer transaction keeps the first save uncommitted, and its lock held, while the
        // second thread tries to link the same account.
        db::Transaction tx(db);
        GravaFormacaoCusto(db, formacao(3, {31111}), u"ANA"_s);
        outra = std::thread([&] {
            auto conn = db::Database::open(settings, u"segunda"_s);
            // The flag is raised before the save, so it tells that the second thread is about to
            // start, not that it is already waiting. The 300 ms pause after the loop gives it time
            // to reach the lock.
            comecou = true;
            segunda = erro([&] { GravaFormacaoCusto(*conn, formacao(4, {31111}), u"BIA"_s); });
        });
        while (!comecou)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tx.commit();
    }
    // The join has to follow the commit: waiting for the second thread with the transaction still
    // open would leave each side waiting for the other.
    outra.join();
    // The second formation uses appropriation 4, not 3, so the refusal can come only from the
    // shared account.
    EXPECT_EQ(segunda, u"Conta de resultado já vinculada a uma formação de custo."_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CT_CUSTO_CONTARESULTADO WHERE COD_CONTARESULT = 31111"_s),
              1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CT_CUSTO"_s), 1);
}

TEST_F(FormacaoCustoTest, TheExpenseSearchListsTheCompanysAccounts)
{
    db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES (1, 50, 'ALUGUEL'),"
            " (1, 150, 'ENERGIA'), (2, 51, 'ALUGUEL OUTRA')"_s);
    // Codes are joined in the order returned, so the expected strings check the sort as well. The
    // flags choose search by code or description, partial match, and all accounts regardless of
    // the text.
    const auto contas = [&](bool codigo, const QString &t, bool semelhanca, bool todos) {
        const db::RowSet r = PesquisaContasDespesa(db, 1, codigo, t, semelhanca, todos);
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_CONTA"_s).toString();
        return out.join(u',');
    };
    EXPECT_EQ(contas(true, u"50"_s, false, false), u"50"_s);
    // A partial match looks inside the code, so 50 also finds 150.
    EXPECT_EQ(contas(true, u"50"_s, true, false), u"50,150"_s);
    // Lower case finds ALUGUEL, and company 2's similar account 51 stays out.
    EXPECT_EQ(contas(false, u"alug"_s, true, false), u"50"_s);
    EXPECT_EQ(contas(false, u"ALUGUEL"_s, false, false), u"50"_s);
    EXPECT_EQ(contas(false, u"XYZ"_s, true, true), u"50,150"_s); // every account of the company
}

// The typed text is data: LIKE's own characters match only themselves, and quotes, ";" and
// "--" neither break the statement nor widen the search.
TEST_F(FormacaoCustoTest, TheExpenseSearchTakesTypedTextLiterally)
{
    // Accounts 60 and 61, like 62 and 63, differ only where the first holds % or _. A wildcard
    // reading of "5%" would return 60 and 61 instead of 60 alone.
    db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
            " (1, 60, 'TAXA 5% A'), (1, 61, 'TAXA 5X A'), (1, 62, 'FRETE_B'), (1, 63, 'FRETEXB'),"
            " (1, 64, 'D''ARC; -- FIM')"_s);
    // An empty contas means that no row may match. By code, "6_" read as a pattern would find all
    // five accounts.
    const struct {
        bool codigo;
        QString texto;
        bool semelhanca;
        QString contas;
    } casos[] = {
        {false, u"5%"_s, true, u"60"_s},       {false, u"frete_"_s, true, u"62"_s},
        {false, u"_"_s, true, u"62"_s},        {false, u"d'arc"_s, true, u"64"_s},
        {false, u"; --"_s, true, u"64"_s},     {false, u"' OR '1' = '1"_s, true, QString()},
        {false, u"d'arc; -- fim"_s, false, u"64"_s}, {true, u"6_"_s, true, QString()},
        {true, u"6%"_s, true, QString()},
    };
    for (const auto &c : casos) {
        const db::RowSet r = PesquisaContasDespesa(db, 1, c.codigo, c.texto, c.semelhanca, false);
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_CONTA"_s).toString();
        EXPECT_EQ(out.join(u','), c.contas) << c.texto.toStdString();
    }
}

} // namespace
