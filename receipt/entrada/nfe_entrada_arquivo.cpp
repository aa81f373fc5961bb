#include "receipt/entrada/nfe_entrada_arquivo.h"

#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/ry_log_register.h"
#include "framework/xml/xml_loader.h"
#include "nfe/nfe_access_key.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/nfe_xml_signer.h"
#include "nfe/xml_nfe_proc.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/tree.h>

namespace tarvo::receipt {

namespace {

bool temAssinatura(const xmlNode *no, int profundidade)
{
    // The NF-e's Signature sits beside infNFe, two levels under the root.
    for (const xmlNode *c = no ? no->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(c->name, BAD_CAST "Signature") && c->ns &&
            xmlStrEqual(c->ns->href, BAD_CAST nfe::kNamespaceXmlDsig))
            return true;
        if (profundidade > 0 && temAssinatura(c, profundidade - 1))
            return true;
    }
    return false;
}

QString atributoVersao(const xml::XmlDocument &doc)
{
    const xmlNode *raiz = xmlDocGetRootElement(doc.handle());
    xmlChar *v = raiz ? xmlGetProp(raiz, BAD_CAST "versao") : nullptr;
    const QString versao = v ? QString::fromUtf8(reinterpret_cast<const char *>(v)) : QString();
    xmlFree(v);
    return versao;
}

// The moment the issuer's certificate must have been good: the issue date and time, or the
// issue date of the older layout at noon.
QDateTime momentoDaEmissao(xml::XmlDocument &doc)
{
    const nfe::proc::TXMLIdeType ide = nfe::proc::GetNfeProcBinding(doc).NFe().infNFe().ide();
    const QString dhEmi = ide.dhEmi().trimmed();
    if (!dhEmi.isEmpty())
        return QDateTime::fromString(dhEmi, Qt::ISODate);
    const QDate dEmi = QDate::fromString(ide.dEmi().trimmed(), Qt::ISODate);
    return dEmi.isValid() ? QDateTime(dEmi, QTime(12, 0)) : QDateTime();
}

QString mensagemAssinatura(const QString &motivo)
{
    return QStringLiteral("A assinatura digital do arquivo XML não foi confirmada: %1. "
                          "O arquivo não foi importado.")
        .arg(motivo);
}

// OpenSSL's own account of a refused certificate goes to the log, not to the clerk. A log that
// cannot be written does not change the refusal.
void registraDetalheAssinatura(const QString &caminho, const QDateTime &emissao,
                               const QString &detalhe)
{
    try {
        TRyLogRegister::WriteLog(QStringLiteral("Arquivo: %1 - Emissão: %2 - Certificado: %3")
                                     .arg(caminho, emissao.toString(Qt::ISODate), detalhe),
                                 homePath(QStringLiteral("Logs_NFe_Entrada")),
                                 QStringLiteral("AssinaturasRecusadas.txt"));
    } catch (const Error &) {
    }
}

QString naoImportado(const QString &falha)
{
    return falha + QStringLiteral(" O arquivo não foi importado.");
}

// The key the document names must be whole, with its own check digit, and the issuer's: a
// document whose key does not add up, or that another issuer's key names, is not the one the
// authority authorised.
void confereChave(xml::XmlDocument &doc)
{
    const nfe::proc::TXMLInfNFeType inf = nfe::proc::GetNfeProcBinding(doc).NFe().infNFe();
    const QString id = inf.Id().trimmed();
    const QString chave = id.startsWith(QLatin1String("NFe")) ? id.mid(3) : id;
    static const QRegularExpression digitos(QStringLiteral("^\\d{44}$"));
    if (!digitos.match(chave).hasMatch())
        throw RecusaArquivoNFe(naoImportado(
            QStringLiteral("A chave de acesso (infNFe Id) \"%1\" não tem 44 dígitos.").arg(id)));
    if (nfe::DigitoModulo11(chave.left(43)) != chave.right(1).toInt())
        throw RecusaArquivoNFe(naoImportado(
            QStringLiteral("A chave de acesso (infNFe Id) %1 tem o dígito verificador inválido.")
                .arg(chave)));
    const nfe::proc::TXMLEmitType emit = inf.emit();
    const QString cnpj = emit.CNPJ().trimmed();
    const QString documento = cnpj.isEmpty() ? emit.CPF().trimmed().rightJustified(14, u'0') : cnpj;
    if (documento != chave.mid(6, 14))
        throw RecusaArquivoNFe(naoImportado(
            QStringLiteral("O %1 do emitente (emit/%1) %2 é diferente do que a chave de acesso "
                           "%3 traz (%4).")
                .arg(cnpj.isEmpty() ? QStringLiteral("CPF") : QStringLiteral("CNPJ"),
                     cnpj.isEmpty() ? emit.CPF().trimmed() : cnpj, chave, chave.mid(6, 14))));
}

} // namespace

