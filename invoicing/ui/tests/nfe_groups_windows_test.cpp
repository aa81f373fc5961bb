// The windows of the invoices' NF-e groups: the export registration, the customers' commercial
// units and the incoming movement search.

#include "invoicing/nota_digitada_declaracoes.h"
#include "invoicing/ui/frm_cli_prod_uni_com.h"
#include "invoicing/ui/frm_declaracao_importacao.h"
#include "invoicing/ui/frm_grupos_item_nf.h"
#include "invoicing/ui/frm_pesq_mov_entrada.h"
#include "invoicing/ui/frm_registro_exportacao.h"
#include "invoicing/ui/invoicing_windows.h"

#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using tarvo::testing::ScriptedMessages;
using F = tarvo::invoicing::testing::FiscalFixture;

namespace {

const QString kChave = u"35261211222333000181550010000001231000001234"_s;

struct GruposNFeJanelas : ::testing::Test {
    FiscalDatabase f;
    ScriptedMessages boxes;

    GruposNFeJanelas()
    {
        f.db().exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 22, 'S', 'S',"
                    " 'S'), (1, 1, 'Nota Fiscal', 1, 23, 'S', 'S', 'S')"_s);
        db::TRyApplicationContextUserData user;
        user.userCode = 1;
        user.companyCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetConnections(&f.db());
    }
    ~GruposNFeJanelas() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }
    template <typename W> std::unique_ptr<W> abre()
    {
        auto w = std::make_unique<W>(f.db());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    int conta(const char *sql) { return f.db().scalar(QString::fromLatin1(sql)).toInt(); }
};

