/*
 * Packs the signed documents of a branch into numbered batch files and transmits them to the tax
 * authority. GeraLoteNFe gathers the documents, draws numbers from ProximoLoteNFe and writes the
 * batches, then calls EnviaLoteNFe unless the system is in contingency. The two share no list of
 * batches: the sending step works from what lies in the folder, so batches left by earlier runs go
 * out too. File names carry the state: a document goes from "NFEVALI_" to "NFEL", a batch from
 * "LOTPEND_" to "LOTENV" plus receipt, so renames and database updates must keep their order.
 */
#include "nfe/nfe_batch_send.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/transaction.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_status_service.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/nfe_step_log.h"
#include "nfe/nfe_text_writer.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/ret_envi_nfe.h"
#include "nfe/tdm_nfe.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <optional>

namespace tarvo::nfe {

namespace {

// Tested twice in EnviaLoteNFe, as the component's result and as the cStat of the stored answer; a
// batch stops being pending only when both match.
constexpr int kRecebido = 103;
// Results of the component that mean the authoriser was never reached.
constexpr int kFalhaConexaoDe = 5001;
// Both ends belong to the range: 5001 and 5017 are connection failures, 5018 is not.
constexpr int kFalhaConexaoAte = 5017;

// The only declaration the signed documents carry; it cannot stay inside the batch.
constexpr char kDeclaracaoDocumento[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// A closed dataset, one without rows, an unknown column and a blank value all give an empty
// string, so callers that convert with toInt get 0 and cannot tell these cases apart.
QString campo(const db::Dataset &d, const char *column)
{
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(QLatin1String(column));
    return f ? f->AsString().trimmed() : QString();
}

// Reads the current parameter row, so CarregaParametrosNFe must have run for the branch first.
QString parametro(const TdmNFe &dm, const char *column)
{
    return campo(dm.adodts_NFEParametros, column);
}

// Four digits with leading zeros; a longer number keeps all its digits.
QString lote4(int numero)
{
    return QStringLiteral("%1").arg(numero, 4, 10, QLatin1Char('0'));
}

QString asteriscos(int quantos)
{
    return QString(quantos, QLatin1Char('*'));
}

// Leaves enviNFe open; fecha in GeraLoteNFe appends the closing tag after the documents. indSinc 0
// asks for asynchronous processing, which is why the answer brings a receipt and not a result.
// idLote has no leading zeros although the file names do: batch 7 is idLote 7 in LOTPEND_0007.xml.
QByteArray inicioLote(int numero)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") +
           TextoNFe()
               .abre("enviNFe", {{"xmlns", QStringLiteral("http://www.portalfiscal.inf.br/nfe")},
                                 {"versao", QStringLiteral("4.00")}})
               .elemento("idLote", QString::number(numero))
               .elemento("indSinc", QStringLiteral("0"))
               .utf8();
}

// A number is taken while its batch waits to be sent or answered: a new batch must never
// overwrite it (the counter restarts at 1 above 9500).
bool loteEmUso(const QString &pastaLote, int numero)
{
    // "LOTPRO" files don't count, so a number is free again once its batch is processed. A sent
    // batch has its receipt in the name and needs a mask; the underscore after the number keeps
    // 1234 from matching a file of 12345.
    const QString b4 = lote4(numero);
    return QFileInfo::exists(pastaLote + QStringLiteral("LOTPEND_") + b4 +
                             QStringLiteral(".xml")) ||
           ExisteArquivoNFe(pastaLote, QStringLiteral("LOTENV") + b4 + QStringLiteral("_*"));
}

// The file is either a newly validated "NFEVALI_" one or an "NFEL" one being packed again;
// GeraLoteNFe treats both alike.
struct DocumentoLote {
    QString arquivo; // in PATHXML_NFE
    QString chave;
};

// Documents in situation '4' whose "NFEL" file is in no batch file of their number: a build
// stopped before their batch was written. They go into the first batch of this run.
QList<DocumentoLote> documentosSemLote(TdmNFe &dm, int empresa, int filial, const QString &pastaNFe,
                                       const QString &pastaLote)
{
    QList<DocumentoLote> documentos;
    // The database only proposes candidates; the files decide. A row without a batch number is
    // left out because the "NFEL" name cannot be built without it.
    QSqlQuery q = dm.adoconn().exec(
        QStringLiteral("SELECT NFE_CHAVEACESSO, NFE_ID_LOTE FROM NF_LANC WHERE COD_EMP = ? AND "
                       "COD_DIV = ? AND NFE_SITUACAO = '4' AND NFE_ID_LOTE IS NOT NULL "
                       "ORDER BY NFE_ID_LOTE, NFE_CHAVEACESSO"),
        {empresa, filial});
    QHash<int, QByteArray> lotes; // what the batch files of a number hold
    while (q.next()) {
        const QString chave = q.value(0).toString().trimmed();
        const int numero = q.value(1).toInt();
        if (chave.isEmpty())
            continue;
        const QString arquivo = QStringLiteral("NFEL") + lote4(numero) + QLatin1Char('_') + chave +
                                QStringLiteral(".xml");
        if (!QFileInfo::exists(pastaNFe + arquivo))
            continue;
        // Validated again meanwhile: the newer file goes with the listing.
        if (QFileInfo::exists(pastaNFe + QStringLiteral("NFEVALI_") + chave +
                              QStringLiteral(".xml")))
            continue;
        // Batch files are read once per number. Numbers are reused, so one number may have a
        // pending, a sent and several processed files, and all are joined before the search. When
        // none exists the content is empty and each document of that number counts as loose.
        if (!lotes.contains(numero)) {
            QByteArray conteudo;
            const QString b4 = lote4(numero);
            for (const QString &mascara : {QStringLiteral("LOTPEND_") + b4 + QStringLiteral(".xml"),
                                           QStringLiteral("LOTENV") + b4 + QStringLiteral("_*"),
                                           QStringLiteral("LOTPRO") + b4 + QStringLiteral("_*")})
                for (const QString &nome : ListaArquivosNFe(pastaLote, mascara))
                    conteudo += LeArquivoNFe(pastaLote + nome);
            lotes.insert(numero, conteudo);
        }
        // A batch holds the signed bytes unchanged, so the key is searched as the Id attribute is
        // written in them, without parsing the XML.
        if (!lotes.value(numero).contains(QByteArrayLiteral("Id=\"NFe") + chave.toLatin1()))
            documentos << DocumentoLote{arquivo, chave};
    }
    return documentos;
}

// For a call that raised or a result in the connection range.
void blocoFalhaChamada(LogEnvioNFe &log, const QString &autorizador, const QString &falha)
{
    const QString linha = asteriscos(66);
    for (const QString &texto :
         {linha, QStringLiteral("Erro na chamada aos serviços da WEB ") + falha, linha,
          QStringLiteral("Verifique sua conexão com a Internet !"),
          QStringLiteral("Verifique se o SEFAZ/") + autorizador +
              QStringLiteral(" está em operação normal !"),
          QStringLiteral("Após verificação execute novamente o envio......."), linha})
        log.AdicionaLogEnvio(texto, Qt::red);
}

// For a result other than kRecebido. A failed call has its result set to 0, so this block then
// follows the one from blocoFalhaChamada.
void blocoErroWS(LogEnvioNFe &log, const QString &autorizador, const QString &mensagem)
{
    const QString linha = asteriscos(66);
    for (const QString &texto :
         {linha, QStringLiteral("Erro na chamada do WS ...") + QLatin1Char('\n') + mensagem, linha,
          QStringLiteral("Verifique sua conexão com a Internet !"),
          QStringLiteral("Verifique se o SEFAZ/") + autorizador +
              QStringLiteral(" está em operação normal !"),
          QStringLiteral("Após verificação execute novamente o envio......."), linha})
        log.AdicionaLogEnvio(texto, Qt::red);
}

// Accepts 1 to 15 digits. As the receipt becomes part of a file name, this also keeps out
// separators, dots and wildcards.
bool reciboValido(const QString &recibo)
{
    if (recibo.isEmpty() || recibo.size() > 15)
        return false;
    // Compared with '0' and '9' because QChar::isDigit would also accept the digits of other
    // scripts.
    for (const QChar c : recibo)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// Each attempt commits its own increment before the folder is checked, so a number found in use is
// spent and gaps in the sequence are normal. With the counter at 41 and a LOTENV0042_ file in the
// folder, 42 is passed over and 43 returned. A null counter gives 1.
int ProximoLoteNFe(db::Database &db, int filial, const QString &pastaLote)
{
    // Far more than the four-digit names can hold: a folder full of pending batches is a fault
    // to report, not a reason to loop for ever.
    for (int tentativa = 0; tentativa < 10000; ++tentativa) {
        int numero = 0;
        {
            // The update locks the row until the commit, so two workstations never read the
            // same number.
            db::Transaction tx(db);
            const QSqlQuery u = db.exec(QStringLiteral("UPDATE NFE_PARAMETROS SET ID_ULT_LOTE = "
                                                       "COALESCE(ID_ULT_LOTE, 0) + 1 WHERE "
                                                       "NFE_COD_DIV = ?"),
                                        {filial});
            // Without this test a branch with no parameter row would read an empty value as batch
            // 0.
            if (u.numRowsAffected() != 1)
                throw Error(QStringLiteral("A filial %1 não tem parâmetros de NF-e.").arg(filial));
            numero = db.scalar(QStringLiteral("SELECT ID_ULT_LOTE FROM NFE_PARAMETROS WHERE "
                                              "NFE_COD_DIV = ?"),
                               {filial})
                         .toInt();
            tx.commit();
        }
        if (!loteEmUso(pastaLote, numero))
            return numero;
    }
    throw Error(QStringLiteral("Não há número de lote de NF-e livre na pasta ") + pastaLote);
}

// Each document is read, recorded in the database and renamed in turn, but the batch file is
// written only when the batch closes. A run that stops in between leaves documents in situation
// '4' with an "NFEL" file and no batch, which is what documentosSemLote looks for.
ResultadoGeracaoLoteNFe GeraLoteNFe(TdmNFe &dm, LogEnvioNFe &log, int empresa, int filial)
{
    db::Database &db = dm.adoconn();
    // Taken before any parameter or folder is read, so two workstations cannot list the same
    // documents. It is still held when EnviaLoteNFe takes it again, so the lock has to allow
    // nesting on one connection.
    const auto trava = TravaEtapaNFe(db, empresa, filial);
    CarregaParametrosNFe(dm, filial);
    // Reopened to fetch the row again, so that a change of operation mode made since the last read
    // is seen.
    dm.adodts_NFEStatus.Close();
    dm.adodts_NFEStatus.Open();
    const QString pastaNFe = NormalizaPastaNFe(parametro(dm, "PATHXML_NFE"));
    const QString pastaLote = NormalizaPastaNFe(parametro(dm, "PATHXML_LOTE_NFE"));
    // With 20 in the parameter a batch takes 20 documents; blank, zero, negative or too large
    // values fall back to kMaximoNFeLote.
    const int qtdLote = parametro(dm, "QTD_NF_LOTE").toInt();
    // A batch of more than 50 documents is refused as a whole by the authority.
    const int limite = qtdLote > 0 && qtdLote < kMaximoNFeLote ? qtdLote : kMaximoNFeLote;

    ResultadoGeracaoLoteNFe r;
    // Must run before the loop below, which itself creates "NFEL" files whose batch is not yet
    // written. Documents that also have an "NFEVALI_" file are left out here, so the listing below
    // does not add the same key twice.
    QList<DocumentoLote> documentos = documentosSemLote(dm, empresa, filial, pastaNFe, pastaLote);
    r.reagrupados = int(documentos.size());
    // "NFEVALI_" is 8 characters long and the access key that follows has 44.
    for (const QString &nome : ListaArquivosNFe(pastaNFe, QStringLiteral("NFEVALI_*.*")))
        documentos << DocumentoLote{nome, nome.mid(8, 44)};

    std::optional<int> aberto; // the number of the batch being built
    QByteArray conteudo;
    int contagem = 0;
    // Call only while a batch is open. Resetting the number makes the next document draw a new
    // one.
    const auto fecha = [&] {
        conteudo += QByteArrayLiteral("</enviNFe>");
        GravaArquivoNFe(pastaLote + QStringLiteral("LOTPEND_") + lote4(*aberto) +
                            QStringLiteral(".xml"),
                        conteudo);
        aberto.reset();
        conteudo.clear();
        contagem = 0;
    };
    const int maximo = int(documentos.size());
    try {
        for (int i = 0; i < maximo; ++i) {
            const DocumentoLote &d = documentos.at(i);
            log.Situacao(QStringLiteral("Gerando lote(s) de NFe"));
            if (!aberto) {
                // The number is drawn when the first document of a batch arrives, so a run without
                // documents spends none and writes no empty batch.
                aberto = ProximoLoteNFe(db, filial, pastaLote);
                conteudo = inicioLote(*aberto);
                r.lotes << *aberto;
            }
            ++contagem;
            // The signed bytes as they are, only without their declaration.
            QByteArray texto = LeArquivoNFe(pastaNFe + d.arquivo);
            // An XML declaration is legal only at the very start of a file, and inicioLote has
            // already written one. The match is on the exact text, so it depends on the signing
            // step writing that declaration unchanged.
            texto.replace(QByteArray(kDeclaracaoDocumento), QByteArray());
            conteudo += texto;
            {
                // Situation and batch number are committed together because documentosSemLote
                // needs both to find the document again.
                db::Transaction tx(db);
                dm.Atualiza(QStringLiteral("adoUpDateNFESituacao"),
                            {{QStringLiteral("pNFE_SITUACAO"), QStringLiteral("4")},
                             {QStringLiteral("pNFE_STATUS"), QVariant()},
                             {QStringLiteral("pNFE_CHAVEACESSO"), d.chave}});
                dm.Atualiza(QStringLiteral("adoUpDateLOTENFe"),
                            {{QStringLiteral("pNFE_ID_LOTE"), *aberto},
                             {QStringLiteral("pNFE_CHAVEACESSO"), d.chave}});
                tx.commit();
            }
            // Renamed only after the commit: if the run stops between the two, a validated
            // document still has its "NFEVALI_" name and is listed next time. Renamed first, it
            // would be an "NFEL" file whose row does not point to it, which neither search finds.
            MoveArquivoNFe(pastaNFe + d.arquivo, pastaNFe + QStringLiteral("NFEL") +
                                                     lote4(*aberto) + QLatin1Char('_') + d.chave +
                                                     QStringLiteral(".xml"));
            ++r.documentos;
            // With a limit of 50, 120 documents give batches of 50, 50 and 20, the last closed
            // after the loop. With 100 the second closes here and nothing is left open.
            if (contagem == limite)
                fecha();
            log.Progresso(i + 1, maximo);
        }
        log.Progresso(0, 0);
        log.Situacao(QString());
        if (aberto)
            fecha();
    } catch (...) {
        // The batch being built is never written; its documents are packed again next run.
        log.Progresso(0, 0);
        log.Situacao(QString());
        // Nothing is sent after a failure; batches already closed stay as "LOTPEND_" files for the
        // next send.
        throw;
    }

    const QString operacao = campo(dm.adodts_NFEStatus, "TIPO_OPERACAO");
    // Sends even when this run packed nothing, since older batches may be waiting. Any other
    // value, a missing status row included, counts as contingency and leaves the files pending.
    if (operacao == QLatin1String("1") || operacao == QLatin1String("3")) {
        r.envio = EnviaLoteNFe(dm, log, empresa, filial);
    } else {
        r.contingencia = true;
        const QString linha = asteriscos(76);
        for (const QString &texto :
             {linha,
              QStringLiteral("O sistema está em operação no modo CONTINGÊNCIA, as NFes não serão "
                             "enviadas ao SEFAZ"),
              QStringLiteral("Após retornar para o modo Normal favor reenviar o(s) lote(s) "
                             "pendente(s)"),
              linha})
            log.AdicionaLogEnvio(texto, Qt::red);
    }
    return r;
}

// A batch that fails to transmit or is not accepted is logged, kept pending and followed by the
// next one; an error with the files ends the run.
ResultadoEnvioLoteNFe EnviaLoteNFe(TdmNFe &dm, LogEnvioNFe &log, int empresa, int filial)
{
    const auto trava = TravaEtapaNFe(dm.adoconn(), empresa, filial);
    CarregaParametrosNFe(dm, filial);
    dm.adodts_NFEStatus.Close();
    dm.adodts_NFEStatus.Open();
    const QString pastaLote = NormalizaPastaNFe(parametro(dm, "PATHXML_LOTE_NFE"));
    const QStringList nomes = ListaArquivosNFe(pastaLote, QStringLiteral("LOTPEND_*.*"));

    ResultadoEnvioLoteNFe r;
    const int maximo = int(nomes.size());
    try {
        for (int i = 0; i < maximo; ++i) {
            const QString &nome = nomes.at(i);
            log.Situacao(QStringLiteral("Enviando lote(s) de NFe"));
            int resultado = 0;
            const auto util = CoUtil();
            // "LOTPEND_" is 8 characters long, so LOTPEND_0012.xml gives 0012.
            const QString lote = nome.mid(8, 4);
            const QByteArray bytes = LeArquivoNFe(pastaLote + nome);
            const QString autorizador =
                RetornaAutorizadorUF(dm, parametro(dm, "UF_EMISSAO"), QStringLiteral("S"));
            const int ambiente = campo(dm.adodts_NFEStatus, "AMBIENTE").toInt();
            const QString certificado = parametro(dm, "PATH_CERTIFICADO_DIGITAL");

            log.AdicionaLogEnvio(QStringLiteral("Conectando no SEFAZ/") + autorizador +
                                     QStringLiteral(" .... "),
                                 Qt::darkGreen);
            // Filled by reference in the call. The receipt that counts is read further down from
            // the stored answer, not from recibo.
            QString resposta, mensagem, recibo, dhRecbto, tMed;
            std::optional<QString> falhaChamada;
            try {
                ExecutaServicoNFe([&] {
                    resultado = util->TransmitirLote(autorizador, ambiente, certificado,
                                                     QStringLiteral("4.00"), bytes, 0, resposta,
                                                     mensagem, recibo, dhRecbto, tMed, 0, 0, 0);
                });
            } catch (const std::exception &e) {
                // Caught per batch so the remaining ones are still tried; the zero result leads to
                // the pending branch below.
                falhaChamada = errorMessage(e);
                resultado = 0;
            }
            // Our component answers a lost connection with a code where the old one raised;
            // the user gets the same connection advice either way.
            if (!falhaChamada && resultado >= kFalhaConexaoDe && resultado <= kFalhaConexaoAte) {
                falhaChamada = RetornaMensagemFalhaWS(resultado) + QStringLiteral(" - ") + mensagem;
                resultado = 0;
            }
            log.AdicionaLogEnvio(QStringLiteral("Final da conexão no SEFAZ/") + autorizador +
                                     QStringLiteral(" .... "),
                                 Qt::darkGreen);
            if (falhaChamada)
                blocoFalhaChamada(log, autorizador, *falhaChamada);

            if (resultado == kRecebido) {
                const QString arquivoRetorno =
                    pastaLote + QStringLiteral("RETLOT") + lote + QStringLiteral(".xml");
                // Stored before it is parsed, under a name without the receipt, because the
                // receipt is only known once the answer is read.
                GravaArquivoNFe(arquivoRetorno, resposta.toUtf8());
                LoadNFeXml(dm.XMLRetEnvioLote, arquivoRetorno);
                TXMLRetEnviNFeType ret = GetretEnviNFe(dm.XMLRetEnvioLote);
                const int cStat = ret.GetcStat();
                // The receipt names files: only the digits the layout allows are taken.
                const QString nRec =
                    cStat == kRecebido ? ret.GetinfRec().GetnRec().trimmed() : QString();
                if (cStat == kRecebido && reciboValido(nRec)) {
                    MoveArquivoNFe(arquivoRetorno,
                                   pastaLote + QStringLiteral("RETLOT") + lote + QLatin1Char('_') +
                                       nRec + QStringLiteral(".xml"),
                                   Colisao::Substitui);
                    // The batch is renamed after its answer, since the "LOTENV" name is what marks
                    // it as sent and carries the receipt by which its result is later asked.
                    MoveArquivoNFe(pastaLote + nome, pastaLote + QStringLiteral("LOTENV") + lote +
                                                         QLatin1Char('_') + nRec +
                                                         QStringLiteral(".xml"));
                    log.AdicionaLogEnvio(QStringLiteral("Lote enviado com sucesso : ") + lote +
                                         QStringLiteral(" - Protocolo de Entrega : ") + nRec);
                    r.recebidos << qMakePair(lote, nRec);
                } else {
                    // Not silently pending: the user sees what the authority answered.
                    log.AdicionaLogEnvio(QStringLiteral("Lote ") + lote +
                                             QStringLiteral(" não recebido pelo SEFAZ. Retorno: ") +
                                             QString::number(cStat) + QStringLiteral(" - ") +
                                             ret.GetxMotivo(),
                                         Qt::red);
                    // The file keeps its "LOTPEND_" name, so the next run sends it again under the
                    // same number.
                    r.pendentes << lote;
                }
            } else {
                blocoErroWS(log, autorizador, mensagem);
                r.pendentes << lote;
            }
            log.Progresso(i + 1, maximo);
        }
    } catch (...) {
        log.Progresso(0, 0);
        log.Situacao(QString());
        // The result is lost with the exception, but batches already renamed stay recorded as sent
        // in the folder.
        throw;
    }
    log.Progresso(0, 0);
    log.Situacao(QString());
    return r;
}

} // namespace tarvo::nfe
