#include "framework/core/dates.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/statement_plans.h"
#include "framework/ui/form_registry.h"
#include "purchasing/historico_compras_produto.h"
#include "purchasing/tests/purchasing_fixture.h"
#include "purchasing/ui/frm_cons_hist_comp_forn.h"
#include "purchasing/ui/consultas_compras.h"
#include "purchasing/ui/frm_cons_hist_comp_prod.h"
#include "purchasing/ui/frm_ped_compra.h"
#include "purchasing/ui/purchasing_windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::purchasing;
using namespace Qt::StringLiterals;

namespace {

// Orders of December 2026: 1 of supplier 10 with two lines of product 7 on the 18th at 15:00,
// 2 of supplier 20 approved on the 5th, 3 of supplier 10 on the 19th (after the period).
struct History : tarvo::purchasing::testing::PurchasingFixture {
    tarvo::testing::ScriptedMessages boxes;

    History()
    {
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, ATIVO) VALUES "
                "(1, 20, 'OUTRO', 'S')"_s);
        const QList<std::tuple<int, int, QDateTime, const char *, double>> pedidos{
            {1, 10, QDateTime(QDate(2026, 12, 18), QTime(15, 0)), "A", 100},
            {2, 20, QDateTime(QDate(2026, 12, 5), QTime(8, 0)), "P", 250.5},
            {3, 10, QDateTime(QDate(2026, 12, 19), QTime(0, 0, 1)), "A", 40}};
        for (const auto &[numero, forn, data, situacao, valor] : pedidos)
            db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, "
                    "COD_COMPRADOR, SITUACAO) VALUES (1, ?, ?, ?, ?, 1, ?)"_s,
                    {numero, data, valor, forn, QLatin1String(situacao)});
        for (const auto &[pedido, item, prod] :
             QList<std::tuple<int, int, const char *>>{{1, 1, "7"}, {1, 2, "7"}, {2, 1, "8"}})
            db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, "
                    "UNID, QTD, SITUACAO) VALUES (1, ?, ?, ?, 'PRODUTO', 'UN', 1, 'A')"_s,
                    {pedido, item, QLatin1String(prod)});
        db::TRyApplicationContext::SetConnections(&db);
    }
    ~History() { db::TRyApplicationContext::SetConnections(nullptr); }

    static QList<int> numeros(db::Dataset &d)
    {
        QList<int> n;
        for (d.First(); !d.Eof(); d.Next())
            n << d.FieldByName(u"COD_PED"_s).AsInteger();
        return n;
    }
};

TEST(SupplierPurchaseHistory, FiltersPeriodTotalAndItems)
{
    History f;
    TfrmConsHistCompForn w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmConsHistCompForn"_s);
    EXPECT_EQ(w.windowTitle(), u":: Consulta Histórico de Compras por Fornecedor ::"_s);
    w.mskDtIni->setText(u"01/12/26"_s);
    w.mskDtFim->setText(u"18/12/26"_s);
    ASSERT_TRUE(w.actLocalizarExecute());
    // Newest first; the order of the end date at 15:00 is listed.
    EXPECT_EQ(History::numeros(w.pedidos()), (QList<int>{1, 2}));
    EXPECT_EQ(w.lblTotal->text(), u"350,50"_s);
    w.pedidos().First();
    EXPECT_EQ(w.itens().RecordCount(), 2);
    w.pedidos().Next();
    EXPECT_EQ(w.itens().RecordCount(), 1);

    struct Caso {
        int fornecedor, produto;
        QString situacao;
        QList<int> pedidos;
    };
    for (const Caso &c :
         {Caso{10, 0, u"TODOS"_s, {1}}, Caso{10, 7, u"TODOS"_s, {1}}, Caso{0, 7, u"TODOS"_s, {1}},
          Caso{0, 0, u"APROVADO"_s, {2}}, Caso{20, 7, u"TODOS"_s, {}}}) {
        w.escolheFornecedor(c.fornecedor, c.fornecedor ? u"F"_s : QString());
        w.escolheProduto(c.produto, c.produto ? u"P"_s : QString());
        w.cbbSituacao->setCurrentIndex(w.cbbSituacao->findText(c.situacao));
        w.actLocalizarExecute();
        EXPECT_EQ(History::numeros(w.pedidos()), c.pedidos) << c.fornecedor << " " << c.produto;
    }
    EXPECT_EQ(f.boxes.texts().last(), u"Pedido não encontrado neste intervalo de datas"_s);
    EXPECT_EQ(w.lblTotal->text(), u"0,00"_s);
}

