// The NF-e component's number voiding, national distribution of documents, recipient manifest
// events and certificate choice.

#include "nfe/nfe_util_2g_component.h"

#include "framework/core/errors.h"
#include "framework/records/delimited_record.h"
#include "nfe/danfe_nfe_proc.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_xml_document.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <zlib.h>

namespace tarvo::nfe {

namespace dfe2g {

constexpr int kValido = 5501;
constexpr int kParametro = 5401;
constexpr int kRespostaIlegivel = 5103;
constexpr int kSemCStat = 5105;
constexpr int kAssinadoOk = 5300;

const QString kLeiaute = QStringLiteral("4.00");

bool digitos(const QString &texto, int minimo, int maximo)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return texto.size() >= minimo && texto.size() <= maximo && re.match(texto).hasMatch();
}

bool chaveCorreta(const QString &chave)
{
    return digitos(chave, 44, 44) && DigitoModulo11(chave.left(43)) == chave.right(1).toInt();
}

QString parametroInvalido(const QString &detalhe)
{
    return RetornaMensagemFalhaWS(kParametro) + QStringLiteral(": ") + detalhe;
}

QString versaoInvalida(const QString &versao)
{
    return !versao.trimmed().isEmpty() && versao.trimmed() != kLeiaute
               ? QStringLiteral("versão não suportada: ") + versao
               : QString();
}

TextoNFe abre(const char *tag, const char *versao)
{
    TextoNFe t;
    t.abre(tag, {{"xmlns", QLatin1String(kNamespaceNFe)}, {"versao", QLatin1String(versao)}});
    return t;
}

xmlNode *elementoFilho(xmlNode *pai, const char *nome)
{
    for (xmlNode *c = pai ? pai->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST nome) == 0)
            return c;
    return nullptr;
}

QString textoFilho(xmlNode *pai, const char *nome)
{
    xmlNode *c = elementoFilho(pai, nome);
    return c ? TextoElementoXml(c).trimmed() : QString();
}

// The national distribution gives at most 50 documents an answer; one document inflates to at
// most 64 MiB and an answer's documents together to as much.
constexpr qsizetype kMaiorDocumento = 64ll * 1024 * 1024;
constexpr qsizetype kMaiorResposta = 64ll * 1024 * 1024;
constexpr int kDocumentosPorResposta = 50;

// gzip (the distribution's docZip) to its bytes; empty when the data is not gzip or inflates
// past `limite` (then `passou` is set).
QByteArray descompactaGzip(const QByteArray &dados, qsizetype limite = kMaiorDocumento,
                           bool *passou = nullptr)
{
    if (dados.isEmpty())
        return {};
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        return {};
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(dados.constData()));
    zs.avail_in = uInt(dados.size());
    QByteArray saida;
    char bloco[16384];
    int r = Z_OK;
    while (r == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(bloco);
        zs.avail_out = sizeof bloco;
        r = inflate(&zs, Z_NO_FLUSH);
        if (r == Z_OK || r == Z_STREAM_END)
            saida.append(bloco, qsizetype(sizeof bloco - zs.avail_out));
        if (saida.size() > limite) {
            r = Z_MEM_ERROR;
            if (passou)
                *passou = true;
        }
    }
    inflateEnd(&zs);
    return r == Z_STREAM_END ? saida : QByteArray();
}

// One document's XML on one line, without its declaration: line breaks between elements go,
// those inside texts become character references.
QString xmlEmUmaLinha(const QByteArray &bytes)
{
    QString xml = QString::fromUtf8(bytes).trimmed();
    if (xml.startsWith(QLatin1String("<?xml"))) {
        const qsizetype fim = xml.indexOf(QLatin1String("?>"));
        xml = fim < 0 ? QString() : xml.mid(fim + 2).trimmed();
    }
    static const QRegularExpression entreElementos(QStringLiteral(">\\s*[\\r\\n]+\\s*<"));
    xml.replace(entreElementos, QStringLiteral("><"));
    xml.replace(QLatin1String("\r\n"), QLatin1String("&#10;"));
    xml.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    xml.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    // the line's separator stands for itself in XML as a character reference too
    xml.replace(QLatin1Char('|'), QLatin1String("&#124;"));
    return xml;
}

