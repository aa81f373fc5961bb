/*
 * Drives the van-loading wizard through its pages as a clerk would and checks the grids, messages
 * and database rows after the steps. The fixture supplies a logged-in user and a database where
 * load 50 holds 10 of product 100 and 6 of product 200. A case usually prepares rows with SQL,
 * builds the window, picks an option on the start page and advances with goNext(). Answers to
 * message boxes are queued before the action that asks for them. The load and batch searches are
 * static hooks, so a case that replaces one also puts it back.
 */
#include "retail/ui/frm_pe_carregamento.h"

#include "framework/core/locale_brasil.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/testing/scripted_messages.h"
#include "retail/tests/van_fixture.h"
#include "retail/ui/entrada_produto_pe.h"
#include "retail/ui/pagina_passos.h"
#include "salesforce/salesforce_schema.h"
#include "salesforce/ui/frm_monitor_distrib.h"
#include "sales/senhas_liberacao.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::retail;
using namespace Qt::StringLiterals;

namespace {

// The van-sales company with user 7 ANA logged in.
struct Carregamento : tarvo::retail::testing::VanFixture {
    // Answers queued here are taken in order by the boxes the window opens, and texts() keeps what
    // was shown until clear(). A case therefore clears it before checking the messages of a new
    // step by index or as a whole list.
    tarvo::testing::ScriptedMessages boxes;

    Carregamento()
    {
        // The context is static and shared by the whole process, so it is emptied first and then
        // filled for this company; the window reads the user's name from it for its greetings and
        // questions.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db());
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = kEmpresa;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = kEmpresa;
        usuario.userCode = 7;
        usuario.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
    }
    ~Carregamento() { db::TRyApplicationContext::ResetForTesting(); }

    // Reads the stored status, not the window's idea of it. The text is trimmed so that comparing
    // with a single letter does not depend on padding in the column.
    QString status(int carga)
    {
        return valor(u"SELECT STATUS FROM PE_CARREGAMENTO WHERE ID_CARREGTO = ?"_s, {carga})
            .toString()
            .trimmed();
    }
    // Batch 70: order 902 (delivered first) needs 6 of product 100, order 901 needs 4.
    void lote70()
    {
        db().exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, SITUACAO) VALUES "
                  "(1, 70, 8, 'A')"_s);
        // SEQ_ENTREGA puts order 902 before 901 although its number is higher, so a test can tell
        // delivery order from number order. Both are for product 100 with nothing checked yet, and
        // 6 + 4 = 10 units complete the batch.
        db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_LOTE, "
                  "SEQ_ENTREGA, SITUACAO) VALUES (1, 901, 1, 2, 70, 2, 'A'), (1, 902, 1, 2, 70, "
                  "1, 'A')"_s);
        db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, "
                  "QTDCONF_FAT, CANCELADO) VALUES (1, 901, 1, '100', 'UN', 4, 0, 'N'), "
                  "(1, 902, 1, '100', 'UN', 6, 0, 'N')"_s);
    }
    // Filters by order number alone and reads one value, which is enough because lote70() gives
    // each order a single item.
    double conferido(int pedido)
    {
        return valor(u"SELECT QTDCONF_FAT FROM PV_PED_ITEM WHERE COD_PED = ?"_s, {pedido})
            .toDouble();
    }
    // "Continuar" on the start page, then the load chosen there (50) on the opening page.
    bool continua(TfrmPECarregamento &w)
    {
        // The window must still be on its start page. Each goNext() runs only if the step before
        // it succeeded, so after a refusal the window stays where it stopped and the recorded
        // boxes tell the caller why.
        w.rdbContinuar->setChecked(true);
        return w.goNext() && w.goNext() && w.currentId() == w.pgConferencia;
    }
    // Performs one read by clicking the add button. A product code such as 200 goes through the
    // bar code field just like a real bar code. The quantity is text, set before the click because
    // the click is what counts it.
    void le(TfrmPECarregamento &w, const QString &codigo, const QString &qtd)
    {
        w.edtCodBarras->setText(codigo);
        w.edtQtd->setText(qtd);
        w.btnAdicionar->click();
    }
};

// Replaces the load search for one test: each call takes the next answer (0 when none left) and
// is counted; the real search comes back at the end, also when the test stops early.
struct PesquisaCarregamentoTrocada {
    // Member initialisers run before the constructor's body, so this copies the search in force
    // before it is replaced. The destructor relies on that copy.
    std::function<int(db::Database &, QWidget *)> anterior =
        TfrmPECarregamento::PesquisaCarregamento();
    QList<int> respostas;
    int chamadas = 0;

    explicit PesquisaCarregamentoTrocada(QList<int> r = {}) : respostas(std::move(r))
    {
        // The function holds a pointer to this object, so the object must not be moved or copied
        // and has to live as long as a window may still search. The cases declare it before the
        // window and delete the window first.
        TfrmPECarregamento::PesquisaCarregamento() = [this](db::Database &, QWidget *) {
            ++chamadas;
            // takeFirst() requires a non-empty list, hence the test. With the answers {0, 50} the
            // first search returns 0, the second 50 and a third 0 again.
            return respostas.isEmpty() ? 0 : respostas.takeFirst();
        };
    }
    ~PesquisaCarregamentoTrocada() { TfrmPECarregamento::PesquisaCarregamento() = anterior; }
};

} // namespace

