/*
 * Exercises the posting of electronic invoices to the Velnora portal and what it leaves behind
 * locally: the NF_VELNORA row, the log files and the message boxes, then the search, the re-post
 * and the sealed credential. A Fixture builds a temporary home folder, a test database and a data
 * module, and installs a client factory whose answers come from a shared Roteiro. A test fills
 * that script, calls IntegraVelnora or ReenviaVelnora, and compares the answer, the row, the logs
 * and the documents the client was given. The last group posts through ClienteVelnoraHttp to a
 * loopback portal. The home folder and the client factory are global state that the Fixture
 * changes and its destructor puts back, so two fixtures must not be alive at once.
 */
#include "nfe/nfe_velnora.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/app_home.h"
#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/db/dataset.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_schema.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/fake_portal_velnora.h"
#include "nfe/velnora_http_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
using tarvo::nfe::testing::FakePortalVelnora;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The Fixture stores it with a space on both sides, so a comparison with this value also checks
// that the reader trims it.
const QString kCredencial = u"SEGR3D07"_s;

// The portal client the tests script: each call takes the next answer (or throws) and keeps
// what it was given.
struct Roteiro {
    // An empty queue answers "Sucesso!", so a test scripts an answer only up to the last one that
    // matters to it.
    std::deque<QString> respostas;
    // While set, a call throws before it looks at the queue, so the scripted answers stay there
    // for later.
    bool lanca = false;
    QString textoExcecao = u"falha de transporte"_s;
    QList<DocumentoVelnora> recebidos;
    // Counted by the factory lambda in the Fixture, not by the client: zero proves that no client
    // was even made.
    int criados = 0;
};

// The code under test owns the client it gets from the factory and may drop it after a call. The
// script is therefore shared, so that the queue goes on and the received documents stay readable
// once the client is gone.
class ClienteRoteirizado : public ClienteVelnora {
public:
    explicit ClienteRoteirizado(std::shared_ptr<Roteiro> r) : r_(std::move(r)) {}
    QString InserirDocumento(const DocumentoVelnora &d) override
    {
        // Kept before the throw, so a failed call still shows what it was given.
        r_->recebidos << d;
        if (r_->lanca)
            throw Error(r_->textoExcecao);
        if (r_->respostas.empty())
            return u"Sucesso!"_s;
        QString s = r_->respostas.front();
        r_->respostas.pop_front();
        return s;
    }

private:
    std::shared_ptr<Roteiro> r_;
};

struct Fixture {
    QTemporaryDir home;
    // Read by the member initializer, before the constructor body switches to the temporary
    // folder; read any later, the old value would be lost.
    QString homeAnterior = homeFolder();
    TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, registerNfeSchema}};
    // Declared after the database it works on, so it is destroyed before it.
    std::unique_ptr<TdmNFe> dm;
    std::shared_ptr<Roteiro> roteiro = std::make_shared<Roteiro>();
    ScriptedMessages boxes;
    QString arquivoXml;

    // The flag goes into VELNORA_ATIVA as given: "S" turns posting on, and PostingOffDoesNothing
    // passes the values that leave it off.
    explicit Fixture(const char *ativa = "S")
    {
        // Comes first because homePath(), which the tests use to find Logs_Velnora, must point
        // into the temporary folder.
        setHomeFolder(home.path());
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL) VALUES (1, 'UM')"_s);
        // The doubled quote stores JOSE D'AVILA. The apostrophe is wanted: the NF_VELNORA row
        // drops it from the user name, while the log keeps it.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) "
                "VALUES (1, 7, 'JOSE D''AVILA', 'ZE')"_s);
        // Two branches, but parameters are inserted for branch 1 alone; branch 2 serves as the one
        // without parameters.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES "
                "(1, 1, 'MATRIZ'), (1, 2, 'FILIAL')"_s);
        // Address and credential are stored in the clear and with outer spaces, which
        // LeAcessoVelnora has to remove.
        db.exec(u"INSERT INTO NFE_PARAMETROS (NFE_COD_DIV, VELNORA_ATIVA, URL_WSVELNORA, "
                "ID_AUTENTICACAO_CLI) VALUES (1, ?, ' https://portal.example/ws ', ?)"_s,
                {QString::fromLatin1(ativa), u" "_s + kCredencial + u" "_s});
        dm = std::make_unique<TdmNFe>(db);
        dm->DataModuleCreate();
        dm->PosicionaEmpresaUsuario(1, 7);
        // Loads the parameters of branch 1 into the data module, so the inserts above must already
        // be done.
        CarregaParametrosNFe(*dm, 1);
        // The lambda holds its own reference to the script. It takes the place of the HTTP client
        // until the destructor, or a test, installs something else.
        instalaClienteVelnora([r = roteiro] {
            ++r->criados;
            return std::make_unique<ClienteRoteirizado>(r);
        });
        arquivoXml = QDir(home.path()).filePath(u"DISTR_NFE_352405.xml"_s);
        QFile f(arquivoXml);
        f.open(QIODevice::WriteOnly);
        // 2560 bytes / 1024 is exactly 2.5, so TAMANHO_ARQ_KB can be compared without rounding and
        // shows that the fraction is kept. The QFile is closed when the constructor ends, before a
        // test reads the file.
        f.write(QByteArray(2048 + 512, 'x')); // 2.5 KB
    }
    ~Fixture()
    {
        // An empty factory brings back the program's own HTTP client, as
        // ProgramClientPostsThroughIntegraVelnora relies on; without this, later tests would go on
        // using this fixture's script.
        instalaClienteVelnora({});
        setHomeFolder(homeAnterior);
    }

    // Gives a new document that is accepted and recorded as it stands; tests then spoil single
    // fields. Spaces, apostrophes, accents and mixed decimal marks are put in on purpose to show
    // what is cleaned for the portal and what for the row. Reading the access here also seals the
    // stored credential, which matters to a test that wants to see it unsealed.
    DocumentoVelnora autorizada()
    {
        DocumentoVelnora d;
        const AcessoVelnora a = LeAcessoVelnora(t.db(), 1);
        d.url = a.url;
        d.idCliente = a.idCliente;
        d.codDiv = u"1"_s;
        d.cnpjEmit = u"12345678000195"_s;
        d.nf = u" 123 "_s;
        d.chave = u" 35240512345678000195550010000001231000001234 "_s;
        d.serie = u"1"_s;
        d.status = u"0"_s;
        d.dtEmissao = u"2024-05-02T14:03:55-03:00"_s;
        // No exit date: the row must hold NULL, not some default date.
        d.dtSaida = QString();
        d.tipoOper = u"1"_s;
        d.protocolo = u"135240000012345"_s;
        d.justificativa = u"Autorizado o uso da NF-e"_s;
        d.razaoEmit = u"Açúcar D'Ouro Ltda"_s;
        d.ufEmit = u"SP"_s;
        d.cnpjDest = u"98765432000110"_s;
        d.razaoDest = u" Casa D'Ávila "_s;
        d.ufDest = u"MG"_s;
        // Fourteen amounts in the order of kTotais, with comma and point as decimal mark, an empty
        // text, a negative value and two halves of a cent (0,005 and 12,345) to show the rounding.
        d.totais = {u"100,00"_s, u"18.00"_s, u""_s,     u"0"_s,      u"1234,56"_s,
                    u"10"_s,     u"0,005"_s, u"-1"_s,   u"12,345"_s, u"5"_s,
                    u"1,65"_s,   u"7,6"_s,   u"0.01"_s, u"1250,00"_s};
        d.xml = u" <nfeProc/> "_s;
        // The file must exist, since its size is recorded; with a missing file the recording fails
        // although the portal has accepted the document.
        d.arquivo = arquivoXml;
        return d;
    }

    int linhas() { return t.db().scalar(u"SELECT COUNT(*) FROM NF_VELNORA"_s).toInt(); }
    // Sorted by name, so indexes are stable. A folder that was never created gives an empty list,
    // the same as one without logs.
    QStringList logs() const
    {
        return QDir(homePath(u"Logs_Velnora"_s)).entryList(QDir::Files, QDir::Name);
    }
    // Logs are written in code page 1252; decoding them as UTF-8 would spoil the accented texts
    // the tests look for.
    QString log(const QString &nome) const
    {
        QFile f(QDir(homePath(u"Logs_Velnora"_s)).filePath(nome));
        f.open(QIODevice::ReadOnly);
        return fromCp1252(f.readAll());
    }
    QString todosLogs() const
    {
        QString s;
        for (const QString &n : logs())
            s += log(n);
        return s;
    }
};

