/*
 * Imports a handheld's GPS track file into PDA_LEITURA_GPS. The file name is checked first, then
 * the whole XML is turned into a list of readings, and only then does a transaction open and
 * insert them one by one. A reading with an empty latitude or longitude is dropped quietly, while
 * a malformed value refuses the file. Errors gain context on the way up: the step that failed,
 * then the file, or the insert.
 */
#include "salesforce/capture/rota_gps.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "salesforce/capture/nome_arquivo_captura_leitura.h"

#include <QTime>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// Speed is declared an integer and converted by the binding. The coordinates, precision and time
// stay text because the functions below apply their own rules to them.
constexpr xml::Accessor kDados[] = {
    {"TimePDA", xml::Kind::LeafText},  {"Lat", xml::Kind::LeafText},
    {"Lon", xml::Kind::LeafText},      {"Speed", xml::Kind::LeafInteger},
    {"Provider", xml::Kind::LeafText}, {"Precisao", xml::Kind::LeafText},
};

// Runs one step of a reading; its failure names the step as the capture's log does.
template <class F> auto passo(const char *linha, F &&f) -> decltype(f())
{
    // Runs the step at once and hands back its result unchanged; whatever it throws comes out as
    // an Error with the step's text in front of the cause.
    try {
        return f();
    } catch (const std::exception &e) {
        throw Error(QString::fromUtf8(linha) + u" "_s + errorMessage(e));
    }
}

// Accepts comma or dot as the decimal mark: "-23,5505" gives -23.5505. With both, as in "1.234,5",
// the text becomes "1.234.5" and is refused.
double coordenada(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw Error(u"\"%1\" não é um número."_s.arg(texto));
    return v;
}

// Cuts the fraction without rounding, so "12.7" gives 12, and an empty text gives 0. Only the dot
// counts as a decimal mark here: "12,7" is refused.
int precisao(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    const qsizetype ponto = t.indexOf(u'.');
    if (ponto >= 0)
        t = t.left(ponto);
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        throw Error(u"\"%1\" não é um número inteiro."_s.arg(texto));
    return v;
}

// Takes the first ten characters, with a four-digit year: "05/03/2024 14:30:10" gives 5 March
// 2024.
QDate data(const QString &timePda)
{
    const QDate d = QDate::fromString(timePda.left(10), u"dd/MM/yyyy"_s);
    if (!d.isValid())
        throw Error(u"\"%1\" não começa por uma data dd/mm/aaaa."_s.arg(timePda));
    return d;
}

// Skips the ten characters of the date and one separator, then takes five: "05/03/2024 14:30:10"
// gives "14:30". Seconds are dropped, and the result fits the five characters of TIME_PDA.
QString hora(const QString &timePda)
{
    const QString h = timePda.mid(11, 5);
    if (!QTime::fromString(h, u"hh:mm"_s).isValid())
        throw Error(u"\"%1\" não traz a hora hh:mm após a data."_s.arg(timePda));
    return h;
}

// The reading of one dados, or nothing when its position is empty.
std::optional<LeituraGps> leitura(const TXMLDadosType &d)
{
    LeituraGps l;
    const QString lat = passo("Problemas com recuperação da latitude da leitura GPS. Msg Org:",
                              [&] { return d.Lat().trimmed(); });
    // Both coordinates are tested for emptiness before either is converted, so a reading with no
    // longitude is skipped even if its latitude is malformed.
    if (lat.isEmpty())
        return std::nullopt;
    const QString lon = passo("Problemas com recuperação da longitude da leitura GPS. Msg Org:",
                              [&] { return d.Lon().trimmed(); });
    if (lon.isEmpty())
        return std::nullopt;
    l.latitude = passo("Problemas com recuperação da latitude da leitura GPS. Msg Org:",
                       [&] { return coordenada(lat); });
    l.longitude = passo("Problemas com recuperação da longitude da leitura GPS. Msg Org:",
                        [&] { return coordenada(lon); });
    l.speed = passo("Problemas com recuperação da velocidade da leitura GPS. Msg Org:",
                    [&] { return d.Speed(); });
    l.precisao = passo("Problemas com recuperação da precisão da leitura GPS. Msg Org:",
                       [&] { return precisao(d.Precisao()); });
    l.provider = passo("Problemas com recuperação do provedor da leitura GPS. Msg Org:",
                       [&] { return d.Provider().trimmed(); });
    // Read once as text, untrimmed, since the date and the hour are cut from it by position.
    const QString time = passo("Problemas com recuperação da data da leitura GPS. Msg Org:",
                               [&] { return d.TimePDA(); });
    l.data = passo("Problemas com recuperação da data da leitura GPS. Msg Org:",
                   [&] { return data(time); });
    l.hora = passo("Problemas com recuperação da hora da leitura GPS. Msg Org:",
                   [&] { return hora(time); });
    return l;
}

