#include "logistics/ui/usuarios_analise_grade.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

QTableWidget *GradeUsuariosAnalise(QWidget *parent, const QString &objectName)
{
    auto *g = new QTableWidget(0, 1, parent);
    g->setObjectName(objectName);
    g->setHorizontalHeaderLabels({u"Nome"_s});
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

void PreencheGradeUsuarios(QTableWidget *grade, QList<UsuarioAnalise> usuarios)
{
    std::stable_sort(usuarios.begin(), usuarios.end(),
                     [](const UsuarioAnalise &a, const UsuarioAnalise &b) {
                         return a.nome.localeAwareCompare(b.nome) < 0;
                     });
    grade->setRowCount(0);
    grade->setRowCount(int(usuarios.size()));
    for (int i = 0; i < usuarios.size(); ++i) {
        auto *item = new QTableWidgetItem(usuarios[i].nome.trimmed().left(30));
        item->setData(Qt::UserRole, usuarios[i].codUser);
        grade->setItem(i, 0, item);
    }
    if (!usuarios.isEmpty())
        grade->setCurrentCell(0, 0);
}

QList<UsuarioAnalise> UsuariosDaGrade(const QTableWidget *grade)
{
    QList<UsuarioAnalise> out;
    for (int i = 0; i < grade->rowCount(); ++i)
        out.append({grade->item(i, 0)->data(Qt::UserRole).toInt(), grade->item(i, 0)->text()});
    return out;
}

void MoveUsuarios(QTableWidget *de, QTableWidget *para, bool todos)
{
    if (de->rowCount() == 0)
        return;
    QList<UsuarioAnalise> origem = UsuariosDaGrade(de);
    QList<UsuarioAnalise> destino = UsuariosDaGrade(para);
    if (todos) {
        destino += origem;
        origem.clear();
    } else {
        const int linha = std::max(0, de->currentRow());
        destino.append(origem.takeAt(linha));
    }
    PreencheGradeUsuarios(de, origem);
    PreencheGradeUsuarios(para, destino);
}

} // namespace tarvo::logistics
