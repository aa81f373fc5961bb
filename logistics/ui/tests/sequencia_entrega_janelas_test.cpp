// The delivery order windows driven offscreen: the primary itinerary's list with its moves,
// numbering, hours, customers added, moved and listed outside it, the map page, and the
// secondary itinerary's list.

#include "logistics/ui/frm_aju_seq_entrega.h"
#include "logistics/ui/frm_aju_seq_entrega_sec.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/geolocalizador.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/fake_http_server.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QUrl>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Company 1, user 5; itineraries 7 NORTE and 8 SUL; customers 1 (place 2), 2 (place 1) and 3
// (no place) on NORTE, 4 on SUL, 5 without itinerary; city 10 CAMPINAS.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    salesforce::registerSalesforceSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 5;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, TIPO_EXIBICAO)"
                " VALUES (1, 5, 'ANA', 0)"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 7, 'NORTE'),"
                " (1, 8, 'SUL')"_s);
        const struct {
            int cod;
            QVariant itn, seq, lat, lng;
        } clientes[] = {{1, 7, 2, -10.0, -40.0},
                        {2, 7, 1, -20.0, -50.0},
                        {3, 7, QVariant(), QVariant(), QVariant()},
                        {4, 8, 1, QVariant(), QVariant()},
                        {5, QVariant(), QVariant(), QVariant(), QVariant()}};
        for (const auto &c : clientes)
            db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA,"
                    " ENDERECO, NUMERO, CEP, BAIRRO, CIDADE, UF, ATIVO, ITNCOD, SEQ_ENTREGA,"
                    " ITNCOD_SEC, SEQ_ENTREGA_SEC, LATITUDE_AUX, LONGITUDE_AUX) VALUES (1, ?, ?, ?,"
                    " 'RUA A', '10', '13000000', 'CENTRO', 10, 'SP', 'S', ?, ?, ?, ?, ?, ?)"_s,
                    {c.cod, u"RAZAO %1"_s.arg(c.cod), u"LOJA %1"_s.arg(c.cod), c.itn, c.seq, c.itn,
                     c.seq, c.lat, c.lng});
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    QVariant col(int cod, const QString &coluna)
    {
        return db.scalar(
            u"SELECT %1 FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = ?"_s.arg(coluna), {cod});
    }
};

QStringList linhas(QTableWidget *g, int colCod, int colSeq)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, colCod)->text() + u":"_s + g->item(r, colSeq)->text();
    return out;
}

TfrmAjuSeqEntrega *abrePrimaria(Fixture &f, const QString &itinerario = u"NORTE"_s)
{
    auto *w = new TfrmAjuSeqEntrega(f.db, nullptr);
    w->cboItinerario->setCurrentText(itinerario);
    w->btnPesquisar->click();
    return w;
}

TEST(SequenciaEntregaJanelas, PrimaryListMovesAndNumbers)
{
    Fixture f;
    std::unique_ptr<TfrmAjuSeqEntrega> w(abrePrimaria(f));
    EXPECT_EQ(w->windowTitle(), u":: Ajuste de Sequência de Entrega - Itinerário Primário ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmAjuSeqEntrega"_s);
    EXPECT_EQ(linhas(w->dbgClientes, 0, 3), (QStringList{u"2:1"_s, u"1:2"_s, u"3:999"_s}));
    EXPECT_EQ(w->lblRoteirizados->text(), u"3"_s);
    EXPECT_EQ(w->lblPercentual->text(), u"60,00%"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();

    w->dbgClientes->selectRow(0);
    w->btnAbaixo->click();
    EXPECT_EQ(linhas(w->dbgClientes, 0, 3), (QStringList{u"1:1"_s, u"2:2"_s, u"3:999"_s}));
    EXPECT_EQ(w->dbgClientes->currentRow(), 1); // the moved customer stays current
    w->dbgClientes->selectRow(0);
    w->btnAcima->click(); // the first row goes nowhere
    EXPECT_EQ(linhas(w->dbgClientes, 0, 3), (QStringList{u"1:1"_s, u"2:2"_s, u"3:999"_s}));

    f.boxes.answerYes();
    w->btnSequenciar->click();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"Confirma sequenciamento automático?"_s,
                           u"Sequenciamento automático realizado com sucesso!"_s}));
    EXPECT_EQ(linhas(w->dbgClientes, 0, 3), (QStringList{u"1:1"_s, u"2:2"_s, u"3:3"_s}));

    // Ordered by city: one city, so by place, then numbered.
    f.boxes.clear();
    f.boxes.answerYes();
    w->OrdenaSequencia(4);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Confirma alteração da sequência de entrega atual,\n"
                                           "para sequência por Cidade?"_s});
    EXPECT_EQ(linhas(w->dbgClientes, 0, 3), (QStringList{u"1:1"_s, u"2:2"_s, u"3:3"_s}));

    // Sorted by a column title (corporate name, twice: descending), the numbering follows it.
    for (int i = 0; i < 2; ++i)
        Q_EMIT w->dbgClientes->horizontalHeader()->sectionClicked(1);
    f.boxes.clear();
    f.boxes.answerYes();
    w->btnSequenciar->click();
    EXPECT_EQ(linhas(w->dbgClientes, 0, 3), (QStringList{u"3:1"_s, u"2:2"_s, u"1:3"_s}));
}

