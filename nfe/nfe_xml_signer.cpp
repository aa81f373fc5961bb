/*
 * Signs one element of an XML document with RSA-SHA1 and checks the signatures a document carries.
 * Signing has xmlsec build an empty Signature beside the element, then fills in digest, signature
 * value and certificate with libxml2's canonicalisation and OpenSSL. Verification leaves the
 * cryptographic check to xmlsec and adds its own rules on Ids and on what a reference covers. Both
 * paths run IniciaXmlSec first and clear this thread's stored xmlsec error, which later supplies
 * the cause for messages. A refused signing throws ErroAssinaturaXml, while verification returns
 * its reason as text, empty on success.
 */
#include "nfe/nfe_xml_signer.h"

#include "nfe/nfe_certificate.h"
#include "nfe/nfe_pkcs12.h"
#include "nfe/nfe_xml_document.h"

#include <QFile>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/valid.h>
#include <libxml/xmlIO.h>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keyinfo.h>
#include <xmlsec/keys.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarvo::nfe {

namespace {

using Motivo = ErroAssinaturaXml::Motivo;

// xmlsec reports through one global callback; each thread keeps the first (innermost) report of
// its current operation, which names the cause.
thread_local std::string primeiroErroXmlSec;

// Builds "msg (subject)", or takes the function's name when both are empty. Reports after the
// first are dropped, so an operation must clear the text before it starts; otherwise an earlier
// failure would be shown as the cause of the new one.
void guardaErroXmlSec(const char * /*file*/, int /*line*/, const char *func,
                      const char * /*errorObject*/, const char *errorSubject, int /*reason*/,
                      const char *msg)
{
    if (!primeiroErroXmlSec.empty())
        return;
    std::string text = msg ? msg : "";
    if (errorSubject && *errorSubject)
        text += std::string(" (") + errorSubject + ')';
    if (text.empty() && func)
        text = func;
    primeiroErroXmlSec = text;
}

QString erroXmlSec()
{
    return QString::fromUtf8(primeiroErroXmlSec.c_str());
}

struct LiberaContexto {
    void operator()(xmlSecDSigCtx *ctx) const { xmlSecDSigCtxDestroy(ctx); }
};
struct LiberaGerente {
    void operator()(xmlSecKeysMngr *mngr) const { xmlSecKeysMngrDestroy(mngr); }
};
template <auto Free> struct LiberaSsl {
    template <typename T> void operator()(T *p) const { Free(p); }
};

bool soBrancos(const xmlChar *text)
{
    for (const xmlChar *c = text; c && *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    return true;
}

bool temElementoFilho(const xmlNode *no)
{
    for (const xmlNode *c = no->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

// Drops the blank text between tags (never the blank value of a leaf element): the authorities
// refuse whitespace between tags, and it must be gone before the digest is taken.
void removeBrancosEntreTags(xmlNode *no)
{
    for (xmlNode *c = no->children; c;) {
        xmlNode *next = c->next;
        if (c->type == XML_ELEMENT_NODE)
            removeBrancosEntreTags(c);
        else if (c->type == XML_TEXT_NODE && temElementoFilho(no) && soBrancos(c->content)) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }
}

// What a certificate signs with: its key, and the certificate as KeyInfo carries it (the base64
// of its DER on one line).
struct ChaveAssinatura {
    std::shared_ptr<X509> certificado;
    std::shared_ptr<EVP_PKEY> chave;
    QByteArray certificadoBase64;
};

// Signing keys by the opened certificate they were made from (held, so that its address is
// never another's), kept on this thread: a run over many documents encodes the certificate
// once. A handful of certificates at most (one per branch).
thread_local std::vector<ChaveAssinatura> chavesPreparadas;
// Reaching this size empties the whole list instead of dropping one entry: the seventeenth
// certificate starts it afresh, and the others are encoded again when next used.
constexpr std::size_t kMaximoChavesPreparadas = 16;

// Finds the entry by the address of the certificate object, not by its contents. The reference
// given points into the thread's vector, so a later call that adds an entry may invalidate it; use
// it before the next one.
const ChaveAssinatura &preparaChave(const Pkcs12Aberto &aberto)
{
    for (const ChaveAssinatura &p : chavesPreparadas)
        if (p.certificado == aberto.certificado)
            return p;
    // The profile's signature is RSA-SHA1: another kind of key would sign something else.
    if (EVP_PKEY_get_base_id(aberto.chave.get()) != EVP_PKEY_RSA)
        throw ErroAssinaturaXml(Motivo::Assinatura,
                                QStringLiteral("Falha ao assinar o documento: a chave do "
                                               "certificado digital não é RSA."));
    unsigned char *der = nullptr;
    const int tamanho = i2d_X509(aberto.certificado.get(), &der);
    if (tamanho <= 0)
        throw ErroAssinaturaXml(Motivo::Assinatura,
                                QStringLiteral("Não foi possível preparar o certificado "
                                               "digital para a assinatura."));
    const QByteArray base64 = QByteArray(reinterpret_cast<const char *>(der), tamanho).toBase64();
    OPENSSL_free(der);
    if (chavesPreparadas.size() >= kMaximoChavesPreparadas)
        chavesPreparadas.clear();
    chavesPreparadas.push_back({aberto.certificado, aberto.chave, base64});
    return chavesPreparadas.back();
}

// The signing key of the certificate file.
const ChaveAssinatura &chaveDoCertificado(const QString &certificado, const QString &senha)
{
    QFile file(certificado);
    if (!file.open(QIODevice::ReadOnly))
        throw ErroAssinaturaXml(
            Motivo::Certificado,
            QStringLiteral("Não foi possível abrir o arquivo do certificado digital: ") +
                certificado);
    // One byte beyond the limit is enough to tell that the file is too large without loading all
    // of it; a file of exactly kMaiorArquivoPkcs12 bytes still passes.
    const QByteArray bytes = file.read(kMaiorArquivoPkcs12 + 1);
    if (bytes.size() > kMaiorArquivoPkcs12)
        throw ErroAssinaturaXml(Motivo::Certificado, MensagemArquivoPkcs12Grande(certificado));
    CarregaProvedoresOpenSsl();
    const Pkcs12Aberto aberto = AbrePkcs12(bytes, senha);
    if (aberto.falha == Pkcs12Aberto::Falha::Iteracoes)
        throw ErroAssinaturaXml(Motivo::Certificado,
                                MensagemIteracoesPkcs12(aberto.iteracoes, certificado));
    if (aberto.falha == Pkcs12Aberto::Falha::NaoPkcs12)
        throw ErroAssinaturaXml(Motivo::Certificado,
                                QStringLiteral("O arquivo do certificado digital não é um "
                                               "certificado A1 (PKCS#12) válido: ") +
                                    certificado);
    if (aberto.falha != Pkcs12Aberto::Falha::Nenhuma || !aberto.chave)
        throw ErroAssinaturaXml(Motivo::Certificado,
                                QStringLiteral("Não foi possível abrir o certificado digital: "
                                               "senha incorreta ou arquivo danificado."));
    return preparaChave(aberto);
}

int acrescenta(void *destino, const char *bytes, int tamanho)
{
    static_cast<QByteArray *>(destino)->append(bytes, tamanho);
    return tamanho;
}

// The nodes a transform chain of the profile hands to canonicalisation: every node at or under
// `topo` (its element found by Id, or SignedInfo), with the namespaces and attributes of its
// elements. The enveloped Signature takes nothing out, as it sits beside the signed element,
// never inside; comments are left out by the canonicalisation itself.
int naSubarvore(void *topo, xmlNode *no, xmlNode *pai)
{
    // A namespace node is really an xmlNs, which has no parent link, so `no` is only compared,
    // never followed; the walk starts at the parent libxml2 passes. For an attribute of a child of
    // `topo`, `pai` is that child and the next step up is `topo`, so the answer is 1.
    if (no && no->type != XML_NAMESPACE_DECL && no == topo)
        return 1;
    for (xmlNode *n = pai; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        if (n == topo)
            return 1;
    return 0;
}

// Canonical XML 1.0 without comments of the subtree of `topo`.
QByteArray canoniza(xmlDoc *doc, xmlNode *topo)
{
    QByteArray saida;
    // No encoder is given because canonical XML is UTF-8 and xmlC14NExecute refuses a buffer that
    // has one.
    xmlOutputBuffer *buffer = xmlOutputBufferCreateIO(&acrescenta, nullptr, &saida, nullptr);
    if (!buffer)
        return {};
    // Inclusive canonicalisation writes the namespaces in scope at `topo` even when an ancestor
    // declares them. The digested text of the signed element therefore carries its parent's
    // default namespace, though its own tag may not show it.
    const int escrito = xmlC14NExecute(doc, &naSubarvore, topo, XML_C14N_1_0, nullptr, 0, buffer);
    // The close comes first in the condition: it flushes the last bytes into `saida` and frees the
    // buffer, so it must run even when canonicalisation failed. Partial output is never returned.
    if (xmlOutputBufferClose(buffer) < 0 || escrito < 0)
        return {};
    return saida;
}

QByteArray sha1(const QByteArray &dados)
{
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_Digest(dados.constData(), size_t(dados.size()), resumo, &tamanho, EVP_sha1(),
                   nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char *>(resumo), int(tamanho));
}

// The data is hashed and signed in one call, so this takes the canonical text itself, not its
// digest. The first EVP_DigestSign, without an output, only asks for the greatest size; the second
// writes the signature and sets the size really used. A 2048-bit key gives 256 bytes, 344
// characters in base64.
QByteArray assinaRsaSha1(EVP_PKEY *chave, const QByteArray &dados)
{
    std::unique_ptr<EVP_MD_CTX, LiberaSsl<EVP_MD_CTX_free>> ctx(EVP_MD_CTX_new());
    const auto *bytes = reinterpret_cast<const unsigned char *>(dados.constData());
    size_t tamanho = 0;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, chave) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &tamanho, bytes, size_t(dados.size())) != 1)
        return {};
    QByteArray assinatura(qsizetype(tamanho), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(assinatura.data()), &tamanho,
                       bytes, size_t(dados.size())) != 1)
        return {};
    assinatura.resize(qsizetype(tamanho));
    return assinatura;
}

void poeTexto(xmlNode *no, const QByteArray &texto)
{
    xmlNodeAddContentLen(no, BAD_CAST texto.constData(), int(texto.size()));
}

// Fills the template: the digest of the signed element's canonical form, the RSA-SHA1 signature
// of SignedInfo's canonical form, and the certificate. Returns why it could not, or empty.
QString preencheAssinatura(xmlDoc *doc, xmlNode *alvo, xmlNode *signature,
                           const ChaveAssinatura &chave)
{
    xmlNode *signedInfo = PrimeiroElementoXml(signature, "SignedInfo", kNamespaceXmlDsig);
    xmlNode *digestValue = PrimeiroElementoXml(signature, "DigestValue", kNamespaceXmlDsig);
    xmlNode *signatureValue = PrimeiroElementoXml(signature, "SignatureValue", kNamespaceXmlDsig);
    xmlNode *x509 = PrimeiroElementoXml(signature, "X509Certificate", kNamespaceXmlDsig);
    if (!signedInfo || !digestValue || !signatureValue || !x509)
        return QStringLiteral("a assinatura montada está incompleta.");
    // The order is fixed: DigestValue lies inside SignedInfo, so it must be filled before
    // SignedInfo is canonicalised and signed. SignatureValue and X509Certificate lie outside both
    // canonical texts and can follow.
    const QByteArray elemento = canoniza(doc, alvo);
    const QByteArray resumo = elemento.isEmpty() ? QByteArray() : sha1(elemento);
    if (resumo.isEmpty())
        return QStringLiteral("não foi possível calcular o resumo do documento.");
    poeTexto(digestValue, resumo.toBase64());
    const QByteArray assinado = canoniza(doc, signedInfo);
    if (assinado.isEmpty())
        return QStringLiteral("não foi possível preparar o texto assinado.");
    const QByteArray valor = assinaRsaSha1(chave.chave.get(), assinado);
    if (valor.isEmpty()) {
        ERR_clear_error();
        return QStringLiteral("a chave do certificado digital não assinou.");
    }
    poeTexto(signatureValue, valor.toBase64());
    poeTexto(x509, chave.certificadoBase64);
    return {};
}

// Finds the element to sign and leaves its Id attribute in `*id`, or throws. The parent must be an
// element because the Signature is appended there as a sibling. The search for an existing
// Signature ignores the namespace and looks only at siblings, so a signed part elsewhere in the
// document does not stop the signing.
xmlNode *elementoAssinado(xmlNode *raiz, const QString &grupo, xmlAttr **id)
{
    const QByteArray nome = grupo.trimmed().toUtf8();
    xmlNode *no = PrimeiroElementoXml(raiz, nome.constData());
    if (!no)
        throw ErroAssinaturaXml(Motivo::Elemento, QStringLiteral("O documento não tem o "
                                                                 "elemento ") +
                                                      grupo + QLatin1Char('.'));
    *id = xmlHasProp(no, BAD_CAST "Id");
    if (!*id || TextoElementoXml(reinterpret_cast<xmlNode *>(*id)).isEmpty())
        throw ErroAssinaturaXml(Motivo::Elemento, QStringLiteral("O elemento ") + grupo +
                                                      QStringLiteral(" não tem o atributo Id."));
    if (!no->parent || no->parent->type != XML_ELEMENT_NODE)
        throw ErroAssinaturaXml(Motivo::Elemento, QStringLiteral("O elemento ") + grupo +
                                                      QStringLiteral(" precisa estar dentro de "
                                                                     "outro elemento."));
    for (xmlNode *c = no->parent->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST "Signature") == 0)
            throw ErroAssinaturaXml(Motivo::JaAssinado, QStringLiteral("O documento já está "
                                                                       "assinado."));
    return no;
}

