/*
 * Seeds settled receivables in a test database and checks how they become the rows of register
 * 1601. PesquisaParcelas1601 lists the parcels of a period, ConsultaTotais1601 totals them per
 * institution and intermediary, and GravaDadosRegistro1601 replaces the month's rows in NF_1601
 * and appends the parcels to NF_1601_DET. The fixture supplies the operator, the right to alter,
 * and helpers that write parcels and stored rows and read the table back as text. The last test
 * records the statements of both searches over a year of data and fails on a whole read of a big
 * table.
 */
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "taxbooks/registro_1601.h"
#include "taxbooks/taxbooks_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using tarvo::testing::TestDatabase;

namespace {

// Decodes as UTF-8, which the accented menu names and messages need to compare equal.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const QDate kIni(2026, 3, 1);
const QDate kFim(2026, 3, 31);

// Company 1 with branches 1 and 2; card form 10 of institution 5 ("Adquirente Um"), cash form
// 11 without one; movement type 9 sold through intermediary 3.
struct Registro1601Db : ::testing::Test {
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema,
                    commercial::registerCommercialSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema, registerTaxbooksSchema}};
    // Refers into t, so t has to stay declared before it: members are initialised in the order of
    // their declaration.
    db::Database &db = t.db();
    // Company 1, user 7: the same pair that grant writes. The totals carry the name FISCAL, the
    // audit trail the code 7.
    Operador1601 op{1, 7, s("FISCAL")};
    // Number of the last settlement. parcela raises it before use, so each parcel gets a
    // settlement and a payment of its own.
    int lote = 0;

    Registro1601Db()
    {
        // This description is what the refusal for a missing right quotes, and the system, menu
        // and item must match those in grant.
        db.exec(s("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                  " ('Obrigações Acessórias', 1, 5, 'Processamento')"));
        grant("S");
        db.exec(s("INSERT INTO TINSTITUICAO_FINANCEIRA (ID, RAZAO_SOCIAL) VALUES"
                  " (5, 'Adquirente Um')"));
        db.exec(s("INSERT INTO VD_INTERMEDIARIOS_OPERACAO (ID, RAZAO_SOCIAL) VALUES"
                  " (3, 'Mercado Digital')"));
        // Both companies get the same form codes, so a parcel of company 2 paid through form 10 is
        // left out for its company and not for lack of a form.
        for (int emp : {1, 2})
            db.exec(s("INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, COD_INST_FINAN) VALUES"
                      " (?, 10, 'CARTAO', 5), (?, 11, 'DINHEIRO', NULL)"),
                    {emp, emp});
        db.exec(s("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, COD_INTER) VALUES"
                  " (1, 9, 'MARKETPLACE', 3)"));
    }

    // Replaces the rights instead of adding to them, so one row exists at a time. Only the right
    // to alter varies; including and deleting stay granted, which pins a refusal on that one
    // right.
    void grant(const char *alterar)
    {
        db.exec(s("DELETE FROM TUSUARIOS_MENU"));
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Obrigações Acessórias', 1, 5,"
                  " 'S', ?, 'S')"),
                {s(alterar)});
    }

    // A settled parcel of a title, paid through the form on the day.
    void parcela(int emp, int div, int titulo, const char *tipo, double vrPar, double vrPago,
                 const QDate &pagto, int fpg)
    {
        // The settlement number joins the two receipt tables: one ties it to the parcel, the other
        // to the payment form, the amount and the day.
        ++lote;
        const QString t = s(tipo);
        // The title is dated ten days before its payment, so the two dates can fall in different
        // months. Title 404, paid on 1 April, is dated 22 March and would enter the March list if
        // the title's date were used.
        db.exec(s("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, DATA, VALOR)"
                  " VALUES (?, ?, ?, ?, '1', ?, ?)"),
                {emp, div, titulo, t, QDateTime(pagto.addDays(-10), QTime(0, 0)), vrPar});
        db.exec(s("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                  " DT_VECTO, VR_PAR, SITUACAO, DT_PAGTO, VR_PAGO) VALUES (?, ?, ?, ?, '1', 1,"
                  " ?, ?, 'F', ?, ?)"),
                {emp, div, titulo, t, QDateTime(pagto, QTime(0, 0)), vrPar,
                 QDateTime(pagto, QTime(0, 0)), vrPago});
        db.exec(s("INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
                  " PARCELA, LOTE) VALUES (?, ?, ?, ?, '1', 1, ?)"),
                {emp, div, titulo, t, lote});
        db.exec(s("INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
                  " DATA_PAGTO) VALUES (?, ?, 1, ?, ?, ?)"),
                {emp, lote, fpg, vrPago, pagto});
    }

    // Two card parcels of branch 1 (an invoice title, and an order title sold through the
    // intermediary), and what the list leaves out: cash, another month, another company.
    void movimentoDoMes()
    {
        parcela(1, 1, 101, "NF", 100.00, 100.00, QDate(2026, 3, 5), 10);
        // The order has the number of the title of type PV below, and its movement type 9 is what
        // leads to intermediary 3.
        db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, TIPO_MOVTO) VALUES"
                  " (1, 202, 1, 9)"));
        // Value and payment differ on purpose, 60,00 against 55,50, so the tests can tell which of
        // them a total or an audit row takes.
        parcela(1, 1, 202, "PV", 60.00, 55.50, QDate(2026, 3, 20), 10);
        parcela(1, 1, 303, "NF", 70.00, 70.00, QDate(2026, 3, 6), 11);
        parcela(1, 1, 404, "NF", 80.00, 80.00, QDate(2026, 4, 1), 10);
        parcela(2, 1, 505, "NF", 90.00, 90.00, QDate(2026, 3, 7), 10);
    }

    void linhaGravada(int emp, int div, const char *mes, const char *ip, double total)
    {
        db.exec(s("INSERT INTO NF_1601 (COD_EMP, COD_DIV, MES_ANO, COD_PART_IP, COD_PART_IT,"
                  " TOT_VS) VALUES (?, ?, ?, ?, '', ?)"),
                {emp, div, s(mes), s(ip), total});
    }

    // One text per stored row, as company/branch month institution total, for example "1/1 03/2026
    // F5 140.00". The ORDER BY fixes the sequence, so the lists can be compared whole; the
    // expected lists have to follow it, with the month ahead of the branch.
    QStringList gravadas()
    {
        QSqlQuery q = db.exec(s("SELECT COD_EMP, COD_DIV, MES_ANO, COD_PART_IP, TOT_VS"
                                " FROM NF_1601 ORDER BY COD_EMP, MES_ANO, COD_DIV, COD_PART_IP"));
        QStringList rows;
        while (q.next())
            rows << s("%1/%2 %3 %4 %5")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toString(), q.value(3).toString())
                        .arg(q.value(4).toDouble(), 0, 'f', 2);
        return rows;
    }

    // A row of March 2026 for the fixture's operator, with the institution code already prefixed
    // and no intermediary set.
    Linha1601 linha(int div, const char *ip, double total)
    {
        Linha1601 l = NovaLinha1601(op, div, kIni, QDateTime(kIni, QTime(9, 0)));
        l.codPartIp = s(ip);
        l.totVs = total;
        return l;
    }

    int auditadas() { return db.scalar(s("SELECT COUNT(*) FROM NF_1601_DET")).toInt(); }
};