TEST(SequenciaEntregaJanelas, HoursAreCheckedAtEveryPost)
{
    Fixture f;
    std::unique_ptr<TfrmAjuSeqEntrega> w(abrePrimaria(f));
    QTableWidget *g = w->dbgClientes;
    g->item(0, 10)->setText(u"09:00"_s);
    g->item(0, 11)->setText(u"08:00"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Horário de Entrega Inválido"_s});
    EXPECT_EQ(f.col(2, u"HORARIO_ENTREGA_1"_s).toString(), u"09:00"_s); // valid on its own
    EXPECT_TRUE(f.col(2, u"HORARIO_ENTREGA_2"_s).isNull());
    f.boxes.clear();
    // The data column posts too, and the wrong hour is still refused.
    g->item(0, 14)->setText(u"portão"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Horário de Entrega Inválido"_s});
    f.boxes.clear();
    g->item(0, 11)->setText(u"10:00"_s);
    g->item(0, 12)->setText(u"  :  "_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(f.col(2, u"HORARIO_ENTREGA_1"_s).toString(), u"09:00"_s);
    EXPECT_EQ(f.col(2, u"HORARIO_ENTREGA_2"_s).toString(), u"10:00"_s);
    EXPECT_TRUE(f.col(2, u"HORARIO_ENTREGA_3"_s).isNull());
    EXPECT_EQ(f.col(2, u"DADOS_ENTREGA"_s).toString(), u"PORTÃO"_s);
}

TEST(SequenciaEntregaJanelas, AddMoveAndCustomersOutside)
{
    Fixture f;
    std::unique_ptr<TfrmAjuSeqEntrega> w(abrePrimaria(f));
    int escolhido = 4;
    w->escolheCliente = [&] { return escolhido; };
    w->btnPesqCliente->click();
    EXPECT_EQ(w->edtNomeCliente->text(), u"LOJA 4"_s);
    w->btnAdicionar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Cliente já possui itinerário primário!"_s});
    f.boxes.clear();
    w->btnMover->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Itinerário não está vinculado à esse cliente!"_s});
    f.boxes.clear();

    escolhido = 5;
    w->btnPesqCliente->click();
    w->btnAdicionar->click();
    EXPECT_EQ(linhas(w->dbgClientes, 0, 3),
              (QStringList{u"2:1"_s, u"1:2"_s, u"5:1000"_s, u"3:999"_s}));
    w->btnAdicionar->click();
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Cliente \"LOJA 5\" já está relacionado com este itinerário"_s});
    EXPECT_TRUE(w->edtCliente->text().isEmpty());
    f.boxes.clear();

    // Customer 2 (place 1) moves to SUL: NORTE closes the gap, 999 stays.
    escolhido = 2;
    w->btnPesqCliente->click();
    w->mostraDialogo = [&](QDialog &d) {
        auto &m = static_cast<TfrmMovCliItn &>(d);
        EXPECT_EQ(m.windowTitle(), u":: Movimentação de Itinerário Primário ::"_s);
        EXPECT_EQ(m.edtItinerarioAtual->text(), u"NORTE"_s);
        m.btnConfirmar->click(); // no destination: nothing
        EXPECT_TRUE(f.boxes.empty());
        m.cboItinerarioAlteracao->setCurrentText(u"SUL"_s);
        m.btnConfirmar->click();
    };
    w->btnMover->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Itinerário movido com sucesso"_s});
    EXPECT_EQ(linhas(w->dbgClientes, 0, 3), (QStringList{u"1:1"_s, u"5:2"_s, u"3:999"_s}));
    EXPECT_EQ(f.col(2, u"ITNCOD"_s).toInt(), 8);
    EXPECT_EQ(f.col(2, u"SEQ_ENTREGA"_s).toInt(), 999);
    f.boxes.clear();

    // Outside NORTE: nobody without itinerary; SUL's customers as "Itinerário diferente".
    w->mostraDialogo = [&](QDialog &d) {
        auto &c = static_cast<TfrmConsCliSemItinerario &>(d);
        EXPECT_EQ(c.lblTitulo->text(), u"Clientes não vinculados ao Itinerário NORTE"_s);
        EXPECT_EQ(c.dbgClientes->rowCount(), 0);
        c.rdbDiferente->click();
        ASSERT_EQ(c.dbgClientes->rowCount(), 2);
        EXPECT_EQ(c.dbgClientes->item(0, 4)->text(), u"SUL"_s);
        c.dbgClientes->selectRow(0); // customer 4
        f.boxes.answerYes();
        c.btnAdicionar->click();
    };
    w->btnNaoRoteirizados->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"O cliente LOJA 4 será adicionado ao itinerário"
                                           " NORTE.Confirma operação?"_s});
    EXPECT_EQ(f.col(4, u"ITNCOD"_s).toInt(), 7);
    EXPECT_EQ(f.col(4, u"SEQ_ENTREGA"_s).toInt(), 1000);
}

