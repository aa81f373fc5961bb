#pragma once

// The distribution document (nfeProc) read back through typed views for the Velnora portal
// posting. A second set of tables over the XML engine, beside the processed-NF-e binding of goods
// receipt (xml_nfe_proc.h): the node types whose accessors agree are that binding's own, and this
// namespace declares only the ones that differ. NFe hosts its infNFe children as a list, cobr is
// an ordinary element with a dup list and a fat child, and a few fields of the older layouts are
// absent (ide has no dEmi, dSaiEnt or NFref; emit no CPF or CRT).
//
//     const TXMLNfeProcType proc = GetNfeProcDistribuicaoBinding(dm.XMLVelnora);
//     const TXMLInfNFeType inf = proc.NFe().infNFe().item(0);
//     const int numero = inf.ide().nNF();
//
// A missing element reads as an empty text (the engine's auto-create); an integer leaf that is
// empty or not a 32-bit number throws a conversion error. Tax codes, amounts, keys, protocol
// numbers, CNPJs and product codes are read as text, as in the processed binding, so that real
// values with decimals, letters or leading zeros read back whole.

#include "framework/xml/xml_document.h"
#include "framework/xml/xml_node.h"
#include "nfe/xml_nfe_proc.h"

#include <QString>

namespace tarvo::nfe::distribuicao {

// Identical to the processed binding's.
using proc::TXMLCanonicalizationMethodType;
using proc::TXMLCOFINSAliqType;
using proc::TXMLCOFINSOutrType;
using proc::TXMLCOFINSType;
using proc::TXMLDestType;
using proc::TXMLDigestMethodType;
using proc::TXMLDupType;
using proc::TXMLEnderDestType;
using proc::TXMLEnderEmitType;
using proc::TXMLEntregaType;
using proc::TXMLICMS00Type;
using proc::TXMLICMS20Type;
using proc::TXMLICMS30Type;
using proc::TXMLICMS40Type;
using proc::TXMLICMS51Type;
using proc::TXMLICMS60Type;
using proc::TXMLICMS70Type;
using proc::TXMLICMS90Type;
using proc::TXMLICMSSN101Type;
using proc::TXMLICMSSN102Type;
using proc::TXMLICMSSN201Type;
using proc::TXMLICMSSN202Type;
using proc::TXMLICMSSN500Type;
using proc::TXMLICMSSN900Type;
using proc::TXMLInfAdicType;
using proc::TXMLInfProtType;
using proc::TXMLIPINTType;
using proc::TXMLIPITribType;
using proc::TXMLIPIType;
using proc::TXMLKeyInfoType;
using proc::TXMLPISAliqType;
using proc::TXMLPISOutrType;
using proc::TXMLPISType;
using proc::TXMLProtNFeType;
using proc::TXMLReboqueType;
using proc::TXMLReferenceType;
using proc::TXMLSignatureMethodType;
using proc::TXMLSignatureType;
using proc::TXMLSignedInfoType;
using proc::TXMLTransformsType;
using proc::TXMLTransformType;
using proc::TXMLTransportaType;
using proc::TXMLTranspType;
using proc::TXMLVeicTranspType;
using proc::TXMLVolType;
using proc::TXMLX509DataType;

class TXMLICMS10Type : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString orig() const { return readText("orig"); }
    QString CST() const { return readText("CST"); }
    int modBC() const { return readInteger("modBC"); }
    QString vBC() const { return readText("vBC"); }
    QString pICMS() const { return readText("pICMS"); }
    QString vICMS() const { return readText("vICMS"); }
    int modBCST() const { return readInteger("modBCST"); }
    QString pMVAST() const { return readText("pMVAST"); }
    QString pRedBCST() const { return readText("pRedBCST"); }
    QString vBCST() const { return readText("vBCST"); }
    QString pICMSST() const { return readText("pICMSST"); }
    QString vICMSST() const { return readText("vICMSST"); }
    void setOrig(const QString &v) const { write("orig", v); }
    void setCST(const QString &v) const { write("CST", v); }
    void setModBC(int v) const { write("modBC", v); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setPICMS(const QString &v) const { write("pICMS", v); }
    void setVICMS(const QString &v) const { write("vICMS", v); }
    void setModBCST(int v) const { write("modBCST", v); }
    void setPMVAST(const QString &v) const { write("pMVAST", v); }
    void setPRedBCST(const QString &v) const { write("pRedBCST", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setPICMSST(const QString &v) const { write("pICMSST", v); }
    void setVICMSST(const QString &v) const { write("vICMSST", v); }
};

class TXMLICMSType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLICMS00Type ICMS00() const { return child<TXMLICMS00Type>("ICMS00"); }
    TXMLICMS40Type ICMS40() const { return child<TXMLICMS40Type>("ICMS40"); }
    TXMLICMS20Type ICMS20() const { return child<TXMLICMS20Type>("ICMS20"); }
    TXMLICMS10Type ICMS10() const { return child<TXMLICMS10Type>("ICMS10"); }
    TXMLICMS30Type ICMS30() const { return child<TXMLICMS30Type>("ICMS30"); }
    TXMLICMS51Type ICMS51() const { return child<TXMLICMS51Type>("ICMS51"); }
    TXMLICMS60Type ICMS60() const { return child<TXMLICMS60Type>("ICMS60"); }
    TXMLICMS70Type ICMS70() const { return child<TXMLICMS70Type>("ICMS70"); }
    TXMLICMS90Type ICMS90() const { return child<TXMLICMS90Type>("ICMS90"); }
    TXMLICMSSN101Type ICMSSN101() const { return child<TXMLICMSSN101Type>("ICMSSN101"); }
    TXMLICMSSN102Type ICMSSN102() const { return child<TXMLICMSSN102Type>("ICMSSN102"); }
    TXMLICMSSN201Type ICMSSN201() const { return child<TXMLICMSSN201Type>("ICMSSN201"); }
    TXMLICMSSN202Type ICMSSN202() const { return child<TXMLICMSSN202Type>("ICMSSN202"); }
    TXMLICMSSN500Type ICMSSN500() const { return child<TXMLICMSSN500Type>("ICMSSN500"); }
    TXMLICMSSN900Type ICMSSN900() const { return child<TXMLICMSSN900Type>("ICMSSN900"); }
};

// Amounts, quantities and rates are text, with the document's decimal point.
class TXMLProdType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString cProd() const { return readText("cProd"); }
    QString cEAN() const { return readText("cEAN"); }
    QString xProd() const { return readText("xProd"); }
    QString NCM() const { return readText("NCM"); }
    int CFOP() const { return readInteger("CFOP"); }
    QString uCom() const { return readText("uCom"); }
    QString qCom() const { return readText("qCom"); }
    QString vUnCom() const { return readText("vUnCom"); }
    QString vProd() const { return readText("vProd"); }
    QString cEANTrib() const { return readText("cEANTrib"); }
    QString uTrib() const { return readText("uTrib"); }
    QString qTrib() const { return readText("qTrib"); }
    QString vUnTrib() const { return readText("vUnTrib"); }
    int indTot() const { return readInteger("indTot"); }
    void setCProd(const QString &v) const { write("cProd", v); }
    void setCEAN(const QString &v) const { write("cEAN", v); }
    void setXProd(const QString &v) const { write("xProd", v); }
    void setNCM(const QString &v) const { write("NCM", v); }
    void setCFOP(int v) const { write("CFOP", v); }
    void setUCom(const QString &v) const { write("uCom", v); }
    void setQCom(const QString &v) const { write("qCom", v); }
    void setVUnCom(const QString &v) const { write("vUnCom", v); }
    void setVProd(const QString &v) const { write("vProd", v); }
    void setCEANTrib(const QString &v) const { write("cEANTrib", v); }
    void setUTrib(const QString &v) const { write("uTrib", v); }
    void setQTrib(const QString &v) const { write("qTrib", v); }
    void setVUnTrib(const QString &v) const { write("vUnTrib", v); }
    void setIndTot(int v) const { write("indTot", v); }
};

class TXMLImpostoType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLICMSType ICMS() const { return child<TXMLICMSType>("ICMS"); }
    TXMLIPIType IPI() const { return child<TXMLIPIType>("IPI"); }
    TXMLPISType PIS() const { return child<TXMLPISType>("PIS"); }
    TXMLCOFINSType COFINS() const { return child<TXMLCOFINSType>("COFINS"); }
};

