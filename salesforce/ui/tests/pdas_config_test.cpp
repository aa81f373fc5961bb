// The handheld configuration's rules: the checks in their order, the save with its sealed
// secrets and the right checked again, values that do not fit, the sales parameter edited in
// place, older forms converted once, and the contingency codes.

#include "salesforce/pdas_config.h"

#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/installation_secrets.h"
#include "salesforce_ui_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::SalesforceUiFixture;

namespace {

// A configuration every check accepts.
ConfiguracaoPdas valida()
{
    // The interval sits exactly on its minimum and the authentication id has exactly 8 characters.
    // No SAP B1 or database setting is present, so those groups, which are demanded whole once
    // begun, stay out until a case adds one.
    ConfiguracaoPdas c;
    c.valores = {{u"USUARIO"_s, u"ftpuser"_s},
                 {u"FTP_SINCRON"_s, u"ftp.exemplo.com.br"_s},
                 {u"ORIGEM_ARQUIVO"_s, u"pdas/distribuicao"_s},
                 {u"INTERVALMSG"_s, 60000},
                 {u"ID_AUTENTICACAO_CLI"_s, u"12345678"_s}};
    c.segredos.senhaFtp = u"ftp-s3nha"_s;
    return c;
}

// The rights are granted in the constructor because a save checks them again. A test of a missing
// right uses the base fixture instead.
struct Fixture : SalesforceUiFixture {
    Fixture() { concedeTudo(); }
    // Reads the stored column as it lies in the table, without the opening and unscrambling that
    // LeConfiguracaoPdas does, so a test can see the sealed form itself.
    QString coluna(const char *nome)
    {
        return db().scalar(u"SELECT "_s + QLatin1String(nome) +
                           u" FROM PDAS_CONFIG WHERE COD_EMP = 1"_s)
            .toString();
    }
};

} // namespace

