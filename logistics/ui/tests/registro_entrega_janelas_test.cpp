// The delivery-registration windows driven offscreen: the layouts' checks, procedure numbering,
// copy, design, preview and deletion with their procedures; the return's list by load item, the
// answer columns of the layout's titles, the non-conformity checks and the audited save and
// deletion, whose question comes before any transaction.

#include "logistics/ui/frm_layout_registro_entrega.h"
#include "logistics/ui/frm_retorno_registro_entrega.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/report/page_dump.h"
#include "framework/report/report_template.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/painted_texts.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "logistics/registro_entrega.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/product_helpers.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1 with branches 1 and 2, user 5 (ANA) holding both routines; layout 7 of branch 1
// (titles "SIM" only) with procedures 1 and 2; invoice 123 of branch 1 (entry 40) carried by
// loads 3 and 5, with its registration and one answer row per procedure.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    Fixture()
    {
        app::registerAuditRoutines();
        stock::registerProductFunctions();
        for (int item : {1, 2}) {
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Logística', 11, ?, 'R', 'S', 'S', 1)"_s,
                    {item});
            db.exec(
                u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Logística', 11, ?, 'S', 'S', 'S')"_s,
                {item});
        }
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ', 'DISTRIBUIDORA MATRIZ'), (1, 2, 'FILIAL', 'DISTRIBUIDORA"
                " FILIAL')"_s);
        db.exec(u"DELETE FROM LG_LAYOUT_REG_ENTREGAS"_s);
        db.exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT,"
                " TEMPLATE, DESCRICAO1) VALUES (1, 1, 7, 'LOJAS', NULL, 'SIM')"_s);
        db.exec(u"INSERT INTO LG_LAYOUT_REG_ENTREGAS_ITENS (COD_EMP, COD_DIV, COD_LAYOUT, CODIGO,"
                " DESCRICAO) VALUES (1, 1, 7, 1, 'Caminhão limpo?'), (1, 1, 7, 2,"
                " 'Motorista uniformizado?')"_s);
        const QDateTime saida(QDate(2025, 3, 5), QTime(7, 30));
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, DT_SAIDA)"
                " VALUES (1, 1, 40, 123, '1', 9, ?)"_s,
                {saida});
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL) VALUES (1, 9,"
                " 'MERCADO SOL LTDA')"_s);
        for (int romid : {3, 5})
            db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                    " COD_FIL, TIPO) VALUES (1, ?, 123, 'NF', '1', 1, '0')"_s,
                    {romid});
        db.exec(u"INSERT INTO LG_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LANC, COD_CLI, TIPO_DOC,"
                " COD_LAYOUT, USUARIO_CAD) VALUES (1, 1, 40, 9, 'NF', 7, 'JOSE')"_s);
        db.exec(u"INSERT INTO LG_REG_ENTREGAS_ITENS_CONFOR (COD_EMP, COD_DIV, COD_LANC, ITEM,"
                " DESCRICAO) VALUES (1, 1, 40, 1, 'Caminhão limpo?'), (1, 1, 40, 2,"
                " 'Motorista uniformizado?')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO) VALUES"
                " (1, 10, 'ABC-10', 'BISCOITO')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        user.nickname = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
    }
    ~Fixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    template <typename Form> std::unique_ptr<Form> abre()
    {
        auto w = std::make_unique<Form>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
        w->ckbTodosRegistros->setChecked(true);
        w->listaTodos();
        return w;
    }
    int conta(const QString &sql, const QVariantList &params = {})
    {
        return db.scalar(sql, params).toInt();
    }
    static void escolhe(QComboBox *c, int codigo)
    {
        c->setCurrentIndex(c->findData(codigo));
        Q_EMIT c->activated(c->currentIndex());
    }
};

