#include "framework/core/map_page.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace tarvo {

namespace {

const QString marcaChave = QStringLiteral("@CHAVE@");

// Click texts are markup (lines, bold captions) built by the callers, who escape every customer
// name and address in them, so data never becomes markup.
const QString paginaMapa = QStringLiteral(R"page(-
<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
<title></title>
<style type="text/css">
html, body, #form1 { height: 100%; margin: 0; padding: 0; }
</style>
<script type="text/javascript" src="https://maps.googleapis.com/maps/api/js?key=@CHAVE@"></script>
<script type="text/javascript">
//<![CDATA[
var map;
var origem = null;
var destino = null;
var waypoints = [];
var marcadoresRota = [];
var directionsService = new google.maps.DirectionsService();
var polyline = new google.maps.Polyline({
  path: [],
  strokeColor: "#2492e6",
  clickable: true,
  strokeWeight: 3
});

function CriaMapa(lat, lng, zoom) {
  map = new google.maps.Map(document.getElementById("map_canvas"), {
    zoom: zoom,
    center: new google.maps.LatLng(lat, lng),
    mapTypeId: google.maps.MapTypeId.ROADMAP,
    streetViewControl: true
  });
}

function InserePontosMapa(lat, lng, url_imagem, tooltip, texto_click) {
  var marcador = new google.maps.Marker({
    position: new google.maps.LatLng(lat, lng),
    map: map,
    icon: url_imagem,
    title: tooltip
  });
  var conteudo = document.createElement("div");
  conteudo.innerHTML = texto_click;
  var janela = new google.maps.InfoWindow({ content: conteudo });
  google.maps.event.addListener(marcador, "click", function () {
    janela.open(map, marcador);
  });
}

function InserePontosMapaRota(lat, lng, url_imagem, tooltip, texto_click) {
  var ponto = new google.maps.LatLng(lat, lng);
  if (origem == null) {
    origem = ponto;
  } else if (destino == null) {
    destino = ponto;
  } else if (waypoints.length < 9) {
    waypoints.push({ location: destino, stopover: true });
    destino = ponto;
  } else {
    alert("Maximum number of waypoints reached");
    return;
  }
  InsereMarcador(ponto, url_imagem, tooltip, texto_click);
}

function InsereMarcador(latlng, url_imagem, tooltip, texto_click) {
  var marcador = new google.maps.Marker({
    position: latlng,
    map: map,
    icon: url_imagem,
    title: tooltip
  });
  var conteudo = document.createElement("div");
  conteudo.innerHTML = texto_click;
  var janela = new google.maps.InfoWindow({ content: conteudo });
  google.maps.event.addListener(marcador, "click", function () {
    janela.open(map, marcador);
  });
  marcadoresRota.push(marcador);
}

function CriaRota() {
  var pedido = {
    origin: origem,
    destination: destino,
    waypoints: waypoints,
    optimizeWaypoints: false,
    avoidHighways: false,
    avoidTolls: false,
    travelMode: google.maps.TravelMode.DRIVING
  };
  directionsService.route(pedido, function (resposta, situacao) {
    var retorno = document.getElementById("RetornoRota");
    if (situacao == google.maps.DirectionsStatus.OK) {
      var metros = 0;
      var trechos = resposta.routes[0].legs;
      for (var i = 0; i < trechos.length; i++) {
        metros += trechos[i].distance.value;
        var passos = trechos[i].steps;
        for (var j = 0; j < passos.length; j++) {
          var pontos = passos[j].path;
          for (var k = 0; k < pontos.length; k++) {
            polyline.getPath().push(pontos[k]);
          }
        }
      }
      retorno.textContent = String(metros / 1000);
    } else {
      retorno.textContent = "0";
    }
    LimpaMarcadores();
    polyline.setMap(map);
  });
}

function LimpaMarcadores() {
  for (var i = 0; i < marcadoresRota.length; i++) {
    marcadoresRota[i].setMap(null);
  }
  marcadoresRota = [];
}
//]]>
</script>
</head>
<body>
<form id="form1" name="form1" action="">
<div id="map_canvas" style="width: 100%; height: 100%"></div>
<span id="RetornoRota" style="display: none"></span>
</form>
</body>
</html>
)page");

} // namespace

