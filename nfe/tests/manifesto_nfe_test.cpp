// The recipient's manifest: distribution rounds, events, downloads and hidden rows, over the
// scripted component; two workstations distributing one branch over the fake authority.

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/xml/xml_loader.h"
#include "nfe/manifesto_nfe.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/tests/fuso_da_maquina.h"
#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"
#include "nfe/xml_res_nfe.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
namespace support = tarvo::nfe::testing;

namespace manifestoteste {

// Access keys are 44 digits. This one and the next differ in the document number, 123 against 124,
// and in the last digit, so a round can carry two notes that are alike in all else.
const QString kChave1 = u"35241212345678000195550010000001231403020106"_s;
const QString kChave2 = u"35241212345678000195550010000001241403020103"_s;
// Series 2, number 987654321.
const QString kChave3 = u"35241211222333000181550029876543211000000010"_s;

// Records what the manifest code reports, so that a test can tell a message with its type
// character from a progress line.
struct Saida : SaidaManifesto {
    QList<QPair<QString, char>> mensagens;
    QStringList linhas;
    void mensagem(const QString &texto, char tipo) override { mensagens << qMakePair(texto, tipo); }
    // Drops the 22-character prefix each line arrives with, so tests compare the text alone. If
    // that prefix changed length, every comparison on linhas would fail. A line of 22 characters
    // or fewer is kept as an empty string.
    void linha(const QString &texto) override { linhas << texto.mid(22); }
    // The match is on the whole line; tests that know only the start of one look at linhas.last()
    // instead.
    bool registrou(const QString &texto) const { return linhas.contains(texto); }
};

// Builds a note's summary. vNF goes in exactly as given, so a case can pass a blank or "10,50".
// The issue time, 23:15 at -03:00, is already 02:15 of the 11th in UTC: a reader that took the UTC
// day would get 11 December where the tests expect the 10th.
QString resumo(const QString &chave, const QString &vNF, bool pessoa = false)
{
    return u"<resNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.01\"><chNFe>"_s +
           chave + u"</chNFe>"_s +
           (pessoa ? u"<CPF>12345678909</CPF>"_s : u"<CNPJ>11222333000181</CNPJ>"_s) +
           u"<xNome>Fornecedor São João</xNome><IE>111111111111</IE>"
           "<dhEmi>2024-12-10T23:15:00-03:00</dhEmi><tpNF>1</tpNF><vNF>"_s +
           vNF +
           u"</vNF><digVal>vFL68WETQ+mvj1aJAMDx+oVi928=</digVal>"
           "<dhRecbto>2024-12-11T08:00:00-03:00</dhRecbto><nProt>135240000000001</nProt>"
           "<cSitNFe>1</cSitNFe></resNFe>"_s;
}

// Builds the whole document. Its issue day, type, value, name and protocol all differ from those
// of the summary, so a stored row shows which of the two it was read from. The key appears twice,
// after "NFe" in the Id and again in the protocol, and both must be the same note.
QString completo(const QString &chave)
{
    return u"<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
           "Id=\"NFe"_s +
           chave +
           u"\" versao=\"4.00\"><ide><dhEmi>2024-12-09T10:00:00-03:00</dhEmi><tpNF>0</tpNF></ide>"
           "<emit><CNPJ>11222333000181</CNPJ><xNome>Fornecedor Completo</xNome>"
           "<IE>222222222222</IE></emit><total><ICMSTot><vNF>99.90</vNF></ICMSTot></total>"
           "</infNFe></NFe><protNFe versao=\"4.00\"><infProt><chNFe>"_s +
           chave +
           u"</chNFe><dhRecbto>2024-12-09T11:00:00-03:00</dhRecbto><nProt>135240000000777</nProt>"
           "</infProt></protNFe></nfeProc>"_s;
}

// One line of a distribution answer: the NSU, the schema name of a summary and the XML. Several
// lines are joined with "\n" to make a round.
QString linhaResumo(const QString &nsu, const QString &xml)
{
    return support::DocumentoDistribuido(nsu, u"resNFe_v1.01.xsd"_s, xml);
}

// The same for a whole document, under the schema name procNFe.
QString linhaCompleta(const QString &nsu, const QString &xml)
{
    return support::DocumentoDistribuido(nsu, u"procNFe_v4.00.xsd"_s, xml);
}

// Gives each test its own folder, database and output recorder, with branch 1 of company 1 ready
// to run a round.
class Manifesto : public ::testing::Test {
protected:
    // Must stay declared before f, whose initializer reads its path. Members are destroyed in
    // reverse order, so the database fixture is gone before the folder is removed.
    QTemporaryDir pasta;
    support::NfeFiscalFixture f{pasta.path()};
    Saida saida;

