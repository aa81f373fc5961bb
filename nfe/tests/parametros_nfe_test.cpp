// The NF-e parameters of a branch: the checks of the save, the row with its authorised persons,
// the sealed secrets and the test e-mail.

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/two_workstations.h"
#include "nfe/nfe_batch_send.h"
#include "nfe/nfe_velnora.h"
#include "nfe/parametros_nfe.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
namespace support = tarvo::nfe::testing;

namespace parametrosteste {

// GoogleTest builds a new object of this class for each test, so no test sees rows saved by
// another. The constructor leaves the database with user 7 of company 1 signed in and holding
// rights on the parameters window, and the helpers below build a valid row, save it and read it
// back.
class ParametrosNFe : public ::testing::Test {
protected:
    // Must stay declared before f: members are initialised in declaration order and f takes its
    // path from this directory. Destruction runs the other way, so the directory outlives the
    // database fixture.
    QTemporaryDir pasta;
    support::NfeFiscalFixture f{pasta.path()};

    ParametrosNFe()
    {
        f.db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO)"
                    " VALUES (1, 7, 'ANA', 'ANA')"_s);
        f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Nota Fiscal', 2, 9, 'Parâmetros NF-e', 'S', 'S', 1)"_s);
        // The rights row ties user 7 to the menu item inserted just above, through the same
        // SISTEMA, MENU and ITEM (2, 9). It grants including and altering but not deleting.
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 9, 'S', 'S', 'N')"_s);
        // The context is set through static calls and receives a pointer to this fixture's own
        // database, so each test has to register its own before it saves anything.
        db::TRyApplicationContext::SetConnections(&f.db());
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }

    // Gives a row that passes every check, so a test can spoil or replace one column and know what
    // caused the result. It leaves out VELNORA_ATIVA, ID_AUTENTICACAO_CLI and CORPO; tests that
    // need them insert them. Branch 1 already has a stored row and serves for altering, while
    // branch 2 has none and serves for inserting.
    static QVariantMap linha(int filial = 1)
    {
        return {{u"NFE_COD_DIV"_s, filial},
                {u"PATH_CERTIFICADO_DIGITAL"_s, u"/cert/a1.pfx"_s},
                {u"PATHXML_STATUS_SERVICO"_s, u"/xml/status/"_s},
                {u"PATHXML_NFE"_s, u"/xml/"_s},
                {u"PATHXML_CANCELAMENTO"_s, u"/xml/canc/"_s},
                {u"PATHXML_INUTILIZACAO"_s, u"/xml/inut/"_s},
                {u"PATHXML_LOTE_NFE"_s, u"/xml/lotes/"_s},
                {u"PATHXML_MANIFESTO"_s, u"/xml/manifesto/"_s},
                {u"UF_EMISSAO"_s, u"SP"_s},
                {u"HAB_IMP_AUTOMATICA_DANFE"_s, u"S"_s},
                {u"HAB_PADRAO_ENCAIX_DANFE"_s, u"N"_s},
                {u"TIPO_IMP_DANFE"_s, 1},
                {u"QTD_VIAS_DANFE"_s, u"1"_s},
                {u"HOST"_s, u"127.0.0.1"_s},
                {u"USUARIO"_s, u"vendas@exemplo.com.br"_s},
                {u"PASSWORD"_s, u"s3nha-secreta"_s},
                {u"NFCE_CSC"_s, u"CSC-SEGREDO-123"_s},
                {u"NFCE_CSC_ID"_s, u"000001"_s},
                {u"PATH_CERTIFICADO_DIGITAL_ARQUIVO"_s, u"ARQUIVO|/cert/pe.pfx|senha-pfx"_s}};
    }
    // Turns the outcome of a save into a string: the error's message when it is refused, an empty
    // string when it goes through. Comparing with QString() therefore asserts success. An
    // exception that is not an Error is not caught here and fails the test.
    QString falha(const QVariantMap &v, bool inserindo,
                  const QList<PessoaAutorizadaNFe> &pessoas = {})
    {
        try {
            SalvaParametrosNFe(f.db(), v, inserindo, pessoas);
        } catch (const Error &e) {
            return e.message();
        }
        return {};
    }
    // Reads one column straight from the table, as stored, which is how the tests see the sealed
    // form of a secret. A column name cannot be bound as an SQL parameter, so it is joined into
    // the text and must be a literal of the test; the branch is bound.
    QString coluna(const char *nome, int filial = 1)
    {
        return f.db()
            .scalar(u"SELECT "_s + QLatin1String(nome) +
                        u" FROM NFE_PARAMETROS WHERE NFE_COD_DIV = ?"_s,
                    {filial})
            .toString();
    }
};

} // namespace parametrosteste

