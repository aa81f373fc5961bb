#include "receivables/ui/frm_rel_bol_can.h"
#include "receivables/ui/frm_rel_bol_vct.h"

#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/window_opener.h"
#include "receivables/receivables_menu.h"
#include "collection/tests/emissao_fixture.h"
#include "receivables/ui/receivables_windows.h"
#include "receivables/ui/relatorio_boletos_janelas.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Boletos 300 (due 10/03/2024, 100,00, open), 301 (due 10/03/2024, 50,00, paid) and 302
// (due 10/04/2024, 70,00, cancelled on 05/03/2024) of wallet 17, all issued on 01/03/2024;
// previews are captured.
struct RelatorioFixture : emissao_fixture::EmissaoFixture {
    ScriptedMessages boxes;
    std::vector<report::Document> previas;
    RelatorioFixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        db::TRyApplicationContext::SetUserData(user);
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { previas.push_back(d); });
        boleto(300, u"2024-03-10"_s, 100, u"0"_s, QVariant());
        boleto(301, u"2024-03-10"_s, 50, u"1"_s, 50.0);
        boleto(302, u"2024-04-10"_s, 70, u"2"_s, QVariant());
        db.exec(u"UPDATE CB_BOLETOCOBRANCA SET DATA_CANCEL = '2024-03-05 14:00:00',"
                " USUARIO_CANCEL = 'ANA', MOTIVO_CANCEL = 'PEDIDO DO CLIENTE'"
                " WHERE NOSSONUMERO = 302"_s);
    }
    ~RelatorioFixture()
    {
        report::setPreviewHook(nullptr);
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    void boleto(int nosso, const QString &vencimento, double valor, const QString &flag,
                const QVariant &pago)
    {
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, COD_FIL,"
                " COD_BAN, COD_CAR, COD_CLI, CLI_RAZAOSOCIAL, DT_EMISSAO, DT_VENCTO, VLR_BOLETO,"
                " VLR_PAGO, FLAG) VALUES (1, ?, ?, 1, '001', '17', 10, 'MERCADO BOM PRECO',"
                " '2024-03-01 00:00:00', ?, ?, ?, ?)"_s,
                {nosso, QString::number(nosso), vencimento + u" 00:00:00"_s, valor, pago, flag});
    }
    QStringList textos(int pagina = 0) const
    {
        QStringList t;
        for (const report::Element &e : previas.back().pages.at(size_t(pagina)).elements)
            if (e.kind == report::ElementKind::Text)
                t << e.text;
        return t;
    }
    template <class Janela> void periodo(Janela &j, const QDate &inicio, const QDate &fim)
    {
        j.filtros.wwdtpIni->setDate(inicio);
        j.filtros.wwdtpFim->setDate(fim);
    }
};

} // namespace

TEST(FrmRelBoletos, BothWindowsOpenFromTheReceivablesMenuAndFit)
{
    RelatorioFixture f;
    registerReceivablesWindows();
    struct Caso {
        QString caption, titulo;
    };
    for (const Caso &c : {Caso{u"Boletos Emitidos"_s, u":: Boletos ::"_s},
                          Caso{u"Boletos Cancelados"_s, u":: Boletos Cancelados ::"_s}}) {
        const app::LinhaMenuModulo *linha = app::LinhaPorCaption(TabelaMenuReceber(), c.caption);
        ASSERT_NE(linha, nullptr) << c.caption.toStdString();
        QWidget *w = ui::windowOpener().open(linha->classe, ui::ModoAbertura());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.titulo);
        tarvo::testing::expectFitsClerkScreens(w, linha->classe);
        w->close();
    }
    seedReceivablesMenu(f.db);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TMENU WHERE SISTEMA = 'Contas a Receber' AND"
                          " DESCRICAO IN ('Boletos Emitidos', 'Boletos Cancelados')"_s)
                  .toInt(),
              2);
}

TEST(FrmRelBoletos, AnEmptyBankBecomesAllBanks)
{
    RelatorioFixture f;
    TfrmRelBolCan can(f.db);
    TfrmRelBolVct vct(f.db);
    for (FiltrosBoletos *filtros : {&can.filtros, &vct.filtros}) {
        filtros->edtBanco->clear();
        filtros->bancoDeixado(f.db, 1);
        EXPECT_EQ(filtros->edtBanco->text(), u"000"_s);
        EXPECT_EQ(filtros->banco(), u"000"_s);
        EXPECT_EQ(filtros->carteira(), u"000"_s);
        filtros->edtBanco->setText(u"001"_s);
        filtros->bancoDeixado(f.db, 1);
        EXPECT_EQ(filtros->cbbCarteiras->count(), 3); // "all" and the two wallets
    }
}

TEST(FrmRelBoletos, CancelledBoletosWarnOfAnInvertedPeriodAndStillSearch)
{
    RelatorioFixture f;
    TfrmRelBolCan j(f.db);
    f.periodo(j, QDate(2024, 3, 31), QDate(2024, 3, 1));
    j.btnImprimirClick();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Data Invalida"_s, u"Não existem boletos cancelados"_s}));
    f.boxes.clear();
    f.periodo(j, QDate(2024, 3, 1), QDate(2024, 3, 31));
    j.rbDataCancelamento->setChecked(true);
    j.btnImprimirClick();
    EXPECT_TRUE(f.boxes.texts().isEmpty());
    ASSERT_EQ(f.previas.size(), 1u);
    const QStringList t = f.textos();
    EXPECT_TRUE(t.contains(u"Período - Data Cancelamento : 01/03/2024 à 31/03/2024"_s));
    EXPECT_TRUE(t.contains(u"302"_s));
    EXPECT_TRUE(t.contains(u"10 MERCADO BOM PRECO"_s));
    EXPECT_TRUE(t.contains(u"PEDIDO DO CLIENTE"_s));
    EXPECT_TRUE(t.contains(u"VALOR TOTAL......"_s));
    EXPECT_TRUE(t.contains(u"70,00"_s));
    EXPECT_FALSE(t.contains(u"300"_s)); // live boletos are not cancelled ones
}

