/*
 * Checks the window that audits fiscal updater runs: searching the run log, opening one run with
 * its items, and exporting the list. The Fixture writes log and item rows straight into the tables
 * and opens the window for company 1. Searches refill the window's entry set, which ids() reads in
 * order, so both the matches and their sorting are verified. The record page takes its run from
 * the current grid row, so a test selects a row before switching to it. Dates, ids and user names
 * of the seeded runs are picked to sit on the edges of the filters.
 */
#include "catalogue/ui/frm_audit_atualizador.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/fiscal_updater_run.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/grid_exporter.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The operation names are stored as text in OPCAO, and the search and the record page work with
// these same strings.
const QString kCriar = u"Criar nova tributação"_s;
const QString kAtualizar = u"Atualizar tributação entre produtos"_s;

// Company 1: runs 1, 2, 12, 112 and 120; company 2: run 5. Run 12 (an update, 05/03 at 15:00)
// wrote product 10; run 1 (a creation) wrote product 11.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // A QPointer turns null if the window is deleted elsewhere, and deleting null does nothing, so
    // the destructor holds in both cases.
    QPointer<TfrmAuditoriaAtualizacaoFiscalProdutos> w;

    Fixture()
    {
        entry(1, 1, QDateTime(QDate(2026, 3, 1), QTime(8, 0)), u"MARIA"_s, kCriar);
        // Midnight of 06/03 is the first moment after a search ending on 05/03, so this run shows
        // whether the end of the period is cut correctly.
        entry(1, 2, QDateTime(QDate(2026, 3, 6), QTime(0, 0)), u"JOSE"_s, kAtualizar);
        entry(1, 12, QDateTime(QDate(2026, 3, 5), QTime(15, 0)), u"MARIA"_s, kAtualizar);
        // One minute before 01/03 begins, which puts it just outside a search starting that day.
        // Its id also contains 12 without being 12.
        entry(1, 112, QDateTime(QDate(2026, 2, 28), QTime(23, 59)), u"ANA"_s, kCriar);
        entry(1, 120, QDateTime(QDate(2026, 3, 3), QTime(9, 0)), u"ANA"_s, kAtualizar);
        entry(2, 5, QDateTime(QDate(2026, 3, 3), QTime(9, 0)), u"MARIA"_s, kAtualizar);
        // Only the ICMS rate changes in the items: 18 to 12 in the update, 0 to 7 in the creation.
        item(1, 12, 10, 18, 12);
        item(1, 1, 11, 0, 7);
        w = new TfrmAuditoriaAtualizacaoFiscalProdutos(db, 1);
        w->show();
    }
    ~Fixture() { delete w.data(); }

    void entry(int empresa, int id, const QDateTime &when, const QString &user, const QString &op)
    {
        db.exec(u"INSERT INTO CE_ATUALIZADOR_FISCAL_PRODUTOS_LOG (COD_EMP, ID, DATA, USUARIO, "
                "OPCAO, PASSO3_FILTRO1, PASSO3_FILTRO2) VALUES (?, ?, ?, ?, ?, 'F1', 'F2')"_s,
                {empresa, id, when, user, op});
    }
    void item(int empresa, int id, int produto, double antes, double depois)
    {
        db.exec(u"INSERT INTO CE_ATUALIZADOR_FISCAL_PRODUTOS_ITENS_LOG (COD_EMP, ID, COD_PROD, "
                "DESCRICAO_PROD, CFOP_ANT, CFOP_NOVO, ALIQ_ICMS_ANT, ALIQ_ICMS_NOVO) VALUES "
                "(?, ?, ?, 'PRODUTO', '5102', '5102', ?, ?)"_s,
                {empresa, id, produto, antes, depois});
    }

    QList<int> ids() const
    {
        // Reads the data set and not the grid, keeping the order in which the search returned the
        // rows.
        QList<int> lista;
        for (qsizetype r = 0; r < w->entradas().size(); ++r)
            lista << w->entradas().value(r, u"ID"_s).toInt();
        return lista;
    }
    void type(const QString &text)
    {
        w->edtPesquisa->clear();
        // Real key events go through the edit's own input handling, such as the change to upper
        // case, which setText() would bypass.
        QTest::keyClicks(w->edtPesquisa, text);
    }
    int row(int id) const
    {
        auto *model = static_cast<QStandardItemModel *>(w->grdEntradas->model());
        // Column 0 shows the id. An id that isn't listed gives -1, and model index (-1, 0) is
        // invalid, so selecting it leaves no current row.
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->item(r, 0)->text() == QString::number(id))
                return r;
        return -1;
    }
    QStringList visibleItemTitles() const
    {
        QStringList titles;
        const QAbstractItemModel *model = w->grdItens->model();
        // Hidden columns stay in the model, so the view has to be asked which ones a user sees.
        for (int c = 0; c < model->columnCount(); ++c)
            if (!w->grdItens->isColumnHidden(c))
                titles << model->headerData(c, Qt::Horizontal).toString();
        return titles;
    }
};

