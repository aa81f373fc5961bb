// The management report by cost centre: its menu row, the comparison controls, what the print
// sends and the pages it prints.

#include "payables/ui/rpt_rel_ger_centro_custo.h"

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
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QPainter>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// Company 1 on 10/04/2024, branch 1 MATRIZ, cost centres 3 ADMINISTRATIVO, 5 OBRAS and 8
// VENDAS. Title 50 (centre 3) paid 101 on 05/03/2024; title 51 (centre 5) paid 50 on 15/03 and
// 70 on 10/04; title 52 (centre 3) paid 80 on 31/03/2023.
struct Gerencial {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, treasury::registerTreasurySchema, registerPayablesSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    Tdm_pagar dm{db};
    std::vector<report::Document> impressos;

    Gerencial()
    {
        db.setFixedClock(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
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
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO, APELIDO) VALUES"
                " (1, 3, 'ADMINISTRATIVO', 'ADM'), (1, 5, 'OBRAS', 'OBR'),"
                " (1, 8, 'VENDAS', 'VEN')"_s);
        // COD_CUSTOS ties titles 50 and 52 to centre 3 and title 51 to centre 5. Centre 8 has no
        // title, which the case without results depends on.
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG, COD_CUSTOS) VALUES"
                " (1, 12, 50, 'NF', 1, '2024-02-10', 100, 'F', 3),"
                " (1, 7, 51, 'CH', 1, '2024-03-01', 120, 'D', 5),"
                " (1, 12, 52, 'NF', 1, '2023-03-05', 80, 'F', 3)"_s);
        // Paid values and dates differ from the due ones, so the two bases can be told apart:
        // title 50 is due at 100 on 29/02 but paid at 101 on 05/03. March and April by payment
        // date give 101 + 50 + 70 = 221; title 52 counts only in a comparison with 2023.
        db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES"
                " (1, 12, 50, 'NF', 1, 100, '2024-02-29', '2024-03-05', 101),"
                " (1, 7, 51, 'CH', 1, 50, '2024-03-15', '2024-03-15', 50),"
                " (1, 7, 51, 'CH', 2, 70, '2024-04-15', '2024-04-10', 70),"
                " (1, 12, 52, 'NF', 1, 80, '2023-03-31', '2023-03-31', 80)"_s);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos.push_back(d); });
    }
    // The hook holds this and the context is static, so both are cleared here. Two fixtures must
    // therefore not be alive at once: the end of one would unhook the other.
    ~Gerencial()
    {
        report::setPreviewHook({});
        db::TRyApplicationContext::ResetForTesting();
    }

    // The window belongs to the unique_ptr alone, which is why deletion on close is switched off;
    // with both, a closed window would be deleted twice.
    std::unique_ptr<TrptrelGerCentroCusto> abre()
    {
        auto w = std::make_unique<TrptrelGerCentroCusto>(dm);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    void foto(const report::Document &d, const QString &nome) const
    {
        QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
        pagina.fill(Qt::white);
        {
            // The block ends the painter before the image is handed on; an image should not be
            // read while a painter is still active on it.
            QPainter p(&pagina);
            report::paintPage(p, d.pages.at(0), 5.0);
        }
        tarvo::testing::salvaFoto(pagina, nome);
    }
};

// Runs over the pages in order, as a total may stand on a later page than the centre it belongs
// to. The checks find a label and read the values behind it.
QStringList textos(const report::Document &d)
{
    QStringList out;
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
                out << e.text;
    return out;
}

// March and April 2024, cash basis, every centre, no charts.
void marcoAbril(TrptrelGerCentroCusto &w)
{
    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    w.wwdtpFim->setDate(QDate(2024, 4, 30));
    // Button 1 leaves the charts out, so one print sends one document; with button 0 the charts
    // follow as a second one.
    w.wwrdgGrafico->button(1)->click();
}

void escolhePeriodo(TrptrelGerCentroCusto &w, const QString &periodo)
{
    // findText gives -1 for a text that is not in the list, and that would clear the choice
    // without any failure here, so the name must match an entry.
    w.cxcbbPeriodo->setCurrentIndex(w.cxcbbPeriodo->findText(periodo));
}

} // namespace

