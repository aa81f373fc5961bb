/*
 * Checks the handheld helpers: the right to capture, the count of waiting orders, the service
 * status, the installation check with its wizard, and a few small lookups. The fixture adds menu
 * rights to HandheldDb, whose service answers what a test tells it and records the requests it
 * gets. Tests can therefore assert whether the service was asked, and for which folder, besides
 * the value returned. The wizard callback is installed outside the fixture object, so it has to be
 * cleared when a test ends.
 */
#include "salesforce/shared/instalacao_afv.h"
#include "salesforce/shared/rotinas_pda.h"
#include "salesforce/shared/roravarevid_util.h"
#include "salesforce/tdm_pda.h"
#include "salesforce/tests/handheld_fixture.h"

#include "framework/core/errors.h"
#include "framework/testing/two_workstations.h"

#include <atomic>

#include <gtest/gtest.h>

namespace tarvo::salesforce::testing {
namespace {

struct Fixture : HandheldDb {
    // The wizard lambdas capture a test's locals by reference. Left installed, one could be called
    // by a later test after those locals are gone.
    ~Fixture() { instalaMostraHabAFV({}); }

    // A right takes two rows that share system, menu and item: the routine, which carries product
    // and visibility, and the grant to the user, here for company 1.
    void direito(int user, const QString &sistema, int produto, int menu, int item,
                 const QString &visivel)
    {
        db().exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, PRODUTO)"
                  " VALUES (?, ?, ?, 'ROTINA', ?, ?)"_s,
                  {sistema, menu, item, visivel, produto});
        db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                  " VALUES (1, ?, ?, ?, ?)"_s,
                  {user, sistema, menu, item});
    }
};

