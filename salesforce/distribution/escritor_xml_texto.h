#pragma once

// The handhelds' XML documents written as exact text pieces: the declaration the devices
// expect (`<?xml version="1.0" standalone="yes" ?>`, with its space, which QXmlStreamWriter
// cannot write), elements without attributes, no line break between pieces, and values
// escaped as character data. UTF-8 without a byte-order mark.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <utility>

namespace tarvo::salesforce {

inline constexpr char kDeclaracaoXmlPda[] = "<?xml version=\"1.0\" standalone=\"yes\" ?>";

// "&" → "&amp;", "<" → "&lt;", ">" → "&gt;"; everything else as it is.
QString escapaTextoXml(QStringView texto);

// A value as the handhelds read the database's columns: empty for NULL, whole numbers plain,
// other numbers as their shortest text with a decimal comma and no thousands ("12,5"), dates
// "dd/mm/yyyy", date-times "dd/mm/yyyy hh:nn:ss" (a date-time at midnight as its date alone).
QString TextoCampoBanco(const QVariant &valor);

// The element text of a value by its kind:
//   S    the text trimmed (empty for NULL);
//   I    the text trimmed, "0" when empty;
//   D    the date as "yyyy-mm-dd", "1999-01-01" when empty; a text that is no date gives "";
//   T    the text trimmed, no default;
//   S60, S250, S25  as S, cut to 60, 250 or 25 characters, the cut's trailing blanks removed;
//   P    the text trimmed with its decimal commas as points, then as I.
// Any other kind gives "". The kind is compared trimmed.
QString FormataValorCampo(const QVariant &valor, QStringView tipo);

// Text built piece by piece in memory.
class EscritorXmlTexto {
public:
    void declaracao();
    void abre(QStringView elemento);
    void fecha(QStringView elemento);
    // <elemento>valor escaped</elemento>
    void elemento(QStringView elemento, QStringView valor);
    void acrescenta(const QByteArray &pedaco) { texto_.append(pedaco); }

    const QByteArray &texto() const { return texto_; }
    bool vazio() const { return texto_.isEmpty(); }
    QByteArray tomaTexto() { return std::exchange(texto_, {}); }

private:
    QByteArray texto_;
};

} // namespace tarvo::salesforce