TEST_F(Registro1601Db, ListsTheMonthsCardParcelsAndTotalsThemPerInstitutionAndIntermediary)
{
    movimentoDoMes();
    // Branch 0 stands for every branch of the company; the calls with 2 and 1 below narrow it.
    const db::RowSet parcelas = PesquisaParcelas1601(db, 1, 0, kIni, kFim);
    ASSERT_EQ(parcelas.size(), 2);
    EXPECT_EQ(parcelas.value(0, s("TITULO")).toInt(), 101);
    EXPECT_EQ(parcelas.value(0, s("INSTITUICAO")).toString(), s("Adquirente Um"));
    EXPECT_TRUE(parcelas.value(0, s("INTER")).isNull());
    EXPECT_EQ(parcelas.value(1, s("TITULO")).toInt(), 202);
    EXPECT_EQ(parcelas.value(1, s("INTER")).toInt(), 3);
    // Sums what was paid: 100,00 + 55,50, not the 160,00 of the parcels' values.
    EXPECT_DOUBLE_EQ(TotalPagoParcelas1601(parcelas), 155.50);
    EXPECT_EQ(PesquisaParcelas1601(db, 1, 2, kIni, kFim).size(), 0);
    EXPECT_EQ(PesquisaParcelas1601(db, 1, 1, kIni, kFim).size(), 2);

    const QList<Linha1601> linhas = ConsultaTotais1601(db, op, 0, kIni, kFim, QDateTime());
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].codPartIp, s("F5"));
    // QString compares null and empty as equal, so either form of "no intermediary" passes here.
    EXPECT_EQ(linhas[0].codPartIt, QString());
    EXPECT_DOUBLE_EQ(linhas[0].totVs.toDouble(), 100.00);
    EXPECT_DOUBLE_EQ(linhas[0].totOutros.toDouble(), 0);
    EXPECT_EQ(linhas[1].codPartIt, s("I3"));
    EXPECT_EQ(linhas[1].codPartItOrig, s("3"));
    // A sale through an intermediary is totalled under totOutros, while the parcel without one
    // went to totVs with zero here. The amount is again the paid one.
    EXPECT_DOUBLE_EQ(linhas[1].totOutros.toDouble(), 55.50);
    EXPECT_EQ(linhas[1].mesAno, s("03/2026"));
    EXPECT_EQ(linhas[1].editado, s("N"));
    EXPECT_EQ(linhas[1].usuarioProc, s("FISCAL"));
}

