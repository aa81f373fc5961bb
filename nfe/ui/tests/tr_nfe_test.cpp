#include "framework/testing/scripted_messages.h"
#include "nfe/tests/fuso_da_maquina.h"
#include "nfe/tests/support/liberacao_nf_fixture.h"
#include "nfe/ui/tr_nfe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

struct JanelaLiberacao {
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    tarvo::testing::ScriptedMessages caixas;
    LiberadorNF ana{f.db()};
    int geracoes = 0;

    JanelaLiberacao()
    {
        f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CRT)"
                    " VALUES (1, 2, 'Filial Interior Ltda', 1)"_s);
        f.db().exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF, HAB_EMISSAO_SCAN, NF_SCAN,"
                    " SERIE_SCAN) VALUES (1, 2, 7, 'S', 40, '900')"_s);
    }
    std::unique_ptr<TR_nfe> abre()
    {
        auto w = std::make_unique<TR_nfe>(f.db(), 1, [this] { ++geracoes; });
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->me_dte->setDate(QDate(2024, 5, 2));
        return w;
    }
    int nf(int codLanc)
    {
        return f.db().scalar(u"SELECT NF FROM NF_LANC WHERE COD_LANC = ?"_s, {codLanc}).toInt();
    }
};

FixtureInvoice notaDaJanela()
{
    FixtureInvoice n;
    n.items << FixtureItem();
    return n;
}

QStringList itensDe(const QComboBox *combo)
{
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i)
        itens << combo->itemText(i);
    return itens;
}

} // namespace

TEST(TR_nfe, ShowsTheBranchesLastNumberSeriesAndPendingUsers)
{
    JanelaLiberacao j;
    j.f.db().exec(u"UPDATE NF_CFG_P SET NF = 17 WHERE COD_DIV = 1"_s);
    addPendingInvoice(j.f, notaDaJanela(), u"PEDRO"_s);
    addPendingInvoice(j.f, notaDaJanela(), u"ANA"_s);
    const auto w = j.abre();

    EXPECT_EQ(w->windowTitle(), u":: Enviar NF para Servidor NFe ::"_s);
    EXPECT_EQ(itensDe(w->cbdivisao),
              (QStringList{u"001-Distribuidora Teste Ltda"_s, u"002-Filial Interior Ltda"_s}));
    EXPECT_EQ(w->cbdivisao->currentIndex(), 0);
    EXPECT_EQ(w->dbeStatus->text(), u"Normal"_s);
    EXPECT_FALSE(w->DBEdit1->isHidden());
    EXPECT_TRUE(w->dbeNFSCAN->isHidden());
    EXPECT_EQ(w->DBEdit1->text(), u"17"_s);
    EXPECT_EQ(w->edtSerie->text(), u"1"_s);
    EXPECT_FALSE(w->edtSerie->isEnabled());
    EXPECT_EQ(w->CRTFilial(), 3);
    EXPECT_EQ(itensDe(w->cbUser), (QStringList{u"TODOS"_s, u"ANA"_s, u"PEDRO"_s}));
    EXPECT_EQ(w->cbUser->currentText(), u"TODOS"_s);
}

