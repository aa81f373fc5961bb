/*
 * Runs one capture request and gives back its log, counts and closing message. ExecutaCapturaGps
 * checks the user's right and runs CapturaGps as a job; there a Captura goes handheld by handheld
 * and, inside each, file by file. Its lines all pass through linha, so the shared result r_ knows
 * of a failure as soon as it is logged. A problem with one file or listing is logged and the run
 * goes on, while a cancellation or an exception that leaves capturaPda ends the loop but still
 * reaches the footer.
 */
#include "salesforce/capture/captura_gps.h"

#include "framework/app/job_runner.h"
#include "framework/app/rights.h"
#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/pasta_gravada.h"
#include "framework/db/database.h"
#include "salesforce/capture/execucao_captura.h"
#include "salesforce/capture/nome_arquivo_captura.h"
#include "salesforce/capture/rota_gps.h"
#include "salesforce/pdas_config.h"
#include "salesforce/pdas_gps.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

const QString kAsteriscos = QString(90, u'*');

// Serves a single run: it keeps references to the caller's objects, which must outlive it, and
// executa moves the result out, so a second call would start from a moved-from r_.
class Captura {
public:
    Captura(db::Database &db, const OpcoesCapturaGps &o, TransporteGps &t, jobs::JobControl *c)
        : db_(db), o_(o), t_(t), c_(c)
    {
    }

    ResultadoCapturaGps executa();

private:
    void linha(const QString &texto, const QString &tipo = u"I"_s)
    {
        r_.linhas.append({tipo, texto});
        // The one place in the class that raises erro. executa reads it to decide on the log file
        // and the closing message, so a failure logged under another kind would go unnoticed
        // there.
        if (tipo == u"E"_s)
            r_.erro = true;
        if (c_)
            c_->addLogLine(texto);
    }
    void passo()
    {
        if (c_) {
            c_->advance();
            c_->checkCancel();
        }
    }
    void cabecalho(const QDateTime &quando);
    void rodape(const QDateTime &quando, const QString &caminhoLog);
    void capturaPda(const PdaCaptura &pda);
    void capturaArquivo(const PdaCaptura &pda, const QString &tipo, const QString &nome);
    QString caminhoLog(const QDateTime &quando) const;

    db::Database &db_;
    const OpcoesCapturaGps &o_;
    TransporteGps &t_;
    jobs::JobControl *c_;
    ResultadoCapturaGps r_;
};

QString dataHora(const QDateTime &q)
{
    return q.toString(u"dd/MM/yyyy HH:mm:ss"_s);
}

void Captura::cabecalho(const QDateTime &quando)
{
    linha(kAsteriscos);
    linha(u"Log de Captura PDAs GPS"_s);
    linha(u"Data   : "_s + dataHora(quando));
    linha(u"Usuário: "_s + o_.usuario);
}

void Captura::rodape(const QDateTime &quando, const QString &caminho)
{
    linha(kAsteriscos);
    linha(u"Fim do Log de Captura PDAs GPS"_s);
    linha(u"Data   : "_s + dataHora(quando));
    if (!caminho.isEmpty())
        linha(u"Log salvo em: "_s + caminho);
    linha(kAsteriscos);
}

