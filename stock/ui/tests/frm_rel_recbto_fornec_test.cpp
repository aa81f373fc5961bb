#include "stock/ui/frm_rel_recbto_fornec.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/frm_ajuda.h"
#include "inventory/inventory_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/receipts_report.h"
#include "stock/stock_schema.h"
#include "stock/ui/f_cons_forn.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 with two branches and two suppliers; supplier 10 delivered rice to branch 1 on
// 5 March 2026.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                    stock::registerStockSchema, inventory::registerInventorySchema}};
    db::Dataset suppliers{&t.db(), db::Dataset::Kind::Client};
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews; // dump, title

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = u"Distribuidora Confiança Ltda."_s;
        db::TRyApplicationContext::SetCompanyData(company);

        db::Database &db = t.db();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 10, 'ALFA ALIMENTOS S.A.', 'ALFA'), (1, 20, 'BETA BEBIDAS LTDA', 'BETA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PESO_BRUTO)"
                " VALUES (1, 1, 'ARROZ TIPO 1', 'KG', 1)"_s);
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA, TIPO,"
                " DOC) VALUES (1, 1, 1, 10, 'F', '1102', ?, '1', 501)"_s,
                {QDateTime(QDate(2026, 3, 5), QTime(9, 0))});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
                " COD_FIL_EST_FISICO) VALUES (1, 1, 1, '1', 4, 2.5, 10, 1)"_s);

        suppliers.setSql(u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = 1 ORDER BY COD_FORN"_s);
        suppliers.Open();
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
        });
    }
    ~Fixture()
    {
        report::setPreviewHook({});
        TfrmRelRecbtoFornec::setLookupRunner({});
    }

    QPointer<TfrmRelRecbtoFornec> window(QDate first, QDate last)
    {
        QPointer<TfrmRelRecbtoFornec> w = new TfrmRelRecbtoFornec(t.db(), &suppliers);
        w->show();
        w->dtpInicial->setDate(first);
        w->dtpFinal->setDate(last);
        return w;
    }
};

} // namespace