TEST_F(GruposNFeJanelas, TheExportRegistrationRefusesADeclarationWithoutItsRegistration)
{
    f.db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, DATA,"
                " NFE_CHAVEACESSO, NFE_PROTOCOLO_NFE) VALUES (1, 1, 50, 123, '1', ?, ?,"
                " '135260000000001')"_s,
                {QDateTime(QDate(2026, 11, 20), QTime(0, 0)), kChave});
    for (int item = 1; item <= 4; ++item)
        f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO)"
                    " VALUES (1, 1, 50, ?, '100')"_s,
                    {item});
    auto w = abre<invoicing::TfrmRegistroExportacao>();
    EXPECT_EQ(w->windowTitle(), u":: Registro de Exportação ::"_s);
    w->actNovo->trigger();
    w->dbedtNumeroDE->setText(u"2612345678"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Nº do registro de exportação deve ser preenchido quando o tipo de"
                          " documento for \"Declaração de Exportação\" !"_s});
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NF_EXPORTACAO"), 0);

    boxes.clear();
    w->wwdbcbbIndDoc->setCurrentIndex(w->wwdbcbbIndDoc->findData(1));
    invoicing::PesquisaNf pesquisa;
    pesquisa.tipo = u"CA"_s;
    pesquisa.filial = 1;
    pesquisa.chave = kChave;
    w->AdicionaDocumentosPesquisados(pesquisa);
    EXPECT_EQ(w->grdDocumentos->rowCount(), 4);
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NF_EXPORTACAO"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NF_EXPORTACAO_DOCUMENTOS"), 4);
    EXPECT_EQ(w->model()->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRegistroExportacao"_s);

    // By declaration date: a period from the 1st to the 31st takes both ends.
    f.db().exec(u"UPDATE NF_EXPORTACAO SET DATA_DE = ?"_s, {QDate(2026, 12, 31)});
    f.db().exec(u"INSERT INTO NF_EXPORTACAO (COD_EXPORTACAO, COD_EMP, NUMERO_DE, DATA_DE) VALUES"
                " (90, 1, '1', ?), (91, 1, '2', ?), (92, 2, '3', ?)"_s,
                {QDate(2026, 12, 1), QDate(2027, 1, 1), QDate(2026, 12, 10)});
    w->rdbOpc2->setChecked(true);
    EXPECT_TRUE(w->dtDataIni->isVisible());
    EXPECT_FALSE(w->edtTxtPesquisa->isVisible());
    w->dtDataIni->setDate(QDate(2026, 12, 1));
    w->dtDataFim->setDate(QDate(2026, 12, 31));
    w->cxbtnPesq->click();
    EXPECT_EQ(w->model()->rowCount(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRegistroExportacao"_s);
}

TEST_F(GruposNFeJanelas, TheCommercialUnitWindowKeepsEachProductOnce)
{
    f.db().exec(u"UPDATE TCLIENTES SET NOME_FANTASIA = 'MERCADO BOM' WHERE COD_CLI = ?"_s,
                {F::kClientePJ});
    auto w = abre<invoicing::TfrmCliProdUniCom>();
    EXPECT_EQ(w->windowTitle(), u":: Unidade Comercial NFe - Cliente X Produtos ::"_s);
    w->actNovo->trigger();
    w->dbedtCodCli->setText(QString::number(F::kClientePJ));
    w->dbedtCodCliExit();
    EXPECT_EQ(w->edtNomeCli->text(), u"MERCADO BOM"_s);
    w->actSalvar->trigger();
    EXPECT_EQ(boxes.texts(), QStringList{u"Necessário informar produtos."_s});
    boxes.clear();
    for (int vez = 0; vez < 2; ++vez) {
        w->edtCodProd->setText(QString::number(F::kProduto));
        w->btnAdicionar->click();
    }
    EXPECT_EQ(boxes.texts(), QStringList{u"Produto já cadastrado!"_s});
    EXPECT_EQ(w->wwdbgrdProdutos->rowCount(), 1);
    boxes.clear();
    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TCLIENTES_COM_NFE"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TCLIENTES_PROD_COM_NFE WHERE TIPO_CALC = 'D'"), 1);
    // Another company's header stays out of "Todos os registros".
    f.db().exec(
        u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (2, 2, 'OUTRA')"_s);
    f.db().exec(u"INSERT INTO TCLIENTES_COM_NFE (COD_EMP, COD_CLI) VALUES (2, 2)"_s);
    w->PesquisaClientesUniCom(true);
    EXPECT_EQ(w->model()->rowCount(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCliProdUniCom"_s);
}

// The searches of the commercial unit window fill the customer and the product while keying.
TEST_F(GruposNFeJanelas, TheCommercialUnitSearchesFillTheCustomerAndTheProduct)
{
    f.db().exec(u"UPDATE TCLIENTES SET NOME_FANTASIA = 'MERCADO BOM' WHERE COD_CLI = ?"_s,
                {F::kClientePJ});
    const QString descricao =
        f.db()
            .scalar(u"SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = ?"_s,
                    {F::kProduto})
            .toString()
            .trimmed();
    auto w = abre<invoicing::TfrmCliProdUniCom>();
    int consultas = 0;
    w->consultaCliente = [&consultas] {
        ++consultas;
        return F::kClientePJ;
    };
    w->consultaProduto = [&consultas] {
        ++consultas;
        return F::kProduto;
    };
    w->btnPesqCliClick(); // browsing: no search

    EXPECT_EQ(consultas, 0);
    w->actNovo->trigger();
    w->btnPesqCli->click();
    EXPECT_EQ(w->dbedtCodCli->text(), QString::number(F::kClientePJ));
    EXPECT_EQ(w->edtNomeCli->text(), u"MERCADO BOM"_s);
    w->btnPesqProd->click();
    EXPECT_EQ(w->edtCodProd->text(), QString::number(F::kProduto));
    EXPECT_EQ(w->edtProd->text(), descricao);
    EXPECT_FALSE(descricao.isEmpty());
    w->edtCodProd->setText(u"987654"_s);
    w->edtCodProdExit();
    EXPECT_EQ(boxes.texts(), QStringList{u"Produto não cadastrado"_s});
    EXPECT_TRUE(w->edtProd->text().isEmpty());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCliProdUniCom"_s);
}

// The export registration: a document and a note filled through the searches, edited in place,
// and the audit page of the saved declaration.
TEST_F(GruposNFeJanelas, TheExportRegistrationEditsItsRowsAndShowsItsAudit)
{
    f.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL) VALUES (1, 5,"
                " 'ACME INSUMOS')"_s);
    auto w = abre<invoicing::TfrmRegistroExportacao>();
    int filialPesquisada = -1;
    w->consultaProduto = [&filialPesquisada](int filial) {
        filialPesquisada = filial;
        return F::kProduto;
    };
    w->consultaFornecedor = [] { return 5; };
    w->actNovo->trigger();
    w->dbedtNumeroDE->setText(u"2612345678"_s);
    w->wwdbcbbIndDoc->setCurrentIndex(w->wwdbcbbIndDoc->findData(1));

    EXPECT_FALSE(w->cxbtnPesqProd->isEnabled());
    w->cxbtnAdicionarDoc->click();
    w->edtNumDoc->setText(u"123"_s);
    w->cbbModeloDoc->setCurrentIndex(w->cbbModeloDoc->findData(u"01"_s));
    w->dtDataDoc->setDate(QDate(2026, 11, 20));
    w->cxbtnPesqProd->click();
    EXPECT_EQ(filialPesquisada, w->dblckFilial->currentData().toInt());
    EXPECT_EQ(w->edtCodProd->text(), QString::number(F::kProduto));
    EXPECT_FALSE(w->edtDescProd->text().isEmpty());
    w->cxbtnSalvarDoc->click();
    ASSERT_EQ(w->grdDocumentos->rowCount(), 1);
    w->grdDocumentos->setCurrentCell(0, 0);
    w->cxbtnEditarDoc->click();
    EXPECT_EQ(w->edtNumDoc->text(), u"123"_s);
    EXPECT_FALSE(w->cxbtnAdicionarDoc->isEnabled());
    w->edtNumDoc->setText(u"124"_s);
    w->cxbtnSalvarDoc->click();
    ASSERT_EQ(w->grdDocumentos->rowCount(), 1);
    EXPECT_EQ(w->grdDocumentos->item(0, 0)->text(), u"124"_s);

    w->cxbtnAdicionarExpInd->click();
    EXPECT_TRUE(w->cxbtnPesqForn->isEnabled());
    w->edtNumDocInd->setText(u"77"_s);
    w->cbbModeloInd->setCurrentIndex(w->cbbModeloInd->findData(u"01"_s));
    w->dtDataInd->setDate(QDate(2026, 11, 10));
    w->cxbtnPesqForn->click();
    EXPECT_EQ(w->edtCodForn->text(), u"5"_s);
    EXPECT_EQ(w->edtNomeForn->text(), u"ACME INSUMOS"_s);
    w->edtQtdInd->setText(u"10"_s);
    w->cbbUnidInd->setCurrentText(u"UN"_s);
    w->cxbtnSalvarExpInd->click();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(w->grdExpIndireta->rowCount(), 1);
    w->grdExpIndireta->setCurrentCell(0, 0);
    w->cxbtnEditarExpInd->click();
    EXPECT_EQ(w->edtQtdInd->text(), u"10,000"_s);
    w->edtQtdInd->setText(u"12"_s);
    w->cxbtnSalvarExpInd->click();
    ASSERT_EQ(w->grdExpIndireta->rowCount(), 1);
    EXPECT_EQ(w->grdExpIndireta->item(0, 5)->text(), u"12,000"_s);

    w->actSalvar->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NF_EXPORTACAO_INDIRETA WHERE QTD = 12"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM NF_EXPORTACAO_DOCUMENTOS WHERE NUM_DOC = 124"), 1);
    EXPECT_EQ(w->pgcPrincipal->tabText(w->pgcPrincipal->indexOf(w->tbsAuditoria)),
              u"...&Auditoria..."_s);
    w->pgcPrincipal->setCurrentWidget(w->tbsAuditoria);
    EXPECT_FALSE(w->dbedtUsuarioCad->text().isEmpty());
    EXPECT_FALSE(w->dbedtDataHoraCad->text().isEmpty());
    EXPECT_TRUE(w->dbedtUsuarioSped->text().isEmpty());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRegistroExportacao"_s);
}