// The start page lists the loads in progress and routes "Novo" through the opening page, where
// a branch with a load in progress is refused; once it is finished a new load opens on the
// conference page, where a bar code and a product code add ready-delivery units. The summary
// tells what the effectuation will write and asks before it; the effectuation puts the load in
// transit and the handheld distribution page hosts the monitor.
TEST(TfrmPECarregamento, NovoOpensConfersSummarisesAndEffectsTheLoad)
{
    Carregamento f;
    // The hosted handheld monitor reads the sales force's tables.
    salesforce::registerSalesforceSchema();
    // Creates the tables in this fixture's database. It has to follow the registration, so that
    // the sales force's tables are included, and precede the inserts into the PDAS tables below.
    db::applySchema(f.db());
    // The factor of 2 makes one read of this code worth two units of product 100, so the quantity
    // 3 typed further down is counted as 6.
    f.db().exec(u"INSERT INTO CE_PRODUTOS_COD_BARRAS (COD_EMP, COD_PROD, COD_BARRAS, FATOR, UNID)"
                " VALUES (1, 100, '7890000000017', 2, 'UN')"_s);
    // Two handhelds; P02 serves the van branch 5.
    f.db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO, ATIVO) VALUES "
                "(1, 'P01', 'WIN', 'W', 'S'), (1, 'P02', 'WIN', 'W', 'S')"_s);
    // Has to run before seller 91 is inserted: it gives P01 to every seller of the company and
    // would overwrite that seller's P02.
    f.db().exec(u"UPDATE VD_VENDEDOR SET ID_PDA = 'P01' WHERE COD_EMP = 1"_s);
    f.db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ID_PDA) VALUES "
                "(1, 91, 'VENDEDOR VAN', 'P02')"_s);
    f.db().exec(u"INSERT INTO PDAS_FILIAL_ATEND (COD_EMP, ID_PDA, COD_FIL, ORDEM) VALUES "
                "(1, 'P01', 1, 1), (1, 'P02', 5, 1)"_s);
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    // A child widget reports isVisible() as false until its window is shown, so the visibility
    // checks further down mean something only after this call.
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Carregamento - Pronta Entrega ::"_s);
    EXPECT_EQ(w->currentId(), w->pgInicio);
    EXPECT_TRUE(w->rdbNovo->isChecked());
    EXPECT_TRUE(w->stepSubtitle(w->pgInicio)
                    .endsWith(u"ANA, seja bem vindo ao Carregamento da Pronta Entrega!"_s));
    ASSERT_EQ(w->tblAndamento->rowCount(), 1);
    EXPECT_EQ(w->tblAndamento->item(0, 0)->text(), u"50"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_inicio"_s);

    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgAbertura);
    EXPECT_FALSE(w->grpAbrir->isVisible());
    ASSERT_GE(w->cbxFilial->count(), 1);
    // The branch proposed is the van branch 5, the one load 50 belongs to. The vehicle, carrier
    // and itinerary below are already filled without the test typing anything.
    EXPECT_EQ(w->cbxFilial->currentData().toInt(), 5);
    EXPECT_EQ(w->edtVeiculo->text(), u"3 - FIORINO"_s);
    EXPECT_EQ(w->edtTransportadora->text(), u"4 - TRANSPORTES SILVA"_s);
    EXPECT_EQ(w->edtItinerario->text(), u"7 - ROTA NORTE"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_abertura"_s);
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.boxes.texts().value(0), u"Filial Pronta Entrega já possui um carregamento em "
                                         "andamento! Não é possível criar outro!"_s);
    EXPECT_EQ(w->currentId(), w->pgAbertura);

    // The status is changed directly in the database and the page is not reloaded. The next
    // goNext() succeeds all the same, so the check for a load in progress looks at the stored rows
    // at the moment of leaving the page.
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'F' WHERE ID_CARREGTO = 50"_s);
    f.boxes.clear();
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgConferencia) << f.boxes.texts().join(u" | "_s).toStdString();
    // The opening assigns the number, so the test asks the window for it and checks only that it
    // is not the finished load 50. Status 'A' is a load still open.
    const int carga = w->carregamento();
    EXPECT_NE(carga, 50);
    EXPECT_EQ(f.status(carga), u"A"_s);

    f.le(*w, u"7890000000017"_s, u"3"_s); // 3 packs of 2
    // A product code is counted as typed: 4 gives 4,000. The unknown 999999 that follows shows a
    // message and adds no row, so two rows are left.
    f.le(*w, u"200"_s, u"4"_s);
    f.le(*w, u"999999"_s, u"1"_s);
    EXPECT_EQ(f.boxes.texts().value(0), u"Produto não encontrado!"_s);
    // This load is new and starts empty, unlike load 50, so the grid shows just the reads: 3 x 2 =
    // 6,000 and 4,000, with the comma as decimal mark.
    ASSERT_EQ(w->tblProdutos->rowCount(), 2);
    EXPECT_EQ(w->tblProdutos->item(0, 3)->text(), u"6,000"_s);
    EXPECT_EQ(w->tblProdutos->item(1, 3)->text(), u"4,000"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_conferencia"_s);

    f.boxes.clear();
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgResumo);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    const QString resumo = w->memResumo->toPlainText();
    EXPECT_TRUE(resumo.startsWith(u"Confira o que será feito neste carregamento:\n\n\n1º - Será "
                                  "criado um pedido de venda na filial CD: "_s))
        << resumo.toStdString();
    EXPECT_TRUE(resumo.contains(u"3º - Será criado um lançamento de saída na filial CD"_s));
    // No batch was linked to this load, so the summary has no pre-sale part to show.
    EXPECT_FALSE(w->grpResumoPreVenda->isVisible());
    ASSERT_EQ(w->tblResumoProdutos->rowCount(), 2);
    EXPECT_EQ(w->tblResumoProdutos->item(0, 4)->text(), u"6,000"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_resumo"_s);
    // Queued beforehand because the question opens inside goNext(). With No the page is not left
    // and the load stays 'A'; the effectuation runs only after the Yes further down.
    f.boxes.answerNo();
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA, deseja continuar e efetivar os dados conferidos?"_s});
    EXPECT_EQ(f.status(carga), u"A"_s);

    f.boxes.clear();
    f.boxes.answerYes();
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgEfetivar);
    // The step to this page has already run the effectuation when goNext() returns, so the status
    // in the database is 'T' before anything else is clicked.
    EXPECT_EQ(f.status(carga), u"T"_s) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->nextButton()->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_efetivar"_s);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgDistribuicao);
    // qobject_cast gives null when the page hosts no widget or one of another class, and the
    // ASSERT below then stops the case before the pointer is used.
    auto *monitor = qobject_cast<salesforce::TfrmMonitorDistrib *>(w->monitorDistribuicao);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->cbbPda->itemText(0), u"PDA-Todos"_s)
        << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(monitor->cbbPda->currentText(), u"P02 - WIN"_s);
    EXPECT_TRUE(monitor->btnDistribuir->isVisible());
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_distribuicao"_s);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgFim);
    // The window was built on the fixture's database, so it is deleted here, while f is still
    // alive.
    delete w;
}

// "Continuar" with no load in progress stays on the start page; on a load already effected in
// part ("N") the opening goes straight to the effectuation; "Recarga" lists the loads in transit
// only and, with none, the opening page refuses.
TEST(TfrmPECarregamento, ContinuarAndRecargaChooseTheirLoadsOnTheOpeningPage)
{
    Carregamento f;
    // Load 50 is the one load in progress that the fixture brings, so finishing it empties the
    // start list.
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'F' WHERE ID_CARREGTO = 50"_s);
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    EXPECT_EQ(w->tblAndamento->rowCount(), 0);
    w->rdbContinuar->setChecked(true);
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há carregamentos em andamento para continuar! "
                                           "Realize um novo carregamento."_s});
    f.boxes.clear();
    w->rdbRecarga->setChecked(true);
    // With no load in transit the start page still lets "Recarga" through; the refusal comes on
    // leaving the opening page, where the list turns out to be empty.
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->tblAbrir->rowCount(), 0);
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há carregamentos em trânsito para recarga! Volte "
                                           "para tela anterior e inicie um novo carregamento."_s});
    EXPECT_TRUE(ui::Wizard::showsErrorIndicator(w->edtVeiculo));
    ASSERT_TRUE(w->goBack());
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'N' WHERE ID_CARREGTO = 50"_s);
    // The start list was read while load 50 was finished. Reading it again makes the list take in
    // the new status 'N', which counts as in progress.
    w->CarregaAndamento();
    w->rdbContinuar->setChecked(true);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->tblAbrir->rowCount(), 1);
    // Nobody clicked the grid: the row is chosen on entering the page and the fields are filled
    // from it. Column 2 holds the branch that the field repeats.
    EXPECT_EQ(w->edtFilialAbertura->text(), w->tblAbrir->item(0, 2)->text());
    EXPECT_EQ(w->edtVeiculo->text(), u"3 - FIORINO"_s);
    EXPECT_TRUE(w->grpAbrir->isVisible());
    ASSERT_TRUE(w->goNext());
    // The conference and the summary are skipped in a single goNext(), and the load remains number
    // 50 instead of a new one being opened.
    EXPECT_EQ(w->currentId(), w->pgEfetivar);
    EXPECT_EQ(w->carregamento(), 50);
    delete w;
}

// Incomplete van-sales parameters are told at the start and the start page cannot advance.
TEST(TfrmPECarregamento, IncompleteParametersKeepTheStartPage)
{
    Carregamento f;
    // A parameter holding just a space counts as missing, and one such parameter is enough to make
    // the whole set incomplete.
    f.db().exec(u"UPDATE PE_PARAMETROS SET CFOP_ENTRADA_EMB = ' '"_s);
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    // The message is already there when the constructor returns; the window is neither shown nor
    // advanced in this case.
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA, os parâmetros da Pronta Entrega estão incompletos! Verifique os "
                          "mesmos em Pronta Entrega - Parâmetros antes de continuar."_s});
    EXPECT_TRUE(w->stepSubtitle(w->pgInicio)
                    .endsWith(u"\nOs parâmetros da Pronta Entrega estão incompletos! Verifique "
                              "os mesmos em Pronta Entrega - Parâmetros antes de continuar."_s));
    EXPECT_FALSE(w->nextButton()->isEnabled());
    delete w;
}