// The map asks the service again for the customers that have a position: customer 2 (place 1)
// is placed anew, customer 1's address is not found and keeps its own, customer 3 has none.
TEST(SequenciaEntregaJanelas, MapPageGeocodesTheCustomersWithAPosition)
{
    Fixture f;
    f.db.exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, ID_AUTENTICACAO_CLI) VALUES (1, 'ID-7')"_s);
    tarvo::testing::FakeHttpServer server{{200, "text/xml", " "}};
    server.scriptInTurn({"<DadosRet><Ret><endereco>e</endereco><score>EXACT</score><entrada_nome>"
                         "n</entrada_nome><X>-20.5</X><Y>-50.5</Y></Ret></DadosRet>"});
    app::CurlGeolocalizador geo{server.baseAddress(), 5};
    app::Geolocalizador *antes = app::installGeolocalizador(&geo);
    std::unique_ptr<TfrmAjuSeqEntrega> w(abrePrimaria(f));
    QUrl aberta;
    w->navegador = [&](const QUrl &u) {
        aberta = u;
        return true;
    };
    EXPECT_EQ(w->findChild<QPushButton *>(u"btnAtualizarCoordenadas"_s), nullptr);
    w->btnDemonstrarMapa->click(); // the data page is shown: nothing is asked
    EXPECT_EQ(server.requests(), 0);
    w->pgcPrincipal->setCurrentWidget(w->tbsMapa);
    w->btnDemonstrarMapa->click();
    app::installGeolocalizador(antes);
    EXPECT_EQ(server.requests(), 2);
    EXPECT_TRUE(server.requestBodies().first().contains("ID-7"));
    ASSERT_EQ(f.boxes.count(), 1) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(f.boxes.texts().first().endsWith(u"Código de Cliente(s) sem coordenada : 3"_s));
    EXPECT_DOUBLE_EQ(f.col(2, u"LATITUDE_AUX"_s).toDouble(), -20.5);
    EXPECT_DOUBLE_EQ(f.col(2, u"LONGITUDE_AUX"_s).toDouble(), -50.5);
    EXPECT_DOUBLE_EQ(f.col(1, u"LATITUDE_AUX"_s).toDouble(), -10.0);
    EXPECT_EQ(aberta, QUrl::fromLocalFile(homePath(u"rymapa/RyMapa.html"_s)));
    QFile pagina(aberta.toLocalFile());
    ASSERT_TRUE(pagina.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(pagina.readAll());
    EXPECT_TRUE(texto.contains(u"CriaMapa(\"-15.25\",\"-45.25\",8)"_s)) << texto.toStdString();
    EXPECT_EQ(texto.count(u"InserePontosMapa(\""_s), 2);
    EXPECT_TRUE(texto.contains(u"Sequência: 1"_s));
    EXPECT_EQ(w->lblMapa->text(), u"Pontos no mapa se referem aos clientes do itinerário NORTE"_s);
    // A new search clears the map's caption.
    w->btnPesquisar->click();
    EXPECT_TRUE(w->lblMapa->text().isEmpty());
}