using namespace parametrosteste;

TEST_F(ParametrosNFe, RefusesWhatTheWindowRefuses)
{
    struct Caso {
        const char *coluna;
        QVariant valor;
        QString mensagem;
        QString pagina;
    };
    // Each case spoils a single column and names the message and the page expected with it. A lone
    // space counts as not filled in, and the number of copies has two distinct refusals: "0" must
    // be greater than zero, while an empty value must be informed.
    const Caso casos[] = {
        {"PATH_CERTIFICADO_DIGITAL", u" "_s, u"Certificado digital deve ser selecionado!"_s,
         u"Diretórios"_s},
        {"UF_EMISSAO", QString(), u"UF de Emissão deve ser informada!"_s, u"Registros"_s},
        {"QTD_VIAS_DANFE", u"0"_s, u"Quantidade de vias da impressão do DANFE deve ser maior que 0!"_s,
         u"Danfe"_s},
        {"QTD_VIAS_DANFE", QString(),
         u"Quantidade de vias da impressão do DANFE deve ser informada!"_s, u"Danfe"_s},
        {"ID_AUTENTICACAO_CLI", u"1234567"_s, u"ID de Autenticação deve possuir 8 dígitos"_s,
         u"Velnora"_s},
    };
    for (const Caso &c : casos) {
        // A fresh row for each case keeps the fault of one from hiding that of the next. Branch 2
        // is used because inserting for branch 1 would be refused as a duplicate.
        QVariantMap v = linha(2);
        v.insert(QLatin1String(c.coluna), c.valor);
        // The length of the id is checked only with the integration switched on, and linha() does
        // not set that column.
        if (QLatin1String(c.coluna) == QLatin1String("ID_AUTENTICACAO_CLI"))
            v.insert(u"VELNORA_ATIVA"_s, u"S"_s);
        const auto r = ValidaParametrosNFe(f.db(), v, true, {});
        // An assertion rather than an expectation, since the lines below dereference the optional
        // result.
        ASSERT_TRUE(r.has_value()) << c.coluna;
        EXPECT_EQ(r->mensagem, c.mensagem);
        EXPECT_EQ(r->pagina, c.pagina);
    }
    // A short id is fine while the integration is off.
    QVariantMap inativa = linha(2);
    inativa.insert(u"ID_AUTENTICACAO_CLI"_s, u"123"_s);
    inativa.insert(u"VELNORA_ATIVA"_s, u"N"_s);
    EXPECT_FALSE(ValidaParametrosNFe(f.db(), inativa, true, {}).has_value());

    struct CasoPessoa {
        PessoaAutorizadaNFe pessoa;
        QString mensagem;
    };
    // Twelve digits fit neither a CPF (11) nor a CNPJ (14), so the document is refused. The other
    // two have 11 and 14 digits, pass that check and are stopped by the missing name, whether it
    // is null or just a space.
    const CasoPessoa pessoas[] = {
        {{u"123456789012"_s, u"JOSE"_s}, u"CNPJ ou CPF inválido!"_s},
        {{u"12345678901"_s, QString()}, u"O responsável pelo documento deve ser informado!"_s},
        {{u"12345678000195"_s, u" "_s}, u"O responsável pelo documento deve ser informado!"_s},
    };
    for (const CasoPessoa &c : pessoas) {
        // The row itself is valid, so the refusal can only come from the person, and it points to
        // the authorisation page.
        const auto r = ValidaParametrosNFe(f.db(), linha(2), true, {c.pessoa});
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->mensagem, c.mensagem);
        EXPECT_EQ(r->pagina, u"Autorização"_s);
    }
}

TEST_F(ParametrosNFe, ASecondRowForABranchIsRefusedNamingIt)
{
    // Branch 1 already has its row, so inserting is refused. The message carries the branch's
    // name, not its number.
    EXPECT_EQ(falha(linha(1), true),
              u"Já existe uma parametrização para a filial Distribuidora Teste Ltda. Inclusão não "
              "permitida!"_s);
    // Altering the branch's own row is allowed.
    EXPECT_EQ(falha(linha(1), false), QString());
    EXPECT_EQ(coluna("PATHXML_MANIFESTO"), u"/xml/manifesto/"_s);
    // linha() does not carry VERSAO_DADOS, so the value does not come from the caller's map. The
    // double quotes are part of the stored text: six characters, not four.
    EXPECT_EQ(coluna("VERSAO_DADOS"), u"\"1.07\""_s);
}