// "Consultar" opens a load's loading and closing: their documents, the products, the load the
// closing opened and the audits; the counted rows with a divergence reason are red.
TEST(TfrmPECarregamento, ConsultarShowsTheLoadingAndTheClosingWithTheDivergentRowsInRed)
{
    Carregamento f;
    // A fixed moment lets the audit texts be compared literally: the loading on 02/03/2026
    // 08:30:00 and, with addDays(1), the closing on 03/03/2026 at the same time.
    const QDateTime quando(QDate(2026, 3, 2), QTime(8, 30));
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'F', USUARIO_CAD = 'ANA', DATAHORA_CAD = ?, "
                "USUARIO_ENC = 'BETO', DATAHORA_ENC = ? WHERE ID_CARREGTO = 50"_s,
                {quando, quando.addDays(1)});
    // Rows of type 'R' are the closing's counts, beside the loaded quantities of the fixture.
    // Product 100 comes back with 8 of 10 and a reason. Product 200 comes back whole, 2 to the
    // stock and 4 on the vehicle, with no reason.
    f.db().exec(u"INSERT INTO PE_CARREGTO_CONF_PRODUTOS (ID_CARREGTO, COD_PROD, TIPO_ER, UNID, "
                "QTD, QTD_ESTOQUE, QTD_VEICULO, MOTIVO_DIVERGENCIA, USUARIO) VALUES (50, 100, 'R', "
                "'UN', 8, 8, 0, 'QUEBRA', 'BETO'), (50, 200, 'R', 'UN', 6, 2, 4, NULL, 'BETO')"_s);
    // The two documents mirror each other: for the loading ('E') the order is in branch 1 and the
    // entry in branch 5, for the closing ('R') the other way round. The grids below depend on
    // which side each number falls.
    f.db().exec(u"INSERT INTO PE_CARREGTO_DOCTOS (COD_EMP, ID_CARREGTO, TIPO_ER, COD_PED, "
                "COD_DIV_PED, COD_LANC_MOVIM, COD_DIV_LANC_MOVIM) VALUES (1, 50, 'E', 700, 1, 800, "
                "5), (1, 50, 'R', 701, 5, 801, 1)"_s);
    f.db().exec(u"INSERT INTO PE_CARREGTO_ROMANEIO (COD_EMP, ID_CARREGTO, COD_ROM) VALUES "
                "(1, 50, 90)"_s);
    // ID_CARREGTO_ORIGINAL = 50 is what ties load 51 to the closing of load 50 and brings it into
    // the grid of the newly opened load.
    f.db().exec(u"INSERT INTO PE_CARREGAMENTO (ID_CARREGTO, COD_EMP, COD_DIV_PE, DATA, STATUS, "
                "ID_CARREGTO_ORIGINAL) VALUES (51, 1, 5, ?, 'A', 50)"_s,
                {QDateTime(QDate(2026, 3, 3), QTime(0, 0))});
    // Entering the page runs the load search: nothing chosen leaves the page empty; its
    // "Pesquisar" runs it again and load 50 is chosen.
    PesquisaCarregamentoTrocada pesquisa({0, 50});
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    w->rdbConsultar->setChecked(true);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgConsultar);
    EXPECT_EQ(pesquisa.chamadas, 1);
    EXPECT_TRUE(w->edtConsulta->text().isEmpty());
    EXPECT_EQ(w->tblConsProdutos->rowCount(), 0);
    // A number without a stored load returns false. It also runs no search, since the count
    // reaches exactly 2 after the click that follows.
    EXPECT_FALSE(w->ConsultarCarregamento(999));
    w->btnPesqCarregto->click();
    EXPECT_EQ(pesquisa.chamadas, 2);
    EXPECT_EQ(w->edtConsulta->text(), u"50"_s);
    // QTableWidget returns a null item for a cell that was not filled. Turning it into empty text
    // lets a whole row be compared with one list.
    const auto linha = [](QTableWidget *t, int r) {
        QStringList l;
        for (int c = 0; c < t->columnCount(); ++c)
            l << (t->item(r, c) ? t->item(r, c)->text() : QString());
        return l;
    };
    ASSERT_EQ(w->tblConsDoctosCD->rowCount(), 1);
    // Branch 1 and order 700 come from the document row and the final 90 from
    // PE_CARREGTO_ROMANEIO; the cells between them stay empty with the rows inserted here.
    EXPECT_EQ(linha(w->tblConsDoctosCD, 0),
              (QStringList{u"1"_s, u"700"_s, QString(), QString(), QString(), u"90"_s}));
    EXPECT_EQ(linha(w->tblConsDoctosPE, 0), (QStringList{u"800"_s, u"50"_s}));
    EXPECT_EQ(w->tblConsProdutos->rowCount(), 2);
    EXPECT_FALSE(w->grpConsPreVenda->isVisible());
    EXPECT_TRUE(w->lblConsAuditoria->text().contains(u"ANA - 02/03/2026 08:30:00"_s));
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_consultar"_s);
    w->pgcConsultar->setCurrentIndex(1);
    // On the closing's tab the sides are swapped: order 701 appears under the van branch and entry
    // 801 under the centre.
    EXPECT_EQ(linha(w->tblEncDoctosPE, 0).value(0), u"701"_s);
    EXPECT_EQ(linha(w->tblEncDoctosCD, 0), (QStringList{u"801"_s, u"50"_s, u"1"_s}));
    ASSERT_EQ(w->tblEncProdutos->rowCount(), 2);
    // 10,000 is what was loaded; the two 8,000 and the 0,000 after them are the count, its stock
    // part and its vehicle part. The description is taken from the grid itself, so this comparison
    // does not pin it.
    EXPECT_EQ(linha(w->tblEncProdutos, 0),
              (QStringList{u"100"_s, w->tblEncProdutos->item(0, 1)->text(), u"10,000"_s,
                           u"0,000"_s, u"8,000"_s, u"8,000"_s, u"0,000"_s, u"QUEBRA"_s,
                           u"BETO"_s}));
    // The colour belongs to each cell, so every column is checked. Product 100 in row 0 has the
    // reason QUEBRA, while product 200 in row 1 has none and must not be red.
    for (int c = 0; c < w->tblEncProdutos->columnCount(); ++c) {
        EXPECT_EQ(w->tblEncProdutos->item(0, c)->foreground().color(), QColor(Qt::red));
        EXPECT_NE(w->tblEncProdutos->item(1, c)->foreground().color(), QColor(Qt::red));
    }
    ASSERT_EQ(w->tblEncNovo->rowCount(), 1);
    EXPECT_EQ(w->tblEncNovo->item(0, 0)->text(), u"51"_s);
    EXPECT_TRUE(w->lblEncAuditoria->text().contains(u"BETO - 03/03/2026 08:30:00"_s));
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_consultar_encerramento"_s);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgFim);
    delete w;
}

// "Fechar" asks before leaving (No keeps the window) except on the end page, where "Voltar ao
// início" starts again with "Novo" chosen and the loads in progress read again.
TEST(TfrmPECarregamento, FecharAsksAndTheEndPageGoesBackToTheStart)
{
    Carregamento f;
    // Created without answers, so entering the consultation page gets 0 from the search at once
    // instead of opening the real one.
    PesquisaCarregamentoTrocada pesquisa;
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    f.boxes.answerNo();
    EXPECT_FALSE(w->cancel());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA, deseja encerrar o Carregamento da Pronta Entrega?"_s});
    w->rdbConsultar->setChecked(true);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(pesquisa.chamadas, 1);
    // The consultation may be left with no load chosen, which makes it a short way to the end
    // page.
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgFim);
    EXPECT_EQ(w->lblFim->text(),
              u"ANA, obrigado por utilizar o Carregamento da Pronta Entrega - Tarvo!"_s);
    // Changed while the window stands on the end page. The empty start list after "Voltar ao
    // início" therefore proves that the list was read again.
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'C' WHERE ID_CARREGTO = 50"_s);
    w->btnVoltar->click();
    EXPECT_EQ(w->currentId(), w->pgInicio);
    EXPECT_TRUE(w->rdbNovo->isChecked());
    EXPECT_EQ(w->tblAndamento->rowCount(), 0);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgAbertura);
    f.boxes.clear();
    // Jumps to the end page without passing the pages between. The boxes were cleared just before,
    // so an empty record shows that cancel() agreed without asking.
    w->goTo(w->pgFim, false);
    EXPECT_TRUE(w->cancel());
    EXPECT_TRUE(f.boxes.empty());
    delete w;
}

// "Salvar sem efetivar" on the conference and the summary pages goes to the end page: what was
// read stays stored and the load stays open to be continued.
TEST(TfrmPECarregamento, SavingWithoutEffectingKeepsTheReadsAndTheLoadOpen)
{
    // The two buttons must leave the same result, so both rounds share their checks. The fixture
    // is built inside the loop, so the second round starts again from load 50 without reads.
    for (const bool doResumo : {false, true}) {
        SCOPED_TRACE(doResumo ? "resumo" : "conferencia");
        Carregamento f;
        auto *w = new TfrmPECarregamento(f.db(), nullptr);
        w->show();
        ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
        f.le(*w, u"200"_s, u"4"_s);
        if (doResumo) {
            ASSERT_TRUE(w->goNext());
            ASSERT_EQ(w->currentId(), w->pgResumo);
        }
        (doResumo ? w->btnSalvarSemEfetivarResumo : w->btnSalvarSemEfetivar)->click();
        EXPECT_EQ(w->currentId(), w->pgFim);
        EXPECT_EQ(f.status(50), u"A"_s);
        // The 6 units already loaded plus the 4 just read give 10, so the read was stored before
        // any effectuation.
        EXPECT_EQ(f.valor(u"SELECT QTD FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = 50 AND "
                          "COD_PROD = 200"_s)
                      .toDouble(),
                  10.0);
        // No document row for the load shows that the button left everything else undone.
        EXPECT_EQ(f.conta(u"PE_CARREGTO_DOCTOS"_s, u"ID_CARREGTO = 50"_s), 0);
        delete w;
    }
}

