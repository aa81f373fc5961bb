// The main window's alert notice: the count's picture and hint, a counting error shown by the
// main thread, and the counter thread's counts reaching the icon.

#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "shell/alert_thread.h"
#include "shell/ui/aviso_alertas.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace tarvo::shell::testing {
namespace {

using namespace Qt::StringLiterals;

// COD_MSG is the primary key, so each message posted to one database needs its own number.
const QString kMensagens =
    u"CREATE TABLE TSQL_MENSAGENS_USUARIOS (COD_MSG INTEGER NOT NULL, COD_USER INTEGER,"
    " VISIVEL CHAR(1), DT_VISUALIZACAO TIMESTAMP, PRIMARY KEY (COD_MSG))"_s;

// Signs in user 5, the user posta writes for, and collects the message boxes. The application
// context is shared by the whole process, hence the reset at both ends.
struct Aviso {
    tarvo::testing::ScriptedMessages caixas;
    QLabel icone;

    Aviso()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData u;
        u.userCode = 5;
        db::TRyApplicationContext::SetUserData(u);
    }
    ~Aviso() { db::TRyApplicationContext::ResetForTesting(); }
};

// Posts messages 1 to quantas, visible and with no viewing date.
void posta(tarvo::testing::TestDatabase &t, int quantas)
{
    for (int i = 1; i <= quantas; ++i)
        t.db().exec(u"INSERT INTO TSQL_MENSAGENS_USUARIOS (COD_MSG, COD_USER, VISIVEL)"
                    " VALUES (?, 5, 'S')"_s,
                    {i});
}

TEST(AvisoAlertas, TheNoticeShowsTheCountsPictureAndHint)
{
    // The picture stops at 10 while the hint keeps the real number: 12 alerts give picture 10 and
    // "12" in the text. Zero has a hint of its own.
    const struct {
        int quantas, figura;
        const char *hint;
    } casos[] = {{0, 0, "Clique para abrir a central de alertas."},
                 {3, 3, "Existem 3 Alertas. Clique para visualizar."},
                 {12, 10, "Existem 12 Alertas. Clique para visualizar."}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.quantas);
        tarvo::testing::TestDatabase t{kMensagens};
        posta(t, c.quantas);
        Aviso a;
        AtualizaAvisoAlertas(t.db(), &a.icone);
        EXPECT_EQ(a.icone.property("imagem").toInt(), c.figura);
        EXPECT_EQ(a.icone.toolTip(), QString::fromUtf8(c.hint));
        EXPECT_TRUE(a.caixas.empty());
    }
}

TEST(AvisoAlertas, ACountingErrorShowsItsMessageAndCountsZero)
{
    // The messages table is left out on purpose, so the counting query fails.
    tarvo::testing::TestDatabase t{u"CREATE TABLE X (A INTEGER)"_s};
    Aviso a;
    AtualizaAvisoAlertas(t.db(), &a.icone);
    ASSERT_EQ(a.caixas.count(), 1);
    EXPECT_TRUE(a.caixas.texts().first().startsWith(
        u"Ocorreu um problema ao contar os alertas. Msg Orig.: "_s));
    EXPECT_EQ(a.icone.property("imagem").toInt(), 0);
}

// The thread's counts reach the icon, and its error's message is shown on the main thread.
TEST(AvisoAlertas, TheThreadsCountsAndErrorsReachTheMainThread)
{
    tarvo::testing::TestDatabase t{kMensagens};
    posta(t, 12);
    Aviso a;
    int sonos = 0;
    // The function answers true on its first call (1 < 2) and false on its second (2 < 2), which
    // lets the thread end by itself within the wait below.
    TThreadAlerta *thread = IniciaThreadAlerta(t.db(), &a.icone, [&](int) { return ++sonos < 2; });
    ASSERT_NE(thread, nullptr);
    // As a child of the icon, the thread object is freed with it.
    EXPECT_EQ(thread->parent(), &a.icone);
    ASSERT_TRUE(thread->wait(5000));
    // What the thread sends is queued for the main thread; without this call the icon would still
    // be unchanged.
    QCoreApplication::processEvents();
    EXPECT_EQ(a.icone.property("imagem").toInt(), 10);
    EXPECT_EQ(a.icone.toolTip(), u"Existem 12 Alertas. Clique para visualizar."_s);

    tarvo::testing::TestDatabase semTabela{u"CREATE TABLE X (A INTEGER)"_s};
    QLabel outro;
    int outrosSonos = 0;
    TThreadAlerta *falha =
        IniciaThreadAlerta(semTabela.db(), &outro, [&](int) { return ++outrosSonos < 2; });
    ASSERT_TRUE(falha->wait(5000));
    QCoreApplication::processEvents();
    // The first thread raised no box, so the single one here belongs to the failing thread.
    ASSERT_EQ(a.caixas.count(), 1);
    EXPECT_TRUE(a.caixas.texts().first().startsWith(
        u"Ocorreu um problema ao contar os alertas. Msg Orig.: "_s));
}

} // namespace
} // namespace tarvo::shell::testing
