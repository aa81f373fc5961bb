/*
 * Moves a branch's NF-e files through two passes, with the file name prefix and the situation in
 * the database advancing together. AssinaArquivosNFe turns NFEPENDE_ files into NFEASSI_ ones, and
 * ValidaArquivosNFe takes those up and renames the valid ones to NFEVALI_. Each pass takes the
 * step lock, loads the parameters and only then resolves the folder, since the helpers read the
 * parameter dataset held by TdmNFe. A refused document is dropped and the loop goes on, while an
 * exception ends the loop but still reaches the closing progress and count calls.
 */
#include "nfe/nfe_signing.h"

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "nfe/nfe_file_steps.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_key_lookup.h"
#include "nfe/nfe_step_lock.h"
#include "nfe/nfe_step_log.h"
#include "nfe/nfe_util_2g.h"
#include "nfe/tdm_nfe.h"

namespace tarvo::nfe {

namespace {

// Both ends count: 6001, 6002 and 6003 let signing go on, while 6000 or 6004 discards the
// document.
constexpr int kCertificadoUtilizavelDe = 6001;
constexpr int kCertificadoUtilizavelAte = 6003;
constexpr int kAssinado = 5300;
constexpr int kEsquemaNFe = 68;
constexpr int kValido = 5501;
constexpr int kTamanhoMensagemLog = 600;

// Gives an empty string when the dataset is closed, has no row or lacks the column, so callers
// cannot tell these cases from a blank parameter.
QString parametro(const TdmNFe &dm, const char *column)
{
    const db::Dataset &d = dm.adodts_NFEParametros;
    if (!d.Active() || d.IsEmpty())
        return QString();
    const db::Field *f = d.FindField(QLatin1String(column));
    return f ? f->AsString().trimmed() : QString();
}

// Callers append file names directly to the result, so they rely on it ending in a separator.
QString pastaNFe(const TdmNFe &dm)
{
    return NormalizaPastaNFe(parametro(dm, "PATHXML_NFE"));
}

// Each change of situation also sends a null pNFE_STATUS.
void gravaSituacao(TdmNFe &dm, const QString &chave, const char *situacao)
{
    dm.Atualiza(QStringLiteral("adoUpDateNFESituacao"),
                {{QStringLiteral("pNFE_SITUACAO"), QLatin1String(situacao)},
                 {QStringLiteral("pNFE_STATUS"), QVariant()},
                 {QStringLiteral("pNFE_CHAVEACESSO"), chave}});
}

// The document leaves the road: no file, situation '0', generated again by the next run.
void descarta(TdmNFe &dm, const QString &arquivo, const QString &chave)
{
    ApagaArquivoNFe(arquivo);
    gravaSituacao(dm, chave, "0");
}

void registraValidacao(TdmNFe &dm, const QString &chave, const QString &nf, const QString &mensagem,
                       const char *tipo)
{
    // Stays null when no invoice number is known. A number that is not an integer throws here,
    // before Append, so the dataset is not left with a half-filled row.
    QVariant numero;
    if (!nf.isEmpty()) {
        bool ok = false;
        numero = nf.toInt(&ok);
        if (!ok)
            throw Error(QStringLiteral("Número de NF inválido para a chave ") + chave +
                        QStringLiteral(": ") + nf);
    }
    // A failure between Append and Post leaves the dataset inserting; the handler in
    // ValidaArquivosNFe cancels that row before it adds its own.
    db::Dataset &log = dm.cdsLogValidacao;
    log.Append();
    log.FieldByName(QStringLiteral("ChaveAcesso")).SetValue(chave);
    log.FieldByName(QStringLiteral("NF")).SetValue(numero);
    log.FieldByName(QStringLiteral("Mensagem")).SetValue(mensagem.left(kTamanhoMensagemLog));
    log.FieldByName(QStringLiteral("Tipo")).SetValue(QLatin1String(tipo));
    log.Post();
}

} // namespace

ResultadoAssinaturaNFe AssinaArquivosNFe(TdmNFe &dm, LogEnvioNFe &log, int empresa, int filial,
                                         const QString &grupo)
{
    // Taken outside the try block, so a failure to lock or to load the parameters reaches the
    // caller instead of being counted as a failed document.
    const auto trava = TravaEtapaNFe(dm.adoconn(), empresa, filial);
    CarregaParametrosNFe(dm, filial);
    ResultadoAssinaturaNFe r;
    if (grupo != QLatin1String("infNFe"))
        return r;

    const QString pasta = pastaNFe(dm);
    // Declared outside the try block so that the handler can name the file being worked on; it is
    // still empty if the listing itself fails.
    QString nome;
    try {
        const QStringList nomes = ListaArquivosNFe(pasta, QStringLiteral("NFEPENDE_*.*"));
        const int maximo = int(nomes.size());
        for (int i = 0; i < maximo; ++i) {
            nome = nomes.at(i);
            log.Situacao(QStringLiteral("Assinando NFe"));
            // "NFEPENDE_" is 9 characters long, so the 44-character key starts at index 9.
            const QString chave = nome.mid(9, 44);
            const QByteArray documento = LeArquivoNFe(pasta + nome);
            const auto util = CoUtil();
            QString certificado = parametro(dm, "PATH_CERTIFICADO_DIGITAL");
            QString mensagemCertificado, s2, s3, s4, s5, s6, s7;
            const int localizado = util->LocalizarCertificado(certificado, mensagemCertificado, s2,
                                                              s3, s4, s5, s6, s7);
            if (localizado >= kCertificadoUtilizavelDe && localizado <= kCertificadoUtilizavelAte) {
                // Starts at a value other than kAssinado, so a call that leaves it untouched
                // counts as a failure.
                int status = 0;
                QString mensagem;
                const QByteArray assinado =
                    util->AssinarDocumento(documento, grupo, certificado, status, mensagem);
                if (status == kAssinado) {
                    // The signed file is whole before the pending one goes, so a failure in
                    // between leaves the document to be signed again, never without a file.
                    const QString nomeAssinado =
                        QStringLiteral("NFEASSI_") + chave + QStringLiteral(".xml");
                    GravaArquivoNFe(pasta + nomeAssinado, assinado);
                    try {
                        // If the update fails, the signed copy is removed, so the validation pass
                        // does not pick up a document whose situation never reached '2'. The
                        // pending file is still there for another try.
                        gravaSituacao(dm, chave, "2");
                    } catch (...) {
                        // A failed deletion is swallowed here so that the rethrow below carries
                        // the original error, not this one.
                        try {
                            ApagaArquivoNFe(pasta + nomeAssinado);
                        } catch (const std::exception &) {
                            // Signed again over it by the next run.
                        }
                        throw;
                    }
                    ApagaArquivoNFe(pasta + nome);
                    log.AdicionaLogAssinatura(nomeAssinado + QStringLiteral(" - ") + mensagem);
                    // Replaces the text, so failures from before this success remain only in the
                    // log, where they were already written.
                    r.texto = mensagem;
                    ++r.assinadas;
                } else {
                    r.texto +=
                        QLatin1Char('\n') + nome + QStringLiteral(" Erro ao assinar : ") + mensagem;
                    log.AdicionaLogAssinatura(r.texto);
                    descarta(dm, pasta + nome, chave);
                    ++r.semSucesso;
                }
            } else {
                r.texto =
                    nome + QStringLiteral(" Erro ao procurar certificado : ") + mensagemCertificado;
                log.AdicionaLogAssinatura(r.texto);
                descarta(dm, pasta + nome, chave);
                ++r.semSucesso;
            }
            log.Progresso(i + 1, maximo);
        }
    } catch (const std::exception &e) {
        // The pass stops here; the files not reached wait for the next run.
        ++r.semSucesso;
        const QString linha = nome + QStringLiteral(" Erro ao assinar : ") + errorMessage(e);
        r.texto += QLatin1Char('\n') + linha;
        log.AdicionaLogAssinatura(linha);
    }
    log.Progresso(0, 0);
    log.Situacao(QString());
    if (r.assinadas > 0)
        log.AdicionaLogAssinatura(QStringLiteral("Notas Assinadas com sucesso: ") +
                                  QString::number(r.assinadas));
    // From the first failure on: a single failed document is worth its summary line too.
    if (r.semSucesso > 0)
        log.AdicionaLogAssinatura(QStringLiteral("Notas Assinadas sem sucesso: ") +
                                  QString::number(r.semSucesso));
    return r;
}

// Needs the parameters loaded beforehand. It has to run before the signed files are listed: both
// names match "NFEASSI_*.*", and the first would yield "XML.XML" as its key.
void ExcluiAssinadosInvalidos(TdmNFe &dm)
{
    const QString pasta = pastaNFe(dm);
    for (const QString &mascara :
         {QStringLiteral("NFEASSI_XML.XML"), QStringLiteral("NFEASSI_.xml.xml")})
        for (const QString &nome : ListaArquivosNFe(pasta, mascara))
            ApagaArquivoNFe(pasta + nome);
}

ResultadoValidacaoNFe ValidaArquivosNFe(TdmNFe &dm, LogEnvioNFe &log, int empresa, int filial,
                                        const QString &modo)
{
    const auto trava = TravaEtapaNFe(dm.adoconn(), empresa, filial);
    CarregaParametrosNFe(dm, filial);
    ResultadoValidacaoNFe r;
    // With another mode the parameters are loaded, but cdsLogValidacao and the window's counters
    // stay as they were.
    if (modo != QLatin1String("1"))
        return r;

    const QString pasta = pastaNFe(dm);
    db::Dataset &registro = dm.cdsLogValidacao;
    QString nome, chave, nf;
    try {
        ExcluiAssinadosInvalidos(dm);
        const QStringList nomes = ListaArquivosNFe(pasta, QStringLiteral("NFEASSI_*.*"));
        // The dataset must be open before it can be emptied and take rows.
        if (!registro.Active())
            registro.CreateDataSet();
        registro.EmptyDataSet();
        const int maximo = int(nomes.size());
        for (int i = 0; i < maximo; ++i) {
            nome = nomes.at(i);
            log.Situacao(QStringLiteral("Validando NFe"));
            // "NFEASSI_" is one character shorter than the pending prefix, hence index 8 here and
            // 9 when signing.
            chave = nome.mid(8, 44);
            // Empty when the key matches no invoice, never the previous document's number.
            nf = RetornaNFPelaChaveNFe(dm, chave);
            const QByteArray documento = LeArquivoNFe(pasta + nome);
            const auto util = CoUtil();
            QString mensagem, numero, detalhe;
            // The bytes as signed: any re-encoding would break the signature.
            const int resultado =
                util->ValidarEsquema(documento, kEsquemaNFe, mensagem, numero, detalhe);
            if (resultado == kValido) {
                // The move comes last: if it fails, the file keeps its NFEASSI_ name and the next
                // pass lists and checks it again.
                gravaSituacao(dm, chave, "3");
                registraValidacao(dm, chave, nf, mensagem, "O");
                // The same key's document, signed again, replaces an older validated copy.
                MoveArquivoNFe(pasta + nome,
                               pasta + QStringLiteral("NFEVALI_") + chave + QStringLiteral(".xml"),
                               Colisao::Substitui);
                ++r.validadas;
            } else {
                // Here the file is deleted last, unlike in descarta, so a failed update or log row
                // leaves the signed file for the next pass.
                gravaSituacao(dm, chave, "0");
                r.texto += QLatin1Char('\n') + nome + QLatin1Char('\n') +
                           QStringLiteral(" Erro ao validar : ") + mensagem + QLatin1Char('\n') +
                           detalhe;
                // The row prefers the detail and falls back to the message, cut to
                // kTamanhoMensagemLog; the running text above keeps both in full.
                registraValidacao(dm, chave, nf, detalhe.isEmpty() ? mensagem : detalhe, "E");
                ++r.erros;
                ApagaArquivoNFe(pasta + nome);
            }
            log.Progresso(i + 1, maximo);
        }
    } catch (const std::exception &e) {
        // The pass stops here; the failure shows in the validation grid with the others.
        ++r.erros;
        r.texto += QLatin1Char('\n') + nome + QLatin1Char('\n') +
                   QStringLiteral(" Erro ao validar : ") + errorMessage(e);
        try {
            // The exception may have come from inside registraValidacao, with a row still open;
            // cancelling it keeps the partial values out of the grid.
            if (registro.State() == db::DatasetState::Insert ||
                registro.State() == db::DatasetState::Edit)
                registro.Cancel();
            // The failure may have come before the dataset was created, for instance while listing
            // the folder.
            if (!registro.Active())
                registro.CreateDataSet();
            // The number is left empty on purpose of this call: an invalid one may be the very
            // error reported, and passing it again would throw again.
            registraValidacao(dm, chave, QString(),
                              nome.isEmpty() ? errorMessage(e)
                                             : nome + QStringLiteral(": ") + errorMessage(e),
                              "E");
        } catch (const std::exception &) {
            // The running text keeps it.
        }
    }
    log.Progresso(0, 0);
    log.Situacao(QString());
    // Runs after a stopped pass too, with the documents counted so far plus one error for the
    // stop.
    log.ContagemValidacao(r.validadas, r.erros);
    return r;
}

} // namespace tarvo::nfe
