// The weight conference product x order: another product's bar code refused, three prints of a
// half-kilo package as the tare, the completed item's labels numbered, and a clearing whose
// password prompt was cancelled changing nothing.

#include "barcode/ui/frm_codebar_conf_peso_prod_ped.h"

#include "barcode/expedicao/tests/expedicao_fixture.h"
#include "catalogue/tdm_codebar.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;

namespace {

// Puts a user and company 1 in the application context, which is global, over the database that
// the base fixture holds. The destructor has to reset it, or the next test would find a context
// pointing at a database already gone.
struct PesoFixture : tarvo::testing::ExpedicaoFixture {
    tarvo::testing::ScriptedMessages mensagens;
    PesoFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // The clearing step later updates this row, so without it the password demand would have
        // nothing to switch on.
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV) VALUES (1, 1)"_s);
    }
    ~PesoFixture() { db::TRyApplicationContext::ResetForTesting(); }
};

} // namespace

TEST(TfrmCodeBarConfPesoProdPed, WeighingsTheTareAndTheLabelsOfACompletedItem)
{
    PesoFixture f;
    auto w = std::make_unique<TfrmCodeBarConfPesoProdPed>();
    // The unique_ptr owns the window. Were Qt to delete it on close as well, it would be freed
    // twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    double naBalanca = 13.2;
    // The scale is replaced by a variable taken by reference, so a weighing returns 13.2 with no
    // device attached.
    w->pesaBalanca = [&](int) { return naBalanca; };
    QStringList impressas;
    w->imprimeEtiqueta = [&](int, int pedido, double peso, int item) {
        // The text is read from the table at the moment of each print, so the list proves that
        // 1/3, 2/3 and 3/3 were each stored before their own label went out.
        impressas << u"%1|%2|%3|%4"_s.arg(pedido).arg(item).arg(peso).arg(
                         f.valor(u"SELECT TEXTO FROM PV_PED_ITEM_TEXTO_ETIQUETA"_s).toString());
    };
    w->show();
    w->edtLote->setText(u"77"_s);
    w->PesquisaLote();
    ASSERT_EQ(w->grdProdutos->rowCount(), 2);
    w->grdProdutos->setCurrentCell(0, 0);
    w->Iniciar();
    ASSERT_EQ(w->grdPedidos->rowCount(), 1);
    EXPECT_DOUBLE_EQ(w->edtTara->value(), 0.5);
    // Changing the number of prints recalculates the tare at once: 3 x 0.5 = 1.5.
    w->edtQtdImpressoes->setValue(3);
    EXPECT_DOUBLE_EQ(w->edtTara->value(), 1.5);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_conf_peso_prod_ped"_s);

    w->edtLeitura->setText(u"7891234567802"_s); // the other product's bar code
    w->Pesa();
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"Código de Barras não confere com item posicionado."_s});
    // The refused reading must leave no box behind, or the weighing below would not be the first.
    EXPECT_EQ(f.caixas(9001), 0);

    w->edtLeitura->setText(u"7891234567895"_s);
    w->Pesa();
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 11.7); // 13,2 less 1,5 of tare
    EXPECT_EQ(f.valor(u"SELECT QTD_ETIQ FROM PV_PED_ITEM_VOLUMES"_s).toInt(), 3);
    EXPECT_EQ(impressas, (QStringList{u"9001|1|11.7|1/3"_s, u"9001|1|11.7|2/3"_s, u"9001|1|11.7|3/3"_s}));

    // With a clearing password, a cancelled prompt changes nothing and says nothing.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET EXIGE_SENHA_LIMPAR_PROD_PED = 'S'"_s);
    catalogue::GravaSenhaCodeBar(f.db, 1, 1, catalogue::SenhaCodeBar::LimparProdPed, u"LIMPA"_s);
    w->pedeSenha = [](const QString &, const QString &) { return QString(); };
    f.mensagens.clear();
    // The reply is for the confirmation question, which comes before the password prompt. An empty
    // string from the prompt then stands for cancelling.
    f.mensagens.answerYes();
    w->LimpaPeso();
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"Deseja limpar o item 1306-QUEIJO MUSSARELA ?"_s});
    EXPECT_EQ(f.caixas(9001), 1);
    w->pedeSenha = [](const QString &, const QString &) { return u"LIMPA"_s; };
    // A new reply is queued because the first attempt already asked its question.
    f.mensagens.answerYes();
    w->LimpaPeso();
    EXPECT_EQ(f.caixas(9001), 0);
    // One audit row after two attempts: the cancelled clearing left no trace and the completed one
    // was recorded.
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM PV_PED_ITEM_AUDITORIA"_s).toInt(), 1);
}