// The product pages of the declaration window: the bases taken from the line on opening, the
// IPI base following the II, a base back from a value, and one contribution's base copied.
TEST_F(GruposNFeJanelas, TheDeclarationWindowsTaxPagesEditTheLine)
{
    invoicing::NotaDigitada n;
    invoicing::ItemRascunhoNf linha;
    linha.item = 1;
    linha.campos.set(u"PRODUTO"_s, u"100"_s)
        .set(u"VR_TOTAL"_s, 1000.0)
        .set(u"PERC_IPI"_s, 10.0)
        .set(u"ALIQ_PIS"_s, 1.65)
        .set(u"ALIQ_COFINS"_s, 7.6)
        .set(u"ICMS"_s, 18.0);
    n.itens.push_back(linha);
    {
        invoicing::TfrmConsDI somenteLeitura(f.db(), n, 1, false);
        EXPECT_TRUE(somenteLeitura.campoLinha(u"BC_IPI"_s)->isReadOnly());
        EXPECT_FALSE(somenteLeitura.btnAplicBCPis->isEnabled());
        EXPECT_TRUE(n.itens[0].campos.value(u"BC_IPI"_s).isNull());
    }
    invoicing::TfrmConsDI w(f.db(), n, 1, true);
    ASSERT_EQ(w.pgcProdImpostos->count(), 8);
    EXPECT_EQ(w.pgcProdImpostos->tabText(1), u".. II .."_s);
    EXPECT_EQ(w.pgcProdImpostos->tabText(7), u".. Pedido de Compra .."_s);
    const auto texto = [&w](const char *c) { return w.campoLinha(QLatin1StringView(c))->text(); };
    EXPECT_EQ(texto("BC_IPI"), u"1.000,00"_s);
    EXPECT_EQ(texto("VR_IPI"), u"100,00"_s);
    EXPECT_EQ(texto("VR_PIS"), u"16,50"_s);
    EXPECT_EQ(texto("VR_COFINS"), u"76,00"_s);
    EXPECT_TRUE(w.campoLinha(u"QTD_TRIB"_s)->isReadOnly());

    w.campoLinha(u"VR_II"_s)->setText(u"150,00"_s);
    w.saiCampoLinha(u"VR_II"_s);
    EXPECT_EQ(texto("BC_IPI"), u"1.150,00"_s);
    EXPECT_EQ(texto("VR_IPI"), u"115,00"_s);
    w.campoLinha(u"VR_COFINS"_s)->setText(u"38,00"_s);
    w.saiCampoLinha(u"VR_COFINS"_s);
    EXPECT_EQ(texto("BC_COFINS"), u"500,00"_s);
    w.btnAplicBCCofins->click();
    EXPECT_EQ(texto("BC_PIS"), u"500,00"_s);
    EXPECT_EQ(texto("VR_PIS"), u"16,50"_s);
    EXPECT_DOUBLE_EQ(n.itens[0].campos.value(u"BC_PIS"_s).toDouble(), 500);
    w.campoLinha(u"VR_LV_BASE_CALC_ICMS"_s)->setText(u"1.219,51"_s);
    w.saiCampoLinha(u"VR_LV_BASE_CALC_ICMS"_s);
    EXPECT_EQ(texto("VR_LV_ICMS"), u"219,51"_s);
    w.show();
    for (int p = 0; p < w.pgcProdImpostos->count(); ++p) {
        w.pgcProdImpostos->setCurrentIndex(p);
        tarvo::testing::expectFitsClerkScreens(&w, u"TfrmConsDI"_s);
    }
    w.reject();
}

