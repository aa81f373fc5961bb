#pragma once

// What the personnel registers share: the two systems their rights sit in, who saves, and the
// refusal a check gives back to the window (message, field, page).

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace tarvo::db {
class Database;
}

namespace tarvo::hr {

QString SistemaDepartamentoPessoal(); // "Departamento Pessoal": employees, positions, sectors
QString SistemaDeptoPessoal();        // "Depto Pessoal": the simple list and the sheet

// The clerk who saves: rights by the user's code; the nickname prefixes messages and stamps
// the rows, the full name signs the experience notes.
struct UsuarioRH {
    int empresa = 0;
    int usuario = 0;
    QString apelido;
    QString nome;
    int filial = 0; // the current branch, for the department-personnel rows
};

// A refused check: the message (kind "I" unless `erro`), the field the focus goes to and the
// page shown. Empty message: accepted.
struct RecusaRH {
    QString mensagem;
    QString campo;
    QString pagina;
    bool erro = false;
    bool aceita() const { return mensagem.isEmpty(); }
};

// A list's statement, for a window's dataset and for the rules' own reads.
struct ConsultaRH {
    QString sql;
    QVariantList params;
};

// A row of a register as column → value; a missing column is null.
using LinhaRH = QVariantMap;

// Trimmed text of a column.
QString textoDe(const LinhaRH &linha, const QString &coluna);
// True when the column is null or its trimmed text is empty.
bool vazio(const LinhaRH &linha, const QString &coluna);

// Throws tarvo::Error "O campo X aceita até N caracteres (informados M)." for a longer text:
// a value that does not fit is refused, never cut.
void exigeTamanho(const QString &campo, const QString &texto, int tamanho);

} // namespace tarvo::hr
