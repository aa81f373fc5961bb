/*
 * Drives the order location window against a test database and checks what a user would see:
 * filters, list, messages, map page and the way into an order. The fixture seeds the rows, fills
 * the global application context and replaces the two static hooks for the browser and modal
 * forms, so the tests read recorded URLs and order numbers instead. The usual path is open(), then
 * pesquisa() to fill the dataset, then a click whose effect is read from the dataset, the message
 * recorder or the generated page. Context and hooks are static, so one fixture must be gone before
 * the next is built.
 */
#include "commercial/ui/frm_acompanhamento_local_ped.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "stock/stock_schema.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/ry_check_combo.h"
#include "sales/sales_schema.h"
#include "sales/ui/f_cancela.h"
#include "salesforce/salesforce_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user 5 "ANA MARIA". Orders 100 (billed, customer 41 with a hostile trade name, at
// -20/-44), 101 (open, at -22/-48), 102 (cancelled, at latitude 0); visits 1 (at -21.5/-45) and 2
// (at latitude 0), all on 10-11 December 2026.
struct Fixture {
    // Declared first and so destroyed last: db refers into it, and the window and the application
    // context both work on that database until the destructor has finished.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, salesforce::registerSalesforceSchema,
                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                    receivables::registerReceivablesSchema, logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QPointer<TfrmAcompanhamentoLocalPed> w;
    QList<QUrl> enderecos;
    QStringList pedidosAbertos;

