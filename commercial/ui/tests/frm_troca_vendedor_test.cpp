#include "commercial/ui/frm_troca_vendedor.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/ry_check_combo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// User 7 ANA ("ANINHA") of company 1 may change the routine. Sellers 1 ANA, 2 BRUNO, 3 CARLOS
// and 4 DENIS (inactive); cities 1 CENTRO and 2 NORTE. Customers (slots 1/2/3, city, active):
//   20 AMARELO 1/-/- CENTRO S · 21 BRANCO 2/1/- CENTRO S · 22 CINZA 2/-/1 NORTE S
//   23 DOURADO 1/-/- NORTE N
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = u"ANA"_s;
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.setFixedClock(QDateTime(QDate(2026, 5, 4), QTime(10, 30, 15)));
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 1, 20, 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA', 'S'), (1, 2, 'BRUNO', 'S'), (1, 3, 'CARLOS', 'S'),"
                " (1, 4, 'DENIS', 'N')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES"
                " (1, 1, 'CENTRO'), (1, 2, 'NORTE')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR, VENDEDOR2,"
                " VENDEDOR3, CIDADE, ATIVO) VALUES"
                " (1, 20, 'AMARELO', 1, NULL, NULL, 1, 'S'),"
                " (1, 21, 'BRANCO', 2, 1, NULL, 1, 'S'),"
                " (1, 22, 'CINZA', 2, NULL, 1, 2, 'S'),"
                " (1, 23, 'DOURADO', 1, NULL, NULL, 2, 'N')"_s);
    }
    ~Fixture()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<TfrmTrocaVendedor> janela()
    {
        QPointer<TfrmTrocaVendedor> w = new TfrmTrocaVendedor(db, nullptr);
        w->show();
        return w;
    }

    static QStringList lista(TfrmTrocaVendedor *w)
    {
        QStringList out;
        for (int r = 0; r < w->cdsClientes->rowCount(); ++r)
            out << w->cdsClientes->item(r, TfrmTrocaVendedor::ColCliente)->text();
        return out;
    }

    QString vendedores(int cliente)
    {
        QSqlQuery q = db.exec(u"SELECT VENDEDOR, VENDEDOR2, USUARIO_TROCA_VEND_MASSA FROM"
                              " TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = ?"_s,
                              {cliente});
        if (!q.next())
            return u"-"_s;
        const auto texto = [&](int i) {
            return q.value(i).isNull() ? QString() : q.value(i).toString();
        };
        return texto(0) + u'/' + texto(1) + u' ' + texto(2);
    }
};

void escolheAtual(TfrmTrocaVendedor *w, const QString &nome)
{
    w->cbbVendedorAtual->setCurrentIndex(w->cbbVendedorAtual->findText(nome));
    w->CarregaClientes();
}

int indiceCidade(TRyCheckCombo *combo, const QString &prefixo)
{
    for (int i = 0; i < combo->itemCount(); ++i)
        if (combo->itemText(i).startsWith(prefixo))
            return i;
    return -1;
}

} // namespace

TEST(TfrmTrocaVendedor, OpensWithAllCitiesAndAnEmptyList)
{
    Fixture f;
    QPointer<TfrmTrocaVendedor> w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Troca de Vendedor ::"_s);
    ASSERT_EQ(w->cbbVendedorAtual->count(), 3); // the active sellers by name
    EXPECT_EQ(w->cbbVendedorAtual->itemText(2), u"CARLOS"_s);
    EXPECT_EQ(w->cbbVendedorAtual->currentIndex(), -1);
    EXPECT_EQ(w->cbbNovoVendedor->currentIndex(), -1);
    EXPECT_EQ(w->cbbCidade->text(), u"000-TODAS"_s);
    EXPECT_TRUE(w->chkVendedor1->isChecked());
    EXPECT_FALSE(w->chkVendedor2->isChecked());
    EXPECT_TRUE(w->rdbAtivos->isChecked());
    EXPECT_TRUE(w->chkSelecionarTodos->isChecked());
    EXPECT_EQ(w->cdsClientes->rowCount(), 0);
    EXPECT_EQ(w->cdsClientes->headerData(0, Qt::Horizontal).toString(), u"Alterar"_s);
    EXPECT_TRUE(w->grdClientes->isColumnHidden(TfrmTrocaVendedor::ColVend2));
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TfrmTrocaVendedor, ListFollowsSellerSlotsCitiesAndSituation)
{
    Fixture f;
    QPointer<TfrmTrocaVendedor> w = f.janela();
    escolheAtual(w, u"ANA"_s);
    EXPECT_EQ(Fixture::lista(w), QStringList{u"AMARELO"_s});
    w->chkVendedor1->click();
    w->chkVendedor2->click();
    w->chkVendedor3->click();
    EXPECT_EQ(Fixture::lista(w), (QStringList{u"BRANCO"_s, u"CINZA"_s}));
    EXPECT_TRUE(w->grdClientes->isColumnHidden(TfrmTrocaVendedor::ColVend1));
    EXPECT_FALSE(w->grdClientes->isColumnHidden(TfrmTrocaVendedor::ColVend3));
    EXPECT_EQ(w->cdsClientes->item(0, TfrmTrocaVendedor::ColVend2)->text(), u"ANA"_s);
    w->chkVendedor1->click();
    w->rdbAmbos->click();
    EXPECT_EQ(Fixture::lista(w),
              (QStringList{u"AMARELO"_s, u"BRANCO"_s, u"CINZA"_s, u"DOURADO"_s}));
    w->rdbInativos->click();
    EXPECT_EQ(Fixture::lista(w), QStringList{u"DOURADO"_s});

    // Without a current seller: all cities list nothing; chosen cities list all their customers.
    w->btnLimparVendAtual->click();
    EXPECT_TRUE(Fixture::lista(w).isEmpty());
    w->cbbCidade->unselectAll();
    w->cbbCidade->setChecked(indiceCidade(w->cbbCidade, u"002-"_s), true);
    w->CarregaClientes();
    EXPECT_EQ(Fixture::lista(w), (QStringList{u"CINZA"_s, u"DOURADO"_s}));
    // No slot checked: an empty list.
    for (QCheckBox *c : {w->chkVendedor1, w->chkVendedor2, w->chkVendedor3})
        if (c->isChecked())
            c->click();
    EXPECT_TRUE(Fixture::lista(w).isEmpty());
}

