/*
 * Tests the window that moves orders from the standard customer to the customer whose document is
 * written in the order's notes. The Fixture stores the orders and captures every previewed report,
 * and pesquisaCliente is replaced so that the customer lookup answers without a window. The usual
 * path is escolhePadrao, then the button that lists the orders, then the one that substitutes
 * them. The outcome is read from the grid, the order rows and the printed list.
 */
#include "commercial/ui/frm_substitui_clientes.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "sales/sales_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// User 7 ANA ("ANINHA") of company 1 may change the routine. Standard customer 999; AURORA (20)
// holds CNPJ 12345678000195 with seller 2 BRUNO. Open handheld orders of the standard
// customer: 100 (ANA, AURORA's document), 105 (ANA, an unknown document); 101 is finished.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema, sales::registerSalesSchema,
                    payables::registerPayablesSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Text dump and title of each previewed report, in the order they were shown.
    std::vector<std::pair<QString, QString>> previews;
    // The same reports as whole documents, needed to paint a page as an image.
    std::vector<report::Document> documents;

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
        // The report prints its issue date, so the clock is fixed to make "Emissão: 04/05/2026"
        // predictable.
        db.setFixedClock(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL,"
                " HABVISSUPER) VALUES (1, 7, 'ANA', 'ANINHA', 'N', 'N')"_s);
        // Only the right to change is granted, which is the one this routine needs; one test takes
        // it away.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Vendas', 1, 19, 'N', 'S', 'N')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 1, 'ANA', 'S'), (1, 2, 'BRUNO', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, CNPJ, VENDEDOR) VALUES"
                " (1, 999, 'CLIENTE PADRAO', NULL, 1),"
                " (1, 20, 'AURORA', '12345678000195', 2)"_s);
        // The document stands between two # signs inside the notes, with or without other text
        // around it. Order 101 has the same document as 100 and differs in its status F, so only
        // the status can keep it out.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, COD_VEND, SITUACAO, ID_PDA,"
                " OBS) VALUES"
                " (1, 100, 999, 1, 'A', 'P1', 'CLIENTE NOVO #12345678000195# ENTREGAR CEDO'),"
                " (1, 101, 999, 1, 'F', 'P1', '#12345678000195#'),"
                " (1, 105, 999, 1, 'A', 'P1', '#99999999000199#')"_s);
        // The hook writes into this fixture's lists, so it must not outlive the fixture; the
        // destructor removes it before anything else.
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
            documents.push_back(doc);
        });
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        // The windows from janela are deleted on close, but only through a queued event, so the
        // queue is emptied while the database still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPointer<TfrmSubstituiClientes> janela()
    {
        QPointer<TfrmSubstituiClientes> w = new TfrmSubstituiClientes(db, nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // By default the lookup behaves as if the user left it without choosing. Tests that need a
        // choice put in their own function.
        w->pesquisaCliente = [] {
            return std::optional<TfrmSubstituiClientes::ClienteEscolhido>();
        };
        w->show();
        return w;
    }

    // Returns the texts of one grid row. Each cell must have an item, because item() gives null
    // for an empty cell.
    static QStringList linha(QTableWidget *grid, int row)
    {
        QStringList out;
        for (int c = 0; c < grid->columnCount(); ++c)
            out << grid->item(row, c)->text();
        return out;
    }

    // Packs an order into one string: customer, seller and flag, then a bar and the notes. Order
    // 100 starts as "999 1 |CLIENTE NOVO...", where the missing flag leaves nothing before the
    // bar; an unknown order gives "-".
    QString pedido(int codPed)
    {
        QSqlQuery q = db.exec(u"SELECT COD_CLI, COD_VEND, FLAG, OBS FROM PV_PEDIDO"
                              " WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                              {codPed});
        if (!q.next())
            return u"-"_s;
        return q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString() +
               u'|' + q.value(3).toString();
    }
};

// Setting the text does not move the focus, so the exit handler is called by hand; it is what
// looks up the code and fills in the name.
void escolhePadrao(TfrmSubstituiClientes *w)
{
    w->edtCodCli->setText(u"999"_s);
    w->edtCodCliExit();
}

} // namespace

