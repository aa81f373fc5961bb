/*
 * Turns each MDF-e operation into an XML request, sends it through chama and copies the answer
 * into the caller's output arguments. Sending a manifest and registering an event also sign the
 * XML, and the manifest is checked against its schema before it leaves. Certificate lookup and
 * access keys are handed to the NF-e component, while the QR text is put together locally. Result
 * codes come from three stages in order: local checks, the service call, then the authority's
 * cStat. The later outputs are filled only when the earlier stages pass, so callers should look at
 * codigo first.
 */
#include "nfe/mdfe_util_component.h"

#include "framework/core/errors.h"
#include "nfe/mdfe_document.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/status_servico.h"

#include <QDir>
#include <QRegularExpression>

namespace tarvo::nfe {

namespace {

// Each of these is assigned on a path that returns before chama, so no request has gone out when
// this code sets one.
constexpr int kParametroInvalido = 5401;
constexpr int kAssinaturaFalhou = 5304;
constexpr int kEsquemaInvalido = 5502;
constexpr int kEsquemaIndisponivel = 5505;

// Passed with every call chama makes, so all the services used here share this namespace, WSDL
// base and message element.
const FamiliaServicoFiscal kMDFe{kNamespaceMDFe, "http://www.portalfiscal.inf.br/mdfe/wsdl/",
                                 "mdfeDadosMsg"};

// Returns the writer with the root element still open: the caller adds the children and must close
// the same tag with fecha. The layout version is fixed here, which is why the methods below leave
// their version argument unnamed.
TextoNFe pedido(const char *tag)
{
    TextoNFe t;
    t.abre(tag, {{"xmlns", QLatin1String(kNamespaceMDFe)}, {"versao", QStringLiteral("3.00")}});
    return t;
}

// The bytes without a declaration in front, as they go inside another element.
QByteArray semDeclaracao(QByteArray bytes)
{
    // Trimming first lets a declaration be recognised even after leading white space. A
    // declaration is legal only at the very start of a document, so leaving one in would make the
    // mdfeProc and procEventoMDFe wrappers malformed.
    bytes = bytes.trimmed();
    if (bytes.startsWith("<?xml"))
        bytes = bytes.mid(bytes.indexOf("?>") + 2).trimmed();
    return bytes;
}

// cStat and xMotivo of the answer's element `grupo` (the answer's own when it has none).
int cStat(const DocumentoXml &ret, const char *grupo, QString &motivo)
{
    // An answer can carry one status for the request as a whole and another inside the group for
    // the document or event itself. The inner one is preferred; when the group is absent, as in an
    // outright refusal, the root's status is the one reported.
    xmlNode *g = grupo ? PrimeiroElementoXml(ret.raiz(), grupo, kNamespaceMDFe) : nullptr;
    xmlNode *no = g ? g : ret.raiz();
    motivo = TextoFilhoXml(no, "xMotivo").trimmed();
    // Text that is not a number converts to 0, so a result of 0 means the answer gave no readable
    // cStat.
    return TextoFilhoXml(no, "cStat").trimmed().toInt();
}

// Also turns away 0, the value Envia uses for a document it could not read.
bool ambienteValido(int ambiente) { return ambiente == 1 || ambiente == 2; }

} // namespace

// What differs between the two events; evento supplies the rest. Cancelamento and Encerramento
// fill it by position, so the order of these fields must not change without changing both.
struct MDFe_Util::Evento {
    QString autorizador;
    int ambiente = 0;
    QString certificado;
    QString chave;
    const char *tipo;      // "110111", "110112"
    const char *descricao; // "Cancelamento", "Encerramento"
    QString detalhe;       // the evCancMDFe / evEncMDFe group
    QString dataHora;
};

QString PastaEsquemasMDFe()
{
    // The file name must stay the same as the one Envia opens under cfg_.pastaEsquemas.
    return PastaEsquemasInstalada(TARVO_MDFE_SCHEMAS_INSTALADOS, TARVO_MDFE_SCHEMAS,
                                  "mdfe_v3.00.xsd");
}

// The parameter has been moved from by the time nfe_ is built, so nfe_ takes cfg_ instead. That
// works because cfg_ is declared before nfe_ in the class, and members are initialised in
// declaration order.
MDFe_Util::MDFe_Util(ConfiguracaoNFeUtil configuracao)
    : cfg_(std::move(configuracao)), nfe_(cfg_)
{
}

// The password callback is optional; without one the signer gets an empty password.
QString MDFe_Util::senha(const QString &certificado) const
{
    return cfg_.senhaCertificado ? cfg_.senhaCertificado(certificado) : QString();
}

// Callers test codigo in the result first: nonzero means there is no answer to read and falha
// holds the reason, zero means retorno holds the answer's XML.
RespostaServicoFiscal MDFe_Util::chama(const QString &autorizador, int ambiente,
                                       const char *servico, const char *retorno,
                                       const QString &certificado,
                                       const QByteArray &mensagem) const
{
    return ChamaServicoFiscal(cfg_, kMDFe, autorizador, ambiente, servico, retorno, certificado,
                              mensagem);
}

// The certificate argument goes both ways: it is the one asked for on entry and may name another
// on return.
void MDFe_Util::LocalizaCertificado(QString &certificado, QString &mensagem, QString &saida2,
                                    QString &saida3, QString &saida4, QString &saida5,
                                    QString &saida6, QString &saida7, int &codigo)
{
    codigo = nfe_.LocalizarCertificado(certificado, mensagem, saida2, saida3, saida4, saida5,
                                       saida6, saida7);
}

void MDFe_Util::ChaveAcesso(const QString &cUF, const QString &ano, const QString &mes,
                            const QString &cnpj, const QString &modelo, const QString &serie,
                            const QString &numero, const QString &tipoEmissao,
                            const QString &cnpjChave, QString &mensagem, QString &cMDF,
                            QString &cDV, QString &chave, int &codigo)
{
    codigo = nfe_.GerarChaveAcesso(cUF, ano, mes, cnpj, modelo, serie, numero, tipoEmissao,
                                   cnpjChave, mensagem, cMDF, cDV, chave);
}

// Needs neither signature nor network, so the certificate is ignored and codigo is always 0. The
// address must not already have a query, since one is started here: key K in environment 2 gives
// the address followed by ?chMDFe=K&tpAmb=2.
void MDFe_Util::QrCode(const QString &enderecoBase, const QString &chave, int ambiente,
                       const QString &, QString &texto, int &codigo, QString &, QString &)
{
    texto = enderecoBase.trimmed() + QStringLiteral("?chMDFe=") + chave.trimmed() +
            QStringLiteral("&tpAmb=") + QString::number(ambiente);
    codigo = 0;
}

void MDFe_Util::ConsultaStatusServico(const QString &autorizador, const QString &uf, int ambiente,
                                      const QString &certificado, const QString &, QString &,
                                      QString &resposta, QString &motivo, QString &, QString &,
                                      QString &, const QString &, const QString &,
                                      const QString &, int &codigo)
{
    resposta.clear();
    motivo.clear();
    // The UF is only checked, with 0 from CodigoUF taken as unknown; the request below carries
    // just the environment and the service name.
    if (!ambienteValido(ambiente) || CodigoUF(uf) == 0) {
        codigo = kParametroInvalido;
        motivo = QStringLiteral("Parâmetros inválidos: UF ") + uf +
                 QStringLiteral(", ambiente %1").arg(ambiente);
        return;
    }
    const QByteArray msg = pedido("consStatServMDFe")
                               .elemento("tpAmb", QString::number(ambiente))
                               .elemento("xServ", QStringLiteral("STATUS"))
                               .fecha("consStatServMDFe")
                               .utf8();
    const RespostaServicoFiscal r = chama(autorizador, ambiente, "MDFeStatusServico",
                                          "retConsStatServMDFe", certificado, msg);
    if (r.codigo) {
        codigo = r.codigo;
        motivo = r.falha;
        return;
    }
    resposta = QString::fromUtf8(r.retorno);
    // This answer has its status on the root element, hence no group. A result of 107 means the
    // service is in operation.
    codigo = cStat(DocumentoXml::le(r.retorno), nullptr, motivo);
}

void MDFe_Util::ConsultaSituacao(const QString &autorizador, int ambiente,
                                 const QString &certificado, const QString &, QString &saida1,
                                 QString &saida2, QString &motivo, const QString &chave,
                                 const QString &, const QString &, const QString &, int &codigo)
{
    const QByteArray msg = pedido("consSitMDFe")
                               .elemento("tpAmb", QString::number(ambiente))
                               .elemento("xServ", QStringLiteral("CONSULTAR"))
                               .elemento("chMDFe", chave)
                               .fecha("consSitMDFe")
                               .utf8();
    // Set before the call, so the caller has the request text even when the service cannot be
    // reached.
    saida1 = QString::fromUtf8(msg);
    const RespostaServicoFiscal r =
        chama(autorizador, ambiente, "MDFeConsulta", "retConsSitMDFe", certificado, msg);
    if (r.codigo) {
        codigo = r.codigo;
        motivo = r.falha;
        return;
    }
    saida2 = QString::fromUtf8(r.retorno);
    // The root's cStat is the situation of the manifest itself, for example 100 authorised or 132
    // closed.
    codigo = cStat(DocumentoXml::le(r.retorno), nullptr, motivo);
}

// Works in a fixed order: read, sign, validate, send, then join the protocol to the document. The
// text holds one character per byte, so an accented letter stored in UTF-8 as C3 A9 arrives as two
// characters, and toLatin1 gives back exactly those two bytes. Converting with toUtf8 instead
// would encode them twice.
void MDFe_Util::Envia(const QString &autorizador, const QString &documento,
                      const QString &certificado, const QString &, QString &saida1,
                      QString &saida2, int &codigo, QString &motivo, QString &, QString &protocolo,
                      QString &dataHoraProtocolo, QString &documentoProcessado, const QString &,
                      const QString &, const QString &, QString &)
{
    // The document came one character per byte.
    const QByteArray bytes = documento.toLatin1();
    const DocumentoXml doc = DocumentoXml::le(bytes);
    // The environment comes from the document, not from an argument, so the service called always
    // matches what the manifest declares.
    const int ambiente = doc.valido() ? TextoFilhoXml(doc.raiz(), "tpAmb").toInt() : 0;
    if (!doc.valido() || !ambienteValido(ambiente)) {
        codigo = kParametroInvalido;
        motivo = QStringLiteral("Documento MDF-e inválido: ") + doc.erro();
        return;
    }
    const QString cert = certificado.trimmed();
    QByteArray assinado;
    // Signing reports failure by throwing Error; it is turned into a code and message here so that
    // callers handle it like the other failures. Exceptions of other types pass through.
    try {
        assinado = AssinaElementoXml(bytes, QStringLiteral("infMDFe"), cert, senha(cert));
    } catch (const Error &e) {
        codigo = kAssinaturaFalhou;
        motivo = e.message();
        return;
    }
    // Validation runs on the signed bytes, the form that will be sent, so it covers the signature
    // element too.
    const ValidacaoEsquema v =
        ValidaEsquemaXml(assinado, QDir(cfg_.pastaEsquemas).filePath(QStringLiteral("mdfe_v3.00.xsd")));
    if (v.situacao != ValidacaoEsquema::Situacao::Valido) {
        // Separates a schema that could not be used (5505), which is an installation matter, from
        // a document that breaks its rules (5502).
        codigo = v.situacao == ValidacaoEsquema::Situacao::EsquemaIndisponivel ? kEsquemaIndisponivel
                                                                                : kEsquemaInvalido;
        motivo = QStringLiteral("MDF-e inválido pelo esquema: ") + v.mensagem;
        saida2 = v.detalhe;
        return;
    }
    // The same bytes are sent and later placed in mdfeProc. They must not be reformatted in
    // between, since a change inside infMDFe would no longer match the signature's digest.
    const QByteArray mdfe = semDeclaracao(assinado);
    saida1 = QString::fromUtf8(mdfe);
    const RespostaServicoFiscal r =
        chama(autorizador, ambiente, "MDFeRecepcaoSinc", "retMDFe", cert, mdfe);
    if (r.codigo) {
        codigo = r.codigo;
        motivo = r.falha;
        return;
    }
    const DocumentoXml ret = DocumentoXml::le(r.retorno);
    // The status inside infProt is the verdict on this manifest; without a protocol the root's
    // status explains the refusal.
    codigo = cStat(ret, "infProt", motivo);
    xmlNode *prot = PrimeiroElementoXml(ret.raiz(), "protMDFe", kNamespaceMDFe);
    // Only an authorisation with its protocol fills these outputs; for any other status they keep
    // what the caller passed in.
    if (codigo == 100 && prot) {
        protocolo = TextoFilhoXml(prot, "nProt").trimmed();
        dataHoraProtocolo = TextoFilhoXml(prot, "dhRecbto").trimmed();
        // The stored form is the signed manifest followed by the authority's protMDFe, under one
        // root with a single declaration.
        documentoProcessado =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><mdfeProc xmlns=\"") +
            QLatin1String(kNamespaceMDFe) + QStringLiteral("\" versao=\"3.00\">") +
            QString::fromUtf8(mdfe) + QString::fromUtf8(SerializaElementoXml(prot)) +
            QStringLiteral("</mdfeProc>");
    }
}

