// libFuzzer target: any bytes as an NF-e authority's answer document as it is stored and read
// again: the batch, receipt, status, event and summary documents through their typed views,
// and the status answer's reader (the first byte picks the document).

#include "framework/xml/xml_loader.h"
#include "nfe/ret_cons_reci_nfe.h"
#include "nfe/ret_cons_stat_serv.h"
#include "nfe/ret_envi_nfe.h"
#include "nfe/status_servico.h"
#include "nfe/xml_res_nfe.h"
#include "nfe/xml_ret_env_evento.h"
#include "tools/fuzz/fuzz_input.h"

namespace {

using namespace tarvo;
using namespace tarvo::nfe;

void readDocument(int kind, xml::XmlDocument &doc)
{
    switch (kind) {
    case 0: {
        const TXMLRetConsReciNFeType ret = GetRetConsReciNFeBinding(doc);
        (void)ret.nRec();
        (void)ret.xMotivo();
        fuzz::refusalAllowed([&] { (void)ret.cStat(); });
        for (int i = 0; i < ret.protNFe().count(); ++i) {
            const TXMLInfProtType p = ret.protNFe().item(i).infProt();
            (void)p.chNFe();
            (void)p.nProt();
            (void)p.digVal();
            (void)p.XML();
            fuzz::refusalAllowed([&] { (void)p.cStat(); });
        }
        break;
    }
    case 1: {
        const TXMLRetEnviNFeType ret = GetretEnviNFe(doc);
        fuzz::refusalAllowed([&] { (void)ret.GetcStat(); });
        (void)ret.GetxMotivo();
        (void)ret.GetinfRec().GetnRec();
        fuzz::refusalAllowed([&] { (void)ret.GetinfRec().GettMed(); });
        break;
    }
    case 2: {
        const TXMLRetConsStatServ ret = GetRetConsStatServBinding(doc);
        fuzz::refusalAllowed([&] { (void)ret.cStat(); });
        (void)ret.verAplic();
        break;
    }
    case 3: {
        const TXMLRetEnvEventoType ret = GetRetEnvEventoBinding(doc);
        fuzz::refusalAllowed([&] { (void)ret.cStat(); });
        const auto info = ret.retEvento().infEvento();
        (void)info.chNFe();
        (void)info.nProt();
        (void)info.dhRegEvento();
        fuzz::refusalAllowed([&] { (void)info.cStat(); });
        fuzz::refusalAllowed([&] { (void)info.tpEvento(); });
        break;
    }
    default: {
        const TXMLResNFe res = ObtemResumoNFe(doc);
        (void)res.chNFe();
        (void)res.CNPJ();
        (void)res.vNF();
        (void)res.dhEmi();
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = fuzz::bytesOf(data, size);
    const int kind = fuzz::pick(bytes, 6);
    if (kind == 5) {
        fuzz::refusalAllowed([&] { (void)LeRetornoStatusServico(bytes); });
        return 0;
    }
    fuzz::refusalAllowed([&] {
        xml::XmlDocument doc = xml::loadXml(bytes);
        readDocument(kind, doc);
    });
    return 0;
}
