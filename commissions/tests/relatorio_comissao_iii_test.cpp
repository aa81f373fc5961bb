/*
 * Checks the printed commission report III, its receipts, the supervisor's report and the detailed
 * layout. The fixture stores three orders; a test queries them, hands the rows and the print
 * settings to the print functions, and compares a text dump of the pages with expected phrases and
 * mostly with a golden file. Amounts, names and the issue date are fixed, so that the dumps stay
 * the same from run to run.
 */
#include "commissions/relatorio_comissao_iii.h"
#include "commissions/tests/comissoes_fixture.h"

#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/testing/golden_file.h"

#include <QDir>
#include <QImage>
#include <QPainter>

using namespace tarvo;
using namespace tarvo::commissions;
using namespace tarvo::commissions::testing;
using namespace Qt::StringLiterals;

namespace {

// Orders 1 and 2 belong to seller 1 and order 3 to seller 2. They are dated 5 to 7 January 2027,
// with totals of 180, 360 and 540 and commissions of 4.90, 9.80 and 14.70. Only order 1 has an
// invoice number.
struct Fixture : ComissoesTest {
    Fixture()
    {
        for (int p = 1; p <= 3; ++p) {
            exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                 " SITUACAO, DT_PG, VR_PEDIDO, VR_COMISSAO, NF) VALUES (1, ?, 1, ?, ?, ?, 'F', ?,"
                 " ?, ?, ?)"_s,
                 {p, p == 2 ? 11 : 10, p == 3 ? 2 : 1, QDateTime(QDate(2027, 1, 4 + p), QTime()),
                  QDateTime(QDate(2027, 1, 10), QTime()), 180.0 * p, 4.9 * p, p == 1 ? 321 : 0});
            // The two items add up to the order's total, for example 150 + 30 = 180 for order 1.
            exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                 " COMISSAO, COMISSAODIFVDRPRD) VALUES (1, ?, 1, '100', 2, ?, 2, 0),"
                 " (1, ?, 2, '101', 4, ?, 0, 0.25)"_s,
                 {p, 150.0 * p, p, 30.0 * p});
        }
    }
    // The filter texts here are only printed; the rows are chosen by the query. quitados is left
    // unset, so a test has to fill it to get receipts.
    ImpressaoComissaoIII impressao()
    {
        ImpressaoComissaoIII p;
        p.inicio = QDate(2027, 1, 1);
        p.fim = QDate(2027, 1, 31);
        p.emissao = QDateTime(QDate(2027, 1, 15), QTime(10, 0));
        p.filial = u"000-TODAS"_s;
        p.tipoConsulta = u"Em aberto"_s;
        p.supervisor = u"000-TODOS"_s;
        p.vendedor = u"000-TODOS"_s;
        p.ordenacao = u"Por Emissão"_s;
        p.tipoDocumento = u"000-TODOS"_s;
        p.empresa = u"DISTRIBUIDORA MODELO LTDA"_s;
        p.cidade = u"Campinas"_s;
        return p;
    }
    // Covers the whole of January for company 1, which takes in all three orders.
    db::RowSet consulta()
    {
        SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args a;
        a.PCOD_EMP = 1;
        a.PDT_INI = QDate(2027, 1, 1);
        a.PDT_FIM = QDate(2027, 1, 31);
        return SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, a);
    }
};

// Pages as images for a person to look at, when TARVO_PAGE_IMAGES names a folder.
void guardaImagens(const report::Document &doc, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("TARVO_PAGE_IMAGES");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        // Four pixels per millimetre: an A4 page of 210 by 297 mm becomes 840 by 1188 pixels.
        const double porMm = 4;
        QImage img(int(doc.setup.widthMm * porMm), int(doc.setup.heightMm * porMm),
                   QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the page needs its white background before
        // anything is drawn.
        img.fill(Qt::white);
        QPainter painter(&img);
        report::paintPage(painter, doc.pages[i], porMm);
        // The painter has to let go of the image before it is saved.
        painter.end();
        img.save(pasta + u"/"_s + nome + u"-"_s + QString::number(i + 1) + u".png"_s);
    }
}

} // namespace

