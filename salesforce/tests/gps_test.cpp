/*
 * Checks the GPS parameters of a company, the GPS register of each handheld and the import of
 * route files. The validators work on plain structs and return an empty optional when the values
 * are accepted; the save functions apply the same checks, and the user's right, and throw Error
 * leaving the rows as they were. A route file passes through a check of its name, then the parser,
 * then inserts in one transaction. The Gps fixture grants user 7 in company 1 alone and plants
 * rows for company 2, so the tests can show refusals and that other companies' rows stay
 * untouched.
 */
#include "salesforce/capture/rota_gps.h"
#include "salesforce/parametros_gps.h"
#include "salesforce/pdas_gps.h"

#include "documentos_captura_fixture.h"
#include "framework/core/errors.h"
#include "framework/testing/failing_table.h"

namespace tarvo::salesforce::testing {
namespace {

using namespace Qt::StringLiterals;

// User 7 may alter the routine in company 1.
void concede(db::Database &db, int item, const QString &rotina)
{
    // The right takes two rows, the routine in the menu and the user's grant on it. The grant
    // allows inserting and changing but not deleting, so the saves must get by without the latter.
    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, PRODUTO)"
            " VALUES ('Administração AFV', 3, ?, ?, 'S', 'S', 1)"_s,
            {item, rotina});
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Administração AFV', 3, ?, 'S', 'S', 'N')"_s,
            {item});
}

// Items 3 and 4 are separate rights, one for the handheld register and one for the general
// parameters; the save tests need both.
struct Gps : DocumentosCaptura {
    Gps()
    {
        concede(db(), 3, u"Cadastro GPS-PDAs"_s);
        concede(db(), 4, u"Parâmetros Gerais"_s);
        for (int emp : {1, 2})
            db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP, INTERVALO_CAP_GPSTRACKER,"
                      " ID_AUTENTICACAO_CLI) VALUES (?, 5, 'CLI')"_s,
                      {emp});
        // Company 1 has no row here, so its first save has to insert one, while its PDAS_CONFIG
        // row already exists and has to be updated.
        db().exec(u"INSERT INTO TPARAMETROS_ZARERODUD (COD_EMP, URL_WEBSERVICE1) VALUES"
                  " (2, 'http://outra')"_s);
    }
};

// A valid set that each test alters as it needs. Both optionals must be filled before their fields
// are reached. Index 0 is Monday and 6 is Sunday, and the two services get different days and
// values, so swapping them would show.
ParametrosGeraisGps parametros()
{
    ParametrosGeraisGps p;
    p.zarErodud = ParametrosServicoGps{};
    p.rovIduroziv = ParametrosServicoGps{};
    p.zarErodud->dias[0] = {true, u"08:00"_s, u"18:00"_s};
    p.zarErodud->URL_WEBSERVICE1 = u"http://gps/1"_s;
    p.rovIduroziv->dias[6] = {true, u"07:30"_s, u"12:00"_s};
    p.rovIduroziv->ID_AUTENTICACAO_CLI = u"ENTREGA"_s;
    p.INTERVALO_CAP_GPSTRACKER = 15;
    p.ID_AUTENTICACAO_CLI = u"VENDAS"_s;
    return p;
}

