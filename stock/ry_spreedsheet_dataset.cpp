#include "stock/ry_spreedsheet_dataset.h"

#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"

#include <QLocale>

#include <cmath>

namespace tarvo::stock {

namespace {

enum : quint8 { kIndeterminado = 0, kTexto = 1, kInteiro = 2, kDecimal = 3 };

const QString &nullText()
{
    static const QString text = QStringLiteral("null");
    return text;
}

} // namespace

namespace {

// Blanks around, a sign, digits with at most one ",", and an exponent: the shape of a decimal.
bool decimalShape(QStringView text, bool integerOnly)
{
    const char16_t *c = text.utf16();
    qsizetype i = 0;
    qsizetype end = text.size();
    const auto blank = [](char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; };
    const auto digit = [](char16_t ch) { return ch >= u'0' && ch <= u'9'; };
    while (i < end && blank(c[i]))
        ++i;
    while (end > i && blank(c[end - 1]))
        --end;
    if (i < end && (c[i] == u'+' || c[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    bool comma = false;
    for (; i < end; ++i) {
        if (digit(c[i]))
            ++digits;
        else if (c[i] == u',' && !comma && !integerOnly)
            comma = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < end && !integerOnly && (c[i] == u'e' || c[i] == u'E')) {
        ++i;
        if (i < end && (c[i] == u'+' || c[i] == u'-'))
            ++i;
        qsizetype exponent = 0;
        for (; i < end && digit(c[i]); ++i)
            ++exponent;
        if (exponent == 0)
            return false;
    }
    return i == end;
}

} // namespace

bool TRySpreedsheetDataset::LeDecimal(const QString &text, double &value)
{
    if (!decimalShape(text, false))
        return false;
    bool ok = false;
    const QStringView trimmed = QStringView(text).trimmed();
    value = trimmed.contains(u',') ? QLocale::c().toDouble(trimmed.toString().replace(u',', u'.'), &ok)
                                   : trimmed.toDouble(&ok);
    return ok && std::isfinite(value);
}

bool TRySpreedsheetDataset::LeInteiro(const QString &text, int &value)
{
    if (!decimalShape(text, true))
        return false;
    bool ok = false;
    value = QStringView(text).trimmed().toInt(&ok);
    return ok;
}

QStringList TRySpreedsheetDataset::NomesColunas(const TRySpreedsheetJSonDataSheet &sheet,
                                                quint8 mode)
{
    QStringList names;
    if (sheet.rows.isEmpty())
        return names;
    for (const TRySpreedsheetJSonDataCell &cell : sheet.rows.first().cells) {
        if (mode == kPrimeiraLinhaNomes) {
            const QString header = cell.value.left(30);
            if (!cell.value.trimmed().isEmpty() && header != nullText()) {
                names << header;
                continue;
            }
        }
        names << cell.name;
    }
    return names;
}

TRySpreedsheetJSonDataRowList TRySpreedsheetDataset::LinhasDados(
    const TRySpreedsheetJSonDataSheet &sheet, quint8 mode)
{
    if (mode == kPrimeiraLinhaDados)
        return sheet.rows;
    return sheet.rows.mid(1);
}

quint8 TRySpreedsheetDataset::TipoValor(const QString &value)
{
    if (value == nullText())
        return kIndeterminado;
    if (value.contains(u'$') || value.contains(u'#') || value.contains(u'%'))
        return kTexto;
    double number = 0;
    int integer = 0;
    if (LeDecimal(value, number))
        return LeInteiro(value, integer) && number == std::trunc(number) ? kInteiro : kDecimal;
    return kTexto;
}

void TRySpreedsheetDataset::MesclarCampo(TRySpreedsheetDatasetStructure &structure,
                                         const QString &name, quint8 type)
{
    for (TRySpreedsheetDatasetFieldStructure &field : structure) {
        if (field.name != name)
            continue;
        if (type == kTexto || (type == kInteiro && field.type == kIndeterminado) ||
            (type == kDecimal && (field.type == kIndeterminado || field.type == kInteiro)))
            field.type = type;
        return;
    }
    structure << TRySpreedsheetDatasetFieldStructure{name, type, 0};
}

TRySpreedsheetDatasetStructure TRySpreedsheetDataset::AnalisarEstrutura(
    const TRySpreedsheetJSonDataSheet &sheet, quint8 mode)
{
    const QStringList names = NomesColunas(sheet, mode);
    const TRySpreedsheetJSonDataRowList rows = LinhasDados(sheet, mode);
    TRySpreedsheetDatasetStructure structure;
    // Columns the first row names are fields even without a data row.
    for (const QString &name : names)
        MesclarCampo(structure, name, kIndeterminado);
    // Each column's field, found once: columns of one name share it.
    QList<qsizetype> fieldOf;
    for (const QString &name : names)
        for (qsizetype f = 0; f < structure.size(); ++f)
            if (structure.at(f).name == name) {
                fieldOf << f;
                break;
            }
    QList<int> longest(structure.size(), 0);
    for (const TRySpreedsheetJSonDataRow &row : rows) {
        for (qsizetype i = 0; i < row.cells.size() && i < names.size(); ++i) {
            const QString &value = row.cells.at(i).value;
            TRySpreedsheetDatasetFieldStructure &field = structure[fieldOf.at(i)];
            const quint8 type = TipoValor(value);
            if (type == kTexto || (type == kInteiro && field.type == kIndeterminado) ||
                (type == kDecimal && (field.type == kIndeterminado || field.type == kInteiro)))
                field.type = type;
            const int length = value == nullText() ? 0 : int(value.trimmed().size());
            longest[fieldOf.at(i)] = qMax(longest.at(fieldOf.at(i)), length);
        }
    }
    for (qsizetype f = 0; f < structure.size(); ++f)
        if (structure.at(f).type == kTexto)
            structure[f].size = qMax(1, longest.at(f));
    return structure;
}

std::unique_ptr<db::Dataset> TRySpreedsheetDataset::CriarDataset(
    const TRySpreedsheetJSonDataSheet &sheet, quint8 mode)
{
    const TRySpreedsheetDatasetStructure structure = AnalisarEstrutura(sheet, mode);
    auto dataset = std::make_unique<db::Dataset>(nullptr, db::Dataset::Kind::Client);
    dataset->addFieldDef(kRowCount, db::FieldType::Integer);
    for (const TRySpreedsheetDatasetFieldStructure &field : structure) {
        switch (field.type) {
        case kTexto:
            dataset->addFieldDef(field.name, db::FieldType::String, field.size);
            break;
        case kInteiro:
            dataset->addFieldDef(field.name, db::FieldType::Integer);
            break;
        case kDecimal:
            dataset->addFieldDef(field.name, db::FieldType::Float);
            break;
        default:
            dataset->addFieldDef(field.name, db::FieldType::String, 255);
            break;
        }
    }
    dataset->CreateDataSet();
    dataset->Fields(0).SetDisplayLabel(QStringLiteral(" "));
    dataset->Fields(0).SetDisplayWidth(5);
    // The dataset keeps field names in capitals; the label keeps the sheet's own heading.
    for (int i = 0; i < structure.size(); ++i) {
        dataset->Fields(i + 1).SetDisplayLabel(structure.at(i).name);
        if (structure.at(i).type == kIndeterminado)
            dataset->Fields(i + 1).SetDisplayWidth(10);
    }

    int counter = 0;
    for (const TRySpreedsheetJSonDataRow &row : LinhasDados(sheet, mode)) {
        dataset->Append();
        dataset->Fields(0).SetAsInteger(++counter);
        for (qsizetype i = 0; i < row.cells.size(); ++i) {
            const QString &value = row.cells.at(i).value;
            if (value == nullText())
                continue;
            if (i + 1 >= dataset->FieldCount())
                throw Error(QStringLiteral("A célula %1%2 não pertence a nenhuma coluna.")
                                .arg(row.cells.at(i).name, row.name));
            db::Field &field = dataset->Fields(int(i) + 1);
            double number = 0;
            int integer = 0;
            if (field.DataType() == db::FieldType::Integer) {
                if (!LeInteiro(value, integer))
                    throw Error(QStringLiteral("\"%1\" não é um valor inteiro válido.").arg(value));
                field.SetAsInteger(integer);
            } else if (field.DataType() == db::FieldType::Float) {
                if (!LeDecimal(value, number))
                    throw Error(QStringLiteral("\"%1\" não é um valor decimal válido.").arg(value));
                field.SetAsFloat(number);
            } else {
                field.SetValue(value);
            }
        }
        dataset->Post();
    }
    dataset->First();
    return dataset;
}

} // namespace tarvo::stock
