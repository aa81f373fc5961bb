/*
 * Checks how an event batch answer is read and when it is refused. Nested helpers build the XML as
 * bytes, from the event body through its retEvento wrapper to the batch, so a test can vary one
 * leaf or drop the event. The bindings work on the nodes of the loaded document, so reading
 * through them can add an element to it. The last test sends one DOCTYPE through several readers,
 * which report the refusal in different ways.
 */
#include "nfe/xml_ret_env_evento.h"

#include "framework/core/errors.h"
#include "framework/xml/xml_loader.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/ret_envi_nfe.h"
#include "nfe/status_servico.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;

namespace {

// Kept as text: 44 digits do not fit a 64-bit integer, and a number would lose the leading zero.
const QString kChave = u"03240512345678000199550010000001231000001234"_s;

// `fim` is raw markup placed after nSeqEvento, so the caller decides which trailing elements exist
// at all.
QByteArray infEvento(const char *cStat, const QString &chave, const QByteArray &fim)
{
    return "<infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao>"
           "<cStat>" +
           QByteArray(cStat) + "</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" +
           chave.toUtf8() + "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento>" + fim +
           "</infEvento>";
}

QByteArray resposta(const QByteArray &eventos)
{
    return "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
           "<idLote>7</idLote><tpAmb>2</tpAmb><verAplic>SP_EVENTOS</verAplic>"
           "<cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>" +
           eventos + "</retEnvEvento>";
}

QByteArray retEvento(const QByteArray &inf)
{
    return "<retEvento versao=\"1.00\">" + inf + "</retEvento>";
}

// Counts direct children only, by local name, so a prefix makes no difference and deeper matches
// are left out.
int contaElementos(const xml::Node &no, const QString &nome)
{
    int n = 0;
    for (const xml::Node &filho : no.childNodes())
        n += filho.localName() == nome ? 1 : 0;
    return n;
}

} // namespace

TEST(NFeRetEnvEvento, ReadsTheBatchAndTheFirstOfTwoEvents)
{
    xml::XmlDocument doc = xml::loadXml(
        resposta(retEvento(infEvento("135", kChave,
                                     "<dhRegEvento>2024-05-06T14:03:55-03:00</dhRegEvento>"
                                     "<nProt>135240000000001</nProt>")) +
                 retEvento(infEvento("573", kChave, "<nProt>135240000000002</nProt>"))));
    const TXMLRetEnvEventoType ret = GetRetEnvEventoBinding(doc);
    EXPECT_EQ(ret.versao(), u"1.00"_s);
    EXPECT_EQ(ret.idLote(), 7);
    EXPECT_EQ(ret.cOrgao(), 35);
    EXPECT_EQ(ret.cStat(), 128);
    EXPECT_EQ(ret.xMotivo(), u"Lote de Evento Processado"_s);

    const TXMLInfEventoType inf = ret.retEvento().infEvento();
    EXPECT_EQ(inf.cStat(), 135);
    EXPECT_EQ(inf.nProt(), u"135240000000001"_s);
    EXPECT_EQ(inf.dhRegEvento(), u"2024-05-06T14:03:55-03:00"_s);
    EXPECT_EQ(inf.tpEvento(), 110111);
    EXPECT_EQ(inf.nSeqEvento(), 1);
    // The key keeps its 44 digits, the leading zero included.
    EXPECT_EQ(inf.chNFe(), kChave);
    EXPECT_EQ(inf.chNFe().size(), 44);

    // The second event is reached through the generic child list only.
    const std::vector<xml::Node> filhos = ret.childNodes();
    EXPECT_EQ(contaElementos(ret, u"retEvento"_s), 2);
    // back() is the second event only because resposta() puts the events after all the batch's own
    // elements.
    const xml::Node segundo = filhos.back();
    EXPECT_EQ(segundo.as<TXMLRetEventoType>().infEvento().cStat(), 573);
}