TEST_F(GruposNFeJanelas, TheIncomingMovementSearchChoosesARowOrNothing)
{
    {
        invoicing::TfrmPesqMovEntrada vazia(f.db(), 1);
        EXPECT_EQ(vazia.windowTitle(), u":: Consulta Movimento Entrada ::"_s);
        EXPECT_EQ(vazia.tipoPesquisa(), 1);
        vazia.Escolhe();
        EXPECT_FALSE(vazia.escolhido().has_value());
    }
    f.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 7003,"
                " 'FRIGO')"_s);
    f.db().exec(
        u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, DOC, CFOP, FLAG, COD_FORN, MODELO,"
        " CHAVE_FISCAL_ELETRONICA, VR_PRODUTOS) VALUES (1, 10, ?, 1, 4521, '1102', 'F', 7003,"
        " '55', ?, 80)"_s,
        {QDateTime(QDate(2026, 11, 3), QTime(0, 0)), kChave});
    invoicing::TfrmPesqMovEntrada w(f.db(), 1);
    w.setTipoPesquisa(4);
    w.Pesquisa();
    ASSERT_EQ(w.dbgPesq->rowCount(), 1);
    w.Escolhe();
    ASSERT_TRUE(w.escolhido().has_value());
    EXPECT_EQ(w.escolhido()->lanc, 10);
    EXPECT_EQ(w.escolhido()->chave, kChave);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmPesqMovEntrada"_s);
}

