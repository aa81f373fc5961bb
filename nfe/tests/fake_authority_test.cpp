/*
 * Drives a fake tax authority over real HTTPS and checks both what it answers and what it records
 * about each request. Documents are built as strings, signed where the service needs it, wrapped
 * in a SOAP envelope and posted with a client certificate; the helpers then cut the ret… element
 * out of the reply and read its fields. Each test owns its FakeAuthority, whose scripts, clock,
 * receipts and events persist between posts, so the order of calls inside a test matters. A script
 * has to be set before the post it should affect, and a receipt or event has to be sent before it
 * is queried.
 */
#include "nfe/tests/support/fake_authority.h"

#include "framework/core/errors.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/soap_client.h"
#include "nfe/tests/nfe_test_support.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <xmlsec/app.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>

#include <gtest/gtest.h>

#include <optional>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kNfeNs = u"http://www.portalfiscal.inf.br/nfe"_s;

// Wraps a message for one service, whose name also ends the nfeDadosMsg namespace. The document is
// pasted in as text, not parsed and written again, so a signed document travels exactly as it was
// signed.
QByteArray envelope(const QString &service, const QString &document)
{
    return (u"<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
            "<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"_s +
            service + u"\">"_s + document + u"</nfeDadosMsg></soap12:Body></soap12:Envelope>"_s)
        .toUtf8();
}

// What a test may vary in a post. Designated initialisers such as {.timeoutMs = 300} leave the
// other members at these defaults.
struct Call {
    QString autorizador = u"SP"_s;
    std::optional<QString> certificado; // none: the client's A1 certificate
    int timeoutMs = 10000;
};

SoapResponse post(const FakeAuthority &fake, const QString &service, const QString &document,
                  const Call &call = {})
{
    SoapOptions options;
    // An engaged but empty string is not the same as none: value_or falls back to the client's
    // certificate only for nullopt, so passing QString() really sends an empty certificate path.
    options.clientCertificate = call.certificado.value_or(fake.certificadoCliente());
    options.clientPassword = fake.senhaCliente();
    options.caFile = fake.caPem();
    options.timeoutMs = call.timeoutMs;
    return soapPost(QUrl(fake.url(call.autorizador, service)), envelope(service, document),
                    QByteArray(), options);
}

// The ret… element as the authority wrote it inside nfeResultMsg.
QString retText(const SoapResponse &response)
{
    // Cuts by position instead of parsing, so a test can compare the exact text. The search finds
    // the opening tag, skips its attributes up to the next '>' and stops before the closing tag.
    // The result has meaning only when the body holds both tags.
    const QString body = QString::fromUtf8(response.body);
    const qsizetype start = body.indexOf(u'>', body.indexOf(u"<nfeResultMsg"_s)) + 1;
    return body.mid(start, body.indexOf(u"</nfeResultMsg>"_s) - start);
}

// Parses without namespace processing, so elements are found by their plain names and xmlns stays
// readable as an attribute. Text that does not parse gives a null element, from which field()
// reads empty strings. The element outlives the local document because QDom nodes are shared
// handles.
QDomElement retElement(const SoapResponse &response)
{
    QDomDocument doc;
    doc.setContent(retText(response));
    return doc.documentElement();
}

// Looks at direct children only. That matters for cStat, which appears both on the ret… element
// and deeper, in infProt or the event's answer: the caller chooses the level through the parent. A
// missing child gives an empty string, so a comparison fails without a crash.
QString field(const QDomElement &parent, const QString &name)
{
    return parent.firstChildElement(name).text();
}

const QString kStatusRequest = u"<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                               "versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
                               "<xServ>STATUS</xServ></consStatServ>"_s;

// Only the number varies, so equal numbers give equal keys. Tests rely on this when they call it
// again to name a document they signed earlier.
QString accessKey(int number)
{
    return MontaChaveAcessoNFe(u"35"_s, u"26"_s, u"12"_s, u"12345678000195"_s, u"55"_s, u"1"_s,
                               QString::number(number), u"1"_s, u"10000000"_s)
        .chave;
}

// Depth-first search over the node, its following siblings and their descendants, returning the
// first match in document order. It compares local names and ignores namespaces. A null node gives
// nullptr, which is also what ends the recursion at leaves.
xmlNodePtr findElement(xmlNodePtr node, const char *name)
{
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name))
            return node;
        if (xmlNodePtr found = findElement(node->children, name))
            return found;
    }
    return nullptr;
}

