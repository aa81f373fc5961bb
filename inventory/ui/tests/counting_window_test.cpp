#include "inventory/ui/frm_transacao_avulsa_contagem.h"

#include "framework/report/page_dump.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "inventory/ui/frm_avancar_ciclo_contagem_inventario.h"
#include "inventory/ui/frm_locais_inventario.h"
#include "inventory/ui/frm_transacao_avulsa_contagem_print.h"
#include "stock/tests/counting_app_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::inventory;
using namespace Qt::StringLiterals;
using counting_test::CountingFixture;
using counting_test::Inventario;
using tarvo::testing::ScriptedMessages;

namespace {

struct WindowFixture : CountingFixture {
    ScriptedMessages boxes;
    explicit WindowFixture(bool rights = true)
    {
        db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL,"
                  " HAB_CONT_RETRO_MES_ATUAL) VALUES (1, 7, 'Maria Souza', 'MARIA', 'N', 'S')"_s);
        if (rights)
            db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                      " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Estoques', 11, 3, 'S', 'S', 'S')"_s);
    }
    std::unique_ptr<TfrmTransacaoAvulsaContagem> window()
    {
        auto w = std::make_unique<TfrmTransacaoAvulsaContagem>(db());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->newConnection = [this] {
            auto connection = t.openAnother();
            connection->setFixedClock(manual_tx_test::kNow);
            return connection;
        };
        return w;
    }
    // The window on one stored count, in edit.
    std::unique_ptr<TfrmTransacaoAvulsaContagem> editing(int number)
    {
        auto w = window();
        w->edtTxtPesquisa->setText(QString::number(number));
        w->PesquisaTransacoes(true);
        w->actAlterarExecute();
        return w;
    }
};

TEST(CountingWindow, NewInventoryRunShowsThePanelWithAdvanceAndStatusOnlyAfterTheFirstSave)
{
    WindowFixture f;
    auto w = f.window();
    w->actNovoExecute();
    EXPECT_TRUE(w->editando());
    EXPECT_EQ(w->pgcItens->currentWidget(), w->tsItensInventario);
    EXPECT_EQ(w->transacao().header.value(u"FILTRO_TIPO_MERCADORIA"_s).toString(), u";1"_s);
    EXPECT_EQ(w->transacao().mode(), u"D"_s);
    EXPECT_FALSE(w->btnAvancarCiclo->isEnabled());
    EXPECT_FALSE(w->btnStatusContagem->isEnabled());
    EXPECT_TRUE(w->btnLocais->isEnabled());
    EXPECT_TRUE(w->btnItensInventario->isEnabled());
    EXPECT_FALSE(w->edtData->isEnabled());
    // No branch yet: nothing to count.
    EXPECT_EQ(w->lblStatus->text(), u"Não definido"_s);
    EXPECT_EQ(w->lblTotal->text(), u"0"_s);

    w->cbxFilial->setCurrentIndex(w->cbxFilial->findData(1));
    w->edtApelido->setText(u"GERAL"_s);
    w->cbxTipoInventario->setCurrentIndex(w->cbxTipoInventario->findData(u"T"_s));
    ASSERT_TRUE(w->actSalvarExecute()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    const int number = w->transacao().number();
    EXPECT_GT(number, 0);
    EXPECT_EQ(f.header(number, "TIPO_CONTAGEM_COLETOR").toString(), u"T"_s);
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_LOCAIS_INVENTARIO", number), 1);

    w->actAlterarExecute();
    EXPECT_TRUE(w->btnAvancarCiclo->isEnabled());
    EXPECT_TRUE(w->btnStatusContagem->isEnabled());
    EXPECT_FALSE(w->cbxTipoInventario->isEnabled());
    EXPECT_FALSE(w->btnItensInventario->isEnabled()); // total inventory
    EXPECT_EQ(w->lblStatus->text(), u"Contagem não iniciada"_s);
    EXPECT_EQ(w->lblLabelStatus1->text(), u"Ciclo de contagem:"_s);
    EXPECT_EQ(w->lblStatus1->text(), u"1/3"_s);
    EXPECT_EQ(w->btnAvancarCiclo->text(), u"Avancar Ciclo de Contagem"_s);
}

TEST(CountingWindow, WithoutTheRightNothingIsCreatedAlteredOrDeleted)
{
    WindowFixture f(false);
    f.count(8, 1, QDate(2026, 3, 10), {{10, 2}});
    auto w = f.editing(8);
    EXPECT_FALSE(w->editando());
    w->actNovoExecute();
    EXPECT_FALSE(w->editando());
    EXPECT_FALSE(w->actNovo->isVisible());
    w->actExcluirExecute(); // no confirmation is even asked
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA", 8), 1);
    EXPECT_EQ(f.boxes.count(), 0);
}

TEST(CountingWindow, WithoutTheCountingApplicationNewIsAPlainCount)
{
    WindowFixture f;
    f.db().exec(u"UPDATE CE_PARAMETRO SET CONT_INVENT_USA_CONFERENCIA = 'N'"_s);
    auto w = f.window();
    w->actNovoExecute();
    EXPECT_EQ(w->pgcItens->currentWidget(), w->tsItensNormal);
    EXPECT_TRUE(w->transacao().mode().isEmpty());
    EXPECT_FALSE(w->cbxTipoInventario->isEnabled());
    EXPECT_TRUE(w->edtData->isEnabled());
    // A plain count needs a product.
    w->cbxFilial->setCurrentIndex(w->cbxFilial->findData(1));
    EXPECT_FALSE(w->actSalvarExecute());
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text,
              u"MARIA, há erros no preenchimento dos campos:\r\n - Adicione ao menos um produto"
              " para a transação de Contagem"_s);
    f.boxes.clear();
    w->edtCodProd->setText(u"10"_s);
    w->edtCodProdExit();
    w->edtQtd->setText(u"4"_s);
    w->btnSalvarItemClick();
    w->edtCodProd->setText(u"10"_s);
    w->edtCodProdExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"O Produto 10 já foi adicionado."_s});
    ASSERT_TRUE(w->actSalvarExecute()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA_ITEM", w->transacao().number()), 1);
}

