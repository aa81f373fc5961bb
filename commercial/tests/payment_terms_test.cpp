#include "commercial/commercial_schema.h"
#include "commercial/payment_terms.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"

#include <QSet>

#include <vector>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commercial;
using tarvo::testing::onTwoWorkstations;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The tables of other areas that the delete guards read, as far as the guards need them.
const char *const guardTables = R"(
CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL, CPG INTEGER,
  PRIMARY KEY (COD_EMP, COD_FORN));
CREATE TABLE CR_TITULO (COD_EMP INTEGER NOT NULL, NUM_TIT INTEGER NOT NULL, COD_PAGTO INTEGER,
  PRIMARY KEY (COD_EMP, NUM_TIT));
CREATE TABLE PV_PEDIDO (COD_EMP INTEGER NOT NULL, COD_PED INTEGER NOT NULL, COD_PAGTO INTEGER,
  PRIMARY KEY (COD_EMP, COD_PED));
CREATE TABLE NF_LANC (COD_EMP INTEGER NOT NULL, NUM_NF INTEGER NOT NULL, CPG INTEGER,
  PRIMARY KEY (COD_EMP, NUM_NF));
CREATE TABLE PDAS_CONFIG (COD_EMP INTEGER NOT NULL, COD_PAGTO_CONTRA_PARTIDA_CRED INTEGER,
  PRIMARY KEY (COD_EMP));
CREATE TABLE TCONFIG_ECOMM (COD_EMP INTEGER NOT NULL, COD_DIV INTEGER NOT NULL,
  COD_CPG_PDR INTEGER, PRIMARY KEY (COD_EMP, COD_DIV));
CREATE TABLE CE_MOVIM (COD_EMP INTEGER NOT NULL, NUM_MOV INTEGER NOT NULL, CPG INTEGER,
  PRIMARY KEY (COD_EMP, NUM_MOV));
)";

constexpr int kUser = 7;

struct Terms {
    TestDatabase t{{app::registerAppSchema, registerCommercialSchema}, s(guardTables)};
    db::Database &db = t.db();

    Terms() { grant(db, "S", "S", "S"); }

    static void grant(db::Database &db, const char *incluir, const char *alterar,
                      const char *excluir)
    {
        db.exec(s("DELETE FROM TUSUARIOS_MENU"));
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, ?, 'Principal', 1, 1, ?, ?, ?)"),
                {kUser, s(incluir), s(alterar), s(excluir)});
    }
    void addTerm(int company, int code, const char *description = "A VISTA")
    {
        db.exec(s("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, INTERVALO,"
                  " NFE_INDICADOR_PAG, TIPO_VENCIMENTO) VALUES (?, ?, ?, 1, 30, '1', 0)"),
                {company, code, s(description)});
    }
    int count(const char *table, int code)
    {
        return db.scalar(s("SELECT COUNT(*) FROM %1 WHERE COD_PAGTO = ?").arg(s(table)), {code})
            .toInt();
    }
};

