#pragma once

// The filter controls the receivables report windows share, and the readings of them the
// report routines take.

#include "framework/app/lookup_lists.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QWidget;

namespace tarvo {
class TRyCheckCombo;
}
namespace tarvo::db {
class Database;
struct TRyApplicationContextUserData;
}

namespace tarvo::receivables {

// A date edit "dd/MM/yyyy" with its calendar.
QDateEdit *CriaEditData(QWidget *parent, const QString &name);
// A titled row of radio buttons; the choice `checked` ticked.
QGroupBox *CriaGrupoEscolhas(QWidget *parent, const QString &name, const QString &title,
                             const QStringList &choices, int checked = 0);
// The index of the ticked choice of a group of radio buttons; -1 when none is.
int EscolhaMarcada(const QGroupBox &group);
// The code of the chosen combo item (its data, else the text before the first hyphen); 0 for
// the all-items.
QString CodigoDoItem(const QComboBox &combo);
// The checked codes of a check list as the report routines take them: "(3,4)", "(0)" with the
// all-item checked, "()" with none.
QString ListaCodigosMarcados(const TRyCheckCombo &combo);
// The logged-in user's code and his lists' scope.
int UsuarioAtual();
app::LookupScope EscopoUsuario(db::Database &db);
// The current company's corporate name, for the report headers.
QString NomeEmpresaAtual();

} // namespace tarvo::receivables
