// The route planners' exchange: the order search, the export workbook, the routed workbook and
// the routes it becomes, one batch and one transaction per route.

#include "logistics/regras/planejadores_rota.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/app/job_runner.h"
#include "framework/core/errors.h"
#include "framework/core/workbook_reader.h"
#include "framework/core/xlsx_writer.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "framework/testing/xlsx_reader.h"
#include "logistics/logistics_schema.h"
#include "logistics/regras/lotes_entrega.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include <mutex>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

const PlanejadorRota &simpli = Planejador(TipoPlanejador::SimpliRoute);
const PlanejadorRota &agile = Planejador(TipoPlanejador::AgileProcess);

// Company 1: vehicles 1 "TRUCK A" (plate ABC1D23) and 2 "VAN B" (XYZ9K88), itineraries 2 NORTE
// and 3 SUL, customers 1 and 2 of seller 3 in city 10, product 1 of 1,5 kg, and open orders
// 100..103 delivered on 2026-12-02.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    QTemporaryDir dir;

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF)"
                " VALUES (1, 10, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 3, 'RUI')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 2, 'NORTE')"_s);
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'SUL')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA)"
                " VALUES (1, 1, 'TRUCK A', 'ABC1D23')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, PLACA)"
                " VALUES (1, 2, 'VAN B', 'XYZ9K88')"_s);
        for (int cli : {1, 2})
            db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, VENDEDOR, CIDADE,"
                    " ITNCOD, TEMPO_SERVICO, HORARIO_ENTREGA_1, HORARIO_ENTREGA_2,"
                    " HORARIO_ENTREGA_3, HORARIO_ENTREGA_4, CONTATO, TELEFONES)"
                    " VALUES (1, ?, ?, 3, 10, 2, 15, '08:00', '12:00', '14:00', '18:00', 'JOSÉ',"
                    " '1933334444')"_s,
                    {cli, cli == 1 ? u"MERCADO CENTRO LTDA"_s : u"EMPÓRIO NORTE"_s});
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PESO_BRUTO) VALUES (1, 1, 1.5)"_s);
        for (int p = 100; p <= 103; ++p)
            pedido(p, p % 2 == 0 ? 1 : 2);
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    void pedido(int cod, int cli, const QString &situacao = u"A"_s, const QVariant &lote = {})
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, DATA,"
                " DT_ENTREGA, SITUACAO, COD_ENDERECO, COD_LOTE, TIPO_MOVTO, VR_PEDIDO)"
                " VALUES (1, ?, 1, ?, 3, ?, ?, ?, 1, ?, 1, ?)"_s,
                {cod, cli, QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                 QDateTime(QDate(2026, 12, 2), QTime(10, 0)), situacao, lote, 1234.5 + cod});
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, BAIRRO,"
                " CIDADE, CEP, UF) VALUES (1, ?, 'RUA DAS FLORES', '12', 'CENTRO', 10,"
                " '01310100', 'SP')"_s,
                {cod});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_TOTAL,"
                " CANCELADO) VALUES (1, ?, 1, '1', 4, 10, 'N')"_s,
                {cod});
    }
    void lote(int cod, int vei, const QString &situacao = u"0"_s)
    {
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO,"
                " ULT_SEQ) VALUES (1, ?, 2, ?, ?, 0)"_s,
                {cod, vei, situacao});
    }
    QVariant loteDo(int codPed)
    {
        return db.scalar(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {codPed});
    }
    QVariant seqDo(int codPed)
    {
        return db.scalar(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                         {codPed});
    }
    int lotes() { return db.scalar(u"SELECT COUNT(*) FROM VD_LOTE_CADPED"_s).toInt(); }
    int auditorias(int codPed, const QString &acao)
    {
        return db
            .scalar(u"SELECT COUNT(*) FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = ? AND ACAO = ?"_s,
                    {codPed, acao})
            .toInt();
    }

    FiltroPedidosPlanejador todos() const
    {
        FiltroPedidosPlanejador f;
        f.filiais = f.cidades = f.vendedores = f.itinerarios = u"(0)"_s;
        f.de = QDate(2026, 12, 1);
        f.ate = QDate(2026, 12, 2);
        return f;
    }

    // A routed sheet: the header row, then one row per delivery (driver, vehicle, route,
    // position, customer, reference).
    struct Linha {
        QString veiculo, rota;
        int seq;
        QVariant pedido;
    };
    QString roteirizada(const QList<Linha> &linhas, const QString &a1 = u"Motorista"_s)
    {
        XlsxWriter w(u"Rotas"_s);
        w.set(1, 1, a1);
        for (int c = 2; c <= 28; ++c)
            w.set(1, c, u"C%1"_s.arg(c));
        int r = 2;
        for (const Linha &l : linhas) {
            w.set(r, 1, u"JOÃO"_s);
            w.set(r, 2, l.veiculo);
            w.set(r, 3, l.rota);
            w.set(r, 4, l.seq);
            w.set(r, 6, u"CLIENTE %1"_s.arg(l.pedido.toString()));
            if (!l.pedido.isNull())
                w.set(r, 15, l.pedido);
            w.set(r, 28, u"fim"_s);
            ++r;
        }
        const QString file = dir.filePath(u"rotas_%1.xlsx"_s.arg(++arquivos));
        w.save(file);
        return file;
    }
    int arquivos = 0;

    // Reads the sheet, checks its routes and runs each one with the given answers.
    QList<ResultadoRota> roda(const PlanejadorRota &p, QList<EntregaRoteirizada> &entregas,
                              QList<RotaPlanejada> rotas, bool usaLoteAberto = false,
                              const RespostasRota &respostas = {})
    {
        EXPECT_TRUE(ValidaRotas(db, p, rotas).vazia());
        QList<ResultadoRota> out;
        for (const RotaPlanejada &rota : rotas)
            out << CriaRota(db, p, rota, entregas, usaLoteAberto, respostas);
        return out;
    }
};