// Signature/SignedInfo/Reference and KeyInfo/X509Data/X509Certificate, appended to `pai`.
xmlNode *modeloAssinatura(xmlDoc *doc, xmlNode *pai, const QByteArray &uri)
{
    // The template declares the algorithms, but preencheAssinatura computes the values itself. A
    // change of algorithm here must be made there too, or the document would declare one thing and
    // carry another.
    xmlNode *signature = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId,
                                                   xmlSecTransformRsaSha1Id, nullptr);
    if (!signature)
        return nullptr;
    // From here the tree owns the Signature, so the failure returns below free nothing.
    xmlAddChild(pai, signature);
    xmlNode *reference = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha1Id, nullptr,
                                                         BAD_CAST uri.constData(), nullptr);
    if (!reference || !xmlSecTmplReferenceAddTransform(reference, xmlSecTransformEnvelopedId) ||
        !xmlSecTmplReferenceAddTransform(reference, xmlSecTransformInclC14NId))
        return nullptr;
    xmlNode *keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    xmlNode *x509Data = keyInfo ? xmlSecTmplKeyInfoAddX509Data(keyInfo) : nullptr;
    if (!x509Data || !xmlSecTmplX509DataAddCertificate(x509Data))
        return nullptr;
    return signature;
}

QByteArray textoFinal(const DocumentoXml &documento)
{
    // The root is written as UTF-8, so the declaration below says utf-8 whatever encoding the
    // input named. Comments or instructions outside the root do not reach the result.
    const QByteArray corpo = SerializaElementoXml(documento.raiz());
    // The exact declaration the batch and the distribution file strip before embedding.
    return documento.temDeclaracao()
               ? QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + corpo
               : corpo;
}

