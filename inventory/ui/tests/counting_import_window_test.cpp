// The windows of a count's items: the spreadsheet import wizard, the model sheet, the item list
// of a partial inventory and its product picker.

#include "inventory/ui/frm_get_itens_inventario.h"
#include "inventory/ui/frm_inventario_importacao_planilha.h"
#include "inventory/ui/frm_itens_inventario.h"
#include "inventory/ui/frm_planilha_modelo_inventario.h"

#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/file_picker.h"
#include "purchasing/purchasing_schema.h"
#include "stock/tests/counting_app_fixture.h"
#include "stock/tests/sheet_files.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::inventory;
using namespace Qt::StringLiterals;
using counting_test::CountingFixture;
using tarvo::testing::ScriptedMessages;
using Etapa = TfrmInventarioImportacaoPlanilha::Etapa;

namespace {

struct ImportWindowFixture : CountingFixture {
    ScriptedMessages boxes;
    QTemporaryDir dir;
    QList<stock::ItemContagem> items{stock::ItemContagem{1, 12, u"ACUCAR"_s}};

    ImportWindowFixture()
    {
        stock(1, 10, 5);
        stock(1, 11, 1);
    }

    QString workbook(const QList<QVariantList> &rows)
    {
        const QString file = dir.filePath(u"contagem.xlsx"_s);
        sheet_files::writeWorkbook(file, {{"Contagem", rows}});
        return file;
    }

    // The wizard on the sheet's data page, first row as names, code and quantity chosen.
    std::unique_ptr<TfrmInventarioImportacaoPlanilha> onData(const QString &file)
    {
        auto w = std::make_unique<TfrmInventarioImportacaoPlanilha>(db(), 1, QDate(2026, 3, 15), items);
        w->edtArquivo->setText(file);
        EXPECT_TRUE(w->btnProximo->isEnabled());
        w->btnProximoClick();
        EXPECT_EQ(w->etapa(), Etapa::Dados) << boxes.texts().join(u" | "_s).toStdString();
        w->cbxPrimeiraLinha->setCurrentIndex(2);
        w->cbxPrimeiraLinhaChange(2);
        w->SelecionaColuna(0, 0);
        w->SelecionaColuna(1, 1);
        return w;
    }
};

const QVariantList kHeader{u"Código"_s, u"Quantidade"_s};

} // namespace

TEST(CountingImportWindow, ImportsASheetAndReplacesTheItemsAtFinalizar)
{
    ImportWindowFixture f;
    auto w = f.onData(f.workbook({kHeader, {10, 2.5}, {}, {11, 0}, {10, 1}}));
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frmInventarioImportacaoPlanilha"_s);
    f.boxes.answerYes();
    w->btnProximoClick();
    ASSERT_EQ(w->etapa(), Etapa::Sucesso) << w->memErros->toPlainText().toStdString();
    EXPECT_EQ(w->memResumo->toPlainText(), u"Número de produtos importados: 3"_s);
    EXPECT_EQ(w->btnFinalizar->text(), u"&Finalizar"_s);
    EXPECT_EQ(f.items.size(), 1); // nothing changes before "&Finalizar"
    w->btnFinalizarClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_EQ(f.items.size(), 3);
    EXPECT_EQ(f.items.at(0).product, 10);
    EXPECT_EQ(f.items.at(0).quantity, 2.5);
    EXPECT_EQ(f.items.at(2).item, 3);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"A planilha selecionada para importação é \"Contagem\".\n\n"
                          "Confirma o processamento dos dados dessa planilha?"_s});
}

TEST(CountingImportWindow, ABadQuantityAfterABlankRowIsReportedOnItsSheetRowAndNothingIsWritten)
{
    ImportWindowFixture f;
    auto w = f.onData(f.workbook({kHeader, {10, 1}, {11, 2}, {10, 3}, {11, 4}, {}, {10, u"dois"_s}}));
    f.boxes.answerYes();
    w->btnProximoClick();
    ASSERT_EQ(w->etapa(), Etapa::Erros);
    EXPECT_TRUE(w->memErros->toPlainText().contains(
        u"Linha 7: \"dois\" não é um NÚMERO REAL (número com casas decimais) válido"_s))
        << w->memErros->toPlainText().toStdString();
    EXPECT_FALSE(w->btnProximo->isEnabled());
    EXPECT_EQ(w->btnFinalizar->text(), u"&Cancelar"_s);
    w->btnFinalizarClick();
    EXPECT_EQ(w->result(), QDialog::Rejected);
    ASSERT_EQ(f.items.size(), 1);
    EXPECT_EQ(f.items.first().product, 12);
}

TEST(CountingImportWindow, RefusesOneColumnForTwoRolesAndUnusableFiles)
{
    ImportWindowFixture f;
    auto w = f.onData(f.workbook({kHeader, {10, 1}}));
    f.boxes.clear();
    w->cbxColunaQuantidade->setCurrentIndex(0);
    w->SelecionaColuna(1, 0);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"A coluna \"Código\" já está selecionada para \"Código do Produto\"!"_s});
    EXPECT_EQ(w->colunas().first().quantity, 2);
    EXPECT_EQ(w->cbxColunaQuantidade->currentIndex(), 1);

    // A typed file that does not exist cannot go on; a damaged one is refused on page 2.
    TfrmInventarioImportacaoPlanilha other(f.db(), 1, QDate(2026, 3, 15), f.items);
    other.edtArquivo->setText(f.dir.filePath(u"nao_existe.xlsx"_s));
    EXPECT_FALSE(other.btnProximo->isEnabled());
    const QString damaged = f.dir.filePath(u"danificada.xlsx"_s);
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("PK\x03\x04 not a workbook");
    out.close();
    other.edtArquivo->setText(damaged);
    f.boxes.clear();
    other.btnProximoClick();
    EXPECT_EQ(other.etapa(), Etapa::Arquivo);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.texts().first().startsWith(u"Houve um erro ao carregar o arquivo: \n\n"_s));
}