// The register's three datasets over one connection, a term in insert or edit.
struct Register {
    db::Dataset cpg, itens, cobranca;
    explicit Register(db::Database &db) : cpg(db), itens(db), cobranca(db)
    {
        cpg.setSql(s("SELECT * FROM TCPG WHERE COD_EMP = :COD_EMP ORDER BY DESCRICAO"));
        cpg.ParamByName(s("COD_EMP")).SetValue(1);
        cpg.setUpdateTable(s("TCPG"));
        cpg.Open();
        for (auto [d, table] : {std::pair{&itens, "TCPG_ITENS"}, {&cobranca, "TCPG_COBRANCA"}}) {
            d->setSql(s("SELECT * FROM %1 WHERE COD_EMP = :COD_EMP AND COD_PAGTO = :COD_PAGTO")
                          .arg(s(table)));
            d->setUpdateTable(s(table));
            d->SetCachedUpdates(true);
        }
    }
    void openChildren(int code)
    {
        for (db::Dataset *d : {&itens, &cobranca}) {
            d->Close();
            d->ParamByName(s("COD_EMP")).SetValue(1);
            d->ParamByName(s("COD_PAGTO")).SetValue(code);
            d->Open();
        }
    }
    void newTerm(const char *description, int tipo = VencimentoIntervalo)
    {
        cpg.Append();
        cpg.FieldByName(s("DESCRICAO")).SetValue(s(description));
        cpg.FieldByName(s("PARCELAS")).SetValue(0);
        cpg.FieldByName(s("INTERVALO")).SetValue(30);
        cpg.FieldByName(s("NFE_INDICADOR_PAG")).SetValue(s("1"));
        cpg.FieldByName(s("TIPO_VENCIMENTO")).SetValue(tipo);
        openChildren(0);
    }
    void addBoleto(int branch, const char *type)
    {
        cobranca.Append();
        cobranca.FieldByName(s("COD_EMP")).SetValue(1);
        cobranca.FieldByName(s("COD_FIL")).SetValue(branch);
        cobranca.FieldByName(s("TIPO")).SetValue(s(type));
        cobranca.FieldByName(s("COD_BAN")).SetValue(s("001"));
        cobranca.FieldByName(s("COD_CAR")).SetValue(s("17"));
        cobranca.Post();
    }
    // Saves; the refusal's message, empty when saved.
    QString save(db::Database &db)
    {
        QString refused;
        const bool saved =
            GravaCondicaoPagamento(db, {cpg, itens, cobranca}, 1, kUser,
                                   [&](const RecusaGravacao &r) { refused = r.mensagem; });
        EXPECT_EQ(saved, refused.isEmpty());
        return refused;
    }
};

} // namespace

TEST(PaymentTerms, ANewTermAfterCode98Gets100)
{
    Terms f;
    f.addTerm(2, 98); // the largest code of the whole table, another company's
    Register r(f.db);
    r.newTerm("30 DIAS");
    EXPECT_EQ(r.save(f.db), QString());
    EXPECT_EQ(r.cpg.FieldByName(s("COD_PAGTO")).AsInteger(), 100);
    EXPECT_EQ(f.count("TCPG", 99), 0);
    EXPECT_EQ(f.db.scalar(s("SELECT DESCRICAO_MEIODEPAGAMENTO FROM TCPG WHERE COD_PAGTO = 100"))
                  .toString(),
              s("30 DIAS"));
}

TEST(PaymentTerms, ThreeInstalmentsAtInterval30Give30_60_90At3333Each)
{
    Terms f;
    Register r(f.db);
    r.newTerm("30/60/90");
    GeraParcelas(r.itens, 1, 0, 3, 30);
    EXPECT_EQ(r.save(f.db), QString());
    const int code = r.cpg.FieldByName(s("COD_PAGTO")).AsInteger();
    QSqlQuery q = f.db.exec(s("SELECT PARCELA, INTERVALO, PERC_PARCELA FROM TCPG_ITENS WHERE"
                              " COD_EMP = 1 AND COD_PAGTO = ? ORDER BY PARCELA"),
                            {code});
    QList<QList<QVariant>> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble()});
    const QList<QList<QVariant>> expected{{1, 30, 33.33}, {2, 60, 33.33}, {3, 90, 33.33}};
    EXPECT_EQ(rows, expected);

    // Generating again replaces the rows; zero instalments leave none.
    r.openChildren(code);
    GeraParcelas(r.itens, 1, code, 0, 30);
    EXPECT_TRUE(r.itens.IsEmpty());
}