// Signs the element `group` with the client's A1 certificate the way an emitter does: enveloped
// signature beside it, RSA-SHA1, C14N, the certificate in KeyInfo.
QString sign(const FakeAuthority &fake, const QString &xml, const char *group)
{
    // xmlsec has to be initialised before the transform ids, the template calls and the key
    // loading below are used.
    IniciaXmlSec();
    const QByteArray bytes = xml.toUtf8();
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, 0);
    xmlNodePtr target = findElement(xmlDocGetRootElement(doc), group);
    xmlAttrPtr id = xmlHasProp(target, BAD_CAST "Id");
    xmlChar *idValue = xmlNodeListGetString(doc, id->children, 1);
    // Without a DTD libxml2 does not know that "Id" is an ID attribute. Registering it lets the
    // "#…" reference below find the element; without it signing could not resolve the URI.
    xmlAddID(nullptr, doc, idValue, id);
    // Copies the value, so idValue can be freed at once while the template still uses the URI.
    const QByteArray uri = "#" + QByteArray(reinterpret_cast<const char *>(idValue));
    xmlFree(idValue);

    xmlNodePtr signature = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId,
                                                     xmlSecTransformRsaSha1Id, nullptr);
    // The signature becomes a sibling of the signed element: inside NFe after infNFe, or inside
    // evento (not envEvento) after infEvento.
    xmlAddChild(target->parent, signature);
    xmlNodePtr reference = xmlSecTmplSignatureAddReference(
        signature, xmlSecTransformSha1Id, nullptr, BAD_CAST uri.constData(), nullptr);
    xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId);
    xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId);
    // X509Data stays empty in the template; signing fills it with the certificate loaded along
    // with the key from the PKCS#12 file.
    xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr));
    xmlSecDSigCtxPtr context = xmlSecDSigCtxCreate(nullptr);
    const QByteArray p12 = fake.certificadoCliente().toLocal8Bit();
    const QByteArray password = fake.senhaCliente().toUtf8();
    // The context takes ownership of the key, so destroying the context frees it too.
    context->signKey = xmlSecCryptoAppKeyLoad(p12.constData(), xmlSecKeyDataFormatPkcs12,
                                              password.constData(), nullptr, nullptr);
    // Fills in the digest, signature value and certificate in the tree, returning 0 on success.
    // The result is checked only after everything has been freed, and since EXPECT does not stop
    // the test, a failure still returns the text.
    const int signedOk = xmlSecDSigCtxSign(context, signature);
    xmlSecDSigCtxDestroy(context);

    xmlBufferPtr buffer = xmlBufferCreate();
    // Dumps from the root element with formatting off. Added indentation would change the signed
    // content and break its digest, and an XML declaration could not be nested inside a batch or
    // envelope.
    xmlNodeDump(buffer, doc, xmlDocGetRootElement(doc), 0, 0);
    const QString out = QString::fromUtf8(reinterpret_cast<const char *>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    xmlFreeDoc(doc);
    EXPECT_EQ(signedOk, 0);
    return out;
}

// Builds a small NFe whose Id is "NFe" followed by the key, and signs infNFe. The total lies
// inside the signed element, so changing it afterwards invalidates the digest.
QString signedNfe(const FakeAuthority &fake, const QString &key, const QString &total = u"100.00"_s)
{
    return sign(fake,
                u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe"_s + key +
                    u"\" versao=\"4.00\"><ide><cUF>35</cUF><tpAmb>2</tpAmb></ide><emit>"
                    "<CNPJ>12345678000195</CNPJ></emit><total><ICMSTot><vNF>"_s +
                    total + u"</vNF></ICMSTot></total></infNFe></NFe>"_s,
                "infNFe");
}

// Joins the signed documents untouched and in the given order, which is the order the receipt test
// expects the protocols in.
QString batch(const QStringList &documents)
{
    return u"<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
           "<idLote>1</idLote><indSinc>0</indSinc>"_s +
           documents.join(QString()) + u"</enviNFe>"_s;
}

QString receiptQuery(const QString &nRec)
{
    return u"<consReciNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
           "<tpAmb>2</tpAmb><nRec>"_s +
           nRec + u"</nRec></consReciNFe>"_s;
}

// Takes the first DigestValue, which is enough because sign() adds a single reference. Returns an
// empty string when the document has none.
QString digestOf(const QString &signedDocument)
{
    const QRegularExpression digest(u"<DigestValue>([^<]+)</DigestValue>"_s);
    return digest.match(signedDocument).captured(1);
}

} // namespace