TEST(SupplierPurchaseHistory, PeriodRequiredAndDoubleClickOpensTheOrder)
{
    History f;
    TfrmConsHistCompForn w(f.db);
    EXPECT_FALSE(w.actLocalizarExecute());
    EXPECT_FALSE(f.boxes.empty());
    w.mskDtIni->setText(u"01/12/26"_s);
    w.mskDtFim->setText(u"31/12/26"_s);
    ASSERT_TRUE(w.actLocalizarExecute());
    ASSERT_TRUE(w.pedidos().Locate(u"COD_PED"_s, 2));
    QPointer<QWidget> janela = w.dbGridMainSupDblClick();
    ASSERT_TRUE(janela);
    auto *ordem = qobject_cast<TfrmPed_Compra *>(janela.data());
    ASSERT_NE(ordem, nullptr);
    EXPECT_EQ(ordem->modulo().adodtsPed_Compra.FieldByName(u"COD_PED"_s).AsInteger(), 2);
    delete janela.data();
}

TEST(SupplierPurchaseHistory, OpensFromTheOrderOnItsSupplierAndDate)
{
    History f;
    registerPurchasingWindows();
    QPointer<QWidget> janela = AbrePedidoCompra(f.db, 1, 1);
    auto *ordem = qobject_cast<TfrmPed_Compra *>(janela.data());
    ASSERT_NE(ordem, nullptr);
    EXPECT_EQ(ordem->btnHistForn->toolTip(), u"Hitórico de Compras por Fornecedor em Divergente"_s);
    for (const QString &semFornecedor : {QString(), u"0"_s}) {
        ordem->dbeCodForn->setText(semFornecedor);
        EXPECT_EQ(ordem->btnHistFornClick(), nullptr);
    }
    ordem->dbeCodForn->setText(u"10"_s);
    QPointer<QWidget> aberta = ordem->btnHistFornClick();
    auto *historico = qobject_cast<TfrmConsHistCompForn *>(aberta.data());
    ASSERT_NE(historico, nullptr);
    // Supplier 10 fixed, every status, from the order's day to today (the 18th): order 1 only.
    EXPECT_EQ(historico->edtFornecedor->text(), u"FORNECEDOR"_s);
    EXPECT_FALSE(historico->edtFornecedor->isEnabled());
    EXPECT_FALSE(historico->btnCancForn->isEnabled());
    EXPECT_EQ(historico->cbbSituacao->currentIndex(), 0);
    EXPECT_EQ(historico->mskDtIni->text(), u"18/12/26"_s);
    EXPECT_EQ(historico->mskDtFim->text(), u"18/12/26"_s);
    EXPECT_EQ(History::numeros(historico->pedidos()), (QList<int>{1}));
    // A second click reuses the open window.
    EXPECT_EQ(ordem->btnHistFornClick(), aberta.data());
    delete aberta.data();
    delete janela.data();
}

TEST(SupplierPurchaseHistory, OpensFromItsMenuRow)
{
    History f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmConsHistCompForn"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Consulta Histórico de Compras por Fornecedor ::"_s);
}

TEST(ProductPurchaseHistory, LinesOfTheProductThroughTheWholeFinalDay)
{
    History f;
    // Orders 4 and 5 on the final day at midnight and at 23:59:59, order 6 at midnight of the
    // day after; none has a payment term (order 1 neither).
    for (const auto &[pedido, data] :
         QList<std::pair<int, QDateTime>>{{4, QDateTime(QDate(2026, 12, 19), QTime(0, 0))},
                                          {5, QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59))},
                                          {6, QDateTime(QDate(2026, 12, 20), QTime(0, 0))}}) {
        f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, "
                  "COD_COMPRADOR, SITUACAO) VALUES (1, ?, ?, 10, 10, 1, 'A')"_s,
                  {pedido, data});
        f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, "
                  "QTD, VR_UNIT, SITUACAO) VALUES (1, ?, 1, '7', 'PRODUTO', 'UN', 3, 1.5, 'A')"_s,
                  {pedido});
    }
    f.db.exec(u"UPDATE CC_PEDIDO SET COD_CPG = 3 WHERE COD_PED IN (2, 3)"_s);
    TfrmConsHistCompProd w(f.db);
    w.resize(1280, 720);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmConsHistCompProd"_s);
    EXPECT_FALSE(w.dbGridMainInf->isVisible());
    EXPECT_FALSE(w.actLocalizarExecute());
    w.mskDtIni->setText(u"01/12/26"_s);
    w.mskDtFim->setText(u"19/12/26"_s);
    w.escolheProduto(7, u"PRODUTO"_s);
    ASSERT_TRUE(w.actLocalizarExecute());
    // The final day's orders whatever their time, not the day after's; order 3 has no line of
    // the product; order 1 shows its two lines.
    EXPECT_EQ(History::numeros(w.linhas()), (QList<int>{5, 4, 1, 1}));
    // Without a product every line, but only orders with a payment term.
    w.escolheProduto(0, {});
    w.actLocalizarExecute();
    EXPECT_EQ(History::numeros(w.linhas()), (QList<int>{2}));
    ASSERT_FALSE(w.linhas().IsEmpty());
    QPointer<QWidget> janela = w.dbGridMainSupDblClick();
    ASSERT_TRUE(janela);
    delete janela.data();
}

