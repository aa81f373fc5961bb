// The order list's customer-service page offscreen: loading a customer, the posts, the
// non-sale records, the customer's orders and their buttons, order management and the page's
// widths.

#include "sales/ui/dashboards_cliente_graficos.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/f_orcamentos_atendimento.h"
#include "sales/ui/janelas_presenca_pedidos.h"
#include "sales/ui/frm_envia_ped_venda.h"
#include "sales/ui/tests/pedido_janela_fixture.h"

#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "framework/testing/layout_check.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::sales;
using namespace tarvo::sales::testing;
using namespace Qt::StringLiterals;

namespace {

// Drives the order list's customer-service page, page 1, against rows seeded in the database and
// checks widgets, recorded message boxes and the resulting rows. The fixture completes customer 7
// and grants the user a menu right; its helpers then open the list, load a customer as the clerk
// would, and close the window. Tests call the page's slots directly instead of sending mouse
// events, so a row is selected through the grid's current index first. Answers to questions are
// queued in boxes before the call that asks them, and boxes is cleared between steps so that later
// counts start from zero. Each test ends with fecha.
class AtendimentoJanelaTest : public PedidoJanelaTest {
protected:
    AtendimentoJanelaTest()
    {
        // UPDATE changes nothing if customer 7 is not already there, so this relies on the base
        // fixture's rows. PESSOA_FJ 'F' is what turns the document label to "CPF:", SITE supplies
        // the first name in the contact label, and VENDEDOR 3 is the salesperson that the access
        // test compares with.
        db.exec(u"UPDATE TCLIENTES SET PESSOA_FJ = 'F', CNPJ = '12345678909', VENDEDOR = 3,"
                " TELEFONES = '(41) 3333-4444', SITE = 'JOAO' WHERE COD_CLI = 7"_s);
        // The only non-sale reason for company 1, so the reason combo is expected to hold exactly
        // one entry.
        db.exec(u"INSERT INTO VD_MOTIVONVENDA (COD_EMP, COD_MOT, DESCRICAO) VALUES"
                " (1, 5, 'FECHADO')"_s);
        // Every test starts with item 15. Tests that work with page 0 add item 1 themselves.
        direito(15);
    }
    // Grants a right in two steps: the menu item itself, then its link to user 1 of company 1.
    // Both are plain inserts with no check for an existing row, so a test calls it once per item.
    void direito(int item, const char *sistema = "Vendas", int menu = 2)
    {
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES (?, ?, ?, ?, 'S', 'S', 1)"_s,
                {QString::fromLatin1(sistema), menu, item, u"Item %1"_s.arg(item)});
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM)"
                " VALUES (1, 1, ?, ?, ?)"_s,
                {QString::fromLatin1(sistema), menu, item});
    }
    // Runs pending deleteLater() calls now. Without a running event loop, processEvents() leaves
    // deferred deletes queued, so a closed window would still exist when the next check looks for
    // it. The null receiver means objects of the whole thread are covered.
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Movement type 9 is the handheld draft's; with the parameter on, "Rascunho AFV" shows.
    void tipoRascunho()
    {
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES"
                " (1, 9, 'PED RASCUNHO AFV', 'S', 'S')"_s);
    }
    // Draft type and parameter together. The e-mail test calls tipoRascunho() alone, so the
    // refusal to mail a draft is checked without the parameter row.
    void rascunhosLigados()
    {
        tipoRascunho();
        db.exec(u"INSERT INTO TPARAMETROS (COD_EMP, HAB_RASCUNHOPED_AFV) VALUES (1, 'S')"_s);
    }
    // Returns a raw pointer that the caller hands to fecha at the end. A failed page change is
    // reported with EXPECT because ASSERT macros cannot be used in a function that returns a
    // value; the test therefore carries on after it.
    TF_orcamentos *abre()
    {
        auto *list = new TF_orcamentos;
        list->show();
        EXPECT_TRUE(list->MudaPagina(1));
        return list;
    }
    // setText() does not move the focus, so the exit handler that loads the customer has to be
    // called by hand.
    static void carrega(TF_orcamentos *list, const QString &codigo)
    {
        list->Ecli->setText(codigo);
        list->EcliExit();
    }
    // The pointer must not be used after this: closing is followed by running the deferred
    // deletes.
    void fecha(TF_orcamentos *list)
    {
        EXPECT_TRUE(list->close());
        flush();
    }
    // Pending events are processed first so that queued layout or visibility changes count.
    // isVisibleTo(window) tells whether the widget itself is hidden inside its window, whatever
    // the state of the window on screen.
    static bool visivel(QWidget *w)
    {
        QCoreApplication::processEvents();
        return w->isVisibleTo(w->window());
    }
};

} // namespace

