// The distribution file: real signed documents ("NFEL") and batch answers ("RETLOTPRO") from the
// whole road (generated, signed, validated, batched, sent and answered by the fake authority),
// joined into nfeProc; the contingency note and the Velnora posting after it.

#include "nfe/nfe_distribution.h"

#include "framework/core/errors.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "nfe/nfe_batch_result.h"
#include "nfe/nfe_batch_send.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_signing.h"
#include "nfe/nfe_velnora.h"
#include "nfe/tests/support/nfe_envio_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kDeclaracao = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
const QByteArray kInicio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                           "xmlns=\"http://www.portalfiscal.inf.br/nfe\">";

struct LogResultadoMudo final : LogResultadoNFe {
    void AdicionaLinhaResultado(const QString &, Qt::GlobalColor) override {}
};

struct ClienteGravado final : ClienteVelnora {
    QList<DocumentoVelnora> *postados;
    explicit ClienteGravado(QList<DocumentoVelnora> *p) : postados(p) {}
    QString InserirDocumento(const DocumentoVelnora &d) override
    {
        *postados << d;
        return u"Sucesso!"_s;
    }
};

struct LinhaLogVelnora {
    QString mensagem, nf, chave, arquivo;
};

// Invoices taken along the road up to the batch answer: batch `lote`, answered 104 with each
// document authorised. The batch result's distribution calls are only recorded, so each test
// calls the distribution itself.
struct Estrada {
    EnvioNFe e;
    LogResultadoMudo resultado;
    QList<ChamadaDistribuicaoNFe> chamadas;
    QList<DocumentoVelnora> postados;
    QList<LinhaLogVelnora> logVelnora;

    explicit Estrada(int notas = 1, int lote = 1)
    {
        e.g.exec("UPDATE NFE_PARAMETROS SET ID_ULT_LOTE = ?", {lote - 1});
        e.geraNotas(notas);
        AssinaArquivosNFe(e.g.dm, e.log, 1, 1, u"infNFe"_s);
        ValidaArquivosNFe(e.g.dm, e.log, 1, 1, u"1"_s);
        GeraLoteNFe(e.g.dm, e.log, 1, 1);
        ResultadoLoteNFe r(e.g.dm, resultado);
        r.geraDistribuicao = {};
        r.ConsultaProcessamentoLoteNFe(1, 1);
        chamadas = r.distribuicoes;
        e.g.caixas.clear();
        instalaClienteVelnora([this]() { return std::make_unique<ClienteGravado>(&postados); });
        instalaLogVelnoraDistribuicao(
            [this](const QString &m, const QString &nf, const QString &k, const QString &a) {
                logVelnora << LinhaLogVelnora{m, nf, k, a};
            });
    }
    ~Estrada()
    {
        instalaClienteVelnora({});
        instalaLogVelnoraDistribuicao({});
    }

    QString chave(int i = 0) const { return chamadas.at(i).chave; }
    QString recibo(int i = 0) const { return chamadas.at(i).recibo; }
    QString pastaDistribuicao() const { return e.g.pasta.path() + u"/distribuicao/"_s; }
    QString distribuicao(int i = 0) const
    {
        return pastaDistribuicao() + u"DISTR_NFE_"_s + chave(i) + u".xml"_s;
    }
    QString nfel(const QString &lote4, int i = 0) const
    {
        return e.pastaNFe() + u"NFEL"_s + lote4 + u"_"_s + chave(i) + u".xml"_s;
    }
    QString resposta(const QString &lote4, int i = 0) const
    {
        return e.pastaLotes() + u"RETLOTPRO"_s + lote4 + u"_"_s + recibo(i) + u".xml"_s;
    }
    DistribuicaoNFe gera(const QString &lote, int i = 0, const OpcoesDistribuicaoNFe &o = {})
    {
        return GeraDistribuicaoNFe(e.g.dm, 1, chave(i), lote, recibo(i), u"0"_s, o);
    }
    void portal(bool ativo)
    {
        e.g.exec("UPDATE NFE_PARAMETROS SET VELNORA_ATIVA = ?, URL_WSVELNORA = ?, "
                 "ID_AUTENTICACAO_CLI = ?",
                 {ativo ? u"S"_s : u"N"_s, u" https://portal.velnora.test/ws "_s, u" cli-77 "_s});
    }
};