void GravaPaginaMapa(const QString &fileName, const QString &apiKey)
{
    QString page = paginaMapa;
    page.replace(marcaChave, QString::fromLatin1(QUrl::toPercentEncoding(apiKey)));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0 || !file.commit()) {
        MensagemSistema(QStringLiteral("ERRO ao criar o arquivo RyMapa.html! Msg.original: ")
                            + QStringLiteral("não foi possível gravar %1 (%2).")
                                  .arg(fileName, file.errorString()),
                        QStringLiteral("E"));
    }
}

QString ChamadaFuncaoMapa(const QString &function, const QVariantList &args)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    if (!identifier.match(function).hasMatch())
        throw Error(QStringLiteral("Nome de função inválido para a página do mapa: %1").arg(function));

    QJsonArray values;
    for (const QVariant &arg : args)
        values.append(QJsonValue::fromVariant(arg));
    QString list = QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
    list = list.mid(1, list.size() - 2); // drop the array brackets

    // JSON leaves these raw inside strings; escaped, a text cannot close the script element,
    // start markup or an attribute, and U+2028/U+2029 cannot end a line of older scripts.
    // Outside strings the JSON text holds none of them, so the replacement is safe.
    static const std::pair<QChar, QLatin1String> escapes[] = {
        {QLatin1Char('<'), QLatin1String("\\u003c")},  {QLatin1Char('>'), QLatin1String("\\u003e")},
        {QLatin1Char('&'), QLatin1String("\\u0026")},  {QLatin1Char('\''), QLatin1String("\\u0027")},
        {QChar(0x2028), QLatin1String("\\u2028")},     {QChar(0x2029), QLatin1String("\\u2029")},
    };
    for (const auto &[character, escape] : escapes)
        list.replace(character, escape);
    return function + QLatin1Char('(') + list + QStringLiteral(");");
}

void GravaPaginaMapaComChamadas(const QString &fileName, const QString &apiKey,
                                const QStringList &chamadas)
{
    const QFileInfo destino(fileName);
    if (!QDir().mkpath(destino.absolutePath()))
        throw Error(
            QStringLiteral("não foi possível criar a pasta %1.").arg(destino.absolutePath()));
    // A page left from an earlier map must not pass for this one.
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        throw Error(QStringLiteral("não foi possível excluir %1.").arg(fileName));
    GravaPaginaMapa(fileName, apiKey);
    QFile lido(fileName);
    if (!lido.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("não foi possível ler %1.").arg(fileName));
    QString pagina = QString::fromUtf8(lido.readAll());
    lido.close();

    const QString script =
        QStringLiteral("<script type=\"text/javascript\">\nwindow.addEventListener(\"load\", "
                       "function () {\n") +
        chamadas.join(QLatin1Char('\n')) + QStringLiteral("\n});\n</script>\n");
    const qsizetype corpo = pagina.lastIndexOf(QStringLiteral("</body>"));
    if (corpo < 0)
        throw Error(QStringLiteral("página do mapa sem corpo: %1.").arg(fileName));
    pagina.insert(corpo, script);
    QSaveFile arquivo(fileName);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(pagina.toUtf8()) < 0 ||
        !arquivo.commit())
        throw Error(QStringLiteral("não foi possível gravar %1 (%2).")
                        .arg(fileName, arquivo.errorString()));
}

std::optional<CentroMapa> CentroMapa::DosPontos(const QList<PontoMapa> &pontos)
{
    std::optional<CentroMapa> centro;
    double latMin = 0, latMax = 0, lngMin = 0, lngMax = 0;
    for (const auto &[latitude, longitude] : pontos) {
        if (latitude == 0.0 || longitude == 0.0)
            continue;
        if (!centro) {
            centro = CentroMapa{};
            latMin = latMax = latitude;
            lngMin = lngMax = longitude;
            continue;
        }
        latMin = std::min(latMin, latitude);
        latMax = std::max(latMax, latitude);
        lngMin = std::min(lngMin, longitude);
        lngMax = std::max(lngMax, longitude);
    }
    // The midpoint holds on both sides of the equator and of Greenwich.
    if (centro) {
        centro->latitude = (latMin + latMax) / 2.0;
        centro->longitude = (lngMin + lngMax) / 2.0;
    }
    return centro;
}

} // namespace tarvo
