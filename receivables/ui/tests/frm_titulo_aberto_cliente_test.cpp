#include "receivables/ui/frm_titulo_aberto_cliente.h"

#include "framework/testing/layout_check.h"
#include "receivables/ui/tests/bxcrp_window_fixture.h"
#include "receivables/ui/tf_bxcrp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using tarvo::receivables::testing::WindowFixture;
using namespace Qt::StringLiterals;

namespace {

// Customer 10 owns titles 10, 11 and 12, due on the 1st, 5th and 10th, worth 30, 50 and 70;
// settlement by marked instalments ("N").
struct PickerFixture : WindowFixture {
    PickerFixture()
    {
        db.exec(u"UPDATE CR_TITULO SET COD_CLI = 10"_s);
        db.exec(u"UPDATE CR_PARAMETROS SET COD_CLI_BXCR_OBRG = 'N'"_s);
        const struct {
            int titulo, dia;
            double valor;
        } linhas[] = {{10, 1, 30}, {11, 5, 50}, {12, 10, 70}};
        for (const auto &l : linhas)
            db.exec(u"UPDATE CR_PARCELAS SET VR_PAR = ?, DT_VECTO = ? WHERE TITULO = ?"_s,
                    {l.valor, QDateTime(QDate(2026, 12, l.dia), QTime()), l.titulo});
    }
    // Loads customer 10 as leaving the code field does.
    static void carrega(TfrmTitulo_Aberto_Cliente &d)
    {
        d.edtCodCli->setText(u"10"_s);
        d.edtCodCliExit();
    }
    // Types `key` on row `r` of the grid, at column `c`.
    static void tecla(TfrmTitulo_Aberto_Cliente &d, int r, int c, char key)
    {
        d.dbgTit_Abe_Cli->setCurrentCell(r, c);
        QTest::keyClick(d.dbgTit_Abe_Cli, key);
    }
    static void marca(TfrmTitulo_Aberto_Cliente &d, std::initializer_list<int> linhas)
    {
        for (int r : linhas)
            tecla(d, r, TfrmTitulo_Aberto_Cliente::ColBaixa, 's');
    }
};

TEST(TfrmTitulo_Aberto_Cliente, ListsTheCustomersOpenInstalmentsUnderThePartsColumns)
{
    PickerFixture f;
    TfrmTitulo_Aberto_Cliente d(f.db, nullptr);
    d.show();
    tarvo::testing::expectFitsClerkScreens(&d, u"TfrmTitulo_Aberto_Cliente"_s);
    PickerFixture::carrega(d);
    EXPECT_EQ(d.edtCliente->text(), u"CLIENTE 10"_s);
    EXPECT_FALSE(d.edtCliente->isEnabled());
    ASSERT_EQ(d.dbgTit_Abe_Cli->rowCount(), 3);
    QStringList titulos;
    for (int c = 0; c < d.dbgTit_Abe_Cli->columnCount(); ++c)
        titulos << d.dbgTit_Abe_Cli->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titulos, (QStringList{u"Cod_Emp"_s, u"Filial"_s, u"Título"_s, u"Parcela"_s, u"Tipo"_s,
                                    u"Série"_s, u"Data Vencto"_s, u"Valor Docto"_s, u"Baixar"_s}));
    EXPECT_TRUE(d.dbgTit_Abe_Cli->isColumnHidden(TfrmTitulo_Aberto_Cliente::ColEmp));
    EXPECT_EQ(d.dbgTit_Abe_Cli->item(2, TfrmTitulo_Aberto_Cliente::ColTitulo)->text(), u"12"_s);
    EXPECT_EQ(d.dbgTit_Abe_Cli->item(2, TfrmTitulo_Aberto_Cliente::ColVenc)->text(),
              u"10/12/2026"_s);
    EXPECT_EQ(d.dbgTit_Abe_Cli->item(2, TfrmTitulo_Aberto_Cliente::ColValor)->text(), u"70,00"_s);
    EXPECT_FALSE(d.lblMsgRomaneio->isVisible());
    EXPECT_EQ(d.lblVlr_Total->text(), u"0,00"_s); // nothing marked yet
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// The legal name when the user's display setting is 1; an unknown code is refused and cleared.
TEST(TfrmTitulo_Aberto_Cliente, FindsTheCustomerByCodeOrRefusesIt)
{
    PickerFixture f;
    f.db.exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = 'CLIENTE DEZ LTDA' WHERE COD_CLI = 10"_s);
    f.db.exec(u"UPDATE TUSUARIOS SET TIPO_EXIBICAO = 1"_s);
    TfrmTitulo_Aberto_Cliente d(f.db, nullptr);
    PickerFixture::carrega(d);
    EXPECT_EQ(d.edtCliente->text(), u"CLIENTE DEZ LTDA"_s);
    d.edtCodCli->setText(u"999"_s);
    d.edtCodCliExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cliente não cadastrado!"_s});
    EXPECT_TRUE(d.edtCodCli->text().isEmpty());
    EXPECT_TRUE(d.edtCliente->text().isEmpty());
}

// Only "S" and "N", in either case, and only in the mark column, change a row.
TEST(TfrmTitulo_Aberto_Cliente, OnlySOrNTypedInTheMarkColumnChangesTheRow)
{
    PickerFixture f;
    TfrmTitulo_Aberto_Cliente d(f.db, nullptr);
    d.show();
    PickerFixture::carrega(d);
    const int marca = TfrmTitulo_Aberto_Cliente::ColBaixa;
    const struct {
        int coluna;
        char tecla;
        QString antes, depois;
    } casos[] = {{marca, 's', u""_s, u"S"_s},
                 {marca, 'N', u"S"_s, u"N"_s},
                 {marca, 'x', u"N"_s, u"N"_s},
                 {marca, '1', u""_s, u""_s},
                 {TfrmTitulo_Aberto_Cliente::ColTitulo, 's', u""_s, u""_s}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(1, c.tecla) + " col " + std::to_string(c.coluna));
        d.dbgTit_Abe_Cli->item(0, marca)->setText(c.antes);
        const QString titulo =
            d.dbgTit_Abe_Cli->item(0, TfrmTitulo_Aberto_Cliente::ColTitulo)->text();
        PickerFixture::tecla(d, 0, c.coluna, c.tecla);
        EXPECT_EQ(d.dbgTit_Abe_Cli->item(0, marca)->text(), c.depois);
        EXPECT_EQ(d.dbgTit_Abe_Cli->item(0, TfrmTitulo_Aberto_Cliente::ColTitulo)->text(), titulo);
    }
}

