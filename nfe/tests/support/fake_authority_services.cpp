#include "nfe/tests/support/fake_authority_services.h"

#include "framework/xml/xml_loader.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_xml_document.h"

#include <QRegularExpression>

#include <libxml/parser.h>

#include <algorithm>

namespace tarvo::nfe::testing {

namespace {

constexpr const char *kNfeNs = "http://www.portalfiscal.inf.br/nfe";
constexpr const char *kSoap12Ns = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char *kWsdlNs = "http://www.portalfiscal.inf.br/nfe/wsdl/";
constexpr const char *kVerAplic = "FAKE_PL_009_V4";

QString chars(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

bool isElement(xmlNodePtr node, const char *ns, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && node->ns &&
           xmlStrEqual(node->ns->href, BAD_CAST ns) && xmlStrEqual(node->name, BAD_CAST name);
}

QList<xmlNodePtr> elements(xmlNodePtr parent)
{
    QList<xmlNodePtr> out;
    for (xmlNodePtr node = parent ? parent->children : nullptr; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE)
            out << node;
    return out;
}

QList<xmlNodePtr> nfeChildren(xmlNodePtr parent, const char *name)
{
    QList<xmlNodePtr> out;
    for (xmlNodePtr node : elements(parent))
        if (isElement(node, kNfeNs, name))
            out << node;
    return out;
}

xmlNodePtr nfeChild(xmlNodePtr parent, const char *name)
{
    const QList<xmlNodePtr> found = nfeChildren(parent, name);
    return found.isEmpty() ? nullptr : found.first();
}

QString attribute(xmlNodePtr node, const char *name)
{
    return AtributoXml(node, name);
}

QString content(xmlNodePtr node)
{
    return node ? TextoElementoXml(node) : QString();
}

xmlNodePtr firstDescendant(xmlNodePtr parent, const char *name)
{
    for (xmlNodePtr node : elements(parent)) {
        if (isElement(node, kNfeNs, name))
            return node;
        if (xmlNodePtr found = firstDescendant(node, name))
            return found;
    }
    return nullptr;
}

QString serialised(xmlNodePtr node)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node->doc, node, 0, 0);
    const QString out = chars(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    return out;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString element(const QString &name, const QString &value)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + escaped(value) + QStringLiteral("</") +
           name + QLatin1Char('>');
}

// The usual texts of the codes the fake gives (the authorities write them without accents).
QString usualReason(int cStat)
{
    static const QHash<int, const char *> texts = {
        {100, "Autorizado o uso da NF-e"},
        {101, "Cancelamento de NF-e homologado"},
        {103, "Lote recebido com sucesso"},
        {104, "Lote processado"},
        {105, "Lote em processamento"},
        {106, "Lote nao localizado"},
        {107, "Servico em Operacao"},
        {108, "Servico Paralisado Momentaneamente (curto prazo)"},
        {109, "Servico Paralisado sem Previsao"},
        {110, "Uso Denegado"},
        {113, "SVC em processo de desativacao. SVC sera desabilitada para a SEFAZ de origem"},
        {114, "SVC desabilitada pela SEFAZ Origem"},
        {128, "Lote de Evento Processado"},
        {135, "Evento registrado e vinculado a NF-e"},
        {136, "Evento registrado, mas nao vinculado a NF-e"},
        {150, "Autorizado o uso da NF-e, autorizacao fora de prazo"},
        {151, "Cancelamento de NF-e homologado fora de prazo"},
        {155, "Cancelamento homologado fora de prazo"},
        {204, "Rejeicao: Duplicidade de NF-e"},
        {215, "Rejeicao: Falha no schema XML"},
        {217, "Rejeicao: NF-e nao consta na base de dados da SEFAZ"},
        {222, "Rejeicao: Protocolo de Autorizacao de Uso difere do cadastrado"},
        {223, "Rejeicao: CNPJ do transmissor do lote difere do CNPJ do transmissor da consulta"},
        {225, "Rejeicao: Falha no Schema XML do lote de NFe"},
        {236, "Rejeicao: Chave de Acesso com digito verificador invalido"},
        {297, "Rejeicao: Assinatura difere do calculado"},
        {301, "Uso Denegado: Irregularidade fiscal do emitente"},
        {302, "Uso Denegado: Irregularidade fiscal do destinatario"},
        {502, "Rejeicao: Erro na Chave de Acesso - Campo Id nao corresponde a concatenacao dos "
              "campos correspondentes"},
        {573, "Rejeicao: Duplicidade de Evento"},
        {656, "Rejeicao: Consumo Indevido"},
    };
    const char *text = texts.value(cStat);
    return text ? QString::fromLatin1(text) : QStringLiteral("Resposta roteirizada");
}

// Statuses that give an NF-e an authorisation protocol: authorised or denied.
bool getsProtocol(int cStat)
{
    return cStat == 100 || cStat == 150 || cStat == 110 || cStat == 301 || cStat == 302;
}

bool isRegisteredEvent(int cStat)
{
    return cStat == 135 || cStat == 136 || cStat == 155;
}

// A request that breaks the layout: its code and, for the test's eyes, what was wrong.
struct Refusal {
    int cStat;
    QString detail;
};

bool allDigits(const QString &text, int minimum, int maximum)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    return text.size() >= minimum && text.size() <= maximum && digits.match(text).hasMatch();
}

QString required(xmlNodePtr parent, const char *name)
{
    xmlNodePtr node = nfeChild(parent, name);
    if (!node)
        throw Refusal{215, QStringLiteral("falta %1").arg(QLatin1String(name))};
    return content(node);
}

QString requiredDigits(xmlNodePtr parent, const char *name, int minimum, int maximum)
{
    const QString value = required(parent, name);
    if (!allDigits(value, minimum, maximum))
        throw Refusal{215, QStringLiteral("%1 inválido: %2").arg(QLatin1String(name), value)};
    return value;
}

void requireVersion(xmlNodePtr node, const char *version)
{
    if (attribute(node, "versao") != QLatin1String(version))
        throw Refusal{215, QStringLiteral("versao de %1 deve ser %2")
                               .arg(chars(node->name), QLatin1String(version))};
}

QString requiredEnvironment(xmlNodePtr parent)
{
    const QString tpAmb = required(parent, "tpAmb");
    if (tpAmb != QLatin1String("1") && tpAmb != QLatin1String("2"))
        throw Refusal{215, QStringLiteral("tpAmb inválido: ") + tpAmb};
    return tpAmb;
}

void requireKey(const QString &key)
{
    if (!allDigits(key, 44, 44))
        throw Refusal{215, QStringLiteral("chave de acesso não tem 44 dígitos: ") + key};
    if (DigitoModulo11(key.left(43)) != key.right(1).toInt())
        throw Refusal{236, QStringLiteral("dígito verificador errado: ") + key};
}

// The Signature that is a child of `parent`, signing the element whose Id is `id`.
void requireSignature(const ReceivedRequest &request, xmlNodePtr parent, const QString &id,
                      QString *digest = nullptr)
{
    for (const SignatureCheck &check : request.signatures()) {
        if (check.signature->parent != parent)
            continue;
        if (!check.valid)
            throw Refusal{297, QStringLiteral("assinatura de %1: %2").arg(id, check.problem)};
        if (check.referenceUri != QLatin1Char('#') + id)
            throw Refusal{
                297, QStringLiteral("assinatura de %1 referencia %2").arg(id, check.referenceUri)};
        if (digest)
            *digest = check.digestValue;
        return;
    }
    throw Refusal{297, QStringLiteral("%1 sem assinatura").arg(id)};
}

// "-03:00" style offsets are what the layout asks for in every date-time.
bool hasOffset(const QString &dateTime)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}[+-]\\d{2}:\\d{2}$"));
    return pattern.match(dateTime).hasMatch();
}