// A processed batch answer (104) listing these keys with their protocol numbers.
QByteArray resposta104(const QList<QPair<QString, QString>> &protocolos)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><retConsReciNFe "
                     "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>1</tpAmb>"
                     "<verAplic>SP_NFE_PL009_V4</verAplic><nRec>351000000000001</nRec>"
                     "<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>"
                     "<dhRecbto>2024-05-02T14:10:00-03:00</dhRecbto>";
    for (const auto &[chave, nProt] : protocolos)
        out += (u"<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
                "<verAplic>SP_NFE_PL009_V4</verAplic><chNFe>"_s +
                chave + u"</chNFe><dhRecbto>2024-05-02T14:10:00-03:00</dhRecbto><nProt>"_s + nProt +
                u"</nProt><digVal>x</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da "
                "NF-e</xMotivo></infProt></protNFe>"_s)
                   .toUtf8();
    return out + "</retConsReciNFe>";
}

// The signed document inside a distribution file.
QByteArray documentoNFe(const QByteArray &distribuicao)
{
    const qsizetype fim = distribuicao.indexOf("<protNFe versao=\"4.00\">");
    return fim < 0 ? QByteArray() : distribuicao.mid(kInicio.size(), fim - kInicio.size());
}

QString nota(Estrada &r, const char *coluna)
{
    return r.e.g.f.db()
        .scalar(u"SELECT "_s + QLatin1String(coluna) + u" FROM NF_LANC WHERE NFE_CHAVEACESSO = ?"_s,
                {r.chave()})
        .toString();
}

} // namespace

// The batch result writes the files itself: one per authorised document, the signed bytes
// untouched between the envelope and the protocol, valid against the processed NF-e schema.
TEST(NFeDistribution, TheBatchResultWritesEachAuthorisedDocumentsFile)
{
    EnvioNFe e;
    e.geraNotas(2);
    AssinaArquivosNFe(e.g.dm, e.log, 1, 1, u"infNFe"_s);
    ValidaArquivosNFe(e.g.dm, e.log, 1, 1, u"1"_s);
    GeraLoteNFe(e.g.dm, e.log, 1, 1);
    LogResultadoMudo log;
    ResultadoLoteNFe(e.g.dm, log).ConsultaProcessamentoLoteNFe(1, 1);

    const QString pasta = e.g.pasta.path() + u"/distribuicao/"_s;
    const QStringList chaves = e.chaves();
    ASSERT_EQ(chaves.size(), 2);
    QStringList esperados;
    for (const QString &k : chaves)
        esperados << u"DISTR_NFE_"_s + k + u".xml"_s;
    // Nothing else, no temporary file left behind.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados);

    for (const QString &k : chaves) {
        SCOPED_TRACE(k.toStdString());
        const QByteArray arquivo = EnvioNFe::bytes(pasta + u"DISTR_NFE_"_s + k + u".xml"_s);
        QByteArray assinado = EnvioNFe::bytes(e.pastaNFe() + u"NFEL0001_"_s + k + u".xml"_s);
        ASSERT_FALSE(assinado.isEmpty());
        assinado.replace(kDeclaracao, "");
        EXPECT_TRUE(arquivo.startsWith(kInicio + "<NFe")) << arquivo.left(200).constData();
        EXPECT_EQ(documentoNFe(arquivo), assinado);
        const QByteArray protocolo = arquivo.mid(kInicio.size() + assinado.size());
        EXPECT_TRUE(QRegularExpression(u"^<protNFe versao=\"4.00\"><infProt[ >].*<chNFe>"_s + k +
                                       u"</chNFe>.*<nProt>[0-9]{15}</nProt>.*</infProt>"
                                       "</protNFe></nfeProc>$"_s)
                        .match(QString::fromUtf8(protocolo))
                        .hasMatch())
            << protocolo.constData();
        const ValidacaoEsquema v =
            ValidaEsquemaXml(arquivo, PastaEsquemasPadrao() + u"/procNFe_v4.00.xsd"_s);
        EXPECT_EQ(v.situacao, ValidacaoEsquema::Situacao::Valido) << v.detalhe.toStdString();
    }
}

