#pragma once

// The text form of NF-e documents. Documents are written as text, piece by piece, in document
// order; every value goes through this writer so that amounts have a fixed number of decimals
// with a point, zoned date-times carry the emitter state's offset and no database text can
// break the document or add elements of its own.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <initializer_list>

namespace tarvo::nfe {

// "&", "<" and ">" as entities; in attributes also the double quote.
QString EscapaTextoNFe(const QString &text);
QString EscapaAtributoNFe(const QString &text);

// Fixed decimals, point separator, no grouping, leading minus; half away from zero on the
// value's decimal text: NumeroNFe(1234.5, 2) = "1234.50".
QString NumeroNFe(double value, int decimals);

// Every fiscal date and time (dhEmi, dhSaiEnt, dhCont, dhEvento of the NF-e and the MDF-e):
// "yyyy-MM-ddTHH:mm:ss" followed by the UTC offset of the issuer's state at that moment
// ("-03:00", "-04:00" in AM). A time without a zone, as the database and the server's clock
// give it, is the issuer's wall clock and keeps its digits whatever the machine's zone; a time
// with a zone (UTC, an offset) is shown as the state's clocks show it.
QString DataHoraFusoNFe(const QDateTime &when, const QString &uf);
// "yyyy-MM-dd".
QString DataNFe(const QDate &date);

// The process-version text of ide/verProc: the setting [NFE] VERPROC of KELM.INI in the home
// folder, "Tarvo <version>" when it is not set.
QString VersaoProcessoNFe();

// An attribute of an opening tag; the value is escaped when written.
struct AtributoNFe {
    const char *nome;
    QString valor;
};

// Builds one piece of a document.
class TextoNFe {
public:
    // "<tag>"
    TextoNFe &abre(const char *tag);
    // "<tag a=\"v\" b=\"w\">", in the order given.
    TextoNFe &abre(const char *tag, std::initializer_list<AtributoNFe> atributos);
    // "</tag>"
    TextoNFe &fecha(const char *tag);
    // "<tag>" + escaped trimmed text + "</tag>", also when the text is empty.
    TextoNFe &elemento(const char *tag, const QString &text);
    // The element only when the trimmed text is not empty.
    TextoNFe &elementoSePreenchido(const char *tag, const QString &text);
    TextoNFe &valor(const char *tag, double value, int decimals = 2);
    // Markup that the caller made (literal texts and pieces of other writers).
    TextoNFe &bruto(const QString &markup);

    const QString &texto() const { return text_; }
    operator const QString &() const { return text_; }
    QByteArray utf8() const { return text_.toUtf8(); }

private:
    QString text_;
};

// The SOAP 1.2 envelope of a message to an authority's web service: the message inside the
// body's data element (`dados`, e.g. "nfeDadosMsg") of the service's WSDL namespace. The
// message's bytes are kept as they are, so the signatures inside still hold.
QByteArray EnvelopeSoapNFe(const char *dados, const QString &namespaceServico,
                           const QByteArray &mensagem);

// The same with the WSDL operation's element (`operacao`, e.g. "nfeDistDFeInteresse") of that
// namespace around the data element.
QByteArray EnvelopeSoapOperacaoNFe(const char *operacao, const char *dados,
                                   const QString &namespaceServico, const QByteArray &mensagem);

} // namespace tarvo::nfe
