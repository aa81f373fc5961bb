#include "admin/admin_schema.h"
#include "admin/cadastro_fornecedores.h"
#include "admin/ui/frm_fornecedores.h"
#include "collection/collection_schema.h"
#include "commercial/commercial_schema.h"
#include "admin/ui/tests/administradora_teste.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "purchasing/purchasing_schema.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::admin;
using namespace tarvo::admin::ui;
using namespace Qt::StringLiterals;

namespace {

// Administrator 7 "ANA" of company 1 with the suppliers' and posts' rights; a supplier of
// company 1 with a contact and one of company 2.
struct SuppliersWindow {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    registerAdminSchema, treasury::registerTreasurySchema,
                                    purchasing::registerPurchasingSchema,
                                    collection::registerCollectionSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    const AutorCadastro ana{7, u"ANA"_s};
    int serra = 0;

    SuppliersWindow()
    {
        teste::EntraComoAdministradora(db,
                                       {DireitoCadastroFornecedores(), DireitoPostsFornecedor()});
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 5, 'CAMPINAS', 'SP'), (2, 6, 'OUTRA', 'MG')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 3, '30 DIAS'),"
                " (2, 4, 'OUTRA')"_s);
        CadastroFornecedor f;
        f.razaoSocial = u"LATICINIOS SERRA LTDA"_s;
        f.fantasia = u"SERRA"_s;
        f.cidade = 5;
        f.uf = u"SP"_s;
        f.cnpj = u"11222333000181"_s;
        f.ie = u"110042490114"_s;
        f.endereco = u"RUA DO LEITE"_s;
        f.cpg = 3;
        f.contatos << ContatoFornecedor{{}, u"JOAO"_s, u"1932320000"_s, {}, 3};
        serra = GravaFornecedorCadastro(db, f, 1, ana);
        f.contatos.clear();
        f.cidade = 6;
        f.uf = u"MG"_s;
        f.ie = u"0623079040081"_s;
        f.cpg = 4;
        GravaFornecedorCadastro(db, f, 2, ana);
    }
    ~SuppliersWindow() { db::TRyApplicationContext::ResetForTesting(); }

    std::unique_ptr<TfrmFornecedores> janela()
    {
        auto w = std::make_unique<TfrmFornecedores>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

void escolhe(QComboBox *c, const QString &texto)
{
    c->setCurrentIndex(c->findText(texto));
    Q_EMIT c->activated(c->currentIndex());
}

} // namespace

TEST(FrmFornecedores, ListsTheCompanysSuppliersWithContactsAndFitsOnEveryPage)
{
    SuppliersWindow f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u":: Fornecedores ::"_s);
    EXPECT_EQ(w->registros.RecordCount(), 1);
    EXPECT_EQ(w->registros.FieldByName(u"DESC_CIDADE"_s).AsString(), u"CAMPINAS"_s);
    EXPECT_EQ(w->wwdbgdFornecedorVendedor->rowCount(), 1);
    // The company's cities and payment terms only.
    EXPECT_EQ(w->dblkuCid->findText(u"OUTRA - MG"_s), -1);
    EXPECT_EQ(w->dblkuCpg->findText(u"OUTRA"_s), -1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmFornecedores"_s);
    w->actAlterar->trigger();
    for (QWidget *pagina :
         {w->tbsRegistro, w->tbsComercial, w->tbsFiscal, w->tbsRelacionamento, w->tbsAuditoria}) {
        w->pgcDetalhe->setCurrentWidget(pagina);
        tarvo::testing::expectFitsClerkScreens(
            w.get(), u"TfrmFornecedores-"_s + QString::number(w->pgcDetalhe->currentIndex()));
    }
    w->actCancelar->trigger();
}

TEST(FrmFornecedores, ANewSupplierWithAContactAndAPostIsSavedTogether)
{
    SuppliersWindow f;
    auto w = f.janela();
    w->actNovo->trigger();
    QTest::keyClicks(w->dbrazao, u"frios do vale ltda"_s);
    QTest::keyClicks(w->dbfantasia, u"vale"_s);
    QTest::keyClicks(w->dbcnpj, u"11444777000161"_s);
    QTest::keyClicks(w->dbie, u"110042490114"_s);
    QTest::keyClicks(w->dbendereco, u"rua b"_s);
    escolhe(w->dblkuCid, u"CAMPINAS - SP"_s);
    EXPECT_EQ(w->dbuf->text(), u"SP"_s);
    escolhe(w->dblkuCpg, u"30 DIAS"_s);
    w->btnAdicionarClick();
    w->wwdbgdFornecedorVendedor->setItem(0, 0, new QTableWidgetItem(u"maria"_s));
    w->wwdbgdFornecedorVendedor->setItem(0, 1, new QTableWidgetItem(u"1930000000"_s));
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Informe a Condição de Pagamento."_s);
    EXPECT_EQ(w->pgcDetalhe->currentWidget(), w->tbsComercial);
    EXPECT_EQ(w->registros.State(), db::DatasetState::Insert);
    auto *cpg = qobject_cast<QComboBox *>(w->wwdbgdFornecedorVendedor->cellWidget(0, 3));
    ASSERT_NE(cpg, nullptr);
    cpg->setCurrentIndex(cpg->findText(u"30 DIAS"_s));
    w->wwdbrchNewPost->setPlainText(u"Visita de apresentação"_s);
    f.caixas.answerYes();
    w->btnNewPostClick();
    EXPECT_TRUE(w->wwdbrchPosts->toPlainText().startsWith(u"Criado por ANA em "_s));
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s) << f.caixas.texts().join(u" | "_s).toStdString();
    const int cod = w->registros.FieldByName(u"COD_FORN"_s).AsInteger();
    EXPECT_EQ(f.db.scalar(u"SELECT RAZAO_SOCIAL FROM TFORNECEDOR WHERE COD_FORN = ?"_s, {cod})
                  .toString(),
              u"FRIOS DO VALE LTDA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT NOME FROM TFORNECEDOR_CONTATO WHERE COD_FORN = ?"_s, {cod})
                  .toString(),
              u"MARIA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT MSG FROM TFORNECEDOR_RELACIONAMENTO WHERE COD_FORN = ?"_s,
                          {cod})
                  .toString(),
              u"Visita de apresentação"_s);
}

TEST(FrmFornecedores, AnInvalidStateRegistrationIsAskedOnSaving)
{
    SuppliersWindow f;
    auto w = f.janela();
    w->actAlterar->trigger();
    w->dbie->clear();
    QTest::keyClicks(w->dbie, u"123456789012"_s);
    f.caixas.answerNo();
    w->actSalvar->trigger();
    EXPECT_EQ(f.caixas.last().text, u"Inscrição estadual inválida! Deseja continuar?"_s);
    EXPECT_EQ(w->registros.State(), db::DatasetState::Edit);
    f.caixas.answerYes();
    w->actSalvar->trigger();
    EXPECT_EQ(w->statusText(), u"Gravado"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT IE FROM TFORNECEDOR WHERE COD_EMP = 1"_s).toString(),
              u"123456789012"_s);
}
