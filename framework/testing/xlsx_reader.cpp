#include "framework/testing/xlsx_reader.h"

#include <QFile>
#include <QMap>
#include <QXmlStreamReader>

#include <zip.h>

#include <stdexcept>

namespace tarvo::testing {

namespace {

QByteArray entry(zip_t *archive, const char *name)
{
    zip_stat_t st;
    if (zip_stat(archive, name, 0, &st) != 0)
        return {};
    zip_file_t *f = zip_fopen(archive, name, 0);
    if (!f)
        throw std::runtime_error(std::string("cannot open ") + name);
    QByteArray data(qsizetype(st.size), '\0');
    const zip_int64_t n = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (n != zip_int64_t(st.size))
        throw std::runtime_error(std::string("short read of ") + name);
    return data;
}

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    bool inSi = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            inSi = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
            current += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            out << current;
            inSi = false;
        }
    }
    return out;
}

// Bold flag and custom number format of each cell format (cellXfs order).
struct FormatoCelula {
    bool negrito = false;
    QString numero; // the format code of a custom number format, else empty
    QString aparencia; // "\tb\tfill=…" as LePlanilha's estilos list it
};

// "FFC0C0C0" → "C0C0C0".
QString rgb(const QStringView argb)
{
    return argb.size() == 8 ? argb.mid(2).toString().toUpper() : argb.toString().toUpper();
}

// A custom format's code, or the built-in text format (49) as "@".
QString codeOf(const QMap<int, QString> &codes, int id)
{
    return id == 49 ? QStringLiteral("@") : codes.value(id);
}

struct Bordas {
    bool esquerda = false, direita = false, cima = false, baixo = false;
};

// "\tbordas" for the four sides, else each side drawn.
QString bordas(const Bordas &b)
{
    if (b.esquerda && b.direita && b.cima && b.baixo)
        return QStringLiteral("\tbordas");
    QString out;
    if (b.esquerda)
        out += QStringLiteral("\tborda-esquerda");
    if (b.direita)
        out += QStringLiteral("\tborda-direita");
    if (b.cima)
        out += QStringLiteral("\tborda-cima");
    if (b.baixo)
        out += QStringLiteral("\tborda-baixo");
    return out;
}

QList<FormatoCelula> cellFormats(const QByteArray &xml)
{
    struct Fonte {
        bool negrito = false;
        QString cor;
        QString tamanho; // empty at the default 11
    };
    QList<Fonte> fonts;
    QStringList fills;
    QList<Bordas> borders;
    QMap<int, QString> codes;
    QList<FormatoCelula> formats;
    QXmlStreamReader r(xml);
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto n = r.name();
        const auto a = r.attributes();
        if (n == QLatin1String("fonts") || n == QLatin1String("cellXfs") ||
            n == QLatin1String("cellStyleXfs") || n == QLatin1String("numFmts") ||
            n == QLatin1String("fills") || n == QLatin1String("borders"))
            section = n.toString();
        else if (n == QLatin1String("numFmt") && section == QLatin1String("numFmts"))
            codes[a.value(QLatin1String("numFmtId")).toInt()] =
                a.value(QLatin1String("formatCode")).toString();
        else if (n == QLatin1String("font") && section == QLatin1String("fonts"))
            fonts << Fonte{};
        else if (n == QLatin1String("b") && section == QLatin1String("fonts") && !fonts.isEmpty())
            fonts.last().negrito = true;
        else if (n == QLatin1String("sz") && section == QLatin1String("fonts") &&
                 !fonts.isEmpty() && a.value(QLatin1String("val")) != QLatin1String("11"))
            fonts.last().tamanho = a.value(QLatin1String("val")).toString();
        else if (n == QLatin1String("color") && section == QLatin1String("fonts") &&
                 !fonts.isEmpty() && a.hasAttribute(QLatin1String("rgb")))
            fonts.last().cor = rgb(a.value(QLatin1String("rgb")));
        else if (n == QLatin1String("fill") && section == QLatin1String("fills"))
            fills << QString();
        else if (n == QLatin1String("fgColor") && section == QLatin1String("fills") &&
                 !fills.isEmpty() && a.hasAttribute(QLatin1String("rgb")))
            fills.last() = rgb(a.value(QLatin1String("rgb")));
        else if (n == QLatin1String("border") && section == QLatin1String("borders"))
            borders << Bordas{};
        else if (section == QLatin1String("borders") && !borders.isEmpty() &&
                 a.hasAttribute(QLatin1String("style"))) {
            Bordas &b = borders.last();
            if (n == QLatin1String("left"))
                b.esquerda = true;
            else if (n == QLatin1String("right"))
                b.direita = true;
            else if (n == QLatin1String("top"))
                b.cima = true;
            else if (n == QLatin1String("bottom"))
                b.baixo = true;
        } else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
            const Fonte fonte = fonts.value(a.value(QLatin1String("fontId")).toInt());
            const QString fill = fills.value(a.value(QLatin1String("fillId")).toInt());
            QString aparencia = fonte.negrito ? QStringLiteral("\tb") : QString();
            if (!fill.isEmpty())
                aparencia += QStringLiteral("\tfill=") + fill;
            if (!fonte.cor.isEmpty())
                aparencia += QStringLiteral("\tfont=") + fonte.cor;
            if (!fonte.tamanho.isEmpty())
                aparencia += QStringLiteral("\ttamanho=") + fonte.tamanho;
            formats << FormatoCelula{fonte.negrito,
                                     codeOf(codes, a.value(QLatin1String("numFmtId")).toInt()),
                                     aparencia};
            formats.last().aparencia +=
                bordas(borders.value(a.value(QLatin1String("borderId")).toInt()));
        } else if (n == QLatin1String("alignment") && section == QLatin1String("cellXfs") &&
                   !formats.isEmpty() &&
                   a.value(QLatin1String("horizontal")) == QLatin1String("center"))
            formats.last().aparencia += QStringLiteral("\tcentro");
    }
    return formats;
}

} // namespace

