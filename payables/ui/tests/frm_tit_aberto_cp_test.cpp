// The open and overdue payable title reports: their menu rows, the shared filter panel and what
// each print sends and lays out.

#include "payables/ui/frm_tit_aberto_cp.h"
#include "payables/ui/frm_titpg_venc.h"
#include "payables/ui/relatorio_titulos_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/app/module_menu_table.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/window_opener.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/filtro_titulos_pagar.h"
#include "payables/ui/payables_windows.h"
#include "receivables/menus_financeiros.h"
#include "treasury/treasury_schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// Company 1 on 20/12/2026, branches 1 MATRIZ and 2 FILIAL. Supplier 12 ACME (ACME LTDA): NF
// title 40 of branch 1 issued 01/12 with instalments due 10/12 (observation "PAR 1") and
// 10/01/2027, the title's observation "TIT 40". Expense account 7 ENERGIA: CH title 41 of
// branch 2 issued 05/12, cost centre 5 OBRAS, result account 9, due 15/12. Company 2's title
// 42 is never listed.
struct Relatorio {
    // The supplier table is created by its own statement, next to the tables of the three
    // registered schemas. It has a composite key, so supplier 12 can exist in companies 1 and 2 at
    // once.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, treasury::registerTreasurySchema, registerPayablesSchema},
        u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
        " PESSOA CHAR(1), RAZAO_SOCIAL VARCHAR(60), FANTASIA VARCHAR(40), CNPJ VARCHAR(18),"
        " PRIMARY KEY (COD_EMP, COD_FORN))"_s};
    // Members are initialised in declaration order: this reference needs t before it, and dm needs
    // this reference before it. They are destroyed in reverse, so dm goes before its database.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    Tdm_pagar dm{db};
    // Each printed document in print order, copied by the preview hook. The helpers below read the
    // last one, and tests use the size to prove that a refused print sent nothing.
    std::vector<report::Document> impressos;

    Relatorio()
    {
        // "Today" for the whole fixture. The overdue window's base date is expected to open on
        // this day, so moving the clock changes that test.
        db.setFixedClock(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
        // The context is static and outlives a single test, so whatever an earlier test left is
        // dropped before this company, user and connection are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        empresa.corporateName = u"ALFA DISTRIBUIDORA"_s;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = 7;
        db::TRyApplicationContext::SetUserData(u);
        // Same company and code as the user set in the context. TIPO_EXIBICAO 0 is what makes the
        // overdue window show the trade-name box instead of the corporate-name one.
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, TIPO_EXIBICAO,"
                " HABVISSUPER, HABVISFIL) VALUES (1, 7, 'CARLA', 'CARLA', 0, 'N', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        // Company 2 reuses code 12 on purpose: a query that matched suppliers by code alone would
        // also find OUTRA.
        db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'J', 'ACME LTDA', 'ACME', ''),"
                " (2, 12, 'J', 'OUTRA', 'OUTRA', '')"_s);
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
                " (1, 7, 'ENERGIA')"_s);
        db.exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO) VALUES (1, 5, 'OBRAS')"_s);
        db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO, DESCRICAO,"
                " FLAG_SINTANALIT) VALUES (1, '3.1.01', 9, 'LUZ', 'A')"_s);
        // COD_FORN holds a supplier code when FLAG is 'F' and an expense account code when it is
        // 'D', so title 41's 7 is ENERGIA. Title 42 shares the supplier code, type and issue date
        // of title 40, so just its company keeps it out of the lists.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG, OBS, COD_CUSTOS, CONTA_RESULTADO_RED, OPERACAO)"
                " VALUES (1, 12, 40, 'NF', 1, '2026-12-01', 200, 'F', 'TIT 40', NULL, NULL, 'E'),"
                " (1, 7, 41, 'CH', 2, '2026-12-05', 80, 'D', NULL, 5, 9, 'E'),"
                " (2, 12, 42, 'NF', 1, '2026-12-01', 100, 'F', NULL, NULL, NULL, 'E')"_s);
        // Expected totals come from these rows. Company 1 has 100 + 100 + 80 = 280 in three
        // instalments; leaving out the one due in January gives 180. Changing a value or a due
        // date here means recomputing the totals in the tests.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, OBS) VALUES"
                " (1, 12, 40, 'NF', 1, 100, '2026-12-10', 'PAR 1'),"
                " (1, 12, 40, 'NF', 2, 100, '2027-01-10', NULL),"
                " (1, 7, 41, 'CH', 1, 80, '2026-12-15', NULL),"
                " (2, 12, 42, 'NF', 1, 100, '2026-12-10', NULL)"_s);
        // Prints are captured here, so tests can inspect the document itself. The lambda holds
        // this, so the fixture must stay at one address and the hook must be removed before it
        // dies.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos.push_back(d); });
    }
    // The body runs before the members are destroyed: the hook is cleared while impressos still
    // exists, and the context lets go of its database pointer while the database is still there.
    ~Relatorio()
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }

    // Builds a window on the fixture's data module and shows it. A test must declare the result
    // after its Relatorio, so that the window is destroyed before dm.
    template <class W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(dm);
        // The unique_ptr owns the window. With delete-on-close left on, closing it would delete it
        // a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Needs at least one captured print, because back() on an empty vector is undefined. The same
    // holds for foto and textos.
    QString paginas() const { return report::dumpPages(impressos.back()); }
    void foto(const QString &nome) const
    {
        const report::Document &d = impressos.back();
        // Five pixels per millimetre, the same factor that paintPage gets below: a page of 210 x
        // 297 mm becomes 1050 x 1485 pixels. The two factors must change together.
        QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
        // A QImage made from a size starts with undefined pixels, so the background has to be
        // painted first.
        pagina.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved; a QPainter must not be
            // active on an image that is being handed on.
            QPainter p(&pagina);
            report::paintPage(p, d.pages.at(0), 5.0);
        }
        tarvo::testing::salvaFoto(pagina, nome);
    }
    // The texts printed on the first page, in order.
    QStringList textos() const
    {
        // Keeps element order and skips empty texts, which is what lets tests find a caption and
        // then compare the values that follow it by position.
        QStringList out;
        // Reads page one alone, so a fixture that grew past a page would lose its totals here.
        for (const report::Element &e : impressos.back().pages.at(0).elements)
            if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
                out << e.text;
        return out;
    }
};