    // The user and company are set through static calls, not handed to the code under test. The
    // name ANA is what the tests later look for in the USUARIO_ columns.
    Manifesto()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // Only the path is configured here, the folder is not created: a test that downloads calls
        // mkpath first.
        f.db().exec(u"UPDATE NFE_PARAMETROS SET PATHXML_MANIFESTO = ?,"
                    " PATH_CERTIFICADO_DIGITAL = 'cert.pfx' WHERE NFE_COD_DIV = 1"_s,
                    {pastaXml()});
        // Every test starts from NSU 0. A failed round must leave this value as it is, and a blank
        // one stops the round.
        f.db().exec(u"UPDATE NF_CFG_P SET ULT_NSU_DFE = '0' WHERE COD_EMP = 1 AND COD_DIV = 1"_s);
    }
    // The trailing slash matters, because the tests append the file name "NFE_" + key + ".xml"
    // straight after it.
    QString pastaXml() const { return QDir(pasta.path()).absolutePath() + u"/manifesto/"_s; }
    // Read as text, since leading zeros count: a round that ends at "000000000000012" must store
    // exactly that. There is no filter, so the table is expected to hold the one branch's row.
    QString ultimoNsu() { return f.db().scalar(u"SELECT ULT_NSU_DFE FROM NF_CFG_P"_s).toString(); }
    int linhas() { return f.db().scalar(u"SELECT COUNT(*) FROM NF_MANIFESTO"_s).toInt(); }
    // A column name cannot be a bound parameter, so it is joined into the SQL and callers pass
    // literals; the key is bound.
    QVariant campo(const char *coluna, const QString &chave)
    {
        return f.db().scalar(u"SELECT "_s + QLatin1String(coluna) +
                                 u" FROM NF_MANIFESTO WHERE CHAVE_ACESSO = ?"_s,
                             {chave});
    }
};

} // namespace manifestoteste

using namespace manifestoteste;

TEST(ResumoNFe, ReadsTheSummaryAndAPersonsIssuerHasNoCnpj)
{
    xml::XmlDocument doc = xml::loadXml(resumo(kChave1, u"1234.50"_s, true).toUtf8());
    const TXMLResNFe r = ObtemResumoNFe(doc);
    EXPECT_EQ(r.chNFe(), kChave1);
    // In Qt a null QString equals an empty one, so this holds whether the absent element is read
    // as null or as "".
    EXPECT_EQ(r.CNPJ(), QString());
    EXPECT_EQ(r.CPF(), u"12345678909"_s);
    EXPECT_EQ(r.vNF(), u"1234.50"_s);
    EXPECT_EQ(r.cSitNFe(), u"1"_s);
    EXPECT_EQ(r.versao(), u"1.01"_s);

    // A well-formed document with another root, nfeProc instead of resNFe, must be refused with an
    // exception and not read as a summary with blank fields.
    xml::XmlDocument outro = xml::loadXml(completo(kChave1).toUtf8());
    EXPECT_THROW(ObtemResumoNFe(outro), xml::XmlInterfaceError);
}

