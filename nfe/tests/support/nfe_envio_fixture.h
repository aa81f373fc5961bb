#pragma once

// The sending step's road on the fiscal fixture: invoices generated into PATHXML_NFE by the
// generation run, then signed, checked, batched and sent by the real component (through
// NFeUtilEnvio) with the fake authority's A1 certificate, against the fake authority. Batches go
// to PATHXML_LOTE_NFE = the document folder + "/lotes/". The sending log is recorded.

#include "framework/core/text_scrambler.h"
#include "nfe/nfe_certificate.h"
#include "nfe/nfe_step_log.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/fake_authority.h"
#include "nfe/tests/support/nfe_util_envio.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace tarvo::nfe::testing {

struct LinhaLog {
    QString texto;
    Qt::GlobalColor cor;
};

struct LogEnvioGravado final : LogEnvioNFe {
    QList<LinhaLog> assinatura;
    QList<LinhaLog> envio;
    QStringList situacoes;
    int validadas = -1;
    int erros = -1;

    void AdicionaLogAssinatura(const QString &texto, Qt::GlobalColor cor) override
    {
        assinatura << LinhaLog{texto, cor};
    }
    void AdicionaLogEnvio(const QString &texto, Qt::GlobalColor cor) override
    {
        envio << LinhaLog{texto, cor};
    }
    void Situacao(const QString &texto) override { situacoes << texto; }
    void ContagemValidacao(int v, int e) override
    {
        validadas = v;
        erros = e;
    }
    static QStringList textos(const QList<LinhaLog> &linhas)
    {
        QStringList t;
        for (const LinhaLog &l : linhas)
            t << l.texto;
        return t;
    }
    QStringList textosAssinatura() const { return textos(assinatura); }
    QStringList textosEnvio() const { return textos(envio); }
    void limpa()
    {
        assinatura.clear();
        envio.clear();
        situacoes.clear();
        validadas = erros = -1;
    }
};

struct EnvioNFe {
    Geracao g;
    FakeAuthority autoridade;
    LogEnvioGravado log;
    std::unique_ptr<NFeUtilEnvio> componente;

    EnvioNFe() { prepara(); }
    explicit EnvioNFe(std::initializer_list<void (*)()> schemas) : g(schemas) { prepara(); }

    void prepara()
    {
        g.exec("UPDATE NFE_PARAMETROS SET PATH_CERTIFICADO_DIGITAL = ?, "
               "SENHA_CERTIFICADO_DIGITAL = ?",
               {autoridade.certificadoCliente(),
                CriptografaTexto(autoridade.senhaCliente(), QStringLiteral("E"))});
        QDir(g.pasta.path()).mkpath(QStringLiteral("lotes"));
    }

    // Adds `quantas` one-item invoices and generates their documents (the generation's
    // scripted component makes the keys); then the sending component takes over.
    void geraNotas(int quantas)
    {
        for (int i = 0; i < quantas; ++i)
            g.f.addInvoice(notaCom(1));
        g.gera();
        instalaComponente();
    }

    void instalaComponente()
    {
        ConfiguracaoNFeUtil c;
        for (const char *autorizador : {"SP", "SVC-AN"})
            for (const char *servico : {kAutorizacao, kRetAutorizacao})
                c.enderecos.insert(
                    QLatin1String(autorizador) + QStringLiteral(".1.") + QLatin1String(servico),
                    autoridade.url(QLatin1String(autorizador), QLatin1String(servico)));
        c.caAutorizadores = autoridade.caPem();
        c.pastaEsquemas = PastaEsquemasPadrao();
        c.timeoutSegundos = 5;
        const QHash<QString, QString> senhas = SenhasCertificados(g.f.db());
        c.senhaCertificado = [senhas](const QString &cert) { return senhas.value(cert.trimmed()); };
        componente.reset();
        componente = std::make_unique<NFeUtilEnvio>(c);
    }
    RoteiroEnvioNFe &roteiro() { return componente->roteiro(); }

    QString pastaNFe() const { return g.pasta.path() + QStringLiteral("/"); }
    QString pastaLotes() const { return g.pasta.path() + QStringLiteral("/lotes/"); }
    QStringList documentos() const
    {
        return QDir(g.pasta.path()).entryList(QDir::Files, QDir::Name);
    }
    QStringList lotes() const { return QDir(pastaLotes()).entryList(QDir::Files, QDir::Name); }
    QStringList chaves()
    {
        QStringList k;
        QSqlQuery q = g.f.db().exec(
            QStringLiteral("SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE NFE_CHAVEACESSO IS NOT NULL "
                           "ORDER BY NFE_CHAVEACESSO"));
        while (q.next())
            k << q.value(0).toString().trimmed();
        return k;
    }
    QString situacao(const QString &chave)
    {
        return g.f.db()
            .scalar(QStringLiteral("SELECT NFE_SITUACAO FROM NF_LANC WHERE NFE_CHAVEACESSO = ?"),
                    {chave})
            .toString()
            .trimmed();
    }
    QVariant lote(const QString &chave)
    {
        return g.f.db().scalar(
            QStringLiteral("SELECT NFE_ID_LOTE FROM NF_LANC WHERE NFE_CHAVEACESSO = ?"), {chave});
    }
    static QByteArray bytes(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void grava(const QString &caminho, const QByteArray &conteudo)
    {
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write(conteudo);
    }
};

} // namespace tarvo::nfe::testing