// Only ticked days are checked, the sales force's page first, Monday to Sunday.
TEST(ParametrosGps, HoursOfTickedDays)
{
    // rov chooses the service whose day is replaced. An empty mensagem means the values are
    // accepted, and campo is then not looked at. The start is checked before the end: 25:00 to
    // 26:00 reports the start. An hour made of blanks counts as empty.
    const struct {
        const char *caso;
        int dia;
        bool rov;
        DiaMonitoramento valor;
        std::optional<QString> mensagem;
        CampoHora campo;
    } casos[] = {
        {"same start and end",
         2,
         false,
         {true, u"08:00"_s, u"08:00"_s},
         u"A hora inicial deve ser menor que a hora final"_s,
         CampoHora::Inicial},
        {"end before start",
         1,
         true,
         {true, u"18:00"_s, u"08:00"_s},
         u"A hora inicial deve ser menor que a hora final"_s,
         CampoHora::Inicial},
        {"25:00 start",
         3,
         false,
         {true, u"25:00"_s, u"26:00"_s},
         u"Hora 25:00 é inválida"_s,
         CampoHora::Inicial},
        {"25:00 end",
         3,
         true,
         {true, u"08:00"_s, u"25:00"_s},
         u"Hora 25:00 é inválida"_s,
         CampoHora::Final},
        {"empty start",
         4,
         false,
         {true, u""_s, u"10:00"_s},
         u"Informe a hora inicial"_s,
         CampoHora::Inicial},
        {"empty end",
         4,
         true,
         {true, u"10:00"_s, u" "_s},
         u"Informe a hora final"_s,
         CampoHora::Final},
        {"unticked day with empty hours",
         5,
         false,
         {false, u""_s, u""_s},
         std::nullopt,
         CampoHora::Inicial},
        {"unticked day with a wrong hour",
         5,
         true,
         {false, u"25:00"_s, u""_s},
         std::nullopt,
         CampoHora::Inicial},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh valid set each time, so the replaced day is the only one that can be refused.
        ParametrosGeraisGps p = parametros();
        (c.rov ? *p.rovIduroziv : *p.zarErodud).dias[c.dia] = c.valor;
        const auto f = ValidaHorariosGeo(p);
        ASSERT_EQ(f.has_value(), c.mensagem.has_value());
        // For an accepted case there is no failure to read, so the checks on its fields are
        // skipped.
        if (!f)
            continue;
        EXPECT_EQ(f->mensagem, *c.mensagem);
        // The failure carries service, day and field, which is enough to point at the one input to
        // correct.
        EXPECT_EQ(f->servico, c.rov ? ServicoGps::RovIduroziv : ServicoGps::ZarErodud);
        EXPECT_EQ(f->dia, c.dia);
        EXPECT_EQ(f->campo, c.campo);
    }
}

TEST_F(Gps, ParametersAreTheCurrentCompanysRows)
{
    GravaParametrosGeraisGps(db(), 1, 7, parametros());
    // textos joins the columns with a bar and shows nulls as <null>. A day left unticked is stored
    // as N for the saved company, while company 2's untouched row still has nulls.
    EXPECT_EQ(textos(u"SELECT COD_EMP, SEGUNDA, DT_INI_SEG, DT_FIM_SEG, TERCA, URL_WEBSERVICE1"
                     " FROM TPARAMETROS_ZARERODUD ORDER BY COD_EMP"_s),
              (QStringList{u"1|S|08:00|18:00|N|http://gps/1"_s,
                           u"2|<null>|<null>|<null>|<null>|http://outra"_s}));
    EXPECT_EQ(textos(u"SELECT COD_EMP, DOMINGO, DT_INI_DOM, ID_AUTENTICACAO_CLI"
                     " FROM TPARAMETROS_ROVIDUROZIV"_s),
              QStringList{u"1|S|07:30|ENTREGA"_s});
    // ID_AUTENTICACAO_CLI exists both here and in the service's table: VENDAS belongs to the
    // configuration, ENTREGA to the service, and neither may overwrite the other.
    EXPECT_EQ(textos(u"SELECT COD_EMP, INTERVALO_CAP_GPSTRACKER, ID_AUTENTICACAO_CLI"
                     " FROM PDAS_CONFIG ORDER BY COD_EMP"_s),
              (QStringList{u"1|15|VENDAS"_s, u"2|5|CLI"_s}));

    const ParametrosGeraisGps lidos = LeParametrosGeraisGps(db(), 1);
    // Stops the test if either service is absent, because the lines below dereference both.
    ASSERT_TRUE(lidos.zarErodud && lidos.rovIduroziv);
    EXPECT_TRUE(lidos.zarErodud->dias[0].marcado);
    EXPECT_EQ(lidos.zarErodud->dias[0].horaFinal, u"18:00"_s);
    EXPECT_EQ(lidos.rovIduroziv->ID_AUTENTICACAO_CLI, u"ENTREGA"_s);
    EXPECT_EQ(lidos.INTERVALO_CAP_GPSTRACKER, 15);
    EXPECT_EQ(LeParametrosGeraisGps(db(), 2).zarErodud->URL_WEBSERVICE1, u"http://outra"_s);
}

