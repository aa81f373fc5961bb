// ":: WMS Via Express - Parâmetros ::" driven offscreen: a new branch row with its defaults, the
// save refused without a situation, the password sealed and trimmed, the Senha field holding
// only what was typed, "Mostrar senha" only while editing, and "Validar" while browsing.

#include "logistics/ui/frm_param_wms_via_express.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    std::unique_ptr<TfrmParamWMSViaExpress> w;

    Fixture()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Logística', 8, 9, 'P', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Logística', 8, 9, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL NORTE')"_s);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        w = std::make_unique<TfrmParamWMSViaExpress>(db, nullptr);
        w->show();
        QCoreApplication::processEvents();
    }
    ~Fixture()
    {
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    QLineEdit *texto(const char *nome) { return w->findChild<QLineEdit *>(QLatin1String(nome)); }
    void digita(QLineEdit *e, const QString &t)
    {
        e->clear();
        QTest::keyClicks(e, t);
    }
    // A new row of branch 2 with the connection typed.
    void novo(const QString &senha)
    {
        w->actNovo->trigger();
        const int filial = w->dblkcbbFilial->findData(2);
        w->dblkcbbFilial->setCurrentIndex(filial);
        Q_EMIT w->dblkcbbFilial->activated(filial);
        const db::ConnectionSettings &s = t.settings();
        digita(texto("dbedtHost"),
               s.port > 0 ? s.host + u":"_s + QString::number(s.port) : u"127.0.0.1:1"_s);
        digita(texto("dbedtUsuario"), s.user.isEmpty() ? u"erp"_s : s.user);
        digita(texto("dbedtBancoDados"), s.database.isEmpty() ? u"wms"_s : s.database);
        if (!senha.isEmpty())
            digita(w->edtSenha, senha);
    }
    QString guardada()
    {
        return db.scalar(u"SELECT WMS_VIA_EXP_SENHA_BD FROM LG_PARAM_WMS_VIA_EXPRESS"
                         " WHERE COD_DIV = 2"_s)
            .toString();
    }
};

} // namespace

TEST(FrmParamWMSViaExpress, ANewRowIsCheckedSealedAndAudited)
{
    Fixture f;
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmParamWMSViaExpress"_s);
    f.novo(u"  s3nha  "_s);
    f.w->pgcDetalhe->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(f.w.get(), u"TfrmParamWMSViaExpress-conexao"_s);
    EXPECT_EQ(f.w->registros().FieldByName(u"ENVIA_EAN"_s).AsString(), u"S"_s);
    for (const char *c : {"dbckbAberto", "dbckbSeparacao", "dbckbEmProcesso"}) {
        auto *box = f.w->findChild<QCheckBox *>(QLatin1String(c));
        ASSERT_TRUE(box && box->isChecked());
        box->click();
    }
    f.w->pgcDetalhe->setCurrentIndex(2);
    f.w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Informe ao menos uma situação de pedido para integração!"_s});
    EXPECT_EQ(f.w->pgcDetalhe->currentIndex(), 0);
    EXPECT_TRUE(f.guardada().isNull());
    f.boxes.clear();

    f.w->findChild<QCheckBox *>(u"dbckbEmProcesso"_s)->click();
    f.w->MostrarSenha();
    EXPECT_EQ(f.w->edtSenha->echoMode(), QLineEdit::Normal);
    f.w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.w->edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(f.w->edtSenha->text().isEmpty());
    ASSERT_TRUE(f.guardada().startsWith(u"SB1:"_s));
    EXPECT_EQ(db::revealCredential(f.db, f.guardada(), {}), u"s3nha"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_CAD FROM LG_PARAM_WMS_VIA_EXPRESS"_s).toString(),
              u"ANA"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT PEDIDO_EMPROCESSO FROM LG_PARAM_WMS_VIA_EXPRESS"_s)
                  .toString(),
              u"S"_s);

    // Altering: the field starts empty and a blank one keeps the stored password.
    const QString antes = f.guardada();
    f.w->actAlterar->trigger();
    EXPECT_TRUE(f.w->edtSenha->text().isEmpty());
    f.w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.guardada(), antes);
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_ALT FROM LG_PARAM_WMS_VIA_EXPRESS"_s).toString(),
              u"ANA"_s);
}

TEST(FrmParamWMSViaExpress, MostrarSenhaOnlyWhileEditingAndValidarUsesTheStoredOneWhileBrowsing)
{
    Fixture f;
    f.novo(u"-"_s);
    f.w->actSalvar->trigger();
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    f.w->MostrarSenha();
    EXPECT_EQ(f.w->edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(f.w->btnMostrarSenha->isHidden());

    f.w->btnValidar->click();
    ASSERT_EQ(f.boxes.count(), 1);
    if (tarvo::testing::TestDatabase::onPostgres())
        EXPECT_EQ(f.boxes.texts().first(), u"Conexão com banco de dados efetuada com sucesso!"_s);
    else
        EXPECT_TRUE(f.boxes.texts().first().startsWith(
            u"Erro ao conectar com banco de dados!\rMsg.Original: "_s));
    EXPECT_FALSE(f.boxes.texts().first().contains(u"SB1:"_s));
}