// Builds the name from ORIGEM_ARQUIVO and the run's moment: 7 April 2024 at 15:04:05 gives
// Log_CapturaGPS07_04_24_15_04_05.txt. executa shows this path but hands only its folder to
// GravaLogExecucao.
QString Captura::caminhoLog(const QDateTime &quando) const
{
    const QString origem =
        db_.scalar(u"SELECT ORIGEM_ARQUIVO FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {o_.empresa})
            .toString();
    const QString pasta =
        CaminhoPastaGravada(origem, u"LogsCapturaGPS"_s, u"ORIGEM_ARQUIVO (Configuração PDAs)"_s);
    return QDir(pasta).filePath(u"Log_CapturaGPS"_s + quando.toString(u"dd_MM_yy_hh_mm_ss"_s) +
                                u".txt"_s);
}

// Takes a file through check, download, import and delete, returning at the first of the earlier
// steps that fails. The delete must stay last: until the import returns, a later run still needs
// the copy in the area.
void Captura::capturaArquivo(const PdaCaptura &pda, const QString &tipo, const QString &nome)
{
    linha(u"Capturando GPS PDA         : "_s + nome);
    // The listing came from the handheld's area: a name is used only once checked.
    if (const auto recusa = RecusaNomeArquivoCaptura(nome, TipoArquivoCaptura::RotaGps)) {
        linha(*recusa, u"E"_s);
        return;
    }
    // Outside the try blocks: an exception here goes up to executa and ends the run, not just this
    // file.
    const QString pasta = PastaGravada(pda.pastaPdb, u"DIRTEMPDOWNLOADPDB (Cadastro PDAs)"_s);
    try {
        t_.baixa(nome, pasta);
    } catch (const std::exception &e) {
        linha(u"Problemas ao baixar os arquivos de leitura GPS. Msg Org: "_s + errorMessage(e),
              u"E"_s);
        return;
    }
    try {
        r_.leituras += ImportaArquivoGPS(db_, o_.empresa, pasta + u'/', nome, pda.idPda, tipo);
    } catch (const std::exception &e) {
        // Nothing of the file was kept: it stays in the area for the next run.
        linha(errorMessage(e), u"E"_s);
        return;
    }
    try {
        t_.apaga(nome);
    } catch (const std::exception &e) {
        linha(u"Problemas ao apagar o arquivo de leitura GPS %1 do FTP; suas leituras foram"
              " gravadas. Msg Org: %2"_s.arg(nome, errorMessage(e)),
              u"E"_s);
    }
}

// Every normal way out spends the three steps executa counted for the handheld: three after a
// failed connection, one and then two without a configuration, three along the full path. A new
// early return must spend what is left.
void Captura::capturaPda(const PdaCaptura &pda)
{
    const QString nomePda = pda.idPda.trimmed() + u"-"_s + pda.modelo.trimmed();
    if (!t_.conecta(pda)) {
        linha(MensagemFtpIndisponivel(pda.idPda.trimmed(), pda.modelo.trimmed()), u"E"_s);
        passo();
        passo();
        passo();
        return;
    }
    passo();
    linha(kAsteriscos);
    linha(u"Verificando  PDA           : "_s + nomePda);
    const VendedorPdaGps config = VendedorEConfigGps(db_, o_.empresa, pda.idPda);
    if (!config.gps) {
        linha(u"Não foi encontrada nenhuma configuração adicional para o PDA selecionado."_s,
              u"E"_s);
        passo();
        passo();
        return;
    }
    QStringList nomes;
    try {
        // A listing that fails leaves nomes empty, so the loop below does nothing and the handheld
        // still spends its remaining steps.
        nomes = t_.lista(MascaraArquivoCaptura(TipoArquivoCaptura::RotaGps));
    } catch (const std::exception &e) {
        linha(u"Problemas ao listar os arquivos de leitura GPS. Msg Org: "_s + errorMessage(e),
              u"E"_s);
    }
    passo();
    if (c_)
        c_->setStatus(u"Capturando PDA: "_s + nomePda);
    for (const QString &nome : nomes) {
        capturaArquivo(pda, config.gps->TIPO_MONITORAMENTO.trimmed(), nome);
        // Asked between files, so a cancellation does not fall between a file's import and its
        // delete.
        if (c_)
            c_->checkCancel();
    }
    passo();
    linha(u"Captura Concluida GPS PDA  : "_s + nomePda);
    // Adds every name listed, refused or failed ones included: five names with two refused add 5.
    r_.arquivos += int(nomes.size());
}

ResultadoCapturaGps Captura::executa()
{
    const QDateTime quando = o_.quando.isValid() ? o_.quando : QDateTime::currentDateTime();
    cabecalho(quando);
    const QList<PdaCaptura> pdas = SelecionaPDAs(db_, o_.empresa, o_.codUsuario, QString());
    r_.maximoProgresso = kPassosPdaGps * int(pdas.size());
    if (c_)
        c_->setMaximum(r_.maximoProgresso);
    QString falha;
    // The try surrounds the whole loop, so what was captured before the interruption stays in r_.
    // Both handlers log an error, which makes gravaLog true below.
    try {
        for (const PdaCaptura &pda : pdas)
            capturaPda(pda);
    } catch (const jobs::JobCancelled &) {
        linha(u"Captura GPS cancelada pelo usuário."_s, u"E"_s);
    } catch (const std::exception &e) {
        linha(u"Captura GPS interrompida. Msg Org: "_s + errorMessage(e), u"E"_s);
    }
    const bool gravaLog = r_.arquivos > 0 || r_.erro;
    QString caminho;
    if (gravaLog) {
        try {
            caminho = caminhoLog(quando);
        } catch (const std::exception &e) {
            linha(u"Problemas ao gravar o log da captura GPS. Msg Org: "_s + errorMessage(e),
                  u"E"_s);
        }
    }
    // The footer goes in before the texts are copied, so the saved file ends with it; a line
    // logged after the copy does not reach the file.
    rodape(quando, caminho);
    if (!caminho.isEmpty()) {
        QStringList textos;
        for (const LinhaLogGps &l : r_.linhas)
            textos << l.texto;
        try {
            r_.arquivoLog = app::GravaLogExecucao(QFileInfo(caminho).path(), u"Log_CapturaGPS"_s,
                                                  textos, quando);
        } catch (const std::exception &e) {
            linha(u"Problemas ao gravar o log da captura GPS. Msg Org: "_s + errorMessage(e),
                  u"E"_s);
        }
    }
    if (!o_.automatica)
        r_.mensagem = r_.erro ? u"Captura GPS concluída com falhas. Log salvo em: "_s + caminho
                              : u"Captura GPS concluída!"_s;
    return std::move(r_);
}

} // namespace

