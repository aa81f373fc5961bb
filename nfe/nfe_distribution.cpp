#include "nfe/nfe_distribution.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "framework/xml/xml_loader.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_header_writer.h"
#include "nfe/nfe_key_lookup.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_velnora.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/ret_cons_reci_nfe.h"
#include "nfe/tdm_nfe.h"
#include "nfe/xml_nfe_proc.h"

#include <QFileInfo>

namespace tarvo::nfe {

namespace {

LogVelnoraDistribuicaoFn &logVelnora()
{
    static LogVelnoraDistribuicaoFn log;
    return log;
}

void gravaLogVelnora(TdmNFe &dm, const QString &mensagem, const QString &nf, const QString &chave,
                     const QString &arquivo)
{
    if (logVelnora()) {
        logVelnora()(mensagem, nf, chave, arquivo);
        return;
    }
    GravaLogVelnora(dm, mensagem, nf, chave, arquivo);
}

QString parametro(const db::Dataset &d, const char *coluna)
{
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(QLatin1String(coluna));
    return f ? f->AsString().trimmed() : QString();
}

// A folder the step reads or writes: an unset one would put the files in the program's folder.
QString pasta(const db::Dataset &parametros, const char *coluna, int filial)
{
    const QString p = NormalizaPastaNFe(parametro(parametros, coluna));
    if (p.isEmpty())
        throw Error(QStringLiteral("O parâmetro %1 da NF-e não está preenchido para a filial %2.")
                        .arg(QLatin1String(coluna))
                        .arg(filial));
    return p;
}

struct Protocolo {
    bool achado = false;
    QByteArray xml; // the infProt element
    QString nProt, xMotivo;
};

bool elemento(const xmlNode *no, const char *nome)
{
    return no->type == XML_ELEMENT_NODE && xmlStrEqual(no->name, BAD_CAST nome);
}

// The infProt element of each protNFe of the answer, in document order (null where one lacks
// it), as the binding lists them. Serialised from here the element keeps the namespace of the
// answer's root implicit instead of repeating it on every element.
QList<xmlNode *> elementosInfProt(xmlNode *raiz)
{
    QList<xmlNode *> out;
    for (xmlNode *n = raiz ? raiz->children : nullptr; n; n = n->next) {
        if (!elemento(n, "protNFe"))
            continue;
        xmlNode *inf = n->children;
        while (inf && !elemento(inf, "infProt"))
            inf = inf->next;
        out << inf;
    }
    return out;
}

// The protocol of the key in the batch answer, loaded into XMLRetLote; none when the answer is
// missing, unreadable or not a processed batch (104). The last entry of the key wins.
Protocolo protocoloDaResposta(TdmNFe &dm, const QString &pastaLote, const QString &nome,
                              const QString &chave)
{
    Protocolo p;
    const QStringList achados = ListaArquivosNFe(pastaLote, nome);
    if (achados.isEmpty())
        return p;
    try {
        const QByteArray bytes = LeArquivoNFe(pastaLote + achados.first());
        // The answer came from the network: no DTD, no entities.
        dm.XMLRetLote = xml::loadXml(bytes);
        // Listed before the typed reads, which add what a protNFe lacks.
        const QList<xmlNode *> elementos = elementosInfProt(dm.XMLRetLote.rootNode().handle());
        const TXMLRetConsReciNFeType ret = GetRetConsReciNFeBinding(dm.XMLRetLote);
        if (ret.cStat() != 104)
            return p;
        const TXMLProtNFeTypeList protocolos = ret.protNFe();
        for (int i = 0; i < protocolos.count() && i < elementos.size(); ++i) {
            if (!elementos.at(i))
                continue;
            const TXMLInfProtType inf = protocolos.item(i).infProt();
            if (inf.chNFe() != chave)
                continue;
            p.achado = true;
            p.xml = SerializaElementoXml(elementos.at(i));
            p.nProt = inf.nProt();
            p.xMotivo = inf.xMotivo();
        }
    } catch (const std::exception &) {
        // An answer that cannot be read counts as none.
        return Protocolo();
    }
    return p;
}

QString tipoOperacao(TdmNFe &dm)
{
    db::Dataset &status = dm.adodts_NFEStatus;
    if (!status.Active())
        status.Open();
    return parametro(status, "TIPO_OPERACAO");
}

void gravaNotaContingencia(TdmNFe &dm, int filial, const QString &chave,
                           const OpcoesDistribuicaoNFe &opcoes)
{
    db::Database &db = dm.adoconn();
    // The justification is the branch's of the invoice's company.
    const int empresa =
        db.scalar(QStringLiteral("SELECT COD_EMP FROM NF_LANC WHERE NFE_CHAVEACESSO = ?"), {chave})
            .toInt();
    ValoresNFe valores;
    ContextoGeracaoNFe contexto(dm, valores, empresa);
    const QString nota = NotaContingenciaDistribuicao(
        opcoes.dataHoraContingencia, JustificativaContingenciaSVC(contexto, filial));
    const QString sql = QStringLiteral(
        "UPDATE NF_LANC SET NFE_DADOSADICIONAIS = ? || COALESCE(NFE_DADOSADICIONAIS, '') "
        "WHERE NFE_CHAVEACESSO = ?");
    // A failing update must not spoil the caller's open transaction.
    if (db.inTransaction()) {
        db::Savepoint sp(db);
        db.exec(sql, {nota, chave});
        sp.release();
    } else {
        db.exec(sql, {nota, chave});
    }
}

proc::TXMLInfNFeType primeiraInfNFe(xml::XmlDocument &documento)
{
    return proc::GetNfeProcBinding(documento).NFe().infNFe();
}

DocumentoVelnora documentoVelnora(TdmNFe &dm, int filial, const QString &chave,
                                  const QString &situacao, const Protocolo &protocolo,
                                  const QString &xml, const QString &arquivo)
{
    const proc::TXMLInfNFeType inf = primeiraInfNFe(dm.XMLVelnora);
    const proc::TXMLIdeType ide = inf.ide();
    const proc::TXMLEmitType emit = inf.emit();
    const proc::TXMLDestType dest = inf.dest();
    const proc::TXMLICMSTotType tot = inf.total().ICMSTot();

    DocumentoVelnora d;
    const AcessoVelnora acesso = LeAcessoVelnora(dm.adoconn(), filial);
    d.url = acesso.url;
    d.idCliente = acesso.idCliente;
    d.codDiv = QString::number(filial);
    d.cnpjEmit = emit.CNPJ();
    d.nf = QString::number(ide.nNF());
    d.chave = chave.trimmed();
    d.serie = QString::number(ide.serie());
    d.status = situacao.trimmed();
    d.dtEmissao = ide.dhEmi();
    d.dtSaida = ide.dhSaiEnt();
    d.tipoOper = QString::number(ide.tpNF());
    d.protocolo = protocolo.nProt.trimmed();
    d.justificativa = protocolo.xMotivo.trimmed();
    d.razaoEmit = emit.xNome().trimmed();
    d.ufEmit = emit.enderEmit().UF().trimmed();
    d.cnpjDest = dest.CNPJ().trimmed();
    d.razaoDest = dest.xNome().trimmed();
    d.ufDest = dest.enderDest().UF().trimmed();
    d.totais = QStringList{tot.vBC(),    tot.vICMS(),   tot.vBCST(),  tot.vST(), tot.vProd(),
                           tot.vFrete(), tot.vSeg(),    tot.vDesc(),  tot.vII(), tot.vIPI(),
                           tot.vPIS(),   tot.vCOFINS(), tot.vOutro(), tot.vNF()};
    d.xml = xml;
    d.arquivo = arquivo;
    return d;
}

void postaVelnora(TdmNFe &dm, int filial, const QString &chave, const QString &situacao,
                  const Protocolo &protocolo, const QString &arquivo)
{
    if (!QFileInfo::exists(arquivo)) {
        gravaLogVelnora(dm,
                        QStringLiteral("Não foi encontrado o arquivo XML da NFe de autorização"),
                        RetornaNFPelaChaveNFe(dm, chave.trimmed()), chave, arquivo);
        return;
    }
    // A load failure reaches the caller.
    const QByteArray bytes = LeArquivoNFe(arquivo);
    try {
        dm.XMLVelnora = xml::loadXml(bytes);
    } catch (const xml::XmlLoadError &e) {
        throw Error(QStringLiteral("Arquivo XML inválido: ") + arquivo + QStringLiteral(" (") +
                    e.message() + QLatin1Char(')'));
    }
    try {
        const DocumentoVelnora documento = documentoVelnora(dm, filial, chave, situacao, protocolo,
                                                            QString::fromUtf8(bytes), arquivo);
        IntegraVelnora(dm, false, documento);
    } catch (const std::exception &) {
        MensagemSistema(QStringLiteral("Falha na chamada da função de integração com o Velnora."),
                        QStringLiteral("I"));
    }
}

} // namespace

void instalaLogVelnoraDistribuicao(LogVelnoraDistribuicaoFn log)
{
    logVelnora() = std::move(log);
}

QString NotaContingenciaDistribuicao(const QString &dataHoraContingencia,
                                     const QString &justificativa)
{
    const QString &t = dataHoraContingencia;
    return QStringLiteral("Data e hora da entrada em contingência: ") + t.mid(8, 2) +
           QLatin1Char('/') + t.mid(5, 2) + QLatin1Char('/') + t.left(4) + QLatin1Char(' ') +
           t.mid(11, 8) + QStringLiteral(" Justificativa da entrada em contingência: ") +
           justificativa.trimmed() + QStringLiteral("  ");
}

QByteArray MontaNFeProc(QByteArray assinado, const QByteArray &infProt)
{
    assinado.replace(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), QByteArray());
    // The signed NF-e and the authority's protocol go in byte for byte.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
           TextoNFe()
               .abre("nfeProc",
                     {{"versao", QStringLiteral("4.00")}, {"xmlns", QLatin1String(kNamespaceNFe)}})
               .utf8() +
           assinado + TextoNFe().abre("protNFe", {{"versao", QStringLiteral("4.00")}}).utf8() +
           infProt + TextoNFe().fecha("protNFe").fecha("nfeProc").utf8();
}

