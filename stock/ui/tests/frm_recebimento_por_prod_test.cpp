#include "stock/ui/frm_recebimento_por_prod.h"

#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "purchasing/purchasing_schema.h"
#include "stock/receipt_by_product_report.h"
#include "stock/stock_schema.h"
#include "stock/ui/f_cons_forn.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::dumpTexts;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1, user 7 (names by setting `display`), branches 1 and 2, suppliers 10 and 11.
// Entry 1 (5 March 2026, branch 1, supplier 10) receives ARROZ and FEIJÃO; entry 2 (same day,
// branch 2, supplier 11) receives ARROZ.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, purchasing::registerPurchasingSchema,
                    stock::registerStockSchema, inventory::registerInventorySchema}};
    db::Dataset suppliers{&t.db(), db::Dataset::Kind::Client};
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews; // dump, title
    db::StatementRecorder recorder; // the routine's query tells what the window asked

    explicit Fixture(int display = 0)
    {
        t.db().setStatementRecorder(&recorder);

        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        db::TRyApplicationContext::SetUserData(user);

        db::Database &db = t.db();
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, HABVISFIL, TIPO_EXIBICAO)"
                " VALUES (1, 7, 'ANA', 'N', ?)"_s,
                {display});
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES"
                " (1, 10, 'ALFA ALIMENTOS S.A.', 'ALFA'), (1, 11, 'BETA BEBIDAS LTDA', 'BETA')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV) VALUES"
                " (1, 5, 'MERCEARIA', 'MER')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, COD_SET, VR_VENDA)"
                " VALUES (1, 1, 'ARROZ', 'KG', 5, 6.5), (1, 2, 'FEIJÃO', 'UN', 5, 9.9)"_s);
        for (const auto &[lanc, branch, supplier] : {std::tuple{1, 1, 10}, std::tuple{2, 2, 11}})
            db.exec(
                u"INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, FLAG, CFOP, DATA, DOC,"
                " ESPECIE) VALUES (1, ?, ?, ?, 'F', '1102', ?, ?, 'NFE')"_s,
                {lanc, branch, supplier, QDateTime(QDate(2026, 3, 5), QTime(9, 0)), 500 + lanc});
        db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, VR_TOTAL,"
                " COD_FIL_EST_FISICO) VALUES (1, 1, 1, '1', 4, 2.5, 10, 1),"
                " (1, 1, 2, '2', 1, 7, 7, 1), (1, 2, 1, '1', 2, 2.5, 5, 1)"_s);

        suppliers.setSql(u"SELECT * FROM TFORNECEDOR WHERE COD_EMP = 1 ORDER BY COD_FORN"_s);
        suppliers.Open();
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
        });
    }
    ~Fixture()
    {
        t.db().setStatementRecorder(nullptr);
        report::setPreviewHook({});
        TfrmRecebimentoPorProd::setLookupRunner({});
    }

    // The values of the receipts query last asked: company, first day, the day after the last,
    // then the branch and the supplier when they filter; empty when it never ran.
    QVariantList passed()
    {
        QVariantList values;
        for (const db::RecordedStatement &s : recorder.statements())
            if (s.sql.contains(u"FROM CE_MOVIM M"_s) && s.sql.contains(u"JOIN TFORNECEDOR F"_s))
                values = s.firstValues;
        return values;
    }

    QPointer<TfrmRecebimentoPorProd> window()
    {
        QPointer<TfrmRecebimentoPorProd> w = new TfrmRecebimentoPorProd(t.db(), &suppliers);
        w->show();
        w->wwdtpIni->setDate(QDate(2026, 3, 1));
        w->wwdtpFim->setDate(QDate(2026, 3, 31));
        return w;
    }
};

} // namespace

TEST(TfrmRecebimentoPorProd, ShowsAllBranchesTodayAndTheSector)
{
    Fixture f;
    QPointer<TfrmRecebimentoPorProd> w = new TfrmRecebimentoPorProd(f.t.db(), &f.suppliers);
    w->show();
    EXPECT_EQ(w->windowTitle(), u":: Recebimento por Produto ::"_s);
    EXPECT_EQ(TfrmRecebimentoPorProd::instance(), w.data());
    EXPECT_EQ(w->cbbFilial->currentIndex(), 0);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w->cbbFilial->count(), 3);
    EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
    EXPECT_EQ(w->wwdtpFim->date(), QDate::currentDate());
    EXPECT_TRUE(w->rbSetor->isChecked());
    EXPECT_TRUE(w->mskDtIni->isHidden());
    EXPECT_TRUE(w->edtNomeForn->isReadOnly());
    EXPECT_EQ(w->stbPainel1->text(), u"UR_rptrelRecebimentoPorProd"_s);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(TfrmRecebimentoPorProd::instance(), nullptr);
}