QString isoWithOffset(const QDateTime &when)
{
    const int offset = when.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

struct Layout {
    const char *service;
    const char *request;
    const char *requestVersion;
    const char *answer;
    const char *answerVersion;
    const char *fields; // in the answer's order, before what the service adds
};

const QList<Layout> &layouts()
{
    static const QList<Layout> table = {
        {kStatusServico, "consStatServ", "4.00", "retConsStatServ", "4.00",
         "tpAmb verAplic cStat xMotivo cUF dhRecbto"},
        {kAutorizacao, "enviNFe", "4.00", "retEnviNFe", "4.00",
         "tpAmb verAplic cStat xMotivo cUF dhRecbto"},
        {kRetAutorizacao, "consReciNFe", "4.00", "retConsReciNFe", "4.00",
         "tpAmb verAplic nRec cStat xMotivo cUF dhRecbto"},
        {kRecepcaoEvento, "envEvento", "1.00", "retEnvEvento", "1.00",
         "idLote tpAmb verAplic cOrgao cStat xMotivo"},
        {kConsultaProtocolo, "consSitNFe", "4.00", "retConsSitNFe", "4.00",
         "tpAmb verAplic cStat xMotivo cUF dhRecbto chNFe"},
    };
    return table;
}

const Layout *layoutOf(const QString &service)
{
    for (const Layout &layout : layouts())
        if (service == QLatin1String(layout.service))
            return &layout;
    return nullptr;
}

HttpAnswer soapFault(const QString &reason)
{
    const QString body =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                       "<soap12:Envelope xmlns:soap12=\"%1\"><soap12:Body><soap12:Fault>"
                       "<soap12:Code><soap12:Value>soap12:Sender</soap12:Value></soap12:Code>"
                       "<soap12:Reason><soap12:Text xml:lang=\"pt-BR\">%2</soap12:Text>"
                       "</soap12:Reason></soap12:Fault></soap12:Body></soap12:Envelope>")
            .arg(QLatin1String(kSoap12Ns), escaped(reason));
    return {500, "application/soap+xml; charset=utf-8", body.toUtf8(), false};
}