TEST(PaymentTerms, InstalmentChecksByDueDateBasis)
{
    struct Case {
        int tipo;
        QVariant weekday, fixedDay;
        int interval;
        const char *message;
    };
    const Case cases[] = {
        {VencimentoDiaSemana,
         2,
         {},
         10,
         "Intervalo de dias para vencimento baseado no dia da semana deve ser múltiplo de 7!"},
        {VencimentoDiaSemana, 2, {}, 14, ""},
        {VencimentoDiaSemana, 2, {}, 0, "Intervalo de dias não pode ser zero!"},
        {VencimentoDiaSemana, {}, {}, 14, "Informe o dia da semana para vencimento da parcela."},
        {VencimentoDiaFixo, {}, {}, 30, "Informe o dia fixo para vencimento da parcela."},
        {VencimentoDiaFixo, {}, 32, 30, "Informe o dia fixo para vencimento da parcela."},
        {VencimentoDiaFixo, {}, 31, 30, ""},
        {VencimentoIntervalo, {}, {}, 10, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Terms f;
        Register r(f.db);
        r.newTerm("SEMANAL", c.tipo);
        GeraParcelas(r.itens, 1, 0, 1, c.interval);
        r.itens.Edit();
        r.itens.FieldByName(s("DIA_SEMANA_VENC")).SetValue(c.weekday);
        r.itens.FieldByName(s("DIA_FIXO_VENC")).SetValue(c.fixedDay);
        r.itens.Post();
        EXPECT_EQ(r.save(f.db), s(c.message));
        // A refused save writes nothing and leaves the term in insert with its instalment.
        if (*c.message) {
            EXPECT_EQ(r.cpg.State(), db::DatasetState::Insert);
            EXPECT_EQ(r.itens.RecordCount(), 1);
            EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TCPG")).toInt(), 0);
        }
    }
}

TEST(PaymentTerms, AFailureWritingTheInstalmentsWritesNothingAndKeepsTheCaches)
{
    Terms f;
    Register r(f.db);
    r.newTerm("FALHA");
    GeraParcelas(r.itens, 1, 0, 2, 30);
    r.addBoleto(1, "PD");
    // An instalment row already stored under the code the term will get: its insert fails.
    f.db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA) VALUES (1, 1, 2)"));
    EXPECT_THROW(r.save(f.db), Error);
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TCPG")).toInt(), 0);
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TCPG_COBRANCA")).toInt(), 0);
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TCPG_ITENS")).toInt(), 1);
    EXPECT_EQ(r.cpg.State(), db::DatasetState::Insert);
    EXPECT_EQ(r.cpg.FieldByName(s("DESCRICAO")).AsString(), s("FALHA"));
    EXPECT_EQ(r.itens.ChangeCount(), 2);
    EXPECT_EQ(r.cobranca.ChangeCount(), 1);

    // Once the obstacle is gone the same save goes through, with the same code.
    f.db.exec(s("DELETE FROM TCPG_ITENS"));
    EXPECT_EQ(r.save(f.db), QString());
    EXPECT_EQ(f.count("TCPG_ITENS", 1), 2);
    EXPECT_EQ(f.count("TCPG_COBRANCA", 1), 1);
}

TEST(PaymentTerms, BoletoParameterChecks)
{
    Terms f;
    Register r(f.db);
    r.newTerm("BOLETO");
    r.addBoleto(1, "PD");
    r.addBoleto(1, "NF");
    EXPECT_FALSE(ParametroBoletoDuplicado(r.cobranca));
    r.addBoleto(1, "PD");
    EXPECT_TRUE(ParametroBoletoDuplicado(r.cobranca));

    const struct {
        const char *clear;
        const char *message;
    } missing[] = {{"COD_FIL", "Por favor, preencha o campo Filial."},
                   {"COD_BAN", "Por favor, preencha o campo Banco."},
                   {"COD_CAR", "Por favor, preencha o campo Carteira."}};
    for (const auto &m : missing) {
        r.cobranca.Edit();
        r.cobranca.FieldByName(s(m.clear)).SetValue(QVariant());
        const FaltaParametroBoleto falta = ValidaParametroBoleto(r.cobranca);
        EXPECT_EQ(falta.campo, s(m.clear));
        EXPECT_EQ(falta.mensagem, s(m.message));
        r.cobranca.Cancel();
    }
    EXPECT_FALSE(ValidaParametroBoleto(r.cobranca).falta());
}

