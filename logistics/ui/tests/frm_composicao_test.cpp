/*
 * Drives the window that composes a delivery load against a seeded test database, then checks its
 * fields, the rows it stores and what it prints. The fixture seeds the master data and fills the
 * application context; the tests then call the window's handlers directly in a clerk's order: new
 * load, header, inclusion of documents, save or print. A callback takes the place of modal
 * dialogs, and a scripted message object records each box and supplies the answers. Context,
 * callback, pending batch and preview hook are process-wide state, so they are set before use and
 * cleared before whatever they point to goes away.
 */
#include "logistics/ui/frm_composicao.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/lote_composicao.h"
#include "logistics/ui/campos_composicao.h"
#include "logistics/ui/frm_compo_itens.h"
#include "logistics/ui/frm_emi_bol_por_rom_id.h"
#include "receivables/receivables_schema.h"
#include "receivables/ui/frm_pesq_viagem.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Company 1, user 7 with the rights of "Composição"; vehicle 1 with driver 2 by default,
// itinerary 3, customer 7 and its orders 50 and 51 of branch 1; order 52 invoiced as NF 900.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    // Refers into t, so t must stay declared above it: members are built in declaration order and
    // destroyed in reverse.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    // Fills the application context first, then the tables. Company 1 and user 7 in the context
    // match the keys of the rights rows below, and the nickname ANA is what a saved load later
    // carries in USUARIO.
    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // The rows lean on each other: the user's rights repeat the system, menu and item of the
        // TMENU row, and order 52 carries the number, series and customer of the NF_LANC row with
        // entry 77. Vehicle 1 leaves its toll voucher columns out, which the toll voucher test
        // relies on.
        const char *const rows[] = {
            "INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, PRODUTO)"
            " VALUES ('Logística', 1, 1, 'Composição', 'S', 'S', 1)",
            "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Logística', 1, 1, 'S', 'S', 'S')",
            "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')",
            "INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (1, 'NF', 'NOTA')",
            "INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP, DESCRICAO) VALUES (1, 'PD', 'PEDIDO')",
            "INSERT INTO LG_MOTORISTA (COD_EMP, COD_MOT, NOME) VALUES (1, 2, 'JOSE')",
            "INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA, COD_MOTPDR) VALUES"
            " (1, 1, 'BAU', 'ABC1D23', 2)",
            "INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'ROTA NORTE')",
            "INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 5, 'CAMPINAS', "
            "'SP')",
            "INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE, ITNCOD)"
            " VALUES (1, 7, 'MERCADO BOM LTDA', 'BOM', 5, 3)",
            "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE) VALUES"
            " (1, 50, 1, 7, '0'), (1, 51, 1, 7, '0')",
            "INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SERIE, NF, COD_FIL_NF)"
            " VALUES (1, 52, 1, 7, '1', 900, 1)",
            "INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
            " (1, 1, 77, 900, '1', 7)",
        };
        // The literals hold accented text such as "Logística", so they are decoded as UTF-8; as
        // Latin-1 each accented letter would turn into two characters and the names would no
        // longer match.
        for (const char *sql : rows)
            db.exec(QString::fromUtf8(sql));
    }
    // Runs before the members are destroyed, so the context lets go of the database while it still
    // exists. The batch and the modal callback are dropped too, because a callback may hold
    // references to locals of the test that has just ended.
    ~Fixture()
    {
        EsqueceLoteComposicao();
        defineExecucaoModalCompo({});
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
    }

    // Opens the window on the current tables and hands its ownership to the test. Rows that the
    // window should find on opening have to be inserted before this call. Declared after the
    // fixture in a test, the window is also destroyed before it.
    std::unique_ptr<TfrmComposicao> janela()
    {
        auto w = std::make_unique<TfrmComposicao>(db);
        // The unique_ptr owns the window; if closing deleted it as well, it would be freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }

    // Fills in a header that is complete enough to be saved. It expects NovoExecute to have run,
    // and it leaves the driver alone because choosing the vehicle is meant to bring one.
    static void cabecalho(TfrmComposicao &w)
    {
        w.dblVeiculo->setCurrentIndex(w.dblVeiculo->findData(1));
        w.dbeConferente->setText(u"PAULO"_s);
        w.edtItnCod->setText(u"3"_s);
        // Setting the text from code moves no focus, so the exit handler is called by hand; it
        // pads the code to three digits and looks up the itinerary's name.
        w.edtItnCodExit();
        w.dbeKMIni->setText(u"1500"_s);
    }

    // The items dialog adds each order typed, then closes.
    void incluiNoDialogo(const QList<int> &pedidos)
    {
        // Only installs the callback; it runs later, when actIncluirExecute would show the dialog.
        // The list is captured by value because the callback outlives this call, and it stays
        // installed until another replaces it or the fixture clears it.
        defineExecucaoModalCompo([pedidos](QDialog &d) {
            // The cast to a reference throws when some other dialog is opened, so a wrong window
            // cannot pass unnoticed.
            auto &ite = dynamic_cast<TfrmCompoItens &>(d);
            for (int p : pedidos) {
                // Chosen again for each order, since leaving the series field can switch the type
                // to NF when the order is already invoiced.
                ite.cbbTipoDocto->setCurrentIndex(ite.IndiceTipoDocto(u"PD"_s));
                ite.edtDocumento->setText(QString::number(p));
                ite.edtSerie->setText(u"0"_s);
                // The exit handler resolves the typed document, so it has to run before the add
                // button does.
                ite.edtSerieExit();
                ite.btnAdicionarClick();
            }
            // Zero is also the value of QDialog::Rejected, yet the documents added above are kept:
            // the inclusion takes effect at the add button and not through the dialog's result.
            return 0;
        });
    }

    // Meant for COUNT(*) queries: a null or a value that is not a number would also come back as
    // 0.
    int count(const QString &sql) { return db.scalar(sql).toInt(); }
};