// Code and names stay at the left edge while the grid scrolls sideways; their titles sort the
// grid as its own do.
TEST(SequenciaEntregaJanelas, TheFirstThreeColumnsStayInPlace)
{
    Fixture f;
    std::unique_ptr<TfrmAjuSeqEntrega> w(abrePrimaria(f));
    w->resize(900, 600);
    w->show();
    auto *fixas = w->findChild<QTableView *>(u"dbgClientesFixas"_s);
    ASSERT_NE(fixas, nullptr);
    EXPECT_TRUE(fixas->isVisible());
    QStringList mostradas;
    for (int c = 0; c < fixas->model()->columnCount(); ++c)
        if (!fixas->isColumnHidden(c))
            mostradas << fixas->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(mostradas, (QStringList{u"Cód. Cli."_s, u"Razão Social"_s, u"Nome Fantasia"_s}));
    QHeaderView *h = w->dbgClientes->horizontalHeader();
    EXPECT_EQ(fixas->width(), h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2));
    w->dbgClientes->horizontalScrollBar()->setValue(w->dbgClientes->horizontalScrollBar()->maximum());
    EXPECT_EQ(fixas->x(), w->dbgClientes->frameWidth());
    Q_EMIT fixas->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(linhas(w->dbgClientes, 0, 3), (QStringList{u"1:2"_s, u"2:1"_s, u"3:999"_s}));
}

TEST(SequenciaEntregaJanelas, SecondaryList)
{
    Fixture f;
    std::unique_ptr<TfrmAjuSeqEntregaSec> w(new TfrmAjuSeqEntregaSec(f.db, nullptr));
    EXPECT_EQ(w->windowTitle(), u":: Ajuste Seq. Entrega Itinerário Secundário ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmAjuSeqEntregaSec"_s);
    w->cboItinerario->setCurrentText(u"NORTE"_s);
    w->btnPesquisar->click();
    EXPECT_EQ(linhas(w->dbgClientes, 1, 0), (QStringList{u"2:1"_s, u"1:2"_s, u"3:999"_s}));
    w->dbgClientes->item(2, 0)->setText(u"1"_s); // two customers may share a place
    EXPECT_EQ(f.col(3, u"SEQ_ENTREGA_SEC"_s).toInt(), 1);
    w->dbgClientes->selectRow(1);
    w->btnAcima->click();
    EXPECT_EQ(f.col(1, u"SEQ_ENTREGA_SEC"_s).toInt(), 1);
    EXPECT_EQ(f.col(2, u"SEQ_ENTREGA_SEC"_s).toInt(), 2);

    w->escolheCliente = [] { return 5; };
    w->btnPesqCliente->click();
    w->btnAdicionar->click();
    EXPECT_EQ(f.col(5, u"ITNCOD_SEC"_s).toInt(), 7);
    EXPECT_EQ(f.col(5, u"SEQ_ENTREGA_SEC"_s).toInt(), 3);
    EXPECT_TRUE(f.col(5, u"ITNCOD"_s).isNull());
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();

    // The list's current row moves to SUL; the rest of NORTE is numbered again.
    w->escolheCliente = [] { return 1; };
    w->btnPesqCliente->click();
    w->dbgClientes->selectRow(0); // customer 1, place 1
    w->mostraDialogo = [&](QDialog &d) {
        auto &m = static_cast<TfrmMovCliItn &>(d);
        EXPECT_EQ(m.windowTitle(), u":: Movimentação de Itinerário Secundário ::"_s);
        m.cboItinerarioAlteracao->setCurrentText(u"SUL"_s);
        m.btnConfirmar->click();
    };
    w->btnMover->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Itinerário movido com sucesso"_s});
    EXPECT_EQ(f.col(1, u"ITNCOD_SEC"_s).toInt(), 8);
    EXPECT_EQ(f.col(1, u"SEQ_ENTREGA_SEC"_s).toInt(), 999);
    EXPECT_EQ(f.col(1, u"ITNCOD"_s).toInt(), 7);
    EXPECT_EQ(f.col(1, u"SEQ_ENTREGA"_s).toInt(), 2);
    EXPECT_EQ(linhas(w->dbgClientes, 1, 0), (QStringList{u"3:1"_s, u"2:2"_s, u"5:3"_s}));
}

} // namespace