QString mensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(PlanejadoresRota, ParametersDefaultAndDisplayTexts)
{
    Fixture f;
    EXPECT_FALSE(LeParametrosSimpliRoute(f.db).existe);
    GaranteParametrosSimpliRoute(f.db);
    GaranteParametrosSimpliRoute(f.db);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM LG_PARAM_SIMPLIROUTE"_s).toInt(), 1);
    f.db.exec(u"UPDATE LG_PARAM_SIMPLIROUTE SET TIPO_PESQ = 0, PED_FIN = 'S', PED_ROT = 'S'"_s);
    const ParametrosSimpliRoute p = LeParametrosSimpliRoute(f.db);
    EXPECT_TRUE(p.existe);
    EXPECT_EQ(p.tipoPesq, 0);
    EXPECT_TRUE(p.finalizados);
    EXPECT_TRUE(p.roteirizados);

    EXPECT_EQ(DescricaoTipoPesquisa(0), u"Data de Emissão"_s);
    EXPECT_EQ(DescricaoTipoPesquisa(1), u"Data de Entrega"_s);
    EXPECT_EQ(DescricaoTipoPesquisa(7), u"Data de Entrega"_s);
    EXPECT_EQ(DescricaoPedidosFinalizados(u"S"_s), u"Finalizados"_s);
    EXPECT_EQ(DescricaoPedidosFinalizados(u"N"_s), u"Abertos"_s);
    EXPECT_EQ(DescricaoPedidosRoteirizados(u"S"_s), u"Roteirizados"_s);
    EXPECT_EQ(DescricaoPedidosRoteirizados(QVariant()), u"Não Roteirizados"_s);
}

TEST(PlanejadoresRota, SearchChecksComeInOrder)
{
    Fixture f;
    struct Caso {
        std::function<void(FiltroPedidosPlanejador &)> muda;
        QString mensagem;
    };
    const QList<Caso> casos = {
        {[](FiltroPedidosPlanejador &x) { x.ate = x.de.addDays(-1); x.filiais = u"()"_s; },
         u"A data inicial não pode ser maior que a data final!"_s},
        {[](FiltroPedidosPlanejador &x) { x.filiais = u"()"_s; x.cidades = u"()"_s; },
         u"Informe ao menos uma filial!"_s},
        {[](FiltroPedidosPlanejador &x) { x.cidades = u""_s; }, u"Informe ao menos uma cidade!"_s},
        {[](FiltroPedidosPlanejador &x) { x.vendedores = u"()"_s; },
         u"Informe ao menos um vendedor!"_s},
        {[](FiltroPedidosPlanejador &x) { x.itinerarios = u"()"_s; },
         u"Informe ao menos um itinerário!"_s},
        {[](FiltroPedidosPlanejador &) {}, QString()},
    };
    for (const Caso &c : casos) {
        FiltroPedidosPlanejador x = f.todos();
        c.muda(x);
        EXPECT_EQ(RecusaFiltroPlanejador(x), c.mensagem);
    }
}