// Follows one load from an empty table to its stored row, passing two refusals on the way: a save
// without documents and an order typed twice.
TEST(TfrmComposicao, ANewLoadIsComposedAndSaved)
{
    Fixture f;
    auto w = f.janela();
    // No load is stored yet, so there is no header to show and nothing to alter or search for;
    // starting a new load is the way on.
    EXPECT_FALSE(w->cabecalho().has_value());
    EXPECT_TRUE(w->Novo->isEnabled());
    EXPECT_FALSE(w->Alterar->isEnabled());
    EXPECT_FALSE(w->Pesquisar->isEnabled());
    w->NovoExecute();
    EXPECT_EQ(w->dbeRomId->text(), u"1"_s);
    Fixture::cabecalho(*w);
    // The vehicle brings its default driver; an itinerary typed as 3 shows as "003".
    EXPECT_EQ(w->dblMotorista->currentData().toInt(), 2);
    EXPECT_EQ(w->edtItnCod->text(), u"003"_s);
    EXPECT_EQ(w->lblItnDes->text(), u"ROTA NORTE"_s);
    EXPECT_EQ(w->dbePlaca->text(), u"ABC1D23"_s);

    // The header is complete at this point, so the refusal comes from the missing documents alone.
    EXPECT_FALSE(w->SalvarExecute());
    EXPECT_EQ(f.boxes.texts().last(), u"Adicione ao menos um item ou CTe na Composição!"_s);

    // The third entry repeats order 50 and is refused, which leaves two rows from three attempts.
    // The refusal comes up inside the dialog, before the inclusion returns.
    f.incluiNoDialogo({50, 51, 50});
    w->actIncluirExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Não é permitido duplicar o pedido"_s);
    ASSERT_EQ(w->dbgItens->rowCount(), 2);
    // The second row holds sequence 2, and the customer appears under the trade name BOM, not as
    // MERCADO BOM LTDA.
    EXPECT_EQ(w->dbgItens->item(1, 0)->text(), u"2"_s);
    EXPECT_EQ(w->dbgItens->item(1, 3)->text(), u"BOM"_s);
    EXPECT_TRUE(w->SalvarExecute());
    EXPECT_FALSE(w->incluindo());
    EXPECT_EQ(
        f.db.scalar(u"SELECT CONFERENTE FROM LG_ROMANEIO WHERE ROMID = 1"_s).toString().trimmed(),
        u"PAULO"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO FROM LG_ROMANEIO WHERE ROMID = 1"_s).toString(),
              u"ANA"_s);
    // Two orders of the same customer 7 leave 1 in this field, so it does not follow the number of
    // documents.
    EXPECT_EQ(w->dbeQtdEnt->text(), u"1"_s);
    tarvo::testing::expectFitsClerkScreens(w.get());
}

