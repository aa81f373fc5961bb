#include "sales/ui/frm_cliente.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

struct Fixture {
    // The customer register's columns the window shows.
    TestDatabase t{{app::registerAppSchema},
                   u"CREATE TABLE TCLIENTES (COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL,"
                   " RAZAO_SOCIAL VARCHAR(50), NOME_FANTASIA VARCHAR(30), CNPJ VARCHAR(14),"
                   " IE VARCHAR(18), ENDERECO VARCHAR(60), NUMERO VARCHAR(6),"
                   " COMPLEMENTO VARCHAR(60), BAIRRO VARCHAR(40), CEP VARCHAR(8), UF VARCHAR(2),"
                   " TELEFONES VARCHAR(30), EMAIL VARCHAR(80), PRIMARY KEY (COD_EMP, COD_CLI))"_s};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    int desfeitos = 0;

    Fixture()
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 1, 16, 'Pré-Cadastro', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 1, 16, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,"
                " ENDERECO, NUMERO, BAIRRO, CEP, UF, TELEFONES) VALUES (1, 42, 'MERCADO NORTE"
                " LTDA', 'MERCADO NORTE', '11222333000181', 'RUA SETE DE SETEMBRO', '100',"
                " 'CENTRO', '69301000', 'RR', '(95) 3224-0000')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    TfrmCliente *open(const TfrmCliente::Desfazer &desfazer)
    {
        auto *w = new TfrmCliente(db, nullptr);
        w->AbreDoPreCadastro(5, 42, {u"Vendas"_s, 1, 16}, desfazer);
        w->resize(1280, 720);
        w->show();
        return w;
    }
};

} // namespace

TEST(TfrmCliente, SavingKeepsTheGeneratedCustomer)
{
    Fixture f;
    QPointer<TfrmCliente> w = f.open([&f](db::Database &) { ++f.desfeitos; });
    EXPECT_EQ(w->windowTitle(), u":: Clientes ::"_s);
    EXPECT_TRUE(w->desfazPendente());
    EXPECT_EQ(w->dbedtRazaoSocial->text(), u"MERCADO NORTE LTDA"_s);
    QCoreApplication::processEvents();
    const QImage shot = w->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(1280, 720));
    EXPECT_TRUE(
        shot.save(QDir(QCoreApplication::applicationDirPath()).filePath(u"frm_cliente.png"_s)));

    w->dbedtNomeFantasia->setText(u"NORTE"_s);
    Q_EMIT w->dbedtNomeFantasia->textEdited(u"NORTE"_s);
    w->actSalvar->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(f.desfeitos, 0);
    EXPECT_EQ(f.db.scalar(u"SELECT NOME_FANTASIA FROM TCLIENTES WHERE COD_CLI = 42"_s).toString(),
              u"NORTE"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// Cancelling or closing runs the opener's undo once; a failing undo says so.
TEST(TfrmCliente, LeavingWithoutSavingRunsTheUndoOnce)
{
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how);
        Fixture f;
        QPointer<TfrmCliente> w = f.open([&f](db::Database &) { ++f.desfeitos; });
        if (how == 0)
            w->actCancelar->trigger();
        else
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(f.desfeitos, 1);
    }
    Fixture f;
    QPointer<TfrmCliente> w = f.open([](db::Database &) { throw Error(u"travado"_s); });
    w->actCancelar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Falha ao inserir o pré-cliente no cadastro de clientes."_s});
}

TEST(TfrmCliente, SavingChecksTheOpenersRights)
{
    Fixture f;
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N'"_s);
    QPointer<TfrmCliente> w = f.open([&f](db::Database &) { ++f.desfeitos; });
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_FALSE(w.isNull());
    EXPECT_TRUE(w->desfazPendente());
    w->actCancelar->trigger();
    EXPECT_EQ(f.desfeitos, 1);
}
