// The commission report on settled receivables (standalone from its receivables menu row, and
// for one payee inside the payment assistant) and the due date dialog.

#include "payables/ui/frm_rpt_rel_comissao_cr.h"

#include "framework/app/module_menu_table.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/failing_table.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "payables/ui/frm_selc_dt_venc_tit_cp.h"
#include "payables/baixa_sessao_pagar.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/frm_baixa_titulo_pg.h"
#include "payables/ui/frm_pagto_comissoes.h"
#include "payables/ui/payables_windows.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/comissao_liquidacao_fixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QScreen>
#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// A ComissaoFixture with a signed-in user, company data and a record of what gets printed. Reports
// go to impressos through the preview hook instead of opening a preview. The hook is set by a free
// function and cleared by the destructor, so two of these must not live at the same time.
struct Janela : tarvo::receivables::testing::ComissaoFixture {
    tarvo::testing::ScriptedMessages caixas;
    std::vector<report::Document> impressos;

    Janela()
    {
        // The context is static and would otherwise carry the connection and user of an earlier
        // test into this one.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = 7;
        u.name = u"CARLA"_s;
        u.nickname = u"CARLA"_s;
        db::TRyApplicationContext::SetUserData(u);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, TIPO_EXIBICAO,"
                " HABVISSUPER) VALUES (1, 7, 'CARLA', 'CARLA', 0, 'N')"_s);
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, CIDADE) VALUES"
                " (1, 'ALFA DISTRIBUIDORA', 'CURITIBA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, MATRIZ) VALUES"
                " (1, 1, 'ALFA DISTRIBUIDORA LTDA', 'S')"_s);
        // The hook captures this, which is why the destructor has to remove it: a report printed
        // later would write into a destroyed vector.
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos.push_back(d); });
    }
    ~Janela() { report::setPreviewHook({}); }

    std::unique_ptr<TfrmrptRelComissaoCR> abre(
        TfrmrptRelComissaoCR::Modo modo = TfrmrptRelComissaoCR::Modo::Avulso)
    {
        auto w = std::make_unique<TfrmrptRelComissaoCR>(db, modo);
        // The unique_ptr owns the window. With delete-on-close left on, closing the window would
        // free it once and the pointer a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    static void periodo(TfrmrptRelComissaoCR &w)
    {
        w.wwdtpIni->setDate(QDate(2026, 12, 1));
        w.wwdtpFim->setDate(QDate(2026, 12, 10));
    }
    // Selects by the code stored with the entry, not by its position. A missing code fails the
    // test, but the assertion returns from this helper only and the caller carries on.
    static void escolhe(QComboBox *combo, int codigo)
    {
        const int i = combo->findData(codigo);
        ASSERT_GE(i, 0) << codigo;
        combo->setCurrentIndex(i);
    }
    // Uses at(), so asking for a document that was never printed throws instead of reading past
    // the end.
    QString paginas(std::size_t i) const { return report::dumpPages(impressos.at(i)); }
    // Saves a picture of the first page only, at 5 pixels per millimetre: a page of 210 x 297 mm
    // becomes 1050 x 1485 pixels.
    void foto(std::size_t i, const QString &nome) const
    {
        const report::Document &d = impressos.at(i);
        QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
        pagina.fill(Qt::white);
        {
            // The inner block ends the painter before the image is handed on; an image should not
            // be used elsewhere while a painter is still active on it.
            QPainter p(&pagina);
            report::paintPage(p, d.pages.at(0), 5.0);
        }
        tarvo::testing::salvaFoto(pagina, nome);
    }
};

void esperaTextos(const QString &paginas, const QStringList &textos)
{
    // The checks are not fatal, so one run reports every missing text, each with the full page
    // dump.
    for (const QString &t : textos)
        EXPECT_TRUE(paginas.contains(t)) << t.toStdString() << "\n" << paginas.toStdString();
}

} // namespace

TEST(TfrmrptRelComissaoCR, OpensFromItsReceivablesRowWithEverySellerOnlySynthetic)
{
    Janela f;
    registerPayablesWindows();
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(receivables::TabelaMenuReceber(), u"Comissão - CR"_s);
    ASSERT_NE(linha, nullptr);
    // Opens by the class named in the menu row, so the row and the window registration are tested
    // together.
    QWidget *aberta = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
    auto *w = qobject_cast<TfrmrptRelComissaoCR *>(aberta);
    ASSERT_NE(w, nullptr) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->windowTitle(), u":: Comissões CR (Liquidação) ::"_s);
    w->show();
    EXPECT_EQ(w->cbbVendedor->currentText(), u"000-TODOS"_s);
    EXPECT_EQ(w->cbbSupervisor->currentText(), u"000-TODOS"_s);
    EXPECT_EQ(w->cbbVendedor->count(), 3);
    EXPECT_TRUE(w->rbSintetico->isChecked());
    // With all sellers chosen only the synthetic form applies, so the filters that belong to the
    // analytic one start disabled.
    EXPECT_FALSE(w->wwrdgTipo->isEnabled());
    EXPECT_FALSE(w->cbBaixa->isEnabled());
    EXPECT_FALSE(w->wwrdgOrdenacao->isEnabled());
    EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
    tarvo::testing::expectFitsClerkScreens(w, u"frm_rpt_rel_comissao_cr"_s);
    // The window came from the opener and no unique_ptr holds it here, so it is closed explicitly
    // while the fixture's database still exists.
    ui::windowOpener().closeAll(u"TfrmrptRelComissaoCR"_s);
}