TEST(PlanejadoresRota, SearchFiltersByListsSituationDateAndBatch)
{
    Fixture f;
    f.pedido(104, 1, u"F"_s);
    f.lote(7, 1);
    f.pedido(105, 1, u"A"_s, 7);
    f.db.exec(u"UPDATE TCLIENTES SET ITNCOD = 3 WHERE COD_CLI = 2"_s);
    const auto pedidos = [&](const PlanejadorRota &p, const FiltroPedidosPlanejador &x) {
        const db::RowSet r = PesquisaPedidosPlanejador(f.db, p, x);
        QList<int> l;
        for (qsizetype i = 0; i < r.size(); ++i)
            l << r.value(i, u"COD_PED"_s).toInt();
        return l;
    };
    FiltroPedidosPlanejador x = f.todos();
    EXPECT_EQ(pedidos(simpli, x), (QList<int>{100, 101, 102, 103}));
    // AgileProcess has no batch option: orders in batches come too.
    EXPECT_EQ(pedidos(agile, x), (QList<int>{100, 101, 102, 103, 105}));
    x.roteirizados = true;
    EXPECT_EQ(pedidos(simpli, x), (QList<int>{105}));
    x.roteirizados = false;
    x.finalizados = true;
    EXPECT_EQ(pedidos(simpli, x), (QList<int>{104}));
    x = f.todos();
    x.itinerarios = u"(3)"_s;
    EXPECT_EQ(pedidos(simpli, x), (QList<int>{101, 103}));
    x.itinerarios = u"(0,3)"_s; // the all-item checked: every itinerary
    EXPECT_EQ(pedidos(simpli, x).size(), 4);
    x = f.todos();
    x.tipoData = 0;
    x.de = x.ate = QDate(2026, 12, 2);
    EXPECT_TRUE(pedidos(simpli, x).isEmpty());
    x.tipoData = 1;
    EXPECT_EQ(pedidos(simpli, x).size(), 4);
    x.cidades = u"(11)"_s;
    EXPECT_TRUE(pedidos(simpli, x).isEmpty());
    x.cidades = u"(1) OR 1=1"_s;
    EXPECT_TRUE(mensagemDe([&] { pedidos(simpli, x); }).startsWith(u"Parâmetro de lista inválido"_s));

    const db::RowSet r = PesquisaPedidosPlanejador(f.db, simpli, f.todos());
    EXPECT_EQ(r.value(0, u"ENDERECO"_s).toString(),
              u"RUA DAS FLORES, 12, CENTRO, CAMPINAS - SP, 01310100"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_BRUTO"_s).toDouble(), 6.0);
    EXPECT_EQ(r.value(0, u"VOLUME"_s).toString(), u"4"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"VR_PEDIDO"_s).toDouble(), 1334.5);
    EXPECT_EQ(r.value(0, u"HORARIO_ENTREGA_FIM_2"_s).toString(), u"18:00"_s);
}

// Both exports, cell by cell against their fixtures: headers, texts kept text, weight and
// volume as numbers, the value with the workstation's decimal comma (whatever the machine's
// locale) and AgileProcess's CEP column formatted as text.
TEST(PlanejadoresRota, ExportWorkbooksMatchTheirFixtures)
{
    Fixture f;
    const QLocale antes;
    f.db.exec(u"UPDATE PV_PEDIDO_ENDERECO SET CEP = '04538133' WHERE COD_PED = 102"_s);
    for (const QLocale &maquina : {QLocale(QLocale::Portuguese, QLocale::Brazil), QLocale::c()})
        for (const auto &[p, fixture] : {std::pair{&simpli, u"simpliroute_exportacao.txt"_s},
                                         std::pair{&agile, u"agileprocess_exportacao.txt"_s}}) {
            SCOPED_TRACE(maquina.name().toStdString());
            QLocale::setDefault(maquina);
            const db::RowSet r = PesquisaPedidosPlanejador(f.db, *p, f.todos());
            const QString file = f.dir.filePath(p->nome() + u".xlsx"_s);
            QList<int> linhas;
            GravaPlanilhaPlanejador(*p, r, {100, 102}, file, [&](int n) { linhas << n; });
            EXPECT_EQ(linhas, (QList<int>{1, 2}));
            const tarvo::testing::PlanilhaLida lida = tarvo::testing::LePlanilha(file);
            EXPECT_EQ(lida.nome, u"TrpEntregas_Cargas"_s);
            tarvo::testing::expectMatchesGolden(lida.celulas.join(u'\n') + u'\n',
                                                QStringLiteral(TARVO_TEST_DATA "/") + fixture);
        }
    QLocale::setDefault(antes);
}