TEST(TrptrelGerCentroCusto, OpensFromItsPayablesRowAndFitsTheScreens)
{
    Gerencial f;
    QObject dono;
    CriaDmPagar(f.db, dono);
    registerPayablesWindows();
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(receivables::TabelaMenuPagar(), u"Gerencial por Centro de Custo"_s);
    ASSERT_NE(linha, nullptr);
    std::unique_ptr<QWidget> w(ui::windowOpener().open(linha->classe, ui::ModoAbertura()));
    ASSERT_NE(w, nullptr) << f.caixas.texts().join(u" | "_s).toStdString();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    auto *g = qobject_cast<TrptrelGerCentroCusto *>(w.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), u":: Gerencial por Centro de Custo ::"_s);
    EXPECT_EQ(g->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(g->cxckhbxCentroCusto->text(), u"000-TODOS"_s);
    EXPECT_EQ(g->cxckhbxCentroCusto->itemText(1), u"003-ADMINISTRATIVO"_s);
    EXPECT_EQ(g->wwdtpIni->date(), QDate(2024, 4, 10));
    // The due-date choice belongs to the other basis: it is hidden while button 0 is active, and
    // clicking button 1 shows it already checked.
    EXPECT_FALSE(g->rdbDtVecto->isVisibleTo(g));
    g->wwrdgRegime->button(1)->click();
    EXPECT_TRUE(g->rdbDtVecto->isVisibleTo(g));
    EXPECT_TRUE(g->rdbDtVecto->isChecked());
    EXPECT_FALSE(g->cxcbbPeriodo->isEnabled());
    EXPECT_FALSE(g->chkSelecionaPeriodo->isEnabled());
    tarvo::testing::expectFitsClerkScreens(g, linha->classe);
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TrptrelGerCentroCusto, AFixedComparisonFollowsTheStartDateAndAFreeOneStays)
{
    Gerencial f;
    auto w = f.abre();
    w->chkComparar->click();
    EXPECT_TRUE(w->cxcbbPeriodo->isEnabled());
    EXPECT_TRUE(w->chkSelecionaPeriodo->isEnabled());
    EXPECT_FALSE(w->wwdtpIniComparativa->isEnabled());
    struct Caso {
        QDate inicio;
        QString periodo;
        QDate de;
        QDate ate;
    };
    // A month back from 31/03/2024 lands on 29/02, since February has no 31st, and the range is
    // that one day. A year back runs from 31/03/2023 to 30/03/2024 and a week back from 03/06 to
    // 09/06, both closing on the day before the new start.
    for (const Caso &c : std::vector<Caso>{
             {QDate(2024, 3, 31), u"Mês anterior"_s, QDate(2024, 2, 29), QDate(2024, 2, 29)},
             {QDate(2024, 3, 31), u"Ano anterior"_s, QDate(2023, 3, 31), QDate(2024, 3, 30)},
             {QDate(2024, 6, 10), u"Semana anterior"_s, QDate(2024, 6, 3), QDate(2024, 6, 9)}}) {
        // The end goes to the last day of 2024 so that no start date of the table passes it.
        w->wwdtpFim->setDate(QDate(2024, 12, 31));
        // The second case repeats the start date of the first, and QDateEdit signals only a
        // changed date, so there the range comes from choosing the period.
        escolhePeriodo(*w, c.periodo);
        // The start date alone moves the comparison, at once.
        w->wwdtpIni->setDate(c.inicio);
        EXPECT_EQ(w->wwdtpIniComparativa->date(), c.de) << c.periodo.toStdString();
        EXPECT_EQ(w->wwdtpFimComparativa->date(), c.ate) << c.periodo.toStdString();
    }
    // Free dates: the box clears the period to index -1, locks the combo and opens the comparison
    // dates. From here on a new wwdtpIni leaves them alone.
    w->chkSelecionaPeriodo->click();
    EXPECT_EQ(w->cxcbbPeriodo->currentIndex(), -1);
    EXPECT_FALSE(w->cxcbbPeriodo->isEnabled());
    EXPECT_TRUE(w->wwdtpIniComparativa->isEnabled());
    w->wwdtpIniComparativa->setDate(QDate(2023, 1, 1));
    w->wwdtpIni->setDate(QDate(2024, 5, 1));
    EXPECT_EQ(w->wwdtpIniComparativa->date(), QDate(2023, 1, 1));
    EXPECT_EQ(w->Parametros().PPERIODOFIXO, u"N"_s);

    // Unchecked: the comparison dates still go, with "N" and no fixed period.
    w->chkComparar->click();
    EXPECT_FALSE(w->chkSelecionaPeriodo->isChecked());
    EXPECT_FALSE(w->chkSelecionaPeriodo->isEnabled());
    EXPECT_FALSE(w->wwdtpIniComparativa->isEnabled());
    const PRC_ERP_GERENCIAL_CENTRODECUSTO_Args a = w->Parametros();
    EXPECT_EQ(a.PCOMPARA, u"N"_s);
    // Unchecking chkComparar has unchecked chkSelecionaPeriodo as well, so the period counts as
    // fixed again, while the combo still has no entry chosen, hence the -1 below.
    EXPECT_EQ(a.PPERIODOFIXO, u"S"_s);
    EXPECT_EQ(a.PPERIODO, -1);
    EXPECT_EQ(a.PDATA_INI_COMP, QDate(2023, 1, 1));
    // The last fixed case left 09/06/2024 as the end and nothing has changed it since; only the
    // start was set by hand, to 01/01/2023.
    EXPECT_EQ(a.PDATA_FIM_COMP, QDate(2024, 6, 9));
    EXPECT_EQ(a.PCOD_EMP, 1);
}