    // Rows go in before the context is set and before a test opens the window, so whatever the
    // window loads on opening finds them.
    Fixture()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, ATIVO, HABVISFIL)"
                " VALUES (1, 5, 'ANA MARIA', 'ANA', 'S', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL')"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 2, 2, 'Gestão do Pedido', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'BOA VISTA'),"
                " (1, 11, 'CARACARAÍ')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 7, 'JOAO DA SILVA', 'S'), (1, 8, 'MARIA SOUZA', 'S')"_s);
        // The first trade name is bound as a parameter because it holds an apostrophe, which would
        // end the SQL literal. Its quotes, backslash and closing script tag are there for the
        // escaping checks on the map page.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE)"
                " VALUES (1, 41, 'MERCADO NORTE LTDA', ?, 10),"
                " (1, 42, 'PADARIA SUL LTDA', 'PADARIA SUL', 11)"_s,
                {u"O'B \"X\" \\ </script><b>Y</b>"_s});
        db.exec(u"INSERT INTO VD_MOTIVONVENDA (COD_EMP, COD_MOT, DESCRICAO) VALUES"
                " (1, 3, 'LOJA FECHADA')"_s);
        pedido(100, 41, 7, u"2026-12-10 09:00:00"_s, u"F"_s, u"-20"_s, u"-44"_s);
        pedido(101, 42, 8, u"2026-12-11 17:30:00"_s, u"A"_s, u"-22"_s, u"-48"_s);
        pedido(102, 41, 7, u"2026-12-10 10:00:00"_s, u"C"_s, u"0"_s, u"0"_s);
        // Visit 1 has a position and visit 2 has latitude 0. Both fall on the same day with the
        // same reason, so the position is what separates them when just one of the two turns up in
        // the list.
        db.exec(u"INSERT INTO PV_NAOVENDA (COD_EMP, COD_MOTNVENDA_INT, COD_DIV, COD_CLI, COD_VEND,"
                " COD_MOTIVO, DATA_NVENDA, S_DATA_NVENDA, LATITUDE, LONGITUDE, GPS_ENDERECO)"
                " VALUES (1, 1, 1, 41, 7, 3, '2026-12-10 15:00:00', '2026-12-10 15:01:00',"
                " '-21.5', '-45', 'Praça Açaí'),"
                " (1, 2, 1, 42, 8, 3, '2026-12-10 15:00:00', '2026-12-10 15:01:00', '0', '0',"
                " NULL)"_s);

        app::registerUsageLogRoutines();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA MARIA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // Records the address and returns true, so the window takes the page as opened and no
        // browser starts. The lambda captures this fixture, which is why the destructor has to
        // remove it.
        TfrmAcompanhamentoLocalPed::setNavegador([this](const QUrl &url) {
            enderecos << url;
            return true;
        });
        // Runs in place of showing the modal form and notes the order number the form was loaded
        // with. A wrong form type fails the test here, but the ASSERT leaves just this lambda and
        // the test body goes on.
        TfrmAcompanhamentoLocalPed::setExibeModal([this](QWidget &window) {
            auto *consulta = qobject_cast<sales::TF_cancela *>(&window);
            ASSERT_NE(consulta, nullptr);
            pedidosAbertos << consulta->Eped->text();
        });
    }
    // The order matters: the window goes first, while database and context still exist, then
    // deletions it left pending are run. After that the hooks that capture this fixture and the
    // pointer to db are cleared, since they would otherwise dangle into the next test. Deleting is
    // harmless if no window was opened, because w is then null.
    ~Fixture()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TfrmAcompanhamentoLocalPed::setNavegador({});
        TfrmAcompanhamentoLocalPed::setExibeModal({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }

    // Adds an order with its address row. The one date serves as both issue and delivery date, so
    // an order falls in the same period whichever of the two is filtered. The position is passed
    // as text, and "0" marks an order without a usable one.
    void pedido(int cod, int cli, int vend, const QString &data, const QString &situacao,
                const QString &lat, const QString &lng)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " DT_ENTREGA, SITUACAO, VR_PEDIDO, NF) VALUES (1, ?, 1, ?, ?, ?, ?, ?, 1234.5,"
                " 77)"_s,
                {cod, cli, vend, data, data, situacao});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, LATITUDE, LONGITUDE,"
                " ENDERECO_GPS, ENDERECO, NUMERO, BAIRRO, CIDADE) VALUES (1, ?, ?, ?,"
                " 'Avenida Ville Roy, 1200', 'AV VILLE ROY', '1200', 'CENTRO', 10)"_s,
                {cod, lat, lng});
    }

    // The window has no parent; the fixture owns it through w and deletes it. A test should call
    // this once, since a second call would overwrite w and lose the first window.
    TfrmAcompanhamentoLocalPed *open()
    {
        w = new TfrmAcompanhamentoLocalPed(db, nullptr);
        w->resize(1280, 720);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    // Every situation, the whole of December.
    void pesquisa()
    {
        // Both dates must be set, because the window starts on today's date and the seeded rows
        // lie in December 2026. The choice of orders, visits or both is left as the test has it.
        w->edtDtIni->setDate(QDate(2026, 12, 1));
        w->edtDtFim->setDate(QDate(2026, 12, 31));
        for (QCheckBox *c : {w->ckbFaturados, w->ckbAbertos, w->ckbCancelados})
            c->setChecked(true);
        w->btnPesquisar->click();
    }
    // Reads one field down the whole list in its current order, as display text, so 1234.5 comes
    // back as "1.234,50". It moves the dataset's cursor.
    QStringList coluna(const QString &campo)
    {
        QStringList out;
        db::Dataset &d = w->cdsPedidos();
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(campo).DisplayText();
        // Leaves the cursor on the first row. A test that needs another current row must call
        // Locate after this method, not before.
        d.First();
        return out;
    }
    // Returns the text of the page opened last, or an empty string if none was opened or it can't
    // be read. An empty string satisfies every "does not contain" check, so pair those with a
    // positive one.
    QString pagina()
    {
        if (enderecos.isEmpty())
            return QString();
        QFile f(enderecos.constLast().toLocalFile());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void picture(const QString &name)
    {
        // Lets pending layout and paint events run first, so the picture shows the window's
        // settled state.
        QCoreApplication::processEvents();
        tarvo::testing::confereJanela(w, name);
    }
};

} // namespace