// The export as a job: a row a step, and a cancel after the first row leaves the file that was
// there untouched.
TEST(PlanejadoresRota, TheExportJobCountsItsRowsAndACancelWritesNothing)
{
    struct Passos final : jobs::JobObserver {
        void jobChanged(jobs::JobControl &c) override
        {
            if (c.position() > 0 && (posicoes.isEmpty() || posicoes.last() != c.position()))
                posicoes << c.position();
            if (cancelaEm > 0 && c.position() == cancelaEm)
                c.requestCancel();
        }
        QList<int> posicoes;
        int cancelaEm = 0;
    };
    Fixture f;
    const db::RowSet r = PesquisaPedidosPlanejador(f.db, simpli, f.todos());
    const QString file = f.dir.filePath(u"entregas.xlsx"_s);
    Passos completo;
    EXPECT_TRUE(jobs::runJob(JobPlanilhaPlanejador(f.db, simpli, r, {100, 102}, file)).concluido());
    EXPECT_TRUE(
        jobs::runJobHere(JobPlanilhaPlanejador(f.db, simpli, r, {100, 102}, file), &completo)
            .concluido());
    EXPECT_EQ(completo.posicoes, (QList<int>{1, 2}));
    const QStringList celulas = tarvo::testing::LePlanilha(file).celulas;

    Passos cancelado;
    cancelado.cancelaEm = 1;
    const jobs::JobOutcome o =
        jobs::runJobHere(JobPlanilhaPlanejador(f.db, simpli, r, {100, 101, 102}, file), &cancelado);
    EXPECT_TRUE(o.cancelado());
    EXPECT_EQ(cancelado.posicoes, QList<int>{1});
    EXPECT_EQ(tarvo::testing::LePlanilha(file).celulas, celulas);
}

TEST(PlanejadoresRota, AVolumeThatIsNotANumberStopsTheExport)
{
    Fixture f;
    db::RowSet r = PesquisaPedidosPlanejador(f.db, simpli, f.todos());
    r.rows[0][r.requireColumn(u"VOLUME"_s)] = u"muito"_s;
    const QString file = f.dir.filePath(u"x.xlsx"_s);
    EXPECT_EQ(mensagemDe([&] { GravaPlanilhaPlanejador(simpli, r, {100}, file); }),
              u"'muito' não é um valor numérico válido."_s);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(PlanejadoresRota, RoutedSheetHeaderChecks)
{
    Fixture f;
    const QString outro = f.roteirizada({{u"TRUCK A"_s, u"NORTE"_s, 1, 100}}, u"Driver"_s);
    EXPECT_TRUE(LePlanilhaRoteirizada(simpli, outro).invalido);
    EXPECT_TRUE(LePlanilhaRoteirizada(agile, outro).entregas.isEmpty());
    EXPECT_TRUE(LePlanilhaRoteirizada(agile, outro).invalido);

    const QString soCabecalho = f.roteirizada({});
    EXPECT_TRUE(mensagemDe([&] { LePlanilhaRoteirizada(simpli, soCabecalho); })
                    .startsWith(u"ERRO ao ler a planilha!\rMsg.Original: "_s));
    const LeituraRoteirizada a = LePlanilhaRoteirizada(agile, soCabecalho);
    EXPECT_FALSE(a.invalido);
    EXPECT_TRUE(a.entregas.isEmpty());

    EXPECT_TRUE(mensagemDe([&] { LePlanilhaRoteirizada(simpli, f.dir.filePath(u"nada.xlsx"_s)); })
                    .startsWith(u"ERRO ao ler a planilha!\rMsg.Original: "_s));
}

TEST(PlanejadoresRota, OldFormatRoutedSheetKeepsTextCells)
{
    const QString file = QStringLiteral(TARVO_TEST_DATA "/roteirizada_cep.xls");
    const LeituraRoteirizada l = LePlanilhaRoteirizada(agile, file);
    ASSERT_EQ(l.entregas.size(), 2);
    EXPECT_EQ(l.entregas[0].codPed, 100); // a text reference
    EXPECT_EQ(l.entregas[1].codPed, 101); // a number reference
    EXPECT_EQ(l.entregas[1].seq, 2);
    EXPECT_EQ(l.entregas[0].veiculo, u"ABC1D23"_s);
    EXPECT_EQ(l.entregas[0].cliente, u"MERCADO CENTRO"_s);
    // The CEP column stays the text it is, leading zero included.
    const QList<WorkbookSheet> folhas = LePastaDeTrabalho(file);
    EXPECT_EQ(folhas[0].rows[1].cells[7].value, u"01310100"_s);
}

TEST(PlanejadoresRota, RouteChecksFindVehicleAndItinerary)
{
    Fixture f;
    struct Caso {
        const PlanejadorRota *p;
        QString veiculo, rota;
        QString mensagem;
        QChar tipo;
    };
    const QList<Caso> casos = {
        {&simpli, u" truck a "_s, u"norte"_s, QString(), QChar()},
        {&simpli, u"CARRETA"_s, u"NORTE"_s,
         u"Veículo \"CARRETA\" não foi encontrado no Tarvo!\rRealize o cadastro do veículo antes"
         " de continuar."_s,
         u'I'},
        {&simpli, u"TRUCK A"_s, u"LESTE"_s,
         u"Itinerário \"LESTE\" não foi encontrado no Tarvo!\rRealize o cadastro do itinerário"
         " antes de continuar."_s,
         u'I'},
        {&agile, u"abc1d23"_s, u"2"_s, QString(), QChar()},
        {&agile, u"TRUCK A"_s, u"2"_s,
         u"Veículo \"TRUCK A\" não foi encontrado no Tarvo!\rRealize o cadastro do veículo antes"
         " de continuar."_s,
         u'I'},
        {&agile, u"ABC1D23"_s, u"NORTE"_s,
         u"ERRO ao validar cadastro de ITINERÁRIO (NORTE) !\rMsg.Original: 'NORTE' não é um"
         " valor inteiro válido."_s,
         u'E'},
        {&agile, u"ABC1D23"_s, u"9"_s,
         u"Itinerário \"9\" não foi encontrado no Tarvo!\rRealize o cadastro do itinerário antes"
         " de continuar."_s,
         u'I'},
    };
    for (const Caso &c : casos) {
        QList<RotaPlanejada> rotas{{c.veiculo, c.rota}};
        const RecusaRota r = ValidaRotas(f.db, *c.p, rotas);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.veiculo.toStdString();
        EXPECT_EQ(r.tipo, c.tipo);
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(rotas[0].codVei, 1);
            EXPECT_EQ(rotas[0].codIti, 2);
        }
    }
}

