#pragma once

// The two one-column grids ("Nome") of users an analysis is granted to, shared by the add
// dialog of the logistics analysis centre and its register: each row keeps the user's code,
// each grid stays sorted by name, and a move does nothing when its source is empty.

#include "logistics/regras/analises_logistica.h"

#include <QList>

class QTableWidget;
class QWidget;

namespace tarvo::logistics {

QTableWidget *GradeUsuariosAnalise(QWidget *parent, const QString &objectName);
void PreencheGradeUsuarios(QTableWidget *grade, QList<UsuarioAnalise> usuarios);
QList<UsuarioAnalise> UsuariosDaGrade(const QTableWidget *grade);
// The current row, or every row, from one grid to the other.
void MoveUsuarios(QTableWidget *de, QTableWidget *para, bool todos);

} // namespace tarvo::logistics
