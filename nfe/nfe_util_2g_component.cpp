#include "nfe/nfe_util_2g_component.h"

#include "framework/core/app_home.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/kelm_ini.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_certificate.h"
#include "nfe/nfe_distribution.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/ret_evento_nfe.h"
#include "nfe/soap_client.h"
#include "nfe/status_servico.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace tarvo::nfe {

namespace {

constexpr int kCertificadoUsavel = 6001;
constexpr int kCertificadoVencido = 6004;
constexpr int kCertificadoAindaNaoValido = 6005;
constexpr int kCertificadoIlegivel = 6006;

constexpr int kAssinado = 5300;
constexpr int kAssinaturaDocumento = 5301;
constexpr int kAssinaturaElemento = 5302;
constexpr int kAssinaturaCertificado = 5303;
constexpr int kAssinaturaFalhou = 5304;
constexpr int kAssinaturaJaAssinado = 5305;

constexpr int kEsquemaValido = 5501;
constexpr int kEsquemaInvalido = 5502;
constexpr int kEsquemaNaoXml = 5503;
constexpr int kEsquemaDesconhecido = 5504;
constexpr int kEsquemaIndisponivel = 5505;

constexpr int kChaveGerada = 5601;
constexpr int kChaveInvalida = 5602;
constexpr int kBarrasGerado = 5701;
constexpr int kBarrasInvalido = 5702;

constexpr int kParametroInvalido = 5401;

constexpr int kFalhaConexao = 5001;
constexpr int kFalhaNomeServidor = 5002;
constexpr int kFalhaTempoEsgotado = 5003;
constexpr int kFalhaTls = 5004;
constexpr int kFalhaCertificadoServidor = 5005;
constexpr int kFalhaCertificadoCliente = 5006;
constexpr int kFalhaArquivoCa = 5007;
constexpr int kFalhaEnvio = 5008;
constexpr int kFalhaRecebimento = 5009;
constexpr int kFalhaRespostaGrande = 5010;
constexpr int kFalhaArquivoCertificado = 5011;
constexpr int kFalhaTransporte = 5017;

constexpr int kRespostaHttp = 5101;
constexpr int kRespostaVazia = 5102;
constexpr int kRespostaNaoXml = 5103;
constexpr int kRespostaFault = 5104;
constexpr int kRespostaSemRetorno = 5105;

constexpr int kSemAutorizador = 5201;
constexpr int kAmbienteInvalido = 5202;
constexpr int kSemEndereco = 5203;
constexpr int kEnderecoInvalido = 5204;
constexpr int kEnderecoSemHttps = 5205;
constexpr int kSemCa = 5206;

constexpr const char *kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
constexpr const char *kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";

const QString kVersaoLeiaute = QStringLiteral("4.00");

// Schema sets by the code the callers pass.
struct EsquemaConhecido {
    int codigo;
    const char *arquivo;
};
constexpr EsquemaConhecido kEsquemas[] = {
    {68, "nfe_v4.00.xsd"},
};

QString falhaWS(int codigo, const QString &detalhe)
{
    const QString base = RetornaMensagemFalhaWS(codigo);
    return detalhe.isEmpty() ? base : base + QStringLiteral(": ") + detalhe;
}

QString falhaParametro(const QString &detalhe)
{
    return QStringLiteral("Falha no tratamento dos pârametros da chamada da DLL: ") + detalhe;
}

bool soDigitos(const QString &text, int tamanho)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return text.size() == tamanho && digits.match(text).hasMatch();
}

bool chaveValida(const QString &chave)
{
    return soDigitos(chave, 44) && DigitoModulo11(chave.left(43)) == chave.right(1).toInt();
}

QString ufDoCodigo(int cUF)
{
    static const char *ufs[] = {"RO", "AC", "AM", "RR", "PA", "AP", "TO", "MA", "PI",
                                "CE", "RN", "PB", "PE", "AL", "SE", "BA", "MG", "ES",
                                "RJ", "SP", "PR", "SC", "RS", "MS", "MT", "GO", "DF"};
    for (const char *uf : ufs)
        if (CodigoUF(QLatin1String(uf)) == cUF)
            return QLatin1String(uf);
    return {};
}

int codigoTransporte(SoapFailure falha)
{
    switch (falha) {
    case SoapFailure::Connection:
        return kFalhaConexao;
    case SoapFailure::HostName:
        return kFalhaNomeServidor;
    case SoapFailure::Timeout:
        return kFalhaTempoEsgotado;
    case SoapFailure::TlsHandshake:
        return kFalhaTls;
    case SoapFailure::ServerCertificate:
        return kFalhaCertificadoServidor;
    case SoapFailure::ClientCertificate:
        return kFalhaCertificadoCliente;
    case SoapFailure::CaFile:
        return kFalhaArquivoCa;
    case SoapFailure::Send:
        return kFalhaEnvio;
    case SoapFailure::Receive:
        return kFalhaRecebimento;
    case SoapFailure::TooLarge:
        return kFalhaRespostaGrande;
    case SoapFailure::InvalidAddress:
        return kEnderecoInvalido;
    case SoapFailure::Other:
        break;
    }
    return kFalhaTransporte;
}

// Services whose body names the WSDL operation around the data element, and answer inside
// "<operação>Response" / "<operação>Result" (the national distribution); the others put the data
// element straight in the body.
const char *operacaoDoServico(const char *servico)
{
    static const struct {
        const char *servico;
        const char *operacao;
    } comOperacao[] = {{"NFeDistribuicaoDFe", "nfeDistDFeInteresse"}};
    for (const auto &s : comOperacao)
        if (qstrcmp(servico, s.servico) == 0)
            return s.operacao;
    return nullptr;
}

QByteArray envelope(const FamiliaServicoFiscal &familia, const char *servico,
                    const QByteArray &mensagem)
{
    const QString ns = QLatin1String(familia.wsdlBase) + QLatin1String(servico);
    if (const char *operacao = operacaoDoServico(servico))
        return EnvelopeSoapOperacaoNFe(operacao, familia.dadosMsg, ns, mensagem);
    return EnvelopeSoapNFe(familia.dadosMsg, ns, mensagem);
}

// SOAP 1.2 carries the operation's action in the content type.
QByteArray acaoSoap(const FamiliaServicoFiscal &familia, const char *servico)
{
    const char *operacao = operacaoDoServico(servico);
    return operacao ? QByteArray(familia.wsdlBase) + servico + '/' + operacao : QByteArray();
}