TEST(NFeDistribution, BatchGivenWithOrWithoutZerosReadsTheFourDigitFiles)
{
    Estrada r(1, 7);
    ASSERT_EQ(r.chamadas.size(), 1);
    EXPECT_EQ(r.chamadas[0].lote, u"0007"_s);
    ASSERT_TRUE(QFile::exists(r.nfel(u"0007"_s)));
    ASSERT_TRUE(QFile::exists(r.resposta(u"0007"_s)));

    for (const QString &lote : {u"7"_s, u"0007"_s}) {
        SCOPED_TRACE(lote.toStdString());
        QFile::remove(r.distribuicao());
        EXPECT_EQ(r.gera(lote), DistribuicaoNFe::Gravada);
        const QByteArray arquivo = EnvioNFe::bytes(r.distribuicao());
        EXPECT_TRUE(arquivo.contains("<chNFe>" + r.chave().toUtf8() + "</chNFe>"));
        EXPECT_TRUE(r.e.g.caixas.texts().isEmpty());
    }

    // Another batch has no signed document of the key: the error reaches the caller.
    QFile::remove(r.distribuicao());
    EXPECT_THROW(r.gera(u"8"_s), Error);
    EXPECT_FALSE(QFile::exists(r.distribuicao()));
}

// Without a protocol for the key the file would stay forever, invalid: nothing is written and
// the user is told, so that a later call writes it.
TEST(NFeDistribution, NoProtocolForTheKeyWritesNothing)
{
    Estrada r;
    const QString resposta = r.resposta(u"0001"_s);
    const QByteArray real = EnvioNFe::bytes(resposta);
    struct Caso {
        const char *nome;
        QByteArray resposta; // empty: no answer file
    };
    QByteArray emProcessamento = real;
    emProcessamento.replace("<cStat>104</cStat>", "<cStat>105</cStat>");
    const Caso casos[] = {
        {"105", emProcessamento},
        {"outras chaves",
         resposta104({{u"35240512345678000195550010000009991000009991"_s, u"135240000000001"_s}})},
        {"sem resposta", QByteArray()},
        {"resposta ilegível", "<retConsReciNFe><cStat>104"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(resposta);
        if (!c.resposta.isEmpty())
            EnvioNFe::grava(resposta, c.resposta);
        r.e.g.caixas.clear();

        EXPECT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::SemProtocolo);

        EXPECT_TRUE(QDir(r.pastaDistribuicao()).isEmpty(QDir::Files | QDir::Hidden));
        EXPECT_EQ(r.e.g.caixas.texts(),
                  QStringList{u"O arquivo de distribuição da NF-e "_s + r.chave() +
                              u" não foi gerado: o retorno do lote 0001 não traz o protocolo "
                              "desta chave."_s});
    }

    // Once the answer is there, a later call writes it.
    EnvioNFe::grava(resposta, real);
    EXPECT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::Gravada);
    EXPECT_TRUE(QFile::exists(r.distribuicao()));
}

TEST(NFeDistribution, ASecondCallForTheKeyChangesNothing)
{
    Estrada r;
    ASSERT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::Gravada);
    const QByteArray primeiro = EnvioNFe::bytes(r.distribuicao());
    const QDateTime quando = QFileInfo(r.distribuicao()).lastModified();
    // The answer and the signed document change, the portal and the note are switched on.
    EnvioNFe::grava(r.resposta(u"0001"_s), resposta104({{r.chave(), u"135249999999999"_s}}));
    EnvioNFe::grava(r.nfel(u"0001"_s), "<NFe/>");
    r.portal(true);
    r.e.g.exec("UPDATE NFE_STATUS SET TIPO_OPERACAO = '3'");
    r.e.g.exec("UPDATE NF_LANC SET NFE_DADOSADICIONAIS = 'texto'");
    r.e.g.dm.adodts_NFEStatus.Close();

    EXPECT_EQ(r.gera(u"0001"_s, 0, {true, u"2024-05-02T14:03:55-03:00"_s}),
              DistribuicaoNFe::Existente);

    EXPECT_EQ(EnvioNFe::bytes(r.distribuicao()), primeiro);
    EXPECT_EQ(QFileInfo(r.distribuicao()).lastModified(), quando);
    EXPECT_TRUE(r.postados.isEmpty());
    EXPECT_EQ(nota(r, "NFE_DADOSADICIONAIS"), u"texto"_s);
    EXPECT_TRUE(r.e.g.caixas.texts().isEmpty());
}