// Each kind shows its own input and asks for it; a search that finds nothing says so; a new
// kind empties the list; numbers take digits only.
TEST_F(GruposNFeJanelas, TheIncomingMovementSearchByEachKind)
{
    f.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES (1, 7001,"
                " 'ATACADO 100% REAL'), (1, 7002, 'ATACADO 100 REAL')"_s);
    f.db().exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, DOC, CFOP, FLAG, COD_FORN,"
                " MODELO, VR_PRODUTOS, DATA_INC, USUARIO_INC) VALUES"
                " (1, 21, ?, 1, 600, '1202', 'C', 7001, '55', 12.5, ?, 'ANA'),"
                " (1, 22, ?, 1, 601, '1202', 'C', 7002, '55', 20, ?, 'ANA')"_s,
                {QDateTime(QDate(2026, 11, 3), QTime(0, 0)),
                 QDateTime(QDate(2026, 11, 3), QTime(14, 5)),
                 QDateTime(QDate(2026, 11, 4), QTime(0, 0)),
                 QDateTime(QDate(2026, 11, 4), QTime(9, 0))});
    invoicing::TfrmPesqMovEntrada w(f.db(), 1);
    w.show();
    const struct {
        int tipo;
        const char *mensagem;
    } faltas[] = {{1, "Informe o Número do Lançamento"},
                  {2, "Informe o Número do Documento"},
                  {3, "Informe o CFOP"}};
    for (const auto &c : faltas) {
        SCOPED_TRACE(c.tipo);
        w.setTipoPesquisa(c.tipo);
        EXPECT_EQ(w.edtPesq->isVisible(), c.tipo != 3);
        EXPECT_EQ(w.dblckCfop->isVisible(), c.tipo == 3);
        EXPECT_FALSE(w.mskDtIni->isVisible());
        w.Pesquisa();
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(w.dbgPesq->rowCount(), 0);
        tarvo::testing::expectFitsClerkScreens(&w, u"TfrmPesqMovEntrada"_s);
    }
    w.setTipoPesquisa(1);
    QTest::keyClicks(w.edtPesq, u"9a9"_s);
    EXPECT_EQ(w.edtPesq->text(), u"99"_s);
    boxes.clear();
    w.Pesquisa();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Lançamento não encontrado"_s);

    // The company's CFOPs, none chosen until picked; Delete clears the choice.
    w.setTipoPesquisa(3);
    ASSERT_GT(w.dblckCfop->count(), 0);
    w.dblckCfop->setCurrentIndex(0);
    QTest::keyClick(w.dblckCfop, Qt::Key_Delete);
    EXPECT_EQ(w.dblckCfop->currentIndex(), -1);

    w.setTipoPesquisa(4);
    w.edtPesq->setText(u"%"_s);
    w.Pesquisa();
    ASSERT_EQ(w.dbgPesq->rowCount(), 1);
    EXPECT_EQ(w.dbgPesq->item(0, 0)->text(), u"21"_s);
    EXPECT_EQ(w.dbgPesq->item(0, 5)->text(), u"12,50"_s);
    EXPECT_EQ(w.edtDataInc->text(), u"03/11/26 14:05"_s);
    EXPECT_EQ(w.edtUsuarioInc->text(), u"ANA"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmPesqMovEntrada"_s);
    w.setTipoPesquisa(0);
    EXPECT_EQ(w.dbgPesq->rowCount(), 0);
    EXPECT_TRUE(w.mskDtIni->isVisible());
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmPesqMovEntrada"_s);
    // A double click on the empty grid closes without a choice.
    w.Escolhe();
    EXPECT_FALSE(w.escolhido().has_value());
}