// A new load is dated, departs by default and is stamped at its save by the server's clock,
// whatever zone the workstation runs in.
TEST(TfrmComposicao, ANewLoadIsDatedByTheServersClockWhateverTheMachinesZone)
{
    // Forty minutes apart, the two clocks lie on either side of midnight and of a month's end. A
    // stray conversion between local time and UTC would move one of them to another day: 23:40:05
    // on 31 March plus one hour is already 1 April.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 3, 31), QTime(23, 40, 5)),
                                  QDateTime(QDate(2026, 4, 1), QTime(0, 20, 5))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        // Built anew for every pairing of zone and clock, so that the load is number 1 each time,
        // as the queries below assume.
        Fixture f;
        // Fixed before the window opens, so that nothing read on opening can come from the real
        // time.
        f.db.setFixedClock(agora);
        auto w = f.janela();
        w->NovoExecute();
        // Inside the lambda a failed ASSERT leaves only the current pairing; the remaining ones
        // still run.
        ASSERT_TRUE(w->cabecalho().has_value());
        // DATA carries the day alone: a QDateTime built with an empty QTime stands at midnight.
        // The departure checked next keeps the full time, seconds included.
        EXPECT_EQ(db::toDateTime(w->cabecalho()->valor(u"DATA"_s)),
                  QDateTime(agora.date(), QTime()));
        EXPECT_EQ(db::toDateTime(w->cabecalho()->valor(u"DATHORSAI"_s)), agora);
        Fixture::cabecalho(*w);
        f.incluiNoDialogo({50});
        w->actIncluirExecute();
        ASSERT_TRUE(w->SalvarExecute());
        EXPECT_EQ(db::toDate(f.db.scalar(u"SELECT DATA FROM LG_ROMANEIO WHERE ROMID = 1"_s)),
                  agora.date());
        EXPECT_EQ(db::toDateTime(
                      f.db.scalar(u"SELECT DT_INCALT FROM LG_ROMANEIO WHERE ROMID = 1"_s)),
                  agora);
    });
}

// Traces an order that already has an invoice: the dialog swaps it for NF 900, the inclusion
// stores it as such, and cancelling the load removes what was stored.
TEST(TfrmComposicao, AnInvoicedOrderBecomesItsInvoiceInTheItemsDialog)
{
    Fixture f;
    auto w = f.janela();
    w->NovoExecute();
    Fixture::cabecalho(*w);
    defineExecucaoModalCompo([&f](QDialog &d) {
        auto &ite = dynamic_cast<TfrmCompoItens &>(d);
        ite.cbbTipoDocto->setCurrentIndex(ite.IndiceTipoDocto(u"PD"_s));
        ite.edtDocumento->setText(u"52"_s);
        ite.edtSerie->setText(u"0"_s);
        // The swap happens on leaving the series field, before anything is added. Order 52 is
        // stored with series 1 and is still found with 0 typed here; afterwards the type reads NF
        // and the customer is filled in.
        ite.edtSerieExit();
        EXPECT_EQ(f.boxes.texts().last(), u"Pedido vinculado à Nf: 900"_s);
        EXPECT_EQ(ite.cbbTipoDocto->currentText(), u"NF"_s);
        EXPECT_EQ(ite.edtCliente->text(), u"BOM"_s);
        ite.btnAdicionarClick();
        tarvo::testing::expectFitsClerkScreens(&ite);
        return 0;
    });
    w->actIncluirExecute();
    // The row is in the table although the load has not been saved yet. COD_PED holds the
    // invoice's number, 900 and not 52, once the type is NF.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS WHERE TIPO_DOCTO = 'NF'"
                      " AND COD_PED = 900"_s),
              1);
    // Cancelling the new load takes its documents and its stored header away.
    w->CancelarExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS"_s), 0);
}

