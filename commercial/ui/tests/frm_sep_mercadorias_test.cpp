/*
 * Tests the goods separation window by printing to a file and comparing its bytes with an expected
 * text. The Fixture creates two orders for one delivery day, with user 7's printer path pointing
 * into a temporary folder, and janela opens the window with both dates set to that day. Printing
 * leaves its mark on the data: a normal print finds an order once, after which only the reprint
 * button brings it back. Refusals are recognised by their message and by the absence of the file.
 */
#include "commercial/ui/frm_sep_mercadorias.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Fixed delivery day of both orders. The windows start on today's date, so the range has to be
// moved here before anything can be found.
const QDate kDia(2026, 3, 10);
const QString kNadaImpresso = u"Não há produtos cadastrados neste intervalo de datas no setor ou "
                              "já foi impresso"_s;

// Reads an expected file whole. A file that cannot be opened comes back as empty bytes.
QByteArray fixture(const char *name)
{
    // The print's expected file lives with the rules tests.
    QFile f(QDir::cleanPath(QStringLiteral(TARVO_TEST_DATA "/../../../tests/data/") +
                            QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The two orders of the separation print fixture, delivered on 10/03/2026 in sector 2; user 7
// prints to a file of the test's own folder.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema}};
    db::Database &db = t.db();
    // Ready before the constructor body runs, which needs it for the printer path; the folder and
    // the printed file are removed with the fixture.
    QTemporaryDir dir;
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
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The printer path is read from the user's record, so storing a file name here turns the
        // printout into something the test can read.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, "
                "CFG_PATHPRINTER_PEDIDO) VALUES (1, 7, 'ANA', 'ANINHA', ?)"_s,
                {impressora()});
        // Sector 1 of company 2 has the lowest code of all. It would come first in the list if the
        // sectors were not limited to the current company.
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES"
                " (1, 2, 'MERCEARIA'), (1, 3, 'LIMPEZA'), (2, 1, 'OUTRA EMPRESA')"_s);
        // Product 103 is in sector 3, so order 500 also carries an item that does not belong to
        // sector 2.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET) VALUES"
                " (1, 101, 'ARROZ TIPO 1 5KG', 'FD', 2), (1, 102, 'FEIJÃO CARIOCA 1KG', 'PC', 2),"
                " (1, 103, 'SABÃO EM PÓ 1KG', 'CX', 3)"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 10, 'ALFA LTDA', 'MERCADO ALFA'), (1, 11, 'BETA LTDA', 'PADARIA BETA')"_s);
        // The deliveries are at 8:00 and 15:00, while the window's fields hold plain dates. The
        // range from 10/03 to 10/03 must therefore cover the whole day; stopping at its midnight
        // would miss both orders.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DT_ENTREGA, "
                "SITUACAO) VALUES (1, 500, 1, 10, ?, 'A'), (1, 501, 1, 11, ?, 'A')"_s,
                {QDateTime(kDia, QTime(8, 0)), QDateTime(kDia, QTime(15, 0))});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES"
                " (1, 500, 1, '101', 12), (1, 500, 2, '102', 3.5), (1, 500, 3, '103', 1),"
                " (1, 501, 1, '102', 2)"_s);
    }
    ~Fixture()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString impressora() const { return dir.filePath(u"LPT1.txt"_s); }
    // Returns what has been printed so far, or empty bytes when nothing has created the file.
    QByteArray impresso() const
    {
        QFile f(impressora());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Opens the window with a range of exactly one day. Tests about the initial dates must create
    // the window themselves, because this replaces them.
    QPointer<TfrmSepMercadorias> janela()
    {
        QPointer<TfrmSepMercadorias> w = new TfrmSepMercadorias(db, nullptr);
        w->show();
        w->dtpInicio->setDate(kDia);
        w->dtpFinal->setDate(kDia);
        return w;
    }
};

} // namespace

