#include "stock/ui/frm_atualiza_fiscal.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

#include <memory>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

const QString kCancelQuestion = u"Deseja cancelar o financeiro CP vinculado a esta NF ?\n"
                                "ATENÇÃO : O cancelamento não poderá ser desfeito !"_s;

// Branch 1 of company 1 in March 2026: note 1 outside the book (2 units of product 10), note 2
// in it (1 unit) with a payable of two instalments.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
                    payables::registerPayablesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    ScriptedMessages boxes;
    std::unique_ptr<TfrmAtualizaFiscal> w;

    Fixture()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 3;
        user.name = u"JOSE"_s;
        user.nickname = u"ZE"_s;
        db::TRyApplicationContext::SetUserData(user);

        db::Database &db = t.db();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST) VALUES"
                " (1, 1, '1102', 'COMPRA', 'E')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 50, 'ALFA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 10, 'ARROZ', 'UN')"_s);
        const QDateTime march(QDate(2026, 3, 5), QTime(9, 0));
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, TIPO, FISCAL, FLAG,"
                " CFOP, DT_EMISSAO, DATA, NF_USOCONSUMO, VR_PRODUTOS, VR_ICMS, BC_ICMS) VALUES"
                " (1, 1, 1, 50, 501, '1', 'N', 'F', '1102', ?, ?, 'N', 1000, 120, 1000),"
                " (1, 2, 1, 50, 502, '1', 'S', 'F', '1102', ?, ?, 'N', 1234.5, 12.34, 100)"_s,
                {march, march, march, march});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD,"
                " COD_FIL_EST_FISICO) VALUES (1, 1, 1, '10', 2, 1), (1, 2, 1, '10', 1, 1)"_s);
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, FLAG)"
                " VALUES (1, 50, 2, 'NF', 1, 'F')"_s);
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA) VALUES (1, 50, 2, 'NF', 1, 10), (1, 50, 2, 'NF', 2, 10)"_s);

        w = std::make_unique<TfrmAtualizaFiscal>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->mskDtIni->setText(u"01/03/26"_s);
        w->mskDtFim->setText(u"31/03/26"_s);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    template <typename T> T *child(const char *name)
    {
        return w->findChild<T *>(QString::fromLatin1(name));
    }
    void click(const char *button) { child<QToolButton>(button)->click(); }
    void search() { w->actLocalizar->trigger(); }
    QString flag(int lanc)
    {
        return t.db()
            .scalar(u"SELECT FISCAL FROM CE_MOVIM WHERE COD_EMP = 1 AND LANC = ?"_s, {lanc})
            .toString();
    }
    int count(const QString &sql) { return t.db().scalar(sql).toInt(); }
};

} // namespace

TEST(FrmAtualizaFiscal, ShowsBranchOneAndSearchesWithABranchOnly)
{
    Fixture f;
    EXPECT_EQ(f.w->windowTitle(), u" :: Composição Livro de Entradas :: "_s);
    EXPECT_EQ(f.child<QLabel>("lblGridSup")->text(), u"NF's Disponíveis"_s);
    EXPECT_EQ(f.child<QLabel>("lblGridInf")->text(), u"NF's Selecionadas"_s);
    auto *branch = f.child<QComboBox>("cmbFilial");
    EXPECT_EQ(branch->currentData().toInt(), 1);
    EXPECT_TRUE(f.child<QLabel>("lblTotalContabil")->text().isEmpty());

    branch->setCurrentIndex(-1);
    f.search();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Favor informar a filial!"_s});
    EXPECT_FALSE(f.w->notasDisponiveis().Active());
    EXPECT_FALSE(f.w->notasSelecionadas().Active());

    branch->setCurrentIndex(branch->findData(1));
    f.search();
    EXPECT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.w->notasDisponiveis().RecordCount(), 1);
    EXPECT_EQ(f.w->notasSelecionadas().RecordCount(), 1);
    auto *grid = f.child<QTableView>("dbGridMainSup");
    const QStringList expected{u"NF"_s,
                               u"Lanc"_s,
                               u"Dt. Emissão"_s,
                               u"Dt. Saída"_s,
                               u"Fornecedor / Cliente"_s,
                               u"CFO"_s,
                               u"Vlr. Contábil"_s,
                               u"BC_ICMS"_s,
                               u"Vlr. ICMS"_s,
                               u"Apenas Estoque (NF)"_s,
                               u"NF Uso Consumo"_s};
    QStringList headers;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        headers << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, expected);
    EXPECT_EQ(f.child<QLabel>("lblTotalContabil")->text(), u"1.234,50"_s);
    EXPECT_EQ(f.child<QLabel>("lblTotalICMS")->text(), u"12,34"_s);
    EXPECT_EQ(f.child<QLabel>("lblTotalBCICMS")->text(), u"100,00"_s);
}