// "Cancelar" asks the reason and runs the cancellation on the step page; no reason, no change.
TEST(TfrmPECarregamento, CancelarAsksTheReasonAndCancelsTheLoad)
{
    Carregamento f;
    PesquisaCarregamentoTrocada pesquisa({50});
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->rdbCancelar->setChecked(true);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgCancelar);
    // Unlike the consultation, this page does not search on entry: the grid is empty and the
    // single answer, 50, is still there for "Pesquisar".
    EXPECT_EQ(w->tblCarregamentos->rowCount(), 0);
    w->btnCancelar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe um carregamento antes de continuar!"_s});
    f.boxes.clear();
    w->btnPesquisar->click();
    ASSERT_EQ(w->tblCarregamentos->rowCount(), 1);
    EXPECT_EQ(w->tblCarregamentos->item(0, 1)->text(), u"005 - PE ROTA NORTE"_s);
    // One click opens two boxes, the question and then the prompt for the reason, so both answers
    // are queued together and in that order.
    f.boxes.answerYes().type(u""_s);
    w->btnCancelar->click();
    EXPECT_EQ(f.boxes.texts().value(0),
              u"ANA, deseja realmente cancelar o carregamento de nº 50?"_s);
    EXPECT_EQ(f.status(50), u"A"_s);
    EXPECT_EQ(w->currentId(), w->pgCancelar);
    f.boxes.answerYes().type(u"desistência"_s);
    w->btnCancelar->click();
    // The cancellation borrows the effectuation's page; operacao() is what tells the two apart.
    EXPECT_EQ(w->currentId(), w->pgEfetivar);
    EXPECT_EQ(f.status(50), u"C"_s) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->operacao(), TfrmPECarregamento::Operacao::Cancelamento);
    // The grid is on the page already left, yet its row shows the new status, so the cancellation
    // also refreshes it.
    EXPECT_EQ(w->tblCarregamentos->item(0, 3)->text(), u"Cancelado"_s);
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgFim);
    delete w;
}

// A load whose batch has pre-sale orders asks with what happens to them; No changes nothing.
TEST(TfrmPECarregamento, CancellingALoadWithPreSaleOrdersSaysWhatHappensToThem)
{
    Carregamento f;
    f.lote70();
    // Links the batch by writing the row directly, so that the window finds the load already tied
    // to it and no batch search is needed.
    f.db().exec(u"INSERT INTO PE_CARREGTO_LOTE_PRE_VENDA (COD_EMP, ID_CARREGTO, COD_LOTE) VALUES "
                "(1, 50, 70)"_s);
    PesquisaCarregamentoTrocada pesquisa({50});
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->rdbCancelar->setChecked(true);
    ASSERT_TRUE(w->goNext());
    w->btnPesquisar->click();
    // One answer is enough: the text about the pre-sale orders takes the place of the plain
    // question, as the list below with a single message shows.
    f.boxes.answerNo();
    w->btnCancelar->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"ANA, o carregamento de nº 50 está vinculado a um lote com pedidos de "
                          "pré-venda. Deseja continuar? Pedidos abertos terão sua conferência "
                          "limpa e os pedidos faturados não sofrerão alteração."_s});
    EXPECT_EQ(f.status(50), u"A"_s);
    EXPECT_EQ(w->currentId(), w->pgCancelar);
    delete w;
}

// "Pesquisar" on the cancellation page opens the load search; a cancelled or finished load, or
// one whose boarding invoice is authorised, is refused and the page keeps no load.
TEST(TfrmPECarregamento, PesquisarOnTheCancellationAdmitsOnlyALoadThatMayBeCancelled)
{
    // The statements of a case run in order before its window is built. The last case needs both
    // rows: NF_LANC holds invoice 123 with its protocol under entry 9001, and PE_CARREGTO_NFE ties
    // that entry to load 50. Its status 'T' differs from the 'C' and 'F' refused above it.
    const struct Caso {
        const char *nome;
        QStringList sql;
        QString recusa; // empty: admitted
    } casos[] = {
        {"open", {}, QString()},
        {"cancelled",
         {u"UPDATE PE_CARREGAMENTO SET STATUS = 'C' WHERE ID_CARREGTO = 50"_s},
         u"Carregamento nº 50 já está cancelado! Impossível continuar!"_s},
        {"finished",
         {u"UPDATE PE_CARREGAMENTO SET STATUS = 'F' WHERE ID_CARREGTO = 50"_s},
         u"Carregamento nº 50 está finalizado! Impossível continuar!"_s},
        {"authorised boarding invoice",
         {u"UPDATE PE_CARREGAMENTO SET STATUS = 'T' WHERE ID_CARREGTO = 50"_s,
          u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, FLAG, NFE_PROTOCOLO_NFE) "
          "VALUES (1, 1, 9001, 123, 'I', '135260000000001')"_s,
          u"INSERT INTO PE_CARREGTO_NFE (COD_EMP, ID_CARREGTO, COD_DIV, COD_LANC, TIPO_ER) "
          "VALUES (1, 50, 1, 9001, 'E')"_s},
         u"Carregamento está vinculado a NF 123"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Carregamento f;
        for (const QString &sql : c.sql)
            f.db().exec(sql);
        // The first answer chooses load 50. The 0 is used just by the admitted case, which
        // searches a second time and chooses nothing.
        PesquisaCarregamentoTrocada pesquisa({50, 0});
        auto *w = new TfrmPECarregamento(f.db(), nullptr);
        w->rdbCancelar->setChecked(true);
        ASSERT_TRUE(w->goNext());
        w->btnPesquisar->click();
        EXPECT_EQ(pesquisa.chamadas, 1);
        if (c.recusa.isEmpty()) {
            EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
            ASSERT_EQ(w->tblCarregamentos->rowCount(), 1);
            EXPECT_EQ(w->tblCarregamentos->item(0, 0)->text(), u"50"_s);
            tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_cancelar"_s);
            // Nothing chosen the second time: the page keeps no load.
            w->btnPesquisar->click();
        } else {
            ASSERT_EQ(f.boxes.count(), 1);
            // The expected texts give only the beginning of the message, which may go on after it.
            EXPECT_TRUE(f.boxes.last().text.startsWith(c.recusa)) << f.boxes.last().text.toStdString();
        }
        // Holds for both branches: a refused load did not enter the grid, and the admitted one was
        // taken out by the search that ended without a choice.
        EXPECT_EQ(w->tblCarregamentos->rowCount(), 0);
        delete w;
    }
}

