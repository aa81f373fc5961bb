/*
 * Checks the settling of consigned orders: a search fills cdsPedidos, ticked rows are handed to
 * one button, and that button settles or cancels depending on which radio button is on. Results
 * are read in three places: the model's rows, the recorded messages and the counts of stock
 * movements. One of the two seeded orders is built to fail, which shows that orders are processed
 * independently of one another.
 */
#include "commercial/ui/frm_baixa_consignado.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/tests/page_image.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Serves as the return date of both orders and as both ends of the search period. The window
// itself opens on today's date, which would not find them.
const QDate kRetorno(2026, 3, 20);

// Branches 1 MATRIZ and 2 FILIAL; movement type 5 is a consignment. Consigned orders of branch
// 1 returning on 20/03/2026: 700 (ALFA, 2 items, R$ 1.250,50) and 701 (BETA, 3 items, the last
// of a product the company does not have).
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.nickname = u"ANINHA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL) "
                "VALUES (1, 7, 'ANA', 'ANINHA', 'N')"_s);
        // Branch 2 is inserted before branch 1, so opening on branch 1 can't be a result of
        // insertion order.
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 2, 'FILIAL'), (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, DESCRICAO, CONSIGNACAO) VALUES"
                " (1, 5, 'CONSIGNACAO', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 101, 'ARROZ', 'FD'), (1, 102, 'FEIJAO', 'PC')"_s);
        // The spaces around ALFA are needed by the test of the trimmed trade name.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA) VALUES"
                " (1, 10, 'ALFA COMERCIO DE ALIMENTOS LTDA', ' ALFA '),"
                " (1, 11, 'BETA MERCEARIA LTDA', 'BETA')"_s);
        // Both orders are due at 09:00, not midnight, so a search from 20/03 to 20/03 finds them
        // only if the final date covers the whole day.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, TIPO_MOVTO, "
                "DT_ENTREGA, SITUACAO, VR_PEDIDO) VALUES (1, 700, 1, 10, 5, ?, 'A', 1250.5),"
                " (1, 701, 1, 11, 5, ?, 'A', 80)"_s,
                {QDateTime(kRetorno, QTime(9, 0)), QDateTime(kRetorno, QTime(9, 0))});
        // Product 999 is missing from CE_PRODUTOS and comes last in order 701, after two items
        // that could be moved. A failure there has to undo the first two as well.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD) VALUES"
                " (1, 700, 1, '101', 'FD', 2), (1, 700, 2, '102', 'PC', 1),"
                " (1, 701, 1, '101', 'FD', 1), (1, 701, 2, '102', 'PC', 1),"
                " (1, 701, 3, '999', 'UN', 1)"_s);
    }
    // Windows from janela() have no parent and most tests leave them open, so they are closed here
    // and pending deletions are run while the database still exists.
    ~Fixture()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a window with its period set to the seeded date but without searching. The QPointer
    // turns null if the window is destroyed; it does not own it.
    QPointer<TfrmBaixaConsignado> janela()
    {
        QPointer<TfrmBaixaConsignado> w = new TfrmBaixaConsignado(db, nullptr);
        w->show();
        w->dtpDataInicial->setDate(kRetorno);
        w->dtpDataFinal->setDate(kRetorno);
        return w;
    }

    // Gives each row as its cells joined by "|", for example "N|700|...". The tick column has a
    // check state instead of text and is written as S or N. Columns hidden in the grid are
    // included, since the model is read.
    static QStringList linhas(TfrmBaixaConsignado *w)
    {
        QStringList out;
        QStandardItemModel *m = w->cdsPedidos;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int c = 0; c < m->columnCount(); ++c)
                celulas << (c == TfrmBaixaConsignado::ColMarcado
                                ? (m->item(r, c)->checkState() == Qt::Checked ? u"S"_s : u"N"_s)
                                : m->item(r, c)->text());
            out << celulas.join(u'|');
        }
        return out;
    }
    // Ticks the row in the model, which is what the action button reads. Rows are replaced when
    // the list reloads, so ticks must be set after the search.
    static void marca(TfrmBaixaConsignado *w, int row)
    {
        w->cdsPedidos->item(row, TfrmBaixaConsignado::ColMarcado)->setCheckState(Qt::Checked);
    }
    // Counts movements of one type over all orders: settling writes E and cancelling writes S, one
    // per item.
    int movimentos(const QString &tipo)
    {
        return db
            .scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = ?"_s, {tipo})
            .toInt();
    }
};

} // namespace

TEST(TfrmBaixaConsignado, OpensOnBranchOneUnsettledAndToday)
{
    Fixture f;
    // Built directly and not through janela(), which would overwrite the default dates checked
    // here.
    QPointer<TfrmBaixaConsignado> w = new TfrmBaixaConsignado(f.db, nullptr);
    EXPECT_EQ(w->windowTitle(), u":: Baixa dos Pedidos ::"_s);
    EXPECT_EQ(w->cbbFilial->currentData().toInt(), 1);
    EXPECT_TRUE(w->rdbNaoBaixados->isChecked());
    EXPECT_EQ(w->btnAcao->text(), u"Baixar Pedidos"_s);
    EXPECT_EQ(w->dtpDataInicial->date(), QDate::currentDate());
    EXPECT_TRUE(w->grdPedidos->isColumnHidden(TfrmBaixaConsignado::ColPedOriginal));
    delete w;
}

