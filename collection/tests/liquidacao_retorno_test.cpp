#include "collection/liquidacao_retorno.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "receivables/tests/settlement_fixture.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

TEST(PagamentoInferiorRetorno, ShortOnlyWithoutContractNorSettlementCodeAndBelowTheCent)
{
    struct Caso {
        double pago, total;
        bool contrato, codigoLiquidacao, curto;
    };
    const Caso casos[] = {
        {60, 100, false, false, true},
        {60, 100, true, false, false},      // the customer's contract allows it
        {60, 100, false, true, false},      // so does a settlement code of the portfolio
        {100, 100, false, false, false},
        {150, 100, false, false, false},
        {99.99, 100, false, false, true},
        {99.996, 100, false, false, false}, // the same cent
        {0, 100, false, false, true},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PagamentoInferiorRetorno(c.pago, c.total, c.contrato, c.codigoLiquidacao), c.curto)
            << c.pago << " " << c.total << " " << c.contrato << c.codigoLiquidacao;
}

TEST(CodigoLiquidacaoRetorno, MatchesAPortfolioCodeTrimmedNeverAnEmptyOne)
{
    const QStringList carteira{u"06"_s, u" 17 "_s, QString()};
    EXPECT_TRUE(CodigoLiquidacaoRetorno(u"06"_s, carteira));
    EXPECT_TRUE(CodigoLiquidacaoRetorno(u"17 "_s, carteira));
    EXPECT_FALSE(CodigoLiquidacaoRetorno(u"09"_s, carteira));
    EXPECT_FALSE(CodigoLiquidacaoRetorno(QString(), carteira));
    EXPECT_FALSE(CodigoLiquidacaoRetorno(u"  "_s, carteira));
}

// A title that fails or takes itself back is taken back alone, whether the capture began the transaction or joined
// the caller's; the titles before and after it keep what they wrote.
TEST(CapturaPorTitulo, AFailingTitleIsTakenBackAloneAndTheNextOneFollows)
{
    for (const bool aberta : {false, true}) {
        SCOPED_TRACE(aberta);
        receivables::testing::SettlementFixture f;
        f.titulo(13);
        std::optional<db::Transaction> externa;
        if (aberta)
            externa.emplace(f.db);
        QStringList falhas;
        CapturaPorTitulo(
            f.db, 4,
            [&f](qsizetype i) {
                f.db.write(u"UPDATE CR_PARCELAS SET OCO_RET = 'X' WHERE TITULO = ?"_s,
                           {int(10 + i)});
                if (i == 1)
                    throw Error(u"falhou"_s);
                return i != 3; // the fourth took itself back
            },
            [&falhas](const QString &erro) { falhas << erro; });
        if (externa)
            externa->commit();
        EXPECT_EQ(falhas, QStringList{u"falhou"_s});
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE OCO_RET = 'X' AND TITULO IN"
                          " (10, 12)"_s),
                  2);
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE OCO_RET = 'X' AND"
                          " TITULO IN (11, 13)"_s),
                  0);
    }
}

// A long return commits its titles in groups: what a group kept is committed (another
// workstation sees it) before the next group's titles run, a failure in a later group takes back
// that title alone, and no transaction is left open at the end.
TEST(CapturaPorTitulo, ALongRunCommitsItsTitlesInGroupsEachFailureTakenBackAlone)
{
    receivables::testing::SettlementFixture f;
    f.db.exec(u"CREATE TABLE T_CAPTURADOS (N INTEGER NOT NULL)"_s);
    const std::unique_ptr<db::Database> outra = f.t.openAnother(u"outra estação"_s);
    const qsizetype total = kTitulosPorGravacao + 10;
    const QSet<qsizetype> falham{3, kTitulosPorGravacao + 2};
    const qsizetype recusado = kTitulosPorGravacao + 5;
    int vistosPelaOutra = -1;
    QStringList falhas;
    CapturaPorTitulo(
        f.db, total,
        [&](qsizetype i) {
            if (i == kTitulosPorGravacao + 1)
                vistosPelaOutra =
                    outra->scalar(u"SELECT COUNT(*) FROM T_CAPTURADOS"_s).toInt();
            f.db.write(u"INSERT INTO T_CAPTURADOS (N) VALUES (?)"_s, {int(i)});
            if (falham.contains(i))
                throw Error(u"falhou %1"_s.arg(i));
            return i != recusado;
        },
        [&falhas](const QString &erro) { falhas << erro; });
    EXPECT_FALSE(f.db.inTransaction());
    EXPECT_EQ(falhas, (QStringList{u"falhou 3"_s, u"falhou %1"_s.arg(kTitulosPorGravacao + 2)}));
    // The first group (less its failure) was committed when the second one ran, unless the
    // group closed on its time first: then even more of it was.
    EXPECT_GE(vistosPelaOutra, 1);
    EXPECT_EQ(outra->scalar(u"SELECT COUNT(*) FROM T_CAPTURADOS"_s).toInt(), int(total - 3));
    EXPECT_EQ(outra->scalar(u"SELECT COUNT(*) FROM T_CAPTURADOS WHERE N IN (3, ?, ?)"_s,
                            {int(kTitulosPorGravacao + 2), int(recusado)})
                  .toInt(),
              0);
}