TEST(PaymentTerms, UsesForbidDeletingInTheirOrder)
{
    Terms f;
    f.addTerm(1, 5);
    const char *const customer =
        "Existe um cliente vinculado à essa condição de pagamento! Exclusão não permitida!";
    EXPECT_EQ(VerificaVinculos(f.db, 1, 5), QString());
    // Another company's customer does not count.
    f.db.exec(s("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CPG) VALUES (2, 1, 5)"));
    EXPECT_EQ(VerificaVinculos(f.db, 1, 5), QString());
    f.db.exec(s("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CPG) VALUES (1, 1, 5)"));
    EXPECT_EQ(VerificaVinculos(f.db, 1, 5), s(customer));
    EXPECT_THROW(ExcluiCondicaoPagamento(f.db, 1, kUser, 5), Error);
    EXPECT_EQ(f.count("TCPG", 5), 1);
    // A supplier comes first.
    f.db.exec(s("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CPG) VALUES (1, 1, 5)"));
    EXPECT_EQ(VerificaVinculos(f.db, 1, 5),
              s("Existe um fornecedor vinculado à essa condição de pagamento! Exclusão não "
                "permitida!"));

    const struct {
        const char *insert;
        const char *message;
    } others[] = {
        {"INSERT INTO CR_TITULO (COD_EMP, NUM_TIT, COD_PAGTO) VALUES (1, 1, 6)",
         "Existe um título vinculado à essa condição de pagamento! Exclusão não permitida!"},
        {"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_PAGTO) VALUES (1, 1, 6)",
         "Existe um pedido de venda vinculado à essa condição de pagamento! Exclusão não "
         "permitida!"},
        {"INSERT INTO NF_LANC (COD_EMP, NUM_NF, CPG) VALUES (1, 1, 6)",
         "Existe uma nota fiscal vinculada à essa condição de pagamento! Exclusão não permitida!"},
        {"INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO) VALUES (1, 6, 1, 'PD')",
         "Existe parâmetro de boletos vinculado à essa condição de pagamento! Exclusão não "
         "permitida!"},
        {"INSERT INTO PDAS_CONFIG (COD_EMP, COD_PAGTO_CONTRA_PARTIDA_CRED) VALUES (1, 6)",
         "Existe configuração PDAs vinculado à essa condição de pagamento! Exclusão não "
         "permitida!"},
        {"INSERT INTO TCONFIG_ECOMM (COD_EMP, COD_DIV, COD_CPG_PDR) VALUES (1, 1, 6)",
         "Existe parâmetro e-Commerce vinculado à essa condição de pagamento! Exclusão não "
         "permitida!"},
        {"INSERT INTO CE_MOVIM (COD_EMP, NUM_MOV, CPG) VALUES (1, 1, 6)",
         "Existe movimentação vinculado à essa condição de pagamento! Exclusão não permitida!"},
    };
    for (const auto &o : others) {
        Terms g;
        g.db.exec(s(o.insert));
        EXPECT_EQ(VerificaVinculos(g.db, 1, 6), s(o.message));
    }
}

TEST(PaymentTerms, DeleteRemovesTheInstalmentsWithTheHeader)
{
    Terms f;
    f.addTerm(1, 5);
    f.addTerm(1, 6);
    for (int term : {5, 6})
        for (int p : {1, 2})
            f.db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA) VALUES (1, ?, ?)"),
                      {term, p});
    ExcluiCondicaoPagamento(f.db, 1, kUser, 5);
    EXPECT_EQ(f.count("TCPG", 5), 0);
    EXPECT_EQ(f.count("TCPG_ITENS", 5), 0);
    EXPECT_EQ(f.count("TCPG_ITENS", 6), 2);
    EXPECT_EQ(f.count("TCPG", 6), 1);
}

TEST(PaymentTerms, RightsAreCheckedAgainOnSaveAndDelete)
{
    Terms f;
    f.addTerm(1, 5);
    Terms::grant(f.db, "N", "S", "N");
    Register r(f.db);
    r.newTerm("SEM DIREITO");
    EXPECT_THROW(r.save(f.db), Error);
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TCPG")).toInt(), 1);
    EXPECT_EQ(r.cpg.State(), db::DatasetState::Insert);
    r.cpg.Cancel();

    EXPECT_THROW(ExcluiCondicaoPagamento(f.db, 1, kUser, 5), Error);
    EXPECT_EQ(f.count("TCPG", 5), 1);

    Terms::grant(f.db, "S", "N", "S");
    ASSERT_TRUE(r.cpg.Locate(s("COD_PAGTO"), 5));
    r.cpg.Edit();
    r.openChildren(5);
    EXPECT_THROW(r.save(f.db), Error);
    EXPECT_EQ(r.cpg.State(), db::DatasetState::Edit);
}