TEST_F(ParametrosNFe, SavesTheRowAndItsPersonsTogetherWithTheSecretsSealed)
{
    // One 11-digit and one 14-digit document, the first with a lower-case name, to show that names
    // are stored in upper case.
    const QList<PessoaAutorizadaNFe> pessoas{{u"12345678901"_s, u"maria contadora"_s},
                                             {u"99888777000166"_s, u"ESCRITORIO"_s}};
    ASSERT_EQ(falha(linha(1), false, pessoas), QString());
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT DESCRICAO FROM NFE_AUTORIZACAO WHERE COD_EMP = 1 AND"
                          " COD_DIV = 1 AND DOC = '12345678901'"_s)
                  .toString(),
              u"MARIA CONTADORA"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NFE_AUTORIZACAO"_s).toInt(), 2);

    // All three columns are searched for all three plain texts, so a secret stored under another's
    // column would be noticed too.
    for (const char *secreta : {"PASSWORD", "NFCE_CSC", "PATH_CERTIFICADO_DIGITAL_ARQUIVO"}) {
        const QString guardada = coluna(secreta);
        EXPECT_FALSE(guardada.contains(u"s3nha-secreta"_s) || guardada.contains(u"CSC-SEGREDO"_s) ||
                     guardada.contains(u"senha-pfx"_s))
            << secreta;
    }
    // The value has three parts separated by a bar. Only the last one, the password, is sealed;
    // the kind and the path stay readable.
    EXPECT_TRUE(coluna("PATH_CERTIFICADO_DIGITAL_ARQUIVO").startsWith(u"ARQUIVO|/cert/pe.pfx|"_s));
    // The readers undo the seal and give back what was typed, which shows that the columns hold
    // recoverable values and not hashes.
    EXPECT_EQ(CscNFCe(f.db(), 1), u"CSC-SEGREDO-123"_s);
    EXPECT_EQ(SenhaCertificadoArquivo(f.db(), 1), u"senha-pfx"_s);

    // The shared dataset never holds them.
    TdmNFe dm(f.db());
    dm.adodts_NFEParametros.Open();
    for (const char *secreta : {"PASSWORD", "NFCE_CSC", "PATH_CERTIFICADO_DIGITAL_ARQUIVO"})
        EXPECT_EQ(dm.adodts_NFEParametros.FindField(QLatin1String(secreta)), nullptr) << secreta;

    // Blank write-only edits keep the stored secrets; a person left out of the list goes, and
    // a refused person leaves row and list as they were.
    QVariantMap v = linha(1);
    v.insert(u"PASSWORD"_s, QString());
    v.insert(u"NFCE_CSC"_s, QString());
    v.insert(u"CORPO"_s, u"Novo corpo"_s);
    // The list passed is the complete set of persons, not an addition: two are stored, one is
    // passed, one remains.
    ASSERT_EQ(falha(v, false, {pessoas[1]}), QString());
    EXPECT_EQ(CscNFCe(f.db(), 1), u"CSC-SEGREDO-123"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NFE_AUTORIZACAO"_s).toInt(), 1);
    v.insert(u"CORPO"_s, u"Não gravar"_s);
    // Three digits make an invalid document. The row arrives with a changed CORPO, so finding the
    // former text and still one person afterwards shows that a refused save writes neither part.
    EXPECT_EQ(falha(v, false, {{u"123"_s, u"X"_s}}), u"CNPJ ou CPF inválido!"_s);
    EXPECT_EQ(coluna("CORPO"), u"Novo corpo"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NFE_AUTORIZACAO"_s).toInt(), 1);
}

TEST_F(ParametrosNFe, ThePortalIdIsSealedWriteOnlyAndStillCheckedWhenTyped)
{
    QVariantMap v = linha(1);
    v.insert(u"VELNORA_ATIVA"_s, u"S"_s);
    // The surrounding spaces are deliberate: the id reads back as the eight digits alone, so they
    // are trimmed before the check and the sealing.
    v.insert(u"ID_AUTENTICACAO_CLI"_s, u" 12345678 "_s);
    ASSERT_EQ(falha(v, false), QString());
    const QString guardado = coluna("ID_AUTENTICACAO_CLI");
    EXPECT_FALSE(guardado.isEmpty());
    EXPECT_FALSE(guardado.contains(u"12345678"_s)) << guardado.toStdString();
    EXPECT_EQ(LeAcessoVelnora(f.db(), 1).idCliente, u"12345678"_s);

    // Altering with the edit blank keeps the stored id and passes the check; a typed one must
    // still have eight digits; a branch without one stored must type it.
    struct Caso {
        int filial;
        bool inserindo;
        QString id;
        QString mensagem;
    } const casos[] = {
        {1, false, QString(), QString()},
        {1, false, u"1234567"_s, u"ID de Autenticação deve possuir 8 dígitos"_s},
        {2, true, QString(), u"ID de Autenticação deve possuir 8 dígitos"_s},
    };
    // Branch 1 has an id stored, so a blank one passes, while seven typed digits are refused in
    // spite of the stored id. Branch 2 is being inserted with nothing stored, so there the blank
    // itself fails the eight-digit rule.
    for (const Caso &c : casos) {
        QVariantMap w = linha(c.filial);
        w.insert(u"VELNORA_ATIVA"_s, u"S"_s);
        w.insert(u"ID_AUTENTICACAO_CLI"_s, c.id);
        EXPECT_EQ(falha(w, c.inserindo), c.mensagem) << c.filial << c.id.toStdString();
    }
    // The sealed text is compared as it stands, so neither the successful save with a blank id nor
    // the refused one may have rewritten the column.
    EXPECT_EQ(coluna("ID_AUTENTICACAO_CLI"), guardado);
    EXPECT_EQ(LeAcessoVelnora(f.db(), 1).idCliente, u"12345678"_s);
}

TEST_F(ParametrosNFe, TheTestMessageGoesToTheSendersOwnAddress)
{
    tarvo::testing::FakeSmtpServer smtp;
    EmailOptions opcoes;
    // The fake server's own certificate is handed over as the authority file, so the client has
    // something to verify the TLS connection against.
    opcoes.caFile = tarvo::testing::FakeSmtpServer::certificateFile();
    // No recipient is passed: the message goes to the user name, which is also the sender. The
    // result is a pair of the text to show and a letter, 'I' for success and 'E' for failure.
    const auto ok = TestaEmailParametrosNFe(f.db(), 1, u"127.0.0.1"_s, u"vendas@exemplo.com.br"_s,
                                            u"s3nha-secreta"_s, smtp.port(), u"TLS"_s, opcoes);
    EXPECT_EQ(ok.first, u"E-mail configurado com sucesso!"_s);
    EXPECT_EQ(ok.second, 'I');
    ASSERT_EQ(smtp.messages().size(), 1);
    EXPECT_EQ(smtp.messages()[0].recipients, QStringList{u"vendas@exemplo.com.br"_s});
    EXPECT_TRUE(smtp.messages()[0].overTls);

    const auto errada = TestaEmailParametrosNFe(f.db(), 1, u"127.0.0.1"_s,
                                                u"vendas@exemplo.com.br"_s, u"errada"_s,
                                                smtp.port(), u"TLS"_s, opcoes);
    EXPECT_TRUE(errada.first.startsWith(u"Falha no teste de e-mail!\n"_s)) << errada.first.toStdString();
    EXPECT_EQ(errada.second, 'E');
    // The failure text goes on after its first line, and that detail must not repeat the password
    // that was tried.
    EXPECT_FALSE(errada.first.contains(u"errada"_s));

    // Credentials never travel without TLS.
    const int antes = smtp.connectionCount();
    const auto semTls = TestaEmailParametrosNFe(f.db(), 1, u"127.0.0.1"_s,
                                                u"vendas@exemplo.com.br"_s, u"s3nha-secreta"_s,
                                                smtp.port(), u"SSL"_s, opcoes);
    EXPECT_TRUE(semTls.first.startsWith(u"Falha no teste de e-mail!"_s));
    EXPECT_EQ(smtp.messages().size(), 1);
    EXPECT_EQ(smtp.connectionCount(), antes);

    EXPECT_EQ(TestaEmailParametrosNFe(f.db(), 1, u" "_s, u"a@b"_s, u"x"_s, 25, u"TLS"_s).first,
              u"Informe o host do e-mail!"_s);
}

TEST_F(ParametrosNFe, StatusRowIsCheckedThenKeptSingleWithItsTimeout)
{
    f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Nota Fiscal', 2, 10, 'Param. Status NF-e', 'S', 'S', 1)"_s);
    // Only altering is granted on this item. The first save below adds a row to the emptied table
    // with that right alone.
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 10, 'N', 'S', 'N')"_s);
    // Starting from an empty table lets the later check that nothing can be read prove that the
    // refused saves wrote nothing.
    f.db().exec(u"DELETE FROM NFE_STATUS"_s);
    const ParametrosStatusNFe completo{1, u"2"_s, u"1"_s, true, u"2"_s, u"1"_s};
    struct Caso {
        ParametrosStatusNFe status;
        QString mensagem;
    };
    // Three copies of a complete record, each lacking one required field: zero for the branch, a
    // space for the environment, an empty text for the operation type.
    ParametrosStatusNFe semFilial = completo, semAmbiente = completo, semTipo = completo;
    semFilial.filialPadrao = 0;
    semAmbiente.ambiente = u" "_s;
    semTipo.tipoOperacao.clear();
    const Caso casos[] = {{semFilial, u"Filial deve ser preenchido(a) !"_s},
                          {semAmbiente, u"Ambiente deve ser preenchido(a) !"_s},
                          {semTipo, u"Tipo Operação deve ser preenchido(a) !"_s}};
    for (const Caso &c : casos) {
        try {
            SalvaParametrosStatusNFe(f.db(), c.status);
            // Reached only when the save did not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.mensagem.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
    }
    EXPECT_FALSE(LeParametrosStatusNFe(f.db()).has_value());

    SalvaParametrosStatusNFe(f.db(), completo);
    // The timeout is set directly in the table. The next save must update that row in place:
    // deleting and inserting it again would lose the 45.
    f.db().exec(u"UPDATE NFE_STATUS SET TIMEOUT_SERVICO = 45"_s);
    ParametrosStatusNFe producao = completo;
    producao.ambiente = u"1"_s;
    producao.tipoOperacao = u"3"_s;
    producao.enviaDadosOrigDest = false;
    SalvaParametrosStatusNFe(f.db(), producao);
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NFE_STATUS"_s).toInt(), 1);
    EXPECT_EQ(f.db().scalar(u"SELECT TIMEOUT_SERVICO FROM NFE_STATUS"_s).toInt(), 45);
    const auto lido = LeParametrosStatusNFe(f.db());
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->ambiente, u"1"_s);
    EXPECT_EQ(lido->tipoOperacao, u"3"_s);
    EXPECT_FALSE(lido->enviaDadosOrigDest);
    EXPECT_EQ(lido->filialPadrao, 1);
}

