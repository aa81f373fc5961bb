/*
 * Exercises the upkeep of titles payable: listing a creditor's instalments, deleting a title with
 * copies kept, marking an instalment's boleto and listing the expense accounts a user may see. The
 * tests share the Credor fixture, whose titles reuse the same numbers and supplier code across
 * types and companies, so a query that leaves out part of the key reads or changes a row too many.
 * Refusals are checked by their message and by what is left in the tables afterwards.
 */
#include "payables/manutencao_titulo_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// User 7 of company 1 holds "Titulos". Supplier 12 of company 1: title 40 NF (instalment 1 paid
// 05/12/2026, 2 and 3 open), title 41 NF settled ('F', open instalment), title 40 DP of the
// expense account 12; supplier 12 of company 2: title 40 NF open. Title 42 of supplier 12 came
// from stock entry 42 of branch 1.
struct Credor {
    // The two registered schemas are joined by a CE_MOVIM passed as plain SQL, with only the
    // columns these tests use. It has to exist before the constructor body inserts its entries.
    TestDatabase t{{app::registerAppSchema, payables::registerPayablesSchema},
                   u"CREATE TABLE CE_MOVIM (COD_EMP INTEGER NOT NULL, COD_DIV INTEGER NOT NULL,"
                   " LANC INTEGER NOT NULL, COD_FORN INTEGER, COBRANCA CHAR(1),"
                   " COD_BARRAS VARCHAR(54), PRIMARY KEY (COD_EMP, COD_DIV, LANC))"_s};
    db::Database &db = t.db();

    Credor()
    {
        // The deletion right is looked up by this menu item and user. User 7 gets EXCLUIR 'S', and
        // user 8, who has no row here, is the one refused later.
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Contas a Pagar', 1, 1, 'Titulos', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, 7, 'Contas a Pagar', 1, 1, 'S', 'S', 'S')"_s);
        // An empty date stands for an open instalment, so {{}} is a title with one open instalment
        // and not a title without any.
        titulo(1, 40, "NF", "F", "A", {QDate(2026, 12, 5), {}, {}});
        titulo(1, 41, "NF", "F", "F", {{}});
        titulo(1, 40, "DP", "D", "A", {{}});
        titulo(2, 40, "NF", "F", "A", {{}});
        titulo(1, 42, "NF", "F", "A", {{}}, "0");
        // Entry 40 has the number, supplier and branch of title 40, but that title was not
        // generated by it: only title 42 is inserted with TIPO_INCLUSAO '0'. This is what tells a
        // real link from a mere match of numbers.
        db.exec(u"INSERT INTO CE_MOVIM (COD_EMP, COD_DIV, LANC, COD_FORN) VALUES (1, 1, 42, 12),"
                " (1, 1, 40, 12)"_s);
    }

    // Writes one title of supplier 12 and an instalment for each element of pagamentos, numbered
    // from 1. Instalment p is worth 10 and falls due on day p of December 2026, so due order
    // follows instalment order. VR_TOTAL stays 30 however many there are.
    void titulo(int empresa, int numero, const char *tipo, const char *flag, const char *situacao,
                const QList<QDate> &pagamentos, const char *inclusao = "1")
    {
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, FLAG,"
                " SITUACAO, VR_TOTAL, DT_EMISSAO, TIPO_INCLUSAO) VALUES (?, 12, ?, ?, 1, ?, ?, 30,"
                " ?, ?)"_s,
                {empresa, numero, QString::fromLatin1(tipo), QString::fromLatin1(flag),
                 QString::fromLatin1(situacao), QDate(2026, 11, 1), QString::fromLatin1(inclusao)});
        // The paid value is filled in only with a valid date. {05/12, {}, {}} thus gives
        // instalment 1 paid 10 on 05/12 and instalments 2 and 3 with both payment columns null.
        for (int p = 1; p <= pagamentos.size(); ++p)
            db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                    " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES (?, 12, ?, ?, ?, 10, ?, ?,"
                    " ?)"_s,
                    {empresa, numero, QString::fromLatin1(tipo), p, QDate(2026, 12, p),
                     pagamentos[p - 1], pagamentos[p - 1].isValid() ? QVariant(10) : QVariant()});
    }

    // Turns each row into its columns joined by '/', with '-' for null so that it can't be
    // confused with an empty text. The trim is for CHAR columns, which PostgreSQL pads with
    // blanks.
    QStringList linhas(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = db.exec(sql);
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << (q.value(i).isNull() ? u"-"_s : q.value(i).toString().trimmed());
            out << v.join(u'/');
        }
        return out;
    }

    static QStringList parcelas(const db::RowSet &r)
    {
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"TITULO"_s).toString() + u"-"_s +
                       r.value(i, u"PARCELA"_s).toString();
        return out;
    }

    // A request that is valid for user 7 and supplier 12; a test changes the one field whose
    // refusal it wants to see.
    payables::ExclusaoTituloPagar exclusao(int numero, const char *tipo = "NF")
    {
        return {.chave = {1, 12, numero, QString::fromLatin1(tipo)},
                .filial = 1,
                .despesa = false,
                .usuario = 7,
                .nomeUsuario = u"CARLA"_s,
                .motivo = u"LANCADO EM DUPLICIDADE"_s};
    }
};

} // namespace

