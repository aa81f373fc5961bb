/*
 * Exercises the window that gathers card receipts for register 1601 and stores them by month. The
 * fixture seeds a chain from title to parcel, receipt and payment, which leads to an institution
 * and, for one title, through a sales order to an intermediary. A test sets the period, searches,
 * may add or edit lines by hand, and then processes them into NF_1601 and NF_1601_DET. Lines live
 * in the window until processing is confirmed, so the tests compare linhas() with what gravadas()
 * reads back from the table. The database clock, not the workstation's, is expected to stamp the
 * lines.
 */
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fuso_da_maquina.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "invoicing/invoicing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "taxbooks/taxbooks_schema.h"
#include "taxbooks/ui/frm_processamento_1601.h"
#include "taxbooks/ui/taxbooks_windows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::taxbooks;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Owns the form through a QPointer: if the form has already been destroyed the pointer is null and
// the delete has no effect.
struct Window {
    QPointer<TfrmProcessamento1601> form;
    explicit Window(db::Database &db) : form(new TfrmProcessamento1601(db)) { form->show(); }
    ~Window() { delete form.data(); }
    TfrmProcessamento1601 *operator->() const { return form.data(); }
};

// Company 1, branches 1 and 2; in March 2026 two card parcels of branch 1 through institution
// 5, one of them sold through intermediary 3.
struct TfrmProcessamento1601Test : ::testing::Test {
    // The seeded rows span menu, receivables, sales and tax tables, so the schemas of all these
    // modules have to be registered before the constructor runs its inserts.
    TestDatabase t{{app::registerAppSchema, receivables::registerReceivablesSchema,
                    commercial::registerCommercialSchema, sales::registerSalesSchema,
                    invoicing::registerInvoicingSchema, registerTaxbooksSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    TfrmProcessamento1601Test()
    {
        db::TRyApplicationContextUserData user;
        user.userCode = 7;
        user.companyCode = 1;
        user.nickname = s("FISCAL");
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        // The same system, menu 1 and item 5 appear in the menu row and in the grant below; they
        // must be changed together.
        db.exec(s("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO) VALUES"
                  " ('Obrigações Acessórias', 1, 5, 'Processamento')"));
        db.exec(s("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                  " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Obrigações Acessórias', 1, 5,"
                  " 'S', 'S', 'S')"));
        db.exec(s("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                  " VALUES (1, 7, 'Fiscal', 'FISCAL', 'N')"));
        for (int div : {1, 2})
            db.exec(s("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, ?, ?)"),
                    {div, s("Loja %1").arg(div)});
        db.exec(s("INSERT INTO TINSTITUICAO_FINANCEIRA (ID, RAZAO_SOCIAL) VALUES"
                  " (5, 'Adquirente Um'), (6, 'Adquirente Dois')"));
        db.exec(s("INSERT INTO VD_INTERMEDIARIOS_OPERACAO (ID, RAZAO_SOCIAL) VALUES"
                  " (3, 'Mercado Digital')"));
        // Payment form 10 points to institution 5. Both payments use it, which is why the expected
        // lines start with "F5".
        db.exec(s("INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, COD_INST_FINAN) VALUES"
                  " (1, 10, 'CARTAO', 5)"));
        // Movement type 9 points to intermediary 3, and order 202 below has that type. Title 202
        // of type "PV" carries the order's number and so ends up with "I3", while title 101 of
        // type "NF" has no order and gets no intermediary.
        db.exec(s("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, COD_INTER) VALUES"
                  " (1, 9, 'MARKETPLACE', 3)"));
        db.exec(s("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, TIPO_MOVTO) VALUES"
                  " (1, 202, 1, 9)"));
        const struct {
            int titulo;
            const char *tipo;
            double valor;
        } titulos[] = {{101, "NF", 100.00}, {202, "PV", 55.50}};
        int lote = 0;
        for (const auto &x : titulos) {
            // The day uses lote before it is increased: title 101 falls on 5 March with lot 1,
            // title 202 on 6 March with lot 2.
            const QDateTime dia(QDate(2026, 3, 5 + lote), QTime(0, 0));
            ++lote;
            db.exec(s("INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, DATA)"
                      " VALUES (1, 1, ?, ?, '1', ?)"),
                    {x.titulo, s(x.tipo), dia});
            db.exec(s("INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                      " DT_VECTO, VR_PAR, SITUACAO, DT_PAGTO, VR_PAGO) VALUES (1, 1, ?, ?, '1',"
                      " 1, ?, ?, 'F', ?, ?)"),
                    {x.titulo, s(x.tipo), dia, x.valor, dia, x.valor});
            // The lot ties a parcel to its payment. It must be equal in this insert and the next,
            // or the parcel has no institution to be found through.
            db.exec(s("INSERT INTO CR_RECEBIMENTO_PARCELAS (COD_EMP, COD_FIL, TITULO, TIPO,"
                      " SERIE, PARCELA, LOTE) VALUES (1, 1, ?, ?, '1', 1, ?)"),
                    {x.titulo, s(x.tipo), lote});
            db.exec(s("INSERT INTO CR_RECEBIMENTO_PAGTO (COD_EMP, LOTE, SEQ, COD_FPG,"
                      " VALOR_PAGO, DATA_PAGTO) VALUES (1, ?, 1, 10, ?, ?)"),
                    {lote, x.valor, dia.date()});
        }
    }
    // Clears the static user and company, which would otherwise leak into the next test.
    ~TfrmProcessamento1601Test() override { db::TRyApplicationContext::ResetForTesting(); }

    static void periodo(Window &w, const QDate &ini, const QDate &fim)
    {
        w->dtpIni->setDate(ini);
        w->dtpFim->setDate(fim);
    }
    QStringList gravadas()
    {
        // The order is fixed in the query so that the whole list can be compared at once.
        QSqlQuery q = db.exec(s("SELECT COD_DIV, MES_ANO, COD_PART_IP, COD_PART_IT, TOT_VS,"
                                " TOT_OUTROS, EDITADO, USUARIO_PROC FROM NF_1601"
                                " ORDER BY COD_DIV, COD_PART_IP, COD_PART_IT"));
        QStringList rows;
        while (q.next()) {
            QStringList r;
            // The bound of 8 and the positions 4 and 5 of the two totals follow the column list of
            // the query. A null becomes an empty piece between two spaces: the hand-made line
            // without intermediary and without other total reads "2 03/2026 F6  12.30  S FISCAL".
            for (int c = 0; c < 8; ++c)
                r << (q.value(c).isNull()  ? QString()
                      : (c == 4 || c == 5) ? QString::number(q.value(c).toDouble(), 'f', 2)
                                           : q.value(c).toString());
            rows << r.join(s(" "));
        }
        return rows;
    }
};

} // namespace

TEST_F(TfrmProcessamento1601Test, SearchListsTheParcelsAndTheTotalsAndFitsTheClerksScreen)
{
    registerTaxbooksWindows();
    EXPECT_TRUE(isFormClassRegistered(s("TfrmProcessamento1601")));
    Window w(db);
    EXPECT_EQ(w->windowTitle(), s(":: Processamento Registro 1601 - SPED FISCAL ::"));
    EXPECT_EQ(w->cbbfilial->itemText(0).left(4), s("000-"));
    // The "000-" entry plus the two seeded branches, so position 2 in this list is branch 2.
    EXPECT_EQ(w->cbbfilial->count(), 3);
    // The window opens on the current day, so tests on the March data have to set the period
    // themselves.
    EXPECT_EQ(w->dtpIni->date(), QDate::currentDate());

    periodo(w, QDate(2026, 3, 1), QDate(2026, 3, 31));
    w->btnBuscar->click();
    EXPECT_EQ(w->lbltotParcelas->text(), s("2"));
    // 100.00 plus 55.50. The label drops the trailing zero, unlike the grid cells, which show two
    // decimals as in "55,50".
    EXPECT_EQ(w->lbltot->text(), s("155,5"));
    EXPECT_EQ(w->wdbgrdR1601DET->rowCount(), 2);
    EXPECT_EQ(w->wdbgrdR1601DET->item(1, 2)->text(), s("Mercado Digital"));
    EXPECT_EQ(w->wdbgrdR1601DET->item(1, 9)->text(), s("55,50"));
    ASSERT_EQ(w->wdbgrdRegistro1601->rowCount(), 2);
    EXPECT_EQ(w->wdbgrdRegistro1601->item(0, 1)->text(), s("F5"));
    EXPECT_EQ(w->wdbgrdRegistro1601->item(1, 2)->text(), s("I3"));
    EXPECT_EQ(w->wdbgrdRegistro1601->item(0, 3)->text(), s("100,00"));
    tarvo::testing::expectFitsClerkScreens(w.form, s("frmProcessamento1601"));
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(s("\n")).toStdString();

    // The second search starts with the March lines still on screen; they must be gone along with
    // the message, not left beside an empty result.
    periodo(w, QDate(2026, 4, 1), QDate(2026, 4, 30));
    w->btnBuscar->click();
    EXPECT_EQ(boxes.texts(), QStringList{s("Pesquisa não retornou registros!")});
    EXPECT_EQ(w->wdbgrdRegistro1601->rowCount(), 0);
}

TEST_F(TfrmProcessamento1601Test, RowsAddedAndEditedByHandAreStoredWithTheMonth)
{
    Window w(db);
    periodo(w, QDate(2026, 3, 1), QDate(2026, 3, 31));
    w->btnBuscar->click();
    // The branch list is still on its first entry, which names no single branch, so the line is
    // refused and the two found lines stay as they were.
    w->btnAdicionar->click();
    EXPECT_EQ(boxes.texts(), QStringList{s("Selecione uma Filial para o cadastro")});
    EXPECT_EQ(w->linhas().size(), 2);

    w->cbbFilialSped->setCurrentIndex(2);
    w->btnAdicionar->click();
    ASSERT_EQ(w->linhas().size(), 3);
    EXPECT_EQ(w->linhas()[2].codDiv, 2);
    // The first pass finds no code and writes "6". The second writes "F6" if the line has taken a
    // code by then, or "6" once more if it is still empty. In either case the line has to end with
    // "F6".
    for (int vez = 0; vez < 2; ++vez)
        w->wdbgrdRegistro1601->item(2, 1)->setText(w->linhas()[2].codPartIp.isEmpty() ? s("6")
                                                                                      : s("F6"));
    // Typed with a decimal comma and read back as 12.30, so the cell's text has to be parsed in
    // the Brazilian format.
    w->wdbgrdRegistro1601->item(2, 3)->setText(s("12,30"));
    EXPECT_EQ(w->linhas()[2].codPartIp, s("F6"));
    EXPECT_EQ(w->linhas()[2].editado, s("S"));
    EXPECT_DOUBLE_EQ(w->linhas()[2].totVs.toDouble(), 12.30);
    // Writing the value the cell already had must not mark the line as edited; the flag follows a
    // real change and not the mere act of typing.
    w->wdbgrdRegistro1601->item(0, 3)->setText(s("100,00"));
    EXPECT_EQ(w->linhas()[0].editado, s("N"));

    boxes.clear();
    boxes.answerYes();
    w->btnProcessar->click();
    EXPECT_EQ(boxes.texts(),
              (QStringList{s("Caso haja dados processados no periodo escolhido, os mesmos serão "
                             "substituidos pelo novo processamento!\nDeseja continuar?"),
                           s("Registros processados com Sucesso! ")}));
    // The 55.50 sold through the intermediary is stored under the other total, and the 100.00
    // under the first one. The lines found by the search carry "N" and the one made by hand
    // carries "S".
    EXPECT_EQ(gravadas(), (QStringList{s("1 03/2026 F5  100.00 0.00 N FISCAL"),
                                       s("1 03/2026 F5 I3 0.00 55.50 N FISCAL"),
                                       s("2 03/2026 F6  12.30  S FISCAL")}));
    // One detail row for each parcel found; the line added by hand has no parcel behind it and
    // adds none.
    EXPECT_EQ(db.scalar(s("SELECT COUNT(*) FROM NF_1601_DET")).toInt(), 2);
}

// The register's rows, found or added by hand, are stamped by the server's clock, whatever
// zone the workstation runs in.
TEST_F(TfrmProcessamento1601Test, TheRowsAreStampedByTheServersClockWhateverTheMachinesZone)
{
    // The two instants lie twenty minutes either side of midnight at the turn of the month, where
    // a zone difference most easily changes the day and even the month of a stamp.
    const QDateTime relogios[] = {QDateTime(QDate(2026, 3, 31), QTime(23, 40)),
                                  QDateTime(QDate(2026, 4, 1), QTime(0, 20))};
    tarvo::testing::emCadaFusoERelogio(relogios, [&](const QDateTime &agora) {
        // Set before the window is built and searched, so that found and added lines alike take
        // this instant.
        db.setFixedClock(agora);
        Window w(db);
        periodo(w, QDate(2026, 3, 1), QDate(2026, 3, 31));
        w->btnBuscar->click();
        w->cbbFilialSped->setCurrentIndex(2);
        w->btnAdicionar->click();
        // Two lines found and one added by hand, so the loop below covers both origins.
        ASSERT_EQ(w->linhas().size(), 3);
        for (const Linha1601 &l : w->linhas())
            EXPECT_EQ(l.dtHrProd, agora);
    });
}

TEST_F(TfrmProcessamento1601Test, APeriodAcrossMonthsIsRefusedAndNothingIsStored)
{
    Window w(db);
    // The search accepts a period over two months and lists the parcels; the limit of one month
    // applies when processing.
    periodo(w, QDate(2026, 3, 1), QDate(2026, 4, 30));
    w->btnBuscar->click();
    ASSERT_EQ(w->linhas().size(), 2);
    boxes.answerYes();
    w->btnProcessar->click();
    // The confirmation comes first and the refusal after the Yes, so a single box here would mean
    // that one of the two steps was skipped.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, s("O período deve estar contido em um único mês"));
    EXPECT_TRUE(gravadas().isEmpty());

    boxes.clear();
    boxes.answerNo();
    // The period is now valid, so the answer No is the one thing that keeps the lines from being
    // stored. A single box shows that processing ended at the question.
    periodo(w, QDate(2026, 3, 1), QDate(2026, 3, 31));
    w->btnProcessar->click();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(gravadas().isEmpty());
}
