/*
 * Exercises the register of load occurrences on a test database: listing by company, numbering of
 * new records, the refusal to delete one in use, and the look of both pages. The fixture seeds two
 * companies, sets the global company and user and opens the window last; tests then call the
 * window's action methods directly and compare its dataset, the recorded messages and the table.
 * Deleting works on the dataset's current row, so a test must place the cursor first.
 */
#include "commercial/ui/frm_oco_romaneio.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "invoicing/invoicing_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QTabWidget>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1, user 5 with the register's rights. Occurrences 1 and 2 of company 1, 9 of
// company 2; load item of company 1 carries 1, one of company 2 carries 9.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema,
                                    logistics::registerLogisticsSchema}};
    // Refers into t and must stay declared after it.
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Owned by the fixture and reset by hand in the destructor, ahead of the context and the
    // database it works on.
    std::unique_ptr<Tfrm_OcoRomaneio> w;

    Fixture()
    {
        // This menu entry and the rights row below share system, menu and item, which gives user 5
        // insert, change and delete.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Logística', 1, 2, 'Ocorrências', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Logística', 1, 2, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO LG_OCORRENCIAROMANEIO (COD_EMP, COD_ORM, DESCRICAO, ATIVO,"
                " FLAGPEDVENDA, ENTREGUE) VALUES (1, 1, 'ENTREGUE', 'S', 'N', 'S'),"
                " (1, 2, 'CLIENTE AUSENTE', 'S', 'N', 'N'), (2, 9, 'RECUSADO', 'S', 'S', 'N')"_s);
        // The two load items differ only in company and occurrence. Company 2's row carries code
        // 2, which company 1 also has, so the deletion test can show that another company's load
        // does not block it.
        db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                " COD_ORM) VALUES (1, 3, 50, 'PD', '0', 1), (2, 3, 50, 'PD', '0', 2)"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
        // Comes after the rows and the context, so the window opens with company 1 and user 5
        // already in place.
        w = std::make_unique<Tfrm_OcoRomaneio>(db, nullptr);
        w->resize(1280, 720);
        w->show();
    }
    // The window and its postponed deletions go first; clearing the static context afterwards
    // keeps a pointer to this database from reaching the next test.
    ~Fixture()
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    // Walks the window's own dataset and leaves its cursor at the end, so a test that needs a
    // current row has to position it again.
    QList<int> listed()
    {
        QList<int> codes;
        db::Dataset &rows = w->registros();
        for (rows.First(); !rows.Eof(); rows.Next())
            codes << rows.FieldByName(u"COD_ORM"_s).AsInteger();
        return codes;
    }
};

TEST(Tfrm_OcoRomaneio, ListsTheCompanysOccurrencesAndNumbersOverTheTable)
{
    Fixture f;
    EXPECT_EQ(f.w->windowTitle(), u":: Ocorr. Romaneio ::"_s);
    EXPECT_EQ(f.listed(), (QList<int>{1, 2}));
    // Asking for all records still stays within the company: 9 must not appear.
    f.w->listaTodos();
    EXPECT_EQ(f.listed(), (QList<int>{1, 2}));

    // The refused save keeps the new record open, so the description can be filled in and the same
    // record saved again.
    f.w->actNovoExecute();
    f.w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a Descrição"_s});
    f.boxes.clear();
    f.w->registros().FieldByName(u"DESCRICAO"_s).SetValue(u"AVARIA"_s);
    f.w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // The highest code of the whole table is company 2's 9.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_ORM FROM LG_OCORRENCIAROMANEIO WHERE DESCRICAO = 'AVARIA'"_s)
                  .toInt(),
              10);
    // Joins the defaults into one string to compare them together: company 1, active S, then N for
    // FLAGPEDVENDA and for ENTREGUE.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_EMP || ATIVO || FLAGPEDVENDA || ENTREGUE FROM"
                          " LG_OCORRENCIAROMANEIO WHERE COD_ORM = 10"_s)
                  .toString(),
              u"1SNN"_s);
}

TEST(Tfrm_OcoRomaneio, AnOccurrenceOnALoadItemOfTheCompanyIsKept)
{
    struct Case {
        int code;
        bool deleted;
    };
    // 1 is on company 1's load; 2 only on company 2's.
    for (const Case &c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.code);
        // A new fixture for each case, so the deletion in one cannot affect the other.
        Fixture f;
        db::Dataset &rows = f.w->registros();
        // Stops with the cursor on the wanted code, the row that the delete action will take.
        for (rows.First(); !rows.Eof(); rows.Next())
            if (rows.FieldByName(u"COD_ORM"_s).AsInteger() == c.code)
                break;
        // Only the permitted deletion asks for confirmation. The refused one ends with its message
        // before any question, so no answer is queued for it.
        if (c.deleted)
            f.boxes.answerYes();
        f.w->actExcluirExecute();
        // Counting by code alone is enough, because the seeded codes do not repeat between
        // companies.
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_OCORRENCIAROMANEIO WHERE COD_ORM = ?"_s,
                              {c.code})
                      .toInt(),
                  c.deleted ? 0 : 1);
        if (!c.deleted) {
            EXPECT_EQ(f.boxes.texts(),
                      QStringList{u"Exclusão não permitida! Ocorrência vinculada à um ou mais"
                                  " romaneios"_s});
        }
    }
}

TEST(Tfrm_OcoRomaneio, Picture)
{
    Fixture f;
    // Events are processed before each capture so that showing the window, and later switching the
    // page, has been painted.
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(f.w.get(), u"frm_oco_romaneio_lista"_s);
    f.w->pgcPrincipal->setCurrentWidget(f.w->tbsDetalhe);
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(f.w.get(), u"frm_oco_romaneio_detalhe"_s);
}

} // namespace