// Only the exact lower-case declaration is taken out of the signed document.
TEST(NFeDistribution, AnUpperCaseDeclarationIsKept)
{
    Estrada r;
    QByteArray assinado = EnvioNFe::bytes(r.nfel(u"0001"_s));
    ASSERT_TRUE(assinado.startsWith(kDeclaracao)) << assinado.left(60).constData();
    assinado.replace(kDeclaracao, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EnvioNFe::grava(r.nfel(u"0001"_s), assinado);

    EXPECT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::Gravada);

    EXPECT_EQ(documentoNFe(EnvioNFe::bytes(r.distribuicao())), assinado);
}

TEST(NFeDistribution, AKeyListedTwiceTakesTheSecondProtocol)
{
    Estrada r;
    EnvioNFe::grava(
        r.resposta(u"0001"_s),
        resposta104({{r.chave(), u"135240000000001"_s},
                     {u"35240512345678000195550010000009991000009991"_s, u"135240000000002"_s},
                     {r.chave(), u"135240000000003"_s}}));

    EXPECT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::Gravada);

    const QByteArray arquivo = EnvioNFe::bytes(r.distribuicao());
    EXPECT_TRUE(arquivo.contains("<nProt>135240000000003</nProt>"));
    EXPECT_FALSE(arquivo.contains("<nProt>135240000000001</nProt>"));
    EXPECT_FALSE(arquivo.contains("<nProt>135240000000002</nProt>"));
    EXPECT_EQ(arquivo.count("<infProt"), 1);
}

// The note is written only for a run of the batch return window in SVC contingency ('3'),
// before the text already there, ending in two blanks.
TEST(NFeDistribution, ContingencyNoteOnlyFromTheReturnWindowInModeThree)
{
    const QString hora = u"2024-05-02T14:03:55-03:00"_s;
    const QString esperada = u"Data e hora da entrada em contingência: 02/05/2024 14:03:55 "
                             "Justificativa da entrada em contingência: Falha no autorizador "
                             "da SEFAZ  "_s;
    EXPECT_EQ(NotaContingenciaDistribuicao(hora, u" Falha no autorizador da SEFAZ "_s), esperada);

    struct Caso {
        const char *modo;
        bool janela;
        const char *antes; // nullptr: NULL
        QString depois;
    };
    const Caso casos[] = {
        {"3", true, "Pedido 15", esperada + u"Pedido 15"_s},
        {"3", true, nullptr, esperada},
        {"1", true, "Pedido 15", u"Pedido 15"_s},
        {"2", true, "Pedido 15", u"Pedido 15"_s},
        {"3", false, "Pedido 15", u"Pedido 15"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.modo) + (c.janela ? " janela" : ""));
        Estrada r;
        r.e.g.exec("UPDATE NF_CFG_P SET JUSTIFICATIVA_SCAN = ? WHERE COD_EMP = 1 AND COD_DIV = 1",
                   {u"Falha no autorizador da SEFAZ"_s});
        r.e.g.exec("UPDATE NFE_STATUS SET TIPO_OPERACAO = ?", {QString::fromLatin1(c.modo)});
        r.e.g.dm.adodts_NFEStatus.Close();
        r.e.g.exec("UPDATE NF_LANC SET NFE_DADOSADICIONAIS = ?",
                   {c.antes ? QVariant(QString::fromUtf8(c.antes)) : QVariant()});

        EXPECT_EQ(r.gera(u"0001"_s, 0, {c.janela, hora}), DistribuicaoNFe::Gravada);

        EXPECT_EQ(nota(r, "NFE_DADOSADICIONAIS"), c.depois);
        EXPECT_TRUE(r.logVelnora.isEmpty());
    }
}

