/*
 * Runs a supplier settlement session from the inclusion of instalments and payments through
 * Verifica to Grava, against a fixture database. Instalment rows sit in dm.cds_TabTemp and payment
 * lines in dm.cds_Exibir_Rec_Parc; session and tests share both through one data module, so a test
 * can read or alter rows between calls. Verifica reports a state and a message, while Grava and
 * the inclusion methods throw on refusal, which recusa turns into text to compare.
 */
#include "payables/baixa_sessao_pagar.h"

#include "framework/app/release_password_check.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/testing/statement_plans.h"
#include "payables/tests/baixa_fixture_pagar.h"
#include "payables/tests/fornecedores_da_empresa.h"
#include "treasury/livro_caixa.h"
#include "treasury/portador_caixa.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;
using tarvo::payables::testing::BaixaPagarFixture;

namespace {

// Members are built in declaration order after the base, so db and usuario exist before dm, and dm
// before the session that takes it.
struct Sessao : BaixaPagarFixture {
    Tdm_pagar dm{db};
    SessaoBaixaPagar s{db, dm, usuario, kUser};

    // Interest, discount and paid of each row, in cents.
    std::vector<std::array<std::int64_t, 3>> linhas()
    {
        // Whole cents allow exact comparison with no float tolerance. The walk moves the dataset's
        // own cursor and leaves it at the end, so a caller that needs a row afterwards must call
        // First.
        std::vector<std::array<std::int64_t, 3>> out;
        db::Dataset &t = dm.cds_TabTemp;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back({EmCentavos(t.FieldByName(u"Juros"_s).AsFloat()),
                           EmCentavos(t.FieldByName(u"Desconto"_s).AsFloat()),
                           EmCentavos(t.FieldByName(u"ValorPago"_s).AsFloat())});
        return out;
    }

    // Gives back the text of the Error that f throws, or an empty string when f goes through, so
    // empty means accepted. Other exception types pass through and fail the test.
    QString recusa(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Error &e) {
            return errorMessage(e);
        }
        return {};
    }
};

using Linhas = std::vector<std::array<std::int64_t, 3>>;

} // namespace

TEST(SessaoBaixaPagar, TheDifferenceIsSpreadInEqualSharesToTheCent)
{
    struct Caso {
        int titulo;
        QList<int> parcelas;
        double pago;
        Linhas esperado; // interest, discount, paid in cents
    };
    // Title 510 owes 50.00 and 150.00: paying 150.00 leaves 50.00 of discount, 25.00 a row
    // whatever the row's value, so 25.00 and 125.00 are paid. With 300.01 against 300.00, a third
    // of a cent rounds to nothing in the first two rows and the last takes the whole cent as
    // interest.
    const Caso casos[] = {
        {510, {1, 2}, 150.00, {{0, 2500, 2500}, {0, 2500, 12500}}},
        {500, {1, 2, 3}, 300.01, {{0, 0, 10000}, {0, 0, 10000}, {1, 0, 10001}}},
        {500, {1, 2}, 200.00, {{0, 0, 10000}, {0, 0, 10000}}},
    };
    for (const Caso &c : casos) {
        Sessao f;
        f.adiciona(f.s, c.titulo, u"NF"_s, c.parcelas);
        f.s.IncluiPagamento(BaixaPagarFixture::pagamento(c.pago));
        EXPECT_EQ(f.linhas(), c.esperado) << "title " << c.titulo << " paid " << c.pago;
        EXPECT_EQ(EmCentavos(f.s.Totais().pago), EmCentavos(c.pago));
    }
}

TEST(SessaoBaixaPagar, RemovingAnInstalmentSpreadsAgainAndTheSaveAddsUp)
{
    Sessao f;
    f.adiciona(f.s, 500, u"NF"_s, {1, 2, 3});
    f.s.IncluiPagamento(BaixaPagarFixture::pagamento(300.01));
    // The argument is a row position counted from zero: 2 takes out instalment 3, found still
    // unpaid after the save. The 300.01 now stands against 200.00; half of the 100.01 interest is
    // 50.005, so the first row gets 50.01 and the last the remaining 50.00.
    f.s.RemoveParcela(2);
    EXPECT_EQ(f.linhas(), (Linhas{{5001, 0, 15001}, {5000, 0, 15000}}));
    ASSERT_EQ(f.s.Verifica(treasury::VerificacaoSenhasPortadorCaixa()).estado,
              SessaoBaixaPagar::Verificacao::Aceita);
    const ResultadoBaixaPagar r = f.s.Grava();
    EXPECT_EQ(f.valor(u"SELECT SUM(VR_PAGO) FROM CP_PARCELAS WHERE COD_TITULO = 500"_s).toDouble(),
              300.01);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PARCELAS"_s, u"LOTE = %1"_s.arg(r.lote)), 2);
    EXPECT_EQ(f.conta(u"CP_PARCELAS"_s, u"COD_TITULO = 500 AND PARCELA = 3 AND DT_PAGTO IS NULL"_s),
              1);
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 0);
}