TEST(PdasConfigChecks, EachCheckRefusesInItsOrderAndNamesItsControl)
{
    struct Caso {
        const char *nome;
        // Turns the accepted configuration into the case, and can also mark secrets as already
        // stored, which is all the check learns about them.
        std::function<void(ConfiguracaoPdas &, SegredosGuardados &)> muda;
        QString mensagem; // empty: accepted
        // Names where the focus belongs: a column of the table for most settings, but the name of
        // an edit control for the connection parts, which share one column.
        QString campo;
    } casos[] = {
        {"valid", [](auto &, auto &) {}, {}, {}},
        {"interval 0", [](auto &c, auto &) { c.valores[u"INTERVALMSG"_s] = 0; }, {}, {}},
        {"interval 60000", [](auto &c, auto &) { c.valores[u"INTERVALMSG"_s] = 60000; }, {}, {}},
        {"interval 59999", [](auto &c, auto &) { c.valores[u"INTERVALMSG"_s] = 59999; },
         u"Intervalo deve ter pelo menos 60000, equivalente à 1 minuto."_s, u"INTERVALMSG"_s},
        {"id of 7", [](auto &c, auto &) { c.valores[u"ID_AUTENTICACAO_CLI"_s] = u"1234567"_s; },
         u"ID de Autenticação deve ter 8 caracteres."_s, u"ID_AUTENTICACAO_CLI"_s},
        {"id empty", [](auto &c, auto &) { c.valores[u"ID_AUTENTICACAO_CLI"_s] = u" "_s; }, {},
         {}},
        {"no ftp user", [](auto &c, auto &) { c.valores[u"USUARIO"_s] = u"  "_s; },
         u"Informe o Usuário"_s, u"USUARIO"_s},
        {"no ftp password", [](auto &c, auto &) { c.segredos.senhaFtp.clear(); },
         u"Informe a Senha"_s, u"SENHA"_s},
        {"stored ftp password",
         [](auto &c, auto &g) {
             // A blank password is refused only when none is stored. The stored one is not shown
             // again, so blank has to mean keep it.
             c.segredos.senhaFtp.clear();
             g.senhaFtp = true;
         },
         {}, {}},
        {"no sync ftp", [](auto &c, auto &) { c.valores.remove(u"FTP_SINCRON"_s); },
         u"Informe o Ftp de Sincronização"_s, u"FTP_SINCRON"_s},
        {"no folder", [](auto &c, auto &) { c.valores.remove(u"ORIGEM_ARQUIVO"_s); },
         u"Informe o Diretório Temporário do (PDB)"_s, u"ORIGEM_ARQUIVO"_s},
        {"user before password before folder",
         [](auto &c, auto &) {
             // Two settings are missing and one message comes back, the user's: the checks stop at
             // the first refusal, and the user is asked for before the folder.
             c.valores.remove(u"ORIGEM_ARQUIVO"_s);
             c.valores.remove(u"USUARIO"_s);
         },
         u"Informe o Usuário"_s, u"USUARIO"_s},
        {"only the licence server",
         [](auto &c, auto &) { c.valores[u"LICENSESERVER_SAPB1"_s] = u"lic:30000"_s; },
         u"Informe o Nome da Instância SQLServer SAP B1!"_s, u"SQLSERVER_SAPB1"_s},
        {"sap b1 password stored, company password missing",
         [](auto &c, auto &g) {
             // Fills every SAP B1 setting but the two passwords, and the flag below stands for the
             // first of them. The company password is then the only thing missing, so the message
             // can come from nothing else.
             for (const char *k : {"SQLSERVER_SAPB1", "LANGUAGE_SAPB1", "SQLSERVERTYPE_SAPB1",
                                   "DBUSER_SAPB1", "EMPDB_SAPB1", "EMPUSER_SAPB1",
                                   "LICENSESERVER_SAPB1"})
                 c.valores[QLatin1String(k)] = u"x"_s;
             g.dbPasswordSapB1 = true;
         },
         u"Informe a Senha Empresa SAP B1!"_s, u"EMPPASSWORD_SAPB1"_s},
        {"datasource without a connection",
         [](auto &c, auto &) { c.valores[u"BD_DATASOURCE"_s] = u"srv"_s; },
         u"String de conexão deve ser informada! "_s, u"edtUsuarioBD"_s},
        {"stored connection, user typed alone",
         [](auto &c, auto &g) {
             // With a connection stored and nothing typed, the parts may stay blank. Typing one of
             // them begins a new connection string, and the rest is then demanded, here the
             // password after the user.
             c.valores[u"BD_DATASOURCE"_s] = u"srv"_s;
             c.segredos.usuarioBD = u"sa"_s;
             g.conexaoBD = true;
         },
         u"Senha deve ser informada! "_s, u"edtSenhaBD"_s},
        {"connection without a datasource",
         [](auto &, auto &g) { g.conexaoBD = true; }, u"DataSource deve ser informado! "_s,
         u"BD_DATASOURCE"_s},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from a fresh accepted configuration and no stored secret, so one case's
        // changes do not reach the next.
        ConfiguracaoPdas c = valida();
        SegredosGuardados g;
        caso.muda(c, g);
        const ChecagemConfigPdas r = ValidaConfiguracao(c, g);
        EXPECT_EQ(r.mensagem, caso.mensagem);
        EXPECT_EQ(r.campo, caso.campo);
    }
}

// A folder typed on Windows is refused naming its setting; a relative one lies under the home
// folder and passes.
TEST(PdasConfigChecks, AFolderOfAnotherSystemIsRefusedNamingItsSetting)
{
    for (const char *coluna : {"ORIGEM_ARQUIVO", "ARQUIVO_PDB"}) {
        SCOPED_TRACE(coluna);
        ConfiguracaoPdas c = valida();
        // The drive letter makes this an absolute Windows path. The second value below also has
        // backslashes but no drive, and it is accepted, so the separators alone are no reason to
        // refuse.
        c.valores[QLatin1String(coluna)] = u"C:\\Nome da Pasta"_s;
        const ChecagemConfigPdas r = ValidaConfiguracao(c, {});
        // Only the column's name is looked for in the message; the rest of the wording may change
        // without breaking the test.
        EXPECT_TRUE(r.mensagem.contains(QLatin1String(coluna))) << r.mensagem.toStdString();
        EXPECT_EQ(r.campo, QLatin1String(coluna));
        c.valores[QLatin1String(coluna)] = u"AFV\\Pdas\\"_s;
        EXPECT_TRUE(ValidaConfiguracao(c, {}).ok());
    }
}

