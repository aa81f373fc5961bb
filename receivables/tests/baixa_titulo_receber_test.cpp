/*
 * Checks how received money is spread over receivable titles, which payments are refused before a
 * settlement, and what a settlement then writes. The settlement tests put titles into the window's
 * rows with linha and then payments with paga, which recalculates the titles. VerificaBaixaTitulos
 * judges those same rows, and GravaBaixaTitulos turns them into database records. The clock, the
 * password checker and the recorded boxes live as long as the fixture, so later calls in a test
 * see what earlier ones left. The forecast test needs no window rows and works straight on the
 * title table.
 */
#include "receivables/baixa_titulo_receber.h"

#include "framework/app/release_password_check.h"
#include "framework/app/usage_log.h"
#include "framework/core/password_hash.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/settlement_work_rows.h"
#include "settlement_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// The settlement company with holder 5 (branch 1) closed on 30/11/2026 and the window's rows.
struct TitleFixture : tarvo::receivables::testing::SettlementFixture {
    // Keeps the texts of the boxes in the order shown, so a refusal can be matched with its
    // message.
    tarvo::testing::ScriptedMessages boxes;
    SettlementWorkRows rows{db, true};
    // Clock that senhas reads through the lambda below. It stands still until a test adds to it,
    // so a waiting time can be ended without really waiting.
    qint64 agora = 1'000'000;
    app::ReleasePasswordCheck senhas{[this] { return agora; }};
    // Member initialisers run before the constructor body, so this copy holds the limits in force
    // before they are lowered; the destructor puts them back.
    PasswordHashLimits limites = passwordHashLimits();

    TitleFixture()
    {
        // Hash limits and application context are shared by the whole process, not owned by the
        // fixture. The context is therefore reset before the user is set, so nothing from an
        // earlier test remains in it.
        setPasswordHashLimits(minimumPasswordHashLimits());
        app::registerUsageLogRoutines();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        // Payment dates are measured against this closing: 30/11 is refused, while 01/12, the
        // default date of paga, is the first day that passes.
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA) VALUES"
                " (1, 1, 5, '2026-11-30')"_s);
        rows.Abre();
    }
    ~TitleFixture() { setPasswordHashLimits(limites); }

    // Adds instalment 1 of a title. ValorPago is left out because CalcVlrPagoBaixa works it out.
    // The customer code repeats the title number, so title 10 belongs to customer 10. Add the
    // titles before calling paga, whose recalculation spreads the money over the rows present at
    // that moment.
    void linha(int titulo, double documento)
    {
        db::Dataset &d = rows.cds_TabTemp;
        d.Append();
        d.FieldByName(u"Seq"_s).SetValue(d.RecordCount() + 1);
        d.FieldByName(u"Cod_Emp"_s).SetValue(1);
        d.FieldByName(u"Cod_Fil"_s).SetValue(1);
        d.FieldByName(u"Titulo"_s).SetValue(titulo);
        d.FieldByName(u"Tipo"_s).SetValue(u"NF"_s);
        d.FieldByName(u"SERIE"_s).SetValue(u"1"_s);
        d.FieldByName(u"Parcela"_s).SetValue(1);
        d.FieldByName(u"DataVenc"_s).SetValue(QDate(2026, 12, 1));
        d.FieldByName(u"ValorDocto"_s).SetValue(documento);
        d.FieldByName(u"Juros"_s).SetValue(0.0);
        d.FieldByName(u"Desconto"_s).SetValue(0.0);
        d.FieldByName(u"TIPOLIQ"_s).SetValue(u"LIQ.TOT"_s);
        d.FieldByName(u"CodCli"_s).SetValue(titulo);
        d.Post();
    }
    // Recalculates right after posting the line, so the title rows follow the payments after each
    // call and a test needs no extra step before reading or checking them.
    void paga(double valor, const QDate &data = QDate(2026, 12, 1))
    {
        db::Dataset &p = rows.cds_Exibir_Rec_Parc;
        p.Append();
        p.FieldByName(u"Cod_Fpg"_s).SetValue(1);
        p.FieldByName(u"Descricao"_s).SetValue(u"DINHEIRO"_s);
        p.FieldByName(u"Valor_Pago"_s).SetValue(valor);
        p.FieldByName(u"Dt_Pagto"_s).SetValue(data);
        p.FieldByName(u"Dt_Movto"_s).SetValue(data);
        p.FieldByName(u"Usuario"_s).SetValue(u"ANA"_s);
        p.Post();
        CalcVlrPagoBaixa(rows);
    }
    // Leaves the cursor past the last row; reposition it before reading a current row afterwards.
    QList<QList<double>> colunas()
    {
        QList<QList<double>> r;
        db::Dataset &d = rows.cds_TabTemp;
        for (d.First(); !d.Eof(); d.Next())
            r << QList<double>{d.FieldByName(u"Juros"_s).AsFloat(),
                               d.FieldByName(u"Desconto"_s).AsFloat(),
                               d.FieldByName(u"ValorPago"_s).AsFloat()};
        return r;
    }
    // A complete link to holder 5. A test blanks one item of it to get the refusal that belongs to
    // that item.
    VinculoCaixaBaixa caixa(const QString &senha = QString()) const
    {
        VinculoCaixaBaixa v;
        v.portador = 5;
        v.conta = u"101"_s;
        v.historico = u"RECEBIMENTO"_s;
        v.senha = senha;
        return v;
    }
    // Goes through the same senhas on each call, so a wrong password in one call still weighs on
    // the next.
    VerificacaoBaixa verifica(const VinculoCaixaBaixa &v)
    {
        return VerificaBaixaTitulos(db, 1, rows, v, senhas);
    }
};

