/*
 * Exercises the customer register through its real window: list, edit pages, search, rights and
 * the windows it opens. Fixture builds a database with a few rows, puts it, the company and the
 * user into the application context, and offers helpers that type and choose as a user would. The
 * tests trigger the window's actions and then compare the dataset state, the widgets, the message
 * boxes and the stored rows. Windows and links to other windows are partly global, so the tests
 * close what they open and remove what they install.
 */
#include "sales/ui/frm_cliente_cadastro.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/janelas_cliente_pedido.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QValidator>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Starting point shared by the tests: company 1, user 5 and one inactive customer, 7. It fills the
// static application context, so two of these must not be alive at once; the loops below create a
// new one in each round.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema, logistics::registerLogisticsSchema,
                    pricing::registerPricingSchema, catalogue::registerCatalogueSchema}};
    // Refers into t, so t has to stay declared before it.
    db::Database &db = t.db();
    ScriptedMessages boxes;

    Fixture()
    {
        app::registerAuditRoutines();
        // City 10, seller 3 and payment term 1 are the codes the tests later choose in the combos.
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 10,"
                " 'SAO PAULO', 'SP')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'JOSE')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 1, '30 DIAS')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES (1, 5,"
                " 'MARIA DA SILVA', 'MARIA')"_s);
        // Each pair is MENU and ITEM. Item 5 of menu 5 is the credit right, which some tests
        // delete to see the window without it.
        for (const char *row : {"1, 6", "5, 5"})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', "_s +
                    QString::fromLatin1(row) + u", 'S', 'S', 'S')"_s);
        // ATIVO 'N' makes this the row drawn in red, and code 7 makes 8 the code of the next
        // customer saved.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ,"
                " ATIVO) VALUES (1, 7, 'MERCADO NORTE LTDA', 'MERCADO NORTE', '11222333000181',"
                " 'N')"_s);
        // From here on, code that takes the connection, company or user from the context finds
        // this database and the values below.
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        // Matches COD_EMP 1 in the rows above; rows the tests add for company 2 have to stay out
        // of the lists.
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"MARIA DA SILVA"_s;
        user.nickname = u"MARIA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Fixture()
    {
        // Closed windows wait for a deferred delete, and no event loop is running to carry it out.
        // They are deleted here, while the database and the context still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    // Types into a line edit found by object name. setText() alone does not emit textEdited, so
    // the signal is sent by hand. editingFinished is not sent: tests about leaving a field emit it
    // themselves.
    void digita(TfrmClienteCadastro &w, const char *name, const QString &text)
    {
        auto *edit = w.findChild<QLineEdit *>(QLatin1String(name));
        // On failure this leaves the helper only, and the test goes on; the name in the output
        // tells which field was missing.
        ASSERT_TRUE(edit) << name;
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
    }
    // Chooses a combo entry by its stored code, not its text. setCurrentIndex() does not emit
    // activated, which a user's choice would, so it is emitted here.
    void escolhe(TfrmClienteCadastro &w, const char *name, const QVariant &value)
    {
        auto *combo = w.findChild<QComboBox *>(QLatin1String(name));
        ASSERT_TRUE(combo) << name;
        const int i = combo->findData(value);
        // findData() gives -1 for an unknown code, and that would clear the combo instead of
        // choosing.
        ASSERT_GE(i, 0) << name;
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
};

} // namespace

