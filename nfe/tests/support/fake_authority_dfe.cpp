#include "nfe/tests/support/fake_authority_dfe.h"

#include "nfe/nfe_xml_document.h"

#include <QRegularExpression>

#include <zlib.h>

namespace tarvo::nfe::testing {

namespace dfe_fake {

constexpr const char *kNs = "http://www.portalfiscal.inf.br/nfe";
constexpr const char *kVerAplic = "FAKE_AN_1.5.0";
constexpr int kPerAnswer = 50;

struct Refused {
    int cStat;
    QString detail;
};

xmlNodePtr child(xmlNodePtr parent, const char *name)
{
    for (xmlNodePtr node = parent ? parent->children : nullptr; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, BAD_CAST kNs) &&
            xmlStrEqual(node->name, BAD_CAST name))
            return node;
    return nullptr;
}

QString digitsOf(xmlNodePtr parent, const char *name, int minimum, int maximum)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    xmlNodePtr node = child(parent, name);
    if (!node)
        throw Refused{215, QStringLiteral("falta %1").arg(QLatin1String(name))};
    const QString value = TextoElementoXml(node);
    if (value.size() < minimum || value.size() > maximum || !digits.match(value).hasMatch())
        throw Refused{215, QStringLiteral("%1 inválido: %2").arg(QLatin1String(name), value)};
    return value;
}

QString tag(const QString &name, const QString &value)
{
    return QLatin1Char('<') + name + QLatin1Char('>') + value.toHtmlEscaped() +
           QStringLiteral("</") + name + QLatin1Char('>');
}

QString withOffset(const QDateTime &when)
{
    const int minutes = qAbs(when.offsetFromUtc()) / 60;
    return when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (when.offsetFromUtc() < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QByteArray gzip(const QByteArray &data)
{
    z_stream zs{};
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&zs, uLong(data.size()))) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    return out;
}

QString nsuText(qint64 nsu)
{
    return QStringLiteral("%1").arg(nsu, 15, 10, QLatin1Char('0'));
}

QString reasonOf(int cStat)
{
    switch (cStat) {
    case 102:
        return QStringLiteral("Inutilizacao de numero homologado");
    case 137:
        return QStringLiteral("Nenhum documento localizado");
    case 138:
        return QStringLiteral("Documento localizado");
    case 217:
        return QStringLiteral("Rejeicao: NF-e nao consta na base de dados da SEFAZ");
    case 297:
        return QStringLiteral("Rejeicao: Assinatura difere do calculado");
    case 656:
        return QStringLiteral("Rejeicao: Consumo Indevido");
    default:
        return cStat == 215 ? QStringLiteral("Rejeicao: Falha no schema XML")
                            : QStringLiteral("Resposta roteirizada");
    }
}

HttpAnswer soap(const QString &service, const QString &ret)
{
    return {200, "application/soap+xml; charset=utf-8", soapAnswer(service, ret.toUtf8()), false};
}

} // namespace dfe_fake

bool isDfeService(const QString &service)
{
    return service == QLatin1String(kInutilizacao) || service == QLatin1String(kDistribuicaoDFe);
}

QString DfeAuthorityServices::publish(const QString &recipient, const QString &schema,
                                      const QByteArray &xml, const QString &key)
{
    published_ << Published{++lastNsu_, recipient, schema, key, xml};
    return dfe_fake::nsuText(lastNsu_);
}

