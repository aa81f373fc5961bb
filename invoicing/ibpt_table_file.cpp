#include "invoicing/ibpt_table_file.h"

#include "framework/core/cp1252.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace tarvo::invoicing {

namespace {

using namespace Qt::StringLiterals;

std::optional<double> rate(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QDate date(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, u"dd/MM/yyyy"_s);
    if (!d.isValid())
        d = QDate::fromString(t, u"d/M/yyyy"_s);
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    return d;
}

} // namespace

QString IbptTableFile::decode(const QByteArray &bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return fromCp1252(body);
}

QStringList IbptTableFile::splitLine(const QString &line)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    current += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            fields.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    fields.append(current);
    return fields;
}

bool IbptTableFile::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *this = IbptTableFile();
        error_ = file.errorString();
        return false;
    }
    return open(file.readAll());
}

bool IbptTableFile::open(const QByteArray &content)
{
    *this = IbptTableFile();
    const QStringList lines = decode(content).split(u'\n');
    qsizetype first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    if (first == lines.size()) {
        error_ = u"Arquivo vazio."_s;
        return false;
    }

    QHash<QString, int> columns;
    const QStringList header = splitLine(lines.at(first).trimmed());
    for (int i = 0; i < header.size(); ++i)
        columns.insert(header.at(i).trimmed().toLower(), i);
    static const QStringList required = {u"codigo"_s,
                                         u"ex"_s,
                                         u"tipo"_s,
                                         u"descricao"_s,
                                         u"nacionalfederal"_s,
                                         u"importadosfederal"_s,
                                         u"estadual"_s,
                                         u"municipal"_s,
                                         u"vigenciainicio"_s,
                                         u"vigenciafim"_s,
                                         u"versao"_s};
    for (const QString &name : required) {
        if (!columns.contains(name)) {
            error_ = u"Coluna \"%1\" ausente no cabeçalho da tabela."_s.arg(name);
            return false;
        }
    }
    const auto at = [&columns](const QStringList &fields, const QString &name) {
        return fields.value(columns.value(name)).trimmed();
    };
    const int width = int(header.size());
    for (qsizetype i = first + 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = splitLine(line);
        if (fields.size() < width)
            continue;
        if (items_.isEmpty()) {
            versao_ = at(fields, u"versao"_s);
            vigenciaInicio_ = date(at(fields, u"vigenciainicio"_s));
            vigenciaFim_ = date(at(fields, u"vigenciafim"_s));
        }
        IbptTableItem item;
        item.codigo = at(fields, u"codigo"_s);
        item.ex = at(fields, u"ex"_s);
        item.tipo = at(fields, u"tipo"_s);
        item.descricao = at(fields, u"descricao"_s);
        item.nacionalFederal = rate(at(fields, u"nacionalfederal"_s));
        item.importadosFederal = rate(at(fields, u"importadosfederal"_s));
        item.estadual = rate(at(fields, u"estadual"_s));
        item.municipal = rate(at(fields, u"municipal"_s));
        items_.append(item);
    }
    return true;
}

} // namespace tarvo::invoicing
