// The loading conferences of open and invoiced loads and their label search: a batch looked up,
// readings by product, package and weight label, the label a reading needs, a finished batch,
// the scanner-only box, and the search's checks and sorting.

#include "barcode/ui/frm_busca_etq_codebar.h"
#include "barcode/ui/frm_codebar_conf_car.h"

#include "barcode/expedicao/tests/expedicao_fixture.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/ui/scanner_input_guard.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::kEtiqueta1306;

namespace {

// Adds the signed-in user, the company and the parameter rows to the shared shipping data. The
// message boxes are called mensagens here because caixas is already a function of the base, which
// the tests call with an order number.
struct ConfCarFixture : tarvo::testing::ExpedicaoFixture {
    tarvo::testing::ScriptedMessages mensagens;
    ConfCarFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextUserData user;
        user.userCode = 5;
        user.companyCode = 1;
        user.name = u"ANA CONFERENTE"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 1, 'MATRIZ', 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP) VALUES (1)"_s);
        db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV) VALUES (1, 1)"_s);
    }
    // Runs before the base part and its database are destroyed, so the context does not keep a
    // pointer to a database that is gone.
    ~ConfCarFixture() { db::TRyApplicationContext::ResetForTesting(); }

    // Opens a window of type W and loads a batch. W is built without being given a database, so it
    // depends on the connection the fixture put in the context. PesquisaLote is called directly
    // because setText does not emit editingFinished. The unique_ptr owns the window, hence
    // deletion on close is switched off; otherwise closing it would lead to a second delete.
    template <typename W> std::unique_ptr<W> abre(int lote)
    {
        auto w = std::make_unique<W>();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->edtLote->setText(QString::number(lote));
        w->PesquisaLote();
        return w;
    }
    // Stands in for the scanner: puts the code in the box and processes it at once. It takes the
    // common base class, so it serves the windows for open and for invoiced loads alike.
    static void le(TfrmCodeBarConfCar &w, const QString &leitura)
    {
        w.edtLeitura->setText(leitura);
        w.ProcessaLeitura();
    }
};

} // namespace

TEST(TfrmCodeBarConfCarAbe, ABatchsOrdersAndTheirReadings)
{
    ConfCarFixture f;
    auto w = f.abre<TfrmCodeBarConfCarAbe>(77);
    EXPECT_EQ(w->windowTitle(), u":: Conferência de Pedidos - Carregamento ::"_s);
    EXPECT_EQ(w->edtItinerario->text(), u"ROTA NORTE"_s);
    EXPECT_EQ(w->edtVeiculo->text(), u"BAU 3/4"_s);
    ASSERT_EQ(w->grdPedidos->rowCount(), 1);
    ASSERT_EQ(w->grdProdutos->rowCount(), 2);
    EXPECT_FALSE(w->edtEtiqueta->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_conf_car_abe"_s);

    f.le(*w, u"17891234567892"_s); // a package of 6
    f.le(*w, u"17891234567892"_s); // 12: still fits exactly
    f.le(*w, u"17891234567892"_s);
    EXPECT_EQ(f.mensagens.texts().value(0),
              u"Quantidade lida superior a quantidade restante para conferência do item."_s);
    // The third package would make 18, so it is refused whole and the count stays at 12.
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 12);
    // A weight label of the second product: "2" + 001400 + 02,250 kg.
    f.le(*w, u"200140002250"_s);
    EXPECT_DOUBLE_EQ(f.conferido(9001, 2), 2.25);
    // Fourteen digits, two more than the weight label before it, which match no product of the
    // order. The outcome is read from the last-product label.
    f.le(*w, u"2001400022501"_s + u"9"_s);
    EXPECT_EQ(w->lblUltimoProduto->text(), u"Produto não relacionado no pedido selecionado."_s);
    // Two accepted packages and one weight label; the two refused readings leave no record.
    EXPECT_EQ(f.caixas(9001), 3);
    EXPECT_EQ(w->grdProdutos->item(0, 8)->text(), u"ITEM CONFERIDO"_s);

    // F12 clears the current product after the question.
    f.mensagens.answerYes();
    w->grdProdutos->setCurrentCell(1, 0);
    QTest::keyClick(w->grdProdutos, Qt::Key_F12);
    EXPECT_DOUBLE_EQ(f.conferido(9001, 2), 0);
}

