// The Store WMS windows driven offscreen: the partner parameters' register (access page,
// write-only password, folder check) and the exchange window (pages, captions, an export of
// a ticked batch and the confirmation page without files).

#include "logistics/ui/frm_integracao_store_wms.h"
#include "logistics/ui/frm_parceiros_log_param.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/audit_log.h"
#include "framework/core/secret_store.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/integracao_store_wms.h"
#include "logistics/regras/parceiros_log_param.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema,
                                    receipt::registerReceiptSchema, registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QTemporaryDir pasta;

    Fixture()
    {
        app::registerAuditRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Logística', 8, 10, 'P', 'S', 'S', 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Logística', 8, 10, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL')"_s);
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
    QVariant valor(const QString &sql) { return db.scalar(sql); }
};

// Opens the register on its detail page with a new row of branch 1 and both folders typed.
std::unique_ptr<TfrmParceirosLogParam> novoRegistro(Fixture &f)
{
    auto w = std::make_unique<TfrmParceirosLogParam>(f.db, nullptr);
    w->resize(1016, 660);
    w->show();
    QCoreApplication::processEvents();
    w->actNovo->trigger();
    auto *filial = w->findChild<QComboBox *>(u"dblkpFilial"_s);
    filial->setCurrentIndex(filial->findText(u"001-MATRIZ"_s));
    Q_EMIT filial->activated(filial->currentIndex());
    w->registros().FieldByName(u"COD_DIV_STORE"_s).SetValue(u"DEP01"_s);
    w->edtDirEnvio->setText(f.pasta.path());
    w->edtDirConf->setText(f.pasta.path());
    return w;
}

} // namespace

TEST(FrmParceirosLogParam, LocalFoldersSaveAndFtpAsksForItsAddressOnTheAccessPage)
{
    Fixture f;
    auto w = novoRegistro(f);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmParceirosLogParam"_s);
    EXPECT_EQ(w->pgcPrincipal->tabText(w->pgcPrincipal->indexOf(w->tbsAcesso)), u"...&Acesso..."_s);
    EXPECT_TRUE(w->rdbDiretorioLocal->isChecked());
    w->rdbFTP->setChecked(true);
    w->actSalvar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"É obrigatório o preenchimento do endereço FTP!"_s});
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsAcesso);
    EXPECT_EQ(f.valor(u"SELECT COUNT(*) FROM LG_PARCEIROS_PARAM"_s).toInt(), 0);
    f.boxes.clear();

    w->rdbDiretorioLocal->setChecked(true);
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.valor(u"SELECT COD_DIV_STORE FROM LG_PARCEIROS_PARAM WHERE COD_DIV = 1"_s)
                  .toString(),
              u"DEP01"_s);
    EXPECT_EQ(f.valor(u"SELECT INTEGRACAO_VIA FROM LG_PARCEIROS_PARAM"_s).toInt(), 0);
}

TEST(FrmParceirosLogParam, ThePasswordIsNeverLoadedAndAlterThenCancelKeepsIt)
{
    Fixture f;
    auto w = novoRegistro(f);
    w->rdbFTP->setChecked(true);
    w->edtFtpEndereco->setText(u"ftp.armazem.com.br"_s);
    w->edtFtpUsuario->setText(u"wms"_s);
    w->edtFtpSenha->setText(u"s3nha"_s);
    w->edtFtpEnvio->setText(u"ENVIO"_s);
    w->edtFtpConf->setText(u"CONF"_s);
    w->actSalvar->trigger();
    ASSERT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    const QString selada = f.valor(u"SELECT FTP_SENHA FROM LG_PARCEIROS_PARAM"_s).toString();
    EXPECT_TRUE(SecretStore::isSealed(selada));

    w->actAlterar->trigger();
    EXPECT_TRUE(w->edtFtpSenha->text().isEmpty());
    w->edtFtpSenha->setText(u"outra"_s);
    w->actCancelar->trigger();
    EXPECT_EQ(f.valor(u"SELECT FTP_SENHA FROM LG_PARCEIROS_PARAM"_s).toString(), selada);

    // Saved again without typing it: the stored password stays.
    w->actAlterar->trigger();
    w->actSalvar->trigger();
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.valor(u"SELECT FTP_SENHA FROM LG_PARCEIROS_PARAM"_s).toString(), selada);
}

