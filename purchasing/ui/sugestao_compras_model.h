#pragma once

// The grid model of the purchase suggestion: the loaded rows (kept here, edited in memory only),
// the rows the local filter lets through, the grid's column titles and its editable cells.

#include "purchasing/sugestao_compras_regras.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace tarvo::purchasing {

class SugestaoComprasModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SugestaoComprasModel(QObject *parent = nullptr);

    // The grid's columns in order, by result-set name.
    static const QStringList &colunas();
    static QString titulo(const QString &coluna);
    // A row's value of a column by result-set name, quantities in the row's own unit and
    // UNID_DESTAQUE the unit shown.
    static QVariant valorDe(const SugestaoCompra &row, const QString &coluna,
                            UnidadeDestaque unidade);

    void carrega(SugestoesCompra rows, UnidadeDestaque unidade);
    void limpa();
    bool aberto() const { return aberto_; }
    // With `soOferecidos` only the rows an order may take pass too.
    void aplicaFiltro(const FiltroGrid &filtro, bool soOferecidos = false);
    // The rows the filter shows, in order.
    std::vector<SugestaoCompra *> visiveis();
    const SugestaoCompra &linha(int row) const { return rows_.at(index_.at(std::size_t(row))); }
    void atualiza();
    UnidadeDestaque unidade() const { return unidade_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    SugestoesCompra rows_;
    std::vector<std::size_t> index_;
    UnidadeDestaque unidade_ = UnidadeDestaque::Unidade;
    bool aberto_ = false;
};

} // namespace tarvo::purchasing
