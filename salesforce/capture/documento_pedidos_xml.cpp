/*
 * Turns the bytes of one order file into rows of the two capture tables. The bytes are first
 * brought to an encoding the XML loader accepts; then each order or item element under the root
 * becomes a row, built from a table that maps element names to columns, forms and defaults. A last
 * pass completes the rows with what their own elements do not give: branch, version and operation
 * type. A failure at any step is thrown, so the caller gets the whole document or nothing.
 */
#include "salesforce/capture/documento_pedidos_xml.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/xml/xml_loader.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <span>

namespace tarvo::salesforce {

namespace {

// Filial: an integer that, unreadable, leaves the order to the window's branch.
enum class Forma { Inteiro, Filial, Decimal, Texto, TextoSemAspas, Data };

// One element of a record and the column it fills. A null default means the element must hold
// a value; a date also keeps its text in `campoTexto`.
struct Elemento {
    const char *nome;
    const char *campo;
    Forma forma;
    // An empty default puts an empty text in a text column and leaves the other forms undefined. A
    // longer one is converted like a value from the file, except for dates, which are never filled
    // from a default.
    const char *padrao = nullptr;
    const char *campoTexto = nullptr;
};

// COD_FIL and S_DATA_SINC may be blank and then stay undefined; le later looks for the undefined
// COD_FIL. The date elements carry an S_ prefix and fill two columns each, the date and its text.
constexpr Elemento kPedido[] = {
    {"COD_PED", "COD_PED", Forma::Inteiro},
    {"COD_CLI", "COD_CLI", Forma::Inteiro},
    {"OBS", "OBS", Forma::TextoSemAspas, ""},
    {"COD_PAGTO", "COD_PAGTO", Forma::Inteiro},
    {"STATUS", "STATUS", Forma::Texto, ""},
    {"VLR_TOTBRUTO", "VLR_TOTBRUTO", Forma::Decimal},
    {"VLR_TOTDESC", "VLR_TOTDESC", Forma::Decimal},
    {"VLR_TOTLIQ", "VLR_TOTLIQ", Forma::Decimal},
    {"GERADO_SYNC", "GERADO_SYNC", Forma::Texto, ""},
    {"HORA_CAD", "HORA_CAD", Forma::Texto, ""},
    {"HORA_SINC", "HORA_SINC", Forma::Texto, ""},
    {"S_DATA_VENDA", "DATA_VENDA", Forma::Data, nullptr, "S_DATA_VENDA"},
    {"S_DATA_ENTREGA", "DATA_ENTREGA", Forma::Data, nullptr, "S_DATA_ENTREGA"},
    {"S_DATA_SINC", "DATA_SINC", Forma::Data, "", "sDATA_SINC"},
    {"COD_FIL", "COD_FIL", Forma::Filial, ""},
    {"COD_TIPO_OP", "COD_TIPO_OP", Forma::Inteiro, "1"},
    {"CODIGOINTEGRACAORY", "CODIGOINTEGRACAORY", Forma::Texto, ""},
    {"VLR_TOTVERBA", "VLR_TOTVERBA", Forma::Decimal, "0"},
    {"GPS_LATITUDE", "GPS_LATITUDE", Forma::Texto, "0.0"},
    {"GPS_LONGITUDE", "GPS_LONGITUDE", Forma::Texto, "0.0"},
    {"GPS_ENDERECO", "GPS_ENDERECO", Forma::Texto, ""},
};

// A blank VLR_VERBA becomes 0, while a blank VLR_DESCONTO stays undefined, and a blank QTD or
// DESCONTO refuses the file.
constexpr Elemento kItem[] = {
    {"COD_PED", "COD_PED", Forma::Inteiro},
    {"COD_PROD", "COD_PROD", Forma::Inteiro},
    {"QTD", "QTD", Forma::Decimal},
    {"VLR_UNID", "VLR_UNID", Forma::Decimal},
    {"VLR_TOTAL", "VLR_TOTAL", Forma::Decimal},
    {"VLR_DESCONTO", "VLR_DESCONTO", Forma::Decimal, ""}, // empty: no discount value
    {"COD_LSTPRC", "COD_LSTPRC", Forma::Texto, ""},
    {"VLR_VENDA_ORIG", "VLR_VENDA_ORIG", Forma::Decimal},
    {"SENHA_NEGOC_ESPECIFICA", "SENHA_NEGOC_ESPECIFICA", Forma::Inteiro},
    {"DESCONTO", "DESCONTO", Forma::Decimal},
    {"BONIFICACAO", "BONIFICACAO", Forma::Decimal},
    {"VLR_VERBA", "VLR_VERBA", Forma::Decimal, "0"},
    {"QTD_BONIFICACAO", "QTD_BONIFICACAO", Forma::Decimal, "0"},
    {"OBS_ITEM", "OBS_ITEM", Forma::TextoSemAspas, ""},
    {"COD_SERV", "COD_SERV", Forma::Inteiro, "0"},
    {"VLR_SERV", "VLR_SERV", Forma::Decimal, "0"},
};

// libxml2 honours a declared encoding and takes UTF-8 otherwise; older handhelds write their
// ANSI code page without saying so, which would fail as malformed UTF-8.
QByteArray emUtf8(const QByteArray &bytes)
{
    const qsizetype fim = bytes.startsWith("<?xml") ? bytes.indexOf("?>") : -1;
    // A UTF-16 file would fail the UTF-8 trial below and be garbled by the Windows-1252
    // conversion; its byte order mark is enough for libxml2.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (utf16 || (fim >= 0 && bytes.left(fim).contains("encoding")))
        return bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return bytes;
    // In "São" written as Windows-1252, the byte E3 is followed by a plain "o", which UTF-8 does
    // not allow, so the whole file is converted.
    return fromCp1252(bytes).toUtf8();
}

// The main fields are searched before the extra ones. The result refers into `tabela` and is valid
// only as long as that table is.
const PalmField &campoDaTabela(const TabelaCapturaPalm &tabela, const QString &nome)
{
    for (const auto *lista : {&tabela.camposPalm, &tabela.camposExtras})
        for (const PalmField &c : *lista)
            if (c.name.compare(nome, Qt::CaseInsensitive) == 0)
                return c;
    throw Error(QStringLiteral("A tabela %1 não tem o campo %2.").arg(tabela.nomeBanco, nome));
}

[[noreturn]] void falhaConversao(const char *elemento, const QString &valor)
{
    throw ConversionError(QStringLiteral("Elemento %1: '%2' não é um valor válido.")
                              .arg(QLatin1StringView(elemento), valor));
}

// Year in characters 1-4, month in 6-7, day in 9-10; the separators are not examined.
QDate data(const Elemento &e, const QString &texto)
{
    bool okA = false, okM = false, okD = false;
    const QDate d(texto.mid(0, 4).toInt(&okA), texto.mid(5, 2).toInt(&okM),
                  texto.mid(8, 2).toInt(&okD));
    // The length test matters: "2024-05-1" would otherwise pass as day 1. "2024-05-10T08:00" gives
    // 10 May 2024.
    if (texto.size() < 10 || !okA || !okM || !okD || !d.isValid())
        falhaConversao(e.nome, texto);
    return d;
}

// The type of the result steers preenche: a string goes on to the length check, anything else is
// stored directly.
QVariant valor(const Elemento &e, const QString &texto)
{
    bool ok = false;
    switch (e.forma) {
    case Forma::Inteiro: {
        const int n = texto.trimmed().toInt(&ok);
        if (!ok)
            falhaConversao(e.nome, texto);
        return n;
    }
    case Forma::Filial: {
        const int n = texto.trimmed().toInt(&ok);
        // An invalid variant instead of a refusal; le replaces it with the window's branch.
        return ok ? QVariant(n) : QVariant();
    }
    // "12,5" gives 12.5, but "1.234,56" becomes "1.234.56" and is refused.
    case Forma::Decimal: {
        // The handheld writes "."; a "," is taken the same way, thousands separators are not.
        const double v = QLocale::c().toDouble(QString(texto.trimmed()).replace(u',', u'.'), &ok);
        // "nan" and "inf" parse, but no quantity or price is one.
        if (!ok || !std::isfinite(v))
            falhaConversao(e.nome, texto);
        return v;
    }
    case Forma::TextoSemAspas:
        // The quotes go before the length is checked, so they do not count against the column.
        return QString(texto).remove(u'\'').remove(u'"');
    case Forma::Data:
        return data(e, texto);
    case Forma::Texto:
        break;
    }
    return texto;
}

// A text that is too long is refused, never cut. It is stored under the table's own spelling of
// the field name, which may differ in case from the mapping's.
void defineTexto(LinhaCaptura &linha, const char *elemento, const char *campo, const QString &v)
{
    const PalmField &c = campoDaTabela(linha.tabela(), QLatin1StringView(campo));
    if (v.size() > c.maxLength)
        throw Error(QStringLiteral("Elemento %1: o texto tem %2 caracteres; o campo %3 aceita %4.")
                        .arg(QLatin1StringView(elemento))
                        .arg(v.size())
                        .arg(c.name)
                        .arg(c.maxLength));
    linha.define(c.name, v);
}

void preenche(LinhaCaptura &linha, const Elemento &e, const QString &texto)
{
    const QVariant v = valor(e, texto);
    // A date's text is kept as far as it is read: what follows the day is ignored.
    if (e.campoTexto)
        defineTexto(linha, e.nome, e.campoTexto, texto.left(10));
    if (v.typeId() == QMetaType::QString)
        defineTexto(linha, e.nome, e.campo, v.toString());
    else
        linha.define(QLatin1StringView(e.campo), v);
}

// The first child of each name; elements the table does not list are ignored.
LinhaCaptura linhaDe(const xml::Node &registro, const TabelaCapturaPalm &tabela,
                     std::span<const Elemento> elementos)
{
    QHash<QString, QString> textos;
    for (const xml::Node &filho : registro.childNodes())
        if (!textos.contains(filho.nodeName()))
            textos.insert(filho.nodeName(), filho.text());
    LinhaCaptura linha(tabela);
    // The loop follows the mapping, not the file, so a missing element and a blank one are treated
    // alike.
    for (const Elemento &e : elementos) {
        const auto achado = textos.constFind(QLatin1StringView(e.nome));
        const QString texto = achado == textos.cend() ? QString() : *achado;
        // Only the test is trimmed: a text column keeps the blanks around its value.
        if (!texto.trimmed().isEmpty())
            preenche(linha, e, texto);
        else if (!e.padrao)
            falhaConversao(e.nome, texto);
        else if (*e.padrao && e.forma != Forma::Data)
            preenche(linha, e, QString::fromLatin1(e.padrao));
        else if (e.forma == Forma::Texto || e.forma == Forma::TextoSemAspas)
            linha.define(QLatin1StringView(e.campo), QString());
    }
    return linha;
}

DocumentoPedidos le(const QByteArray &bytes, int filialJanela, qint64 maxBytes)
{
    // Tested on the raw bytes, before the decoding trial and the conversion make copies of them.
    if (bytes.size() > maxBytes)
        throw xml::XmlTooLarge(maxBytes);
    // Windows-1252 may grow to three UTF-8 bytes per byte; the raw size was capped above.
    const xml::XmlDocument doc = xml::loadXml(emUtf8(bytes), 3 * maxBytes);
    const xml::Node raiz = doc.rootNode();
    if (raiz.nodeName() != u"Pedidos")
        throw Error(QStringLiteral("O elemento raiz é %1, não Pedidos.").arg(raiz.nodeName()));
    DocumentoPedidos out;
    QString versao;
    // A flag apart from the text, so that a first VERSAO that is empty still counts and a later
    // one does not replace it.
    bool temVersao = false;
    for (const xml::Node &filho : raiz.childNodes()) {
        const QString nome = filho.nodeName();
        if (nome == u"PedInterno")
            out.pedidos.append(linhaDe(filho, tabelaPedidosCaptura(), kPedido));
        else if (nome == u"PedInternoItem")
            out.itens.append(linhaDe(filho, tabelaItensPedidoCaptura(), kItem));
        else if (nome == u"AFV" && !temVersao)
            for (const xml::Node &campo : filho.childNodes())
                if (campo.nodeName() == u"VERSAO" && !temVersao) {
                    versao = campo.text().trimmed();
                    temVersao = true;
                }
    }
    // Done after the loop because AFV may stand after the orders in the file.
    for (LinhaCaptura &p : out.pedidos) {
        if (!p.valor(QStringLiteral("COD_FIL")).isValid())
            p.define(QStringLiteral("COD_FIL"), filialJanela);
        defineTexto(p, "VERSAO", "VERSAO", versao);
    }
    // No element is mapped to TIPO_OPER, so the items all get this constant.
    for (LinhaCaptura &i : out.itens)
        i.define(QStringLiteral("TIPO_OPER"), QStringLiteral("VDA"));
    return out;
}

} // namespace

DocumentoPedidos leDocumentoPedidosXml(const QByteArray &bytes, const QString &origem,
                                       int filialJanela, qint64 maxBytes)
{
    try {
        return le(bytes, filialJanela, maxBytes);
    } catch (const std::exception &e) {
        // Loader, conversion and length failures leave here as one kind of error that names the
        // file.
        throw Error(QStringLiteral("Arquivo de pedido %1 com erro. Msg Org: %2")
                        .arg(origem, errorMessage(e)));
    }
}

} // namespace tarvo::salesforce