TEST(TfrmClienteCadastro, ARefusedSaveStaysInEditAndASecondOneSavesEverything)
{
    Fixture f;
    // The window has no parent and is not deleted by the test. QPointer turns null when the window
    // is deleted, so it never dangles.
    QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), u":: Clientes ::"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // Customer 7 is listed even though it is inactive.
    ASSERT_EQ(w->adodtsClientes.RecordCount(), 1);
    EXPECT_EQ(w->adodtsClientes.FieldByName(u"TELEFONES"_s).DisplayLabel(), u"Telefone"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"frm_cliente_lista"_s);
    tarvo::testing::salvaFoto(w->grab().toImage(), u"frm_cliente_lista"_s);

    w->actNovo->trigger();
    ASSERT_EQ(w->adodtsClientes.State(), db::DatasetState::Insert);
    f.digita(*w, "dbedtRazaoSocial", u"MERCADO SUL LTDA"_s);
    f.digita(*w, "dbedtNomeFantasia", u"MERCADO SUL"_s);
    // Eleven digits: the field named after the CNPJ takes a person's CPF as well.
    f.digita(*w, "dbedtCNPJ", u"52998224725"_s);
    f.digita(*w, "dbedtEndereco", u"RUA DAS FLORES"_s);
    f.digita(*w, "dbedtNumero", u"100"_s);
    f.digita(*w, "dbedtBairro", u"CENTRO"_s);
    f.digita(*w, "dbedtCEP", u"01001000"_s);
    f.escolhe(*w, "dblcbbCidade", 10);
    f.escolhe(*w, "dblcbbCPG", 1);
    // Seller and sale type are still missing; the refusal names the seller.
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe o vendedor!"_s});
    // The record is still being inserted, with the typed values kept, so the user can complete it
    // and save again.
    EXPECT_EQ(w->adodtsClientes.State(), db::DatasetState::Insert);
    // The refusal also brings up the page that holds the missing field.
    EXPECT_EQ(w->pgcCadastro->tabText(w->pgcCadastro->currentIndex()), u"Comercial"_s);
    EXPECT_EQ(w->findChild<QLineEdit *>(u"dbedtRazaoSocial"_s)->text(), u"MERCADO SUL LTDA"_s);
    // Customer 7 alone: the refused save wrote no row.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES"_s).toInt(), 1);
    tarvo::testing::expectFitsClerkScreens(w, u"frm_cliente_comercial"_s);
    tarvo::testing::salvaFoto(w->grab().toImage(), u"frm_cliente_comercial"_s);

    f.boxes.clear();
    f.escolhe(*w, "dblcbbVendedor", 3);
    f.escolhe(*w, "dbcbbTipoVenda", u"1"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(w->adodtsClientes.State(), db::DatasetState::Browse);
    // Follows the 7 already stored.
    EXPECT_EQ(w->adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger(), 8);
    // The state registration was never typed; an empty one is saved as ISENTO.
    EXPECT_EQ(f.db.scalar(u"SELECT IE FROM TCLIENTES WHERE COD_CLI = 8"_s).toString(), u"ISENTO"_s);
    // One delivery and one billing address, both made from the address typed above. The two grids
    // checked next show one row each.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_ENDERECOS WHERE COD_CLI = 8"_s).toInt(),
              2);
    EXPECT_EQ(w->grdEntrega->rowCount(), 1);
    EXPECT_EQ(w->grdCobranca->rowCount(), 1);
    w->pgcPrincipal->setCurrentWidget(w->tbsDetalhe);
    w->pgcCadastro->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Every page fits a clerk's screen.
    for (int i = 0; i < w->pgcCadastro->count(); ++i) {
        w->pgcCadastro->setCurrentIndex(i);
        QCoreApplication::processEvents();
        tarvo::testing::expectFitsClerkScreens(w, u"frm_cliente_pagina_%1"_s.arg(i));
        tarvo::testing::salvaFoto(w->grab().toImage(), u"frm_cliente_pagina_%1"_s.arg(i));
    }

    // Exporting needs a saved customer.
    w->actAlterar->trigger();
    // Called while the record is in edit, which is what gets it refused.
    w->btnExportarContatosClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Salve o cadastro antes de exportar para excel!"_s});
    // Leaves edit before the window closes, so no unsaved change is pending.
    w->actCancelar->trigger();
    w->close();
}

TEST(TfrmClienteCadastro, CreditRightsAndTheCepSettingShapeThePages)
{
    // One mix of credit right and CEP setting, with what the pages should offer under it.
    struct Case {
        const char *name;
        const char *credito; // ALTERAR of Principal 5/5; nullptr: no row
        // Value of BUSCA_CEP: 0 shows the search button, while 1 and a null hide it.
        QVariant buscaCep;
        bool paginaCredito;
        bool limiteEditavel;
        bool botaoCep;
    };
    const Case cases[] = {
        {"full right, CEP search on", "S", 0, true, true, true},
        {"right without ALTERAR", "N", 1, true, false, false},
        {"no credit right", nullptr, QVariant(), false, false, false},
    };
    for (const Case &k : cases) {
        Fixture f;
        // Takes away the credit right the fixture gave, so each case sets its own or has none.
        f.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE MENU = 5"_s);
        // With a null credito no row is written, which is a missing right and not a right with
        // 'N'.
        if (k.credito)
            f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 5, 5, 'S', ?, 'S')"_s,
                      {QString::fromLatin1(k.credito)});
        // An empty QVariant is bound as NULL, so the third case has a parameter row without a
        // value.
        f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, BUSCA_CEP) VALUES (1, ?)"_s, {k.buscaCep});
        QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
        w->show();
        w->actAlterar->trigger();
        ASSERT_EQ(w->adodtsClientes.State(), db::DatasetState::Edit) << k.name;
        // Looked up by the page's widget, so the test does not depend on the order of the tabs.
        const int credito = w->pgcCadastro->indexOf(w->findChild<QWidget *>(u"tbsCredito"_s));
        EXPECT_EQ(w->pgcCadastro->isTabEnabled(credito), k.paginaCredito) << k.name;
        // Having the page is not enough to change the limit: with ALTERAR 'N' the tab opens but
        // the field is read-only.
        EXPECT_EQ(!w->findChild<QLineEdit *>(u"dbedtValorLimite"_s)->isReadOnly(), k.limiteEditavel)
            << k.name;
        // Other fields stay open in all three cases, so the lock concerns the credit limit and not
        // the record as a whole.
        EXPECT_FALSE(w->findChild<QLineEdit *>(u"dbedtRazaoSocial"_s)->isReadOnly()) << k.name;
        // isVisibleTo() asks whether the button would show with its window, whatever has happened
        // to the window itself.
        EXPECT_EQ(w->btnBuscaCEP->isVisibleTo(w), k.botaoCep) << k.name;
        w->actCancelar->trigger();
        w->close();
    }
}