// Records whether a transaction was open when each question was asked, then answers it as the
// scripted boxes do.
struct PerguntaForaDaTransacao final : MessagePresenter {
    db::Database &db;
    ScriptedMessages &respostas;
    QList<bool> emTransacao;
    PerguntaForaDaTransacao(db::Database &d, ScriptedMessages &r) : db(d), respostas(r)
    {
        installMessagePresenter(this);
    }
    ~PerguntaForaDaTransacao() override { installMessagePresenter(&respostas); }
    MessageButton present(const MessageRequest &request) override
    {
        if (request.buttons.size() > 1)
            emTransacao << db.inTransaction();
        return respostas.present(request);
    }
};

void preenche(QLineEdit *e, const QString &texto)
{
    e->setText(texto);
    Q_EMIT e->textEdited(texto);
    Q_EMIT e->editingFinished();
}

} // namespace

// --- Layouts.

TEST(FrmLayoutRegistroEntrega, TheChecksOfASaveInTheirOrderAndOneLayoutPerBranch)
{
    Fixture f;
    auto w = f.abre<TfrmLayoutRegistroEntrega>();
    EXPECT_EQ(w->windowTitle(), u":: Layout do Registro de Entregas ::"_s);
    EXPECT_EQ(w->actCopiar->toolTip(), u"Copiar para um novo registro"_s);
    w->actNovoExecute();
    EXPECT_FALSE(w->actCopiar->isEnabled());
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a filial!"_s});

    f.boxes.clear();
    Fixture::escolhe(w->cbxFilial, 1);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Já existe um layout criado para esta filial!"_s})
        << "leaving Filial on a branch that has its layout";
    f.boxes.clear();
    Fixture::escolhe(w->cbxFilial, 2);
    EXPECT_TRUE(f.boxes.empty());

    const struct {
        void (*passo)(TfrmLayoutRegistroEntrega &);
        const char *mensagem;
    } passos[] = {
        {[](TfrmLayoutRegistroEntrega &) {}, "Informe o nome do layout!"},
        {[](TfrmLayoutRegistroEntrega &j) {
             preenche(j.findChild<QLineEdit *>(u"dbedtNomeLayout"_s), u"SUL"_s);
         },
         "Informe pelo menos um procedimento para salvar o layout."},
        {[](TfrmLayoutRegistroEntrega &j) {
             j.btnAdicionarClick();
             j.edtDescricaoProc->setText(u"Paletes inteiros?"_s);
             j.btnSalvarProcClick();
         },
         "Informe pelo menos 1 título para as colunas do relatório."},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(p.mensagem);
        p.passo(*w);
        f.boxes.clear();
        w->actSalvarExecute();
        EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf8(p.mensagem)});
    }
    // Only the second title is enough.
    preenche(w->findChild<QLineEdit *>(u"dbedtTitulo2"_s), u"NÃO"_s);
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(w->actCopiar->isEnabled());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS WHERE COD_DIV = 2"
                      " AND COD_LAYOUT = 8 AND USUARIO_CAD = 'ANA' AND DESCRICAO2 = 'NÃO'"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS_ITENS WHERE COD_DIV = 2"
                      " AND COD_LAYOUT = 8 AND CODIGO = 1 AND DESCRICAO = 'Paletes inteiros?'"_s),
              1);

    // A second layout for a branch is refused on saving too.
    w->actNovoExecute();
    f.boxes.clear();
    Fixture::escolhe(w->cbxFilial, 1);
    preenche(w->findChild<QLineEdit *>(u"dbedtNomeLayout"_s), u"OUTRO"_s);
    w->btnAdicionarClick();
    w->edtDescricaoProc->setText(u"A"_s);
    w->btnSalvarProcClick();
    preenche(w->findChild<QLineEdit *>(u"dbedtTitulo1"_s), u"SIM"_s);
    f.boxes.clear();
    w->actSalvarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Já existe um layout criado para esta filial!"_s});
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS"_s), 2);
    w->actCancelarExecute();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmLayoutRegistroEntrega"_s);
}