// The grid's rows, read by keys, are the rows and values the one joined statement read: orders
// on both edges of the period and just outside them, lines written out of their items' order,
// an order without a payment term, one whose buyer is gone, another company's order.
TEST(ProductPurchaseHistory, TheRowsAreTheJoinedReadsRows)
{
    History f;
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, ATIVO) VALUES "
              "(2, 10, 'DA EMPRESA 2', 'S')"_s);
    f.db.exec(u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME) VALUES (2, 1, 'B')"_s);
    const QList<std::tuple<int, int, QDateTime, int, QVariant>> pedidos{
        {4, 1, QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)), 1, 3},
        {5, 1, QDateTime(QDate(2026, 12, 1), QTime(0, 0)), 1, 3},
        {6, 1, QDateTime(QDate(2026, 12, 18), QTime(23, 59, 59)), 1, QVariant()},
        {7, 1, QDateTime(QDate(2026, 12, 19), QTime(0, 0)), 1, 3},
        {8, 1, QDateTime(QDate(2026, 12, 10), QTime(9, 0)), 99, 3},
        {9, 2, QDateTime(QDate(2026, 12, 10), QTime(9, 0)), 1, 3}};
    for (const auto &[numero, empresa, data, comprador, condicao] : pedidos)
        f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, "
                  "COD_COMPRADOR, COD_CPG, SITUACAO, GERADO_XML) VALUES (?, ?, ?, 12.345, 10, ?, "
                  "?, 'A', 'S')"_s,
                  {empresa, numero, data, comprador, condicao});
    f.db.exec(u"UPDATE CC_PEDIDO SET COD_CPG = 4 WHERE COD_PED = 2"_s);
    f.db.exec(u"UPDATE CC_PEDIDO SET COD_CPG = 3 WHERE COD_PED = 1"_s);
    const QList<std::tuple<int, int, int, const char *>> linhas{
        {4, 1, 1, "7"}, {5, 1, 3, "7"}, {5, 1, 1, "7"}, {5, 1, 2, "8"},
        {6, 1, 1, "7"}, {7, 1, 1, "7"}, {8, 1, 1, "7"}, {9, 2, 1, "7"}};
    for (const auto &[pedido, empresa, item, prod] : linhas)
        f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, "
                  "QTD, VR_UNIT, SITUACAO) VALUES (?, ?, ?, ?, 'PRODUTO', 'UN', ?, ?, 'A')"_s,
                  {empresa, pedido, item, QLatin1String(prod), 1.5 * item, 1.2345678901 * item});
    TfrmConsHistCompProd w(f.db);
    struct Caso {
        int produto;
        QString inicio, fim;
        int linhas;
    };
    for (const Caso &c :
         {Caso{0, u"01/12/26"_s, u"18/12/26"_s, 6}, Caso{7, u"01/12/26"_s, u"18/12/26"_s, 5},
          Caso{8, u"01/12/26"_s, u"18/12/26"_s, 2}, Caso{7, u"18/12/26"_s, u"18/12/26"_s, 3},
          Caso{0, u"19/12/26"_s, u"19/12/26"_s, 1}}) {
        SCOPED_TRACE(QStringLiteral("%1 %2-%3").arg(c.produto).arg(c.inicio, c.fim).toStdString());
        w.mskDtIni->setText(c.inicio);
        w.mskDtFim->setText(c.fim);
        w.escolheProduto(c.produto, c.produto ? u"P"_s : QString());
        ASSERT_TRUE(w.actLocalizarExecute());
        // The joined read the grid was opened with before.
        db::Dataset junto(f.db);
        junto.setSql(u"SELECT P.*, C.NOME, F.FANTASIA AS FORNECEDOR, G.DESCRICAO AS DESC_CPG, "
                     "I.VR_UNIT, I.QTD FROM CC_PEDIDO P "
                     "JOIN CC_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED "
                     "JOIN CC_COMPRADOR C ON C.COD_EMP = P.COD_EMP "
                     "AND C.COD_COMPRADOR = P.COD_COMPRADOR "
                     "JOIN TFORNECEDOR F ON F.COD_EMP = P.COD_EMP AND F.COD_FORN = P.COD_FORN "_s +
                     (c.produto ? u"LEFT JOIN"_s : u"JOIN"_s) +
                     u" TCPG G ON G.COD_EMP = P.COD_EMP AND G.COD_PAGTO = P.COD_CPG "
                     "WHERE P.COD_EMP = ? AND P.DATA >= ? AND P.DATA < ?"_s +
                     (c.produto ? u" AND I.COD_PROD = ?"_s : QString()) +
                     u" ORDER BY P.DATA DESC, P.COD_PED DESC, I.ITEM"_s);
        QVariantList valores{1, QDateTime(*lerDataBR(c.inicio), QTime(0, 0)),
                             QDateTime(lerDataBR(c.fim)->addDays(1), QTime(0, 0))};
        if (c.produto)
            valores << QString::number(c.produto);
        junto.setParams(valores);
        junto.Open();
        db::Dataset &grade = w.linhas();
        ASSERT_EQ(junto.RecordCount(), c.linhas);
        ASSERT_EQ(grade.RecordCount(), c.linhas);
        QStringList nomes;
        for (int i = 0; i < grade.FieldCount(); ++i)
            if (!grade.Fields(i).Calculated())
                nomes << grade.Fields(i).FieldName();
        ASSERT_EQ(nomes, junto.fieldNames());
        for (const QString &nome : nomes) {
            EXPECT_EQ(grade.FieldByName(nome).DataType(), junto.FieldByName(nome).DataType())
                << nome.toStdString();
            EXPECT_EQ(grade.FieldByName(nome).Scale(), junto.FieldByName(nome).Scale())
                << nome.toStdString();
            // SQLite's driver gives a renamed text no length: the grid's is its column's, as
            // PostgreSQL's driver gives it.
            if (junto.FieldByName(nome).Size() != 0) {
                EXPECT_EQ(grade.FieldByName(nome).Size(), junto.FieldByName(nome).Size())
                    << nome.toStdString();
            }
        }
        for (grade.First(), junto.First(); !junto.Eof(); grade.Next(), junto.Next())
            for (const QString &nome : nomes)
                EXPECT_EQ(grade.FieldByName(nome).Value(), junto.FieldByName(nome).Value())
                    << nome.toStdString() << " " << junto.FieldByName(u"COD_PED"_s).AsInteger();
    }
}

