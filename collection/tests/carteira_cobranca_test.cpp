/*
 * Checks how a collection portfolio is saved, deleted, unlocked and validated, mostly by calling
 * free functions and reading the tables back afterwards. Tests that need a database build their
 * own Fixture, so the rows one test writes are not what the next one starts from. The field, fund
 * and CNPJ checks take plain values and run without a database. Many refusals are compared with
 * the full Portuguese message, so rewording one of them breaks a test here. The last test also
 * covers the numeric limits that the save applies to portfolios of the own engine.
 */
#include "collection/carteira_cobranca.h"
#include "collection/collection_schema.h"
#include "collection/opcoes_carteira.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "receivables/receivables_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: portfolio 033/101 with one entry; a boleto parameter of payment term 4 uses
// portfolio code 101 with bank 033; users 7 (password "certa", holds the unlock right) and 8
// (password "outra", without it); title 10 of branch 1.
struct Fixture {
    // Must stay declared before db: members are initialised in declaration order, and db is a
    // reference obtained from this object.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    receivables::registerReceivablesSchema, registerCollectionSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        // Has to come before the hashPassword calls below, so that both stored hashes are made
        // under the minimum limits.
        setPasswordHashLimits(minimumPasswordHashLimits());
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO) VALUES"
                " (1, '033', '101', 'SANTANDER')"_s);
        // This single entry is what the failed edit must leave in place and what the deletion must
        // take away.
        db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG) VALUES"
                " (1, '033', '101', 'Sofisa')"_s);
        // The link check finds this row. It belongs to company 1, so the same question asked for
        // company 2 finds no link.
        db.exec(u"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR)"
                " VALUES (1, 4, 1, 'DM', '033', '101')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, SENHA, NOME) VALUES"
                " (1, 7, ?, 'ANA'), (1, 8, ?, 'RUI')"_s,
                {hashPassword(u"certa"_s), hashPassword(u"outra"_s)});
        // The right is seeded first and then granted through the three keys of the same
        // MenuRoutine, so the grant cannot drift from the routine that was seeded. User 8 gets no
        // row here and therefore lacks the right.
        seedDireitoDesbloqueioCarteira(db);
        const app::MenuRoutine d = direitoDesbloqueioCarteira();
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, ?, ?, ?, 'S', 'S', 'S')"_s,
                {d.system, d.menu, d.item});
        // Seller 5 is the value to watch: the dynamic text test tries to turn it into 99 and
        // expects to find 5 at the end.
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_VEND)"
                " VALUES (1, 1, 10, 'DM', '1', 5)"_s);
    }

    // Meant for COUNT queries, which give one row even when nothing matches. A value that is no
    // number would also read as 0.
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
};

// The defaults are checked from two sides: ten columns must hold the listed values, and every key
// in the map must be a column known to ColunasCarteira, so a misspelt default fails even if it is
// not among the ten.
TEST(CarteiraCobranca, ANewPortfolioStartsWithTheRegisterDefaults)
{
    const QVariantMap v = ValoresNovaCarteira();
    const QList<std::pair<QString, QVariant>> esperados{
        {u"TIPO_IMPRESSAO"_s, u"ACBR"_s},  {u"LAYOUT_ARQ_REM"_s, u"CNAB400"_s},
        {u"TIPODOCCOB"_s, u"DM"_s},        {u"EXTREMESSA"_s, u".TXT"_s},
        {u"EXTREMESSAPOSCAP"_s, u".OK"_s}, {u"SEQ_REMESSA"_s, 1},
        {u"MARG_SUP_BOLETO"_s, 5},         {u"NOVO_MODELO_CAP"_s, u"S"_s},
        {u"TIPO_COBRANCA"_s, u"I"_s},      {u"CARAC_TITULO"_s, u"tcSimples"_s}};
    for (const auto &[coluna, valor] : esperados) {
        // A missing key gives an invalid QVariant, which differs from the expected values, so a
        // dropped default fails just like a wrong one.
        EXPECT_EQ(v.value(coluna), valor) << coluna.toStdString();
    }
    for (const QString &coluna : v.keys()) {
        EXPECT_TRUE(ColunasCarteira().contains(coluna)) << coluna.toStdString();
    }
}

