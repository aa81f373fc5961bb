#include "salesforce/tests/support/fake_web_service_pda.h"

#include "framework/testing/loopback_server_thread.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

namespace tarvo::salesforce::testing {

using namespace Qt::StringLiterals;

struct FakeWebServicePda::State {
    tarvo::testing::LoopbackServerThread server;
    mutable QMutex mutex; // guards everything below
    QString id;
    QString status = u"OK"_s;
    QStringList failing;
    QMap<QString, QString> refusals; // by operation
    QMap<QString, QMap<QString, QByteArray>> folders;
    QStringList operations;
    int requests = 0;
};

namespace {

const QString kSuccess = u"Método executado com sucesso"_s;

// "\config_files\" and "config_files" are one folder.
QString folderKey(QString folder)
{
    folder.replace(u'\\', u'/');
    while (folder.startsWith(u'/'))
        folder.remove(0, 1);
    while (folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// "PED" documents are "XMLPED_….XML"; the other kinds likewise by their prefix.
bool ofKind(const QString &name, const QString &kind)
{
    return name.startsWith(u"XML"_s + kind, Qt::CaseInsensitive) &&
           name.endsWith(u".XML"_s, Qt::CaseInsensitive);
}

struct Reply {
    int status = 200;
    QJsonObject body;
};

class Service {
public:
    explicit Service(FakeWebServicePda::State &s) : s_(s) {}

    // nullopt: drop the request.
    std::optional<Reply> answer(const QJsonObject &request)
    {
        QMutexLocker lock(&s_.mutex);
        ++s_.requests;
        const QString op = request.value(u"operacao"_s).toString();
        const QString folder = folderKey(request.value(u"ftpSincron"_s).toString());
        s_.operations << (folder.isEmpty() ? op : op + u':' + folder);
        if (!folder.isEmpty() && s_.failing.contains(folder))
            return std::nullopt;
        if (!s_.id.isEmpty() && request.value(u"idAutenticacao"_s).toString() != s_.id)
            return Reply{401, {{u"resposta"_s, u"ID de autenticação inválido"_s}}};
        if (s_.refusals.contains(op))
            return ok({{u"resposta"_s, s_.refusals.value(op)}, {u"quantidade"_s, 0}});
        if (op == u"ConsultaStatus"_s)
            return ok({{u"resposta"_s, s_.status}});
        if (op == u"ContaArquivosPendentes"_s)
            return ok({{u"resposta"_s, kSuccess},
                       {u"quantidade"_s, int(pending(folder, request).size())}});
        if (op == u"BaixaArquivosPendentes"_s)
            return ok(handOver(folder, request));
        if (op == u"RenomeiaArquivo"_s)
            return ok(rename(folder, request));
        if (op == u"EnviaArquivo"_s)
            return ok(store(request));
        if (op == u"CopiaArquivosVendedorWeb"_s)
            return ok(copyToWeb(folder, request));
        return Reply{400, {{u"resposta"_s, u"Operação desconhecida: "_s + op}}};
    }

private:
    static Reply ok(const QJsonObject &body) { return Reply{200, body}; }

    QStringList pending(const QString &folder, const QJsonObject &request) const
    {
        QStringList out;
        const QString kind = request.value(u"tipo"_s).toString();
        for (const QString &name : s_.folders.value(folder).keys())
            if (ofKind(name, kind))
                out << name;
        return out;
    }

    QJsonObject handOver(const QString &folder, const QJsonObject &request) const
    {
        QJsonArray files;
        for (const QString &name : pending(folder, request))
            files.append(QJsonObject{
                {u"nome"_s, name},
                {u"conteudo"_s,
                 QString::fromLatin1(s_.folders.value(folder).value(name).toBase64())}});
        return {{u"resposta"_s, kSuccess}, {u"arquivos"_s, files}};
    }

    QJsonObject rename(const QString &folder, const QJsonObject &request)
    {
        QMap<QString, QByteArray> &files = s_.folders[folder];
        const QString from = request.value(u"nomeArquivo"_s).toString();
        if (!files.contains(from))
            return {{u"resposta"_s, u"Arquivo não encontrado: "_s + from}};
        files.insert(request.value(u"novoNome"_s).toString(), files.take(from));
        return {{u"resposta"_s, kSuccess}};
    }

    QJsonObject store(const QJsonObject &request)
    {
        s_.folders[folderKey(request.value(u"pasta"_s).toString())].insert(
            request.value(u"nomeArquivo"_s).toString(),
            QByteArray::fromBase64(request.value(u"conteudo"_s).toString().toLatin1()));
        return {{u"resposta"_s, kSuccess}};
    }

    QJsonObject copyToWeb(const QString &folder, const QJsonObject &request)
    {
        const QString pack = u"XMLPACK"_s + request.value(u"pacote"_s).toString() + u".XML"_s;
        if (!s_.folders.value(folder).contains(pack))
            return {{u"resposta"_s, u"Arquivo não encontrado: "_s + pack}};
        s_.folders[request.value(u"pacoteWeb"_s).toString() + u'/' + folder].insert(
            pack, s_.folders.value(folder).value(pack));
        return {{u"resposta"_s, kSuccess}};
    }

    FakeWebServicePda::State &s_;
};

class Listener : public QTcpServer {
public:
    explicit Listener(FakeWebServicePda::State *state) : state_(state) {}
    ~Listener() override
    {
        for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
            socket->disconnect();
            delete socket;
        }
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            const std::optional<QByteArray> body = wholeBody(*received);
            if (!body)
                return;
            received->clear();
            const std::optional<Reply> reply =
                Service(*state_).answer(QJsonDocument::fromJson(*body).object());
            if (!reply) {
                socket->abort();
                return;
            }
            const QByteArray text = QJsonDocument(reply->body).toJson(QJsonDocument::Compact);
            socket->write("HTTP/1.1 " + QByteArray::number(reply->status) +
                          " Status\r\nContent-Type: application/json; charset=UTF-8"
                          "\r\nContent-Length: " +
                          QByteArray::number(text.size()) + "\r\nConnection: close\r\n\r\n" +
                          text);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    // The body once the whole request has arrived.
    static std::optional<QByteArray> wholeBody(const QByteArray &received)
    {
        const qsizetype headerEnd = received.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return std::nullopt;
        const QByteArray header = received.left(headerEnd).toLower();
        qsizetype length = 0;
        if (const qsizetype at = header.indexOf("content-length:"); at >= 0) {
            const qsizetype end = header.indexOf('\r', at);
            length = header.mid(at + 15, end < 0 ? -1 : end - at - 15).trimmed().toLongLong();
        }
        if (received.size() < headerEnd + 4 + length)
            return std::nullopt;
        return received.mid(headerEnd + 4, length);
    }

    FakeWebServicePda::State *state_;
};

} // namespace

FakeWebServicePda::FakeWebServicePda() : state_(std::make_shared<State>())
{
    State *state = state_.get();
    state->server.start([state] { return new Listener(state); }, "fake handheld web service");
}

FakeWebServicePda::~FakeWebServicePda()
{
    state_->server.stop();
}

QString FakeWebServicePda::url() const
{
    return u"http://127.0.0.1:%1/afv"_s.arg(state_->server.port());
}

void FakeWebServicePda::exigeId(const QString &id)
{
    QMutexLocker lock(&state_->mutex);
    state_->id = id;
}

void FakeWebServicePda::respondeStatus(const QString &status)
{
    QMutexLocker lock(&state_->mutex);
    state_->status = status;
}

void FakeWebServicePda::falhaPara(const QString &ftpSincron)
{
    QMutexLocker lock(&state_->mutex);
    state_->failing << folderKey(ftpSincron);
}

void FakeWebServicePda::recusa(const QString &operacao, const QString &resposta)
{
    QMutexLocker lock(&state_->mutex);
    state_->refusals.insert(operacao, resposta);
}

void FakeWebServicePda::poeArquivo(const QString &ftpSincron, const QString &nome,
                                   const QByteArray &conteudo)
{
    QMutexLocker lock(&state_->mutex);
    state_->folders[folderKey(ftpSincron)].insert(nome, conteudo);
}

QStringList FakeWebServicePda::arquivos(const QString &ftpSincron) const
{
    QMutexLocker lock(&state_->mutex);
    return state_->folders.value(folderKey(ftpSincron)).keys();
}

QByteArray FakeWebServicePda::conteudo(const QString &ftpSincron, const QString &nome) const
{
    QMutexLocker lock(&state_->mutex);
    return state_->folders.value(folderKey(ftpSincron)).value(nome);
}

QStringList FakeWebServicePda::operacoes() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->operations;
}

int FakeWebServicePda::requests() const
{
    QMutexLocker lock(&state_->mutex);
    return state_->requests;
}

} // namespace tarvo::salesforce::testing