// The road's number rule decides before any boleto is read: a skipped title leaves nothing, one
// that names no boleto is an error line with the number as read, and a rule that fails takes
// its title back as a failure line (with the road's prefix, and kept apart when the road shows
// each in a box of its own).
TEST(CapturaTitulosRetorno, TheRoadsNumberRuleSkipsOrRefusesATitleBeforeAnyBoletoIsRead)
{
    receivables::testing::SettlementFixture f;
    const struct {
        const char *nome;
        NumeroTituloRetorno numero;
        bool falha;
    } casos[] = {
        {"skipped", [] { NumeroTituloRetorno n; n.ignorar = true; return n; }(), false},
        {"no boleto",
         [] {
             NumeroTituloRetorno n;
             n.semBoleto = true;
             n.numero = u"8001"_s;
             n.lido = u"8001A"_s;
             return n;
         }(),
         false},
        {"not a number", [] { NumeroTituloRetorno n; n.numero = n.lido = u"80O1"_s; return n; }(),
         false},
        {"zero", [] { NumeroTituloRetorno n; n.numero = n.lido = u"0"_s; return n; }(), false},
        {"the rule fails", {}, true},
    };
    QList<collection::TituloRetornoMotor> titulos;
    for (qsizetype i = 0; i < qsizetype(std::size(casos)); ++i) {
        collection::TituloRetornoMotor t;
        t.seuNumero = QString::number(i);
        titulos << t;
    }
    ContextoCapturaRetorno c;
    c.empresa = 1;
    for (const bool aParte : {false, true}) {
        SCOPED_TRACE(aParte);
        OpcoesCapturaRetorno o;
        o.numero = [&casos](const collection::TituloRetornoMotor &t) {
            const auto &caso = casos[t.seuNumero.toInt()];
            if (caso.falha)
                throw Error(u"regra recusou"_s);
            return caso.numero;
        };
        o.errosAParte = aParte;
        o.prefixoFalha = aParte ? u"ERRO : "_s : QString();
        ResultadoCapturaTitulos r;
        CapturaTitulosRetorno(f.db, titulos, c, o, r);
        EXPECT_EQ(r.captura.linhas,
                  (QStringList{u"Boleto: 8001A não encontrado no Banco de Dados"_s,
                               u"Boleto: 80O1 não encontrado no Banco de Dados"_s,
                               u"Boleto: 0 não encontrado no Banco de Dados"_s,
                               o.prefixoFalha + u"regra recusou"_s}));
        EXPECT_EQ(r.captura.totais.erros, 4);
        EXPECT_EQ(r.errosGravacao, aParte ? QStringList{u"regra recusou"_s} : QStringList());
        EXPECT_TRUE(r.captura.titulos.isEmpty());
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s), 0);
    }
}

// The portfolio row is read by column name for codes, flags and the paid value's composition: a
// name the row does not have fails naming it, and a column that is null reads null (a flag
// never set keeps its default), never the one for the other.
TEST(CarteiraRetorno, AColumnTheRowDoesNotHaveFailsNamingIt)
{
    receivables::testing::SettlementFixture f;
    f.db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, COD_OCO_LIQ1,"
              " VALIDA_DESC, INTEGRACAO_CAIXAS_BANCOS, VR_RECEBIDO) VALUES (1, '341', '109',"
              " 'SIMPLES', '06', 'S', 1, NULL)"_s);
    const LinhaCarteiraRetorno k = LeCarteiraRetorno(f.db, 1, u"341"_s, u"109"_s);
    EXPECT_EQ(k.valor("COD_OCO_LIQ1").toString(), u"06"_s);
    EXPECT_TRUE(k.sim("VALIDA_DESC"));
    EXPECT_EQ(k.valor("INTEGRACAO_CAIXAS_BANCOS").toInt(), 1);
    EXPECT_TRUE(k.valor("VR_RECEBIDO").isNull());
    EXPECT_TRUE(k.valor("TIPO_DATA_PAGTO").isNull());
    EXPECT_FALSE(k.sim("NEGATIV_VR_DESP_COB"));
    for (const char *nome : {"VR_RECEBID", "TIPO_DATA_PAGAMENTO", "cod_oco_liq1"}) {
        const QString esperado = u"Campo '%1' não encontrado."_s.arg(QLatin1StringView(nome));
        for (const auto &ler : std::initializer_list<std::function<void()>>{
                 [&] { (void)k.valor(nome); }, [&] { (void)k.sim(nome); }}) {
            try {
                ler();
                ADD_FAILURE() << nome << " was read";
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), esperado);
            }
        }
    }
    EXPECT_THROW(LeCarteiraRetorno(f.db, 1, u"341"_s, u"110"_s), Error);
}
