// The logistics registers' checks and writes: codes over the whole table, the delete refusals,
// the driver's and vehicle's checks, the freight table's equivalence and the posting's typed
// date and time.

#include "logistics/regras/cadastros_logistica.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// User 1 of company 1 holding every logistics register, and a row of a table being inserted.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    registerLogisticsSchema}};
    db::Database &db = t.db();
    std::unique_ptr<db::Dataset> row;

    Fixture()
    {
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 1;
        user.name = u"ANA"_s;
        db::TRyApplicationContext::SetUserData(user);
        for (const CadastroLogistica *c :
             {&CadastroItinerario(), &CadastroMotorista(), &CadastroVeiculo()})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 1, 'Logística', ?, ?, 'S', 'S', 'S')"_s,
                    {c->menu, c->item});
    }
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }

    db::Dataset &novo(const QString &table)
    {
        row = std::make_unique<db::Dataset>(db);
        row->setSql(u"SELECT * FROM "_s + table + u" WHERE 1 = 0"_s);
        row->setUpdateTable(table);
        row->Open();
        row->Insert();
        row->FieldByName(u"COD_EMP"_s).SetValue(1);
        return *row;
    }
    void set(const char *field, const QVariant &value)
    {
        row->FieldByName(QString::fromLatin1(field)).SetValue(value);
    }
    QString get(const char *field) { return row->FieldByName(QString::fromLatin1(field)).AsString(); }
};

} // namespace

// Codes are the largest of the whole table plus one, whichever company holds it.
TEST(CadastrosLogistica, ANewItineraryTakesTheLargestCodeOfEveryCompanyPlusOne)
{
    Fixture f;
    for (int codigo = 1; codigo <= 8; ++codigo)
        f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (?, ?, 'ROTA')"_s,
                  {codigo == 8 ? 2 : 1, codigo});
    db::Dataset &itn = f.novo(u"LG_ITINERARIO"_s);
    f.set("ITNDES", u"CENTRO"_s);
    AntesDeGravarCadastro(f.db, CadastroItinerario(), itn, true);
    EXPECT_EQ(f.get("ITNCOD"), u"9"_s);
}

TEST(CadastrosLogistica, TheSaveChecksTheRightAgain)
{
    Fixture f;
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N' WHERE MENU = 1 AND ITEM = 1"_s);
    db::Dataset &itn = f.novo(u"LG_ITINERARIO"_s);
    EXPECT_THROW(AntesDeGravarCadastro(f.db, CadastroItinerario(), itn, true), Error);
    EXPECT_TRUE(itn.FieldByName(u"ITNCOD"_s).IsNull());
}

TEST(CadastrosLogistica, ItineraryChecks)
{
    Fixture f;
    db::Dataset &itn = f.novo(u"LG_ITINERARIO"_s);
    f.set("ITNDES", u"   "_s);
    EXPECT_EQ(VerificaItinerario(itn, false).mensagem, u"Informe a Descrição"_s);
    EXPECT_EQ(VerificaItinerario(itn, true).mensagem, u"Informe a Filial!"_s);
    f.set("COD_DIV", 2);
    f.set("ITNDES", u"NORTE"_s);
    EXPECT_TRUE(VerificaItinerario(itn, true).aceita());
    EXPECT_FALSE(ItinerarioPorFilial(f.db));
    f.db.exec(u"INSERT INTO VD_PARAMETRO (FILIAL_ITINERARIO) VALUES ('S')"_s);
    EXPECT_TRUE(ItinerarioPorFilial(f.db));
}

