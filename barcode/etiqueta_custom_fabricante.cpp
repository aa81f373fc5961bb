/*
 * Keeps the manufacturers' label definitions: lists who may have one, checks the edited values,
 * and inserts, updates or deletes the row. A save carries a map of column names to values, and the
 * statement is built from its keys, so confereValores must run before any SQL is put together. A
 * missing or unsuitable manufacturer comes back as a message in the result, while bad values, a
 * missing right or an unknown id throw. Right 1/6 of the bar-code menu guards both saving and
 * deleting.
 */
#include "barcode/etiqueta_custom_fabricante.h"

#include "barcode/codebar_menu.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

bool ehFormato(const QString &coluna)
{
    return coluna.endsWith(u"_FORMATO"_s);
}

void confereValores(const QVariantMap &valores)
{
    static const QRegularExpression peso(u"^[0-9,]*$"_s);
    // QVariantMap iterates in key order, so with several bad values the alphabetically first
    // column is the one reported.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        const QString &c = it.key();
        // Names are later joined into the SQL as text and cannot be bound, so one outside the
        // fixed list stops the save here.
        if (!ColunasEtiquetaCustomFabricante().contains(c))
            throw Error(u"Coluna %1 não pode ser gravada na etiqueta do fabricante."_s.arg(c));
        // A null skips the checks on content and is written as null, which clears the column.
        if (it.value().isNull())
            continue;
        const QString texto = it.value().toString();
        if (ehFormato(c) && texto.size() > 10)
            throw Error(u"O valor de %1 tem mais de 10 caracteres."_s.arg(c));
        if (c.startsWith(u"PESO_"_s) && ehFormato(c) && !peso.match(texto).hasMatch())
            throw Error(u"O formato de %1 aceita somente dígitos e vírgulas."_s.arg(c));
        if (c.startsWith(u"DT_"_s) && ehFormato(c) && !FormatosDataEtiquetaCustom().contains(texto))
            throw Error(u"Formato de data %1 inválido em %2."_s.arg(texto, c));
        bool ok = true;
        // Covers sizes and positions alike, in fact all columns but ATIVO and the formats. toInt
        // must run before `ok` is read: "-1" fails on the sign, "abc" gives 0 and fails on `ok`,
        // and "0" passes.
        if (!ehFormato(c) && c != u"ATIVO"_s && (texto.toInt(&ok) < 0 || !ok))
            throw Error(u"Posição inválida em %1."_s.arg(c));
    }
}

// Applies the same condition as FabricantesEtiquetaCustom, so a manufacturer offered in that list
// is accepted here; the two must change together.
bool fabricanteAceito(db::Database &db, int empresa, int codFabric)
{
    return db.scalar(u"SELECT COUNT(*) FROM CE_FABRICANTE WHERE COD_EMP = ? AND COD_FABRIC = ?"
                     " AND TIPO_ETIQUETA_CODEBAR > 1"_s,
                     {empresa, codFabric})
               .toInt() > 0;
}

} // namespace

// This list is also the gate for saving: a new column of the table must be added here before
// confereValores lets it through.
const QStringList &ColunasEtiquetaCustomFabricante()
{
    static const QStringList colunas{
        u"ATIVO"_s,         u"TAM_ETIQ"_s,        u"ID_CAIXA_TAM"_s,     u"DT_FABRIC_FORMATO"_s,
        u"DT_FABRIC_INI"_s, u"DT_FABRIC_FIM"_s,   u"DT_VALID_FORMATO"_s, u"DT_VALID_INI"_s,
        u"DT_VALID_FIM"_s,  u"LOTE_FORN_INI"_s,   u"LOTE_FORN_FIM"_s,    u"PESO_LIQ_FORMATO"_s,
        u"PESO_LIQ_INI"_s,  u"PESO_LIQ_FIM"_s,    u"PESO_BRT_FORMATO"_s, u"PESO_BRT_INI"_s,
        u"PESO_BRT_FIM"_s,  u"EAN_PRODUTO_INI"_s, u"EAN_PRODUTO_FIM"_s};
    return colunas;
}

