/*
 * Tests how the instalments of a title being entered are generated, from a payment term or from a
 * count and an interval, and how one is added by hand. The rows live in the TB_PARCELAS dataset of
 * the data module, and the generators change them there without writing to the database. Entrada
 * opens the title and its instalments in that order and leaves the title in insertion, a state
 * that generation by the term requires. The tests compare the dataset's rows before and after each
 * request.
 */
#include "payables/parcelas_titulo_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Term 3: three instalments of 33.33 % at 30, 60 and 90 days; term 4 adds up to 100.02 %.
const QString kCondicoes =
    u"CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
    " TIPO_VENCIMENTO INTEGER, PRIMARY KEY (COD_EMP, COD_PAGTO));"
    " CREATE TABLE TCPG_ITENS (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
    " PARCELA INTEGER NOT NULL, PERC_PARCELA NUMERIC(9,4), INTERVALO INTEGER,"
    " DIA_SEMANA_VENC INTEGER, DIA_FIXO_VENC INTEGER, PRIMARY KEY (COD_EMP, COD_PAGTO, PARCELA))"_s;

// A new NF title 0 of supplier 12: 100.00 issued 10/01/2027 (a common year), being entered.
struct Entrada {
    // The order of the members matters: db refers into t, and dm is built on db.
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema}, kCondicoes};
    db::Database &db = t.db();
    payables::Tdm_pagar dm{db};
    payables::TituloEmEntrada titulo{.empresa = 1,
                                     .fornecedor = 12,
                                     .titulo = 0,
                                     .tipo = u"NF "_s,
                                     .vrTotal = 100.00,
                                     .emissao = QDate(2027, 1, 10),
                                     .condicao = 3};

    Entrada()
    {
        db.exec(u"INSERT INTO TCPG VALUES (1, 3, 0), (1, 4, 0)"_s);
        // The fourth and fifth values are the percentage and the days from the issue date. Term 4
        // has 3 x 33.34 = 100.02, just enough to pass 100.
        db.exec(u"INSERT INTO TCPG_ITENS VALUES (1, 3, 1, 33.33, 30, 0, 0), (1, 3, 2, 33.33, 60,"
                " 0, 0), (1, 3, 3, 33.33, 90, 0, 0), (1, 4, 1, 33.34, 30, 0, 0),"
                " (1, 4, 2, 33.34, 60, 0, 0), (1, 4, 3, 33.34, 90, 0, 0)"_s);
        dm.AbreTitulo(1, 12, 0, u"NF"_s);
        // Puts the title dataset in insertion with the key still 0, as for a title not yet
        // numbered.
        dm.TB_TITULOS.Append();
        dm.AbreParcelas(1, 12, 0, u"NF"_s);
    }

    // "instalment value dd/MM" of every row.
    QStringList parcelas()
    {
        QStringList out;
        db::Dataset &d = dm.TB_PARCELAS;
        // Moves the dataset's cursor to the end. Besides listing the rows, it checks in passing
        // that the original due date equals the due date and that the type was filled in.
        for (d.First(); !d.Eof(); d.Next()) {
            out << d.FieldByName(u"PARCELA"_s).AsString() + u" "_s +
                       QString::number(d.FieldByName(u"VR_PARCELA"_s).AsFloat(), 'f', 2) + u" "_s +
                       d.FieldByName(u"DT_VENCTO"_s).AsDateTime().date().toString(u"dd/MM"_s);
            EXPECT_EQ(d.FieldByName(u"DT_VENCTO_ORIG"_s).AsDateTime(),
                      d.FieldByName(u"DT_VENCTO"_s).AsDateTime());
            EXPECT_EQ(d.FieldByName(u"TIPO"_s).AsString().trimmed(), u"NF"_s);
        }
        return out;
    }

    // Returns the message of the Error thrown, or an empty string when nothing was refused, so
    // that a missing refusal shows up as a plain mismatch.
    QString recusa(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    }
};

} // namespace

TEST(ParcelasTituloPagar, ByTheTermTheLastTakesTheRestAndByCountEachTheSame)
{
    Entrada e;
    // Two instalments of 33.33 leave 100.00 - 66.66 = 33.34 for the last. The dates count days
    // from 10/01: 30 gives 09/02, and 60 gives 11/03 because February 2027 has 28 days.
    payables::GeraParcelasCondicao(e.dm, e.titulo);
    EXPECT_EQ(e.parcelas(),
              (QStringList{u"1 33.33 09/02"_s, u"2 33.33 11/03"_s, u"3 33.34 10/04"_s}));
    // Generated again, the rows are replaced, not added to.
    payables::GeraParcelasIguais(e.dm, e.titulo, 3, 30);
    EXPECT_EQ(e.parcelas(),
              (QStringList{u"1 33.33 09/02"_s, u"2 33.33 11/03"_s, u"3 33.33 10/04"_s}));
    // An interval of 0 is accepted and puts all due dates on the issue date.
    payables::GeraParcelasIguais(e.dm, e.titulo, 2, 0);
    EXPECT_EQ(e.parcelas(), (QStringList{u"1 50.00 10/01"_s, u"2 50.00 10/01"_s}));
    // Nothing reached the database.
    EXPECT_EQ(e.db.scalar(u"SELECT COUNT(*) FROM CP_PARCELAS"_s).toInt(), 0);
}

