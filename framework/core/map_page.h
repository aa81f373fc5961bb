#pragma once

// The local page through which the map windows show points and driving routes (RyMapa.html):
// an XHTML page over the Google Maps JavaScript API with the page functions CriaMapa,
// InserePontosMapa, InserePontosMapaRota, InsereMarcador, CriaRota and LimpaMarcadores. The
// hosting window calls those functions and reads the route length in kilometres from the
// hidden element "RetornoRota". The click text of a marker is markup: callers escape every data
// text in it (QString::toHtmlEscaped).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

namespace tarvo {

// Writes the page (UTF-8) with the caller's API key; the program stores no key. On failure
// shows the error and leaves any previous page in place.
void GravaPaginaMapa(const QString &fileName, const QString &apiKey);

// The script text that calls a page function, every argument JSON-encoded, e.g.
// ChamadaFuncaoMapa(u"InserePontosMapa"_s, {-23.5, -46.6, url, tooltip, texto}) gives
// InserePontosMapa(-23.5,-46.6,"...","...","...");
// Texts come from customer data, so they are never pasted into the script raw: quotes,
// backslashes, line breaks and markup characters cannot end the string or the script element.
// Throws tarvo::Error when the function name is not a plain identifier.
QString ChamadaFuncaoMapa(const QString &function, const QVariantList &args);

// Writes the page as GravaPaginaMapa does, its folder created and an earlier page removed
// first, with `chamadas` (ChamadaFuncaoMapa texts) run once it has loaded: the system browser
// runs the page by itself, so the calls a hosting window would make go in with it. Throws
// tarvo::Error when the page cannot be written.
void GravaPaginaMapaComChamadas(const QString &fileName, const QString &apiKey,
                                const QStringList &chamadas);

using PontoMapa = std::pair<double, double>; // latitude, longitude

// Where a map of points opens.
struct CentroMapa {
    double latitude = 0.0;
    double longitude = 0.0;
    int zoom = 8;

    // The midpoint of the lowest and highest latitude and of the lowest and highest longitude
    // of the points whose latitude and longitude are both set (a zero is no position). None
    // when there is no such point.
    static std::optional<CentroMapa> DosPontos(const QList<PontoMapa> &pontos);
};

} // namespace tarvo