TEST(FakeAuthority, RefusesClientsWithoutACertificateFromItsCa)
{
    FakeAuthority fake;
    // The empty name presents no certificate; the other comes from a certificate the fake does not
    // trust. Both must fail before a request is recorded.
    for (const QString &certificate : {QString(), fake.certificadoClienteNaoConfiavel()}) {
        SCOPED_TRACE(certificate.toStdString());
        EXPECT_THROW(
            post(fake, QLatin1String(kStatusServico), kStatusRequest, {.certificado = certificate}),
            Error);
    }
    EXPECT_TRUE(fake.requisicoes().isEmpty());
    // The same post with the default certificate succeeds, which ties the refusals above to the
    // certificate and not to the address or the message.
    EXPECT_EQ(post(fake, QLatin1String(kStatusServico), kStatusRequest).status, 200);
}

// The TLS handshake opens the client's file by itself; a file asking more iterations than the
// bound (its MAC's 66.051 set to 8.388.607 in place) is refused before any request is sent.
TEST(FakeAuthority, AClientCertificateAskingTooManyIterationsIsRefusedBeforeTheRequest)
{
    FakeAuthority fake;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"lento.pfx"_s);
    QByteArray bytes = Pkcs12WithIterations(fake.senhaCliente(), 0, 66051);
    // DER form of the count: tag 02, length 03, then 01 02 03, which is 1·65536 + 2·256 + 3 =
    // 66051. The replacement 7F FF FF is 8388607, also three bytes, so the lengths of the
    // enclosing structures stay right.
    const QByteArray contagem("\x02\x03\x01\x02\x03", 5);
    // Stops here if the pattern is absent, since replace() would then change nothing and the file
    // would keep its original count.
    ASSERT_GE(bytes.indexOf(contagem), 0);
    bytes.replace(contagem, QByteArray("\x02\x03\x7f\xff\xff", 5));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Catches by hand because both the failure kind and the message are checked, which
    // EXPECT_THROW does not allow.
    try {
        post(fake, QLatin1String(kStatusServico), kStatusRequest, {.certificado = path});
        ADD_FAILURE() << "sent";
    } catch (const SoapError &e) {
        EXPECT_EQ(e.failure(), SoapFailure::ClientCertificate);
        EXPECT_TRUE(e.message().contains(u"pede 8.388.607 iterações"_s)) << e.what();
    }
    EXPECT_TRUE(fake.requisicoes().isEmpty());
}

TEST(FakeAuthority, AnswersTheStatusOfTheServiceAndRecordsTheRequest)
{
    FakeAuthority fake;
    fake.fixaRelogio(QDateTime(QDate(2026, 12, 16), QTime(21, 5, 10)));
    const SoapResponse response = post(fake, QLatin1String(kStatusServico), kStatusRequest);

    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(response.body.contains(
        "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"));
    // Compared as text, so element order, spacing and the namespace count too. The fixed clock,
    // 21:05:10, must come back in dhRecbto.
    EXPECT_EQ(retText(response),
              u"<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
              "<tpAmb>2</tpAmb><verAplic>FAKE_PL_009_V4</verAplic><cStat>107</cStat>"
              "<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>"
              "<dhRecbto>2026-12-16T21:05:10-03:00</dhRecbto><tMed>1</tMed></retConsStatServ>"_s);
    const QList<RequisicaoAutoridade> requests = fake.requisicoes();
    // An assertion, not an expectation, because the lines below index the list.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].autorizador, u"SP"_s);
    EXPECT_EQ(requests[0].servico, QLatin1String(kStatusServico));
    EXPECT_EQ(requests[0].mensagem, kStatusRequest.toUtf8());
    // A status request carries no signature, so the flag is false while the detail stays empty: a
    // false flag alone does not mean an error was noted.
    EXPECT_FALSE(requests[0].assinaturaValida);
    EXPECT_TRUE(requests[0].detalhe.isEmpty());
}