// The three rows go together: the configuration refused keeps neither parameter row.
TEST_F(Gps, TheThreeRowsAreSavedInOneTransaction)
{
    {
        // Writes to PDAS_CONFIG fail for as long as this object lives, so the block keeps the
        // fault away from the second half of the test.
        tarvo::testing::FalhaAoGravar falha(db(), u"PDAS_CONFIG"_s, u"disco cheio"_s);
        EXPECT_THROW(GravaParametrosGeraisGps(db(), 1, 7, parametros()), std::exception);
    }
    // Only the row planted for company 2 is left: company 1's parameter rows were undone with the
    // refused configuration.
    EXPECT_EQ(textos(u"SELECT COD_EMP FROM TPARAMETROS_ZARERODUD"_s), QStringList{u"2"_s});
    EXPECT_TRUE(textos(u"SELECT COD_EMP FROM TPARAMETROS_ROVIDUROZIV"_s).isEmpty());

    ParametrosGeraisGps errado = parametros();
    // Sunday now starts and ends at 07:30. The save has to refuse this by itself, without the
    // caller having validated first.
    errado.rovIduroziv->dias[6].horaFinal = u"07:30"_s;
    try {
        GravaParametrosGeraisGps(db(), 1, 7, errado);
        // Reached only if the save does not throw. The try block is used because the message has
        // to be read as well.
        ADD_FAILURE() << "saved";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"A hora inicial deve ser menor que a hora final"_s);
    }
    // The other service's page was valid, yet it is not stored either: one wrong day refuses the
    // whole set.
    EXPECT_EQ(textos(u"SELECT COD_EMP FROM TPARAMETROS_ZARERODUD"_s), QStringList{u"2"_s});
}

// Reading minutes must be below transmission minutes; the gauge adds both positions.
TEST(PdasGps, TrackBarsAndEnergyGauge)
{
    // A higher position means a shorter interval. In these rows the reading minutes are 9 less the
    // position and the transmission minutes 13 less it, so 6 and 10 give 3 and 3, which is refused
    // because equal is not below. The gauge is the sum less 2: 8 + 10 gives 16. It is green at 5,
    // yellow at 6 and red at 12.
    const struct {
        int leitura, transmissao;
        int minLeitura, minTransm;
        bool aceito;
        int gauge;
        CorConsumo cor;
    } casos[] = {
        {8, 10, 1, 3, true, 16, CorConsumo::Vermelho},
        {6, 10, 3, 3, false, 14, CorConsumo::Vermelho},
        {1, 3, 8, 10, true, 2, CorConsumo::Verde},
        {4, 4, 5, 9, true, 6, CorConsumo::Amarelo},
        {3, 4, 6, 9, true, 5, CorConsumo::Verde},
        {6, 8, 3, 5, true, 12, CorConsumo::Vermelho},
    };
    for (const auto &c : casos) {
        // Labels the row with both positions in one number, 810 for 8 and 10.
        SCOPED_TRACE(c.leitura * 100 + c.transmissao);
        EXPECT_EQ(MinutosLeituraGps(c.leitura), c.minLeitura);
        EXPECT_EQ(MinutosTransmissaoGps(c.transmissao), c.minTransm);
        PdaGps p;
        // The folder is filled in so that the only message left to expect is the one about the
        // times.
        p.DIR_SINCRONIZACAO = u"/gps"_s;
        p.POSICAO_LEITURA_GPS = c.leitura;
        p.POSICAO_TRANSM_GPS = c.transmissao;
        const auto m = ValidaPdaGps(p);
        EXPECT_EQ(!m.has_value(), c.aceito);
        if (m) {
            EXPECT_EQ(*m, u"Tempo de Leitura do GPS deve ser menor que o Tempo de Transmissão de"
                          " Dados GPS"_s);
        }
        EXPECT_EQ(ConsumoEnergiaGps(c.leitura, c.transmissao).valor, c.gauge);
        EXPECT_EQ(ConsumoEnergiaGps(c.leitura, c.transmissao).cor, c.cor);
    }
    // A new struct has no folder, and that message is the one returned.
    PdaGps semPasta;
    EXPECT_EQ(ValidaPdaGps(semPasta), u"Diretório de sincronização deve ser preenchido!"_s);
}