// A note that cannot be written goes to the portal log and the routine goes on, leaving the
// caller's open transaction usable.
TEST(NFeDistribution, AFailingContingencyNoteIsLoggedAndTheRoutineGoesOn)
{
    Estrada r;
    r.portal(true);
    r.e.g.exec("UPDATE NFE_STATUS SET TIPO_OPERACAO = '3'");
    r.e.g.dm.adodts_NFEStatus.Close();
    db::Database &db = r.e.g.f.db();
    if (tarvo::testing::TestDatabase::onPostgres()) {
        db.exec(u"CREATE FUNCTION recusa_nota() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                "'recusada'; END $$ LANGUAGE plpgsql"_s);
        db.exec(u"CREATE TRIGGER recusa_nota BEFORE UPDATE OF NFE_DADOSADICIONAIS ON NF_LANC "
                "FOR EACH ROW EXECUTE FUNCTION recusa_nota()"_s);
    } else {
        db.exec(u"CREATE TRIGGER recusa_nota BEFORE UPDATE OF NFE_DADOSADICIONAIS ON NF_LANC "
                "BEGIN SELECT RAISE(ABORT, 'recusada'); END"_s);
    }

    db::Transaction tx(db);
    EXPECT_EQ(r.gera(u"0001"_s, 0, {true, u"2024-05-02T14:03:55-03:00"_s}),
              DistribuicaoNFe::Gravada);
    db.exec(u"UPDATE NF_LANC SET NFE_MOTIVO_RET = 'depois' WHERE NFE_CHAVEACESSO = ?"_s,
            {r.chave()});
    tx.commit();

    EXPECT_EQ(nota(r, "NFE_MOTIVO_RET"), u"depois"_s);
    ASSERT_EQ(r.logVelnora.size(), 1);
    EXPECT_EQ(r.logVelnora[0].mensagem,
              u"Não foi possível atualizar data/hora e justificativa de contigência na NF"_s);
    EXPECT_EQ(r.logVelnora[0].nf, nota(r, "NF").trimmed());
    EXPECT_EQ(r.logVelnora[0].chave, r.chave());
    EXPECT_EQ(r.logVelnora[0].arquivo, r.distribuicao());
    // The posting still follows.
    EXPECT_EQ(r.postados.size(), 1);
    EXPECT_TRUE(r.e.g.caixas.texts().isEmpty());
}

TEST(NFeDistribution, AuthorisedDocumentIsPostedToTheActivePortal)
{
    Estrada r;
    r.portal(true);

    EXPECT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::Gravada);

    ASSERT_EQ(r.postados.size(), 1);
    const DocumentoVelnora &d = r.postados[0];
    const QByteArray arquivo = EnvioNFe::bytes(r.distribuicao());
    const QString texto = QString::fromUtf8(arquivo);
    EXPECT_EQ(d.inutilizacaoInicio, 0);
    EXPECT_EQ(d.inutilizacaoFinal, 0);
    EXPECT_EQ(d.url, u"https://portal.velnora.test/ws"_s);
    EXPECT_EQ(d.idCliente, u"cli-77"_s);
    EXPECT_EQ(d.codDiv, u"1"_s);
    EXPECT_EQ(d.cnpjEmit, u"12345678000195"_s);
    EXPECT_EQ(d.nf, nota(r, "NF").trimmed());
    EXPECT_EQ(d.chave, r.chave());
    EXPECT_EQ(d.serie, u"1"_s);
    EXPECT_EQ(d.status, u"0"_s);
    EXPECT_EQ(d.dtEmissao, grupo(texto, "dhEmi").mid(7).chopped(8));
    EXPECT_FALSE(d.dtEmissao.isEmpty());
    EXPECT_EQ(d.tipoOper, u"1"_s);
    EXPECT_EQ(d.protocolo, grupo(texto, "nProt").mid(7).chopped(8));
    EXPECT_EQ(d.protocolo.size(), 15);
    const QString protocolo = texto.mid(texto.indexOf(u"<protNFe"_s));
    EXPECT_EQ(d.justificativa, grupo(protocolo, "xMotivo").mid(9).chopped(10));
    EXPECT_FALSE(d.justificativa.isEmpty());
    EXPECT_EQ(d.razaoEmit, grupo(grupo(texto, "emit"), "xNome").mid(7).chopped(8));
    EXPECT_EQ(d.ufEmit, u"SP"_s);
    EXPECT_EQ(d.razaoDest, grupo(grupo(texto, "dest"), "xNome").mid(7).chopped(8));
    EXPECT_FALSE(d.razaoDest.isEmpty());
    const QString icmsTot = grupo(texto, "ICMSTot");
    QStringList totais;
    for (const char *t : {"vBC", "vICMS", "vBCST", "vST", "vProd", "vFrete", "vSeg", "vDesc", "vII",
                          "vIPI", "vPIS", "vCOFINS", "vOutro", "vNF"}) {
        const QString g = grupo(icmsTot, t);
        totais << g.mid(int(qstrlen(t)) + 2).chopped(int(qstrlen(t)) + 3);
    }
    EXPECT_EQ(d.totais, totais);
    EXPECT_FALSE(d.totais.last().isEmpty());
    EXPECT_EQ(d.xml, texto);
    EXPECT_EQ(d.arquivo, r.distribuicao());
    EXPECT_TRUE(r.e.g.caixas.texts().isEmpty());
    EXPECT_TRUE(r.logVelnora.isEmpty());

    // Inactive: the file, no posting.
    Estrada inativo;
    inativo.portal(false);
    EXPECT_EQ(inativo.gera(u"0001"_s), DistribuicaoNFe::Gravada);
    EXPECT_TRUE(inativo.postados.isEmpty());
}