// NSU in characters 1 to 15, the schema's name, the XML from character 53 on. Throws Error
// naming the field that does not fit.
QString linhaDocumento(const QString &nsu, const QString &esquema, const QString &xml)
{
    using namespace records;
    return DelimitedRecord(QLatin1Char('|'))
        .filled(numeric("NSU", 1, 15), nsu)
        .filled(alpha("schema", 17, 35), esquema)
        .text(xml)
        .line();
}

// The answer's cStat, or the failure's code; its reason or the failure's text in `mensagem`.
int cStatOuFalha(const NFe_Util_2G::Chamada &c, const DocumentoXml &ret, QString &mensagem)
{
    if (c.codigo) {
        mensagem = c.falha;
        return c.codigo;
    }
    bool ok = false;
    const int cStat = textoFilho(ret.raiz(), "cStat").toInt(&ok);
    if (!ok) {
        mensagem = RetornaMensagemFalhaWS(kSemCStat) + QStringLiteral(": resposta sem cStat");
        return kSemCStat;
    }
    mensagem = textoFilho(ret.raiz(), "xMotivo");
    return cStat;
}

// The distribution request of a CNPJ (14 digits) or a CPF (11).
TextoNFe pedidoDistribuicao(int ambiente, const QString &cUF, const QString &documento)
{
    TextoNFe t = abre("distDFeInt", "1.01");
    t.elemento("tpAmb", QString::number(ambiente)).elemento("cUFAutor", cUF);
    t.elemento(documento.size() == 11 ? "CPF" : "CNPJ", documento);
    return t;
}

// Event code, description and whether it carries the justification, by the manifest kind.
struct EventoManifesto {
    const char *tpEvento;
    const char *descricao;
};
constexpr EventoManifesto kEventosManifesto[] = {
    {"210200", "Confirmacao da Operacao"},
    {"210210", "Ciencia da Operacao"},
    {"210220", "Desconhecimento da Operacao"},
    {"210240", "Operacao nao Realizada"},
};

// "yyyy-MM-dd hh:mm:ss" (or with a 'T') at Brasília's offset; one with an offset as given.
QString dataHoraEvento(const QString &texto)
{
    static const QRegularExpression comFuso(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}[+-]\\d{2}:\\d{2}$"));
    const QString t = texto.trimmed();
    if (comFuso.match(t).hasMatch())
        return t;
    QString iso = t;
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    const QDateTime quando = QDateTime::fromString(iso, Qt::ISODate);
    if (!quando.isValid() || iso.size() != 19)
        return {};
    return quando.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("-03:00");
}

} // namespace dfe2g

int NFe_Util_2G::validaPedido(const QByteArray &documento, const char *arquivo,
                              QString &mensagem) const
{
    const ValidacaoEsquema v =
        ValidaEsquemaXml(documento, QDir(cfg_.pastaEsquemas).filePath(QLatin1String(arquivo)));
    switch (v.situacao) {
    case ValidacaoEsquema::Situacao::Valido:
        return dfe2g::kValido;
    case ValidacaoEsquema::Situacao::Invalido:
        mensagem = QStringLiteral("Pedido fora do esquema %1: %2")
                       .arg(QLatin1String(arquivo), v.mensagem);
        return 5502;
    case ValidacaoEsquema::Situacao::NaoEhXml:
        mensagem = v.mensagem;
        return 5503;
    case ValidacaoEsquema::Situacao::EsquemaIndisponivel:
        break;
    }
    mensagem = QStringLiteral("Esquema indisponível: ") + QLatin1String(arquivo);
    return 5505;
}