// Without a DTD libxml2 does not know which attributes are Ids, so they are registered by hand for
// xmlGetID to find. If two elements carry the Id "A", the lookup for the second returns the first
// one's attribute and gives "Id repetido: A", as a reference to it would be ambiguous. The walk
// goes on after an error, so `erro` holds the last one found.
void registraIds(xmlDoc *doc, xmlNode *no, QString &erro)
{
    for (; no; no = no->next) {
        if (no->type != XML_ELEMENT_NODE)
            continue;
        if (xmlAttr *attr = xmlHasProp(no, BAD_CAST "Id")) {
            xmlChar *value = xmlNodeListGetString(doc, attr->children, 1);
            if (value && !xmlGetID(doc, value) && !xmlAddID(nullptr, doc, value, attr))
                erro = QStringLiteral("Id inválido: ") +
                       QString::fromUtf8(reinterpret_cast<const char *>(value));
            else if (value && xmlGetID(doc, value) != attr)
                erro = QStringLiteral("Id repetido: ") +
                       QString::fromUtf8(reinterpret_cast<const char *>(value));
            xmlFree(value);
        }
        registraIds(doc, no->children, erro);
    }
}

// Must run after xmlSecDSigCtxVerify, which fills the reference list. An empty URI, meaning the
// whole document, is refused, as is a bare "#"; "#A" is looked up as "A" among the Ids that
// registraIds registered.
QString confereReferencia(xmlDoc *doc, xmlNode *signature, xmlSecDSigCtx *ctx)
{
    if (xmlSecPtrListGetSize(&ctx->signedInfoReferences) != 1)
        return QStringLiteral("a assinatura deve ter exatamente uma referência");
    auto *ref =
        static_cast<xmlSecDSigReferenceCtx *>(xmlSecPtrListGetItem(&ctx->signedInfoReferences, 0));
    const char *uri = ref && ref->uri ? reinterpret_cast<const char *>(ref->uri) : "";
    if (uri[0] != '#' || uri[1] == '\0')
        return QStringLiteral("a referência da assinatura não aponta um Id do documento");
    xmlAttr *attr = xmlGetID(doc, BAD_CAST(uri + 1));
    // The signed element must be the Signature's sibling, so that the signature covers the
    // document it sits in and not some other part of it.
    if (!attr || !attr->parent || attr->parent->parent != signature->parent)
        return QStringLiteral("a assinatura não cobre o elemento ao seu lado");
    return {};
}