TEST(PaymentTerms, TwoConnectionsSavingNeverShareACodeNorGive99)
{
    Terms f;
    f.addTerm(1, 90);
    constexpr int perWorker = 6;
    QList<int> codes[2];
    onTwoWorkstations(f.t, s("caixa"), [&](int index, db::Database &db) {
        Register r(db);
        for (int i = 0; i < perWorker; ++i) {
            r.newTerm(qPrintable(s("TERMO %1-%2").arg(index).arg(i)));
            EXPECT_EQ(r.save(db), QString());
            codes[index] << r.cpg.FieldByName(s("COD_PAGTO")).AsInteger();
        }
    });
    const QList<int> both = codes[0] + codes[1];
    const QSet<int> all(both.begin(), both.end());
    EXPECT_EQ(all.size(), 2 * perWorker);
    EXPECT_FALSE(all.contains(99));
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TCPG")).toInt(), 1 + 2 * perWorker);
}

// --- The instalment plan.

namespace {

std::vector<double> repeated(int count, double share)
{
    return std::vector<double>(std::size_t(count), share);
}

// The twelve instalments of 13,33 % that wrote a last instalment of −14.187,47.
void addTermOfTwelveAt1333(db::Database &db, int code)
{
    db.exec(s("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, INTERVALO,"
              " NFE_INDICADOR_PAG, TIPO_VENCIMENTO) VALUES (1, ?, '12X', 12, 30, '1', 0)"),
            {code});
    for (int p = 1; p <= 12; ++p)
        db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                  " VALUES (1, ?, ?, 13.33, ?)"),
                {code, p, 30 * p});
}

} // namespace

TEST(InstalmentPlan, TheTotalSplitByTheSharesTheLastTakingTheRest)
{
    struct Case {
        const char *name;
        double total;
        std::vector<double> shares;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"one instalment", 100.00, {100}, {100.00}},
        {"three of 33,33", 100.00, repeated(3, 33.33), {33.33, 33.33, 33.34}},
        {"33,33 / 33,33 / 33,34", 100.00, {33.33, 33.33, 33.34}, {33.33, 33.33, 33.34}},
        {"a discount of 10,00 in thirds", 10.00, {33.33, 33.33, 33.34}, {3.33, 3.33, 3.34}},
        {"the last whatever its own share", 1000.00, {30, 30, 30}, {300.00, 300.00, 400.00}},
        {"six of 16,67", 100.00, repeated(6, 16.67), {16.67, 16.67, 16.67, 16.67, 16.67, 16.65}},
        {"rounding past the total stops at what is left", 0.05, {50, 50, 0}, {0.03, 0.02, 0.00}},
        {"nothing to split", 0.00, {50, 50}, {0.00, 0.00}},
        {"no instalments", 100.00, {}, {}},
        {"the remainder cents on the last", 100.01, repeated(3, 33.33), {33.33, 33.33, 33.35}},
        {"one cent in thirds", 0.01, repeated(3, 33.33), {0.00, 0.00, 0.01}},
        {"a negative total", -100.00, repeated(3, 33.33), {-33.33, -33.33, -33.34}},
        {"a total of more than two places", 10.005, {50, 50}, {5.01, 5.00}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> parts = RateiaPorPercentuais(c.total, c.shares);
        EXPECT_EQ(parts, c.expected);
        // The parts add up, to the cent, to what was split.
        std::int64_t cents = 0;
        for (double p : parts)
            cents += EmCentavos(p);
        if (!parts.empty()) {
            EXPECT_EQ(cents, EmCentavos(c.total));
        }
    }
}

TEST(InstalmentPlan, SharesAbove100PercentAreRefused)
{
    struct Case {
        const char *name;
        std::vector<double> shares;
        bool refused;
    };
    const Case cases[] = {
        {"100", {100}, false},
        {"100,01", {100.01}, true},
        {"3 x 33,33 = 99,99", repeated(3, 33.33), false},
        {"33,33 / 33,33 / 33,34", {33.33, 33.33, 33.34}, false},
        {"3 x 33,34 = 100,02", repeated(3, 33.34), true},
        {"6 x 16,67 = 100,02", repeated(6, 16.67), false},
        {"6 x 16,68 = 100,08", repeated(6, 16.68), true},
        {"12 x 13,33 = 159,96", repeated(12, 13.33), true},
        {"none", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PercentuaisExcedem100(c.shares), c.refused);
        if (c.refused) {
            try {
                RateiaPorPercentuais(1000, c.shares);
                ADD_FAILURE() << "not refused";
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), s("A soma dos percentuais das parcelas da condição de "
                                         "pagamento ultrapassa 100%."));
            }
        }
    }
}