// Deletion is refused as soon as the portfolio code is in use, whatever the bank. A change is
// refused only if the bank passed in differs from the parameter's: 101 with 033 may be altered,
// 101 with 237 may not.
TEST(CarteiraCobranca, ABoletoParameterBlocksDeletionAndABankChangeOnly)
{
    Fixture f;
    const QString exclusao = u"Existe um parâmetro de boleto vinculado à essa carteira de"
                             " cobrança! Exclusão não permitida!"_s;
    const QString alteracao = u"Existe um parâmetro de boleto vinculado à essa carteira de"
                              " cobrança! Alteração não permitida!"_s;
    struct Caso {
        QString carteira;
        QString banco;
        ModoVinculo modo;
        // No value means that the check raises no objection; it is not the same as an empty
        // message.
        std::optional<QString> mensagem;
    };
    const QList<Caso> casos{
        {u"101"_s, u"033"_s, ModoVinculo::Exclusao, exclusao},
        // Matched by code only: another bank's portfolio 101 is still linked.
        {u"101"_s, u"237"_s, ModoVinculo::Exclusao, exclusao},
        {u" 101 "_s, u"033"_s, ModoVinculo::Alteracao, std::nullopt},
        {u"101"_s, u"237"_s, ModoVinculo::Alteracao, alteracao},
        {u"102"_s, u"033"_s, ModoVinculo::Exclusao, std::nullopt},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(VerificaVinculoCarteira(f.db, 1, c.carteira, c.banco, c.modo), c.mensagem)
            << c.carteira.toStdString() << " " << c.banco.toStdString();
    }
    // The company takes part in the match: the pair 033/101 that is refused for company 1 is free
    // for company 2.
    EXPECT_EQ(VerificaVinculoCarteira(f.db, 2, u"101"_s, u"033"_s, ModoVinculo::Exclusao),
              std::nullopt);
}

TEST(CarteiraCobranca, TheRowAndItsEntriesAreWrittenTogetherUnderTheFinalKey)
{
    Fixture f;
    QVariantMap v = ValoresNovaCarteira();
    v[u"DESCRICAO"_s] = u"BRADESCO FIDC"_s;
    // No old key means a new portfolio. The bank and portfolio codes are given in the key
    // argument; the test does not put them in the value map.
    GravaCarteira(f.db, std::nullopt, {1, u"237"_s, u"009"_s}, v,
                  {u"AddBancoBo=237-2"_s, u"TamanhoMaximoNossoNum.11"_s});
    // The 1 comes from the defaults map, which shows that columns the test did not touch are
    // written too.
    EXPECT_EQ(f.db.scalar(u"SELECT SEQ_REMESSA FROM CB_CARCOB WHERE COD_BAN = '237'"_s).toInt(), 1);
    EXPECT_EQ(EntradasCarteira(f.db, {1, u"237"_s, u"009"_s}),
              (QStringList{u"AddBancoBo=237-2"_s, u"TamanhoMaximoNossoNum.11"_s}));

    // A changed key carries its entries along.
    GravaCarteira(f.db, ChaveCarteira{1, u"237"_s, u"009"_s}, {1, u"237"_s, u"010"_s},
                  {{u"DESCRICAO"_s, u"BRADESCO 2"_s}}, {u"EnviarNumParcela"_s});
    // The entry list replaces the old one and is not merged with it: after the move from 009 to
    // 010 nothing remains under 009, and 010 holds just the one entry passed in the second save.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CB_CONFIG_ADIC WHERE COD_CAR = '009'"_s), 0);
    EXPECT_EQ(EntradasCarteira(f.db, {1, u"237"_s, u"010"_s}), QStringList{u"EnviarNumParcela"_s});
}

// The failure comes partway through the save, so the empty counts and the unchanged row hold only
// if the portfolio and its entries are written as one unit. Splitting the save into separate
// commits would break both halves of this test.
TEST(CarteiraCobranca, AFailureOnTheSecondEntryLeavesNeitherTheRowNorItsEntries)
{
    Fixture f;
    // The same entry twice: the second breaks the table's key.
    EXPECT_ANY_THROW(GravaCarteira(f.db, std::nullopt, {1, u"341"_s, u"112"_s},
                                   ValoresNovaCarteira(), {u"Sofisa"_s, u"Sofisa"_s}));
    // Counted by bank because the fixture already has a 033 portfolio with an entry, so counts
    // over the whole tables would not be 0.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CB_CARCOB WHERE COD_BAN = '341'"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CB_CONFIG_ADIC WHERE COD_BAN = '341'"_s), 0);

    // On an edit the row and its old entries stay as they were.
    EXPECT_ANY_THROW(GravaCarteira(f.db, ChaveCarteira{1, u"033"_s, u"101"_s},
                                   {1, u"033"_s, u"101"_s}, {{u"DESCRICAO"_s, u"OUTRA"_s}},
                                   {u"Msg=1"_s, u"Msg=1"_s}));
    // Old and new key are equal here, so this is an edit in place. Neither the description OUTRA
    // nor the first Msg=1 may survive, and the replaced entry Sofisa must still be there.
    EXPECT_EQ(f.db.scalar(u"SELECT DESCRICAO FROM CB_CARCOB WHERE COD_CAR = '101'"_s).toString(),
              u"SANTANDER"_s);
    EXPECT_EQ(EntradasCarteira(f.db, {1, u"033"_s, u"101"_s}), QStringList{u"Sofisa"_s});
}