TEST(TfrmClienteCadastro, OtherRegistersOpenItOnTheirCustomer)
{
    Fixture f;
    // Two near misses for the search below: customer 9 has a longer name that begins the same way,
    // and customer 10 has the very same name in company 2.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
              " (1, 9, 'MERCADO NORTE LTDA ME', 'NORTE ME'), (2, 10, 'MERCADO NORTE LTDA',"
              " 'DE OUTRA EMPRESA')"_s);
    QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
    w->show();
    // Called by name, as a caller without the class would do it. It returns false if the window no
    // longer offers a method with this name and argument.
    ASSERT_TRUE(QMetaObject::invokeMethod(w, "PesquisaRazaoSocial",
                                          Q_ARG(QString, u"MERCADO NORTE LTDA"_s)));
    ASSERT_EQ(w->adodtsClientes.RecordCount(), 1); // equality, and only the company's
    EXPECT_EQ(w->adodtsClientes.FieldByName(u"COD_CLI"_s).AsInteger(), 7);
    // Replaces the search by name: customer 9 was not in that result and is found now.
    w->PesquisaCodigo(9);
    ASSERT_EQ(w->adodtsClientes.RecordCount(), 1);
    EXPECT_EQ(w->adodtsClientes.FieldByName(u"NOME_FANTASIA"_s).AsString(), u"NORTE ME"_s);
    // The installation-id group is hidden unless the workstation's setting shows it.
    EXPECT_FALSE(w->grpIdInstalacao->isVisibleTo(w));
    w->close();
}

namespace {

// Customer 8 complete and active, on itinerary 1 at sequence 5, with its two main addresses
// and a further delivery address in São Paulo.
void clienteCompleto(db::Database &db)
{
    // A second city, so that an address can be moved from 10 to 11.
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 11, 'CAMPINAS',"
            " 'SP')"_s);
    // Customer 8 starts on itinerary 1; the second one is there to switch to.
    db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'CENTRO'),"
            " (1, 2, 'ZONA NORTE')"_s);
    // Filled in far enough that editing and saving it brings up no refusal, so tests can expect an
    // empty message list.
    db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
            " CNPJ, IE, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, UF, VENDEDOR, CPG, TIPO_VENDA,"
            " ATIVO, FLAG, ITNCOD, SEQ_ENTREGA) VALUES (1, 8, 'F', 'JOSE DA SILVA', 'ZE',"
            " '52998224725', 'ISENTO', 'RUA DAS FLORES', '100', 'CENTRO', '01001000', 10, 'SP', 3,"
            " 1, '1', 'S', 'N', 1, 5)"_s);
    // TIPO 'E' rows go to the delivery grid and the 'C' row to the billing grid. Addresses 1 and 2
    // are the main ones (PADRAO 'S'), and 3 is the further delivery address.
    db.exec(
        u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, APELIDO, TIPO,"
        " PADRAO, ATIVO, ENDERECO, NUMERO, BAIRRO, CEP, UF, COD_CID) VALUES"
        " (1, 8, 1, 'PRINCIPAL', 'E', 'S', 'S', 'RUA DAS FLORES', '100', 'CENTRO', '01001000',"
        " 'SP', 10),"
        " (1, 8, 2, 'PRINCIPAL', 'C', 'S', 'S', 'RUA DAS FLORES', '100', 'CENTRO', '01001000',"
        " 'SP', 10),"
        " (1, 8, 3, 'DEPOSITO', 'E', 'N', 'S', 'RUA B', '7', 'CENTRO', '01002000', 'SP', 10)"_s);
}

// Pixels of the row's text drawn in red.
int vermelhos(QTableView *grade, int row)
{
    // The viewport is grabbed without headers or frame, so rowViewportPosition() can be used
    // directly as a pixel row.
    const QImage img = grade->viewport()->grab().toImage();
    const int top = grade->rowViewportPosition(row);
    int n = 0;
    // The second bound stops at the lower edge of the picture when the row is cut off there.
    for (int y = top; y < top + grade->rowHeight(row) && y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Adds 1 for a strongly red pixel. Pure red (255, 0, 0) counts; white (255, 255, 255)
            // fails on green and black (0, 0, 0) fails on red.
            n += c.red() > 180 && c.green() < 110 && c.blue() < 110;
        }
    return n;
}

} // namespace

