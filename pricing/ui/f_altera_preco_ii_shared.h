#pragma once

// Shared by the pricing window's builder and its handlers: the number masks and the grid model
// that shows a dataset's columns in a fixed order.

#include "framework/core/format_float.h"
#include "framework/db/dataset_model.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>

namespace tarvo::pricing {

const QString kMoeda = QStringLiteral("#,##0.00");
const QString kQtd = QStringLiteral("#,##0.000");

// A grid column: the field it shows, its title, right alignment for numbers, a number mask
// (numbers kept as text are shown trimmed), and for a calculated column edited through its own
// editor, what the typed value does.
struct Coluna {
    QString campo;
    QString titulo;
    bool direita = false;
    QString mascara;
    std::function<void(const QVariant &)> edita;
    QColor fundo; // the cells' background, when set
};

// The grids show their columns in a fixed order and with their titles, whatever the
// order of the fields of the dataset behind them.
class ColunasGrade : public QAbstractTableModel {
public:
    ColunasGrade(QList<Coluna> colunas, db::DatasetModel *origem, QObject *parent)
        : QAbstractTableModel(parent), colunas_(std::move(colunas)), origem_(origem)
    {
        connect(origem_, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { beginResetModel(); });
        connect(origem_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
        connect(origem_, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int a, int b) { beginInsertRows({}, a, b); });
        connect(origem_, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(origem_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int a, int b) { beginRemoveRows({}, a, b); });
        connect(origem_, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(origem_, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &de, const QModelIndex &ate) {
                    if (!colunas_.isEmpty() && de.isValid())
                        Q_EMIT dataChanged(
                            index(de.row(), 0),
                            index(ate.isValid() ? ate.row() : de.row(), int(colunas_.size()) - 1));
                });
    }

    db::DatasetModel *origem() const { return origem_; }
    void setSomenteLeitura(bool sim)
    {
        beginResetModel();
        somenteLeitura_ = sim;
        origem_->setReadOnly(sim);
        endResetModel();
    }
    bool somenteLeitura() const { return somenteLeitura_; }
    const QString &campo(int coluna) const { return colunas_.at(coluna).campo; }
    int coluna(const QString &campo) const
    {
        for (int i = 0; i < colunas_.size(); ++i) {
            if (colunas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    void setFundo(const QString &campo, const QColor &cor)
    {
        const int c = coluna(campo);
        if (c >= 0)
            colunas_[c].fundo = cor;
    }

    // After an edit of a data column went through: the field's rule.
    std::function<void(const QString &campo)> campoAlterado;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : origem_->rowCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(colunas_.size());
    }
    QVariant data(const QModelIndex &idx, int role) const override
    {
        const QModelIndex o = fonte(idx);
        if (!o.isValid())
            return {};
        const Coluna &c = colunas_.at(idx.column());
        if (role == Qt::BackgroundRole && c.fundo.isValid())
            return c.fundo;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (c.direita ? Qt::AlignRight : Qt::AlignLeft));
        if (role == Qt::DisplayRole) {
            const QVariant v = origem_->data(o, Qt::EditRole);
            if (v.isNull())
                return QString();
            if (!c.mascara.isEmpty() && v.typeId() != QMetaType::QString)
                return formatFloat(c.mascara, v.toDouble());
            if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            // Per-unit values kept as texts with '.' are shown with the decimal comma.
            if (c.direita && v.typeId() == QMetaType::QString)
                return v.toString().trimmed().replace(u'.', u',');
            return origem_->data(o, role).toString().trimmed();
        }
        return origem_->data(o, role);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < colunas_.size())
            return colunas_[section].titulo;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex &idx) const override
    {
        if (!idx.isValid())
            return Qt::NoItemFlags;
        const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (somenteLeitura_)
            return base;
        if (colunas_.at(idx.column()).edita)
            return base | Qt::ItemIsEditable;
        const QModelIndex o = fonte(idx);
        return o.isValid() ? origem_->flags(o) : base;
    }
    bool setData(const QModelIndex &idx, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !(flags(idx) & Qt::ItemIsEditable))
            return false;
        const Coluna &c = colunas_.at(idx.column());
        if (c.edita) {
            if (idx.row() != origem_->currentRow() && !origem_->setCurrentRow(idx.row()))
                return false;
            c.edita(value);
            return true;
        }
        if (!origem_->setData(fonte(idx), value, role))
            return false;
        if (campoAlterado)
            campoAlterado(c.campo);
        return true;
    }

private:
    QModelIndex fonte(const QModelIndex &idx) const
    {
        if (!idx.isValid() || idx.column() >= colunas_.size())
            return {};
        const int c = origem_->columnOf(colunas_[idx.column()].campo);
        return c < 0 ? QModelIndex() : origem_->index(idx.row(), c);
    }

    QList<Coluna> colunas_;
    db::DatasetModel *origem_;
    bool somenteLeitura_ = true;
};

} // namespace tarvo::pricing