QVariantMap PadroesEtiquetaCustomFabricante()
{
    return {
        {u"ATIVO"_s, u"S"_s}, {u"PESO_LIQ_FORMATO"_s, u"0,0"_s}, {u"PESO_BRT_FORMATO"_s, u"0,0"_s}};
}

const QStringList &FormatosDataEtiquetaCustom()
{
    static const QStringList formatos{QString(), u"DDMMAA"_s, u"DDMMAAAA"_s, u"AAMMDD"_s,
                                      u"AAAAMMDD"_s};
    return formatos;
}

QList<QPair<int, QString>> FabricantesEtiquetaCustom(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ? AND"
                          " TIPO_ETIQUETA_CODEBAR > 1 ORDER BY DESCRICAO, COD_FABRIC"_s,
                          {empresa});
    QList<QPair<int, QString>> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return lista;
}

ResultadoEtiquetaCustomFabricante
GravaEtiquetaCustomFabricante(db::Database &db, const GravacaoEtiquetaCustomFabricante &g)
{
    // The manufacturer matters only for a new definition; when altering, codFabric is neither
    // checked nor written.
    if (!g.idPerson && g.codFabric <= 0)
        return {u"Informe o fabricante!"_s, 0};
    confereValores(g.valores);
    app::exigeDireito(db, g.empresa, g.usuario, SistemaCodeBar(), 1, 6,
                      g.idPerson ? app::Direito::Alterar : app::Direito::Incluir);
    if (!g.idPerson && !fabricanteAceito(db, g.empresa, g.codFabric))
        return {u"Fabricante não utiliza etiqueta personalizada!"_s, 0};
    // Names and values are taken in the same key order, so the value at each index belongs to the
    // column at that index.
    const QStringList colunas = g.valores.keys();
    QVariantList valores;
    for (const QString &c : colunas)
        valores << g.valores.value(c);
    db::Transaction tx(db);
    int id = 0;
    // Column names were checked against the fixed list.
    if (g.idPerson) {
        QStringList sets;
        for (const QString &c : colunas)
            sets << c + u" = ?"_s;
        // With no values to change, this assignment keeps the UPDATE valid, and its row count
        // still shows whether the definition exists.
        if (sets.isEmpty())
            sets << u"ATIVO = ATIVO"_s;
        // The WHERE values come last, after those of the SET list, matching the order of the
        // question marks.
        valores << g.empresa << *g.idPerson;
        // The company is part of the condition, so another company's id counts as not found. The
        // throw leaves before the commit.
        if (db.write(u"UPDATE CE_FABRICANTE_ETIQ_PERSONALIZADA SET "_s + sets.join(u", "_s) +
                         u" WHERE COD_EMP = ? AND ID_PERSON = ?"_s,
                     valores) == 0)
            throw Error(u"Etiqueta personalizada %1 não cadastrada."_s.arg(*g.idPerson));
        id = *g.idPerson;
    } else {
        QStringList todas{u"COD_EMP"_s, u"COD_FABRIC"_s};
        todas << colunas;
        QVariantList params{g.empresa, g.codFabric};
        params << valores;
        // One mark for each column: two edited columns plus company and manufacturer give four.
        // RETURNING hands back the new row's id in the same statement.
        const QStringList marcas(todas.size(), u"?"_s);
        id = db.scalar(u"INSERT INTO CE_FABRICANTE_ETIQ_PERSONALIZADA ("_s + todas.join(u", "_s) +
                           u") VALUES ("_s + marcas.join(u", "_s) + u") RETURNING ID_PERSON"_s,
                       params)
                 .toInt();
    }
    tx.commit();
    return {QString(), id};
}

void ExcluiEtiquetaCustomFabricante(db::Database &db, int empresa, int idPerson, int usuario)
{
    app::exigeDireito(db, empresa, usuario, SistemaCodeBar(), 1, 6, app::Direito::Excluir);
    // The row count is not looked at, so an id that does not exist in the company ends without an
    // error.
    db.exec(u"DELETE FROM CE_FABRICANTE_ETIQ_PERSONALIZADA WHERE COD_EMP = ? AND ID_PERSON = ?"_s,
            {empresa, idPerson});
}

} // namespace tarvo::barcode