// Inactive customers are listed in red; an address's city shows by name and is chosen by name.
TEST(TfrmClienteCadastro, InactiveRowsAreRedAndAddressesShowTheirCitysName)
{
    Fixture f;
    clienteCompleto(f.db);
    QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
    w->show();
    QCoreApplication::processEvents();
    // Customer 7 from the fixture and customer 8 from clienteCompleto().
    ASSERT_EQ(w->adodtsClientes.RecordCount(), 2);
    // The list's columns in the register's order, with its titles.
    QAbstractItemModel *lista = w->dbGridMain->model();
    QStringList titulos;
    for (int col = 0; col < 5; ++col)
        titulos << lista->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{u"Código"_s, u"Nome Fantasia"_s, u"Razão Social"_s, u"Cidade"_s,
                                    u"IE"_s}));
    // Row 1 is customer 8. The cell shows the name for city code 10, not the code.
    EXPECT_EQ(lista->index(1, 3).data().toString(), u"SAO PAULO"_s);
    // A selected row is painted in the selection's colours, which would spoil the count of red
    // pixels.
    w->dbGridMain->clearSelection();
    QCoreApplication::processEvents();
    // More than 20 and not an exact number, because the count depends on the font and its
    // smoothing.
    EXPECT_GT(vermelhos(w->dbGridMain, 0), 20); // customer 7, ATIVO 'N'
    EXPECT_EQ(vermelhos(w->dbGridMain, 1), 0);  // customer 8
    tarvo::testing::expectFitsClerkScreens(w, u"frm_cliente_inativos"_s);
    tarvo::testing::salvaFoto(w->grab().toImage(), u"frm_cliente_inativos"_s);

    // Moves the record to customer 8, since the edit action works on the current one.
    ASSERT_TRUE(w->adodtsClientes.Locate(u"COD_CLI"_s, 8));
    w->actAlterar->trigger();
    // Addresses 1 and 3; the billing address is in the other grid. Row 1 is therefore address 3.
    ASSERT_EQ(w->grdEntrega->rowCount(), 2);
    QTableWidgetItem *cidade = w->grdEntrega->item(1, 7);
    EXPECT_EQ(cidade->text(), u"SAO PAULO"_s);
    // The cell shows the name and carries the code under UserRole; the code is what gets saved.
    EXPECT_EQ(cidade->data(Qt::UserRole).toInt(), 10);
    // The main address's city follows the customer; the further one is chosen from the list.
    EXPECT_FALSE(w->grdEntrega->item(0, 7)->flags() & Qt::ItemIsEditable);
    // Walks through the delegate's steps as the view would during an edit: create the editor, load
    // it, change it, write it back.
    const QModelIndex index = w->grdEntrega->model()->index(1, 7);
    QAbstractItemDelegate *delegado = w->grdEntrega->itemDelegateForColumn(7);
    auto *editor =
        qobject_cast<QComboBox *>(delegado->createEditor(w->grdEntrega->viewport(), {}, index));
    ASSERT_TRUE(editor);
    delegado->setEditorData(editor, index);
    EXPECT_EQ(editor->currentText(), u"SAO PAULO"_s);
    editor->setCurrentIndex(editor->findText(u"CAMPINAS"_s));
    delegado->setModelData(editor, w->grdEntrega->model(), index);
    // Created by the test and not by the view, so the test has to delete it.
    delete editor;
    // The same item was updated in place, so the pointer taken earlier shows the new name.
    EXPECT_EQ(cidade->text(), u"CAMPINAS"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // City 11 reached address 3, the row that was edited.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_CID FROM TCLIENTES_ENDERECOS WHERE COD_CLI = 8 AND"
                          " COD_ENDERECO = 3"_s)
                  .toInt(),
              11);
    w->close();
}

// Opened by the returns wizard, the register hands back the customer double-clicked, or the
// one saved, and closes.
TEST(TfrmClienteCadastro, TheReturnsWizardGetsTheCustomerChosenOrSaved)
{
    // Both ways of handing back a customer run the same checks on a new database.
    for (bool salva : {false, true}) {
        SCOPED_TRACE(salva ? "saved" : "double-clicked");
        Fixture f;
        clienteCompleto(f.db);
        // Declared before the window because the callback keeps a reference to it.
        QList<int> escolhidos;
        QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
        // Set before show(), so the window opens already in the mode that returns a customer.
        w->AbreParaDevolucao([&escolhidos](int codigo) { escolhidos << codigo; });
        w->show();
        QCoreApplication::processEvents();
        // The hint is searched for among all labels of the status bar, by its text.
        bool dica = false;
        for (const QLabel *l : w->stbPrincipal->findChildren<QLabel *>())
            dica |= l->text() == u"Duplo clique para selecionar um cliente já cadastrado!"_s;
        EXPECT_TRUE(dica);
        // Customer 8 becomes the current record, and the grid's current index used below goes with
        // it.
        ASSERT_TRUE(w->adodtsClientes.Locate(u"COD_CLI"_s, 8));
        if (salva) {
            w->actAlterar->trigger();
            f.digita(*w, "dbedtNomeFantasia", u"ZE DA SILVA"_s);
            w->actSalvar->trigger();
        } else {
            Q_EMIT w->dbGridMain->doubleClicked(w->dbGridMain->currentIndex());
        }
        // Closing only schedules the deletion. Delivering it here turns the QPointer null and so
        // shows that the window closed by itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
        // One entry: the customer was handed back once, not again on closing.
        EXPECT_EQ(escolhidos, QList<int>{8});
        EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
        // A double click changes nothing in the record, so the old trade name remains there.
        EXPECT_EQ(f.db.scalar(u"SELECT NOME_FANTASIA FROM TCLIENTES WHERE COD_CLI = 8"_s),
                  salva ? u"ZE DA SILVA"_s : u"ZE"_s);
    }
}