// A batch chosen with "Lote..." is linked to the load; a read of 12 where its orders need 10
// completes them and the other 2 go to the vehicle's ready-delivery row.
TEST(TfrmPECarregamento, ABatchLinkedTakesTheReadBeforeTheVehicle)
{
    Carregamento f;
    f.db().exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, SITUACAO) VALUES "
                "(1, 70, 8, 'A')"_s);
    f.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_LOTE, "
                "SEQ_ENTREGA, SITUACAO) VALUES (1, 901, 1, 2, 70, 2, 'A'), (1, 902, 1, 2, 70, 1, "
                "'A')"_s);
    f.db().exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, "
                "QTDCONF_FAT, CANCELADO) VALUES (1, 901, 1, '100', 'UN', 4, 0, 'N'), "
                "(1, 902, 1, '100', 'UN', 6, 0, 'N')"_s);
    // The batch search is a static hook, so the function in force is kept here and put back at the
    // end. The replacement captures nothing and depends on no variable of this case.
    const auto anterior = TfrmPECarregamento::PesquisaLote();
    TfrmPECarregamento::PesquisaLote() = [](db::Database &, QWidget *) { return 70; };
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w->carregamento(), 50);
    // The batch is linked by the click itself: the search returns 70, and both lote() and the
    // field show it before anything is read.
    w->btnLote->click();
    EXPECT_EQ(w->lote(), 70) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->edtCodLote->text(), u"70"_s);
    // The read completes the batch: the clerk is offered the vehicle's products next.
    f.boxes.answerYes();
    f.le(*w, u"100"_s, u"12"_s);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Conferência de produtos Pré-Venda completa! Deseja realizar "
                          "conferência de produtos para a Pronta Entrega?"_s});
    // Accepting the offer puts the ready delivery ahead of the pre-sale orders; until then the
    // orders take the reads first.
    EXPECT_FALSE(w->preVendaPrimeiro());
    // Summed over both orders: of the 12 units read, 902 takes 6 and 901 takes 4, and neither goes
    // beyond what it asked for.
    EXPECT_EQ(f.valor(u"SELECT SUM(QTDCONF_FAT) FROM PV_PED_ITEM WHERE COD_PED IN (901, 902)"_s)
                  .toDouble(),
              10.0);
    // The vehicle's row held 10 before the read and gets just the 2 units the orders left over,
    // which makes 12,000.
    EXPECT_EQ(w->tblProdutos->item(0, 3)->text(), u"12,000"_s);
    TfrmPECarregamento::PesquisaLote() = anterior;
    delete w;
}

// With orders without stock blocked, a read beyond the centre's stock asks the release password:
// the right one adds the read, a wrong one is told and Cancel adds nothing.
TEST(TfrmPECarregamento, AReadBeyondTheStockAsksTheReleasePassword)
{
    Carregamento f;
    // The password is defined in capitals and typed in small letters for the first read, which
    // must still be accepted.
    sales::DefineSenhaLiberacao(f.db(), sales::SenhaLiberacao::EstoqueZerado, u"SEGREDO"_s);
    f.db().exec(u"UPDATE VD_PARAMETRO SET BLOQ_PED_ESTQ_ZER = 'S'"_s);
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
    f.boxes.type(u"segredo"_s);
    f.le(*w, u"200"_s, u"500"_s);
    ASSERT_EQ(f.boxes.asked().size(), 1) << f.boxes.texts().join(u" | "_s).toStdString();
    // The 6 units already loaded plus the 500 released: 506,000 in the row of product 200.
    EXPECT_EQ(w->tblProdutos->item(1, 3)->text(), u"506,000"_s);
    f.boxes.clear();
    // Two answers are needed because a wrong password is followed by another prompt, which Cancel
    // then ends. The error is therefore the message at index 1, after the first prompt, and the
    // row stays at 506,000.
    f.boxes.type(u"X"_s).cancelInput();
    f.le(*w, u"200"_s, u"500"_s);
    EXPECT_EQ(f.boxes.texts().value(1), u"Senha inválida"_s)
        << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->tblProdutos->item(1, 3)->text(), u"506,000"_s);
    delete w;
}

// "Recarga" on a load in transit: the vehicle's grid shows what should still be on it (loaded
// before less sold) and what the recharge adds; the summary lists only the added quantities and
// what is read is effected as a recharge document.
TEST(TfrmPECarregamento, RecargaShowsTheCurrentAndTheAddedQuantitiesAndEffectsTheRecharge)
{
    Carregamento f;
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'T' WHERE ID_CARREGTO = 50"_s);
    // Marks the loaded quantity as carried before the recharge. The grid can then keep the 10
    // units of product 100 apart from the 5 that are read now.
    f.db().exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD_CARREG_ANT = QTD WHERE "
                "ID_CARREGTO = 50"_s);
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    w->rdbRecarga->setChecked(true);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->tblAbrir->rowCount(), 1);
    EXPECT_EQ(w->grpAbrir->title(), u"Selecione o carregamento que deseja recarregar "_s);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgConferencia);
    EXPECT_EQ(w->operacao(), TfrmPECarregamento::Operacao::Recarga);
    EXPECT_TRUE(w->lblNotaRecarga->isVisible());
    ASSERT_EQ(w->tblProdutos->columnCount(), 5);
    EXPECT_EQ(w->tblProdutos->horizontalHeaderItem(3)->text(), u"Quantidade Atual"_s);
    EXPECT_EQ(w->tblProdutos->horizontalHeaderItem(4)->text(), u"Quantidade da Recarga"_s);
    f.le(*w, u"100"_s, u"5"_s);
    ASSERT_GE(w->tblProdutos->rowCount(), 1);
    // The read does not touch the current quantity: 10 stays in column 3 and the 5 appears only in
    // column 4, instead of a total of 15.
    EXPECT_EQ(w->tblProdutos->item(0, 3)->text(), u"10,000"_s);
    EXPECT_EQ(w->tblProdutos->item(0, 4)->text(), u"5,000"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_recarga"_s);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgResumo);
    EXPECT_TRUE(w->memResumo->toPlainText().contains(
        u"onde será negativado o estoque dos produtos conferidos com a QUANTIDADE DA "
        "RECARGA."_s));
    // An ordinary load's summary goes on to a third numbered step, as the first case checks; a
    // recharge must not announce it.
    EXPECT_FALSE(w->memResumo->toPlainText().contains(u"3º"_s));
    // Product 200 is still on the vehicle but nothing was added to it, so it does not appear in
    // the summary.
    ASSERT_EQ(w->tblResumoProdutos->rowCount(), 1);
    EXPECT_EQ(w->tblResumoProdutos->item(0, 4)->text(), u"5,000"_s);
    f.boxes.clear();
    f.boxes.answerYes();
    ASSERT_TRUE(w->goNext());
    // The recharge leaves its trace in a document table of its own, while the status remains 'T'
    // because the load was already in transit.
    EXPECT_EQ(f.conta(u"PE_CARREGTO_RECARGA_DOCTOS"_s, u"ID_CARREGTO = 50"_s), 1)
        << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.status(50), u"T"_s);
    EXPECT_TRUE(w->nextButton()->isEnabled());
    delete w;
}

// The code's product, or the search's choice with no code, fills the entry (description, unit,
// factor, box, bar code) and proposes one unit; an unknown code or no choice clears it. A
// product found so is added with the quantity typed and becomes the grid's current row.
TEST(TfrmPECarregamento, TheProductSearchFillsTheEntryAndAddsWhatIsTyped)
{
    // An escolha of -1 expects no search, since a code was typed. With 0 the search opens and
    // nothing is chosen, and any other number is the product chosen. A null mensagem expects no
    // box at all.
    const struct {
        const char *codigo;
        int escolha; // the search's answer, -1 when it must not open
        const char *codProd, *descricao, *codBarras, *qtd;
        const char16_t *mensagem;
    } casos[] = {
        {"100", -1, "100", "ARROZ TIPO 1 5KG", "7890000000100", "1,000", nullptr},
        {"", 200, "200", "FEIJAO CARIOCA 1KG", "", "1,000", nullptr},
        {"", 0, "", "", "", "", nullptr},
        {"999", -1, "", "", "", "", u"Produto não encontrado!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.escolha));
        Carregamento f;
        // Gives product 100 a bar code, the factor 6 and the box quantity 12, which the entry must
        // show as 6,00 and 12,00 further down.
        f.db().exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7890000000100', FATOR = 6, PE_QTD = 12"
                    " WHERE COD_PROD = 100"_s);
        auto *w = new TfrmPECarregamento(f.db(), nullptr);
        int pesquisas = 0;
        // This search belongs to the window, not to the class, so nothing has to be put back. It
        // refers to pesquisas and c, which both outlive the window deleted at the end of the
        // round.
        w->pesquisaProduto = [&] {
            ++pesquisas;
            return c.escolha;
        };
        w->show();
        ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
        w->edtCodProd->setText(QString::fromLatin1(c.codigo));
        w->btnPesqProd->click();
        EXPECT_EQ(pesquisas, c.escolha >= 0 ? 1 : 0);
        EXPECT_EQ(f.boxes.texts(),
                  c.mensagem ? QStringList{QString::fromUtf16(c.mensagem)} : QStringList{});
        EXPECT_EQ(w->edtCodProd->text(), QString::fromLatin1(c.codProd));
        EXPECT_EQ(w->entrada->edtDescricao->text(), QString::fromLatin1(c.descricao));
        EXPECT_EQ(w->edtCodBarras->text(), QString::fromLatin1(c.codBarras));
        EXPECT_EQ(w->edtQtd->text(), QString::fromLatin1(c.qtd));
        if (c.escolha == 200) {
            EXPECT_EQ(w->tblProdutos->currentRow(), 1);
        }
        // Comparing through std::string compares the characters; two plain char pointers would be
        // compared by address.
        if (c.codProd == std::string("100")) {
            EXPECT_EQ(w->entrada->edtFator->text(), u"6,00"_s);
            EXPECT_EQ(w->entrada->edtPadraoEnc->text(), u"12,00"_s);
            EXPECT_EQ(w->tblProdutos->currentRow(), 0);
            tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_produto"_s);
            // The product's factor is 6, yet 2 typed here takes the row from 10 to 12,000: with a
            // product code the quantity is in units and is not multiplied.
            w->edtQtd->setText(u"2"_s);
            w->btnAdicionar->click();
            EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
            EXPECT_EQ(w->tblProdutos->item(0, 3)->text(), u"12,000"_s);
            // A successful add empties the entry, so the next product starts without the old
            // description.
            EXPECT_TRUE(w->edtCodProd->text().isEmpty());
            EXPECT_TRUE(w->entrada->edtDescricao->text().isEmpty());
        }
        delete w;
    }
}