TEST(TfrmAcompanhamentoLocalPed, StartsWithTheDefaultFilters)
{
    Fixture f;
    f.open();
    EXPECT_EQ(f.w->windowTitle(), u":: Localização - Pedido de Venda ::"_s);
    EXPECT_EQ(f.w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(f.w->cbxVendedor->text(), u"000-TODOS"_s);
    EXPECT_EQ(f.w->cbxCidade->text(), u"000-TODOS"_s);
    EXPECT_EQ(f.w->edtDtIni->date(), QDate::currentDate());
    EXPECT_TRUE(f.w->ckbFaturados->isChecked());
    EXPECT_FALSE(f.w->ckbAbertos->isChecked());
    EXPECT_TRUE(f.w->ckbAmbos->isChecked());
    EXPECT_TRUE(f.w->rdbEmissao->isChecked());
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsPedidos);

    // "Limpar Filtro" puts "000-TODOS" back; the customer's code shows its trade name.
    f.w->cbxVendedor->setChecked(0, false);
    f.w->cbxVendedor->setChecked(2, true);
    EXPECT_EQ(f.w->cbxVendedor->text(), u"008-MARIA SOUZA"_s);
    f.w->btnLimparVendedor->click();
    EXPECT_EQ(f.w->cbxVendedor->text(), u"000-TODOS"_s);
    f.w->edtCodCli->setText(u"42"_s);
    // Setting text from code doesn't move the focus, so the handler for leaving the field is
    // called directly to look up the name.
    f.w->edtCodCliExit();
    EXPECT_EQ(f.w->edtNomeCli->text(), u"PADARIA SUL"_s);
    f.w->btnLimparCliente->click();
    EXPECT_TRUE(f.w->edtCodCli->text().isEmpty());
    EXPECT_TRUE(f.w->edtNomeCli->text().isEmpty());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(TfrmAcompanhamentoLocalPed, ListsTheRowsTickedWithTheirTitles)
{
    Fixture f;
    f.open();
    f.pesquisa();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // The visit comes last although its time, 10 December 15:00, is before that of order 101, 11
    // December 17:30: visits follow orders and are not merged by date. Order 102 is listed in
    // spite of its latitude 0, while visit 2 is left out, which gives four rows.
    EXPECT_EQ(f.coluna(u"COD_PED"_s), (QStringList{u"100"_s, u"102"_s, u"101"_s, u"1"_s}));
    EXPECT_EQ(f.coluna(u"SELECIONA"_s), QStringList(4, u"S"_s));
    // Codes F, C and A become words here. A visit reads "NAO VENDA" without the accent, unlike its
    // TIPO, which is "Não Venda"; code that tells the two kinds apart must use the right spelling.
    EXPECT_EQ(f.coluna(u"SITUACAO_PED"_s),
              (QStringList{u"Finalizado"_s, u"Cancelado"_s, u"Aberto"_s, u"NAO VENDA"_s}));
    EXPECT_EQ(f.coluna(u"VR_PEDIDO"_s).first(), u"1.234,50"_s);
    auto *modelo = qobject_cast<db::DatasetModel *>(f.w->grdPedidos->model());
    ASSERT_NE(modelo, nullptr);
    QStringList titulos;
    for (int c = 0; c < modelo->columnCount(); ++c)
        titulos << modelo->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos.mid(0, 4),
              (QStringList{u"#"_s, u"Pedido"_s, u"Nota Fiscal"_s, u"Cliente"_s}));
    EXPECT_TRUE(titulos.contains(u"Endereço AFV - GPS"_s));
    // TIPO exists in the dataset, where other tests search by it, but it has no column in the
    // grid.
    EXPECT_FALSE(titulos.contains(u"TIPO"_s));
    EXPECT_EQ(f.w->lblMarcaTodos->text(), u"* Clique em # para desmarcar todas"_s);
    f.picture(u"frm_acompanhamento_local_ped"_s);
}