TEST(FiscalUpdateAudit, OpensOnTheSearchPageListingOnlyTheCurrentCompanysRuns)
{
    Fixture f;
    EXPECT_EQ(f.w->windowTitle(), u":: Auditoria de Atualização de Fiscal de Produtos ::"_s);
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsPesquisa);
    EXPECT_TRUE(f.w->chkPorSemelhanca->isChecked());
    // Run 5 belongs to company 2 and must be absent.
    EXPECT_EQ(f.ids(), (QList<int>{1, 2, 12, 112, 120}));
    registerFiscalUpdateAuditWindow();
    EXPECT_TRUE(isFormClassRegistered(u"TfrmAuditoriaAtualizacaoFiscalProdutos"_s));
}

TEST(FiscalUpdateAudit, SearchesByIdUserDateAndOperation)
{
    Fixture f;
    f.type(u"12"_s);
    // Similarity matches the digits anywhere in the id: 12, 112 and 120 contain "12", while 1 and
    // 2 don't. Unticking the box repeats the search for the exact id, with no new typing.
    EXPECT_EQ(f.ids(), (QList<int>{12, 112, 120}));
    f.w->chkPorSemelhanca->setChecked(false);
    EXPECT_EQ(f.ids(), (QList<int>{12}));

    f.w->rdbUsuario->setChecked(true);
    f.w->chkPorSemelhanca->setChecked(true);
    f.type(u"an"_s); // typed in upper case
    EXPECT_EQ(f.ids(), (QList<int>{112, 120}));

    f.w->rdbData->setChecked(true);
    f.w->edtDataDe->setText(u"01/03/2026"_s);
    f.w->edtDataAte->setText(u"05/03/2026"_s);
    f.w->btnPesquisarData->click();
    // The end date covers its whole day: run 12 at 15:00 on 05/03 is in, run 2 at 00:00 on 06/03
    // is out. The order is by date, which puts 120 (03/03) before 12.
    EXPECT_EQ(f.ids(), (QList<int>{1, 120, 12}));
    f.w->edtDataAte->setText(QString());
    // An empty end date narrows the search to the start day alone, leaving run 1.
    f.w->btnPesquisarData->click();
    EXPECT_EQ(f.ids(), (QList<int>{1}));

    f.w->rdbOperacao->setChecked(true);
    f.w->cbbOperacao->setCurrentText(kCriar);
    // Sorted by date as well: run 112 is from 28/02, run 1 from 01/03.
    EXPECT_EQ(f.ids(), (QList<int>{112, 1}));
    f.w->cbbOperacao->setCurrentIndex(0); // "Todas"
    EXPECT_EQ(f.ids().size(), 5);

    // "Todos os registros" lists every entry and disables the text search.
    f.w->rdbId->setChecked(true);
    f.w->chkTodos->setChecked(true);
    EXPECT_FALSE(f.w->edtPesquisa->isEnabled());
    EXPECT_EQ(f.ids(), (QList<int>{1, 2, 12, 112, 120}));
}

