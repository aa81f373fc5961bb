#include "nfe/tests/support/xml_signature_check.h"

#include "nfe/nfe_pkcs12.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/nfe_xml_signer.h"

#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/openssl/x509.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

#include <openssl/x509.h>

#include <QByteArray>

namespace tarvo::nfe::testing {

namespace {

constexpr const char *kDsig = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char *kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
constexpr const char *kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
constexpr const char *kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
constexpr const char *kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

bool is(xmlNodePtr node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && node->ns &&
           xmlStrEqual(node->ns->href, BAD_CAST kDsig) && xmlStrEqual(node->name, BAD_CAST name);
}

QList<xmlNodePtr> children(xmlNodePtr parent, const char *name)
{
    QList<xmlNodePtr> out;
    for (xmlNodePtr node = parent ? parent->children : nullptr; node; node = node->next)
        if (is(node, name))
            out << node;
    return out;
}

xmlNodePtr child(xmlNodePtr parent, const char *name)
{
    const QList<xmlNodePtr> found = children(parent, name);
    return found.size() == 1 ? found.first() : nullptr;
}

QString attribute(xmlNodePtr node, const char *name)
{
    return AtributoXml(node, name);
}

QString content(xmlNodePtr node)
{
    return node ? TextoElementoXml(node) : QString();
}

void declareIds(xmlDocPtr doc, xmlNodePtr node)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
            if (attr->ns || !xmlStrEqual(attr->name, BAD_CAST "Id"))
                continue;
            xmlChar *value = xmlNodeListGetString(doc, attr->children, 1);
            if (value && !xmlGetID(doc, value))
                xmlAddID(nullptr, doc, value, attr);
            xmlFree(value);
        }
        declareIds(doc, node->children);
    }
}

void findSignatures(xmlNodePtr node, QList<xmlNodePtr> &out)
{
    for (; node; node = node->next) {
        if (is(node, "Signature"))
            out << node;
        else if (node->type == XML_ELEMENT_NODE)
            findSignatures(node->children, out);
    }
}

// The NF-e profile fixes every algorithm; anything else is refused before any cryptography.
QString profileProblem(xmlNodePtr signedInfo)
{
    if (!signedInfo)
        return QStringLiteral("sem SignedInfo");
    if (attribute(child(signedInfo, "CanonicalizationMethod"), "Algorithm") != QLatin1String(kC14N))
        return QStringLiteral("CanonicalizationMethod fora do padrão");
    if (attribute(child(signedInfo, "SignatureMethod"), "Algorithm") != QLatin1String(kRsaSha1))
        return QStringLiteral("SignatureMethod fora do padrão");
    xmlNodePtr reference = child(signedInfo, "Reference");
    if (!reference)
        return QStringLiteral("é preciso exatamente uma Reference");
    const QList<xmlNodePtr> transforms = children(child(reference, "Transforms"), "Transform");
    if (transforms.size() != 2 ||
        attribute(transforms[0], "Algorithm") != QLatin1String(kEnveloped) ||
        attribute(transforms[1], "Algorithm") != QLatin1String(kC14N))
        return QStringLiteral("Transforms fora do padrão");
    if (attribute(child(reference, "DigestMethod"), "Algorithm") != QLatin1String(kSha1))
        return QStringLiteral("DigestMethod fora do padrão");
    return QString();
}

// The public key of the signature's only certificate, as an xmlsec key (null when unusable).
xmlSecKeyPtr keyOf(xmlNodePtr signature, QString &problem)
{
    const QList<xmlNodePtr> certificates =
        children(child(child(signature, "KeyInfo"), "X509Data"), "X509Certificate");
    if (certificates.size() != 1) {
        problem = QStringLiteral("é preciso exatamente um X509Certificate");
        return nullptr;
    }
    const QByteArray der = QByteArray::fromBase64(content(certificates.first()).toLatin1());
    const unsigned char *cursor = reinterpret_cast<const unsigned char *>(der.constData());
    X509 *cert = d2i_X509(nullptr, &cursor, long(der.size()));
    EVP_PKEY *publicKey = cert ? X509_get_pubkey(cert) : nullptr;
    X509_free(cert);
    xmlSecKeyDataPtr data = publicKey ? xmlSecOpenSSLEvpKeyAdopt(publicKey) : nullptr;
    if (!data) {
        EVP_PKEY_free(publicKey);
        problem = QStringLiteral("X509Certificate ilegível");
        return nullptr;
    }
    xmlSecKeyPtr key = xmlSecKeyCreate();
    if (!key || xmlSecKeySetValue(key, data) < 0) {
        xmlSecKeyDataDestroy(data);
        xmlSecKeyDestroy(key);
        problem = QStringLiteral("chave do certificado inutilizável");
        return nullptr;
    }
    return key;
}

