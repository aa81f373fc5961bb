#include "commercial/ui/frm_ficha_cadastral.h"
#include "commercial/ui/tf_fichacli.h"

#include "commercial/commercial_schema.h"
#include "commercial/ficha_cliente.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "page_image.h"
#include "payables/payables_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The registration sheet reads itineraries, the logistics area's table.
const QString itinerarios =
    u"CREATE TABLE LG_ITINERARIO (COD_EMP INTEGER NOT NULL, ITNCOD"
    " INTEGER NOT NULL, ITNDES VARCHAR(50), PRIMARY KEY (COD_EMP, ITNCOD))"_s;

const QDate hoje(2026, 3, 10);

// Company 1 "DISTRIBUIDORA UM" with customer 10 and its orders; company 2 has customer 20.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    payables::registerPayablesSchema, receivables::registerReceivablesSchema,
                    stock::registerStockSchema, sales::registerSalesSchema},
                   itinerarios};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    QPointer<QWidget> w;
    QList<report::Document> impressos;

    Fixture()
    {
        db.setFixedClock(QDateTime(hoje, QTime(10, 0)));
        report::setPreviewHook(
            [this](const report::Document &d, const QString &) { impressos << d; });
        db.exec(u"INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, ENDERECO, NUMERO, BAIRRO, CIDADE,"
                " UF, CEP) VALUES (1, 'DISTRIBUIDORA UM', 'AV. DURVAL DE GÓES MONTEIRO', '1500',"
                " 'TABULEIRO', 'MACEIÓ', 'AL', '57080000'), (2, 'DOIS', 'RUA B', '2', 'X',"
                " 'NATAL', 'RN', '59000000')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 7, 'MACEIÓ')"_s);
        db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (1, 3,"
                " 'SUPERMERCADO')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 4, 'LITORAL"
                " NORTE')"_s);
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO) VALUES (1, 28, '28 DIAS')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
                " CNPJ, IE, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, CIDADE, UF, TELEFONES,"
                " EMAIL, CONTATO, ATIVIDADE, ITNCOD, VISITA, CPG, OBS, VENDEDOR) VALUES"
                " (1, 10, 'J', 'MERCADINHO SÃO JOÃO LTDA', 'MERCADINHO SÃO JOÃO',"
                " '11222333000181', '240000048', 'RUA DO COMÉRCIO', '120', 'LOJA 2', 'CENTRO',"
                " '57020000', 7, 'AL', '(82) 3333-4444', 'compras@mercadinho.com.br',"
                " 'SR. ANTÔNIO', 3, 4, 'SEGUNDA-FEIRA', 28, 'ENTREGAR PELA MANHÃ', 3),"
                " (2, 20, 'F', 'OUTRA', 'OUTRA EMPRESA', NULL, NULL, NULL, NULL, NULL, NULL,"
                " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, ATIVO, HAB_VENDA, TIPO)"
                " VALUES (1, 5, 'VENDA', 'S', 'S', 'S'), (1, 6, 'BONIFICAÇÃO', 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO) VALUES"
                " (1, 77, 'ARROZ TIPO 1 5KG'), (1, 78, 'FEIJÃO CARIOCA 1KG')"_s);
        const QList<QVariantList> pedidos = {{101, QDateTime(hoje, QTime(8, 0)), u"A"_s, 5},
                                             {102, QDateTime(hoje, QTime(9, 0)), u"C"_s, 5},
                                             {103, QDateTime(hoje, QTime(11, 0)), u"F"_s, 6}};
        for (const QVariantList &p : pedidos)
            db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, DATA, DT_ENTREGA,"
                    " SITUACAO, TIPO_MOVTO) VALUES (1, ?, 10, ?, ?, ?, ?)"_s,
                    {p[0], p[1], QDateTime(hoje.addDays(1), {}), p[2], p[3]});
        const QList<QVariantList> itens = {{101, 1, u"77"_s, 10.0, 25.90, 0.90, 26.50},
                                           {101, 2, u"78"_s, 12.0, 7.45, 0.0, 7.45},
                                           {102, 1, u"77"_s, 99.0, 25.90, 0.0, 25.90},
                                           {103, 1, u"78"_s, 2.5, 7.45, 0.45, 7.45}};
        for (const QVariantList &i : itens)
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT,"
                    " DESCONTO, VR_VENDA_ORIG) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"_s,
                    i);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = 5;
        u.name = u"ANA MARIA"_s;
        db::TRyApplicationContext::SetUserData(u);
    }
    ~Fixture()
    {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        report::setPreviewHook({});
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    template <typename Form> Form *abre()
    {
        auto *form = new Form(db, nullptr);
        w = form;
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        return form;
    }
    void foto(QWidget *window, const QString &name)
    {
        QCoreApplication::processEvents();
        tarvo::testing::confereJanela(window, name);
    }
};

} // namespace