TEST(TfrmRecebimentoPorProd, EndBeforeStartIsRefusedAndOneDayIsAccepted)
{
    Fixture f;
    QPointer<TfrmRecebimentoPorProd> w = f.window();
    w->wwdtpIni->setDate(QDate(2026, 3, 6));
    w->wwdtpFim->setDate(QDate(2026, 3, 5));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Data inicial maior que a final!"_s});
    EXPECT_TRUE(f.passed().isEmpty());
    EXPECT_TRUE(f.previews.empty());

    w->wwdtpIni->setDate(QDate(2026, 3, 5));
    EXPECT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(f.previews.size(), 1u);
    EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    delete w;
}

TEST(TfrmRecebimentoPorProd, PassesBranchZeroAndSupplierZeroAndCountsEntries)
{
    Fixture f;
    QPointer<TfrmRecebimentoPorProd> w = f.window();
    w->edtCodForn->setText(u"  "_s);
    ASSERT_TRUE(w->actImprimirExecute());
    // Branch 0 and supplier 0 filter nothing.
    EXPECT_EQ(f.passed(), (QVariantList{1, QDate(2026, 3, 1), QDate(2026, 4, 1)}));
    ASSERT_EQ(f.previews.size(), 1u);
    EXPECT_EQ(f.previews[0].second, u":: Recebimento por Produto ::"_s);
    const QStringList t = dumpTexts(f.previews[0].first);
    EXPECT_TRUE(t.contains(u"Filial : 000-TODAS"_s));
    EXPECT_TRUE(t.contains(u"Período :01/03/2026 à 31/03/2026"_s));
    EXPECT_TRUE(t.contains(u"MER-MERCEARIA"_s));
    EXPECT_EQ(t.at(t.indexOf(u"Total de Lançamentos:"_s) + 1), u"2"_s); // three lines

    // Branch 2 and supplier 11.
    w->cbbFilial->setCurrentIndex(2);
    w->edtCodForn->setText(u"11"_s);
    f.recorder.clear();
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_EQ(f.passed(), (QVariantList{1, QDate(2026, 3, 1), QDate(2026, 4, 1), 2, 11}));
    delete w;
}

TEST(TfrmRecebimentoPorProd, NothingToPrintSaysSo)
{
    Fixture f;
    QPointer<TfrmRecebimentoPorProd> w = f.window();
    w->wwdtpIni->setDate(QDate(2026, 4, 1));
    w->wwdtpFim->setDate(QDate(2026, 4, 30));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não existem dados a serem impressos!"_s});
    EXPECT_TRUE(f.previews.empty());
    delete w;
}

TEST(TfrmRecebimentoPorProd, CommercialValuesAndCompanyNamesByTheUsersSetting)
{
    Fixture f(1);
    QPointer<TfrmRecebimentoPorProd> w = f.window();
    w->rbValores->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    const QStringList t = dumpTexts(f.previews.at(0).first);
    EXPECT_TRUE(t.contains(u"Vr.Compra"_s));
    EXPECT_TRUE(t.contains(u"Vr.Venda Atual"_s));
    EXPECT_FALSE(t.contains(u"Setor Estoque"_s));
    EXPECT_TRUE(t.contains(u"ALFA ALIMENTOS S.A."_s));
    delete w;
}

TEST(TfrmRecebimentoPorProd, SupplierCodeExitAndLookup)
{
    Fixture f(1);
    QPointer<TfrmRecebimentoPorProd> w = f.window();
    w->edtCodForn->setText(u"99"_s);
    w->edtCodFornExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Fornecedor não cadastrado"_s});
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Information);

    w->edtCodForn->setText(u"11"_s);
    w->edtCodFornExit();
    EXPECT_EQ(w->edtNomeForn->text(), u"BETA BEBIDAS LTDA"_s);
    w->edtCodForn->clear();
    w->edtCodFornExit();
    EXPECT_TRUE(w->edtNomeForn->text().isEmpty());

    // The lookup leaves its choice as the supplier record's current row.
    TfrmRecebimentoPorProd::setLookupRunner(
        [](TF_consForn &lookup) { lookup.Pesquisa(u"BETA"_s); });
    w->btnPesqFornClick();
    EXPECT_EQ(w->edtCodForn->text(), u"11"_s);
    EXPECT_EQ(w->edtNomeForn->text(), u"BETA BEBIDAS LTDA"_s);
    delete w;
}

TEST(TfrmRecebimentoPorProd, TradeNameWithSettingZero)
{
    Fixture f(0);
    QPointer<TfrmRecebimentoPorProd> w = f.window();
    w->edtCodForn->setText(u"10"_s);
    w->edtCodFornExit();
    EXPECT_EQ(w->edtNomeForn->text(), u"ALFA"_s);
    delete w;
}