// Without the right nothing is written, whatever the values.
TEST_F(Gps, SavingNeedsTheRoutinesRight)
{
    db().exec(u"INSERT INTO PDAS_PDAGPS (COD_EMP, ID_PDA, DIR_SINCRONIZACAO, POSICAO_LEITURA_GPS,"
              " POSICAO_TRANSM_GPS, TIPO_MONITORAMENTO) VALUES (1, 'P1', '/gps', 4, 4, 'V')"_s);
    // User 8 has no grant at all; in the next call user 7 has one, but not for company 2.
    EXPECT_THROW(GravaParametrosGeraisGps(db(), 1, 8, parametros()), Error);
    EXPECT_THROW(GravaParametrosGeraisGps(db(), 2, 7, parametros()), Error);
    PdaGps p = *ConsultaConfigGps(db(), 1, u"P1"_s);
    // Position 8 with 4 means reading each minute and sending every 9, a valid pair, so the
    // missing right is the only reason for the refusal.
    p.POSICAO_LEITURA_GPS = 8;
    EXPECT_THROW(GravaPdaGps(db(), 1, 8, p), Error);
    EXPECT_EQ(textos(u"SELECT COD_EMP FROM TPARAMETROS_ZARERODUD"_s), QStringList{u"2"_s});
    EXPECT_EQ(textos(u"SELECT POSICAO_LEITURA_GPS FROM PDAS_PDAGPS"_s), QStringList{u"4"_s});
}

TEST_F(Gps, RegisterRowIsOfTheCompanyAndHandheld)
{
    // The same id in company 2 with another model: a lookup by id alone could bring back OUTRO.
    db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO) VALUES (2, 'P1', 'OUTRO',"
              " 'W')"_s);
    for (int emp : {1, 2})
        db().exec(u"INSERT INTO PDAS_PDAGPS (COD_EMP, ID_PDA, DIR_SINCRONIZACAO, GPS_ATIVO,"
                  " POSICAO_LEITURA_GPS, POSICAO_TRANSM_GPS, TIPO_MONITORAMENTO)"
                  " VALUES (?, 'P1', '/gps', 'S', 4, 4, 'V')"_s,
                  {emp});
    // Blanks around the id are ignored. The model is not in the GPS row; it comes from the
    // handheld's own register.
    PdaGps p = *ConsultaConfigGps(db(), 1, u" P1 "_s);
    EXPECT_EQ(p.MODELO, u"WIN"_s);
    // Only the positions are set here. The save works out the minutes and stores both, positions 8
    // and 10 becoming 1 and 3 minutes, so the caller does not keep them in step.
    p.POSICAO_LEITURA_GPS = 8;
    p.POSICAO_TRANSM_GPS = 10;
    p.TIPO_MONITORAMENTO = u"E"_s;
    GravaPdaGps(db(), 1, 7, p);
    EXPECT_EQ(textos(u"SELECT COD_EMP, TEMPO_LEITURA_GPS, TEMPO_TRANSM_GPS, POSICAO_LEITURA_GPS,"
                     " POSICAO_TRANSM_GPS, TIPO_MONITORAMENTO FROM PDAS_PDAGPS ORDER BY COD_EMP"_s),
              (QStringList{u"1|1|3|8|10|E"_s, u"2|<null>|<null>|4|4|V"_s}));
    // Position 6 against 10 is 3 minutes against 3, so the save throws and the stored reading time
    // stays at 1.
    p.POSICAO_LEITURA_GPS = 6;
    EXPECT_THROW(GravaPdaGps(db(), 1, 7, p), Error);
    EXPECT_EQ(textos(u"SELECT TEMPO_LEITURA_GPS FROM PDAS_PDAGPS WHERE COD_EMP = 1"_s),
              QStringList{u"1"_s});

    const VendedorPdaGps v = VendedorEConfigGps(db(), 1, u"P1"_s);
    EXPECT_EQ(v.COD_VEND, 9);
    ASSERT_TRUE(v.gps);
    EXPECT_EQ(v.gps->TIPO_MONITORAMENTO, u"E"_s);
    // No seller uses P1 in company 2, which is reported as 0. Company 3 has no GPS row, so its gps
    // is left empty.
    EXPECT_EQ(VendedorEConfigGps(db(), 2, u"P1"_s).COD_VEND, 0);
    EXPECT_FALSE(VendedorEConfigGps(db(), 3, u"P1"_s).gps);
}