// The range 01/12/2026 to 31/01/2027 takes in the three due dates and both issue dates of company
// 1, so anything missing from a print was removed by a filter. Any tipoData other than 1 selects
// the issue date.
void periodo(TfrmTitAbertoCP &w, int tipoData = 1)
{
    w.wwdtpIni->setDate(QDate(2026, 12, 1));
    w.wwdtpFim->setDate(QDate(2027, 1, 31));
    (tipoData == 1 ? w.rbDataVencto : w.rbDataEmissao)->setChecked(true);
}

// Chooses in a name box as the user does: the box's own row, then its activation.
void escolheNaCaixa(QComboBox *c, const QString &texto)
{
    // findText gives -1 when the text is absent. ASSERT_GE then returns from this helper alone;
    // the calling test goes on with the box unchanged.
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    // Qt emits activated for user interaction, not for setCurrentIndex, so handlers tied to that
    // signal would not run without this line.
    Q_EMIT c->activated(i);
}

} // namespace

TEST(TfrmTitAbertoCP, BothOpenFromTheirPayablesRowsAndFitTheScreens)
{
    Relatorio f;
    // Declared after f, so it is destroyed before the fixture's database.
    QObject dono;
    CriaDmPagar(f.db, dono);
    registerPayablesWindows();
    for (const auto &[caption, titulo] :
         {std::pair{u"Titulos em Aberto"_s, u":: Titulos em Aberto ::"_s},
          std::pair{u"Titulos em Atraso"_s, u":: Titulos em Atraso ::"_s},
          std::pair{u"Relatório por vencimento"_s, u":: Titulos por Vencimento ::"_s},
          std::pair{u"Por emissão"_s, u":: Titulos por emissão ::"_s},
          std::pair{u"Por pagto"_s, u":: Titulos por pagamento ::"_s}}) {
        const app::LinhaMenuModulo *linha =
            app::LinhaPorCaption(receivables::TabelaMenuPagar(), caption);
        ASSERT_NE(linha, nullptr);
        // The window is opened by the class name held in the menu row, so this checks the row, the
        // registration and the window together. Registration therefore has to come before the
        // loop.
        QWidget *w = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
        ASSERT_NE(w, nullptr) << f.caixas.texts().join(u" | "_s).toStdString();
        EXPECT_EQ(w->windowTitle(), titulo);
        w->show();
        auto *filtro = w->findChild<TFiltroTitulosPagar *>();
        ASSERT_NE(filtro, nullptr);
        EXPECT_EQ(filtro->cbbFil->currentText(), u"000-TODAS"_s);
        EXPECT_EQ(filtro->cbDoc->currentText(), u"Todos"_s);
        // isVisibleTo asks whether the group would show if w were shown, so the answer does not
        // depend on the state of the screen. Both groups stay hidden until a creditor kind is
        // chosen.
        EXPECT_FALSE(filtro->grbFornecedor->isVisibleTo(w));
        EXPECT_FALSE(filtro->grbDespesa->isVisibleTo(w));
        filtro->rbFornecedor->setChecked(true);
        EXPECT_TRUE(filtro->grbFornecedor->isVisibleTo(w));
        tarvo::testing::expectFitsClerkScreens(w, linha->classe);
        w->close();
        // These windows do not come from abre, so the test deletes them itself. Destroying the
        // object also discards any deferred deletion that close() queued, and the next window
        // starts without this one.
        delete w;
    }
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmTitAbertoCP, ChoosingByTradeNameFillsTheCodeThatIsSentAndGeneralIgnoresIt)
{
    Relatorio f;
    auto w = f.abre<TfrmTitAbertoCP>();
    periodo(*w);
    w->filtros->rbFornecedor->setChecked(true);
    // One choice by corporate name has to move the code box and the trade-name box too, since
    // CodigoFiltro must return the code that belongs to that name.
    escolheNaCaixa(w->filtros->dblckFornRazao, u"ACME LTDA"_s);
    EXPECT_EQ(w->filtros->dblckFornCod->currentText(), u"12"_s);
    EXPECT_EQ(w->filtros->dblckFornNome->currentText(), u"ACME"_s);
    EXPECT_EQ(w->filtros->CodigoFiltro(), 12);
    // Branch 0 stands for "000-TODAS", the entry the box opens on.
    EXPECT_EQ(w->filtros->CodigoFilial(), 0);
    ASSERT_TRUE(w->actImprimirExecute());
    QString p = f.paginas();
    EXPECT_TRUE(p.contains(u"Fornecedor:"_s)) << p.toStdString();
    // Title 41 falls inside the period, so the supplier filter is the one thing that can keep
    // ENERGIA off the page.
    EXPECT_FALSE(p.contains(u"ENERGIA"_s)) << p.toStdString();
    EXPECT_TRUE(p.contains(u"por Vencimento"_s));
    f.foto(u"TfrmTitAbertoCP-fornecedor"_s);

    // "Geral" reads no supplier: both creditors, by their group text.
    w->filtros->rbGeral->setChecked(true);
    // The supplier chosen above must no longer count: 0 means no creditor filter.
    EXPECT_EQ(w->filtros->CodigoFiltro(), 0);
    ASSERT_TRUE(w->actImprimirExecute());
    const QStringList t = f.textos();
    EXPECT_TRUE(t.contains(u"FORNECEDOR: 12 - ACME"_s)) << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(t.contains(u"DESPESA: 7 - ENERGIA"_s));
    // Summary: three instalments, 280,00.
    const qsizetype total = t.lastIndexOf(u"Total de Registros:"_s);
    // lastIndexOf picks the report's own total, which follows any group footer. The assertion
    // comes first because a missing caption gives -1, and slicing from there would produce a
    // misleading comparison.
    ASSERT_GE(total, 0);
    EXPECT_EQ(t.mid(total, 4),
              (QStringList{u"Total de Registros:"_s, u"3"_s, u"Valor Total:"_s, u"280,00"_s}));
    f.foto(u"TfrmTitAbertoCP-geral"_s);

    // Emptying the code box clears the filter: 0 is sent.
    w->filtros->rbFornecedor->setChecked(true);
    w->filtros->dblckFornCod->setEditText(QString());
    EXPECT_EQ(w->filtros->CodigoFiltro(), 0);
    // The link works in both directions: clearing the code also leaves the name box without a
    // selection.
    EXPECT_EQ(w->filtros->dblckFornNome->currentIndex(), -1);
}

