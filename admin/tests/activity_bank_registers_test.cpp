/*
 * Checks the rules for saving and deleting activities and banks, calling the register functions as
 * user ana in company 1. The shared fixture supplies the database, the user and the refusal
 * helper, which gives back the message of a refused operation or an empty string when it went
 * through. Records that block a change, such as customers and wallets, are inserted by plain SQL,
 * so that each refusal has one known cause.
 */
#include "admin/cadastro_atividades_bancos.h"
#include "admin/tests/master_registers_fixture.h"

using namespace tarvo;
using namespace tarvo::admin;
using namespace Qt::StringLiterals;

namespace {

struct ActivityBankRegisters : admin::testing::MasterRegisters {
    // Grants both rights before any test body runs; googletest builds a new fixture for each test,
    // so no grant is carried from one to another.
    ActivityBankRegisters()
    {
        concede(DireitoCadastroAtividades());
        concede(DireitoCadastroBancos());
    }
    // Saves a bank and returns the refusal text, empty on success. An empty anterior stands for a
    // new bank; otherwise it is the number the bank has now, and numero the one it is to get.
    QString banco(const QString &anterior, const QString &numero, const QString &nome = u"BANCO"_s)
    {
        return refusal([&] { GravaBanco(db, {anterior, numero, nome, u"N"_s}, 1, ana); });
    }
};

} // namespace

TEST_F(ActivityBankRegisters, ANewActivityTakesTheNextCodeOfTheWholeTable)
{
    // Code 40 belongs to company 2, yet the new activity of company 1 gets 41: codes are counted
    // over the whole table, not per company.
    db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (2, 40, 'BAR')"_s);
    const int codigo = GravaAtividade(db, {{}, u"MERCADO"_s, 12, {}}, 1, ana);
    EXPECT_EQ(codigo, 41);
    EXPECT_EQ(db.scalar(u"SELECT COD_ATIV_INTG_NEOGRID FROM TATIVIDADES WHERE COD_ATIV = 41"_s)
                  .toInt(),
              12);
    // An integration code left out is stored as NULL, not as 0.
    EXPECT_TRUE(
        db.scalar(u"SELECT COD_ATIV_INTG_DORI FROM TATIVIDADES WHERE COD_ATIV = 41"_s).isNull());
}

TEST_F(ActivityBankRegisters, AnActivityACustomerHasIsNotDeleted)
{
    const int usada = GravaAtividade(db, {{}, u"MERCADO"_s, {}, {}}, 1, ana);
    const int livre = GravaAtividade(db, {{}, u"PADARIA"_s, {}, {}}, 1, ana);
    // Only the first activity gets a customer, so the two deletions below differ in nothing but
    // that link.
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, ATIVIDADE) VALUES (1, 1, ?)"_s, {usada});
    EXPECT_EQ(refusal([&] { ExcluiAtividade(db, 1, usada, ana); }),
              u"Existe um cliente vinculado à essa atividade! Exclusão não permitida!"_s);
    ExcluiAtividade(db, 1, livre, ana);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TATIVIDADES"_s), 1);
}

TEST_F(ActivityBankRegisters, ABankNumberIsThreeDigits)
{
    // The cases share one database and their order matters: the fourth saves 033, which makes the
    // fifth a duplicate. The padded 33 is four characters long but is still refused, and 3A3 shows
    // that three characters are not enough unless they are digits.
    const struct {
        const char16_t *numero, *recusa;
    } casos[] = {{u"33", u"Número do banco deve conter 3 caracteres!"},
                 {u" 33 ", u"Número do banco deve conter 3 caracteres!"},
                 {u"3A3", u"Número do banco deve conter 3 caracteres!"},
                 {u"033", u""},
                 {u"033", u"Banco 033 já cadastrado!"}};
    for (const auto &c : casos)
        EXPECT_EQ(banco({}, QString::fromUtf16(c.numero)), QString::fromUtf16(c.recusa))
            << QString::fromUtf16(c.numero).toStdString();
}

TEST_F(ActivityBankRegisters, ANumberWalletsOrBoletoParametersUseIsNotChanged)
{
    ASSERT_EQ(banco({}, u"001"_s), QString());
    ASSERT_EQ(banco({}, u"341"_s), QString());
    // Bank 001 gets only a wallet and bank 341 only a boleto parameter, so each of the two
    // messages is tested on its own.
    db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR) VALUES (1, '001', '1')"_s);
    db.exec(u"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN) VALUES"
            " (1, 1, 1, 'BOL', '341')"_s);
    EXPECT_EQ(banco(u"001"_s, u"237"_s),
              u"Existe uma carteira de cobrança vinculada à esse banco! Alteração não permitida!"_s);
    EXPECT_EQ(banco(u"341"_s, u"237"_s),
              u"Existe um parâmetro de boleto vinculado à esse banco! Alteração não permitida!"_s);
    // Keeping the number is allowed even for a bank in use: only the name changes, and the wallet
    // still points to 001.
    EXPECT_EQ(banco(u"001"_s, u"001"_s, u"BANCO DO BRASIL"_s), QString());
    EXPECT_EQ(db.scalar(u"SELECT NOME FROM CB_BANCOB WHERE COD_BAN = '001'"_s).toString(),
              u"BANCO DO BRASIL"_s);
    EXPECT_EQ(refusal([&] { ExcluiBanco(db, 1, u"001"_s, ana); }),
              u"Existe uma carteira de cobrança vinculada à esse banco! Exclusão não permitida!"_s);
    EXPECT_EQ(refusal([&] { ExcluiBanco(db, 1, u"341"_s, ana); }),
              u"Existe um parâmetro de boleto vinculado à esse banco! Exclusão não permitida!"_s);
    // The seven calls above, four of them refused, leave a single change-log row for the table.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = 'CB_BANCOB'"_s), 1);
}
