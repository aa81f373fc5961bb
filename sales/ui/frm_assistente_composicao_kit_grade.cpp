#include "sales/ui/frm_assistente_composicao_kit_grade.h"

#include "framework/core/format_float.h"
#include "framework/ui/grid_defaults.h"

#include "framework/db/database.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

QTableView *criaGrade(QWidget *parent, const QString &nome)
{
    auto *grade = new QTableView(parent);
    grade->setObjectName(nome);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->setVisible(false);
    ui::applyGridDefaults(grade);
    return grade;
}

QLineEdit *campoLeitura(QWidget *parent, const QString &nome, bool direita)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (direita)
        e->setAlignment(Qt::AlignRight);
    return e;
}

std::pair<QString, QString> CidadeUFEndereco(db::Database &db, int company, int customer,
                                             int address)
{
    try {
        QSqlQuery q =
            db.exec(u"SELECT C.DESCRICAO, E.UF FROM TCLIENTES_ENDERECOS E LEFT JOIN TCIDADES C ON"
                    " C.COD_EMP = E.COD_EMP AND C.COD_CID = E.COD_CID WHERE E.COD_EMP = ? AND"
                    " E.COD_CLI = ? AND E.COD_ENDERECO = ?"_s,
                    {company, customer, address});
        if (q.next())
            return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
    } catch (const std::exception &) {
        // City and state only inform the page.
    }
    return {};
}

void preencheGrade(QTableView *grade, QStandardItemModel *model, const QList<Coluna> &colunas,
                   const QList<Linha> &linhas)
{
    model->clear();
    QStringList titulos;
    for (const Coluna &c : colunas)
        titulos << c.titulo;
    model->setHorizontalHeaderLabels(titulos);
    for (const Linha &l : linhas) {
        QList<QStandardItem *> celulas;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const QVariant v = l.valores.value(i);
            auto *item = new QStandardItem;
            item->setEditable(false);
            switch (colunas[i].tipo) {
            case Coluna::Marca:
                item->setCheckable(true);
                item->setCheckState(v.toBool() ? Qt::Checked : Qt::Unchecked);
                break;
            case Coluna::Texto:
                item->setText(v.toString().trimmed());
                break;
            case Coluna::Inteiro:
                item->setText(v.toInt() == 0 && v.isNull() ? QString() : v.toString());
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case Coluna::Quantidade:
                item->setText(formatFloat(u"#,##0.###"_s, v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case Coluna::Dinheiro:
                item->setText(formatFloat(u"#,##0.00"_s, v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            case Coluna::Peso:
                item->setText(formatFloat(u"#,##0.000"_s, v.toDouble()));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            }
            if (l.vermelha)
                item->setForeground(Qt::red);
            celulas << item;
        }
        model->appendRow(celulas);
    }
    grade->resizeColumnsToContents();
    // Names keep room for a long description even while the list is empty.
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas[c].tipo == Coluna::Texto &&
            (colunas[c].titulo.startsWith(u"Descri"_s) || colunas[c].titulo.startsWith(u"Raz"_s)))
            grade->setColumnWidth(c, std::max(grade->columnWidth(c), 180));
}

} // namespace tarvo::sales