TEST(TfrmTitAbertoCP, FiltersAndPeriodAsTheyArePrinted)
{
    // One filter and its effect. filtra runs after periodo, so a case may override the dates;
    // presentes and ausentes are fragments looked up in the joined text of the first page.
    struct Caso {
        const char *nome;
        std::function<void(TfrmTitAbertoCP &)> filtra;
        QStringList presentes;
        QStringList ausentes;
    };
    // Box positions used below: in the branch box 0 is "000-TODAS", so index 2 is 002-FILIAL; in
    // the document type box index 3 is NF.
    const std::vector<Caso> casos{
        {"issue date of December only",
         [](TfrmTitAbertoCP &w) {
             // With the end at 03/12, title 40 (issued 01/12) is in and title 41 (issued 05/12) is
             // out. By due date nothing would print, as the earliest is 10/12, so the case fails
             // if the date choice is ignored.
             w.wwdtpFim->setDate(QDate(2026, 12, 3));
             w.rbDataEmissao->setChecked(true);
         },
         {u"por Emissão"_s, u"FORNECEDOR: 12 - ACME"_s},
         {u"DESPESA: 7 - ENERGIA"_s, u"por Vencimento"_s}},
        {"branch 2",
         [](TfrmTitAbertoCP &w) { w.filtros->cbbFil->setCurrentIndex(2); },
         {u"DESPESA: 7 - ENERGIA"_s, u"Filial: 002-FILIAL"_s},
         {u"FORNECEDOR: 12 - ACME"_s}},
        {"cost centre",
         [](TfrmTitAbertoCP &w) { escolheNaCaixa(w.filtros->dblckCentroCustoDesc, u"OBRAS"_s); },
         {u"Centro de Custo: 5 - OBRAS"_s, u"DESPESA: 7 - ENERGIA"_s},
         {u"FORNECEDOR: 12 - ACME"_s}},
        {"result account",
         [](TfrmTitAbertoCP &w) {
             // Chosen by description, yet the heading must show the reduced code, the account and
             // the description: 9 - 3.1.01 - LUZ.
             escolheNaCaixa(w.filtros->dblckContaResultadoDesc, u"LUZ"_s);
         },
         {u"Conta de Resultado: 9 - 3.1.01 - LUZ"_s},
         {u"FORNECEDOR: 12 - ACME"_s}},
        {"document type NF",
         [](TfrmTitAbertoCP &w) { w.filtros->cbDoc->setCurrentIndex(3); },
         {u"FORNECEDOR: 12 - ACME"_s, u"Tipo do Documento: NF"_s},
         {u"DESPESA: 7 - ENERGIA"_s}},
    };
    for (const Caso &c : casos) {
        // A new fixture and window for each case, so no filter or captured print carries over to
        // the next one.
        Relatorio f;
        auto w = f.abre<TfrmTitAbertoCP>();
        periodo(*w);
        c.filtra(*w);
        ASSERT_TRUE(w->actImprimirExecute()) << c.nome;
        const QStringList t = f.textos();
        // Joining allows a fragment such as "por Emissão" to match inside a longer title; contains
        // on the list itself would need the whole text to be equal.
        const QString todos = t.join(u" | "_s);
        for (const QString &s : c.presentes)
            EXPECT_TRUE(todos.contains(s)) << c.nome << ": " << s.toStdString() << "\n"
                                           << todos.toStdString();
        for (const QString &s : c.ausentes)
            EXPECT_FALSE(todos.contains(s)) << c.nome << ": " << s.toStdString();
    }
}