TEST(TF_fichacli, SearchesTheCustomerOrdersAndPrints)
{
    Fixture f;
    auto *w = f.abre<TF_fichacli>();
    EXPECT_EQ(w->windowTitle(), u":: Ficha do cliente ::"_s);
    EXPECT_EQ(w->wwdtpIni->date(), hoje);
    EXPECT_EQ(w->wwdtpFim->date(), hoje);
    EXPECT_EQ(w->cmbTipoMovto->itemText(0), u"000-TODOS"_s);
    EXPECT_EQ(w->cmbTipoMovto->currentIndex(), 0);
    EXPECT_TRUE(w->rdbData->isChecked());

    // The code is needed, and only the current company's customers are found.
    w->actPesquisarExecute();
    w->edtCodCli->setText(u"20"_s);
    w->actPesquisarExecute();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Informe o Código do cliente"_s, u"Cliente não encontrado."_s}));
    EXPECT_EQ(w->itens->rowCount(), 0);
    f.boxes.clear();

    w->edtCodCli->setText(u"10"_s);
    w->wwdtpIni->setDate(hoje.addDays(1));
    w->actPesquisarExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A data inicial não poder ser maior que a final!"_s});
    f.boxes.clear();
    w->wwdtpIni->setDate(hoje);
    w->actPesquisarExecute();
    EXPECT_TRUE(f.boxes.empty());
    EXPECT_EQ(w->edtNomeCli->text(), u"MERCADINHO SÃO JOÃO"_s);
    // The cancelled order 102 is left out; (25,90 − 0,90) × 10 = 250,00.
    ASSERT_EQ(w->itens->rowCount(), 3);
    EXPECT_EQ(w->itens->item(0, 0)->text(), u"101"_s);
    EXPECT_EQ(w->itens->item(0, 2)->text(), u"VENDA"_s);
    EXPECT_EQ(w->itens->item(0, 6)->text(), u"10,000"_s);
    EXPECT_EQ(w->itens->item(0, 9)->text(), u"250,00"_s);
    EXPECT_EQ(w->itens->item(2, 9)->text(), u"17,50"_s);
    EXPECT_EQ(w->lblTotal->text(), u"Total Geral: R$ 356,90"_s);
    QStringList titulos;
    for (int c = 0; c < w->itens->columnCount(); ++c)
        titulos << w->itens->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos.join(u'|'), u"Pedido|Dt.Pedido|Tipo Movto.|Dt.Entrega|Código|Produto|"
                                  "Quantidade|Vr.Unitário|Vr.Original|Vr.Total"_s);
    // A title click sorts by that column.
    Q_EMIT w->wwDBGridFichaCli->horizontalHeader()->sectionClicked(9);
    Q_EMIT w->wwDBGridFichaCli->horizontalHeader()->sectionClicked(9);
    EXPECT_EQ(w->itens->item(0, 9)->text(), u"250,00"_s);
    EXPECT_EQ(w->itens->item(1, 9)->text(), u"89,40"_s);
    f.foto(w, u"tf_fichacli"_s);

    // By delivery date (tomorrow) nothing of today is listed.
    w->rdbDataEntrega->setChecked(true);
    w->actPesquisarExecute();
    EXPECT_EQ(w->itens->rowCount(), 0);
    EXPECT_EQ(w->lblTotal->text(), u"Total Geral: R$ 0,00"_s);
    w->rdbData->setChecked(true);
    w->cmbTipoMovto->setCurrentIndex(w->cmbTipoMovto->findText(u"006-BONIFICAÇÃO"_s));
    w->actPesquisarExecute();
    EXPECT_EQ(w->itens->rowCount(), 1);
    EXPECT_EQ(w->lblTotal->text(), u"Total Geral: R$ 17,50"_s);

    w->cmbTipoMovto->setCurrentIndex(0);
    w->actPesquisarExecute();
    w->actImprimirExecute();
    ASSERT_EQ(f.impressos.size(), 1);
    const QString dump = report::dumpPages(f.impressos.first());
    for (const QString &t :
         {u"Ficha de Clientes"_s, u"Tipo de Pesquisa: Data de Emissão"_s,
          u"Tipo de Movimento: 000-TODOS"_s, u"Cliente: 10 - MERCADINHO SÃO JOÃO"_s,
          u"Período: 10/03/2026 à 10/03/2026"_s, u"77 - ARROZ TIPO 1 5KG"_s, u"356,90"_s})
        EXPECT_TRUE(dump.contains(t)) << t.toStdString();
    EXPECT_TRUE(tarvo::testing::salvaPaginaPng(f.impressos.first(), u"ficha_cliente"_s));

    // Leaving an empty code clears the name.
    w->edtCodCli->clear();
    w->edtCodCliExit();
    EXPECT_EQ(w->edtNomeCli->text(), QString());
}