// "N": the marked rows make the total and go to the settlement's document value; any other
// value: every listed row counts and the marked total stays 0.
TEST(TfrmTitulo_Aberto_Cliente, TheSumFollowsTheSettlementMode)
{
    const struct {
        QString modo;
        QString total;
        int quantidade;
        double marcado;
        QString documento;
    } casos[] = {{u"N"_s, u"100,00"_s, 2, 100, u"100,00"_s},
                 {u"S"_s, u"150,00"_s, 3, 0, u""_s},
                 {u""_s, u"150,00"_s, 3, 0, u""_s}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modo.toStdString());
        PickerFixture f;
        f.db.exec(u"UPDATE CR_PARAMETROS SET COD_CLI_BXCR_OBRG = ?"_s, {c.modo});
        auto w = f.janela();
        w->edtVlrDocto->clear();
        TfrmTitulo_Aberto_Cliente d(f.db, w.get());
        d.show();
        PickerFixture::carrega(d);
        PickerFixture::marca(d, {0, 2});
        d.btnSomarClick();
        EXPECT_EQ(d.lblVlr_Total->text(), c.total);
        EXPECT_EQ(d.QtdTitulosMarcados(), c.quantidade);
        EXPECT_DOUBLE_EQ(d.Resultado().valorTotalMarcado, c.marcado);
        EXPECT_EQ(w->edtVlrDocto->text(), c.documento);
        d.reject();
    }
}

// A title that is not open ('A') is not offered; leaving after a sum in mode "N" cancels the
// settlement entry, so the summed value does not stay in its document value.
TEST(TfrmTitulo_Aberto_Cliente, LeavingWithoutAddingCancelsTheSettlementEntry)
{
    PickerFixture f;
    f.db.exec(u"UPDATE CR_TITULO SET SITUACAO = 'C' WHERE TITULO = 11"_s);
    auto w = f.janela();
    TfrmTitulo_Aberto_Cliente d(f.db, w.get());
    d.show();
    PickerFixture::carrega(d);
    ASSERT_EQ(d.dbgTit_Abe_Cli->rowCount(), 2);
    EXPECT_EQ(d.dbgTit_Abe_Cli->item(1, TfrmTitulo_Aberto_Cliente::ColTitulo)->text(), u"12"_s);
    PickerFixture::marca(d, {0});
    d.btnSomarClick();
    EXPECT_EQ(w->edtVlrDocto->text(), u"30,00"_s);
    d.btnFechar->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(w->edtVlrDocto->text().isEmpty());
    EXPECT_EQ(w->DBGrid1->rowCount(), 0);
    EXPECT_TRUE(d.property("Resultado").value<ResultadoTitulosAbertos>().parcelas.isEmpty());
}

// The settlement takes the marked rows in order up to the first with a boleto, whose
// cancellation it asks; the result names the rows it took.
TEST(TfrmTitulo_Aberto_Cliente, ABoletoOnTheThirdMarkedRowHandsBackTheFirstTwo)
{
    PickerFixture f;
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, FLAG, COD_FIL)"
              " VALUES (1, 8012, '12/1', '0', 1)"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 8012 WHERE TITULO = 12"_s);
    auto w = f.janela();
    QStringList pedidos;
    w->abreCancelamentoBoleto = [&](const QString &n) { pedidos << n; };
    TfrmTitulo_Aberto_Cliente d(f.db, w.get());
    d.show();
    PickerFixture::carrega(d);
    PickerFixture::marca(d, {0, 1, 2});
    d.btnAdicionarClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_EQ(w->DBGrid1->rowCount(), 2);
    EXPECT_EQ(w->DBGrid1->item(0, 1)->text(), u"10"_s);
    EXPECT_EQ(w->DBGrid1->item(1, 1)->text(), u"11"_s);
    EXPECT_TRUE(f.boxes.last().text.startsWith(u"Boleto Num.: 12/1 está relacionado"_s));
    const auto r = d.property("Resultado").value<ResultadoTitulosAbertos>();
    ASSERT_EQ(r.parcelas.size(), 2);
    EXPECT_EQ(r.parcelas[0].titulo, 10);
    EXPECT_EQ(r.parcelas[1].titulo, 11);
    EXPECT_FALSE(r.titulo);
}