TEST(TfrmTitAbertoCP, TheChosenObservationSetsTheLineTallOrShort)
{
    Relatorio f;
    auto w = f.abre<TfrmTitAbertoCP>();
    periodo(*w);
    w->filtros->rbObsParcela->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    QStringList t = f.textos();
    // Only the instalment with its own observation has the line; title 40's "TIT 40" is not
    // printed, though filled.
    EXPECT_EQ(t.count(u"Obs.:"_s), 1) << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(t.contains(u"PAR 1"_s));
    EXPECT_FALSE(t.contains(u"TIT 40"_s));
    f.foto(u"TfrmTitAbertoCP-parcela"_s);

    w->filtros->rbObsTitulo->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    t = f.textos();
    EXPECT_EQ(t.count(u"Obs.:"_s), 2); // both instalments of title 40
    // The title's observation is repeated for each listed instalment, here those due 10/12 and
    // 10/01. Title 41 has no observation and so gets no line.
    EXPECT_EQ(t.count(u"TIT 40"_s), 2);
    EXPECT_FALSE(t.contains(u"PAR 1"_s));
}

TEST(TfrmTitAbertoCP, PeriodOutOfOrderEmptyResultAndTheBranchBackAfterThePreview)
{
    Relatorio f;
    auto w = f.abre<TfrmTitAbertoCP>();
    w->wwdtpIni->setDate(QDate(2026, 12, 2));
    w->wwdtpFim->setDate(QDate(2026, 12, 1));
    // Start 02/12 is after end 01/12: the print returns false after a single message, and nothing
    // reaches the preview.
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Data inicial maior que a final!"_s});
    EXPECT_TRUE(f.impressos.empty());

    // Nothing in the period: the headers and zero totals.
    w->wwdtpIni->setDate(QDate(2025, 1, 1));
    w->wwdtpFim->setDate(QDate(2025, 1, 31));
    // Leaves "000-TODAS", so that the reset checked at the end has something to undo.
    w->filtros->cbbFil->setCurrentIndex(1);
    // An empty result still counts as a print for this list and returns true, unlike the
    // issue-date and due-date reports, which refuse with a message.
    ASSERT_TRUE(w->actImprimirExecute());
    const QStringList t = f.textos();
    EXPECT_TRUE(t.contains(u"Contas a Pagar - Títulos em Aberto"_s));
    const qsizetype total = t.lastIndexOf(u"Total de Registros:"_s);
    ASSERT_GE(total, 0);
    EXPECT_EQ(t.mid(total, 4),
              (QStringList{u"Total de Registros:"_s, u"0"_s, u"Valor Total:"_s, u"0,00"_s}));
    // Called directly, as on the return to the window. The count of 3 (all branches plus two)
    // shows that the branch list is not appended a second time.
    w->FormActivate();
    EXPECT_EQ(w->filtros->cbbFil->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w->filtros->cbbFil->count(), 3);
}