// The register lists the company's rows; the search compares the id or the model.
TEST_F(Gps, RegisterListSearchesIdOrModel)
{
    // P3 belongs to company 2 and has the model WIN, so a model search that forgot the company
    // would return it next to P1.
    db().exec(u"INSERT INTO PDAS_PDA (COD_EMP, ID_PDA, MODELO, TIPO_SO) VALUES (1, 'P2', 'MOTO_G',"
              " 'W'), (2, 'P3', 'WIN', 'W')"_s);
    for (const char *r : {"1, 'P1'", "1, 'P2'", "2, 'P3'"})
        db().exec(
            u"INSERT INTO PDAS_PDAGPS (COD_EMP, ID_PDA, TIPO_MONITORAMENTO) VALUES (%1, 'V')"_s.arg(
                QLatin1StringView(r)));
    const auto ids = [&](const QString &texto, bool modelo, bool semelhanca, bool todos) {
        QStringList out;
        for (const PdaGps &p : PesquisaPdasGps(db(), 1, texto, modelo, semelhanca, todos))
            out << p.ID_PDA + u"/"_s + p.MODELO;
        return out;
    };
    EXPECT_EQ(ids({}, false, false, true), (QStringList{u"P1/WIN"_s, u"P2/MOTO_G"_s}));
    EXPECT_EQ(ids(u"P2"_s, false, false, false), QStringList{u"P2/MOTO_G"_s});
    // Without semelhanca the whole id must match, so P finds neither P1 nor P2.
    EXPECT_EQ(ids(u"P"_s, false, false, false), QStringList{});
    EXPECT_EQ(ids(u"O_"_s, true, true, false), QStringList{u"P2/MOTO_G"_s});
    EXPECT_EQ(ids(u"I"_s, true, true, false), QStringList{u"P1/WIN"_s});
}

// Builds one reading. The speed is passed as a whole element so a case can leave it out or send it
// empty. The blanks around the provider are there for the reader to trim.
QByteArray dados(const QByteArray &time, const QByteArray &lat, const QByteArray &precisao,
                 const QByteArray &speed = "<Speed>42</Speed>")
{
    return "<dados><TimePDA>" + time + "</TimePDA><Lat>" + lat + "</Lat><Lon>-46.6333</Lon>" +
           speed + "<Provider> gps </Provider><Precisao>" + precisao + "</Precisao></dados>";
}

QByteArray trilha(const QByteArray &itens)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><gpstracker>" + itens + "</gpstracker>";
}