QStringList NomesPlanilhas(const QString &file)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!archive)
        throw std::runtime_error("cannot open the spreadsheet");
    QStringList out;
    try {
        QXmlStreamReader wb(entry(archive, "xl/workbook.xml"));
        while (!wb.atEnd())
            if (wb.readNext() == QXmlStreamReader::StartElement &&
                wb.name() == QLatin1String("sheet"))
                out << wb.attributes().value(QLatin1String("name")).toString();
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    zip_discard(archive);
    return out;
}

PlanilhaLida LePlanilha(const QString &file, int folha)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!archive)
        throw std::runtime_error("cannot open the spreadsheet");
    PlanilhaLida out;
    try {
        const QStringList strings = sharedStrings(entry(archive, "xl/sharedStrings.xml"));
        const QList<FormatoCelula> formats = cellFormats(entry(archive, "xl/styles.xml"));
        QXmlStreamReader wb(entry(archive, "xl/workbook.xml"));
        int visto = 0;
        while (!wb.atEnd())
            if (wb.readNext() == QXmlStreamReader::StartElement &&
                wb.name() == QLatin1String("sheet") && ++visto == folha)
                out.nome = wb.attributes().value(QLatin1String("name")).toString();
        const QByteArray folhaXml = "xl/worksheets/sheet" + QByteArray::number(folha) + ".xml";
        QXmlStreamReader s(entry(archive, folhaXml.constData()));
        QString ref;
        QString type;
        int style = 0;
        while (!s.atEnd()) {
            s.readNext();
            if (s.isStartElement() && s.name() == QLatin1String("col")) {
                const int min = s.attributes().value(QLatin1String("min")).toInt();
                while (out.larguras.size() < min)
                    out.larguras << 0;
                out.larguras[min - 1] = s.attributes().value(QLatin1String("width")).toDouble();
            } else if (s.isStartElement() && s.name() == QLatin1String("c")) {
                ref = s.attributes().value(QLatin1String("r")).toString();
                type = s.attributes().value(QLatin1String("t")).toString();
                style = s.attributes().value(QLatin1String("s")).toInt();
                if (const QString a = formats.value(style).aparencia; !a.isEmpty())
                    out.estilos << ref + a;
            } else if (s.isStartElement() && s.name() == QLatin1String("mergeCell")) {
                out.mesclas << s.attributes().value(QLatin1String("ref")).toString();
            } else if (s.isStartElement() && s.name() == QLatin1String("v")) {
                const QString v = s.readElementText();
                const QString text = type == QLatin1String("s") ? strings.value(v.toInt()) : v;
                const FormatoCelula f = formats.value(style);
                out.celulas << ref + QLatin1Char('\t') + text +
                                   (f.negrito ? QStringLiteral("\tb") : QString()) +
                                   (f.numero.isEmpty() ? QString()
                                                       : QStringLiteral("\tf=") + f.numero);
            }
        }
    } catch (...) {
        zip_discard(archive);
        throw;
    }
    zip_discard(archive);
    return out;
}

} // namespace tarvo::testing