DistribuicaoNFe GeraDistribuicaoNFe(TdmNFe &dm, int filial, const QString &chave,
                                    const QString &lote, const QString &recibo,
                                    const QString &situacao, const OpcoesDistribuicaoNFe &opcoes)
{
    CarregaParametrosNFe(dm, filial);
    const db::Dataset &parametros = dm.adodts_NFEParametros;
    const QString arquivo = pasta(parametros, "PATHXML_DISTRIBUICAONFE", filial) +
                            QStringLiteral("DISTR_NFE_") + chave + QStringLiteral(".xml");
    if (QFileInfo::exists(arquivo))
        return DistribuicaoNFe::Existente;

    const QString lote4 = CompletaZeros(lote, 4, 0);
    // The signed bytes as they went into the batch: never transcoded or re-serialised.
    const QByteArray assinado =
        LeArquivoNFe(pasta(parametros, "PATHXML_NFE", filial) + QStringLiteral("NFEL") + lote4 +
                     QLatin1Char('_') + chave + QStringLiteral(".xml"));

    const QString pastaLote = NormalizaPastaNFe(parametro(parametros, "PATHXML_LOTE_NFE"));
    const Protocolo protocolo =
        !opcoes.infProtConsulta.isEmpty()
            ? Protocolo{true, opcoes.infProtConsulta, opcoes.nProtConsulta, opcoes.xMotivoConsulta}
        : pastaLote.isEmpty()
            ? Protocolo()
            : protocoloDaResposta(dm, pastaLote,
                                  QStringLiteral("RETLOTPRO") + lote4 + QLatin1Char('_') + recibo +
                                      QStringLiteral(".xml"),
                                  chave);

    const bool portal = parametro(parametros, "VELNORA_ATIVA") == QLatin1String("S");
    if (!protocolo.achado) {
        // A file with an empty protocol would be final and invalid: leave it for a later call.
        MensagemSistema(QStringLiteral("O arquivo de distribuição da NF-e ") + chave +
                            QStringLiteral(" não foi gerado: o retorno do lote ") + lote4 +
                            QStringLiteral(" não traz o protocolo desta chave."),
                        QStringLiteral("I"));
        if (portal)
            postaVelnora(dm, filial, chave, situacao, protocolo, arquivo);
        return DistribuicaoNFe::SemProtocolo;
    }

    GravaArquivoNFe(arquivo, MontaNFeProc(assinado, protocolo.xml));

    if (opcoes.janelaRetorno && tipoOperacao(dm) == QLatin1String("3")) {
        try {
            gravaNotaContingencia(dm, filial, chave, opcoes);
        } catch (const std::exception &) {
            gravaLogVelnora(
                dm,
                QStringLiteral(
                    "Não foi possível atualizar data/hora e justificativa de contigência na NF"),
                RetornaNFPelaChaveNFe(dm, chave.trimmed()), chave, arquivo);
        }
    }

    if (portal)
        postaVelnora(dm, filial, chave, situacao, protocolo, arquivo);
    return DistribuicaoNFe::Gravada;
}

} // namespace tarvo::nfe