TEST_F(Registro1601Db, ProcessingReplacesOnlyThisCompanysMonthOfTheChosenBranches)
{
    struct Caso {
        int filial;
        QStringList esperadas;
    };
    // With branch 0 both March rows of company 1 give way to the new one. With branch 1 the row of
    // branch 2 survives. February and company 2 stay in both cases.
    const Caso casos[] = {
        {0, {s("1/1 02/2026 F9 1.00"), s("1/1 03/2026 F5 140.00"), s("2/1 03/2026 F9 4.00")}},
        {1,
         {s("1/1 02/2026 F9 1.00"), s("1/1 03/2026 F5 140.00"), s("1/2 03/2026 F9 3.00"),
          s("2/1 03/2026 F9 4.00")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.filial);
        // Each case starts from the same four rows, without what the previous one wrote.
        db.exec(s("DELETE FROM NF_1601"));
        linhaGravada(1, 1, "02/2026", "F9", 1);
        linhaGravada(1, 1, "03/2026", "F9", 2);
        linhaGravada(1, 2, "03/2026", "F9", 3);
        linhaGravada(2, 1, "03/2026", "F9", 4);
        GravaDadosRegistro1601(db, op, c.filial, kIni, kFim, {linha(1, "F5", 140)}, {});
        EXPECT_EQ(gravadas(), c.esperadas);
    }
}

TEST_F(Registro1601Db, EachRunAppendsItsParcelsToTheAuditTrail)
{
    movimentoDoMes();
    const db::RowSet parcelas = PesquisaParcelas1601(db, 1, 0, kIni, kFim);
    const QList<Linha1601> linhas = ConsultaTotais1601(db, op, 0, kIni, kFim, QDateTime());
    GravaDadosRegistro1601(db, op, 0, kIni, kFim, linhas, parcelas);
    // The same run again: the two register rows are replaced and stay two, while the audit trail
    // grows from two rows to four.
    GravaDadosRegistro1601(db, op, 0, kIni, kFim, linhas, parcelas);
    EXPECT_EQ(auditadas(), 4);
    EXPECT_EQ(gravadas().size(), 2);
    QSqlQuery q = db.exec(s("SELECT VALOR, COD_PART_IP, COD_PART_IT, USUARIO_PROC, MES_ANO"
                            " FROM NF_1601_DET WHERE TITULO = 202"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 60.00); // the parcel's value, not the paid one
    // The audit trail keeps the bare codes 5 and 3, where the register's rows carry F5 and I3.
    EXPECT_EQ(q.value(1).toInt(), 5);
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toInt(), 7);
    EXPECT_EQ(q.value(4).toString(), s("03/2026"));
}

TEST_F(Registro1601Db, RefusedRunsChangeNothing)
{
    // Each case sets one reason for refusal; mensagem is only the start of the expected text,
    // since a database error adds its own message after it.
    struct Caso {
        const char *nome;
        QDate fim;
        QList<Linha1601> linhas;
        const char *alterar;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"period across months",
         QDate(2026, 4, 2),
         {},
         "S",
         s("O período deve estar contido em um único mês")},
        {"institution and intermediary twice",
         kFim,
         {linha(1, "F5", 1), linha(2, "F5", 2), linha(1, "F5", 3)},
         "S",
         s("A filial 1 tem mais de uma linha da instituição financeira F5 com o intermediário "
           "(nenhum). Deixe uma só linha para o par.")},
        {"no alter right",
         kFim,
         {},
         "N",
         s("O usuário não tem permissão para alterar registros em \"Processamento\".")},
        // Branch 2's row already stored clashes: the delete of branch 1 is rolled back too.
        {"a row that cannot be written",
         kFim,
         {linha(2, "F9", 5)},
         "S",
         s("ERRO ao gravar os registros!\nMsg.Original: ")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Rows and right are set anew for each case. Without the new grant, the "N" of the third
        // case would also refuse the fourth before it reached the write.
        db.exec(s("DELETE FROM NF_1601"));
        linhaGravada(1, 1, "03/2026", "F9", 2);
        linhaGravada(1, 2, "03/2026", "F9", 3);
        grant(c.alterar);
        try {
            GravaDadosRegistro1601(db, op, 1, kIni, c.fim, c.linhas, {});
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(c.mensagem)) << e.message().toStdString();
        }
        // Checked after each refusal: both stored rows keep their totals and no audit row was
        // added.
        EXPECT_EQ(gravadas(), (QStringList{s("1/1 03/2026 F9 2.00"), s("1/2 03/2026 F9 3.00")}));
        EXPECT_EQ(auditadas(), 0);
    }
}