// Looks for RSA-SHA1 in the transform list, as it is there only once a crypto backend has
// registered its transforms. The list's own id is tested first because before xmlSecInit the list
// is blank and cannot be searched.
bool xmlSecJaIniciado()
{
    const xmlSecPtrListPtr ids = xmlSecTransformIdsGet();
    return ids && ids->id == xmlSecTransformIdListId &&
           xmlSecTransformIdListFindByHref(ids, xmlSecHrefRsaSha1, xmlSecTransformUsageAny) !=
               xmlSecTransformIdUnknown;
}

} // namespace

void IniciaXmlSec()
{
    static std::once_flag once;
    // call_once does not run the lambda again after a plain return, so a failed start leaves
    // `pronto` false for good and later calls throw too. An exception from inside the lambda
    // instead lets the next call try again.
    static bool pronto = false;
    std::call_once(once, [] {
        // Older A1 files need the legacy provider before any PKCS#12 is opened.
        CarregaProvedoresOpenSsl();
        xmlInitParser();
        // A second xmlSecInit would empty the registries of whoever started it first.
        if (!xmlSecJaIniciado()) {
            if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1)
                return;
            if (xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
                return;
        }
        // One-line base64; 0 would trip an assertion when KeyInfo is written.
        xmlSecBase64SetDefaultLineSize(1 << 20);
        xmlSecErrorsSetCallback(&guardaErroXmlSec);
        pronto = true;
    });
    if (!pronto)
        throw Error(QStringLiteral("Não foi possível iniciar a biblioteca de assinatura XML."));
}