TEST(TfrmComposicao, ALoadChosenInTheSearchIsShownWithItsItinerary)
{
    Fixture f;
    // Load 5 has the higher number and no itinerary, so the window opens on it. The "003" and the
    // route's name seen after the search can then come only from load 4.
    f.db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO, ITNCOD, MDFE_SITUACAO) VALUES"
              " (1, 4, '0', 3, 0), (1, 5, '1', NULL, 0)"_s);
    auto w = f.janela();
    ASSERT_TRUE(w->cabecalho().has_value());
    EXPECT_EQ(w->dbeRomId->text(), u"5"_s);
    // Stands in for running the search window: the text is typed, searched for and the hit taken,
    // in that order, as the choice needs a result to work on.
    receivables::TfrmPesqViagem::setExecutor([](receivables::TfrmPesqViagem &busca) {
        busca.edtPesquisa->setText(u"4"_s);
        busca.Pesquisa();
        busca.Escolhe();
    });
    w->PesquisarExecute();
    // The executor is static and the fixture does not reset it, so the test has to do so itself.
    receivables::TfrmPesqViagem::setExecutor(nullptr);
    EXPECT_EQ(receivables::TfrmPesqComposicao::ModoChamada(), u"Composição"_s);
    EXPECT_EQ(w->dbeRomId->text(), u"4"_s);
    EXPECT_EQ(w->edtItnCod->text(), u"003"_s);
    EXPECT_EQ(w->lblItnDes->text(), u"ROTA NORTE"_s);
    EXPECT_TRUE(w->Alterar->isEnabled());
    // ModoChamada gives access to one shared string; left filled, it would carry this test's mode
    // into the next one.
    receivables::TfrmPesqComposicao::ModoChamada().clear();
}

TEST(TfrmComposicao, TheVehicleBringsItsTollVoucherDefaults)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA, CNPJ_FORN_VALEPEDAGIO,"
              " CNPJ_PAGADOR_VALEPEDAGIO) VALUES (1, 2, 'TOCO', 'XYZ9K87', '11222333000181',"
              " '')"_s);
    auto w = f.janela();
    w->NovoExecute();
    // Typed before the vehicle is chosen, to tell a payer that was kept from one that the vehicle
    // brought.
    w->dbeCnpjPagador->setText(u"12345678909"_s);
    w->dblVeiculo->setCurrentIndex(w->dblVeiculo->findData(2));
    EXPECT_TRUE(w->chkValePedagio->isChecked());
    EXPECT_EQ(w->dbeCnpjForn->text(), u"11222333000181"_s);
    // An empty payer on the vehicle keeps the load's.
    EXPECT_EQ(w->dbeCnpjPagador->text(), u"12345678909"_s);
    EXPECT_TRUE(w->dbeCnpjForn->isEnabled());
    // Vehicle 1 has neither number, so the box is unticked and both fields are emptied, the payer
    // typed by hand included. This differs from vehicle 2, whose supplier is filled and only its
    // payer empty.
    w->dblVeiculo->setCurrentIndex(w->dblVeiculo->findData(1));
    EXPECT_FALSE(w->chkValePedagio->isChecked());
    EXPECT_TRUE(w->dbeCnpjForn->text().isEmpty());
    EXPECT_TRUE(w->dbeCnpjPagador->text().isEmpty());
    // Cancelling a new load that stored nothing leaves every other load alone.
    f.db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO) VALUES (1, 1, '0')"_s);
    // Load 1 is written behind the window's back, under the number that the unsaved new load
    // received from the empty table. A cancel that deleted by number alone would take this row
    // with it.
    f.db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
              " COD_FIL, SEQ) VALUES (1, 1, 50, 'PD', '0', 1, 1)"_s);
    w->CancelarExecute();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_ITENS"_s), 1);
}