TEST(TfrmSubstituiClientes, OpensWithTheSellerListAndAskForTheStandardCustomer)
{
    Fixture f;
    QPointer<TfrmSubstituiClientes> w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Substituição de Clientes ::"_s);
    EXPECT_EQ(w->cbbVendedor->currentText(), u"000-TODOS"_s);
    EXPECT_EQ(w->grdPedidos->horizontalHeaderItem(3)->text(), u"Cliente a ser substituído"_s);
    // Neither button is disabled on an empty window; each explains with its own message what is
    // missing.
    w->btnPedidos->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o cliente padrão!"_s});
    f.boxes.clear();
    w->btnSubstituir->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há pedidos a serem substituídos!"_s});
}

TEST(TfrmSubstituiClientes, StandardCustomerByCodeOrLookup)
{
    Fixture f;
    QPointer<TfrmSubstituiClientes> w = f.janela();
    // No customer has code 555: the message appears and the name stays empty.
    w->edtCodCli->setText(u"555"_s);
    w->edtCodCliExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cliente não cadastrado!"_s});
    EXPECT_TRUE(w->edtNomeCli->text().isEmpty());
    f.boxes.clear();
    escolhePadrao(w);
    EXPECT_EQ(w->edtNomeCli->text(), u"CLIENTE PADRAO"_s);
    EXPECT_TRUE(f.boxes.empty());

    // A lookup left without a choice keeps the customer; a choice replaces it.
    w->btnPesquisar->click();
    EXPECT_EQ(w->edtCodCli->text(), u"999"_s);
    // From here on the lookup returns customer 20, as if the user had picked AURORA.
    w->pesquisaCliente = [] {
        return std::optional<TfrmSubstituiClientes::ClienteEscolhido>({20, u"AURORA"_s});
    };
    w->edtCodCli->clear();
    w->edtCodCliExit(); // empty: the lookup opens
    EXPECT_EQ(w->edtCodCli->text(), u"20"_s);
    EXPECT_EQ(w->edtNomeCli->text(), u"AURORA"_s);
    // Clicking into the code field empties both code and name, so an old name cannot remain beside
    // a new code.
    w->edtCodCliClick();
    EXPECT_TRUE(w->edtCodCli->text().isEmpty());
    EXPECT_TRUE(w->edtNomeCli->text().isEmpty());
}