// A vehicle or itinerary cell longer than its register's column is read whole, so it does not
// match the register whose name its first characters spell.
TEST(PlanejadoresRota, LongVehicleOrItineraryCellsAreNotCut)
{
    Fixture f;
    const QString modelo(40, u'M');
    const QString itinerario(50, u'I');
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 5, ?)"_s, {modelo});
    f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 6, ?)"_s,
              {itinerario});
    struct Caso {
        QString veiculo, rota, mensagem;
    };
    const QList<Caso> casos = {
        {modelo + u"X"_s, u"NORTE"_s,
         u"Veículo \""_s + modelo + u"X\" não foi encontrado no Tarvo!\rRealize o cadastro do"
         " veículo antes de continuar."_s},
        {u"TRUCK A"_s, itinerario + u"X"_s,
         u"Itinerário \""_s + itinerario + u"X\" não foi encontrado no Tarvo!\rRealize o"
         " cadastro do itinerário antes de continuar."_s},
        {modelo, itinerario, QString()},
    };
    for (const Caso &c : casos) {
        const LeituraRoteirizada l =
            LePlanilhaRoteirizada(simpli, f.roteirizada({{c.veiculo, c.rota, 1, 100}}));
        ASSERT_EQ(l.entregas.size(), 1);
        EXPECT_EQ(l.entregas[0].veiculo, c.veiculo);
        EXPECT_EQ(l.entregas[0].itinerario, c.rota);
        QList<RotaPlanejada> rotas = MontaRotas(l.entregas);
        EXPECT_EQ(ValidaRotas(f.db, simpli, rotas).mensagem, c.mensagem) << c.veiculo.toStdString();
    }
}