TEST(FakeAuthority, GivesTheScriptedAnswers)
{
    using Tipo = RespostaRoteirizada::Tipo;
    struct Case {
        const char *name;
        RespostaRoteirizada script;
        long status;
        QString cStat; // of the ret… element; empty: no SOAP answer expected
        bool tMed;
    };
    // The first and third scripts are positional and depend on the member order of
    // RespostaRoteirizada. A script that leaves cStat unset, such as "sem tMed", still answers the
    // normal 107.
    const QList<Case> cases = {
        {"paralisado", {Tipo::Normal, 108}, 200, u"108"_s, true},
        {"sem tMed", {.semTMed = true}, 200, u"107"_s, false},
        {"documento",
         {Tipo::Documento, 0, {}, "<retConsStatServ><cStat>999</cStat></retConsStatServ>"},
         200,
         u"999"_s,
         false},
        {"HTTP 503", {.tipo = Tipo::HttpErro, .httpStatus = 503}, 503, QString(), false},
        {"lixo", {.tipo = Tipo::Lixo}, 200, QString(), false},
    };
    FakeAuthority fake;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fake.roteiro(QLatin1String(kStatusServico), c.script);
        const SoapResponse response = post(fake, QLatin1String(kStatusServico), kStatusRequest);
        EXPECT_EQ(response.status, c.status);
        QDomDocument doc;
        const bool isXml = bool(doc.setContent(response.body));
        // An empty cStat marks the replies that must not parse as XML, and there is no ret…
        // element to read from those. The 503 comes back as a status, not as an exception.
        EXPECT_EQ(isXml, !c.cStat.isEmpty());
        if (c.cStat.isEmpty())
            continue;
        const QDomElement ret = retElement(response);
        EXPECT_EQ(field(ret, u"cStat"_s), c.cStat);
        EXPECT_EQ(!ret.firstChildElement(u"tMed"_s).isNull(), c.tMed);
    }
    fake.roteiro(QLatin1String(kStatusServico), {});
    EXPECT_EQ(
        field(retElement(post(fake, QLatin1String(kStatusServico), kStatusRequest)), u"cStat"_s),
        u"107"_s)
        << "an empty script brings the normal answer back";

    // A script for one request, then the normal answer again; silence until the client gives up.
    fake.roteiro(QLatin1String(kStatusServico), {.cStat = 109, .vezes = 1});
    EXPECT_EQ(
        field(retElement(post(fake, QLatin1String(kStatusServico), kStatusRequest)), u"cStat"_s),
        u"109"_s);
    EXPECT_EQ(
        field(retElement(post(fake, QLatin1String(kStatusServico), kStatusRequest)), u"cStat"_s),
        u"107"_s);
    // Uses 300 ms instead of the default 10000 so that waiting for the timeout stays short.
    fake.roteiro(QLatin1String(kStatusServico), {.tipo = Tipo::Silencio});
    EXPECT_THROW(post(fake, QLatin1String(kStatusServico), kStatusRequest, {.timeoutMs = 300}),
                 Error);

    // One authoriser's path scripted apart from the others.
    fake.roteiro(QLatin1String(kStatusServico), {});
    // A key with the authoriser in front limits the script to that path, so SVC-RS answers 113
    // while SVC-AN keeps 107.
    fake.roteiro(u"SVC-RS/"_s + QLatin1String(kStatusServico), {.cStat = 113});
    const auto cStatAt = [&fake](const QString &authoriser) {
        return field(retElement(post(fake, QLatin1String(kStatusServico), kStatusRequest,
                                     {.autorizador = authoriser})),
                     u"cStat"_s);
    };
    EXPECT_EQ(cStatAt(u"SVC-RS"_s), u"113"_s);
    EXPECT_EQ(cStatAt(u"SVC-AN"_s), u"107"_s);
    EXPECT_EQ(fake.requisicoes().last().autorizador, u"SVC-AN"_s);
}

TEST(FakeAuthority, AcceptsASignedBatchAndRefusesATamperedOne)
{
    FakeAuthority fake;
    const QString document = signedNfe(fake, accessKey(1));

    const QDomElement accepted =
        retElement(post(fake, QLatin1String(kAutorizacao), batch({document})));
    EXPECT_EQ(field(accepted, u"cStat"_s), u"103"_s);
    EXPECT_EQ(field(accepted, u"xMotivo"_s), u"Lote recebido com sucesso"_s);
    EXPECT_TRUE(QRegularExpression(u"^\\d{15}$"_s)
                    .match(field(accepted.firstChildElement(u"infRec"_s), u"nRec"_s))
                    .hasMatch());

    // Changes the total in a copy after signing. The stored DigestValue still belongs to 100.00,
    // so the content with 1.00 no longer matches it and the batch gets 297 with no receipt.
    QString tampered = document;
    tampered.replace(u"<vNF>100.00</vNF>"_s, u"<vNF>1.00</vNF>"_s);
    const QDomElement refused =
        retElement(post(fake, QLatin1String(kAutorizacao), batch({tampered})));
    EXPECT_EQ(field(refused, u"cStat"_s), u"297"_s);
    EXPECT_TRUE(refused.firstChildElement(u"infRec"_s).isNull());

    const QList<RequisicaoAutoridade> requests = fake.requisicoes();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].assinaturaValida);
    EXPECT_FALSE(requests[1].assinaturaValida);
    EXPECT_FALSE(requests[1].detalhe.isEmpty());
}

