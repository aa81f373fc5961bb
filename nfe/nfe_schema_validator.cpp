#include "nfe/nfe_schema_validator.h"

#include "framework/xml/xml_loader.h"
#include "nfe/nfe_xml_document.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <libxml/xmlschemas.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace tarvo::nfe {

namespace {

constexpr int kMaximoFalhas = 20;

struct Falhas {
    QStringList linhas;
    QString primeira;
    int numero = 0;
};

// "/NFe/infNFe/total/ICMSTot/vNF": signed documents are one line long, so the line alone does
// not say where the fault is.
QString caminho(const xmlNode *no)
{
    QString out;
    for (; no && no->type == XML_ELEMENT_NODE; no = no->parent)
        out.prepend(QLatin1Char('/') + QString::fromUtf8(reinterpret_cast<const char *>(no->name)));
    return out;
}

void guardaFalha(void *data, xmlErrorPtr error)
{
    auto *falhas = static_cast<Falhas *>(data);
    if (!error || error->level < XML_ERR_ERROR)
        return;
    const QString texto = QString::fromUtf8(error->message ? error->message : "").trimmed();
    if (falhas->primeira.isEmpty()) {
        falhas->primeira = texto;
        falhas->numero = error->code;
    }
    if (falhas->linhas.size() < kMaximoFalhas) {
        const QString onde = caminho(static_cast<const xmlNode *>(error->node));
        falhas->linhas
            << (onde.isEmpty()
                    ? QStringLiteral("Linha %1: %2").arg(error->line).arg(texto)
                    : QStringLiteral("Linha %1 (%2): %3").arg(error->line).arg(onde, texto));
    }
}

struct LiberaEsquema {
    void operator()(xmlSchema *s) const { xmlSchemaFree(s); }
};

// Parsed schemas, by absolute file name; kept until the process ends. A parsed xmlSchema is
// read-only while validating, so threads share it.
std::mutex mutexEsquemas;
QHash<QString, std::shared_ptr<xmlSchema>> esquemas;

std::shared_ptr<xmlSchema> esquema(const QString &arquivo, Falhas &falhas)
{
    const QString chave = QFileInfo(arquivo).absoluteFilePath();
    std::lock_guard<std::mutex> lock(mutexEsquemas);
    if (const auto it = esquemas.constFind(chave); it != esquemas.constEnd())
        return *it;
    if (!QFileInfo(chave).isFile()) {
        falhas.primeira = QStringLiteral("Arquivo de esquema não encontrado: ") + chave;
        return {};
    }
    const QByteArray nome = QFile::encodeName(chave);
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewParserCtxt(nome.constData()), &xmlSchemaFreeParserCtxt);
    if (!parser)
        return {};
    xmlSchemaSetParserStructuredErrors(parser.get(), &guardaFalha, &falhas);
    std::shared_ptr<xmlSchema> parsed(xmlSchemaParse(parser.get()), LiberaEsquema());
    if (!parsed) {
        // A broken schema is not kept, so a corrected folder works without a restart.
        falhas.primeira =
            QStringLiteral("Não foi possível ler o esquema %1: %2").arg(chave, falhas.primeira);
        return {};
    }
    esquemas.insert(chave, parsed);
    return parsed;
}

// Any fault but the missing signature, of the reading or of the schema.
void outraQueAssinatura(void *data, xmlErrorPtr error)
{
    if (error && error->level >= XML_ERR_ERROR &&
        (!error->message || !std::strstr(error->message, "xmldsig#}Signature")))
        *static_cast<bool *>(data) = true;
}

// The thread's handler of the reading's faults for a while, its own again afterwards.
class FalhasDaLeitura {
public:
    explicit FalhasDaLeitura(bool *outra)
        : funcao_(xmlStructuredError), contexto_(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(outra, &outraQueAssinatura);
    }
    ~FalhasDaLeitura() { xmlSetStructuredErrorFunc(contexto_, funcao_); }
    FalhasDaLeitura(const FalhasDaLeitura &) = delete;
    FalhasDaLeitura &operator=(const FalhasDaLeitura &) = delete;

private:
    xmlStructuredErrorFunc funcao_;
    void *contexto_;
};

} // namespace

bool SoFaltaAssinaturaXml(const QByteArray &documento, const QString &arquivoEsquema)
{
    // What the whole reading refuses before any schema (a DOCTYPE, a document past its limit),
    // and comments and CDATA sections, are left to it.
    if (documento.size() > xml::kMaxXmlBytes || documento.contains("<!"))
        return false;
    Falhas falhasEsquema;
    const std::shared_ptr<xmlSchema> schema = esquema(arquivoEsquema, falhasEsquema);
    if (!schema)
        return false;
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> ctxt(
        xmlSchemaNewValidCtxt(schema.get()), &xmlSchemaFreeValidCtxt);
    if (!ctxt)
        return false;
    bool outra = false;
    xmlSchemaSetValidStructuredErrors(ctxt.get(), &outraQueAssinatura, &outra);
    xmlParserInputBufferPtr entrada = xmlParserInputBufferCreateMem(
        documento.constData(), int(documento.size()), XML_CHAR_ENCODING_NONE);
    if (!entrada)
        return false;
    const FalhasDaLeitura falhasDaLeitura(&outra);
    // The validation takes the input over and frees it.
    const int resultado =
        xmlSchemaValidateStream(ctxt.get(), entrada, XML_CHAR_ENCODING_NONE, nullptr, nullptr);
    return resultado == 0 || (resultado > 0 && !outra);
}

ValidacaoEsquema ValidaEsquemaXml(const QByteArray &documento, const QString &arquivoEsquema)
{
    ValidacaoEsquema out;
    const DocumentoXml doc = DocumentoXml::le(documento);
    if (!doc.valido()) {
        out.situacao = ValidacaoEsquema::Situacao::NaoEhXml;
        out.mensagem = QStringLiteral("O documento não é um XML válido: ") + doc.erro();
        out.detalhe = doc.erro();
        return out;
    }

    Falhas falhasEsquema;
    const std::shared_ptr<xmlSchema> schema = esquema(arquivoEsquema, falhasEsquema);
    if (!schema) {
        out.situacao = ValidacaoEsquema::Situacao::EsquemaIndisponivel;
        out.mensagem = falhasEsquema.primeira;
        out.detalhe = falhasEsquema.linhas.join(QLatin1Char('\n'));
        return out;
    }

    Falhas falhas;
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> ctxt(
        xmlSchemaNewValidCtxt(schema.get()), &xmlSchemaFreeValidCtxt);
    if (!ctxt) {
        out.situacao = ValidacaoEsquema::Situacao::EsquemaIndisponivel;
        out.mensagem = QStringLiteral("Não foi possível preparar a validação.");
        return out;
    }
    xmlSchemaSetValidStructuredErrors(ctxt.get(), &guardaFalha, &falhas);
    const int result = xmlSchemaValidateDoc(ctxt.get(), doc.doc());
    if (result == 0)
        return out;
    out.situacao = ValidacaoEsquema::Situacao::Invalido;
    out.mensagem = falhas.primeira.isEmpty()
                       ? QStringLiteral("O documento não confere com o esquema.")
                       : falhas.primeira;
    out.numero = falhas.numero;
    out.detalhe = falhas.linhas.join(QLatin1Char('\n'));
    return out;
}

} // namespace tarvo::nfe