TEST(FrmRelBoletos, BoletosAreGroupedByDueDateWithTotals)
{
    RelatorioFixture f;
    TfrmRelBolVct j(f.db);
    f.periodo(j, QDate(2024, 3, 1), QDate(2024, 4, 30));
    j.rbTipo[2]->setChecked(true); // Ambos
    const SP_ERP_CONSBOLPORVENCTO_Args p = j.Parametros();
    EXPECT_EQ(p.PSIT_BOL, u"2"_s);
    EXPECT_TRUE(p.POCORRENCIA.isEmpty());
    EXPECT_TRUE(p.PCOD_BAN.isEmpty());
    EXPECT_EQ(p.PTIPO_EMISSAO, 1);
    j.btnImprimirClick();
    ASSERT_EQ(f.previas.size(), 1u) << f.boxes.texts().join(u'|').toStdString();
    const QStringList t = f.textos();
    EXPECT_EQ(t.count(u"Total Vencimento ...:"_s), 1); // one due date: the cancelled one left out
    EXPECT_TRUE(t.contains(u"Total Geral ........:"_s));
    EXPECT_TRUE(t.contains(u"150,00"_s));
    EXPECT_TRUE(t.contains(u"LIQUIDADO"_s));
    EXPECT_TRUE(t.contains(u"ABERTO"_s));
    EXPECT_FALSE(t.contains(u"Compo"_s)); // the composition date's column
    // open ones only, by composition date: none composed
    j.rbTipo[1]->setChecked(true);
    j.rbEmissao[2]->setChecked(true);
    j.btnImprimirClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não existem boletos no período especificado."_s});
    f.boxes.clear();
    f.periodo(j, QDate(2024, 4, 2), QDate(2024, 4, 1));
    j.btnImprimirClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Data inicial é maior que a data final."_s});
}

namespace {

// The texts of page one from the column captions down, painted clear of each other on each line
// and inside the right margin.
void esperaColunasSeparadas(const report::Document &d)
{
    const tarvo::testing::PaintedTextOptions colunas{.minGapMm = 0.5, .fromYMm = 27};
    const std::vector<tarvo::testing::PaintedText> textos =
        tarvo::testing::paintedTexts(d.pages.at(0), colunas);
    EXPECT_TRUE(tarvo::testing::textsStandClear(textos, colunas));
    std::map<long, int> porLinha;
    for (const tarvo::testing::PaintedText &t : textos) {
        EXPECT_LE(t.endMm, d.setup.widthMm - d.setup.rightMm + 0.05) << t.text.toStdString();
        ++porLinha[std::lround(t.topMm * 10)];
    }
    int titulos = 0;
    for (const auto &[y, quantos] : porLinha)
        titulos += quantos >= 9 ? 1 : 0;
    EXPECT_GE(titulos, 1);
}

} // namespace

// Both lists' column captions, with and without the wallet's dates, are painted clear of each
// other (the due list's once ran into each other), and so are a due date's totals of millions.
TEST(FrmRelBoletos, TheColumnCaptionsArePaintedClearOfEachOther)
{
    RelatorioFixture f;
    TfrmRelBolVct vencimento(f.db);
    f.periodo(vencimento, QDate(2024, 3, 1), QDate(2024, 4, 30));
    vencimento.rbTipo[2]->setChecked(true);
    vencimento.btnImprimirClick();
    TfrmRelBolCan cancelados(f.db);
    f.periodo(cancelados, QDate(2024, 3, 1), QDate(2024, 3, 31));
    cancelados.rbDataCancelamento->setChecked(true);
    cancelados.btnImprimirClick();
    ASSERT_EQ(f.previas.size(), 2u) << f.boxes.texts().join(u'|').toStdString();
    for (const report::Document &d : f.previas)
        esperaColunasSeparadas(d);
    db::RowSet linha;
    linha.columns = {u"SEUNUMERO"_s, u"CLIENTE"_s,   u"CARTEIRA"_s,     u"DT_EMISSAO"_s,
                     u"DT_VENCTO"_s, u"VLR_BOLETO"_s, u"VLR_PAGO"_s,     u"JUROS"_s,
                     u"VLR_DESCONTO"_s, u"DT_CREDITO"_s, u"DT_CMP_CAR"_s, u"DT_GER_ARQ_REM"_s,
                     u"SITUACAO"_s};
    linha.rows = {{u"300"_s, u"10-MERCADO BOM PRECO"_s, u"001 / 17"_s, QDate(2024, 3, 1),
                   QDate(2024, 3, 10), 1234567.89, 1234567.89, 0.0, 0.0, QDate(2024, 3, 10),
                   QDate(2024, 3, 2), QDate(2024, 3, 2), u"LIQUIDADO"_s}};
    CabecalhoBoletos comDatas;
    comDatas.comDatasCarteira = true;
    const report::Document d = RelatorioBoletos(linha, comDatas);
    esperaColunasSeparadas(d);
}
