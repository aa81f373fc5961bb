#include "receivables/comissao_liquidacao.h"

#include "comissao_liquidacao_fixture.h"
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/statement_plans.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using tarvo::receivables::testing::ComissaoFixture;
using tarvo::testing::TestDatabase;

namespace {

double valor(const db::RowSet &r, qsizetype linha, const QString &coluna)
{
    return r.value(linha, coluna).toDouble();
}

int marcadas(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_BX_COMISSAO IS NOT NULL"_s)
        .toInt();
}

} // namespace

TEST(ComissaoLiquidacao, EachRowCarriesTheNetRuleOfItsInstalment)
{
    ComissaoFixture f;
    const db::RowSet r = f.consulta(0);
    ASSERT_EQ(ComissaoFixture::titulos(r), (QStringList{u"500/1"_s, u"500/2"_s, u"503/1"_s}));
    struct Esperado {
        double vrPar, desconto, parLiq, comBruta, comLiq, medCom, percSup;
        int vendedor;
    };
    // Líquido = Bruto - ((Desconto Financeiro + Juros) x Com.Vend.)
    const Esperado esperados[] = {{1000, 50, 950, 50, 47.50, 5, 1.5, 3},
                                  {1000, 0, 980, 50, 49.00, 5, 1.5, 3},
                                  {200, 0, 200, 6, 6.00, 3, 2, 4}};
    for (int i = 0; i < 3; ++i) {
        const Esperado &e = esperados[i];
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(valor(r, i, u"VR_PAR"_s), e.vrPar);
        EXPECT_DOUBLE_EQ(valor(r, i, u"VR_DESCONTO"_s), e.desconto);
        EXPECT_DOUBLE_EQ(valor(r, i, u"VR_PAR_LIQ"_s), e.parLiq);
        EXPECT_DOUBLE_EQ(valor(r, i, u"VR_COMISSAO_BRUTO"_s), e.comBruta);
        EXPECT_DOUBLE_EQ(valor(r, i, u"VR_COMISSAO_LIQ"_s), e.comLiq);
        EXPECT_DOUBLE_EQ(valor(r, i, u"VR_MED_COM"_s), e.medCom);
        EXPECT_DOUBLE_EQ(valor(r, i, u"PERC_COM_SUP"_s), e.percSup);
        EXPECT_EQ(r.value(i, u"COD_VEND"_s).toInt(), e.vendedor);
        EXPECT_EQ(r.value(i, u"COD_SUP_VDA"_s).toInt(), 2);
        EXPECT_EQ(r.value(i, u"NOME_FANTASIA"_s).toString(), u"MERCADO ALFA"_s);
        EXPECT_TRUE(r.value(i, u"DT_BX_COMISSAO"_s).isNull());
    }
}

TEST(ComissaoLiquidacao, FiltersOrderAndNamesFollowTheParameters)
{
    ComissaoFixture f;
    struct Caso {
        const char *nome;
        int vendedor;
        QString tipoCons;
        int supervisor, ordenacao;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"seller", 3, u"1"_s, 0, 1, {u"500/1"_s, u"500/2"_s}},
        {"supervisor", 0, u"1"_s, 2, 1, {u"500/1"_s, u"500/2"_s, u"503/1"_s}},
        {"other supervisor", 0, u"1"_s, 9, 1, {}},
        {"paid", 0, u"2"_s, 0, 1, {u"502/1"_s}},
        {"by settlement date", 0, u"1"_s, 0, 2, {u"500/1"_s, u"503/1"_s, u"500/2"_s}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ComissaoFixture::titulos(f.consulta(c.vendedor, c.tipoCons, c.supervisor, 0,
                                                      c.ordenacao)),
                  c.esperado)
            << c.nome;
    EXPECT_EQ(f.consulta(3, u"1"_s, 0, 0, 1, 1).value(0, u"NOME_FANTASIA"_s).toString(),
              u"ALFA COMERCIO LTDA"_s);
}