TEST(InstalmentPlan, TheTermsPlanInInstalmentOrderAndATermAbove100Refused)
{
    Terms f;
    f.db.exec(s("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, INTERVALO,"
                " NFE_INDICADOR_PAG, TIPO_VENCIMENTO) VALUES (1, 5, 'FIXO', 2, 0, '1', 2)"));
    f.db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO,"
                " DIA_SEMANA_VENC, DIA_FIXO_VENC) VALUES (1, 5, 2, 50, 60, NULL, 10),"
                " (1, 5, 1, 50, 30, 3, 10), (2, 5, 1, 100, 0, NULL, NULL)"));
    const PlanoCondicao plano = LePlanoCondicao(f.db, 1, 5);
    EXPECT_EQ(plano.tipoVencimento, VencimentoDiaFixo);
    ASSERT_EQ(plano.parcelas.size(), 2u);
    EXPECT_EQ(plano.parcelas[0].parcela, 1);
    EXPECT_EQ(plano.parcelas[0].percentual, 50.0);
    EXPECT_EQ(plano.parcelas[0].intervalo, 30);
    EXPECT_EQ(plano.parcelas[0].diaSemanaVenc, 3);
    EXPECT_EQ(plano.parcelas[0].diaFixoVenc, 10);
    EXPECT_EQ(plano.parcelas[1].parcela, 2);
    EXPECT_EQ(plano.parcelas[1].diaSemanaVenc, 0);
    EXPECT_EQ(plano.percentuais(), (std::vector<double>{50, 50}));
    // A term that does not exist has no instalments.
    EXPECT_TRUE(LePlanoCondicao(f.db, 1, 6).parcelas.empty());
    EXPECT_EQ(LePlanoCondicao(f.db, 1, 6).tipoVencimento, 0);
    // A term without instalments keeps its basis; instalments without their term row, theirs.
    f.db.exec(s("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, INTERVALO,"
                " NFE_INDICADOR_PAG, TIPO_VENCIMENTO) VALUES (1, 8, 'A VISTA', 0, 0, '0', 2)"));
    f.db.exec(s("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 9, 1, 100, 15)"));
    EXPECT_EQ(LePlanoCondicao(f.db, 1, 8).tipoVencimento, VencimentoDiaFixo);
    EXPECT_TRUE(LePlanoCondicao(f.db, 1, 8).parcelas.empty());
    const PlanoCondicao orfao = LePlanoCondicao(f.db, 1, 9);
    EXPECT_EQ(orfao.tipoVencimento, 0);
    ASSERT_EQ(orfao.parcelas.size(), 1u);
    EXPECT_EQ(orfao.parcelas[0].intervalo, 15);
    // The plan is one statement.
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    LePlanoCondicao(f.db, 1, 5);
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(gravador.statements().size(), 1u);

    addTermOfTwelveAt1333(f.db, 7);
    try {
        LePlanoCondicao(f.db, 1, 7);
        ADD_FAILURE() << "not refused";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), msgPercentuaisExcedem100());
    }
}

TEST(PaymentTerms, SharesAbove100PercentAreRefusedOnSaveWithNothingWritten)
{
    Terms f;
    Register r(f.db);
    r.newTerm("12X");
    GeraParcelas(r.itens, 1, 0, 12, 30);
    for (r.itens.First(); !r.itens.Eof(); r.itens.Next()) {
        r.itens.Edit();
        r.itens.FieldByName(s("PERC_PARCELA")).SetValue(13.33);
        r.itens.Post();
    }
    EXPECT_EQ(r.save(f.db), msgPercentuaisExcedem100());
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TCPG")).toInt(), 0);
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TCPG_ITENS")).toInt(), 0);
    EXPECT_EQ(r.cpg.State(), db::DatasetState::Insert);
    EXPECT_EQ(r.itens.RecordCount(), 12);

    // The register's own six equal shares (100,02 in all) still save.
    GeraParcelas(r.itens, 1, 0, 6, 30);
    EXPECT_EQ(r.save(f.db), QString());
    EXPECT_EQ(f.db.scalar(s("SELECT COUNT(*) FROM TCPG_ITENS")).toInt(), 6);
}