// The save checks two places: the additional entries and the column OUT_DAD_CONF2. The first case
// has a faulty entry and an empty column, the second a harmless entry and the column value 7A.
TEST(CarteiraCobranca, EntriesTheReturnCaptureCannotReadAreRefusedAtTheSave)
{
    Fixture f;
    struct Caso {
        const char *banco;
        const char *dados2;
        const char *entrada;
        // Text that the error message must contain. In the second case it is the column's value
        // and not the entry, so the user is pointed to the right field.
        const char *nomeado;
    };
    for (const Caso &c : {Caso{"341", "", "POSICAONOSSONUMERO.X.6", "POSICAONOSSONUMERO.X.6"},
                          Caso{"033", "7A", "Sofisa", "7A"}}) {
        SCOPED_TRACE(c.entrada);
        QVariantMap v = ValoresNovaCarteira();
        v[u"OUT_DAD_CONF2"_s] = QString::fromLatin1(c.dados2);
        // Written as try and catch because the message itself is examined. If the save goes
        // through, ADD_FAILURE reports it, and the count below then finds the row as well.
        try {
            GravaCarteira(f.db, std::nullopt, {1, QString::fromLatin1(c.banco), u"777"_s}, v,
                          {QString::fromLatin1(c.entrada)});
            ADD_FAILURE() << "saved";
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromLatin1(c.nomeado)))
                << e.what();
        }
        // Both cases use portfolio code 777 in the same database, so a row left behind by the
        // first would also be counted in the second.
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CB_CARCOB WHERE COD_CAR = '777'"_s), 0);
    }
}

TEST(CarteiraCobranca, DeletionTakesTheEntriesAlong)
{
    Fixture f;
    // This succeeds although the fixture's boleto parameter still uses code 101. The deletion does
    // not consult that link, so a caller that wants the refusal has to ask VerificaVinculoCarteira
    // beforehand.
    EXPECT_TRUE(ExcluiCarteira(f.db, {1, u"033"_s, u"101"_s}));
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CB_CARCOB"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CB_CONFIG_ADIC"_s), 0);
    // Deleting a portfolio that is already gone is reported as false and not as an exception.
    EXPECT_FALSE(ExcluiCarteira(f.db, {1, u"033"_s, u"101"_s}));
}

// A missing right is reported ahead of anything about the password: user 8 types the correct one
// and still gets SemDireito, as does user 9, who has no row at all.
TEST(CarteiraCobranca, UnlockNeedsTheRightAndTheUsersOwnPassword)
{
    Fixture f;
    struct Caso {
        int usuario;
        QString senha;
        ResultadoDesbloqueio esperado;
    };
    // User 7 fails with CERTA because case counts, and with outra because that is user 8's
    // password. Both come back as SenhaInvalida since user 7 does hold the right.
    const QList<Caso> casos{
        {7, u"certa"_s, ResultadoDesbloqueio::Concedido},
        {7, u"CERTA"_s, ResultadoDesbloqueio::SenhaInvalida},
        {7, u"outra"_s, ResultadoDesbloqueio::SenhaInvalida},
        // Another user's password never unlocks, nor does one's own without the right.
        {8, u"outra"_s, ResultadoDesbloqueio::SemDireito},
        {9, u""_s, ResultadoDesbloqueio::SemDireito},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(DesbloqueiaCarteira(f.db, 1, c.usuario, c.senha), c.esperado)
            << c.usuario << " " << c.senha.toStdString();
    }
    // The right is of one company.
    EXPECT_EQ(DesbloqueiaCarteira(f.db, 2, 7, u"certa"_s), ResultadoDesbloqueio::SemDireito);
}

