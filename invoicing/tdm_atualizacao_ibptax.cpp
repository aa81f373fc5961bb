/*
 * Carries one run of the IBPT table update from the open-run check to the commit, and publishes
 * its progress to other threads. A worker enters Executa, which holds runMutex_ for the whole run,
 * clears the state of the previous one and calls executa. There the order is fixed: count open
 * runs, register a 'P' row, download, read the files into tmpIBPTAX_, load them, register 'A'. A
 * step fails through falha, which reports first and then throws Falha to skip the remaining steps.
 * The steps use db_, which exists only during a run, while status_ is shared and guarded by
 * statusMutex_.
 */
#include "invoicing/tdm_atualizacao_ibptax.h"

#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/rounding.h"
#include "framework/core/ry_parallel_exec.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "invoicing/ibptax_register.h"
#include "invoicing/ibpt_routines.h"
#include "invoicing/ibpt_table_file.h"
#include "framework/core/ry_zip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

namespace tarvo::invoicing {

namespace {

using namespace Qt::StringLiterals;

// The leading carriage return puts the original error on a line of its own, below the prefix that
// falha and its callers write before it.
const QString msgOriginal = u"\rMsg. Original: "_s;

std::function<QVariant(int)> &pictureSource()
{
    static std::function<QVariant(int)> source;
    return source;
}

// Picks the most useful text an exception offers: the database's own message for a DbError, the
// message of an Error, and for anything else what(), decoded as local 8-bit text.
QString originalText(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

bool isLoopbackHost(const QString &host)
{
    const QString h = host.toLower();
    return h == u"127.0.0.1"_s || h == u"localhost"_s || h == u"::1"_s;
}

// Only https reaches the outside; plain http is left for a server on this machine.
void checkDownloadAddress(const QUrl &url)
{
    // Throws Error rather than Falha, so the caller's catch adds its prefix and reports it once.
    // With http, localhost passes and any other host is refused. The message drops the user name
    // and password of the address, because it ends up in the status and in the log file.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        !(scheme == u"https"_s || (scheme == u"http"_s && isLoopbackHost(url.host()))))
        throw Error(u"Endereço de download não permitido (somente https): %1"_s.arg(
            url.toDisplayString(QUrl::RemoveUserInfo)));
}

// A blank field becomes a null QString, so "" and "   " reach the load in the same form.
QString text(const QString &value)
{
    const QString t = value.trimmed();
    return t.isEmpty() ? QString() : t;
}

// Through the decimal text, so a rate of 1.005 in the file is 1.01, not the 1.00 of its binary
// value times 100.
std::optional<double> rate(const std::optional<double> &value)
{
    // A rate missing from the file stays missing; it must not turn into 0, which would be a real
    // rate.
    return value ? std::optional<double>(ArredondaValor(*value, 2)) : std::nullopt;
}

// Holds the module shared by the whole process. Touch it only with globalMutex() locked, as the
// three functions at the end of the file do.
std::shared_ptr<TdmAtualizacaoIBPTAX> &globalModule()
{
    static std::shared_ptr<TdmAtualizacaoIBPTAX> module;
    return module;
}

std::mutex &globalMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

// --- Construction and status.

TdmAtualizacaoIBPTAX::TdmAtualizacaoIBPTAX(TdmAtualizacaoIBPTAXOptions options)
    : options_(std::move(options))
{
    // Each value given in the options wins; the application context is asked only for those left
    // out.
    if (options_.company) {
        company_ = *options_.company;
    } else {
        db::TRyApplicationContextCompanyData data;
        db::TRyApplicationContext::GetCompanyData(data);
        company_ = data.companyCode;
    }
    if (options_.userNickname) {
        user_ = *options_.userNickname;
    } else {
        db::TRyApplicationContextUserData data;
        db::TRyApplicationContext::GetUserData(data);
        user_ = data.nickname;
    }
    station_ = options_.station ? *options_.station : NomeComputador();
    if (!options_.openConnection) {
        // The settings are read here, on the creating thread; the run opens its connection
        // with them on its own thread.
        db::Database *main = db::TRyConnectionManager::GetMainConnection();
        if (main) {
            // The lambda keeps its own copy of the settings, so the worker never reaches back to
            // the main connection, which belongs to another thread.
            const db::ConnectionSettings settings = main->settings();
            options_.openConnection = [settings] {
                return db::Database::open(settings, u"IBPTAX"_s);
            };
        } else {
            // Without a main connection the module can still be built. The error appears when a
            // connection is first needed: executa reports it in the status, and
            // ContaProcessosAbertos lets it out to its caller.
            options_.openConnection = []() -> std::unique_ptr<db::Database> {
                throw Error(u"Sem conexão principal com o banco de dados."_s);
            };
        }
    }
    ReiniciaStatus();
}

TdmAtualizacaoIBPTAX::~TdmAtualizacaoIBPTAX()
{
    // Held until the body ends, so the members are destroyed only after a running Executa has let
    // go of them.
    const std::lock_guard wait(runMutex_);
}

// Waits by taking the mutex that Executa holds for its whole length. It must not be called from
// the run's own thread, for instance in a listener, because std::mutex cannot be locked twice by
// one thread.
void TdmAtualizacaoIBPTAX::AguardaExecucao()
{
    const std::lock_guard wait(runMutex_);
}

// BaixaArquivos deletes this folder with all its contents at the start of each download, so
// nothing worth keeping may be stored in it. The logs have a separate folder for that reason too.
QString TdmAtualizacaoIBPTAX::PastaTrabalho()
{
    return homePath(u"Atualização_IBPTAX"_s);
}

QString TdmAtualizacaoIBPTAX::PastaLogs()
{
    return homePath(u"logs_IBPTAX"_s);
}

// The source serves every module of the process. NotificaStatus calls it on the run's thread with
// statusMutex_ locked, so install it before a run starts, and it must not call Status().
void TdmAtualizacaoIBPTAX::SetStatusPictureSource(std::function<QVariant(int)> source)
{
    pictureSource() = std::move(source);
}

TStatusAtualizacaoIBPTAX TdmAtualizacaoIBPTAX::Status() const
{
    const std::lock_guard lock(statusMutex_);
    return status_;
}

// Applies a group of changes under one lock, so Status() never returns half of them. The change
// must not call Status(), setStatus or NotificaStatus, which lock the same mutex. Listeners hear
// nothing until the caller follows with NotificaStatus.
void TdmAtualizacaoIBPTAX::setStatus(const std::function<void(TStatusAtualizacaoIBPTAX &)> &change)
{
    const std::lock_guard lock(statusMutex_);
    change(status_);
}

void TdmAtualizacaoIBPTAX::ReiniciaStatus()
{
    setStatus([](TStatusAtualizacaoIBPTAX &s) {
        s.estadoExecucao = 1;
        s.indiceImagem = 0;
        s.fase = 0;
        s.mensagem.clear();
        s.progressoMaximo = 100;
        s.progressoPosicao = 0;
    });
    NotificaStatus();
}

void TdmAtualizacaoIBPTAX::NotificaStatus()
{
    // The listener gets a copy after the lock is released, so it may call Status() itself and a
    // slow one does not hold up other readers.
    TStatusAtualizacaoIBPTAX copy;
    {
        const std::lock_guard lock(statusMutex_);
        status_.imagem = pictureSource() ? pictureSource()(status_.indiceImagem) : QVariant();
        copy = status_;
    }
    if (OnStatusChanged)
        OnStatusChanged(copy);
}

// --- Log and errors.

void TdmAtualizacaoIBPTAX::GravaLog(const QString &message)
{
    // The folder is created again at each message, in case it was removed meanwhile. A log that
    // cannot be opened is given up in silence: logging must not stop an update.
    const QString folder = PastaLogs();
    QDir().mkpath(folder);
    // The name starts with the day, then month and year, so sorting the files by name does not
    // sort them by time.
    const QString name = u"Log_IBPTAX_"_s +
                         QDateTime::currentDateTime().toString(u"dd_MM_yy_hh_mm_ss"_s) + u".txt"_s;
    QFile file(QDir(folder).filePath(name));
    // Two messages of the same second share the file rather than replace each other.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString stars(108, u'*');
    const QString lines = stars + u'\n' + u"*** USUÁRIO   : "_s + user_ + u'\n' +
                          u"*** ESTAÇÃO   : "_s + station_ + u'\n' + u"*** MENSAGEM  : "_s +
                          message + u'\n' + stars + u'\n';
    file.write(lines.toUtf8());
}

// The order matters: RegistraErro comes last because it can throw Falha itself, and by then the
// status, the log and the listeners already have the message. ultimaFalha_ keeps this cause even
// if RegistraErro then replaces the status message with its own.
void TdmAtualizacaoIBPTAX::reportaErro(const QString &message)
{
    ultimaFalha_ = message;
    setStatus([&](TStatusAtualizacaoIBPTAX &s) {
        s.mensagem = message;
        s.indiceImagem = 4;
    });
    GravaLog(message);
    NotificaStatus();
    RegistraErro();
}

// Never returns. If reportaErro throws on the way, that exception is a Falha too, so callers may
// rely on the step ending with one in either case.
void TdmAtualizacaoIBPTAX::falha(const QString &prefix, const QString &original)
{
    const QString message = prefix + msgOriginal + original;
    reportaErro(message);
    throw Falha(message);
}

db::Database &TdmAtualizacaoIBPTAX::db()
{
    if (!db_)
        throw Error(u"A atualização do IBPTAX não está em execução."_s);
    return *db_;
}

// Kind 0 opens a control row: it passes id 0 and keeps the id that comes back. Kind 1 updates the
// row opened earlier, so it needs idControle_ to be set. A run calls it with 'P' and 0 first, then
// with 'A' or 'E' and 1.
void TdmAtualizacaoIBPTAX::registraControle(const QString &status, int kind,
                                            const QString &finalVersion)
{
    const SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX_Result result =
        SP_ERP_INSERE_REGISTRO_ATUALIZACAO_IBPTAX(db(),
                                                  {.PESTACAO = station_,
                                                   .PVERSAO_FIM = finalVersion,
                                                   .PSTATUS = status,
                                                   .PTIPO_EXEC = kind,
                                                   .PID_CONTROLE = kind == 0 ? 0 : idControle_});
    if (kind == 0)
        idControle_ = result.PID_CONTROLE;
}

void TdmAtualizacaoIBPTAX::RegistraErro()
{
    // A failure before the control row exists, or without a connection, has no row to mark, so
    // there is nothing to do and nothing is thrown.
    if (idControle_ <= 0 || !db_)
        return;
    try {
        registraControle(u"E"_s, 1, QString());
    } catch (const std::exception &e) {
        const QString message =
            u"Erro ao gravar status \"E\" no registro de atualização do IBPTAX!"_s + msgOriginal +
            originalText(e);
        // These reporting steps are repeated here instead of calling reportaErro, which would call
        // RegistraErro again and recurse while the database keeps failing.
        setStatus([&](TStatusAtualizacaoIBPTAX &s) {
            s.mensagem = message;
            s.indiceImagem = 4;
        });
        GravaLog(message);
        NotificaStatus();
        throw Falha(message);
    }
}

// --- Open runs.

int TdmAtualizacaoIBPTAX::contaProcessosAbertos(db::Database &db)
{
    const QString current = versaoAtualIbptax(db);
    // COALESCE turns a finished run without a version into '', so a null result here can only mean
    // that no finished run exists.
    const QVariant latestFinal = db.scalar(
        u"SELECT COALESCE(VERSAO_FINAL, '') FROM NF_IBPTAX_REGISTRA_ATUALIZACAO "
        "WHERE STATUS = 'A' ORDER BY INIC_ATUALIZACAO_DATAHORA DESC, ID_CONTROLE DESC LIMIT 1"_s);
    // A run interrupted by the closing or killing of the program leaves its row 'P': after the
    // expiry it no longer holds the others back.
    const QDateTime since = db.serverDateTime().addSecs(-qint64(options_.staleAfterHours) * 3600);
    // The cutoff uses the server's clock, so a wrong clock on the workstation does not shift it.
    // With the default of 6 hours, 21600 seconds are taken off: at 14:00 only runs started from
    // 08:00 on are counted.
    QString sql =
        u"SELECT COUNT(*) FROM NF_IBPTAX_REGISTRA_ATUALIZACAO WHERE STATUS = 'P' "
        "AND COALESCE(VERSAO_INICIAL, '') = COALESCE(?, '') AND INIC_ATUALIZACAO_DATAHORA >= ?"_s;
    QVariantList params{current, since};
    // With no finished run yet, every open run counts.
    if (!latestFinal.isNull()) {
        sql += u" AND COALESCE(VERSAO_FINAL, '') <> COALESCE(?, '')"_s;
        params.append(latestFinal.toString());
    }
    return db.scalar(sql, params).toInt();
}

int TdmAtualizacaoIBPTAX::ContaProcessosAbertos()
{
    // db_ belongs to the run's thread, so only that thread may use it. The thread is compared
    // first, which keeps other threads from even reading the pointer; they count over a
    // short-lived connection of their own.
    if (runThread_ == QThread::currentThread() && db_)
        return contaProcessosAbertos(*db_);
    const std::unique_ptr<db::Database> own = options_.openConnection();
    return contaProcessosAbertos(*own);
}

// --- Download.

QStringList TdmAtualizacaoIBPTAX::BaixaArquivos()
{
    const QString folder = PastaTrabalho();
    // Emptied first, so that a table left by an earlier package is not read as part of this one.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    setStatus([](TStatusAtualizacaoIBPTAX &s) {
        s.mensagem = u"Efetuando download das atualizações..."_s;
        s.indiceImagem = 2;
        s.fase = 1;
        s.progressoPosicao = 0;
    });
    NotificaStatus();