// Two desks saving the status parameters for the first time: the second waits for the first's
// row and updates it instead of adding a second row.
TEST_F(ParametrosNFe, TwoFirstSavesOfTheStatusRowLeaveOneRow)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    f.db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Nota Fiscal', 2, 10, 'Param. Status NF-e', 'S', 'S', 1)"_s);
    f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 10, 'N', 'S', 'N')"_s);
    f.db().exec(u"DELETE FROM NFE_STATUS"_s);
    const ParametrosStatusNFe homologacao{1, u"2"_s, u"1"_s, true, u"2"_s, u"1"_s};
    ParametrosStatusNFe producao = homologacao;
    producao.ambiente = u"1"_s;

    // Keeps the first desk's save uncommitted, along with the locks it holds, until the commit
    // further down. Without it the second desk would have nothing to wait for.
    db::Transaction tx(f.db());
    SalvaParametrosStatusNFe(f.db(), homologacao);
    // The first desk commits once the second waits for it, or once the second is done.
    QString falha;
    // These two are read by the main thread while the other one runs, so they are atomic. The
    // plain string falha is read only after the join.
    std::atomic<int> processo{0};
    std::atomic<bool> terminou{false};
    std::thread segunda([&] {
        auto db = f.testDatabase().openAnother(u"segunda_estacao"_s);
        // The backend's process id is published before the save, because once the save blocks this
        // thread cannot report anything.
        processo = db->scalar(u"SELECT pg_backend_pid()"_s).toInt();
        // An exception leaving a thread function would end the whole process, so the error is
        // carried out as text.
        try {
            SalvaParametrosStatusNFe(*db, producao);
        } catch (const Error &e) {
            falha = e.message();
        }
        terminou = true;
    });
    // A third connection, outside the open transaction, so that each poll sees the current
    // activity of the server.
    auto vigia = f.testDatabase().openAnother(u"vigia"_s);
    bool esperou = false;
    // Polls until the second backend is seen waiting for a lock or has finished. At 10 ms a turn,
    // 6000 turns bound the wait to about a minute instead of hanging.
    for (int i = 0; i < 6000 && !esperou && !terminou; ++i) {
        esperou = processo != 0 &&
                  vigia->scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? "
                                "AND wait_event_type = 'Lock'"_s,
                                {processo.load()})
                          .toInt() > 0;
        if (!esperou)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Must come before the join: the second desk may be waiting for this transaction, and joining
    // first would leave each waiting for the other.
    tx.commit();
    segunda.join();

    // Proves the two saves really overlapped. Without it the counts below could hold just because
    // they ran one after the other.
    EXPECT_TRUE(esperou);
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_EQ(f.db().scalar(u"SELECT COUNT(*) FROM NFE_STATUS"_s).toInt(), 1);
    // The second desk's value: it updated the row the first had committed.
    EXPECT_EQ(f.db().scalar(u"SELECT AMBIENTE FROM NFE_STATUS"_s).toString(), u"1"_s);
}

