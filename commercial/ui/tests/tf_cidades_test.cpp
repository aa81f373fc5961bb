#include "commercial/cidades.h"
#include "commercial/commercial_schema.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/tf_cidades.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The price lists are the pricing area's; the choice reads only these columns.
const QString priceLists = u"CREATE TABLE VD_LISTAPRECO (COD_EMP INTEGER NOT NULL, COD_LSTPRC"
                           " VARCHAR(10) NOT NULL, DESCRICAO VARCHAR(40),"
                           " PRIMARY KEY (COD_EMP, COD_LSTPRC))"_s;

// Company 1, user 7, with the rights of the main tree's routine "Cidades".
struct TF_cidadesTest : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema}, priceLists};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QPointer<TF_cidades> w;

    TF_cidadesTest()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Principal', 1, 2, 'Cidades', 'S', 'S', 1)"_s);
        grant("S", "S", "S");
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('RS', 'RIO GRANDE DO SUL'),"
                " ('SC', 'SANTA CATARINA')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES"
                " (1, '1', 'TABELA PADRÃO'), (2, '9', 'OUTRA EMPRESA')"_s);
    }
    ~TF_cidadesTest() override
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }

    void grant(const char *incluir, const char *alterar, const char *excluir)
    {
        db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Principal', 1, 2, ?, ?, ?)"_s,
                {QString::fromLatin1(incluir), QString::fromLatin1(alterar),
                 QString::fromLatin1(excluir)});
    }
    void addCity(int company, int code, const QString &name)
    {
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (?, ?, ?, 'RS')"_s,
                {company, code, name});
    }
    TF_cidades *open()
    {
        w = new TF_cidades(db, nullptr);
        w->resize(1280, 720);
        w->show();
        return w;
    }
    int count(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
};

} // namespace

TEST_F(TF_cidadesTest, RegisteredAndOpensOnTheCompanysCitiesInBrowseMode)
{
    registerCommercialWindows();
    std::unique_ptr<QWidget> viaRegistry(CriaFormPorNome(u"TF_cidades"_s));
    ASSERT_NE(viaRegistry, nullptr);
    EXPECT_EQ(viaRegistry->windowTitle(), u":: Cidades ::"_s);

    addCity(1, 2, u"TORRES"_s);
    addCity(1, 1, u"CANOAS"_s);
    addCity(2, 3, u"JOINVILLE"_s);
    TF_cidades *f = open();
    ASSERT_EQ(f->cidades().RecordCount(), 2);
    EXPECT_EQ(f->cidades().FieldByName(u"DESCRICAO"_s).AsString(), u"CANOAS"_s);
    auto *model = f->dbgCidades->model();
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), u"Código"_s);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), u"Descrição"_s);
    EXPECT_TRUE(f->actNovo->isEnabled());
    EXPECT_TRUE(f->actAlterar->isEnabled());
    EXPECT_TRUE(f->actExcluir->isEnabled());
    EXPECT_FALSE(f->actSalvar->isEnabled());
    EXPECT_FALSE(f->actCancelar->isEnabled());
    EXPECT_FALSE(f->dblckUF->isEnabled());
    const QList<QPair<QAction *, QString>> shortcuts = {{f->actNovo, u"Ctrl+N"_s},
                                                        {f->actAlterar, u"Ctrl+A"_s},
                                                        {f->actSalvar, u"Ctrl+S"_s},
                                                        {f->actCancelar, u"Ctrl+C"_s},
                                                        {f->actExcluir, u"Ctrl+E"_s}};
    for (const auto &[action, keys] : shortcuts)
        EXPECT_EQ(action->shortcut(), QKeySequence(keys)) << action->text().toStdString();
    // The company's lists only.
    EXPECT_GE(f->dblckListaPreco->findData(u"1"_s), 0);
    EXPECT_LT(f->dblckListaPreco->findData(u"9"_s), 0);
}

TEST_F(TF_cidadesTest, FirstCityOfAnEmptyTableGetsCode1AndNovoTwiceAddsOne)
{
    TF_cidades *f = open();
    f->actNovoExecute();
    f->actNovoExecute();
    EXPECT_FALSE(f->dbgCidades->isEnabled());
    EXPECT_TRUE(f->dblckUF->isEnabled());
    EXPECT_TRUE(f->actSalvar->isEnabled());
    EXPECT_FALSE(f->actNovo->isEnabled());

    f->actSalvar->trigger();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Informe a descrição"_s);
    EXPECT_EQ(f->cidades().State(), db::DatasetState::Insert);

    QTest::keyClicks(f->dbeDescricao, u"porto alegre"_s);
    for (const auto &[combo, value] :
         {std::pair{f->dblckUF, u"RS"_s}, {f->dblckListaPreco, u"1"_s}}) {
        combo->setCurrentIndex(combo->findData(value));
        Q_EMIT combo->activated(combo->currentIndex());
    }
    f->actSalvar->trigger();
    EXPECT_EQ(boxes.count(), 1) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCIDADES"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCIDADES WHERE COD_EMP = 1 AND COD_CID = 1 AND"
                    " DESCRICAO = 'PORTO ALEGRE' AND UF = 'RS' AND COD_LSTPRC = '1'"_s),
              1);
    EXPECT_TRUE(f->dbgCidades->isEnabled());
    EXPECT_FALSE(f->dblckUF->isEnabled());
    EXPECT_TRUE(f->actNovo->isEnabled());
}