TEST(TfrmTrocaVendedor, UncheckingEveryCustomerAsksFirstAndThenRefuses)
{
    Fixture f;
    QPointer<TfrmTrocaVendedor> w = f.janela();
    escolheAtual(w, u"ANA"_s);
    w->cbbNovoVendedor->setCurrentIndex(w->cbbNovoVendedor->findText(u"CARLOS"_s));
    w->chkSelecionarTodos->click();
    EXPECT_EQ(w->cdsClientes->item(0, 0)->checkState(), Qt::Unchecked);
    f.boxes.answerYes();
    w->btnAlterar->click();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Deseja realmente trocar o vendedor ANA pelo vendedor CARLOS no "
                           "cadastro dos clientes selecionados?"_s,
                           u"Escolha pelo menos um cliente para efetuar a troca!"_s}));
    EXPECT_EQ(f.boxes.shown().at(0).defaultButton, MessageButton::Yes);
    EXPECT_EQ(f.vendedores(20), u"1/ "_s);
}

TEST(TfrmTrocaVendedor, ChecksInOrderAfterTheQuestion)
{
    Fixture f;
    QPointer<TfrmTrocaVendedor> w = f.janela();
    escolheAtual(w, u"ANA"_s);
    f.boxes.answerYes();
    w->btnAlterar->click();
    EXPECT_EQ(f.boxes.texts().value(1), u"Escolha o novo vendedor!"_s);

    f.boxes.clear();
    w->cbbNovoVendedor->setCurrentIndex(0);
    w->chkVendedor1->setChecked(false);
    f.boxes.answerYes();
    w->btnAlterar->click();
    EXPECT_EQ(f.boxes.texts().value(1),
              u"Escolha pelo menos um tipo de vendedor para considerar no cadastro do cliente "
              "antes efetuar a troca!"_s);

    // Without a current seller, No returns to the current seller's list.
    f.boxes.clear();
    w->btnLimparVendAtual->click();
    f.boxes.answerNo();
    w->btnAlterar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja realmente fazer a troca dos vendedores sem a "
                                           "escolha de um vendedor atual?"_s});
    EXPECT_EQ(f.vendedores(20), u"1/ "_s);
}

TEST(TfrmTrocaVendedor, ChangeMovesTheCheckedCustomersAndReloads)
{
    Fixture f;
    QPointer<TfrmTrocaVendedor> w = f.janela();
    escolheAtual(w, u"ANA"_s);
    w->chkVendedor2->click();
    ASSERT_EQ(Fixture::lista(w), (QStringList{u"AMARELO"_s, u"BRANCO"_s}));
    w->cdsClientes->item(0, TfrmTrocaVendedor::ColAlterar)->setCheckState(Qt::Unchecked);
    w->cbbNovoVendedor->setCurrentIndex(w->cbbNovoVendedor->findText(u"CARLOS"_s));
    f.boxes.answerYes();
    w->btnAlterar->click();
    EXPECT_EQ(f.boxes.texts().value(1), u"Troca de vendedores efetuada com sucesso!"_s);
    EXPECT_EQ(f.vendedores(21), u"2/3 ANINHA"_s);
    EXPECT_EQ(f.vendedores(20), u"1/ "_s);
    EXPECT_EQ(Fixture::lista(w), QStringList{u"AMARELO"_s}); // reloaded from the database
}

TEST(TfrmTrocaVendedor, WithoutTheRoutinesRightNothingChanges)
{
    Fixture f;
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N'"_s);
    QPointer<TfrmTrocaVendedor> w = f.janela();
    escolheAtual(w, u"ANA"_s);
    w->cbbNovoVendedor->setCurrentIndex(w->cbbNovoVendedor->findText(u"CARLOS"_s));
    f.boxes.answerYes();
    w->btnAlterar->click();
    ASSERT_EQ(f.boxes.count(), 2);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.vendedores(20), u"1/ "_s);
}

TEST(TfrmTrocaVendedor, Picture)
{
    Fixture f;
    QPointer<TfrmTrocaVendedor> w = f.janela();
    w->resize(1280, 720);
    escolheAtual(w, u"ANA"_s);
    w->chkVendedor2->click();
    w->rdbAmbos->click();
    w->cbbNovoVendedor->setCurrentIndex(w->cbbNovoVendedor->findText(u"CARLOS"_s));
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"frm_troca_vendedor"_s);
}