// The footers of both lists: the count, the value's caption and the value are painted one
// after the other, clear of each other, on the group's and the report's total lines.
TEST(TfrmTitAbertoCP, TheFootersCountAndCaptionArePaintedClearOfEachOther)
{
    Relatorio f;
    auto aberto = f.abre<TfrmTitAbertoCP>();
    periodo(*aberto);
    // The open list must be printed first: the loop below recognises it as impressos.front().
    ASSERT_TRUE(aberto->actImprimirExecute());
    auto atraso = f.abre<TfrmTitAtrasoCP>();
    atraso->filtros->rbGeral->setChecked(true);
    atraso->wwdtpIni->setDate(QDate(2026, 12, 16));
    ASSERT_TRUE(atraso->actImprimirExecute());
    ASSERT_EQ(f.impressos.size(), 2u);
    // Iterates by reference because the expected footer count is chosen by comparing the address
    // of d with that of the first element; a copy would never match.
    for (const report::Document &d : f.impressos) {
        std::map<long, std::vector<tarvo::testing::PaintedText>> linhas;
        std::map<long, QStringList> textos;
        for (const tarvo::testing::PaintedText &t : tarvo::testing::paintedTexts(d.pages.at(0))) {
            // Groups texts into lines by their top edge in tenths of a millimetre, so 41.23 and
            // 41.18 mm both give 412. Exact floating-point positions would split texts that share
            // a line.
            const long y = std::lround(t.topMm * 10);
            linhas[y].push_back(t);
            textos[y] << t.text;
        }
        int rodapes = 0;
        for (const auto &[y, runs] : linhas) {
            if (!textos[y].contains(u"Registros:"_s) &&
                !textos[y].contains(u"Total de Registros:"_s))
                continue;
            ++rodapes;
            // Four runs: the count's caption, the count, the value's caption and the value. A
            // different number means that something else landed on the footer line or that a part
            // is missing.
            EXPECT_EQ(runs.size(), 4u) << textos[y].join(u" | "_s).toStdString();
            EXPECT_TRUE(tarvo::testing::textsStandClear(runs));
        }
        // The open list's supplier and expense groups and its total; the overdue total.
        EXPECT_EQ(rodapes, &d == &f.impressos.front() ? 3 : 1);
    }
}