// A text passes two stages. The keyword check answers with fixed messages; what gets through is
// executed, and a failure there comes back with the prefix "Ocorreu um erro". Both UPDATE texts
// are expected to reach the second stage, so the read-only run must stay even if the keywords are
// extended.
TEST(CarteiraCobranca, TheDynamicTextIsCheckedByKeywordsThenRunReadOnly)
{
    Fixture f;
    // Holds the table name and all five parameters that the minimum check asks for, so texts
    // ending in it differ only in their leading part.
    const QString where = u" FROM CR_TITULO TIT WHERE TIT.COD_EMP = :PCOD_EMP AND TIT.COD_DIV ="
                          " :PCOD_DIV AND TIT.TITULO = :PTITULO AND TIT.SERIE = :PSERIE AND"
                          " TIT.TIPO = :PTIPO"_s;
    // The carriage returns are part of the message and are compared literally.
    const QString minimos = u"Instrução não contém os dados mínimos: \rTabela = CR_TITULO e"
                            " \rParâmetros = :pCOD_EMP,:pCOD_DIV,:pTITULO,:pSERIE,:pTIPO"_s;
    struct Caso {
        QString texto;
        QString mensagem; // empty: accepted; "*" the runner's refusal
    };
    // An empty text is accepted, and so is one entirely in lower case, parameter names included.
    // SELECT * counts as an invalid command. The text with only :PCOD_EMP lacks four of the five
    // parameters and gets the minimum message. The first UPDATE names all five and ends in OR 1 =
    // 1, so it would hit title 10 if it were allowed to write.
    const QList<Caso> casos{
        {QString(), QString()},
        {u"SELECT TIT.TITULO"_s + where, QString()},
        {(u"select tit.titulo"_s + where).toLower(), QString()},
        {u"SELECT *"_s + where, u"Instrução contém comandos inválidos"_s},
        {u"DELETE FROM X"_s + where, u"Instrução contém comandos inválidos"_s},
        {u"SELECT 1 FROM CR_TITULO WHERE COD_EMP = :PCOD_EMP"_s, minimos},
        {u"UPDATE\nCR_TITULO SET COD_VEND = 99 WHERE COD_EMP = :PCOD_EMP OR COD_DIV = :PCOD_DIV"
         " OR TITULO = :PTITULO OR SERIE = :PSERIE OR TIPO = :PTIPO OR 1 = 1"_s,
         u"*"_s},
        {u"SELECT TIT.TITULO"_s + where + u";\nUPDATE\nCR_TITULO SET COD_VEND = 99"_s, u"*"_s},
    };
    for (const Caso &c : casos) {
        const QString m = ValidaTextoLivre(f.db, c.texto);
        // Only the prefix is compared, because what follows it is the text of the error that was
        // raised.
        if (c.mensagem == u"*"_s) {
            EXPECT_TRUE(m.startsWith(u"Ocorreu um erro ao executar a instrução.\r Msg Orig.: "_s))
                << m.toStdString();
        } else {
            EXPECT_EQ(m, c.mensagem) << c.texto.toStdString();
        }
    }
    // Read once after all cases: had either UPDATE taken effect, title 10 would now show seller
    // 99.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_VEND FROM CR_TITULO WHERE TITULO = 10"_s).toInt(), 5);
}

TEST(CarteiraCobranca, TheOwnEngineTypesAreSeededOncePerCompany)
{
    Fixture f;
    // A row entered by hand with number 5, so that seeding starts on a table that is not empty.
    f.db.exec(u"INSERT INTO CB_ACBR_TIPO_COBRANCA (COD_TIPO, COD_EMP, COD_BAN, TIPO_COBRANCA,"
              " DIG_BANCO, BANCO_FIDC) VALUES (5, 1, '237', 'cobBradesco', 2, 'N')"_s);
    SemeiaTiposCobrancaRy(f.db, 1);
    SemeiaTiposCobrancaRy(f.db, 1);
    SemeiaTiposCobrancaRy(f.db, 2);
    // Nine is the row entered by hand plus four for each company: 1 + 4 + 4. The second call for
    // company 1 adds nothing.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM CB_ACBR_TIPO_COBRANCA"_s), 9);
    // COD_TIPO must be unique over the whole table and not just within a company, so seeding
    // company 2 may reuse neither company 1's numbers nor the 5 taken by hand.
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT COD_TIPO) FROM CB_ACBR_TIPO_COBRANCA"_s), 9);
    EXPECT_EQ(f.db.scalar(u"SELECT BANCO_FIDC FROM CB_ACBR_TIPO_COBRANCA WHERE COD_EMP = 2"
                          " AND TIPO_COBRANCA = 'cobFidcBradesco'"_s)
                  .toString(),
              u"S"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_BAN FROM CB_ACBR_TIPO_COBRANCA WHERE COD_EMP = 1"
                          " AND TIPO_COBRANCA = 'RycobSantander'"_s)
                  .toString(),
              u"033"_s);
}