TEST(ProductPurchaseHistory, OpensFromItsMenuRow)
{
    History f;
    registerPurchasingWindows();
    std::unique_ptr<QWidget> form(CriaFormPorNome(u"TfrmConsHistCompProd"_s));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u":: Consulta Sugestão de Compras por Produto ::"_s);
}

// Opened, both history windows show their grids' column titles and no row, though the company
// has orders; the first search lists them.
TEST(PurchaseHistory, TheGridsAreTitledBeforeTheFirstSearch)
{
    History f;
    const auto titulos = [](const QTableView *grade) {
        QStringList t;
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (!grade->isColumnHidden(c))
                t << grade->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    TfrmConsHistCompForn forn(f.db);
    TfrmConsHistCompProd prod(f.db);
    const struct {
        TfrmTempGridToGrid *w;
        QTableView *grade;
        QStringList esperados;
    } casos[] = {
        {&forn, forn.dbGridMainSup,
         {u"Pedido"_s, u"Data"_s, u"Valor Total"_s, u"Comprador"_s, u"Situação"_s,
          u"Prev.Entrega"_s, u"Autorizador"_s, u"Dt/Hora Autorização"_s}},
        {&forn, forn.dbGridMainInf,
         {u"Item"_s, u"Pedido"_s, u"Descrição"_s, u"Unid."_s, u"Vr. Unit."_s, u"Vt. Total"_s,
          u"Situação"_s, u"Observação"_s, u"QTD"_s}},
        {&prod, prod.dbGridMainSup,
         {u"Pedido"_s, u"Fornecedor"_s, u"Cond.Pagamento"_s, u"Data"_s, u"Vr. Unit"_s,
          u"Situação"_s, u"VALOR"_s, u"QTD"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.w->objectName().toStdString() + "." + c.grade->objectName().toStdString());
        c.w->resize(1280, 720);
        c.w->show();
        ASSERT_NE(c.grade->model(), nullptr);
        QStringList vistos = titulos(c.grade);
        QStringList esperados = c.esperados;
        vistos.sort();
        esperados.sort();
        EXPECT_EQ(vistos, esperados);
        EXPECT_EQ(c.grade->model()->rowCount(), 0);
    }
    forn.mskDtIni->setText(u"01/12/26"_s);
    forn.mskDtFim->setText(u"18/12/26"_s);
    ASSERT_TRUE(forn.actLocalizarExecute());
    EXPECT_GT(forn.dbGridMainSup->model()->rowCount(), 0);
}

} // namespace

namespace {

// `umaVez`: nor the company's rows once, on a database never analysed.
void semLeiturasInteiras(db::Database &db, const std::vector<db::RecordedStatement> &lidos,
                         bool umaVez = false)
{
    std::vector<std::vector<tarvo::testing::PlanScan>> achados{
        tarvo::testing::ScansOfBigTables(db, lidos),
        tarvo::testing::ScansPerRowWhenFresh(db, lidos)};
    if (umaVez)
        achados.push_back(tarvo::testing::ScansWhenFresh(db, lidos));
    for (const auto &scans : achados)
        for (const tarvo::testing::PlanScan &s : scans)
            ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql, 4000).toStdString();
}

} // namespace