TEST_F(Registro1601Db, LeavingCellsPrefixesOnceAndMarksEdits)
{
    Linha1601 l = NovaLinha1601(op, 2, kIni, QDateTime());
    EXPECT_EQ(l.codDiv, 2);
    // A new row starts with "0" as its original institution, so the 5 typed below counts as a
    // change.
    EXPECT_EQ(l.codPartIpOrig, s("0"));
    EXPECT_EQ(l.editado, s("N"));
    l.codPartIp = s("5");
    l.codPartIt = s("3");
    // The second pass leaves the cells again without typing: F5 must not become FF5.
    for (int vez = 0; vez < 2; ++vez) {
        SaiInstituicao1601(l);
        SaiIntermediario1601(l);
    }
    EXPECT_EQ(l.codPartIp, s("F5"));
    EXPECT_EQ(l.codPartIt, s("I3"));
    EXPECT_EQ(l.editado, s("S"));

    Linha1601 calculada;
    // Total and original are equal, so leaving the cell is no edit.
    calculada.totVs = calculada.totVsOrig = 10.5;
    SaiTotal1601(calculada, Total1601::Vendas);
    EXPECT_EQ(calculada.editado, s("N"));
    calculada.totIssOrig = 0.0;
    // One cent away from the original is enough to mark the row.
    calculada.totIss = 0.01;
    SaiTotal1601(calculada, Total1601::Iss);
    EXPECT_EQ(calculada.editado, s("S"));
    Linha1601 aMao = NovaLinha1601(op, 1, kIni, QDateTime());
    // A zero typed into a row added by hand is still an edit, unlike a calculated total left as it
    // was.
    aMao.totOutros = 0.0;
    SaiTotal1601(aMao, Total1601::Outros);
    EXPECT_EQ(aMao.editado, s("S"));
}

} // namespace