TEST(FakeAuthority, ReceiptQueryGivesOneProtocolPerDocumentWithTheScriptedVerdicts)
{
    FakeAuthority fake;
    const QString authorised = signedNfe(fake, accessKey(1));
    const QString denied = signedNfe(fake, accessKey(2));
    const QString nRec =
        field(retElement(post(fake, QLatin1String(kAutorizacao), batch({authorised, denied})))
                  .firstChildElement(u"infRec"_s),
              u"nRec"_s);
    // Verdicts are looked up by access key. Only the second document is listed, so the first keeps
    // the normal 100.
    fake.roteiro(QLatin1String(kRetAutorizacao), {.veredictos = {{accessKey(2), 302}}});

    const QDomElement ret =
        retElement(post(fake, QLatin1String(kRetAutorizacao), receiptQuery(nRec)));
    EXPECT_EQ(field(ret, u"cStat"_s), u"104"_s);
    EXPECT_EQ(field(ret, u"nRec"_s), nRec);
    // Searches at every depth, as each infProt is nested below the ret… element. The loop relies
    // on the protocols following the batch order.
    const QDomNodeList protocols = ret.elementsByTagName(u"infProt"_s);
    ASSERT_EQ(protocols.size(), 2);
    const struct {
        QString document;
        QString key;
        QString cStat;
    } expected[] = {{authorised, accessKey(1), u"100"_s}, {denied, accessKey(2), u"302"_s}};
    for (int i = 0; i < 2; ++i) {
        const QDomElement info = protocols.at(i).toElement();
        EXPECT_EQ(field(info, u"chNFe"_s), expected[i].key);
        EXPECT_EQ(field(info, u"cStat"_s), expected[i].cStat);
        // Ties the protocol to the exact document sent: digVal must equal the digest that signing
        // wrote into it.
        EXPECT_EQ(field(info, u"digVal"_s), digestOf(expected[i].document));
        EXPECT_TRUE(QRegularExpression(u"^\\d{15}$"_s).match(field(info, u"nProt"_s)).hasMatch());
    }
    // Well formed, with 15 digits, but not the receipt given above, so the answer is 106 and not
    // an empty list of protocols.
    EXPECT_EQ(field(retElement(post(fake, QLatin1String(kRetAutorizacao),
                                    receiptQuery(u"351000000009999"_s))),
                    u"cStat"_s),
              u"106"_s);
}