// Choosing an itinerary brings the remembered sequence back or sets 999; a sequence another
// customer holds only warns when left; a payment term chosen while inserting brings its
// permitted titles.
TEST(TfrmClienteCadastro, FieldExitsFillAndWarn)
{
    Fixture f;
    clienteCompleto(f.db);
    // Holds itinerary 2 at sequence 12. It belongs to company 2, and the warning below counts it
    // all the same.
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, ITNCOD, SEQ_ENTREGA) VALUES (2, 30, 2,"
              " 12)"_s);
    // The two amounts a new customer should receive when this term is chosen: 4 and 2.
    f.db.exec(u"UPDATE TCPG SET QTDTITABEPDR = 4, QTDTITVCDPDR = 2 WHERE COD_PAGTO = 1"_s);
    f.db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES (1, 'L1',"
              " 'LISTA A')"_s);
    QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
    w->show();
    // Reads the value from the record and not from the widget, so it shows what a save would
    // write.
    auto valor = [&w](const char *campo) {
        return w->adodtsClientes.FieldByName(QString::fromLatin1(campo)).Value();
    };
    // The entries join code and description, here L1 and LISTA A.
    EXPECT_GE(w->findChild<QComboBox *>(u"dblcbbListaPreco"_s)->findText(u"L1 - LISTA A"_s), 0);

    ASSERT_TRUE(w->adodtsClientes.Locate(u"COD_CLI"_s, 8));
    w->actAlterar->trigger();
    // Customer 8 starts on itinerary 1 at sequence 5. Going to 2 gives 999, going back to 1
    // restores 5, and going to 2 again gives 999, so the 5 is not lost on the way.
    const struct {
        int itinerario;
        int sequencia;
    } escolhas[] = {{2, 999}, {1, 5}, {2, 999}};
    for (const auto &e : escolhas) {
        f.escolhe(*w, "dblcbbItinerario", e.itinerario);
        EXPECT_EQ(valor("SEQ_ENTREGA").toInt(), e.sequencia) << e.itinerario;
    }
    EXPECT_EQ(valor("UF_F").toString(), u"SP"_s);
    // The last choice above was itinerary 2, so 12 is the sequence customer 30 holds.
    f.digita(*w, "dbedtSeqEntrega", u"12"_s);
    // Leaving the field is what starts the check; typing alone does not report anything.
    Q_EMIT w->findChild<QLineEdit *>(u"dbedtSeqEntrega"_s)->editingFinished();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Sequência primária já cadastrada para esse itinerário primário."_s});
    EXPECT_EQ(w->pgcCadastro->tabText(w->pgcCadastro->currentIndex()), u"Logística"_s);
    // The warning does not undo the entry: the repeated sequence stays in the record.
    EXPECT_EQ(valor("SEQ_ENTREGA").toInt(), 12);
    // An alteration keeps its permitted titles.
    f.escolhe(*w, "dblcbbCPG", 1);
    // The term was chosen while altering, so its 4 was not copied.
    EXPECT_TRUE(valor("CLIQTDTITABEBLQ").isNull());
    w->actCancelar->trigger();

    w->actNovo->trigger();
    // The same choice during an insert does copy both amounts from the term.
    f.escolhe(*w, "dblcbbCPG", 1);
    EXPECT_EQ(valor("CLIQTDTITABEBLQ").toInt(), 4);
    EXPECT_EQ(valor("CLIQTDTITVCDBLQ").toInt(), 2);
    w->actCancelar->trigger();
    w->close();
}