// The error text the client itself gives for an address nobody answers at.
QString erroDoCliente(const QString &url)
{
    try {
        CriaRORAVArevidUtil()->ConsultaStatus(url, u"CLI00001"_s);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    // Reached when the call did not throw. The caller asserts that the text is not empty, so an
    // unexpected answer stops the test there.
    return QString();
}

TEST(RotinasPda, CaptureRightIsPrincipalVisibleProductOneMenuNineItemTwo)
{
    struct Case {
        const char *name;
        QString sistema;
        int produto, menu, item;
        QString visivel;
        bool expected;
    };
    // The first row is the granted one; each of the others changes a single column of it, so a
    // failure names the condition that was dropped.
    const Case cases[] = {
        {"the capture monitor", u"Principal"_s, 1, 9, 2, u"S"_s, true},
        {"another item", u"Principal"_s, 1, 9, 3, u"S"_s, false},
        {"another menu", u"Principal"_s, 1, 8, 2, u"S"_s, false},
        {"another product", u"Principal"_s, 2, 9, 2, u"S"_s, false},
        {"another system", u"Vendas"_s, 1, 9, 2, u"S"_s, false},
        {"hidden routine", u"Principal"_s, 1, 9, 2, u"N"_s, false},
    };
    for (const Case &c : cases) {
        // A new fixture for each case, or the right granted in the first case would still be there
        // for the rest.
        Fixture f;
        f.direito(5, c.sistema, c.produto, c.menu, c.item, c.visivel);
        EXPECT_EQ(VerificaDireitoCapturaPda(f.db(), 1, 5), c.expected) << c.name;
        EXPECT_FALSE(VerificaDireitoCapturaPda(f.db(), 1, 6)) << c.name << ": another user";
        EXPECT_FALSE(VerificaDireitoCapturaPda(f.db(), 2, 5)) << c.name << ": another company";
    }
}

TEST(RotinasPda, UseOfCaptureAsksTheServiceOnlyWhenTold)
{
    Fixture f;
    f.direito(5, u"Principal"_s, 1, 9, 2, u"S"_s);
    // With this answer the two calls below differ by their flag alone: true lets the service's
    // refusal count, false leaves the decision to the user's right.
    f.service.respondeStatus(u"NOTOK"_s);
    EXPECT_FALSE(VerificaUsoCapturaPda(f.db(), true));
    EXPECT_TRUE(VerificaUsoCapturaPda(f.db(), false));
    f.service.respondeStatus(u"OK"_s);
    EXPECT_TRUE(VerificaUsoCapturaPda(f.db(), true));
    // Without the right the service is never asked.
    const int asked = f.service.requests();
    f.db().exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    EXPECT_FALSE(VerificaUsoCapturaPda(f.db(), true));
    EXPECT_EQ(f.service.requests(), asked);
}

TEST(RotinasPda, CountsOrdersOfActiveHandheldsWithASeller)
{
    struct Case {
        const char *name;
        bool sellers;
        QString failing; // folder the service drops
        int expected;
        int requests;
    };
    // The sum stops at the first failure and keeps what it had. Both answering gives 3 + 4 = 7 in
    // two requests; losing 002 gives 3 in two; losing 001 gives 0 in one, because 002 is not asked
    // any more.
    const Case cases[] = {
        {"both answer", true, QString(), 7, 2},
        {"none has a seller", false, QString(), 0, 0},
        {"the second one is unreachable", true, u"002"_s, 3, 2},
        {"the first one is unreachable", true, u"001"_s, 0, 1},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.pda(1, u"01"_s, u"S"_s, u"001"_s);
        f.pda(1, u"02"_s, u"S"_s, u"002"_s);
        f.pda(1, u"03"_s, u"N"_s, u"003"_s); // inactive
        f.pda(1, u"04"_s, u"S"_s, u"004"_s); // no seller
        f.pda(2, u"05"_s, u"S"_s, u"005"_s); // another company's
        // Handhelds 03 and 05 get a seller in each case, so being inactive or belonging to another
        // company is what must exclude them; 04 never gets one.
        if (c.sellers) {
            f.vendedor(1, 1, u"01"_s);
            f.vendedor(1, 2, u"02"_s);
        }
        f.vendedor(1, 3, u"03"_s);
        f.vendedor(2, 1, u"05"_s);
        // The counts differ so that a wrong total points to its folder: 12, for example, would
        // mean that 003 was added to 3 + 4.
        f.pedidos(u"001"_s, 3);
        f.pedidos(u"002"_s, 4);
        f.pedidos(u"003"_s, 5);
        f.pedidos(u"004"_s, 6);
        f.pedidos(u"005"_s, 8);
        // Documents of other kinds and captured ones do not count.
        f.service.poeArquivo(u"001"_s, u"XMLCXVDR_1.XML"_s, "<Caixa/>");
        f.service.poeArquivo(u"001"_s, u"XMLPED_001_0.CAP"_s, "<Pedidos/>");
        if (!c.failing.isEmpty())
            f.service.falhaPara(c.failing);

        EXPECT_EQ(ContaPedidosWebServicePda(f.db(), 1), c.expected) << c.name;
        EXPECT_EQ(f.service.requests(), c.requests) << c.name;
        // An excluded handheld must not even be asked about, which a correct total alone would not
        // show.
        for (const QString &op : f.service.operacoes())
            EXPECT_TRUE(op == u"ContaArquivosPendentes:001"_s ||
                        op == u"ContaArquivosPendentes:002"_s)
                << c.name << ": " << op.toStdString();
    }
}

TEST(RotinasPda, TheCounterThreadCountsOnItsOwnConnection)
{
    Fixture f;
    f.pda(1, u"01"_s, u"S"_s, u"001"_s);
    f.pda(1, u"02"_s, u"S"_s, u"002"_s);
    f.vendedor(1, 1, u"01"_s);
    f.vendedor(1, 2, u"02"_s);
    f.pedidos(u"001"_s, 3);
    f.pedidos(u"002"_s, 4);
    // Starts at -1 so that a count that never ran is not mistaken for zero orders; atomic because
    // the callback sets it from a workstation.
    std::atomic<int> total{-1};
    tarvo::testing::onWorkstations(f.t, u"ContaPD"_s, 1, [&](int, db::Database &own) {
        total = ContaPedidosWebServicePda(own, 1);
    });
    EXPECT_EQ(total, 7);
}

TEST(RotinasPda, StatusIsTheCurrentCompanysServiceAnswerOrTheClientsErrorText)
{
    Fixture f;
    EXPECT_EQ(ConsultaStatusWebServicePda(f.db(), 1), u"OK"_s);
    f.service.respondeStatus(u"NOTOK"_s);
    EXPECT_EQ(ConsultaStatusWebServicePda(f.db(), 1), u"NOTOK"_s);

    // Company 2's address is nobody's: its answer is the client's error, never company 1's.
    const QString erro = erroDoCliente(u"http://127.0.0.1:9/afv"_s);
    ASSERT_FALSE(erro.isEmpty());
    EXPECT_EQ(ConsultaStatusWebServicePda(f.db(), 2), erro);
    // A wrong id is the service's refusal, in the client's words.
    f.configura(1, f.service.url(), u"OUTRO001"_s);
    EXPECT_TRUE(ConsultaStatusWebServicePda(f.db(), 1).contains(u"HTTP 401"_s));
    // No configuration row: no address.
    EXPECT_TRUE(ConsultaStatusWebServicePda(f.db(), 3).contains(u"Endereço"_s));
}

TEST(RotinasPda, InstallationCheckIsTheServicesAnswer)
{
    struct Case {
        QString answer;
        int codigo;
        QString mensagem;
        bool liberada;
    };
    // NOTOK and an empty answer release the installation just as OK does, with code 3, although
    // NOTOK blocks capture in VerificaUsoCapturaPda. Another text, such as "Falha", gives code 2
    // and becomes the message itself.
    const Case cases[] = {
        {u"OK"_s, 3, u"Utilização AFV liberada"_s, true},
        {u"NOTOK"_s, 3, u"Utilização AFV liberada"_s, true},
        {u""_s, 3, u"Utilização AFV liberada"_s, true},
        {u"Falha"_s, 2, u"Falha"_s, false},
    };
    for (const Case &c : cases) {
        Fixture f;
        f.service.respondeStatus(c.answer);
        // Both out arguments start with values no case expects, so a check that leaves one of them
        // unwritten fails.
        int codigo = -1;
        QString mensagem = u"anterior"_s;
        EXPECT_EQ(VerificaInstalacaoAfv(f.db(), codigo, mensagem), c.liberada)
            << c.answer.toStdString();
        EXPECT_EQ(codigo, c.codigo) << c.answer.toStdString();
        EXPECT_EQ(mensagem, c.mensagem) << c.answer.toStdString();
    }
}

TEST(RotinasPda, AFailedCheckShowsTheWizardWithoutTheDownloadPageThenChecksAgain)
{
    Fixture f;
    f.service.respondeStatus(u"Falha"_s);
    QList<bool> shown;
    // The callback changes the service's answer while the wizard is "open", so the true result
    // below can come only from a second check made after it closes.
    instalaMostraHabAFV([&](bool paginaDownload) {
        shown << paginaDownload;
        f.service.respondeStatus(u"OK"_s); // the wizard's registration made it work
    });
    EXPECT_TRUE(VerificaHabilitacaoAfv(f.db()));
    EXPECT_EQ(shown, QList<bool>{false});

    // A passing check shows nothing; a wizard that does not help answers false.
    EXPECT_TRUE(VerificaHabilitacaoAfv(f.db()));
    EXPECT_EQ(shown.size(), 1);
    // This wizard records the call and repairs nothing, so the second check meets the same "Falha"
    // and the result is false.
    instalaMostraHabAFV([&](bool paginaDownload) { shown << paginaDownload; });
    f.service.respondeStatus(u"Falha"_s);
    EXPECT_FALSE(VerificaHabilitacaoAfv(f.db()));
    EXPECT_EQ(shown.size(), 2);
    // Without a wizard installed the second check answers alone.
    instalaMostraHabAFV({});
    EXPECT_FALSE(VerificaHabilitacaoAfv(f.db()));
}

TEST(RotinasPda, SmallLookups)
{
    Fixture f;
    // Accented letters lose their marks, while the apostrophe, the comma and the upper case stay.
    EXPECT_EQ(RetiraAcentosPda(u"Ação d'água, São João"_s), u"Acao d'agua, Sao Joao"_s);
    EXPECT_EQ(ConsultaValorCampo(f.db(), u"SELECT ID_AUTENTICACAO_CLI FROM PDAS_CONFIG"
                                          " WHERE COD_EMP = ?"_s,
                                 u"ID_AUTENTICACAO_CLI"_s, {2}),
              u"CLI00002"_s);
    EXPECT_EQ(ConsultaValorCampo(f.db(), u"SELECT COD_EMP FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                                 u"COD_EMP"_s, {9}),
              QString());
    // The table does not exist, and the failed query gives the same empty text as a missing row. A
    // caller cannot tell the two apart.
    EXPECT_EQ(ConsultaValorCampo(f.db(), u"SELECT FALTA FROM NENHUMA"_s, u"FALTA"_s), QString());
}

TEST(RotinasPda, GeolocationParameterTablesByKind)
{
    // Both tables are declared: the kind, trimmed with its case kept, picks one of them.
    Fixture f;
    struct Case {
        QString kind;
        bool expected;
    };
    for (const Case &c : {Case{u"V"_s, true}, Case{u" V "_s, true}, Case{u"E"_s, true},
                          Case{u" E"_s, true}, Case{u"v"_s, false}, Case{u"e"_s, false},
                          Case{u"X"_s, false}, Case{u""_s, false}})
        EXPECT_EQ(ExisteTabelaParametrosGeo(f.db(), c.kind), c.expected) << c.kind.toStdString();
}

TEST(RotinasPda, PalmFolderIsTheStoredOneOfThisSystem)
{
    Fixture f;
    // The fixture's configuration row has no folder yet, which answers an empty path and not an
    // error.
    EXPECT_EQ(DefineDiretorioPdbDistribuicao(f.db(), 1), QString());
    // Backslashes must become slashes and the trailing one must go: "AFV\PDB\" has to end as
    // "/AFV/PDB".
    f.db().exec(u"UPDATE PDAS_CONFIG SET ORIGEM_ARQUIVO = ? WHERE COD_EMP = 1"_s,
                {u"AFV\\PDB\\"_s});
    EXPECT_TRUE(DefineDiretorioPdbDistribuicao(f.db(), 1).endsWith(u"/AFV/PDB"_s));
    // A path with a drive letter is refused, not converted, and the error must name the column so
    // that the setting can be found.
    f.db().exec(u"UPDATE PDAS_CONFIG SET ORIGEM_ARQUIVO = ? WHERE COD_EMP = 1"_s,
                {u"C:\\AFV\\PDB\\"_s});
    try {
        DefineDiretorioPdbDistribuicao(f.db(), 1);
        // Without this line a call that did not throw would let the test pass unnoticed.
        ADD_FAILURE() << "a Windows folder was accepted";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"ORIGEM_ARQUIVO"_s));
    }
}

} // namespace
} // namespace tarvo::salesforce::testing