// A distribution answer's line is read into the list's row before anything is stored: a
// summary or a whole document gives its note, anything else is told apart with its reason.
TEST(ResumoNFe, ADistributionLineGivesItsNoteOrItsReason)
{
    // lida is the return value and completo the flag set on the way, and they are independent: a
    // whole document without vNF gives false with completo true. An event gives false with no
    // reason, which tells a line to pass over from a broken one. The summary cut at 60 characters
    // ends inside its root tag.
    const struct {
        const char *name;
        QString linha;
        bool lida;
        bool completo;
        const char *erro; // the start of the reason; "" for none
    } cases[] = {
        {"summary", linhaResumo(u"7"_s, resumo(kChave1, u"10.50"_s)), true, false, ""},
        {"whole document", linhaCompleta(u"8"_s, completo(kChave2)), true, true, ""},
        {"an event", support::DocumentoDistribuido(u"9"_s, u"resEvento_v1.01.xsd"_s,
                                                    u"<resEvento/>"_s),
         false, false, ""},
        {"a summary cut short", linhaResumo(u"7"_s, resumo(kChave1, u"1"_s).left(60)), false,
         false, "?"},
        {"a key of 43 digits", linhaResumo(u"7"_s, resumo(kChave1.left(43), u"1"_s)), false,
         false, "chave de acesso inválida"},
        // The value and the issue day are required: none is listed as 0,00 or undated.
        {"a summary without vNF",
         linhaResumo(u"7"_s, resumo(kChave1, u"1"_s).replace(u"<vNF>1</vNF>"_s, QString())),
         false, false, "elemento vNF ausente"},
        {"a blank vNF", linhaResumo(u"7"_s, resumo(kChave1, u" "_s)), false, false,
         "elemento vNF ausente"},
        {"a vNF with a comma", linhaResumo(u"7"_s, resumo(kChave1, u"10,50"_s)), false, false,
         "elemento vNF: \"10,50\" não é um valor"},
        {"a summary without dhEmi",
         linhaResumo(u"7"_s, resumo(kChave1, u"1"_s).replace(
                                 u"<dhEmi>2024-12-10T23:15:00-03:00</dhEmi>"_s, QString())),
         false, false, "elemento dhEmi ausente"},
        {"a dhEmi that is no day",
         linhaResumo(u"7"_s,
                     resumo(kChave1, u"1"_s).replace(u"2024-12-10T23"_s, u"2024-13-10T23"_s)),
         false, false, "elemento dhEmi: \"2024-13-10T23:15:00-03:00\" não é uma data"},
        {"a whole document without vNF",
         linhaCompleta(u"8"_s, completo(kChave2).replace(u"<vNF>99.90</vNF>"_s, QString())),
         false, true, "elemento vNF ausente"},
        {"a whole document without its day",
         linhaCompleta(u"8"_s, completo(kChave2).replace(
                                   u"<dhEmi>2024-12-09T10:00:00-03:00</dhEmi>"_s, QString())),
         false, true, "elemento dhEmi ausente"},
        {"a whole document of the 2.00 layout",
         linhaCompleta(u"8"_s, completo(kChave2).replace(
                                   u"<dhEmi>2024-12-09T10:00:00-03:00</dhEmi>"_s,
                                   u"<dEmi>2024-12-09</dEmi>"_s)),
         true, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so a line that is refused cannot pass on values left by the line
        // before it.
        NotaManifesto nota;
        bool completoLido = false;
        QString erro;
        EXPECT_EQ(LeDocumentoDistribuicao(c.linha, 1, 2, nota, completoLido, erro), c.lida);
        EXPECT_EQ(completoLido, c.completo);
        // "?" asks for some reason without fixing its wording. Otherwise the text is a prefix the
        // reason must start with, and an empty text demands that no reason be given.
        if (QByteArray(c.erro) == "?")
            EXPECT_FALSE(erro.isEmpty());
        else if (*c.erro)
            EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.erro))) << erro.toStdString();
        else
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        // The note's fields are checked only for lines that were read. Whole documents use
        // kChave2, NSU 8 and 99.90; the summary uses kChave1, NSU 7 and 10.50.
        if (c.lida) {
            EXPECT_EQ(nota.chave, c.completo ? kChave2 : kChave1);
            EXPECT_EQ(nota.nsu, c.completo ? 8 : 7);
            EXPECT_DOUBLE_EQ(nota.valor, c.completo ? 99.90 : 10.50);
            EXPECT_EQ(nota.emissao.date(), c.completo ? QDate(2024, 12, 9) : QDate(2024, 12, 10));
        }
    }
}

TEST_F(Manifesto, StoresEachDocumentOfARoundWithItsNsu)
{
    // dm receives only the database and the output, never this component, so the component is
    // created before dm and outlives it.
    support::NFeUtilRoteirizado componente;
    // One answer holds the status, its message, the last NSU and the documents, one to a line. The
    // last NSU, 12, is that of the second document, so storing it covers both.
    componente.roteiro().respostasNSU << support::RoteiroNFeUtil::RespostaNSU{
        138, u"Documento localizado"_s, u"000000000000012"_s,
        linhaResumo(u"11"_s, resumo(kChave1, u"1234.50"_s, true)) + u"\n"_s +
            linhaCompleta(u"12"_s, completo(kChave3))};
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);

    EXPECT_TRUE(saida.mensagens.isEmpty()) << saida.mensagens.value(0).first.toStdString();
    EXPECT_EQ(ultimoNsu(), u"000000000000012"_s);
    ASSERT_EQ(linhas(), 2);
    EXPECT_DOUBLE_EQ(campo("VALOR", kChave1).toDouble(), 1234.50);
    // The issuer of this summary is a person, and the CPF goes into the CNPJ column.
    EXPECT_EQ(campo("CNPJ", kChave1).toString(), u"12345678909"_s);
    // Issue and receipt fall on different days, 10 and 11 December, so swapping the two columns
    // would show here.
    EXPECT_EQ(db::toDateTime(campo("EMISSAO", kChave1)).date(), QDate(2024, 12, 10));
    EXPECT_EQ(db::toDateTime(campo("DATA_REC", kChave1)).date(), QDate(2024, 12, 11));
    // The name is stored without its accents: "São João" becomes "Sao Joao".
    EXPECT_EQ(campo("NOME", kChave1).toString(), u"Fornecedor Sao Joao"_s);
    // tpNF 1 is stored as "Saída"; the whole document below has 0 and gives "Entrada".
    EXPECT_EQ(campo("TIPO", kChave1).toString(), u"Saída"_s);
    EXPECT_EQ(campo("SITUACAO", kChave1).toString(), u"Autorizado"_s);
    EXPECT_EQ(campo("NSU", kChave1).toLongLong(), 11);
    EXPECT_EQ(campo("MANIFESTACAO", kChave1).toString(), u"N"_s);
    EXPECT_EQ(campo("AMBIENTE", kChave1).toString(), u"1"_s);

    // The whole document has no number or series element, so both values can only come from the
    // key: 002 gives "2" and the nine digits after it give 987654321.
    EXPECT_EQ(campo("NF", kChave3).toInt(), 987654321);
    EXPECT_EQ(campo("SERIE", kChave3).toString(), u"2"_s);
    EXPECT_DOUBLE_EQ(campo("VALOR", kChave3).toDouble(), 99.90);
    EXPECT_EQ(campo("NOME", kChave3).toString(), u"Fornecedor Completo"_s);
    EXPECT_EQ(campo("TIPO", kChave3).toString(), u"Entrada"_s);
    EXPECT_EQ(campo("PROTOCOLO", kChave3).toString(), u"135240000000777"_s);

    // The list must show the rows just stored with the ids the database gave them, since later
    // calls find a row by that id.
    ASSERT_EQ(dm.notas().size(), 2);
    EXPECT_GT(dm.notas()[0].idManifesto, 0);
    EXPECT_NE(dm.notas()[0].idManifesto, dm.notas()[1].idManifesto);
    EXPECT_TRUE(saida.registrou(u"Retornando resumo da nota fiscal "_s + kChave1));
    EXPECT_TRUE(saida.registrou(u"Processo concluído com sucesso!"_s));
    // The second question starts from the NSU stored and gets nothing.
    EXPECT_EQ(componente.roteiro().chamadas.last(),
              u"ConsultaDistribuicaoNSU(AN|1|12345678000195|35|000000000000012)"_s);
    EXPECT_TRUE(saida.registrou(u"Nenhum documento localizado"_s));
}