// The contacts' web-shop columns show only when the store logs customers in by reference.
TEST(TfrmClienteCadastro, WebShopColumnsFollowTheStoresSetting)
{
    // The setting alone differs between the rounds: the contact and the store are the same in
    // both.
    for (const char *usa : {"N", "S"}) {
        Fixture f;
        f.db.exec(u"INSERT INTO B2B_PRESTASHOP_PARAMETROS (ID_PARAMETRO, COD_EMP, ID_LOJA,"
                  " NOME_LOJA, ATIVO, UTILIZA_REFERENCIA_CLIENTE) VALUES (1, 1, 3, 'LOJA"
                  " VIRTUAL', 'S', ?)"_s,
                  {QString::fromLatin1(usa)});
        // The contact carries a login mark, reference 77 and store 3, the three values behind
        // columns 6 to 8.
        f.db.exec(
            u"INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO,"
            " NOME, LOGIN_PRESTASHOP, ID_REF, ID_LOJA) VALUES (1, 7, 1, 'ANA', 'S', 77, 3)"_s);
        QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
        w->show();
        w->actAlterar->trigger();
        const bool mostra = QLatin1String(usa) == "S"_L1;
        // The three columns are shown or hidden together.
        for (int col = 6; col <= 8; ++col)
            EXPECT_EQ(w->grdContatos->isColumnHidden(col), !mostra) << usa << col;
        // Filled in even when the column is hidden, so the values are there to be kept.
        EXPECT_EQ(w->grdContatos->item(0, 7)->text(), u"77"_s);
        // As with the cities, the cell holds the code under UserRole and shows the name.
        EXPECT_EQ(w->grdContatos->item(0, 8)->data(Qt::UserRole).toInt(), 3);
        if (mostra) {
            EXPECT_EQ(w->grdContatos->item(0, 8)->text(), u"LOJA VIRTUAL"_s);
            w->pgcCadastro->setCurrentWidget(w->findChild<QWidget *>(u"tbsContatos"_s));
            QCoreApplication::processEvents();
            tarvo::testing::expectFitsClerkScreens(w, u"frm_cliente_loja"_s);
            tarvo::testing::salvaFoto(w->grab().toImage(), u"frm_cliente_loja"_s);
        }
        // LOGIN_PRESTASHOP 'S' appears as a ticked box instead of text.
        EXPECT_EQ(w->grdContatos->item(0, 6)->checkState(), Qt::Checked);
        w->actCancelar->trigger();
        w->close();
    }
}

// Item 8 of Principal menu 5 lets the user add posts; item 10 shows "Manutenção", which works
// on the posts in memory (the save writes what it leaves).
TEST(TfrmClienteCadastro, PostRightsAndMaintenance)
{
    // One set of rights: the items granted, separated by commas, and whether posting and
    // maintenance are then allowed.
    struct Caso {
        const char *itens;
        bool posta;
        bool manutencao;
    };
    // Each right alone and then both, so that neither brings the other along.
    const Caso casos[] = {{"8", true, false}, {"10", false, true}, {"8,10", true, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.itens);
        Fixture f;
        for (const QString &item : QString::fromLatin1(c.itens).split(u','))
            f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Principal', 5, ?, 'S', 'S',"
                      " 'S')"_s,
                      {item.toInt()});
        // Two stored posts a day apart; SEGUNDO is the newer one.
        f.db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO,"
                  " DATAHORA, MSG) VALUES (1, 7, 1, 5, ?, 'PRIMEIRO'), (1, 7, 2, 5, ?,"
                  " 'SEGUNDO')"_s,
                  {QDateTime(QDate(2026, 12, 1), QTime(8, 0)),
                   QDateTime(QDate(2026, 12, 2), QTime(8, 0))});
        // Notes how many posts were handed over at each call, which also shows whether there was a
        // call.
        QList<qsizetype> manutencoes;
        JanelasClientePedido janelas;
        janelas.ManutencaoRelacionamento = [&manutencoes](db::Database &, int company,
                                                          QList<PostCliente> &posts, QWidget *) {
            EXPECT_EQ(company, 1);
            manutencoes << posts.size();
            // The list arrives with the newest post first, so this removes that one. The change is
            // made in memory, and the window's text follows it.
            posts.removeFirst(); // the newest
            return true;
        };
        // The table of windows is global, so it is emptied again at the end of the round.
        InstalaJanelasClientePedido(janelas);
        QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
        w->show();
        EXPECT_EQ(!w->btnManutencaoPosts->isHidden(), c.manutencao);
        w->actAlterar->trigger();
        EXPECT_EQ(!w->mmNovoPost->isReadOnly(), c.posta);
        w->pgcCadastro->setCurrentWidget(w->findChild<QWidget *>(u"tbsRelacionamento"_s));
        QCoreApplication::processEvents();
        const QString foto =
            u"frm_cliente_posts_%1"_s.arg(QString::fromLatin1(c.itens).remove(u','));
        tarvo::testing::expectFitsClerkScreens(w, foto);
        tarvo::testing::salvaFoto(w->grab().toImage(), foto);
        // Adding a post asks for confirmation. The answer is queued only when the question should
        // come.
        if (c.posta)
            f.boxes.answerYes();
        // setPlainText() also fills a read-only editor, so without the right the text is there and
        // the refusal has to come from the method called next.
        w->mmNovoPost->setPlainText(u"NOVO"_s);
        w->btnAdicionarPostClick();
        EXPECT_EQ(w->mmPosts->toPlainText().contains(u"\nNOVO"_s), c.posta);
        // Without the right the click is ignored silently: no question and no message.
        EXPECT_EQ(f.boxes.count(), c.posta ? 1 : 0);
        w->btnManutencaoPostsClick();
        if (c.manutencao) {
            // The two stored posts plus NOVO give 3; without the posting right there are just the
            // 2.
            EXPECT_EQ(manutencoes, QList<qsizetype>{c.posta ? 3 : 2});
            // The newest post is gone from the text.
            EXPECT_FALSE(w->mmPosts->toPlainText().contains(c.posta ? u"NOVO"_s : u"SEGUNDO"_s));
        } else {
            EXPECT_TRUE(manutencoes.isEmpty());
        }
        EXPECT_TRUE(w->mmPosts->toPlainText().contains(u"PRIMEIRO"_s));
        w->actCancelar->trigger();
        w->close();
        InstalaJanelasClientePedido({});
        // Cancelling drops both the added post and the removed one, so the table still has its two
        // rows.
        EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_RELACIONAMENTO"_s).toInt(), 2);
    }
}

