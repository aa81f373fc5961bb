// How the customer register paints and edits its grids: inactive customers in red in the list,
// and the cells that show a name for a code (the addresses' city, the contacts' store).

#include "sales/ui/frm_cliente_cadastro_shared.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/text_collation.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSqlQuery>
#include <QStyledItemDelegate>

#include <functional>

namespace tarvo::sales::cliente_ui {

using namespace Qt::StringLiterals;

namespace {

// Two delegates feed the grids. One recolours a cell after asking ClienteInativo about its row,
// and the other swaps the cell for a combo box filled by a callback. PintaInativos and
// EditaPorLista install them with the view as parent, because Qt views don't take ownership of a
// delegate. The dataset is held by reference, so it must outlive the list. The two query functions
// return code and name pairs in the shape that callback must return.
class CorInativo : public QStyledItemDelegate {
public:
    CorInativo(db::Dataset &clientes, QObject *parent)
        : QStyledItemDelegate(parent), clientes_(clientes)
    {
    }
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the palette from the model, so it has to run first or it could
        // overwrite the red.
        QStyledItemDelegate::initStyleOption(option, index);
        if (ClienteInativo(clientes_, index.row())) {
            option->palette.setColor(QPalette::Text, Qt::red);
            // Selected cells draw with HighlightedText. Red is already at full brightness, so
            // lighter(160) lowers its saturation instead, giving about (255, 153, 153).
            option->palette.setColor(QPalette::HighlightedText, QColor(Qt::red).lighter(160));
        }
    }

private:
    db::Dataset &clientes_;
};

// The cell keeps the code in its data and shows the name; the editor lists the choices.
class EditorLista : public QStyledItemDelegate {
public:
    EditorLista(std::function<QList<std::pair<int, QString>>()> opcoes, QObject *parent)
        : QStyledItemDelegate(parent), opcoes_(std::move(opcoes))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        // The callback runs each time an editor opens, so a changed list shows up at the next
        // edit.
        for (const auto &[codigo, nome] : opcoes_())
            combo->addItem(nome, codigo);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // A code that isn't in the list gives index -1 and leaves the combo blank.
        combo->setCurrentIndex(combo->findData(index.data(Qt::UserRole)));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        // With nothing chosen, the cell keeps its old code and name.
        if (combo->currentIndex() < 0)
            return;
        // Code and name are written together under separate roles, so the model must store
        // UserRole and DisplayRole independently.
        model->setData(index, combo->currentData(), Qt::UserRole);
        model->setData(index, combo->currentText(), Qt::DisplayRole);
    }

private:
    std::function<QList<std::pair<int, QString>>()> opcoes_;
};

// Code and trimmed name of each row of a two-column query over the current company.
QList<std::pair<int, QString>> codigosENomes(db::Database &db, const QString &sql)
{
    QList<std::pair<int, QString>> lista;
    QSqlQuery q = db.exec(sql, {empresa()});
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return lista;
}

} // namespace

// The view's row number is used directly as the dataset row, so both must keep the same order. A
// closed dataset or a missing ATIVO counts as not inactive; "N " matches after trimming, "n"
// doesn't.
bool ClienteInativo(db::Dataset &clientes, int row)
{
    const db::Field *ativo = clientes.Active() ? clientes.FindField(u"ATIVO"_s) : nullptr;
    return ativo && clientes.valueAt(row, *ativo).toString().trimmed() == "N"_L1;
}

QList<std::pair<int, QString>> CidadesDaEmpresa(db::Database &db)
{
    // The collation clause is appended to the end of the text, so the ORDER BY column must stay
    // last.
    return codigosENomes(db, u"SELECT COD_CID, DESCRICAO FROM TCIDADES WHERE COD_EMP = ?"
                             " ORDER BY DESCRICAO"_s +
                                 db::textCollationClause(db.engine()));
}

void PintaInativos(QAbstractItemView *lista, db::Dataset &clientes)
{
    lista->setItemDelegate(new CorInativo(clientes, lista));
}

void EditaPorLista(QAbstractItemView *grade, int coluna,
                   std::function<QList<std::pair<int, QString>>()> opcoes)
{
    // A column delegate takes precedence over the view's general one, so other columns are
    // unaffected.
    grade->setItemDelegateForColumn(coluna, new EditorLista(std::move(opcoes), grade));
}

QList<std::pair<int, QString>> LojasPrestaShop(db::Database &db)
{
    return codigosENomes(db, u"SELECT ID_LOJA, NOME_LOJA FROM B2B_PRESTASHOP_PARAMETROS WHERE"
                             " COD_EMP = ? ORDER BY NOME_LOJA"_s +
                                 db::textCollationClause(db.engine()));
}

} // namespace tarvo::sales::cliente_ui