class TXMLDetType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int nItem() const { return readInteger("nItem"); }
    TXMLProdType prod() const { return child<TXMLProdType>("prod"); }
    TXMLImpostoType imposto() const { return child<TXMLImpostoType>("imposto"); }
    void setNItem(int v) const { write("nItem", v); }
};

using TXMLDetTypeList = xml::List<TXMLDetType>;

class TXMLICMSTotType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString vBC() const { return readText("vBC"); }
    QString vICMS() const { return readText("vICMS"); }
    QString vBCST() const { return readText("vBCST"); }
    QString vST() const { return readText("vST"); }
    QString vProd() const { return readText("vProd"); }
    QString vFrete() const { return readText("vFrete"); }
    QString vSeg() const { return readText("vSeg"); }
    QString vDesc() const { return readText("vDesc"); }
    QString vII() const { return readText("vII"); }
    QString vIPI() const { return readText("vIPI"); }
    QString vPIS() const { return readText("vPIS"); }
    QString vCOFINS() const { return readText("vCOFINS"); }
    QString vOutro() const { return readText("vOutro"); }
    QString vNF() const { return readText("vNF"); }
    void setVBC(const QString &v) const { write("vBC", v); }
    void setVICMS(const QString &v) const { write("vICMS", v); }
    void setVBCST(const QString &v) const { write("vBCST", v); }
    void setVST(const QString &v) const { write("vST", v); }
    void setVProd(const QString &v) const { write("vProd", v); }
    void setVFrete(const QString &v) const { write("vFrete", v); }
    void setVSeg(const QString &v) const { write("vSeg", v); }
    void setVDesc(const QString &v) const { write("vDesc", v); }
    void setVII(const QString &v) const { write("vII", v); }
    void setVIPI(const QString &v) const { write("vIPI", v); }
    void setVPIS(const QString &v) const { write("vPIS", v); }
    void setVCOFINS(const QString &v) const { write("vCOFINS", v); }
    void setVOutro(const QString &v) const { write("vOutro", v); }
    void setVNF(const QString &v) const { write("vNF", v); }
};

