#include "nfe/tests/support/fake_authority.h"

#include "nfe/nfe_xml_signer.h"
#include "nfe/tests/support/fake_authority_dfe.h"
#include "nfe/tests/support/fake_authority_mdfe.h"
#include "nfe/tests/support/fake_authority_services.h"
#include "nfe/tests/support/test_pki.h"

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>

#include <openssl/crypto.h>

#include <latch>
#include <optional>
#include <stdexcept>

namespace tarvo::nfe::testing {

struct FakeAuthority::Estado {
    QTemporaryDir folder;
    QString caPath;
    QString clientPath;
    QString untrustedPath;
    QString password;

    QThread thread;
    QObject *anchor = nullptr; // lives in the server thread; work is queued on it
    quint16 port = 0;

    struct Script {
        RespostaRoteirizada answer;
        int left = 0; // answers still to give; 0: until changed
    };
    mutable QMutex mutex; // guards everything below
    QHash<QString, Script> scripts;
    std::optional<QDateTime> clock;
    QList<RequisicaoAutoridade> requests;
    AuthorityServices services;
    MdfeAuthorityServices mdfe;
    DfeAuthorityServices dfe;
};

namespace {

using Estado = FakeAuthority::Estado;

// Brazil has had no daylight saving time since 2019: Brasília is always three hours behind.
constexpr int kBrasilia = -3 * 60 * 60;

QDateTime now(const Estado &state)
{
    if (!state.clock)
        return QDateTime::currentDateTimeUtc().toOffsetFromUtc(kBrasilia);
    const QDateTime &clock = *state.clock;
    switch (clock.timeSpec()) {
    case Qt::LocalTime:
        return QDateTime(clock.date(), clock.time(), Qt::OffsetFromUTC, kBrasilia);
    case Qt::UTC:
        return clock.toOffsetFromUtc(kBrasilia);
    default:
        return clock;
    }
}

// A script for "<autorizador>/<servico>" goes before one for the service at every authoriser.
RespostaRoteirizada takeScript(Estado &state, const QString &authoriser, const QString &service)
{
    auto found = state.scripts.find(authoriser + QLatin1Char('/') + service);
    if (found == state.scripts.end())
        found = state.scripts.find(service);
    if (found == state.scripts.end())
        return RespostaRoteirizada();
    const RespostaRoteirizada answer = found->answer;
    if (found->left > 0 && --found->left == 0)
        state.scripts.erase(found);
    return answer;
}

QByteArray reasonOf(int status)
{
    static const QHash<int, QByteArray> reasons = {
        {200, "OK"},          {400, "Bad Request"},         {403, "Forbidden"},
        {404, "Not Found"},   {405, "Method Not Allowed"},  {500, "Internal Server Error"},
        {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"},
    };
    return reasons.value(status, "Status");
}

struct HttpRequest {
    QByteArray method;
    QString autorizador;
    QString servico;
    bool pathOk = false;
    QByteArray contentType;
    QByteArray body;
};

HttpAnswer answerOf(Estado &state, const HttpRequest &http)
{
    // Parsing and signature checks need no lock; the services' state does.
    ReceivedRequest request(http.servico, http.contentType, http.body);
    RequisicaoAutoridade record;
    record.autorizador = http.autorizador;
    record.servico = http.servico;
    record.corpo = http.body;
    record.mensagem = request.message();
    record.assinaturaValida = request.signaturesValid();

    QMutexLocker lock(&state.mutex);
    HttpAnswer answer;
    if (http.method == "POST" && http.pathOk && isMdfeService(http.servico)) {
        const RespostaRoteirizada script = takeScript(state, http.autorizador, http.servico);
        answer = state.mdfe.answer(http.servico, http.body, script, now(state), record.detalhe,
                                   record.mensagem, record.assinaturaValida);
    } else if (http.method != "POST") {
        record.detalhe = QStringLiteral("método não é POST");
        answer = {405, "text/plain; charset=utf-8", QByteArray(), false};
    } else if (!http.pathOk || (!isKnownService(http.servico) && !isDfeService(http.servico))) {
        record.detalhe = QStringLiteral("caminho não é /<autorizador>/<serviço conhecido>");
        answer = {404, "text/plain; charset=utf-8", QByteArray(), false};
    } else {
        const RespostaRoteirizada script = takeScript(state, http.autorizador, http.servico);
        using Tipo = RespostaRoteirizada::Tipo;
        switch (script.tipo) {
        case Tipo::HttpErro:
            answer = {script.httpStatus, "text/html; charset=utf-8", QByteArray(), false};
            break;
        case Tipo::Lixo:
            answer = {200, "text/html; charset=utf-8", "Servico indisponivel <<< isto nao e XML",
                      false};
            break;
        case Tipo::Silencio:
            answer.silent = true;
            break;
        case Tipo::Documento:
            answer = {200, "application/soap+xml; charset=utf-8",
                      soapAnswer(http.servico, script.documento), false};
            break;
        case Tipo::Normal:
            answer = isDfeService(http.servico)
                         ? state.dfe.answer(request, script, now(state), record.detalhe)
                         : state.services.answer(request, script, now(state), record.detalhe);
            break;
        }
    }
    state.requests << record;
    return answer;
}

// What one connection has received so far; a child of its socket.
class Exchange : public QObject {
public:
    explicit Exchange(QObject *socket) : QObject(socket) {}
    QByteArray received;
    bool continued = false; // "100 Continue" sent
    bool done = false;      // answered, or kept silent
};

// Reads one HTTP/1.1 request with a Content-Length body; answers it and closes.
void serve(Estado &state, QSslSocket *socket, Exchange *exchange)
{
    QByteArray &received = exchange->received;
    received.append(socket->readAll());
    if (exchange->done)
        return;
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = received.left(headerEnd).split('\n');
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            headers.insert(lines[i].left(colon).trimmed().toLower(),
                           lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype length = headers.value("content-length").toLongLong();
    if (received.size() < headerEnd + 4 + length) {
        if (!exchange->continued && headers.value("expect").toLower() == "100-continue") {
            exchange->continued = true;
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        return;
    }
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    HttpRequest http;
    http.method = requestLine.value(0);
    const QList<QByteArray> path = requestLine.value(1).split('?').first().split('/');
    http.pathOk = path.size() == 3 && path[0].isEmpty() && !path[1].isEmpty();
    http.autorizador = QString::fromUtf8(path.value(1));
    http.servico = QString::fromUtf8(path.value(2));
    http.contentType = headers.value("content-type");
    http.body = received.mid(headerEnd + 4, length);
    exchange->done = true;

    const HttpAnswer answer = answerOf(state, http);
    if (answer.silent)
        return;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    socket->write(head + "Content-Length: " + QByteArray::number(answer.body.size()) +
                  "\r\nConnection: close\r\n\r\n" + answer.body);
    socket->disconnectFromHost();
}

QSslConfiguration serverConfiguration()
{
    const TestPki &pki = testPki();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(pki.serverCertificatePem));
    configuration.setPrivateKey(QSslKey(pki.serverKeyPem, QSsl::Rsa));
    configuration.setCaCertificates({QSslCertificate(pki.caCertificatePem)});
    // Mutual TLS: a client without a certificate issued by the test CA fails the handshake
    // itself (an alert from OpenSSL), as at a real authority, not just a closed connection after.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setMissingCertificateIsFatal(true);
    configuration.setHandshakeMustInterruptOnError(true);
    configuration.setProtocol(QSsl::TlsV1_2OrLater);
    return configuration;
}

QSslServer *listen(Estado &state)
{
    auto *server = new QSslServer(state.anchor);
    server->setSslConfiguration(serverConfiguration());
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [&state, server] {
        while (QTcpSocket *next = server->nextPendingConnection()) {
            auto *socket = static_cast<QSslSocket *>(next);
            auto *exchange = new Exchange(socket);
            QObject::connect(socket, &QIODevice::readyRead, exchange,
                             [&state, socket, exchange] { serve(state, socket, exchange); });
            QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
            if (socket->bytesAvailable() > 0)
                serve(state, socket, exchange);
        }
    });
    if (!server->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("fake tax authority cannot listen: " +
                                 server->errorString().toStdString());
    return server;
}

// The server and its sockets die in the thread that made them; the bare anchor can go once
// that thread has stopped. The thread's OpenSSL state goes with them: left to the thread's own
// end, which runs after wait() returns, it races with OpenSSL's clean-up at program exit.
void stop(Estado &state)
{
    if (state.anchor)
        QMetaObject::invokeMethod(
            state.anchor,
            [&state] {
                qDeleteAll(state.anchor->children());
                OPENSSL_thread_stop();
            },
            Qt::BlockingQueuedConnection);
    state.thread.quit();
    state.thread.wait();
    delete state.anchor;
    state.anchor = nullptr;
}

QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &data)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw std::runtime_error("fake tax authority cannot write " + path.toStdString());
    return path;
}

} // namespace

FakeAuthority::FakeAuthority() : estado_(std::make_shared<Estado>())
{
    Estado &state = *estado_;
    if (!state.folder.isValid())
        throw std::runtime_error("fake tax authority: no temporary folder");
    const TestPki &pki = testPki();
    state.caPath = writeFile(state.folder, QStringLiteral("ac-teste.pem"), pki.caCertificatePem);
    state.clientPath =
        writeFile(state.folder, QStringLiteral("empresa-teste.pfx"), pki.clientPkcs12);
    state.untrustedPath =
        writeFile(state.folder, QStringLiteral("nao-confiavel.pfx"), pki.untrustedClientPkcs12);
    state.password = pki.password;
    IniciaXmlSec(); // once, from the test's thread, before the server thread needs it

    // The blocking call waits inside Qt, where ThreadSanitizer cannot see it; the latch, made
    // before the thread starts, hands the port and the failure over in a way it does.
    std::string failure;
    std::latch listening(1);
    state.anchor = new QObject;
    state.anchor->moveToThread(&state.thread);
    state.thread.start();
    QMetaObject::invokeMethod(
        state.anchor,
        [&state, &failure, &listening] {
            try {
                state.port = listen(state)->serverPort();
            } catch (const std::exception &error) {
                failure = error.what();
            }
            listening.count_down();
        },
        Qt::BlockingQueuedConnection);
    listening.wait();
    if (!failure.empty()) {
        stop(state);
        throw std::runtime_error(failure);
    }
}

FakeAuthority::~FakeAuthority()
{
    stop(*estado_);
}

quint16 FakeAuthority::porta() const
{
    return estado_->port;
}

QString FakeAuthority::url(const QString &autorizador, const QString &servico) const
{
    return QStringLiteral("https://127.0.0.1:%1/%2/%3")
        .arg(estado_->port)
        .arg(autorizador, servico);
}

QString FakeAuthority::caPem() const
{
    return estado_->caPath;
}

QString FakeAuthority::certificadoCliente() const
{
    return estado_->clientPath;
}

QString FakeAuthority::senhaCliente() const
{
    return estado_->password;
}

QString FakeAuthority::certificadoClienteNaoConfiavel() const
{
    return estado_->untrustedPath;
}

void FakeAuthority::roteiro(const QString &servico, const RespostaRoteirizada &resposta)
{
    QMutexLocker lock(&estado_->mutex);
    estado_->scripts.insert(servico, {resposta, qMax(0, resposta.vezes)});
}

void FakeAuthority::fixaRelogio(const QDateTime &quando)
{
    QMutexLocker lock(&estado_->mutex);
    estado_->clock = quando;
}

QString FakeAuthority::publicaDocumento(const QString &destinatario, const QString &esquema,
                                        const QByteArray &xml, const QString &chave)
{
    QMutexLocker lock(&estado_->mutex);
    return estado_->dfe.publish(destinatario, esquema, xml, chave);
}

QList<RequisicaoAutoridade> FakeAuthority::requisicoes() const
{
    QMutexLocker lock(&estado_->mutex);
    return estado_->requests;
}

void FakeAuthority::limpaRequisicoes()
{
    QMutexLocker lock(&estado_->mutex);
    estado_->requests.clear();
}

} // namespace tarvo::nfe::testing