int NFe_Util_2G::InutilizaNumeracao(const QString &autorizador, int ambiente,
                                    const QString &certificado, const QString &versao,
                                    const QString &cUF, const QString &ano, const QString &cnpj,
                                    const QString &modelo, const QString &serie,
                                    const QString &numeroInicial, const QString &numeroFinal,
                                    const QString &justificativa, const QString &,
                                    const QString &, const QString &, QString &mensagem,
                                    QString &resposta, QString &protocolo,
                                    QString &dataHoraProtocolo)
{
    using namespace dfe2g;
    mensagem.clear();
    resposta.clear();
    protocolo.clear();
    dataHoraProtocolo.clear();
    const QString uf = cUF.trimmed(), aa = ano.trimmed(), doc = cnpj.trimmed();
    const QString mod = modelo.trimmed(), just = justificativa.simplified();
    const int nSerie = serie.trimmed().toInt();
    const qint64 ini = numeroInicial.trimmed().toLongLong();
    const qint64 fim = numeroFinal.trimmed().toLongLong();
    QString invalido = versaoInvalida(versao);
    if (!digitos(uf, 2, 2) || !digitos(aa, 2, 2) || !digitos(doc, 14, 14) || !digitos(mod, 2, 2))
        invalido = QStringLiteral("UF, ano, CNPJ ou modelo inválidos");
    else if (!digitos(serie.trimmed(), 1, 3) || ini < 1 || fim < ini || fim > 999999999)
        invalido = QStringLiteral("série ou faixa de números inválida");
    else if (just.size() < 15 || just.size() > 255)
        invalido = QStringLiteral("a justificativa deve ter de 15 a 255 caracteres");
    else if (ambiente != 1 && ambiente != 2)
        invalido = QStringLiteral("ambiente inválido: %1").arg(ambiente);
    if (!invalido.isEmpty()) {
        mensagem = parametroInvalido(invalido);
        return kParametro;
    }
    const QString id = QStringLiteral("ID") + uf + aa + doc + mod +
                       QStringLiteral("%1").arg(nSerie, 3, 10, QLatin1Char('0')) +
                       QStringLiteral("%1").arg(ini, 9, 10, QLatin1Char('0')) +
                       QStringLiteral("%1").arg(fim, 9, 10, QLatin1Char('0'));
    const QByteArray pedido = abre("inutNFe", "4.00")
                                  .abre("infInut", {{"Id", id}})
                                  .elemento("tpAmb", QString::number(ambiente))
                                  .elemento("xServ", QStringLiteral("INUTILIZAR"))
                                  .elemento("cUF", uf)
                                  .elemento("ano", aa)
                                  .elemento("CNPJ", doc)
                                  .elemento("mod", mod)
                                  .elemento("serie", QString::number(nSerie))
                                  .elemento("nNFIni", QString::number(ini))
                                  .elemento("nNFFin", QString::number(fim))
                                  .elemento("xJust", just)
                                  .fecha("infInut")
                                  .fecha("inutNFe")
                                  .utf8();
    int status = 0;
    const QByteArray assinado =
        AssinarDocumento(pedido, QStringLiteral("infInut"), certificado, status, mensagem);
    if (status != kAssinadoOk)
        return status;
    mensagem.clear();
    if (const int v = validaPedido(assinado, "inutNFe_v4.00.xsd", mensagem); v != kValido)
        return v;
    const Chamada c = chamaServico(autorizador, ambiente, "NFeInutilizacao4", "retInutNFe",
                                   certificado, assinado);
    if (c.codigo) {
        mensagem = c.falha;
        return c.codigo;
    }
    resposta = QString::fromUtf8(c.retorno);
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    xmlNode *inf = elementoFilho(ret.raiz(), "infInut");
    bool ok = false;
    const int cStat = textoFilho(inf, "cStat").toInt(&ok);
    if (!ok) {
        mensagem = RetornaMensagemFalhaWS(kSemCStat) + QStringLiteral(": resposta sem cStat");
        return kSemCStat;
    }
    mensagem = textoFilho(inf, "xMotivo");
    protocolo = textoFilho(inf, "nProt");
    dataHoraProtocolo = textoFilho(inf, "dhRecbto");
    return cStat;
}