TEST(TfrmrptRelComissaoCR, FilterRules)
{
    Janela f;
    auto w = f.abre();
    w->show();
    // Picking one seller is enough to switch to the analytic form and to enable its filters.
    Janela::escolhe(w->cbbVendedor, 3);
    EXPECT_TRUE(w->rbAnalitico->isChecked());
    EXPECT_TRUE(w->wwrdgTipo->isEnabled());
    EXPECT_TRUE(w->cbBaixa->isEnabled());
    EXPECT_TRUE(w->wwrdgOrdenacao->isEnabled());
    w->cbBaixa->setChecked(true);
    // Commissions already settled cannot be settled again, so this choice both disables the box
    // and clears the tick set just above.
    w->rbQuitados->click();
    EXPECT_FALSE(w->cbBaixa->isEnabled());
    EXPECT_FALSE(w->cbBaixa->isChecked());
    w->rbEmAberto->click();
    EXPECT_TRUE(w->cbBaixa->isEnabled());
    w->rbSintetico->setChecked(true);
    EXPECT_FALSE(w->wwrdgOrdenacao->isEnabled());
    // A supervisor's sellers only, "000-TODOS" first.
    Janela::escolhe(w->cbbSupervisor, 2);
    // Calls the handler directly, so the check does not depend on the combo's signal having run
    // it.
    w->cbbSupervisorChange();
    EXPECT_EQ(w->cbbVendedor->count(), 3);
    EXPECT_EQ(w->cbbVendedor->currentText(), u"000-TODOS"_s);
    EXPECT_FALSE(w->cbBaixa->isEnabled());
}

TEST(TfrmrptRelComissaoCR, PrintingStopsOnBadPeriodOrNoRows)
{
    Janela f;
    auto w = f.abre();
    w->show();
    Janela::escolhe(w->cbbVendedor, 3);
    // The start, 10/12, is after the end, 01/12. This attempt must stop at the period message and
    // not go on to the one about missing data.
    w->wwdtpIni->setDate(QDate(2026, 12, 10));
    w->wwdtpFim->setDate(QDate(2026, 12, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    // A valid period, but one in which the fixture has no commissions.
    w->wwdtpIni->setDate(QDate(2025, 1, 1));
    w->wwdtpFim->setDate(QDate(2025, 1, 31));
    EXPECT_FALSE(w->actImprimirExecute());
    // One message for each attempt, in order.
    EXPECT_EQ(f.caixas.texts(), (QStringList{u"Data inicial maior que a final!"_s,
                                             u"Não existem dados a serem impressos!"_s}));
    EXPECT_TRUE(f.impressos.empty());
}

TEST(TfrmrptRelComissaoCR, YesMarksTheListedCommissionsAndPrintsTheReceipts)
{
    Janela f;
    auto w = f.abre();
    w->show();
    Janela::escolhe(w->cbbSupervisor, 2);
    Janela::escolhe(w->cbbVendedor, 3);
    Janela::periodo(*w);
    w->cbBaixa->setChecked(true);
    // Queued before printing, since the question comes up inside actImprimirExecute.
    f.caixas.answerYes();
    ASSERT_TRUE(w->actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Selecionado para efetuar a baixa das comissões exibidas no"
                           " relatório. Deseja continuar?"_s,
                           u"Quitação do relatório efetuada com sucesso!"_s}));
    // Nothing is left in the default listing, which holds two rows when nothing has been settled;
    // the listing asked for with "2" now has the settled ones.
    EXPECT_TRUE(f.consulta(3).isEmpty());
    EXPECT_EQ(tarvo::receivables::testing::ComissaoFixture::titulos(f.consulta(3, u"2"_s)),
              (QStringList{u"500/1"_s, u"500/2"_s, u"502/1"_s}));
    // The seller's report with its receipt comes first, the supervisor's document second.
    ASSERT_EQ(f.impressos.size(), 2u);
    // The amounts hang together: 5 % of 1.930,00 is 96,50, the sum the receipt writes out in
    // words, and the supervisor's 1,50 % of the same base is 28,95.
    esperaTextos(f.paginas(0),
                 {u":: ERP - Tarvo ::"_s, u"Comissão - CR"_s, u"Vendedor   : 003-ANA"_s,
                  u"MERCADO ALFA"_s, u"47,50"_s, u"Qtd.Registros"_s, u"96,50"_s, u"$48,25"_s,
                  u"5,00 %"_s,
                  u"Líquido = Bruto-((Desconto Financeiro + Juros) x Com.Vend.) "_s,
                  u"Recebi(emos) de:"_s, u"ALFA DISTRIBUIDORA LTDA"_s,
                  u"NOVENTA E SEIS REAIS E CINQUENTA CENTAVOS"_s,
                  u" Títulos liquidados de 01/12/2026 a 10/12/2026"_s, u"CURITIBA, "_s});
    // No deductions were defined for this window, so their section must be left out altogether.
    EXPECT_FALSE(f.paginas(0).contains(u"Deduções da Comissão"_s));
    esperaTextos(f.paginas(1), {u" :: ERP - Tarvo :: "_s,
                                u"Informações do Supervisor de Vendas"_s, u"1,50 %"_s,
                                u"R$ 1.930,00"_s, u"$28,95"_s, u"JOSE"_s});
    f.foto(0, u"frm_rpt_rel_comissao_cr_analitico"_s);
    f.foto(1, u"frm_rpt_rel_comissao_cr_supervisor"_s);
}