TEST_F(Registro1601Db, TheMonthsParcelsAreReadByThePaymentDateAndTheirKeys)
{
    // A year of card settlements (invoice titles with their invoices and orders, and order
    // titles), ten a day, one in five in branch 2, and another company's rows in every big
    // table.
    db.exec(s("WITH RECURSIVE N (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3650)"
              " INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, DATA, VALOR)"
              " SELECT 1, CASE WHEN I % 5 = 0 THEN 2 ELSE 1 END, 10000 + I,"
              " CASE WHEN I % 4 = 0 THEN 'PV' ELSE 'NF' END, '1', ?, 50"
              " FROM N"),
            {QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
    // DT_PAGTO is only provisional here, the title's date, 1 January for all. The updates below
    // spread it over the year.
    db.exec(s("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
              " VR_PAR, SITUACAO, DT_PAGTO, VR_PAGO) SELECT COD_EMP, COD_DIV, TITULO, TIPO, SERIE,"
              " 1, DATA, 50, 'F', DATA, 50 FROM CR_TITULO WHERE COD_EMP = 1"));
    // Ten a day: each title paid on its own day of the year.
    QSqlQuery titulos = db.exec(s("SELECT TITULO FROM CR_TITULO WHERE COD_EMP = 1"));
    // The numbers are gathered first, so the titles have been read to the end before the updates
    // begin.
    QVariantList numeros;
    while (titulos.next())
        numeros << titulos.value(0);
    {
        // One transaction for the 3650 updates, instead of a commit for each.
        db::Transaction tx(db);
        for (const QVariant &n : std::as_const(numeros))
            db.exec(s("UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE COD_EMP = 1 AND TITULO = ?"),
                    {QDateTime(QDate(2026, 1, 1).addDays((n.toInt() - 10001) / 10), QTime(0, 0)),
                     n});
        tx.commit();
    }
    db.exec(s("INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO, SERIE,"
              " PARCELA, LOTE) SELECT COD_EMP, COD_DIV, TITULO, TIPO, SERIE, 1, TITULO"
              " FROM CR_PARCELAS WHERE COD_EMP = 1"));
    // Copies DT_PAGTO, so it has to come after the updates; before them each payment would fall on
    // 1 January. The title's number doubles as the settlement's, which keeps one settlement per
    // title.
    db.exec(s("INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG, VALOR_PAGO,"
              " DATA_PAGTO) SELECT COD_EMP, TITULO, 1, 10, 50, DT_PAGTO FROM CR_PARCELAS"
              " WHERE COD_EMP = 1"));
    // Selects by type alone, without a company, which holds only because company 1 is still the
    // only one with titles. It must stay ahead of FillAnotherCompany.
    db.exec(s("INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, VR_NF, FLAG)"
              " SELECT 1, COD_DIV, TITULO, TITULO, '1', 50, 'I' FROM CR_TITULO WHERE TIPO = 'NF'"));
    // Entry, invoice, order and title share one number, so each invoice title leads to the order
    // inserted next under that number. Order titles find theirs directly.
    db.exec(s("INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED) SELECT 1, COD_DIV,"
              " COD_LANC, COD_LANC FROM NF_LANC WHERE COD_EMP = 1"));
    db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, TIPO_MOVTO) SELECT 1, TITULO,"
              " COD_DIV, 9 FROM CR_TITULO WHERE COD_EMP = 1"));
    tarvo::testing::FillAnotherCompany(db);
    db::StatementRecorder gravador;
    // Attached only after the filling, so the recorded statements are those of the searches and
    // not the inserts.
    db.setStatementRecorder(&gravador);
    // March has 31 days of ten parcels, 310 in all, held by titles 10591 to 10900. Two of each ten
    // are in branch 2, which gives 62, and the other 248 are in branch 1.
    const std::pair<int, int> porFilial[] = {{0, 310}, {1, 248}, {2, 62}};
    for (const auto &[filial, parcelas] : porFilial) {
        const db::RowSet lidas = PesquisaParcelas1601(db, 1, filial, kIni, kFim);
        EXPECT_EQ(lidas.size(), parcelas) << filial;
        // With branch 0 both branches are expected, so the row check is skipped.
        for (qsizetype r = 0; filial != 0 && r < lidas.size(); ++r)
            EXPECT_EQ(lidas.value(r, s("COD_FIL")).toInt(), filial);
    }
    // The totals run both without and with a branch, so the plans of both forms are recorded and
    // checked.
    for (const int filial : {0, 1})
        EXPECT_FALSE(
            ConsultaTotais1601(db, op, filial, kIni, kFim, QDateTime(kFim, QTime(18, 0))).isEmpty())
            << filial;
    // Detached before the plan checks below use the same database.
    db.setStatementRecorder(nullptr);
    // At real size too, and at any size never analysed: the parcels by their payment date, each
    // one's title, settlement, invoice and order by its key, never the company's titles or
    // orders again for each parcel.
    for (const auto &scans :
         {tarvo::testing::ScansOfBigTables(db, gravador.statements()),
          tarvo::testing::ScansWhenFresh(db, gravador.statements()),
          tarvo::testing::ScansWhenFreshAtAnySize(db, gravador.statements(),
                                                  tarvo::testing::LargeTables()),
          tarvo::testing::ScansWhenFreshFromAnyKey(db, gravador.statements(),
                                                   tarvo::testing::LargeTables()),
          tarvo::testing::ScansWhenRestored(db, gravador.statements())})
        for (const tarvo::testing::PlanScan &scan : scans)
            ADD_FAILURE() << "reads " << scan.table.toStdString() << " whole ("
                          << scan.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(scan.sql).toStdString();
}