SignatureCheck check(xmlNodePtr signature)
{
    SignatureCheck out;
    out.signature = signature;
    xmlNodePtr signedInfo = child(signature, "SignedInfo");
    xmlNodePtr reference = child(signedInfo, "Reference");
    out.referenceUri = attribute(reference, "URI");
    out.digestValue = content(child(reference, "DigestValue")).trimmed();
    out.problem = profileProblem(signedInfo);
    if (!out.problem.isEmpty())
        return out;
    xmlSecKeyPtr key = keyOf(signature, out.problem);
    if (!key)
        return out;
    xmlSecDSigCtxPtr context = xmlSecDSigCtxCreate(nullptr);
    context->signKey = key; // owned by the context from here on
    context->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
    const bool verified = xmlSecDSigCtxVerify(context, signature) >= 0 &&
                          context->status == xmlSecDSigStatusSucceeded;
    xmlSecDSigCtxDestroy(context);
    out.valid = verified;
    if (!verified)
        out.problem = QStringLiteral("assinatura não confere");
    return out;
}

bool blank(const xmlChar *text)
{
    for (const xmlChar *c = text; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    return true;
}

bool hasChildElement(const xmlNode *node)
{
    for (const xmlNode *c = node->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

void dropBlanksBetweenTags(xmlNode *node)
{
    for (xmlNode *c = node->children; c;) {
        xmlNode *next = c->next;
        if (c->type == XML_ELEMENT_NODE)
            dropBlanksBetweenTags(c);
        else if (c->type == XML_TEXT_NODE && hasChildElement(node) && blank(c->content)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
}

void trim(xmlNode *node)
{
    if (node)
        xmlNodeSetContent(node, BAD_CAST content(node).toUtf8().trimmed().constData());
}

// The opened file's key with its certificate alone in the X509 data, as KeyInfo shows it.
xmlSecKeyPtr signingKey(const Pkcs12Aberto &opened)
{
    EVP_PKEY *pkey = opened.chave.get();
    EVP_PKEY_up_ref(pkey);
    xmlSecKeyDataPtr value = xmlSecOpenSSLEvpKeyAdopt(pkey);
    xmlSecKeyPtr key = xmlSecKeyCreate();
    if (!value || !key || xmlSecKeySetValue(key, value) < 0) {
        if (value)
            xmlSecKeyDataDestroy(value);
        else
            EVP_PKEY_free(pkey);
        xmlSecKeyDestroy(key);
        return nullptr;
    }
    xmlSecKeyDataPtr x509 = xmlSecKeyEnsureData(key, xmlSecOpenSSLKeyDataX509Id);
    X509 *keyCert = X509_dup(opened.certificado.get());
    X509 *cert = X509_dup(opened.certificado.get());
    if (!x509 || xmlSecOpenSSLKeyDataX509AdoptKeyCert(x509, keyCert) < 0 ||
        xmlSecOpenSSLKeyDataX509AdoptCert(x509, cert) < 0) {
        xmlSecKeyDestroy(key);
        return nullptr;
    }
    return key;
}

} // namespace

QByteArray signWithXmlsec(const QByteArray &document, const char *group, const QByteArray &pkcs12,
                          const QString &password)
{
    IniciaXmlSec();
    const DocumentoXml doc = DocumentoXml::le(document);
    xmlNode *target = doc.valido() ? PrimeiroElementoXml(doc.raiz(), group) : nullptr;
    xmlAttr *id = target ? xmlHasProp(target, BAD_CAST "Id") : nullptr;
    const Pkcs12Aberto opened = AbrePkcs12(pkcs12, password);
    if (!id || !target->parent || !opened.chave || !opened.certificado)
        return {};
    xmlChar *value = xmlNodeListGetString(doc.doc(), id->children, 1);
    const QByteArray uri = "#" + QByteArray(reinterpret_cast<const char *>(value));
    if (!xmlGetID(doc.doc(), value))
        xmlAddID(nullptr, doc.doc(), value, id);
    xmlFree(value);

    xmlNode *signature = xmlSecTmplSignatureCreate(doc.doc(), xmlSecTransformInclC14NId,
                                                   xmlSecTransformRsaSha1Id, nullptr);
    xmlAddChild(target->parent, signature);
    xmlNode *reference = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha1Id, nullptr,
                                                         BAD_CAST uri.constData(), nullptr);
    xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId);
    xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId);
    xmlSecTmplX509DataAddCertificate(
        xmlSecTmplKeyInfoAddX509Data(xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr)));
    dropBlanksBetweenTags(doc.raiz());

    xmlSecDSigCtxPtr context = xmlSecDSigCtxCreate(nullptr);
    context->signKey = signingKey(opened); // owned by the context from here on
    const bool signedOk = context->signKey && xmlSecDSigCtxSign(context, signature) >= 0;
    xmlSecDSigCtxDestroy(context);
    if (!signedOk)
        return {};
    trim(PrimeiroElementoXml(signature, "SignatureValue", kDsig));
    trim(PrimeiroElementoXml(signature, "X509Certificate", kDsig));
    const QByteArray body = SerializaElementoXml(doc.raiz());
    return doc.temDeclaracao() ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body : body;
}

QList<SignatureCheck> checkSignatures(xmlDocPtr doc)
{
    IniciaXmlSec();
    QList<SignatureCheck> out;
    if (!doc)
        return out;
    declareIds(doc, xmlDocGetRootElement(doc));
    QList<xmlNodePtr> signatures;
    findSignatures(xmlDocGetRootElement(doc), signatures);
    for (xmlNodePtr signature : signatures)
        out << check(signature);
    return out;
}

} // namespace tarvo::nfe::testing