TEST_F(AtendimentoJanelaTest, LoadingACustomerFillsEveryPanel)
{
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '30 DIAS')"_s);
    db.exec(u"UPDATE TCLIENTES SET CPG = 10 WHERE COD_CLI = 7"_s);
    // A commercial contact, expected after the customer's own one, joined by a comma:
    // "JOAO,MARIA".
    db.exec(u"INSERT INTO TCLIENTES_CONTATOS_ADICIONAIS (COD_EMP, COD_CLI, COD_CONTATO, NOME,"
            " COMERCIAL) VALUES (1, 7, 1, 'MARIA', 'S')"_s);
    order(70, "D", 250.5, 0);
    auto *list = abre();
    PaginaAtendimentoCliente *p = list->pagAtendimento;
    // State before any customer is loaded. Without these two checks, the later "CPF:" and the
    // visible credit label would not prove that loading changed them.
    EXPECT_EQ(p->lblDesc_CPF_CNPJ->text(), u"CNPJ:"_s);
    EXPECT_FALSE(p->lblBloqRegraCred->isVisibleTo(list));
    carrega(list, u"7"_s);
    const struct {
        QLabel *label;
        QString texto;
    } campos[] = {{p->lblRazaosocial, u"MERCADO SETE LTDA"_s},
                  {p->lblDesc_CPF_CNPJ, u"CPF:"_s},
                  {p->lblCPF_CNPJ, u"12345678909"_s},
                  {p->lblTelefone, u"(41) 3333-4444"_s},
                  {p->lblContato, u"JOAO,MARIA"_s},
                  {p->lblCondPagto, u"30 DIAS"_s},
                  {p->lblVendedor, u"CARLA"_s},
                  {p->lblCidade, u"CURITIBA - PR"_s},
                  {p->lblBairro, u"CENTRO"_s},
                  {p->lblBloqRegraCred, u"Cliente Liberado pela Regra de Crédito"_s}};
    for (const auto &c : campos)
        EXPECT_EQ(c.label->text(), c.texto) << c.label->objectName().toStdString();
    EXPECT_EQ(p->DBEdit1->text(), u"MERCADO SETE"_s);
    EXPECT_TRUE(p->lblBloqRegraCred->isVisibleTo(list));
    EXPECT_TRUE(p->wbDashboardFinanc->Carregado());
    EXPECT_TRUE(p->wbDashboardVendas->Carregado());
    // This test inserts no receivable titles, so the financial total is zero but still formatted.
    EXPECT_EQ(p->wbDashboardFinanc->legendaValor->text(), u"0,00"_s);
    ASSERT_EQ(p->adodtsPedidosCli.RecordCount(), 1);
    // Order matters: the cell checks below address the value as column 4 and the situation as
    // column 5.
    const QStringList titulos{u"Pedido"_s,      u"Data Emissão"_s, u"Data Entrega"_s,
                              u"Tipo Movto"_s,  u"Valor Pedido"_s, u"Situação"_s};
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_EQ(p->wwDBGrid1->model()->headerData(c, Qt::Horizontal).toString(), titulos[c]);
    EXPECT_EQ(p->wwDBGrid1->model()->index(0, 4).data().toString(), u"250,50"_s);
    EXPECT_EQ(p->wwDBGrid1->model()->index(0, 5).data().toString(), u"ABERTO"_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();

    // A salesperson user typing another salesperson's customer.
    db.exec(u"UPDATE TUSUARIOS SET COD_VEND = 8"_s);
    // Update has no WHERE, so it reaches every user. Salesperson 8 no longer matches the
    // customer's salesperson 3. The window stays open meanwhile, so the load itself must notice
    // the new value.
    carrega(list, u"7"_s);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              u"Cliente inexistente ou não está acessível para o Usuário Logado!"_s);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
    // A refused load must also remove the customer loaded before: the code, the labels and the
    // order dataset are all emptied, or the clerk would see data of a customer that was just
    // denied.
    EXPECT_EQ(list->Ecli->text(), QString());
    EXPECT_EQ(p->lblRazaosocial->text(), QString());
    EXPECT_FALSE(p->adodtsPedidosCli.Active());
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, APostIsAddedOnTopAndThePlaceholderIsIgnored)
{
    // Message number 1 is taken here, so the post added through the page is looked up as number 2.
    db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO, DATAHORA,"
            " MSG) VALUES (1, 7, 1, 1, ?, 'Prefere entrega pela manhã.')"_s,
            {QDateTime(QDate(2026, 12, 2), QTime(9, 15))});
    auto *list = abre();
    PaginaAtendimentoCliente *p = list->pagAtendimento;
    // The prompt is real text in the editor, not a Qt placeholder, since toPlainText() returns it.
    // The add action must therefore recognise it and not store it as a post.
    EXPECT_EQ(p->wwdbrchNewPost->toPlainText(), u"Insira aqui um novo post sobre o cliente"_s);
    carrega(list, u"7"_s);
    // Loading the customer changes its name: the editor is emptied.
    EXPECT_EQ(p->wwdbrchNewPost->toPlainText(), QString());
    p->wwdbrchNewPost->setPlainText(u"Insira aqui um novo post sobre o cliente"_s);
    p->cxbtnAdicionarPostClick();
    EXPECT_TRUE(boxes.empty());
    // Clicking into the editor clears the prompt, so the clerk types into an empty field.
    p->wwdbrchNewPostClick();
    EXPECT_EQ(p->wwdbrchNewPost->toPlainText(), QString());

    p->wwdbrchNewPost->setPlainText(u"Pediu tabela nova."_s);
    // The answer is queued first because the question is raised inside the click handler. "No"
    // must leave the count at the one seeded post.
    boxes.answerNo();
    p->cxbtnAdicionarPostClick();
    EXPECT_EQ(boxes.last().text, u"ANA SOUZA, deseja realmente inserir este post para o cliente?"_s);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TCLIENTES_RELACIONAMENTO"_s).toInt(), 1);

    // Pins the time that ends up in the new post's heading, 18/12/2026 11:45.
    db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(11, 45)));
    boxes.answerYes();
    p->cxbtnAdicionarPostClick();
    // Exact text, newest first. The heading of the stored post carries " - ERP" after the user's
    // name, while the heading of the post just added does not.
    EXPECT_EQ(p->wwdbrchPosts->toPlainText(),
              u"Criado por ANA SOUZA em 18/12/2026 11:45\nPediu tabela nova.\n"
              "Criado por ANA SOUZA - ERP em 02/12/2026 09:15\nPrefere entrega pela manhã."_s);
    EXPECT_EQ(p->wwdbrchNewPost->toPlainText(), u"Insira aqui um novo post sobre o cliente"_s);
    EXPECT_EQ(db.scalar(u"SELECT MSG FROM TCLIENTES_RELACIONAMENTO WHERE COD_EMP = 1 AND"
                        " COD_MSG = 2"_s)
                  .toString(),
              u"Pediu tabela nova."_s);
    // A change of the customer's name empties the editor.
    p->DBEdit1->setText(u"OUTRO NOME"_s);
    EXPECT_EQ(p->wwdbrchNewPost->toPlainText(), QString());
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, ANonSaleNeedsItsReason)
{
    auto *list = abre();
    PaginaAtendimentoCliente *p = list->pagAtendimento;
    carrega(list, u"7"_s);
    ASSERT_EQ(p->cbbNaoVenda->count(), 1);
    // Code and description share one text, with two spaces after the single-digit code; the
    // comparison is exact.
    EXPECT_EQ(p->cbbNaoVenda->itemText(0), u"5  - FECHADO"_s);
    // Index -1 means no selection, which is needed because the combo's single entry could
    // otherwise be current.
    p->cbbNaoVenda->setCurrentIndex(-1);
    p->btnInsereNVendaClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Informe o Motivo da Não Venda."_s);
    // The refusal has to come before the insert, not just show a message.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_NAOVENDA"_s).toInt(), 0);
    boxes.clear();

    p->cbbNaoVenda->setCurrentIndex(0);
    p->edtObsNVenda->setText(u"portas fechadas"_s);
    p->btnInsereNVendaClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(p->adodtsNaoVenda.RecordCount(), 1);
    const QStringList titulos{u"Data"_s, u"Hora"_s, u"Motivo"_s, u"Observação"_s};
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_EQ(p->wwdbgrdNVenda->model()->headerData(c, Qt::Horizontal).toString(),
                  titulos[c]);
    // No clock is set in this test, so 18/12/2026 10:30 depends on the fixture's starting time.
    EXPECT_EQ(p->wwdbgrdNVenda->model()->index(0, 0).data().toString(), u"18/12/2026"_s);
    EXPECT_EQ(p->wwdbgrdNVenda->model()->index(0, 1).data().toString(), u"10:30"_s);
    EXPECT_EQ(p->wwdbgrdNVenda->model()->index(0, 2).data().toString(), u"FECHADO"_s);
    // The remark stays in its field after saving.
    EXPECT_EQ(p->edtObsNVenda->text(), u"portas fechadas"_s);
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, TheOrdersButtonsFollowTheRow)
{
    rascunhosLigados();
    order(70, "D", 10, 0);
    order(71, "D", 10, 0);
    order(72, "D", 10, 0);
    // Orders 71 and 72 become drafts and 70 stays ordinary; 72 is then finalised, so each of the
    // three rows is a different case.
    db.exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 9 WHERE COD_PED IN (71, 72)"_s);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 72"_s);
    // Order 70 has a kit; another company's kit of order 71 does not count.
    db.exec(u"INSERT INTO PV_PED_KIT (COD_EMP, COD_PED, NUM_COMP) VALUES (1, 70, 1), (2, 71, 1)"_s);
    auto *list = abre();
    PaginaAtendimentoCliente *p = list->pagAtendimento;
    // With the parameter on, the draft button shows before a customer is loaded, but it stays
    // disabled while there is no row to act on.
    EXPECT_TRUE(visivel(p->tlbRascunhoAFV));
    EXPECT_FALSE(p->tlbRascunhoAFV->isEnabled());
    carrega(list, u"7"_s);
    ASSERT_EQ(p->adodtsPedidosCli.RecordCount(), 3);
    // Rows come with the highest order number first. 72 is a draft but finalised, so the button is
    // off; 71 is an open draft, so it is on; 70 is no draft, but its kit makes the copy button
    // visible.
    const struct {
        int pedido;
        bool rascunho;
        bool copia;
    } linhas[] = {{72, false, false}, {71, true, false}, {70, false, true}};
    for (int row = 0; row < 3; ++row) {
        p->wwDBGrid1->setCurrentIndex(p->wwDBGrid1->model()->index(row, 0));
        // Stops the test if the sort order changes, so the flags are not compared with the wrong
        // order.
        ASSERT_EQ(p->PedidoAtual(), linhas[row].pedido);
        EXPECT_EQ(p->tlbRascunhoAFV->isEnabled(), linhas[row].rascunho) << linhas[row].pedido;
        EXPECT_EQ(visivel(p->tlbCopiarPedido), linhas[row].copia) << linhas[row].pedido;
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, AFinalisedOrderGoesToOrderManagementOnlyWithItsRight)
{
    order(70, "D", 10, 0);
    // A finalised order sends the double click to order management instead of the entry window.
    // Its right is not granted here, so the message appears and Pedido() stays null.
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 70"_s);
    auto *list = abre();
    PaginaAtendimentoCliente *p = list->pagAtendimento;
    carrega(list, u"7"_s);
    ASSERT_EQ(p->PedidoAtual(), 70);
    p->wwDBGrid1DblClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              u"ANA SOUZA, você não possui acesso a rotina de Gestão do Pedido."_s);
    EXPECT_EQ(list->Pedido(), nullptr);
    boxes.clear();

    // Titles per customer: the customer first, then the right.
    list->Ecli->clear();
    // The customer is still loaded but the field is empty, and the missing customer is the only
    // complaint, so the field is tested before the right.
    p->tbTitulosCliClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o cliente."_s});
    boxes.clear();
    // Only the text is set, without the exit handler; the action reads the field itself.
    list->Ecli->setText(u"7"_s);
    p->tbTitulosCliClick();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"ANA SOUZA, você não possui acesso a rotina de Títulos por Cliente."_s});
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, AnOrderBlockedByMovementTypeOrInPickingIsRefused)
{
    order(70, "D", 10, 0);
    order(71, "D", 10, 0);
    db.exec(u"UPDATE PV_PEDIDO SET PED_BLOQUEADO_TPMOVTO = 'S' WHERE COD_PED = 71"_s);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'S' WHERE COD_PED = 70"_s);
    // Both rights are withdrawn, so each of the two orders is refused for its own reason.
    db.exec(u"UPDATE TUSUARIOS SET HAB_LIB_FAT_TP_MOVTO = 'N', HAB_ALT_PED_SEP_PRO = 'N'"_s);
    auto *list = abre();
    PaginaAtendimentoCliente *p = list->pagAtendimento;
    carrega(list, u"7"_s);
    // Row 0 is order 71, blocked by movement type; row 1 is order 70, in picking. The \r inside
    // the messages is part of the compared text.
    const struct {
        int row;
        QString mensagem;
    } casos[] = {
        {0, u"Pedido de venda está bloqueado, e seu usuário não possui acesso\rao desbloqueio por "
            "tipo de movimento. Alteração cancelada!"_s},
        {1, u"Usuário não possui permissão para alterar Pedido em Separação/Processo. "
            "\rAlteração cancelada!"_s},
    };
    for (const auto &c : casos) {
        p->wwDBGrid1->setCurrentIndex(p->wwDBGrid1->model()->index(c.row, 0));
        p->wwDBGrid1DblClick();
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(list->Pedido(), nullptr);
        boxes.clear();
    }
    // Both orders keep the status they were created with; a refused attempt must not leave them
    // marked as in use.
    EXPECT_EQ(status(70), u"D"_s);
    EXPECT_EQ(status(71), u"D"_s);
    // With the rights the picking order opens in the customer-service entry window.
    db.exec(u"UPDATE TUSUARIOS SET HAB_ALT_PED_SEP_PRO = 'S'"_s);
    // Just the picking right was given back, so the test returns to order 70 and leaves the
    // blocked 71 alone. The open page has to see the new right at the double click.
    p->wwDBGrid1->setCurrentIndex(p->wwDBGrid1->model()->index(1, 0));
    p->wwDBGrid1DblClick();
    ASSERT_NE(list->Pedido(), nullptr) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(list->Pedido()->windowTitle(), u"Pedido de Venda - alterando"_s);
    // The entry window is closed and its deferred delete run before the list that opened it goes
    // away.
    EXPECT_TRUE(list->Pedido()->close());
    flush();
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, ThePageChangeSetsTheWindowsWidth)
{
    direito(1);
    // Built by hand instead of through abre() because the size must be set before the first page
    // change.
    auto *list = new TF_orcamentos;
    list->resize(900, 700);
    list->show();
    ASSERT_TRUE(list->MudaPagina(1));
    // Page 1 widens the window from 900 to 1067 and page 0 narrows it to 860, while the height of
    // 700 is left alone.
    EXPECT_EQ(list->width(), 1067);
    EXPECT_EQ(list->focusWidget(), list->Ecli);
    ASSERT_TRUE(list->MudaPagina(0));
    EXPECT_EQ(list->width(), 860);
    EXPECT_EQ(list->height(), 700);
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, Picture)
{
    db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 10, '30 DIAS')"_s);
    db.exec(u"UPDATE TCLIENTES SET CPG = 10, CLIVLRLIMCRD = 5000, CLIQTDTITABEBLQ = 6,"
            " CLIQTDTITVCDBLQ = 3 WHERE COD_CLI = 7"_s);
    db.exec(u"INSERT INTO TCLIENTES_RELACIONAMENTO (COD_EMP, COD_CLI, COD_MSG, USUARIO, DATAHORA,"
            " MSG) VALUES (1, 7, 1, 1, ?, 'Prefere entrega pela manhã.')"_s,
            {QDateTime(QDate(2026, 12, 2), QTime(9, 15))});
    db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, SITUACAO)"
            " VALUES (1, 1, 1, 'PD', '1', 7, 'A'), (1, 1, 2, 'PD', '1', 7, 'A')"_s);
    // Against 18/12/2026, the date the other tests show, the first instalment is past due and the
    // second is not, so the financial panel has both kinds to draw.
    db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA, DT_VECTO,"
            " VR_PAR) VALUES (1, 1, 1, 'PD', '1', 1, ?, 1250.40), (1, 1, 2, 'PD', '1', 1, ?,"
            " 980)"_s,
            {QDateTime(QDate(2026, 12, 1), QTime()), QDateTime(QDate(2027, 1, 10), QTime())});
    // Four open orders worth 320.75, 641.50, 962.25 and 1283.00.
    for (int i = 0; i < 4; ++i)
        order(1001 + i, "D", 320.75 * (i + 1), 0);
    // Sales of the last year: three products.
    order(900, "D", 0, 0);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'F' WHERE COD_PED = 900"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
            " (1, 100, 'ARROZ TIPO 1 5KG', 'UN'), (1, 200, 'FEIJÃO CARIOCA 1KG', 'UN'),"
            " (1, 300, 'ÓLEO DE SOJA 900ML', 'UN')"_s);
    // Line totals are 1020 + 534 + 216 = 1770, the invoiced amount expected below. Order 900
    // itself is created with value 0, so that figure can only come from its items.
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_UNIT,"
            " VR_TOTAL, CANCELADO) VALUES (1, 900, 1, '100', 'UN', 40, 25.5, 1020, 'N'),"
            " (1, 900, 2, '200', 'UN', 60, 8.9, 534, 'N'), (1, 900, 3, '300', 'UN', 30, 7.2,"
            " 216, 'N')"_s);
    auto *list = abre();
    // Same width that the change to page 1 sets.
    list->resize(1067, 720);
    carrega(list, u"7"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->pagAtendimento->wbDashboardVendas->Dados().produtos.size(), 3);
    EXPECT_EQ(list->pagAtendimento->wbDashboardVendas->valorFaturado->text(), u"1770"_s);
    // Grabbed before the screen-fit check, so the saved picture shows the window as sized above,
    // whatever that check does to it.
    const QImage shot = list->grab().toImage();
    tarvo::testing::expectFitsClerkScreens(list, u"f_orcamentos_atendimento"_s);
    tarvo::testing::salvaFoto(shot, u"f_orcamentos_atendimento"_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, AHandheldDraftIsExecutedOnceAfterYes)
{
    rascunhosLigados();
    order(70, "D", 10, 0);
    order(71, "D", 10, 0);
    // Only order 70 becomes a draft; 71 stays ordinary and, having the higher number, is the row
    // selected after loading.
    db.exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 9 WHERE COD_PED = 70"_s);
    auto *list = abre();
    PaginaAtendimentoCliente *p = list->pagAtendimento;
    carrega(list, u"7"_s);
    // Row 0 is order 71, an ordinary one: the action does nothing.
    p->actRascunhoAFVExecute();
    EXPECT_TRUE(boxes.empty());
    p->wwDBGrid1->setCurrentIndex(p->wwDBGrid1->model()->index(1, 0));
    ASSERT_EQ(p->PedidoAtual(), 70);
    ASSERT_TRUE(p->tlbRascunhoAFV->isEnabled());
    // Without the alteration right nothing is asked.
    db.exec(u"UPDATE TUSUARIOS SET HAB_ALTERACAO_PED_VENDA = 'N'"_s);
    p->actRascunhoAFVExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Usuário não possui privilégio para efetuar alteração "
                                         "no pedido de venda!"_s});
    boxes.clear();
    db.exec(u"UPDATE TUSUARIOS SET HAB_ALTERACAO_PED_VENDA = 'S'"_s);
    // Held by another desk: refused with the reason, the draft stays open.
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'B', USUARIO = 'CARLOS' WHERE COD_PED = 70"_s);
    boxes.answerYes();
    p->actRascunhoAFVExecute();
    // Two boxes: the confirmation answered with yes, then the failure. The lock is found only when
    // the draft is executed, not before asking.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, u"Não foi possível executar Pedido Rascunho AFV!\rMsg. Orig.: "
                                 "Pedido de Venda já está sendo utilizado por outro usuário."_s);
    EXPECT_EQ(db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 70"_s).toString(),
              u"A"_s);
    boxes.clear();
    db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'D', USUARIO = NULL WHERE COD_PED = 70"_s);
    boxes.answerNo();
    p->actRascunhoAFVExecute();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Confirma execução de Rascunho AFV para o pedido 70?"_s});
    // No is the default, so a stray Enter does not execute the draft.
    EXPECT_EQ(boxes.last().defaultButton, MessageButton::No);
    EXPECT_EQ(db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 70"_s).toString(),
              u"A"_s);
    boxes.clear();
    boxes.answerYes();
    p->actRascunhoAFVExecute();
    // One box means just the question: success is not announced, and any error text would make it
    // two.
    EXPECT_EQ(boxes.count(), 1) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_PED = 70"_s).toString(),
              u"F"_s);
    // Back on the same row, now finalised: the button is off and the action does nothing.
    EXPECT_EQ(p->PedidoAtual(), 70);
    EXPECT_EQ(p->SituacaoAtual(), u"F"_s);
    EXPECT_FALSE(p->tlbRascunhoAFV->isEnabled());
    boxes.clear();
    p->actRascunhoAFVExecute();
    EXPECT_TRUE(boxes.empty());
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, ADraftIsNotMailedFromTheFooterButIsFromTheContextMenu)
{
    // The e-mail window itself; the customer has a commercial address, so its lookup is silent.
    registerFormClass(TF_orcamentos::ClasseEnvioEmail(),
                      [this]() -> QWidget * { return new TfrmEnviaPedVenda(db, 1, 1); });
    db.exec(u"UPDATE TCLIENTES SET EMAIL = 'compras@exemplo.com.br' WHERE COD_CLI = 7"_s);
    tipoRascunho();
    order(70, "D", 10, 0);
    db.exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = 9 WHERE COD_PED = 70"_s);
    direito(1);
    auto *list = abre();
    carrega(list, u"7"_s);
    // On page 1 the action refuses the draft, and the null instance below shows that no window was
    // created behind the message.
    list->EnvPDEmailExecute();
    EXPECT_EQ(boxes.texts(), QStringList{u"Não é possível enviar um Pedido Rascunho AFV por "
                                         "e-mail! Operação cancelada."_s});
    EXPECT_EQ(ui::instanciaUnica(TF_orcamentos::ClasseEnvioEmail()), nullptr);
    boxes.clear();
    ASSERT_TRUE(list->MudaPagina(0));
    // The same refusal is expected from page 0's own button.
    list->tbEnvPDEmail->click();
    EXPECT_EQ(boxes.count(), 1);
    boxes.clear();
    // Baseline for the later checks: the refresh timer runs until the e-mail window opens.
    ASSERT_TRUE(list->Timer1->isActive());
    list->Enviarpedidodevendaporemail1Click();
    QWidget *email = ui::instanciaUnica(TF_orcamentos::ClasseEnvioEmail());
    ASSERT_NE(email, nullptr);
    // The order number reaches the e-mail window through this dynamic property.
    EXPECT_EQ(email->property("PedidoEnvio").toInt(), 70);
    EXPECT_FALSE(list->Timer1->isActive());
    // A second request while it is open does nothing.
    list->Enviarpedidodevendaporemail1Click();
    list->EnvPDEmailExecute();
    // Same pointer, so the second request neither replaces nor duplicates the window. The footer's
    // draft refusal is not shown either, as the empty boxes confirm.
    EXPECT_EQ(ui::instanciaUnica(TF_orcamentos::ClasseEnvioEmail()), email);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    // Closing it starts the refresh again.
    EXPECT_TRUE(email->close());
    // The window's deletion is run before the timer is checked, so a restart tied to either
    // closing or destruction has happened by then.
    flush();
    EXPECT_TRUE(list->Timer1->isActive());
    fecha(list);
}