// The bytes between <nfeDadosMsg …> and its end tag, whatever prefix the sender used.
QByteArray rawMessage(const QByteArray &body)
{
    static const QRegularExpression start(
        QStringLiteral("<([A-Za-z_][\\w.-]*:)?nfeDadosMsg(\\s[^>]*)?(/?)>"));
    const QString text = QString::fromUtf8(body);
    const QRegularExpressionMatch match = start.match(text);
    if (!match.hasMatch() || !match.captured(3).isEmpty())
        return QByteArray();
    const qsizetype from = match.capturedEnd();
    const qsizetype to =
        text.lastIndexOf(QStringLiteral("</") + match.captured(1) + QStringLiteral("nfeDadosMsg"));
    return to < from ? QByteArray() : text.mid(from, to - from).toUtf8();
}

// Through the program's loader, as any XML from outside: none when it refuses the bytes.
std::optional<xml::XmlDocument> parse(const QByteArray &bytes)
{
    try {
        return xml::loadXml(bytes);
    } catch (const xml::XmlLoadError &) {
        return std::nullopt;
    }
}

// The WSDL operation whose element wraps nfeDadosMsg in the body and whose Response/Result
// wraps the answer; none for the services that put nfeDadosMsg straight in the body.
QByteArray operationOf(const QString &service)
{
    return service == QLatin1String(kDistribuicaoDFe) ? QByteArray("nfeDistDFeInteresse")
                                                       : QByteArray();
}

// The body's only element, or null.
xmlNodePtr onlyElement(xmlNodePtr parent)
{
    const QList<xmlNodePtr> children = elements(parent);
    return children.size() == 1 ? children.first() : nullptr;
}

// Why the envelope is not a SOAP 1.2 call of `service` with one NF-e document; empty when it is.
QString envelopeProblemOf(const QString &service, const QByteArray &contentType,
                          const QByteArray &body)
{
    if (!contentType.toLower().startsWith("application/soap+xml"))
        return QStringLiteral("Content-Type não é application/soap+xml: ") +
               QString::fromLatin1(contentType);
    const QByteArray wsdl = kWsdlNs + service.toUtf8();
    const QByteArray operation = operationOf(service);
    if (!operation.isEmpty() &&
        !contentType.contains("action=\"" + wsdl + '/' + operation + '"'))
        return QStringLiteral("Content-Type sem a ação ") + QString::fromLatin1(operation);
    const std::optional<xml::XmlDocument> envelope = parse(body);
    if (!envelope)
        return QStringLiteral("o envelope não é XML bem formado");
    QString problem;
    xmlNodePtr root = xmlDocGetRootElement(envelope->handle());
    const QList<xmlNodePtr> sections = elements(root);
    xmlNodePtr data = sections.isEmpty() ? nullptr : onlyElement(sections.last());
    if (!operation.isEmpty())
        data = isElement(data, wsdl.constData(), operation.constData()) ? onlyElement(data)
                                                                         : nullptr;
    if (!isElement(root, kSoap12Ns, "Envelope"))
        problem = QStringLiteral("a raiz não é soap12:Envelope");
    else if (sections.isEmpty() || !isElement(sections.last(), kSoap12Ns, "Body"))
        problem = QStringLiteral("falta soap12:Body");
    else if (!isElement(data, wsdl.constData(), "nfeDadosMsg"))
        problem = QStringLiteral("o corpo não é um %1 de %2")
                      .arg(operation.isEmpty() ? QStringLiteral("nfeDadosMsg")
                                               : QString::fromLatin1(operation), service);
    else if (const QList<xmlNodePtr> documents = elements(data);
             documents.size() != 1 || !documents.first()->ns ||
             !xmlStrEqual(documents.first()->ns->href, BAD_CAST kNfeNs))
        problem = QStringLiteral("nfeDadosMsg deve conter um documento da NF-e");
    return problem;
}

} // namespace