TEST(SessaoBaixaPagar, ABatchWhosePaidTotalDiffersFromItsLinesIsRefused)
{
    Sessao f;
    f.adiciona(f.s, 510, u"NF"_s, {1, 2});
    f.s.IncluiPagamento(BaixaPagarFixture::pagamento(150));
    // Clearing the first row's 25.00 discount directly in the dataset makes that row worth 50.00.
    // With the second row's 125.00 the lines come to 175.00, against 150.00 in payments.
    db::Dataset &t = f.dm.cds_TabTemp;
    t.First();
    t.Edit();
    t.FieldByName(u"Desconto"_s).SetValue(0.0);
    t.Post();
    const QString esperado =
        u"O total pago das parcelas (175,00) difere do total das formas de pagamento (150,00)."_s;
    const auto v = f.s.Verifica(treasury::VerificacaoSenhasPortadorCaixa());
    EXPECT_EQ(v.estado, SessaoBaixaPagar::Verificacao::Recusada);
    EXPECT_EQ(v.mensagem, esperado);
    // Grava repeats the check itself and throws the same text, so nothing depends on the caller
    // having heeded Verifica.
    EXPECT_EQ(f.recusa([&] { f.s.Grava(); }), esperado);
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 0);
}

TEST(SessaoBaixaPagar, LookupRefusesDuplicatesAndShowsAPaidInstalmentsBatch)
{
    Sessao f;
    EXPECT_EQ(f.recusa([&] { f.s.LocalizaParcela(999, u"NF"_s, 1, u"F"_s); }),
              u"Titulo não encontrado"_s);
    // Another company's title of the same number is not this company's.
    f.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG) VALUES (2,"
              " 77, 999, 'NF', 'F')"_s);
    f.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA) VALUES (2, 77, 999, 'NF', 1, 10)"_s);
    EXPECT_EQ(f.recusa([&] { f.s.LocalizaParcela(999, u"NF"_s, 1, u"F"_s); }),
              u"Titulo não encontrado"_s);
    const ParcelaLocalizadaCP p = f.s.LocalizaParcela(600, u"NF"_s, 1, u"F"_s).first();
    EXPECT_EQ(p.nome, u"LIMPEZA AZUL"_s);
    f.s.IncluiParcela(p);
    EXPECT_EQ(f.recusa([&] { f.s.IncluiParcela(p); }),
              u"Não é permitido duplicar o pedido a ser baixado"_s);
    f.s.IncluiPagamento(BaixaPagarFixture::pagamento(100));
    const int lote = f.s.Grava().lote;
    // Looked up again because p still holds the state from before the save.
    const ParcelaLocalizadaCP paga = f.s.LocalizaParcela(600, u"NF"_s, 1, u"F"_s).first();
    EXPECT_TRUE(paga.paga);
    // The save emptied the session, and in an empty session a paid instalment is no error: the
    // answer is to show its batch, the number Grava returned.
    EXPECT_EQ(f.s.IncluiParcela(paga), SessaoBaixaPagar::Inclusao::MostraBaixa);
    EXPECT_EQ(f.s.loteBaixa(), lote);
    // Once an open instalment is in the rows, the same paid one is refused instead.
    f.adiciona(f.s, 500, u"NF"_s, {1});
    EXPECT_EQ(f.recusa([&] { f.s.IncluiParcela(paga); }), u"Titulo já baixado"_s);
}