TEST_F(AtendimentoJanelaTest, TheCaptureMonitorOpensOnlyWithTheHandheldLibrary)
{
    int monitores = 0;
    // A bare widget stands in for the monitor and counts how often it is created. It deletes
    // itself on close, which flush() then completes.
    registerFormClass(u"TfrmMonitorCaptura"_s, [&monitores]() -> QWidget * {
        ++monitores;
        auto *w = new QWidget;
        w->setObjectName(u"TfrmMonitorCaptura"_s);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    direito(1);
    auto *list = new TF_orcamentos;
    list->show();
    ASSERT_EQ(list->adodtsPedidos.RecordCount(), 0);
    // Inserted after the list has loaded, so the count moves from 0 to 1 only when the list is
    // refreshed.
    order(70, "D", 10, 0);
    bool pronta = false;
    int perguntas = 0;
    // The hook is static, hence shared by every TF_orcamentos, and this lambda refers to local
    // variables of the test.
    TF_orcamentos::VerificaHabilitacaoAfv = [&] {
        ++perguntas;
        return pronta;
    };
    list->CapturaAFVExecute();
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(monitores, 0);
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 0); // not refreshed
    pronta = true;
    list->CapturaAFVExecute();
    ASSERT_EQ(monitores, 1);
    QWidget *monitor = nullptr;
    // The action hands back no pointer, so the monitor is searched for by object name among the
    // top-level windows.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"TfrmMonitorCaptura"_s)
            monitor = w;
    ASSERT_NE(monitor, nullptr);
    // Modal, yet the call has already returned: the monitor is shown without a blocking loop, so
    // the refresh has to wait for its closing instead of following the call.
    EXPECT_TRUE(monitor->isModal());
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 0);
    monitor->close();
    flush();
    EXPECT_EQ(list->adodtsPedidos.RecordCount(), 1);
    // Cleared before the captured locals go out of scope; a later call would otherwise reach dead
    // variables.
    TF_orcamentos::VerificaHabilitacaoAfv = nullptr;
    fecha(list);
}
