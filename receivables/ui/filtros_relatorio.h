#pragma once

// The filter controls the receivables report windows share, and the readings of them the
// report routines take.

#include "framework/app/lookup_lists.h"

#include <QString>
#include <QStringList>

#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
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
// The customer search window (TF_conCliente, modal, centred): the chosen customer's code and
// trade name, or nothing when none was chosen.
struct ClienteEscolhido {
    int codigo = 0;
    QString nome;
};
std::optional<ClienteEscolhido> ConsultaClienteModal();
// The search window's customer into the code and name boxes, the seller filter disabled; with
// none chosen the seller filter is enabled again. True when a customer was chosen.
bool EscolheClienteNaConsulta(QLineEdit *codigo, QLineEdit *nome, QWidget *vendedores);

// The current company's corporate name, for the report headers.
QString NomeEmpresaAtual();

} // namespace tarvo::receivables