TEST(NFeDistribution, PostingFailuresAreShownOrLoggedAndTheRoutineEnds)
{
    const QString falha = u"Falha na chamada da função de integração com o Velnora."_s;
    {
        // The portal client cannot be made.
        Estrada r;
        r.portal(true);
        instalaClienteVelnora(
            []() -> std::unique_ptr<ClienteVelnora> { throw Error(u"sem cliente"_s); });
        EXPECT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::Gravada);
        EXPECT_EQ(r.e.g.caixas.texts(), QStringList{falha});
        EXPECT_EQ(r.e.g.caixas.last().icon, MessageIcon::Information);
    }
    {
        // A recipient identified by CPF posts an empty CNPJ; a document without its number
        // cannot be posted.
        Estrada r;
        r.portal(true);
        QByteArray assinado = EnvioNFe::bytes(r.nfel(u"0001"_s));
        const QRegularExpression cnpjDest(u"<dest><CNPJ>[0-9]+</CNPJ>"_s);
        ASSERT_TRUE(cnpjDest.match(QString::fromUtf8(assinado)).hasMatch());
        assinado = QString::fromUtf8(assinado)
                       .replace(cnpjDest, u"<dest><CPF>12345678909</CPF>"_s)
                       .toUtf8();
        EnvioNFe::grava(r.nfel(u"0001"_s), assinado);
        EXPECT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::Gravada);
        ASSERT_EQ(r.postados.size(), 1);
        EXPECT_TRUE(r.postados[0].cnpjDest.isEmpty());
        EXPECT_FALSE(r.postados[0].razaoDest.isEmpty());

        QFile::remove(r.distribuicao());
        r.postados.clear();
        assinado = QString::fromUtf8(assinado)
                       .replace(QRegularExpression(u"<nNF>[0-9]+</nNF>"_s), QString())
                       .toUtf8();
        EnvioNFe::grava(r.nfel(u"0001"_s), assinado);
        EXPECT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::Gravada);
        EXPECT_TRUE(r.postados.isEmpty());
        EXPECT_EQ(r.e.g.caixas.texts(), QStringList{falha});
    }
    {
        // No protocol, so no file to post: the portal log says so.
        Estrada r;
        r.portal(true);
        QFile::remove(r.resposta(u"0001"_s));
        EXPECT_EQ(r.gera(u"0001"_s), DistribuicaoNFe::SemProtocolo);
        EXPECT_TRUE(r.postados.isEmpty());
        ASSERT_EQ(r.logVelnora.size(), 1);
        EXPECT_EQ(r.logVelnora[0].mensagem,
                  u"Não foi encontrado o arquivo XML da NFe de autorização"_s);
        EXPECT_EQ(r.logVelnora[0].nf, nota(r, "NF").trimmed());
        EXPECT_EQ(r.logVelnora[0].chave, r.chave());
        EXPECT_EQ(r.logVelnora[0].arquivo, r.distribuicao());
    }
    {
        // A written file that cannot be loaded again reaches the caller.
        Estrada r;
        r.portal(true);
        QByteArray assinado = EnvioNFe::bytes(r.nfel(u"0001"_s));
        EnvioNFe::grava(r.nfel(u"0001"_s), assinado.replace("</NFe>", "</NFe"));
        EXPECT_THROW(r.gera(u"0001"_s), Error);
        EXPECT_TRUE(r.postados.isEmpty());
    }
}

TEST(NFeDistribution, UnsetFoldersAreRefused)
{
    for (const char *coluna : {"PATHXML_DISTRIBUICAONFE", "PATHXML_NFE"}) {
        SCOPED_TRACE(coluna);
        Estrada r;
        r.e.g.exec((u"UPDATE NFE_PARAMETROS SET "_s + QLatin1String(coluna) + u" = ' '"_s)
                       .toUtf8()
                       .constData());
        EXPECT_THROW(r.gera(u"0001"_s), Error);
        EXPECT_TRUE(QDir(r.pastaDistribuicao()).isEmpty(QDir::Files | QDir::Hidden));
    }
}