TEST(TfrmFichaCadastral, PrintsTheFilledOrTheBlankSheet)
{
    Fixture f;
    f.db.exec(u"INSERT INTO VD_PARAMETRO (PATH_LOGOTIPO_IMP) VALUES (NULL)"_s);
    auto *w = f.abre<TfrmFichaCadastral>();
    EXPECT_EQ(w->windowTitle(), u" :: Ficha Cadastral :: "_s);
    EXPECT_TRUE(w->rdbNao->isChecked());
    EXPECT_FALSE(w->edtCodCliente->isEnabled());
    EXPECT_EQ(w->edtCodCliente->text(), QString());

    // "Não" prints the blank sheet whatever the code edit holds.
    w->actImprimirExecute();
    ASSERT_EQ(f.impressos.size(), 1);
    const QString branco = report::dumpPages(f.impressos.first());
    EXPECT_TRUE(branco.contains(u"Regime de Apuração :"_s));
    EXPECT_TRUE(branco.contains(u"AV. DURVAL DE GÓES MONTEIRO"_s));
    EXPECT_TRUE(
        tarvo::testing::salvaPaginaPng(f.impressos.first(), u"ficha_cadastral_branco"_s));

    w->rdbSim->setChecked(true);
    EXPECT_TRUE(w->edtCodCliente->isEnabled());
    w->edtCodCliente->setText(u"0"_s);
    w->actImprimirExecute();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Favor selecionar um cliente"_s});
    f.boxes.clear();
    // Another company's customer is not found.
    w->edtCodCliente->setText(u"20"_s);
    w->edtCodClienteExit();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Código de cliente não encontrado!"_s});
    f.boxes.clear();
    w->edtCodCliente->setText(u"10"_s);
    w->edtCodClienteExit();
    EXPECT_EQ(w->lblNomeCliente->text(), u"MERCADINHO SÃO JOÃO"_s);
    f.foto(w, u"frm_ficha_cadastral"_s);
    w->actImprimirExecute();
    EXPECT_TRUE(f.boxes.empty());
    ASSERT_EQ(f.impressos.size(), 2);
    const QString cheia = report::dumpPages(f.impressos.last());
    for (const QString &t : {u"MERCADINHO SÃO JOÃO LTDA"_s, u"SUPERMERCADO"_s, u"LITORAL NORTE"_s,
                             u"28 DIAS"_s, u"SEGUNDA-FEIRA"_s, u"MACEIÓ"_s, u"SR. ANTÔNIO"_s})
        EXPECT_TRUE(cheia.contains(t)) << t.toStdString();
    EXPECT_FALSE(cheia.contains(u"Regime de Apuração"_s));
    // The company's own address once; the "Jurídica" box marked, none on the blank sheet.
    EXPECT_EQ(cheia.count(u"AV. DURVAL DE GÓES MONTEIRO"_s), 1);
    EXPECT_EQ(cheia.count(u" text X\n"_s), 1);
    EXPECT_EQ(branco.count(u" text X\n"_s), 0);
    EXPECT_TRUE(tarvo::testing::salvaPaginaPng(f.impressos.last(), u"ficha_cadastral"_s));
}