// The receipt's captions end before the values printed after them on their lines.
TEST(TfrmrptRelComissaoCR, TheReceiptsCaptionsArePaintedClearOfTheirValues)
{
    Janela f;
    auto w = f.abre();
    w->show();
    Janela::escolhe(w->cbbSupervisor, 2);
    Janela::escolhe(w->cbbVendedor, 3);
    Janela::periodo(*w);
    w->cbBaixa->setChecked(true);
    f.caixas.answerYes();
    ASSERT_TRUE(w->actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
    ASSERT_FALSE(f.impressos.empty());
    const report::Document &d = f.impressos.front();
    // Counts the values found beside the captions, to prove at the end that there was something to
    // measure.
    int medidos = 0;
    for (const report::Page &pagina : d.pages) {
        std::vector<double> linhas; // the captions' lines
        for (const report::Element &rotulo : pagina.elements) {
            // Captions are recognised by their exact text, so rewording one in the report means
            // changing it here too.
            if (rotulo.kind != report::ElementKind::Text ||
                !QStringList{u"Recebi(emos) de:"_s, u"O valor de.....:"_s,
                             u"Referente ao período :"_s}
                     .contains(rotulo.text))
                continue;
            linhas.push_back(rotulo.yMm);
            // Counts the other texts on the caption's line that start at or to the right of it.
            // Comparing addresses leaves out the caption itself, which works because both loops go
            // by reference over the same vector. The 0.01 mm absorbs rounding in the positions.
            for (const report::Element &e : pagina.elements)
                medidos += &e != &rotulo && e.kind == report::ElementKind::Text &&
                           std::abs(e.yMm - rotulo.yMm) <= 0.01 && e.xMm >= rotulo.xMm;
        }
        // A value's leading blanks are room of its own.
        const tarvo::testing::PaintedTextOptions recibo{
            .blanksAreRoom = true, .only = [&linhas](const report::Element &e) {
                return std::any_of(linhas.begin(), linhas.end(),
                                   [&e](double y) { return std::abs(e.yMm - y) <= 0.01; });
            }};
        EXPECT_TRUE(tarvo::testing::textsStandClear(pagina, recibo));
    }
    // One value for each of the three captions. Without this count a reworded caption would leave
    // linhas empty and the check above would pass with nothing measured.
    EXPECT_EQ(medidos, 3);
}

// The commissions settled from the report are dated by the server's clock, whatever zone the
// workstation runs in.
TEST(TfrmrptRelComissaoCR, TheSettlementIsDatedByTheServersClockWhateverTheMachinesZone)
{
    // Forty minutes apart on either side of midnight, so that a shift between time zones would
    // also move the date.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 12, 15), QTime(23, 40)),
                                  QDateTime(QDate(2026, 12, 16), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        // A new fixture for each zone and clock, because the settlement changes the rows it finds
        // and a second run would have none left to settle.
        Janela f;
        // Set before the window is opened, so that everything it does runs on the fixed clock.
        f.db.setFixedClock(agora);
        auto w = f.abre();
        w->show();
        Janela::escolhe(w->cbbSupervisor, 2);
        Janela::escolhe(w->cbbVendedor, 3);
        Janela::periodo(*w);
        w->cbBaixa->setChecked(true);
        f.caixas.answerYes();
        ASSERT_TRUE(w->actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
        // Compares the time as well as the date, so a shift that stays within the same day is
        // caught too.
        EXPECT_EQ(db::toDateTime(f.db.scalar(u"SELECT DT_BX_COMISSAO FROM CR_PARCELAS WHERE"
                                             " COD_EMP = 1 AND TITULO = 500 AND PARCELA = 1"_s)),
                  agora);
    });
}

TEST(TfrmrptRelComissaoCR, NoMarksNothingAndASyntheticPrintoutNeverAsks)
{
    Janela f;
    auto w = f.abre();
    w->show();
    Janela::escolhe(w->cbbVendedor, 3);
    Janela::periodo(*w);
    w->cbBaixa->setChecked(true);
    // Refusing the settlement cancels the printing as well: the call returns false, no document
    // arrives and the list of commissions stays empty.
    f.caixas.answerNo();
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_TRUE(f.impressos.empty());
    EXPECT_TRUE(w->comissoesListadas().isEmpty());
    EXPECT_EQ(f.consulta(3).size(), 2);

    // Drops the question already shown, so that the empty list below speaks only for the synthetic
    // printout.
    f.caixas.clear();
    w->rbSintetico->setChecked(true);
    EXPECT_TRUE(w->actImprimirExecute());
    EXPECT_TRUE(f.caixas.texts().isEmpty());
    EXPECT_EQ(f.consulta(3).size(), 2);
    // The size is one because the refused attempt added nothing.
    ASSERT_EQ(f.impressos.size(), 1u);
    esperaTextos(f.paginas(0), {u"Total de Registros :"_s, u"1.930,00"_s, u"96,50"_s});
    f.foto(0, u"frm_rpt_rel_comissao_cr_sintetico"_s);
}

TEST(TfrmrptRelComissaoCR, InTheAssistantDeductionsLowerTheAmountAndNothingIsMarked)
{
    Janela f;
    auto w = f.abre(TfrmrptRelComissaoCR::Modo::Assistente);
    // In this mode the payee comes from the caller through these two fields. They are set before
    // show(), and the combos then offer that payee alone.
    w->CodVendedor = 3;
    w->CodSupervisor = 2;
    int voltas = 0;
    // Starts at a value no commission has, so a callback that never ran would be noticed.
    double valor = -1;
    std::vector<std::pair<bool, int>> quitar;
    w->ligacao.voltaDeducoes = [&] { ++voltas; };
    w->ligacao.valorComissao = [&](double v) { valor = v; };
    w->ligacao.quitarMudou = [&](bool q, int c) { quitar.emplace_back(q, c); };
    w->show();
    EXPECT_EQ(w->cbbVendedor->count(), 1);
    EXPECT_EQ(w->cbbVendedor->currentText(), u"003-ANA"_s);
    EXPECT_EQ(w->cbbSupervisor->currentText(), u"002-JOSE"_s);
    Janela::periodo(*w);
    // Ticking the box reports the new state together with the seller's code, 3.
    w->cbBaixa->click();
    ASSERT_EQ(quitar.size(), 1u);
    EXPECT_EQ(quitar.front(), std::pair(true, 3));

    db::RowSet deducoes;
    // The rows below are filled by position in this list: index 6 is the gross amount and index 8
    // the net one.
    deducoes.columns = {u"TITULO"_s,       u"TIPO"_s,       u"SERIE"_s,
                        u"STR_PARCELA"_s,  u"NOME_FANTASIA"_s, u"DT_EMISSAO"_s,
                        u"VR_PAR_BRUTO"_s, u"DESCONTO"_s,   u"VR_PAR_LIQ"_s};
    deducoes.rows = {{900, u"NF"_s, u"1"_s, u"1"_s, u"ANA"_s, QDateTime(QDate(2026, 11, 2), {}),
                      96.50, 0.0, 96.50}};
    // The deduction equals the commission, 96.50 against 96.50. Reaching it is enough to be
    // refused, although the message speaks of exceeding it, and voltaDeducoes sends the user back.
    w->DefineDeducoes(deducoes);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(voltas, 1);
    ASSERT_EQ(f.caixas.count(), 1);
    EXPECT_TRUE(f.caixas.last().text.startsWith(u"O total da dedução ultrapassa o valor da"
                                                " comissão!"_s));

    // Gross and net are lowered together because the discount is zero. The commission to pay
    // becomes 96.50 - 10.00 = 86.50.
    deducoes.rows[0][6] = 10.0;
    deducoes.rows[0][8] = 10.0;
    w->DefineDeducoes(deducoes);
    f.caixas.answerYes();
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_DOUBLE_EQ(valor, 86.50);
    // The two commissions are listed for the assistant to pick up, while the database still shows
    // both as open.
    EXPECT_EQ(w->comissoesListadas().size(), 2);
    // The assistant marks them with its payment.
    EXPECT_EQ(f.consulta(3).size(), 2);
    ASSERT_EQ(f.impressos.size(), 1u);
    esperaTextos(f.paginas(0), {u"Deduções da Comissão"_s, u"86,50"_s, u"900"_s,
                                u"OITENTA E SEIS REAIS E CINQUENTA CENTAVOS"_s});
    f.foto(0, u"frm_rpt_rel_comissao_cr_deducoes"_s);
}

TEST(TfrmSelcDtVencTitCP, OkWithoutTouchingTheCalendarGivesToday)
{
    TfrmSelcDtVencTitCP d;
    EXPECT_EQ(d.windowTitle(), u":: Data Vencimento Título CP ::"_s);
    // exec() blocks until the dialog closes, so the click is scheduled first and runs once the
    // dialog's own event loop has started.
    QTimer::singleShot(0, &d, [&d] {
        tarvo::testing::expectFitsClerkScreens(&d, u"frm_selc_dt_venc_tit_cp"_s);
        d.cxbtnOKDtaVenc->click();
    });
    d.exec();
    EXPECT_EQ(d.DataVencimento, QDate::currentDate());

    TfrmSelcDtVencTitCP e;
    QTimer::singleShot(0, &e, [&e] {
        // A date other than today shows that the selection is really read and not just the
        // default.
        e.calendario->setSelectedDate(QDate::currentDate().addDays(15));
        e.cxbtnOKDtaVenc->click();
    });
    e.exec();
    EXPECT_EQ(e.DataVencimento, QDate::currentDate().addDays(15));
}

namespace {

// The payment assistant over the report's company: ANA's payment parameters (supplier 77,
// title type "CM"), her customer 10 owing title 700 (10.00, open) as the one deduction, the
// receivables parameters a settlement needs, and user 7 with the payables settlement right
// unless a test takes it away.
struct Assistente : Janela {
    // The base class is built first and destroyed last, so the database outlives the data module
    // that works on it.
    std::unique_ptr<Tdm_pagar> dm = std::make_unique<Tdm_pagar>(db);

    Assistente()
    {
        db.exec(u"UPDATE VD_VENDEDOR SET COD_CLI_PGTO_COM = 10, COD_FORN_PGTO_COM = 77,"
                " TIPO_TIT_CP = 'CM', SERIE_TIT_CP = 'U', ESPECIE_TIT_CP = 'COM', FPG_LANCTO_CP = 1,"
                " FPG_BAIXA_CP = 1, COD_DIV_PAD_CP = 1, FPG_BAIXA_CR = 1 WHERE COD_VEND = 3"_s);
        // The last two inserts work as a pair: the menu row for the payables settlement and user
        // 7's grant on it. Deleting the grant alone is enough to take the right away.
        for (const char *sql : {
                 "INSERT INTO TPARAMETROS (COD_EMP, LOTE_CR, LOTE_LG, LOTE_COB, CHEQUE_ID_CR,"
                 " COD_BAIXA_CB, DESPESAS_EXTRAS) VALUES (1, 100, 0, 0, 500, 10, 900)",
                 "INSERT INTO CR_PARAMETROS (OBRIG_VINC_CXBC) VALUES ('N')",
                 "INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1,"
                 " 'DINHEIRO', 'N')",
                 "INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                 " PRODUTO) VALUES ('Contas a Pagar', 1, 2, 'Baixa - C.P', 'S', 'S', 1)",
                 "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                 " ALTERAR, EXCLUIR) VALUES (1, 7, 'Contas a Pagar', 1, 2, 'S', 'S', 'S')"})
            db.exec(QString::fromLatin1(sql));
        parcela(1, 700, 1, 3, 10, 0, 0, 0, QDateTime());
    }

    std::unique_ptr<TfrmPagtoComissoes> abreAssistente()
    {
        auto w = std::make_unique<TfrmPagtoComissoes>(db, *dm);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Supplies a fixed due date in place of a choice by the user, so the payment runs through
        // without a dialog waiting for a click.
        w->escolheVencimento = [] { return QDate(2027, 2, 10); };
        w->show();
        return w;
    }
    // Seller ANA, her deduction marked, the report settled for 01/12 to 10/12.
    void pagaAna(TfrmPagtoComissoes &w, bool deduz)
    {
        // The assertions in this helper end the helper and not the test, so callers check
        // currentId() afterwards to learn how far the assistant got.
        w.cxbtnPagtoVendedorClick();
        Janela::escolhe(w.cbbSelNome, 3);
        ASSERT_TRUE(w.goNext());
        ASSERT_EQ(w.currentId(), TfrmPagtoComissoes::Deducao);
        ASSERT_EQ(w.wdbgrdDeducao->rowCount(), 2); // 505/1 and 700/1
        if (deduz) {
            marca700(w);
            tarvo::testing::expectFitsClerkScreens(&w, u"frm_pagto_comissoes_deducao"_s);
        }
        ASSERT_TRUE(w.goNext());
        ASSERT_EQ(w.currentId(), TfrmPagtoComissoes::PesquisaInfo);
        TfrmrptRelComissaoCR *r = w.relatorio();
        ASSERT_NE(r, nullptr);
        Janela::periodo(*r);
        // Ticking the settlement box is what makes the next button available, as checked right
        // below.
        r->cbBaixa->click();
        EXPECT_TRUE(w.nextButton()->isEnabled());
        caixas.answerYes();
        // Printing itself moves the assistant on, with no goNext() after it: a completed payment
        // ends on Fim, a failed one stays on PesquisaInfo. The result is not checked because
        // callers expect either.
        r->actImprimirExecute();
    }
    static void marca700(TfrmPagtoComissoes &w)
    {
        // Looks for the title number in column 2, so the order of the grid does not matter. If 700
        // is not listed, nothing is marked and no failure is raised here.
        for (int r = 0; r < w.wdbgrdDeducao->rowCount(); ++r)
            if (w.wdbgrdDeducao->item(r, 2)->text() == u"700"_s)
                w.MarcaDeducao(r);
    }
    int contasPagar() { return db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS"_s).toInt(); }
};

} // namespace

TEST(TfrmPagtoComissoes, OpensFromItsRowAndRefusesNoPayee)
{
    Assistente f;
    registerPayablesWindows();
    // Declared after f and so destroyed before it, which lets the data module it owns go before
    // the database.
    QObject dono;
    CriaDmPagar(f.db, dono);
    const app::LinhaMenuModulo *linha =
        app::LinhaPorCaption(receivables::TabelaMenuReceber(), u"Pagamento de Comissões"_s);
    ASSERT_NE(linha, nullptr);
    auto *w = qobject_cast<TfrmPagtoComissoes *>(
        ui::windowOpener().open(linha->classe, ui::ModoAbertura()));
    ASSERT_NE(w, nullptr) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->windowTitle(), u":: Assistente de Pagamento de Comissões ::"_s);
    EXPECT_TRUE(w->stepSubtitle(TfrmPagtoComissoes::Inicio)
                    .endsWith(u", seja bem vindo(a) ao Assistente de Pagamento de Comissões!"_s));
    tarvo::testing::expectFitsClerkScreens(w, u"frm_pagto_comissoes"_s);
    // The first page holds the user until a kind of payee has been chosen.
    EXPECT_FALSE(w->goNext());
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Selecionar ao menos um Vendedor ou Supervisor!"_s});
    // A payee without deductions goes on to the report.
    w->cxbtnPagtoSupervisorClick();
    // The deduction page is skipped, since this payee has nothing to deduct.
    EXPECT_TRUE(w->goNext());
    EXPECT_EQ(w->currentId(), TfrmPagtoComissoes::PesquisaInfo);
    ASSERT_NE(w->relatorio(), nullptr);
    // For a supervisor the seller list and the type filter make no sense. isHidden() reads the
    // widget's own state, whatever its parents are doing.
    EXPECT_TRUE(w->relatorio()->cbbVendedor->isHidden());
    EXPECT_FALSE(w->relatorio()->cbbSupervisor->isHidden());
    EXPECT_TRUE(w->relatorio()->wwrdgTipo->isHidden());
    tarvo::testing::expectFitsClerkScreens(w, u"frm_pagto_comissoes_relatorio"_s);
    // "Fechar" asks; No keeps it open.
    f.caixas.answerNo();
    EXPECT_FALSE(w->cancel());
    EXPECT_TRUE(w->isVisible());
    // Closed through the opener before dono and f go out of scope, because the window works with
    // both.
    ui::windowOpener().closeAll(u"TfrmPagtoComissoes"_s);
}

TEST(TfrmPagtoComissoes, ThePaymentMarksSettlesWritesTheOpenTitleAndPrefillsItsSettlement)
{
    Assistente f;
    auto w = f.abreAssistente();
    f.pagaAna(*w, true);
    ASSERT_EQ(w->currentId(), TfrmPagtoComissoes::Fim) << f.caixas.texts().join(u" | "_s).toStdString();
    // 96.50 of commission less the 10.00 of title 700. The same 86.50 has to turn up in the title,
    // in its instalment and in the settlement below.
    EXPECT_DOUBLE_EQ(w->ValorComissao, 86.50);
    EXPECT_EQ(w->DataVencComissao, QDate(2027, 2, 10));
    EXPECT_TRUE(f.consulta(3).isEmpty());
    // The deduction was taken from the payment, so the customer's title now counts as paid.
    EXPECT_FALSE(f.db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 700"_s).isNull());
    // Joins the title to its instalment on company, supplier and number, so a title written
    // without an instalment would give no row.
    QSqlQuery q = f.db.exec(u"SELECT T.TITULO, T.SITUACAO, T.VR_TOTAL, P.VR_PARCELA, P.DT_VENCTO"
                            " FROM CP_TITULOS T JOIN CP_PARCELAS P ON P.COD_EMPR = T.COD_EMP AND"
                            " P.COD_FORN = T.COD_FORN AND P.COD_TITULO = T.TITULO"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), w->tituloGerado());
    EXPECT_EQ(q.value(1).toString(), u"A"_s);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 86.50);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 86.50);
    EXPECT_EQ(db::toDate(q.value(4)), QDate(2027, 2, 10));
    ASSERT_NE(w->baixa(), nullptr);
    EXPECT_TRUE(w->pnlSemAcesso->isHidden());
    TfrmBxTituloPg *b = w->baixa();
    // Both totals are already filled in, although the test typed nothing into the settlement.
    EXPECT_EQ(b->sessao().Totais().pago, 86.50);
    EXPECT_EQ(b->sessao().Totais().pagamentos, 86.50);
    tarvo::testing::expectFitsClerkScreens(b, u"frm_pagto_comissoes_baixa"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_pagto_comissoes_fim"_s);
}