TEST(TfrmAcompanhamentoLocalPed, ChecksAndEmptyResultsAreSaid)
{
    Fixture f;
    f.open();
    // Billed was ticked at the start and open was not. With orders still asked for through
    // "Ambos", clearing it leaves no situation and the search is refused.
    f.w->ckbFaturados->setChecked(false);
    f.w->btnPesquisar->click();
    f.w->ckbAmbos->setChecked(false);
    f.w->ckbNaoVenda->setChecked(true);
    f.w->edtDtIni->setDate(QDate(2026, 12, 2));
    f.w->edtDtFim->setDate(QDate(2026, 12, 1));
    f.w->btnPesquisar->click();
    // The dates are still reversed, yet the answer is about the type of information. That check
    // therefore comes before the date check, and a refused search shows one message.
    f.w->ckbNaoVenda->setChecked(false);
    f.w->btnPesquisar->click();
    // Only "Não Venda": no situation needed; nothing in that period.
    f.w->ckbNaoVenda->setChecked(true);
    // The period is now the single day 2 December, which is valid but holds no visit, as the
    // seeded ones are on the 10th.
    f.w->edtDtFim->setDate(QDate(2026, 12, 2));
    f.w->btnPesquisar->click();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Informe ao menos uma situação de pedido!"_s,
                           u"A data inicial não pode ser maior que a data final!"_s,
                           u"Informe ao menos um tipo de informação!"_s,
                           u"Não existem pedidos com os filtros informados"_s}));
    EXPECT_FALSE(f.w->cdsPedidos().Active());
}

TEST(TfrmAcompanhamentoLocalPed, ShowsTheTickedRowsOnTheMapPage)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, API_KEY_GOOGLE_MAPS) VALUES (1, 'CHAVE')"_s);
    f.open();
    f.pesquisa();
    f.w->btnMostrarMapa->click();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    // Asserted, not just expected, because the following checks index the list.
    ASSERT_EQ(f.enderecos.size(), 1);
    EXPECT_EQ(QFileInfo(f.enderecos[0].toLocalFile()).fileName(), u"RyMapa.html"_s);
    EXPECT_EQ(QFileInfo(f.enderecos[0].toLocalFile()).absolutePath(),
              QDir(QDir(homeFolder()).filePath(u"rymapa"_s)).absolutePath());
    EXPECT_TRUE(f.w->mapaConstruido());
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsMapa);
    const QString pagina = f.pagina();
    // The centre is halfway between the extremes of the placed rows: latitudes -20 and -22 give
    // -21, longitudes -44 and -48 give -46. An average of the three points would give about
    // -21.17, and counting order 102 at latitude 0 would give -11.
    EXPECT_TRUE(pagina.contains(u"CriaMapa(\"-21\",\"-46\",8);"_s));
    // One marker per ticked row with a position: the order at latitude 0 gets none.
    EXPECT_EQ(pagina.count(u"InserePontosMapa("_s), 3 + 1); // plus the page's own definition
    EXPECT_TRUE(pagina.contains(u"\"marcador_nao_venda.png\",\"Pedido: 1\""_s));
    EXPECT_FALSE(pagina.contains(u"Pedido: 102\""_s));
    EXPECT_TRUE(pagina.contains(u"O\\u0027B \\u0026quot;X\\u0026quot; \\\\ "
                                "\\u0026lt;/script\\u0026gt;"_s));
    // A raw closing tag would end the page's script block in the middle of the data, even inside a
    // quoted string.
    EXPECT_FALSE(pagina.contains(u"</script><b>"_s));
    // The page names its marker pictures without a folder, so they have to lie beside it.
    EXPECT_TRUE(QFile::exists(QDir(homeFolder()).filePath(u"rymapa/marcador_venda.png"_s)));
    EXPECT_EQ(f.w->lblMapa->text(), u"O mapa foi aberto no navegador."_s);
    f.picture(u"frm_acompanhamento_local_ped_mapa"_s);

    // Back to the list and onto the map page again: a new page.
    f.w->pgcPrincipal->setCurrentWidget(f.w->tbsPedidos);
    // Leaving the map page drops the built state, so coming back builds the page anew and picks up
    // ticks changed in the list meanwhile.
    EXPECT_FALSE(f.w->mapaConstruido());
    f.w->pgcPrincipal->setCurrentWidget(f.w->tbsMapa);
    EXPECT_EQ(f.enderecos.size(), 2);
}