ReceivedRequest::ReceivedRequest(const QString &service, const QByteArray &contentType,
                                 const QByteArray &body)
    : service_(service), message_(rawMessage(body))
{
    envelopeProblem_ = envelopeProblemOf(service, contentType, body);
    if (!message_.isEmpty())
        document_ = parse(message_);
    if (envelopeProblem_.isEmpty() && !document_)
        envelopeProblem_ = QStringLiteral("o conteúdo de nfeDadosMsg não é XML por si só");
    signatures_ = checkSignatures(document_ ? document_->handle() : nullptr);
}

ReceivedRequest::~ReceivedRequest() = default;

bool ReceivedRequest::signaturesValid() const
{
    return !signatures_.isEmpty() &&
           std::all_of(signatures_.begin(), signatures_.end(),
                       [](const SignatureCheck &check) { return check.valid; });
}

xmlNodePtr ReceivedRequest::root() const
{
    return document_ ? xmlDocGetRootElement(document_->handle()) : nullptr;
}

QByteArray soapAnswer(const QString &service, const QByteArray &retElement)
{
    const QByteArray operation = operationOf(service);
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                            "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                            "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap12:Body>";
    const QByteArray ns = "xmlns=\"" + QByteArray(kWsdlNs) + service.toUtf8() + "\"";
    if (!operation.isEmpty())
        return head + '<' + operation + "Response " + ns + "><" + operation + "Result>" +
               retElement + "</" + operation + "Result></" + operation +
               "Response></soap12:Body></soap12:Envelope>";
    return head + "<nfeResultMsg " + ns + ">" + retElement +
           "</nfeResultMsg></soap12:Body></soap12:Envelope>";
}

bool isKnownService(const QString &service)
{
    return layoutOf(service) != nullptr;
}

struct AuthorityServices::Fields : QHash<QString, QString> {
    QDateTime now;
};

struct AuthorityServices::Outcome {
    int cStat = 0;
    QString xMotivo; // empty: the usual text
    QString added;   // what follows the fixed fields
};