TEST_F(TF_cidadesTest, NewCodeIsTheWholeTablesLargestPlusOneAndAlterUpdatesInPlace)
{
    addCity(1, 1, u"CANOAS"_s);
    addCity(2, 7, u"JOINVILLE"_s);
    TF_cidades *f = open();
    f->actNovoExecute();
    QTest::keyClicks(f->dbeDescricao, u"TORRES"_s);
    f->actSalvarExecute();
    EXPECT_EQ(count(u"SELECT COD_CID FROM TCIDADES WHERE DESCRICAO = 'TORRES'"_s), 8);

    ASSERT_TRUE(f->cidades().Locate(u"COD_CID"_s, 1));
    f->actAlterarExecute();
    f->dbeDescricao->clear();
    QTest::keyClicks(f->dbeDescricao, u"CANOAS DO SUL"_s);
    f->actSalvarExecute();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCIDADES"_s), 3);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCIDADES WHERE COD_EMP = 1 AND COD_CID = 1 AND"
                    " DESCRICAO = 'CANOAS DO SUL'"_s),
              1);

    // Cancelar puts the row back.
    f->actAlterarExecute();
    f->dbeDescricao->clear();
    QTest::keyClicks(f->dbeDescricao, u"ERRADO"_s);
    f->actCancelarExecute();
    EXPECT_EQ(f->cidades().FieldByName(u"DESCRICAO"_s).AsString(), u"CANOAS DO SUL"_s);
    EXPECT_EQ(f->dbeDescricao->text(), u"CANOAS DO SUL"_s);
    EXPECT_TRUE(f->actNovo->isEnabled());
}

TEST_F(TF_cidadesTest, DeleteAsksAndRemovesOnlyTheCompanysCity)
{
    addCity(1, 4, u"CANOAS"_s);
    addCity(2, 4, u"JOINVILLE"_s);
    TF_cidades *f = open();
    boxes.answerNo();
    f->actExcluirExecute();
    EXPECT_EQ(boxes.last().text, u"Deseja realmente excluir este registro?"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCIDADES"_s), 2);
    boxes.answerYes();
    f->actExcluirExecute();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCIDADES"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCIDADES WHERE COD_EMP = 2"_s), 1);
}

TEST_F(TF_cidadesTest, RightsOfTheRoutineAreAppliedAndCheckedAgainOnWrite)
{
    grant("N", "S", "N");
    addCity(1, 1, u"CANOAS"_s);
    TF_cidades *f = open();
    EXPECT_FALSE(f->actNovo->isEnabled());
    EXPECT_FALSE(f->actExcluir->isEnabled());
    EXPECT_TRUE(f->actAlterar->isEnabled());

    // A right withdrawn after opening is refused on save, and the row stays in edit.
    f->actAlterarExecute();
    QTest::keyClicks(f->dbeDescricao, u" NOVA"_s);
    grant("N", "N", "N");
    f->actSalvar->trigger();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(u"Cidades"_s)) << boxes.last().text.toStdString();
    EXPECT_EQ(f->cidades().State(), db::DatasetState::Edit);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM TCIDADES WHERE DESCRICAO = 'CANOAS'"_s), 1);
    EXPECT_THROW(ExcluiCidade(db, f->cidades(), 1, 7), Error);
}

TEST_F(TF_cidadesTest, ActivationRefreshesThePriceListsAndEscCloses)
{
    TF_cidades *f = open();
    db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES (1, '2', "
            "'ATACADO')"_s);
    EXPECT_LT(f->dblckListaPreco->findData(u"2"_s), 0);
    f->FormActivate();
    EXPECT_GE(f->dblckListaPreco->findData(u"2"_s), 0);
    EXPECT_EQ(f->dblckListaPreco->itemText(f->dblckListaPreco->findData(u"2"_s)), u"2 - ATACADO"_s);
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(TF_cidadesTest, Picture)
{
    addCity(1, 1, u"CANOAS"_s);
    addCity(1, 2, u"PORTO ALEGRE"_s);
    addCity(1, 3, u"SANTA CRUZ DO SUL"_s);
    TF_cidades *f = open();
    f->actAlterarExecute();
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(f, u"tf_cidades"_s);
}