TEST_F(Manifesto, AKnownKeyAddsNothingAndItsFullDocumentMarksItManifested)
{
    support::NFeUtilRoteirizado componente;
    // Status 137 comes with a document here, and that document must still be stored.
    componente.roteiro().respostasNSU << support::RoteiroNFeUtil::RespostaNSU{
        137, u"Nenhum"_s, u"5"_s, linhaResumo(u"5"_s, resumo(kChave1, u"10.00"_s))};
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);
    ASSERT_EQ(linhas(), 1);

    // The same key comes twice in this round, as a summary worth 99.00 and as a whole document
    // worth 99.90. The stored 10.00 must survive both.
    componente.roteiro().respostasNSU
        << support::RoteiroNFeUtil::RespostaNSU{137, u"Nenhum"_s, u"7"_s,
                                                linhaResumo(u"6"_s, resumo(kChave1, u"99.00"_s)) +
                                                    u"\n"_s +
                                                    linhaCompleta(u"7"_s, completo(kChave1))};
    dm.ObtemNotasDistribuicao(1);
    EXPECT_EQ(linhas(), 1);
    EXPECT_DOUBLE_EQ(campo("VALOR", kChave1).toDouble(), 10.00);
    // The whole document adds no row and changes no value, but it turns MANIFESTACAO from "N" to
    // "S".
    EXPECT_EQ(campo("MANIFESTACAO", kChave1).toString(), u"S"_s);
    EXPECT_EQ(ultimoNsu(), u"7"_s);
    // The list holds what the latest round added. This one added nothing, so the first round's
    // note is gone from it too.
    EXPECT_TRUE(dm.notas().isEmpty());
}

TEST_F(Manifesto, AFailedDocumentLeavesTheRoundUnstored)
{
    // The trigger makes one chosen insert fail inside the database, on the name FALHA. PostgreSQL
    // needs a function for it, while the other engine takes the body inside the trigger.
    if (f.db().engine() == db::Engine::Postgres) {
        f.db().exec(u"CREATE FUNCTION FALHA_MANIFESTO() RETURNS trigger AS $$ BEGIN"
                    " IF NEW.NOME = 'FALHA' THEN RAISE EXCEPTION 'falha forcada'; END IF;"
                    " RETURN NEW; END $$ LANGUAGE plpgsql"_s);
        f.db().exec(u"CREATE TRIGGER TG_FALHA_MANIFESTO BEFORE INSERT ON NF_MANIFESTO"
                    " FOR EACH ROW EXECUTE FUNCTION FALHA_MANIFESTO()"_s);
    } else {
        f.db().exec(u"CREATE TRIGGER TG_FALHA_MANIFESTO BEFORE INSERT ON NF_MANIFESTO"
                    " WHEN NEW.NOME = 'FALHA' BEGIN SELECT RAISE(ABORT, 'falha forcada'); END"_s);
    }
    QString falha = resumo(kChave2, u"1.00"_s);
    falha.replace(u"Fornecedor São João"_s, u"FALHA"_s);
    support::NFeUtilRoteirizado componente;
    // The failing document is the second. The first has already been inserted when the error
    // comes, so finding no rows proves the whole round was rolled back.
    componente.roteiro().respostasNSU << support::RoteiroNFeUtil::RespostaNSU{
        138, u"Documento localizado"_s, u"000000000000009"_s,
        linhaResumo(u"8"_s, resumo(kChave1, u"1.00"_s)) + u"\n"_s + linhaResumo(u"9"_s, falha)};
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);

    EXPECT_EQ(linhas(), 0);
    // Were the NSU stored as 9 here, the next round would start after documents that were never
    // saved. It stays at 0, so they are asked for again.
    EXPECT_EQ(ultimoNsu(), u"0"_s);
    EXPECT_TRUE(dm.notas().isEmpty());
    ASSERT_EQ(saida.mensagens.size(), 1);
    // Only the start is compared, because the rest is the database's own text and differs between
    // engines.
    EXPECT_TRUE(saida.mensagens[0].first.startsWith(
        u"Erro ao inserir as notas de manifesto no Banco de Dados! Msg. Original: "_s));
    EXPECT_EQ(saida.mensagens[0].second, 'E');
}