// The editor open on a cell of the item grid.
QLineEdit *cellEditor(TfrmTransacaoAvulsaContagem &w, int row, int column)
{
    return qobject_cast<QLineEdit *>(w.grdItens->indexWidget(w.grdItens->model()->index(row, column)));
}

QString cellText(TfrmTransacaoAvulsaContagem &w, int row, int column)
{
    return w.grdItens->model()->index(row, column).data().toString();
}

constexpr int kQtd = 2;
constexpr int kCusto = 9;

TEST(CountingWindow, ItemButtonsFollowTheBrowseAndEntryStates)
{
    WindowFixture f;
    f.db().exec(u"UPDATE CE_PARAMETRO SET CONT_INVENT_USA_CONFERENCIA = 'N'"_s);
    f.count(6, 1, manual_tx_test::kNow.date(), {{10, 9}});
    auto w = f.window();
    const auto browse = [&w] {
        return w->btnAdicionar->isEnabled() && w->btnEditarItem->isEnabled() &&
               w->btnExcluirItem->isEnabled() && w->btnProcessar->isEnabled() &&
               !w->btnSalvarItem->isEnabled() && !w->btnCancelarItem->isEnabled();
    };
    const auto entry = [&w] {
        return !w->btnAdicionar->isEnabled() && !w->btnEditarItem->isEnabled() &&
               !w->btnExcluirItem->isEnabled() && !w->btnProcessar->isEnabled() &&
               w->btnSalvarItem->isEnabled() && w->btnCancelarItem->isEnabled();
    };
    w->actNovoExecute();
    EXPECT_TRUE(browse());
    EXPECT_FALSE(w->edtCodProd->isEnabled());
    w->cbxFilial->setCurrentIndex(w->cbxFilial->findData(1));
    w->btnAdicionarClick();
    EXPECT_TRUE(entry());
    EXPECT_TRUE(w->edtCodProd->isEnabled());
    EXPECT_TRUE(w->edtQtd->isEnabled());
    w->edtCodProd->setText(u"11"_s);
    w->edtCodProdExit();
    w->edtQtd->setText(u"2,5"_s);
    w->btnSalvarItemClick();
    EXPECT_TRUE(browse());
    EXPECT_FALSE(w->edtCodProd->isEnabled());
    EXPECT_TRUE(w->edtCodProd->text().isEmpty());
    ASSERT_EQ(w->transacao().items.size(), 1);
    EXPECT_DOUBLE_EQ(w->transacao().items.at(0).quantity, 2.5);
    w->btnAdicionarClick();
    w->btnCancelarItemClick();
    EXPECT_TRUE(browse());
    // Editar keeps the entry edits shut: the row is edited in the grid.
    w->btnEditarItemClick();
    EXPECT_TRUE(entry());
    EXPECT_FALSE(w->edtCodProd->isEnabled());
    EXPECT_NE(cellEditor(*w, 0, kQtd), nullptr);
    w->actCancelarExecute();
    EXPECT_FALSE(w->btnAdicionar->isEnabled());
    EXPECT_FALSE(w->btnSalvarItem->isEnabled());
    EXPECT_EQ(w->linhaEmEdicao(), -1);
    // The stored count: editing starts again in browse state.
    w->edtTxtPesquisa->setText(u"6"_s);
    w->PesquisaTransacoes(true);
    w->actAlterarExecute();
    EXPECT_TRUE(browse());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

TEST(CountingWindow, QuantityAndCostAreEditedInTheGrid)
{
    WindowFixture f;
    f.db().exec(u"UPDATE CE_PARAMETRO SET CONT_INVENT_USA_CONFERENCIA = 'N'"_s);
    f.count(6, 1, manual_tx_test::kNow.date(), {{10, 9}, {11, 3}});
    auto w = f.editing(6);
    ASSERT_TRUE(w->editando());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmTransacaoAvulsaContagem-itens"_s);
    QAbstractItemModel *model = w->grdItens->model();
    // Editar on the second row opens its quantity; the typed text takes the field's places.
    w->grdItens->setCurrentIndex(model->index(1, 0));
    w->btnEditarItemClick();
    EXPECT_EQ(w->linhaEmEdicao(), 1);
    QLineEdit *editor = cellEditor(*w, 1, kQtd);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, u"7a,5009"_s);
    EXPECT_EQ(editor->text(), u"7,500"_s);
    // Its cost next: the row stays in edit.
    w->grdItens->setCurrentIndex(model->index(1, kCusto));
    EXPECT_EQ(w->linhaEmEdicao(), 1);
    editor = cellEditor(*w, 1, kCusto);
    ASSERT_NE(editor, nullptr);
    editor->setText(u"3,25"_s);
    // Another column posts the row.
    w->grdItens->setCurrentIndex(model->index(1, 1));
    EXPECT_EQ(w->linhaEmEdicao(), -1);
    EXPECT_FALSE(w->itemEmEntrada());
    EXPECT_DOUBLE_EQ(w->transacao().items.at(1).quantity, 7.5);
    EXPECT_DOUBLE_EQ(w->transacao().items.at(1).cost, 3.25);
    EXPECT_EQ(cellText(*w, 1, kQtd), u"7,500"_s);
    EXPECT_EQ(cellText(*w, 1, kCusto), u"3,25"_s);
    EXPECT_FALSE(model->flags(model->index(1, kQtd)) & Qt::ItemIsEditable);

    // Entering the quantity column edits the row; a quantity of 0 left behind is cancelled.
    w->grdItens->setCurrentIndex(model->index(0, kQtd));
    EXPECT_EQ(w->linhaEmEdicao(), 0);
    EXPECT_TRUE(w->itemEmEntrada());
    cellEditor(*w, 0, kQtd)->setText(u"0"_s);
    w->grdItens->setCurrentIndex(model->index(1, 0));
    EXPECT_EQ(w->linhaEmEdicao(), -1);
    EXPECT_DOUBLE_EQ(w->transacao().items.at(0).quantity, 9);
    EXPECT_EQ(cellText(*w, 0, kQtd), u"9,000"_s);

    // Salvar asks for a quantity above 0 and keeps the row in edit; Cancelar drops the typing.
    w->grdItens->setCurrentIndex(model->index(0, kQtd));
    cellEditor(*w, 0, kQtd)->setText(u"0"_s);
    w->btnSalvarItemClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"MARIA, informe a quantidade do produto selecionado."_s});
    EXPECT_EQ(w->linhaEmEdicao(), 0);
    f.boxes.clear();
    ASSERT_NE(cellEditor(*w, 0, kQtd), nullptr);
    cellEditor(*w, 0, kQtd)->setText(u"5"_s);
    w->btnSalvarItemClick();
    EXPECT_EQ(w->linhaEmEdicao(), -1);
    EXPECT_DOUBLE_EQ(w->transacao().items.at(0).quantity, 5);
    w->btnEditarItemClick();
    cellEditor(*w, 0, kQtd)->setText(u"8"_s);
    w->btnCancelarItemClick();
    EXPECT_DOUBLE_EQ(w->transacao().items.at(0).quantity, 5);
    EXPECT_EQ(cellText(*w, 0, kQtd), u"5,000"_s);

    // A product edited only in memory is still an item.
    w->btnAdicionarClick();
    w->edtCodProd->setText(u"11"_s);
    w->edtCodProdExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"O Produto 11 já foi adicionado."_s});
    f.boxes.clear();
    w->btnCancelarItemClick();

    // A row left in edit goes with the save.
    w->grdItens->setCurrentIndex(model->index(1, kCusto));
    cellEditor(*w, 1, kCusto)->setText(u"4"_s);
    ASSERT_TRUE(w->actSalvarExecute()) << f.boxes.texts().join(u" | "_s).toStdString();
    const auto stored = [&f](int item, const char *column) {
        return f.db()
            .scalar(u"SELECT %1 FROM CE_TRANSACAO_AVULSA_ITEM WHERE COD_EMP = 1 AND COD_LANC = 6"
                    " AND ITEM = ?"_s.arg(QString::fromLatin1(column)),
                    {item})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(stored(1, "QTD"), 5);
    EXPECT_DOUBLE_EQ(stored(1, "VAL_CUSTO"), 2.5);
    EXPECT_DOUBLE_EQ(stored(2, "QTD"), 7.5);
    EXPECT_DOUBLE_EQ(stored(2, "VAL_CUSTO"), 4);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

TEST(CountingWindow, SpreadsheetImportTurnsANewRunIntoAPlainCountWithAnEditableDate)
{
    WindowFixture f;
    auto w = f.window();
    w->actNovoExecute();
    ASSERT_FALSE(w->edtData->isEnabled());
    w->chkImportacao->setChecked(true);
    w->chkImportacaoClick();
    EXPECT_EQ(w->pgcItens->currentWidget(), w->tsImportacao);
    EXPECT_TRUE(w->transacao().mode().isEmpty());
    EXPECT_TRUE(w->transacao().inventoryType().isEmpty());
    EXPECT_TRUE(w->transacao().header.value(u"CICLO_CONTAGEM_APP_CONF"_s).isNull());
    EXPECT_EQ(w->transacao().header.value(u"IMPORTACAO_PLANILHA"_s).toString(), u"S"_s);
    EXPECT_TRUE(w->edtData->isEnabled());
    // The button opens the import wizard; closed with "&Cancelar", it leaves the items alone.
    QString opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened, &closer] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = dialog->objectName();
            closer.stop();
            dialog->reject();
        }
    });
    closer.start(10);
    w->btnImportarPlanilha->click();
    EXPECT_EQ(opened, u"frmInventarioImportacaoPlanilha"_s);
    EXPECT_TRUE(w->transacao().items.isEmpty());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

