// The sales analyses centre: its menu row, the manager's buttons and a seller's read-only view
// of his granted analyses, a saved analysis applied with its filter-area field, "Adicionar"
// refused after applying one, the situations sent as letters, the export as shown, and the
// register of saved analyses opened from the centre.
#include "framework/report/ui/pivot_grid.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/xlsx_reader.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "reports/analise_vendas_dados.h"
#include "reports/analises_vendas.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_detalhes_analises_vendas.h"
#include "reports/ui/frm_env_grid_vendas_email.h"
#include "reports/ui/frm_grid_analises_vendas.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// The sales centre is built over a company with three orders in different situations, a manager
// who holds the menu right and a second user who does not. Where saved analyses or another user
// are needed, salva() and usuario() come before the window is opened, because it reads grants and
// user as it opens. Dialogs that would block are replaced by callbacks set on the window, whose
// bodies drive the dialog and check it. Messages land in boxes, and stored results are read back
// from the database.
struct CentralVendas : ::testing::Test, reports::testing::VendasFixture {
    ScriptedMessages boxes;

    CentralVendas()
        : VendasFixture({app::registerAppSchema, commercial::registerCommercialSchema,
                         stock::registerStockSchema, sales::registerSalesSchema,
                         purchasing::registerPurchasingSchema, pricing::registerPricingSchema,
                         logistics::registerLogisticsSchema, reports::registerReportsSchema})
    {
        db.exec(u"UPDATE TUSUARIOS SET ATIVO = 'S'"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, ATIVO) VALUES"
                " (1, 2, 'VENDEDOR', 'S')"_s);
        // The row may already be there from the schema's own menu data, so it is deleted first and
        // inserted once with the values the tests need.
        db.exec(u"DELETE FROM TMENU WHERE SISTEMA = 'Vendas' AND MENU = 18 AND ITEM = 2"_s);
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, ROTINA_VISIVEL, PRODUTO)"
                " VALUES ('Vendas', 18, 2, 'S', 1)"_s);
        // The grant goes to user 1; user 2 gets none here and is the one for whom gerencia() comes
        // out false.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " PRODUTO) VALUES (1, 1, 'Vendas', 18, 2, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES (1, 1, 'ARROZ')"_s);
        pedido({.codigo = 1, .data = dia(20), .situacao = u"A"_s});
        pedido({.codigo = 2, .data = dia(21), .situacao = u"P"_s});
        // This order keeps the fixture's default situation, so a filter on A and P leaves it out.
        pedido({.codigo = 3, .data = dia(22)});
        db.exec(u"UPDATE PV_PED_ITEM SET VR_TOTAL = 10 * COD_PED"_s);
        usuario(1, u"GERENTE"_s);
    }
    // Changes the code and name of the current user and writes the rest back as it was read.
    void usuario(int codigo, const QString &nome)
    {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        user.userCode = codigo;
        user.name = nome;
        db::TRyApplicationContext::SetUserData(user);
    }
    // Saves one analysis with the shared layout and with open and in-process orders switched on
    // and finished ones off, granted to the given users, and returns its code. An analysis granted
    // to user 1 alone is not seen by user 2.
    int salva(const QList<int> &usuarios)
    {
        return AdicionaAnaliseVendas(
                   db, 1, 1,
                   {.descricao = u"VENDAS POR VENDEDOR"_s,
                    .filtros = {.finalizado = false, .aberto = true, .processo = true},
                    .itens = layout(),
                    .usuarios = usuarios})
            .codigo;
    }
    // The layout is made by placing fields in a throwaway model and taking its rows. Seller, city
    // and order value get an area; a field left unplaced, such as dbpvtBairro, stays hidden when
    // the analysis is applied.
    static QList<report::PivotLayoutRow> layout()
    {
        report::PivotModel m(CamposAnaliseVendas());
        m.place(u"dbpvtVendedor"_s, report::PivotArea::Row, 0);
        m.place(u"dbpvtCidade"_s, report::PivotArea::Filter, 0);
        m.place(u"dbpvtVrPedido"_s, report::PivotArea::Data, 0);
        return m.layoutRows();
    }
    static bool visivel(const TfrmGridAnalisesVendas &w, const QString &id)
    {
        return w.grid()->model().field(id)->visible;
    }
};

} // namespace