TEST(FrmAtualizaFiscal, MovesOneNoteDownAndOneUpCancellingItsPayable)
{
    Fixture f;
    f.search();
    f.click("spbBaixo");
    EXPECT_EQ(f.flag(1), u"S"_s);
    EXPECT_TRUE(f.w->notasDisponiveis().IsEmpty());
    EXPECT_EQ(f.w->notasSelecionadas().RecordCount(), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'E'"_s), 1);
    EXPECT_EQ(f.child<QLabel>("lblTotalContabil")->text(), u"2.234,50"_s);
    EXPECT_TRUE(f.boxes.empty());

    db::Dataset &lower = f.w->notasSelecionadas();
    ASSERT_TRUE(lower.Locate(u"LANC"_s, 2));
    f.boxes.answerYes();
    f.click("spbCima");
    EXPECT_EQ(f.boxes.texts(), QStringList{kCancelQuestion});
    EXPECT_EQ(f.flag(2), u"N"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS_EXC"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'S'"_s), 1);
    EXPECT_EQ(f.w->notasDisponiveis().RecordCount(), 1);
    EXPECT_EQ(lower.RecordCount(), 1);
}

TEST(FrmAtualizaFiscal, NoAnswersKeepThePayableAndTheNotes)
{
    Fixture f;
    f.search();
    ASSERT_TRUE(f.w->notasSelecionadas().Locate(u"LANC"_s, 2));
    f.boxes.answerNo();
    f.click("spbCima");
    EXPECT_EQ(f.flag(2), u"N"_s); // the note moves, its payable stays
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS"_s), 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 2);

    f.boxes.clear();
    f.boxes.answerNo();
    f.click("spbTdsBaixo");
    f.click("spbTdsCima"); // nothing in the book now: not even asked
    EXPECT_EQ(
        f.boxes.texts(),
        QStringList{u"Tem certeza que deseja alterar todas as notas como Atualiza Fiscal ?"_s});
    EXPECT_EQ(f.flag(1), u"N"_s);
    EXPECT_EQ(f.flag(2), u"N"_s);

    f.boxes.clear();
    f.boxes.answerYes();
    f.click("spbTdsBaixo");
    EXPECT_EQ(f.flag(1), u"S"_s);
    EXPECT_EQ(f.flag(2), u"S"_s);
    f.boxes.answerNo();
    f.click("spbTdsCima");
    EXPECT_EQ(f.boxes.last().text,
              u"Tem certeza que deseja alterar todas as notas como Não Atualiza Fiscal ?"_s);
    EXPECT_EQ(f.flag(1), u"S"_s);
    EXPECT_EQ(f.w->notasSelecionadas().RecordCount(), 2);
}

TEST(FrmAtualizaFiscal, APaidInstalmentMovesTheNoteWithoutAsking)
{
    Fixture f;
    f.t.db().exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = ? WHERE PARCELA = 2"_s, {QDate(2026, 3, 20)});
    f.search();
    ASSERT_TRUE(f.w->notasSelecionadas().Locate(u"LANC"_s, 2));
    f.click("spbCima");
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(f.flag(2), u"N"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 2);
}

TEST(FrmAtualizaFiscal, AFailedPayableLogShowsItsMessageAndMovesNothing)
{
    Fixture f;
    tarvo::testing::FalhaAoGravar falha(f.t.db(), u"CP_TITULOS_EXC"_s, u"log cheio"_s);
    f.search();
    ASSERT_TRUE(f.w->notasSelecionadas().Locate(u"LANC"_s, 2));
    f.boxes.answerYes();
    f.click("spbCima");
    const QStringList texts = f.boxes.texts();
    ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.at(0), kCancelQuestion);
    EXPECT_TRUE(
        texts.at(1).startsWith(u"Falha na inserção do título 502 do log títulos excluídos!\n"_s))
        << texts.at(1).toStdString();
    EXPECT_TRUE(texts.at(1).contains(u"log cheio"_s)) << texts.at(1).toStdString();
    EXPECT_EQ(f.flag(2), u"S"_s);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE"_s), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s), 2);
    EXPECT_EQ(f.w->notasSelecionadas().RecordCount(), 1);
}