TEST(CountingWindow, ClosedDetailedInventoryCanBeProcessedButNotAdvanced)
{
    WindowFixture f;
    f.inventario({.number = 5, .cycle = 3, .closed = true}, {10});
    auto w = f.editing(5);
    ASSERT_TRUE(w->editando());
    EXPECT_FALSE(w->btnAvancarCiclo->isEnabled());
    EXPECT_TRUE(w->btnProcessarInventario->isEnabled());
    EXPECT_EQ(w->btnAvancarCiclo->text(), u"Encerrar Contagem"_s);
}

TEST(CountingWindow, EntryDateFollowsTheUsersRetroactiveRight)
{
    WindowFixture f;
    f.db().exec(u"UPDATE CE_PARAMETRO SET CONT_INVENT_USA_CONFERENCIA = 'N'"_s);
    f.db().exec(u"UPDATE TUSUARIOS SET HAB_CONT_RETRO_MES_ATUAL = 'N'"_s);
    auto w = f.window();
    w->actNovoExecute();
    w->cbxFilial->setCurrentIndex(w->cbxFilial->findData(1));
    w->edtData->setDate(QDate(2026, 2, 10));
    w->edtDataExit();
    EXPECT_EQ(w->edtData->date(), QDate(2026, 2, 28));
    w->edtData->setDate(QDate(2026, 3, 10));
    w->edtDataExit();
    EXPECT_EQ(w->edtData->date(), QDate(2026, 3, 15));
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

TEST(CountingWindow, ProcessedCountsAreNeitherAlteredNorDeleted)
{
    WindowFixture f;
    f.count(8, 1, QDate(2026, 3, 10), {{10, 2}});
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA SET CE_STATUS = '1' WHERE COD_LANC = 8"_s);
    auto w = f.editing(8);
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"MARIA, alteração não permitida. Transação já foi processada."_s});
    f.boxes.clear();
    w->actExcluirExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"MARIA, exclusão não permitida. Transação já foi processada. "_s});
    EXPECT_EQ(f.rows("CE_TRANSACAO_AVULSA", 8), 1);
}