TEST(RotaGps, ReadingsOfTheDocument)
{
    // Four readings go in and three come out: the second has an empty latitude and is skipped, so
    // l[1] is the third one written.
    const QList<LeituraGps> l = leDocumentoRotaGps(
        trilha(dados("25/03/2014 14:05:33", "-23.5505", "12.75") +
               dados("25/03/2014 14:06:00", "", "3") + dados("26/03/2014 09:10", "-23,5", "") +
               dados("26/03/2014 09:11", "-23.6", "4")),
        u"RotaGPS_gpstracker_1.XML"_s);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].data, QDate(2014, 3, 25));
    // Seconds are dropped, and a time written without them is accepted as well.
    EXPECT_EQ(l[0].hora, u"14:05"_s);
    EXPECT_DOUBLE_EQ(l[0].latitude, -23.5505);
    EXPECT_DOUBLE_EQ(l[0].longitude, -46.6333);
    EXPECT_EQ(l[0].speed, 42);
    EXPECT_EQ(l[0].provider, u"gps"_s);
    // The accuracy keeps its whole part, 12.75 becoming 12, and an empty one becomes 0 without
    // failing the file.
    EXPECT_EQ(l[0].precisao, 12);
    EXPECT_EQ(l[1].precisao, 0);
    // A decimal comma is read like a point.
    EXPECT_DOUBLE_EQ(l[1].latitude, -23.5);
    EXPECT_EQ(l[1].hora, u"09:10"_s);
    EXPECT_EQ(l[2].precisao, 4);
    // A document with no readings is valid and gives an empty list.
    EXPECT_TRUE(leDocumentoRotaGps(trilha(""), u"x"_s).isEmpty());
}

// A reading that cannot be read fails the file loudly, naming the step.
TEST(RotaGps, AnUnreadableReadingFailsTheFile)
{
    // An absent Lat fails the file, whereas an empty one merely skips its reading. An absent and
    // an empty Speed both fail. causa is the part of the message that must tell the cases apart by
    // step.
    const struct {
        const char *caso;
        QByteArray doc;
        const char *causa;
    } casos[] = {
        {"missing Speed", trilha(dados("25/03/2014 14:05", "-23.5", "1", "")),
         "Problemas com recuperação da velocidade da leitura GPS. Msg Org:"},
        {"empty Speed", trilha(dados("25/03/2014 14:05", "-23.5", "1", "<Speed/>")),
         "Problemas com recuperação da velocidade da leitura GPS. Msg Org:"},
        {"missing Lat", trilha("<dados><Lon>1</Lon></dados>"),
         "Problemas com recuperação da latitude da leitura GPS. Msg Org:"},
        {"latitude not a number", trilha(dados("25/03/2014 14:05", "sul", "1")),
         "Problemas com recuperação da latitude da leitura GPS. Msg Org:"},
        {"accuracy not a number", trilha(dados("25/03/2014 14:05", "-23.5", "x.5")),
         "Problemas com recuperação da precisão da leitura GPS. Msg Org:"},
        {"date", trilha(dados("2014-03-25 14:05", "-23.5", "1")),
         "Problemas com recuperação da data da leitura GPS. Msg Org:"},
        {"time", trilha(dados("25/03/2014 25:05", "-23.5", "1")),
         "Problemas com recuperação da hora da leitura GPS. Msg Org:"},
        {"other root", "<dados/>", "O elemento raiz é dados"},
        {"not well-formed", "<gpstracker><dados>", "RotaGPS"},
        {"entity", "<!DOCTYPE gpstracker [<!ENTITY x \"y\">]><gpstracker/>", "RotaGPS"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            (void)leDocumentoRotaGps(c.doc, u"RotaGPS_gpstracker_1.XML"_s);
            ADD_FAILURE() << "read";
        } catch (const Error &e) {
            // The message starts with the file's name, so whoever reads it knows which file was
            // refused before learning the cause.
            EXPECT_TRUE(e.message().startsWith(
                u"Arquivo de leitura GPS RotaGPS_gpstracker_1.XML com erro. "_s));
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.causa)))
                << e.message().toStdString();
        }
    }
    // Blank space inside the root would otherwise read as an empty list, so the limit of 1000
    // passed here is what makes 2000 spaces fail.
    EXPECT_THROW((void)leDocumentoRotaGps(trilha(QByteArray(2000, ' ')), u"x"_s, 1000), Error);
}