// The prefilled settlement stands over the assistant, for this payment only, and comes back to
// the front when the assistant is clicked; "Encerrar" closes both. The assistant's height +
// 100 is held to the screen.
TEST(TfrmPagtoComissoes, ThePrefilledSettlementStandsOverTheAssistantUntilItEnds)
{
    // Two heights, so the settlement asks for 500 and then 660. Which of them fits depends on the
    // screen running the test, and the branch below decides that at run time.
    for (const int altura : {400, 560}) {
        Assistente f;
        auto w = f.abreAssistente();
        w->resize(760, altura);
        // The assistant has to be active first, or the later changes of active window would prove
        // nothing.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        f.pagaAna(*w, false);
        ASSERT_EQ(w->currentId(), TfrmPagtoComissoes::Fim)
            << f.caixas.texts().join(u" | "_s).toStdString();
        TfrmBxTituloPg *b = w->baixa();
        ASSERT_NE(b, nullptr);
        // It behaves like a modal window without being one: a top-level window with no close,
        // minimise or maximise button.
        EXPECT_EQ(b->objectName(), u"FakeModal"_s);
        EXPECT_TRUE(b->isWindow());
        EXPECT_FALSE(b->isModal());
        EXPECT_FALSE(b->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(b->windowFlags() & Qt::WindowMinMaxButtonsHint);
        const QRect livre = b->screen()->availableGeometry();
        const QPoint canto = w->mapToGlobal(QPoint(0, 0));
        // bottom() of a QRect is top + height - 1, hence the + 1. With the corner at 100 and a
        // height of 400 the settlement needs to reach 600, which just fits a screen whose bottom()
        // is 599.
        if (canto.y() + altura + 100 <= livre.bottom() + 1) {
            EXPECT_EQ(b->geometry().top(), canto.y());
            EXPECT_EQ(b->height(), altura + 100);
        } else {
            // When it does not fit, the window ends at the bottom of the screen and may start
            // higher up, but never above the free area.
            EXPECT_GE(b->geometry().top(), livre.top());
            EXPECT_EQ(b->geometry().bottom(), livre.bottom());
        }
        EXPECT_LE(b->geometry().left(), canto.x());
        // The payment page's width, or the settlement's own fields' when they need more.
        EXPECT_GE(b->width(), w->findChild<QWidget *>(u"JvWizInsereFinanceiro"_s)->width());
        EXPECT_GE(b->width(), b->minimumSizeHint().width());
        // The casts give all the entries the type QWidget *, which the braced list needs to have a
        // single element type.
        for (QWidget *escondido :
             {b->findChild<QWidget *>(u"rdgTipoPagto"_s),
              static_cast<QWidget *>(b->btnIntegracaoCP), static_cast<QWidget *>(b->btnFechar),
              static_cast<QWidget *>(b->btnCancelar), static_cast<QWidget *>(b->btnAjuda),
              static_cast<QWidget *>(b->lblTotais)})
            EXPECT_TRUE(escondido->isHidden()) << escondido->objectName().toStdString();
        EXPECT_TRUE(b->pnlIntegracaoCB->isVisible());
        EXPECT_TRUE(b->btnSalvar->isEnabled());
        ASSERT_TRUE(QTest::qWaitForWindowActive(b));
        // The assistant clicked: the settlement is the active window again.
        QApplication::setActiveWindow(w.get());
        // Window activation arrives through the event loop, so the test polls for it instead of
        // checking once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == b; }));
        // b is not used after this click, since the settlement is gone. The assistant can still be
        // asked because delete-on-close was turned off when it was opened.
        QTest::mouseClick(w->cxbtnEncerrar, Qt::LeftButton);
        EXPECT_EQ(w->baixa(), nullptr);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST(TfrmPagtoComissoes, WithoutTheSettlementRightTheTitleWaitsAndThePanelNamesIt)
{
    Assistente f;
    // Removed before the assistant opens. Only the settlement is withheld; the title is still
    // written.
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    auto w = f.abreAssistente();
    f.pagaAna(*w, false);
    ASSERT_EQ(w->currentId(), TfrmPagtoComissoes::Fim);
    EXPECT_EQ(w->baixa(), nullptr);
    EXPECT_FALSE(w->pnlSemAcesso->isHidden());
    // The panel has to give the number of the title just created, so that someone else can find
    // and settle it.
    EXPECT_TRUE(w->memSemAcesso->toPlainText().endsWith(
        u"do Título nº "_s + QString::number(w->tituloGerado()) + u"."_s));
    // Nothing was deducted this time, so the full commission is paid.
    EXPECT_DOUBLE_EQ(w->ValorComissao, 96.50);
    EXPECT_EQ(f.contasPagar(), 1);
    // The deduction was not marked: it stays open.
    EXPECT_TRUE(f.db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 700"_s).isNull());
}

TEST(TfrmPagtoComissoes, AFailingDeductionWritesNothingAndDeductionsReachingTheCommissionGoBack)
{
    Assistente f;
    {
        // Makes inserts into the table of received instalments fail. The payment gets that far
        // only because pagaAna is told to mark title 700.
        tarvo::testing::FalhaAoGravar falha(f.db, u"CR_RECEBIMENTO_PARCELAS"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Insere);
        auto w = f.abreAssistente();
        f.pagaAna(*w, true);
        // The assistant stays on the report instead of finishing.
        EXPECT_EQ(w->currentId(), TfrmPagtoComissoes::PesquisaInfo);
        EXPECT_TRUE(f.caixas.last().text.startsWith(u"Erro ao realizar baixa da dedução CR!"_s));
    }
    // None of the payment's parts remains: both commissions are open, no payable title exists and
    // the deduction is unpaid.
    EXPECT_EQ(f.consulta(3).size(), 2);
    EXPECT_EQ(f.contasPagar(), 0);
    EXPECT_TRUE(f.db.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE TITULO = 700"_s).isNull());

    // Raises the deduction from 10.00 to 96.50, exactly the commission, so nothing would be left
    // to pay.
    f.db.exec(u"UPDATE CR_PARCELAS SET VR_PAR = 96.50 WHERE TITULO = 700"_s);
    f.caixas.clear();
    // A new assistant, so that the deduction grid is read again with the changed amount.
    auto w = f.abreAssistente();
    w->cxbtnPagtoVendedorClick();
    Janela::escolhe(w->cbbSelNome, 3);
    ASSERT_TRUE(w->goNext());
    Assistente::marca700(*w);
    ASSERT_TRUE(w->goNext());
    Janela::periodo(*w->relatorio());
    w->relatorio()->cbBaixa->click();
    EXPECT_FALSE(w->relatorio()->actImprimirExecute());
    // Back on the page where the deductions are chosen, so the user can unmark some.
    EXPECT_EQ(w->currentId(), TfrmPagtoComissoes::Deducao);
    EXPECT_TRUE(f.caixas.last().text.startsWith(
        u"O total da dedução ultrapassa o valor da comissão!"_s));
}

TEST(TfrmPagtoComissoes, APayeeWithoutParametersMayOnlyLook)
{
    Assistente f;
    // Clearing a single one of the payment parameters is enough to count as having none.
    f.db.exec(u"UPDATE VD_VENDEDOR SET ESPECIE_TIT_CP = NULL"_s);
    auto w = f.abreAssistente();
    w->cxbtnPagtoVendedorClick();
    Janela::escolhe(w->cbbSelNome, 3);
    ASSERT_TRUE(w->goNext());
    // The second step leaves the deduction page; missing parameters do not block the way to the
    // report.
    ASSERT_TRUE(w->goNext());
    w->relatorio()->cbBaixa->click();
    // The tick is taken back at once and the next button stays disabled, so the report can be
    // consulted but no payment started.
    EXPECT_FALSE(w->relatorio()->cbBaixa->isChecked());
    EXPECT_FALSE(w->nextButton()->isEnabled());
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"CARLA, não há parâmetros para integração com o financeiro"
                          " cadastrados!\nPor favor, realize o cadastro dos parâmetros para"
                          " prosseguir com a quitação dos títulos!\nLiberado apenas para"
                          " consulta!"_s});
}