HttpAnswer AuthorityServices::answer(const ReceivedRequest &request,
                                     const RespostaRoteirizada &script, const QDateTime &now,
                                     QString &detail)
{
    const Layout *layout = layoutOf(request.service());
    if (!layout) {
        detail = QStringLiteral("serviço desconhecido: ") + request.service();
        return {404, "text/plain; charset=utf-8", detail.toUtf8(), false};
    }
    if (!request.envelopeProblem().isEmpty()) {
        detail = request.envelopeProblem();
        return soapFault(detail);
    }
    using Handler = Outcome (AuthorityServices::*)(const ReceivedRequest &, Fields &,
                                                   const RespostaRoteirizada &);
    static const QHash<QString, Handler> handlers = {
        {QLatin1String(kStatusServico), &AuthorityServices::status},
        {QLatin1String(kAutorizacao), &AuthorityServices::authorise},
        {QLatin1String(kRetAutorizacao), &AuthorityServices::receipt},
        {QLatin1String(kRecepcaoEvento), &AuthorityServices::event},
        {QLatin1String(kConsultaProtocolo), &AuthorityServices::situation},
    };
    Fields fields;
    fields.now = now;
    fields.insert(QStringLiteral("verAplic"), QLatin1String(kVerAplic));
    fields.insert(QStringLiteral("dhRecbto"), isoWithOffset(now));
    Outcome outcome;
    try {
        if (!isElement(request.root(), kNfeNs, layout->request))
            throw Refusal{215,
                          QStringLiteral("o documento deve ser ") + QLatin1String(layout->request)};
        requireVersion(request.root(), layout->requestVersion);
        outcome = (this->*handlers.value(request.service()))(request, fields, script);
    } catch (const Refusal &refusal) {
        outcome = {refusal.cStat, QString(), QString()};
        detail = refusal.detail;
    }
    // A refused request still gets the header fields it carried somewhere.
    const QList<QByteArray> names = QByteArray(layout->fields).split(' ');
    for (const QByteArray &name : names)
        if (!fields.contains(QLatin1String(name)))
            if (xmlNodePtr node = firstDescendant(request.root(), name.constData()))
                fields.insert(QLatin1String(name), content(node));
    fields.insert(QStringLiteral("cStat"), QString::number(outcome.cStat));
    fields.insert(QStringLiteral("xMotivo"),
                  outcome.xMotivo.isEmpty() ? usualReason(outcome.cStat) : outcome.xMotivo);
    QString ret = QStringLiteral("<%1 xmlns=\"%2\" versao=\"%3\">")
                      .arg(QLatin1String(layout->answer), QLatin1String(kNfeNs),
                           QLatin1String(layout->answerVersion));
    for (const QByteArray &name : names)
        if (const QString value = fields.value(QLatin1String(name)); !value.isEmpty())
            ret += element(QLatin1String(name), value);
    ret += outcome.added + QStringLiteral("</") + QLatin1String(layout->answer) + QLatin1Char('>');
    return {200, "application/soap+xml; charset=utf-8", soapAnswer(request.service(), ret.toUtf8()),
            false};
}

QString AuthorityServices::nextNumber(const QString &prefix, int digits)
{
    ++counter_;
    return prefix +
           QStringLiteral("%1").arg(counter_, digits - int(prefix.size()), 10, QLatin1Char('0'));
}

AuthorityServices::Outcome AuthorityServices::status(const ReceivedRequest &request, Fields &fields,
                                                     const RespostaRoteirizada &script)
{
    xmlNodePtr root = request.root();
    fields.insert(QStringLiteral("tpAmb"), requiredEnvironment(root));
    fields.insert(QStringLiteral("cUF"), requiredDigits(root, "cUF", 2, 2));
    if (required(root, "xServ") != QLatin1String("STATUS"))
        throw Refusal{215, QStringLiteral("xServ deve ser STATUS")};
    const QString tMed =
        script.semTMed ? QString() : element(QStringLiteral("tMed"), QStringLiteral("1"));
    return {script.cStat ? script.cStat : 107, script.xMotivo, tMed};
}

AuthorityServices::Outcome AuthorityServices::authorise(const ReceivedRequest &request,
                                                        Fields &fields,
                                                        const RespostaRoteirizada &script)
{
    xmlNodePtr root = request.root();
    requiredDigits(root, "idLote", 1, 15);
    if (required(root, "indSinc") != QLatin1String("0"))
        throw Refusal{215, QStringLiteral("só o envio assíncrono (indSinc 0) é atendido")};
    const QList<xmlNodePtr> documents = nfeChildren(root, "NFe");
    if (documents.isEmpty() || documents.size() > 50)
        throw Refusal{215, QStringLiteral("o lote deve ter de 1 a 50 NF-e")};

    Batch batch;
    for (xmlNodePtr nfe : documents) {
        xmlNodePtr info = nfeChild(nfe, "infNFe");
        if (!info)
            throw Refusal{215, QStringLiteral("NFe sem infNFe")};
        requireVersion(info, "4.00");
        const QString id = attribute(info, "Id");
        if (!id.startsWith(QLatin1String("NFe")))
            throw Refusal{215, QStringLiteral("Id de infNFe deve ser NFe + chave: ") + id};
        const QString key = id.mid(3);
        requireKey(key);
        const QString cnpj = content(nfeChild(nfeChild(info, "emit"), "CNPJ"));
        if (!cnpj.isEmpty() && cnpj != key.mid(6, 14))
            throw Refusal{502, QStringLiteral("CNPJ da chave difere de emit/CNPJ: ") + key};
        Batch::Document document;
        document.key = key;
        document.tpAmb = content(nfeChild(nfeChild(info, "ide"), "tpAmb"));
        requireSignature(request, nfe, id, &document.digest);
        batch.documents << document;
    }
    const QString first = batch.documents.first().key;
    fields.insert(QStringLiteral("tpAmb"), batch.documents.first().tpAmb);
    fields.insert(QStringLiteral("cUF"), first.left(2));
    if (script.cStat && script.cStat != 103)
        return {script.cStat, script.xMotivo, QString()};

    const QString nRec = nextNumber(first.left(2) + QLatin1Char('1'), 15);
    batches_.insert(nRec, batch);
    return {103, script.xMotivo,
            QStringLiteral("<infRec>") + element(QStringLiteral("nRec"), nRec) +
                element(QStringLiteral("tMed"), QStringLiteral("1")) + QStringLiteral("</infRec>")};
}