TEST(CountingImportWindow, TheModelSheetReportsItsOwnResult)
{
    ImportWindowFixture f;
    ui::ScriptedFilePicker picker;
    const QString good = f.dir.filePath(u"Planilha Modelo.csv"_s);
    picker.choose(good).choose(f.dir.filePath(u"sem_pasta/Planilha Modelo.csv"_s));
    {
        TfrmPlanilhaModeloInventario w(f.db(), 1);
        w.chkAddProducts->setChecked(false);
        EXPECT_FALSE(w.cbxFilial->isEnabled());
        w.btnOkClick();
        EXPECT_EQ(f.boxes.texts(), QStringList{u"Planilha Modelo criada com sucesso!"_s});
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().endsWith(";Valor de Custo\r\n"));
    }
    f.boxes.clear();
    TfrmPlanilhaModeloInventario w(f.db(), 1);
    w.btnOkClick();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_NE(f.boxes.texts().first(), u"Planilha Modelo criada com sucesso!"_s);
    EXPECT_FALSE(QFile::exists(f.dir.filePath(u"sem_pasta/Planilha Modelo.csv"_s)));
}

TEST(CountingImportWindow, TheItemListIsReadOnlyFromTheSecondCycle)
{
    ImportWindowFixture f;
    f.inventario({.number = 5, .cycle = 2}, {10});
    stock::TRyInventId id = f.id(5, 2);
    TfrmItensInventario w(f.db(), id, f.items, {u"00"_s});
    EXPECT_FALSE(w.btnOk->isEnabled());
    w.setPicker([](int, const QList<int> &, QStringList &, stock::TRyInventProductList &) {
        ADD_FAILURE() << "the picker opened";
        return false;
    });
    w.btnAdicionarClick();
    w.btnExcluirClick();
    const QString cycle = u"O Inventário está no Ciclo de Contagem 2, não é possível Adicionar ou "
                          "Excluir Itens depois que o Ciclo de Contagem 1 é encerrado."_s;
    EXPECT_EQ(f.boxes.texts(), (QStringList{cycle, cycle}));
}

TEST(CountingImportWindow, TheItemListAddsPickedProductsAndDeletesTickedOnes)
{
    ImportWindowFixture f;
    TfrmItensInventario w(f.db(), f.id(0), f.items, {u"00"_s});
    w.btnExcluirClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há nenhum item selecionado."_s});
    w.setPicker([](int first, const QList<int> &listed, QStringList &types,
                   stock::TRyInventProductList &picked) {
        EXPECT_EQ(first, 2);
        EXPECT_EQ(listed, QList<int>{12});
        types = {u"04"_s};
        picked = {stock::TRyInventProduct{first, 10, u"ARROZ"_s, u"UN"_s}};
        return true;
    });
    w.btnAdicionarClick();
    ASSERT_EQ(w.linhas().size(), 2);
    EXPECT_EQ(w.tiposMercadoria(), QStringList{u"04"_s});
    auto *model = static_cast<QStandardItemModel *>(w.grdItens->model());
    model->item(0, 0)->setCheckState(Qt::Checked);
    f.boxes.clear();
    f.boxes.answerYes();
    w.btnExcluirClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Confirma a exclusão dos itens selecionados?"_s});
    ASSERT_EQ(w.linhas().size(), 1);
    w.btnOkClick();
    ASSERT_EQ(w.itens().size(), 1);
    EXPECT_EQ(w.itens().first().product, 10);
}

TEST(CountingImportWindow, ThePickerRefusesToTickProductsOfThisOrAnotherPartialInventory)
{
    // The supplier filter reads the purchasing tables.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema, registerInventorySchema,
                                    stock::registerStockSchema, purchasing::registerPurchasingSchema}};
    db::TRyApplicationContext::ResetForTesting();
    ScriptedMessages boxes;
    t.db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 10, 'ARROZ', 'UN'), (1, 11, 'FEIJAO', 'UN')"_s);
    t.db().exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
                " (1, 1, 10, 5), (1, 1, 11, 1)"_s);
    t.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA (COD_EMP, COD_DIV, COD_LANC, TIPO, CE_STATUS,"
                " TIPO_CONTAGEM_COLETOR) VALUES (1, 1, 60, 'C', '0', 'P')"_s);
    t.db().exec(u"INSERT INTO CE_TRANSACAO_AVULSA_ITEM (COD_EMP, COD_LANC, ITEM, COD_PROD)"
                " VALUES (1, 60, 1, 11)"_s);
    struct {
        ScriptedMessages &boxes;
    } f{boxes};
    TfrmGetItensInventario w(t.db(), 1, 1, 50, 4, {10}, {u"TT"_s});
    ASSERT_EQ(w.linhas().size(), 2); // the first search, over every record
    auto *model = static_cast<QStandardItemModel *>(w.grdItens->model());
    w.MarcaTodos(0);
    EXPECT_EQ(model->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(model->item(1, 0)->checkState(), Qt::Unchecked);
    model->item(1, 0)->setCheckState(Qt::Checked); // FEIJAO, in count 60
    EXPECT_EQ(model->item(1, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Esse produto já está na lista de itens de outro Inventário Parcial, "
                          "não pode ser adicionado a esse inventário."_s});
    w.btnOkClick();
    EXPECT_TRUE(w.escolhidos().isEmpty());
}