TEST(CadastrosLogistica, DeletesRefusedWhileTheCompanysDocumentsNameTheRow)
{
    Fixture f;
    db::Database &db = f.db;
    db.exec(u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, ITNCOD, COD_VEI, COD_MOT) VALUES"
            " (1, 10, 3, 5, 6), (2, 11, 4, 7, 8)"_s);
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI) VALUES"
            " (1, 1, 9, 12)"_s);
    db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, COD_MOTPDR) VALUES (1, 20, 'VAN', 21)"_s);
    db.exec(u"INSERT INTO LG_LANC_EVENTO_VEICULO (COD_EMP, COD_LANC, COD_FIL, COD_VEI, COD_MOT,"
            " COD_EVTO, DATAHORA, KM, USUARIO, DATAHORA_ULT_ALT) VALUES"
            " (1, 1, 1, 30, 6, 40, ?, 1000, 'ANA', ?)"_s,
            {QDateTime(QDate(2025, 3, 1), QTime(8, 0)), QDateTime(QDate(2025, 3, 1), QTime(8, 0))});
    const QString itnRom = u"Exclusão não permitida! Itinerário vinculado à um ou mais romaneios."_s;
    const QString itnLote = u"Exclusão não permitida! Itinerário vinculado à um ou mais lotes."_s;
    const QString motVei = u"Exclusão não permitida. Motorista vinculado à um ou mais veículos!"_s;
    const QString motRom = u"Exclusão não permitida. Motorista vinculado à um ou mais romaneios!"_s;
    const QString veiEvt = u"Exclusão não permitida. Veículo vinculado à um ou mais eventos!"_s;
    const QString veiLote = u"Exclusão não permitida. Veículo vinculado à um ou mais lotes!"_s;
    const QString veiRom = u"Exclusão não permitida. Veículo vinculado à um ou mais romaneios!"_s;
    const struct {
        const char *what;
        RecusaCadastro recusa;
        QString expected;
    } cases[] = {
        {"itinerary of a load", VerificaExclusaoItinerario(db, 1, 3), itnRom},
        {"itinerary of a batch", VerificaExclusaoItinerario(db, 1, 9), itnLote},
        {"itinerary of another company's load", VerificaExclusaoItinerario(db, 1, 4), {}},
        {"default driver of a vehicle", VerificaExclusaoMotorista(db, 1, 21), motVei},
        {"driver of a load", VerificaExclusaoMotorista(db, 1, 6), motRom},
        {"driver of another company's load", VerificaExclusaoMotorista(db, 1, 8), {}},
        {"vehicle of an event", VerificaExclusaoVeiculo(db, 1, 30), veiEvt},
        {"vehicle of a batch", VerificaExclusaoVeiculo(db, 1, 12), veiLote},
        {"vehicle of a load", VerificaExclusaoVeiculo(db, 1, 5), veiRom},
        {"vehicle of another company's load", VerificaExclusaoVeiculo(db, 1, 7), {}},
        {"event type posted in its branch", VerificaExclusaoEventoVeiculo(db, 1, 1, 40),
         u"Exclusão não permitida!"_s},
        {"event type posted in another branch", VerificaExclusaoEventoVeiculo(db, 1, 2, 40), {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.recusa.mensagem, c.expected) << c.what;
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(c.recusa.tipo, u"E"_s) << c.what;
        }
    }
}

