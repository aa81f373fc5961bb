#include "commercial/localizacao_pedidos.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/core/map_page.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "sales/sales_schema.h"
#include "salesforce/salesforce_schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Company 1: customers 41 (Boa Vista) and 42 (Caracaraí), sellers 7 and 8. Orders 100 (F,
// branch 1, seller 7), 101 (A, branch 2, seller 8, customer 42), 102 (C, at latitude 0), 103
// (no position), 105 (F, November); order 104 and visit 9 of company 2. Visits 1 (reason 3,
// customer 41), 2 (latitude "0") and 3 (latitude "0.0"). December 2026.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    sales::registerSalesSchema, salesforce::registerSalesforceSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 10, 'BOA VISTA'),"
                " (1, 11, 'CARACARAÍ')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 7, 'JOAO DA SILVA', 'S'), (1, 8, 'MARIA SOUZA', 'S')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CIDADE)"
                " VALUES (1, 41, 'MERCADO NORTE LTDA', 'MERCADO NORTE', 10),"
                " (1, 42, 'PADARIA SUL LTDA', 'PADARIA SUL', 11),"
                " (2, 41, 'OUTRA EMPRESA', 'OUTRA', 10)"_s);
        db.exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO,"
                " NUMERO, BAIRRO, COD_CID, TIPO, PADRAO) VALUES"
                " (1, 41, 1, 'RUA DAS FLORES', '15', 'CENTRO', 10, 'E', 'S'),"
                " (1, 41, 2, 'RUA COBRANCA', '1', 'CENTRO', 10, 'C', 'S')"_s);
        db.exec(u"INSERT INTO VD_MOTIVONVENDA (COD_EMP, COD_MOT, DESCRICAO) VALUES"
                " (1, 3, 'LOJA FECHADA')"_s);
        pedido(1, 100, 1, 41, 7, u"2026-12-10 09:00:00"_s, u"F"_s, u"-20"_s, u"-44"_s);
        pedido(1, 101, 2, 42, 8, u"2026-12-11 17:30:00"_s, u"A"_s, u"-22"_s, u"-48"_s);
        pedido(1, 102, 1, 41, 7, u"2026-12-10 10:00:00"_s, u"C"_s, u"0"_s, u"0"_s);
        pedido(1, 103, 1, 41, 7, u"2026-12-10 11:00:00"_s, u"F"_s, QVariant(), QVariant());
        pedido(2, 104, 1, 41, 7, u"2026-12-10 09:00:00"_s, u"F"_s, u"-20"_s, u"-44"_s);
        pedido(1, 105, 1, 41, 7, u"2026-11-01 09:00:00"_s, u"F"_s, u"-20"_s, u"-44"_s);
        db.exec(u"UPDATE PV_PEDIDO SET NF = 5501, VR_PEDIDO = 1234.5,"
                " DT_ENTREGA = '2026-12-20 00:00:00', DT_CADASTRO_PDA = '2026-12-09 08:01:02',"
                " DT_SINCRONIZACAO_PDA = '2026-12-09 08:30:00',"
                " DT_CAPTURA_PDA = '2026-12-09 09:00:00' WHERE COD_PED = 100"_s);
        db.exec(u"UPDATE PV_PEDIDO_ENDERECO SET ENDERECO_GPS = 'Avenida São João, 100',"
                " ENDERECO = 'AV SAO JOAO', NUMERO = '100', BAIRRO = 'CENTRO', CIDADE = 10"
                " WHERE COD_PED = 100"_s);
        naoVenda(1, 1, 41, 7, u"2026-12-10 15:00:00"_s, u"-21,5"_s, u"-45"_s);
        naoVenda(1, 2, 41, 7, u"2026-12-10 15:00:00"_s, u"0"_s, u"0"_s);
        naoVenda(1, 3, 42, 8, u"2026-12-10 15:00:00"_s, u"0.0"_s, u"0.0"_s);
        naoVenda(2, 9, 41, 7, u"2026-12-10 15:00:00"_s, u"-21"_s, u"-45"_s);
    }

    void pedido(int emp, int cod, int filial, int cli, int vend, const QString &data,
                const QString &situacao, const QVariant &lat, const QVariant &lng)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " DT_ENTREGA, SITUACAO, VR_PEDIDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 10)"_s,
                {emp, cod, filial, cli, vend, data, data, situacao});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, LATITUDE, LONGITUDE)"
                " VALUES (?, ?, ?, ?)"_s,
                {emp, cod, lat, lng});
    }
    void naoVenda(int emp, int cod, int cli, int vend, const QString &data, const QString &lat,
                  const QString &lng)
    {
        db.exec(u"INSERT INTO PV_NAOVENDA (COD_EMP, COD_MOTNVENDA_INT, COD_DIV, COD_CLI,"
                " COD_VEND, COD_MOTIVO, DATA_NVENDA, S_DATA_NVENDA, LATITUDE, LONGITUDE,"
                " GPS_ENDERECO) VALUES (?, ?, 1, ?, ?, 3, ?, '2026-12-10 15:01:00', ?, ?,"
                " 'Praça Açaí')"_s,
                {emp, cod, cli, vend, data, lat, lng});
    }

    static FiltroLocalizacao filtro()
    {
        FiltroLocalizacao f;
        f.empresa = 1;
        f.vendedores = u"000-TODOS"_s;
        f.cidades = u"000-TODOS"_s;
        f.dataInicial = QDate(2026, 12, 1);
        f.dataFinal = QDate(2026, 12, 31);
        f.faturados = f.abertos = f.cancelados = true;
        return f;
    }
    // "P100", "N1", ... in list order.
    QStringList chaves(const FiltroLocalizacao &f)
    {
        QStringList out;
        for (const LinhaLocalizacao &l : PesquisaLocalizacaoPedidos(db, f))
            out << (l.naoVenda() ? u"N"_s : u"P"_s) + QString::number(l.codPed);
        return out;
    }
};