TEST(TfrmComposicao, AnotherCompanysHighestLoadShowsNothingAndACheckedLoadIsNotAltered)
{
    Fixture f;
    // The highest number, 9, belongs to company 2. The window shows nothing at all in that case;
    // it does not fall back to load 4 of its own company.
    f.db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, SITUACAO, MDFE_SITUACAO) VALUES"
              " (1, 4, '2', 0), (2, 9, '0', 0)"_s);
    auto w = f.janela();
    EXPECT_FALSE(w->cabecalho().has_value());
    EXPECT_TRUE(w->Novo->isEnabled());
    EXPECT_FALSE(w->Alterar->isEnabled());
    // Brings load 4 in directly, since the opening skipped it. Its SITUACAO '2' is what the
    // refusal below reports as already checked, and the window must not enter its altering state.
    w->InstSelectCompo(4);
    w->VerificaDadosComposicao();
    w->AlterarExecute();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Não é permitido alterar este Romaneio\rPorque o Romaneio já foi Conferido"_s);
    EXPECT_FALSE(w->alterando());
}

TEST(TfrmComposicao, AManifestOnlyLoadKeepsItsCteKeysApartFromDocuments)
{
    Fixture f;
    auto w = f.janela();
    w->NovoExecute();
    Fixture::cabecalho(*w);
    // A CT-e access key has 44 digits; a repeated 3 gives the right length without naming a real
    // document.
    w->edtChaveCTe->setText(QString(44, u'3'));
    w->cbbCidadeCTe->setCurrentIndex(w->cbbCidadeCTe->findData(5));
    w->cxbtnAddCvAcessoClick();
    ASSERT_EQ(w->ctes().size(), 1);
    // With a key in the load, documents are refused before the dialog opens, which is why no modal
    // callback is installed here.
    w->actIncluirExecute();
    EXPECT_TRUE(f.boxes.texts().last().startsWith(u"Não é possível inserir Notas Fiscais"_s));
    w->edtUF->setText(u"MG"_s);
    w->cxbtnAddPercursoClick();
    EXPECT_EQ(f.boxes.texts().last(), u"UF não encontrada! Por favor, insira uma UF válida!"_s);
    // One transport key is enough for a save without any document, the counterpart of the refusal
    // in the first test.
    EXPECT_TRUE(w->SalvarExecute());
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO_CTE WHERE ROMID = 1"_s), 1);
}