TEST(ComissaoLiquidacao, TheSyntheticSetSumsEachSeller)
{
    ComissaoFixture f;
    const db::RowSet s = f.consulta(0, u"1"_s, 0, 1);
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s.value(0, u"COD_VEND"_s).toInt(), 3);
    EXPECT_EQ(s.value(0, u"NOME"_s).toString(), u"ANA"_s);
    EXPECT_DOUBLE_EQ(valor(s, 0, u"VR_PAR"_s), 2000);
    EXPECT_DOUBLE_EQ(valor(s, 0, u"VR_DESCONTO"_s), 50);
    EXPECT_DOUBLE_EQ(valor(s, 0, u"VR_PAR_LIQ"_s), 1930);
    EXPECT_DOUBLE_EQ(valor(s, 0, u"VR_COMISSAO_LIQ"_s), 96.50);
    EXPECT_EQ(s.value(1, u"COD_VEND"_s).toInt(), 4);
    EXPECT_DOUBLE_EQ(valor(s, 1, u"VR_COMISSAO_LIQ"_s), 6);
}

TEST(ComissaoLiquidacao, SummaryAveragesPercentagesAndTheAmountsPaid)
{
    ComissaoFixture f;
    const db::RowSet r = f.consulta(3);
    const ResumoComissao s = ResumoDasComissoes(r);
    EXPECT_EQ(s.registros, 2);
    EXPECT_DOUBLE_EQ(s.totalParcelasBruto, 2000);
    EXPECT_DOUBLE_EQ(s.totalParcelasLiquido, 1930);
    EXPECT_DOUBLE_EQ(s.totalComissaoBruta, 100);
    EXPECT_DOUBLE_EQ(s.totalComissaoLiquida, 96.50);
    EXPECT_DOUBLE_EQ(s.mediaComissaoLiquida, 48.25);
    EXPECT_DOUBLE_EQ(s.mediaComissaoBruta, 50);
    EXPECT_DOUBLE_EQ(s.percMedioComissaoLiquida, 5);
    EXPECT_DOUBLE_EQ(s.percMedioComissaoBruta, 5);

    EXPECT_DOUBLE_EQ(PercentualSupervisor(r), 1.5);
    const double base = BaseCalculoSupervisor(r);
    EXPECT_DOUBLE_EQ(base, 1930);
    EXPECT_DOUBLE_EQ(ComissaoTotalSupervisor(base, 1.5), 28.95);
    EXPECT_DOUBLE_EQ(CalculaComissaoSupervisor(r, base, 0), 28.95);
    EXPECT_DOUBLE_EQ(CalculaComissaoSupervisor(r, base, 28.95), 0);
    EXPECT_DOUBLE_EQ(CalculaComissaoVendedor(r, 10), 86.50);
    EXPECT_DOUBLE_EQ(CalculaComissaoVendedor(r, 96.50), 0);
    EXPECT_DOUBLE_EQ(CalculaComissaoVendedor(db::RowSet(), 0), 0);
    EXPECT_DOUBLE_EQ(PercentualSupervisor(f.consulta(4)), 2);
}

TEST(ComissaoLiquidacao, ReceiptTexts)
{
    EXPECT_EQ(ReferenciaRecibo(QDate(2026, 12, 1), QDate(2026, 12, 10)),
              u" Títulos liquidados de 01/12/2026 a 10/12/2026"_s);
    EXPECT_EQ(LocalEDataRecibo(u"CURITIBA "_s, QDate(2027, 1, 5)),
              u"CURITIBA, 05 de Janeiro de 2027"_s);
    EXPECT_EQ(NomeDoCombo(u"003-ANA"_s), u"ANA"_s);
}