// The checks on the document come before the certificate is opened, so a missing element or a
// document already signed is reported whatever the password.
QByteArray AssinaElementoXml(const QByteArray &documento, const QString &grupo,
                             const QString &certificado, const QString &senha)
{
    IniciaXmlSec();
    primeiroErroXmlSec.clear();
    const DocumentoXml doc = DocumentoXml::le(documento);
    if (!doc.valido())
        throw ErroAssinaturaXml(Motivo::Documento,
                                QStringLiteral("O documento não é um XML válido: ") + doc.erro());
    xmlAttr *id = nullptr;
    xmlNode *alvo = elementoAssinado(doc.raiz(), grupo, &id);
    xmlChar *idValue = xmlNodeListGetString(doc.doc(), id->children, 1);
    const QByteArray uri = QByteArray("#") + reinterpret_cast<const char *>(idValue);
    xmlFree(idValue);

    // Points into this thread's key list; nothing between here and preencheAssinatura adds to that
    // list, so the reference stays good.
    const ChaveAssinatura &chave = chaveDoCertificado(certificado, senha);

    xmlNode *signature = modeloAssinatura(doc.doc(), alvo->parent, uri);
    if (!signature)
        throw ErroAssinaturaXml(Motivo::Assinatura,
                                QStringLiteral("Não foi possível montar a assinatura: ") +
                                    erroXmlSec());
    // Runs after the template is in place, so that line breaks xmlsec puts between its tags go
    // too, and before the digest, which a later change to the signed element would no longer
    // match. The whole document is stripped, not only the signed element.
    removeBrancosEntreTags(doc.raiz());
    const QString falha = preencheAssinatura(doc.doc(), alvo, signature, chave);
    if (!falha.isEmpty())
        throw ErroAssinaturaXml(Motivo::Assinatura,
                                QStringLiteral("Falha ao assinar o documento: ") + falha);
    return textoFinal(doc);
}