// Each check names the page and field to go to and may add a message. The cases start from a map
// that passes and spoil it, so a finding can come only from the columns a case changes.
TEST(CarteiraCobranca, TheSaveChecksRunInTheirOrder)
{
    // The defaults alone leave these columns without the values needed here. They are filled so
    // that no earlier check answers in place of the one under test.
    QVariantMap completa = ValoresNovaCarteira();
    for (const auto &[c, v] :
         QList<std::pair<QString, QVariant>>{{u"COD_BAN"_s, u"033"_s},
                                             {u"COD_CAR"_s, u"101"_s},
                                             {u"DESCRICAO"_s, u"X"_s},
                                             {u"CARTEIRA"_s, u"101"_s},
                                             {u"NOSSONUMERO"_s, 1},
                                             {u"COD_TIPO_COBRANCA"_s, 3},
                                             {u"DIRREMESSA"_s, u"/r"_s},
                                             {u"DIRRETORNO"_s, u"/t"_s},
                                             {u"DIRARQLOGOTIPO"_s, u"/l"_s},
                                             {u"DIR_IMPRESSAO_ACBR"_s, u"/m"_s}})
        completa[c] = v;
    EXPECT_EQ(ValidaCamposCarteira(completa), std::nullopt);
    EXPECT_EQ(ValidaFIDC(completa), std::nullopt);
    struct Caso {
        QVariantMap mudanca;
        // A page of -1 is this table's own mark for a case that must be accepted.
        int pagina;
        QString campo;
        QString inicio; // of the message; empty: focus only
    };
    // The field reported is the one still to be filled in, not the one the case changed:
    // TEXTO_PROTESTO without days leads to DIAS_PROTESTO_IMP, 5 days without a text lead back to
    // TEXTO_PROTESTO, and an account without a holder leads to COD_PORT.
    const QList<Caso> casos{
        {{{u"NOSSONUMERO"_s, 0}}, 0, u"NOSSONUMERO"_s, {}},
        {{{u"COD_TIPO_COBRANCA"_s, 0}}, 0, u"COD_TIPO_COBRANCA"_s, {}},
        // Only "ACBR" needs the bank's code and the layout type.
        {{{u"TIPO_IMPRESSAO"_s, u"Ry"_s},
          {u"CARTEIRA"_s, QString()},
          {u"COD_TIPO_COBRANCA"_s, 0},
          {u"DIR_IMPRESSAO_ACBR"_s, QString()}},
         -1,
         {},
         {}},
        {{{u"TEXTO_PROTESTO"_s, u"Serasa"_s}},
         1,
         u"DIAS_PROTESTO_IMP"_s,
         u"Informe a quantidade de dias"_s},
        {{{u"DIAS_PROTESTO_IMP"_s, 5}}, 1, u"TEXTO_PROTESTO"_s, u"Informe o texto"_s},
        {{{u"NEGATIV_VR_DESP_COB"_s, u"S"_s}},
         2,
         u"VR_DESPESA_COBRANCA"_s,
         u"O valor de despesa de cobrança"_s},
        {{{u"COD_CTA"_s, u"1.1"_s}},
         3,
         u"COD_PORT"_s,
         u"Informe o portador para utilizar a conta!"_s},
        {{{u"TIPO_IMPRESSAO"_s, u"COBREBEM"_s}}, 4, u"DIRCONFIGBOLETO"_s, {}},
    };
    for (const Caso &c : casos) {
        QVariantMap v = completa;
        for (auto it = c.mudanca.begin(); it != c.mudanca.end(); ++it)
            v[it.key()] = it.value();
        const auto f = ValidaCamposCarteira(v);
        if (c.pagina < 0) {
            EXPECT_EQ(f, std::nullopt);
            continue;
        }
        // Stops the test when nothing was found, since the lines below dereference the optional.
        ASSERT_TRUE(f.has_value()) << c.campo.toStdString();
        EXPECT_EQ(f->pagina, c.pagina);
        EXPECT_EQ(f->campo, c.campo);
        EXPECT_TRUE(f->mensagem.startsWith(c.inicio)) << f->mensagem.toStdString();
        // An empty string is a prefix of any text, so the check above cannot tell a case that only
        // moves the focus. This comparison does, by requiring the message to be empty exactly when
        // none is expected.
        EXPECT_EQ(f->mensagem.isEmpty(), c.inicio.isEmpty());
    }
}