// The windows below the invoicing ones open the search through the hook the invoicing windows'
// registration installs; the freight bill's link lists transport documents only.
TEST_F(GruposNFeJanelas, TheSearchReachesTheWindowsBelowThroughItsHook)
{
    invoicing::DefinePesquisaMovEntrada({});
    EXPECT_FALSE(invoicing::AbrePesquisaMovEntrada(nullptr).has_value());
    f.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 7003,"
                " 'TRANSPORTES')"_s);
    f.db().exec(u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, DOC, CFOP, FLAG, COD_FORN,"
                " MODELO, VR_PRODUTOS) VALUES (1, 11, ?, 1, 812, '1353', 'F', 7003, '57', 30),"
                " (1, 12, ?, 1, 813, '1102', 'F', 7003, '55', 90)"_s,
                {QDateTime(QDate(2026, 11, 3), QTime(0, 0)),
                 QDateTime(QDate(2026, 11, 4), QTime(0, 0))});
    invoicing::registerInvoicingWindows();
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *pesquisa = qobject_cast<invoicing::TfrmPesqMovEntrada *>(w);
            if (!pesquisa || !pesquisa->isVisible())
                continue;
            pesquisa->setTipoPesquisa(4);
            pesquisa->Pesquisa();
            pesquisa->Escolhe();
            return;
        }
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    const std::optional<invoicing::MovimentoEntrada> m =
        invoicing::AbrePesquisaMovEntrada(nullptr, true);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->lanc, 11);
    EXPECT_EQ(m->doc, u"812"_s);
    invoicing::DefinePesquisaMovEntrada({});
}