    // A company without a row and one with a blank address both end up here as an empty string,
    // which the next block reports as a download error.
    QString address;
    try {
        address = db().scalar(u"SELECT URL_DOWNLOAD FROM NF_IBPTAX_DOWNLOAD_ATUALIZACOES "
                              "WHERE COD_EMP = ?"_s,
                              {company_})
                      .toString()
                      .trimmed();
    } catch (const std::exception &e) {
        falha(u"Erro ao realizar pesquisa de retorno da URL de download do IBPTAX!"_s,
              originalText(e));
    }

    const QString package = QDir(folder).filePath(u"IBPTAX.zip"_s);
    try {
        if (address.isEmpty())
            throw Error(u"URL de download não cadastrada para a empresa %1."_s.arg(company_));
        const QUrl url(address);
        checkDownloadAddress(url);
        // The whole body is held in memory. The default options set a limit of 256 MiB (268435456
        // bytes) and a timeout of 600000 ms, ten minutes.
        const HttpResponse response = httpGet(url, options_.http);
        if (response.status != 200)
            throw Error(u"O servidor respondeu HTTP %1."_s.arg(response.status));
        QFile file(package);
        // A short write or a failed flush counts as an error, so a full disk shows up here and not
        // later as a damaged package. The file closes at the end of this block, before Extract
        // opens it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(response.body) != response.body.size() || !file.flush())
            throw Error(u"Não foi possível gravar %1: %2"_s.arg(package, file.errorString()));
    } catch (const std::exception &e) {
        falha(u"Erro ao realizar download das tabelas do IBPTAX!"_s, originalText(e));
    }