TEST(ComissaoLiquidacao, TheMarkPaysExactlyTheListedCommissionsOfTheSeller)
{
    ComissaoFixture f;
    const db::RowSet listadas = f.consulta(3);
    EXPECT_EQ(SP_ERP_BXCOMISSAOCR_LIQUIDACAO(f.db, f.marca(3, listadas)), 2);
    EXPECT_TRUE(f.consulta(3).isEmpty());
    EXPECT_EQ(ComissaoFixture::titulos(f.consulta(3, u"2"_s)),
              (QStringList{u"500/1"_s, u"500/2"_s, u"502/1"_s}));
    QSqlQuery q = f.db.exec(u"SELECT DT_BX_COMISSAO, USUARIO_BX_COMISSAO, COD_USER_BX_COMISSAO"
                            " FROM CR_PARCELAS WHERE COD_EMP = 1 AND TITULO = 500 AND"
                            " PARCELA = 2"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(db::toDateTime(q.value(0)), QDateTime(QDate(2026, 12, 15), QTime(14, 30)));
    EXPECT_EQ(q.value(1).toString(), u"CARLA"_s);
    EXPECT_EQ(q.value(2).toInt(), 7);
    // BIA's, the instalment settled after the period and company 2's stay open.
    EXPECT_EQ(marcadas(f.db), 3);
}

TEST(ComissaoLiquidacao, AMarkOverAListingThatChangedMarksNothing)
{
    struct Caso {
        const char *nome;
        const char16_t *mudanca;
    };
    const Caso casos[] = {
        {"another commission settled in the period",
         u"UPDATE CR_PARCELAS SET DT_PAGTO = DT_VECTO WHERE COD_EMP = 1 AND TITULO = 505"},
        {"a listed commission paid meanwhile",
         u"UPDATE CR_PARCELAS SET DT_BX_COMISSAO = DT_PAGTO WHERE COD_EMP = 1 AND TITULO = 500"
         " AND PARCELA = 2"},
        {"a listed settlement reversed",
         u"UPDATE CR_PARCELAS SET DT_PAGTO = NULL WHERE COD_EMP = 1 AND TITULO = 500 AND"
         " PARCELA = 1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ComissaoFixture f;
        const db::RowSet listadas = f.consulta(3);
        const int antes = marcadas(f.db);
        f.db.exec(QString::fromUtf16(c.mudanca));
        try {
            SP_ERP_BXCOMISSAOCR_LIQUIDACAO(f.db, f.marca(3, listadas));
            ADD_FAILURE() << "marked";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), MensagemComissoesAlteradas());
        }
        EXPECT_EQ(marcadas(f.db), antes + (std::string(c.nome).find("paid") != std::string::npos));
    }
    // Nothing listed: nothing to mark.
    ComissaoFixture f;
    EXPECT_THROW(SP_ERP_BXCOMISSAOCR_LIQUIDACAO(f.db, f.marca(3, db::RowSet())), Error);
    EXPECT_EQ(marcadas(f.db), 1);
}

TEST(ComissaoLiquidacao, TheQueryAndTheMarkReadInstalmentsByTheSettlementDate)
{
    ComissaoFixture f;
    // Enough settled instalments of another period for a read of them all to show.
    for (int n = 0; n < 40; ++n)
        f.parcela(1, 600 + n, 1, 3, 10, 0, 0, 1, QDateTime(QDate(2026, 10, 1), QTime(9, 0)));
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const db::RowSet listadas = f.consulta(3);
    f.consulta(0, u"2"_s, 2, 1);
    SP_ERP_BXCOMISSAOCR_LIQUIDACAO(f.db, f.marca(3, listadas));
    f.db.setStatementRecorder(nullptr);
    for (const auto &scan : tarvo::testing::ScansOfBigTables(f.db, gravador.statements(),
                                                             {u"CR_PARCELAS"_s, u"CR_TITULO"_s}))
        ADD_FAILURE() << scan.table.toStdString() << ": " << scan.sql.toStdString() << "\n  "
                      << scan.planLine.toStdString();
}

// One clerk pays a listed commission while another confirms the mark of the same listing: the
// confirmation waits for the first, reads the change and marks nothing.
TEST(ComissaoLiquidacao, AListedCommissionPaidMeanwhileOnAnotherConnectionRefusesTheMark)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite lets one writer in at a time";
    ComissaoFixture f;
    const db::RowSet listadas = f.consulta(3);
    db::Transaction outro(f.db);
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_BX_COMISSAO = DT_PAGTO WHERE COD_EMP = 1 AND"
              " TITULO = 500 AND PARCELA = 1"_s);
    std::atomic<bool> terminou = false;
    QString erro;
    const auto args = f.marca(3, listadas);
    std::thread confirma([&] {
        auto db = f.t.openAnother(u"confirma"_s);
        try {
            SP_ERP_BXCOMISSAOCR_LIQUIDACAO(*db, args);
        } catch (const Error &e) {
            erro = e.message();
        }
        terminou = true;
    });
    QElapsedTimer espera;
    espera.start();
    while (!terminou && espera.elapsed() < 1500)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(terminou) << "the confirmation did not wait for the lock";
    outro.commit();
    confirma.join();
    EXPECT_EQ(erro, MensagemComissoesAlteradas());
    EXPECT_EQ(marcadas(f.db), 2); // 502/1 and the one paid on the other connection
}