// The code takes digits only and the quantity digits and the comma.
TEST(TfrmPECarregamento, TheEntryTakesOnlyDigitsInTheCodeAndTheCommaInTheQuantity)
{
    Carregamento f;
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
    // Characters that are not allowed are dropped one by one and the rest close up: "12a-3" leaves
    // 123, and in "1.5,25x" the point and the x go, leaving 15,25.
    const struct {
        QLineEdit *campo;
        const char *digitado, *fica;
    } casos[] = {
        {w->edtCodProd, "12a-3", "123"},
        {w->edtQtd, "1.5,25x", "15,25"},
    };
    for (const auto &c : casos) {
        c.campo->clear();
        c.campo->setFocus();
        // Typed as key events, because setText() would put the text in without going through the
        // field's key handling.
        QTest::keyClicks(c.campo, QString::fromLatin1(c.digitado));
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.fica)) << c.digitado;
    }
    delete w;
}

namespace {

// Judges the whole row by the background of its first cell. The row must exist and that cell be
// filled, as item() returns null otherwise.
bool verde(QTableWidget *t, int linha)
{
    return t->item(linha, 0)->background().color() == kCorConferido;
}

} // namespace

// Checking order by order: the batch's orders in delivery order beside the current order's
// items; a read beyond the item is refused whole, a completed order passes the reads to the
// next open one, and the last one offers the vehicle's products. F4 on an order clears its
// checking, after which "Próximo" asks for the whole batch.
TEST(TfrmPECarregamento, PerOrderTheReadsFillTheCurrentOrderAndF4ClearsIt)
{
    Carregamento f;
    f.lote70();
    // The value 1 changes the checking from the whole batch to order by order, which porPedido()
    // confirms after the window is built.
    f.db().exec(u"UPDATE PE_PARAMETROS SET TIPO_CONF_PRE_VENDA = 1"_s);
    const auto anterior = TfrmPECarregamento::PesquisaLote();
    TfrmPECarregamento::PesquisaLote() = [](db::Database &, QWidget *) { return 70; };
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w->porPedido());
    w->btnLote->click();
    ASSERT_EQ(w->tblPedidos->rowCount(), 2);
    EXPECT_TRUE(w->tblPedidos->isVisible());
    // Order 902 comes first because its SEQ_ENTREGA is 1, and the item grid beside it shows its 6
    // units.
    EXPECT_EQ(w->tblPedidos->item(0, 0)->text(), u"902"_s);
    EXPECT_EQ(w->grpPreVenda->title(), u"1º - Pré-Venda"_s);
    ASSERT_EQ(w->tblPreVenda->rowCount(), 1);
    EXPECT_EQ(w->tblPreVenda->item(0, 3)->text(), u"6,000"_s);

    // One unit more than the 6 of order 902. The excess is not passed on to order 901 or to the
    // vehicle: the read is rejected and the checked quantity stays 0.
    f.le(*w, u"100"_s, u"7"_s);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Quantidade lida ultrapassa a quantidade solicitada no pedido 902."_s});
    EXPECT_EQ(f.conferido(902), 0);
    f.boxes.clear();
    f.le(*w, u"100"_s, u"6"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(verde(w->tblPedidos, 0));
    EXPECT_EQ(w->tblPedidos->currentRow(), 1); // on to the open order 901
    // The item grid has followed the selection to order 901, whose item has nothing checked yet.
    EXPECT_FALSE(verde(w->tblPreVenda, 0));
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_por_pedido"_s);
    f.boxes.answerYes();
    f.le(*w, u"100"_s, u"4"_s);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Conferência de pedidos Pré-Venda completa! Deseja realizar "
                          "conferência de produtos para a Pronta Entrega?"_s});
    EXPECT_FALSE(w->preVendaPrimeiro());
    // The number in the titles shows the priority: the batch had "1º" before, and the ready
    // delivery takes it over after the Yes.
    EXPECT_EQ(w->grpProntaEntrega->title(), u"1º - Pronta Entrega"_s);
    EXPECT_EQ(w->tblProdutos->item(0, 3)->text(), u"10,000"_s); // the orders took it all

    f.boxes.clear();
    // F4 acts on the current row, so order 901 is selected first. No keeps its 4 checked units;
    // Yes brings them to 0 and leaves the 6 of order 902 alone.
    w->tblPedidos->setCurrentCell(1, 0);
    f.boxes.answerNo();
    QTest::keyClick(w->tblPedidos, Qt::Key_F4);
    EXPECT_EQ(f.conferido(901), 4);
    f.boxes.answerYes();
    QTest::keyClick(w->tblPedidos, Qt::Key_F4);
    EXPECT_EQ(f.boxes.texts().value(1), u"Deseja limpar a conferência de todos os produtos do "
                                        "pedido 901 da Pré Venda?"_s);
    EXPECT_EQ(f.conferido(901), 0);
    EXPECT_EQ(f.conferido(902), 6);
    EXPECT_FALSE(verde(w->tblPedidos, 1));
    f.boxes.clear();
    // The last order was complete a moment ago, but clearing 901 opened it again, so the page
    // refuses to go on.
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Realize a conferência de todos os pedidos antes de continuar!"_s});
    TfrmPECarregamento::PesquisaLote() = anterior;
    delete w;
}