TEST(TfrmComposicao, ALoadFromABatchTakesItsVehicleItineraryAndOrders)
{
    Fixture f;
    // The batch's rows as the batch closing reads them: order 50, then 52 invoiced as NF 900.
    db::RowSet lote{{u"COD_VEI"_s, u"ITNCOD"_s}, {{1, 3}}};
    // The NF column decides what each order becomes: empty for 50, which stays a PD, and 900 for
    // 52, which enters the load as NF 900 with series 1.
    db::RowSet pedidos{{u"COD_PED"_s, u"COD_DIV"_s, u"SERIE"_s, u"NF"_s, u"COD_FIL_NF"_s},
                       {{50, 1, u"0"_s, QVariant(), QVariant()}, {52, 1, u"1"_s, 900, 1}}};
    // Handed over before the window is built, because a pending batch changes how it opens:
    // altering and searching are hidden.
    EntregaLoteComposicao(LoteDasLinhas(lote, pedidos));
    auto w = f.janela();
    EXPECT_FALSE(w->Alterar->isVisible());
    EXPECT_FALSE(w->Pesquisar->isVisible());
    // The batch supplies the header here instead of the helper. Its itinerary is fixed, so the
    // field and its search button are locked, while the vehicle can still be changed.
    w->NovoExecute();
    EXPECT_EQ(w->dblVeiculo->currentData().toInt(), 1);
    EXPECT_EQ(w->dblMotorista->currentData().toInt(), 2);
    EXPECT_EQ(w->dbePlaca->text(), u"ABC1D23"_s);
    EXPECT_EQ(w->edtItnCod->text(), u"003"_s);
    EXPECT_EQ(w->lblItnDes->text(), u"ROTA NORTE"_s);
    EXPECT_FALSE(w->edtItnCod->isEnabled());
    EXPECT_FALSE(w->btnPesqItinerario->isEnabled());
    EXPECT_TRUE(w->dblVeiculo->isEnabled());

    w->dbeConferente->setText(u"PAULO"_s);
    w->dbeKMIni->setText(u"1500"_s);
    // Fails the test if a dialog appears: the first inclusion has to take its orders from the
    // batch alone.
    defineExecucaoModalCompo([](QDialog &) {
        ADD_FAILURE() << "the batch's orders are added without the dialog";
        return 0;
    });
    w->actIncluirExecute();
    const QList<DocumentoComposicao> &itens = w->itens();
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(itens[0].tipoDocto, u"PD"_s);
    EXPECT_EQ(itens[0].codPed, 50);
    EXPECT_EQ(itens[0].serie, u"0"_s);
    EXPECT_EQ(itens[0].seq, 1);
    EXPECT_EQ(itens[1].tipoDocto, u"NF"_s);
    EXPECT_EQ(itens[1].codPed, 900);
    EXPECT_EQ(itens[1].serie, u"1"_s);
    EXPECT_EQ(itens[1].seq, 2);
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    // The batch is at its end: the next inclusion opens the dialog.
    EXPECT_FALSE(LoteParaComposicao().has_value());
    // With the batch used up, order 51 joins the two documents already there through the normal
    // dialog, giving three.
    f.incluiNoDialogo({51});
    w->actIncluirExecute();
    EXPECT_EQ(w->itens().size(), 3);
    EXPECT_TRUE(w->SalvarExecute());
    EXPECT_EQ(f.db.scalar(u"SELECT COD_VEI FROM LG_ROMANEIO WHERE ROMID = 1"_s).toInt(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT ITNCOD FROM LG_ROMANEIO WHERE ROMID = 1"_s).toInt(), 3);
}

// Needs no database or window: the conversion works on rows in memory, and a missing column is
// reported as an error instead of being read as an empty value.
TEST(TfrmComposicao, ABatchRowWithoutItsColumnsStopsTheHandover)
{
    db::RowSet pedidos{{u"COD_PED"_s, u"COD_DIV"_s}, {{50, 1}}};
    EXPECT_THROW(LoteDasLinhas({}, pedidos), Error);
}

// The order printer is a file of the test's own folder; layout 1.
struct FixtureImpressao : Fixture {
    // Declared above the path that is derived from it. The folder is removed with the fixture, so
    // a printout does not survive into another test.
    QTemporaryDir pasta;
    QString impressora = pasta.filePath(u"LPT1.prn"_s);

    // The base has already filled the tables and the context when this runs. Printing finds the
    // path through the row of user 7, and the TPARAMETROS row is the one that later tests update.
    FixtureImpressao()
    {
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, APELIDO, CFG_PATHPRINTER_PEDIDO)"
                " VALUES (1, 7, 'ANA', ?)"_s,
                {impressora});
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, TIPO_IMP_ROM) VALUES (1, '1')"_s);
    }
    // The fixture sets the path without creating the file, so its existence proves that something
    // was printed. It cannot tell a second print from the first.
    bool impresso() const { return QFile::exists(impressora); }
};

TEST(TfrmComposicaoImpressao, ALoadOfTransportKeysOnlyPrintsNothing)
{
    FixtureImpressao f;
    auto w = f.janela();
    w->NovoExecute();
    Fixture::cabecalho(*w);
    w->edtChaveCTe->setText(QString(44, u'3'));
    w->cbbCidadeCTe->setCurrentIndex(w->cbbCidadeCTe->findData(5));
    w->cxbtnAddCvAcessoClick();
    // The refusal comes before the save that printing would otherwise start, so the load is still
    // a new one afterwards.
    w->actImprimirExecute();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Não é possível imprimir este Romaneio porque não há ítens a serem impressos"_s);
    EXPECT_TRUE(w->incluindo());
    EXPECT_FALSE(f.impresso());
}