// Common path of both events: check, build, sign, send and read the answer. The signed request is
// handed out before the call and the answer after it, while the protocol, the registration time
// and the joined document are set only for status 135.
void MDFe_Util::evento(const Evento &e, QString &pedidoTexto, QString &resposta, int &codigo,
                       QString &motivo, QString &protocoloEvento, QString &dataHoraRegistro,
                       QString &processado)
{
    // The slices of the key taken below rely on this check of 44 digits. The pattern is static so
    // that it is compiled once.
    static const QRegularExpression chaveValida(QStringLiteral("^[0-9]{44}$"));
    if (!ambienteValido(e.ambiente) || !chaveValida.match(e.chave).hasMatch()) {
        codigo = kParametroInvalido;
        motivo = QStringLiteral("Parâmetros inválidos do evento: chave ") + e.chave;
        return;
    }
    // The Id is ID, the six-digit event type, the key and the sequence, 54 characters in all. Its
    // final 01 stands for the same sequence as nSeqEvento below, so the two must change together.
    const QString id = QStringLiteral("ID") + QLatin1String(e.tipo) + e.chave + QStringLiteral("01");
    // The issuing state and the CNPJ are cut from the key, so they cannot disagree with it: a key
    // beginning 35240111222333000181 gives cOrgao 35 and CNPJ 11222333000181. The detail group is
    // inserted as it is, so it must already be well-formed XML.
    const QByteArray semAssinatura =
        pedido("eventoMDFe")
            .abre("infEvento", {{"Id", id}})
            .elemento("cOrgao", e.chave.left(2))
            .elemento("tpAmb", QString::number(e.ambiente))
            .elemento("CNPJ", e.chave.mid(6, 14))
            .elemento("chMDFe", e.chave)
            .elemento("dhEvento", e.dataHora)
            .elemento("tpEvento", QLatin1String(e.tipo))
            .elemento("nSeqEvento", QStringLiteral("1"))
            .abre("detEvento", {{"versaoEvento", QStringLiteral("3.00")}})
            .bruto(e.detalhe)
            .fecha("detEvento")
            .fecha("infEvento")
            .fecha("eventoMDFe")
            .utf8();
    const QString cert = e.certificado.trimmed();
    QByteArray assinado;
    try {
        // The signature covers infEvento, so the event has to be complete before this point and
        // stay unchanged after it.
        assinado = semDeclaracao(
            AssinaElementoXml(semAssinatura, QStringLiteral("infEvento"), cert, senha(cert)));
    } catch (const Error &err) {
        codigo = kAssinaturaFalhou;
        motivo = err.message();
        return;
    }
    pedidoTexto = QString::fromUtf8(assinado);
    const RespostaServicoFiscal r =
        chama(e.autorizador, e.ambiente, "MDFeRecepcaoEvento", "retEventoMDFe", cert, assinado);
    if (r.codigo) {
        codigo = r.codigo;
        motivo = r.falha;
        return;
    }
    resposta = QString::fromUtf8(r.retorno);
    const DocumentoXml ret = DocumentoXml::le(r.retorno);
    // The status in infEvento tells whether the event was registered; the root's is used when the
    // answer has no such group.
    codigo = cStat(ret, "infEvento", motivo);
    if (codigo == 135) {
        xmlNode *info = PrimeiroElementoXml(ret.raiz(), "infEvento", kNamespaceMDFe);
        protocoloEvento = TextoFilhoXml(info, "nProt").trimmed();
        dataHoraRegistro = TextoFilhoXml(info, "dhRegEvento").trimmed();
        // Request first, then answer, each in the same text already given to the caller.
        processado = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoMDFe "
                                    "xmlns=\"") +
                     QLatin1String(kNamespaceMDFe) + QStringLiteral("\" versao=\"3.00\">") +
                     pedidoTexto + resposta + QStringLiteral("</procEventoMDFe>");
    }
}