// The three parts typed with a data source and nothing stored: the notice, then the save goes
// on and stores the string built from them.
TEST(PdasConfigChecks, ConnectionTypedWithoutAStoredStringNoticesAndGoesOn)
{
    ConfiguracaoPdas c = valida();
    c.valores[u"BD_DATASOURCE"_s] = u"srv\\SQL"_s;
    c.segredos.usuarioBD = u"sa"_s;
    c.segredos.senhaBD = u"pw"_s;
    c.segredos.bancoBD = u"WEB"_s;
    const ChecagemConfigPdas r = ValidaConfiguracao(c, {});
    // A notice is kept apart from a refusal: avisos holds the text while ok() stays true. The same
    // words come as a refusal in the table above, where a data source is given with no parts
    // typed.
    EXPECT_TRUE(r.ok()) << r.mensagem.toStdString();
    EXPECT_EQ(r.avisos, QStringList{u"String de conexão deve ser informada! "_s});
}

TEST(PdasConfigSave, SecretsAreSealedNeverReadBackAndKeptWhenNotTypedAgain)
{
    Fixture f;
    ConfiguracaoPdas c = valida();
    c.segredos.sapPassword = u"sap-pw"_s;
    c.segredos.usuarioBD = u"sa"_s;
    // The password holds a semicolon, the very character that separates the parts of the stored
    // string. Each part is sealed before they are joined, so the split below still finds three.
    c.segredos.senhaBD = u"p;w}"_s;
    c.segredos.bancoBD = u"WEB"_s;
    c.valores[u"BD_DATASOURCE"_s] = u"srv"_s;
    GravaConfiguracaoPdas(f.db(), 1, 7, c);

    EXPECT_TRUE(SecretStore::isSealed(f.coluna("SENHA")));
    EXPECT_TRUE(SecretStore::isSealed(f.coluna("SAP_PASSWORD")));
    const QStringList partes = f.coluna("BD_STRINGCONEXAO").split(u';');
    ASSERT_EQ(partes.size(), 3);
    const SecretStore store = db::installationSecrets(f.db());
    // The parts lie in the order user, password, database, so index 1 is the password.
    EXPECT_EQ(store.open(partes[1]), u"p;w}"_s);
    // This column is scrambled, not sealed: the same text under the same key gives the same
    // result, so it can be compared directly, and the read gives it back in clear.
    EXPECT_EQ(f.coluna("FTP_SINCRON"),
              CriptografaTexto(u"ftp.exemplo.com.br"_s, u"E"_s, ChaveConfiguracaoPda()));

    const ConfiguracaoPdasLida lida = LeConfiguracaoPdas(f.db(), 1);
    ASSERT_TRUE(lida.existe);
    EXPECT_EQ(lida.valores.value(u"FTP_SINCRON"_s).toString(), u"ftp.exemplo.com.br"_s);
    EXPECT_TRUE(lida.guardados.senhaFtp && lida.guardados.sapPassword && lida.guardados.conexaoBD);
    // No SAP B1 password was typed in this test, so its flag has to stay false while the other
    // three are true.
    EXPECT_FALSE(lida.guardados.dbPasswordSapB1);
    for (const QString &secreta : ColunasSeladasConfigPdas())
        EXPECT_FALSE(lida.valores.contains(secreta)) << secreta.toStdString();
    // Looks through every value returned, not just the sealed columns, in case a secret comes out
    // under another name.
    for (auto it = lida.valores.begin(); it != lida.valores.end(); ++it)
        for (const QString &segredo : {u"ftp-s3nha"_s, u"sap-pw"_s, u"p;w}"_s})
            EXPECT_FALSE(it.value().toString().contains(segredo)) << it.key().toStdString();

    // The raw sealed texts are kept for comparison. Equality after the second save shows the
    // columns were left alone, which is more than showing that they still open to the same
    // password.
    const QString senha = f.coluna("SENHA");
    const QString conexao = f.coluna("BD_STRINGCONEXAO");
    ConfiguracaoPdas outra = valida();
    outra.valores = lida.valores;
    // Nothing typed again, as when a user opens the configuration and changes another field. The
    // check passes because the secrets are found stored.
    outra.segredos = {};
    // One visible change, so that the test can tell a save that kept the secrets from a save that
    // did nothing.
    outra.valores[u"INTERVALMSG"_s] = 0;
    GravaConfiguracaoPdas(f.db(), 1, 7, outra);
    EXPECT_EQ(f.coluna("SENHA"), senha);
    EXPECT_EQ(f.coluna("BD_STRINGCONEXAO"), conexao);
    EXPECT_EQ(f.coluna("INTERVALMSG"), u"0"_s);
}