TEST(TfrmRelRecbtoFornec, ShowsTheCurrentSupplierBranchOneAndToday)
{
    Fixture f;
    QPointer<TfrmRelRecbtoFornec> w = new TfrmRelRecbtoFornec(f.t.db(), &f.suppliers);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Recebimentos por Fornecedor ::"_s);
    EXPECT_EQ(w->edtFornecedor->text(), u"ALFA"_s);
    EXPECT_TRUE(w->edtFornecedor->isReadOnly());
    EXPECT_EQ(w->cmbFilial->count(), 2);
    EXPECT_EQ(w->cmbFilial->currentText(), u"001-MATRIZ"_s);
    EXPECT_EQ(w->cmbFilial->itemText(1), u"002-FILIAL SUL"_s);
    EXPECT_EQ(w->dtpInicial->date(), QDate::currentDate());
    EXPECT_EQ(w->dtpFinal->date(), QDate::currentDate());
    EXPECT_EQ(w->stbPainel1->text(), u"UF_frmRelRectoFornec"_s);
    w->close();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST(TfrmRelRecbtoFornec, FinalDateBeforeInitialIsRefusedWithoutPreview)
{
    Fixture f;
    QPointer<TfrmRelRecbtoFornec> w = f.window(QDate(2026, 3, 10), QDate(2026, 3, 9));
    w->Imprimir();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Data inicial maior que a final!"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);
    EXPECT_TRUE(f.previews.empty());
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    delete w;
}

TEST(TfrmRelRecbtoFornec, APeriodWithoutReceiptsSaysSoWithoutPreview)
{
    Fixture f;
    QPointer<TfrmRelRecbtoFornec> w = f.window(QDate(2026, 3, 6), QDate(2026, 3, 31));
    w->Imprimir();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não existe recebimentos (entradas) para este fornecedor !"_s});
    EXPECT_TRUE(f.previews.empty());
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    delete w;
}

TEST(TfrmRelRecbtoFornec, ReceiptsArePreviewedWithTheLabels)
{
    Fixture f;
    // Equal dates are a whole day.
    QPointer<TfrmRelRecbtoFornec> w = f.window(QDate(2026, 3, 5), QDate(2026, 3, 5));
    w->Imprimir();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.previews.size(), 1u);
    const QString &dump = f.previews[0].first;
    EXPECT_EQ(f.previews[0].second, u":: Recebimento por Fornecedor ::"_s);
    for (const QString &text :
         {u"text :: Distribuidora Confiança Ltda.::"_s, u"text 10-ALFA"_s,
          u"text de 05/03/2026 até 05/03/2026"_s, u"text Produto : "_s, u"text ARROZ TIPO 1"_s,
          u"text 05/03/2026"_s, u"text 501"_s, u"text 4,000"_s, u"text 2,50"_s, u"text 10,00"_s,
          u"text Total Geral"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString() << "\n" << dump.toStdString();
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    delete w;
}

TEST(TfrmRelRecbtoFornec, TheSupplierChosenInTheLookupIsUsed)
{
    Fixture f;
    QStringList captions;
    TfrmRelRecbtoFornec::setLookupRunner([&captions](TF_consForn &lookup) {
        captions << lookup.windowTitle();
        QTest::keyClicks(lookup.edtPesquisa, u"be"_s);
    });
    QPointer<TfrmRelRecbtoFornec> w = f.window(QDate(2026, 3, 1), QDate(2026, 3, 31));
    w->PesquisaFornecedor();
    EXPECT_EQ(captions, QStringList{u":: Consulta Fornecedor ::"_s});
    EXPECT_EQ(f.suppliers.FieldByName(u"COD_FORN"_s).AsInteger(), 20);
    EXPECT_EQ(w->edtFornecedor->text(), u"BETA"_s);
    // Beta delivered nothing.
    w->Imprimir();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não existe recebimentos (entradas) para este fornecedor !"_s});
    delete w;
}

TEST(TfrmRelRecbtoFornec, LookupArrowKeysMoveTheCurrentSupplier)
{
    Fixture f;
    TF_consForn lookup(f.suppliers);
    EXPECT_EQ(f.suppliers.FieldByName(u"COD_FORN"_s).AsInteger(), 10);
    QTest::keyClick(lookup.edtPesquisa, Qt::Key_Down);
    EXPECT_EQ(f.suppliers.FieldByName(u"COD_FORN"_s).AsInteger(), 20);
    QTest::keyClick(lookup.edtPesquisa, Qt::Key_Up);
    EXPECT_EQ(f.suppliers.FieldByName(u"COD_FORN"_s).AsInteger(), 10);
    lookup.rbCodigo->setChecked(true);
    lookup.Pesquisa(u"20"_s);
    EXPECT_EQ(f.suppliers.FieldByName(u"COD_FORN"_s).AsInteger(), 20);
}

TEST(TfrmRelRecbtoFornec, HelpOpensForTheWindowsClass)
{
    Fixture f;
    QStringList keys, titles;
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &help) {
        keys << help.helpKey();
        titles << help.title();
    });
    QPointer<TfrmRelRecbtoFornec> w = f.window(QDate(2026, 3, 1), QDate(2026, 3, 31));
    w->Ajuda();
    TfrmTemplateAjuda::setModalRunner({});
    EXPECT_EQ(keys, QStringList{u"TfrmRelRecbtoFornec"_s});
    EXPECT_EQ(titles, QStringList{u"Recebimentos por Fornecedor"_s});
    delete w;
}

TEST(TfrmRelRecbtoFornec, ARoutineErrorReachesTheUserAndLeavesTheStatusText)
{
    Fixture f;
    db::Dataset none(&f.t.db(), db::Dataset::Kind::Client);
    none.setSql(u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = 99"_s);
    QPointer<TfrmRelRecbtoFornec> w = new TfrmRelRecbtoFornec(f.t.db(), &none);
    w->show();
    EXPECT_TRUE(w->edtFornecedor->text().isEmpty());
    QTest::mouseClick(w->btnImprimir, Qt::LeftButton);
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.contains(u"Informe o fornecedor."_s))
        << f.boxes.last().text.toStdString();
    EXPECT_TRUE(f.previews.empty());
    EXPECT_EQ(w->stbPainel0->text(), u"Aguarde Pesquisando..."_s);
    delete w;
}
