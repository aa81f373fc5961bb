// The key, distribution and correction-letter operations of the NF-e component, against the
// fake tax authority over loopback.

#include "nfe/nfe_access_key.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/tests/fuso_da_maquina.h"
#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/nfe_util_double.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;
namespace support = tarvo::nfe::testing;

namespace operacoes2g {

// The parts are 35, 2412, 12345678000195, 55, 001, 000000123, 1, 40302010 and the check digit 6.
// The fake's scripts and the expected XML are tied to this key, so it has to stay equal to the key
// of the note in the test data.
const QString kChave = u"35241212345678000195550010000001231403020106"_s;

// Cuts away whatever stands before the NFe element. The note gets embedded in enviNFe and later in
// nfeProc, where an XML declaration in the middle would make the document malformed. A file that
// can't be opened fails the test but still returns, with empty bytes.
QByteArray nfeAssinavel()
{
    QFile f(QStringLiteral(TARVO_TEST_DATA "/nfe_assinatura.xml"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    return bytes.mid(bytes.indexOf("<NFe"));
}

// "SP" in homologation at the fake, and the fake's A1 certificate.
ConfiguracaoNFeUtil configuracao(const support::FakeAuthority &fake)
{
    ConfiguracaoNFeUtil cfg;
    cfg.pastaEsquemas = PastaEsquemasPadrao();
    // Each address is keyed by state, environment and service, as in "SP.2." plus the service
    // name. These four services are the ones the tests below reach; a new operation needs its own
    // entry here.
    for (const char *servico : {support::kAutorizacao, support::kRetAutorizacao,
                                support::kRecepcaoEvento, support::kConsultaProtocolo})
        cfg.enderecos.insert(u"SP.2."_s + QLatin1String(servico),
                             fake.url(u"SP"_s, QLatin1String(servico)));
    cfg.caAutorizadores = fake.caPem();
    const QString senha = fake.senhaCliente();
    // The password is captured by value, so the callback holds no reference to the fake. The
    // addresses above still point at it, so the fake must be running while the component is used.
    cfg.senhaCertificado = [senha](const QString &) { return senha; };
    return cfg;
}

// Signs the infNFe element and expects 5300. gtest's ASSERT macros can't be used in a function
// that returns a value, so a failed signature is reported here and the test goes on with whatever
// came back.
QByteArray assina(NFe_Util_2G &util, const QString &cert, const QByteArray &documento)
{
    int status = 0;
    QString mensagem;
    const QByteArray out = util.AssinarDocumento(documento, u"infNFe"_s, cert, status, mensagem);
    EXPECT_EQ(status, 5300) << mensagem.toStdString();
    return out;
}

// Sends the signed note in a batch and follows its receipt: the fake authorises it.
void autoriza(NFe_Util_2G &util, const QString &cert, const QByteArray &assinado)
{
    // The signed bytes are joined in as they are. Parsing and writing the note again could change
    // what the signature covers, and the later byte for byte comparisons would no longer hold.
    const QByteArray lote = "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                            "<idLote>1</idLote><indSinc>0</indSinc>" +
                            assinado + "</enviNFe>";
    QString resposta, mensagem, recibo, dh, tMed;
    // 103 means the batch was received, not yet judged; the receipt number left in recibo is what
    // the next call asks about. A failed ASSERT leaves this helper but not the test that called
    // it.
    ASSERT_EQ(util.TransmitirLote(u"SP"_s, 2, cert, u"4.00"_s, lote, 0, resposta, mensagem, recibo,
                                  dh, tMed, 0, 0, 0),
              103)
        << mensagem.toStdString();
    QString enviado, cStat, s1, s2;
    util.ConsultarRecibo(u"SP"_s, 2, cert, u"4.00"_s, enviado, cStat, mensagem, recibo, s1, s2, 0,
                         0, 0);
    // 104 is the status of the batch, not of the note. A note scripted to be denied passes through
    // here with the same 104, so this helper alone doesn't prove an authorisation.
    ASSERT_EQ(cStat, u"104"_s) << mensagem.toStdString();
}

struct Distribuicao {
    int status = 0;
    QString enviado, resposta, erro, documento;
};

// Queries the protocol of the note and gathers the outputs without judging them, so that success
// and failure tests can share it. The key isn't an argument: the component has to find it in the
// document.
Distribuicao distribui(NFe_Util_2G &util, const QString &cert, const QByteArray &assinado,
                       bool umBytePorCaractere = false)
{
    Distribuicao d;
    // Latin-1 decoding makes one character of each byte, so "Ç" (C3 87 in UTF-8) arrives as two
    // characters, while UTF-8 decoding gives one. For a plain ASCII note both strings are the
    // same.
    QString documento =
        umBytePorCaractere ? QString::fromLatin1(assinado) : QString::fromUtf8(assinado);
    util.ConsultaDistribuicaoNFe2G(u"SP"_s, documento, cert, {}, {}, {}, d.enviado, d.resposta,
                                   d.status, d.erro, d.documento);
    return d;
}

// The status field carries two ranges: the authority's own codes, such as 135 or 573, and the
// component's codes above 999. The failure tests rely on that split.
struct Carta {
    int status = 0;
    int acentuado = 0;
    QString resultado, enviado, motivo, mensagem, protocolo, dataHoraProtocolo;
};

// Sends one letter with a fixed local time that names no zone. The certificate comes by value and
// the other in-out candidates are locals, so anything the call writes into them is gone before the
// next letter.
Carta enviaCarta(NFe_Util_2G &util, QString cert, const QString &correcao, int sequencia,
                 const QString &chave = kChave)
{
    Carta c;
    QString autorizador = u"SP"_s;
    int ambiente = 2;
    QString dataHora = u"2024-12-10 10:15:00"_s;
    c.resultado = util.EnviaCCe2G(autorizador, ambiente, cert, u"4.00"_s, c.enviado, c.motivo,
                                  c.status, c.mensagem, chave, correcao, c.acentuado, sequencia,
                                  dataHora, c.protocolo, c.dataHoraProtocolo, {}, {}, {});
    return c;
}

// Listening without a port number makes the system pick a free one. Closing the server before
// returning leaves a port where a connection should be refused.
quint16 portaFechada()
{
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace operacoes2g

using namespace operacoes2g;

// Runs with a default configuration, since making a key needs neither an address nor a
// certificate. The punctuated CNPJ is refused with 5602 rather than stripped to its digits.
TEST(NFeUtil2GOperations, MakesTheAccessKeyOrSaysWhyNot)
{
    struct Caso {
        QString cnpj;
        int status;
    };
    const Caso casos[] = {{u"12345678000195"_s, 5601}, {u"12.345.678/0001-95"_s, 5602}};
    NFe_Util_2G util{ConfiguracaoNFeUtil()};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.cnpj.toStdString());
        QString mensagem, cNF, cDV, chave;
        int status = 0;
        // Series "1" and number "123" go in unpadded and must come out as 001 and 000000123 within
        // the key. The component supplies cNF and cDV itself.
        util.GeraChaveAcesso2G(u"35"_s, u"26"_s, u"12"_s, caso.cnpj, u"55"_s, u"1"_s, u"123"_s,
                               u"1"_s, caso.cnpj, mensagem, cNF, cDV, chave, status);
        EXPECT_EQ(status, caso.status);
        EXPECT_FALSE(mensagem.isEmpty());
        if (caso.status != 5601) {
            EXPECT_TRUE(chave.isEmpty());
            continue;
        }
        // cUF, AAMM, CNPJ, model, series, number, emission type; then cNF and cDV.
        EXPECT_TRUE(chave.startsWith(u"35"_s + u"2612"_s + caso.cnpj + u"55"_s + u"001"_s +
                                     u"000000123"_s + u"1"_s + cNF))
            << chave.toStdString();
        // cNF isn't known beforehand, so the expected key is rebuilt from the one returned.
        // Comparing all 44 digits also checks the final digit, which the prefix above leaves out.
        EXPECT_EQ(chave, MontaChaveAcessoNFe(u"35"_s, u"26"_s, u"12"_s, caso.cnpj, u"55"_s, u"1"_s,
                                             u"123"_s, u"1"_s, cNF)
                             .chave);
        EXPECT_EQ(chave.right(1), cDV);
    }
}

// The order matters: the note must be signed, then authorised, before the query can find a
// protocol for it. The cancellation at the end uses the protocol number read from the first
// document.
TEST(NFeUtil2GOperations, AssemblesTheDistributionDocumentFromTheProtocolQuery)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    const QString cert = fake.certificadoCliente();
    const QByteArray assinado = assina(util, cert, nfeAssinavel());
    autoriza(util, cert, assinado);

    const Distribuicao d = distribui(util, cert, assinado);
    ASSERT_EQ(d.status, 6201) << d.erro.toStdString();
    EXPECT_EQ(fake.requisicoes().last().servico, QLatin1String(support::kConsultaProtocolo));
    // What the component reports as sent must be exactly what reached the authority, so a caller
    // can log it as evidence of the request.
    EXPECT_EQ(fake.requisicoes().last().mensagem, d.enviado.toUtf8());
    EXPECT_TRUE(d.enviado.contains(u"<tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>"_s + kChave))
        << d.enviado.toStdString();
    // The signed note byte for byte, then the authority's protocol of it.
    const QByteArray inicio = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                              "xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
                              assinado + "<protNFe versao=\"4.00\"><infProt>";
    const QByteArray documento = d.documento.toUtf8();
    EXPECT_TRUE(documento.startsWith(inicio)) << d.documento.toStdString();
    EXPECT_TRUE(documento.endsWith("</infProt></protNFe></nfeProc>"));
    EXPECT_TRUE(QRegularExpression(u"<infProt><tpAmb>2</tpAmb>.*<chNFe>"_s + kChave +
                                   u"</chNFe>.*<nProt>[0-9]{15}</nProt>.*<cStat>100</cStat>"_s)
                    .match(d.documento)
                    .hasMatch());
    // Checks the signature again inside the finished nfeProc, because wrapping the note could
    // disturb it even where the text looks right. An empty string means no complaint.
    EXPECT_EQ(VerificaAssinaturasXml(documento, fake.caPem()), QString());

    // Once cancelled, the document keeps the authorisation and the status says so.
    QString s1, s2, s3, s4, protocolo, dh, motivo;
    // The cancellation has to name the authorisation's own protocol number, so it is taken from
    // the document just built instead of being a constant.
    const QString nProt =
        QRegularExpression(u"<nProt>([0-9]{15})</nProt>"_s).match(d.documento).captured(1);
    util.EnviarEventoCancelamento(u"SP"_s, 2, cert, u"4.00"_s, s1, s2, s3, s4, kChave, nProt,
                                  u"Pedido cancelado a pedido do cliente"_s,
                                  u"2024-12-10 10:15:00"_s, protocolo, dh, 0, 0, 0, motivo);
    ASSERT_EQ(s3, u"135"_s) << s4.toStdString();
    // The same signed bytes now give 6217 instead of 6201. It isn't a failure: the document is
    // still delivered, with the authorisation's protocol in it.
    const Distribuicao cancelada = distribui(util, cert, assinado);
    EXPECT_EQ(cancelada.status, 6217) << cancelada.erro.toStdString();
    EXPECT_TRUE(cancelada.documento.contains(u"<nProt>"_s + nProt + u"</nProt>"_s));
}

TEST(NFeUtil2GOperations, AnAccentedNoteComesBackByteForByteHoweverItIsPassed)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    const QString cert = fake.certificadoCliente();
    QByteArray acentuada = nfeAssinavel();
    // The accents go in before signing, since the signature covers them. "Ç" and "Ã" take two
    // bytes each in UTF-8, which is what makes the two ways of passing the note differ.
    acentuada.replace("<natOp>", u"<natOp>DEVOLUÇÃO "_s.toUtf8());
    const QByteArray assinado = assina(util, cert, acentuada);
    autoriza(util, cert, assinado);