TEST(FrmLayoutRegistroEntrega, ProcedureNumbersContinueFromTheListThenFromTheCounter)
{
    Fixture f;
    auto w = f.abre<TfrmLayoutRegistroEntrega>();
    w->actAlterarExecute();
    ASSERT_EQ(w->procedimentos().size(), 2);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmLayoutRegistroEntrega-registro"_s);
    w->btnAdicionarClick();
    EXPECT_EQ(w->edtCodigoProc->text(), u"3"_s);
    EXPECT_FALSE(w->btnAdicionar->isEnabled());
    EXPECT_TRUE(w->btnSalvarProc->isEnabled());
    w->edtDescricaoProc->setText(u"Nota conferida?"_s);
    w->btnSalvarProcClick();
    while (!w->procedimentos().isEmpty())
        w->btnRemoverClick();
    w->btnAdicionarClick();
    EXPECT_EQ(w->edtCodigoProc->text(), u"4"_s) << "the counter keeps the last number given";
    w->btnCancelarProcClick();
    EXPECT_TRUE(w->procedimentos().isEmpty());
    w->actCancelarExecute();
    EXPECT_EQ(w->contador(), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS_ITENS"_s), 2)
        << "pending procedure changes are dropped by Cancelar";
}

TEST(FrmLayoutRegistroEntrega, CopyKeepsTemplateAndTitlesAndDeletionTakesTheProcedures)
{
    Fixture f;
    f.db.exec(u"UPDATE LG_LAYOUT_REG_ENTREGAS SET TEMPLATE = ?"_s,
              {report::templateToText(report::ReportTemplate()).toUtf8()});
    auto w = f.abre<TfrmLayoutRegistroEntrega>();
    f.boxes.answerYes();
    w->actCopiarExecute();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().text, u"Fil/Layout: 1-LOJAS.\rConfirma cópia do registro?"_s);
    db::Dataset &r = w->registros();
    EXPECT_EQ(r.State(), db::DatasetState::Insert);
    EXPECT_EQ(r.FieldByName(u"NOME_LAYOUT"_s).AsString(), u"CÓPIA DE FILIAL 1 LAYOUT 7"_s);
    EXPECT_EQ(r.FieldByName(u"DESCRICAO1"_s).AsString(), u"SIM"_s);
    EXPECT_FALSE(r.FieldByName(u"TEMPLATE"_s).Value().toByteArray().isEmpty());
    EXPECT_TRUE(r.FieldByName(u"COD_DIV"_s).IsNull());
    EXPECT_TRUE(w->procedimentos().isEmpty());
    w->actCancelarExecute();

    PerguntaForaDaTransacao perguntas(f.db, f.boxes);
    f.boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(perguntas.emTransacao, QList<bool>{false});
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS"_s), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS_ITENS"_s), 0);
}

TEST(FrmLayoutRegistroEntrega, DesignStoresTheTemplateAndPreviewLaysOutTheLatestInvoice)
{
    Fixture f;
    QStringList previstos;
    report::setPreviewHook([&previstos](const report::Document &d, const QString &) {
        previstos << report::dumpPages(d);
    });
    QString legenda;
    const TfrmLayoutRegistroEntrega::Designer antes = TfrmLayoutRegistroEntrega::abreDesigner();
    TfrmLayoutRegistroEntrega::abreDesigner() = [&legenda](const report::ReportTemplate &design,
                                                           const QString &caption, QWidget *) {
        legenda = caption;
        report::ReportTemplate novo = design;
        novo.pageHeader.heightMm += 1;
        return std::optional<report::ReportTemplate>(novo);
    };
    auto w = f.abre<TfrmLayoutRegistroEntrega>();
    w->actAlterarExecute();
    w->btnPreviewClick();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"É necessário a criação do layout antes de seu preview!"_s});
    EXPECT_TRUE(previstos.isEmpty());

    w->btnDesignClick();
    EXPECT_EQ(legenda, u":: Tarvo :: Layout de Registro de Entregas - Designer"_s);
    const QByteArray guardado =
        f.db.scalar(u"SELECT TEMPLATE FROM LG_LAYOUT_REG_ENTREGAS WHERE COD_LAYOUT = 7"_s)
            .toByteArray();
    ASSERT_FALSE(guardado.isEmpty());
    EXPECT_DOUBLE_EQ(report::templateFromText(QString::fromUtf8(guardado)).pageHeader.heightMm,
                     ModeloRegistroEntregaPadrao().pageHeader.heightMm + 1);
    EXPECT_EQ(w->registros().State(), db::DatasetState::Edit) << "back in change mode";

    w->btnPreviewClick();
    ASSERT_EQ(previstos.size(), 1);
    EXPECT_TRUE(previstos[0].contains(u"MERCADO SOL LTDA"_s)) << previstos[0].toStdString();
    EXPECT_TRUE(previstos[0].contains(u"Caminhão limpo?"_s));
    w->actCancelarExecute();
    TfrmLayoutRegistroEntrega::abreDesigner() = antes;
    report::setPreviewHook({});
}

