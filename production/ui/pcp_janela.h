#pragma once

// What the production register windows share: the clerk who saves, the branch list, the
// read-only stamp groups and the Sim/Não choices.

#include "production/pcp_comum.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::production {

// The logged-in user as the rules take him.
UsuarioPcp UsuarioAtualPcp();

QLineEdit *CampoPcp(QWidget *pai, const QString &nome, bool somenteLeitura = false);
// "Cadastro" / "Alteração": the user and the date-time, read-only.
QGroupBox *GrupoCarimboPcp(QWidget *pai, const QString &titulo, QLineEdit *usuario,
                           QLineEdit *data);
// "Sim" ('S') and "Não" ('N').
QComboBox *SimNaoPcp(QWidget *pai, const QString &nome);
// The user's branches of the company, their code as item data; the first chosen.
QComboBox *FiliaisPcp(db::Database &db, QWidget *pai, const QString &nome);

} // namespace tarvo::production