class TXMLTotalType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLICMSTotType ICMSTot() const { return child<TXMLICMSTotType>("ICMSTot"); }
};

class TXMLFatType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int nFat() const { return readInteger("nFat"); }
    QString vOrig() const { return readText("vOrig"); }
    void setNFat(int v) const { write("nFat", v); }
    void setVOrig(const QString &v) const { write("vOrig", v); }
};

using TXMLDupTypeList = xml::List<TXMLDupType>;

// An ordinary element here: its dup children are a list and fat is a child.
class TXMLCobrType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    TXMLDupTypeList dup() const { return list<TXMLDupType>("dup"); }
    TXMLFatType fat() const { return child<TXMLFatType>("fat"); }
};

// Both the date leaves of the older layout and the date-and-time ones of the later; NFref gives the
// first reference.
class TXMLIdeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    int cUF() const { return readInteger("cUF"); }
    int cNF() const { return readInteger("cNF"); }
    QString natOp() const { return readText("natOp"); }
    int indPag() const { return readInteger("indPag"); }
    int mod() const { return readInteger("mod"); }
    int serie() const { return readInteger("serie"); }
    int nNF() const { return readInteger("nNF"); }
    QString dhEmi() const { return readText("dhEmi"); }
    QString dhSaiEnt() const { return readText("dhSaiEnt"); }
    int tpNF() const { return readInteger("tpNF"); }
    int cMunFG() const { return readInteger("cMunFG"); }
    int tpImp() const { return readInteger("tpImp"); }
    int tpEmis() const { return readInteger("tpEmis"); }
    int cDV() const { return readInteger("cDV"); }
    int tpAmb() const { return readInteger("tpAmb"); }
    int finNFe() const { return readInteger("finNFe"); }
    int procEmi() const { return readInteger("procEmi"); }
    QString verProc() const { return readText("verProc"); }
    void setCUF(int v) const { write("cUF", v); }
    void setCNF(int v) const { write("cNF", v); }
    void setNatOp(const QString &v) const { write("natOp", v); }
    void setIndPag(int v) const { write("indPag", v); }
    void setMod(int v) const { write("mod", v); }
    void setSerie(int v) const { write("serie", v); }
    void setNNF(int v) const { write("nNF", v); }
    void setDhEmi(const QString &v) const { write("dhEmi", v); }
    void setDhSaiEnt(const QString &v) const { write("dhSaiEnt", v); }
    void setTpNF(int v) const { write("tpNF", v); }
    void setCMunFG(int v) const { write("cMunFG", v); }
    void setTpImp(int v) const { write("tpImp", v); }
    void setTpEmis(int v) const { write("tpEmis", v); }
    void setCDV(int v) const { write("cDV", v); }
    void setTpAmb(int v) const { write("tpAmb", v); }
    void setFinNFe(int v) const { write("finNFe", v); }
    void setProcEmi(int v) const { write("procEmi", v); }
    void setVerProc(const QString &v) const { write("verProc", v); }
};