// A procedure that cannot be written rolls the whole save back, the layout's row too, and the
// window stays in edit with what was typed; a failing row says so in its own words.
TEST(FrmLayoutRegistroEntrega, AFailedSaveRollsBackLayoutAndProceduresTogether)
{
    Fixture f;
    const auto falha = [&f](const char *tabela, const char *quando) {
        const QString t = QString::fromLatin1(tabela), w = QString::fromLatin1(quando);
        if (f.db.engine() == db::Engine::Postgres) {
            f.db.exec(u"CREATE FUNCTION FALHA_"_s + t + u"() RETURNS trigger AS $$ BEGIN IF "_s +
                      w +
                      u" THEN RAISE EXCEPTION 'disco cheio'; END IF; RETURN NEW; END $$"
                      " LANGUAGE plpgsql"_s);
            for (const char *evento : {"INSERT", "UPDATE"})
                f.db.exec(u"CREATE TRIGGER TG_FALHA_"_s + t + QLatin1String(evento) +
                          u" BEFORE "_s + QLatin1String(evento) + u" ON "_s + t +
                          u" FOR EACH ROW EXECUTE FUNCTION FALHA_"_s + t + u"()"_s);
        } else {
            for (const char *evento : {"INSERT", "UPDATE"})
                f.db.exec(u"CREATE TRIGGER TG_FALHA_"_s + t + QLatin1String(evento) +
                          u" BEFORE "_s + QLatin1String(evento) + u" ON "_s + t + u" WHEN "_s + w +
                          u" BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"_s);
        }
    };
    falha("LG_LAYOUT_REG_ENTREGAS_ITENS", "NEW.DESCRICAO = 'FALHA'");
    falha("LG_LAYOUT_REG_ENTREGAS", "NEW.NOME_LAYOUT = 'RECUSADO'");
    auto w = f.abre<TfrmLayoutRegistroEntrega>();
    w->actAlterarExecute();
    preenche(w->findChild<QLineEdit *>(u"dbedtNomeLayout"_s), u"NOVO NOME"_s);
    w->btnAdicionarClick();
    w->edtDescricaoProc->setText(u"FALHA"_s);
    w->btnSalvarProcClick();
    w->actSalvar->trigger();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.contains(
        u"Erro ao salvar os procedimentos do layout. Mensagem Original : "_s))
        << f.boxes.last().text.toStdString();
    EXPECT_EQ(w->registros().State(), db::DatasetState::Edit);
    EXPECT_EQ(w->procedimentos().size(), 3) << "what was typed stays";
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS WHERE NOME_LAYOUT = 'LOJAS'"
                      " AND USUARIO_ALT IS NULL"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_LAYOUT_REG_ENTREGAS_ITENS"_s), 2);

    f.boxes.clear();
    preenche(w->findChild<QLineEdit *>(u"dbedtNomeLayout"_s), u"RECUSADO"_s);
    w->actSalvar->trigger();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.contains(
        u"Erro ao salvar o layout do registro de entregas. Msg.Original: "_s))
        << f.boxes.last().text.toStdString();
    EXPECT_EQ(w->registros().State(), db::DatasetState::Edit);
    w->actCancelarExecute();
}

