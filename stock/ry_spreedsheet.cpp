#include "stock/ry_spreedsheet.h"

#include "framework/core/errors.h"
#include "framework/core/workbook_reader.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "stock/ry_spreedsheet_dataset.h"

#include <QFileInfo>

#include <cmath>

namespace tarvo::stock {

void TRySpreedsheetCell::AtribuirValor(const QString &text)
{
    value_ = text;
    if (value_.size() >= 2 && value_.front() == u'"' && value_.back() == u'"')
        value_ = value_.mid(1, value_.size() - 2);
    double number = 0;
    int integer = 0;
    if (TRySpreedsheetDataset::LeDecimal(QString(value_).replace(u'.', u','), number))
        type_ = number == std::trunc(number) ? 2 : 3;
    else if (TRySpreedsheetDataset::LeInteiro(value_, integer))
        type_ = 2;
    else
        type_ = 1;
}

TRySpreedsheetCell &TRySpreedsheetCells::Celula(int row, int column)
{
    if (row < 1 || column < 1)
        throw Error(QStringLiteral("Célula fora da planilha: linha %1, coluna %2.").arg(row).arg(column));
    if (int(lines_.size()) < row)
        lines_.resize(size_t(row), std::vector<TRySpreedsheetCell>(size_t(colunas())));
    if (colunas() < column)
        for (auto &line : lines_)
            line.resize(size_t(column));
    return lines_[size_t(row - 1)][size_t(column - 1)];
}

TRySpreedsheetSheet::TRySpreedsheetSheet(const TRySpreedsheetJSonDataSheet &record)
    : record_(record),
      name_(record.name.trimmed().isEmpty() ? QStringLiteral("Nova planilha") : record.name),
      dataset_(std::make_unique<db::Dataset>(nullptr, db::Dataset::Kind::Client))
{
    if (!record_.rows.isEmpty())
        for (const TRySpreedsheetJSonDataCell &cell : record_.rows.first().cells)
            columns_ << cell.name;
}

TRySpreedsheetSheet::~TRySpreedsheetSheet() = default;

void TRySpreedsheetSheet::ensureLoaded() const
{
    if (loaded_)
        return;
    CarregarLinhas(record_.rows, mode_);
    loaded_ = true;
}

db::Dataset &TRySpreedsheetSheet::dataset() const
{
    ensureLoaded();
    return *dataset_;
}

const QList<int> &TRySpreedsheetSheet::numerosLinhas() const
{
    ensureLoaded();
    return rowNumbers_;
}

const TRySpreedsheetJSonDataRowList &TRySpreedsheetSheet::linhasDados() const
{
    ensureLoaded();
    return dataRows_;
}

TRySpreedsheetCells &TRySpreedsheetSheet::celulas()
{
    if (!cellsLoaded_) {
        // The data rows after the first-row treatment; the grid is not cleared first.
        const TRySpreedsheetJSonDataRowList data =
            TRySpreedsheetDataset::LinhasDados(record_, mode_);
        for (qsizetype r = 0; r < data.size(); ++r)
            for (qsizetype i = 0; i < data.at(r).cells.size(); ++i)
                cells_.Celula(int(r) + 1, int(i) + 1).AtribuirValor(data.at(r).cells.at(i).value);
        cellsLoaded_ = true;
    }
    return cells_;
}

void TRySpreedsheetSheet::CarregarLinhas(const TRySpreedsheetJSonDataRowList &rows, quint8 mode) const
{
    if (rows.isEmpty())
        return;
    TRySpreedsheetJSonDataSheet sheet{name_, rows};
    // Built aside and swapped in whole, so a refused mode leaves the sheet as it was.
    std::unique_ptr<db::Dataset> dataset = TRySpreedsheetDataset::CriarDataset(sheet, mode);
    for (int i = 0; i < dataset->FieldCount(); ++i)
        if (dataset->Fields(i).DataType() == db::FieldType::Float)
            dataset->Fields(i).SetDisplayFormat(QStringLiteral("0.00##"));
    QList<int> numbers;
    const TRySpreedsheetJSonDataRowList data = TRySpreedsheetDataset::LinhasDados(sheet, mode);
    numbers.reserve(data.size());
    for (const TRySpreedsheetJSonDataRow &row : data)
        numbers << row.number;
    dataset_ = std::move(dataset);
    rowNumbers_ = numbers;
    dataRows_ = data;
}

void TRySpreedsheetSheet::AlterarPrimeiraLinha(quint8 mode)
{
    if (!record_.rows.isEmpty()) {
        try {
            CarregarLinhas(record_.rows, mode);
            loaded_ = true;
        } catch (const std::exception &) {
            throw Error(QStringLiteral(
                "Não foi possível alterar o tipo de tratamos da primeira linha, os dados dessa "
                "linha são inconsistentes para a ação selecionada"));
        }
        // The grid takes the new data rows over the former ones, as it always has.
        cellsLoaded_ = false;
    }
    mode_ = mode;
}

TRySpreedsheet::TRySpreedsheet()
{
    activeIndex = AdicionarPlanilha(QStringLiteral("Nova planilha"));
}

TRySpreedsheet::~TRySpreedsheet() = default;

int TRySpreedsheet::AdicionarPlanilha(const QString &name)
{
    return AdicionarPlanilhaComLinhas(name, {});
}

int TRySpreedsheet::AdicionarPlanilhaComLinhas(const QString &name,
                                               const TRySpreedsheetJSonDataRowList &rows)
{
    sheets_.push_back(std::make_unique<TRySpreedsheetSheet>(TRySpreedsheetJSonDataSheet{name, rows}));
    return int(sheets_.size()) - 1;
}

void TRySpreedsheet::ExcluirPlanilha(int index)
{
    if (index >= 0 && index < QuantidadePlanilhas())
        sheets_.erase(sheets_.begin() + index);
}

void TRySpreedsheet::LimparPlanilhas()
{
    sheets_.clear();
}

bool TRySpreedsheet::CarregarArquivo(const QString &file)
{
    if (!QFileInfo(file).isFile()) {
        lastError_ = QStringLiteral("Arquivo \"%1\" não localizado.").arg(file);
        return false;
    }
    try {
        TRySpreedsheetJSonDataSheetList records;
        TRySpreedsheetJSonData::LerPlanilhas(LePastaDeTrabalho(file), records);
        std::vector<std::unique_ptr<TRySpreedsheetSheet>> sheets;
        for (const TRySpreedsheetJSonDataSheet &record : records)
            sheets.push_back(std::make_unique<TRySpreedsheetSheet>(record));
        // A workbook without a sheet still leaves one to show.
        if (sheets.empty())
            sheets.push_back(std::make_unique<TRySpreedsheetSheet>(
                TRySpreedsheetJSonDataSheet{QStringLiteral("Nova planilha"), {}}));
        records_ = records;
        sheets_ = std::move(sheets);
        activeIndex = 0;
        lastError_.clear();
        return true;
    } catch (const std::exception &e) {
        lastError_ = QStringLiteral("Houve um erro ao carregar o arquivo: \n\n") + errorMessage(e);
        return false;
    }
}

} // namespace tarvo::stock