void AuthorityServices::process(Batch &batch, const RespostaRoteirizada &script,
                                const Fields &fields)
{
    const QString year = fields.now.toString(QStringLiteral("yy"));
    for (const Batch::Document &document : batch.documents) {
        int cStat = protocols_.contains(document.key) ? 204 : 100;
        for (const auto &[key, verdict] : script.veredictos)
            if (key == document.key)
                cStat = verdict;
        Protocol protocol;
        protocol.cStat = cStat;
        if (getsProtocol(cStat))
            protocol.nProt = nextNumber(QLatin1Char('1') + document.key.left(2) + year, 15);
        const QString tpAmb =
            document.tpAmb.isEmpty() ? fields.value(QStringLiteral("tpAmb")) : document.tpAmb;
        protocol.xml =
            QStringLiteral("<protNFe versao=\"4.00\"><infProt>") +
            element(QStringLiteral("tpAmb"), tpAmb) +
            element(QStringLiteral("verAplic"), QLatin1String(kVerAplic)) +
            element(QStringLiteral("chNFe"), document.key) +
            element(QStringLiteral("dhRecbto"), fields.value(QStringLiteral("dhRecbto")));
        if (!protocol.nProt.isEmpty())
            protocol.xml += element(QStringLiteral("nProt"), protocol.nProt);
        protocol.xml += element(QStringLiteral("digVal"), document.digest) +
                        element(QStringLiteral("cStat"), QString::number(cStat)) +
                        element(QStringLiteral("xMotivo"), usualReason(cStat)) +
                        QStringLiteral("</infProt></protNFe>");
        batch.protocols << protocol.xml;
        if (!protocol.nProt.isEmpty())
            protocols_.insert(document.key, protocol);
    }
}

AuthorityServices::Outcome AuthorityServices::receipt(const ReceivedRequest &request,
                                                      Fields &fields,
                                                      const RespostaRoteirizada &script)
{
    xmlNodePtr root = request.root();
    fields.insert(QStringLiteral("tpAmb"), requiredEnvironment(root));
    const QString nRec = requiredDigits(root, "nRec", 15, 15);
    fields.insert(QStringLiteral("nRec"), nRec);
    fields.insert(QStringLiteral("cUF"), nRec.left(2));
    if (script.cStat && script.cStat != 104)
        return {script.cStat, script.xMotivo, QString()};
    auto batch = batches_.find(nRec);
    if (batch == batches_.end())
        return {106, script.xMotivo, QString()};
    if (batch->protocols.isEmpty())
        process(*batch, script, fields);
    return {104, script.xMotivo, batch->protocols.join(QString())};
}