// Under the statement-plan guard, with another company's years of orders: the supplier's
// history reads the period's orders by their date and, with a product, looks up each order's
// lines by its key, also on a database never analysed.
TEST(PurchaseHistory, SupplierHistoryReadsThePeriodsOrdersAndTheirLinesByKey)
{
    History f;
    tarvo::testing::FillAnotherCompany(f.db);
    TfrmConsHistCompForn forn(f.db);
    forn.mskDtIni->setText(u"01/12/26"_s);
    forn.mskDtFim->setText(u"18/12/26"_s);
    for (const int produto : {0, 7}) {
        SCOPED_TRACE(produto);
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        forn.escolheProduto(produto, produto ? u"P"_s : QString());
        EXPECT_TRUE(forn.actLocalizarExecute());
        f.db.setStatementRecorder(nullptr);
        EXPECT_EQ(History::numeros(forn.pedidos()), produto ? QList<int>({1}) : QList<int>({1, 2}));
        std::vector<db::RecordedStatement> pedidos;
        for (const db::RecordedStatement &s : gravador.statements())
            if (s.sql.contains(u"FROM CC_PEDIDO P"_s))
                pedidos.push_back(s);
        ASSERT_FALSE(pedidos.empty());
        semLeiturasInteiras(f.db, pedidos);
    }
}

// An order's line whose product is kept as a text that is no code lists with its own text, on
// both engines.
TEST(PurchaseHistory, ALineOfATextCodeListsWithItsText)
{
    History f;
    f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, UNID, QTD,"
              " SITUACAO) VALUES (1, 2, 2, 'ABC', 'AVULSO', 'UN', 1, 'A')"_s);
    TfrmConsHistCompForn w(f.db);
    w.mskDtIni->setText(u"05/12/26"_s);
    w.mskDtFim->setText(u"05/12/26"_s);
    ASSERT_TRUE(w.actLocalizarExecute());
    ASSERT_EQ(History::numeros(w.pedidos()), QList<int>{2});
    w.pedidos().First();
    ASSERT_EQ(w.itens().RecordCount(), 2);
    QStringList codigos;
    for (w.itens().First(); !w.itens().Eof(); w.itens().Next())
        codigos << w.itens().FieldByName(u"COD_PROD_EXIB"_s).AsString().trimmed();
    EXPECT_EQ(codigos, (QStringList{u"8"_s, u"ABC"_s}));
}