TEST(PRC_ERP_CONS_TIT_PAGAR, TheCreditorsOpenPaidOrBothInTheCurrentCompany)
{
    Credor c;
    struct Caso {
        int tipo;
        QDate inicio, fim;
        QStringList esperadas;
    };
    // PTIPO_PESQ 0 asks for open instalments, 1 for paid ones and 2 for both. The paid search goes
    // by payment date with both ends included: 40-1 is due on 01/12 but found on 05/12 alone, and
    // not from 06/12 on. Rows come by due date, which puts 42-1 (01/12) ahead of 40-2 (02/12).
    // Title 41 is missing from the open ones although its instalment is unpaid, because the title
    // itself is settled.
    const QList<Caso> casos{
        {0, {}, {}, {u"42-1"_s, u"40-2"_s, u"40-3"_s}},
        {1, QDate(2026, 12, 5), QDate(2026, 12, 5), {u"40-1"_s}},
        {1, QDate(2026, 12, 6), QDate(2026, 12, 31), {}},
        {2, QDate(2026, 12, 1), QDate(2026, 12, 5), {u"40-1"_s, u"42-1"_s, u"40-2"_s, u"40-3"_s}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.tipo);
        const db::RowSet r = payables::PRC_ERP_CONS_TIT_PAGAR(c.db, {.PCOD_EMP = 1,
                                                                     .PCOD_FORN = 12,
                                                                     .PTIPO_PESQ = k.tipo,
                                                                     .PFLAG = u"F"_s,
                                                                     .PDT_INI = k.inicio,
                                                                     .PDT_FIM = k.fim});
        EXPECT_EQ(Credor::parcelas(r), k.esperadas);
    }
    // Flag 'D' turns the same creditor code into the expense account, so only the DP title 40
    // comes back.
    const db::RowSet d = payables::PRC_ERP_CONS_TIT_PAGAR(
        c.db, {.PCOD_EMP = 1, .PCOD_FORN = 12, .PTIPO_PESQ = 0, .PFLAG = u"D"_s});
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d.value(0, u"TIPO_TITULO"_s).toString().trimmed(), u"DP"_s);
    // The column names are part of what is checked: indexOf gives -1 for a name that isn't in the
    // result.
    for (const QString &col : {u"VLR_PAGO"_s, u"JUROS"_s, u"DESCONTOS"_s, u"COD_BARRAS"_s})
        EXPECT_GE(d.columns.indexOf(col), 0) << col.toStdString();
}

TEST(PRC_ERP_CONS_TIT_PAGAR, ReadsTheCreditorsInstalmentsByKeyAmong20000)
{
    Credor c;
    // Another supplier of the same company with 20,000 instalments, half of them paid.
    c.db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, FLAG, SITUACAO)"
              " WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 20000)"
              " SELECT 1, 77, I, 'NF', 'F', 'A' FROM N"_s);
    // The even-numbered instalments are paid on 02/12, and all are due on 01/12, so the December
    // range used below matches them too. Only the creditor narrows the read. The casts give the
    // parameters a type, which PostgreSQL can't infer from a column when they stand in a select
    // list.
    c.db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
              " VR_PARCELA, DT_VENCTO, DT_PAGTO) WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL"
              " SELECT I + 1 FROM N WHERE I < 20000) SELECT 1, 77, I, 'NF', 1, 10, CAST(? AS DATE),"
              " CASE WHEN I % 2 = 0 THEN CAST(? AS DATE) END FROM N"_s,
              {QDate(2026, 12, 1), QDate(2026, 12, 2)});
    // Attached after the bulk inserts, so that only the three searches are recorded and examined.
    db::StatementRecorder gravador;
    c.db.setStatementRecorder(&gravador);
    for (int tipo : {0, 1, 2})
        payables::PRC_ERP_CONS_TIT_PAGAR(c.db, {.PCOD_EMP = 1,
                                                .PCOD_FORN = 12,
                                                .PTIPO_PESQ = tipo,
                                                .PFLAG = u"F"_s,
                                                .PDT_INI = QDate(2026, 12, 1),
                                                .PDT_FIM = QDate(2026, 12, 31)});
    // Detached before the plans are examined. The recorder is also destroyed before the database,
    // being declared later, and must not stay registered there.
    c.db.setStatementRecorder(nullptr);
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansOfBigTables(c.db, gravador.statements()))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")";
}