AuthorityServices::Outcome AuthorityServices::event(const ReceivedRequest &request, Fields &fields,
                                                    const RespostaRoteirizada &script)
{
    xmlNodePtr root = request.root();
    fields.insert(QStringLiteral("idLote"), requiredDigits(root, "idLote", 1, 15));
    const QList<xmlNodePtr> events = nfeChildren(root, "evento");
    if (events.isEmpty() || events.size() > 20)
        throw Refusal{215, QStringLiteral("o lote deve ter de 1 a 20 eventos")};

    struct Received {
        xmlNodePtr evento;
        QString key, tpEvento, authorisation, cOrgao, tpAmb;
        int nSeqEvento;
    };
    QList<Received> received;
    for (xmlNodePtr evento : events) {
        requireVersion(evento, "1.00");
        xmlNodePtr info = nfeChild(evento, "infEvento");
        if (!info)
            throw Refusal{215, QStringLiteral("evento sem infEvento")};
        Received r{evento, QString(), QString(), QString(), QString(), QString(), 0};
        r.cOrgao = requiredDigits(info, "cOrgao", 2, 2);
        r.tpAmb = requiredEnvironment(info);
        if (!nfeChild(info, "CNPJ") && !nfeChild(info, "CPF"))
            throw Refusal{215, QStringLiteral("evento sem CNPJ nem CPF do autor")};
        r.key = required(info, "chNFe");
        requireKey(r.key);
        const QString dhEvento = required(info, "dhEvento");
        if (!hasOffset(dhEvento))
            throw Refusal{215, QStringLiteral("dhEvento sem fuso horário: ") + dhEvento};
        r.tpEvento = requiredDigits(info, "tpEvento", 6, 6);
        const QString sequence = requiredDigits(info, "nSeqEvento", 1, 2);
        r.nSeqEvento = sequence.toInt();
        if (required(info, "verEvento") != QLatin1String("1.00"))
            throw Refusal{215, QStringLiteral("verEvento deve ser 1.00")};
        const QString id = QStringLiteral("ID%1%2%3")
                               .arg(r.tpEvento, r.key)
                               .arg(r.nSeqEvento, 2, 10, QLatin1Char('0'));
        if (attribute(info, "Id") != id)
            throw Refusal{215, QStringLiteral("Id de infEvento deve ser ") + id};
        xmlNodePtr detail = nfeChild(info, "detEvento");
        if (!detail)
            throw Refusal{215, QStringLiteral("evento sem detEvento")};
        if (r.tpEvento == QLatin1String("110111")) {
            if (required(detail, "descEvento") != QLatin1String("Cancelamento"))
                throw Refusal{215, QStringLiteral("descEvento deve ser Cancelamento")};
            r.authorisation = requiredDigits(detail, "nProt", 15, 15);
            const qsizetype length = required(detail, "xJust").size();
            if (length < 15 || length > 255)
                throw Refusal{215, QStringLiteral("xJust deve ter de 15 a 255 caracteres")};
        } else if (r.tpEvento == QLatin1String("110110")) {
            const QString description = required(detail, "descEvento");
            if (description != QLatin1String("Carta de Correcao") &&
                description != QStringLiteral("Carta de Correção"))
                throw Refusal{215, QStringLiteral("descEvento deve ser Carta de Correcao")};
            const qsizetype length = required(detail, "xCorrecao").size();
            if (length < 15 || length > 1000)
                throw Refusal{215, QStringLiteral("xCorrecao deve ter de 15 a 1000 caracteres")};
            if (!required(detail, "xCondUso").startsWith(QLatin1String("A Carta de Correcao")))
                throw Refusal{215, QStringLiteral("xCondUso fora do texto do leiaute")};
        } else if (r.tpEvento.startsWith(QLatin1String("2102"))) {
            // The recipient's manifest is the national environment's.
            if (r.cOrgao != QLatin1String("91"))
                throw Refusal{215, QStringLiteral("manifestação deve ter cOrgao 91")};
            const bool notPerformed = r.tpEvento == QLatin1String("210240");
            if (!notPerformed && nfeChild(detail, "xJust"))
                throw Refusal{215, QStringLiteral("só a operação não realizada tem xJust")};
        }
        requireSignature(request, evento, id);
        received << r;
    }
    fields.insert(QStringLiteral("tpAmb"), received.first().tpAmb);
    fields.insert(QStringLiteral("cOrgao"), received.first().cOrgao);

    const QString year = fields.now.toString(QStringLiteral("yy"));
    QString answers;
    for (const Received &r : received) {
        int cStat = 135;
        const bool duplicate = std::any_of(events_.begin(), events_.end(), [&r](const Event &e) {
            return e.key == r.key && e.tpEvento == r.tpEvento && e.nSeqEvento == r.nSeqEvento;
        });
        if (duplicate)
            cStat = 573;
        else if (!r.authorisation.isEmpty() && protocols_.contains(r.key) &&
                 protocols_.value(r.key).nProt != r.authorisation)
            cStat = 222;
        if (script.cStat)
            cStat = script.cStat;
        const bool registered = isRegisteredEvent(cStat);
        const QString nProt =
            registered ? nextNumber(QLatin1Char('1') + r.cOrgao + year, 15) : QString();
        const QString xEvento =
            r.tpEvento == QLatin1String("110111")   ? QStringLiteral("Cancelamento registrado")
            : r.tpEvento == QLatin1String("110110") ? QStringLiteral("Carta de Correcao registrada")
                                                    : QStringLiteral("Evento registrado");
        QString retEvento =
            QStringLiteral("<retEvento versao=\"1.00\">") +
            (nProt.isEmpty() ? QStringLiteral("<infEvento>")
                             : QStringLiteral("<infEvento Id=\"ID%1\">").arg(nProt)) +
            element(QStringLiteral("tpAmb"), r.tpAmb) +
            element(QStringLiteral("verAplic"), QLatin1String(kVerAplic)) +
            element(QStringLiteral("cOrgao"), r.cOrgao) +
            element(QStringLiteral("cStat"), QString::number(cStat)) +
            element(QStringLiteral("xMotivo"), script.cStat && !script.xMotivo.isEmpty()
                                                   ? script.xMotivo
                                                   : usualReason(cStat)) +
            element(QStringLiteral("chNFe"), r.key) +
            element(QStringLiteral("tpEvento"), r.tpEvento) +
            (registered ? element(QStringLiteral("xEvento"), xEvento) : QString()) +
            element(QStringLiteral("nSeqEvento"), QString::number(r.nSeqEvento)) +
            element(QStringLiteral("dhRegEvento"), fields.value(QStringLiteral("dhRecbto"))) +
            (registered ? element(QStringLiteral("nProt"), nProt) : QString()) +
            QStringLiteral("</infEvento></retEvento>");
        answers += retEvento;
        if (registered)
            events_ << Event{r.key,           r.tpEvento,           r.nSeqEvento,
                             r.authorisation, serialised(r.evento), retEvento};
    }
    return {128, QString(), answers};
}