// Under the statement-plan guard, with another company's years of orders: the product's history
// reads the period's orders by their date and their lines by the orders' keys, or the product's
// lines by its index and their orders by their keys, also on a database never analysed, where a
// list of hundreds of orders seems to narrow nothing.
TEST(PurchaseHistory, ProductHistoryReadsThePeriodsOrdersAndTheirLinesByKey)
{
    History f;
    tarvo::testing::FillAnotherCompany(f.db);
    {
        // 300 orders more on the 10th, of a line of product 9 each.
        db::Transaction tx(f.db);
        for (int numero = 1001; numero <= 1300; ++numero) {
            f.db.exec(u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, "
                      "COD_COMPRADOR, SITUACAO) VALUES (1, ?, ?, 10, 10, 1, 'A')"_s,
                      {numero, QDateTime(QDate(2026, 12, 10), QTime(9, 0))});
            f.db.exec(u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, "
                      "UNID, QTD, SITUACAO) VALUES (1, ?, 1, '9', 'PRODUTO', 'UN', 1, 'A')"_s,
                      {numero});
        }
        tx.commit();
    }
    f.db.exec(u"UPDATE CC_PEDIDO SET COD_CPG = 3 WHERE COD_EMP = 1"_s);
    TfrmConsHistCompProd prod(f.db);
    prod.mskDtIni->setText(u"01/12/26"_s);
    prod.mskDtFim->setText(u"18/12/26"_s);
    for (const int produto : {0, 7}) {
        SCOPED_TRACE(produto);
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        prod.escolheProduto(produto, produto ? u"P"_s : QString());
        EXPECT_TRUE(prod.actLocalizarExecute());
        f.db.setStatementRecorder(nullptr);
        const QList<int> numeros = History::numeros(prod.linhas());
        EXPECT_EQ(numeros.size(), produto ? 2 : 303);
        EXPECT_EQ(numeros.mid(0, 3), produto ? QList<int>({1, 1}) : QList<int>({1, 1, 1300}));
        EXPECT_EQ(numeros.last(), produto ? 1 : 2);
        ASSERT_FALSE(gravador.statements().empty());
        semLeiturasInteiras(f.db, gravador.statements(), true);
    }
}

// A new company's first months: 300 orders of 3 lines from 200 suppliers and 5 buyers, the
// tables a few pages and never analysed. The product's history, with and without a product and
// planned also as the plan PostgreSQL keeps for a prepared statement after its fifth run, reads
// each order's buyer, supplier and term by their keys, never the company's rows of them again
// for each order.
TEST(PurchaseHistory, TheReusedPlanOfASmallCompanyReadsEachOrdersNamesByTheirKeys)
{
    History f;
    {
        db::Transaction tx(f.db);
        const QString n = u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N "
                          "WHERE X < 900) "_s;
        f.db.exec(n + u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA, ATIVO) SELECT 1, "
                      "X + 100, 'FORNECEDOR ' || X, 'S' FROM N WHERE X <= 200"_s);
        f.db.exec(n + u"INSERT INTO CC_COMPRADOR (COD_EMP, COD_COMPRADOR, NOME) SELECT 1, X + 10, "
                      "'COMPRADOR ' || X FROM N WHERE X <= 5"_s);
        f.db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 30, '30 DIAS')"_s);
        f.db.exec(n + u"INSERT INTO CC_PEDIDO (COD_EMP, COD_PED, DATA, VALOR, COD_FORN, "
                      "COD_COMPRADOR, COD_CPG, SITUACAO) SELECT 1, X + 100, ?, 10, 101 + X % 200, "
                      "11 + X % 5, 30, 'A' FROM N WHERE X <= 300"_s,
                  {QDateTime(QDate(2026, 12, 10), QTime(9, 0))});
        f.db.exec(n + u"INSERT INTO CC_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, DESCRICAO, "
                      "UNID, QTD, VR_UNIT, SITUACAO) SELECT 1, 101 + (X - 1) / 3, 1 + (X - 1) % 3, "
                      "CAST(X % 50 AS VARCHAR(25)), 'PRODUTO', 'UN', 1, 2, 'A' FROM N"_s);
        tx.commit();
    }
    for (const QString &produto : {QString(), u"7"_s}) {
        SCOPED_TRACE(produto.toStdString());
        db::StatementRecorder gravador;
        f.db.setStatementRecorder(&gravador);
        const db::AssembledRows linhas = LinhasHistoricoProduto(
            f.db, {1, QDateTime(QDate(2026, 12, 1), QTime(0, 0)),
                   QDateTime(QDate(2026, 12, 19), QTime(0, 0)), produto});
        f.db.setStatementRecorder(nullptr);
        EXPECT_EQ(linhas.rows.size(), produto.isEmpty() ? 900 : 20);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansPerRowWhenFresh(
                f.db, gravador.statements(),
                tarvo::testing::LargeTables() +
                    QStringList{u"TFORNECEDOR"_s, u"CC_COMPRADOR"_s, u"TCPG"_s},
                tarvo::testing::PlanRuns::AlsoGeneric),
            "per row when fresh");
    }
}