// The print model is tried first with complete fund data, which ACBR refuses and Ry accepts. The
// blank fields are then tried under Ry, as ACBR would hide them behind its own refusal.
TEST(CarteiraCobranca, FundChecks)
{
    QVariantMap v{{u"FIDC"_s, u"S"_s},
                  {u"TIPO_IMPRESSAO"_s, u"ACBR"_s},
                  {u"BENEFICIARIO_FIDC"_s, u"FUNDO"_s},
                  {u"CNPJ_FIDC"_s, u"11222333000181"_s},
                  {u"ENDERECO_FIDC"_s, u"RUA"_s},
                  {u"BAIRRO_FIDC"_s, u"CENTRO"_s},
                  {u"CIDADE_FIDC"_s, u"LINS"_s},
                  {u"NUMERO_FIDC"_s, u"1"_s},
                  {u"UF_FIDC"_s, u"SP"_s}};
    // Whatever the fund data, "Modelo AC" refuses a fund portfolio.
    ASSERT_TRUE(ValidaFIDC(v).has_value());
    EXPECT_TRUE(ValidaFIDC(v)->mensagem.startsWith(u"Parâmetro Utiliza FIDC só pode"_s));
    v[u"TIPO_IMPRESSAO"_s] = u"Ry"_s;
    EXPECT_EQ(ValidaFIDC(v), std::nullopt);
    // City and number are cleared together, yet the message speaks of the city alone: the checks
    // stop at the first finding, and the city comes before the number.
    v[u"CIDADE_FIDC"_s] = QString();
    v[u"NUMERO_FIDC"_s] = QString();
    ASSERT_TRUE(ValidaFIDC(v).has_value());
    EXPECT_EQ(ValidaFIDC(v)->mensagem, u"Parâmetro Utiliza FIDC marcado como SIM e cidade em"
                                       " branco!\nImpossível salvar cadastro!"_s);
    EXPECT_EQ(ValidaFIDC(v)->pagina, 5);

    struct Caso {
        QString cnpj;
        std::optional<QString> mensagem;
    };
    // Blank passes here. Thirteen digits fail on length, before any check digit matters. For
    // 11222333000181 the last weighted sum is 120, 120 mod 11 is 10 and 11 - 10 gives the final 1,
    // so the same number ending in 2 is invalid.
    const QList<Caso> casos{{QString(), std::nullopt},
                            {u"1122233300018"_s, u"CNPJ fora de um tamanho válido!"_s},
                            {u"11222333000182"_s, u"CNPJ inválido"_s},
                            {u"11222333000181"_s, std::nullopt}};
    for (const Caso &c : casos) {
        const auto a = ValidaCNPJFIDC(c.cnpj);
        EXPECT_EQ(a ? std::optional<QString>(a->mensagem) : std::nullopt, c.mensagem)
            << c.cnpj.toStdString();
    }
}

// The second argument is the value wanted and the third the capture model. S is turned into N,
// with a warning, when the model is S and load grouping is enabled.
TEST(CarteiraCobranca, TheTitleNumberFollowsTheCaptureModelAndTheLoadGrouping)
{
    Fixture f;
    // CR_PARAMETROS has not been filled by the test yet, so both values come back unchanged.
    EXPECT_EQ(AjustaNumTituloBoleto(f.db, u"N"_s, u"S"_s).valor, u"N"_s);
    EXPECT_EQ(AjustaNumTituloBoleto(f.db, u"S"_s, u"S"_s).valor, u"S"_s);
    f.db.exec(u"INSERT INTO CR_PARAMETROS (HAB_AGRUPAMENTO_BOL_ROMCARGA) VALUES ('S')"_s);
    const NumeroTituloBoleto n = AjustaNumTituloBoleto(f.db, u"S"_s, u"S"_s);
    EXPECT_EQ(n.valor, u"N"_s);
    ASSERT_TRUE(n.mensagem.has_value());
    EXPECT_TRUE(n.mensagem->startsWith(u"ATENÇÃO! Não é possível utilizar este parâmetro"_s));
    // With grouping still enabled, model N gives no warning, so the parameter alone does not
    // trigger it.
    EXPECT_EQ(AjustaNumTituloBoleto(f.db, u"S"_s, u"N"_s).mensagem, std::nullopt);
}