TEST_F(Manifesto, StopsWithoutWhatTheRoundNeeds)
{
    struct Caso {
        QString sql;
        QString mensagem;
    };
    // The order of the cases matters, because no change is undone. In the second case the NSU is
    // still blank, yet the path's message is expected, so the path is checked before the NSU. With
    // the DELETE first, the later UPDATEs would find no parameters to change and the wrong message
    // would come back.
    const Caso casos[] = {
        {u"UPDATE NF_CFG_P SET ULT_NSU_DFE = '  '"_s,
         u"Não foi possível localizar o último NSU para realização da consulta!"_s},
        {u"UPDATE NFE_PARAMETROS SET PATHXML_MANIFESTO = ''"_s,
         u"Não há um caminho definido para armazenamento do XML de Manifesto! Operação não "
         "realizada!"_s},
        {u"DELETE FROM NFE_PARAMETROS"_s, u"Não existem Parâmetros cadastrados para a Filial "
                                          "selecionada! Operação não realizada!"_s},
    };
    for (const Caso &c : casos) {
        support::NFeUtilRoteirizado componente;
        f.db().exec(c.sql);
        Saida s;
        TdmManifestoNFe dm(f.db(), s);
        dm.ObtemNotasDistribuicao(1);
        ASSERT_EQ(s.mensagens.size(), 1) << c.sql.toStdString();
        EXPECT_EQ(s.mensagens[0].first, c.mensagem);
        EXPECT_EQ(s.mensagens[0].second, 'E');
        // Each of these checks must stop the run before the component is called at all.
        EXPECT_TRUE(componente.roteiro().chamadas.isEmpty());
    }
}

TEST_F(Manifesto, RecordsTheManifestOnlyWhenTheAuthorityRecordedIt)
{
    support::NFeUtilRoteirizado componente;
    componente.roteiro().respostasNSU << support::RoteiroNFeUtil::RespostaNSU{
        138, QString(), u"2"_s,
        linhaResumo(u"1"_s, resumo(kChave1, u"1.00"_s)) + u"\n"_s +
            linhaResumo(u"2"_s, resumo(kChave2, u"2.00"_s))};
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);
    ASSERT_EQ(dm.notas().size(), 2);

    struct Caso {
        int status;
        int tipo;
        bool registra;
    };
    // Status 573 must come first: it expects the row still at "N", and the next two mark it. The
    // last case also shows a second manifest replacing the type stored by the one before, from 1
    // to 3.
    const Caso casos[] = {{573, 0, false}, {655, 1, true}, {135, 3, true}};
    for (const Caso &c : casos) {
        componente.roteiro().manifestacaoStatus = c.status;
        // The current row is a position in dm.notas(), whereas ManifestaNFe also takes the
        // database id and the key. Here all three point to the same note.
        dm.setAtual(0);
        dm.ManifestaNFe(dm.notas()[0].idManifesto, c.tipo, QString(), kChave1);
        if (c.registra)
            EXPECT_EQ(campo("TIPO_MANIFESTACAO", kChave1).toString(),
                      TextoTipoManifestacao(c.tipo));
        else
            EXPECT_EQ(campo("MANIFESTACAO", kChave1).toString(), u"N"_s);
    }
    // "Operation not performed" goes with an empty justification.
    EXPECT_EQ(componente.roteiro().chamadas.last(),
              u"EnviaManifestacao(AN|1|"_s + kChave1 + u"|12345678000195|3|)"_s);
    EXPECT_EQ(campo("USUARIO_MANIFESTACAO", kChave1).toString(), u"ANA"_s);
    // The row in memory is updated along with the table, so the list is right without another
    // search.
    EXPECT_EQ(dm.notas()[0].tipoManifestacao, u"Operação não Realizada"_s);
    // The other note of the round must stay untouched by the three manifests.
    EXPECT_EQ(campo("MANIFESTACAO", kChave2).toString(), u"N"_s);
}

