// The commission report on settled receivables (standalone from its receivables menu row, and
// for one payee inside the payment assistant) and the due date dialog.

#include "payables/ui/frm_rpt_rel_comissao_cr.h"

#include "framework/app/module_menu_table.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "payables/ui/frm_selc_dt_venc_tit_cp.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

struct Janela : tarvo::receivables::testing::ComissaoFixture {
    tarvo::testing::ScriptedMessages caixas;
    std::vector<report::Document> impressos;

    Janela()
    {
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
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos.push_back(d); });
    }
    ~Janela() { report::setPreviewHook({}); }

    std::unique_ptr<TfrmrptRelComissaoCR> abre(
        TfrmrptRelComissaoCR::Modo modo = TfrmrptRelComissaoCR::Modo::Avulso)
    {
        auto w = std::make_unique<TfrmrptRelComissaoCR>(db, modo);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    static void periodo(TfrmrptRelComissaoCR &w)
    {
        w.wwdtpIni->setDate(QDate(2026, 12, 1));
        w.wwdtpFim->setDate(QDate(2026, 12, 10));
    }
    static void escolhe(QComboBox *combo, int codigo)
    {
        const int i = combo->findData(codigo);
        ASSERT_GE(i, 0) << codigo;
        combo->setCurrentIndex(i);
    }
    QString paginas(std::size_t i) const { return report::dumpPages(impressos.at(i)); }
    void foto(std::size_t i, const QString &nome) const
    {
        const report::Document &d = impressos.at(i);
        QImage pagina(int(d.setup.widthMm * 5), int(d.setup.heightMm * 5), QImage::Format_RGB32);
        pagina.fill(Qt::white);
        {
            QPainter p(&pagina);
            report::paintPage(p, d.pages.at(0), 5.0);
        }
        tarvo::testing::salvaFoto(pagina, nome);
    }
};

void esperaTextos(const QString &paginas, const QStringList &textos)
{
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
    QWidget *aberta = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
    auto *w = qobject_cast<TfrmrptRelComissaoCR *>(aberta);
    ASSERT_NE(w, nullptr) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w->windowTitle(), u":: Comissões CR (Liquidação) ::"_s);
    w->show();
    EXPECT_EQ(w->cbbVendedor->currentText(), u"000-TODOS"_s);
    EXPECT_EQ(w->cbbSupervisor->currentText(), u"000-TODOS"_s);
    EXPECT_EQ(w->cbbVendedor->count(), 3);
    EXPECT_TRUE(w->rbSintetico->isChecked());
    EXPECT_FALSE(w->wwrdgTipo->isEnabled());
    EXPECT_FALSE(w->cbBaixa->isEnabled());
    EXPECT_FALSE(w->wwrdgOrdenacao->isEnabled());
    EXPECT_EQ(w->wwdtpIni->date(), QDate::currentDate());
    tarvo::testing::expectFitsClerkScreens(w, u"frm_rpt_rel_comissao_cr"_s);
    ui::windowOpener().closeAll(u"TfrmrptRelComissaoCR"_s);
}

