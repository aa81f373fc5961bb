#include "collection/ui/frm_canc_boleto.h"

#include "commercial/sales_menu_table.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "receivables/tests/settlement_fixture.h"
#include "collection/ui/collection_windows.h"
#include "receivables/ui/receivables_windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// User 7 ("ANA") of company 1 with the boleto cancellation right; boleto 8001 ("20/1") of title
// 20, branch 1, customer 20, registered at the bank.
struct BoletoFixture : tarvo::receivables::testing::SettlementFixture {
    tarvo::testing::ScriptedMessages boxes;

    BoletoFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"Ana Souza"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        titulo(20);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 7, 'Ana Souza', 'ANA')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
                " (1, 7, 'VENDAS', 6, 3)"_s);
        db.exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'CLIENTE VINTE LTDA' WHERE COD_CLI = 20"_s);
        boleto(8001, u"20/1"_s, u"0"_s, 1);
        db.exec(u"UPDATE CB_BOLETOCOBRANCA SET OCO_REG = '02', STATUS_TRADEMASTER = 1,"
                " COD_BAN = '341', COD_CAR = '109' WHERE NOSSONUMERO = 8001"_s);
        db.exec(u"UPDATE CR_PARCELAS SET BOLID = 8001, OCO_REG = '02' WHERE TITULO = 20"_s);
    }
    ~BoletoFixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    void boleto(int nosso, const QString &seu, const QString &flag, int branch, int empresa = 1)
    {
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, FLAG, COD_FIL,"
                " COD_CLI, DT_EMISSAO, DT_VENCTO, VLR_BOLETO) VALUES (?, ?, ?, ?, ?, 20,"
                " '2026-11-01 00:00:00', '2026-12-01 00:00:00', 100)"_s,
                {empresa, nosso, seu, flag, branch});
    }

    std::unique_ptr<TfrmCancBoleto> janela(const QString &numero)
    {
        auto w = std::make_unique<TfrmCancBoleto>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->edtBolID->setText(numero);
        w->edtBolIDExit();
        return w;
    }

    QString flag(int nosso, int empresa = 1)
    {
        return scalar(u"SELECT FLAG FROM CB_BOLETOCOBRANCA WHERE COD_EMP = ? AND NOSSONUMERO = ?"_s,
                      {empresa, nosso})
            .toString();
    }
};

TEST(FrmCancBoleto, OpensFromTheSalesMenuRowAndFits)
{
    BoletoFixture f;
    registerReceivablesWindows();
    tarvo::collection::registerCollectionWindows();
    const auto &linhas = commercial::TabelaMenuVendas();
    const auto linha = std::find_if(linhas.begin(), linhas.end(),
                                    [](const auto &l) { return l.caption == u"Cancelamento"_s; });
    ASSERT_NE(linha, linhas.end());
    QWidget *w = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
    ASSERT_NE(w, nullptr);
    auto *janela = qobject_cast<TfrmCancBoleto *>(w);
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), u":: Cancelamento de Boletos ::"_s);
    EXPECT_EQ(janela->pgcCancBoleto->tabText(0), u"Dados da Emissão"_s);
    EXPECT_EQ(janela->pgcCancBoleto->tabText(1), u"Informação do Cancelamento"_s);
    EXPECT_FALSE(janela->btnCancelar->isEnabled());
    tarvo::testing::expectFitsClerkScreens(janela, u"TfrmCancBoleto"_s);
    janela->close();
}

TEST(FrmCancBoleto, RegisteredBoletoIsCancelledAfterTheReminderAndShownCancelled)
{
    BoletoFixture f;
    auto w = f.janela(u"20/1"_s);
    ASSERT_TRUE(f.boxes.empty());
    EXPECT_EQ(w->edtSitFlag->text(), u"EM ABERTO"_s);
    EXPECT_EQ(w->edtRazaoSocial->text(), u"CLIENTE VINTE LTDA"_s);
    EXPECT_EQ(w->edtValor->text(), u"100,00"_s);
    ASSERT_TRUE(w->btnCancelar->isEnabled());

    w->btnCancelarClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o motivo do cancelamento"_s});
    EXPECT_EQ(w->pgcCancBoleto->currentIndex(), 1);

    w->dbeMotCancel->setText(u"CLIENTE DESISTIU DA COMPRA"_s);
    f.boxes.answerYes();
    w->btnCancelarClick();
    ASSERT_EQ(f.boxes.count(), 3);
    EXPECT_EQ(f.boxes.shown()[1].text, u"Confirma o cancelamento do boleto ?"_s);
    EXPECT_EQ(f.boxes.shown()[2].text,
              u"Providenciar cancelamento do Boleto junto ao Banco: Cobrança Registrada"_s);
    QSqlQuery q = f.db.exec(u"SELECT FLAG, USUARIO_CANCEL, MOTIVO_CANCEL, OCO_REG,"
                            " STATUS_TRADEMASTER, DATA_CANCEL FROM CB_BOLETOCOBRANCA"
                            " WHERE NOSSONUMERO = 8001"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"2"_s);
    EXPECT_EQ(q.value(1).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(2).toString(), u"CLIENTE DESISTIU DA COMPRA"_s);
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_EQ(q.value(4).toInt(), 0);
    EXPECT_FALSE(q.value(5).isNull());
    EXPECT_TRUE(f.scalar(u"SELECT BOLID FROM CR_PARCELAS WHERE TITULO = 20"_s).isNull());
    // Shown again as cancelled, the reason no longer editable.
    EXPECT_EQ(w->edtSitFlag->text(), u"CANCELADO"_s);
    EXPECT_EQ(w->edtUsuario->text(), u"ANA"_s);
    EXPECT_EQ(w->dbeMotCancel->text(), u"CLIENTE DESISTIU DA COMPRA"_s);
    EXPECT_TRUE(w->dbeMotCancel->isReadOnly());
    w->btnCancelarClick();
    EXPECT_EQ(f.boxes.last().text, u"Cancelamento não permitido Boleto já Cancelado"_s);
}

