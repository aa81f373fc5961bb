#pragma once

// A generation run on the fiscal fixture: the scripted component, the recorded messages and
// log, and readers of the documents the run wrote.

#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "nfe/nfe_generation.h"
#include "nfe/nfe_session.h"
#include "nfe/nfe_step_log.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::nfe::testing {

struct LogGravado final : LogEtapaNFe {
    QStringList linhas;
    void AdicionaLog(const QString &texto, Qt::GlobalColor cor) override
    {
        EXPECT_EQ(cor, Qt::black);
        linhas << texto;
    }
};

struct Geracao {
    Geracao() = default;
    // On the fixture made of these areas' schemas.
    explicit Geracao(std::initializer_list<void (*)()> schemas) : f(pasta.path(), schemas) {}

    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    NFeUtilRoteirizado componente;
    tarvo::testing::ScriptedMessages caixas;
    TdmNFe dm{f.db()};
    ValoresNFe valores;
    LogGravado log;
    EscritorItemNFe escritor = &MontaDet;
    int notasPorPagina = 100;
    std::function<void(const QString &)> aposEtapa;
    FonteNotasNFe fonte = &SP_NFE_CONSNFPARAXML;

    ResultadoGeracaoNFe gera()
    {
        GeracaoNFe g(dm, valores, log);
        g.escritorItem = escritor;
        g.notasPorPagina = notasPorPagina;
        g.aposEtapa = aposEtapa;
        g.fonteNotas = fonte;
        return g.GeraArquivosNFe(1, 1);
    }
    QStringList arquivos() const { return QDir(pasta.path()).entryList(QDir::Files, QDir::Name); }
    QVariant coluna(int codLanc, const char *column)
    {
        return f.db().scalar(QStringLiteral("SELECT ") + QLatin1String(column) +
                                 QStringLiteral(" FROM NF_LANC WHERE COD_LANC = ?"),
                             {codLanc});
    }
    QString chave(int codLanc) { return coluna(codLanc, "NFE_CHAVEACESSO").toString().trimmed(); }
    QByteArray bytes(int codLanc)
    {
        QFile file(
            pasta.filePath(QStringLiteral("NFEPENDE_") + chave(codLanc) + QStringLiteral(".xml")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString documento(int codLanc) { return QString::fromUtf8(bytes(codLanc)); }
    void exec(const char *sql, const QVariantList &params = {})
    {
        f.db().exec(QString::fromUtf8(sql), params);
    }
};

inline FixtureInvoice notaCom(int itens, double valor = 10)
{
    FixtureInvoice n;
    for (int i = 0; i < itens; ++i) {
        FixtureItem item;
        item.vrUnit = valor;
        n.items << item;
    }
    return n;
}

// The first <tag>…</tag> of the document, or empty.
inline QString grupo(const QString &doc, const char *tag)
{
    const QString open = QLatin1Char('<') + QLatin1String(tag) + QLatin1Char('>');
    const QString close = QLatin1String("</") + QLatin1String(tag) + QLatin1Char('>');
    const qsizetype a = doc.indexOf(open);
    const qsizetype b = doc.indexOf(close, a);
    return a < 0 || b < 0 ? QString() : doc.mid(a, b + close.size() - a);
}

} // namespace tarvo::nfe::testing