TEST(TfrmSubstituiClientes, SubstitutesPrintsAndReloads)
{
    Fixture f;
    QPointer<TfrmSubstituiClientes> w = f.janela();
    escolhePadrao(w);
    w->btnPedidos->click();
    // Of the three orders, 101 is left out as finished. Order 105 is listed even though its
    // document belongs to nobody.
    ASSERT_EQ(w->grdPedidos->rowCount(), 2);
    EXPECT_EQ(Fixture::linha(w->grdPedidos, 0),
              (QStringList{u"100"_s, u"1 - ANA"_s, u"12345678000195"_s, u"20 - AURORA"_s,
                           u"2 - BRUNO"_s}));
    EXPECT_EQ(Fixture::linha(w->grdPedidos, 1),
              (QStringList{u"105"_s, u"1 - ANA"_s, u"99999999000199"_s, u"NÃO ENCONTRADO"_s,
                           u"NÃO ENCONTRADO"_s}));

    w->btnSubstituir->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Substituição dos pedidos efetuada com sucesso!"_s});
    // The customer goes from 999 to 20, the seller from 1 to AURORA's 2, and the flag becomes S.
    // The document is cut out together with its # signs, which leaves the two spaces that
    // surrounded it.
    EXPECT_EQ(f.pedido(100), u"20 2 S|CLIENTE NOVO  ENTREGAR CEDO"_s);
    // An order without a match keeps its customer, its seller and its notes, so it can still be
    // found by its document later.
    EXPECT_EQ(f.pedido(105), u"999 1 |#99999999000199#"_s);
    ASSERT_EQ(f.previews.size(), 1u);
    const QString &dump = f.previews.front().first;
    // The line break closes each expected text, so "Página: 1" cannot be satisfied by a longer
    // number such as 10.
    for (const QString &text :
         {u"text :: ERP - Tarvo ::\n"_s, u"text Página: 1\n"_s, u"text Emissão: 04/05/2026\n"_s,
          u"text :: Substituição de Clientes ::\n"_s, u"text 000-TODOS\n"_s, u"text ANINHA\n"_s,
          u"text 999 - CLIENTE PADRAO\n"_s, u"text 20 - AURORA\n"_s, u"text NÃO ENCONTRADO\n"_s,
          u"text Total de clientes substituídos:\n"_s,
          u"text Total de clientes não encontrados:\n"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString() << "\n" << dump.toStdString();
    EXPECT_EQ(w->grdPedidos->rowCount(), 1); // reloaded: only the unknown document is left

    // Only rows without a customer: nothing to substitute.
    f.boxes.clear();
    // Order 105 is still in the grid, so the list is not empty; rows marked NÃO ENCONTRADO do not
    // count as work to do, and no second report is shown.
    w->btnSubstituir->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há pedidos a serem substituídos!"_s});
    EXPECT_EQ(f.previews.size(), 1u);
}

TEST(TfrmSubstituiClientes, WithoutTheRoutinesRightNothingChanges)
{
    Fixture f;
    // Taken away before the window is created, so the window sees no right to change at any
    // moment.
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET ALTERAR = 'N'"_s);
    QPointer<TfrmSubstituiClientes> w = f.janela();
    escolhePadrao(w);
    w->btnPedidos->click();
    w->btnSubstituir->click();
    // A single box shows that listing the orders needs no right to change; only the substitution
    // is refused.
    ASSERT_EQ(f.boxes.count(), 1);
    // Only the beginning is compared, because the original message of the error follows it.
    EXPECT_TRUE(
        f.boxes.texts().first().startsWith(u"Erro ao substituir clientes! Msg.Original: "_s));
    // Customer, seller, flag and notes are all as the fixture stored them, so the refusal left no
    // partial change.
    EXPECT_EQ(f.pedido(100), u"999 1 |CLIENTE NOVO #12345678000195# ENTREGAR CEDO"_s);
}

// The window and the printed list as the user sees them, for a person to look at.
TEST(TfrmSubstituiClientes, Picture)
{
    Fixture f;
    QPointer<TfrmSubstituiClientes> w = f.janela();
    w->resize(1280, 720);
    escolhePadrao(w);
    w->btnPedidos->click();
    QCoreApplication::processEvents();
    // Taken before the substitution, while both orders are still listed; afterwards the grid is
    // reloaded with one.
    tarvo::testing::confereJanela(w, u"frm_substitui_clientes"_s);

    w->btnSubstituir->click();
    ASSERT_EQ(f.documents.size(), 1u);
    ASSERT_FALSE(f.documents.front().pages.empty());
    // Pixels per millimetre: a page of 297 by 210 mm becomes an image of 1188 by 840 pixels. The
    // same factor goes to paintPage, so the drawing and the image agree in size.
    const double porMm = 4.0;
    QImage pagina(qRound(297 * porMm), qRound(210 * porMm), QImage::Format_RGB32);
    // A new QImage has undefined contents, so the paper has to be painted white first.
    pagina.fill(Qt::white);
    {
        // The block ends the painter before the image is saved, since a QPainter must be finished
        // with its image before that image is used elsewhere.
        QPainter painter(&pagina);
        report::paintPage(painter, f.documents.front().pages.front(), porMm);
    }
    tarvo::testing::salvaFoto(pagina, u"frm_substitui_clientes_relacao"_s);
}