// Two deliveries of one vehicle on two itineraries: two routes, two batches, each order at its
// position with its entry audit.
TEST(PlanejadoresRota, OneVehicleOnTwoItinerariesMakesTwoBatches)
{
    Fixture f;
    LeituraRoteirizada l = LePlanilhaRoteirizada(
        simpli, f.roteirizada({{u"TRUCK A"_s, u"NORTE"_s, 1, 100},
                               {u"TRUCK A"_s, u"SUL"_s, 1, 101},
                               {u"TRUCK A"_s, u"NORTE"_s, 2, 102}}));
    const QList<RotaPlanejada> rotas = MontaRotas(l.entregas);
    ASSERT_EQ(rotas.size(), 2);
    const QList<ResultadoRota> res = f.roda(simpli, l.entregas, rotas);
    for (const ResultadoRota &r : res) {
        EXPECT_FALSE(r.falhou);
        EXPECT_EQ(r.pergunta.tipo, PerguntaRota::Tipo::Nenhuma);
    }
    EXPECT_EQ(f.lotes(), 2);
    const int norte = f.loteDo(100).toInt();
    EXPECT_EQ(f.loteDo(102).toInt(), norte);
    EXPECT_NE(f.loteDo(101).toInt(), norte);
    EXPECT_EQ(f.seqDo(102).toInt(), 2);
    EXPECT_EQ(f.db.scalar(u"SELECT ITN_COD FROM VD_LOTE_CADPED WHERE COD_LOTE = ?"_s,
                          {f.loteDo(101)})
                  .toInt(),
              3);
    for (const EntregaRoteirizada &e : l.entregas) {
        EXPECT_EQ(e.status, u"OK"_s);
        EXPECT_EQ(e.codLote, f.loteDo(e.codPed).toInt());
        EXPECT_EQ(f.auditorias(e.codPed, u"ENTRADA - LOTE"_s), 1);
    }
    EXPECT_EQ(f.db.scalar(u"SELECT JANELA_ENTRADA FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 100"_s)
                  .toString(),
              u"INTEGRAÇÃO SIMPLIROUTE"_s);
}

// AgileProcess: a missing order fails its whole route (batch, placements and audits rolled
// back) while the other route stays.
TEST(PlanejadoresRota, AFailingRouteRollsBackWhileOthersStay)
{
    Fixture f;
    LeituraRoteirizada l = LePlanilhaRoteirizada(
        agile, f.roteirizada({{u"ABC1D23"_s, u"2"_s, 1, 100},
                              {u"ABC1D23"_s, u"2"_s, 2, 999},
                              {u"XYZ9K88"_s, u"3"_s, 1, 101}}));
    const QList<ResultadoRota> res = f.roda(agile, l.entregas, MontaRotas(l.entregas));
    ASSERT_EQ(res.size(), 2);
    EXPECT_TRUE(res[0].falhou);
    EXPECT_FALSE(res[0].interrompe);
    EXPECT_FALSE(res[1].falhou);
    EXPECT_EQ(f.lotes(), 1);
    EXPECT_TRUE(f.loteDo(100).isNull());
    EXPECT_EQ(f.auditorias(100, u"ENTRADA - LOTE"_s), 0);
    EXPECT_FALSE(f.loteDo(101).isNull());
    // The delivery placed before the failure keeps its mark in the list.
    EXPECT_EQ(l.entregas[0].status, u"OK"_s);
    EXPECT_EQ(l.entregas[1].status,
              u"Pedido de número 999 não existe na base de dados!\rImpossível continuar!"_s);
    EXPECT_EQ(l.entregas[2].status, u"OK"_s);
    EXPECT_EQ(f.db.scalar(u"SELECT JANELA_ENTRADA FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 101"_s)
                  .toString(),
              u"INTEGRAÇÃO AGILEPROCESS"_s);
}

// SimpliRoute skips a missing order (an empty reference reads as 0) and goes on; a route whose
// every delivery is skipped leaves no batch behind.
TEST(PlanejadoresRota, SimpliRouteSkipsMissingOrders)
{
    Fixture f;
    LeituraRoteirizada l = LePlanilhaRoteirizada(
        simpli, f.roteirizada({{u"TRUCK A"_s, u"NORTE"_s, 1, QVariant()},
                               {u"TRUCK A"_s, u"NORTE"_s, 2, 100},
                               {u"VAN B"_s, u"SUL"_s, 1, 998}}));
    const QList<ResultadoRota> res = f.roda(simpli, l.entregas, MontaRotas(l.entregas));
    EXPECT_FALSE(res[0].falhou);
    EXPECT_FALSE(res[1].falhou);
    EXPECT_EQ(l.entregas[0].codPed, 0);
    EXPECT_EQ(l.entregas[0].status,
              u"Pedido de número 0 não existe na base de dados!\rImpossível continuar!"_s);
    EXPECT_EQ(l.entregas[1].status, u"OK"_s);
    EXPECT_EQ(f.seqDo(100).toInt(), 2);
    EXPECT_EQ(f.lotes(), 1); // the VAN B route's empty batch was removed
}

