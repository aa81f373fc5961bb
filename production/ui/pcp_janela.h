#pragma once

// What the production register windows share: the clerk who saves, the branch list, the
// read-only stamp groups and the Sim/Não choices.

#include "production/pcp_comum.h"
#include "production/relatorios_pcp.h"

#include <functional>

class QAction;
class QComboBox;
class QTableWidget;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::ui {
class TfrmTempManut;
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

// "Imprimir" at the end of the register's toolbar; it does nothing while the record is edited
// or the list is empty.
QAction *AcaoImprimirPcp(ui::TfrmTempManut *janela, std::function<void()> imprimir);
// The server's date-time and the user's name, for a print.
EmissaoPcp EmissaoAtualPcp(db::Database &db);

// Typing a digit or "," in one of the grid's `colunas` starts the row's edit as "Editar" does:
// `edita` puts the current row into the entry fields and returns the field of that column
// (nullptr: no edit), which takes the typed text.
void DigitacaoNaGradePcp(QTableWidget *grade, const QList<int> &colunas,
                         std::function<QLineEdit *(int coluna)> edita);

} // namespace tarvo::production