TEST(SessaoBaixaPagar, AForecastTitleAnsweredYesBecomesActualAtOnce)
{
    Sessao f;
    f.db.exec(u"UPDATE CP_TITULOS SET OPERACAO = 'P' WHERE TITULO = 600"_s);
    const ParcelaLocalizadaCP p = f.s.LocalizaParcela(600, u"NF"_s, 1, u"F"_s).first();
    // With no answer given the session asks, a no adds nothing and a yes adds the row. The yes
    // also writes OPERACAO 'E' to the title straight away, without waiting for Grava, so emptying
    // the session cannot undo it.
    EXPECT_EQ(f.s.IncluiParcela(p), SessaoBaixaPagar::Inclusao::PerguntaPrevisao);
    EXPECT_EQ(f.s.IncluiParcela(p, false), SessaoBaixaPagar::Inclusao::NaoIncluida);
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 0);
    EXPECT_EQ(f.s.IncluiParcela(p, true), SessaoBaixaPagar::Inclusao::Incluida);
    f.s.Esvazia(); // the settlement dropped: the title stays actual
    EXPECT_EQ(f.valor(u"SELECT OPERACAO FROM CP_TITULOS WHERE TITULO = 600"_s).toString(), u"E"_s);
}

TEST(SessaoBaixaPagar, ChequesMustBeFree)
{
    struct Caso {
        const char *status;
        const char16_t *mensagem;
    };
    const Caso casos[] = {{"1", u"Cheque já utilizado"}, {"2", u"Cheque devolvido"}, {"0", u""}};
    for (const Caso &c : casos) {
        Sessao f;
        // There is no WHERE, so cheque 8, used in the payment below, takes the status whatever
        // else the table holds.
        f.db.exec(u"UPDATE TS_CHEQUE SET STATUS = ?"_s, {QString::fromLatin1(c.status)});
        f.adiciona(f.s, 600, u"NF"_s, {1});
        EXPECT_EQ(f.recusa([&] { f.s.IncluiPagamento(BaixaPagarFixture::pagamento(100, 8)); }),
                  QString::fromUtf16(c.mensagem))
            << c.status;
        EXPECT_EQ(f.dm.cds_Exibir_Rec_Parc.RecordCount(), c.mensagem[0] ? 0 : 1);
    }
}

TEST(SessaoBaixaPagar, TheCashLinkIsCheckedBeforeTheSave)
{
    struct Caso {
        const char *preparo; // nullptr: none
        int portador;
        QDate data;
        const char16_t *mensagem; // empty: accepted
    };
    // 30 November is refused and the next day accepted, which pins the limit set by the last
    // closing. The case without closings uses 10 December, a date that would otherwise pass, so
    // the missing closing is what refuses it. Holder 0 stands for no link and is refused once the
    // parameter requires one.
    const Caso casos[] = {
        {"UPDATE CP_PARAMETROS SET OBRIG_VINC_CXBC = 'S'", 0, QDate(2026, 12, 10),
         u"Obrigatório vínculo de Portador(Caixas e Bancos)"},
        {nullptr, 3, QDate(2026, 11, 30),
         u"A data do pagamento deve ser maior que a data do último fechamento!"},
        {"DELETE FROM CX_FECHAMENTO", 3, QDate(2026, 12, 10),
         u"Inicialização do portador não encontrada!"},
        {nullptr, 3, QDate(2026, 12, 1), u""},
    };
    for (const Caso &c : casos) {
        Sessao f;
        if (c.preparo)
            f.db.exec(QString::fromLatin1(c.preparo));
        f.adiciona(f.s, 600, u"NF"_s, {1});
        f.s.IncluiPagamento(BaixaPagarFixture::pagamento(100, 0, c.data));
        f.s.DefineVinculo({.portador = c.portador, .conta = u"201"_s, .historico = u"PAGTO"_s});
        const auto v = f.s.Verifica(treasury::VerificacaoSenhasPortadorCaixa());
        EXPECT_EQ(v.mensagem, QString::fromUtf16(c.mensagem)) << c.data.toString().toStdString();
        if (c.mensagem[0] == 0) {
            const ResultadoBaixaPagar r = f.s.Grava();
            EXPECT_EQ(r.codBaixa, u"BXI57"_s);
            EXPECT_EQ(f.conta(u"CX_MOVIMENTO"_s, u"VR_MOVIM = 100 AND COD_PORT = 3"_s), 1);
        }
    }
}

TEST(SessaoBaixaPagar, AHolderPasswordIsAskedUntilItIsRight)
{
    Sessao f;
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 3"_s,
              {treasury::SenhaPortadorParaGravar(u"1234"_s, QString())});
    f.adiciona(f.s, 600, u"NF"_s, {1});
    f.s.IncluiPagamento(BaixaPagarFixture::pagamento(100));
    VinculoCaixaPagar v{.portador = 3, .conta = u"201"_s};
    // An empty and a wrong password both give PedeSenha, not Recusada, so the caller can tell a
    // password still to be asked for from a settlement that cannot be saved.
    for (const QString &senha : {QString(), u"9999"_s}) {
        v.senha = senha;
        f.s.DefineVinculo(v);
        EXPECT_EQ(f.s.Verifica(treasury::VerificacaoSenhasPortadorCaixa()).estado,
                  SessaoBaixaPagar::Verificacao::PedeSenha);
    }
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 0);
}