// Per batch: F4 on a batch product clears its checking; "Limpar Lote" unlinks the batch (No
// keeps it). F4 on a ready-delivery row carried over from a closing restores what was carried;
// on another row it removes it, and with no row left "Próximo" refuses.
TEST(TfrmPECarregamento, F4AndLimparLoteClearWhatWasCheckedAndRead)
{
    Carregamento f;
    f.lote70();
    const auto anterior = TfrmPECarregamento::PesquisaLote();
    TfrmPECarregamento::PesquisaLote() = [](db::Database &, QWidget *) { return 70; };
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
    w->btnLote->click();
    // The parameter for checking by order is not set in this case, so the batch is checked as a
    // whole and the list of orders stays hidden.
    EXPECT_FALSE(w->tblPedidos->isVisible());
    f.le(*w, u"100"_s, u"3"_s);
    // Both orders ask for product 100 and share one row here. The 3 units read fill part of the 10
    // needed, and column 4 shows what is checked.
    ASSERT_EQ(w->tblPreVenda->rowCount(), 1);
    EXPECT_EQ(w->tblPreVenda->item(0, 4)->text(), u"3,000"_s);
    w->tblPreVenda->setCurrentCell(0, 0);
    f.boxes.answerYes();
    QTest::keyClick(w->tblPreVenda, Qt::Key_F4);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Deseja limpar a conferência do produto 100 - ARROZ "
                                           "TIPO 1 5KG da Pré Venda?"_s});
    // Order 902 is first in delivery, so it is the order to look at for the 3 units; after F4
    // nothing of them remains.
    EXPECT_EQ(f.conferido(902), 0);
    EXPECT_EQ(w->tblPreVenda->item(0, 4)->text(), u"0,000"_s);

    f.boxes.clear();
    f.boxes.answerNo();
    w->btnLimparLote->click();
    EXPECT_EQ(w->lote(), 70);
    f.boxes.answerYes();
    w->btnLimparLote->click();
    EXPECT_EQ(f.boxes.texts().value(1), u"ANA, deseja remover o lote do carregamento e limpar a "
                                        "conferência de seus pedidos?"_s);
    // A lote() of 0 means that no batch is linked. The row tying the load to batch 70 is gone too,
    // and the product grid is empty.
    EXPECT_EQ(w->lote(), 0);
    EXPECT_EQ(f.conta(u"PE_CARREGTO_LOTE_PRE_VENDA"_s), 0);
    EXPECT_EQ(w->tblPreVenda->rowCount(), 0);

    f.boxes.clear();
    // Makes product 100 look as if 4 units had been carried over from a closing. F4 then takes the
    // row from 10 back to 4,000 instead of removing it, although the grid was not reloaded after
    // this change.
    f.db().exec(u"UPDATE PE_CARREGTO_CONF_PRODUTOS SET QTD_ORIGEM = 4 WHERE COD_PROD = 100"_s);
    w->tblProdutos->setCurrentCell(0, 0);
    f.boxes.answerYes();
    QTest::keyClick(w->tblProdutos, Qt::Key_F4);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Produto 100 - ARROZ TIPO 1 5KG incluso no Carregamento através de "
                          "fechamento anterior, quantidade permanecerá com a informada como "
                          "restante (4,000). \rANA, confirma a operação ?"_s});
    EXPECT_EQ(w->tblProdutos->item(0, 3)->text(), u"4,000"_s);
    f.boxes.clear();
    // With the carried row still in place at index 0, row 1 is product 200. It has no carried
    // quantity, so F4 removes it and one row is left.
    w->tblProdutos->setCurrentCell(1, 0);
    f.boxes.answerYes();
    QTest::keyClick(w->tblProdutos, Qt::Key_F4);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Deseja remover o produto 200 - FEIJAO CARIOCA 1KG da Pronta "
                          "Entrega?"_s});
    EXPECT_EQ(w->tblProdutos->rowCount(), 1);
    // F4 cannot empty the grid, because product 100 falls back to its carried 4 units. The rows
    // are deleted in the database and the grid is read again to reach the state without products.
    f.db().exec(u"DELETE FROM PE_CARREGTO_CONF_PRODUTOS WHERE ID_CARREGTO = 50"_s);
    w->CarregaProdutos();
    f.boxes.clear();
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Inclua ao menos um produto na Pronta Entrega para continuar!"_s});
    TfrmPECarregamento::PesquisaLote() = anterior;
    delete w;
}

// "Resumo da Conferência" prints the orders' checked items under each order and then the
// vehicle's products; "Relatório de Separação" lists the vehicle's products to be counted.
TEST(TfrmPECarregamento, TheSummaryAndTheSeparationListPrintAsBandReports)
{
    Carregamento f;
    f.lote70();
    // Checking by order is set so that the summary prints the items under the order they belong
    // to.
    f.db().exec(u"UPDATE PE_PARAMETROS SET TIPO_CONF_PRE_VENDA = 1"_s);
    f.db().exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'MERCADO BOM LTDA' WHERE COD_CLI = 2"_s);
    const auto anterior = TfrmPECarregamento::PesquisaLote();
    TfrmPECarregamento::PesquisaLote() = [](db::Database &, QWidget *) { return 70; };
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
    w->btnLote->click();
    // Completes order 902 and leaves 901 open; both must be named in the printed summary.
    f.le(*w, u"100"_s, u"6"_s);
    const report::Document resumo = w->RelatorioResumo();
    const QString r = report::dumpPages(resumo);
    // Each text has to occur somewhere in the dumped pages; their order on the paper is not
    // checked. The 6,000 is what was checked for order 902 and the 10,000 the vehicle's quantity
    // of product 100.
    for (const QString &t :
         {u"Pronta Entrega - Resumo Carregamento"_s, u"Usuário Emissão   : ANA"_s,
          u"Filial : 005-"_s, u"Data   : 02-03-2026"_s, u"Carregamento      : 50"_s,
          u"Pedido: 902   Cliente : MERCADO BOM LTDA"_s, u"Pedido: 901"_s, u"6,000"_s,
          u"Pronta Entrega"_s, u"FEIJAO CARIOCA 1KG"_s, u"10,000"_s})
        EXPECT_TRUE(r.contains(t)) << t.toStdString() << "\n" << r.toStdString();
    const report::Document separacao = w->RelatorioSeparacao();
    const QString s = report::dumpPages(separacao);
    EXPECT_TRUE(s.contains(u"Contagem"_s)) << s.toStdString();
    EXPECT_TRUE(s.contains(u"ARROZ TIPO 1 5KG"_s));
    // The separation list leaves out the orders, although a batch is linked, and does not print
    // the loaded 10,000 beside the product to be counted.
    EXPECT_FALSE(s.contains(u"Pedido:"_s));
    EXPECT_FALSE(s.contains(u"10,000"_s));
    for (const auto &[nome, d] : {std::pair{u"pe_carregamento_resumo_impresso"_s, &resumo},
                                  std::pair{u"pe_carregamento_separacao_impressa"_s, &separacao}}) {
        // Five pixels for each millimetre, the same scale that is passed to paintPage(). A page
        // 210 mm wide would give an image of 1050 pixels; with two different scales the drawing
        // would not fit the image.
        QImage img(int(d->setup.widthMm * 5), int(d->setup.heightMm * 5), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved, as a QImage should not
            // be used elsewhere while a painter is active on it.
            QPainter p(&img);
            report::paintPage(p, d->pages[0], 5.0);
        }
        tarvo::testing::salvaFoto(img, nome);
    }
    TfrmPECarregamento::PesquisaLote() = anterior;
    delete w;
}

// A product's own bar code read with Enter: the box code proposes the box and the unit code its
// factor (1 without one), counted at once; with CONF_COD_BARRAS 'S' the clerk types it.
TEST(TfrmPECarregamento, AProductsBarCodeProposesItsQuantity)
{
    // The box code adds 12 to the 10 loaded and gives 22,000; the unit code adds its factor 6 and
    // gives 16,000. After a counted read the quantity field is back at 1. With 'S' nothing is
    // added and the proposed 12,000 waits in the field.
    const struct {
        const char *codigo;
        const char *confCodBarras;
        double acrescimo; // added to product 100's 10 loaded
        const char *qtdProposta;
    } casos[] = {
        {"17890000000100", "N", 12, "1"},
        {"7890000000100", "N", 6, "1"},
        {"7890000000200", "N", 0, "1"}, // product 200 gets 1
        {"17890000000100", "S", 0, "12,000"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.confCodBarras);
        Carregamento f;
        f.db().exec(u"UPDATE CE_PRODUTOS SET PROCODBARPE = '17890000000100', PROCODBAR = "
                    "'7890000000100', FATOR = 6, PE_QTD = 12 WHERE COD_PROD = 100"_s);
        // A factor of 0 is the case without one: the read must count a single unit, taking product
        // 200 from 6 to 7, and not zero.
        f.db().exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '7890000000200', FATOR = 0 WHERE "
                    "COD_PROD = 200"_s);
        f.db().exec(u"UPDATE PE_PARAMETROS SET CONF_COD_BARRAS = ?"_s,
                    {QString::fromLatin1(c.confCodBarras)});
        auto *w = new TfrmPECarregamento(f.db(), nullptr);
        w->show();
        ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
        w->edtCodBarras->setText(QString::fromLatin1(c.codigo));
        // The Enter key is what triggers this read, so the case types the code itself instead of
        // using le(), which sets a quantity and clicks the button.
        QTest::keyClick(w->edtCodBarras, Qt::Key_Return);
        EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(w->tblProdutos->item(0, 3)->text(),
                  localeBrasil().toString(10 + c.acrescimo, 'f', 3));
        const bool produto200 = std::string(c.codigo) == "7890000000200";
        EXPECT_EQ(w->tblProdutos->item(1, 3)->text(), produto200 ? u"7,000"_s : u"6,000"_s);
        EXPECT_EQ(w->edtQtd->text(), QString::fromLatin1(c.qtdProposta));
        delete w;
    }
}