std::optional<QStringList> ListaArquivosEntrada(const QString &pasta)
{
    const std::optional<QStringList> todos = ListaArquivos(pasta, QStringLiteral("*.xml"));
    if (!todos)
        return std::nullopt;
    QStringList nomes;
    for (const QString &nome : *todos)
        if (!nome.isEmpty() && !nome.startsWith(QLatin1Char('_')))
            nomes << nome;
    if (nomes.isEmpty())
        nomes << QString();
    return nomes;
}

QString PastaArquivosEntrada(const QString &parametro)
{
    QString pasta = parametro.trimmed();
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return pasta;
}

QString NomeArquivoXMLDe(const QString &caminho)
{
    QString nome = caminho;
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    nome = nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto > 0 ? nome.left(ponto) : nome;
}

ConfiguracaoPortaoNFe LeConfiguracaoPortaoNFe()
{
    const nfe::ConfiguracaoNFeUtil nfe = nfe::LeConfiguracaoNFeUtil();
    return {nfe.pastaEsquemas, nfe.caAutorizadores};
}

QString MensagemArquivoForaDoPadrao(const QString &falha)
{
    return QStringLiteral("Arquivo fora do padrão especificado de acordo com layout da NFe da "
                          "SEFAZ, para arquivos de distribuição. Msg Org: ") +
           falha;
}

QString MensagemCadeiaNaoConferida()
{
    return QStringLiteral("A assinatura do arquivo XML confere com o certificado que ele traz, "
                          "mas o emissor desse certificado não foi verificado: não há arquivo de "
                          "autoridades em [NFE] CA_AUTORIZADORES do KELM.INI.");
}

DocumentoNFeRecebido AbreDocumentoNFeRecebido(const QString &caminho,
                                              const ConfiguracaoPortaoNFe &cfg)
{
    DocumentoNFeRecebido r;
    try {
        r.documento = xml::loadXmlFile(caminho);
    } catch (const xml::XmlLoadError &e) {
        throw RecusaArquivoNFe(MensagemArquivoForaDoPadrao(e.message()));
    }
    const QByteArray &bytes = r.documento.originalBytes();
    if (!temAssinatura(xmlDocGetRootElement(r.documento.handle()), 2))
        throw RecusaArquivoNFe(mensagemAssinatura(QStringLiteral("o documento não tem assinatura")));

    const QString esquema = atributoVersao(r.documento).trimmed() == QLatin1String("3.10")
                                ? QStringLiteral("procNFe_v3.10.xsd")
                                : QStringLiteral("procNFe_v4.00.xsd");
    const nfe::ValidacaoEsquema v =
        nfe::ValidaEsquemaXml(bytes, QDir(cfg.pastaEsquemas).filePath(esquema));
    if (v.situacao == nfe::ValidacaoEsquema::Situacao::EsquemaIndisponivel)
        throw RecusaArquivoNFe(QStringLiteral("O esquema %1 não está disponível em %2: %3")
                                   .arg(esquema, cfg.pastaEsquemas, v.mensagem));
    if (v.situacao != nfe::ValidacaoEsquema::Situacao::Valido)
        throw RecusaArquivoNFe(MensagemArquivoForaDoPadrao(v.mensagem));
    confereChave(r.documento);

    const QDateTime emissao = momentoDaEmissao(r.documento);
    QString detalhe;
    const QString motivo =
        nfe::VerificaAssinaturasXml(bytes, cfg.caAutorizadores, emissao, detalhe);
    if (!detalhe.isEmpty())
        registraDetalheAssinatura(caminho, emissao, detalhe);
    if (!motivo.isEmpty())
        throw RecusaArquivoNFe(mensagemAssinatura(motivo));
    r.cadeiaConferida = !cfg.caAutorizadores.isEmpty();
    return r;
}

} // namespace tarvo::receipt