// The manifest's event time is the recipient branch's wall clock with its offset, on a machine
// whose clock is UTC or Tokyo's: 02:21 UTC is 23:21 of the day before in São Paulo.
TEST_F(Manifesto, TheEventTimeIsTheBranchsWhateverTheMachinesZone)
{
    support::NFeUtilRoteirizado componente;
    componente.roteiro().respostasNSU << support::RoteiroNFeUtil::RespostaNSU{
        138, QString(), u"1"_s, linhaResumo(u"1"_s, resumo(kChave1, u"1.00"_s))};
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);
    ASSERT_EQ(dm.notas().size(), 1);
    f.db().setFixedClock(QDateTime::fromString(u"2026-12-31T02:21:00Z"_s, Qt::ISODate));
    for (const char *tz : {"UTC", "Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        // Declared inside the loop, so one zone's object is destroyed before the next is created.
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        dm.setAtual(0);
        dm.ManifestaNFe(dm.notas()[0].idManifesto, 0, QString(), kChave1);
        EXPECT_EQ(componente.roteiro().manifestacaoDataHora, u"2026-12-30T23:21:00-03:00"_s);
    }
}

// The day recorded for a manifest and for a download is the recipient branch's, as the event's
// time is: 02:21 UTC is still the day before in São Paulo, 03:21 UTC already the same day.
TEST_F(Manifesto, TheRecordedDaysAreTheBranchsWhateverTheMachinesZone)
{
    support::NFeUtilRoteirizado componente;
    componente.roteiro().respostasNSU << support::RoteiroNFeUtil::RespostaNSU{
        138, QString(), u"1"_s, linhaResumo(u"1"_s, resumo(kChave1, u"1.00"_s))};
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);
    ASSERT_EQ(dm.notas().size(), 1);
    const int id = dm.notas()[0].idManifesto;
    // The download writes into this folder, which the fixture only names.
    QDir().mkpath(pastaXml());
    componente.roteiro().documentosPorChave.insert(kChave1, completo(kChave1));
    struct Caso {
        const char *momento;
        QDate dia;
    };
    // At -03:00 the first moment is 23:21 on the 30th and the second is 00:21 on the 31st. The
    // pair lies on either side of the branch's midnight, while both moments are the 31st in UTC.
    const Caso casos[] = {{"2026-12-31T02:21:00Z", QDate(2026, 12, 30)},
                          {"2026-12-31T03:21:00Z", QDate(2026, 12, 31)}};
    for (const char *tz : tarvo::nfe::testing::kFusosDaMaquina) {
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        // The same row is manifested and downloaded again on each pass. Every new zone must bring
        // its days back from the 31st to the 30th, so a date that was written only once would
        // fail.
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(tz) + " " + c.momento);
            f.db().setFixedClock(
                QDateTime::fromString(QString::fromLatin1(c.momento), Qt::ISODate));
            dm.setAtual(0);
            dm.ManifestaNFe(id, 0, QString(), kChave1);
            dm.BaixaXMLNFe(id, 1, kChave1);
            EXPECT_EQ(db::toDateTime(campo("DATA_MANIFESTACAO", kChave1)).date(), c.dia);
            EXPECT_EQ(db::toDateTime(campo("DATA_DOWNLOAD", kChave1)).date(), c.dia);
            EXPECT_EQ(dm.notas()[0].dataManifestacao.date(), c.dia);
        }
    }
}

TEST_F(Manifesto, DownloadsTheFullXmlButNotASummary)
{
    support::NFeUtilRoteirizado componente;
    componente.roteiro().respostasNSU << support::RoteiroNFeUtil::RespostaNSU{
        138, QString(), u"1"_s, linhaResumo(u"1"_s, resumo(kChave1, u"1.00"_s))};
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);
    ASSERT_EQ(dm.notas().size(), 1);
    const int id = dm.notas()[0].idManifesto;
    QDir().mkpath(pastaXml());

    // The id is that of kChave1's row but the key has no document. The row must stay at DOWNLOAD
    // "N", and the reason goes to the progress lines.
    dm.BaixaXMLNFe(id, 1, kChave2); // no document of that key
    EXPECT_EQ(campo("DOWNLOAD", kChave1).toString(), u"N"_s);
    EXPECT_TRUE(saida.linhas.last().startsWith(u"Download não efetuado! NF "_s + kChave2));

    // The answer ends with a line break that must not reach the file: what is read back equals the
    // document without "\r\n", byte for byte in UTF-8.
    componente.roteiro().documentosPorChave.insert(kChave1, completo(kChave1) + u"\r\n"_s);
    dm.BaixaXMLNFe(id, 1, kChave1);
    QFile arquivo(pastaXml() + u"NFE_"_s + kChave1 + u".xml"_s);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), completo(kChave1).toUtf8());
    EXPECT_EQ(campo("DOWNLOAD", kChave1).toString(), u"S"_s);
    EXPECT_EQ(campo("USUARIO_DOWNLOAD", kChave1).toString(), u"ANA"_s);
    EXPECT_EQ(dm.notas()[0].download, u"S"_s);
}