TEST(CadastrosLogistica, DriverChecks)
{
    Fixture f;
    db::Dataset &mot = f.novo(u"LG_MOTORISTA"_s);
    EXPECT_EQ(VerificaMotorista(mot).mensagem, u"Informe o nome de motorista"_s);
    f.set("NOME", u"JOÃO CONCEIÇÃO"_s);
    EXPECT_EQ(VerificaMotorista(mot).mensagem, u"Informe a CNH"_s);
    f.set("CNH", u"123"_s);
    EXPECT_EQ(VerificaMotorista(mot).mensagem, u"Informe a validade da CNH."_s);
    const QDate hoje(2025, 3, 10);
    f.set("DT_VALIDADE_CNH", QDateTime(hoje.addDays(-1), QTime(0, 0)));
    EXPECT_TRUE(VerificaMotorista(mot).aceita());
    EXPECT_TRUE(CnhVencida(mot, hoje));
    f.set("DT_VALIDADE_CNH", QDateTime(hoje, QTime(0, 0)));
    EXPECT_FALSE(CnhVencida(mot, hoje)) << "a licence valid until today has not expired";
    const struct {
        const char *cpf;
        bool accepted;
    } cpfs[] = {{"", true}, {"1234567890", false}, {"12345678901", true}, {"123456789012", false}};
    for (const auto &c : cpfs) {
        f.set("CPF", QString::fromLatin1(c.cpf));
        const RecusaCadastro r = VerificaCPFMotorista(mot);
        EXPECT_EQ(r.aceita(), c.accepted) << c.cpf;
        if (!c.accepted) {
            EXPECT_EQ(r.mensagem, u"Informe corretamente o CPF!"_s);
        }
    }
    EXPECT_EQ(NomeMotoristaGravado(u"JOÃO CONCEIÇÃO"_s), u"JOÃO CONCEICÃO"_s);
}

// A filled vehicle of an outside owner: each case changes one field from it.
TEST(CadastrosLogistica, VehicleChecksAndZeroFilledCodes)
{
    const struct {
        const char *field;
        QVariant value;
        QString message;
        const char *focus;
    } cases[] = {
        {nullptr, {}, {}, ""},
        {"CNPJCPF_CIOT", QString(), u"Informe o CNPJ/CPF do CIOT"_s, "CNPJCPF_CIOT"},
        {"CNPJCPF_CIOT", u"52998224726"_s, u"CNPJ/CPF do CIOT inválido!"_s, "CNPJCPF_CIOT"},
        {"TIPO_PROPRIETARIO", QVariant(), u"Informe o tipo do proprietário!"_s,
         "TIPO_PROPRIETARIO"},
        {"DOC_PROPRIETARIO", u"12345678000100"_s, u"CNPJ/CPF do proprietário inválido!"_s,
         "DOC_PROPRIETARIO"},
        {"CNPJ_PAGADOR_VALEPEDAGIO", u"00000000000"_s,
         u"CNPJ/CPF do pagador do Vale Pedágio inválido!"_s, "CNPJ_PAGADOR_VALEPEDAGIO"},
        {"CNPJ_PAGADOR_VALEPEDAGIO", QString(), {}, ""},
        {"CNPJ_FORN_VALEPEDAGIO", u"00000000000000"_s,
         u"CNPJ do fornecedor do Vale Pedágio inválido!"_s, "CNPJ_FORN_VALEPEDAGIO"},
        {"MODELO", u"  "_s, u"Informe o Modelo"_s, "MODELO"},
        {"COD_MOTPDR", QVariant(), u"Informe o Motorista"_s, "COD_MOTPDR"},
    };
    for (const auto &c : cases) {
        Fixture f;
        db::Dataset &v = f.novo(u"LG_VEICULO"_s);
        f.set("MODELO", u"VW 24.280"_s);
        f.set("PLACA", u"ABC1D23"_s);
        f.set("CAPAC_KG", 14000);
        f.set("COD_MOTPDR", 1);
        f.set("RNTRC", u"123"_s);
        f.set("CIOT", u"45"_s);
        f.set("CNPJCPF_CIOT", u"52998224725"_s);
        f.set("VEICULO_TERCEIROS", u"S"_s);
        f.set("NOME_PROPRIETARIO", u"TRANSPORTES SILVA"_s);
        f.set("DOC_PROPRIETARIO", u"12345678000195"_s);
        f.set("IE_PROPRIETARIO", u"110042490114"_s);
        f.set("RNTRC_PROPRIETARIO", u"00001234"_s);
        f.set("UF_PROPRIETARIO", u"SP"_s);
        f.set("TIPO_PROPRIETARIO", 1);
        f.set("CNPJ_PAGADOR_VALEPEDAGIO", u"52998224725"_s);
        if (c.field)
            f.set(c.field, c.value);
        const RecusaCadastro r = VerificaVeiculo(v);
        const std::string what = c.field ? c.field : "filled";
        EXPECT_EQ(r.mensagem, c.message) << what;
        EXPECT_EQ(r.campo, QString::fromLatin1(c.focus)) << what;
        // Filled once the first four checks pass.
        if (c.focus != std::string("MODELO") && c.focus != std::string("COD_MOTPDR")) {
            EXPECT_EQ(f.get("RNTRC"), u"00000123"_s) << what;
        }
        if (r.aceita()) {
            EXPECT_EQ(f.get("CIOT"), u"000000000045"_s) << what;
        }
    }
}