// The difference between the money received and the documents is shared equally by row, not in
// proportion to value: 100 against 30 + 50 leaves 20, so both rows get 10 of interest. A shortage
// becomes discount in the same way. Shares are rounded to cents and the last row takes what is
// left, which keeps the total exact.
TEST(CalcVlrPagoBaixa, SpreadsTheDifferenceAndTheLastRowTakesTheRemainder)
{
    struct Case {
        const char *name;
        QList<double> documentos;
        double recebido;
        QList<QList<double>> esperado; // interest, discount, paid per row
    };
    // In "thirds", 10 over three rows gives 3.33, 3.33 and a last share of 3.34. In "a cent
    // short", half of 0.01 rounds up to 0.01 on the first row and leaves 0 for the last. With
    // nothing received the rows count as paid in full, without a discount of their whole value.
    const Case cases[] = {
        {"interest", {30, 50}, 100, {{10, 0, 40}, {10, 0, 60}}},
        {"a cent short", {30, 50}, 79.99, {{0, 0.01, 29.99}, {0, 0, 50}}},
        {"thirds", {10, 10, 10}, 40, {{3.33, 0, 13.33}, {3.33, 0, 13.33}, {3.34, 0, 13.34}}},
        {"exact", {30, 50}, 80, {{0, 0, 30}, {0, 0, 50}}},
        {"nothing received", {30, 50}, 0, {{0, 0, 30}, {0, 0, 50}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TitleFixture f;
        int titulo = 10;
        for (double d : c.documentos)
            f.linha(titulo++, d);
        // paga would add a payment line of zero, so the case without payments calls the
        // calculation directly.
        if (c.recebido > 0)
            f.paga(c.recebido);
        else
            CalcVlrPagoBaixa(f.rows);
        const auto r = f.colunas();
        // Stops here if the sizes differ, since the loop below indexes both lists by the same row.
        ASSERT_EQ(r.size(), c.esperado.size());
        for (qsizetype i = 0; i < r.size(); ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(r[i][k], c.esperado[i][k], 0.00001) << "row " << i << " col " << k;
    }
}

// The later date is entered first: taking the date of the last line would give 02/12, while the
// row has to keep 03/12.
TEST(CalcVlrPagoBaixa, ALaterPaymentDateBecomesTheRowsDate)
{
    TitleFixture f;
    f.linha(10, 100);
    f.paga(50, QDate(2026, 12, 3));
    f.paga(50, QDate(2026, 12, 2));
    f.rows.cds_TabTemp.First();
    EXPECT_EQ(f.rows.cds_TabTemp.FieldByName(u"DataPagto"_s).AsDate(), QDate(2026, 12, 3));
}

// A payment must be dated after the closing, not on it, and one good line does not make up for a
// second one dated 30/11.
TEST(VerificaBaixaTitulos, PaymentsAndTheHoldersLastClosing)
{
    struct Case {
        const char *name;
        QList<QDate> datas;
        VerificacaoBaixa resultado;
        QString mensagem;
    };
    const Case cases[] = {
        {"no payment", {}, VerificacaoBaixa::Recusada,
         u"Não há valor recebido para dar baixa no documento"_s},
        {"on the closing day", {QDate(2026, 11, 30)}, VerificacaoBaixa::Recusada,
         u"A data do pagamento deve ser maior que a data do último fechamento!"_s},
        {"the day after", {QDate(2026, 12, 1)}, VerificacaoBaixa::Aceita, QString()},
        {"a second line on the closing day", {QDate(2026, 12, 1), QDate(2026, 11, 30)},
         VerificacaoBaixa::Recusada,
         u"A data do pagamento deve ser maior que a data do último fechamento!"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TitleFixture f;
        f.linha(10, 100);
        // The 100 is divided among the lines so that the total matches the title and the dates
        // decide the result. With no dates the loop body, and with it the division by the size,
        // does not run.
        for (const QDate &d : c.datas)
            f.paga(100.0 / c.datas.size(), d);
        EXPECT_EQ(f.verifica(f.caixa()), c.resultado);
        // value(0) gives an empty string when no box was shown, which is what the accepted case
        // expects.
        EXPECT_EQ(f.boxes.texts().value(0), c.mensagem);
    }
}

TEST(VerificaBaixaTitulos, HolderWithoutClosingOrAccountIsRefused)
{
    TitleFixture f;
    f.linha(10, 100);
    f.paga(100);
    VinculoCaixaBaixa semConta = f.caixa();
    // An account made of blanks counts as not filled in.
    semConta.conta = u"  "_s;
    EXPECT_EQ(f.verifica(semConta), VerificacaoBaixa::Recusada);
    // A holder with no closing at all is refused; the lack of a date to compare with does not let
    // the payment through.
    f.db.exec(u"DELETE FROM CX_FECHAMENTO"_s);
    EXPECT_EQ(f.verifica(f.caixa()), VerificacaoBaixa::Recusada);
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Conta de integração Caixa e Bancos deve ser preenchida !"_s,
                           u"Inicialização do portador não encontrada!"_s}));
    // This link names no holder, and obrigatorio turns that into a refusal of its own.
    VinculoCaixaBaixa semPortador;
    semPortador.obrigatorio = true;
    EXPECT_EQ(f.verifica(semPortador), VerificacaoBaixa::Recusada);
    EXPECT_EQ(f.boxes.last().text, u"Obrigatório vínculo de Portador(Caixa e Bancos)"_s);
}

// PedeSenha is kept apart from Recusada: the password has to be asked for, so no box is shown.
// Even the right password gets the same answer while the wait lasts, and it passes once the clock
// has moved on.
TEST(VerificaBaixaTitulos, WrongHolderPasswordAsksForItAndWritesNothing)
{
    TitleFixture f;
    // The holder's row stores a hash, while the link carries the password as typed.
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 5"_s,
              {hashPassword(u"caixa-5"_s)});
    f.linha(10, 100);
    f.paga(100);
    EXPECT_EQ(f.verifica(f.caixa(u"errada"_s)), VerificacaoBaixa::PedeSenha);
    EXPECT_TRUE(f.boxes.empty());
    // The refused try is waited out before the next one is even read.
    EXPECT_EQ(f.verifica(f.caixa(u"caixa-5"_s)), VerificacaoBaixa::PedeSenha);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 0);
    f.agora += 60'000;
    ASSERT_EQ(f.verifica(f.caixa(u"caixa-5"_s)), VerificacaoBaixa::Aceita);
    const ResultadoBaixa r = GravaBaixaTitulos(f.db, f.usuario, f.rows, f.caixa(u"caixa-5"_s));
    EXPECT_EQ(r.lotes.size(), 1);
    EXPECT_GT(r.seqMovimento, 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE TITULO = 10 AND VR_PAGO = 100"_s),
              1);
}