TEST_F(CentralVendas, TheMenuRowOpensItAndTheManagerSeesHisButtons)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Grid de Análises"_s);
        EXPECT_NE(qobject_cast<TfrmGridAnalisesVendas *>(criada.get()), nullptr);
    }
    // Saved before the window opens, so it is loaded and applied at once: AnaliseNova is false and
    // the saved fields are already in place.
    salva({1});
    TfrmGridAnalisesVendas w(db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Central de Vendas ::"_s);
    EXPECT_TRUE(w.gerencia());
    EXPECT_TRUE(w.cxbtnAdicionarAnalise->isVisible());
    EXPECT_EQ(w.cxcbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_EQ(w.cxdtedtDataInicial->minimumDate(), QDate(2021, 3, 26));
    EXPECT_EQ(w.dxdbtreevwAnalisesSalvas->count(), 1);
    EXPECT_FALSE(w.AnaliseNova);
    EXPECT_TRUE(visivel(w, u"dbpvtCidade"_s));
    EXPECT_EQ(w.grid()->model().field(u"dbpvtCidade"_s)->area, report::PivotArea::Filter);
    EXPECT_FALSE(visivel(w, u"dbpvtBairro"_s));
    EXPECT_EQ(w.cxcbbOrdenarCampo->currentText(), u"VDA-Vendedor"_s);

    w.cxdtedtDataInicial->setDate(QDate(2024, 3, 1));
    w.cxdtedtDataFinal->setDate(QDate(2024, 3, 31));
    w.cxbtnExecutarAnaliseClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    QList<int> lidos;
    // The column is found by name because the raw rows hold values by position. Orders 1 and 2
    // pass the saved filters; order 3 has neither letter and stays out.
    for (const QVariantList &r : w.grid()->rows().rows)
        lidos << r[ColunasAnaliseVendas().indexOf(u"COD_PED"_s)].toInt();
    EXPECT_EQ(lidos, (QList<int>{1, 2})) << "Abertos and Em Processo as A and P";
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmGridAnalisesVendas"_s);

    w.cxbtnAdicionarAnaliseClick();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Análise já está adicionada! Caso queira"_s));

    boxes.clear();
    QTemporaryDir pasta;
    w.escolheArquivoExportacao = [&] { return pasta.filePath(u"vendas.xls"_s); };
    boxes.answerYes();
    w.cxbtnExportarClick();
    EXPECT_TRUE(boxes.shown().size() == 1) << boxes.texts().join(u'|').toStdString();
    const tarvo::testing::PlanilhaLida planilha =
        tarvo::testing::LePlanilha(pasta.filePath(u"vendas.xlsx"_s));
    EXPECT_EQ(planilha.nome, u"Analise_Vendas"_s);
    EXPECT_TRUE(planilha.celulas.join(u'\n').contains(u"5-ANA"_s));
}

TEST_F(CentralVendas, ASellerWithoutTheRightOnlyViewsWhatWasGrantedToHim)
{
    salva({1});
    usuario(2, u"VENDEDOR"_s);
    {
        // User 2 has no grant yet, so the list is empty and the grid starts with no visible field.
        TfrmGridAnalisesVendas w(db, nullptr);
        w.setAttribute(Qt::WA_DeleteOnClose, false);
        w.show();
        EXPECT_FALSE(w.gerencia());
        for (QPushButton *b : {w.cxbtnNovaAnalise, w.cxbtnAdicionarAnalise, w.cxbtnInativarAnalise,
                               w.cxbtnAtualizarAnalise, w.cxbtnDetalhesAnalises,
                               w.cxbtnMostrarCampos})
            EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_EQ(w.dxdbtreevwAnalisesSalvas->count(), 0);
        for (const report::PivotField &f : w.grid()->model().fields())
            EXPECT_FALSE(f.visible) << f.id.toStdString();
    }
    const int granted = salva({2});
    // A new window is needed, as the list is read when it opens. It finds one of the two saved
    // analyses, the one granted to user 2.
    TfrmGridAnalisesVendas w(db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_EQ(w.dxdbtreevwAnalisesSalvas->count(), 1);
    EXPECT_GT(granted, 0);
    EXPECT_TRUE(visivel(w, u"dbpvtVrPedido"_s));
    EXPECT_TRUE(w.Filtros().aberto && w.Filtros().processo && !w.Filtros().finalizado);
    // A chosen situation travels as its letter and one not chosen as null, so null and not an
    // empty text means left out.
    EXPECT_EQ(w.Parametros().PPED_ABERTO, QVariant(u"A"_s));
    EXPECT_EQ(w.Parametros().PPED_PROCESSO, QVariant(u"P"_s));
    EXPECT_TRUE(w.Parametros().PPED_FINALIZADO.isNull());
}

TEST_F(CentralVendas, AddingAnAnalysisThroughTheDialog)
{
    TfrmGridAnalisesVendas w(db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_TRUE(w.AnaliseNova) << "no saved analysis";
    w.grid()->moveField(u"dbpvtCidade"_s, report::PivotArea::Filter, 0, true);
    // Stands where the modal dialog would run: it fills the dialog, executes its add action and
    // returns Confirmado, which tells the window whether to go on.
    w.executaAdicionar = [](TfrmAdicionarAnaliseVendas &d) {
        EXPECT_EQ(d.dbGridMainInf->count(), 1) << "the current user is selected";
        EXPECT_EQ(d.dbGridMainSup->count(), 1);
        d.edtDescricao->setText(u"por cidade"_s);
        // The available user joins the selected one, hence the two rows counted in
        // VD_ANALISES_USUARIOS at the end.
        TfrmAdicionarAnaliseVendas::Move(d.dbGridMainSup, d.dbGridMainInf, true);
        d.actAdicionarExecute();
        return d.Confirmado;
    };
    boxes.answerYes();
    w.cxbtnAdicionarAnaliseClick();
    EXPECT_EQ(boxes.texts().value(1), u"Análise adicionada com sucesso!"_s);
    EXPECT_FALSE(w.AnaliseNova);
    EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM VD_ANALISES"_s).toString(), u"POR CIDADE"_s);
    EXPECT_EQ(db.scalar(u"SELECT AREA FROM VD_ANALISES_ITENS WHERE CAMPO = 'dbpvtCidade'"_s).toInt(),
              2);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VD_ANALISES_USUARIOS"_s).toInt(), 2);
}

TEST_F(CentralVendas, EMailNeedsRowsAndOpensTheSendingWindowOverTheGrid)
{
    salva({1});
    TfrmGridAnalisesVendas w(db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    int abertas = 0;
    w.executaEmail = [&](TfrmEnvGridVendasEmail &janela) {
        ++abertas;
        EXPECT_EQ(janela.windowTitle(), u":: Enviar análise por E-mail ::"_s);
        EXPECT_EQ(janela.edtAssunto->text(), u"Análise de Vendas"_s);
        EXPECT_TRUE(janela.arquivo.endsWith(u"Relatorios_Vendas/Analise_Vendas.xlsx"_s));
        // With no recipient typed the click ends in a message, and the dialog is still there to be
        // measured.
        janela.btnEnviaClick();
        tarvo::testing::expectFitsClerkScreens(&janela, u"TfrmEnvGridVendasEmail"_s);
    };
    // No analysis has been run yet, so the grid has no rows and the callback must not be reached:
    // abertas stays 0.
    w.cxbtnEnviarEmailClick();
    EXPECT_EQ(abertas, 0);
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há dados a serem enviados por e-mail!"_s});
    boxes.clear();
    w.cxdtedtDataInicial->setDate(QDate(2024, 3, 1));
    w.cxbtnExecutarAnaliseClick();
    w.cxbtnEnviarEmailClick();
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o e-mail do destinatário!"_s});
}

// The register of saved analyses, opened from the centre's "Detalhes Análises".
struct RegistroAnalises : CentralVendas {
    // The base class has already inserted the menu grant by now, so the update finds a row to give
    // the insert, alter and delete rights.
    RegistroAnalises()
    {
        db.exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'S', ALTERAR = 'S', EXCLUIR = 'S'"_s);
    }
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
    QString texto(const QString &sql) { return db.scalar(sql).toString().trimmed(); }
};

TEST_F(RegistroAnalises, RenamesInactivatesAndRegrantsTheCompanysAnalyses)
{
    const int codigo = salva({1});
    const int inativa = AdicionaAnaliseVendas(db, 1, 1, {.descricao = u"ANTIGA"_s, .usuarios = {1}})
                            .codigo;
    ASSERT_TRUE(InativaAnaliseVendas(db, 1, 1, inativa).ok);
    db.exec(u"INSERT INTO VD_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) VALUES"
            " (2, 90, 'OUTRA EMPRESA', 'S')"_s);
    TfrmGridAnalisesVendas w(db, nullptr);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    ASSERT_TRUE(w.cxbtnDetalhesAnalises->isVisible());
    bool abriu = false;
    w.executaDetalhes = [&](TfrmDetalhesAnalisesVendas &r) {
        abriu = true;
        r.resize(900, 560);
        r.show();
        // Lets the pending show and resize events run before visibility is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(r.windowTitle(), u":: Análises de Vendas ::"_s);
        for (const char *oculto : {"tlbInsert", "tlbExcluir"})
            EXPECT_FALSE(r.findChild<QToolButton *>(QLatin1String(oculto))->isVisible());
        EXPECT_TRUE(r.findChild<QToolButton *>(u"tlbAlterar"_s)->isEnabled());
        EXPECT_EQ(r.analises().RecordCount(), 2) << "active and inactive, this company only";
        ASSERT_TRUE(r.analises().Locate(u"COD_ANALISE"_s, codigo));
        r.CarregaUsuariosAnalise();
        EXPECT_EQ(UsuariosDaLista(r.dbgSelecionados).size(), 1);
        ASSERT_EQ(r.dbgDisponiveis->count(), 1) << "the granted manager is not available";
        EXPECT_EQ(r.dbgDisponiveis->item(0)->text(), u"VENDEDOR"_s);
        // Moving while browsing changes nothing.
        r.sbtRetiraAcessoTodosClick();
        EXPECT_EQ(r.dbgSelecionados->count(), 1);
        r.actAlterarExecute();
        r.dbeDescricao->selectAll();
        // Typed over the selected text with key events, in lower case; the value stored later is
        // in capitals.
        QTest::keyClicks(r.dbeDescricao, u"por vendedor e mes"_s);
        // The same click that did nothing while browsing now moves the user over, which leaves two
        // available.
        r.sbtRetiraAcessoTodosClick();
        EXPECT_EQ(r.dbgSelecionados->count(), 0);
        EXPECT_EQ(r.dbgDisponiveis->count(), 2);
        // An active analysis needs at least one user, so the save is refused and the access tab,
        // where that is cured, comes to the front.
        r.actSalvarExecute();
        EXPECT_EQ(r.pgcPrincipal->currentWidget(), r.tbsAcesso);
        EXPECT_EQ(boxes.texts(), QStringList{u"Atribua acesso a pelo menos um usuário!"_s});
        // Made inactive, it saves without users, stamped with the user's name.
        r.dbckbAtivo->click();
        r.actSalvarExecute();
        EXPECT_EQ(boxes.count(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM VD_ANALISES_USUARIOS WHERE COD_ANALISE = %1"_s
                            .arg(codigo)),
                  0);
        EXPECT_EQ(texto(u"SELECT DESCRICAO FROM VD_ANALISES WHERE COD_ANALISE = %1"_s.arg(codigo)),
                  u"POR VENDEDOR E MES"_s);
        EXPECT_EQ(texto(u"SELECT USUARIO_INATIVACAO FROM VD_ANALISES WHERE COD_ANALISE = %1"_s
                            .arg(codigo)),
                  u"GERENTE"_s);
        // Active again with the seller: the inactivation is wiped, the seller granted.
        ASSERT_TRUE(r.analises().Locate(u"COD_ANALISE"_s, codigo));
        r.actAlterarExecute();
        r.pgcPrincipal->setCurrentWidget(r.tbsAcesso);
        // Both users are available again, so row 1 is the seller, after GERENTE; the text is
        // checked before the grant because the row number depends on the list's order.
        r.dbgDisponiveis->setCurrentRow(1);
        ASSERT_EQ(r.dbgDisponiveis->currentItem()->text(), u"VENDEDOR"_s);
        r.sbtAtribuiAcessoClick();
        r.dbckbAtivo->click();
        r.actSalvarExecute();
        EXPECT_EQ(boxes.count(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(conta(u"SELECT COD_USER FROM VD_ANALISES_USUARIOS WHERE COD_ANALISE = %1"_s
                            .arg(codigo)),
                  2);
        EXPECT_TRUE(db.scalar(u"SELECT DATA_INATIVACAO FROM VD_ANALISES WHERE COD_ANALISE = %1"_s
                                  .arg(codigo))
                        .isNull());
        EXPECT_EQ(texto(u"SELECT ATIVO FROM VD_ANALISES WHERE COD_ANALISE = %1"_s.arg(codigo)),
                  u"S"_s);
        r.pgcPrincipal->setCurrentWidget(r.tbsAcesso);
        tarvo::testing::expectFitsClerkScreens(&r, u"TfrmDetalhesAnalisesVendas"_s);
    };
    // The checks above run inside this click. abriu proves that the callback was reached, since
    // without it they would be skipped unnoticed.
    w.cxbtnDetalhesAnalisesClick();
    EXPECT_TRUE(abriu);
    // Reloaded: the manager is no longer granted any active analysis.
    EXPECT_EQ(w.dxdbtreevwAnalisesSalvas->count(), 0);
}

TEST_F(RegistroAnalises, SearchesTheCompanysDescriptionsByTheTypedText)
{
    salva({1});
    AdicionaAnaliseVendas(db, 1, 1, {.descricao = u"VENDAS POR CIDADE"_s, .usuarios = {1}});
    db.exec(u"INSERT INTO VD_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO) VALUES"
            " (2, 90, 'VENDAS POR CIDADE', 'S')"_s);
    // One search: the text, whether it may match a part of the description, whether to ignore it
    // and list everything, and the number of records expected.
    struct Caso {
        QString texto;
        bool semelhanca, todos;
        int achados;
    };
    // With likeness on, por is in both descriptions and cidade in one, whatever the case; with it
    // off the whole description has to match, so cidade finds none. Listing everything finds 2
    // although nada matches nothing. The quote in the last text is searched for as an ordinary
    // character.
    const Caso casos[] = {{u"por"_s, true, false, 2},          {u"cidade"_s, true, false, 1},
                          {u"vendas por cidade"_s, false, false, 1}, {u"cidade"_s, false, false, 0},
                          {u"nada"_s, false, true, 2},         {u"'; --"_s, true, false, 0}};
    TfrmDetalhesAnalisesVendas r(db, nullptr);
    r.setAttribute(Qt::WA_DeleteOnClose, false);
    r.show();
    for (const Caso &c : casos) {
        r.ckbPorSemelhanca->setChecked(c.semelhanca);
        r.ckbTodosRegistros->setChecked(c.todos);
        r.edtTxtPesquisa->setText(c.texto);
        // setChecked() does not emit clicked(), so the box is clicked twice: that sets the search
        // off with the text in place and leaves the box as the case wants it.
        r.ckbTodosRegistros->click();
        r.ckbTodosRegistros->click();
        EXPECT_EQ(r.analises().RecordCount(), c.achados) << c.texto.toStdString();
    }
}

TEST_F(RegistroAnalises, AFailingGrantLeavesTheAnalysisAsItWas)
{
    const int codigo = salva({1});
    TfrmDetalhesAnalisesVendas r(db, nullptr);
    r.setAttribute(Qt::WA_DeleteOnClose, false);
    r.show();
    r.actAlterarExecute();
    r.dbeDescricao->selectAll();
    QTest::keyClicks(r.dbeDescricao, u"renomeada"_s);
    ASSERT_EQ(r.analises().FieldByName(u"DESCRICAO"_s).AsString(), u"RENOMEADA"_s);
    r.sbtAtribuiAcessoTodosClick();
    // Set up after salva(), whose own grant is an insert into the same table. From here on such an
    // insert fails with the given text.
    tarvo::testing::FalhaAoGravar falha(db, u"VD_ANALISES_USUARIOS"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere);
    r.actSalvarExecute();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(
        boxes.texts().first().startsWith(u"Erro ao gravar acesso de usuários! Msg.Original: "_s))
        << boxes.texts().first().toStdString();
    // The description and the grants are saved as one unit: when the insert fails, the old name
    // and the old grant are both still there.
    EXPECT_EQ(texto(u"SELECT DESCRICAO FROM VD_ANALISES WHERE COD_ANALISE = %1"_s.arg(codigo)),
              u"VENDAS POR VENDEDOR"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM VD_ANALISES_USUARIOS"_s), 1);
    EXPECT_EQ(r.analises().State(), db::DatasetState::Edit) << "still being altered";
}