QString RotinaCapturarGps()
{
    return u"Capturar"_s;
}

QString MensagemFtpIndisponivel(const QString &idPda, const QString &modelo)
{
    return u"Captura GPS do PDA %1-%2 não realizada: transferência FTP ainda não disponível."_s.arg(
        idPda, modelo);
}

ResultadoCapturaGps CapturaGps(db::Database &db, const OpcoesCapturaGps &opcoes,
                               TransporteGps &transporte, jobs::JobControl *controle)
{
    return Captura(db, opcoes, transporte, controle).executa();
}

ResultadoCapturaGps ExecutaCapturaGps(db::Database &db, const OpcoesCapturaGps &opcoes,
                                      TransporteGps &transporte)
{
    app::exigeDireitoRotina(db, opcoes.empresa, opcoes.codUsuario, SistemaAdmAfv(),
                            RotinaCapturarGps(), app::Direito::Incluir);
    ResultadoCapturaGps r;
    jobs::Job job;
    job.titulo = u"Captura GPS"_s;
    job.banco = &db;
    // Works on the connection the job hands over, not on db. The rest is captured by reference and
    // must live until the job ends.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        r = CapturaGps(banco, opcoes, transporte, &controle);
    };
    // When CapturaGps throws, the assignment to r never happens, so the line added below is the
    // only one r holds.
    const jobs::JobOutcome fim = jobs::runJob(job);
    if (fim.falhou()) {
        // Only the log file could fail past the run's own catch: its line says so.
        r.linhas.append({u"E"_s, u"Captura GPS interrompida. Msg Org: "_s + fim.mensagem});
        r.erro = true;
        if (!opcoes.automatica)
            r.mensagem = u"Captura GPS interrompida. Msg Org: "_s + fim.mensagem;
    }
    return r;
}

} // namespace tarvo::salesforce