void MDFe_Util::Cancelamento(const QString &autorizador, int ambiente, const QString &certificado,
                             const QString &, QString &pedidoTexto, QString &resposta,
                             int &codigo, QString &motivo, const QString &chave,
                             const QString &protocolo, const QString &justificativa,
                             const QString &dataHoraEvento, QString &protocoloEvento,
                             QString &dataHoraRegistro, const QString &, const QString &,
                             const QString &, QString &eventoProcessado)
{
    // Events do not go through schema validation here, so the names and order of these elements
    // rest on this code alone.
    const QString detalhe = TextoNFe()
                                .abre("evCancMDFe")
                                .elemento("descEvento", QStringLiteral("Cancelamento"))
                                .elemento("nProt", protocolo)
                                .elemento("xJust", justificativa)
                                .fecha("evCancMDFe")
                                .texto();
    // The key is trimmed because the pattern in evento accepts nothing but digits.
    evento({autorizador, ambiente, certificado, chave.trimmed(), "110111", "Cancelamento",
            detalhe, dataHoraEvento},
           pedidoTexto, resposta, codigo, motivo, protocoloEvento, dataHoraRegistro,
           eventoProcessado);
}

void MDFe_Util::Encerramento(const QString &autorizador, int ambiente, const QString &certificado,
                             const QString &, QString &saida1, QString &saida2, int &codigo,
                             QString &motivo, const QString &chave, const QString &protocolo,
                             const QString &dataEncerramento, const QString &cUF,
                             const QString &cMun, const QString &dataHoraEvento,
                             QString &protocoloEvento, QString &dataHoraRegistro, const QString &,
                             const QString &, const QString &, QString &eventoProcessado)
{
    // The closing date, state and municipality go in as the caller gives them, with no check or
    // conversion here.
    const QString detalhe = TextoNFe()
                                .abre("evEncMDFe")
                                .elemento("descEvento", QStringLiteral("Encerramento"))
                                .elemento("nProt", protocolo)
                                .elemento("dtEnc", dataEncerramento)
                                .elemento("cUF", cUF)
                                .elemento("cMun", cMun)
                                .fecha("evEncMDFe")
                                .texto();
    // saida1 receives the signed request and saida2 the answer, matching pedidoTexto and resposta
    // in Cancelamento.
    evento({autorizador, ambiente, certificado, chave.trimmed(), "110112", "Encerramento",
            detalhe, dataHoraEvento},
           saida1, saida2, codigo, motivo, protocoloEvento, dataHoraRegistro, eventoProcessado);
}

} // namespace tarvo::nfe