TEST(SessaoBaixaPagar, TheSaveChecksTheSettlementRightAgain)
{
    Sessao f;
    // Same database and data module as f.s, but for user 8. Rows and payments can still be added;
    // the refusal comes at Grava and leaves the instalment row in place.
    SessaoBaixaPagar outro{f.db, f.dm, f.usuario, 8};
    f.adiciona(outro, 600, u"NF"_s, {1});
    outro.IncluiPagamento(BaixaPagarFixture::pagamento(100));
    EXPECT_FALSE(f.recusa([&] { outro.Grava(); }).isEmpty());
    EXPECT_EQ(f.conta(u"CP_RECEBIMENTO_PAGTO"_s), 0);
    EXPECT_EQ(f.dm.cds_TabTemp.RecordCount(), 1);
}

// A cheque chosen in the cheque choice becomes a payment line; the same cheque twice is refused.
TEST(SessaoBaixaPagar, AChosenChequeIsAppendedOnce)
{
    Sessao f;
    f.adiciona(f.s, 600, u"NF"_s, {1});
    const treasury::LinhaPagamentoCheque linha{.chequeId = 8,
                                               .codFpg = 2,
                                               .valorPago = 100,
                                               .cmc7 = u"001 1 2 3"_s,
                                               .dtPagto = QDate(2026, 12, 10)};
    EXPECT_EQ(f.recusa([&] { f.s.IncluiPagamentoCheque(linha); }), QString());
    EXPECT_EQ(f.recusa([&] { f.s.IncluiPagamentoCheque(linha); }),
              u"Cheque já incluso na forma de pagamento"_s);
    db::Dataset &p = f.dm.cds_Exibir_Rec_Parc;
    // One line shows that the refused repeat added nothing. ASSERT, because the fields read next
    // need a current row.
    ASSERT_EQ(p.RecordCount(), 1);
    p.First();
    EXPECT_EQ(p.FieldByName(u"Cheque_Id"_s).AsInteger(), 8);
    EXPECT_EQ(p.FieldByName(u"CMC7"_s).AsString(), u"001 1 2 3"_s);
    EXPECT_DOUBLE_EQ(p.FieldByName(u"Valor_Pago"_s).AsFloat(), 100);
}

// The company's suppliers as the register holds them (fornecedoresDaEmpresa): the instalment
// looked up by its title and the creditor's open instalments name the creditor by its code
// never analysed, in the first run's plan and the reused one, and analysed; by the company alone
// the cities' index was read whole for each instalment.
TEST(SessaoBaixaPagar, TheInstalmentsCreditorIsReadByItsCode)
{
    Sessao f;
    payables::testing::fornecedoresDaEmpresa(f.db);
    db::StatementRecorder gravador;
    // Recording covers just the two lookups, so the statements of the plan checks are not
    // collected. gravador is destroyed before f, so the database must let go of the pointer first.
    f.db.setStatementRecorder(&gravador);
    const QList<ParcelaLocalizadaCP> achada = f.s.LocalizaParcela(600, u"NF"_s, 1, u"F"_s);
    const QList<ParcelaLocalizadaCP> abertas = f.s.ParcelasAbertasCredor(77, u"F"_s);
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(achada.size(), 1);
    EXPECT_EQ(achada.first().nome, u"LIMPEZA AZUL"_s);
    EXPECT_EQ(abertas.size(), 6);
    std::vector<db::RecordedStatement> doCredor;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"TFORNECEDOR"_s))
            doCredor.push_back(st);
    // One statement per lookup names the supplier table. Without this count the reports below
    // would have nothing to fail on if the list came out empty.
    ASSERT_EQ(doCredor.size(), 2u);
    const QStringList fornecedores{u"TFORNECEDOR"_s};
    // Must come before updateStatistics, since this report is about tables never analysed.
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(f.db, doCredor, fornecedores), "creditor");
    db::updateStatistics(f.db);
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(f.db, doCredor, fornecedores),
                                "creditor, analysed");
}