// --- Return.

TEST(FrmRetornoRegistroEntrega, ListsEachLoadItemWithTheHighestLoad)
{
    Fixture f;
    auto w = f.abre<TfrmRetornoRegistroEntrega>();
    EXPECT_EQ(w->windowTitle(), u":: Retorno do Registro de Entregas ::"_s);
    EXPECT_FALSE(w->actNovo->isVisible());
    db::Dataset &r = w->registros();
    ASSERT_EQ(r.RecordCount(), 2);
    for (r.First(); !r.Eof(); r.Next())
        EXPECT_EQ(r.FieldByName(u"ROMID"_s).AsInteger(), 5);

    w->ckbTodosRegistros->setChecked(false);
    w->ckbPorSemelhanca->setChecked(false);
    w->rdbOpc5->setChecked(true);
    QTest::keyClicks(w->edtTxtPesquisa, u"3"_s);
    EXPECT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.FieldByName(u"ROMID"_s).AsInteger(), 5);

    w->rdbOpc4->setChecked(true);
    EXPECT_TRUE(w->dtpPrevistaInicial->isVisibleTo(w.get()));
    EXPECT_FALSE(w->edtTxtPesquisa->isVisibleTo(w.get()));
    w->dtpPrevistaInicial->setDate(QDate(2025, 3, 5));
    w->dtpPrevistaFinal->setDate(QDate(2025, 3, 5));
    w->btnPesquisarDataClick();
    EXPECT_EQ(r.RecordCount(), 2) << "from and to the same day lists that day's invoices";
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRetornoRegistroEntrega"_s);
}

// The company's 3,000 invoices of a branch sent out on one day and 3,000 customers of 31 sellers,
// 60 of the invoices registered: the list reads each registration's invoice, customer and load
// items by their keys never analysed, in the first run's plan and the reused one. By the
// company alone every index led by it ties with the key, and the shallowest (the days' or the
// sellers') would walk the branch's invoices or the company's customers for each registration.
TEST(FrmRetornoRegistroEntrega, EachRegistrationsInvoiceAndCustomerAreReadByTheirKeys)
{
    Fixture f;
    const QString n =
        u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "_s;
    f.db.exec(n + u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR) SELECT 1,"
                  " 100 + I, 'CLIENTE LTDA', 1 + I % 31 FROM N"_s);
    const QDateTime dia(QDate(2025, 3, 5), QTime(7, 30));
    f.db.exec(n + u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI,"
                  " DT_EMISSAO, DT_SAIDA) SELECT 1, 1, 100 + I, 1000 + I, '1', 100 + I, ?, ?"
                  " FROM N"_s,
              {dia, dia});
    f.db.exec(n + u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                  " COD_FIL, TIPO) SELECT 1, 10 + I / 100, 1000 + I, 'NF', '1', 1, '0' FROM N"_s);
    f.db.exec(n + u"INSERT INTO LG_REG_ENTREGAS (COD_EMP, COD_DIV, COD_LANC, COD_CLI, TIPO_DOC,"
                  " COD_LAYOUT, USUARIO_CAD) SELECT 1, 1, 100 + I, 100 + I, 'NF', 7, 'JOSE'"
                  " FROM N WHERE I % 50 = 0"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    auto w = f.abre<TfrmRetornoRegistroEntrega>();
    f.db.setStatementRecorder(nullptr);
    EXPECT_EQ(w->registros().RecordCount(), 2 + 60);
    std::vector<db::RecordedStatement> lista;
    for (const db::RecordedStatement &st : gravador.statements())
        if (st.sql.contains(u"FROM LG_REG_ENTREGAS R"_s))
            lista.push_back(st);
    ASSERT_FALSE(lista.empty());
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshFromAnyKey(
        f.db, lista, {u"NF_LANC"_s, u"TCLIENTES"_s, u"LG_ROMANEIO_ITENS"_s}));
}