// Title of 100 with 60 received: as a partial settlement the row carries a balance of 40 to
// instalment 2, instead of treating the missing 40 as a discount.
TEST(GravaBaixaTitulos, PartialSettlementLeavesTheBalanceInTheNextInstalment)
{
    TitleFixture f;
    f.linha(10, 100);
    f.paga(60);
    db::Dataset &d = f.rows.cds_TabTemp;
    d.First();
    d.Edit();
    // Works on the current row, hence First and Edit before it and Post after it.
    f.rows.DefineTipoLiq(u"LIQ.PAR-"_s);
    d.Post();
    EXPECT_DOUBLE_EQ(d.FieldByName(u"VR_SALDO"_s).AsFloat(), 40);
    EXPECT_EQ(d.FieldByName(u"PARC_TRANSP"_s).AsInteger(), 2);

    // A discount on a partial row no longer adds up.
    d.Edit();
    // The 60 paid and the balance of 40 already account for the 100, so a discount of 5 leaves the
    // row 5 out and the check refuses it.
    d.FieldByName(u"Desconto"_s).SetValue(5.0);
    d.Post();
    EXPECT_EQ(f.verifica(f.caixa()), VerificacaoBaixa::Recusada);
    EXPECT_EQ(f.boxes.last().text, u"Existe diferença entre o Valor Recebido."_s);
    d.Edit();
    d.FieldByName(u"Desconto"_s).SetValue(0.0);
    d.Post();

    ASSERT_EQ(f.verifica(f.caixa()), VerificacaoBaixa::Aceita);
    GravaBaixaTitulos(f.db, f.usuario, f.rows, f.caixa());
    // The new instalment holds the 40, falls due on 01/12 and has no payment date, so it is still
    // open.
    QSqlQuery q = f.db.exec(u"SELECT VR_PAR, DT_VECTO, DT_PAGTO FROM CR_PARCELAS WHERE"
                            " TITULO = 10 AND PARCELA = 2"_s);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 40);
    EXPECT_EQ(db::toDate(q.value(1)), QDate(2026, 12, 1));
    EXPECT_TRUE(q.value(2).isNull());
}

