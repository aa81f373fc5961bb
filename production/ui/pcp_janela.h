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
class Dataset;
struct RowSet;
} // namespace tarvo::db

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

// "Excluir" of a register window: the current row of `dados` (its integer key `campo`), asked
// first, deleted by `exclui` with the logged-in user; a failure is shown as `prefixoErro` and the
// error's text. True when deleted.
bool ExcluiRegistroPcp(db::Dataset &dados, const QString &campo,
                       const std::function<void(db::Database &, int, const UsuarioPcp &)> &exclui,
                       const QString &prefixoErro = QString());
// "Imprimir" of a register's list: the rows as `dados` lists them, made into a page by `imprime`.
void ImprimeListaPcp(db::Dataset &dados,
                     const std::function<report::Document(const db::RowSet &, const EmissaoPcp &)> &imprime,
                     const QString &titulo, QWidget *pai);

// Typing a digit or "," in one of the grid's `colunas` starts the row's edit as "Editar" does:
// `edita` puts the current row into the entry fields and returns the field of that column
// (nullptr: no edit), which takes the typed text.
void DigitacaoNaGradePcp(QTableWidget *grade, const QList<int> &colunas,
                         std::function<QLineEdit *(int coluna)> edita);

} // namespace tarvo::production