TEST(PdasConfigSave, RefusalsWriteNothing)
{
    struct Caso {
        const char *nome;
        bool comDireito;
        std::function<void(ConfiguracaoPdas &)> muda;
        // Empty for the missing right: that refusal is then checked only for the name of the
        // routine. The two length cases go one character over, 81 for a limit of 80 and 21 for a
        // limit of 20.
        QString mensagem;
    } casos[] = {
        {"a failed check", true, [](auto &c) { c.valores[u"INTERVALMSG"_s] = 59999; },
         u"Intervalo deve ter pelo menos 60000, equivalente à 1 minuto."_s},
        {"a folder too long", true,
         [](auto &c) { c.valores[u"ORIGEM_ARQUIVO"_s] = QString(81, u'a'); },
         u"O campo Diretório temporário criação (PDB - Distrib./Logs) aceita no máximo 80 "
         "caracteres."_s},
        {"a password too long", true,
         [](auto &c) { c.segredos.senhaFtp = QString(21, u'x'); },
         u"O campo Senha FTP aceita no máximo 20 caracteres."_s},
        {"no right", false, [](auto &) {}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The base fixture grants nothing by itself, so the last case really runs without the
        // right. A new one for each case also makes the row count at the end speak for that case
        // alone.
        SalesforceUiFixture f;
        if (caso.comDireito)
            f.concedeTudo();
        ConfiguracaoPdas c = valida();
        caso.muda(c);
        try {
            GravaConfiguracaoPdas(f.db(), 1, 7, c);
            // Reached only when the save did not throw. It marks the failure without leaving the
            // loop, so the row count and the other cases still run.
            ADD_FAILURE() << "saved";
        } catch (const Error &e) {
            if (!caso.mensagem.isEmpty())
                EXPECT_EQ(e.message(), caso.mensagem);
            else
                EXPECT_TRUE(e.message().contains(RotinaConfiguracaoPdas()))
                    << e.message().toStdString();
        }
        EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM PDAS_CONFIG"_s).toInt(), 0);
    }
}

// Every reader takes the sales parameters as one row: a save edits it.
TEST(PdasConfigSave, TheSalesParameterRowIsEditedNotAppended)
{
    Fixture f;
    // Starting from an empty table makes the first save insert the row and the second find it. The
    // count of 1 with the value 9 then shows an edit in place.
    f.db().exec(u"DELETE FROM VD_PARAMETRO"_s);
    ConfiguracaoPdas c = valida();
    c.habTipoBonificacao = 5;
    GravaConfiguracaoPdas(f.db(), 1, 7, c);
    c.habTipoBonificacao = 9;
    // The second save types no secret and relies on the password stored by the first.
    c.segredos = {};
    GravaConfiguracaoPdas(f.db(), 1, 7, c);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM VD_PARAMETRO"_s).toInt(), 1);
    EXPECT_EQ(LeConfiguracaoPdas(f.db(), 1).habTipoBonificacao, 9);
    ExcluiConfiguracaoPdas(f.db(), 1, 7);
    EXPECT_FALSE(LeConfiguracaoPdas(f.db(), 1).existe);
}

// A scrambled FTP password and passwords and connection parts kept in the clear are sealed in
// their place by the first read; a second read leaves them.
TEST(PdasConfigRead, OlderFormsAreSealedOnce)
{
    Fixture f;
    f.db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, USUARIO, SENHA, SAP_PASSWORD,"
                " BD_STRINGCONEXAO) VALUES (1, 'ftpuser', ?, 'sap-pw', 'sa; pw;WEB')"_s,
                {CriptografaTexto(u"ftp-s3nha"_s, u"E"_s, ChaveConfiguracaoPda())});
    // This first read also writes: the columns checked below are already sealed when it returns.
    const ConfiguracaoPdasLida lida = LeConfiguracaoPdas(f.db(), 1);
    EXPECT_EQ(lida.valores.value(u"USUARIO"_s).toString(), u"ftpuser"_s); // clear, as it was
    const SecretStore store = db::installationSecrets(f.db());
    EXPECT_EQ(store.open(f.coluna("SENHA")), u"ftp-s3nha"_s);
    EXPECT_EQ(store.open(f.coluna("SAP_PASSWORD")), u"sap-pw"_s);
    const QStringList partes = f.coluna("BD_STRINGCONEXAO").split(u';');
    ASSERT_EQ(partes.size(), 3);
    EXPECT_EQ(store.open(partes[0]), u"sa"_s);
    // The stored string had a space before pw, and the part opens without it, so the parts are
    // trimmed before they are sealed.
    EXPECT_EQ(store.open(partes[1]), u"pw"_s);
    const QString selada = f.coluna("SENHA");
    LeConfiguracaoPdas(f.db(), 1);
    // Comparing the raw text shows that an already sealed value is recognised and not sealed a
    // second time.
    EXPECT_EQ(f.coluna("SENHA"), selada);
}