HttpAnswer DfeAuthorityServices::answer(const ReceivedRequest &request,
                                        const RespostaRoteirizada &script, const QDateTime &now,
                                        QString &detail)
{
    using namespace dfe_fake;
    if (!request.envelopeProblem().isEmpty()) {
        detail = request.envelopeProblem();
        return {500, "text/plain; charset=utf-8", detail.toUtf8(), false};
    }
    xmlNodePtr root = request.root();
    const bool voiding = request.service() == QLatin1String(kInutilizacao);
    const char *rootName = voiding ? "inutNFe" : "distDFeInt";
    const char *version = voiding ? "4.00" : "1.01";
    int cStat = 0;
    QString inner, tpAmb;
    try {
        if (!root || !xmlStrEqual(root->name, BAD_CAST rootName) ||
            AtributoXml(root, "versao") != QLatin1String(version))
            throw Refused{215, QStringLiteral("o documento deve ser %1 versão %2")
                                   .arg(QLatin1String(rootName), QLatin1String(version))};
        if (voiding) {
            xmlNodePtr inf = child(root, "infInut");
            if (!inf)
                throw Refused{215, QStringLiteral("falta infInut")};
            tpAmb = digitsOf(inf, "tpAmb", 1, 1);
            const QString cUF = digitsOf(inf, "cUF", 2, 2), ano = digitsOf(inf, "ano", 2, 2);
            const QString cnpj = digitsOf(inf, "CNPJ", 14, 14), mod = digitsOf(inf, "mod", 2, 2);
            const QString serie = digitsOf(inf, "serie", 1, 3);
            const QString ini = digitsOf(inf, "nNFIni", 1, 9), fim = digitsOf(inf, "nNFFin", 1, 9);
            const QString id = QStringLiteral("ID") + cUF + ano + cnpj + mod +
                               serie.rightJustified(3, QLatin1Char('0')) +
                               ini.rightJustified(9, QLatin1Char('0')) +
                               fim.rightJustified(9, QLatin1Char('0'));
            if (AtributoXml(inf, "Id") != id)
                throw Refused{215, QStringLiteral("Id de infInut deve ser ") + id};
            bool signedOk = false;
            for (const SignatureCheck &check : request.signatures())
                if (check.signature->parent == root && check.valid &&
                    check.referenceUri == QLatin1Char('#') + id)
                    signedOk = true;
            if (!signedOk)
                throw Refused{297, QStringLiteral("infInut sem assinatura válida")};
            cStat = script.cStat ? script.cStat : 102;
            inner = tag(QStringLiteral("cUF"), cUF) + tag(QStringLiteral("ano"), ano) +
                    tag(QStringLiteral("CNPJ"), cnpj) + tag(QStringLiteral("mod"), mod) +
                    tag(QStringLiteral("serie"), serie) + tag(QStringLiteral("nNFIni"), ini) +
                    tag(QStringLiteral("nNFFin"), fim) +
                    tag(QStringLiteral("dhRecbto"), withOffset(now));
            if (cStat == 102)
                inner += tag(QStringLiteral("nProt"),
                             QStringLiteral("1%1%2").arg(cUF, now.toString(QStringLiteral("yy"))) +
                                 QStringLiteral("%1").arg(++protocolCounter_, 10, 10,
                                                          QLatin1Char('0')));
        } else {
            tpAmb = digitsOf(root, "tpAmb", 1, 1);
            digitsOf(root, "cUFAutor", 2, 2);
            const QString recipient = child(root, "CNPJ") ? digitsOf(root, "CNPJ", 14, 14)
                                                          : digitsOf(root, "CPF", 11, 11);
            QList<const Published *> given;
            if (xmlNodePtr dist = child(root, "distNSU")) {
                const qint64 after = digitsOf(dist, "ultNSU", 15, 15).toLongLong();
                for (const Published &p : published_)
                    if (p.recipient == recipient && p.nsu > after && given.size() < kPerAnswer)
                        given << &p;
            } else if (xmlNodePtr cons = child(root, "consChNFe")) {
                const QString key = digitsOf(cons, "chNFe", 44, 44);
                for (const Published &p : published_)
                    if (p.recipient == recipient && p.key == key &&
                        p.schema.startsWith(QLatin1String("procNFe")))
                        given = {&p};
            } else {
                throw Refused{215, QStringLiteral("falta distNSU ou consChNFe")};
            }
            qint64 maxNsu = 0;
            for (const Published &p : published_)
                if (p.recipient == recipient)
                    maxNsu = p.nsu;
            const bool byKey = child(root, "consChNFe") != nullptr;
            cStat = script.cStat ? script.cStat : given.isEmpty() ? (byKey ? 217 : 137) : 138;
            const qint64 lastGiven = given.isEmpty() ? maxNsu : given.last()->nsu;
            inner = tag(QStringLiteral("dhResp"), withOffset(now)) +
                    tag(QStringLiteral("ultNSU"), nsuText(lastGiven)) +
                    tag(QStringLiteral("maxNSU"), nsuText(maxNsu));
            if (cStat == 138) {
                inner += QStringLiteral("<loteDistDFeInt>");
                for (const Published *p : given)
                    inner += QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">%3</docZip>")
                                 .arg(nsuText(p->nsu), p->schema,
                                      QString::fromLatin1(gzip(p->xml).toBase64()));
                inner += QStringLiteral("</loteDistDFeInt>");
            }
        }
    } catch (const Refused &refused) {
        cStat = refused.cStat;
        detail = refused.detail;
        inner.clear();
    }
    const QString reason =
        script.cStat && !script.xMotivo.isEmpty() ? script.xMotivo : reasonOf(cStat);
    const QString head = tag(QStringLiteral("tpAmb"), tpAmb.isEmpty() ? QStringLiteral("2") : tpAmb) +
                         tag(QStringLiteral("verAplic"), QLatin1String(kVerAplic)) +
                         tag(QStringLiteral("cStat"), QString::number(cStat)) +
                         tag(QStringLiteral("xMotivo"), reason);
    if (voiding)
        return soap(request.service(),
                    QStringLiteral("<retInutNFe xmlns=\"%1\" versao=\"4.00\"><infInut>")
                            .arg(QLatin1String(kNs)) +
                        head + inner + QStringLiteral("</infInut></retInutNFe>"));
    return soap(request.service(),
                QStringLiteral("<retDistDFeInt xmlns=\"%1\" versao=\"1.01\">").arg(QLatin1String(kNs)) +
                    head + inner + QStringLiteral("</retDistDFeInt>"));
}

} // namespace tarvo::nfe::testing