// The credit page's "Configuração Avançada" writes into the record being edited (the save
// writes it), only with the credit right; "Limite Crédito " holds the register while its
// window is open; the freight tables are the company's.
TEST(TfrmClienteCadastro, CreditPageWindowsAndFreightTables)
{
    Fixture f;
    clienteCompleto(f.db);
    // The second table belongs to company 2 and must not be offered.
    f.db.exec(u"INSERT INTO LG_TABELA_FRETE (COD_EMP, COD_FRETE, DESCRICAO) VALUES (1, 4,"
              " 'CAPITAL'), (2, 5, 'DE OUTRA EMPRESA')"_s);
    // One entry for each opening of the window below, with the state the record was in.
    QList<db::DatasetState> estados;
    JanelasClientePedido janelas;
    // Takes the place of the real window and changes one field of the record it was given, without
    // posting it.
    janelas.ConfiguracaoAvancada = [&estados](db::Database &, int, db::Dataset &cliente,
                                              QWidget *) {
        estados << cliente.State();
        if (cliente.State() == db::DatasetState::Edit)
            cliente.FieldByName(u"CLIGERCR"_s).SetValue(u"N"_s);
    };
    InstalaJanelasClientePedido(janelas);
    // An empty widget under the class name the credit action looks for is enough to follow its
    // opening and closing.
    registerFormClass(u"TfrmrptrelAtulContCredito"_s, [] { return new QWidget; });
    QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
    w->show();
    auto *frete = w->findChild<QComboBox *>(u"dblcbbTabFrete"_s);
    EXPECT_GE(frete->findText(u"CAPITAL"_s), 0);
    EXPECT_LT(frete->findText(u"DE OUTRA EMPRESA"_s), 0);

    ASSERT_TRUE(w->adodtsClientes.Locate(u"COD_CLI"_s, 8));
    // Opens the registered form and disables the register, so the customer cannot be changed from
    // both at once.
    w->actLimiteCredito->trigger();
    QWidget *limites = ui::windowOpener().instance(u"TfrmrptrelAtulContCredito"_s);
    ASSERT_TRUE(limites);
    EXPECT_EQ(limites->pos(), QPoint(0, 0));
    EXPECT_FALSE(w->isEnabled());
    // The register is enabled again once the closed window has been dealt with, which here
    // includes its deferred delete.
    limites->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->isEnabled());

    // The show ran again: the list is opened afresh.
    ASSERT_TRUE(w->adodtsClientes.Locate(u"COD_CLI"_s, 8));
    w->actAlterar->trigger();
    EXPECT_TRUE(w->btnConfiguracaoAvancada->isEnabled());
    w->btnConfiguracaoAvancada->click();
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // Called once, and with the record in edit; the value it wrote then reached the table through
    // the normal save.
    EXPECT_EQ(estados, QList<db::DatasetState>{db::DatasetState::Edit});
    EXPECT_EQ(f.db.scalar(u"SELECT CLIGERCR FROM TCLIENTES WHERE COD_CLI = 8"_s).toString(),
              u"N"_s);
    w->close();
    // Removes the callback, which refers to a local list of this test.
    InstalaJanelasClientePedido({});

    // Without the credit right the button is off, like the page.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU WHERE MENU = 5"_s);
    QPointer<TfrmClienteCadastro> sem = new TfrmClienteCadastro(f.db, nullptr);
    sem->show();
    sem->actAlterar->trigger();
    EXPECT_FALSE(sem->btnConfiguracaoAvancada->isEnabled());
    sem->actCancelar->trigger();
    sem->close();
}