TEST(TfrmComposicaoImpressao, AnUnsavedLoadIsSavedInProgressBeforeItPrints)
{
    FixtureImpressao f;
    auto w = f.janela();
    w->NovoExecute();
    Fixture::cabecalho(*w);
    f.incluiNoDialogo({50, 51});
    w->actIncluirExecute();
    // A load of orders only has no stubs.
    f.boxes.answerYes();
    // Saves first, then prints, then deals with the stubs. The yes given beforehand accepts the
    // stubs, and with two orders and no invoice the answer is that there is nothing to generate.
    w->actImprimirExecute();
    EXPECT_EQ(f.boxes.texts().last(),
              u"Não existem registros no romaneio 1 para geração de Canhotos Fiscais"_s);
    EXPECT_FALSE(w->incluindo());
    EXPECT_EQ(f.db.scalar(u"SELECT SITUACAO FROM LG_ROMANEIO WHERE ROMID = 1"_s).toString(),
              u"1"_s);
    ASSERT_TRUE(f.impresso());
    QFile file(f.impressora);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Opened without the text flag, so the line ends are compared as the printer receives them,
    // carriage return included.
    const QByteArray texto = file.readAll();
    EXPECT_TRUE(texto.startsWith(
        "------------------------CONTROLE DE ENTREGAS------------------------N         1\r\n"))
        << texto.left(400).toStdString();
    // Columns have a fixed width: the sequence takes 3 characters, the number 7 and the type 4, so
    // order 50 prints as "50" followed by five blanks.
    EXPECT_TRUE(texto.contains("\r\n1  |50     |PD  |BOM"));
    EXPECT_TRUE(texto.contains("ITINERARIO: ROTA NORTE"));
}

TEST(TfrmComposicaoImpressao, ASaveStoppedByACheckPrintsNothing)
{
    FixtureImpressao f;
    // Makes the crate quantity compulsory; it is set before the window opens, and the field is
    // emptied only after the inclusion so that the save is what stops.
    f.db.exec(u"UPDATE TPARAMETROS SET ROM_QTD_ENG = 'S' WHERE COD_EMP = 1"_s);
    auto w = f.janela();
    w->NovoExecute();
    Fixture::cabecalho(*w);
    f.incluiNoDialogo({50});
    w->actIncluirExecute();
    w->dbeQtdEngSai->clear();
    w->actImprimirExecute();
    EXPECT_EQ(f.boxes.texts().last(), u"Informe a quantidade de Engradados"_s);
    EXPECT_TRUE(w->incluindo());
    EXPECT_FALSE(f.impresso());
    // Filters on the status because an inclusion already writes rows ahead of the save; what must
    // not exist is a load moved on to '1'.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_ROMANEIO WHERE SITUACAO = '1'"_s), 0);
}

TEST(TfrmComposicaoImpressao, TheScreenActionShowsThePreviewOnceAndThenPrints)
{
    FixtureImpressao f;
    std::vector<report::Document> mostrados;
    // Keeps a copy of each document. The vector is captured by reference, so the hook has to be
    // removed before the test ends.
    report::setPreviewHook([&mostrados](const report::Document &d, const QString &) {
        mostrados.push_back(d);
    });
    auto w = f.janela();
    w->NovoExecute();
    Fixture::cabecalho(*w);
    f.incluiNoDialogo({50});
    w->actIncluirExecute();
    f.boxes.answerNo();
    w->actImpTelaExecute();
    report::setPreviewHook({});
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_FALSE(f.impresso());
    // The screen action applies to one run only. The flag is down again, so the ordinary print
    // below goes to the printer file.
    EXPECT_FALSE(w->imprimeTela());
    bool achou = false;
    // Looks for the same text that the printer file holds for the first item, which ties the
    // preview to the printed layout.
    for (const report::Element &e : mostrados[0].pages.at(0).elements)
        achou = achou || e.text.startsWith(u"1  |50     |PD  |BOM"_s);
    EXPECT_TRUE(achou);
    f.boxes.answerNo();
    w->actImprimirExecute();
    EXPECT_TRUE(f.impresso());
}