TEST(FiscalUpdateAudit, TheRecordPageShowsTheItemsAndHidesPreviousValuesOfInsertions)
{
    Fixture f;
    f.w->grdEntradas->setCurrentIndex(f.w->grdEntradas->model()->index(f.row(12), 0));
    ASSERT_TRUE(f.w->AbreRegistro());
    EXPECT_EQ(f.w->dbeId->text(), u"12"_s);
    EXPECT_EQ(f.w->dbeOperacao->text(), kAtualizar);
    ASSERT_EQ(f.w->itens().size(), 1);
    EXPECT_TRUE(f.visibleItemTitles().contains(u"Aliq.ICMS Ant."_s));
    const QAbstractItemModel *items = f.w->grdItens->model();
    EXPECT_EQ(items->data(items->index(0, 0)).toString(), u"10"_s);
    // The position among visible titles is used as a model column below. That is right only while
    // no column to the left of it is hidden, as is the case for an update.
    const QStringList titles = f.visibleItemTitles();
    EXPECT_EQ(items->data(items->index(0, int(titles.indexOf(u"Aliq.ICMS Novo"_s)))).toString(),
              u"12,00"_s);

    f.w->pgcPrincipal->setCurrentWidget(f.w->tbsPesquisa);
    f.w->grdEntradas->setCurrentIndex(f.w->grdEntradas->model()->index(f.row(1), 0));
    // Switching the tab loads the selected run just as AbreRegistro() does. Run 1 is a creation
    // and has no earlier values, so the "Ant." columns are hidden.
    f.w->pgcPrincipal->setCurrentWidget(f.w->tbsRegistro);
    EXPECT_EQ(f.w->dbeId->text(), u"1"_s);
    for (const QString &title : f.visibleItemTitles())
        EXPECT_FALSE(title.endsWith(u"Ant."_s)) << title.toStdString();
    EXPECT_TRUE(f.visibleItemTitles().contains(u"Aliq.ICMS Novo"_s));
}

TEST(FiscalUpdateAudit, TheRecordPageNeedsAnEntry)
{
    Fixture f;
    // No id contains 999, so the list is empty, and asking for the details must leave the search
    // page in front.
    f.type(u"999"_s);
    ASSERT_TRUE(f.w->entradas().isEmpty());
    f.w->actPesquisarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Pesquisa deve ser efetuada para detalhes do registro !"_s});
    EXPECT_EQ(f.w->pgcPrincipal->currentWidget(), f.w->tbsPesquisa);
}

TEST(FiscalUpdateAudit, ExportsTheEntryListToTheChosenFile)
{
    Fixture f;
    QTemporaryDir dir;
    QStringList opened;
    // Replaces the opening of the exported file by a record of its path. The hook is global and
    // holds a reference to a local list, so it is reset before the test ends.
    ui::setExportedFileOpener([&opened](const QString &path) { opened << path; });
    QString suggested;
    // Stands in for the file dialog: it receives the proposed name and returns the path to write.
    // An empty path means that the user gave up.
    f.w->escolheArquivoExportacao = [&](const QString &name) {
        suggested = name;
        return dir.filePath(u"auditoria.csv"_s);
    };
    f.w->Exportar(3);
    ui::setExportedFileOpener({});
    EXPECT_EQ(suggested, u"export.csv"_s);
    ASSERT_EQ(opened, QStringList{dir.filePath(u"auditoria.csv"_s)});
    QFile file(opened.first());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(u"Operação"_s));
    EXPECT_TRUE(text.contains(kAtualizar));
    // The proposed name is only a suggestion; the file must be written at the chosen path and
    // nowhere else.
    EXPECT_FALSE(QFile::exists(u"export.csv"_s));

    // Giving up writes nothing.
    f.w->escolheArquivoExportacao = [](const QString &) { return QString(); };
    opened.clear();
    f.w->Exportar(0);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