// An order already in another batch: the route stops with the question and writes nothing; No
// leaves the order where it is, Yes writes its exit audit naming the old batch and moves it.
TEST(PlanejadoresRota, AnOrderInAnotherBatchMovesOnlyAfterYes)
{
    Fixture f;
    f.lote(50, 2);
    AdicionaPedidoLote(f.db, 50, 100, {u"COMPOSIÇÃO"_s, u"ANA"_s});
    for (const PlanejadorRota *p : {&simpli, &agile}) {
        const bool a = p == &agile;
        LeituraRoteirizada l = LePlanilhaRoteirizada(
            *p, f.roteirizada({{a ? u"ABC1D23"_s : u"TRUCK A"_s, a ? u"2"_s : u"NORTE"_s, 3, 100},
                               {a ? u"ABC1D23"_s : u"TRUCK A"_s, a ? u"2"_s : u"NORTE"_s, 4, 102}}));
        QList<RotaPlanejada> rotas = MontaRotas(l.entregas);
        ASSERT_TRUE(ValidaRotas(f.db, *p, rotas).vazia());
        const int lotesAntes = f.lotes();
        ResultadoRota r = CriaRota(f.db, *p, rotas[0], l.entregas, false, {});
        ASSERT_EQ(r.pergunta.tipo, PerguntaRota::Tipo::MoverPedido);
        EXPECT_EQ(r.pergunta.codPed, 100);
        const int novo = 51; // the number the route's new batch would take
        EXPECT_EQ(r.pergunta.texto,
                  a ? u"ANA ATENÇÃO!\rO pedido de número 100 encontra-se vinculado ao lote de"
                      " número 50 . Deseja continuar e vincular o pedido ao novo lote criado para"
                      " a rota 2, veículo ABC1D23 ?"_s
                    : u"ANA ATENÇÃO!\rO pedido de número 100-CLIENTE 100 encontra-se vinculado ao"
                      " lote de número 50, diferente do lote %1 atribuído nesta operação. Deseja"
                      " continuar e vincular o pedido ao novo lote criado para a rota NORTE,"
                      " veículo TRUCK A ?"_s.arg(novo));
        EXPECT_EQ(f.lotes(), lotesAntes);
        EXPECT_TRUE(l.entregas[0].status.isEmpty());
        EXPECT_TRUE(f.loteDo(102).isNull());

        RespostasRota nao;
        nao.moverPedido[100] = false;
        QList<EntregaRoteirizada> copia = l.entregas;
        r = CriaRota(f.db, *p, rotas[0], copia, false, nao);
        EXPECT_FALSE(r.falhou);
        EXPECT_EQ(copia[0].status,
                  u"Pedido encontra-se vinculado ao lote de número 50. Ação cancelada pelo"
                  " usuário."_s);
        EXPECT_EQ(f.loteDo(100).toInt(), 50);
        EXPECT_EQ(copia[1].status, u"OK"_s);
        f.db.exec(u"UPDATE PV_PEDIDO SET COD_LOTE = NULL, SEQ_ENTREGA = NULL WHERE COD_PED = 102"_s);
    }
    RespostasRota sim;
    sim.moverPedido[100] = true;
    LeituraRoteirizada l =
        LePlanilhaRoteirizada(agile, f.roteirizada({{u"ABC1D23"_s, u"2"_s, 3, 100}}));
    QList<RotaPlanejada> rotas = MontaRotas(l.entregas);
    ASSERT_TRUE(ValidaRotas(f.db, agile, rotas).vazia());
    const ResultadoRota r = CriaRota(f.db, agile, rotas[0], l.entregas, false, sim);
    EXPECT_FALSE(r.falhou);
    EXPECT_EQ(l.entregas[0].status, u"OK"_s);
    EXPECT_NE(f.loteDo(100).toInt(), 50);
    EXPECT_EQ(f.seqDo(100).toInt(), 3);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_LOTE_ANT FROM PV_PEDIDO_AUDITORIA WHERE COD_PED = 100"
                          " AND ACAO = 'SAÍDA - LOTE'"_s)
                  .toInt(),
              50);
}