// Entries come in several shapes: a bare name, a name with a number after a point, and a name with
// a value after an equals sign. The getters pick their own entry out of the list wherever it
// stands.
TEST(OpcoesCarteira, TheEntryReaderFindsTheRemittanceKeys)
{
    // Without entries the bank falls back to 0 and a fixed name, while the optional getters stay
    // empty so that callers can tell "not configured" from a value.
    const OpcoesCarteira nenhuma;
    EXPECT_EQ(nenhuma.NomeBancoBoleto(), u"Nenhum Nome Definido"_s);
    EXPECT_EQ(nenhuma.NumeroBancoBoleto().numero, 0);
    EXPECT_FALSE(nenhuma.DiasLimiteDesconto().has_value());
    EXPECT_FALSE(nenhuma.LinhasMensagem().has_value());

    // Traced: 237-2 gives number 237 and digit 2; 90.6 gives the prefix 90 and a length of 6
    // digits; Msg=2|... gives the text after the bar as one line.
    const OpcoesCarteira o({u"AddBancoBo=237-2"_s, u"AddNomeBancoBo=BANCO BRADESCO S.A."_s,
                            u"TamanhoMaximoNossoNum.7"_s, u"FaixaInicialNossoNumero=90.6"_s,
                            u"Sofisa2"_s, u"DataLimiteDesconto.3"_s, u"AddDataJurosMora.2"_s,
                            u"AddDataMulta.1"_s, u"EnviarNumParcela"_s,
                            u"Msg=2|Pague em qualquer agência"_s, u"RetiraAcentosArqRemessa"_s});
    EXPECT_EQ(o.NumeroBancoBoleto().numero, 237);
    EXPECT_EQ(o.NumeroBancoBoleto().digito, 2);
    EXPECT_EQ(o.NomeBancoBoleto(), u"BANCO BRADESCO S.A."_s);
    EXPECT_EQ(o.TamanhoMaximoNossoNum(), 7);
    ASSERT_TRUE(o.FaixaInicialNossoNumero().has_value());
    EXPECT_EQ(o.FaixaInicialNossoNumero()->prefixo, u"90"_s);
    EXPECT_EQ(o.FaixaInicialNossoNumero()->digitos, 6);
    // Sofisa2 is present and must not count as Sofisa, so the name is compared whole and not as a
    // prefix.
    EXPECT_FALSE(o.Sofisa());
    EXPECT_TRUE(OpcoesCarteira({u"Sofisa"_s}).Sofisa());
    EXPECT_EQ(o.DiasLimiteDesconto(), 3);
    // A bare name means 0 days, which is different from an absent entry, where the optional is
    // empty.
    EXPECT_EQ(OpcoesCarteira({u"DataLimiteDesconto"_s}).DiasLimiteDesconto(), 0);
    EXPECT_EQ(o.DiasJurosMora(), 2);
    EXPECT_EQ(o.DiasMulta(), 1);
    EXPECT_TRUE(o.EnviarNumParcela());
    EXPECT_EQ(o.LinhasMensagem(), QStringList{u"Pague em qualquer agência"_s});
    // Msg=1 without text gives an empty list, whereas no Msg entry at all gives no list.
    EXPECT_EQ(OpcoesCarteira({u"Msg=1"_s}).LinhasMensagem(), QStringList());
    EXPECT_TRUE(o.RetiraAcentosArqRemessa());
}

} // namespace

