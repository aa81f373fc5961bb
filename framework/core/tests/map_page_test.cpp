/*
 * Checks the map page that GravaPaginaMapa writes and the script calls that ChamadaFuncaoMapa
 * builds for it. The fixture writes the page into a temporary folder, and parse reads it back as
 * XML into lookups by id, so tests can ask about structure and attributes. Script content is
 * compared as text only; no JavaScript runs here. The other tests cover how arguments are encoded,
 * how the centre of a list of points is found, and the variant of the page that carries calls to
 * run on load.
 */
#include "framework/core/errors.h"
#include "framework/core/map_page.h"
#include "framework/testing/scripted_messages.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace tarvo;
using tarvo::testing::ScriptedMessages;

namespace {

// gtest builds a new fixture for each test, so pages written by one test are never seen by
// another.
class MapPage : public ::testing::Test {
protected:
    // Writes the page and returns its bytes.
    QByteArray write(const QString &key)
    {
        const QString path = dir.filePath(QStringLiteral("RyMapa.html"));
        GravaPaginaMapa(path, key);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Elements of the page (after its first line) by id or by tag, with their attributes.
    struct Parsed {
        std::map<QString, QXmlStreamAttributes> byId;
        // The parent here is the nearest enclosing element that has an id, not always the direct
        // one; an empty string means there is none.
        std::map<QString, QString> parentOf; // id -> parent id
        QString title;
        QString scriptSrc;
        QString script;
        QString error;
    };

    static Parsed parse(const QByteArray &page)
    {
        Parsed parsed;
        // The dash on the page's first line is not XML, so reading starts after the first newline.
        // Without a newline indexOf gives -1 and the whole page is read.
        QXmlStreamReader xml(page.mid(page.indexOf('\n') + 1));
        // Holds one entry per open element: its own id, or the one inherited from the element
        // around it.
        QStringList openIds;
        QString current;
        // atEnd also turns true after an error, so malformed markup ends the loop and the fields
        // keep what was read before it.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QString id = xml.attributes().value(QStringLiteral("id")).toString();
                current = xml.name().toString();
                if (!id.isEmpty()) {
                    parsed.byId[id] = xml.attributes();
                    // Must run before this element's id is appended below, or the element would be
                    // recorded as its own parent.
                    parsed.parentOf[id] = openIds.isEmpty() ? QString() : openIds.last();
                }
                // An element without an id repeats the entry before it, so each end element can
                // remove exactly one. With an id-less element between form1 and map_canvas the
                // list ends in form1, form1, and map_canvas still gets form1 as its parent.
                openIds.append(id.isEmpty() ? (openIds.isEmpty() ? QString() : openIds.last()) : id);
                if (current == QLatin1String("script")) {
                    const QString src = xml.attributes().value(QStringLiteral("src")).toString();
                    if (!src.isEmpty())
                        parsed.scriptSrc = src;
                }
            } else if (xml.isEndElement()) {
                // Self-closed elements also report an end, so the list stays balanced.
                openIds.removeLast();
                // Cleared rather than set back to the outer name, so text that follows a child
                // element is not collected.
                current.clear();
            } else if (xml.isCharacters() && current == QLatin1String("script")) {
                // Appended, because the reader can deliver one text in several pieces.
                parsed.script += xml.text();
            } else if (xml.isCharacters() && current == QLatin1String("title")) {
                parsed.title += xml.text();
            }
        }
        if (xml.hasError())
            parsed.error = xml.errorString();
        return parsed;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(MapPage, StartsWithTheDashLineThenTheXhtmlDoctypeInUtf8)
{
    const QByteArray page = write(QStringLiteral("CHAVE"));
    ASSERT_TRUE(page.startsWith("-\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\""));
    EXPECT_FALSE(page.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(page.contains("charset=utf-8"));
    EXPECT_TRUE(page.contains("<html xmlns=\"http://www.w3.org/1999/xhtml\">"));
}

TEST_F(MapPage, IsWellFormedWithTheElementsTheHostReads)
{
    const Parsed page = parse(write(QStringLiteral("CHAVE")));
    ASSERT_TRUE(page.error.isEmpty()) << page.error.toStdString();
    EXPECT_TRUE(page.title.isEmpty());

    // Presence is asserted before each lookup because std::map::at throws for an absent key.
    ASSERT_TRUE(page.byId.count(QStringLiteral("form1")));
    EXPECT_EQ(page.byId.at(QStringLiteral("form1")).value(QStringLiteral("name")), QStringLiteral("form1"));

    ASSERT_TRUE(page.byId.count(QStringLiteral("map_canvas")));
    EXPECT_EQ(page.parentOf.at(QStringLiteral("map_canvas")), QStringLiteral("form1"));
    const QString canvasStyle =
        page.byId.at(QStringLiteral("map_canvas")).value(QStringLiteral("style")).toString();
    EXPECT_TRUE(canvasStyle.contains(QStringLiteral("width: 100%")));
    EXPECT_TRUE(canvasStyle.contains(QStringLiteral("height: 100%")));

    ASSERT_TRUE(page.byId.count(QStringLiteral("RetornoRota")));
    EXPECT_EQ(page.parentOf.at(QStringLiteral("RetornoRota")), QStringLiteral("form1"));
    EXPECT_EQ(page.byId.at(QStringLiteral("RetornoRota")).value(QStringLiteral("style")),
              QStringLiteral("display: none"));
}

TEST_F(MapPage, ScriptDefinesThePageFunctionsAndState)
{
    const Parsed page = parse(write(QStringLiteral("CHAVE")));
    const QString &js = page.script;
    // These are plain substring checks, so spacing and quote style count: a change of layout in
    // the page's script fails here even if it behaves the same.
    for (const char *signature :
         {"function CriaMapa(lat, lng, zoom)",
          "function InserePontosMapa(lat, lng, url_imagem, tooltip, texto_click)",
          "function InserePontosMapaRota(lat, lng, url_imagem, tooltip, texto_click)",
          "function InsereMarcador(latlng, url_imagem, tooltip, texto_click)",
          "function CriaRota()", "function LimpaMarcadores()",
          // state
          "var origem = null;", "var destino = null;", "new google.maps.DirectionsService()",
          "strokeColor: \"#2492e6\"", "clickable: true", "strokeWeight: 3",
          // map
          "document.getElementById(\"map_canvas\")", "google.maps.MapTypeId.ROADMAP",
          "streetViewControl: true",
          // route: at most 9 waypoints, in order, highways and tolls allowed
          "waypoints.length < 9", "alert(\"Maximum number of waypoints reached\");",
          "optimizeWaypoints: false", "avoidHighways: false", "avoidTolls: false",
          "google.maps.TravelMode.DRIVING", "metros / 1000", "document.getElementById(\"RetornoRota\")",
          "retorno.textContent = \"0\";", "LimpaMarcadores();", "polyline.setMap(map);"})
        EXPECT_TRUE(js.contains(QString::fromUtf8(signature))) << signature;

    // Only route markers go into the list that LimpaMarcadores clears.
    EXPECT_EQ(js.count(QStringLiteral("marcadoresRota.push(")), 1);
    // The search for the single push starts at InsereMarcador, so a push placed earlier in the
    // script gives -1 and fails the comparison.
    const qsizetype insereMarcador = js.indexOf(QStringLiteral("function InsereMarcador"));
    EXPECT_GT(js.indexOf(QStringLiteral("marcadoresRota.push("), insereMarcador), insereMarcador);
    // Click texts are the callers' markup (their data escaped), shown as such.
    EXPECT_EQ(js.count(QStringLiteral("conteudo.innerHTML = texto_click;")), 2);
    EXPECT_FALSE(js.contains(QStringLiteral("content: texto_click")));
}

TEST_F(MapPage, KeyIsUrlEncodedIntoTheHttpsScriptAddress)
{
    struct Case { const char *key; const char *inAddress; };
    for (const Case &c : {Case{"AIzaSyABC-123_x", "AIzaSyABC-123_x"},
                          Case{"a&b=c d\"<x>", "a%26b%3Dc%20d%22%3Cx%3E"}}) {
        const Parsed page = parse(write(QString::fromUtf8(c.key)));
        ASSERT_TRUE(page.error.isEmpty()) << c.key << ": " << page.error.toStdString();
        // The address is compared after XML parsing, so markup escapes are already resolved and
        // only the percent encoding is left: a&b=c d becomes a%26b%3Dc%20d.
        EXPECT_EQ(page.scriptSrc, QStringLiteral("https://maps.googleapis.com/maps/api/js?key=")
                                      + QString::fromUtf8(c.inAddress))
            << c.key;
    }
}

TEST_F(MapPage, WriteFailureShowsTheMessageAndKeepsNoFile)
{
    ScriptedMessages boxes;
    // The folder nao_existe is never created, so the file cannot be opened. The failure must
    // arrive as an error box, not as an exception, which would end the test.
    const QString path = dir.filePath(QStringLiteral("nao_existe/RyMapa.html"));
    GravaPaginaMapa(path, QStringLiteral("CHAVE"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
    EXPECT_TRUE(boxes.last().text.startsWith(
        QStringLiteral("ERRO ao criar o arquivo RyMapa.html! Msg.original: ")))
        << boxes.last().text.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(MapPage, OverwritesAnEarlierPage)
{
    write(QStringLiteral("ANTIGA"));
    const QByteArray page = write(QStringLiteral("NOVA"));
    EXPECT_TRUE(page.contains("key=NOVA"));
    EXPECT_FALSE(page.contains("ANTIGA"));
}

TEST(MapPageCall, EncodesEveryArgumentAsJson)
{
    // Numbers are written bare and texts in quotes, with accented letters kept as they are.
    // Arguments are joined by commas without spaces, and the call ends in a semicolon.
    EXPECT_EQ(ChamadaFuncaoMapa(QStringLiteral("InserePontosMapa"),
                                {-23.5, -46.625, QStringLiteral("file:///img/cliente.png"),
                                 QStringLiteral("Padaria São João"), QStringLiteral("Rua A, 10")}),
              QStringLiteral("InserePontosMapa(-23.5,-46.625,\"file:///img/cliente.png\","
                             "\"Padaria São João\",\"Rua A, 10\");"));
    EXPECT_EQ(ChamadaFuncaoMapa(QStringLiteral("CriaMapa"), {-23.5, -46.6, 12}),
              QStringLiteral("CriaMapa(-23.5,-46.6,12);"));
    EXPECT_EQ(ChamadaFuncaoMapa(QStringLiteral("CriaRota"), {}), QStringLiteral("CriaRota();"));
}

TEST(MapPageCall, CustomerTextsCannotBreakOutOfTheirString)
{
    struct Case { const char *name; const char *encoded; };
    const Case cases[] = {
        {"Bar do Zé\"); alert(1); (\"", R"("Bar do Zé\"); alert(1); (\"")"},
        {"C:\\pasta\\", R"("C:\\pasta\\")"},
        {"</script><script>alert(1)</script>", R"("\u003c/script\u003e\u003cscript\u003ealert(1)\u003c/script\u003e")"},
        {"linha 1\nlinha 2\r\n", R"("linha 1\nlinha 2\r\n")"},
        {"D'Ávila & Filhos", R"("D\u0027Ávila \u0026 Filhos")"},
        {"sep\u2028ara\u2029dor", R"("sep\u2028ara\u2029dor")"},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // The null QString in second place must come out as an empty quoted string, keeping the
        // later arguments in position.
        const QString call = ChamadaFuncaoMapa(QStringLiteral("InsereMarcador"),
                                               {QStringLiteral("p"), QString(), name, name});
        // One arg call replaces both occurrences of %1, matching the name passed twice above.
        EXPECT_EQ(call, QStringLiteral("InsereMarcador(\"p\",\"\",%1,%1);").arg(QString::fromUtf8(c.encoded)))
            << c.name;
        // Nothing in the call can end the script element or the line.
        for (const char *forbidden : {"<", ">", "\n", "\r", "\u2028", "\u2029"})
            EXPECT_FALSE(call.contains(QString::fromUtf8(forbidden))) << c.name;
    }
}

TEST(MapPageCall, RejectsAFunctionNameThatIsNotAnIdentifier)
{
    // A dotted name is refused as well, so a call can only name a plain function.
    for (const char *name : {"", "alert(1);x", "Cria Mapa", "1abc", "a.b"})
        EXPECT_THROW(ChamadaFuncaoMapa(QString::fromUtf8(name), {}), Error) << name;
}

TEST(CentroMapa, MidpointOfTheLowestAndHighestOfEachAxis)
{
    struct Case {
        const char *what;
        QList<PontoMapa> pontos;
        double latitude;
        double longitude;
    };
    // Each axis is the lowest plus the highest, halved: latitudes 2 and -4 give -1. Extremes
    // started at zero would fail the first case, giving -10 instead of -15. In the last case a
    // point with one zero coordinate is dropped whole; keeping its other half would let -70 move
    // the longitude to -55 and -30 move the latitude to -20.
    const Case cases[] = {
        {"south and west", {{-10, -40}, {-20, -50}}, -15, -45},
        {"across the equator", {{2, -40}, {-4, -50}}, -1, -45},
        {"north and east", {{10, 4}, {12, 8}, {11, 6}}, 11, 6},
        {"one point", {{-3.5, -60.25}}, -3.5, -60.25},
        {"a zero is no position", {{-10, -40}, {0, -70}, {-30, 0}, {-20, -50}}, -15, -45},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<CentroMapa> centro = CentroMapa::DosPontos(c.pontos);
        ASSERT_TRUE(centro.has_value());
        EXPECT_DOUBLE_EQ(centro->latitude, c.latitude);
        EXPECT_DOUBLE_EQ(centro->longitude, c.longitude);
        // The zoom is 8 however far apart the points lie, even for a single one.
        EXPECT_EQ(centro->zoom, 8);
    }
    EXPECT_FALSE(CentroMapa::DosPontos({}).has_value());
    // Points with a zero coordinate do not count, so a list of nothing else behaves like an empty
    // one.
    EXPECT_FALSE(CentroMapa::DosPontos({{0, 0}, {0, -40}}).has_value());
}

TEST_F(MapPage, WrittenWithCallsTheyRunOnceLoadedAndAnEarlierPageGoes)
{
    // Nothing in this test creates the rymapa folder, so the call must do it itself, whereas
    // GravaPaginaMapa reports an error for an absent folder.
    const QString path = dir.filePath(QStringLiteral("rymapa/RyMapa.html"));
    GravaPaginaMapaComChamadas(path, QStringLiteral("K"),
                               {QStringLiteral("CriaMapa(\"-15\",\"-45\",8);")});
    GravaPaginaMapaComChamadas(path, QStringLiteral("K"),
                               {QStringLiteral("InserePontosMapa(1);")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(page.contains(QStringLiteral("CriaMapa(\"-15\"")));
    const qsizetype call = page.indexOf(QStringLiteral("InserePontosMapa(1);"));
    // The call must stand after the start of the load listener and before the end of the body. If
    // it were absent, its position of -1 would fail this comparison.
    EXPECT_GT(call, page.indexOf(QStringLiteral("window.addEventListener(\"load\"")));
    EXPECT_LT(call, page.lastIndexOf(QStringLiteral("</body>")));
}