TEST(FrmRetornoRegistroEntrega, OnlyTheFirstTitleShowsOneAnswerFieldAndColumn)
{
    Fixture f;
    auto w = f.abre<TfrmRetornoRegistroEntrega>();
    w->actAlterarExecute();
    w->pgcRegistro->setCurrentWidget(w->tbsConforme);
    EXPECT_EQ(w->lblColuna[0]->text(), u"SIM"_s);
    EXPECT_TRUE(w->edtColuna[0]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->edtColuna[1]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->edtColuna[2]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->grdConformidades->isColumnHidden(2));
    EXPECT_TRUE(w->grdConformidades->isColumnHidden(3));
    EXPECT_TRUE(w->grdConformidades->isColumnHidden(4));
    EXPECT_EQ(w->grdConformidades->horizontalHeaderItem(2)->text(), u"SIM"_s);
    EXPECT_EQ(w->grdConformidades->rowCount(), 2);
    w->actCancelarExecute();
}

TEST(FrmRetornoRegistroEntrega, NonConformityChecksAndAnAuditedSave)
{
    Fixture f;
    auto w = f.abre<TfrmRetornoRegistroEntrega>();
    w->actAlterarExecute();
    w->pgcRegistro->setCurrentWidget(w->tbsNaoConforme);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmRetornoRegistroEntrega-registro"_s);
    w->pgcRegistro->setCurrentWidget(w->tbsInformacoes);
    preenche(w->findChild<QLineEdit *>(u"dbedtConferenteNome"_s), u"CARLOS"_s);

    w->btnEditarConfClick();
    w->edtColuna[0]->setText(u"X"_s);
    w->btnSalvarConfClick();

    w->btnAdicionarNCClick();
    EXPECT_EQ(w->edtItem->text(), u"1"_s);
    w->edtProduto->setText(u"XYZ"_s);
    EXPECT_FALSE(w->edtProdutoExit());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Produto não cadastrado"_s});
    // The lookup opens beside, not modal; the product chosen there fills the row.
    QPointer<QWidget> consulta;
    registerFormClass(u"TF_tabProd"_s, [&consulta]() -> QWidget * {
        consulta = new QWidget;
        return consulta.data();
    });
    w->btnPesquisarProduto->click();
    ASSERT_FALSE(consulta.isNull());
    EXPECT_TRUE(consulta->isVisible());
    EXPECT_EQ(consulta->pos(), QPoint(10, 0));
    EXPECT_FALSE(consulta->isModal());
    delete consulta.data();
    forgetFormClasses();
    f.boxes.clear();
    w->produtoEscolhido(10);
    EXPECT_EQ(w->edtProduto->text(), u"ABC-10"_s);
    EXPECT_EQ(w->edtDescricaoProduto->text(), u"BISCOITO"_s);
    EXPECT_TRUE(f.boxes.empty());
    w->edtQtdeNF->setText(u"12"_s);
    w->edtQtdeEntregue->setText(u"10,5"_s);
    f.boxes.clear();
    w->btnSalvarNCClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Necessário preencher uma Consideração!"_s});
    EXPECT_TRUE(w->btnSalvarNC->isEnabled()) << "the row stays in edit";
    w->edtConsideracoes->setText(u"Faltou uma caixa e meia"_s);
    f.boxes.clear();
    w->btnSalvarNCClick();
    EXPECT_TRUE(f.boxes.empty());
    w->actSalvarExecute();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();

    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_REG_ENTREGAS WHERE CONFERENTE_NOME = 'CARLOS'"
                      " AND USUARIO_ALT = 'ANA' AND DATA_ALT IS NOT NULL"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_REG_ENTREGAS_ITENS_CONFOR WHERE ITEM = 1"
                      " AND COLUNA1 = 'X'"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_REG_ENTREGAS_ITENS_FORA_CONF WHERE ITEM = 1"
                      " AND COD_PROD = 'ABC-10' AND QTDE_ENTREGUE = 10.5 AND QTDE_NF = 12"_s),
              1);
    const struct {
        const char *tabela;
        int linhas;
    } auditoria[] = {{"RETORNO_REGISTRO_ENTREGA", 1},
                     {"RETORNO_REGISTRO_ENTREGA_NCONFOR", 1},
                     {"RETORNO_REGISTRO_ENTREGA_CONFOR", 2}};
    for (const auto &a : auditoria)
        EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE TABELA = ? AND ACAO = 'SALVAR'"
                          " AND ROTINA = 'UF_frmRetornoRegistroEntrega'"_s,
                          {QString::fromLatin1(a.tabela)}),
                  a.linhas)
            << a.tabela;
}

