#pragma once

// What the personnel windows share: the clerk of the context, the refusal shown (its kind and
// the focus on its field's editor), and the company's branches.

#include "hr/rh_comum.h"

#include <QMap>
#include <QString>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QImage;
class QWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::hr {

// The signed-in user, the current company and its first branch.
UsuarioRH UsuarioAtualRH();

// Shows the refusal (kind "E" or "I") and puts the focus on the editor named by its field.
void MostraRecusa(const RecusaRH &r, const QMap<QString, QWidget *> &editores = {});

// "001-RAZAO SOCIAL" items of the company's branches, the code as the item's data.
void PreencheFiliais(db::Database &db, int empresa, QComboBox *combo);

// While one of the options is chosen the search box takes only digits (and backspace).
void SoDigitosNaPesquisa(QLineEdit *pesquisa, const QList<QRadioButton *> &opcoes);

// The personnel pictures are kept as JPEG.
QByteArray ComoJpeg(const QImage &imagem);

} // namespace tarvo::hr