namespace parametrosteste {

// Takes the next batch number of branch 1, advancing the counter kept in ID_ULT_LOTE.
int proximoLote(db::Database &db, const QString &pasta)
{
    return ProximoLoteNFe(db, 1, pasta + u"/lotes/"_s);
}

} // namespace parametrosteste

// Batches numbered while the parameters are open keep their numbers when the window saves.
TEST_F(ParametrosNFe, SavingKeepsTheBatchesNumberedWhileTheWindowWasOpen)
{
    // In both cases the window read 0 and batches 1, 2 and 3 were numbered meanwhile. Giving back
    // 0 means the field was not touched, so the stored 3 stays and the next is 4. Giving back 100
    // is a real change, so it is written and the next is 101.
    const struct {
        const char *caso;
        QVariant digitado; // ID_ULT_LOTE as the window gives it back
        int proximo;
    } casos[] = {
        {"left as read", u"0"_s, 4},
        {"typed anew", u"100"_s, 101},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The counter runs on from the previous case, so it is put back to what the window is
        // supposed to have read.
        f.db().exec(u"UPDATE NFE_PARAMETROS SET ID_ULT_LOTE = 0 WHERE NFE_COD_DIV = 1"_s);
        // The value read is a number while the one given back is text; 0 and "0" must count as
        // equal, or an untouched field would overwrite the counter.
        const QVariantMap lidos{{u"ID_ULT_LOTE"_s, 0}};
        for (int esperado = 1; esperado <= 3; ++esperado)
            EXPECT_EQ(proximoLote(f.db(), pasta.path()), esperado);
        QVariantMap v = linha();
        v.insert(u"ID_ULT_LOTE"_s, c.digitado);
        SalvaParametrosNFe(f.db(), v, false, {}, lidos);
        EXPECT_EQ(coluna("UF_EMISSAO"), u"SP"_s);
        EXPECT_EQ(proximoLote(f.db(), pasta.path()), c.proximo);
    }
}