TEST(FrmParceirosLogParam, AFolderThatDoesNotExistKeepsTheFocus)
{
    Fixture f;
    auto w = novoRegistro(f);
    w->pgcPrincipal->setCurrentWidget(w->tbsAcesso);
    w->edtDirEnvio->setText(QDir(f.pasta.path()).filePath(u"nao-existe"_s));
    Q_EMIT w->edtDirEnvio->editingFinished();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Path do arquivo inválido."_s});
}

TEST(FrmIntegracaoStoreWMS, PagesFollowTheirCaptionsAndATickedBatchIsExported)
{
    Fixture f;
    EdicaoParceiroLog e;
    e.codEmp = 1;
    e.codDiv = 1;
    e.codDivStore = u"DEP01"_s;
    e.dirEnvio = f.pasta.path();
    e.dirConf = QDir(f.pasta.path()).filePath(u"conf"_s);
    QDir().mkpath(e.dirConf);
    ASSERT_TRUE(GravaParametrosParceiroLog(f.db, e).aceita());
    f.db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, DATA, SITUACAO, ULT_SEQ,"
              " GERADO_STORE) VALUES (1, 7, ?, '0', 0, 'N')"_s,
              {QDate(2024, 3, 5)});

    TfrmIntegracaoStoreWMS w(f.db, nullptr);
    w.resize(1016, 660);
    w.show();
    QCoreApplication::processEvents();
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmIntegracaoStoreWMS"_s);
    EXPECT_EQ(w.windowTitle(), u":: Integração Store WMS ::"_s);
    QStringList abas;
    for (int i = 0; i < w.pgcPrincipal->count(); ++i)
        abas << w.pgcPrincipal->tabText(i);
    EXPECT_EQ(abas, (QStringList{u"Envio - Saída"_s, u"Envio - Entrada"_s, u"Envio - Produto"_s,
                                 u"Confirmação - Retorno"_s,
                                 u"Envio - Cancelamento Saída - Devolução"_s}));
    EXPECT_EQ(w.cbbFilial->currentText(), u"001-MATRIZ"_s);
    EXPECT_EQ(w.filialAtual(), 1);

    w.actGerar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não há lotes selecionados para a geração do arquivo!"_s});
    f.boxes.clear();

    w.actAtualizar->trigger();
    auto *lotes = qobject_cast<QStandardItemModel *>(w.grdLotes->model());
    ASSERT_EQ(lotes->rowCount(), 1);
    EXPECT_EQ(lotes->item(0, 1)->text(), u"7"_s);
    w.marca(lotes, 0, true);
    w.actGerar->trigger();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Arquivo gerado com sucesso!"_s});
    EXPECT_EQ(f.valor(u"SELECT GERADO_STORE FROM VD_LOTE_CADPED"_s).toString(), u"S"_s);
    EXPECT_EQ(QDir(f.pasta.path()).entryList({u"ediPs_*.txt"_s}).size(), 1);
    f.boxes.clear();

    w.pgcPrincipal->setCurrentIndex(3);
    EXPECT_EQ(w.btnGerar->text(), u"Importa arquivo"_s);
    EXPECT_FALSE(w.grbTipo->isVisibleTo(&w));
    w.actGerar->trigger();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Não há arquivos para integração no diretório padrão."_s,
                           u"Não existem arquivos de Confirmação no diretório."_s}));
    w.pgcPrincipal->setCurrentIndex(4);
    EXPECT_EQ(w.btnGerar->text(), u"Exportar Arquivo"_s);
    EXPECT_TRUE(w.grbPeriodo->isVisibleTo(&w));
}