TEST(TrptrelGerCentroCusto, ChecksStopThePrintWithTheirMessages)
{
    // Each prepara changes one thing on a window already set to March and April, so the expected
    // message can be put down to that change.
    struct Caso {
        const char *nome;
        std::function<void(TrptrelGerCentroCusto &)> prepara;
        QString mensagem;
    };
    const std::vector<Caso> casos{
        {"end before start",
         [](TrptrelGerCentroCusto &w) { w.wwdtpFim->setDate(QDate(2024, 2, 1)); },
         u"Data inicial maior que a final!"_s},
        {"comparing without a period", [](TrptrelGerCentroCusto &w) { w.chkComparar->click(); },
         u"Informe o período a ser comparado!"_s},
        {"nothing checked", [](TrptrelGerCentroCusto &w) { w.cxckhbxCentroCusto->unselectAll(); },
         u"Escolha pelo menos um centro de custo!"_s},
        {"a centre without costs",
         [](TrptrelGerCentroCusto &w) {
             w.cxckhbxCentroCusto->unselectAll();
             w.cxckhbxCentroCusto->setChecked(w.cxckhbxCentroCusto->findText(u"008-VENDAS"_s),
                                              true);
         },
         u"Não há resultados a serem exibidos nesse período!"_s},
    };
    for (const Caso &c : casos) {
        // A new fixture for each case keeps the messages and the printed documents apart; the one
        // before is already destroyed by then.
        Gerencial f;
        auto w = f.abre();
        marcoAbril(*w);
        c.prepara(*w);
        EXPECT_FALSE(w->actImprimirExecute()) << c.nome;
        EXPECT_EQ(f.caixas.texts(), QStringList{c.mensagem}) << c.nome;
        EXPECT_TRUE(f.impressos.empty()) << c.nome;
        // This message belongs to the case that passes the input checks and then finds no data;
        // the status panel must be blank again afterwards.
        if (c.mensagem.startsWith(u"Não há"_s)) {
            EXPECT_TRUE(w->stbPainel0->text().isEmpty());
        }
    }
    // Three centres beside "000-TODOS", in the list's order.
    Gerencial f;
    auto w = f.abre();
    for (int i = 1; i < w->cxckhbxCentroCusto->itemCount(); ++i)
        w->cxckhbxCentroCusto->setChecked(i, true);
    EXPECT_EQ(w->ListaCentrosCusto(), u"(000,003,005,008)"_s);
}