TEST(TfrmAcompanhamentoLocalPed, TitleClicksTickAllOrOrder)
{
    Fixture f;
    f.open();
    f.pesquisa();
    f.w->grdPedidosTitleClick(u"SELECIONA"_s);
    EXPECT_EQ(f.coluna(u"SELECIONA"_s), QStringList(4, u"N"_s));
    EXPECT_EQ(f.w->lblMarcaTodos->text(), u"* Clique em # para marcar todas"_s);
    // Nothing ticked: the map does nothing.
    f.w->btnMostrarMapa->click();
    EXPECT_TRUE(f.enderecos.isEmpty());
    EXPECT_FALSE(f.w->mapaConstruido());
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsPedidos);
    EXPECT_TRUE(f.boxes.empty());

    f.w->grdPedidosTitleClick(u"SELECIONA"_s);
    EXPECT_EQ(f.coluna(u"SELECIONA"_s), QStringList(4, u"S"_s));
    EXPECT_EQ(f.w->lblMarcaTodos->text(), u"* Clique em # para desmarcar todas"_s);

    // On an ordinary column a title click orders the list: ascending first, descending on the
    // second click. The descending order stays in force for the checks below.
    f.w->grdPedidosTitleClick(u"COD_PED"_s);
    EXPECT_EQ(f.coluna(u"COD_PED"_s), (QStringList{u"1"_s, u"100"_s, u"101"_s, u"102"_s}));
    f.w->grdPedidosTitleClick(u"COD_PED"_s);
    EXPECT_EQ(f.coluna(u"COD_PED"_s), (QStringList{u"102"_s, u"101"_s, u"100"_s, u"1"_s}));

    // A double click on "#" toggles the current row only; the map follows the list's order.
    f.w->cdsPedidos().First();
    f.w->grdPedidosDblClick(u"SELECIONA"_s);
    EXPECT_EQ(f.coluna(u"SELECIONA"_s), (QStringList{u"N"_s, u"S"_s, u"S"_s, u"S"_s}));
    // linhas() returns unticked rows too, marked by selecionada, so whoever draws the markers has
    // to filter them. Order 102 is first because of the descending order.
    const QList<LinhaLocalizacao> linhas = f.w->linhas();
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0].codPed, 102);
    EXPECT_FALSE(linhas[0].selecionada);
    EXPECT_EQ(linhas[3].tipo, u"Não Venda"_s);
    EXPECT_DOUBLE_EQ(linhas[3].latitude, -21.5);
}

TEST(TfrmAcompanhamentoLocalPed, DoubleClickOpensTheOrderWithTheRight)
{
    Fixture f;
    f.open();
    f.pesquisa();
    // The double click handler acts on the dataset's current row, so the row has to be located
    // first.
    ASSERT_TRUE(f.w->cdsPedidos().Locate(u"COD_PED"_s, 101));
    f.w->grdPedidosDblClick(u"NOME_FANTASIA"_s);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA MARIA, você não possui acesso a rotina de Gestão do Pedido."_s});
    EXPECT_TRUE(f.pedidosAbertos.isEmpty());

    f.boxes.clear();
    // The right is granted while the window is open and works at the next double click, so it is
    // not remembered from the opening.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
              " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 2, 2, 'S', 'S', 'S')"_s);
    f.w->grdPedidosDblClick(u"NOME_FANTASIA"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.pedidosAbertos, QStringList{u"101"_s});
    // One refused and one successful attempt leave a single usage record, so a refusal is not
    // logged as use.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS WHERE ROTINA ="
                          " 'Gestão do Pedido' AND USUARIO = 'ANA MARIA'"_s)
                  .toInt(),
              1);

    // A visit is no order.
    ASSERT_TRUE(f.w->cdsPedidos().Locate(u"TIPO"_s, u"Não Venda"_s));
    f.w->grdPedidosDblClick(u"NOME_FANTASIA"_s);
    EXPECT_EQ(f.pedidosAbertos.size(), 1);
}

TEST(TfrmAcompanhamentoLocalPed, IsRegisteredByClassName)
{
    // Looking a form up by its class name needs this registration first. No fixture is needed, as
    // no window is created.
    registerCommercialWindows();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmAcompanhamentoLocalPed"_s));
}