// Two workstations: one numbering batches, the other saving the parameters read before either
// began. No batch number is given twice.
TEST_F(ParametrosNFe, TwoWorkstationsNumberingBatchesAndSavingNeverShareANumber)
{
    const QVariantMap lidos{{u"ID_ULT_LOTE"_s, 0}};
    constexpr int kLotes = 15;
    QList<int> numeros;
    // The function runs for both stations, each with its own connection. Only station 0 appends to
    // numeros, so the list needs no lock.
    tarvo::testing::onTwoWorkstations(f.testDatabase(), u"lotes e parametros"_s,
                                      [&](int estacao, db::Database &db) {
                                          for (int i = 0; i < kLotes; ++i) {
                                              if (estacao == 0) {
                                                  numeros << proximoLote(db, pasta.path());
                                                  continue;
                                              }
                                              QVariantMap v = linha();
                                              // Equal to the value read, hence untouched. If the
                                              // save wrote it, the counter would fall back to 0
                                              // and station 0 would be given 1 again.
                                              v.insert(u"ID_ULT_LOTE"_s, 0);
                                              SalvaParametrosNFe(db, v, false, {}, lidos);
                                          }
                                      });
    QList<int> distintos = numeros;
    // Sorting comes first because std::unique only drops equal neighbours.
    std::sort(distintos.begin(), distintos.end());
    distintos.erase(std::unique(distintos.begin(), distintos.end()), distintos.end());
    EXPECT_EQ(distintos.size(), kLotes);
    // The counter ends at the last number given, 15, so no save moved it back, not even one made
    // after the final batch.
    EXPECT_EQ(coluna("ID_ULT_LOTE").toInt(), kLotes);
}
