#pragma once

// Shared by the list update window's builder and its handlers: the grids' model and the small
// text helpers it uses.

#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvo::pricing {

namespace lst_prc_atualizacao {

inline QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

inline bool igual(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace lst_prc_atualizacao

// The grids' model: typed cells go to the window, which keeps the row in edit and runs the
// rules of the cell; a few calculated columns take typed values too.
class ModeloAtualizacao : public db::DatasetModel {
public:
    using DatasetModel::DatasetModel;

    std::function<bool(const QString &campo, const QVariant &valor)> edita;
    QStringList editaveis; // the columns the user types in, calculated ones included
    std::function<bool(int row)> negrito;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        const db::Field *campo = fieldAt(index.column());
        if (!campo)
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (!isReadOnly() && editaveis.contains(campo->FieldName(), Qt::CaseInsensitive))
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const db::Field *campo = fieldAt(index.column());
        if (campo && lst_prc_atualizacao::igual(campo->FieldName(), "EXPAND")) {
            if (role == Qt::DisplayRole)
                return QStringLiteral("+");
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignCenter);
        }
        if (role == Qt::FontRole && negrito && negrito(index.row())) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return DatasetModel::data(index, role);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!edita)
            return DatasetModel::setData(index, value, role);
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        if (index.row() != currentRow() && !setCurrentRow(index.row()))
            return false;
        return edita(fieldAt(index.column())->FieldName(), value);
    }
};

} // namespace tarvo::pricing