TEST(TfrmTitAtrasoCP, OverdueAtTheBaseDateWithTheNameCaptionOfTheOrigin)
{
    Relatorio f;
    auto w = f.abre<TfrmTitAtrasoCP>();
    EXPECT_EQ(w->wwdtpIni->date(), QDate(2026, 12, 20));
    // The display type 0 shows the trade-name box.
    w->filtros->rbFornecedor->setChecked(true);
    EXPECT_TRUE(w->filtros->dblckFornNome->isVisibleTo(w.get()));
    EXPECT_FALSE(w->filtros->dblckFornRazao->isVisibleTo(w.get()));
    w->filtros->rbGeral->setChecked(true);
    // At 16/12 the instalments due 10/12 and 15/12 are overdue and the one due 10/01/2027 is not,
    // which gives two records and 100 + 80 = 180,00.
    w->wwdtpIni->setDate(QDate(2026, 12, 16));
    ASSERT_TRUE(w->actImprimirExecute());
    QStringList t = f.textos();
    EXPECT_TRUE(t.contains(u"Fornecedor / Despesa"_s)) << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(t.contains(u"Data Base : 16/12/2026"_s));
    EXPECT_TRUE(t.contains(u"ACME"_s));
    EXPECT_TRUE(t.contains(u"ENERGIA"_s));
    qsizetype total = t.lastIndexOf(u"Total de Registros:"_s);
    ASSERT_GE(total, 0);
    EXPECT_EQ(t.mid(total, 4),
              (QStringList{u"Total de Registros:"_s, u"2"_s, u"Valor Total:"_s, u"180,00"_s}));
    f.foto(u"TfrmTitAtrasoCP"_s);

    w->filtros->rbDespesa->setChecked(true);
    ASSERT_TRUE(w->actImprimirExecute());
    t = f.textos();
    // The list compares whole texts, so this needs the caption "Despesa" by itself; "Fornecedor /
    // Despesa" from the first print would not satisfy it.
    EXPECT_TRUE(t.contains(u"Despesa"_s));
    EXPECT_FALSE(t.contains(u"ACME"_s));
    total = t.lastIndexOf(u"Total de Registros:"_s);
    EXPECT_EQ(t.mid(total, 2), (QStringList{u"Total de Registros:"_s, u"1"_s}));
}

TEST(TR_titpg_emissao, PaymentColumnOnlyForPaidTitlesAndTheAveragePaymentTerm)
{
    Relatorio f;
    auto w = f.abre<TR_titpg_emissao>();
    w->wwdtpIni->setDate(QDate(2026, 12, 1));
    w->wwdtpFim->setDate(QDate(2026, 12, 31));
    w->chbxDataBase->setChecked(true);
    ASSERT_TRUE(w->BitBtn1Click());
    QStringList t = f.textos();
    // Matches a text that is exactly "Pagamento", the column header; the label "Prazo Médio de
    // Pagamento:" does not count.
    EXPECT_FALSE(t.contains(u"Pagamento"_s)) << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(t.contains(u"[ Contas a Pagar - Títulos por Emissão ]"_s));
    // The period applies to the issue date, so title 40's instalment due in January 2027 is
    // counted although the range ends on 31/12.
    EXPECT_TRUE(t.contains(u"Total de Registros: 3"_s));
    // Title 40: (9 + 40) / 2 = 24.5 days; title 41: 10 days; over two titles.
    const qsizetype prazo = t.indexOf(u"Prazo Médio de Pagamento:"_s);
    ASSERT_GE(prazo, 0);
    // The mean is taken per title first: (24.5 + 10) / 2 = 17.25. Averaging the three instalments
    // directly would give 59 / 3, about 19.67.
    EXPECT_EQ(t.value(prazo + 1).trimmed(), u"17,25"_s);
    f.foto(u"TR_titpg_emissao"_s);

    // "Pagos" unchecks and disables the position date; nothing paid in the fixture.
    w->escolhas[1]->setChecked(true);
    EXPECT_FALSE(w->chbxDataBase->isChecked());
    EXPECT_FALSE(w->chbxDataBase->isEnabled());
    EXPECT_FALSE(w->DataBase().has_value());
    // The payment is written straight to the table while the window is open, so the next print
    // passes just if the report queries again.
    f.db.exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = '2026-12-12', VR_PAGO = 100"
              " WHERE COD_EMPR = 1 AND COD_TITULO = 40 AND PARCELA = 1"_s);
    ASSERT_TRUE(w->BitBtn1Click());
    t = f.textos();
    EXPECT_TRUE(t.contains(u"Pagamento"_s));
    EXPECT_TRUE(t.contains(u"12/12/2026"_s)) << t.join(u" | "_s).toStdString();
    w->escolhas[0]->setChecked(true);
    EXPECT_TRUE(w->chbxDataBase->isEnabled());

    // Two refusals follow, for an empty period and for reversed dates. Each returns false with its
    // own message, and the number of captured documents must not move.
    const std::size_t antes = f.impressos.size();
    w->wwdtpIni->setDate(QDate(2025, 1, 1));
    w->wwdtpFim->setDate(QDate(2025, 1, 2));
    EXPECT_FALSE(w->BitBtn1Click());
    w->wwdtpFim->setDate(QDate(2024, 1, 2));
    EXPECT_FALSE(w->BitBtn1Click());
    EXPECT_EQ(f.caixas.texts(), (QStringList{u"Não existem dados a serem impressos"_s,
                                             u"A data inicial é maior que a final"_s}));
    EXPECT_EQ(f.impressos.size(), antes);
}

