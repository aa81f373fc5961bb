#include "nfe/tests/support/fake_authority_mdfe.h"

#include "framework/xml/xml_loader.h"
#include "nfe/nfe_schema_validator.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/tests/support/xml_signature_check.h"

#include <QRegularExpression>

#include <algorithm>

namespace tarvo::nfe::testing {

namespace {

constexpr const char *kNs = "http://www.portalfiscal.inf.br/mdfe";
constexpr const char *kVerAplic = "FAKE_MDFE_RS_3.00";

QByteArray dadosMsg(const QByteArray &body)
{
    static const QRegularExpression start(
        QStringLiteral("<([A-Za-z_][\\w.-]*:)?mdfeDadosMsg(\\s[^>]*)?>"));
    const QString text = QString::fromUtf8(body);
    const QRegularExpressionMatch m = start.match(text);
    if (!m.hasMatch())
        return {};
    const qsizetype to =
        text.lastIndexOf(QStringLiteral("</") + m.captured(1) + QStringLiteral("mdfeDadosMsg"));
    return to < m.capturedEnd() ? QByteArray() : text.mid(m.capturedEnd(), to - m.capturedEnd()).toUtf8();
}

QByteArray soap(const QString &service, const QString &ret)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
           "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
           "<mdfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/mdfe/wsdl/" +
           service.toUtf8() + "\">" + ret.toUtf8() + "</mdfeResultMsg></soap12:Body></soap12:Envelope>";
}

QString iso(const QDateTime &when)
{
    const int m = qAbs(when.offsetFromUtc()) / 60;
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (when.offsetFromUtc() < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

QString texto(xmlNode *raiz, const char *nome) { return TextoFilhoXml(raiz, nome).trimmed(); }

} // namespace

bool isMdfeService(const QString &service)
{
    return service == QLatin1String(kMDFeStatusServico) ||
           service == QLatin1String(kMDFeRecepcaoSinc) ||
           service == QLatin1String(kMDFeRecepcaoEvento) || service == QLatin1String(kMDFeConsulta);
}

namespace {

QString motivoSituacao(int cStat)
{
    switch (cStat) {
    case 100:
        return QStringLiteral("Autorizado o uso do MDF-e");
    case 101:
        return QStringLiteral("Cancelamento de MDF-e homologado");
    case 132:
        return QStringLiteral("Encerramento de MDF-e homologado");
    case 217:
        return QStringLiteral("Rejeição: MDF-e não consta na base de dados da SEFAZ");
    }
    return QStringLiteral("Rejeição");
}

} // namespace

HttpAnswer MdfeAuthorityServices::answer(const QString &service, const QByteArray &body,
                                         const RespostaRoteirizada &script, const QDateTime &now,
                                         QString &detail, QByteArray &mensagem,
                                         bool &assinaturaValida)
{
    mensagem = dadosMsg(body);
    const DocumentoXml doc = DocumentoXml::le(mensagem);
    const QList<SignatureCheck> assinaturas = checkSignatures(doc.valido() ? doc.doc() : nullptr);
    assinaturaValida = !assinaturas.isEmpty() &&
                       std::all_of(assinaturas.begin(), assinaturas.end(),
                                   [](const SignatureCheck &c) { return c.valid; });
    xmlNode *raiz = doc.raiz();
    const QString tpAmb = texto(raiz, "tpAmb");
    auto ret = [&](const char *tag, int cStat, const QString &motivo, const QString &resto) {
        TextoNFe t;
        t.abre(tag, {{"xmlns", QLatin1String(kNs)}, {"versao", QStringLiteral("3.00")}})
            .elemento("tpAmb", tpAmb)
            .elemento("verAplic", QLatin1String(kVerAplic))
            .elemento("cStat", QString::number(cStat))
            .elemento("xMotivo", script.xMotivo.isEmpty() ? motivo : script.xMotivo)
            .bruto(resto)
            .fecha(tag);
        return HttpAnswer{200, "application/soap+xml; charset=utf-8", soap(service, t.texto()),
                          false};
    };
    if (!raiz) {
        detail = QStringLiteral("mdfeDadosMsg sem documento: ") + doc.erro();
        return {500, "text/plain; charset=utf-8", detail.toUtf8(), false};
    }

    if (service == QLatin1String(kMDFeStatusServico))
        return ret("retConsStatServMDFe", script.cStat ? script.cStat : 107,
                   QStringLiteral("Serviço em Operação"),
                   QStringLiteral("<cUF>43</cUF><dhRecbto>") + iso(now) +
                       QStringLiteral("</dhRecbto><tMed>1</tMed>"));

    const QString chave = service == QLatin1String(kMDFeRecepcaoSinc)
                              ? AtributoXml(PrimeiroElementoXml(raiz, "infMDFe"), "Id").mid(4)
                              : texto(raiz, "chMDFe");
    if (service == QLatin1String(kMDFeConsulta)) {
        // A verdict scripted for the key (a cancelled or closed manifest) stands first.
        for (const auto &[k, cStat] : script.veredictos)
            if (k == chave)
                return ret("retConsSitMDFe", cStat, motivoSituacao(cStat),
                           QStringLiteral("<cUF>43</cUF>"));
        const bool conhecida = authorised_.contains(chave);
        return ret("retConsSitMDFe", conhecida ? 100 : 217, motivoSituacao(conhecida ? 100 : 217),
                   QStringLiteral("<cUF>43</cUF>"));
    }
    if (!assinaturaValida) {
        detail = QStringLiteral("assinatura inválida");
        return ret("retMDFe", 297, QStringLiteral("Rejeição: Assinatura difere do calculado"), {});
    }

    if (service == QLatin1String(kMDFeRecepcaoSinc)) {
        const ValidacaoEsquema v =
            ValidaEsquemaXml(mensagem, QStringLiteral(TARVO_MDFE_SCHEMAS_FAKE) +
                                           QStringLiteral("/mdfe_v3.00.xsd"));
        if (v.situacao != ValidacaoEsquema::Situacao::Valido) {
            detail = v.detalhe;
            return ret("retMDFe", 215, QStringLiteral("Rejeição: Falha no schema XML"), {});
        }
        if (authorised_.contains(chave))
            return ret("retMDFe", 204, QStringLiteral("Rejeição: Duplicidade de MDF-e"), {});
        const int cStat = script.cStat ? script.cStat : 100;
        if (cStat != 100)
            return ret("retMDFe", cStat, QStringLiteral("Rejeição"), {});
        const QString nProt = QString::number(nextProtocol_++);
        authorised_.insert(chave, nProt);
        return ret("retMDFe", 104, QStringLiteral("Arquivo Processado"),
                   QStringLiteral("<protMDFe versao=\"3.00\"><infProt><tpAmb>") + tpAmb +
                       QStringLiteral("</tpAmb><verAplic>") + QLatin1String(kVerAplic) +
                       QStringLiteral("</verAplic><chMDFe>") + chave +
                       QStringLiteral("</chMDFe><dhRecbto>") + iso(now) +
                       QStringLiteral("</dhRecbto><nProt>") + nProt +
                       QStringLiteral("</nProt><cStat>100</cStat><xMotivo>Autorizado o uso do "
                                      "MDF-e</xMotivo></infProt></protMDFe>"));
    }

    // Events: closing and cancellation of an authorised manifest.
    const QString tpEvento = texto(raiz, "tpEvento");
    int cStat = script.cStat ? script.cStat : 135;
    QString motivo = QStringLiteral("Evento registrado e vinculado a MDF-e");
    if (!authorised_.contains(chave)) {
        cStat = 217;
        motivo = QStringLiteral("Rejeição: MDF-e não consta na base de dados da SEFAZ");
    }
    const QString nProt = cStat == 135 ? QString::number(nextProtocol_++) : QString();
    return ret("retEventoMDFe", cStat, motivo,
               QStringLiteral("<infEvento><cOrgao>43</cOrgao><cStat>") + QString::number(cStat) +
                   QStringLiteral("</cStat><xMotivo>") + EscapaTextoNFe(motivo) +
                   QStringLiteral("</xMotivo><chMDFe>") + chave + QStringLiteral("</chMDFe><tpEvento>") +
                   tpEvento + QStringLiteral("</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>") +
                   iso(now) + QStringLiteral("</dhRegEvento><nProt>") + nProt +
                   QStringLiteral("</nProt></infEvento>"));
}

} // namespace tarvo::nfe::testing