// A text exactly at the limit passes; a longer one is refused, not cut.
void cabe(const char *campo, const QString &valor, int max)
{
    if (valor.size() > max)
        throw Error(
            u"%1: o texto tem %2 caracteres; o campo aceita %3."_s.arg(QLatin1StringView(campo))
                .arg(valor.size())
                .arg(max));
}

} // namespace

// The leaf table applies to each dados element. The gpstracker type has no leaves of its own and
// names dados, with this type, as its repeated child.
const xml::NodeType TXMLDadosType::nodeType{"TXMLDadosType", "dados", kDados};
const xml::NodeType TXMLGpstrackerType::nodeType{
    "TXMLGpstrackerType", "gpstracker", {}, "dados", &TXMLDadosType::nodeType};

TXMLGpstrackerType Getgpstracker(xml::XmlDocument &doc)
{
    return doc.bindRoot<TXMLGpstrackerType>(nullptr);
}

// One bad reading fails the whole document, so the caller gets a complete list or an exception.
// `origem` serves only to name the file in the message.
QList<LeituraGps> leDocumentoRotaGps(const QByteArray &bytes, const QString &origem,
                                     qint64 maxBytes)
{
    try {
        xml::XmlDocument doc = CarregaDocumentoCaptura(bytes, u"gpstracker"_s, maxBytes);
        // Read only: a missing element is the device's fault, never an empty one made here.
        doc.setDoNodeAutoCreate(false);
        const TXMLGpstrackerType raiz = Getgpstracker(doc);
        QList<LeituraGps> out;
        // Readings without a position never enter the list, so they are not in the imported count
        // either.
        for (const TXMLDadosType &d : raiz.items())
            if (auto l = leitura(d))
                out.append(*l);
        return out;
    } catch (const std::exception &e) {
        throw Error(u"Arquivo de leitura GPS %1 com erro. %2"_s.arg(origem, errorMessage(e)));
    }
}

// The lengths are checked before the INSERT so that the error names the column. The moment is
// split in two: the caller here passes the day at midnight for DATA_HORA_CAPTURA and the hour as
// text for TIME_PDA.
void SP_PDA_INT_GPSTRACKER(db::Database &db, const SP_PDA_INT_GPSTRACKER_Args &a)
{
    cabe("ID_PDA", a.PID_PDA, 5);
    cabe("TIME_PDA", a.PTIME_PDA, 5);
    cabe("TIPO_MONITORAMENTO", a.PTIPO_MONITORAMENTO, 1);
    cabe("PROVIDER", a.PPROVIDER, 10);
    db.exec(u"INSERT INTO PDA_LEITURA_GPS (COD_EMP, ID_PDA, DATA_HORA_CAPTURA, TIME_PDA, LATITUDE,"
            " LONGITUDE, SPEED, TIPO_MONITORAMENTO, PRECISAO, PROVIDER)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {a.PCOD_EMP, a.PID_PDA, a.PDATA_HORA_CAPTURA, a.PTIME_PDA, a.PLATITUDE, a.PLONGITUDE,
             a.PSPEED, a.PTIPO_MONITORAMENTO, a.PPRECISAO, a.PPROVIDER});
}

int ImportaArquivoGPS(db::Database &db, int empresa, const QString &pasta, const QString &arquivo,
                      const QString &idPda, const QString &tipoMonitoramento)
{
    // The name came from the handheld's FTP area: it becomes a path only once checked.
    ConfereNomeArquivoCaptura(arquivo, TipoArquivoCaptura::RotaGps);
    // The file is read and parsed in full before the transaction opens, so a malformed document
    // costs no database work.
    const QList<LeituraGps> leituras =
        leDocumentoRotaGps(LeArquivoCaptura(pasta, arquivo, kMaxBytesArquivoCaptura), arquivo);
    db::Transaction tx(db);
    for (const LeituraGps &l : leituras) {
        try {
            SP_PDA_INT_GPSTRACKER(db, {.PCOD_EMP = empresa,
                                       .PID_PDA = idPda.trimmed(),
                                       .PDATA_HORA_CAPTURA = QDateTime(l.data, QTime(0, 0)),
                                       .PTIME_PDA = l.hora,
                                       .PLATITUDE = l.latitude,
                                       .PLONGITUDE = l.longitude,
                                       .PSPEED = l.speed,
                                       .PTIPO_MONITORAMENTO = tipoMonitoramento.trimmed(),
                                       .PPRECISAO = l.precisao,
                                       .PPROVIDER = l.provider});
        } catch (const std::exception &e) {
            // Leaves before the commit, so the readings already inserted from this file are not
            // kept.
            throw Error(u"Falha ao inserir leitura no banco de dados. Msg Org: "_s +
                        errorMessage(e));
        }
    }
    tx.commit();
    // Counts the rows inserted, not the dados elements: ten elements with two lacking a position
    // return 8, and a file with no positions returns 0.
    return int(leituras.size());
}

} // namespace tarvo::salesforce