TEST_F(Manifesto, PrintsTheDanfeOfTheDownloadedXml)
{
    support::NFeUtilRoteirizado componente;
    componente.roteiro().respostasNSU << support::RoteiroNFeUtil::RespostaNSU{
        138, QString(), u"1"_s, linhaResumo(u"1"_s, resumo(kChave1, u"1.00"_s))};
    componente.roteiro().documentosPorChave.insert(kChave1, completo(kChave1));
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);
    ASSERT_EQ(dm.notas().size(), 1);
    // ImprimeDANFEManifesto is given no id or key, so the note it prints is the current row.
    dm.setAtual(0);
    const QString arquivo = pastaXml() + u"NFE_"_s + kChave1 + u".xml"_s;

    // No file yet: the row is not manifested, so the clerk is told what to do first.
    dm.ImprimeDANFEManifesto(1);
    ASSERT_FALSE(saida.mensagens.isEmpty());
    EXPECT_EQ(saida.mensagens.last(),
              qMakePair(u"Arquivo "_s + arquivo +
                            u" não encontrado. Efetue a manifestação da NFe e efetue o download!"_s,
                        'E'));
    // A missing file must stop the printing before the component is asked for a DANFE.
    EXPECT_FALSE(componente.roteiro().chamadas.join(u' ').contains(u"GeraDANFE"_s));

    QDir().mkpath(pastaXml());
    dm.BaixaXMLNFe(dm.notas()[0].idManifesto, 1, kChave1);
    dm.ImprimeDANFEManifesto(1);
    EXPECT_EQ(componente.roteiro().chamadas.last(), u"GeraDANFE(|I|N|N||L|)"_s);
    // The XML handed over must be the downloaded document unchanged. It is compared here because
    // the recorded call does not show it.
    EXPECT_EQ(componente.roteiro().danfeXml, completo(kChave1));
    EXPECT_EQ(saida.linhas.last(), u"Impressão concluída!"_s);

    // With a result other than the default, the component's own message becomes the reason shown,
    // as a progress line and not as a message.
    componente.roteiro().danfeResultado = 7902;
    componente.roteiro().danfeMensagem = u"XML inválido"_s;
    dm.ImprimeDANFEManifesto(1);
    EXPECT_EQ(saida.linhas.last(),
              u"Houve um erro durante a geração do DANFE! Motivo: XML inválido"_s);
}

TEST_F(Manifesto, ListsByTheFiltersAndHidesIgnoredRows)
{
    support::NFeUtilRoteirizado componente;
    componente.roteiro().respostasNSU << support::RoteiroNFeUtil::RespostaNSU{
        138, QString(), u"2"_s,
        linhaResumo(u"1"_s, resumo(kChave1, u"1.00"_s)) + u"\n"_s +
            linhaResumo(u"2"_s, resumo(kChave2, u"2.00"_s))};
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);
    const int id1 = dm.notas()[0].idManifesto;
    // Marks the row as manifested without a type. The search below then shows the "Dado não
    // existente" text in place of a type.
    dm.MarcaManifestacao(id1, std::nullopt);

    FiltroManifesto filtro;
    filtro.inicio = QDate(2024, 12, 1);
    // Both notes were issued at 23:15 on this last day. Finding them shows that the end date
    // covers its whole day; a limit at midnight would lose them.
    filtro.fim = QDate(2024, 12, 10);
    dm.PesquisaManifesto(1, 1, filtro);
    EXPECT_EQ(dm.notas().size(), 2);
    filtro.manifestacao = u"S"_s;
    dm.PesquisaManifesto(1, 1, filtro);
    ASSERT_EQ(dm.notas().size(), 1);
    EXPECT_EQ(dm.notas()[0].tipoManifestacao, u"Dado não existente na base de dados."_s);
    // "P" selects the notes not yet manifested. kChave1 was marked above, so only kChave2 is left.
    filtro.manifestacao = u"P"_s;
    dm.PesquisaManifesto(1, 1, filtro);
    ASSERT_EQ(dm.notas().size(), 1);
    EXPECT_EQ(dm.notas()[0].chave, kChave2);

    // Hides the row without deleting it: the same filter no longer finds it, a filter with
    // ignoradas "S" does, and RecuperaNota brings it back by its id.
    dm.IgnoraNota(1, 1, dm.notas()[0].idManifesto);
    dm.PesquisaManifesto(1, 1, filtro);
    EXPECT_TRUE(dm.notas().isEmpty());
    EXPECT_EQ(saida.mensagens.last().first, u"Não existem notas com os filtros selecionados!"_s);
    EXPECT_EQ(campo("IGNORADA_USUARIO", kChave2).toString(), u"ANA"_s);
    filtro.ignoradas = u"S"_s;
    dm.PesquisaManifesto(1, 1, filtro);
    ASSERT_EQ(dm.notas().size(), 1);
    dm.RecuperaNota(1, 1, dm.notas()[0].idManifesto);
    EXPECT_EQ(campo("IGNORADA", kChave2).toString(), u"N"_s);
    // Another branch's list is its own.
    filtro.ignoradas = u"N"_s;
    filtro.manifestacao = u"T"_s;
    dm.PesquisaManifesto(1, 2, filtro);
    EXPECT_TRUE(dm.notas().isEmpty());
}