LinhaLocalizacao ponto(double lat, double lng, bool marcado = true)
{
    LinhaLocalizacao l;
    l.tipo = LinhaLocalizacao::tipoPedido();
    l.latitude = lat;
    l.longitude = lng;
    l.selecionada = marcado;
    return l;
}

QString leArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(LocalizacaoPedidos, ChecksTheFiltersInOrder)
{
    using Foco = ChecagemLocalizacao::Foco;
    struct Case {
        const char *what;
        std::function<void(FiltroLocalizacao &)> ajusta;
        QString mensagem;
        Foco foco;
    };
    const QString semSituacao = u"Informe ao menos uma situação de pedido!"_s;
    const QString datas = u"A data inicial não pode ser maior que a data final!"_s;
    const QString semTipo = u"Informe ao menos um tipo de informação!"_s;
    const auto nenhumaSituacao = [](FiltroLocalizacao &f) {
        f.faturados = f.abertos = f.cancelados = false;
    };
    const Case cases[] = {
        {"defaults", [](FiltroLocalizacao &) {}, QString(), Foco::Nenhum},
        {"both, no situation", nenhumaSituacao, semSituacao, Foco::Situacoes},
        {"sale, no situation",
         [&](FiltroLocalizacao &f) {
             nenhumaSituacao(f);
             f.ambos = false;
             f.venda = true;
         },
         semSituacao, Foco::Situacoes},
        {"only no-sale needs no situation",
         [&](FiltroLocalizacao &f) {
             nenhumaSituacao(f);
             f.ambos = false;
             f.naoVenda = true;
         },
         QString(), Foco::Nenhum},
        {"end before start", [](FiltroLocalizacao &f) { f.dataFinal = f.dataInicial.addDays(-1); },
         datas, Foco::DataInicial},
        {"no type", [](FiltroLocalizacao &f) { f.ambos = false; }, semTipo, Foco::Tipos},
        {"no type and dates reversed",
         [](FiltroLocalizacao &f) {
             f.ambos = false;
             f.dataFinal = f.dataInicial.addDays(-1);
         },
         semTipo, Foco::Tipos},
    };
    for (const Case &c : cases) {
        FiltroLocalizacao f = Fixture::filtro();
        f.faturados = true;
        f.abertos = f.cancelados = false;
        c.ajusta(f);
        const ChecagemLocalizacao r = ChecaFiltrosLocalizacao(f);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.what;
        EXPECT_EQ(r.foco, c.foco) << c.what;
    }
}