    // Any valid package is unpacked, whatever its size.
    bool extracted = false;
    try {
        extracted = TRyZip::Extract(package, folder);
    } catch (const std::exception &e) {
        falha(u"Erro ao descompactar o arquivo de download do IBPTAX!"_s, originalText(e));
    }
    // Extract can also refuse without throwing. There is no original error to append then, so the
    // message is reported and thrown directly instead of through falha.
    if (!extracted) {
        const QString message = u"O arquivo não pode ser descompactado já que não é mais recente "
                                "que o arquivo existente na pasta!"_s;
        reportaErro(message);
        throw Falha(message);
    }

    // Only .csv files at the top of the folder are taken, in name order. That order decides which
    // version the run registers, because lerArquivos keeps the one of the last readable file. An
    // empty list is not an error here; executa deals with it.
    QStringList files;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList({u"*.csv"_s}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        files.append(dir.absoluteFilePath(name));
    setStatus([&](TStatusAtualizacaoIBPTAX &s) { s.progressoPosicao = int(files.size()); });
    NotificaStatus();
    return files;
}

// --- Reading the state files.

bool TdmAtualizacaoIBPTAX::lerArquivos(const QStringList &files)
{
    // Fills tmpIBPTAX_ with the rows of the wanted states. Returns false only when the program is
    // ending; a failure throws Falha.
    setStatus([&](TStatusAtualizacaoIBPTAX &s) {
        s.progressoMaximo = int(files.size());
        s.mensagem = u"Atualizando tabelas..."_s;
        s.indiceImagem = 2;
        s.fase = 2;
    });
    NotificaStatus();

    // Remembers the answer for each state, so several files of one state cost a single query.
    QHash<QString, bool> wanted;
    int done = 0;
    for (const QString &path : files) {
        if (db::TRyApplicationContext::IsTerminating())
            return false;
        IbptTableFile table;
        // Opened before the state is known to be wanted, because even the file of an unwanted
        // state supplies the version in ultimaVersao_.
        const bool lida = table.open(path);
        // Each state has its own file: TabelaIBPTaxSP24.2.A.csv and the like.
        const qsizetype at = path.lastIndexOf(u"TabelaIBPTax"_s, -1, Qt::CaseInsensitive);
        // The marker has 12 letters, so the two characters after it are the state:
        // TabelaIBPTaxSP24.2.A.csv gives SP. The last match is used, so a folder of similar name
        // earlier in the path does not mislead. Without the marker the state is empty.
        const QString uf = at < 0 ? QString() : path.mid(at + 12, 2).toUpper();
        if (lida || !uf.isEmpty()) {
            if (lida)
                ultimaVersao_ = table.versao();
            if (!wanted.contains(uf)) {
                try {
                    // An empty state is stored as unwanted without asking the database, so none of
                    // the rows of such a file are loaded.
                    wanted.insert(uf, !uf.isEmpty() &&
                                          !db().scalar(u"SELECT 1 FROM TDIVISAO WHERE UF = ? "
                                                       "LIMIT 1"_s,
                                                       {uf})
                                               .isNull());
                } catch (const std::exception &e) {
                    falha(u"Erro ao realizar pesquisa de UFs que serão atualizadas pelo IBPTAX!"_s,
                          originalText(e));
                }
            }
            // A state the company invoices in loses no rate to a file that cannot be read.
            if (wanted.value(uf) && !lida)
                falha(u"Erro ao ler a tabela do IBPTAX de %1!"_s.arg(uf),
                      QFileInfo(path).fileName() + u": "_s + table.error());
            if (wanted.value(uf)) {
                const int rows = int(table.items().size());
                // Both limits are set to midnight at the start of their day. They are used below
                // only when the date in the file is valid; otherwise the row carries a null date.
                const QDateTime start(table.vigenciaInicio(), QTime(0, 0));
                const QDateTime end(table.vigenciaFim(), QTime(0, 0));
                for (const IbptTableItem &item : table.items()) {
                    if (db::TRyApplicationContext::IsTerminating())
                        return false;
                    TmpIBPTAXRow row;
                    row.ncm = item.codigo;
                    // A blank or non-numeric exception becomes 0, since toInt returns 0 when it
                    // cannot convert.
                    row.excecao = item.ex.trimmed().toInt();
                    row.tabela = item.tipo.trimmed().left(1);
                    row.federalNacional = item.nacionalFederal;
                    row.federalImportado = item.importadosFederal;
                    row.estadual = item.estadual;
                    row.municipal = item.municipal;
                    row.versao = table.versao();
                    row.descricao = item.descricao;
                    row.uf = uf;
                    row.vigenciaInicio = table.vigenciaInicio().isValid() ? start : QDateTime();
                    row.vigenciaFim = table.vigenciaFim().isValid() ? end : QDateTime();
                    // Every row carries the item count of its own file, not the total of all
                    // files.
                    row.numRows = rows;
                    tmpIBPTAX_.append(row);
                }
            }
        }
        // Skipped files count as well, so the progress reaches its maximum even if few states are
        // wanted.
        ++done;
        setStatus([&](TStatusAtualizacaoIBPTAX &s) { s.progressoPosicao = done; });
        NotificaStatus();
    }
    return true;
}

// --- Loading.

void TdmAtualizacaoIBPTAX::InsereDados()
{
    // Rows of all the wanted states together; zero is possible, and then the loop below does
    // nothing.
    const int total = int(tmpIBPTAX_.size());
    setStatus([&](TStatusAtualizacaoIBPTAX &s) {
        s.mensagem = u"Inserindo dados..."_s;
        s.indiceImagem = 2;
        s.fase = 3;
        s.progressoMaximo = total;
        s.progressoPosicao = 0;
    });
    NotificaStatus();

    db::Database &database = db();
    // The load and the move are one transaction: a failure leaves neither the load table nor
    // NF_IBPTAX half written.
    std::optional<db::Transaction> tx;
    try {
        // Begun inside the try, so a failure to start the transaction is reported like a failed
        // insert.
        tx.emplace(database);
        // Read once, so all rows of one load share the same server time.
        const QDateTime now = database.serverDateTime();
        IbptaxLoadWriter writer(database);
        // One argument record serves every row. Whatever differs between rows is assigned again
        // each time, including missing rates, so nothing carries over from the row before.
        SP_ERP_INSERE_ATUALIZACAO_IBPTAX_Args p;
        p.PCOD_EMP = company_;
        // The rows it loads carry the mark that keeps their validity out of the window's reach.
        p.PUSUARIO_CAD = UsuarioInclusaoAutomaticaIBPT();
        p.PDATA_CAD = now;
        int position = 0;
        for (const TmpIBPTAXRow &row : std::as_const(tmpIBPTAX_)) {
            if (db::TRyApplicationContext::IsTerminating())
                return; // rolled back: a run stopped by the program's end loads nothing
            p.PNCM = text(row.ncm);
            p.PEX = row.excecao;
            p.PTABELA = text(row.tabela);
            p.PALIQ_NAC = rate(row.federalNacional);
            p.PALIQ_IMP = rate(row.federalImportado);
            p.PVERSAO = text(row.versao);
            p.PDESCRICAO = text(row.descricao);
            p.PALIQ_ESTADUAL = rate(row.estadual);
            p.PALIQ_MUNICIPAL = rate(row.municipal);
            p.PUF = text(row.uf);
            p.PDT_VIGENCIA_INICIO = row.vigenciaInicio.isValid() ? row.vigenciaInicio : QDateTime();
            p.PDT_VIGENCIA_FIM = row.vigenciaFim.isValid() ? row.vigenciaFim : QDateTime();
            p.PNUM_ROWS = row.numRows;
            writer.insert(p);
            ++position;
            // The listeners hear of the progress every thousand rows, not at every one.
            setStatus([&](TStatusAtualizacaoIBPTAX &s) { s.progressoPosicao = position; });
            // With 2500 rows the listeners are called at 1000, 2000 and 2500. Status() is exact at
            // every row, because the position is set before this test.
            if (position % 1000 == 0 || position == total)
                NotificaStatus();
        }
    } catch (const Falha &) {
        throw;
    } catch (const std::exception &e) {
        // Rolled back before reporting, not after: falha writes the 'E' of the control row over
        // this same connection, and inside the open transaction that mark would be undone together
        // with the load.
        tx.reset();
        falha(u"Erro ao inserir informações do IBPTAX em tabela temporária!"_s, originalText(e));
    }

    try {
        // Moves the loaded rows to the official table. The commit is in the same try, so a commit
        // that fails is reported as a failure of this step too.
        SP_ERP_INSERE_IBPTAX(database);
        tx->commit();
    } catch (const std::exception &e) {
        tx.reset();
        falha(u"Erro ao inserir informações do IBPTAX na tabela oficial!"_s, originalText(e));
    }
    // Thousands of rows at once: the plans over the table start from what it now holds. The
    // load is committed, so a failure here is only logged.
    try {
        db::updateStatistics(database, {u"NF_IBPTAX"_s});
    } catch (const std::exception &e) {
        GravaLog(u"Estatísticas do IBPTAX não atualizadas: "_s + originalText(e));
    }

    setStatus([](TStatusAtualizacaoIBPTAX &s) {
        s.progressoMaximo = 100;
        s.progressoPosicao = 100;
        s.mensagem = u"IBPTAX atualizado com sucesso!"_s;
        s.indiceImagem = 3;
        s.fase = 3;
    });
    NotificaStatus();
}

// --- The run.

void TdmAtualizacaoIBPTAX::Executa()
{
    // A second call on the same module waits here until the first run ends, then makes a full run
    // of its own.
    const std::lock_guard running(runMutex_);
    // Lets ContaProcessosAbertos recognise calls from this run, such as those made by a listener,
    // and reuse its connection.
    runThread_ = QThread::currentThread();
    idControle_ = 0;
    ultimaVersao_.clear();
    ultimaFalha_.clear();
    tmpIBPTAX_.clear();
    ReiniciaStatus();
    setStatus([](TStatusAtualizacaoIBPTAX &s) { s.estadoExecucao = 2; });
    NotificaStatus();
    try {
        executa();
    } catch (const std::exception &e) {
        // Reported already (Falha), or unforeseen: never leaves the worker.
        if (!dynamic_cast<const Falha *>(&e)) {
            // reportaErro can throw again when the control row cannot be written. That is
            // swallowed, as nothing may escape from Executa.
            try {
                reportaErro(u"Erro na atualização do IBPTAX!"_s + msgOriginal + originalText(e));
            } catch (const std::exception &) {
            }
        }
    }
    // Closed on the thread that opened it, while runMutex_ is still held, so whoever waits for the
    // run also waits for its connection to go.
    db_.reset();
    runThread_ = nullptr;
}

void TdmAtualizacaoIBPTAX::executa()
{
    try {
        db_ = options_.openConnection();
    } catch (const std::exception &e) {
        const QString message =
            u"Erro ao conectar ao banco de dados para a atualização do IBPTAX!"_s + msgOriginal +
            originalText(e);
        // Cannot throw Falha here: with no connection and no control row, RegistraErro returns at
        // once. The final check at the end needs the database as well, so this branch ends the run
        // itself and calls OnFinished.
        reportaErro(message);
        setStatus([](TStatusAtualizacaoIBPTAX &s) { s.estadoExecucao = 1; });
        NotificaStatus();
        if (OnFinished)
            OnFinished(Status());
        return;
    }

    bool semArquivos = false;
    try {
        int open = 0;
        try {
            // Counted before this run registers its own 'P' row, which would otherwise be among
            // the candidates.
            open = contaProcessosAbertos(db());
        } catch (const std::exception &e) {
            falha(u"Erro ao realizar pesquisa de atualizações do IBPTAX em processo!"_s,
                  originalText(e));
        }
        // Another run is open, so this one stops without a control row. idControle_ stays 0, which
        // skips the final check, and the message below remains as the outcome without being logged
        // as an error.
        if (open >= 1) {
            setStatus([](TStatusAtualizacaoIBPTAX &s) {
                s.mensagem = u"Há uma atualização em processo!"_s;
                s.indiceImagem = 0;
                s.fase = 2;
            });
            NotificaStatus();
        } else {
            try {
                registraControle(u"P"_s, 0, QString());
            } catch (const std::exception &e) {
                falha(u"Erro ao inserir registro de atualização do IBPTAX!"_s, originalText(e));
            }

            setStatus([](TStatusAtualizacaoIBPTAX &s) {
                s.progressoMaximo = 100;
                s.progressoPosicao = 0;
                s.mensagem = u"Realizando download dos arquivos..."_s;
                s.indiceImagem = 2;
                s.fase = 1;
            });
            NotificaStatus();
            QStringList files;
            try {
                files = BaixaArquivos();
            } catch (const Falha &f) {
                // BaixaArquivos has already reported its failure. Reporting again wraps that text
                // in this prefix, and the combined message is what ultimaFalha_ keeps for the end.
                falha(u"Erro na execução do download do IBPTAX!"_s, f.message());
            }
            setStatus([](TStatusAtualizacaoIBPTAX &s) { s.progressoPosicao = 100; });
            NotificaStatus();

            semArquivos = files.isEmpty();
            if (!semArquivos) {
                if (!lerArquivos(files)) {
                    // The program is ending: no end is registered.
                    QDir(PastaTrabalho()).removeRecursively();
                } else {
                    InsereDados();
                    // InsereDados returns normally when the program's end stops it, so the
                    // question is asked again here; otherwise a run that loaded nothing could be
                    // registered as 'A'. The row stays 'P' and stops blocking others after the
                    // expiry.
                    if (!db::TRyApplicationContext::IsTerminating()) {
                        try {
                            registraControle(u"A"_s, 1, ultimaVersao_);
                        } catch (const std::exception &e) {
                            falha(u"Erro ao registrar o término da atualização do IBPTAX!"_s,
                                  originalText(e));
                        }
                    }
                    // Reached only after a load without failure. A Falha jumps past it, and the
                    // unpacked files then stay until the next download empties the folder.
                    QDir(PastaTrabalho()).removeRecursively();
                }
            }
        }
    } catch (const Falha &) {
        // Reported: status, log and control row.
    }

    setStatus([](TStatusAtualizacaoIBPTAX &s) { s.estadoExecucao = 1; });
    NotificaStatus();

    // When the program is ending, neither the final check nor OnFinished takes place.
    if (db::TRyApplicationContext::IsTerminating())
        return;
    try {
        if (idControle_ > 0) {
            if (semArquivos) {
                setStatus([](TStatusAtualizacaoIBPTAX &s) {
                    s.mensagem = u"Erro ao realizar download dos arquivos."_s;
                    s.indiceImagem = 4;
                });
                NotificaStatus();
                GravaLog(u"Download do arquivo não ocorreu. Verificar conexão com a API."_s);
                if (ultimaFalha_.isEmpty())
                    ultimaFalha_ = u"Erro ao realizar download dos arquivos."_s;
                // Marks the row 'E' before it is read back below, so a package without tables also
                // passes through the general failure message.
                RegistraErro();
            }
            QString status;
            try {
                // The outcome is judged by what the database holds, not by local flags. Anything
                // other than 'A' is a failure, including an empty result when the row is not
                // found.
                status = db().scalar(u"SELECT STATUS FROM NF_IBPTAX_REGISTRA_ATUALIZACAO "
                                     "WHERE ID_CONTROLE = ?"_s,
                                     {idControle_})
                             .toString();
            } catch (const std::exception &e) {
                falha(u"Erro ao realizar pesquisa de status da atualização do IBPTAX!"_s,
                      originalText(e));
            }
            if (status != u"A"_s) {
                const QString problem =
                    u"Houve um problema durante a atualização do IBPTAX! Consulte o log da "
                    "operação e/ou contate o suporte técnico."_s;
                // The cause stays in the final message, for the window that shows it later.
                setStatus([&](TStatusAtualizacaoIBPTAX &s) {
                    s.mensagem = ultimaFalha_.isEmpty() ? problem : problem + u'\r' + ultimaFalha_;
                    s.indiceImagem = 4;
                });
                NotificaStatus();
                GravaLog(problem);
                // Usually repeats an 'E' already written. It matters when the earlier attempt
                // failed and the row is still open.
                RegistraErro();
            }
        }
    } catch (const Falha &) {
    }
    // Called with runMutex_ still held and the connection still open, so the listener must neither
    // wait for the run nor start another one directly on this thread.
    if (OnFinished)
        OnFinished(Status());
}

// --- The global module.

TdmAtualizacaoIBPTAX &CriaDmAtualizacaoIBPTAX(TdmAtualizacaoIBPTAXOptions options)
{
    // The options count only for the call that creates the module; later calls ignore theirs. The
    // returned reference owns nothing and is good until LiberaDmAtualizacaoIBPTAX releases the
    // module.
    const std::lock_guard lock(globalMutex());
    std::shared_ptr<TdmAtualizacaoIBPTAX> &module = globalModule();
    if (!module) {
        module = std::make_shared<TdmAtualizacaoIBPTAX>(std::move(options));
        static bool cleanupAdded = false;
        // Registered once per process, even if the module is freed and created again. Without an
        // application object nothing is registered, and the next creation tries again.
        if (!cleanupAdded && QCoreApplication::instance()) {
            cleanupAdded = true;
            qAddPostRoutine(LiberaDmAtualizacaoIBPTAX);
        }
    }
    return *module;
}

void LiberaDmAtualizacaoIBPTAX()
{
    std::shared_ptr<TdmAtualizacaoIBPTAX> module;
    {
        const std::lock_guard lock(globalMutex());
        // Taken out under the lock but waited for outside it. A listener of the run may call
        // CriaDmAtualizacaoIBPTAX, and holding the lock while waiting would then block both sides
        // for good.
        module.swap(globalModule());
    }
    // The worker of a run holds the module too: its end, not the last reference, is waited for,
    // so nothing of the run (its connection above all) outlives this call.
    if (module)
        module->AguardaExecucao();
}

void ExecutaAtualizacaoIBPTAX()
{
    CriaDmAtualizacaoIBPTAX();
    std::shared_ptr<TdmAtualizacaoIBPTAX> module;
    {
        const std::lock_guard lock(globalMutex());
        module = globalModule();
    }
    // The lambda holds its own reference, so the module stays alive for the worker even if the
    // global one is released before the run starts or ends.
    TRyParallelExec::Run(false, [module] { module->Executa(); });
}

// Creates the module if there is none. It does not take runMutex_, so it answers during a run
// instead of waiting for it.
int ContaAtualizacoesIBPTAXAbertas()
{
    return CriaDmAtualizacaoIBPTAX().ContaProcessosAbertos();
}

} // namespace tarvo::invoicing