TEST(TfrmSepMercadorias, OpensOnTheFirstSectorOfTheCompanyAndToday)
{
    Fixture f;
    QPointer<TfrmSepMercadorias> w = new TfrmSepMercadorias(f.db, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Sep. Mercadorias ::"_s);
    // Company 1 has two sectors; the code is shown with three digits in front of the name.
    ASSERT_EQ(w->cbbSetorEstoque->count(), 2);
    EXPECT_EQ(w->cbbSetorEstoque->currentText(), u"002-MERCEARIA"_s);
    EXPECT_EQ(w->dtpInicio->date(), QDate::currentDate());
    EXPECT_EQ(w->dtpFinal->date(), QDate::currentDate());
    EXPECT_TRUE(w->rdbAnalitico->isChecked());
    EXPECT_EQ(w->btnImprimir->toolTip(), u"Imprimir (Impressão Matricial)"_s);
    delete w;
}

TEST(TfrmSepMercadorias, PrintsThenFindsNothingThenReprints)
{
    Fixture f;
    QPointer<TfrmSepMercadorias> w = f.janela();
    w->btnImprimir->click();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.impresso(), fixture("separacao_dois_pedidos.txt"));
    EXPECT_TRUE(w->stbStatus->text().isEmpty());

    // The file is removed so that its absence after the next click proves that nothing was printed
    // again.
    QFile::remove(f.impressora());
    // Same dates and same sector as before: the orders are refused only because the first click
    // already printed them.
    w->btnImprimir->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{kNadaImpresso});
    EXPECT_FALSE(QFile::exists(f.impressora()));

    f.boxes.clear();
    w->btnReimpressao->click();
    EXPECT_TRUE(f.boxes.empty());
    // The reprint must give the same bytes as the first print, with nothing added to mark it as a
    // copy.
    EXPECT_EQ(f.impresso(), fixture("separacao_dois_pedidos.txt"));
}

TEST(TfrmSepMercadorias, RefusedRequestsPrintNothing)
{
    Fixture f;
    QPointer<TfrmSepMercadorias> w = f.janela();
    // Nothing has been printed yet, so there is nothing to reprint, although the normal print
    // would find both orders.
    w->btnReimpressao->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há produtos cadastrados neste intervalo de datas "
                                           "no setor para reimpressão"_s});

    f.boxes.clear();
    // The start becomes 11/03 while the end stays on 10/03.
    w->dtpInicio->setDate(kDia.addDays(1));
    w->btnImprimir->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A data inicial é maior que a data final"_s});

    w->dtpInicio->setDate(kDia);
    // Each refusal quotes the caption of the selected option, so the expected text is built from
    // the button itself.
    for (QRadioButton *r : {w->rdbSintetico, w->rdbAmbos}) {
        f.boxes.clear();
        r->setChecked(true);
        w->btnImprimir->click();
        EXPECT_EQ(f.boxes.texts(),
                  QStringList{u"O tipo de impressão \"%1\" não está disponível. Utilize o tipo "
                              "\"Analítico\"."_s.arg(r->text())});
    }
    // Checked once at the end, which covers the refused reprint, the reversed dates and both
    // unavailable kinds.
    EXPECT_FALSE(QFile::exists(f.impressora()));
}

TEST(TfrmSepMercadorias, LeavingTheEndBeforeTheStartClearsTheStart)
{
    Fixture f;
    QPointer<TfrmSepMercadorias> w = f.janela();
    w->dtpInicio->setDate(kDia.addDays(2));
    // Called directly in place of moving the focus out of the end date. The start is 12/03 and the
    // end 10/03.
    w->dtpFinalExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A data inicial é maior que a data final"_s});
    // It is the start that is emptied, not the end just left. Trimming lets a field that shows
    // only blanks count as empty.
    EXPECT_EQ(w->dtpInicio->text().trimmed(), QString());
}

TEST(TfrmSepMercadorias, Picture)
{
    Fixture f;
    QPointer<TfrmSepMercadorias> w = f.janela();
    w->resize(1280, 720);
    // The text is set by hand, because no print is running when the picture is taken.
    w->stbStatus->setText(u"Aguarde Imprimindo...500"_s);
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"frm_sep_mercadorias"_s);
}