TEST(LocalizacaoPedidos, SituationsOfTheTicks)
{
    EXPECT_EQ(SituacoesLocalizacao(true, false, false), QStringList{u"F"_s});
    EXPECT_EQ(SituacoesLocalizacao(false, true, false), (QStringList{u"A"_s, u"S"_s, u"P"_s}));
    EXPECT_EQ(SituacoesLocalizacao(true, true, true),
              (QStringList{u"F"_s, u"A"_s, u"S"_s, u"P"_s, u"C"_s}));
    EXPECT_TRUE(SituacoesLocalizacao(false, false, false).isEmpty());
}

TEST(LocalizacaoPedidos, ListsOrdersAndVisitsWithTheirPositions)
{
    Fixture fx;
    const QList<LinhaLocalizacao> linhas = PesquisaLocalizacaoPedidos(fx.db, Fixture::filtro());
    // The order at latitude 0 is listed; the visits at latitude 0 and the order without a
    // position are not; nothing of company 2 or outside the period.
    ASSERT_EQ(linhas.size(), 4);
    const LinhaLocalizacao &p = linhas[0];
    EXPECT_EQ(p.tipo, u"Pedido"_s);
    EXPECT_EQ(p.codPed, 100);
    EXPECT_TRUE(p.selecionada);
    EXPECT_EQ(p.nf, 5501);
    EXPECT_EQ(p.razaoSocial, u"MERCADO NORTE LTDA"_s);
    EXPECT_EQ(p.situacao, u"Finalizado"_s);
    EXPECT_EQ(p.vendedor, u"JOAO DA SILVA"_s);
    EXPECT_EQ(p.data, QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    EXPECT_EQ(p.dtEntrega, QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(p.vrPedido, 1234.5);
    EXPECT_EQ(p.dtCadastroPda, QDateTime(QDate(2026, 12, 9), QTime(8, 1, 2)));
    EXPECT_EQ(p.dtCapturaPda, QDateTime(QDate(2026, 12, 9), QTime(9, 0)));
    EXPECT_DOUBLE_EQ(p.latitude, -20.0);
    EXPECT_EQ(p.enderecoGps, u"Avenida Sao Joao, 100"_s);
    EXPECT_EQ(p.enderecoPadrao, u"AV SAO JOAO,100 - CENTRO - BOA VISTA"_s);
    EXPECT_EQ(linhas[1].codPed, 102);
    EXPECT_EQ(linhas[1].situacao, u"Cancelado"_s);
    EXPECT_DOUBLE_EQ(linhas[1].latitude, 0.0);
    EXPECT_EQ(linhas[2].situacao, u"Aberto"_s);

    const LinhaLocalizacao &n = linhas[3];
    EXPECT_EQ(n.tipo, u"Não Venda"_s);
    EXPECT_EQ(n.codPed, 1);
    EXPECT_EQ(n.nf, 0);
    EXPECT_DOUBLE_EQ(n.vrPedido, 0.0);
    EXPECT_EQ(n.situacao, u"NAO VENDA"_s);
    EXPECT_EQ(n.motivoNaoVenda, u"LOJA FECHADA"_s);
    EXPECT_DOUBLE_EQ(n.latitude, -21.5);
    EXPECT_EQ(n.enderecoGps, u"Praca Acai"_s);
    EXPECT_EQ(n.enderecoPadrao, u"RUA DAS FLORES,15 - CENTRO - BOA VISTA"_s);
    for (const QDateTime &t : {n.dtCadastroPda, n.dtSincronizacaoPda, n.dtCapturaPda})
        EXPECT_EQ(t, QDateTime(QDate(2026, 12, 10), QTime(15, 1)));
    EXPECT_EQ(n.data, QDateTime(QDate(2026, 12, 10), QTime(15, 0)));
}

TEST(LocalizacaoPedidos, FiltersApplyToTheirSelections)
{
    Fixture fx;
    struct Case {
        const char *what;
        std::function<void(FiltroLocalizacao &)> ajusta;
        QStringList esperado;
    };
    const Case cases[] = {
        {"billed only",
         [](FiltroLocalizacao &f) { f.abertos = f.cancelados = false; },
         {u"P100"_s, u"N1"_s}},
        {"open only",
         [](FiltroLocalizacao &f) { f.faturados = f.cancelados = false; },
         {u"P101"_s, u"N1"_s}},
        {"sale only",
         [](FiltroLocalizacao &f) {
             f.ambos = false;
             f.venda = true;
         },
         {u"P100"_s, u"P102"_s, u"P101"_s}},
        {"no-sale only",
         [](FiltroLocalizacao &f) {
             f.ambos = false;
             f.naoVenda = true;
         },
         {u"N1"_s}},
        {"branch 2", [](FiltroLocalizacao &f) { f.filial = 2; }, {u"P101"_s}},
        {"seller 8", [](FiltroLocalizacao &f) { f.vendedores = u"8-MARIA SOUZA"_s; }, {u"P101"_s}},
        {"sellers 7 and 8",
         [](FiltroLocalizacao &f) { f.vendedores = u"7-JOAO DA SILVA,8-MARIA SOUZA"_s; },
         {u"P100"_s, u"P102"_s, u"P101"_s, u"N1"_s}},
        // The city and order filters leave the visits alone.
        {"city 11",
         [](FiltroLocalizacao &f) { f.cidades = u"11-CARACARAÍ"_s; },
         {u"P101"_s, u"N1"_s}},
        {"order 101", [](FiltroLocalizacao &f) { f.pedido = 101; }, {u"P101"_s, u"N1"_s}},
        {"customer 42", [](FiltroLocalizacao &f) { f.cliente = 42; }, {u"P101"_s}},
        {"issued on the 11th",
         [](FiltroLocalizacao &f) { f.dataInicial = f.dataFinal = QDate(2026, 12, 11); },
         {u"P101"_s}},
        {"delivered on the 20th",
         [](FiltroLocalizacao &f) {
             f.porEntrega = true;
             f.dataInicial = f.dataFinal = QDate(2026, 12, 20);
         },
         {u"P100"_s}},
    };
    for (const Case &c : cases) {
        FiltroLocalizacao f = Fixture::filtro();
        c.ajusta(f);
        EXPECT_EQ(fx.chaves(f), c.esperado) << c.what;
    }
}

TEST(LocalizacaoPedidos, ASellerCodeThatIsNoNumberIsRefused)
{
    Fixture fx;
    FiltroLocalizacao f = Fixture::filtro();
    f.vendedores = u"7 OR 1=1-X"_s;
    EXPECT_THROW(PesquisaLocalizacaoPedidos(fx.db, f), ConversionError);
}

TEST(LocalizacaoPedidos, CentreIsTheMidpointOfTheExtremes)
{
    struct Case {
        const char *what;
        QList<LinhaLocalizacao> linhas;
        double lat;
        double lng;
    };
    const Case cases[] = {
        {"south-west", {ponto(-20, -44), ponto(-22, -48)}, -21, -46},
        {"across the equator", {ponto(2, -44), ponto(-4, -48)}, -1, -46},
        {"east of Greenwich", {ponto(10, 4), ponto(12, 8), ponto(11, 6)}, 11, 6},
        {"one point", {ponto(-3.5, -60.25)}, -3.5, -60.25},
        {"unticked and zero rows ignored",
         {ponto(-20, -44), ponto(-40, -70, false), ponto(0, -50), ponto(-30, 0), ponto(-22, -48)},
         -21,
         -46},
    };
    for (const Case &c : cases) {
        const std::optional<CentroMapa> centro = CentroMapaLocalizacao(c.linhas);
        ASSERT_TRUE(centro.has_value()) << c.what;
        EXPECT_DOUBLE_EQ(centro->latitude, c.lat) << c.what;
        EXPECT_DOUBLE_EQ(centro->longitude, c.lng) << c.what;
        EXPECT_EQ(centro->zoom, 8) << c.what;
    }
    EXPECT_FALSE(CentroMapaLocalizacao({}).has_value());
    EXPECT_FALSE(CentroMapaLocalizacao({ponto(-20, -44, false), ponto(0, 0)}).has_value());
}

TEST(LocalizacaoPedidos, PageHoldsTheCentreAndOneEscapedMarkerPerPosition)
{
    QList<LinhaLocalizacao> linhas{ponto(-20, -44), ponto(-22, -48), ponto(0, 0),
                                   ponto(-25, -50, false)};
    linhas[0].codPed = 100;
    linhas[0].nomeFantasia = u"BAR O'BRIEN \"X\" \\ </script><b>Y</b>"_s;
    linhas[0].dtCadastroPda = QDateTime(QDate(2026, 12, 9), QTime(8, 1, 2));
    linhas[1].tipo = LinhaLocalizacao::tipoNaoVenda();
    linhas[1].codPed = 7;
    const std::optional<CentroMapa> centro = CentroMapaLocalizacao(linhas);
    ASSERT_TRUE(centro);
    const QStringList chamadas = ChamadasMapaLocalizacao(linhas, *centro, 0);

    QTemporaryDir dir;
    const QString arquivo = QDir(dir.path()).filePath(u"rymapa/RyMapa.html"_s);
    const QString base = QDir(dir.path()).filePath(u"base.html"_s);
    GravaPaginaMapa(base, u"CHAVE"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
    {
        QFile velho(arquivo);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("InserePontosMapa(1,1,\"old\");");
    }
    GravaMapaLocalizacao(arquivo, u"CHAVE"_s, chamadas);
    const QString pagina = leArquivo(arquivo);

    EXPECT_TRUE(pagina.contains(u"CriaMapa(\"-21\",\"-46\",8);"_s)) << pagina.toStdString();
    EXPECT_EQ(pagina.count(u"InserePontosMapa(-"_s), 2);
    EXPECT_FALSE(pagina.contains(u"\"old\""_s));
    EXPECT_TRUE(
        pagina.contains(u"InserePontosMapa(-20,-44,\"marcador_venda.png\",\"Pedido: 100\""_s));
    EXPECT_TRUE(
        pagina.contains(u"InserePontosMapa(-22,-48,\"marcador_nao_venda.png\",\"Pedido: 7\""_s));
    // The name is HTML-escaped, then written as a script string that cannot end the script.
    EXPECT_TRUE(pagina.contains(
        u"Cliente: BAR O\\u0027BRIEN \\u0026quot;X\\u0026quot; \\\\ \\u0026lt;/script\\u0026gt;"
        "\\u0026lt;b\\u0026gt;Y\\u0026lt;/b\\u0026gt;\\u003cbr\\u003e"_s))
        << pagina.toStdString();
    EXPECT_EQ(pagina.count(u"</script>"_s), leArquivo(base).count(u"</script>"_s) + 1);
    EXPECT_FALSE(pagina.contains(u"<b>"_s));
    EXPECT_TRUE(pagina.contains(u"Data Cadastro AFV: 09-12-2026 08:01:02"_s));
    EXPECT_TRUE(pagina.contains(u"maps/api/js?key=CHAVE"_s));

    // The markers are the program's own images, beside the page.
    for (const QString &imagem : {ImagemMarcadorVenda(), ImagemMarcadorNaoVenda()}) {
        const QImage marcador(QDir(QFileInfo(arquivo).absolutePath()).filePath(imagem));
        EXPECT_FALSE(marcador.isNull()) << imagem.toStdString();
        EXPECT_GT(marcador.width(), 10);
    }
}

TEST(LocalizacaoPedidos, InfoShowsTheLegalNameWhenTheUserAsksForIt)
{
    LinhaLocalizacao l = ponto(-20, -44);
    l.codPed = 100;
    l.razaoSocial = u"MERCADO NORTE COMERCIO DE ALIMENTOS E BEBIDAS LTDA"_s;
    l.nomeFantasia = u"MERCADO NORTE"_s;
    l.enderecoGps = u"AV A & B"_s;
    l.vendedor = u"JOAO"_s;
    const QString fantasia = InfoPontoMapa(l, 0);
    EXPECT_TRUE(fantasia.startsWith(u"Pedido: 100<br>Cliente: MERCADO NORTE<br>"_s))
        << fantasia.toStdString();
    EXPECT_TRUE(fantasia.contains(u"Endereço - GPS   : AV A &amp; B<br>"_s));
    EXPECT_TRUE(fantasia.contains(u"Vendedor: JOAO<br>"_s));
    EXPECT_TRUE(
        InfoPontoMapa(l, 1).contains(u"Cliente: MERCADO NORTE COMERCIO DE ALIMENTOS E BE<br>"_s));
}
