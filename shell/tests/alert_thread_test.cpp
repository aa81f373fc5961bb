#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "shell/alert_thread.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

const QString kMensagens =
    u"CREATE TABLE TSQL_MENSAGENS_USUARIOS (COD_MSG INTEGER NOT NULL, COD_USER INTEGER,"
    " VISIVEL CHAR(1), DT_VISUALIZACAO TIMESTAMP, PRIMARY KEY (COD_MSG))"_s;

// Records the sleeps and stops the thread after a number of them.
struct Sleeps {
    explicit Sleeps(int limit) : limit(limit) {}
    bool operator()(int ms)
    {
        QMutexLocker lock(&mutex);
        taken.append(ms);
        return taken.size() < limit;
    }
    QList<int> list()
    {
        QMutexLocker lock(&mutex);
        return taken;
    }
    QMutex mutex;
    QList<int> taken;
    int limit;
};

struct Recebido {
    QList<int> contagens;
    QList<bool> repinturas;
    QStringList hints, erros;
};

Recebido executa(const tarvo::testing::TestDatabase &t, Sleeps &sleeps, bool ativo = true)
{
    Recebido r;
    TThreadAlerta thread(t.settings(), 5, nullptr, [&](int ms) {
        if (!ativo)
            return false;
        return sleeps(ms);
    });
    QObject::connect(&thread, &TThreadAlerta::Contagem, &thread,
                     [&](int n, const QString &hint, bool repinta) {
                         EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                         r.contagens.append(n);
                         r.hints.append(hint);
                         r.repinturas.append(repinta);
                     });
    QObject::connect(&thread, &TThreadAlerta::ErroContagem, &thread, [&](const QString &erro) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        r.erros.append(erro);
    });
    EXPECT_TRUE(thread.wait(5000));
    QCoreApplication::processEvents();
    return r;
}

TEST(TThreadAlerta, CountsAfterFourMinutesThenEveryFiveOnTheMainThreadsSide)
{
    tarvo::testing::TestDatabase t{kMensagens};
    for (int i = 1; i <= 14; ++i)
        t.db().exec(u"INSERT INTO TSQL_MENSAGENS_USUARIOS (COD_MSG, COD_USER, VISIVEL) VALUES (?, 5, ?)"_s,
                    {i, i == 14 ? u"N"_s : u"S"_s});
    t.db().exec(u"UPDATE TSQL_MENSAGENS_USUARIOS SET DT_VISUALIZACAO = '2026-01-01' WHERE COD_MSG = 1"_s);
    t.db().exec(u"INSERT INTO TSQL_MENSAGENS_USUARIOS (COD_MSG, COD_USER, VISIVEL) VALUES (20, 6, 'S')"_s);
    Sleeps sleeps(3);
    const Recebido r = executa(t, sleeps);
    EXPECT_EQ(sleeps.list(), (QList<int>{240000, 300000, 300000}));
    EXPECT_EQ(r.contagens, (QList<int>{12, 12}));
    EXPECT_EQ(r.repinturas, (QList<bool>{false, true}));
    EXPECT_EQ(r.hints.value(0), u"Existem 12 Alertas. Clique para visualizar."_s);
    EXPECT_TRUE(r.erros.isEmpty());
}

// A counting error reaches the main thread as a text; the count goes on as 0.
TEST(TThreadAlerta, ACountingErrorIsHandedToTheMainThreadAndCountsZero)
{
    tarvo::testing::TestDatabase t{u"CREATE TABLE X (A INTEGER)"_s};
    Sleeps sleeps(3);
    const Recebido r = executa(t, sleeps);
    EXPECT_EQ(r.contagens, (QList<int>{0, 0}));
    EXPECT_EQ(r.hints.value(1), u"Clique para abrir a central de alertas."_s);
    ASSERT_EQ(r.erros.size(), 2);
    EXPECT_TRUE(r.erros[0].startsWith(u"Ocorreu um problema ao contar os alertas. Msg Orig.: "_s))
        << r.erros[0].toStdString();
}

TEST(TThreadAlerta, ADisabledNoticeEndsTheThreadWithoutCounting)
{
    tarvo::testing::TestDatabase t{kMensagens};
    Sleeps sleeps(5);
    Recebido r;
    {
        TThreadAlerta thread(t.settings(), 5, nullptr, [&](int ms) {
            QThread::msleep(20);
            return sleeps(ms);
        });
        thread.AvisoAtivo = false;
        QObject::connect(&thread, &TThreadAlerta::Contagem, &thread,
                         [&](int n, const QString &, bool) { r.contagens.append(n); });
        EXPECT_TRUE(thread.wait(5000));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(sleeps.list(), (QList<int>{240000}));
    EXPECT_TRUE(r.contagens.isEmpty());
}

} // namespace
} // namespace tarvo::shell::testing