// A record without a field a check reads fails naming it: read as empty, the check would pass
// (or refuse) on a value nobody gave.
TEST(CadastrosLogistica, AChecksFieldMissingFromTheRecordFailsNamingIt)
{
    Fixture f;
    db::Dataset motorista(f.db);
    motorista.setSql(u"SELECT COD_EMP, NOME, DT_VALIDADE_CNH FROM LG_MOTORISTA WHERE 1 = 0"_s);
    motorista.Open();
    motorista.Insert();
    motorista.FieldByName(u"NOME"_s).SetValue(u"JOAO"_s);
    try {
        VerificaMotorista(motorista);
        FAIL() << "checked";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(u"CNH"_s)) << e.message().toStdString();
    }
}

TEST(CadastrosLogistica, AnEmptyRntrcOrCiotStaysEmpty)
{
    Fixture f;
    db::Dataset &v = f.novo(u"LG_VEICULO"_s);
    f.set("MODELO", u"VAN"_s);
    f.set("PLACA", u"ABC1D23"_s);
    f.set("CAPAC_KG", 1000);
    f.set("COD_MOTPDR", 1);
    f.set("VEICULO_TERCEIROS", u"N"_s);
    EXPECT_TRUE(VerificaVeiculo(v).aceita());
    EXPECT_TRUE(f.get("RNTRC").isEmpty());
    EXPECT_TRUE(f.get("CIOT").isEmpty());
}

// Two "N" entries for one city and no network cannot both exist; entries naming neither are
// never compared, and an alteration that keeps network, city and type skips the check.
TEST(CadastrosLogistica, FreightTableEquivalence)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_TABELA_FRETE (COD_EMP, COD_FRETE, DESCRICAO, VALOR_KG, KG_MINIMO,"
              " TIPO, COD_CIDADE) VALUES (1, 1, 'CAPITAL', 1.5, 10, 'N', 100),"
              " (1, 2, 'GERAL', 1, 5, 'N', NULL), (2, 3, 'OUTRA', 1, 5, 'N', 200)"_s);
    const QString equivalente =
        u"Já existe uma Tabela de Frete equivalente, impossível gravar registro!"_s;
    const struct {
        const char *what;
        QVariant cidade;
        QVariant rede;
        const char *tipo;
        bool alteracaoSemMudanca;
        QString expected;
    } cases[] = {
        {"same city and type", 100, {}, "N", false, equivalente},
        {"same city, other type", 100, {}, "C", false, {}},
        {"same city, with a network", 100, 7, "N", false, {}},
        {"neither city nor network", {}, {}, "N", false, {}},
        {"another company's city", 200, {}, "N", false, {}},
        {"alteration keeping its key", 100, {}, "N", true, {}},
    };
    for (const auto &c : cases) {
        db::Dataset &t = f.novo(u"LG_TABELA_FRETE"_s);
        f.set("DESCRICAO", u"NOVA"_s);
        f.set("VALOR_KG", 2);
        f.set("KG_MINIMO", 1);
        f.set("TIPO", QString::fromLatin1(c.tipo));
        f.set("COD_CIDADE", c.cidade);
        f.set("COD_REDE", c.rede);
        const ChaveTabelaFrete antes = ChaveDe(t);
        EXPECT_EQ(VerificaTabelaFrete(f.db, t, c.alteracaoSemMudanca ? &antes : nullptr).mensagem,
                  c.expected)
            << c.what;
    }
    db::Dataset &t = f.novo(u"LG_TABELA_FRETE"_s);
    EXPECT_EQ(VerificaTabelaFrete(f.db, t, nullptr).mensagem, u"Informe a Descrição"_s);
    f.set("DESCRICAO", u"X"_s);
    EXPECT_EQ(VerificaTabelaFrete(f.db, t, nullptr).mensagem, u"Informe o Valor por KG"_s);
    f.set("VALOR_KG", 1);
    EXPECT_EQ(VerificaTabelaFrete(f.db, t, nullptr).mensagem, u"Informe o Peso Mínimo"_s);
}

