// The weekly payables follow-up: its menu row, its checks and messages, and the day columns of
// its pages.

#include "payables/ui/rpt_rel_acomp_sem_cp.h"

#include "framework/app/app_schema.h"
#include "framework/app/module_menu_table.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/window_opener.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/payables_windows.h"
#include "receivables/menus_financeiros.h"
#include "treasury/treasury_schema.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// Company 1 on Wednesday 12/06/2024, branches 1 MATRIZ and 2 FILIAL. Supplier 12 ACME LTDA's
// NF title 40 (branch 1): 100 due 12/06 and 100 due 14/06, both open; expense account 7
// ENERGIA's DP title 41 (branch 2): 60 due 12/06. Issued cheque 900 (branch 1, bank 001) of 300
// good for 13/06.
struct Semana {
    // The order of the members matters: db refers into t and dm is built on db, so t has to come
    // first, and on the way out dm is destroyed before its database.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, treasury::registerTreasurySchema, registerPayablesSchema},
        u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
        " PESSOA CHAR(1), RAZAO_SOCIAL VARCHAR(60), FANTASIA VARCHAR(40), CNPJ VARCHAR(18),"
        " PRIMARY KEY (COD_EMP, COD_FORN))"_s};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    Tdm_pagar dm{db};
    std::vector<report::Document> impressos;

    Semana()
    {
        // The clock is fixed before any window is built, since the opening date depends on it: the
        // first test expects 12/06/2024 in wwdtpIni.
        db.setFixedClock(QDateTime(QDate(2024, 6, 12), QTime(9, 0)));
        // The application context is static, so whatever an earlier test left in it is dropped
        // before company 1 and user 7 go in.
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
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, TIPO_EXIBICAO,"
                " HABVISSUPER, HABVISFIL) VALUES (1, 7, 'CARLA', 'CARLA', 0, 'N', 'N')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'J', 'ACME LTDA', 'ACME', '')"_s);
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO) VALUES"
                " (1, 7, 'ENERGIA')"_s);
        // COD_FORN holds two kinds of code, told apart by FLAG: with 'F' the 12 is a supplier of
        // TFORNECEDOR, with 'D' the 7 is an account of CP_CONTASDESP.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG) VALUES (1, 12, 40, 'NF', 1, '2024-06-01', 200, 'F'),"
                " (1, 7, 41, 'DP', 2, '2024-06-01', 60, 'D')"_s);
        db.exec(
            u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
            " VR_PARCELA, DT_VENCTO) VALUES (1, 12, 40, 'NF', 1, 100, '2024-06-12'),"
            " (1, 12, 40, 'NF', 2, 100, '2024-06-14'), (1, 7, 41, 'DP', 1, 60, '2024-06-12')"_s);
        db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, EMITIDO, COD_BAN,"
                " DATA_PAGTO, VALOR_CHEQ, NOME_CHEQUE) VALUES (900, 1, 1, 'S', '001', ?, 300,"
                " 'ACME LTDA')"_s,
                {QDateTime(QDate(2024, 6, 13), QTime(10, 0))});
        // Documents sent to the preview land in impressos, where the tests read them. The hook
        // keeps a bare this, so the destructor has to remove it before the fixture is gone.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos.push_back(d); });
    }
    ~Semana()
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }

    // The unique_ptr owns the window, so Qt must not delete it on close as well. Tests declare it
    // after the fixture, which makes it go before dm.
    std::unique_ptr<TrptrelAcompSemCP> abre()
    {
        auto w = std::make_unique<TrptrelAcompSemCP>(dm);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    void foto(const report::Document &d, const QString &nome) const
    {
        // The page is painted at 5 pixels per millimetre, the same factor that paintPage gets
        // below; change one and the drawing no longer fills the image.
        QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
        pagina.fill(Qt::white);
        {
            // The painter has its own block so that it has finished with the image before
            // salvaFoto reads it.
            QPainter p(&pagina);
            report::paintPage(p, d.pages.at(0), 5.0);
        }
        tarvo::testing::salvaFoto(pagina, nome);
    }
};

// Where a text landed on the first page: "x y", or empty.
QString onde(const report::Document &d, const QString &texto)
{
    // The whole text must match, and the first element that has it wins. A text at 11 mm across
    // comes back starting with "11.0", and the tests split the two numbers at the blank.
    for (const report::Element &e : d.pages.at(0).elements)
        if (e.text == texto)
            return u"%1 %2"_s.arg(e.xMm, 0, 'f', 1).arg(e.yMm, 0, 'f', 1);
    return QString();
}

