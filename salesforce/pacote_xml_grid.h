#pragma once

// The result rows of a fired alert (TSQL_MENSAGENS_USUARIOS.XML_GRID), as the automatic-services
// executor writes them: a client-dataset XML data packet, the field list under
// METADATA/FIELDS and one ROW element per row whose attributes are the values (an absent
// attribute is a null value). Read in memory, within size bounds.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo::salesforce {

struct CampoPacote {
    QString nome;   // attrname
    QString tipo;   // fieldtype: "string", "i4", "r8", "date", "dateTime"…
    int largura = 0; // WIDTH, for strings
};

struct PacoteXmlGrid {
    QList<CampoPacote> campos;
    QList<QList<QVariant>> linhas; // one value per field, null when the row left it out
};

inline constexpr qsizetype kTamanhoMaximoPacote = 8 * 1024 * 1024; // characters
inline constexpr int kMaximoCamposPacote = 256;
inline constexpr int kMaximoLinhasPacote = 50000;

// An empty text is an empty packet. Throws tarvo::Error for text that is not such a packet: a
// field without a name or type, a row attribute naming no declared field, a packet over the
// bounds above, malformed XML.
PacoteXmlGrid LePacoteXmlGrid(const QString &xml);

// The packet as the executor writes it (the test executor uses it).
QString EscrevePacoteXmlGrid(const PacoteXmlGrid &pacote);

} // namespace tarvo::salesforce