TEST(ExcluiTituloPagar, PaidInstalmentRefusesAnUnpaidTitleGoesWithItsCopiesUnderTheNextSeq)
{
    Credor c;
    // The row with SEQ 9 belongs to company 3, yet the next deletion in company 1 gets 10: the
    // sequence runs over all companies.
    c.db.exec(u"INSERT INTO CP_TITULOS_EXC (COD_EMP, SEQ, COD_FORN, TITULO, TIPO_TITULO) VALUES"
              " (3, 9, 1, 1, 'NF')"_s);
    // Title 40 is refused for its paid instalment 1, although 2 and 3 are open. The try block is
    // there to compare the message, and the count after it shows that no copy was written before
    // the refusal.
    try {
        payables::ExcluiTituloPagar(c.db, c.exclusao(40));
        ADD_FAILURE() << "deleted";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Exclusão não permitida, parcelas pagas ou título liquidado !"_s);
    }
    EXPECT_EQ(c.db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS_EXC"_s).toInt(), 1);
    // An unpaid title goes with its copies under SEQ 10; the titles 40 of the expense account and
    // of company 2 stay.
    c.titulo(1, 43, "NF", "F", "A", {{}, {}});
    EXPECT_EQ(payables::ExcluiTituloPagar(c.db, c.exclusao(43)), 10);
    // The copy also records who deleted the title, the reason and the branch, all taken from the
    // request.
    EXPECT_EQ(c.linhas(u"SELECT SEQ, COD_FORN, TITULO, USUARIO_EXC, MOTIVO_EXC, COD_DIV_EXC FROM"
                       " CP_TITULOS_EXC WHERE SEQ = 10"_s),
              QStringList{u"10/12/43/CARLA/LANCADO EM DUPLICIDADE/1"_s});
    EXPECT_EQ(c.linhas(u"SELECT SEQ, COD_TITULO, PARCELA FROM CP_PARCELAS_EXC ORDER BY 3"_s),
              (QStringList{u"10/43/1"_s, u"10/43/2"_s}));
    EXPECT_EQ(c.db.scalar(u"SELECT COUNT(*) FROM CP_PARCELAS WHERE COD_TITULO = 43"_s).toInt(), 0);
    // Three titles numbered 40 remain: the NF and the DP of company 1 and the NF of company 2.
    EXPECT_EQ(c.db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS WHERE TITULO = 40"_s).toInt(), 3);
}

TEST(ExcluiTituloPagar, AFailingDeleteTakesTheCopiesBackAndKeepsTheTitle)
{
    Credor c;
    {
        // While falha lives, deleting from CP_TITULOS fails. The inner block ends it before the
        // second half, so that user 8's refusal there comes from the missing right and not from
        // this fault.
        tarvo::testing::FalhaAoGravar falha(c.db, u"CP_TITULOS"_s, u"disco cheio"_s,
                                            tarvo::testing::FalhaAoGravar::Exclui);
        try {
            payables::ExcluiTituloPagar(c.db, c.exclusao(42));
            ADD_FAILURE() << "deleted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Não foi possível excluir o título 42"_s));
        }
    }
    // No copy is left and the instalment is still there, so work done before the failing delete
    // was undone with it.
    EXPECT_EQ(c.db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS_EXC"_s).toInt(), 0);
    EXPECT_EQ(c.db.scalar(u"SELECT COUNT(*) FROM CP_PARCELAS WHERE COD_TITULO = 42"_s).toInt(), 1);
    // A user without the right deletes nothing.
    payables::ExclusaoTituloPagar semDireito = c.exclusao(42);
    semDireito.usuario = 8;
    EXPECT_THROW(payables::ExcluiTituloPagar(c.db, semDireito), Error);
    EXPECT_EQ(c.db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS WHERE TITULO = 42"_s).toInt(), 1);
}

TEST(MarcaBoletoParcela, TheInstalmentByItsTypeAndTheStockEntryOnlyOfATitleItGenerated)
{
    Credor c;
    // An empty mark counts as 'N', so the first toggle sets 'S' and the next one returns to 'N'.
    // Any other value, here 'X', gives no next mark.
    for (const auto &[atual, proxima] : {std::pair{"", "S"}, {"N", "S"}, {"S", "N"}})
        EXPECT_EQ(payables::ProximaMarcaBoleto(QString::fromLatin1(atual)),
                  QString::fromLatin1(proxima));
    EXPECT_EQ(payables::ProximaMarcaBoleto(u"X"_s), std::nullopt);
    // Set before the marking, because the mark takes the title's bar code along to the stock
    // entry: entry 42 ends with 'S' and 123, while entry 40 keeps both columns null.
    c.db.exec(u"UPDATE CP_TITULOS SET COD_BARRAS = '123' WHERE TITULO = 42"_s);
    payables::MarcaBoletoParcela(
        c.db, {.chave = {1, 12, 42, u"NF"_s}, .parcela = 1, .filial = 1, .valor = u"S"_s});
    // Keyed title 40: its instalment only, not the expense title of that number.
    payables::MarcaBoletoParcela(
        c.db, {.chave = {1, 12, 40, u"NF"_s}, .parcela = 2, .filial = 1, .valor = u"S"_s});
    EXPECT_EQ(c.linhas(u"SELECT COD_TITULO, TIPO, PARCELA FROM CP_PARCELAS WHERE BOLETO = 'S'"
                       " ORDER BY 1"_s),
              (QStringList{u"40/NF/2"_s, u"42/NF/1"_s}));
    EXPECT_EQ(c.linhas(u"SELECT LANC, COBRANCA, COD_BARRAS FROM CE_MOVIM ORDER BY 1"_s),
              (QStringList{u"40/-/-"_s, u"42/S/123"_s}));
    // The entry numbered as the title, of the same creditor and company.
    EXPECT_EQ(payables::EntradaDoTitulo(c.db, 1, 12, 42), 42);
    // The number alone isn't enough: another supplier or another company gives no entry.
    EXPECT_EQ(payables::EntradaDoTitulo(c.db, 1, 13, 42), std::nullopt);
    EXPECT_EQ(payables::EntradaDoTitulo(c.db, 2, 12, 42), std::nullopt);
}

TEST(ContasDespesaVisiveis, OpenAccountsAndTheUsersRestrictedOnes)
{
    Credor c;
    // 'N' and null both leave an account open to all users, while 'S' needs a row for the user in
    // CP_CONTASDESP_USUARIOS. User 7 therefore sees DIRETORIA but not SOCIOS, and company 2's
    // OUTRA stays out.
    c.db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO, HAB_VISUL_POR_USUARIO)"
              " VALUES (1, 1, 'LUZ', 'N'), (1, 2, 'DIRETORIA', 'S'), (1, 3, 'AGUA', NULL),"
              " (1, 4, 'SOCIOS', 'S'), (2, 5, 'OUTRA', 'N')"_s);
    c.db.exec(u"INSERT INTO CP_CONTASDESP_USUARIOS (COD_EMP, COD_CONTA, COD_USER) VALUES"
              " (1, 2, 7), (1, 4, 8)"_s);
    QStringList nomes;
    const db::RowSet r = payables::ContasDespesaVisiveis(c.db, 1, 7);
    for (qsizetype i = 0; i < r.size(); ++i)
        nomes << r.value(i, u"DESCRICAO"_s).toString();
    // Sorted by description, not by account number: AGUA is account 3 and comes first.
    EXPECT_EQ(nomes, (QStringList{u"AGUA"_s, u"DIRETORIA"_s, u"LUZ"_s}));
    // The fourth argument narrows the list to one account without lifting the restriction, so
    // account 4 is empty for user 7 and found for user 8.
    EXPECT_EQ(payables::ContasDespesaVisiveis(c.db, 1, 7, 4).size(), 0);
    EXPECT_EQ(payables::ContasDespesaVisiveis(c.db, 1, 8, 4).size(), 1);
}