QString NFe_Util_2G::SelecionaCertificado()
{
    if (cfg_.pastaCertificados.isEmpty())
        return {};
    const QDir pasta(cfg_.pastaCertificados);
    QStringList arquivos;
    const QStringList nomes = pasta.entryList({QStringLiteral("*.pfx"), QStringLiteral("*.p12")},
                                              QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &nome : nomes)
        arquivos << pasta.absoluteFilePath(nome);
    if (cfg_.escolheCertificado) {
        const QString escolhido = cfg_.escolheCertificado(arquivos);
        return arquivos.contains(escolhido) ? escolhido : QString();
    }
    return arquivos.size() == 1 ? arquivos.first() : QString();
}

int NFe_Util_2G::ConsultaDistribuicaoNSU(const QString &autorizador, int ambiente,
                                         const QString &certificado, const QString &versao,
                                         const QString &cnpj, const QString &cUF,
                                         const QString &ultimoNSU, int &indicador,
                                         QString &mensagem, QString &novoUltimoNSU,
                                         QString &documentos)
{
    using namespace dfe2g;
    mensagem.clear();
    novoUltimoNSU.clear();
    documentos.clear();
    indicador = 0;
    const QString doc = cnpj.trimmed(), uf = cUF.trimmed(), nsu = ultimoNSU.trimmed();
    QString invalido = versaoInvalida(versao);
    if (!digitos(doc, 11, 11) && !digitos(doc, 14, 14))
        invalido = QStringLiteral("CNPJ ou CPF inválido: ") + doc;
    else if (!digitos(uf, 2, 2) || !digitos(nsu, 1, 15))
        invalido = QStringLiteral("UF ou último NSU inválidos");
    if (!invalido.isEmpty()) {
        mensagem = parametroInvalido(invalido);
        return kParametro;
    }
    const QByteArray pedido = pedidoDistribuicao(ambiente, uf, doc)
                                  .abre("distNSU")
                                  .elemento("ultNSU", nsu.rightJustified(15, QLatin1Char('0')))
                                  .fecha("distNSU")
                                  .fecha("distDFeInt")
                                  .utf8();
    if (const int v = validaPedido(pedido, "distDFeInt_v1.01.xsd", mensagem); v != kValido)
        return v;
    const Chamada c = chamaServico(autorizador, ambiente, "NFeDistribuicaoDFe", "retDistDFeInt",
                                   certificado, pedido);
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    const int cStat = cStatOuFalha(c, ret, mensagem);
    if (c.codigo || cStat == kSemCStat)
        return cStat;
    QStringList linhas;
    qsizetype total = 0;
    const auto recusa = [&mensagem](const QString &motivo) {
        mensagem = RetornaMensagemFalhaWS(kRespostaIlegivel) + QStringLiteral(": ") + motivo;
        return kRespostaIlegivel;
    };
    xmlNode *lote = elementoFilho(ret.raiz(), "loteDistDFeInt");
    for (xmlNode *z = lote ? lote->children : nullptr; z; z = z->next) {
        if (z->type != XML_ELEMENT_NODE || xmlStrcmp(z->name, BAD_CAST "docZip") != 0)
            continue;
        if (linhas.size() == kDocumentosPorResposta)
            return recusa(QStringLiteral("a resposta traz mais de %1 documentos")
                              .arg(kDocumentosPorResposta));
        bool passou = false;
        const QByteArray xml = descompactaGzip(
            QByteArray::fromBase64(TextoElementoXml(z).trimmed().toLatin1(),
                                   QByteArray::AbortOnBase64DecodingErrors),
            qMin(kMaiorDocumento, kMaiorResposta - total), &passou);
        const QString nsuDoc = AtributoXml(z, "NSU");
        if (passou)
            return recusa(QStringLiteral("os documentos da resposta passam de %1 MiB "
                                         "descompactados (no NSU %2)")
                              .arg(kMaiorResposta / (1024 * 1024))
                              .arg(nsuDoc));
        total += xml.size();
        if (xml.isEmpty() || !digitos(nsuDoc, 1, 15)) {
            mensagem = RetornaMensagemFalhaWS(kRespostaIlegivel) +
                       QStringLiteral(": documento do NSU %1 ilegível").arg(nsuDoc);
            return kRespostaIlegivel;
        }
        try {
            linhas << linhaDocumento(nsuDoc, AtributoXml(z, "schema"), xmlEmUmaLinha(xml));
        } catch (const Error &e) {
            return recusa(QStringLiteral("documento do NSU %1: %2").arg(nsuDoc, e.message()));
        }
    }
    novoUltimoNSU = textoFilho(ret.raiz(), "ultNSU");
    documentos = linhas.join(QLatin1Char('\n'));
    indicador = int(linhas.size());
    return cStat;
}

