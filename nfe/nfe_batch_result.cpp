/*
 * Polls the tax authority for the result of batches already sent and writes each document's
 * outcome to its invoice rows. Files named LOTENV* are the work list: the receipt in the name is
 * queried, the protocols of the answer are read into plain structs, matched with the keys of the
 * batch and the digests of the stored documents, and written under a row lock. Keys left without a
 * verdict are asked one by one. A batch file is renamed only when none of its keys is pending, so
 * the folder itself is the retry queue. Refused writes gather in falhas_ and end the run as one
 * error.
 */
#include "nfe/nfe_batch_result.h"

#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/named_lock.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/xml/xml_loader.h"
#include "nfe/nfe_batch_send.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_key_lookup.h"
#include "nfe/nfe_status_service.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/nfe_step_log.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/nfe_xml_document.h"
#include "nfe/ret_cons_reci_nfe.h"
#include "nfe/retorna_pedido_pela_chave_nfe.h"
#include "nfe/tdm_nfe.h"
#include "sales/pedidos_ecommerce.h"
#include "sales/tdm_integradores.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <typeinfo>

namespace tarvo::nfe {

namespace {

// What a status code means for the invoice. Nenhum means that the code decides nothing, so the
// invoice stays as it is.
enum class Desfecho { Nenhum, Autorizado, Denegado, Rejeitado };

// The named codes must be tested before the range: 205, 301 and 302 are denials although they lie
// above 200. Of the rest, 539 gives Rejeitado and 104 gives Nenhum.
Desfecho desfecho(int cStat)
{
    switch (cStat) {
    case 100:
    case 150:
        return Desfecho::Autorizado;
    case 110:
    case 205:
    case 301:
    case 302:
        return Desfecho::Denegado;
    default:
        return cStat > 200 ? Desfecho::Rejeitado : Desfecho::Nenhum;
    }
}

// A closed or empty dataset and an unknown column all read as empty text, so a caller sees "not
// configured" rather than an exception. An AMBIENTE read this way becomes 0 through toInt.
QString campo(const db::Dataset &d, const char *column)
{
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(QLatin1String(column));
    return f ? f->AsString().trimmed() : QString();
}

// Makes a folder setting ready for a file name to be appended: "C:\nfe\lote" gives "C:/nfe/lote/".
// Empty stays empty, because a lone slash would point at the root.
QString pasta(const QString &parametro)
{
    QString p = parametro.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// The date and time of a zoned receipt time, without the zone: "2019-05-06T10:11:12-03:00"
// gives 2019-05-06 10:11:12. Null when the text is not such a time.
QVariant dataProtocolo(const QString &dhRecbto)
{
    // Takes the first ten characters as the date and eight from position 11 as the time, which
    // steps over the "T" and drops any fraction or zone. The hour is therefore the one written in
    // the text, not converted.
    const QString t = dhRecbto.trimmed();
    const QDateTime quando = QDateTime::fromString(t.left(10) + QLatin1Char(' ') + t.mid(11, 8),
                                                   QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return quando.isValid() ? QVariant(quando) : QVariant(QMetaType(QMetaType::QDateTime));
}

// An authorisation is kept by its number and moment, a denial by its moment: an answer without
// them is refused naming the element (the document waits for the next query), never stored as
// an authorised invoice without protocol or date.
void exigeProtocoloCompleto(const ResultadoLoteNFe::ProtocoloNFe &p, Desfecho d)
{
    // The number is demanded of an authorisation alone; a denial without nProt passes this test
    // and is checked for its moment below.
    if (d == Desfecho::Autorizado && p.nProt.trimmed().isEmpty())
        throw Error(QStringLiteral("o protocolo de autorização não tem o elemento nProt"));
    if ((d == Desfecho::Autorizado || d == Desfecho::Denegado) &&
        dataProtocolo(p.dhRecbto).toDateTime().isNull())
        throw Error(p.dhRecbto.trimmed().isEmpty()
                        ? QStringLiteral("o protocolo não tem o elemento dhRecbto")
                        : QStringLiteral("o elemento dhRecbto do protocolo não é uma data e "
                                         "hora: \"%1\"")
                              .arg(p.dhRecbto.trimmed().left(30)));
}

// Binds empty text as a typed NULL, so that "no value" is stored in one form.
QVariant textoOuNulo(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// __cxa_demangle returns a malloc'ed buffer, hence the free, which also accepts null. When
// demangling fails the raw type name is used.
QString nomeClasse(const std::exception &e)
{
    int status = 0;
    char *nome = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    const QString out = QString::fromLatin1(status == 0 && nome ? nome : typeid(e).name());
    std::free(nome);
    return out;
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves a
// former file of that name intact. A short write counts as a failure too.
void gravaArquivo(const QString &caminho, const QByteArray &bytes)
{
    QSaveFile file(caminho);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo ") + caminho +
                    QStringLiteral(": ") + file.errorString());
}

// `caminho` is used for the message alone; the content comes from `bytes`. `documento` is assigned
// only when the load succeeds.
void carregaResposta(xml::XmlDocument &documento, const QByteArray &bytes, const QString &caminho)
{
    // Answers come from the network: the loader reads no DTD and expands no entity.
    try {
        documento = xml::loadXml(bytes);
    } catch (const xml::XmlLoadError &e) {
        throw Error(QStringLiteral("Arquivo XML inválido: ") + caminho + QStringLiteral(" (") +
                    e.message() + QLatin1Char(')'));
    }
}

// QFile::rename does not overwrite, so an existing target has to be removed first. This lets a
// batch whose target name is already taken still be moved.
void moveArquivo(const QString &de, const QString &para)
{
    if (QFile::exists(para) && !QFile::remove(para))
        throw Error(QStringLiteral("Não foi possível substituir o arquivo ") + para);
    if (!QFile::rename(de, para))
        throw Error(QStringLiteral("Não foi possível mover o arquivo ") + de +
                    QStringLiteral(" para ") + para);
}

// The result log, emptied.
void reiniciaLog(db::Dataset &log)
{
    log.Close();
    log.CreateDataSet();
}

using Final = ResultadoLoteNFe::Final;

// An authorisation (5, or 7 with the DANFE printed, with its protocol) and a denial are final:
// no later answer changes them. A DANFE printed before the result still takes the protocol.
Final notaFinal(const QString &situacao, const QString &status, const QString &protocolo)
{
    // These pairs mirror what gravaDocumento writes: 5 or 7 with status 0, and 8 with status 2.
    // Change both together. "5", "0" and an empty protocol give Nao, so such an invoice can still
    // receive its protocol.
    const QString s = situacao.trimmed();
    if ((s == QLatin1String("5") || s == QLatin1String("7")) &&
        status.trimmed() == QLatin1String("0") && !protocolo.trimmed().isEmpty())
        return Final::Autorizada;
    if (s == QLatin1String("8") && status.trimmed() == QLatin1String("2"))
        return Final::Denegada;
    return Final::Nao;
}

constexpr int kNaoConsta = 217; // the authority does not hold the key

// The authority already holds a document under this number or key. desfecho calls both codes
// rejections, so callers have to test for a duplicate first, or an invoice that is in fact
// authorised would be marked as rejected.
bool ehDuplicidade(int cStat)
{
    return cStat == 204 || cStat == 539;
}

// Compares the local name alone, without regard to the namespace. The node type is tested because
// the children of an element also include text and comments.
bool elementoNFe(const xmlNode *no, const char *nome)
{
    return no->type == XML_ELEMENT_NODE && xmlStrEqual(no->name, BAD_CAST nome);
}

// The access keys of the documents in a batch file (enviNFe), in order.
QStringList chavesDoLote(const QByteArray &bytes)
{
    QStringList out;
    xml::XmlDocument doc = xml::loadXml(bytes);
    xmlNode *raiz = doc.rootNode().handle();
    // Only direct children of the root are looked at; a null root gives an empty list. A batch
    // that is not well formed throws from loadXml, and the caller handles it.
    for (xmlNode *n = raiz ? raiz->children : nullptr; n; n = n->next) {
        if (!elementoNFe(n, "NFe"))
            continue;
        xmlNode *inf = PrimeiroElementoXml(n, "infNFe", kNamespaceNFe);
        const QString id = inf ? AtributoXml(inf, "Id").trimmed() : QString();
        // 47 characters are the prefix "NFe" and the 44 digits of the key. An element whose Id has
        // another shape adds no key.
        if (id.size() == 47 && id.startsWith(QLatin1String("NFe")))
            out << id.mid(3);
    }
    return out;
}

// The DigestValue of the signed document stored for the batch; empty when it cannot be read.
QString digestDoDocumento(const QString &arquivo)
{
    // A missing or broken file must not stop the rest of the batch. The empty result makes
    // digestConfere refuse an authorisation or denial for that key, so the fault leads to a kept
    // batch and not to a stored result.
    try {
        xml::XmlDocument doc = xml::loadXml(LeArquivoNFe(arquivo));
        const xmlNode *digest =
            PrimeiroElementoXml(doc.rootNode().handle(), "DigestValue", kNamespaceXmlDsig);
        return digest ? TextoElementoXml(digest).trimmed() : QString();
    } catch (const std::exception &) {
        return QString();
    }
}

// A leaf the layout may leave out; the answer is read with auto-create off.
QString opcional(const std::function<QString()> &le)
{
    // Only the missing element is forgiven. Other exceptions go on to the caller, who skips the
    // protocol.
    try {
        return le().trimmed();
    } catch (const xml::XmlNodeNotFound &) {
        return QString();
    }
}

// Fills `p` as far as the protocol can be read, and throws at the first fault.
void leProtocolo(const TXMLProtNFeType &protocolo, ResultadoLoteNFe::ProtocoloNFe &p)
{
    const TXMLInfProtType inf = protocolo.infProt();
    // The key is read first so that the caller can name the document in its log when a later
    // element fails. chNFe and cStat are required; the elements read through `opcional` may be
    // absent.
    p.chave = inf.chNFe().trimmed();
    p.cStat = inf.cStat();
    p.dhRecbto = opcional([&] { return inf.dhRecbto(); });
    p.nProt = opcional([&] { return inf.nProt(); });
    p.xMotivo = opcional([&] { return inf.xMotivo(); });
    p.digVal = opcional([&] { return inf.digVal(); });
}

// An authorisation or a denial must name the document's digest; a rejection may leave it out.
bool digestConfere(const ResultadoLoteNFe::ProtocoloNFe &p, const QString &digest)
{
    // Without a digVal, code 539 passes and code 100 or 302 does not. With one, the text must
    // equal the stored digest whatever the code, and an unreadable document, whose digest is
    // empty, matches nothing.
    if (p.digVal.isEmpty())
        return desfecho(p.cStat) == Desfecho::Rejeitado;
    return !digest.isEmpty() && p.digVal == digest;
}

} // namespace

// The connection data of one batch query, handed on so that the queries by key use the same
// authority, environment and certificate. `util` is a reference to the component of the current
// loop pass, so the struct must not outlive that pass.
struct ResultadoLoteNFe::ServicoConsulta {
    NFe_Util_2G_Interface &util;
    QString autorizador;
    int ambiente;
    QString certificado;
};

// Installs the default distribution and tracking functions, which a caller may replace before the
// run. The lambdas hold `this` or a pointer to the connection of `dm`, so the object must stay
// where it is and `dm` must outlive it.
ResultadoLoteNFe::ResultadoLoteNFe(TdmNFe &dm, LogResultadoNFe &log) : dm_(dm), log_(log)
{
    geraDistribuicao = [this](TdmNFe &modulo, int filial, const QString &chave, const QString &lote,
                              const QString &recibo, const QString &situacao) {
        // Works on a copy of the options, so the protocol of one document does not carry over to
        // the next. protocoloConsulta_ is set only while gravaDocumento is making this call for a
        // verdict that came from a query by key.
        OpcoesDistribuicaoNFe opcoes = opcoesDistribuicao;
        if (protocoloConsulta_) {
            opcoes.infProtConsulta = protocoloConsulta_->infProt;
            opcoes.nProtConsulta = protocoloConsulta_->nProt;
            opcoes.xMotivoConsulta = protocoloConsulta_->xMotivo;
        }
        GeraDistribuicaoNFe(modulo, filial, chave, lote, recibo, situacao, opcoes);
    };
    db::Database *db = &dm.adoconn();
    tracking.integracaoUnileverAtiva = [db](int empresa) {
        return sales::IntegracaoUnileverAtiva(*db, empresa);
    };
    tracking.existePedidoInfracommerce = [db](int empresa, int pedido) {
        return sales::ExistePedidoInfracommerce(*db, empresa, pedido);
    };
    tracking.gravaPedidoTracking = [db](int empresa, int pedido, int codigo) {
        sales::GravaPedidoTracking(*db, empresa, pedido, codigo);
    };
    tracking.pedidoPossuiIntegrador = [db](int empresa, int pedido, QString &flag) {
        sales::PedidoPossuiIntegrador(*db, empresa, pedido, flag);
    };
    tracking.verificaSolicitacaoTracking = [db](int empresa, int pedido, int &integrador) {
        return sales::Tdm_integradores(*db).VerificaSolicitacaoTracking(empresa, pedido,
                                                                        integrador);
    };
    tracking.gravaTrackingIntegrador = [db](int empresa, int pedido, int integrador, int codigo) {
        sales::Tdm_integradores(*db).GravaTrackingIntegrador(empresa, pedido, integrador, codigo);
    };
}

// Handles the waiting batches one after the other: query the receipt, keep the answer on disk,
// read its protocols, settle the keys and rename the file. A batch that is unanswered or
// unfinished keeps its name and is found again by the next run.
void ResultadoLoteNFe::ConsultaProcessamentoLoteNFe(int empresa, int filial)
{
    db::Database &db = dm_.adoconn();
    // Held in a local until the method returns, so it spans the whole loop and not just the
    // listing of files.
    const auto trava = TravaEtapaNFe(db, empresa, filial);

    // Closed and reopened so that AMBIENTE, read for each file below, comes from the current row.
    // The log and falhas_ are emptied as well, as both describe a single run.
    dm_.adodts_NFEStatus.Close();
    dm_.adodts_NFEStatus.Open();
    reiniciaLog(dm_.cdsLogConsRetorno);
    falhas_.clear();

    const db::Dataset &parametros = dm_.adodts_NFEParametros;
    const QString pastaLote = pasta(campo(parametros, "PATHXML_LOTE_NFE"));
    const std::optional<QStringList> nomes =
        pastaLote.isEmpty() ? std::nullopt : ListaArquivos(pastaLote, QStringLiteral("LOTENV*.*"));
    // With no folder configured or no list to be had, the run ends quietly, with an empty log.
    if (!nomes)
        return;

    for (const QString &nome : *nomes) {
        if (nome.isEmpty())
            continue;
        const std::unique_ptr<NFe_Util_2G_Interface> componente = CoUtil();
        // The name is read by position: in "LOTENV0012_351000000000001.xml" the batch is "0012"
        // (from 6, four characters) and the receipt "351000000000001" (from 11, fifteen). A change
        // to the name's layout has to be made here too.
        const QString lote = nome.mid(6, 4);
        const QString recibo = nome.mid(11, 15);
        const QString autorizador =
            RetornaAutorizadorUF(dm_, campo(parametros, "UF_EMISSAO"), QStringLiteral("S"));
        const int ambiente = campo(dm_.adodts_NFEStatus, "AMBIENTE").toInt();
        const QString certificado = campo(parametros, "PATH_CERTIFICADO_DIGITAL");

        log_.AdicionaLinhaResultado(QStringLiteral("Conectando no SEFAZ/") + autorizador +
                                        QStringLiteral(" .... "),
                                    Qt::darkGreen);
        QString enviado, numero, mensagem, saida1, saida2;
        const QString resposta =
            componente->ConsultarRecibo(autorizador, ambiente, certificado, QStringLiteral("4.00"),
                                        enviado, numero, mensagem, recibo, saida1, saida2, 0, 0, 0);
        log_.AdicionaLinhaResultado(QStringLiteral("Final da conexão no SEFAZ/") + autorizador +
                                        QStringLiteral(" .... "),
                                    Qt::darkGreen);
        // No answer at all: the message from the component is logged and the file is left for the
        // next run, while the other batches go on.
        if (resposta.isEmpty()) {
            log_.AdicionaLinhaResultado(
                QStringLiteral("ERRO-Ao acessar o serviço de pesquisa de processamento ") +
                    mensagem,
                Qt::black);
            continue;
        }

        const QString arquivoResposta = pastaLote + QStringLiteral("RETLOTPRO") + lote +
                                        QLatin1Char('_') + recibo + QStringLiteral(".xml");
        // The declaration says UTF-8 and the text is encoded as UTF-8 in the same expression, so
        // the saved file and the parsed bytes agree.
        const QByteArray bytes =
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + resposta.toUtf8();
        // Saved before it is parsed, so an answer that cannot be read is still on disk under the
        // path named in the error.
        gravaArquivo(arquivoResposta, bytes);
        // Read from a document of its own: the distribution of each document reloads the data
        // module's XMLRetLote, which would free the DOM under these views. It lands there below.
        xml::XmlDocument respostaLote;
        carregaResposta(respostaLote, bytes, arquivoResposta);

        const TXMLRetConsReciNFeType ret = GetRetConsReciNFeBinding(respostaLote);
        const int cStat = ret.cStat();
        const QString detalhe =
            lote + QLatin1Char('\r') + QStringLiteral("Motivo : ") + ret.xMotivo();
        if (cStat == 104) {
            // One walk over the answer, however large; a batch holds at most 50 documents.
            const std::vector<TXMLProtNFeType> protocolos = ret.protNFe().items();
            // An answer above the limit is refused whole, before any of its protocols is read.
            if (protocolos.size() > size_t(kMaximoNFeLote)) {
                log_.AdicionaLinhaResultado(
                    QStringLiteral("ERRO-Retorno malformado do lote ") + lote +
                        QStringLiteral(" : %1 protocolos, o lote tem no máximo %2")
                            .arg(protocolos.size())
                            .arg(kMaximoNFeLote),
                    Qt::black);
                // `continue` skips the hand-over at the end of the loop, so it is done here as
                // well.
                dm_.XMLRetLote = std::move(respostaLote);
                continue;
            }
            log_.AdicionaLinhaResultado(QStringLiteral("Lote Processado : ") + detalhe, Qt::black);
            // A protocol lacking an element is a fault of that protocol alone.
            respostaLote.setDoNodeAutoCreate(false);
            // Plain copies of the protocols' texts. From here on the work does not depend on the
            // DOM or its views.
            QList<ProtocoloNFe> lidos;
            for (size_t i = 0; i < protocolos.size(); ++i) {
                ProtocoloNFe p;
                try {
                    leProtocolo(protocolos[i], p);
                    lidos << p;
                } catch (const std::exception &e) {
                    // `p` was filled as far as reading got, so p.chave may be empty here; the
                    // position, counted from 1, still tells which protocol it was.
                    log_.AdicionaLinhaResultado(
                        QStringLiteral("ALERTA-Protocolo %1 do lote ").arg(i + 1) + lote +
                            QStringLiteral(" ignorado, não pôde ser lido : ") + p.chave +
                            QStringLiteral(" - ") + errorMessage(e),
                        Qt::black);
                }
            }
            // Set back before the document passes to the data module, whose users get it in the
            // usual mode.
            respostaLote.setDoNodeAutoCreate(true);
            const ServicoConsulta servico{*componente, autorizador, ambiente, certificado};
            // The new prefix takes the file out of the LOTENV*.* mask, so LOTENV0012_… becomes
            // LOTPRO0012_… and is not queried again. On false the name stays and the batch is
            // retried.
            if (processaLoteProcessado(empresa, filial, lote, recibo, pastaLote + nome, servico,
                                       lidos))
                moveArquivo(pastaLote + nome, pastaLote + QStringLiteral("LOTPRO") + lote +
                                                  QLatin1Char('_') + recibo +
                                                  QStringLiteral(".xml"));
        } else if (cStat == 106) {
            // Window-text colour: black in the result box.
            log_.AdicionaLinhaResultado(QStringLiteral("ALERTA-Lote não encontrado : ") + detalhe,
                                        Qt::black);
        } else if (cStat == 105) {
            log_.AdicionaLinhaResultado(
                QStringLiteral("ALERTA-Lote ainda não processado : ") + detalhe, Qt::black);
        } else if (cStat == 223 || cStat == 225) {
            log_.AdicionaLinhaResultado(QStringLiteral("ALERTA-Lote rejeitado : ") + detalhe,
                                        Qt::black);
        }
        // Moved last, when nothing below uses `ret` or `protocolos` any more. Distribution may
        // have loaded something else into XMLRetLote meanwhile; after this line it holds the batch
        // answer.
        dm_.XMLRetLote = std::move(respostaLote);
    }
    // Every other document was written; the run never ends as a success for these.
    if (!falhas_.isEmpty())
        throw Error(QStringLiteral("Não foi possível gravar o resultado da(s) NF-e ") +
                    falhas_.join(QStringLiteral(", ")) +
                    QStringLiteral(". O lote fica para a próxima consulta."));
}

// Settles a processed batch in two passes. The first goes through the protocols received and
// writes those that match; the second goes through the keys of the batch file and asks about those
// still open. True means that no key is pending and the file may be renamed.
bool ResultadoLoteNFe::processaLoteProcessado(int empresa, int filial, const QString &lote,
                                              const QString &recibo, const QString &arquivoLote,
                                              const ServicoConsulta &servico,
                                              const QList<ProtocoloNFe> &lidos)
{
    QStringList chaves;
    try {
        // Without the list of keys nothing can be matched, so no protocol is applied and the file
        // stays for the next run.
        chaves = chavesDoLote(LeArquivoNFe(arquivoLote));
    } catch (const std::exception &e) {
        log_.AdicionaLinhaResultado(QStringLiteral("ERRO-Não foi possível ler o lote ") + lote +
                                        QStringLiteral(" : ") + errorMessage(e),
                                    Qt::black);
        return false;
    }
    const QString pastaNFe = NormalizaPastaNFe(campo(dm_.adodts_NFEParametros, "PATHXML_NFE"));
    // Serves two tests: a key present here belongs to the batch, and its value is the digest to
    // compare. A key whose document cannot be read is still present, with an empty value.
    QHash<QString, QString> digests;
    for (const QString &chave : chaves)
        digests.insert(chave, digestDoDocumento(pastaNFe + QStringLiteral("NFEL") + lote +
                                                QLatin1Char('_') + chave + QStringLiteral(".xml")));

    // Keys settled by this answer or by a query made during the first pass; the second pass leaves
    // them alone.
    QSet<QString> comVeredicto;
    QSet<QString> recusadas; // duplicates the query could not settle
    for (const ProtocoloNFe &p : lidos) {
        if (!digests.contains(p.chave)) {
            log_.AdicionaLinhaResultado(QStringLiteral("ALERTA-Protocolo ignorado, a chave não "
                                                       "é do lote ") +
                                            lote + QStringLiteral(" : ") + p.chave,
                                        Qt::black);
            continue;
        }
        // A protocol with another digest speaks of another content under the same key. It is not
        // written, and the key goes to the query in the second pass.
        if (!digestConfere(p, digests.value(p.chave))) {
            log_.AdicionaLinhaResultado(QStringLiteral("ALERTA-Protocolo ignorado, o digVal "
                                                       "difere do DigestValue da NF-e : ") +
                                            p.chave,
                                        Qt::black);
            continue;
        }
        if (ehDuplicidade(p.cStat)) {
            // Asked by key at once, so the log keeps the answer's order.
            if (const Final estado = estadoDaNota(p.chave); estado != Final::Nao) {
                logIgnorado(p, estado);
                comVeredicto << p.chave;
            } else if (consultaChave(empresa, filial, lote, recibo, servico, p.chave,
                                     digests.value(p.chave), &p)) {
                comVeredicto << p.chave;
            } else {
                // Remembered so that the second pass does not put the same question again in this
                // run.
                recusadas << p.chave;
            }
            continue;
        }
        // A code with no verdict leaves the document to the query by key.
        if (desfecho(p.cStat) == Desfecho::Nenhum)
            continue;
        // On false the key is now in falhas_, which the second pass checks before anything else.
        if (processaDocumento(empresa, filial, lote, recibo, p))
            comVeredicto << p.chave;
    }

    QStringList semVeredicto;
    for (const QString &chave : chaves) {
        // A result that could not be written keeps the batch, and is not asked again now.
        if (falhas_.contains(chave)) {
            semVeredicto << chave;
            continue;
        }
        // The invoice may be final through an earlier run or another workstation although this
        // answer brought no usable protocol for it. Such a key does not hold the batch back.
        if (comVeredicto.contains(chave) || estadoDaNota(chave) != Final::Nao)
            continue;
        // The order of the tests matters: a key in `recusadas` goes straight to the pending list,
        // and the others are asked only when this line is reached.
        if (recusadas.contains(chave) || !consultaChave(empresa, filial, lote, recibo, servico,
                                                        chave, digests.value(chave), nullptr))
            semVeredicto << chave;
    }
    if (semVeredicto.isEmpty())
        return true;
    log_.AdicionaLinhaResultado(QStringLiteral("ALERTA-Lote ") + lote +
                                    QStringLiteral(" mantido para nova consulta, NF-e sem "
                                                   "resultado : ") +
                                    semVeredicto.join(QStringLiteral(", ")),
                                Qt::black);
    return false;
}

// Asks the authority about one key and writes what it says. True means that the key is settled;
// false leaves it pending, with the reason in the log. `recusa` is the duplicate answer that led
// here, or null when the batch answer gave nothing usable for the key.
bool ResultadoLoteNFe::consultaChave(int empresa, int filial, const QString &lote,
                                     const QString &recibo, const ServicoConsulta &servico,
                                     const QString &chave, const QString &digest,
                                     const ProtocoloNFe *recusa)
{
    QString enviado, resposta, mensagem;
    int cStat = 0;
    try {
        cStat = servico.util.ConsultarSituacaoNFe(servico.autorizador, servico.ambiente,
                                                  servico.certificado, QStringLiteral("4.00"),
                                                  enviado, resposta, mensagem, chave, 0, 0, 0);
    } catch (const std::exception &e) {
        // One key's failed question leaves that key for the next run, not the others.
        resposta.clear();
        mensagem = errorMessage(e);
    }
    // Covers both an exception, which cleared the answer above, and a component that returned
    // nothing.
    if (resposta.isEmpty()) {
        log_.AdicionaLinhaResultado(QStringLiteral("ERRO-Ao consultar o protocolo da NF-e ") +
                                        chave + QStringLiteral(" : ") + mensagem,
                                    Qt::black);
        return false;
    }
    xml::XmlDocument documento;
    try {
        documento = xml::loadXml(resposta.toUtf8());
    } catch (const xml::XmlLoadError &e) {
        log_.AdicionaLinhaResultado(QStringLiteral("ERRO-Consulta do protocolo da NF-e ") + chave +
                                        QStringLiteral(" ilegível : ") + e.message(),
                                    Qt::black);
        return false;
    }
    xmlNode *raiz = documento.rootNode().handle();
    // Looks for the protocol among the direct children of the root. The loop passes over those
    // that do not qualify and ends at the first one that does, so at most one protocol is applied.
    for (xmlNode *n = raiz ? raiz->children : nullptr; n; n = n->next) {
        if (!elementoNFe(n, "protNFe"))
            continue;
        xmlNode *inf = PrimeiroElementoXml(n, "infProt", kNamespaceNFe);
        // A protocol that names another key, or none, is not evidence for this invoice.
        if (!inf || TextoFilhoXml(inf, "chNFe").trimmed() != chave)
            continue;
        ProtocoloNFe p;
        p.chave = chave;
        bool numero = false;
        // Text that is not a number must not count as a code; the flag turns it into Nenhum and
        // the protocol is passed over.
        p.cStat = TextoFilhoXml(inf, "cStat").trimmed().toInt(&numero);
        const Desfecho d = numero ? desfecho(p.cStat) : Desfecho::Nenhum;
        // Only a verdict that the authority keeps counts here. A rejection found in this place is
        // not taken over; that case is decided by the 217 test after the loop.
        if (d != Desfecho::Autorizado && d != Desfecho::Denegado)
            continue;
        p.dhRecbto = TextoFilhoXml(inf, "dhRecbto").trimmed();
        p.nProt = TextoFilhoXml(inf, "nProt").trimmed();
        p.xMotivo = TextoFilhoXml(inf, "xMotivo").trimmed();
        p.digVal = TextoFilhoXml(inf, "digVal").trimmed();
        // The same test as for the batch answer. A mismatch ends the search, and the key stays
        // pending instead of falling through to the 217 branch.
        if (!digestConfere(p, digest)) {
            log_.AdicionaLinhaResultado(QStringLiteral("ALERTA-Protocolo da consulta ignorado, o "
                                                       "digVal difere do DigestValue da NF-e : ") +
                                            chave,
                                        Qt::black);
            return false;
        }
        // The element itself is kept as text because it is not part of the batch answer. Its
        // presence tells gravaDocumento that the distribution has to take the protocol from here.
        p.infProt = SerializaElementoXml(inf);
        return processaDocumento(empresa, filial, lote, recibo, p);
    }
    if (cStat == kNaoConsta) {
        // Only a document the authority does not hold goes back to be generated.
        ProtocoloNFe p;
        // With a duplicate refusal at hand, its own code and reason are recorded, for example 539;
        // otherwise 217 and the message of the query. Either one is a rejection for desfecho, so
        // the invoice gets situation 6 and status 3.
        if (recusa) {
            p = *recusa;
        } else {
            p.chave = chave;
            p.cStat = cStat;
            p.xMotivo = mensagem;
        }
        return processaDocumento(empresa, filial, lote, recibo, p);
    }
    // Neither a usable protocol nor a clear "not held": nothing is written, as the authority may
    // yet answer otherwise.
    log_.AdicionaLinhaResultado(QStringLiteral("ALERTA-Consulta do protocolo da NF-e ") + chave +
                                    QStringLiteral(" : %1 - ").arg(cStat) + mensagem,
                                Qt::black);
    return false;
}

// Reads without a lock, so it only saves needless work; gravaDocumento repeats the test under lock
// before it writes. Several rows may carry the key, and the first final one decides.
Final ResultadoLoteNFe::estadoDaNota(const QString &chave)
{
    QSqlQuery q = dm_.adoconn().exec(
        QStringLiteral("SELECT NFE_SITUACAO, NFE_STATUS, NFE_PROTOCOLO_NFE FROM NF_LANC "
                       "WHERE NFE_CHAVEACESSO = ?"),
        {chave});
    while (q.next()) {
        const Final estado =
            notaFinal(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        if (estado != Final::Nao)
            return estado;
    }
    return Final::Nao;
}

void ResultadoLoteNFe::logIgnorado(const ProtocoloNFe &p, Final estado)
{
    log_.AdicionaLinhaResultado(QStringLiteral("ALERTA-NF-e já %1, retorno %2 ignorado : ")
                                        .arg(estado == Final::Autorizada
                                                 ? QStringLiteral("autorizada")
                                                 : QStringLiteral("denegada"))
                                        .arg(p.cStat) +
                                    p.chave + QStringLiteral(" - ") + p.xMotivo,
                                Qt::black);
}

// Turns an exception from gravaDocumento into false, a log line and an entry in falhas_. That
// entry keeps the batch file and makes the run end in an error. True also covers an invoice that
// was final already and was left unchanged.
bool ResultadoLoteNFe::processaDocumento(int empresa, int filial, const QString &lote,
                                         const QString &recibo, const ProtocoloNFe &p)
{
    try {
        gravaDocumento(empresa, filial, lote, recibo, p);
        return true;
    } catch (const std::exception &e) {
        // One document's refused write leaves that document for the next run, not the others.
        log_.AdicionaLinhaResultado(QStringLiteral("ERRO-Não foi possível gravar o resultado da "
                                                   "NF-e ") +
                                        p.chave + QStringLiteral(" do lote ") + lote +
                                        QStringLiteral(" : ") + errorMessage(e),
                                    Qt::black);
        falhas_ << p.chave;
        return false;
    }
}

// Applies one verdict in order: check and update under lock, commit, then the log row, the notice,
// the distribution and the tracking. What follows the commit cannot undo the stored result, but an
// exception there still reaches processaDocumento and marks the key as failed.
void ResultadoLoteNFe::gravaDocumento(int empresa, int filial, const QString &lote,
                                      const QString &recibo, const ProtocoloNFe &p)
{
    const int cStat = p.cStat;
    const QString &chave = p.chave;
    const QString &nProt = p.nProt;
    const QString &xMotivo = p.xMotivo;
    const QString &dhRecbto = p.dhRecbto;
    const Desfecho d = desfecho(cStat);
    // Nothing is locked or written for a code that decides nothing.
    if (d == Desfecho::Nenhum)
        return;
    db::Database &db = dm_.adoconn();

    {
        // A DANFE printed meanwhile on another workstation must not be overwritten: the
        // invoice's rows stay locked from the check to the update.
        db::Transaction tx(db);
        QSqlQuery atual = db::lockRows(
            db,
            QStringLiteral("SELECT NFE_SITUACAO, NFE_STATUS, NFE_PROTOCOLO_NFE FROM NF_LANC "
                           "WHERE NFE_CHAVEACESSO = ?"),
            {chave});
        while (atual.next()) {
            const QString protocoloAtual = atual.value(2).toString().trimmed();
            const Final estado =
                notaFinal(atual.value(0).toString(), atual.value(1).toString(), protocoloAtual);
            if (estado == Final::Nao)
                continue;
            // Ends the transaction before logging, so the rows are not held any longer than
            // needed.
            tx.commit();
            // The same protocol asked again (a batch kept for a new query) is no news.
            if (protocoloAtual.isEmpty() || protocoloAtual != nProt.left(20))
                logIgnorado(p, estado);
            return;
        }
        // Placed after the check for a final invoice, so an incomplete answer about one already
        // settled raises no error, and before the update, so nothing incomplete is stored.
        exigeProtocoloCompleto(p, d);
        QString situacao, status, impresso = QStringLiteral("N");
        // Default for a denial or rejection: the number if the answer had one, else NULL. The date
        // starts as NULL and is filled for authorisations and denials only.
        QVariant protocolo = textoOuNulo(nProt.left(20));
        QVariant data = QVariant(QMetaType(QMetaType::QDateTime));
        switch (d) {
        case Desfecho::Autorizado:
            // An invoice whose DANFE was printed before the result keeps situation 7 and its
            // printed mark. Without this test the update would set it back to 5 and "N".
            if (VerificaDANFEImpresso(dm_, chave)) {
                situacao = QStringLiteral("7");
                impresso = QStringLiteral("S");
            } else {
                situacao = QStringLiteral("5");
            }
            status = QStringLiteral("0");
            protocolo = nProt.left(20);
            data = dataProtocolo(dhRecbto);
            break;
        case Desfecho::Denegado:
            situacao = QStringLiteral("8");
            status = QStringLiteral("2");
            data = dataProtocolo(dhRecbto);
            break;
        default:
            // 6 with 3 is not a final pair for notaFinal, so a later answer may still replace a
            // rejection.
            situacao = QStringLiteral("6");
            status = QStringLiteral("3");
            break;
        }
        // The texts are cut before they are bound: a reason of 300 characters keeps its first 255.
        // The statement finds the invoice by the access key, as the lock above did.
        dm_.Atualiza(QStringLiteral("adoUpDateInfRetNFe"),
                     {{QStringLiteral("pNFE_SITUACAO"), situacao},
                      {QStringLiteral("pNFE_STATUS"), status},
                      {QStringLiteral("pNFE_STATUS_RET"), QString::number(cStat).left(3)},
                      {QStringLiteral("pNFE_MOTIVO_RET"), xMotivo.left(255)},
                      {QStringLiteral("pNFE_PROTOCOLO_NFE"), protocolo},
                      {QStringLiteral("pNFE_DANFE_IMPRESSO"), impresso},
                      {QStringLiteral("pNFE_DATA_PROTOCOLO_NFE"), data},
                      {QStringLiteral("pNFE_NUM_RECIBO_LOTE"), recibo.left(15)},
                      {QStringLiteral("pNFE_CHAVEACESSO"), chave}});
        // Committed before the slower work below, so the row locks are not held while files are
        // produced.
        tx.commit();
    }

    // Looked up for each document, so a key with no invoice never shows the one before it.
    const QString nf = RetornaNFPelaChaveNFe(dm_, chave);
    db::Dataset &log = dm_.cdsLogConsRetorno;
    log.Append();
    log.FieldByName(QStringLiteral("ChaveAcesso")).SetValue(chave);
    // The flag separates a real number from a failed conversion. Without an invoice number the NF
    // column is left unset instead of showing 0.
    bool numerico = false;
    const int numero = nf.toInt(&numerico);
    if (numerico)
        log.FieldByName(QStringLiteral("NF")).SetValue(numero);
    // Stored as a number, so batch "0012" appears as 12.
    log.FieldByName(QStringLiteral("Lote")).SetValue(lote.toInt());
    log.FieldByName(QStringLiteral("Mensagem")).SetValue(xMotivo);
    // "E" marks a rejection and "O" an authorisation or a denial. FiltraLogConsultaRetorno selects
    // by these letters.
    log.FieldByName(QStringLiteral("Tipo"))
        .SetValue(d == Desfecho::Rejeitado ? QStringLiteral("E") : QStringLiteral("O"));
    log.Post();

    // The notice is only collected here; the caller receives it in `avisos` after the run.
    if (d == Desfecho::Denegado)
        avisos << Aviso{QStringLiteral("A NF ") + nf +
                            QStringLiteral(" necessita ser cancelada no ERP-Morvic por motivo de "
                                           "Denegação de Uso"),
                        QStringLiteral("I")};
    // A rejected document has no protocol to distribute and no order to track.
    if (d == Desfecho::Rejeitado)
        return;

    const QString distribuicao = campo(dm_.adodts_NFEParametros, "PATHXML_DISTRIBUICAONFE");
    // Distribution is optional: without a configured and existing folder it is skipped without an
    // error. Tracking below does not depend on it.
    if (!distribuicao.isEmpty() && QDir(distribuicao).exists()) {
        // The same values that the update stored as status: 0 for authorised, 2 for denied.
        const QString situacao =
            d == Desfecho::Autorizado ? QStringLiteral("0") : QStringLiteral("2");
        if (geraDistribuicao) {
            // Points at the caller's `p`, so it is valid only during this call and is cleared on
            // both ways out. It stays null when the protocol came in the batch answer, which
            // leaves infProt empty.
            protocoloConsulta_ = p.infProt.isEmpty() ? nullptr : &p;
            try {
                geraDistribuicao(dm_, filial, chave, lote, recibo, situacao);
            } catch (...) {
                protocoloConsulta_ = nullptr;
                throw;
            }
            protocoloConsulta_ = nullptr;
        } else {
            // With the function emptied by the caller, the request is recorded so that it can be
            // carried out or examined later.
            distribuicoes << ChamadaDistribuicaoNFe{filial, chave, lote, recibo, situacao};
        }
    }
    if (d == Desfecho::Autorizado)
        registraTracking(empresa, chave);
}

// Reports the authorised invoice's order to two independent tracking targets. A failed write to
// either becomes a notice and does not stop the other; a failure in the lookups themselves goes up
// to processaDocumento.
void ResultadoLoteNFe::registraTracking(int empresa, const QString &chave)
{
    db::Database &db = dm_.adoconn();
    const int pedido = RetornaPedidoPelaChaveNFe(db, chave);
    // 0 stands for a key without an order, which has nothing to track.
    if (pedido == 0)
        return;
    if (tracking.integracaoUnileverAtiva(empresa) &&
        tracking.existePedidoInfracommerce(empresa, pedido)) {
        try {
            // The savepoint confines a failed write to itself, so the connection can go on being
            // used when the exception is turned into a notice.
            db::emSavepoint(db, [&] { tracking.gravaPedidoTracking(empresa, pedido, 1); });
        } catch (const std::exception &e) {
            avisos << Aviso{QStringLiteral("Ocorreu um Erro Tracking : \rMsg: %1\rClasse: %2")
                                .arg(errorMessage(e), nomeClasse(e)),
                            QStringLiteral("E")};
        }
    }
    QString flag;
    // `flag` and `integrador` are filled by the calls. The request is looked up only when the flag
    // is "S", and the integrator it finds is the one passed to the write.
    tracking.pedidoPossuiIntegrador(empresa, pedido, flag);
    int integrador = 0;
    if (flag.trimmed() == QLatin1String("S") &&
        tracking.verificaSolicitacaoTracking(empresa, pedido, integrador)) {
        try {
            db::emSavepoint(
                db, [&] { tracking.gravaTrackingIntegrador(empresa, pedido, integrador, 1); });
        } catch (const std::exception &e) {
            avisos << Aviso{QStringLiteral("Erro ao inserir o tracking do integrador! \r"
                                           "Msg.Original: ") +
                                errorMessage(e),
                            QStringLiteral("E")};
        }
    }
}

// One object serves one run, with the default functions from the constructor. The notices are
// returned only when the run ends without throwing.
QList<ResultadoLoteNFe::Aviso> ConsultaProcessamentoLoteNFe(TdmNFe &dm, LogResultadoNFe &log,
                                                            int empresa, int filial)
{
    ResultadoLoteNFe r(dm, log);
    r.ConsultaProcessamentoLoteNFe(empresa, filial);
    return r.avisos;
}

// Asks for situation 7 and the printed mark together. It borrows the data module's shared query,
// so that is closed before the SQL is changed and again afterwards; a caller must not be in the
// middle of reading adoqrySelect.
bool VerificaDANFEImpresso(TdmNFe &dm, const QString &chave)
{
    db::Dataset &q = dm.adoqrySelect;
    q.Close();
    q.setSql(QStringLiteral("SELECT NF FROM NF_LANC WHERE NFE_CHAVEACESSO = :CHAVE "
                            "AND NFE_SITUACAO = '7' AND NFE_DANFE_IMPRESSO = 'S'"));
    q.ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
    q.Open();
    const bool impresso = !q.IsEmpty();
    q.Close();
    return impresso;
}

// Maps the position of the user's choice to the letter in the log's Tipo column: 0 shows the
// rejections, 1 the other results. Any other index, including -1 for no selection, gives empty
// text, which means no filter.
QString RetornaFiltroLogConsultaRetorno(int itemIndex)
{
    switch (itemIndex) {
    case 0:
        return QStringLiteral("E");
    case 1:
        return QStringLiteral("O");
    default:
        return QString();
    }
}

void FiltraLogConsultaRetorno(db::Dataset &log, const QString &letra)
{
    // Filtering is switched off before the text is cleared, so the dataset is not left filtering
    // on an empty expression.
    if (letra.isEmpty()) {
        log.SetFiltered(false);
        log.SetFilter(QString());
        return;
    }
    // The expression is set first and then activated, for example Tipo = 'E', so the former filter
    // is not applied again on the way.
    log.SetFilter(QStringLiteral("Tipo = '") + letra + QLatin1Char('\''));
    log.SetFiltered(true);
}

} // namespace tarvo::nfe