TEST(TfrmrptRelComissaoCR, FilterRules)
{
    Janela f;
    auto w = f.abre();
    w->show();
    Janela::escolhe(w->cbbVendedor, 3);
    EXPECT_TRUE(w->rbAnalitico->isChecked());
    EXPECT_TRUE(w->wwrdgTipo->isEnabled());
    EXPECT_TRUE(w->cbBaixa->isEnabled());
    EXPECT_TRUE(w->wwrdgOrdenacao->isEnabled());
    w->cbBaixa->setChecked(true);
    w->rbQuitados->click();
    EXPECT_FALSE(w->cbBaixa->isEnabled());
    EXPECT_FALSE(w->cbBaixa->isChecked());
    w->rbEmAberto->click();
    EXPECT_TRUE(w->cbBaixa->isEnabled());
    w->rbSintetico->setChecked(true);
    EXPECT_FALSE(w->wwrdgOrdenacao->isEnabled());
    // A supervisor's sellers only, "000-TODOS" first.
    Janela::escolhe(w->cbbSupervisor, 2);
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
    w->wwdtpIni->setDate(QDate(2026, 12, 10));
    w->wwdtpFim->setDate(QDate(2026, 12, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    w->wwdtpIni->setDate(QDate(2025, 1, 1));
    w->wwdtpFim->setDate(QDate(2025, 1, 31));
    EXPECT_FALSE(w->actImprimirExecute());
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
    f.caixas.answerYes();
    ASSERT_TRUE(w->actImprimirExecute()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.caixas.texts(),
              (QStringList{u"Selecionado para efetuar a baixa das comissões exibidas no"
                           " relatório. Deseja continuar?"_s,
                           u"Quitação do relatório efetuada com sucesso!"_s}));
    EXPECT_TRUE(f.consulta(3).isEmpty());
    EXPECT_EQ(tarvo::receivables::testing::ComissaoFixture::titulos(f.consulta(3, u"2"_s)),
              (QStringList{u"500/1"_s, u"500/2"_s, u"502/1"_s}));
    ASSERT_EQ(f.impressos.size(), 2u);
    esperaTextos(f.paginas(0),
                 {u":: ERP - Tarvo ::"_s, u"Comissão - CR"_s, u"Vendedor   : 003-ANA"_s,
                  u"MERCADO ALFA"_s, u"47,50"_s, u"Qtd.Registros"_s, u"96,50"_s, u"$48,25"_s,
                  u"5,00 %"_s,
                  u"Líquido = Bruto-((Desconto Financeiro + Juros) x Com.Vend.) "_s,
                  u"Recebi(emos) de:"_s, u"ALFA DISTRIBUIDORA LTDA"_s,
                  u"NOVENTA E SEIS REAIS E CINQUENTA CENTAVOS"_s,
                  u" Títulos liquidados de 01/12/2026 a 10/12/2026"_s, u"CURITIBA, "_s});
    EXPECT_FALSE(f.paginas(0).contains(u"Deduções da Comissão"_s));
    esperaTextos(f.paginas(1), {u" :: ERP - Tarvo :: "_s,
                                u"Informações do Supervisor de Vendas"_s, u"1,50 %"_s,
                                u"R$ 1.930,00"_s, u"$28,95"_s, u"JOSE"_s});
    f.foto(0, u"frm_rpt_rel_comissao_cr_analitico"_s);
    f.foto(1, u"frm_rpt_rel_comissao_cr_supervisor"_s);
}

TEST(TfrmrptRelComissaoCR, NoMarksNothingAndASyntheticPrintoutNeverAsks)
{
    Janela f;
    auto w = f.abre();
    w->show();
    Janela::escolhe(w->cbbVendedor, 3);
    Janela::periodo(*w);
    w->cbBaixa->setChecked(true);
    f.caixas.answerNo();
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_TRUE(f.impressos.empty());
    EXPECT_TRUE(w->comissoesListadas().isEmpty());
    EXPECT_EQ(f.consulta(3).size(), 2);

    f.caixas.clear();
    w->rbSintetico->setChecked(true);
    EXPECT_TRUE(w->actImprimirExecute());
    EXPECT_TRUE(f.caixas.texts().isEmpty());
    EXPECT_EQ(f.consulta(3).size(), 2);
    ASSERT_EQ(f.impressos.size(), 1u);
    esperaTextos(f.paginas(0), {u"Total de Registros :"_s, u"1.930,00"_s, u"96,50"_s});
    f.foto(0, u"frm_rpt_rel_comissao_cr_sintetico"_s);
}

TEST(TfrmrptRelComissaoCR, InTheAssistantDeductionsLowerTheAmountAndNothingIsMarked)
{
    Janela f;
    auto w = f.abre(TfrmrptRelComissaoCR::Modo::Assistente);
    w->CodVendedor = 3;
    w->CodSupervisor = 2;
    int voltas = 0;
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
    w->cbBaixa->click();
    ASSERT_EQ(quitar.size(), 1u);
    EXPECT_EQ(quitar.front(), std::pair(true, 3));

    db::RowSet deducoes;
    deducoes.columns = {u"TITULO"_s,       u"TIPO"_s,       u"SERIE"_s,
                        u"STR_PARCELA"_s,  u"NOME_FANTASIA"_s, u"DT_EMISSAO"_s,
                        u"VR_PAR_BRUTO"_s, u"DESCONTO"_s,   u"VR_PAR_LIQ"_s};
    deducoes.rows = {{900, u"NF"_s, u"1"_s, u"1"_s, u"ANA"_s, QDateTime(QDate(2026, 11, 2), {}),
                      96.50, 0.0, 96.50}};
    w->DefineDeducoes(deducoes);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(voltas, 1);
    ASSERT_EQ(f.caixas.count(), 1);
    EXPECT_TRUE(f.caixas.last().text.startsWith(u"O total da dedução ultrapassa o valor da"
                                                " comissão!"_s));

    deducoes.rows[0][6] = 10.0;
    deducoes.rows[0][8] = 10.0;
    w->DefineDeducoes(deducoes);
    f.caixas.answerYes();
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_DOUBLE_EQ(valor, 86.50);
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
    QTimer::singleShot(0, &d, [&d] {
        tarvo::testing::expectFitsClerkScreens(&d, u"frm_selc_dt_venc_tit_cp"_s);
        d.cxbtnOKDtaVenc->click();
    });
    d.exec();
    EXPECT_EQ(d.DataVencimento, QDate::currentDate());

    TfrmSelcDtVencTitCP e;
    QTimer::singleShot(0, &e, [&e] {
        e.calendario->setSelectedDate(QDate::currentDate().addDays(15));
        e.cxbtnOKDtaVenc->click();
    });
    e.exec();
    EXPECT_EQ(e.DataVencimento, QDate::currentDate().addDays(15));
}
