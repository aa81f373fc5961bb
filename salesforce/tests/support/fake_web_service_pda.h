#pragma once

// A handheld web service for tests, on 127.0.0.1 at a free port, speaking the protocol of
// docs/HANDHELD_WEB_SERVICE.md. It keeps one folder of documents per handheld (FTP_SINCRON) and
// answers each operation from them: counts and hands over the waiting documents of a kind
// ("XMLPED_….XML" for "PED"), renames, stores what is sent, copies packs to the web area.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::salesforce::testing {

class FakeWebServicePda {
public:
    FakeWebServicePda();
    ~FakeWebServicePda();
    FakeWebServicePda(const FakeWebServicePda &) = delete;
    FakeWebServicePda &operator=(const FakeWebServicePda &) = delete;

    QString url() const; // "http://127.0.0.1:<port>/afv"

    // The authentication id every request must carry; empty: any.
    void exigeId(const QString &id);
    // The status answer ("OK" unless set).
    void respondeStatus(const QString &status);
    // Requests for this folder are dropped without an answer, as a service that went away.
    void falhaPara(const QString &ftpSincron);
    // The operation answers this `resposta` and does nothing (a refusal in the service's words).
    void recusa(const QString &operacao, const QString &resposta);

    // Documents of a handheld's folder.
    void poeArquivo(const QString &ftpSincron, const QString &nome, const QByteArray &conteudo);
    QStringList arquivos(const QString &ftpSincron) const;
    QByteArray conteudo(const QString &ftpSincron, const QString &nome) const;

    // Operations received, in order ("ContaArquivosPendentes:001").
    QStringList operacoes() const;
    int requests() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tarvo::salesforce::testing
