#pragma once

// The SQL scripts of a handheld's own database, written as literals from typed values: a
// value never becomes statement text by itself. Texts go single-quoted with their quotes
// doubled; numbers and identifiers only from numeric values (anything else fails that
// handheld's document). Table, column and index names come from this code only.

#include "framework/core/errors.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

namespace tarvo::salesforce {

// A value that cannot be written as its kind: the message names the column.
class ErroLiteralScript : public Error {
public:
    using Error::Error;
};

// The kinds of the configuration rows' values.
enum class TipoLiteral {
    Texto,          // the trimmed text, quoted; '' when empty
    TextoMaiusculo, // as Texto, in upper case
    TextoOuZero,    // as Texto, '0' when empty
    Numero,         // the number with a point, 0 when empty; a text that is no number fails
    Data,           // 'yyyy-mm-dd', '1999-01-01' when empty; a text that is no date fails
};

// 'it''s' for it's.
QString literalTexto(const QString &texto);
// The value of `coluna` written as `tipo`; ErroLiteralScript when it cannot be.
QString literalConfig(const QVariant &valor, TipoLiteral tipo, QStringView coluna);
// A catalogue row's identifier or number: plain, NULL for null; ErroLiteralScript for any
// value that is not numeric.
QString literalIdentificador(const QVariant &valor, QStringView coluna);
// A catalogue row's text: quoted as literalTexto, '' for null.
QString literalTextoCatalogo(const QVariant &valor);

// One script of the document: a four-digit name and one statement.
struct ScriptPda {
    QString nome;
    QString valor;
};

// INSERT INTO tabela(c1, c2)VALUES(v1, v2); the values already literals.
QString insertScript(QStringView tabela, const QStringList &colunas, const QStringList &valores);
// CREATE INDEX [indice] ON [tabela] ([coluna]).
QString indiceScript(QStringView indice, QStringView tabela, QStringView coluna);

// The configuration document: the declaration, <scripts>, each script as <script><name>…
// </name><version>1.0.0.0</version><value>…</value></script>, </scripts>; UTF-8, no line break.
QByteArray DocumentoScriptsPda(const QList<ScriptPda> &scripts);

} // namespace tarvo::salesforce