// Keeps the texts in element order. The footer check relies on that: it finds a label and reads
// the values from the entries right after it.
QStringList textos(const report::Document &d)
{
    QStringList out;
    for (const report::Element &e : d.pages.at(0).elements)
        if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
            out << e.text;
    return out;
}

} // namespace

TEST(TrptrelAcompSemCP, OpensFromItsPayablesRowAndFitsTheScreens)
{
    Semana f;
    QObject dono;
    // The opener gets a class name and no data module, so the module and the window registrations
    // are put in place before open is called.
    CriaDmPagar(f.db, dono);
    registerPayablesWindows();
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(receivables::TabelaMenuPagar(), u"Análise Semanal de Contas"_s);
    ASSERT_NE(linha, nullptr);
    std::unique_ptr<QWidget> w(ui::windowOpener().open(linha->classe, ui::ModoAbertura()));
    ASSERT_NE(w, nullptr) << f.caixas.texts().join(u" | "_s).toStdString();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    auto *s = qobject_cast<TrptrelAcompSemCP *>(w.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), u":: Acompanhamento Semanal - C.P ::"_s);
    EXPECT_EQ(s->cxckhbxFilial->text(), u"000-TODAS"_s);
    EXPECT_EQ(s->ListaFiliais(), u"(000)"_s);
    EXPECT_EQ(s->spnColunas->value(), 5);
    EXPECT_EQ(s->Situacao(), u"Abertos"_s);
    EXPECT_EQ(s->wwdtpIni->date(), QDate(2024, 6, 12));
    tarvo::testing::expectFitsClerkScreens(s, linha->classe);
    // Button 1 is the synthetic report, which covers titles and cheques together, so the choice
    // between them is disabled until button 0 is back.
    s->wwrdgTipo->button(1)->click();
    EXPECT_FALSE(s->wwrdgPesq->button(0)->isEnabled());
    s->wwrdgTipo->button(0)->click();
    EXPECT_TRUE(s->wwrdgPesq->button(0)->isEnabled());
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TrptrelAcompSemCP, EachDayOfTheSpanStartsANewColumn)
{
    Semana f;
    auto w = f.abre();
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(f.impressos.size(), 1u) << f.caixas.texts().join(u" | "_s).toStdString();
    // This refers into the vector, and the next print pushes a document that can move the
    // elements. It is therefore used only up to the first foto; later documents are read from
    // impressos afresh.
    const report::Document &d = f.impressos[0];
    EXPECT_GT(d.setup.widthMm, d.setup.heightMm);
    const QStringList t = textos(d);
    // Five columns from Wednesday 12/06 are the weekdays 12, 13, 14, 17 and 18, so the period
    // closes on the 18th and spans seven calendar days.
    EXPECT_TRUE(t.contains(u"Período : 12/06/2024 à 18/06/2024"_s))
        << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(t.contains(u"Situação : Abertos"_s));
    // 277 mm across, five columns 3 mm apart: 53 mm each, the second at 10 + 56.
    const QString dia12 = onde(d, u"Dia    : 12/06/2024"_s);
    // No title falls on 13/06, and such a day takes no column, so 14/06 goes into the second one.
    // Its text starts 1 mm inside: 66 + 1 = 67.0.
    const QString dia14 = onde(d, u"Dia    : 14/06/2024"_s);
    ASSERT_FALSE(dia12.isEmpty()) << report::dumpPages(d).toStdString();
    ASSERT_FALSE(dia14.isEmpty());
    EXPECT_EQ(dia12.section(u' ', 0, 0), u"11.0"_s);
    EXPECT_EQ(dia14.section(u' ', 0, 0), u"67.0"_s);
    EXPECT_EQ(dia12.section(u' ', 1, 1), dia14.section(u' ', 1, 1));
    EXPECT_TRUE(t.contains(u"Filial : 001 - MATRIZ"_s));
    EXPECT_TRUE(t.contains(u"NF 40/1"_s));
    // The page footer: the sum so far, the average per row so far, the daily averages.
    const qsizetype i = t.indexOf(u"Total Geral  :"_s);
    ASSERT_GE(i, 0);
    // 100 + 60 + 100 = 260,00 over three rows gives 86,67. The other two divide by the seven
    // calendar days: 200 / 7 = 28,57 for suppliers and 60 / 7 = 8,57 for expense accounts.
    EXPECT_EQ(
        t.mid(i, 8),
        (QStringList{u"Total Geral  :"_s, u"260,00"_s, u"Média Diária - Total :"_s, u"86,67"_s,
                     u" - Fornecedor :"_s, u"28,57"_s, u" - Despesa    :"_s, u"8,57"_s}));
    f.foto(d, u"TrptrelAcompSemCP-titulos"_s);

    // The cheques, by day, bank and branch; then the synthetic totals per kind.
    w->wwrdgPesq->button(1)->click();
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(f.impressos.size(), 2u);
    EXPECT_TRUE(textos(f.impressos[1]).contains(u"BANCO 001 -"_s));
    EXPECT_EQ(onde(f.impressos[1], u"Dia    : 13/06/2024"_s).section(u' ', 0, 0), u"11.0"_s);
    f.foto(f.impressos[1], u"TrptrelAcompSemCP-cheques"_s);
    w->wwrdgTipo->button(1)->click();
    ASSERT_TRUE(w->actImprimirExecute());
    ASSERT_EQ(f.impressos.size(), 3u);
    const QStringList s = textos(f.impressos[2]);
    EXPECT_TRUE(s.contains(u"Boletos/Duplicatas"_s));
    EXPECT_TRUE(s.contains(u"Cheques"_s));
    // The cheque of 13/06 now fills the second column, so 14/06 moves to the third: 10 + 2 x 56 +
    // 1 = 123.0.
    EXPECT_EQ(onde(f.impressos[2], u"Dia    : 14/06/2024"_s).section(u' ', 0, 0), u"123.0"_s);
    f.foto(f.impressos[2], u"TrptrelAcompSemCP-sintetico"_s);
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TrptrelAcompSemCP, MessagesOfEmptyResultsAndOfNoBranch)
{
    {
        Semana f;
        auto w = f.abre();
        w->cxckhbxFilial->unselectAll();
        EXPECT_FALSE(w->actImprimirExecute());
        EXPECT_EQ(f.caixas.texts(), QStringList{u"Selecione pelo menos uma Filial!"_s});
    }
    {
        // "Ambos" from Saturday with one column, to Monday: no title, a cheque of Sunday.
        Semana f;
        f.db.exec(u"INSERT INTO TS_CHEQUE (CHEQUE_ID, COD_EMP, COD_FIL, EMITIDO, COD_BAN,"
                  " DATA_PAGTO, VALOR_CHEQ, NOME_CHEQUE) VALUES (901, 1, 2, 'S', '237', ?, 45,"
                  " 'LUZ SA')"_s,
                  {QDateTime(QDate(2024, 6, 16), QTime(0, 0))});
        auto w = f.abre();
        // Only the start and the column count are set; the end follows from them. Weekend days use
        // up no column, so one column from Saturday 15/06 reaches Monday 17/06, and Sunday's
        // cheque still lies inside the period.
        w->wwdtpIni->setDate(QDate(2024, 6, 15));
        w->spnColunas->setValue(1);
        w->wwrdgPesq->button(2)->click();
        // With both kinds asked for, the empty title report gives its message and the cheques
        // print all the same, so the call is true with one document.
        EXPECT_TRUE(w->actImprimirExecute());
        EXPECT_EQ(
            f.caixas.texts(),
            QStringList{u"Não existem dados de duplicatas/boletos no período especificado."_s});
        ASSERT_EQ(f.impressos.size(), 1u);
        EXPECT_TRUE(textos(f.impressos[0]).contains(u":: Análise de Cheques - CP ::"_s));
        EXPECT_TRUE(textos(f.impressos[0]).contains(u"Período : 15/06/2024 à 17/06/2024"_s));
    }
    {
        // Nothing at all: the cheques' message; the synthetic report prints nothing, silently.
        Semana f;
        auto w = f.abre();
        w->wwdtpIni->setDate(QDate(2024, 7, 1));
        w->wwrdgPesq->button(1)->click();
        // Finding nothing is no refusal: the call still returns true, unlike the print without a
        // branch above.
        EXPECT_TRUE(w->actImprimirExecute());
        w->wwrdgTipo->button(1)->click();
        EXPECT_TRUE(w->actImprimirExecute());
        EXPECT_EQ(f.caixas.texts(),
                  QStringList{u"Não existem dados de Cheques no período especificado."_s});
        EXPECT_TRUE(f.impressos.empty());
        EXPECT_TRUE(w->stbPainel0->text().isEmpty());
    }
}