TEST(TrptrelGerCentroCusto, PrintsEitherLayoutAndTheChartPage)
{
    Gerencial f;
    auto w = f.abre();
    marcoAbril(*w);
    w->wwrdgAgrupamento->button(1)->click();
    ASSERT_TRUE(w->actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(f.impressos.size(), 1u);
    QStringList t = textos(f.impressos.back());
    EXPECT_TRUE(t.contains(u"Gerencial por Centro de Custo: Mês/Centro de Custo"_s));
    EXPECT_TRUE(t.contains(u"Regime  : Caixa(Dt.Pagto)"_s)) << t.join(u" | "_s).toStdString();
    EXPECT_TRUE(t.contains(u"Período: 01/03/2024 à 30/04/2024"_s));
    // The lower-case l at the end is part of this layout's label. The other layout prints "TOTAL
    // GERAL", and indexOf tells them apart by case.
    qsizetype i = t.indexOf(u"TOTAL GERAl :"_s);
    ASSERT_GE(i, 0) << t.join(u" | "_s).toStdString();
    EXPECT_EQ(t.mid(i, 4), (QStringList{u"TOTAL GERAl :"_s, u"221,00"_s, u"0,00"_s, u"0,00"_s}));
    f.foto(f.impressos.back(), u"TrptrelGerCentroCusto-mes-centro"_s);

    // Centre then month against the whole of 2023: each centre's figure and the grand total
    // are the comparison's, never summed over the months.
    w->wwrdgAgrupamento->button(0)->click();
    w->wwrdgGrafico->button(0)->click();
    w->chkComparar->click();
    w->chkSelecionaPeriodo->click();
    w->wwdtpIniComparativa->setDate(QDate(2023, 1, 1));
    w->wwdtpFimComparativa->setDate(QDate(2023, 12, 31));
    ASSERT_TRUE(w->actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
    // One document comes from the first print and two from this one: the report at index 1 and its
    // charts at index 2.
    ASSERT_EQ(f.impressos.size(), 3u);
    t = textos(f.impressos[1]);
    i = t.indexOf(u"OBRAS"_s);
    ASSERT_GE(i, 0) << t.join(u" | "_s).toStdString();
    // Each centre has its own "Total mês:", so the search starts at the name OBRAS. The first such
    // label of all belongs to centre 3, printed ahead of centre 5.
    const qsizetype totalObras = t.indexOf(u"Total mês:"_s, i);
    ASSERT_GE(totalObras, 0);
    EXPECT_EQ(t.mid(totalObras, 3), (QStringList{u"Total mês:"_s, u"120,00"_s, u"0,00"_s}));
    const qsizetype totalAdm = t.indexOf(u"Total mês:"_s);
    EXPECT_EQ(t.mid(totalAdm, 3), (QStringList{u"Total mês:"_s, u"101,00"_s, u"80,00"_s}));
    i = t.indexOf(u"TOTAL GERAL :"_s);
    ASSERT_GE(i, 0);
    // 101 + 120 = 221 for the period against the single payment of 80 in 2023, which belongs to
    // centre 3; OBRAS therefore shows 0,00 in that column.
    EXPECT_EQ(t.mid(i, 3), (QStringList{u"TOTAL GERAL :"_s, u"221,00"_s, u"80,00"_s}));
    f.foto(f.impressos[1], u"TrptrelGerCentroCusto-centro-mes"_s);

    const report::Document &graficos = f.impressos[2];
    EXPECT_GT(graficos.setup.widthMm, graficos.setup.heightMm);
    const QString dump = report::dumpPages(graficos);
    EXPECT_TRUE(dump.contains(u"Comparação por Centro de Custo | bars | ADMINISTRATIVO;OBRAS\n"
                              "  Vr.Total: 101.00; 120.00\n"
                              "  Vr.Comparado: 80.00; 0.00"_s))
        << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"Total por Centro de Custo | pie | ADMINISTRATIVO;OBRAS"_s));
    // March is 101 + 50 = 151 and April 70. The comparison is not split by month: the 80 of 2023
    // stands against both, so its two points must not be added up.
    EXPECT_TRUE(dump.contains(u"Total por Período | lines | Mar/2024;Abr/2024\n"
                              "  Vr.Total: 151.00; 70.00\n"
                              "  Vr.Comparado: 80.00; 80.00"_s));
    EXPECT_TRUE(dump.contains(u"Gerencial por Centro de Custo: Análise por Gráficos"_s));
    f.foto(f.impressos[2], u"TrptrelGerCentroCusto-graficos"_s);
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
}