class TXMLEmitType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString CNPJ() const { return readText("CNPJ"); }
    QString xNome() const { return readText("xNome"); }
    QString xFant() const { return readText("xFant"); }
    TXMLEnderEmitType enderEmit() const { return child<TXMLEnderEmitType>("enderEmit"); }
    QString IE() const { return readText("IE"); }
    void setCNPJ(const QString &v) const { write("CNPJ", v); }
    void setXNome(const QString &v) const { write("xNome", v); }
    void setXFant(const QString &v) const { write("xFant", v); }
    void setIE(const QString &v) const { write("IE", v); }
};

class TXMLInfNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString Id() const { return readText("Id"); }
    QString versao() const { return readText("versao"); }
    TXMLIdeType ide() const { return child<TXMLIdeType>("ide"); }
    TXMLEmitType emit() const { return child<TXMLEmitType>("emit"); }
    TXMLDestType dest() const { return child<TXMLDestType>("dest"); }
    TXMLEntregaType entrega() const { return child<TXMLEntregaType>("entrega"); }
    TXMLDetTypeList det() const { return list<TXMLDetType>("det"); }
    TXMLTotalType total() const { return child<TXMLTotalType>("total"); }
    TXMLTranspType transp() const { return child<TXMLTranspType>("transp"); }
    TXMLCobrType cobr() const { return child<TXMLCobrType>("cobr"); }
    TXMLInfAdicType infAdic() const { return child<TXMLInfAdicType>("infAdic"); }
    void setId(const QString &v) const { write("Id", v); }
    void setVersao(const QString &v) const { write("versao", v); }
};

using TXMLInfNFeTypeList = xml::List<TXMLInfNFeType>;

class TXMLNFeType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    TXMLInfNFeTypeList infNFe() const { return list<TXMLInfNFeType>("infNFe"); }
    // Looked up in the XML signature namespace, where signed documents carry it, so that a read
    // finds it instead of appending a second one.
    TXMLSignatureType Signature() const { return child<TXMLSignatureType>("Signature"); }
    void setXmlns(const QString &v) const { write("xmlns", v); }
};

class TXMLNfeProcType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString xmlns() const { return readText("xmlns"); }
    QString versao() const { return readText("versao"); }
    TXMLNFeType NFe() const { return child<TXMLNFeType>("NFe"); }
    TXMLProtNFeType protNFe() const { return child<TXMLProtNFeType>("protNFe"); }
    void setXmlns(const QString &v) const { write("xmlns", v); }
    void setVersao(const QString &v) const { write("versao", v); }
};

// The document's root nfeProc in the NF-e namespace (added to an empty document);
// xml::XmlInterfaceError when the document has another root.
TXMLNfeProcType GetNfeProcDistribuicaoBinding(xml::XmlDocument &document);

} // namespace tarvo::nfe::distribuicao
