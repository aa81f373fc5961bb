#include "taxbooks/cuca_fresca_register.h"

#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"

namespace tarvo::taxbooks {

RecusaCucaFresca ValidaCamposCucaFresca(const CadastroCucaFresca &linha, const QString &apelido)
{
    if (linha.filial <= 0)
        return {apelido + QStringLiteral(", informe a filial!"), QStringLiteral("COD_DIV")};
    if (linha.codPagto <= 0)
        return {apelido + QStringLiteral(", informe o código de Pagamento!"),
                QStringLiteral("COD_PAGTO")};
    if (linha.codReceb <= 0)
        return {apelido + QStringLiteral(", informe o código de Recebimento!"),
                QStringLiteral("COD_RECEB")};
    return {};
}

bool FilialJaCadastradaCucaFresca(db::Database &db, int empresa, int filial)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM INT_CAD_CUCAFRESCA WHERE COD_EMP = ? AND COD_DIV = ?"),
                {empresa, filial})
        .isValid();
}

RecusaCucaFresca SalvaCucaFresca(db::Database &db, const CadastroCucaFresca &linha, bool novo,
                                 int filialOriginal, const QString &apelido)
{
    const RecusaCucaFresca recusa = ValidaCamposCucaFresca(linha, apelido);
    if (!recusa.mensagem.isEmpty())
        return recusa;
    db::Transaction tx(db);
    if (novo) {
        // One statement decides: two workstations keying the same branch at once get one row
        // and one refusal.
        if (db.write(QStringLiteral("INSERT INTO INT_CAD_CUCAFRESCA (COD_EMP, COD_DIV, COD_PAGTO,"
                                    " COD_RECEB, USU_CRIACAO, DATA_CRIACAO) VALUES (?, ?, ?, ?, ?, ?)"
                                    " ON CONFLICT (COD_EMP, COD_DIV) DO NOTHING"),
                     {linha.empresa, linha.filial, linha.codPagto, linha.codReceb, apelido,
                      db.serverDateTime()}) == 0)
            return {QStringLiteral("Cadastro já criado para esta filial!"), QStringLiteral("COD_DIV")};
    } else {
        db.exec(QStringLiteral("UPDATE INT_CAD_CUCAFRESCA SET COD_DIV = ?, COD_PAGTO = ?,"
                               " COD_RECEB = ?, USU_ALTERACAO = ?, DATA_ALTERACAO = ?"
                               " WHERE COD_EMP = ? AND COD_DIV = ?"),
                {linha.filial, linha.codPagto, linha.codReceb, apelido, db.serverDateTime(),
                 linha.empresa, filialOriginal});
    }
    tx.commit();
    return {};
}

void ExcluiCucaFresca(db::Database &db, int empresa, int filial)
{
    db.exec(QStringLiteral("DELETE FROM INT_CAD_CUCAFRESCA WHERE COD_EMP = ? AND COD_DIV = ?"),
            {empresa, filial});
}

QString SelectCucaFresca(bool comFiltro, bool porSemelhanca, const QString &texto, int empresa,
                         QVariantList &params)
{
    QString sql = QStringLiteral("SELECT COD_EMP, COD_DIV, COD_PAGTO, COD_RECEB, USU_CRIACAO,"
                                 " DATA_CRIACAO, USU_ALTERACAO, DATA_ALTERACAO"
                                 " FROM INT_CAD_CUCAFRESCA WHERE COD_EMP = ?");
    params << empresa;
    if (comFiltro) {
        if (porSemelhanca) {
            sql += QStringLiteral(" AND CAST(COD_DIV AS VARCHAR(10))") + db::likeOperator();
            params << db::likeContains(texto);
        } else {
            sql += QStringLiteral(" AND COD_DIV = ?");
            params << texto.toInt();
        }
    }
    return sql + QStringLiteral(" ORDER BY COD_DIV");
}

} // namespace tarvo::taxbooks