TEST(FrmCancBoleto, RefusalsWriteNothing)
{
    struct Case {
        const char *name;
        std::function<void(BoletoFixture &)> prepara;
        QString numero;
        QString mensagem;
    };
    const Case cases[] = {
        {"settled", [](BoletoFixture &f) { f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET FLAG = '1'"_s); },
         u"20/1"_s, u"Cancelamento não permitido Boleto Liquidado"_s},
        {"no such boleto", [](BoletoFixture &) {}, u"99/9"_s, u"Boleto não encontrado!"_s},
        {"another company's namesake",
         [](BoletoFixture &f) { f.boleto(8500, u"85/1"_s, u"0"_s, 1, 2); }, u"85/1"_s,
         u"Boleto não encontrado!"_s},
        // two live boletos of one seu número: the number names neither of them
        {"a live namesake", [](BoletoFixture &f) { f.boleto(7999, u"20/1"_s, u"0"_s, 2); },
         u"20/1"_s, u"Boleto não encontrado!"_s},
        {"branch rule on the loaded boleto",
         [](BoletoFixture &f) {
             f.db.exec(u"UPDATE TUSUARIOS SET HABVISFIL = 'S'"_s);
             f.db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES"
                       " (1, 7, 2)"_s);
         },
         u"20/1"_s,
         u"Boleto não encontrado por regra de visualização aprimorada de usuário por filial."_s},
        {"supervisor rule",
         [](BoletoFixture &f) { f.db.exec(u"UPDATE TUSUARIOS SET HABVISSUPER = 'S'"_s); },
         u"20/1"_s,
         u"Boleto não encontrado por regra de visualização aprimorada de usuário por supervisor"
         " de vendas."_s},
        {"without the boleto cancellation right",
         [](BoletoFixture &f) { f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s); }, u"20/1"_s,
         u"Usuário sem permissão para cancelar boletos."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BoletoFixture f;
        c.prepara(f);
        auto w = f.janela(c.numero);
        w->dbeMotCancel->setText(u"MOTIVO QUALQUER"_s);
        w->btnCancelarClick();
        EXPECT_EQ(f.boxes.texts().value(0), c.mensagem);
        EXPECT_EQ(f.boxes.count(), 1);
        EXPECT_NE(f.flag(8001), u"2"_s);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA WHERE FLAG = '2'"_s), 0);
    }
}

TEST(FrmCancBoleto, VisibleThroughTheUsersSupervisorAndBranch)
{
    BoletoFixture f;
    f.db.exec(u"UPDATE TUSUARIOS SET HABVISFIL = 'S', HABVISSUPER = 'S'"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 7, 1)"_s);
    f.db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES (1, 7, 4)"_s);
    f.db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COD_SUP_VDA) VALUES"
              " (1, 3, 'JOSE', 4)"_s);
    f.db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 3 WHERE COD_CLI = 20"_s);
    auto w = f.janela(u"20/1"_s);
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_TRUE(w->btnCancelar->isEnabled());
    EXPECT_FALSE(w->dbeMotCancel->isReadOnly());
}

} // namespace

// The cancellation is dated by the server's clock, whatever zone the workstation runs in.
TEST(FrmCancBoleto, TheCancellationIsDatedByTheServersClockWhateverTheMachinesZone)
{
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 1), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 2), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        BoletoFixture f;
        f.db.setFixedClock(agora);
        auto w = f.janela(u"20/1"_s);
        w->dbeMotCancel->setText(u"CLIENTE DESISTIU DA COMPRA"_s);
        f.boxes.answerYes();
        w->btnCancelarClick();
        EXPECT_EQ(db::toDateTime(f.scalar(u"SELECT DATA_CANCEL FROM CB_BOLETOCOBRANCA"
                                          " WHERE NOSSONUMERO = 8001"_s)),
                  agora);
    });
}