// Where the ret… element must sit: the operation's Result element, or anywhere in the body.
xmlNode *inicioDoRetorno(xmlNode *corpo, const FamiliaServicoFiscal &familia,
                         const char *servico)
{
    const char *operacao = operacaoDoServico(servico);
    if (!operacao || !corpo)
        return corpo;
    const QByteArray ns = QByteArray(familia.wsdlBase) + servico;
    xmlNode *resposta =
        PrimeiroElementoXml(corpo, (QByteArray(operacao) + "Response").constData(), ns.constData());
    return resposta ? PrimeiroElementoXml(resposta, (QByteArray(operacao) + "Result").constData(),
                                          ns.constData())
                    : nullptr;
}

// The opening of a request of the NF-e layout: its namespace and version.
TextoNFe pedidoNFe(const char *tag, const char *versao)
{
    TextoNFe t;
    t.abre(tag, {{"xmlns", QLatin1String(kNamespaceNFe)}, {"versao", QLatin1String(versao)}});
    return t;
}

// A direct child's text; the ret… elements repeat names (cStat, xMotivo) in nested groups.
QString filho(xmlNode *pai, const char *nome)
{
    if (!pai)
        return {};
    for (xmlNode *c = pai->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST nome) == 0)
            return TextoElementoXml(c).trimmed();
    return {};
}

xmlNode *filhoElemento(xmlNode *pai, const char *nome)
{
    for (xmlNode *c = pai ? pai->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST nome) == 0)
            return c;
    return nullptr;
}

// [início, fim) of the first element `nome` (any prefix) in well-formed text, outside comments,
// CDATA and processing instructions; empty when there is none.
QByteArray recortaElemento(const QByteArray &t, const QByteArray &nome)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    qsizetype inicio = -1;
    int profundidade = 0;
    QByteArray qualificado;
    auto pula = [&](qsizetype from, const char *fim) {
        const qsizetype at = t.indexOf(fim, from);
        return at < 0 ? n : at + qsizetype(qstrlen(fim));
    };
    while (i < n) {
        const qsizetype lt = t.indexOf('<', i);
        if (lt < 0 || lt + 1 >= n)
            break;
        if (t.mid(lt, 4) == "<!--") {
            i = pula(lt + 4, "-->");
            continue;
        }
        if (t.mid(lt, 9) == "<![CDATA[") {
            i = pula(lt + 9, "]]>");
            continue;
        }
        if (t.at(lt + 1) == '?') {
            i = pula(lt + 2, "?>");
            continue;
        }
        if (t.at(lt + 1) == '!') {
            i = pula(lt + 2, ">");
            continue;
        }
        const bool fechamento = t.at(lt + 1) == '/';
        qsizetype e = lt + (fechamento ? 2 : 1);
        const qsizetype s = e;
        while (e < n && !QChar::isSpace(uchar(t.at(e))) && t.at(e) != '>' && t.at(e) != '/')
            ++e;
        const QByteArray tag = t.mid(s, e - s);
        qsizetype g = e;
        char aspas = 0;
        for (; g < n; ++g) {
            const char c = t.at(g);
            if (aspas) {
                if (c == aspas)
                    aspas = 0;
            } else if (c == '"' || c == '\'') {
                aspas = c;
            } else if (c == '>') {
                break;
            }
        }
        if (g >= n)
            break;
        const bool vazio = !fechamento && t.at(g - 1) == '/';
        const QByteArray local = tag.mid(tag.indexOf(':') + 1);
        if (local == nome) {
            if (inicio < 0 && !fechamento) {
                inicio = lt;
                qualificado = tag;
                if (vazio)
                    return t.mid(lt, g + 1 - lt);
                profundidade = 1;
            } else if (inicio >= 0 && tag == qualificado) {
                if (fechamento && --profundidade == 0)
                    return t.mid(inicio, g + 1 - inicio);
                if (!fechamento && !vazio)
                    ++profundidade;
            }
        }
        i = g + 1;
    }
    return {};
}

bool ehUtf8(const xmlDoc *doc)
{
    if (!doc->encoding)
        return true;
    const QByteArray enc = QByteArray(reinterpret_cast<const char *>(doc->encoding)).toLower();
    return enc == "utf-8" || enc == "utf8";
}

// The ret… element as it arrived; rebuilt by libxml2 (namespaces carried over, UTF-8) only when
// the bytes cannot stand alone: another encoding, or a namespace declared on an ancestor.
QByteArray textoDoRetorno(const QByteArray &body, const DocumentoXml &doc, xmlNode *ret,
                          const char *ns)
{
    if (ehUtf8(doc.doc())) {
        const QByteArray cut =
            recortaElemento(body, QByteArray(reinterpret_cast<const char *>(ret->name)));
        const DocumentoXml sozinho = DocumentoXml::le(cut);
        xmlNode *raiz = sozinho.raiz();
        if (raiz && xmlStrcmp(raiz->name, ret->name) == 0 && raiz->ns &&
            xmlStrcmp(raiz->ns->href, BAD_CAST ns) == 0)
            return cut;
    }
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> copia(xmlNewDoc(BAD_CAST "1.0"), &xmlFreeDoc);
    xmlNode *no = xmlDocCopyNode(ret, copia.get(), 1);
    if (!no)
        return {};
    xmlDocSetRootElement(copia.get(), no);
    xmlReconciliateNs(copia.get(), no);
    return SerializaElementoXml(no);
}

QString faultTexto(xmlNode *fault)
{
    QString texto = TextoElementoXml(PrimeiroElementoXml(fault, "Text")).trimmed();
    if (texto.isEmpty())
        texto = TextoElementoXml(PrimeiroElementoXml(fault, "faultstring")).trimmed();
    return texto.isEmpty() ? QStringLiteral("falha SOAP sem descrição") : texto;
}

// Strips a BOM and the XML declaration, and turns a document in another encoding into UTF-8;
// everything else stays byte for byte, so the signatures inside still hold.
bool mensagemDoLote(const QByteArray &lote, QByteArray &mensagem, QString &erro)
{
    const DocumentoXml doc = DocumentoXml::le(lote);
    if (!doc.valido()) {
        erro = QStringLiteral("o lote não é um XML válido: ") + doc.erro();
        return false;
    }
    if (xmlStrcmp(doc.raiz()->name, BAD_CAST "enviNFe") != 0) {
        erro = QStringLiteral("o lote não é um enviNFe");
        return false;
    }
    QByteArray bytes = lote;
    if (!ehUtf8(doc.doc())) {
        QStringDecoder decoder(reinterpret_cast<const char *>(doc.doc()->encoding));
        if (!decoder.isValid()) {
            erro = QStringLiteral("codificação do lote não suportada");
            return false;
        }
        bytes = QString(decoder(lote)).toUtf8();
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    bytes = bytes.trimmed();
    if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        bytes = bytes.mid(end + 2).trimmed();
    }
    mensagem = bytes;
    return true;
}