    // As the callers read the file (one byte a character) and as text.
    for (const bool umBytePorCaractere : {true, false}) {
        SCOPED_TRACE(umBytePorCaractere);
        const Distribuicao d = distribui(util, cert, assinado, umBytePorCaractere);
        ASSERT_EQ(d.status, 6201) << d.erro.toStdString();
        // Encoding the one-byte-a-character form directly would turn the bytes C3 87 into C3 83 C2
        // 87, and the signed note would no longer be found. The component has to recover the
        // original bytes first.
        EXPECT_TRUE(d.documento.toUtf8().contains(assinado));
        // The output is real text in both passes: even when the input had one character a byte,
        // the caller gets "Ç" as a single character.
        EXPECT_TRUE(d.documento.contains(u"DEVOLUÇÃO"_s));
    }
}

TEST(NFeUtil2GOperations, ADeniedNoteGetsItsDocumentWithTheDenial)
{
    support::FakeAuthority fake;
    support::RespostaRoteirizada denegada;
    // The verdict is set per key and attached to the receipt service, where the note is judged. It
    // must be in place before autoriza runs.
    denegada.veredictos = {{kChave, 110}};
    fake.roteiro(QLatin1String(support::kRetAutorizacao), denegada);
    NFe_Util_2G util(configuracao(fake));
    const QString cert = fake.certificadoCliente();
    const QByteArray assinado = assina(util, cert, nfeAssinavel());
    autoriza(util, cert, assinado);

    const Distribuicao d = distribui(util, cert, assinado);
    // A denial has a protocol too, so it yields a document, unlike the note that was never
    // authorised, which ends in 6202 with none.
    EXPECT_EQ(d.status, 6216) << d.erro.toStdString();
    EXPECT_TRUE(d.documento.contains(u"<cStat>110</cStat>"_s)) << d.documento.toStdString();
}

