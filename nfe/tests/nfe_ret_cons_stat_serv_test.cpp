/*
 * Builds service status answers in memory and reads them through the typed binding. One helper
 * supplies the fixed elements, so the cases differ only in the time element or in the root.
 */
#include "nfe/ret_cons_stat_serv.h"

#include "framework/core/errors.h"
#include "framework/xml/xml_loader.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace Qt::StringLiterals;

namespace {

QByteArray resposta(const QByteArray &tMed)
{
    return "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
           "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat>"
           "<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF>"
           "<dhRecbto>2026-12-16T21:05:10-03:00</dhRecbto>" +
           tMed + "</retConsStatServ>";
}

} // namespace

TEST(NFeRetConsStatServ, ReadsTheAnswerAndFailsOnAMissingOrEmptyTime)
{
    xml::XmlDocument doc = xml::loadXml(resposta("<tMed>3</tMed>"));
    const TXMLRetConsStatServ ret = GetRetConsStatServBinding(doc);
    EXPECT_EQ(ret.xmlns(), u"http://www.portalfiscal.inf.br/nfe"_s);
    EXPECT_EQ(ret.versao(), u"4.00"_s);
    EXPECT_EQ(ret.tpAmb(), 2);
    EXPECT_EQ(ret.cStat(), 107);
    EXPECT_EQ(ret.cUF(), 35);
    EXPECT_EQ(ret.xMotivo(), u"Servico em Operacao"_s);
    // The authority's text, not parsed.
    EXPECT_EQ(ret.dhRecbto(), u"2026-12-16T21:05:10-03:00"_s);
    EXPECT_EQ(ret.tMed(), 3);

    // The first case leaves the element out, the second gives it no text, and "1,5" is no whole
    // number. All must throw, so a missing time cannot pass for 0.
    for (const char *tMed : {"", "<tMed/>", "<tMed>1,5</tMed>"}) {
        xml::XmlDocument sem = xml::loadXml(resposta(tMed));
        EXPECT_THROW(GetRetConsStatServBinding(sem).tMed(), ConversionError) << tMed;
    }

    // The namespace is the right one, so the refusal rests on the root's local name alone.
    xml::XmlDocument outro =
        xml::loadXml("<retEnviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>");
    EXPECT_THROW(GetRetConsStatServBinding(outro), xml::XmlInterfaceError);
}
