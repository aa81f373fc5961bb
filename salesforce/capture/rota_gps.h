#pragma once

// The GPS track a Windows handheld leaves in its FTP area ("RotaGPS_gpstracker_*.XML": root
// gpstracker, one dados element per reading) and its posting into PDA_LEITURA_GPS through
// SP_PDA_INT_GPSTRACKER, one transaction per file: a reading that cannot be read or posted
// keeps nothing of the file.

#include "framework/xml/xml_document.h"
#include "framework/xml/xml_node.h"
#include "salesforce/capture/nome_arquivo_captura.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// One dados element.
class TXMLDadosType : public xml::Node {
public:
    static const xml::NodeType nodeType;
    using Node::Node;
    QString TimePDA() const { return readText("TimePDA"); }
    QString Lat() const { return readText("Lat"); }
    QString Lon() const { return readText("Lon"); }
    int Speed() const { return readInteger("Speed"); }
    QString Provider() const { return readText("Provider"); }
    QString Precisao() const { return readText("Precisao"); }
    void setTimePDA(const QString &v) const { write("TimePDA", v); }
    void setLat(const QString &v) const { write("Lat", v); }
    void setLon(const QString &v) const { write("Lon", v); }
    void setSpeed(int v) const { write("Speed", v); }
    void setProvider(const QString &v) const { write("Provider", v); }
    void setPrecisao(const QString &v) const { write("Precisao", v); }
};

// The root, a collection of dados.
class TXMLGpstrackerType : public xml::Collection<TXMLDadosType> {
public:
    static const xml::NodeType nodeType;
    using Collection::Collection;
};

// The root binding of a loaded document; reads of a missing element fail once the document's
// auto-create is off.
TXMLGpstrackerType Getgpstracker(xml::XmlDocument &doc);

// One reading as posted; readings with an empty latitude or longitude are not listed.
struct LeituraGps {
    QDate data;   // TimePDA characters 1 to 10, dd/mm/yyyy
    QString hora; // characters 12 to 16, hh:mm
    double latitude = 0;
    double longitude = 0;
    int speed = 0;
    int precisao = 0; // the text before its first '.', 0 when empty
    QString provider;
};

// Reads the document's bytes (at most `maxBytes`). A missing element, a speed or accuracy that
// is not a whole number, or a date, time or coordinate that cannot be read fails the whole file
// with the reading's line ("Problemas com recuperação da … da leitura GPS. Msg Org: …"),
// preceded by "Arquivo de leitura GPS <origem> com erro. ".
QList<LeituraGps> leDocumentoRotaGps(const QByteArray &bytes, const QString &origem,
                                     qint64 maxBytes = kMaxBytesArquivoCaptura);

struct SP_PDA_INT_GPSTRACKER_Args {
    int PCOD_EMP = 0;
    QString PID_PDA;
    QDateTime PDATA_HORA_CAPTURA;
    QString PTIME_PDA;
    double PLATITUDE = 0;
    double PLONGITUDE = 0;
    int PSPEED = 0;
    QString PTIPO_MONITORAMENTO;
    int PPRECISAO = 0;
    QString PPROVIDER;
};
// One reading as a new PDA_LEITURA_GPS row; a text longer than its column is refused with the
// field named.
void SP_PDA_INT_GPSTRACKER(db::Database &db, const SP_PDA_INT_GPSTRACKER_Args &args);

// Posts `pasta` + `arquivo` (the name checked first) for company `empresa`'s handheld `idPda`
// tracked as `tipoMonitoramento`, in one transaction; answers the readings posted. Throws
// tarvo::Error ("Falha ao inserir leitura no banco de dados. Msg Org: …" for a refused row)
// with nothing of the file written.
int ImportaArquivoGPS(db::Database &db, int empresa, const QString &pasta, const QString &arquivo,
                      const QString &idPda, const QString &tipoMonitoramento);

} // namespace tarvo::salesforce
