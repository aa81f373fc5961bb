#pragma once

// What the cash book's register windows share: the branch list, the user's name for the audit
// trail and the search condition.

#include <QString>
#include <QVariantList>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// The company's branches as "001-NOME", the code as item data.
void PreencheFiliaisCaixa(db::Database &db, QComboBox *combo);
QString NomeUsuarioCaixa();
// Appends " AND column = ?" (a number column compares numbers; a text that is none finds
// nothing) or, `semelhanca`, the escaped LIKE of the text anywhere in the column.
void acrescentaPesquisa(QString &sql, QVariantList &params, const QString &coluna,
                        const QString &texto, bool semelhanca, bool numero = false);

// The company's holders, of the branch when one is given (> 0), after an empty item; the code as
// item data.
void PreenchePortadoresCaixa(db::Database &db, QComboBox *combo, int codFil);

// The hidden holder password panel: "Senha:", a masked edit and OK.
struct PainelSenhaCaixa {
    QFrame *pnlSenha = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *sbtOk = nullptr;
};
PainelSenhaCaixa CriaPainelSenhaCaixa(QWidget *parent);

} // namespace tarvo::treasury
