#include "stock/ui/frm_correcao_classif_manip.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, branch 1: control 5 took a side of beef (10) out and put steak (11) in; product 13
// is not in the control. The user is ANA MARIA (nickname ANA).
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    ScriptedMessages boxes;
    QList<int> chosen; // what the product lookup returns, in order

    Fixture()
    {
        db::Database &db = t.db();
        db.setFixedClock(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA MARIA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 10, 'TRASEIRO BOI', 'KG'), (1, 11, 'PICANHA', 'UN'),"
                " (1, 13, 'ALCATRA', 'KG')"_s);
        db.exec(u"INSERT INTO CE_CONTROLE_CLASS_NEGATIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
                " COD_DIV, QTD) VALUES (1, 5, 1, 10, 1, 100)"_s);
        db.exec(u"INSERT INTO CE_CONTROLE_CLASS_POSITIVA (COD_EMP, COD_CONTROLE, ITEM, COD_PROD,"
                " COD_DIV, QTD) VALUES (1, 5, 1, 11, 1, 40)"_s);
    }
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    db::Database &db() { return t.db(); }

    QPointer<TfrmCorrecaoClassifManip> abre()
    {
        QPointer<TfrmCorrecaoClassifManip> w = new TfrmCorrecaoClassifManip(&db());
        w->pesquisaProduto = [this](int branch) {
            EXPECT_EQ(branch, 1);
            return chosen.isEmpty() ? 0 : chosen.takeFirst();
        };
        EXPECT_TRUE(w->CarregaCorrecao(1, 1, 5));
        w->show();
        return w;
    }
    bool fechou(QPointer<TfrmCorrecaoClassifManip> &w)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }
    int count(const QString &table)
    {
        return db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
};

} // namespace

TEST(FrmCorrecaoClassifManip, FecharOnlyShowsItsMessage)
{
    Fixture f;
    QPointer<TfrmCorrecaoClassifManip> w = f.abre();
    EXPECT_EQ(w->windowTitle(),
              u":: Correção de Outras Movimentações Internas - SPED Fiscal - Registro K270 ::"_s);
    EXPECT_FALSE(w->actExcluir->isEnabled()); // nothing to delete yet
    EXPECT_EQ(w->actFechar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    w->actFechar->trigger();
    w->close();
    EXPECT_FALSE(f.fechou(w));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(f.boxes.texts(),
              QStringList(2, u"Necessário utilizar o botão de SALVAR, CANCELAR ou EXCLUIR!"_s));
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);

    w->actCancelarExecute();
    EXPECT_TRUE(f.fechou(w));
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s), 0);
}

TEST(FrmCorrecaoClassifManip, AddsTheControlsProductsAndSaves)
{
    Fixture f;
    QPointer<TfrmCorrecaoClassifManip> w = f.abre();

    // No destination before an origin.
    w->btnAdicionarPos->click();
    EXPECT_EQ(
        f.boxes.texts(),
        QStringList{
            u"Necessário informar o item negativado (origem) do item positivado (destino)!"_s});
    // A product outside the control's negative items is refused; the control's one is added.
    f.boxes.clear();
    f.chosen = {13, 10};
    w->btnAdicionarNeg->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Produto selecionado (13) não relacionado a esta Movimentação "
                          "(PRODUTO NEGATIVADO), impossível continuar."_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(w->grdNegativos->rowCount(), 0);
    w->btnAdicionarNeg->click();
    ASSERT_EQ(w->grdNegativos->rowCount(), 1);
    EXPECT_EQ(w->grdNegativos->item(0, 1)->text(), u"TRASEIRO BOI"_s);
    EXPECT_EQ(w->grdNegativos->item(0, 2)->text(), u"KG"_s);
    EXPECT_EQ(w->grdNegativos->currentColumn(), 3);
    f.chosen = {11};
    w->btnAdicionarPos->click();
    ASSERT_EQ(w->grdPositivos->rowCount(), 1);

    // Quantities 0 are refused at the save; −5.000 is accepted.
    f.boxes.clear();
    w->edtMes->setText(u"2"_s);
    w->edtAno->setText(u"2026"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a quantidade corrigida!"_s});
    w->grdNegativos->item(0, 3)->setText(u"-5.000,000"_s);
    w->grdPositivos->item(0, 3)->setText(u"12,5"_s);
    // Month 13 is refused with the focus on the month.
    f.boxes.clear();
    w->edtMes->setText(u"13"_s);
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe um MÊS válido!"_s});
    EXPECT_FALSE(f.fechou(w));
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s), 0);

    w->edtMes->setText(u"2"_s);
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(f.fechou(w));
    QSqlQuery q = f.db().exec(u"SELECT MES_CORRECAO, ANO_CORRECAO, USUARIO_CAD, COD_CORRECAO"
                              " FROM CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 2026);
    EXPECT_EQ(q.value(2).toString(), u"ANA MARIA"_s); // the name, not the nickname
    const int number = q.value(3).toInt();
    q.finish();
    EXPECT_DOUBLE_EQ(f.db()
                         .scalar(u"SELECT QTD_CORRIGIDA FROM CE_CONTROLE_CLASS_NEGATIVA_CORRECAO"
                                 " WHERE COD_CORRECAO = ?"_s,
                                 {number})
                         .toDouble(),
                     -5000);
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT COD_PROD_NEG FROM CE_CONTROLE_CLASS_POSITIVA_CORRECAO"
                          " WHERE COD_CORRECAO = ?"_s,
                          {number})
                  .toInt(),
              10);

    // Reopened: the saved correction, which can now be deleted.
    QPointer<TfrmCorrecaoClassifManip> again = f.abre();
    EXPECT_TRUE(again->actExcluir->isEnabled());
    EXPECT_EQ(again->edtMes->text(), u"2"_s);
    EXPECT_EQ(again->edtUsuarioCad->text(), u"ANA MARIA"_s);
    ASSERT_EQ(again->grdNegativos->rowCount(), 1);
    EXPECT_EQ(again->grdNegativos->item(0, 3)->text(), u"-5.000,000"_s);

    f.boxes.clear();
    f.boxes.answerNo();
    again->actExcluirExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA MARIA, deseja realmente excluir este registro?"_s});
    EXPECT_FALSE(f.fechou(again));
    f.boxes.answerYes();
    again->actExcluirExecute();
    EXPECT_TRUE(f.fechou(again));
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s), 0);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_NEGATIVA_CORRECAO"_s), 0);
    EXPECT_EQ(f.count(u"CE_CONTROLE_CLASS_POSITIVA_CORRECAO"_s), 0);
}

TEST(FrmCorrecaoClassifManip, ALoadingFailureShowsItsMessage)
{
    Fixture f;
    f.db().exec(u"DROP TABLE CE_CONTROLE_CLASSIFICACAO_CORRECAO"_s);
    TfrmCorrecaoClassifManip w(&f.db());
    EXPECT_FALSE(w.CarregaCorrecao(1, 1, 5));
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        u"ERRO ao pesquisar tabela MESTRE de correção de MOVIMENTAÇÃO!\nMsg.Original: "_s));
    w.setAttribute(Qt::WA_DeleteOnClose, false);
}