TEST(TR_titpg_venc, ByDueDateWithSituationBoletoAndSubtotalsPerDay)
{
    Relatorio f;
    auto w = f.abre<TR_titpg_venc>();
    EXPECT_FALSE(w->filtros->wwrdgObs->isVisibleTo(w.get()));
    w->wwdtpIni->setDate(QDate(2026, 12, 1));
    w->wwdtpFim->setDate(QDate(2026, 12, 31));
    ASSERT_TRUE(w->btnImprimirClick());
    const QStringList t = f.textos();
    EXPECT_TRUE(t.contains(u"[ Contas a Pagar - Títulos por Vencimento - Abertos]"_s))
        << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(t.contains(u"Boleto vinculado: Todos"_s));
    // One subtotal for each due day. The January instalment is outside the range, hence two days
    // and a total of 180,00.
    EXPECT_EQ(t.count(u"Sub Total:"_s), 2); // 10/12 and 15/12
    const qsizetype total = t.indexOf(u"Valor Total:"_s);
    ASSERT_GE(total, 0);
    EXPECT_EQ(t.value(total + 1), u"180,00"_s);
    EXPECT_FALSE(t.contains(u"CHQ EMIT. BANCO:"_s));
    f.foto(u"TR_titpg_venc"_s);

    // The second choice finds no rows in this fixture, so the print is refused with the no-data
    // message.
    w->escolhas[1]->setChecked(true);
    EXPECT_FALSE(w->btnImprimirClick());
    // The start now lies after the end of 31/12/2026, and the message changes from missing data to
    // the order of the dates.
    w->wwdtpIni->setDate(QDate(2027, 1, 1));
    EXPECT_FALSE(w->btnImprimirClick());
    EXPECT_EQ(f.caixas.texts(), (QStringList{u"Não existem dados a serem impressos"_s,
                                             u"Data inicial maior que a final!"_s}));
}

// A row without FLAG is an issued cheque: its bank data prints in place of the observations.
TEST(TR_titpg_venc, AnIssuedChequePrintsItsBankDataInPlaceOfTheObservations)
{
    // Built by hand and passed straight to the layout function, so neither a database nor a window
    // takes part. Values match columns by position: each row needs nine, in the order listed.
    db::RowSet r;
    r.columns = {u"DT_VENCTO"_s, u"TITULO"_s, u"FLAG"_s, u"OBS"_s, u"OBS_PARC"_s,
                 u"COD_BAN"_s,   u"AGENCIA"_s, u"CONTA_CORRENTE"_s, u"VR_PAGO"_s};
    r.rows = {{QDate(2026, 12, 10), 40, u"F"_s, u"OBS T"_s, u"OBS P"_s, QVariant(), QVariant(),
               QVariant(), 10.0},
              {QDate(2026, 12, 10), 900, u" "_s, u"OBS X"_s, QVariant(), 341, u"0123"_s,
               u"4567-8"_s, 20.0}};
    // The document is returned to the caller, so no preview hook is needed to look at it.
    const report::Document d = ImprimeTitulosVencimentoPagar(
        r, {}, u"Abertos"_s, u"Todos"_s, QDate(2026, 12, 1), QDate(2026, 12, 31));
    QStringList t;
    for (const report::Element &e : d.pages.at(0).elements)
        if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
            t << e.text;
    EXPECT_TRUE(t.contains(u"OBS T"_s));
    EXPECT_TRUE(t.contains(u"OBS P"_s));
    // The cheque row does carry an observation, so its absence shows that the bank data replaced
    // it. The count of 1 below shows that the ordinary title gets no bank line.
    EXPECT_FALSE(t.contains(u"OBS X"_s));
    EXPECT_EQ(t.count(u"CHQ EMIT. BANCO:"_s), 1);
    EXPECT_TRUE(t.contains(u"341"_s));
    EXPECT_TRUE(t.contains(u"4567-8"_s));
}

