#include "nfe/status_servico.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/xml/xml_loader.h"
#include "nfe/nfe_certificate.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/soap_client.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

QString mdfeNs()
{
    return QStringLiteral("http://www.portalfiscal.inf.br/mdfe");
}

const QByteArray kSoapAction =
    QByteArrayLiteral("http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico/"
                      "mdfeStatusServicoMDF");

// The text of the first child element of this local name, trimmed; empty when none.
QString childText(const xml::Node &parent, const char *name)
{
    for (const xml::Node &e : parent.childNodes())
        if (e.localName() == QLatin1String(name))
            return TextoElementoXml(e.handle()).trimmed();
    return {};
}

// The first element of this local name at or under `from`, in document order.
xml::Node findElement(const xml::Node &from, const QString &name)
{
    if (from.localName() == name)
        return from;
    for (const xml::Node &e : from.childNodes()) {
        const xml::Node found = findElement(e, name);
        if (!found.isNull())
            return found;
    }
    return {};
}

// "2026-12-16T21:05:10-03:00" → "16/12/2026 21:05:10": the authority's local clock as written.
QString dataHoraTexto(const QString &iso)
{
    if (iso.length() < 19 || iso.at(10) != QLatin1Char('T'))
        return {};
    return iso.mid(8, 2) + QLatin1Char('/') + iso.mid(5, 2) + QLatin1Char('/') + iso.left(4) +
           QLatin1Char(' ') + iso.mid(11, 8);
}

QString agora()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

void gravaRetorno(const QString &folder, const QString &fileName, const QByteArray &xml)
{
    if (folder.trimmed().isEmpty() || xml.isEmpty())
        return;
    QDir().mkpath(folder.trimmed());
    QFile file(QDir(folder.trimmed()).filePath(fileName));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(xml);
}

} // namespace

ResultadoStatusServico ConsultaStatusServicoMDFe(db::Database &db, int branch,
                                                 NfeStatusServico &servico)
{
    ResultadoStatusServico out;
    out.dataHora = agora();
    out.tempoResposta = QStringLiteral("1");

    // The certificate password is read here, for the request, and goes nowhere else.
    QSqlQuery p =
        db.exec(QStringLiteral("SELECT URL_STATUS_SERVICO_MDFE, PATH_CERTIFICADO_DIGITAL, "
                               "SENHA_CERTIFICADO_DIGITAL, PATHXML_MDFE FROM NFE_PARAMETROS "
                               "WHERE NFE_COD_DIV = ?"),
                {branch});
    if (!p.next()) {
        out.resultado = QStringLiteral("Filial não cadastrada para emissão de NFe");
        return out;
    }
    PedidoStatusServico pedido;
    pedido.endereco = QUrl(p.value(0).toString().trimmed());
    pedido.certificado = p.value(1).toString().trimmed();
    pedido.senhaCertificado = SenhaCertificado(db, branch, p.value(2));
    const QString folder = p.value(3).toString();
    {
        QSqlQuery s = db.exec(QStringLiteral("SELECT AMBIENTE_MDFE FROM NFE_STATUS"));
        if (s.next())
            pedido.tpAmb = s.value(0).toString().trimmed().toInt() == 1 ? 1 : 2;
    }

    if (pedido.endereco.isEmpty()) {
        out.resultado = QStringLiteral("Serviço de status do MDF-e não configurado para a filial.");
        return out;
    }

    RetConsStatServ ret;
    try {
        ret = servico.Consulta(pedido);
    } catch (const RetornoStatusInvalido &) {
        // A garbled answer is no outage: it must not lead into contingency.
        throw;
    } catch (const std::exception &e) {
        out.resultado = QString::fromUtf8(e.what());
        if (out.resultado.trimmed().isEmpty())
            out.resultado = QStringLiteral("Falha na comunicação com o serviço.");
        return out;
    }
    gravaRetorno(folder, QStringLiteral("RETSTATUSSERVICOMDFE.xml"), ret.xml);

    const QString when = dataHoraTexto(ret.dhRecbto);
    if (!when.isEmpty())
        out.dataHora = when;
    out.mensagem = ret.xMotivo;
    if (ret.tMed > 0)
        out.tempoResposta = QString::number(ret.tMed);
    if (ret.cStat != cStatServicoEmOperacao) {
        // Answered, but not in operation (stopped, rejected): issuing cannot go on normally.
        out.resultado = QString::number(ret.cStat) + QStringLiteral(" - ") + ret.xMotivo;
    }
    return out;
}

