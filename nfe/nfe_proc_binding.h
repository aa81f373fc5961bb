#pragma once

// The distribution document (nfeProc) read back through typed nodes for the Velnora portal
// posting: only the values the posting takes. Its own namespace, so that the processed-NF-e
// binding of goods receipt can carry the same class names beside it.
//
//     const TXMLNfeProcType proc = GetNfeProcDistribuicaoBinding(dm.XMLVelnora);
//     const TXMLInfNFeType inf = proc.NFe().infNFe().Items(0);
//     const int numero = inf.ide().nNF();
//
// An element the document lacks reads as an empty text; an integer leaf that is missing or not
// a number throws ConversionError.

#include "nfe/ret_envi_nfe.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

namespace tarvo::nfe::distribuicao {

// A node whose integer leaves convert strictly.
class TXMLNode : public TXMLNFeNode {
public:
    using TXMLNFeNode::TXMLNFeNode;

protected:
    int leafInteiro(const QString &name) const;
};

class TXMLIdeType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    int nNF() const { return leafInteiro(QStringLiteral("nNF")); }
    int serie() const { return leafInteiro(QStringLiteral("serie")); }
    QString dhEmi() const { return leafText(QStringLiteral("dhEmi")); }
    QString dhSaiEnt() const { return leafText(QStringLiteral("dhSaiEnt")); }
    int tpNF() const { return leafInteiro(QStringLiteral("tpNF")); }
};

class TXMLEnderEmitType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString UF() const { return leafText(QStringLiteral("UF")); }
};

class TXMLEmitType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString CNPJ() const { return leafText(QStringLiteral("CNPJ")); }
    QString xNome() const { return leafText(QStringLiteral("xNome")); }
    TXMLEnderEmitType enderEmit() const
    {
        return TXMLEnderEmitType(child(QStringLiteral("enderEmit")));
    }
};

class TXMLEnderDestType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString UF() const { return leafText(QStringLiteral("UF")); }
};

class TXMLDestType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString CNPJ() const { return leafText(QStringLiteral("CNPJ")); }
    QString xNome() const { return leafText(QStringLiteral("xNome")); }
    TXMLEnderDestType enderDest() const
    {
        return TXMLEnderDestType(child(QStringLiteral("enderDest")));
    }
};

// The totals as the document writes them.
class TXMLICMSTotType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString vBC() const { return leafText(QStringLiteral("vBC")); }
    QString vICMS() const { return leafText(QStringLiteral("vICMS")); }
    QString vBCST() const { return leafText(QStringLiteral("vBCST")); }
    QString vST() const { return leafText(QStringLiteral("vST")); }
    QString vProd() const { return leafText(QStringLiteral("vProd")); }
    QString vFrete() const { return leafText(QStringLiteral("vFrete")); }
    QString vSeg() const { return leafText(QStringLiteral("vSeg")); }
    QString vDesc() const { return leafText(QStringLiteral("vDesc")); }
    QString vII() const { return leafText(QStringLiteral("vII")); }
    QString vIPI() const { return leafText(QStringLiteral("vIPI")); }
    QString vPIS() const { return leafText(QStringLiteral("vPIS")); }
    QString vCOFINS() const { return leafText(QStringLiteral("vCOFINS")); }
    QString vOutro() const { return leafText(QStringLiteral("vOutro")); }
    QString vNF() const { return leafText(QStringLiteral("vNF")); }
};

class TXMLTotalType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    TXMLICMSTotType ICMSTot() const { return TXMLICMSTotType(child(QStringLiteral("ICMSTot"))); }
};

class TXMLInfNFeType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    TXMLIdeType ide() const { return TXMLIdeType(child(QStringLiteral("ide"))); }
    TXMLEmitType emit() const { return TXMLEmitType(child(QStringLiteral("emit"))); }
    TXMLDestType dest() const { return TXMLDestType(child(QStringLiteral("dest"))); }
    TXMLTotalType total() const { return TXMLTotalType(child(QStringLiteral("total"))); }
};

// The infNFe children of NFe, in document order; a document's single infNFe is item 0.
class TXMLInfNFeTypeList {
public:
    explicit TXMLInfNFeTypeList(QList<QDomElement> items) : items_(std::move(items)) {}
    int Count() const { return int(items_.size()); }
    // Throws Error outside 0..Count()-1.
    TXMLInfNFeType Items(int index) const;

private:
    QList<QDomElement> items_;
};

class TXMLNFeType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    TXMLInfNFeTypeList infNFe() const;
};

class TXMLInfProtType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    QString chNFe() const { return leafText(QStringLiteral("chNFe")); }
    QString nProt() const { return leafText(QStringLiteral("nProt")); }
    QString xMotivo() const { return leafText(QStringLiteral("xMotivo")); }
};

class TXMLProtNFeType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    TXMLInfProtType infProt() const { return TXMLInfProtType(child(QStringLiteral("infProt"))); }
};

class TXMLNfeProcType : public TXMLNode {
public:
    using TXMLNode::TXMLNode;
    TXMLNFeType NFe() const { return TXMLNFeType(child(QStringLiteral("NFe"))); }
    TXMLProtNFeType protNFe() const { return TXMLProtNFeType(child(QStringLiteral("protNFe"))); }
};

// The document's root nfeProc in the NF-e namespace; throws Error when the document has another
// root.
TXMLNfeProcType GetNfeProcDistribuicaoBinding(const QDomDocument &document);

} // namespace tarvo::nfe::distribuicao