TEST(ParcelasTituloPagar, RefusedRequestsKeepTheRowsThere)
{
    Entrada e;
    // Gives the refusals something to lose: a request checked only after the old rows were cleared
    // would show up as a difference from antes.
    payables::GeraParcelasIguais(e.dm, e.titulo, 2, 30);
    const QStringList antes = e.parcelas();
    payables::TituloEmEntrada semCondicao = e.titulo;
    semCondicao.condicao = 0;
    payables::TituloEmEntrada acimaDe100 = e.titulo;
    acimaDe100.condicao = 4;
    struct Caso {
        const char *nome;
        std::function<void()> pedido;
        QString mensagem;
    };
    // The count must be at least 1 and the interval not negative, as -1 is refused here while 0 is
    // accepted in the test above.
    const Caso casos[] = {
        {"no count", [&] { payables::GeraParcelasIguais(e.dm, e.titulo, 0, 30); },
         u"Informe o Nº de parcelas!"_s},
        {"no interval", [&] { payables::GeraParcelasIguais(e.dm, e.titulo, 3, -1); },
         u"Informe o Intervalo de dias"_s},
        {"no term", [&] { payables::GeraParcelasCondicao(e.dm, semCondicao); },
         u"Informe a condição de pagamento!"_s},
        {"a term above 100 %", [&] { payables::GeraParcelasCondicao(e.dm, acimaDe100); },
         u"A soma dos percentuais das parcelas da condição de pagamento ultrapassa 100%."_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(e.recusa(c.pedido), c.mensagem);
        EXPECT_EQ(e.parcelas(), antes);
    }
    // The term's generation belongs to a title being entered or altered only.
    e.dm.TB_TITULOS.Cancel();
    payables::GeraParcelasCondicao(e.dm, e.titulo);
    EXPECT_EQ(e.parcelas(), antes);
}

TEST(ParcelasTituloPagar, APaidInstalmentStopsTheReplacement)
{
    Entrada e;
    e.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA, DT_VENCTO, DT_VENCTO_ORIG, DT_PAGTO) VALUES (1, 12, 0, 'NF', 1, 100,"
              " '2027-02-09', '2027-02-09', '2027-02-09')"_s);
    // Opened again because the row was inserted straight into the table, behind the dataset's
    // back.
    e.dm.AbreParcelas(1, 12, 0, u"NF"_s);
    // Has to exist before the call, as it collects the message box text that the refusal shows
    // before AbortError is thrown.
    tarvo::testing::ScriptedMessages caixas;
    EXPECT_THROW(payables::GeraParcelasIguais(e.dm, e.titulo, 3, 30), db::AbortError);
    EXPECT_EQ(caixas.texts(), QStringList{u"Título já liquidado, exclusão não permitida !"_s});
    EXPECT_EQ(e.parcelas(), QStringList{u"1 100.00 09/02"_s});
}

TEST(ParcelasTituloPagar, OneAtATimeNumberedAfterTheRowsWithValueAndDueDate)
{
    Entrada e;
    payables::GeraParcelasIguais(e.dm, e.titulo, 1, 30);
    // The new row is numbered after the existing one, so it becomes 2, and stays in editing
    // through both refusals. The value is asked for first and the due date next, and the fields
    // set in between fill that same row.
    payables::NovaParcelaIndividual(e.dm, e.titulo);
    EXPECT_EQ(e.dm.TB_PARCELAS.FieldByName(u"PARCELA"_s).AsInteger(), 2);
    EXPECT_EQ(e.recusa([&] { payables::GravaParcelaIndividual(e.dm); }),
              u"Informe o valor da parcela!"_s);
    e.dm.TB_PARCELAS.FieldByName(u"VR_PARCELA"_s).SetValue(25.5);
    EXPECT_EQ(e.recusa([&] { payables::GravaParcelaIndividual(e.dm); }),
              u"Informe a data de vencimento!"_s);
    e.dm.TB_PARCELAS.FieldByName(u"DT_VENCTO"_s).SetValue(QDate(2027, 3, 1));
    payables::GravaParcelaIndividual(e.dm);
    // The listing also confirms the original due date and the type of the row added by hand, which
    // the test didn't set itself.
    EXPECT_EQ(e.parcelas(), (QStringList{u"1 100.00 09/02"_s, u"2 25.50 01/03"_s}));
}
