// The cargo-insurance windows driven offscreen: nothing written before a search, the Porto
// Seguro file written and its loads marked, a cancelled Oriente save marking nothing.

#include "logistics/ui/frm_averb_carga.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "logistics/regras/averbacao_carga.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Load 1 of 05/03/2025 carrying three invoices of branch 1; the clock on that day.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema,
                                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QTemporaryDir dir;
    QString arquivo;
    std::function<QString(QWidget *, const QString &)> chooser =
        TfrmAverbacaoBase::escolheArquivo();

    Fixture()
    {
        db.setFixedClock(QDateTime(QDate(2025, 3, 5), QTime(18, 0)));
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                " (1, 5, 'ANA SOUZA', 'ANA')"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, CNPJ, UF) VALUES"
                " (1, 1, 'MATRIZ', '12345678000199', 'SP')"_s);
        db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA) VALUES (1, 1, ?)"_s,
                {QDateTime(QDate(2025, 3, 5), QTime(7, 0))});
        for (int nf : {10, 11, 12}) {
            db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                    " COD_FIL) VALUES (1, 1, ?, 'NF', '1', 1)"_s,
                    {nf});
            db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, VR_LV_CONTABIL)"
                    " VALUES (1, 1, ?, ?, '1', 100)"_s,
                    {nf, nf});
        }
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        user.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(user);
        TfrmAverbacaoBase::escolheArquivo() = [this](QWidget *, const QString &) {
            return arquivo;
        };
    }
    ~Fixture()
    {
        TfrmAverbacaoBase::escolheArquivo() = chooser;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::ResetForTesting();
    }
    template <typename Form> std::unique_ptr<Form> abre()
    {
        auto w = std::make_unique<Form>(db, nullptr);
        w->resize(1016, 660);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    int marcadas()
    {
        return db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO WHERE USUARIO_AVERBACAO IS NOT NULL"_s)
            .toInt();
    }
};

} // namespace

TEST(FrmAverbCarga, GeneratingBeforeASearchWritesNothingAndARunMarksItsLoad)
{
    Fixture f;
    auto w = f.abre<TfrmAverbCarga>();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmAverbCarga"_s);
    f.arquivo = f.dir.filePath(u"averbacao"_s);
    w->btnAbrir->click();
    EXPECT_EQ(w->edtDiretorio->text(), f.dir.filePath(u"averbacao.TXT"_s));
    w->btnGerar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não existem dados para o período informado!"_s});
    EXPECT_FALSE(QFile::exists(w->edtDiretorio->text()));

    f.boxes.clear();
    w->btnPesquisar->click();
    EXPECT_EQ(w->grdNotas->rowCount(), 3);
    EXPECT_EQ(w->edtQtdRomaneios->text(), u"1"_s);
    EXPECT_EQ(w->edtVlrTotal->text(), u"300,00"_s);
    w->btnGerar->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Finalizada geração para averbação de carga. Verifique arquivo no"
                          " diretório indicado: "_s +
                          w->edtDiretorio->text()});
    QFile lido(w->edtDiretorio->text());
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll().count("\r\n"), 4);
    EXPECT_EQ(f.marcadas(), 1);
    EXPECT_EQ(w->grdNotas->rowCount(), 0);
}

TEST(FrmAverbCargaOriente, ACancelledSaveMarksNothingAndASavedOneMarksTheLoad)
{
    Fixture f;
    auto w = f.abre<TfrmAverbCargaOriente>();
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmAverbCargaOriente"_s);
    w->btnPesquisar->click();
    w->btnGerar->click();
    EXPECT_EQ(f.marcadas(), 0);
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Finalizada geração para averbação de carga. Verifique arquivo no"
                          " diretório indicado: "_s});

    f.boxes.clear();
    f.arquivo = f.dir.filePath(u"oriente.xlsx"_s);
    w->btnPesquisar->click();
    ASSERT_EQ(w->grdNotas->rowCount(), 3);
    w->btnGerar->click();
    EXPECT_TRUE(QFile::exists(f.arquivo));
    EXPECT_EQ(f.marcadas(), 1);
}

// Both insurers' windows show the invoices grid titled before the first search, and keep the
// titles with the rows found.
TEST(FrmAverbCarga, TheGridIsTitledBeforeTheFirstSearch)
{
    Fixture f;
    const QStringList esperados{u"Romaneio"_s, u"Data"_s,           u"Nota"_s,
                                u"Valor"_s,    u"Série"_s,          u"Usuário Averb."_s,
                                u"Data e Hora Averb."_s};
    const auto titulos = [](const QTableWidget *g) {
        QStringList t;
        for (int c = 0; c < g->columnCount(); ++c)
            t << g->horizontalHeaderItem(c)->text();
        return t;
    };
    std::unique_ptr<TfrmAverbacaoBase> janelas[] = {f.abre<TfrmAverbCarga>(),
                                                    f.abre<TfrmAverbCargaOriente>()};
    for (const auto &w : janelas) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(titulos(w->grdNotas), esperados);
        EXPECT_EQ(w->grdNotas->rowCount(), 0);
        w->btnPesquisar->click();
        EXPECT_EQ(w->grdNotas->rowCount(), 3);
        EXPECT_EQ(titulos(w->grdNotas), esperados);
    }
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}