TEST(CountingWindow, DeletingACountFromTheWindowTakesItsCountsReadingsAndLocations)
{
    WindowFixture f;
    f.inventario({.number = 3}, {10});
    f.appCount(3, 1, 1, 2);
    f.appReading(3, 1, 1, 2);
    auto w = f.window();
    w->edtTxtPesquisa->setText(u"3"_s);
    w->PesquisaTransacoes(true);
    f.boxes.answerYes();
    w->actExcluirExecute();
    for (const char *table : {"CE_TRANSACAO_AVULSA", "CE_TRANSACAO_AVULSA_ITEM",
                              "CE_TRANSACAO_AVULSA_ITEM_CONTAGEM",
                              "CE_TRANSACAO_AVULSA_ITEM_CONTAGEM_USUARIO"})
        EXPECT_EQ(f.rows(table, 3), 0) << table;
}

TEST(CountingWindow, ProcessingADetailedInventoryNeedsItClosedAtFullCount)
{
    WindowFixture f;
    f.stock(1, 10, 2);
    f.inventario({.number = 4, .cycle = 3}, {10});
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA SET APELIDO_INVENTARIO = 'A' WHERE COD_LANC = 4"_s);
    f.appCount(4, 1, 3, 2);
    auto w = f.editing(4);
    w->actProcessarExecute();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Para processar o Inventário é necessário antes Encerrar a Contagem do "
                          "inventário."_s});
    EXPECT_FALSE(w->processaAposGravar());
    EXPECT_EQ(f.header(4, "CE_STATUS").toString(), u"0"_s);
}