TEST(NFeUtil2GOperations, DistributionFailuresKeepTheirStatusAndNoDocument)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    const QString cert = fake.certificadoCliente();
    const QByteArray assinado = assina(util, cert, nfeAssinavel());
    // Another issue of the same key: its digest is not the authorised one.
    QByteArray outro = nfeAssinavel();
    // Changes the content but not the key, so the authority knows the key while the digest in its
    // protocol belongs to the other note.
    outro.replace("<natOp>", "<natOp>OUTRA ");
    // Guards the setup: if the tag weren't found, replace would change nothing and the "another
    // document" case would test the authorised note itself.
    ASSERT_NE(outro, nfeAssinavel());
    const QByteArray outroAssinado = assina(util, cert, outro);

    struct Caso {
        const char *nome;
        QByteArray documento;
        bool autorizar;
        int status;
        bool pergunta; // the authority is asked
    };
    // The order counts. "not authorised" holds just as long as nobody has sent the note, and the
    // last case authorises it for good. The 6203 cases are refused locally, before a request is
    // made.
    const Caso casos[] = {
        {"not authorised", assinado, false, 6202, true},
        {"not signed", nfeAssinavel(), false, 6203, false},
        {"not XML", "<NFe><infNFe", false, 6203, false},
        {"another document", outroAssinado, true, 6204, true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // It is assinado that gets authorised, not the document of the case. That is how the last
        // case meets a protocol with a different digest.
        if (caso.autorizar)
            autoriza(util, cert, assinado);
        // Authorising makes requests of its own. Clearing them here, after autoriza, leaves the
        // count below to the distribution call alone.
        fake.limpaRequisicoes();
        const Distribuicao d = distribui(util, cert, caso.documento);
        EXPECT_EQ(d.status, caso.status) << d.erro.toStdString();
        EXPECT_FALSE(d.erro.isEmpty());
        EXPECT_TRUE(d.documento.isEmpty());
        EXPECT_EQ(fake.requisicoes().size(), caso.pergunta ? 1 : 0);
    }

    // A failed call gives the call's own code.
    fake.roteiro(QLatin1String(support::kConsultaProtocolo),
                 {support::RespostaRoteirizada::Tipo::HttpErro});
    // The note is authorised by now, so the scripted HTTP error is the one thing that can spoil
    // this query. The 5101 comes through unchanged, not turned into a 62xx code.
    const Distribuicao http = distribui(util, cert, assinado);
    EXPECT_EQ(http.status, 5101) << http.erro.toStdString();
    EXPECT_TRUE(http.documento.isEmpty());
}

