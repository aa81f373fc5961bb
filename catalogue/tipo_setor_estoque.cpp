/*
 * Builds the search command for the stock sector types, filters the keys typed in its search line
 * and saves the row being edited. The search returns SQL with its parameters in matching order,
 * for the caller to run; the save works on a dataset the caller has already put in Insert or Edit.
 * Typed text goes into the parameters, never into the statement.
 */
#include "catalogue/tipo_setor_estoque.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"

namespace tarvo::catalogue {

ComandoTipoSetor PesquisaTiposSetor(db::Database &db, int empresa, OpcaoTipoSetor opcao,
                                    const QString &texto, bool semelhanca, bool restrito)
{
    ComandoTipoSetor c;
    c.sql = QStringLiteral("SELECT * FROM CE_TIPO_SETORESTOQUE WHERE COD_EMP = ?");
    c.params << empresa;
    const bool codigo = opcao == OpcaoTipoSetor::Codigo;
    if (restrito) {
        const db::Dialect &d = db.dialect();
        // An exact code is compared as a number: " 12 " gives COD_TIPO = 12, while "12a" does not
        // convert and gives 1 = 0, an empty result instead of an error.
        if (codigo && !semelhanca) {
            bool ok = false;
            const int numero = texto.trimmed().toInt(&ok);
            c.sql += ok ? QStringLiteral(" AND COD_TIPO = ?") : QStringLiteral(" AND 1 = 0");
            if (ok)
                c.params << numero;
        } else {
            // A code searched by likeness is cast to text, so 12 also finds 112. Column and
            // parameter pass through the same fold; folding one side alone would make equal texts
            // differ.
            const QString coluna = codigo ? QStringLiteral("CAST(COD_TIPO AS VARCHAR(20))")
                                          : QStringLiteral("DESCRICAO");
            const QString valor = d.foldExpression(QStringLiteral("?"));
            c.sql += QStringLiteral(" AND ") + d.foldExpression(coluna) +
                     (semelhanca ? db::likeOperator(valor) : QStringLiteral(" = ") + valor);
            c.params << (semelhanca ? db::likeContains(texto) : texto);
        }
    }
    c.sql += codigo ? QStringLiteral(" ORDER BY COD_TIPO")
                    : QStringLiteral(" ORDER BY DESCRICAO") + db::textCollationClause(db.engine());
    return c;
}

bool aceitaTeclaTipoSetor(OpcaoTipoSetor opcao, QChar key)
{
    // 0x08 is the backspace, let through so that a typed code can be corrected.
    if (opcao == OpcaoTipoSetor::Descricao || key == QChar(0x08))
        return true;
    return key >= u'0' && key <= u'9';
}

QString mensagemDescricaoTipoSetor()
{
    return QString::fromUtf8("Descrição do tipo de setor deve ser preenchido(a) !");
}

QString SalvaTipoSetor(db::Dataset &rows, int empresa, int codUsuario, const QString &usuario,
                       const QString &descricao)
{
    const bool inserindo = rows.State() == db::DatasetState::Insert;
    // Outside Insert and Edit no row is open to receive the values, so this throws; a blank
    // description is a user's slip and returns a message instead.
    if (!inserindo && rows.State() != db::DatasetState::Edit)
        throw Error(QStringLiteral("Nenhum registro em inclusão ou alteração."));
    const QString texto = descricao.trimmed().toUpper();
    if (texto.isEmpty())
        return mensagemDescricaoTipoSetor();
    db::Database &db = *rows.database();
    // The new code is drawn inside the transaction that posts the row, so number and row are
    // committed together.
    db::Transaction tx(db);
    const QDateTime agora = db.serverDateTime();
    if (inserindo) {
        rows.FieldByName(QStringLiteral("COD_TIPO"))
            .SetValue(app::ProximoCodigo(db, QStringLiteral("COD_TIPO"),
                                         QStringLiteral("CE_TIPO_SETORESTOQUE")));
        rows.FieldByName(QStringLiteral("COD_EMP")).SetValue(empresa);
        rows.FieldByName(QStringLiteral("COD_USER_CADASTRO")).SetValue(codUsuario);
        rows.FieldByName(QStringLiteral("USUARIO_CADASTRO")).SetValue(usuario);
        rows.FieldByName(QStringLiteral("DT_HR_CADASTRO")).SetValue(agora);
    } else {
        rows.FieldByName(QStringLiteral("COD_USER_ALT")).SetValue(codUsuario);
        rows.FieldByName(QStringLiteral("USUARIO_ALT")).SetValue(usuario);
        rows.FieldByName(QStringLiteral("DT_HR_ALT")).SetValue(agora);
    }
    rows.FieldByName(QStringLiteral("DESCRICAO")).SetValue(texto);
    rows.Post();
    tx.commit();
    return {};
}

} // namespace tarvo::catalogue