TEST_F(Manifesto, TwoWorkstationsDistributingOneBranchStoreEachDocumentOnce)
{
    if (f.db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "row locks between two connections are PostgreSQL's";
    support::FakeAuthority fake;
    for (const QString &chave : {kChave1, kChave2})
        fake.publicaDocumento(u"12345678000195"_s, u"resNFe_v1.01.xsd"_s,
                              resumo(chave, u"5.00"_s).toUtf8());
    // Published last, so its NSU is the one the branch must end on, whichever workstation gets
    // there.
    const QString ultimo = fake.publicaDocumento(u"12345678000195"_s, u"procNFe_v4.00.xsd"_s,
                                                 completo(kChave3).toUtf8(), kChave3);
    // The environment must agree with the "AN.2." in the address key below, which is where the
    // fake authority is registered.
    f.db().exec(u"UPDATE NFE_STATUS SET AMBIENTE = '2'"_s);
    f.db().exec(u"UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?"_s,
                {fake.certificadoCliente()});
    ConfiguracaoNFeUtil cfg;
    cfg.pastaEsquemas = PastaEsquemasPadrao();
    cfg.enderecos.insert(u"AN.2.NFeDistribuicaoDFe"_s, fake.url(u"AN"_s, u"NFeDistribuicaoDFe"_s));
    cfg.caAutorizadores = fake.caPem();
    const QString senha = fake.senhaCliente();
    // The password is captured by value, and the factory below copies the whole configuration, so
    // neither refers to locals of this test when called from a workstation's thread.
    cfg.senhaCertificado = [senha](const QString &) { return senha; };
    instalaFabricaNFeUtil([cfg]() { return std::make_unique<NFe_Util_2G>(cfg); });

    QList<QPair<QString, char>> mensagens[2];
    // Each workstation opens its connection inside its own thread, because a Qt SQL connection may
    // be used only by the thread that created it. Output and dm are local as well.
    auto estacao = [this, &mensagens](int i) {
        std::unique_ptr<db::Database> db = f.testDatabase().openAnother(u"estacao"_s);
        Saida s;
        TdmManifestoNFe dm(*db, s);
        dm.ObtemNotasDistribuicao(1);
        // Each thread writes only its own slot, and the slots are read after both joins, so no
        // lock is needed.
        mensagens[i] = s.mensagens;
    };
    std::thread a(estacao, 0), b(estacao, 1);
    a.join();
    b.join();
    // The factory is global and its components point at this test's fake authority. It is reset
    // once both threads have ended, before later tests can pick it up.
    instalaFabricaNFeUtil({});

    EXPECT_TRUE(mensagens[0].isEmpty()) << mensagens[0].value(0).first.toStdString();
    EXPECT_TRUE(mensagens[1].isEmpty()) << mensagens[1].value(0).first.toStdString();
    // The two counts work together: three rows with three distinct keys means no document was
    // stored twice and none was lost.
    EXPECT_EQ(linhas(), 3);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COUNT(DISTINCT CHAVE_ACESSO) FROM NF_MANIFESTO"_s)
                  .toInt(),
              3);
    EXPECT_EQ(ultimoNsu(), ultimo);
}

TEST_F(Manifesto, AnAnswerThatDoesNotMoveTheNsuOnEndsTheRun)
{
    support::NFeUtilRoteirizado componente;
    // The answer brings a document but gives 0 as the last NSU, the value already stored, so
    // asking again would bring the same answer.
    const support::RoteiroNFeUtil::RespostaNSU parada{
        138, QString(), u"0"_s, linhaResumo(u"0"_s, resumo(kChave1, u"1.00"_s))};
    // It is queued twice so that a second question would be answered. One recorded call therefore
    // proves that the run stopped by itself and not for want of answers.
    componente.roteiro().respostasNSU << parada << parada;
    TdmManifestoNFe dm(f.db(), saida);
    dm.ObtemNotasDistribuicao(1);
    EXPECT_EQ(componente.roteiro().chamadas.size(), 1);
    // The document that came with the answer is stored even though the NSU did not move.
    EXPECT_EQ(linhas(), 1);
    EXPECT_TRUE(saida.registrou(u"Processo concluído!"_s));
    componente.roteiro().respostasNSU.clear();
}