TEST(NFeUtil2GOperations, SendsTheCorrectionLetterSignedAndNumbered)
{
    support::FakeAuthority fake;
    NFe_Util_2G util(configuracao(fake));
    const QString cert = fake.certificadoCliente();
    autoriza(util, cert, assina(util, cert, nfeAssinavel()));

    // The accents are deliberate: the text must reach the authority as "Endereco de entrega: Rua
    // Sao Joao, 100", with acentuado telling the caller that it was altered.
    const Carta c = enviaCarta(util, cert, u"Endereço de entrega: Rua São João, 100"_s, 1);
    ASSERT_EQ(c.status, 135) << c.mensagem.toStdString()
                             << fake.requisicoes().last().detalhe.toStdString();
    EXPECT_TRUE(QRegularExpression(u"^[0-9]{15}$"_s).match(c.protocolo).hasMatch());
    EXPECT_FALSE(c.dataHoraProtocolo.isEmpty());
    EXPECT_TRUE(c.resultado.startsWith(u"<retEnvEvento"_s)) << c.resultado.toStdString();
    EXPECT_EQ(c.acentuado, 1); // accents were taken out
    EXPECT_TRUE(fake.requisicoes().last().assinaturaValida);
    EXPECT_EQ(fake.requisicoes().last().mensagem, c.enviado.toUtf8());
    // The sequence appears in two forms: "01", padded to two digits, at the end of the Id, and
    // plain "1" in nSeqEvento. The local time 10:15:00 gains the offset -03:00 from the key's
    // state, 35.
    for (const QString &parte :
         {u"<infEvento Id=\"ID110110"_s + kChave + u"01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"_s,
          u"<dhEvento>2024-12-10T10:15:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
          "<nSeqEvento>1</nSeqEvento>"_s,
          u"<descEvento>Carta de Correcao</descEvento><xCorrecao>Endereco de entrega: Rua Sao "
          "Joao, 100</xCorrecao><xCondUso>A Carta de Correcao e disciplinada"_s})
        EXPECT_TRUE(c.enviado.contains(parte)) << parte.toStdString();

    // The same sequence again is a duplicate; the next one is a new letter.
    struct Caso {
        int sequencia;
        int status;
        bool protocolo;
    };
    // Sequence 1 was registered above, so it gives 573 even though the text now says 200 instead
    // of 100: a new text doesn't make a new letter. These runs must follow the first one.
    for (const Caso caso : {Caso{1, 573, false}, Caso{2, 135, true}}) {
        SCOPED_TRACE(caso.sequencia);
        const Carta outra =
            enviaCarta(util, cert, u"Endereco de entrega: Rua Sao Joao, 200"_s, caso.sequencia);
        EXPECT_EQ(outra.status, caso.status) << outra.mensagem.toStdString();
        EXPECT_EQ(!outra.protocolo.isEmpty(), caso.protocolo);
        EXPECT_EQ(outra.acentuado, 0);
    }
}