TEST(FrmRetornoRegistroEntrega, DeletionAsksBeforeAnyTransactionAndRemovesEverything)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_REG_ENTREGAS_ITENS_FORA_CONF (COD_EMP, COD_DIV, COD_LANC, ITEM,"
              " COD_PROD, QTDE_NF, QTDE_ENTREGUE, CONSIDERACAO) VALUES (1, 1, 40, 1, 'ABC-10',"
              " 1, 0, 'Avariado')"_s);
    auto w = f.abre<TfrmRetornoRegistroEntrega>();
    PerguntaForaDaTransacao perguntas(f.db, f.boxes);
    const QString conta = u"SELECT (SELECT COUNT(*) FROM LG_REG_ENTREGAS) +"
                          " (SELECT COUNT(*) FROM LG_REG_ENTREGAS_ITENS_CONFOR) +"
                          " (SELECT COUNT(*) FROM LG_REG_ENTREGAS_ITENS_FORA_CONF)"_s;
    f.boxes.answerNo();
    w->actExcluirExecute();
    EXPECT_EQ(f.conta(conta), 4) << "answering No leaves everything";
    f.boxes.answerYes();
    w->actExcluirExecute();
    EXPECT_EQ(perguntas.emTransacao, (QList<bool>{false, false}));
    EXPECT_EQ(f.boxes.texts().filter(u"Deseja realmente excluir este registro?"_s).size(), 2);
    EXPECT_EQ(f.conta(conta), 0);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ACAO = 'EXCLUIR'"
                      " AND TABELA = 'RETORNO_REGISTRO_ENTREGA'"_s),
              1);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM TLOG_CADASTRO"_s), 1);
}

// The built-in sheet's captions end a millimetre before the field or caption printed after them
// on their line ("Nome da Loja" once touched the customer's name).
TEST(ModeloRegistroEntrega, EveryCaptionEndsBeforeWhatFollowsItOnItsLine)
{
    const report::ReportTemplate modelo = tarvo::logistics::ModeloRegistroEntregaPadrao();
    const std::vector<report::BandItem> &itens = modelo.pageHeader.items;
    // The captions' trailing blanks are room, not ink.
    const tarvo::testing::PaintedTextOptions rotulos{.blanksAreRoom = true, .minGapMm = 1.0};
    EXPECT_TRUE(
        tarvo::testing::textsStandClear(tarvo::testing::paintedTexts(itens, rotulos), rotulos));
    // The captions measured: those with a field or caption after them on their line.
    int medidos = 0;
    for (const report::BandItem &rotulo : itens) {
        const report::Element &e = rotulo.element;
        if (rotulo.source != report::TextSource::Literal || e.kind != report::ElementKind::Text ||
            !e.font.bold || e.align != report::Align::Left || rotulo.pattern.trimmed().isEmpty())
            continue;
        medidos += std::any_of(itens.begin(), itens.end(), [&e](const report::BandItem &outro) {
            return outro.element.kind == report::ElementKind::Text &&
                   std::abs(outro.element.yMm - e.yMm) < 0.01 && outro.element.xMm > e.xMm;
        });
    }
    EXPECT_GE(medidos, 12);
}