// The result is true when a title went from 'P' to 'E' and false when nothing changed, so a second
// call for the same title gives false.
TEST(EfetivaTituloPrevisao, OnlyAForecastTitleOfThatKeyBecomesEffective)
{
    tarvo::receivables::testing::SettlementFixture f;
    f.db.exec(u"UPDATE CR_TITULO SET OPERACAO = 'P' WHERE TITULO = 10"_s);
    f.db.exec(u"UPDATE CR_TITULO SET OPERACAO = 'E' WHERE TITULO = 11"_s);
    const auto operacao = [&f](int titulo) {
        return f.scalar(u"SELECT OPERACAO FROM CR_TITULO WHERE TITULO = ?"_s, {titulo}).toString();
    };
    // Another branch, type or series is another title.
    EXPECT_FALSE(EfetivaTituloPrevisao(f.db, 1, 2, 10, u"NF"_s, u"1"_s));
    EXPECT_FALSE(EfetivaTituloPrevisao(f.db, 1, 1, 10, u"PD"_s, u"1"_s));
    EXPECT_FALSE(EfetivaTituloPrevisao(f.db, 1, 1, 10, u"NF"_s, u"2"_s));
    EXPECT_EQ(operacao(10), u"P"_s);
    EXPECT_TRUE(EfetivaTituloPrevisao(f.db, 1, 1, 10, u"NF"_s, u"1"_s));
    EXPECT_EQ(operacao(10), u"E"_s);
    // An effective title is no forecast: nothing to do.
    EXPECT_FALSE(EfetivaTituloPrevisao(f.db, 1, 1, 10, u"NF"_s, u"1"_s));
    EXPECT_FALSE(EfetivaTituloPrevisao(f.db, 1, 1, 11, u"NF"_s, u"1"_s));
    EXPECT_EQ(operacao(11), u"E"_s);
}

// Asking for title 11 brings back the whole batch it was settled in: both titles, with title 10
// first, and both payments, 150 and 50, in the order they were entered.
TEST(ImpTituloCrBaixado, TheBatchesInstalmentsAndPayments)
{
    TitleFixture f;
    f.linha(10, 100);
    f.linha(11, 100);
    f.paga(150);
    f.paga(50);
    GravaBaixaTitulos(f.db, f.usuario, f.rows, VinculoCaixaBaixa());
    const SP_ERP_IMPTITULOCRBAIXADO_Args chave{
        .PCODEMP = 1, .PTITULO = 11, .PTIPO = u"NF"_s, .PPARCELA = 1, .PSERIE = u"1"_s};
    const db::RowSet titulos = SP_ERP_IMPTITULOCRBAIXADO(f.db, chave);
    EXPECT_EQ(titulos.size(), 2);
    EXPECT_EQ(titulos.value(0, u"NOME_FANTASIA"_s).toString(), u"CLIENTE 10"_s);
    const db::RowSet pagamentos = SP_ERP_IMPTITULOCRBAIXADOFPG(f.db, chave);
    ASSERT_EQ(pagamentos.size(), 2);
    EXPECT_EQ(pagamentos.value(1, u"VALOR_PAGO"_s).toDouble(), 50);
    EXPECT_EQ(pagamentos.value(0, u"DESCRICAO"_s).toString(), u"DINHEIRO"_s);
}

} // namespace