TEST(NFeUtil2GOperations, CorrectionLetterFailuresAndRejections)
{
    support::FakeAuthority fake;
    const QString cert = fake.certificadoCliente();
    NFe_Util_2G util(configuracao(fake));

    // Arguments out of the layout go nowhere.
    struct Caso {
        const char *nome;
        QString chave;
        QString correcao;
        int sequencia;
    };
    // Each row breaks one argument. "Curta demais" has 12 characters, against 26 in the accepted
    // text; the bad key differs from kChave in its check digit alone, 9 for 6.
    const Caso invalidos[] = {
        {"short correction", kChave, u"Curta demais"_s, 1},
        {"bad key", kChave.left(43) + u"9"_s, u"Endereco de entrega errado"_s, 1},
        {"sequence 0", kChave, u"Endereco de entrega errado"_s, 0},
    };
    for (const Caso &caso : invalidos) {
        SCOPED_TRACE(caso.nome);
        const Carta c = enviaCarta(util, cert, caso.correcao, caso.sequencia, caso.chave);
        EXPECT_EQ(c.status, 5401);
        EXPECT_TRUE(c.resultado.isEmpty());
    }
    // Covers the whole test so far, so nothing that talks to the authority may be added before
    // this line.
    EXPECT_TRUE(fake.requisicoes().isEmpty());

    // A rejection keeps the authority's status and reason, with no protocol.
    support::RespostaRoteirizada rejeicao;
    rejeicao.cStat = 501;
    rejeicao.xMotivo = u"Rejeicao: Prazo de envio do evento expirado"_s;
    fake.roteiro(QLatin1String(support::kRecepcaoEvento), rejeicao);
    const Carta rejeitada = enviaCarta(util, cert, u"Endereco de entrega errado"_s, 1);
    EXPECT_EQ(rejeitada.status, 501);
    EXPECT_EQ(rejeitada.mensagem, rejeicao.xMotivo);
    EXPECT_TRUE(rejeitada.protocolo.isEmpty());
    // The raw answer is kept on a rejection, because the authority did reply. With the invalid
    // arguments above and the closed port below, there is no reply and it stays empty.
    EXPECT_FALSE(rejeitada.resultado.isEmpty());

    // No authority there: the failure's code, above 999.
    ConfiguracaoNFeUtil fechada = configuracao(fake);
    // Inserting under an existing key replaces the fake's address in this copy. The key must match
    // the one configuracao builds, or the letter would still reach the fake.
    fechada.enderecos.insert(u"SP.2.NFeRecepcaoEvento4"_s,
                             u"https://127.0.0.1:%1/SP/NFeRecepcaoEvento4"_s.arg(portaFechada()));
    NFe_Util_2G semAutoridade(fechada);
    const Carta falha = enviaCarta(semAutoridade, cert, u"Endereco de entrega errado"_s, 1);
    EXPECT_GT(falha.status, 999);
    EXPECT_FALSE(falha.mensagem.isEmpty());
    EXPECT_TRUE(falha.resultado.isEmpty());
}