TEST_F(Fixture, WithoutSettlementTheReportPrintsWithoutReceipts)
{
    const report::Document doc = ImprimeComissaoIII(consulta(), impressao());
    // The pages are counted first, because one page more would already mean that something follows
    // the report.
    ASSERT_EQ(doc.pages.size(), 1u);
    const QString dump = report::dumpPages(doc);
    EXPECT_FALSE(dump.contains(u"Recibo"_s));
    EXPECT_TRUE(dump.contains(u"Total Comissão Liquida"_s));
    guardaImagens(doc, u"comissao-iii"_s);
    tarvo::testing::expectMatchesGolden(
        dump, QStringLiteral(TARVO_TEST_DATA) + u"/comissao_iii_sintetico.txt"_s);
}

TEST_F(Fixture, TheReceiptsFollowOnNewPagesWithWhatTheSettlementMarked)
{
    const db::RowSet rows = consulta();
    ImpressaoComissaoIII p = impressao();
    p.agruparVendedores = true;
    // Order 2 was settled elsewhere meanwhile: ANA's receipt holds order 1 alone.
    p.quitados = QList<int>{1, 3};
    const report::Document doc = ImprimeComissaoIII(rows, p);
    ASSERT_EQ(doc.pages.size(), 3u);
    guardaImagens(doc, u"comissao-iii-recibos"_s);
    const QString dump = report::dumpPages(doc);
    EXPECT_TRUE(dump.contains(u"2 15.0 15.0 text Recibo"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text quatro reais e noventa centavos"_s));
    // Portuguese has two spellings of fourteen, and this check takes either.
    EXPECT_TRUE(dump.contains(u"text quatorze reais e setenta centavos"_s) ||
                dump.contains(u"text catorze reais e setenta centavos"_s));
    EXPECT_TRUE(dump.contains(u"Campinas, 15 de Janeiro de 2027"_s));
    EXPECT_TRUE(dump.contains(u"Recebi(emos) de:"_s));
    tarvo::testing::expectMatchesGolden(
        dump, QStringLiteral(TARVO_TEST_DATA) + u"/comissao_iii_recibos.txt"_s);
}

TEST_F(Fixture, ASupervisorWithAPercentageHasItsReportAndOneWithoutHasNone)
{
    const db::RowSet rows = consulta();
    ImpressaoComissaoIII p = impressao();
    p.supervisorCodigo = 1;
    p.supervisor = u"001-SUPERVISOR UM"_s;
    p.quitados = QList<int>{1, 2, 3};
    report::Document doc;
    // The supervisor's pages are added to a document the caller provides, so the paper size is set
    // before the call.
    doc.setup = report::PageSetup::a4();
    // Seller 1 is under supervisor 1 (1,5 %); the first row carries it.
    ImprimeSupervisorIII(doc, rows, p);
    ASSERT_EQ(doc.pages.size(), 2u);
    guardaImagens(doc, u"comissao-iii-supervisor"_s);
    const QString dump = report::dumpPages(doc);
    EXPECT_TRUE(dump.contains(u"text Informações do Supervisor de Vendas"_s));
    EXPECT_TRUE(dump.contains(u"text 1,50 %"_s)) << dump.toStdString();
    // 1.5 % of 180 + 360 + 540 = 1080 is 16.20, so the base is the order totals and not the
    // sellers' commissions.
    EXPECT_TRUE(dump.contains(u"text DEZESSEIS REAIS E VINTE CENTAVOS"_s))
        << dump.toStdString();
    exec(u"UPDATE SUPERVISOR_VENDAS SET PERC_COM = NULL"_s);
    report::Document nenhum;
    // The query is run again because the percentage travels in its rows; the earlier ones still
    // hold 1.5 %.
    ImprimeSupervisorIII(nenhum, consulta(), p);
    EXPECT_TRUE(nenhum.pages.empty());
}

TEST_F(Fixture, TheDetailedLayoutShowsEachProductUnderItsOrder)
{
    SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args a;
    a.PCOD_EMP = 1;
    a.PDT_INI = QDate(2027, 1, 1);
    a.PDT_FIM = QDate(2027, 1, 31);
    // The query and the print settings are switched together: this argument asks for the rows of
    // the detailed layout, and analitico makes the printer lay them out that way.
    a.PTIPO_EMI = 2;
    ImpressaoComissaoIII p = impressao();
    p.analitico = true;
    const report::Document doc = ImprimeComissaoIII(SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db, a), p);
    guardaImagens(doc, u"comissao-iii-analitico"_s);
    tarvo::testing::expectMatchesGolden(
        report::dumpPages(doc), QStringLiteral(TARVO_TEST_DATA) + u"/comissao_iii_analitico.txt"_s);
}