AuthorityServices::Outcome AuthorityServices::situation(const ReceivedRequest &request,
                                                        Fields &fields,
                                                        const RespostaRoteirizada &script)
{
    xmlNodePtr root = request.root();
    fields.insert(QStringLiteral("tpAmb"), requiredEnvironment(root));
    if (required(root, "xServ") != QLatin1String("CONSULTAR"))
        throw Refusal{215, QStringLiteral("xServ deve ser CONSULTAR")};
    const QString key = required(root, "chNFe");
    requireKey(key);
    fields.insert(QStringLiteral("chNFe"), key);
    fields.insert(QStringLiteral("cUF"), key.left(2));
    if (script.cStat)
        return {script.cStat, script.xMotivo, QString()};

    QString processed;
    const Event *cancellation = nullptr;
    for (const Event &e : events_) {
        if (e.key != key)
            continue;
        processed += QStringLiteral("<procEventoNFe xmlns=\"%1\" versao=\"1.00\">")
                         .arg(QLatin1String(kNfeNs)) +
                     e.evento + e.retEvento + QStringLiteral("</procEventoNFe>");
        if (e.tpEvento == QLatin1String("110111"))
            cancellation = &e;
    }
    Protocol protocol = protocols_.value(key);
    if (protocol.xml.isEmpty()) {
        if (!cancellation)
            return {217, script.xMotivo, QString()};
        // Cancelled here but authorised elsewhere: the protocol the event named stands for it.
        protocol.cStat = 100;
        protocol.xml =
            QStringLiteral("<protNFe versao=\"4.00\"><infProt>") +
            element(QStringLiteral("tpAmb"), fields.value(QStringLiteral("tpAmb"))) +
            element(QStringLiteral("verAplic"), QLatin1String(kVerAplic)) +
            element(QStringLiteral("chNFe"), key) +
            element(QStringLiteral("dhRecbto"), fields.value(QStringLiteral("dhRecbto"))) +
            element(QStringLiteral("nProt"), cancellation->authorisation) +
            element(QStringLiteral("cStat"), QStringLiteral("100")) +
            element(QStringLiteral("xMotivo"), usualReason(100)) +
            QStringLiteral("</infProt></protNFe>");
    }
    return {cancellation ? 101 : protocol.cStat, script.xMotivo, protocol.xml + processed};
}

} // namespace tarvo::nfe::testing