// dhEvento with the UTC offset: taken as given when it has one; "yyyy-MM-dd hh:mm:ss" (one or
// two blanks, or a 'T') gets the offset of the key's state at that moment.
QString dhEventoComFuso(const QString &texto, const QString &chave)
{
    static const QRegularExpression comFuso(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}[+-]\\d{2}:\\d{2}$"));
    static const QRegularExpression semFuso(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})(?:T| {1,2})(\\d{2}:\\d{2}:\\d{2})$"));
    const QString t = texto.trimmed();
    if (comFuso.match(t).hasMatch())
        return t;
    const QRegularExpressionMatch m = semFuso.match(t);
    if (!m.hasMatch())
        return {};
    const QDateTime quando =
        QDateTime::fromString(m.captured(1) + QLatin1Char('T') + m.captured(2), Qt::ISODate);
    if (!quando.isValid())
        return {};
    return DataHoraFusoNFe(quando, ufDoCodigo(chave.left(2).toInt()));
}

QString grupos(const QString &digits)
{
    QStringList parts;
    for (qsizetype i = 0; i < digits.size(); i += 4)
        parts << digits.mid(i, 4);
    return parts.join(QLatin1Char(' '));
}

QString absoluto(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return homePath(path);
}

} // namespace

namespace {

// A status-like answer: the failure's code, or the ret… element's cStat with its xMotivo.
int cStatDaResposta(const NFe_Util_2G::Chamada &c, QString &resposta, QString &mensagem)
{
    if (c.codigo) {
        mensagem = c.falha;
        return c.codigo;
    }
    resposta = QString::fromUtf8(c.retorno);
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    bool ok = false;
    const int cStat = filho(ret.raiz(), "cStat").toInt(&ok);
    if (!ok) {
        mensagem = falhaWS(kRespostaSemRetorno, QStringLiteral("resposta sem cStat"));
        return kRespostaSemRetorno;
    }
    mensagem = filho(ret.raiz(), "xMotivo");
    return cStat;
}

} // namespace

QString PastaEsquemasInstalada(const char *instalada, const char *fonte, const char *arquivo)
{
    if (QCoreApplication::instance()) {
        const QString pasta =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../") +
                            QLatin1String(instalada));
        if (QFileInfo(pasta + QLatin1Char('/') + QLatin1String(arquivo)).isFile())
            return pasta;
    }
    return QString::fromUtf8(fonte);
}

QString PastaEsquemasPadrao()
{
    return PastaEsquemasInstalada(TARVO_NFE_SCHEMAS_INSTALADOS, TARVO_NFE_SCHEMAS, "nfe_v4.00.xsd");
}