// Position i here is the column of totais[i] in a document, so both orders must change together.
const char *const kTotais[14] = {"VBC",   "VICMS", "VBCST", "VST",  "VPROD",   "VFRETE", "VSEG",
                                 "VDESC", "VII",   "VIPI",  "VPIS", "VCOFINS", "VOUTRO", "VNF"};

} // namespace

// One function converts both ways: digits to the letters kept in the row (0 to A, 1 to C, 2 to D,
// 4 to I) and letters back to digits for a re-post. Outer spaces are ignored, but "00" is not read
// as 0, and an unknown code gives an empty text instead of an error.
TEST(NFeVelnora, StatusCodesAndLetters)
{
    const struct {
        const char *in;
        const char *out;
    } casos[] = {{"0", "A"}, {" 1 ", "C"}, {"2", "D"}, {"4", "I"}, {"A", "0"}, {"C", "1"},
                 {"D", "2"}, {"I", "4"},   {"3", ""},  {"X", ""},  {"", ""},   {"00", ""}};
    for (const auto &c : casos)
        EXPECT_EQ(ConverteStatusVelnora(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
}

TEST(NFeVelnora, AcceptedPostingIsRecordedWithEveryColumn)
{
    Fixture f;
    const QString resposta = IntegraVelnora(*f.dm, false, f.autorizada());
    EXPECT_EQ(resposta, u"Sucesso!"_s);
    EXPECT_TRUE(f.logs().isEmpty());

    // The portal gets trimmed texts, names without apostrophes and the XML as it is.
    ASSERT_EQ(f.roteiro->recebidos.size(), 1);
    // Refers into the list of received documents, which the second posting below appends to and
    // may reallocate, so it must not be used after that.
    const DocumentoVelnora &enviado = f.roteiro->recebidos[0];
    EXPECT_EQ(enviado.url, u"https://portal.example/ws"_s);
    EXPECT_EQ(enviado.idCliente, kCredencial);
    EXPECT_EQ(enviado.nf, u"123"_s);
    EXPECT_EQ(enviado.razaoEmit, u"Açúcar DOuro Ltda"_s);
    EXPECT_EQ(enviado.razaoDest, u"Casa DÁvila"_s);
    EXPECT_EQ(enviado.xml, u" <nfeProc/> "_s);
    EXPECT_EQ(enviado.status, u"0"_s);

    ASSERT_EQ(f.linhas(), 1);
    QSqlQuery q = f.t.db().exec(u"SELECT * FROM NF_VELNORA"_s);
    ASSERT_TRUE(q.next());
    auto v = [&q](const char *c) { return q.value(QString::fromLatin1(c)); };
    EXPECT_EQ(v("COD_INTEGRACAO").toInt(), 1);
    EXPECT_EQ(v("COD_DIV").toInt(), 1);
    EXPECT_EQ(v("STATUS").toString(), u"A"_s);
    EXPECT_EQ(v("CNPJ").toString(), u"12345678000195"_s);
    EXPECT_EQ(v("NF").toInt(), 123);
    EXPECT_EQ(v("SERIE").toString(), u"1"_s);
    // The offset -03:00 of the document is dropped and its clock time kept: 14:03:55 stays
    // 14:03:55.
    EXPECT_EQ(db::toDateTime(v("DT_EMISSAO")), QDateTime(QDate(2024, 5, 2), QTime(14, 3, 55)));
    EXPECT_TRUE(v("DT_SAIDA").isNull());
    EXPECT_EQ(v("TIPO_OPER").toString(), u"1"_s);
    EXPECT_EQ(v("CHAVEACESSO").toString(), u"35240512345678000195550010000001231000001234"_s);
    EXPECT_EQ(v("PROTOCOLO").toString(), u"135240000012345"_s);
    EXPECT_EQ(v("JUSTIFICATIVA").toString(), u"Autorizado o uso da NF-e"_s);
    // The row loses the accents of the issuer's name, which the portal received with them. The
    // recipient's name keeps its accent in both places; the apostrophe goes from both names.
    EXPECT_EQ(v("RAZAO_SOCIAL_EMIT").toString(), u"Acucar DOuro Ltda"_s);
    EXPECT_EQ(v("UF_EMIT").toString(), u"SP"_s);
    EXPECT_EQ(v("CNPJ_DEST").toString(), u"98765432000110"_s);
    EXPECT_EQ(v("RAZAO_SOCIAL_DEST").toString(), u"Casa DÁvila"_s);
    EXPECT_EQ(v("UF_DEST").toString(), u"MG"_s);
    // Rounded half away from zero to the columns' two decimals, alike on both engines.
    for (const char *c : kTotais)
        EXPECT_EQ(db::columnScale(u"NF_VELNORA"_s, QString::fromLatin1(c)), 2) << c;
    // Both decimal marks are read ("1234,56" and "18.00"), an empty text counts as 0, and halves
    // go up: 0,005 becomes 0.01 and 12,345 becomes 12.35.
    const double esperados[14] = {100, 18,    0, 0,    1234.56, 10,   0.01,
                                  -1,  12.35, 5, 1.65, 7.6,     0.01, 1250};
    for (int i = 0; i < 14; ++i)
        EXPECT_DOUBLE_EQ(v(kTotais[i]).toDouble(), esperados[i]) << kTotais[i];
    EXPECT_TRUE(db::toDateTime(v("DT_HORA")).isValid());
    EXPECT_EQ(v("USUARIO").toString(), u"JOSE DAVILA"_s);
    EXPECT_EQ(v("NUM_NF_INU_INICIO").toInt(), 0);
    EXPECT_EQ(v("NUM_NF_INU_FINAL").toInt(), 0);
    EXPECT_EQ(v("DIRETORIO_ARQ_XML").toString(), f.arquivoXml);
    EXPECT_DOUBLE_EQ(v("TAMANHO_ARQ_KB").toDouble(), 2.5);
    // "S" marks a row the portal has accepted; "N" leaves it for a re-post.
    EXPECT_EQ(v("INTEGRADO").toString(), u"S"_s);
    // Releases the open result before the next posting writes to the same table.
    q.finish();

    // The next posting takes the next code.
    IntegraVelnora(*f.dm, false, f.autorizada());
    EXPECT_EQ(f.t.db().scalar(u"SELECT MAX(COD_INTEGRACAO) FROM NF_VELNORA"_s).toInt(), 2);
}

// The first posting compares the answer as it came: a single outer space or a small first letter
// makes it a refusal, which is recorded with "N" and logged. The re-post is more lenient, as the
// next test shows.
TEST(NFeVelnora, FirstPostTakesOnlyTheExactAnswer)
{
    const struct {
        const char *resposta;
        const char *integrado;
        bool log;
    } casos[] = {{"Sucesso!", "S", false},
                 {"Sucesso! ", "N", true},
                 {" Sucesso!", "N", true},
                 {"sucesso!", "N", true},
                 {"Documento rejeitado", "N", true}};
    for (const auto &c : casos) {
        // A new fixture for each case, so the queries for the single row and the log count start
        // from nothing.
        Fixture f;
        f.roteiro->respostas.push_back(QString::fromLatin1(c.resposta));
        // The caller gets the answer untouched, outer spaces included, even when it counts as a
        // refusal.
        EXPECT_EQ(IntegraVelnora(*f.dm, false, f.autorizada()), QString::fromLatin1(c.resposta));
        EXPECT_EQ(f.t.db().scalar(u"SELECT INTEGRADO FROM NF_VELNORA"_s).toString(),
                  QString::fromLatin1(c.integrado))
            << c.resposta;
        // Fatal on purpose: the check below takes logs()[0], which needs a log to be there.
        ASSERT_EQ(f.logs().size(), c.log ? 1 : 0) << c.resposta;
        if (c.log) {
            // The log trims the answer, so the refused "Sucesso! " reads "Msg Org: Sucesso!"
            // there.
            EXPECT_TRUE(
                f.log(f.logs()[0])
                    .contains(u"*** MENSAGEM      : Falha ao inserir no WebService. Msg Org: "_s +
                              QString::fromLatin1(c.resposta).trimmed() + u"\r\n"_s))
                << c.resposta;
        }
    }
}

TEST(NFeVelnora, RepostTakesTheTrimmedAnswerAndMarksTheRow)
{
    Fixture f;
    // Three answers for three postings. The first has a trailing space, so the first posting
    // refuses it and the row stays "N"; "Tente depois" refuses the first re-post; the third is the
    // same text as the first, yet the re-post accepts it because it trims before comparing.
    f.roteiro->respostas = {u"Sucesso! "_s, u"Tente depois"_s, u"Sucesso! "_s};
    IntegraVelnora(*f.dm, false, f.autorizada());
    {
        // Changes the file after the first posting to show that the re-post reads the XML from
        // disk again and does not send what was posted before. The inner block closes the file
        // before it is read.
        QFile x(f.arquivoXml);
        x.open(QIODevice::WriteOnly);
        x.write("\n<nfeProc>Ação</nfeProc>\n");
    }
    ASSERT_EQ(f.linhas(), 1);

    // A refused re-post leaves the row to be posted again.
    PesquisaVelnora(*f.dm, 1, true, 1, {});
    // ReenviaVelnora works on the current row of this dataset, so a search has to place it there
    // first.
    ASSERT_EQ(f.dm->adodtsVelnora.RecordCount(), 1);
    const AcessoVelnora acesso = LeAcessoVelnora(f.t.db(), 1);
    EXPECT_EQ(ReenviaVelnora(*f.dm, acesso.url, acesso.idCliente), u"Tente depois"_s);
    EXPECT_EQ(f.t.db().scalar(u"SELECT INTEGRADO FROM NF_VELNORA"_s).toString(), u"N"_s);

    // No new search is needed: the refused re-post left the dataset on the same row.
    EXPECT_EQ(ReenviaVelnora(*f.dm, acesso.url, acesso.idCliente), u"Sucesso! "_s);
    EXPECT_EQ(f.linhas(), 1);
    EXPECT_EQ(f.t.db().scalar(u"SELECT INTEGRADO FROM NF_VELNORA"_s).toString(), u"S"_s);
    // The same search for rows not yet integrated comes back empty now that the row carries "S".
    PesquisaVelnora(*f.dm, 1, true, 1, {});
    EXPECT_TRUE(f.dm->adodtsVelnora.IsEmpty());

    // The re-post carries the row's values back in the portal's form.
    ASSERT_EQ(f.roteiro->recebidos.size(), 3);
    // Index 0 is the first posting and 1 the refused re-post, so 2 is the accepted one.
    const DocumentoVelnora &d = f.roteiro->recebidos[2];
    EXPECT_EQ(d.idCliente, kCredencial);
    EXPECT_EQ(d.codDiv, u"1"_s);
    EXPECT_EQ(d.nf, u"123"_s);
    EXPECT_EQ(d.status, u"0"_s);
    // Built from the column, not from the original text, hence a space instead of the T and no
    // offset.
    EXPECT_EQ(d.dtEmissao, u"2024-05-02 14:03:55"_s);
    EXPECT_EQ(d.dtSaida, QString());
    EXPECT_EQ(d.razaoEmit, u"Acucar DOuro Ltda"_s);
    EXPECT_EQ(d.totais.size(), 14);
    // Amounts go back with a decimal point and two decimals, whatever was posted first: "1234,56"
    // returns as "1234.56", and the empty VBCST, stored as 0, as "0.00".
    EXPECT_EQ(d.totais.value(4), u"1234.56"_s);
    EXPECT_EQ(d.totais.value(2), u"0.00"_s);
    // The line breaks around the text in the file are gone: the re-post trims the XML, while a
    // first posting sends it as given.
    EXPECT_EQ(d.xml, u"<nfeProc>Ação</nfeProc>"_s);
    EXPECT_EQ(d.arquivo, f.arquivoXml);
}

TEST(NFeVelnora, RepostOfAMissingFileSendsAnEmptyDocument)
{
    Fixture f;
    // The refusal comes first so that the row is left "N" and the search below finds it.
    f.roteiro->respostas = {u"Recusado"_s, u"Sucesso!"_s};
    IntegraVelnora(*f.dm, false, f.autorizada());
    QFile::remove(f.arquivoXml);
    PesquisaVelnora(*f.dm, 1, true, 1, {});
    QString resposta;
    // Takes the address and credential from its caller and hands the answer back through the last
    // argument.
    ReenviaRegistroVelnora(*f.dm, u"https://portal.example/ws"_s, kCredencial, resposta);
    EXPECT_EQ(resposta, u"Sucesso!"_s);
    // A file that has gone does not stop the re-post: the document is sent with an empty XML, and
    // here even accepted.
    EXPECT_EQ(f.roteiro->recebidos.last().xml, QString());
    // ReenviaRegistroVelnora alone marks nothing.
    EXPECT_EQ(f.t.db().scalar(u"SELECT INTEGRADO FROM NF_VELNORA"_s).toString(), u"N"_s);
    EXPECT_EQ(f.linhas(), 1);
}

// A cancellation carries no names, addressee or amounts. The row must still be written, with empty
// texts and with zeros rather than NULL in the amount columns.
TEST(NFeVelnora, CancellationPostsEmptyNamesAndZeroAmounts)
{
    Fixture f;
    DocumentoVelnora d = f.autorizada();
    d.status = u"1"_s;
    // A date without a time is accepted too and stored as midnight.
    d.dtEmissao = u"2024-05-02"_s;
    d.dtSaida = u"2024-05-03"_s;
    d.justificativa = u"Cliente desistiu da compra"_s;
    d.razaoEmit.clear();
    d.ufEmit.clear();
    d.cnpjDest.clear();
    d.razaoDest.clear();
    d.ufDest.clear();
    // An empty list, not fourteen empty texts: missing positions must be read as zero and not past
    // the end of the list.
    d.totais.clear();
    IntegraVelnora(*f.dm, false, d);
    QSqlQuery q = f.t.db().exec(u"SELECT * FROM NF_VELNORA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(u"STATUS"_s).toString(), u"C"_s);
    for (const char *c :
         {"RAZAO_SOCIAL_EMIT", "UF_EMIT", "CNPJ_DEST", "RAZAO_SOCIAL_DEST", "UF_DEST"})
        EXPECT_EQ(q.value(QString::fromLatin1(c)).toString(), QString()) << c;
    for (const char *c : kTotais) {
        EXPECT_FALSE(q.value(QString::fromLatin1(c)).isNull()) << c;
        EXPECT_EQ(q.value(QString::fromLatin1(c)).toDouble(), 0.0) << c;
    }
    EXPECT_EQ(db::toDateTime(q.value(u"DT_EMISSAO"_s)), QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    EXPECT_EQ(db::toDateTime(q.value(u"DT_SAIDA"_s)), QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
    // The posting wrote one row and no second one.
    EXPECT_FALSE(q.next());
}

// Status 3 has no letter, so the row gets an empty STATUS and is still recorded. The search then
// adds texts of its own: an empty status shows as DENEGADA, operation type 1 as SAÍDA, and
// RAZAO_SOCIAL is the name of the branch.
TEST(NFeVelnora, UnknownStatusIsRecordedEmptyAndShownAsDenied)
{
    Fixture f;
    DocumentoVelnora d = f.autorizada();
    d.status = u"3"_s;
    IntegraVelnora(*f.dm, false, d);
    // QString() equals any empty text, so this holds for NULL as well as for an empty string.
    EXPECT_EQ(f.t.db().scalar(u"SELECT STATUS FROM NF_VELNORA"_s).toString(), QString());
    PesquisaVelnora(*f.dm, 1, false, 1, {});
    ASSERT_EQ(f.dm->adodtsVelnora.RecordCount(), 1);
    EXPECT_EQ(f.dm->adodtsVelnora.FieldByName(u"Desc_Status"_s).AsString(), u"DENEGADA"_s);
    EXPECT_EQ(f.dm->adodtsVelnora.FieldByName(u"Desc_Tipo_Oper"_s).AsString(), u"SAÍDA"_s);
    EXPECT_EQ(f.dm->adodtsVelnora.FieldByName(u"RAZAO_SOCIAL"_s).AsString(), u"MATRIZ"_s);
}

TEST(NFeVelnora, PostingOffDoesNothing)
{
    // Just the capital "S" turns posting on; a small "s" and an empty flag count as off.
    for (const char *ativa : {"N", "s", ""}) {
        Fixture f(ativa);
        EXPECT_EQ(IntegraVelnora(*f.dm, false, f.autorizada()), QString()) << ativa;
        EXPECT_EQ(f.roteiro->criados, 0) << ativa;
        EXPECT_EQ(f.linhas(), 0) << ativa;
        // Not even the log folder is created while posting is off.
        EXPECT_FALSE(QDir(homePath(u"Logs_Velnora"_s)).exists()) << ativa;
        EXPECT_TRUE(f.boxes.empty());
    }
    // A branch without parameters posts nothing either.
    Fixture f;
    // Loading a branch without a parameter row must also clear what branch 1 had loaded, or the
    // posting would go on with the old settings.
    CarregaParametrosNFe(*f.dm, 2);
    EXPECT_EQ(IntegraVelnora(*f.dm, false, f.autorizada()), QString());
    EXPECT_EQ(f.roteiro->criados, 0);
}

// A client that throws does not reach the caller: the answer is empty, the failure is logged, and
// the row is written with "N" so that it can be posted again.
TEST(NFeVelnora, ThrowingClientGivesEmptyAnswerLogAndUnintegratedRow)
{
    Fixture f;
    f.roteiro->lanca = true;
    EXPECT_EQ(IntegraVelnora(*f.dm, false, f.autorizada()), QString());
    EXPECT_EQ(f.linhas(), 1);
    EXPECT_EQ(f.t.db().scalar(u"SELECT INTEGRADO FROM NF_VELNORA"_s).toString(), u"N"_s);
    ASSERT_EQ(f.logs().size(), 1);
    const QString log = f.log(f.logs()[0]);
    // The exception's own text is not on this line, and the space after "Msg Org:" is trimmed away
    // because nothing follows it.
    EXPECT_TRUE(log.contains(u"*** MENSAGEM      : Falha ao inserir no WebService. Msg Org:\r\n"_s))
        << qPrintable(log);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(NFeVelnora, ClientThatCannotBeCreatedReachesTheCaller)
{
    Fixture f;
    // Replaces the scripted factory. A throw from the factory is passed on to the caller and
    // nothing is recorded, unlike a throw from InserirDocumento, which is caught and logged.
    instalaClienteVelnora([]() -> std::unique_ptr<ClienteVelnora> {
        throw Error(u"Cliente do portal indisponível."_s);
    });
    EXPECT_THROW(IntegraVelnora(*f.dm, false, f.autorizada()), Error);
    EXPECT_EQ(f.linhas(), 0);
}

// By the time the recording fails, the portal has already accepted the document. The caller must
// therefore still get "Sucesso!", and the failure shows up in the log alone.
TEST(NFeVelnora, LocalRecordingFailureIsLoggedAndTheAnswerKept)
{
    const struct {
        const char *caso;
        // Spoils one field of a good document. "1.234,56" fails because of its thousands point,
        // although "1234,56" is read well.
        std::function<void(DocumentoVelnora &)> muda;
    } casos[] = {
        {"missing file", [](DocumentoVelnora &d) { d.arquivo += u".gone"_s; }},
        {"unreadable date", [](DocumentoVelnora &d) { d.dtEmissao = u"02-05-24"_s; }},
        {"unreadable amount", [](DocumentoVelnora &d) { d.totais[0] = u"1.234,56"_s; }},
    };
    for (const auto &c : casos) {
        Fixture f;
        DocumentoVelnora d = f.autorizada();
        c.muda(d);
        EXPECT_EQ(IntegraVelnora(*f.dm, false, d), u"Sucesso!"_s) << c.caso;
        EXPECT_EQ(f.linhas(), 0) << c.caso;
        ASSERT_EQ(f.logs().size(), 1) << c.caso;
        const QString log = f.log(f.logs()[0]);
        EXPECT_TRUE(
            log.contains(u"*** MENSAGEM      : Falha ao inserir no banco de dados local.\r\n"_s))
            << c.caso;
        EXPECT_TRUE(log.contains(u"*** NOTA          : 123\r\n"_s)) << c.caso;
        // This log leaves the file name empty, even when the missing file is the cause.
        EXPECT_TRUE(log.contains(u"*** ARQUIVO       : \r\n"_s)) << c.caso;
    }
}

// The recording takes part in a transaction its caller has open: it is kept or undone with it, and
// a failed recording must not spoil the caller's other work.
TEST(NFeVelnora, RecordingInsideTheCallersTransactionJoinsIt)
{
    Fixture f;
    {
        db::Transaction tx(f.t.db());
        DocumentoVelnora ruim = f.autorizada();
        // The missing file makes this first recording fail inside the open transaction.
        ruim.arquivo += u".gone"_s;
        IntegraVelnora(*f.dm, false, ruim);
        IntegraVelnora(*f.dm, false, f.autorizada());
        // The caller's transaction is still usable after the failed recording.
        f.t.db().exec(u"UPDATE NFE_PARAMETROS SET QTD_NF_LOTE = 5"_s);
        tx.commit();
    }
    // One row: the spoiled document left none, the good one was committed.
    EXPECT_EQ(f.linhas(), 1);
    {
        db::Transaction tx(f.t.db());
        IntegraVelnora(*f.dm, false, f.autorizada());
    } // rolled back by its owner
    // The second block ends without commit, so its row is undone and the count stays at 1. The
    // portal had the document all the same; a rollback takes back just the local row.
    EXPECT_EQ(f.linhas(), 1);
}

TEST(NFeVelnora, RefusedInsertLeavesTheCallersTransactionUsable)
{
    Fixture f;
    // The database refuses invoice 999 (PostgreSQL then aborts the whole transaction unless the
    // insert ran in a savepoint).
    if (TestDatabase::onPostgres())
        f.t.db().exec(
            u"ALTER TABLE NF_VELNORA ADD CONSTRAINT NF_VELNORA_TESTE CHECK (NF <> 999)"_s);
    else
        f.t.db().exec(u"CREATE TRIGGER NF_VELNORA_TESTE BEFORE INSERT ON NF_VELNORA "
                      "WHEN NEW.NF = 999 BEGIN SELECT RAISE(ABORT, 'recusada'); END"_s);
    // The document itself is good, so the failure comes from the database during the insert and
    // not from an earlier check of the file, date or amount.
    DocumentoVelnora recusada = f.autorizada();
    recusada.nf = u"999"_s;
    {
        db::Transaction tx(f.t.db());
        // The refused insert is kept from the caller, who still gets the portal's answer.
        EXPECT_EQ(IntegraVelnora(*f.dm, false, recusada), u"Sucesso!"_s);
        // This insert and the update after it would fail if the refusal had left the transaction
        // aborted.
        IntegraVelnora(*f.dm, false, f.autorizada());
        f.t.db().exec(u"UPDATE NFE_PARAMETROS SET QTD_NF_LOTE = 5"_s);
        tx.commit();
    }
    // Invoice 123 alone; 999 was refused.
    EXPECT_EQ(f.linhas(), 1);
    EXPECT_EQ(f.t.db().scalar(u"SELECT QTD_NF_LOTE FROM NFE_PARAMETROS"_s).toInt(), 5);
    // The refused recording is logged, the good one is not.
    ASSERT_EQ(f.logs().size(), 1);
    EXPECT_TRUE(f.log(f.logs()[0]).contains(u"Falha ao inserir no banco de dados local."_s));
}

TEST(NFeVelnora, TwoLogsInOneSecondAreBothKept)
{
    Fixture f;
    // A fixed moment gives both logs the same name, so the second has to choose another instead of
    // overwriting the first.
    const QDateTime momento(QDate(2024, 5, 2), QTime(14, 3, 55));
    // The number goes into the file name as given, with its trailing space, while the texts inside
    // the log are trimmed. The moment is written as day, month, two-digit year and time: 2 May
    // 2024 14:03:55 gives 02_05_24_14_03_55.
    const QString a = GravaLogVelnora(*f.dm, u" primeira "_s, u"123 "_s, u" chave "_s,
                                      u" arquivo.xml "_s, momento);
    const QString b =
        GravaLogVelnora(*f.dm, u"segunda"_s, u"123 "_s, u"chave"_s, QString(), momento);
    // "." sorts before "_", so the first log also comes first by name.
    EXPECT_EQ(f.logs(), (QStringList{u"Log_123 _02_05_24_14_03_55.txt"_s,
                                     u"Log_123 _02_05_24_14_03_55_2.txt"_s}));
    EXPECT_EQ(QFileInfo(a).fileName(), u"Log_123 _02_05_24_14_03_55.txt"_s);
    EXPECT_EQ(QFileInfo(b).fileName(), u"Log_123 _02_05_24_14_03_55_2.txt"_s);
    EXPECT_EQ(QFileInfo(a).absolutePath(), QDir(homePath(u"Logs_Velnora"_s)).absolutePath());
    const QString estrelas(108, u'*');
    // The whole file is compared, so a change in wording, spacing or line ends shows here. The
    // user's name keeps its apostrophe in the log.
    EXPECT_EQ(f.log(f.logs()[0]), estrelas +
                                      u"\r\n"
                                      "*** USUARIO       : JOSE D'AVILA\r\n"
                                      "*** CHAVE ACESSO  : chave\r\n"
                                      "*** NOTA          : 123\r\n"
                                      "*** MENSAGEM      : primeira\r\n"
                                      "*** ARQUIVO       : arquivo.xml\r\n"_s +
                                      estrelas + u"\r\n"_s);
    EXPECT_TRUE(f.log(f.logs()[1]).contains(u"*** MENSAGEM      : segunda\r\n"_s));
}

TEST(NFeVelnora, LogIsWrittenInTheEightBitCodePage)
{
    Fixture f;
    // Without a moment given, the log chooses its own, so the test opens the file by the returned
    // path instead of a fixed name.
    const QString nome = GravaLogVelnora(*f.dm, u"Ação não concluída"_s, u"9"_s, u"k"_s, {});
    QFile file(nome);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares raw bytes: "ç" is one byte in this code page and two in UTF-8, so a log written in
    // UTF-8 would not match.
    EXPECT_TRUE(file.readAll().contains(toCp1252(u"Ação não concluída"_s)));
}

TEST(NFeVelnora, LogThatCannotBeWrittenIsShown)
{
    Fixture f;
    // A file where the folder should be.
    QFile bloqueio(homePath(u"Logs_Velnora"_s));
    // Opening for writing creates the file, which then stands in the way of the folder.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    // An empty path tells the caller that no log was written; the user is told by a message box,
    // and nothing is thrown.
    EXPECT_EQ(GravaLogVelnora(*f.dm, u"x"_s, u"1"_s, u"k"_s, {}), QString());
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        u"Não foi possível criar o arquivo de log da Integração com Velnora. Msg Org: "_s));
    // The posting itself goes on.
    EXPECT_EQ(IntegraVelnora(*f.dm, false, f.autorizada()), u"Sucesso!"_s);
    EXPECT_EQ(f.linhas(), 1);
}

// The credential could slip out through the portal's answer, a client's exception, a recording
// failure or the box shown when the log fails. The test provokes these in turn and searches the
// logs and boxes for it.
TEST(NFeVelnora, CredentialReachesNoLogAndNoMessage)
{
    Fixture f;
    // A portal that echoes the credential, then one whose failure names it, then a recording
    // failure, then a log that cannot be written.
    f.roteiro->respostas = {u"Cliente "_s + kCredencial + u" sem contrato"_s};
    IntegraVelnora(*f.dm, false, f.autorizada());
    f.roteiro->lanca = true;
    f.roteiro->textoExcecao = u"recusado: "_s + kCredencial;
    DocumentoVelnora ruim = f.autorizada();
    ruim.arquivo += u".gone"_s;
    // Gives two logs at once, one for the throwing client and one for the missing file.
    IntegraVelnora(*f.dm, false, ruim);
    // One log from the first posting plus two from the second.
    EXPECT_EQ(f.logs().size(), 3);
    // The credential is replaced by eight asterisks and the rest of the answer stays readable.
    EXPECT_TRUE(f.todosLogs().contains(u"Msg Org: Cliente ******** sem contrato"_s));
    EXPECT_FALSE(f.todosLogs().contains(kCredencial));

    QFile::rename(homePath(u"Logs_Velnora"_s), homePath(u"Logs_Velnora.old"_s));
    QFile bloqueio(homePath(u"Logs_Velnora"_s));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    f.roteiro->lanca = false;
    // An answer that is nothing but the credential: it is no success, so it has to be logged, and
    // that log fails.
    f.roteiro->respostas = {kCredencial};
    IntegraVelnora(*f.dm, false, f.autorizada());
    // Without a box shown, the loop below would check nothing and still pass.
    EXPECT_FALSE(f.boxes.empty());
    for (const MessageRequest &m : f.boxes.shown())
        EXPECT_FALSE(m.text.contains(kCredencial) || m.caption.contains(kCredencial));
}

TEST(NFeVelnora, SearchBindsItsFilter)
{
    Fixture f;
    db::Database &db = f.t.db();
    // Chosen for the edges: row 2 lies in the last second of its day, row 4 repeats invoice 20 in
    // another branch, row 5 has no issue date, and row 6 copies row 1 under another company.
    const struct {
        int cod, div, nf;
        QDateTime emissao;
        const char *integrado;
        int emp = 1;
    } linhas[] = {
        {1, 1, 10, QDateTime(QDate(2024, 5, 1), QTime(0, 0)), "N"},
        {2, 1, 20, QDateTime(QDate(2024, 5, 2), QTime(23, 59, 59)), "S"},
        {3, 1, 30, QDateTime(QDate(2024, 5, 3), QTime(8, 0)), "N"},
        {4, 2, 20, QDateTime(QDate(2024, 5, 2), QTime(10, 0)), "N"},
        {5, 1, 40, QDateTime(), "N"},
        {6, 1, 10, QDateTime(QDate(2024, 5, 1), QTime(0, 0)), "N", 2}, // another company's
    };
    // Gives company 2 a branch 1 of its own, so row 6 stays out of the results because of its
    // company and not for want of a branch.
    db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (2, 1, 'OUTRA')"_s);
    // An invalid QDateTime is bound as a NULL of date type, which gives row 5 its missing date.
    for (const auto &l : linhas)
        db.exec(u"INSERT INTO NF_VELNORA (COD_INTEGRACAO, COD_EMP, COD_DIV, NF, DT_EMISSAO, "
                "INTEGRADO) VALUES (?, ?, ?, ?, ?, ?)"_s,
                {l.cod, l.emp, l.div, l.nf,
             l.emissao.isValid() ? QVariant(l.emissao) : QVariant(QMetaType(QMetaType::QDateTime)),
             QString::fromLatin1(l.integrado)});
    const struct {
        const char *caso;
        bool soNao;
        int div;
        // From date, to date, from number, to number; an empty value sets no limit on that side.
        // The end date covers its whole day, so invoice 20 at 23:59:59 is found up to 2 May. A row
        // without a date falls out as soon as a date limit is set: invoice 40 is in "branch" but
        // not in "from date".
        FiltroVelnora filtro;
        QList<int> nfs;
    } casos[] = {
        {"branch", false, 1, {}, {10, 20, 30, 40}},
        {"other branch", false, 2, {}, {20}},
        {"not integrated", true, 1, {}, {10, 30, 40}},
        {"from date", false, 1, {QDate(2024, 5, 2), {}, {}, {}}, {20, 30}},
        {"to date, whole day", false, 1, {{}, QDate(2024, 5, 2), {}, {}}, {10, 20}},
        {"one day", false, 1, {QDate(2024, 5, 2), QDate(2024, 5, 2), {}, {}}, {20}},
        {"numbers", false, 1, {{}, {}, 20, 30}, {20, 30}},
        {"from number", true, 1, {{}, {}, 25, {}}, {30, 40}},
        {"everything", true, 1, {QDate(2024, 5, 1), QDate(2024, 5, 3), 10, 30}, {10, 30}},
        {"nothing", false, 1, {{}, {}, 50, {}}, {}},
        {"no such branch", false, 99, {}, {}},
    };
    for (const auto &c : casos) {
        PesquisaVelnora(*f.dm, 1, c.soNao, c.div, c.filtro);
        // The same dataset serves all searches, so each one has to replace the result of the one
        // before.
        db::Dataset &v = f.dm->adodtsVelnora;
        QList<int> nfs;
        for (v.First(); !v.Eof(); v.Next())
            nfs << v.FieldByName(u"NF"_s).AsInteger();
        // Lists are compared in order, so the search must also give its rows in the expected
        // sequence.
        EXPECT_EQ(nfs, c.nfs) << c.caso;
        if (!c.nfs.isEmpty()) {
            // Leaves the cursor on the last row, so that the check below proves a new search
            // starts again on the first.
            v.Last();
            PesquisaVelnora(*f.dm, 1, c.soNao, c.div, c.filtro);
            EXPECT_EQ(v.RecNo(), 1) << c.caso;
        }
    }
}

TEST(NFeVelnora, BranchAccessIsReadFromTheParameters)
{
    Fixture f;
    const AcessoVelnora a = LeAcessoVelnora(f.t.db(), 1);
    EXPECT_EQ(a.url, u"https://portal.example/ws"_s);
    EXPECT_EQ(a.idCliente, kCredencial);
    // Branch 2 has no parameter row: both texts come back empty and nothing is thrown.
    const AcessoVelnora nenhum = LeAcessoVelnora(f.t.db(), 2);
    EXPECT_TRUE(nenhum.url.isEmpty() && nenhum.idCliente.isEmpty());
}

TEST(NFeVelnora, TheCredentialIsKeptSealedAndNeverInAnAuditImage)
{
    Fixture f;
    // Reads the column itself, past LeAcessoVelnora. Nothing before the first check may read the
    // access, autorizada() included, since that read would already seal the value.
    const auto guardado = [&] {
        return f.t.db()
            .scalar(u"SELECT ID_AUTENTICACAO_CLI FROM NFE_PARAMETROS WHERE NFE_COD_DIV = 1"_s)
            .toString();
    };
    // An older version kept it in the clear: the first read seals it in its place.
    ASSERT_FALSE(SecretStore::isSealed(guardado()));
    EXPECT_EQ(LeAcessoVelnora(f.t.db(), 1).idCliente, kCredencial);
    const QString selado = guardado();
    EXPECT_TRUE(SecretStore::isSealed(selado)) << selado.toStdString();
    // Being marked as sealed is not enough: the clear text must not be inside the stored value
    // either.
    EXPECT_FALSE(selado.contains(kCredencial));
    EXPECT_EQ(LeAcessoVelnora(f.t.db(), 1).idCliente, kCredencial);
    EXPECT_EQ(guardado(), selado); // read again, left as it is

    // A credential saved sealed reads back.
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET ID_AUTENTICACAO_CLI = ? WHERE NFE_COD_DIV = 1"_s,
                  {db::sealCredential(f.t.db(), u"outro-id"_s)});
    EXPECT_EQ(LeAcessoVelnora(f.t.db(), 1).idCliente, u"outro-id"_s);

    // The record image of the parameter row leaves the credential out, sealed or not.
    for (const QString &valor : {guardado(), kCredencial}) {
        // The list of the loop was built before this update, so the first pass writes the sealed
        // value back and the second the clear one.
        f.t.db().exec(u"UPDATE NFE_PARAMETROS SET ID_AUTENTICACAO_CLI = ?"_s, {valor});
        db::Dataset parametros{f.t.db()};
        parametros.setSql(u"SELECT * FROM NFE_PARAMETROS WHERE NFE_COD_DIV = 1"_s);
        parametros.Open();
        QString imagem;
        app::MontaImagemRegistro(parametros, u"VA"_s, imagem);
        // Proves that the image was filled; an empty one would pass the two checks below without
        // showing anything.
        EXPECT_TRUE(imagem.contains(u"URL_WSVELNORA: "_s)) << imagem.toStdString();
        EXPECT_FALSE(imagem.contains(u"ID_AUTENTICACAO_CLI"_s)) << imagem.toStdString();
        EXPECT_FALSE(imagem.contains(valor.trimmed())) << imagem.toStdString();
    }
}

TEST(NFeVelnora, ReadsTextFiles)
{
    QTemporaryDir dir;
    const QString nome = dir.filePath(u"a.xml"_s);
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(u" <a>Ação</a>\r\n"_s.toUtf8());
    f.close();
    // The file name is trimmed, the content is not: its leading space and line end come back. The
    // trimming seen in the re-post happens elsewhere.
    EXPECT_EQ(LeArquivoTexto(u" "_s + nome + u" "_s), u" <a>Ação</a>\r\n"_s);
    // A missing file and an empty name both give an empty text instead of an error, which is what
    // lets a re-post go on without its file.
    EXPECT_EQ(LeArquivoTexto(dir.filePath(u"nada.xml"_s)), QString());
    EXPECT_EQ(LeArquivoTexto(QString()), QString());
}

// --- The HTTPS client against the loopback portal.

TEST(NFeVelnoraHttp, PostsTheFieldsInOrderAndGivesTheAnswer)
{
    Fixture f;
    FakePortalVelnora portal;
    DocumentoVelnora d = f.autorizada();
    d.url = portal.url();
    // Outer spaces are removed from an amount, but the decimal comma is sent as it is: the portal
    // gets "100,00".
    d.totais[0] = u" 100,00 "_s;
    // Called directly, without IntegraVelnora in between, so the trimmed number and the names
    // without apostrophes checked below are the work of this client.
    ClienteVelnoraHttp cliente;
    EXPECT_EQ(cliente.InserirDocumento(d), u"Sucesso!"_s);

    QStringList nomes;
    for (const auto &c : portal.campos())
        nomes << c.first;
    // Names and order are both compared, so a field added, dropped or moved fails here.
    EXPECT_EQ(nomes, (QStringList{u"CLIENTE"_s,
                                  u"CNPJ"_s,
                                  u"NF"_s,
                                  u"CHAVEACESSO"_s,
                                  u"SERIE"_s,
                                  u"STATUS"_s,
                                  u"MODELO"_s,
                                  u"DT_EMISSAO"_s,
                                  u"DT_SAIDA"_s,
                                  u"TIPO_OPER"_s,
                                  u"NUM_NF_INU_INICIO"_s,
                                  u"NUM_NF_INU_FINAL"_s,
                                  u"PROTOCOLO"_s,
                                  u"JUSTIFICATIVA"_s,
                                  u"RAZAO_SOCIAL_EMIT"_s,
                                  u"UF_EMIT"_s,
                                  u"RAZAO_SOCIAL_DEST"_s,
                                  u"UF_DEST"_s,
                                  u"CNPJ_DEST"_s,
                                  u"RESERVADO"_s,
                                  u"VBC"_s,
                                  u"VICMS"_s,
                                  u"VBCST"_s,
                                  u"VST"_s,
                                  u"VPROD"_s,
                                  u"VFRETE"_s,
                                  u"VSEG"_s,
                                  u"VDESC"_s,
                                  u"VII"_s,
                                  u"VIPI"_s,
                                  u"VPIS"_s,
                                  u"VCOFINS"_s,
                                  u"VOUTRO"_s,
                                  u"VNF"_s,
                                  u"XML"_s}));
    EXPECT_EQ(portal.campo(u"CLIENTE"_s), kCredencial);
    EXPECT_EQ(portal.campo(u"MODELO"_s), u"55"_s);
    EXPECT_EQ(portal.campo(u"NF"_s), u"123"_s);
    EXPECT_EQ(portal.campo(u"RAZAO_SOCIAL_EMIT"_s), u"Açúcar DOuro Ltda"_s);
    EXPECT_EQ(portal.campo(u"RAZAO_SOCIAL_DEST"_s), u"Casa DÁvila"_s);
    // Sent although it is empty; leaving it out would change the list of names above.
    EXPECT_EQ(portal.campo(u"RESERVADO"_s), QString());
    EXPECT_EQ(portal.campo(u"VBC"_s), u"100,00"_s);
    EXPECT_EQ(portal.campo(u"XML"_s), u" <nfeProc/> "_s);
    EXPECT_EQ(portal.campo(u"DT_EMISSAO"_s), u"2024-05-02T14:03:55-03:00"_s);

    portal.responde(u"Documento já integrado"_s);
    // A refusal in the portal's own words is an ordinary answer and is returned; failures of the
    // request itself are thrown, as RefusedAddressesAndAnswers shows.
    EXPECT_EQ(cliente.InserirDocumento(d), u"Documento já integrado"_s);
    EXPECT_EQ(portal.requisicoes(), 2);
}

TEST(NFeVelnoraHttp, ProgramClientPostsThroughIntegraVelnora)
{
    Fixture f;
    // Takes the script out, so that IntegraVelnora uses the program's own HTTP client.
    instalaClienteVelnora({});
    FakePortalVelnora portal;
    // The parameters need not be loaded again: the address travels in the document, which takes it
    // from the table.
    f.t.db().exec(u"UPDATE NFE_PARAMETROS SET URL_WSVELNORA = ?"_s, {portal.url()});
    const AcessoVelnora acesso = LeAcessoVelnora(f.t.db(), 1);
    DocumentoVelnora d = f.autorizada();
    d.url = acesso.url;
    EXPECT_EQ(IntegraVelnora(*f.dm, false, d), u"Sucesso!"_s);
    EXPECT_EQ(f.t.db().scalar(u"SELECT INTEGRADO FROM NF_VELNORA"_s).toString(), u"S"_s);

    portal.responde(u"Chave de acesso inválida"_s);
    EXPECT_EQ(IntegraVelnora(*f.dm, false, d), u"Chave de acesso inválida"_s);
    // The refused posting adds a second row of its own; the first keeps its "S".
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM NF_VELNORA WHERE INTEGRADO = 'N'"_s).toInt(),
              1);
    EXPECT_EQ(portal.requisicoes(), 2);
    EXPECT_FALSE(f.todosLogs().contains(kCredencial));
}

TEST(NFeVelnoraHttp, RefusedAddressesAndAnswers)
{
    Fixture f;
    FakePortalVelnora portal;
    const QString porta = QString::number(portal.porta());
    // For the address cases the portal would answer 200 with "Sucesso!", so a failure there can
    // come only from the client refusing the address. In the last two the request is sent and the
    // status decides, although the body still says "Sucesso!".
    const struct {
        const char *caso;
        QString url;
        int status;
    } casos[] = {
        {"http to another host", u"http://portal.example/ws"_s, 200},
        {"http by name", u"http://localhost:"_s + porta + u"/ws"_s, 200},
        {"ftp", u"ftp://127.0.0.1:"_s + porta + u"/ws"_s, 200},
        {"no address", QString(), 200},
        {"user in the address", u"http://u:p@127.0.0.1:"_s + porta + u"/ws"_s, 200},
        {"server error", portal.url(), 500},
        {"redirect", portal.url(), 302},
    };
    // One client for all cases, so a refusal must leave it fit for the next call.
    ClienteVelnoraHttp cliente;
    for (const auto &c : casos) {
        portal.responde(u"Sucesso!"_s, c.status);
        DocumentoVelnora d = f.autorizada();
        d.url = c.url;
        try {
            cliente.InserirDocumento(d);
            // Reached only if the call returned. It notes the failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << c.caso << ": no failure";
        } catch (const Error &e) {
            // The error text may be shown or logged by a caller, so it must not carry the
            // credential, which is one of the fields posted.
            EXPECT_FALSE(e.message().contains(kCredencial)) << c.caso;
        }
    }
    // Only the two answered requests reached the portal; the refused addresses sent nothing.
    EXPECT_EQ(portal.requisicoes(), 2);
}