// The load's volume labels list its orders by their numbers on a company of thousands of orders
// never analysed, in the first run's plan and in the reused one, and analysed: beside the
// company, every index led by it costs alike for the list, and the shallowest would walk the
// company's orders.
TEST(TfrmCodeBarConfCarAbe, TheLoadsLabelsListItsOrdersByTheirNumbers)
{
    ConfCarFixture f;
    // Orders 1 to 3000 join the fixture's 9001 in the same company, so walking the company's
    // orders would show in the plan as a scan of a large table.
    f.db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000)"
              " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO)"
              " SELECT 1, I, 1, 40, 'F' FROM N"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET VOLUME = '2' WHERE COD_EMP = 1 AND COD_PED = 9001"_s);
    auto w = f.abre<TfrmCodeBarConfCarAbe>(77);
    ASSERT_EQ(w->grdPedidos->rowCount(), 1);
    // Replaces the output of the volume labels, so the click runs its statements without printing.
    w->saidaVolumes = [](const auto &, int) {};
    db::StatementRecorder gravador;
    // Attached after the batch is loaded and detached right after the click, so that the recording
    // holds the statements of the label run alone.
    f.db.setStatementRecorder(&gravador);
    w->btnEtiquetas->click();
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(f.mensagens.texts().value(f.mensagens.texts().size() - 1),
              u"Processo de impressão de Etiquetas de Volume finalizado !"_s);
    std::vector<db::RecordedStatement> lista;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM PV_PEDIDO WHERE"_s) && st.sql.contains(u"COD_PED IN"_s))
            lista.push_back(st);
    // Exactly one statement must match. Were the text of the query to change, an empty list would
    // let both plan checks below pass without checking anything.
    ASSERT_EQ(lista.size(), 1u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db, lista, tarvo::testing::LargeTables(),
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "orders by their numbers, never analysed");
    // The statistics are updated between the two checks; done earlier, the first would no longer
    // see a database that was never analysed.
    db::updateStatistics(f.db);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansOfBigTables(f.db, lista, tarvo::testing::PlanRuns::AlsoGeneric),
        "orders by their numbers, analysed");
}

TEST(TfrmCodeBarConfCarAbe, ALabelIsAskedForAndAFinishedBatchIsReadOnly)
{
    ConfCarFixture f;
    // Written before the window opens, since the visibility of the label box is checked right
    // after loading.
    f.db.exec(u"UPDATE TPARAMETROS SET HAB_CODEBAR_CONF_ABE = 'S', CTRL_SLD_ETQCODEBAR = 'S'"_s);
    auto w = f.abre<TfrmCodeBarConfCarAbe>(77);
    EXPECT_TRUE(w->edtEtiqueta->isVisible());
    f.le(*w, u"7891234567895"_s);
    EXPECT_EQ(f.mensagens.texts().value(0), u"Informe a Etiqueta ZodeZev para conferência!"_s);
    // The refused reading must leave no record; after the label is given, the same code is
    // accepted and counts as the first.
    EXPECT_EQ(f.caixas(9001), 0);
    w->edtEtiqueta->setText(kEtiqueta1306);
    // Filling the box does not check the label, so the check is called by hand.
    w->ConfereEtiqueta();
    f.le(*w, u"7891234567895"_s);
    EXPECT_EQ(f.caixas(9001), 1);
    EXPECT_DOUBLE_EQ(f.saldoEtiqueta(), 4);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_conf_car_abe_etiqueta"_s);

    f.db.exec(u"UPDATE VD_LOTE_CADPED SET USR_FIN_CAR = 'BETO', DT_FIN_CAR = '2024-03-12 09:00:00'"
              " WHERE COD_LOTE = 77"_s);
    // The batch is finished straight in the database, behind the first window, so a second window
    // is opened to load its new state.
    auto fim = f.abre<TfrmCodeBarConfCarAbe>(77);
    EXPECT_TRUE(fim->carregamentoFinalizado());
    EXPECT_FALSE(fim->edtLeitura->isEnabled());
    EXPECT_FALSE(fim->btnFinaliza->isEnabled());
    EXPECT_EQ(fim->lblFinalizado->text(), u"Finalizado dia: 12/03/2024 09:00:00. Pelo usuário: BETO"_s);
}

TEST(TfrmCodeBarConfCarAbe, LooseOrdersWithTheEndBeforeTheStartAreRefused)
{
    ConfCarFixture f;
    // Loose orders have no batch number, so the window is built here instead of through abre.
    auto w = std::make_unique<TfrmCodeBarConfCarAbe>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->rbAvulsos->setChecked(true);
    EXPECT_TRUE(w->grpAvulsos->isVisible());
    w->dtInicial->setDate(QDate(2024, 3, 13));
    w->dtFinal->setDate(QDate(2024, 3, 12));
    w->PesquisaPedidosAvulsos();
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"A data inicial não pode ser maior que a data final!"_s});
    // Equal dates are a valid range of one day: 13/03 to 13/03 finds the one order.
    w->dtInicial->setDate(QDate(2024, 3, 13));
    w->dtFinal->setDate(QDate(2024, 3, 13));
    w->PesquisaPedidosAvulsos();
    EXPECT_EQ(w->grdPedidos->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_conf_car_avulsos"_s);
}