TEST_F(Gps, ImportPostsTheFileInOneTransaction)
{
    const QString nome = u"RotaGPS_gpstracker_20140325.XML"_s;
    grava(nome, trilha(dados("25/03/2014 14:05:33", "-23.5505", "12.75") +
                       dados("25/03/2014 14:06:00", "", "3")));
    // The result counts the readings stored, not those in the file: the one with no latitude is
    // left out. Blanks around the id and the monitoring type are trimmed before they are stored.
    EXPECT_EQ(ImportaArquivoGPS(db(), 1, dir(), nome, u" P1 "_s, u"V "_s), 1);
    EXPECT_EQ(textos(u"SELECT COD_EMP, ID_PDA, TIME_PDA, SPEED, TIPO_MONITORAMENTO, PRECISAO,"
                     " PROVIDER FROM PDA_LEITURA_GPS"_s),
              QStringList{u"1|P1|14:05|42|V|12|gps"_s});
    // Read through the query itself so that the date and the number are compared as values, not as
    // text.
    QSqlQuery q = db().exec(u"SELECT DATA_HORA_CAPTURA, LATITUDE FROM PDA_LEITURA_GPS"_s);
    ASSERT_TRUE(q.next());
    // The capture column holds the day at midnight; the time of day is kept apart in TIME_PDA.
    EXPECT_EQ(q.value(0).toDateTime(), QDateTime(QDate(2014, 3, 25), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), -23.5505);
}

// The second reading refused by the database: the first is not kept either.
TEST_F(Gps, AReadingFailingMidFileKeepsNothingOfTheFile)
{
    const QString nome = u"RotaGPS_gpstracker_2.XML"_s;
    grava(nome,
          trilha(dados("25/03/2014 14:05", "-23.1", "1") + dados("25/03/2014 14:06", "-23.2", "2") +
                 dados("25/03/2014 14:07", "-23.3", "3")));
    // The condition makes only the second reading fail, by its accuracy of 2, so the first has
    // already been inserted when the error comes.
    tarvo::testing::FalhaAoGravar falha(db(), u"PDA_LEITURA_GPS"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Insere,
                                        u"NEW.PRECISAO = 2"_s);
    try {
        ImportaArquivoGPS(db(), 1, dir(), nome, u"P1"_s, u"V"_s);
        ADD_FAILURE() << "imported";
    } catch (const Error &e) {
        EXPECT_TRUE(
            e.message().startsWith(u"Falha ao inserir leitura no banco de dados. Msg Org:"_s));
        // The database's own text follows the step's message, so the cause is not lost.
        EXPECT_TRUE(e.message().contains(u"disco cheio"_s));
    }
    EXPECT_TRUE(textos(u"SELECT ID_PDA FROM PDA_LEITURA_GPS"_s).isEmpty());
    // With the fault lifted the same file goes in whole, so the failed attempt left nothing that
    // stands in its way.
    falha.encerra();
    EXPECT_EQ(ImportaArquivoGPS(db(), 1, dir(), nome, u"P1"_s, u"V"_s), 3);
}

TEST_F(Gps, ImportChecksTheNameFirst)
{
    // One name with a path, one with another prefix and one with another extension. None of these
    // files is created, so the refusal has to come from the name before the file is opened.
    for (const QString &nome :
         {u"../RotaGPS_gpstracker_1.XML"_s, u"XMLPED_1.XML"_s, u"RotaGPS_gpstracker_1.TXT"_s}) {
        SCOPED_TRACE(nome.toStdString());
        try {
            ImportaArquivoGPS(db(), 1, dir(), nome, u"P1"_s, u"V"_s);
            ADD_FAILURE() << "imported";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"Arquivo recusado:"_s));
        }
    }
    // An empty result means the name is accepted; upper and lower case make no difference in the
    // prefix or the extension.
    EXPECT_FALSE(
        RecusaNomeArquivoCaptura(u"rotagps_GPSTRACKER_7.xml"_s, TipoArquivoCaptura::RotaGps));
}

} // namespace
} // namespace tarvo::salesforce::testing