TEST(TfrmBaixaConsignado, ActionBeforeAnySearchIsRefused)
{
    Fixture f;
    QPointer<TfrmBaixaConsignado> w = f.janela();
    // janela() has not searched, so there is nothing to act on and the button answers with a
    // message instead of doing nothing.
    w->btnAcao->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Os dados ainda não foram carregados"_s});
    EXPECT_EQ(f.movimentos(u"E"_s), 0);
}

TEST(TfrmBaixaConsignado, SearchChecksAreShownTogether)
{
    Fixture f;
    QPointer<TfrmBaixaConsignado> w = f.janela();
    struct Caso {
        QString de, ate;
        QDate ini;
        QString mensagem;
    } casos[] = {
        // "Até:" empty reads 0, below "De:".
        {u"5"_s, QString(), kRetorno, u"Pedido inicial maior que o pedido final.\n"_s},
        {u"9"_s, u"3"_s, kRetorno.addDays(1),
         u"Pedido inicial maior que o pedido final.\nData inicial maior que a data final.\n"_s},
        {QString(), QString(), kRetorno.addDays(1), u"Data inicial maior que a data final.\n"_s},
    };
    // The final date stays at 20/03, so an initial date one day later is what makes it invalid,
    // while equal dates pass. In the third case both order numbers are empty, read as 0, and 0 is
    // not above 0. When both checks fail their texts share one box, orders first, and no rows are
    // loaded.
    for (const Caso &c : casos) {
        f.boxes.clear();
        w->edtPedidoDe->setText(c.de);
        w->edtPedidoAte->setText(c.ate);
        w->dtpDataInicial->setDate(c.ini);
        w->btnPesquisar->click();
        EXPECT_EQ(f.boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(w->cdsPedidos->rowCount(), 0);
    }
}

TEST(TfrmBaixaConsignado, SettlesTheTickedOrdersListsTheFailedOneAndCancels)
{
    Fixture f;
    QPointer<TfrmBaixaConsignado> w = f.janela();
    w->btnPesquisar->click();
    EXPECT_EQ(Fixture::linhas(w),
              (QStringList{u"N|700|ALFA COMERCIO DE ALIMENTOS LTDA|1.250,50|20/03/2026|700"_s,
                           u"N|701|BETA MERCEARIA LTDA|80,00|20/03/2026|701"_s}));
    Fixture::marca(w, 0);
    Fixture::marca(w, 1);
    w->btnAcao->click();
    ASSERT_EQ(f.boxes.count(), 1);
    // The start of the text is compared because the reason that follows the order number is not
    // fixed by this test.
    EXPECT_TRUE(
        f.boxes.last().text.startsWith(u"Os pedidos abaixo não foram processados:\nPedido 701: "_s))
        << f.boxes.last().text.toStdString();
    // Two movements are the two items of order 700. If 701 had kept its first two items before
    // failing on the third, there would be four.
    EXPECT_EQ(f.movimentos(u"E"_s), 2);
    // 701 stays to settle; 700 moved to "Baixados", where the button cancels.
    EXPECT_EQ(Fixture::linhas(w), QStringList{u"N|701|BETA MERCEARIA LTDA|80,00|20/03/2026|701"_s});
    // Changing the radio button reloads the list by itself, with no click on the search button,
    // and changes what the action button does.
    w->rdbBaixados->setChecked(true);
    EXPECT_EQ(w->btnAcao->text(), u"Cancelar Baixas Pedidos"_s);
    ASSERT_EQ(Fixture::linhas(w).size(), 1);
    EXPECT_TRUE(Fixture::linhas(w)[0].startsWith(u"N|700|"_s));
    Fixture::marca(w, 0);
    f.boxes.clear();
    w->btnAcao->click();
    EXPECT_TRUE(f.boxes.empty());
    // Cancelling writes two opposite movements, one for each item of 700, and the order then
    // leaves the list of settled ones.
    EXPECT_EQ(f.movimentos(u"S"_s), 2);
    EXPECT_EQ(w->cdsPedidos->rowCount(), 0);
}

TEST(TfrmBaixaConsignado, CustomerCodeShowsTheTrimmedTradeName)
{
    Fixture f;
    QPointer<TfrmBaixaConsignado> w = f.janela();
    w->edtCodCli->setText(u"10"_s);
    // Called directly because setting the text doesn't move the focus out of the field. It also
    // has to clear the name when the code is emptied, as checked at the end.
    w->edtCodCliExit();
    EXPECT_EQ(w->edtNomeCliente->text(), u"ALFA"_s);
    w->btnPesquisar->click();
    // The customer code also narrows the search: both orders fall on the date, but just 700
    // belongs to customer 10.
    EXPECT_EQ(w->cdsPedidos->rowCount(), 1);
    w->edtCodCli->clear();
    w->edtCodCliExit();
    EXPECT_TRUE(w->edtNomeCliente->text().isEmpty());
}

TEST(TfrmBaixaConsignado, Picture)
{
    Fixture f;
    QPointer<TfrmBaixaConsignado> w = f.janela();
    // A fixed size keeps the picture comparable between runs, and the row is ticked after the
    // search because searching loads rows unticked.
    w->resize(1280, 720);
    w->btnPesquisar->click();
    Fixture::marca(w, 0);
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"frm_baixa_consignado"_s);
}