int CodigoUF(const QString &uf)
{
    static const struct {
        const char *uf;
        int code;
    } table[] = {{"RO", 11}, {"AC", 12}, {"AM", 13}, {"RR", 14}, {"PA", 15}, {"AP", 16}, {"TO", 17},
                 {"MA", 21}, {"PI", 22}, {"CE", 23}, {"RN", 24}, {"PB", 25}, {"PE", 26}, {"AL", 27},
                 {"SE", 28}, {"BA", 29}, {"MG", 31}, {"ES", 32}, {"RJ", 33}, {"SP", 35}, {"PR", 41},
                 {"SC", 42}, {"RS", 43}, {"MS", 50}, {"MT", 51}, {"GO", 52}, {"DF", 53}};
    const QString key = uf.trimmed().toUpper();
    for (const auto &row : table)
        if (key == QLatin1String(row.uf))
            return row.code;
    return 0;
}

QByteArray MontaEnvelopeStatusServico(const PedidoStatusServico &pedido)
{
    const QByteArray cons =
        TextoNFe()
            .abre("consStatServMDFe", {{"xmlns", mdfeNs()}, {"versao", QStringLiteral("3.00")}})
            .elemento("tpAmb", QString::number(pedido.tpAmb))
            .elemento("xServ", QStringLiteral("STATUS"))
            .fecha("consStatServMDFe")
            .utf8();
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") +
           EnvelopeSoapNFe(
               "mdfeDadosMsg",
               QStringLiteral("http://www.portalfiscal.inf.br/mdfe/wsdl/MDFeStatusServico"), cons);
}

RetConsStatServ LeRetornoStatusServico(const QByteArray &resposta)
{
    // The answer came from the network: the loader reads no DTD, expands no entity and caps the
    // size.
    xml::XmlDocument doc;
    try {
        doc = xml::loadXml(resposta);
    } catch (const xml::XmlLoadError &e) {
        throw RetornoStatusInvalido(QStringLiteral("Resposta do serviço de status inválida: ") +
                                    e.message());
    }
    const xml::Node ret = findElement(doc.rootNode(), QStringLiteral("retConsStatServMDFe"));
    // The same name in another namespace is another document.
    if (ret.isNull() || ret.namespaceUri() != mdfeNs())
        throw RetornoStatusInvalido(
            QStringLiteral("Resposta do serviço de status sem o retorno da consulta."));
    RetConsStatServ out;
    out.tpAmb = childText(ret, "tpAmb").toInt();
    out.verAplic = childText(ret, "verAplic");
    out.cStat = childText(ret, "cStat").toInt();
    out.xMotivo = childText(ret, "xMotivo");
    out.cUF = childText(ret, "cUF").toInt();
    out.dhRecbto = childText(ret, "dhRecbto");
    out.tMed = childText(ret, "tMed").toInt();
    out.dhRetorno = childText(ret, "dhRetorno");
    out.xObs = childText(ret, "xObs");
    // Standing alone, with the namespace it inherited declared on it.
    out.xml = ret.xml();
    return out;
}

RetConsStatServ NfeStatusServicoHttp::Consulta(const PedidoStatusServico &pedido)
{
    SoapOptions options;
    options.timeoutMs = timeoutMs_;
    options.connectTimeoutMs = qMin(timeoutMs_, 10000);
    if (pedido.endereco.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        options.clientCertificate = pedido.certificado;
        options.clientPassword = pedido.senhaCertificado;
        // libcurl's TLS reads the .pfx through the same OpenSSL, older encryptions included.
        CarregaProvedoresOpenSsl();
    }
    const SoapResponse response =
        soapPost(pedido.endereco, MontaEnvelopeStatusServico(pedido), kSoapAction, options);
    if (response.status != 200)
        throw Error(
            QStringLiteral("O serviço respondeu com o código HTTP %1.").arg(response.status));
    return LeRetornoStatusServico(response.body);
}

} // namespace tarvo::nfe
