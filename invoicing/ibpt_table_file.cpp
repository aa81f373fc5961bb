#include "invoicing/ibpt_table_file.h"

#include "framework/core/cp1252.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

#include <cmath>

namespace tarvo::invoicing {

namespace {

using namespace Qt::StringLiterals;

// A field the row has but cannot be read: the file is refused with its line and column named,
// so a rate or a validity is never loaded as not set when the table states one.
struct CampoInvalido {
    QString message;
};

[[noreturn]] void invalido(qsizetype line, const QString &column, const QString &text,
                           const char16_t *what)
{
    throw CampoInvalido{u"Linha %1: a coluna \"%2\" tem \"%3\", que não é %4."_s.arg(
        QString::number(line), column, text.left(40), QString::fromUtf16(what))};
}

// Not set when blank.
std::optional<double> rate(const QString &text, qsizetype line, const QString &column)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        invalido(line, column, text.trimmed(), u"uma alíquota");
    return value;
}

// A null date when blank.
QDate date(const QString &text, qsizetype line, const QString &column)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate d = QDate::fromString(t, u"dd/MM/yyyy"_s);
    if (!d.isValid())
        d = QDate::fromString(t, u"d/M/yyyy"_s);
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        invalido(line, column, t, u"uma data");
    return d;
}

// The exception number is part of the rate's key: digits or blank.
QString excecao(const QString &text, qsizetype line)
{
    const QString t = text.trimmed();
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            invalido(line, u"ex"_s, t, u"um número de exceção");
    return t;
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
    try {
        for (qsizetype i = first + 1; i < lines.size(); ++i) {
            QString line = lines.at(i);
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.trimmed().isEmpty())
                continue;
            const QStringList fields = splitLine(line);
            if (fields.size() < width)
                continue;
            const qsizetype number = i + 1;
            if (items_.isEmpty()) {
                versao_ = at(fields, u"versao"_s);
                vigenciaInicio_ =
                    date(at(fields, u"vigenciainicio"_s), number, u"vigenciainicio"_s);
                vigenciaFim_ = date(at(fields, u"vigenciafim"_s), number, u"vigenciafim"_s);
            }
            IbptTableItem item;
            item.codigo = at(fields, u"codigo"_s);
            item.ex = excecao(at(fields, u"ex"_s), number);
            item.tipo = at(fields, u"tipo"_s);
            item.descricao = at(fields, u"descricao"_s);
            for (const auto &[column, field] :
                 {std::pair{u"nacionalfederal"_s, &item.nacionalFederal},
                  std::pair{u"importadosfederal"_s, &item.importadosFederal},
                  std::pair{u"estadual"_s, &item.estadual},
                  std::pair{u"municipal"_s, &item.municipal}})
                *field = rate(at(fields, column), number, column);
            items_.append(item);
        }
    } catch (const CampoInvalido &e) {
        *this = IbptTableFile();
        error_ = e.message;
        return false;
    }
    return true;
}

} // namespace tarvo::invoicing