TEST(CadastrosLogistica, FreightTableEntriesOfACustomerAndTheCitysState)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, TAB_FRETE) VALUES"
              " (1, 1, 'MERCADO', 4), (2, 2, 'OUTRO', 5)"_s);
    f.db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 100, 'CAMPINAS', 'SP')"_s);
    EXPECT_EQ(VerificaExclusaoTabelaFrete(f.db, 1, 4).mensagem,
              u"Exclusão não permitida! Cadastro vinculado à um ou mais Clientes"_s);
    EXPECT_TRUE(VerificaExclusaoTabelaFrete(f.db, 1, 5).aceita());
    EXPECT_EQ(UFDaCidade(f.db, 1, 100), u"SP"_s);
    EXPECT_TRUE(UFDaCidade(f.db, 1, QVariant()).isEmpty());
}

TEST(CadastrosLogistica, ThePostingsTypedDateAndTime)
{
    const struct {
        const char *typed;
        QString message;
        QDateTime read;
    } cases[] = {
        {"01/03/25 10:00", {}, QDateTime(QDate(2025, 3, 1), QTime(10, 0))},
        {"31/02/25 10:00", u"Informe uma Data válida"_s, {}},
        {"01/03/25 25:00", u"Informe uma Data válida"_s, {}},
        {"01/03/25", u"Informe uma Data válida"_s, {}},
        {"  /  /     :  ", u"Informe a Data do Evento"_s, {}},
        {"", u"Informe a Data do Evento"_s, {}},
    };
    for (const auto &c : cases) {
        QDateTime lida;
        const RecusaCadastro r = LeDataHoraEvento(QString::fromLatin1(c.typed), lida);
        EXPECT_EQ(r.mensagem, c.message) << c.typed;
        if (c.read.isValid()) {
            EXPECT_EQ(lida, c.read) << c.typed;
        }
    }
}

TEST(CadastrosLogistica, PostingAndEventTypeChecks)
{
    Fixture f;
    db::Dataset &l = f.novo(u"LG_LANC_EVENTO_VEICULO"_s);
    EXPECT_EQ(VerificaLancEvento(l).mensagem, u"Informe a Filial"_s);
    f.set("COD_FIL", 1);
    EXPECT_EQ(VerificaLancEvento(l).mensagem, u"Informe o Veículo"_s);
    f.set("COD_VEI", 3);
    EXPECT_EQ(VerificaLancEvento(l).mensagem, u"Informe o Motorista"_s);
    f.set("COD_MOT", 4);
    EXPECT_EQ(VerificaLancEvento(l).mensagem, u"Informe a data"_s);
    f.set("DATAHORA", QDateTime(QDate(2025, 3, 1), QTime(10, 0)));
    EXPECT_TRUE(VerificaLancEvento(l).aceita());

    db::Dataset &e = f.novo(u"LG_EVENTO_VEICULO"_s);
    EXPECT_EQ(VerificaEventoVeiculo(e).mensagem, u"Informe a Filial"_s);
    f.set("COD_FIL", 1);
    EXPECT_EQ(VerificaEventoVeiculo(e).mensagem, u"Informe a Descrição"_s);
}