TEST(CountingWindow, PlainCountIsProcessedAfterItsConfirmation)
{
    WindowFixture f;
    f.post(1, 10, "E", 4, "2", QDate(2026, 3, 1));
    f.count(6, 1, manual_tx_test::kNow.date(), {{10, 9}});
    auto w = f.editing(6);
    f.boxes.answerYes();
    w->actProcessarExecute();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"MARIA, tem certeza que deseja processar a Transação? "_s,
                           u"Transação de Contagem foi processada com sucesso"_s}));
    EXPECT_EQ(f.header(6, "CE_STATUS").toString(), u"1"_s);
    EXPECT_EQ(f.branchBalance(1, 10).first, 9);
}

TEST(CountingWindow, FailedK280StepLeavesALaterSaveWithoutProcessing)
{
    WindowFixture f;
    f.post(1, 10, "E", 4, "2", QDate(2026, 3, 1));
    f.count(7, 1, manual_tx_test::kNow.date(), {{10, 9}});
    f.db().exec(u"UPDATE CE_TRANSACAO_AVULSA SET K280 = 'S', MES_K280 = 3, ANO_K280 = 2026"
                " WHERE COD_LANC = 7"_s);
    auto w = f.editing(7);
    f.boxes.answerYes();
    w->actProcessarExecute();
    EXPECT_EQ(f.boxes.last().text, u"O PERÍODO de escrituração do registro K280 não pode ser IGUAL"
                                   " ao da contagem do estoque!"_s);
    EXPECT_FALSE(w->processaAposGravar());
    ASSERT_TRUE(w->actSalvarExecute());
    EXPECT_EQ(f.header(7, "CE_STATUS").toString(), u"0"_s);
    EXPECT_EQ(f.branchBalance(1, 10).first, 4);
}

TEST(CountingWindow, OneOpenTotalInventoryPerBranch)
{
    WindowFixture f;
    f.inventario({.number = 3, .type = "T"}, {});
    auto w = f.window();
    w->actNovoExecute();
    w->cbxFilial->setCurrentIndex(w->cbxFilial->findData(1));
    w->edtApelido->setText(u"SEGUNDO"_s);
    w->cbxTipoInventario->setCurrentIndex(w->cbxTipoInventario->findData(u"T"_s));
    EXPECT_FALSE(w->actSalvarExecute());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não é possível salvar o Inventário. Só é permitido que haja um "
                          "Inventário Total ativo por filial e no momento essa filial possui o "
                          "Inventário 3 ativo."_s});
}