// A route window (Tag 2) takes one title: two marked are refused and nothing is handed back;
// its column reads "Marcar".
TEST(TfrmTitulo_Aberto_Cliente, ARouteCallerTakesOneTitleOnly)
{
    PickerFixture f;
    TfrmTitulo_Aberto_Cliente d(f.db, nullptr);
    d.setProperty("Tag", 2);
    d.show();
    EXPECT_TRUE(d.lblMsgRomaneio->isVisible());
    EXPECT_EQ(d.dbgTit_Abe_Cli->horizontalHeaderItem(TfrmTitulo_Aberto_Cliente::ColBaixa)->text(),
              u"Marcar"_s);
    PickerFixture::carrega(d);
    PickerFixture::marca(d, {0, 1});
    d.btnAdicionarClick();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Selecione apenas um título para adicionar ao romaneio!"_s});
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.Resultado().titulo);
    PickerFixture::tecla(d, 0, TfrmTitulo_Aberto_Cliente::ColBaixa, 'n');
    d.btnAdicionarClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const auto r = d.property("Resultado").value<ResultadoTitulosAbertos>();
    ASSERT_TRUE(r.titulo);
    EXPECT_EQ(r.titulo->titulo, 11);
    EXPECT_EQ(r.titulo->parcela, 1);
    EXPECT_EQ(r.titulo->serie, u"1"_s);
    EXPECT_EQ(r.titulo->tipo, u"NF"_s);
    EXPECT_EQ(r.titulo->codFil, 1);
}

// A customer without open instalments: an empty list, "0,00", and "Adicionar" does nothing.
TEST(TfrmTitulo_Aberto_Cliente, ACustomerWithoutOpenInstalmentsGivesAnEmptyList)
{
    PickerFixture f;
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ?"_s, {QDateTime(QDate(2026, 12, 1), QTime())});
    TfrmTitulo_Aberto_Cliente d(f.db, nullptr);
    d.show();
    PickerFixture::carrega(d);
    EXPECT_EQ(d.edtCliente->text(), u"CLIENTE 10"_s);
    EXPECT_EQ(d.dbgTit_Abe_Cli->rowCount(), 0);
    EXPECT_EQ(d.lblVlr_Total->text(), u"0,00"_s);
    d.btnAdicionarClick();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

// Nothing marked: a load caller's window closes with no title.
TEST(TfrmTitulo_Aberto_Cliente, NothingMarkedClosesWithoutATitle)
{
    PickerFixture f;
    TfrmTitulo_Aberto_Cliente d(f.db, nullptr);
    d.setProperty("Tag", 1);
    d.show();
    PickerFixture::carrega(d);
    d.btnAdicionarClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.property("Resultado").value<ResultadoTitulosAbertos>().titulo);
    EXPECT_TRUE(f.boxes.empty());
}

// The title search needs a customer and a number, and finds the number in the list.
TEST(TfrmTitulo_Aberto_Cliente, TheTitleSearchAsksWhatIsMissing)
{
    PickerFixture f;
    TfrmTitulo_Aberto_Cliente d(f.db, nullptr);
    d.btnPesqTitEnter();
    EXPECT_EQ(f.boxes.last().text,
              u"Por favor, informe o cliente antes de procurar pelo título!"_s);
    PickerFixture::carrega(d);
    d.edtTit->clear();
    d.btnPesqTitEnter();
    EXPECT_EQ(f.boxes.last().text, u"Por favor, informe o título para realizar a pesquisa!"_s);
    d.edtTit->setText(u"77"_s);
    d.btnPesqTitEnter();
    EXPECT_EQ(f.boxes.last().text, u"Não foi possível localizar o título informado."_s);
    f.boxes.clear();
    d.edtTit->setText(u"12"_s);
    d.btnPesqTitEnter();
    EXPECT_EQ(d.dbgTit_Abe_Cli->currentRow(), 2);
    EXPECT_TRUE(f.boxes.empty());
}

// Tabbing from the title number onto its button runs the search.
TEST(TfrmTitulo_Aberto_Cliente, EnteringTheTitleButtonSearches)
{
    PickerFixture f;
    TfrmTitulo_Aberto_Cliente d(f.db, nullptr);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    PickerFixture::carrega(d);
    d.edtTit->setFocus();
    d.edtTit->setText(u"11"_s);
    QTest::keyClick(d.edtTit, Qt::Key_Tab);
    EXPECT_EQ(d.dbgTit_Abe_Cli->currentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), d.dbgTit_Abe_Cli);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

} // namespace