TEST(PdasConfigRead, HandheldLoginPasswordsKeptReadableAreSealedOnce)
{
    Fixture f;
    f.db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP) VALUES (1)"_s);
    // Both handhelds carry the id 01 and differ only by company, so a conversion that forgot the
    // company would change the second row too.
    f.db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, SENHA_PDA) VALUES (1, '01', 'abc'),"
                " (2, '01', 'outra')"_s);
    LeConfiguracaoPdas(f.db(), 1);
    const auto senha = [&f](int company) {
        return f.db()
            .scalar(u"SELECT SENHA_PDA FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = '01'"_s,
                    {company})
            .toString();
    };
    EXPECT_EQ(db::installationSecrets(f.db()).open(senha(1)), u"abc"_s);
    EXPECT_EQ(senha(2), u"outra"_s); // another company's, read by its own configuration
}

// Fixed key and dates give fixed codes; they change with the day and are never stored.
TEST(PdasContingency, CodesFromTheDateUnderTheKey)
{
    QByteArray chave;
    // Thirty-two bytes with the values 1 to 32. The codes expected below hold for this key only.
    for (int i = 1; i <= 32; ++i)
        chave.append(char(i));
    // Two days in a row across the turn of the year: 164 and 6954 become 6265 and 26, so
    // neighbouring dates do not give neighbouring codes.
    const struct {
        QDate data;
        int senha1;
        int senha2;
    } casos[] = {{QDate(2026, 12, 31), 164, 6954}, {QDate(2027, 1, 1), 6265, 26}};
    for (const auto &caso : casos) {
        const CodigosContingencia c = CodigosContingenciaPda(chave, caso.data);
        EXPECT_EQ(c.senha1, caso.senha1);
        EXPECT_EQ(c.senha2, caso.senha2);
    }
    // The numbers are written without leading zeros, 164 and not 0164, and the lines are parted by
    // carriage returns alone.
    EXPECT_EQ(TextoContingencia({164, 6954}),
              u"Informe em caso de contingência: \r\rSenha 1: 164\rSenha 2: 6954\r"_s);
    // A key of 8 bytes is refused with an error instead of giving codes.
    EXPECT_THROW(CodigosContingenciaPda(QByteArray(8, 'x'), QDate(2026, 1, 1)), Error);
}

TEST(PdasContingency, TheInstallationKeyGivesTheSameCodesAndOnlyTheRightSeesThem)
{
    SalesforceUiFixture f;
    const QDate dia(2026, 12, 31);
    // The key is taken from the database here, so its codes are not known beforehand. The test
    // asks twice and compares, which would fail if each call made a new key.
    EXPECT_EQ(CodigosContingenciaPda(f.db(), dia).senha1,
              CodigosContingenciaPda(f.db(), dia).senha1);
    // Without a rights row the answer is no; the same user, company and database give yes once the
    // rights are granted.
    EXPECT_FALSE(PodeVerContingencia(f.db(), 1, 7));
    f.concedeTudo();
    EXPECT_TRUE(PodeVerContingencia(f.db(), 1, 7));
}