// With a batch linked the summary names it with its itinerary and vehicle above its orders.
TEST(TfrmPECarregamento, TheSummaryNamesTheLinkedBatchItsItineraryAndVehicle)
{
    Carregamento f;
    f.lote70();
    // Only the vehicle is missing from the batch that lote70() writes; its itinerary is already
    // there.
    f.db().exec(u"UPDATE VD_LOTE_CADPED SET COD_VEI = 3 WHERE COD_LOTE = 70"_s);
    const auto anterior = TfrmPECarregamento::PesquisaLote();
    TfrmPECarregamento::PesquisaLote() = [](db::Database &, QWidget *) { return 70; };
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    ASSERT_TRUE(f.continua(*w)) << f.boxes.texts().join(u" | "_s).toStdString();
    w->btnLote->click();
    ASSERT_EQ(w->lote(), 70);
    // The 10 units complete the batch, which brings up the offer to go on with the vehicle's
    // products. It is declined, and the page can still be left.
    f.boxes.answerNo();
    f.le(*w, u"100"_s, u"10"_s);
    ASSERT_TRUE(w->goNext()) << f.boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w->currentId(), w->pgResumo);
    EXPECT_TRUE(w->grpResumoLote->isVisible());
    EXPECT_EQ(w->grpResumoLote->title(), u"Lote Digitação"_s);
    // Itinerary 8 is the batch's own, while the load's is 7, so the summary cannot have taken it
    // from the load.
    EXPECT_EQ((QStringList{w->edtResumoLote->text(), w->edtResumoItinerario->text(),
                           w->edtResumoVeiculo->text()}),
              (QStringList{u"70"_s, u"8 - ROTA DO LOTE"_s, u"3 - FIORINO"_s}));
    EXPECT_EQ(w->tblResumoPreVenda->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_resumo_lote"_s);
    TfrmPECarregamento::PesquisaLote() = anterior;
    delete w;
}

// "Consultar detalhes" on the cancellation page consults the chosen load without the search and
// offers the way back; a cancelled load shows who cancelled it instead.
TEST(TfrmPECarregamento, ConsultarDetalhesConsultsTheChosenLoadAndGoesBackToTheCancellation)
{
    Carregamento f;
    // One answer for each click on "Pesquisar". After the first round one must be left and after
    // the second none, which shows that the consultation did not take any.
    PesquisaCarregamentoTrocada pesquisa({50, 50});
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    w->rdbCancelar->setChecked(true);
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgCancelar);
    w->btnConsultarDetalhes->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe um carregamento antes de continuar!"_s});
    EXPECT_EQ(w->currentId(), w->pgCancelar);
    for (const QString &situacao : {u"A"_s, u"C"_s}) {
        SCOPED_TRACE(situacao.toStdString());
        // The load has to be open when it is searched, because this page refuses a cancelled one.
        // The status under test is written only after it was chosen.
        f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'A' WHERE ID_CARREGTO = 50"_s);
        w->btnPesquisar->click();
        ASSERT_EQ(w->tblCarregamentos->rowCount(), 1);
        // Cancelled since it was chosen (as after "Cancelar Carregamento").
        f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = ?, USUARIO_CANC = 'BETO' WHERE "
                    "ID_CARREGTO = 50"_s,
                    {situacao});
        w->btnConsultarDetalhes->click();
        ASSERT_EQ(w->currentId(), w->pgConsultar);
        EXPECT_EQ(w->edtConsulta->text(), u"50"_s);
        EXPECT_TRUE(w->lblConsultaCabecalho->text().contains(u"PE ROTA NORTE"_s));
        EXPECT_FALSE(w->btnPesqCarregto->isVisible());
        EXPECT_EQ(pesquisa.respostas.size(), situacao == u"A"_s ? 1 : 0)
            << "the consultation runs no search of its own";
        const bool cancelado = situacao == u"C"_s;
        EXPECT_EQ(w->btnVoltarCancelamentoCar->isVisible(), !cancelado);
        EXPECT_EQ(w->lblConsAuditoriaCanc->isVisible(), cancelado);
        if (cancelado) {
            EXPECT_TRUE(w->lblConsAuditoriaCanc->text().contains(u"BETO"_s));
            ASSERT_TRUE(w->goNext());
            EXPECT_EQ(w->currentId(), w->pgFim);
            // The cancelled load offers no way back to the cancellation page, so this round
            // finishes at the end page and the steps below do not apply to it.
            break;
        }
        tarvo::testing::expectFitsClerkScreens(w, u"pe_carregamento_detalhes_cancelar"_s);
        w->btnVoltarCancelamentoCar->click();
        ASSERT_EQ(w->currentId(), w->pgCancelar);
        EXPECT_FALSE(w->btnVoltarCancelamentoCar->isVisible());
    }
    delete w;
}

// "Ajuda" on every page and F1 open this window's help.
TEST(TfrmPECarregamento, AjudaAndF1OpenTheWindowsHelp)
{
    Carregamento f;
    PesquisaCarregamentoTrocada pesquisa;
    QStringList ajudas;
    // Takes the place of running the help window modally, so nothing waits for a user. It writes
    // to the local list by reference and is therefore removed again with an empty function before
    // the case ends.
    TfrmTemplateAjuda::setModalRunner(
        [&](TfrmTemplateAjuda &ajuda) { ajudas << ajuda.helpKey(); });
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    w->show();
    // F1 is sent to the window itself, so the case first makes it active and waits until it really
    // is.
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    for (const int pagina : {w->pgInicio, w->pgCancelar, w->pgConsultar, w->pgFim}) {
        w->goTo(pagina, false);
        EXPECT_TRUE(w->button(QWizard::HelpButton)->isVisible()) << pagina;
        w->button(QWizard::HelpButton)->click();
    }
    QTest::keyClick(w, Qt::Key_F1);
    TfrmTemplateAjuda::setModalRunner({});
    // One entry for each of the four pages' buttons and one for F1, five in all and with the same
    // key.
    EXPECT_EQ(ajudas, QStringList(5, u"TfrmPECarregamento"_s));
    delete w;
}

// A start list that cannot be read is told; an opening that cannot be saved is told, keeps the
// page and its "Próximo" until the start is passed again.
TEST(TfrmPECarregamento, FailedReadsAndSavesOfTheStartAndTheOpeningAreTold)
{
    Carregamento f;
    // Finishes load 50 so that the opening further down is not refused because of a load in
    // progress and gets as far as saving.
    f.db().exec(u"UPDATE PE_CARREGAMENTO SET STATUS = 'F' WHERE ID_CARREGTO = 50"_s);
    // With the table renamed, the query made by the constructor fails while the rows stay intact.
    // The name is put back before the wizard goes on.
    f.db().exec(u"ALTER TABLE PE_CARREGAMENTO RENAME TO PE_CARREGAMENTO_FORA"_s);
    auto *w = new TfrmPECarregamento(f.db(), nullptr);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.startsWith(
        u"ERRO ao consultar carregamentos em andamento!\nMsg.Original: "_s));
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(w->tblAndamento->rowCount(), 0);
    f.db().exec(u"ALTER TABLE PE_CARREGAMENTO_FORA RENAME TO PE_CARREGAMENTO"_s);
    f.boxes.clear();
    w->show();
    ASSERT_TRUE(w->goNext());
    ASSERT_EQ(w->currentId(), w->pgAbertura);
    {
        // Writes to PE_CARREGAMENTO fail with this text while the object lives. The block ends
        // right after the attempt, so the later one can save.
        tarvo::testing::FalhaAoGravar falha(f.db(), u"PE_CARREGAMENTO"_s, u"disco cheio"_s);
        EXPECT_FALSE(w->goNext());
    }
    ASSERT_EQ(f.boxes.count(), 1) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"ERRO ao salvar abertura do lote no banco de "
                                               "dados! Não é possível continuar!\nMsg.Original: "_s));
    EXPECT_TRUE(f.boxes.last().text.contains(u"disco cheio"_s));
    EXPECT_EQ(w->currentId(), w->pgAbertura);
    EXPECT_FALSE(w->nextButton()->isEnabled());
    // Only load 50 is stored, so the failed opening left no row behind.
    EXPECT_EQ(f.conta(u"PE_CARREGAMENTO"_s), 1);
    // After the failure "Próximo" is disabled, so the same page cannot simply be tried again.
    // Going back and entering it once more enables the button, and the opening then succeeds.
    ASSERT_TRUE(w->goBack());
    ASSERT_TRUE(w->goNext());
    EXPECT_TRUE(w->nextButton()->isEnabled());
    ASSERT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), w->pgConferencia);
    delete w;
}