TEST(CountingWindow, K280OnAPhysicalCountOpensNothing)
{
    WindowFixture f;
    f.count(2, 1, QDate(2026, 3, 10), {{10, 2}}, "0");
    auto w = f.editing(2);
    w->btnK280Click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Válido somente para movimentações fiscais!"_s});
}

TEST(CountingWindow, FitsTheClerkScreens)
{
    WindowFixture f;
    auto w = f.window();
    w->actNovoExecute();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmTransacaoAvulsaContagem"_s);
}

TEST(CountingWindow, PrintShowsTheHeaderAndEachItem)
{
    WindowFixture f;
    f.count(9, 1, QDate(2026, 3, 10), {{10, 2}, {11, 3.5}});
    stock::TRyTransacaoContagem count;
    ASSERT_TRUE(count.Carrega(f.db(), 1, 9));
    const QString pages = report::dumpPages(ImprimeTransacaoContagem(
        count, {u"001-MATRIZ"_s, u"Ambos"_s, u"Cadastrado"_s, manual_tx_test::kNow}));
    for (const QString &text : {u"Transações de Contagem"_s, u":: Tarvo ::"_s,
                                u"001-MATRIZ"_s, u"PRODUTO 11"_s, u"3,500"_s, u"Cadastrado"_s})
        EXPECT_TRUE(pages.contains(text)) << text.toStdString();
}

TEST(LocationsDialog, NamesAreUniqueOnceTrimmedAndUsedLocationsStay)
{
    ScriptedMessages boxes;
    QList<stock::TRyInventLocalCount> locais{{1, 5, 30, u"Depósito"_s, true},
                                             {1, 5, 31, u"Loja"_s, false}};
    TfrmLocaisInventario dialog(locais);
    dialog.edtNome->setText(u" Depósito "_s);
    dialog.btnAddClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"O local \"Depósito\" já está cadastrado"_s});
    dialog.edtNome->setText(u"depósito"_s);
    dialog.btnAddClick();
    ASSERT_EQ(dialog.locais().size(), 3);
    EXPECT_EQ(dialog.locais().at(2).code, -1);
    boxes.clear();
    // Renaming to its own name is refused.
    dialog.lstLocais->setCurrentRow(1);
    dialog.btnEditClick();
    EXPECT_TRUE(dialog.renomeando());
    EXPECT_FALSE(dialog.btnOk->isEnabled());
    dialog.edtNome->setText(u"Loja"_s);
    dialog.btnAddClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"O local \"Loja\" já está cadastrado"_s});
    boxes.clear();
    dialog.btnEditClick(); // leaves rename mode
    // A used location is renamed, never deleted.
    dialog.lstLocais->setCurrentRow(0);
    dialog.btnDelClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"O Local selecionado já foi usado em contagens, por isso"
                                         " não pode ser excluido."_s});
    dialog.btnEditClick();
    dialog.edtNome->setText(u"Depósito Central"_s);
    dialog.btnAddClick();
    EXPECT_EQ(dialog.locais().at(0).name, u"Depósito Central"_s);
    EXPECT_EQ(dialog.locais().at(0).code, 30);
    // The caller's list changes only through OK.
    EXPECT_EQ(locais.at(0).name, u"Depósito"_s);
}

TEST(CycleDialog, LastCycleClosesTheCounting)
{
    CountingFixture f;
    f.stock(1, 10, 2);
    f.stock(1, 11, 2);
    f.inventario({.number = 2, .cycle = 3}, {10, 11});
    f.appCount(2, 1, 3, 2);
    stock::TRyInventId id = f.id(2, 3);
    TfrmAvancarCicloContagemInventario dialog(f.db(), id, {}, 7);
    EXPECT_EQ(dialog.windowTitle(), u"Encerrar Contagem do Inventário"_s);
    EXPECT_EQ(dialog.btnAvancar->text(), u"Encerrar Contagem"_s);
    EXPECT_EQ(dialog.grdContados->model()->rowCount(), 1);
    EXPECT_EQ(dialog.grdSemContagem->model()->rowCount(), 1);
    dialog.btnAvancarClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.header(2, "CONTAGEM_INVENTARIO_ENCERRADA").toString(), u"S"_s);
    id.valid = false;
    EXPECT_FALSE(TfrmAvancarCicloContagemInventario::Executa(f.db(), id, {}, 7));
}

} // namespace