ConfiguracaoNFeUtil LeConfiguracaoNFeUtil()
{
    ConfiguracaoNFeUtil cfg;
    cfg.pastaEsquemas = PastaEsquemasPadrao();
    const QString file = homePath(QStringLiteral("KELM.INI"));
    const db::KelmIni ini = db::KelmIni::load(file);
    const QString nfe = QStringLiteral("NFE");
    const QString secao = QStringLiteral("NFE_AUTORIZADORES");

    // KelmIni reads values by name; the names of this section are read from its text.
    bool dentro = false;
    for (QString linha : QString::fromUtf8(ini.toBytes()).split(QLatin1Char('\n'))) {
        linha = linha.trimmed();
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            dentro =
                linha.mid(1, linha.size() - 2).trimmed().compare(secao, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = linha.indexOf(QLatin1Char('='));
        if (!dentro || eq <= 0 || linha.startsWith(QLatin1Char(';')))
            continue;
        const QString chave = linha.left(eq).trimmed();
        const QString valor = ini.readString(secao, chave, QString()).trimmed();
        if (!valor.isEmpty())
            cfg.enderecos.insert(chave, valor);
    }
    cfg.caAutorizadores =
        absoluto(ini.readString(nfe, QStringLiteral("CA_AUTORIZADORES"), QString()).trimmed());
    const QString esquemas = ini.readString(nfe, QStringLiteral("ESQUEMAS"), QString()).trimmed();
    if (!esquemas.isEmpty())
        cfg.pastaEsquemas = absoluto(esquemas);
    const int timeout = ini.readInteger(nfe, QStringLiteral("TIMEOUT"), 30);
    cfg.timeoutSegundos = timeout > 0 ? timeout : 30;
    const QString certificados =
        ini.readString(nfe, QStringLiteral("CERTIFICADOS"), QString()).trimmed();
    cfg.pastaCertificados =
        absoluto(certificados.isEmpty() ? QStringLiteral("Certificados") : certificados);
    return cfg;
}

NFe_Util_2G::NFe_Util_2G(ConfiguracaoNFeUtil configuracao) : cfg_(std::move(configuracao)) {}

QString NFe_Util_2G::senha(const QString &certificado) const
{
    return cfg_.senhaCertificado ? cfg_.senhaCertificado(certificado) : QString();
}

int NFe_Util_2G::LocalizarCertificado(QString &certificado, QString &mensagem, QString &titular,
                                      QString &emissor, QString &numeroSerie, QString &validoDe,
                                      QString &cnpj, QString &validoAte)
{
    mensagem.clear();
    titular.clear();
    emissor.clear();
    numeroSerie.clear();
    validoDe.clear();
    cnpj.clear();
    validoAte.clear();
    const QString path = certificado.trimmed();
    CertificadoA1 cert;
    try {
        cert = LeCertificadoA1(path, senha(path));
    } catch (const Error &e) {
        mensagem = e.message();
        return kCertificadoIlegivel;
    }
    titular = cert.titular;
    emissor = cert.emissor;
    numeroSerie = cert.numeroSerie;
    validoDe = cert.validoDe.isValid()
                   ? cert.validoDe.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                   : QString();
    validoAte = cert.ValidadeTexto();
    const QString possivel = cert.titular.section(QLatin1Char(':'), -1).trimmed();
    if (cert.titular.contains(QLatin1Char(':')) && soDigitos(possivel, 14))
        cnpj = possivel;

    const QDateTime agora = QDateTime::currentDateTime();
    if (cert.validoAte.isValid() && cert.validoAte < agora) {
        mensagem = QStringLiteral("Certificado digital vencido em ") + validoAte + QLatin1Char('.');
        return kCertificadoVencido;
    }
    if (cert.validoDe.isValid() && cert.validoDe > agora) {
        mensagem = QStringLiteral("Certificado digital válido somente a partir de ") + validoDe +
                   QLatin1Char('.');
        return kCertificadoAindaNaoValido;
    }
    mensagem = QStringLiteral("Certificado digital válido até ") + validoAte + QLatin1Char('.');
    return kCertificadoUsavel;
}

QByteArray NFe_Util_2G::AssinarDocumento(const QByteArray &documento, const QString &grupo,
                                         const QString &certificado, int &status, QString &mensagem)
{
    const QString path = certificado.trimmed();
    try {
        const QByteArray assinado = AssinaElementoXml(documento, grupo, path, senha(path));
        status = kAssinado;
        mensagem = QStringLiteral("Documento assinado com sucesso.");
        return assinado;
    } catch (const ErroAssinaturaXml &e) {
        using Motivo = ErroAssinaturaXml::Motivo;
        switch (e.motivo()) {
        case Motivo::Documento:
            status = kAssinaturaDocumento;
            break;
        case Motivo::Elemento:
            status = kAssinaturaElemento;
            break;
        case Motivo::JaAssinado:
            status = kAssinaturaJaAssinado;
            break;
        case Motivo::Certificado:
            status = kAssinaturaCertificado;
            break;
        case Motivo::Assinatura:
            status = kAssinaturaFalhou;
            break;
        }
        mensagem = e.message();
    } catch (const Error &e) {
        status = kAssinaturaFalhou;
        mensagem = e.message();
    }
    return {};
}

int NFe_Util_2G::ValidarEsquema(const QByteArray &documento, int codigo, QString &mensagem,
                                QString &numero, QString &detalhe)
{
    mensagem.clear();
    numero.clear();
    detalhe.clear();
    const char *arquivo = nullptr;
    for (const EsquemaConhecido &e : kEsquemas)
        if (e.codigo == codigo)
            arquivo = e.arquivo;
    if (!arquivo) {
        mensagem = QStringLiteral("Código de esquema desconhecido: %1.").arg(codigo);
        numero = QString::number(kEsquemaDesconhecido);
        return kEsquemaDesconhecido;
    }
    const ValidacaoEsquema v =
        ValidaEsquemaXml(documento, QDir(cfg_.pastaEsquemas).filePath(QLatin1String(arquivo)));
    mensagem = v.situacao == ValidacaoEsquema::Situacao::Valido
                   ? QStringLiteral("Documento válido.")
                   : v.mensagem;
    numero = v.numero ? QString::number(v.numero) : QString();
    detalhe = v.detalhe;
    switch (v.situacao) {
    case ValidacaoEsquema::Situacao::Valido:
        return kEsquemaValido;
    case ValidacaoEsquema::Situacao::Invalido:
        return kEsquemaInvalido;
    case ValidacaoEsquema::Situacao::NaoEhXml:
        return kEsquemaNaoXml;
    case ValidacaoEsquema::Situacao::EsquemaIndisponivel:
        break;
    }
    return kEsquemaIndisponivel;
}

int NFe_Util_2G::GerarChaveAcesso(const QString &cUF, const QString &ano, const QString &mes,
                                  const QString &cnpj, const QString &modelo, const QString &serie,
                                  const QString &numero, const QString &tipoEmissao,
                                  const QString &cnpjChave, QString &mensagem, QString &cNF,
                                  QString &cDV, QString &chave)
{
    mensagem.clear();
    cNF.clear();
    cDV.clear();
    chave.clear();
    const QString emitente = cnpjChave.trimmed().isEmpty() ? cnpj : cnpjChave;
    try {
        const ChaveAcessoNFe k = MontaChaveAcessoNFe(cUF, ano, mes, emitente, modelo, serie, numero,
                                                     tipoEmissao, SorteiaCodigoNumericoNFe(numero));
        cNF = k.cNF;
        cDV = QString::number(k.cDV);
        chave = k.chave;
        mensagem = QStringLiteral("Chave de acesso gerada.");
        return kChaveGerada;
    } catch (const Error &e) {
        mensagem = e.message();
        return kChaveInvalida;
    }
}

int NFe_Util_2G::GerarCodigoBarrasContingencia(const QString &cUF, int tipoEmissao,
                                               const QString &cnpj, double total, int icmsProprio,
                                               int icmsST, const QDateTime &emissao,
                                               QString &codigoBarras, QString &texto)
{
    try {
        codigoBarras = CodigoBarrasContingenciaNFe(cUF, tipoEmissao, cnpj, total, icmsProprio,
                                                   icmsST, emissao.date());
        texto = grupos(codigoBarras);
        return kBarrasGerado;
    } catch (const Error &e) {
        codigoBarras.clear();
        texto = e.message();
        return kBarrasInvalido;
    }
}

RespostaServicoFiscal ChamaServicoFiscal(const ConfiguracaoNFeUtil &cfg_,
                                         const FamiliaServicoFiscal &familia,
                                         const QString &autorizador, int ambiente,
                                         const char *servico, const char *retorno,
                                         const QString &certificado, const QByteArray &mensagem)
{
    RespostaServicoFiscal out;
    auto falha = [&out](int codigo, const QString &detalhe) {
        out.codigo = codigo;
        out.falha = falhaWS(codigo, detalhe);
        return out;
    };

    const QString aut = autorizador.trimmed().toUpper();
    if (aut.isEmpty())
        return falha(kSemAutorizador, QStringLiteral("autorizador não informado"));
    if (ambiente != 1 && ambiente != 2)
        return falha(kAmbienteInvalido, QStringLiteral("ambiente %1").arg(ambiente));
    const QString chave = aut + QLatin1Char('.') + QString::number(ambiente) + QLatin1Char('.') +
                          QLatin1String(servico);
    QString endereco = cfg_.enderecos.value(chave);
    for (auto it = cfg_.enderecos.cbegin(); endereco.isEmpty() && it != cfg_.enderecos.cend(); ++it)
        if (it.key().trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            endereco = it.value();
    endereco = endereco.trimmed();
    if (endereco.isEmpty())
        return falha(kSemEndereco, QStringLiteral("sem endereço para ") + chave);
    const QUrl url(endereco, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return falha(kEnderecoInvalido, endereco);
    const QString scheme = url.scheme().toLower();
    const bool https = scheme == QLatin1String("https");
    // Plain http only to the loopback fake of the tests.
    if (!https && !(scheme == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1")))
        return falha(kEnderecoSemHttps, endereco);
    if (https && cfg_.caAutorizadores.trimmed().isEmpty())
        return falha(kSemCa, QStringLiteral("arquivo das autoridades certificadoras dos "
                                            "autorizadores não configurado"));

    const QString cert = certificado.trimmed();
    SoapOptions options;
    options.timeoutMs = qMax(1, PrazoServicoNFeSegundos(cfg_.timeoutSegundos)) * 1000;
    options.connectTimeoutMs = qMin(options.timeoutMs, 10000);
    if (https) {
        if (cert.isEmpty() || !QFileInfo(cert).isFile())
            return falha(kFalhaArquivoCertificado,
                         QStringLiteral("certificado digital não encontrado: ") + cert);
        options.caFile = cfg_.caAutorizadores.trimmed();
        options.clientCertificate = cert;
        options.clientPassword = cfg_.senhaCertificado ? cfg_.senhaCertificado(cert) : QString();
        CarregaProvedoresOpenSsl();
    }

    SoapResponse resposta;
    try {
        const QByteArray corpoPedido = envelope(familia, servico, mensagem);
        resposta = cfg_.transporte
                       ? cfg_.transporte(url, corpoPedido, acaoSoap(familia, servico), options)
                       : soapPost(url, corpoPedido, acaoSoap(familia, servico), options);
    } catch (const SoapError &e) {
        return falha(codigoTransporte(e.failure()), e.message());
    } catch (const Error &e) {
        return falha(kFalhaTransporte, e.message());
    }

    const DocumentoXml doc = DocumentoXml::le(resposta.body);
    xmlNode *corpo = doc.raiz();
    xmlNode *fault = corpo ? PrimeiroElementoXml(corpo, "Fault", kSoap12) : nullptr;
    if (corpo && !fault)
        fault = PrimeiroElementoXml(corpo, "Fault", kSoap11);
    if (resposta.status != 200)
        return falha(
            kRespostaHttp,
            QStringLiteral("o serviço respondeu com o código HTTP %1").arg(resposta.status) +
                (fault ? QStringLiteral(" (") + faultTexto(fault) + QLatin1Char(')') : QString()));
    if (resposta.body.trimmed().isEmpty())
        return falha(kRespostaVazia, QStringLiteral("resposta vazia"));
    if (!doc.valido())
        return falha(kRespostaNaoXml, QStringLiteral("a resposta não é um XML: ") + doc.erro());
    if (fault)
        return falha(kRespostaFault, faultTexto(fault));
    xmlNode *ret = nullptr;
    if (xmlNode *inicio = inicioDoRetorno(corpo, familia, servico))
        ret = PrimeiroElementoXml(inicio, retorno, familia.namespaceDocumento);
    if (!ret)
        return falha(kRespostaSemRetorno,
                     QStringLiteral("a resposta não traz o elemento ") + QLatin1String(retorno));
    out.retorno = textoDoRetorno(resposta.body, doc, ret, familia.namespaceDocumento);
    if (out.retorno.isEmpty())
        return falha(kRespostaSemRetorno,
                     QStringLiteral("não foi possível ler o elemento ") + QLatin1String(retorno));
    return out;
}

NFe_Util_2G::Chamada NFe_Util_2G::chamaServico(const QString &autorizador, int ambiente,
                                               const char *servico, const char *retorno,
                                               const QString &certificado,
                                               const QByteArray &mensagem) const
{
    static const FamiliaServicoFiscal nfe{kNamespaceNFe, "http://www.portalfiscal.inf.br/nfe/wsdl/",
                                          "nfeDadosMsg"};
    const RespostaServicoFiscal r =
        ChamaServicoFiscal(cfg_, nfe, autorizador, ambiente, servico, retorno, certificado, mensagem);
    return {r.codigo, r.falha, r.retorno};
}

int NFe_Util_2G::ConsultarStatusServico(const QString &autorizador, const QString &uf, int ambiente,
                                        const QString &certificado, const QString &versao,
                                        QString &enviado, QString &resposta, QString &mensagem, int,
                                        int, int)
{
    enviado.clear();
    resposta.clear();
    mensagem.clear();
    const int cUF = CodigoUF(uf);
    if (cUF == 0 || (!versao.trimmed().isEmpty() && versao.trimmed() != kVersaoLeiaute)) {
        mensagem = falhaParametro(cUF == 0 ? QStringLiteral("UF inválida: ") + uf
                                           : QStringLiteral("versão não suportada: ") + versao);
        return kParametroInvalido;
    }
    const QByteArray pedido = pedidoNFe("consStatServ", "4.00")
                                  .elemento("tpAmb", QString::number(ambiente))
                                  .elemento("cUF", QString::number(cUF))
                                  .elemento("xServ", QStringLiteral("STATUS"))
                                  .fecha("consStatServ")
                                  .utf8();
    enviado = QString::fromUtf8(pedido);
    const Chamada c = chamaServico(autorizador, ambiente, "NFeStatusServico4", "retConsStatServ",
                                   certificado, pedido);
    return cStatDaResposta(c, resposta, mensagem);
}

int NFe_Util_2G::TransmitirLote(const QString &autorizador, int ambiente,
                                const QString &certificado, const QString &versao,
                                const QByteArray &lote, int, QString &resposta, QString &mensagem,
                                QString &recibo, QString &dhRecbto, QString &tMed, int, int, int)
{
    resposta.clear();
    mensagem.clear();
    recibo.clear();
    dhRecbto.clear();
    tMed.clear();
    QByteArray corpo;
    QString erro;
    if (!versao.trimmed().isEmpty() && versao.trimmed() != kVersaoLeiaute)
        erro = QStringLiteral("versão não suportada: ") + versao;
    else
        mensagemDoLote(lote, corpo, erro);
    if (!erro.isEmpty()) {
        mensagem = falhaParametro(erro);
        return kParametroInvalido;
    }
    const Chamada c =
        chamaServico(autorizador, ambiente, "NFeAutorizacao4", "retEnviNFe", certificado, corpo);
    const int cStat = cStatDaResposta(c, resposta, mensagem);
    if (c.codigo || cStat == kRespostaSemRetorno)
        return cStat;
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    dhRecbto = filho(ret.raiz(), "dhRecbto");
    xmlNode *infRec = filhoElemento(ret.raiz(), "infRec");
    recibo = filho(infRec, "nRec");
    tMed = filho(infRec, "tMed");
    return cStat;
}

QString NFe_Util_2G::ConsultarRecibo(const QString &autorizador, int ambiente,
                                     const QString &certificado, const QString &versao,
                                     QString &enviado, QString &cStat, QString &mensagem,
                                     const QString &recibo, QString &saida1, QString &saida2, int,
                                     int, int)
{
    enviado.clear();
    cStat.clear();
    mensagem.clear();
    saida1 = recibo.trimmed();
    saida2.clear();
    const QString nRec = recibo.trimmed();
    if (!soDigitos(nRec, 15) ||
        (!versao.trimmed().isEmpty() && versao.trimmed() != kVersaoLeiaute)) {
        mensagem = falhaParametro(!soDigitos(nRec, 15)
                                      ? QStringLiteral("número de recibo inválido: ") + nRec
                                      : QStringLiteral("versão não suportada: ") + versao);
        return {};
    }
    const QByteArray pedido = pedidoNFe("consReciNFe", "4.00")
                                  .elemento("tpAmb", QString::number(ambiente))
                                  .elemento("nRec", nRec)
                                  .fecha("consReciNFe")
                                  .utf8();
    enviado = QString::fromUtf8(pedido);
    const Chamada c = chamaServico(autorizador, ambiente, "NFeRetAutorizacao4", "retConsReciNFe",
                                   certificado, pedido);
    if (c.codigo) {
        mensagem = c.falha;
        return {};
    }
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    cStat = filho(ret.raiz(), "cStat");
    mensagem = filho(ret.raiz(), "xMotivo");
    return QString::fromUtf8(c.retorno);
}

QString NFe_Util_2G::EnviarEventoCancelamento(const QString &autorizador, int ambiente,
                                              const QString &certificado, const QString &versao,
                                              QString &mensagemEnviada, QString &resposta,
                                              QString &numero, QString &erro, const QString &chave,
                                              const QString &protocolo,
                                              const QString &justificativa,
                                              const QString &dataHoraEvento, QString &nProt,
                                              QString &dhRegEvento, int, int, int, QString &xMotivo)
{
    mensagemEnviada.clear();
    resposta.clear();
    numero.clear();
    erro.clear();
    nProt.clear();
    dhRegEvento.clear();
    xMotivo.clear();

    const QString ch = chave.trimmed();
    const QString prot = protocolo.trimmed();
    // One line: the layout's xJust takes no line breaks.
    const QString just = justificativa.simplified();
    const QString quando = dhEventoComFuso(dataHoraEvento, ch);
    QString invalido;
    if (!chaveValida(ch))
        invalido = QStringLiteral("chave de acesso inválida: ") + ch;
    else if (!soDigitos(prot, 15))
        invalido = QStringLiteral("protocolo de autorização inválido: ") + prot;
    else if (just.size() < 15 || just.size() > 255)
        invalido = QStringLiteral("a justificativa deve ter de 15 a 255 caracteres");
    else if (quando.isEmpty())
        invalido = QStringLiteral("data e hora do evento inválidas: ") + dataHoraEvento;
    else if (ambiente != 1 && ambiente != 2)
        invalido = QStringLiteral("ambiente inválido: %1").arg(ambiente);
    else if (!versao.trimmed().isEmpty() && versao.trimmed() != kVersaoLeiaute)
        invalido = QStringLiteral("versão não suportada: ") + versao;
    if (!invalido.isEmpty()) {
        erro = falhaParametro(invalido);
        return {};
    }

    const QString id = QStringLiteral("ID110111") + ch + QStringLiteral("01");
    const QByteArray evento = pedidoNFe("evento", "1.00")
                                  .abre("infEvento", {{"Id", id}})
                                  .elemento("cOrgao", ch.left(2))
                                  .elemento("tpAmb", QString::number(ambiente))
                                  .elemento("CNPJ", ch.mid(6, 14))
                                  .elemento("chNFe", ch)
                                  .elemento("dhEvento", quando)
                                  .elemento("tpEvento", QStringLiteral("110111"))
                                  .elemento("nSeqEvento", QStringLiteral("1"))
                                  .elemento("verEvento", QStringLiteral("1.00"))
                                  .abre("detEvento", {{"versao", QStringLiteral("1.00")}})
                                  .elemento("descEvento", QStringLiteral("Cancelamento"))
                                  .elemento("nProt", prot)
                                  .elemento("xJust", just)
                                  .fecha("detEvento")
                                  .fecha("infEvento")
                                  .fecha("evento")
                                  .utf8();
    int status = 0;
    QString falhaAssinatura;
    const QByteArray assinado =
        AssinarDocumento(evento, QStringLiteral("infEvento"), certificado, status, falhaAssinatura);
    if (status != kAssinado) {
        erro = falhaAssinatura;
        return {};
    }
    // Milliseconds since 2020 fit the 15 digits of idLote for centuries.
    const qint64 idLote = QDateTime::currentMSecsSinceEpoch() -
                          QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // The signed event goes in as signed, byte for byte.
    const QByteArray pedido =
        pedidoNFe("envEvento", "1.00").elemento("idLote", QString::number(idLote)).utf8() +
        assinado + TextoNFe().fecha("envEvento").utf8();
    mensagemEnviada = QString::fromUtf8(pedido);

    const Chamada c = chamaServico(autorizador, ambiente, "NFeRecepcaoEvento4", "retEnvEvento",
                                   certificado, pedido);
    if (c.codigo) {
        erro = c.falha;
        return {};
    }
    resposta = QString::fromUtf8(c.retorno);
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    xmlNode *infEvento = PrimeiroElementoXml(filhoElemento(ret.raiz(), "retEvento"), "infEvento");
    numero = infEvento ? filho(infEvento, "cStat") : filho(ret.raiz(), "cStat");
    xMotivo = infEvento ? filho(infEvento, "xMotivo") : filho(ret.raiz(), "xMotivo");
    nProt = filho(infEvento, "nProt");
    dhRegEvento = filho(infEvento, "dhRegEvento");
    return resposta;
}

int NFe_Util_2G::ConsultarSituacaoNFe(const QString &autorizador, int ambiente,
                                      const QString &certificado, const QString &versao,
                                      QString &enviado, QString &resposta, QString &mensagem,
                                      const QString &chave, int, int, int)
{
    enviado.clear();
    resposta.clear();
    mensagem.clear();
    const QString ch = chave.trimmed();
    if (!chaveValida(ch) || (!versao.trimmed().isEmpty() && versao.trimmed() != kVersaoLeiaute)) {
        mensagem =
            falhaParametro(!chaveValida(ch) ? QStringLiteral("chave de acesso inválida: ") + ch
                                            : QStringLiteral("versão não suportada: ") + versao);
        return kParametroInvalido;
    }
    const QByteArray pedido = pedidoNFe("consSitNFe", "4.00")
                                  .elemento("tpAmb", QString::number(ambiente))
                                  .elemento("xServ", QStringLiteral("CONSULTAR"))
                                  .elemento("chNFe", ch)
                                  .fecha("consSitNFe")
                                  .utf8();
    enviado = QString::fromUtf8(pedido);
    const Chamada c = chamaServico(autorizador, ambiente, "NFeConsultaProtocolo4", "retConsSitNFe",
                                   certificado, pedido);
    return cStatDaResposta(c, resposta, mensagem);
}

void NFe_Util_2G::GeraChaveAcesso2G(const QString &cUF, const QString &ano, const QString &mes,
                                    const QString &cnpj, const QString &modelo,
                                    const QString &serie, const QString &numero,
                                    const QString &tipoEmissao, const QString &cnpjChave,
                                    QString &mensagem, QString &cNF, QString &cDV, QString &chave,
                                    int &status)
{
    status = GerarChaveAcesso(cUF, ano, mes, cnpj, modelo, serie, numero, tipoEmissao, cnpjChave,
                              mensagem, cNF, cDV, chave);
}

namespace {

constexpr int kDistribuicaoAutorizada = 6201;
constexpr int kDistribuicaoSemProtocolo = 6202;
constexpr int kDistribuicaoDocumento = 6203;
constexpr int kDistribuicaoOutroDocumento = 6204;
constexpr int kDistribuicaoDenegada = 6216;
constexpr int kDistribuicaoCancelada = 6217;

constexpr int kEventoRegistrado = 135;

// The protocol query's cStat as the distribution's status; 0: no document can be made.
int statusDistribuicao(int cStat)
{
    switch (cStat) {
    case 100:
    case 150:
        return kDistribuicaoAutorizada;
    case 110:
    case 301:
    case 302:
    case 303:
        return kDistribuicaoDenegada;
    case 101:
    case 151:
    case 155:
        return kDistribuicaoCancelada;
    default:
        return 0;
    }
}

// The infProt of the key among the answer's protNFe elements; null when none.
xmlNode *infProtDaChave(xmlNode *ret, const QString &chave)
{
    for (xmlNode *c = ret ? ret->children : nullptr; c; c = c->next) {
        xmlNode *inf = c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST "protNFe") == 0
                           ? filhoElemento(c, "infProt")
                           : nullptr;
        if (inf && filho(inf, "chNFe") == chave)
            return inf;
    }
    return nullptr;
}

// The callers read the signed file one byte to a character; text of real characters is taken
// as such. A real text whose characters all fit a byte and happen to spell UTF-8 does not occur.
QByteArray bytesDoDocumento(const QString &documento)
{
    const bool umBytePorCaractere = std::all_of(documento.cbegin(), documento.cend(),
                                                [](QChar c) { return c.unicode() <= 0xFF; });
    if (umBytePorCaractere) {
        const QByteArray bytes = documento.toLatin1();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString texto = utf8.decode(bytes);
        if (!utf8.hasError() && !texto.isEmpty())
            return bytes;
    }
    return documento.toUtf8();
}

// Conditions of use of the correction letter, as the national layout fixes them.
const QString kCondicaoUsoCCe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 "
    "de dezembro de 1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de "
    "documento fiscal, desde que o erro nao esteja relacionado com: I - as variaveis que "
    "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, "
    "quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");

} // namespace

void NFe_Util_2G::ConsultaDistribuicaoNFe2G(const QString &autorizador, QString &documento,
                                            const QString &certificado, const QString &,
                                            const QString &, const QString &, QString &saida1,
                                            QString &saida2, int &status, QString &erro,
                                            QString &distribuicao)
{
    saida1.clear();
    saida2.clear();
    erro.clear();
    distribuicao.clear();
    const QByteArray assinado = bytesDoDocumento(documento);
    const DocumentoXml doc = DocumentoXml::le(assinado);
    xmlNode *infNFe =
        doc.valido() ? PrimeiroElementoXml(doc.raiz(), "infNFe", kNamespaceNFe) : nullptr;
    const QString chave = AtributoXml(infNFe, "Id").mid(3);
    xmlNode *ide = filhoElemento(infNFe, "ide");
    const int ambiente = filho(ide, "tpAmb").toInt();
    xmlNode *digest =
        doc.valido() ? PrimeiroElementoXml(doc.raiz(), "DigestValue", kNamespaceXmlDsig) : nullptr;
    if (!infNFe || !chaveValida(chave) || (ambiente != 1 && ambiente != 2) || !digest) {
        status = kDistribuicaoDocumento;
        erro = !doc.valido() ? QStringLiteral("O documento não é um XML: ") + doc.erro()
                             : QStringLiteral("O documento não é uma NF-e assinada.");
        return;
    }
    const QByteArray pedido = pedidoNFe("consSitNFe", "4.00")
                                  .elemento("tpAmb", QString::number(ambiente))
                                  .elemento("xServ", QStringLiteral("CONSULTAR"))
                                  .elemento("chNFe", chave)
                                  .fecha("consSitNFe")
                                  .utf8();
    saida1 = QString::fromUtf8(pedido);
    const Chamada c = chamaServico(autorizador, ambiente, "NFeConsultaProtocolo4", "retConsSitNFe",
                                   certificado, pedido);
    QString motivo;
    const int cStat = cStatDaResposta(c, saida2, motivo);
    if (c.codigo || cStat == kRespostaSemRetorno) {
        status = cStat;
        erro = motivo;
        return;
    }
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    xmlNode *infProt = infProtDaChave(ret.raiz(), chave);
    status = statusDistribuicao(cStat);
    if (!status || !infProt) {
        status = kDistribuicaoSemProtocolo;
        erro = QStringLiteral("Protocolo da NF-e não encontrado (%1 - %2).").arg(cStat).arg(motivo);
        return;
    }
    // A protocol whose digest is not the document's belongs to another issue of the same key.
    if (filho(infProt, "digVal") != TextoElementoXml(digest).trimmed()) {
        status = kDistribuicaoOutroDocumento;
        erro = QStringLiteral("O protocolo da NF-e é de outro documento (digVal diferente).");
        return;
    }
    distribuicao = QString::fromUtf8(MontaNFeProc(assinado, SerializaElementoXml(infProt)));
}

namespace {

// The codes that register a correction letter.
bool cartaRegistrada(int cStat)
{
    return cStat == kEventoRegistrado || cStat == 136;
}

} // namespace

QString NFe_Util_2G::EnviaCCe2G(QString &autorizador, int &ambiente, QString &certificado,
                                const QString &versao, QString &saida1, QString &saida2,
                                int &status, QString &mensagem, const QString &chave,
                                const QString &correcao, int &acentuado, int sequencia,
                                QString &dataHoraEvento, QString &protocolo,
                                QString &dataHoraProtocolo, const QString &, const QString &,
                                const QString &)
{
    saida1.clear();
    saida2.clear();
    status = 0;
    mensagem.clear();
    protocolo.clear();
    dataHoraProtocolo.clear();

    const QString ch = chave.trimmed();
    // One line: the layout's xCorrecao takes no line breaks.
    QString texto = correcao.simplified();
    if (acentuado == 0) {
        const QString semAcentos = RetiraAcentos(texto);
        acentuado = semAcentos != texto ? 1 : 0;
        texto = semAcentos;
    }
    const QString quando = dhEventoComFuso(dataHoraEvento, ch);
    QString invalido;
    if (!chaveValida(ch))
        invalido = QStringLiteral("chave de acesso inválida: ") + ch;
    else if (texto.size() < 15 || texto.size() > 1000)
        invalido = QStringLiteral("a correção deve ter de 15 a 1000 caracteres");
    else if (sequencia < 1 || sequencia > 20)
        invalido = QStringLiteral("sequência do evento inválida: %1").arg(sequencia);
    else if (quando.isEmpty())
        invalido = QStringLiteral("data e hora do evento inválidas: ") + dataHoraEvento;
    else if (ambiente != 1 && ambiente != 2)
        invalido = QStringLiteral("ambiente inválido: %1").arg(ambiente);
    else if (!versao.trimmed().isEmpty() && versao.trimmed() != kVersaoLeiaute)
        invalido = QStringLiteral("versão não suportada: ") + versao;
    if (!invalido.isEmpty()) {
        status = kParametroInvalido;
        mensagem = falhaParametro(invalido);
        return {};
    }

    const QString id = QStringLiteral("ID110110") + ch +
                       QStringLiteral("%1").arg(sequencia, 2, 10, QLatin1Char('0'));
    const QByteArray evento = pedidoNFe("evento", "1.00")
                                  .abre("infEvento", {{"Id", id}})
                                  .elemento("cOrgao", ch.left(2))
                                  .elemento("tpAmb", QString::number(ambiente))
                                  .elemento("CNPJ", ch.mid(6, 14))
                                  .elemento("chNFe", ch)
                                  .elemento("dhEvento", quando)
                                  .elemento("tpEvento", QStringLiteral("110110"))
                                  .elemento("nSeqEvento", QString::number(sequencia))
                                  .elemento("verEvento", QStringLiteral("1.00"))
                                  .abre("detEvento", {{"versao", QStringLiteral("1.00")}})
                                  .elemento("descEvento", QStringLiteral("Carta de Correcao"))
                                  .elemento("xCorrecao", texto)
                                  .elemento("xCondUso", kCondicaoUsoCCe)
                                  .fecha("detEvento")
                                  .fecha("infEvento")
                                  .fecha("evento")
                                  .utf8();
    int assinatura = 0;
    QString falhaAssinatura;
    const QByteArray assinado = AssinarDocumento(evento, QStringLiteral("infEvento"), certificado,
                                                 assinatura, falhaAssinatura);
    if (assinatura != kAssinado) {
        status = assinatura;
        mensagem = falhaAssinatura;
        return {};
    }
    const qint64 idLote = QDateTime::currentMSecsSinceEpoch() -
                          QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const QByteArray pedido =
        pedidoNFe("envEvento", "1.00").elemento("idLote", QString::number(idLote)).utf8() +
        assinado + TextoNFe().fecha("envEvento").utf8();
    saida1 = QString::fromUtf8(pedido);

    const Chamada c = chamaServico(autorizador, ambiente, "NFeRecepcaoEvento4", "retEnvEvento",
                                   certificado, pedido);
    if (c.codigo) {
        status = c.codigo;
        mensagem = c.falha;
        return {};
    }
    const QString resposta = QString::fromUtf8(c.retorno);
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    const QList<xmlNode *> eventos = RetEventosDaResposta(ret.raiz());
    const EventoEnviadoNFe enviado{ch, QStringLiteral("110110"), sequencia};
    xmlNode *proprio = RetEventoDoEvento(eventos, enviado, cartaRegistrada);
    if (!eventos.isEmpty() && !proprio) {
        // Another key's, event's or sequence's answer registers nothing of this letter.
        status = kRespostaSemRetorno;
        mensagem = falhaWS(kRespostaSemRetorno,
                           QStringLiteral("a resposta não é desta Carta de Correção (") +
                               DivergenciaRetEvento(eventos.first(), enviado) + QLatin1Char(')'));
        saida2 = mensagem;
        return resposta;
    }
    xmlNode *infEvento = PrimeiroElementoXml(proprio, "infEvento");
    // A refused batch has no retEvento: its own status stands for the event's.
    xmlNode *fonte = infEvento ? infEvento : ret.raiz();
    bool ok = false;
    status = filho(fonte, "cStat").toInt(&ok);
    if (!ok)
        status = kRespostaSemRetorno;
    mensagem = filho(fonte, "xMotivo");
    saida2 = mensagem;
    if (status == kEventoRegistrado) {
        protocolo = filho(infEvento, "nProt");
        dataHoraProtocolo = filho(infEvento, "dhRegEvento");
    }
    return resposta;
}

} // namespace tarvo::nfe