TEST(TfrmCodeBarConfCarFat, OnlyClosedBatchesAndTheScannerOnlyBox)
{
    ConfCarFixture f;
    // The scanner setting is stored before any window opens, so that the guard is already active
    // when it is first looked at.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET COLET_OBRIGA_USO_COLETOR = 'S', COLET_TEMPO_DIGITACAO = 80"_s);
    auto aberto = f.abre<TfrmCodeBarConfCarFat>(77);
    // Batch 77, which the window for open loads accepts, is reported as not found here; batch 78
    // is the closed one.
    EXPECT_EQ(f.mensagens.texts(), QStringList{u"Lote não encontrado."_s});
    auto w = f.abre<TfrmCodeBarConfCarFat>(78);
    ASSERT_EQ(w->grdPedidos->rowCount(), 1);
    ASSERT_NE(w->guardaLeitor(), nullptr);
    EXPECT_TRUE(w->guardaLeitor()->ativo());
    EXPECT_FALSE(w->grpAvulsos->isVisible());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_codebar_conf_car_fat"_s);
    // A package within the tolerance above the quantity is taken here (5,8 + 10 %).
    f.db.exec(u"UPDATE PV_PED_ITEM SET QTD = 5.8 WHERE COD_PED = 9002"_s);
    f.le(*w, u"17891234567892"_s);
    EXPECT_DOUBLE_EQ(f.conferido(9002, 1), 6);
    // With 10 % tolerance the limit is 5.8 x 1.1 = 6.38. The package of 6 fits, but one more unit
    // makes 7 and is refused.
    f.le(*w, u"213060015007"_s); // a weight code counts one unit
    // last() is needed because the message about batch 77 is still first in the list.
    EXPECT_EQ(f.mensagens.texts().last(), u"Quantidade lida superior a quantidade restante para conferência do item."_s);
    EXPECT_DOUBLE_EQ(f.conferido(9002, 1), 6);
}

TEST(TfrmBuscaEtqCodeBar, TheFiltersChecksAndTheTitleSort)
{
    ConfCarFixture f;
    // A second label of product 1306, so that there are two rows whose order can change.
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD, COD_ETIQUETA,"
              " QTD, SITUACAO, DT_VALIDADE) VALUES (1, 1, '000000123', 1, 6, 1306, 'B', 2, 'A', '2024-04-01')"_s);
    TfrmBuscaEtqCodeBar busca(f.db);
    busca.show();
    EXPECT_EQ(busca.windowTitle(), u":: Pesquisa Etiquetas ZodeZev ::"_s);
    // An empty recusa marks a case that must pass. The last one shows that equal first and last
    // products are accepted.
    const struct {
        QString loteIni, loteFim, prodIni, prodFim;
        QString recusa;
    } casos[] = {
        {u"00000"_s, u"000000123"_s, QString(), QString(), u"Código do Lote Inicial inválido!\rObs.: Sempre 9 Caracteres"_s},
        {u"000000200"_s, u"000000123"_s, QString(), QString(), u"Lote Inicial menor que o Final!"_s},
        {QString(), QString(), u"0"_s, u"10"_s, u"Informe o Código do Produto Inicial."_s},
        {QString(), QString(), u"10"_s, u"10"_s, QString()},
    };
    for (const auto &c : casos) {
        f.mensagens.clear();
        // A filter is ticked exactly when its first value is given, so each case tries one filter
        // with the other switched off.
        busca.chkLote->setChecked(!c.loteIni.isEmpty());
        busca.edtLoteIni->setText(c.loteIni);
        busca.edtLoteFim->setText(c.loteFim);
        busca.chkProduto->setChecked(!c.prodIni.isEmpty());
        busca.edtProdIni->setText(c.prodIni);
        busca.edtProdFim->setText(c.prodFim);
        EXPECT_EQ(busca.ValidaFiltros(), c.recusa.isEmpty()) << c.recusa.toStdString();
        // value(0) yields an empty string when there was no message, so this line also checks that
        // an accepted case stays silent.
        EXPECT_EQ(f.mensagens.texts().value(0), c.recusa);
    }
    busca.ProdutoInicial(1306);
    busca.actLocalizarExecute();
    ASSERT_EQ(busca.grdEtiquetas->rowCount(), 2);
    EXPECT_EQ(busca.grdEtiquetas->item(0, 8)->text(), kEtiqueta1306); // by validity first
    tarvo::testing::expectFitsClerkScreens(&busca, u"frm_busca_etq_codebar"_s);
    // Sorting by a column puts B first; asking for the same column again reverses the order.
    busca.OrdenaPorColuna(7);
    EXPECT_EQ(busca.grdEtiquetas->item(0, 8)->text(), u"B"_s);
    busca.OrdenaPorColuna(7);
    EXPECT_EQ(busca.grdEtiquetas->item(0, 8)->text(), kEtiqueta1306);
    QTest::keyClick(busca.grdEtiquetas, Qt::Key_Return);
    EXPECT_EQ(busca.EtiquetaEscolhida(), kEtiqueta1306);

    // Enter on an empty result closes with nothing.
    TfrmBuscaEtqCodeBar vazia(f.db);
    vazia.show();
    vazia.ProdutoInicial(10);
    vazia.actLocalizarExecute();
    QTest::keyClick(vazia.grdEtiquetas, Qt::Key_Return);
    EXPECT_FALSE(vazia.isVisible());
    EXPECT_EQ(vazia.EtiquetaEscolhida(), QString());
}