TEST(TR_titpg_pagto, AnalyticAndSyntheticByCreditorAndAnEmptyPeriodPrintsAnEmptyReport)
{
    Relatorio f;
    // Paid value = instalment + interest - discount: 100 + 2 - 0 = 102 here and 80 + 0 - 1 = 79 in
    // the next statement. Title 40's second instalment stays unpaid and so must not be listed.
    f.db.exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = '2026-12-12', VR_PAGO = 102, JUROS = 2,"
              " DESCONTOS = 0 WHERE COD_EMPR = 1 AND COD_TITULO = 40 AND PARCELA = 1"_s);
    f.db.exec(u"UPDATE CP_PARCELAS SET DT_PAGTO = '2026-12-15', VR_PAGO = 79, JUROS = 0,"
              " DESCONTOS = 1 WHERE COD_EMPR = 1 AND COD_TITULO = 41"_s);
    auto w = f.abre<TR_titpg_pagto>();
    EXPECT_EQ(w->filtros->rbFornecedor->text(), u"Fornecedores"_s);
    EXPECT_TRUE(w->filtros->wwrdgObs->isVisibleTo(w.get()));
    w->wwdtpIni->setDate(QDate(2026, 12, 1));
    w->wwdtpFim->setDate(QDate(2026, 12, 31));
    w->filtros->rbObsParcela->setChecked(true);
    ASSERT_TRUE(w->BitBtn1Click());
    QStringList t = f.textos();
    EXPECT_TRUE(t.contains(u"[ Contas a Pagar - Títulos por Pagamento - Analítico ]"_s));
    EXPECT_EQ(t.count(u"Fornecedor: "_s), 1) << t.join(u" | "_s).toStdString();
    EXPECT_EQ(t.count(u"Despesa: "_s), 1);
    EXPECT_TRUE(t.contains(u"PAR 1"_s)); // the instalment's observation
    qsizetype i = t.indexOf(u"Total de Registros:"_s);
    ASSERT_GE(i, 0);
    // The ten texts are five captions, each followed by its value. They agree with one another:
    // 180 + 2 - 1 = 181.
    EXPECT_EQ(t.mid(i, 10), (QStringList{u"Total de Registros:"_s, u"2"_s, u"Valor Total:"_s,
                                         u"180,00"_s, u"Total de Juros:"_s, u"2,00"_s,
                                         u"Total de Descontos:"_s, u"1,00"_s,
                                         u"Valor Total Pago:"_s, u"181,00"_s}));
    f.foto(u"TR_titpg_pagto-analitico"_s);

    w->escolhas[1]->setChecked(true);
    ASSERT_TRUE(w->BitBtn1Click());
    t = f.textos();
    i = t.indexOf(u"Totais:"_s);
    ASSERT_GE(i, 0);
    // The synthetic line puts the discount before the interest, the reverse of the analytic
    // totals. The fixture uses 1 and 2 so that a swap would show.
    EXPECT_EQ(t.mid(i, 5), (QStringList{u"Totais:"_s, u"180,00"_s, u"1,00"_s, u"2,00"_s,
                                        u"181,00"_s}));

    // "Despesas" with its box blank: the expense accounts alone.
    w->filtros->rbDespesa->setChecked(true);
    ASSERT_TRUE(w->BitBtn1Click());
    t = f.textos();
    EXPECT_FALSE(t.contains(u"ACME"_s));
    EXPECT_TRUE(t.contains(u"ENERGIA"_s));

    w->wwdtpIni->setDate(QDate(2025, 1, 1));
    w->wwdtpFim->setDate(QDate(2025, 1, 2));
    // An empty period prints here and returns true, with the totals line still present.
    ASSERT_TRUE(w->BitBtn1Click());
    EXPECT_TRUE(f.textos().contains(u"Totais:"_s));
    w->wwdtpFim->setDate(QDate(2024, 1, 2));
    EXPECT_FALSE(w->BitBtn1Click());
    // A single message for the whole test, from the reversed dates: the empty print before it
    // raised none.
    EXPECT_EQ(f.caixas.texts(), QStringList{u"A data inicial é maior que a final!"_s});
}