TEST(FakeAuthority, CancellationEventShowsInTheSituationOfTheNFe)
{
    FakeAuthority fake;
    // The offset is in seconds: -3 * 3600 = -10800, written as -03:00 in the answers. Stating it
    // keeps the clock independent of the machine's time zone.
    fake.fixaRelogio(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::OffsetFromUTC, -3 * 3600));
    const QString key = accessKey(7);
    const QString situationQuery =
        u"<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
        "<tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>"_s +
        key + u"</chNFe></consSitNFe>"_s;
    // No batch is sent for this key, so the first query answers 217. The cancellation event alone
    // makes the later query answer 101.
    EXPECT_EQ(field(retElement(post(fake, QLatin1String(kConsultaProtocolo), situationQuery)),
                    u"cStat"_s),
              u"217"_s);

    // The Id joins "ID", the event type 110111, the key and the two-digit sequence 01, and must
    // agree with tpEvento, chNFe and nSeqEvento inside the element.
    const QString event = sign(
        fake,
        u"<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
        "<idLote>1</idLote><evento versao=\"1.00\"><infEvento Id=\"ID110111"_s +
            key + u"01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>"_s +
            key +
            u"</chNFe><dhEvento>2026-12-16T09:30:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
            "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
            "<descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt>"
            "<xJust>Pedido cancelado pelo cliente</xJust></detEvento></infEvento></evento>"
            "</envEvento>"_s,
        "infEvento");
    const QDomElement answer = retElement(post(fake, QLatin1String(kRecepcaoEvento), event));
    // The two levels carry separate codes: 128 says the batch was processed, while 135, inside
    // retEvento, is the verdict on the event itself.
    EXPECT_EQ(field(answer, u"cStat"_s), u"128"_s);
    const QDomElement info = answer.firstChildElement(u"retEvento"_s).firstChildElement();
    EXPECT_EQ(field(info, u"cStat"_s), u"135"_s);
    EXPECT_EQ(field(info, u"xMotivo"_s), u"Evento registrado e vinculado a NF-e"_s);
    EXPECT_EQ(field(info, u"nSeqEvento"_s), u"1"_s);
    // The registration time comes from the fake's clock, 10:00, not from the 09:30 the client
    // wrote in dhEvento.
    EXPECT_EQ(field(info, u"dhRegEvento"_s), u"2026-12-16T10:00:00-03:00"_s);

    // Kept as text first to check that it ends with its own closing tag, then parsed for the
    // fields.
    const QString situation =
        retText(post(fake, QLatin1String(kConsultaProtocolo), situationQuery));
    EXPECT_TRUE(situation.endsWith(u"</retConsSitNFe>"_s));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(situation));
    EXPECT_EQ(field(doc.documentElement(), u"cStat"_s), u"101"_s);
    EXPECT_FALSE(doc.documentElement().firstChildElement(u"protNFe"_s).isNull());
    const QDomElement processed = doc.documentElement().firstChildElement(u"procEventoNFe"_s);
    EXPECT_EQ(processed.attribute(u"xmlns"_s), kNfeNs);
    EXPECT_FALSE(processed.firstChildElement(u"evento"_s).isNull());
    EXPECT_EQ(field(processed.firstChildElement(u"retEvento"_s).firstChildElement(), u"cStat"_s),
              u"135"_s);

    // Sends the very same event again. Its type, key and sequence are already registered, so the
    // event's own code becomes 573.
    const QDomElement again = retElement(post(fake, QLatin1String(kRecepcaoEvento), event));
    EXPECT_EQ(field(again.firstChildElement(u"retEvento"_s).firstChildElement(), u"cStat"_s),
              u"573"_s);
}

TEST(FakeAuthority, ChecksTheDetailOfACorrectionLetter)
{
    FakeAuthority fake;
    const QString key = accessKey(8);
    const QString uso = u"<xCondUso>A Carta de Correcao e disciplinada pelo paragrafo 1o-A do "
                        "art. 7o do Convenio S/N</xCondUso>"_s;
    struct Case {
        const char *name;
        QString detail;
        QString cStat; // of the batch
    };
    // Each refused case differs from the first in one point only. The accepted correction has 26
    // characters and "Curta demais" has 12; the last case drops xCondUso.
    const Case cases[] = {
        {"as the layout says",
         u"<descEvento>Carta de Correcao</descEvento><xCorrecao>Endereco de entrega errado"
         "</xCorrecao>"_s +
             uso,
         u"128"_s},
        {"another description",
         u"<descEvento>Cancelamento</descEvento><xCorrecao>Endereco de entrega errado"
         "</xCorrecao>"_s +
             uso,
         u"215"_s},
        {"correction too short",
         u"<descEvento>Carta de Correcao</descEvento><xCorrecao>Curta demais</xCorrecao>"_s + uso,
         u"215"_s},
        {"no conditions of use",
         u"<descEvento>Carta de Correcao</descEvento><xCorrecao>Endereco de entrega errado"
         "</xCorrecao>"_s,
         u"215"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Signed after the detail is put in, so the signature covers it and a 215 reflects the
        // detail, not a broken signature. All cases share one key and sequence, and only the first
        // is accepted.
        const QString event = sign(
            fake,
            u"<envEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
            "<idLote>1</idLote><evento versao=\"1.00\"><infEvento Id=\"ID110110"_s +
                key +
                u"01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>"_s +
                key +
                u"</chNFe><dhEvento>2026-12-16T09:30:00-03:00</dhEvento><tpEvento>110110"
                "</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
                "<detEvento versao=\"1.00\">"_s +
                c.detail + u"</detEvento></infEvento></evento></envEvento>"_s,
            "infEvento");
        const QDomElement answer = retElement(post(fake, QLatin1String(kRecepcaoEvento), event));
        // Read from the ret… element itself, since a bad detail refuses the whole batch. On a
        // mismatch the detail the fake recorded for the last request is printed.
        EXPECT_EQ(field(answer, u"cStat"_s), c.cStat)
            << fake.requisicoes().last().detalhe.toStdString();
    }
}