// The declaration windows of an import line: a used number refused with what was typed kept,
// an addition number once per declaration, the import ICMS totalled, the memo kept on closing.
TEST_F(GruposNFeJanelas, TheDeclarationWindowsOfAnImportLine)
{
    for (const char *uf : {"SP", "PR", "EX"})
        if (f.db()
                .scalar(u"SELECT COUNT(*) FROM T_ESTADOS WHERE SIGLA = ?"_s,
                        {QString::fromLatin1(uf)})
                .toInt() == 0)
            f.db().exec(u"INSERT INTO T_ESTADOS (SIGLA) VALUES (?)"_s, {QString::fromLatin1(uf)});
    invoicing::NotaDigitada n;
    invoicing::ItemRascunhoNf linha;
    linha.item = 1;
    linha.campos.set(u"PRODUTO"_s, u"100"_s).set(u"VR_TOTAL"_s, 1000.0).set(u"ICMS"_s, 18.0);
    n.itens.push_back(linha);
    const auto digita = [](invoicing::TfrmCadDI &w, const QString &numero) {
        w.dbeDINum->setText(numero);
        w.dbeDIDesembLocal->setText(u"SANTOS"_s);
        w.dblckDIDesembUF->setCurrentIndex(w.dblckDIDesembUF->findData(u"SP"_s));
        w.dbeDIDesembCodExport->setText(u"EXP01"_s);
    };
    const invoicing::RegistroNf nova = invoicing::NovaDeclaracaoImportacao(QDate(2026, 11, 2));
    {
        invoicing::TfrmCadDI w(f.db(), n, 1, nova, true);
        EXPECT_EQ(w.dblckUFAdquirente->findData(u"EX"_s), -1);
        EXPECT_FALSE(w.dbedtCNPJAdquirente->isEnabled());
        w.wwdbcbbViaTransp->setCurrentIndex(w.wwdbcbbViaTransp->findData(4));
        EXPECT_FALSE(w.dbedtVrAFRMM->isEnabled());
        digita(w, u"2601"_s);
        EXPECT_TRUE(w.actSalvarExecute());
        w.show();
        tarvo::testing::expectFitsClerkScreens(&w, u"TfrmCadDI"_s);
    }
    invoicing::TfrmCadDI segunda(f.db(), n, 1, nova, true);
    digita(segunda, u"2601"_s);
    segunda.dbeDIDesembLocal->setText(u"PARANAGUA"_s);
    EXPECT_FALSE(segunda.actSalvarExecute());
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Número da DI informado já foi utilizado para o item atual!"_s});
    EXPECT_EQ(segunda.dbeDIDesembLocal->text(), u"PARANAGUA"_s);
    ASSERT_EQ(n.declaracoesImportacao[1].size(), 1u);

    boxes.clear();
    for (int vez = 0; vez < 2; ++vez) {
        invoicing::TfrmCadAdiDI a(
            n, 1, invoicing::RegistroNf(u"NF_LANC_ITEM_DI_ADI"_s).set(u"NUM_DI"_s, u"2601"_s),
            true);
        a.dbeADINum->setText(u"1"_s);
        a.dbeADINumSeq->setText(u"1"_s);
        a.dbeADICodFabric->setText(u"FAB01"_s);
        a.dbeADIVlrDesc->setText(u"0"_s);
        EXPECT_EQ(a.actSalvarExecute(), vez == 0);
    }
    EXPECT_EQ(boxes.texts(), QStringList{u"Número da Adição já informado para a DI 2601!"_s});

    invoicing::TfrmConsDI w(f.db(), n, 1, true);
    EXPECT_EQ(w.wwdbgrdDI->rowCount(), 1);
    EXPECT_EQ(w.wwdbgrdDI->item(0, 9)->text(), u"4 - AÉREA"_s);
    EXPECT_EQ(w.wwdbgrdADIDI->rowCount(), 1);
    w.btnTotalBCICMSClick();
    EXPECT_EQ(w.edtBaseIcms->text(), u"1.219,51"_s);
    EXPECT_EQ(w.edtVrIcms->text(), u"219,51"_s);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmConsDI"_s);
    w.reject();
    EXPECT_EQ(n.memoDeclaracoes.size(), 1u);
    EXPECT_EQ(n.memoAdicoes.size(), 1u);
}

