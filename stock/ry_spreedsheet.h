#pragma once

// A loaded workbook (TRySpreedsheet): its worksheets, each with its name, a typed in-memory
// dataset of its rows and a grid of cells. The workbook is read in the program's own process
// by the workbook reader (framework/core/workbook_reader.h): no tool is extracted or run and
// no work folder is made.

#include "stock/ry_spreedsheet_json_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::stock {

class TRySpreedsheetCell {
public:
    quint8 tipo() const { return type_; } // 0 none, 1 text, 2 integer, 3 decimal
    const QString &valor() const { return value_; }
    void AtribuirValor(const QString &text);

private:
    quint8 type_ = 0;
    QString value_;
};

// Addressed by row and column counted from 1.
class TRySpreedsheetCells {
public:
    TRySpreedsheetCell &Celula(int row, int column);
    int linhas() const { return int(lines_.size()); }
    int colunas() const { return lines_.empty() ? 0 : int(lines_.back().size()); }

private:
    std::vector<std::vector<TRySpreedsheetCell>> lines_;
};

class TRySpreedsheetSheet {
public:
    explicit TRySpreedsheetSheet(const TRySpreedsheetJSonDataSheet &record);
    ~TRySpreedsheetSheet();

    const QString &nome() const { return name_; }
    void setNome(const QString &name) { name_ = name; }
    // Built at the first use: a sheet whose first row is changed before it is shown is typed
    // once.
    db::Dataset &dataset() const;
    TRySpreedsheetCells &celulas();
    quint8 primeiraLinha() const { return mode_; }
    // Reloads dataset and cells with the mode; on failure throws tarvo::Error and keeps the
    // former mode, dataset and cells.
    void AlterarPrimeiraLinha(quint8 mode);

    // The sheet's own row number of each dataset record, in record order.
    const QList<int> &numerosLinhas() const;
    // The rows the dataset's records were made of, in record order.
    const TRySpreedsheetJSonDataRowList &linhasDados() const;
    // The column letters of each field after "__ROW_COUNT__" (position 1 is the first).
    QString letraColuna(int position) const { return columns_.value(position - 1); }

private:
    void CarregarLinhas(const TRySpreedsheetJSonDataRowList &rows, quint8 mode) const;
    void ensureLoaded() const;

    TRySpreedsheetJSonDataSheet record_;
    QString name_;
    mutable std::unique_ptr<db::Dataset> dataset_;
    mutable bool loaded_ = false;
    TRySpreedsheetCells cells_;
    bool cellsLoaded_ = false;
    quint8 mode_ = 0;
    mutable QList<int> rowNumbers_;
    mutable TRySpreedsheetJSonDataRowList dataRows_;
    QStringList columns_;
};

class TRySpreedsheet {
public:
    TRySpreedsheet();
    ~TRySpreedsheet();

    int AdicionarPlanilha(const QString &name);
    int AdicionarPlanilhaComLinhas(const QString &name, const TRySpreedsheetJSonDataRowList &rows);
    void ExcluirPlanilha(int index);
    void LimparPlanilhas();
    int QuantidadePlanilhas() const { return int(sheets_.size()); }
    TRySpreedsheetSheet &PlanilhaAtiva() { return *sheets_.at(size_t(activeIndex)); }
    TRySpreedsheetSheet &Planilha(int index) { return *sheets_.at(size_t(index)); }

    // Replaces every sheet with the workbook's. False, with the reason in ultimoErro() and the
    // former sheets kept, when the file is missing or cannot be read whole.
    bool CarregarArquivo(const QString &file);
    const QString &ultimoErro() const { return lastError_; }

    int activeIndex = 0;

private:
    std::vector<std::unique_ptr<TRySpreedsheetSheet>> sheets_;
    TRySpreedsheetJSonDataSheetList records_;
    QString lastError_;
};

} // namespace tarvo::stock