TEST(TfrmComposicaoImpressao, TheStubsOfTheLoadsInvoicesFollowThePrint)
{
    FixtureImpressao f;
    std::vector<report::Document> mostrados;
    report::setPreviewHook([&mostrados](const report::Document &d, const QString &) {
        mostrados.push_back(d);
    });
    auto w = f.janela();
    w->NovoExecute();
    Fixture::cabecalho(*w);
    defineExecucaoModalCompo([](QDialog &d) {
        auto &ite = dynamic_cast<TfrmCompoItens &>(d);
        ite.cbbTipoDocto->setCurrentIndex(ite.IndiceTipoDocto(u"NF"_s));
        ite.edtDocumento->setText(u"900"_s);
        ite.edtSerie->setText(u"1"_s);
        ite.edtSerieExit();
        ite.btnAdicionarClick();
        return 0;
    });
    w->actIncluirExecute();
    ASSERT_EQ(w->itens().size(), 1);
    f.boxes.answerYes();
    w->actImprimirExecute();
    report::setPreviewHook({});
    EXPECT_TRUE(f.impresso());
    // The load sheet went to the printer file, so the single preview is the stubs report, whose
    // last page totals the one invoice.
    ASSERT_EQ(mostrados.size(), 1u);
    bool total = false;
    for (const report::Element &e : mostrados[0].pages.back().elements)
        total = total || e.text == u"Total de Registros: 1"_s;
    EXPECT_TRUE(total);
}

// The invoice load of the stubs test, printed in a company with a registration layout: the
// registration is asked for first, previewed per invoice and recorded once.
TEST(TfrmComposicaoImpressao, TheDeliveryRegistrationIsOfferedWhenTheCompanyHasLayouts)
{
    FixtureImpressao f;
    // The layout is stored under branch 0 while the invoice belongs to branch 1, and the
    // registration is still offered.
    f.db.exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT)"
              " VALUES (1, 0, 1, 'PADRAO')"_s);
    std::vector<report::Document> mostrados;
    report::setPreviewHook([&mostrados](const report::Document &d, const QString &) {
        mostrados.push_back(d);
    });
    auto w = f.janela();
    w->NovoExecute();
    Fixture::cabecalho(*w);
    defineExecucaoModalCompo([](QDialog &d) {
        auto &ite = dynamic_cast<TfrmCompoItens &>(d);
        ite.cbbTipoDocto->setCurrentIndex(ite.IndiceTipoDocto(u"NF"_s));
        ite.edtDocumento->setText(u"900"_s);
        ite.edtSerie->setText(u"1"_s);
        ite.edtSerieExit();
        ite.btnAdicionarClick();
        return 0;
    });
    w->actIncluirExecute();
    // Answers are used up in the order of the questions: yes to the registration, no to the stubs.
    // Swapped, the preview would be the stubs report.
    f.boxes.answerYes().answerNo();
    w->actImprimirExecute();
    report::setPreviewHook({});
    EXPECT_TRUE(f.impresso());
    ASSERT_EQ(f.boxes.count(), 2);
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Deseja emitir o Registro de Entregas?"_s,
                                            u"Deseja emitir relação de Canhotos Fiscais?"_s}));
    ASSERT_EQ(mostrados.size(), 1u);
    bool titulo = false;
    for (const report::Element &e : mostrados[0].pages.at(0).elements)
        titulo = titulo || e.text == u"REGISTRO DE ENTREGAS"_s;
    EXPECT_TRUE(titulo);
    // Entry 77 is the seeded NF_LANC row of NF 900, so the registration is tied to the invoice's
    // entry and written once.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM LG_REG_ENTREGAS WHERE COD_LANC = 77"_s), 1);
    EXPECT_TRUE(w->StatusBar1->currentMessage().isEmpty());
}

TEST(TfrmComposicaoImpressao, TheBoletoParameterOpensTheLoadsBoletosWindowAfterThePrint)
{
    FixtureImpressao f;
    f.db.exec(u"UPDATE TPARAMETROS SET ROM_BOL_IMP = 'S' WHERE COD_EMP = 1"_s);
    auto w = f.janela();
    w->NovoExecute();
    Fixture::cabecalho(*w);
    f.incluiNoDialogo({50});
    w->actIncluirExecute();
    QString aberto;
    // Replaces the callback of the inclusion, which would throw on this window. The cast to a
    // pointer gives null for any other dialog, so aberto is filled only when the boletos window
    // opens, and then with the load's number.
    defineExecucaoModalCompo([&aberto](QDialog &d) {
        if (auto *b = dynamic_cast<TfrmEmiBolPorRomID *>(&d))
            aberto = b->edtRomID->text();
        return 0;
    });
    f.boxes.answerNo();
    w->actImprimirExecute();
    EXPECT_TRUE(f.impresso());
    EXPECT_EQ(aberto, u"1"_s);
}

} // namespace