// SimpliRoute with "Importação de Pedidos Roteirizados": orders join the vehicle's newest open
// batch, which is never deleted; an order already there is placed again without a question.
// Without an open batch the clerk is asked first; No leaves every delivery of the route.
TEST(PlanejadoresRota, RoutedOrdersJoinTheVehiclesOpenBatch)
{
    Fixture f;
    f.lote(60, 1);
    f.lote(61, 1);
    f.lote(62, 1, u"1"_s); // closed
    AdicionaPedidoLote(f.db, 61, 100, {u"COMPOSIÇÃO"_s, u"ANA"_s});
    LeituraRoteirizada l = LePlanilhaRoteirizada(
        simpli, f.roteirizada({{u"TRUCK A"_s, u"NORTE"_s, 5, 100},
                               {u"TRUCK A"_s, u"NORTE"_s, 6, 999}}));
    QList<ResultadoRota> res = f.roda(simpli, l.entregas, MontaRotas(l.entregas), true);
    EXPECT_EQ(res[0].pergunta.tipo, PerguntaRota::Tipo::Nenhuma);
    EXPECT_EQ(f.loteDo(100).toInt(), 61);
    EXPECT_EQ(f.seqDo(100).toInt(), 5);
    EXPECT_EQ(f.auditorias(100, u"ENTRADA - LOTE"_s), 2);
    EXPECT_EQ(f.lotes(), 3);

    LeituraRoteirizada v = LePlanilhaRoteirizada(
        simpli, f.roteirizada({{u"VAN B"_s, u"SUL"_s, 1, 101}, {u"VAN B"_s, u"SUL"_s, 2, 103}}));
    QList<RotaPlanejada> rotas = MontaRotas(v.entregas);
    ASSERT_TRUE(ValidaRotas(f.db, simpli, rotas).vazia());
    ResultadoRota r = CriaRota(f.db, simpli, rotas[0], v.entregas, true, {});
    ASSERT_EQ(r.pergunta.tipo, PerguntaRota::Tipo::CriarLote);
    EXPECT_EQ(r.pergunta.texto, u"Não existem lotes abertos para o veículo VAN B, deseja criar um"
                                " novo?"_s);
    RespostasRota nao;
    nao.criarLote = 0;
    r = CriaRota(f.db, simpli, rotas[0], v.entregas, true, nao);
    EXPECT_TRUE(r.falhou);
    EXPECT_EQ(r.mensagem, u"Pedidos vinculados ao veículo VAN B não atualizados!"_s);
    for (const EntregaRoteirizada &e : v.entregas)
        EXPECT_EQ(e.status, u"Pedido não atualizado! Operação cancelada pelo usuário."_s);
    RespostasRota sim;
    sim.criarLote = 1;
    for (EntregaRoteirizada &e : v.entregas)
        e.status.clear();
    r = CriaRota(f.db, simpli, rotas[0], v.entregas, true, sim);
    EXPECT_FALSE(r.falhou);
    EXPECT_EQ(f.lotes(), 4);
    EXPECT_EQ(f.loteDo(101), f.loteDo(103));

    // A batch asked for stays even when none of the route's orders could enter it.
    f.db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES (1, 3, 'MOTO C')"_s);
    LeituraRoteirizada m =
        LePlanilhaRoteirizada(simpli, f.roteirizada({{u"MOTO C"_s, u"SUL"_s, 1, 997}}));
    QList<RotaPlanejada> rotasM = MontaRotas(m.entregas);
    ASSERT_TRUE(ValidaRotas(f.db, simpli, rotasM).vazia());
    r = CriaRota(f.db, simpli, rotasM[0], m.entregas, true, sim);
    EXPECT_FALSE(r.falhou);
    EXPECT_EQ(f.lotes(), 5);
}

// Two desks routing the same order at once: the order ends in one batch, and the second desk,
// having waited for the first, is asked before moving it.
TEST(PlanejadoresRota, TwoWorkstationsRoutingOneOrder)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; row locks decide on PostgreSQL";
    Fixture f;
    std::mutex m;
    QList<ResultadoRota> res;
    tarvo::testing::onTwoWorkstations(f.t, u"rotas"_s, [&](int ws, db::Database &db) {
        QList<EntregaRoteirizada> e{{0, u"JOÃO"_s, ws == 0 ? u"ABC1D23"_s : u"XYZ9K88"_s, u"2"_s,
                                     100, 1, u"X"_s, QString()}};
        QList<RotaPlanejada> rotas = MontaRotas(e);
        ASSERT_TRUE(ValidaRotas(db, agile, rotas).vazia());
        const ResultadoRota r = CriaRota(db, agile, rotas[0], e, false, {});
        const std::lock_guard<std::mutex> lock(m);
        res << r;
    });
    ASSERT_EQ(res.size(), 2);
    const int perguntas = int(std::count_if(res.cbegin(), res.cend(), [](const ResultadoRota &r) {
        return r.pergunta.tipo == PerguntaRota::Tipo::MoverPedido;
    }));
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(f.lotes(), 1);
    EXPECT_EQ(f.auditorias(100, u"ENTRADA - LOTE"_s), 1);
}