QString VerificaAssinaturasXml(const QByteArray &documento, const QString &caPem)
{
    return VerificaAssinaturasXml(documento, caPem, QDateTime());
}

QString VerificaAssinaturasXml(const QByteArray &documento, const QString &caPem,
                               const QDateTime &momento)
{
    // When xmlsec gave a detail, it replaces the general reason in the single text returned; the
    // other reasons pass unchanged.
    QString detalhe;
    const QString motivo = VerificaAssinaturasXml(documento, caPem, momento, detalhe);
    return detalhe.isEmpty() ? motivo : QStringLiteral("assinatura não verificada: ") + detalhe;
}

// Checks the signatures in document order and stops at the first failure, giving its reason.
// `detalhe` is filled only when xmlSecDSigCtxVerify reports an error, not for a changed document
// or a wrong reference.
QString VerificaAssinaturasXml(const QByteArray &documento, const QString &caPem,
                               const QDateTime &momento, QString &detalhe)
{
    detalhe.clear();
    IniciaXmlSec();
    primeiroErroXmlSec.clear();
    const DocumentoXml doc = DocumentoXml::le(documento);
    if (!doc.valido())
        return QStringLiteral("o documento não é um XML válido: ") + doc.erro();
    QString erro;
    // Must precede the verification: xmlsec resolves "#A" through the registered Ids.
    registraIds(doc.doc(), doc.raiz(), erro);
    if (!erro.isEmpty())
        return erro;

    std::unique_ptr<xmlSecKeysMngr, LiberaGerente> gerente(xmlSecKeysMngrCreate());
    if (!gerente || xmlSecCryptoAppDefaultKeysMngrInit(gerente.get()) < 0)
        return QStringLiteral("não foi possível preparar a verificação");
    const QByteArray ca = QFile::encodeName(caPem);
    if (!caPem.isEmpty() &&
        xmlSecCryptoAppKeysMngrCertLoad(gerente.get(), ca.constData(), xmlSecKeyDataFormatPem,
                                        xmlSecKeyDataTypeTrusted) < 0)
        return QStringLiteral("não foi possível ler as autoridades confiáveis de ") + caPem;

    int assinaturas = 0;
    for (xmlNode *signature = PrimeiroElementoXml(doc.raiz(), "Signature", kNamespaceXmlDsig);
         signature;) {
        ++assinaturas;
        std::unique_ptr<xmlSecDSigCtx, LiberaContexto> ctx(xmlSecDSigCtxCreate(gerente.get()));
        if (!ctx)
            return QStringLiteral("não foi possível preparar a verificação");
        // With no authorities file the certificate chain is not checked: success then says that
        // the content matches the signature and its key, and nothing about who signed.
        if (caPem.isEmpty())
            ctx->keyInfoReadCtx.flags |= XMLSEC_KEYINFO_FLAGS_X509DATA_DONT_VERIFY_CERTS;
        // Certificates are judged at this time, so a document whose certificate has since expired
        // can still verify when `momento` is its issue date. Without a valid `momento` the present
        // time counts.
        if (momento.isValid())
            ctx->keyInfoReadCtx.certsVerificationTime =
                static_cast<time_t>(momento.toSecsSinceEpoch());
        // Only what the layout allows: no external references, no XSLT or XPath transforms.
        ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
        // Enabling one transform limits the context to the enabled ones. SHA-256 is accepted
        // beside the SHA-1 that AssinaElementoXml writes.
        for (xmlSecTransformId t : {xmlSecTransformEnvelopedId, xmlSecTransformInclC14NId,
                                    xmlSecTransformSha1Id, xmlSecTransformSha256Id})
            xmlSecDSigCtxEnableReferenceTransform(ctx.get(), t);
        for (xmlSecTransformId t :
             {xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, xmlSecTransformRsaSha256Id})
            xmlSecDSigCtxEnableSignatureTransform(ctx.get(), t);
        if (xmlSecDSigCtxVerify(ctx.get(), signature) < 0) {
            detalhe = erroXmlSec();
            return QStringLiteral("o certificado que assinou o documento não foi confirmado "
                                  "pelas autoridades (vencido ou ainda não válido na data de "
                                  "emissão, ou de um emissor não reconhecido)");
        }
        // A result that is not negative only means the processing ran; the verdict on digest and
        // signature is in `status`.
        if (ctx->status != xmlSecDSigStatusSucceeded)
            return QStringLiteral("assinatura inválida: o documento foi alterado depois de "
                                  "assinado");
        const QString referencia = confereReferencia(doc.doc(), signature, ctx.get());
        if (!referencia.isEmpty())
            return referencia;

        // The next Signature after this one in document order (never one inside it).
        xmlNode *next = nullptr;
        // Looks at the following siblings, then at those of each ancestor up to the root. In a
        // batch with documents A and B, where A's Signature is its last child, the search climbs
        // to A, moves on to B and finds the Signature inside it.
        for (xmlNode *n = signature; n && !next; n = n->parent) {
            for (xmlNode *s = n->next; s && !next; s = s->next)
                next = PrimeiroElementoXml(s, "Signature", kNamespaceXmlDsig);
            if (n == doc.raiz())
                break;
        }
        signature = next;
    }
    // An unsigned document is a failure, so an empty answer cannot mean that nothing was checked.
    if (assinaturas == 0)
        return QStringLiteral("o documento não tem assinatura");
    return {};
}

} // namespace tarvo::nfe