// A registration that is not this letter's (another key, event or sequence) registers nothing:
// the component says what the answer names instead.
TEST(NFeUtil2GOperations, ACorrectionLetterTakesOnlyItsOwnAnswer)
{
    support::FakeAuthority fake;
    const QString cert = fake.certificadoCliente();
    NFe_Util_2G util(configuracao(fake));
    const QString outraChave = u"35241212345678000195550010000009991403020109"_s;
    // Each row differs from the letter sent in one of the three identifying fields and agrees in
    // the other two, so each comparison is tested by itself. divergencia is the text the message
    // must contain: found, then expected.
    const struct {
        const char *nome;
        QString chave;
        const char *tpEvento;
        int sequencia;
        QString divergencia;
    } casos[] = {
        {"another key", outraChave, "110110", 1,
         u"chave de acesso "_s + outraChave + u" em vez de "_s + kChave},
        {"the cancellation", kChave, "110111", 1, u"evento 110111 em vez de 110110"_s},
        {"sequence 7", kChave, "110110", 7, u"sequência 7 em vez de 1"_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        support::RespostaRoteirizada outra;
        outra.tipo = support::RespostaRoteirizada::Tipo::Documento;
        // Both levels report success, 128 for the batch and 135 for the event, and a protocol is
        // present. The mismatched field is thus the sole reason to refuse the answer.
        outra.documento =
            (u"<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
             "<idLote>1</idLote><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
             "<cStat>128</cStat><xMotivo>Lote de evento processado</xMotivo>"
             "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
             "<cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a "
             "NF-e</xMotivo><chNFe>"_s +
             c.chave + u"</chNFe><tpEvento>"_s + QLatin1String(c.tpEvento) +
             u"</tpEvento><xEvento>Evento</xEvento><nSeqEvento>"_s + QString::number(c.sequencia) +
             u"</nSeqEvento><dhRegEvento>2024-12-10T10:15:01-03:00</dhRegEvento>"
             "<nProt>135240000000999</nProt></infEvento></retEvento></retEnvEvento>"_s)
                .toUtf8();
        fake.roteiro(QLatin1String(support::kRecepcaoEvento), outra);
        const Carta carta = enviaCarta(util, cert, u"Endereco de entrega errado"_s, 1);
        EXPECT_GT(carta.status, 999);
        EXPECT_TRUE(carta.mensagem.contains(c.divergencia)) << carta.mensagem.toStdString();
        // The answer did carry a protocol and a registration time. Passing them on would let a
        // caller store another event's protocol as proof of this letter.
        EXPECT_TRUE(carta.protocolo.isEmpty());
        EXPECT_TRUE(carta.dataHoraProtocolo.isEmpty());
    }
}

// The event's time is the issuer's clock on a machine in any zone; the key's state gives the
// offset (13, Amazonas: -04:00).
TEST(NFeUtil2GOperations, TheEventTimeIsTheIssuersWhateverTheMachinesZone)
{
    support::FakeAuthority fake;
    const QString cert = fake.certificadoCliente();
    NFe_Util_2G util(configuracao(fake));
    // The first 43 digits repeat kChave with state 13 in place of 35. Another state means another
    // check digit, so it is computed and appended on the next line.
    QString amazonas = u"1324121234567800019555001000000123140302010"_s;
    amazonas += QString::number(DigitoModulo11(amazonas));
    for (const char *tz : tarvo::nfe::testing::kFusosDaMaquina) {
        SCOPED_TRACE(tz);
        // A named object, so it lives to the end of this pass and both operations below run under
        // the same machine zone.
        tarvo::nfe::testing::FusoDaMaquina fuso(tz);
        for (const auto &[chave, dhEvento] :
             {std::pair{kChave, u"<dhEvento>2024-12-10T10:15:00-03:00</dhEvento>"_s},
              std::pair{amazonas, u"<dhEvento>2024-12-10T10:15:00-04:00</dhEvento>"_s}}) {
            // The authority stays "SP" for both keys, so the -04:00 can't come from that argument.
            // The status isn't checked: no note was authorised here, and the event as sent is all
            // that matters.
            const Carta c = enviaCarta(util, cert, u"Endereco de entrega errado"_s, 1, chave);
            EXPECT_TRUE(c.enviado.contains(dhEvento)) << c.enviado.toStdString();
            QString s1, s2, s3, s4, s5, s6, s7;
            // The date has two spaces between day and time and must still give the same dhEvento
            // as the letter. s1 receives the event as sent.
            util.EnviarEventoCancelamento(u"SP"_s, 2, cert, u"4.00"_s, s1, s2, s3, s4, chave,
                                          u"135240000000001"_s,
                                          u"Cancelamento por erro de "
                                          "digitacao do pedido"_s,
                                          u"2024-12-10  10:15:00"_s, s5, s6, 0, 0, 0, s7);
            EXPECT_TRUE(s1.contains(dhEvento)) << s1.toStdString();
        }
    }
}

// Checks the double that other tests can use in place of the component: it must behave plausibly
// by default, obey its script and log its calls.
TEST(NFeUtil2GOperations, TheScriptedComponentAnswersTheThreeOperations)
{
    // Must come before CoUtil, whose component answers from this script. Being declared first, it
    // is also destroyed after util.
    support::NFeUtilRoteirizado duble;
    std::unique_ptr<NFe_Util_2G_Interface> util = CoUtil();

    QString mensagem, cNF, cDV, chave;
    int status = 0;
    util->GeraChaveAcesso2G(u"35"_s, u"26"_s, u"12"_s, u"12345678000195"_s, u"55"_s, u"1"_s,
                            u"123"_s, u"1"_s, u"12345678000195"_s, mensagem, cNF, cDV, chave,
                            status);
    EXPECT_EQ(status, 5601);
    EXPECT_EQ(chave.size(), 44);

    // These two fields override the double's answer to the distribution query. The unsigned note
    // used below would not matter, as the status comes from the script.
    duble.roteiro().distribuicaoStatus = 6999;
    duble.roteiro().distribuicaoErro = u"Rejeicao"_s;
    QString documento = QString::fromUtf8(nfeAssinavel());
    QString s1, s2, erro, distribuicao;
    util->ConsultaDistribuicaoNFe2G(u"SP"_s, documento, u"a1.pfx"_s, {}, {}, {}, s1, s2, status,
                                    erro, distribuicao);
    EXPECT_EQ(status, 6999);
    EXPECT_EQ(erro, u"Rejeicao"_s);
    EXPECT_TRUE(distribuicao.isEmpty());

    QString autorizador = u"SP"_s, cert = u"a1.pfx"_s, dh = u"2026-12-10 10:15:00"_s, prot, dhProt;
    int ambiente = 2, acentuado = 0;
    const QString ret = util->EnviaCCe2G(autorizador, ambiente, cert, u"4.00"_s, s1, s2, status,
                                         mensagem, kChave, u"Endereco de entrega errado"_s,
                                         acentuado, 1, dh, prot, dhProt, {}, {}, {});
    // Nothing was scripted for the letter, so this is the default: registered, with a protocol of
    // 15 characters like a real one.
    EXPECT_EQ(status, 135);
    EXPECT_EQ(prot.size(), 15);
    EXPECT_TRUE(ret.contains(u"<cStat>135</cStat>"_s));
    // Compares the full log, so an extra call or another order fails too. In the distribution
    // entry the key was not an argument, which shows that the double reads it from the document.
    EXPECT_EQ(duble.roteiro().chamadas,
              QStringList({u"GeraChaveAcesso2G(35|26|12|12345678000195|55|1|123|1|"
                           "12345678000195)"_s,
                           u"ConsultaDistribuicaoNFe2G(SP|"_s + kChave + u"|a1.pfx)"_s,
                           u"EnviaCCe2G(SP|2|"_s + kChave + u"|1|Endereco de entrega errado)"_s}));
}