// The export dialogs: a place of shipment is required; a row of 5 on a line of 10 is kept but the
// rows window stays open until the rows make the line; a drawback act of 10 is refused.
TEST_F(GruposNFeJanelas, TheExportDialogsKeepTheirRulesUntilTheLineIsMade)
{
    invoicing::NotaDigitada n;
    n.codEmp = 1;
    n.codDiv = 1;
    invoicing::ItemRascunhoNf linha;
    linha.item = 1;
    linha.campos.set(u"PRODUTO"_s, u"100"_s).set(u"QTD"_s, 10.0).set(u"CFOP_NFS"_s, u"7101"_s);
    n.itens.push_back(linha);
    invoicing::TfrmDadosExportacao cabecalho(f.db(), n, true);
    ASSERT_TRUE(n.exportacao.has_value());
    EXPECT_FALSE(cabecalho.cxbtnConfirmarClick());
    EXPECT_EQ(boxes.texts(), QStringList{u"Informe o local de embarque!"_s});
    cabecalho.dbedtLocalEmbarque->setText(u"SANTOS"_s);
    EXPECT_TRUE(cabecalho.cxbtnConfirmarClick());
    EXPECT_EQ(n.exportacao->value(u"LOCAL_EXPORTACAO"_s).toString(), u"SANTOS"_s);

    boxes.clear();
    invoicing::TfrmDadosItemExportacao w(f.db(), n, 1, true);
    w.show();
    w.cxbtnAdicionarClick();
    w.dbedtDrawback->setText(u"1234567890"_s);
    w.cxbtnSalvarClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Número do Drawback deve possuir 9 ou 11 caracteres!"_s});
    w.reject(); // a row pending: the window stays
    EXPECT_TRUE(w.isVisible());
    boxes.clear();
    w.dbedtDrawback->clear();
    // The NF-e takes the registration as digits only.
    w.dbedtRegExportacao->setText(u"RE2026000001"_s);
    w.dbedtChaveNFe->setText(kChave);
    w.dbedtQtdExportada->setText(u"5"_s);
    w.cxbtnSalvarClick();
    EXPECT_EQ(boxes.texts(), QStringList{u"Registro de Exportação deve conter somente números!"_s});
    EXPECT_EQ(w.wwdbgrdGrupoExportacao->rowCount(), 0);
    boxes.clear();
    w.dbedtRegExportacao->setText(u"260000000001"_s);
    w.cxbtnSalvarClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.wwdbgrdGrupoExportacao->rowCount(), 1);
    w.reject();
    EXPECT_EQ(boxes.texts(), QStringList{u"Somatória das quantidades exportadas (5,000) deve ser"
                                         " igual a quantidade total (10,000) do item!"_s});
    EXPECT_TRUE(w.isVisible());
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmDadosItemExportacao"_s);
    w.cxbtnRemoverClick();
    w.reject();
    EXPECT_FALSE(w.isVisible());
}

// The lots of a line: none without the PMC percentage; a new one priced by it and kept.
TEST_F(GruposNFeJanelas, TheLotWindowPricesANewLotByThePmc)
{
    invoicing::NotaDigitada n;
    n.codEmp = 1;
    invoicing::ItemRascunhoNf linha;
    linha.item = 1;
    linha.campos.set(u"PRODUTO"_s, u"100"_s).set(u"VR_UNIT"_s, 20.0);
    n.itens.push_back(linha);
    invoicing::TfrmLoteMedIt w(f.db(), n, 1, true);
    w.btnNovoLoteClick();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().startsWith(u"Permitido adicionar lote apenas"_s));
    boxes.clear();
    n.itens[0].campos.set(u"PERC_PMC"_s, 10.0);
    w.btnNovoLoteClick();
    EXPECT_EQ(w.edtVrPmc->text(), u"22,00"_s);
    w.edtLote->setText(u"L1"_s);
    w.edtQtd->setText(u"2"_s);
    w.dtFabric->setDate(QDate(2026, 1, 10));
    w.dtValidade->setDate(QDate(2027, 1, 10));
    w.btnSalvarLoteClick();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_EQ(n.itens[0].lotes.size(), 1u);
    EXPECT_EQ(w.wwDBGrid1->item(0, 4)->text(), u"22,00"_s);
    w.show();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmLoteMedIt"_s);
}

} // namespace