// The limits depend on the bank's layout type and are applied inside GravaCarteira, so a refused
// portfolio must leave neither a row nor an entry behind.
TEST(CarteiraCobranca, NumbersTheOwnEngineCannotEncodeAreRefusedAtTheSave)
{
    Fixture f;
    SemeiaTiposCobrancaRy(f.db, 1);
    // Looks the number up by name because seeding assigns it. An unknown name would give 0, the
    // value that the loop uses for a portfolio without a type.
    const auto tipo = [&](const char *nome) {
        return f.db.scalar(u"SELECT COD_TIPO FROM CB_ACBR_TIPO_COBRANCA WHERE COD_EMP = 1"
                           " AND TIPO_COBRANCA = ?"_s,
                           {QString::fromLatin1(nome)})
            .toInt();
    };
    struct Caso {
        const char *banco;
        const char *tipo;
        QVariantMap colunas;
        QString recusa; // empty: saved
    };
    // The three base maps are accepted as they stand. For 237 they fill the fields exactly: 4
    // digits of branch, 7 of account and 2 of portfolio, so one digit more is refused.
    const QVariantMap fidc{{u"AGENCIA"_s, u"1234"_s}, {u"CONTACORRENTE"_s, u"1234567"_s},
                           {u"CARTEIRA"_s, u"09"_s}};
    const QVariantMap santander{{u"AGENCIA"_s, u"1234"_s}, {u"CONTACORRENTE"_s, u"130012345"_s},
                                {u"CARTEIRA"_s, u"101"_s}, {u"COD_CEDENTE"_s, u"1234567"_s},
                                {u"MODALIDADE"_s, u"101"_s}};
    const QVariantMap daycoval{{u"AGENCIA"_s, u"1234"_s}, {u"CONTACORRENTE"_s, u"12345"_s},
                               {u"CARTEIRA"_s, u"109"_s}};
    // Takes the map by value, so the base stays unchanged and calls can be nested to alter two
    // columns.
    const auto com = [](QVariantMap v, const QString &coluna, const QString &valor) {
        v[coluna] = valor;
        return v;
    };
    // The account 12345-6 has seven characters and would fit by length, but it is refused for the
    // hyphen. Branch 12345 is refused for cobFidcBradesco under Ry and COBREBEM, yet saved under
    // ACBR or without a layout type.
    const Caso casos[] = {
        {"237", "cobFidcBradesco", fidc, {}},
        {"237", "cobFidcBradesco", com(fidc, u"AGENCIA"_s, u"12345"_s),
         u"Agência \"12345\" não cabe no campo de 4 dígitos do banco 237."_s},
        {"237", "cobFidcBradesco", com(fidc, u"CONTACORRENTE"_s, u"12345-6"_s),
         u"Conta \"12345-6\" deve ter apenas dígitos para o banco 237."_s},
        {"237", "cobFidcBradesco", com(fidc, u"CONTACORRENTE"_s, u"12345678"_s),
         u"Conta \"12345678\" não cabe no campo de 7 dígitos do banco 237."_s},
        {"237", "cobFidcBradesco", com(fidc, u"CARTEIRA"_s, u"109"_s),
         u"Carteira \"109\" não cabe no campo de 2 dígitos do banco 237."_s},
        {"033", "RycobSantander", santander, {}},
        {"033", "RycobSantander", com(santander, u"COD_CEDENTE"_s, u"12345678"_s),
         u"Código do beneficiário \"12345678\" não cabe no campo de 7 dígitos do banco 033."_s},
        {"033", "RycobSantander", com(santander, u"MODALIDADE"_s, QString()),
         u"Modalidade em branco: o banco 033 pede 3 dígitos."_s},
        {"707", "cobDaycovalItau", daycoval, {}},
        {"707", "cobDaycovalItau", com(daycoval, u"CONTACORRENTE"_s, u"123456"_s),
         u"Conta \"123456\" não cabe no campo de 5 dígitos do banco 707."_s},
        // another engine's portfolio is not the own engine's to judge
        {"237", nullptr, com(fidc, u"AGENCIA"_s, u"12345"_s), {}},
        {"237", "cobFidcBradesco", com(com(fidc, u"AGENCIA"_s, u"12345"_s), u"TIPO_IMPRESSAO"_s, u"ACBR"_s), {}},
        // the own engine writes the remittance of a portfolio printed by another
        {"237", "cobFidcBradesco", com(com(fidc, u"AGENCIA"_s, u"12345"_s), u"TIPO_IMPRESSAO"_s, u"COBREBEM"_s),
         u"Agência \"12345\" não cabe no campo de 4 dígitos do banco 237."_s},
    };
    // Raised before use, so the cases get 501, 502 and so on. No two share a key, and 501 is the
    // first, accepted case that the edit at the end relies on.
    int numero = 500;
    for (const Caso &c : casos) {
        const QString carteira = QString::number(++numero);
        SCOPED_TRACE(carteira.toStdString());
        QVariantMap v = ValoresNovaCarteira();
        v[u"TIPO_IMPRESSAO"_s] = u"Ry"_s;
        // Has to follow the line above: inserting a map overwrites keys already present, which is
        // how a case replaces Ry with ACBR or COBREBEM.
        v.insert(c.colunas);
        v[u"COD_TIPO_COBRANCA"_s] = c.tipo ? tipo(c.tipo) : 0;
        const ChaveCarteira chave{1, QString::fromLatin1(c.banco), carteira};
        QString recusa;
        try {
            GravaCarteira(f.db, std::nullopt, chave, v, {u"Msg=1"_s});
        } catch (const Error &e) {
            // Only Error is caught. Any other exception leaves the loop and fails the test instead
            // of passing for a refusal.
            recusa = e.message();
        }
        EXPECT_EQ(recusa, c.recusa);
        // One number serves both tables, because an accepted case writes one portfolio row and the
        // single entry Msg=1.
        const int linhas = c.recusa.isEmpty() ? 1 : 0;
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CB_CARCOB WHERE COD_CAR = ?"_s, {carteira}).toInt(),
                  linhas);
        EXPECT_EQ(EntradasCarteira(f.db, chave).size(), linhas);
    }
    // an edit that would not fit leaves the row as it was
    const ChaveCarteira salva{1, u"237"_s, u"501"_s};
    QVariantMap v = ValoresNovaCarteira();
    v.insert(fidc);
    v[u"TIPO_IMPRESSAO"_s] = u"Ry"_s;
    v[u"COD_TIPO_COBRANCA"_s] = tipo("cobFidcBradesco");
    v[u"AGENCIA"_s] = u"99999"_s;
    // The empty entry list would have cleared Msg=1 had the edit gone through, so finding it below
    // shows that the entries were left alone as well as the row.
    EXPECT_THROW(GravaCarteira(f.db, salva, salva, v, {}), Error);
    EXPECT_EQ(f.db.scalar(u"SELECT AGENCIA FROM CB_CARCOB WHERE COD_CAR = '501'"_s).toString(),
              u"1234"_s);
    EXPECT_EQ(EntradasCarteira(f.db, salva), QStringList{u"Msg=1"_s});
}