int NFe_Util_2G::BaixaNFeChave(const QString &autorizador, int ambiente,
                               const QString &certificado, const QString &versao,
                               const QString &cnpj, const QString &chave, QString &mensagem,
                               QString &esquema, QString &documento)
{
    using namespace dfe2g;
    mensagem.clear();
    esquema.clear();
    documento.clear();
    const QString doc = cnpj.trimmed(), ch = chave.trimmed();
    QString invalido = versaoInvalida(versao);
    if (!digitos(doc, 11, 11) && !digitos(doc, 14, 14))
        invalido = QStringLiteral("CNPJ ou CPF inválido: ") + doc;
    else if (!chaveCorreta(ch))
        invalido = QStringLiteral("chave de acesso inválida: ") + ch;
    if (!invalido.isEmpty()) {
        mensagem = parametroInvalido(invalido);
        return kParametro;
    }
    // The key's own state answers for the author's.
    const QByteArray pedido = pedidoDistribuicao(ambiente, ch.left(2), doc)
                                  .abre("consChNFe")
                                  .elemento("chNFe", ch)
                                  .fecha("consChNFe")
                                  .fecha("distDFeInt")
                                  .utf8();
    if (const int v = validaPedido(pedido, "distDFeInt_v1.01.xsd", mensagem); v != kValido)
        return v;
    const Chamada c = chamaServico(autorizador, ambiente, "NFeDistribuicaoDFe", "retDistDFeInt",
                                   certificado, pedido);
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    const int cStat = cStatOuFalha(c, ret, mensagem);
    if (c.codigo || cStat == kSemCStat)
        return cStat;
    xmlNode *zip = elementoFilho(elementoFilho(ret.raiz(), "loteDistDFeInt"), "docZip");
    if (!zip)
        return cStat;
    const QByteArray xml = descompactaGzip(QByteArray::fromBase64(
        TextoElementoXml(zip).trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
    if (xml.isEmpty()) {
        mensagem = RetornaMensagemFalhaWS(kRespostaIlegivel) +
                   QStringLiteral(": documento ilegível");
        return kRespostaIlegivel;
    }
    esquema = AtributoXml(zip, "schema");
    documento = QString::fromUtf8(xml);
    return cStat;
}

int NFe_Util_2G::EnviaManifestacao(const QString &autorizador, int ambiente,
                                   const QString &certificado, const QString &versao,
                                   const QString &chave, const QString &cnpj,
                                   const QString &dataHora, int evento,
                                   const QString &justificativa, QString &mensagem)
{
    using namespace dfe2g;
    mensagem.clear();
    const QString ch = chave.trimmed(), doc = cnpj.trimmed();
    const QString just = justificativa.simplified();
    const QString quando = dataHoraEvento(dataHora);
    QString invalido = versaoInvalida(versao);
    if (evento < 0 || evento > 3)
        invalido = QStringLiteral("tipo de manifestação inválido: %1").arg(evento);
    else if (!chaveCorreta(ch))
        invalido = QStringLiteral("chave de acesso inválida: ") + ch;
    else if (!digitos(doc, 11, 11) && !digitos(doc, 14, 14))
        invalido = QStringLiteral("CNPJ ou CPF inválido: ") + doc;
    else if (quando.isEmpty())
        invalido = QStringLiteral("data e hora do evento inválidas: ") + dataHora;
    else if (ambiente != 1 && ambiente != 2)
        invalido = QStringLiteral("ambiente inválido: %1").arg(ambiente);
    if (!invalido.isEmpty()) {
        mensagem = parametroInvalido(invalido);
        return kParametro;
    }
    const EventoManifesto &tipo = kEventosManifesto[evento];
    const QString id = QStringLiteral("ID") + QLatin1String(tipo.tpEvento) + ch +
                       QStringLiteral("01");
    TextoNFe ev = abre("evento", "1.00");
    ev.abre("infEvento", {{"Id", id}})
        .elemento("cOrgao", QStringLiteral("91"))
        .elemento("tpAmb", QString::number(ambiente))
        .elemento(doc.size() == 11 ? "CPF" : "CNPJ", doc)
        .elemento("chNFe", ch)
        .elemento("dhEvento", quando)
        .elemento("tpEvento", QLatin1String(tipo.tpEvento))
        .elemento("nSeqEvento", QStringLiteral("1"))
        .elemento("verEvento", QStringLiteral("1.00"))
        .abre("detEvento", {{"versao", QStringLiteral("1.00")}})
        .elemento("descEvento", QLatin1String(tipo.descricao));
    // Only "operation not performed" carries a justification, and only when one was given.
    if (evento == 3 && !just.isEmpty())
        ev.elemento("xJust", just);
    ev.fecha("detEvento").fecha("infEvento").fecha("evento");
    int status = 0;
    const QByteArray assinado =
        AssinarDocumento(ev.utf8(), QStringLiteral("infEvento"), certificado, status, mensagem);
    if (status != kAssinadoOk)
        return status;
    mensagem.clear();
    const qint64 idLote = QDateTime::currentMSecsSinceEpoch() -
                          QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    const QByteArray pedido =
        abre("envEvento", "1.00").elemento("idLote", QString::number(idLote)).utf8() + assinado +
        TextoNFe().fecha("envEvento").utf8();
    if (const int v = validaPedido(pedido, "envConfRecebto_v1.00.xsd", mensagem); v != kValido)
        return v;
    const Chamada c = chamaServico(autorizador, ambiente, "NFeRecepcaoEvento4", "retEnvEvento",
                                   certificado, pedido);
    const DocumentoXml ret = DocumentoXml::le(c.retorno);
    const int lote = cStatOuFalha(c, ret, mensagem);
    if (c.codigo || lote == kSemCStat)
        return lote;
    xmlNode *inf = elementoFilho(elementoFilho(ret.raiz(), "retEvento"), "infEvento");
    bool ok = false;
    const int cStat = textoFilho(inf, "cStat").toInt(&ok);
    if (!ok)
        return lote;
    mensagem = textoFilho(inf, "xMotivo");
    return cStat;
}

int NFe_Util_2G::GeraDANFE(const QString &xml, const QString &, const QString &, const QString &,
                           const QString &, const QString &, const QString &, const QString &,
                           QString &mensagem)
{
    if (!cfg_.mostraDanfe) {
        mensagem = QStringLiteral("Nenhuma visualização configurada para o DANFE.");
        return 7903;
    }
    report::Document danfe;
    try {
        danfe = imprimeDanfeXml(xml.toUtf8());
    } catch (const Error &e) {
        mensagem = e.message();
        return 7902;
    }
    cfg_.mostraDanfe(danfe, QStringLiteral("DANFE"));
    mensagem = QStringLiteral("DANFE gerado.");
    return 7901;
}

} // namespace tarvo::nfe