// Leaving the legal name of a new customer gives its trade name; CEP, CNPJ/CPF and the search
// by CNPJ take digits only; the relational document's own tag is typed only while that tag is
// chosen.
TEST(TfrmClienteCadastro, FieldHelpersOfThePrincipalAndCommercialPages)
{
    Fixture f;
    clienteCompleto(f.db);
    QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
    w->show();
    for (const char *name : {"dbedtCEP", "dbedtCNPJ"}) {
        // A variable and not a literal, because validate() takes the text and the position by
        // reference.
        QString texto = u"12.345-6"_s;
        int pos = 0;
        const QValidator *v = w->findChild<QLineEdit *>(QLatin1String(name))->validator();
        ASSERT_TRUE(v) << name;
        // Invalid, not Intermediate: a line edit refuses such input instead of waiting for the
        // rest.
        EXPECT_EQ(v->validate(texto, pos), QValidator::Invalid) << name;
        // Six digits are too few for a CEP or a CNPJ and still pass. The validator looks at the
        // characters, not at whether the number is complete.
        texto = u"123456"_s;
        EXPECT_EQ(v->validate(texto, pos), QValidator::Acceptable) << name;
    }
    // The search by CNPJ or code takes digits.
    w->rdbOpc3->click();
    // The digit rule comes with this search option and goes when the name option is chosen, since
    // names need letters.
    ASSERT_TRUE(w->edtTxtPesquisa->validator());
    QString busca = u"11A"_s;
    int posicao = 0;
    EXPECT_EQ(w->edtTxtPesquisa->validator()->validate(busca, posicao), QValidator::Invalid);
    w->rdbOpc2->click();
    EXPECT_FALSE(w->edtTxtPesquisa->validator());
    auto *razao = w->findChild<QLineEdit *>(u"dbedtRazaoSocial"_s);
    auto *fantasia = w->findChild<QLineEdit *>(u"dbedtNomeFantasia"_s);
    auto *tag = w->findChild<QLineEdit *>(u"dbedtTagDocRelacional"_s);
    // Gives the button at position i of a group; in the group for the document's own tag, 0 is
    // "Sim" and 1 is "Não".
    auto opcao = [&w](const char *grupo, int i) {
        return w->findChild<QWidget *>(QLatin1String(grupo))->findChildren<QRadioButton *>().at(i);
    };

    w->actNovo->trigger();
    f.digita(*w, "dbedtRazaoSocial", u"MERCADO CENTRAL LTDA"_s);
    // digita() sends the typing only; the trade name is filled in when the field is left.
    Q_EMIT razao->editingFinished();
    EXPECT_EQ(fantasia->text(), u"MERCADO CENTRAL LTDA"_s);
    // New gives 'N' for its own tag: the tag is closed until "Sim" is chosen.
    EXPECT_TRUE(tag->isReadOnly());
    opcao("rdgDocRelacionalPersonalizado", 0)->click();
    EXPECT_FALSE(tag->isReadOnly());
    // Going back to "Não" closes the tag field again at once.
    opcao("rdgDocRelacionalPersonalizado", 1)->click();
    EXPECT_TRUE(tag->isReadOnly());
    // Abandons the new customer, so customer 8 can be located and edited next.
    w->actCancelar->trigger();

    ASSERT_TRUE(w->adodtsClientes.Locate(u"COD_CLI"_s, 8));
    w->actAlterar->trigger();
    f.digita(*w, "dbedtRazaoSocial", u"JOSE DA SILVA ME"_s);
    Q_EMIT razao->editingFinished();
    EXPECT_EQ(fantasia->text(), u"ZE"_s); // an alteration keeps the trade name
    // Both options are set to "Sim": the second one opens the tag field for typing.
    opcao("rdgDocRelacional", 0)->click();
    opcao("rdgDocRelacionalPersonalizado", 0)->click();
    // Typed in small letters and stored in capitals, as the last comparison shows.
    f.digita(*w, "dbedtTagDocRelacional", u"xped2"_s);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // Reads the three columns in one row: both options as 'S', then the tag.
    QSqlQuery q = f.db.exec(u"SELECT INF_DOC_RELACIONAL, INF_DOC_RELACIONAL_PERSONALIZADO,"
                            " TAG_DOC_RELACIONAL_PERSONALIZADO FROM TCLIENTES WHERE COD_CLI = 8"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"S"_s);
    EXPECT_EQ(q.value(1).toString(), u"S"_s);
    EXPECT_EQ(q.value(2).toString(), u"XPED2"_s);
    w->close();
}

// The lookup lists are read again when the window becomes active: a city registered meanwhile
// is there, and the customer's choices stay.
TEST(TfrmClienteCadastro, LookupListsAreReadAgainKeepingTheChoices)
{
    Fixture f;
    clienteCompleto(f.db);
    QPointer<TfrmClienteCadastro> w = new TfrmClienteCadastro(f.db, nullptr);
    w->show();
    ASSERT_TRUE(w->adodtsClientes.Locate(u"COD_CLI"_s, 8));
    w->actAlterar->trigger();
    auto *cidade = w->findChild<QComboBox *>(u"dblcbbCidade"_s);
    // findText() below zero means the city is not listed yet, so finding it later proves the
    // reload.
    EXPECT_LT(cidade->findText(u"SANTOS"_s), 0);
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 12, 'SANTOS',"
              " 'SP')"_s);
    // Called directly, so the test does not depend on the window system activating the window.
    w->RecarregaListas();
    EXPECT_GE(cidade->findText(u"SANTOS"_s), 0);
    // Refilling a combo would lose its current entry; the choice is still city 10 by code,
    // whatever its position is now.
    EXPECT_EQ(cidade->currentData().toInt(), 10);
    // The itinerary combo has kept its choice as well, though its own table did not change.
    EXPECT_EQ(w->findChild<QComboBox *>(u"dblcbbItinerario"_s)->currentText(), u"CENTRO"_s);
    w->actCancelar->trigger();
    w->close();
}