TEST(NFeRetEnvEvento, AMissingTextLeafReadsEmptyAndIsAddedInMemory)
{
    // Each pass leaves out one of the two leaves and supplies the other.
    for (const char *nome : {"nProt", "dhRegEvento"}) {
        const QByteArray outro = QByteArray(nome) == "nProt"
                                     ? "<dhRegEvento>2024-05-06T14:03:55-03:00</dhRegEvento>"
                                     : "<nProt>135240000000001</nProt>";
        xml::XmlDocument doc = xml::loadXml(resposta(retEvento(infEvento("135", kChave, outro))));
        const TXMLInfEventoType inf = GetRetEnvEventoBinding(doc).retEvento().infEvento();
        // This read has to come before the count below: the input lacks the element, so the one
        // counted is the one the read added.
        const QString lido = QByteArray(nome) == "nProt" ? inf.nProt() : inf.dhRegEvento();
        EXPECT_EQ(lido, QString()) << nome;
        EXPECT_EQ(contaElementos(inf, QString::fromLatin1(nome)), 1) << nome;
        // The bytes read stay as they came.
        EXPECT_FALSE(doc.originalBytes().contains(QByteArray("<") + nome + "/>")) << nome;
    }
}

TEST(NFeRetEnvEvento, AnAnswerWithoutEventFailsOnItsStatusAndOtherRootsAreRefused)
{
    // Unlike the text leaves, a numeric leaf has no empty reading, so asking for the status of an
    // absent event throws instead of giving 0.
    xml::XmlDocument semEvento = xml::loadXml(resposta({}));
    EXPECT_THROW(GetRetEnvEventoBinding(semEvento).retEvento().infEvento().cStat(),
                 ConversionError);

    xml::XmlDocument outro =
        xml::loadXml("<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>");
    EXPECT_THROW(GetRetEnvEventoBinding(outro), xml::XmlInterfaceError);
    // The local name is right here and only the namespace is missing, which is enough for a
    // refusal.
    xml::XmlDocument foraDoNamespace = xml::loadXml("<retEnvEvento/>");
    EXPECT_THROW(GetRetEnvEventoBinding(foraDoNamespace), xml::XmlInterfaceError);

    // A document with no root is not refused: binding it creates the root in the NF-e namespace,
    // and binding it again finds that root with the status just set.
    xml::XmlDocument vazio;
    GetRetEnvEventoBinding(vazio).setCStat(128);
    EXPECT_EQ(vazio.rootNode().localName(), u"retEnvEvento"_s);
    EXPECT_EQ(vazio.rootNode().namespaceUri(), QString::fromLatin1(kNamespaceNFe));
    EXPECT_EQ(GetRetEnvEventoBinding(vazio).cStat(), 128);
}

// Every way an authority's answer is read refuses a DOCTYPE that declares an entity.
TEST(NFeRetEnvEvento, AnAnswerWithADoctypeDeclaringAnEntityIsRefused)
{
    // If the entity were expanded, cStat would read 135, the status of a registered event in the
    // first test.
    const QByteArray hostil =
        "<?xml version=\"1.0\"?><!DOCTYPE retEnvEvento [<!ENTITY x \"135\">]>"
        "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
        "<cStat>&x;</cStat></retEnvEvento>";
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(u"RETLOT1.xml"_s);
    {
        // The inner scope closes the file, so its bytes are on disk before LoadNFeXml opens it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hostil);
    }

    EXPECT_THROW(xml::loadXml(hostil), xml::XmlDoctypeRefused);
    // The service component's reader of the SOAP answers.
    const DocumentoXml lido = DocumentoXml::le(hostil);
    // This reader reports through valido() and erro() and does not throw, so its callers have to
    // ask.
    EXPECT_FALSE(lido.valido());
    EXPECT_FALSE(lido.erro().isEmpty());
    // The lot send's answer file.
    xml::XmlDocument doc;
    EXPECT_THROW(LoadNFeXml(doc, arquivo), xml::XmlDoctypeRefused);
    EXPECT_FALSE(doc.hasRoot());
    // The MDF-e status service's answer: refused by the loader, before any element is looked for.
    try {
        // A try block instead of EXPECT_THROW, because the message has to be checked as well;
        // ADD_FAILURE covers the case where nothing is thrown.
        LeRetornoStatusServico(hostil);
        ADD_FAILURE() << "a DOCTYPE with an entity must be refused";
    } catch (const RetornoStatusInvalido &e) {
        EXPECT_TRUE(e.message().startsWith(u"Resposta do serviço de status inválida: "_s))
            << e.message().toStdString();
    }
}