// The emission date the window proposes is the branch's day on a machine whose clock is UTC or
// Tokyo's: at 02:34 UTC of 31/12 it is still 30/12 in São Paulo.
TEST(TR_nfe, TheProposedEmissionDateIsTheBranchsDayWhateverTheMachinesZone)
{
    for (const char *tz : {"UTC", "Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        FusoDaMaquina fuso(tz);
        JanelaLiberacao j;
        j.f.db().exec(u"UPDATE TDIVISAO SET UF = 'SP'"_s);
        j.f.db().setFixedClock(QDateTime::fromString(u"2026-12-31T02:34:00Z"_s, Qt::ISODate));
        TR_nfe w(j.f.db(), 1, [] {});
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_EQ(w.me_dte->date(), QDate(2026, 12, 30));
    }
}

TEST(TR_nfe, ABranchInContingencyShowsItsContingencyCounterAndSeries)
{
    JanelaLiberacao j;
    j.f.db().exec(u"UPDATE NFE_STATUS SET TIPO_OPERACAO = '2'"_s);
    j.f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 3, 'Sem Serie')"_s);
    j.f.db().exec(u"INSERT INTO NF_CFG_P (COD_EMP, COD_DIV, NF) VALUES (1, 3, 0)"_s);
    FixtureInvoice outra = notaDaJanela();
    outra.codDiv = 2;
    addPendingInvoice(j.f, outra, u"BETO"_s);
    const auto w = j.abre();
    EXPECT_EQ(w->dbeStatus->text(), u"Contingência"_s);

    w->cbdivisao->setCurrentIndex(1);
    EXPECT_TRUE(w->DBEdit1->isHidden());
    EXPECT_FALSE(w->dbeNFSCAN->isHidden());
    EXPECT_EQ(w->dbeNFSCAN->text(), u"40"_s);
    EXPECT_EQ(w->edtSerie->text(), u"900"_s);
    EXPECT_EQ(w->CRTFilial(), 1);
    EXPECT_EQ(itensDe(w->cbUser), (QStringList{u"TODOS"_s, u"BETO"_s}));

    w->cbdivisao->setCurrentIndex(2);
    EXPECT_EQ(w->edtSerie->text(), u"0"_s);
    EXPECT_EQ(itensDe(w->cbUser), QStringList{u"TODOS"_s});
}

TEST(TR_nfe, AClosedAverageCostMonthRefusesBeforeAnyInvoiceIsReleased)
{
    JanelaLiberacao j;
    const int lanc = addPendingInvoice(j.f, notaDaJanela());
    j.f.db().exec(u"INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO, STATUS_FECHADO)"
                  " VALUES (1, 1, 5, 2024, 'Fechado')"_s);
    const auto w = j.abre();

    w->BitBtn1Click();

    EXPECT_EQ(j.caixas.texts(),
              QStringList{u"ANA, data de emissão com o custo médio FECHADO!\r"
                          "Operação não permitida."_s});
    EXPECT_EQ(j.caixas.last().icon, MessageIcon::Error);
    EXPECT_EQ(j.nf(lanc), 0);
    EXPECT_EQ(j.geracoes, 0);

    // Another month is open.
    j.caixas.clear();
    w->me_dte->setDate(QDate(2024, 6, 3));
    j.caixas.answerNo();
    w->BitBtn1Click();
    EXPECT_EQ(j.nf(lanc), 1);
}

TEST(TR_nfe, AfterTheReleaseTheUserMayGoOnToTheNFeGeneration)
{
    struct Caso {
        const char *nome;
        bool numeroUsado;
        std::optional<MessageButton> resposta;
        int geracoes;
    };
    for (const Caso &c : {Caso{"yes", false, MessageButton::Yes, 1},
                          Caso{"no", false, MessageButton::No, 0},
                          Caso{"stopped run", true, std::nullopt, 0}}) {
        SCOPED_TRACE(c.nome);
        JanelaLiberacao j;
        if (c.numeroUsado) {
            FixtureInvoice velha = notaDaJanela();
            velha.nf = 1;
            j.f.addInvoice(velha);
        }
        const int lanc = addPendingInvoice(j.f, notaDaJanela());
        const auto w = j.abre();
        if (c.resposta)
            j.caixas.answer(*c.resposta);

        w->BitBtn1Click();

        EXPECT_EQ(j.geracoes, c.geracoes);
        EXPECT_EQ(j.nf(lanc), c.numeroUsado ? 0 : 1);
        if (c.resposta) {
            EXPECT_EQ(j.caixas.last().text, u"ANA MARIA deseja gerar NF-e?"_s);
            EXPECT_EQ(j.caixas.last().defaultButton, MessageButton::Yes);
            // The released invoice left the pending list; the last number is shown.
            EXPECT_EQ(itensDe(w->cbUser), QStringList{u"TODOS"_s});
            EXPECT_EQ(w->DBEdit1->text(), u"1"_s);
        } else {
            EXPECT_EQ(j.caixas.count(), 1);
            EXPECT_TRUE(j.caixas.last().text.startsWith(u"Próxima NF a ser impressa: 1"_s));
        }
        EXPECT_TRUE(w->BitBtn1->isEnabled());
    }
}
